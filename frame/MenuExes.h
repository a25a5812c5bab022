// Launcher of the suite's programs: starts a program with the start-up
// parameter string of the current connection and user.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace lumbra {

// The parameter string handed to the started program. Holds the password:
// never log it.
QString ArmaCadenaParametros(const QString& parametroAdicional);

// Starts `programa` (forms: "xxxxxx\path...", "shell:name ...", "name ...").
// idProceso receives the process id, 0 when nothing started (the operator is
// then told). `parametroAdicional` keeps only what follows its first blank.
void MenuExes(const QString& programa, QString& parametroAdicional, qint64& idProceso);

// How a program is started (no shell: program and argument list). Tests
// replace it; returns the previous one. The default is QProcess::startDetached.
using FuncionIniciarPrograma =
    std::function<bool(const QString& programa, const QStringList& argumentos, qint64* idProceso)>;
FuncionIniciarPrograma EstablecerIniciarPrograma(FuncionIniciarPrograma f);

}  // namespace lumbra
