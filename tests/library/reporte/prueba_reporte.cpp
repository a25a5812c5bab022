/*
 * Tests clsReporte through a GrabadorReporte installed on it, which records each print and each
 * call in order. The first test checks that assigned formulas, subreports, printer and port reach
 * the recorded print, and that destination and printer carry over to the next print. The second
 * makes the recorder's hook throw for one file: the error reaches the caller and that print is not
 * recorded.
 */
#include "library/reporte/clsReporte.h"

#include "library/datos/clsDatos.h"
#include "tests/support/GrabadorReporte.h"

#include <gtest/gtest.h>

using namespace lumbra;
using namespace lumbra::reporte;

TEST(Reporte, GuardaLoPedidoYLasPropiedadesSiguen) {
    clsReporte r;
    prueba::GrabadorReporte g;
    g.Instalar(r);
    r.AsignarFormulas({"A = '1'", "B = '2'", ""}, 0);
    r.Destino = r.DestinoImpresora;
    r.DriverImpresora("HP");
    r.NombreImpresora("HP");
    r.PuertoImpresora("LPT1");
    // The second formula slot, given as std::nullopt, is recorded without a value, not as an empty
    // string.
    r.Imprimir("x.rpt", {"+{T.ID}"}, "{T.A} = '1'", "DSN=x",
               {QString("F1"), std::nullopt, std::nullopt, QString("F4"), std::nullopt}, {"S1", "", ""});
    r.Finalizar(30);
    r.Imprimir("y.rpt", {""}, "", "DSN=x");
    ASSERT_EQ(g.Impresiones.size(), 2u);
    const auto& a = g.Impresiones[0];
    EXPECT_EQ(a.FormulasAsignadas, (QStringList{"A = '1'", "B = '2'", ""}));
    EXPECT_EQ(a.Formulas[0], QString("F1"));
    EXPECT_FALSE(a.Formulas[1].has_value());
    EXPECT_EQ(a.Subreportes[0], "S1");
    EXPECT_EQ(a.Impresora, "HP");
    EXPECT_EQ(a.Puerto, "LPT1");
    EXPECT_EQ(a.Destino, r.DestinoImpresora);
    // The second print keeps the destination and printer of the first.
    EXPECT_EQ(g.Impresiones[1].Destino, r.DestinoImpresora);
    EXPECT_EQ(g.Impresiones[1].Impresora, "HP");
    EXPECT_EQ(g.Llamadas,
              (QStringList{"AsignarFormulas", "DriverImpresora(HP)", "NombreImpresora(HP)", "PuertoImpresora(LPT1)",
                           "Imprimir(x.rpt)", "Finalizar(30)", "Imprimir(y.rpt)"}));
}

TEST(Reporte, UnMotorQueFallaLevantaElErrorYNoQuedaRegistrado) {
    clsReporte r;
    prueba::GrabadorReporte g;
    g.Instalar(r);
    int vistas = 0;
    // The hook sees every print, the failing one too, so vistas reaches 2 while only the good
    // print stays recorded.
    g.AlImprimir = [&](const Impresion& i) {
        ++vistas;
        if (i.Archivo == "malo.rpt") throw ErrorLibreria{20500, "Cannot open report", "Reporte"};
    };
    r.Destino = r.DestinoImpresora;
    r.Imprimir("bueno.rpt", {""}, "", "");
    EXPECT_THROW(r.Imprimir("malo.rpt", {""}, "", ""), ErrorLibreria);
    EXPECT_EQ(vistas, 2);
    ASSERT_EQ(g.Impresiones.size(), 1u);
    EXPECT_EQ(g.Impresiones[0].Archivo, "bueno.rpt");
    // Reiniciar brings Destino back to 0.
    r.Reiniciar();
    EXPECT_EQ(r.Destino, 0);
}
