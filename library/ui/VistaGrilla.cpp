/*
 * The on-screen side of the flex grid is a QTableView that shows a GrillaFlex model. It turns the
 * grid's twips widths and heights into pixels, copies the grid's current cell and selection into
 * the view, and writes the user's moves back into the grid. It also turns Qt key and mouse events
 * into the suite's codes and signals. Two flags keep the two directions from feeding each other:
 * sincronizando_ is set while the view is set from the grid, and desdeVista_ while the grid is set
 * from the view. AplicarFormato runs at construction and again on every FormatoCambiado or model
 * reset.
 */
#include "library/ui/VistaGrilla.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <climits>
#include <cmath>

namespace lumbra {

int CodigoTeclaVB(int tecla) {
    // F1 to F24 map to 112 to 135, so F2 gives 113 and F5 gives 116.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24) return 112 + (tecla - Qt::Key_F1);
    // Qt's codes for the digits and capital letters are their character codes (48 to 57, 65 to
    // 90), which are the suite's codes too.
    if ((tecla >= Qt::Key_0 && tecla <= Qt::Key_9) || (tecla >= Qt::Key_A && tecla <= Qt::Key_Z))
        return tecla;  // same codes as the characters
    // Tab and Backtab both give 9, and Return and keypad Enter both give 13. Any key not listed
    // gives 0, which keyPressEvent takes as "no KeyDown".
    switch (tecla) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Clear: return 12;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Print: return 42;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Help: return 47;
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        case Qt::Key_NumLock: return 144;
        case Qt::Key_ScrollLock: return 145;
        default: return 0;
    }
}

// The bits add up, so Shift+Ctrl gives 3; other modifiers are not counted.
int EstadoShiftVB(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// Only one button is reported, not a mask; any other button gives 0.
int BotonVB(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

namespace {

// std::nearbyint uses the current rounding mode, so 2.5 gives 2 and 3.5 gives 4.
int RedondeoPar(double v) {
    return int(std::nearbyint(v));  // the default rounding mode is half to even
}

}  // namespace

// Example: an advance of 64 px at 96 dpi gives 64 * 1440 / 96 = 960 twips. Empty text or a dpi of
// 0 or less gives 0.
int AnchoTextoTwips(const QFont& fuente, const QString& texto, double dpi) {
    if (texto.isEmpty() || dpi <= 0) return 0;
    const QFontMetricsF m(fuente);
    return RedondeoPar(m.horizontalAdvance(texto) * 1440.0 / dpi);
}

// Lines are counted from the newlines, so empty text still counts as one line. Example: a 16 px
// line height, two lines, 96 dpi gives 16 * 2 * 15 = 480 twips.
int AltoTextoTwips(const QFont& fuente, const QString& texto, double dpi) {
    if (dpi <= 0) return 0;
    const QFontMetricsF m(fuente);
    const int lineas = std::max<int>(1, int(texto.count(QLatin1Char('\n'))) + 1);
    return RedondeoPar(m.height() * lineas * 1440.0 / dpi);
}

namespace {

// The column header. A section whose header cell has a back colour of its
// own shows it: a window's style sheet paints every section in its own
// colour (Qt then ignores the model's), so such a section is drawn here, in
// its colour, framed in the grid's line colour, with its caption as the style
// draws captions.
class EncabezadoGrilla : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    // The base painting is used when the rectangle is invalid or the section's BackgroundRole data
    // cannot become a brush, including when there is no model.
    void paintSection(QPainter* p, const QRect& r, int seccion) const override {
        const QVariant fondo = model() ? model()->headerData(seccion, orientation(), Qt::BackgroundRole) : QVariant();
        if (!r.isValid() || !fondo.canConvert<QBrush>()) return QHeaderView::paintSection(p, r, seccion);
        // The option is filled as the base header fills it for this section, so the caption keeps
        // its text, alignment and font.
        QStyleOptionHeaderV2 o;
        initStyleOption(&o);
        initStyleOptionForIndex(&o, seccion);
        o.rect = r;
        p->save();
        p->fillRect(r, qvariant_cast<QBrush>(fondo));
        p->setPen(ColorLinea());
        // The frame is shrunk by one pixel so its right and bottom edges stay inside the section.
        p->drawRect(r.adjusted(0, 0, -1, -1));
        // Only the label is drawn over the fill, in the label's sub-rectangle, so no style-sheet
        // background covers the colour.
        o.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &o, this);
        style()->drawControl(QStyle::CE_HeaderLabel, &o, p, this);
        p->restore();
    }

private:
    // The colour the table draws its grid lines in.
    QColor ColorLinea() const {
        // The header's parent is the table, whose grid-line colour is asked for; without a parent
        // the header's own style is asked.
        const QWidget* tabla = parentWidget() ? parentWidget() : this;
        QStyleOption o;
        o.initFrom(tabla);
        return QColor::fromRgba(QRgb(tabla->style()->styleHint(QStyle::SH_Table_GridLineColor, &o, tabla)));
    }
};

}  // namespace

