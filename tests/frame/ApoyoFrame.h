// Fixtures of the frame's tests: the operator's answers, the work folder and
// a company database with the suite's schema on each engine.
#pragma once

#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "tests/support/soporte.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

namespace prueba {

// One message shown to the operator.
struct MensajeVisto {
    QString texto;
    int estilo = 0;
    QString titulo;
};

// Replaces the operator while alive: records each message and answers with
// the queued answers (then with `porDefecto`).
class OperadorSimulado {
public:
    explicit OperadorSimulado(std::deque<int> respuestas = {}, int porDefecto = lumbra::RespuestaAbortar);
    ~OperadorSimulado();
    QList<MensajeVisto> vistos;

private:
    std::deque<int> respuestas_;
    int porDefecto_;
    lumbra::FuncionMensaje anterior_;
};

// Points TEMP/TMP and the library's work folder at a fresh folder for the
// length of a test; restores them afterwards.
class CarpetaLog {
public:
    CarpetaLog();
    ~CarpetaLog();
    QString carpeta;              // ends in "/"
    QString Log() const { return carpeta + QStringLiteral("KVERR.LOG"); }
    QByteArray Contenido() const;

private:
    QByteArray temp_, tmp_, trabajo_;
    bool hayTemp_, hayTmp_, hayTrabajo_;
};

// The main data object connected to a new database of the engine with the
// suite's schema (company tables).
void ConectarBaseFrame(lumbra::Motor motor);
// Runs a statement on the main connection, failing the test when it fails.
void Ejecutar(const QString& sql);
// First column of the first row of a query ("" when none).
QString Valor(const QString& sql);
long long Contar(const QString& sql);

}  // namespace prueba
