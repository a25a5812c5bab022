// The launcher: the command and its parameter string, started without a
// shell; failures through the error reporter, never showing the password.
#include "frame/ConectarBase.h"
#include "frame/MenuExes.h"
#include "library/base/clsUtilidades.h"
#include "tests/frame/ApoyoFrame.h"
#include "tests/support/BaseProceso.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

struct Inicio {
    QString programa;
    QStringList argumentos;
};

class Lanzador : public prueba::BaseProceso {
protected:
    void SetUp() override {
        if (Datos().Conectado()) Datos().Desconectar();
        Datos().Servidor = QStringLiteral("S");
        Datos().BaseDeDatos = QStringLiteral("D");
        Datos().Usuario = QStringLiteral("U");
        Datos().Password = QStringLiteral("P");
        UsuarioLogeado = QStringLiteral("U");
        Caja = QStringLiteral("1");
        // The replacement starter records every request, then fails while fallos_ is above zero,
        // counting it down, and otherwise writes 4242 as the process id. The starter it displaces
        // is kept in anterior_ so TearDown can put it back.
        anterior_ = EstablecerIniciarPrograma([this](const QString& p, const QStringList& a, qint64* id) {
            inicios_.append(Inicio{p, a});
            if (fallos_ > 0) {
                --fallos_;
                return false;
            }
            *id = 4242;
            return true;
        });
    }
    void TearDown() override {
        EstablecerIniciarPrograma(anterior_);
        // The connection data returned by Datos() is shared by every test, so the password is
        // cleared here rather than left in it.
        Datos().Password.clear();
    }
    // The command line as the started program sees it.
    static QString Linea(const Inicio& i) {
        // Joins the program and the arguments with single blanks. With the usual one-argument
        // list, the result is "program parameters".
        return i.programa + QLatin1Char(' ') + i.argumentos.join(QLatin1Char(' '));
    }

    QList<Inicio> inicios_;
    int fallos_ = 0;
    FuncionIniciarPrograma anterior_;
    prueba::CarpetaLog carpeta_;
    // The test executable's folder after ConBarra. The expected program of every bare name below
    // starts with it.
    const QString carpetaPrograma_ = Utilidades().ConBarra(QCoreApplication::applicationDirPath());
};

// A "shell:" command runs its first word from the executable's folder. The words after it
// ("@idarticulo=" plus the code) stay before the appended parameter string. A successful start
// shows the operator nothing.
TEST_F(Lanzador, FormaShell) {
    prueba::OperadorSimulado operador;
    QString extra;
    qint64 id = 0;
    // The code only has to come through unchanged, so its formatted value is compared as the
    // library produced it.
    const QString codigo = Utilidades().FormatoCodigo(QStringLiteral("A12"), 25);
    MenuExes(QStringLiteral("shell:articulos @idarticulo=") + codigo, extra, id);
    EXPECT_EQ(id, 4242);
    ASSERT_EQ(inicios_.size(), 1);
    EXPECT_EQ(inicios_[0].programa, carpetaPrograma_ + QStringLiteral("articulos"));
    EXPECT_EQ(Linea(inicios_[0]), carpetaPrograma_ + QStringLiteral("articulos @idarticulo=") + codigo +
                                      QStringLiteral(" ; @server=S; @dbname=D; @usuario=U; @Password=P; "
                                                     "@ParametroAdicional=; vexo@ ; @UsuarioLogeado = U; @Caja=1;"));
    EXPECT_TRUE(operador.vistos.isEmpty());
}

TEST_F(Lanzador, ParametroAdicionalDespuesDelBlanco) {
    QString extra = QStringLiteral("ABC 123");
    qint64 id = 0;
    MenuExes(QStringLiteral("prog"), extra, id);
    // Only the part after the first blank survives in extra: "ABC 123" becomes "123". That part is
    // what travels as @ParametroAdicional.
    EXPECT_EQ(extra, QStringLiteral("123"));
    ASSERT_EQ(inicios_.size(), 1);
    EXPECT_EQ(inicios_[0].programa, carpetaPrograma_ + QStringLiteral("prog"));
    EXPECT_TRUE(inicios_[0].argumentos.last().contains(QStringLiteral("@ParametroAdicional=123;")));
    // The started program reads back what was sent.
    ParametrosInicio p;
    // Parsing the joined arguments back gives the fixture's values, so the string written here and
    // the parser agree.
    ParsearCadenaParametros(inicios_[0].argumentos.join(QLatin1Char(' ')), p);
    EXPECT_EQ(p.Servidor, QStringLiteral("S"));
    EXPECT_EQ(p.Password, QStringLiteral("P"));
    EXPECT_EQ(p.ParametroAdicional, QStringLiteral("123"));
    EXPECT_EQ(p.UsuarioLogeado, QStringLiteral("U"));
    EXPECT_EQ(p.Caja, QStringLiteral("1"));
}

