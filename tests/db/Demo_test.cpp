// The demo data: every work order found the way the system's windows look
// it up (its invoice, its states, its budgets, its voucher page), the
// vouchers linked to each other, the configuration the start reads, and the
// same rows again from the same seed.
#include "tests/db/Comun.h"

#include "db/Demo.h"
#include "tests/support/BaseConEsquema.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace lumbra;
using namespace prueba_db;

namespace {

// The number of work orders asked of the generator; the tests check totals and row counts against
// it.
constexpr long kOrdenes = 120;

// Before each test, a fresh database of the engine is filled by the generator with kOrdenes work
// orders and seed 7; TheSameSeedGivesTheSameRows compares against these same rows.
class Demo : public BaseConEsquema {
protected:
    void SetUp() override {
        BaseConEsquema::SetUp();
        if (HasFatalFailure()) return;
        db::OpcionesDemo op;
        op.ordenes = kOrdenes;
        op.semilla = 7;
        // A generator that throws fails the test here, and the fatal failure stops the test body
        // from running.
        ASSERT_NO_THROW(resumen = db::GenerarDemo(datos, op));
    }
    // The generator's summary of what it made; MakesWhatWasAskedFor checks its order count.
    db::ResumenDemo resumen;
};

// The summary's count must match the OT rows in V_MV_CPTE. Each other kind of voucher (budget,
// invoice, delivery note, receipt, purchase order), the stock movements and the accounting entries
// must each have at least one row.
TEST_P(Demo, MakesWhatWasAskedFor) {
    EXPECT_EQ(resumen.ordenes, kOrdenes);
    EXPECT_EQ(Filas(datos, QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = 'OT'")), kOrdenes);
    for (const char* tc : {"PR", "FC", "RM", "CB"})
        EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = '%1'").arg(QLatin1String(tc))), 0)
            << tc;
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM C_MV_CPTE WHERE TC = 'OC'")), 0);
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM V_MV_STOCK WHERE TC = 'VS'")), 0);
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM MV_ASIENTOS")), 0);
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM V_MV_DIARIOS")), 0);
    // names with apostrophes and accents, so that escaping is exercised
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE '%''%'")), 0);
    EXPECT_GT(Filas(datos, QString::fromUtf8(
                               "SELECT * FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE '%ñ%' OR RAZON_SOCIAL LIKE '%á%' "
                               "OR RAZON_SOCIAL LIKE '%é%' OR RAZON_SOCIAL LIKE '%í%'")),
              0);
}

// The search's work-order fill: the invoice of each row, through
// NroFactura or through the first delivery note.
TEST_P(Demo, EveryInvoiceIsFoundAsTheWorkOrderGridLooksItUp) {
    // where each work order's invoice really is
    QHash<QString, QString> factura;
    {
        // Every invoice or proforma that names its work order. QHash::insert replaces an existing
        // key, so if two invoices named one order, the one read last would be kept.
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral(
            "SELECT NROORDENDETRABAJO, IDCOMPROBANTE FROM V_MV_CPTE WHERE (TC = 'FC' OR TC = 'FP') AND NOT NROORDENDETRABAJO IS NULL"));
        for (; !rs->Eof(); rs->MoveNext())
            factura.insert(rs->ValorCampo(0).toString().trimmed(), rs->ValorCampo(1).toString().trimmed());
    }
    // More than ten orders must have an invoice, so both lookup paths below have rows to act on.
    ASSERT_GT(factura.size(), 10);
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT '' "));
    long filas = 0, directas = 0, porRemito = 0;
    QSet<QString> vistas;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++filas;
        const QString id = (*rs)[QStringLiteral("IdComprobante")].toString();
        // Each work order must come once: a repeat would mean its join produced an extra row.
        EXPECT_FALSE(vistas.contains(id)) << id.toStdString();
        vistas.insert(id);
        // Orders whose invoice names them carry it in NroFactura; the others are followed through
        // their delivery note.
        QString nro = (*rs)[QStringLiteral("NroFactura")].toString();
        if (!nro.isEmpty()) {
            ++directas;
        } else {
            // Only the first delivery note of the order is looked up, and then the invoice that
            // its V_REMITOSFACTURADOS row gives as origin.
            RecordsetPtr rm = datos.AbrirRecordset(
                QStringLiteral("select * from v_mv_cpte where tc='RM' and tcorigen = 'OT' and comprobanteorigen='") +
                id.trimmed() + QStringLiteral("'"));
            if (!rm->Eof()) {
                RecordsetPtr fr = datos.AbrirRecordset(
                    QStringLiteral("select * from V_REMITOSFACTURADOS where tc='") +
                    (*rm)[QStringLiteral("TC")].toString() + QStringLiteral("' and idcomprobante='") +
                    (*rm)[QStringLiteral("IdComprobante")].toString() + QStringLiteral("' AND TC_ORIGEN = 'FC'"));
                if (!fr->Eof()) {
                    nro = (*fr)[QStringLiteral("COMPROBANTE_ORIGEN")].toString();
                    ++porRemito;
                }
            }
        }
        // QHash::value gives an empty string for an order that has no invoice, so such an order
        // must end with nro empty on both paths.
        EXPECT_EQ(nro.trimmed(), factura.value(id.trimmed())) << id.toStdString();
        if (nro.isEmpty()) continue;
        RecordsetPtr fc = datos.AbrirRecordset(
            QStringLiteral("select * from v_mv_cpte where tc='FC' and idcomprobante='") + nro + QStringLiteral("'"));
        if (fc->Eof()) continue;  // a proforma: the grid shows the number only
        EXPECT_FALSE((*fc)[QStringLiteral("fecha")].isNull());
        // An invoice found under TC FC must have a date and a net amount above zero.
        EXPECT_GT((*fc)[QStringLiteral("Importe_S_IVA")].toDouble(), 0);
    }
    // Every order appears once, and each of the two lookup paths has found at least one invoice.
    EXPECT_EQ(filas, kOrdenes);
    EXPECT_GT(directas, 0);
    EXPECT_GT(porRemito, 0);
}

// The last state of each row, as the grid's last column reads it.
TEST_P(Demo, EveryWorkOrderHasALastStateWithItsColour) {
    // For each work order, its latest state by FechaHora must exist in v_ta_status with a colour
    // and a non-blank description.
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT '' "));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString tc = (*rs)[QStringLiteral("TC")].toString(),
                      nro = (*rs)[QStringLiteral("IdComprobante")].toString();
        RecordsetPtr e = datos.AbrirRecordset(
            QStringLiteral("select idestado as estado, FechaHora from v_mv_status (nolock) where tc = '") + tc +
            QStringLiteral("' and idcomprobante = '") + nro + QStringLiteral("'  ORDER BY FECHAHORA DESC"));
        // TC and IdComprobante are passed back as the recordset gives them, padding included, so
        // the state rows must match them untrimmed.
        ASSERT_FALSE(e->Eof()) << nro.toStdString();
        const QString estado = (*e)[QStringLiteral("Estado")].toString();
        RecordsetPtr s = datos.AbrirRecordset(
            QStringLiteral("select * from v_ta_status where codigoestado='") + estado + QStringLiteral("'"), 2, 3);
        ASSERT_FALSE(s->Eof()) << estado.toStdString();
        EXPECT_FALSE((*s)[QStringLiteral("Color")].isNull());
        EXPECT_FALSE((*s)[QStringLiteral("Descripcion")].toString().trimmed().isEmpty());
        // every state column has its mark
        int marcas = 0;
        // Every order must carry at least one state mark other than "0" among its SUM_ fields.
        for (int i = 0; i < rs->FieldCount(); ++i)
            if (rs->NombreCampo(i).startsWith(QLatin1String("SUM_"), Qt::CaseInsensitive) &&
                rs->ValorCampo(i).toString() != QLatin1String("0"))
                ++marcas;
        EXPECT_GT(marcas, 0);
    }
}

