// The schema: every object is there and readable on each engine, a second
// creation changes nothing, code and text columns compare as the system
// expects (bare and fitted codes, letter case, trailing blanks), and views
// keep those comparisons.
#include "tests/db/Comun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

using namespace lumbra;
using namespace prueba_db;

namespace {

class Esquema : public BaseConEsquema {};

// Each table and view name goes into a statement that returns no rows but still needs the object
// and all its columns to resolve, so a view whose definition fails on an engine is caught here;
// the with(nolock) hint is written as is, so every engine must accept it.
TEST_P(Esquema, EveryTableAndViewCanBeRead) {
    QStringList objetos = db::NombresTablas() + db::NombresVistas();
    // A floor on the count, so an empty or truncated name list cannot make the loop pass without
    // reading anything.
    ASSERT_GT(objetos.size(), 100);
    for (const QString& o : objetos) {
        EXPECT_NO_THROW(
            datos.AbrirRecordset(QStringLiteral("SELECT * FROM ") + o + QStringLiteral(" with(nolock) WHERE 1 = 0")))
            << o.toStdString();
    }
}

TEST_P(Esquema, CreationIsQuick) {
    // A separate, empty database, so the clock times a creation from scratch and not the fixture's
    // schema, which already exists.
    clsDatos otra;
    prueba::ConectarBaseVacia(otra, GetParam());
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_NO_THROW(db::CrearEsquema(otra));
    const qint64 ms = reloj.elapsed();
    // The time goes into the test report as a property and onto the console, so slow runs can be
    // seen even when the limit is not reached.
    RecordProperty("milisegundos", int(ms));
    std::printf("CrearEsquema: %lld ms\n", (long long)ms);
    // wall-clock, loose: the server's work is not this process's; a machine
    // busy with other tests takes a few seconds, a statement per row far more
    EXPECT_LT(ms, 15000);
}

// Running creation over a schema that already holds data must leave existing tables and their rows
// alone; the configuration row written first must still be there afterwards.
TEST_P(Esquema, SecondCreationKeepsTheRows) {
    Ejecutar(datos, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NOMBRE', 'Empresa')"));
    ASSERT_NO_THROW(db::CrearEsquema(datos));
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'")),
              QStringLiteral("Empresa"));
}

TEST_P(Esquema, StatisticsDatabaseHasItsConfigurationTable) {
    clsDatos est;
    prueba::ConectarBaseVacia(est, GetParam());
    // The statistics schema is a different, smaller one, created on its own empty database.
    ASSERT_NO_THROW(db::CrearEsquemaEstadisticas(est));
    Ejecutar(
        est,
        QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo, PoliticaNegocio) VALUES ('TIMEOUT', '360', 'BaseDeDatos', 0)"));
    // The key is asked for in another letter case than it was written ('TimeOut' against
    // 'TIMEOUT'), so the row is found only if CLAVE compares without regard to case.
    EXPECT_EQ(Valor(est, QStringLiteral(
                             "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'TimeOut'")),
              QStringLiteral("360"));
    // Tables of the main schema must not exist in the statistics database, so reading one has to
    // fail with the library's error.
    EXPECT_THROW(est.AbrirRecordset(QStringLiteral("SELECT * FROM MV_CPTE")), ErrorLibreria);
}

// Rows stored as the system stores them: codes fitted, texts as given.
void DatosDeComparacion(clsDatos& datos) {
    // The codes are right-aligned to four characters ('  OT', '   A', '   1'), NOMBRE keeps two
    // trailing blanks and FECHA is day-first text, so the queries below can test bare, fitted and
    // differently cased forms against one row.
    Ejecutar(
        datos,
        QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, NOMBRE, CUENTA, FECHA, UNEGOCIO, IMPORTE) "
            "VALUES ('  OT', '000100000025A', '0001', '00000025', '   A', 'O''Brien, Patricio  ', 'C00001', '01/12/2026 10:30', '   1', 1234.5678)"));
    // Both the payment's own key and the key of the voucher it applies to are stored fitted, so
    // lookups can go either way.
    Ejecutar(
        datos,
        QStringLiteral(
            "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
            "LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('C00001', '  CB', '0001', '00000007', '   X', '000100000007X', "
            "'  FC', '0001', '00000025', '   A', '000100000025A', 100)"));
    // entry lines written with a one-character letter and a bare type
    Ejecutar(
        datos,
        QStringLiteral(
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, PERIODO, [NUMERO ASIENTO], TIPO_REG) "
            "VALUES ('NCPE', '0001', '00000003', 'A', 1, '21010101', 'D', 50, '2026', 12, '    ')"));
    // Stock rows point back to their origin voucher through TC_ORIGEN and IDCOMPROBANTE_ORIGEN,
    // which V_MV_STOCK is queried by below.
    Ejecutar(
        datos,
        QStringLiteral(
            "INSERT INTO MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN, SECUENCIA, CANTIDAD, COSTO) "
            "VALUES ('  IR', '000100000004X', '  OC', '000100000009X', 1, 2, 10)"));
    Ejecutar(datos,
             QStringLiteral(
                 "INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('   5', 'En ejecución', 65535)"));
    // The trailing blanks in 'SI  ' are kept so that a later check can show they come back
    // unchanged even though comparisons ignore them.
    Ejecutar(datos, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('USACONSULTALIKE', 'SI  ')"));
    // Here the name has no trailing blanks, unlike NOMBRE in MV_CPTE, and the query below searches
    // it with one extra blank and in another case.
    Ejecutar(
        datos,
        QStringLiteral(
            "INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('C00001', 'O''Brien, Patricio', 0)"));
    // The row is inserted through the view, so V_TA_Cajas must accept writes.
    Ejecutar(datos, QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'CAJA 1')"));
}

