// A program of the suite started by a test and used through the X server:
// its windows found by their names, clicks at a point of a window; and what
// it changed in its environment once its threads ran.
#pragma once

#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "library/datos/clsDatos.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <QCoreApplication>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace apoyo {

// The environment a program starts from, as a desktop session gives it:
// this test process's, without what its own preparation wrote (TZ,
// force_s3tc_enable). A test adds what it needs.
inline QProcessEnvironment EntornoDelPrograma() {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"TZ", "force_s3tc_enable"}) e.remove(QString::fromLatin1(v));
    return e;
}

// The file where the programs started by this test process note their
// changes of the environment and of the locale.
inline QString InformeEntorno() {
    static QTemporaryDir carpeta;
    return carpeta.filePath(QStringLiteral("entorno.txt"));
}

// Starts `programa` with `argumentos` in the environment `entorno`, its
// output and errors read as one; false when it did not start. The library
// lumbra-prueba-entorno (beside the test program) goes before the C library:
// every change of the environment or of the locale the program makes is
// noted in InformeEntorno(), for CambiosDelEntorno.
inline bool Arrancar(QProcess& p, const QString& programa, const QStringList& argumentos, QProcessEnvironment entorno) {
    entorno.insert(QStringLiteral("LD_PRELOAD"),
                   QCoreApplication::applicationDirPath() + QStringLiteral("/lumbra-prueba-entorno.so"));
    entorno.insert(QStringLiteral("LUMBRA_VIGIA_ENTORNO"), InformeEntorno());
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    return p.waitForStarted(10000);
}

// One change of the environment or of the locale a program made, as the
// library noted it.
struct CambioEntorno {
    int hilos = 0;        // the process's threads at that moment
    bool propio = false;  // made by the program's own code
    bool nueva = false;   // added a variable the environment did not hold
    QString llamada;      // "setenv TZ", "setlocale 6=", ...
    QString quien;        // the frames, innermost first
    QString Texto() const {
        return QStringLiteral("%1 with %2 threads running (%3): %4")
            .arg(llamada, QString::number(hilos),
                 propio ? QStringLiteral("the program's own code") : QStringLiteral("a library outside the program"),
                 quien);
    }
};

// The changes that process `pid` made, in their order.
inline QList<CambioEntorno> CambiosDelEntorno(qint64 pid) {
    QList<CambioEntorno> r;
    QFile f(InformeEntorno());
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QString prefijo = QString::number(pid) + QLatin1Char(' ');
    for (const QString& linea : QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!linea.startsWith(prefijo)) continue;
        const QStringList c = linea.section(QStringLiteral(" | "), 0, 0).split(QLatin1Char(' '));
        if (c.size() < 6) continue;
        CambioEntorno e;
        e.hilos = c[1].toInt();
        e.propio = c[2] == QLatin1String("1");
        e.nueva = c[3] == QLatin1String("1");
        e.llamada = c[4] + QLatin1Char(' ') + c[5];
        e.quien = linea.section(QStringLiteral(" | "), 1);
        r << e;
    }
    return r;
}

// Success when process `pid`, once a second thread ran, changed neither the
// environment nor the locale from its own code, and added no variable to the
// environment (the C library then moves the environment under the threads
// reading it; replacing a value leaves it in place). The values that
// libraries outside the program replaced meanwhile are printed, to be known.
inline ::testing::AssertionResult EntornoIntacto(qint64 pid) {
    QStringList faltas;
    for (const CambioEntorno& e : CambiosDelEntorno(pid)) {
        if (e.hilos <= 1) continue;
        if (e.propio || e.nueva)
            faltas << e.Texto();
        else
            std::printf("note: %s\n", e.Texto().toLocal8Bit().constData());
    }
    if (faltas.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faltas.join(QLatin1Char('\n')).toStdString();
}

// Ends the program, when it still runs, as the test leaves.
struct TerminarAlSalir {
    QProcess& p;
    ~TerminarAlSalir() {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();
        p.waitForFinished(5000);
    }
};

// The shown window of process `pid` whose name matches `nombre` (a regular
// expression), waited for at most `ms` milliseconds; "" when none came.
inline QString VentanaDelProceso(qint64 pid, const QString& nombre, int ms) {
    QString id;
    prueba::Esperar(
        [&] {
            id = prueba::Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), nombre})
                     .section(QLatin1Char('\n'), 0, 0);
            return !id.isEmpty();
        },
        ms);
    return id;
}

// `clics` clicks of the left button (each a press and a release) at `p` in
// window `ventana`.
inline void ClicEn(const QString& ventana, QPoint p, int clics = 1) {
    prueba::Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), ventana, QString::number(p.x()),
                     QString::number(p.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                     QString::number(clics), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

// Datos() connected to the company database of the process tests (a few
// work orders with their vouchers and entries), made once per test program
// under `clave`.
inline void ConectarDemo(lumbra::Motor motor, const QString& clave) {
    lumbra::db::RegistrarProcedimientos();
    lumbra::clsDatos& d = lumbra::Datos();
    if (d.Conectado()) d.Desconectar();
    prueba::ConectarBasePreparada(d, motor, clave, [](lumbra::clsDatos& b) {
        lumbra::db::CrearEsquema(b);
        lumbra::db::OpcionesDemo op;
        op.ordenes = 12;
        lumbra::db::GenerarDemo(b, op);
    });
}

// The parameter string the suite's menu passes, for the database of `d`.
inline QString ParametrosDelMenu(const lumbra::clsDatos& d) {
    return QStringLiteral(
               " ; @server=%1; @dbname=%2; @usuario=%3; @Password=; @ParametroAdicional=; vexo@ ; "
               "@UsuarioLogeado = %3; @Caja=1;")
        .arg(d.Servidor, d.BaseDeDatos, d.Usuario);
}

// The work-order window of the program `p` ("Lumbra"), given the focus and
// F2 pressed in it; "" when it did not show within 30 seconds.
inline QString BuscarEnLaPrincipal(const QProcess& p) {
    const QString principal = VentanaDelProceso(p.processId(), QStringLiteral("^Lumbra$"), 30000);
    if (principal.isEmpty()) return principal;
    prueba::Xdotool({QStringLiteral("windowfocus"), principal});
    QTest::qWait(200);
    prueba::Xdotool({QStringLiteral("key"), QStringLiteral("F2")});
    return principal;
}

}  // namespace apoyo
