// Table lookup by a field's tag: the columns of a lookup from fixed rules on
// the table's name, and the lookup list itself.
#pragma once

#include <QString>

namespace lumbra {

// The three column names the rules give a table (columns shown, key,
// description); false when no rule matches (the texts are then untouched).
// `tabla` becomes "VT_TA_Cpte" for the two voucher-type names.
bool ReglasConsultaTabla(QString& tabla, QString& columnas, QString& campoClave, QString& campoDescripcion);

// Applies the rules and, when the definitions file exists (or when
// `mostrarSinDefiniciones`), shows the lookup list; `campoClave` then holds
// the chosen key ("" when cancelled). `filtro` is a tail appended to the
// statement after the table name (a WHERE clause, or ""). Returns whether
// the list was shown. A failing lookup raises ErrorLibreria to the caller.
bool ConsultaTabla(QString& tabla, QString& columnas, QString& campoClave, QString& campoDescripcion,
                   bool mostrarSinDefiniciones = false, const QString& filtro = QString());

}  // namespace lumbra
