// Section title blocks, task and diary rows, supply rows and their batch texts.
#include "frame/Configuracion.h"
#include "frame/SentenciasSQL.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "tests/frame/ApoyoFrame.h"
#include "tests/printing/datos/ApoyoImpresion.h"

using namespace lumbra;
using namespace prueba_impresion;

namespace {

// Prefix of every expected rich-text cell. Such a cell reads as this prefix, the escaped
// description, "\r\n ", the additional text and one closing brace, for example kRtf + "Cambio\r\n
// usar filtro nuevo}".
const QString kRtf = QStringLiteral("{\\rtf1\\ansi\\deff0 ");

// Fixture for the section tests; INSTANTIATE_TEST_SUITE_P at the end runs each TEST_P once per
// database engine. Its helpers build a print request for the voucher kId, run the generation, and
// read back the rows it wrote, with the header and footer rows stripped when present.
class Secciones : public BaseImpresion {
protected:
    // Runs the generation for one voucher type. The default of 3 title rows gives the 3, M, 3
    // block most tests expect. An empty filtro prints the whole voucher, while a task code limits
    // the print to that task.
    QString Generar(const QString& tipo, const QString& filtro = QString(), qint16 filas = 3) {
        QString tc = tipo;
        // kId is split into its first 4 characters, the 8 after them and the single character at
        // offset 12. These form the three parts of the voucher key that PedidoComprobante takes.
        PedidoAuxiliar pedido = PedidoComprobante(tc, kId.mid(0, 4), kId.mid(4, 8), kId.mid(12, 1), filas);
        pedido.FiltroTarea = filtro;
        // Returns the TC the result reports; the tests in this file call Generar for its written
        // rows and ignore this value.
        tc = GeneraAuxiliarComprobantes(pedido).TC;
        return tc;
    }
    // What the generation of the voucher says went wrong ("" nothing).
    static QString Falla(const QString& tipo) {
        // Uses PedidoComprobante's own row count and no task filter. It returns the result's Falla
        // text so a test can check a refused or failed row without reading the rows first.
        return GeneraAuxiliarComprobantes(PedidoComprobante(tipo, kId.mid(0, 4), kId.mid(4, 8), kId.mid(12, 1))).Falla;
    }
    // The rows after the header row.
    QList<Fila> Cuerpo() {
        QList<Fila> f = Filas();
        // Strips the first and last rows only when their TIPO is empty. A print with no header or
        // footer row keeps all its rows, so body indexes stay the same in both cases.
        if (!f.isEmpty() && f.first()["TIPO"].isEmpty()) f.removeFirst();
        if (!f.isEmpty() && f.last()["TIPO"].isEmpty()) f.removeLast();
        return f;
    }
    // TIPO of each body row in order, such as 3, M, 3, TA, for comparing a whole print at once.
    QStringList TiposCuerpo() {
        QStringList r;
        for (const Fila& f : Cuerpo()) r.append(f["TIPO"]);
        return r;
    }
    // A plain supply line of the voucher.
    void Linea(const QString& tc, QMap<QString, QString> extra = {}) {
        // Values are SQL literals: texts carry their own quotes and numbers carry none. TOTAL 200
        // is CANTIDAD 2 times IMPORTE 100, and the unit keeps its two leading blanks.
        QMap<QString, QString> c = {{"IDARTICULO", "'A1'"},   {"DESCRIPCION", "'Filtro'"}, {"IDUNIDAD", "'  UN'"},
                                    {"CANTIDAD", "2"},        {"IMPORTE", "100"},          {"TOTAL", "200"},
                                    {"IMPORTE_S_IVA", "100"}, {"ALICIVA", "21"},           {"CANTIDAD_ORIGEN", "3"}};
        // Keys in extra replace a default of the same name or add a new field, such as Nro_Lote or
        // PorcDto.
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        Insumo(tc, kId, c);
    }
};

// ---- Title blocks ----------------------------------------------------------

TEST_P(Secciones, BloqueDeTituloSegunTamano) {
    Comprobante(kOT, kId);
    Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
    // Each case pairs a requested title-row count with the title block it yields. n rows place n/2
    // rows of 3 before M and the rest after it; for example, 4 gives 3, 3, M, 3. Counts 0 and -1
    // give M alone, while -2 gives a lone 3 with no M.
    const struct {
        int filas;
        QStringList tipos;
    } casos[] = {
        {1, {"M"}}, {2, {"3", "M"}}, {3, {"3", "M", "3"}}, {4, {"3", "3", "M", "3"}}, {5, {"3", "3", "M", "3", "3"}},
        {0, {"M"}}, {-1, {"M"}},     {-2, {"3"}},
    };
    // Each run must replace the previous run's rows, since every iteration expects exactly its own
    // block followed by the one TA task row.
    for (const auto& c : casos) {
        Generar(QStringLiteral("OT"), QString(), qint16(c.filas));
        QStringList esperado = c.tipos;
        esperado.append(QStringLiteral("TA"));
        EXPECT_EQ(TiposCuerpo(), esperado) << c.filas;
    }
    // Called once with its result dropped, so the list read just below holds only the statements
    // of the following Generar.
    Sentencias();
    Generar(QStringLiteral("OT"));
    const QStringList s = Sentencias();
    // Pins the exact statement text, spacing included. The M row is written with spaced column
    // names, its TC is padded to '  OT' although "OT" was requested, and IdComplemento is quoted
    // as '0'.
    EXPECT_TRUE(s.contains(
        QStringLiteral(
            "INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento , Tipo , Seccion) VALUES ('") +
        Clave() + QStringLiteral("','  OT','000100000123A','0','M','Detalles de Tareas a Realizar')")));
    EXPECT_TRUE(
        s.contains(QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo) VALUES ('") +
                   Clave() + QStringLiteral("','  OT','000100000123A','0','3')")));
}

// A voucher with no tasks and no supply lines gets no title block: the print is one row whose TIPO
// is empty.
TEST_P(Secciones, SinSeccionesNoHayBloques) {
    Comprobante(QStringLiteral("  FC"), kId);
    Generar(QStringLiteral("FC"));
    EXPECT_EQ(Tipos(), QStringList{QString()});
}

// ---- Tasks and diaries -----------------------------------------------------

TEST_P(Secciones, TareasDeOrdenDeTrabajo) {
    Comprobante(kOT, kId);
    // The code and description are stored with blanks and read back trimmed. The 90 minutes print
    // as 01:30. The price 1500,00 times those 1.5 hours equals 2250,00, and 2250,00 / 1,21 rounds
    // to 1859,50, not 1239,67, so COLUMNA7 is simply 1500,00 / 1,21.
    Tarea(kOT, kId, QStringLiteral("  T1"), QStringLiteral("  Cambio de aceite "), QString(), 90);
    // Price "10.5" is stored with a dot and printed as 10,50, with a decimal comma and two
    // decimals.
    Tarea(kOT, kId, QStringLiteral("T2"), QStringLiteral("Alineado"), QStringLiteral("   "), 5, QStringLiteral("10.5"),
          QStringLiteral("0"), QStringLiteral("0"));
    Generar(QStringLiteral("OT"));
    const QList<Fila> f = Cuerpo();
    // Three title rows followed by one row per task, in insertion order.
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[1]["SECCION"], QStringLiteral("Detalles de Tareas a Realizar"));
    EXPECT_EQ(f[3]["COLUMNA1"], QStringLiteral("T1"));
    EXPECT_EQ(f[3]["COLUMNA2"], QStringLiteral("Cambio de aceite"));
    EXPECT_EQ(f[3]["COLUMNA3"], QStringLiteral(" "));
    EXPECT_EQ(f[3]["COLUMNA4"], QStringLiteral("01:30"));
    EXPECT_EQ(f[3]["COLUMNA5"], QStringLiteral("1500,00"));
    EXPECT_EQ(f[3]["COLUMNA6"], QStringLiteral("2250,00"));
    EXPECT_EQ(f[3]["COLUMNA7"], QStringLiteral("1239,67"));
    EXPECT_EQ(f[4]["COLUMNA1"], QStringLiteral("T2"));
    EXPECT_EQ(f[4]["COLUMNA2"], QStringLiteral("Alineado"));  // an additional text of blanks only
    EXPECT_EQ(f[4]["COLUMNA4"], QStringLiteral("00:05"));
    EXPECT_EQ(f[4]["COLUMNA5"], QStringLiteral("10,50"));
    // Every row, title rows included, carries the voucher's amount in words, with its leading
    // blank.
    for (const Fila& r : f) EXPECT_EQ(r["IMPORTEENLETRAS"], QStringLiteral(" cien Pesos con 00/100"));
}

