/*
 * Shows messages to the operator, logs errors and turns exceptions into numbered errors. Every box
 * goes through MostrarMensaje or MostrarAhora, which call the installed FuncionMensaje or fall
 * back to standard error. While an AvisosEnEspera lives, OK-only boxes are queued in process state
 * and shown when the last one ends. RegistraError asks at once, then appends a line to KVERR.LOG.
 * ControlErrores converts a caught exception through ErrorDeExcepcion, reports it and keeps it as
 * the last error.
 */
#include "frame/RegistraError.h"

#include "frame/Formato.h"
#include "frame/Interno.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>

namespace lumbra {

using namespace interno;

namespace {

FuncionMensaje& FuncionMensajeActual() {
    // Empty until one is installed; MostrarAhora then answers through MensajeSinOperador.
    static FuncionMensaje f;
    return f;
}

// The answer of a box nobody can see: the button that leaves.
int RespuestaSinOperador(int estilo) {
    // The low four bits pick the buttons: the default style 18 (16 + 2) gives 2, so Abort.
    switch (estilo & 0x0F) {
        case 1: return RespuestaCancelar;  // OK, Cancel
        case 2: return RespuestaAbortar;   // Abort, Retry, Ignore
        case 3: return RespuestaCancelar;  // Yes, No, Cancel
        case 4: return RespuestaNo;        // Yes, No
        case 5: return RespuestaCancelar;  // Retry, Cancel
        default: return RespuestaAceptar;  // OK
    }
}

// Initialising the constant registers the message slot when the program loads.
[[maybe_unused]] const bool kEstadoMensaje = RegistrarEstado(QStringLiteral("mensajes"), FuncionMensajeActual());

// The notices kept while an AvisosEnEspera lives, and how many live.
struct AvisoGuardado {
    QString texto;
    int estilo = 0;
    QString titulo;
};
struct AvisosRetenidos {
    // Counts the live AvisosEnEspera objects, so nested holders keep notices until the outermost
    // one ends.
    int vigentes = 0;
    QList<AvisoGuardado> avisos;
};
LUMBRA_ESTADO_PROCESO(AvisosRetenidos, AvisosGuardados, "avisos en espera")

int MostrarAhora(const QString& texto, int estilo, const QString& titulo) {
    if (FuncionMensajeActual()) return FuncionMensajeActual()(texto, estilo, titulo);
    return MensajeSinOperador(texto, estilo, titulo);
}
}  // namespace

FuncionMensaje EstablecerFuncionMensaje(FuncionMensaje f) {
    return std::exchange(FuncionMensajeActual(), std::move(f));
}

int MostrarMensaje(const QString& texto, int estilo, const QString& titulo) {
    AvisosRetenidos& e = AvisosGuardados();
    // Only the button bits are tested: EstiloCritico (16) gives 0 and is held, while 18 gives 2
    // and is shown.
    if (e.vigentes > 0 && (estilo & 0x0F) == EstiloAceptar) {
        e.avisos.append({texto, estilo, titulo});
        return RespuestaAceptar;
    }
    return MostrarAhora(texto, estilo, titulo);
}

AvisosEnEspera::AvisosEnEspera() { ++AvisosGuardados().vigentes; }

AvisosEnEspera::~AvisosEnEspera() {
    AvisosRetenidos& e = AvisosGuardados();
    // A destructor that let an exception escape would end the program, so each show below swallows
    // its failure.
    --e.vigentes;
    // One at a time, and only while nothing holds them back: work that starts
    // holding again while a box is shown (from the box's own event loop)
    // keeps the rest until it ends.
    while (e.vigentes == 0 && !e.avisos.isEmpty()) {
        // Taken off the queue before showing, so a holder that ends inside the box's event loop
        // cannot show it a second time.
        const AvisoGuardado a = e.avisos.takeFirst();
        try {
            MostrarAhora(a.texto, a.estilo, a.titulo);
        } catch (...) {}
    }
}

int MensajeSinOperador(const QString& texto, int estilo, const QString& titulo) {
    // The title is trimmed and the text is converted to the local 8-bit encoding.
    const QByteArray linea = (titulo.trimmed() + QStringLiteral(": ") + texto).toLocal8Bit();
    std::fprintf(stderr, "%s\n", linea.constData());
    std::fflush(stderr);
    return RespuestaSinOperador(estilo);
}

QString NombreEjecutable() {
    const QString ruta = QCoreApplication::applicationFilePath();
    // completeBaseName drops only the last suffix, so "app.v2.exe" gives "app.v2".
    if (!ruta.isEmpty()) return QFileInfo(ruta).completeBaseName();
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("lumbra")
                                                         : QCoreApplication::applicationName();
}

QString CarpetaTrabajoTemp() {
    QString carpeta;
    if (!qEnvironmentVariable("TEMP").isEmpty()) carpeta = qEnvironmentVariable("TMP");
    carpeta = Recortar(carpeta);
    // An empty or blank TMP falls back to the library's temporary folder.
    if (carpeta.isEmpty()) carpeta = Sistema().CarpetaTemporal();
    carpeta = Utilidades().ConBarra(carpeta);
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta;
}

QString RutaLogErrores() { return CarpetaTrabajoTemp() + QStringLiteral("KVERR.LOG"); }

QString PalabraRespuesta(int respuesta) {
    // OK and 0 fall to the default and are logged with no word.
    switch (respuesta) {
        case RespuestaReintentar: return QStringLiteral("Reintentar");
        case RespuestaIgnorar: return QStringLiteral("Ignorar");
        case RespuestaAbortar: return QStringLiteral("Abortar");
        case RespuestaCancelar: return QStringLiteral("Cancelar");
        case RespuestaSi: return QStringLiteral("S\u00ed");
        case RespuestaNo: return QStringLiteral("No");
        default: return QString();
    }
}

QString TextoMensajeError(const ErrorLibreria& error) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Numero) + QStringLiteral(") ") +
           Recortar(error.Descripcion);
}

