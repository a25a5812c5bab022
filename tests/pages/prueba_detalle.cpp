// The voucher detail page written whole against a small database, on SQLite
// and PostgreSQL: a sale with complements, a purchase order with reception
// reports, a receipt with payment means, a budget with its work order, a
// voucher that does not exist. Then the error handling (retry, ignore,
// leave), the mended faults and the SQL texts.
#include "db/Demo.h"
#include "db/Esquema.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"
#include "tests/pages/apoyo/ApoyoPaginas.h"
#include "tests/pages/apoyo/BaseDetalle.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace lumbra;
using namespace prueba_paginas;

namespace {

// The page as it must be written, byte for byte (Windows-1252, CR LF).
QByteArray Esperada(const QString& nombre) { return PaginaEsperada(QStringLiteral("tests/pages/paginas"), nombre); }

// Fixture run once per database engine (see the instantiation below); it writes the detail page
// into the same file inside the fixture's temporary folder on every call, so each test compares
// what one call left there against a stored page or against lines cut from it.
class PaginaDetalle : public prueba_paginas::BasePaginas {
protected:
    // One fixed path for every call: PageIsRewrittenWhole depends on a second call landing on the
    // file the first one wrote.
    QString Archivo() const { return dir.path() + QStringLiteral("/") + ArchivoPaginaDetalleCpte(); }

    // Writes a page; an error reported to the operator fails the test unless
    // the test brings its own operator.
    QByteArray Generar(const QString& tc, const QString& suc, const QString& num, const QString& letra, bool venta,
                       Operador* operador = nullptr) {
        // Escribir hands the lambda the reporting function to use and returns the page bytes; the
        // lambda captures by reference, so it runs with this call's arguments.
        return Escribir(Archivo(), operador, [&](FuncionReportar r) {
            // The fixed date kHoy stands in for today, so text built from the date stays the same
            // from run to run and the byte comparison with the stored page holds.
            GenerarDetalleCpte(Archivo(), tc, suc, num, letra, venta, paginas, kHoy, std::move(r));
        });
    }

