// The grid steps that need no database: the columns of the work-order mode,
// the shading, the state headers, the response-time cells and the grid's
// events.
#include <QUrl>

#include "frame/Formato.h"
#include "tests/support/RecordsetMemoria.h"
#include "workorders/busqueda/EventosGrilla.h"
#include "workorders/busqueda/LlenadoOrdenes.h"
#include "workorders/busqueda/TextoFechas.h"
#include "workorders/busqueda/TiempoRespuesta.h"

#include "library/base/Regional.h"
#include "library/datos/TextoSQL.h"
#include "library/datos/clsDatos.h"

#include "tests/support/CamposOrdenes.h"
#include "tests/support/Legible.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumbra;

namespace {

// Row 0 of every column, so a whole header row can be compared in one EXPECT_EQ.
QStringList Encabezados(const GrillaFlex& g) {
    QStringList l;
    for (int c = 0; c < g.Cols(); ++c) l << g.TextMatrix(0, c);
    return l;
}
// Every column width in order, compared against one list.
QList<int> Anchos(const GrillaFlex& g) {
    QList<int> l;
    for (int c = 0; c < g.Cols(); ++c) l << g.ColWidth(c);
    return l;
}

// AnchoX returns n * 100, so each expected width reads as a count of characters: 1400 is 14 X and
// 3600 is 36 X.
InterfazCarga Ventana() {
    InterfazCarga ui;
    ui.AnchoX = [](int n) { return n * 100; };
    return ui;
}

// ---------------------------------------------------------------------------
// Columns of the work-order mode

TEST(EncabezadoOrdenes, ColumnasDelResultadoDelProcedimiento) {
    // Eleven fields of the work order (the row has 18 values and seven extra fields are added),
    // then the state columns "   1" and "  10" each followed by their SUM_ field.
    const QStringList campos =
        prueba::CamposPropiosOrden() +
        QStringList{"InsumosPanol", "FH_Factura", "   1", "SUM_   1", "  10", "SUM_  10", "Tecnico"};
    QVariantList fila{"  OT",     "000100000001A",
                      QVariant(), QVariant(),
                      "C1",       "Cliente Uno",
                      "",         0.0,
                      10.5,       2.0,
                      0.0,        0.0,
                      QVariant(), 1,
                      1,          0,
                      0,          "Juan"};
    // The recordset holds the one record whose values give the widths sized by value.
    RecordsetMemoria rs(campos, {fila});
    GrillaFlex g;
    EncabezadoOrdenes(rs, g, Ventana());
    EXPECT_EQ(g.Rows(), 2);
    // ASSERT_EQ stops before the list comparisons, which would only repeat a column-count
    // mismatch.
    ASSERT_EQ(g.Cols(), 20);
    // The SUM_ fields never show as headers here: each is written on the column the next field
    // then takes. InsumosPanol is placed one column further on, leaving a blank header before it,
    // and two blank columns stand before Ultimo Estado.
    EXPECT_EQ(Encabezados(g), (prueba::CamposPropiosOrden() + QStringList{"", "InsumosPanol", "FH_Factura", "   1",
                                                                          "  10", "Tecnico", "", "", "Ultimo Estado"}));
    // Widths: by name, else the size of the first record's value; the state
    // columns take the size of their numbers (4 bytes), "SUM_" 1 X until
    // overwritten.
    EXPECT_EQ(Anchos(g), (QList<int>{400, 1400, 1000, 1000, 1000, 1100, 1400, 1000, 800, 800,
                                     800, -1,   1000, 1800, 400,  400,  400,  -1,   -1,  3600}));
}

TEST(EncabezadoOrdenes, CasosLimite) {
    struct Caso {
        const char* nombre;
        QStringList campos;
        QStringList encabezados;
    };
    // Twelve named fields, the fewest the step accepts.
    const QStringList doce{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    // From these rows: a SUM_ field does not advance the column, so the next field overwrites it,
    // and only a SUM_ with no field after it keeps its header (SUM_4). Column 13 is headed
    // FH_Factura when there are columns after it; in every row here the last column is headed
    // Ultimo Estado.
    const Caso casos[] = {
        {"SUM_ al final queda sobre la columna siguiente",
         {"TC", "SUM_1", "SUM_2", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "SUM_3", "SUM_4"},
         {"TC", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "SUM_4", "FH_Factura", "", "", "",
          "Ultimo Estado"}},
        {"InsumosPanol primero",
         {"InsumosPanol", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"},
         {"", "InsumosPanol", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "Ultimo Estado"}},
        {"doce campos: la columna 13 es la ultima",
         doce,
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "", "Ultimo Estado"}},
        {"SUM_ antes de InsumosPanol queda en la columna saltada",
         {"A", "SUM_9", "InsumosPanol", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"},
         {"A", "SUM_9", "InsumosPanol", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "FH_Factura",
          "Ultimo Estado"}},
        {"campo sin nombre",
         {"A", "", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
         {"A", "", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "FH_Factura", "Ultimo Estado"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QVariantList fila;
        // Every value is "xy", so widths taken from values are the same for every field and only
        // the headers differ from row to row.
        for (int i = 0; i < c.campos.size(); ++i) fila << QStringLiteral("xy");
        RecordsetMemoria rs(c.campos, {fila});
        GrillaFlex g;
        EncabezadoOrdenes(rs, g, Ventana());
        EXPECT_EQ(Encabezados(g), c.encabezados);
        // In every row the last column gets 3600, 36 X.
        EXPECT_EQ(g.ColWidth(g.Cols() - 1), 3600);
    }
    // A nameless field's column has no width; "SUM_" fields 1 X.
    QVariantList fila;
    for (int i = 0; i < 13; ++i) fila << QStringLiteral("xy");
    RecordsetMemoria rs({"A", "", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "SUM_1"}, {fila});
    GrillaFlex g;
    EncabezadoOrdenes(rs, g, Ventana());
    // The nameless field is at column 1, and its width is 0, not the two characters of its value.
    EXPECT_EQ(g.ColWidth(1), 0);
    // SUM_1 is the last field, so nothing overwrites its column, and it keeps 100, one X.
    EXPECT_EQ(g.ColWidth(12), 100);
    // With fewer than 12 fields column 13 does not exist: the step fails.
    RecordsetMemoria corto({"A", "B"}, {{1, 2}});
    GrillaFlex h;
    // Two fields cannot reach column 13, so the step throws ErrorGrilla.
    EXPECT_THROW(EncabezadoOrdenes(corto, h, Ventana()), ErrorGrilla);
}

// From these cases: a state header has exactly four characters and a positive leading number, so
// "12AB" and "   1" count, while "  -1", "0000", "00010" and "ABCD" do not.
TEST(EncabezadoOrdenes, EncabezadosDeEstado) {
    struct C {
        const char* e;
        bool esEstado;
    };
    for (const C& c : {C{"0010", true}, C{"12AB", true}, C{"   1", true}, C{"  -1", false}, C{"0000", false},
                       C{"00010", false}, C{"ABCD", false}, C{"0001", true}}) {
        SCOPED_TRACE(c.e);
        EXPECT_EQ(EsEncabezadoEstado(QString::fromLatin1(c.e)), c.esEstado);
    }
    // The header is the code, a space, the description, an asterisk and the code again; with no
    // description the space before the asterisk remains.
    EXPECT_EQ(EncabezadoEstado(QStringLiteral("0010"), QStringLiteral("En curso")),
              QStringLiteral("0010 En curso* 0010"));
    EXPECT_EQ(EncabezadoEstado(QStringLiteral("0010"), QString()), QStringLiteral("0010 * 0010"));
}

// With 6 rows and 8 columns only rows 2 and 4 are shaded, and only columns 1 to 6: row 0, the odd
// rows, the first column and the last column keep no colour of their own.
TEST(AsignarOrdinal, SombreaFilasParesSinPrimeraNiUltimaColumna) {
    GrillaFlex g;
    g.SetRows(6);
    g.SetCols(8);
    g.SetRow(0);
    AsignarOrdinal(g);
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 8; ++c) {
            const bool sombreada = (f == 2 || f == 4) && c >= 1 && c <= 6;
            EXPECT_EQ(g.ColorFondoPropio(f, c).has_value(), sombreada) << f << "," << c;
            if (sombreada) { EXPECT_EQ(*g.ColorFondoPropio(f, c), colores::CaraBoton); }
        }
    // Starting at row 0 the current row moves to row 1; starting at a data row it stays where it
    // was.
    EXPECT_EQ(g.Row(), 1);
    g.SetRow(3);
    AsignarOrdinal(g);
    EXPECT_EQ(g.Row(), 3);
}

// ---------------------------------------------------------------------------
// Response-time cells

RegistroTiempoRespuesta Registro() {
    RegistroTiempoRespuesta r;
    r.OT_NRO = QStringLiteral("000100000025A");
    r.ot_Fecha = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    r.FechaInicioTarea = QStringLiteral("2026-03-05 00:00:00");  // as SQLite hands it back
    r.razon_social = QStringLiteral(" Cliente Uno ");
    r.descclasificacion = QStringLiteral("Preventivo ");
    r.Objetivo = 1;
    r.codigomant = QStringLiteral(" EQ1 ");
    r.FechaEjecucionReal = QDateTime(QDate(2026, 3, 7), QTime(0, 0));
    r.PrCosto_Nro = QStringLiteral("000100000010A");
    r.prcosto_fecha = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    r.PrVenta_Nro = QStringLiteral("000100000011A");
    r.prventa_fecha = QDateTime(QDate(2026, 3, 12), QTime(0, 0));
    r.prventa_fechaAprobacion = QDateTime(QDate(2026, 3, 15), QTime(0, 0));
    r.prventa_aprobado = QStringLiteral("SI");
    r.FacturaAnulada = QStringLiteral("NO");
    r.factura_fecha = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    return r;
}

using Celdas = std::array<QString, ColumnasTiempoRespuesta>;
// Fills the cells from the first on; cells past the list stay empty QStrings.
Celdas Fila(std::initializer_list<const char*> t) {
    Celdas c;
    int i = 0;
    for (const char* s : t) c[size_t(i++)] = QString::fromUtf8(s);
    return c;
}

// The cells of the record above up to the real execution and its count, then
// `desdeCosto` from the cost budget on.
Celdas FilaDesdeCosto(std::initializer_list<const char*> desdeCosto) {
    Celdas c = Fila({"01/03/2026", "05/03/2026", "000100000025A", "Cliente Uno", "Preventivo", "Objetivo", "EQ1", "4",
                     "07/03/2026", "2"});
    // Cell 10 is the cost budget's date: the ten cells before it are the creation, start, number,
    // client, classification, objective, equipment, the start count 4, the execution date and its
    // count 2.
    size_t i = 10;
    for (const char* s : desdeCosto) c[i++] = QString::fromUtf8(s);
    return c;
}

TEST(TiempoRespuesta, CuentaDeDias) {
    RestablecerRegional();
    struct Caso {
        const char* nombre;
        std::function<void(RegistroTiempoRespuesta&)> cambio;
        Celdas esperado;
    };
    // Each case changes the complete record and gives all 19 cells; a count is empty when a date
    // it needs is missing or not accepted, while the other dates and counts stay.
    const Caso casos[] = {
        {"completo", [](auto&) {},
         FilaDesdeCosto({"10/03/2026", "3", "12/03/2026", "2", "15/03/2026", "3", "20/03/2026", "5", "11"})},
        {"sin presupuestos",
         [](auto& r) {
             // A blank cost number and a null sale number empty every cell from the cost date on,
             // the invoice and the last count included.
             r.PrCosto_Nro = QStringLiteral("   ");
             r.PrVenta_Nro = QVariant();
         },
         FilaDesdeCosto({"", "", "", "", "", "", "", "", ""})},
        {"presupuesto de costo sin fecha", [](auto& r) { r.prcosto_fecha = QVariant(); },
         FilaDesdeCosto({"", "", "12/03/2026", "", "15/03/2026", "3", "20/03/2026", "5", "11"})},
        {"venta no aprobada", [](auto& r) { r.prventa_aprobado = QStringLiteral("quizas"); },
         FilaDesdeCosto({"10/03/2026", "3", "12/03/2026", "2", "", "", "20/03/2026", "", "11"})},
        {"aprobada sin fecha de aprobacion", [](auto& r) { r.prventa_fechaAprobacion = QVariant(); },
         FilaDesdeCosto({"10/03/2026", "3", "12/03/2026", "2", "", "", "20/03/2026", "", "11"})},
        {"factura anulada", [](auto& r) { r.FacturaAnulada = QStringLiteral("si"); },
         FilaDesdeCosto({"10/03/2026", "3", "12/03/2026", "2", "15/03/2026", "3", "", "", "11"})},
        {"mismo dia y aprobacion anterior",
         [](auto& r) {
             // Whole calendar days are counted: sale at 17:00 on the cost day gives 0, approval
             // three days before the sale gives -3, invoice 20 - 7 = 13 and sale 10 - 1 = 9. A
             // date with a time other than midnight is shown with its time.
             r.prventa_fecha = QDateTime(QDate(2026, 3, 10), QTime(17, 0));
             r.prventa_fechaAprobacion = QDateTime(QDate(2026, 3, 7), QTime(0, 0));
         },
         FilaDesdeCosto({"10/03/2026", "3", "10/03/2026 17:00:00", "0", "07/03/2026", "-3", "20/03/2026", "13", "9"})},
        {"23:59 y 00:01 del dia siguiente",
         [](auto& r) {
             // One minute apart across midnight still counts as one day: 6 - 5 = 1.
             r.FechaInicioTarea = QStringLiteral("2026-03-05 23:59:00");
             r.FechaEjecucionReal = QStringLiteral("2026-03-06 00:01:00");
         },
         Fila({"01/03/2026", "05/03/2026 23:59:00", "000100000025A", "Cliente Uno", "Preventivo", "Objetivo", "EQ1",
               "4", "06/03/2026 00:01:00", "1", "10/03/2026", "4", "12/03/2026", "2", "15/03/2026", "3", "20/03/2026",
               "5", "11"})},
        {"sin inicio de tarea con ejecucion",
         [](auto& r) {
             // With no task start, the start count and the execution count are empty, and a null
             // Objetivo reads as No Objetivo.
             r.FechaInicioTarea = QVariant();
             r.Objetivo = QVariant();
         },
         Fila({"01/03/2026", "", "000100000025A", "Cliente Uno", "Preventivo", "No Objetivo", "EQ1", "", "07/03/2026",
               "", "10/03/2026", "3", "12/03/2026", "2", "15/03/2026", "3", "20/03/2026", "5", "11"})},
        {"objetivo falso", [](auto& r) { r.Objetivo = QStringLiteral("False"); },
         Fila({"01/03/2026", "05/03/2026", "000100000025A", "Cliente Uno", "Preventivo", "No Objetivo", "EQ1", "4",
               "07/03/2026", "2", "10/03/2026", "3", "12/03/2026", "2", "15/03/2026", "3", "20/03/2026", "5", "11"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroTiempoRespuesta r = Registro();
        c.cambio(r);
        EXPECT_EQ(CeldasTiempoRespuesta(r), c.esperado);
    }
    // A value that cannot be read as true or false, or a date that cannot be read, makes
    // CeldasTiempoRespuesta throw ErrorLibreria instead of giving cells.
    RegistroTiempoRespuesta r = Registro();
    r.Objetivo = QStringLiteral("talvez");
    EXPECT_THROW(CeldasTiempoRespuesta(r), ErrorLibreria);
    r = Registro();
    r.prcosto_fecha = QStringLiteral("no es fecha");
    EXPECT_THROW(CeldasTiempoRespuesta(r), ErrorLibreria);
}

// Loads one record that has only a creation date and checks the header row, the column colours,
// the cells and what the window is told while loading.
TEST(TiempoRespuesta, EncabezadoYCarga) {
    RestablecerRegional();
    const QStringList campos = prueba::CamposTiempoRespuesta();
    const QVariantList uno{"  OT",
                           "000100000001A",
                           QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
                           QVariant(),
                           "A",
                           "",
                           0,
                           "",
                           QVariant(),
                           "",
                           QVariant(),
                           "",
                           QVariant(),
                           QVariant(),
                           "NO",
                           "NO",
                           QVariant()};
    QList<QVariant> anchoLetras;
    InterfazCarga ui = Ventana();
    // Estado, Abortar and Progreso record every call, so their order can be checked after the
    // load.
    ui.AltoM = [] { return 200; };
    QStringList estados;
    ui.Estado = [&](const QString& t) { estados << t; };
    QList<bool> aborto;
    ui.Abortar = [&](bool v) { aborto << v; };
    QStringList progreso;
    ui.Progreso = [&](double p, const QString& t) { progreso << QString::number(p) + QLatin1Char('|') + t; };
    // The error handler returns 0 for any error; this record has no date that could fail.
    ControlErrores h(QString(), [](const ErrorLibreria&, const QString&) { return 0; });

    RecordsetMemoria rs(campos, {uno});
    GrillaFlex g;
    const ResultadoCarga r = CargarTiempoRespuesta(rs, g, ui, h);
    EXPECT_EQ(r.Leidos, 1);
    EXPECT_EQ(r.Filas, 1);
    ASSERT_EQ(g.Cols(), 19);
    // Three rows: the header, the record and an empty row after it, checked cell by cell below.
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_TRUE(g.WordWrap());
    EXPECT_EQ(g.RowHeight(0), 600);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("FECHA CREACIÓN"));
    EXPECT_EQ(g.TextMatrix(0, 7), QStringLiteral("DÍAS DE CREACIÓN A INICIO TEORICO"));
    EXPECT_EQ(g.TextMatrix(0, 18), QStringLiteral("DÍAS DAR PR VENTA A CLIENTE"));
    // Width 5000 is 50 X through AnxoX's factor of 100.
    EXPECT_EQ(g.ColWidth(3), 5000);
    EXPECT_EQ(g.ColorFondo(0, 9), ColorVBDesdeRGB(192, 255, 192));
    EXPECT_EQ(g.ColorFondo(0, 10), ColorVBDesdeRGB(128, 255, 128));
    EXPECT_EQ(g.ColorFondo(0, 13), ColorVBDesdeRGB(0, 192, 0));
    EXPECT_EQ(g.ColorFondo(0, 14), ColorVBDesdeRGB(255, 255, 128));
    EXPECT_EQ(g.ColorFondo(0, 17), ColorVBDesdeRGB(255, 192, 128));
    EXPECT_EQ(g.ColorFondo(0, 18), ColorVBDesdeRGB(0, 192, 192));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("02/01/2026"));
    EXPECT_EQ(g.TextMatrix(1, 5), QStringLiteral("No Objetivo"));
    for (int c = 0; c < 19; ++c) EXPECT_EQ(g.TextMatrix(2, c), QString()) << c;
    // The bar and the label while loading and at the end.
    ASSERT_FALSE(progreso.isEmpty());
    // One record out of one gives 100 and "1 de 1"; at the end the bar stays at 100 with an empty
    // label, and the status text is cleared.
    EXPECT_EQ(progreso.first(), QStringLiteral("100|1 de 1"));
    EXPECT_EQ(progreso.last(), QStringLiteral("100|"));
    EXPECT_EQ(estados.last(), QString());
    EXPECT_TRUE(estados.contains(QStringLiteral("Cargando 000100000001A")));
    // The abort button is enabled for the load and disabled at its end.
    EXPECT_EQ(aborto, (QList<bool>{true, false}));

    // An empty result: no header, the grid as the search left it.
    RecordsetMemoria vacio(campos, {});
    GrillaFlex v;
    progreso.clear();
    aborto.clear();
    CargarTiempoRespuesta(vacio, v, ui, h);
    // An empty result leaves the grid's two rows and two columns untouched, reports no progress
    // and only disables the abort button.
    EXPECT_EQ(v.Cols(), 2);
    EXPECT_EQ(v.Rows(), 2);
    EXPECT_TRUE(progreso.isEmpty());
    EXPECT_EQ(aborto, (QList<bool>{false}));

    // An abort after the first record: one row, one empty row.
    QList<QVariantList> filas{uno, uno, uno};
    RecordsetMemoria tres(campos, filas);
    GrillaFlex t;
    int vistos = 0;
    // Cancelado is true from its second call on, so exactly one record is loaded before the load
    // stops.
    ui.Cancelado = [&] { return ++vistos > 1; };
    const ResultadoCarga a = CargarTiempoRespuesta(tres, t, ui, h);
    EXPECT_TRUE(a.Abortada);
    // Header, the one loaded record and the empty row after it.
    EXPECT_EQ(t.Rows(), 3);
    EXPECT_EQ(progreso.last(), QStringLiteral("100|"));
}

// "Ignorar" on a date that cannot be read blanks only the counts that need
// it: the work order, its other dates and counts stay in the row.
TEST(TiempoRespuesta, IgnorarUnaFechaIlegibleSoloVaciaSusCuentas) {
    RestablecerRegional();
    const QStringList campos = prueba::CamposTiempoRespuesta();
    auto dia = [](int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0)); };
    const QVariantList mala{"  OT", "000100000025A", dia(1), dia(5),          "Cliente Uno", "Preventivo", 1,    "EQ1",
                            dia(7), "000100000030A", "xx",   "000100000031A", dia(12),       dia(15),      "SI", "NO",
                            dia(20)};
    const QVariantList buena{"  OT",    "000100000026A", dia(1),  dia(5), "Cliente Dos", "Preventivo", 1,    "EQ2",
                             dia(7),    "000100000032A", dia(10), "",     QVariant(),    QVariant(),   "NO", "NO",
                             QVariant()};
    InterfazCarga ui = Ventana();
    QList<long> reportados;
    ControlErrores h(QString(), [&](const ErrorLibreria& e, const QString&) {
        reportados << e.Numero;
        return RespuestaIgnorar;
    });
    RecordsetMemoria rs(campos, {mala, buena});
    GrillaFlex g;
    const ResultadoCarga r = CargarTiempoRespuesta(rs, g, ui, h);
    EXPECT_FALSE(r.Abandonada);
    EXPECT_EQ(r.Filas, 2);
    EXPECT_EQ(reportados, (QList<long>{13, 13}));  // the two counts from the cost budget's date
    const QStringList esperada{"01/03/2026", "05/03/2026", "000100000025A", "Cliente Uno", "Preventivo", "Objetivo",
                               "EQ1",        "4",          "07/03/2026",    "2",           "xx",         "",
                               "12/03/2026", "",           "15/03/2026",    "3",           "20/03/2026", "5",
                               "11"};
    for (int c = 0; c < 19; ++c) EXPECT_EQ(g.TextMatrix(1, c), esperada[c]) << c;
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("000100000026A"));
    // The second record's cost count is 10 - 7 = 3, so the ignored errors did not carry into the
    // next row.
    EXPECT_EQ(g.TextMatrix(2, 11), QStringLiteral("3"));
}

// ---------------------------------------------------------------------------
// Grid events

void GrillaOrdenes(GrillaFlex& g) {
    g.SetCols(4);
    g.SetRows(4);
    g.SetTextMatrix(0, 0, QStringLiteral("TC"));
    g.SetTextMatrix(0, 1, QStringLiteral(" IdComprobante "));
    g.SetTextMatrix(0, 2, QStringLiteral("NroFactura"));
    g.SetTextMatrix(0, 3, QStringLiteral("Ultimo Estado"));
    const char* filas[][4] = {{"OT", "000100000002B", "000200000009A", "b"},
                              {"OT", "000100000001A", "", "B"},
                              {"OT", "000100000003C", "000200000001A", "a"}};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 4; ++c) g.SetTextMatrix(f + 1, c, QString::fromLatin1(filas[f][c]));
}

// The header search ignores case and surrounding spaces and starts at column 1; a name not found,
// or one only in column 0, gives Cols(), 4 here, and a one-column grid gives 1.
TEST(EventosGrilla, ObtieneIndex) {
    GrillaFlex g;
    GrillaOrdenes(g);
    EXPECT_EQ(ObtieneIndex(g, QStringLiteral("idcomprobante")), 1);
    EXPECT_EQ(ObtieneIndex(g, QStringLiteral(" NROFACTURA ")), 2);
    EXPECT_EQ(ObtieneIndex(g, QStringLiteral("TC")), 4);  // column 0 is never matched
    EXPECT_EQ(ObtieneIndex(g, QStringLiteral("nada")), 4);
    GrillaFlex una;
    una.SetCols(1);
    EXPECT_EQ(ObtieneIndex(una, QStringLiteral("x")), 1);
}

// A click counts as a header click when the selection runs from row 1 to the last row; each such
// click sorts the clicked column, and the direction flips on every header click whatever the
// column.
TEST(EventosGrilla, OrdenAlternadoPorClicEnEncabezado) {
    GrillaFlex g;
    GrillaOrdenes(g);
    OrdenGrilla orden;
    auto clicEncabezado = [&](int col) {
        // As a click on a header leaves the grid: the whole column selected.
        g.SetRow(1);
        g.SetCol(col);
        g.SetRowSel(g.Rows() - 1);
        g.SetColSel(col);
        return orden.Clic(g);
    };
    auto columna = [&](int c) {
        QStringList l;
        for (int f = 1; f < g.Rows(); ++f) l << g.TextMatrix(f, c);
        return l;
    };
    EXPECT_TRUE(clicEncabezado(1));
    // The first header click sorts ascending.
    EXPECT_EQ(columna(1), (QStringList{"000100000001A", "000100000002B", "000100000003C"}));
    // The flag is shared: the next header click sorts descending, whatever column.
    EXPECT_TRUE(clicEncabezado(3));
    // Descending gives b, a, B and ascending B, a, b, so letters sort by character code, with B
    // before a.
    EXPECT_EQ(columna(3), (QStringList{"b", "a", "B"}));
    EXPECT_TRUE(clicEncabezado(3));
    EXPECT_EQ(columna(3), (QStringList{"B", "a", "b"}));
    // A click on a cell that does not select down to the last row is no header click.
    g.SetRow(2);
    g.SetCol(1);
    EXPECT_FALSE(orden.Clic(g));
    // A grid of one data row: any click in row 1 counts as a header click.
    GrillaFlex uno;
    uno.SetRows(2);
    uno.SetRow(1);
    // With one data row, row 1 is also the last row, so any click there is taken for a header
    // click.
    EXPECT_TRUE(orden.Clic(uno));
}

// IdComprobante cells link to the row's own TC, NroFactura cells to FC; the 13-character number
// splits into branch 0001, number 00000002 and letter B, and the tip text shown on hover is the
// status text of the double click.
TEST(EventosGrilla, SugerenciaYDobleClic) {
    GrillaFlex g;
    GrillaOrdenes(g);
    g.SetRow(1);
    g.SetCol(1);
    EXPECT_EQ(SugerenciaCelda(g), QStringLiteral("Doble clic para ver OT 000100000002B"));
    DestinoComprobante d = DobleClicGrilla(g, false);
    EXPECT_TRUE(d.Abrir);
    EXPECT_EQ(d.Estado, QStringLiteral("Doble clic para ver OT 000100000002B"));
    EXPECT_EQ(d.Tc, QStringLiteral("OT"));
    EXPECT_EQ(d.Sucursal, QStringLiteral("0001"));
    EXPECT_EQ(d.Numero, QStringLiteral("00000002"));
    EXPECT_EQ(d.Letra, QStringLiteral("B"));
    EXPECT_TRUE(d.EsVenta);

    g.SetCol(2);
    EXPECT_EQ(SugerenciaCelda(g), QStringLiteral("Doble clic para ver FC 000200000009A"));
    d = DobleClicGrilla(g, false);
    EXPECT_TRUE(d.Abrir);
    EXPECT_EQ(d.Tc, QStringLiteral("FC"));
    EXPECT_EQ(d.Sucursal, QStringLiteral("0002"));

    // An empty link cell still opens, with empty parts.
    g.SetRow(2);
    d = DobleClicGrilla(g, false);
    EXPECT_TRUE(d.Abrir);
    EXPECT_EQ(d.Sucursal, QString());
    EXPECT_EQ(d.Letra, QString());

    g.SetCol(3);
    EXPECT_EQ(SugerenciaCelda(g), QString());
    d = DobleClicGrilla(g, false);
    EXPECT_FALSE(d.Abrir);
    EXPECT_FALSE(d.Estado.isNull());
    // A column with no link neither opens nor sets a status: Estado is empty but not null.
    EXPECT_TRUE(d.Estado.isEmpty());

    // Response-time mode: nothing at all.
    g.SetCol(1);
    d = DobleClicGrilla(g, true);
    EXPECT_FALSE(d.Abrir);
    // In response-time mode Estado is null, unlike the empty status of a column without a link.
    EXPECT_TRUE(d.Estado.isNull());
}

TEST(EventosGrilla, ReglaYNavegacion) {
    // The position of the rule for one set of inputs.
    const PosicionRegla p = CalcularRegla(0, 120, 11415, 500, 240);
    EXPECT_EQ(p.Ancho, 11015);
    EXPECT_EQ(p.Izquierda, 100);
    EXPECT_EQ(p.Arriba, 860);
    EXPECT_EQ(DireccionNavegar(QStringLiteral("/tmp/x/C1.htm")), QStringLiteral("file:///tmp/x/C1.htm"));
    // A work folder may hold characters an address gives a meaning to.
    for (const char* ruta : {"/tmp/h#x?%41/C1.htm", "/tmp/q?x/C1.htm", "/tmp/p%41x/C1.htm", "/tmp/a b/Ñ.htm"}) {
        const QString r = QString::fromUtf8(ruta);
        EXPECT_EQ(QUrl(DireccionNavegar(r)).toLocalFile(), r) << ruta;
    }
}

}  // namespace

namespace {

// The date texts of the loads are the system's own.
TEST(TextoFechas, IgualesALosDelSistema) {
    // Every reading must give the same text as TextoFechaGeneral: a date-time, the same moment as
    // a QDateTime, and its text in yyyy-MM-dd hh:mm:ss.
    RestablecerRegional();
    for (const QDateTime& d :
         {QDateTime(QDate(2026, 3, 5), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 1)),
          QDateTime(QDate(1999, 1, 1), QTime(0, 0, 1)), QDateTime(QDate(2026, 3, 5), QTime(7, 0))}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TextoDiaHora(d.date(), d.time()), TextoFechaGeneral(d));
        EXPECT_EQ(LeerValorFecha(d).Texto, TextoFechaGeneral(d));
        EXPECT_EQ(LeerValorFecha(d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))).Texto, TextoFechaGeneral(d));
    }
    // Midnight shows only the day, a fraction of a second is dropped, an impossible date or plain
    // text comes back exactly as given, null gives an empty text and a real number takes the
    // regional decimal comma.
    EXPECT_EQ(LeerValorFecha(QDate(2026, 3, 5)).Texto, QStringLiteral("05/03/2026"));
    EXPECT_EQ(LeerValorFecha(QStringLiteral("2026-03-05")).Texto, QStringLiteral("05/03/2026"));
    EXPECT_EQ(LeerValorFecha(QStringLiteral("2026-03-05T10:11:12.5")).Texto, QStringLiteral("05/03/2026 10:11:12"));
    EXPECT_EQ(LeerValorFecha(QStringLiteral("2026-02-30")).Texto, QStringLiteral("2026-02-30"));
    EXPECT_EQ(LeerValorFecha(QStringLiteral(" texto ")).Texto, QStringLiteral(" texto "));
    EXPECT_EQ(LeerValorFecha(QVariant()).Texto, QString());
    EXPECT_EQ(LeerValorFecha(2.5).Texto, QStringLiteral("2,5"));
    // Other regional settings are followed.
    Regional().SeparadorFecha = QLatin1Char('-');
    Regional().SeparadorHora = QLatin1Char('.');
    EXPECT_EQ(TextoDiaHora(QDate(2026, 3, 5), QTime(9, 8, 7)), QStringLiteral("05-03-2026 09.08.07"));
    RestablecerRegional();
    EXPECT_EQ(TextoDia(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
}

// The field `campo` read as the loads read it, checked to give the cells the
// day, hours and text the data layer's own reading gives.
QVariant CrudoComoLeido(const Recordset& rs, int campo) {
    const QVariant crudo = rs.ValorCampoCrudo(campo);
    const ValorFechaTexto leida = LeerValorFecha(rs.ValorCampo(campo));
    const ValorFechaTexto cruda = LeerValorFecha(crudo);
    EXPECT_EQ(cruda.Texto, leida.Texto);
    EXPECT_EQ(cruda.Dia, leida.Dia);
    EXPECT_EQ(cruda.Hora, leida.Hora);
    return crudo;
}

// The loads read SQLite's dates as the text the engine keeps: every form
// gives the cells the day, hours and text the date-time read by the data
// layer gives, in a column declared as a date and in an expression; the
// forms the system writes come as their text.
TEST(TextoFechas, FechasCrudasDeSQLiteComoLasLeidas) {
    // Column F is declared DATETIME, while G is the expression F || '', so each inserted text is
    // read once from a typed column and once from an expression.
    RestablecerRegional();
    clsDatos d;
    prueba::ConectarBaseVacia(d, Motor::SQLite);
    // A fatal failure inside ConectarBaseVacia only ends that function, so the test returns here
    // itself rather than run without a connection.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(d.Ejecutar(QStringLiteral("CREATE TABLE FECHAS (N INTEGER, F DATETIME)")));
    const char* const textos[] = {"2026-02-28",
                                  "2026-02-28 23:59:58",
                                  "2026-02-28T07:05:09",
                                  "2026-02-28 07:05",
                                  "2026-02-28 07:05:09.5",
                                  "2026-02-28 07:05:09.1239",
                                  "2026-02-28 07:05:09.",
                                  "2026-02-28 07:05:09.5x",
                                  "2026-02-29",
                                  "2026-02-28 24:00:00",
                                  "2026-02-28 07:05:09Z",
                                  "2026/02/28",
                                  "texto",
                                  "2026-02-28 ",
                                  "0001-01-01 00:00:01"};
    for (int i = 0; i < int(std::size(textos)); ++i)
        ASSERT_TRUE(d.Ejecutar(QStringLiteral("INSERT INTO FECHAS (N, F) VALUES (%1, %2)")
                                   .arg(i)
                                   .arg(LiteralSQL(QString::fromLatin1(textos[i])))));
    RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("SELECT N, F, F || '' AS G FROM FECHAS ORDER BY N"));
    int leidas = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++leidas) {
        const QString texto = QString::fromLatin1(textos[rs->ValorCampo(0).toInt()]);
        for (int campo : {1, 2}) {
            SCOPED_TRACE(texto.toStdString() + " " + std::to_string(campo));
            const QVariant crudo = CrudoComoLeido(*rs, campo);
            // Only a form that the data layer reads as a valid date and that is 10 or 19
            // characters long must also come back as exactly the text inserted.
            if (LeerValorFecha(rs->ValorCampo(campo)).Dia.isValid() && (texto.size() == 10 || texto.size() == 19)) {
                EXPECT_EQ(crudo, QVariant(texto));
            }
        }
    }
    EXPECT_EQ(leidas, int(std::size(textos)));
    d.CerrarRecordset(rs);
}