TEST_P(Esquema, BareAndFittedCodesFindTheSameRows) {
    DatosDeComparacion(datos);
    // The helper's insert checks can fail fatally inside it; returning here keeps the cases from
    // running on missing rows.
    if (HasFatalFailure()) return;
    // Each case pairs a statement with the row count it must return. For example, 'OT' finds the
    // stored '  OT', TIPO_REG = '' matches '    ', PERIODO = 2026 compares as a number against the
    // text '2026', and 'FC' finds nothing, which gives 0.
    const struct {
        const char* sql;
        long filas;
    } casos[] = {
        {"SELECT * FROM MV_CPTE WHERE TC = 'OT'", 1},
        {"SELECT * FROM MV_CPTE WHERE TC = '  OT'", 1},
        {"SELECT * FROM MV_CPTE WHERE tc = 'ot' AND LETRA = 'a'", 1},
        {"SELECT * FROM V_MV_CPTE with(nolock) WHERE TC='OT' AND IDCOMPROBANTE='000100000025A'", 1},
        {"SELECT * FROM V_MV_CPTE WHERE TC = '  OT' AND SUCURSAL = '0001' AND NUMERO = '00000025' AND LETRA = '   A'",
         1},
        {"SELECT * FROM V_MV_CPTE WHERE TC IN ('FC', 'OT')", 1},
        {"SELECT * FROM V_MV_CPTE WHERE TC = 'FC'", 0},
        {"SELECT * FROM V_MV_CPTE WHERE UNEGOCIO = '1'", 1},
        {"SELECT * FROM MV_APLICACION WHERE TC = 'CB' AND LETRA = 'X'", 1},
        {"SELECT * FROM MV_APLICACION WHERE TC = '  CB' AND LETRA = '   X' AND SUCURSAL = '0001' AND NUMERO = '00000007'",
         1},
        {"SELECT * FROM MV_Aplicacion WHERE TCo_origen='  FC' and idcomprobante_origen='000100000025A'", 1},
        {"SELECT * FROM MV_ASIENTOS WHERE TC = 'NCPE' AND LETRA = '   A'", 1},
        {"SELECT * FROM MV_ASIENTOS WHERE TC = 'NCPE' AND LETRA = 'A' AND TIPO_REG = ''", 1},
        {"SELECT * FROM MV_ASIENTOS WHERE PERIODO = 2026 AND [Numero Asiento] = 12", 1},
        {"SELECT * FROM V_MV_STOCK WHERE V_MV_STOCK.TC_ORIGEN='  OC' and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='000100000009X' AND SECUENCIA = 1",
         1},
        {"SELECT * FROM v_ta_status WHERE codigoestado='5'", 1},
        {"SELECT * FROM V_TA_STATUS WHERE CODIGOESTADO = '   5'", 1},
        {"SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = 'UsaConsultaLIKE'", 1},
        {"SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'usaconsultalike   '", 1},
        {"SELECT * FROM VT_CLIENTES WHERE RAZON_SOCIAL = 'o''brien, PATRICIO ' AND Dada_De_Baja = 0", 1},
        {"SELECT * FROM V_MV_CPTE WHERE NOMBRE = 'O''BRIEN, PATRICIO'", 1},
        {"SELECT * FROM V_TA_Cajas WHERE IdCajas = '1'", 1},
    };
    for (const auto& c : casos) {
        // Starting at -1 means that when the query throws, the count still differs from every
        // expected count, so the equality check fails as well.
        long n = -1;
        EXPECT_NO_THROW(n = Filas(datos, QString::fromUtf8(c.sql))) << c.sql;
        EXPECT_EQ(n, c.filas) << c.sql;
    }
}

