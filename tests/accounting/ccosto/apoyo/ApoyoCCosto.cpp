/*
 * Sets up the cost-centre tests over BaseEmpresa. EntornoCCosto swaps global settings for fixed
 * ones (regional defaults, two decimals, recorded messages answered with accept, no confirmation
 * dialog, sequence counter zero) and restores the saved values on destruction. BaseCCosto::SetUp
 * runs in a fixed order: environment, then BaseEmpresa's connection, then the master rows, then
 * the Preparar hook. Each step stops the rest when it fails fatally. Sentencias splits a script
 * into statements.
 */
#include "tests/accounting/ccosto/apoyo/ApoyoCCosto.h"

#include "frame/Configuracion.h"
#include "library/base/Regional.h"

namespace prueba {

EntornoCCosto::EntornoCCosto() {
    lumbra::RestablecerRegional();
    decimalesAnteriores_ = lumbra::ConfiguracionGlobal.CantidadDecimales;
    lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    // Every message is stored and answered with RespuestaAceptar. The old function is saved for
    // the destructor.
    anterior_ = lumbra::EstablecerFuncionMensaje([this](const QString& t, int e, const QString& ti) {
        mensajes.append(MensajeCCosto{t, e, ti});
        return lumbra::RespuestaAceptar;
    });
    // nullptr leaves no dialog to show. The old shower is restored later.
    mostrarAnterior_ = lumbra::EstablecerMostrarConfirmaCCosto(nullptr);
    lumbra::ContadorSecuenciaCC = 0;
}

EntornoCCosto::~EntornoCCosto() {
    lumbra::EstablecerFuncionMensaje(anterior_);
    lumbra::EstablecerMostrarConfirmaCCosto(mostrarAnterior_);
    lumbra::ConfiguracionGlobal.CantidadDecimales = decimalesAnteriores_;
    lumbra::RestablecerRegional();
}

void BaseCCosto::SetUp() {
    // The environment comes first, so messages during BaseEmpresa's set-up are recorded.
    entorno = std::make_unique<EntornoCCosto>();
    BaseEmpresa::SetUp();
    if (HasFatalFailure()) return;
    CargarMaestros();
    if (HasFatalFailure()) return;
    // Runs only when the master rows loaded, so fixtures can rely on them.
    Preparar();
}

// The environment is released after BaseEmpresa's teardown, so messages raised during it are still
// recorded.
void BaseCCosto::TearDown() {
    BaseEmpresa::TearDown();
    entorno.reset();
}

void BaseCCosto::CargarMaestros() {
    // Codes are padded as stored, such as '  A1' and template '   7'.
    const char* sentencias[] = {
        "INSERT INTO TA_CCOSTO (CODIGO,DESCRIPCION,Titulo) VALUES ('  A1','Administracion',0)",
        "INSERT INTO TA_CCOSTO (CODIGO,DESCRIPCION,Titulo) VALUES ('  B2','Ventas',0)",
        "INSERT INTO TA_CCOSTO (CODIGO,DESCRIPCION,Titulo) VALUES ('  C3','Planta',0)",
        "INSERT INTO TA_CCOSTO (CODIGO,DESCRIPCION,Titulo) VALUES ('  T9','Titulo',1)",
        "INSERT INTO MA_CUENTAS (Codigo,Descripcion,CC_DIST,USACCOSTOS) VALUES ('5101','Gastos generales',NULL,0)",
        "INSERT INTO MA_CUENTAS (Codigo,Descripcion,CC_DIST,USACCOSTOS) VALUES ('5102','Fletes','   7',0)",
        "INSERT INTO MA_CUENTAS (Codigo,Descripcion,CC_DIST,USACCOSTOS) VALUES ('5103','Caja',NULL,0)",
        "INSERT INTO MA_CUENTAS (Codigo,Descripcion,CC_DIST,USACCOSTOS) VALUES ('5104','Sueldos',NULL,1)",
        "INSERT INTO MA_CUENTAS (Codigo,Descripcion,CC_DIST,USACCOSTOS) VALUES ('5105','Varios','',0)",
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO,CCOSTO,PORCENTAJE,VARIABLEPORUD,Pideconfirmacion) VALUES ('5101','  A1',60,0,0)",
        "INSERT INTO MA_CUENTASCCOSTO (CODIGO,CCOSTO,PORCENTAJE,VARIABLEPORUD,Pideconfirmacion) VALUES ('5101','  B2',40,0,0)",
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCosto,Porcentaje,PIDECONFIRMACION) VALUES ('   7','Reparto','Fijo','  A1',50,1)",
        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCosto,Porcentaje,PIDECONFIRMACION) VALUES ('   7','Reparto','Fijo','  B2',50,1)",
        "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC,Subdiario) VALUES ('  FC','  VT')",
    };
    for (const char* s : sentencias) {
        Ejecutar(QString::fromLatin1(s));
        // Stops at the first failed insert.
        if (HasFatalFailure()) return;
    }
}

// Splits on CR, removes LF, and drops blank pieces. For example, "x\r\n\r\ny" gives ["x","y"].
QStringList Sentencias(const QString& script) {
    QStringList r;
    for (QString s : script.split(QLatin1Char('\r'))) {
        s.remove(QLatin1Char('\n'));
        if (!s.trimmed().isEmpty()) r << s;
    }
    return r;
}

}  // namespace prueba
