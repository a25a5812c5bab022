// Fixtures of the frame's tests: the work folder of the error log, besides
// the company database, the operator and the guard of tests/support.
#pragma once

#include "tests/support/BaseEmpresa.h"
#include "tests/support/EntornoGuardado.h"

#include <QByteArray>
#include <QString>

namespace prueba {

// Points the library's work folder at a fresh folder and unsets TEMP/TMP for
// the length of a test; restores them afterwards.
class CarpetaLog : public CarpetaTrabajoPropia {
public:
    CarpetaLog();
    QString Log() const { return carpeta + QStringLiteral("KVERR.LOG"); }
    QByteArray Contenido() const;
};

// Points LUMBRA_INI_DIR at a new folder `nombre` of the test's temporary
// folder and leaves the main connection closed on the base "demo", whose name
// the skin's INI section carries; returns the folder, ending in "/".
QString CarpetaIniDemo(const QString& nombre);

}  // namespace prueba
