// Row functions of the work-order window that nothing in the window calls:
// the invoice date of a voucher, the start of its first task, and a colour.
// Kept for the programs of the suite that call the window's public members.
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>

namespace lumbra {

// The date, as text, of the first invoice ("FC" or "FP") issued from the
// voucher TC IdCpte; "" when there is none.
QString ObtieneFechaFac(clsDatos& datos, const QString& TC, const QString& IdCpte);

// The start, as trimmed text, of the voucher's first task (lowest ID in
// V_MV_DIARIOS); "" when it has none.
QString FechaInicioTarea(clsDatos& datos, const QString& TC, const QString& IdCpte);

// Does nothing: "" for any voucher.
QString ObtenerColor(const QString& TC, const QString& Nro);

}  // namespace lumbra