    // One page writer per test, shared by every Generar call in it and passed to the writer by
    // reference.
    clsConsCptesVtas paginas;
};

// ---- Whole pages -------------------------------------------------------------

TEST_P(PaginaDetalle, SaleWithComplementsLinesTotalsApplicationsAndHistory) {
    // Complement 0 is the header row: only its lines and actions are listed;
    // the right-aligned types of the applications go trimmed into the links.
    EXPECT_EQ(Generar("FC", "0001", "00001234", "A", true), Esperada("FC"));
}

// venta false sends the page to the purchase tables, as the C_MV_Cpte texts in SqlDetalleCpte
// show.
TEST_P(PaginaDetalle, PurchaseOrderWithReceptionReports) {
    EXPECT_EQ(Generar("OC", "0002", "00000010", "B", false), Esperada("OC"));
}

// "CB" is one of TiposReciboPago, the group that carries the payment-means section; the second
// call checks that a lower-case type still matches that group.
TEST_P(PaginaDetalle, ReceiptWithPaymentMeans) {
    EXPECT_EQ(Generar("CB", "0001", "00000077", "X", true), Esperada("CB"));
    // the type in any letter case gets the payment means too
    const QStringList l = Lineas(Generar("cb", "0001", "00000077", "X", true));
    // The lines are joined first so the heading is found wherever it falls in the page.
    EXPECT_TRUE(l.join("\n").contains("MEDIOS DE PAGOS"));
}

TEST_P(PaginaDetalle, BudgetWithItsWorkOrder) {
    EXPECT_EQ(Generar("PR", "0001", "00000300", "A", true), Esperada("PR"));
}

// "ZZ" is a type with no title, so the whole page is the short form stored as "ZZ"; the second
// call shows a known type's short page has six lines as well.
TEST_P(PaginaDetalle, MissingVoucherGivesTheShortPage) {
    EXPECT_EQ(Generar("ZZ", "0001", "00000001", "A", true), Esperada("ZZ"));
    // a known type whose voucher is missing: the title found, its table left
    // open, then straight to the closing
    const QStringList l = Lineas(Generar("FC", "0009", "00000001", "A", true));
    // Six lines: the head, a line before the title, the title, the table close, the entry link and
    // the closing.
    ASSERT_EQ(l.size(), 6);
    // The title joins branch and number with no separator, so "0009" and "00000001" give
    // "000900000001", followed by the letter.
    EXPECT_TRUE(l[2].contains("<U>Factura - 000900000001 A</U>"));
    EXPECT_EQ(l[3], "</TABLE>");
    // The entry link is still written for a voucher that was not found, built from the four key
    // parts as given.
    EXPECT_EQ(
        l[4],
        "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0009_NUMERO_00000001_LETRA_A> [VER ASIENTO] <HR NOSHADE>");
    EXPECT_EQ(l[5], "</body></html>");
}

// The long FC page is written first; the short page must then match exactly, so any bytes left
// over from the longer file would fail the comparison.
TEST_P(PaginaDetalle, PageIsRewrittenWhole) {
    Generar("FC", "0001", "00001234", "A", true);
    EXPECT_EQ(Generar("ZZ", "0001", "00000001", "A", true), Esperada("ZZ"));
}

// ---- Error handling ----------------------------------------------------------

TEST_P(PaginaDetalle, LeaveEndsThePageWhereTheFailingStepWas) {
    // The tasks query reads V_MV_CPTETareas (see "tareas venta" in SqlDetalleCpte), so dropping
    // the view makes that step fail while the earlier sections still work.
    Ejecutar("DROP VIEW V_MV_CPTETareas");
    Operador op;
    // One answer for the one expected error; abort stops the page at the failing step.
    op.respuestas = {RespuestaAbortar};
    const QStringList l = Lineas(Generar("FC", "0001", "00001234", "A", true, &op));
    ASSERT_EQ(op.errores.size(), 1);
    // The error is reported under the routine name "Generar".
    EXPECT_EQ(op.rutinas.value(0), "Generar");
    // everything up to the supplies, nothing after
    const QStringList todo = Lineas(Esperada("FC"));
    // Position of the TAREAS heading line in the full page; every line before it must be written
    // and none from there on, not even the closing tags.
    const int tareas = todo.indexOf(QRegularExpression(".*<B>TAREAS</B>.*"));
    EXPECT_EQ(l, todo.mid(0, tareas));
}

// Same failing view, but ignore skips only that step, so the result is the full page with the
// TAREAS section cut out.
TEST_P(PaginaDetalle, IgnoreGoesOnWritingTheRestOfThePage) {
    Ejecutar("DROP VIEW V_MV_CPTETareas");
    Operador op;
    op.respuestas = {RespuestaIgnorar};
    const QByteArray pagina = Generar("FC", "0001", "00001234", "A", true, &op);
    EXPECT_EQ(op.errores.size(), 1);
    // The expected page is rebuilt from the stored one with the section whose heading is TAREAS
    // removed, then joined back into bytes.
    EXPECT_EQ(pagina, Unir(SinSeccion(Lineas(Esperada("FC")), "<B>TAREAS</B>")));
}

// On retry the failing step runs again; antesDeResponder recreates the view before the answer is
// given, so the second attempt succeeds.
TEST_P(PaginaDetalle, RetryRunsTheFailingStepAgain) {
    Ejecutar("DROP VIEW V_MV_CPTETareas");
    Operador op;
    op.respuestas = {RespuestaReintentar};
    op.antesDeResponder = [this] { Ejecutar("CREATE VIEW V_MV_CPTETareas AS SELECT * FROM MV_CPTETAREAS"); };
    // The page must come out identical to the one written with no error, with the single report
    // from the first failed attempt.
    EXPECT_EQ(Generar("FC", "0001", "00001234", "A", true, &op), Esperada("FC"));
    EXPECT_EQ(op.errores.size(), 1);
}

// A NULL task time fails only on that row; ignoring it drops that row's line and keeps the rest of
// the page.
TEST_P(PaginaDetalle, ANullTaskTimeIsReportedAndItsRowSkippedOnIgnore) {
    Ejecutar("UPDATE MV_CPTETAREAS SET HORAS = NULL WHERE DESCRIPCION = 'Ajuste'");
    Operador op;
    op.respuestas = {RespuestaIgnorar};
    const QStringList l = Lineas(Generar("FC", "0001", "00001234", "A", true, &op));
    ASSERT_EQ(op.errores.size(), 1);
    // Error number 94 is what a NULL task time is reported with.
    EXPECT_EQ(op.errores[0].Numero, 94);
    QStringList esperadas = Lineas(Esperada("FC"));
    // The expected lines are the stored page less the one row whose description cell holds
    // "Ajuste".
    esperadas.removeIf([](const QString& s) { return s.contains("> Ajuste </TD>"); });
    EXPECT_EQ(l, esperadas);
}

// A path under folders that do not exist cannot be opened; aborting gives exactly one report,
// numbered 75.
TEST_P(PaginaDetalle, AFileThatCannotBeOpenedIsReported) {
    Operador op;
    op.respuestas = {RespuestaAbortar};
    GenerarDetalleCpte(dir.path() + "/no/such/folder/p.htm", "FC", "0001", "00001234", "A", true, paginas, kHoy,
                       op.Funcion());
    ASSERT_EQ(op.errores.size(), 1);
    EXPECT_EQ(op.errores[0].Numero, 75);
}

// An open passed over leaves the writer after its one message, instead of one
// message per line that has no file to go to.
TEST_P(PaginaDetalle, AnIgnoredOpenLeavesTheWriterAfterOneMessage) {
    // Ignoring the failed open must not produce one further report per line; the count stays at
    // one.
    Operador op;
    op.respuestas = {RespuestaIgnorar};
    GenerarDetalleCpte(dir.path() + "/no/such/folder/p.htm", "FC", "0001", "00001234", "A", true, paginas, kHoy,
                       op.Funcion());
    ASSERT_EQ(op.errores.size(), 1);
    EXPECT_EQ(op.errores[0].Numero, 75);
    // a retried open that then works writes the whole page
    const QString ruta = dir.path() + "/tarde/p.htm";
    // Second writer, this time to a folder that is created by antesDeResponder before the retry is
    // answered.
    Operador op2;
    op2.respuestas = {RespuestaReintentar};
    op2.antesDeResponder = [&] { QDir().mkpath(dir.path() + "/tarde"); };
    // After the folder appears, the retried open succeeds and the whole page follows.
    GenerarDetalleCpte(ruta, "FC", "0001", "00001234", "A", true, paginas, kHoy, op2.Funcion());
    // Only the first, failed open is reported.
    EXPECT_EQ(op2.errores.size(), 1);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Esperada("FC"));
}

