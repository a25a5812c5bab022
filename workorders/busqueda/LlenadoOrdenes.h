// The work-order mode of the grid: the columns taken from the cross-tab
// result, one row per work order with its invoice, state marks and last state
// in colour, then the state headers, the shading, the hidden blank columns
// and the yellow totals row.
#pragma once

#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "workorders/busqueda/Busqueda.h"
#include "workorders/busqueda/Carga.h"

#include <QString>

namespace lumbra {

class ConsultasOrden;
class LecturaAnticipada;

// How a load ended.
struct ResultadoCarga {
    long Leidos = 0;          // records taken from the result, kept or skipped
    long Filas = 0;           // rows written
    bool Abortada = false;    // stopped by the abort button
    bool Abandonada = false;  // an error whose answer ended the search
    long SinCargar = 0;       // rows left without their lookups (marked so)
};

// Headers of the grid (row 0) found by name.
namespace encabezados {
inline constexpr const char* FechaFactura = "FH_Factura";
inline constexpr const char* UltimoEstado = "Ultimo Estado";
}  // namespace encabezados

// The column of the invoice date, taken by its number.
inline constexpr int ColumnaFechaFactura = 13;

// What a cell shows of a lookup that was never made: the rows written before
// the bulk read of the lookups was ready, when the window was closed, or an
// error's answer ended the load, before the rows had their lookups; and the
// total of a column that holds such a cell.
inline constexpr const char* TextoSinCargar = "Sin cargar";

// The columns of the grid from the fields of the result, standing on the
// first kept record (widths of plain fields follow that record's sizes).
void EncabezadoOrdenes(Recordset& rs, GrillaFlex& grilla, const InterfazCarga& ui);
// Its three steps: the result's fields; column 13 titled "FH_Factura"; the
// last column titled "Ultimo Estado".
void EncabezadoCampos(Recordset& rs, GrillaFlex& grilla, const InterfazCarga& ui);
void EncabezadoFechaFactura(GrillaFlex& grilla, const InterfazCarga& ui);
void EncabezadoUltimoEstado(GrillaFlex& grilla, const InterfazCarga& ui);

// Shades every second data row (2, 4, ...) up to `ultimaFila` (Rows - 1 when
// not given) in the columns 1 to Cols - 2 with the button-face colour; makes
// row 1 current when row 0 was.
void AsignarOrdinal(GrillaFlex& grilla, int ultimaFila = -1);

// The header of a state column once the rows are in: the code, a blank, the
// description, "* " and the code fitted to 4; `descripcion` is "" for a code
// that is not in V_TA_STATUS.
QString EncabezadoEstado(const QString& encabezado, const QString& descripcion);
// Whether a header names a state column: exactly four characters whose
// leading number is above 0 ("0010", "12AB", "   1"; not "0000").
bool EsEncabezadoEstado(const QString& encabezado);

// Reads the open cross-tab result into the grid (which the search cleared)
// and runs the finishing steps. `opcionOrdenes` 3 keeps only work orders
// with an invoice recorded on them; the invoice-date bounds of the search
// (FacturaDesde, FacturaHasta) keep only work orders whose invoice passes
// them. Errors go through `h`, the search's handler.
// `anticipada`, when given, is a bulk read of the lookups started before the
// result was opened; the rows use it as soon as it is ready.
ResultadoCarga LlenarOrdenes(clsDatos& datos, Recordset& rs, GrillaFlex& grilla, const ConsultaBusqueda& consulta,
                             int opcionOrdenes, const InterfazCarga& ui, ControlErrores& h,
                             LecturaAnticipada* anticipada = nullptr);

}  // namespace lumbra