// The title depends on the voucher type: FC prints "Realizadas", while PR and OT print "a
// Realizar". Requests with surrounding blanks or lower case (" PR ", "ot") still find vouchers
// stored under a padded, upper-case TC.
TEST_P(Secciones, TituloDeTareasSegunTipo) {
    const struct {
        const char* guardado;
        const char* pedido;
        const char* titulo;
    } casos[] = {
        {"  FC", "FC", "Detalles de Tareas Realizadas"},
        {"  PR", " PR ", "Detalles de Tareas a Realizar"},
        {"  OT", "ot", "Detalles de Tareas a Realizar"},
    };
    for (const auto& c : casos) {
        // Both tables are emptied so each case sees exactly one voucher and one task.
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTETAREAS"));
        Comprobante(QString::fromLatin1(c.guardado), kId);
        Tarea(QString::fromLatin1(c.guardado), kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
        Generar(QString::fromLatin1(c.pedido));
        const QList<Fila> f = Cuerpo();
        ASSERT_EQ(f.size(), 4) << c.pedido;
        EXPECT_EQ(f[1]["SECCION"], QString::fromLatin1(c.titulo)) << c.pedido;
    }
}

TEST_P(Secciones, TextoAdicionalComoTextoEnriquecido) {
    Comprobante(kOT, kId);
    // Only tasks with an additional text become rich text. T3 has none and keeps its plain
    // description, even though that description contains an apostrophe.
    Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Cambio"), QStringLiteral("usar filtro nuevo"));
    Tarea(kOT, kId, QStringLiteral("T2"), QStringLiteral("Motor"), QStringLiteral("revisar l'aceite"));
    Tarea(kOT, kId, QStringLiteral("T2"), QStringLiteral("Motor"), QStringLiteral("y el 'filtro'"));
    Tarea(kOT, kId, QStringLiteral("T3"), QStringLiteral("Caja d'O"), QString());
    // Drops the statements recorded so far, so the statement check below sees only this
    // generation.
    Sentencias();
    Generar(QStringLiteral("OT"));
    const QList<Fila> f = Cuerpo();
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[3]["COLUMNA2"], kRtf + QStringLiteral("Cambio\r\n usar filtro nuevo}"));
    // With an apostrophe: inserted with the head of the text, then completed;
    // each line of the same task keeps its own text.
    EXPECT_EQ(f[4]["COLUMNA2"], kRtf + QStringLiteral("Motor\r\n revisar l'aceite}"));
    EXPECT_EQ(f[5]["COLUMNA2"], kRtf + QStringLiteral("Motor\r\n y el 'filtro'}"));
    EXPECT_EQ(f[6]["COLUMNA2"], QStringLiteral("Caja d'O"));
    const QStringList s = Sentencias();
    // The first write for T2 stops where the apostrophe text would begin: its SQL literal holds
    // the escaped \r\n, a blank and the closing brace. The time and amounts are the Tarea defaults
    // also seen as 01:30, 1500,00, 2250,00 and 1239,67.
    EXPECT_TRUE(s.contains(
        QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,Columna1,Columna2,"
                       "Columna3,Columna4,Columna5,Columna6,Columna7) VALUES ('") +
        Clave() + QStringLiteral("','  OT','000100000123A',0,'TA','T2','") + kRtf +
        QStringLiteral("Motor\\r\\n }',' ','01:30','1500,00','2250,00','1239,67')")))
        << s.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Secciones, TextoEnriquecidoConCaracteresDelFormato) {
    // Braces and backslashes of the texts are escaped: the cell stays one
    // well-formed rich text, with and without the second write.
    Comprobante(kOT, kId);
    // Braces and backslashes are escaped with a backslash in both the description and the
    // additional text. For example, "Junta {A}" becomes "Junta \{A\}" and "C:\filtros}" becomes
    // "C:\\filtros\}" before the cell's own closing brace.
    Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Junta {A}"), QStringLiteral("ver C:\\filtros}"));
    // The apostrophe puts T2 on the two-write path, whose result must match the one-write escaping
    // of T1.
    Tarea(kOT, kId, QStringLiteral("T2"), QStringLiteral("Motor\\2"), QStringLiteral("l'aceite {5W30}"));
    Generar(QStringLiteral("OT"));
    const QList<Fila> f = Cuerpo();
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[3]["COLUMNA2"], kRtf + QStringLiteral("Junta \\{A\\}\r\n ver C:\\\\filtros\\}}"));
    EXPECT_EQ(f[4]["COLUMNA2"], kRtf + QStringLiteral("Motor\\\\2\r\n l'aceite \\{5W30\\}}"));
}

