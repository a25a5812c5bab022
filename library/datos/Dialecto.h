// What differs between the engines the data layer runs on, one object per
// engine: how the schema names and collates, its column types, tables,
// indexes and views; opening a connection and the statements of its
// session, transactions and time-outs; the engine's errors in SQL Server's
// numbers, how a date is bound and read; bulk loads; and the rewrite of the
// system's SQL Server text into what the engine runs. Code outside these
// files asks the dialect instead of naming an engine. The SQL Server road,
// which no test here runs, sits whole in DialectoSQLServer.cpp.
#pragma once

#include "library/datos/clsDatos.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumbra {

// The kinds of column of the schema's definition.
enum class TipoDato { Identidad, Codigo, Texto, TextoLargo, Entero, Logico, Importe, Real, Fecha, Binario };

// An index of the schema: its key, and the columns it carries besides so
// that a query reading only those needs no row of the table.
struct IndiceTabla {
    QString nombre;  // bare, as the definition writes it
    QString tabla;   // bare
    QStringList clave;
    QStringList claveSQLite;  // the key in the order SQLite keeps it (empty: as clave)
    QStringList llevadas;
    QString identidad;  // the table's identity column (an index with carried columns has one)
};

// Opening a connection: what it is asked for (the parameter string's parts)
// and what it gives back.
struct AperturaConexion {
    QString nombreQt;  // the name the Qt connection is registered under
    QString servidor;  // the server text, trimmed
    QString base;      // the database, trimmed
    QString usuario;
    QString password;
    QString carpeta;  // the library's parameter "carpeta": where a relative SQLite path lives
    bool seguridadIntegrada = false;
    int segundosEspera = 30;
};
struct ConexionAbierta {
    bool abierta = false;
    QString error;    // why it did not open (the password masked)
    QString cadena;   // the connection's description (CadenaConexion), without the password
    QString carpeta;  // the folder of a database file
};

