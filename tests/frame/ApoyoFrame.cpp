#include "tests/frame/ApoyoFrame.h"

#include "db/Esquema.h"
#include "library/base/clsUtilidades.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace prueba {

OperadorSimulado::OperadorSimulado(std::deque<int> respuestas, int porDefecto)
    : respuestas_(std::move(respuestas)), porDefecto_(porDefecto) {
    anterior_ = lumbra::EstablecerFuncionMensaje([this](const QString& t, int e, const QString& ti) {
        vistos.append(MensajeVisto{t, e, ti});
        if (respuestas_.empty()) return porDefecto_;
        const int r = respuestas_.front();
        respuestas_.pop_front();
        return r;
    });
}

OperadorSimulado::~OperadorSimulado() { lumbra::EstablecerFuncionMensaje(anterior_); }

CarpetaLog::CarpetaLog() {
    hayTemp_ = qEnvironmentVariableIsSet("TEMP");
    hayTmp_ = qEnvironmentVariableIsSet("TMP");
    hayTrabajo_ = qEnvironmentVariableIsSet("LUMBRA_CARPETA_TRABAJO");
    temp_ = qgetenv("TEMP");
    tmp_ = qgetenv("TMP");
    trabajo_ = qgetenv("LUMBRA_CARPETA_TRABAJO");
    carpeta = CarpetaTemporalPrueba() + QStringLiteral("/log_") + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
    QDir().mkpath(carpeta);
    qunsetenv("TEMP");
    qunsetenv("TMP");
    qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.toLocal8Bit());
}

CarpetaLog::~CarpetaLog() {
    if (hayTemp_) qputenv("TEMP", temp_); else qunsetenv("TEMP");
    if (hayTmp_) qputenv("TMP", tmp_); else qunsetenv("TMP");
    if (hayTrabajo_) qputenv("LUMBRA_CARPETA_TRABAJO", trabajo_); else qunsetenv("LUMBRA_CARPETA_TRABAJO");
}

QByteArray CarpetaLog::Contenido() const {
    QFile f(Log());
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void ConectarBaseFrame(lumbra::Motor motor) {
    lumbra::clsDatos& d = lumbra::Datos();
    if (d.Conectado()) d.Desconectar();
    ConectarBaseVacia(d, motor);
    if (::testing::Test::HasFatalFailure()) return;
    lumbra::db::CrearEsquema(d);
}

void Ejecutar(const QString& sql) {
    lumbra::clsDatos& d = lumbra::Datos();
    const bool ok = d.Ejecutar(sql);
    QString error;
    if (!ok && !d.ConexionActiva().Errors().isEmpty()) error = d.ConexionActiva().Errors().at(0).Descripcion;
    ASSERT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
}

QString Valor(const QString& sql) {
    lumbra::clsDatos& d = lumbra::Datos();
    lumbra::RecordsetPtr rs = d.AbrirRecordset(sql, 0, 1);
    QString v;
    if (rs && !rs->Eof()) v = lumbra::Utilidades().TextoCampo(rs->Fields(0).Value());
    d.CerrarRecordset(rs);
    return v;
}

long long Contar(const QString& sql) { return Valor(sql).toLongLong(); }

}  // namespace prueba

namespace {
// The process's connections are closed before the program's static objects
// go away.
class CerrarConexiones : public ::testing::Environment {
public:
    void TearDown() override {
        if (lumbra::Datos().Conectado()) lumbra::Datos().Desconectar();
        if (lumbra::DatosEstadisticas().Conectado()) lumbra::DatosEstadisticas().Desconectar();
    }
};
[[maybe_unused]] ::testing::Environment* const kCerrar = ::testing::AddGlobalTestEnvironment(new CerrarConexiones);
}  // namespace
