/*
 * Keeps a grid of cell texts, per-cell looks and row and column properties, and shows it to Qt
 * views as a table model whose rows are the grid rows below the fixed ones; the fixed rows' texts
 * become the horizontal header. Texts live in one flat list of rows, each holding one place per
 * column that has ever had text (ranura_ maps a column to its place, or -1). Looks are kept once
 * each in estilos_, and each cell holds an index into it; that per-cell array is created only when
 * a cell first gets a look other than the default. Every change marks a cell range, the shape or
 * the format, and Programar queues a single Publicar for the next event-loop turn. Publicar then
 * tells the views about row or column changes, the changed cells, the format and the current cell,
 * in that order.
 */
#include "library/grilla/GrillaFlex.h"

#include "library/base/Memoria.h"

#include <QBrush>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lumbra {

namespace {

// Room made at once for `elementos` in a new block, backed by huge pages
// before anything is written to it, the elements already there moved into
// it. QList::reserve would copy them instead (a reference taken and dropped
// per cell of a grid whose number of rows became known with most of its rows
// in) into a block that gets its huge pages only after the copy has touched
// it page by page.
template <class T>
void Reservar(QList<T>& lista, qsizetype elementos) {
    // Nothing happens when the room is already there, so repeated calls with the same count do not
    // reallocate.
    if (elementos <= lista.capacity()) return;
    QList<T> nueva;
    nueva.reserve(elementos);
    // The advice is given while the block is still untouched; after the append its pages would
    // already have been faulted in one by one.
    AconsejarPaginasGrandes(nueva.constData(), size_t(nueva.capacity()) * sizeof(T));
    nueva.append(std::move(lista));
    lista = std::move(nueva);
}

// A list of a large grid that must grow: it doubles at least, so that a fill
// row by row moves its cells a few times only, into blocks backed by huge
// pages (the allocator's own growth would fault them in page by page, and in
// its heap copy them).
template <class T>
void Crecer(QList<T>& lista, qsizetype elementos) {
    // Example: with capacity 100000, a need for 100001 reserves 200000. Needs below 65536 elements
    // are left to the list's own growth.
    if (elementos > lista.capacity() && elementos >= 65536) Reservar(lista, std::max(elementos, 2 * lista.capacity()));
}

// Bits of Estilo::marcas. Without a bit, the cell uses the grid-wide colour or font for that
// property.
constexpr quint8 kFondoPropio = 1;
constexpr quint8 kTextoPropio = 2;
constexpr quint8 kNegrita = 4;

// A number as the grid reads one for numeric sorting and general alignment:
// blanks around, an optional sign, digits with at most one decimal mark ("," or
// "."). Thousands separators are accepted when both marks appear (the last one
// is the decimal mark).
bool LeerNumero(QStringView t, double& valor) {
    // Blanks are trimmed first, so " 12 " reads as 12. A sign is accepted only as the first
    // character left after trimming.
    t = t.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = 0;
    bool negativo = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negativo = t[0] == u'-';
        ++i;
    }
    const qsizetype ultimaComa = t.lastIndexOf(u',');
    const qsizetype ultimoPunto = t.lastIndexOf(u'.');
    // Example "1.234,5": the last comma is at 5 and the last point at 1, so the decimal mark is
    // the comma at 5 and the point is a thousands separator, giving 1234.5. In "1,5" the comma is
    // the only mark and the value is 1.5. "-.5" reads as -0.5.
    const qsizetype decimal = std::max(ultimaComa, ultimoPunto);
    const bool ambos = ultimaComa >= 0 && ultimoPunto >= 0;
    double entero = 0, fraccion = 0, escala = 1;
    bool digitos = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch.isDigit()) {
            digitos = true;
            if (decimal >= 0 && i > decimal) {
                escala /= 10;
                fraccion += escala * ch.digitValue();
            } else {
                entero = entero * 10 + ch.digitValue();
            }
        } else if ((ch == u',' || ch == u'.') && (i == decimal || ambos)) {
            // Example "1.2,3.4": the decimal mark is the point at 5, and the point at 1 is the
            // same character, so the text is rejected.
            if (i != decimal && ch == t[decimal]) return false;  // the decimal mark twice
        } else {
            return false;
        }
    }
    // A sign or mark with no digits, such as "-" or ".", is not a number.
    if (!digitos) return false;
    valor = entero + fraccion;
    if (negativo) valor = -valor;
    return true;
}

// Text that is not a number counts as 0, so in a numeric sort "abc" ties with "0".
double ValorNumerico(QStringView t) {
    double v = 0;
    return LeerNumero(t, v) ? v : 0.0;
}

