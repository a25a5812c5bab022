// The suite's database as this system uses it: creation of the schema of the
// company database and of the statistics database KV_ESTADISTICAS on SQLite
// and PostgreSQL, and the SQL Server script of the same objects.
//
// Conventions of the schema:
// - Key codes (voucher type, branch, letter, business unit and the like) are
//   stored right-aligned to their widths ("  OT", "   A") in code columns,
//   which compare ignoring letter case and blanks on either side, so both
//   'OT' and '  OT' find a work order. Other texts compare ignoring case and
//   trailing blanks, as on SQL Server.
// - Voucher ids (IDCOMPROBANTE) are 13 characters: branch of 4 digits, number
//   of 8 digits, letter. V_MV_STOCK.IDCOMPROBANTE_ORIGEN holds its origin as
//   branch, number and letter fitted to 4 (16 characters), the form it is
//   queried with.
// - Flags are integers 0/1; amounts have four decimals; on SQLite dates are
//   stored as "yyyy-MM-dd hh:mm:ss" text (TextoFechaSQLite).
// - SQLite: texts VARCHAR COLLATE SSTEXTO, codes COLLATE SSCODIGO (the data
//   layer registers both on every connection). PostgreSQL: texts and codes
//   are bpchar (trailing blanks ignored) COLLATE sstexto / sscodigo, made by
//   PrepararMotor; every name is stored in lower case, and names that need
//   quoting ("numero asiento", "debe-haber", "fecha desde") are quoted in
//   lower case. SQL Server: plain VARCHAR under the database's collation.
// - The definition lives once, in Definicion.cpp; the DDL of each engine and
//   the SQL Server script (db/sqlserver/lumbra.sql) are made from it.
#pragma once

#include "library/datos/clsDatos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace lumbra::db {

// Creates every table, view, index and function of the company database on
// the connected engine (SQLite or PostgreSQL); on PostgreSQL it prepares the
// engine first (collations). Objects that exist already are left as they are,
// so a second call changes nothing. Raises ErrorLibreria on failure.
void CrearEsquema(clsDatos& datos);

// The statistics database: its TA_CONFIGURACION.
void CrearEsquemaEstadisticas(clsDatos& datos);

// The DDL statements CrearEsquema runs on an engine, in order.
QStringList SentenciasEsquema(Motor motor, bool estadisticas = false);

// The whole SQL Server script (tables, indexes, views, the function
// FN_SOLO_FECHA and the procedure KV_CrossTabOT), batches separated by GO.
QString GuionSqlServer();
// The script of the statistics database.
QString GuionSqlServerEstadisticas();

// Names of the tables and views of the company database.
QStringList NombresTablas();
QStringList NombresVistas();

// A date as the SQLite schema stores it: "yyyy-MM-dd hh:mm:ss".
QString TextoFechaSQLite(const QDateTime& fecha);

}  // namespace lumbra::db
