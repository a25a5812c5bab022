#include "library/base/ZonaHoraria.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>
#include <QGuiApplication>

// Tests that draw (fonts, images, PDF) without windows: a GUI application on
// the off-screen platform unless the environment names another.
int main(int argc, char** argv) {
    lumbra::FijarZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    prueba::GuardarProcesoEnCadaPrueba();
    return RUN_ALL_TESTS();
}
