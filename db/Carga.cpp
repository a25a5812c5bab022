#include "db/Carga.h"

#include "db/Esquema.h"
#include "db/Modelo.h"

#include <QLibrary>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace lumbra::db::detalle {

namespace {

constexpr int kFilasPorLote = 500;

[[noreturn]] void Fallar(const QString& donde, const QString& texto, long numero = 0) {
    throw ErrorLibreria{numero, donde + QStringLiteral(": ") + texto, QStringLiteral("GenerarDemo")};
}

QString Cantidad(qint64 diezmilesimos) {
    const bool negativo = diezmilesimos < 0;
    const quint64 a = negativo ? quint64(-diezmilesimos) : quint64(diezmilesimos);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// The few libpq calls COPY needs, taken from the library the PostgreSQL
// driver itself loaded (so no libpq headers or link are needed).
struct LibPQ {
    using Exec = void* (*)(void*, const char*);
    using Estado = int (*)(const void*);
    using Liberar = void (*)(void*);
    using Poner = int (*)(void*, const char*, int);
    using Terminar = int (*)(void*, const char*);
    using Resultado = void* (*)(void*);
    using Mensaje = char* (*)(const void*);
    Exec exec = nullptr;
    Estado estado = nullptr;
    Liberar liberar = nullptr;
    Poner poner = nullptr;
    Terminar terminar = nullptr;
    Resultado resultado = nullptr;
    Mensaje mensajeResultado = nullptr;
    Mensaje mensajeConexion = nullptr;
    bool Lista() const {
        return exec && estado && liberar && poner && terminar && resultado && mensajeResultado && mensajeConexion;
    }
    static const LibPQ& Unica() {
        static const LibPQ l = [] {
            LibPQ r;
            QLibrary lib(QStringLiteral("pq"), 5);
            if (!lib.load()) return r;
            r.exec = reinterpret_cast<Exec>(lib.resolve("PQexec"));
            r.estado = reinterpret_cast<Estado>(lib.resolve("PQresultStatus"));
            r.liberar = reinterpret_cast<Liberar>(lib.resolve("PQclear"));
            r.poner = reinterpret_cast<Poner>(lib.resolve("PQputCopyData"));
            r.terminar = reinterpret_cast<Terminar>(lib.resolve("PQputCopyEnd"));
            r.resultado = reinterpret_cast<Resultado>(lib.resolve("PQgetResult"));
            r.mensajeResultado = reinterpret_cast<Mensaje>(lib.resolve("PQresultErrorMessage"));
            r.mensajeConexion = reinterpret_cast<Mensaje>(lib.resolve("PQerrorMessage"));
            return r;
        }();
        return l;
    }
};
constexpr int kPgresCommandOk = 1;  // ExecStatusType of libpq
constexpr int kPgresCopyIn = 4;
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

}  // namespace

void EjecutarDirecto(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) Fallar(sql.left(120), q.lastError().text(), q.lastError().nativeErrorCode().toLong());
}

Insercion::Insercion(QSqlDatabase db, Motor motor, const QString& tabla, const QStringList& columnas)
    : db_(db), motor_(motor), tabla_(tabla), columnas_(int(columnas.size())), fila_(columnas.size()) {
    QStringList nombres;
    for (const QString& c : columnas) nombres << Identificador(c, motor);
    const QString insert = QStringLiteral("INSERT INTO ") + Identificador(tabla, motor) + QStringLiteral(" (") +
                           nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    if (motor == Motor::SQLite) {
        const QVariant h = db.driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) Fallar(tabla, QStringLiteral("no SQLite handle"));
        sqlite3* base = *static_cast<sqlite3* const*>(h.constData());
        QStringList marcas;
        for (int i = 0; i < columnas_; ++i) marcas << QStringLiteral("?");
        const QByteArray sql = (insert + QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')')).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(base, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            Fallar(tabla, QString::fromUtf8(sqlite3_errmsg(base)));
        sentencia_ = st;
        base_ = base;
    } else {
        cabecera_ = insert;
        const QVariant h = db.driver()->handle();
        const bool pgconn =
            h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0);
        if (pgconn && LibPQ::Unica().Lista()) {
            conexionPg_ = *static_cast<void* const*>(h.constData());
            sentenciaCopia_ = (QStringLiteral("COPY ") + Identificador(tabla, motor) + QStringLiteral(" (") +
                               nombres.join(QStringLiteral(", ")) + QStringLiteral(") FROM STDIN"))
                                  .toUtf8();
        }
    }
}

Insercion::~Insercion() {
    if (sentencia_) sqlite3_finalize(static_cast<sqlite3_stmt*>(sentencia_));
}

Insercion& Insercion::operator<<(Nulo) {
    fila_[llenas_++] = Valor{};
    return *this;
}

Insercion& Insercion::operator<<(qint64 v) {
    Valor& x = fila_[llenas_++];
    x.tipo = Valor::I;
    x.entero = v;
    return *this;
}

Insercion& Insercion::operator<<(const QString& v) {
    if (v.isNull()) return *this << Nulo{};
    Valor& x = fila_[llenas_++];
    x.tipo = Valor::S;
    x.texto = v;
    return *this;
}

