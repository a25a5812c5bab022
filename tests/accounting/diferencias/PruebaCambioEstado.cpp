// The change of state of a pending difference.
#include "accounting/diferencias/CambioEstado.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

// Types and letters are compared in both forms rows hold them in:
// right-aligned to four and as typed.
const QString kDif =
    QStringLiteral(" WHERE tc='NCPE' and sucursal='0001' and numero='00000010' and letra IN ('   X','X')");
// The origin invoice's rows: type and letter in both stored forms, narrowed to the supplier
// account, so a different account's line of the same invoice is left alone.
const QString kOri = QStringLiteral(
    " WHERE tc IN (' FCC','FCC') and sucursal='0002' and numero='00001234' and letra IN ('   A','A')  and "
    "cabcuenta='2110'");

}  // namespace

// Labels and the state the dialog opens on, all from the seeded change with no database involved.
TEST(CambioEstadoDialogo, EtiquetasYPreseleccion) {
    const DatosCambioEstado d = apoyo::CambioSembrado();
    EXPECT_EQ(EtiquetaComprobante(d), QStringLiteral("NCPE 0001-00000010 X"));
    EXPECT_EQ(EtiquetaOrigen(d), QStringLiteral("FCC 000200001234A"));
    // Each stored state paired with the index preselected: "0" and an empty state both give 1, "1"
    // gives 2, and 2, 3 and 4 give 0.
    const QList<std::pair<QString, int>> casos = {{"0", 1}, {"1", 2}, {"2", 0}, {"3", 0}, {"4", 0}, {"", 1}};
    for (const auto& [e, i] : casos) EXPECT_EQ(IndicePreseleccion(e), i) << e.toStdString();
    // Four new states are offered; the reason box shows for the fourth and not for the third, and
    // the first label keeps its trailing blank.
    EXPECT_EQ(ItemsEstadoNuevo().size(), 4);
    EXPECT_EQ(ItemsEstadoNuevo()[0], QStringLiteral("0 - Pendiente de revision "));
    EXPECT_TRUE(MotivoVisible(ItemsEstadoNuevo()[3]));
    EXPECT_FALSE(MotivoVisible(ItemsEstadoNuevo()[2]));
}

