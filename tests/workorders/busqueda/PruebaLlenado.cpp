// Both fills on a small database made by hand, on every engine: the columns
// from the cross-tab result, the rows with their invoices, marks and last
// states, the colours, the repeated row, the totals row, and the response
// times of the view.
#include "tests/support/BaseConEsquema.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/CamposOrdenes.h"
#include "tests/support/LecturaRetenida.h"
#include "tests/support/RecordsetMemoria.h"
#include "tests/support/soporte.h"
#include "workorders/busqueda/ConsultasOrden.h"
#include "workorders/busqueda/EjecutarBusqueda.h"
#include "workorders/busqueda/FuncionesFila.h"
#include "workorders/busqueda/TiempoRespuesta.h"
#include "workorders/busqueda/VistaPrevia.h"

#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"

#include <QFile>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/support/Legible.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

class PruebaLlenado : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        RestablecerRegional();
        db::RegistrarProcedimientos();
        ASSERT_NO_THROW(prueba::ConectarBaseConEsquema(datos, GetParam()));
    }

    void Sql(const QString& sql) {
        ASSERT_TRUE(datos.Ejecutar(sql)) << sql.toStdString() << " : "
                                         << (datos.ConexionActiva().Errors().isEmpty()
                                                 ? std::string()
                                                 : datos.ConexionActiva().Errors().first().Descripcion.toStdString());
    }

    // A voucher row of MV_CPTE.
    void Cpte(const char* tc, const char* id, const char* fecha, const QString& extra = QString(),
              const QString& valores = QString()) {
        Sql(QStringLiteral(
                "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA%1) VALUES ('%2', '%3', 0, %4%5)")
                .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, QString::fromLatin1(tc),
                     QString::fromLatin1(id),
                     fecha ? QStringLiteral("'%1'").arg(QString::fromLatin1(fecha)) : QStringLiteral("NULL"),
                     valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }
    void Estado(const char* id, const char* estado, const char* cuando) {
        Sql(QStringLiteral(
                "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '%1', '%2', '%3')")
                .arg(QString::fromLatin1(id), QString::fromLatin1(estado), QString::fromLatin1(cuando)));
    }

    // Four work orders, the first one twice, with the ways to their invoice.
    void DatosOrdenes() {
        Sql(QStringLiteral("INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('   1', 'Abierta', 255)"));
        Sql(QStringLiteral(
            "INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('   2', 'En curso', 65280)"));
        Sql(QStringLiteral(
            "INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('  10', 'Cerrada', NULL)"));
        Sql(QStringLiteral("INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('C1', 'Cliente <Uno>')"));
        Sql(QStringLiteral("INSERT INTO TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   1', 'Juan')"));
        const QString cols = QStringLiteral("CUENTA, IDTECNICO, NROFACTURA");
        // OT1: invoice recorded on it; two states; appears twice.
        Cpte("  OT", "000100000001A", "2026-01-01 00:00:00", cols, QStringLiteral("'C1', '   1', '000100000101A'"));
        Cpte("  OT", "000100000001A", "2026-01-01 00:00:00", cols, QStringLiteral("'C1', '   1', '000100000101A'"));
        Cpte("  FC", "000100000101A", "2026-01-05 00:00:00", QStringLiteral("IMPORTE_S_IVA"), QStringLiteral("100.5"));
        Sql(QStringLiteral(
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, TOTAL) VALUES ('  OT', '000100000001A', 10)"));
        Sql(QStringLiteral(
            "INSERT INTO MV_CPTETAREAS (TC, IDCOMPROBANTE, TOTAL) VALUES ('  OT', '000100000001A', 2.25)"));
        Estado("000100000001A", "   1", "2026-01-01 10:00:00");
        Estado("000100000001A", "   2", "2026-01-03 12:30:00");
        // OT2: no invoice recorded; its first delivery note was billed.
        Cpte("  OT", "000100000002A", "2026-01-02 00:00:00", QStringLiteral("CUENTA"), QStringLiteral("'C1'"));
        Cpte("  RM", "000100000050R", "2026-01-10 00:00:00", QStringLiteral("TCORIGEN, COMPROBANTEORIGEN"),
             QStringLiteral("'  OT', '000100000002A'"));
        Cpte("  FC", "000100000102A", "2026-01-20 00:00:00",
             QStringLiteral("IMPORTE_S_IVA, TCORIGEN, COMPROBANTEORIGEN"),
             QStringLiteral("50, '  RM', '000100000050R'"));
        Sql(QStringLiteral(
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, TOTAL) VALUES ('  OT', '000100000002A', 4.5)"));
        // OT3: an invoice number without its voucher; a state without colour.
        Cpte("  OT", "000100000003A", "2026-01-03 00:00:00", QStringLiteral("NROFACTURA"),
             QStringLiteral("'000100000999A'"));
        Estado("000100000003A", "  10", "2026-01-04 08:00:00");
        // OT4: no invoice; a state that is not in TA_STATUS.
        Cpte("  OT", "000100000004A", "2026-01-04 00:00:00");
        Estado("000100000004A", "  99", "2026-01-05 09:00:00");
    }

    struct Registro {
        QStringList estados, progresos, mensajes, espera;
        QList<bool> aborto;
        int errores = 0;
    };
    InterfazBusqueda Ventana(Registro& r) {
        InterfazBusqueda ui;
        ui.AnchoX = [](int n) { return n * 100; };
        ui.Estado = [&r](const QString& t) { r.estados << t; };
        ui.Progreso = [&r](double p, const QString& t) { r.progresos << QString::number(p) + QLatin1Char('|') + t; };
        ui.Abortar = [&r](bool v) { r.aborto << v; };
        ui.Espera = [&r](const QString& t) { r.espera << t; };
        ui.Mensaje = [&r](const QString& t) { r.mensajes << t; };
        ui.Reportar = [&r](const ErrorLibreria& e, const QString&) {
            ++r.errores;
            ADD_FAILURE() << e.Descripcion.toStdString();
            return 0;
        };
        return ui;
    }
    // A window whose operator answers every error with `respuesta`; each
    // question counts in `preguntas`.
    InterfazBusqueda VentanaQueResponde(Registro& r, int respuesta, int& preguntas) {
        InterfazBusqueda ui = Ventana(r);
        ui.Reportar = [respuesta, &preguntas](const ErrorLibreria&, const QString&) {
            ++preguntas;
            return respuesta;
        };
        return ui;
    }

    // A search whose operator answers every error with `respuesta`: the grid,
    // the window's record, the questions asked, the window and the filters
    // (taken apart with a structured binding).
    struct BusquedaQueResponde {
        BusquedaQueResponde(PruebaLlenado& p, int respuesta) : ui(p.VentanaQueResponde(reg, respuesta, preguntas)) {}
        BusquedaQueResponde(const BusquedaQueResponde&) = delete;
        GrillaFlex g;
        Registro reg;
        int preguntas = 0;
        InterfazBusqueda ui;
        FiltrosBusqueda f;
    };

    // A fill on its own: a window that shows nothing, a handler that ignores
    // every error and counts it, a query whose rows ask one by one.
    struct LlenadoQueIgnora {
        LlenadoQueIgnora() { consulta.Condicion = QStringLiteral(" x"); }
        LlenadoQueIgnora(const LlenadoQueIgnora&) = delete;
        InterfazCarga ui;
        int errores = 0;
        ControlErrores h{QString(), [this](const ErrorLibreria&, const QString&) {
                             ++errores;
                             return RespuestaIgnorar;
                         }};
        ConsultaBusqueda consulta;
    };

    QStringList FilaTexto(const GrillaFlex& g, int fila) {
        QStringList l;
        for (int c = 0; c < g.Cols(); ++c) l << g.TextMatrix(fila, c);
        return l;
    }

    clsDatos datos;
};

TEST_P(PruebaLlenado, OrdenesDeTrabajo) {
    DatosOrdenes();
    GrillaFlex g;
    Registro reg;
    FiltrosBusqueda f;
    const ResultadoBusqueda res = EjecutarBusqueda(datos, g, f, Ventana(reg));
    ASSERT_TRUE(res.Ejecutada);
    EXPECT_EQ(res.Consulta.Sql, QStringLiteral("EXEC KV_CrossTabOT '' "));
    EXPECT_EQ(reg.errores, 0);
    EXPECT_EQ(res.Carga.Leidos, 5);
    EXPECT_EQ(res.Carga.Filas, 5);

    // Columns: the fields in order, the skipped column before InsumosPanol,
    // the invoice date at 13, the state columns with their descriptions, the
    // last state at the end.
    ASSERT_EQ(g.Cols(), 22);
    ASSERT_EQ(g.Rows(), 7);
    // (PostgreSQL gives the procedure's field names in lower case.)
    EXPECT_EQ(FilaTexto(g, 0).join(QLatin1Char('|')).toLower(),
              (prueba::CamposPropiosOrden() + QStringList{"", "InsumosPanol", "FH_Factura", "1 Abierta*    1",
                                                          "2 En curso*    2", "10 Cerrada*   10", "Tecnico", "", "", "",
                                                          "Ultimo Estado"})
                  .join(QLatin1Char('|'))
                  .toLower());
    EXPECT_EQ(g.TextMatrix(0, 13), QStringLiteral("FH_Factura"));
    EXPECT_EQ(g.TextMatrix(0, 21), QStringLiteral("Ultimo Estado"));
    for (int c : {11, 18, 19, 20}) EXPECT_EQ(g.ColWidth(c), 0) << c;
    EXPECT_EQ(g.ColWidth(1), 1400);
    EXPECT_EQ(g.ColWidth(13), 1800);
    EXPECT_EQ(g.ColWidth(21), 3600);

    const QString ultimo1 = QStringLiteral("En curso-03/01/2026 12:30:00");
    const QString ultimo3 = QStringLiteral("Cerrada-04/01/2026 08:00:00");
    // Each row as the grid shows it, its cells between bars; the second one is
    // the same work order again: its amounts, the invoiced one included, blank.
    const QString esperadas[] = {
        "OT|000100000001A|01/01/2026||C1|Cliente <Uno>|000100000101A|100,50|10|2,25|0||0|05/01/2026|X|X| |Juan||||" +
            ultimo1,
        "OT|000100000001A|01/01/2026||C1|Cliente <Uno>|000100000101A|||||||05/01/2026|X|X| |Juan||||" + ultimo1,
        "OT|000100000002A|02/01/2026||C1|Cliente <Uno>|000100000102A|50,00|4,5|0|0||0|20/01/2026| | | |||||",
        "OT|000100000003A|03/01/2026||||000100000999A||0|0|0||0|| | |X|||||" + ultimo3,
        "OT|000100000004A|04/01/2026||||||0|0|0||0|| | | |||||",
    };
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(FilaTexto(g, f), esperadas[f - 1].split(QLatin1Char('|'))) << f;
    // Totals under the five amount columns only.
    const QStringList totales = FilaTexto(g, 6);
    EXPECT_EQ(totales[7], QStringLiteral("150,50"));
    EXPECT_EQ(totales[8], QStringLiteral("14,50"));
    EXPECT_EQ(totales[9], QStringLiteral("2,25"));
    EXPECT_EQ(totales[10], QStringLiteral("0,00"));
    EXPECT_EQ(totales[12], QStringLiteral("0,00"));
    for (int c : {7, 8, 9, 10, 12}) {
        EXPECT_EQ(g.ColorFondo(6, c), colores::Amarillo) << c;
        EXPECT_TRUE(g.Negrita(6, c)) << c;
    }
    for (int c : {0, 1, 6, 13, 21}) {
        EXPECT_EQ(totales[c], QString()) << c;
        EXPECT_FALSE(g.ColorFondoPropio(6, c).has_value()) << c;
    }

    // Looks: the links bold, the last state in its colour, reset on every row
    // (a row without a state is black with white text, not the colour of the
    // row before); every second row shaded, but not its first and last cells.
    for (int f = 1; f <= 5; ++f) {
        EXPECT_TRUE(g.Negrita(f, 1)) << f;
        EXPECT_TRUE(g.Negrita(f, 6)) << f;
        EXPECT_TRUE(g.Negrita(f, 21)) << f;
    }
    EXPECT_EQ(g.ColorFondo(1, 21), ColorVB(65280));
    EXPECT_FALSE(g.ColorTextoPropio(1, 21).has_value());
    EXPECT_EQ(g.ColorFondo(3, 21), colores::Negro);
    EXPECT_EQ(g.ColorTexto(3, 21), colores::Blanco);
    EXPECT_EQ(g.ColorFondo(4, 21), colores::Negro);
    EXPECT_EQ(g.ColorTexto(4, 21), colores::Blanco);
    EXPECT_EQ(g.ColorFondo(5, 21), colores::Negro);
    EXPECT_EQ(g.BackColor(), colores::Blanco);
    for (int f = 1; f <= 5; ++f)
        for (int c = 1; c <= 20; ++c) EXPECT_EQ(g.ColorFondoPropio(f, c).has_value(), f % 2 == 0) << f << "," << c;
    EXPECT_FALSE(g.ColorFondoPropio(2, 0).has_value());

    // The window: the status text, the bar, the abort button, the wait window.
    EXPECT_EQ(reg.estados.first(), QStringLiteral("Realizando consulta... Espere porfavor..."));
    EXPECT_EQ(reg.estados.last(), QString());
    EXPECT_EQ(reg.progresos.last(), QStringLiteral("100|"));
    EXPECT_EQ(reg.aborto.first(), true);
    EXPECT_EQ(reg.aborto.last(), false);
    EXPECT_EQ(reg.espera, (QStringList{"Cargando...", "Valorizando...", ""}));
    EXPECT_FALSE(CargaEnCurso());
}

// The widths measured as the cells are drawn: the keys and the last state in
// bold; a column of dates as wide as a date with its time of day at least; a
// total wider than its column widens it, one that fits leaves it.
TEST_P(PruebaLlenado, AnchosComoSeDibujanLasCeldas) {
    DatosOrdenes();
    GrillaFlex g;
    Registro reg;
    InterfazBusqueda ui = Ventana(reg);
    // A font of 100 twips a letter, 200 in bold (margins included).
    ui.AnchoCelda = [](const QString& t, bool negrita) { return int(t.size()) * (negrita ? 200 : 100); };
    FiltrosBusqueda f;
    ASSERT_TRUE(EjecutarBusqueda(datos, g, f, ui).Ejecutada);
    ASSERT_EQ(g.Cols(), 22);
    ASSERT_EQ(g.Rows(), 7);
    ASSERT_EQ(g.TextMatrix(6, 7), QStringLiteral("150,50"));
    ASSERT_EQ(g.TextMatrix(6, 12), QStringLiteral("0,00"));
    const struct {
        int columna;
        int ancho;
    } casos[] = {
        {1, 2800},   // IdComprobante: 14 X in bold
        {6, 2800},   // NroFactura: 14 X in bold
        {2, 1900},   // fecha: 10 X, widened to "dd/mm/yyyy hh:mm:ss"
        {13, 1900},  // FH_Factura: 18 X, widened the same way
        {21, 7200},  // Ultimo Estado: twice 18 X in bold
        {7, 1200},   // Facturado: 10 X, widened to its total in bold
        {12, 1000},  // InsumosPanol: 10 X, its total fits
    };
    for (const auto& c : casos) EXPECT_EQ(g.ColWidth(c.columna), c.ancho) << g.TextMatrix(0, c.columna).toStdString();
    for (int c : {7, 8, 9, 10, 12}) EXPECT_GE(g.ColWidth(c), 200 * g.TextMatrix(6, c).size()) << c;
}

TEST_P(PruebaLlenado, FiltrosDeFacturaYFacturadas) {
    DatosOrdenes();
    Registro reg;
    auto ids = [&](const GrillaFlex& g) {
        QStringList l;
        for (int f = 1; f < g.Rows() - 1; ++f) l << g.TextMatrix(f, 1);
        return l;
    };
    {
        // Invoiced only: the work orders with an invoice recorded on them,
        // even when one of them has no voucher for it.
        GrillaFlex g;
        FiltrosBusqueda f;
        f.OpcionOrdenes = 3;
        EjecutarBusqueda(datos, g, f, Ventana(reg));
        EXPECT_EQ(ids(g), (QStringList{"000100000001A", "000100000001A", "000100000003A"}));
    }
    {
        // An invoice-date range: the invoices of OT1 (05/01) and OT2 (20/01)
        // are tested; OT3's number names no voucher, so it stays; OT4 has
        // no invoice and is left out.
        GrillaFlex g;
        FiltrosBusqueda f;
        f.Asignar(QStringLiteral("FhFac_desde"), QStringLiteral("10/01/2026"));
        f.Asignar(QStringLiteral("FhFac_Hasta"), QStringLiteral("31/01/2026"));
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, Ventana(reg));
        EXPECT_EQ(r.Carga.Leidos, 5);
        EXPECT_EQ(ids(g), (QStringList{"000100000002A", "000100000003A"}));
        // The first kept record is the one the header was built on.
        EXPECT_EQ(g.TextMatrix(0, 21), QStringLiteral("Ultimo Estado"));
    }
    {
        // Nothing kept: no header; the grid ends as an empty result does.
        GrillaFlex g;
        FiltrosBusqueda f;
        f.Asignar(QStringLiteral("Cuenta_desde"), QStringLiteral("C1"));
        f.Asignar(QStringLiteral("FhFac_desde"), QStringLiteral("01/06/2026"));
        EjecutarBusqueda(datos, g, f, Ventana(reg));
        EXPECT_EQ(g.Cols(), 2);
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.ColWidth(0), 0);
        EXPECT_EQ(g.ColWidth(1), 0);
    }
    {
        // Reversed dates: a message, and no query.
        GrillaFlex g;
        Registro r2;
        FiltrosBusqueda f;
        f.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("02/02/2026"));
        f.Asignar(QStringLiteral("Fecha_Hasta"), QStringLiteral("15/01/2026"));
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, Ventana(r2));
        EXPECT_FALSE(r.Ejecutada);
        EXPECT_EQ(r2.mensajes, (QStringList{"Fecha Desde Mayor que Hasta , Campo : Fecha"}));
    }
    {
        // A range in date order that is reversed as text filters the work
        // orders by their date.
        GrillaFlex g;
        FiltrosBusqueda f;
        f.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("02/01/2026"));
        f.Asignar(QStringLiteral("Fecha_Hasta"), QStringLiteral("03/01/2026"));
        EjecutarBusqueda(datos, g, f, Ventana(reg));
        EXPECT_EQ(ids(g), (QStringList{"000100000002A", "000100000003A"}));
    }
}

