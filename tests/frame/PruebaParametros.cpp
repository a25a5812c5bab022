// The start-up parameter string, the server text, the workstation key, the
// INI fallback and the end of a process that cannot connect.
#include "frame/ConectarBase.h"
#include "library/base/Ajustes.h"
#include "library/base/clsIni.h"
#include "library/base/clsUtilidades.h"
#include "tests/frame/ApoyoFrame.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

ParametrosInicio Parsear(const QString& texto, ParametrosInicio p = {}) {
    ParsearCadenaParametros(texto, p);
    return p;
}

TEST(CadenaParametros, FormaDelEscritor) {
    const ParametrosInicio p = Parsear(QStringLiteral(
        " ; @server= S ; @dbname=D; @usuario=U; @Password=P; @ParametroAdicional=; vexo@ ; @UsuarioLogeado = Pepe; @Caja=2;"));
    EXPECT_EQ(p.Servidor, QStringLiteral("S"));
    EXPECT_EQ(p.BaseDeDatos, QStringLiteral("D"));
    EXPECT_EQ(p.Usuario, QStringLiteral("U"));
    EXPECT_EQ(p.Password, QStringLiteral("P"));
    EXPECT_EQ(p.ParametroAdicional, QString());
    EXPECT_EQ(p.UsuarioLogeado, QStringLiteral("Pepe"));
    EXPECT_EQ(p.Caja, QStringLiteral("2"));
    EXPECT_EQ(p.Menu, QString());
}