// Rows loaded in bulk into one table, the fastest way the engine takes them.
class CargaMasiva {
public:
    struct Valor {
        enum Tipo : unsigned char { Nulo, Entero, Importe, Texto } tipo = Nulo;
        qint64 entero = 0;  // Importe: in ten-thousandths (4 decimals)
        QString texto;
    };
    virtual ~CargaMasiva() = default;
    // One row, a value per column; may keep it until a batch is full.
    virtual void Fila(const std::vector<Valor>& fila) = 0;
    // Sends what is still kept.
    virtual void Vaciar() = 0;
};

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
    // Names as Identificador writes them, joined by ", ".
    QString ListaIdentificadores(const QStringList& nombres) const;
    // The type of a column of a kind (`ancho`: the width of code and text
    // columns), its collation included.
    virtual QString TipoSql(TipoDato tipo, int ancho) const = 0;
    // The statement that creates a table unless it exists; `nombre` bare,
    // `cuerpo` the parenthesized columns and key.
    virtual QString CrearTabla(const QString& nombre, const QString& cuerpo) const;
    // The statement that creates an index unless it exists.
    virtual QString CrearIndice(const IndiceTabla& indice) const;
    // The index's columns inside its parentheses. Rows of equal key come out
    // of an index in the order the table keeps them, and statements without
    // ORDER BY show that order, so the carried columns must not change it:
    // here they go outside the key (INCLUDE).
    virtual QString ColumnasIndice(const IndiceTabla& indice) const;
    // What the view notation writes for a concatenation ({+}) and for an
    // expression compared with a code column ({K x}).
    virtual QString Concatenacion() const { return QStringLiteral("||"); }
    virtual QString ExpresionCodigo(const QString& expresion) const { return expresion; }
    // Whether the views work their totals out by a lookup per row ({SL ...})
    // instead of grouped joins ({JN ...}), which cost more on this engine.
    virtual bool TotalesPorFila() const { return false; }
    // The schema's functions (FN_SOLO_FECHA) where the engine stores them.
    virtual QStringList FuncionesEsquema() const { return {}; }
    // What a database needs before the schema (collations, operators).
    virtual QStringList SentenciasPreparacion() const { return {}; }
    // Whether the program creates the schema and loads data on this engine
    // itself (else the script made for it is run on the server).
    virtual bool EsquemaDelPrograma() const { return true; }
    // Whether the schema's statements go in one round trip, which the engine
    // runs as one transaction (else one by one inside a transaction).
    virtual bool EsquemaEnUnLote() const { return false; }

    // ---- Bulk loads (the demo data)
    // A load into the columns of a table on the open connection; what fails
    // raises ErrorLibreria with `origen`. Here: multi-row INSERT batches.
    virtual std::unique_ptr<CargaMasiva> AbrirCarga(QSqlDatabase db, const QString& tabla, const QStringList& columnas,
                                                    const QString& origen) const;
    // Statements around a load: those to run before it (a larger page
    // cache) are returned, those that put the session back go to `despues`.
    virtual QStringList PrepararCarga(QSqlDatabase db, QStringList& despues) const { return {}; }
    // The statement that refreshes the planner's statistics after a load.
    virtual QString ActualizarEstadisticas() const { return QStringLiteral("ANALYZE"); }

    // ---- Connection
    // The Qt driver and its options (the command time-out in seconds).
    virtual QString DriverQt() const = 0;
    virtual QString OpcionesConexion(int segundosEspera) const = 0;
    // Settings each new session runs once it is open, in order.
    virtual QStringList SentenciasDeSesion() const { return {}; }
    // Settings for a connection opened for one read and closed after it.
    virtual QStringList SentenciasDeLecturaUnica() const { return {}; }
    // Opens the connection (its session statements run); when it fails,
    // nothing stays registered under the name.
    virtual ConexionAbierta Abrir(const AperturaConexion& a) const = 0;
    // Applies the command time-out to an open connection.
    virtual void AplicarTiempoEspera(QSqlDatabase db, int segundos) const;
    // Stops the statement another thread runs on the connection whose driver
    // handle is given (see ManejadorInterrupcion); empty where the engine
    // offers no way.
    virtual std::function<void()> Interrupcion(const QVariant& manejador) const { return {}; }

    // ---- Transactions and session settings (empty: nothing to run)
    virtual QString ComenzarTransaccion() const { return QStringLiteral("BEGIN"); }
    // The transaction of a writer that reads while it writes (a recordset
    // left open while rows are written) on an engine that refuses such a
    // reader the write lock at once instead of letting it wait: the write
    // lock taken at its start, waited for within the command time-out. Empty
    // where each statement waits for its own locks.
    virtual QString ComenzarEscritura() const { return QString(); }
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
    // Whether an EXEC runs the procedures the program registers (the engine
    // stores none of the suite's), and whether an EXEC of any other one goes
    // to the engine (else it fails as a missing procedure, 2812).
    virtual bool ProcedimientosDelPrograma() const { return true; }
    virtual bool ProcedimientosDelMotor() const { return true; }
    // Whether the engine folds unquoted names to lower case (the catalog and
    // the result's column names hold them so).
    virtual bool NombresEnMinusculas() const { return false; }
    // Whether a MAX() group takes its other columns from the row that holds
    // the maximum.
    virtual bool ColumnasDelMaximo() const { return false; }

    // ---- Named locks
    // A lock of the database that its sessions take by name to do one thing
    // at a time, locking no table or row; the session holds it until it lets
    // it go or ends. One try, without waiting: the holder (the lock goes with
    // it), or null while another session holds it (another connection of
    // this process too). Raises ErrorLibreria when the engine cannot take it.
    class Bloqueo {
    public:
        virtual ~Bloqueo() = default;
    };
    virtual std::unique_ptr<Bloqueo> IntentarBloqueo(QSqlDatabase db, const QString& nombre) const = 0;

    // ---- Errors and values
    // A failed statement: its SQL Server number where the engine's error has
    // one (2627 duplicate key, 547 constraint, 208 no table...), and its text.
    virtual ErrorDatos Error(const QSqlError& e) const = 0;
    // A value as it is bound to a statement (dates as the engine keeps them).
    virtual QVariant ValorLigado(const QVariant& valor) const { return valor; }
    // A value read from the engine (dates it keeps as text become dates).
    virtual QVariant ValorLeido(const QVariant& valor) const { return valor; }
    // Whether the engine keeps dates as text, so that only a column declared
    // as a date (or an expression) reads back as one.
    virtual bool FechasComoTexto() const { return false; }
    // The types a result's columns were declared with (a null entry for an
    // expression), where the engine tells them; nothing where the driver's
    // own types stand.
    virtual std::optional<QList<QByteArray>> TiposDeclarados(const QSqlQuery& consulta) const { return std::nullopt; }
    // The date columns of a result whose texts the driver keeps as the
    // engine sent them, and the reader of one (row, column), where the
    // driver keeps them: the loads write their cells from the text instead
    // of a date-time made for each value. A null text (a null value, a form
    // other than a day or a day with the seconds) is read the driver's way.
    struct FechasEnviadas {
        std::vector<char> columnas;
        std::function<QString(int fila, int columna)> texto;
    };
    virtual FechasEnviadas TextosDeFechas(const QSqlQuery& consulta) const {
        (void)consulta;
        return {};
    }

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

// The engine a connection's server text names: empty for a SQLite file,
// "postgres+HOST[,PORT]" for PostgreSQL, anything else SQL Server through
// ODBC.
Motor MotorDelServidor(const QString& servidor);

}  // namespace lumbra