// A command containing a backslash loses its first six characters and is used as a path.
// "XXXXXXC:\Suite\prog.exe" becomes "C:\Suite\prog.exe", not joined to the folder. The only
// argument is the parameter string.
TEST_F(Lanzador, RutaConBarraPierdeSeisCaracteres) {
    QString extra;
    qint64 id = 0;
    MenuExes(QStringLiteral("XXXXXXC:\\Suite\\prog.exe"), extra, id);
    ASSERT_EQ(inicios_.size(), 1);
    EXPECT_EQ(inicios_[0].programa, QStringLiteral("C:\\Suite\\prog.exe"));
    EXPECT_EQ(inicios_[0].argumentos.size(), 1);
}

TEST_F(Lanzador, NombreSoloDesdeLaCarpeta) {
    QString extra;
    qint64 id = 0;
    MenuExes(QStringLiteral("prog.exe"), extra, id);
    ASSERT_EQ(inicios_.size(), 1);
    // A bare name is taken from the executable's folder. Its single argument is the whole
    // parameter string, starting with "; ".
    EXPECT_EQ(inicios_[0].programa, carpetaPrograma_ + QStringLiteral("prog.exe"));
    EXPECT_EQ(
        inicios_[0].argumentos,
        QStringList{QStringLiteral("; @server=S; @dbname=D; @usuario=U; @Password=P; @ParametroAdicional=; vexo@ ; "
                                   "@UsuarioLogeado = U; @Caja=1;")});
}

TEST_F(Lanzador, FalloIgnoradoAvisaQueNoEstaImplementada) {
    // One failed start. The operator answers Ignore to the error box, then Accept to the second
    // box.
    fallos_ = 1;
    prueba::OperadorSimulado operador({RespuestaIgnorar, RespuestaAceptar});
    QString extra;
    qint64 id = 9;
    MenuExes(QStringLiteral("noexiste"), extra, id);
    // The id is reset to 0 even though it came in as 9.
    EXPECT_EQ(id, 0);
    ASSERT_EQ(operador.vistos.size(), 2);
    EXPECT_TRUE(operador.vistos[0].titulo.endsWith(QStringLiteral(" - MenuExes Aviso al operador!!! - 2 ")));
    EXPECT_TRUE(operador.vistos[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (53) ")));
    EXPECT_EQ(operador.vistos[1].texto,
              QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
    // The second box is the "not implemented" notice, with style 16 and the title "Atención".
    EXPECT_EQ(operador.vistos[1].estilo, 16);
    EXPECT_EQ(operador.vistos[1].titulo, QStringLiteral("Atenci\u00f3n"));
    // The parameter string (and its password) is never logged.
    const QByteArray log = carpeta_.Contenido();
    EXPECT_TRUE(log.contains("Rutina: - MenuExes")) << log.toStdString();
    EXPECT_FALSE(log.contains("@Password")) << log.toStdString();
    EXPECT_FALSE(log.contains("@server")) << log.toStdString();
}

// Retry calls the starter again. That second call succeeds, so the id is 4242 after one box. Abort
// leaves the id at 0 and skips the "not implemented" box.
TEST_F(Lanzador, FalloReintentadoYAbortado) {
    fallos_ = 1;
    {
        prueba::OperadorSimulado operador({RespuestaReintentar});
        QString extra;
        qint64 id = 0;
        MenuExes(QStringLiteral("prog"), extra, id);
        EXPECT_EQ(inicios_.size(), 2);
        EXPECT_EQ(id, 4242);
        EXPECT_EQ(operador.vistos.size(), 1);
    }
    fallos_ = 1;
    {
        prueba::OperadorSimulado operador({RespuestaAbortar});
        QString extra;
        qint64 id = 0;
        MenuExes(QStringLiteral("prog"), extra, id);
        EXPECT_EQ(id, 0);
        EXPECT_EQ(operador.vistos.size(), 1);  // no "not implemented" box after Abort
    }
}

TEST(LanzadorReal, IniciaSinShell) {
    // Through the default starter: a program that exists starts and gets an id.
    if (Datos().Conectado()) Datos().Desconectar();
    prueba::CarpetaLog carpeta;
    prueba::OperadorSimulado operador;
    QString extra;
    qint64 id = 0;
    // The six characters "X\XXXX" are dropped, leaving "/bin/true". That program exists, so the
    // default starter returns a non-zero id.
    MenuExes(QStringLiteral("X\\XXXX/bin/true"), extra, id);
    EXPECT_NE(id, 0);
    EXPECT_TRUE(operador.vistos.isEmpty());
    // One that does not exist goes to the reporter (Abort: no other box).
    MenuExes(QStringLiteral("X\\XXXX/no/existe/programa"), extra, id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(operador.vistos.size(), 1);
}

}  // namespace
