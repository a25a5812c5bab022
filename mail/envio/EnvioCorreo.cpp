/*
 * Drives the mail window's send. EnvioCorreo keeps the boxes (Para, Asunto, Mensaje, Adjunto,
 * Comentario) and loads the sender account in Cargar. cmdSend_Click sends one message or, under
 * the multiple-selection mark, one per chosen address, each from its own temporary page. Every
 * message runs through PasosEnvio, whose steps share one ControlErrores that puts each failure to
 * the operator and keeps the answer. The transport given, or SMTP by default, delivers the
 * assembled message, and RegistrarEnvio records the outcome in v_ma_emailmov.
 */
#include "mail/envio/EnvioCorreo.h"

#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "frame/Utilidades.h"
#include "library/base/Ajustes.h"
#include "library/base/clsSistema.h"
#include "library/datos/clsDatos.h"
#include "mail/envio/ArchivoTemporal.h"
#include "mail/envio/PaginasCorreo.h"

#include "library/base/ArchivoTexto.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace lumbra {

namespace {

// The comment's breaks are matched as CRLF in CuerpoHTML, and the messages shown to the operator
// are joined with it.
const QString CRLF = QStringLiteral("\r\n");

// The message the operator sees for a failed send, by error number.
void AvisarErrorEnvio(const ErrorLibreria& e) {
    // Every failure message is critical with a single accept button; the operator's retry, ignore
    // or stop choice is asked afterwards by RegistraError.
    const int estilo = EstiloCritico | EstiloAceptar;
    // A refusal of the server: what happened, the server's words, what to check.
    auto noSeEnvio = [&](const QString& causa, const QString& consejo) {
        MostrarMensaje(causa + CRLF + e.Descripcion + CRLF + consejo, estilo,
                       QStringLiteral(" No se envi\u00f3 el correo "));
    };
    // Number 3749 and the mail library's own codes each get a fixed text; any other number shows
    // the error's own description.
    switch (e.Numero) {
        case 3749:
            MostrarMensaje(
                QStringLiteral(
                    "Los datos de cuenta no son correctos. Por favor verifique la configuraci\u00f3n de su Cuenta"),
                estilo, QStringLiteral("Aviso al Operador"));
            break;
        case correo::ErrorSinConexion:
            MostrarMensaje(
                QStringLiteral(" No hay conexi\u00f3n a internet. Proceso cancelado.") + CRLF + e.Descripcion, estilo,
                QStringLiteral("Error al enviar correo"));
            break;
        case correo::ErrorFaltaRemitente:
            MostrarMensaje(QStringLiteral("Faltan Datos. Verifique su Configuracion"), estilo,
                           QStringLiteral("Error al enviar correo"));
            break;
        case correo::ErrorSinTLS:
            noSeEnvio(QStringLiteral("El servidor de correo no ofrece una conexi\u00f3n segura (TLS): la "
                                     "contrase\u00f1a no se envi\u00f3."),
                      QStringLiteral("Verifique la configuraci\u00f3n del servidor de su Cuenta."));
            break;
        case correo::ErrorCertificado:
            noSeEnvio(QStringLiteral("El certificado del servidor de correo no es de confianza: la conexi\u00f3n se "
                                     "cancel\u00f3 sin enviar la contrase\u00f1a."),
                      QStringLiteral("Verifique el nombre del servidor o los certificados instalados."));
            break;
        case correo::ErrorEnvioSMTP:
            MostrarMensaje(QStringLiteral("La direcci\u00f3n de correo y/o la contrase\u00f1a") + CRLF +
                               QStringLiteral("no son correctas."),
                           estilo, QStringLiteral(" No se envi\u00f3 el correo "));
            break;
        case correo::ErrorDestinatarioRechazado:
            noSeEnvio(QStringLiteral("El servidor de correo no acepta al destinatario."),
                      QStringLiteral("Verifique la direcci\u00f3n del destinatario."));
            break;
        default: MostrarMensaje(e.Descripcion, estilo, QStringLiteral(" No se envi\u00f3 el correo. ")); break;
    }
}

// Keeps the mail error's number and text unchanged, so AvisarErrorEnvio can pick its message by
// number; only the source is fixed.
ErrorLibreria ErrorDeCorreo(const correo::ErrorCorreo& e) {
    return ErrorLibreria{e.Numero, e.Descripcion, QStringLiteral("CDO.Message.1")};
}

// The default transport renders the message to MIME and hands it, with the configuration, to the
// SMTP sender.
void TransportePorDefecto(const correo::Mensaje& m, const correo::ConfiguracionSMTP& c) {
    correo::EnviarSMTP(m, correo::ArmarMIME(m), c);
}

}  // namespace

