// The page of the stock voucher window (FrmControlDiferenciasTCSTOCK): one
// stock voucher under the difference-control page frame: company band,
// title, date and deposit, article lines (with a banner when the voucher is
// annulled), the vouchers it applies and that apply it, the reception reports
// of a purchase order, the action history, the business unit and the entry
// link. Every voucher named is a link of the page link protocol.
//
// Error handling as every page writer: one handler ("Generar"), the file open
// until the writer is left; retry repeats the failing step, ignore goes on,
// any other answer leaves the page as far as it was written.
#pragma once

#include "frame/RegistraError.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace lumbra {

class clsCtrlDiff_HTM;

// The page file of the window.
inline QString ArchivoPaginaDetalleStock() { return QStringLiteral("FrmControlDiferenciasTCSTOCK.htm"); }

// Writes the page of the stock voucher (iTC, iSucursal, iNumero, iLetra) into
// `archivo`. EsVenta chooses the action-history query only. `hoy` is the date
// the page shows and its head carries; `reportar` answers the errors
// (RegistraError when empty).
void GenerarDetalleStock(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                         const QString& iLetra, bool EsVenta, const clsCtrlDiff_HTM& paginas,
                         const QDate& hoy = QDate::currentDate(), FuncionReportar reportar = {});

// The SQL texts of the page, as built for a key.
namespace sql_detalle_stock {
QString Titulo(const QString& iTC);
QString Cabecera(const QString& iTC, const QString& idComprobante);
QString Lineas(const QString& iTC, const QString& idComprobante);
QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra);
QString QueAplican(const QString& iTC, const QString& idComprobante);
// The stock lines whose origin is the voucher: the origin id is the
// 13-character voucher id, as every voucher id is stored.
QString Recepciones(const QString& iTC, const QString& idComprobante);
// complemento: the header's IDCOMPLEMENTO (sales only; a Null one is
// compared with IS NULL).
QString Historial(const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento);
}  // namespace sql_detalle_stock

}  // namespace lumbra
