#include "frame/ConexionVentana.h"

#include "frame/ConectarBase.h"

#include <QString>

namespace lumbra {

namespace {

FuncionConectarVentana& Paso() {
    static FuncionConectarVentana paso;
    return paso;
}

}  // namespace

FuncionConectarVentana EstablecerConexionVentana(FuncionConectarVentana f) {
    FuncionConectarVentana anterior = std::move(Paso());
    Paso() = std::move(f);
    return anterior;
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
