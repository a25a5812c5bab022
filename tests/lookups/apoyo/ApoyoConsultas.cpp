#include "tests/lookups/apoyo/ApoyoConsultas.h"

#include "db/Esquema.h"
#include "frame/Configuracion.h"
#include "library/base/clsUtilidades.h"
#include "library/consulta/DefinicionConsulta.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace apoyo {

namespace {
// The main connection is closed when the tests end, before the process
// tears its statics down.
class CerrarConexion : public ::testing::Environment {
public:
    void TearDown() override {
        if (lumbra::Datos().Conectado()) lumbra::Datos().Desconectar();
    }
};
[[maybe_unused]] ::testing::Environment* const cerrarConexion = ::testing::AddGlobalTestEnvironment(new CerrarConexion);
}  // namespace

CarpetaPrivada::CarpetaPrivada() {
    habia_ = qEnvironmentVariableIsSet("LUMBRA_CARPETA_TRABAJO");
    anterior_ = qgetenv("LUMBRA_CARPETA_TRABAJO");
    carpeta = prueba::CarpetaTemporalPrueba() + QStringLiteral("/trabajo_") +
              QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
    QDir().mkpath(carpeta);
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.toLocal8Bit());
    definicionesAnteriores_ = lumbra::Consulta().ArchivoDefiniciones;
    lumbra::Consulta().ArchivoDefiniciones = Definiciones();
}

CarpetaPrivada::~CarpetaPrivada() {
    lumbra::Consulta().ArchivoDefiniciones = definicionesAnteriores_;
    if (habia_)
        qputenv("LUMBRA_CARPETA_TRABAJO", anterior_);
    else
        qunsetenv("LUMBRA_CARPETA_TRABAJO");
}

Operador::Operador(std::deque<int> respuestas, int porDefecto)
    : respuestas_(std::move(respuestas)), porDefecto_(porDefecto) {
    anterior_ = lumbra::EstablecerFuncionMensaje([this](const QString& t, int e, const QString& ti) {
        vistos.append(Mensaje{t, e, ti});
        if (respuestas_.empty()) return porDefecto_;
        const int r = respuestas_.front();
        respuestas_.pop_front();
        return r;
    });
}

Operador::~Operador() {
    lumbra::EstablecerFuncionMensaje(anterior_);
}

ConsultaSimulada::ConsultaSimulada() {
    // Carry the set-up of the real object (the definitions file).
    ArchivoDefiniciones = lumbra::Consulta().ArchivoDefiniciones;
    anterior_ = lumbra::EstablecerConsulta(this);
}

ConsultaSimulada::~ConsultaSimulada() {
    lumbra::EstablecerConsulta(anterior_);
}

void ConsultaSimulada::Mostrar(const QString& origen, const QStringList* columnas, const QString& titulo,
                               const QString& orden, const QString& filtro, const QString& sentencia, int opciones,
                               const QString& valorActual) {
    Llamada l;
    l.origen = origen;
    l.conColumnas = columnas != nullptr;
    if (columnas) l.columnas = *columnas;
    l.titulo = titulo;
    l.orden = orden;
    l.filtro = filtro;
    l.sentencia = sentencia;
    l.opciones = opciones;
    l.valorActual = valorActual;
    l.campoClave = CampoClave;
    l.multiSeleccion = MultiSeleccion;
    llamadas.append(l);
    MultiSeleccion = false;
    Resultado.clear();
    Seleccionados.reset();
    if (respuestas.empty()) return;
    const Respuesta r = respuestas.front();
    respuestas.pop_front();
    Resultado = r.resultado;
    Seleccionados = r.seleccionados;
}

Presentador::Presentador(Eleccion elegir) : elegir_(std::move(elegir)) {
    anterior_ = lumbra::clsConsulta::EstablecerPresentador(
        [this](const lumbra::PeticionConsulta& p, lumbra::ModeloConsulta& m) {
            peticiones.append(p);
            encabezados.append(m.Encabezados());
            QList<QStringList> f;
            for (int i = 0; i < m.Filas(); ++i) {
                QStringList fila;
                for (int c = 0; c < m.Columnas(); ++c) fila << m.Texto(i, c);
                f.append(fila);
            }
            filas.append(f);
            lumbra::RespuestaConsulta r;
            const auto eleccion = elegir_(p, m);
            if (!eleccion) return r;
            r.Aceptada = true;
            r.Filas = *eleccion;
            return r;
        });
}

Presentador::~Presentador() {
    lumbra::clsConsulta::EstablecerPresentador(anterior_);
}

Presentador::Eleccion Presentador::PorClave(const QString& clave) {
    return [clave](const lumbra::PeticionConsulta&, lumbra::ModeloConsulta& m) -> std::optional<std::vector<int>> {
        for (int i = 0; i < m.Filas(); ++i)
            if (m.Clave(i).trimmed() == clave) return std::vector<int>{i};
        return std::nullopt;
    };
}

Presentador::Eleccion Presentador::Primera() {
    return [](const lumbra::PeticionConsulta&, lumbra::ModeloConsulta& m) -> std::optional<std::vector<int>> {
        if (m.Filas() == 0) return std::nullopt;
        return std::vector<int>{0};
    };
}

Presentador::Eleccion Presentador::Cancelar() {
    return [](const lumbra::PeticionConsulta&, lumbra::ModeloConsulta&) -> std::optional<std::vector<int>> {
        return std::nullopt;
    };
}

void ConectarConEsquema(lumbra::Motor motor) {
    lumbra::clsDatos& d = lumbra::Datos();
    if (d.Conectado()) d.Desconectar();
    prueba::ConectarBaseVacia(d, motor);
    if (::testing::Test::HasFatalFailure()) return;
    lumbra::db::CrearEsquema(d);
    // As the start-up settings leave it.
    lumbra::TablaConfiguracion = QStringLiteral("ta_configuracion");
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

void EscribirDefiniciones(const QString& ruta, const QList<QStringList>& registros) {
    QFile::remove(ruta);
    for (const QStringList& r : registros) {
        lumbra::DefinicionConsulta d;
        d.Titulo = r.value(0);
        d.Tabla = r.value(1);
        d.Campos = r.value(2);
        d.Filtro = r.value(3);
        ASSERT_TRUE(lumbra::AgregarDefinicionConsulta(ruta, d));
    }
}

}  // namespace apoyo
