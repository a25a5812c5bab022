#include "library/ui/VistaGrilla.h"

#include "ApoyoVentanas.h"
#include "tests/support/BaseProceso.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <ctime>

#include <gtest/gtest.h>

using namespace lumbra;
using namespace prueba_ui;

namespace {

class VistaGrillaPrueba : public prueba::BaseProceso {
protected:
    void SetUp() override {
        vista = new VistaGrilla;
        vista->resize(600, 400);
        g = vista->Grilla();
        g->SetFixedCols(0);
        g->SetCols(4);
        g->SetRows(6);
        for (int c = 0; c < 4; ++c) g->SetTextMatrix(0, c, QStringLiteral("Col%1").arg(c));
        for (int f = 1; f < 6; ++f)
            for (int c = 0; c < 4; ++c) g->SetTextMatrix(f, c, QStringLiteral("%1.%2").arg(f).arg(c));
        vista->show();
        ASSERT_TRUE(Esperar([&] { return vista->isVisible(); }));
        Eventos();
        QObject::connect(vista, &VistaGrilla::Click, [this] { eventos << "Click"; });
        QObject::connect(vista, &VistaGrilla::DblClick, [this] { eventos << "DblClick"; });
        QObject::connect(vista, &VistaGrilla::EnterCell,
                         [this] { eventos << QStringLiteral("EnterCell %1,%2").arg(g->Row()).arg(g->Col()); });
        QObject::connect(vista, &VistaGrilla::RowColChange, [this] { eventos << "RowColChange"; });
        QObject::connect(vista, &VistaGrilla::KeyDown, [this](int& codigo, int) {
            eventos << QStringLiteral("KeyDown %1 fila %2").arg(codigo).arg(g->Row());
        });
    }
    void TearDown() override { delete vista; }

    // Centre of a cell (grid row below the fixed one) in viewport pixels.
    QPoint Centro(int fila, int columna) { return vista->visualRect(g->index(g->FilaModelo(fila), columna)).center(); }

    VistaGrilla* vista = nullptr;
    GrillaFlex* g = nullptr;
    QStringList eventos;
};

}  // namespace

TEST_F(VistaGrillaPrueba, LaFilaFijaEsElEncabezado) {
    EXPECT_TRUE(vista->horizontalHeader()->isVisible());
    EXPECT_EQ(vista->model()->headerData(2, Qt::Horizontal).toString(), "Col2");
    EXPECT_EQ(vista->model()->rowCount(), 5);
    EXPECT_FALSE(vista->verticalHeader()->isVisible());
    g->SetFixedRows(0);
    Eventos();
    EXPECT_FALSE(vista->horizontalHeader()->isVisible());
    EXPECT_EQ(vista->model()->rowCount(), 6);
}

TEST_F(VistaGrillaPrueba, AnchosEnTwips) {
    g->SetColWidth(0, 1440);
    g->SetColWidth(1, 0);
    g->SetColWidth(2, 150);
    g->SetRowHeight(0, 3 * 240);
    Eventos();
    const int dpi = vista->logicalDpiX();
    EXPECT_EQ(vista->columnWidth(0), dpi);  // an inch at the screen's resolution
    EXPECT_TRUE(vista->isColumnHidden(1));
    EXPECT_EQ(vista->columnWidth(2), vista->PxX(150));
    EXPECT_EQ(vista->columnWidth(3), vista->horizontalHeader()->defaultSectionSize());
    EXPECT_EQ(vista->horizontalHeader()->height(), vista->PxY(720));
    // Shown again with its default width.
    g->SetColWidth(1, -1);
    Eventos();
    EXPECT_FALSE(vista->isColumnHidden(1));
    // A width the user drags is the grid's.
    const int nuevo = vista->columnWidth(3) + 20;
    vista->horizontalHeader()->resizeSection(3, nuevo);
    EXPECT_EQ(g->ColWidth(3), vista->TwipsX(nuevo));
}

TEST_F(VistaGrillaPrueba, ClicEnElEncabezadoEligeLaColumnaEntera) {
    QHeaderView* h = vista->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2);
    Clic(h->viewport(), p);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->RowSel(), 5);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->ColSel(), 2);
    EXPECT_EQ(vista->MouseRow(), 0);
    EXPECT_EQ(vista->MouseCol(), 2);
    EXPECT_EQ(eventos.last(), "Click");
    EXPECT_EQ(vista->selectionModel()->selectedIndexes().size(), 5);
    // The handler sorts as the grid's events ask: descending text here.
    g->SetSort(flexSortStringDescending);
    Eventos();
    EXPECT_EQ(g->TextMatrix(1, 2), "5.2");
    EXPECT_EQ(vista->model()->data(vista->model()->index(0, 2)).toString(), "5.2");
}

