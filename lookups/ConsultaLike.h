// The configurable LIKE search: the operator types part of a name or code,
// the search builds a SELECT over the table's definition, shows it in the
// lookup list and gives back the key of the chosen row.
#pragma once

#include <QString>

namespace lumbra {

// All arguments as the callers pass them (see the routine for each):
//  tabla      in/out: the table; "STK_MA_ARTICULOS" searches "V_MA_ARTICULOS";
//  texto      in/out: the typed text (emptied when it equals a title
//             setting; an article search with "UsaConsultaLIKE" = "SI" turns
//             its blanks into "%");
//  resultado  out: the key of the chosen row, trimmed ("" when cancelled);
//  soloActivos, filtro: articles only active ones; an extra condition;
//  cliente, sucursal, otro: out, for a consignee.
// Failures go to RegistraError with the routine "SubConsultaLike".
void SubConsultaLike(QString& tabla, QString& texto, QString& resultado, bool soloActivos = false,
                     const QString& filtro = QString());
void SubConsultaLike(QString& tabla, QString& texto, QString& resultado, bool soloActivos, const QString& filtro,
                     QString& cliente, QString& sucursal, QString& otro);

// The typed text made fit for the inside of a LIKE pattern: apostrophes
// doubled, and the pattern characters %, _ and [ of the typed text made to
// match themselves with the escape character "!" (the escape character
// itself doubled then). `conEscape` tells whether the pattern needs the
// clause EscapeLike(). An ordinary text comes back unchanged, without clause.
QString TextoPatronLike(const QString& texto, bool* conEscape = nullptr);
// " ESCAPE '!'" when asked for, else "".
QString EscapeLike(bool conEscape);

}  // namespace lumbra
