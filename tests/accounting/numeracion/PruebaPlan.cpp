// Chart-of-accounts levels and accounts reserved to user groups.
#include "lookups/PlanCuentas.h"
#include "tests/accounting/numeracion/ApoyoNumeracion.h"

#include "frame/Configuracion.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

class Plan : public apoyo::BaseNumeracion {
protected:
    // Reads positions 1 to 7: the six levels and then the total, as the sums below show.
    static std::vector<int> Valores(const TipoNivelesPlan& n) {
        std::vector<int> v;
        for (int i = 1; i <= 7; ++i) v.push_back(n[i]);
        return v;
    }
    static void Digitos(std::initializer_list<const char*> valores) {
        static const char* const niveles[6] = {"Capitulo", "SubCapitulo", "Rubro", "SubRubro", "Cuenta", "SubCuenta"};
        int i = 0;
        for (const char* v : valores) {
            // A null entry writes no key but still advances i, so later values keep their level.
            if (v) Configurar(QStringLiteral("Digitos_") + QString::fromLatin1(niveles[i]), QString::fromLatin1(v));
            ++i;
        }
    }
};

TEST_P(Plan, SinClavesTodoCero) {
    // Values set beforehand show that loading with no keys overwrites them with zeros.
    DigitosNivel.Rubro = 5;
    FinNivel.Total = 9;
    CargaDigitosPlan();
    CargaNivelesPlan();
    EXPECT_EQ(Valores(DigitosNivel), std::vector<int>(7, 0));
    EXPECT_EQ(Valores(FinNivel), std::vector<int>(7, 0));
}

TEST_P(Plan, DigitosYFinesDeNivel) {
    Digitos({"2", "2", "2", "2", "3", "4"});
    CargaDigitosPlan();
    CargaNivelesPlan();  // the keys compare without regard to case
    // The total is 2+2+2+2+3+4 = 15, and each end of level is the running sum: 2, 4, 6, 8, 11, 15.
    EXPECT_EQ(Valores(DigitosNivel), (std::vector<int>{2, 2, 2, 2, 3, 4, 15}));
    EXPECT_EQ(Valores(FinNivel), (std::vector<int>{2, 4, 6, 8, 11, 15, 15}));
    EXPECT_EQ(FinNivel.SubCuenta, 15);
}

TEST_P(Plan, RedondeoAlParYNumeroDelComienzo) {
    Digitos({"3", "1.5", " 2.5x", "abc", nullptr, nullptr});
    CargaDigitosPlan();
    CargaNivelesPlan();
    // Values round half to even and read the number at the start: 1.5 gives 2, " 2.5x" gives 2 and
    // "abc" gives 0, so the total is 3+2+2 = 7.
    EXPECT_EQ(Valores(DigitosNivel), (std::vector<int>{3, 2, 2, 0, 0, 0, 7}));
    // 3 + 1.5 = 4.5 -> 4; 4 + 2.5 = 6.5 -> 6
    EXPECT_EQ(Valores(FinNivel), (std::vector<int>{3, 4, 6, 6, 6, 6, 6}));
}

TEST_P(Plan, DesbordeLlegaAlLlamador) {
    Digitos({"30000", "2767", "1", nullptr, nullptr, nullptr});
    try {
        // 30000 + 2767 = 32767 still fits, and adding the Rubro's 1 goes past it and throws.
        CargaDigitosPlan();
        FAIL() << "no overflow";
    } catch (const ErrorLibreria& e) { EXPECT_EQ(e.Numero, 6); }
    // The levels were loaded; the sum overflowed.
    EXPECT_EQ(DigitosNivel.Capitulo, 30000);
    EXPECT_EQ(DigitosNivel.Rubro, 1);
    EXPECT_EQ(DigitosNivel.Total, 0);
    EXPECT_THROW(CargaNivelesPlan(), ErrorLibreria);
    // The running end reached 32767 at SubCapitulo before the next level overflowed, so it stays
    // set after the throw.
    EXPECT_EQ(FinNivel.SubCapitulo, 32767);
    apoyo::Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '40000' WHERE CLAVE = 'Digitos_Capitulo'"));
    DigitosNivel = {};
    // One value of 40000 is already out of range, so loading stops before Capitulo is stored.
    EXPECT_THROW(CargaDigitosPlan(), ErrorLibreria);
    EXPECT_EQ(DigitosNivel.Capitulo, 0);
}

TEST_P(Plan, CuentasReservadasAGrupos) {
    // The users are one in a named group, one with a blank group and one whose group holds a
    // quote.
    Insertar(QStringLiteral("TA_USUARIOS"), {{"Nombre", T(QStringLiteral("ana"))}, {"GRUPO", T(QStringLiteral("A"))}});
    Insertar(QStringLiteral("TA_USUARIOS"),
             {{"Nombre", T(QStringLiteral("sin grupo"))}, {"GRUPO", T(QStringLiteral("  "))}});
    Insertar(QStringLiteral("TA_USUARIOS"),
             {{"Nombre", T(QStringLiteral("o'neil"))}, {"GRUPO", T(QStringLiteral("B'X"))}});
    auto reserva = [](const char* cuenta, const char* grupo) {
        Insertar(QStringLiteral("MA_CUENTAS_USUARIOS"),
                 {{"CUENTA", T(QString::fromLatin1(cuenta))}, {"GRUPOUSER", T(QString::fromLatin1(grupo))}});
    };
    reserva("1.1", "B");
    reserva("1.2", "A");
    reserva("1.2", "B");
    reserva("1.3", "B'X");

    // Blocking off: everything allowed, nothing read.
    Sentencias();
    // With blocking off, any account passes without a statement, and the Sentencias() call before
    // it drains what setup recorded.
    EXPECT_TRUE(CuentaHabilitadaUsuario(QStringLiteral("ana"), QStringLiteral("1.1")));
    EXPECT_TRUE(Sentencias().isEmpty());

    ConfiguracionGlobal.SS_BloqueoActivo = true;
    const struct {
        const char* usuario;
        const char* cuenta;
        bool habilitada;
    } casos[] = {
        {"ana", "1.1", false},  {"ana", "1.2", true},    {"ana", "1.9", true},     {"sin grupo", "1.1", true},
        {"nadie", "1.1", true}, {"o'neil", "1.3", true}, {"o'neil", "1.2", false}, {"ana", "1.1' OR '1'='1", true},
    };
    // An account reserved to nobody passes, as does a blank group or an unknown user, and quotes
    // in B'X and in the last account match literally.
    for (const auto& c : casos)
        EXPECT_EQ(CuentaHabilitadaUsuario(QString::fromLatin1(c.usuario), QString::fromLatin1(c.cuenta)), c.habilitada)
            << c.usuario << " " << c.cuenta;
}

// Runs every test once for each engine that prueba::Motores() lists.
INSTANTIATE_TEST_SUITE_P(Motores, Plan, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
