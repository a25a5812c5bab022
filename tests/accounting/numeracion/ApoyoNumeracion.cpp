/*
 * Prepares the numbering fixture on top of the company base: it clears the lumbra globals that the
 * routines read, routes library reports into reportes_ with answers taken from respuestasReporte_,
 * and turns on statement tracing for Ejecutada.
 */
#include "tests/accounting/numeracion/ApoyoNumeracion.h"

#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "lookups/PlanCuentas.h"

namespace apoyo {

void BaseNumeracion::SetUp() {
    // The base setup runs first, and the globals are reset after it because they outlive each
    // test.
    BaseEmpresa::SetUp();
    lumbra::TablaConfiguracion = QStringLiteral("ta_configuracion");
    lumbra::ControlTalonario = 0;
    lumbra::UsuarioLogeado = QStringLiteral("ana");
    lumbra::ConfiguracionGlobal.SS_BloqueoActivo = false;
    lumbra::DigitosNivel = {};
    lumbra::FinNivel = {};
    EscucharReportes(reportes_, respuestasReporte_);
    TrazarSentencias();
}

::testing::AssertionResult BaseNumeracion::Ejecutada(const QString& sql) {
    const QStringList todas = Sentencias();
    if (todas.contains(sql)) return ::testing::AssertionSuccess();
    // On failure the traced statements are listed one per line, so a near-miss text can be
    // compared by eye.
    return ::testing::AssertionFailure() << "not run; ran:\n  " << todas.join(QStringLiteral("\n  ")).toStdString();
}

// Values go in unquoted, so callers pass finished SQL literals such as T(x), plain numbers or
// NULL.
void BaseNumeracion::Insertar(const QString& tabla, std::initializer_list<std::pair<const char*, QString>> valores) {
    QStringList columnas, literales;
    for (const auto& [c, v] : valores) {
        columnas << QString::fromLatin1(c);
        literales << v;
    }
    Ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QLatin1Char(',')) +
             QStringLiteral(") VALUES (") + literales.join(QLatin1Char(',')) + QStringLiteral(")"));
}

void BaseNumeracion::Configurar(const QString& clave, const QString& valor) {
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (") + T(clave) + QStringLiteral(", ") +
             T(valor) + QStringLiteral(")"));
}

}  // namespace apoyo
