// Pair list, INSERT/UPDATE builders and the transaction script runner.
#include "frame/SentenciasSQL.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "tests/frame/ApoyoFrame.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace lumbra;
using prueba::Contar;
using prueba::Ejecutar;
using prueba::Valor;

namespace {

// Quotes a text through the data layer's own ValorSQL with the "'" marker, so the first INSERT
// expectation is built from the layer's rendering; the second assertion then pins the exact text.
QString Lit(const QString& v) { return Datos().ValorSQL(QVariant(v), QStringLiteral("'")); }

TEST(Constructores, InsertDeTresPares) {
    // The first call passes true to start a new list, which drops pairs left in the shared
    // ParesCampoValor by earlier tests; later calls pass false to append in order.
    AgregaCampoValor(QStringLiteral("Maquina"), QStringLiteral("PC1"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("Usuario"), QStringLiteral("ANA"), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("Ingreso"), QStringLiteral("01/12/26 09:05"), QStringLiteral("'"), false);
    // The statement list starts with one empty entry; each build appends its statement and then an
    // empty entry, so one INSERT turns one element into three: empty, INSERT, empty.
    QStringList sentencias{QString()};
    // Arguments: pairs, output list, table, false for an INSERT, no condition, and false in the
    // last place, after which the pair list is found reset; the Update test passes true there and
    // the pairs are kept.
    ArmaSQLActualizacion(ParesCampoValor, sentencias, QStringLiteral("Control_Acceso"), false, QString(), false);
    ASSERT_EQ(sentencias.size(), 3);
    // Columns and values keep the order in which the pairs were added.
    EXPECT_EQ(sentencias[1], QStringLiteral("INSERT INTO Control_Acceso (Maquina,Usuario,Ingreso) VALUES (") +
                                 Lit("PC1") + "," + Lit("ANA") + "," + Lit("01/12/26 09:05") + ")");
    EXPECT_EQ(sentencias[1].toStdString(),
              "INSERT INTO Control_Acceso (Maquina,Usuario,Ingreso) VALUES ('PC1','ANA','01/12/26 09:05')");
    EXPECT_TRUE(sentencias[2].isEmpty());
    // Cleared to one empty pair.
    ASSERT_EQ(ParesCampoValor.size(), 1);
    // The reset leaves one pair with an empty field, not an empty list; ArmaValoresInsert below
    // leaves the list with no entries.
    EXPECT_TRUE(ParesCampoValor[0].Campo.isEmpty());
}

// Each value becomes the literal of what the caller gave: an apostrophe
// doubled inside the literal (it used to be dropped, here and from the
// caller's own text), the word null as text (it used to become the bare
// Null, so a concept typed "null" was stored empty), the bare Null only for
// a value that is none.
TEST(Constructores, CadaValorComoSeDio) {
    // Each case gives a value, its type marker ("'" for quoted text and dates, "@" for numbers)
    // and the exact literal the pair must hold; dates come out day/month/year, and date-times add
    // seconds, so 1 March 2026 09:05 gives '01/03/2026 09:05:00'.
    const struct Caso {
        const char* nombre;
        QVariant valor;
        const char* tipo;
        const char* literal;
    } casos[] = {
        {"apostrophes", QStringLiteral("O'Brien'"), "'", "'O''Brien'''"},
        {"a name with one", QStringLiteral("Hidr\u00e1ulica O'Neill S.A."), "'", "'Hidr\u00e1ulica O''Neill S.A.'"},
        {"the word null", QStringLiteral("null"), "'", "'null'"},
        {"the word NULL with blanks", QStringLiteral(" NULL "), "'", "' NULL '"},
        {"empty text", QStringLiteral(""), "'", "''"},
        {"ordinary text", QStringLiteral("01/12/26 09:05"), "'", "'01/12/26 09:05'"},
        {"a text number", QStringLiteral("12.5"), "@", "12.5"},
        {"a whole number", QVariant(42), "@", "42"},
        {"a double", QVariant(-0.25), "@", "-0.25"},
        {"a date", QVariant(QDate(2026, 3, 1)), "'", "'01/03/2026'"},
        {"a date and time", QVariant(QDateTime(QDate(2026, 3, 1), QTime(9, 5))), "'", "'01/03/2026 09:05:00'"},
        {"no value, as text", QVariant(), "'", "Null"},
        {"no value, as number", QVariant(), "@", "Null"},
    };
    // Every case starts a new list with true, so the list holds exactly the one pair checked.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        AgregaCampoValor(QStringLiteral("A"), c.valor, QString::fromLatin1(c.tipo), true);
        ASSERT_EQ(ParesCampoValor.size(), 1);
        EXPECT_EQ(ParesCampoValor[0].Campo, QStringLiteral("A"));
        // The expected literal is read as UTF-8 because some cases hold accented letters.
        EXPECT_EQ(ParesCampoValor[0].Valor, QString::fromUtf8(c.literal));
    }
    // The caller's text stays as it was.
    QString valor = QStringLiteral("O'Brien'");
    // The value is passed as a named variable so the next line can check that doubling the
    // apostrophes did not change the caller's text.
    AgregaCampoValor(QStringLiteral("A"), valor, QStringLiteral("'"), true);
    EXPECT_EQ(valor, QStringLiteral("O'Brien'"));
    // The word null is no number.
    try {
        // A value typed as a number must read as one; the word null raises ErrorLibreria with
        // ErrTipos instead of becoming the bare Null.
        AgregaCampoValor(QStringLiteral("B"), QStringLiteral("null"), QStringLiteral("@"), false);
        ADD_FAILURE() << "the word null as a number must raise";
    } catch (const ErrorLibreria& e) { EXPECT_EQ(e.Numero, ErrTipos); }
    // `nuevo` drops the earlier pairs.
    AgregaCampoValor(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("@"), false);
    // Three pairs: A from the call above, a B pair left by the call that raised, and C.
    EXPECT_EQ(ParesCampoValor.size(), 3);
    AgregaCampoValor(QStringLiteral("E"), QStringLiteral("1"), QStringLiteral("@"), true);
    // Passing true clears the list down to the new pair alone.
    EXPECT_EQ(ParesCampoValor.size(), 1);
}

// The statement of a name with an apostrophe goes to SQL Server as a Unicode
// literal with the apostrophe doubled inside it; a statement of ordinary
// values goes there exactly as it was built.
TEST(Constructores, SQLServerRecibeElLiteralEntero) {
    // The name holds an accented letter and an apostrophe; the SQL Server form below adds the N
    // prefix and keeps the doubled apostrophe, while the number 1 stays bare.
    AgregaCampoValor(QStringLiteral("N"), QStringLiteral("Hidr\u00e1ulica O'Neill S.A."), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("I"), QStringLiteral("1"), QStringLiteral("@"), false);
    QStringList s{QString()};
    // The shorter call relies on the header's defaults for the condition and the last flag.
    ArmaSQLActualizacion(ParesCampoValor, s, QStringLiteral("T"), false);
    EXPECT_EQ(AdaptarSQL(s[1], Motor::SQLServer),
              QStringLiteral("INSERT INTO T (N,I) VALUES (N'Hidr\u00e1ulica O''Neill S.A.',1)"));
    // The second statement lands at s[3] because the first build left s as empty, INSERT, empty.
    AgregaCampoValor(QStringLiteral("N"), QStringLiteral("ANA"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("I"), QStringLiteral("2"), QStringLiteral("@"), false);
    ArmaSQLActualizacion(ParesCampoValor, s, QStringLiteral("T"), false);
    EXPECT_EQ(s[3], QStringLiteral("INSERT INTO T (N,I) VALUES ('ANA',2)"));
    // Plain values need no N prefix, so AdaptarSQL returns this statement unchanged.
    EXPECT_EQ(AdaptarSQL(s[3], Motor::SQLServer), s[3]);
}

TEST(Constructores, Update) {
    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("@"), true);
    AgregaCampoValor(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("@"), false);
    QStringList s{QString()};
    QString condicion = QStringLiteral("ID = 5");
    // With true in the condition flag, " WHERE " is put before the caller's condition in place,
    // and the builder adds one more space after the SET list, which gives the double space before
    // WHERE.
    ArmaSQLActualizacion(ParesCampoValor, s, QStringLiteral("T"), true, condicion, true);
    EXPECT_EQ(s[1].toStdString(), "UPDATE T SET A = 1,B = 2  WHERE ID = 5");
    EXPECT_EQ(condicion, QStringLiteral(" WHERE ID = 5"));  // changed in place
    EXPECT_EQ(ParesCampoValor.size(), 2);                   // kept
    QString conWhere = QStringLiteral("where ID = 5");
    // With false the condition is used as given, including its lower-case where, after a single
    // space; the pairs kept by the previous call are reused.
    ArmaSQLActualizacion(ParesCampoValor, s, QStringLiteral("T"), true, conWhere, false);
    EXPECT_EQ(s[3].toStdString(), "UPDATE T SET A = 1,B = 2 where ID = 5");
    // Each build adds a statement and an empty entry to the initial empty one: 1 + 2 + 2 = 5.
    EXPECT_EQ(s.size(), 5);
}

TEST(Constructores, ValoresInsert) {
    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("@"), false);
    // The column list and VALUES clause are appended to the given head, whose trailing space
    // separates the table name from "(".
    QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    ArmaValoresInsert(sql, ParesCampoValor, true);
    EXPECT_EQ(sql.toStdString(), "INSERT INTO AUX_MV_CPTE (A,B) VALUES ('x',2)");
    EXPECT_TRUE(ParesCampoValor.isEmpty());
    try {
        // Calling again on the emptied list raises ErrorLibreria number 9.
        ArmaValoresInsert(sql, ParesCampoValor, true);
        ADD_FAILURE() << "an empty pair list must raise";
    } catch (const ErrorLibreria& e) { EXPECT_EQ(e.Numero, 9); }
}