TEST_P(PruebaLlenado, FechaDeFacturaEnLaColumna13) {
    DatosOrdenes();
    LlenadoQueIgnora llenado;  // rows ask one by one
    auto& [ui, errores, h, consulta] = llenado;
    // One work order in a result whose "FH_Factura" field falls before column 13.
    auto FacturaAntesDeLa13 = [&](const char* id) {
        return datos.AbrirRecordset(
            QStringLiteral(
                "SELECT TC, IDCOMPROBANTE AS IdComprobante, FECHA AS FH_Factura, NROFACTURA AS NroFactura, "
                "CUENTA AS A, CUENTA AS B, CUENTA AS C, CUENTA AS D, CUENTA AS E, CUENTA AS F, CUENTA AS G, "
                "CUENTA AS H, CUENTA AS I, CUENTA AS J FROM MV_CPTE WHERE TC = '  OT' AND IDCOMPROBANTE = '%1'")
                .arg(QLatin1String(id)));
    };
    {
        // A result whose "FH_Factura" field falls before column 13: that
        // column keeps the field's value; column 13, which the header step
        // heads "FH_Factura" too, gets the invoice date.
        RecordsetPtr rs = FacturaAntesDeLa13("000100000003A");
        GrillaFlex g;
        LlenarOrdenes(datos, *rs, g, consulta, 2, ui, h);
        EXPECT_EQ(errores, 0);
        ASSERT_EQ(g.Cols(), 16);
        EXPECT_EQ(g.TextMatrix(0, 2).compare(QStringLiteral("FH_Factura"), Qt::CaseInsensitive), 0);
        EXPECT_EQ(g.TextMatrix(0, 13), QStringLiteral("FH_Factura"));
        // OT3's invoice number names no voucher: no invoice date in column
        // 13; the field's column shows the work order's own date.
        EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("000100000999A"));
        EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("03/01/2026"));
        EXPECT_EQ(g.TextMatrix(1, 13), QString());
    }
    {
        RecordsetPtr rs = FacturaAntesDeLa13("000100000001A");
        GrillaFlex g;
        LlenarOrdenes(datos, *rs, g, consulta, 2, ui, h);
        EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("01/01/2026"));
        EXPECT_EQ(g.TextMatrix(1, 13), QStringLiteral("05/01/2026"));
    }
    {
        // Fewer than twelve fields: the header step fails once (column 13
        // does not exist); the rows are written without failing again.
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral(
            "SELECT TC, IDCOMPROBANTE AS IdComprobante, NROFACTURA AS NroFactura FROM MV_CPTE WHERE TC = '  OT' "
            "ORDER BY IDCOMPROBANTE"));
        GrillaFlex g;
        const ResultadoCarga r = LlenarOrdenes(datos, *rs, g, consulta, 2, ui, h);
        EXPECT_EQ(errores, 1);
        EXPECT_EQ(r.Filas, 5);
        EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("000100000101A"));
        EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("000100000102A"));
    }
}

