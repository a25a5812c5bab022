// Differences whose rows hold their letter and origin type as typed ("X",
// "FCC", as the entry script of other programs of the suite wrote them)
// beside the right-aligned form this system writes ("   X", " FCC"): the
// change of state, the modification and the list find them on every engine.
// On SQLite the code columns are made to compare as on SQL Server, where
// leading blanks count; the text SQL Server receives is checked as well.
#include "accounting/diferencias/AsientoNCPE.h"
#include "accounting/diferencias/CambioEstado.h"
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/ListaDiferencias.h"
#include "accounting/numeracion/Numeracion.h"
#include "library/base/Regional.h"
#include "library/datos/Dialecto.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

class Codigos : public apoyo::BaseDiferencias {
protected:
    void Preparar() override {
        SembrarConCuentaIVA();
        // The difference and its application hold the letter as typed, the
        // invoice its type and letter as typed too.
        apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET LETRA='X', Tc_Origen='FCC' WHERE TC='NCPE'"));
        apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET TC='FCC', LETRA='A' WHERE NUMERO='00001234'"));
        apoyo::Ejecutar(QStringLiteral("UPDATE MV_APLICACION SET LETRA='X', TCO_ORIGEN='FCC', LETRA_ORIGEN='A'"));
        if (GetParam() == Motor::SQLite) { ASSERT_TRUE(prueba::CodigosComoSQLServer(Datos())); }
    }
    static QString EstadoFactura() { return V("SELECT ESTADO FROM MV_ASIENTOS WHERE NUMERO='00001234'"); }
};

// Without the second form SQL Server would find no row here: the state
// check would report another user's change and nothing would be written.
TEST_P(Codigos, CambioDeEstadoHallaLaDiferencia) {
    CapturarMensajes();
    DatosCambioEstado d = apoyo::CambioSembrado();
    EXPECT_TRUE(GrabarCambioEstado(Datos(), d, ItemsEstadoNuevo()[3], QStringLiteral("5")))
        << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=3 AND IDMOTIVO='   5'"),
              QStringLiteral("3"));
    EXPECT_EQ(EstadoFactura(), QStringLiteral("0"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("0"));
    // And back to pending review: the invoice is flagged again.
    d.EstadoAnterior = QStringLiteral("3");
    EXPECT_TRUE(GrabarCambioEstado(Datos(), d, ItemsEstadoNuevo()[0], QString()));
    EXPECT_EQ(EstadoFactura(), QStringLiteral("1"));
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
}

// The modification reads the ceiling row and the stored lines, and its
// deletes remove the old lines and application row before the script writes
// them again (right-aligned); the invoice's flag follows the new state.
TEST_P(Codigos, ModificacionLeeYReemplazaLaDiferencia) {
    const VinculoPagina v = apoyo::VinculoSembrado();
    const FilaTope tope = BuscarFilaTope(Datos(), v);
    ASSERT_TRUE(tope.Hallada);
    EXPECT_EQ(tope.CabImporte, Moneda(1210));
    const QString huella = HuellaDiferencia(Datos(), v.TC, v.Sucursal, v.Numero, v.Letra);
    EXPECT_EQ(huella.count(QLatin1Char('\n')), 3);
    AsientoNCPE a(ServiciosFormulario{[this](const QString& t, int, const QString& titulo) {
                                          mensajes_ << titulo + QStringLiteral("|") + t;
                                          return 1;
                                      },
                                      {},
                                      {}});
    a.CargarParaModificar(v.TC, v.Sucursal + v.Numero + v.Letra);
    EXPECT_EQ(a.Texto(QStringLiteral("1")) + QLatin1Char('|') + a.Texto(QStringLiteral("1D")),
              QStringLiteral("2110|121"));
    EXPECT_EQ(a.Texto(QStringLiteral("12")) + QLatin1Char('|') + a.Texto(QStringLiteral("12H")),
              QStringLiteral("1140|21"));
    a.Tope = tope.CabImporte;
    a.F.Tc_O = v.TipoOrigen;
    a.F.Cpte_O = v.CpteOrigen;
    a.F.IndiceEstado = 1;
    a.F.ItemEstado = ItemsEstadoAsiento()[1];
    a.UtilKor1_click(QStringLiteral("GRABAR"));
    ASSERT_FALSE(a.HuboError()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    const ResultadoModificacion r = EjecutarModificacion(Datos(), v, true, a.F.SqlTemp, huella);
    ASSERT_TRUE(r.Hecha) << r.Error.toStdString();
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'"), QStringLiteral("3"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=1"), QStringLiteral("3"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("1"));
    EXPECT_EQ(EstadoFactura(), QStringLiteral("0"));
}

// The origin-type filter of the list finds differences stored in either form.
TEST_P(Codigos, FiltroDeTipoOrigenHallaAmbasFormas) {
    apoyo::FilaAsiento otra;
    otra.numero = QStringLiteral("00000011");
    otra.letra = QStringLiteral("   X");
    otra.tcOrigen = QStringLiteral(" FCC");
    otra.cabCuenta = QStringLiteral("2110");
    InsertarAsiento(otra);
    FiltroDiferencias f;
    f.Tc_Origen = QStringLiteral("FCC");
    RecordsetPtr rs = Datos().AbrirRecordset(SqlListaDiferencias(f));
    QStringList numeros;
    for (; !rs->Eof(); rs->MoveNext()) numeros << rs->Fields("numero").Value().toString();
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("00000010"), QStringLiteral("00000011")}));
}

