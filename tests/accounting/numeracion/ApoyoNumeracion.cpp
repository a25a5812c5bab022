#include "tests/accounting/numeracion/ApoyoNumeracion.h"

#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "lookups/PlanCuentas.h"

#include <QFile>
#include <QUuid>

namespace apoyo {

void BaseNumeracion::SetUp() {
    lumbra::RestablecerRegional();
    ConectarConEsquema(GetParam());
    lumbra::ControlTalonario = 0;
    lumbra::UsuarioLogeado = QStringLiteral("ana");
    lumbra::ConfiguracionGlobal.SS_BloqueoActivo = false;
    lumbra::DigitosNivel = {};
    lumbra::FinNivel = {};
    lumbra::clsDatos::SetManejadorError([this](const lumbra::ErrorLibreria& e, int, const QString& rutina) {
        reportes_.append(Reporte{e.Numero, rutina});
        if (respuestasReporte_.empty()) return 3;
        const int r = respuestasReporte_.front();
        respuestasReporte_.pop_front();
        return r;
    });
    traza_ = prueba::CarpetaTemporalPrueba() + QStringLiteral("/traza_") + QUuid::createUuid().toString(QUuid::Id128) +
             QStringLiteral(".log");
    qputenv("LUMBRA_SQL_TRACE", traza_.toLocal8Bit());
}

void BaseNumeracion::TearDown() {
    qunsetenv("LUMBRA_SQL_TRACE");
    lumbra::clsDatos::SetManejadorError(nullptr);
}

QStringList BaseNumeracion::Sentencias() {
    QStringList r;
    QFile f(traza_);
    if (!f.open(QIODevice::ReadOnly)) return r;
    f.seek(leido_);
    const QByteArray resto = f.readAll();
    leido_ += resto.size();
    for (const QByteArray& linea : resto.split('\n'))
        if (linea.startsWith("SQL> ")) r << QString::fromUtf8(linea.mid(5));
    return r;
}

::testing::AssertionResult BaseNumeracion::Ejecutada(const QString& sql) {
    const QStringList todas = Sentencias();
    if (todas.contains(sql)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not run; ran:\n  " << todas.join(QStringLiteral("\n  ")).toStdString();
}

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

QString BaseNumeracion::T(const QString& texto) {
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace apoyo
