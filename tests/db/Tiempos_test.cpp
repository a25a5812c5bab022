// VT_TIEMPORESPUESTAZEL: one row per work order with the dates of its steps,
// from which the response-time grid counts days, and the search's filters.
#include "tests/db/Comun.h"

#include "library/base/Regional.h"

using namespace lumbra;
using namespace prueba_db;

namespace {

// Seeds three work orders after the schema base is set up, and Ordenes reads back the order
// numbers the view returns under a condition; each test runs once per engine through the
// instantiation at the end.
class Tiempos : public BaseConEsquema {
protected:
    void SetUp() override {
        BaseConEsquema::SetUp();
        // A fatal failure in the base set-up leaves no usable database, so the rows are not
        // inserted.
        if (HasFatalFailure()) return;
        // Type codes are stored padded ('  OT') while Ordenes filters on OT_TC='OT', so the view
        // must match them to 'OT' for any row to come back. Order 1's two work-diary rows are
        // inserted later one first, and its invoice and order 3's proforma hang off a budget
        // through TCORIGEN/COMPROBANTEORIGEN rather than off the order.
        const char* guion[] = {
            "INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('C00001', 'Lácteos D''Angelo S.A.')",
            "INSERT INTO TA_CLASIFICACIONES (Codigo, Descripcion) VALUES ('   3', 'Hidráulica')",
            // 1: every step, the approval dated before the sales budget
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, FECHAESTINICIO, OBJETIVO, CODIGOMANT, PRCOSTO, PRVENTA, FINALIZADO, "
            "FECHAFINALIZACION, IDCLASIFICACION, CUENTA, IDTECNICO, IDMOTIVOCPRAVTA) VALUES ('  OT', '000100000001X', "
            "'01/12/2026 09:00', '03/12/2026', 1, 'EQ00001', '000100000010X', '000100000011X', 1, '09/12/2026 18:00', '   3', "
            "'C00001', '   1', '   2')",
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio, Minutos) VALUES ('  OT', '000100000001X', '05/12/2026 08:00', 60)",
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio, Minutos) VALUES ('  OT', '000100000001X', '04/12/2026 23:59', 30)",
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, TCORIGEN, COMPROBANTEORIGEN, NROORDENDETRABAJO) "
            "VALUES ('  PR', '000100000010X', '06/12/2026 00:01', '  OT', '000100000001X', '000100000001X')",
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, TCORIGEN, COMPROBANTEORIGEN, NROORDENDETRABAJO, APROBADO, FECHAAPROBACION) "
            "VALUES ('  PR', '000100000011X', '08/12/2026 10:00', '  OT', '000100000001X', '000100000001X', 1, '07/12/2026 09:00')",
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, TCORIGEN, COMPROBANTEORIGEN, ANULADA) "
            "VALUES ('  FC', '000100000020A', '15/12/2026', '  PR', '000100000011X', 0)",
            // 2: a cost budget recorded on the order but missing
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, PRCOSTO, FINALIZADO) VALUES ('  OT', '000100000002X', '02/12/2026 10:00', '000100000099X', 0)",
            // 3: a sales budget not approved, its proforma invoice cancelled
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, PRVENTA, FINALIZADO, IDTECNICO) VALUES ('  OT', '000200000003X', '10/12/2026 10:00', '000200000012X', 0, '   2')",
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, APROBADO) VALUES ('  PR', '000200000012X', '11/12/2026 10:00', 0)",
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, TCORIGEN, COMPROBANTEORIGEN, ANULADA) "
            "VALUES ('  FP', '000100000021X', '12/12/2026', '  PR', '000200000012X', 1)",
        };
        EjecutarGuion(datos, guion);
    }

    // Every query keeps the order-type filter; a blank or whitespace-only condition adds nothing,
    // otherwise it is joined with AND, so a condition must be a bare expression without its own
    // Where.
    QStringList Ordenes(const QString& condicion) {
        const QString sql = QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL ") +
                            (condicion.trimmed().isEmpty() ? QStringLiteral(" Where OT_TC='OT' ")
                                                           : QStringLiteral(" Where OT_TC='OT' AND ") + condicion);
        RecordsetPtr rs = datos.AbrirRecordset(sql);
        QStringList r;
        while (!rs->Eof()) {
            r << (*rs)[QStringLiteral("OT_NRO")].toString();
            rs->MoveNext();
        }
        // Sorted so the comparison does not depend on the row order each engine returns.
        r.sort();
        return r;
    }
};

