/*
 * Builds generated rows one value at a time and hands each full row to the engine's bulk loader.
 * Each `<<` writes the next column's slot in `fila_`. `Fin` checks that every column got a value
 * and passes the row to the loader that `AbrirCarga` opened. `Vaciar` sends whatever is still
 * buffered. Failures surface as `ErrorLibreria` tagged "GenerarDemo".
 */
#include "db/Carga.h"

#include "db/Esquema.h"
#include "db/Modelo.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lumbra::db::detalle {

namespace {

[[noreturn]] void Fallar(const QString& donde, const QString& texto, long numero = 0) {
    throw ErrorLibreria{numero, donde + QStringLiteral(": ") + texto, QStringLiteral("GenerarDemo")};
}

}  // namespace

void EjecutarDirecto(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    // The first 120 characters of the statement name the failure; a native code that isn't numeric
    // becomes 0.
    if (!q.exec(sql)) Fallar(sql.left(120), q.lastError().text(), q.lastError().nativeErrorCode().toLong());
}

Insercion::Insercion(QSqlDatabase db, Motor motor, const QString& tabla, const QStringList& columnas)
    : carga_(DialectoDe(motor).AbrirCarga(db, tabla, columnas, QStringLiteral("GenerarDemo"))),
      tabla_(tabla),
      columnas_(int(columnas.size())),
      fila_(columnas.size()) {}

Insercion::~Insercion() = default;

Insercion& Insercion::operator<<(Nulo) {
    // Values fill the columns in the order given to the constructor; `llenas_` counts them until
    // `Fin`.
    fila_[llenas_++] = Valor{};
    return *this;
}

Insercion& Insercion::operator<<(qint64 v) {
    Valor& x = fila_[llenas_++];
    x.tipo = Valor::Entero;
    x.entero = v;
    return *this;
}

Insercion& Insercion::operator<<(const QString& v) {
    // Only a null QString becomes Null; an empty but non-null one is stored as text.
    if (v.isNull()) return *this << Nulo{};
    Valor& x = fila_[llenas_++];
    x.tipo = Valor::Texto;
    x.texto = v;
    return *this;
}

Insercion& Insercion::operator<<(Importe v) {
    Valor& x = fila_[llenas_++];
    x.tipo = Valor::Importe;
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
    // The year goes in as two digit pairs, so 2024-03-05 07:08:09 becomes "2024-03-05 07:08:09".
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
    // The slots are reused for the next row; each is overwritten before `Fin` accepts that row.
    llenas_ = 0;
    ++filas_;
    carga_->Fila(fila_);
}

void Insercion::Vaciar() { carga_->Vaciar(); }

}  // namespace lumbra::db::detalle