// /dev/full refuses every write for lack of space; the test is skipped where that device is
// missing.
TEST_P(PaginaDetalle, AFailedWriteIsReportedNotPassedOver) {
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Operador op;
    op.respuestas = {RespuestaIgnorar};
    GenerarDetalleCpte("/dev/full", "FC", "0001", "00001234", "A", true, paginas, kHoy, op.Funcion());
    // Each report is answered with ignore, so several writes may fail in turn; the test requires
    // at least one report rather than an exact count.
    EXPECT_GE(op.errores.size(), 1);
}

// ---- Mended faults and unsafe input ----------------------------------------------

TEST_P(PaginaDetalle, ANullComplementFindsItsLines) {
    // Header row whose IDCOMPLEMENTO is NULL; its lines and actions below carry a NULL complement
    // too, so they can only be found by the "is null" form of the queries. The type is stored
    // right-aligned in four characters, as the key texts quote it ("  FC").
    prueba_paginas::Fila cab{{"TC", "  FC"},
                             {"IDCOMPROBANTE", "000100000500A"},
                             {"IDCOMPLEMENTO", QVariant()},
                             {"NOMBRE", "Sin complemento"},
                             {"IMPORTE", 10.0}};
    // The id joins branch 0001, number 00000500 and letter A into 13 characters.
    prueba_paginas::Insertar(Datos(), "MV_CPTE", cab);
    prueba_paginas::Insertar(Datos(), "MV_CPTEINSUMOS",
                             {{"TC", "  FC"},
                              {"IDCOMPROBANTE", "000100000500A"},
                              {"IDCOMPLEMENTO", QVariant()},
                              {"IDARTICULO", "N1"},
                              {"DESCRIPCION", "Linea sin complemento"},
                              {"IMPORTE_S_IVA", 5.0},
                              {"CANTIDAD", 2.0},
                              {"TOTAL", 10.0}});
    // Action type "A" is expected to show on the page as ALTA.
    prueba_paginas::Insertar(Datos(), "MV_CPTEACCIONES",
                             {{"TC", "  FC"},
                              {"IDCOMPROBANTE", "000100000500A"},
                              {"IDCOMPLEMENTO", QVariant()},
                              {"TIPO_ACCION", "A"},
                              {"USUARIO", "NULO"}});
    // The page is decoded from Windows-1252 before searching it as text.
    const QString p = DecodificarWindows1252(Generar("FC", "0001", "00000500", "A", true));
    // Quantity 2 at 5 gives the line total 10, written without decimals.
    EXPECT_TRUE(
        p.contains("<font color=BLACK>Linea sin complemento </TD><TD CLASS=TableROWDetalle></TD>"
                   "<TD CLASS=TableROWDetalle>10</TD>"));
    EXPECT_TRUE(p.contains("<TD CLASS=TableRowDetalle>ALTA</TD>"));
}

