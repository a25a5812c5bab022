// The entry-statement scan and the bar-separated line scan.
#include "tests/accounting/ccosto/apoyo/ApoyoCCosto.h"

#include "frame/Configuracion.h"

using namespace lumbra;

namespace {

// An entry line with all thirteen columns, `ultima` standing last.
QString Sentencia(const QString& cuenta, const QString& ultima = QStringLiteral("MONEDA")) {
    QStringList columnas{QStringLiteral("CUENTA"),       QStringLiteral("IMPORTE"),
                         QStringLiteral("Periodo"),      QStringLiteral("[NUMERO ASIENTO]"),
                         QStringLiteral("[Debe-Haber]"), QStringLiteral("Tipo_Reg"),
                         QStringLiteral("Fecha"),        QStringLiteral("TC"),
                         QStringLiteral("Sucursal"),     QStringLiteral("Numero"),
                         QStringLiteral("Letra"),        QStringLiteral("Secuencia"),
                         QStringLiteral("MONEDA")};
    QStringList valores{QStringLiteral("'") + cuenta + QStringLiteral("'"),
                        QStringLiteral("150.5"),
                        QStringLiteral("'2024'"),
                        QStringLiteral("57"),
                        QStringLiteral("'D'"),
                        QStringLiteral("'  VT'"),
                        QStringLiteral("'01/03/2024'"),
                        QStringLiteral("'FC'"),
                        QStringLiteral("'   1'"),
                        QStringLiteral("'00000123'"),
                        QStringLiteral("'A'"),
                        QStringLiteral("2"),
                        QStringLiteral("'   1'")};
    // Column and value move together, so every value stays paired with its column. For example,
    // with `ultima` = "Secuencia" (index 11), the columns end Letra, MONEDA, Secuencia and the
    // values end 'A', '   1', 2, so Moneda reads "   1". With the default MONEDA, the move from 12
    // to 12 changes nothing.
    const int i = columnas.indexOf(ultima);
    columnas.move(i, columnas.size() - 1);
    valores.move(i, valores.size() - 1);
    return QStringLiteral("INSERT INTO MV_ASIENTOS (") + columnas.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + valores.join(QLatin1Char(',')) + QStringLiteral(")");
}

// The texts of a kept line: account, period, entry number, side, register
// type, date, type, branch, number, letter, sequence, currency, cost centre.
QStringList Textos(const LineaCCosto& l) {
    // The order matches the expected lists below. Importe and Porcentaje are not text, so the
    // tests compare them on their own.
    return {l.Cuenta,   l.Periodo, l.NumeroAsiento, l.DebeHaber, l.TipoReg, l.Fecha, l.TC,
            l.Sucursal, l.Numero,  l.Letra,         l.Secuencia, l.Moneda,  l.CCosto};
}

}  // namespace

// Parameterised fixture: every test below runs once per engine listed in the instantiation at the
// end.
class Escaneo : public prueba::BaseCCosto {};

TEST_P(Escaneo, SentenciaConMonedaAlFinal) {
    ClsCCosto c;
    // The DELETE is expected to add nothing, so exactly one line comes from the INSERT.
    ASSERT_TRUE(
        c.HayCuentasCC({QStringLiteral("DELETE FROM MV_ASIENTOS WHERE 1=0"), Sentencia(QStringLiteral("5101"))}));
    ASSERT_EQ(c.CantidadLineas(), 1);
    const LineaCCosto& l = c.Linea(1);
    EXPECT_EQ(Textos(l), (QStringList{"5101", "2024", "57", "D", "  VT", "01/03/2024", "FC",
                                      "   1",  // the branch: blanks inside the apostrophes stay
                                      "00000123", "A", "2",
                                      "",  // the currency: the last column is never found
                                      "    "}));
    // Amounts are held in ten-thousandths: 150.5 × 10000 = 1505000.
    EXPECT_EQ(l.Importe, Moneda::DesdeDiezmilesimos(1505000));
    // The entry statement has no percentage column, so a kept line is expected to carry 0.
    EXPECT_EQ(l.Porcentaje, 0.0f);
}