Insercion& Insercion::operator<<(Importe v) {
    Valor& x = fila_[llenas_++];
    x.tipo = Valor::M;
    x.entero = v.diezmilesimos;
    return *this;
}

Insercion& Insercion::operator<<(const QDateTime& v) {
    if (!v.isValid()) return *this << Nulo{};
    // "yyyy-MM-dd hh:mm:ss", written by hand: this runs for millions of values
    int a = 0, m = 0, d = 0;
    v.date().getDate(&a, &m, &d);
    const QTime t = v.time();
    char b[20];
    auto dos = [&](int pos, int n) {
        b[pos] = char('0' + n / 10);
        b[pos + 1] = char('0' + n % 10);
    };
    dos(0, a / 100);
    dos(2, a % 100);
    b[4] = '-';
    dos(5, m);
    b[7] = '-';
    dos(8, d);
    b[10] = ' ';
    dos(11, t.hour());
    b[13] = ':';
    dos(14, t.minute());
    b[16] = ':';
    dos(17, t.second());
    b[19] = 0;
    return *this << QString::fromLatin1(b, 19);
}

Insercion& Insercion::operator<<(const QDate& v) {
    if (!v.isValid()) return *this << Nulo{};
    return *this << QDateTime(v, QTime(0, 0));
}

void Insercion::Fin() {
    if (llenas_ != columnas_)
        Fallar(tabla_, QStringLiteral("row with %1 values for %2 columns").arg(llenas_).arg(columnas_));
    llenas_ = 0;
    ++filas_;
    if (motor_ == Motor::SQLite) {
        auto* st = static_cast<sqlite3_stmt*>(sentencia_);
        for (int i = 0; i < columnas_; ++i) {
            const Valor& v = fila_[i];
            switch (v.tipo) {
                case Valor::N: sqlite3_bind_null(st, i + 1); break;
                case Valor::I: sqlite3_bind_int64(st, i + 1, v.entero); break;
                case Valor::M: sqlite3_bind_double(st, i + 1, double(v.entero) / 10000.0); break;
                case Valor::S:
                    // the row keeps the text alive until the step below
                    sqlite3_bind_text16(st, i + 1, v.texto.utf16(), int(v.texto.size() * 2), SQLITE_STATIC);
                    break;
            }
        }
        const int r = sqlite3_step(st);
        sqlite3_reset(st);
        if (r != SQLITE_DONE) Fallar(tabla_, QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(base_))), r);
        return;
    }
    if (conexionPg_) {
        for (int i = 0; i < columnas_; ++i) {
            if (i) copia_.append('\t');
            const Valor& v = fila_[i];
            switch (v.tipo) {
                case Valor::N: copia_.append("\\N"); break;
                case Valor::I: copia_.append(QByteArray::number(v.entero)); break;
                case Valor::M: copia_.append(Cantidad(v.entero).toLatin1()); break;
                case Valor::S: AgregarCopia(copia_, v.texto); break;
            }
        }
        copia_.append('\n');
        if (copia_.size() >= kBytesPorCopia) Enviar();
        return;
    }
    lote_ += filasLote_ == 0 ? QStringLiteral("(") : QStringLiteral(",\n(");
    for (int i = 0; i < columnas_; ++i) {
        if (i) lote_ += QLatin1Char(',');
        const Valor& v = fila_[i];
        switch (v.tipo) {
            case Valor::N: lote_ += QLatin1String("NULL"); break;
            case Valor::I: lote_ += QString::number(v.entero); break;
            case Valor::M: lote_ += Cantidad(v.entero); break;
            case Valor::S: lote_ += LiteralSQL(v.texto); break;
        }
    }
    lote_ += QLatin1Char(')');
    if (++filasLote_ >= kFilasPorLote) Enviar();
}

void Insercion::Enviar() {
    if (conexionPg_) {
        if (copia_.isEmpty()) return;
        const LibPQ& pq = LibPQ::Unica();
        void* r = pq.exec(conexionPg_, sentenciaCopia_.constData());
        const int estado = pq.estado(r);
        pq.liberar(r);
        if (estado != kPgresCopyIn) Fallar(tabla_, QString::fromUtf8(pq.mensajeConexion(conexionPg_)));
        bool ok = pq.poner(conexionPg_, copia_.constData(), int(copia_.size())) == 1;
        ok = pq.terminar(conexionPg_, nullptr) == 1 && ok;
        QString error;
        while (void* res = pq.resultado(conexionPg_)) {
            if (pq.estado(res) != kPgresCommandOk) error = QString::fromUtf8(pq.mensajeResultado(res));
            pq.liberar(res);
        }
        copia_.clear();
        if (!ok && error.isEmpty()) error = QString::fromUtf8(pq.mensajeConexion(conexionPg_));
        if (!error.isEmpty()) Fallar(tabla_, error);
        return;
    }
    if (filasLote_ == 0) return;
    EjecutarDirecto(db_, cabecera_ + lote_);
    lote_.clear();
    filasLote_ = 0;
}

void Insercion::Vaciar() {
    if (motor_ != Motor::SQLite) Enviar();
}

}  // namespace lumbra::db::detalle
