// Where the tests find the source tree: LUMBRA_FUENTES when set, else the
// build the program lies in, so that build/bin/<suite> runs outside ctest; a
// test that cannot find it fails saying that LUMBRA_FUENTES is missing.
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class CarpetaFuentes : public prueba::BaseProceso {
protected:
    // A build folder <tmp>/build with its programs in bin/ and a cache that
    // names `fuentes`.
    QString Compilacion(const QString& fuentes) {
        const QString build = tmp_.filePath(QStringLiteral("build"));
        QDir().mkpath(build + QStringLiteral("/bin"));
        QFile cache(build + QStringLiteral("/CMakeCache.txt"));
        EXPECT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write(
            "# This is the CMakeCache file.\n"
            "CMAKE_BUILD_TYPE:STRING=Release\n"
            "CMAKE_HOME_DIRECTORY:INTERNAL=" +
            fuentes.toUtf8() + "\n");
        return build + QStringLiteral("/bin");
    }
    QString Carpeta(const QString& nombre) {
        const QString c = tmp_.filePath(nombre);
        QDir().mkpath(c);
        return c;
    }
    static QString Canonica(const QString& c) { return QFileInfo(c).canonicalFilePath(); }

    QTemporaryDir tmp_;
};

// The expected-failure checks below take no locals.
QString& Programa() {
    static QString p;
    return p;
}

TEST_F(CarpetaFuentes, SinLaVariableSeHallanDesdeElPrograma) {
    const QString dada = qEnvironmentVariable("LUMBRA_FUENTES");
    qunsetenv("LUMBRA_FUENTES");
    const QString halladas = prueba::CarpetaFuentes();
    ASSERT_FALSE(halladas.isEmpty());
    EXPECT_TRUE(QFileInfo(halladas + QStringLiteral("/tests/support/soporte.h")).isFile()) << halladas.toStdString();
    if (!dada.isEmpty()) { EXPECT_EQ(Canonica(halladas), Canonica(dada)); }
}

TEST_F(CarpetaFuentes, LaVariableMandaSobreLaCompilacion) {
    const QString otras = Carpeta(QStringLiteral("otras"));
    const QString programa = Compilacion(Carpeta(QStringLiteral("fuentes")));
    qputenv("LUMBRA_FUENTES", otras.toUtf8());
    EXPECT_EQ(prueba::CarpetaFuentesDesde(programa), otras);
    EXPECT_EQ(prueba::CarpetaFuentes(), otras);
}

TEST_F(CarpetaFuentes, SinLaVariableSeLeeLaCompilacionDelPrograma) {
    qunsetenv("LUMBRA_FUENTES");
    const QString fuentes = Carpeta(QStringLiteral("fuentes"));
    EXPECT_EQ(prueba::CarpetaFuentesDesde(Compilacion(fuentes)), fuentes);
}

TEST_F(CarpetaFuentes, SinVariableNiCompilacionLaPruebaFallaNombrandoLaVariable) {
    qunsetenv("LUMBRA_FUENTES");
    // No build above the program.
    Programa() = Carpeta(QStringLiteral("a/b/c/bin"));
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(prueba::CarpetaFuentesDesde(Programa()), QString()), "LUMBRA_FUENTES is not set");
    // A build whose source folder is gone.
    Programa() = Compilacion(tmp_.filePath(QStringLiteral("borradas")));
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(prueba::CarpetaFuentesDesde(Programa()), QString()), "LUMBRA_FUENTES is not set");
}

}  // namespace