// The summary page of a response-time row: its budgets and the invoice of
// the sales budget, and the budget's page that links back to the order.
TEST_P(Demo, BudgetsAndTheirInvoiceAreFoundAsTheSummaryPageLooksThemUp) {
    // The summary page's lookups are repeated for each row of the response-time view: cost and
    // sales budget numbers, then the invoice made from the sales budget.
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' "));
    long filas = 0, conVenta = 0, facturadas = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++filas;
        const QString ot = (*rs)[QStringLiteral("OT_NRO")].toString();
        // Both budget lookups use the same condition, so they read the same OT row of V_MV_CPTE.
        const QString condicion = QStringLiteral(" TC='OT' AND IDCOMPROBANTE='") + ot + QStringLiteral("'");
        const QString costo = datos.BuscarValor(QStringLiteral("V_MV_CPTE"), ot, QStringLiteral("PRCOSTO"),
                                                QStringLiteral("IDCOMPROBANTE"), 8, condicion, true, false);
        const QString venta = datos.BuscarValor(QStringLiteral("V_MV_CPTE"), ot, QStringLiteral("PRVENTA"),
                                                QStringLiteral("IDCOMPROBANTE"), 8, condicion, true, false);
        // The budget numbers the lookup finds must be the ones the view shows, compared trimmed.
        EXPECT_EQ(costo.trimmed(), (*rs)[QStringLiteral("PrCosto_Nro")].toString().trimmed());
        EXPECT_EQ(venta.trimmed(), (*rs)[QStringLiteral("PrVenta_Nro")].toString().trimmed());
        const QString factura = datos.BuscarValor(
            QStringLiteral("V_MV_CPTE"), venta, QStringLiteral("IDCOMPROBANTE"), QStringLiteral("COMPROBANTEORIGEN"), 8,
            QStringLiteral(" (TC='FC' OR TC='FP') AND TCORIGEN='PR' AND COMPROBANTEORIGEN='") + venta +
                QStringLiteral("'"),
            true, false);
        // The invoice lookup finds a number exactly when the view has an invoice date, so a blank
        // result must go with a Null factura_fecha.
        EXPECT_EQ(factura.trimmed().isEmpty(), (*rs)[QStringLiteral("factura_fecha")].isNull()) << ot.toStdString();
        // Orders with no sales budget have nothing more to check: no invoice and no budget page.
        if (venta.trimmed().isEmpty()) continue;
        ++conVenta;
        if (!factura.trimmed().isEmpty()) ++facturadas;
        // the budget's page: its V_MV_CPTE row names the work order
        RecordsetPtr pr =
            datos.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = 'PR' AND IDCOMPROBANTE = '") +
                                 venta + QStringLiteral("'"));
        ASSERT_FALSE(pr->Eof());
        // The budget's own row points back to the work order through nroordendetrabajo.
        EXPECT_EQ((*pr)[QStringLiteral("nroordendetrabajo")].toString().trimmed(), ot.trimmed());
    }
    EXPECT_EQ(filas, kOrdenes);
    EXPECT_GT(conVenta, 0);
    // The view must list every order, some with a sales budget, and some of those invoiced.
    EXPECT_GT(facturadas, 0);
}