TEST(Constructores, TextoDelScript) {
    // The script starts with "BEGIN TRANSACTION " and three CRs, then each non-blank entry
    // followed by one CR; empty entries add nothing.
    EXPECT_EQ(ScriptTransaccion({QString(), QStringLiteral("INSERT INTO X VALUES (1)"), QString()}).toStdString(),
              "BEGIN TRANSACTION \r\r\rINSERT INTO X VALUES (1)\r");
    // A list with only blank entries gives an empty script, with no BEGIN line.
    EXPECT_EQ(ScriptTransaccion({QStringLiteral("  "), QString()}), QString());
    // Blank-only entries are skipped, while a non-blank entry keeps its own leading and trailing
    // blanks.
    EXPECT_EQ(ScriptTransaccion({QStringLiteral(" A "), QStringLiteral(" "), QStringLiteral("B")}).toStdString(),
              "BEGIN TRANSACTION \r\r\r A \rB\r");
}

// With the shared connection not on Oracle, TOP and the with(nolock) hint pass through untouched.
TEST(AdaptaSQLMotor, SinOracleNoCambia) {
    const QString sql = QStringLiteral("SELECT TOP 10 * FROM V with(nolock) WHERE A = 1");
    EXPECT_EQ(AdaptaSQLMotor(sql), sql);
}

