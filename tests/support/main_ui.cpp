#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    // The browser's sandbox cannot start as root; tests run under Xvfb.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    prueba::GuardarProcesoEnCadaPrueba();
    return RUN_ALL_TESTS();
}
