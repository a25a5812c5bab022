// An amount typed beyond what an amount holds (the entry's amount boxes take
// twenty characters) is a failing step of the entry: reported, nothing
// written, never an exception out of the entry.
#include "accounting/diferencias/ScriptAsiento.h"
#include "tests/fuzz/ApoyoAsiento.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/Legible.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

class ImporteFueraDeRango : public prueba::BaseEmpresa {};

TEST_P(ImporteFueraDeRango, ElAsientoNoSeEscribe) {
    Ejecutar(QStringLiteral(
        "INSERT INTO MV_EJERCICIOS (Periodo,[FECHA DESDE],[FECHA HASTA]) VALUES (2026,'2026-01-01','2026-12-31')"));
    for (const char* caja : {"1D", "2H", "2D"}) {
        diferencias::FormularioAsiento f = apoyo::AsientoDePrueba();
        f.SetCampo(QString::fromLatin1(caja), QStringLiteral("99999999999999999999"));
        QStringList reportes;
        diferencias::ServiciosAsiento s;
        s.mensaje = [](const QString&, int, const QString&) { return 1; };
        s.reportar = [&](const ErrorLibreria& e, const QString& rutina) {
            reportes << QString::number(e.Numero) + QStringLiteral(" ") + rutina;
            return RespuestaAbortar;
        };
        EXPECT_NO_THROW(diferencias::ActualizarDatos(f, s)) << caja;
        EXPECT_TRUE(f.HuboError) << caja;
        EXPECT_TRUE(f.SqlTemp.isEmpty()) << caja;
        EXPECT_EQ(reportes, QStringList{QStringLiteral("6 ACTUALIZAR DATOS")}) << caja;
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ImporteFueraDeRango, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
