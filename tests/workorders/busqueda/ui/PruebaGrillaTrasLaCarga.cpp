// The grid as the user meets it after F2 on the demo database, in both modes:
// it shows its first row, and the keys, dates and totals it holds are shown
// whole (no cell of theirs needs more room than its column gives, as the
// cells are drawn: their font, bold or plain, and the margins beside the
// text).
#include "workorders/ui/FrmLumbra.h"

#include "db/Demo.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "tests/workorders/busqueda/ui/ApoyoLumbra.h"
#include "workorders/busqueda/Carga.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace lumbra;

namespace {

class GrillaTrasLaCarga : public prueba_lumbra::VentanaSobreDemo {
protected:
    // The demo as ./run makes it, with fewer work orders: many more rows than
    // the grid shows at once.
    void SetUp() override {
        Abrir(QStringLiteral("demo-grilla"), [](clsDatos& b) { db::GenerarDatosBenchmark(b, 300); });
    }

    // The mode option clicked, then F2 in the branch box, as pressed on the
    // keyboard: the search runs inside the key press.
    void Buscar(bool tiempoRespuesta) {
        QTest::mouseClick(v->OptOpcion[tiempoRespuesta ? 1 : 0], Qt::LeftButton);
        ASSERT_TRUE(v->OptOpcion[tiempoRespuesta ? 1 : 0]->isChecked());
        QLineEdit* caja = prueba_lumbra::Caja(*v, "Sucursal_desde");
        ASSERT_TRUE(prueba_lumbra::Enfocar(*v, caja));
        QTest::keyClick(caja, Qt::Key_F2);
        ASSERT_FALSE(CargaEnCurso());
        // The grid reaches the view at the next turns of the event loop.
        prueba::Pausa(50);
    }
};

// A picture of the window into the folder LUMBRA_CAPTURAS names, for a look.
void Capturar(QWidget* w, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("LUMBRA_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(nombre));
}

// The columns of keys and dates of each mode, by header.
const std::set<QString>& ColumnasOrdenes() {
    static const std::set<QString> c{"IDCOMPROBANTE", "NROFACTURA", "FECHA", "FECHAESTINICIO", "FH_FACTURA"};
    return c;
}
bool ColumnaTiempoRespuesta(int c) {
    // The dates, and the work-order number.
    static const std::set<int> columnas{0, 1, 2, 8, 10, 12, 14, 16};
    return columnas.count(c) > 0;
}

TEST_P(GrillaTrasLaCarga, MuestraLaPrimeraFilaYLasClavesFechasYTotalesEnteros) {
    for (const bool tiempoRespuesta : {false, true}) {
        SCOPED_TRACE(tiempoRespuesta ? "tiempo de respuesta" : "ordenes");
        Buscar(tiempoRespuesta);
        if (HasFatalFailure()) return;
        Capturar(v, QStringLiteral("grilla-%1-%2.png")
                        .arg(prueba::NombreMotor(GetParam()), tiempoRespuesta ? "tiempo" : "ordenes"));
        VistaGrilla* vista = v->MSFlexGrid1;
        GrillaFlex& g = *vista->Grilla();
        ASSERT_GT(g.Rows(), 100);

        // The first row is the first one in view, and the grid holds many
        // more than it shows.
        EXPECT_EQ(vista->verticalScrollBar()->value(), 0);
        EXPECT_EQ(g.FilaDeModelo(vista->rowAt(0)), 1);
        EXPECT_GT(vista->rowViewportPosition(g.FilaModelo(g.Rows() - 1)), vista->viewport()->height());

        // Work-order mode ends with its totals row; the response-time mode
        // with an empty row.
        const int totales = tiempoRespuesta ? -1 : g.Rows() - 1;
        std::vector<int> columnas;
        for (int c = 0; c < g.Cols(); ++c)
            if (tiempoRespuesta ? ColumnaTiempoRespuesta(c)
                                : ColumnasOrdenes().count(g.TextMatrix(0, c).trimmed().toUpper()) > 0)
                columnas.push_back(c);
        ASSERT_EQ(columnas.size(), tiempoRespuesta ? 8u : 5u);

        // Each cell against its column: what the view asks for the cell (its
        // text in its font and the margins beside it) and the grid line.
        const int linea = vista->showGrid() ? 1 : 0;
        QStringList cortadas;
        int vistas = 0;
        auto mirar = [&](int fila, int c) {
            const QString texto = g.TextMatrix(fila, c);
            if (texto.isEmpty()) return;
            ++vistas;
            const int necesita = vista->sizeHintForIndex(g.index(g.FilaModelo(fila), c)).width() + linea;
            if (necesita > vista->columnWidth(c))
                cortadas << QStringLiteral("%1,%2 \"%3\" %4 > %5")
                                .arg(fila)
                                .arg(c)
                                .arg(texto)
                                .arg(necesita)
                                .arg(vista->columnWidth(c));
        };
        for (int fila = 1; fila < g.Rows(); ++fila) {
            if (fila == totales) {
                for (int c = 0; c < g.Cols(); ++c) mirar(fila, c);
            } else {
                for (int c : columnas) mirar(fila, c);
            }
        }
        EXPECT_GT(vistas, 300);
        EXPECT_TRUE(cortadas.isEmpty()) << cortadas.size()
                                        << " cut: " << cortadas.mid(0, 10).join(QStringLiteral("; ")).toStdString();
    }
}

// For each column of the grid, the share of the pixels of its header section
// that are exactly `color(column)`, as the header is painted on the screen:
// the grid is scrolled across, and each section is measured once wholly in
// view (-1 for a hidden column).
std::vector<double> PartesPintadas(VistaGrilla* vista, const std::function<QColor(int)>& color) {
    QHeaderView* h = vista->horizontalHeader();
    QScrollBar* barra = vista->horizontalScrollBar();
    std::vector<double> partes(size_t(h->count()), -1);
    const int paso = std::max(1, barra->pageStep() / 2);
    for (int valor = barra->minimum();; valor = std::min(valor + paso, barra->maximum())) {
        barra->setValue(valor);
        prueba::Pausa(20);
        const QImage imagen = h->viewport()->grab().toImage();
        const qreal escala = imagen.devicePixelRatio();
        for (int c = 0; c < h->count(); ++c) {
            const int x = h->sectionViewportPosition(c), ancho = h->sectionSize(c);
            if (h->isSectionHidden(c) || ancho <= 0 || x < 0 || x + ancho > h->viewport()->width()) continue;
            const QRect r = QRectF(x * escala, 0, ancho * escala, h->viewport()->height() * escala).toRect();
            const QRect dentro = r.intersected(imagen.rect());
            int iguales = 0;
            for (int y = dentro.top(); y <= dentro.bottom(); ++y)
                for (int px = dentro.left(); px <= dentro.right(); ++px)
                    if (imagen.pixelColor(px, y).rgb() == color(c).rgb()) ++iguales;
            partes[size_t(c)] = double(iguales) / std::max(1, dentro.width() * dentro.height());
        }
        if (valor >= barra->maximum()) break;
    }
    barra->setValue(barra->minimum());
    return partes;
}

// The response-time headers show their group's colour on the screen, over
// the window's skin, which every other header keeps.
TEST_P(GrillaTrasLaCarga, LosEncabezadosMuestranElColorDeSuGrupo) {
    // The skin's colour of a header section.
    static const QRegularExpression regla(
        QStringLiteral("QHeaderView::section\\s*\\{\\s*background:\\s*(#[0-9a-fA-F]{6})"));
    const QRegularExpressionMatch m = regla.match(v->styleSheet());
    ASSERT_TRUE(m.hasMatch()) << "the window has no skin";
    const QColor piel(m.captured(1));

    Buscar(false);
    if (HasFatalFailure()) return;
    VistaGrilla* vista = v->MSFlexGrid1;
    const std::vector<double> ordenes = PartesPintadas(vista, [&](int) { return piel; });
    for (size_t c = 0; c < ordenes.size(); ++c) {
        if (!vista->isColumnHidden(int(c))) { EXPECT_GT(ordenes[c], 0.5) << "work-order column " << c; }
    }

    Buscar(true);
    if (HasFatalFailure()) return;
    ASSERT_EQ(vista->Grilla()->Cols(), 19);
    auto grupo = [](int c) {
        if (c <= 9) return QColor(192, 255, 192);
        if (c <= 11) return QColor(128, 255, 128);
        if (c <= 13) return QColor(0, 192, 0);
        if (c <= 15) return QColor(255, 255, 128);
        if (c <= 17) return QColor(255, 192, 128);
        return QColor(0, 192, 192);
    };
    const std::vector<double> tiempos = PartesPintadas(vista, grupo);
    for (size_t c = 0; c < tiempos.size(); ++c) EXPECT_GT(tiempos[c], 0.5) << "response-time column " << c;
}

INSTANTIATE_TEST_SUITE_P(Motores, GrillaTrasLaCarga, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
