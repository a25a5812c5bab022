// The texts of the status bar and the skin chosen in the INI file.
#include "frame/BarraEstado.h"
#include "frame/ConectarBase.h"
#include "library/base/clsIni.h"
#include "library/base/clsSistema.h"
#include "tests/frame/ApoyoFrame.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace lumbra;
using prueba::Contar;
using prueba::Ejecutar;
using prueba::Valor;

namespace {

// Missing version parts are filled with zeros: "2.5" gives "V.2.5.0" and an empty version
// "V.0.0.0".
TEST(TextoVersion, Partes) {
    EXPECT_EQ(TextoVersion(QStringLiteral("1.0.136")), QStringLiteral("V.1.0.136"));
    EXPECT_EQ(TextoVersion(QStringLiteral("2.5")), QStringLiteral("V.2.5.0"));
    EXPECT_EQ(TextoVersion(QString()), QStringLiteral("V.0.0.0"));
}

TEST(Skins, TablaDeNumeros) {
    EXPECT_EQ(SkinDeNumero(1).Archivo, QStringLiteral("Styles/Vista.cjstyles"));
    EXPECT_EQ(SkinDeNumero(2).Archivo, QStringLiteral("Styles/WinXP.Luna.cjstyles"));
    EXPECT_EQ(SkinDeNumero(3).Archivo, QStringLiteral("Styles/WinXP.Royale.cjstyles"));
    EXPECT_EQ(SkinDeNumero(4).Archivo, QStringLiteral("Styles/iTunes"));
    // The iTunes skin is a folder with its own INI file, unlike the .cjstyles files.
    EXPECT_EQ(SkinDeNumero(4).Ini, QStringLiteral("Normalitunes.ini"));
    EXPECT_EQ(SkinDeNumero(7).Archivo, QStringLiteral("Styles/Office2007.cjstyles"));
    EXPECT_EQ(SkinDeNumero(0).Nombre, QStringLiteral("Office2007"));
}

TEST(Skins, NumeroDelIni) {
    prueba::CarpetaIniDemo(QStringLiteral("ini_skin"));
    EXPECT_EQ(LeerNumeroSkin(), 4);  // no key: 4
    // The section is the upper-cased user name, then _DEMO from the base CarpetaIniDemo set, then
    // Styles.
    const QString seccion = Sistema().NombreUsuario().toUpper() + QStringLiteral("_DEMOStyles");
    ASSERT_TRUE(
        Ini().EscribirIni(QStringLiteral("QM471zx.INI"), seccion, QStringLiteral("Styles"), QStringLiteral("2")));
    EXPECT_EQ(LeerNumeroSkin(), 2);
    // Written under a lower-case file name yet read back, so the INI file name is expected to
    // match regardless of case.
    ASSERT_TRUE(
        Ini().EscribirIni(QStringLiteral("qm471zx.ini"), seccion, QStringLiteral("Styles"), QStringLiteral("azul")));
    // A value that is not a number reads as 0, which SkinDeNumero maps to Office2007.
    EXPECT_EQ(LeerNumeroSkin(), 0);
    EXPECT_EQ(SkinDeNumero(LeerNumeroSkin()).Nombre, QStringLiteral("Office2007"));
    // Drops the INI folder so it does not carry into later tests.
    qunsetenv("LUMBRA_INI_DIR");
}

// A company database per engine, a log folder of its own and a simulated operator; tests expect
// the operator to have been shown nothing.
class Barra : public prueba::BaseEmpresa {
protected:
    prueba::CarpetaLog carpeta_;
    prueba::OperadorSimulado operador_;
};

TEST_P(Barra, TextosYCajaCreada) {
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.136"));
    // With no box set, ArmaTextosBarraEstado takes box 1 and creates it.
    Caja.clear();
    const TextosBarraEstado t = ArmaTextosBarraEstado();
    EXPECT_EQ(t.Server, QStringLiteral("Srv: ") + Datos().Servidor);
    EXPECT_EQ(t.Usuario, QStringLiteral("Uid: ") + Datos().Usuario);
    EXPECT_EQ(t.BaseDeDatos, QStringLiteral("Db: ") + Datos().BaseDeDatos);
    EXPECT_EQ(t.Version, QStringLiteral("V.1.0.136"));
    EXPECT_EQ(Caja, QStringLiteral("1"));
    // The cash box is created, fitted to 4, in the administration copy.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM @Admin_V_TA_Cajas")), 1);
    // The box code is stored right-aligned in four characters.
    EXPECT_EQ(Valor(QStringLiteral("SELECT IdCajas FROM @Admin_V_TA_Cajas")), QStringLiteral("   1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM @Admin_V_TA_Cajas")), QStringLiteral("CAJA 1"));
    EXPECT_EQ(t.Caja, QStringLiteral("1 CAJA 1"));
    // Once there, not again.
    ArmaTextosBarraEstado();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM @Admin_V_TA_Cajas")), 1);
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

TEST_P(Barra, CajaConApostrofe) {
    Caja = QStringLiteral("9'");
    const TextosBarraEstado t = ArmaTextosBarraEstado();
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM @Admin_V_TA_Cajas")), QStringLiteral("CAJA 9'"));
    // Caja is process-wide, so it is cleared for later tests.
    Caja.clear();
}

INSTANTIATE_TEST_SUITE_P(Motores, Barra, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
