// The error reporter: the question put to the operator, the KVERR.LOG line
// byte for byte, the work folder, and the retry/ignore/leave handler.
#include "frame/RegistraError.h"
#include "library/base/Moneda.h"
#include "library/base/clsSistema.h"
#include "library/correo/Correo.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/frame/ApoyoFrame.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <deque>
#include <functional>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace lumbra;
using prueba::CarpetaLog;
using prueba::OperadorSimulado;

namespace {

// The part of a line after its date and time (which depend on the clock).
QByteArray SinMomento(const QByteArray& linea) {
    // The line must begin with "MM-DD-YYYY HH:MM:SS", which is 19 characters. The rest is kept
    // from the blank after the time.
    static const QRegularExpression re(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    EXPECT_TRUE(re.match(QString::fromLatin1(linea)).hasMatch()) << linea.toStdString();
    return linea.mid(19);
}

TEST(LineaErrorLog, TextoExacto) {
    const QDateTime m(QDate(2026, 12, 13), QTime(9, 41, 7));
    // The message is trimmed and the routine follows "Rutina: - ". The answer 5 is written as
    // "Ignorar".
    EXPECT_EQ(LineaErrorLog(m, QStringLiteral("MenuExes"), QStringLiteral("Ha ocurrido el Siguiente Error (53) D"), 5),
              QStringLiteral("12-13-2026 09:41:07 Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53) D "
                             "Respondi\u00f3 : Ignorar"));
    // With no routine, the dash is dropped ("Rutina:  Mensaje"). " x " is trimmed to "x". Answer 1
    // leaves the word after "Respondió : " empty.
    EXPECT_EQ(LineaErrorLog(m, QString(), QStringLiteral(" x "), 1),
              QStringLiteral("12-13-2026 09:41:07 Rutina:  Mensaje x Respondi\u00f3 : "));
}

TEST(LineaErrorLog, PalabrasDeRespuesta) {
    EXPECT_EQ(PalabraRespuesta(4), QStringLiteral("Reintentar"));
    EXPECT_EQ(PalabraRespuesta(5), QStringLiteral("Ignorar"));
    EXPECT_EQ(PalabraRespuesta(3), QStringLiteral("Abortar"));
    EXPECT_EQ(PalabraRespuesta(2), QStringLiteral("Cancelar"));
    EXPECT_EQ(PalabraRespuesta(6), QStringLiteral("S\u00ed"));
    EXPECT_EQ(PalabraRespuesta(7), QStringLiteral("No"));
    // 1 and 0 have no word, so the line ends at "Respondió : ".
    EXPECT_EQ(PalabraRespuesta(1), QString());
    EXPECT_EQ(PalabraRespuesta(0), QString());
}

TEST(RegistraError, PreguntaYLineaEnBytes) {
    CarpetaLog carpeta;
    OperadorSimulado operador({RespuestaIgnorar});
    // The number and the trimmed description form the box text, shown with style 18 when nullopt
    // is passed. The title is the source, " - ", the routine and the fixed text.
    const int r = RegistraError(ErrorLibreria{53, QStringLiteral(" D "), QStringLiteral("lumbra")}, std::nullopt,
                                QStringLiteral("MenuExes"));
    // RegistraError returns the operator's answer.
    EXPECT_EQ(r, 5);
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_EQ(operador.vistos[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (53) D"));
    EXPECT_EQ(operador.vistos[0].estilo, 18);
    EXPECT_EQ(operador.vistos[0].titulo, QStringLiteral("lumbra - MenuExes Aviso al operador!!! - 2 "));
    // One line, Windows-1252, ended by CR LF.
    const QByteArray contenido = carpeta.Contenido();
    // "ó" is written as the single byte 0xF3 and the line ends in CR LF.
    EXPECT_EQ(
        SinMomento(contenido),
        QByteArray(" Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53) D Respondi\xf3 : Ignorar\r\n"));
}

TEST(RegistraError, AgregaUnaLineaPorLlamada) {
    CarpetaLog carpeta;
    OperadorSimulado operador({RespuestaReintentar, RespuestaAbortar});
    // Each call appends one line, so after two calls the file splits on '\n' into two lines and an
    // empty remainder.
    RegistraError(ErrorLibreria{-2147217900, QStringLiteral("Sintaxis"), QString()}, std::nullopt,
                  QStringLiteral("Cfg"));
    RegistraError(ErrorLibreria{6, QStringLiteral("Desbordamiento"), QString()});
    const QList<QByteArray> lineas = carpeta.Contenido().split('\n');
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(
        SinMomento(lineas[0]),
        QByteArray(
            " Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (-2147217900) Sintaxis Respondi\xf3 : Reintentar\r"));
    EXPECT_EQ(
        SinMomento(lineas[1]),
        QByteArray(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (6) Desbordamiento Respondi\xf3 : Abortar\r"));
    EXPECT_TRUE(lineas[2].isEmpty());
    // No routine: the source followed directly by the fixed text.
    EXPECT_EQ(operador.vistos[1].titulo, QStringLiteral(" Aviso al operador!!! - 2 "));
}

TEST(RegistraError, NumeroCeroNoMuestraNiEscribePeroCreaElArchivo) {
    CarpetaLog carpeta;
    OperadorSimulado operador;
    EXPECT_FALSE(QFile::exists(carpeta.Log()));
    // Number 0 returns 0 and shows nothing. The log file is still created, but left empty.
    EXPECT_EQ(RegistraError(ErrorLibreria{0, QStringLiteral("nada"), QString()}), 0);
    EXPECT_TRUE(operador.vistos.isEmpty());
    EXPECT_TRUE(QFile::exists(carpeta.Log()));
    EXPECT_TRUE(carpeta.Contenido().isEmpty());
}

TEST(RegistraError, DescripcionVaciaYBotonAceptar) {
    CarpetaLog carpeta;
    OperadorSimulado operador({RespuestaAceptar});
    // Passing 0 where other calls pass nullopt gives style 0 instead of 18. The empty description
    // leaves "(7) " with its trailing blank.
    EXPECT_EQ(RegistraError(ErrorLibreria{7, QString(), QStringLiteral("x")}, 0, QStringLiteral("R")), 1);
    EXPECT_EQ(operador.vistos[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (7) "));
    EXPECT_EQ(operador.vistos[0].estilo, 0);
    EXPECT_EQ(SinMomento(carpeta.Contenido()),
              QByteArray(" Rutina: - R Mensaje Ha ocurrido el Siguiente Error (7) Respondi\xf3 : \r\n"));
}

TEST(RegistraError, CarpetaSegunTempYTmp) {
    CarpetaLog carpeta;  // the library's work folder
    OperadorSimulado operador;
    const QString otra = prueba::CarpetaTemporalPrueba() + QStringLiteral("/tmp_env/");
    QDir().mkpath(otra);
    // TEMP set, TMP unset: the library's folder, not TEMP.
    qputenv("TEMP", otra.toLocal8Bit());
    // TEMP or TMP alone does not move the folder; only both together do.
    EXPECT_EQ(CarpetaTrabajoTemp(), carpeta.carpeta);
    // TEMP unset, TMP set: the library's folder, not TMP.
    qunsetenv("TEMP");
    qputenv("TMP", otra.toLocal8Bit());
    EXPECT_EQ(CarpetaTrabajoTemp(), carpeta.carpeta);
    // Both set: TMP, trimmed, ending in the separator.
    qputenv("TEMP", "x");
    // TMP is padded with blanks and lacks its final separator. The result is trimmed and ends in
    // the separator.
    qputenv("TMP", ("  " + otra.chopped(1) + "  ").toLocal8Bit());
    EXPECT_EQ(CarpetaTrabajoTemp(), otra);
    RegistraError(ErrorLibreria{1, QStringLiteral("uno"), QString()});
    // Once the folder moves, the log goes there and the library's folder gets none.
    EXPECT_TRUE(QFile::exists(otra + QStringLiteral("KVERR.LOG")));
    EXPECT_FALSE(QFile::exists(carpeta.Log()));
}

TEST(RegistraError, SinCarpetaDeLogSigueAvisando) {
    CarpetaLog carpeta;
    qputenv("TEMP", "x");
    qputenv("TMP", "/proc/no/se/puede");
    OperadorSimulado operador({RespuestaIgnorar});
    // The log folder cannot be written, yet the box is still shown and its answer returned.
    EXPECT_EQ(RegistraError(ErrorLibreria{5, QStringLiteral("x"), QString()}), 5);
    EXPECT_EQ(operador.vistos.size(), 1);
}

TEST(AnotarErrorLog, LineaSinRespuesta) {
    CarpetaLog carpeta;
    OperadorSimulado operador;
    // AnotarErrorLog writes the same line with an empty answer and asks nothing.
    AnotarErrorLog(ErrorLibreria{3621, QStringLiteral("Fallo al grabar"), QString()}, QStringLiteral("GrabaCfg"));
    EXPECT_TRUE(operador.vistos.isEmpty());
    EXPECT_EQ(
        SinMomento(carpeta.Contenido()),
        QByteArray(
            " Rutina: - GrabaCfg Mensaje Ha ocurrido el Siguiente Error (3621) Fallo al grabar Respondi\xf3 : \r\n"));
}

// A step that fails the first `fallos` times.
struct PasoQueFalla {
    int fallos;
    int corridas = 0;
    void operator()() {
        ++corridas;
        // A step made with fallos 2 throws error 11 on runs 1 and 2 and passes on run 3.
        if (corridas <= fallos) throw ErrorLibreria{11, QStringLiteral("Divisi\u00f3n por cero"), QString()};
    }
};

// The operator's answer to a failed step: retry runs it again (here until it
// passes), ignore goes on with the next step, any other answer leaves the
// routine, which runs no further step and keeps the error.
TEST(ControlErrores, CadaRespuestaDelOperador) {
    CarpetaLog carpeta;
    const struct {
        std::deque<int> respuestas;
        int fallos;    // times the step fails before it passes
        int corridas;  // times it runs
        bool sigue;    // the routine goes on to the next step
    } casos[] = {
        {{RespuestaReintentar, RespuestaReintentar}, 2, 3, true},
        {{RespuestaIgnorar}, 5, 1, true},
        {{RespuestaAbortar}, 1, 1, false},
        {{0}, 1, 1, false},
        {{RespuestaAceptar}, 1, 1, false},
        {{RespuestaCancelar}, 1, 1, false},
    };
    for (const auto& c : casos) {
        const int respuesta = c.respuestas.front();
        OperadorSimulado operador(c.respuestas);
        ControlErrores h(QStringLiteral("Rutina"));
        PasoQueFalla paso{c.fallos};
        bool siguiente = false;
        // The second call proves an abandoned handler runs no further step and returns false.
        // After Ignore or a successful Retry it runs the step and returns true.
        EXPECT_EQ(h([&] { paso(); }), c.sigue) << respuesta;
        EXPECT_EQ(h([&] { siguiente = true; }), c.sigue) << respuesta;
        EXPECT_EQ(paso.corridas, c.corridas) << respuesta;
        EXPECT_EQ(siguiente, c.sigue) << respuesta;
        // Only when the routine is abandoned does the handler keep the error, and its number is
        // the step's 11.
        EXPECT_EQ(h.Abandonado(), !c.sigue) << respuesta;
        if (!c.sigue) EXPECT_EQ(h.UltimoError().Numero, 11) << respuesta;
        // One box per answer consumed, so Retry twice means two boxes.
        ASSERT_EQ(operador.vistos.size(), qsizetype(c.respuestas.size())) << respuesta;
        EXPECT_EQ(operador.vistos[0].titulo,
                  QStringLiteral("Rutina Aviso al operador!!! - 2 ").prepend(NombreEjecutable() + " - "))
            << respuesta;
    }
}

TEST(ControlErrores, ReportadorPropioYExcepcionesEstandar) {
    ErrorLibreria visto;
    // A reporter given to the handler replaces the operator box. It receives the routine name and
    // its answer drives the handler.
    ControlErrores h(QStringLiteral("R"), [&](const ErrorLibreria& e, const QString& r) {
        visto = e;
        EXPECT_EQ(r, QStringLiteral("R"));
        return RespuestaIgnorar;
    });
    h([] { throw std::out_of_range("fuera"); });
    // A standard out_of_range becomes number 9, with the executable's name as source.
    EXPECT_EQ(visto.Numero, 9);
    EXPECT_EQ(visto.Origen, NombreEjecutable());
    h([] { throw 42; });
    EXPECT_NE(visto.Numero, 0);
}

// Every kind of failure a step can raise, as the handler reports it: the
// system's own errors (the grid's and the mail layer's too) keep their number
// and text; the standard ones take the runtime's numbers.
TEST(ControlErrores, CadaErrorLanzadoConSuNumeroYTexto) {
    struct Caso {
        const char* nombre;
        std::function<void()> lanzar;
        long numero;
        QString descripcion;
        QString origen;  // empty: the executable's name
    };
    // System errors keep their own number and text. Standard exceptions map to the runtime's
    // numbers: overflow 6, out of range 9, memory 7, any other 5.
    const Caso casos[] = {
        {"libreria",
         [] {
             throw ErrorLibreria{3704, QStringLiteral("cerrado"), QStringLiteral("clsDatos.X")};
         },
         3704, QStringLiteral("cerrado"), QStringLiteral("clsDatos.X")},
        {"grilla fila",
         [] {
             throw ErrorGrilla{30009, QStringLiteral("Invalid Row value")};
         },
         30009, QStringLiteral("Invalid Row value"), QString()},
        {"grilla propiedad",
         [] {
             throw ErrorGrilla{380, QStringLiteral("Invalid property value")};
         },
         380, QStringLiteral("Invalid property value"), QString()},
        {"correo",
         [] {
             throw correo::ErrorCorreo{correo::ErrorSinConexion, QStringLiteral("sin servidor")};
         },
         correo::ErrorSinConexion, QStringLiteral("sin servidor"), QString()},
        {"division", [] { (void)(Moneda(1) / Moneda(0)); }, 11, QStringLiteral("Divisi\u00f3n por cero"), QString()},
        {"desborde", [] { throw std::overflow_error("Desbordamiento"); }, 6, QStringLiteral("Desbordamiento"),
         QString()},
        {"subindice", [] { throw std::out_of_range("fuera"); }, 9, QStringLiteral("fuera"), QString()},
        {"memoria", [] { throw std::bad_alloc(); }, 7, QStringLiteral("Memoria insuficiente"), QString()},
        {"otra estandar", [] { throw std::runtime_error("raro"); }, 5, QStringLiteral("raro"), QString()},
        {"desconocida", [] { throw 42; }, 5, QStringLiteral("Error desconocido"), QString()},
    };
    for (const Caso& c : casos) {
        ErrorLibreria visto;
        ControlErrores h(QStringLiteral("R"), [&](const ErrorLibreria& e, const QString&) {
            visto = e;
            return RespuestaIgnorar;
        });
        // The reporter answers Ignore, so every step, whatever it throws, lets the handler go on.
        EXPECT_TRUE(h(c.lanzar)) << c.nombre;
        EXPECT_EQ(visto.Numero, c.numero) << c.nombre;
        EXPECT_EQ(visto.Descripcion, c.descripcion) << c.nombre;
        EXPECT_EQ(visto.Origen, c.origen.isEmpty() ? NombreEjecutable() : c.origen) << c.nombre;
    }
}

TEST(MostrarMensaje, SinOperadorContestaLaSalida) {
    // With no message function installed, the answer depends on the style: 18 gives Abort, 16
    // Accept, 4 No. The previous function is restored afterwards.
    FuncionMensaje anterior = EstablecerFuncionMensaje(nullptr);
    EXPECT_EQ(MostrarMensaje(QStringLiteral("x"), 18, QStringLiteral("t")), RespuestaAbortar);
    EXPECT_EQ(MostrarMensaje(QStringLiteral("x"), 16, QStringLiteral("t")), RespuestaAceptar);
    EXPECT_EQ(MostrarMensaje(QStringLiteral("x"), 4, QStringLiteral("t")), RespuestaNo);
    EstablecerFuncionMensaje(anterior);
}

}  // namespace

namespace {
TEST(LineaErrorLog, TextoDeVariasLineasEnUnaSola) {
    const QDateTime m(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Each "\n" or "\r\n" inside the message becomes a single blank, so the log entry stays on one
    // line.
    EXPECT_EQ(
        LineaErrorLog(m, QStringLiteral("R"), QStringLiteral("ERROR: x\nLINE 1: y\r\n(42P01)"), 3),
        QStringLiteral("01-02-2026 03:04:05 Rutina: - R Mensaje ERROR: x LINE 1: y (42P01) Respondi\u00f3 : Abortar"));
}
}  // namespace