// A missing, non-numeric, zero or negative setting gives the default, and larger values are capped
// at SegundosEsperaMaximo; for example, 9999 gives the cap.
int SegundosEsperaCorreo() {
    bool ok = false;
    const int n = Ajustes::Valor(QLatin1String(correo::AjusteSegundosEspera)).trimmed().toInt(&ok);
    if (!ok || n <= 0) return correo::SegundosEsperaPorDefecto;
    return qMin(n, SegundosEsperaMaximo);
}

// Changes the caller's text in place: each CR becomes <BR> and the LF stays, so "a\r\nb" becomes
// "a<BR>\nb" inside the body.
QString EnvolverHTML(QString& Texto) {
    Texto.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    return QStringLiteral("<HTML>") + QStringLiteral("<BODY>") + Texto + QStringLiteral("</BODY>") +
           QStringLiteral("</HTML>");
}

// Returns the src of every img tag in page order, whether double-quoted, single-quoted or bare.
// Relative sources are resolved against the page file as file URLs, and absolute ones are kept as
// written. An empty or unreadable path gives an empty list.
QStringList ImagenesDePagina(const QString& archivo) {
    if (archivo.isEmpty()) return {};
    bool ok = false;
    const QString html = LeerArchivoTexto(archivo, &ok);
    if (!ok) return {};
    static const QRegularExpression img(
        QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QUrl base = QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath());
    QStringList r;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only one of the three groups matches, so joining them yields the value whatever its
        // quoting.
        const QString src = m.captured(1) + m.captured(2) + m.captured(3);
        const QUrl u(src.trimmed());
        r.append(u.isRelative() ? base.resolved(u).toString(QUrl::FullyEncoded) : src.trimmed());
    }
    return r;
}

// The footer appended after every body: a small style block, several blank lines and a centered
// banner link on a gray row.
QString PieMensaje() {
    const QString q(QLatin1Char('"'));
    return QStringLiteral("<style type=") + q + QStringLiteral("text/css") + q + QStringLiteral(">") +
           QStringLiteral(".style1 {") + QStringLiteral("text-align: center;") + QStringLiteral("color: #FFFFFF;") +
           QStringLiteral("}") + QStringLiteral(".style2 {") + QStringLiteral("background-color: #C0C0C0;") +
           QStringLiteral("}") + QStringLiteral("</style><br /><br /><br /><br /><br /><br />") +
           QStringLiteral("<table style=") + q + QStringLiteral("width: 100%") + q + QStringLiteral(" class=") + q +
           QStringLiteral("style2") + q + QStringLiteral(">") + QStringLiteral("<tr>") + QStringLiteral("<td class=") +
           q + QStringLiteral("style1") + q + QStringLiteral("><a href=") + q +
           QStringLiteral("https://www.vexomar.com.ar") + q + QStringLiteral("><strong>") +
           QStringLiteral("Sofware desarrollado por VEXO MAR Plus - Soluciones Vazurezodire</strong></a></td>") +
           QStringLiteral("</tr>") + QStringLiteral("</table>");
}

// True when the picture's real path, with links resolved, sits directly in the page's folder or
// anywhere under the private work folder. A missing file, or a work folder that cannot be
// resolved, gives false.
bool ImagenDeLaPagina(const QString& imagen, const QString& pagina) {
    const QString real = QFileInfo(imagen).canonicalFilePath();
    if (real.isEmpty()) return false;
    const QString carpeta = QFileInfo(real).path();
    if (!pagina.isEmpty()) {
        const QString carpetaPagina = QFileInfo(QFileInfo(pagina).absolutePath()).canonicalFilePath();
        // Only the page's own folder counts here, not its subfolders.
        if (!carpetaPagina.isEmpty() && carpeta == carpetaPagina) return true;
    }
    QString privada;
    if (!PasoSilencioso([&] { privada = QFileInfo(CarpetaPrivadaCorreo()).canonicalFilePath(); })) return false;
    // The added '/' keeps out a sibling folder whose name merely starts with the work folder's
    // name.
    return !privada.isEmpty() && (carpeta == privada || carpeta.startsWith(privada + QLatin1Char('/')));
}

