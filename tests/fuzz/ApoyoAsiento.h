// The entry form the difference tests (these and those of
// tests/accounting/diferencias) type into: a difference of the supplier 2110
// on the invoice FCC 0002-00001234 A, dated 05/03/2026 (NCPE 0001-`numero`
// X), lines 1 (2110, 121 D), 2 (5110, 100 H) and 12 (1140, 21 H), VAT rate
// 21, business unit 1, a new entry.
#pragma once

#include "accounting/diferencias/ScriptAsiento.h"

#include <utility>

namespace apoyo {

inline lumbra::diferencias::FormularioAsiento AsientoSembrado(const QString& numero, const QString& concepto) {
    lumbra::diferencias::FormularioAsiento f;
    const std::pair<const char*, QString> campos[] = {{"FECHA", QStringLiteral("05/03/2026")},
                                                      {"SUCURSAL", QStringLiteral("0001")},
                                                      {"NUMERO", numero},
                                                      {"LETRA", QStringLiteral("X")},
                                                      {"CONCEPTO", concepto},
                                                      {"1", QStringLiteral("2110")},
                                                      {"1D", QStringLiteral("121")},
                                                      {"2", QStringLiteral("5110")},
                                                      {"2H", QStringLiteral("100")},
                                                      {"12", QStringLiteral("1140")},
                                                      {"12H", QStringLiteral("21")}};
    for (const auto& [campo, valor] : campos) f.SetCampo(QString::fromLatin1(campo), valor);
    f.LblTotalDebe = QStringLiteral("121,00");
    f.Tc_O = QStringLiteral("FCC");
    f.Cpte_O = QStringLiteral("000200001234a");
    f.TasaIVA = QStringLiteral("21");
    f.UnegFac = QStringLiteral("1");
    f.CuentaProveedor = QStringLiteral("2110");
    return f;
}

// The entry 00000010 "Dif" with its number given (57), so that no numbering
// is read.
inline lumbra::diferencias::FormularioAsiento AsientoDePrueba() {
    lumbra::diferencias::FormularioAsiento f = AsientoSembrado(QStringLiteral("00000010"), QStringLiteral("Dif"));
    f.AstNumero = QStringLiteral("57");
    return f;
}

}  // namespace apoyo
