// The two calls ConectarBase makes into the lookups module (which builds on
// this one, so it registers them at start-up). Until registered they do
// nothing.
#pragma once

#include <QString>

#include <functional>

namespace lumbra {

struct EnlacesConsultas {
    // Set-up of the lookup list: its connection text and definition file.
    std::function<void(const QString& cadenaConexion, const QString& archivoDefiniciones)> PrepararConsulta;
    // Writes the lookup-definition file when it is missing.
    std::function<void(const QString& archivoDefiniciones)> CreaConsultasDefault;
};

void RegistrarEnlacesConsultas(EnlacesConsultas enlaces);
const EnlacesConsultas& EnlacesConsultasActuales();

}  // namespace lumbra