// PostgreSQL's dates and timestamps come to the loads as the text the server
// sent, with the day, hours and text the driver's date-time gives; a form
// with fractions, and a null, are read the driver's way.
TEST(TextoFechas, FechasCrudasDePostgreSQLComoLasLeidas) {
    // Runs only when prueba::Motores lists PostgreSQL.
    const std::vector<Motor> motores = prueba::Motores();
    if (std::find(motores.begin(), motores.end(), Motor::PostgreSQL) == motores.end())
        GTEST_SKIP() << "LUMBRA_TEST_PG is not set";
    RestablecerRegional();
    clsDatos d;
    prueba::ConectarBaseVacia(d, Motor::PostgreSQL);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(d.Ejecutar(QStringLiteral("CREATE TABLE FECHAS (N INTEGER, F TIMESTAMP, D DATE)")));
    const char* const textos[] = {"2026-02-28 23:59:58", "2026-03-01 00:00:00", "2026-02-28 07:05:09.5",
                                  "0001-01-01 00:00:01", "9999-12-31 23:59:59", nullptr};
    for (int i = 0; i < int(std::size(textos)); ++i) {
        // A null pointer in the table inserts NULL; %2 appears twice in the statement, so the same
        // literal fills both the timestamp and the DATE cast.
        const QString v = textos[i] ? LiteralSQL(QString::fromLatin1(textos[i])) : QStringLiteral("NULL");
        ASSERT_TRUE(
            d.Ejecutar(QStringLiteral("INSERT INTO FECHAS (N, F, D) VALUES (%1, %2, CAST(%2 AS DATE))").arg(i).arg(v)));
    }
    RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("SELECT N, F, D FROM FECHAS ORDER BY N"));
    int leidas = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++leidas) {
        const char* t = textos[rs->ValorCampo(0).toInt()];
        const QString texto = t ? QString::fromLatin1(t) : QString();
        for (int campo : {1, 2}) {
            SCOPED_TRACE(texto.toStdString() + " " + std::to_string(campo));
            const QVariant crudo = CrudoComoLeido(*rs, campo);
            // Null stays null, the DATE column comes as the first 10 characters of the text, a
            // 19-character timestamp as its text, and a timestamp with fractions as a QDateTime.
            if (!t) {
                EXPECT_TRUE(crudo.isNull());
            } else if (campo == 2) {
                EXPECT_EQ(crudo, QVariant(texto.left(10)));
            } else if (texto.size() == 19) {
                EXPECT_EQ(crudo, QVariant(texto));
            } else {
                EXPECT_EQ(crudo.typeId(), QMetaType::QDateTime);
            }
        }
    }
    EXPECT_EQ(leidas, int(std::size(textos)));
    d.CerrarRecordset(rs);
}

}  // namespace