// The default case covers flexAlignGeneral and any other value: numbers go to the right and text
// to the left, both centred vertically.
Qt::Alignment AlineacionQt(int a, bool esNumero) {
    switch (a) {
        case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
        case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
        case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
        case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
        case flexAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
        case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
        case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
        case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
        default: return (esNumero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

int TwipsAPixeles(int twips, double dpi) { return int(std::lround(double(twips) * dpi / 1440.0)); }

// A dpi of zero or below gives 0 instead of a division by zero.
int PixelesATwips(int pixeles, double dpi) { return dpi > 0 ? int(std::lround(double(pixeles) * 1440.0 / dpi)) : 0; }

// Look 0 is the default Estilo and is also entered in the index, so IndiceEstilo returns 0 for it.
// Every column starts without a text place.
GrillaFlex::GrillaFlex(QObject* parent) : QAbstractTableModel(parent) {
    estilos_.push_back(Estilo{});
    indiceEstilos_.insert(Estilo{}, 0);
    ranura_.assign(size_t(columnas_), -1);
    anchos_.assign(columnas_, -1);
    alineaciones_.assign(columnas_, flexAlignGeneral);
    combinarFilas_.assign(filas_, 0);
    datosFila_.assign(size_t(filas_), 0);
    combinarColumnas_.assign(columnas_, 0);
    fuenteNegrita_ = fuente_;
    fuenteNegrita_.setBold(true);
    // The published counts match the starting shape, so the first Publicar reports only later
    // changes.
    filasPublicadas_ = filas_ - filasFijas_;
    columnasPublicadas_ = columnas_;
    filasFijasPublicadas_ = filasFijas_;
}

GrillaFlex::~GrillaFlex() = default;

// ---------------------------------------------------------------------------
// Checks

void GrillaFlex::ComprobarFila(int fila) const {
    // Each range check throws ErrorGrilla carrying the number and text the callers test for.
    if (fila < 0 || fila >= filas_) throw ErrorGrilla{30009, QStringLiteral("Invalid Row value")};
}

void GrillaFlex::ComprobarColumna(int columna) const {
    if (columna < 0 || columna >= columnas_) throw ErrorGrilla{30010, QStringLiteral("Invalid Col value")};
}

void GrillaFlex::ComprobarCelda(int fila, int columna) const {
    ComprobarFila(fila);
    ComprobarColumna(columna);
}

// ---------------------------------------------------------------------------
// Shape

void GrillaFlex::Redistribuir(const std::vector<int>& ranura, int ranuras, int filas) {
    // Builds a new text list with the new place layout and moves in the texts of each column that
    // has a place both before and after. Column j must stay column j in both mappings. The room
    // reserved also covers filasReservadas_, so a later growth to the reserved row count needs no
    // new block.
    QList<TextoCelda> textos;
    textos.reserve(qsizetype(std::max(filas, filasReservadas_)) * ranuras);
    AconsejarPaginasGrandes(textos.constData(), size_t(textos.capacity()) * sizeof(TextoCelda));
    textos.resize(qsizetype(filas) * ranuras);
    const int f = std::min(filas, filas_);
    const int c = std::min(int(ranura.size()), int(ranura_.size()));
    for (int j = 0; j < c; ++j) {
        const int desde = ranura_[size_t(j)], hacia = ranura[size_t(j)];
        // A column with no old place has nothing to move. One with no new place loses its texts.
        if (desde < 0 || hacia < 0) continue;
        for (int i = 0; i < f; ++i)
            textos[qsizetype(i) * ranuras + hacia] = std::move(textos_[qsizetype(i) * ranuras_ + desde]);
    }
    textos_ = std::move(textos);
    ranura_ = ranura;
    ranuras_ = ranuras;
}

// Returns the column's text place, making one if it has none. Example: 100 rows × 3 places = 300
// is below 65536, so only this column gets a place. With 30000 rows × 3 places = 90000, every
// column still without a place gets one. With no places at all the product is 0, so the first
// place is always made for one column alone.
int GrillaFlex::Ranura(int columna) {
    int r = ranura_[size_t(columna)];
    if (r >= 0) return r;
    std::vector<int> ranura = ranura_;
    int ranuras = ranuras_;
    if (qsizetype(filas_) * ranuras_ < 65536) {
        // a small grid (its headers being written): the column alone
        ranura[size_t(columna)] = ranuras++;
    } else {
        // a column that gets its first text once the rows are in: every
        // column gets its place now, so the rows are laid out once
        for (int& x : ranura)
            if (x < 0) x = ranuras++;
    }
    // Redistribuir moves every existing text, so each call costs rows × places.
    Redistribuir(ranura, ranuras, filas_);
    return ranura_[size_t(columna)];
}

void GrillaFlex::CambiarForma(int filas, int columnas) {
    // With the same columns the flat lists only lengthen or shorten at the end. Removed rows are
    // dropped and new rows start empty, with look 0.
    if (columnas == columnas_) {
        Crecer(textos_, qsizetype(filas) * ranuras_);
        textos_.resize(qsizetype(filas) * ranuras_);
        // A shrink gives the unused room back.
        if (filas < filas_) textos_.squeeze();
        if (!estiloCelda_.empty()) {
            Crecer(estiloCelda_, qsizetype(filas) * columnas);
            estiloCelda_.resize(qsizetype(filas) * columnas, 0);
        }
    } else {
        // The columns that go take their places with them.
        std::vector<int> ranura(size_t(columnas), -1);
        int ranuras = 0;
        for (int j = 0; j < std::min(columnas, columnas_); ++j)
            if (ranura_[size_t(j)] >= 0) ranura[size_t(j)] = ranuras++;
        Redistribuir(ranura, ranuras, filas);
        QList<quint32> estilos;
        if (!estiloCelda_.empty()) estilos = QList<quint32>(qsizetype(filas) * columnas, 0);
        // The old looks are read before filas_ and columnas_ change below; the new array uses the
        // new column count as its row stride.
        const int f = std::min(filas, filas_), c = std::min(columnas, columnas_);
        if (!estilos.empty())
            for (int i = 0; i < f; ++i)
                for (int j = 0; j < c; ++j) estilos[qsizetype(i) * columnas + j] = estiloCelda_[Indice(i, j)];
        estiloCelda_ = std::move(estilos);
        anchos_.resize(columnas, -1);
        alineaciones_.resize(columnas, flexAlignGeneral);
        combinarColumnas_.resize(columnas, 0);
    }
    combinarFilas_.resize(filas, 0);
    datosFila_.resize(size_t(filas), 0);
    // Heights of removed rows are dropped, so rows that come back start at the default height.
    if (filas < filas_) altos_.erase(altos_.lower_bound(filas), altos_.end());
    filas_ = filas;
    columnas_ = columnas;
    // The fixed counts can never exceed the new shape.
    filasFijas_ = std::min(filasFijas_, filas_);
    columnasFijas_ = std::min(columnasFijas_, columnas_);
    AjustarSeleccion();
}

// Clamps the current cell and the selection end into the grid. Example: with 5 rows, row 7 becomes
// 4; with 0 rows every value becomes 0. Only a move of the current cell raises
// celdaActualCambiada_.
void GrillaFlex::AjustarSeleccion() {
    auto dentro = [](int v, int n) { return std::clamp(v, 0, std::max(n - 1, 0)); };
    const int f = dentro(fila_, filas_), c = dentro(columna_, columnas_);
    if (f != fila_ || c != columna_) celdaActualCambiada_ = true;
    fila_ = f;
    columna_ = c;
    filaSel_ = dentro(filaSel_, filas_);
    columnaSel_ = dentro(columnaSel_, columnas_);
}

// Example: going from 10 rows to 5 marks rows 5 to 9. Publicar later clips that range to the rows
// it has published.
void GrillaFlex::SetRows(int n) {
    if (n < 0) throw ErrorGrilla{30009, QStringLiteral("Invalid Row value")};
    if (n == filas_) return;
    const int antes = filas_;
    CambiarForma(n, columnas_);
    MarcarForma();
    // Rows that stay published may now show other cells (a shrink then a
    // growth within one turn); they are repainted.
    MarcarRango(std::min(antes, n), std::max(antes, n) - 1, 0, columnas_ - 1);
}

void GrillaFlex::SetCols(int n) {
    if (n < 0) throw ErrorGrilla{30010, QStringLiteral("Invalid Col value")};
    if (n == columnas_) return;
    // A change in column count makes Publicar reset the model, which repaints everything, so no
    // range is marked.
    CambiarForma(filas_, n);
    MarcarForma();
}

void GrillaFlex::SetFixedRows(int n) {
    if (n < 0 || n > filas_) throw ErrorGrilla{30009, QStringLiteral("Invalid Row value")};
    if (n == filasFijas_) return;
    // Publicar resets the model whenever the fixed row count differs from the one it last
    // published.
    filasFijas_ = n;
    MarcarForma();
}

// Fixed columns change which colours apply to which cells, so both the format and every cell are
// marked.
void GrillaFlex::SetFixedCols(int n) {
    if (n < 0 || n > columnas_) throw ErrorGrilla{30010, QStringLiteral("Invalid Col value")};
    if (n == columnasFijas_) return;
    columnasFijas_ = n;
    MarcarFormato();
    MarcarRango(0, filas_ - 1, 0, columnas_ - 1);
}

// Adds a row from tab-separated text. An indice of -1 or filas_ appends; parts beyond the last
// column are ignored, and columns with no part get an empty text.
void GrillaFlex::AddItem(const QString& texto, int indice) {
    if (indice < -1 || indice > filas_) throw ErrorGrilla{30009, QStringLiteral("Invalid Row value")};
    const int destino = indice < 0 ? filas_ : indice;
    const QStringList partes = texto.split(QLatin1Char('\t'));
    // Places are made before the growth, so each part has somewhere to go in the new row. In a
    // large grid this can lay out every column at once.
    for (int c = 0; c < columnas_ && c < partes.size(); ++c) Ranura(c);
    CambiarForma(filas_ + 1, columnas_);
    // Move the rows below down by one.
    for (int f = filas_ - 1; f > destino; --f) {
        for (int r = 0; r < ranuras_; ++r)
            textos_[qsizetype(f) * ranuras_ + r] = std::move(textos_[qsizetype(f - 1) * ranuras_ + r]);
        if (!estiloCelda_.empty())
            for (int c = 0; c < columnas_; ++c) estiloCelda_[Indice(f, c)] = estiloCelda_[Indice(f - 1, c)];
        combinarFilas_[f] = combinarFilas_[f - 1];
        datosFila_[size_t(f)] = datosFila_[size_t(f - 1)];
    }
    for (int c = 0; c < columnas_; ++c) {
        const int r = ranura_[size_t(c)];
        if (r >= 0) textos_[qsizetype(destino) * ranuras_ + r] = TextoCelda(c < partes.size() ? partes[c] : QString());
        if (!estiloCelda_.empty()) estiloCelda_[Indice(destino, c)] = 0;
    }
    combinarFilas_[destino] = 0;
    datosFila_[size_t(destino)] = 0;
    MarcarForma();
    // Every row from destino down has moved, so all of them are repainted.
    MarcarRango(destino, filas_ - 1, 0, columnas_ - 1);
}

void GrillaFlex::RemoveItem(int indice) {
    ComprobarFila(indice);
    // Rows below move up one place; CambiarForma then drops the last row, which holds only the
    // moved-from leftovers.
    for (int f = indice; f + 1 < filas_; ++f) {
        for (int r = 0; r < ranuras_; ++r)
            textos_[qsizetype(f) * ranuras_ + r] = std::move(textos_[qsizetype(f + 1) * ranuras_ + r]);
        if (!estiloCelda_.empty())
            for (int c = 0; c < columnas_; ++c) estiloCelda_[Indice(f, c)] = estiloCelda_[Indice(f + 1, c)];
        combinarFilas_[f] = combinarFilas_[f + 1];
        datosFila_[size_t(f)] = datosFila_[size_t(f + 1)];
    }
    const int antes = filas_;
    CambiarForma(filas_ - 1, columnas_);
    MarcarForma();
    MarcarRango(indice, antes - 1, 0, columnas_ - 1);
}

// Every cell starts at look 0. The reserve covers the reserved rows, so growth up to that count
// needs no new block.
void GrillaFlex::CrearEstilos() {
    estiloCelda_.reserve(qsizetype(std::max(filas_, filasReservadas_)) * columnas_);
    AconsejarPaginasGrandes(estiloCelda_.constData(), size_t(estiloCelda_.capacity()) * sizeof(quint32));
    estiloCelda_.resize(qsizetype(filas_) * columnas_, 0);
}

void GrillaFlex::ReservarFilas(int filas) {
    // A negative count reserves nothing. Columns that get places later are laid out by
    // Redistribuir, which also reserves for this count.
    filasReservadas_ = std::max(filas, 0);
    Reservar(textos_, qsizetype(filasReservadas_) * ranuras_);
    if (!estiloCelda_.empty()) Reservar(estiloCelda_, qsizetype(filasReservadas_) * columnas_);
}

// Drops every text and per-cell look and every column's place. The shape, row data, widths,
// alignments, heights, merge flags and the list of known looks stay.
void GrillaFlex::Clear() {
    filasReservadas_ = 0;
    textos_ = QList<TextoCelda>();
    ranura_.assign(size_t(columnas_), -1);
    ranuras_ = 0;
    estiloCelda_ = QList<quint32>();
    MarcarRango(0, filas_ - 1, 0, columnas_ - 1);
}

long GrillaFlex::RowData(int fila) const {
    ComprobarFila(fila);
    return datosFila_[size_t(fila)];
}

void GrillaFlex::SetRowData(int fila, long valor) {
    ComprobarFila(fila);
    datosFila_[size_t(fila)] = valor;
}

// ---------------------------------------------------------------------------
// Texts

QString GrillaFlex::TextMatrix(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    const int r = ranura_[size_t(columna)];
    return r < 0 ? QString() : textos_[qsizetype(fila) * ranuras_ + r].Texto();
}

void GrillaFlex::SetTextMatrix(int fila, int columna, const QString& texto) {
    // Every cell of a load passes here: the checks fail out of line.
    if (fila < 0 || fila >= filas_ || columna < 0 || columna >= columnas_) ComprobarCelda(fila, columna);
    int r = ranura_[size_t(columna)];
    // A cell whose text is the same keeps it (so does an empty one given "").
    if (r < 0) {
        if (texto.isEmpty()) return;
        r = Ranura(columna);
    }
    TextoCelda& celda = textos_.data()[qsizetype(fila) * ranuras_ + r];
    // Comparing with the view avoids a copy, and an unchanged text marks nothing, so it triggers
    // no repaint.
    if (celda.Vista() == texto) return;
    celda = TextoCelda(texto);
    MarcarCelda(fila, columna);
}

QString GrillaFlex::TextArray(int indice) const {
    // Indexes run row by row: with 4 columns, index 9 is row 2, column 1.
    if (columnas_ == 0 || indice < 0 || indice >= filas_ * columnas_)
        throw ErrorGrilla{381, QStringLiteral("Subscript out of range")};
    return TextMatrix(indice / columnas_, indice % columnas_);
}

void GrillaFlex::SetTextArray(int indice, const QString& texto) {
    if (columnas_ == 0 || indice < 0 || indice >= filas_ * columnas_)
        throw ErrorGrilla{381, QStringLiteral("Subscript out of range")};
    SetTextMatrix(indice / columnas_, indice % columnas_, texto);
}

// ---------------------------------------------------------------------------
// Current cell

void GrillaFlex::SetRow(int fila) {
    ComprobarFila(fila);
    if (fila != fila_) celdaActualCambiada_ = true;
    fila_ = filaSel_ = fila;
    columnaSel_ = columna_;
    if (celdaActualCambiada_) Programar();
}

void GrillaFlex::SetCol(int columna) {
    ComprobarColumna(columna);
    if (columna != columna_) celdaActualCambiada_ = true;
    columna_ = columnaSel_ = columna;
    filaSel_ = fila_;
    if (celdaActualCambiada_) Programar();
}

// Only moves the selection end; no notice is queued.
void GrillaFlex::SetRowSel(int fila) {
    ComprobarFila(fila);
    filaSel_ = fila;
}

void GrillaFlex::SetColSel(int columna) {
    ComprobarColumna(columna);
    columnaSel_ = columna;
}

// ---------------------------------------------------------------------------
// Looks

const GrillaFlex::Estilo& GrillaFlex::EstiloDe(int fila, int columna) const {
    // Until any look is set there is no per-cell array, and every cell has look 0.
    if (estiloCelda_.empty()) return estilos_[0];
    return estilos_[estiloCelda_[Indice(fila, columna)]];
}

// Returns the look's index, adding it if new. Looks are only ever appended, so indexes stored in
// cells stay valid.
quint32 GrillaFlex::IndiceEstilo(const Estilo& e) {
    // Fills give many cells the same look in a row: the last one answers first.
    if (ultimoEstilo_ < estilos_.size() && estilos_[ultimoEstilo_] == e) return ultimoEstilo_;
    auto it = indiceEstilos_.constFind(e);
    if (it != indiceEstilos_.constEnd()) return ultimoEstilo_ = it.value();
    const quint32 i = quint32(estilos_.size());
    estilos_.push_back(e);
    indiceEstilos_.insert(e, i);
    return ultimoEstilo_ = i;
}

void GrillaFlex::CambiarEstilo(int fila, int columna, const Estilo& nuevo) {
    // Giving the default look to a grid without per-cell looks changes nothing, so no array is
    // made.
    if (estiloCelda_.empty()) {
        if (nuevo == estilos_[0]) return;
        CrearEstilos();
    }
    quint32& celda = estiloCelda_[Indice(fila, columna)];
    const quint32 i = IndiceEstilo(nuevo);
    // An unchanged index marks nothing, so there is no repaint.
    if (celda == i) return;
    celda = i;
    MarcarCelda(fila, columna);
}

std::optional<ColorVB> GrillaFlex::ColorFondoPropio(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    const Estilo& e = EstiloDe(fila, columna);
    // Empty when the cell uses the grid-wide colour, not a colour of its own.
    if (e.marcas & kFondoPropio) return e.fondo;
    return std::nullopt;
}

std::optional<ColorVB> GrillaFlex::ColorTextoPropio(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    const Estilo& e = EstiloDe(fila, columna);
    if (e.marcas & kTextoPropio) return e.texto;
    return std::nullopt;
}

ColorVB GrillaFlex::ColorFondo(int fila, int columna) const {
    if (auto c = ColorFondoPropio(fila, columna)) return *c;
    // Without a colour of its own, the cell takes one of two grid-wide colours, chosen by EnFijas.
    return EnFijas(fila, columna) ? fondoFijo_ : fondo_;
}

ColorVB GrillaFlex::ColorTexto(int fila, int columna) const {
    if (auto c = ColorTextoPropio(fila, columna)) return *c;
    return EnFijas(fila, columna) ? textoFijo_ : texto_;
}

bool GrillaFlex::Negrita(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    return (EstiloDe(fila, columna).marcas & kNegrita) != 0;
}

void GrillaFlex::SetColorFondo(int fila, int columna, ColorVB c) {
    ComprobarCelda(fila, columna);
    // The cell's current look is copied, so its text colour and bold setting are kept.
    Estilo e = EstiloDe(fila, columna);
    e.fondo = c;
    e.marcas |= kFondoPropio;
    CambiarEstilo(fila, columna, e);
}

// Paints rows fila0, fila0 + paso, … up to fila1 and columns col0 to col1. Example: rows 1 to 7
// with paso 3 paint rows 1, 4 and 7. A paso below 1 counts as 1.
void GrillaFlex::SetColorFondoFilas(int fila0, int fila1, int paso, int col0, int col1, ColorVB c) {
    if (paso < 1) paso = 1;
    // Each look of the range becomes the same look with this back colour:
    // worked out once per look, not once per cell.
    QHash<quint32, quint32> nuevos;
    quint32 ultimoViejo = 0, ultimoNuevo = 0;
    bool hayUltimo = false;
    // Maps an old look index to the same look with this back colour. Example: a row of ten cells
    // sharing look 0 makes one IndiceEstilo call.
    auto nuevo = [&](quint32 viejo) {
        // most cells of a row share the look of the cell before
        if (hayUltimo && viejo == ultimoViejo) return ultimoNuevo;
        const auto it = nuevos.constFind(viejo);
        quint32 i;
        if (it != nuevos.constEnd()) {
            i = *it;
        } else {
            Estilo e = estilos_[viejo];
            e.fondo = c;
            e.marcas |= kFondoPropio;
            i = IndiceEstilo(e);
            nuevos.insert(viejo, i);
        }
        hayUltimo = true;
        ultimoViejo = viejo;
        ultimoNuevo = i;
        return i;
    };
    // A 64-bit counter keeps f + paso from overflowing near the largest int.
    for (qint64 f = fila0; f <= fila1; f += paso) {
        if (col1 < col0) return;
        // Each row is checked when it is reached, so rows already painted stay painted if a later
        // row is out of range.
        ComprobarCelda(int(f), col0);
        if (estiloCelda_.empty()) CrearEstilos();
        const int fin = std::min(col1, columnas_ - 1);
        // Looks are stored row by row, columnas_ per row, so a row's looks are contiguous; the
        // sort's moves rely on the same layout.
        quint32* fila = estiloCelda_.data() + Indice(int(f), 0);
        for (int k = col0; k <= fin; ++k) fila[k] = nuevo(fila[k]);
        MarcarRango(int(f), int(f), col0, fin);
        // The columns inside the grid are painted before a col1 past the last column raises the
        // column error.
        if (fin < col1) ComprobarColumna(fin + 1);
    }
}

void GrillaFlex::SetColorTexto(int fila, int columna, ColorVB c) {
    ComprobarCelda(fila, columna);
    Estilo e = EstiloDe(fila, columna);
    e.texto = c;
    e.marcas |= kTextoPropio;
    CambiarEstilo(fila, columna, e);
}

void GrillaFlex::SetNegrita(int fila, int columna, bool b) {
    ComprobarCelda(fila, columna);
    Estilo e = EstiloDe(fila, columna);
    // Clearing bold keeps the other bits and colours of the look.
    e.marcas = b ? (e.marcas | kNegrita) : (e.marcas & ~kNegrita);
    CambiarEstilo(fila, columna, e);
}

void GrillaFlex::SetBackColor(ColorVB c) {
    if (c == fondo_) return;
    fondo_ = c;
    // The grid-wide colours apply to every cell without a colour of its own, so the whole grid is
    // marked.
    MarcarRango(0, filas_ - 1, 0, columnas_ - 1);
}

void GrillaFlex::SetForeColor(ColorVB c) {
    if (c == texto_) return;
    texto_ = c;
    MarcarRango(0, filas_ - 1, 0, columnas_ - 1);
}

void GrillaFlex::SetBackColorFixed(ColorVB c) {
    // The fixed colours mark only the format, not a cell range.
    fondoFijo_ = c;
    MarcarFormato();
}

void GrillaFlex::SetForeColorFixed(ColorVB c) {
    textoFijo_ = c;
    MarcarFormato();
}

// ---------------------------------------------------------------------------
// Columns and rows

int GrillaFlex::ColWidth(int columna) const {
    ComprobarColumna(columna);
    return anchos_[columna];
}

void GrillaFlex::SetColWidth(int columna, int twips) {
    ComprobarColumna(columna);
    // -1 stands for the default width; any lower value is rejected.
    if (twips < -1) throw ErrorGrilla{380, QStringLiteral("Invalid property value")};
    if (anchos_[columna] == twips) return;
    anchos_[columna] = twips;
    MarcarFormato();
}

int GrillaFlex::ColAlignment(int columna) const {
    ComprobarColumna(columna);
    return alineaciones_[columna];
}

void GrillaFlex::SetColAlignment(int columna, int alineacion) {
    ComprobarColumna(columna);
    if (alineacion < flexAlignLeftTop || alineacion > flexAlignGeneral)
        throw ErrorGrilla{380, QStringLiteral("Invalid property value")};
    if (alineaciones_[columna] == alineacion) return;
    alineaciones_[columna] = alineacion;
    MarcarRango(0, filas_ - 1, columna, columna);
}

int GrillaFlex::RowHeight(int fila) const {
    ComprobarFila(fila);
    // Heights are kept only for rows given one, so a row without an entry reads -1.
    auto it = altos_.find(fila);
    return it == altos_.end() ? -1 : it->second;
}

void GrillaFlex::SetRowHeight(int fila, int twips) {
    ComprobarFila(fila);
    if (twips < -1) throw ErrorGrilla{380, QStringLiteral("Invalid property value")};
    // -1 removes the entry and returns the row to the default height.
    if (twips == -1)
        altos_.erase(fila);
    else
        altos_[fila] = twips;
    MarcarFormato();
}

void GrillaFlex::SetWordWrap(bool b) {
    if (b == ajusteLinea_) return;
    ajusteLinea_ = b;
    MarcarFormato();
}

// ---------------------------------------------------------------------------
// Merging

void GrillaFlex::SetMergeCells(int modo) {
    // Only the range is checked here; the mode is used by the merge counts below.
    if (modo < flexMergeNever || modo > flexMergeRestrictAll)
        throw ErrorGrilla{380, QStringLiteral("Invalid property value")};
    combinar_ = modo;
    MarcarFormato();
}

bool GrillaFlex::MergeRow(int fila) const {
    ComprobarFila(fila);
    return combinarFilas_[fila] != 0;
}

void GrillaFlex::SetMergeRow(int fila, bool b) {
    ComprobarFila(fila);
    combinarFilas_[fila] = b;
    MarcarFormato();
}

bool GrillaFlex::MergeCol(int columna) const {
    ComprobarColumna(columna);
    return combinarColumnas_[columna] != 0;
}

void GrillaFlex::SetMergeCol(int columna, bool b) {
    ComprobarColumna(columna);
    combinarColumnas_[columna] = b;
    MarcarFormato();
}

// Counts the cells merged to the right starting at this one. Example: texts "A","A","A","B" give 3
// at column 0 and 1 at column 1, which lies inside the run. Empty texts never merge, and every
// mode other than flexMergeNever is treated alike here.
int GrillaFlex::CeldasCombinadasFila(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    if (combinar_ == flexMergeNever || !combinarFilas_[fila]) return 1;
    const QStringView t = Vista(fila, columna);
    if (t.isEmpty() || (columna > 0 && Vista(fila, columna - 1) == t)) return 1;
    int n = 1;
    while (columna + n < columnas_ && Vista(fila, columna + n) == t) ++n;
    return n;
}

// The same count downwards, for a column whose merging is on.
int GrillaFlex::CeldasCombinadasColumna(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    if (combinar_ == flexMergeNever || !combinarColumnas_[columna]) return 1;
    const QStringView t = Vista(fila, columna);
    if (t.isEmpty() || (fila > 0 && Vista(fila - 1, columna) == t)) return 1;
    int n = 1;
    while (fila + n < filas_ && Vista(fila + n, columna) == t) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Sorting

void GrillaFlex::SetSort(int orden) {
    // Orders 0 to 9 are accepted, but 0, order 9, or an empty grid leave the rows as they are.
    if (orden < flexSortNone || orden > 9) throw ErrorGrilla{380, QStringLiteral("Invalid property value")};
    if (orden == flexSortNone || orden == 9 || filas_ == 0 || columnas_ == 0)
        return;  // 9 asks for a compare event this grid does not raise
    // The rows between the current row and the selection end are sorted. Columns between the
    // current column and the selection end are the keys, compared left to right, and the first
    // difference decides.
    const int f0 = std::min(fila_, filaSel_), f1 = std::max(fila_, filaSel_);
    const int c0 = std::min(columna_, columnaSel_), c1 = std::max(columna_, columnaSel_);
    // A range of one row has nothing to sort.
    if (f1 <= f0) return;
    const int n = f1 - f0 + 1;
    // Even orders sort descending; the sign of each comparison is flipped below.
    const bool descendente = orden % 2 == 0;

    // After sorting, permutacion[i] is the grid row that ends up at f0 + i.
    std::vector<int> permutacion(n);
    std::iota(permutacion.begin(), permutacion.end(), f0);

    auto comparar = [&](int a, int b) -> int {
        for (int c = c0; c <= c1; ++c) {
            const QStringView ta = Vista(a, c);
            const QStringView tb = Vista(b, c);
            int r = 0;
            switch (orden) {
                case flexSortNumericAscending:
                case flexSortNumericDescending: {
                    const double va = ValorNumerico(ta), vb = ValorNumerico(tb);
                    r = va < vb ? -1 : (va > vb ? 1 : 0);
                    break;
                }
                case flexSortStringNoCaseAscending:
                case flexSortStringNoCaseDescending: r = ta.compare(tb, Qt::CaseInsensitive); break;
                case flexSortStringAscending:
                case flexSortStringDescending: r = ta.compare(tb, Qt::CaseSensitive); break;
                // Example: "10", "9", "abc" sort as 9, 10, abc, because numbers compare by value
                // and come before texts.
                default: {  // generic: numbers as numbers, before texts
                    double va = 0, vb = 0;
                    const bool na = LeerNumero(ta, va), nb = LeerNumero(tb, vb);
                    if (na && nb)
                        r = va < vb ? -1 : (va > vb ? 1 : 0);
                    else if (na != nb)
                        r = na ? -1 : 1;
                    else
                        r = ta.compare(tb, Qt::CaseInsensitive);
                }
            }
            if (r != 0) return descendente ? -r : r;
        }
        return 0;
    };
    // A stable sort keeps rows with equal keys in their existing order.
    std::stable_sort(permutacion.begin(), permutacion.end(), [&](int a, int b) { return comparar(a, b) < 0; });

    // Rows move in place, cycle by cycle, through one spare row: no copy of
    // the grid is made.
    const int cols = columnas_;
    const int ranuras = ranuras_;
    TextoCelda* texto = textos_.data();
    quint32* estilo = estiloCelda_.empty() ? nullptr : estiloCelda_.data();
    std::vector<TextoCelda> filaLibre(static_cast<size_t>(ranuras));
    std::vector<quint32> estiloLibre(estilo ? static_cast<size_t>(cols) : 0);
    std::vector<char> hecha(size_t(n), 0);
    std::map<int, int> altos;
    // Heights are read by each row's new position before any row moves.
    for (int i = 0; i < n; ++i) {
        if (auto it = altos_.find(permutacion[i]); it != altos_.end()) altos[f0 + i] = it->second;
    }
    auto moverFila = [&](int destino, int origen) {  // grid rows
        for (int r = 0; r < ranuras; ++r)
            texto[qsizetype(destino) * ranuras + r] = std::move(texto[qsizetype(origen) * ranuras + r]);
        if (estilo)
            for (int c = 0; c < cols; ++c) estilo[qsizetype(destino) * cols + c] = estilo[qsizetype(origen) * cols + c];
        combinarFilas_[destino] = combinarFilas_[origen];
        datosFila_[size_t(destino)] = datosFila_[size_t(origen)];
    };
    // Example with f0 = 0 and permutacion = [2,0,1]: row 0 goes aside, row 2 moves to 0, row 1 to
    // 2, and the spare fills row 1.
    for (int i = 0; i < n; ++i) {
        if (hecha[i] || permutacion[i] == f0 + i) {
            hecha[i] = 1;
            continue;
        }
        // Row f0 + i goes aside; each place of the cycle takes its row.
        for (int r = 0; r < ranuras; ++r) filaLibre[size_t(r)] = std::move(texto[qsizetype(f0 + i) * ranuras + r]);
        if (estilo)
            for (int c = 0; c < cols; ++c) estiloLibre[size_t(c)] = estilo[qsizetype(f0 + i) * cols + c];
        const char combinarLibre = combinarFilas_[f0 + i];
        const long datoLibre = datosFila_[size_t(f0 + i)];
        int j = i;
        while (true) {
            hecha[j] = 1;
            const int k = permutacion[j] - f0;
            // The cycle closes at the row set aside, so the spare fills this last place.
            if (k == i) {
                for (int r = 0; r < ranuras; ++r)
                    texto[qsizetype(f0 + j) * ranuras + r] = std::move(filaLibre[size_t(r)]);
                if (estilo)
                    for (int c = 0; c < cols; ++c) estilo[qsizetype(f0 + j) * cols + c] = estiloLibre[size_t(c)];
                combinarFilas_[f0 + j] = combinarLibre;
                datosFila_[size_t(f0 + j)] = datoLibre;
                break;
            }
            moverFila(f0 + j, f0 + k);
            j = k;
        }
    }
    if (!altos_.empty()) {
        // Heights outside the sorted range stay; those inside are replaced by the ones gathered
        // above.
        altos_.erase(altos_.lower_bound(f0), altos_.upper_bound(f1));
        altos_.insert(altos.begin(), altos.end());
        MarcarFormato();
    }
    MarcarRango(f0, f1, 0, columnas_ - 1);
}

// ---------------------------------------------------------------------------
// Publication to the views

void GrillaFlex::MarcarRango(int f0, int f1, int c0, int c1) {
    // While redraw is off nothing is recorded; SetRedraw(true) later refreshes everything. A
    // sucioF0_ of -1 means no range is pending.
    if (!redibujar_ || f1 < f0 || c1 < c0) return;
    if (sucioF0_ < 0) {
        sucioF0_ = f0;
        sucioF1_ = f1;
        sucioC0_ = c0;
        sucioC1_ = c1;
    } else {
        // Ranges merge into their bounding box. Example: (row 2, column 0) and (row 8, column 3)
        // give rows 2 to 8 and columns 0 to 3.
        sucioF0_ = std::min(sucioF0_, f0);
        sucioF1_ = std::max(sucioF1_, f1);
        sucioC0_ = std::min(sucioC0_, c0);
        sucioC1_ = std::max(sucioC1_, c1);
    }
    Programar();
}

void GrillaFlex::MarcarFormato() {
    formatoCambiado_ = true;
    Programar();
}

void GrillaFlex::MarcarForma() {
    formaCambiada_ = true;
    Programar();
}

void GrillaFlex::Programar() {
    // At most one Publicar is queued per turn, however many changes arrive.
    if (programado_ || !redibujar_) return;
    programado_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Publicar(); }, Qt::QueuedConnection);
}

void GrillaFlex::Publicar() {
    // Cleared first, so a change made during this call can queue the next one.
    programado_ = false;
    // A view that answers a notice by changing the grid does not publish
    // again inside this one: its changes go out on the next turn.
    if (!redibujar_ || publicando_) {
        if (publicando_) Programar();
        return;
    }
    publicando_ = true;
    // Clears publicando_ on every way out, including an exception from a connected view.
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{publicando_};
    if (formaCambiada_) {
        formaCambiada_ = false;
        const int filasModelo = std::max(filas_ - filasFijas_, 0);
        // A change in columns or fixed rows resets the model. The reset repaints everything, so
        // the pending range is dropped and the format notice is sent.
        if (columnas_ != columnasPublicadas_ || filasFijas_ != filasFijasPublicadas_) {
            beginResetModel();
            filasPublicadas_ = filasModelo;
            columnasPublicadas_ = columnas_;
            filasFijasPublicadas_ = filasFijas_;
            sucioF0_ = -1;
            endResetModel();
            formatoCambiado_ = true;
        } else if (filasModelo > filasPublicadas_) {
            beginInsertRows(QModelIndex(), filasPublicadas_, filasModelo - 1);
            filasPublicadas_ = filasModelo;
            endInsertRows();
        } else if (filasModelo < filasPublicadas_) {
            beginRemoveRows(QModelIndex(), filasModelo, filasPublicadas_ - 1);
            filasPublicadas_ = filasModelo;
            endRemoveRows();
        }
    }
    if (sucioF0_ >= 0) {
        const int f0 = sucioF0_, f1 = sucioF1_;
        // The range is clipped to the columns and rows published, since marks may name rows or
        // columns the views do not have.
        const int c0 = std::max(sucioC0_, 0), c1 = std::min(sucioC1_, columnasPublicadas_ - 1);
        sucioF0_ = sucioF1_ = -1;
        sucioC0_ = sucioC1_ = 0;
        if (c1 >= c0) {
            // A range that touches the fixed rows also refreshes the header.
            if (f0 < filasFijasPublicadas_) emit headerDataChanged(Qt::Horizontal, c0, c1);
            const int m0 = std::max(FilaModelo(f0), 0);
            const int m1 = std::min(FilaModelo(f1), filasPublicadas_ - 1);
            if (m1 >= m0) emit dataChanged(index(m0, c0), index(m1, c1));
        }
    }
    if (formatoCambiado_) {
        formatoCambiado_ = false;
        emit FormatoCambiado();
    }
    if (celdaActualCambiada_) {
        celdaActualCambiada_ = false;
        emit CeldaActualCambiada();
    }
}

void GrillaFlex::SetRedraw(bool b) {
    if (b == redibujar_) return;
    redibujar_ = b;
    if (!b) return;
    // Changes made while redraw was off were not recorded, so the model is reset to the current
    // shape and everything is published at once, not on the next turn.
    beginResetModel();
    filasPublicadas_ = std::max(filas_ - filasFijas_, 0);
    columnasPublicadas_ = columnas_;
    filasFijasPublicadas_ = filasFijas_;
    formaCambiada_ = false;
    sucioF0_ = sucioF1_ = -1;
    endResetModel();
    formatoCambiado_ = true;
    Publicar();
}

void GrillaFlex::SetFuenteBase(const QFont& f) {
    // The bold font is rebuilt from the new font. No change is marked here.
    fuente_ = f;
    fuenteNegrita_ = f;
    fuenteNegrita_.setBold(true);
}

// ---------------------------------------------------------------------------
// Qt model

int GrillaFlex::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : filasPublicadas_; }

int GrillaFlex::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnasPublicadas_; }

