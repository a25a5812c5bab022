// What a click on a link of a detail page does, decided from the URL alone.
//
// Every detail window catches the browser's navigation before it happens and
// hands the URL to its routing function here. The answer says whether the
// navigation is cancelled and what, if anything, opens: which window, a new
// instance of it or its one shared instance, and the arguments of its
// Mostrar; or the suite's article program; or (account-detail window) a look
// at an account. The windows carry the answer out; nothing here touches a
// window, so the whole routing is tested as tables of URLs.
//
// Links are read with the page link protocol (pages/VinculoPagina.h): markers
// are found without regard to case, only in the address part of the URL (the
// last path segment), and values come back decoded. Each window cuts the
// letter and the account its own way:
//   - the voucher detail window, the stock, receipt, accounting and
//     account-detail windows take the letter up to the end of the address;
//   - the sales and purchase voucher window takes exactly one character after
//     "_LETRA_", and the account after "_CUENTA_" (voucher links) or
//     "_CABCUENTA_" (entry links).
#pragma once

#include <QString>

#include <optional>

namespace lumbra {

class clsDatos;

// The windows a link opens.
enum class VentanaDestino {
    Ninguna,
    Stock,        // FrmControlDiferenciasTCSTOCK
    Comprobante,  // FrmControlDiferenciasCBTEDetalle
    Recibo,       // FrmControlDiferenciasRECIBODetalle
    Contable,     // FrmControlDiferenciasCBTECTABLE
};

enum class AccionDestino {
    Seguir,             // not a link of ours: the browser navigates (Cancel False)
    Nada,               // a link that leads nowhere: cancelled, nothing opens
    AbrirVentana,       // open Ventana (new or shared), Mostrar, Show
    ProgramaArticulos,  // start the suite's article program for Articulo
    ConsultarCuenta,    // account-detail window: look Cuenta up, show the page again
};

struct DestinoVinculo {
    AccionDestino Accion = AccionDestino::Seguir;
    VentanaDestino Ventana = VentanaDestino::Ninguna;
    bool Compartida = false;  // the window's shared instance; else a new one
    QString TC, Sucursal, Numero, Letra;
    bool EsVenta = false;  // Stock, Comprobante and Recibo windows
    // The account argument of Mostrar (Comprobante and Contable windows);
    // nullopt when the argument is left out (the window takes it as "").
    std::optional<QString> Cuenta;
    QString Articulo;        // ProgramaArticulos
    QString CuentaConsulta;  // ConsultarCuenta

    // The navigation is cancelled for every link of ours.
    bool Cancelar() const { return Accion != AccionDestino::Seguir; }
    bool operator==(const DestinoVinculo&) const = default;
};

// The routing of each detail window's before-navigation handler.
DestinoVinculo RutearFrmConsCpteVtasDetalle(const QString& url);  // voucher detail window
DestinoVinculo RutearCBTEDetalle(const QString& url);             // sales and purchase voucher window
DestinoVinculo RutearTCSTOCK(const QString& url);                 // stock voucher window
DestinoVinculo RutearRECIBODetalle(const QString& url);           // receipt and payment window
DestinoVinculo RutearCBTECTABLE(const QString& url);              // accounting-entry window
DestinoVinculo RutearPopUp(const QString& url);                   // account-detail window

// Payments among the receipt and payment types ("PG", "OPG", "PGFP").
bool EsTipoPago(const QString& tc);

// The file name of the suite's article program, looked for in the current
// folder; replaceable (installations, tests).
QString ProgramaArticulos();
void EstablecerProgramaArticulos(const QString& nombre);

// Whether an article code can go on the article program's command line: a
// code holding "\" would change which program the launcher starts, and one
// holding ";", "@", "=", a double quote or a control character could add
// items of its own to the program's start-up parameters.
bool CodigoArticuloAdmisible(const QString& articulo);

// The program text handed to MenuExes for an article ("shell:" name
// " @idarticulo=" code right-aligned to 25), or "" when nothing is to start:
// no article program file in `carpeta` (a normal file of that name), or a
// code that is not admissible.
QString ComandoProgramaArticulos(const QString& articulo, const QString& carpeta);

// The account look-up of the account-detail window, and whether the account
// exists (read on `datos`; the code goes into the SQL with its apostrophes
// doubled). An empty code is no account.
QString SqlCuentaPopUp(const QString& cuenta);
bool ExisteCuentaPopUp(clsDatos& datos, const QString& cuenta);

}  // namespace lumbra