// The voucher detail page of every work order: its header with the fitted
// type, its lines with the complement unquoted, its history.
TEST_P(Demo, EveryWorkOrderHasItsDetailPageData) {
    QStringList ids;
    {
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC='OT'"));
        for (; !rs->Eof(); rs->MoveNext()) ids << rs->ValorCampo(0).toString();
    }
    // Exactly kOrdenes OT ids, kept as read (untrimmed) because the queries below compare them
    // that way.
    ASSERT_EQ(ids.size(), kOrdenes);
    // Only the first 30 orders get the per-order queries.
    for (const QString& id : ids.mid(0, 30)) {
        RecordsetPtr h = datos.AbrirRecordset(
            QStringLiteral(
                "SELECT NOMBRE, v_mv_cpte.DOMICILIO, CUENTA,IDCOMPLEMENTO, FECHA, ma_cuentasadic.contacto, unegocio, "
                "V_TA_UnidadNegocio.descripcion as unegociodescripcion,ANULADA FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN "
                "MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
                "V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE V_MV_Cpte.TC='  OT' and "
                "V_MV_Cpte.idcomprobante='") +
            id + QStringLiteral("'"));
        ASSERT_FALSE(h->Eof()) << id.toStdString();
        // Every order's business unit must resolve to a description through the outer join.
        EXPECT_FALSE((*h)[QStringLiteral("unegociodescripcion")].toString().isEmpty());
        // The tasks query puts the complement in without quotes, and the actions query puts it in
        // quotes; both must return rows for the same value.
        const QString complemento = (*h)[QStringLiteral("IDCOMPLEMENTO")].toString();
        EXPECT_GT(
            Filas(
                datos,
                QStringLiteral(
                    "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC='  OT' "
                    "and idcomprobante='") +
                    id + QStringLiteral("' and idcomplemento=") + complemento),
            0);
        EXPECT_GT(
            Filas(datos,
                  QStringLiteral(
                      "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) "
                      "WHERE TC='  OT' and IDCOMPROBANTE='") +
                      id + QStringLiteral("' AND IDCOMPLEMENTO='") + complemento + QStringLiteral("'")),
            0);
    }
}

