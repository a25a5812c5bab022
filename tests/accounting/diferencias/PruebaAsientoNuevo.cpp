// A pending difference settled with a new entry: the proposal read from the
// difference, the entry form balanced and saved, the voucher number taken and
// the placeholders filled, and everything written in one transaction (or
// nothing at all).
#include "accounting/diferencias/AsientoNuevo.h"
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/DiferenciaPendiente.h"
#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

class AsientoNuevo : public apoyo::BaseDiferencias {
protected:
    void SetUp() override {
        apoyo::BaseDiferencias::SetUp();
        if (HasFatalFailure()) return;
        SembrarEscenario(QStringLiteral("2"));
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_CUENTASIVA (CFI_IVARI) VALUES ('1140')"));
        apoyo::Ejecutar(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('CuentaDifMercaderia','5110')"));
        apoyo::Ejecutar(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('CuentaDifMercaderiaIVA','1140')"));
        ControlTalonario = 0;
        diferencia.TC = QStringLiteral("NCPE");
        diferencia.Sucursal = QStringLiteral("0001");
        diferencia.Numero = QStringLiteral("00000010");
        diferencia.Letra = QStringLiteral("X");
    }
    ServiciosFormulario Formulario() {
        ServiciosFormulario s;
        s.mensaje = [this](const QString& t, int, const QString& titulo) {
            mensajes_ << titulo + QStringLiteral("|") + t;
            return 1;
        };
        return s;
    }
    // The proposal shown, balanced by leaving a box, and saved from the
    // toolbar: the form with its script.
    FormularioAsiento Propuesto(const PropuestaAsiento& p) {
        AsientoNCPE a(Formulario());
        ProponerAsiento(a, p);
        a.TxtFields_LostFocus(QStringLiteral("2H"));
        a.UtilKor1_click(QStringLiteral("GRABAR"));
        EXPECT_TRUE(a.Oculto) << mensajes_.join(QLatin1Char('\n')).toStdString();
        return a.F;
    }
    QString Huella() const {
        return HuellaDiferencia(Datos(), QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000010"),
                                QStringLiteral("X"));
    }
    VinculoPagina diferencia;
};

TEST_P(AsientoNuevo, PropuestaSaleDeLaDiferencia) {
    const PropuestaAsiento p = PropuestaDeDiferencia(Datos(), diferencia);
    ASSERT_TRUE(p.Hallada);
    EXPECT_FALSE(p.NDPR);
    EXPECT_EQ(p.ImporteFCC, Moneda(100));
    EXPECT_EQ(p.TasaIVA, QStringLiteral("21"));
    EXPECT_EQ(p.Fecha, QStringLiteral("05/03/2026"));
    EXPECT_EQ(p.Diferencia.Cuenta, QStringLiteral("2110"));
    EXPECT_EQ(p.Diferencia.TipoOrigen, QStringLiteral("FCC"));
    EXPECT_EQ(p.Diferencia.CpteOrigen, QStringLiteral("000200001234A"));
    EXPECT_EQ(p.Diferencia.Estado, QStringLiteral("2"));
    // The form shows the pending credit note of the net difference with its VAT.
    AsientoNCPE a(Formulario());
    ProponerAsiento(a, p);
    EXPECT_EQ(a.Texto(QStringLiteral("1")) + QLatin1Char('|') + a.Texto(QStringLiteral("1D")),
              QStringLiteral("2110|121,00"));
    EXPECT_EQ(a.Texto(QStringLiteral("2")) + QLatin1Char('|') + a.Texto(QStringLiteral("2H")),
              QStringLiteral("5110|100,00"));
    EXPECT_EQ(a.Texto(QStringLiteral("12")), QStringLiteral("1140"));
    EXPECT_EQ(a.Texto(QStringLiteral("CONCEPTO")), QStringLiteral("Regulariza NCPE 0001-00000010 X"));
    // A difference that does not exist proposes nothing.
    VinculoPagina otra = diferencia;
    otra.Numero = QStringLiteral("00000099");
    EXPECT_FALSE(PropuestaDeDiferencia(Datos(), otra).Hallada);
}

// The whole save: the new entry's lines and application row carry the
// voucher number taken and the entry number (no placeholder is left), the
// invoice keeps its flag, and the difference is "4 - Regularizado" without
// its own application row.
TEST_P(AsientoNuevo, GrabaConNumerosYRegulariza) {
    const QString huella = Huella();
    const PropuestaAsiento p = PropuestaDeDiferencia(Datos(), diferencia);
    FormularioAsiento f = Propuesto(p);
    ASSERT_TRUE(f.SqlTemp.contains(kMarcaNumero));
    ASSERT_TRUE(f.SqlTemp.contains(kMarcaAsiento));
    const ResultadoAsientoNuevo r = GrabarAsientoNuevo(Datos(), f, p.Diferencia, huella);
    ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
    const QString numero = r.Numero;
    EXPECT_EQ(numero.size(), 8);
    EXPECT_NE(numero, QStringLiteral("00000010"));
    EXPECT_EQ(f.Nro, numero);
    const QString nuevo =
        QStringLiteral(" WHERE TC='NCPE' AND SUCURSAL='0001' AND NUMERO='") + numero + QStringLiteral("'");
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS") + nuevo), QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOS") + nuevo),
              QStringLiteral("1"));
    // Pending review, stored as 0: a list filtered by state finds it.
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS") + nuevo + QStringLiteral(" AND ESTADO=0")),
              QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS") + nuevo), f.Asiento.trimmed());
    EXPECT_EQ(
        V(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS") + nuevo + QStringLiteral(" AND [DEBE-HABER]='D'")),
        V(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS") + nuevo + QStringLiteral(" AND [DEBE-HABER]='H'")));
    EXPECT_EQ(V(QStringLiteral("SELECT CabCuenta FROM MV_ASIENTOS") + nuevo + QStringLiteral(" AND SECUENCIA=1")),
              QStringLiteral("2110"));
    EXPECT_EQ(V(QStringLiteral("SELECT IMPORTE FROM MV_APLICACION") + nuevo).toDouble(), 121.0);
    for (const char* tabla : {"MV_ASIENTOS", "MV_APLICACION"})
        EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NUMERO LIKE '%@%'").arg(QLatin1String(tabla))),
                  QStringLiteral("0"));
    EXPECT_EQ(
        V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CAST([NUMERO ASIENTO] AS VARCHAR(20)) LIKE '%@%'")),
        QStringLiteral("0"));
    // The settled difference.
    const QString vieja = QStringLiteral(" WHERE TC='NCPE' AND SUCURSAL='0001' AND NUMERO='00000010'");
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS") + vieja + QStringLiteral(" AND ESTADO=4")),
              QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION") + vieja), QStringLiteral("0"));
    // The invoice still has a pending difference: the new one.
    EXPECT_EQ(V(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC=' FCC'")), QStringLiteral("1"));
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
}

// The number the form proposed was taken by someone else meanwhile: the save
// takes the next free one.
TEST_P(AsientoNuevo, NumeroTomadoPasaAlSiguiente) {
    const QString huella = Huella();
    const PropuestaAsiento p = PropuestaDeDiferencia(Datos(), diferencia);
    FormularioAsiento f = Propuesto(p);
    apoyo::FilaAsiento otro;
    otro.numero = f.NumeroPropuesto;
    otro.letra = QStringLiteral("   X");
    InsertarAsiento(otro);
    const ResultadoAsientoNuevo r = GrabarAsientoNuevo(Datos(), f, p.Diferencia, huella);
    ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
    EXPECT_NE(r.Numero, f.NumeroPropuesto);
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND NUMERO='") + f.NumeroPropuesto +
                QStringLiteral("'")),
              QStringLiteral("1"));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND NUMERO='") + r.Numero +
                QStringLiteral("'")),
              QStringLiteral("3"));
}

