// Choice of the report file of a report key: TA_REPORTES per workstation and
// per key, the key's default file in the program folder, the delivery-note
// form of a business unit and the electronic forms.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace lumbra::impresion {

// Per-copy report files, positions 1 to 4 (0 unused).
using ArchivosCopia = std::array<QString, 5>;

// The report file of `claveReporte` (never empty unless the operator
// abandons an error); `archivos`, when given, receives the file of each copy.
// Blanks around the key are not part of it: "  FC-A" is looked up, and names
// its files, as "FC-A".
// `variante` not blank skips the workstation's own row. `idComprobante` (13
// characters) turns on the delivery-note and electronic forms.
QString NombreReporte(const QString& claveReporte, const QString& variante, ArchivosCopia* archivos,
                      const QString& idComprobante);

// The report folders the configuration names: every business unit's
// ruta_reporte and RUTA_FORMULARIOS_EFACTURA (the report engine reads
// definitions from them besides the program's reports/ folder).
QStringList CarpetasReportesConfiguradas();
// Makes the report engine read definitions from those folders too; the
// program calls it once at start-up.
void InstalarCarpetasReportes();

// A usable path for a file value of TA_REPORTES: "" is the key's default
// file (with its fall-backs), a name without ".rpt" lives in the program
// folder, a file that does not open is reported and replaced by the key's
// default file. `archivo` receives the result too.
QString ResolverArchivoReporte(QString& archivo, const QString& claveReporte);

}  // namespace lumbra::impresion