// Every state writes the difference and then the invoice: item 0 flags the invoice with 1, the
// others clear it to 0; only item 3 adds the reason, padded to four ('5' becomes '   5'), and a
// third statement that deletes the difference's application row.
TEST(CambioEstadoSentencias, CadaEstado) {
    const DatosCambioEstado d = apoyo::CambioSembrado();
    const QStringList& it = ItemsEstadoNuevo();
    EXPECT_EQ(SentenciasCambioEstado(d, it[0], QString()),
              (QStringList{QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0") + kDif,
                           QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=1") + kOri}));
    // A reason typed with another state is ignored.
    EXPECT_EQ(SentenciasCambioEstado(d, it[2], QStringLiteral("5")),
              (QStringList{QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=2") + kDif,
                           QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0") + kOri}));
    EXPECT_EQ(
        SentenciasCambioEstado(d, it[3], QStringLiteral("5")),
        (QStringList{QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=3, IDMOTIVO = '   5'") + kDif,
                     QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0") + kOri,
                     QStringLiteral("DELETE MV_APLICACION WHERE CUENTA = '2110' AND TC = 'NCPE' AND SUCURSAL = '0001' "
                                    "AND NUMERO = '00000010' AND LETRA IN ('   X','X')")}));
    // Without a reason, and without a supplier account.
    DatosCambioEstado sin = d;
    // With no supplier account the invoice is matched with "is null" and the delete with an empty
    // account; a reason of blanks adds no IDMOTIVO clause.
    sin.CabCuenta.clear();
    const QStringList s = SentenciasCambioEstado(sin, it[3], QStringLiteral("  "));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=3") + kDif);
    EXPECT_TRUE(s[1].endsWith(QStringLiteral("letra IN ('   A','A')  and cabcuenta is null")));
    EXPECT_TRUE(s[2].startsWith(QStringLiteral("DELETE MV_APLICACION WHERE CUENTA = '' AND")));
    // Apostrophes are doubled.
    DatosCambioEstado ap = d;
    ap.CabCuenta = QStringLiteral("21'10");
    EXPECT_TRUE(SentenciasCambioEstado(ap, it[1], QString())[1].endsWith(QStringLiteral("cabcuenta='21''10'")));
}

// Seeds two difference lines sharing reason '   9' (the second without an account), the invoice
// line flagged 1 and one application row, so each test can see which rows a save touched.
class CambioEstadoBase : public apoyo::BaseDiferencias {
protected:
    void Sembrar() {
        apoyo::FilaAsiento a;
        a.cabCuenta = QStringLiteral("2110");
        a.idMotivo = QStringLiteral("   9");
        InsertarAsiento(a);
        apoyo::FilaAsiento b = a;
        b.secuencia = 2;
        b.cabCuenta.clear();
        InsertarAsiento(b);
        apoyo::FilaAsiento o;  // the origin voucher's own line
        o.tc = QStringLiteral("FCC");
        o.sucursal = QStringLiteral("0002");
        o.numero = QStringLiteral("00001234");
        o.letra = QStringLiteral("A");
        o.cabCuenta = QStringLiteral("2110");
        o.estado = QStringLiteral("1");
        InsertarAsiento(o);
        InsertarAplicacion(QStringLiteral("2110"), QStringLiteral("0001"), QStringLiteral("00000010"),
                           QStringLiteral("X"));
    }
};

// Both difference lines take state 3 and the new reason, the invoice is cleared and the
// application row goes.
TEST_P(CambioEstadoBase, Estado3ConMotivoBorraAplicacion) {
    Sembrar();
    DatosCambioEstado d = apoyo::CambioSembrado();
    EXPECT_TRUE(GrabarCambioEstado(Datos(), d, ItemsEstadoNuevo()[3], QStringLiteral("5")));
    EXPECT_TRUE(d.OK);
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=3 AND IDMOTIVO='   5'"),
              QStringLiteral("2"));
    EXPECT_EQ(V("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'"), QStringLiteral("0"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("0"));
}

// The invoice starts cleared so the flag back to 1 is visible; the typed reason is ignored, so '
// 9' stays and the application row is kept.
TEST_P(CambioEstadoBase, Estado0MarcaOrigenYConservaMotivo) {
    Sembrar();
    DatosCambioEstado d = apoyo::CambioSembrado();
    apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0 WHERE TC='FCC'"));
    EXPECT_TRUE(GrabarCambioEstado(Datos(), d, ItemsEstadoNuevo()[0], QStringLiteral("5")));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=0 AND IDMOTIVO='   9'"),
              QStringLiteral("2"));
    EXPECT_EQ(V("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'"), QStringLiteral("1"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("1"));
}

// With the delete failing, the two updates before it are undone too: the difference lines keep
// their NULL state and the invoice its 1. The call returns false while d.OK stays true.
TEST_P(CambioEstadoBase, FalloDeshaceTodoYAunAsiOK) {
    Sembrar();
    DatosCambioEstado d = apoyo::CambioSembrado();
    // The third statement fails: its table is gone.
    apoyo::Ejecutar(QStringLiteral("ALTER TABLE MV_APLICACION RENAME TO MV_APLICACION_X"));
    EXPECT_FALSE(GrabarCambioEstado(Datos(), d, ItemsEstadoNuevo()[3], QString()));
    EXPECT_TRUE(d.OK);
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO IS NULL"), QStringLiteral("2"));
    EXPECT_EQ(V("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'"), QStringLiteral("1"));
}

// A reason is accepted only if enabled for NCPE and returns its description; "6" (enabled for FCC)
// and "5'" are rejected with one warning each, and blanks return an empty string without a
// warning.
TEST_P(CambioEstadoBase, MotivoSoloSiHabilitadoParaNCPE) {
    apoyo::Ejecutar(QStringLiteral(
        "INSERT INTO TA_MOTIVOCPRA (IDMOTIVOCPRA, Descripcion, HABILITADOPARA) VALUES ('   5','Precio','NCPE')"));
    apoyo::Ejecutar(QStringLiteral(
        "INSERT INTO TA_MOTIVOCPRA (IDMOTIVOCPRA, Descripcion, HABILITADOPARA) VALUES ('   6','Otro','FCC')"));
    QStringList avisos;
    auto avisar = [&](const QString& t, const QString& titulo) { avisos << t + QStringLiteral("|") + titulo; };
    EXPECT_EQ(ValidarMotivo(Datos(), QStringLiteral("5"), avisar), QStringLiteral("Precio"));
    EXPECT_FALSE(ValidarMotivo(Datos(), QStringLiteral("6"), avisar).has_value());
    EXPECT_FALSE(ValidarMotivo(Datos(), QStringLiteral("5'"), avisar).has_value());
    EXPECT_EQ(ValidarMotivo(Datos(), QStringLiteral("  "), avisar), QString());
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("El motivo ingresado es inexistente|KV - Aviso al Usuario"),
                                   QStringLiteral("El motivo ingresado es inexistente|KV - Aviso al Usuario")}));
}

// Every test of the fixture runs once per engine listed by prueba::Motores().
INSTANTIATE_TEST_SUITE_P(Motores, CambioEstadoBase, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor{});
