/*
 * Runs the tests as a core application with no GUI: time zone fixed, process state guarded,
 * databases removed per test.
 */
#include "library/base/ZonaHoraria.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
    lumbra::FijarZonaHoraria();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    prueba::GuardarProcesoEnCadaPrueba();
    return RUN_ALL_TESTS();
}
