// Filter lookups of the start-up window: F5, the button "F5 C&onsultar" and a
// right click on a filter box open the lookup that fits the box's Tag, write
// the chosen value back into the box and then act as if Enter had been
// pressed in it.
//
// Headless: the window is reached through VentanaFiltros, the lookup list
// through Consulta() (library/consulta/clsConsulta.h), which tests replace.
#pragma once

#include "lookups/FechaElegida.h"

#include <QString>

namespace lumbra {

// What the lookup needs of the window's filter boxes (TxtFields).
class VentanaFiltros {
public:
    virtual ~VentanaFiltros() = default;
    // Index of the box the lookup works on (CampoActual).
    virtual int CampoActual() const = 0;
    virtual QString Tag(int indice) const = 0;
    virtual QString Texto(int indice) const = 0;
    virtual void SetTexto(int indice, const QString& texto) = 0;
    // The box's data field (DataField).
    virtual QString CampoDatos(int indice) const = 0;
    // The box whose data field is `campo` (ignoring case), -1 when none.
    virtual int IndiceCampo(const QString& campo) const = 0;
    // The window's Enter in a box (TxtFields_KeyDown with 13 and no shift).
    virtual void PulsarEnter(int indice) = 0;
    // The date picker on `fecha` (clsUtilidades.ElegirFecha); false when
    // the operator closed it without choosing.
    virtual bool ElegirFecha(QString& fecha) = 0;
};

// The lookup of the box CampoActual. Failures of a lookup are reported
// through RegistraError (routine "ConsultarCampo"): retry runs the lookup
// again, any other answer leaves the box as it was.
void ConsultarCampo(VentanaFiltros& ventana);

// The fixed texts of the rules.
inline constexpr const char* SentenciaEstados = "SELECT DESCRIPCION,CODIGOESTADO FROM V_TA_STATUS ORDER BY DESCRIPCION";
inline constexpr const char* SentenciaUnidadesNegocio =
    "select codigo, descripcion from V_TA_UnidadNegocio order by codigo";

}  // namespace lumbra
