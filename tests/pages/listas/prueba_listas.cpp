// The purchase-request page, the list pages of clsConsCptesVtas and its
// account-level colours, against the small company database on SQLite and
// PostgreSQL: whole pages line by line where the rows are the test's own,
// the statements' texts byte for byte, values with apostrophes escaped, and
// what the operator's answers do to a failing page.
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"
#include "pages/listas/PaginasListas.h"
#include "tests/pages/apoyo/ApoyoPaginas.h"
#include "tests/pages/apoyo/BaseDetalle.h"
#include "tests/support/Legible.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace lumbra;
using namespace prueba_paginas;

namespace {

// Checks the HTML written by clsConsCptesVtas and GenerarDetalleSolicitud, and the SQL texts built
// by sql_listas, by comparing each written file with an expected list of lines. The Listas fixture
// empties the sales and purchase header tables and fixes the page date. Each derived fixture's
// Cargar then adds its own rows, and the tests call a writer through Pagina or Generar. Both route
// the writer's error reporting through Escribir and return the written file split into lines. The
// shared object p keeps state between calls inside a test: pClientes picks the sales or purchase
// side, and Pagina assigns Reportar before every writer runs. TEST_P suites run once per database
// engine, while plain TEST cases check statement texts without a database.
const QVariant Nulo;
// Wraps the value in a QVariant holding a double, so amount and quantity columns are inserted as
// doubles rather than as ints.
QVariant N(double v) { return v; }

// Kept character for character as the page writes it, because pages are compared whole, line by
// line; %1 receives the band title.
const QString kBanda = QStringLiteral(
    "<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >%1</td><TD ALIGN=right ></td></TR></TABLE>&nbsp");

// Fills the band's single placeholder, so Banda("Ventas") gives the title row the list pages write
// right after their head.
QString Banda(const QString& t) { return kBanda.arg(t); }

// A sales or purchase header with the columns the lists read.
Fila Cabecera(const QString& tc, const QString& id, const QVariant& fecha, const QString& cuenta, const QString& nombre,
              double importe, const QVariant& moneda, const QString& usuario, int anulada) {
    // The part columns are cut from the 13-character id. For "000100000001A" this gives SUCURSAL
    // "0001", NUMERO "00000001" and LETRA "   A", where three blanks pad the letter to four
    // characters as stored.
    return {{"TC", tc},
            {"IDCOMPROBANTE", id},
            {"SUCURSAL", id.mid(0, 4)},
            {"NUMERO", id.mid(4, 8)},
            {"LETRA", QStringLiteral("   ") + id.mid(12, 1)},
            {"FECHA", fecha},
            {"CUENTA", cuenta},
            {"NOMBRE", nombre},
            {"IMPORTE", N(importe)},
            {"MONEDA", moneda},
            {"USUARIO", usuario},
            {"ANULADA", anulada}};
}

// Base fixture for the list pages. It is parameterised by engine through BasePaginas, and every
// page it produces is written into the same file.
class Listas : public BasePaginas {
protected:
    // Runs before the derived fixtures add rows, since each of them calls Listas::Cargar first.
    void Cargar() override {
        // The lists read every header of a side: start them empty.
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        // The purchase headers are cleared too, so a purchase-side page starts with no vouchers
        // unless a test inserts some.
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTECPRA"));
        // The page head's date then matches the one Cab builds, because both use kHoy.
        p.FechaPaginas = kHoy;
    }
    // Every writer call overwrites this one file, so each Pagina result reflects only the latest
    // call.
    QString Archivo() const { return dir.filePath(QStringLiteral("lista.htm")); }
    // The expected first line of a page: the head for the given title, with false and kHoy passed
    // exactly as the tests expect the writer to.
    QString Cab(const QString& titulo) const { return p.getCabeceraHTML(titulo, false, kHoy); }
    // Runs a writer with the answers of `op` (none: any error fails).
    QStringList Pagina(const std::function<void()>& escribir, Operador* op = nullptr) {
        // Escribir supplies the reporting function f; with op null, any reported error fails the
        // test, and with an Operador its scripted answers are used.
        return Lineas(Escribir(Archivo(), op, [&](FuncionReportar f) {
            // Assigned before the writer runs, so every error the writer reports during this call
            // reaches this call's function and not a stale one.
            p.Reportar = f;
            escribir();
        }));
    }
    // The object under test, shared by the fixture and the test body; flags set on it, such as
    // pClientes, persist across the Pagina calls of one test.
    clsConsCptesVtas p;
};

// ---- Purchase request ---------------------------------------------------------

const QString kTituloAbierto = QStringLiteral(
    "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>"
    "<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>%1</U></I></B></FONT></TD>"
    "</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8><TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");

QString BandaEmpresa() {
    // Expected second line of the request page: the company name with its ampersand escaped as
    // &amp;, and the page date written as short text.
    return QStringLiteral(
        "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP><TD COLSPAN=40 ROWSPAN=2 NOWRAP>"
        "<FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>Lumbra &amp; Hijos S.A.</I></B></FONT></TD> <TD COLSPAN=15> </TD>"
        "<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD><TD> </TD> <TD COLSPAN=7 NOWRAP>"
        "<FONT SIZE=2 FACE=' Times New Roman'><I>20/03/2026</I></FONT></TD> </TR> <TR VALIGN=TOP> </TR> </TABLE>");
}

// Fixture for the purchase-request page: one finished request with a single line, and one
// unfinished request with no lines.
class Solicitud : public Listas {
protected:
    void Cargar() override {
        Listas::Cargar();
        // The comment holds angle brackets so the page must escape them, and the committed date
        // carries an hour and minute so the date-time format is checked.
        Insertar(Datos(), "SOLICITUDPNL",
                 {{"NroSolicitud", "000100000005A"},
                  {"FechaCarga", F(2026, 3, 1)},
                  {"FechaComprometido", F(2026, 3, 10, 9, 30)},
                  {"Usuario", "ana"},
                  {"Comentario", "Urgente <ya>"},
                  {"ProveedorSug", "P001"},
                  {"Finalizada", 1}});
        // Values are padded on purpose: the expected row shows the code as "A1" after a font tag,
        // the unit "  UN" kept as stored, and quantity 2.5 written with a decimal comma as "2,5".
        Insertar(Datos(), "SOLICITUDPNLDET",
                 {{"NroSolicitud", "000100000005A"},
                  {"IDARTICULO", " A1 "},
                  {"DESCRIPCION", " Tornillo "},
                  {"UNIMED", "  UN"},
                  {"CANTIDAD", N(2.5)},
                  {"PRECIO", N(10)}});
        // Only the key and the unfinished flag are set, giving a found request without lines for
        // the short-page test.
        Insertar(Datos(), "SOLICITUDPNL", {{"NroSolicitud", "000100000006A"}, {"Finalizada", 0}});
    }
    // The number reaches the page code in four pieces: type, branch, number and letter. Generar
    // passes them on unchanged, together with p and kHoy, and no Operador, so any reported error
    // fails.
    QStringList Generar(const QString& tc, const QString& suc, const QString& num, const QString& letra) {
        return Lineas(Escribir(Archivo(), nullptr, [&](FuncionReportar f) {
            GenerarDetalleSolicitud(Archivo(), tc, suc, num, letra, false, p, kHoy, f);
        }));
    }
};

TEST_P(Solicitud, WholePageOfAFinishedRequestWithLines) {
    // The four parts join into the title "000100000005 A" and into "OC 000100000005A" in the
    // header cell.
    const QStringList l =
        Generar(QStringLiteral("OC"), QStringLiteral("0001"), QStringLiteral("00000005"), QStringLiteral("A"));
    // Line by line: the Sr/s. name is empty while ProveedorSug fills the next cell; Finalizada 1
    // adds the FINALIZADO line; the comment appears escaped; the committed time is shown with
    // seconds; the single request line gives one INSUMOS row.
    const QStringList esperado{
        Cab(QStringLiteral("BSC001CBTEdetalle")),
        BandaEmpresa(),
        kTituloAbierto.arg(QStringLiteral("Orden de Compra - 000100000005 A")) +
            QStringLiteral(
                "<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>"
                "</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>"),
        QStringLiteral(
            "<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5><B>Sr/s.:</B></TD><TD COLSPAN=2> </TD>"
            "<TD class=TableCabeceraValor COLSPAN=27 NOWRAP></TD><TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>P001</TD>"
            "<TD> </TD><TD class=TableCabeceraValor COLSPAN=14><B>OC 000100000005A</B></TD>"),
        QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"),
        QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante FINALIZADO</TD></TR>"),
        QStringLiteral(
            "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8><B>Domicilio:</B></TD><TD  class=TableCabeceravalor COLSPAN=27 NOWRAP></TD>"
            "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8><B>Localidad:</B></TD><TD class=TableCabeceravalor COLSPAN=27 NOWRAP></TD>"
            "<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5><B>Cp.</B></TD><TD class=TableCabeceraValor COLSPAN=4 NOWRAP></TD>"
            "<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11><B>Fecha:</B></TD>"
            "<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>01/03/2026</TD></TR>"),
        QStringLiteral(
            "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15><B>Observaciones:</B></TD>"
            "<TD class=TableCabeceraValor COLSPAN=1><B>Urgente &lt;ya&gt;</B></TD><TD class=TableCabeceraValor COLSPAN=1><B></B></TD>"
            "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4><B>Usuario:</B></TD><TD COLSPAN=3> </TD>"
            "<TD class=TableCabeceraValor COLSPAN=19>ana</TD><TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>"
            "<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6></TD><TD COLSPAN=3> </TD>"),
        QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Comprometido</I></B></TD><TD COLSPAN=2> </TD>"
                       "<TD class=TableCabeceraValor COLSPAN=10 NOWRAP>10/03/2026 09:30:00</FONT></TD></TR>"),
        QStringLiteral("</TABLE>"),
        QStringLiteral(
            "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br><FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>"
            "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP BGCOLOR=aeaaea>"
            "<TD CLASS=TableCABDetalle>CODIGO</TD><TD CLASS=TableCABDetalle>DESCRIPCION</TD><TD CLASS=TableCABDetalle >UNIDAD</TD>"
            "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD><TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>"),
        QStringLiteral(
            "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>A1</TD><TD CLASS=TableROWDetalle> <font color=BLACK>Tornillo </TD>"
            "<TD CLASS=TableROWDetalle>  UN</TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>2,5</TD>"
            "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>10</TD></TR>"),
        QStringLiteral("</TABLE>"),
        QStringLiteral("</body></html>")};
    // The lists are compared whole, so an extra, missing or reordered line fails just as a changed
    // byte does.
    EXPECT_EQ(l, esperado);
}

