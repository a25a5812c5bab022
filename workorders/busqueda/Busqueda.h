// The search of the work-order window: the filter boxes turned into the
// condition of the chosen mode (the cross-tab procedure of the work orders,
// or the response-time view) and the statement that reads it.
//
// Both sources get the condition in a different quoting: the procedure takes
// the whole condition as one apostrophe-quoted argument (so every apostrophe
// inside it is doubled once more), the view is read with a plain SELECT.
// Typed text is escaped for every level it crosses, so that no typed value
// changes the statement; ordinary values give the texts the users know.
#pragma once

#include "frame/RangoFiltro.h"

#include <QList>
#include <QMap>
#include <QString>

namespace lumbra {

// The texts of the filter boxes, found by their data field (ignoring case),
// and the options of the window.
struct FiltrosBusqueda {
    // Index of the selected order option (OptOrdenes): 0 pending, 1 finished,
    // 3 invoiced, 2 all (the window's default).
    int OpcionOrdenes = 2;
    // The "Tiempo de Respuesta" mode option.
    bool TiempoRespuesta = false;

    void Asignar(const QString& campo, const QString& texto) { cajas_.insert(campo.toLower(), texto); }
    // The text of a box; "" for a box the window does not have.
    QString Caja(const QString& campo) const { return cajas_.value(campo.toLower()); }

private:
    QMap<QString, QString> cajas_;
};

// The data fields of the filter boxes that the search reads.
namespace campos_filtro {
inline constexpr const char* FechaDesde = "Fecha_desde";
inline constexpr const char* FechaHasta = "Fecha_Hasta";
inline constexpr const char* VtoDesde = "Vto_desde";
inline constexpr const char* VtoHasta = "Vto_Hasta";
inline constexpr const char* InicioDesde = "FhI_desde";
inline constexpr const char* InicioHasta = "FhI_Hasta";
inline constexpr const char* FinDesde = "FhF_desde";
inline constexpr const char* FinHasta = "FhF_Hasta";
inline constexpr const char* FacturaDesde = "FhFac_desde";
inline constexpr const char* FacturaHasta = "FhFac_Hasta";
inline constexpr const char* Sucursal = "Sucursal_desde";
inline constexpr const char* Numero = "Nro_desde";
inline constexpr const char* Letra = "Letra_Desde";
inline constexpr const char* MotivoDesde = "Motivo_desde";
inline constexpr const char* MotivoHasta = "Motivo_Hasta";
inline constexpr const char* TecnicoDesde = "Tecnico_desde";
inline constexpr const char* TecnicoHasta = "Tecnico_hasta";
inline constexpr const char* CuentaDesde = "Cuenta_desde";
inline constexpr const char* CuentaHasta = "Cuenta_hasta";
inline constexpr const char* Estado = "Status";
}  // namespace campos_filtro

// What a search is to run.
struct ConsultaBusqueda {
    // False when the filters were refused; Mensaje then says why and there
    // is no statement.
    bool Valida = false;
    QString Mensaje;
    bool TiempoRespuesta = false;
    // The ranges handed to the WHERE builder (the window keeps them).
    QList<RangoFiltro> Rangos;
    // The WHERE text as built (with its "where " or " Where " head), and the
    // condition: that text without its first six characters.
    QString TextoWhere;
    QString Condicion;
    // The statement: "EXEC KV_CrossTabOT '<condicion>' " or the SELECT of
    // the response-time view.
    QString Sql;
    // The invoice-date bounds for the work-order fill, trimmed and fitted to
    // 15 characters ("" when the box is empty).
    QString FacturaDesde, FacturaHasta;
};

// Builds the search of the filters. Never touches the database. A date box
// of the mode (the invoice dates too, in work-order mode) whose text is no
// date, or a from-date after its to-date, refuses the search with the frame's
// message for a date range ("Fecha Desde Incorrecta , Campo : Fecha"). Raises
// ErrorLibreria only as the WHERE builder does (a number that does not fit).
ConsultaBusqueda ArmarConsultaBusqueda(const FiltrosBusqueda& filtros);

// The date test of the invoice: false when `fecha` is empty or both bounds
// are empty; otherwise desde <= fecha (when desde is given) and fecha <= hasta
// (when hasta is given), all read as dates (blanks around allowed). A text
// that is not a date raises ErrorLibreria 13.
bool WhereFecha(const QString& fecha, const QString& fechaHasta, const QString& fechaDesde);

// A typed text made safe between apostrophes that are nested `niveles` deep:
// every apostrophe doubled once per level (1: ' -> '', 2: ' -> '''').
QString EscaparComillas(const QString& texto, int niveles);

// The number parts of the work-order number as the search prepares them:
// the leading numeric value rounded and written with at least `digitos`
// digits when the text is not blank; "" when it is.
QString ParteNumero(const QString& texto, int digitos);

// The message shown when a state code of the state box is not a code.
QString MensajeEstadoIncorrecto(const QString& pieza);

}  // namespace lumbra