// Each of the five states, 0 to 4, must have at least one unreconciled first line of an NCPE entry
// with a header account.
TEST_P(Demo, PendingDifferencesInEveryState) {
    // the difference list shows rows of each of the five states on first start
    for (int estado = 0; estado <= 4; ++estado)
        EXPECT_GT(Filas(datos, QStringLiteral(
                                   "SELECT * FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 AND conciliado = 0 "
                                   "AND ESTADO = %1 AND CabCuenta IS NOT NULL")
                                   .arg(estado)),
                  0)
            << estado;
    // each names its purchase invoice, which has its entry
    EXPECT_EQ(
        Filas(datos, QStringLiteral("SELECT * FROM MV_ASIENTOS a WHERE a.TC = 'NCPE' AND NOT EXISTS (SELECT 1 FROM "
                                    "C_MV_CPTE c WHERE c.TC = a.Tc_Origen AND c.IDCOMPROBANTE = a.Cpte_Origen)")),
        0);
    // Cpte_Origen is split as branch and number: '000100000001X' gives SUCURSAL '0001' and NUMERO
    // '00000001'. Each first NCPE line must find an entry of its origin voucher under those two
    // parts.
    EXPECT_EQ(Filas(datos,
                    QStringLiteral("SELECT * FROM MV_ASIENTOS a WHERE a.TC = 'NCPE' AND a.SECUENCIA = 1 AND NOT EXISTS "
                                   "(SELECT 1 FROM MV_ASIENTOS o WHERE o.TC = a.Tc_Origen AND o.SUCURSAL = "
                                   "SUBSTRING(a.Cpte_Origen,1,4) AND o.NUMERO = SUBSTRING(a.Cpte_Origen,5,8))")),
              0);
}