namespace {

// The totals read the amount cells as ValorMoneda does.
TEST(Totales, ImportesDeLasCeldasComoValorMoneda) {
    // The amounts sit in column 14 under Facturado; the expected total adds each cell through
    // ValorMoneda, so malformed texts such as "abc", "7," or "1e3" count whatever ValorMoneda
    // makes of them.
    RestablecerRegional();
    GrillaFlex g;
    g.SetCols(15);
    g.SetRows(2);
    g.SetTextMatrix(0, 14, QStringLiteral("Facturado"));
    const QStringList celdas{"",        "0",   "10", "2,25", "-3", "0,00", "1234,5678",      "12,34567",
                             "1.234,5", "abc", "7,", "1e3",  " 5", "-0,5", "99999999999999", "3.5"};
    Moneda esperado;
    for (const QString& c : celdas) esperado += ValorMoneda(c);
    for (const QString& c : celdas) {
        g.SetRows(g.Rows() + 1);
        g.SetTextMatrix(g.Rows() - 1, 14, c);
    }
    // Only the finishing steps: an empty result on this grid.
    RecordsetMemoria rs({"A"}, {});
    InterfazCarga ui;
    ControlErrores h(QString(), [](const ErrorLibreria&, const QString&) { return 0; });
    clsDatos sinConexion;
    ConsultaBusqueda consulta;
    // An empty recordset and an unconnected clsDatos leave only the finishing steps of
    // LlenarOrdenes, which total the amounts already in the grid.
    LlenarOrdenes(sinConexion, rs, g, consulta, 2, ui, h);
    // The last row's column 14 must hold that sum formatted by FmtMoneda.
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 14), FmtMoneda(esperado.Texto(), -1, false));
}

}  // namespace

