// The script of a difference entry.
#include "accounting/diferencias/ScriptAsiento.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

// The fixture's data gives ActualizarDatos what it looks up: the fiscal year 2026, from which the
// period is taken, and supplier 2110, whose name becomes CabNombre.
class ScriptBase : public apoyo::BaseDiferencias {
protected:
    void Preparar() override {
        apoyo::Ejecutar(QStringLiteral(
            "INSERT INTO MV_EJERCICIOS (Periodo,[FECHA DESDE],[FECHA HASTA]) VALUES (2026,'2026-01-01','2026-12-31')"));
        apoyo::Ejecutar(QStringLiteral("INSERT INTO MA_PROVEEDORES (CODIGO,RAZON_SOCIAL) VALUES ('2110','Acme SA')"));
    }
    FormularioAsiento Formulario() {
        // The detail holds an apostrophe, so the expected SQL must show it doubled ('Dif
        // d''precio'). An AstNumero of 57 stands for the stored entry's number.
        FormularioAsiento f = FormularioSembrado(QStringLiteral("00000010"), QStringLiteral("Dif d'precio"));
        f.AstNumero = QStringLiteral("57");
        return f;
    }
    // The form of a stored entry being modified, moved to the state `item`.
    FormularioAsiento Modificacion(int indice, const QString& item) {
        FormularioAsiento f = Formulario();
        f.ModoModificacion = true;
        f.IndiceEstado = indice;
        f.ItemEstado = item;
        return f;
    }
    // Linea builds the exact INSERT expected for one line. Each of extra and vExtra is split at
    // its '|': the part before it goes in front of the Tc_Origen columns or values, and the part
    // after it goes at the end. For example, "NroCAI,|,LIVA_ALICIVA" with "'ESIVA',|,21" puts
    // NroCAI='ESIVA' before the origin and LIVA_ALICIVA=21 last. Every call here passes exactly
    // one '|'.
    static QString Linea(int sec, const QString& asiento, const QString& numero, const QString& cuenta,
                         const QString& lado, const QString& importe, const QString& extra, const QString& vExtra) {
        return QStringLiteral(
                   "INSERT INTO MV_ASIENTOS (Fecha,FechaSubDiario,UNegocio,MES_OPERATIVO,[numero asiento],Cuenta,"
                   "Secuencia,CabImporte,[DEBE-HABER],Importe,Periodo,TC,Sucursal,Numero,Letra,Tipo_Reg,Detalle,"
                   "Moneda,Cotizacion,IdCajas,") +
               extra.left(extra.indexOf(QLatin1Char('|'))) +
               QStringLiteral("Tc_Origen,Cpte_Origen,USUARIO_LOGEADO,Fechahora_Grabacion") +
               extra.mid(extra.indexOf(QLatin1Char('|')) + 1) +
               QStringLiteral(") VALUES ('05/03/2026','05/03/2026','   1',3,") + asiento + QStringLiteral(",'") +
               cuenta + QStringLiteral("',") + QString::number(sec) + QStringLiteral(",121,'") + lado +
               QStringLiteral("',") + importe + QStringLiteral(",'2026','NCPE','0001','") + numero +
               QStringLiteral("','   X','    ','Dif d''precio','   1',1,'   1',") +
               vExtra.left(vExtra.indexOf(QLatin1Char('|'))) +
               QStringLiteral("' FCC','000200001234a','ana','06/03/2026 10:30:00'") +
               vExtra.mid(vExtra.indexOf(QLatin1Char('|')) + 1) + QStringLiteral(")");
    }
};

}  // namespace

