// Conformance of the engines with SQL Server: one table of SQL Server
// statements, each with the rows it must give, run through clsDatos on every
// test engine (SQLite and PostgreSQL). Each statement is its own test, named
// after the engine and the construct, e.g. "PostgreSQL_05_LikeGuionBajo".
#include "library/datos/clsDatos.h"
#include "tests/library/datos/ayuda.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QDateTime>

#include <cmath>
#include <string>
#include <vector>

using namespace lumbra;

namespace {

using Filas = std::vector<std::vector<std::string>>;

// One conformance case. Its name ends the gtest name; antes may hold several statements separated
// by CR, run through Ejecutar; filas holds every expected row as strings produced by Texto.
struct Sentencia {
    const char* nombre;
    const char* antes;  // script run first through Ejecutar (nullptr: none)
    const char* sql;    // the statement whose rows are compared
    Filas filas;        // in order (every statement with several rows orders them)
};

// The fixture: six vouchers. TC, SUCURSAL and LETRA are code columns, some
// right-aligned to width 4 ("  OT"), some bare ("OT"); NOMBRE and OBS are
// ordinary text with mixed case, accents and trailing blanks.
const char* const kFilasFixture[] = {
    "INSERT INTO CONF (ID,TC,SUCURSAL,NUMERO,LETRA,NOMBRE,IMPORTE,FECHA,ESTADO,OBS) VALUES (1,'  OT','0001','00000001','   A','Juan Perez',100.5,'01/12/2026 10:00:00',1,'urgente')",
    "INSERT INTO CONF (ID,TC,SUCURSAL,NUMERO,LETRA,NOMBRE,IMPORTE,FECHA,ESTADO,OBS) VALUES (2,'  OT','0001','00000002','   B','JUAN PEREZ ',200,'15/12/2026',NULL,NULL)",
    "INSERT INTO CONF (ID,TC,SUCURSAL,NUMERO,LETRA,NOMBRE,IMPORTE,FECHA,ESTADO,OBS) VALUES (3,'  FC','0002','00000003','   A','maría lópez',50.25,'30/11/2026 23:59:59',2,'a''b')",
    "INSERT INTO CONF (ID,TC,SUCURSAL,NUMERO,LETRA,NOMBRE,IMPORTE,FECHA,ESTADO,OBS) VALUES (4,'OT','0002','00000004','A','Ana',0,'01/01/2027',3,'')",
    "INSERT INTO CONF (ID,TC,SUCURSAL,NUMERO,LETRA,NOMBRE,IMPORTE,FECHA,ESTADO,OBS) VALUES (5,'NCPE','0001','00000005','   A','ana ',-10,'31/12/2026',1,'50%')",
    "INSERT INTO CONF (ID,TC,SUCURSAL,NUMERO,LETRA,NOMBRE,IMPORTE,FECHA,ESTADO,OBS) VALUES (6,'  fc','0003','00000006','   B','Bruno_x',75,'15/06/2026',NULL,'x_y')",
};

// clang-format off
const std::vector<Sentencia> kSentencias = {
    // comparisons of ordinary text: case and trailing blanks ignored
    {"IgualSinCasoNiBlancosFinales", nullptr, "SELECT ID FROM CONF WHERE NOMBRE = 'juan perez' ORDER BY ID", {{"1"}, {"2"}}},
    {"IgualConBlancosEnElLiteral", nullptr, "SELECT ID FROM CONF WHERE NOMBRE = 'Ana   ' ORDER BY ID", {{"4"}, {"5"}}},
    {"BlancosInicialesCuentan", nullptr, "SELECT ID FROM CONF WHERE NOMBRE = ' Ana' ORDER BY ID", {}},
    {"DistintoSinCaso", nullptr, "SELECT ID FROM CONF WHERE NOMBRE <> 'JUAN PEREZ' ORDER BY ID", {{"3"}, {"4"}, {"5"}, {"6"}}},
    {"MenorYMayorSinCaso", nullptr, "SELECT ID FROM CONF WHERE NOMBRE < 'b' OR NOMBRE > 'M' ORDER BY ID", {{"3"}, {"4"}, {"5"}}},
    {"BetweenSinCaso", nullptr, "SELECT ID FROM CONF WHERE NOMBRE BETWEEN 'a' AND 'B' ORDER BY ID", {{"4"}, {"5"}}},
    {"InSinCaso", nullptr, "SELECT ID FROM CONF WHERE NOMBRE IN ('ANA', 'bruno_X') ORDER BY ID", {{"4"}, {"5"}, {"6"}}},
    {"AcentosSinCaso", nullptr, "SELECT ID FROM CONF WHERE NOMBRE = 'MARÍA LÓPEZ' ORDER BY ID", {{"3"}}},
    {"AcentosCuentan", nullptr, "SELECT ID FROM CONF WHERE NOMBRE = 'maria lopez' ORDER BY ID", {}},
    {"LikePorcentaje", nullptr, "SELECT ID FROM CONF WHERE NOMBRE LIKE 'juan%' OR NOMBRE LIKE '%PEREZ' ORDER BY ID", {{"1"}, {"2"}}},
    {"LikeGuionBajo", nullptr, "SELECT ID FROM CONF WHERE NOMBRE LIKE 'an_' ORDER BY ID", {{"4"}, {"5"}}},
    {"LikeSobreDatosConComodines", nullptr, "SELECT ID FROM CONF WHERE OBS LIKE 'x_y' OR OBS LIKE '50%' ORDER BY ID", {{"5"}, {"6"}}},
    {"NotLike", nullptr, "SELECT ID FROM CONF WHERE NOMBRE NOT LIKE '%A%' ORDER BY ID", {{"6"}}},
    {"LikeConAcentosSinCaso", nullptr, "SELECT ID FROM CONF WHERE dbo.CONF.NOMBRE LIKE '%LÓP%' ORDER BY ID", {{"3"}}},
    {"LikeSobreFuncionCorcheteYCalificado", nullptr,
     "SELECT c.ID FROM CONF c WHERE LTRIM(c.TC) LIKE 'o%' OR [NOMBRE] LIKE 'BRUNO%' OR c.OBS LIKE 'URG' + '%' ORDER BY c.ID",
     {{"1"}, {"2"}, {"4"}, {"6"}}},
    // several "%": a piece that matches early must give way to a later match
    {"LikeVariosPorcentajesRetrocede", nullptr,
     "SELECT ID FROM CONF WHERE NOMBRE LIKE '%a%e%z' OR NOMBRE LIKE 'j%n%r%z' ORDER BY ID", {{"1"}, {"2"}, {"3"}}},
    {"LikeGuionBajoTrasPorcentaje", nullptr, "SELECT ID FROM CONF WHERE NOMBRE LIKE '%_n_' ORDER BY ID", {{"4"}, {"5"}}},
    {"LikeEscapeEntrePorcentajes", nullptr, "SELECT ID FROM CONF WHERE OBS LIKE '%!_%' ESCAPE '!' OR OBS LIKE '%0!%' ESCAPE '!' ORDER BY ID", {{"5"}, {"6"}}},
    {"LikeSobreNumero", nullptr, "SELECT ID FROM CONF WHERE ID LIKE '3%' ORDER BY ID", {{"3"}}},
    {"OrderBySinCaso", nullptr, "SELECT ID FROM CONF ORDER BY NOMBRE, ID", {{"4"}, {"5"}, {"6"}, {"1"}, {"2"}, {"3"}}},
    {"OrderByDescSinCaso", nullptr, "SELECT ID FROM CONF WHERE ID IN (1, 4, 6) ORDER BY NOMBRE DESC", {{"1"}, {"6"}, {"4"}}},
    {"GroupBySinCaso", nullptr, "SELECT MIN(ID) AS M, COUNT(*) AS N FROM CONF GROUP BY NOMBRE ORDER BY 1", {{"1", "2"}, {"3", "1"}, {"4", "2"}, {"6", "1"}}},
    {"DistinctSinCaso", nullptr, "SELECT COUNT(*) AS N FROM (SELECT DISTINCT NOMBRE FROM CONF) X", {{"4"}}},
    {"ExistsCorrelacionado", nullptr,
     "SELECT ID FROM CONF c WHERE EXISTS (SELECT 1 FROM CONF d WHERE d.NOMBRE = c.NOMBRE AND d.ID <> c.ID) ORDER BY ID",
     {{"1"}, {"2"}, {"4"}, {"5"}}},
    {"CaseWhenSinCaso", nullptr, "SELECT ID, CASE WHEN NOMBRE = 'ANA' THEN 'si' ELSE 'no' END AS X FROM CONF WHERE ID IN (3, 5) ORDER BY ID",
     {{"3", "no"}, {"5", "si"}}},
    // code columns: right-aligned or bare, blanks on either side and case ignored
    {"CodigoBareYAjustado", nullptr, "SELECT ID FROM CONF WHERE TC = 'OT' ORDER BY ID", {{"1"}, {"2"}, {"4"}}},
    {"CodigoAjustadoYBare", nullptr, "SELECT ID FROM CONF WHERE TC = '  OT' ORDER BY ID", {{"1"}, {"2"}, {"4"}}},
    {"CodigoSinCaso", nullptr, "SELECT ID FROM CONF WHERE TC = 'fc' ORDER BY ID", {{"3"}, {"6"}}},
    {"CodigoIn", nullptr, "SELECT ID FROM CONF WHERE TC IN ('  OT', 'ncpe') ORDER BY ID", {{"1"}, {"2"}, {"4"}, {"5"}}},
    {"CodigoDistinto", nullptr, "SELECT ID FROM CONF WHERE TC <> 'OT' ORDER BY ID", {{"3"}, {"5"}, {"6"}}},
    {"CodigoLetraUnCaracter", nullptr, "SELECT ID FROM CONF WHERE LETRA = 'A' ORDER BY ID", {{"1"}, {"3"}, {"4"}, {"5"}}},
    {"CodigoGroupBy", nullptr, "SELECT MIN(ID) AS M, COUNT(*) AS N FROM CONF GROUP BY TC ORDER BY 1", {{"1", "3"}, {"3", "2"}, {"5", "1"}}},
    {"CodigoDistinct", nullptr, "SELECT COUNT(*) AS N FROM (SELECT DISTINCT TC FROM CONF) X", {{"3"}}},
    {"CodigoOrderBy", nullptr, "SELECT ID FROM CONF ORDER BY TC, ID", {{"3"}, {"6"}, {"5"}, {"1"}, {"2"}, {"4"}}},
    {"CodigoJoin", nullptr, "SELECT a.ID FROM CONF a INNER JOIN CONF b ON a.TC = b.TC WHERE b.ID = 4 ORDER BY a.ID", {{"1"}, {"2"}, {"4"}}},
    {"CodigoHaving", nullptr, "SELECT COUNT(*) AS N FROM CONF GROUP BY TC HAVING COUNT(*) > 1 ORDER BY 1", {{"2"}, {"3"}}},
    // SQL Server constructs
    {"WithNolock", nullptr, "SELECT COUNT(*) AS N FROM CONF with(nolock) WHERE ESTADO IS NULL", {{"2"}}},
    {"NolockSinWith", nullptr, "SELECT c.ID FROM CONF c (nolock) INNER JOIN CONF d WITH (NOLOCK) ON c.ID = d.ID WHERE c.ID = 1", {{"1"}}},
    {"Top", nullptr, "SELECT TOP 2 ID FROM CONF ORDER BY ID DESC", {{"6"}, {"5"}}},
    {"TopCero", nullptr, "SELECT TOP 0 ID FROM CONF", {}},
    {"TopEnSubconsulta", nullptr, "SELECT ID FROM CONF WHERE ID = (SELECT TOP 1 ID FROM CONF WHERE TC = 'OT' ORDER BY IMPORTE DESC)", {{"2"}}},
    {"GetDate", nullptr, "SELECT CASE WHEN getDate() > '01/01/2020' THEN 1 ELSE 0 END AS X", {{"1"}}},
    {"ConvertEntero", nullptr, "SELECT CONVERT(int, SUCURSAL) + 1 AS X FROM CONF WHERE ID = 3", {{"3"}}},
    {"ConvertFecha103", nullptr, "SELECT CONVERT(varchar(10), FECHA, 103) AS X FROM CONF WHERE ID = 3", {{"30/11/2026"}}},
    {"Cast", nullptr, "SELECT 'Nro: ' + CAST(ID AS varchar(20)) AS X FROM CONF WHERE ID = 6", {{"Nro: 6"}}},
    {"IsNull", nullptr, "SELECT ID, ISNULL(ESTADO, 0) AS E, ISNULL(OBS, '-') AS O FROM CONF WHERE ID IN (2, 6) ORDER BY ID", {{"2", "0", "-"}, {"6", "0", "x_y"}}},
    {"CharIndexSinCaso", nullptr, "SELECT ID FROM CONF WHERE CHARINDEX('PEREZ', NOMBRE) > 0 ORDER BY ID", {{"1"}, {"2"}}},
    {"CharIndexDesde", nullptr, "SELECT CHARINDEX('a', NOMBRE, 2) AS P, CHARINDEX('z', NOMBRE) AS Q FROM CONF WHERE ID = 4", {{"3", "0"}}},
    {"Substring", nullptr, "SELECT ID, SUBSTRING(NOMBRE, 1, 4) AS S FROM CONF WHERE SUBSTRING(NOMBRE, 1, 4) = 'JUAN' ORDER BY ID", {{"1", "Juan"}, {"2", "JUAN"}}},
    {"SubstringDeCodigo", nullptr, "SELECT ID FROM CONF WHERE SUBSTRING(NUMERO, 1, 7) = '0000000' AND SUBSTRING(NUMERO, 8, 1) = '3'", {{"3"}}},
    {"LtrimRtrim", nullptr, "SELECT ID FROM CONF WHERE LTRIM(RTRIM(TC)) = 'ot' ORDER BY ID", {{"1"}, {"2"}, {"4"}}},
    {"Len", nullptr, "SELECT LEN(NOMBRE) AS A, LEN(TC) AS B FROM CONF WHERE ID = 2", {{"10", "4"}}},
    {"MasEntreTextos", nullptr, "SELECT '[' + LTRIM(TC) + ']' + NOMBRE AS X FROM CONF WHERE ID IN (1, 4) ORDER BY ID", {{"[OT]Juan Perez"}, {"[OT]Ana"}}},
    {"MasEntreColumnasDeTexto", nullptr, "SELECT TC + SUCURSAL + NUMERO AS X FROM CONF WHERE ID = 1", {{"  OT000100000001"}}},
    {"MasEntreNumeros", nullptr, "SELECT ID + ESTADO AS X FROM CONF WHERE ID = 3", {{"5"}}},
    {"AliasIgualExpresion", nullptr, "SELECT Codigo = ID, [Nombre Completo] = NOMBRE, Total = IMPORTE * 2 FROM CONF WHERE ID = 3", {{"3", "maría lópez", "100.5"}}},
    {"NombresEntreCorchetes", nullptr, "SELECT [ID], [NOMBRE] FROM [CONF] WHERE [TC] = 'NCPE'", {{"5", "ana "}}},
    {"PrefijoDbo", nullptr, "SELECT dbo.CONF.ID FROM dbo.CONF WHERE dbo.CONF.ID = 6", {{"6"}}},
    {"FechaDiaPrimero", nullptr, "SELECT ID FROM CONF WHERE FECHA >= '01/12/2026' AND FECHA < '     16/12/2026' ORDER BY ID", {{"1"}, {"2"}}},
    {"FechaConHora", nullptr, "SELECT ID FROM CONF WHERE FECHA = '30/11/2026 23:59:59' OR FECHA BETWEEN '1/12/2026 10:00' AND '01/12/2026 10:00:00' ORDER BY ID", {{"1"}, {"3"}}},
    {"FechaLeida", nullptr, "SELECT FECHA FROM CONF WHERE ID = 3", {{"2026-11-30 23:59:59"}}},
    {"DateDiffDateAddYearMonth", nullptr,
     "SELECT DATEDIFF(day, '01/12/2026', FECHA) AS D, YEAR(DATEADD(day, 1, FECHA)) AS Y, MONTH(FECHA) AS M FROM CONF WHERE ID = 5",
     {{"30", "2027", "12"}}},
    {"UpperUnicode", nullptr, "SELECT UPPER(NOMBRE) AS X FROM CONF WHERE ID = 3", {{"MARÍA LÓPEZ"}}},
    {"Suma", nullptr, "SELECT SUM(IMPORTE) AS S FROM CONF", {{"415.75"}}},
    {"Round", nullptr, "SELECT ROUND(IMPORTE, 0) AS R FROM CONF WHERE ID = 1", {{"101"}}},
    {"SelectSinFrom", nullptr, "SELECT 1 AS X", {{"1"}}},
    {"Union", nullptr, "SELECT ID FROM CONF WHERE ID = 1 UNION SELECT ID FROM CONF WHERE ID = 2 ORDER BY ID", {{"1"}, {"2"}}},
    // statements that change data, checked by a query after them
    {"DeleteSinFrom", "DELETE CONF WHERE TC = 'fc'", "SELECT ID FROM CONF ORDER BY ID", {{"1"}, {"2"}, {"4"}, {"5"}}},
    {"UpdateConCodigo", "UPDATE CONF SET ESTADO = 9 WHERE TC = 'OT'", "SELECT ID FROM CONF WHERE ESTADO = 9 ORDER BY ID", {{"1"}, {"2"}, {"4"}}},
    {"IfNotExistsInsert",
     "if not exists(select ID from CONF where NOMBRE = 'ANA')  INSERT INTO CONF(ID,TC,NOMBRE) VALUES (7,'OT','Nueva')\r"
     "if not exists(select ID from CONF where NOMBRE = 'zeta')  INSERT INTO CONF(ID,TC,NOMBRE) VALUES (8,'  OT','zeta')",
     "SELECT ID FROM CONF WHERE ID > 6 ORDER BY ID", {{"8"}}},
    {"Identity", "INSERT INTO CONF_AUX (TEXTO) VALUES ('a')\rINSERT INTO CONF_AUX (TEXTO) VALUES ('b')",
     "SELECT @@IDENTITY AS ID FROM CONF_AUX", {{"2"}, {"2"}}},
    {"ExecProcedimiento", nullptr, "EXEC CONF_PROC 'OT'", {{"1"}, {"2"}, {"4"}}},
    {"AdminPrefijo", nullptr, "SELECT COUNT(*) AS N FROM @ADMIN_CONF WITH(NOLOCK) WHERE TC = 'NCPE'", {{"1"}}},
};
// clang-format on

std::string Texto(const QVariant& v) {
    // Turns one field value into the string the Filas tables use, so every engine's types compare
    // alike. An invalid or null value gives "NULL".
    if (!v.isValid() || v.isNull()) return "NULL";
    // Switches on the runtime type, because the same column can come back as a date, a double or
    // text depending on the engine.
    switch (v.metaType().id()) {
        // Gives the form FechaLeida expects, e.g. "2026-11-30 23:59:59".
        case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        // A date-only value gets " 00:00:00" appended, so it matches what a datetime at midnight
        // would give.
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00";
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // Whole numbers print as plain integers, e.g. 101.0 gives "101" as Round expects. The
            // 1e15 bound keeps the value exactly representable and inside long long before the
            // cast.
            if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string((long long)d);
            // Other values keep 15 significant digits, e.g. 415.75 gives "415.75" rather than a
            // long binary expansion.
            return QString::number(d, 'g', 15).toStdString();
        }
        // Booleans compare as "1"/"0", the same as integer columns.
        case QMetaType::Bool: return v.toBool() ? "1" : "0";
        default: break;
    }
    // Everything else is read as text, which is how PostgreSQL's numeric values arrive.
    const QString s = v.toString();
    // numeric text of PostgreSQL's numeric type
    bool ok = false;
    // Text that parses as a number is normalized only if it has a '.' and no blank. So "100.5000"
    // gives "100.5" and "101.0000" gives "101", while codes such as "00000001" (no dot) and values
    // with blanks keep their exact text.
    const double d = s.toDouble(&ok);
    if (ok && s.contains(u'.') && !s.contains(u' ')) {
        if (d == std::floor(d)) return std::to_string((long long)d);
        return QString::number(d, 'g', 15).toStdString();
    }
    // Ordinary text is returned as is, with leading and trailing blanks, e.g. "  OT000100000001"
    // or "ana ".
    return s.toStdString();
}

