// The configuration store on both databases and the start-up settings.
#include "db/Esquema.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/Utilidades.h"
#include "library/base/Regional.h"
#include "tests/frame/ApoyoFrame.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace lumbra;
using prueba::Contar;
using prueba::Ejecutar;
using prueba::Valor;

namespace {

class Configuracion : public prueba::BaseEmpresa {
protected:
    void SetUp() override {
        BaseEmpresa::SetUp();
        // Cleared after the base set-up so each test starts with no table name. The reading tests
        // expect Cfg to fill in TA_CONFIGURACION itself, and the writing tests set the name by
        // hand before GrabaCfg.
        TablaConfiguracion.clear();
    }
    // Inserts a raw row straight through SQL rather than through GrabaCfg, so reads see the text
    // exactly as stored. A null valor goes in as SQL NULL and aux always as a quoted string, with
    // group G and PoliticaNegocio 0. The texts are pasted into the statement as they are, so test
    // values must hold no apostrophe.
    void Fila(const QString& clave, const QString& valor, const QString& aux = QString()) {
        Ejecutar(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('") +
            clave + QStringLiteral("', ") +
            (valor.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + valor + QLatin1Char('\'')) +
            QStringLiteral(", '") + aux + QStringLiteral("', 'G', 0)"));
    }
    // The log folder; GrabaCfg and Cfg write their errors here, so the tests check its file is
    // empty, or holds the expected entry.
    prueba::CarpetaLog carpeta_;
    // The simulated operator; vistos collects each prompt shown, so an empty list means nothing
    // was asked.
    prueba::OperadorSimulado operador_;
};

TEST_P(Configuracion, CfgLeeTalComoEsta) {
    Fila(QStringLiteral("CLAVEA"), QStringLiteral(" con blancos "), QStringLiteral(" aux "));
    Fila(QStringLiteral("NULA"), QString());
    QString aux = QStringLiteral("previo");
    // The key is matched trimmed and in any case, so " clavea " finds CLAVEA, while value and aux
    // come back with their blanks.
    EXPECT_EQ(Cfg(QStringLiteral(" clavea "), aux), QStringLiteral(" con blancos "));
    EXPECT_EQ(aux, QStringLiteral(" aux "));
    // A NULL value reads as a null string, not the single blank a missing key reads.
    EXPECT_EQ(Cfg(QStringLiteral("NULA"), aux), QString());
    // A missing key reads one blank, and its aux "".
    aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("NO_ESTA"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    // Cfg put the default table name into the one SetUp cleared.
    EXPECT_EQ(TablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    // Neither a missing key nor a NULL value asks the operator anything.
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

// THEME has its own fallback: absent, or stored as blanks only, it reads "1".
TEST_P(Configuracion, ThemeVacioEsUno) {
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    Fila(QStringLiteral("THEME"), QStringLiteral("  "));
    EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
    // Changed behind Cfg's back, the new value is seen at once, so Cfg reads the table on each
    // call rather than keeping its first answer.
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'THEME'"));
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("3"));
}

TEST_P(Configuracion, FechaDesdeEnMayusculas) {
    Fila(QStringLiteral("[FECHA DESDE]"), QStringLiteral("inicio"));
    // The bracketed key with an inner blank is upper-cased and trimmed at its ends only.
    EXPECT_EQ(Cfg(QStringLiteral(" [fecha desde] ")), QStringLiteral("inicio"));
}

TEST_P(Configuracion, ApostrofeEnLaClave) {
    TablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    // The last argument turns trimming on; the key is stored as O'CLAVE, with the apostrophe kept
    // as data.
    GrabaCfg(QStringLiteral("o'clave"), QStringLiteral("v"), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_EQ(Cfg(QStringLiteral("O'CLAVE")), QStringLiteral("v"));
    // A key shaped to widen the WHERE clause matches no row and reads the missing-key blank.
    EXPECT_EQ(Cfg(QStringLiteral("x' OR '1'='1")), QStringLiteral(" "));
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

TEST_P(Configuracion, GrabaCfgInsertaYActualiza) {
    TablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    // With trimming on, key, value and aux all lose their blanks and the key is upper-cased; the
    // fourth argument true shows up as a non-zero PoliticaNegocio.
    GrabaCfg(QStringLiteral("  clave nueva "), QStringLiteral(" valor "), QStringLiteral(" aux "), true,
             QStringLiteral("DATOS"), true);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION")), QStringLiteral("CLAVE NUEVA"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION")), QStringLiteral("valor"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ValorAux FROM TA_CONFIGURACION")), QStringLiteral("aux"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo FROM TA_CONFIGURACION")), QStringLiteral("DATOS"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE PoliticaNegocio <> 0")), 1);
    // The same key: updated in place; an empty aux keeps the stored one;
    // without trimming the blanks stay.
    GrabaCfg(QStringLiteral("CLAVE NUEVA"), QStringLiteral(" otro "), QString(), false, QStringLiteral("DATOS"), false);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")), 1);
    EXPECT_EQ(Cfg(QStringLiteral("clave nueva")), QStringLiteral(" otro "));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ValorAux FROM TA_CONFIGURACION")), QStringLiteral("aux"));
    // The fourth argument false set PoliticaNegocio back to 0 on the updated row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE PoliticaNegocio <> 0")), 0);
    // A number is stored as its text.
    GrabaCfg(QStringLiteral("NUMERO"), 12.5, QString(), false, QString(), true);
    // 12.5 is written with the regional decimal comma, as "12,5".
    EXPECT_EQ(Cfg(QStringLiteral("NUMERO")), QStringLiteral("12,5"));
    // GrabaCfg logs its failures, so an empty log file means each save above succeeded.
    EXPECT_TRUE(QFile(carpeta_.Log()).size() == 0);
}

// The key is looked up as it is stored (trimmed, upper case): saving a
// setting again, typed with blanks around it or in another case, updates
// its row instead of adding a second one that the unique key refuses.
TEST_P(Configuracion, GrabaCfgDosVecesActualiza) {
    TablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    // Three spellings of one key: the second and third calls must find and update the row the
    // first created.
    GrabaCfg(QStringLiteral("Ventana"), QStringLiteral("uno"), QString(), false, QStringLiteral("DATOS"), true);
    GrabaCfg(QStringLiteral("  ventana "), QStringLiteral("dos"), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_EQ(Cfg(QStringLiteral("VENTANA")), QStringLiteral("dos"));
    GrabaCfg(QStringLiteral(" VenTana"), QStringLiteral("tres"), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_EQ(Cfg(QStringLiteral("ventana")), QStringLiteral("tres"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION")), QStringLiteral("VENTANA"));
    // The log content is printed if an error was logged.
    EXPECT_EQ(QFile(carpeta_.Log()).size(), 0) << carpeta_.Contenido().toStdString();

    // The statistics table the same way.
    clsDatos& kv = DatosEstadisticas();
    // A statistics connection left open is closed, then opened on an empty base of this test's
    // engine and given its schema, so GrabaCfgKV has its table.
    if (kv.Conectado()) kv.Desconectar();
    prueba::ConectarBaseVacia(kv, GetParam());
    db::CrearEsquemaEstadisticas(kv);
    // Integers are stored as their text; the second call, with the key in blanks and lower case,
    // replaces 30 with 45.
    GrabaCfgKV(QStringLiteral("TimeOut"), 30, QString(), false, QStringLiteral("BaseDeDatos"), true);
    GrabaCfgKV(QStringLiteral(" timeout "), 45, QString(), false, QStringLiteral("BaseDeDatos"), true);
    EXPECT_EQ(CfgKV(QStringLiteral("TIMEOUT")), QStringLiteral("45"));
    // Closed again so the statistics connection is not left open after the test.
    kv.Desconectar();
    EXPECT_EQ(QFile(carpeta_.Log()).size(), 0) << carpeta_.Contenido().toStdString();
}

TEST_P(Configuracion, GrabaCfgQueFallaQuedaEnElLog) {
    // A table name that does not exist makes each statement fail.
    TablaConfiguracion = QStringLiteral("NO_EXISTE_TABLA");
    GrabaCfg(QStringLiteral("K"), QStringLiteral("v"), QString(), false, QString(), true);
    // On this failure GrabaCfg asks the operator nothing and only writes to the log, naming itself
    // as the routine.
    EXPECT_TRUE(operador_.vistos.isEmpty());
    const QByteArray log = carpeta_.Contenido();
    EXPECT_TRUE(log.contains(" Rutina: - GrabaCfg Mensaje Ha ocurrido el Siguiente Error (")) << log.toStdString();
    // One newline: one log entry for the one failed save.
    EXPECT_EQ(log.count('\n'), 1);
}

TEST_P(Configuracion, CfgQueFallaPreguntaYSale) {
    TablaConfiguracion = QStringLiteral("NO_EXISTE_TABLA");
    // A simulated operator scripted to answer retry; its vistos records the prompt Cfg shows on
    // failure.
    prueba::OperadorSimulado reintentar({RespuestaReintentar});
    QString aux = QStringLiteral("x");
    // Retry leaves too, with "".
    EXPECT_EQ(Cfg(QStringLiteral("K"), aux), QString());
    // One prompt only, and its title names the routine Cfg; although the answer was retry, Cfg
    // still returned.
    ASSERT_EQ(reintentar.vistos.size(), 1);
    EXPECT_TRUE(reintentar.vistos[0].titulo.contains(QStringLiteral(" - Cfg Aviso al operador!!! - 2 ")));
    // Besides the prompt, the error also goes to the log under routine Cfg.
    EXPECT_TRUE(carpeta_.Contenido().contains("Rutina: - Cfg Mensaje"));
}

TEST_P(Configuracion, CfgSinConexion) {
    // With no connection Cfg returns a null string and leaves aux untouched, unlike a missing key,
    // which reads a blank and empties aux.
    Datos().Desconectar();
    QString aux = QStringLiteral("intacto");
    EXPECT_EQ(Cfg(QStringLiteral("THEME"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("intacto"));
}

TEST_P(Configuracion, BaseDeEstadisticas) {
    clsDatos& kv = DatosEstadisticas();
    if (kv.Conectado()) kv.Desconectar();
    prueba::ConectarBaseVacia(kv, GetParam());
    db::CrearEsquemaEstadisticas(kv);
    QString aux;
    // The statistics table starts empty, so the key reads the missing-key blank.
    EXPECT_EQ(CfgKV(QStringLiteral("TimeOut"), aux), QStringLiteral(" "));
    GrabaCfgKV(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
    EXPECT_EQ(CfgKV(QStringLiteral("TIMEOUT"), aux), QStringLiteral("0"));
    // The company table is another one.
    EXPECT_EQ(Cfg(QStringLiteral("TimeOut")), QStringLiteral(" "));
    // Closed so later tests find the statistics connection as before.
    kv.Desconectar();
}

TEST_P(Configuracion, FmtHorasConSeparadorConfigurado) {
    // With separator "." and the last argument false, minutes come out as decimal hours: 30 is 0.5
    // hours, written ".50" with no leading zero, and 90 is "1.50".
    Fila(QStringLiteral("SEPARADORHORA"), QStringLiteral("."));
    qint32 h = 7, r = 7;
    EXPECT_EQ(FmtHoras(30, h, r, false).toStdString(), ".50");
    EXPECT_EQ(FmtHoras(90, h, r, false).toStdString(), "1.50");
    // On this decimal path h and r keep what they held; on the hh:mm path they receive the hours
    // and minutes.
    EXPECT_EQ(h, 7);
    EXPECT_EQ(r, 7);
    // The last argument true gives hh:mm with a colon, whatever the configured separator.
    EXPECT_EQ(FmtHoras(90, h, r, true).toStdString(), "01:30");
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'h' WHERE CLAVE = 'SEPARADORHORA'"));
    // Any other separator goes between hours and minutes: 125 minutes is 2 hours and 5 minutes,
    // "02h05".
    EXPECT_EQ(FmtHoras(125, h, r, false).toStdString(), "02h05");
}

// With no configuration rows, each setting takes LeerConfiguracion's fallback.
TEST_P(Configuracion, LeerConfiguracionTablaVacia) {
    // A user with no TA_USUARIOS row, so the user's business unit keeps its default.
    UsuarioLogeado = QStringLiteral("nadie");
    LeerConfiguracion(QStringLiteral("/programa/"));
    const TipoConfiguracionGlobal& c = ConfiguracionGlobal;
    // LeerConfiguracion sets the table name itself, in lower case.
    EXPECT_EQ(TablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_FALSE(c.MostrarStockenConsultas);
    EXPECT_FALSE(c.SS_BloqueoActivo);
    EXPECT_FALSE(c.UTILIZARFECHADIA);
    EXPECT_TRUE(c.ModuloOrdenDeTrabajo);
    EXPECT_FALSE(c.MADERERA);
    EXPECT_FALSE(c.V_ModificaCPrecio);
    EXPECT_EQ(c.TituloClientes, QString());
    // CantidadDecimales keeps the raw missing-key blank, not an empty string.
    EXPECT_EQ(c.CantidadDecimales, QStringLiteral(" "));
    EXPECT_EQ(c.Top_Default, QStringLiteral("1000"));
    // The file name follows the program path exactly as it was passed in.
    EXPECT_EQ(c.RutaDocTareas, QStringLiteral("/programa/KVDOCTareas.kvd"));
    EXPECT_EQ(c.UnidadNegocioUsuario, QStringLiteral("   1"));
    EXPECT_EQ(ColorFondo, 16776960);
    EXPECT_EQ(ColorLetra, 0);
    EXPECT_EQ(c.CONDIVAEMPRESA, 1);
    EXPECT_EQ(c.PERIODO, 0);
    EXPECT_EQ(c.MaxDto, 0);
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

// Each flag is read its own way: some test the stored text as it is, others trim it first, and
// some start from the opposite default, as the notes below show.
TEST_P(Configuracion, LeerConfiguracionReglas) {
    Fila(QStringLiteral("SS_BLOQUEOACTIVO"), QStringLiteral("si"));
    Fila(QStringLiteral("UTILIZARFECHADIA"), QStringLiteral(" SI"));
    Fila(QStringLiteral("RAZONSOCIALPORUNEG"), QStringLiteral(" SI"));
    Fila(QStringLiteral("MADERERA"), QStringLiteral(" NO"));
    Fila(QStringLiteral("MODULOORDENDETRABAJO"), QStringLiteral(" NO"));
    Fila(QStringLiteral("V_MODIFICACPRECIO"), QStringLiteral("NO"));
    Fila(QStringLiteral("C_MODIFICACPRECIO"), QStringLiteral("x"));
    Fila(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("0"));
    Fila(QStringLiteral("CONDIVA"), QStringLiteral("2"));
    Fila(QStringLiteral("CFONDO"), QStringLiteral("255"));
    Fila(QStringLiteral("CLETRA"), QStringLiteral("65535"));
    Fila(QStringLiteral("PERIODO"), QStringLiteral(" 2026 abc"));
    Fila(QStringLiteral("MAXDTO"), QStringLiteral(" 12,5 "));
    Fila(QStringLiteral("TOP_DEFAULT"), QStringLiteral(" 50 "));
    Fila(QStringLiteral("CANTIDADDECIMALES"), QStringLiteral("3 "));
    Fila(QStringLiteral("TITULOCLIENTES"), QStringLiteral("  Clientes  "));
    Fila(QStringLiteral("USAFACTURAPROFORMA"), QStringLiteral("SI"));
    Ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, UNegocio, verproforma) VALUES ('ana', '  A1', 0)"));
    // The upper-case login still finds the lower-case user 'ana', since the unit below comes from
    // that row.
    UsuarioLogeado = QStringLiteral("ANA");
    LeerConfiguracion(QStringLiteral("/p/"));
    const TipoConfiguracionGlobal& c = ConfiguracionGlobal;
    EXPECT_TRUE(c.SS_BloqueoActivo);
    EXPECT_FALSE(c.UTILIZARFECHADIA);      // untrimmed test
    EXPECT_TRUE(c.RazonSocialPorUneg);     // trimmed test
    EXPECT_TRUE(c.MADERERA);               // " NO" is not "NO" untrimmed
    EXPECT_FALSE(c.ModuloOrdenDeTrabajo);  // but is once trimmed
    EXPECT_FALSE(c.V_ModificaCPrecio);
    EXPECT_TRUE(c.C_ModificaCPrecio);
    // With CONDIVAEMPRESA stored as 0, the company value comes out as CONDIVA's 2.
    EXPECT_EQ(c.CONDIVAEMPRESA, 2);
    EXPECT_EQ(ColorFondo, 255);
    EXPECT_EQ(ColorLetra, 65535);
    // The leading number of " 2026 abc" is read and the rest is ignored.
    EXPECT_EQ(c.PERIODO, 2026);
    // " 12,5 " is read with the decimal comma and kept scaled by 10000: 12.5 gives 125000.
    EXPECT_EQ(c.MaxDto, 125000);
    // Top_Default and CantidadDecimales keep their blanks, while TituloClientes is trimmed.
    EXPECT_EQ(c.Top_Default, QStringLiteral(" 50 "));
    EXPECT_EQ(c.CantidadDecimales, QStringLiteral("3 "));
    EXPECT_EQ(c.TituloClientes, QStringLiteral("Clientes"));
    EXPECT_EQ(c.UnidadNegocioUsuario, QStringLiteral("  A1"));
    EXPECT_FALSE(c.UsaFacturaProforma);  // the user's "verproforma"
    // Decimals -1 take the configured CantidadDecimales, and "3 " counts as 3, so 2 is written
    // "2,000".
    EXPECT_EQ(FmtMoneda(QStringLiteral("2"), -1, false).toStdString(), "2,000");
}

TEST_P(Configuracion, LeerConfiguracionConservaLoQueNoLee) {
    Fila(QStringLiteral("PERIODO"), QStringLiteral("7"));
    Fila(QStringLiteral("USAFACTURAPROFORMA"), QStringLiteral("SI"));
    // The user's row has a NULL unit and a NULL proforma right.
    Ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, UNegocio, verproforma) VALUES ('ana', NULL, NULL)"));
    UsuarioLogeado = QStringLiteral("ana");
    LeerConfiguracion(QStringLiteral("/p/"));
    EXPECT_EQ(ConfiguracionGlobal.PERIODO, 7);
    EXPECT_TRUE(ConfiguracionGlobal.UsaFacturaProforma);  // a Null right leaves it
    // The NULL unit leaves the default "   1".
    EXPECT_EQ(ConfiguracionGlobal.UnidadNegocioUsuario, QStringLiteral("   1"));
    // A number beyond the 16-bit range fails that step only.
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '40000' WHERE CLAVE = 'PERIODO'"));
    LeerConfiguracion(QStringLiteral("/p/"));
    // 40000 is above 32767, so PERIODO keeps the 7 from the previous call.
    EXPECT_EQ(ConfiguracionGlobal.PERIODO, 7);
    // Top_Default still holds its default after that failed step.
    EXPECT_EQ(ConfiguracionGlobal.Top_Default, QStringLiteral("1000"));
}

TEST_P(Configuracion, FechaServidor) {
    // Five seconds of slack before the call, for the clock comparison.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime f = FechaServidor();
    EXPECT_TRUE(f.isValid());
    EXPECT_GE(f, antes);
    // The server time comes back without milliseconds.
    EXPECT_EQ(f.time().msec(), 0);
}

TEST_P(Configuracion, FechaServidorSinConexionEsElReloj) {
    Fila(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("31/12/2026"));
    // Even with the day-date setting on and a closing date stored, a disconnected read falls back
    // to the local clock.
    ConfiguracionGlobal.UTILIZARFECHADIA = true;
    // A connection where the statement fails: the closed connection is
    // "not connected", so use a connection with no database behind.
    Datos().Desconectar();
    const QDateTime sinConexion = FechaServidor();
    EXPECT_LE(qAbs(sinConexion.secsTo(QDateTime::currentDateTime())), 5);  // Cfg reads "" without connection
}

// One instance of the suite per database engine, each named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, Configuracion, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