// A new entry (AstNumero empty) gets placeholder markers for its number and entry number. The
// script is appended after the SqlTemp already there: each statement is preceded by two CRs and
// the script ends with one CR.
TEST_P(ScriptBase, NuevaLadoDebeTextoExacto) {
    FormularioAsiento f = Formulario();
    f.AstNumero.clear();
    f.SqlTemp = QStringLiteral("previo");
    ActualizarDatos(f, Servicios());
    ASSERT_FALSE(f.HuboError);
    EXPECT_EQ(f.Campo(QStringLiteral("numero")), QStringLiteral("@NNNNNN@"));
    EXPECT_EQ(f.Periodo, QStringLiteral("2026"));
    EXPECT_EQ(f.Mes, QStringLiteral("3"));
    EXPECT_EQ(f.Asiento, QStringLiteral(" 3"));  // next free (1) plus 2
    const QString cab =
        Linea(1, QStringLiteral("'@AAAAAA@'"), QStringLiteral("@NNNNNN@"), QStringLiteral("2110"), QStringLiteral("D"),
              QStringLiteral("121"), QStringLiteral("|,CabCuenta,CabNombre,LIVA_ALICIVA"),
              QStringLiteral("|,'2110','Acme SA',21"));
    const QString l2 =
        Linea(2, QStringLiteral("'@AAAAAA@'"), QStringLiteral("@NNNNNN@"), QStringLiteral("5110"), QStringLiteral("H"),
              QStringLiteral("100"), QStringLiteral("|,LIVA_ALICIVA"), QStringLiteral("|,21"));
    const QString l3 =
        Linea(3, QStringLiteral("'@AAAAAA@'"), QStringLiteral("@NNNNNN@"), QStringLiteral("1140"), QStringLiteral("H"),
              QStringLiteral("21"), QStringLiteral("NroCAI,|,LIVA_ALICIVA"), QStringLiteral("'ESIVA',|,21"));
    // For a debit-side difference, the script marks the origin voucher's rows for account 2110
    // with ESTADO = 1. The origin id "000200001234a" is split into branch 0002, number 00001234
    // and a letter written as '   A' or 'A'.
    const QString upd = QStringLiteral(
        "UPDATE MV_ASIENTOS SET ESTADO = 1 WHERE TC IN (' FCC','FCC') AND  Sucursal = '0002' AND Numero = "
        "'00001234' AND Letra IN ('   A','A') AND CUENTA = '2110'");
    // The application row links the new NCPE voucher to its origin, using the same split origin id
    // and the header amount of 121.
    const QString apl = QStringLiteral(
        "INSERT INTO MV_APLICACION (Cuenta,TC,Sucursal,Numero,Letra,Tco_Origen,Sucursal_Origen,"
        "numero_Origen,Letra_Origen,Importe,IDCOMPROBANTE,IDCOMPROBANTE_ORIGEN) VALUES ('2110','NCPE','0001',"
        "'@NNNNNN@','   X',' FCC','0002','00001234','   A',121,'0001@NNNNNN@X','000200001234a')");
    EXPECT_EQ(f.SqlTemp, QStringLiteral("previo\r\r") + cab + QStringLiteral("\r\r") + l2 + QStringLiteral("\r\r") +
                             l3 + QStringLiteral("\r\r") + upd + QStringLiteral("\r\r") + apl + QStringLiteral("\r"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE='NCPE_2'")),
              QStringLiteral("5110"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE='NCPE_12'")),
              QStringLiteral("DATOS"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NCPE_%'")),
              QStringLiteral("11"));
}

// The script writes each amount as the form shows and counts it, rounded to
// the amount's decimals: the lines, the entry's total and the application.
// It used to write the amounts as typed (121,004), and a line of 0,004 as a
// row the totals did not count.
TEST_P(ScriptBase, ImportesSeEscribenComoSeMuestran) {
    FormularioAsiento f = Modificacion(1, QStringLiteral("1 - En espera de Nota de Credito del Proveedor"));
    f.SetCampo(QStringLiteral("1D"), QStringLiteral("121,004"));
    f.SetCampo(QStringLiteral("2H"), QStringLiteral("99,996"));
    f.SetCampo(QStringLiteral("3"), QStringLiteral("5120"));
    f.SetCampo(QStringLiteral("3D"), QStringLiteral("0,004"));
    ActualizarDatos(f, Servicios());
    ASSERT_FALSE(f.HuboError);
    ASSERT_TRUE(Datos().Ejecutar(f.SqlTemp));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'")), QStringLiteral("3"));
    for (const auto& [cuenta, importe] : {std::pair{"2110", "121"}, std::pair{"5110", "100"}, std::pair{"1140", "21"}})
        EXPECT_EQ(ValorMoneda(apoyo::Valor(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE CUENTA='%1'")
                                               .arg(QLatin1String(cuenta))))
                      .Texto(),
                  QString::fromLatin1(importe))
            << cuenta;
    // CabImporte carries the header's rounded 121 on every row of the entry.
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND CabImporte=121")),
              QStringLiteral("3"));
    EXPECT_EQ(ValorMoneda(apoyo::Valor(QStringLiteral("SELECT IMPORTE FROM MV_APLICACION"))).Texto(),
              QStringLiteral("121"));
}

TEST_P(ScriptBase, ModificacionSeEjecutaYMarcaOrigen) {
    FormularioAsiento f = Modificacion(1, QStringLiteral("1 - En espera de Nota de Credito del Proveedor"));
    f.SetCampo(QStringLiteral("Motivo"), QStringLiteral("5"));
    f.SetCampo(QStringLiteral("1"), QString());  // line 1 skipped: line 2 becomes the header
    ActualizarDatos(f, Servicios());
    ASSERT_FALSE(f.HuboError);
    EXPECT_EQ(f.Asiento, QStringLiteral(" 57"));
    const QStringList partes = f.SqlTemp.split(QLatin1Char('\r'));
    // CR CR INSERT CR CR INSERT CR CR CR INSERT CR CR UPDATE
    ASSERT_EQ(partes.size(), 10);
    // The stored entry keeps its number, 57, rather than getting a placeholder.
    EXPECT_TRUE(partes[2].contains(QStringLiteral("57,'5110',1,")));
    EXPECT_TRUE(partes[2].contains(QStringLiteral(",CabCuenta,CabNombre,Estado,LIVA_ALICIVA,IdMotivo)")));
    EXPECT_TRUE(partes[2].endsWith(QStringLiteral(",'2110','Acme SA',1,21,'   5')")));
    // Parts 5 and 6 are empty because the second line's INSERT is followed by three CRs, not two,
    // before the application INSERT.
    EXPECT_TRUE(partes[5].isEmpty() && partes[6].isEmpty());
    EXPECT_TRUE(partes[7].startsWith(QStringLiteral("INSERT INTO MV_APLICACION")));
    // In a modification to state 1, the origin's rows go back to ESTADO=0. They are matched by
    // CabCuenta, and the letter is written lowercase here ('   a' or 'a').
    EXPECT_EQ(partes[9],
              QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0 WHERE tc IN (' FCC','FCC') and sucursal='0002' and "
                             "numero='00001234' and letra IN ('   a','a')  and CabCuenta = '2110'"));
    // The script runs on the engine.
    ASSERT_TRUE(Datos().Ejecutar(f.SqlTemp));
    // The two NCPE rows written for entry 57 take the form's state, 1, so the count is 2.
    EXPECT_EQ(apoyo::Valor(QStringLiteral(
                  "SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND [NUMERO ASIENTO]=57 AND ESTADO=1")),
              QStringLiteral("2"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT CabNombre FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=1")),
              QStringLiteral("Acme SA"));
    // Reading the detail back with a single apostrophe shows that the doubled quote in the SQL was
    // stored as one.
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT Detalle FROM MV_ASIENTOS WHERE SECUENCIA=2")),
              QStringLiteral("Dif d'precio"));
}

// Three cases on one fixture. A credit-side new entry writes neither an application nor an origin
// update. A modification to state 4 updates the origin to ESTADO=0 with no application. A
// modification to state 0 sets the origin to ESTADO=1 and adds the application.
TEST_P(ScriptBase, LadoHaberYEstado4SinAplicacion) {
    FormularioAsiento h = Formulario();
    h.Lado = QStringLiteral("H");
    h.SetCampo(QStringLiteral("1D"), QString());
    h.SetCampo(QStringLiteral("1H"), QStringLiteral("121"));
    ActualizarDatos(h, Servicios());
    ASSERT_FALSE(h.HuboError);
    EXPECT_FALSE(h.SqlTemp.contains(QStringLiteral("MV_APLICACION")));
    EXPECT_FALSE(h.SqlTemp.contains(QStringLiteral("UPDATE")));

    FormularioAsiento m = Modificacion(4, QStringLiteral("4 - Regularizada"));
    ActualizarDatos(m, Servicios());
    EXPECT_FALSE(m.SqlTemp.contains(QStringLiteral("MV_APLICACION")));
    EXPECT_TRUE(m.SqlTemp.endsWith(QStringLiteral("and CabCuenta = '2110'")));
    EXPECT_TRUE(m.SqlTemp.contains(QStringLiteral("SET ESTADO=0 WHERE")));

    FormularioAsiento c = Modificacion(0, QStringLiteral("0 - Pendiente de revision "));
    ActualizarDatos(c, Servicios());
    EXPECT_TRUE(c.SqlTemp.contains(QStringLiteral("SET ESTADO=1 WHERE")));
    EXPECT_TRUE(c.SqlTemp.contains(QStringLiteral("INSERT INTO MV_APLICACION")));
}

TEST_P(ScriptBase, SinTipoDeRegistroNoAgregaNada) {
    // Without MA_SUBDIARIOSCOMPROBANTES the record type cannot be found. ActualizarDatos then
    // reports it in one message, sets HuboError and leaves SqlTemp empty.
    apoyo::Ejecutar(QStringLiteral("DROP TABLE MA_SUBDIARIOSCOMPROBANTES"));
    FormularioAsiento f = Formulario();
    ActualizarDatos(f, Servicios());
    EXPECT_TRUE(f.HuboError);
    EXPECT_TRUE(f.SqlTemp.isEmpty());
    ASSERT_EQ(mensajes_.size(), 1);
    EXPECT_TRUE(mensajes_[0].startsWith(QStringLiteral("Atención!!!|No se ha informado El Tipo de Registro")));
    // The period is filled in before the record type is checked, so it survives the failure.
    EXPECT_EQ(f.Periodo, QStringLiteral("2026"));
}

// Each script test runs once for every engine in prueba::Motores().
INSTANTIATE_TEST_SUITE_P(Motores, ScriptBase, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});
