// Fixture of the printing tests: a fresh database with the schema on each
// engine, messages captured, the report object reset.
#pragma once

#include "tests/support/BaseEmpresa.h"
#include "tests/support/GrabadorReporte.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba_imprimir {

// Traza(): the statements run since the fixture started. `mensajes` holds
// the texts of the message boxes shown, `errores` the error reports, apart.
class BaseImprimir : public prueba::BaseEmpresa {
protected:
    void SetUp() override;
    void TearDown() override;
    // Error reports go to `errores`, other texts to `mensajes`; the reports
    // and questions get `respuestaError`, the rest OK.
    int Responder(const prueba::MensajeVisto& m) override;
    void Config(const QString& clave, const QString& valor, const QString& valorAux = QString());
    // A new folder of the test (its name starts with `prefijo`, it ends in
    // "/") as the program's folder and the report object's: returns it.
    static QString CarpetaPrograma(const QString& prefijo);
    QStringList errores;     // routines whose errors reached the reporter
    int respuestaError = 3;  // answer of the error reporter
};

// The recording engine the fixture installs on the report object.
prueba::GrabadorReporte& G();

// Text between apostrophes for the fixtures' own statements.
QString L(const QString& t);

}  // namespace prueba_imprimir