// A difference without an origin voucher: the application row its script
// writes carries the voucher's and the origin's ids that the modification's
// delete looks for, so saving it twice leaves one row, on the engine and in
// the text SQL Server receives. Each save used to add a row.
TEST_P(Codigos, AplicacionSinOrigenSeReemplazaAlModificar) {
    apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET Tc_Origen=NULL, Cpte_Origen=NULL WHERE TC='NCPE'"));
    apoyo::Ejecutar(
        QStringLiteral("UPDATE MV_APLICACION SET TCO_ORIGEN='', SUCURSAL_ORIGEN='', NUMERO_ORIGEN='', "
                       "LETRA_ORIGEN='', IDCOMPROBANTE='000100000010X', IDCOMPROBANTE_ORIGEN=''"));
    const VinculoPagina v =
        LeerVinculoLista(QStringLiteral("file:///t/") +
                         DireccionModificar("0", "NCPE", "0001", "00000010", "X", "", "", "2110", "Acme SA"))
            .Vinculo;
    const Dialecto& sqlServer = DialectoDe(Motor::SQLServer);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const FilaTope tope = BuscarFilaTope(Datos(), v);
        ASSERT_TRUE(tope.Hallada);
        ASSERT_FALSE(tope.CaminoOrigen);
        const QString huella = HuellaDiferencia(Datos(), v.TC, v.Sucursal, v.Numero, v.Letra);
        AsientoNCPE a(ServiciosFormulario{[this](const QString& t, int, const QString& titulo) {
                                              mensajes_ << titulo + QStringLiteral("|") + t;
                                              return 1;
                                          },
                                          {},
                                          {}});
        a.CargarParaModificar(v.TC, v.Sucursal + v.Numero + v.Letra);
        a.Tope = tope.CabImporte;
        a.F.Tc_O = v.TipoOrigen;
        a.F.Cpte_O = v.CpteOrigen;
        a.F.AstNumero = tope.NumeroAsiento;
        a.UtilKor1_click(QStringLiteral("GRABAR"));
        ASSERT_FALSE(a.HuboError()) << mensajes_.join(QLatin1Char('\n')).toStdString();
        QString insercion;
        for (const QString& s : a.F.SqlTemp.split(QLatin1Char('\r')))
            if (s.startsWith(QStringLiteral("INSERT INTO MV_APLICACION"))) insercion = s;
        const QString borrado = BorradoModificacion(v, false).value(1);
        for (const QString& s : {insercion, borrado}) EXPECT_EQ(sqlServer.Adaptar(s), s);
        EXPECT_TRUE(insercion.contains(QStringLiteral(",IDCOMPROBANTE,IDCOMPROBANTE_ORIGEN) VALUES (")))
            << insercion.toStdString();
        EXPECT_TRUE(insercion.endsWith(QStringLiteral(",'000100000010X','')"))) << insercion.toStdString();
        EXPECT_TRUE(borrado.contains(QStringLiteral("IDCOMPROBANTE = '000100000010X'"))) << borrado.toStdString();
        EXPECT_TRUE(borrado.endsWith(QStringLiteral("IDCOMPROBANTE_ORIGEN=''"))) << borrado.toStdString();
        const ResultadoModificacion r = EjecutarModificacion(Datos(), v, false, a.F.SqlTemp, huella);
        ASSERT_TRUE(r.Hecha) << r.Error.toStdString();
        EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("1"));
        EXPECT_EQ(ValorMoneda(V("SELECT IMPORTE FROM MV_APLICACION")), Moneda(121));
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Codigos, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