// A state mark is " " when the field's text, trimmed, is "0", and "X"
// otherwise, whatever the type of the value; and the texts that repeat down a
// column (codes, names, amounts) read as they were given on every row.
TEST_P(PruebaLlenado, MarcasDeEstadoYTextosRepetidosDeCualquierValor) {
    RestablecerRegional();
    const QVariantList marcas{0,
                              5,
                              -1,
                              qlonglong(0),
                              qlonglong(7),
                              uint(0),
                              qulonglong(0),
                              QStringLiteral("0"),
                              QStringLiteral(" 0 "),
                              QStringLiteral("00"),
                              QStringLiteral("0,0"),
                              QString(),
                              QStringLiteral(""),
                              QVariant(),
                              QVariant(QMetaType::fromType<int>()),
                              0.0,
                              -0.0,
                              0.5,
                              false,
                              true,
                              QStringLiteral("2026-01-01"),
                              QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                              QByteArray("0")};
    QStringList campos{
        "TC", "IdComprobante", "NroFactura", "Nombre", "Cuenta", "ImporteInsumos", "B", "C", "D", "E", "F", "G", "H",
        "I",  "   1",          "SUM_   1"};
    QList<QVariantList> filas;
    for (int i = 0; i < marcas.size() * 40; ++i) {
        // A name and a code that repeat, an amount of few values, a number of
        // its own: past the rows where repeated texts start to be shared.
        filas << QVariantList{QStringLiteral("  OT"),
                              QStringLiteral("0001%1A").arg(i, 8, 10, QLatin1Char('0')),
                              QStringLiteral("000100000999A"),
                              QStringLiteral("Cliente %1").arg(i % 7),
                              QStringLiteral("  C%1 ").arg(i % 3),
                              double(i % 5) * 2.5,
                              i,
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              marcas[i % marcas.size()]};
    }
    RecordsetMemoria rs(campos, filas);
    GrillaFlex g;
    InterfazCarga ui;
    ControlErrores h(QString(), [](const ErrorLibreria& e, const QString&) {
        ADD_FAILURE() << e.Descripcion.toStdString();
        return 0;
    });
    ConsultaBusqueda consulta;
    consulta.Condicion = QStringLiteral(" x");
    const ResultadoCarga r = LlenarOrdenes(datos, rs, g, consulta, 2, ui, h);
    ASSERT_EQ(r.Filas, filas.size());
    ASSERT_EQ(g.TextMatrix(0, 14).left(1), QStringLiteral("1"));
    for (int i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant& v = filas[i][15];
        const QString esperada =
            TextoDato(v).trimmed() == QLatin1String("0") ? QStringLiteral(" ") : QStringLiteral("X");
        ASSERT_EQ(g.TextMatrix(i + 1, 14), esperada) << v.typeName() << " " << v.toString().toStdString();
        ASSERT_EQ(g.TextMatrix(i + 1, 3), filas[i][3].toString());
        ASSERT_EQ(g.TextMatrix(i + 1, 4), filas[i][4].toString().trimmed());
        ASSERT_EQ(g.TextMatrix(i + 1, 5), TextoDato(filas[i][5]));
        ASSERT_EQ(g.TextMatrix(i + 1, 6), QString::number(i));
    }
}

