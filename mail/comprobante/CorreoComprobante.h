// A voucher or a page handed to the mail window: the voucher rendered through
// its report into a file of the configured format inside a new send folder
// and mailed from its template (VerificaeMail), an HTML page mailed as body
// and attachment (EnviarMail_Especial), and the recipient addresses of an
// account for a voucher type (ObtieneMailsContacto).
#pragma once

#include "mail/envio/VentanaCorreo.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace lumbra {

// A voucher mail: the account, the voucher type and number; PorPantalla
// shows the voucher on the screen and mails nothing; ForzarEnvio mails it
// without a template of its type.
struct PedidoCorreo {
    QString Cuenta, TC, IdComprobante;
    bool PorPantalla = false;
    bool ForzarEnvio = false;
};

// What the mail left: the account (a blank one becomes the voucher number),
// the type as the print data fitted it (right-aligned in four characters,
// "  FC"), and whether the voucher went to the screen.
struct ResultadoCorreo {
    QString Cuenta, TC;
    bool PorPantalla = false;
};

// Mails one stored voucher through the window `v`: the template of the type
// from V_MA_EMAIL (none: nothing happens unless ForzarEnvio), the print rows,
// the voucher printed to an HTML copy and to the attachment (PDF through the
// report export), the window filled from the template and the contacts, then
// shown, or sent at once when the template says SinConfirmacion. With
// PorPantalla the voucher goes to the screen and nothing is mailed. Each mail
// renders into a send folder of its own (CarpetaEnvioNueva). When the
// voucher is not found, its print rows cannot be written, the send folder
// cannot be made or the attachment file was not written by this mail's print,
// the operator is told and nothing is filled nor sent. Errors go to the error
// reporter ("Aceptar").
ResultadoCorreo VerificaeMail(VentanaCorreo& v, const PedidoCorreo& pedido);

// Prepares the window `v` to mail the HTML page file Arch: the page as
// message (its lines joined) and as attachment, the account's own address as
// recipient, the logged user's address as sender; the style sheet is
// rewritten beside it and the window shown. An empty Arch fills the sender
// and shows nothing. Failures (a page that cannot be read, the database)
// reach the caller as ErrorLibreria.
void EnviarMail_Especial(VentanaCorreo& v, const QString& Cuenta, const QString& Arch);

// The addresses of the account's contacts that take the voucher type
// (payments and receipts, work orders, purchase orders; any contact with an
// address for other types), joined by ";", else the account's own address.
// The type is compared trimmed ("  OT" is a work order).
QString ObtieneMailsContacto(const QString& TC, const QString& Cuenta);

// The report engine's file-type code of an attachment format (any case):
// HTML/HTM 22, RTF 15, XLS 25, PDF 31, RPT 7, anything else 0.
long TipoArchivoFormato(const QString& formato);

// The send folder of the second `momento`: the private work folder, then
// "E-MAILS", "ENVIOS", the short date ("/" as "-") and the time (":" as "."),
// each level created private (0700) without following links; the prints of
// one second share it. Raises ErrorLibreria when a level cannot be made.
// Ends in "/".
QString CarpetaEnvioCorreo(const QDateTime& momento);
// The send folder of one voucher mail at `momento`: the levels above, the
// last one made by this call alone (it existed: the time followed by "-2",
// "-3"..., the first name free), so no two mails share a folder. Raises
// ErrorLibreria when a level cannot be made. Ends in "/".
QString CarpetaEnvioNueva(const QDateTime& momento);
// The folder of the last VerificaeMail.
QString UltimaCarpetaEnvio();

// The clock of the send folders (tests fix it); returns the previous one.
using RelojCorreo = std::function<QDateTime()>;
RelojCorreo EstablecerRelojCorreo(RelojCorreo reloj);

}  // namespace lumbra