// One test instance: the engine and the position of its statement in kSentencias.
struct Parametro {
    Motor motor;
    size_t indice;
};

// Lets gtest print a parameter on failure as the engine name and the statement instead of raw
// bytes.
void PrintTo(const Parametro& p, std::ostream* os) {
    *os << prueba::NombreMotor(p.motor) << ": " << kSentencias[p.indice].sql;
}

// Builds every engine paired with every statement, engine in the outer loop, so each statement
// runs once per engine from prueba::Motores.
std::vector<Parametro> Parametros() {
    std::vector<Parametro> p;
    for (Motor m : prueba::Motores())
        for (size_t i = 0; i < kSentencias.size(); ++i) p.push_back({m, i});
    return p;
}

// Builds the instance name as the engine name, a 1-based index padded to two digits, and the
// statement name, e.g. the first entry ends in "_01_IgualSinCasoNiBlancosFinales". Names must be
// unique, which the index guarantees.
std::string NombreParametro(const ::testing::TestParamInfo<Parametro>& info) {
    // Eight bytes hold up to seven digits plus the terminator, well beyond the table's size;
    // snprintf truncates rather than overflowing.
    char numero[8];
    std::snprintf(numero, sizeof numero, "%02zu", info.param.indice + 1);
    return std::string(prueba::NombreMotor(info.param.motor)) + "_" + numero + "_" +
           kSentencias[info.param.indice].nombre;
}