TEST(AdaptaSQLMotor, ConexionOracle) {
    // There is no Oracle client: the failed connection still names its provider.
    clsDatos& d = Datos();
    // Disconnecting first makes Conectar build a new connection string from Servidor and
    // BaseDeDatos.
    if (d.Conectado()) d.Desconectar();
    d.Servidor = QStringLiteral("#ORA");
    d.BaseDeDatos = QStringLiteral("D");
    QString cadena;
    // The result of Conectar is ignored; only the connection string it leaves behind matters, and
    // AdaptaSQLMotor follows it.
    d.Conectar(false, 3, cadena, true, true);
    ASSERT_TRUE(d.CadenaConexion().contains(QStringLiteral("oracle"), Qt::CaseInsensitive));
    // Function names are mapped (len to LENGTH), while names and statements that need no change
    // pass through as they are.
    EXPECT_EQ(AdaptaSQLMotor(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptaSQLMotor(QStringLiteral("UPPER")), QStringLiteral("UPPER"));
    EXPECT_EQ(AdaptaSQLMotor(QStringLiteral("SELECT A FROM V")), QStringLiteral("SELECT A FROM V"));
    // TOP n becomes a ROWNUM <= n limit and the TOP keyword is removed.
    const QString top = AdaptaSQLMotor(QStringLiteral("SELECT TOP 10 * FROM V WHERE A = 1"));
    EXPECT_TRUE(top.contains(QStringLiteral("ROWNUM <= 10"))) << top.toStdString();
    EXPECT_FALSE(top.contains(QStringLiteral("TOP "))) << top.toStdString();
    // Datos() is shared by every test in the process, so the Oracle server and connection string
    // are cleared before leaving.
    d.Servidor.clear();
    d.SetCadenaConexion(QString());
}

TEST(AdaptaSQLMotor, ReescrituraOracleDaTextoValido) {
    // The data layer's Oracle rewrite: the row limit never gives a second WHERE.
    const QString simple = AdaptarSQL(QStringLiteral("SELECT TOP 10 * FROM V"), Motor::SQLServer, true);
    EXPECT_TRUE(simple.contains(QStringLiteral("ROWNUM <= 10"))) << simple.toStdString();
    EXPECT_FALSE(simple.contains(QStringLiteral("TOP"), Qt::CaseInsensitive)) << simple.toStdString();
    const QString conWhere =
        AdaptarSQL(QStringLiteral("SELECT TOP 5 * FROM V with(nolock) WHERE A = 1 ORDER BY B"), Motor::SQLServer, true);
    EXPECT_FALSE(conWhere.contains(QStringLiteral("TOP"), Qt::CaseInsensitive)) << conWhere.toStdString();
    // WHERE may appear twice only when one belongs to an enclosing query.
    const qsizetype primero = conWhere.indexOf(QStringLiteral("WHERE"), 0, Qt::CaseInsensitive);
    const qsizetype segundo = conWhere.indexOf(QStringLiteral("WHERE"), primero + 1, Qt::CaseInsensitive);
    if (segundo >= 0) {
        // With two WHEREs, the first "(" must come before the first WHERE and the last ")" before
        // the second, so the row limit's WHERE sits outside the parenthesized query that holds the
        // original one.
        EXPECT_LT(conWhere.indexOf(QLatin1Char('(')), primero) << conWhere.toStdString();
        EXPECT_LT(conWhere.lastIndexOf(QLatin1Char(')')), segundo) << conWhere.toStdString();
    }
}

// What a run of the script leaves in its out-arguments.
struct Corrida {
    bool hayError = false;
    // 0 after a successful run; left as given when the list has nothing to run.
    long numero = 0;
    QString script, mensaje;
};
// Runs `s` as one script (the duplicate-key error ignored or not), its
// out-arguments starting as `antes` holds them.
Corrida Correr(const QStringList& s, bool ignorar2627, bool mostrar = true, Corrida antes = {}) {
    // antes is a copy whose fields are passed as the out-arguments, so returning it hands back
    // what GActualizarDatoScript left in them; the fifth argument is always false here.
    GActualizarDatoScript(s, antes.hayError, antes.numero, ignorar2627, false, antes.script, antes.mensaje, mostrar);
    return antes;
}

class Script : public prueba::BaseEmpresa {
protected:
    void SetUp() override {
        BaseEmpresa::SetUp();
        if (HasFatalFailure()) return;
        // Each test gets a fresh PRUEBA_SCRIPT with an integer primary key, which the
        // duplicate-key test relies on.
        Ejecutar(QStringLiteral("CREATE TABLE PRUEBA_SCRIPT (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(20))"));
    }
    prueba::CarpetaLog carpeta_;
};

TEST_P(Script, ConfirmaLaLista) {
    prueba::OperadorSimulado operador;
    QStringList s{QString()};
    AgregaCampoValor(QStringLiteral("ID"), QStringLiteral("1"), QStringLiteral("@"), true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), QStringLiteral("uno"), QStringLiteral("'"), false);
    ArmaSQLActualizacion(ParesCampoValor, s, QStringLiteral("PRUEBA_SCRIPT"), false, QString(), false);
    AgregaCampoValor(QStringLiteral("ID"), QStringLiteral("2"), QStringLiteral("@"), true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), QStringLiteral("dos"), QStringLiteral("'"), false);
    ArmaSQLActualizacion(ParesCampoValor, s, QStringLiteral("PRUEBA_SCRIPT"), false, QString(), false);
    // It starts from hayError true, numero -1 and message "previo"; a successful run sets hayError
    // and numero to false and 0 but leaves the message as it was.
    const auto [hayError, numero, script, mensaje] =
        Correr(s, false, true, {true, -1, QString(), QStringLiteral("previo")});
    EXPECT_FALSE(hayError);
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(mensaje, QStringLiteral("previo"));
    EXPECT_EQ(script.toStdString(),
              "BEGIN TRANSACTION \r\r\rINSERT INTO PRUEBA_SCRIPT (ID,NOMBRE) VALUES (1,'uno')"
              "\rINSERT INTO PRUEBA_SCRIPT (ID,NOMBRE) VALUES (2,'dos')\r");
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_SCRIPT")), 2);
    EXPECT_TRUE(operador.vistos.isEmpty());
    // A successful run writes no AUX_ERR row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), 0);
}