// An additional text that is itself a rich-text document, as a rich-text box
// stores it, goes into the cell unchanged (a group of the cell's document),
// on a task line and on a diary entry, with and without an apostrophe; the
// description beside it is still escaped.
TEST_P(Secciones, TextoAdicionalQueYaEsTextoEnriquecido) {
    // A stored rich-text box value. Its own escapes (\{, \\, \') must survive unchanged inside the
    // cell, so it cannot be passed through the description escaping.
    const QString conApostrofe = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang11274{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs17 Revisi\\'f3n del tablero\\par\r\n"
        "Incluye cable \\{3x2,5\\} y l'aceite \\\\ 5W30\\par\r\n}");
    QString sinApostrofe = conApostrofe;
    sinApostrofe.replace(QStringLiteral("l'aceite"), QStringLiteral("el aceite"));
    Comprobante(kOT, kId);
    Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Tablero {A}"), sinApostrofe);
    Tarea(kOT, kId, QStringLiteral("T2"), QStringLiteral("Tablero {A}"), conApostrofe);
    // The two leading blanks are kept. The cell holds the separator blank plus these two, three
    // blanks in all before the document.
    Tarea(kOT, kId, QStringLiteral("T3"), QStringLiteral("Tablero"), QStringLiteral("  ") + sinApostrofe);
    Diario(kOT, kId, QStringLiteral("T9"), sinApostrofe, 60);
    Diario(kOT, kId, QStringLiteral("T9"), conApostrofe, 30);
    Generar(QStringLiteral("OT"));
    QList<Fila> f = Cuerpo();
    // Without a filter, only the three task lines follow the title block. The T9 diary entries
    // appear only when T9 is requested.
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[3]["COLUMNA2"], kRtf + QStringLiteral("Tablero \\{A\\}\r\n ") + sinApostrofe + QLatin1Char('}'));
    EXPECT_EQ(f[4]["COLUMNA2"], kRtf + QStringLiteral("Tablero \\{A\\}\r\n ") + conApostrofe + QLatin1Char('}'));
    EXPECT_EQ(f[5]["COLUMNA2"], kRtf + QStringLiteral("Tablero\r\n   ") + sinApostrofe + QLatin1Char('}'));
    Generar(QStringLiteral("OT"), QStringLiteral("T9"));
    f = Cuerpo();
    ASSERT_EQ(f.size(), 5);
    // Diary rows print the description "Revisión" beside each entry's text.
    EXPECT_EQ(f[3]["COLUMNA2"], kRtf + QStringLiteral("Revisión\r\n ") + sinApostrofe + QLatin1Char('}'));
    EXPECT_EQ(f[4]["COLUMNA2"], kRtf + QStringLiteral("Revisión\r\n ") + conApostrofe + QLatin1Char('}'));
}

