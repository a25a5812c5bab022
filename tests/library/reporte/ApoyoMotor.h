// What the report engine's end-to-end tests share: reading a PDF back with
// the poppler tools, and a fixture with a fresh work folder, the report
// object and engine reset, and the main connection on a new database.
#pragma once

#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "tests/support/BaseConEsquema.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

namespace prueba_motor {

// What a program writes to its standard output; `siNoTermina` when it does
// not end within a minute.
inline QString Salida(const QString& programa, const QStringList& args, const QString& siNoTermina = QString()) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000)) return siNoTermina;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of a PDF (pdfinfo), -1 when unknown.
inline int PaginasPdf(const QString& pdf) {
    for (const QString& l : Salida(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
    return -1;
}

class BaseMotor : public prueba::BaseProcesoCon<lumbra::Motor> {
protected:
    // Regional defaults, a fresh folder `dir` named after `prefijo`, the
    // report object reset to read the installed reports, the main
    // connection on a new empty database.
    // A new empty database, or one with the company schema.
    void Preparar(const QString& prefijo, bool conEsquema = false) {
        lumbra::RestablecerRegional();
        dir = prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + prefijo + QLatin1Char('_') +
              QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
        QDir().mkpath(dir);
        lumbra::reporte::Reporte().Reiniciar();
        lumbra::reporte::Reporte().Ruta.clear();  // the installed reports/ beside the executable
        lumbra::reporte::MotorReporte::Instancia().CarpetasConfiguradas = nullptr;
        lumbra::clsDatos& d = lumbra::Datos();
        if (d.Conectado()) d.Desconectar();
        if (conEsquema)
            prueba::ConectarBaseConEsquema(d, GetParam());
        else
            prueba::ConectarBaseVacia(d, GetParam());
    }
    void TearDown() override {
        // LUMBRA_PRUEBA_CONSERVAR=folder keeps what the test wrote, to look at it.
        const QString conservar = qEnvironmentVariable("LUMBRA_PRUEBA_CONSERVAR");
        if (!conservar.isEmpty() && !dir.isEmpty())
            for (const QString& f : QDir(dir).entryList(conservados, QDir::Files))
                QFile::copy(dir + f, conservar + QLatin1Char('/') + f);
        lumbra::reporte::Reporte().Reiniciar();
        lumbra::reporte::Reporte().Ruta.clear();
        lumbra::reporte::MotorReporte::Instancia().CarpetasConfiguradas = nullptr;
        if (lumbra::Datos().Conectado()) lumbra::Datos().Desconectar();
    }
    void Sql(const QString& s) { ASSERT_TRUE(lumbra::Datos().Ejecutar(s)) << s.toStdString(); }

    QString dir;              // ends in "/"
    QStringList conservados;  // name filters of the files kept (all when empty)
};

}  // namespace prueba_motor