// A file counts as runnable on any of three tests: a listed suffix; a MIME type, by content or by
// extension, inheriting from a runnable type; or the executable bit on content that is unknown or
// plain text. Folders never count.
bool AbrirloEjecutaria(const QString& archivo) {
    const QFileInfo fi(archivo);
    if (fi.isDir()) return false;
    static const QStringList extensiones{
        QStringLiteral("desktop"), QStringLiteral("sh"),       QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"),     QStringLiteral("ksh"),      QStringLiteral("fish"), QStringLiteral("py"),
        QStringLiteral("pyw"),     QStringLiteral("pl"),       QStringLiteral("rb"),   QStringLiteral("php"),
        QStringLiteral("exe"),     QStringLiteral("com"),      QStringLiteral("bat"),  QStringLiteral("cmd"),
        QStringLiteral("msi"),     QStringLiteral("jar"),      QStringLiteral("jnlp"), QStringLiteral("run"),
        QStringLiteral("bin"),     QStringLiteral("appimage"), QStringLiteral("ps1"),  QStringLiteral("vbs"),
        QStringLiteral("vbe"),     QStringLiteral("js"),       QStringLiteral("jse"),  QStringLiteral("wsf"),
        QStringLiteral("wsh"),     QStringLiteral("scr"),      QStringLiteral("pif"),  QStringLiteral("lnk"),
        QStringLiteral("command"), QStringLiteral("elf"),      QStringLiteral("so"),   QStringLiteral("out")};
    if (extensiones.contains(fi.suffix(), Qt::CaseInsensitive)) return true;
    static const char* const ejecutables[] = {"application/x-executable",
                                              "application/x-pie-executable",
                                              "application/x-sharedlib",
                                              "application/x-desktop",
                                              "application/x-shellscript",
                                              "application/x-csh",
                                              "application/x-perl",
                                              "text/x-python",
                                              "text/x-python3",
                                              "application/x-ruby",
                                              "application/x-php",
                                              "application/x-ms-dos-executable",
                                              "application/x-msdownload",
                                              "application/x-msi",
                                              "application/x-ms-shortcut",
                                              "application/x-bat",
                                              "application/java-archive",
                                              "application/x-java-jnlp-file",
                                              "application/x-appimage",
                                              "application/vnd.appimage",
                                              "application/x-executable-script",
                                              "application/vnd.microsoft.portable-executable",
                                              "text/javascript",
                                              "application/javascript"};
    static const QMimeDatabase base;
    auto ejecuta = [](const QMimeType& t) {
        for (const char* n : ejecutables)
            if (t.inherits(QLatin1String(n))) return true;
        return false;
    };
    const QMimeType porContenido = base.mimeTypeForFile(fi, QMimeDatabase::MatchContent);
    // Content is checked first, so a renamed program is still caught; the extension then catches
    // scripts whose content reads as plain text.
    if (ejecuta(porContenido) || ejecuta(base.mimeTypeForFile(fi, QMimeDatabase::MatchExtension))) return true;
    // A file the system may run, whose content is no known document.
    return fi.isExecutable() && (porContenido.isDefault() || porContenido.inherits(QStringLiteral("text/plain")));
}

// Without a transport the SMTP default is used; a caller may pass its own to receive the message
// and configuration instead.
EnvioCorreo::EnvioCorreo(VentanaEnviar ventana, TransporteCorreo transporte)
    : ventana_(std::move(ventana)),
      transporte_(transporte ? std::move(transporte) : TransporteCorreo(TransportePorDefecto)) {}

void EnvioCorreo::Cargar() {
    cuenta_ = CargarCuentaCorreo();
    // Destinatarios always starts with one blank entry; chosen addresses follow it, and the send
    // loop skips blank entries.
    Destinatarios = QStringList{QString()};
}

void EnvioCorreo::Cursor(bool espera) {
    if (ventana_.CursorEspera) ventana_.CursorEspera(espera);
}

void EnvioCorreo::Salir() {
    // EnvioManual is cleared before the window is unloaded.
    EnvioManual = false;
    if (ventana_.Descargar) ventana_.Descargar();
}

