// The statement text, the column-position rule and the placeholders: pure
// text work, no database.
#include "accounting/ccosto/ClsCCosto.h"
#include "accounting/ccosto/SentenciaCCosto.h"
#include "library/datos/clsDatos.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Every field of the sample is filled. The entry number and the sequence hold the placeholders
// `@@@@9999` and `@@@@8888`, which `ActualizaHayCuentasCC2` later replaces.
ValoresSentenciaCCosto Ejemplo() {
    ValoresSentenciaCCosto v;
    v.Periodo = QStringLiteral("2024");
    v.NumeroAsiento = QStringLiteral("@@@@9999");
    v.DebeHaber = QStringLiteral("D");
    v.TipoReg = QStringLiteral("  VT");
    v.Moneda = QStringLiteral("   1");
    v.Fecha = QStringLiteral("01/03/2024");
    v.MesOperativo = QStringLiteral("3");
    v.Cuenta = QStringLiteral("5101");
    v.Secuencia = QStringLiteral("@@@@8888");
    v.CCosto = QStringLiteral("A1");
    v.Porcentaje = QStringLiteral("60");
    v.Importe = QStringLiteral("90.3");
    return v;
}

}  // namespace

// The exact text fixes which values are quoted (period, debit/credit, type, currency, date,
// account, centre) and which go bare (entry number, month, sequence, percentage, amount).
TEST(SentenciaCCosto, TextoExacto) {
    EXPECT_EQ(
        ArmaSentenciaCCosto(Ejemplo()),
        QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,"
                       "MES_OPERATIVO,CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES ('2024',@@@@9999,'D','  VT',"
                       "'   1','01/03/2024',3,'5101',@@@@8888,'A1',60,90.3)"));
}

TEST(SentenciaCCosto, ApostrofesDuplicadosYValoresDesnudosComprobados) {
    ValoresSentenciaCCosto v = Ejemplo();
    v.Cuenta = QStringLiteral("51'01");
    // An apostrophe inside a quoted value is doubled, so `51'01` stays within its own literal.
    EXPECT_TRUE(ArmaSentenciaCCosto(v).contains(QStringLiteral(",'51''01',")));
    // An empty bare value stays empty (the database rejects the statement).
    v = Ejemplo();
    v.NumeroAsiento.clear();
    EXPECT_TRUE(ArmaSentenciaCCosto(v).contains(QStringLiteral("'2024',,'D'")));
    // Anything but a number or a placeholder never reaches the text.
    for (const char* malo : {"1;DELETE FROM MA_CUENTAS", "5 OR 1=1", "@@@@9999'"}) {
        v = Ejemplo();
        v.Secuencia = QString::fromLatin1(malo);
        EXPECT_THROW(ArmaSentenciaCCosto(v), ErrorLibreria) << malo;
    }
}

// `PosicionColumna` trims each element and compares it case-insensitively, returning a 1-based
// position. When nothing matches it returns the element count, so a blank list gives 0. Brackets
// count as part of the name.
TEST(SentenciaCCosto, PosicionColumna) {
    struct Caso {
        const char* lista;
        const char* nombre;
        int esperado;
    } casos[] = {
        {"CUENTA, periodo ,IMPORTE", "Periodo", 2},
        {"CUENTA,IMPORTE,FECHA", "Periodo", 3},
        {"", "Periodo", 0},
        {"   ", "Periodo", 0},
        {"CUENTA,IMPORTE,PERIODO", "Periodo", 3},  // last element never compared: the count
        {"CUENTA,IMPORTE,", "Importe", 2},
        {"CUENTA,IMPORTE, ", "Fecha", 2},  // ends with the separator: the count
        {"[NUMERO ASIENTO],CUENTA", "[numero asiento]", 1},
        {"NUMERO ASIENTO,CUENTA", "[numero asiento]", 2},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PosicionColumna(QString::fromLatin1(c.lista), QString::fromLatin1(c.nombre), QStringLiteral(",")),
                  c.esperado)
            << c.lista << " / " << c.nombre;
}

// A dot is the decimal point: `1.500` is 1.5, which is 15000 ten-thousandths. Surrounding spaces
// are ignored. Quoted or empty text gives a zero amount.
TEST(SentenciaCCosto, NumerosDeSentenciaConPunto) {
    EXPECT_EQ(NumeroDeSentencia(QStringLiteral("1.500")), Moneda::DesdeDiezmilesimos(15000));
    EXPECT_EQ(NumeroDeSentencia(QStringLiteral(" 150.25 ")), Moneda::DesdeDiezmilesimos(1502500));
    EXPECT_EQ(NumeroDeSentencia(QStringLiteral("'150'")), Moneda());
    EXPECT_EQ(NumeroDeSentencia(QString()), Moneda());
}

// `ContadorSecuenciaCC` is global, so the test sets it first and puts it back to 0 at the end.
TEST(ActualizaHayCuentasCC2, MarcasRellenas) {
    ClsCCosto c;
    ContadorSecuenciaCC = 0;
    QString s = QStringLiteral("a @@@@9999 b @@@@9999 c @@@@8888");
    const QString r = c.ActualizaHayCuentasCC2(s, QStringLiteral("57"));
    // Each mark is replaced, and the string passed in is changed as well as returned. A counter of
    // zero or more gets a leading space: 0 becomes " 0" and 12 becomes " 12". A negative counter
    // only gets its sign: "-1".
    EXPECT_EQ(r, QStringLiteral("a 57 b 57 c  0"));
    EXPECT_EQ(s, r);

    ContadorSecuenciaCC = -1;
    s = QStringLiteral("x @@@@8888");
    EXPECT_EQ(c.ActualizaHayCuentasCC2(s, QStringLiteral("57")), QStringLiteral("x -1"));
    ContadorSecuenciaCC = 12;
    s = QStringLiteral("x @@@@8888");
    EXPECT_EQ(c.ActualizaHayCuentasCC2(s, QStringLiteral("57")), QStringLiteral("x  12"));
    ContadorSecuenciaCC = 0;

    // The entry number goes in bare: only a number or a placeholder.
    s = QStringLiteral("v @@@@9999");
    EXPECT_EQ(c.ActualizaHayCuentasCC2(s, QStringLiteral("@AAAAAA@")), QStringLiteral("v @AAAAAA@"));
    s = QStringLiteral("v @@@@9999");
    // A refused entry number throws before anything is replaced, leaving `s` untouched.
    EXPECT_THROW(c.ActualizaHayCuentasCC2(s, QStringLiteral("1); DROP TABLE MA_CUENTAS; --")), ErrorLibreria);
    EXPECT_EQ(s, QStringLiteral("v @@@@9999"));
}

// Before any scan the line count reads 0, yet both script builders throw.
TEST(ClsCCosto, SinEscaneoLaListaNoExiste) {
    ClsCCosto c;
    EXPECT_EQ(c.CantidadLineas(), 0);
    EXPECT_THROW(c.SCriptCCosto(), ErrorLibreria);
    EXPECT_THROW(c.SCriptCCosto2(), ErrorLibreria);
}
