// Small helpers shared by the printing routines.
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>

namespace lumbra::impresion {

// A text as it stands between apostrophes in SQL text: apostrophes doubled,
// so an ordinary value gives the very same text and a quote cannot end the
// literal early.
inline QString Lit(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

// Visual Basic's integer conversion of a real number: nearest, a half to the
// even number; outside the 16-bit range raises the overflow error 6.
qint16 EnteroVB(double valor);

// The program folder, ending in "/": the start-up's RutaPrograma, else the
// executable's folder.
QString CarpetaPrograma();

// The program's report folder, ending in "/": the report object's folder,
// else reports/ in the program folder. Report files named without a folder
// live here.
QString CarpetaReportes();

// Comparison of two texts ignoring letter case.
inline bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace lumbra::impresion