// A statement the database refuses, or a difference another user changed
// after the proposal: nothing is written, the difference stays as it was.
TEST_P(AsientoNuevo, FalloDejaTodoComoEstaba) {
    struct Caso {
        const char* nombre;
        std::function<void(FormularioAsiento&)> estropear;
        const char* error;  // nullptr: the database's own text
    } casos[] = {
        {"refused statement",
         [](FormularioAsiento& f) { f.SqlTemp += QStringLiteral("\rINSERT INTO NO_EXISTE (X) VALUES (1)"); }, nullptr},
        {"changed by another user",
         [](FormularioAsiento&) { apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=1 WHERE TC='NCPE'")); },
         "Otro usuario"},
    };
    for (const Caso& k : casos) {
        const QString huella = Huella();
        const QString aplicaciones = V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION"));
        const QString filas = V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
        const PropuestaAsiento p = PropuestaDeDiferencia(Datos(), diferencia);
        FormularioAsiento f = Propuesto(p);
        k.estropear(f);
        const QString antes = Huella();
        const ResultadoAsientoNuevo r = GrabarAsientoNuevo(Datos(), f, p.Diferencia, huella);
        EXPECT_FALSE(r.Hecho) << k.nombre;
        EXPECT_FALSE(r.Error.isEmpty()) << k.nombre;
        if (k.error) {
            EXPECT_TRUE(r.Error.startsWith(QString::fromLatin1(k.error))) << k.nombre << ": " << r.Error.toStdString();
        }
        EXPECT_EQ(Huella(), antes) << k.nombre;
        EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")), aplicaciones) << k.nombre;
        EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), filas) << k.nombre;
        EXPECT_EQ(V(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC=' FCC'")), QStringLiteral("1")) << k.nombre;
    }
}

TEST(NumerosDelAsientoNuevo, SoloLasMarcasEntreComillas) {
    const QString s = QStringLiteral("\rINSERT INTO T (A,B,C) VALUES ('@NNNNNN@','@AAAAAA@','Dif @NNNNNN@ x')");
    EXPECT_EQ(CompletarNumeros(s, QStringLiteral("00000021"), QStringLiteral(" 12")),
              QStringLiteral("\rINSERT INTO T (A,B,C) VALUES ('00000021',12,'Dif @NNNNNN@ x')"));
}

INSTANTIATE_TEST_SUITE_P(Motores, AsientoNuevo, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

}  // namespace
