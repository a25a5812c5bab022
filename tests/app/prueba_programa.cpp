// The program's start-up wiring: once InstalarPrograma has run, no seam that
// the lower layers call up through is empty, and the check names a seam left
// empty (a start-up that forgets one fails here, not in an office).
#include "accounting/ccosto/FrmConfirmaCCosto.h"
#include "app/programa/Programa.h"
#include "frame/EnlacesConsultas.h"
#include "frame/RegistraError.h"
#include "library/consulta/clsConsulta.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "tests/support/Legible.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <functional>

using namespace lumbra;

namespace {

TEST(Programa, InstalarProgramaNoDejaEnlacesVacios) {
    // A fresh process: nothing installed, and the check sees every seam.
    const QStringList antes = EnlacesVacios();
    EXPECT_EQ(antes.size(), 12) << antes.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(clsDatos::ProcedimientoRegistrado(QStringLiteral("KV_CrossTabOT")));

    InstalarPrograma();
    EXPECT_EQ(EnlacesVacios(), QStringList());
    EXPECT_TRUE(clsDatos::ProcedimientoRegistrado(QStringLiteral("KV_CrossTabOT")));
    EXPECT_FALSE(QCoreApplication::applicationVersion().isEmpty());
    // The check puts back what it looks at.
    EXPECT_EQ(EnlacesVacios(), QStringList());

    // Each seam left empty is named, and only that one.
    const struct {
        const char* nombre;
        std::function<void()> vaciar;
    } casos[] = {
        {"mensajes al operador", [] { EstablecerFuncionMensaje(nullptr); }},
        {"errores de la capa de datos", [] { clsDatos::SetManejadorError(nullptr); }},
        {"consultas al conectar", [] { RegistrarEnlacesConsultas({}); }},
        {"lista de consulta", [] { clsConsulta::EstablecerPresentador(nullptr); }},
        {"consulta de la capa de datos", [] { clsDatos::SetManejadorConsulta(nullptr); }},
        {"reporte en pantalla", [] { reporte::MotorReporte::Instancia().Pantalla = nullptr; }},
        {"reporte a impresora", [] { reporte::MotorReporte::Instancia().Impresora = nullptr; }},
        {"diálogo de impresión", [] { reporte::MotorReporte::Instancia().Dialogo = nullptr; }},
        {"reporte por correo", [] { reporte::MotorReporte::Instancia().Correo = nullptr; }},
        {"carpetas de reportes", [] { reporte::MotorReporte::Instancia().CarpetasConfiguradas = nullptr; }},
        {"confirmación de centros de costo", [] { EstablecerMostrarConfirmaCCosto(nullptr); }},
    };
    for (const auto& c : casos) {
        c.vaciar();
        EXPECT_EQ(EnlacesVacios(), QStringList{QString::fromUtf8(c.nombre)});
        InstalarPrograma();
    }
    EXPECT_EQ(EnlacesVacios(), QStringList());
}

}  // namespace
