/*
 * Checks how the report expression readers turn text into queries and values. LeerSeleccion and
 * ArmarConsulta make a selection into a WHERE clause with ? placeholders and bound values.
 * LeerItemOrden makes order items into an ORDER BY, LeerFormula splits name = value text, and
 * LeerCondicion with Evaluar judges a condition against values supplied by a callback. Vistas
 * builds the only definition the selection tests use, and Where takes back just the condition part
 * and its values. Text outside each grammar, and XML that is not a valid definition, must throw
 * ErrorLibreria whose description quotes the offending piece.
 */
#include "library/reporte/Consulta.h"
#include "library/reporte/Definicion.h"
#include "library/reporte/Expresiones.h"

#include "library/datos/clsDatos.h"

#include <gtest/gtest.h>

using namespace lumbra;
using namespace lumbra::reporte;

namespace {

// A definition that declares the views the selections below name.
Definicion Vistas() {
    // LeerDefinicion takes the path as the file the XML came from. The three views it declares,
    // two joined to V_MV_CPTE by enlace, are the names the selections may use; any other view
    // fails in ArmarConsulta.
    return LeerDefinicion(R"(<reporte formato="lumbra" version="1">
      <datos>
        <vista nombre="V_MV_CPTE"/>
        <vista nombre="AUX_MV_CPTE" union="izquierda"><enlace campo="IDCOMPROBANTE" con="V_MV_CPTE.IDCOMPROBANTE"/></vista>
        <vista nombre="MV_ASIENTOS" union="izquierda"><enlace campo="TC" con="V_MV_CPTE.TC"/></vista>
      </datos>
      <banda tipo="detalle" alto="5"><texto x="0" y="0" ancho="50" alto="5">{V_MV_CPTE.TC}</texto></banda>
    </reporte>)",
                          "/r/x.rpt");
}

// Order items and the last argument are passed empty, so nothing but the condition follows WHERE.
// A query with no WHERE, as for a blank selection, gives an empty string while valores still
// receives the query's values.
QString Where(const QString& seleccion, QVariantList& valores) {
    const Definicion d = Vistas();
    auto n = LeerSeleccion(seleccion);
    const ConsultaSQL q = ArmarConsulta(d, n.get(), {}, {});
    valores = q.valores;
    // 7 is the length of " WHERE ", so mid starts at the condition's first character: "... WHERE
    // [V].[A] = ?" yields "[V].[A] = ?".
    const int w = q.sql.indexOf(" WHERE ");
    return w < 0 ? QString() : q.sql.mid(w + 7);
}

}  // namespace

// View names come out in the declared case while field names keep the text as written:
// {v_mv_cpte.tc} gives [V_MV_CPTE].[tc], and blanks around names are dropped. Several terms get
// one outer pair of parentheses and a single term none. Quoted values bind as QString with inner
// blanks kept, integers as qlonglong, and -1.5 as double.
TEST(Seleccion, TerminosAceptadosSeVuelvenCondicionConValoresLigados) {
    struct Caso {
        const char* seleccion;
        const char* where;
        QVariantList valores;
    };
    const std::vector<Caso> casos = {
        {" {V_MV_CPTE.TC} = '  OT' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
         "{Aux_MV_CPte.USUARIO} = 'PC1|ana'",
         "([V_MV_CPTE].[TC] = ? AND [V_MV_CPTE].[IDCOMPROBANTE] = ? AND [V_MV_CPTE].[IDCOMPLEMENTO] = ? AND [AUX_MV_CPTE].[USUARIO] = ?)",
         {QString("  OT"), QString("000100000001A"), qlonglong(0), QString("PC1|ana")}},
        // grouped form with lower-case operators, view names in any case
        {"({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000001A' )",
         "([V_MV_CPTE].[tc] = ? AND [V_MV_CPTE].[IDCOMPROBANTE] = ?)",
         {QString("OT"), QString("000100000001A")}},
        // field names with blanks, numbers unquoted, stray blanks
        {"{MV_ASIENTOS.PERIODO} = '2021'  AND  {MV_ASIENTOS.MES_OPERATIVO} = 3 AND { MV_ASIENTOS . NUMERO ASIENTO } = 45",
         "([MV_ASIENTOS].[PERIODO] = ? AND [MV_ASIENTOS].[MES_OPERATIVO] = ? AND [MV_ASIENTOS].[NUMERO ASIENTO] = ?)",
         {QString("2021"), qlonglong(3), qlonglong(45)}},
        // a doubled apostrophe is one apostrophe of the value, which is bound
        {"{MV_ASIENTOS.TC} = 'NC''PE'", "[MV_ASIENTOS].[TC] = ?", {QString("NC'PE")}},
        // the order split's alternatives
        {"{V_MV_CPTE.TC} = 'NP' AND ({AUX_MV_CPTE.IDARTICULO} = 'A1' OR {AUX_MV_CPTE.IDARTICULO} = 'B 2')",
         "([V_MV_CPTE].[TC] = ? AND ([AUX_MV_CPTE].[IDARTICULO] = ? OR [AUX_MV_CPTE].[IDARTICULO] = ?))",
         {QString("NP"), QString("A1"), QString("B 2")}},
        {"{V_MV_CPTE.IDCOMPLEMENTO} = -1.5", "[V_MV_CPTE].[IDCOMPLEMENTO] = ?", {-1.5}},
        {"   ", "", {}},
    };
    for (const Caso& c : casos) {
        QVariantList v;
        // The selection is streamed with each failure so the message names the failing case;
        // clause and values are checked separately.
        EXPECT_EQ(Where(c.seleccion, v), c.where) << c.seleccion;
        EXPECT_EQ(v, c.valores) << c.seleccion;
    }
}

