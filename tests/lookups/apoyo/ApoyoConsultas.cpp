/*
 * Test fixtures that swap process-wide lookup state for the life of an object and put it back in
 * their destructors: a private work folder that the definitions file points into, a lookup object
 * that records each call and answers from a queue, and a presenter that records what the real
 * lookup object shows and picks rows through a chosen function. Each constructor saves the state
 * it replaces and each destructor restores it, so these objects must be destroyed in the reverse
 * order of their construction when they are nested.
 */
#include "tests/lookups/apoyo/ApoyoConsultas.h"

#include "frame/Configuracion.h"
#include "library/consulta/DefinicionConsulta.h"

#include <QFile>

#include <gtest/gtest.h>

namespace apoyo {

CarpetaPrivada::CarpetaPrivada() : CarpetaTrabajoPropia(QStringLiteral("trabajo_")) {
    // Owner-only read, write and enter rights on the fresh folder.
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The previous definitions path is kept so the destructor can restore it once the folder goes
    // away.
    definicionesAnteriores_ = lumbra::Consulta().ArchivoDefiniciones;
    lumbra::Consulta().ArchivoDefiniciones = Definiciones();
}

CarpetaPrivada::~CarpetaPrivada() { lumbra::Consulta().ArchivoDefiniciones = definicionesAnteriores_; }

ConsultaSimulada::ConsultaSimulada() {
    // Carry the set-up of the real object (the definitions file).
    ArchivoDefiniciones = lumbra::Consulta().ArchivoDefiniciones;
    // From here on every lookup goes to this object; the one it replaced is kept for the
    // destructor.
    anterior_ = lumbra::EstablecerConsulta(this);
}

ConsultaSimulada::~ConsultaSimulada() { lumbra::EstablecerConsulta(anterior_); }

void ConsultaSimulada::Mostrar(const QString& origen, const QStringList* columnas, const QString& titulo,
                               const QString& orden, const QString& filtro, const QString& sentencia, int opciones,
                               const QString& valorActual) {
    // Each call is recorded in full before any answer is given, including CampoClave and
    // MultiSeleccion as they were set when the call was made.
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
    // MultiSeleccion and the previous result are reset on every call, so a caller must set them
    // again before each Mostrar.
    MultiSeleccion = false;
    Resultado.clear();
    Seleccionados.reset();
    // With the answer queue empty the call ends here with an empty result and no selection, which
    // is how a cancel looks.
    if (respuestas.empty()) return;
    const Respuesta r = respuestas.front();
    respuestas.pop_front();
    Resultado = r.resultado;
    Seleccionados = r.seleccionados;
}

Presentador::Presentador(Eleccion elegir) : elegir_(std::move(elegir)) {
    // The lambda captures this, so the presenter must not be copied or moved while it is
    // installed.
    anterior_ = lumbra::clsConsulta::EstablecerPresentador(
        [this](const lumbra::PeticionConsulta& p, lumbra::ModeloConsulta& m) {
            peticiones.append(p);
            encabezados.append(m.Encabezados());
            QList<QStringList> f;
            // The model's texts are copied row by row, so a test can inspect them after the lookup
            // has closed.
            for (int i = 0; i < m.Filas(); ++i) {
                QStringList fila;
                for (int c = 0; c < m.Columnas(); ++c) fila << m.Texto(i, c);
                f.append(fila);
            }
            filas.append(f);
            lumbra::RespuestaConsulta r;
            const auto eleccion = elegir_(p, m);
            // An empty choice returns the response as it was constructed, without marking it
            // accepted.
            if (!eleccion) return r;
            r.Aceptada = true;
            r.Filas = *eleccion;
            return r;
        });
}

Presentador::~Presentador() { lumbra::clsConsulta::EstablecerPresentador(anterior_); }

Presentador::Eleccion Presentador::PorClave(const QString& clave) {
    return [clave](const lumbra::PeticionConsulta&, lumbra::ModeloConsulta& m) -> std::optional<std::vector<int>> {
        for (int i = 0; i < m.Filas(); ++i)
            if (m.Clave(i).trimmed() == clave) return std::vector<int>{i};
        return std::nullopt;
    };
}

Presentador::Eleccion Presentador::Primera() {
    return [](const lumbra::PeticionConsulta&, lumbra::ModeloConsulta& m) -> std::optional<std::vector<int>> {
        // An empty model has no first row, so this choice cancels.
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
    prueba::ConectarEmpresa(motor);
    // If connecting failed fatally, the configuration table name is left as it was.
    if (::testing::Test::HasFatalFailure()) return;
    lumbra::TablaConfiguracion = QStringLiteral("ta_configuracion");
}

void EscribirDefiniciones(const QString& ruta, const QList<QStringList>& registros) {
    // The old file is deleted first, so the result holds exactly the given records.
    QFile::remove(ruta);
    for (const QStringList& r : registros) {
        lumbra::DefinicionConsulta d;
        // value() returns an empty string for a missing field, so a record with fewer than four
        // fields leaves its later fields empty.
        d.Titulo = r.value(0);
        d.Tabla = r.value(1);
        d.Campos = r.value(2);
        d.Filtro = r.value(3);
        // ASSERT_TRUE ends this helper on the first failed write, leaving the later records
        // unwritten.
        ASSERT_TRUE(lumbra::AgregarDefinicionConsulta(ruta, d));
    }
}

}  // namespace apoyo