// Ignoring the column-13 error of a result with fewer than twelve fields does
// not skip the last column: "Ultimo Estado" is titled and written.
TEST_P(PruebaLlenado, PocosCamposConservanElUltimoEstado) {
    DatosOrdenes();
    LlenadoQueIgnora llenado;
    auto& [ui, errores, h, consulta] = llenado;
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral(
        "SELECT TC, IDCOMPROBANTE AS IdComprobante, NROFACTURA AS NroFactura FROM MV_CPTE WHERE TC = '  OT' "
        "ORDER BY IDCOMPROBANTE"));
    GrillaFlex g;
    LlenarOrdenes(datos, *rs, g, consulta, 2, ui, h);
    EXPECT_EQ(errores, 1);
    ASSERT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.TextMatrix(0, 4), QStringLiteral("Ultimo Estado"));
    EXPECT_EQ(g.ColWidth(4), 2 * AnchoXPorDefecto(18));
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("En curso-03/01/2026 12:30:00"));
    EXPECT_EQ(g.TextMatrix(4, 4), QStringLiteral("Cerrada-04/01/2026 08:00:00"));
}

// A bulk read that fails asks nobody when no row needs what it reads: the
// rows go on asking one by one, and the load is not cut short.
TEST_P(PruebaLlenado, LecturaEnBloqueFallidaSinFilaQueLaNecesiteNoPregunta) {
    DatosOrdenes();
    const int extra = int(ConsultasOrden::UmbralBloque) + 10;
    for (int i = 0; i < extra; ++i)
        Cpte("  OT", QStringLiteral("0002%1B").arg(i, 8, 10, QLatin1Char('0')).toLatin1().constData(),
             "2026-02-01 00:00:00");
    // The bulk read joins this view; the rows of these work orders never
    // need it (none has a delivery note).
    Sql(QStringLiteral("DROP VIEW V_REMITOSFACTURADOS"));
    BusquedaQueResponde busqueda(*this, RespuestaIgnorar);
    auto& [g, reg, preguntas, ui, f] = busqueda;
    f.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("01/02/2026"));
    const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
    ASSERT_TRUE(r.Ejecutada);
    EXPECT_FALSE(r.Carga.Abortada);
    EXPECT_FALSE(r.Carga.Abandonada);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(r.Carga.Filas, extra);
    EXPECT_EQ(g.Rows(), extra + 2);  // header, rows, totals
    EXPECT_EQ(g.TextMatrix(extra, 1).trimmed(), QStringLiteral("0002%1B").arg(extra - 1, 8, 10, QLatin1Char('0')));
}

// When the bulk read fails and a row needs what it reads (a work order with
// a delivery note, past the rows asked one by one, or on a search of every
// work order), that row's own lookup fails and the operator is asked once.
// "Ignorar" goes on without that invoice; "Abortar" ends the load as the
// abort button does: the rows read get their state headers, shading and
// totals row, and the abort button goes.
TEST_P(PruebaLlenado, LecturaEnBloqueFallidaPreguntaSoloPorLaFilaQueLaNecesita) {
    Sql(QStringLiteral("INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('   1', 'Abierta', 255)"));
    const int n = int(ConsultasOrden::UmbralBloque) + 10;
    auto id = [](int i) { return QStringLiteral("0002%1B").arg(i, 8, 10, QLatin1Char('0')); };
    for (int i = 0; i < n; ++i) Cpte("  OT", id(i).toLatin1().constData(), "2026-02-01 00:00:00");
    Estado(id(0).toLatin1().constData(), "   1", "2026-02-02 10:00:00");
    // The work order before the last one has a delivery note.
    Cpte("  RM", "000100000050R", "2026-02-10 00:00:00", QStringLiteral("TCORIGEN, COMPROBANTEORIGEN"),
         QStringLiteral("'  OT', '%1'").arg(id(n - 2)));
    Sql(QStringLiteral("DROP VIEW V_REMITOSFACTURADOS"));
    struct Caso {
        const char* nombre;
        bool conCondicion;
        int respuesta;
    };
    for (const Caso& caso :
         {Caso{"con condicion, ignorar", true, RespuestaIgnorar},
          Caso{"con condicion, abortar", true, RespuestaAbortar}, Caso{"todas, ignorar", false, RespuestaIgnorar},
          Caso{"todas, abortar", false, RespuestaAbortar}}) {
        SCOPED_TRACE(caso.nombre);
        GrillaFlex g;
        Registro reg;
        int preguntas = 0;
        InterfazBusqueda ui = VentanaQueResponde(reg, caso.respuesta, preguntas);
        FiltrosBusqueda f;
        // A search of every work order reads in bulk beside its query: the
        // read is held until every row is written, so that all of them wait
        // for it, and then fails.
        std::optional<prueba::LecturaRetenida> lectura;
        if (caso.conCondicion) {
            f.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("01/02/2026"));
        } else {
            lectura.emplace();
            ui.Bombear = [&] {
                if (g.Rows() == n + 1) lectura->Soltar();
            };
        }
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
        ASSERT_TRUE(r.Ejecutada);
        EXPECT_EQ(preguntas, 1);
        EXPECT_FALSE(r.Carga.Abortada);
        EXPECT_EQ(r.Carga.Abandonada, caso.respuesta == RespuestaAbortar);
        const int totales = g.Rows() - 1;
        const int estado = g.Cols() - 1;
        ASSERT_EQ(g.TextMatrix(0, estado), QStringLiteral("Ultimo Estado"));
        if (caso.respuesta == RespuestaIgnorar) {
            EXPECT_EQ(r.Carga.Filas, n);
            EXPECT_EQ(totales, n + 1);
        } else if (caso.conCondicion) {
            // The record that failed is not written.
            EXPECT_EQ(r.Carga.Filas, n - 2);
            EXPECT_EQ(totales, n - 1);
        } else {
            // Every row was written before the lookups failed: the one whose
            // lookup failed and those after it are marked as not loaded.
            EXPECT_EQ(r.Carga.Filas, n);
            EXPECT_EQ(r.Carga.SinCargar, 2);
            EXPECT_EQ(g.TextMatrix(n - 2, estado), QString());
            EXPECT_EQ(g.TextMatrix(n - 1, estado), QString::fromLatin1(TextoSinCargar));
            EXPECT_EQ(g.TextMatrix(n, estado), QString::fromLatin1(TextoSinCargar));
        }
        // The grid as a finished load or an abort leaves it.
        EXPECT_EQ(g.TextMatrix(1, estado), QStringLiteral("Abierta-02/02/2026 10:00:00"));
        int amarillas = 0;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.ColorFondoPropio(totales, c) == colores::Amarillo) ++amarillas;
        EXPECT_EQ(amarillas, 5);
        EXPECT_TRUE(g.ColorFondoPropio(2, 1).has_value());
        EXPECT_FALSE(g.ColorFondoPropio(1, 1).has_value());
        bool decorado = false;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c) == QStringLiteral("1 Abierta*    1")) decorado = true;
        EXPECT_TRUE(decorado);
        EXPECT_EQ(reg.aborto.last(), false);
        EXPECT_EQ(reg.espera.last(), QString());
    }
}

// With an invoice-date bound, a delivery-note lookup that fails and is
// passed over leaves the work order without an invoice number: the bound
// drops it, as it drops any work order without one.
TEST_P(PruebaLlenado, IgnorarElRemitoFallidoAplicaLaFechaDeFactura) {
    DatosOrdenes();
    Sql(QStringLiteral("DROP VIEW V_REMITOSFACTURADOS"));
    BusquedaQueResponde busqueda(*this, RespuestaIgnorar);
    auto& [g, reg, preguntas, ui, f] = busqueda;
    f.Asignar(QStringLiteral("FhFac_desde"), QStringLiteral("10/01/2026"));
    f.Asignar(QStringLiteral("FhFac_Hasta"), QStringLiteral("31/01/2026"));
    const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
    ASSERT_TRUE(r.Ejecutada);
    EXPECT_EQ(preguntas, 1);  // OT2's delivery note
    QStringList ids;
    for (int fila = 1; fila < g.Rows() - 1; ++fila) ids << g.TextMatrix(fila, 1);
    EXPECT_EQ(ids, QStringList{QStringLiteral("000100000003A")});
}