// A manual send escapes the message and wraps it in a page; otherwise the message is taken as
// markup. The comment goes above or below it by ComentarioArriba, followed by three breaks and the
// footer.
QString EnvioCorreo::CuerpoHTML(const QString& M) const {
    // What the operator typed is text, not markup: escaped before it joins
    // the page.
    QString comentario = Comentario.toHtmlEscaped();
    // Escaping comes first, so the entities inserted here are not escaped again.
    comentario.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    comentario.replace(CRLF, QLatin1String("<br />"));
    QString cuerpo;
    if (EnvioManual) {
        QString copia = M.toHtmlEscaped();
        const QString pagina = EnvolverHTML(copia);
        cuerpo = ComentarioArriba ? comentario + CRLF + pagina : pagina + CRLF + comentario;
    } else {
        cuerpo = ComentarioArriba ? comentario + QStringLiteral("<br /><br />") + M
                                  : M + QStringLiteral("<br /><br />") + comentario;
    }
    return cuerpo + QStringLiteral("<BR />") + QStringLiteral("<BR />") + QStringLiteral("<BR />") + PieMensaje();
}

void EnvioCorreo::cmdSend_Click() {
    // The pictures already warned about are forgotten, so each click warns afresh.
    imagenesAvisadas_.clear();
    // A blank recipient box stops before anything is sent.
    if (Para.trimmed().isEmpty()) {
        MostrarMensaje(QStringLiteral("Debe informar la cuenta del destinatario"), EstiloCritico,
                       QStringLiteral("Aviso al Operador"));
        return;
    }
    // Anything but the multiple-selection mark is a single send to the box's own addresses.
    if (Para.trimmed().compare(QLatin1String(MarcaSeleccionMultiple), Qt::CaseInsensitive) != 0) {
        if (!UnEnvio()) return;
    } else {
        // Each recipient gets the message as it was before the first send:
        // the comment is put in front of it once, not once per recipient.
        const QString original = Mensaje;
        QString ruta;
        // Iterates over a copy because Para is rewritten inside. Each address gets a temporary
        // page of the original message, and the page is deleted after its send whatever the
        // outcome.
        for (const QString& d : QStringList(Destinatarios)) {
            Para = d;
            Mensaje = original;
            ArchivoTemporal(1, Mensaje, QStringLiteral("htm"), ruta);
            ArchivoWeb = ruta;
            // Blank entries, such as the leading one, count as done. A stop ends the loop only
            // after that address's page is deleted.
            const bool seguir = d.trimmed().isEmpty() || UnEnvio();
            ArchivoTemporal(4, QString(), QString(), ruta);
            if (!seguir) return;
        }
    }
    // Reached only when every send finished or was ignored. The window unloads when it was shown
    // beforehand or opened for a manual send.
    BotonEnviarHabilitado = true;
    if ((MostrarAntes || EnvioManual) && ventana_.Descargar) ventana_.Descargar();
    EnvioManual = false;
}

// One message to the recipient box, step by step: the account and the
// addresses, the page's own pictures, the body, the attachments, the send
// through the transport, then its outcome. Each step's failure is told by its
// number and put to the operator: retry repeats the step; ignore ends this
// message as failed (logged with its error text, never sent half-made nor
// counted as sent); any other answer stops the send.
class EnvioCorreo::PasosEnvio {
public:
    explicit PasosEnvio(EnvioCorreo& e) : e_(e) {}
    PasosEnvio(const PasosEnvio&) = delete;
    PasosEnvio& operator=(const PasosEnvio&) = delete;

    bool Ejecutar();  // false when the user chose to stop

private:
    void Empezar();
    int Fallo(const ErrorLibreria& e);
    bool CuentaYDirecciones();
    bool Imagenes();
    void AgregarImagen(const QString& src, qsizetype indice, const QString& pagina);
    void AvisarImagenesFuera();
    bool Adjuntos();
    bool Transportar();
    bool Terminar(const QString& mensajeAnterior);

