// The start of the difference window tests: a private work folder, the
// company database with a small demo (24 work orders), the period 2026 with
// two decimals, the user ADMIN, and the windows opened without the start-up
// connection. What it changes of the process goes back with the test
// (BaseProceso).
#pragma once

#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/ConexionVentana.h"
#include "frame/Configuracion.h"
#include "library/datos/clsDatos.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace apoyo {

inline void PrepararDemoDiferencias(lumbra::Motor motor) {
    static QTemporaryDir carpeta;
    qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.path().toUtf8());
    ConectarConEsquema(motor);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    lumbra::db::OpcionesDemo op;
    op.ordenes = 24;
    ASSERT_NO_THROW(lumbra::db::GenerarDemo(lumbra::Datos(), op));
    lumbra::ConfiguracionGlobal.PERIODO = 2026;
    lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    lumbra::UsuarioLogeado = QStringLiteral("ADMIN");
    lumbra::EstablecerConexionVentana([] {});
}

}  // namespace apoyo