TEST(CadenaParametros, CasosDeBorde) {
    // "=" signs are removed wherever they stand.
    EXPECT_EQ(Parsear(QStringLiteral("@Password=a=b==c;")).Password, QStringLiteral("abc"));
    // Keys in another letter case.
    const ParametrosInicio m = Parsear(QStringLiteral("@SERVER=srv;@DBNAME=base;@MENU=M1;"));
    EXPECT_EQ(m.Servidor, QStringLiteral("srv"));
    EXPECT_EQ(m.BaseDeDatos, QStringLiteral("base"));
    EXPECT_EQ(m.Menu, QStringLiteral("M1"));
    // "@Usuario" also matches "@UsuarioLogeado": blanks inside are kept.
    EXPECT_EQ(Parsear(QStringLiteral("@UsuarioLogeado = Ana Paz;")).Usuario, QStringLiteral("Logeado  Ana Paz"));
    // "@Caja" at the very end without ";": what it held (nothing on the first parse).
    EXPECT_EQ(Parsear(QStringLiteral("@server=S; @Caja=5")).Caja, QString());
    ParametrosInicio previo;
    previo.Caja = QStringLiteral(" 3=");
    EXPECT_EQ(Parsear(QStringLiteral("@Caja=5"), previo).Caja, QStringLiteral("3"));
    // No "@Caja" at all: "1"; other absent keys: "".
    const ParametrosInicio vacio = Parsear(QStringLiteral("nada"), previo);
    EXPECT_EQ(vacio.Caja, QStringLiteral("1"));
    EXPECT_EQ(vacio.Servidor, QString());
    // "@ParametroAdicional" without ";" takes the rest of the text.
    EXPECT_EQ(Parsear(QStringLiteral("@server=S; @ParametroAdicional=ABCDEFGHIJKLMNOPQRSTUVWXYZ")).ParametroAdicional,
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Order and separators do not matter.
    const ParametrosInicio o = Parsear(QStringLiteral("@Caja=9;@usuario=x;@server=y;"));
    EXPECT_EQ(o.Caja, QStringLiteral("9"));
    EXPECT_EQ(o.Usuario, QStringLiteral("x"));
    EXPECT_EQ(o.Servidor, QStringLiteral("y"));
}

TEST(CadenaParametros, FormaOracle) {
    ParametrosInicio p = Parsear(QStringLiteral("@server=#ORA1; @dbname=D; @usuario=U; @Password=P;"));
    QString servidor = p.Servidor, cadena;
    AplicarFormaOracle(servidor, cadena, p);
    EXPECT_EQ(servidor, QStringLiteral("ORA1"));
    EXPECT_EQ(cadena, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=U;Password=P;"));
    // A connection text given by the caller stays.
    servidor = p.Servidor;
    QString propia = QStringLiteral("propia");
    AplicarFormaOracle(servidor, propia, p);
    EXPECT_EQ(propia, QStringLiteral("propia"));
    // Without "#" nothing changes.
    servidor = QStringLiteral("S");
    QString nada;
    AplicarFormaOracle(servidor, nada, p);
    EXPECT_EQ(servidor, QStringLiteral("S"));
    EXPECT_TRUE(nada.isEmpty());
}

TEST(ServidorSinPuerto, Casos) {
    EXPECT_EQ(ServidorSinPuerto(QStringLiteral("tcp/host:1433")), QStringLiteral("host"));
    EXPECT_EQ(ServidorSinPuerto(QStringLiteral("host")), QStringLiteral("host"));
    EXPECT_EQ(ServidorSinPuerto(QStringLiteral("host:5432")), QStringLiteral("host"));
    EXPECT_EQ(ServidorSinPuerto(QStringLiteral("a/b/c:1")), QStringLiteral("b/c"));
    EXPECT_EQ(ServidorSinPuerto(QStringLiteral("postgres+127.0.0.1,5432")), QStringLiteral("postgres+127.0.0.1,5432"));
    EXPECT_EQ(ServidorSinPuerto(QString()), QString());
}

TEST(SeccionEquipo, MayusculasYCorte) {
    EXPECT_EQ(ArmarSeccionEquipo(QStringLiteral("pc1"), QStringLiteral("ana")), QStringLiteral("PC1|ANA"));
    const QString largo = ArmarSeccionEquipo(QString(30, QLatin1Char('m')), QString(30, QLatin1Char('u')));
    EXPECT_EQ(largo.size(), 50);
    EXPECT_EQ(largo, QString(30, QLatin1Char('M')) + QLatin1Char('|') + QString(19, QLatin1Char('U')));
}

// The INI fallback of this workstation: values from the INI file, the
// default login from the installation's settings.
TEST(ConexionIni, ArmaLaCadena) {
    const QString carpeta = prueba::CarpetaTemporalPrueba() + QStringLiteral("/ini/");
    QDir().mkpath(carpeta);
    qputenv("LUMBRA_INI_DIR", carpeta.toLocal8Bit());
    const QString ajustes = carpeta + QStringLiteral("lumbra.conf");
    {
        QFile f(ajustes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[IniPorDefecto]\nUsuario=usuario_por_defecto\nPassword=clave_por_defecto\n");
    }
    qputenv("LUMBRA_CONFIG", ajustes.toLocal8Bit());
    Ajustes::Recargar();
    // Without the section: the defaults of the settings.
    EXPECT_EQ(CadenaParametrosDesdeIni(),
              QStringLiteral("@server=; @dbname= ; @usuario= usuario_por_defecto; @Password= clave_por_defecto; "
                             "@ParametroAdicional=; @Caja=1;vexo@"));
    // With it: "|" removed, user and password deciphered.
    const QString seccion = ClaveEquipo().toUpper() + QStringLiteral("BaseDeDatos");
    ASSERT_TRUE(
        Ini().EscribirIni(QStringLiteral("QM471zx.INI"), seccion, QStringLiteral("Servidor"), QStringLiteral("srv|1")));
    ASSERT_TRUE(
        Ini().EscribirIni(QStringLiteral("QM471zx.INI"), seccion, QStringLiteral("DbName"), QStringLiteral("base")));
    ASSERT_TRUE(Ini().EscribirIni(QStringLiteral("QM471zx.INI"), seccion, QStringLiteral("Usuario"),
                                  Utilidades().Cifrar(QStringLiteral("ana"))));
    ASSERT_TRUE(Ini().EscribirIni(QStringLiteral("QM471zx.INI"), seccion, QStringLiteral("UserPassWord"),
                                  Utilidades().Cifrar(QStringLiteral("s|ecreta"))));
    const QString cadena = CadenaParametrosDesdeIni();
    EXPECT_EQ(cadena, QStringLiteral("@server=srv1; @dbname= base; @usuario= ana; @Password= secreta; "
                                     "@ParametroAdicional=; @Caja=1;vexo@"));
    ParametrosInicio p;
    ParsearCadenaParametros(cadena, p);
    EXPECT_EQ(p.Servidor, QStringLiteral("srv1"));
    EXPECT_EQ(p.BaseDeDatos, QStringLiteral("base"));
    EXPECT_EQ(p.Usuario, QStringLiteral("ana"));
    EXPECT_EQ(p.Password, QStringLiteral("secreta"));
    qunsetenv("LUMBRA_INI_DIR");
    qunsetenv("LUMBRA_CONFIG");
    Ajustes::Recargar();
}

// Starts on a SQLite file that does not exist with the given password and
// returns the text passed to the end of the process.
QString MotivoDelFin(const QString& noExiste, const QString& password) {
    if (Datos().Conectado()) Datos().Desconectar();
    QString motivo;
    struct Fin {};
    FuncionFinProceso anterior = EstablecerFinProceso([&](const QString& m) {
        motivo = m;
        throw Fin{};
    });
    QString cadena;
    EXPECT_THROW(ConectarBase(false,
                              QStringLiteral(" ; @server=; @dbname=") + noExiste +
                                  QStringLiteral("; @usuario=U; @Password=") + password + QStringLiteral("; @Caja=1;"),
                              cadena, 3),
                 Fin);
    EstablecerFinProceso(anterior);
    return motivo;
}

// The text passed to the end of the process: why, and never the password.
TEST(ConectarBase, SinConexionTerminaDiciendoPorQue) {
    prueba::CarpetaLog carpeta;
    const QString noExiste = prueba::CarpetaTemporalPrueba() + QStringLiteral("/no_existe.db");
    const QString motivo = MotivoDelFin(noExiste, QStringLiteral("Secreto99"));
    EXPECT_TRUE(motivo.contains(QStringLiteral("no se pudo conectar"))) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains(noExiste)) << motivo.toStdString();
    EXPECT_FALSE(motivo.contains(QStringLiteral("Secreto99"))) << motivo.toStdString();
    EXPECT_FALSE(QFile::exists(noExiste));
}

// A one-letter password is masked only as a value: the path of the missing
// database keeps its letters.
TEST(ConectarBase, PasswordCortoNoBorraLetrasDelMotivo) {
    prueba::CarpetaLog carpeta;
    const QString noExiste = prueba::CarpetaTemporalPrueba() + QStringLiteral("/nonexistent/folder/none.db");
    const QString motivo = MotivoDelFin(noExiste, QStringLiteral("x"));
    EXPECT_TRUE(motivo.contains(noExiste)) << motivo.toStdString();
    EXPECT_FALSE(motivo.contains(QStringLiteral("****"))) << motivo.toStdString();
}

// The real end: the process stops at once with one line on standard error.
TEST(ConectarBaseMuerte, SinConexionElProcesoTermina) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString noExiste = prueba::CarpetaTemporalPrueba() + QStringLiteral("/tampoco.db");
    EXPECT_EXIT(
        {
            if (Datos().Conectado()) Datos().Desconectar();
            EstablecerFinProceso(nullptr);
            QString cadena;
            ConectarBase(false,
                         QStringLiteral(" ; @server=; @dbname=") + noExiste +
                             QStringLiteral("; @usuario=U; @Password=Secreto99; @Caja=1;"),
                         cadena, 3);
            std::fprintf(stderr, "siguio\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "no se pudo conectar a la base de datos .*tampoco\\.db");
}

}  // namespace
