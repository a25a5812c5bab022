#include "frame/ConexionVentana.h"

#include "frame/ConectarBase.h"
#include "library/base/EstadoProceso.h"

#include <QString>

#include <utility>

namespace lumbra {

namespace {

// The connection the program installed for its windows (empty: the default).
LUMBRA_ESTADO_PROCESO(FuncionConectarVentana, ConexionInstalada, "conexion de ventanas")

}  // namespace

FuncionConectarVentana EstablecerConexionVentana(FuncionConectarVentana f) {
    return std::exchange(ConexionInstalada(), std::move(f));
}

void ConectarVentana() {
    if (ConexionInstalada()) {
        ConexionInstalada()();
        return;
    }
    QString cadenaConexion;
    ConectarBase(false, QString(), cadenaConexion, 3);
}

}  // namespace lumbra
