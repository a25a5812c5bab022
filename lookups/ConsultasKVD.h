// The lookup-definition file CONSULTAS.KVD and the column-width file
// CONSULTASLEN.KVD: the default definitions, the column list of a table, the
// cattle-batch definitions and the width line of a table. Both files live in
// the folder of clsConsulta.ArchivoDefiniciones (the user's private work
// folder); record layout in library/consulta/DefinicionConsulta.h.
#pragma once

#include "library/consulta/DefinicionConsulta.h"

#include <QString>

namespace lumbra {

// The module's one record buffer: after an operation it holds the last
// record read or written.
DefinicionConsulta& RegConsulta();

// Writes the eleven default records behind the records of the file named by
// Consulta().ArchivoDefiniciones (created with mode 0600). The caller calls it
// when no file exists. A failure raises ErrorLibreria.
void CreaConsultasDefault();
// The same into a given file.
void CreaConsultasDefault(const QString& archivo);

// The column list of a SELECT for `tabla` from its definition, and its first
// column. `campos` keeps what the caller passed when no record matches, or
// becomes "*" when that is blank; `columnaBusqueda` is then empty. A failing
// read raises ErrorLibreria.
void CamposConsulta(const QString& tabla, QString& campos, QString& columnaBusqueda);

// For the two cattle-batch views, appends their definition and width line;
// nothing for any other table. Fails quietly (the width line is then not
// written).
void AgregaConsultasTropa(const QString& tabla);

// Makes `anchos` the width line of `tabla` in CONSULTASLEN.KVD. The new file
// is written as CONSULTASLEN.AUX and then renamed over the old one in one
// step, so a failure leaves the old file whole (and the copy in .AUX). Goes
// on past failures without a message; returns whether the file was replaced.
bool GrabaAnchosConsulta(const QString& tabla, const QString& anchos);

// The definitions file every routine of this module uses: the lookup
// object's ArchivoDefiniciones, or the default place when that is not set.
QString ArchivoDefinicionesActual();

}  // namespace lumbra
