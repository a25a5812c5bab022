// Start-up on a real database: connection from the parameter string, the
// process-wide values, the access log, the statistics time-out and the end.
#include "db/Esquema.h"
#include "frame/AccesoLog.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/EnlacesConsultas.h"
#include "library/base/clsSistema.h"
#include "library/reporte/clsReporte.h"
#include "tests/frame/ApoyoFrame.h"
#include "tests/support/BaseProceso.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace lumbra;
using prueba::Contar;
using prueba::Ejecutar;
using prueba::Valor;

namespace {

// Opens the company database once only to learn its server, base and login, then closes every
// connection and clears the process-wide values and query links, so each test starts like a fresh
// start-up.
class Arranque : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        prueba::ConectarEmpresa(GetParam());
        if (HasFatalFailure()) return;
        servidor_ = Datos().Servidor;
        base_ = Datos().BaseDeDatos;
        usuario_ = Datos().Usuario;
        Datos().Desconectar();
        // With no statistics connection TimeOutComandos is expected to stay at 360.
        if (DatosEstadisticas().Conectado()) DatosEstadisticas().Desconectar();
        Caja.clear();
        ParametroAdicional.clear();
        UsuarioLogeado.clear();
        IdAcceso = 0;
        RegistrarEnlacesConsultas({});
    }
    // The links registered by a test capture its locals by reference, so they are cleared before
    // those locals go away.
    void TearDown() override { RegistrarEnlacesConsultas({}); }

    // A start-up parameter string with the noise the parser must tolerate: a leading " ;", an
    // empty password, a segment with no key, spaces around "=" and a box of 2. The
    // "@UsuarioLogeado" given here is expected to be replaced by the connection's login.
    QString Cadena(const QString& extra = QStringLiteral("X")) const {
        return QStringLiteral(" ; @server=") + servidor_ + QStringLiteral("; @dbname=") + base_ +
               QStringLiteral("; @usuario=") + usuario_ + QStringLiteral("; @Password=; @ParametroAdicional=") + extra +
               QStringLiteral("; vexo@ ; @UsuarioLogeado = otro; @Caja=2;");
    }
    void Conectar(const QString& cadena) {
        QString conexion;
        ConectarBase(false, cadena, conexion, 3);
        // On failure the message shows the last connection error.
        ASSERT_TRUE(Datos().Conectado()) << Datos().UltimoErrorConexion().toStdString();
    }
    // Back to the same database after the connection was released.
    void Reconectar() {
        // Clears the password to match the empty one in Cadena.
        Datos().Servidor = servidor_;
        Datos().BaseDeDatos = base_;
        Datos().Usuario = usuario_;
        Datos().Password.clear();
        QString c;
        Datos().Conectar(false, 3, c, true, true);
        ASSERT_TRUE(Datos().Conectado());
    }

    QString servidor_, base_, usuario_;
    prueba::CarpetaLog carpeta_;
    prueba::OperadorSimulado operador_;
};