TEST_P(Tiempos, FiltersOfTheSearch) {
    // Each case pairs a condition, written as the search writes its filters with their padding,
    // with the sorted order numbers it should return. For example OT_Fecha >= 02/12 drops order 1,
    // created 01/12 09:00, and the FechaInicioTarea range keeps only order 1, the only one with a
    // planned start.
    const CasoCondicion casos[] = {
        {"", {"000100000001X", "000100000002X", "000200000003X"}},
        {" OT_Fecha >= '     02/12/2026'", {"000100000002X", "000200000003X"}},
        {" Factura_Fecha >= '     15/12/2026' AND Factura_Fecha <= '     15/12/2026'", {"000100000001X"}},
        {" fechafinalizacion >= '     09/12/2026'", {"000100000001X"}},
        {" FechaInicioTarea >= '03/12/2026' AND FechaInicioTarea <= '03/12/2026'", {"000100000001X"}},
        {" SUBSTRING(OT_NRO,1,4) = '0002'", {"000200000003X"}},
        {" OT_NRO = '000100000002X'", {"000100000002X"}},
        {" Finalizada = 1  ", {"000100000001X"}},
        {" idtecnico >= '   2' AND idtecnico <= '   2'", {"000200000003X"}},
        {" IDMOTIVOCPRAVTA >= '   2' AND IDMOTIVOCPRAVTA <= '   2'", {"000100000001X"}},
        {" Cuenta >= 'C00001' AND Cuenta <= 'C00001'", {"000100000001X"}},
    };
    ProbarCondiciones([&](const QString& c) { return Ordenes(c); }, casos);
}

// "Facturadas": SQL Server reads '' as a date (1 January 1900), so every
// invoiced order passes; PostgreSQL needs the comparison rewritten.
TEST_P(Tiempos, InvoicedOrdersCompareTheInvoiceDateWithEmptyText) {
    QStringList r;
    // A library error, such as an engine refusing to compare a date with '', becomes a test
    // failure carrying its description instead of an escaping exception.
    try {
        r = Ordenes(QStringLiteral(" Factura_Fecha<>'' "));
    } catch (const ErrorLibreria& e) { FAIL() << e.Descripcion.toStdString(); }
    // Order 2 has no invoice row, so its null invoice date fails the comparison; order 3 passes
    // through its cancelled proforma invoice.
    EXPECT_EQ(r, (QStringList{"000100000001X", "000200000003X"}));
    EXPECT_EQ(Ordenes(QStringLiteral(" Finalizada = 0   AND  Factura_Fecha<>'' ")), (QStringList{"000200000003X"}));
}

