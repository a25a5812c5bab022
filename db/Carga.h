// Bulk loading of generated rows: one insert object per table and column
// list. On SQLite the rows go through a statement prepared once on the
// connection's own handle; on PostgreSQL they are sent with COPY on the
// connection's libpq handle (or, when that cannot be reached, in multi-row
// INSERT batches). Not part of the public interface.
#pragma once

#include "library/datos/clsDatos.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace lumbra::db::detalle {

// An amount in ten-thousandths (4 decimals).
struct Importe {
    qint64 diezmilesimos = 0;
    static Importe Centavos(qint64 c) { return Importe{c * 100}; }
};

struct Nulo {};

class Insercion {
public:
    Insercion(QSqlDatabase db, Motor motor, const QString& tabla, const QStringList& columnas);
    ~Insercion();
    Insercion(const Insercion&) = delete;
    Insercion& operator=(const Insercion&) = delete;

    Insercion& operator<<(Nulo);
    Insercion& operator<<(qint64 v);
    Insercion& operator<<(int v) { return *this << qint64(v); }
    Insercion& operator<<(bool v) { return *this << qint64(v ? 1 : 0); }
    Insercion& operator<<(const QString& v);  // a null QString is written as Null
    Insercion& operator<<(const char* v) { return *this << QString::fromUtf8(v); }
    Insercion& operator<<(Importe v);
    Insercion& operator<<(const QDateTime& v);  // invalid: Null
    Insercion& operator<<(const QDate& v);      // at midnight; invalid: Null

    // Ends the row; every column must have had its value.
    void Fin();
    // Sends what is still buffered.
    void Vaciar();
    long Filas() const { return filas_; }

private:
    struct Valor {
        enum Tipo : unsigned char { N, I, M, S } tipo = N;
        qint64 entero = 0;
        QString texto;
    };
    void Enviar();
    QSqlDatabase db_;
    Motor motor_;
    QString tabla_;
    int columnas_;
    std::vector<Valor> fila_;
    int llenas_ = 0;
    long filas_ = 0;
    // SQLite
    void* sentencia_ = nullptr;
    void* base_ = nullptr;
    // PostgreSQL
    QString cabecera_;
    QString lote_;
    int filasLote_ = 0;
    void* conexionPg_ = nullptr;  // PGconn* when COPY is used
    QByteArray copia_;            // rows in COPY text form
    QByteArray sentenciaCopia_;
};

// Runs one statement on the connection; raises ErrorLibreria when it fails.
void EjecutarDirecto(QSqlDatabase db, const QString& sql);

}  // namespace lumbra::db::detalle
