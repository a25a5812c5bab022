// The process's state around each test: what a test changes of it (regional
// settings, the report object, hooks, the connection, session globals,
// configuration caches) is put back when the test ends, so that no test
// depends on those run before it. Every fixture derives from BaseProceso
// (BaseProcesoCon<P> for a parameterised one), or from BaseEmpresa, which adds
// the company database.
#pragma once

#include "library/base/EstadoProceso.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace prueba {

// Copies the process's state and starts from the regional defaults; puts the
// copy back when it goes.
class GuardaProceso {
public:
    GuardaProceso();
    ~GuardaProceso();
    Q_DISABLE_COPY(GuardaProceso)

private:
    lumbra::EstadoProceso estado_;
};

// The fixture `Base` with the guard: taken before the fixture's own
// constructor and SetUp, restored after its TearDown and destructor.
template <class Base>
class ConProcesoGuardado : public Base {
private:
    GuardaProceso guarda_;
};

using BaseProceso = ConProcesoGuardado<::testing::Test>;
template <class P>
using BaseProcesoCon = ConProcesoGuardado<::testing::TestWithParam<P>>;

// Every test of the program, fixture or not, runs inside the guard too (the
// test main calls it before RUN_ALL_TESTS).
void GuardarProcesoEnCadaPrueba();

}  // namespace prueba