// The grid is created with the view as its parent, so the view owns it.
VistaGrilla::VistaGrilla(QWidget* parent) : QTableView(parent), grilla_(new GrillaFlex(this)) { Iniciar(); }

VistaGrilla::VistaGrilla(GrillaFlex* grilla, QWidget* parent) : QTableView(parent), grilla_(grilla) { Iniciar(); }

void VistaGrilla::Iniciar() {
    // The header is installed before setModel so that it gets the same model.
    setHorizontalHeader(new EncabezadoGrilla(Qt::Horizontal, this));
    grilla_->SetFuenteBase(font());
    setModel(grilla_);
    // Contiguous selection matches the single Row/RowSel by Col/ColSel rectangle that the grid
    // keeps.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSortingEnabled(false);
    setMouseTracking(true);
    setWordWrap(false);

    QHeaderView* v = verticalHeader();
    v->hide();
    v->setSectionResizeMode(QHeaderView::Fixed);
    // Rows without a height of their own take this default, the font height plus 4 px; changeEvent
    // keeps it in step with the font.
    v->setDefaultSectionSize(fontMetrics().height() + 4);
    v->setMinimumSectionSize(1);

    QHeaderView* h = horizontalHeader();
    // The header selects the column our way (from the first row below the
    // fixed ones to the last) and raises Click.
    disconnect(h, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(h, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setMinimumSectionSize(1);
    // The filter on the header viewport tracks MouseRow/MouseCol over the header and shows header
    // hints.
    h->viewport()->installEventFilter(this);
    h->viewport()->setMouseTracking(true);
    connect(h, &QHeaderView::sectionClicked, this, &VistaGrilla::EncabezadoPulsado);
    connect(h, &QHeaderView::sectionResized, this, &VistaGrilla::SeccionRedimensionada);

    // Current-cell moves, format changes and resets in the model all reach the view.
    connect(grilla_, &GrillaFlex::CeldaActualCambiada, this, &VistaGrilla::CeldaActualDelModelo);
    connect(grilla_, &GrillaFlex::FormatoCambiado, this, &VistaGrilla::AplicarFormato);
    connect(grilla_, &QAbstractItemModel::modelReset, this, &VistaGrilla::AplicarFormato);
    AplicarFormato();
}

VistaGrilla::~VistaGrilla() = default;

double VistaGrilla::DpiX() const { return logicalDpiX(); }
double VistaGrilla::DpiY() const { return logicalDpiY(); }

// A value of 0 or less means dpi / 1440; at 96 dpi that is 1/15 px per twip.
double VistaGrilla::PixelesPorTwipX() const { return pxTwipX_ > 0 ? pxTwipX_ : DpiX() / 1440.0; }
double VistaGrilla::PixelesPorTwipY() const { return pxTwipY_ > 0 ? pxTwipY_ : DpiY() / 1440.0; }

void VistaGrilla::SetPixelesPorTwip(double x, double y) {
    pxTwipX_ = x;
    pxTwipY_ = y;
    // Widths and heights are reapplied so the pixels follow the new scale.
    AplicarFormato();
}

int VistaGrilla::AnchoCeldaTwips(const QString& texto, bool negrita) const {
    if (texto.isEmpty()) return 0;
    // What the style asks for a cell of that text on one line (the text and
    // the margins beside it), as the cells are laid out and painted; the
    // grid line takes a pixel of the column.
    QStyleOptionViewItem o;
    initViewItemOption(&o);
    QFont f = font();
    f.setBold(negrita);
    o.font = f;
    o.fontMetrics = QFontMetrics(f);
    o.features = QStyleOptionViewItem::HasDisplay;
    o.text = texto;
    // The grid line's pixel is added only while the grid is shown.
    const int px = style()->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), this).width() + (showGrid() ? 1 : 0);
    // Whole pixels in twips: the twips give the same pixels back.
    return RedondeoPar(px / PixelesPorTwipX());
}

