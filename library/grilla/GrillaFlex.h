// Flex grid: a table of texts with fixed (header) rows and columns, per-cell
// back colour, text colour and bold, column widths in twips, column alignment,
// a current cell with a selection, sorting of row ranges, and a "redraw off"
// mode for bulk fills. The members carry the grid's own names (Rows, Cols,
// TextMatrix, CellBackColor...) so that the windows read like the grids they
// drive; rows and columns count from 0 and include the fixed ones.
//
// It is also the Qt model a VistaGrilla shows: the fixed rows become the
// horizontal header and the model's row r is the grid's row FixedRows + r.
//
// Speed: texts live in one contiguous vector (row-major) of 16-byte cells
// (TextoCelda) that share the texts' data as QString does, with places only
// for the columns that ever held a text; cell looks in a parallel vector of small
// indexes into a table of distinct looks (allocated only once a cell gets a
// look). A grid of a hundred thousand rows touches little memory, and fresh
// memory is what such a fill pays for most. Changes made while Redraw is on reach the
// views once per turn of the event loop (one dataChanged for the touched
// rectangle, one insert/remove for the rows); with Redraw off they reach them
// as one reset when Redraw is turned on again.
#pragma once

#include "library/base/ErrorLibreria.h"
#include "library/grilla/ColorVB.h"
#include "library/grilla/TextoCelda.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace lumbra {

// Raised by a member given a row or column outside the grid, as the grid
// raises "Invalid Row value" (30009) or "Invalid Col value" (30010). It is the
// system's error type, so a handler reports it with its own number and text.
struct ErrorGrilla : ErrorLibreria {
    ErrorGrilla() = default;
    ErrorGrilla(long numero, QString descripcion) : ErrorLibreria{numero, std::move(descripcion), QString()} {}
};

// Column alignment (ColAlignment), the flex grid's values.
enum AlineacionFlex : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,  // text to the left, numbers to the right
};

// Sort kinds (Sort), the flex grid's values.
enum OrdenFlex : int {
    flexSortNone = 0,
    flexSortGenericAscending = 1,
    flexSortGenericDescending = 2,
    flexSortNumericAscending = 3,
    flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5,
    flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7,
    flexSortStringDescending = 8,
};

// MergeCells values.
enum CombinarFlex : int {
    flexMergeNever = 0,
    flexMergeFree = 1,
    flexMergeRestrictRows = 2,
    flexMergeRestrictColumns = 3,
    flexMergeRestrictAll = 4,
};

// Twips (1/1440 inch) and pixels at a resolution in dots per inch.
int TwipsAPixeles(int twips, double dpi);
int PixelesATwips(int pixeles, double dpi);