// With Secuencia moved last, it comes back empty, and Moneda takes the value that now stands under
// its column.
TEST_P(Escaneo, SecuenciaAlFinalQuedaVacia) {
    ClsCCosto c;
    ASSERT_TRUE(c.HayCuentasCC({Sentencia(QStringLiteral("5101"), QStringLiteral("Secuencia"))}));
    EXPECT_EQ(c.Linea(1).Secuencia, QString());
    EXPECT_EQ(c.Linea(1).Moneda, QStringLiteral("   1"));
}

// Whether a line is kept depends on how the fixture's data sets up each account's cost centres, as
// the case comments note.
TEST_P(Escaneo, PruebaDeCuenta) {
    struct Caso {
        const char* cuenta;
        bool guardada;
    } casos[] = {
        {"5101", true},   // own cost centres
        {"5102", true},   // template
        {"5105", true},   // CC_DIST empty but not Null
        {"5103", false},  // nothing
        {"5104", false},  // USACCOSTOS only
        {"9999", false},  // no such account
    };
    for (const Caso& k : casos) {
        // A fresh object per case keeps the line count of one case from leaking into the next.
        ClsCCosto c;
        EXPECT_EQ(c.HayCuentasCC({Sentencia(QString::fromLatin1(k.cuenta))}), k.guardada) << k.cuenta;
        EXPECT_EQ(c.CantidadLineas(), k.guardada ? 1 : 0) << k.cuenta;
    }
}

// Only INSERT ... VALUES into MV_ASIENTOS is read. An UPDATE, an INSERT ... SELECT and an insert
// into another table each leave the list empty and the result false.
TEST_P(Escaneo, SentenciasQueNoSonAltasSePasanPorAlto) {
    ClsCCosto c;
    EXPECT_FALSE(
        c.HayCuentasCC({QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA='5101' WHERE ID=1"),
                        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA,IMPORTE) SELECT CUENTA,IMPORTE FROM X"),
                        QStringLiteral("INSERT INTO MV_OTRA (CUENTA,IMPORTE) VALUES ('5101',1)")}));
    EXPECT_EQ(c.CantidadLineas(), 0);
}

// Cost-centre inserts into MV_ASIENTOSCCOSTO are also read and add a line after the entry line.
TEST_P(Escaneo, LasSentenciasDeCentrosDeCostoTambienSeLeen) {
    const QString cc = QStringLiteral(
        "INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,MES_OPERATIVO,"
        "CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES ('2024',57,'D','  VT','   1','01/03/2024',3,'5101',2,'A1',"
        "60,90.3)");
    ClsCCosto c;
    ASSERT_TRUE(c.HayCuentasCC({Sentencia(QStringLiteral("5101")), cc}));
    ASSERT_EQ(c.CantidadLineas(), 2);
    EXPECT_EQ(c.Linea(2).Cuenta, QStringLiteral("5101"));
    // Although that statement has Importe 90.3, the line's amount is expected to stay at the
    // default Moneda().
    EXPECT_EQ(c.Linea(2).Importe, Moneda());
}

