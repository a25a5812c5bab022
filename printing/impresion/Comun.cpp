/*
 * Resolves the program folder and the report folder, each returned with a trailing slash through
 * ConBarra. The report folder falls back to reports/ under the program folder when the report
 * object names none.
 */
#include "printing/impresion/Comun.h"

#include "frame/ConectarBase.h"
#include "library/base/clsUtilidades.h"
#include "library/reporte/clsReporte.h"

#include <QCoreApplication>

namespace lumbra::impresion {

QString CarpetaPrograma() {
    QString c = RutaPrograma;
    if (c.isEmpty()) c = QCoreApplication::applicationDirPath();
    return Utilidades().ConBarra(c);
}

QString CarpetaReportes() {
    const QString r = reporte::Reporte().Ruta;
    if (!r.isEmpty()) return Utilidades().ConBarra(r);
    return CarpetaPrograma() + QStringLiteral("reports/");
}

}  // namespace lumbra::impresion