Qt::ItemFlags GrillaFlex::flags(const QModelIndex& index) const {
    // Cells can be selected but not edited through the model.
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant GrillaFlex::DatoCelda(int fila, int columna, int role) const {
    // Published counts can lag the grid's until the next Publicar, so a cell outside the grid
    // gives an empty value instead of the check's exception.
    if (fila < 0 || fila >= filas_ || columna < 0 || columna >= columnas_) return QVariant();
    const Estilo& e = EstiloDe(fila, columna);
    switch (role) {
        case Qt::DisplayRole: return TextMatrix(fila, columna);
        case Qt::BackgroundRole:
            if (e.marcas & kFondoPropio) return QBrush(AColorQt(e.fondo));
            return QBrush(AColorQt(EnFijas(fila, columna) ? fondoFijo_ : fondo_));
        case Qt::ForegroundRole:
            if (e.marcas & kTextoPropio) return QBrush(AColorQt(e.texto));
            return QBrush(AColorQt(EnFijas(fila, columna) ? textoFijo_ : texto_));
        case Qt::FontRole:
            if (e.marcas & kNegrita) return fuenteNegrita_;
            return QVariant();
        case Qt::TextAlignmentRole: {
            const int a = alineaciones_[columna];
            double v;
            // With general alignment, each cell is checked on its own, so numbers sit right and
            // text left within one column.
            const bool numero = a == flexAlignGeneral && LeerNumero(Vista(fila, columna), v);
            return QVariant::fromValue(AlineacionQt(a, numero));
        }
        default: return QVariant();
    }
}

QVariant GrillaFlex::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    // The model row is turned into a grid row by FilaDeModelo before the lookup.
    return DatoCelda(FilaDeModelo(index.row()), index.column(), role);
}