// Comparisons ignore case and blanks, but reading must not: every value must come back exactly as
// written, padding included.
TEST_P(Esquema, ValuesComeBackAsStored) {
    DatosDeComparacion(datos);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'USACONSULTALIKE'")),
              QStringLiteral("SI  "));
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT TC FROM V_MV_CPTE")), QStringLiteral("  OT"));
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT LETRA FROM MV_APLICACION")), QStringLiteral("   X"));
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT NOMBRE FROM V_MV_CPTE")), QStringLiteral("O'Brien, Patricio  "));
    // Checks that IMPORTE keeps at least the four decimals of 1234.5678.
    EXPECT_DOUBLE_EQ(Valor(datos, QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE")).toDouble(), 1234.5678);
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT FECHA FROM V_MV_CPTE"));
    ASSERT_FALSE(rs->Eof());
    const QVariant f = rs->ValorCampo(0);
    // FECHA must arrive typed as a date and time, not as text, before its value is compared.
    ASSERT_EQ(f.metaType().id(), QMetaType::QDateTime);
    // '01/12/2026 10:30' read day-first gives 1 December, not 12 January.
    EXPECT_EQ(f.toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
}

TEST_P(Esquema, DatesCompareWithDayFirstText) {
    Ejecutar(
        datos,
        QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('  OT', '000100000001X', '05/12/2026 09:00')"));
    // A row with a NULL date must fall outside every range.
    Ejecutar(datos,
             QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('  OT', '000100000002X', NULL)"));
    if (HasFatalFailure()) return;
    // The bounds are day-first text with leading blanks; 05/12 lies between 01/12 and 31/12, so
    // exactly one row matches and the NULL row does not.
    EXPECT_EQ(
        Filas(datos, QStringLiteral(
                         "SELECT * FROM V_MV_CPTE WHERE FECHA >= '     01/12/2026' AND FECHA <= '     31/12/2026'")),
        1);
    // No stored date is on or after 6 December, so the count is zero.
    EXPECT_EQ(Filas(datos, QStringLiteral("SELECT * FROM V_MV_CPTE WHERE FECHA >= '     06/12/2026'")), 0);
}

TEST_P(Esquema, WhatTheDataLayerPassesIntoTheSchemaIsTyped) {
    // An updatable recordset as GrabaAuxErr uses it.
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), 2, 3);
    rs->AddNew();
    rs->Fields(QStringLiteral("Proceso")).SetValue(QStringLiteral("lumbra"));
    // The date is given as text with a two-digit year, and the error number as an integer; the
    // columns must convert both.
    rs->Fields(QStringLiteral("fecha")).SetValue(QStringLiteral("01/12/26 10:30"));
    rs->Fields(QStringLiteral("Error")).SetValue(2627);
    // 250 characters, padded with blanks, must be stored whole: the column must hold 250
    // characters and keep the trailing blanks.
    rs->Fields(QStringLiteral("Descripcion")).SetValue(QStringLiteral("x").leftJustified(250));
    rs->Fields(QStringLiteral("sql")).SetValue(QStringLiteral("INSERT ..."));
    ASSERT_NO_THROW(rs->Update());
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT Error FROM AUX_ERR")), QStringLiteral("2627"));
    EXPECT_EQ(Valor(datos, QStringLiteral("SELECT Descripcion FROM AUX_ERR")).size(), 250);
    // The access log as the frame writes it, and its identity.
    Ejecutar(datos,
             QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario) "
                            "VALUES ('PC1', 'ADMIN', 'LUMBRA', '', '01/12/26 10:30', 'admin')"));
    // A positive identity after the insert shows that Control_Acceso has an identity column.
    EXPECT_GT(datos.UltimoIdentity(), 0);
}

