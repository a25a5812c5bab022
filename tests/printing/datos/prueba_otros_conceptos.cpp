// Other-concepts observation rows and the pending supplies of the order a
// delivery note was made from.
#include "frame/ConectarBase.h"
#include "library/base/Regional.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "tests/printing/datos/ApoyoImpresion.h"

using namespace lumbra;
using namespace prueba_impresion;

namespace {

// A second voucher id, used only by the table-driven test below. Generar takes its last character
// as the letter, and the amount rule checked there depends on that letter.
const QString kIdB = QStringLiteral("000100000124B");

// These helpers are shared by both fixtures. Generar runs the auxiliary generation for one
// voucher, and DeTipo and Titulos read back the rows it wrote through Filas().
class Apoyo : public BaseImpresion {
protected:
    // Splits the 13-character id into the three parts PedidoComprobante takes: characters 0-3,
    // 4-11 and 12. A non-empty filtro is set as FiltroTarea, so generation can be limited to one
    // task, as the T1 and T9 cases do.
    void Generar(const QString& tipo, const QString& id, const QString& filtro = QString()) {
        QString tc = tipo;
        PedidoAuxiliar pedido = PedidoComprobante(tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1));
        pedido.FiltroTarea = filtro;
        tc = GeneraAuxiliarComprobantes(pedido).TC;
    }
    // The rows of one kind, in ID order.
    QList<Fila> DeTipo(const QString& tipo) {
        QList<Fila> r;
        // Keeps the order Filas() returns, so index 0 is the lowest-ID row of that kind. The tests
        // index the result on that basis.
        for (const Fila& f : Filas())
            if (f["TIPO"] == tipo) r.append(f);
        return r;
    }
    // The section titles written ('M' rows), in order.
    QStringList Titulos() {
        QStringList r;
        // Repeated titles are all kept, so callers only test with contains(), never count.
        for (const Fila& f : Filas())
            if (f["TIPO"] == "M") r.append(f["SECCION"]);
        return r;
    }
};

// Fixture that adds Oc, which writes one 'OC' observation straight into MV_CPTE_OBSERV.
class OtrosConceptos : public Apoyo {
protected:
    // Builds the INSERT by concatenation. tc, id and texto are quoted, and texto has its single
    // quotes doubled. importe, sinIva, fecha and viaje are pasted raw, so callers pass SQL
    // literals such as "'V-9'" or the default NULL. IDCOMPLEMENTO is always 0.
    void Oc(const QString& tc, const QString& id, int idFila, const QString& texto, const QString& importe,
            const QString& sinIva, const QString& fecha = "NULL", const QString& viaje = "NULL") {
        Ejecutar(
            "INSERT INTO MV_CPTE_OBSERV (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, "
            "Importe_S_IVA, fechavj, NroViaje) VALUES (" +
            QString::number(idFila) + ",'" + tc + "','" + id + "',0,'OC','" + QString(texto).replace("'", "''") + "'," +
            importe + "," + sinIva + "," + fecha + "," + viaje + ")");
    }
};

// A voucher with only a 'PP' observation gets neither OC rows nor the other-concepts title: the
// section appears only when OC lines exist.
TEST_P(OtrosConceptos, SinLineasOCNoHayTituloNiFilas) {
    Comprobante("  FC", kId);
    Observacion("  FC", kId, "PP", "pie");
    Generar("FC", kId);
    EXPECT_TRUE(DeTipo("OC").isEmpty());
    EXPECT_FALSE(Titulos().contains("Otros Conceptos - Observaciones - Comentarios"));
}