TEST_F(VistaGrillaPrueba, ClicYDobleClicEnUnaCelda) {
    Clic(vista->viewport(), Centro(3, 1));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(vista->MouseRow(), 3);
    EXPECT_EQ(vista->MouseCol(), 1);
    EXPECT_EQ(eventos, QStringList({"EnterCell 3,1", "RowColChange", "Click"}));

    eventos.clear();
    DobleClic(vista->viewport(), Centro(4, 2));
    // The press moves the cell, the first release clicks, the double click
    // follows; the last release is no click.
    EXPECT_EQ(eventos, QStringList({"EnterCell 4,2", "RowColChange", "Click", "DblClick"}));
    EXPECT_EQ(g->Row(), 4);
}

TEST_F(VistaGrillaPrueba, FlechasAvisanAntesDeMoverse) {
    g->SetRow(2);
    g->SetCol(0);
    Eventos();
    vista->setFocus();
    eventos.clear();
    Tecla(vista, Qt::Key_Down);
    ASSERT_FALSE(eventos.isEmpty());
    EXPECT_EQ(eventos.first(), "KeyDown 40 fila 2");
    EXPECT_EQ(g->Row(), 3);
    Tecla(vista, Qt::Key_Up);
    EXPECT_TRUE(eventos.contains("KeyDown 38 fila 3"));
    EXPECT_EQ(g->Row(), 2);
    // A handler may swallow a key.
    QObject::connect(vista, &VistaGrilla::KeyDown, [](int& codigo, int) { codigo = 0; });
    Tecla(vista, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
}

TEST_F(VistaGrillaPrueba, LaCeldaActualDelCodigoLlegaALaVista) {
    eventos.clear();
    g->SetRow(5);
    g->SetCol(3);
    g->SetRow(4);  // one turn, one notice
    Eventos();
    EXPECT_EQ(eventos, QStringList({"EnterCell 4,3", "RowColChange"}));
    EXPECT_EQ(vista->currentIndex(), g->index(3, 3));
    // The cell's place, in twips from the grid's corner: below the header.
    const int arriba = vista->CellTop();
    const int alto = vista->CellHeight();
    const QRect r = vista->visualRect(g->index(3, 3)).translated(vista->viewport()->geometry().topLeft());
    EXPECT_EQ(arriba, vista->TwipsY(r.top()));
    EXPECT_EQ(alto, vista->TwipsY(r.height()));
    EXPECT_GT(arriba, vista->TwipsY(vista->horizontalHeader()->height()));
    // A window that scales its twips gives the grid its scale.
    vista->SetPixelesPorTwip(2 * vista->PixelesPorTwipX(), 2 * vista->PixelesPorTwipY());
    g->SetColWidth(0, 1440);
    Eventos();
    EXPECT_EQ(vista->columnWidth(0), 2 * vista->logicalDpiX());
    EXPECT_NEAR(vista->CellTop(), arriba / 2, 15);
}

// A current cell set by the code leaves the rows in view where they were (a
// fill that ends on its last row shows its first ones still); the user's own
// moves bring the cell into view.
TEST_F(VistaGrillaPrueba, LaCeldaActualDelCodigoNoDesplazaLaVista) {
    g->SetRows(301);
    for (int f = 6; f < 301; ++f) g->SetTextMatrix(f, 0, QString::number(f));
    Eventos();
    QScrollBar* barra = vista->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    g->SetRow(300);
    g->SetCol(0);
    Eventos();
    EXPECT_EQ(vista->currentIndex(), g->index(g->FilaModelo(300), 0));
    EXPECT_EQ(barra->value(), 0);
    EXPECT_EQ(g->FilaDeModelo(vista->rowAt(0)), 1);
    // Keys move the cell, and the view follows it.
    auto aLaVista = [&](int fila) {
        const int y = vista->rowViewportPosition(g->FilaModelo(fila));
        return y >= 0 && y + vista->rowHeight(g->FilaModelo(fila)) <= vista->viewport()->height();
    };
    vista->setFocus();
    Tecla(vista, Qt::Key_Up);
    EXPECT_EQ(g->Row(), 299);
    EXPECT_TRUE(aLaVista(299));
    const int abajo = barra->value();
    EXPECT_GT(abajo, 0);
    g->SetRow(1);
    Eventos();
    EXPECT_EQ(barra->value(), abajo);
    Tecla(vista, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_TRUE(aLaVista(2));
}

// A column as wide as AnchoCeldaTwips gives for a text is just what the view
// asks to show that text whole in a cell (plain or bold), with the grid line,
// at the screen's scale and at a window's own.
TEST_F(VistaGrillaPrueba, AnchoDeCeldaParaUnTextoEntero) {
    const struct {
        const char* texto;
        bool negrita;
        double escala;
    } casos[] = {
        {"XXXXXXXXXXXXXX", false, 1}, {"000100000001A", true, 1},   {"41643478190,00", true, 1},
        {"04/05/2025", false, 1.5},   {"000100000001A", true, 1.5},
    };
    const double px = vista->PixelesPorTwipX(), py = vista->PixelesPorTwipY();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.negrita ? " bold" : "") + " x" + std::to_string(c.escala));
        vista->SetPixelesPorTwip(px * c.escala, py * c.escala);
        g->SetTextMatrix(2, 1, QString::fromLatin1(c.texto));
        g->SetNegrita(2, 1, c.negrita);
        g->SetColWidth(1, vista->AnchoCeldaTwips(QString::fromLatin1(c.texto), c.negrita));
        Eventos();
        const int pide = vista->sizeHintForIndex(g->index(g->FilaModelo(2), 1)).width() + (vista->showGrid() ? 1 : 0);
        EXPECT_EQ(vista->columnWidth(1), pide);
    }
    EXPECT_EQ(vista->AnchoCeldaTwips(QString(), true), 0);
}