// std::lround rounds halves away from zero, unlike RedondeoPar.
int VistaGrilla::PxX(int twips) const { return int(std::lround(twips * PixelesPorTwipX())); }
int VistaGrilla::PxY(int twips) const { return int(std::lround(twips * PixelesPorTwipY())); }
int VistaGrilla::TwipsX(int px) const { return int(std::lround(px / PixelesPorTwipX())); }
int VistaGrilla::TwipsY(int px) const { return int(std::lround(px / PixelesPorTwipY())); }

// ---------------------------------------------------------------------------
// Format

void VistaGrilla::AplicarFormato() {
    // The flag is restored rather than cleared, so a call nested in another sync keeps the outer
    // guard. While it is set, the resizes below are not written back by SeccionRedimensionada.
    const bool antes = sincronizando_;
    sincronizando_ = true;
    QHeaderView* h = horizontalHeader();
    QHeaderView* v = verticalHeader();
    const int fijas = grilla_->FixedRows();
    h->setVisible(fijas > 0);

    // Only columns that exist in both the grid and the model are handled.
    const int columnas = std::min(grilla_->Cols(), model()->columnCount());
    for (int c = 0; c < columnas; ++c) {
        const int ancho = grilla_->ColWidth(c);
        // A width of 0 hides the column and a negative width takes the header's default. A
        // positive width becomes pixels, at least 1; it is set only when it differs, which avoids
        // needless resize signals.
        if (ancho == 0) {
            setColumnHidden(c, true);
            continue;
        }
        setColumnHidden(c, false);
        const int px = ancho < 0 ? h->defaultSectionSize() : std::max(PxX(ancho), 1);
        if (columnWidth(c) != px) setColumnWidth(c, px);
    }

    // Header: the height of the fixed row nearest the data when it has one.
    const Qt::Alignment alineacion =
        Qt::Alignment::fromInt(int(Qt::AlignCenter) | (grilla_->WordWrap() ? int(Qt::TextWordWrap) : 0));
    h->setDefaultAlignment(alineacion);
    setWordWrap(grilla_->WordWrap());
    int altoEncabezado = 0;
    bool altoPropio = false;
    // All fixed rows are added up: a row with its own height is converted, any other takes the
    // default row height. Example: 300 twips (20 px at 1/15) plus a default 20 px gives a fixed 40
    // px header. With no own heights, the header sizes itself.
    for (int f = 0; f < fijas; ++f) {
        const int alto = grilla_->RowHeight(f);
        if (alto >= 0) altoPropio = true;
        altoEncabezado += alto >= 0 ? PxY(alto) : v->defaultSectionSize();
    }
    if (altoPropio) {
        h->setFixedHeight(std::max(altoEncabezado, 1));
    } else {
        h->setMinimumHeight(0);
        h->setMaximumHeight(QWIDGETSIZE_MAX);
    }

    // Data rows with heights of their own; rows that lost theirs go back.
    std::set<int> conAlto;
    const int filasModelo = model()->rowCount();
    // Grid rows are mapped to model rows, and those outside the model are skipped. A height of 0
    // hides the row.
    for (const auto& [fila, alto] : grilla_->AltosFilas()) {
        const int m = grilla_->FilaModelo(fila);
        if (m < 0 || m >= filasModelo) continue;
        conAlto.insert(m);
        if (alto == 0) {
            setRowHidden(m, true);
        } else {
            setRowHidden(m, false);
            setRowHeight(m, PxY(alto));
        }
    }
    // Rows that had their own height last time but not now are shown again at the default height.
    // The set is then replaced by this pass's set.
    for (int m : filasConAlto_) {
        if (!conAlto.count(m) && m < filasModelo) {
            setRowHidden(m, false);
            setRowHeight(m, v->defaultSectionSize());
        }
    }
    filasConAlto_ = std::move(conAlto);

    // Merged cells.
    clearSpans();
    if (grilla_->MergeCells() != flexMergeNever) {
        // Only data rows up to the grid row of the model's end are merged.
        const int filas = std::min(grilla_->Rows(), grilla_->FilaDeModelo(filasModelo));
        for (int f = fijas; f < filas; ++f) {
            // Row merges add horizontal spans; the column pass below adds vertical ones.
            if (!grilla_->MergeRow(f)) continue;
            for (int c = 0; c < columnas; ++c) {
                const int n = grilla_->CeldasCombinadasFila(f, c);
                if (n > 1) setSpan(grilla_->FilaModelo(f), c, 1, n);
            }
        }
        for (int c = 0; c < columnas; ++c) {
            if (!grilla_->MergeCol(c)) continue;
            for (int f = fijas; f < filas; ++f) {
                // A run is capped at the rows left. Example: 5 rows, f = 3 and a run of 4 gives a
                // span of 2.
                const int n = std::min(grilla_->CeldasCombinadasColumna(f, c), filas - f);
                if (n > 1) setSpan(grilla_->FilaModelo(f), c, n, 1);
            }
        }
    }
    sincronizando_ = antes;
}

