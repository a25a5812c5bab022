#include "library/correo/Correo.h"

#include "library/base/clsSistema.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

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

namespace {

// A piece of an address list and the separator that ended it.
struct Pieza {
    QString Texto;
    QChar Separador;
};

// Walks a header text keeping track of its quoted strings (with their "\\"
// escapes) and comments in parentheses.
struct Recorrido {
    bool comillas = false;
    int comentario = 0;
    // Whether t[i] stands outside quotes and comments (the quote or
    // parenthesis that opens one is inside); steps i over an escaped
    // character.
    bool Fuera(const QString& t, qsizetype& i) {
        const QChar c = t.at(i);
        if ((comillas || comentario > 0) && c == QLatin1Char('\\') && i + 1 < t.size()) {
            ++i;
            return false;
        }
        if (comillas) {
            comillas = c != QLatin1Char('"');
            return false;
        }
        if (comentario > 0) {
            if (c == QLatin1Char('(')) ++comentario;
            if (c == QLatin1Char(')')) --comentario;
            return false;
        }
        if (c == QLatin1Char('"')) comillas = true;
        if (c == QLatin1Char('(')) comentario = 1;
        return !comillas && comentario == 0;
    }
};

// Splits at "," and ";" outside quotes, angle brackets and comments.
QList<Pieza> PartirLista(const QString& t) {
    QList<Pieza> r;
    QString actual;
    Recorrido recorrido;
    bool angulo = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype inicio = i;
        const QChar c = t.at(i);
        if (recorrido.Fuera(t, i)) {
            if (c == QLatin1Char('<')) angulo = true;
            if (c == QLatin1Char('>')) angulo = false;
            if (!angulo && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
                r.append({actual, c});
                actual.clear();
                continue;
            }
        }
        actual += t.mid(inicio, i - inicio + 1);
    }
    r.append({actual, QChar()});
    return r;
}

// Where the angle address of a piece starts and ends: the last "<" outside
// quotes and comments, and the ">" after it (the end of the text when
// missing). False when the piece has none.
bool BuscarAngulo(const QString& t, qsizetype& inicio, qsizetype& fin) {
    inicio = -1;
    Recorrido recorrido;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype k = i;
        if (recorrido.Fuera(t, i) && t.at(k) == QLatin1Char('<')) inicio = k;
    }
    if (inicio < 0) return false;
    fin = t.indexOf(QLatin1Char('>'), inicio);
    if (fin < 0) fin = t.size();
    return true;
}

// A display name as written: quotes removed and their escapes resolved,
// comments kept with their parentheses. With comentarios (a piece without
// angle brackets, the address and its comment) the comments go there instead,
// without their parentheses.
QString TextoNombre(const QString& t, QString* comentarios = nullptr) {
    QString r;
    bool comillas = false;
    int comentario = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        QChar c = t.at(i);
        const bool escapado = c == QLatin1Char('\\') && (comillas || comentario > 0) && i + 1 < t.size();
        if (escapado) c = t.at(++i);
        if (comentario > 0) {
            if (!escapado && c == QLatin1Char('(')) ++comentario;
            if (!escapado && c == QLatin1Char(')')) --comentario;
            if (!comentarios)
                r += c;
            else if (comentario > 0)
                *comentarios += c;
        } else if (comillas) {
            if (!escapado && c == QLatin1Char('"'))
                comillas = false;
            else
                r += c;
        } else if (c == QLatin1Char('"')) {
            comillas = true;
        } else {
            if (c == QLatin1Char('(')) comentario = 1;
            if (!comentarios || comentario == 0) r += c;
        }
    }
    return r.trimmed();
}

bool TieneAngulo(const QString& t) {
    qsizetype i = 0, f = 0;
    return BuscarAngulo(t, i, f);
}

// A piece that is only a part of the next mailbox's plain display name
// (Pérez, Juan <jp@x.com>): no address of its own, and a named mailbox
// follows.
bool ParteDeNombre(const QList<Pieza>& piezas, qsizetype i) {
    auto sinDireccion = [&](qsizetype k) {
        const QString& t = piezas.at(k).Texto;
        return !t.trimmed().isEmpty() && !t.contains(QLatin1Char('@')) && !TieneAngulo(t);
    };
    if (!sinDireccion(i)) return false;
    qsizetype j = i + 1;
    while (j < piezas.size() && sinDireccion(j)) ++j;
    return j < piezas.size() && TieneAngulo(piezas.at(j).Texto);
}

