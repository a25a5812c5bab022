// The parsed model of the database definition (Definicion.cpp): tables with
// their columns and indexes, and views. Shared by the DDL writers and the
// demo-data generator; not part of the public interface.
#pragma once

#include "library/datos/Dialecto.h"
#include "library/datos/clsDatos.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumbra::db::detalle {

using TipoColumna = TipoDato;

struct Columna {
    QString nombre;  // as written; "[x y]" for a name that needs quoting
    TipoColumna tipo = TipoColumna::Texto;
    int ancho = 0;  // width of code and text columns
    bool noNulo = false;
    QString defecto;  // literal, empty when none
};

// An index: its key, and columns it carries besides so that a query reading
// only those columns needs no row of the table.
struct Indice {
    QStringList clave;
    QStringList llevadas;
    QStringList claveSQLite;  // the key in the order SQLite keeps it (empty: as clave)
};

struct Tabla {
    QString nombre;
    QList<Columna> columnas;
    QStringList clave;  // primary key columns (besides an identity column)
    QList<Indice> indices;
    const Columna* BuscarColumna(const QString& nombre) const;
    const Columna* ColumnaIdentidad() const;
};

struct Vista {
    QString nombre;
    QString base;  // a view repeating every column of this table; else sql
    QString sql;   // SELECT text with the notation's macros
};

struct Modelo {
    QList<Tabla> tablas;              // company database, in creation order
    QList<Vista> vistas;              // company database, in creation order
    QList<Tabla> tablasEstadisticas;  // KV_ESTADISTICAS
    const Tabla* BuscarTabla(const QString& nombre) const;
};

const char* TextoDefinicion();
// The model parsed once; a malformed definition aborts (it is fixed text).
const Modelo& ModeloBase();

// CREATE INDEX (crear) or DROP INDEX statements of every index of the
// company database; a bulk load drops them first and makes them again after.
QStringList SentenciasIndices(Motor motor, bool crear);

// The bare name of a column or table ("[x y]" gives "x y").
QString NombrePlano(const QString& nombre);

// A table or column name as the engine's DDL and statements write it
// (lower case on PostgreSQL; "[x y]" quoted).
QString Identificador(const QString& nombre, Motor motor);

}  // namespace lumbra::db::detalle
