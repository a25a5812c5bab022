// The data library's error reporter as the accounting tests hear it: every
// report kept, each answered with the next of the answers a test queued
// (then 3, leave).
#pragma once

#include "library/datos/clsDatos.h"

#include <QList>
#include <QString>

#include <deque>

namespace apoyo {

// One call of the library's error reporter.
struct ReporteDatos {
    long numero = 0;
    QString rutina;
};

// Installs the reporter; `reportes` and `respuestas` must outlive the test
// (the process guard takes the reporter away when the test ends).
inline void EscucharReportes(QList<ReporteDatos>& reportes, std::deque<int>& respuestas) {
    lumbra::clsDatos::SetManejadorError(
        [&reportes, &respuestas](const lumbra::ErrorLibreria& e, int, const QString& rutina) {
            reportes.append(ReporteDatos{e.Numero, rutina});
            if (respuestas.empty()) return 3;
            const int r = respuestas.front();
            respuestas.pop_front();
            return r;
        });
}

}  // namespace apoyo
