#include "frame/ConexionVentana.h"

#include "frame/ConectarBase.h"
#include "library/base/EstadoProceso.h"

#include <QString>

#include <utility>

namespace lumbra {

namespace {

// The connection the program installed for its windows (empty: the default).
FuncionConectarVentana& ConexionInstalada() {
    static FuncionConectarVentana conexion;
    return conexion;
}

[[maybe_unused]] const bool kEstadoConexionVentana =
    RegistrarEstado(QStringLiteral("conexion de ventanas"), ConexionInstalada());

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
