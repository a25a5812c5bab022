// The suite's stored procedure KV_CrossTabOT. SQL Server runs the real
// procedure of the SQL Server script; SQLite and PostgreSQL run this code,
// which the data layer calls for "EXEC KV_CrossTabOT '<condition>'".
//
// KV_CrossTabOT takes a condition on the work orders and their state history
// (columns Fecha, Vencimiento, FECHAESTINICIO, fechafinalizacion,
// IDMOTIVOCPRAVTA, idtecnico, Cuenta, IdComprobante, idestado, Finalizado)
// and gives one row per work order that meets it, ordered by its number:
//   TC, IdComprobante, fecha, fechaestinicio, cuenta, RazonSocial,
//   NroFactura (the invoice recorded on the work order), Facturado (its
//   amount without VAT), ImporteInsumos, ImporteServicios,
//   ImporteOtrosConceptos, InsumosPanol (supplies issued from the store on
//   stock vouchers), FH_Factura (the invoice's date: the field that falls on
//   the grid's invoice-date column), then for each state of V_TA_STATUS, in
//   the order of its number, a field named by the state's code and one named
//   "SUM_" + code (both: how many times the work order entered that state),
//   and last Tecnico (the technician's name).
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>
#include <QStringList>

namespace lumbra::db {

// Registers KV_CrossTabOT with the data layer; the program calls it once at
// start, before the first search.
void RegistrarProcedimientos();

// What EXEC KV_CrossTabOT runs: argumentos[0] is the condition (empty: every
// work order). A condition that is not one expression (a ";", a comment or
// unbalanced parentheses outside its literals) raises ErrorLibreria.
RecordsetPtr CrossTabOT(clsDatos& datos, const QStringList& argumentos);

// The SELECT that KV_CrossTabOT opens on the engine, in SQL Server text, for
// the state codes given (as stored, in field order) and the condition. Each
// engine counts the states in the form it runs fastest (db/CrossTab*.cpp);
// the rows are the same. Without an engine: SQL Server's form.
QString SentenciaCrossTabOT(const QStringList& codigosEstado, const QString& condicion, Motor motor);
QString SentenciaCrossTabOT(const QStringList& codigosEstado, const QString& condicion);

// The state codes in the order of their numbers ("   2" before "  10").
QStringList OrdenarCodigosEstado(QStringList codigos);

// The condition is a single expression (see CrossTabOT).
bool CondicionAceptable(const QString& condicion);

// CREATE OR ALTER PROCEDURE of the SQL Server script.
QString ProcedimientoCrossTabSqlServer();

}  // namespace lumbra::db