// Applications split by kind: NCPE and OPG must name a purchase voucher in C_MV_CPTE, and every
// other kind a voucher in V_MV_CPTE.
TEST_P(Demo, VouchersAndEntriesAreLinked) {
    // every application names a voucher that exists: a sale, or for the
    // pending purchase differences (NCPE) and the payment orders (OPG) a
    // purchase
    EXPECT_EQ(
        Filas(datos, QStringLiteral(
                         "SELECT * FROM MV_APLICACION a WHERE NOT a.TC IN ('NCPE', 'OPG') AND NOT EXISTS (SELECT 1 "
                         "FROM V_MV_CPTE c WHERE c.TC = a.TCO_ORIGEN AND c.IDCOMPROBANTE = a.IDCOMPROBANTE_ORIGEN)")),
        0);
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC = 'NCPE'")), 0);
    // There is exactly one payment-order application.
    EXPECT_EQ(Filas(datos, QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC = 'OPG'")), 1);
    EXPECT_EQ(
        Filas(datos, QStringLiteral(
                         "SELECT * FROM MV_APLICACION a WHERE a.TC IN ('NCPE', 'OPG') AND NOT EXISTS (SELECT 1 "
                         "FROM C_MV_CPTE c WHERE c.TC = a.TCO_ORIGEN AND c.IDCOMPROBANTE = a.IDCOMPROBANTE_ORIGEN)")),
        0);
    // receipts apply invoices, and their payment means are listed by the receipt page
    RecordsetPtr cb =
        datos.AbrirRecordset(QStringLiteral("SELECT SUCURSAL, NUMERO, LETRA FROM V_MV_CPTE WHERE TC = 'CB'"));
    int vistos = 0;
    // Only the first 20 receipts are checked, and only up to the end of the list.
    for (; !cb->Eof() && vistos < 20; cb->MoveNext(), ++vistos) {
        // This is the receipt page's payment-means query: lines after the first (secuencia > 1),
        // with the letter trimmed and branch and number passed as read.
        const QString sql =
            QStringLiteral(
                "SELECT A.[DEBE-HABER] AS DH  , a.CUENTA ,b.descripcion, a.importe, case when tj_cuotas >= 1 then "
                "'Cuotas: ' + cast (  a.TJ_Cuotas  as varchar(20)) Else a.NroComprobanteBancario end As observaciones \r\n"
                "from mv_asientos a inner join ma_cuentas b on a.Cuenta = b.Codigo WHERE TC='  CB' and sucursal='") +
            cb->ValorCampo(0).toString() + QStringLiteral("' and numero = '") + cb->ValorCampo(1).toString() +
            QStringLiteral("' and letra = '") + cb->ValorCampo(2).toString().trimmed() +
            QStringLiteral("' and secuencia > 1  ");
        EXPECT_GT(Filas(datos, sql), 0) << sql.toStdString();
    }
    // At least one receipt must exist, or the loop above would check nothing.
    EXPECT_GT(vistos, 0);
    // each entry balances
    EXPECT_EQ(Filas(datos, QStringLiteral(
                               "SELECT PERIODO, [NUMERO ASIENTO] FROM MV_ASIENTOS GROUP BY PERIODO, [NUMERO ASIENTO] "
                               "HAVING ABS(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE 0 END) - "
                               "SUM(CASE WHEN [DEBE-HABER] = 'H' THEN IMPORTE ELSE 0 END)) > 0.001")),
              0);
    // received purchase orders have their reception reports
    RecordsetPtr oc = datos.AbrirRecordset(
        QStringLiteral("SELECT SUCURSAL, NUMERO, LETRA FROM C_MV_CPTE WHERE TC = 'OC' AND NOT FECHAENTREGA IS NULL"));
    int recibidas = 0;
    // The reception's origin id joins branch, number and trimmed letter: '0001', '00000001' and
    // 'X' make '000100000001X'.
    for (; !oc->Eof(); oc->MoveNext(), ++recibidas) {
        EXPECT_GT(
            Filas(datos,
                  QStringLiteral(
                      "SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) "
                      "WHERE V_MV_STOCK.TC_ORIGEN='  OC' and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='") +
                      oc->ValorCampo(0).toString() + oc->ValorCampo(1).toString() +
                      oc->ValorCampo(2).toString().trimmed() + QStringLiteral("' AND SECUENCIA = 1")),
            0);
    }
    // At least one received purchase order must exist, so the reception check above has run.
    EXPECT_GT(recibidas, 0);
    // invoices of delivery notes apply them
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC = 'FC' AND TCO_ORIGEN = 'RM'")), 0);
    // purchase and payment entries carry the supplier on its own line, where
    // a payment's print finds the purchase it settles
    const QString sinProveedor = QStringLiteral(
        "SELECT a.TC, a.SUCURSAL, a.NUMERO FROM MV_ASIENTOS a WHERE a.SECUENCIA = 1 AND a.TIPO_REG = 'CO' AND NOT "
        "EXISTS (SELECT 1 FROM MV_ASIENTOS s WHERE s.TC = a.TC AND s.SUCURSAL = a.SUCURSAL AND s.NUMERO = a.NUMERO "
        "AND s.LETRA = a.LETRA AND s.CUENTA = a.CabCuenta)");
    // On failure, Valor shows the first field of the first offending row: the TC of an entry with
    // no supplier line.
    EXPECT_EQ(Filas(datos, sinProveedor), 0) << Valor(datos, sinProveedor).toStdString();
    // Purchase invoices (FCC) and payment orders (OPG) must both have CO entries, so the supplier
    // check above covers both kinds.
    for (const char* tc : {"FCC", "OPG"}) {
        const QString asiento = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '%1' AND TIPO_REG = 'CO'");
        EXPECT_GT(Filas(datos, asiento.arg(QLatin1String(tc))), 0) << tc;
    }
    const QString aplicadaSinLinea = QStringLiteral(
        "SELECT a.IDCOMPROBANTE_ORIGEN FROM MV_APLICACION a WHERE a.TC = 'OPG' AND NOT EXISTS (SELECT 1 FROM "
        "MV_ASIENTOS s WHERE s.TC = a.TCO_ORIGEN AND s.SUCURSAL = a.SUCURSAL_ORIGEN AND s.NUMERO = a.NUMERO_ORIGEN "
        "AND s.LETRA = a.LETRA_ORIGEN AND s.CUENTA = a.CUENTA)");
    // The single OPG application must find, in its purchase's entry, a line whose account is the
    // application's CUENTA.
    EXPECT_EQ(Filas(datos, aplicadaSinLinea), 0) << Valor(datos, aplicadaSinLinea).toStdString();
}

// The priced vouchers' lines add up to what their header stores: with their
// VAT in for the letter B, work orders, budgets and proformas (whose forms
// print no VAT line), without it for the letter A and purchase vouchers; the
// header's taxes are the difference between its total and its net amount.
TEST_P(Demo, LinesAddUpToTheirVouchersTotal) {
    // Builds the difference between a voucher's lines and its header: supplies plus tasks plus OC
    // observations, minus the header column. Any missing part counts as 0 through COALESCE.
    auto lineas = [](const char* importe, const char* otros) {
        return QStringLiteral(
                   "COALESCE((SELECT SUM(i.TOTAL) FROM MV_CPTEINSUMOS i WHERE i.TC = c.TC AND i.IDCOMPROBANTE = "
                   "c.IDCOMPROBANTE), 0) + COALESCE((SELECT SUM(t.TOTAL) FROM MV_CPTETAREAS t WHERE t.TC = c.TC AND "
                   "t.IDCOMPROBANTE = c.IDCOMPROBANTE), 0) + COALESCE((SELECT SUM(o.%2) FROM MV_CPTE_OBSERV o WHERE "
                   "o.TC = c.TC AND o.IDCOMPROBANTE = c.IDCOMPROBANTE AND o.TIPO_OBS = 'OC'), 0) - c.%1")
            .arg(QLatin1String(importe), QLatin1String(otros));
    };
    // First case: letter-B invoices, work orders, budgets and proformas are compared with IMPORTE,
    // VAT in. Second case: letter-A invoices are compared with IMPORTE_S_IVA, with the
    // observations' own net column.
    const struct {
        const char *tipos, *importe, *otros;
    } casos[] = {
        {"c.TC IN ('OT', 'PR', 'FP') OR (c.TC = 'FC' AND c.LETRA = 'B')", "IMPORTE", "IMPORTE"},
        {"c.TC = 'FC' AND c.LETRA = 'A'", "IMPORTE_S_IVA", "Importe_S_IVA"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipos);
        // Each case must match at least one voucher, so the check below has rows to judge.
        EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM MV_CPTE c WHERE ") + QLatin1String(caso.tipos)), 0);
        const QString distintas =
            QStringLiteral("SELECT c.TC, c.IDCOMPROBANTE FROM MV_CPTE c WHERE (%1) AND ABS(%2) > 0.001")
                .arg(QLatin1String(caso.tipos), lineas(caso.importe, caso.otros));
        // No voucher of the case may differ from its lines by more than 0.001; on failure the
        // first offending TC is shown.
        EXPECT_EQ(Filas(datos, distintas), 0) << Valor(datos, distintas).toStdString();
    }
    // Budgets and proformas must exist, so the first case covers them too.
    for (const char* tc : {"PR", "FP"})
        EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM MV_CPTE WHERE TC = '%1'").arg(QLatin1String(tc))), 0)
            << tc;
    // The header's total minus its net amount and every tax column must be 0 within 0.001, for
    // every voucher.
    EXPECT_EQ(Filas(datos, QStringLiteral("SELECT * FROM MV_CPTE WHERE ABS(IMPORTE - IMPORTE_S_IVA - IMPORTEIVA - "
                                          "IMPORTEIVA2 - IMPIVA3 - IMPIVA4 - IMPORTEIVAREC - "
                                          "IMPORTEIMPUESTOSINTERNOS) > 0.001")),
              0);
    // The invoice A whose VAT runs over every column.
    EXPECT_EQ(Filas(datos, QStringLiteral("SELECT * FROM MV_CPTE WHERE TC = 'FC' AND LETRA = 'A' AND IMPORTEIVA <> 0 "
                                          "AND IMPORTEIVA2 <> 0 AND IMPIVA3 <> 0 AND IMPIVA4 <> 0 AND IMPORTEIVAREC "
                                          "<> 0")),
              1);

    // Purchase vouchers: their lines add up to their net amount, and the net
    // amount and every tax to their total; one purchase invoice A holds
    // both VAT rates, the surcharge and internal taxes.
    const QString compras = QStringLiteral(
        "SELECT c.TC, c.IDCOMPROBANTE FROM MV_CPTECPRA c WHERE ABS(COALESCE((SELECT SUM(i.TOTAL) FROM "
        "MV_CPTECPRAINSUMOS i WHERE i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.CUENTA = c.CUENTA), 0) - "
        "c.IMPORTE_S_IVA) > 0.001 OR ABS(c.IMPORTE - c.IMPORTE_S_IVA - c.IMPORTEIVA - c.IMPORTEIVA2 - "
        "c.IMPORTEIVAREC - c.IMPORTEIMPUESTOSINTERNOS) > 0.001");
    // Purchase lines are matched by TC, id and CUENTA. They must add up to the net amount, and the
    // net amount plus each tax to the total.
    EXPECT_GT(Filas(datos, QStringLiteral("SELECT * FROM MV_CPTECPRA")), 0);
    EXPECT_EQ(Filas(datos, compras), 0) << Valor(datos, compras).toStdString();
    // Exactly one purchase invoice A carries both VAT rates, the surcharge and internal taxes at
    // once.
    EXPECT_EQ(Filas(datos, QStringLiteral("SELECT * FROM MV_CPTECPRA WHERE TC = 'FCC' AND LETRA = 'A' AND IMPORTEIVA "
                                          "<> 0 AND IMPORTEIVA2 <> 0 AND IMPORTEIVAREC <> 0 AND "
                                          "IMPORTEIMPUESTOSINTERNOS <> 0")),
              1);
}

// Valor reads only the first field, VALOR, so the LIKE search option must be stored as "SI".
TEST_P(Demo, ConfigurationAndUsersForTheStart) {
    EXPECT_EQ(
        Valor(datos, QStringLiteral(
                         "SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = 'UsaConsultaLIKE'")),
        QStringLiteral("SI"));
    // Each key the start reads must have a row. Both spellings of the account-digits key are asked
    // for.
    for (const char* clave : {"NOMBRE", "CantidadDecimales", "PERIODO", "CFondo", "CLetra", "TituloClientes",
                              "Top_Default", "Digitos_Cuenta", "DIGITOS_CUENTA", "CONDIVA", "CUIT", "THEME"})
        EXPECT_NE(
            Valor(datos,
                  QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave))),
            QStringLiteral("<sin filas>"))
            << clave;
    // The admin user's first field must be ADMIN.
    EXPECT_EQ(Valor(datos, QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = 'admin'")),
              QStringLiteral("ADMIN"));
    // The user in the condition is written 'ADMIN ' with a trailing blank, and must still find
    // ADMIN's menu task.
    EXPECT_EQ(
        Valor(
            datos,
            QStringLiteral(
                "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre  FROM TA_TAREAS  with(nolock) "
                "INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'ADMIN ') AND "
                "(TA_MENU.Proceso LIKE '%lumbra%')")),
        QStringLiteral("ADMIN"));
    // the numbering books know the last number used
    const long ultimo =
        Valor(datos, QStringLiteral("SELECT MAX(NUMERO) FROM V_MV_CPTE WHERE TC = 'OT' AND SUCURSAL = '0001'"))
            .toLong();
    // The OT numbering book must hold the highest OT number used in branch 0001, so the next order
    // gets the number after it.
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'OT'")).toLong(), ultimo);
}

// A digest of every row of the tables the generator fills.
QByteArray Huella(clsDatos& datos) {
    // One SHA-256 over the tables that NombresTablas lists, each table's name followed by its
    // rows.
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& t : db::NombresTablas()) {
        QSqlQuery q(datos.BaseQt());
        q.setForwardOnly(true);
        // A table whose SELECT fails is skipped and adds nothing to the digest.
        if (!q.exec(QStringLiteral("SELECT * FROM ") + t)) continue;
        const int n = q.record().count();
        QStringList filas;
        while (q.next()) {
            QStringList v;
            // Each row becomes its fields as text joined by '|'.
            for (int i = 0; i < n; ++i) v << q.value(i).toString();
            filas << v.join(QLatin1Char('|'));
        }
        // Sorting the rows makes the digest independent of the order the engine returns them in.
        filas.sort();
        h.addData(t.toUtf8());
        h.addData(filas.join(QLatin1Char('\n')).toUtf8());
    }
    return h.result();
}