// Each parameter gets a fresh fixture: an empty database on its engine, the two tables, the six
// rows and the CONF_PROC procedure. Earlier cases that change data cannot affect later ones.
class Conformidad : public prueba::BaseProcesoCon<Parametro> {
protected:
    void SetUp() override {
        const Motor m = GetParam().motor;
        prueba::ConectarBaseVacia(datos, m);
        // An ASSERT inside ConectarBaseVacia only leaves that helper. The fatal failure is checked
        // here so SetUp stops before using a connection that did not open.
        if (HasFatalFailure()) return;
        PrepararMotor(datos);
        // Column types differ per engine while the statements stay the same. Code columns (TC,
        // SUCURSAL, NUMERO, LETRA) get the SSCODIGO collation, ordinary text (NOMBRE, OBS) gets
        // SSTEXTO, and FECHA gets a real date type.
        const bool pg = m == Motor::PostgreSQL;
        const QString texto = pg ? "bpchar COLLATE sstexto" : "TEXT COLLATE SSTEXTO";
        const QString codigo = pg ? "bpchar COLLATE sscodigo" : "TEXT COLLATE SSCODIGO";
        const QString fecha = pg ? "timestamp" : "DATETIME";
        const QString identidad =
            pg ? "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
        // The arguments fill %1 with the code type, %2 with the text type and %3 with the date
        // type, in that order. The streamed Error() shows the connection's first error if creation
        // fails.
        ASSERT_TRUE(datos.Ejecutar(
            QStringLiteral("CREATE TABLE CONF (ID integer PRIMARY KEY, TC %1, SUCURSAL %1, NUMERO %1, LETRA %1, "
                           "NOMBRE %2, IMPORTE numeric(19,4), FECHA %3, ESTADO integer, OBS %2)")
                .arg(codigo, texto, fecha)))
            << Error();
        // CONF_AUX has an engine-generated ID, so the Identity case can read the value of the last
        // insert through @@IDENTITY.
        ASSERT_TRUE(datos.Ejecutar(QStringLiteral("CREATE TABLE CONF_AUX (ID %1, TEXTO %2)").arg(identidad, texto)))
            << Error();
        // The fixture rows are SQL Server text, with day-first dates and right-aligned codes,
        // passed through Ejecutar like any other statement. The failing row is printed with the
        // error.
        for (const char* f : kFilasFixture) ASSERT_TRUE(datos.Ejecutar(QString::fromUtf8(f))) << Error() << " " << f;
        // Registers CONF_PROC for the ExecProcedimiento case: "EXEC CONF_PROC 'OT'" reaches this
        // lambda with 'OT' as the first argument, bound to the ? placeholder. With no arguments,
        // args.value(0) yields an empty QString.
        clsDatos::RegistrarProcedimiento("CONF_PROC", [](clsDatos& d, const QStringList& args) {
            return d.AbrirRecordsetParametros("SELECT ID FROM CONF WHERE TC = ? ORDER BY ID", {args.value(0)});
        });
        // With this empty admin name, the AdminPrefijo case expects @ADMIN_CONF to read the table
        // CONF.
        datos.SetNombreAdmin(QString());
    }
    // Reports the first error on the active connection, or an empty string when there is none,
    // because value(0) falls back to a default-constructed error.
    std::string Error() { return datos.ConexionActiva().Errors().value(0).Descripcion.toStdString(); }
    clsDatos datos;
};

