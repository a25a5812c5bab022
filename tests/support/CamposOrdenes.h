// The fields of the work-order search and its column lists, shared by the
// tests of the database objects that give them and of the grid and panel.
#pragma once

#include <QStringList>

namespace prueba {

// The first fields of the work-order cross-tab (KV_CrossTabOT), in order: the
// work order's own, up to its other concepts; the storeroom supplies, the
// invoice date and the state columns follow.
inline QStringList CamposPropiosOrden() {
    return {"TC",
            "IdComprobante",
            "fecha",
            "fechaestinicio",
            "cuenta",
            "RazonSocial",
            "NroFactura",
            "Facturado",
            "ImporteInsumos",
            "ImporteServicios",
            "ImporteOtrosConceptos"};
}

// The fields a column configuration starts with, in order.
inline QStringList ColumnasPorDefecto() {
    return {"TC",     "IDCOMPROBANTE", "FECHA",          "FECHAESTINICIO",   "FECHAESTFIN",
            "CUENTA", "NOMBRE",        "ImporteInsumos", "ImporteServicios", "ImporteOtrosConceptos"};
}

// The fields of the response-time view (VT_TIEMPORESPUESTAZEL), in order.
inline QStringList CamposTiempoRespuesta() {
    return {"OT_TC",
            "OT_NRO",
            "OT_Fecha",
            "FechaInicioTarea",
            "razon_social",
            "descclasificacion",
            "Objetivo",
            "codigomant",
            "FechaEjecucionReal",
            "PrCosto_Nro",
            "prcosto_fecha",
            "PrVenta_Nro",
            "prventa_fecha",
            "prventa_fechaAprobacion",
            "prventa_aprobado",
            "FacturaAnulada",
            "factura_fecha"};
}

}  // namespace prueba