// Lines inserted with IDs 7, 3, 5 must come back as 3, 5, 7, so output follows the observation ID,
// not insertion order. Text is trimmed: "  O'Higgins 123  " comes back as "O'Higgins 123".
TEST_P(OtrosConceptos, FilasEnOrdenDeIdTrasElTitulo) {
    Comprobante("  FC", kId);
    Oc("  FC", kId, 7, "siete", "70", "60");
    Oc("  FC", kId, 3, "  O'Higgins 123  ", "30", "20", "'05/06/2026'", "'V-9'");
    Oc("  FC", kId, 5, "cinco", "50", "40");
    Generar("FC", kId);
    const QList<Fila> filas = Filas();
    // the title block ('3','M','3') comes right before the rows
    int m = -1;
    for (int i = 0; i < filas.size(); ++i)
        if (filas[i]["TIPO"] == "M" && filas[i]["SECCION"] == "Otros Conceptos - Observaciones - Comentarios") m = i;
    ASSERT_GE(m, 1);
    // At least m + 5 rows puts the closing '3' at m+1 and the three OC rows at m+2..m+4 in range
    // before they are indexed.
    ASSERT_GE(filas.size(), m + 5);
    EXPECT_EQ(filas[m - 1]["TIPO"], "3");
    EXPECT_EQ(filas[m + 1]["TIPO"], "3");
    const QList<Fila> oc = DeTipo("OC");
    ASSERT_EQ(oc.size(), 3);
    // The first OC row sits two places after the title, right after the closing '3' row.
    EXPECT_EQ(oc[0].Id(), filas[m + 2].Id());
    EXPECT_EQ(oc[0]["COLUMNA2"], "O'Higgins 123");
    EXPECT_EQ(oc[1]["COLUMNA2"], "cinco");
    EXPECT_EQ(oc[2]["COLUMNA2"], "siete");
    // letter A: both amounts without VAT
    EXPECT_EQ(oc[0]["COLUMNA6"], "20,00");
    EXPECT_EQ(oc[0]["COLUMNA7"], "20,00");
    // the date literal (the embedded engine keeps it in its own date form)
    EXPECT_EQ(ValorFecha(QVariant(oc[0]["COLUMNA12"])).date(), QDate(2026, 6, 5)) << oc[0]["COLUMNA12"].toStdString();
    EXPECT_EQ(oc[0]["COLUMNA13"], "V-9");
    // Columns the observation does not feed come out as empty text or "0".
    EXPECT_EQ(oc[0]["COLUMNA1"], "");
    EXPECT_EQ(oc[0]["COLUMNA3"], "0");
    EXPECT_EQ(oc[0]["COLUMNA8"], "0");
    EXPECT_EQ(oc[0]["USUARIO"], Clave());
    EXPECT_EQ(oc[0]["IDCOMPROBANTE"], kId);
    // A line inserted with fecha NULL yields an empty COLUMNA12.
    EXPECT_EQ(oc[1]["COLUMNA12"], "");
}

