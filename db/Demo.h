// Demo data of the suite's database: one company with its customers,
// suppliers, articles, technicians, reasons and states, and work orders with
// their budgets, invoices, receipts, stock vouchers, accounting entries,
// state history and configuration rows, linked the way the system reads
// them. The same seed gives the same rows; the dates do not depend on the
// day the data is made.
#pragma once

#include "library/datos/clsDatos.h"

#include <QDate>
#include <QString>

#include <functional>

namespace lumbra::db {

struct OpcionesDemo {
    long ordenes = 300;  // work orders to make
    quint64 semilla = 1;
    QDate desde = QDate(2025, 1, 2);    // first creation date
    QDate hasta = QDate(2026, 12, 11);  // nothing happens after this day
    // Called now and then with a short text on the progress; may be empty.
    std::function<void(const QString&)> progreso;
};

struct ResumenDemo {
    long ordenes = 0;       // work orders made
    long comprobantes = 0;  // voucher headers of every type (sales and purchases)
    long filas = 0;         // rows written in all
};

// Fills a database whose schema CrearEsquema made and which holds no data.
// Everything goes in one transaction, with prepared or batched inserts, so
// 100,000 work orders take seconds. Raises ErrorLibreria on failure (and
// leaves nothing written).
ResumenDemo GenerarDemo(clsDatos& datos, const OpcionesDemo& opciones);

// The rows of the statistics database: its TA_CONFIGURACION (TimeOut).
void GenerarDemoEstadisticas(clsDatos& datos);

// The benchmark data: the demo with `ordenes` work orders (100,000 by
// default) on a connected, empty database; creates the schema first.
ResumenDemo GenerarDatosBenchmark(clsDatos& datos, long ordenes = 100000, quint64 semilla = 1);

}  // namespace lumbra::db