TEST_P(Secciones, UnaSolaTarea) {
    Comprobante(kOT, kId);
    Observacion(kOT, kId, QStringLiteral("EN"), QStringLiteral("Cabecera"));
    Observacion(kOT, kId, QStringLiteral("PP"), QStringLiteral("Pie"));
    Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
    Tarea(kOT, kId, QStringLiteral("T2"), QStringLiteral("Motor"));
    // T1 has a task line, so this diary entry is not read when T1 is printed.
    Diario(kOT, kId, QStringLiteral("T1"), QStringLiteral("no se lee"), 30);
    Diario(kOT, kId, QStringLiteral("T9"), QStringLiteral("Primera visita"), 60);
    Diario(kOT, kId, QStringLiteral("T9"), QStringLiteral("Segunda d'visita"), 45);
    Diario(kOT, kId, QStringLiteral("T9"), QStringLiteral("Cierre"), 600);
    Linea(kOT);

    // A task of the voucher: its rows only; no header, footer or supplies.
    Generar(QStringLiteral("OT"), QStringLiteral("T1"));
    // Filas rather than Cuerpo: a task print writes no header or footer rows, so all 4 rows are
    // the title block plus the T1 line. ENCABEZADO stays empty although an EN observation exists.
    QList<Fila> f = Filas();
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[3]["COLUMNA1"], QStringLiteral("T1"));
    for (const Fila& r : f) {
        EXPECT_EQ(r["ENCABEZADO"], QString());
        EXPECT_EQ(r["IMPORTEENLETRAS"], QStringLiteral(" cien Pesos con 00/100"));
    }

    // A task without a line: its diary entries.
    Generar(QStringLiteral("OT"), QStringLiteral("T9"));
    f = Filas();
    // T9 has no task line, so its three diary entries follow the title block, in insertion order.
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[1]["SECCION"], QStringLiteral("Detalles de Tareas a Realizar"));
    const QStringList textos = {kRtf + QStringLiteral("Revisión\r\n Primera visita}"),
                                kRtf + QStringLiteral("Revisión\r\n Segunda d'visita}"),
                                kRtf + QStringLiteral("Revisión\r\n Cierre}")};
    // Minutes shown as hours and minutes: 60 is 01:00, 45 is 00:45 and 600 is 10:00.
    const QStringList horas = {QStringLiteral("01:00"), QStringLiteral("00:45"), QStringLiteral("10:00")};
    for (int i = 0; i < 3; ++i) {
        const Fila& r = f[3 + i];
        EXPECT_EQ(r["TIPO"], QStringLiteral("TA"));
        EXPECT_EQ(r["COLUMNA1"], QStringLiteral("T9"));
        EXPECT_EQ(r["COLUMNA2"], textos[i]);
        EXPECT_EQ(r["COLUMNA4"], horas[i]);
        // Diary rows print their amounts as a bare 0, not 0,00.
        EXPECT_EQ(r["COLUMNA5"], QStringLiteral("0"));
        EXPECT_EQ(r["COLUMNA6"], QStringLiteral("0"));
        EXPECT_EQ(r["COLUMNA7"], QStringLiteral("0"));
    }

    // Neither a line nor a diary entry: the title block alone.
    Generar(QStringLiteral("OT"), QStringLiteral("T7"));
    EXPECT_EQ(Tipos(), (QStringList{"3", "M", "3"}));

    // A task code with an apostrophe finds nothing and breaks nothing.
    Generar(QStringLiteral("OT"), QStringLiteral("T'1"));
    // The code with an apostrophe must neither match a task nor break the statement: only the
    // title block is written.
    EXPECT_EQ(Tipos(), (QStringList{"3", "M", "3"}));
}

