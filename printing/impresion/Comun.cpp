#include "printing/impresion/Comun.h"

#include "frame/ConectarBase.h"
#include "library/reporte/clsReporte.h"
#include "library/base/clsUtilidades.h"

#include <QCoreApplication>

#include <cmath>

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

qint16 EnteroVB(double valor) {
    const double r = std::nearbyint(valor);   // the default rounding mode: halves to even
    if (!(r >= -32768.0 && r <= 32767.0)) throw ErrorLibreria{6, QStringLiteral("Overflow"), QStringLiteral("Lumbra")};
    return static_cast<qint16>(r);
}

}  // namespace lumbra::impresion