// Each text must fail in LeerSeleccion itself, before any SQL is built. The error has number
// ErrorReporte, and its description quotes the whole text and the piece where reading stopped. For
// example, in 'O'Brien' the apostrophe after O closes the value, so the error names Brien.
TEST(Seleccion, TextosFueraDeLaGramaticaSonErrorQueLosNombra) {
    const std::vector<std::pair<const char*, const char*>> casos = {
        {"{V_MV_CPTE.TC} = 'FC' OR 1=1 --", "1=1"},
        {"{V_MV_CPTE.TC} = 'FC'; DROP TABLE MV_ASIENTOS", "; DROP TABLE"},
        {"{V_MV_CPTE.TC} = 'O'Brien'", "Brien"},
        {"{V_MV_CPTE.TC} LIKE 'F%'", "LIKE"},
        {"{V_MV_CPTE.TC} = 'FC", "apóstrofo"},
        {"({V_MV_CPTE.TC} = 'FC'", "paréntesis"},
        {"{V_MV_CPTE.TC} = {V_MV_CPTE.IDCOMPROBANTE}", "{V_MV_CPTE.IDCOMPROBANTE}"},
        {"{V_MV_CPTE.T]C} = 'x'", "T]C"},
        {"{V_MV_CPTE} = 'x'", "{V_MV_CPTE}"},
        {"V_MV_CPTE.TC = 'x'", "V_MV_CPTE.TC"},
        {"{V_MV_CPTE.TC} = 12abc", "12abc"},
        {"{V_MV_CPTE.TC} = 'x' ANDY {V_MV_CPTE.TC} = 'y'", "ANDY"},
    };
    for (const auto& [texto, nombra] : casos) {
        try {
            LeerSeleccion(texto);
            // ADD_FAILURE, unlike FAIL, keeps the loop running so every accepted case is reported.
            ADD_FAILURE() << "accepted: " << texto;
        } catch (const ErrorLibreria& e) {
            EXPECT_EQ(e.Numero, ErrorReporte);
            EXPECT_TRUE(e.Descripcion.contains(texto)) << e.Descripcion.toStdString();
            EXPECT_TRUE(e.Descripcion.contains(QString::fromUtf8(nombra))) << e.Descripcion.toStdString();
        }
    }
}

// The grammar accepts this term; the error comes from ArmarConsulta inside Where, because
// C_MV_CPTE is not among the views Vistas declares.
TEST(Seleccion, VistaQueElReporteNoTieneEsErrorQueLaNombra) {
    QVariantList v;
    try {
        Where("{C_MV_CPTE.TC} = 'FCC'", v);
        ADD_FAILURE();
    } catch (const ErrorLibreria& e) {
        EXPECT_TRUE(e.Descripcion.contains("C_MV_CPTE")) << e.Descripcion.toStdString();
    }
}