// A name that cannot stand as it is between the words of a header or in
// front of "<": it goes quoted.
bool NombreConEspeciales(const QString& nombre) {
    static const QRegularExpression especiales(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]"));
    return nombre.contains(especiales) || nombre.contains(QLatin1String("=?"));
}

QString EntreComillas(QString t) {
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

QList<Buzon> LeerDirecciones(const QString& texto) {
    const QList<Pieza> piezas = PartirLista(texto);
    QList<Buzon> r;
    QString nombrePrevio;
    for (qsizetype i = 0; i < piezas.size(); ++i) {
        if (ParteDeNombre(piezas, i)) {
            nombrePrevio += piezas.at(i).Texto + piezas.at(i).Separador;
            continue;
        }
        const QString t = nombrePrevio + piezas.at(i).Texto;
        nombrePrevio.clear();
        if (t.trimmed().isEmpty()) continue;
        Buzon b;
        qsizetype ini = 0, fin = 0;
        if (BuscarAngulo(t, ini, fin)) {
            b.Direccion = t.mid(ini + 1, fin - ini - 1).trimmed();
            b.Nombre = TextoNombre(t.left(ini));
        } else {
            QString comentarios;
            b.Direccion = TextoNombre(t, &comentarios);
            b.Nombre = comentarios.trimmed();
        }
        if (!b.Direccion.isEmpty()) r.append(b);
    }
    return r;
}

QString TextoDireccion(const QString& nombre, const QString& direccion) {
    const QString n = nombre.trimmed();
    return (NombreConEspeciales(n) ? EntreComillas(n) : n) + QLatin1Char('<') + direccion.trimmed() + QLatin1Char('>');
}

QStringList DireccionesDe(const QString& texto) {
    QStringList r;
    for (const Buzon& b : LeerDirecciones(texto)) r.append(b.Direccion);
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
    // Folded between addresses, and between a long name and its address, so
    // that a long list of recipients never makes a header line longer than
    // servers take (998 characters; 78 advised). The allowance leaves room
    // for the header's name before the list.
    constexpr qsizetype kAncho = 78 - 10;
    QByteArray r;
    qsizetype linea = 0;
    // Appends a word after its separator, on a new line when it would not fit.
    const auto Agregar = [&](const QByteArray& separador, const QByteArray& palabra) {
        const qsizetype primera = palabra.contains('\r') ? palabra.indexOf('\r') : palabra.size();
        if (!r.isEmpty() && linea + separador.size() + primera > kAncho) {
            r += separador.trimmed() + "\r\n ";
            linea = 1;
        } else {
            r += separador;
            linea += separador.size();
        }
        r += palabra;
        const qsizetype fin = palabra.lastIndexOf('\n');
        linea = fin < 0 ? linea + palabra.size() : palabra.size() - fin - 1;
    };
    for (const Buzon& b : LeerDirecciones(texto)) {
        const QByteArray separador = r.isEmpty() ? QByteArray() : QByteArrayLiteral(", ");
        const QByteArray direccion = b.Direccion.toUtf8();
        if (b.Nombre.isEmpty()) {
            Agregar(separador, direccion);
            continue;
        }
        // Non-ASCII names as encoded words (never inside quotes); ASCII
        // names quoted when they hold a special character.
        QByteArray n;
        if (!EsASCIIImprimible(b.Nombre))
            n = CodificarEncabezado(b.Nombre);
        else if (NombreConEspeciales(b.Nombre))
            n = EntreComillas(b.Nombre).toLatin1();
        else
            n = b.Nombre.toLatin1();
        Agregar(separador, n);
        Agregar(QByteArrayLiteral(" "), "<" + direccion + ">");
    }
    return r;
}

namespace {

// The part of a Message-ID after "@": the sender's domain as DNS writes it,
// else this machine's name, else "localhost".
QByteArray DominioIdMensaje(const QString& de) {
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    auto valido = [](const QByteArray& d) { return nombre.match(QString::fromLatin1(d)).hasMatch(); };
    const QStringList direcciones = DireccionesDe(de);
    if (!direcciones.isEmpty()) {
        const QString& a = direcciones.first();
        const qsizetype arroba = a.lastIndexOf(QLatin1Char('@'));
        const QByteArray d = arroba < 0 ? QByteArray() : QUrl::toAce(a.mid(arroba + 1));
        if (valido(d)) return d;
    }
    const QByteArray equipo = QUrl::toAce(Sistema().NombreEquipo());
    return valido(equipo) ? equipo : QByteArrayLiteral("localhost");
}

}  // namespace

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
    const QByteArray unico =
        opciones.IdUnico.isEmpty() ? QUuid::createUuid().toByteArray(QUuid::Id128) : opciones.IdUnico.toLatin1();
    r += "Message-ID: <" + unico + '@' + DominioIdMensaje(m.De) + '>' + CRLF;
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

// The dialogue with the server as far as it went: the last command sent
// (its verb, and the address of a RCPT) and the server's last reply. The
// AUTH line and the message text are never kept.
struct Dialogo {
    QByteArray verbo;         // "EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"...
    QByteArray destinatario;  // the address of the last RCPT
    QByteArray respuesta;     // the last reply line, without CR LF
    int codigo = 0;           // its code; 0 before any reply
    bool cerrando = false;    // QUIT sent: the rest is the goodbye
    std::atomic<bool> cancelar{false};
};

int Depurar(CURL*, curl_infotype tipo, char* datos, size_t n, void* usuario) {
    auto* d = static_cast<Dialogo*>(usuario);
    const QByteArray linea = QByteArray(datos, static_cast<qsizetype>(n)).trimmed();
    if (tipo == CURLINFO_HEADER_OUT) {
        const qsizetype blanco = linea.indexOf(' ');
        const QByteArray verbo = (blanco < 0 ? linea : linea.left(blanco)).toUpper();
        // The lines after AUTH (the credentials) are not commands.
        static const QList<QByteArray> verbos{"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                              "RCPT", "DATA", "RSET",     "QUIT", "NOOP"};
        if (!verbos.contains(verbo) || d->cerrando) return 0;
        // The goodbye after a failure must not hide what failed.
        if (verbo == "QUIT") {
            d->cerrando = true;
            return 0;
        }
        d->verbo = verbo;
        d->codigo = 0;
        d->respuesta.clear();
        if (verbo == "RCPT") {
            const qsizetype a = linea.indexOf('<'), b = linea.lastIndexOf('>');
            d->destinatario = a >= 0 && b > a ? linea.mid(a + 1, b - a - 1) : linea.mid(blanco + 1);
        }
    } else if (tipo == CURLINFO_HEADER_IN) {
        if (linea.size() >= 3 && !d->cerrando) {
            d->codigo = linea.left(3).toInt();
            d->respuesta = linea;
        }
    } else if (tipo == CURLINFO_DATA_OUT) {
        d->verbo = "DATA";
        d->codigo = 0;
    }
    return 0;
}

int Progreso(void* usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Dialogo*>(usuario)->cancelar ? 1 : 0;
}

// Where a send goes, checked before any connection is made.
struct DestinoSMTP {
    QString remitente;          // the sender's address alone
    QStringList destinatarios;  // the recipients' addresses alone
    int puerto = 25;
    QString nombreServidor;  // how the operator is told which server: its name and port
    bool tlsDirecto = false;
    QByteArray url;
    int segundos = SegundosEsperaPorDefecto;
};

// The addresses (no line break, a sender, a recipient), the port (blank: 25)
// and the server's name; raises ErrorCorreo for the first that is wrong.
DestinoSMTP ComprobarDestino(const Mensaje& m, const ConfiguracionSMTP& cfg) {
    ValidarDirecciones(m.De);
    ValidarDirecciones(m.Para);
    DestinoSMTP d;
    const QStringList remitente = DireccionesDe(m.De);
    if (remitente.isEmpty()) throw ErrorCorreo{ErrorFaltaRemitente, QStringLiteral("Falta el remitente del mensaje")};
    d.remitente = remitente.first();
    d.destinatarios = DireccionesDe(m.Para);
    if (d.destinatarios.isEmpty())
        throw ErrorCorreo{ErrorDestinatarioRechazado, QStringLiteral("Falta el destinatario del mensaje")};

    QString puerto = cfg.Puerto.trimmed();
    if (puerto.isEmpty()) puerto = QStringLiteral("25");
    bool puertoOk = false;
    d.puerto = puerto.toInt(&puertoOk);
    if (!puertoOk || d.puerto <= 0 || d.puerto > 65535)
        throw ErrorCorreo{ErrorSinConexion, QStringLiteral("Puerto SMTP no v\u00e1lido: ") + puerto};
    const QString servidor = cfg.Servidor.trimmed();
    if (servidor.isEmpty() || servidor.contains(QRegularExpression(QStringLiteral("[\\s/?#@]"))))
        throw ErrorCorreo{ErrorSinConexion,
                          QStringLiteral("No se pudo conectar con el servidor SMTP (servidor no v\u00e1lido)")};
    d.nombreServidor = servidor + QStringLiteral(" (puerto ") + QString::number(d.puerto) + QLatin1Char(')');
    d.segundos = cfg.SegundosEspera > 0 ? cfg.SegundosEspera : SegundosEsperaPorDefecto;

    // Port 465 is TLS from the first byte whatever the account's kind says.
    d.tlsDirecto = cfg.TLSDirecto || d.puerto == 465;
    QString host = servidor;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    d.url = (d.tlsDirecto ? QByteArray("smtps://") : QByteArray("smtp://")) + host.toUtf8() + ':' +
            QByteArray::number(d.puerto);
    return d;
}

// What the server refused, by the command it answered with an error: the
// text after the server's name, then the address refused (if any), ": " and
// the server's reply.
enum class Rechazado { Nadie, Remitente, Destinatario };
struct RechazoComando {
    const char* verbo;
    long numero;
    QStringView texto;
    Rechazado quien;
};
constexpr RechazoComando kRechazosComando[] = {
    {"AUTH", ErrorEnvioSMTP, u" rechaz\u00f3 el usuario o la contrase\u00f1a", Rechazado::Nadie},
    {"MAIL", ErrorRemitenteRechazado, u" rechaz\u00f3 al remitente ", Rechazado::Remitente},
    {"RCPT", ErrorDestinatarioRechazado, u" rechaz\u00f3 al destinatario ", Rechazado::Destinatario},
    {"DATA", ErrorMensajeRechazado, u" rechaz\u00f3 el mensaje", Rechazado::Nadie},
};

// curl's refusals without a refusing reply of the server: the text before
// the server's name and after it, then what ends it.
enum class Cola { Nada, Detalle, RespuestaODetalle, Segundos };
struct RechazoCurl {
    std::array<CURLcode, 4> codigos;  // CURLE_OK: none
    long numero;
    QStringView antes, despues;
    Cola cola;
};
constexpr RechazoCurl kRechazosCurl[] = {
    {{CURLE_LOGIN_DENIED},
     ErrorEnvioSMTP,
     u"El servidor de correo ",
     u" rechaz\u00f3 el usuario o la contrase\u00f1a: ",
     Cola::RespuestaODetalle},
    {{CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY},
     ErrorSinConexion,
     u"No se encontr\u00f3 el servidor de correo ",
     u"",
     Cola::Nada},
    {{CURLE_COULDNT_CONNECT, CURLE_URL_MALFORMAT},
     ErrorSinConexion,
     u"No se pudo conectar con el servidor de correo ",
     u": ",
     Cola::Detalle},
    {{CURLE_OPERATION_TIMEDOUT},
     ErrorSinConexion,
     u"El servidor de correo ",
     u" no respondi\u00f3 en ",
     Cola::Segundos},
    {{CURLE_USE_SSL_FAILED},
     ErrorSinTLS,
     u"El servidor de correo ",
     u" no ofrece una conexi\u00f3n segura (TLS)",
     Cola::Nada},
    {{CURLE_SSL_CONNECT_ERROR},
     ErrorSinTLS,
     u"No se pudo establecer una conexi\u00f3n segura (TLS) con el servidor de correo ",
     u": ",
     Cola::Detalle},
    {{CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CACERT_BADFILE, CURLE_SSL_ISSUER_ERROR, CURLE_SSL_PINNEDPUBKEYNOTMATCH},
     ErrorCertificado,
     u"El certificado del servidor de correo ",
     u" no es de confianza: ",
     Cola::Detalle},
    {{CURLE_GOT_NOTHING, CURLE_RECV_ERROR, CURLE_SEND_ERROR},
     ErrorSinConexion,
     u"Se cort\u00f3 la conexi\u00f3n con el servidor de correo ",
     u": ",
     Cola::Detalle},
};
// Any other refusal.
constexpr RechazoCurl kOtroRechazo = {
    {}, ErrorMensajeRechazado, u"El servidor de correo ", u" no acept\u00f3 el env\u00edo: ", Cola::Detalle};

// One SMTP session through libcurl: the handle with its options, the
// dialogue followed, and what the server refused.
class SesionSMTP {
public:
    SesionSMTP(const DestinoSMTP& destino, const QByteArray& mime, const ConfiguracionSMTP& cfg);
    ~SesionSMTP() { clave_.fill('\0'); }
    SesionSMTP(const SesionSMTP&) = delete;
    SesionSMTP& operator=(const SesionSMTP&) = delete;

    // The session, run to its end (or cancelled through `esperando`).
    CURLcode Enviar(const std::function<bool()>& esperando);
    // The error a failed session is told by.
    ErrorCorreo Rechazo(CURLcode r) const;

private:
    void Sobre(const QByteArray& mime);
    void Esperas();
    void Seguimiento();
    void Seguridad(const ConfiguracionSMTP& cfg);

    const DestinoSMTP& destino_;
    ManejadorCurl c_;
    char errores_[CURL_ERROR_SIZE] = {0};
    ListaCurl rcpt_;
    QByteArray desde_, usuario_, clave_, archivoCA_;
    Lectura lectura_{nullptr};
    Dialogo dialogo_;
};

SesionSMTP::SesionSMTP(const DestinoSMTP& destino, const QByteArray& mime, const ConfiguracionSMTP& cfg)
    : destino_(destino) {
    if (!c_.h) throw ErrorCorreo{ErrorEnvioSMTP, QStringLiteral("No se pudo iniciar el env\u00edo")};
    curl_easy_setopt(c_.h, CURLOPT_URL, destino_.url.constData());
    curl_easy_setopt(c_.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c_.h, CURLOPT_ERRORBUFFER, errores_);
    Esperas();
    Sobre(mime);
    Seguimiento();
    Seguridad(cfg);
}

// A server that takes the connection and says nothing, or stops answering,
// is given up after the limit: to connect (the TLS handshake included), for
// each reply, and while the message goes out.
void SesionSMTP::Esperas() {
    const long segundos = static_cast<long>(destino_.segundos);
    curl_easy_setopt(c_.h, CURLOPT_CONNECTTIMEOUT, segundos);
    curl_easy_setopt(c_.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, segundos);
    curl_easy_setopt(c_.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c_.h, CURLOPT_LOW_SPEED_TIME, segundos);
}

// The envelope (the addresses alone) and the MIME text.
void SesionSMTP::Sobre(const QByteArray& mime) {
    for (const QString& d : destino_.destinatarios)
        rcpt_.lista = curl_slist_append(rcpt_.lista, ('<' + d.toUtf8() + '>').constData());
    desde_ = '<' + destino_.remitente.toUtf8() + '>';
    lectura_.datos = &mime;
    curl_easy_setopt(c_.h, CURLOPT_MAIL_FROM, desde_.constData());
    curl_easy_setopt(c_.h, CURLOPT_MAIL_RCPT, rcpt_.lista);
    curl_easy_setopt(c_.h, CURLOPT_READFUNCTION, LeerDatos);
    curl_easy_setopt(c_.h, CURLOPT_READDATA, &lectura_);
    curl_easy_setopt(c_.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c_.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));
}

// The dialogue is followed to tell the operator what the server refused, and
// the progress calls let the operator cancel.
void SesionSMTP::Seguimiento() {
    curl_easy_setopt(c_.h, CURLOPT_DEBUGFUNCTION, Depurar);
    curl_easy_setopt(c_.h, CURLOPT_DEBUGDATA, &dialogo_);
    curl_easy_setopt(c_.h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c_.h, CURLOPT_XFERINFOFUNCTION, Progreso);
    curl_easy_setopt(c_.h, CURLOPT_XFERINFODATA, &dialogo_);
    curl_easy_setopt(c_.h, CURLOPT_NOPROGRESS, 0L);
}

// Implicit TLS on 465. Otherwise STARTTLS, required whenever the account
// logs in or asks for SSL (a server without it gets no password), and taken
// when offered for a mail without login. The server's certificate is always
// checked.
void SesionSMTP::Seguridad(const ConfiguracionSMTP& cfg) {
    usuario_ = cfg.Usuario.toUtf8();
    clave_ = cfg.Clave.toUtf8();
    const bool exigeTLS = cfg.SSL || !usuario_.isEmpty();
    if (!destino_.tlsDirecto)
        curl_easy_setopt(c_.h, CURLOPT_USE_SSL, static_cast<long>(exigeTLS ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c_.h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c_.h, CURLOPT_SSL_VERIFYHOST, 2L);
    archivoCA_ = QFile::encodeName(cfg.ArchivoCA.trimmed());
    if (!archivoCA_.isEmpty()) curl_easy_setopt(c_.h, CURLOPT_CAINFO, archivoCA_.constData());
    if (!usuario_.isEmpty()) {
        curl_easy_setopt(c_.h, CURLOPT_USERNAME, usuario_.constData());
        curl_easy_setopt(c_.h, CURLOPT_PASSWORD, clave_.constData());
    }
}

// The network work runs on a thread of its own; this thread waits for it,
// calling the caller back so its windows repaint and it may cancel.
CURLcode SesionSMTP::Enviar(const std::function<bool()>& esperando) {
    std::promise<CURLcode> fin;
    std::future<CURLcode> resultado = fin.get_future();
    std::thread trabajo([h = c_.h, p = std::move(fin)]() mutable { p.set_value(curl_easy_perform(h)); });
    try {
        if (esperando)
            while (resultado.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                if (!esperando()) dialogo_.cancelar = true;
    } catch (...) {
        dialogo_.cancelar = true;
        trabajo.join();
        throw;
    }
    trabajo.join();
    return resultado.get();
}

ErrorCorreo SesionSMTP::Rechazo(CURLcode r) const {
    if (r == CURLE_ABORTED_BY_CALLBACK && dialogo_.cancelar)
        return ErrorCorreo{ErrorCancelado, QStringLiteral("Env\u00edo cancelado por el operador")};
    const QString respuesta = QString::fromUtf8(dialogo_.respuesta);
    if (dialogo_.codigo >= 400) {
        for (const RechazoComando& k : kRechazosComando) {
            if (dialogo_.verbo != k.verbo) continue;
            QString texto = QStringLiteral("El servidor de correo ") + destino_.nombreServidor + k.texto.toString();
            if (k.quien == Rechazado::Remitente) texto += destino_.remitente;
            if (k.quien == Rechazado::Destinatario) texto += QString::fromUtf8(dialogo_.destinatario);
            return ErrorCorreo{k.numero, texto + QStringLiteral(": ") + respuesta};
        }
    }
    QString detalle = QString::fromUtf8(errores_).trimmed();
    if (detalle.isEmpty()) detalle = QString::fromUtf8(curl_easy_strerror(r));
    // The table's unused code places hold CURLE_OK, which is no refusal.
    const RechazoCurl* hallada =
        r == CURLE_OK ? std::end(kRechazosCurl)
                      : std::find_if(std::begin(kRechazosCurl), std::end(kRechazosCurl), [r](const RechazoCurl& k) {
                            return std::find(k.codigos.begin(), k.codigos.end(), r) != k.codigos.end();
                        });
    const RechazoCurl& causa = hallada == std::end(kRechazosCurl) ? kOtroRechazo : *hallada;
    QString texto = causa.antes.toString() + destino_.nombreServidor + causa.despues.toString();
    switch (causa.cola) {
        case Cola::Nada: break;
        case Cola::Detalle: texto += detalle; break;
        case Cola::RespuestaODetalle: texto += respuesta.isEmpty() ? detalle : respuesta; break;
        case Cola::Segundos: texto += QString::number(destino_.segundos) + QStringLiteral(" segundos"); break;
    }
    return ErrorCorreo{causa.numero, texto};
}

}  // namespace

void EnviarSMTP(const Mensaje& m, const QByteArray& mime, const ConfiguracionSMTP& cfg) {
    static std::once_flag inicio;
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const DestinoSMTP destino = ComprobarDestino(m, cfg);
    SesionSMTP sesion(destino, mime, cfg);
    const CURLcode r = sesion.Enviar(cfg.Esperando);
    if (r != CURLE_OK) throw sesion.Rechazo(r);
}

}  // namespace lumbra::correo