// Joins the non-empty texts of the fixed rows with line breaks. Example: fixed rows "Total", "",
// "USD" give "Total\nUSD".
QString GrillaFlex::TextoEncabezado(int columna) const {
    QString t;
    for (int f = 0; f < filasFijas_ && f < filas_; ++f) {
        const QStringView parte = Vista(f, columna);
        if (parte.isEmpty()) continue;
        if (!t.isEmpty()) t += QLatin1Char('\n');
        t += parte;
    }
    return t;
}

QVariant GrillaFlex::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The vertical header shows the grid row number that FilaDeModelo gives for the section.
        if (role == Qt::DisplayRole) return FilaDeModelo(section);
        return QVariant();
    }
    // Without fixed rows there is no header text or look.
    if (section < 0 || section >= columnas_ || filasFijas_ == 0 || filasFijas_ > filas_) return QVariant();
    const int fila = filasFijas_ - 1;  // the fixed row nearest the data carries the look
    switch (role) {
        case Qt::DisplayRole: return TextoEncabezado(section);
        case Qt::BackgroundRole:
            if (auto c = ColorFondoPropio(fila, section)) return QBrush(AColorQt(*c));
            return QVariant();
        case Qt::ForegroundRole:
            if (auto c = ColorTextoPropio(fila, section)) return QBrush(AColorQt(*c));
            return QVariant();
        case Qt::FontRole:
            if (Negrita(fila, section)) return fuenteNegrita_;
            return QVariant();
        default: return QVariant();
    }
}

}  // namespace lumbra
