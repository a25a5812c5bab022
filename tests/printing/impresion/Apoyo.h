// Fixture of the printing tests: a fresh database with the schema on each
// engine, messages captured, the report object reset.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/support/GrabadorReporte.h"
#include "tests/support/soporte.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba_imprimir {

class BaseImprimir : public ::testing::TestWithParam<lumbra::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;
    void Ejecutar(const QString& sql);
    void Config(const QString& clave, const QString& valor, const QString& valorAux = QString());
    // SQL statements run since the fixture started (LUMBRA_SQL_TRACE).
    QStringList Traza() const;
    QStringList mensajes;       // texts of the message boxes shown
    QStringList errores;        // routines whose errors reached the reporter
    int respuestaError = 3;     // answer of the error reporter
    QString traza_;
};

// The recording engine the fixture installs on the report object.
prueba::GrabadorReporte& G();

// Text between apostrophes for the fixtures' own statements.
QString L(const QString& t);

}  // namespace prueba_imprimir