namespace {

TEST(Avance, NuncaDivideConTotalDesconocido) {
    // With a known total, the text is "n de total" and the share is n * 100 / total, 5 of 120
    // giving about 4.17.
    EXPECT_EQ(CalcularAvance(5, 120).Texto, QStringLiteral("5 de 120"));
    EXPECT_DOUBLE_EQ(CalcularAvance(5, 120).Porcentaje, 5 * 100.0 / 120);
    // A total of 0 or below gives just the count as text and -1 as share instead of a division,
    // and a count past the total is held at 100.
    EXPECT_EQ(CalcularAvance(7, 0).Texto, QStringLiteral("7"));
    EXPECT_EQ(CalcularAvance(7, 0).Porcentaje, -1);
    EXPECT_EQ(CalcularAvance(7, -1).Porcentaje, -1);
    EXPECT_EQ(CalcularAvance(130, 120).Porcentaje, 100);
}

}  // namespace

namespace {

// Reals written as the standard conversion writes them.
TEST(TextoFechas, RealesComoLaConversionEstandar) {
    RestablecerRegional();
    // Includes values whose shortest text needs many digits, such as 0.1 + 0.2, 1 / 3 and 5e-324,
    // and large whole numbers such as 1e12.
    for (double d : {0.0, 1.0, -3.0, 2.25, 1234.5678, 0.1 + 0.2, 1e-5, 123456789.1234, 99999999999.5, 1e12, -0.5,
                     12.34567, 1.0 / 3.0, 5e-324, 100000000000.0}) {
        SCOPED_TRACE(d);
        // A real that is not a date comes back from LeerValorFecha with TextoValor's text.
        EXPECT_EQ(LeerValorFecha(QVariant(d)).Texto, TextoValor(QVariant(d)));
    }
}

}  // namespace
