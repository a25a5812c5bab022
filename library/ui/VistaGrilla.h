// The flex grid on screen: a table view of a GrillaFlex. The fixed rows show
// as the column header (it stays in place while the rows scroll), colours and
// bold come from the model, widths and heights from its twips, and the view
// raises the grid's events: Click, DblClick, KeyDown, KeyPress, EnterCell,
// RowColChange, MouseDown/MouseUp, with MouseRow/MouseCol and a hint hook.
//
// A click on a header cell selects that whole column below the fixed rows
// (Row = FixedRows, RowSel = Rows - 1, Col = ColSel = the column) and raises
// Click, as the suite's grid does; nothing is sorted unless the handler asks.
//
// A current cell that the code sets does not scroll the view, as on the
// suite's grid: a fill that moves it to its last row leaves the rows in view
// where they were. The user's own moves (keys, clicks) bring the cell into
// view.
#pragma once

#include "library/grilla/GrillaFlex.h"

#include <QTableView>

#include <functional>
#include <set>

class QKeyEvent;

namespace lumbra {

// Key code as the suite's key events carry it (13 Enter, 38 up, 40 down,
// 113 F2, 116 F5...); 0 for a key that has none.
int CodigoTeclaVB(int teclaQt);
// Shift state of the key events: 1 Shift, 2 Ctrl, 4 Alt.
int EstadoShiftVB(Qt::KeyboardModifiers m);
// Mouse button: 1 left, 2 right, 4 middle.
int BotonVB(Qt::MouseButton b);

// Width of a text in a font, in twips at a resolution, rounded half to even
// (the text widths the windows size their columns by).
int AnchoTextoTwips(const QFont& fuente, const QString& texto, double dpi);
// Height of a text (its line height) in twips.
int AltoTextoTwips(const QFont& fuente, const QString& texto, double dpi);

class VistaGrilla : public QTableView {
    Q_OBJECT
public:
    explicit VistaGrilla(QWidget* parent = nullptr);
    // A view of a grid that another object owns; the grid must outlive the
    // view.
    explicit VistaGrilla(GrillaFlex* grilla, QWidget* parent = nullptr);
    ~VistaGrilla() override;

    GrillaFlex* Grilla() const { return grilla_; }

    // Resolution of the screen (logical dots per inch).
    double DpiX() const;
    double DpiY() const;
    // Pixels per twip of the grid's widths, heights and positions: by
    // default the screen's (dpi / 1440); a window that scales its twips to
    // its font sets its own so that the grid agrees with it (0 = default).
    void SetPixelesPorTwip(double x, double y);
    double PixelesPorTwipX() const;
    double PixelesPorTwipY() const;
    int PxX(int twips) const;
    int PxY(int twips) const;
    int TwipsX(int px) const;
    int TwipsY(int px) const;

    // Width in twips of a column that shows `texto` whole in this grid's
    // cells: the text in the cells' font, bold or plain, with the margins the
    // cell leaves beside its text and the grid line.
    int AnchoCeldaTwips(const QString& texto, bool negrita) const;

    // Geometry of the current cell relative to the grid's top left corner,
    // in twips.
    int CellLeft();
    int CellTop();
    int CellWidth();
    int CellHeight();

    // Grid row and column under the mouse at the last mouse event (-1 when
    // over no cell); the header row is row FixedRows - 1.
    int MouseRow() const { return filaRaton_; }
    int MouseCol() const { return columnaRaton_; }

    // Hint shown over a cell; an empty text shows none. Without a hook the
    // grid's ToolTipText (QWidget::toolTip) is shown.
    using FuncionHint = std::function<QString(int fila, int columna)>;
    void SetHint(FuncionHint f) { hint_ = std::move(f); }

    // Applies the model's widths, heights, word wrap and merged cells now
    // (done by itself whenever the model reports a change).
    void AplicarFormato();

signals:
    void Click();
    void DblClick();
    // The handler may set codigo to 0 to swallow the key.
    void KeyDown(int& codigo, int shift);
    void KeyPress(int& ascii);
    void EnterCell();
    void RowColChange();
    void MouseDown(int boton, int shift, int xTwips, int yTwips);
    void MouseUp(int boton, int shift, int xTwips, int yTwips);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void selectionChanged(const QItemSelection& elegidas, const QItemSelection& quitadas) override;
    void changeEvent(QEvent* e) override;

private:
    void Iniciar();
    void CeldaActualDelModelo();
    void SincronizarSeleccion();
    void EncabezadoPulsado(int columna);
    void SeccionRedimensionada(int columna, int anterior, int nuevo);
    void RatonEn(const QPoint& puntoVista);
    QRect RectCeldaActual();  // in widget pixels

    GrillaFlex* grilla_;
    FuncionHint hint_;
    int filaRaton_ = -1;
    int columnaRaton_ = -1;
    bool sincronizando_ = false;  // the view is being set from the grid
    bool desdeVista_ = false;     // the grid is being set from the view
    bool pulsadoEnVista_ = false;
    std::set<int> filasConAlto_;  // model rows given a height of their own
    double pxTwipX_ = 0, pxTwipY_ = 0;
};

}  // namespace lumbra
