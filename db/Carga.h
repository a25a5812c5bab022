// Bulk loading of generated rows: one insert object per table and column
// list, which hands its rows to the engine's bulk load (the dialect's
// AbrirCarga: on SQLite a statement prepared once, on PostgreSQL COPY).
// Not part of the public interface.
#pragma once

#include "library/datos/Dialecto.h"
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
    Q_DISABLE_COPY(Insercion)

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
    using Valor = CargaMasiva::Valor;
    std::unique_ptr<CargaMasiva> carga_;
    QString tabla_;
    int columnas_;
    std::vector<Valor> fila_;
    int llenas_ = 0;
    long filas_ = 0;
};

// Runs one statement on the connection; raises ErrorLibreria when it fails.
void EjecutarDirecto(QSqlDatabase db, const QString& sql);

}  // namespace lumbra::db::detalle