TEST_P(Arranque, ConectaYDejaLosValoresDelProceso) {
    QString preparada, archivoConsultas, creado;
    // The first link records the prepared connection string and the query file path; the second
    // records the path it is given, expected only when consultas.kvd does not exist.
    RegistrarEnlacesConsultas({[&](const QString& cadena, const QString& archivo) {
                                   preparada = cadena;
                                   archivoConsultas = archivo;
                               },
                               [&](const QString& archivo) { creado = archivo; }});
    Conectar(Cadena());
    EXPECT_EQ(Datos().BaseDeDatos, base_);
    // Values from the parameter string: box 2 and the additional parameter X.
    EXPECT_EQ(Caja, QStringLiteral("2"));
    EXPECT_EQ(ParametroAdicional, QStringLiteral("X"));
    EXPECT_EQ(UsuarioLogeado, usuario_);  // the connection's login replaces "@UsuarioLogeado"
    EXPECT_EQ(CadenaDSN,
              QStringLiteral("DSN=") + base_ + QStringLiteral("; UID=") + usuario_ + QStringLiteral("; PWD="));
    EXPECT_EQ(TimeOutComandos, 360);  // no statistics database
    EXPECT_EQ(SeccionEquipo, ArmarSeccionEquipo());
    EXPECT_EQ(EstiloBarras, 1.0);
    EXPECT_EQ(ColorFondo, 16776960);  // read by LeerConfiguracion
    EXPECT_TRUE(RutaPrograma.endsWith(QLatin1Char('/')));
    EXPECT_EQ(reporte::Reporte().Ruta, RutaPrograma + QStringLiteral("reports/"));
    EXPECT_EQ(TablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_EQ(archivoConsultas, RutaPrograma + QStringLiteral("consultas.kvd"));
    EXPECT_EQ(preparada, Datos().CadenaConexion());
    // Empty when the query file already existed, otherwise the path passed to the creation link.
    EXPECT_EQ(creado, QFile::exists(archivoConsultas) ? QString() : archivoConsultas);
    EXPECT_EQ(Datos().ConexionActiva().CommandTimeout(), 360);
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

TEST_P(Arranque, FilaDeControlAcceso) {
    const QString programa = NombreEjecutable();
    // The menu and task rows are written on a plain connection, then released so that ConectarBase
    // makes the first load itself.
    Reconectar();
    // The menu row's process path ends in this executable's name, which with the user's task T1
    // gives the task name stored, upper-cased, as Tarea.
    Ejecutar(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T1', 'C:\\Suite\\") + programa +
             QStringLiteral(".exe', 'Analisis de OT')"));
    Ejecutar(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('") + usuario_ +
             QStringLiteral("', 'T1')"));
    Datos().Desconectar();
    Conectar(Cadena());
    ASSERT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT ID FROM Control_Acceso")), QString::number(IdAcceso));
    EXPECT_GT(IdAcceso, 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Maquina FROM Control_Acceso")),
              Sistema().NombreEquipo().trimmed().toUpper());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario FROM Control_Acceso")), usuario_.toUpper());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Formulario FROM Control_Acceso")), programa.toUpper());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Tarea FROM Control_Acceso")), QStringLiteral("ANALISIS DE OT"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso")), usuario_);
    const QString ingreso = Valor(QStringLiteral("SELECT Ingreso FROM Control_Acceso"));
    // Ingreso is text in dd/MM/yy HH:mm form, dated today.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(ingreso).hasMatch())
        << ingreso.toStdString();
    EXPECT_EQ(ingreso.left(8), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    // The exit time stays null until the application ends.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NULL")), 1);
}

TEST_P(Arranque, TresCargasYElFin) {
    Conectar(Cadena());
    // Later loads neither reconnect nor parse again, but log each load.
    Conectar(QStringLiteral("@server=otro; @dbname=otra; @Caja=7;"));
    Conectar(QString(QStringLiteral(" ")));
    // Box and base still come from the first string.
    EXPECT_EQ(Caja, QStringLiteral("2"));
    EXPECT_EQ(Datos().BaseDeDatos, base_);
    ASSERT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), 3);
    // IdAcceso is the row of the last load, the highest ID.
    const long tercera = IdAcceso;
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(ID) FROM Control_Acceso")), QString::number(tercera));
    FinalizaAplicacion();
    EXPECT_FALSE(Datos().Conectado());
    Reconectar();
    // FinalizaAplicacion closes the connection and writes the exit only on the last load's row,
    // leaving the other two open.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NULL")), 2);
    const QString egreso =
        Valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE ID = ") + QString::number(tercera));
    // The exit is stored as 14 characters of text.
    EXPECT_EQ(egreso.size(), 14);
    // A second exit changes nothing.
    Ejecutar(QStringLiteral("UPDATE Control_Acceso SET EGRESO = 'primero' WHERE ID = ") + QString::number(tercera));
    // RegistrarEgreso now leaves that row's EGRESO untouched.
    RegistrarEgreso();
    EXPECT_EQ(Valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE ID = ") + QString::number(tercera)),
              QStringLiteral("primero"));
}

TEST_P(Arranque, TareaSinFila) {
    Conectar(Cadena());
    Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
    // Login equal to the database name: the executable's name.
    const QString usuario = Datos().Usuario;
    Datos().Usuario = Datos().BaseDeDatos;
    RegistrarAcceso(QStringLiteral("FrmPrueba"));
    Datos().Usuario = usuario;
    EXPECT_EQ(Valor(QStringLiteral("SELECT Tarea FROM Control_Acceso")), NombreEjecutable().toUpper());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Formulario FROM Control_Acceso")), QStringLiteral("FRMPRUEBA"));
    Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
    // With the real login back and no task rows, an empty form name leaves Tarea empty.
    RegistrarAcceso(QString());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Tarea FROM Control_Acceso")), QString());
}