void VistaGrilla::SeccionRedimensionada(int columna, int, int nuevo) {
    // Resizes made by the view itself, columns past the grid and collapsed widths of 0 or less are
    // ignored.
    if (sincronizando_ || columna >= grilla_->Cols() || nuevo <= 0) return;
    // A width the user dragged becomes the grid's (the export reads it).
    sincronizando_ = true;
    // Example: 100 px at 1/15 becomes 1500 twips. The flag stays set while the grid takes the
    // width, so resizes that follow from it are not written back.
    grilla_->SetColWidth(columna, TwipsX(nuevo));
    sincronizando_ = false;
}

void VistaGrilla::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        grilla_->SetFuenteBase(font());
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    }
}

// ---------------------------------------------------------------------------
// Current cell and selection

void VistaGrilla::SincronizarSeleccion() {
    const bool antes = sincronizando_;
    sincronizando_ = true;
    const int fijas = grilla_->FixedRows();
    const int filasModelo = model()->rowCount();
    const int columnasModelo = model()->columnCount();
    const int fila = grilla_->Row(), columna = grilla_->Col();
    // The view shows the selection only when the current cell is a data row inside the model;
    // otherwise the selection is cleared.
    if (fila >= fijas && grilla_->FilaModelo(fila) < filasModelo && columna < columnasModelo) {
        // The range starts no higher than the first data row, and its far corner is clamped to the
        // model.
        const int f0 = std::max(std::min(fila, grilla_->RowSel()), fijas);
        const int f1 = std::max(fila, grilla_->RowSel());
        const int c0 = std::min(columna, grilla_->ColSel()), c1 = std::max(columna, grilla_->ColSel());
        const QModelIndex actual = model()->index(grilla_->FilaModelo(fila), columna);
        // The code's current cell does not scroll the view.
        const bool desplazar = hasAutoScroll();
        setAutoScroll(false);
        // NoUpdate leaves the selection alone, and the next step replaces it whole. sincronizando_
        // keeps selectionChanged from writing it back.
        selectionModel()->setCurrentIndex(actual, QItemSelectionModel::NoUpdate);
        setAutoScroll(desplazar);
        const QModelIndex a = model()->index(grilla_->FilaModelo(f0), c0);
        const QModelIndex b =
            model()->index(std::min(grilla_->FilaModelo(f1), filasModelo - 1), std::min(c1, columnasModelo - 1));
        selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
    }
    sincronizando_ = antes;
}

void VistaGrilla::CeldaActualDelModelo() {
    // When the move came from the view, the view keeps its own selection; the events go out either
    // way.
    if (!desdeVista_) SincronizarSeleccion();
    emit EnterCell();
    emit RowColChange();
}

