// The receipt and payment page: one receipt (CB, CBCT, CBFP) or payment (PG,
// OPG, PGFP) written as an HTML page: company band, title, header block,
// payment means, the vouchers it was applied to, total with the amount in
// words, concept, discounts and retentions, action history, business unit
// and the link to the voucher's accounting entry.
//
// Every line is written as the page format fixes it, Windows-1252 with CR LF;
// database text is HTML-escaped. One error handler ("Generar"): 4 repeats the
// failing step, 5 goes on with the next one, any other answer leaves the
// writer; the file stays open until the writer is left.
#pragma once

#include "frame/RegistraError.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace lumbra {

class clsCtrlDiff_HTM;

// The file name of the receipt and payment window's page.
inline QString ArchivoPaginaRecibo() { return QStringLiteral("FrmControlDiferenciasRECIBODetalle.htm"); }
// The title the page passes to the page head.
inline QString TituloPaginaRecibo() { return QStringLiteral("BSC001RECIBOdetalle"); }

// Writes the page of the receipt or payment (iTC, iSucursal, iNumero, iLetra)
// into `archivo`; its header is read from the sales view when EsVenta, else
// from the purchase view. `hoy` is the date the page shows and its head
// carries; `reportar` answers the errors (RegistraError when empty).
void GenerarDetalleRecibo(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                          const QString& iLetra, bool EsVenta, const clsCtrlDiff_HTM& marco,
                          const QDate& hoy = QDate::currentDate(), FuncionReportar reportar = {});

// The applied vouchers are read from the purchase headers for a purchase
// page and for the payment types PG, OPG and PGFP.
bool AplicadosDeCompras(const QString& iTC, bool EsVenta);

// The SQL texts of the page, as built for a key (for the trace and tests).
namespace sql_detalle_recibo {
QString Titulo(const QString& iTC);
QString Cabecera(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta);
// cuentaCabecera: the header's account, whose own line is left out.
QString MediosPago(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                   const QString& cuentaCabecera);
QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  bool EsVenta);
// complemento: the sales header's IDCOMPLEMENTO (a Null one is compared with
// IS NULL); not used for purchases.
QString Historial(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  bool EsVenta, const QVariant& complemento);
}  // namespace sql_detalle_recibo

}  // namespace lumbra