// SQL Server runs the text as it is built: every comparison of a type or a
// letter names both forms, the right-aligned one and the one as typed.
TEST(CodigosEnSQLServer, CadaComparacionNombraAmbasFormas) {
    const Dialecto& sqlServer = DialectoDe(Motor::SQLServer);
    const DatosCambioEstado d = apoyo::CambioSembrado();
    const VinculoPagina v = apoyo::VinculoSembrado();
    VinculoPagina rm = v;
    rm.TipoOrigen = QStringLiteral("RM");
    VinculoPagina blanco = v;
    blanco.TipoOrigen.clear();
    QString columna;
    FiltroDiferencias filtro;
    filtro.Tc_Origen = QStringLiteral("FCC");
    const QString difLetra = QStringLiteral("LETRA IN ('   X','X')");
    const QString oriTipo = QStringLiteral("TC IN (' FCC','FCC')");
    const QString oriLetra = QStringLiteral("LETRA IN ('   A','A')");
    const QStringList estado = SentenciasCambioEstado(d, ItemsEstadoNuevo()[3], QStringLiteral("5"));
    const QStringList borrado = BorradoModificacion(v, true);
    const QStringList borradoBlanco = BorradoModificacion(blanco, false);
    struct Caso {
        const char* nombre;
        QString sql;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"estado: la diferencia", estado.value(0), {QStringLiteral("tc='NCPE'"), difLetra}},
        {"estado: la factura", estado.value(1), {oriTipo, oriLetra}},
        {"estado: la aplicacion", estado.value(2), {QStringLiteral("TC = 'NCPE'"), difLetra}},
        {"tope por el origen", CondicionFilaTope(v, columna), {oriTipo, oriLetra}},
        {"tope de un remito", CondicionFilaTope(rm, columna), {QStringLiteral("TC_ORIGEN IN ('  RM','RM')")}},
        {"tope sin origen", CondicionFilaTope(blanco, columna), {QStringLiteral("TC='NCPE'"), difLetra}},
        {"borrado de lineas", borrado.value(0), {QStringLiteral("TC='NCPE'"), difLetra}},
        {"borrado de la aplicacion",
         borrado.value(1),
         {difLetra, QStringLiteral("TCO_ORIGEN IN (' FCC','FCC')"), QStringLiteral("LETRA_ORIGEN IN ('   A','A')")}},
        {"borrado sin origen", borradoBlanco.value(1), {QStringLiteral("TCO_ORIGEN IN ('    ','')")}},
        {"filas de la diferencia", CondicionDiferencia(v.TC, v.Sucursal, v.Numero, v.Letra), {difLetra}},
        {"filtro de la lista", CondicionListaDiferencias(filtro), {QStringLiteral("tc_origen IN (' FCC','FCC')")}},
    };
    for (const Caso& c : casos) {
        const QString enviada = sqlServer.Adaptar(c.sql);
        EXPECT_EQ(enviada, c.sql) << c.nombre;
        for (const QString& e : c.esperadas)
            EXPECT_TRUE(enviada.contains(e, Qt::CaseInsensitive)) << c.nombre << ": " << e.toStdString() << "\n"
                                                                  << enviada.toStdString();
    }
}

}  // namespace