// Rows written before the bulk read of a search of every work order is ready
// get their lookups when it comes, each from its own work order, even when
// the rows have moved meanwhile.
TEST_P(PruebaLlenado, FilasQueEsperanLaLecturaSeCompletanPorSuOrden) {
    DatosOrdenes();
    GrillaFlex referencia;
    Registro r0;
    ASSERT_TRUE(EjecutarBusqueda(datos, referencia, FiltrosBusqueda(), Ventana(r0)).Ejecutada);

    prueba::LecturaRetenida lectura;
    GrillaFlex g;
    Registro reg;
    InterfazBusqueda ui = Ventana(reg);
    bool ordenada = false;
    ui.Bombear = [&] {
        // Every row is written and waits for the read: the rows are sorted by
        // their number the other way round, then the read goes on.
        if (ordenada || !lectura.Retenida() || g.Rows() != referencia.Rows() - 1) return;
        const int id = ObtieneIndex(g, QStringLiteral("IdComprobante"));
        g.SetRow(1);
        g.SetCol(id);
        g.SetRowSel(g.Rows() - 1);
        g.SetColSel(id);
        g.SetSort(flexSortStringDescending);
        ordenada = true;
        lectura.Soltar();
    };
    const ResultadoBusqueda r = EjecutarBusqueda(datos, g, FiltrosBusqueda(), ui);
    ASSERT_TRUE(ordenada);
    EXPECT_FALSE(r.Carga.Abortada);
    EXPECT_EQ(r.Carga.SinCargar, 0);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("000100000004A"));
    // The same rows, each with its own invoice and last state.
    QStringList esperadas, halladas;
    for (int f = 1; f < referencia.Rows() - 1; ++f) esperadas << FilaTexto(referencia, f).join(QLatin1Char('|'));
    for (int f = 1; f < g.Rows() - 1; ++f) halladas << FilaTexto(g, f).join(QLatin1Char('|'));
    esperadas.sort();
    halladas.sort();
    EXPECT_EQ(halladas, esperadas);
    EXPECT_EQ(FilaTexto(g, g.Rows() - 1), FilaTexto(referencia, referencia.Rows() - 1));
}

