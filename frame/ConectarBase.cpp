/*
 * Connects the process to its company database at start-up and fills the session globals.
 * ConectarBase takes the parameter text from its argument, the command line or an INI fallback, in
 * that order. It parses the @keys into the globals and the connection object, connects, then
 * connects the statistics database. When a database is named, it also sets the report path, the
 * query file and the configuration, and finally writes the access row. Every step runs through the
 * ControlErrores h, and h.Abandonado() is checked at set points to return early. A failed
 * connection is handed to the replaceable FinProceso, which by default prints one line and exits.
 */
#include "frame/ConectarBase.h"

#include "frame/AccesoLog.h"
#include "frame/Configuracion.h"
#include "frame/EnlacesConsultas.h"
#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/Ajustes.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/clsIni.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/Password.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace lumbra {

using namespace interno;

// These session globals are filled by ConectarBase and registered below as process state.
QString SeccionEquipo;
QString UsuarioLogeado;
QString Caja;
QString ParametroAdicional;
QString MenuLlamador;
// Read from FlatToolbars in the machine's INI section, with "1" when the key is missing.
double EstiloBarras = 1;
QString CadenaDSN;
// ConectarStatistics resets this to 360 and keeps a different value only when the statistics
// configuration gives a non-zero TimeOut.
qint16 TimeOutComandos = 360;
qint32 ColorLetra = 0;
qint32 ColorFondo = 16777215;
QString RutaPrograma;
QString ArchivoAyuda;

namespace {

// Connection values of the last parse: a key without its closing ";" keeps
// the value it had.
ParametrosInicio& UltimosParametros() {
    // The function-local static exists on first use, whatever order the files initialize in. It
    // also keeps its values between calls, which LeerClaveParametro depends on.
    static ParametrosInicio p;
    return p;
}

// CR, LF and CRLF become spaces so stderr gets one line. Both streams are flushed by hand because
// std::_Exit ends the process with code 1 without flushing stdio or running atexit handlers and
// static destructors.
void FinProcesoPorDefecto(const QString& motivo) {
    // One line, whatever the engine's text holds.
    QString texto = motivo;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray linea = texto.toLocal8Bit();
    std::fprintf(stderr, "%s\n", linea.constData());
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(1);
}

FuncionFinProceso& FinProceso() {
    // Starts as the default handler. EstablecerFinProceso replaces it.
    static FuncionFinProceso f = FinProcesoPorDefecto;
    return f;
}

QString QuitarIguales(const QString& t) {
    QString r = t;
    r.remove(QLatin1Char('='));
    return r;
}

// One key of the parameter text (see ParsearCadenaParametros).
void LeerClaveParametro(const QString& texto, const QString& clave, QString& destino, const QString& siFalta,
                        bool hastaElFinal) {
    // The first case-insensitive match of the key anywhere in the text counts. An absent key takes
    // siFalta.
    const qsizetype p = texto.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p < 0) {
        destino = siFalta;
        return;
    }
    const qsizetype inicio = p + clave.size();
    // The value runs to the first ";" after the key. Every "=" is removed and the result trimmed.
    // For example, "@Server= srv1;" gives "srv1".
    const qsizetype fin = texto.indexOf(QLatin1Char(';'), p);
    if (fin < 0) {
        // Without its closing ";" the value cannot be cut out: the target
        // keeps what it held. "@ParametroAdicional" takes the rest of the text.
        destino = Recortar(QuitarIguales(hastaElFinal ? texto.mid(inicio) : destino));
        return;
    }
    destino = Recortar(QuitarIguales(texto.mid(inicio, fin - inicio)));
}

// Steps of ConectarBase: error 5 skips the failing step, any other error
// leaves the routine without a message.
int ReportarConectarBase(const ErrorLibreria& e, const QString&) {
    // Only ErrArgumentoInvalido lets ConectarBase go on past the failed step. Any other error
    // makes h abandon.
    return e.Numero == ErrArgumentoInvalido ? RespuestaIgnorar : RespuestaAbortar;
}

