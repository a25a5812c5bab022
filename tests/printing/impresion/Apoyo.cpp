/*
 * Prepares and tears down each printing test on top of the company fixture. SetUp resets the
 * global configuration, the report object and the recorder, then installs the recorder, and only
 * after that captures messages and traces statements. TearDown resets the report object and
 * removes the recorder after the base teardown. The helpers give each test its own program folder
 * and replace single configuration rows.
 */
#include "tests/printing/impresion/Apoyo.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/reporte/clsReporte.h"

#include <QDir>
#include <QUuid>

using namespace lumbra;

namespace prueba_imprimir {

// Built once on first use and shared by every test; SetUp and TearDown clear it between tests.
prueba::GrabadorReporte& G() {
    static prueba::GrabadorReporte g;
    return g;
}

QString L(const QString& t) { return prueba::Lit(t); }

void BaseImprimir::SetUp() {
    BaseEmpresa::SetUp();
    ConfiguracionGlobal = TipoConfiguracionGlobal{};
    ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    SeccionEquipo = ArmarSeccionEquipo();
    CadenaDSN = QStringLiteral("DSN=prueba; UID=u; PWD=p");
    reporte::Reporte().Reiniciar();
    G().Limpiar();
    G().AlImprimir = nullptr;
    G().Instalar();
    if (HasFatalFailure()) return;
    AtenderMensajes();
    TrazarSentencias();
}

int BaseImprimir::Responder(const prueba::MensajeVisto& m) {
    if (m.texto.startsWith(QLatin1String("Ha ocurrido el Siguiente Error"))) {
        errores.append(m.texto);
        return respuestaError;
    }
    mensajes.append(m.texto);
    // Only the low four bits of the style count. A style of 0x12 masks to 2 and gets
    // respuestaError.
    return (m.estilo & 15) == 2 ? respuestaError : RespuestaAceptar;
}

void BaseImprimir::TearDown() {
    BaseEmpresa::TearDown();
    reporte::Reporte().Reiniciar();
    prueba::GrabadorReporte::Quitar();
    G().Limpiar();
}

QString BaseImprimir::CarpetaPrograma(const QString& prefijo) {
    const QString prog =
        prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + prefijo + QUuid::createUuid().toString(QUuid::Id128) + "/";
    QDir().mkpath(prog);
    RutaPrograma = prog;
    reporte::Reporte().Ruta = prog;
    return prog;
}

void BaseImprimir::Config(const QString& clave, const QString& valor, const QString& valorAux) {
    // Deleting first keeps a single row for the key when a test sets the same key twice.
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + L(clave));
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES (") + L(clave) +
             QLatin1Char(',') + L(valor) + QLatin1Char(',') + L(valorAux) + QLatin1Char(')'));
}

}  // namespace prueba_imprimir
