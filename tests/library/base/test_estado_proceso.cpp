// The process's state as one object: a copy of every registered piece put
// back at once, the program's environment variables among them.
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "tests/support/BaseProceso.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Adds nothing to prueba::BaseProceso; the tests declared with TEST_F run inside that base's setup
// and teardown.
class EstadoDelProceso : public prueba::BaseProceso {};

// A function-local static, so the counter already exists when the namespace-scope initializer
// below registers it, whatever order static initialization takes.
int& ContadorEstado() {
    static int n = 0;
    return n;
}
// Records the order in which the restore actions of pieces A and B run; the order test clears it,
// restores, then reads it.
QStringList& OrdenEstado() {
    static QStringList l;
    return l;
}
// Registers three pieces during static initialization: the counter through RegistrarEstado, and
// two pieces whose saver returns a Reponer action that appends its letter when run. The && chain
// stops at the first false, so false means a later registration was skipped; each test that needs
// the pieces asserts this first.
const bool kPiezasDePrueba =
    RegistrarEstado(QStringLiteral("contador de prueba"), ContadorEstado()) &&
    EstadoProceso::Registrar(QStringLiteral("orden de prueba A"),
                             [] { return EstadoProceso::Reponer([] { OrdenEstado() << QStringLiteral("A"); }); }) &&
    EstadoProceso::Registrar(QStringLiteral("orden de prueba B"),
                             [] { return EstadoProceso::Reponer([] { OrdenEstado() << QStringLiteral("B"); }); });

// FechaCorta is changed only after Guardar, so its expected value is whatever held at save time.
TEST_F(EstadoDelProceso, UnaCopiaVuelveConTodasSusPiezas) {
    ASSERT_TRUE(kPiezasDePrueba);
    ContadorEstado() = 7;
    Regional().SeparadorDecimal = QLatin1Char(',');
    const EstadoProceso copia = EstadoProceso::Guardar();
    ContadorEstado() = 99;
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().FechaCorta = QStringLiteral("yyyy-mm-dd");
    copia.Restaurar();
    EXPECT_EQ(ContadorEstado(), 7);
    EXPECT_EQ(Regional().SeparadorDecimal, QLatin1Char(','));
    EXPECT_EQ(Regional().FechaCorta, QStringLiteral("dd/mm/yyyy"));
    // The same copy serves again.
    ContadorEstado() = 1;
    // Restaurar works on a const copy, so one saved copy can be restored again and again.
    copia.Restaurar();
    EXPECT_EQ(ContadorEstado(), 7);
}

// A is listed before B, as registered, but restoring runs B's action first, so the list ends B, A.
// "regional" appears although this file never registers it.
TEST_F(EstadoDelProceso, LasPiezasVuelvenEnOrdenInverso) {
    ASSERT_TRUE(kPiezasDePrueba);
    const QStringList piezas = EstadoProceso::Piezas();
    EXPECT_LT(piezas.indexOf(QStringLiteral("orden de prueba A")), piezas.indexOf(QStringLiteral("orden de prueba B")));
    EXPECT_TRUE(piezas.contains(QStringLiteral("regional")));
    const EstadoProceso copia = EstadoProceso::Guardar();
    OrdenEstado().clear();
    copia.Restaurar();
    EXPECT_EQ(OrdenEstado(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

// B is unset when Guardar runs, so Restaurar removes the value set afterwards instead of leaving
// it.
TEST_F(EstadoDelProceso, LasVariablesDelProgramaVuelvenComoEstaban) {
    qputenv("LUMBRA_PRUEBA_ESTADO_A", "uno");
    qunsetenv("LUMBRA_PRUEBA_ESTADO_B");
    const EstadoProceso copia = EstadoProceso::Guardar();
    qputenv("LUMBRA_PRUEBA_ESTADO_A", "dos");
    qputenv("LUMBRA_PRUEBA_ESTADO_B", "nueva");
    qputenv("OTRA_PRUEBA_ESTADO", "ajena");
    copia.Restaurar();
    EXPECT_EQ(qgetenv("LUMBRA_PRUEBA_ESTADO_A"), QByteArray("uno"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("LUMBRA_PRUEBA_ESTADO_B"));
    // Variables that are not the program's are left alone.
    EXPECT_EQ(qgetenv("OTRA_PRUEBA_ESTADO"), QByteArray("ajena"));
    // Removed here by hand because Restaurar keeps it.
    qunsetenv("OTRA_PRUEBA_ESTADO");
}

// Two tests, in whichever order they run: what the first one leaves changed
// is not seen by the second.
TEST(EstadoEntrePruebas, UnaPruebaCambiaElEstado) {
    // Each value differs from what the next test expects: 41 against its EXPECT_NE, and a space
    // against the '.' separator.
    ContadorEstado() = 41;
    Regional().SeparadorMiles = QLatin1Char(' ');
    qputenv("LUMBRA_PRUEBA_ESTADO_C", "quedo");
    SUCCEED();
}

// Neither test uses the BaseProceso fixture, so these checks hold only if the changes above are
// undone between plain TEST cases too.
TEST(EstadoEntrePruebas, LaSiguienteNoLoVe) {
    EXPECT_NE(ContadorEstado(), 41);
    EXPECT_EQ(Regional().SeparadorMiles, QLatin1Char('.'));
    EXPECT_FALSE(qEnvironmentVariableIsSet("LUMBRA_PRUEBA_ESTADO_C"));
}

}  // namespace
