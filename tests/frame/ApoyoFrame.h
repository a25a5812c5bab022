// Fixtures of the frame's tests: the work folder of the error log, besides
// the company database, the operator and the guard of tests/support.
#pragma once

#include "tests/support/BaseEmpresa.h"

#include <QByteArray>
#include <QString>

namespace prueba {

// Points TEMP/TMP and the library's work folder at a fresh folder for the
// length of a test; restores them afterwards.
class CarpetaLog {
public:
    CarpetaLog();
    ~CarpetaLog();
    QString carpeta;  // ends in "/"
    QString Log() const { return carpeta + QStringLiteral("KVERR.LOG"); }
    QByteArray Contenido() const;

private:
    QByteArray temp_, tmp_, trabajo_;
    bool hayTemp_, hayTmp_, hayTrabajo_;
};

}  // namespace prueba