TEST_P(Escaneo, ImporteEntreApostrofes) {
    // A quoted amount reads as the number it holds, an empty one as 0; one
    // that holds something else stops the scan with a message naming it,
    // only for a line that is kept.
    struct Caso {
        const char* importe;
        bool leido;
        // Expected amount in ten-thousandths: '-2.25' gives -22500, and ' 7 ' gives 70000 once the
        // blanks are ignored.
        qint64 diezmilesimos;
    } casos[] = {{"'150.5'", true, 1505000}, {"' 7 '", true, 70000}, {"'-2.25'", true, -22500},
                 {"150.5", true, 1505000},   {"''", true, 0},        {"'  '", true, 0},
                 {"'abc'", false, 0}};
    for (const Caso& k : casos) {
        // Swaps only the amount, which Sentencia writes as ",150.5," between two commas.
        const QString s =
            Sentencia(QStringLiteral("5101"))
                .replace(QStringLiteral(",150.5,"), QLatin1Char(',') + QLatin1String(k.importe) + QLatin1Char(','));
        ClsCCosto c;
        if (!k.leido) {
            try {
                c.HayCuentasCC({s});
                ADD_FAILURE() << k.importe;
            } catch (const ErrorLibreria& e) {
                // The error is expected to carry number 13 and quote the bad amount text.
                EXPECT_EQ(e.Numero, 13);
                EXPECT_TRUE(e.Descripcion.contains(QLatin1String(k.importe))) << e.Descripcion.toStdString();
            }
            // An account that needs no cost centres is passed over as before.
            const QString otra = QString(s).replace(QStringLiteral("'5101'"), QStringLiteral("'5103'"));
            // This call on the same object shows that the earlier throw leaves it usable.
            EXPECT_FALSE(c.HayCuentasCC({otra}));
        } else {
            ASSERT_TRUE(c.HayCuentasCC({s})) << k.importe;
            EXPECT_EQ(c.Linea(1).Importe, Moneda::DesdeDiezmilesimos(k.diezmilesimos)) << k.importe;
        }
    }
}

TEST_P(Escaneo, ApostrofesDeLosValoresSobreviven) {
    // Values written with doubled apostrophes read back whole.
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTASCCOSTO (CODIGO,CCOSTO,PORCENTAJE) VALUES ('51''1','  A1',100)"));
    ClsCCosto c;
    const QString s =
        Sentencia(QStringLiteral("51''1")).replace(QStringLiteral("'00000123'"), QStringLiteral("'O''Neil'"));
    ASSERT_TRUE(c.HayCuentasCC({s}));
    EXPECT_EQ(c.Linea(1).Cuenta, QStringLiteral("51'1"));
    EXPECT_EQ(c.Linea(1).Numero, QStringLiteral("O'Neil"));
    // The branch keeps its leading blanks even while other values in the statement hold doubled
    // apostrophes.
    EXPECT_EQ(c.Linea(1).Sucursal, QStringLiteral("   1"));
}

// The second scan starts over: a scan that keeps nothing leaves zero lines, not the two from
// before.
TEST_P(Escaneo, CadaEscaneoEmpiezaUnaListaNueva) {
    ClsCCosto c;
    ASSERT_TRUE(c.HayCuentasCC({Sentencia(QStringLiteral("5101")), Sentencia(QStringLiteral("5102"))}));
    EXPECT_EQ(c.CantidadLineas(), 2);
    EXPECT_FALSE(c.HayCuentasCC({Sentencia(QStringLiteral("5103"))}));
    EXPECT_EQ(c.CantidadLineas(), 0);
}

