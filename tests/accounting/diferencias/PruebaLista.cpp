// The difference list page: the statement its filters build, and the page.
#include "accounting/diferencias/ListaDiferencias.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

#include "library/base/ArchivoTexto.h"

#include <QFile>

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

// Every condition starts with this: NCPE entries, header lines only (SECUENCIA=1), not reconciled.
// Each case's expected text follows it.
const QString kBase = QStringLiteral(" where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");

struct CasoCondicion {
    const char* nombre;
    FiltroDiferencias filtro;
    QString esperada;  // after kBase
};

}  // namespace

// The cases build filters by position, so the order of FiltroDiferencias' fields decides which
// filter each case sets. That order is: both dates, account from and to, name, origin type, the
// three origin voucher parts, then states.
TEST(ListaCondicion, TextosDeCadaFiltro) {
    // An account "from" without a "to" takes 999999999999999 as its upper bound and tests both the
    // header account and the line account. A "to" without a "from" adds nothing. A name with no
    // wildcard is compared with '='; a name with '*' or '%' uses like, with '*' turned into '%'.
    const QList<CasoCondicion> casos = {
        {"sin filtro", {}, QString()},
        {"fechas",
         {QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")},
         QStringLiteral(" AND mv_asientos.FECHA>='01/03/2026' AND mv_asientos.FECHA<='31/03/2026'")},
        {"cuenta sin hasta",
         {{}, {}, QStringLiteral("2110")},
         QStringLiteral(" AND ((mv_asientos.cabCUENTA>='2110' AND mv_asientos.cabCUENTA<='999999999999999') OR "
                        "(mv_asientos.CUENTA>='2110' AND mv_asientos.CUENTA<='999999999999999'))")},
        {"hasta sin desde", {{}, {}, {}, QStringLiteral("2110")}, QString()},
        {"nombre exacto",
         {{}, {}, {}, {}, QStringLiteral("Acme")},
         QStringLiteral(" AND mv_asientos.cabnombre = 'Acme'")},
        {"nombre patron",
         {{}, {}, {}, {}, QStringLiteral("Ac*e*")},
         QStringLiteral(" AND mv_asientos.cabnombre like 'Ac%e%'")},
        {"nombre porcentaje",
         {{}, {}, {}, {}, QStringLiteral("Ac%")},
         QStringLiteral(" AND mv_asientos.cabnombre like 'Ac%'")},
        {"apostrofe",
         {{}, {}, {}, {}, QStringLiteral("O'Neil")},
         QStringLiteral(" AND mv_asientos.cabnombre = 'O''Neil'")},
        {"origen",
         {{},
          {},
          {},
          {},
          {},
          QStringLiteral("FCC"),
          QStringLiteral("0002"),
          QStringLiteral("00001234"),
          QStringLiteral("A")},
         QStringLiteral(
             " AND  mv_asientos.tc_origen IN (' FCC','FCC') AND  substring(mv_asientos.cpte_origen,1,4)='0002' AND  "
             "substring(mv_asientos.cpte_origen,5,8)='00001234' AND  substring(mv_asientos.cpte_origen,13,1)='A'")},
        {"estados",
         {{}, {}, {}, {}, {}, {}, {}, {}, {}, {QStringLiteral("0"), QStringLiteral("3")}},
         QStringLiteral(" AND ( mv_asientos.estado=0 OR  mv_asientos.estado=3)")},
    };
    for (const CasoCondicion& c : casos) EXPECT_EQ(CondicionListaDiferencias(c.filtro), kBase + c.esperada) << c.nombre;
}

// The full statement reads a Null state as 0, reads without locks and lists the newest entries
// first. A state code that is not a number throws instead of reaching the statement.
TEST(ListaCondicion, SentenciaCompletaYEstadoNoNumerico) {
    EXPECT_EQ(
        SqlListaDiferencias({}),
        QStringLiteral("Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
                       "ISNULL(Estado,0)AS ESTADO from mv_Asientos  with(nolock) ") +
            kBase + QStringLiteral(" order by FECHA desc"));
    FiltroDiferencias f;
    f.Estados = {QStringLiteral("1 OR 1=1")};
    EXPECT_THROW(CondicionListaDiferencias(f), ErrorLibreria);
}

class ListaPagina : public apoyo::BaseDiferencias {
protected:
    // Any earlier file is removed first, so a stale page cannot pass. The page is written with the
    // date 5 March 2026, and errors are recorded in reportes_ with their routine.
    QStringList Escribir(const FiltroDiferencias& f) {
        const QString ruta = prueba::CarpetaTemporalPrueba() + QStringLiteral("/lista.htm");
        QFile::remove(ruta);
        diferencias::clsCtrlDiff_HTM pagina;
        pagina.EscribirLista(ruta, QStringLiteral("Diferencias"), f, QDate(2026, 3, 5),
                             [this](const ErrorLibreria& e, const QString& r) {
                                 reportes_.append(apoyo::ReporteDif{e.Numero, r});
                                 return 3;
                             });
        QFile file(ruta);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray b = file.readAll();
        EXPECT_TRUE(b.endsWith("\r\n"));
        // The page is read as Latin-1 and split on CR LF. The empty piece after the trailing CR LF
        // is dropped.
        QStringList l = QString::fromLatin1(b).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
};

// With no rows the page is just its 17-line frame: the head with the generation date in dd-MM-yyyy
// form, the title table, the column header row and the closing line.
TEST_P(ListaPagina, SinFilasSoloMarco) {
    const QStringList l = Escribir({});
    ASSERT_EQ(l.size(), 17);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("<HTML><HEAD>")));
    EXPECT_TRUE(l[0].contains(QStringLiteral("<!-- Generado por Control de Diferencias - 05-03-2026-->")));
    EXPECT_TRUE(l[0].contains(QStringLiteral("<TITLE> CtrlDiff</TITLE>")));
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("</HEAD><BODY>")));
    EXPECT_EQ(
        l[1],
        QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"
                       "Diferencias</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
    EXPECT_EQ(l[2], QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
    EXPECT_EQ(l[3], QStringLiteral("<TR> "));
    EXPECT_EQ(l[9], QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"));
    EXPECT_EQ(l[13], QStringLiteral("<TD CLASS=TableCaption>  </TD>"));
    EXPECT_EQ(l[15], QStringLiteral("</TR>"));
    EXPECT_EQ(l[16], QStringLiteral("</body></html>"));
    EXPECT_TRUE(reportes_.isEmpty());
}

// Four rows are seeded but only two are listed: the SECUENCIA 2 row and the reconciled row fall
// outside the base condition.
TEST_P(ListaPagina, FilasConEnlacesOrdenYFiltros) {
    apoyo::FilaAsiento a;
    a.cabCuenta = QStringLiteral("2110");
    a.cabNombre = QStringLiteral("Acme");
    a.importe = QStringLiteral("121.5");
    InsertarAsiento(a);
    apoyo::FilaAsiento b = a;  // newer, state 2
    b.numero = QStringLiteral("00000011");
    b.fecha = QStringLiteral("2026-03-20");
    b.estado = QStringLiteral("2");
    b.cabNombre = QStringLiteral("Beta & Co");
    InsertarAsiento(b);
    apoyo::FilaAsiento otra = a;  // not a header line
    otra.secuencia = 2;
    otra.numero = QStringLiteral("00000012");
    InsertarAsiento(otra);
    apoyo::FilaAsiento conc = a;  // reconciled
    conc.numero = QStringLiteral("00000013");
    conc.conciliado = QStringLiteral("1");
    InsertarAsiento(conc);

    QStringList l = Escribir({});
    ASSERT_EQ(l.size(), 21);
    EXPECT_EQ(l[16], QStringLiteral("<TR>"));
    // The ampersand in the name is written as the HTML entity &amp;.
    EXPECT_TRUE(l[17].contains(QStringLiteral("Beta &amp; Co"))) << l[17].toStdString();
    const QString fila = l[19];
    // The amount 121.5 is shown with a decimal comma and a leading blank, and the Null state is
    // shown as 0. The origin, entry and action links carry the markers that LeerVinculoLista
    // parses.
    EXPECT_EQ(fila,
              QStringLiteral(
                  "<TD CLASS=TableRow>05/03/2026</TD><TD CLASS=TableRow>FCC</TD>"
                  "<TD CLASS=TableRow><A HREF=_TCorigen_FCC_CpteOrigen_000200001234A_Cuenta_2110>000200001234A</TD>"
                  "<TD CLASS=TableRow>2110</TD><TD CLASS=TableRow>Acme</TD>"
                  "<TD CLASS=TableRow align=right> 121,5</TD><TD CLASS=TableRow>NCPE</TD>"
                  "<TD CLASS=TableRow><A HREF=_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000010_LETRA_X_Cuenta_2110>"
                  "0001-00000010 X</TD>"
                  "<TD CLASS=TableRow> 0</TD>"
                  "<TD CLASS=TableRow><A HREF=_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000010_LETRA_X"
                  "_TIPOORIGEN_FCC_CPTE-ORIGEN_000200001234A_Cabcuenta_2110_CabNombre_Acme>"
                  "<font color=white><U><B>Cambiar Estado</B></U></font></TD>"
                  "<TD CLASS=TableRow><A HREF=_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000010_LETRA_X"
                  "_TIPOORIGEN_FCC_CPTE-ORIGEN_000200001234A_Cabcuenta_2110_CabNombre_Acme>"
                  "<font color=white><U><B>Modificar</B></U></font></TD></TR>"));

    // A state filter compares the stored column: the Null state is left out.
    FiltroDiferencias f;
    f.Estados = {QStringLiteral("0"), QStringLiteral("2")};
    l = Escribir(f);
    // Only row b, in state 2, remains: 17 + 2 = 19.
    ASSERT_EQ(l.size(), 19);
    EXPECT_TRUE(l[17].contains(QStringLiteral("00000011")));

    // Name pattern with "*", account range.
    FiltroDiferencias n;
    n.NombreLike = QStringLiteral("Ac*");
    n.Cuenta_Desde = QStringLiteral("2000");
    // Ac* matches only Acme, and 2110 lies in the range from 2000 up, giving one row. Starting
    // from 3000 leaves no row, only the frame.
    EXPECT_EQ(Escribir(n).size(), 19);
    n.Cuenta_Desde = QStringLiteral("3000");
    EXPECT_EQ(Escribir(n).size(), 17);
}

// A page in a folder that does not exist is reported once through the handler, under routine
// Generar, instead of throwing.
TEST_P(ListaPagina, CarpetaInexistenteSeReporta) {
    diferencias::clsCtrlDiff_HTM pagina;
    pagina.EscribirLista(QStringLiteral("/no/existe/lista.htm"), QStringLiteral("x"), {}, QDate(2026, 3, 5),
                         [this](const ErrorLibreria& e, const QString& r) {
                             reportes_.append(apoyo::ReporteDif{e.Numero, r});
                             return 3;
                         });
    ASSERT_EQ(reportes_.size(), 1);
    EXPECT_EQ(reportes_[0].rutina, QStringLiteral("Generar"));
}

// Each page test runs once for each engine.
INSTANTIATE_TEST_SUITE_P(Motores, ListaPagina, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});
