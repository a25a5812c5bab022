#include "frame/ConexionVentana.h"

#include "frame/ConectarBase.h"
#include "library/base/EstadoProceso.h"

#include <QString>

#include <utility>

namespace lumbra {

namespace {

FuncionConectarVentana& Paso() {
    static FuncionConectarVentana paso;
    return paso;
}

[[maybe_unused]] const bool kEstadoConexionVentana = RegistrarEstado(QStringLiteral("conexion de ventanas"), Paso());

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
