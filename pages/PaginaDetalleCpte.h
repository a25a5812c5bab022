// The voucher detail page: one sales or purchase voucher written as an HTML
// page, top to bottom, straight from the database (company band, title,
// header block, seller, supplies, tasks and notes, payment means, totals,
// applied and applying vouchers, the work order of a budget, reception
// reports, action history, business unit and the entry link).
//
// Every line is written as the page format fixes it, Windows-1252 with CR LF;
// database text is HTML-escaped. The whole writer runs under one error
// handler ("Generar"): the operator's answer repeats the failing step (4),
// goes on with the next one (5) or leaves the writer (any other), which then
// closes the page as far as it was written. The file stays open until the
// writer is left, so that after a retry or an ignore the writing goes on.
//
// The voucher window of the linked pages writes a shorter form of the same
// page (FormaDetalleCpte::Cuenta set): its own page head, type descriptions
// from the numbering books, the purchase side and both application lists
// narrowed to an account that every voucher link and the entry link carry on,
// no annulled mark, no payment means, no currency, no receipt column, no
// work-order line, reception reports only for purchase orders.
#pragma once

#include "frame/RegistraError.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace lumbra {

class clsConsCptesVtas;

// The name of the page file of the voucher detail window.
inline QString ArchivoPaginaDetalleCpte() { return QStringLiteral("FrmConsCpteVtasDetalle.htm"); }

// The title every voucher page passes to the page head.
inline QString TituloPaginaDetalleCpte() { return QStringLiteral("BSC001CBTEdetalle"); }

// Writes the page of the voucher (iTC, iSucursal, iNumero, iLetra) into
// `archivo`, read from the sales views when EsVenta, else from the purchase
// views, on the main connection. `hoy` is the date the page shows and its head
// carries. `reportar` answers the errors (RegistraError when empty).
void GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                        const QString& iLetra, bool EsVenta, const clsConsCptesVtas& paginas,
                        const QDate& hoy = QDate::currentDate(), FuncionReportar reportar = {});

// The form of the page a writer asks for.
struct FormaDetalleCpte {
    // The first line of the page: the head of the window's page frame.
    QString Cabecera;
    // Set: the shorter page of the linked windows, narrowed to this account
    // (an empty account narrows to the rows without one).
    std::optional<QString> Cuenta;
};

void GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                        const QString& iLetra, bool EsVenta, const FormaDetalleCpte& forma,
                        const QDate& hoy = QDate::currentDate(), FuncionReportar reportar = {});

// The SQL texts of the page, as built for a key (for the trace and tests).
// `cuenta` set gives the texts of the shorter page narrowed to that account;
// `vinculada` the title of the shorter page.
namespace sql_detalle_cpte {
QString Titulo(const QString& iTC, bool vinculada = false);
QString Cabecera(const QString& iTC, const QString& idComprobante, bool EsVenta,
                 const std::optional<QString>& cuenta = std::nullopt);
// seccion: 0 supplies, 1 tasks, 2 notes. complemento: the header's
// IdComplemento (a Null one is compared with IS NULL).
QString Lineas(int seccion, const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento,
               const std::optional<QString>& cuenta = std::nullopt);
QString MediosPago(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra);
QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  const std::optional<QString>& cuenta = std::nullopt);
QString QueAplican(const QString& iTC, const QString& idComprobante,
                   const std::optional<QString>& cuenta = std::nullopt);
QString Presupuesto(const QString& iTC, const QString& idComprobante);
QString Recepciones(const QString& iTC, const QString& idComprobante);
QString Historial(const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento);
}  // namespace sql_detalle_cpte

}  // namespace lumbra
