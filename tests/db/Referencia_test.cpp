// The cross-tab procedure and the response-time view give, row for row and
// field for field, what the plain statements of their definition give: the
// amounts summed per work order by a subquery for each row, the states
// counted one by one, the first diary date looked up per row. Checked on
// generated work orders plus hand-made rows of every kind: no state, many
// states, no invoice, a cancelled invoice, supplies issued from the store
// (also cancelled ones), and codes stored in another case or without their
// blanks, which the code columns compare as equal.
#include "tests/db/Comun.h"

#include "db/Demo.h"

#include <algorithm>

using namespace lumbra;
using namespace prueba_db;

namespace {

// The amounts of a work order, one subquery per row and kind.
const char* const kReferenciaOrdenes =
    "SELECT o.TC, o.IDCOMPROBANTE, o.FECHA, o.FECHAESTINICIO, o.CUENTA, cl.RAZON_SOCIAL, o.NROFACTURA, "
    "fc.IMPORTE_S_IVA, "
    "ROUND(COALESCE((SELECT SUM(i.TOTAL) FROM MV_CPTEINSUMOS i "
    "  WHERE i.TC = o.TC AND i.IDCOMPROBANTE = o.IDCOMPROBANTE), 0), 4), "
    "ROUND(COALESCE((SELECT SUM(t.TOTAL) FROM MV_CPTETAREAS t "
    "  WHERE t.TC = o.TC AND t.IDCOMPROBANTE = o.IDCOMPROBANTE), 0), 4), "
    "ROUND(COALESCE((SELECT SUM(b.IMPORTE) FROM MV_CPTE_OBSERV b "
    "  WHERE b.TC = o.TC AND b.IDCOMPROBANTE = o.IDCOMPROBANTE AND b.TIPO_OBS = 'OC'), 0), 4), "
    "ROUND(COALESCE((SELECT SUM(s.CANTIDAD * s.COSTO) FROM MV_STOCK s "
    "  WHERE s.TC_ORIGEN = o.TC AND s.IDCOMPROBANTE_ORIGEN = o.IDCOMPROBANTE AND s.ANULADO = 0), 0), 4), "
    "fc.FECHA%1, te.NOMBRE "
    "FROM MV_CPTE o "
    "LEFT JOIN MA_CLIENTES cl ON cl.CODIGO = o.CUENTA "
    "LEFT JOIN TA_TECNICOS te ON te.IDTECNICO = o.IDTECNICO "
    "LEFT JOIN MV_CPTE fc ON fc.TC = '  FC' AND fc.IDCOMPROBANTE = o.NROFACTURA AND fc.IDCOMPLEMENTO = 0 "
    "WHERE o.TC = '  OT' AND o.IDCOMPLEMENTO = 0%2 "
    "ORDER BY o.IDCOMPROBANTE";

const char* const kReferenciaTiempos =
    "SELECT o.TC, o.IDCOMPROBANTE, o.FECHA, o.FECHAESTINICIO, cl.RAZON_SOCIAL, cf.Descripcion, o.OBJETIVO, o.CODIGOMANT, "
    "(SELECT MIN(d.FechaInicio) FROM MV_DIARIOS d WHERE d.TC = o.TC AND d.IDCOMPROBANTE = o.IDCOMPROBANTE), "
    "o.PRCOSTO, pc.FECHA, o.PRVENTA, pv.FECHA, pv.FECHAAPROBACION, "
    "CASE WHEN pv.APROBADO = 1 THEN 'SI' ELSE 'NO' END, CASE WHEN fc.ANULADA = 1 THEN 'SI' ELSE 'NO' END, "
    "fc.FECHA, o.FECHAFINALIZACION, o.IDMOTIVOCPRAVTA, o.IDTECNICO, o.CUENTA, o.FINALIZADO "
    "FROM MV_CPTE o "
    "LEFT JOIN MA_CLIENTES cl ON cl.CODIGO = o.CUENTA "
    "LEFT JOIN TA_CLASIFICACIONES cf ON cf.Codigo = o.IDCLASIFICACION "
    "LEFT JOIN MV_CPTE pc ON pc.TC = '  PR' AND pc.IDCOMPROBANTE = o.PRCOSTO AND pc.IDCOMPLEMENTO = 0 "
    "LEFT JOIN MV_CPTE pv ON pv.TC = '  PR' AND pv.IDCOMPROBANTE = o.PRVENTA AND pv.IDCOMPLEMENTO = 0 "
    "LEFT JOIN MV_CPTE fc ON fc.TC IN ('  FC', '  FP') AND fc.TCORIGEN = '  PR' "
    "  AND fc.COMPROBANTEORIGEN = o.PRVENTA AND fc.IDCOMPLEMENTO = 0 "
    "WHERE o.TC = '  OT' AND o.IDCOMPLEMENTO = 0";

// One value as text, the same for equal values of either statement.
QString Texto(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("<null>");
    switch (v.metaType().id()) {
        case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODate);
        case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
        case QMetaType::Double: return QString::number(v.toDouble(), 'f', 4);
        default: return v.toString();
    }
}

