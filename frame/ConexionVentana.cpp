#include "frame/ConexionVentana.h"

#include "frame/ConectarBase.h"
#include "library/base/EstadoProceso.h"

#include <QString>

#include <utility>

namespace lumbra {

namespace {

LUMBRA_ESTADO_PROCESO(FuncionConectarVentana, Paso, "conexion de ventanas")

}  // namespace

FuncionConectarVentana EstablecerConexionVentana(FuncionConectarVentana f) {
    return std::exchange(Paso(), std::move(f));
}

void ConectarVentana() {
    if (Paso()) {
        Paso()();
        return;
    }
    QString cadenaConexion;
    ConectarBase(false, QString(), cadenaConexion, 3);
}

}  // namespace lumbra
