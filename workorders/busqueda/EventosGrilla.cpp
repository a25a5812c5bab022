/*
 * Turns grid events into plain values: ObtieneIndex finds link columns by header text, and
 * SugerenciaCelda and DobleClicGrilla compare the current column against it. OrdenGrilla keeps one
 * sort flag across clicks. CalcularRegla and DireccionNavegar only do arithmetic and address
 * building for the window.
 */
#include "workorders/busqueda/EventosGrilla.h"

#include <QUrl>

namespace lumbra {

int ObtieneIndex(const GrillaFlex& g, const QString& cual) {
    const QString buscado = cual.trimmed();
    for (int c = 1; c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return c;
    // With no match the result is one past the last column, e.g. 5 for a five-column grid, and 1
    // when there are 0 or 1 columns.
    return g.Cols() <= 1 ? 1 : g.Cols();
}

bool OrdenGrilla::Clic(GrillaFlex& g) {
    // A header click must select down to the last row, e.g. RowSel 9 in a 10-row grid.
    if (!(g.Row() == 1 && g.RowSel() == g.Rows() - 1)) return false;
    // The flag starts false, so the first header click sorts ascending and the next one
    // descending.
    if (ascendente_) {
        ascendente_ = false;
        g.SetSort(flexSortStringDescending);
    } else {
        ascendente_ = true;
        g.SetSort(flexSortStringAscending);
    }
    return true;
}

QString SugerenciaCelda(const GrillaFlex& g) {
    const int col = g.Col();
    // The header match ignores case, so "IdComprobante" here and "IDCOMPROBANTE" in
    // DobleClicGrilla find the same column.
    if (col == ObtieneIndex(g, QStringLiteral("IdComprobante")))
        return QStringLiteral("Doble clic para ver OT ") + g.TextMatrix(g.Row(), col);
    if (col == ObtieneIndex(g, QStringLiteral("NroFactura")))
        return QStringLiteral("Doble clic para ver FC ") + g.TextMatrix(g.Row(), col);
    return QStringLiteral("");
}

DestinoComprobante DestinoClave(const QString& tc, const QString& clave) {
    DestinoComprobante d;
    d.Abrir = true;
    d.Tc = tc;
    // For "000100001234A" this gives Sucursal "0001", Numero "00001234" and Letra "A". A shorter
    // key leaves the later parts short or empty.
    d.Sucursal = clave.mid(0, 4);
    d.Numero = clave.mid(4, 8);
    d.Letra = clave.mid(12, 1);
    d.EsVenta = true;
    return d;
}

DestinoComprobante DobleClicGrilla(const GrillaFlex& g, bool tiempoRespuesta) {
    DestinoComprobante d;
    if (tiempoRespuesta) return d;
    const int col = g.Col();
    const QString texto = g.TextMatrix(g.Row(), col);
    if (col == ObtieneIndex(g, QStringLiteral("IDCOMPROBANTE"))) {
        d = DestinoClave(QStringLiteral("OT"), texto);
        d.Estado = QStringLiteral("Doble clic para ver OT ") + texto;
    } else if (col == ObtieneIndex(g, QStringLiteral("NroFactura"))) {
        d = DestinoClave(QStringLiteral("FC"), texto);
        d.Estado = QStringLiteral("Doble clic para ver FC ") + texto;
    } else {
        d.Estado = QStringLiteral("");
    }
    return d;
}

PosicionRegla CalcularRegla(int grillaIzquierda, int grillaArriba, int grillaAncho, int celdaArriba, int celdaAlto) {
    PosicionRegla p;
    // For a grid at left 200 and width 5000, the bar starts at 300 and is 4600 wide.
    p.Ancho = grillaAncho - 400;
    p.Izquierda = grillaIzquierda + 100;
    // The bar's top is the current cell's bottom edge, measured from the grid's top.
    p.Arriba = grillaArriba + celdaArriba + celdaAlto;
    return p;
}

// Built from the local path, so that a folder name holding "#", "?" or "%41"
// is not read back as a fragment, a query or an escaped letter.
QString DireccionNavegar(const QString& ruta) { return QUrl::fromLocalFile(ruta).toString(QUrl::FullyEncoded); }

}  // namespace lumbra
