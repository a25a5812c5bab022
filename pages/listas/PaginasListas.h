// The purchase-request page of the voucher detail window and the SQL texts of
// the list pages of clsConsCptesVtas (the list pages themselves are members of
// that class, declared in pages/MarcoPagina.h and written here).
//
// Values taken from callers go into the statements between apostrophes with
// the apostrophes doubled, so an ordinary value leaves the text as it is and
// no value can end the quoted literal. The `Where` clauses of the agenda and
// cheques pages are the program's own condition text and go in unchanged.
#pragma once

#include "frame/RegistraError.h"

#include <QDate>
#include <QString>

namespace lumbra {

class clsConsCptesVtas;

// The purchase-request page (SOLICITUDPNL and its lines) of the request
// iSucursal + iNumero + iLetra, joined as given; iTC names the title only.
// EsVenta is not used by this page.
void GenerarDetalleSolicitud(const QString& archivo, const QString& iTC, const QString& iSucursal,
                             const QString& iNumero, const QString& iLetra, bool EsVenta,
                             const clsConsCptesVtas& paginas, const QDate& hoy = QDate::currentDate(),
                             FuncionReportar reportar = {});

namespace sql_listas {
// Purchase request.
QString Solicitud(const QString& nroSolicitud);
QString LineasSolicitud(const QString& nroSolicitud);

// Voucher list: the header source, the condition text and the statement.
QString OrigenCabecera(bool pClientes, const QString& Tc_Origen);
QString CondicionLista(const QString& S, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                       const QString& Cuenta_Desde, const QString& Cuenta_Hasta, const QString& NombreLike,
                       const QString& Tc_Origen, const QString& Suc_Origen, const QString& Numero_Origen,
                       const QString& Letra_Origen, const QString& Usuario);
QString ConsultaLista(const QString& S, const QString& Tc_Origen, const QString& condicion);
// Whether a voucher's detail block shows payment lines (else item lines).
bool DetalleDePagos(const QString& tc);
QString DetalleItems(const QString& S, const QString& tc, const QString& idComprobante);
QString DetallePagos(const QString& tc, const QString& idComprobante);

// The bounds of the ranking, totals and debt pages: " WHERE "/" AND " and
// each given bound, in the order Fecha_Desde, Fecha_Hasta, Cuenta_Desde,
// Cuenta_Hasta.
QString CondicionRangos(const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                        const QString& Cuenta_Hasta);
QString Agenda(const QString& Where);
QString Ranking(bool pClientes, const QString& condicion);
QString Cheques(bool pClientes, const QString& Where);
QString TotalesPorComprobante(const QString& condicion);
// "" for a Tipo other than "CCRES" and "CCDET".
QString DeudaCuentas(const QString& Tipo, const QString& condicion);
}  // namespace sql_listas

}  // namespace lumbra
