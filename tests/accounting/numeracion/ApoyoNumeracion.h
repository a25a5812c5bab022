// Fixture of the numbering and account-rule tests: a company database with
// the schema on each engine, the operator's answers to message boxes, the
// library reporter's answers, and the statements the routines ran.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/soporte.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <initializer_list>
#include <utility>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace apoyo {

// One call of the library's error reporter.
struct Reporte {
    long numero = 0;
    QString rutina;
};

class BaseNumeracion : public ::testing::TestWithParam<lumbra::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Statements built by the routines since the last call (as built, before
    // the engine's translation, "@ADMIN_" names resolved), in order.
    QStringList Sentencias();
    // Whether `sql` was among the statements since the last call.
    ::testing::AssertionResult Ejecutada(const QString& sql);

    // A row of `tabla` from column/SQL-literal pairs.
    static void Insertar(const QString& tabla, std::initializer_list<std::pair<const char*, QString>> valores);
    // A configuration row.
    static void Configurar(const QString& clave, const QString& valor);
    // A text literal ('x', apostrophes doubled).
    static QString T(const QString& texto);

    Operador operador_;
    QList<Reporte> reportes_;
    std::deque<int> respuestasReporte_;   // answers of the library reporter (then 3, leave)

private:
    QString traza_;
    qint64 leido_ = 0;
};

}  // namespace apoyo
