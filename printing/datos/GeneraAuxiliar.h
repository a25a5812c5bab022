// Print data of sales-side vouchers: the per-workstation rows of AUX_MV_CPTE
// that the voucher report files print (header, section titles, tasks,
// supplies with their batch texts, footer, amount in words) and one row of
// AUX_MV_CPTEQR per voucher (electronic-invoice QR data and logo).
//
// AUX_MV_CPTE rows are keyed by ClaveEquipo() ("machine|user" as the system
// returns them); AUX_MV_CPTEQR rows by SeccionEquipo. A run deletes the
// workstation's rows first (unless asked to keep them), then writes, voucher
// by voucher, in the order the report prints them (the order of ID). A
// voucher's QR row is one, whichever workstation wrote it last: written
// again in place, never deleted first, the table's key keeping out a second.
//
// A run holds the reservation of the workstation's print rows
// (ReservaFilasImpresion): it waits for another print of this workstation
// to end, and one that waited past the command time-out writes nothing and
// says so. Where the engine would refuse a reader the write lock at once
// while another workstation writes (SQLite), the run is one transaction that
// takes the write lock first, waiting for it as any statement waits.
//
// Texts go into the rows whatever characters they hold, but for NUL, which no
// text column keeps (TextoGuardable): it is left out.
//
// Errors: a failing statement is passed over and the next one runs; a
// general failure (E_FAIL) ends the step that is running. Nothing is shown
// to the operator: a print row that could not be written is said in the
// result (Falla), for the caller to tell the operator and print nothing.
#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace lumbra {

// The general failure code of an automation call; an ErrorLibreria with this
// number ends the running step of the generation instead of being passed over.
inline constexpr long ErrorFallaGeneral = static_cast<long>(static_cast<qint32>(0x80004005u));

// What to prepare the print rows of: one voucher, a range of vouchers of
// one type, or a list.
// - TC: the voucher type, or "Todo" together with ListaID.
// - SucursalDesde/NumeroDesde/LetraDesde/ComplementoDesde: the first (or the
//   only) voucher; the Hasta members the last one (blank: the first alone).
// - FilasTitulo: rows of each section title block (the mail sending asks 3).
// - ListaID: V_MV_CPTE IDs separated by commas; ListaComprobantes: quoted
//   IdComprobante values separated by commas. Both must be lists of plain
//   values: anything else selects no voucher.
// - FiltroTarea: a task code: print that task of the voucher only.
// - ConservarFilas: keep the workstation's existing rows.
struct PedidoAuxiliar {
    QString TC;
    QString SucursalDesde;
    QString NumeroDesde;
    QString LetraDesde;
    QString ComplementoDesde;
    qint16 FilasTitulo = 0;
    QString SucursalHasta;
    QString NumeroHasta;
    QString LetraHasta;
    QString ComplementoHasta;
    QString ListaID;
    QString ListaComprobantes;
    QString FiltroTarea;
    bool ConservarFilas = false;
};

// What the preparation gives back: the type fitted to four characters
// ("  FC"), or the type looked up for "Todo"; how many vouchers the request
// found and got their rows (0: none, such as a number with no voucher);
// and, when a print row could not be written or an electronic voucher's QR
// image could not be made, why, naming the voucher and with the database's
// or the builder's reason (the rows are then incomplete and must not be
// printed; the first such failure is the one said). A selection that could
// not be read, or rows that stayed reserved by another print, count 0 with
// the reason in Falla: a caller reads Falla first.
struct ResultadoAuxiliar {
    QString TC;
    int Comprobantes = -1;
    QString Falla;
};

// The request for one voucher (complement 0), the form the mail sending and
// the voucher printouts ask for.
PedidoAuxiliar PedidoComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                 const QString& letra, qint16 filasTitulo = 3);

// Prepares the print rows the request selects.
ResultadoAuxiliar GeneraAuxiliarComprobantes(const PedidoAuxiliar& pedido);

// The tax agency's invoice QR builder, one object per voucher: CrearArchivo
// first (its text is stored with the voucher), then GenerarImagen with the
// thirteen QR values, which leaves the voucher's QR image in the file
// ArchivoImagenQR().
class GeneradorQR {
public:
    virtual ~GeneradorQR() = default;
    virtual QString CrearArchivo() = 0;
    virtual QString GenerarImagen(const QVariantList& valores) = 0;
};

// How a QR builder is created, once per voucher; by default the system's own
// builder (GeneradorQRAfip, QRAfip.h). Without a factory, or when it returns
// null or raises, the builder cannot be created: the QR row is still
// written, with empty QR data and without an image, and for an electronic
// voucher (one with its CAE) the result's Falla says that its QR could not
// be made, as it does when the builder fails or there is no work folder for
// the image. Returns the previous factory.
using FabricaGeneradorQR = std::function<std::unique_ptr<GeneradorQR>()>;
FabricaGeneradorQR EstablecerFabricaGeneradorQR(FabricaGeneradorQR fabrica);

// The tax agency's codes of a voucher type and of a document type. This
// system keeps no tables of its own: a voucher's row carries both codes
// (CodCpteAfip, and documentotipo as the code's digits), so the voucher type
// is `codigoFila`, the row's CodCpteAfip, and the document type the row's
// documentotipo, each when it is a number (blanks around it aside); 0 when
// the row holds none.
qint32 ObtenerCodCpteAfip(const QString& tipo, const QString& letra, bool esFCE, const QString& codigoFila);
qint32 ObtenerCodDocAfip(const QString& tipoDocumento);

// The file where the QR builder leaves the image: "AFIP-<process id>.PNG" in
// the private work folder (CarpetaTrabajo); "" when that folder cannot be
// made.
QString ArchivoImagenQR();

}  // namespace lumbra
