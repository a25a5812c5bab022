// The engines' dialects: the statements each one writes for the schema, the
// transactions and the session, and the engines' errors in SQL Server's
// numbers. The SQL Server road runs on no test machine, so its texts are
// pinned here.
#include "library/datos/Dialecto.h"
#include "library/datos/Lexico.h"
#include "tests/library/datos/ayuda.h"

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlError>

using namespace lumbra;

namespace {

// One row of expected texts per engine. Each field is the exact text a Dialecto method must return
// for the call noted beside it, so a change in any engine's wording fails here first.
struct CasoDialecto {
    Motor motor;
    const char* parametro;
    // The same name comes back bare on SQLite, lowered on PostgreSQL ("tabla") and bracketed on
    // SQL Server ("[Tabla]").
    const char* nombre;        // Identificador("Tabla")
    // A name already in brackets is re-quoted in each engine's own way: double quotes on SQLite,
    // lowered and double-quoted on PostgreSQL, and left in brackets on SQL Server.
    const char* nombreCitado;  // Identificador("[NUMERO ASIENTO]")
    // ClausulaColacion(false) for the text collation and ClausulaColacion(true) for the code
    // collation. SQL Server's rows expect no clause at all.
    const char* colacionTexto;
    const char* colacionCodigo;
    const char* vista;  // CrearVista("V", "SELECT 1")
    const char* comenzar;
    const char* confirmar;
    const char* deshacer;
    // The rollback run after a failed commit. Only SQL Server's form checks @@TRANCOUNT, so it
    // rolls back only while a transaction is still open.
    const char* deshacerFallido;
    // SQLite's row expects an empty text: no isolation statement is written for it.
    const char* aislamiento;    // FijarAislamiento("SERIALIZABLE")
    // SQLite and PostgreSQL append RETURNING *, while SQL Server puts OUTPUT INSERTED.* between
    // the column list and VALUES.
    const char* insertar;       // InsertarDevolviendoFila("T", "A,B", "?,?")
    // With no columns every engine writes DEFAULT VALUES; SQL Server's form then carries no OUTPUT
    // clause.
    const char* insertarVacio;  // InsertarDevolviendoFila("T", "", "")
};

// Rows for SQLite, PostgreSQL and SQL Server, walked in order by SentenciasDeCadaMotor.
const CasoDialecto kCasosDialecto[] = {
    {Motor::SQLite, "sqlite", "Tabla", "\"NUMERO ASIENTO\"", " COLLATE SSTEXTO", " COLLATE SSCODIGO",
     "CREATE VIEW IF NOT EXISTS V AS\nSELECT 1", "BEGIN", "COMMIT", "ROLLBACK", "ROLLBACK", "",
     "INSERT INTO T (A,B) VALUES (?,?) RETURNING *", "INSERT INTO T DEFAULT VALUES RETURNING *"},
    {Motor::PostgreSQL, "postgres", "tabla", "\"numero asiento\"", " COLLATE sstexto", " COLLATE sscodigo",
     "CREATE OR REPLACE VIEW V AS\nSELECT 1", "BEGIN", "COMMIT", "ROLLBACK", "ROLLBACK",
     "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE",
     "INSERT INTO T (A,B) VALUES (?,?) RETURNING *", "INSERT INTO T DEFAULT VALUES RETURNING *"},
    {Motor::SQLServer, "sqlserver", "[Tabla]", "[NUMERO ASIENTO]", "", "", "CREATE OR ALTER VIEW dbo.V AS\nSELECT 1",
     "BEGIN TRANSACTION", "COMMIT TRANSACTION", "ROLLBACK TRANSACTION", "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION",
     "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", "INSERT INTO T (A,B) OUTPUT INSERTED.* VALUES (?,?)",
     "INSERT INTO T DEFAULT VALUES"},
};

// Turns the UTF-8 literals of these tables into QString, so the non-ASCII cases further down
// compare as the same characters.
QString L(const char* t) { return QString::fromUtf8(t); }

// Each expectation is tagged with the engine's name, because one loop serves all three rows and a
// bare failure would not say which engine broke.
TEST(Dialecto, SentenciasDeCadaMotor) {
    for (const CasoDialecto& c : kCasosDialecto) {
        const Dialecto& d = DialectoDe(c.motor);
        const std::string m = prueba::NombreMotor(c.motor);
        EXPECT_EQ(d.MotorDelDialecto(), c.motor) << m;
        EXPECT_EQ(d.NombreParametro(), L(c.parametro)) << m;
        EXPECT_EQ(d.Identificador(QStringLiteral("Tabla")), L(c.nombre)) << m;
        EXPECT_EQ(d.Identificador(QStringLiteral("[NUMERO ASIENTO]")), L(c.nombreCitado)) << m;
        EXPECT_EQ(d.ClausulaColacion(false), L(c.colacionTexto)) << m;
        EXPECT_EQ(d.ClausulaColacion(true), L(c.colacionCodigo)) << m;
        EXPECT_EQ(d.CrearVista(QStringLiteral("V"), QStringLiteral("SELECT 1")), L(c.vista)) << m;
        EXPECT_EQ(d.ComenzarTransaccion(), L(c.comenzar)) << m;
        EXPECT_EQ(d.ConfirmarTransaccion(), L(c.confirmar)) << m;
        EXPECT_EQ(d.DeshacerTransaccion(), L(c.deshacer)) << m;
        EXPECT_EQ(d.DeshacerTrasConfirmarFallido(), L(c.deshacerFallido)) << m;
        EXPECT_EQ(d.FijarAislamiento(QStringLiteral("SERIALIZABLE")), L(c.aislamiento)) << m;
        EXPECT_EQ(d.InsertarDevolviendoFila(QStringLiteral("T"), QStringLiteral("A,B"), QStringLiteral("?,?")),
                  L(c.insertar))
            << m;
        // Null column and value texts must choose the DEFAULT VALUES form, not "() VALUES ()".
        EXPECT_EQ(d.InsertarDevolviendoFila(QStringLiteral("T"), QString(), QString()), L(c.insertarVacio)) << m;
    }
}

// SQL Server receives the statement untouched: TOP, with(nolock) and GETDATE() all survive
// Adaptar.
TEST(Dialecto, SQLServerRecibeElTextoTalCualYEnUnLote) {
    const Dialecto& d = DialectoDe(Motor::SQLServer);
    const QString sql = QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock) WHERE FECHA > GETDATE()");
    EXPECT_EQ(d.Adaptar(sql), sql);
    EXPECT_TRUE(d.ScriptEnUnLote());
    // Worked example: " EMP]RESA " is trimmed to "EMP]RESA" and its closing bracket doubled,
    // giving "USE [EMP]]RESA]".
    EXPECT_EQ(d.CambiarBase(QStringLiteral(" EMP]RESA ")), QStringLiteral("USE [EMP]]RESA]"));
    // Checked by address: Motor::Ninguno must return the very same dialect object as SQL Server.
    EXPECT_EQ(&DialectoDe(Motor::Ninguno), &d);  // no engine: the text goes through unchanged
    // The other engines neither run a script as one batch nor switch databases; CambiarBase gives
    // them an empty text.
    for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
        EXPECT_FALSE(DialectoDe(m).ScriptEnUnLote());
        EXPECT_TRUE(DialectoDe(m).CambiarBase(QStringLiteral("OTRA")).isEmpty());
    }
}

