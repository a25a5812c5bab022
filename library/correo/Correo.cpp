#include "library/correo/Correo.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace lumbra::correo {

namespace {

const QByteArray CRLF("\r\n");

bool EsASCIIImprimible(const QString& t) {
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// A path as the page names it (a plain path or a file:/// URL).
QString RutaLocal(const QString& ruta) {
    if (ruta.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return QUrl(ruta).toLocalFile();
    return ruta;
}

QByteArray LeerArchivo(const QString& ruta) {
    const QString local = RutaLocal(ruta);
    QFile f(local);
    if (local.isEmpty() || QFileInfo(local).isDir() || !f.open(QIODevice::ReadOnly))
        throw ErrorCorreo{ErrorArchivo, QStringLiteral("No se puede leer el archivo: ") + ruta};
    return f.readAll();
}

QByteArray TipoMime(const QString& nombre) {
    static const QMimeDatabase base;
    const QMimeType t = base.mimeTypeForFile(nombre, QMimeDatabase::MatchExtension);
    if (!t.isValid() || t.isDefault()) return "application/octet-stream";
    return t.name().toLatin1();
}

// A quoted parameter value (file names).
QByteArray ParametroNombre(const QString& nombre) {
    QString limpio = nombre;
    limpio.replace(QLatin1Char('"'), QLatin1Char('_'));
    limpio.replace(QLatin1Char('\r'), QLatin1Char('_'));
    limpio.replace(QLatin1Char('\n'), QLatin1Char('_'));
    return '"' + CodificarEncabezado(limpio) + '"';
}

QString SinControles(QString t) {
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char('_');
    return t;
}

struct Parte {
    QByteArray encabezados;  // each line ended by CR LF
    QByteArray cuerpo;       // ends with CR LF
    QByteArray Texto() const { return encabezados + CRLF + cuerpo; }
};

Parte Multiparte(const QByteArray& tipo, const QByteArray& limite, const QList<Parte>& partes) {
    Parte p;
    p.encabezados = "Content-Type: " + tipo + ";" + CRLF + "\tboundary=\"" + limite + "\"" + CRLF;
    for (const Parte& h : partes) p.cuerpo += "--" + limite + CRLF + h.Texto();
    p.cuerpo += "--" + limite + "--" + CRLF;
    return p;
}

}  // namespace

QByteArray Base64EnLineas(const QByteArray& datos) {
    const QByteArray b = datos.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 38 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) r += b.mid(i, 76) + CRLF;
    return r;
}

QByteArray CodificarEncabezado(const QString& texto) {
    if (EsASCIIImprimible(texto)) return texto.toLatin1();
    // Encoded words of at most 45 bytes of UTF-8 each, never splitting a
    // character, joined by folding white space.
    QList<QByteArray> palabras;
    QByteArray actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        qsizetype n = (texto.at(i).isHighSurrogate() && i + 1 < texto.size()) ? 2 : 1;
        const QByteArray u = texto.mid(i, n).toUtf8();
        i += n - 1;
        if (actual.size() + u.size() > 45) {
            palabras.append(actual);
            actual.clear();
        }
        actual += u;
    }
    if (!actual.isEmpty()) palabras.append(actual);
    QByteArray r;
    for (const QByteArray& p : palabras) {
        if (!r.isEmpty()) r += CRLF + ' ';
        r += "=?UTF-8?B?" + p.toBase64() + "?=";
    }
    return r;
}

QStringList DireccionesDe(const QString& texto) {
    QStringList r;
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    for (const QString& pieza : texto.split(separador)) {
        QString d = pieza.trimmed();
        const qsizetype a = d.lastIndexOf(QLatin1Char('<'));
        if (a >= 0) {
            const qsizetype b = d.indexOf(QLatin1Char('>'), a);
            d = d.mid(a + 1, b < 0 ? -1 : b - a - 1).trimmed();
        }
        if (!d.isEmpty()) r.append(d);
    }
    return r;
}

void ValidarDirecciones(const QString& texto) {
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            throw ErrorCorreo{
                ErrorDireccion,
                QStringLiteral(
                    "La direcci\u00f3n de correo no es v\u00e1lida: contiene un salto de l\u00ednea o un car\u00e1cter de control")};
}