TEST_P(Secciones, OcultarHorasEnOrdenesDeTrabajo) {
    Comprobante(kOT, kId);
    Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
    // With the stored value "SI", hours are still printed.
    Config(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("SI"));
    Generar(QStringLiteral("OT"));
    EXPECT_EQ(Cuerpo().at(3)["COLUMNA4"], QStringLiteral("01:30"));
    // With "si" followed by trailing blanks, COLUMNA4 becomes six blanks, while COLUMNA5 still
    // shows the price.
    Config(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si        "));
    Generar(QStringLiteral("OT"));
    EXPECT_EQ(Cuerpo().at(3)["COLUMNA4"], QStringLiteral("      "));
    EXPECT_EQ(Cuerpo().at(3)["COLUMNA5"], QStringLiteral("1500,00"));
}

// ---- Supplies --------------------------------------------------------------

TEST_P(Secciones, FilasDeInsumos) {
    // The article's supplier code ' PRV-9 ' ends up trimmed in PIEDEPAGINA of the A1 row.
    Ejecutar(QStringLiteral(
        "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, CodigoArtProveedor) VALUES ('A1', 'Filtro', ' PRV-9 ')"));
    Comprobante(QStringLiteral("  FC"), kId);
    const QString larga =
        QStringLiteral("Filtro de aceite para motor diesel con junta de goma d'origen y tornillos x8");
    // The description is stored with blanks around it and a doubled apostrophe in its SQL literal.
    // It prints trimmed, with a single apostrophe.
    Linea(QStringLiteral("  FC"),
          {{"DESCRIPCION",
            QStringLiteral("'  Filtro de aceite para motor diesel con junta de goma d''origen y tornillos x8 '")},
           {"PorcDto", "5"},
           {"Impuestos", "1.5"},
           {"ControladoPor", "'1'"},
           {"CantidadUd", "4"},
           {"IdUnidadBase", "'  KG'"},
           {"Equiv_UDBase", "0.25"}});
    // B2 has no MA_ARTICULOS row. The unit 'U''1' is the SQL literal for U'1.
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'B2'"}, {"IDUNIDAD", "'U''1'"}});
    Generar(QStringLiteral("FC"));
    // No operator message may be raised by an ordinary supply print.
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    const QList<Fila> f = Cuerpo();
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[1]["SECCION"], QStringLiteral("Insumos - Materiales Utilizados - Productos"));
    const Fila& a = f[3];
    EXPECT_EQ(a["TIPO"], QStringLiteral("IN"));
    EXPECT_EQ(a["COLUMNA1"], QStringLiteral("A1"));
    // The description as the line holds it, apostrophes included.
    EXPECT_EQ(a["COLUMNA2"], larga);
    EXPECT_EQ(a["COLUMNA3"].trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(a["COLUMNA4"], QStringLiteral("2"));
    EXPECT_EQ(a["COLUMNA5"], QStringLiteral("100,00"));
    EXPECT_EQ(a["COLUMNA6"], QStringLiteral("200,00"));
    EXPECT_EQ(a["COLUMNA7"], QStringLiteral("100,00"));
    // A line without batches gets 50 blanks in the batch column.
    EXPECT_EQ(a["COLUMNA8"], QString(50, QLatin1Char(' ')));
    EXPECT_EQ(a["COLUMNA10"], QStringLiteral("5"));
    EXPECT_EQ(a["COLUMNA11"], QStringLiteral("1,5"));
    EXPECT_EQ(a["COLUMNA12"], QStringLiteral("1"));
    EXPECT_EQ(a["COLUMNA13"], QStringLiteral("4"));
    EXPECT_EQ(a["COLUMNA14"].trimmed(), QStringLiteral("KG"));
    EXPECT_EQ(a["COLUMNA15"], QStringLiteral("0,25"));
    EXPECT_EQ(a["COLUMNA16"], larga.left(50));
    EXPECT_EQ(a["COLUMNA17"], QStringLiteral("21"));
    EXPECT_EQ(a["CANTIDAD_ORIGEN"], QStringLiteral("3"));
    EXPECT_EQ(a["PIEDEPAGINA"], QStringLiteral("PRV-9"));
    // A unit code with an apostrophe is written as it is.
    EXPECT_EQ(f[4]["COLUMNA3"].trimmed(), QStringLiteral("U'1"));
    EXPECT_EQ(f[4]["PIEDEPAGINA"], QString());  // article not found
    EXPECT_EQ(f[4]["COLUMNA16"], QStringLiteral("Filtro") + QString(44, QLatin1Char(' ')));
}

// The order split prints, on each kitchen printer, the rows whose IDARTICULO
// is one of its articles: every supply row carries its article there.
TEST_P(Secciones, FilasDeInsumosConSuArticuloParaElRepartoDeLaOrden) {
    // The three lines are A1 (stored as ' A1 '), B2, and A1 again through the default. The printer
    // for C3 gets no row.
    Comprobante(QStringLiteral("  NP"), kId);
    Linea(QStringLiteral("  NP"), {{"IDARTICULO", "' A1 '"}});
    Linea(QStringLiteral("  NP"), {{"IDARTICULO", "'B2'"}, {"DESCRIPCION", "'Cerveza'"}});
    Linea(QStringLiteral("  NP"), {{"DESCRIPCION", "'Flan'"}});
    Generar(QStringLiteral("NP"));
    const struct {
        const char* articulo;
        QStringList descripciones;
    } casos[] = {
        {"A1", {"Filtro", "Flan"}},
        {"B2", {"Cerveza"}},
        {"C3", {}},
    };
    for (const auto& c : casos) {
        QStringList obtenidas;
        // Title rows carry no IDARTICULO and never count. A row belongs to an article when the
        // database finds it by ID with that exact IDARTICULO, so ' A1 ' must have been written
        // trimmed to match 'A1'.
        for (const Fila& f : Filas())
            if (Valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE ID = %1 AND IDARTICULO = '%2'")
                          .arg(f.Id())
                          .arg(QString::fromLatin1(c.articulo))) == QLatin1String("1"))
                obtenidas << f["COLUMNA2"];
        EXPECT_EQ(obtenidas, c.descripciones) << c.articulo;
    }
}

TEST_P(Secciones, InsumosDeOrdenYMaderera) {
    Comprobante(kOT, kId);
    Linea(kOT, {{"Ud_Pr", "'  M2'"}, {"Importe_Ud", "12.5"}});
    // With this global flag set, COLUMNA16 and COLUMNA17 take the line's Ud_Pr and Importe_Ud
    // instead of the padded description and the VAT rate.
    ConfiguracionGlobal.MADERERA = true;
    Sentencias();
    Generar(QStringLiteral("OT"));
    const QList<Fila> f = Cuerpo();
    ASSERT_EQ(f.size(), 4);
    // OT supplies are titled "a Utilizar", whereas FC supplies are titled "Utilizadas".
    EXPECT_EQ(f[1]["SECCION"], QStringLiteral("Insumos - Materiales a Utilizar - Productos"));
    EXPECT_EQ(f[3]["COLUMNA16"].trimmed(), QStringLiteral("M2"));
    EXPECT_EQ(f[3]["COLUMNA17"], QStringLiteral("12.5"));  // a number literal converted by the database
    EXPECT_EQ(f[3]["PIEDEPAGINA"], QString());
    bool visto = false;
    // The supply INSERT must list CANTIDAD_ORIGEN, COLUMNA16 and COLUMNA17 last among its columns.
    for (const QString& s : Sentencias())
        if (s.startsWith(
                QLatin1String("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,Columna1,"))) {
            visto = true;
            EXPECT_TRUE(s.contains(QLatin1String(",CANTIDAD_ORIGEN,COLUMNA16,COLUMNA17) VALUES ("))) << s.toStdString();
        }
    EXPECT_TRUE(visto);
    // A task print writes no supplies.
    Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
    // With a task filter, no IN row is written, although the voucher has a supply line.
    Generar(QStringLiteral("OT"), QStringLiteral("T1"));
    EXPECT_FALSE(Tipos().contains(QStringLiteral("IN")));
}