// The schema's definition as each engine's DDL writes it.
TEST(Dialecto, TiposTablasEIndicesDeCadaMotor) {
    // Expected DDL and schema answers per engine, each compared field by field in the loop below.
    struct Caso {
        Motor motor;
        // TipoSql for each entry of the tipos array, in that array's order and with width 4,
        // joined with "|".
        const char* tipos;  // every TipoDato, widths 4, separated by "|"
        const char* tabla;  // CrearTabla("Tabla", " (x)")
        const char* indice;
        const char* indiceLlevadas;
        const char* concatenacion;
        const char* codigo;  // ExpresionCodigo("x")
        // Expected number of FuncionesEsquema entries: none for SQLite, one for each of the other
        // engines.
        int funciones;
        bool esquemaDelPrograma, esquemaEnUnLote, totalesPorFila;
        const char* estadisticas;
    };
    // SQLite's index takes the second column list (B, A) and, when there are carried columns,
    // appends ID and those columns to the key. PostgreSQL and SQL Server take the first list and
    // put carried columns in INCLUDE.
    const Caso casos[] = {
        {Motor::SQLite,
         "INTEGER PRIMARY KEY AUTOINCREMENT|VARCHAR(4) COLLATE SSCODIGO|VARCHAR(4) COLLATE SSTEXTO|TEXT COLLATE SSTEXTO|"
         "INTEGER|INTEGER|NUMERIC(19,4)|REAL|DATETIME|BLOB",
         "CREATE TABLE IF NOT EXISTS Tabla (x)", "CREATE INDEX IF NOT EXISTS IX_T_1 ON Tabla (B, A)",
         "CREATE INDEX IF NOT EXISTS IX_T_1 ON Tabla (B, A, ID, C, \"NUMERO ASIENTO\")", "||", "x", 0, true, false,
         true, "ANALYZE"},
        {Motor::PostgreSQL,
         "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY|BPCHAR COLLATE sscodigo|BPCHAR COLLATE sstexto|"
         "BPCHAR COLLATE sstexto|INTEGER|SMALLINT|NUMERIC(19,4)|DOUBLE PRECISION|TIMESTAMP|BYTEA",
         "CREATE TABLE IF NOT EXISTS tabla (x)", "CREATE INDEX IF NOT EXISTS ix_t_1 ON tabla (a, b)",
         "CREATE INDEX IF NOT EXISTS ix_t_1 ON tabla (a, b) INCLUDE (c, \"numero asiento\")", "||", "CAST(x AS bpchar)",
         1, true, true, false, "VACUUM ANALYZE"},
        {Motor::SQLServer,
         "INT IDENTITY(1,1) NOT NULL PRIMARY KEY|VARCHAR(4)|VARCHAR(4)|VARCHAR(MAX)|INT|BIT|DECIMAL(19,4)|FLOAT|DATETIME|"
         "VARBINARY(MAX)",
         "IF OBJECT_ID(N'dbo.Tabla', N'U') IS NULL\nCREATE TABLE dbo.[Tabla] (x)",
         "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_T_1' AND object_id = OBJECT_ID(N'dbo.Tabla'))\n"
         "CREATE INDEX [IX_T_1] ON dbo.[Tabla] ([A], [B])",
         "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_T_1' AND object_id = OBJECT_ID(N'dbo.Tabla'))\n"
         "CREATE INDEX [IX_T_1] ON dbo.[Tabla] ([A], [B]) INCLUDE ([C], [NUMERO ASIENTO])",
         "+", "x", 1, false, false, false, "ANALYZE"},
    };
    // Same order as the types inside each Caso::tipos text; reordering one without the other
    // breaks the comparison.
    const TipoDato tipos[] = {TipoDato::Identidad, TipoDato::Codigo, TipoDato::Texto,   TipoDato::TextoLargo,
                              TipoDato::Entero,    TipoDato::Logico, TipoDato::Importe, TipoDato::Real,
                              TipoDato::Fecha,     TipoDato::Binario};
    // Built positionally: name, table, the two column lists, no carried columns, and "ID".
    IndiceTabla ix{QStringLiteral("IX_T_1"),
                   QStringLiteral("Tabla"),
                   {QStringLiteral("A"), QStringLiteral("B")},
                   {QStringLiteral("B"), QStringLiteral("A")},
                   {},
                   QStringLiteral("ID")};
    // A copy that differs only in carried columns, one of them a bracketed name to test quoting
    // inside INCLUDE.
    IndiceTabla llevadas = ix;
    llevadas.llevadas = {QStringLiteral("C"), QStringLiteral("[NUMERO ASIENTO]")};
    for (const Caso& c : casos) {
        const Dialecto& d = DialectoDe(c.motor);
        const std::string m = prueba::NombreMotor(c.motor);
        QStringList escritos;
        // The width shows only where an engine writes one, as in VARCHAR(4). SQLite's TEXT,
        // PostgreSQL's BPCHAR and SQL Server's VARCHAR(MAX) for long text do not use it.
        for (TipoDato t : tipos) escritos << d.TipoSql(t, 4);
        EXPECT_EQ(escritos.join(u'|'), L(c.tipos)) << m;
        EXPECT_EQ(d.CrearTabla(QStringLiteral("Tabla"), QStringLiteral(" (x)")), L(c.tabla)) << m;
        EXPECT_EQ(d.CrearIndice(ix), L(c.indice)) << m;
        EXPECT_EQ(d.CrearIndice(llevadas), L(c.indiceLlevadas)) << m;
        EXPECT_EQ(d.Concatenacion(), L(c.concatenacion)) << m;
        EXPECT_EQ(d.ExpresionCodigo(QStringLiteral("x")), L(c.codigo)) << m;
        EXPECT_EQ(d.FuncionesEsquema().size(), c.funciones) << m;
        EXPECT_EQ(d.EsquemaDelPrograma(), c.esquemaDelPrograma) << m;
        EXPECT_EQ(d.EsquemaEnUnLote(), c.esquemaEnUnLote) << m;
        EXPECT_EQ(d.TotalesPorFila(), c.totalesPorFila) << m;
        EXPECT_EQ(d.ActualizarEstadisticas(), L(c.estadisticas)) << m;
    }
}