TEST_P(Solicitud, ShortPagesAndTheRequestNumberAsPassed) {
    // not found: head, band, the closed title and the end only
    QStringList l =
        Generar(QStringLiteral("ZZ"), QStringLiteral("0001"), QStringLiteral("00000009"), QStringLiteral("A"));
    // A request that is not found leaves four lines: head, company band, closed title and end.
    ASSERT_EQ(l.size(), 4);
    // With nothing found, the title shows the type exactly as passed ("ZZ") followed by branch
    // plus number and the letter, and the title table is closed at once.
    EXPECT_EQ(l[2], kTituloAbierto.arg(QStringLiteral("ZZ 000100000009 A")) + QStringLiteral("</TR></TABLE>"));
    EXPECT_EQ(l[3], QStringLiteral("</body></html>"));
    // found without lines, not finished: no INSUMOS, no finished mark
    l = Generar(QStringLiteral("OC"), QStringLiteral("0001"), QStringLiteral("00000006"), QStringLiteral("A"));
    // The full page has 14 lines; dropping the FINALIZADO line and the three INSUMOS lines (header
    // table, row and closing table) leaves 10.
    EXPECT_EQ(l.size(), 10);
    EXPECT_FALSE(l.join(QString()).contains(QStringLiteral("INSUMOS")));
    EXPECT_FALSE(l.join(QString()).contains(QStringLiteral("FINALIZADO")));
    // blanks are neither added nor removed: " 0001" does not find the request
    l = Generar(QStringLiteral("OC"), QStringLiteral("0001"), QStringLiteral("0000005"), QStringLiteral("A"));
    // The seven-digit "0000005" is not zero-padded, so the joined key "00010000005A" has 12
    // characters, matches no request, and the short 4-line page results.
    EXPECT_EQ(l.size(), 4);
}

// Text-only checks, with no database: the request number is quoted as given, and in the lines
// statement the apostrophe of "0001O'5A" is doubled to '0001O''5A'.
TEST(SqlSolicitud, TextsAndApostrophes) {
    EXPECT_EQ(
        sql_listas::Solicitud(QStringLiteral("000100000005A")),
        QStringLiteral(
            "SELECT NroSolicitud,FechaCarga,FechaComprometido,Usuario,Comentario,FechaOrdenCpra,ProveedorSug,UNegocio,"
            "Transmision,Finalizada,Modo FROM SOLICITUDPNL WHERE NROSOLICITUD='000100000005A'"));
    EXPECT_EQ(
        sql_listas::LineasSolicitud(QStringLiteral("0001O'5A")),
        QStringLiteral(
            "SELECT IDARTICULO,DESCRIPCION,UNIMED,CANTIDAD,PRECIO from SOLICITUDPNLDET  with(nolock) WHERE NroSolicitud='0001O''5A'"));
}

// ---- Voucher list: texts -------------------------------------------------------

struct CasoCondicion {
    // Printed with a failing expectation, so the reader can tell which case broke.
    const char* nombre;
    QStringList valores;  // Fecha_Desde .. Usuario, 11 values, S is V_MV_CPTE
    // The exact clause text, including its leading blanks; an empty string means no WHERE at all.
    const char* esperado;
};

TEST(SqlListaComprobantes, ConditionClauses) {
    // An empty QString stands for a filter the user left blank; every such argument adds nothing
    // to the clause.
    const QString e;
    // Traced rules: "*" becomes "%" and turns = into like; "CB" widens to CB or CBFP; "CPTES"
    // means any non-empty type; a lower-case type is kept as given; a numeric branch "1" pads to
    // "0001" and number "123" to "00000123"; a non-numeric branch is kept as text with its
    // apostrophe doubled.
    const QList<CasoCondicion> casos{
        {"none", {e, e, e, e, e, e, e, e, e, e, e}, ""},
        {"type only", {e, e, e, e, e, "FC", e, e, e, e}, " WHERE   V_MV_CPTE.tc='FC'"},
        {"date and account",
         {"20260101", e, e, "C9", e, e, e, e, e, e},
         " WHERE  FECHA>='20260101' AND   CUENTA<='C9'"},
        {"name pattern", {e, e, e, e, "DIST*", e, e, e, e, e}, " WHERE   nombre like 'DIST%'"},
        {"name", {e, e, e, e, "DIST", e, e, e, e, e}, " WHERE   nombre = 'DIST'"},
        {"name apostrophe", {e, e, e, e, "O'Brien", e, e, e, e, e}, " WHERE   nombre = 'O''Brien'"},
        {"receipts", {e, e, e, e, e, "CB", e, e, e, e}, " WHERE   (V_MV_CPTE.tc='CB' OR V_MV_CPTE.tc='CBFP' ) "},
        {"every type", {e, e, e, e, e, "CPTES", e, e, e, e}, " WHERE   V_MV_CPTE.tc <>''"},
        {"lower oc", {e, e, e, e, e, "oc", e, e, e, e}, " WHERE   V_MV_CPTE.tc='oc'"},
        {"branch and number",
         {e, e, e, e, e, e, "1", "123", "A", e},
         " WHERE   substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='0001' AND  substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='00000123' AND "
         "  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='A'"},
        {"branch not a number",
         {e, e, e, e, e, e, "X'1", e, e, e},
         " WHERE   substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='X''1'"},
        {"user pattern", {e, e, e, e, e, e, e, e, e, "A*N"}, " WHERE   USUARIO like 'A%N'"},
        {"user", {e, e, e, e, e, e, e, e, e, "ANA"}, " WHERE   USUARIO = 'ANA'"},
    };
    for (const auto& c : casos) {
        // Cases shorter than ten values are padded with empties, so only the first ten values are
        // ever passed to CondicionLista.
        QStringList v = c.valores;
        while (v.size() < 10) v << e;
        // Arguments go in order: the source view, then v[0] to v[9]. In the date-and-account case,
        // v[0] yields FECHA>= and v[3] yields CUENTA<=.
        EXPECT_EQ(sql_listas::CondicionLista(QStringLiteral("V_MV_CPTE"), v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                             v[7], v[8], v[9]),
                  QString::fromUtf8(c.esperado))
            << c.nombre;
    }
}

