// Data-access object of the component library: one connection to a database
// (SQLite, PostgreSQL or SQL Server through ODBC), recordsets opened on SQL
// Server text, statements, transactions and the errors collection.
//
// Every statement handed in is SQL Server text; AdaptarSQL turns it into what
// the engine of the connection runs. Comparisons of text behave as on SQL
// Server's default collation on every engine (letter case and trailing blanks
// ignored; code columns also ignore leading blanks).
#pragma once

// A failing member raises ErrorLibreria in its caller; statements built by
// hand take their values from TextoSQL.h.
#include "library/base/ErrorLibreria.h"
#include "library/datos/TextoSQL.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QSqlDatabase;

namespace lumbra {

// Engine behind a connection.
enum class Motor { Ninguno, SQLite, PostgreSQL, SQLServer };

// One entry of the connection's errors collection.
struct ErrorDatos {
    long Numero = 0;      // native error number of the engine
    QString Descripcion;  // engine text
};

// The live connection as the callers reach it (errors, transactions, time-out,
// default database).
class Conexion {
public:
    virtual ~Conexion() = default;
    // Errors of the last statement run on the connection; empty when it went well.
    virtual const QList<ErrorDatos>& Errors() const = 0;
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    virtual int CommandTimeout() const = 0;
    virtual void SetCommandTimeout(int segundos) = 0;
    virtual int IsolationLevel() const = 0;
    virtual void SetIsolationLevel(int nivel) = 0;  // 256 = read uncommitted
    virtual QString DefaultDatabase() const = 0;
    virtual void SetDefaultDatabase(const QString& base) = 0;
    // Empties the errors collection (the callers clear it after reading it).
    virtual void ClearErrors() = 0;
};

class Recordset;
class clsDatos;

// A field of the current record.
class Campo {
public:
    Campo(Recordset* rs, int indice) : rs_(rs), indice_(indice) {}
    QString Name() const;
    QVariant Value() const;  // invalid/null QVariant for a database Null
    bool EsNulo() const;
    int ActualSize() const;            // length in characters (bytes for binary) of the value
    int Type() const;                  // ADO-like type code of the column
    void SetValue(const QVariant& v);  // only on an updatable recordset, between AddNew/Update
private:
    Recordset* rs_;
    int indice_;
};

// A recordset opened on SQL text. Read recordsets are forward-only; fields are
// found by name ignoring letter case. A recordset opened to add or update
// (cursor 2, lock 3) turns AddNew/field values/Update into INSERT or UPDATE
// with bound values.
class Recordset {
public:
    virtual ~Recordset() = default;
    virtual bool BOF() const = 0;
    virtual bool Eof() const = 0;
    virtual void MoveNext() = 0;
    // Back to the first record. A forward-only recordset runs its query
    // again, as a forward-only cursor does; one that cannot raises
    // ErrorLibreria 3219.
    virtual void MoveFirst();
    // Number of records; counted when the engine does not know it up front.
    // -1 when it cannot be known before the records are read: a statement
    // that is not a query (a procedure) is never run again to count them.
    virtual long RecordCount() = 0;
    // The records counted by a statement of their own on another connection
    // to the same database, while this recordset is read: a function that
    // counts them on the connection it is given (on any thread; it raises
    // ErrorLibreria when the count fails). Empty when RecordCount() needs no
    // statement (the number is known) or makes none (a procedure is never
    // run again to be counted).
    virtual std::function<long(clsDatos& otra)> ContadorAparte() { return {}; }
    virtual int FieldCount() const = 0;
    virtual int IndiceCampo(const QString& nombre) const = 0;  // -1 when absent
    virtual QString NombreCampo(int indice) const = 0;
    virtual QVariant ValorCampo(int indice) const = 0;
    // The value as ValorCampo gives it, except a date an engine keeps or
    // sends as text, which may come as that text ("yyyy-mm-dd[ hh:mm[:ss]]"):
    // a reader that writes its own date texts from either form reads it
    // without a date-time being made (a local date-time costs a time-zone
    // lookup per value).
    virtual QVariant ValorCampoCrudo(int indice) const { return ValorCampo(indice); }
    virtual int TipoCampo(int indice) const = 0;
    // Field by name (ignoring case) or position; a missing name raises ErrorLibreria.
    // Names looked up once are remembered, so reading fields by name in a
    // loop costs about as much as reading them by position.
    Campo Fields(const QString& nombre);
    Campo Fields(const char* nombre);
    Campo Fields(int indice) { return Campo(this, indice); }
    // Shortcut: value of a field by name, raising for a missing field.
    QVariant operator[](const QString& nombre) { return Fields(nombre).Value(); }
    QVariant operator[](const char* nombre) { return Fields(nombre).Value(); }