// Bar-separated fields are account, amount, side, currency, date, type, branch, number and letter,
// each ended by a bar. Whatever follows the ninth bar is left in `linea`.
TEST_P(Escaneo, LineaDeBarras) {
    // The period of a bar line comes from this global setting, which is restored at the end of the
    // test so other tests do not see 2025.
    ConfiguracionGlobal.PERIODO = 2025;
    ClsCCosto c;
    QString linea = QStringLiteral("5101|1234,5|D||01/03/2024|FC|0001|00000123|A|resto|");
    ASSERT_TRUE(c.HayCuentasCC2(linea));
    EXPECT_EQ(linea, QStringLiteral("resto|"));
    // Entry number and sequence come back as the placeholders "@@@@9999" and "@@@@8888". Type FC
    // gives register type "  VT", and an empty currency becomes "   1".
    EXPECT_EQ(Textos(c.Linea(1)), (QStringList{"5101", "2025", "@@@@9999", "D", "  VT", "01/03/2024", "FC", "0001",
                                               "00000123", "A", "@@@@8888", "   1", "    "}));
    // "1234,5" is read with a comma as the decimal mark: 1234.5 × 10000 = 12345000.
    EXPECT_EQ(c.Linea(1).Importe, Moneda::DesdeDiezmilesimos(12345000));

    // A type without a subdiary and a currency given.
    linea = QStringLiteral("5101|10|H|2|01/03/2024|RC|0001|00000123|A|");
    ASSERT_TRUE(c.HayCuentasCC2(linea));
    // Type RC is expected to give four blanks as the register type. Currency "2" comes back padded
    // to four characters.
    EXPECT_EQ(c.Linea(1).TipoReg, QStringLiteral("    "));
    EXPECT_EQ(c.Linea(1).Moneda, QStringLiteral("   2"));
    // Nothing follows the ninth bar here, so the line is consumed completely.
    EXPECT_EQ(linea, QString());
    ConfiguracionGlobal.PERIODO = 0;
}

TEST_P(Escaneo, LineaDeBarrasQueNoSeGuarda) {
    ClsCCosto c;
    QString blancos = QStringLiteral("   ");
    // A line of blanks returns false and is left untouched.
    EXPECT_FALSE(c.HayCuentasCC2(blancos));
    EXPECT_EQ(blancos, QStringLiteral("   "));
    EXPECT_EQ(c.CantidadLineas(), 0);

    QString linea = QStringLiteral("5103|10|D||01/03/2024|FC|0001|00000123|A|x");
    EXPECT_FALSE(c.HayCuentasCC2(linea));
    // For an account that needs no cost centres, only the account field and its bar are taken off
    // the line.
    EXPECT_EQ(linea, QStringLiteral("10|D||01/03/2024|FC|0001|00000123|A|x"));

    QString corta = QStringLiteral("5101|10|D||01/03/2024|FC|0001|00000123|A");
    // A line missing its ninth bar throws, as does a line with no bar at all.
    EXPECT_THROW(c.HayCuentasCC2(corta), ErrorLibreria);
    QString sinBarras = QStringLiteral("5101");
    EXPECT_THROW(c.HayCuentasCC2(sinBarras), ErrorLibreria);

    // An apostrophe in the account reaches the lookup as text, not as SQL.
    QString rara = QStringLiteral("51'01|10|D||01/03/2024|FC|0001|00000123|A|");
    // An account containing an apostrophe is expected to be simply not found, returning false
    // without any error.
    EXPECT_FALSE(c.HayCuentasCC2(rara));
}

TEST_P(Escaneo, NumeroDeAsientoDelScriptActual) {
    const QString script = QStringLiteral(
        "\r\nINSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,MES_OPERATIVO,"
        "CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES ('2024',57,'D','  VT','   1','01/03/2024',3,'5101',2,'A1',"
        "60,90.3)\r\n");
    ClsCCosto c;
    QString linea = QStringLiteral("5101|10|D||01/03/2024|FC|0001|00000123|A|");
    // The third argument is a script. The entry number 57 is taken from the MV_ASIENTOSCCOSTO
    // insert it holds.
    ASSERT_TRUE(c.HayCuentasCC2(linea, nullptr, script));
    EXPECT_EQ(c.Linea(1).NumeroAsiento, QStringLiteral("57"));

    // Without a carriage return after the first character: empty.
    linea = QStringLiteral("5101|10|D||01/03/2024|FC|0001|00000123|A|");
    // This script has no carriage return after its first character, so no entry number is taken
    // from it.
    ASSERT_TRUE(c.HayCuentasCC2(linea, nullptr, QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (x) VALUES (1)")));
    EXPECT_EQ(c.Linea(1).NumeroAsiento, QString());
}

// Instantiates the suite once per engine from prueba::Motores(), naming each run with
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Escaneo, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