void VistaGrilla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QTableView::currentChanged(actual, anterior);
    // Rows removed under the current cell move it: that is no move of the
    // user, and the grid has already kept its own current cell inside.
    if (sincronizando_ || !actual.isValid() || grilla_->Publicando()) return;
    const int fila = grilla_->FilaDeModelo(actual.row());
    if (fila >= grilla_->Rows() || actual.column() >= grilla_->Cols()) return;
    // The user moved: the grid follows and its events go out now; the view
    // keeps its own selection (a shift-extension), read in selectionChanged.
    desdeVista_ = true;
    grilla_->SetRow(fila);
    grilla_->SetCol(actual.column());
    grilla_->Publicar();
    desdeVista_ = false;
}

void VistaGrilla::selectionChanged(const QItemSelection& elegidas, const QItemSelection& quitadas) {
    QTableView::selectionChanged(elegidas, quitadas);
    if (sincronizando_) return;
    const QModelIndex actual = currentIndex();
    const QItemSelection seleccion = selectionModel()->selection();
    if (!actual.isValid() || seleccion.isEmpty()) return;
    // The bounding box of all ranges is taken. Example: current (5,2) with rows 3–5 and columns
    // 2–4 gives RowSel from model row 3 and ColSel 4.
    int f0 = INT_MAX, f1 = -1, c0 = INT_MAX, c1 = -1;
    for (const QItemSelectionRange& r : seleccion) {
        f0 = std::min(f0, r.top());
        f1 = std::max(f1, r.bottom());
        c0 = std::min(c0, r.left());
        c1 = std::max(c1, r.right());
    }
    // The selection's corner opposite the current cell.
    const int filaSel = grilla_->FilaDeModelo(actual.row() == f0 ? f1 : f0);
    const int columnaSel = actual.column() == c0 ? c1 : c0;
    if (filaSel < grilla_->Rows() && columnaSel < grilla_->Cols()) {
        grilla_->SetRowSel(filaSel);
        grilla_->SetColSel(columnaSel);
    }
}

// With data rows the click selects the column from the first data row to the last; without them it
// only moves Col. MouseRow becomes the header row.
void VistaGrilla::EncabezadoPulsado(int columna) {
    if (columna < 0 || columna >= grilla_->Cols()) return;
    const int fijas = grilla_->FixedRows();
    if (grilla_->Rows() > fijas) {
        grilla_->SetRow(fijas);
        grilla_->SetCol(columna);
        grilla_->SetRowSel(grilla_->Rows() - 1);
        grilla_->SetColSel(columna);
    } else {
        grilla_->SetCol(columna);
    }
    filaRaton_ = fijas - 1;
    columnaRaton_ = columna;
    grilla_->Publicar();
    // The grid publishes first, then the view copies its column selection, and Click follows.
    SincronizarSeleccion();
    emit Click();
}

// Publicar runs first so Row and Col are current.
QRect VistaGrilla::RectCeldaActual() {
    grilla_->Publicar();
    const int fila = grilla_->Row(), columna = grilla_->Col();
    // A fixed row is measured as the header section of the column, offset by the header's place in
    // the widget.
    if (fila < grilla_->FixedRows()) {
        QHeaderView* h = horizontalHeader();
        const QPoint origen = h->geometry().topLeft();
        return QRect(origen.x() + h->sectionViewportPosition(columna), origen.y(), h->sectionSize(columna),
                     h->height());
    }
    // A data cell's viewport rectangle is shifted by the viewport's origin. A cell outside the
    // model gives an empty rectangle, so the Cell* values are 0.
    const QModelIndex i = model()->index(grilla_->FilaModelo(fila), columna);
    if (!i.isValid()) return QRect();
    return visualRect(i).translated(viewport()->geometry().topLeft());
}

int VistaGrilla::CellLeft() { return TwipsX(RectCeldaActual().left()); }
int VistaGrilla::CellTop() { return TwipsY(RectCeldaActual().top()); }
int VistaGrilla::CellWidth() { return TwipsX(RectCeldaActual().width()); }
int VistaGrilla::CellHeight() { return TwipsY(RectCeldaActual().height()); }

// ---------------------------------------------------------------------------
// Mouse and keys

