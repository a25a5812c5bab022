// The frame of every generated page: the two style sheets ("Style.css" of the
// voucher pages and list pages, "Style_CtrlDIFF.css" of the difference
// control and the linked detail pages) and the page head that links one of
// them. Both are output formats: their texts are written exactly, byte for
// byte, as single-byte Windows-1252 lines ended by CR LF.
#pragma once

#include "frame/RegistraError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace lumbra {

enum class HojaEstilo {
    Documentador,        // "Style.css", 31 lines
    ControlDiferencias,  // "Style_CtrlDIFF.css", 29 lines
};

// The file name of a sheet ("Style.css" / "Style_CtrlDIFF.css").
QString NombreArchivoHoja(HojaEstilo hoja);
// The lines of a sheet, in order, without line ends.
QStringList LineasHojaEstilo(HojaEstilo hoja);
// Writes the sheet into the folder (a separator is added when missing),
// replacing any earlier file. Raises ErrorLibreria when the file cannot be
// created or written.
void EscribirHojaEstilo(HojaEstilo hoja, const QString& carpeta);

// The product name written into the generator element of every head.
QString NombreProducto();

// The page head: one text without line breaks, ending with "<BODY>" unless
// conMarcos is true. `fecha` is the date written into the head's comment
// (the day of writing).
QString CabeceraHTML(HojaEstilo hoja, const QString& titulo, bool conMarcos, const QDate& fecha);
QString CabeceraHTML(HojaEstilo hoja, const QString& titulo, bool conMarcos = false);

// Database or caller text put into a page: "&", "<" and ">" become entities
// and a character that Windows-1252 cannot hold becomes a numeric character
// reference; plain text comes out unchanged.
QString EscaparHtml(const QString& texto);

// The frame of one family of pages: its style sheet and the head that links
// it.
class MarcoHojaEstilo {
public:
    explicit MarcoHojaEstilo(HojaEstilo hoja) : hoja_(hoja) {}

    // Writes the sheet into the folder. Raises on failure.
    void writeStyleCSS(const QString& strDirectorio) const;
    // The head that links the sheet.
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames = false) const;
    // The same, with the date of the head's comment given (tests, reprints).
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames, const QDate& fecha) const;

private:
    HojaEstilo hoja_;
};

// The page-writer class of the voucher view. This module builds the page
// frame; the list pages and the account-level colours, which no window of
// the program calls, are built in pages/listas.
class clsConsCptesVtas : public MarcoHojaEstilo {
public:
    // Its sheet is "Style.css".
    clsConsCptesVtas() : MarcoHojaEstilo(HojaEstilo::Documentador) {}

    QString NombreArchivo;
    // True: the two-sided list pages read their customer-side sources.
    bool pClientes = false;

    // ---- List pages and account-level colours (pages/listas, library
    // lumbra_pages_listas). Each list page writes one whole file at the path
    // given, under one error handler ("Generar"); reads the main connection.

    // Answers the errors of the list pages (RegistraError when empty).
    FuncionReportar Reportar;
    // The date of the page heads (invalid: the day of writing).
    QDate FechaPaginas;
    // The program's folder, where the start page looks for its pictures
    // (empty: the folder of the executable).
    QString CarpetaPrograma;

    // Voucher list: sales or purchase headers passing the filters.
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados, const QString& Usuario = QString(), bool ConDetalle = false,
                   bool ConDetalleCpte = false);
    // Agenda entries; `Where` is the program's own condition clause.
    void writeHTML2(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Where);
    // Article consumption per account, customers (pClientes) or suppliers.
    void writeHTML4(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                    const QString& Cuenta_Hasta);
    // Cheques received (pClientes) or issued; `Where` is the program's own
    // condition clause.
    void writeHTML3(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Where);
    // The welcome page with the picture that `Cual` chooses.
    void writeHTMLInicio(const QString& strNombreArchivo, const QString& Cual = QString());
    // The level of an account code, judged by its length.
    QString ObtenerColorNivel(const QString& Cuenta) const;
    qint16 ObtenerProximaCuenta(const QString& Cuenta) const;
    qint16 ObtenerAnteriorCuenta(const QString& Cuenta) const;
    // Debit and credit of the entry lines per voucher type.
    void writeHTML5(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                    const QString& Cuenta_Hasta);
    // Customer debt per account ("CCRES" open balances, "CCDET" ledger);
    // blank account bounds are set to the customer range and written back.
    void writeHTML6(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Fecha_Desde, const QString& Fecha_Hasta, QString& Cuenta_Desde,
                    QString& Cuenta_Hasta, const QString& Tipo);
};

// The page frame of the difference control and of the linked detail pages:
// "Style_CtrlDIFF.css" and the head that links it. The difference-control
// list page and the account-level methods of the same class belong to the
// difference control itself.
class clsCtrlDiff_HTM : public MarcoHojaEstilo {
public:
    clsCtrlDiff_HTM() : MarcoHojaEstilo(HojaEstilo::ControlDiferencias) {}
};

}  // namespace lumbra