// Every row of a statement, each as the list of its values' texts.
QList<QStringList> Filas(clsDatos& datos, const QString& sql) {
    QList<QStringList> r;
    RecordsetPtr rs = datos.AbrirRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList fila;
        for (int i = 0; i < rs->FieldCount(); ++i) fila << Texto(rs->ValorCampo(i));
        r << fila;
    }
    datos.CerrarRecordset(rs);
    return r;
}

void CompararFilas(const QList<QStringList>& obtenidas, const QList<QStringList>& esperadas, const char* que) {
    ASSERT_EQ(obtenidas.size(), esperadas.size()) << que;
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        ASSERT_EQ(obtenidas[i].size(), esperadas[i].size()) << que;
        for (qsizetype c = 0; c < esperadas[i].size(); ++c)
            ASSERT_EQ(obtenidas[i][c], esperadas[i][c])
                << que << ": row " << i << " (" << esperadas[i].value(1).toStdString() << "), field " << c;
    }
}

class Referencia : public BaseConEsquema {
protected:
    void SetUp() override {
        BaseConEsquema::SetUp();
        if (HasFatalFailure()) return;
        db::OpcionesDemo op;
        op.ordenes = 120;
        op.semilla = 7;
        ASSERT_NO_THROW(db::GenerarDemo(datos, op));
        const char* guion[] = {
            // no state, no invoice, nothing but its header
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA) VALUES ('  OT', '000900000001X', 0, '02/01/2026 08:00')",
            // lines and states whose codes are stored unfitted or in another case
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, NROFACTURA, PRVENTA) "
            "VALUES ('  OT', '000900000002X', 0, '03/01/2026 08:00', '000900000009A', '000900000008X')",
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, TOTAL) VALUES ('OT', '000900000002X', 'R1', 10.125)",
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, TOTAL) VALUES ('  ot', '000900000002x', 'R2', 0.0001)",
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, TOTAL) VALUES ('  OT', '000900000002X', 'R3', NULL)",
            "INSERT INTO MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, TOTAL) VALUES (' OT', '000900000002X', '   1', 7)",
            "INSERT INTO MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, IMPORTE) VALUES ('OT', '000900000002X', 'oc', 3.5)",
            "INSERT INTO MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, IMPORTE) VALUES ('  OT', '000900000002X', 'EN', 100)",
            // supplies from the store: one kept, one cancelled
            "INSERT INTO MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN, CANTIDAD, COSTO, ANULADO, SECUENCIA) "
            "VALUES ('  VS', '000900000003X', 'ot', '000900000002X', 3, 1.5, 0, 1)",
            "INSERT INTO MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN, CANTIDAD, COSTO, ANULADO, SECUENCIA) "
            "VALUES ('  VS', '000900000004X', '  OT', '000900000002X', 9, 9, 1, 1)",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('OT', '000900000002X', '1', '03/01/2026 08:00')",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000900000002X', '   1', '04/01/2026 08:00')",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000900000002X', '   2', NULL)",
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio) VALUES ('OT', '000900000002X', '05/01/2026 10:00')",
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio) VALUES ('  OT', '000900000002X', '04/01/2026 16:00')",
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio) VALUES ('  OT', '000900000002X', NULL)",
            // its invoice, cancelled, made from its sales budget
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, IMPORTE_S_IVA, ANULADA, TCORIGEN, COMPROBANTEORIGEN) "
            "VALUES ('  FC', '000900000009A', 0, '06/01/2026 08:00', 55.5, 1, '  PR', '000900000008X')",
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, APROBADO, FECHAAPROBACION) "
            "VALUES ('  PR', '000900000008X', 0, '03/01/2026 12:00', 1, '04/01/2026 12:00')",
            // a second part of a work order is no row of its own
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA) VALUES ('  OT', '000900000002X', 1, '03/01/2026 08:00')",
        };
        EjecutarGuion(datos, guion);
    }

    // The states in the procedure's order, and the reference cross-tab: the
    // amounts statement with one counting subquery per state and field.
    QString ReferenciaCrossTab(const QString& condicion) {
        QStringList codigos;
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT CODIGOESTADO FROM TA_STATUS"));
        for (; !rs->Eof(); rs->MoveNext()) codigos << rs->ValorCampo(0).toString();
        datos.CerrarRecordset(rs);
        QString estados;
        for (const QString& c : db::OrdenarCodigosEstado(codigos))
            for (int vez = 0; vez < 2; ++vez)
                estados +=
                    QStringLiteral(
                        ", (SELECT COUNT(*) FROM MV_STATUS s WHERE s.tc = o.TC AND s.idcomprobante = o.IDCOMPROBANTE "
                        "AND s.idestado = '%1')")
                        .arg(c);
        const QString filtro =
            condicion.isEmpty()
                ? QString()
                : QStringLiteral(" AND o.IDCOMPROBANTE IN (SELECT f.IdComprobante FROM VT_KV_OTESTADOS f WHERE %1)")
                      .arg(condicion);
        return QString::fromLatin1(kReferenciaOrdenes).arg(estados, filtro);
    }
};

