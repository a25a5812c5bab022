/*
 * Sets up the cost-centre tests on an empty database of the engine given as the test parameter.
 * EntornoCCosto swaps process-wide settings for fixed ones: regional defaults, two decimals, a
 * message function that records and accepts, no confirmation dialog, and the sequence counter at
 * zero. Its destructor puts back what it saved. BaseCCosto::SetUp builds that environment first,
 * then reconnects the shared Datos() connection and creates the schema. TearDown undoes both.
 * Ejecutar, Valor, CargarMaestros and Sentencias give tests statement execution, single-value
 * reads, the master rows and script splitting.
 */
#include "tests/accounting/ccosto/ApoyoCCosto.h"

#include "db/Esquema.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"

namespace prueba {

EntornoCCosto::EntornoCCosto() {
    lumbra::RestablecerRegional();
    decimalesAnteriores_ = lumbra::ConfiguracionGlobal.CantidadDecimales;
    lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    // Each message is kept in mensajes and answered with RespuestaAceptar, so no test waits on an
    // operator. The previous function is kept to restore it later.
    anterior_ = lumbra::EstablecerFuncionMensaje([this](const QString& t, int e, const QString& ti) {
        mensajes.append(MensajeCCosto{t, e, ti});
        return lumbra::RespuestaAceptar;
    });
    // A null shower means no dialog is shown unless a test installs one. The old shower is saved
    // for the destructor.
    mostrarAnterior_ = lumbra::EstablecerMostrarConfirmaCCosto(nullptr);
    lumbra::ContadorSecuenciaCC = 0;
}

// Restores each saved hook and setting, then resets the regional values again.
EntornoCCosto::~EntornoCCosto() {
    lumbra::EstablecerFuncionMensaje(anterior_);
    lumbra::EstablecerMostrarConfirmaCCosto(mostrarAnterior_);
    lumbra::ConfiguracionGlobal.CantidadDecimales = decimalesAnteriores_;
    lumbra::RestablecerRegional();
}

void BaseCCosto::SetUp() {
    // The environment exists before connecting, so any message raised while connecting or creating
    // the schema is recorded.
    entorno = std::make_unique<EntornoCCosto>();
    lumbra::clsDatos& d = lumbra::Datos();
    // Datos() is shared across tests, so a connection left open earlier is closed before the
    // engine of this parameter is connected.
    if (d.Conectado()) d.Desconectar();
    ConectarBaseVacia(d, GetParam());
    // Schema creation is skipped when connecting hit a fatal assertion.
    if (HasFatalFailure()) return;
    lumbra::db::CrearEsquema(d);
}

void BaseCCosto::TearDown() {
    entorno.reset();
    lumbra::clsDatos& d = lumbra::Datos();
    if (d.Conectado()) d.Desconectar();
}

void BaseCCosto::Ejecutar(const QString& sql) {
    lumbra::clsDatos& d = lumbra::Datos();
    const bool ok = d.Ejecutar(sql);
    QString error;
    // The first error of the active connection is attached to the failure text. An ASSERT here
    // leaves only this helper, so callers check HasFatalFailure.
    if (!ok && !d.ConexionActiva().Errors().isEmpty()) error = d.ConexionActiva().Errors().at(0).Descripcion;
    ASSERT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
}

QString BaseCCosto::Valor(const QString& sql) {
    lumbra::clsDatos& d = lumbra::Datos();
    // Reads the first column of the first row as text through TextoCampo. It gives "" when the
    // query returns no rows.
    lumbra::RecordsetPtr rs = d.AbrirRecordset(sql, 0, 1);
    QString v;
    if (!rs->Eof()) v = lumbra::Utilidades().TextoCampo(rs->Fields(0).Value());
    d.CerrarRecordset(rs);
    return v;
}

void BaseCCosto::CargarMaestros() {
    // Codes are stored padded as the schema keeps them, such as '  A1' and template '   7'.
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
        // Stops at the first statement that failed, leaving later rows out.
        if (HasFatalFailure()) return;
    }
}

// Splits on CR only and removes LF inside each piece, then drops blank pieces. For example,
// "a\r\nb\r\n" gives ["a","b"], while "a\nb" gives the single statement "ab". Pieces keep their
// inner spaces untrimmed.
QStringList Sentencias(const QString& script) {
    QStringList r;
    for (QString s : script.split(QLatin1Char('\r'))) {
        s.remove(QLatin1Char('\n'));
        if (!s.trimmed().isEmpty()) r << s;
    }
    return r;
}

}  // namespace prueba