// LeerItemOrden returns false for empty or blank text and true for a +{...} or -{...} item. +
// sorts ascending with no keyword and - adds DESC. The view name is set to its declared case, so
// +{Aux_Mv_Cpte.ID} becomes [AUX_MV_CPTE].[ID].
TEST(Orden, ItemsDeOrden) {
    const Definicion d = Vistas();
    std::vector<ItemOrden> items;
    for (const char* t : {"+{Aux_Mv_Cpte.ID}", "", "  ", "-{V_MV_CPTE.FECHA}"}) {
        ItemOrden i;
        if (LeerItemOrden(t, i)) items.push_back(i);
    }
    // Of the four texts, the two blank ones return false and are skipped.
    ASSERT_EQ(items.size(), 2u);
    // A null selection leaves no WHERE, so the SQL ends with the ORDER BY.
    const ConsultaSQL q = ArmarConsulta(d, nullptr, items, {});
    EXPECT_TRUE(q.sql.endsWith(" ORDER BY [AUX_MV_CPTE].[ID], [V_MV_CPTE].[FECHA] DESC")) << q.sql.toStdString();
    // Malformed items throw rather than return false: no sign, no braces, trailing text, or a
    // bracket inside the name.
    for (const char* malo : {"{V.ID}", "+V.ID", "+{V.ID} x", "+{V.ID]}"}) {
        ItemOrden i;
        EXPECT_THROW(LeerItemOrden(malo, i), ErrorLibreria) << malo;
    }
}

// Blanks around = are optional. The outer apostrophes are removed while inner ones and blanks
// inside the quotes are kept, so 'O'Brien & Cía' gives O'Brien & Cía. Braces in the value stay as
// text, and an unquoted value such as 5 is taken as it stands.
TEST(Formulas, LasTresFormasYElApostrofoDentroDelValor) {
    struct Caso {
        const char* texto;
        const char* nombre;
        const char* valor;
    };
    const std::vector<Caso> casos = {
        {"NombreEmpresa = 'Lumbra SA'", "NombreEmpresa", "Lumbra SA"},
        {"Localidad= 'Rosario'", "Localidad", "Rosario"},
        {"CodigoPostal='ORIGINAL'", "CodigoPostal", "ORIGINAL"},
        {"EMPRESA = 'O'Brien & Cía'", "EMPRESA", "O'Brien & Cía"},
        {"Telefono= 'Telefono:341 555'", "Telefono", "Telefono:341 555"},
        {"PieDePagina = 'Su pago:  0  '", "PieDePagina", "Su pago:  0  "},
        {"ENQUEMONEDA = '1'", "ENQUEMONEDA", "1"},
        {"Detalle = '{MV_ASIENTOS.CUENTA} = 1'", "Detalle", "{MV_ASIENTOS.CUENTA} = 1"},
        {"X = 5", "X", "5"},
    };
    for (const Caso& c : casos) {
        QString n, v;
        ASSERT_TRUE(LeerFormula(c.texto, n, v)) << c.texto;
        EXPECT_EQ(n, c.nombre);
        EXPECT_EQ(v, QString::fromUtf8(c.valor));
    }
    QString n, v;
    // Empty or blank text returns false because there is nothing to assign, while text with no =
    // or with no name before it throws.
    EXPECT_FALSE(LeerFormula("", n, v));
    EXPECT_FALSE(LeerFormula("   ", n, v));
    EXPECT_THROW(LeerFormula("sin igual", n, v), ErrorLibreria);
    EXPECT_THROW(LeerFormula(" = 'x'", n, v), ErrorLibreria);
}

// Evaluar asks the lambda for each operand's value. Text compares trimmed and without regard to
// letter case. A numeric literal makes the field text read as a regional number, so 1.234,50 is
// 1234.5, which passes both > 1000 and <= 1234.5. A null value equals '', y and o act as and and
// or, and doubled apostrophes in literals are one apostrophe each.
TEST(Condiciones, ComparacionesDeTextoYNumero) {
    struct Caso {
        const char* cond;
        bool resultado;
    };
    // {V.A} = " d ", {V.N} = "1.234,50" (regional text), {@F} = "2", {V.NULO} = Null
    const std::vector<Caso> casos = {
        {"{V.A} = 'D'", true},  // blanks and letter case ignored
        {"{V.A} <> 'D'", false},
        {"{V.A} = 'H' or {V.A} = 'd'", true},
        {"{V.A} = 'D' and {@F} = 3", false},
        {"{V.A} = 'D' AND {@F} = 2", true},
        {"{V.N} > 1000", true},  // read as a number
        {"{V.N} <= 1234.5", true},
        {"{V.NULO} = ''", true},
        {"{@F} >= 2 y {V.A} = 'D' o {V.A} = 'X'", true},
        {"'a''b' = 'A''B'", true},
    };
    for (const Caso& c : casos) {
        auto cond = LeerCondicion(c.cond);
        const bool r = Evaluar(*cond, [](const Operando& o) -> QVariant {
            if (o.tipo == Operando::Formula) return QString("2");
            if (o.nombre == "A") return QString(" d ");
            if (o.nombre == "N") return QString("1.234,50");
            return QVariant();
        });
        EXPECT_EQ(r, c.resultado) << c.cond;
    }
    // Rejected here are a doubled =, a dangling and, a field with no comparison, an unquoted word
    // as a value, and an unknown connective.
    for (const char* malo : {"{V.A} == 'D'", "{V.A} = 'D' and", "{V.A}", "{V.A} = D", "{V.A} = 'D' xor {V.A} = 'H'"})
        EXPECT_THROW(LeerCondicion(malo), ErrorLibreria) << malo;
}

