// Mail as the system sends it: an HTML message with related images (the
// pictures of the page, referenced by Content-ID) and file attachments, built
// as MIME text and handed to an SMTP server through libcurl.
//
// The message is UTF-8 throughout: headers with non-ASCII text become RFC 2047
// encoded words, every body part is base64 in lines of 76 characters.
#pragma once

#include "library/base/ErrorLibreria.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace lumbra::correo {

// Failure codes of the mail layer, the numbers the mail window tells apart.
inline constexpr long ErrorSinConexion = -2147220973;     // no connection to the server (0x80040213)
inline constexpr long ErrorFaltaRemitente = -2147220979;  // no sender (0x8004020D)
inline constexpr long ErrorEnvioSMTP = -2147220975;       // the server refused the mail (0x80040211)
inline constexpr long ErrorArchivo = 53;                  // a part's file cannot be read
// The server offers no TLS while the account logs in: the password is not sent.
inline constexpr long ErrorSinTLS = -2147220960;
// The server's certificate is not trusted (or does not name the server).
inline constexpr long ErrorCertificado = -2147220959;
// An address holds a line break or another control character.
inline constexpr long ErrorDireccion = -2147220958;

// Raised by the members below. The description never holds the password.
// It is the system's error type, so a handler reports it with its own number
// and text.
struct ErrorCorreo : ErrorLibreria {
    ErrorCorreo() = default;
    ErrorCorreo(long numero, QString descripcion) : ErrorLibreria{numero, std::move(descripcion), QString()} {}
};

// A file shown inside the HTML body: sent as a related part with this
// Content-ID (and its name as Content-Location).
struct ParteRelacionada {
    QString Ruta;       // path or file:/// URL of the file
    QString Nombre;     // file name given to the part
    QString ContentId;  // without angle brackets
};

struct Mensaje {
    QString De;    // From: "Name<address>" or an address
    QString Para;  // To: one address, or several separated by ";" or ","
    QString Asunto;
    QString CuerpoHTML;
    QList<ParteRelacionada> Relacionadas;
    QStringList Adjuntos;  // file paths, in order
};

// How the MIME text is made; tests fix the variable parts.
struct OpcionesMIME {
    QDateTime Fecha;         // invalid: now
    QString SemillaLimites;  // empty: a random one
};

// The message as MIME text (CR LF line ends). Reads every related part and
// attachment; raises ErrorCorreo (ErrorArchivo) when one cannot be read, and
// ErrorDireccion when the From or To text holds a line break (no header can be
// smuggled in). Line breaks of the subject become blanks.
QByteArray ArmarMIME(const Mensaje& m, const OpcionesMIME& opciones = {});

// Header helpers, public for their tests.
QByteArray CodificarEncabezado(const QString& texto);    // encoded words when needed
QByteArray EncabezadoDirecciones(const QString& texto);  // one address list for From/To
QByteArray Base64EnLineas(const QByteArray& datos);      // 76-character lines, each ended by CR LF
// The bare addresses of an address list ("Name<a@b>; c@d" gives a@b and c@d).
QStringList DireccionesDe(const QString& texto);
// Raises ErrorDireccion when an address text holds CR, LF or another control
// character.
void ValidarDirecciones(const QString& texto);

// Where and how the mail goes.
struct ConfiguracionSMTP {
    QString Servidor;
    QString Puerto;    // text as configured; blank gives 25
    bool SSL = false;  // port 465: TLS from the start; other ports: STARTTLS required
    QString Usuario;   // login; empty: no authentication
    QString Clave;     // password (a secret: never logged nor shown)
    int SegundosConexion = 30;
    QString ArchivoCA;  // certificates to trust (PEM); empty: the system's
};

// The setting naming a PEM file of trusted certificates for the SMTP server
// (an installation with its own certificate authority).
inline constexpr const char* AjusteArchivoCA = "Correo/ArchivoCA";

// Sends the MIME text: envelope sender from m.De, one recipient per address
// of m.Para. A login never crosses the network in the clear: with a user the
// session is TLS from the start (SSL on port 465) or STARTTLS, required;
// without a user and without SSL, STARTTLS is used when the server offers it.
// Raises ErrorCorreo: ErrorFaltaRemitente without a sender address,
// ErrorDireccion for an address with a line break, ErrorSinConexion when the
// server cannot be reached, ErrorSinTLS when it offers no TLS for a login,
// ErrorCertificado when its certificate is not trusted, ErrorEnvioSMTP when it
// refuses the login or the mail.
void EnviarSMTP(const Mensaje& m, const QByteArray& mime, const ConfiguracionSMTP& cfg);

}  // namespace lumbra::correo