// Which engine a server text names, and what each engine's connection and
// statements may take for granted.
TEST(Dialecto, MotorDelServidorYPreguntasDeCadaMotor) {
    // An empty server text means SQLite. A "postgres+" prefix in any case means PostgreSQL.
    // Anything else, such as a host with a port, means SQL Server.
    EXPECT_EQ(MotorDelServidor(QString()), Motor::SQLite);
    EXPECT_EQ(MotorDelServidor(QStringLiteral("postgres+127.0.0.1,5432")), Motor::PostgreSQL);
    EXPECT_EQ(MotorDelServidor(QStringLiteral("POSTGRES+db")), Motor::PostgreSQL);
    EXPECT_EQ(MotorDelServidor(QStringLiteral("sqlsrv01,1433")), Motor::SQLServer);
    // The five flags checked per engine against the Dialecto methods of the same order in the
    // loop.
    const struct {
        Motor motor;
        bool delPrograma, delMotor, minusculas, maximo, fechasTexto;
    } casos[] = {
        {Motor::SQLite, true, false, false, true, true},
        {Motor::PostgreSQL, true, true, true, false, false},
        {Motor::SQLServer, false, true, false, false, false},
    };
    for (const auto& c : casos) {
        const Dialecto& d = DialectoDe(c.motor);
        const std::string m = prueba::NombreMotor(c.motor);
        EXPECT_EQ(d.ProcedimientosDelPrograma(), c.delPrograma) << m;
        EXPECT_EQ(d.ProcedimientosDelMotor(), c.delMotor) << m;
        EXPECT_EQ(d.NombresEnMinusculas(), c.minusculas) << m;
        EXPECT_EQ(d.ColumnasDelMaximo(), c.maximo) << m;
        EXPECT_EQ(d.FechasComoTexto(), c.fechasTexto) << m;
    }
    // Only PostgreSQL needs its collations and operators made first.
    EXPECT_TRUE(DialectoDe(Motor::SQLite).SentenciasPreparacion().isEmpty());
    // PostgreSQL's preparation statements must not be empty, since its collations and operators
    // are created before use.
    EXPECT_FALSE(DialectoDe(Motor::PostgreSQL).SentenciasPreparacion().isEmpty());
    EXPECT_TRUE(DialectoDe(Motor::SQLServer).SentenciasPreparacion().isEmpty());
}

