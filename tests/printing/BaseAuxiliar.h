// What the print-data and receipt fixtures share: a company database with
// the configuration of two decimals and this machine's workstation section,
// the operator's messages kept (and answered `respuestaMensaje`), the
// statement trace, and the writer of configuration keys.
#pragma once

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "tests/support/BaseEmpresa.h"

#include <QString>

namespace prueba {

class BaseAuxiliar : public BaseEmpresa {
protected:
    void SetUp() override {
        BaseEmpresa::SetUp();
        lumbra::ConfiguracionGlobal = lumbra::TipoConfiguracionGlobal{};
        lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
        lumbra::SeccionEquipo = lumbra::ArmarSeccionEquipo();
        if (HasFatalFailure()) return;
        AtenderMensajes();
        TrazarSentencias();
    }

    // The key's TA_CONFIGURACION row, written again with `valor`.
    static void Config(const QString& clave, const QString& valor) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + Lit(clave));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (") + Lit(clave) +
                 QLatin1Char(',') + Lit(valor) + QLatin1Char(')'));
    }
};

}  // namespace prueba
