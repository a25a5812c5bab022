// Record and account search.
#include "library/base/Regional.h"
#include "lookups/BuscarRegistro.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>

using namespace lumbra;
using apoyo::Ejecutar;

namespace {

// One expected statement: the key value, its type, an optional condition, and the exact text the
// builder must return.
struct CasoSentencia {
    const char* valor;
    int tipo;
    const char* condicion;
    const char* sentencia;
};

TEST(SentenciaBuscarRegistro, ComoLaEscribeLaRutina) {
    RestablecerRegional();
    // Text keys are compared through LTRIM/RTRIM and written in quotes; date keys go in quotes
    // untrimmed; integer keys keep only their leading digits, so "12abc" becomes 12 and "abc"
    // becomes 0. A quote inside any quoted value is doubled, which keeps it inside the literal.
    // For type 20 a numeric value goes in bare and anything else goes in quoted. A non-empty
    // condition replaces the key comparison and gets WHERE added when it lacks one.
    const CasoSentencia casos[] = {
        {"FC", adTexto, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='FC'"},
        {"O'Brien", adTexto, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='O''Brien'"},
        {" '01/12/2026' ", adFecha, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '01/12/2026' "},
        {"01/12/2026' OR 1=1 --", adFecha, "",
         "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '01/12/2026'' OR 1=1 --' "},
        {"12abc", adEntero, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = 12"},
        {"abc", adEntero, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = 0"},
        {"12.5", adDoble, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = 12.5"},
        {"7", adSimple, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = 7"},
        {"15", 20, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = 15"},
        {"1; DROP TABLE X", 20, "", "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '1; DROP TABLE X'"},
        {"x", adTexto, " WHERE Activo = 1", "SELECT * FROM V_TA_CPTE with(nolock)    WHERE Activo = 1"},
        {"x", adTexto, "Activo = 1", "SELECT * FROM V_TA_CPTE with(nolock)   WHERE Activo = 1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SentenciaBuscarRegistro(QStringLiteral("V_TA_CPTE"), QString::fromLatin1(c.valor),
                                          QStringLiteral("CODIGO"), c.tipo, QString::fromLatin1(c.condicion)),
                  QString::fromLatin1(c.sentencia))
            << c.valor;
    // The account code is compared as typed, trailing blank included, with no trimming.
    EXPECT_EQ(SentenciaCuentaPorCodigo(QStringLiteral("1.1 ")),
              QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  '1.1 '"));
    EXPECT_EQ(SentenciaCuentaPorOpcional(QStringLiteral("a'b")),
              QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  'a''b'"));
}

// Every test runs once per database engine, on a fresh schema that holds only the rows inserted
// here.
class Busquedas : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        apoyo::ConectarConEsquema(GetParam());
        // Codes are stored with two leading blanks, so a match on "FC" shows that the text
        // comparison trims.
        Ejecutar(QStringLiteral("INSERT INTO TA_CPTE (CODIGO, DESCRIPCION) VALUES ('  FC', 'Factura')"));
        Ejecutar(QStringLiteral("INSERT INTO TA_CPTE (CODIGO, DESCRIPCION) VALUES ('  RC', 'Recibo')"));
        Ejecutar(
            QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, TITULO) VALUES "
                           "('1.1.01', 'CAJA', 'Caja', 0)"));
        Ejecutar(
            QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, TITULO) VALUES "
                           "('1.1.02', 'BCO', 'Banco O''Higgins', 0)"));
        Ejecutar(QStringLiteral("INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('  12', 'Doce', 5)"));
    }
    // Answers any message box and records it, so a test can assert that no error reached the
    // operator.
    apoyo::Operador operador_;
};

TEST_P(Busquedas, BuscarRegistro) {
    EXPECT_TRUE(BuscarRegistro(QStringLiteral("V_TA_CPTE"), QStringLiteral("FC"), QStringLiteral("CODIGO")));
    EXPECT_FALSE(BuscarRegistro(QStringLiteral("V_TA_CPTE"), QStringLiteral("NC"), QStringLiteral("CODIGO")));
    // A quote in the key is doubled, not executed, so these texts are simply keys that match
    // nothing.
    EXPECT_FALSE(BuscarRegistro(QStringLiteral("V_TA_CPTE"), QStringLiteral("F'C"), QStringLiteral("CODIGO")));
    EXPECT_FALSE(BuscarRegistro(QStringLiteral("V_TA_CPTE"), QStringLiteral("x' OR '1'='1"), QStringLiteral("CODIGO")));
    EXPECT_TRUE(
        BuscarRegistro(QStringLiteral("MA_CUENTAS"), QStringLiteral("Banco O'Higgins"), QStringLiteral("Descripcion")));
    // As an integer, "12abc" becomes 12, and no row has Color 12, while the status stored under
    // code 12 has Color 5.
    EXPECT_TRUE(BuscarRegistro(QStringLiteral("V_TA_STATUS"), QStringLiteral("12abc"), QStringLiteral("Color"), nullptr,
                               adEntero, QString()) == false);
    EXPECT_TRUE(BuscarRegistro(QStringLiteral("V_TA_STATUS"), QStringLiteral("5"), QStringLiteral("Color"), nullptr,
                               adEntero, QString()));
    // A double key of 5.0 matches the integer column value 5.
    EXPECT_TRUE(BuscarRegistro(QStringLiteral("V_TA_STATUS"), QStringLiteral("5.0"), QStringLiteral("Color"), nullptr,
                               adDoble, QString()));
    // With a condition, the key and field are ignored and only the condition selects the row.
    EXPECT_TRUE(BuscarRegistro(QStringLiteral("V_TA_CPTE"), QString(), QString(), nullptr, adTexto,
                               QStringLiteral("DESCRIPCION = 'Recibo'")));
    EXPECT_TRUE(operador_.vistos.isEmpty());

    // When a recordset is passed, it is left open on the row that was found.
    RecordsetPtr rs;
    ASSERT_TRUE(BuscarRegistro(QStringLiteral("V_TA_CPTE"), QStringLiteral("RC"), QStringLiteral("CODIGO"), &rs));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(QStringLiteral("DESCRIPCION")).Value().toString().trimmed(), QStringLiteral("Recibo"));
    // The same recordset again: closed first, then open on the new row.
    ASSERT_TRUE(BuscarRegistro(QStringLiteral("V_TA_CPTE"), QStringLiteral("FC"), QStringLiteral("CODIGO"), &rs));
    EXPECT_EQ(rs->Fields(QStringLiteral("DESCRIPCION")).Value().toString().trimmed(), QStringLiteral("Factura"));
    Datos().CerrarRecordset(rs);
}

// A key of another type goes in bare only as the plain number that was
// checked, without the blanks around it: a no-break space, an ideographic
// space or a line separator is no blank to the server, and the digits with
// it would be a name or a token it does not know.
TEST_P(Busquedas, ClaveDeOtroTipoSinEspaciosDeOtrasEscrituras) {
    // Each value has the digit 5 surrounded by a different kind of blank, some of them outside
    // ASCII.
    const char* const valores[] = {"5\u00a0", "\u30005", "5\u2028", "\u2029 5\t", " 5 "};
    for (const char* v : valores) {
        const QString valor = QString::fromUtf8(v);
        // Three type codes other than text, each expected to give the same bare number 5.
        for (int tipo : {20, 131, 2}) {
            EXPECT_EQ(
                SentenciaBuscarRegistro(QStringLiteral("V_TA_STATUS"), valor, QStringLiteral("Color"), tipo, QString()),
                QStringLiteral("SELECT * FROM V_TA_STATUS  with(nolock)  WHERE Color = 5"))
                << v << " " << tipo;
            EXPECT_TRUE(
                BuscarRegistro(QStringLiteral("V_TA_STATUS"), valor, QStringLiteral("Color"), nullptr, tipo, QString()))
                << v << " " << tipo;
        }
    }
    // Anything else around the digits is no number: it stays text.
    EXPECT_EQ(SentenciaBuscarRegistro(QStringLiteral("V_TA_STATUS"), QStringLiteral("5\u200b"), QStringLiteral("Color"),
                                      20, QString()),
              QStringLiteral("SELECT * FROM V_TA_STATUS  with(nolock)  WHERE Color = '5\u200b'"));
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

TEST_P(Busquedas, UnErrorSePreguntaAlOperador) {
    // A query on a missing table returns false and reports the error through a message box instead
    // of throwing.
    EXPECT_FALSE(BuscarRegistro(QStringLiteral("NO_EXISTE_TABLA"), QStringLiteral("1"), QStringLiteral("X")));
    ASSERT_FALSE(operador_.vistos.isEmpty());
    EXPECT_EQ(operador_.vistos[0].titulo, QStringLiteral("Aviso al Operador"));
    // The box must use this title and style 18.
    EXPECT_EQ(operador_.vistos[0].estilo, 18);
}

TEST_P(Busquedas, BuscarCuenta) {
    RecordsetPtr rs;
    QString cuenta = QStringLiteral("1.1.01");
    bool porOpcional = false;
    // Found by its main code: the text is left as the code and porOpcional stays false.
    EXPECT_TRUE(BuscarCuenta(cuenta, rs, true, porOpcional));
    EXPECT_EQ(cuenta.trimmed(), QStringLiteral("1.1.01"));
    EXPECT_FALSE(porOpcional);

    // Typed by its optional code: found through the second query.
    cuenta = QStringLiteral("CAJA");
    // Not found by main code, so the optional-code query finds it; the text is replaced by the
    // account's main code and porOpcional becomes true.
    EXPECT_TRUE(BuscarCuenta(cuenta, rs, true, porOpcional));
    EXPECT_EQ(cuenta.trimmed(), QStringLiteral("1.1.01"));
    EXPECT_TRUE(porOpcional);
    EXPECT_EQ(rs->Fields(QStringLiteral("Descripcion")).Value().toString().trimmed(), QStringLiteral("Caja"));

    // Searched by optional code, found by code: nothing changes.
    cuenta = QStringLiteral("1.1.02");
    porOpcional = true;
    // A flag that comes in true stays true when the account is found by its main code.
    EXPECT_TRUE(BuscarCuenta(cuenta, rs, true, porOpcional));
    EXPECT_EQ(cuenta, QStringLiteral("1.1.02"));
    EXPECT_TRUE(porOpcional);

    // Neither: false, the text as typed, the recordset open on nothing.
    cuenta = QStringLiteral("9'9");
    porOpcional = false;
    // When neither query matches, the text keeps its quote and the recordset is left open at end
    // of file.
    EXPECT_FALSE(BuscarCuenta(cuenta, rs, true, porOpcional));
    EXPECT_EQ(cuenta, QStringLiteral("9'9"));
    EXPECT_FALSE(porOpcional);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->Eof());
    Datos().CerrarRecordset(rs);
}

// One instance of each Busquedas test per engine, with the engine's name as the parameter label.
INSTANTIATE_TEST_SUITE_P(Motores, Busquedas, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
