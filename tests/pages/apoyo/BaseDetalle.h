// A small company database for the voucher pages: the tables and views the
// pages read, and four vouchers with what hangs from them:
//   - sale FC 0001 00001234 A (complements 0 and 1): supplies, tasks, notes,
//     seller, currency, an applied delivery note, a receipt applying it,
//     action history;
//   - purchase order OC 0002 00000010 B: supplies, task, note, two
//     reception reports, action history of two complements;
//   - receipt CB 0001 00000077 X: payment means from its entry lines, the
//     invoice it applies;
//   - budget PR 0001 00000300 A of work order 0001 00000200 A, applied by an
//     invoice.
#pragma once

#include "library/datos/clsDatos.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace prueba_paginas {

using Fila = QList<QPair<QString, QVariant>>;

// Connects the process-wide data object to a new database of the engine
// with the company database's tables and views (codes right-aligned in code
// columns compared ignoring blanks on either side). Qt's register of
// connections is made first, so that it outlives the data object, whose
// destructor still looks into it at exit.
void ConectarDatos(lumbra::Motor motor);
// One row, values bound.
void Insertar(lumbra::clsDatos& d, const QString& tabla, const Fila& fila);
// The four vouchers above.
void CargarComprobantes(lumbra::clsDatos& d);
// ConectarDatos and CargarComprobantes; pages written to `carpetaTrabajo`
// (the private work folder) when one is given.
void ConectarConComprobantes(lumbra::Motor motor, const QString& carpetaTrabajo = QString());

}  // namespace prueba_paginas
