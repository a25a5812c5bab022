// Fixture of the numbering and account-rule tests: a company database with
// the schema on each engine, the operator's answers to message boxes, the
// library reporter's answers, and the statements the routines ran.
#pragma once

#include "tests/accounting/ApoyoReportes.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/Legible.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <utility>

namespace apoyo {

using Reporte = ReporteDatos;

class BaseNumeracion : public prueba::BaseEmpresa {
protected:
    void SetUp() override;

    // Sentencias(): statements built by the routines since the last call (as
    // built, before the engine's translation, "@ADMIN_" names resolved).
    // Whether `sql` was among the statements since the last call.
    ::testing::AssertionResult Ejecutada(const QString& sql);

    // A row of `tabla` from column/SQL-literal pairs.
    static void Insertar(const QString& tabla, std::initializer_list<std::pair<const char*, QString>> valores);
    // A configuration row.
    static void Configurar(const QString& clave, const QString& valor);
    // A text literal ('x', apostrophes doubled).
    static QString T(const QString& texto) { return prueba::Lit(texto); }

    Operador operador_;
    QList<Reporte> reportes_;
    std::deque<int> respuestasReporte_;  // answers of the library reporter (then 3, leave)
};

}  // namespace apoyo
