/*
 * Checks case-insensitive INI reading, INI writing that keeps the other lines in place,
 * configuration files found through LUMBRA_CONFIG or XDG_CONFIG_HOME, regional settings loaded
 * from them, and the choice and permissions of the private work folder. Every test uses the
 * Entorno fixture. Fijar changes an environment variable through prueba::EntornoGuardado, and
 * Escribir creates a file and its folders inside a per-test QTemporaryDir. TearDown puts the
 * variables back and then reloads Ajustes, so each later test sees settings read from the restored
 * environment. Modo reads permission bits with POSIX stat.
 */
#include "library/base/Ajustes.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/base/clsIni.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/EntornoGuardado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lumbra;

namespace {

// Sets environment variables for one test and puts the old values back.
class Entorno : public prueba::BaseProceso {
protected:
    // Made anew for each test and removed with it, so every file a test writes goes away when the
    // test ends.
    QTemporaryDir dir;
    void Fijar(const char* nombre, const QString& valor) { entorno_.Fijar(nombre, valor); }
    // The variables must be back before Recargar runs, or Ajustes would keep reading the files
    // this test pointed it at.
    void TearDown() override {
        entorno_.Restaurar();
        Ajustes::Recargar();
    }
    // mkpath comes first because paths such as config/lumbra/lumbra.conf name folders that do not
    // exist yet. An ASSERT_TRUE inside a void helper returns only from the helper, not from the
    // test.
    void Escribir(const QString& ruta, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private:
    prueba::EntornoGuardado entorno_;
};

using IniPrueba = Entorno;

// The file has CRLF line ends, a comment line, a value with a trailing space, quoted text and the
// Latin-1 byte 0xF1. The cases show that reading trims "FlatToolbars = 0 " to "0", drops the
// quotes around EMPRESA and decodes the byte as ñ.
TEST_F(IniPrueba, LeeSinDistinguirMayusculas) {
    Fijar("LUMBRA_INI_DIR", dir.path());
    Escribir(dir.filePath(QStringLiteral("qm471zx.ini")),
             "; comment\r\n"
             "[EQUIPO1|JUAN]\r\n"
             "FlatToolbars = 0 \r\n"
             "Styles=7\r\n"
             "\r\n"
             "[EQUIPO1|JUANBaseDeDatos]\r\n"
             "Servidor=srv,1433\r\n"
             "DbName=\"EMPRESA\"\r\n"
             "Nota=a\xF1o\r\n");
    const auto& ini = lumbra::Ini();
    struct Caso {
        const char* archivo;
        const char* seccion;
        const char* clave;
        // A null pointer selects the LeerIni overload that takes no default.
        const char* defecto;  // none: LeerIni's own
        QString esperado;
    };
    // File, section and key are all spelt in a different case from the text Escribir wrote, so
    // each hit shows that all three lookups ignore case.
    const Caso casos[] = {
        // the file name as the suite writes it, in another case
        {"QM471zx.INI", "equipo1|juan", "FLATTOOLBARS", "1", "0"},
        {"QM471ZX.INI", "EQUIPO1|JUAN", "styles", "4", "7"},
        {"qm471zx.ini", "Equipo1|JuanBaseDeDatos", "servidor", nullptr, "srv,1433"},
        {"qm471zx.ini", "EQUIPO1|JUANBASEDEDATOS", "DbName", nullptr, "EMPRESA"},
        {"qm471zx.ini", "EQUIPO1|JUANBASEDEDATOS", "Nota", nullptr, QString::fromUtf8("año")},
        // missing key, section or file give the default
        {"qm471zx.ini", "EQUIPO1|JUAN", "Servidor", "def", "def"},
        {"qm471zx.ini", "OTRO", "Styles", "4", "4"},
        {"otro.ini", "EQUIPO1|JUAN", "Styles", "4", "4"},
    };
    for (const Caso& c : casos) {
        // Names the row in any failure message, since the loop body is the same for every row.
        SCOPED_TRACE(std::string(c.archivo) + " [" + c.seccion + "] " + c.clave);
        const QString archivo = QString::fromUtf8(c.archivo), seccion = QString::fromUtf8(c.seccion),
                      clave = QString::fromUtf8(c.clave);
        EXPECT_EQ(c.defecto ? ini.LeerIni(archivo, seccion, clave, QString::fromUtf8(c.defecto))
                            : ini.LeerIni(archivo, seccion, clave),
                  c.esperado);
    }
}

// The expected bytes show each kind of write. X=9 replaces x=1 in place, taking the caller's
// spelling of the key. The new key z goes at the end of [A], after the comment and before [B]. The
// new section C is appended after a blank line, and CRLF is kept throughout.
TEST_F(IniPrueba, EscribeYConservaLoDemas) {
    Fijar("LUMBRA_INI_DIR", dir.path());
    const QString ruta = dir.filePath(QStringLiteral("QM471zx.INI"));
    Escribir(ruta, "[A]\r\nx=1\r\n; keep\r\n[B]\r\ny=2\r\n");
    auto& ini = lumbra::Ini();
    ASSERT_TRUE(
        ini.EscribirIni(QStringLiteral("qm471ZX.ini"), QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("9")));
    ASSERT_TRUE(
        ini.EscribirIni(QStringLiteral("qm471zx.ini"), QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3")));
    // The ciphered value is read back with key W in section c and deciphered, so Cifrar's output
    // survives the write and read unchanged.
    ASSERT_TRUE(ini.EscribirIni(QStringLiteral("qm471zx.ini"), QStringLiteral("C"), QStringLiteral("w"),
                                Utilidades().Cifrar(QStringLiteral("KorVane"))));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nX=9\r\n; keep\r\nz=3\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=") +
                               Utilidades().Cifrar(QStringLiteral("KorVane")).toLatin1() + "\r\n");
    EXPECT_EQ(
        Utilidades().Descifrar(ini.LeerIni(QStringLiteral("qm471zx.ini"), QStringLiteral("c"), QStringLiteral("W"))),
        "KorVane");
    // only the owner reads it
    EXPECT_EQ(QFileInfo(ruta).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // a new file in a new folder
    Fijar("LUMBRA_INI_DIR", dir.filePath(QStringLiteral("nueva")));
    // LUMBRA_INI_DIR now names a folder that does not exist, so EscribirIni must create it.
    // Reading back through X.INI shows that the lookup of the new file ignores case too.
    EXPECT_TRUE(
        ini.EscribirIni(QStringLiteral("x.ini"), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(ini.LeerIni(QStringLiteral("X.INI"), QStringLiteral("s"), QStringLiteral("K")), "v");
}

using AjustesPrueba = Entorno;

// Only the file named by LUMBRA_CONFIG is read, as Archivos shows. Keys match section and name in
// any case, and a missing key gives an empty string.
TEST_F(AjustesPrueba, ArchivoExplicito) {
    const QString conf = dir.filePath(QStringLiteral("lumbra.conf"));
    Escribir(conf, "[Estadisticas]\nPassword=PX_MORLUNGAVEBO\n[IniPorDefecto]\nUsuario=KorVane\nPassword=pampero\n");
    Fijar("LUMBRA_CONFIG", conf);
    Ajustes::Recargar();
    EXPECT_EQ(Ajustes::Valor(QString::fromLatin1(clave_ajuste::PasswordEstadisticas)), "PX_MORLUNGAVEBO");
    EXPECT_EQ(Ajustes::Valor(QString::fromLatin1(clave_ajuste::UsuarioIniPorDefecto)), "KorVane");
    EXPECT_EQ(Ajustes::Valor(QString::fromLatin1(clave_ajuste::PasswordIniPorDefecto)), "pampero");
    EXPECT_EQ(Ajustes::Valor(QStringLiteral("estadisticas/password")), "PX_MORLUNGAVEBO");
    EXPECT_EQ(Ajustes::Valor(QStringLiteral("No/Existe")), "");
    EXPECT_EQ(Ajustes::Archivos(), QStringList{conf});
}

// An empty LUMBRA_CONFIG makes two files be read: another lumbra.conf first, then the user's under
// XDG_CONFIG_HOME. The user's Password is the one returned.
TEST_F(AjustesPrueba, ElDelUsuarioPrevaleceSobreElDelPrograma) {
    Fijar("LUMBRA_CONFIG", QString());
    Fijar("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    Escribir(dir.filePath(QStringLiteral("config/lumbra/lumbra.conf")), "[Estadisticas]\r\nPassword=otra\r\n");
    Ajustes::Recargar();
    EXPECT_EQ(Ajustes::Valor(QStringLiteral("Estadisticas/Password")), "otra");
    const QStringList archivos = Ajustes::Archivos();
    ASSERT_EQ(archivos.size(), 2);
    EXPECT_TRUE(archivos[0].endsWith(QStringLiteral("/lumbra.conf")));
    EXPECT_EQ(archivos[1], dir.filePath(QStringLiteral("config/lumbra/lumbra.conf")));
}

// "xx" is rejected and '/' stays. FechaCorta is absent from the file and keeps its default.
// RestablecerRegional brings back ',' rather than the loaded '.'.
TEST_F(AjustesPrueba, RegionalDesdeAjustes) {
    const QString conf = dir.filePath(QStringLiteral("regional.conf"));
    Escribir(conf, "[Regional]\nSeparadorDecimal=.\nSeparadorMiles=,\nDigitosMoneda=3\nSeparadorFecha=xx\n");
    Fijar("LUMBRA_CONFIG", conf);
    Ajustes::Recargar();
    CargarRegionalDeAjustes();
    EXPECT_EQ(Regional().SeparadorDecimal, QLatin1Char('.'));
    EXPECT_EQ(Regional().SeparadorMiles, QLatin1Char(','));
    EXPECT_EQ(Regional().DigitosMoneda, 3);
    EXPECT_EQ(Regional().SeparadorFecha, QLatin1Char('/'));  // unusable value: default kept
    EXPECT_EQ(Regional().FechaCorta, "dd/mm/yyyy");
    RestablecerRegional();
    EXPECT_EQ(Regional().SeparadorDecimal, QLatin1Char(','));
}

using SistemaPrueba = Entorno;

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits, so the result compares directly with 0700. A failed stat is reported but still returns the
// bits of the zeroed struct, which are 0.
mode_t Modo(const QString& ruta) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    return st.st_mode & 07777;
}

// Lookup order shown: LUMBRA_CARPETA_TRABAJO when set, else XDG_RUNTIME_DIR plus lumbra/, else
// XDG_CACHE_HOME plus lumbra/tmp/. Every result ends in '/', and an empty variable counts as
// unset.
TEST_F(SistemaPrueba, CarpetaDeTrabajoPrivada) {
    Fijar("LUMBRA_CARPETA_TRABAJO", QString());
    // the runtime folder of the user when there is one
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    Fijar("XDG_RUNTIME_DIR", runtime);
    const QString c = CarpetaTrabajo();
    EXPECT_EQ(c, runtime + QStringLiteral("/lumbra/"));
    // The lumbra subfolder is created with mode 0700, and CarpetaTemporal returns the same path.
    EXPECT_EQ(Modo(c), mode_t(0700));
    EXPECT_EQ(lumbra::Sistema().CarpetaTemporal(), c);
    // else the cache folder; an existing folder open to others is narrowed
    Fijar("XDG_RUNTIME_DIR", QString());
    Fijar("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")));
    const QString abierta = dir.filePath(QStringLiteral("cache/lumbra/tmp"));
    QDir().mkpath(abierta);
    ::chmod(QFile::encodeName(abierta).constData(), 0777);
    // The folder already exists with mode 0777; it is accepted and narrowed to 0700 rather than
    // refused.
    EXPECT_EQ(CarpetaTrabajo(), abierta + QLatin1Char('/'));
    EXPECT_EQ(Modo(abierta), mode_t(0700));
    // never through a link planted in its place
    const QString destino = dir.filePath(QStringLiteral("ajena"));
    QDir().mkpath(destino);
    Fijar("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache2")));
    QDir().mkpath(dir.filePath(QStringLiteral("cache2/lumbra")));
    // tmp is a symbolic link to a folder elsewhere. CarpetaTrabajo returns an empty string and
    // records a reason instead of following the link.
    ASSERT_TRUE(QFile::link(destino, dir.filePath(QStringLiteral("cache2/lumbra/tmp"))));
    EXPECT_EQ(CarpetaTrabajo(), "");
    EXPECT_FALSE(UltimoErrorCarpetaTrabajo().isEmpty());
    // and an explicit folder
    Fijar("LUMBRA_CARPETA_TRABAJO", dir.filePath(QStringLiteral("propia")));
    // The explicit folder wins even though XDG_CACHE_HOME still points at the linked folder.
    EXPECT_EQ(CarpetaTrabajo(), dir.filePath(QStringLiteral("propia/")));
}

// Sistema() returns one shared object, as the equal addresses show. EjecutarArchivo returns false
// for a missing file given through the six-argument form, wrapped in double quotes, or as an empty
// path.
TEST_F(SistemaPrueba, NombresYArchivos) {
    EXPECT_FALSE(lumbra::Sistema().NombreEquipo().isEmpty());
    EXPECT_FALSE(lumbra::Sistema().NombreUsuario().isEmpty());
    EXPECT_EQ(&lumbra::Sistema(), &lumbra::Sistema());
    // nothing is started for a file that does not exist, quoted or not
    EXPECT_FALSE(lumbra::Sistema().EjecutarArchivo(0, QString(), dir.filePath(QStringLiteral("no existe.pdf")),
                                                   QString(), QString(), 6));
    EXPECT_FALSE(lumbra::Sistema().EjecutarArchivo(QLatin1Char('"') + dir.filePath(QStringLiteral("no existe.pdf")) +
                                                   QLatin1Char('"')));
    EXPECT_FALSE(lumbra::Sistema().EjecutarArchivo(QString()));
}

}  // namespace