class GrillaFlex : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GrillaFlex(QObject* parent = nullptr);
    ~GrillaFlex() override;

    // --- shape -----------------------------------------------------------
    int Rows() const { return filas_; }
    void SetRows(int n);
    int Cols() const { return columnas_; }
    void SetCols(int n);
    int FixedRows() const { return filasFijas_; }
    void SetFixedRows(int n);
    int FixedCols() const { return columnasFijas_; }
    void SetFixedCols(int n);

    // Adds a row at `indice` (at the end when -1) whose cells take the parts
    // of `texto` cut at tabs; removes a row.
    void AddItem(const QString& texto, int indice = -1);
    void RemoveItem(int indice);

    // Empties every cell's text and look; the shape stays.
    void Clear();
    // Room for `filas` rows, made at once (a fill that knows its number of
    // rows grows the grid without moving it); the shape does not change.
    // Until the next Clear. The cells already in are moved to the new room,
    // never copied.
    void ReservarFilas(int filas);

    // A number kept with each row (RowData): it moves with its row when rows
    // are sorted, added or removed, and is 0 for a new row. Callers find a
    // row again by it after the rows may have moved.
    long RowData(int fila) const;
    void SetRowData(int fila, long valor);

    // --- texts -----------------------------------------------------------
    QString TextMatrix(int fila, int columna) const;
    void SetTextMatrix(int fila, int columna, const QString& texto);
    // Cell by one number: fila * Cols + columna.
    QString TextArray(int indice) const;
    void SetTextArray(int indice, const QString& texto);
    // The current cell's text.
    QString Text() const { return TextMatrix(fila_, columna_); }
    void SetText(const QString& texto) { SetTextMatrix(fila_, columna_, texto); }

    // --- current cell and selection ---------------------------------------
    int Row() const { return fila_; }
    void SetRow(int fila);  // also collapses RowSel onto it
    int Col() const { return columna_; }
    void SetCol(int columna);  // also collapses ColSel onto it
    int RowSel() const { return filaSel_; }
    void SetRowSel(int fila);
    int ColSel() const { return columnaSel_; }
    void SetColSel(int columna);

    // --- looks of the current cell (CellBackColor...) ----------------------
    ColorVB CellBackColor() const { return ColorFondo(fila_, columna_); }
    void SetCellBackColor(ColorVB c) { SetColorFondo(fila_, columna_, c); }
    ColorVB CellForeColor() const { return ColorTexto(fila_, columna_); }
    void SetCellForeColor(ColorVB c) { SetColorTexto(fila_, columna_, c); }
    bool CellFontBold() const { return Negrita(fila_, columna_); }
    void SetCellFontBold(bool b) { SetNegrita(fila_, columna_, b); }

    // --- looks of any cell, without moving the current cell ----------------
    // The cell's own back colour, or the grid's (BackColor, BackColorFixed
    // for fixed cells) when it has none.
    ColorVB ColorFondo(int fila, int columna) const;
    void SetColorFondo(int fila, int columna, ColorVB c);
    // SetColorFondo for the columns col0..col1 of every `paso`-th row from fila0
    // to fila1, in one pass (a cell out of the grid fails as it would alone,
    // after the cells before it).
    void SetColorFondoFilas(int fila0, int fila1, int paso, int col0, int col1, ColorVB c);
    ColorVB ColorTexto(int fila, int columna) const;
    void SetColorTexto(int fila, int columna, ColorVB c);
    bool Negrita(int fila, int columna) const;
    void SetNegrita(int fila, int columna, bool b);
    std::optional<ColorVB> ColorFondoPropio(int fila, int columna) const;
    std::optional<ColorVB> ColorTextoPropio(int fila, int columna) const;

    // --- grid colours ------------------------------------------------------
    ColorVB BackColor() const { return fondo_; }
    void SetBackColor(ColorVB c);
    ColorVB ForeColor() const { return texto_; }
    void SetForeColor(ColorVB c);
    ColorVB BackColorFixed() const { return fondoFijo_; }
    void SetBackColorFixed(ColorVB c);
    ColorVB ForeColorFixed() const { return textoFijo_; }
    void SetForeColorFixed(ColorVB c);

    // --- columns and rows ---------------------------------------------------
    // Width in twips; -1 is the default width, 0 hides the column.
    int ColWidth(int columna) const;
    void SetColWidth(int columna, int twips);
    int ColAlignment(int columna) const;
    void SetColAlignment(int columna, int alineacion);
    // Height in twips; -1 is the default height.
    int RowHeight(int fila) const;
    void SetRowHeight(int fila, int twips);
    // Rows with a height of their own, by row.
    const std::map<int, int>& AltosFilas() const { return altos_; }
    bool WordWrap() const { return ajusteLinea_; }
    void SetWordWrap(bool b);

    // --- merging ------------------------------------------------------------
    int MergeCells() const { return combinar_; }
    void SetMergeCells(int modo);
    bool MergeRow(int fila) const;
    void SetMergeRow(int fila, bool b);
    bool MergeCol(int columna) const;
    void SetMergeCol(int columna, bool b);
    // Horizontal run of equal texts starting at (fila, columna) in a merged
    // row, or vertical run in a merged column: the number of cells covered
    // (1 when the cell is not merged). Used by the views.
    int CeldasCombinadasFila(int fila, int columna) const;
    int CeldasCombinadasColumna(int fila, int columna) const;

    // --- sorting -------------------------------------------------------------
    // Sorts the rows Row..RowSel (either order) by the columns Col..ColSel, the
    // leftmost first; rows move with their looks. Stable.
    void SetSort(int orden);

    // --- redraw --------------------------------------------------------------
    bool Redraw() const { return redibujar_; }
    // Off: views are told nothing. On again: one reset of every view.
    void SetRedraw(bool b);

    // Passes on the changes gathered since the last turn of the event loop
    // (done by itself on the next turn; views call it before they read shapes).
    void Publicar();
    // True while the changes are being passed on (views answering a notice).
    bool Publicando() const { return publicando_; }

    // The font bold cells derive from (the view's font).
    void SetFuenteBase(const QFont& f);

    // --- Qt model --------------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid row of a model row and back.
    int FilaDeModelo(int filaModelo) const { return filaModelo + filasFijasPublicadas_; }
    int FilaModelo(int fila) const { return fila - filasFijasPublicadas_; }

