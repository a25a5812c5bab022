// What differs between the engines the data layer runs on, one object per
// engine: how the schema names and collates, the statements of views,
// transactions and session settings, the options of a connection, the
// engine's errors in SQL Server's numbers, how a date is bound, and the
// rewrite of the system's SQL Server text into what the engine runs. The
// SQL Server road, which no test here runs, sits whole in
// DialectoSQLServer.cpp.
#pragma once

#include "library/datos/clsDatos.h"

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumbra {

class Dialecto {
public:
    virtual ~Dialecto() = default;

    virtual Motor MotorDelDialecto() const = 0;
    // The engine's word in the library's parameters ("motor=...").
    virtual QString NombreParametro() const = 0;

    // ---- Schema
    // A table, column or view name as the engine's statements write it; a
    // name written "[...]" keeps its blanks and stays quoted.
    virtual QString Identificador(const QString& nombre) const = 0;
    // The clause that makes a text column compare as SQL Server's default
    // collation does (a code column also ignores leading blanks); empty where
    // the server's own collation does it.
    virtual QString ClausulaColacion(bool codigo) const = 0;
    // The statement that creates a view, or replaces the one there; `nombre`
    // as Identificador writes it.
    virtual QString CrearVista(const QString& nombre, const QString& select) const = 0;

    // ---- Connection
    // The Qt driver and its options (the command time-out in seconds).
    virtual QString DriverQt() const = 0;
    virtual QString OpcionesConexion(int segundosEspera) const = 0;
    // Settings each new session runs once it is open, in order.
    virtual QStringList SentenciasDeSesion() const { return {}; }

    // ---- Transactions and session settings (empty: nothing to run)
    virtual QString ComenzarTransaccion() const { return QStringLiteral("BEGIN"); }
    virtual QString ConfirmarTransaccion() const { return QStringLiteral("COMMIT"); }
    virtual QString DeshacerTransaccion() const { return QStringLiteral("ROLLBACK"); }
    // What runs after a failed commit, so that nothing stays open.
    virtual QString DeshacerTrasConfirmarFallido() const { return DeshacerTransaccion(); }
    // `nivel` is the level's name ("READ COMMITTED"...).
    virtual QString FijarAislamiento(const QString& nivel) const;
    virtual QString FijarTiempoEspera(int segundos) const;
    // Switching the open connection to another database; the engines that
    // cannot keep the name as the callers set it.
    virtual QString CambiarBase(const QString& base) const;
    // Whether a script goes to the engine as one batch (else it is split into
    // statements, run one by one, with the system's procedures in between).
    virtual bool ScriptEnUnLote() const { return false; }
    // The insert of an updatable recordset, handing back the row as stored
    // (identity and defaults included); `columnas` empty inserts the defaults.
    virtual QString InsertarDevolviendoFila(const QString& tabla, const QString& columnas, const QString& marcas) const;
    // Whether a forward-only query may stream its rows (else the whole result
    // is taken at once, so that several recordsets can stay open).
    virtual bool LecturaPorFilas() const { return true; }

    // ---- Errors and values
    // A failed statement: its SQL Server number where the engine's error has
    // one (2627 duplicate key, 547 constraint, 208 no table...), and its text.
    virtual ErrorDatos Error(const QSqlError& e) const = 0;
    // A value as it is bound to a statement (dates as the engine keeps them).
    virtual QVariant ValorLigado(const QVariant& valor) const { return valor; }
    // A value read from the engine (dates it keeps as text become dates).
    virtual QVariant ValorLeido(const QVariant& valor) const { return valor; }

    // ---- The system's SQL Server text
    // What the engine runs for a statement the system wrote.
    virtual QString Adaptar(const QString& sql) const = 0;
    // The same for the open connection `db`, whose schema may tell the
    // rewrite what it cannot see in the text (which columns hold dates).
    virtual QString AdaptarEnConexion(const QString& sql, const QSqlDatabase& db) const {
        (void)db;
        return Adaptar(sql);
    }
};

// The engine's dialect; an unknown engine gets SQL Server's, whose text goes
// through unchanged.
const Dialecto& DialectoDe(Motor motor);

}  // namespace lumbra
