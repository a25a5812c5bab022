// Print rows of vouchers: selection, workstation rows, header, footer,
// amount in words and header text.
#include "frame/ConectarBase.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "tests/printing/datos/ApoyoImpresion.h"

using namespace lumbra;
using namespace prueba_impresion;

namespace {

class Generacion : public BaseImpresion {
protected:
    // One voucher, as the mail sending asks for it.
    QString Generar(const QString& tipo, const QString& id, const QString& filtro = QString(), bool conservar = false,
                    qint16 filas = 3) {
        QString tc = tipo;
        PedidoAuxiliar pedido = PedidoComprobante(tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), filas);
        pedido.FiltroTarea = filtro;
        pedido.ConservarFilas = conservar;
        tc = GeneraAuxiliarComprobantes(pedido).TC;
        return tc;
    }
    // The statements that generating one voucher's rows builds.
    QStringList SentenciasAlGenerar(const QString& tipo, const QString& id) {
        Sentencias();
        Generar(tipo, id);
        return Sentencias();
    }
    // The statement that writes a row of the voucher kId with one text:
    // `columna` as the generator spells it (the header's with a blank after
    // it), the voucher's fitted type `tc`.
    QString InsercionConTexto(const QString& columna, const QString& tc, const QString& texto) const {
        return QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,") + columna +
               QStringLiteral(") VALUES ('") + Clave() + QStringLiteral("','") + tc +
               QStringLiteral("','000100000123A','0','','") + texto + QStringLiteral("')");
    }
};

TEST_P(Generacion, UnComprobanteSinObservaciones) {
    Comprobante(kOT, kId);
    Comprobante(kOT, QStringLiteral("000100000124A"));
    Sentencias();
    EXPECT_EQ(Generar(QStringLiteral("OT"), kId), kOT);  // the caller's variable gets the fitted type

    const QString clave = Clave();
    const QStringList s = Sentencias();
    const QString where =
        QStringLiteral(" WHERE TC = '  OT' AND IDCOMPROBANTE = '000100000123A' AND IDCOMPLEMENTO = 0");
    const QString filas = QStringLiteral(" WHERE USUARIO = '") + clave +
                          QStringLiteral("' AND TC = '  OT' AND IDCOMPROBANTE = '000100000123A' AND IDCOMPLEMENTO = 0");
    for (
        const QString& esperada : {
            QStringLiteral(
                "SELECT * FROM V_MV_CPTE  WHERE TC = '  OT' AND IDCOMPROBANTE >= '000100000123A' AND IDCOMPLEMENTO >= 0"
                " AND IDCOMPROBANTE <= '000100000123A' AND IDCOMPLEMENTO <= 0"),
            QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = '") + clave + QStringLiteral("' "),
            QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + where + QStringLiteral(" AND Tipo_Obs = 'EN' "),
            InsercionConTexto(QStringLiteral("Encabezado "), kOT, QStringLiteral(".")),
            QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + where + QStringLiteral(" AND (Tipo_Obs = 'PP')"),
            QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' cien Pesos con 00/100'") + filas,
            QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado='.'") + filas,
        })
        EXPECT_TRUE(s.contains(esperada)) << esperada.toStdString() << "\n" << s.join(QLatin1Char('\n')).toStdString();

    const QList<Fila> f = Filas();
    ASSERT_EQ(f.size(), 1);  // header row only: no footer without a PP observation
    EXPECT_EQ(f[0]["TIPO"], QString());
    EXPECT_EQ(f[0]["TC"], kOT);
    EXPECT_EQ(f[0]["IDCOMPROBANTE"], kId);
    EXPECT_EQ(f[0]["ENCABEZADO"], QStringLiteral("."));
    EXPECT_EQ(f[0]["IMPORTEENLETRAS"], QStringLiteral(" cien Pesos con 00/100"));
}

