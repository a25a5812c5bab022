// Pieces of the data layer shared between its source files (not for callers).
#pragma once

#include "library/datos/ContextoFecha.h"
#include "library/datos/Dialecto.h"
#include "library/datos/clsDatos.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QVector>

#include <memory>
#include <set>
#include <vector>

struct sqlite3;

namespace lumbra::interno {

// Statement trace (LUMBRA_SQL_TRACE): one line per statement, CR/LF escaped,
// the secret masked.
void Trazar(const char* marca, const QString& sql, const QString& secreto);
// Text with the secret masked (for error texts).
QString SinSecreto(const QString& texto, const QString& secreto);

// Settings of SQLite for the whole process, before its first connection.
void PrepararSQLite();
// Collations SSTEXTO and SSCODIGO and the LIKE/lower/upper of the system on
// one SQLite connection.
bool RegistrarFuncionesSQLite(sqlite3* db);

// The engines' dialects (callers reach them through DialectoDe).
const Dialecto& DialectoSQLite();
const Dialecto& DialectoPostgres();
const Dialecto& DialectoSQLServer();
// A name without the brackets that quote it.
QString NombreSinCorchetes(const QString& nombre);
// "INSERT INTO table (columns) VALUES " as the dialect writes the names.
QString CabeceraInsert(const Dialecto& d, const QString& tabla, const QStringList& columnas);
// An amount in ten-thousandths as SQL's number text ("-12.3400").
QString TextoImporte(qint64 diezmilesimos);
// A named lock's number where the engine keys its locks by number: 62 bits
// of a digest of the name, so that two names share one only by chance (one
// in four quintillion).
qint64 NumeroBloqueo(const QString& nombre);
// The holder of a named lock that is no lock of the engine: this process's
// own connections alone know of it (a database no other process reaches).
std::unique_ptr<Dialecto::Bloqueo> BloqueoDelProceso();
// The system's SQL Server text as SQLite and PostgreSQL run it. On SQLite,
// `esquema` tells which columns hold dates (ContextoFecha.h); without it no
// column is known.
QString TraducirSQLite(const QString& sql, const sqltexto::EsquemaColumnas* esquema = nullptr);
QString TraducirPostgres(const QString& sql);
// The ODBC connection string of a SQL Server connection.
QString CadenaODBC(const QString& driver, const QString& servidor, const QString& base, const QString& usuario,
                   const QString& password, bool seguridadIntegrada);

// ISO date text as SQLite stores dates ("YYYY-MM-DD HH:MM:SS").
QString TextoFechaSQLite(const QVariant& v);
// A text that has exactly that shape, as a date and time.
bool LeerFechaSQLite(const QString& s, QDateTime& salida);

// The records of the query `sql` (in the text the engine runs) counted on
// the open connection `db`: by a COUNT around it, or, for a query that
// cannot stand as a subquery, by running it again. Raises ErrorLibreria
// when neither runs. A count made `aparte` (on another connection, beside
// the reading) is handed to the tests' observer as the statements a
// recordset is opened on are, and only counts by COUNT: its caller counts
// on the reading's own connection when it fails.
long ContarConsulta(QSqlDatabase db, const QString& sql, bool aparte = false);
// Hands a statement a recordset is opened on to the tests' observer
// (clsDatos::SetObservadorSentencias).
void Observar(const QString& sql);

// Recordsets opened on a connection keep this to learn that it closed.
struct RegistroRecordsets {
    std::set<Recordset*> abiertos;
};

// Forward-only recordset over a running query.
class RecordsetQt : public Recordset {
public:
    // `sqlEscrito` is the statement as the caller wrote it (field names keep
    // its spelling); empty takes the one run.
    RecordsetQt(QSqlQuery&& q, const Dialecto& dialecto, QString sqlEjecutado, QString nombreConexion,
                std::shared_ptr<RegistroRecordsets> registro, const QString& sqlEscrito = QString());
    ~RecordsetQt() override;
    bool BOF() const override { return bof_; }
    bool Eof() const override { return eof_; }
    void MoveNext() override;
    void MoveFirst() override;
    long RecordCount() override;
    std::function<long(clsDatos& otra)> ContadorAparte() override;
    int FieldCount() const override { return int(nombres_.size()); }
    int IndiceCampo(const QString& nombre) const override;
    QString NombreCampo(int indice) const override;
    QVariant ValorCampo(int indice) const override;
    QVariant ValorCampoCrudo(int indice) const override;
    int TipoCampo(int indice) const override;
    void AddNew() override;
    void AsignarCampo(int indice, const QVariant& valor) override;
    void Update() override;
    void Close() override;
    bool Abierto() const override { return abierto_; }

private:
    // The reader of the date texts the result was sent, for the result the
    // query holds now (none once closed).
    void TomarFechasEnviadas();
    // A field's position in range and a record standing.
    void VerificarLectura(int indice) const;

    QSqlQuery q_;
    const Dialecto* dialecto_;
    QString sql_, conexion_;
    std::shared_ptr<RegistroRecordsets> registro_;
    bool bof_ = true, eof_ = true, abierto_ = true;
    long cuenta_ = -1;
    long leidos_ = 0;
    QVector<QString> nombres_;
    QHash<QString, int> exacto_;
    std::vector<int> tipos_;
    std::vector<char> fechas_;   // column declared as a date (TiposDeclarados)
    std::vector<char> sinTipo_;  // expression column without a declared type (TiposDeclarados)
    Dialecto::FechasEnviadas enviadas_;
};

// Recordset held in memory: procedure results, and the updatable recordsets.
class RecordsetMemoria : public Recordset {
public:
    RecordsetMemoria(QStringList columnas, std::vector<QVector<QVariant>> filas, std::vector<int> tipos = {});
    bool BOF() const override { return filas_.empty(); }
    bool Eof() const override { return !abierto_ || pos_ >= long(filas_.size()); }
    void MoveNext() override;
    void MoveFirst() override;
    long RecordCount() override { return long(filas_.size()); }
    int FieldCount() const override { return int(columnas_.size()); }
    int IndiceCampo(const QString& nombre) const override;
    QString NombreCampo(int indice) const override;
    QVariant ValorCampo(int indice) const override;
    int TipoCampo(int indice) const override;
    void AddNew() override;
    void AsignarCampo(int indice, const QVariant& valor) override;
    void Update() override;
    void Close() override { abierto_ = false; }
    bool Abierto() const override { return abierto_; }

protected:
    QStringList columnas_;
    QHash<QString, int> indice_;
    std::vector<QVector<QVariant>> filas_;
    std::vector<int> tipos_;
    long pos_ = 0;
    bool abierto_ = true;
    // row being added or changed
    bool editando_ = false, nueva_ = false;
    QVector<QVariant> buffer_;
    std::vector<char> cambiados_;
    void Verificar(int indice) const;
    virtual void Grabar() {}
};

// Updatable recordset on one table: AddNew/Update become INSERT/UPDATE with
// bound values.
class RecordsetEditable : public RecordsetMemoria {
public:
    RecordsetEditable(clsDatos& datos, QString tabla, QStringList columnas, std::vector<QVector<QVariant>> filas,
                      std::vector<int> tipos, QStringList clave);

protected:
    void Grabar() override;

private:
    clsDatos& datos_;
    QString tabla_;
    QStringList clave_;
};

int TipoADO(const QMetaType& t);

}  // namespace lumbra::interno
