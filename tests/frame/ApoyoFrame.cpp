/*
 * Backs the frame tests' fixtures: CarpetaLog reads the error log written into its own work
 * folder, and CarpetaIniDemo redirects INI lookups to a fresh folder and leaves the main
 * connection closed on the base "demo".
 */
#include "tests/frame/ApoyoFrame.h"

#include "library/datos/clsDatos.h"

#include <QDir>
#include <QFile>

namespace prueba {

CarpetaLog::CarpetaLog() : CarpetaTrabajoPropia(QStringLiteral("log_")) {
    entorno_.Fijar("TEMP", QString());
    entorno_.Fijar("TMP", QString());
}

QByteArray CarpetaLog::Contenido() const {
    QFile f(Log());
    // A log not yet written reads as empty.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

QString CarpetaIniDemo(const QString& nombre) {
    const QString carpeta = CarpetaTemporalPrueba() + QLatin1Char('/') + nombre + QLatin1Char('/');
    QDir().mkpath(carpeta);
    qputenv("LUMBRA_INI_DIR", carpeta.toLocal8Bit());
    if (lumbra::Datos().Conectado()) lumbra::Datos().Desconectar();
    lumbra::Datos().BaseDeDatos = QStringLiteral("demo");
    return carpeta;
}

}  // namespace prueba
