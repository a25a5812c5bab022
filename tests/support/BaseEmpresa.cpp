/*
 * Supplies the company-database test fixture and its helpers, with statements and single-value
 * reads on the main connection. A global environment closes both process connections after all
 * tests. OperadorSimulado swaps in a message function that records and answers each message box,
 * and restores the previous one when destroyed. TrazaSql points LUMBRA_SQL_TRACE at a fresh
 * temporary file and reads its "SQL> " lines back. BaseEmpresa connects per engine in SetUp and
 * drops the optional operator and trace in TearDown.
 */
#include "tests/support/BaseEmpresa.h"

#include "frame/ConectarBase.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "tests/support/BaseConEsquema.h"

#include <QFile>
#include <QUuid>

namespace prueba {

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
// Registering during static initialization makes gtest run this TearDown once, after every test,
// and gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kCerrar = ::testing::AddGlobalTestEnvironment(new CerrarConexiones);

// Keeps only lines starting with "SQL> " and drops those five characters, so "SQL> SELECT 1" gives
// "SELECT 1".
QStringList LineasSql(const QByteArray& bytes) {
    QStringList r;
    for (const QByteArray& linea : bytes.split('\n'))
        if (linea.startsWith("SQL> ")) r << QString::fromUtf8(linea.mid(5));
    return r;
}
}  // namespace

OperadorSimulado::OperadorSimulado(std::deque<int> respuestas, int porDefecto)
    : respuestas_(std::move(respuestas)), porDefecto_(porDefecto) {
    // The previous function is kept so the destructor can put it back, and the lambda capturing
    // this is no longer called after that.
    anterior_ = lumbra::EstablecerFuncionMensaje([this](const QString& t, int e, const QString& ti) {
        vistos.append(MensajeVisto{t, e, ti});
        // The message is recorded before Decidir runs, and Decidir, when set, takes priority over
        // the queue.
        if (Decidir) return Decidir(vistos.constLast());
        if (respuestas_.empty()) return porDefecto_;
        const int r = respuestas_.front();
        respuestas_.pop_front();
        return r;
    });
}

OperadorSimulado::~OperadorSimulado() { lumbra::EstablecerFuncionMensaje(anterior_); }

QStringList OperadorSimulado::Textos() const {
    QStringList r;
    for (const MensajeVisto& m : vistos) r << m.texto;
    return r;
}

TrazaSql::TrazaSql() {
    archivo_ = CarpetaTemporalPrueba() + QStringLiteral("/traza_") + QUuid::createUuid().toString(QUuid::Id128) +
               QStringLiteral(".log");
    qputenv("LUMBRA_SQL_TRACE", archivo_.toLocal8Bit());
}

TrazaSql::~TrazaSql() { qunsetenv("LUMBRA_SQL_TRACE"); }

QStringList TrazaSql::Nuevas() {
    QFile f(archivo_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // leido_ marks how far earlier calls read, so only bytes appended since are returned.
    f.seek(leido_);
    const QByteArray resto = f.readAll();
    leido_ += resto.size();
    return LineasSql(resto);
}

QStringList TrazaSql::Todas() const {
    QFile f(archivo_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return LineasSql(f.readAll());
}

void ConectarEmpresa(lumbra::Motor motor) {
    lumbra::clsDatos& d = lumbra::Datos();
    // Disconnecting first lets each test get a new database.
    if (d.Conectado()) d.Desconectar();
    ConectarBaseConEsquema(d, motor);
}

void Ejecutar(const QString& sql) {
    lumbra::clsDatos& d = lumbra::Datos();
    const bool ok = d.Ejecutar(sql);
    QString error;
    // Only the first error's description is reported.
    if (!ok && !d.ConexionActiva().Errors().isEmpty()) error = d.ConexionActiva().Errors().at(0).Descripcion;
    ASSERT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
}

QString Valor(const QString& sql) {
    lumbra::clsDatos& d = lumbra::Datos();
    lumbra::RecordsetPtr rs = d.AbrirRecordset(sql, 0, 1);
    QString v;
    // A null recordset or no rows leave the result "".
    if (rs && !rs->Eof()) v = lumbra::Utilidades().TextoCampo(rs->Fields(0).Value());
    d.CerrarRecordset(rs);
    return v;
}

// An empty or non-numeric value gives 0.
long long Contar(const QString& sql) { return Valor(sql).toLongLong(); }

QString Lit(const QString& texto) {
    QString t = texto;
    // For example, O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

void BaseEmpresa::SetUp() { ConectarEmpresa(GetParam()); }

void BaseEmpresa::TearDown() {
    // Resetting unsets the trace variable and restores the previous message function.
    traza_.reset();
    operador_.reset();
}

void BaseEmpresa::AtenderMensajes() {
    operador_.emplace();
    // Going through the virtual Responder lets a derived fixture choose the answers.
    operador_->Decidir = [this](const MensajeVisto& m) { return Responder(m); };
}

void BaseEmpresa::TrazarSentencias() { traza_.emplace(); }

QStringList BaseEmpresa::Sentencias() { return traza_ ? traza_->Nuevas() : QStringList(); }

QStringList BaseEmpresa::Traza() const { return traza_ ? traza_->Todas() : QStringList(); }

}  // namespace prueba