// Each input must throw with a description holding both the given path and the phrase for its
// fault. The faults are: bytes of another format, a root other than <reporte>, a missing formato,
// a wrong version, no <datos>, an unknown element or attribute, a field of an undeclared view, a
// {#...} reference, an image path not beside the definition, a view name with characters outside
// names, and a bad operator in suprimir-si.
TEST(Definiciones, LoQueNoEsDefinicionSeRechazaNombrandoElArchivoYLaFalla) {
    const std::vector<std::pair<QByteArray, const char*>> casos = {
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0", 11), "no es una definición"},
        {"<html><body/></html>", "<reporte>"},
        {"<reporte version=\"1\"><datos><vista nombre=\"T\"/></datos></reporte>", "formato"},
        {"<reporte formato=\"lumbra\" version=\"2\"><datos><vista nombre=\"T\"/></datos></reporte>", "versión"},
        {"<reporte formato=\"lumbra\" version=\"1\"><banda tipo=\"detalle\" alto=\"5\"/></reporte>", "falta <datos>"},
        {"<reporte formato=\"lumbra\" version=\"1\"><datos><vista nombre=\"T\"/></datos><guion>x</guion></reporte>",
         "<guion>"},
        {"<reporte formato=\"lumbra\" version=\"1\"><datos><vista nombre=\"T\"/></datos>"
         "<banda tipo=\"detalle\" alto=\"5\"><texto x=\"0\" y=\"0\" ancho=\"9\" alto=\"5\" alto2=\"1\">a</texto></banda></reporte>",
         "alto2"},
        {"<reporte formato=\"lumbra\" version=\"1\"><datos><vista nombre=\"T\"/></datos>"
         "<banda tipo=\"detalle\" alto=\"5\"><texto x=\"0\" y=\"0\" ancho=\"9\" alto=\"5\">{OTRA.CAMPO}</texto></banda></reporte>",
         "OTRA"},
        {"<reporte formato=\"lumbra\" version=\"1\"><datos><vista nombre=\"T\"/></datos>"
         "<banda tipo=\"detalle\" alto=\"5\"><texto x=\"0\" y=\"0\" ancho=\"9\" alto=\"5\">{#script}</texto></banda></reporte>",
         "{#script}"},
        {"<reporte formato=\"lumbra\" version=\"1\"><datos><vista nombre=\"T\"/></datos>"
         "<banda tipo=\"detalle\" alto=\"5\"><imagen x=\"0\" y=\"0\" ancho=\"9\" alto=\"5\" archivo=\"../../etc/logo.png\"/></banda></reporte>",
         "junto a la definición"},
        {"<reporte formato=\"lumbra\" version=\"1\"><datos><vista nombre=\"T; DROP\"/></datos></reporte>",
         "nombre de vista"},
        {"<reporte formato=\"lumbra\" version=\"1\"><datos><vista nombre=\"T\"/></datos>"
         "<banda tipo=\"detalle\" alto=\"5\" suprimir-si=\"{T.A} ! 'x'\"/></reporte>",
         "comparación"},
    };
    for (const auto& [xml, falla] : casos) {
        try {
            LeerDefinicion(xml, "/r/malo.rpt");
            ADD_FAILURE() << "accepted: " << xml.toStdString();
        } catch (const ErrorLibreria& e) {
            EXPECT_TRUE(e.Descripcion.contains("/r/malo.rpt")) << e.Descripcion.toStdString();
            EXPECT_TRUE(e.Descripcion.contains(QString::fromUtf8(falla))) << e.Descripcion.toStdString();
        }
    }
}