signals:
    // The current cell (Row, Col) changed since the last publication.
    void CeldaActualCambiada();
    // Column widths, alignment, row heights, word wrap, merging or the fixed
    // rows changed; views apply them again.
    void FormatoCambiado();

private:
    struct Estilo {
        ColorVB fondo = 0;
        ColorVB texto = 0;
        quint8 marcas = 0;  // bit 0: own back colour, bit 1: own text colour, bit 2: bold
        bool operator==(const Estilo& o) const { return fondo == o.fondo && texto == o.texto && marcas == o.marcas; }
    };
    friend size_t qHash(const Estilo& e, size_t seed) noexcept { return qHashMulti(seed, e.fondo, e.texto, e.marcas); }

    void ComprobarFila(int fila) const;
    void ComprobarColumna(int columna) const;
    void ComprobarCelda(int fila, int columna) const;
    qsizetype Indice(int fila, int columna) const { return qsizetype(fila) * columnas_ + columna; }
    // The text of a cell without a copy (checked by the caller).
    QStringView Vista(int fila, int columna) const {
        const int r = ranura_[size_t(columna)];
        return r < 0 ? QStringView() : textos_[qsizetype(fila) * ranuras_ + r].Vista();
    }
    // The place of a column in a row of texts, made when it has none.
    int Ranura(int columna);
    // The texts laid out again: `ranura` gives each column's place (-1
    // none) in rows of `ranuras` places, for `filas` rows.
    void Redistribuir(const std::vector<int>& ranura, int ranuras, int filas);
    const Estilo& EstiloDe(int fila, int columna) const;
    void CambiarEstilo(int fila, int columna, const Estilo& nuevo);
    // The looks of every cell, plain, made when a cell first gets one.
    void CrearEstilos();
    quint32 IndiceEstilo(const Estilo& e);
    void CambiarForma(int filas, int columnas);
    void AjustarSeleccion();

    void MarcarCelda(int fila, int columna) { MarcarRango(fila, fila, columna, columna); }
    void MarcarRango(int f0, int f1, int c0, int c1);
    void MarcarFormato();
    void MarcarForma();
    void Programar();
    bool EnFijas(int fila, int columna) const { return fila < filasFijas_ || columna < columnasFijas_; }
    QString TextoEncabezado(int columna) const;
    QVariant DatoCelda(int fila, int columna, int role) const;

    int filas_ = 2;
    int columnas_ = 2;
    int filasFijas_ = 1;
    int columnasFijas_ = 1;
    // Row-major, one place per column that holds a text (ranura_, -1 for a
    // column that never held one); grows by reallocation, not by copying.
    QList<TextoCelda> textos_;
    std::vector<int> ranura_;
    int ranuras_ = 0;
    int filasReservadas_ = 0;
    QList<quint32> estiloCelda_;   // row-major, every column; empty until a cell has a look
    std::vector<Estilo> estilos_;  // [0] is the plain look
    QHash<Estilo, quint32> indiceEstilos_;
    quint32 ultimoEstilo_ = 0;
    std::vector<int> anchos_;
    std::vector<int> alineaciones_;
    std::map<int, int> altos_;
    std::vector<char> combinarFilas_;
    std::vector<long> datosFila_;  // RowData, by row
    std::vector<char> combinarColumnas_;
    int combinar_ = flexMergeNever;
    bool ajusteLinea_ = false;

    ColorVB fondo_ = colores::Ventana;
    ColorVB texto_ = colores::TextoVentana;
    ColorVB fondoFijo_ = colores::CaraBoton;
    ColorVB textoFijo_ = colores::TextoBoton;

    int fila_ = 1, columna_ = 1, filaSel_ = 1, columnaSel_ = 1;
    QFont fuente_;
    QFont fuenteNegrita_;

    // What the views know.
    bool redibujar_ = true;
    int filasPublicadas_ = 1;  // model rows (grid rows less fixed rows)
    int columnasPublicadas_ = 2;
    int filasFijasPublicadas_ = 1;
    bool programado_ = false;
    bool publicando_ = false;
    bool formaCambiada_ = false;
    bool formatoCambiado_ = false;
    bool celdaActualCambiada_ = false;
    int sucioF0_ = -1, sucioF1_ = -1, sucioC0_ = 0, sucioC1_ = 0;
};

}  // namespace lumbra
