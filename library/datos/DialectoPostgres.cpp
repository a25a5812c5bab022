// PostgreSQL: names folded to lower case, text columns as bpchar under the
// ICU collations sstexto and sscodigo (PrepararMotor creates them), errors
// by SQLSTATE.
#include "library/base/ErroresRuntime.h"
#include "library/datos/Dialecto.h"
#include "library/datos/Internos.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace lumbra::interno {

namespace {

constexpr int kBytesPorCopia = 4 << 20;

// A value in COPY's text form.
void AgregarCopia(QByteArray& b, const QString& t) {
    const QByteArray u = t.toUtf8();
    for (const char c : u) {
        switch (c) {
            case '\\': b.append("\\\\"); break;
            case '\t': b.append("\\t"); break;
            case '\n': b.append("\\n"); break;
            case '\r': b.append("\\r"); break;
            default: b.append(c);
        }
    }
}

// An advisory lock the session holds; let go on the same session (one that
// closed let it go already).
class BloqueoAsesor final : public Dialecto::Bloqueo {
public:
    BloqueoAsesor(QString conexion, qint64 numero) : conexion_(std::move(conexion)), numero_(numero) {}
    ~BloqueoAsesor() override {
        QSqlDatabase db = QSqlDatabase::database(conexion_, false);
        if (!db.isOpen()) return;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(numero_));
    }

private:
    QString conexion_;
    qint64 numero_;
};

// Rows sent with COPY on the connection's libpq handle.
class CargaCopia final : public CargaMasiva {
public:
    CargaCopia(PGconn* conexion, QByteArray sentencia, QString tabla, QString origen)
        : conexion_(conexion), sentencia_(std::move(sentencia)), tabla_(std::move(tabla)), origen_(std::move(origen)) {}
    void Fila(const std::vector<Valor>& fila) override {
        for (size_t i = 0; i < fila.size(); ++i) {
            if (i) copia_.append('\t');
            const Valor& v = fila[i];
            switch (v.tipo) {
                case Valor::Nulo: copia_.append("\\N"); break;
                case Valor::Entero: copia_.append(QByteArray::number(v.entero)); break;
                case Valor::Importe: copia_.append(TextoImporte(v.entero).toLatin1()); break;
                case Valor::Texto: AgregarCopia(copia_, v.texto); break;
            }
        }
        copia_.append('\n');
        if (copia_.size() >= kBytesPorCopia) Vaciar();
    }
    void Vaciar() override {
        if (copia_.isEmpty()) return;
        PGresult* r = PQexec(conexion_, sentencia_.constData());
        const ExecStatusType estado = PQresultStatus(r);
        PQclear(r);
        if (estado != PGRES_COPY_IN) Fallar(QString::fromUtf8(PQerrorMessage(conexion_)));
        bool ok = PQputCopyData(conexion_, copia_.constData(), int(copia_.size())) == 1;
        ok = PQputCopyEnd(conexion_, nullptr) == 1 && ok;
        QString error;
        while (PGresult* res = PQgetResult(conexion_)) {
            if (PQresultStatus(res) != PGRES_COMMAND_OK) error = QString::fromUtf8(PQresultErrorMessage(res));
            PQclear(res);
        }
        copia_.clear();
        if (!ok && error.isEmpty()) error = QString::fromUtf8(PQerrorMessage(conexion_));
        if (!error.isEmpty()) Fallar(error);
    }

private:
    [[noreturn]] void Fallar(const QString& texto) {
        LanzarErrorRuntime(ErrPropio, tabla_ + QStringLiteral(": ") + texto, origen_);
    }
    PGconn* conexion_;
    QByteArray sentencia_;
    QString tabla_, origen_;
    QByteArray copia_;  // rows in COPY's text form
};

