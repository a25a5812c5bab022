// Printing of the accounting entries of a voucher through the entry reports.
#pragma once

#include <QString>
#include <QVariant>

namespace lumbra::impresion {

// Prints every entry of the voucher dated `fecha` (found in @ADMIN_MV_ASIENTOS)
// on the screen, one printout each. Raises the errors of the database and of
// the report object to the caller (it has no handler of its own).
void ImprimeAsientosComprobante(const QString& tc, const QString& idComprobante, const QString& fecha,
                                bool conCentroCosto);

// Prints one entry: "AsientoCCosto" (with "AsientoSueldosCC"), "Asientos_80mm"
// or "Asientos". A period of 0 selects every line of the voucher.
void ImprimeAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo,
                    bool conCentroCosto, bool porPantalla, bool formato80mm);

// The record selection of one entry (as ImprimeAsiento hands it over).
QString SeleccionAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                         const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo);

}  // namespace lumbra::impresion
