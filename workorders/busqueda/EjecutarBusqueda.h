// The search of the work-order window (F2, "F2 &Buscar"): the filters become
// the statement of the chosen mode, the grid is cleared, the result is opened
// forward-only and read into the grid by the fill of that mode. The window
// calls it with its boxes, its grid and its side of the load; everything here
// runs without widgets.
#pragma once

#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "workorders/busqueda/Busqueda.h"
#include "workorders/busqueda/Carga.h"
#include "workorders/busqueda/LlenadoOrdenes.h"

#include <functional>

namespace lumbra {

struct ResultadoBusqueda {
    // False when the search did not run: another load was in progress, or the
    // filters were refused (the message was shown).
    bool Ejecutada = false;
    bool Rechazada = false;     // refused because a load was running
    ConsultaBusqueda Consulta;  // what was built (the window keeps Rangos)
    ResultadoCarga Carga;
};

// The window's side of a search beyond the load: showing a message ("Aviso
// al Operador"), and laying the window out again for the mode.
struct InterfazBusqueda : InterfazCarga {
    std::function<void(const QString& texto)> Mensaje;
    std::function<void(bool tiempoRespuesta)> Disponer;
};

// The message title of the search's refusals.
inline constexpr const char* TituloAviso = "Aviso al Operador";
// The status label while the statement runs (the longest text a search puts
// there that does not come from the data).
inline constexpr const char* TextoConsultando = "Realizando consulta... Espere porfavor...";

// Runs a search. While it loads, CargaEnCurso() is true and a second call
// returns at once with Rechazada.
ResultadoBusqueda EjecutarBusqueda(clsDatos& datos, GrillaFlex& grilla, const FiltrosBusqueda& filtros,
                                   const InterfazBusqueda& ui);

}  // namespace lumbra
