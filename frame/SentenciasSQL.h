// Column/value pairs, INSERT and UPDATE builders, and the runner of a list of
// statements as one transaction script.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumbra {

struct ParCampoValor {
    QString Campo;  // column name as it goes into the SQL
    QString Valor;  // value already written as an SQL literal, or "Null"
};

// The pair list shared by every writer (one statement at a time).
extern QList<ParCampoValor> ParesCampoValor;

// Adds a pair whose value is already written as an SQL literal.
inline void AgregaParLiteral(const QString& campo, const QString& valor) {
    ParesCampoValor.append(ParCampoValor{campo, valor});
}

// Adds a pair to ParesCampoValor (`nuevo` starts the list anew). The text
// goes in as the operator typed it or the row held it: with tipo "'" a
// literal whose apostrophes are doubled (the word "null" too is text), with
// "@" a number literal (a text that is no number, the word "null" among
// them, raises the data layer's not-a-number error); the caller's text is
// not changed.
void AgregaCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool nuevo);
// The same for a value of another type (numbers, dates: clsDatos.ValorSQL);
// a QVariant without a value (QVariant()) is the one way to write the bare
// word Null.
void AgregaCampoValor(const QString& campo, const QVariant& valor, const QString& tipo, bool nuevo);

// Appends an INSERT (esUpdate false) or UPDATE statement for `tabla`, then one
// empty element, to `sentencias`. `condicion` gets " WHERE " in front when it
// lacks the word. Unless `conservarPares`, the pair list becomes one empty pair.
void ArmaSQLActualizacion(QList<ParCampoValor>& pares, QStringList& sentencias, const QString& tabla, bool esUpdate,
                          QString& condicion, bool conservarPares);
void ArmaSQLActualizacion(QList<ParCampoValor>& pares, QStringList& sentencias, const QString& tabla, bool esUpdate,
                          const QString& condicion = QString(), bool conservarPares = false);

// texto + "(cols) VALUES (vals)"; `borrar` leaves the pair list without elements.
// An empty pair list raises ErrorLibreria (subscript out of range).
void ArmaValoresInsert(QString& texto, QList<ParCampoValor>& pares, bool borrar);

// The script text for a statement list ("" when nothing is to run).
QString ScriptTransaccion(const QStringList& sentencias);

// Runs the statements as one transaction script on the main connection;
// commits, or rolls back, stores the script in AUX_ERR and (with
// mostrarMensaje) shows the failure text.
void GActualizarDatoScript(const QStringList& sentencias, bool& hayError, long& numeroError, bool ignorar2627,
                           bool ignorar547, QString& script, QString& mensaje, bool mostrarMensaje);

// The statement as it must run on the current connection (Oracle: TOP and LEN
// rewritten; any other engine: unchanged, the data layer adapts it).
QString AdaptaSQLMotor(const QString& sql);

}  // namespace lumbra
