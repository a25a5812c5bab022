// Where a day-first date literal of the system's SQL Server text stands: on
// SQLite, which keeps dates as ISO text, such a literal becomes the ISO form
// only where it meets a date (a date column, a date function, a column the
// schema says nothing of), so that a typed text that merely looks like a date
// keeps its text in a text column. Not part of the public interface.
#pragma once

#include "library/datos/Lexico.h"

#include <QString>
#include <vector>

namespace lumbra::sqltexto {

// What the schema tells of a column: it holds dates, it holds something else
// (text, numbers), or it has no declared type (an expression of a view).
enum class ClaseColumna { Fecha, Otra, SinTipo };

struct ColumnaEsquema {
    QString nombre;
    ClaseColumna clase = ClaseColumna::SinTipo;
};

// The columns of the tables and views of a database.
class EsquemaColumnas {
public:
    virtual ~EsquemaColumnas() = default;
    // The columns of `tabla` in their order; false when there is no such
    // table or view.
    virtual bool Columnas(const QString& tabla, std::vector<ColumnaEsquema>& columnas) const = 0;
};

// Whether the text literal tk[i] stands where a date goes. Tokens marked
// `borrado` are passed over. A literal that meets a date column or a date
// expression is in a date's place; so is one whose partner the schema (or
// its absence) leaves open, as the text was always read before; one that
// meets a text or number column or expression, a LIKE pattern, or nothing
// at all (a value of a select list, an argument of a text function) is not.
bool LiteralEnLugarDeFecha(const std::vector<Token>& tk, int i, const EsquemaColumnas* esquema);

}  // namespace lumbra::sqltexto
