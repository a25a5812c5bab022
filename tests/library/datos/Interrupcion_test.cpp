// A statement running on another thread's connection is stopped at once by
// the interrupt made for that connection, on every engine: an aborted search
// must not wait for the long read made beside it.
#include "library/datos/Interrupcion.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace lumbra;

namespace {

class Interrupcion : public prueba::BaseProcesoCon<Motor> {};

TEST_P(Interrupcion, UnaSentenciaLargaTerminaConError) {
    const Motor motor = GetParam();
    std::mutex m;
    std::function<void()> interrumpir;
    std::atomic<bool> corriendo{false}, fallo{false}, termino{false}, sinManejador{false};
    QString error;
    std::thread hilo([&] {
        clsDatos c;
        prueba::ConectarBaseVacia(c, motor);
        {
            std::lock_guard<std::mutex> l(m);
            interrumpir = ManejadorInterrupcion(c);
            sinManejador = !interrumpir;
        }
        corriendo = true;
        if (sinManejador) return;
        try {
            // Minutes of work when nothing stops it.
            RecordsetPtr rs = c.AbrirRecordset(
                motor == Motor::PostgreSQL
                    ? QStringLiteral("SELECT COUNT(*) AS N FROM generate_series(1, 2000000000) AS s")
                    : QStringLiteral(
                          "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) "
                          "SELECT COUNT(*) AS N FROM c"));
            if (rs && !rs->Eof()) rs->ValorCampo(0);
        } catch (const ErrorLibreria& e) {
            fallo = true;
            error = e.Descripcion;
        }
        {
            std::lock_guard<std::mutex> l(m);
            interrumpir = nullptr;
        }
        c.Desconectar();
        termino = true;
    });
    while (!corriendo) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (sinManejador) {
        hilo.join();
        FAIL() << "no interrupt for this engine";
    }
    // Once the statement is under way, it is stopped (asked again until it
    // ends, in case the first request came before it started).
    for (int i = 0; i < 200 && !termino; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> l(m);
        if (interrumpir) interrumpir();
    }
    hilo.join();
    EXPECT_TRUE(fallo) << "the statement ran to its end";
    EXPECT_FALSE(error.isEmpty());
}

// Nothing running: the interrupt does nothing, and the next statement runs.
TEST_P(Interrupcion, SinSentenciaNoHaceNada) {
    clsDatos c;
    prueba::ConectarBaseVacia(c, GetParam());
    const std::function<void()> interrumpir = ManejadorInterrupcion(c);
    ASSERT_TRUE(static_cast<bool>(interrumpir));
    interrumpir();
    RecordsetPtr rs = c.AbrirRecordset(QStringLiteral("SELECT 1 AS N"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->ValorCampo(0).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, Interrupcion, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