TEST_P(Script, ListaEnBlancoNoCorreNada) {
    // With only blank entries, hayError is cleared to false while numero, script and message come
    // back exactly as passed.
    const auto [hayError, numero, script, mensaje] =
        Correr({QString(), QStringLiteral("  ")}, false, true, {true, 77, QStringLiteral("s"), QStringLiteral("m")});
    EXPECT_FALSE(hayError);
    EXPECT_EQ(numero, 77);
    EXPECT_EQ(script, QStringLiteral("s"));
    EXPECT_EQ(mensaje, QStringLiteral("m"));
}

TEST_P(Script, FallaDeshaceYGuardaEnAuxErr) {
    prueba::OperadorSimulado operador;
    // The second insert names a table that does not exist, so the run fails after the first insert
    // has executed.
    const QStringList s{QString(), QStringLiteral("INSERT INTO PRUEBA_SCRIPT (ID,NOMBRE) VALUES (1,'uno')"), QString(),
                        QStringLiteral("INSERT INTO NO_EXISTE_TABLA (ID) VALUES (2)"), QString()};
    const auto [hayError, numero, script, mensaje] = Correr(s, false);
    EXPECT_TRUE(hayError);
    EXPECT_NE(numero, 0);
    const QString esperado =
        QStringLiteral("BEGIN TRANSACTION \r\r\r") + s[1] + QLatin1Char('\r') + s[3] + QLatin1Char('\r');
    EXPECT_EQ(script, esperado);
    // Rolled back: the first insert is gone too.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_SCRIPT")), 0);
    // One line per listed error: number, " : ", text, CR LF.
    EXPECT_TRUE(mensaje.startsWith(QString::number(numero) + QStringLiteral(" : "))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.endsWith(QStringLiteral("\r\n")));
    // Exactly one message is shown, with the error list as its text and the style and title
    // checked below.
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_EQ(operador.vistos[0].texto, mensaje);
    EXPECT_EQ(operador.vistos[0].estilo, 16);
    EXPECT_EQ(operador.vistos[0].titulo, QStringLiteral("Aviso al Operador!"));
    // The AUX_ERR row.
    ASSERT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT sql FROM AUX_ERR")), esperado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Error FROM AUX_ERR")), QString::number(numero));
    // The stored description is the message left-aligned to 250 characters by AlinearIzquierda.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM AUX_ERR")), Utilidades().AlinearIzquierda(mensaje, 250));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Proceso FROM AUX_ERR")), NombreEjecutable());
    EXPECT_EQ(Valor(QStringLiteral("SELECT PC FROM AUX_ERR")), Sistema().NombreEquipo());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario FROM AUX_ERR")), Datos().Usuario);
    EXPECT_EQ(Valor(QStringLiteral("SELECT fecha FROM AUX_ERR")).size(), 14);
    // The connection is usable afterwards, outside any transaction.
    Ejecutar(QStringLiteral("INSERT INTO PRUEBA_SCRIPT (ID,NOMBRE) VALUES (9,'nueve')"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_SCRIPT")), 1);
}

TEST_P(Script, ClaveDuplicadaIgnoradaNoMuestraNada) {
    Ejecutar(QStringLiteral("INSERT INTO PRUEBA_SCRIPT (ID,NOMBRE) VALUES (1,'uno')"));
    prueba::OperadorSimulado operador;
    const QStringList s{QString(), QStringLiteral("INSERT INTO PRUEBA_SCRIPT (ID,NOMBRE) VALUES (2,'dos')"),
                        QStringLiteral("INSERT INTO PRUEBA_SCRIPT (ID,NOMBRE) VALUES (1,'otra')")};
    // Key 1 already exists, so the third entry breaks the primary key; with ignorar2627 true the
    // run still reports 2627 and undoes the transaction, so the row with ID 2 is gone and only the
    // row inserted beforehand remains.
    const auto [hayError, numero, script, mensaje] = Correr(s, true);
    EXPECT_TRUE(hayError);
    EXPECT_EQ(numero, 2627);
    EXPECT_TRUE(operador.vistos.isEmpty());
    EXPECT_FALSE(mensaje.isEmpty());
    EXPECT_FALSE(mensaje.contains(QStringLiteral("2627 : ")));  // the description alone
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_SCRIPT")), 1);
    // Stored with an all-blank description.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM AUX_ERR")), QString(250, QLatin1Char(' ')));
}

TEST_P(Script, SinMostrarMensaje) {
    prueba::OperadorSimulado operador;
    const auto [hayError, numero, script, mensaje] =
        Correr({QStringLiteral("UPDATE NO_EXISTE_TABLA SET A = 1")}, false, false);
    EXPECT_TRUE(hayError);
    EXPECT_TRUE(operador.vistos.isEmpty());
    EXPECT_FALSE(mensaje.isEmpty());
}

// Texts with apostrophes and the word null are stored as given through the
// script; a value that is none is stored as a null.
TEST_P(Script, TextosSeGuardanComoSeDieron) {
    prueba::OperadorSimulado operador;
    const QVariant nombres[] = {QStringLiteral("d'Alessandro"), QStringLiteral("O'Neill'"), QStringLiteral("null"),
                                QStringLiteral("NULL"), QVariant()};
    QStringList s{QString()};
    int id = 0;
    for (const QVariant& n : nombres) {
        // IDs run from 1 to 5, one INSERT per value, so the value that is none ends in row 5.
        AgregaCampoValor(QStringLiteral("ID"), QString::number(++id), QStringLiteral("@"), true);
        AgregaCampoValor(QStringLiteral("NOMBRE"), n, QStringLiteral("'"), false);
        ArmaSQLActualizacion(ParesCampoValor, s, QStringLiteral("PRUEBA_SCRIPT"), false);
    }
    EXPECT_FALSE(Correr(s, false).hayError);
    EXPECT_TRUE(operador.vistos.isEmpty());
    // The first four values are texts, including "null" and "NULL", and each must read back
    // exactly as given.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Valor(QStringLiteral("SELECT NOMBRE FROM PRUEBA_SCRIPT WHERE ID = ") + QString::number(i + 1)),
                  nombres[i].toString());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_SCRIPT WHERE NOMBRE IS NULL AND ID = 5")), 1);
    // Only row 5 is null, so neither written word null became the bare Null.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_SCRIPT WHERE NOMBRE IS NULL")), 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, Script, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
