// The entry form the tests of this folder type into: a difference of the
// supplier 2110 on the invoice FCC 0002-00001234 A, lines 1, 2 and 12, the
// entry number given (57), so that no numbering is read.
#pragma once

#include "accounting/diferencias/ScriptAsiento.h"

#include <utility>

namespace apoyo {

inline lumbra::diferencias::FormularioAsiento AsientoDePrueba() {
    lumbra::diferencias::FormularioAsiento f;
    const std::pair<const char*, const char*> campos[] = {
        {"FECHA", "05/03/2026"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000010"}, {"LETRA", "X"},
        {"CONCEPTO", "Dif"},     {"1", "2110"},        {"1D", "121"},          {"2", "5110"},
        {"2H", "100"},           {"12", "1140"},       {"12H", "21"}};
    for (const auto& [campo, valor] : campos) f.SetCampo(QString::fromLatin1(campo), QString::fromLatin1(valor));
    f.LblTotalDebe = QStringLiteral("121,00");
    f.Tc_O = QStringLiteral("FCC");
    f.Cpte_O = QStringLiteral("000200001234a");
    f.TasaIVA = QStringLiteral("21");
    f.UnegFac = QStringLiteral("1");
    f.CuentaProveedor = QStringLiteral("2110");
    f.AstNumero = QStringLiteral("57");
    return f;
}

}  // namespace apoyo