    EnvioCorreo& e_;
    std::optional<ErrorLibreria> fallo_;  // the error the operator ignored
    // abandonar_ marks any stop, a cancel included; cancelado_ marks the operator's own cancel,
    // which also restores the boxes.
    bool abandonar_ = false, cancelado_ = false;
    // Every step runs under this control, so a thrown ErrorLibreria reaches Fallo and its answer
    // decides between retry and stop.
    ControlErrores paso_{QString(), [this](const ErrorLibreria& e, const QString&) { return Fallo(e); }};
    correo::Mensaje m_;
    correo::ConfiguracionSMTP cfg_;
    QStringList fuera_;  // images of the page that stay at home
};

// Each step runs only while the previous one went on, and the pictures left out are announced even
// when a step failed. The result is whatever Terminar decides.
bool EnvioCorreo::PasosEnvio::Ejecutar() {
    Empezar();
    bool sigue = CuentaYDirecciones() && Imagenes();
    AvisarImagenesFuera();
    if (sigue) sigue = paso_([&] { m_.CuerpoHTML = e_.CuerpoHTML(e_.Mensaje); });
    if (sigue) sigue = Adjuntos();
    // The comment goes in front of the message box's text, which the mail
    // log records; a message that failed as ignored is logged so too.
    const QString mensajeAnterior = e_.Mensaje;
    // For example, comment "Hola" and message "X" are logged as "Hola", three CRLF, then "X"; on a
    // cancel Terminar restores the saved text.
    if (sigue || fallo_) e_.Mensaje = e_.Comentario + CRLF + CRLF + CRLF + e_.Mensaje;
    if (sigue) sigue = Transportar();
    e_.Cursor(false);
    return Terminar(mensajeAnterior);
}

// Drops one trailing ';' from the trimmed recipients, so "a@x; " becomes "a@x"; without a trailing
// ';' the box is left untrimmed.
void EnvioCorreo::PasosEnvio::Empezar() {
    e_.BotonEnviarHabilitado = false;
    e_.Estado.clear();
    e_.Cursor(true);
    const QString paraRecortado = e_.Para.trimmed();
    if (paraRecortado.endsWith(QLatin1Char(';'))) e_.Para = paraRecortado.left(paraRecortado.size() - 1);
}

// The answer to a step's failure: the operator's own cancel needs no message
// nor answer; any other failure is shown and reported, and its answer kept.
int EnvioCorreo::PasosEnvio::Fallo(const ErrorLibreria& e) {
    // The cursor stays off while the operator reads the message, and comes back only for a retry.
    e_.Cursor(false);
    // A cancel answers abort at once, with no message and no error report.
    if (e.Numero == correo::ErrorCancelado) {
        cancelado_ = abandonar_ = true;
        return RespuestaAbortar;
    }
    AvisarErrorEnvio(e);
    const int r = RegistraError(e);
    if (r == RespuestaReintentar) {
        e_.Cursor(true);
        return r;
    }
    // Ignore ends this message too, as failed.
    if (r == RespuestaIgnorar)
        fallo_ = e;
    else
        abandonar_ = true;
    return RespuestaAbortar;
}

// The server of the account, and the addresses of the message.
bool EnvioCorreo::PasosEnvio::CuentaYDirecciones() {
    // Copies the server, credentials, CA file, wait time and the window's progress callback into
    // the SMTP configuration. It then validates both address fields, and an invalid address throws
    // into Fallo.
    return paso_([&] {
        const CuentaCorreo& cuenta = e_.cuenta_;
        const ServidorEnvio s = ServidorDeEnvio(cuenta);
        cfg_.Servidor = s.Servidor;
        cfg_.Puerto = s.Puerto;
        cfg_.SSL = s.SSL;
        cfg_.TLSDirecto = s.TLSDirecto;
        cfg_.Usuario = cuenta.UsuarioCorreo;
        cfg_.Clave = cuenta.ClaveCorreo;
        cfg_.ArchivoCA = Ajustes::Valor(QLatin1String(correo::AjusteArchivoCA));
        cfg_.SegundosEspera = SegundosEsperaCorreo();
        cfg_.Esperando = e_.ventana_.Esperando;
        m_.Para = e_.Para;
        // The display name as mail addresses write it: quoted when it holds
        // a comma, a semicolon, an angle bracket or a quote.
        m_.De = !cuenta.UsuarioCorreo.isEmpty() ? correo::TextoDireccion(cuenta.NombreRemitente, cuenta.UsuarioCorreo)
                                                : e_.De;
        m_.Asunto = e_.Asunto;
        correo::ValidarDirecciones(m_.Para);
        correo::ValidarDirecciones(m_.De);
    });
}