// To SQL Server a literal with a character outside ASCII goes as a Unicode
// literal: a plain one would pass through the database's code page, where
// look-alikes of the apostrophe become one. Literals of ASCII, names,
// comments and literals already Unicode stay as written.
TEST(Dialecto, SQLServerLiteralesFueraDeASCIIEnUnicode) {
    // Each case pairs the text given with the text SQL Server must receive.
    const Dialecto& d = DialectoDe(Motor::SQLServer);
    const struct {
        const char* sql;
        const char* servidor;
    } casos[] = {
        {"SELECT * FROM T WHERE A = 'x\u02bc'", "SELECT * FROM T WHERE A = N'x\u02bc'"},
        {"SELECT * FROM T WHERE A = 'a''\uff07' AND B = 'b'", "SELECT * FROM T WHERE A = N'a''\uff07' AND B = 'b'"},
        {"SELECT * FROM T WHERE A = N'\u00f1' OR B='\u00f1'", "SELECT * FROM T WHERE A = N'\u00f1' OR B=N'\u00f1'"},
        {"SELECT [Raz\u00f3n] FROM T -- \u00e1 'x'\nWHERE A IN('\u00e9','e')",
         "SELECT [Raz\u00f3n] FROM T -- \u00e1 'x'\nWHERE A IN(N'\u00e9','e')"},
        {"SELECT A AS'\u00f1' FROM T", "SELECT A AS N'\u00f1' FROM T"},
        {"EXEC KV_CrossTabOT ' Cuenta >= ''\u02bc'' ' ", "EXEC KV_CrossTabOT N' Cuenta >= ''\u02bc'' ' "},
        {"SELECT '\u00e1", "SELECT N'\u00e1"},
    };
    // In the second case the doubled apostrophe stays inside the first literal, so only that
    // literal gains N and 'b' is left alone. In the fifth, "AS'ñ'" gains a space before N. The
    // last case shows that a literal with no closing apostrophe is still prefixed.
    for (const auto& c : casos) EXPECT_EQ(d.Adaptar(L(c.sql)), L(c.servidor)) << c.sql;
    // the connection's form is the same
    EXPECT_EQ(d.AdaptarEnConexion(L(casos[0].sql), QSqlDatabase()), L(casos[0].servidor));
}