QByteArray EncabezadoDirecciones(const QString& texto) {
    QList<QByteArray> piezas;
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    for (const QString& pieza : texto.split(separador)) {
        const QString d = pieza.trimmed();
        if (d.isEmpty()) continue;
        const qsizetype a = d.lastIndexOf(QLatin1Char('<'));
        if (a > 0) {
            const QString nombre = d.left(a).trimmed();
            QByteArray n = CodificarEncabezado(nombre);
            if (EsASCIIImprimible(nombre) &&
                nombre.contains(QRegularExpression(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]")))) {
                QString q = nombre;
                q.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                q.replace(QLatin1Char('"'), QLatin1String("\\\""));
                n = '"' + q.toLatin1() + '"';
            }
            piezas.append(n + " " + d.mid(a).toUtf8());
        } else {
            piezas.append(d.toUtf8());
        }
    }
    return piezas.join(", ");
}

QByteArray ArmarMIME(const Mensaje& m, const OpcionesMIME& opciones) {
    ValidarDirecciones(m.De);
    ValidarDirecciones(m.Para);
    static const QRegularExpression saltos(QStringLiteral("[\\r\\n]+"));
    const QString asunto = QString(m.Asunto).replace(saltos, QStringLiteral(" "));
    QString semilla = opciones.SemillaLimites;
    if (semilla.isEmpty()) semilla = QString::number(QRandomGenerator::global()->generate64(), 16);
    int numeroLimite = 0;
    auto limite = [&] {
        return QByteArray("----=_Lumbra_") + semilla.toLatin1() + '_' + QByteArray::number(++numeroLimite);
    };

    Parte html;
    html.encabezados =
        QByteArray("Content-Type: text/html; charset=\"utf-8\"") + CRLF + "Content-Transfer-Encoding: base64" + CRLF;
    html.cuerpo = Base64EnLineas(m.CuerpoHTML.toUtf8());

    // Outer structures first, so the boundary numbers follow the nesting.
    const QByteArray limiteMixto = m.Adjuntos.isEmpty() ? QByteArray() : limite();
    const QByteArray limiteRelacionado = m.Relacionadas.isEmpty() ? QByteArray() : limite();

    Parte cuerpo = html;
    if (!m.Relacionadas.isEmpty()) {
        QList<Parte> partes{html};
        for (const ParteRelacionada& r : m.Relacionadas) {
            Parte p;
            p.encabezados = "Content-Type: " + TipoMime(r.Nombre) + "; name=" + ParametroNombre(r.Nombre) + CRLF +
                            "Content-Transfer-Encoding: base64" + CRLF + "Content-ID: <" +
                            CodificarEncabezado(SinControles(r.ContentId)) + ">" + CRLF +
                            "Content-Location: " + CodificarEncabezado(r.Nombre) + CRLF;
            p.cuerpo = Base64EnLineas(LeerArchivo(r.Ruta));
            partes.append(p);
        }
        cuerpo = Multiparte("multipart/related; type=\"text/html\"", limiteRelacionado, partes);
    }
    if (!m.Adjuntos.isEmpty()) {
        QList<Parte> partes{cuerpo};
        for (const QString& ruta : m.Adjuntos) {
            const QByteArray datos = LeerArchivo(ruta);
            const QString nombre = QFileInfo(RutaLocal(ruta)).fileName();
            Parte p;
            p.encabezados = "Content-Type: " + TipoMime(nombre) + "; name=" + ParametroNombre(nombre) + CRLF +
                            "Content-Transfer-Encoding: base64" + CRLF +
                            "Content-Disposition: attachment; filename=" + ParametroNombre(nombre) + CRLF;
            p.cuerpo = Base64EnLineas(datos);
            partes.append(p);
        }
        cuerpo = Multiparte("multipart/mixed", limiteMixto, partes);
    }

    const QDateTime fecha = opciones.Fecha.isValid() ? opciones.Fecha : QDateTime::currentDateTime();
    QByteArray r;
    r += "From: " + EncabezadoDirecciones(m.De) + CRLF;
    r += "To: " + EncabezadoDirecciones(m.Para) + CRLF;
    r += "Subject: " + CodificarEncabezado(asunto) + CRLF;
    r += "Date: " + fecha.toString(Qt::RFC2822Date).toLatin1() + CRLF;
    r += QByteArray("MIME-Version: 1.0") + CRLF;
    r += cuerpo.Texto();
    return r;
}

namespace {

struct Lectura {
    const QByteArray* datos;
    qsizetype posicion = 0;
};

size_t LeerDatos(char* destino, size_t tam, size_t n, void* usuario) {
    auto* l = static_cast<Lectura*>(usuario);
    const qsizetype resto = l->datos->size() - l->posicion;
    const qsizetype k = qMin<qsizetype>(resto, static_cast<qsizetype>(tam * n));
    if (k > 0) {
        memcpy(destino, l->datos->constData() + l->posicion, static_cast<size_t>(k));
        l->posicion += k;
    }
    return static_cast<size_t>(k);
}

struct ListaCurl {
    curl_slist* lista = nullptr;
    ~ListaCurl() { curl_slist_free_all(lista); }
};

struct ManejadorCurl {
    CURL* h = curl_easy_init();
    ~ManejadorCurl() {
        if (h) curl_easy_cleanup(h);
    }
};

}  // namespace

void EnviarSMTP(const Mensaje& m, const QByteArray& mime, const ConfiguracionSMTP& cfg) {
    static std::once_flag inicio;
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    ValidarDirecciones(m.De);
    ValidarDirecciones(m.Para);
    const QStringList remitente = DireccionesDe(m.De);
    if (remitente.isEmpty()) throw ErrorCorreo{ErrorFaltaRemitente, QStringLiteral("Falta el remitente del mensaje")};
    const QStringList destinatarios = DireccionesDe(m.Para);
    if (destinatarios.isEmpty()) throw ErrorCorreo{ErrorEnvioSMTP, QStringLiteral("Falta el destinatario del mensaje")};

    QString puerto = cfg.Puerto.trimmed();
    if (puerto.isEmpty()) puerto = QStringLiteral("25");
    bool puertoOk = false;
    const int numeroPuerto = puerto.toInt(&puertoOk);
    if (!puertoOk || numeroPuerto <= 0 || numeroPuerto > 65535)
        throw ErrorCorreo{ErrorSinConexion, QStringLiteral("Puerto SMTP no válido: ") + puerto};
    const QString servidor = cfg.Servidor.trimmed();
    if (servidor.isEmpty() || servidor.contains(QRegularExpression(QStringLiteral("[\\s/?#@]"))))
        throw ErrorCorreo{ErrorSinConexion,
                          QStringLiteral("No se pudo conectar con el servidor SMTP (servidor no válido)")};

    const bool tlsDirecto = cfg.SSL && numeroPuerto == 465;
    QString host = servidor;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = (tlsDirecto ? QByteArray("smtps://") : QByteArray("smtp://")) + host.toUtf8() + ':' +
                           QByteArray::number(numeroPuerto);

    ManejadorCurl c;
    if (!c.h) throw ErrorCorreo{ErrorEnvioSMTP, QStringLiteral("No se pudo iniciar el envío")};
    char errores[CURL_ERROR_SIZE] = {0};
    ListaCurl rcpt;
    for (const QString& d : destinatarios)
        rcpt.lista = curl_slist_append(rcpt.lista, ('<' + d.toUtf8() + '>').constData());
    const QByteArray desde = '<' + remitente.first().toUtf8() + '>';
    const QByteArray usuario = cfg.Usuario.toUtf8();
    QByteArray clave = cfg.Clave.toUtf8();
    Lectura lectura{&mime};

    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, errores);
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(cfg.SegundosConexion));
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, desde.constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, rcpt.lista);
    curl_easy_setopt(c.h, CURLOPT_READFUNCTION, LeerDatos);
    curl_easy_setopt(c.h, CURLOPT_READDATA, &lectura);
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));
    // Implicit TLS on 465. Otherwise STARTTLS, required whenever the account
    // logs in or asks for SSL (a server without it gets no password), and
    // taken when offered for a mail without login.
    const bool exigeTLS = cfg.SSL || !usuario.isEmpty();
    if (!tlsDirecto)
        curl_easy_setopt(c.h, CURLOPT_USE_SSL, static_cast<long>(exigeTLS ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray archivoCA = QFile::encodeName(cfg.ArchivoCA.trimmed());
    if (!archivoCA.isEmpty()) curl_easy_setopt(c.h, CURLOPT_CAINFO, archivoCA.constData());
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c.h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c.h, CURLOPT_PASSWORD, clave.constData());
    }
    const CURLcode r = curl_easy_perform(c.h);
    clave.fill('\0');
    if (r == CURLE_OK) return;

    QString texto = QString::fromUtf8(errores).trimmed();
    if (texto.isEmpty()) texto = QString::fromUtf8(curl_easy_strerror(r));
    switch (r) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_URL_MALFORMAT:
            throw ErrorCorreo{ErrorSinConexion, QStringLiteral("No se pudo conectar con el servidor SMTP: ") + texto};
        case CURLE_USE_SSL_FAILED:
            throw ErrorCorreo{ErrorSinTLS,
                              QStringLiteral("El servidor SMTP no ofrece una conexi\u00f3n segura (TLS): ") + texto};
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            throw ErrorCorreo{ErrorCertificado,
                              QStringLiteral("El certificado del servidor SMTP no es de confianza: ") + texto};
        default: throw ErrorCorreo{ErrorEnvioSMTP, QStringLiteral("El servidor SMTP rechazó el envío: ") + texto};
    }
}

}  // namespace lumbra::correo