// VAT is added to the unit price only for FP and NCFP, with RobaIvaProforma set to SI in any case,
// condition 1 and a rate above zero. For example, 100 at 21 gives 121,00 and twice that, 242,00,
// while 10.5 gives 110,50 and 221,00. A price of 121, type FC, condition 2, NO, a missing key or
// "SI " with a trailing blank all leave the price and print TOTAL 200,00.
TEST_P(Secciones, IvaSumadoEnProformas) {
    const struct {
        const char* tipo;
        const char* roba;  // nullptr: key missing
        const char* condicion;
        const char* importe;
        const char* alicuota;
        const char* c5;
        const char* c6;
    } casos[] = {
        {"  FP", "SI", "1", "100", "21", "121,00", "242,00"},    {"NCFP", "SI", "1", "100", "21", "121,00", "242,00"},
        {"  FP", "si", "1", "100", "21", "121,00", "242,00"},    {"  FP", "SI", "1", "121", "21", "121,00", "200,00"},
        {"  FP", "SI", "1", "100", "0", "100,00", "200,00"},     {"  FC", "SI", "1", "100", "21", "100,00", "200,00"},
        {"  FP", "SI", "2", "100", "21", "100,00", "200,00"},    {"  FP", "NO", "1", "100", "21", "100,00", "200,00"},
        {"  FP", nullptr, "1", "100", "21", "100,00", "200,00"}, {"  FP", "SI ", "1", "100", "21", "100,00", "200,00"},
        {"  FP", "SI", "1", "100", "10.5", "110,50", "221,00"},
    };
    for (const auto& c : casos) {
        // Vouchers, lines and configuration are cleared so each case starts without the previous
        // case's key or voucher.
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTEINSUMOS"));
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        if (c.roba) Config(QStringLiteral("RobaIvaProforma"), QString::fromLatin1(c.roba));
        const QString tc = QString::fromLatin1(c.tipo);
        // The last argument is the voucher's condition that each case varies.
        Comprobante(tc, kId, QStringLiteral("100"), QStringLiteral("   1"), 0, QString::fromLatin1(c.condicion));
        Linea(tc, {{"IMPORTE", c.importe}, {"ALICIVA", c.alicuota}});
        Generar(tc.trimmed());
        const QList<Fila> f = Cuerpo();
        ASSERT_EQ(f.size(), 4) << c.tipo;
        EXPECT_EQ(f[3]["COLUMNA5"], QString::fromLatin1(c.c5))
            << c.tipo << c.roba << c.condicion << c.importe << c.alicuota;
        EXPECT_EQ(f[3]["COLUMNA6"], QString::fromLatin1(c.c6))
            << c.tipo << c.roba << c.condicion << c.importe << c.alicuota;
        // COLUMNA7 prints IMPORTE_S_IVA, which stays 100,00 in every case.
        EXPECT_EQ(f[3]["COLUMNA7"], QStringLiteral("100,00"));
    }
}

TEST_P(Secciones, LotesYDespachos) {
    // The despatch for ' L1 ' is stored padded and still matches batch L1.
    Ejecutar(QStringLiteral(
        "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES (' L1 ', 'ADUANA', 'Importado')"));
    Ejecutar(QStringLiteral(
        "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('L9', 'ADUANA', 'Importado')"));
    Comprobante(QStringLiteral("  FC"), kId);
    // Nro_Serie runs parallel to Nro_Lote: a nonzero count selects the batch at the same position,
    // so 5|0 selects L1 but not L2.
    Linea(QStringLiteral("  FC"),
          {{"Nro_Lote", "'L1|L2'"}, {"Nro_Serie", "'5|0'"}});  // L1 selected, with despatch data
    Linea(QStringLiteral("  FC"), {});                         // no batches
    Linea(QStringLiteral("  FC"), {{"Nro_Lote", "'L3|L4'"}, {"Nro_Serie", "'0|2'"}});  // L4 selected, no despatch
    // An empty serial list selects nothing. The cell then shows the whole list, and an XX row
    // describes L9's despatch.
    Linea(QStringLiteral("  FC"), {{"Nro_Lote", "'L9'"}, {"Nro_Serie", "''"}});  // none selected: whole list, XX row
    Linea(QStringLiteral("  FC"), {{"Nro_Lote", "'L9'"}});                       // same XX text: no second row
    Linea(QStringLiteral("  FC"), {{"Nro_Lote", "'|'"}});
    Generar(QStringLiteral("FC"));
    const QList<Fila> f = Cuerpo();
    QStringList tipos;
    for (const Fila& r : f) tipos.append(r["TIPO"]);
    // The XX row follows the line that raised it, and the ZZ summary row closes the supplies.
    EXPECT_EQ(tipos, (QStringList{"3", "M", "3", "IN", "IN", "IN", "IN", "XX", "IN", "IN", "ZZ"}));
    ASSERT_EQ(f.size(), 11);
    // Pads a text to the batch column's 50 characters; texts longer than 50 are not expected here.
    auto Celda = [](const QString& t) { return t + QString(50 - t.size(), QLatin1Char(' ')); };
    EXPECT_EQ(f[3]["COLUMNA8"], Celda(QStringLiteral("L1 /ADUANA/Orig.Importado")));
    // COLUMNA9 is the serial list without its bars: "5|0" gives 50.
    EXPECT_EQ(f[3]["COLUMNA9"], QStringLiteral("50"));
    EXPECT_EQ(f[4]["COLUMNA8"], Celda(QString()));
    EXPECT_EQ(f[5]["COLUMNA8"], Celda(QStringLiteral("L4")));
    EXPECT_EQ(f[6]["COLUMNA8"], Celda(QStringLiteral("L9")));
    EXPECT_EQ(f[7]["SECCION"], QStringLiteral("L9 - ADUANA Orig.Importado"));
    EXPECT_EQ(f[9]["COLUMNA8"], Celda(QStringLiteral("|")));
    // Each line adds its batches after one blank, a line without any adds
    // the blank alone.
    EXPECT_EQ(f[10]["SECCION"], QStringLiteral("L1  L4"));
}

