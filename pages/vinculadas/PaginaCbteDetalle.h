// The page of the voucher window of the linked pages
// (FrmControlDiferenciasCBTEDetalle): the voucher page in its shorter form,
// under the difference-control page frame ("Style_CtrlDIFF.css"), narrowed to
// an account. For a purchase the header, supplies, tasks and notes are read
// for that account only; for every voucher both application lists are; every
// voucher link of those lists and the entry link carry the account on, so
// that the next window is narrowed the same way.
#pragma once

#include "frame/RegistraError.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace lumbra {

class clsCtrlDiff_HTM;

// The page file of the window.
inline QString ArchivoPaginaCbteDetalle() { return QStringLiteral("FrmControlDiferenciasCBTEDetalle.htm"); }

// Writes the page of the voucher (iTC, iSucursal, iNumero, iLetra) narrowed
// to `Cuenta` into `archivo` (sales views when EsVenta, else purchase views).
// `hoy` is the date the page shows and its head carries; `reportar` answers
// the errors (RegistraError when empty).
void GenerarDetalleCpteVinculada(const QString& archivo, const QString& iTC, const QString& iSucursal,
                                 const QString& iNumero, const QString& iLetra, bool EsVenta, const QString& Cuenta,
                                 const clsCtrlDiff_HTM& paginas, const QDate& hoy = QDate::currentDate(),
                                 FuncionReportar reportar = {});

// The SQL texts of the page that the account or the shorter form changes (the
// others are those of the voucher page), as built for a key.
namespace sql_cbte_detalle {
QString Titulo(const QString& iTC);
QString Cabecera(const QString& iTC, const QString& idComprobante, bool EsVenta, const QString& cuenta);
// seccion: 0 supplies, 1 tasks, 2 notes; complemento: the sales header's
// IdComplemento.
QString Lineas(int seccion, const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento,
               const QString& cuenta);
QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  const QString& cuenta);
QString QueAplican(const QString& iTC, const QString& idComprobante, const QString& cuenta);
}  // namespace sql_cbte_detalle

}  // namespace lumbra
