/*
 * Starts another program of the suite detached, with no shell, handing it the connection and user
 * as one parameter string. MenuExes runs its steps in order under one ControlErrores: trim the
 * extra parameter, build the string, build the command path, start the program, and tell the
 * operator when nothing started. The starter is held in a replaceable slot that
 * EstablecerIniciarPrograma swaps and that is never left empty. SepararPrograma splits the command
 * into the executable and the text after it.
 */
#include "frame/MenuExes.h"

#include "frame/ConectarBase.h"
#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace lumbra {

using namespace interno;

namespace {

bool IniciarPorDefecto(const QString& programa, const QStringList& argumentos, qint64* id) {
    return QProcess::startDetached(programa, argumentos, QString(), id);
}

FuncionIniciarPrograma& Iniciar() {
    // A function-local static is built on first use, so the registration at namespace scope below
    // can already reach it.
    static FuncionIniciarPrograma f = IniciarPorDefecto;
    return f;
}

// The program and what follows it in the command text: a quoted path, an
// existing file whose name holds blanks, or the text up to the first blank.
void SepararPrograma(const QString& comando, QString& programa, QString& resto) {
    if (comando.startsWith(QLatin1Char('"'))) {
        const qsizetype fin = comando.indexOf(QLatin1Char('"'), 1);
        // An unclosed quote takes the whole rest as the program. For "\"C:\\P F\\a.exe\" -x" the
        // program is C:\P F\a.exe and the rest is " -x", its leading blank kept.
        programa = fin < 0 ? comando.mid(1) : comando.mid(1, fin - 1);
        resto = fin < 0 ? QString() : comando.mid(fin + 1);
    } else if (QFileInfo(comando).isFile()) {
        programa = comando;
        resto.clear();
    } else {
        const qsizetype blanco = comando.indexOf(QLatin1Char(' '));
        programa = blanco < 0 ? comando : comando.left(blanco);
        resto = blanco < 0 ? QString() : comando.mid(blanco + 1);
    }
}

// Initialising this constant is what makes the registration run when the program loads; the value
// itself is not read.
[[maybe_unused]] const bool kEstadoIniciar = RegistrarEstado(QStringLiteral("iniciar programa"), Iniciar());
}  // namespace

FuncionIniciarPrograma EstablecerIniciarPrograma(FuncionIniciarPrograma f) {
    FuncionIniciarPrograma anterior = Iniciar();
    // An empty function restores the default, so the call in MenuExes never finds an empty slot.
    Iniciar() = f ? std::move(f) : FuncionIniciarPrograma(IniciarPorDefecto);
    return anterior;
}

QString ArmaCadenaParametros(const QString& parametroAdicional) {
    clsDatos& d = Datos();
    return QStringLiteral(" ; @server=") + d.Servidor + QStringLiteral("; @dbname=") + d.BaseDeDatos +
           QStringLiteral("; @usuario=") + d.Usuario + QStringLiteral("; @Password=") + d.Password +
           QStringLiteral("; @ParametroAdicional=") + parametroAdicional +
           QStringLiteral("; vexo@ ; @UsuarioLogeado = ") + UsuarioLogeado + QStringLiteral("; @Caja=") + Caja +
           QLatin1Char(';');
}

void MenuExes(const QString& programa, QString& parametroAdicional, qint64& idProceso) {
    ControlErrores h(QStringLiteral("MenuExes"));
    QString cadena, comando;
    // Set before any step, so a failure that leaves the routine returns 0.
    idProceso = 0;
    h([&] {
        const qsizetype blanco = parametroAdicional.indexOf(QLatin1Char(' '));
        // "12 ABC" becomes "ABC"; a value without a blank stays whole.
        if (blanco >= 0) parametroAdicional = parametroAdicional.mid(blanco + 1);
    });
    h([&] { cadena = ArmaCadenaParametros(parametroAdicional); });
    h([&] {
        if (programa.contains(QLatin1Char('\\'))) {
            comando = programa.mid(6);
        } else {
            // "shell:calc.exe" is matched case-insensitively and loses its first six characters,
            // giving "calc.exe" under the application folder.
            comando = Utilidades().ConBarra(QCoreApplication::applicationDirPath()) +
                      (programa.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive) ? programa.mid(6) : programa);
        }
    });
    h([&] {
        // Started without a shell: the program, then what followed it in the
        // command text, then the parameter string (its leading blank only
        // separated it from the command).
        QString ejecutable, resto;
        SepararPrograma(comando, ejecutable, resto);
        QStringList argumentos;
        if (!resto.isEmpty()) argumentos << resto;
        // Drops the string's leading blank; whatever followed the program goes before it as one
        // argument.
        argumentos << cadena.mid(1);
        qint64 id = 0;
        // A start that reports success but gives id 0 counts as a failure too.
        if (!Iniciar()(ejecutable, argumentos, &id) || id == 0)
            LanzarErrorRuntime(redaccion::ArchivoNoEncontrado, ejecutable, NombreEjecutable());
        idProceso = id;
    });
    h([&] {
        // This step runs only when every earlier step worked or its failure was ignored; a
        // successful start leaves a non-zero id, so the box follows an ignored failure.
        if (idProceso == 0)
            MostrarMensaje(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                           EstiloCritico, QStringLiteral("Atenci\u00f3n"));
    });
}

}  // namespace lumbra