TEST_P(Secciones, LotesLargosYNotaDeCredito) {
    Comprobante(QStringLiteral("  NC"), kId);
    // Four 15-character batches. All are selected with count 1 and joined by blanks into 63
    // characters, of which the cell keeps 50.
    const QString muchos = QStringLiteral("LOTE-0000000001|LOTE-0000000002|LOTE-0000000003|LOTE-0000000004");
    Linea(QStringLiteral("  NC"), {{"Nro_Lote", "'" + muchos + "'"}, {"Nro_Serie", "'1|1|1|1'"}});
    Linea(QStringLiteral("  NC"), {{"Nro_Lote", "'L1|L2'"}, {"Nro_Serie", "'5|0'"}});
    Generar(QStringLiteral("NC"));
    const QList<Fila> f = Cuerpo();
    ASSERT_EQ(f.size(), 6);
    const QString seleccion = QStringLiteral("LOTE-0000000001 LOTE-0000000002 LOTE-0000000003 LOTE-0000000004");
    EXPECT_EQ(f[3]["COLUMNA8"], seleccion.left(50));
    EXPECT_EQ(f[4]["COLUMNA8"], QStringLiteral("L1") + QString(48, QLatin1Char(' ')));
    // A credit note lists every batch of its lines, bars included.
    EXPECT_EQ(f[5]["SECCION"], muchos.left(50) + QStringLiteral(" L1|L2"));
}

TEST_P(Secciones, FilaDeInsumoRechazadaSeAvisa) {
    // The database refuses the rows of one article: the result says so,
    // with the database's text, for the caller to tell the operator once.
    ASSERT_NO_FATAL_FAILURE(
        RechazarFilas(QStringLiteral("COLUMNA1"), QStringLiteral("MALO"), QStringLiteral("fila rechazada")));
    Ejecutar(QStringLiteral(
        "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('L9', 'ADUANA', 'Importado')"));
    Comprobante(QStringLiteral("  FC"), kId);
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'MALO'"}, {"Nro_Lote", "'L9'"}});
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'BUENO'"}});
    // Falla runs the generation, so the rows read below come from this call.
    const QString falla = Falla(QStringLiteral("FC"));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(falla.contains(QStringLiteral("fila rechazada"))) << falla.toStdString();
    // The refused line is missing; its batch row and the next line are written.
    EXPECT_EQ(TiposCuerpo(), (QStringList{"3", "M", "3", "XX", "IN"}));
    EXPECT_EQ(Cuerpo().at(4)["COLUMNA1"], QStringLiteral("BUENO"));
}

TEST_P(Secciones, SerieLargaNoCortaElComprobante) {
    // A series number too large for an amount (a 20-digit SIM serial) in the
    // serial list of a supply line: the failure is put to the operator and
    // logged under "Cuenta_Series_Lotes", and the voucher's print data go on
    // to their end. The operator's answer decides what the line keeps: OK
    // the batches selected before the failure, ignore also those after it.
    const struct {
        int respuesta;
        const char* celda;
        const char* resumen;
    } casos[] = {{RespuestaAceptar, "L1", "L1 L4"}, {RespuestaIgnorar, "L1 L3", "L1 L3 L4"}};
    Comprobante(QStringLiteral("  FC"), kId);
    Observacion(QStringLiteral("  FC"), kId, QStringLiteral("EN"), QStringLiteral("Obra norte"));
    Observacion(QStringLiteral("  FC"), kId, QStringLiteral("PP"), QStringLiteral("Gracias"));
    // The middle serial has 20 digits and overflows the amount conversion. Both answers keep L1,
    // and the Ignore answer also keeps L3 after the failure.
    Linea(QStringLiteral("  FC"), {{"Nro_Lote", "'L1|L2|L3'"}, {"Nro_Serie", "'1|89540123456789012345|1'"}});
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'A2'"}, {"Nro_Lote", "'L4'"}, {"Nro_Serie", "'1'"}});
    for (const auto& c : casos) {
        // A log folder per case, so each case counts only its own log lines.
        prueba::CarpetaLog log;
        mensajes.clear();
        respuestaMensaje = c.respuesta;
        // A pair left in the shared list by other code. Generation must empty the list, as the
        // check after it requires.
        ParesCampoValor.append(ParCampoValor{QStringLiteral("resto"), QStringLiteral("'de otra rutina'")});
        EXPECT_NO_THROW(Generar(QStringLiteral("FC")));
        EXPECT_TRUE(ParesCampoValor.isEmpty());

        const QList<Fila> f = Filas();
        QStringList tipos;
        for (const Fila& r : f) tipos.append(r["TIPO"]);
        // Filas here includes the header and footer rows, whose TIPO is empty, around the body.
        EXPECT_EQ(tipos, (QStringList{"", "3", "M", "3", "IN", "IN", "ZZ", ""})) << c.respuesta;
        ASSERT_EQ(f.size(), 8);
        EXPECT_EQ(f[4]["COLUMNA8"].trimmed(), QLatin1String(c.celda));
        // The serials are joined without bars, 1 + 89540123456789012345 + 1. The overflow does not
        // cut this cell.
        EXPECT_EQ(f[4]["COLUMNA9"], QStringLiteral("1895401234567890123451"));
        EXPECT_EQ(f[5]["COLUMNA8"].trimmed(), QStringLiteral("L4"));
        EXPECT_EQ(f[6]["SECCION"], QLatin1String(c.resumen));
        EXPECT_EQ(f[7]["PIEDEPAGINA"], QStringLiteral("Gracias"));
        for (const Fila& r : f) {
            // The header text and amount in words reach every row, including the summary and the
            // footer, after the overflow.
            EXPECT_FALSE(r["IMPORTEENLETRAS"].trimmed().isEmpty()) << r["TIPO"].toStdString();
            EXPECT_EQ(r["ENCABEZADO"], QStringLiteral("Obra norte")) << r["TIPO"].toStdString();
        }
        // Exactly one operator message per generation, naming the overflow.
        ASSERT_EQ(mensajes.size(), 1);
        EXPECT_TRUE(mensajes[0].contains(QStringLiteral("Desbordamiento"))) << mensajes[0].toStdString();
        const QString lineas = QString::fromUtf8(log.Contenido());
        EXPECT_EQ(lineas.count(QStringLiteral("Cuenta_Series_Lotes")), 1) << lineas.toStdString();
        EXPECT_TRUE(
            lineas.contains(QStringLiteral("Rutina: - Cuenta_Series_Lotes Mensaje Ha ocurrido el Siguiente Error")))
            << lineas.toStdString();
    }
}