// The pictures of the page shown, each a step of its own.
bool EnvioCorreo::PasosEnvio::Imagenes() {
    const VentanaEnviar& v = e_.ventana_;
    // Each picture is a step of its own, so a retry repeats only that picture, and the loop ends
    // at the first stop.
    const QStringList imagenes = v.ImagenesPagina ? v.ImagenesPagina() : QStringList();
    const QString pagina = v.PaginaMostrada ? v.PaginaMostrada() : QString();
    bool sigue = true;
    for (qsizetype i = 0; sigue && i < imagenes.size(); ++i)
        sigue = paso_([&] { AgregarImagen(imagenes.at(i), i, pagina); });
    return sigue;
}

// A local picture goes as a related part named by its file and its place in
// the page; others are left alone.
void EnvioCorreo::PasosEnvio::AgregarImagen(const QString& src, qsizetype indice, const QString& pagina) {
    if (src.left(8).compare(QLatin1String("file:///"), Qt::CaseInsensitive) != 0) return;
    const QString nombre = NombreArchivoDesdeURL(src);
    if (nombre.isEmpty()) return;
    const QString local = QUrl(src).toLocalFile();
    // A page may name any file of the machine; only its own pictures go out.
    if (QFileInfo::exists(local) && !ImagenDeLaPagina(local, pagina)) {
        fuera_.append(local);
        return;
    }
    if (!QFileInfo(local).isFile() || !QFileInfo(local).isReadable())
        throw ErrorDeCorreo({correo::ErrorArchivo, QStringLiteral("No se puede leer el archivo: ") + src});
    // The third value joins the file name and the picture's index, for example logo.png0 and
    // logo.png2, so repeats of one file stay distinct.
    m_.Relacionadas.append({src, nombre, nombre + QString::number(indice)});
}

// The operator is told once per send of the pictures that stay at home.
void EnvioCorreo::PasosEnvio::AvisarImagenesFuera() {
    // Lists only pictures not yet warned about during this click, and adds them to the warned set,
    // so later recipients of a multiple send are not told again.
    QStringList nuevas;
    for (const QString& f : fuera_)
        if (!e_.imagenesAvisadas_.contains(f)) nuevas.append(f);
    if (nuevas.isEmpty()) return;
    e_.imagenesAvisadas_.unite(QSet<QString>(nuevas.begin(), nuevas.end()));
    e_.Cursor(false);
    MostrarMensaje(QStringLiteral("Estas im\u00e1genes de la p\u00e1gina no van en el correo: no est\u00e1n en la "
                                  "carpeta de la p\u00e1gina ni en la carpeta de trabajo.") +
                       CRLF + nuevas.join(CRLF),
                   EstiloInformacion, QStringLiteral("Aviso al Operador"));
    e_.Cursor(true);
}

// Only existing regular files that can be read go out.
bool EnvioCorreo::PasosEnvio::Adjuntos() {
    if (e_.Adjunto.isEmpty()) return true;
    // Adjunto holds paths separated by ';'. An empty piece, such as the one in "a;;b", fails as
    // unreadable, like a missing file.
    for (const QString& pieza : e_.Adjunto.split(QLatin1Char(';'))) {
        const bool sigue = paso_([&] {
            const QFileInfo fi(pieza);
            if (pieza.isEmpty() || !fi.isFile() || !fi.isReadable())
                throw ErrorDeCorreo(
                    {correo::ErrorArchivo, QStringLiteral("No se puede leer el archivo adjunto: ") + pieza});
            m_.Adjuntos.append(pieza);
        });
        if (!sigue) return false;
    }
    return true;
}

bool EnvioCorreo::PasosEnvio::Transportar() {
    return paso_([&] {
        try {
            // The transport's mail errors are converted so Fallo can show them by number; an
            // ErrorLibreria passes through as thrown.
            e_.transporte_(m_, cfg_);
        } catch (const correo::ErrorCorreo& e) { throw ErrorDeCorreo(e); }
    });
}

