// Fixture of the difference-control tests: a company database with the schema
// on each engine, the operator's answers, the library reporter's answers, and
// helpers that store difference rows.
#pragma once

#include "accounting/diferencias/CambioEstado.h"
#include "accounting/diferencias/ScriptAsiento.h"
#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "pages/VinculoPagina.h"
#include "tests/accounting/ApoyoReportes.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace apoyo {

using ReporteDif = ReporteDatos;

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
    QString cabCuenta;  // "" -> Null
    QString cabNombre;  // "" -> Null
    QString estado;     // "" -> Null
    QString conciliado = QStringLiteral("0");
    QString nroCai;    // "" -> Null
    QString idMotivo;  // "" -> Null
    int asiento = 7;
};

// The change of state of the seeded difference (NCPE 0001-00000010 X of the
// supplier 2110 on the invoice FCC 0002-00001234 A), from state 0.
lumbra::diferencias::DatosCambioEstado CambioSembrado();
// The list's modification link to the seeded difference in state 0 (its
// codes without their blanks), on an invoice of type `tipoOrigen`.
lumbra::VinculoPagina VinculoSembrado(const QString& tipoOrigen = QStringLiteral("FCC"));

class BaseDiferencias : public prueba::BaseProcesoCon<lumbra::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the fixture stores before each test, once the database, the
    // session and the reporter are in place (SetUp calls it unless the
    // connection failed).
    virtual void Preparar() {}

    static void InsertarAsiento(const FilaAsiento& f);
    // The three lines of a difference entry: `proveedor` (line 1, the
    // supplier's, with the header), the goods 5110 100 H (line 2, no header)
    // and their VAT 1140 21 H (line 3) marked `marcaIva` in NroCAI.
    static void InsertarDiferencia(const FilaAsiento& proveedor, const QString& marcaIva);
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
    // The scenario with 1140 as the VAT account of registered taxpayers and
    // no book checked yet (ControlTalonario 0).
    static void SembrarConCuentaIVA();
    // `otra` connected to the main connection's database as a second user
    // would be (on any thread: it only reads where the main one connected).
    static void ConectarOtroUsuario(lumbra::clsDatos& otra);
    static QString TN(const QString& texto);  // Null when empty
    static QString V(const QString& sql) { return Valor(sql); }

    // The entry form of a difference of the seeded supplier on the invoice
    // FCC 0002-00001234 A, dated 05/03/2026 (NCPE 0001-`numero` X): the
    // supplier 121 D, the goods difference 100 H (5110) and its VAT 21 H
    // (1140) on line 12; VAT rate 21, business unit 1, a new entry.
    static lumbra::diferencias::FormularioAsiento FormularioSembrado(const QString& numero, const QString& concepto);
    // The entry script's message boxes and library reporter: kept in
    // mensajes_ ("title|text") and reportes_; the reporter answers
    // `respuesta`. Fechahora_Grabacion is 06/03/2026 10:30.
    lumbra::diferencias::ServiciosAsiento Servicios(int respuesta = 3);
    // The frame's message boxes kept in mensajes_ (answered 1) until TearDown.
    void CapturarMensajes();

    QStringList mensajes_;
    QList<ReporteDif> reportes_;
    std::deque<int> respuestasReporte_;  // then 3 (leave)

private:
    lumbra::FuncionMensaje mensajeAnterior_;
    bool capturando_ = false;
};

}  // namespace apoyo