QString LineaErrorLog(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta) {
    // " - Alta" is trimmed to "- Alta"; an empty routine adds nothing.
    const QString parteRutina = rutina.isEmpty() ? QString() : Recortar(QStringLiteral(" - ") + rutina);
    // One line per error: an engine text that spans lines is joined with blanks.
    QString texto = mensaje;
    // CR LF is replaced before the lone CR and LF, so "a\r\nb" gives "a b", not "a  b".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Month-day-year, then the 24-hour time.
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
           momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") + parteRutina +
           QStringLiteral(" Mensaje ") + Recortar(texto) + QStringLiteral(" Respondi\u00f3 : ") +
           PalabraRespuesta(respuesta);
}

int RegistraError(const ErrorLibreria& error, std::optional<int> botones, const QString& rutina) {
    // The error as it stands at the call: nothing below may change it.
    const ErrorLibreria e = error;
    ArchivoTexto log;
    // When the log cannot be opened, the error is still shown; the line is skipped because Abierto
    // is false.
    try {
        log.Abrir(RutaLogErrores(), ArchivoTexto::Modo::Agregar);
    } catch (...) {}
    const QString mensaje = TextoMensajeError(e);
    const QString parteRutina = rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
    const QString titulo = e.Origen + parteRutina + QStringLiteral(" Aviso al operador!!! - 2 ");
    const int estilo = botones.value_or(EstiloErrorPorDefecto);
    int respuesta = 0;
    // Number 0 shows and logs nothing, and returns 0.
    if (e.Numero != 0) {
        try {
            // Asked at once, whatever notices wait: the handler acts on the
            // answer.
            respuesta = MostrarAhora(mensaje, estilo, titulo);
        } catch (...) { respuesta = 0; }
        try {
            if (log.Abierto())
                log.EscribirLinea(LineaErrorLog(QDateTime::currentDateTime(), rutina, mensaje, respuesta));
        } catch (...) {}
    }
    try {
        log.Cerrar();
    } catch (...) {}
    return respuesta;
}