// Cancelled, stopped, failed as ignored, or sent.
bool EnvioCorreo::PasosEnvio::Terminar(const QString& mensajeAnterior) {
    // A cancel outranks a stop, and a stop outranks an ignored failure; only when none of these
    // happened is the message counted as sent.
    if (cancelado_) {
        // Nothing went out: the boxes stay as they were, ready to send again.
        e_.Mensaje = mensajeAnterior;
        e_.Estado = QStringList{QStringLiteral("Env\u00edo cancelado por el operador.")};
        e_.BotonEnviarHabilitado = true;
        return false;
    }
    // A stop returns false without logging, which ends the multiple-send loop.
    if (abandonar_) return false;
    // An ignored failure is logged with its text and returns true, so the next recipient is still
    // tried.
    if (fallo_) {
        e_.seEnvio = false;
        e_.EnvioFallido(fallo_->Descripcion);
        return true;
    }
    e_.Estado = QStringList{QStringLiteral("Mensaje enviado!")};
    for (const QString& f : fuera_) e_.Estado.append(QStringLiteral("Imagen no adjuntada: ") + f);
    // When a received mail was being answered, it is marked before the send is logged.
    ActualizaContestado(Datos().Usuario, e_.UIDLActual, e_.CuentaEmailActual);
    e_.seEnvio = true;
    e_.EnvioCorrecto();
    return true;
}

bool EnvioCorreo::UnEnvio() { return PasosEnvio(*this).Ejecutar(); }

// Logs the send first. With an event id the window is hidden and nothing is shown; otherwise the
// confirmation appears only for at most one chosen address, and only with MostrarAntes.
void EnvioCorreo::EnvioCorrecto() {
    RegistrarEnvio(false, QString(), QString());
    if (!IdEvento.isEmpty()) {
        Progreso.clear();
        if (ventana_.Ocultar) ventana_.Ocultar();
        return;
    }
    if (Destinatarios.size() - 1 <= 1 && MostrarAntes)
        MostrarMensaje(QStringLiteral("Mensaje enviado correctamente"), EstiloInformacion,
                       QStringLiteral("Estado de env\u00edo"));
    Progreso.clear();
}

// The failure text shows only with MostrarAntes; the send button is enabled again and the failure
// is logged with its text.
void EnvioCorreo::EnvioFallido(const QString& TextoError) {
    if (MostrarAntes)
        MostrarMensaje(
            QStringLiteral("El env\u00edo del Email fall\u00f3 por las posibles razones:: ") + CRLF + TextoError,
            EstiloAceptar, NombreEjecutable());
    Progreso.clear();
    Cursor(false);
    BotonEnviarHabilitado = true;
    RegistrarEnvio(true, TextoError, QString());
}

