#include "frame/ConexionVentana.h"

#include "frame/ConectarBase.h"

#include <QString>

#include <utility>

namespace lumbra {

namespace {

FuncionConectarVentana& Paso() {
    static FuncionConectarVentana paso;
    return paso;
}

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
