#include "tests/support/BaseProceso.h"
#include "workorders/Lumbra.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace lumbra;

// ---------------------------------------------------------------------------
// Layout

struct CasoDisposicion {
    const char* nombre;
    EntradaDisposicion entrada;
    int anchoDetalle, altoDetalle, anchoGrilla, altoGrilla, anchoParam;
    bool panel;
    Rect rectPanel;  // checked only with the pane visible
};

class Disposiciones : public prueba::BaseProcesoCon<CasoDisposicion> {};

TEST_P(Disposiciones, CalculaLaDisposicion) {
    const CasoDisposicion& c = GetParam();
    const Disposicion d = CalcularDisposicion(c.entrada);
    EXPECT_EQ(d.AnchoDetalle, c.anchoDetalle);
    EXPECT_EQ(d.AltoDetalle, c.altoDetalle);
    EXPECT_EQ(d.AnchoGrilla, c.anchoGrilla);
    EXPECT_EQ(d.AltoGrilla, c.altoGrilla);
    EXPECT_EQ(d.AnchoParam, c.anchoParam);
    EXPECT_EQ(d.PanelVisible, c.panel);
    if (c.panel) { EXPECT_EQ(d.Panel, c.rectPanel); }
}

EntradaDisposicion Entrada(int ancho, int alto, bool max, bool tr) {
    EntradaDisposicion e;
    e.AnchoVentana = ancho;
    e.AltoVentana = alto;
    e.Maximizada = max;
    e.ModoTiempoRespuesta = tr;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Lumbra, Disposiciones,
    ::testing::Values(
        // A 20000-twip-wide maximized window in response-time mode: the grid
        // starts at 0 in its frame, the pane sits 10 twips right of it.
        CasoDisposicion{"TiempoRespuesta20000",
                        Entrada(20000, 12000, true, true),
                        19600,
                        12000 - (1695 + 800),
                        15000,
                        12000 - 2495 - 300,
                        20000,
                        true,
                        {15010, 140, 4500, 12000 - 2495 - 300}},
        CasoDisposicion{"Ordenes20000", Entrada(20000, 12000, true, false), 19600, 9505, 19500, 9205, 20000, false, {}},
        // Not maximized: 600 instead of 800 below the parameters.
        CasoDisposicion{"NoMaximizada",
                        Entrada(15000, 9000, false, false),
                        14600,
                        9000 - 2295,
                        14500,
                        9000 - 2295 - 300,
                        15000,
                        false,
                        {}},
        // Too narrow for the frame: its width keeps the design value and the
        // grid is laid out from it; FrmParam still follows the window.
        CasoDisposicion{"Estrecha", Entrada(300, 9000, false, false), 13575, 6705, 13475, 6405, 300, false, {}},
        // Too low: the frame's height is refused, the grid's follows the kept one.
        CasoDisposicion{"Baja", Entrada(15000, 1000, false, false), 14600, 4455, 14500, 4155, 15000, false, {}},
        // Response-time mode in a window narrower than the pane: the grid's
        // width is refused (it keeps its design width), the pane's too.
        CasoDisposicion{"TiempoRespuestaEstrecha",
                        Entrada(4800, 9000, false, true),
                        4400,
                        6705,
                        11415,
                        6405,
                        4800,
                        true,
                        {11425, 140, 1815, 6405}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Disposicion, PartesDeLaDisposicionAnterior) {
    // A refused step keeps what the previous layout gave, not the design.
    Disposicion antes = CalcularDisposicion(Entrada(20000, 12000, true, false));
    const Disposicion d = CalcularDisposicion(Entrada(200, 200, false, false), antes);
    EXPECT_EQ(d.AnchoDetalle, 19600);
    EXPECT_EQ(d.AltoDetalle, 9505);
    EXPECT_EQ(d.AnchoGrilla, 19500);
    EXPECT_EQ(d.AnchoParam, 200);
}

// ---------------------------------------------------------------------------
// ObtieneIndex

TEST(ObtieneIndex, BuscaElEncabezadoSinEspaciosNiMayusculas) {
    GrillaFlex g;
    g.SetFixedCols(0);
    g.SetCols(5);
    g.SetTextMatrix(0, 0, "IdComprobante");  // column 0 never matches
    g.SetTextMatrix(0, 1, "  IdComprobante ");
    g.SetTextMatrix(0, 2, "NroFactura");
    g.SetTextMatrix(0, 3, "nrofactura");
    g.SetTextMatrix(0, 4, "FH_Factura");
    struct {
        const char* cual;
        int columna;
    } casos[] = {
        {"IDCOMPROBANTE", 1},
        {" idcomprobante  ", 1},
        {"NroFactura", 2},  // the first match wins
        {"fh_factura", 4},
        {"fecha", 5},
        {"", 5},
    };
    for (const auto& c : casos) EXPECT_EQ(IndiceColumnaEncabezado(g, c.cual), c.columna) << c.cual;
}

TEST(ObtieneIndex, GrillasDeUnaColumnaONinguna) {
    GrillaFlex g;
    g.SetCols(1);
    g.SetTextMatrix(0, 0, "fecha");
    EXPECT_EQ(IndiceColumnaEncabezado(g, "fecha"), 1);
    g.SetCols(0);
    EXPECT_EQ(IndiceColumnaEncabezado(g, "fecha"), 1);
    // Response-time headers: none of the date names of the export is there.
    g.SetCols(19);
    EXPECT_EQ(IndiceColumnaEncabezado(g, "fechaestinicio"), 19);
}

// ---------------------------------------------------------------------------
// Enter copy and the controls

TEST(CopiaEnter, SoloLaFechaDeFacturaPasaASuHasta) {
    for (int i = 0; i < CantidadTxtFields(); ++i) EXPECT_EQ(DestinoCopiaEnter(i), i == 3 ? 4 : -1) << i;
    EXPECT_EQ(TextoCopiaEnter("01/12/2026", ""), "01/12/2026");
    EXPECT_EQ(TextoCopiaEnter("01/12/2026", "   "), "01/12/2026");
    EXPECT_EQ(TextoCopiaEnter("01/12/2026", "31/12/2026"), "31/12/2026");
    // The boxes of the pair are the invoice dates.
    QString emisor, receptor;
    for (const CajaFiltro& c : CajasFiltro()) {
        if (c.Indice == 3) emisor = c.Campo;
        if (c.Indice == 4) receptor = c.Campo;
    }
    EXPECT_EQ(emisor, "FhFac_desde");
    EXPECT_EQ(receptor, "FhFac_Hasta");
}

TEST(Controles, CajasUnicasPorIndiceYCampo) {
    QSet<int> indices;
    QSet<QString> campos;
    for (const CajaFiltro& c : CajasFiltro()) {
        EXPECT_FALSE(indices.contains(c.Indice)) << c.Indice;
        indices.insert(c.Indice);
        const QString campo = QString::fromLatin1(c.Campo).toLower();
        EXPECT_FALSE(campos.contains(campo)) << c.Campo;
        campos.insert(campo);
        EXPECT_EQ(c.Posicion.alto, 285);
    }
    EXPECT_EQ(CajasFiltro().size(), 22u);
    EXPECT_EQ(CantidadTxtFields(), 27);
    for (const QString& campo : CamposOcultosTiempoRespuesta())
        EXPECT_TRUE(campos.contains(campo.toLower())) << campo.toStdString();
    // The captions the mode switch hides exist, with their texts.
    auto texto = [](bool l1, int i) {
        for (const EtiquetaFiltro& e : EtiquetasFiltro())
            if (e.EsLabel1 == l1 && e.Indice == i) return QString::fromUtf8(e.Texto);
        return QString();
    };
    EXPECT_EQ(texto(true, 3), "Fecha Vencimiento");
    EXPECT_EQ(texto(false, 3), "Hasta:");
    EXPECT_EQ(texto(true, 1), "Estado");
}
