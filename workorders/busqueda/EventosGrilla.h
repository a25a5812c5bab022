// What the events of the work-order grid do, without the widgets: the sort of
// a header click, the hint of the two link columns, the voucher a double
// click opens, the place of the ruler bar under the current row, and the
// address the summary pane is sent to.
#pragma once

#include "library/grilla/GrillaFlex.h"

#include <QString>

namespace lumbra {

// The grid column (from 1) whose trimmed header equals `cual` trimmed,
// ignoring case; Cols when none matches (1 for a grid of one column or none).
// Column 0 is never matched.
int ObtieneIndex(const GrillaFlex& grilla, const QString& cual);

// The sort direction of header clicks: one flag for all columns, off when the
// window loads. A click counts as a header click when the current row is 1
// and the selection reaches the last row (as a click on a header selects the
// whole column); the rows below the header are then sorted by the selected
// column as text, ascending and descending in turn.
class OrdenGrilla {
public:
    // True when the click was a header click (and the rows were sorted).
    bool Clic(GrillaFlex& grilla);
    bool Ascendente() const { return ascendente_; }

private:
    bool ascendente_ = false;
};

// The hint of the cell entered: "Doble clic para ver OT " or "... FC "
// followed by the cell's text on the two link columns, "" elsewhere.
QString SugerenciaCelda(const GrillaFlex& grilla);

// The voucher a double click opens.
struct DestinoComprobante {
    bool Abrir = false;
    QString Estado;  // the status label's new text
    QString Tc, Sucursal, Numero, Letra;
    bool EsVenta = true;
};
// The key split as the detail window takes it: characters 1-4, 5-12 and 13.
DestinoComprobante DestinoClave(const QString& tc, const QString& clave);
// In work-order mode, a double click on the work-order or invoice number
// opens that voucher; anywhere else it only empties the label. In
// response-time mode it does nothing (Abrir false, Estado unchanged: null).
DestinoComprobante DobleClicGrilla(const GrillaFlex& grilla, bool tiempoRespuesta);

// The ruler bar under the current row, in twips.
struct PosicionRegla {
    int Izquierda = 0, Arriba = 0, Ancho = 0;
};
PosicionRegla CalcularRegla(int grillaIzquierda, int grillaArriba, int grillaAncho, int celdaArriba, int celdaAlto);

// The address NavegarA sends the pane to: the path as a "file://" address.
QString DireccionNavegar(const QString& ruta);

}  // namespace lumbra
