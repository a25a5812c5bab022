// The response-time mode of the grid: nineteen fixed columns, one row per work
// order with the dates of its steps (task start, real execution, cost budget,
// sales budget, approval, invoice) and the days between them.
#pragma once

#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "workorders/busqueda/Carga.h"
#include "workorders/busqueda/LlenadoOrdenes.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

namespace lumbra {

inline constexpr int ColumnasTiempoRespuesta = 19;

// Caption, width in "X" letters and header colour of each column, and
// whether its cells are dates.
struct ColumnaTiempoRespuesta {
    const char* Titulo;  // UTF-8
    int Letras;
    ColorVB Color;
    bool Fecha = false;
};
const std::array<ColumnaTiempoRespuesta, ColumnasTiempoRespuesta>& DefinicionTiempoRespuesta();

// One record of VT_TIEMPORESPUESTAZEL, the values as the view gives them
// (a Null as an invalid QVariant).
struct RegistroTiempoRespuesta {
    QVariant OT_NRO, ot_Fecha, FechaInicioTarea, razon_social, descclasificacion, Objetivo, codigomant,
        FechaEjecucionReal, PrCosto_Nro, prcosto_fecha, PrVenta_Nro, prventa_fecha, prventa_fechaAprobacion,
        prventa_aprobado, FacturaAnulada, factura_fecha;
};

// Runs one step of a row under the search's error handling; false leaves.
using PasoCelda = std::function<bool(const std::function<void()>&)>;
// Thrown by CeldasTiempoRespuesta when its step function answers "leave".
struct AbandonoCeldas {};

// The nineteen cells of a record. A date that cannot be read, or an objective
// mark that is neither true nor false, raises ErrorLibreria 13; with `paso`,
// each count and mark runs as a step of its own instead, and one passed over
// leaves its own cell empty.
std::array<QString, ColumnasTiempoRespuesta> CeldasTiempoRespuesta(const RegistroTiempoRespuesta& r,
                                                                   const PasoCelda& paso = {});

// Days from one date text to another (the date parts only); raises 13 when
// either is not a date.
long long DiasEntreTextos(const QString& desde, const QString& hasta);

// Lays the grid out for this mode: 2 rows, 19 columns, one fixed row, the
// captions (wrapped over three lines of "M"), widths and header colours.
void EncabezadoTiempoRespuesta(GrillaFlex& grilla, const InterfazCarga& ui);

// Loads the open result of the response-time query into the grid; the grid
// ends with one empty row after the records. Errors go through `h`. With
// `datos`, the connection `rs` was opened on, a result that must be counted
// is counted beside the reading (TotalCarga).
ResultadoCarga CargarTiempoRespuesta(Recordset& rs, GrillaFlex& grilla, const InterfazCarga& ui, ControlErrores& h,
                                     clsDatos* datos = nullptr);

}  // namespace lumbra
