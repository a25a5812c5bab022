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

#include <functional>
#include <utility>

namespace lumbra::correo {

// Failure codes of the mail layer, the numbers the mail window tells apart.
// No connection: the server cannot be found or reached, does not answer in
// time, or drops the connection (0x80040213).
inline constexpr long ErrorSinConexion = -2147220973;
inline constexpr long ErrorFaltaRemitente = -2147220979;  // no sender (0x8004020D)
// The server refused the login: wrong user or password (0x80040211).
inline constexpr long ErrorEnvioSMTP = -2147220975;
inline constexpr long ErrorRemitenteRechazado = -2147220978;     // the server refused the sender (0x8004020E)
inline constexpr long ErrorDestinatarioRechazado = -2147220977;  // the server refused a recipient (0x8004020F)
inline constexpr long ErrorArchivo = 53;                         // a part's file cannot be read
// No TLS with the server: it offers none while the account logs in (the
// password is not sent), or the TLS handshake fails.
inline constexpr long ErrorSinTLS = -2147220960;
// The server's certificate is not trusted (or does not name the server).
inline constexpr long ErrorCertificado = -2147220959;
// An address holds a line break or another control character.
inline constexpr long ErrorDireccion = -2147220958;
// The operator cancelled the send while the server was awaited.
inline constexpr long ErrorCancelado = -2147220957;
// The server refused the message itself (its size, its content...).
inline constexpr long ErrorMensajeRechazado = -2147220956;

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
    QString De;    // From: an address as mail addresses are written (TextoDireccion)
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
    QString IdUnico;         // the Message-ID's part before "@"; empty: a new unique one
};

// The message as MIME text (CR LF line ends), with its Date and a Message-ID
// of its own, <unique@domain of the sender> (the machine's name when the
// sender has no domain), as receiving servers expect. Reads every related part and
// attachment; raises ErrorCorreo (ErrorArchivo) when one cannot be read, and
// ErrorDireccion when the From or To text holds a line break (no header can be
// smuggled in). Line breaks of the subject become blanks.
QByteArray ArmarMIME(const Mensaje& m, const OpcionesMIME& opciones = {});

// One mailbox of an address list: the display name (without its quotes) and
// the address alone.
struct Buzon {
    QString Nombre;
    QString Direccion;
};

// An address list read as mail addresses are written: mailboxes separated by
// "," or ";" outside quotes, angle brackets and parentheses; a display name
// may be quoted ("Pérez, Juan" <jp@x.com>, with \" and \\ inside the quotes)
// or plain (Juan <jp@x.com>). A piece without "@" in front of a named
// mailbox belongs to its name, so Pérez, Juan <jp@x.com> is one mailbox.
// Without angle brackets the piece is the address, and a comment in
// parentheses its name. Empty pieces are left out.
QList<Buzon> LeerDirecciones(const QString& texto);
// The text of one mailbox: the name, quoted when it holds a character that
// would change how the text is read, then "<" address ">"; the address alone
// when the name is blank.
QString TextoDireccion(const QString& nombre, const QString& direccion);

// Header helpers, public for their tests.
QByteArray CodificarEncabezado(const QString& texto);  // encoded words when needed
// One address list for From/To: each display name as a plain word, a quoted
// string, or RFC 2047 encoded words when it holds non-ASCII letters; a long
// list is folded between its addresses.
QByteArray EncabezadoDirecciones(const QString& texto);
QByteArray Base64EnLineas(const QByteArray& datos);  // 76-character lines, each ended by CR LF
// The bare addresses of an address list ("Name<a@b>; c@d" gives a@b and c@d).
QStringList DireccionesDe(const QString& texto);
// Raises ErrorDireccion when an address text holds CR, LF or another control
// character.
void ValidarDirecciones(const QString& texto);

// How long the server is awaited, by default: to connect (TLS included) and
// for each of its replies.
inline constexpr int SegundosEsperaPorDefecto = 30;

// Where and how the mail goes.
struct ConfiguracionSMTP {
    QString Servidor;
    QString Puerto;           // text as configured; blank gives 25
    bool SSL = false;         // STARTTLS required
    bool TLSDirecto = false;  // TLS from the first byte (always so on port 465)
    QString Usuario;          // login; empty: no authentication
    QString Clave;            // password (a secret: never logged nor shown)
    // The limit to connect and to each reply of the server; a server that
    // sends nothing for that long is given up.
    int SegundosEspera = SegundosEsperaPorDefecto;
    QString ArchivoCA;  // certificates to trust (PEM); empty: the system's
    // Called about every 50 ms on the caller's thread while the server is
    // awaited (the network work runs on a thread of its own): the caller
    // repaints its windows; false cancels the send. Empty: the caller just
    // waits.
    std::function<bool()> Esperando;
};

// The setting naming a PEM file of trusted certificates for the SMTP server
// (an installation with its own certificate authority).
inline constexpr const char* AjusteArchivoCA = "Correo/ArchivoCA";
// The setting of the seconds the server is awaited (default
// SegundosEsperaPorDefecto).
inline constexpr const char* AjusteSegundosEspera = "Correo/SegundosEspera";

// Sends the MIME text: envelope sender the address of m.De, one recipient
// per address of m.Para (the addresses alone, never their names). A login
// never crosses the network in the clear: with a user the session is TLS from
// the start (TLSDirecto, or port 465) or STARTTLS, required; without a user
// and without SSL, STARTTLS is used when the server offers it. Raises
// ErrorCorreo, its text naming the server: ErrorFaltaRemitente without a
// sender address, ErrorDireccion for an address with a line break,
// ErrorSinConexion when the server cannot be found or reached, does not
// answer in time or drops the connection, ErrorSinTLS when it offers no TLS
// for a login or the TLS handshake fails, ErrorCertificado when its
// certificate is not trusted, ErrorEnvioSMTP when it refuses the login,
// ErrorRemitenteRechazado, ErrorDestinatarioRechazado (naming the address) or
// ErrorMensajeRechazado when it refuses the sender, a recipient or the
// message, ErrorCancelado when cfg.Esperando asked to stop.
void EnviarSMTP(const Mensaje& m, const QByteArray& mime, const ConfiguracionSMTP& cfg);

}  // namespace lumbra::correo