    // Updatable recordsets.
    virtual void AddNew() = 0;
    virtual void AsignarCampo(int indice, const QVariant& valor) = 0;
    virtual void Update() = 0;
    virtual void Close() = 0;
    virtual bool Abierto() const = 0;

private:
    struct NombreRecordado {
        QString nombre;
        QByteArray nombreC;
        const char* puntero = nullptr;
        int indice = -1;
    };
    std::vector<NombreRecordado> recordados_;
    int Indice(const QString& nombre);
    int Indice(const char* nombre);
};

using RecordsetPtr = std::unique_ptr<Recordset>;

// A field of the current record as text, as the library's
// clsUtilidades::TextoCampo writes it: Null as "", numbers with the regional
// decimal separator, dates in the general form. A missing name raises as
// Fields does.
QString TextoCampo(Recordset& rs, const QString& campo);
QString TextoCampo(Recordset& rs, const char* campo);

// A named lock taken by clsDatos::TomarBloqueo: held while this object, or
// another one the same connection took of the same name, lives (and the
// connection's session lasts).
class BloqueoNombrado {
public:
    explicit BloqueoNombrado(std::shared_ptr<void> retenido) : retenido_(std::move(retenido)) {}

private:
    std::shared_ptr<void> retenido_;
};

class clsDatos {
public:
    clsDatos();
    ~clsDatos();
    Q_DISABLE_COPY(clsDatos)

    // Connection properties, set before Conectar.
    QString Servidor, BaseDeDatos, Usuario, Password;
    // Parameters of the library carried from one object to another
    // (ObtenerParametros/Parametros): the engine and its options.
    QString Parametros;
    QString ObtenerParametros() const;

    // Opens the connection. How Servidor/BaseDeDatos pick the engine is
    // described in the README. Never creates a missing SQLite file. The two
    // trailing flags are the library's; callers pass them, nothing here reads
    // them.
    void Conectar(bool seguridadIntegrada, long modo, QString& cadenaConexion, bool, bool);
    void Desconectar();
    bool Conectado() const;
    Motor MotorActual() const;
    // Provider text; contains "oracle" for an Oracle connection.
    QString CadenaConexion() const;
    void SetCadenaConexion(const QString& c);
    Conexion& ConexionActiva();
    // Why the last Conectar failed (never holds the password).
    QString UltimoErrorConexion() const;

    // Recordsets. cursor 0/lock 1: forward-only read-only; 2/3: updatable.
    RecordsetPtr AbrirRecordset(const QString& sql, int cursor = 0, int bloqueo = 1);
    void CerrarRecordset(RecordsetPtr& rs);

    // Runs a statement or a CR-separated script. Raises nothing: the outcome is
    // in ConexionActiva().Errors(). Returns true when it went well.
    // SQLite and PostgreSQL take one statement at a time: a script runs
    // statement by statement, stopping at the first failure; when the script
    // has several statements and no transaction is open, Ejecutar wraps it in
    // one of its own and rolls that back on a failure. BEGIN/COMMIT/ROLLBACK
    // TRANSACTION statements act on the connection's transaction.
    bool Ejecutar(const QString& sql);

    // One statement with "?" placeholders and bound values (SQL Server text,
    // adapted like the rest). Raises nothing; errors as for Ejecutar.
    bool EjecutarParametros(const QString& sql, const QVariantList& valores);
    // A read recordset of a statement with "?" placeholders; raises ErrorLibreria
    // on failure. The rows are read into memory (RecordCount known).
    RecordsetPtr AbrirRecordsetParametros(const QString& sql, const QVariantList& valores);

    // A lock of the connection's database taken by name, which every other
    // connection to that database (of this process or another, on a server
    // or on the same file) waits for; it locks no table nor row. Waited for
    // at most `milisegundos` (0: one try): null when another connection
    // still held it. Taken again on this connection while it holds it, it is
    // held once more and goes with the last holder (or when the connection
    // closes). Raises ErrorLibreria on a closed connection or when the
    // engine cannot take it.
    std::unique_ptr<BloqueoNombrado> TomarBloqueo(const QString& nombre, int milisegundos);

    // For a writer that reads while it writes (a recordset left open while
    // it writes rows): on an engine that would refuse it the write lock at
    // once while another connection writes (SQLite), a transaction that takes
    // that lock first, waiting for it within the command time-out; the caller
    // ends it as any other (CommitTrans, RollbackTrans). True when one was
    // begun. False when the engine needs none (each statement waits for its
    // own locks; Errors() empty) or the lock was not had (Errors() says why).
    bool ComenzarEscritura();