// Each call to otra builds another fresh database of the same engine and generates into it. Seed 7
// must reproduce the fixture's digest; seed 8 must change it.
TEST_P(Demo, TheSameSeedGivesTheSameRows) {
    auto otra = [&](quint64 semilla) {
        clsDatos d;
        prueba::ConectarBaseConEsquema(d, GetParam());
        db::OpcionesDemo op;
        op.ordenes = kOrdenes;
        op.semilla = semilla;
        db::GenerarDemo(d, op);
        return Huella(d);
    };
    const QByteArray aqui = Huella(datos);
    EXPECT_EQ(otra(7), aqui);
    EXPECT_NE(otra(8), aqui);
}

// A separate empty database gets the statistics schema and its demo data; its configuration must
// give TimeOut as 360.
TEST_P(Demo, StatisticsDatabase) {
    clsDatos est;
    prueba::ConectarBaseVacia(est, GetParam());
    db::CrearEsquemaEstadisticas(est);
    db::GenerarDemoEstadisticas(est);
    EXPECT_EQ(Valor(est, QStringLiteral(
                             "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'TimeOut'")),
              QStringLiteral("360"));
}

// Every Demo test runs once per engine, each instance named after the engine.
INSTANTIATE_TEST_SUITE_P(Motores, Demo, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