// COLUMNA7 is always "40,00". COLUMNA6 shows the zero amount as "0,00" unless
// IgnoraImportesCeroEnOC is "SI" or "si"; "SI  " with trailing blanks still gives "0,00". So the
// match ignores case but not blanks.
TEST_P(OtrosConceptos, ImporteSegunLetraYCerosSegunAjuste) {
    const struct {
        const char* ajuste;  // nullptr: key absent
        const char *c6, *c7;
    } casos[] = {
        {nullptr, "0,00", "40,00"}, {"SI", "''", "40,00"},     {"si", "''", "40,00"},
        {"NO", "0,00", "40,00"},    {"SI  ", "0,00", "40,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ajuste ? c.ajuste : "(sin clave)");
        // Each case clears vouchers, observations and configuration, so the previous case's key
        // cannot leak into the no-key case.
        Ejecutar("DELETE FROM MV_CPTE");
        Ejecutar("DELETE FROM MV_CPTE_OBSERV");
        Ejecutar("DELETE FROM TA_CONFIGURACION");
        if (c.ajuste) Config("IgnoraImportesCeroEnOC", c.ajuste);
        Comprobante("  FC", kIdB);
        Oc("  FC", kIdB, 1, "linea", "0", "40");
        Generar("FC", kIdB);
        const QList<Fila> oc = DeTipo("OC");
        ASSERT_EQ(oc.size(), 1);
        // letter B: the amount with VAT in Columna6
        EXPECT_EQ(oc[0]["COLUMNA6"], QString(c.c6) == "''" ? "" : c.c6);
        EXPECT_EQ(oc[0]["COLUMNA7"], c.c7);
    }
}

// An OT generated for a single task (T1) writes no OC rows even though an OC observation exists.
TEST_P(OtrosConceptos, UnaSolaTareaNoEscribeFilasOC) {
    Comprobante("  OT", kId);
    Tarea("  OT", kId, "T1", "Cambio");
    Oc("  OT", kId, 1, "linea", "10", "8");
    Generar("OT", kId, "T1");
    EXPECT_TRUE(DeTipo("OC").isEmpty());
}

// Fixture for a delivery note ('  RM') whose origin is the order kNP; LineaPedido adds supply
// lines to that order.
class PendientesNP : public Apoyo {
protected:
    const QString kNP = QStringLiteral("000100000050A");
    // Creates the RM voucher and points it at its origin. A null QString writes SQL NULL, which is
    // how a case removes the origin.
    void Nota(const QString& tcOrigen, const QString& origen) {
        Comprobante("  RM", kId);
        Ejecutar("UPDATE MV_CPTE SET TCORIGEN = " + (tcOrigen.isNull() ? QString("NULL") : "'" + tcOrigen + "'") +
                 ", COMPROBANTEORIGEN = " + (origen.isNull() ? QString("NULL") : "'" + origen + "'") +
                 " WHERE TC = '  RM'");
    }
    // Amounts, lot and serial are fixed so every written line can be checked against the same
    // text. cantidad and aFacturar are raw SQL numbers, and the description has its quotes
    // doubled.
    void LineaPedido(const QString& articulo, const QString& descripcion, const QString& cantidad,
                     const QString& aFacturar) {
        Insumo("  NP", kNP,
               {{"IDARTICULO", "'" + articulo + "'"},
                {"DESCRIPCION", "'" + QString(descripcion).replace("'", "''") + "'"},
                {"IDUNIDAD", "'  UN'"},
                {"CANTIDAD", cantidad},
                {"IMPORTE", "10"},
                {"TOTAL", "20"},
                {"IMPORTE_S_IVA", "8.5"},
                {"Nro_Lote", "' L1|L2 '"},
                {"Nro_Serie", "'S1|S2'"},
                {"ControladoPor", "'2'"},
                {"CANTIDADAFACTURAR", aFacturar}});
    }
    // Built from UTF-8 because the title holds a non-ASCII letter.
    static inline const QString kTitulo =
        QString::fromUtf8("Insumos - Materiales Utilizados - Productos (Sin Preparación)");
};

// With RETAIL on, the lines with CANTIDADAFACTURAR 1 and 2 are written and A2, with 0, is not.
// Written lines show quantity "0" in COLUMNA4, while CANTIDAD_ORIGEN keeps the order's quantity (3
// and 5).
TEST_P(PendientesNP, SoloLasLineasPendientesConCantidadCero) {
    Config("RETAIL", "si");
    Nota("NP", kNP);
    LineaPedido("A1", "Tornillo", "3", "1");
    LineaPedido("A2", "Tuerca", "4", "0");
    LineaPedido("A3", "Arandela d'acero", "5", "2");
    Generar("RM", kId);
    EXPECT_TRUE(Titulos().contains(kTitulo));
    const QList<Fila> in = DeTipo("IN");
    ASSERT_EQ(in.size(), 2);
    EXPECT_EQ(in[0]["COLUMNA1"], "A1");
    EXPECT_EQ(in[1]["COLUMNA1"], "A3");
    EXPECT_EQ(in[1]["COLUMNA2"], "Arandela d'acero");
    for (const Fila& f : in) {
        EXPECT_EQ(f["COLUMNA4"], "0");
        EXPECT_EQ(f["TC"], "  RM");
        EXPECT_EQ(f["IDCOMPROBANTE"], kId);
        EXPECT_EQ(f["COLUMNA5"], "10,00");
        EXPECT_EQ(f["COLUMNA6"], "20,00");
        EXPECT_EQ(f["COLUMNA7"], "8,50");
        // The lot "' L1|L2 '" comes out as "L1L2" and the serial "S1|S2" as "S1S2": the separator
        // and blanks are dropped.
        EXPECT_EQ(f["COLUMNA8"], "L1L2");
        EXPECT_EQ(f["COLUMNA9"], "S1S2");
        EXPECT_EQ(f["COLUMNA12"], "2");
        EXPECT_EQ(f["USUARIO"], Clave());
    }
    EXPECT_EQ(in[0]["CANTIDAD_ORIGEN"], "3");
    EXPECT_EQ(in[1]["CANTIDAD_ORIGEN"], "5");
}

TEST_P(PendientesNP, ControladoPorQueNoEsUnImporteCuestaSoloSuFila) {
    // A pending line whose ControladoPor holds a number too long for an
    // amount is not written; the pending lines after it are.
    Config("RETAIL", "SI");
    Nota("NP", kNP);
    LineaPedido("A1", "Tornillo", "3", "1");
    LineaPedido("A2", "Tuerca", "4", "1");
    LineaPedido("A3", "Arandela", "5", "1");
    // Twenty digits go into A2's ControladoPor only. A1 and A3 must still be written, and no
    // message raised.
    Ejecutar("UPDATE MV_CPTEINSUMOS SET ControladoPor = '12345678901234567890' WHERE IDARTICULO = 'A2'");
    Generar("RM", kId);
    QStringList escritas;
    for (const Fila& f : DeTipo("IN")) escritas << f["COLUMNA1"];
    EXPECT_EQ(escritas, (QStringList{"A1", "A3"}));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
}

// Nothing is written, title included, in four cases: no origin, an origin of type PR, RETAIL "NO",
// and no RETAIL key.
TEST_P(PendientesNP, SinOrigenOtroTipoOSinRetailNoEscribeNada) {
    const struct {
        const char* retail;
        const char* tcOrigen;
        bool conOrigen;
    } casos[] = {{"SI", "NP", false}, {"SI", "PR", true}, {"NO", "NP", true}, {nullptr, "NP", true}};
    for (const auto& c : casos) {
        // The trace label joins the three fields, e.g. "SINP-" for the case with no origin.
        SCOPED_TRACE(std::string(c.retail ? c.retail : "-") + c.tcOrigen + (c.conOrigen ? "+" : "-"));
        Ejecutar("DELETE FROM MV_CPTE");
        Ejecutar("DELETE FROM MV_CPTEINSUMOS");
        Ejecutar("DELETE FROM TA_CONFIGURACION");
        if (c.retail) Config("RETAIL", c.retail);
        Nota(c.tcOrigen, c.conOrigen ? kNP : QString());
        LineaPedido("A1", "Tornillo", "3", "1");
        Generar("RM", kId);
        EXPECT_FALSE(Titulos().contains(kTitulo));
        EXPECT_TRUE(DeTipo("IN").isEmpty());
    }
}

// First, with the only line not pending, the title is still written but no IN rows are. Then A1's
// first line is made pending and a second A1 line, not pending itself, is added. Both are written
// under task T9, so pendency is judged per article.
TEST_P(PendientesNP, NingunaPendienteDejaSoloElTituloYUnaTareaNoLoImpide) {
    Config("RETAIL", "SI");
    Nota("NP", kNP);
    LineaPedido("A1", "Tornillo", "3", "0");
    Generar("RM", kId);
    EXPECT_TRUE(Titulos().contains(kTitulo));
    EXPECT_TRUE(DeTipo("IN").isEmpty());

    // Runs before the second insert, so only the first A1 line gets 1.
    Ejecutar("UPDATE MV_CPTEINSUMOS SET CANTIDADAFACTURAR = 1");
    LineaPedido("A1", "Tornillo", "7", "0");  // same article: pending per article
    Generar("RM", kId, "T9");
    const QList<Fila> in = DeTipo("IN");
    ASSERT_EQ(in.size(), 2);
    EXPECT_EQ(in[0]["CANTIDAD_ORIGEN"], "3");
    EXPECT_EQ(in[1]["CANTIDAD_ORIGEN"], "7");
}

// Each fixture runs once per engine from prueba::Motores(), with test names suffixed by
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, OtrosConceptos, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());
INSTANTIATE_TEST_SUITE_P(Motores, PendientesNP, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