// The connection's libpq handle; the driver hands it as the type's own name
// or its structure's.
PGconn* ConexionPG(const QVariant& h) {
    if (!h.isValid() || (std::strcmp(h.typeName(), "PGconn*") != 0 && std::strcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// The result of a query the driver took whole (a forward-only one holds a
// row at a time); the driver hands it as its structure's name.
const PGresult* ResultadoPG(const QSqlQuery& q) {
    if (!q.result() || q.isForwardOnly()) return nullptr;
    const QVariant h = q.result()->handle();
    if (!h.isValid() || (std::strcmp(h.typeName(), "PGresult*") != 0 && std::strcmp(h.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<PGresult* const*>(h.constData());
}

// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss", as the ISO date style the driver
// sets writes a date and a timestamp without fractions.
bool FormaFechaISO(const char* s, int n) {
    static const char forma[] = "dddd-dd-dd dd:dd:dd";
    if (n != 10 && n != 19) return false;
    for (int i = 0; i < n; ++i) {
        const bool digito = s[i] >= '0' && s[i] <= '9';
        if (forma[i] == 'd' ? !digito : s[i] != forma[i]) return false;
    }
    return true;
}

class Postgres final : public Dialecto {
public:
    Motor MotorDelDialecto() const override { return Motor::PostgreSQL; }
    QString NombreParametro() const override { return QStringLiteral("postgres"); }

    QString Identificador(const QString& nombre) const override {
        const bool citado = nombre.startsWith(QLatin1Char('['));
        const QString plano = NombreSinCorchetes(nombre).toLower();
        return citado ? QLatin1Char('"') + plano + QLatin1Char('"') : plano;
    }
    QString ClausulaColacion(bool codigo) const override {
        return codigo ? QStringLiteral(" COLLATE sscodigo") : QStringLiteral(" COLLATE sstexto");
    }
    QString CrearVista(const QString& nombre, const QString& select) const override {
        return QStringLiteral("CREATE OR REPLACE VIEW ") + nombre + QStringLiteral(" AS\n") + select;
    }
    // Texts are bpchar (unbounded), which ignores trailing blanks when
    // comparing, as SQL Server does; the collation adds letter case (and,
    // for codes, leading blanks).
    QString TipoSql(TipoDato tipo, int) const override {
        switch (tipo) {
            case TipoDato::Identidad: return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
            case TipoDato::Codigo: return QStringLiteral("BPCHAR") + ClausulaColacion(true);
            case TipoDato::Texto:
            case TipoDato::TextoLargo: return QStringLiteral("BPCHAR") + ClausulaColacion(false);
            case TipoDato::Entero: return QStringLiteral("INTEGER");
            case TipoDato::Logico: return QStringLiteral("SMALLINT");
            case TipoDato::Importe: return QStringLiteral("NUMERIC(19,4)");
            case TipoDato::Real: return QStringLiteral("DOUBLE PRECISION");
            case TipoDato::Fecha: return QStringLiteral("TIMESTAMP");
            case TipoDato::Binario: return QStringLiteral("BYTEA");
        }
        return QString();
    }
    // A bpchar column compared with a text expression is compared as text,
    // which no index serves; as bpchar the index is used.
    QString ExpresionCodigo(const QString& x) const override { return QStringLiteral("CAST(%1 AS bpchar)").arg(x); }
    QStringList FuncionesEsquema() const override {
        return {
            QStringLiteral("CREATE OR REPLACE FUNCTION fn_solo_fecha(timestamp) RETURNS timestamp\n"
                           "LANGUAGE sql IMMUTABLE AS 'SELECT date_trunc(''day'', $1)'"),
        };
    }
    QStringList SentenciasPreparacion() const override;
    // COPY on the connection's libpq handle; multi-row INSERT batches when it
    // cannot be reached.
    std::unique_ptr<CargaMasiva> AbrirCarga(QSqlDatabase db, const QString& tabla, const QStringList& columnas,
                                            const QString& origen) const override {
        PGconn* conexion = db.driver() ? ConexionPG(db.driver()->handle()) : nullptr;
        if (!conexion) return Dialecto::AbrirCarga(db, tabla, columnas, origen);
        const QByteArray copia = (QStringLiteral("COPY ") + Identificador(tabla) + QStringLiteral(" (") +
                                  ListaIdentificadores(columnas) + QStringLiteral(") FROM STDIN"))
                                     .toUtf8();
        return std::make_unique<CargaCopia>(conexion, copia, tabla, origen);
    }
    // Also the visibility map, so that the covering indexes answer without
    // the rows.
    QString ActualizarEstadisticas() const override { return QStringLiteral("VACUUM ANALYZE"); }
    // One round trip: the server runs the batch as one transaction.
    bool EsquemaEnUnLote() const override { return true; }

    QString DriverQt() const override { return QStringLiteral("QPSQL"); }
    QString OpcionesConexion(int) const override { return QStringLiteral("connect_timeout=10"); }
    ConexionAbierta Abrir(const AperturaConexion& a) const override {
        ConexionAbierta r;
        const QString destino = a.servidor.mid(9);  // after "postgres+"
        const QStringList partes = destino.split(u',');
        const QString host = partes.value(0).trimmed();
        const int puerto = partes.size() > 1 ? partes.value(1).trimmed().toInt() : 5432;
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverQt(), a.nombreQt);
        db.setHostName(host);
        db.setPort(puerto);
        db.setDatabaseName(a.base);
        db.setUserName(a.usuario);
        db.setPassword(a.password);
        db.setConnectOptions(OpcionesConexion(a.segundosEspera));
        if (!db.open()) {
            r.error = SinSecreto(QStringLiteral("No se pudo conectar a PostgreSQL %1:%2/%3: %4")
                                     .arg(host)
                                     .arg(puerto)
                                     .arg(a.base, db.lastError().text()),
                                 a.password);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(a.nombreQt);
            return r;
        }
        {
            QSqlQuery c(db);
            for (const QString& s : SentenciasDeSesion()) c.exec(s);
        }
        r.abierta = true;
        r.cadena = QStringLiteral("Provider=QPSQL;Host=%1;Port=%2;Database=%3;User Id=%4")
                       .arg(host)
                       .arg(puerto)
                       .arg(a.base, a.usuario);
        return r;
    }
    // A cancel request to the server.
    std::function<void()> Interrupcion(const QVariant& h) const override {
        PGconn* conexion = ConexionPG(h);
        if (!conexion) return {};
        // The cancel object is made now, on the connection's thread; asking
        // with it is safe from any thread.
        std::shared_ptr<PGcancel> cancelar(PQgetCancel(conexion), [](PGcancel* c) {
            if (c) PQfreeCancel(c);
        });
        if (!cancelar) return {};
        return [cancelar] {
            char error[256];
            PQcancel(cancelar.get(), error, int(sizeof error));
        };
    }
    QStringList SentenciasDeSesion() const override {
        return {
            QStringLiteral("SET client_min_messages = error"),
            // day-first date literals as SQL Server reads them with a Spanish login
            QStringLiteral("SET DateStyle = 'ISO, DMY'"),
            // The system's statements are reads of a few joins: compiling
            // them to machine code takes seconds and saves less than that.
            QStringLiteral("SET jit = off"),
            // @@IDENTITY: the last identity value of the session, NULL when none
            QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.lumbra_identidad() RETURNS bigint LANGUAGE plpgsql AS "
                           "$$ BEGIN RETURN lastval(); EXCEPTION WHEN others THEN RETURN NULL; END $$"),
        };
    }

    QString FijarAislamiento(const QString& nivel) const override {
        return QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ") + nivel;
    }
    // An advisory lock of the session, keyed by the name's number.
    std::unique_ptr<Bloqueo> IntentarBloqueo(QSqlDatabase db, const QString& nombre) const override {
        const qint64 numero = NumeroBloqueo(nombre);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(numero)) || !q.next())
            throw ErrorLibreria{Error(q.lastError()).Numero, Error(q.lastError()).Descripcion,
                                QStringLiteral("clsDatos.TomarBloqueo")};
        if (!q.value(0).toBool()) return nullptr;
        return std::make_unique<BloqueoAsesor>(db.connectionName(), numero);
    }
    QString FijarTiempoEspera(int segundos) const override {
        return QStringLiteral("SET statement_timeout = %1").arg(qlonglong(segundos) * 1000);
    }
    // A forward-only query streams row by row and blocks the connection until
    // it ends.
    bool LecturaPorFilas() const override { return false; }
    bool NombresEnMinusculas() const override { return true; }

    // The driver makes a local date-time of every date it reads (a time-zone
    // lookup each); the result keeps the text the server sent.
    FechasEnviadas TextosDeFechas(const QSqlQuery& q) const override {
        const PGresult* r = ResultadoPG(q);
        if (!r) return {};
        constexpr Oid kDate = 1082, kTimestamp = 1114;
        FechasEnviadas f;
        f.columnas.assign(size_t(std::max(PQnfields(r), 0)), 0);
        bool alguna = false;
        for (size_t i = 0; i < f.columnas.size(); ++i) {
            const Oid tipo = PQftype(r, int(i));
            f.columnas[i] = tipo == kDate || tipo == kTimestamp;
            alguna = alguna || f.columnas[i];
        }
        if (!alguna) return {};
        f.texto = [r](int fila, int columna) {
            if (fila < 0 || fila >= PQntuples(r) || PQgetisnull(r, fila, columna)) return QString();
            const char* s = PQgetvalue(r, fila, columna);
            const int n = PQgetlength(r, fila, columna);
            return FormaFechaISO(s, n) ? QString::fromLatin1(s, n) : QString();
        };
        return f;
    }

    ErrorDatos Error(const QSqlError& e) const override {
        static const QHash<QString, long> mapa = {
            {QStringLiteral("23505"), 2627}, {QStringLiteral("23503"), 547},  {QStringLiteral("23514"), 547},
            {QStringLiteral("23502"), 515},  {QStringLiteral("42P01"), 208},  {QStringLiteral("42703"), 207},
            {QStringLiteral("42601"), 102},  {QStringLiteral("42883"), 195},  {QStringLiteral("22P02"), 245},
            {QStringLiteral("22012"), 8134}, {QStringLiteral("40P01"), 1205}, {QStringLiteral("57014"), -2},
            {QStringLiteral("22001"), 8152}, {QStringLiteral("22003"), 8115}, {QStringLiteral("22007"), 241},
            {QStringLiteral("22008"), 242},  {QStringLiteral("25P02"), 3930}, {QStringLiteral("42804"), 206}};
        ErrorDatos r;
        r.Descripcion = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        r.Numero = mapa.value(e.nativeErrorCode().trimmed(), 50000);
        return r;
    }

    QString Adaptar(const QString& sql) const override { return TraducirPostgres(sql); }
};

// The collations and operators the schema and the rewritten statements use.
QStringList Postgres::SentenciasPreparacion() const {
    // sstexto: letter case ignored (accents kept); trailing blanks are ignored
    //   by the bpchar type the text columns use.
    // sscodigo: case and every blank ignored (right-aligned codes compare
    //   equal to the bare code).
    // sslike: the deterministic collation LIKE runs on.
    return {
        QStringLiteral(
            "CREATE COLLATION IF NOT EXISTS sstexto (provider = icu, locale = 'und-u-ks-level2', deterministic = false)"),
        QStringLiteral(
            "CREATE COLLATION IF NOT EXISTS sscodigo (provider = icu, locale = 'und-u-ka-shifted-kv-space-ks-level2', deterministic = false)"),
        QStringLiteral("CREATE COLLATION IF NOT EXISTS sslike (provider = icu, locale = 'und')"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION ss_like(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
            "$$ SELECT (rtrim($1) COLLATE sslike) ILIKE ($2 COLLATE sslike) ESCAPE '' $$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION ss_notlike(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
            "$$ SELECT NOT ((rtrim($1) COLLATE sslike) ILIKE ($2 COLLATE sslike) ESCAPE '') $$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION ss_like(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
            "$$ SELECT (CAST($1 AS text) COLLATE sslike) ILIKE ($2 COLLATE sslike) ESCAPE '' $$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION ss_notlike(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
            "$$ SELECT NOT ((CAST($1 AS text) COLLATE sslike) ILIKE ($2 COLLATE sslike) ESCAPE '') $$"),
        QStringLiteral(
            "DO $$ BEGIN "
            "IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '#~~' AND oprleft = 'text'::regtype) THEN "
            "CREATE OPERATOR #~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = ss_like); END IF; "
            "IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '#!~~' AND oprleft = 'text'::regtype) THEN "
            "CREATE OPERATOR #!~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = ss_notlike); END IF; "
            "IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '#~~' AND oprleft = 'numeric'::regtype) THEN "
            "CREATE OPERATOR #~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = ss_like); END IF; "
            "IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '#!~~' AND oprleft = 'numeric'::regtype) THEN "
            "CREATE OPERATOR #!~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = ss_notlike); END IF; "
            "IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprleft = 'text'::regtype AND oprright = 'text'::regtype) THEN "
            "CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = textcat); END IF; "
            "END $$"),
    };
}

}  // namespace

const Dialecto& DialectoPostgres() {
    static const Postgres d;
    return d;
}

}  // namespace lumbra::interno