// A login name is written as it is in both user columns (upper case in
// Usuario): an apostrophe used to be dropped from both, and the name "null"
// stored as no name at all.
TEST_P(Arranque, UsuarioSeGuardaComoEs) {
    Conectar(Cadena());
    const QString usuario = Datos().Usuario;
    // An apostrophe and the word null are the two names checked.
    for (const QString& nombre : {QStringLiteral("o'neil"), QStringLiteral("Null")}) {
        SCOPED_TRACE(nombre.toStdString());
        Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
        Datos().Usuario = nombre;
        RegistrarAcceso(QString());
        Datos().Usuario = usuario;
        EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario FROM Control_Acceso")), nombre.toUpper());
        EXPECT_EQ(Valor(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso")), nombre);
        // Neither name may end up as NULL in either column.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE Usuario IS NULL OR NombreUsuario IS "
                                        "NULL")),
                  0);
    }
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

// With Control_Acceso dropped, the exit's write fails; the error goes to the log folder's file and
// no message reaches the operator.
TEST_P(Arranque, EgresoQueFallaQuedaEnElLog) {
    Conectar(Cadena());
    Ejecutar(QStringLiteral("DROP TABLE Control_Acceso"));
    RegistrarEgreso();
    EXPECT_TRUE(operador_.vistos.isEmpty());
    EXPECT_TRUE(carpeta_.Contenido().contains(" Rutina: - RegistrarEgreso Mensaje Ha ocurrido el Siguiente Error ("))
        << carpeta_.Contenido().toStdString();
}

// A failed access insert shows one message, keeps the previous IdAcceso and adds one row to
// AUX_ERR.
TEST_P(Arranque, AccesoQueFallaMuestraElAviso) {
    Conectar(Cadena());
    const long antes = IdAcceso;
    Ejecutar(QStringLiteral("DROP TABLE Control_Acceso"));
    RegistrarAcceso(QString());
    EXPECT_EQ(IdAcceso, antes);
    ASSERT_EQ(operador_.vistos.size(), 1);
    EXPECT_EQ(operador_.vistos[0].titulo, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, Arranque, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

// The statistics database beside an SQLite company database.
TEST(Estadisticas, TiempoDeEsperaDeLaBaseDeEstadisticas) {
    prueba::CarpetaLog carpeta;
    prueba::OperadorSimulado operador;
    prueba::ConectarEmpresa(Motor::SQLite);
    // The statistics database is a file beside the SQLite company file.
    const QString archivo = QFileInfo(Datos().BaseDeDatos).absolutePath() + QStringLiteral("/KV_ESTADISTICAS.db");
    // An empty new file, so the connection opens a fresh database that CrearEsquemaEstadisticas
    // fills.
    QFile::remove(archivo);
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    clsDatos& kv = DatosEstadisticas();
    if (kv.Conectado()) kv.Desconectar();
    kv.Servidor.clear();
    kv.BaseDeDatos = archivo;
    QString c;
    kv.Conectar(false, 3, c, true, false);
    ASSERT_TRUE(kv.Conectado());
    db::CrearEsquemaEstadisticas(kv);
    // Closed so ConectarEstadisticas opens it itself each time.
    kv.Desconectar();

    // Missing: a row "0" is written, and the time-out is 360.
    ConectarEstadisticas();
    ASSERT_TRUE(kv.Conectado()) << kv.UltimoErrorConexion().toStdString();
    EXPECT_EQ(TimeOutComandos, 360);
    EXPECT_EQ(CfgKV(QStringLiteral("TimeOut")), QStringLiteral("0"));
    // 120: the time-out.
    GrabaCfgKV(QStringLiteral("TimeOut"), 120, QString(), false, QStringLiteral("BaseDeDatos"), true);
    ConectarEstadisticas();
    EXPECT_EQ(TimeOutComandos, 120);
    // Beyond the 16-bit range: 360.
    GrabaCfgKV(QStringLiteral("TimeOut"), 40000, QString(), false, QStringLiteral("BaseDeDatos"), true);
    ConectarEstadisticas();
    EXPECT_EQ(TimeOutComandos, 360);
    // Closes and deletes the file so no later test finds it.
    kv.Desconectar();
    QFile::remove(archivo);
    EXPECT_TRUE(operador.vistos.isEmpty());
}

}  // namespace