// The session of the start-up belongs to the process's state.
[[maybe_unused]] const bool kEstadoConectarBase =
    RegistrarEstado(QStringLiteral("SeccionEquipo"), SeccionEquipo) &&
    RegistrarEstado(QStringLiteral("UsuarioLogeado"), UsuarioLogeado) &&
    RegistrarEstado(QStringLiteral("Caja"), Caja) &&
    RegistrarEstado(QStringLiteral("ParametroAdicional"), ParametroAdicional) &&
    RegistrarEstado(QStringLiteral("MenuLlamador"), MenuLlamador) &&
    RegistrarEstado(QStringLiteral("EstiloBarras"), EstiloBarras) &&
    RegistrarEstado(QStringLiteral("CadenaDSN"), CadenaDSN) &&
    RegistrarEstado(QStringLiteral("TimeOutComandos"), TimeOutComandos) &&
    RegistrarEstado(QStringLiteral("ColorLetra"), ColorLetra) &&
    RegistrarEstado(QStringLiteral("ColorFondo"), ColorFondo) &&
    RegistrarEstado(QStringLiteral("RutaPrograma"), RutaPrograma) &&
    RegistrarEstado(QStringLiteral("ArchivoAyuda"), ArchivoAyuda) &&
    RegistrarEstado(QStringLiteral("parametros de inicio"), UltimosParametros()) &&
    RegistrarEstado(QStringLiteral("fin del proceso"), FinProceso());
}  // namespace

// An empty function brings back the default handler. The previous handler is returned so the
// caller can restore it.
FuncionFinProceso EstablecerFinProceso(FuncionFinProceso f) {
    FuncionFinProceso anterior = FinProceso();
    FinProceso() = f ? std::move(f) : FuncionFinProceso(FinProcesoPorDefecto);
    return anterior;
}

QString LineaDeComandos() {
    QStringList args = QCoreApplication::arguments();
    // Drops the program path. The remaining arguments are joined by single spaces, without
    // requoting.
    if (!args.isEmpty()) args.removeFirst();
    return args.join(QLatin1Char(' '));
}

// Drops everything up to the first "/" and from the first ":" on. For example, "tcp/srv1:1433"
// gives "srv1".
QString ServidorSinPuerto(const QString& servidor) {
    QString s = servidor;
    const qsizetype barra = s.indexOf(QLatin1Char('/'));
    if (barra >= 0) s = s.mid(barra + 1);
    const qsizetype dosPuntos = s.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) s = s.left(dosPuntos);
    return s;
}

QString ArmarSeccionEquipo(const QString& maquina, const QString& usuario) {
    QString s = maquina.toUpper() + QLatin1Char('|') + usuario.toUpper();
    // The length test uses the trimmed text, but the cut is taken from the untrimmed one.
    if (Recortar(s).size() > 50) s = s.left(50);
    return s;
}

QString ArmarSeccionEquipo() { return ArmarSeccionEquipo(Sistema().NombreEquipo(), Sistema().NombreUsuario()); }

// Unlike ArmarSeccionEquipo, this keeps the names' case and has no length limit.
QString ClaveEquipo() { return Sistema().NombreEquipo() + QLatin1Char('|') + Sistema().NombreUsuario(); }

void ParsearCadenaParametros(const QString& texto, ParametrosInicio& p) {
    // Only @ParametroAdicional takes the rest of the text when its ";" is missing. When a key is
    // absent, @Caja reads "1" and every other key reads empty.
    LeerClaveParametro(texto, QStringLiteral("@ParametroAdicional"), p.ParametroAdicional, QString(), true);
    LeerClaveParametro(texto, QStringLiteral("@Menu"), p.Menu, QString(), false);
    LeerClaveParametro(texto, QStringLiteral("@Server"), p.Servidor, QString(), false);
    LeerClaveParametro(texto, QStringLiteral("@DbName"), p.BaseDeDatos, QString(), false);
    LeerClaveParametro(texto, QStringLiteral("@Usuario"), p.Usuario, QString(), false);
    LeerClaveParametro(texto, QStringLiteral("@Password"), p.Password, QString(), false);
    LeerClaveParametro(texto, QStringLiteral("@UsuarioLogeado"), p.UsuarioLogeado, QString(), false);
    LeerClaveParametro(texto, QStringLiteral("@Caja"), p.Caja, QStringLiteral("1"), false);
}

// For example, "#srv" becomes "srv". If no connection string was given, one is built from the
// database, user and password. A connection string that was passed in is kept as it is.
void AplicarFormaOracle(QString& servidor, QString& cadenaConexion, const ParametrosInicio& p) {
    // "#" marks an Oracle server; the database name is the data source.
    if (!servidor.startsWith(QLatin1Char('#'))) return;
    servidor = servidor.mid(1);
    if (cadenaConexion.isEmpty())
        cadenaConexion = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + p.BaseDeDatos +
                         QStringLiteral(";User Id=") + p.Usuario + QStringLiteral(";Password=") + p.Password +
                         QLatin1Char(';');
}