TEST_P(Conformidad, DaLasFilasDeSQLServer) {
    const Sentencia& s = kSentencias[GetParam().indice];
    SCOPED_TRACE(s.sql);
    // The setup script runs before the query. The ASSERT ends the test if it fails, and the
    // message shows the translated text next to the error.
    if (s.antes) {
        ASSERT_TRUE(datos.Ejecutar(QString::fromUtf8(s.antes)))
            << Error() << "\nRUN: " << datos.AdaptarSQL(s.antes).toStdString();
    }
    Filas obtenidas;
    try {
        // Reads every row and every field through Texto, so the comparison is against strings
        // whatever types the engine returns.
        RecordsetPtr rs = datos.AbrirRecordset(QString::fromUtf8(s.sql));
        while (!rs->Eof()) {
            std::vector<std::string> fila;
            for (int i = 0; i < rs->FieldCount(); ++i) fila.push_back(Texto(rs->ValorCampo(i)));
            obtenidas.push_back(fila);
            rs->MoveNext();
        }
    } catch (const ErrorLibreria& e) {
        FAIL() << e.Numero << " " << e.Descripcion.toStdString() << "\nRUN: " << datos.AdaptarSQL(s.sql).toStdString();
    }
    // Rows are compared in order and in full. Every multi-row case has an ORDER BY, except
    // Identity, whose two rows are both "2".
    EXPECT_EQ(obtenidas, s.filas) << "RUN: " << datos.AdaptarSQL(s.sql).toStdString();
}

// Instances are named "Motores/Conformidad.DaLasFilasDeSQLServer/" followed by NombreParametro's
// name, so a single engine or construct can be selected with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Motores, Conformidad, ::testing::ValuesIn(Parametros()), NombreParametro);

}  // namespace
