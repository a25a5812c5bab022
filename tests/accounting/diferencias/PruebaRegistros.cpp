// The rows of a pending difference as every reader takes them.
#include "accounting/diferencias/DiferenciaPendiente.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

using namespace lumbra;
using namespace lumbra::diferencias;

// EstadoDeValor reads a state from a database value. A null value and an empty string both read as
// 0. A number reads as itself, whether it is stored as an int or as text ("4" gives 4).
TEST(Registros, EstadoDeValorTomaNuloComoCero) {
    EXPECT_EQ(EstadoDeValor(QVariant()), 0);
    EXPECT_EQ(EstadoDeValor(QVariant(QString())), 0);
    EXPECT_EQ(EstadoDeValor(QVariant(3)), 3);
    EXPECT_EQ(EstadoDeValor(QVariant(QStringLiteral("4"))), 4);
}

// EstadoDeEtiqueta takes the number at the front of a label, and the number may have more than one
// digit ("12 algo" gives 12). An empty label, or one that does not start with a digit, gives an
// empty optional rather than 0.
TEST(Registros, EstadoDeEtiquetaEsElNumeroDelFrente) {
    EXPECT_EQ(EstadoDeEtiqueta(QStringLiteral("0 - Pendiente de revision ")), 0);
    EXPECT_EQ(EstadoDeEtiqueta(QStringLiteral("3 - Liberar el pago total")), 3);
    EXPECT_EQ(EstadoDeEtiqueta(QStringLiteral("12 algo")), 12);
    EXPECT_FALSE(EstadoDeEtiqueta(QString()).has_value());
    EXPECT_FALSE(EstadoDeEtiqueta(QStringLiteral("x - y")).has_value());
}

TEST(Registros, ClaveOrigenPartesDelId) {
    // ClaveOrigen::De splits the id by position: the first four characters are the branch, the
    // next eight the number, and the rest the letter. So "000200001234a" gives "0002", "00001234"
    // and "a".
    const ClaveOrigen c = ClaveOrigen::De(QStringLiteral("000200001234a"));
    EXPECT_EQ(c.Sucursal, QStringLiteral("0002"));
    EXPECT_EQ(c.Numero, QStringLiteral("00001234"));
    EXPECT_EQ(c.Letra, QStringLiteral("a"));
    // An id of only four characters leaves the number, and the letter, empty instead of failing.
    const ClaveOrigen corta = ClaveOrigen::De(QStringLiteral("0002"));
    EXPECT_EQ(corta.Numero, QString());
}

// Apostrofes doubles each single quote so that a value can sit inside a SQL string literal. Text
// with no quote comes back unchanged.
TEST(Registros, LiteralDuplicaApostrofes) {
    EXPECT_EQ(Apostrofes(QStringLiteral("2110")), QStringLiteral("2110"));
    EXPECT_EQ(Apostrofes(QStringLiteral("O'Neil")), QStringLiteral("O''Neil"));
}

class RegistrosBase : public apoyo::BaseDiferencias {};

TEST_P(RegistrosBase, LeeCabeceraLineasEIva) {
    apoyo::FilaAsiento f;
    f.cabCuenta = QStringLiteral("2110");
    f.cabNombre = QStringLiteral("Proveedor SA");
    f.importe = QStringLiteral("121");
    InsertarDiferencia(f, QStringLiteral("esiva"));

    const auto d = LeerDiferencia(Datos(), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("X"));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Lado, QStringLiteral("D"));
    EXPECT_EQ(d->Importe, Moneda(121));
    EXPECT_EQ(d->CabCuenta, QStringLiteral("2110"));
    EXPECT_EQ(d->CabNombre, QStringLiteral("Proveedor SA"));
    EXPECT_EQ(d->Estado, 0);  // Null state reads as 0
    EXPECT_EQ(d->NumeroAsiento, 7);
    ASSERT_EQ(d->Lineas.size(), 3);
    EXPECT_FALSE(d->Lineas[1].EsIVA);
    EXPECT_TRUE(d->Lineas[2].EsIVA);
    EXPECT_EQ(d->Lineas[2].Cuenta, QStringLiteral("1140"));

    // A number with no stored rows gives an empty optional, not an empty difference.
    EXPECT_FALSE(LeerDiferencia(Datos(), QStringLiteral("0001"), QStringLiteral("00000011"), QStringLiteral("X")));
}

// Each test in the suite runs once for every engine in prueba::Motores().
INSTANTIATE_TEST_SUITE_P(Motores, RegistrosBase, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor{});