TEST_P(Generacion, EncabezadoYPieConYSinApostrofe) {
    Comprobante(QStringLiteral("  FC"), kId, QStringLiteral("1234.56"));
    Observacion(QStringLiteral("  FC"), kId, QStringLiteral("EN"), QStringLiteral("Obra de O'Brien"));
    Observacion(QStringLiteral("  FC"), kId, QStringLiteral("PP"), QStringLiteral("Gracias por su compra"));
    Tarea(QStringLiteral("  FC"), kId, QStringLiteral("T1"), QStringLiteral("Cambio de aceite"));
    const QStringList s = SentenciasAlGenerar(QStringLiteral("FC"), kId);
    // The text with an apostrophe: the row goes in with an empty cell and is
    // found again by its identity.
    EXPECT_TRUE(s.contains(InsercionConTexto(QStringLiteral("Encabezado "), QStringLiteral("  FC"), QString())));
    EXPECT_TRUE(s.contains(QStringLiteral("SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE")));
    EXPECT_TRUE(s.contains(InsercionConTexto(QStringLiteral("PieDePagina"), QStringLiteral("  FC"),
                                             QStringLiteral("Gracias por su compra"))));

    const QList<Fila> f = Filas();
    ASSERT_EQ(f.size(), 6);  // header, title block of 3, task, footer
    EXPECT_EQ(f.first()["TIPO"], QString());
    EXPECT_EQ(f.last()["TIPO"], QString());
    EXPECT_EQ(f.last()["PIEDEPAGINA"], QStringLiteral("Gracias por su compra"));
    for (const Fila& r : f) {
        EXPECT_EQ(r["ENCABEZADO"], QStringLiteral("Obra de O'Brien"));
        EXPECT_EQ(r["IMPORTEENLETRAS"], QStringLiteral(" un mil doscientos treinta y cuatro Pesos con 56/100"));
    }
}

TEST_P(Generacion, PieRechazadoNoPisaOtraFila) {
    // The database refuses the footer row: the identity read after it would
    // name the header row, whose footer cell must stay empty.
    ASSERT_NO_FATAL_FAILURE(RechazarFilas(QStringLiteral("PieDePagina"), QString(), QStringLiteral("fila rechazada")));
    Comprobante(QStringLiteral("  FC"), kId);
    Observacion(QStringLiteral("  FC"), kId, QStringLiteral("PP"), QStringLiteral("Pie de O'Brien"));
    Generar(QStringLiteral("FC"), kId);
    const QList<Fila> f = Filas();
    ASSERT_EQ(f.size(), 1);  // the header row; the footer is missing
    EXPECT_EQ(f[0]["PIEDEPAGINA"], QString());
    EXPECT_EQ(f[0]["ENCABEZADO"], QStringLiteral("."));
}

TEST_P(Generacion, EncabezadoSinApostrofeNoBuscaIdentidad) {
    Comprobante(QStringLiteral("  FC"), kId);
    Observacion(QStringLiteral("  FC"), kId, QStringLiteral("EN"), QStringLiteral("Obra norte"));
    Observacion(QStringLiteral("  FC"), kId, QStringLiteral("PP"), QStringLiteral("Pie con 'comillas'"));
    const QStringList s = SentenciasAlGenerar(QStringLiteral("FC"), kId);
    EXPECT_TRUE(s.contains(
        InsercionConTexto(QStringLiteral("Encabezado "), QStringLiteral("  FC"), QStringLiteral("Obra norte"))));
    EXPECT_EQ(s.count(QStringLiteral("SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE")), 1);  // the footer's only
    const QList<Fila> f = Filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[1]["PIEDEPAGINA"], QStringLiteral("Pie con 'comillas'"));
    EXPECT_EQ(f[1]["ENCABEZADO"], QStringLiteral("Obra norte"));
}

