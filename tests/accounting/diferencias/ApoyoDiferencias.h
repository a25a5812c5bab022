// Fixture of the difference-control tests: a company database with the schema
// on each engine, the operator's answers, the library reporter's answers, and
// helpers that store difference rows.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/soporte.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace apoyo {

struct ReporteDif {
    long numero = 0;
    QString rutina;
};

// One stored MV_ASIENTOS row (only the columns the tests need).
struct FilaAsiento {
    QString tc = QStringLiteral("NCPE");
    QString sucursal = QStringLiteral("0001");
    QString numero = QStringLiteral("00000010");
    QString letra = QStringLiteral("X");
    int secuencia = 1;
    QString cuenta = QStringLiteral("2110");
    QString lado = QStringLiteral("D");
    QString importe = QStringLiteral("100");
    QString fecha = QStringLiteral("2026-03-05");
    QString tcOrigen = QStringLiteral("FCC");
    QString cpteOrigen = QStringLiteral("000200001234A");
    QString cabCuenta;     // "" -> Null
    QString cabNombre;     // "" -> Null
    QString estado;        // "" -> Null
    QString conciliado = QStringLiteral("0");
    QString nroCai;        // "" -> Null
    QString idMotivo;      // "" -> Null
    int asiento = 7;
};

class BaseDiferencias : public ::testing::TestWithParam<lumbra::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;

    static void InsertarAsiento(const FilaAsiento& f);
    static void InsertarAplicacion(const QString& cuenta, const QString& sucursal, const QString& numero,
                                   const QString& letra);
    static QString T(const QString& texto);

    // A small company with one pending difference, codes stored fitted as
    // the schema keeps them: NCPE 0001-00000010 X of supplier 2110 ("Acme
    // SA") on the invoice FCC 0002-00001234 A; entry 7 of March 2026 with the
    // supplier 121 D, the goods difference 100 H (5110) and its VAT 21 H
    // (1140, the VAT line); the invoice's own entry with the supplier line;
    // the application of the difference. Accounts: 2110, 5110 (optional code
    // "DIF"), 1140, 9000 (title), 1110 (payment means), 7777 (reserved to
    // group B while "ana" is in group A and blocking is on). Reasons 5
    // (enabled for NCPE) and 6 (not). The NCPE book: branch 1, letter X,
    // last number 20.
    static void SembrarEscenario(const QString& estado = QStringLiteral("0"));
    static QString TN(const QString& texto);   // Null when empty

    QList<ReporteDif> reportes_;
    std::deque<int> respuestasReporte_;   // then 3 (leave)
};

}  // namespace apoyo