TEST_P(Secciones, ControladoPorQueNoEsUnImporteCuestaSoloSuFila) {
    // A number too long for an amount where the line's ControladoPor should
    // hold one: that line's row cannot be written and the result says so;
    // the lines after it, their batches and the voucher's batch row are
    // written all the same, and the log keeps the failed conversion.
    prueba::CarpetaLog log;
    Comprobante(QStringLiteral("  FC"), kId);
    // None of these lines sets ControladoPor except R0020 and R0025, and COLUMNA12 prints 0 for
    // the others.
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'R0010'"}, {"Nro_Lote", "'L1'"}, {"Nro_Serie", "'1'"}});
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'R0020'"},
                                   {"Nro_Lote", "'L2'"},
                                   {"Nro_Serie", "'1'"},
                                   {"ControladoPor", "'12345678901234567890'"}});
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'R0040'"}, {"Nro_Lote", "'L3'"}, {"Nro_Serie", "'1'"}});
    Linea(QStringLiteral("  FC"), {{"IDARTICULO", "'R0025'"}, {"ControladoPor", "'2'"}});
    const QString falla = Falla(QStringLiteral("FC"));
    EXPECT_TRUE(falla.startsWith(
        QStringLiteral("No se pudo escribir una l\u00EDnea de impresi\u00F3n del comprobante FC 000100000123A: ")))
        << falla.toStdString();
    // The R0020 row is missing, while R0040, R0025 and the ZZ summary are still written.
    EXPECT_EQ(TiposCuerpo(), (QStringList{"3", "M", "3", "IN", "IN", "IN", "ZZ"}));
    QStringList articulos;
    for (const Fila& f : Cuerpo())
        if (f["TIPO"] == "IN") articulos << f["COLUMNA1"] + "=" + f["COLUMNA12"];
    EXPECT_EQ(articulos, (QStringList{"R0010=0", "R0040=0", "R0025=2"}));
    // The summary still includes L2, the batch of the line whose row failed.
    EXPECT_EQ(Cuerpo().last()["SECCION"], QStringLiteral("L1 L2 L3"));
    // This failure reaches the operator only through the result and the log, never as a message.
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    const QString lineas = QString::fromUtf8(log.Contenido());
    EXPECT_TRUE(lineas.contains(QStringLiteral("GeneraInsumos")) && lineas.contains(QStringLiteral("Desbordamiento")))
        << lineas.toStdString();
}

TEST_P(Secciones, LoQueSePasaPorAltoQuedaEnElLog) {
    // The database refuses the section titles: the generation passes over
    // the refusal without a message, the error log keeps it and the result
    // says it.
    ASSERT_NO_FATAL_FAILURE(
        RechazarFilas(QStringLiteral("TIPO"), QStringLiteral("M"), QStringLiteral("titulo rechazado")));
    prueba::CarpetaLog log;
    Comprobante(QStringLiteral("  FC"), kId);
    Linea(QStringLiteral("  FC"));
    const QString falla = Falla(QStringLiteral("FC"));
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_TRUE(falla.contains(QStringLiteral("titulo rechazado"))) << falla.toStdString();
    // Only the M row is lost: both 3 rows and the supply row remain.
    EXPECT_EQ(TiposCuerpo(), (QStringList{"3", "3", "IN"}));
    const QString lineas = QString::fromUtf8(log.Contenido());
    EXPECT_TRUE(lineas.contains(QStringLiteral("Rutina: - GeneraTituloSeccion Mensaje")) &&
                lineas.contains(QStringLiteral("titulo rechazado")))
        << lineas.toStdString();
}

// Runs every TEST_P of the fixture once for each engine prueba::Motores() returns, named by
// prueba::NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Secciones, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