TEST_P(Generacion, MonedaExtranjeraSeNombraPorSuTabla) {
    Ejecutar(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2', 'D\u00f3lares')"));
    Comprobante(QStringLiteral("  FC"), kId, QStringLiteral("21.5"), QStringLiteral("   2"));
    Comprobante(QStringLiteral("  FC"), QStringLiteral("000100000124A"), QStringLiteral("3"), QStringLiteral(""));
    Generar(QStringLiteral("FC"), kId);
    EXPECT_EQ(Filas().at(0)["IMPORTEENLETRAS"], QStringLiteral(" veintiun D\u00f3lares con 50/100"));
    Generar(QStringLiteral("FC"), QStringLiteral("000100000124A"));
    EXPECT_EQ(Filas().at(0)["IMPORTEENLETRAS"], QStringLiteral(" tres Pesos con 00/100"));
}

// A stored total that is a floating-point residue of zero (what 0.1 + 0.2 -
// 0.3 leaves in a REAL column; 1.5e-7), in pesos or in another currency,
// reaches the words as the amount the voucher prints, 0: never as the
// exponent text whose mantissa the words would read ("cinco Pesos con
// 55/100", "un Pesos con 5e/100"). A supply line's number cells do the same.
// PostgreSQL's amount columns keep four decimals: there the total is 0.
TEST_P(Generacion, UnTotalResiduoDeCeroSeDiceCero) {
    Ejecutar(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2', 'D\u00f3lares')"));
    const struct {
        const char *importe, *moneda, *letras;
    } casos[] = {
        {"0.1 + 0.2 - 0.3", "   1", " cero Pesos con 00/100"},
        {"5.551115123125783e-17", "   1", " cero Pesos con 00/100"},
        {"1.5e-7", "", " cero Pesos con 00/100"},
        {"-2e-9", "   1", " cero Pesos con 00/100"},
        {"1.5e-7", "   2", " cero D\u00f3lares con 00/100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.importe) + " " + c.moneda);
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTEINSUMOS"));
        Comprobante(QStringLiteral("  FC"), kId, QString::fromLatin1(c.importe), QString::fromLatin1(c.moneda));
        Insumo(QStringLiteral("  FC"), kId,
               {{"IDARTICULO", "'A1'"},
                {"DESCRIPCION", "'Filtro'"},
                {"CANTIDAD", "0.1 + 0.2 - 0.3"},
                {"PORCDTO", "1.5e-7"},
                {"IMPORTE", "100"},
                {"TOTAL", "0"},
                {"IMPORTE_S_IVA", "100"}});
        Generar(QStringLiteral("FC"), kId);
        const QList<Fila> f = Filas();
        ASSERT_FALSE(f.isEmpty());
        for (const Fila& r : f) EXPECT_EQ(r["IMPORTEENLETRAS"], QString::fromUtf8(c.letras));
        bool linea = false;
        for (const Fila& r : f) {
            if (r["TIPO"] != QLatin1String("IN")) continue;
            linea = true;
            EXPECT_EQ(r["COLUMNA4"], QStringLiteral("0"));   // the quantity
            EXPECT_EQ(r["COLUMNA10"], QStringLiteral("0"));  // the discount
        }
        EXPECT_TRUE(linea);
    }
}

TEST_P(Generacion, CadaPuestoTieneSusFilas) {
    Comprobante(kOT, kId);
    // Another workstation's rows of the same voucher, and a key that only
    // differs from ours in letter case and trailing blanks.
    Ejecutar(
        QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO) VALUES "
                       "('OTRA|beto', '  OT', '000100000123A', 0, 'TA')"));
    Generar(QStringLiteral("OT"), kId);
    EXPECT_EQ(Filas(true).size(), 2);
    Generar(QStringLiteral("OT"), kId);
    const QList<Fila> todas = Filas(true);
    ASSERT_EQ(todas.size(), 2);
    EXPECT_EQ(todas[0]["USUARIO"], QStringLiteral("OTRA|beto"));  // untouched, and left out of our updates
    EXPECT_EQ(todas[0]["IMPORTEENLETRAS"], QString());
    EXPECT_EQ(todas[1]["USUARIO"], Clave());
}

TEST_P(Generacion, ConservarFilasAgregaDetras) {
    Comprobante(kOT, kId);
    Comprobante(kOT, QStringLiteral("000100000124A"));
    Generar(QStringLiteral("OT"), kId);
    const long long primero = Filas().at(0).Id();
    Generar(QStringLiteral("OT"), QStringLiteral("000100000124A"), QString(), true);
    const QList<Fila> f = Filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].Id(), primero);
    EXPECT_EQ(f[1]["IDCOMPROBANTE"], QStringLiteral("000100000124A"));
    EXPECT_GT(f[1].Id(), primero);
}

