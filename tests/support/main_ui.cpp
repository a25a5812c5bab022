#include "library/base/ZonaHoraria.h"
#include "library/navegador/Navegador.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    // The environment as the programs prepare it; the browser's sandbox
    // cannot start as root, and tests run under Xvfb.
    lumbra::FijarZonaHoraria();
    lumbra::Navegador::PrepararEntorno();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    prueba::GuardarProcesoEnCadaPrueba();
    return RUN_ALL_TESTS();
}