// Adds one row to v_ma_emailmov with the boxes, the server time, the user, the voucher and the
// status (OK or the error text). Each field is a step of its own: the first failure ends the chain
// without Update, and the recordset is still closed.
void EnvioCorreo::RegistrarEnvio(bool HayError, const QString& TextoError, const QString& CodigoActivador) {
    ControlErrores h(QString(), [](const ErrorLibreria& e, const QString&) { return RegistraError(e); });
    clsDatos& d = Datos();
    RecordsetPtr rs;
    if (!h([&] { rs = d.AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov"), 2, 3); })) return;
    bool nuevo = false;
    // Texts go in as texts: an empty box is stored as "", never as Null.
    auto fijar = [&](const char* campo, const QVariant& valor) {
        // A null QString becomes an empty one so the column receives text; any other value passes
        // unchanged.
        const QVariant v =
            (valor.typeId() == QMetaType::QString && valor.toString().isNull()) ? QVariant(QString("")) : valor;
        return h([&] { rs->Fields(campo).SetValue(v); });
    };
    if (h([&] {
            rs->AddNew();
            nuevo = true;
        }) &&
        fijar("De", De) && fijar("Para", Para) && fijar("Asunto", Asunto) && fijar("Mensaje", Mensaje) &&
        fijar("adjunto", Adjunto) && fijar("CodigoActivador", CodigoActivador) && fijar("FechaHora", FechaServidor()) &&
        fijar("Usuario", UsuarioLogeado) && fijar("TC", TC) && fijar("IdComprobante", IdComprobante) &&
        fijar("Status", HayError ? TextoError : QStringLiteral("OK")) && fijar("Cuenta", Cuenta) &&
        fijar("CuentaEmail", cuenta_.UsuarioCorreo) && fijar("Tipo", QStringLiteral("E")) && nuevo) {
        h([&] { rs->Update(); });
    }
    PasoSilencioso([&] { d.CerrarRecordset(rs); });
}

// Sets status HTML and contestadopor (the trimmed user) on the received mail with this uidl.
void EnvioCorreo::ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail) {
    // Sent mail has no uidl: without one there is no received mail to mark.
    if (UIDL.trimmed().isEmpty()) return;
    Datos().Ejecutar(QStringLiteral("Update V_MA_EMAILMOV set STATUS='HTML',contestadopor='") +
                     Apostrofes(Usuario.trimmed()) + QStringLiteral("' where uidl='") + Apostrofes(UIDL) +
                     QStringLiteral("'"));
}

// With a choice, Destinatarios becomes the blank lead entry plus the addresses, and Para shows the
// single address or, for two or more, the multiple-selection mark. No choice, or an empty one,
// clears Para and keeps Destinatarios.
void EnvioCorreo::ConsultarDirecciones() {
    const std::optional<QStringList> elegidas =
        ventana_.ElegirDirecciones ? ventana_.ElegirDirecciones() : std::nullopt;
    if (elegidas && !elegidas->isEmpty()) {
        Destinatarios = QStringList{QString()} + *elegidas;
        Para = elegidas->size() == 1 ? elegidas->first() : QString::fromLatin1(MarcaSeleccionMultiple);
    } else {
        Para.clear();
    }
}

// FileName is split at NUL characters. One piece is a full path; more pieces are a folder followed
// by names, so "C:/d", "a.txt", "b.txt" append C:/d/a.txt;C:/d/b.txt to Adjunto.
void EnvioCorreo::AgregarArchivosElegidos(const QString& FileName) {
    const QStringList piezas = FileName.split(QChar(0));
    auto agregar = [&](const QString& ruta) { Adjunto = Adjunto.isEmpty() ? ruta : Adjunto + QLatin1Char(';') + ruta; };
    if (piezas.size() == 1) {
        agregar(piezas.first());
        return;
    }
    QString carpeta = piezas.first();
    // The separator is added only when the folder lacks one of either kind.
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\'))) carpeta += QLatin1Char('/');
    for (qsizetype i = 1; i < piezas.size(); ++i) agregar(carpeta + piezas.at(i));
}

// Strips surrounding quotes and turns a URL into its local path. URLs that are not files, and
// anything AbrirloEjecutaria flags, are refused with a message instead of being opened.
void EnvioCorreo::AbrirAdjunto(QString QueArchivo, bool MostrarVentana) {
    // Opening never runs anything: only local files, and none that would run.
    QString local = QueArchivo.trimmed();
    if (local.size() >= 2 && local.startsWith(QLatin1Char('"')) && local.endsWith(QLatin1Char('"')))
        local = local.mid(1, local.size() - 2);
    // A scheme needs two or more characters before the colon, so a path such as C:/x is not taken
    // for a URL.
    static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    bool archivoLocal = true;
    if (esquema.match(local).hasMatch()) {
        const QUrl url(local);
        archivoLocal = url.isLocalFile();
        local = url.toLocalFile();
    }
    if (!archivoLocal || AbrirloEjecutaria(local)) {
        MostrarMensaje(
            QStringLiteral("El adjunto no se abre desde aqu\u00ed: ") +
                (archivoLocal
                     ? QStringLiteral(
                           "es un programa, un script o un lanzador de escritorio, y abrirlo lo ejecutar\u00eda.")
                     : QStringLiteral("no es un archivo.")) +
                CRLF + QueArchivo.trimmed(),
            EstiloCritico | EstiloAceptar, QStringLiteral("Aviso al Operador"));
        return;
    }
    // The text as given, not the cleaned path, is opened, quoted when it holds spaces and no quote
    // yet.
    if (QueArchivo.contains(QLatin1Char(' ')) && !QueArchivo.contains(QLatin1Char('"')))
        QueArchivo = QLatin1Char('"') + QueArchivo + QLatin1Char('"');
    Sistema().EjecutarArchivo(0, QString(), QueArchivo, QString(), QString(), MostrarVentana ? 6 : 0);
}

QString EnvioCorreo::ColorARGB(const QString& Color) { return ColorHTML(Color); }

}  // namespace lumbra