// A voucher's lines, states and diary rows come back in the order they were
// written when a statement without ORDER BY reads them through the index of
// their voucher (the voucher pages list them so), also from the indexes that
// carry more columns than their key. Each table gets one voucher's rows whose
// carried values sort against the order of writing, with another voucher's
// row between them.
TEST_P(Esquema, RowsOfEqualKeyComeInTheOrderTheyWereWritten) {
    // clave must name exactly two columns separated by ", ", because the WHERE clause below is
    // built from k[0] and k[1].
    struct Caso {
        const char* tabla;
        const char* clave;     // the index's key columns
        const char* llevadas;  // the columns it carries
        const char* valores[3];
    };
    // The carried values are chosen so that sorting by them gives the second, third, then first
    // row written (30, 10, 20), which any order other than writing order would show.
    const Caso casos[] = {
        {"MV_CPTEINSUMOS", "TC, IDCOMPROBANTE", "TOTAL", {"30", "10", "20"}},
        {"MV_CPTETAREAS", "TC, IDCOMPROBANTE", "TOTAL", {"30", "10", "20"}},
        {"MV_CPTE_OBSERV", "TC, IDCOMPROBANTE", "TIPO_OBS, IMPORTE", {"'OC', 30", "'AA', 10", "'OC', 20"}},
        {"MV_STOCK", "TC_ORIGEN, IDCOMPROBANTE_ORIGEN", "ANULADO, CANTIDAD, COSTO", {"1, 3, 5", "0, 1, 5", "0, 2, 5"}},
        {"MV_STATUS",
         "tc, idcomprobante",
         "idestado, FechaHora",
         {"'   3', '2026-01-03 10:00:00'", "'   1', '2026-01-01 10:00:00'", "'   2', '2026-01-02 10:00:00'"}},
        {"MV_DIARIOS",
         "TC, IDCOMPROBANTE",
         "FechaInicio",
         {"'2026-01-03 10:00:00'", "'2026-01-01 10:00:00'", "'2026-01-02 10:00:00'"}},
    };
    // PostgreSQL reads a table this small whole; it is made to go through
    // the index as it does on a full company's tables.
    if (GetParam() == Motor::PostgreSQL) {
        Ejecutar(datos, QStringLiteral("SET enable_seqscan = off"));
        Ejecutar(datos, QStringLiteral("SET enable_bitmapscan = off"));
    }
    // SCOPED_TRACE labels each failure with its table, since all six tables share one loop.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QString::fromLatin1(c.tabla), clave = QString::fromLatin1(c.clave),
                      llevadas = QString::fromLatin1(c.llevadas);
        const QString insertar = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('  OT', '%4', %5)");
        QStringList escritos;
        for (int i = 0; i < 3; ++i) {
            // The first key column gets '  OT' and the second gets the voucher number, whatever
            // the columns are named in that table.
            Ejecutar(datos, insertar.arg(tabla, clave, llevadas, QStringLiteral("000100000001A"),
                                         QString::fromLatin1(c.valores[i])));
            // Each row's identity is recorded in writing order and is what the reads are compared
            // with.
            escritos << QString::number(datos.UltimoIdentity());
            // After the first row, a row of another voucher is written, so the IDs of the voucher
            // under test are not consecutive.
            if (i == 0)
                Ejecutar(datos, insertar.arg(tabla, clave, llevadas, QStringLiteral("000100000000A"),
                                             QString::fromLatin1(c.valores[0])));
        }
        if (HasFatalFailure()) return;
        const QStringList k = clave.split(QStringLiteral(", "));
        const QString donde =
            QStringLiteral(" FROM %1 WHERE %2 = '  OT' AND %3 = '000100000001A'").arg(tabla, k[0], k[1]);
        // The second statement reads only ID and the carried columns, so an index that holds them
        // all can answer it on its own; both forms must keep writing order.
        for (const QString& sql :
             {QStringLiteral("SELECT *") + donde, QStringLiteral("SELECT ID, ") + llevadas + donde}) {
            SCOPED_TRACE(sql.toStdString());
            QStringList leidos;
            RecordsetPtr rs = datos.AbrirRecordset(sql);
            for (; !rs->Eof(); rs->MoveNext()) leidos << rs->Fields(QStringLiteral("ID")).Value().toString();
            // Compares the IDs in the order read with the identities recorded at write time.
            EXPECT_EQ(leidos, escritos);
        }
    }
}