// A recordset whose engine does not tell its number of records up front (SQL
// Server through ODBC streams every statement) counts them with a statement
// of its own only when its statement is a query. The work-order search of
// SQL Server, a procedure call, is never run a second time to be counted:
// the count is left unknown and the bar shows the records read.
TEST(Dialecto, SoloLasConsultasSeCuentanAparte) {
    // An EXEC in either case, a bare procedure name, an INSERT and an empty text are not queries,
    // so no counting statement is built for them.
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("EXEC KV_CrossTabOT '' ")));
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("exec KV_CrossTabOT ' Fecha >= ''     01/12/2026'' ' ")));
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("KV_CrossTabOT ''")));
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("INSERT INTO T (A) VALUES (1)")));
    EXPECT_FALSE(sqltexto::EsConsulta(QString()));
    EXPECT_TRUE(sqltexto::EsConsulta(QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' ")));
    // Leading block and line comments and an opening parenthesis are skipped before the first word
    // is judged.
    EXPECT_TRUE(sqltexto::EsConsulta(QStringLiteral(" /* x */ -- y\n (select 1)")));
    EXPECT_TRUE(sqltexto::EsConsulta(QStringLiteral("WITH a AS (SELECT 1 AS x) SELECT x FROM a")));
}

// Each engine's native error code must map to SQL Server's error number, while the description
// passes through unchanged.
TEST(Dialecto, ErroresEnNumerosDeSQLServer) {
    struct Caso {
        Motor motor;
        const char* nativo;
        const char* texto;
        long numero;
    };
    // For example: SQLite's extended code 2067 gives 2627. PostgreSQL's SQLSTATE 57014 gives -2
    // and XX000 gives 50000. SQL Server's "2627;23000" takes the number before the semicolon. An
    // empty code gives 50000.
    const Caso casos[] = {
        {Motor::SQLite, "2067", "UNIQUE constraint failed", 2627},
        {Motor::SQLite, "1", "no such table: X", 208},
        {Motor::SQLite, "19", "NOT NULL constraint failed", 515},
        {Motor::SQLite, "5", "database is locked", 1222},
        {Motor::PostgreSQL, "23505", "duplicate key", 2627},
        {Motor::PostgreSQL, "42P01", "relation does not exist", 208},
        {Motor::PostgreSQL, "57014", "canceling statement", -2},
        {Motor::PostgreSQL, "XX000", "otro", 50000},
        {Motor::SQLServer, "208", "Invalid object name", 208},
        {Motor::SQLServer, "2627;23000", "Violation of PRIMARY KEY", 2627},
        {Motor::SQLServer, "", "sin número", 50000},
    };
    for (const Caso& c : casos) {
        // The driver text is left empty and the native code goes in the last argument, which is
        // where Error reads it from.
        const ErrorDatos e =
            DialectoDe(c.motor).Error(QSqlError(QString(), L(c.texto), QSqlError::StatementError, L(c.nativo)));
        EXPECT_EQ(e.Numero, c.numero) << prueba::NombreMotor(c.motor) << " " << c.nativo;
        EXPECT_EQ(e.Descripcion, L(c.texto)) << c.nativo;
    }
}

}  // namespace
