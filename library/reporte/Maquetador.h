// Layout of a report: reads its rows once (twice when a text shows the page
// count), prints bands, groups, totals and subreports onto pages and hands
// each finished page to a sink.
#pragma once

#include "library/reporte/Definicion.h"
#include "library/reporte/Pagina.h"

#include <QDateTime>
#include <QHash>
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

struct Trabajo {
    Definicion* def = nullptr;
    QHash<QString, QString> formulas;  // name in lower case -> value
    QDateTime fecha;                   // the date and time of the print
};

// Lays the report out; `sumidero` receives every page (null: layout only).
// Returns the number of pages.
int Maquetar(const Trabajo& trabajo, OrigenDatos& origen, Sumidero* sumidero);

// Text of a value under an item's format (regional settings).
QString TextoFormateado(const QVariant& valor, const Formato& formato);

}  // namespace lumbra::reporte
