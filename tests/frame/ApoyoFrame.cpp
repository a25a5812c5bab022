#include "tests/frame/ApoyoFrame.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace prueba {

CarpetaLog::CarpetaLog() {
    hayTemp_ = qEnvironmentVariableIsSet("TEMP");
    hayTmp_ = qEnvironmentVariableIsSet("TMP");
    hayTrabajo_ = qEnvironmentVariableIsSet("LUMBRA_CARPETA_TRABAJO");
    temp_ = qgetenv("TEMP");
    tmp_ = qgetenv("TMP");
    trabajo_ = qgetenv("LUMBRA_CARPETA_TRABAJO");
    carpeta = CarpetaTemporalPrueba() + QStringLiteral("/log_") + QUuid::createUuid().toString(QUuid::Id128) +
              QLatin1Char('/');
    QDir().mkpath(carpeta);
    qunsetenv("TEMP");
    qunsetenv("TMP");
    qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.toLocal8Bit());
}

CarpetaLog::~CarpetaLog() {
    if (hayTemp_)
        qputenv("TEMP", temp_);
    else
        qunsetenv("TEMP");
    if (hayTmp_)
        qputenv("TMP", tmp_);
    else
        qunsetenv("TMP");
    if (hayTrabajo_)
        qputenv("LUMBRA_CARPETA_TRABAJO", trabajo_);
    else
        qunsetenv("LUMBRA_CARPETA_TRABAJO");
}

QByteArray CarpetaLog::Contenido() const {
    QFile f(Log());
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

}  // namespace prueba
