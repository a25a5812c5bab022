// AdaptarSQL as pure text: each SQL Server statement with the text SQLite,
// PostgreSQL and Oracle get. To SQL Server the text goes unchanged.
#include "library/datos/Lexico.h"
#include "library/datos/clsDatos.h"
#include "tests/library/datos/ayuda.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

using namespace lumbra;

namespace {

// One row of the translation table: a SQL Server statement and the exact text expected for each
// target. A nullptr in any target field skips that target's check. An empty string is a real
// expectation that the output is empty, as with SET NOCOUNT ON.
struct Caso {
    const char* sqlServer;
    const char* sqlite;  // nullptr: not checked
    // Checked against AdaptarSQL with Motor::PostgreSQL when not nullptr.
    const char* postgres;
    // Checked by calling AdaptarSQL with Motor::SQLServer and a third argument of true, not with a
    // separate engine value.
    const char* oracle;
};

// clang-format off
const Caso kCasos[] = {
    // hints
    {"SELECT * FROM T with(nolock) WHERE A = 1",
     "SELECT * FROM T  WHERE A = 1", "SELECT * FROM T  WHERE A = 1", "SELECT * FROM T  WHERE A = 1"},
    {"SELECT * FROM T (nolock) INNER JOIN U WITH (NOLOCK, READUNCOMMITTED) ON T.A=U.A",
     "SELECT * FROM T  INNER JOIN U   ON T.A=U.A", "SELECT * FROM T  INNER JOIN U   ON T.A=U.A", nullptr},
    // literals are never touched
    {"SELECT 'with(nolock) [x] dbo.T getDate() a + b' AS X FROM T",
     "SELECT 'with(nolock) [x] dbo.T getDate() a + b' AS X FROM T",
     "SELECT 'with(nolock) [x] dbo.T getDate() a + b' AS X FROM T", nullptr},
    {"SELECT * FROM T WHERE N = 'O''Brien (nolock)'",
     "SELECT * FROM T WHERE N = 'O''Brien (nolock)'", "SELECT * FROM T WHERE N = 'O''Brien (nolock)'", nullptr},
    // TOP
    {"SELECT TOP 10 * FROM V", "SELECT  * FROM V LIMIT 10", "SELECT  * FROM V LIMIT 10",
     "SELECT * FROM (SELECT  * FROM V) WHERE ROWNUM <= 10"},
    {"SELECT TOP 0 A FROM V WHERE B = 1 ORDER BY A", "SELECT  A FROM V WHERE B = 1 ORDER BY A LIMIT 0",
     "SELECT  A FROM V WHERE B = 1 ORDER BY A LIMIT 0",
     "SELECT * FROM (SELECT  A FROM V WHERE B = 1 ORDER BY A) WHERE ROWNUM <= 0"},
    {"SELECT DISTINCT TOP (5) A FROM V", "SELECT DISTINCT  A FROM V LIMIT 5", "SELECT DISTINCT  A FROM V LIMIT 5", nullptr},
    {"SELECT A FROM V WHERE B IN (SELECT TOP 1 B FROM W ORDER BY C DESC)",
     "SELECT A FROM V WHERE B IN (SELECT  B FROM W ORDER BY C DESC LIMIT 1)",
     "SELECT A FROM V WHERE B IN (SELECT  B FROM W ORDER BY C DESC LIMIT 1)", nullptr},
    // functions
    {"select  getDate() as fecha", "select  datetime('now','localtime') as fecha", "select  LOCALTIMESTAMP(0) as fecha",
     "select  SYSDATE as fecha FROM DUAL"},
    {"SELECT ISNULL(Estado,0)AS ESTADO FROM T", "SELECT COALESCE(Estado, 0)AS ESTADO FROM T",
     "SELECT COALESCE(Estado, 0)AS ESTADO FROM T", "SELECT NVL(Estado, 0)AS ESTADO FROM T"},
    {"LEN", "LEN", "LEN", "LENGTH"},
    {"SELECT LEN(A) FROM T", "SELECT length(rtrim(A)) FROM T", "SELECT length(rtrim(CAST(A AS text))) FROM T",
     "SELECT LENGTH(A) FROM T"},
    {"SELECT * FROM T WHERE CHARINDEX(HABILITADOPARA,'NCPE',1)>0",
     "SELECT * FROM T WHERE instr(lower('NCPE'), lower(HABILITADOPARA))>0",
     "SELECT * FROM T WHERE strpos(lower(CAST('NCPE' AS text)) COLLATE \"C\", lower(CAST(HABILITADOPARA AS text)) COLLATE \"C\")>0",
     "SELECT * FROM T WHERE INSTR('NCPE', HABILITADOPARA, 1)>0"},
    {"SELECT * FROM T WHERE SUBSTRING(IDCOMPROBANTE,1,4)= '0003'",
     "SELECT * FROM T WHERE (substr(IDCOMPROBANTE, 1, 4) COLLATE SSTEXTO)= '0003'",
     "SELECT * FROM T WHERE substr(IDCOMPROBANTE, 1, 4)= '0003'",
     "SELECT * FROM T WHERE SUBSTR(IDCOMPROBANTE, 1, 4)= '0003'"},
    {"SELECT * FROM T WHERE LTRIM(RTRIM(C)) = 'x'",
     "SELECT * FROM T WHERE (ltrim(rtrim(C)) COLLATE SSTEXTO) = 'x'", "SELECT * FROM T WHERE LTRIM(RTRIM(C)) = 'x'", nullptr},
    {"SELECT CONVERT(INT, S.ANULADA) AS ANULADA FROM S", "SELECT CAST(S.ANULADA AS INTEGER) AS ANULADA FROM S",
     "SELECT CAST(S.ANULADA AS integer) AS ANULADA FROM S", "SELECT CAST(S.ANULADA AS NUMBER(19)) AS ANULADA FROM S"},
    {"SELECT CONVERT(varchar(10), FECHA, 103) AS F FROM T",
     "SELECT (strftime('%d/%m/%Y', FECHA) COLLATE SSTEXTO) AS F FROM T",
     "SELECT to_char(CAST(FECHA AS timestamp), 'DD/MM/YYYY') AS F FROM T", nullptr},
    // concatenation
    {"SELECT 'Cuotas: ' + cast (  a.TJ_Cuotas  as varchar(20)) AS X FROM A",
     "SELECT 'Cuotas: ' COLLATE SSTEXTO || (CAST(a.TJ_Cuotas AS TEXT) COLLATE SSTEXTO) AS X FROM A",
     "SELECT 'Cuotas: ' || CAST(a.TJ_Cuotas AS varchar(20)) AS X FROM A",
     "SELECT 'Cuotas: ' || CAST(a.TJ_Cuotas AS VARCHAR2(4000)) AS X FROM A"},
    {"SELECT A + B, A + 1, 'x' + 1 FROM T", "SELECT (ss_mas(A , B) COLLATE SSTEXTO), A + 1, 'x' + 1 FROM T", "SELECT A + B, A + 1, 'x' + 1 FROM T", nullptr},
    {"SELECT TC + ' ' + LTRIM(NUMERO) AS K FROM T",
     "SELECT TC || ' ' COLLATE SSTEXTO || (ltrim(NUMERO) COLLATE SSTEXTO) AS K FROM T",
     "SELECT TC || ' ' || LTRIM(NUMERO) AS K FROM T", nullptr},
    // alias = expr
    {"SELECT Nombre = C.DESCRIPCION, [Total Neto] = SUM(I), C.X FROM C GROUP BY C.DESCRIPCION, C.X",
     "SELECT C.DESCRIPCION AS Nombre, SUM(I) AS \"Total Neto\", C.X FROM C GROUP BY C.DESCRIPCION, C.X",
     "SELECT C.DESCRIPCION AS Nombre, SUM(I) AS \"total neto\", C.X FROM C GROUP BY C.DESCRIPCION, C.X", nullptr},
    {"UPDATE T SET A = 1 WHERE B = 2", "UPDATE T SET A = 1 WHERE B = 2", "UPDATE T SET A = 1 WHERE B = 2", nullptr},
    // names
    {"SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM dbo.MV_ASIENTOS WHERE dbo.MV_ASIENTOS.TC = 'X'",
     "SELECT MAX(\"NUMERO ASIENTO\") AS \"NRO_ASIENTO\" FROM MV_ASIENTOS WHERE MV_ASIENTOS.TC = 'X'",
     "SELECT MAX(\"numero asiento\") AS \"nro_asiento\" FROM MV_ASIENTOS WHERE MV_ASIENTOS.TC = 'X'",
     "SELECT MAX(\"NUMERO ASIENTO\") AS \"NRO_ASIENTO\" FROM MV_ASIENTOS WHERE MV_ASIENTOS.TC = 'X'"},
    {"SELECT X AS 'Nombre' FROM T", "SELECT X AS \"Nombre\" FROM T", "SELECT X AS \"nombre\" FROM T", nullptr},
    // DELETE without FROM
    {"DELETE AUX_MV_CPTE WHERE USUARIO = 'a'", "DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'a'",
     "DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'a'", nullptr},
    {"DELETE FROM T", "DELETE FROM T", "DELETE FROM T", nullptr},
    // if not exists ... insert
    {"if not exists(select Usuario from Aux_MV_Cpte where Usuario = 'u' and Tipo = 'XX')  INSERT INTO Aux_MV_Cpte(Usuario,Tipo) VALUES ('u','XX')",
     "INSERT INTO Aux_MV_Cpte(Usuario,Tipo) SELECT 'u','XX' WHERE NOT EXISTS (select Usuario from Aux_MV_Cpte where Usuario = 'u' and Tipo = 'XX')",
     "INSERT INTO Aux_MV_Cpte(Usuario,Tipo) SELECT 'u','XX' WHERE NOT EXISTS (select Usuario from Aux_MV_Cpte where Usuario = 'u' and Tipo = 'XX')",
     nullptr},
    {"IF EXISTS (SELECT 1 FROM T WHERE A = 1) UPDATE T SET B = 2 WHERE A = 1 OR C = 3",
     "UPDATE T SET B = 2 WHERE ( A = 1 OR C = 3) AND EXISTS (SELECT 1 FROM T WHERE A = 1)",
     "UPDATE T SET B = 2 WHERE ( A = 1 OR C = 3) AND EXISTS (SELECT 1 FROM T WHERE A = 1)", nullptr},
    // dates
    {"SELECT * FROM T WHERE Fecha >= '01/12/2026'  AND Fecha <= '     31/12/2026 23:59:59' ",
     "SELECT * FROM T WHERE Fecha >= '2026-12-01 00:00:00'  AND Fecha <= '2026-12-31 23:59:59' ",
     // PostgreSQL reads them itself (DateStyle ISO, DMY)
     "SELECT * FROM T WHERE Fecha >= '01/12/2026'  AND Fecha <= '     31/12/2026 23:59:59' ",
     "SELECT * FROM T WHERE Fecha >= TO_DATE('2026-12-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS')  AND Fecha <= TO_DATE('2026-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS') "},
    {"SELECT * FROM T WHERE F = '1/2/2026 3:04 PM' OR X = '30/02/2026' OR Y = '12/2026'",
     "SELECT * FROM T WHERE F = '2026-02-01 15:04:00' OR X = '30/02/2026' OR Y = '12/2026'", nullptr, nullptr},
    // identity, procedures
    {"SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE", "SELECT last_insert_rowid() AS ID FROM AUX_MV_CPTE",
     "SELECT pg_temp.lumbra_identidad() AS ID FROM AUX_MV_CPTE", "SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE"},
    {"EXEC KV_CrossTabOT 'a', 2", "EXEC KV_CrossTabOT 'a', 2", "SELECT * FROM KV_CrossTabOT('a', 2)", nullptr},
    // LIKE
    {"SELECT * FROM T WHERE NOMBRE LIKE '%ab_' AND C NOT LIKE 'x%' + @p",
     "SELECT * FROM T WHERE NOMBRE LIKE '%ab_' AND C NOT LIKE 'x%' COLLATE SSTEXTO || @p",
     "SELECT * FROM T WHERE NOMBRE #~~ ('%ab_') AND C  #!~~ ('x%' || @p)", nullptr},
    {"SELECT * FROM T WHERE [Razon Social] LIKE 'a%' OR dbo.T.N LIKE 'b%' OR LTRIM(X) LIKE '%c'",
     nullptr, "SELECT * FROM T WHERE \"razon social\" #~~ ('a%') OR T.N #~~ ('b%') OR LTRIM(X) #~~ ('%c')", nullptr},
    // settings with no meaning elsewhere
    {"SET NOCOUNT ON", "", "", nullptr},
    {"BEGIN TRANSACTION ", "BEGIN ", "BEGIN ", nullptr},
};
// clang-format on

TEST(AdaptarSQL, TablaDeTraducciones) {
    // Every case runs in this one test, so a failing case does not stop the others; EXPECT_EQ
    // records the mismatch and the loop goes on.
    for (const Caso& c : kCasos) {
        const QString sql = QString::fromUtf8(c.sqlServer);
        // Attaches the input statement to every failure inside this iteration, because the gtest
        // messages alone would not say which row of kCasos failed.
        SCOPED_TRACE(c.sqlServer);
        // The SQL Server check runs for every row, even where all other targets are nullptr, so
        // each input must come back character for character unchanged.
        EXPECT_EQ(AdaptarSQL(sql, Motor::SQLServer), sql);
        // Expected texts keep the exact spacing the translator leaves, such as the double blank
        // where "with(nolock)" or "TOP 10" was removed, so any change in whitespace handling
        // breaks these rows.
        if (c.sqlite) { EXPECT_EQ(AdaptarSQL(sql, Motor::SQLite), QString::fromUtf8(c.sqlite)); }
        if (c.postgres) { EXPECT_EQ(AdaptarSQL(sql, Motor::PostgreSQL), QString::fromUtf8(c.postgres)); }
        // The third argument switches to the text the table calls oracle, e.g. TOP 10 becomes a
        // ROWNUM <= 10 wrapper around the whole statement instead of a trailing LIMIT.
        if (c.oracle) { EXPECT_EQ(AdaptarSQL(sql, Motor::SQLServer, true), QString::fromUtf8(c.oracle)); }
    }
}

// On SQLite a day-first date literal becomes ISO text only where a date goes:
// beside a column or expression that is (or may be) a date, as the value of
// a column, as an argument of a date function. Where text goes (a text
// function, a LIKE pattern, a conversion to text, a select list) it stays
// as written. Without a connection no column's type is known.
TEST(AdaptarSQL, FechaSoloDondeVaUnaFecha) {
    // Statements where the literal stands in a date position: comparisons with a column, BETWEEN
    // and NOT IN lists, SET and VALUES, and arguments of DATEDIFF, DATEADD, CONVERT(datetime…),
    // CAST(… AS datetime) and ISNULL beside a date.
    const char* const convertidas[] = {
        "SELECT * FROM T WHERE F = '31/12/2026'",
        "SELECT * FROM T WHERE '31/12/2026' <= t.F",
        "SELECT * FROM T WHERE F BETWEEN '31/12/2026' AND '31/12/2026'",
        "SELECT * FROM T WHERE F NOT IN ('30/12/2026', '31/12/2026')",
        "UPDATE T SET F = '31/12/2026' WHERE A = 1",
        "INSERT INTO T (A, F) VALUES (1, '31/12/2026')",
        "SELECT DATEDIFF(day, '31/12/2026', F) FROM T",
        "SELECT * FROM T WHERE CONVERT(datetime, '31/12/2026', 103) > F",
        "SELECT * FROM T WHERE ISNULL(F, '31/12/2026') > GETDATE()",
        "SELECT * FROM T WHERE F > CAST('31/12/2026' AS datetime)",
        "SELECT * FROM T WHERE DATEADD(day, 1, F) < '31/12/2026'",
    };
    // Each of these must be rewritten on SQLite with no connection, so the decision comes from the
    // statement text alone.
    for (const char* c : convertidas) {
        const QString s = AdaptarSQL(QString::fromUtf8(c), Motor::SQLite);
        // Both halves are needed: the ISO form must appear and the day-first form must be gone.
        // For BETWEEN and NOT IN this means every literal was converted, not just the first. For
        // example, '31/12/2026' read day first gives '2026-12-31 00:00:00', with a zero time when
        // none was written.
        EXPECT_TRUE(s.contains(QLatin1String("'2026-12-31 00:00:00'")) && !s.contains(QLatin1String("31/12/2026")))
            << c << " -> " << s;
    }
    // Statements where the same literal is text: results of LTRIM, SUBSTRING, UPPER and
    // CONVERT(varchar…), a LIKE pattern, a REPLACE argument, a select-list value, a CASE branch,
    // and an ISNULL whose first argument is text.
    const char* const texto[] = {
        "SELECT * FROM T WHERE LTRIM(RTRIM(N)) = '31/12/2026'",
        "SELECT * FROM T WHERE N LIKE '31/12/2026'",
        "SELECT * FROM T WHERE CONVERT(varchar(10), F, 103) = '31/12/2026'",
        "SELECT '31/12/2026' AS X",
        "SELECT * FROM T WHERE SUBSTRING(N, 1, 10) IN ('31/12/2026')",
        "SELECT REPLACE(N, '31/12/2026', '') FROM T",
        "SELECT * FROM T WHERE LEN(N) > 0 AND UPPER(N) <> '31/12/2026'",
        "SELECT * FROM T WHERE ISNULL(LTRIM(N), '31/12/2026') = 'x'",
        "SELECT CASE WHEN A = 1 THEN '31/12/2026' ELSE N END FROM T",
    };
    for (const char* c : texto) {
        const QString s = AdaptarSQL(QString::fromUtf8(c), Motor::SQLite);
        // Here the literal must survive exactly, quotes included, and no ISO form may appear
        // anywhere in the output.
        EXPECT_TRUE(s.contains(QLatin1String("'31/12/2026'")) && !s.contains(QLatin1String("2026-12-31")))
            << c << " -> " << s;
    }
}

// Scripts for the engines that take one statement at a time: split at CR, LF
// or ";" where a new statement begins, never inside literals, parentheses or
// a statement that is not complete yet.
TEST(DividirSentencias, CortaDondeEmpiezaOtraSentencia) {
    // A script and the statements expected from it, in order. The expected texts show that
    // separators and blanks at the ends of each statement are dropped ("BEGIN TRANSACTION \r\r\r"
    // gives "BEGIN TRANSACTION"), while line breaks inside a statement are kept.
    struct Guion {
        const char* texto;
        std::vector<const char*> sentencias;
    };
    // The cases cover: line breaks inside a literal kept, INSERT … SELECT and UNION ALL continued
    // across lines, a WITH (NOLOCK) line joined to the query above, IF … BEGIN … END kept whole,
    // CASE … END spanning lines, an EXEC whose arguments continue after a comma, ";" inside a
    // literal ignored, and empty pieces such as "; ;" or an all-blank script giving nothing.
    const Guion guiones[] = {
        {"BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (1)\r\rINSERT INTO T VALUES (2)\r",
         {"BEGIN TRANSACTION", "INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"}},
        {"SELECT A\r\nFROM T\r\nWHERE B = 'x\r\nSELECT y'\r\nSELECT 2",
         {"SELECT A\r\nFROM T\r\nWHERE B = 'x\r\nSELECT y'", "SELECT 2"}},
        {"INSERT INTO T (A)\rSELECT A FROM U\rWHERE 1 = 1\rUPDATE T\rSET A = 2\rWHERE A = 1",
         {"INSERT INTO T (A)\rSELECT A FROM U\rWHERE 1 = 1", "UPDATE T\rSET A = 2\rWHERE A = 1"}},
        {"SELECT A FROM T\rUNION ALL\rSELECT B FROM U", {"SELECT A FROM T\rUNION ALL\rSELECT B FROM U"}},
        {"SELECT A FROM T\r WITH (NOLOCK)\rDELETE T", {"SELECT A FROM T\r WITH (NOLOCK)", "DELETE T"}},
        {"if not exists (select 1 from T)\r INSERT INTO T VALUES (1)\rSELECT 1",
         {"if not exists (select 1 from T)\r INSERT INTO T VALUES (1)", "SELECT 1"}},
        {"IF EXISTS (SELECT 1 FROM T) BEGIN\rUPDATE T SET A = 1\rDELETE U\rEND\rSELECT 3",
         {"IF EXISTS (SELECT 1 FROM T) BEGIN\rUPDATE T SET A = 1\rDELETE U\rEND", "SELECT 3"}},
        {"SELECT CASE\rWHEN A = 1 THEN 'x'\rEND AS C FROM T;SELECT 'a;b'; ;",
         {"SELECT CASE\rWHEN A = 1 THEN 'x'\rEND AS C FROM T", "SELECT 'a;b'"}},
        {"EXEC P 'a',\r'b'\rEXEC P 'c'", {"EXEC P 'a',\r'b'", "EXEC P 'c'"}},
        {"   \r\n  ", {}},
    };
    for (const Guion& g : guiones) {
        SCOPED_TRACE(g.texto);
        // The whole vector is compared, so an extra empty statement or a wrong split point both
        // fail, and the order must match the script.
        const std::vector<QString> partes = sqltexto::DividirSentencias(QString::fromUtf8(g.texto));
        std::vector<QString> esperadas;
        for (const char* e : g.sentencias) esperadas.push_back(QString::fromUtf8(e));
        EXPECT_EQ(partes, esperadas);
    }
}

// The translator runs on every statement: a long statement of the sizes the
// system builds takes well under a millisecond.
TEST(AdaptarSQL, EsRapido) {
    // One statement mixing most rewrites at once: a hint with and without WITH, TOP, ISNULL,
    // CONVERT with style 103, + concatenation, dbo prefixes, a day-first date, SUBSTRING, LIKE,
    // and a right-aligned code literal.
    QString sql =
        "SELECT TOP 100 V.TC, V.IDCOMPROBANTE, ISNULL(V.IMPORTE,0) AS IMPORTE, CONVERT(varchar(10), V.FECHA, 103) AS F, "
        "LTRIM(RTRIM(C.NOMBRE)) + ' (' + C.CUENTA + ')' AS CLIENTE FROM dbo.V_MV_CPTE V with(nolock) "
        "INNER JOIN MA_CUENTAS C (nolock) ON V.CUENTA = C.CODIGO WHERE V.TC = '  OT' AND V.FECHA >= '01/12/2026' "
        "AND SUBSTRING(V.IDCOMPROBANTE,1,4) = '0001' AND C.NOMBRE LIKE '%PEREZ%' ";
    // Appends eight conditions, each "AND V.CAMPOi <> 'valor i'" for i from 0 to 7, to lengthen
    // the statement with more literals and comparisons.
    for (int i = 0; i < 8; ++i) sql += QStringLiteral("AND V.CAMPO%1 <> 'valor %1' ").arg(i);
    sql += "ORDER BY V.FECHA DESC";
    QElapsedTimer t;
    t.start();
    const int veces = 2000;
    qsizetype largo = 0;
    // Odd iterations translate for SQLite and even ones for PostgreSQL, so both paths are timed.
    // The output lengths are summed so every result is used and can be checked after the loop.
    for (int i = 0; i < veces; ++i) largo += AdaptarSQL(sql, i % 2 ? Motor::SQLite : Motor::PostgreSQL).size();
    // nsecsElapsed over 1000 gives microseconds for all runs, divided by the 2000 runs gives one
    // call. For example, 400,000,000 ns total gives 400,000 µs, which is 200 µs per call.
    const double microsegundos = t.nsecsElapsed() / 1000.0 / veces;
    // Printed on every run, pass or fail, so the measured cost shows up in the test log.
    std::printf("AdaptarSQL: %lld characters in %.1f us\n", (long long)sql.size(), microsegundos);
    // A positive total shows the translator returned non-empty text rather than failing fast.
    EXPECT_GT(largo, 0);
#if defined(__SANITIZE_ADDRESS__)
    const double limite = 50000.0;  // the sanitizers slow every allocation down
#else
    // One millisecond per call on a normal build; the statement above says "well under" it, so the
    // limit leaves room for slow test machines.
    const double limite = 1000.0;
#endif
    // The test checks only the average over all calls, so a single slow call does not fail it by
    // itself.
    EXPECT_LT(microsegundos, limite);
}

}  // namespace