// A branch/number/letter that cannot match still gives the six-line short page.
TEST_P(PaginaDetalle, KeysFromOutsideCannotChangeTheQueries) {
    // An apostrophe in the key is doubled: the query runs and finds nothing.
    QStringList l = Lineas(Generar("FC", "0001", "0000'123", "A", true));
    EXPECT_EQ(l.size(), 6);
    // The title shows the key as given, with branch and number joined: "0001" plus "0000'123".
    EXPECT_TRUE(l[2].contains("<U>Factura - 00010000'123 A</U>"));
    // A key that tries to widen a query finds nothing either, and its text is
    // shown escaped.
    l = Lineas(Generar("FC' OR '1'='1", "0001", "00001234", "<b>", true));
    EXPECT_EQ(l.size(), 6);
    EXPECT_TRUE(l[2].contains("<U>FC' OR '1'='1 000100001234 &lt;b&gt;</U>"));
    // "Sr/s.:" is the header label written only when a voucher is found, so its absence shows no
    // row came back.
    EXPECT_FALSE(DecodificarWindows1252(Leer(Archivo())).contains("Sr/s.:"));
}

// Each test above runs once per engine that prueba::Motores lists, named by NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, PaginaDetalle, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

// ---- SQL texts -------------------------------------------------------------------