TEST_P(Referencia, TheDataHoldsEveryKindOfRow) {
    auto cuenta = [&](const char* sql) { return Valor(datos, QString::fromLatin1(sql)).toLong(); };
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM MV_CPTE o WHERE o.TC = '  OT' AND NOT EXISTS "
                     "(SELECT 1 FROM MV_STATUS s WHERE s.tc = o.TC AND s.idcomprobante = o.IDCOMPROBANTE)"),
              0);
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM (SELECT tc, idcomprobante FROM MV_STATUS GROUP BY tc, idcomprobante "
                     "HAVING COUNT(*) >= 3) x"),
              0);
    EXPECT_GT(
        cuenta("SELECT COUNT(*) FROM MV_CPTE o WHERE o.TC = '  OT' AND (o.NROFACTURA IS NULL OR o.NROFACTURA = '')"),
        0);
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM VT_TIEMPORESPUESTAZEL WHERE OT_TC = 'OT' AND FacturaAnulada = 'SI'"), 0);
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM VT_TIEMPORESPUESTAZEL WHERE OT_TC = 'OT' AND FacturaAnulada = 'NO' "
                     "AND factura_fecha IS NOT NULL"),
              0);
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM VT_KV_OT WHERE INSUMOSPANOL <> 0"), 1);
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM MV_STOCK WHERE ANULADO = 1"), 0);
}

TEST_P(Referencia, CrossTabGivesThePlainStatementsRows) {
    const struct {
        const char* condicion;
    } casos[] = {
        {""},
        {" ( idestado = '   2') "},
        {" Fecha >= '     01/06/2025'  AND Fecha <= '     31/12/2025' "},
    };
    for (const auto& c : casos) {
        QString arg = QString::fromLatin1(c.condicion);
        arg.replace(QLatin1Char('\''), QLatin1String("''"));
        const QList<QStringList> obtenidas =
            Filas(datos, QStringLiteral("EXEC KV_CrossTabOT '") + arg + QStringLiteral("' "));
        const QList<QStringList> esperadas = Filas(datos, ReferenciaCrossTab(QString::fromLatin1(c.condicion)));
        EXPECT_GT(esperadas.size(), 0) << c.condicion;
        CompararFilas(obtenidas, esperadas, c.condicion);
        if (HasFatalFailure()) return;
    }
}

TEST_P(Referencia, TheAmountsOfTheOddlyStoredOrderCount) {
    // the hand-made order: lines under unfitted and lower-case codes count,
    // the cancelled issue and the other notes do not
    RecordsetPtr rs =
        datos.AbrirRecordset(QStringLiteral("SELECT * FROM VT_KV_OT WHERE IDCOMPROBANTE = '000900000002X'"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(Texto(rs->Fields("IMPORTEINSUMOS").Value()).toDouble(), 10.1251);
    EXPECT_EQ(Texto(rs->Fields("IMPORTESERVICIOS").Value()).toDouble(), 7);
    EXPECT_EQ(Texto(rs->Fields("IMPORTEOTROSCONCEPTOS").Value()).toDouble(), 3.5);
    EXPECT_EQ(Texto(rs->Fields("INSUMOSPANOL").Value()).toDouble(), 4.5);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
}

TEST_P(Referencia, ResponseTimesGiveThePlainStatementsRows) {
    // The view has no order of its own (a budget invoiced twice gives two
    // rows): both sides are compared sorted.
    QList<QStringList> obtenidas = Filas(
        datos,
        QStringLiteral("SELECT OT_TC, OT_NRO, OT_Fecha, FechaInicioTarea, razon_social, descclasificacion, Objetivo, "
                       "codigomant, FechaEjecucionReal, PrCosto_Nro, prcosto_fecha, PrVenta_Nro, prventa_fecha, "
                       "prventa_fechaAprobacion, prventa_aprobado, FacturaAnulada, factura_fecha, fechafinalizacion, "
                       "IDMOTIVOCPRAVTA, idtecnico, Cuenta, Finalizada FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' "));
    QList<QStringList> esperadas = Filas(datos, QString::fromLatin1(kReferenciaTiempos));
    std::sort(obtenidas.begin(), obtenidas.end());
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_GT(esperadas.size(), 100);
    CompararFilas(obtenidas, esperadas, "VT_TIEMPORESPUESTAZEL");
}

INSTANTIATE_TEST_SUITE_P(Motores, Referencia, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