void VistaGrilla::RatonEn(const QPoint& p) {
    const int f = rowAt(p.y()), c = columnAt(p.x());
    // rowAt gives -1 below the last row; only a valid model row is mapped to a grid row.
    filaRaton_ = f < 0 ? -1 : grilla_->FilaDeModelo(f);
    columnaRaton_ = c;
}

void VistaGrilla::mousePressEvent(QMouseEvent* e) {
    RatonEn(e->position().toPoint());
    // This marks that the press began in the cells, so only a left press and release here raises
    // Click. Header clicks raise it through EncabezadoPulsado.
    pulsadoEnVista_ = true;
    QTableView::mousePressEvent(e);
    // The point is moved from viewport coordinates to the widget's before it becomes twips.
    const QPoint p = e->position().toPoint() + viewport()->geometry().topLeft();
    emit MouseDown(BotonVB(e->button()), EstadoShiftVB(e->modifiers()), TwipsX(p.x()), TwipsY(p.y()));
}

void VistaGrilla::mouseReleaseEvent(QMouseEvent* e) {
    RatonEn(e->position().toPoint());
    QTableView::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint() + viewport()->geometry().topLeft();
    emit MouseUp(BotonVB(e->button()), EstadoShiftVB(e->modifiers()), TwipsX(p.x()), TwipsY(p.y()));
    const bool clic = pulsadoEnVista_ && e->button() == Qt::LeftButton;
    pulsadoEnVista_ = false;
    if (clic) emit Click();
}

void VistaGrilla::mouseMoveEvent(QMouseEvent* e) {
    RatonEn(e->position().toPoint());
    QTableView::mouseMoveEvent(e);
}

void VistaGrilla::mouseDoubleClickEvent(QMouseEvent* e) {
    RatonEn(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    // The release that follows a double click is no click of its own.
    pulsadoEnVista_ = false;
    if (e->button() == Qt::LeftButton) emit DblClick();
}

void VistaGrilla::keyPressEvent(QKeyEvent* e) {
    // KeyDown goes out only for keys with a code. codigo is passed by reference, so a handler's 0
    // is seen here: the key is then accepted and the table does not move.
    int codigo = CodigoTeclaVB(e->key());
    if (codigo != 0) {
        emit KeyDown(codigo, EstadoShiftVB(e->modifiers()));
        if (codigo == 0) {
            e->accept();
            return;
        }
    }
    const QString texto = e->text();
    // KeyPress goes out only for typed text without Ctrl or Alt, with its first UTF-16 unit. A
    // handler's 0 swallows the key the same way.
    if (!texto.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        int ascii = texto.at(0).unicode();
        emit KeyPress(ascii);
        if (ascii == 0) {
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

bool VistaGrilla::viewportEvent(QEvent* e) {
    // With a hook the hint is for the grid cell under the pointer; without one the widget's
    // toolTip is used. Empty text hides any hint, and returning true keeps the base view from
    // showing its own.
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        QString texto;
        if (hint_) {
            const QModelIndex i = indexAt(he->pos());
            if (i.isValid()) texto = hint_(grilla_->FilaDeModelo(i.row()), i.column());
        } else {
            texto = toolTip();
        }
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), texto, viewport());
        return true;
    }
    return QTableView::viewportEvent(e);
}

bool VistaGrilla::eventFilter(QObject* o, QEvent* e) {
    // Moves and presses over the header record the header row, FixedRows - 1, and the column under
    // the point (-1 past the sections). These events are not consumed.
    if (o == horizontalHeader()->viewport()) {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(e);
            filaRaton_ = grilla_->FixedRows() - 1;
            columnaRaton_ = horizontalHeader()->logicalIndexAt(me->position().toPoint());
        } else if (e->type() == QEvent::ToolTip && hint_) {
            auto* he = static_cast<QHelpEvent*>(e);
            const int c = horizontalHeader()->logicalIndexAt(he->pos());
            const QString texto = c >= 0 ? hint_(grilla_->FixedRows() - 1, c) : QString();
            if (texto.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), texto, horizontalHeader()->viewport());
            return true;
        }
    }
    return QTableView::eventFilter(o, e);
}

}  // namespace lumbra