// An abort while the rows wait for the bulk read stops the reading of the
// records, not the lookups of the rows already written: the load waits for
// the read (serving the window), and each row gets the invoice and last
// state a search left alone gives it; the invoiced total counts them.
TEST_P(PruebaLlenado, AbortoMientrasLasFilasEsperanLaLecturaLasCompleta) {
    DatosOrdenes();
    GrillaFlex referencia;
    Registro r0;
    ASSERT_TRUE(EjecutarBusqueda(datos, referencia, FiltrosBusqueda(), Ventana(r0)).Ejecutada);

    prueba::LecturaRetenida lectura;
    GrillaFlex g;
    Registro reg;
    InterfazBusqueda ui = Ventana(reg);
    ui.IntervaloMs = 0;  // a turn of the window at every record
    bool abortar = false;
    int turnosTrasAbortar = 0;
    ui.Cancelado = [&] { return abortar; };
    ui.Bombear = [&] {
        if (abortar) {
            // The read goes on a few turns after the abort.
            if (++turnosTrasAbortar == 3) lectura.Soltar();
            return;
        }
        // Three rows written, waiting for the held read: the abort button.
        if (g.Rows() != 4) return;
        for (int i = 0; i < 2000 && !lectura.Retenida(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        abortar = lectura.Retenida();
    };
    const ResultadoBusqueda r = EjecutarBusqueda(datos, g, FiltrosBusqueda(), ui);
    ASSERT_TRUE(abortar) << "the read was never held while the rows were read";
    EXPECT_TRUE(r.Carga.Abortada);
    EXPECT_EQ(r.Carga.Filas, 3);
    EXPECT_EQ(r.Carga.SinCargar, 0);
    EXPECT_GE(turnosTrasAbortar, 3);
    ASSERT_EQ(g.Rows(), 5);
    ASSERT_EQ(g.Cols(), referencia.Cols());
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(FilaTexto(g, f), FilaTexto(referencia, f)) << f;
    // The invoiced total of the three rows: OT1's, nothing for its repeated
    // row, OT2's through its delivery note.
    EXPECT_EQ(ValorMoneda(g.TextMatrix(4, 7)), ValorMoneda(QStringLiteral("150,50")))
        << g.TextMatrix(4, 7).toStdString();
    EXPECT_EQ(g.ColorFondo(4, 7), colores::Amarillo);
    EXPECT_EQ(reg.aborto.last(), false);
    EXPECT_EQ(reg.espera, (QStringList{"Cargando...", "Valorizando...", ""}));
}

// The bulk read fails after an abort (its view gone while it was held): the
// rows waiting for it read nothing more on the window's thread, where no
// button could stop the reading, and are marked as not loaded.
TEST_P(PruebaLlenado, AbortoConLaLecturaFallidaNoVuelveALeer) {
    DatosOrdenes();
    prueba::LecturaRetenida lectura;
    const std::thread::id hiloVentana = std::this_thread::get_id();
    bool abortar = false;
    int leidasTrasAbortar = 0;
    clsDatos::ObservadorSentencias anterior;
    anterior = clsDatos::SetObservadorSentencias([&](const QString& sql) {
        if (anterior) anterior(sql);
        if (abortar && std::this_thread::get_id() == hiloVentana &&
            sql.contains(QLatin1String("V_REMITOSFACTURADOS"), Qt::CaseInsensitive))
            ++leidasTrasAbortar;
    });
    GrillaFlex g;
    Registro reg;
    InterfazBusqueda ui = Ventana(reg);
    ui.IntervaloMs = 0;
    ui.Cancelado = [&] { return abortar; };
    ui.Bombear = [&] {
        if (abortar || g.Rows() != 4) return;
        for (int i = 0; i < 2000 && !lectura.Retenida(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        abortar = lectura.Retenida();
        if (!abortar) return;
        Sql(QStringLiteral("DROP VIEW V_REMITOSFACTURADOS"));
        lectura.Soltar();
    };
    const ResultadoBusqueda r = EjecutarBusqueda(datos, g, FiltrosBusqueda(), ui);
    clsDatos::SetObservadorSentencias(anterior);
    ASSERT_TRUE(abortar) << "the read was never held while the rows were read";
    EXPECT_TRUE(r.Carga.Abortada);
    EXPECT_EQ(r.Carga.Filas, 3);
    EXPECT_EQ(leidasTrasAbortar, 0);
    EXPECT_GT(r.Carga.SinCargar, 0);
    EXPECT_EQ(g.TextMatrix(1, 13), QLatin1String(TextoSinCargar));
}

// Closing the window while the rows wait for the bulk read does not wait for
// it: each waiting row keeps what its work order carries and marks its
// lookups as not loaded, the invoiced total says the same, and the grid ends
// as an abort leaves it.
TEST_P(PruebaLlenado, CierreMientrasLasFilasEsperanLaLecturaLasMarcaSinCargar) {
    DatosOrdenes();
    prueba::LecturaRetenida lectura;
    GrillaFlex g;
    Registro reg;
    InterfazBusqueda ui = Ventana(reg);
    bool cerrar = false;
    ui.Cancelado = [&] { return cerrar; };
    ui.Cerrando = [&] { return cerrar; };
    ui.Bombear = [&] {
        if (lectura.Retenida() && g.Rows() == 6) cerrar = true;
    };
    const ResultadoBusqueda r = EjecutarBusqueda(datos, g, FiltrosBusqueda(), ui);
    EXPECT_TRUE(r.Carga.Abortada);
    EXPECT_EQ(r.Carga.Filas, 5);
    EXPECT_EQ(r.Carga.SinCargar, 5);
    ASSERT_EQ(g.Rows(), 7);
    ASSERT_EQ(g.Cols(), 22);
    const QString marca = QString::fromLatin1(TextoSinCargar);
    for (int f = 1; f <= 5; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(g.TextMatrix(f, 13), marca);
        EXPECT_EQ(g.TextMatrix(f, 21), marca);
        EXPECT_TRUE(g.Negrita(f, 6));
    }
    // The invoice number the work order carries is shown; one found through
    // a delivery note was not looked up.
    EXPECT_EQ(g.TextMatrix(1, 6), QStringLiteral("000100000101A"));
    EXPECT_EQ(g.TextMatrix(3, 6), marca);
    EXPECT_EQ(g.TextMatrix(5, 6), marca);
    EXPECT_EQ(g.TextMatrix(1, 7), marca);
    EXPECT_EQ(g.TextMatrix(2, 7), QString());  // the repeated work order's amounts stay blank
    // The amounts the work orders carry are whole; the invoiced one is not.
    EXPECT_EQ(g.TextMatrix(6, 7), marca);
    EXPECT_EQ(g.TextMatrix(6, 8), QStringLiteral("14,50"));
    EXPECT_EQ(g.ColorFondo(6, 7), colores::Amarillo);
    EXPECT_EQ(g.TextMatrix(0, 14), QStringLiteral("1 Abierta*    1"));
    EXPECT_TRUE(g.ColorFondoPropio(2, 1).has_value());
    EXPECT_EQ(reg.aborto.last(), false);
    EXPECT_EQ(reg.espera, (QStringList{"Cargando...", "Valorizando...", ""}));
}

// The bar fills with "n de N": the number of records is known before the
// rows are read, on every engine.
TEST_P(PruebaLlenado, LaBarraMuestraLeidosDeTotal) {
    DatosOrdenes();
    for (bool tiempoRespuesta : {false, true}) {
        SCOPED_TRACE(tiempoRespuesta);
        GrillaFlex g;
        Registro reg;
        InterfazBusqueda ui = Ventana(reg);
        ui.IntervaloMs = 0;  // every record is a turn of the window
        // A count made aside (SQLite's response-time view) is waited for at
        // the first record however slow the machine is (a sanitizer build
        // under load opens its connection in more than the usual moment).
        ui.EsperaTotalMs = 60000;
        FiltrosBusqueda f;
        f.TiempoRespuesta = tiempoRespuesta;
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
        ASSERT_TRUE(r.Ejecutada);
        const long n = r.Carga.Leidos;
        ASSERT_GT(n, 1);
        ASSERT_GE(reg.progresos.size(), 2);
        EXPECT_EQ(reg.progresos.first(),
                  QString::number(100.0 / double(n)) + QStringLiteral("|1 de ") + QString::number(n));
        EXPECT_TRUE(reg.progresos.contains(QStringLiteral("100|%1 de %1").arg(n)))
            << reg.progresos.join(" / ").toStdString();
    }
}

// A result that must be counted by a statement that runs its query again
// (SQLite's response-time view) is counted beside its reading, on a
// connection of its own: the rows do not wait for it.
// Held by the test for the whole load, the count never comes: the load
// fills the grid as a search left alone does, the bar waiting for the total
// (never a caption without it), and returns with the count still held; let
// go, it ends and leaves no thread running. Let go after the first record,
// it comes during the load, and the bar shows "n de N" from then on.
// PostgreSQL holds the whole result: its count needs no statement; the
// work orders are counted by the work orders alone, on the search's
// connection (a count aside costs that search more than it saves).
TEST_P(PruebaLlenado, LaCuentaAparteNoDetieneLasFilas) {
    DatosOrdenes();
    const QString de = QStringLiteral(" de ");
    for (bool tiempoRespuesta : {false, true}) {
        SCOPED_TRACE(tiempoRespuesta);
        const bool aparte = GetParam() == Motor::SQLite && tiempoRespuesta;
        FiltrosBusqueda f;
        f.TiempoRespuesta = tiempoRespuesta;
        GrillaFlex referencia;
        Registro r0;
        const ResultadoBusqueda r = EjecutarBusqueda(datos, referencia, f, Ventana(r0));
        ASSERT_TRUE(r.Ejecutada);
        const long n = r.Carga.Leidos;
        ASSERT_GT(n, 2);
        auto texto = [&](const GrillaFlex& g) {
            QStringList filas;
            for (int fila = 0; fila < g.Rows(); ++fila) filas << FilaTexto(g, fila).join(QLatin1Char('|'));
            return filas;
        };
        {
            prueba::LecturaRetenida cuenta(QString::fromLatin1(prueba::CuentaAparte));
            GrillaFlex g;
            Registro reg;
            InterfazBusqueda ui = Ventana(reg);
            ui.IntervaloMs = 0;  // every record is a turn of the window
            const ResultadoBusqueda h = EjecutarBusqueda(datos, g, f, ui);
            EXPECT_EQ(cuenta.Retenida(), aparte) << "the load waited for the count";
            EXPECT_FALSE(h.Carga.Abortada);
            EXPECT_FALSE(CargaEnCurso());
            EXPECT_EQ(texto(g), texto(referencia));
            if (aparte) {
                EXPECT_EQ(reg.progresos, QStringList{QStringLiteral("100|")});
            } else {
                ASSERT_GE(reg.progresos.size(), n);
                for (long i = 0; i < n; ++i)
                    EXPECT_TRUE(reg.progresos[i].contains(de)) << reg.progresos[i].toStdString();
            }
            cuenta.Soltar();
            EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        }
        if (!aparte) continue;
        {
            prueba::LecturaRetenida cuenta(QString::fromLatin1(prueba::CuentaAparte));
            GrillaFlex g;
            Registro reg;
            InterfazBusqueda ui = Ventana(reg);
            ui.IntervaloMs = 0;
            // Past the first record the count goes on; the rows are slow
            // (300 ms a record) until its total is on the bar.
            ui.Bombear = [&] {
                if (g.Rows() < 3) return;
                cuenta.Soltar();
                if (reg.progresos.isEmpty()) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            };
            const ResultadoBusqueda h = EjecutarBusqueda(datos, g, f, ui);
            EXPECT_FALSE(h.Carga.Abortada);
            EXPECT_EQ(texto(g), texto(referencia));
            ASSERT_FALSE(reg.progresos.isEmpty());
            // The first caption comes with the total, past the first record.
            static const QRegularExpression conTotal(QStringLiteral("^[0-9.]+\\|([0-9]+) de ([0-9]+)$"));
            const auto m = conTotal.match(reg.progresos.first());
            ASSERT_TRUE(m.hasMatch()) << reg.progresos.first().toStdString();
            EXPECT_GT(m.captured(1).toLong(), 1);
            EXPECT_EQ(m.captured(2).toLong(), n);
            EXPECT_TRUE(reg.progresos.contains(QStringLiteral("100|%1 de %1").arg(n)))
                << reg.progresos.join(" / ").toStdString();
        }
    }
}

// An abort while the count made beside the reading still runs: the load
// stops at the next record without waiting for the count, and the grid ends
// as an abort leaves it; the count, let go, ends and leaves no thread
// running.
TEST_P(PruebaLlenado, AbortoConLaCuentaAparteEnCurso) {
    DatosOrdenes();
    for (bool tiempoRespuesta : {false, true}) {
        SCOPED_TRACE(tiempoRespuesta);
        prueba::LecturaRetenida cuenta(QString::fromLatin1(prueba::CuentaAparte));
        GrillaFlex g;
        Registro reg;
        InterfazBusqueda ui = Ventana(reg);
        ui.IntervaloMs = 0;
        bool abortar = false;
        ui.Cancelado = [&] { return abortar; };
        ui.Bombear = [&] {
            if (g.Rows() >= 4) abortar = true;
        };
        FiltrosBusqueda f;
        f.TiempoRespuesta = tiempoRespuesta;
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
        EXPECT_EQ(cuenta.Retenida(), GetParam() == Motor::SQLite && tiempoRespuesta) << "the load waited for the count";
        EXPECT_TRUE(r.Carga.Abortada);
        EXPECT_FALSE(CargaEnCurso());
        EXPECT_GE(r.Carga.Filas, 2);
        EXPECT_LT(r.Carga.Leidos, 5);
        EXPECT_EQ(reg.aborto.last(), false);
        EXPECT_FALSE(g.TextMatrix(1, 0).isEmpty());
        cuenta.Soltar();
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    }
}

// The row functions without a caller: the invoice date of a voucher (FC or
// FP issued from it), the start of its first task, and the empty colour.
TEST_P(PruebaLlenado, FechaDeFacturaInicioDeTareaYColor) {
    Cpte("  OT", "000100000001A", "2026-03-01 00:00:00");
    Cpte("  FP", "000300000007B", "2026-03-20 00:00:00", QStringLiteral("TCORIGEN, COMPROBANTEORIGEN"),
         QStringLiteral("'  OT', '000100000001A'"));
    Cpte("  NC", "000300000008B", "2026-03-21 00:00:00", QStringLiteral("TCORIGEN, COMPROBANTEORIGEN"),
         QStringLiteral("'  OT', '000100000002A'"));
    Sql(QStringLiteral(
        "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio) VALUES ('  OT', '000100000001A', '2026-03-07 08:00:00')"));
    Sql(QStringLiteral(
        "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio) VALUES ('  OT', '000100000001A', '2026-03-02 09:00:00')"));
    EXPECT_EQ(ObtieneFechaFac(datos, QStringLiteral("OT"), QStringLiteral("000100000001A")),
              QStringLiteral("20/03/2026"));
    EXPECT_EQ(ObtieneFechaFac(datos, QStringLiteral("OT"), QStringLiteral("000100000002A")),
              QString());  // a credit note
    EXPECT_EQ(ObtieneFechaFac(datos, QStringLiteral("OT"), QStringLiteral("0001'0001A")), QString());
    // the first task by its ID, not by its date
    EXPECT_EQ(FechaInicioTarea(datos, QStringLiteral("OT"), QStringLiteral("000100000001A")),
              QStringLiteral("07/03/2026 08:00:00"));
    EXPECT_EQ(FechaInicioTarea(datos, QStringLiteral("OT"), QStringLiteral("000100000009A")), QString());
    EXPECT_EQ(ObtenerColor(QStringLiteral("OT"), QStringLiteral("000100000001A")), QString());
}

TEST_P(PruebaLlenado, LecturaEnBloqueIgualALaDeCadaFila) {
    DatosOrdenes();
    // A change without time: where it sorts depends on the engine, and the
    // bulk read leaves that work order to the lookup of its own.
    Sql(QStringLiteral(
        "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000100000004A', '   1', NULL)"));
    // A change recorded after a later one: the latest by time counts, not
    // the last one written.
    Estado("000100000003A", "   1", "2026-01-02 08:00:00");
    ConsultasOrden fila(datos), bloque(datos);
    bloque.LeerEnBloque(QStringLiteral("OT"));
    const long antes = bloque.Consultas();
    for (const char* id : {"000100000001A", "000100000002A", "000100000003A", "000100000004A", "000100000009Z"}) {
        SCOPED_TRACE(id);
        const QString ot = QString::fromLatin1(id);
        EXPECT_EQ(fila.FacturaPorRemito(ot), bloque.FacturaPorRemito(ot));
        const auto e1 = fila.UltEstado(QStringLiteral("OT"), ot), e2 = bloque.UltEstado(QStringLiteral("OT"), ot);
        EXPECT_EQ(e1.Hallado, e2.Hallado);
        EXPECT_EQ(e1.Texto, e2.Texto);
        EXPECT_EQ(e1.Color, e2.Color);
    }
    for (const char* n : {"000100000101A", "000100000102A", "000100000999A", "  000100000101A "}) {
        SCOPED_TRACE(n);
        const auto f1 = fila.FacturaFC(QString::fromLatin1(n)), f2 = bloque.FacturaFC(QString::fromLatin1(n));
        EXPECT_EQ(f1.Hallada, f2.Hallada);
        EXPECT_EQ(f1.Fecha, f2.Fecha);
        EXPECT_EQ(f1.Importe, f2.Importe);
    }
    // Only the work order with a change without time asked the database.
    EXPECT_EQ(bloque.Consultas(), antes + 1);
    EXPECT_EQ(fila.UltEstado(QStringLiteral("OT"), QStringLiteral("000100000001A")).Texto,
              QStringLiteral("En curso-03/01/2026 12:30:00"));
    EXPECT_EQ(fila.FacturaPorRemito(QStringLiteral("000100000002A")), QStringLiteral("000100000102A"));
    EXPECT_EQ(bloque.UltEstado(QStringLiteral("OT"), QStringLiteral("000100000003A")).Texto,
              QStringLiteral("Cerrada-04/01/2026 08:00:00"));
}

TEST_P(PruebaLlenado, TiempoDeRespuesta) {
    Sql(QStringLiteral("INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('C1', 'Cliente Uno')"));
    Sql(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (Codigo, Descripcion) VALUES ('   1', 'Preventivo')"));
    Sql(QStringLiteral("INSERT INTO MA_MANTENIMIENTOS (CODIGO, Modelo) VALUES ('EQ1', 'Modelo X')"));
    Cpte("  OT", "000100000001A", "2026-03-01 00:00:00",
         QStringLiteral("CUENTA, IDCLASIFICACION, OBJETIVO, CODIGOMANT, FECHAESTINICIO, PRCOSTO, PRVENTA"),
         QStringLiteral("'C1', '   1', 1, 'EQ1', '2026-03-05 00:00:00', '000100000010A', '000100000011A'"));
    Sql(QStringLiteral(
        "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, FechaInicio) VALUES ('  OT', '000100000001A', '2026-03-07 00:00:00')"));
    Cpte("  PR", "000100000010A", "2026-03-10 00:00:00");
    Cpte("  PR", "000100000011A", "2026-03-12 00:00:00", QStringLiteral("APROBADO, FECHAAPROBACION"),
         QStringLiteral("1, '2026-03-15 00:00:00'"));
    Cpte("  FP", "000300000007B", "2026-03-20 00:00:00", QStringLiteral("TCORIGEN, COMPROBANTEORIGEN, ANULADA"),
         QStringLiteral("'  PR', '000100000011A', 0"));
    // A work order with nothing after it.
    Cpte("  OT", "000100000002A", "2026-03-02 00:00:00", QStringLiteral("OBJETIVO"), QStringLiteral("0"));

    GrillaFlex g;
    Registro reg;
    FiltrosBusqueda f;
    f.TiempoRespuesta = true;
    const ResultadoBusqueda res = EjecutarBusqueda(datos, g, f, Ventana(reg));
    ASSERT_TRUE(res.Ejecutada);
    EXPECT_EQ(res.Consulta.Sql, QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' "));
    ASSERT_EQ(g.Cols(), 19);
    ASSERT_EQ(g.Rows(), 4);
    QStringList filas[2];
    for (int i = 0; i < 2; ++i) filas[i] = FilaTexto(g, i + 1);
    if (filas[0][2] != QLatin1String("000100000001A")) std::swap(filas[0], filas[1]);
    EXPECT_EQ(filas[0], (QStringList{"01/03/2026", "05/03/2026", "000100000001A", "Cliente Uno", "Preventivo",
                                     "Objetivo", "EQ1", "4", "07/03/2026", "2", "10/03/2026", "3", "12/03/2026", "2",
                                     "15/03/2026", "3", "20/03/2026", "5", "11"}));
    EXPECT_EQ(filas[1], (QStringList{"02/03/2026", "", "000100000002A", "", "", "No Objetivo", "", "", "", "", "", "",
                                     "", "", "", "", "", "", ""}));
    EXPECT_EQ(FilaTexto(g, 3), QStringList(19, QString()));

    // The summary page of the first work order, with its lookups on the database.
    int fila = g.TextMatrix(1, 2) == QLatin1String("000100000001A") ? 1 : 2;
    VistaPrevia v;
    v.SetCarpeta(prueba::CarpetaTemporalPrueba());
    BuscadorDatos buscar(datos);
    ASSERT_TRUE(v.Crear(g, fila, buscar));
    QFile archivo(v.Archivo());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(archivo.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral(" Equipo : EQ1 Modelo X</p>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<a href='PRC_000100000010A'>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<a href='PRV_000100000011A'>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<a href='FAC_000300000007B'>")));
    // The invoice of type FP opens as FP.
    const RutaVinculo r = v.Vinculo(QUrl::fromLocalFile(prueba::CarpetaTemporalPrueba()).toString() +
                                    QStringLiteral("/FAC_000300000007B"));
    EXPECT_EQ(int(r.Accion), int(AccionVinculo::Abrir));
    EXPECT_EQ(r.Destino.Tc, QStringLiteral("FP"));
    BorrarVistasPrevias();
}

TEST_P(PruebaLlenado, SegundaBusquedaMientrasCarga) {
    DatosOrdenes();
    GrillaFlex g, h;
    Registro reg;
    InterfazBusqueda ui = Ventana(reg);
    ResultadoBusqueda segunda;
    bool intentada = false;
    // The event pump of the first load lets the second search in: it is refused.
    ui.Bombear = [&] {
        if (intentada) return;
        intentada = true;
        EXPECT_TRUE(CargaEnCurso());
        Registro r2;
        segunda = EjecutarBusqueda(datos, h, FiltrosBusqueda(), Ventana(r2));
    };
    const ResultadoBusqueda primera = EjecutarBusqueda(datos, g, FiltrosBusqueda(), ui);
    EXPECT_TRUE(intentada);
    EXPECT_TRUE(segunda.Rechazada);
    EXPECT_FALSE(segunda.Ejecutada);
    EXPECT_EQ(h.Rows(), 2);
    EXPECT_TRUE(primera.Ejecutada);
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_FALSE(CargaEnCurso());
}

TEST_P(PruebaLlenado, AbortoYErrorDeLaConsulta) {
    DatosOrdenes();
    {
        // Abort after the second record: two rows, then the finishing steps.
        // (A condition keeps the lookups one by one, so the flag is read once
        // per record.)
        GrillaFlex g;
        Registro reg;
        InterfazBusqueda ui = Ventana(reg);
        int vistos = 0;
        ui.Cancelado = [&] { return ++vistos > 2; };
        FiltrosBusqueda f;
        f.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("01/01/2000"));
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
        EXPECT_TRUE(r.Carga.Abortada);
        EXPECT_EQ(r.Carga.Filas, 2);
        EXPECT_EQ(g.Rows(), 4);
        EXPECT_EQ(g.TextMatrix(3, 8), QStringLiteral("10,00"));
        EXPECT_EQ(reg.aborto.last(), false);
    }
    {
        // Abort at the first record of a search of every work order (its bulk
        // read runs beside the query): no row, the grid as an empty result
        // leaves it, the read stopped.
        GrillaFlex g;
        Registro reg;
        InterfazBusqueda ui = Ventana(reg);
        ui.Cancelado = [] { return true; };
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, FiltrosBusqueda(), ui);
        EXPECT_TRUE(r.Carga.Abortada);
        EXPECT_EQ(r.Carga.Filas, 0);
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(reg.aborto.last(), false);
        // A bulk read that is told to stop leaves nothing half read.
        ConsultasOrden c(datos);
        int filas = 0;
        EXPECT_FALSE(c.LeerEnBloque(QStringLiteral("OT"), [&] { return ++filas < 2; }));
        EXPECT_FALSE(c.EnBloque());
    }
    {
        // A query the server refuses: the operator is asked; "end" leaves the
        // grid cleared and the abort button visible.
        BusquedaQueResponde busqueda(*this, RespuestaAbortar);
        auto& [g, reg, preguntas, ui, f] = busqueda;
        f.Asignar(QStringLiteral("Cuenta_desde"), QStringLiteral("C1"));
        // Break the view the procedure reads.
        Sql(QStringLiteral("DROP VIEW VT_KV_OTESTADOS"));
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
        EXPECT_FALSE(r.Ejecutada);
        EXPECT_EQ(preguntas, 1);
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.Cols(), 2);
        EXPECT_EQ(reg.aborto.last(), true);
        EXPECT_EQ(reg.estados.last(), QStringLiteral("Realizando consulta... Espere porfavor..."));
    }
}

// The totals row, kept while the cells are written, is what summing the
// amount cells gives at the end: on a search of every work order (rows may be
// written before their lookups and completed after), on a search with a
// condition (lookups row by row), and after an abort part of the way.
TEST_P(PruebaLlenado, LosTotalesSonLaSumaDeLasCeldas) {
    db::OpcionesDemo o;
    o.ordenes = 300;
    db::GenerarDemo(datos, o);
    const QStringList importes{QStringLiteral("ImporteInsumos"), QStringLiteral("ImporteServicios"),
                               QStringLiteral("ImporteOtrosConceptos"), QStringLiteral("InsumosPanol"),
                               QStringLiteral("Facturado")};
    struct Caso {
        const char* nombre;
        bool conCondicion;
        int abortarTras;  // polls of the abort flag; 0 never
    };
    for (const Caso& caso : {Caso{"todas", false, 0}, Caso{"con condicion", true, 0}, Caso{"abortada", false, 200},
                             Caso{"abortada con condicion", true, 200}}) {
        SCOPED_TRACE(caso.nombre);
        GrillaFlex g;
        Registro reg;
        InterfazBusqueda ui = Ventana(reg);
        int vistos = 0;
        if (caso.abortarTras) ui.Cancelado = [&] { return ++vistos > caso.abortarTras; };
        FiltrosBusqueda f;
        if (caso.conCondicion) f.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("01/01/2000"));
        const ResultadoBusqueda r = EjecutarBusqueda(datos, g, f, ui);
        ASSERT_TRUE(r.Ejecutada);
        EXPECT_EQ(r.Carga.Abortada, caso.abortarTras > 0);
        ASSERT_GT(r.Carga.Filas, 10);
        const int totales = g.Rows() - 1;
        int columnas = 0;
        bool algunImporte = false;
        for (int c = 0; c < g.Cols(); ++c) {
            const QString encabezado = g.TextMatrix(0, c).trimmed();
            if (!importes.contains(encabezado, Qt::CaseInsensitive)) continue;
            ++columnas;
            Moneda suma;
            bool sinCargar = false;
            for (int fila = 1; fila < totales; ++fila) {
                if (g.TextMatrix(fila, c) == QLatin1String(TextoSinCargar)) sinCargar = true;
                suma += ValorMoneda(g.TextMatrix(fila, c));
            }
            if (suma != Moneda()) algunImporte = true;
            // A column with cells not loaded (rows left waiting by the abort)
            // says so in its total.
            EXPECT_EQ(g.TextMatrix(totales, c),
                      sinCargar ? QString::fromLatin1(TextoSinCargar) : FmtMoneda(suma.Texto(), -1, false))
                << encabezado.toStdString();
        }
        EXPECT_EQ(columnas, 5);
        EXPECT_TRUE(algunImporte);
    }
}

// The same demo data gives the same grid on every engine: headers as the
// procedure names its fields, the same hidden columns, the same cells.
TEST(GrillaEntreMotores, IgualEnCadaMotor) {
    const std::vector<Motor> motores = prueba::Motores();
    if (motores.size() < 2) GTEST_SKIP() << "one engine only";
    RestablecerRegional();
    db::RegistrarProcedimientos();
    std::vector<GrillaFlex> grillas(motores.size());
    for (size_t i = 0; i < motores.size(); ++i) {
        SCOPED_TRACE(prueba::NombreMotor(motores[i]));
        clsDatos d;
        ASSERT_NO_THROW(prueba::ConectarBaseConEsquema(d, motores[i]));
        db::OpcionesDemo o;
        o.ordenes = 40;
        db::GenerarDemo(d, o);
        InterfazBusqueda ui;
        ui.Reportar = [](const ErrorLibreria& e, const QString&) {
            ADD_FAILURE() << e.Descripcion.toStdString();
            return 0;
        };
        ASSERT_TRUE(EjecutarBusqueda(d, grillas[i], FiltrosBusqueda(), ui).Ejecutada);
        d.Desconectar();
    }
    const GrillaFlex& a = grillas[0];
    for (size_t i = 1; i < grillas.size(); ++i) {
        const GrillaFlex& b = grillas[i];
        ASSERT_EQ(a.Cols(), b.Cols());
        ASSERT_EQ(a.Rows(), b.Rows());
        for (int c = 0; c < a.Cols(); ++c) {
            EXPECT_EQ(a.TextMatrix(0, c), b.TextMatrix(0, c)) << c;
            EXPECT_EQ(a.ColWidth(c) == 0, b.ColWidth(c) == 0) << a.TextMatrix(0, c).toStdString();
        }
        for (int f = 1; f < a.Rows(); ++f)
            for (int c = 0; c < a.Cols(); ++c) EXPECT_EQ(a.TextMatrix(f, c), b.TextMatrix(f, c)) << f << "," << c;
    }
    EXPECT_EQ(a.TextMatrix(0, 1), QStringLiteral("IdComprobante"));
}

INSTANTIATE_TEST_SUITE_P(Motores, PruebaLlenado, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
