// Fixtures of the lookup tests: a private work folder, the operator's
// answers, a lookup object that answers without a window, a presenter that
// chooses rows of a real lookup, and a company database with the schema.
#pragma once

#include "library/consulta/clsConsulta.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/EntornoGuardado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace apoyo {

// A fresh private work folder (LUMBRA_CARPETA_TRABAJO) for the life of the
// object; the lookup object's definitions file points into it.
class CarpetaPrivada : public prueba::CarpetaTrabajoPropia {
public:
    CarpetaPrivada();
    ~CarpetaPrivada();
    QString Definiciones() const { return carpeta + QStringLiteral("CONSULTAS.KVD"); }
    QString Anchos() const { return carpeta + QStringLiteral("CONSULTASLEN.KVD"); }

private:
    QString definicionesAnteriores_;
};

using Mensaje = prueba::MensajeVisto;

// Answers every message box (OK by default) and records it.
class Operador : public prueba::OperadorSimulado {
public:
    explicit Operador(std::deque<int> respuestas = {}, int porDefecto = lumbra::RespuestaAceptar)
        : OperadorSimulado(std::move(respuestas), porDefecto) {}
};

// One call of Mostrar, as the lookup object received it.
struct Llamada {
    QString origen;
    bool conColumnas = false;
    QStringList columnas;
    QString titulo, orden, filtro, sentencia;
    int opciones = 0;
    QString valorActual;
    QString campoClave;
    bool multiSeleccion = false;
};

// What a simulated lookup answers.
struct Respuesta {
    Respuesta() = default;
    Respuesta(QString r, std::optional<QStringList> s = std::nullopt)
        : resultado(std::move(r)), seleccionados(std::move(s)) {}
    QString resultado;
    std::optional<QStringList> seleccionados;
};

// Replaces the process's lookup object while alive: records every Mostrar
// and answers from a queue (then cancels).
class ConsultaSimulada : public lumbra::clsConsulta {
public:
    ConsultaSimulada();
    ~ConsultaSimulada() override;
    void Mostrar(const QString& origen, const QStringList* columnas, const QString& titulo, const QString& orden,
                 const QString& filtro, const QString& sentencia, int opciones, const QString& valorActual) override;
    QList<Llamada> llamadas;
    std::deque<Respuesta> respuestas;

private:
    lumbra::clsConsulta* anterior_;
};

// Replaces the presenter of the real lookup object while alive: records
// each request and the rows it was given, and chooses by `elegir` (rows of
// the model; an empty optional cancels).
class Presentador {
public:
    using Eleccion =
        std::function<std::optional<std::vector<int>>(const lumbra::PeticionConsulta&, lumbra::ModeloConsulta&)>;
    explicit Presentador(Eleccion elegir);
    ~Presentador();
    QList<lumbra::PeticionConsulta> peticiones;
    QList<QStringList> encabezados;
    QList<QList<QStringList>> filas;

    // Choices: the row whose key (trimmed) is `clave`; the first row; none.
    static Eleccion PorClave(const QString& clave);
    static Eleccion Primera();
    static Eleccion Cancelar();

private:
    Eleccion elegir_;
    lumbra::PresentadorConsulta anterior_;
};

// The main data object on a new database of the engine with the schema, the
// configuration table named as the start-up settings leave it.
void ConectarConEsquema(lumbra::Motor motor);
using prueba::Ejecutar;
using prueba::Valor;

// A definitions file with the given records (written with the program's own
// record writer) and mode 0600.
void EscribirDefiniciones(const QString& ruta, const QList<QStringList>& registros);

}  // namespace apoyo
