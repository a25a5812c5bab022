/*
 * Builds the account-narrowed voucher page by filling a FormaDetalleCpte with the frame's page
 * head and the account, then handing the whole write to GenerarDetalleCpte. The sql_cbte_detalle
 * texts each forward to the matching sql_detalle_cpte builder with the same arguments, so this
 * page's queries are built by the voucher page's builders.
 */
#include "pages/vinculadas/PaginaCbteDetalle.h"

#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"

#include <utility>

namespace lumbra {

void GenerarDetalleCpteVinculada(const QString& archivo, const QString& iTC, const QString& iSucursal,
                                 const QString& iNumero, const QString& iLetra, bool EsVenta, const QString& Cuenta,
                                 const clsCtrlDiff_HTM& paginas, const QDate& hoy, FuncionReportar reportar) {
    FormaDetalleCpte forma;
    // The head gets the same `hoy` that GenerarDetalleCpte receives, so the date in the head and
    // the date the page shows agree.
    forma.Cabecera = paginas.getCabeceraHTML(TituloPaginaDetalleCpte(), false, hoy);
    forma.Cuenta = Cuenta;
    GenerarDetalleCpte(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, forma, hoy, std::move(reportar));
}

namespace sql_cbte_detalle {

// Unlike the stock page, this passes true as the second argument of the shared title builder.
QString Titulo(const QString& iTC) { return sql_detalle_cpte::Titulo(iTC, true); }

QString Cabecera(const QString& iTC, const QString& idComprobante, bool EsVenta, const QString& cuenta) {
    return sql_detalle_cpte::Cabecera(iTC, idComprobante, EsVenta, cuenta);
}

QString Lineas(int seccion, const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento,
               const QString& cuenta) {
    return sql_detalle_cpte::Lineas(seccion, iTC, idComprobante, EsVenta, complemento, cuenta);
}

QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  const QString& cuenta) {
    return sql_detalle_cpte::Aplicados(iTC, iSucursal, iNumero, iLetra, cuenta);
}

QString QueAplican(const QString& iTC, const QString& idComprobante, const QString& cuenta) {
    return sql_detalle_cpte::QueAplican(iTC, idComprobante, cuenta);
}

}  // namespace sql_cbte_detalle

}  // namespace lumbra
