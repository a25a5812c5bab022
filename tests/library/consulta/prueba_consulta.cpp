// The lookup list without its window: the statement it runs, the rows it
// reads, the narrowing by typed text and what a choice leaves behind.
#include "library/consulta/DefinicionConsulta.h"
#include "library/consulta/clsConsulta.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// The fixture writes a definitions file with two entries: title, table, bar-delimited column list
// and an optional condition. It then points c_ at that file. carpeta_ is built before SetUp runs,
// so its paths are ready there.
class Preparar : public prueba::BaseProceso {
protected:
    void SetUp() override {
        apoyo::EscribirDefiniciones(carpeta_.Definiciones(),
                                    {{"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
                                     {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|", "TITULO = 0"}});
        c_.ArchivoDefiniciones = carpeta_.Definiciones();
    }
    apoyo::CarpetaPrivada carpeta_;
    clsConsulta c_;
};

TEST_F(Preparar, TablaConDefinicion) {
    c_.CampoClave = QStringLiteral("IDTECNICO");
    // The lowercase name still finds the V_TA_TECNICOS definition, while Tabla and the statement
    // keep the caller's spelling.
    PeticionConsulta p = c_.Preparar(QStringLiteral("v_ta_tecnicos"));
    // "with(nolock)" follows the table and "ORDER BY 1" ends the built statement, so rows sort by
    // the first listed column.
    EXPECT_EQ(p.Sentencia, QStringLiteral("SELECT NOMBRE, IDTECNICO FROM v_ta_tecnicos with(nolock) ORDER BY 1"));
    EXPECT_EQ(p.Titulo, QStringLiteral("TECNICOS"));
    EXPECT_EQ(p.Tabla, QStringLiteral("v_ta_tecnicos"));
    EXPECT_EQ(p.CampoClave, QStringLiteral("IDTECNICO"));

    // The key column is added when the definition does not show it; the
    // definition's condition and the caller's go together.
    c_.CampoClave = QStringLiteral("CODIGO");
    // The fifth argument is the caller's condition. Its leading WHERE is dropped, and both it and
    // the definition's condition are parenthesised and joined with AND.
    p = c_.Preparar(QStringLiteral("MA_CUENTAS"), nullptr, QString(), QString(),
                    QStringLiteral(" WHERE (tipovista = '' or tipovista is null)"));
    EXPECT_EQ(p.Sentencia, QStringLiteral("SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS with(nolock) WHERE (TITULO = 0) "
                                          "AND ((tipovista = '' or tipovista is null)) ORDER BY 1"));
    // With no caller condition, the definition's condition goes in bare, without parentheses.
    p = c_.Preparar(QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(p.Sentencia,
              QStringLiteral("SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS with(nolock) WHERE TITULO = 0 ORDER BY 1"));
}

TEST_F(Preparar, ColumnasYSentencias) {
    c_.CampoClave = QStringLiteral("SUCURSAL");
    const QStringList columnas{QStringLiteral("CODIGO")};
    // The column list passed is used, with the key SUCURSAL appended. A condition given without
    // WHERE gets one added.
    PeticionConsulta p = c_.Preparar(QStringLiteral("MA_CUENTASSUC"), &columnas, QString(), QString(),
                                     QStringLiteral("DADA_DE_BAJA = 0"));
    EXPECT_EQ(p.Sentencia,
              QStringLiteral("SELECT CODIGO, SUCURSAL FROM MA_CUENTASSUC with(nolock) WHERE DADA_DE_BAJA = "
                             "0 ORDER BY 1"));
    // There is no definition for this table, so the title falls back to the table name.
    EXPECT_EQ(p.Titulo, QStringLiteral("MA_CUENTASSUC"));

    // No definition: the caller's statement names the columns (empty ones
    // dropped); without it, every column.
    c_.CampoClave = QStringLiteral("CODIGO");
    // The sixth argument is a caller's SELECT. Only its column list is taken, and the empty entry
    // before CODIGO is dropped.
    p = c_.Preparar(QStringLiteral("XYZ"), nullptr, QString(), QString(), QString(),
                    QStringLiteral("select ,CODIGO from XYZ "));
    EXPECT_EQ(p.Sentencia, QStringLiteral("SELECT CODIGO FROM XYZ with(nolock) ORDER BY 1"));
    p = c_.Preparar(QStringLiteral("XYZ"));
    EXPECT_EQ(p.Sentencia, QStringLiteral("SELECT * FROM XYZ with(nolock) ORDER BY 1"));

    // A statement is run as it is.
    c_.MultiSeleccion = true;
    // A full SELECT passed as the table runs unchanged, and Tabla becomes the name after FROM. The
    // seventh argument, a comma list, becomes Preseleccion with blanks trimmed.
    p = c_.Preparar(QStringLiteral("SELECT DESCRIPCION,CODIGOESTADO FROM V_TA_STATUS ORDER BY DESCRIPCION"), nullptr,
                    QString(), QString(), QString(), QString(), QStringLiteral("1, 3"));
    EXPECT_EQ(p.Sentencia, QStringLiteral("SELECT DESCRIPCION,CODIGOESTADO FROM V_TA_STATUS ORDER BY DESCRIPCION"));
    EXPECT_EQ(p.Tabla, QStringLiteral("V_TA_STATUS"));
    // The MultiSeleccion flag set on c_ is carried into the request.
    EXPECT_TRUE(p.MultiSeleccion);
    EXPECT_EQ(p.Preseleccion, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

    // A name with a semicolon is neither a plain table name nor a query statement, so Preparar
    // throws instead of building a statement.
    EXPECT_THROW(c_.Preparar(QStringLiteral("T; DROP TABLE X")), ErrorLibreria);
    // The select list is split on commas and trimmed, and '*' is kept as a column.
    EXPECT_EQ(ColumnasDeSentencia(QStringLiteral("select  * ,CODIGO from XYZ ")),
              (QStringList{QStringLiteral("*"), QStringLiteral("CODIGO")}));
    EXPECT_TRUE(EsSentenciaConsulta(QStringLiteral("  Select * from t")));
    // SELECT must stand as a whole word. Leading blanks and mixed case are accepted, but a longer
    // word that starts with it is not.
    EXPECT_FALSE(EsSentenciaConsulta(QStringLiteral("SELECTOS")));
}

TEST_F(Preparar, AnchosDelArchivo) {
    QFile f(carpeta_.Anchos());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One line: the quoted table name, then quoted widths separated by bars with a trailing bar,
    // ended by CRLF.
    f.write("\"V_TA_TECNICOS\",\"1500|750.5|\"\r\n");
    f.close();
    // The mixed-case name still finds the upper-case line. The trailing bar adds no empty width,
    // so two widths come back, and 750.5 is read with its point.
    const PeticionConsulta p = c_.Preparar(QStringLiteral("V_TA_Tecnicos"));
    ASSERT_EQ(p.Anchos.size(), 2u);
    EXPECT_DOUBLE_EQ(p.Anchos[0], 1500.0);
    EXPECT_DOUBLE_EQ(p.Anchos[1], 750.5);
}

// A file others can write is not believed: neither its columns nor its
// conditions reach a statement.
TEST_F(Preparar, ArchivoAjeno) {
    // Adding group write to the definitions file makes Preparar ignore it: the result is SELECT *
    // with no TITULO condition, as for an undefined table.
    QFile::setPermissions(carpeta_.Definiciones(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteGroup);
    c_.CampoClave = QStringLiteral("CODIGO");
    EXPECT_EQ(c_.Preparar(QStringLiteral("MA_CUENTAS")).Sentencia,
              QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) ORDER BY 1"));
}

TEST(FiltroConsulta, EscribirAcotaLaLista) {
    ModeloConsulta m;
    // The last argument 1 makes the second column, CODIGO, the key that Clave() returns.
    m.Cargar({QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")},
             {{QStringLiteral("Perez Juan"), QStringLiteral("   1")},
              {QStringLiteral("Gomez Ana"), QStringLiteral("   2")},
              {QStringLiteral("Juarez"), QStringLiteral("  12")}},
             1);
    FiltroConsulta f;
    f.setSourceModel(&m);
    EXPECT_EQ(f.rowCount(), 3);
    // "ju" matches Perez Juan and Juarez but not Gomez Ana, a case-insensitive match inside any
    // word.
    f.SetTexto(QStringLiteral("ju"));
    EXPECT_EQ(f.rowCount(), 2);
    f.SetTexto(QStringLiteral(" JUAN  perez "));  // words in any order, any case
    ASSERT_EQ(f.rowCount(), 1);
    // FilaOrigen maps a filtered row back to the model's row; Perez Juan is model row 0.
    EXPECT_EQ(f.FilaOrigen(0), 0);
    f.SetTexto(QStringLiteral("12"));  // any column
    ASSERT_EQ(f.rowCount(), 1);
    EXPECT_EQ(m.Clave(f.FilaOrigen(0)), QStringLiteral("  12"));
    f.SetTexto(QStringLiteral("zz"));
    EXPECT_EQ(f.rowCount(), 0);
    // A row beyond the filtered rows maps to -1.
    EXPECT_EQ(f.FilaOrigen(0), -1);
    // Empty text shows every row again.
    f.SetTexto(QString());
    EXPECT_EQ(f.rowCount(), 3);

    m.SetMarcable(true);
    // Keys are compared with surrounding blanks ignored on both sides: "2" finds "   2" and " 12 "
    // finds "  12", so rows 1 and 2 are marked.
    m.MarcarClaves({QStringLiteral("2"), QStringLiteral(" 12 ")});
    EXPECT_EQ(m.FilasMarcadas(), (std::vector<int>{1, 2}));
    // A marked row reports Qt::Checked through CheckStateRole on column 0.
    EXPECT_EQ(m.data(m.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// Mostrar on each engine, the choice made by a presenter.
class Mostrar : public prueba::BaseProcesoCon<Motor> {
protected:
    // Connects to the engine given by the test parameter. It fills TA_STATUS with three states and
    // MA_CUENTASSUC with two rows, one with DADA_DE_BAJA 0 and one with 1.
    void SetUp() override {
        apoyo::ConectarConEsquema(GetParam());
        for (const char* e : {"('   1', 'Abierta', 1)", "('   2', 'En curso', 2)", "('   3', 'Cerrada', 3)"})
            apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ") +
                            QLatin1String(e));
        apoyo::Ejecutar(
            QStringLiteral("INSERT INTO MA_CUENTASSUC (SUCURSAL, CODIGO, NOMBRE, DADA_DE_BAJA) VALUES "
                           "('S1', 'C100', 'Casa central', 0)"));
        apoyo::Ejecutar(
            QStringLiteral("INSERT INTO MA_CUENTASSUC (SUCURSAL, CODIGO, NOMBRE, DADA_DE_BAJA) VALUES "
                           "('S2', 'C200', 'Sucursal baja', 1)"));
    }
    apoyo::CarpetaPrivada carpeta_;
};

// The statement sorts by description, so the listed order is Abierta, Cerrada, En curso.
const QString Estados = QStringLiteral("SELECT DESCRIPCION,CODIGOESTADO FROM V_TA_STATUS ORDER BY DESCRIPCION");

TEST_P(Mostrar, EleccionSimple) {
    clsConsulta& c = Consulta();
    {
        // The presenter picks the row whose key is "2". What comes back is the key as stored,
        // padded to "   2".
        apoyo::Presentador p(apoyo::Presentador::PorClave(QStringLiteral("2")));
        c.CampoClave = QStringLiteral("CODIGOESTADO");
        c.Mostrar(Estados);
        EXPECT_EQ(c.Resultado, QStringLiteral("   2"));
        ASSERT_TRUE(c.Seleccionados);
        EXPECT_EQ(*c.Seleccionados, QStringList{QStringLiteral("   2")});
        ASSERT_EQ(p.filas.size(), 1);
        // p.filas[0] holds the rows listed for the first request: all three states, with Abierta
        // first by the ORDER BY.
        EXPECT_EQ(p.filas[0].size(), 3);
        EXPECT_EQ(p.filas[0][0].value(0), QStringLiteral("Abierta"));
    }
    {
        // A cancelled list clears Resultado and leaves Seleccionados empty.
        apoyo::Presentador p(apoyo::Presentador::Cancelar());
        c.Mostrar(Estados);
        EXPECT_EQ(c.Resultado, QString());
        EXPECT_FALSE(c.Seleccionados);
    }
    {
        // The column collection: its values of the chosen row.
        apoyo::Presentador p(apoyo::Presentador::Primera());
        c.CampoClave = QStringLiteral("SUCURSAL");
        c.Columnas = QStringList{QStringLiteral("CODIGO")};
        // Passing &c.Columnas uses the object's own column list. Resultado holds the key SUCURSAL,
        // and Seleccionados holds the values of those columns in the chosen row.
        c.Mostrar(QStringLiteral("MA_CUENTASSUC"), &c.Columnas, QString(), QString(),
                  QStringLiteral("DADA_DE_BAJA = 0"));
        // Only S1 passes DADA_DE_BAJA = 0, and the stored padding is trimmed before comparing.
        EXPECT_EQ(c.Resultado.trimmed(), QStringLiteral("S1"));
        ASSERT_TRUE(c.Seleccionados);
        EXPECT_EQ(c.Seleccionados->value(0).trimmed(), QStringLiteral("C100"));
        EXPECT_EQ(p.filas[0].size(), 1);
        // Clearing Columnas keeps the later Mostrar calls on c from reusing it.
        c.Columnas.clear();
    }
    {
        // No presenter: nothing is shown, the lookup counts as cancelled.
        const PresentadorConsulta previo = clsConsulta::EstablecerPresentador({});
        c.Mostrar(Estados);
        EXPECT_EQ(c.Resultado, QString());
        EXPECT_FALSE(c.Seleccionados);
        // The presenter is set through a static call, not on c, so the previous one is restored
        // before leaving the block.
        clsConsulta::EstablecerPresentador(previo);
    }
}

TEST_P(Mostrar, EleccionMultiple) {
    clsConsulta& c = Consulta();
    std::vector<int> marcadasAlAbrir;
    // The presenter records the rows marked when the list opens, marks row 0 too and returns every
    // marked row as the choice.
    apoyo::Presentador p([&](const PeticionConsulta&, ModeloConsulta& m) -> std::optional<std::vector<int>> {
        marcadasAlAbrir = m.FilasMarcadas();
        m.SetMarcada(0, true);  // Abierta
        return m.FilasMarcadas();
    });
    c.CampoClave = QStringLiteral("CODIGOESTADO");
    c.MultiSeleccion = true;
    // The preselection "3, 2" is the eighth argument here.
    c.Mostrar(Estados, nullptr, QString(), QString(), QString(), QString(), 0, QStringLiteral("3, 2"));
    // Rows are Abierta (1), Cerrada (3), En curso (2): 3 and 2 marked at the start.
    EXPECT_EQ(marcadasAlAbrir, (std::vector<int>{1, 2}));
    ASSERT_TRUE(c.Seleccionados);
    // Keys follow the returned row order: rows 0, 1 and 2 in description order hold keys 1, 3 and
    // 2.
    EXPECT_EQ(*c.Seleccionados, (QStringList{QStringLiteral("   1"), QStringLiteral("   3"), QStringLiteral("   2")}));
    EXPECT_FALSE(c.MultiSeleccion);  // one list only
    EXPECT_TRUE(p.peticiones[0].MultiSeleccion);
}

TEST_P(Mostrar, ConsultaQueFallaLlegaAlLlamador) {
    apoyo::Presentador p(apoyo::Presentador::Primera());
    Consulta().MultiSeleccion = true;
    EXPECT_THROW(Consulta().Mostrar(QStringLiteral("SELECT * FROM NO_EXISTE_TABLA")), ErrorLibreria);
    // Even when the query throws, MultiSeleccion is reset, and no request reaches the presenter.
    EXPECT_FALSE(Consulta().MultiSeleccion);
    EXPECT_TRUE(p.peticiones.isEmpty());
}

// The data layer's lookup of a table, shown through the lookup object: the
// key and the description of the chosen row come back; a cancelled list, or
// no list at all, gives back nothing.
TEST_P(Mostrar, ListaDeLaCapaDeDatos) {
    // Clears the data layer's handler so the first pass runs without one. Restaurar puts the
    // previous handler back on every exit, including the early return of a failed ASSERT.
    const clsDatos::ManejadorConsulta previo = clsDatos::SetManejadorConsulta({});
    struct Restaurar {
        clsDatos::ManejadorConsulta m;
        ~Restaurar() { clsDatos::SetManejadorConsulta(m); }
    } restaurar{previo};
    struct Caso {
        const char* nombre;
        QString columnas, descripcion, filtro;
        apoyo::Presentador::Eleccion elegir;
        QString clave, textoDescripcion;
        int filas;                // rows listed (-1: no list shown)
        QStringList encabezados;  // columns listed
    };
    // Headers are the columns given, then the description column unless it is already among them
    // (matched ignoring case, as in the second case), then the key SUCURSAL. No filter lists both
    // rows.
    const Caso casos[] = {
        {"descripcion aparte",
         QStringLiteral("CODIGO"),
         QStringLiteral("NOMBRE"),
         QStringLiteral("DADA_DE_BAJA = 0"),
         apoyo::Presentador::Primera(),
         QStringLiteral("S1"),
         QStringLiteral("Casa central"),
         1,
         {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("SUCURSAL")}},
        {"descripcion entre las columnas",
         QStringLiteral(" NOMBRE , CODIGO"),
         QStringLiteral("nombre"),
         QStringLiteral("WHERE DADA_DE_BAJA = 1"),
         apoyo::Presentador::Primera(),
         QStringLiteral("S2"),
         QStringLiteral("Sucursal baja"),
         1,
         {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), QStringLiteral("SUCURSAL")}},
        {"sin descripcion",
         QStringLiteral("NOMBRE"),
         QString(),
         QString(),
         apoyo::Presentador::PorClave(QStringLiteral("S2")),
         QStringLiteral("S2"),
         QString(),
         2,
         {QStringLiteral("NOMBRE"), QStringLiteral("SUCURSAL")}},
        {"cancelada",
         QStringLiteral("CODIGO"),
         QStringLiteral("NOMBRE"),
         QString(),
         apoyo::Presentador::Cancelar(),
         QString(),
         QString(),
         2,
         {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("SUCURSAL")}},
    };
    // The first pass runs with no handler. The second runs after InstalarMostrarConsulta(), which
    // stays installed for the rest of the test.
    for (int instalada = 0; instalada < 2; ++instalada) {
        if (instalada) InstalarMostrarConsulta();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (instalada ? "" : ", sin manejador"));
            apoyo::Presentador p(c.elegir);
            // clave goes in as the key field name and comes back as the chosen key. descripcion
            // goes in as the description field and comes back as its text.
            QString clave = QStringLiteral("SUCURSAL"), descripcion = c.descripcion;
            Datos().MostrarConsulta(QStringLiteral("MA_CUENTASSUC"), c.filtro, clave, descripcion, c.columnas);
            if (!instalada) {
                // Nothing shown: a cancelled lookup.
                EXPECT_TRUE(p.peticiones.isEmpty());
                EXPECT_EQ(clave, QString());
                EXPECT_EQ(descripcion, QString());
                continue;
            }
            ASSERT_EQ(p.peticiones.size(), 1);
            EXPECT_EQ(p.peticiones[0].Tabla, QStringLiteral("MA_CUENTASSUC"));
            EXPECT_EQ(p.peticiones[0].CampoClave, QStringLiteral("SUCURSAL"));
            QStringList encabezados;
            // Headers are compared upper-cased, so only the names and their order are checked.
            for (const QString& e : p.encabezados[0]) encabezados << e.toUpper();
            QStringList esperados;
            for (const QString& e : c.encabezados) esperados << e.toUpper();
            EXPECT_EQ(encabezados, esperados);
            EXPECT_EQ(p.filas[0].size(), c.filas);
            EXPECT_EQ(clave.trimmed(), c.clave);
            EXPECT_EQ(descripcion.trimmed(), c.textoDescripcion);
        }
    }
    // A table name that is not one never reaches the SQL.
    apoyo::Presentador p(apoyo::Presentador::Primera());
    QString clave = QStringLiteral("SUCURSAL"), descripcion;
    // A table name with a statement appended throws before anything runs, and the count of 2 below
    // shows no row was deleted.
    EXPECT_THROW(Datos().MostrarConsulta(QStringLiteral("MA_CUENTASSUC; DELETE FROM MA_CUENTASSUC"), QString(), clave,
                                         descripcion, QStringLiteral("CODIGO")),
                 ErrorLibreria);
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTASSUC")).trimmed(), QStringLiteral("2"));
}

// Each Mostrar test runs once for each engine from prueba::Motores(), named by
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Mostrar, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
