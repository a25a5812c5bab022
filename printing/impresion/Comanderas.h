// Kitchen and bar printers: the settings file Comanderas.cfg (fixed records
// of 910 bytes, one per workstation and printer) and the order ticket sent in
// ESC/POS to the printer's serial port.
#pragma once

#include "library/base/Moneda.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace lumbra::impresion {

// One record of Comanderas.cfg, its fields as read (NULs still in them).
struct ComanderaEquipo {
    QString Equipo, NombreComandera, Puerto, Campo4, ImprimeEncabezado1, Encabezado1, ImprimeEncabezado2, Encabezado2,
        ImprimeComprobante, ImprimeCliente, ImprimePie, Pie, Campo13, Campo14, Campo15, DetalleDosLineas, Campo17;
};
inline constexpr int LargoRegistroComandera = 910;

// The record of the last lookup (not cleared between lookups).
extern ComanderaEquipo RegComandera;

// The record in its 910 bytes, each field Windows-1252, filled with NULs
// (for tools that write the file, and for tests).
QByteArray RegistroComanderaBytes(const ComanderaEquipo& r);
ComanderaEquipo LeerRegistroComandera(const QByteArray& bytes);

// Path of the settings file: the program folder and "Comanderas.cfg".
QString RutaComanderas();

// Finds the first record of this workstation (machine|user, case ignored)
// with a printer name, and with that printer name (case ignored) when
// `nombreBuscado` is not "". Found: existe = true and the record left in
// RegComandera. The file is only read; a missing file is created empty (when
// the folder allows it). Never reports errors.
void ExisteComanderaEquipo(bool& existe, const QString& nombreBuscado);

// One priced line: the description cut or padded to ancho - 9, then "$ " and
// the amount "###0.00" right-aligned in 7 (a wider amount is written whole).
QString FormatearLineaComandera(const QString& descripcion, const Moneda& importe, double ancho);

// Prints the order ticket of the voucher on the kitchen or bar printer that
// `comanderaTexto` names ("Comandera :" and a printer name). Reports its
// own failures; the caller learns nothing.
void ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& comanderaTexto, bool cocina,
                        bool barra);

// The clock of the ticket's date line (tests replace it).
extern std::function<QDateTime()> RelojComandera;

}  // namespace lumbra::impresion
