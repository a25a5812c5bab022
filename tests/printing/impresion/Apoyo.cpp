#include "tests/printing/impresion/Apoyo.h"

#include "db/Esquema.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/reporte/clsReporte.h"

#include <QFile>
#include <QUuid>

using namespace lumbra;

namespace prueba_imprimir {

prueba::GrabadorReporte& G() {
    static prueba::GrabadorReporte g;
    return g;
}

QString L(const QString& t) {
    QString r = t;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

void BaseImprimir::SetUp() {
    RestablecerRegional();
    ConfiguracionGlobal = TipoConfiguracionGlobal{};
    ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    SeccionEquipo = ArmarSeccionEquipo();
    CadenaDSN = QStringLiteral("DSN=prueba; UID=u; PWD=p");
    reporte::Reporte().Reiniciar();
    G().Limpiar();
    G().AlImprimir = nullptr;
    G().Instalar();
    clsDatos& d = Datos();
    if (d.Conectado()) d.Desconectar();
    prueba::ConectarBaseVacia(d, GetParam());
    if (HasFatalFailure()) return;
    db::CrearEsquema(d);
    EstablecerFuncionMensaje([this](const QString& t, int estilo, const QString&) {
        if (t.startsWith(QLatin1String("Ha ocurrido el Siguiente Error"))) {
            errores.append(t);
            return respuestaError;
        }
        mensajes.append(t);
        return (estilo & 15) == 2 ? respuestaError : RespuestaAceptar;
    });
    traza_ = prueba::CarpetaTemporalPrueba() + QStringLiteral("/traza_") + QUuid::createUuid().toString(QUuid::Id128) +
             QStringLiteral(".log");
    qputenv("LUMBRA_SQL_TRACE", traza_.toLocal8Bit());
}

void BaseImprimir::TearDown() {
    qunsetenv("LUMBRA_SQL_TRACE");
    EstablecerFuncionMensaje(nullptr);
    if (Datos().Conectado()) Datos().Desconectar();
    ConfiguracionGlobal = TipoConfiguracionGlobal{};
    reporte::Reporte().Reiniciar();
    prueba::GrabadorReporte::Quitar();
    G().Limpiar();
    RestablecerRegional();
}

void BaseImprimir::Ejecutar(const QString& sql) {
    clsDatos& d = Datos();
    const bool ok = d.Ejecutar(sql);
    QString error;
    if (!ok && !d.ConexionActiva().Errors().isEmpty()) error = d.ConexionActiva().Errors().at(0).Descripcion;
    ASSERT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
}

void BaseImprimir::Config(const QString& clave, const QString& valor, const QString& valorAux) {
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + L(clave));
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES (") + L(clave) + QLatin1Char(',') +
             L(valor) + QLatin1Char(',') + L(valorAux) + QLatin1Char(')'));
}

QStringList BaseImprimir::Traza() const {
    QFile f(traza_);
    QStringList r;
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("SQL> "))) r.append(l.mid(5));
    return r;
}

}  // namespace prueba_imprimir