void AnotarErrorLog(const ErrorLibreria& error, const QString& rutina) {
    try {
        ArchivoTexto log(RutaLogErrores(), ArchivoTexto::Modo::Agregar);
        if (log.Abierto())
            log.EscribirLinea(LineaErrorLog(QDateTime::currentDateTime(), rutina, TextoMensajeError(error), 0));
        log.Cerrar();
    } catch (...) {}
}

void GrabaAuxErr(const QString& sql, QString& proceso, long numeroError, const QString& descripcion) {
    PasoSilencioso([&] {
        if (proceso.isEmpty()) proceso = NombreEjecutable();
    });
    clsDatos& datos = Datos();
    // Each field is set in its own silent step, so one failing column does not stop the rest; if
    // AddNew fails, no field is set.
    RecordsetPtr rs;
    PasoSilencioso(
        [&] { rs = datos.AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), 2, 3); });
    // Without a recordset there is nothing to close.
    if (!rs) return;
    bool nuevo = PasoSilencioso([&] { rs->AddNew(); });
    if (nuevo) {
        const QDateTime ahora = QDateTime::currentDateTime();
        PasoSilencioso([&] { rs->Fields(QStringLiteral("Proceso")).SetValue(proceso); });
        PasoSilencioso(
            [&] { rs->Fields(QStringLiteral("fecha")).SetValue(FormatearFechaHora(ahora, FormatoFechaHora())); });
        PasoSilencioso([&] { rs->Fields(QStringLiteral("Error")).SetValue(static_cast<qint32>(numeroError)); });
        PasoSilencioso([&] {
            rs->Fields(QStringLiteral("Descripcion")).SetValue(Utilidades().AlinearIzquierda(descripcion, 250));
        });
        PasoSilencioso([&] { rs->Fields(QStringLiteral("sql")).SetValue(sql); });
        PasoSilencioso([&] { rs->Fields(QStringLiteral("PC")).SetValue(Sistema().NombreEquipo()); });
        PasoSilencioso([&] { rs->Fields(QStringLiteral("Usuario")).SetValue(datos.Usuario); });
        PasoSilencioso([&] { rs->Update(); });
    }
    PasoSilencioso([&] { datos.CerrarRecordset(rs); });
}

ErrorLibreria ErrorDeExcepcion(std::exception_ptr p) {
    ErrorLibreria e;
    try {
        // A null pointer is reported as "Error desconocido".
        if (p) std::rethrow_exception(p);
        e = {ErrArgumentoInvalido, QStringLiteral("Error desconocido"), QString()};
    } catch (const ErrorLibreria& x) {
        // The grid's and the mail layer's errors too: their number and text.
        e = x;
    } catch (const std::bad_alloc&) {
        e = {7, QStringLiteral("Memoria insuficiente"), QString()};
    } catch (const std::out_of_range& x) {
        e = {ErrSubindice, QString::fromLocal8Bit(x.what()), QString()};
    } catch (const std::overflow_error& x) {
        e = {ErrDesbordamiento, QString::fromLocal8Bit(x.what()), QString()};
    } catch (const std::range_error& x) {
        e = {ErrDesbordamiento, QString::fromLocal8Bit(x.what()), QString()};
    } catch (const std::domain_error&) { e = ErrorRuntime(ErrDivisionPorCero); } catch (const std::exception& x) {
        e = {ErrArgumentoInvalido, QString::fromLocal8Bit(x.what()), QString()};
    } catch (...) { e = {ErrArgumentoInvalido, QStringLiteral("Error desconocido"), QString()}; }
    if (e.Origen.isEmpty()) e.Origen = NombreEjecutable();
    return e;
}

ControlErrores::ControlErrores(QString rutina, FuncionReportar reportar)
    : rutina_(std::move(rutina)), reportar_(std::move(reportar)) {}

int ControlErrores::Reportar(const ErrorLibreria& e) {
    // Kept before reporting, so UltimoError holds it even if the reporter throws; that case
    // returns 0, and the routine leaves.
    ultimo_ = e;
    try {
        if (reportar_) return reportar_(e, rutina_);
        return RegistraError(e, std::nullopt, rutina_);
    } catch (...) { return 0; }
}

}  // namespace lumbra