    // The returned column of the first row of tabla whose key column equals
    // valor (text key when tipoClave is 8), or that meets condicion when given;
    // "" when none. The two trailing flags are the library's, as for Conectar.
    QString BuscarValor(const QString& tabla, const QString& valor, const QString& columnaRetorno,
                        const QString& columnaClave, int tipoClave = 8, const QString& condicion = QString(),
                        bool = true, bool = false);
    bool LocalizarRegistro(const QString& tabla, const QString& valor, const QString& columnaClave, int tipoClave = 8,
                           const QString& condicion = QString());
    bool ExisteRegistro(const QString& tabla, const QString& valor, const QString& columnaClave, int tipoClave = 8,
                        const QString& condicion = QString());

    // An SQL literal: tipo "'" quoted (apostrophes doubled; a date as
    // 'dd/mm/yyyy' or 'dd/mm/yyyy hh:mm:ss'), "@" a number (checked, written
    // with "." as decimal mark; a text may carry "." or the decimal comma;
    // blank gives 0; anything else raises ErrorLibreria 13 and never reaches
    // the SQL). A null value or the text "NULL" gives NULL.
    QString ValorSQL(const QVariant& valor, const QString& tipo) const;

    // The statement as the engine of this connection runs it.
    QString AdaptarSQL(const QString& sql) const;

    // Resolves the "@ADMIN_" marker of table names.
    QString NombreAdmin() const;
    void SetNombreAdmin(const QString& prefijo);

    // Value of SELECT @@IDENTITY after the last insert.
    long long UltimoIdentity();

    // Suite procedures that the embedded engine has no way to store: the
    // database layer registers them, and EXEC runs them.
    using Procedimiento = std::function<RecordsetPtr(clsDatos&, const QStringList& argumentos)>;
    static void RegistrarProcedimiento(const QString& nombre, Procedimiento p);
    static bool ProcedimientoRegistrado(const QString& nombre);

    // The library's error reporter: hands the error, the button choice and the
    // routine's name to the handler the program installs (its message box) and
    // returns the user's answer: 4 repeat, 5 go on with the next statement,
    // anything else leave. Without a handler the answer is 3 (leave).
    using ManejadorError = std::function<int(const ErrorLibreria& error, int botones, const QString& rutina)>;
    int ReportarError(const ErrorLibreria& error, int botones, const QString& rutina);
    // Installs the handler; returns the previous one.
    static ManejadorError SetManejadorError(ManejadorError manejador);

    // The lookup list of a table on this connection, and the choice made in
    // it: the columns `columnas` (comma-separated; the lookup definition's,
    // or every column, when blank), the description column and the key
    // column `campoClave` of `tabla`, the rows narrowed by `filtro` (a
    // condition, with or without WHERE; "" for none). A chosen row gives back
    // its key in `campoClave` and its value of the description column in
    // `campoDescripcion` ("" when none is named); a cancelled list gives back
    // "" in both. The list is shown by the handler the program installs (the
    // lookup list of the component library); without one the lookup counts
    // as cancelled. A failing query raises ErrorLibreria.
    void MostrarConsulta(const QString& tabla, const QString& filtro, QString& campoClave, QString& campoDescripcion,
                         const QString& columnas);
    using ManejadorConsulta =
        std::function<void(clsDatos& datos, const QString& tabla, const QString& filtro, QString& campoClave,
                           QString& campoDescripcion, const QString& columnas)>;
    // Installs the handler of MostrarConsulta; returns the previous one.
    static ManejadorConsulta SetManejadorConsulta(ManejadorConsulta manejador);

    // The underlying Qt connection (for tests and the database tools).
    QSqlDatabase BaseQt() const;

    // For tests: called with every statement a recordset is opened on, as
    // built, before it runs, on the thread that runs it (a test can count the
    // statements, or hold one back to make a read slow). Returns the
    // previous one; an empty function removes it.
    using ObservadorSentencias = std::function<void(const QString& sql)>;
    static ObservadorSentencias SetObservadorSentencias(ObservadorSentencias observador);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Translation of SQL Server text for another engine; pure text work.
QString AdaptarSQL(const QString& sql, Motor motor, bool oracle = false);

// "@ADMIN_NAME" table names of sql resolved to prefijo + "NAME" (outside
// literals; the marker in any letter case).
QString ResolverAdmin(const QString& sql, const QString& prefijo);

// A recordset in memory (results of registered procedures).
RecordsetPtr CrearRecordset(const QStringList& columnas, const QList<QVariantList>& filas);

// Makes a new database ready for the system's comparisons: on PostgreSQL the
// collations sstexto and sscodigo (and the helpers of LIKE and "+" between
// texts), created idempotently; on SQLite nothing (SSTEXTO and SSCODIGO are
// registered on every connection). Raises ErrorLibreria when it fails.
void PrepararMotor(clsDatos& datos);

// One instance per process.
clsDatos& Datos();
clsDatos& DatosEstadisticas();

}  // namespace lumbra