QString CadenaParametrosDesdeIni() {
    clsSistema& s = Sistema();
    clsUtilidades& u = Utilidades();
    // The section is "MACHINE|USER" in upper case, followed by "BaseDeDatos".
    const QString seccion =
        s.NombreEquipo().toUpper() + QLatin1Char('|') + s.NombreUsuario().toUpper() + QStringLiteral("BaseDeDatos");
    const QString archivo = QStringLiteral("QM471zx.INI");
    // Every "|" is removed from each value read.
    auto sinBarras = [](QString v) { return v.remove(QLatin1Char('|')); };
    const QString servidor = sinBarras(Ini().LeerIni(archivo, seccion, QStringLiteral("Servidor"), QString()));
    const QString base = sinBarras(Ini().LeerIni(archivo, seccion, QStringLiteral("DbName"), QString()));
    // The default login of the fallback lives in the installation's settings.
    const QString usuario = sinBarras(u.Descifrar(Ini().LeerIni(
        archivo, seccion, QStringLiteral("Usuario"), u.Cifrar(Ajustes::Valor(clave_ajuste::UsuarioIniPorDefecto)))));
    const QString password =
        sinBarras(u.Descifrar(Ini().LeerIni(archivo, seccion, QStringLiteral("UserPassWord"),
                                            u.Cifrar(Ajustes::Valor(clave_ajuste::PasswordIniPorDefecto)))));
    // The text uses the "@key= value;" form that ParsearCadenaParametros reads. The lower-case
    // keys work because keys are searched without regard to case.
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base +
           QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + password +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;vexo@");
}

void ConectarBase(bool usarIni, const QString& parametros, QString& cadenaConexion, long modo) {
    clsDatos& datos = Datos();
    // Each h(...) call runs one step through ReportarConectarBase.
    ControlErrores h(QStringLiteral("ConectarBase"), ReportarConectarBase);
    QString texto;

    h([&] {
        RutaPrograma = Utilidades().ConBarra(QCoreApplication::applicationDirPath());
        ArchivoAyuda = RutaPrograma + QStringLiteral("htmlhelp/vexomarplus.chm");
    });
    h([&] {
        ColorLetra = 0;
        ColorFondo = 16777215;
    });
    // An explicit parametros wins over the command line. The INI is read only when the result is
    // blank after trimming and usarIni is true.
    h([&] { texto = parametros.isEmpty() ? LineaDeComandos() : parametros; });
    h([&] {
        if (Recortar(texto).isEmpty() && usarIni) texto = CadenaParametrosDesdeIni();
    });
    h([&] { SeccionEquipo = ArmarSeccionEquipo(); });
    h([&] {
        EstiloBarras = Val(Ini().LeerIni(QStringLiteral("QM471zx.INI"), SeccionEquipo, QStringLiteral("FlatToolbars"),
                                         QStringLiteral("1")));
    });
    if (h.Abandonado()) return;

    // When already connected, parsing and connecting are skipped, and only the database setup and
    // the access row repeat.
    if (!datos.Conectado()) {
        ParametrosInicio& p = UltimosParametros();
        // The globals are copied into p first, so a key found without its closing ";" keeps the
        // current global value. The results are then copied back.
        h([&] {
            p.ParametroAdicional = ParametroAdicional;
            p.Menu = MenuLlamador;
            p.UsuarioLogeado = UsuarioLogeado;
            p.Caja = Caja;
            ParsearCadenaParametros(texto, p);
            ParametroAdicional = p.ParametroAdicional;
            MenuLlamador = p.Menu;
            UsuarioLogeado = p.UsuarioLogeado;
            Caja = p.Caja;
        });
        // A local copy, so removing "#" leaves p.Servidor unchanged.
        QString servidor = p.Servidor;
        h([&] { AplicarFormaOracle(servidor, cadenaConexion, p); });
        h([&] {
            datos.Usuario = p.Usuario;
            datos.BaseDeDatos = p.BaseDeDatos;
            datos.Password = p.Password;
            datos.Servidor = ServidorSinPuerto(servidor);
        });
        h([&] {
            // The first argument is true when the server or the login is blank after trimming.
            datos.Conectar(Recortar(servidor).isEmpty() || Recortar(p.Usuario).isEmpty(), modo, cadenaConexion, true,
                           true);
        });
        if (!datos.Conectado()) {
            // The reason is the connection's last error, else h's last error, else a fixed text.
            // OcultarPassword gets the password so it is kept out of the line. The return below is
            // only reached when FinProceso has been replaced.
            QString motivo;
            PasoSilencioso([&] { motivo = datos.UltimoErrorConexion(); });
            if (motivo.isEmpty()) motivo = ErrorLibreria(h.UltimoError()).Descripcion;
            const QString destino =
                datos.BaseDeDatos.isEmpty() ? QStringLiteral("(sin base de datos)") : datos.BaseDeDatos;
            FinProceso()(OcultarPassword(
                NombreEjecutable() + QStringLiteral(": no se pudo conectar a la base de datos ") + destino +
                    QStringLiteral(": ") + (motivo.isEmpty() ? QStringLiteral("conexi\u00f3n rechazada") : motivo),
                datos.Password));
            return;
        }
        // Runs only after the company connection works, because the statistics connection copies
        // its server and parameters.
        h([&] { ConectarEstadisticas(); });
        // The login that the connection used replaces @UsuarioLogeado.
        h([&] { UsuarioLogeado = datos.Usuario; });
        h([&] {
            datos.ConexionActiva().SetCommandTimeout(TimeOutComandos);
            datos.ConexionActiva().SetIsolationLevel(256);
        });
        if (h.Abandonado()) return;
    }

    // This block also runs when the connection already existed.
    if (!datos.BaseDeDatos.isEmpty()) {
        const QString archivoConsultas = RutaPrograma + QStringLiteral("consultas.kvd");
        h([&] {
            CadenaDSN = QStringLiteral("DSN=") + datos.BaseDeDatos + QStringLiteral("; UID=") + datos.Usuario +
                        QStringLiteral("; PWD=") + datos.Password;
        });
        h([&] { reporte::Reporte().Ruta = RutaPrograma + QStringLiteral("reports/"); });
        h([&] { datos.ConexionActiva().SetDefaultDatabase(datos.BaseDeDatos); });
        h([&] {
            const EnlacesConsultas& e = EnlacesConsultasActuales();
            // Both query hooks are optional, and each runs only when it is set. The default query
            // file is created only when consultas.kvd is not an existing file.
            if (e.PrepararConsulta) e.PrepararConsulta(datos.CadenaConexion(), archivoConsultas);
        });
        h([&] {
            const EnlacesConsultas& e = EnlacesConsultasActuales();
            if (!QFileInfo(archivoConsultas).isFile() && e.CreaConsultasDefault)
                e.CreaConsultasDefault(archivoConsultas);
        });
        h([&] { datos.ConexionActiva().SetDefaultDatabase(datos.BaseDeDatos); });
        h([&] { LeerConfiguracion(RutaPrograma); });
        if (h.Abandonado()) return;
    }
    // The access row is written on every call that gets this far, including when no database is
    // named.
    h([&] { RegistrarAcceso(QString()); });
}

