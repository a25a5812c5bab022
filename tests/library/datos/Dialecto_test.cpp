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

struct CasoDialecto {
    Motor motor;
    const char* parametro;
    const char* nombre;        // Identificador("Tabla")
    const char* nombreCitado;  // Identificador("[NUMERO ASIENTO]")
    const char* colacionTexto;
    const char* colacionCodigo;
    const char* vista;  // CrearVista("V", "SELECT 1")
    const char* comenzar;
    const char* confirmar;
    const char* deshacer;
    const char* deshacerFallido;
    const char* aislamiento;    // FijarAislamiento("SERIALIZABLE")
    const char* insertar;       // InsertarDevolviendoFila("T", "A,B", "?,?")
    const char* insertarVacio;  // InsertarDevolviendoFila("T", "", "")
};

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

QString L(const char* t) { return QString::fromUtf8(t); }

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
        EXPECT_EQ(d.InsertarDevolviendoFila(QStringLiteral("T"), QString(), QString()), L(c.insertarVacio)) << m;
    }
}

TEST(Dialecto, SQLServerRecibeElTextoTalCualYEnUnLote) {
    const Dialecto& d = DialectoDe(Motor::SQLServer);
    const QString sql = QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock) WHERE FECHA > GETDATE()");
    EXPECT_EQ(d.Adaptar(sql), sql);
    EXPECT_TRUE(d.ScriptEnUnLote());
    EXPECT_EQ(d.CambiarBase(QStringLiteral(" EMP]RESA ")), QStringLiteral("USE [EMP]]RESA]"));
    EXPECT_EQ(&DialectoDe(Motor::Ninguno), &d);  // no engine: the text goes through unchanged
    for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
        EXPECT_FALSE(DialectoDe(m).ScriptEnUnLote());
        EXPECT_TRUE(DialectoDe(m).CambiarBase(QStringLiteral("OTRA")).isEmpty());
    }
}

// To SQL Server a literal with a character outside ASCII goes as a Unicode
// literal: a plain one would pass through the database's code page, where
// look-alikes of the apostrophe become one. Literals of ASCII, names,
// comments and literals already Unicode stay as written.
TEST(Dialecto, SQLServerLiteralesFueraDeASCIIEnUnicode) {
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
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("EXEC KV_CrossTabOT '' ")));
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("exec KV_CrossTabOT ' Fecha >= ''     01/12/2026'' ' ")));
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("KV_CrossTabOT ''")));
    EXPECT_FALSE(sqltexto::EsConsulta(QStringLiteral("INSERT INTO T (A) VALUES (1)")));
    EXPECT_FALSE(sqltexto::EsConsulta(QString()));
    EXPECT_TRUE(sqltexto::EsConsulta(QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' ")));
    EXPECT_TRUE(sqltexto::EsConsulta(QStringLiteral(" /* x */ -- y\n (select 1)")));
    EXPECT_TRUE(sqltexto::EsConsulta(QStringLiteral("WITH a AS (SELECT 1 AS x) SELECT x FROM a")));
}

TEST(Dialecto, ErroresEnNumerosDeSQLServer) {
    struct Caso {
        Motor motor;
        const char* nativo;
        const char* texto;
        long numero;
    };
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
        const ErrorDatos e =
            DialectoDe(c.motor).Error(QSqlError(QString(), L(c.texto), QSqlError::StatementError, L(c.nativo)));
        EXPECT_EQ(e.Numero, c.numero) << prueba::NombreMotor(c.motor) << " " << c.nativo;
        EXPECT_EQ(e.Descripcion, L(c.texto)) << c.nativo;
    }
}

}  // namespace