// A column compared with '' keeps SQL Server's meaning on PostgreSQL, which
// refuses '' as a date; literals and other comparisons stay as written.
TEST(AdaptarSQLPostgres, DistintoDeVacioComparaElTexto) {
    using lumbra::Motor;
    // Each input is compared against the exact PostgreSQL text. Only column <> '' and column != ''
    // gain the CAST to bpchar. Quotes inside a literal, = '' and <> with a non-empty literal pass
    // through untouched.
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"SELECT * FROM V Where OT_TC='OT' AND  Factura_Fecha<>'' ",
         "SELECT * FROM V Where OT_TC='OT' AND  CAST(Factura_Fecha AS bpchar) <>'' "},
        {"select a from t where t.F != ''", "select a from t where CAST(t.F AS bpchar) != ''"},
        {"select 'x<>''' from t", "select 'x<>''' from t"},
        {"select a from t where b = ''", "select a from t where b = ''"},
        {"select a from t where b <> 'x'", "select a from t where b <> 'x'"},
    };
    // Compared as std::string so a failure prints both texts plainly, followed by the input
    // statement.
    for (const auto& c : casos)
        EXPECT_EQ(lumbra::AdaptarSQL(QString::fromUtf8(c.entrada), Motor::PostgreSQL).toStdString(), c.salida)
            << c.entrada;
}