// The day counts of the grid, from the view's values as the fill reads them.
TEST_P(Tiempos, StepsGiveTheDayCounts) {
    RecordsetPtr rs = datos.AbrirRecordset(
        QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  OT_NRO = '000100000001X'"));
    ASSERT_FALSE(rs->Eof());
    // Reads a field as a date and fails the test naming the field when it cannot be read.
    auto fecha = [&](const char* campo) {
        bool ok = false;
        const QDateTime f = ValorFecha((*rs)[QString::fromLatin1(campo)], &ok);
        EXPECT_TRUE(ok) << campo;
        return f;
    };
    const QDateTime creacion = fecha("ot_Fecha"), inicio = fecha("FechaInicioTarea"),
                    ejecucion = fecha("FechaEjecucionReal"), costo = fecha("prcosto_fecha"),
                    venta = fecha("prventa_fecha"), aprobacion = fecha("prventa_fechaAprobacion"),
                    factura = fecha("factura_fecha");
    // The earliest work-diary start, although that row was inserted second.
    EXPECT_EQ(ejecucion, QDateTime(QDate(2026, 12, 4), QTime(23, 59)));
    EXPECT_EQ(DiasEntre(creacion, inicio), 2);
    EXPECT_EQ(DiasEntre(inicio, ejecucion), 1);
    // From 04/12 23:59 to 06/12 00:01 is only just over 24 hours yet counts 2, so the counts are
    // expected by calendar date, not elapsed time.
    EXPECT_EQ(DiasEntre(ejecucion, costo), 2);
    EXPECT_EQ(DiasEntre(costo, venta), 2);
    // Approval on 07/12 precedes the budget of 08/12, and the count stays negative rather than
    // being clamped.
    EXPECT_EQ(DiasEntre(venta, aprobacion), -1);
    EXPECT_EQ(DiasEntre(aprobacion, factura), 8);
    EXPECT_EQ(DiasEntre(creacion, venta), 7);
    EXPECT_EQ((*rs)[QStringLiteral("PrCosto_Nro")].toString().trimmed(), QStringLiteral("000100000010X"));
    EXPECT_EQ((*rs)[QStringLiteral("PrVenta_Nro")].toString().trimmed(), QStringLiteral("000100000011X"));
    // Flags come out as the text SI or NO.
    EXPECT_EQ((*rs)[QStringLiteral("prventa_aprobado")].toString(), QStringLiteral("SI"));
    EXPECT_EQ((*rs)[QStringLiteral("FacturaAnulada")].toString(), QStringLiteral("NO"));
    EXPECT_EQ((*rs)[QStringLiteral("Objetivo")].toInt(), 1);
    // The apostrophe doubled in the insert comes back single, and accented text survives the round
    // trip.
    EXPECT_EQ((*rs)[QStringLiteral("razon_social")].toString(), QString::fromUtf8("Lácteos D'Angelo S.A."));
    EXPECT_EQ((*rs)[QStringLiteral("descclasificacion")].toString(), QString::fromUtf8("Hidráulica"));
    EXPECT_EQ((*rs)[QStringLiteral("codigomant")].toString(), QStringLiteral("EQ00001"));
}

TEST_P(Tiempos, MissingStepsAreEmpty) {
    RecordsetPtr rs =
        datos.AbrirRecordset(QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL WHERE OT_NRO = '000100000002X'"));
    ASSERT_FALSE(rs->Eof());
    // The order's cost-budget number is shown even though no budget row has it, while the fields
    // read from that row are null.
    EXPECT_EQ((*rs)[QStringLiteral("PrCosto_Nro")].toString().trimmed(), QStringLiteral("000100000099X"));
    EXPECT_TRUE((*rs)[QStringLiteral("prcosto_fecha")].isNull());
    EXPECT_TRUE((*rs)[QStringLiteral("PrVenta_Nro")].isNull());
    EXPECT_TRUE((*rs)[QStringLiteral("FechaEjecucionReal")].isNull());
    EXPECT_TRUE((*rs)[QStringLiteral("factura_fecha")].isNull());
    // Unset on the order, Objetivo stays null rather than 0.
    EXPECT_TRUE((*rs)[QStringLiteral("Objetivo")].isNull());

    rs = datos.AbrirRecordset(QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL WHERE OT_NRO = '000200000003X'"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ((*rs)[QStringLiteral("prventa_aprobado")].toString(), QStringLiteral("NO"));
    // SI here comes from the proforma invoice with ANULADA = 1, reached through the budget named
    // on the order.
    EXPECT_EQ((*rs)[QStringLiteral("FacturaAnulada")].toString(), QStringLiteral("SI"));
    EXPECT_TRUE((*rs)[QStringLiteral("prventa_fechaAprobacion")].isNull());
}

// Runs each test of the suite once per engine listed by prueba::Motores().
INSTANTIATE_TEST_SUITE_P(Motores, Tiempos, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