TEST_P(Generacion, RangosYListas) {
    for (const char* id : {"000100000001A", "000100000002A", "000100000003A", "000200000001B"})
        Comprobante(kOT, QString::fromLatin1(id));
    Comprobante(QStringLiteral("  FC"), QStringLiteral("000100000002A"));
    auto Ids = [&] {
        QStringList r;
        for (const Fila& f : Filas())
            if (f["TIPO"].isEmpty()) r.append(f["IDCOMPROBANTE"]);
        return r;
    };
    QString tc = QStringLiteral("OT");
    // A range of one type.
    PedidoAuxiliar rango =
        PedidoComprobante(tc, QStringLiteral("0001"), QStringLiteral("00000002"), QStringLiteral("A"));
    rango.SucursalHasta = QStringLiteral("0001");
    rango.NumeroHasta = QStringLiteral("00000003");
    rango.LetraHasta = QStringLiteral("A");
    rango.ComplementoHasta = QStringLiteral("0");
    tc = GeneraAuxiliarComprobantes(rango).TC;
    EXPECT_EQ(Ids(), (QStringList{"000100000002A", "000100000003A"}));
    // Both keys blank: every voucher of the type.
    tc = GenerarTodos(QStringLiteral("OT"));
    EXPECT_EQ(Ids().size(), 4);
    // A list of vouchers: the ID list and the range are ignored.
    tc = QStringLiteral("OT");
    PedidoAuxiliar lista =
        PedidoComprobante(tc, QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("A"));
    lista.ListaID = QStringLiteral("999");
    lista.ListaComprobantes = QStringLiteral("'000100000003A', '000200000001B'");
    tc = GeneraAuxiliarComprobantes(lista).TC;
    EXPECT_EQ(Ids(), (QStringList{"000100000003A", "000200000001B"}));
    // An ID list of one type.
    const QString idFc = Valor(QStringLiteral("SELECT ID FROM MV_CPTE WHERE TC = '  FC'"));
    const QString idOt =
        Valor(QStringLiteral("SELECT ID FROM MV_CPTE WHERE TC = '  OT' AND IDCOMPROBANTE = '000100000001A'"));
    tc = GenerarTodos(QStringLiteral("OT"), idOt + QStringLiteral(",") + idFc);
    EXPECT_EQ(Ids(), (QStringList{"000100000001A"}));
    // "Todo" with one ID: the caller receives that voucher's type.
    tc = GenerarTodos(QStringLiteral("Todo"), idFc);
    EXPECT_EQ(tc.trimmed(), QStringLiteral("FC"));
    EXPECT_EQ(Ids(), (QStringList{"000100000002A"}));
    EXPECT_EQ(Filas().at(0)["TC"].trimmed(), QStringLiteral("FC"));
    // "Todo" with several IDs: each voucher with its own type; the caller
    // receives the first listed one's.
    tc = GenerarTodos(QStringLiteral("Todo"), idOt + QStringLiteral(",") + idFc);
    EXPECT_EQ(tc, kOT);
    QStringList tipos;
    for (const Fila& r : Filas()) tipos.append(r["TC"] + QLatin1Char('/') + r["IDCOMPROBANTE"]);
    tipos.removeDuplicates();
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("  OT/000100000001A"), QStringLiteral("  FC/000100000002A")}));
    for (const Fila& r : Filas())
        EXPECT_EQ(r["IMPORTEENLETRAS"], QStringLiteral(" cien Pesos con 00/100")) << r["TC"].toStdString();
}

TEST_P(Generacion, ListasQueNoSonListasNoSeleccionanNada) {
    Comprobante(kOT, kId);
    const QStringList listasId = {QStringLiteral("1) OR (1=1"), QStringLiteral("1; DELETE FROM MV_CPTE"),
                                  QStringLiteral("a")};
    for (const QString& lista : listasId) {
        GenerarTodos(QStringLiteral("OT"), lista);
        EXPECT_TRUE(Filas().isEmpty()) << lista.toStdString();
    }
    QString tc = QStringLiteral("OT");
    tc = GeneraAuxiliarComprobantes({.TC = tc,
                                     .ComplementoDesde = QStringLiteral("0"),
                                     .FilasTitulo = 3,
                                     .ListaComprobantes = QStringLiteral("'x') OR ('1'='1")})
             .TC;
    EXPECT_TRUE(Filas().isEmpty());
    // A complement that is not a number stands as its number value.
    tc = QStringLiteral("OT");
    Sentencias();
    tc = GeneraAuxiliarComprobantes({.TC = tc, .ComplementoDesde = QStringLiteral("0 OR 1=1"), .FilasTitulo = 3}).TC;
    EXPECT_TRUE(Sentencias().contains(
        QStringLiteral("SELECT * FROM V_MV_CPTE  WHERE TC = '  OT' AND IDCOMPROBANTE >= '' AND IDCOMPLEMENTO >= 0")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM MV_CPTE")), QStringLiteral("1"));
}

TEST_P(Generacion, SeleccionVaciaSoloBorra) {
    Comprobante(kOT, kId);
    Generar(QStringLiteral("OT"), kId);
    ASSERT_EQ(Filas().size(), 1);
    Generar(QStringLiteral("OT"), QStringLiteral("000900000001A"));
    EXPECT_TRUE(Filas().isEmpty());
}

TEST_P(Generacion, ClaveMasCortaDaPartesMasCortas) {
    Comprobante(kOT, QStringLiteral("000100000123"));
    QString tc = QStringLiteral("OT");
    tc = GeneraAuxiliarComprobantes({.TC = tc,
                                     .SucursalDesde = QStringLiteral("0001"),
                                     .NumeroDesde = QStringLiteral("00000123"),
                                     .ComplementoDesde = QStringLiteral("0"),
                                     .FilasTitulo = 3})
             .TC;
    const QList<Fila> f = Filas();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]["IDCOMPROBANTE"], QStringLiteral("000100000123"));
    EXPECT_EQ(f[0]["IMPORTEENLETRAS"], QStringLiteral(" cien Pesos con 00/100"));
}

INSTANTIATE_TEST_SUITE_P(Motores, Generacion, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