TEST(SqlDetalleCpte, OrdinaryKeysGiveTheTextsAsWritten) {
    namespace s = sql_detalle_cpte;
    // 13-character voucher id: branch 0001, number 00001234, letter A.
    const QString id = "000100001234A";
    // Each case keeps its name so a failing comparison says which text differed. The cases show
    // the key rules: voucher types go in right-aligned to four characters ("OT" becomes "  OT",
    // "FCC" becomes " FCC"), the letter in MV_APLICACION to four as well ("   X"), while the title
    // and budget queries use the code as given; sales queries add the complement as "=0", "='0'"
    // or "is null", purchase queries add none.
    const struct {
        const char* nombre;
        QString obtenido, esperado;
    } casos[] = {
        {"titulo", s::Titulo("OT"), "SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='OT'"},
        {"cabecera venta", s::Cabecera("OT", id, true),
         "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
         "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
         "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
         "unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, v_mv_cpte.IDCOND_CPRA_VTA, importe,v_mv_cpte.cotizacion, "
         "V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, "
         "V_MV_Cpte.impdescuento2 , V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
         "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,"
         "V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
         "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,"
         "RETIVA_IMPORTE,RETGAN_IMPORTE,RETIBR_IMPORTE FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON "
         "V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = "
         "V_TA_UnidadNegocio.Codigo WHERE V_MV_Cpte.TC='  OT' and V_MV_Cpte.idcomprobante='000100001234A'"},
        {"cabecera compra", s::Cabecera("FCC", id, false),
         "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
         "c_mv_cpte.OBSERVACIONES,  c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, "
         "V_TA_UnidadNegocio.descripcion as unegociodescripcion,ANULADA, importe, c_mv_cpte.cotizacion,"
         "c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, "
         "c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
         "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   "
         "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  "
         "with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
         "V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC=' FCC' and "
         "C_MV_Cpte.idcomprobante='000100001234A'"},
        {"insumos venta", s::Lineas(0, "OT", id, true, 0),
         "SELECT IDARTICULO,DESCRIPCION,ALICIVA,IMPORTE_S_IVA,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from "
         "V_MV_CPTEInsumos  with(nolock) WHERE TC='  OT' and idcomprobante='000100001234A' and idcomplemento=0"},
        {"insumos compra", s::Lineas(0, "OC", id, false, QVariant()),
         "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL from C_mv_CPTEInsumos  with(nolock) WHERE "
         "TC='  OC' and idcomprobante='000100001234A'"},
        {"tareas venta", s::Lineas(1, "OT", id, true, 2),
         "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC='  OT' and "
         "idcomprobante='000100001234A' and idcomplemento=2"},
        {"observaciones compra", s::Lineas(2, "OC", id, false, QVariant()),
         "SELECT TIPO_OBS,OBSERVACION,IMPORTE from C_mv_CPTE_Observ  with(nolock) WHERE TC='  OC' and "
         "idcomprobante='000100001234A'"},
        {"complemento nulo", s::Lineas(2, "OT", id, true, QVariant()),
         "SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ  with(nolock) WHERE TC='  OT' and "
         "idcomprobante='000100001234A' and idcomplemento is null"},
        {"medios de pago", s::MediosPago("CB", "0001", "00000077", "X"),
         "SELECT A.[DEBE-HABER] AS DH  , a.CUENTA ,b.descripcion, a.importe, case when tj_cuotas >= 1 then 'Cuotas: ' "
         "+ cast (  a.TJ_Cuotas  as varchar(20)) Else a.NroComprobanteBancario end As observaciones \r\nfrom "
         "mv_asientos a inner join ma_cuentas b on a.Cuenta = b.Codigo WHERE TC='  CB' and sucursal='0001' and "
         "numero = '00000077' and letra = 'X' and secuencia > 1  "},
        {"aplicados", s::Aplicados("CB", "0001", "00000077", "X"),
         "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE, TC_PRINT, "
         "IDCOMPROBANTE_PRINT  from MV_APLICACION  with(nolock) WHERE TC='  CB' and SUCURSAL='0001' and "
         "NUMERO='00000077' and LETRA='   X'"},
        {"que aplican", s::QueAplican("FC", id),
         "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT from MV_Aplicacion  "
         "with(nolock) WHERE TCo_origen='  FC' and idcomprobante_origen='000100001234A'"},
        {"presupuesto", s::Presupuesto("PR", id),
         "SELECT * FROM V_MV_CPTE WHERE TC = 'PR' AND IDCOMPROBANTE = '000100001234A'"},
        {"recepciones", s::Recepciones("OC", id),
         "SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) WHERE "
         "V_MV_STOCK.TC_ORIGEN='  OC' and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='000100001234A' AND SECUENCIA = 1"},
        {"historial venta", s::Historial("FC", id, true, 0),
         "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  FC' "
         "and IDCOMPROBANTE='000100001234A' AND IDCOMPLEMENTO='0'"},
        {"historial compra", s::Historial("OC", id, false, QVariant()),
         "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  OC' "
         "and IDCOMPROBANTE='000100001234A'"},
        {"historial complemento nulo", s::Historial("FC", id, true, QVariant()),
         "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  FC' "
         "and IDCOMPROBANTE='000100001234A' AND IDCOMPLEMENTO IS NULL"},
        {"apostrofo", s::Titulo("O'T"), "SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='O''T'"},
    };
    // Every case is compared even after a failure, and the name is printed with it.
    for (const auto& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;
}

// ---- The demo database -------------------------------------------------------

class PaginaDetalleDemo : public prueba::BaseProcesoCon<Motor> {};

// A work order and an invoice of the demo data, as the work-order window opens
// them: header, lines, totals, applications and history, no error.
TEST_P(PaginaDetalleDemo, WorkOrderAndInvoiceOfTheDemoData) {
    // Regional settings are reset before connecting, as the page's numbers and dates are written
    // from them.
    RestablecerRegional();
    prueba_paginas::ConectarDatos(GetParam());
    // ConectarDatos reports its failures as fatal inside the helper; this stops the test there
    // instead of running on without a connection.
    ASSERT_FALSE(HasFatalFailure());
    db::OpcionesDemo opciones;
    opciones.ordenes = 20;
    // A demo database with 20 work orders plus the rest of its generated data.
    db::GenerarDemo(Datos(), opciones);
    QTemporaryDir dir;
    clsConsCptesVtas paginas;
    // For each type, the first voucher by id is read back and written with no operator answers.
    for (const char* tc : {"OT", "FC"}) {
        SCOPED_TRACE(tc);
        auto rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC='%1' ORDER BY IDCOMPROBANTE").arg(tc));
        // The demo data must hold at least one voucher of each type.
        ASSERT_FALSE(rs->Eof());
        const QString id = rs->Fields("IDCOMPROBANTE").Value().toString();
        const QString archivo = dir.path() + "/p.htm";
        Operador op;
        // The 13-character id is split back into its key: "000100001234A" gives branch "0001" (mid
        // 0,4), number "00001234" (mid 4,8) and letter "A" (mid 12,1).
        GenerarDetalleCpte(archivo, tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), true, paginas, kHoy, op.Funcion());
        // value(0) yields an empty error when the list is empty, so the message expression is
        // valid whether the check passes or fails.
        EXPECT_TRUE(op.errores.isEmpty()) << op.errores.value(0).Descripcion.toStdString();
        const QString p = DecodificarWindows1252(Leer(archivo));
        EXPECT_TRUE(p.contains("<B>Sr/s.:</B>"));
        // Either lines section is enough, as a voucher may list supplies, tasks or both.
        EXPECT_TRUE(p.contains("<B>INSUMOS</B>") || p.contains("<B>TAREAS</B>"));
        EXPECT_TRUE(p.contains("<B> TOTAL "));
        EXPECT_TRUE(p.contains("<B>HISTORIAL DE ACCIONES</B>"));
        // Only the invoice is checked for the section listing the vouchers applied to it.
        if (QString(tc) == "FC") { EXPECT_TRUE(p.contains("COMPROBANTES QUE APLICAN A FC")); }
        // The page ends with the closing tags and a CR LF.
        EXPECT_TRUE(p.endsWith("</body></html>\r\n"));
    }
    {
        // A received purchase order lists its reception reports.
        auto rs = Datos().AbrirRecordset(QStringLiteral(
            "SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE TC='OC' AND NOT FECHAENTREGA IS NULL ORDER BY IDCOMPROBANTE"));
        ASSERT_FALSE(rs->Eof());
        const QString id = rs->Fields("IDCOMPROBANTE").Value().toString();
        const QString archivo = dir.path() + "/oc.htm";
        Operador op;
        // venta false, as for any purchase voucher.
        GenerarDetalleCpte(archivo, "OC", id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), false, paginas, kHoy,
                           op.Funcion());
        EXPECT_TRUE(op.errores.isEmpty()) << op.errores.value(0).Descripcion.toStdString();
        const QString p = DecodificarWindows1252(Leer(archivo));
        // The reception section must exist and be followed by at least one link whose type is IR.
        const qsizetype seccion = p.indexOf("<B>INFORMES DE RECEPCION</B>");
        ASSERT_GE(seccion, 0);
        // On failure, 900 characters from the section heading are printed to show what was written
        // instead.
        EXPECT_GT(p.indexOf("<A HREF=_TC_IR_SUCURSAL_", seccion), seccion) << p.mid(seccion, 900).toStdString();
    }
    // The connection is closed so the next engine's run starts fresh.
    Datos().Desconectar();
}

INSTANTIATE_TEST_SUITE_P(Motores, PaginaDetalleDemo, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