TEST_F(VistaGrillaPrueba, QuitarFilasBajoLaCeldaActual) {
    Clic(vista->viewport(), Centro(5, 2));
    ASSERT_EQ(g->Row(), 5);
    // A handler that writes into the grid while it is being told of a change.
    QObject::connect(vista, &VistaGrilla::RowColChange, [this] { g->SetTextMatrix(0, 0, "Movida"); });
    // The search clears the grid to two rows and two columns.
    g->Clear();
    g->SetRows(2);
    Eventos();
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(vista->model()->rowCount(), 1);
    EXPECT_EQ(g->TextMatrix(0, 0), "Movida");
    g->SetCols(2);
    g->SetRows(3);
    Eventos();
    EXPECT_EQ(vista->model()->rowCount(), 2);
    EXPECT_EQ(vista->model()->columnCount(), 2);
}

TEST_F(VistaGrillaPrueba, ColoresYNegritaSeVen) {
    g->SetColorFondo(2, 1, colores::Amarillo);
    g->SetColorTexto(2, 1, colores::Blanco);
    g->SetNegrita(2, 1, true);
    g->SetColorFondo(0, 3, ColorVBDesdeRGB(0, 192, 192));
    Eventos();
    const QModelIndex i = g->index(g->FilaModelo(2), 1);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    EXPECT_TRUE(i.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(i.data(Qt::FontRole).value<QFont>().family(), vista->font().family());
    EXPECT_EQ(g->headerData(3, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 192, 192));
    // The painted pixel carries the colour.
    const QImage imagen = vista->viewport()->grab().toImage();
    const QRect r = vista->visualRect(i);
    EXPECT_EQ(QColor(imagen.pixel(r.left() + 2, r.top() + 2)), QColor(255, 255, 0));
}

TEST_F(VistaGrillaPrueba, PistaPorCelda) {
    int fila = -1, columna = -1;
    vista->SetHint([&](int f, int c) {
        fila = f;
        columna = c;
        return QStringLiteral("Doble clic para ver OT");
    });
    const QPoint p = Centro(2, 3);
    QHelpEvent e(QEvent::ToolTip, p, vista->viewport()->mapToGlobal(p));
    QApplication::sendEvent(vista->viewport(), &e);
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(columna, 3);
}

TEST_F(VistaGrillaPrueba, CienMilFilasSeMuestranSinDemora) {
    g->SetRedraw(false);
    g->SetCols(25);
    g->SetRows(100001);
    for (int f = 1; f <= 100000; ++f)
        for (int c = 0; c < 25; ++c) g->SetTextMatrix(f, c, QString::number(f));
    // processor time of this process: other tests may load the machine
    const std::clock_t t0 = std::clock();
    g->SetRedraw(true);
    Eventos();
    vista->scrollToBottom();
    Eventos();
    const qint64 ms = qint64(std::clock() - t0) * 1000 / CLOCKS_PER_SEC;
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(vista->model()->rowCount(), 100000);
    EXPECT_EQ(vista->verticalScrollBar()->value(), vista->verticalScrollBar()->maximum());
    std::printf("100000 x 25: view reset and scroll: %lld ms processor\n", static_cast<long long>(ms));
}

TEST(TeclasVB, CodigosDeLaSuite) {
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_F2), 113);
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_F5), 116);
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_Return), 13);
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_Enter), 13);
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_Up), 38);
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_Down), 40);
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_A), 65);
    EXPECT_EQ(CodigoTeclaVB(Qt::Key_Escape), 27);
    EXPECT_EQ(EstadoShiftVB(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(BotonVB(Qt::RightButton), 2);
}

TEST(TextoTwips, AnchoRedondeadoAlPar) {
    QFont f;
    EXPECT_EQ(AnchoTextoTwips(f, QString(), 96), 0);
    const int uno = AnchoTextoTwips(f, "X", 96);
    EXPECT_GT(uno, 0);
    EXPECT_GT(AltoTextoTwips(f, "M", 96), 0);
}
