// The reservation of this workstation's print rows and the operator: a
// notice raised while the rows are held is shown once they are let go (by
// the outermost reservation, when its holder took them again), in the order
// raised, with its text, icon and title, whether the work ends normally or by
// an exception; a question is asked at once, since its answer steers the
// work still running.
#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "frame/ReservaImpresion.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseEmpresa.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumbra;

namespace {

class ReservaImpresion : public prueba::BaseEmpresa {
protected:
    void SetUp() override {
        BaseEmpresa::SetUp();
        if (HasFatalFailure()) return;
        SeccionEquipo = ArmarSeccionEquipo();
        prueba::ConectarOtra(Datos(), otra_);
        ASSERT_TRUE(otra_.Conectado());
        operador_.emplace(std::deque<int>{}, RespuestaIgnorar);
        operador_->Decidir = [this](const prueba::MensajeVisto& m) {
            // Whether another copy of the program could take the rows now.
            libres.append(otra_.TomarBloqueo(ReservaFilasImpresion::Nombre(SeccionEquipo), 0) != nullptr);
            return (m.estilo & 0x0F) == EstiloAbortarReintentarIgnorar ? RespuestaIgnorar : RespuestaAceptar;
        };
    }
    void TearDown() override {
        operador_.reset();
        otra_.Desconectar();
        BaseEmpresa::TearDown();
    }
    QStringList Vistos() const { return operador_->Textos(); }
    const QList<prueba::MensajeVisto>& Mensajes() const { return operador_->vistos; }

    QList<bool> libres;  // per message shown, in order

private:
    clsDatos otra_;
    std::optional<prueba::OperadorSimulado> operador_;
};

TEST_P(ReservaImpresion, LosAvisosSeMuestranCuandoSeSueltanLasFilas) {
    struct Final {
        const char* nombre;
        bool excepcion;
    };
    for (const Final f : {Final{"termina", false}, Final{"sale por una excepcion", true}}) {
        SCOPED_TRACE(f.nombre);
        libres.clear();
        const qsizetype antes = Mensajes().size();
        try {
            const ReservaFilasImpresion afuera;
            ASSERT_TRUE(afuera.Tomada());
            EXPECT_EQ(MostrarMensaje(QStringLiteral("primero"), EstiloCritico | EstiloAceptar,
                                     QStringLiteral("Aviso al Operador")),
                      RespuestaAceptar);
            {
                const ReservaFilasImpresion adentro;
                ASSERT_TRUE(adentro.Tomada());
                MostrarMensaje(QStringLiteral("segundo"), EstiloInformacion, QStringLiteral("Atenci\u00f3n"));
                EXPECT_EQ(MostrarMensaje(QStringLiteral("pregunta"), EstiloErrorPorDefecto, QStringLiteral("Error")),
                          RespuestaIgnorar);
            }
            MostrarMensaje(QStringLiteral("tercero"), EstiloAceptar, QStringLiteral("Aviso"));
            EXPECT_EQ(Vistos().mid(antes).join(QLatin1Char(',')).toStdString(), "pregunta");
            if (f.excepcion) throw std::runtime_error("corte");
        } catch (const std::runtime_error&) {}
        ASSERT_EQ(Vistos().mid(antes).join(QLatin1Char(',')).toStdString(), "pregunta,primero,segundo,tercero");
        EXPECT_EQ(libres, (QList<bool>{false, true, true, true}));
        const prueba::MensajeVisto& primero = Mensajes()[antes + 1];
        EXPECT_EQ(primero.estilo, EstiloCritico | EstiloAceptar);
        EXPECT_EQ(primero.titulo, QStringLiteral("Aviso al Operador"));
        const prueba::MensajeVisto& segundo = Mensajes()[antes + 2];
        EXPECT_EQ(segundo.estilo, EstiloInformacion);
        EXPECT_EQ(segundo.titulo, QStringLiteral("Atenci\u00f3n"));
    }
    // With the rows free, a notice is shown at once.
    libres.clear();
    MostrarMensaje(QStringLiteral("suelto"), EstiloAceptar, QStringLiteral("Aviso"));
    EXPECT_EQ(Vistos().last(), QStringLiteral("suelto"));
}

INSTANTIATE_TEST_SUITE_P(Motores, ReservaImpresion, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