// Each test of this suite runs once per engine from prueba::Motores().
INSTANTIATE_TEST_SUITE_P(Motores, Esquema, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

// The SQL Server script: one batch per object, the procedure and function,
// and the copy kept in the tree is the one the code makes.
TEST(GuionSqlServer, HoldsEveryObjectAndMatchesTheCopyInTheTree) {
    const QString guion = db::GuionSqlServer();
    for (const QString& t : db::NombresTablas())
        EXPECT_TRUE(guion.contains(QStringLiteral("CREATE TABLE dbo.[") + t + QLatin1Char(']'))) << t.toStdString();
    for (const QString& v : db::NombresVistas())
        EXPECT_TRUE(guion.contains(QStringLiteral("CREATE OR ALTER VIEW dbo.[") + v + QLatin1Char(']')))
            << v.toStdString();
    EXPECT_TRUE(guion.contains(QStringLiteral("CREATE OR ALTER PROCEDURE dbo.KV_CrossTabOT")));
    EXPECT_TRUE(guion.contains(QStringLiteral("CREATE OR ALTER FUNCTION dbo.FN_SOLO_FECHA")));
    // The column name with a space must be bracketed and typed INT.
    EXPECT_TRUE(guion.contains(QStringLiteral("[NUMERO ASIENTO] INT")));
    EXPECT_FALSE(guion.contains(QStringLiteral("COLLATE SS")));
    EXPECT_FALSE(guion.contains(QStringLiteral("{")));
    // The script stored in the source tree must equal the generated one exactly.
    QFile copia(prueba::CarpetaFuentes() + QStringLiteral("/db/sqlserver/lumbra.sql"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly)) << "db/sqlserver/lumbra.sql is missing";
    // The whole text is compared, and a mismatch prints the command that writes the copy again.
    EXPECT_TRUE(QString::fromUtf8(copia.readAll()) == guion)
        << "db/sqlserver/lumbra.sql is out of date: build/bin/lumbra-demo --guion-sqlserver db/sqlserver/lumbra.sql";
}

}  // namespace