TEST(SqlListaComprobantes, SourcesStatementsAndDetailKind) {
    // With false, only "OPG" and exact upper-case "PG" pick the sales view. "pg" and "FCC" fall to
    // C_MV_CPTE, so the match is case-sensitive, and true picks V_MV_CPTE for the type tried.
    EXPECT_EQ(sql_listas::OrigenCabecera(false, QStringLiteral("OPG")), QStringLiteral("V_MV_CPTE"));
    EXPECT_EQ(sql_listas::OrigenCabecera(false, QStringLiteral("PG")), QStringLiteral("V_MV_CPTE"));
    EXPECT_EQ(sql_listas::OrigenCabecera(false, QStringLiteral("pg")), QStringLiteral("C_MV_CPTE"));
    EXPECT_EQ(sql_listas::OrigenCabecera(false, QStringLiteral("FCC")), QStringLiteral("C_MV_CPTE"));
    EXPECT_EQ(sql_listas::OrigenCabecera(true, QStringLiteral("FCC")), QStringLiteral("V_MV_CPTE"));

    // Sales source, no type, no condition: the moneda column is included, NC amounts are negated
    // in the CASE, and the GROUP BY repeats the selected columns.
    EXPECT_EQ(
        sql_listas::ConsultaLista(QStringLiteral("V_MV_CPTE"), QString(), QString()),
        QStringLiteral(
            "Select fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe = CASE TC when  'NC' THEN importe * -1 ELSE IMPORTE END ,moneda,"
            " USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA from V_MV_CPTE   GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre,"
            " importe,moneda,USUARIO,CONVERT(INT,V_MV_CPTE.ANULADA)  order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc"));
    // The purchase source drops moneda and adds fechaentrega and fecharecepcion. The condition
    // text is placed between FROM and GROUP BY exactly as received.
    EXPECT_EQ(
        sql_listas::ConsultaLista(QStringLiteral("C_MV_CPTE"), QStringLiteral("OC"),
                                  QStringLiteral(" WHERE   C_MV_CPTE.tc='OC'")),
        QStringLiteral(
            "Select fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe = CASE TC when  'NC' THEN importe * -1 ELSE IMPORTE END ,"
            " USUARIO, CONVERT(INT,C_MV_CPTE.ANULADA) AS ANULADA, fechaentrega,fecharecepcion from C_MV_CPTE "
            " WHERE   C_MV_CPTE.tc='OC'  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,USUARIO,"
            "CONVERT(INT,C_MV_CPTE.ANULADA) , fechaentrega,fecharecepcion order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc"));
    // The type goes into the detail statement with its leading blanks, and the view name is the
    // source plus "_detalle".
    EXPECT_EQ(
        sql_listas::DetalleItems(QStringLiteral("V_MV_CPTE"), QStringLiteral("  FC"), QStringLiteral("000100000001A")),
        QStringLiteral(
            "Select * from V_MV_CPTE_detalle where tc = '  FC' and idcomprobante = '000100000001A' order by tipo"));
    // The 13-character id is split into sucursal "0001", numero "00000088" and letra "X", which
    // are compared against MV_ASIENTOS.
    EXPECT_EQ(
        sql_listas::DetallePagos(QStringLiteral("CB"), QStringLiteral("000100000088X")),
        QStringLiteral(
            "SELECT     dbo.MV_ASIENTOS.CUENTA, dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.MedioDePago, dbo.MV_ASIENTOS.NroComprobanteBancario, "
            "dbo.MV_ASIENTOS.FECHA, dbo.MV_ASIENTOS.IMPORTE, dbo.MV_ASIENTOS.[DEBE-HABER], dbo.MV_ASIENTOS.MONEDA, "
            "dbo.MV_ASIENTOS.Cotizacion FROM         dbo.MV_ASIENTOS INNER JOIN dbo.MA_CUENTAS ON dbo.MV_ASIENTOS.CUENTA = "
            "dbo.MA_CUENTAS.CODIGO where tc = 'CB' and sucursal  = '0001' and numero = '00000088' and Letra = 'X'"));
    // Which types get payment detail: leading blanks are ignored ("  CB" counts), but a trailing
    // blank, lower case, CBFP, FC and the empty type do not.
    struct {
        const char* tc;
        bool pagos;
    } tipos[] = {{"PG", true},    {"OPG", true},  {"CB", true},  {"CBCT", true}, {"  CB", true},
                 {"CBFP", false}, {"CB ", false}, {"cb", false}, {"FC", false},  {"", false}};
    for (const auto& t : tipos) EXPECT_EQ(sql_listas::DetalleDePagos(QString::fromLatin1(t.tc)), t.pagos) << t.tc;
}

// ---- Voucher list: pages --------------------------------------------------------

const QStringList kCaptionsVenta{QStringLiteral("<TR> "),
                                 QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption> Tc</TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption> Numero</TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption> Moneda </TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption> Usuario </TD>"),
                                 QStringLiteral("<TD CLASS=TableCaption> Anul </TD>"),
                                 QStringLiteral("</TR>")};

// Builds an expected voucher row. The type and number cells are links whose target carries the
// trimmed type and the id, while the shown type keeps its blanks. The cells after Importe start
// with a blank.
QString LineaVenta(const QString& clase, const QString& fecha, const QString& tc, const QString& id,
                   const QString& cuenta, const QString& nombre, const QString& importe, const QString& moneda,
                   const QString& usuario, const QString& anul) {
    // The shared cell opener; the class is TableRow for live vouchers and TableRow2 for cancelled
    // ones.
    const QString td = QStringLiteral("<TD CLASS=%1>").arg(clase);
    const QString tdb = QStringLiteral("<TD CLASS=%1> ").arg(clase);
    const QString v =
        QStringLiteral("<TD CLASS=%1><B><A HREF=_TCorigen_%2_CpteOrigen_%3>").arg(clase, tc.trimmed(), id);
    return td + fecha + "</TD>" + v + tc + "</TD></B>" + v + id + "</TD></B>" + td + cuenta + "</TD>" + td + nombre +
           "</TD>" + QStringLiteral("<TD CLASS=%1 align=right> ").arg(clase) + importe + "</TD>" + tdb + moneda +
           "</TD>" + tdb + usuario + "</TD>" + tdb + anul + "</TD></TR>";
}

// The three closing lines of a voucher list are the amount TOTAL, the COMPROBANTES count and the
// ANULADOS count. Each is four placeholder cells, the label, the right-aligned value and two
// filler cells.
QStringList Cierres(const QString& total, const QString& cantidad, const QString& anulados) {
    return {QStringLiteral("<TD CLASS=TableRow3>----</TD>").repeated(4) +
                "<TD CLASS=TableRow3> TOTAL </TD><TD CLASS=TableRow3 align=right> " + total + "</TD>" +
                QStringLiteral("<TD CLASS=TableRow3> ----</TD>").repeated(2) + "</TR>",
            QStringLiteral("<TD CLASS=TableRow3></TD>").repeated(4) +
                "<TD CLASS=TableRow3> COMPROBANTES </TD><TD CLASS=TableRow3 align=right> " + cantidad + "</TD>" +
                QStringLiteral("<TD CLASS=TableRow3> </TD>").repeated(2) + "</TR>",
            QStringLiteral("<TD CLASS=TableRow3></TD>").repeated(4) +
                "<TD CLASS=TableRow3> ANULADOS </TD><TD CLASS=TableRow3 align=right> " + anulados + "</TD>" +
                QStringLiteral("<TD CLASS=TableRow3> </TD>").repeated(2) + "</TR>"};
}

// The last line of a voucher list. It is written even when no voucher matched, as the empty-filter
// expectation shows.
const QString kFinLista = QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>");

// Fixture for the voucher lists. On the sales side it holds an invoice, a credit note, a cancelled
// invoice and a receipt, plus one item line for the first invoice and the receipt's entry with its
// account.
class ListaComprobantes : public Listas {
protected:
    void Cargar() override {
        Listas::Cargar();
        Insertar(Datos(), "MV_CPTE",
                 Cabecera("  FC", "000100000001A", F(2026, 3, 1), "C001", "Uno", 100, "   1", "ana", 0));
        // The credit note is stored as a positive 30; the list shows it as -30 through the NC CASE
        // in the statement.
        Insertar(Datos(), "MV_CPTE",
                 Cabecera("  NC", "000100000002A", F(2026, 3, 2), "C001", "Uno", 30, "   9", "ana", 0));
        // The ampersand in the name must come out as &amp; in the page.
        Insertar(Datos(), "MV_CPTE",
                 Cabecera("  FC", "000100000003A", F(2026, 3, 3), "C002", "Dos & Co", 50, "   1", "bob", 1));
        // A null currency leaves the Moneda cell empty, the same as currency "   9", which shows
        // no name either.
        Insertar(Datos(), "MV_CPTE",
                 Cabecera("  CB", "000100000088X", F(2026, 3, 4), "C002", "Dos & Co", 25.5, Nulo, "bob", 0));
        // The item belongs to the first invoice only, so that invoice alone gets an items block in
        // the detailed list.
        Insertar(Datos(), "MV_CPTEINSUMOS",
                 {{"TC", "  FC"},
                  {"IDCOMPROBANTE", "000100000001A"},
                  {"IDCOMPLEMENTO", 0},
                  {"IDARTICULO", "A1"},
                  {"DESCRIPCION", "Tornillo"},
                  {"IDUNIDAD", "  UN"},
                  {"CANTIDAD", N(2)},
                  {"IMPORTE", N(50)},
                  {"TOTAL", N(100)}});
        // Supplies the account description "Cheques" joined into the receipt's payment detail.
        Insertar(Datos(), "MA_CUENTAS", {{"Codigo", "1.1.10"}, {"Descripcion", "Cheques"}, {"MedioDePago", "  CH"}});
        // The key parts match receipt 000100000088X. The same row feeds the payment detail of the
        // voucher list and the received-cheques page, with bank "   7" and a due date.
        Insertar(Datos(), "MV_ASIENTOS",
                 {{"TC", "  CB"},
                  {"SUCURSAL", "0001"},
                  {"NUMERO", "00000088"},
                  {"LETRA", "   X"},
                  {"SECUENCIA", 1},
                  {"CUENTA", "1.1.10"},
                  {"[DEBE-HABER]", "D"},
                  {"IMPORTE", N(25.5)},
                  {"FECHA", F(2026, 3, 4)},
                  {"Moneda", "   1"},
                  {"Cotizacion", N(1)},
                  {"NroComprobanteBancario", "CH-9"},
                  {"IdBanco", "   7"},
                  {"VENCIMIENTO", F(2026, 4, 4)},
                  {"CabCuenta", "C002"},
                  {"Detalle", "cheque <1>"},
                  {"UNegocio", "   1"}});
    }
    // Only the name, type, branch and number filters and the detail flag vary; the last arguments
    // are the list {"X"}, an empty string, true and detalle.
    QStringList Lista(const QString& tc, bool detalle = false, const QString& nombre = QString(),
                      const QString& suc = QString(), const QString& num = QString()) {
        return Pagina([&] {
            p.writeHTML(Archivo(), QStringLiteral("Ventas"), QStringLiteral("sub"), QString(), QString(), QString(),
                        QString(), nombre, tc, suc, num, QString(), {QStringLiteral("X")}, QString(), true, detalle);
        });
    }
};

