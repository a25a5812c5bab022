// Layout of a report: reads its rows once (twice when a text shows the page
// count), prints bands, groups, totals and subreports onto pages and hands
// each finished page to a sink.
#pragma once

#include "library/reporte/Definicion.h"
#include "library/reporte/Pagina.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace lumbra::reporte {

// Rows of a report's query, values in the order of Definicion::campos.
class Filas {
public:
    virtual ~Filas() = default;
    virtual bool Siguiente(std::vector<QVariant>& fila) = 0;
};

// Restriction of a subreport's rows: field = value.
using Filtros = std::vector<std::pair<RefCampo, QVariant>>;

struct OrigenDatos {
    // The rows of the main report (`subreporte` empty) or of a subreport
    // restricted by its links.
    std::function<std::unique_ptr<Filas>(const Definicion& def, const QString& subreporte, const Filtros& filtros)>
        Abrir;
    // The definition of a subreport by name.
    std::function<Definicion&(const QString& nombre)> Subreporte;
};

// A text that did not fit its box as the form drew it. An amount, a
// quantity or a date (an item with a number or date format that does not
// wrap, or a text that is a number or a date) is never cut: it is drawn smaller, down to a floor, and
// below the floor as "#" marks across its box. Any other text wraps where the
// item allows it; else it is drawn smaller down to the floor, and below that
// it is cut with an ellipsis.
struct AjusteTexto {
    enum Tipo { Achicado, Marcado, Cortado } tipo = Achicado;
    bool numero = false;    // the number rule applied
    QString reporte;        // the definition's file name
    QString texto;          // the whole text of the item
    double puntos = 0;      // the size it was drawn at
    double puntosItem = 0;  // the item's own size
    double piso = 0;        // the smallest size a text may be drawn at
    int pagina = 0;         // 1, 2, ... over the whole print
};

// The floor of an item of `puntos` points: seven tenths of its size, never
// below 5 points (an item smaller than that is never made smaller).
double PisoTexto(double puntos);

// Whether a text is a number or a date as a form prints it: digits with
// separators, sign, currency sign, percent or parentheses, nothing else.
bool EsTextoNumerico(const QString& texto);

struct Trabajo {
    Definicion* def = nullptr;
    QHash<QString, QString> formulas;  // name in lower case -> value
    QDateTime fecha;                   // the date and time of the print
    // Subreports the print switched on (lower case); a placed subreport that
    // is not among them is left out. Null: every placed subreport prints.
    std::shared_ptr<const QSet<QString>> subreportes;
    // Hears every text drawn smaller, marked or cut on the pages the layout
    // hands to its sink.
    std::function<void(const AjusteTexto&)> ajustado;
};

// Lays the report out; `sumidero` receives every page (null: layout only).
// Returns the number of pages.
int Maquetar(const Trabajo& trabajo, OrigenDatos& origen, Sumidero* sumidero);

// Text of a value under an item's format (regional settings).
QString TextoFormateado(const QVariant& valor, const Formato& formato);

}  // namespace lumbra::reporte
