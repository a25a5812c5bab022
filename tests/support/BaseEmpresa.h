// The fixture of a test on a company database: the main connection on a new
// database of each engine with the suite's schema, the operator answering
// message boxes as the test chooses, the statement trace, and the guard of
// the process's state (BaseProceso).
#pragma once

#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace prueba {

// One message shown to the operator.
struct MensajeVisto {
    QString texto;
    int estilo = 0;
    QString titulo;
};

// Replaces the operator while alive: records each message and answers with
// the queued answers, then with `porDefecto`. `Decidir`, when set, answers
// instead (after the message is recorded).
class OperadorSimulado {
public:
    explicit OperadorSimulado(std::deque<int> respuestas = {}, int porDefecto = lumbra::RespuestaAbortar);
    ~OperadorSimulado();
    Q_DISABLE_COPY(OperadorSimulado)

    QStringList Textos() const;  // the texts of `vistos`, in order

    QList<MensajeVisto> vistos;
    std::function<int(const MensajeVisto&)> Decidir;

private:
    std::deque<int> respuestas_;
    int porDefecto_;
    lumbra::FuncionMensaje anterior_;
};

// The statement trace (LUMBRA_SQL_TRACE) in a fresh file while alive.
// Statements are kept as built ("SQL> " lines; CR and LF stand as \r, \n).
class TrazaSql {
public:
    TrazaSql();
    ~TrazaSql();
    Q_DISABLE_COPY(TrazaSql)

    QStringList Nuevas();       // statements since the last call, in order
    QStringList Todas() const;  // every statement since the trace began
    const QString& Archivo() const { return archivo_; }

private:
    QString archivo_;
    qint64 leido_ = 0;
};

// The main data object on a new database of the engine with the schema.
void ConectarEmpresa(lumbra::Motor motor);
// Runs a statement on the main connection, failing the test when it fails.
void Ejecutar(const QString& sql);
// First column of the first row of a query as text ("" when none).
QString Valor(const QString& sql);
long long Contar(const QString& sql);
// A text literal for the tests' own statements ('x', apostrophes doubled).
QString Lit(const QString& texto);

// A test over both engines with the company schema on the main connection,
// the process's state guarded (BaseProceso). A fixture may also have the
// operator answered (AtenderMensajes) and the statements traced
// (TrazarSentencias) from then on; both end with the test.
class BaseEmpresa : public BaseProcesoCon<lumbra::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Ejecutar(const QString& sql) { prueba::Ejecutar(sql); }
    static QString Valor(const QString& sql) { return prueba::Valor(sql); }

    // Every message box from now on goes to Responder, which by default
    // keeps its text in `mensajes` and answers `respuestaMensaje`.
    void AtenderMensajes();
    virtual int Responder(const MensajeVisto& m) {
        mensajes.append(m.texto);
        return respuestaMensaje;
    }

    void TrazarSentencias();
    QStringList Sentencias();   // statements built since the last call
    QStringList Traza() const;  // every statement since the trace began

    QStringList mensajes;
    int respuestaMensaje = lumbra::RespuestaAceptar;

private:
    std::optional<OperadorSimulado> operador_;
    std::optional<TrazaSql> traza_;
};

}  // namespace prueba