TEST_P(ListaComprobantes, SalesListWithCreditNoteCancelledVoucherAndCurrencies) {
    // true reads the sales headers in MV_CPTE; later tests set false to read the purchase side.
    p.pClientes = true;
    const QStringList l = Lista(QStringLiteral("CPTES"));
    QStringList esperado{Cab(QStringLiteral("Consulta Comprobantes")), Banda(QStringLiteral("Ventas")),
                         QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>")};
    // Amounts traced: 100 - 30 + 25,5 = 95,5 because the cancelled 50 is left out of TOTAL, while
    // all four rows are counted and one is cancelled. Currency "   1" shows as Pesos.
    esperado << kCaptionsVenta
             << LineaVenta("TableRow", "01/03/2026", "  FC", "000100000001A", "C001", "Uno", "100", "Pesos", "ana", "0")
             << LineaVenta("TableRow", "02/03/2026", "  NC", "000100000002A", "C001", "Uno", "-30", "", "ana", "0")
             << LineaVenta("TableRow2", "03/03/2026", "  FC", "000100000003A", "C002", "Dos &amp; Co", "50", "Pesos",
                           "bob", "1")
             << LineaVenta("TableRow", "04/03/2026", "  CB", "000100000088X", "C002", "Dos &amp; Co", "25,5", "", "bob",
                           "0")
             << Cierres("95,5", "4", "1") << QStringLiteral("</TABLE>") << kFinLista;
    EXPECT_EQ(l, esperado);
}

TEST_P(ListaComprobantes, FiltersNarrowTheListAndAnEmptyListHasNoClosingLines) {
    p.pClientes = true;
    // Counts voucher rows by their link marker, since each voucher row carries exactly one
    // "_CpteOrigen_" target in each of its two link cells on one line.
    const auto vouchers = [](const QStringList& l) {
        return int(std::count_if(l.begin(), l.end(),
                                 [](const QString& s) { return s.contains(QStringLiteral("_CpteOrigen_")); }));
    };
    // FC counts the cancelled invoice too, giving 2; "Dos*" matches both rows of that customer;
    // branch 1 with number 2 finds only the credit note.
    EXPECT_EQ(vouchers(Lista(QStringLiteral("FC"))), 2);
    EXPECT_EQ(vouchers(Lista(QStringLiteral("CB"))), 1);
    EXPECT_EQ(vouchers(Lista(QString(), false, QStringLiteral("Dos*"))), 2);
    EXPECT_EQ(vouchers(Lista(QString(), false, QString(), QStringLiteral("1"), QStringLiteral("2"))), 1);
    // an apostrophe in a filter is a value, not SQL
    const QStringList vacia = Lista(QString(), false, QStringLiteral("O'Brien"));
    // An empty list keeps head, band, table opening, captions and the end line, with no closing
    // total lines and no </TABLE>.
    QStringList esperado{Cab(QStringLiteral("Consulta Comprobantes")), Banda(QStringLiteral("Ventas")),
                         QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>")};
    esperado << kCaptionsVenta << kFinLista;
    EXPECT_EQ(vacia, esperado);
    // the purchase side has no vouchers left
    p.pClientes = false;
    // The purchase header table was emptied in Cargar, so the purchase side lists nothing.
    EXPECT_EQ(vouchers(Lista(QStringLiteral("CPTES"))), 0);
}

TEST_P(ListaComprobantes, DetailBlocksItemsAndPaymentLines) {
    p.pClientes = true;
    const QStringList l = Lista(QStringLiteral("CPTES"), true);
    // The detailed list keeps each voucher row unchanged and inserts its block right after it, so
    // the row is found by its exact text.
    auto i = l.indexOf(
        LineaVenta("TableRow", "01/03/2026", "  FC", "000100000001A", "C001", "Uno", "100", "Pesos", "ana", "0"));
    // indexOf returns -1 when the row is missing; stopping here keeps the l.mid and l[i + n] reads
    // below within the list.
    ASSERT_GT(i, 0);
    // The items block opens a nested table with seven captions. Each item cell is its own line,
    // and the Tipo cell shows "I".
    const QStringList items = l.mid(i + 1, 14);
    EXPECT_EQ(items, (QStringList{"<TABLE WIDTH= 100%>", "<TR>", "<TD CLASS=TableCaption> Tipo </TD>",
                                  "<TD CLASS=TableCaption> Articulo </TD>", "<TD CLASS=TableCaption> Descripcion </TD>",
                                  "<TD CLASS=TableCaption> Unidad </TD>", "<TD CLASS=TableCaption> Cantidad </TD>",
                                  "<TD CLASS=TableCaption> Importe </TD>", "<TD CLASS=TableCaption> Total </TD>",
                                  "</TR>", "<TR>", "<TD CLASS=TableRow3>I</TD>", "<TD CLASS=TableRow3>A1</TD>",
                                  "<TD CLASS=TableRow3>Tornillo</TD>"}));
    // After the item row the nested table closes and "<TABLE WIDTH=100%>" reopens the outer table,
    // 22 lines after the voucher row.
    EXPECT_EQ(l.mid(i + 15, 7),
              (QStringList{"<TD CLASS=TableRow3>  UN</TD>", "<TD CLASS=TableRow3>2</TD>", "<TD CLASS=TableRow3>50</TD>",
                           "<TD CLASS=TableRow3>100</TD>", "</TR>", "</TABLE>", "<TABLE WIDTH=100%>"}));
    // the credit note has no lines: the next voucher line follows at once
    EXPECT_TRUE(l[i + 22].contains(QStringLiteral("_CpteOrigen_000100000002A")));
    // The credit note at i + 22 has no block, so the cancelled invoice's row follows it directly
    // at i + 23.
    EXPECT_TRUE(l[i + 23].contains(QStringLiteral("_CpteOrigen_000100000003A")));
    // the receipt: its entry lines
    i = l.indexOf(
        LineaVenta("TableRow", "04/03/2026", "  CB", "000100000088X", "C002", "Dos &amp; Co", "25,5", "", "bob", "0"));
    ASSERT_GT(i, 0);
    // The receipt's payment block shows the entry joined with its account: code, description, bank
    // voucher number, amount with a decimal comma, D/H, currency as stored and rate. The receipt
    // is the last voucher, so the first closing line comes right after.
    EXPECT_EQ(l.mid(i + 1, 22), (QStringList{"<TABLE WIDTH= 100%>",
                                             "<TR>",
                                             "<TD CLASS=TableCaption> Cuenta </TD>",
                                             "<TD CLASS=TableCaption> Descripcion </TD>",
                                             "<TD CLASS=TableCaption> Comprobante </TD>",
                                             "<TD CLASS=TableCaption> Importe </TD>",
                                             "<TD CLASS=TableCaption> D/H </TD>",
                                             "<TD CLASS=TableCaption> Moneda </TD>",
                                             "<TD CLASS=TableCaption> Cotiza </TD>",
                                             "</TR>",
                                             "<TR>",
                                             "<TD CLASS=TableRow3>1.1.10</TD>",
                                             "<TD CLASS=TableRow3>Cheques</TD>",
                                             "<TD CLASS=TableRow3>CH-9</TD>",
                                             "<TD CLASS=TableRow3>25,5</TD>",
                                             "<TD CLASS=TableRow3>D</TD>",
                                             "<TD CLASS=TableRow3>   1</TD>",
                                             "<TD CLASS=TableRow3>1</TD>",
                                             "</TR>",
                                             "</TABLE>",
                                             "<TABLE WIDTH=100%>",
                                             Cierres("95,5", "4", "1")[0]}));
}

// The purchase orders are inserted in the test itself, into the purchase header table that Cargar
// emptied.
TEST_P(ListaComprobantes, PurchaseOrdersShowDeliveryDatesAndDelay) {
    Fila a = Cabecera("  OC", "000200000010B", F(2026, 2, 1), "P001", "Prov", 10, "   1", "ana", 0);
    // Appending columns to the header adds the agreed delivery date and the reception date that
    // the purchase list reads.
    a += Fila{{"FECHAENTREGA", F(2026, 2, 10)}, {"FECHARECEPCION", F(2026, 2, 13)}};
    Insertar(Datos(), "MV_CPTECPRA", a);
    Fila b = Cabecera("  OC", "000200000011B", F(2026, 2, 2), "P001", "Prov", 5, "   1", "ana", 0);
    b += Fila{{"FECHAENTREGA", F(2026, 2, 10)}, {"FECHARECEPCION", Nulo}};
    Insertar(Datos(), "MV_CPTECPRA", b);
    // pClientes is not set here, and the page shows the purchase headers just inserted.
    const QStringList l = Pagina([&] {
        p.writeHTML(Archivo(), QStringLiteral("OC"), QString(), QString(), QString(), QString(), QString(), QString(),
                    QStringLiteral("OC"), QString(), QString(), QString(), {});
    });
    // Guards the indexes read below, up to l[18].
    ASSERT_GE(l.size(), 19);
    // On this page the Fh.Pactada, Entrega and Atraso captions take the place of Moneda.
    EXPECT_EQ(l.mid(10, 4), (QStringList{"<TD CLASS=TableCaption align=right> Fh.Pactada </TD>",
                                         "<TD CLASS=TableCaption align=right> Entrega </TD>",
                                         "<TD CLASS=TableCaption align=right> Atraso </TD>",
                                         "<TD CLASS=TableCaption> Usuario </TD>"}));
    const QString v = QStringLiteral("<TD CLASS=TableRow><B><A HREF=_TCorigen_OC_CpteOrigen_000200000010B>");
    // The delay is reception minus agreed delivery: three days late gives Atraso 3. The link
    // target carries the type trimmed to "OC".
    EXPECT_EQ(
        l[16],
        "<TD CLASS=TableRow>01/02/2026</TD>" + v + "  OC</TD></B>" + v +
            "000200000010B</TD></B><TD CLASS=TableRow>P001</TD><TD CLASS=TableRow>Prov</TD><TD CLASS=TableRow align=right> 10</TD>"
            "<TD CLASS=TableRow> 10/02/2026</TD><TD CLASS=TableRow> 13/02/2026</TD><TD CLASS=TableRow> 3</TD>"
            "<TD CLASS=TableRow> ana</TD><TD CLASS=TableRow> 0</TD></TR>");
    // With no reception date, the Entrega and Atraso cells are left blank.
    EXPECT_TRUE(l[17].endsWith(
        QStringLiteral("<TD CLASS=TableRow> 10/02/2026</TD><TD CLASS=TableRow> </TD><TD CLASS=TableRow> </TD>"
                       "<TD CLASS=TableRow> ana</TD><TD CLASS=TableRow> 0</TD></TR>")));
    // The total is 10 + 5 = 15 over two orders, neither of them cancelled.
    EXPECT_EQ(l[18], Cierres("15", "2", "0")[0]);
}

// ---- Agenda, ranking, cheques -------------------------------------------------------

const QString kCapAgenda[] = {"<TD CLASS=TableCaption> Fecha </TD>",   "<TD CLASS=TableCaption> Asignado a</TD>",
                              "<TD CLASS=TableCaption> Cuenta</TD>",   "<TD CLASS=TableCaption> Novedad </TD>",
                              "<TD CLASS=TableCaption> Detalle </TD>", "<TD CLASS=TableCaption> Usuario </TD>",
                              "<TD CLASS=TableCaption> Numero </TD>",  "<TD CLASS=TableCaption> Estado </TD>",
                              "<TD CLASS=TableCaption> ID </TD>"};

// Agenda rows are written with their lookups: the task id becomes its description, and the state
// shows its code followed by its description.
TEST_P(ListaComprobantes, AgendaWithLookupsNullsAndNoRows) {
    Insertar(Datos(), "TA_TAREASTALLER", {{"IDTAREA", "  T1"}, {"DESCRIPCION", "Visita"}});
    Insertar(Datos(), "TA_STATUS", {{"CODIGOESTADO", "   P"}, {"DESCRIPCION", "Pendiente"}});
    Insertar(Datos(), "mv_agendanovedades",
             {{"FechaHora", F(2026, 3, 5, 9, 7)},
              {"Para", "ana"},
              {"Cuenta", "1.3.01"},
              {"IdTarea", "  T1"},
              {"Detalle", "llamar <hoy>"},
              {"Usuario", "bob"},
              {"Numero", "12"},
              {"CODIGOESTADO", "   P"}});
    // Null date and recipient, together with task and state codes that have no lookup rows, give
    // empty cells; the state cell keeps the bare code with a trailing blank.
    Insertar(Datos(), "mv_agendanovedades",
             {{"FechaHora", Nulo},
              {"Para", Nulo},
              {"Cuenta", "9.9"},
              {"IdTarea", "  T9"},
              {"Usuario", "bob"},
              {"CODIGOESTADO", "   Z"}});
    // The last argument is appended as raw SQL, so it filters by user and orders by ID, which
    // gives IDs 1 and 2 in insertion order.
    QStringList l = Pagina([&] {
        p.writeHTML2(Archivo(), QStringLiteral("Agenda"), QString(),
                     QStringLiteral(" WHERE Usuario = 'bob' ORDER BY ID"));
    });
    QStringList esperado{Cab(QStringLiteral("C.R.M.")), Banda(QStringLiteral("Agenda")),
                         QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"),
                         QStringLiteral("<TD CLASS=TableRow2><B><A HREF=INSERTAR>  INSERTAR</TD></B>"),
                         QStringLiteral("<TR> ")};
    for (const auto& c : kCapAgenda) esperado << c;
    esperado << QStringLiteral("</TR>");
    // Kept as the page for a query with no rows: it ends after the captions, with no </TABLE>.
    const QStringList cabeza = esperado;
    esperado
        << QStringLiteral(
               "<TD CLASS=TableRow>05/03/2026 09:07:00</TD><TD CLASS=TableRow>ana</TD><TD CLASS=TableRow>Deudores por Ventas</TD>"
               "<TD CLASS=TableRow> Visita</TD><TD CLASS=TableRow> llamar &lt;hoy&gt;</TD><TD CLASS=TableRow> bob</TD>"
               "<TD CLASS=TableRow> 12</TD><TD CLASS=TableRow>    P Pendiente</TD><TD CLASS=TableRow> 1</TD></TR>")
        << QStringLiteral(
               "<TD CLASS=TableRow></TD><TD CLASS=TableRow></TD><TD CLASS=TableRow></TD><TD CLASS=TableRow> </TD>"
               "<TD CLASS=TableRow> </TD><TD CLASS=TableRow> bob</TD><TD CLASS=TableRow> </TD><TD CLASS=TableRow>    Z </TD>"
               "<TD CLASS=TableRow> 2</TD></TR>")
        << QStringLiteral("</TABLE>");
    EXPECT_EQ(l, esperado);
    l = Pagina([&] {
        p.writeHTML2(Archivo(), QStringLiteral("Agenda"), QString(), QStringLiteral(" WHERE Usuario = 'nadie'"));
    });
    EXPECT_EQ(l, cabeza);
}

TEST_P(ListaComprobantes, ConsumptionRankingOfBothSides) {
    // The article is stored with a trailing blank. The sales item uses "A1" and the purchase item
    // "A1 ", and the ranking shows whichever code the row came from.
    Insertar(Datos(), "MA_ARTICULOS", {{"IDARTICULO", "A1 "}, {"DESCRIPCION", "Tornillo"}});
    Insertar(Datos(), "MV_CPTEINSUMOS",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100000001A"},
              {"IDCOMPLEMENTO", 0},
              {"IDARTICULO", "A1"},
              {"CANTIDAD", N(3)}});
    // A purchase invoice header, so that the purchase item line belongs to a voucher on the
    // purchase side.
    Insertar(Datos(), "MV_CPTECPRA",
             Cabecera("  FC", "000200000020A", F(2026, 3, 1), "P001", "Prov", 10, "   1", "ana", 0));
    Insertar(Datos(), "MV_CPTECPRAINSUMOS",
             {{"TC", "  FC"}, {"IDCOMPROBANTE", "000200000020A"}, {"IDARTICULO", "A1 "}, {"CANTIDAD", N(4)}});
    const QString cabeza[] = {"<TABLE CLASS=TableDetalles WIDTH=100%>",
                              "<TR> ",
                              "<TD CLASS=TableCaption> Articulo </TD>",
                              "<TD CLASS=TableCaption> Descripcion </TD>",
                              "<TD CLASS=TableCaption> Cantidad </TD>",
                              "<TD CLASS=TableCaption> Cuenta </TD>",
                              "</TR>"};
    // the code is shown as stored and linked trimmed
    const auto fila = [](const QString& cantidad, const QString& cuenta,
                         const QString& codigo = QStringLiteral("A1 ")) {
        // The link target is the trimmed code "A1", while the shown code defaults to the stored
        // "A1 ".
        return "<TD CLASS=TableRow2><B><A HREF=_Articulo_A1>" + codigo +
               "</TD></B><TD CLASS=TableRow2>Tornillo</TD><TD CLASS=TableRow2 align=right>" + cantidad +
               "</TD><TD CLASS=TableRow2>" + cuenta + "</TD></TR>";
    };
    p.pClientes = true;
    QStringList esperado{Cab(QStringLiteral("C.R.M.")), Banda(QStringLiteral("Ranking"))};
    for (const auto& c : cabeza) esperado << c;
    // A ranking with no rows ends after the captions, with no </TABLE>.
    const QStringList base = esperado;
    // the customers' sale of 2 + 3 (the cancelled invoice counts nothing)
    EXPECT_EQ(Pagina([&] {
                  // On the sales side the quantities 2 and 3 of the two invoice items add up to 5,
                  // grouped under account C001.
                  p.writeHTML4(Archivo(), QStringLiteral("Ranking"), QString(), QString(), QString(), QString(),
                               QString());
              }),
              (base + QStringList{fila("5", "C001", "A1"), "</TABLE>"}));
    // On the purchase side, passing account "P001" gives the single purchase quantity 4.
    p.pClientes = false;
    EXPECT_EQ(Pagina([&] {
                  p.writeHTML4(Archivo(), QStringLiteral("Ranking"), QString(), QString(), QString(),
                               QStringLiteral("P001"), QString());
              }),
              (base + QStringList{fila("4", "P001"), "</TABLE>"}));
    // An apostrophe in the account is taken as a value: it matches nothing and the page stops
    // after its captions.
    EXPECT_EQ(Pagina([&] {
                  p.writeHTML4(Archivo(), QStringLiteral("Ranking"), QString(), QString(), QString(),
                               QStringLiteral("Q'1"), QString());
              }),
              base);
}

TEST_P(ListaComprobantes, ChequesReceivedNewestFirst) {
    // Bank "   7" gets the name "Banco Sur"; the second receipt uses bank "  99", which has no
    // row, so its bank name is empty.
    Insertar(Datos(), "TA_BANCOS", {{"IDBANCO", "   7"}, {"DESCRIPCION", "Banco Sur"}});
    Insertar(Datos(), "MV_ASIENTOS",
             {{"TC", "  CB"},
              {"SUCURSAL", "0001"},
              {"NUMERO", "00000089"},
              {"LETRA", "   Y"},
              {"SECUENCIA", 1},
              {"CUENTA", "1.1.10"},
              {"[DEBE-HABER]", "D"},
              {"IMPORTE", N(10)},
              {"FECHA", F(2026, 3, 9)},
              {"IdBanco", "  99"},
              {"CabCuenta", "C002"}});
    p.pClientes = true;
    const QStringList l = Pagina([&] { p.writeHTML3(Archivo(), QStringLiteral("Cheques"), QString(), QString()); });
    // Sixteen lines of head and captions, then two cheques and </TABLE>.
    ASSERT_EQ(l.size(), 19);
    // The link target carries the type trimmed to "CB".
    const auto v = [](const QString& id) {
        return "<TD CLASS=TableRow><B><A HREF=_TCorigen_CB_CpteOrigen_" + id + ">";
    };
    // Newest first: the later cheque comes first. It has no due date, bank name or bank number,
    // its amount is 10 and its comment cell is blank.
    EXPECT_EQ(
        l[16],
        "<TD CLASS=TableRow>09/03/2026</TD><TD CLASS=TableRow></TD><TD CLASS=TableRow></TD><TD CLASS=TableRow></TD>"
        "<TD CLASS=TableRow> 10</TD><TD CLASS=TableRow> 0</TD>" +
            v("000100000089Y") + "  CB</TD></B>" + v("000100000089Y") +
            "000100000089Y</TD></B><TD CLASS=TableRow> </TD><TD CLASS=TableRow> C002</TD><TD CLASS=TableRow> </TD></TR>");
    // The fixture's cheque, with due date, bank name, bank voucher number, amount 25,5, escaped
    // comment, source account and the unit value as stored.
    EXPECT_EQ(l[17],
              "<TD CLASS=TableRow>04/03/2026</TD><TD CLASS=TableRow>04/04/2026</TD><TD CLASS=TableRow>Banco Sur</TD>"
              "<TD CLASS=TableRow>CH-9</TD><TD CLASS=TableRow> 25,5</TD><TD CLASS=TableRow> 0</TD>" +
                  v("000100000088X") + "  CB</TD></B>" + v("000100000088X") +
                  "000100000088X</TD></B><TD CLASS=TableRow> cheque &lt;1&gt;</TD><TD CLASS=TableRow> C002</TD>"
                  "<TD CLASS=TableRow>    1</TD></TR>");
    EXPECT_EQ(l[18], QStringLiteral("</TABLE>"));
    p.pClientes = false;
    // The purchase side has no cheques, so only the 16 head and caption lines are written.
    EXPECT_EQ(Pagina([&] { p.writeHTML3(Archivo(), QStringLiteral("Cheques"), QString(), QString()); }).size(), 16);
    // The delivered-cheques statement reads V_ChequesEntregados, looks up the bank name with a
    // subquery and orders by FECHA DESC.
    EXPECT_EQ(
        sql_listas::Cheques(false, QString()),
        QStringLiteral(
            "SELECT fecha,IDBANCO,(SELECT DESCRIPCION FROM V_TA_BANCOS WHERE V_TA_BANCOS.IDBANCO = V_ChequesEntregados.IDBANCO ) "
            "AS DESCR_BANCO,NROCOMPROBANTEBANCARIO,IMPORTE,TC,SUCURSAL+NUMERO+ LETRA as IDCOMPROBANTE ,DETALLE AS COMENTARIOS,"
            "VENCIMIENTO, CuentaOrigen, unegocio, clearing FROM V_ChequesEntregados  ORDER BY FECHA DESC"));
}

TEST_P(ListaComprobantes, AFailingQueryIsReportedUnderGenerar) {
    // Both answers are tried. Each one yields the same truncated page, and an error is reported
    // under the routine "Generar".
    for (int respuesta : {RespuestaIgnorar, RespuestaAbortar}) {
        Operador op;
        // The Operador is given one scripted answer for the single error this query raises.
        op.respuestas = {respuesta};
        const QStringList l = Pagina(
            [&] { p.writeHTML2(Archivo(), QStringLiteral("A"), QString(), QStringLiteral(" WHERE NoColumn = 1")); },
            &op);
        ASSERT_FALSE(op.errores.isEmpty());
        EXPECT_EQ(op.rutinas.first(), QStringLiteral("Generar"));
        // Fifteen lines: head, band, table opening, INSERTAR link, "<TR> ", nine captions and
        // "</TR>", with no row and no </TABLE> after the failure.
        EXPECT_EQ(l.size(), 15) << respuesta;
        EXPECT_EQ(l.last(), QStringLiteral("</TR>"));
    }
}

// ---- Totals by voucher type, account debt ------------------------------------------

void Asiento(const QString& tc, const QString& cuenta, const char* dh, double importe,
             const QVariant& fecha = F(2026, 3, 1)) {
    // Inserts a minimal accounting entry. Branch, number and letter are fixed, and the date
    // defaults; only type, account, side and amount vary between calls.
    Insertar(Datos(), "MV_ASIENTOS",
             {{"TC", tc},
              {"SUCURSAL", "0009"},
              {"NUMERO", "00000001"},
              {"LETRA", "   A"},
              {"CUENTA", cuenta},
              {"[DEBE-HABER]", dh},
              {"IMPORTE", N(importe)},
              {"FECHA", fecha}});
}

// Text-only checks. From the shown calls, the first argument yields FECHA>=, the second FECHA<=
// and the fourth CUENTA<=; apostrophes are doubled, and two blanks still count as a value.
TEST(SqlListas, RangesAndTotalsStatements) {
    EXPECT_EQ(sql_listas::CondicionRangos(QString(), QString(), QString(), QString()), QString());
    EXPECT_EQ(sql_listas::CondicionRangos(QString(), QStringLiteral("20260101"), QString(), QString()),
              QStringLiteral(" WHERE   FECHA<='20260101'"));
    EXPECT_EQ(sql_listas::CondicionRangos(QStringLiteral("D"), QString(), QString(), QStringLiteral("C'9")),
              QStringLiteral(" WHERE  FECHA>='D' AND   CUENTA<='C''9'"));
    EXPECT_EQ(sql_listas::CondicionRangos(QStringLiteral("  "), QString(), QString(), QString()),
              QStringLiteral(" WHERE  FECHA>='  '"));
    // Debit and credit sums per type are combined by a UNION and inner-joined to the type
    // descriptions, so a type with no description row drops out.
    EXPECT_EQ(
        sql_listas::TotalesPorComprobante(QString()),
        QStringLiteral(
            "SELECT TOP 100 PERCENT A.TC, dbo.VT_TA_Cpte.DESCRIPCION, SUM(A.TOTDEBE) AS TOTDEBE, SUM(A.TOTHABER) AS TOTHABER "
            "FROM (SELECT     TC, SUM(IMPORTE) AS TOTDEBE, 0 AS TOTHABER From dbo.MV_ASIENTOS   WHERE ([DEBE-HABER] = 'D') "
            "GROUP BY TC Union SELECT     TC, 0 AS TOTDEBE, SUM(IMPORTE) AS TOTHABER From dbo.MV_ASIENTOS     WHERE ([DEBE-HABER] = 'H') "
            "GROUP BY TC) A INNER JOIN dbo.VT_TA_Cpte ON A.TC = dbo.VT_TA_Cpte.CODIGO GROUP BY A.TC, dbo.VT_TA_Cpte.DESCRIPCION ORDER BY A.TC"));
    const QString c = sql_listas::CondicionRangos(QString(), QString(), QString(), QStringLiteral("9"));
    // A range condition goes before the debit/credit test, joined to it with AND, inside each half
    // of the union.
    EXPECT_TRUE(sql_listas::TotalesPorComprobante(c).contains(
        QStringLiteral("From dbo.MV_ASIENTOS   WHERE   CUENTA<='9' AND ([DEBE-HABER] = 'D') GROUP BY TC Union")));
    // CCRES reads the open balances and appends "AND   Saldo<> 0" to the given condition; CCDET
    // orders by account, date, type and voucher. Lower-case "ccdet" gives an empty statement.
    EXPECT_EQ(
        sql_listas::DeudaCuentas(QStringLiteral("CCRES"), QStringLiteral(" WHERE   CUENTA>='1'")),
        QStringLiteral(
            "SELECT FECHA,TC, COMPROBANTE ,SALDO AS IMPORTE,DETALLE,VENCIMIENTO,a.IDVENDEDOR,CUENTA FROM VE_CPTES_SALDOS_TODOS a "
            "inner join vt_clientes b on a.cuenta = b.codigo   WHERE   CUENTA>='1' AND   Saldo<> 0"));
    EXPECT_EQ(
        sql_listas::DeudaCuentas(QStringLiteral("CCDET"), QString()),
        QStringLiteral(
            "SELECT FECHA,TC,COMPROBANTE,IMPORTE,DETALLE,VENCIMIENTO,a.IDVENDEDOR, a.CUENTA FROM VE_CTACTE a inner join vt_clientes b "
            "on a.cuenta = b.codigo  order by a.Cuenta,FECHA,TC,COMPROBANTE"));
    EXPECT_EQ(sql_listas::DeudaCuentas(QStringLiteral("ccdet"), QString()), QString());
}

// Entries fall in the account range 9.0.01 to 9.0.02, given as the last two arguments.
TEST_P(ListaComprobantes, TotalsByVoucherType) {
    Asiento("  FC", "9.0.01", "D", 100);
    Asiento("  FC", "9.0.02", "H", 40);
    Asiento("  CB", "9.0.01", "D", 25.5);
    Asiento("  ZZ", "9.0.01", "D", 5);  // a type without description is left out
    const QStringList l = Pagina([&] {
        p.writeHTML5(Archivo(), QStringLiteral("Totales"), QString(), QString(), QString(), QStringLiteral("9.0.01"),
                     QStringLiteral("9.0.02"));
    });
    // Data cells are right-aligned TableRow cells, and the totals row uses TableRow3.
    const QString r = QStringLiteral("<TD CLASS=TableRow align=right>");
    const QString t = QStringLiteral("<TD CLASS=TableRow3 align=right>");
    // Worked totals: CB has debit 25,5; FC has debit 100 and credit 40, balance 60. Together that
    // is 125,5 debit, 40 credit and 85,5 balance, with rows ordered by type, so "  CB" comes
    // before "  FC".
    const QStringList esperado{Cab(QStringLiteral("C.R.M.")),
                               Banda(QStringLiteral("Totales")),
                               "<TABLE WIDTH=100%>",
                               "<TR> ",
                               "<TD CLASS=TableCaption> TOTAL POR COMPROBANTES </TD>",
                               "</TR> ",
                               "</TABLE>",
                               "<TABLE WIDTH=100%>",
                               "<TR> ",
                               "<TD CLASS=TableCaption> TC </TD>",
                               "<TD CLASS=TableCaption> Comprobante </TD>",
                               "<TD CLASS=TableCaption> Debe </TD>",
                               "<TD CLASS=TableCaption> Haber </TD>",
                               "<TD CLASS=TableCaption> Saldo </TD>",
                               "</TR> ",
                               "<TR> ",
                               "<TD CLASS=TableRow>  CB</TD>",
                               "<TD CLASS=TableRow>Recibo</TD>",
                               r + "25,5</TD>",
                               r + "0</TD>",
                               r + "25,5</TD>",
                               "</TR> ",
                               "<TR> ",
                               "<TD CLASS=TableRow>  FC</TD>",
                               "<TD CLASS=TableRow>Factura</TD>",
                               r + "100</TD>",
                               r + "40</TD>",
                               r + "60</TD>",
                               "</TR> ",
                               "<TR> ",
                               "<TD CLASS=TableRow3>----</TD>",
                               "<TD CLASS=TableRow3>Totales</TD>",
                               t + "125,5</TD>",
                               t + "40</TD>",
                               t + "85,5</TD>",
                               "</TR> ",
                               "</TABLE>",
                               "<BR> "};
    EXPECT_EQ(l, esperado);
    // An empty range with an apostrophe in its upper end gives no rows; the caption changes and a
    // NO REGISTRA line is written.
    const QStringList vacia = Pagina([&] {
        p.writeHTML5(Archivo(), QStringLiteral("Totales"), QString(), QString(), QString(), QStringLiteral("9.0.05"),
                     QStringLiteral("9.0'9"));
    });
    // Lines after the first eight: the caption row, NO REGISTRA, the closing table and the break.
    EXPECT_EQ(vacia.mid(8), (QStringList{"<TR> ", "<TD CLASS=TableCaption> TOTAL COMPROBANTES </TD>", "</TR> ",
                                         "<TD CLASS=TableRow2> NO REGISTRA </TD>", "</TABLE>", "<BR> "}));
}

TEST_P(ListaComprobantes, AccountDebtGroupsByAccountWithOverdueDays) {
    // Overdue days depend on today, so the due dates below are built from the current date rather
    // than from kHoy.
    const QDate hoy = QDate::currentDate();
    Insertar(Datos(), "MA_CLIENTES", {{"CODIGO", "112010001"}});
    Insertar(Datos(), "MA_CLIENTES", {{"CODIGO", "112010002"}});
    Insertar(Datos(), "MA_CUENTAS", {{"Codigo", "112010001"}, {"Descripcion", "Cliente Uno"}});
    Fila a = Cabecera("  FC", "000500000001A", F(2026, 3, 1), "112010001", "Uno", 100, "   1", "ana", 0);
    // Due today gives Atraso 0. The credit note, due tomorrow, gives -1. A voucher with no due
    // date leaves due date and delay blank.
    a += Fila{{"FECHAESTFIN", QDateTime(hoy, QTime(0, 0))}, {"IDVENDEDOR", "   2"}};
    Insertar(Datos(), "MV_CPTE", a);
    Fila b = Cabecera("  NC", "000500000002A", F(2026, 3, 2), "112010001", "Uno", 30, "   1", "ana", 0);
    b += Fila{{"FECHAESTFIN", QDateTime(hoy.addDays(1), QTime(0, 0))}};
    Insertar(Datos(), "MV_CPTE", b);
    Insertar(Datos(), "MV_CPTE",
             Cabecera("  FC", "000500000003A", F(2026, 3, 3), "112010002", "Dos", 50, "   1", "ana", 0));
    Insertar(Datos(), "MV_CPTE",
             Cabecera("  FC", "000500000004A", F(2026, 3, 3), "C001", "Otro", 70, "   1", "ana", 0));

    // Passed by reference: the page replaces a blank lower bound and an empty upper bound with the
    // range it used, checked just below.
    QString desde = QStringLiteral("  "), hasta;
    const QStringList l = Pagina([&] {
        p.writeHTML6(Archivo(), QStringLiteral("Deuda"), QString(), QString(), QString(), desde, hasta,
                     QStringLiteral("CCDET"));
    });
    EXPECT_EQ(desde, QStringLiteral("112010001"));
    EXPECT_EQ(hasta, QStringLiteral("112019999"));
    const QString g = QStringLiteral("<TD CLASS=TableRow3>----</TD>");
    const auto total = [&](const QString& rotulo, const QString& importe) {
        return QStringList{"<TR> ",
                           g,
                           g,
                           "<TD CLASS=TableRow3>" + rotulo + "</TD>",
                           "<TD CLASS=TableRow3 align=right>" + importe + "</TD>",
                           g,
                           g,
                           g,
                           g,
                           g,
                           "</TR> "};
    };
    const auto linea = [](const QString& fecha, const QString& tc, const QString& cpte, const QString& importe,
                          const QString& detalle, const QString& venc, const QString& atraso, const QString& vendedor,
                          const QString& cuenta) {
        const QString td = QStringLiteral("<TD CLASS=TableRow>");
        return QStringList{"<TR> ",
                           td + fecha + "</TD>",
                           td + tc + "</TD>",
                           "<TD CLASS=TableRow><B><A HREF=_TCorigen_" + tc.trimmed() + "_CpteOrigen_" + cpte + ">" +
                               cpte + "</B></TD>",
                           "<TD CLASS=TableRow align=right>" + importe + "</TD>",
                           td + detalle + "</TD>",
                           td + venc + "</TD>",
                           td + atraso + "</TD>",
                           td + vendedor + "</TD>",
                           td + cuenta + "</TD>",
                           "</TR> "};
    };
    // Due dates are written in short form, so the expected cells use the same formatting for today
    // and tomorrow.
    const QString fh = TextoFechaCorta(hoy), fm = TextoFechaCorta(hoy.addDays(1));
    QStringList esperado{Cab(QStringLiteral("C.R.M.")),
                         Banda(QStringLiteral("Deuda")),
                         "<TABLE WIDTH=100%>",
                         "<TR> ",
                         "<TD CLASS=TableCaption> Detalle de Deuda </TD>",
                         "</TR> ",
                         "</TABLE>",
                         "<TABLE WIDTH=100%>",
                         "<TR> ",
                         "<TD CLASS=TableCaption> Fecha </TD>",
                         "<TD CLASS=TableCaption> Tc </TD>",
                         "<TD CLASS=TableCaption> Comprobante </TD>",
                         "<TD CLASS=TableCaption> Importe </TD>",
                         "<TD CLASS=TableCaption> Detalle </TD>",
                         "<TD CLASS=TableCaption> Vencimiento </TD>",
                         "<TD CLASS=TableCaption> Atraso </TD>",
                         "<TD CLASS=TableCaption> Vendedor </TD>",
                         "<TD CLASS=TableCaption> Cuenta </TD>",
                         "</TR> ",
                         "<TR>",
                         "<TD CLASS=TableCaption><B>112010001 Cliente Uno</B> </TD>",
                         "</TR>"};
    // Account 112010001 has a description and totals 100 - 30 = 70; 112010002 has none, so its
    // caption ends with a blank, and it totals 50. The grand total is 120. The seller code is
    // shown as stored and is empty when unset.
    esperado << linea("01/03/2026", "  FC", "000500000001A", "100", "Uno", fh, "0", "   2", "112010001")
             << linea("02/03/2026", "  NC", "000500000002A", "-30", "Uno", fm, "-1", "", "112010001")
             << total("TOTAL", "70") << "<TR>"
             << "<TD CLASS=TableCaption><B>112010002 </B> </TD>"
             << "</TR>" << linea("03/03/2026", "  FC", "000500000003A", "50", "Dos", "", "", "", "112010002")
             << total("TOTAL", "50") << total("TOTAL GENERAL", "120") << "</TABLE>"
             << "<BR> ";
    EXPECT_EQ(l, esperado);

    // open balances: the amount caption, the balance condition
    const QStringList r = Pagina([&] {
        // Reuses the range the previous call wrote back into desde and hasta.
        p.writeHTML6(Archivo(), QStringLiteral("Deuda"), QString(), QString(), QString(), desde, hasta,
                     QStringLiteral("CCRES"));
    });
    // Index 12 is the amount caption, counted from head, band, the five title-table lines and the
    // Fecha, Tc and Comprobante captions.
    EXPECT_EQ(r[12], QStringLiteral("<TD CLASS=TableCaption> Saldo Cpte </TD>"));
    // The grand total block is the 11 lines that come before </TABLE> and <BR>, and it again comes
    // to 120.
    EXPECT_EQ(r.mid(r.size() - 13, 11), total("TOTAL GENERAL", "120"));
    // no row in the range
    QString d2 = QStringLiteral("3"), h2 = QStringLiteral("3'9");
    // Range 3 to 3'9 finds no account; the apostrophe stays a value, and the NO REGISTRA page
    // follows.
    const QStringList v = Pagina([&] {
        p.writeHTML6(Archivo(), QStringLiteral("Deuda"), QString(), QString(), QString(), d2, h2,
                     QStringLiteral("CCDET"));
    });
    EXPECT_EQ(v.mid(8), (QStringList{"<TR> ", "<TD CLASS=TableCaption> Detalle de Deuda </TD>", "</TR> ",
                                     "<TD CLASS=TableRow2> NO REGISTRA </TD>", "</TABLE>", "<BR> "}));
}

// ---- Start page -------------------------------------------------------------------

TEST(PaginaInicio, PictureChosenByCodeWhenItsFileExists) {
    // A fresh temporary folder. The program folder name contains a blank, which must survive into
    // the picture URL.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString programa = dir.filePath(QStringLiteral("mi programa"));
    QDir().mkpath(programa + QStringLiteral("/imagenes"));
    clsConsCptesVtas p;
    p.FechaPaginas = kHoy;
    // The picture is looked up under this folder's imagenes subfolder.
    p.CarpetaPrograma = programa;
    const QString archivo = dir.filePath(QStringLiteral("inicio.htm"));
    // Each call rewrites the start page for the given code and returns its lines, with any
    // reported error failing the test.
    const auto escribir = [&](const QString& cual) {
        return Lineas(Escribir(archivo, nullptr, [&](FuncionReportar f) {
            p.Reportar = f;
            p.writeHTMLInicio(archivo, cual);
        }));
    };
    const QString q = QStringLiteral("\"");
    const QStringList cabeza{
        p.getCabeceraHTML(QStringLiteral("C.R.M."), false, kHoy),
        "<p>&nbsp;</p>",
        "<p>&nbsp;</p>",
        "<p>&nbsp;</p>",
        "<p>&nbsp;</p>",
        "<table border=\"0\" width=\"100%\" id=\"table1\">",
        "<tr>",
        "<td>",
        QStringLiteral("<p align=\"center\"><b><font size=\"5\" color=\"#FF0000\">VEXO GESTIÓN</font></b></td>"),
        "</tr>",
        "<tr>",
        "<td>",
        "<p align=\"center\">Tarvela</td>",
        "</tr>",
        "</table>"};
    const QStringList fin{"</BODY>", "</HTML>"};
    // no picture yet
    EXPECT_EQ(escribir(QStringLiteral("PE")), cabeza + fin);
    EXPECT_EQ(escribir(QString()), cabeza + fin);
    // the accented capital is one Windows-1252 byte
    EXPECT_TRUE(Leer(archivo).contains(QByteArray("VEXO GESTI\xD3N")));

    // Empty files are enough, because only the presence of each file decides which picture line is
    // written.
    for (const char* n : {"crm.jpg", "CTRLVENTAS.jpg"}) {
        QFile f(programa + QStringLiteral("/imagenes/") + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString url = programa + QStringLiteral("/imagenes/");
    if (url.startsWith(QLatin1Char('/'))) url.remove(0, 1);
    url = QStringLiteral("file:///") + url;
    const QString derecha = "<P><img border=\"0\" src=\"" + url + "crm.jpg\" align=\"right\"></p>";
    const QStringList centro{"<P align=center>&nbsp;</p>", "<P align=center><img border=\"0\" src=\"" + url +
                                                               "CTRLVENTAS.jpg\" align=\"center\"></p>"};
    // The codes PE, GV and GC get the right-aligned crm.jpg line.
    for (const char* c : {"PE", "GV", "GC"})
        EXPECT_EQ(escribir(QString::fromLatin1(c)), cabeza + QStringList{derecha} + fin) << c;
    // Any other code, including lower-case "pe", the empty code and an unknown one, gets a blank
    // paragraph and the centred CTRLVENTAS.jpg line.
    for (const char* c : {"pe", "", "XX"}) EXPECT_EQ(escribir(QString::fromLatin1(c)), cabeza + centro + fin) << c;
}

// ---- Account-level colours --------------------------------------------------------

class ColoresNivel : public BasePaginas {};

TEST_P(ColoresNivel, LevelByCodeLength) {
    clsConsCptesVtas p;
    // no chart settings: every level ends at 0
    EXPECT_EQ(p.ObtenerColorNivel(QString()), QStringLiteral("#f9aba9"));
    // Without settings, "1" gets a colour different from the empty code, and both the next and the
    // previous level end are 0.
    EXPECT_EQ(p.ObtenerColorNivel(QStringLiteral("1")), QStringLiteral("#f0cac0"));
    EXPECT_EQ(p.ObtenerProximaCuenta(QStringLiteral("1")), 0);
    EXPECT_EQ(p.ObtenerAnteriorCuenta(QStringLiteral("1")), 0);

    // digits 2,1,2,2,3,2: level ends 2, 3, 5, 7, 10, 12
    const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                            "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    // Level ends are running sums of the digit counts: 2, 2+1=3, 5, 7, 10, 12.
    const int digitos[] = {2, 1, 2, 2, 3, 2};
    for (int i = 0; i < 6; ++i)
        Insertar(Datos(), "TA_CONFIGURACION", {{"CLAVE", claves[i]}, {"VALOR", QString::number(digitos[i])}});
    // Traced examples: a 7-digit code gets #f0cac6 with next end 10 and previous end 5. Thirteen
    // digits, past the last end, give #f0cac0, and 12 both ways.
    struct {
        int largo;
        const char* color;
        int proxima, anterior;
    } casos[] = {{0, "#f9aba9", 2, 0},    {2, "#f9aba9", 3, 0},   {1, "#f0aaa8", 5, 2},  {3, "#f0aaa8", 5, 2},
                 {4, "#f0bab7", 7, 3},    {5, "#f0bab7", 7, 3},   {7, "#f0cac6", 10, 5}, {10, "#ffcac4", 12, 7},
                 {12, "#ffcac3", 12, 10}, {13, "#f0cac0", 12, 12}};
    for (const auto& c : casos) {
        // A code of the wanted length made only of ones, since only the length is tested.
        const QString cuenta = QString(c.largo, QLatin1Char('1'));
        EXPECT_EQ(p.ObtenerColorNivel(cuenta), QString::fromLatin1(c.color)) << c.largo;
        EXPECT_EQ(p.ObtenerProximaCuenta(cuenta), c.proxima) << c.largo;
        EXPECT_EQ(p.ObtenerAnteriorCuenta(cuenta), c.anterior) << c.largo;
    }
    // a trailing blank lengthens the code
    EXPECT_EQ(p.ObtenerColorNivel(QStringLiteral("11 ")), QStringLiteral("#f0aaa8"));
}

// Each TEST_P suite runs once for every engine in prueba::Motores(), and each instance is named by
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Solicitud, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
INSTANTIATE_TEST_SUITE_P(Motores, ListaComprobantes, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());
INSTANTIATE_TEST_SUITE_P(Motores, ColoresNivel, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
