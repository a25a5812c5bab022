// Table lookup by a field's tag: the rules, the statement, the dialog.
#include "lookups/ConsultaTabla.h"
#include "lookups/ConsultasKVD.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Expected outputs of ReglasConsultaTabla for one table name. A null tablaDespues means the name
// must come back unchanged.
struct CasoRegla {
    const char* tabla;
    const char* columnas;
    const char* clave;
    const char* descripcion;
    const char* tablaDespues;
};

// Every listed table must match a rule and set columns, key and description. Matching ignores case
// and keeps brackets: "v_ta_cpte" is renamed like "TA_COMPROBANTES", and "[MA_CAMIONES]" matches.
// "v_ta_bancos" and "V_TA_Bancos" both match but give keys cased differently.
TEST(ReglasConsultaTabla, TablaDeReglas) {
    const CasoRegla casos[] = {
        {"TA_COMPROBANTES", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"v_ta_cpte", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", "", nullptr},
        {"V_TA_RETENCIONES", "DESCRIPCION", "IDRETENCION", "", nullptr},
        {"V_TA_UNIDADNEGOCIO", "DESCRIPCION", "CODIGO", "", nullptr},
        {"V_ta_PoliticaPrecios", "Descripcion", "codigo", "", nullptr},
        {"V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", "", nullptr},
        {"v_ta_bancos", "DESCRIPCION", "IDbanco", "", nullptr},
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", "", nullptr},
        {"V_TA_Tareas", "DESCRIPCION", "IDTarea", "", nullptr},
        {"V_TA_Deposito", "DESCRIPCION", "IDDeposito", "", nullptr},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", nullptr},
        {"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", "", nullptr},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", nullptr},
        {"V_TA_Cajas", "DESCRIPCION", "IDCajas", "", nullptr},
        {"V_TA_MotivoVta", "DESCRIPCION", "IDMotivoVta", "", nullptr},
        {"P_TA_Grupos", "Descripcion", "IDGrupo", "", nullptr},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", nullptr},
        {"P_TA_Areas", "Descripcion", "IDAreas", "", nullptr},
        {"P_TA_TITULOs", "Descripcion", "IDTITULO", "", nullptr},
        {"P_SINDICATOS", "Descripcion", "IdSindicato", "", nullptr},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", nullptr},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", "", nullptr},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", nullptr},
        {"TA_Deposito", "DESCRIPCION", "IDDeposito", "", nullptr},
        {"P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", "", nullptr},
        {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION", nullptr},
        {"V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE", nullptr},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", nullptr},
        {"V_MV_COTIZAR", "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES", nullptr},
        {"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", nullptr},
        {"MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE", nullptr},
        {"MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES", nullptr},
        {"MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE", nullptr},
        {"MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "PATENTE", "MODELO", nullptr},
        {"MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION", nullptr},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", "", nullptr},
        {"TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION", nullptr},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion", nullptr},
        {"MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social", nullptr},
        {"ma_proveedores", "Razon_Social", "Codigo", "Razon_Social", nullptr},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal", nullptr},
        {"[MA_CAMIONES]", "nombre", "Codigo", "nombre", nullptr},
        {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO", nullptr},
    };
    for (const auto& c : casos) {
        // descripcion starts as "x", so an empty expected value shows the rule cleared it instead
        // of leaving it alone.
        QString tabla = QString::fromLatin1(c.tabla), columnas, clave, descripcion = QStringLiteral("x");
        EXPECT_TRUE(ReglasConsultaTabla(tabla, columnas, clave, descripcion)) << c.tabla;
        EXPECT_EQ(columnas, QString::fromLatin1(c.columnas)) << c.tabla;
        EXPECT_EQ(clave, QString::fromLatin1(c.clave)) << c.tabla;
        EXPECT_EQ(descripcion, QString::fromLatin1(c.descripcion)) << c.tabla;
        // Only the two vouchers spellings rename the table, to VT_TA_Cpte.
        EXPECT_EQ(tabla, QString::fromLatin1(c.tablaDespues ? c.tablaDespues : c.tabla)) << c.tabla;
    }
    // No rule: nothing changes.
    for (const char* t : {"VT_CLIENTES", "[MA_OTRA]", "MV_ASIENTOS", "XYZ"}) {
        // Presets "c", "k" and "d" reveal any write. A table with no rule returns false and must
        // leave all three as they were.
        QString tabla = QString::fromLatin1(t), columnas = QStringLiteral("c"), clave = QStringLiteral("k"),
                descripcion = QStringLiteral("d");
        EXPECT_FALSE(ReglasConsultaTabla(tabla, columnas, clave, descripcion)) << t;
        EXPECT_EQ(columnas + clave + descripcion, QStringLiteral("ckd")) << t;
    }
}

// Runs once, not per engine. The private folder holds the definitions file that
// CreaConsultasDefault may create.
class ConsultaTablaDialogo : public prueba::BaseProceso {
protected:
    apoyo::CarpetaPrivada carpeta_;
};

// The rule renames the table and supplies columns and key. The lookup receives the renamed table,
// the filter, and "select columns,key from table filter".
TEST_F(ConsultaTablaDialogo, ConArchivo) {
    CreaConsultasDefault();
    apoyo::ConsultaSimulada c;
    c.respuestas.push_back({QStringLiteral("  FC")});
    QString tabla = QStringLiteral("TA_COMPROBANTES"), columnas, clave, descripcion;
    ConsultaTabla(tabla, columnas, clave, descripcion, false, QStringLiteral("WHERE Activo = 1"));
    ASSERT_EQ(c.llamadas.size(), 1);
    EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("VT_TA_Cpte"));
    EXPECT_EQ(c.llamadas[0].filtro, QStringLiteral("WHERE Activo = 1"));
    EXPECT_EQ(c.llamadas[0].sentencia, QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte WHERE Activo = 1"));
    EXPECT_EQ(c.llamadas[0].campoClave, QStringLiteral("Codigo"));
    // Unlike the LIKE search, the answer comes back untrimmed.
    EXPECT_EQ(clave, QStringLiteral("  FC"));
    EXPECT_EQ(tabla, QStringLiteral("VT_TA_Cpte"));

    // No rule: the key of customers and suppliers is CODIGO, the columns stay.
    tabla = QStringLiteral("VT_CLIENTES");
    columnas = QStringLiteral("RAZON_SOCIAL");
    clave.clear();
    ConsultaTabla(tabla, columnas, clave, descripcion);
    EXPECT_EQ(c.llamadas[1].sentencia, QStringLiteral("select RAZON_SOCIAL,CODIGO from VT_CLIENTES "));
    EXPECT_EQ(clave, QString());  // cancelled

    columnas.clear();
    tabla = QStringLiteral("XYZ");
    ConsultaTabla(tabla, columnas, clave, descripcion);
    // With no columns and no rule, the key follows a bare comma.
    EXPECT_TRUE(c.llamadas[2].sentencia.startsWith(QStringLiteral("select ,")));
}

// No definitions file is created here.
TEST_F(ConsultaTablaDialogo, SinArchivo) {
    apoyo::ConsultaSimulada c;
    QString tabla = QStringLiteral("VT_CLIENTES"), columnas = QStringLiteral("A"), clave = QStringLiteral("K"),
            descripcion = QStringLiteral("D");
    // A table without a rule makes no call and changes none of the parameters.
    ConsultaTabla(tabla, columnas, clave, descripcion, false, QString());
    EXPECT_TRUE(c.llamadas.isEmpty());
    EXPECT_EQ(columnas + clave + descripcion, QStringLiteral("AKD"));

    c.respuestas.push_back({QStringLiteral("7")});
    tabla = QStringLiteral("MA_CUENTAS");
    columnas.clear();
    // The rule still fills clave with "Codigo", yet no lookup call is made and the queued answer
    // stays unused.
    ConsultaTabla(tabla, columnas, clave, descripcion, false, QString());
    EXPECT_TRUE(c.llamadas.isEmpty());
    EXPECT_EQ(clave, QStringLiteral("Codigo"));

    tabla = QStringLiteral("XYZ");
    columnas.clear();
    clave = QStringLiteral("CODIGO");
    // With the flag set, an unknown table reaches the lookup as a full statement, with "*" for the
    // empty column list and the given key. The queued "7" becomes the result.
    ConsultaTabla(tabla, columnas, clave, descripcion, true, QString());
    ASSERT_EQ(c.llamadas.size(), 1);
    EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("select  * ,CODIGO from XYZ "));
    EXPECT_EQ(clave, QStringLiteral("7"));
}

// The lookup on each engine, through the real lookup list.
class ConsultaTablaMotor : public prueba::BaseProcesoCon<Motor> {
protected:
    // Technician IDs are stored padded to four characters. Perez goes in before Gomez, so the
    // sorted order can be told apart from the insertion order.
    void SetUp() override {
        apoyo::ConectarConEsquema(GetParam());
        CreaConsultasDefault();
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   1', 'Perez')"));
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   2', 'Gomez')"));
    }
    apoyo::CarpetaPrivada carpeta_;
};

TEST_P(ConsultaTablaMotor, EligeUnTecnico) {
    // Picks the row whose key is "2", although it is stored as "   2".
    apoyo::Presentador p(apoyo::Presentador::PorClave(QStringLiteral("2")));
    QString tabla = QStringLiteral("V_TA_Tecnicos"), columnas, clave, descripcion;
    ConsultaTabla(tabla, columnas, clave, descripcion);
    // The chosen key comes back with its padding.
    EXPECT_EQ(clave.trimmed(), QStringLiteral("2"));
    ASSERT_EQ(p.peticiones.size(), 1);
    // The dialog title is TECNICOS for V_TA_Tecnicos.
    EXPECT_EQ(p.peticiones[0].Titulo, QStringLiteral("TECNICOS"));
    ASSERT_EQ(p.filas[0].size(), 2);
    // In the order of the first column: Gomez, Perez.
    EXPECT_EQ(p.filas[0][0].value(0), QStringLiteral("Gomez"));
}

// Runs once per engine, as for the LIKE suites.
INSTANTIATE_TEST_SUITE_P(Motores, ConsultaTablaMotor, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