void ConectarEstadisticas() {
    clsDatos& principal = Datos();
    clsDatos& kv = DatosEstadisticas();
    // Set before connecting, so if the statistics connection fails the value is still 360.
    TimeOutComandos = 360;
    PasoSilencioso([&] {
        // Any open statistics connection is closed, so each call connects afresh.
        if (kv.Conectado()) kv.Desconectar();
    });
    PasoSilencioso([&] { kv.Parametros = principal.ObtenerParametros(); });
    PasoSilencioso([&] { kv.Servidor = principal.Servidor; });
    PasoSilencioso([&] {
        kv.BaseDeDatos = QStringLiteral("KV_ESTADISTICAS");
        kv.Usuario = QStringLiteral("KV_ESTADISTICAS");
    });
    // The fixed login of the statistics database comes from the settings.
    PasoSilencioso([&] { kv.Password = Ajustes::Valor(clave_ajuste::PasswordEstadisticas); });
    PasoSilencioso([&] {
        QString cadena;
        kv.Conectar(false, 3, cadena, true, false);
    });
    bool conectado = false;
    PasoSilencioso([&] { conectado = kv.Conectado(); });
    if (conectado) {
        PasoSilencioso([&] { kv.ConexionActiva().SetDefaultDatabase(QStringLiteral("KV_ESTADISTICAS")); });
        // A missing or non-numeric TimeOut reads 0. A 0 is then written back to the configuration,
        // while the value used in memory becomes 360. For example, "120" gives 120.
        PasoSilencioso([&] { TimeOutComandos = CInt(Val(CfgKV(QStringLiteral("TimeOut")))); });
        PasoSilencioso([&] {
            if (TimeOutComandos == 0)
                GrabaCfgKV(QStringLiteral("TimeOut"), QVariant(int(TimeOutComandos)), QString(), false,
                           QStringLiteral("BaseDeDatos"), true);
        });
    }
    if (TimeOutComandos == 0) TimeOutComandos = 360;
}

}  // namespace lumbra
