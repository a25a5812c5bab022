// Receipt and payment print rows: paired rows, payment means, other vouchers,
// fillers, copies, retentions and the report formulas.
#include "printing/recibos/Recibos.h"
#include "tests/printing/recibos/ApoyoRecibos.h"

#include "frame/ConectarBase.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"

#include <functional>

using namespace lumbra;
using namespace prueba_recibos;

namespace {

// Generar splits this id into branch "0001", number "00000010" and letter "A", the same parts
// ConNumero writes.
const QString kRec = QStringLiteral("000100000010A");  // the receipt or payment printed

// Runs once per database engine. Each test writes its own data through the fixture's writers and
// reads the print rows with Filas.
class Recibos : public BaseRecibos {
protected:
    // Calls the generator with kRec's parts and returns the formula list it filled; the outcome
    // stays in `resultado`. Tests mostly use items -1 and the default list holding one null entry.
    QStringList Generar(const QString& tc, const QString& cuenta = QString(), qint32 copias = 1, qint32 items = -1,
                        QStringList formulas = QStringList{QString()}) {
        resultado = GeneraAuxiliarRecibo_PagoCobranza(tc, kRec.mid(0, 4), kRec.mid(4, 8), kRec.mid(12, 1), cuenta,
                                                      formulas, copias, items);
        return formulas;
    }
    ResultadoRecibo resultado;  // of the last Generar
    // Creates one account per payment-means code used below. 2.1.04 and 2.1.05 share "RO", so only
    // configuration tells them apart. 4.1.01 is entered as both CB_DESCUENTO and PG_DESCUENTO.
    void Cuentas() {
        Cuenta("1.1.01", "Caja", "EF");
        Cuenta("1.1.02", "Valores a depositar", "CH");
        Cuenta("1.1.03", "Banco Nacion", "CH", "BC");
        Cuenta("1.1.04", "Tarjeta Visa", "TJ");
        Cuenta("1.1.05", "Debito automatico", "DB");
        Cuenta("2.1.01", "Ret IVA", "RI");
        Cuenta("2.1.02", "Ret Ganancias", "RG");
        Cuenta("2.1.03", "Ret IIBB", "RB");
        Cuenta("2.1.04", "Ret SUSS", "RO");
        Cuenta("2.1.05", "Otra retencion", "RO");
        Cuenta("4.1.01", "Descuentos", "");
        Cuenta("1.3.01", "Deudores", "");
        Ejecutar("INSERT INTO TA_CUENTASIVA (CB_DESCUENTO, PG_DESCUENTO) VALUES ('4.1.01', '4.1.01')");
    }
    // A cash line of the printed voucher.
    void Efectivo(const QString& tc, const QString& importe) { Linea(tc, kRec, "1.1.01", importe); }
};

// The value of formula `nombre` in the list.
QString Formula(const QStringList& f, const QString& nombre) {
    // Entries look like "Prm_ImporteMP = '30,00'". The prefix is the name plus the four characters
    // " = '", and chopped(1) drops the closing apostrophe, giving "30,00".
    for (const QString& t : f)
        if (t.startsWith(nombre + QStringLiteral(" = '"))) return t.mid(nombre.size() + 4).chopped(1);
    // A missing formula yields a marker that no real value equals, so the expectation fails
    // instead of matching an empty text.
    return QStringLiteral("<ausente>");
}

TEST_P(Recibos, SinAplicacionesNiLineasBorraLasFilasDeLaEstacionYNoTocaLasFormulas) {
    // Writes one row of this workstation and one of another; only the first must be deleted.
    Ejecutar("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO) VALUES ('CB', " + Lit(SeccionEquipo) + ", '1')");
    Ejecutar("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO) VALUES ('CB', 'OTRA|ESTACION', '1')");
    // With nothing to print, the list comes back as passed, and items=10 adds no filler rows.
    const QStringList f = Generar("CB", QString(), 1, 10, {"previa", "x"});
    EXPECT_EQ(f, (QStringList{"previa", "x"}));
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(Filas(true).size(), 1);
    EXPECT_TRUE(Sentencias().contains("DELETE AUX_MV_CPTE WHERE USUARIO = '" + SeccionEquipo + "'"));
    EXPECT_TRUE(mensajes.isEmpty());
}

// Applied vouchers drive (five against two means): reading order 1, purchase
// headers from the purchase side, entry lines for a voucher without header.
TEST_P(Recibos, MasAplicadosQueMediosLeeCabecerasSegunElSistema) {
    Cuentas();
    Ejecutar("INSERT INTO TA_CPTE (CODIGO, SISTEMA) VALUES ('  FC', 'VENTAS')");
    // SISTEMA in mixed case still marks " FCC" as purchase. Its row shows the purchase header's
    // 700, not the sales header written below.
    Ejecutar("INSERT INTO TA_CPTE (CODIGO, SISTEMA) VALUES (' FCC', 'Compras')");
    Comprobante("  FC", "000100000001A", "01/02/2026", "500");
    ComprobanteCompra(" FCC", "000100000002A", "02/02/2026", "700");
    Comprobante(" FCC", "000100000002A", "09/09/2026", "1");  // a sales header of the same key is not read
    // FC 3 has no header. Its date comes from this line's FECHA, and its amount 33 comes from the
    // line's IMPORTE, not CabImporte 999.
    Linea("  FC", "000100000003A", "1.3.01", "33", {{"FECHA", "'03/02/2026'"}, {"CabImporte", "999"}});
    Comprobante("  FC", "000100000004A", "04/02/2026", "40");
    Comprobante("  FC", "000100000005A", "05/02/2026", "50");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000001A", "100");
    // Two applications to the same origin are summed by the grouped query: 150 + 50 = 200 in
    // COLUMNA3.
    Aplicacion("  CB", kRec, "  CB", kRec, " FCC", "000100000002A", "150");
    Aplicacion("  CB", kRec, "  CB", kRec, " FCC", "000100000002A", "50");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000003A", "33");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000004A", "40");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000005A", "50");
    Efectivo("  CB", "10");
    Efectivo("  CB", "20");

    const QStringList f = Generar("CB");
    const QList<Fila> filas = Filas();
    // There are five rows, one per applied voucher, since there are only two cash lines; the means
    // fill COLUMNA8 of the first two rows.
    ASSERT_EQ(filas.size(), 5);
    // FC 1's balance is 500 - 100 = 400. COLUMNA11 is "0" when no balance is found, as for FC 3
    // with no header, and "0,00" when the balance is zero, as for 40 - 40.
    const struct {
        const char *c2, *c1, *c9, *c11, *c3, *c8;
    } esperado[] = {
        {"FC-000100000001A", "01/02/2026", "500,00", "400,00", "100,00", "10,00"},
        {"FC-000100000003A", "03/02/2026", "33,00", "0", "33,00", "20,00"},
        {"FC-000100000004A", "04/02/2026", "40,00", "0,00", "40,00", "<NULL>"},
        {"FC-000100000005A", "05/02/2026", "50,00", "0,00", "50,00", "<NULL>"},
        {"FCC-000100000002A", "02/02/2026", "700,00", "0", "200,00", "<NULL>"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i]["COLUMNA2"], esperado[i].c2);
        EXPECT_EQ(filas[i]["COLUMNA1"], esperado[i].c1);
        EXPECT_EQ(filas[i]["COLUMNA9"], esperado[i].c9);
        EXPECT_EQ(filas[i]["COLUMNA11"], esperado[i].c11);
        EXPECT_EQ(filas[i]["COLUMNA3"], esperado[i].c3);
        EXPECT_EQ(filas[i]["COLUMNA8"], esperado[i].c8);
        EXPECT_EQ(filas[i]["TIPO"], "1");
        EXPECT_EQ(filas[i]["TC"], "CB");
        EXPECT_EQ(filas[i]["IDCOMPROBANTE"], kRec);
        EXPECT_EQ(filas[i]["IDCOMPLEMENTO"], "0");
    }
    EXPECT_EQ(filas[0]["COLUMNA4"], "Caja");
    EXPECT_EQ(filas[0]["COLUMNA10"], "   1");
    // Headers total 500 + 33 + 40 + 50 + 700 = 1323. Applied totals 100 + 33 + 40 + 50 + 200 =
    // 423, the only total written with a point. The balance is 400, and the means total 10 + 20 =
    // 30.
    EXPECT_EQ(Formula(f, "Prm_ImporteCpte"), "1323,00");
    EXPECT_EQ(Formula(f, "Prm_ImporteAplicado"), "423.00");
    EXPECT_EQ(Formula(f, "Prm_ImporteSaldo"), "400,00");
    EXPECT_EQ(Formula(f, "Prm_ImporteMP"), "30,00");
    EXPECT_TRUE(mensajes.isEmpty());
}

// Payment means drive (three applied vouchers, five means): reading order 2
// takes the entry's sub-journal date and header amount.
TEST_P(Recibos, MasMediosQueAplicadosLeeElAsientoDelComprobante) {
    Cuentas();
    Ejecutar("INSERT INTO TA_CPTE (CODIGO, SISTEMA) VALUES (' FCC', 'COMPRAS')");
    Comprobante("  FC", "000100000001A", "01/03/2026", "500");
    // FechaSubDiario 05/03 wins over FECHA 04/03, and CabImporte 800 gives COLUMNA9 for this
    // voucher.
    Linea("  FC", "000100000002A", "1.3.01", "1",
          {{"FECHA", "'04/03/2026'"}, {"FechaSubDiario", "'05/03/2026'"}, {"CabImporte", "800"}});
    // With no FechaSubDiario written, the row shows FECHA 06/03. CabImporte 90 is used, not the
    // purchase header's 7.
    Linea(" FCC", "000100000003A", "1.3.01", "2", {{"FECHA", "'06/03/2026'"}, {"CabImporte", "90"}});
    ComprobanteCompra(" FCC", "000100000003A", "07/07/2026", "7");  // order 2 never reads the purchase side
    Aplicacion("  PG", kRec, "  PG", kRec, "  FC", "000100000001A", "100");
    Aplicacion("  PG", kRec, "  PG", kRec, "  FC", "000100000002A", "200");
    Aplicacion("  PG", kRec, "  PG", kRec, " FCC", "000100000003A", "30");
    for (const char* i : {"10", "20", "30", "40", "50"}) Efectivo("  PG", i);

    const QStringList f = Generar("PG");
    const QList<Fila> filas = Filas();
    // Five rows follow the five cash lines; rows 3 and 4 have no applied voucher.
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(filas[0]["COLUMNA2"], "FC-000100000001A");
    EXPECT_EQ(filas[0]["COLUMNA1"], "01/03/2026");
    EXPECT_EQ(filas[1]["COLUMNA1"], "05/03/2026");
    EXPECT_EQ(filas[1]["COLUMNA9"], "800,00");
    EXPECT_EQ(filas[2]["COLUMNA2"], "FCC-000100000003A");
    EXPECT_EQ(filas[2]["COLUMNA1"], "06/03/2026");
    EXPECT_EQ(filas[2]["COLUMNA9"], "90,00");
    EXPECT_EQ(filas[2]["COLUMNA11"], "0");
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(filas[i]["COLUMNA2"], "<NULL>");
        EXPECT_EQ(filas[i]["COLUMNA3"], "<NULL>");
    }
    const char* montos[] = {"10,00", "20,00", "30,00", "40,00", "50,00"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(filas[i]["COLUMNA8"], montos[i]) << i;
    // Headers total 500 + 800 + 90 = 1390 and applied totals 100 + 200 + 30 = 330. The means total
    // 10 + 20 + 30 + 40 + 50 = 150, which is also the amount in words.
    EXPECT_EQ(Formula(f, "Prm_ImporteCpte"), "1390,00");
    EXPECT_EQ(Formula(f, "Prm_ImporteAplicado"), "330.00");
    EXPECT_EQ(Formula(f, "Prm_ImporteMP"), "150,00");
    EXPECT_EQ(Formula(f, "Prm_ImporteEnLetras"), "Ciento Cincuenta Pesos Con 00/100");
}

TEST_P(Recibos, CadaClaseDeMedioLlenaSusCeldasOSuTotal) {
    Cuentas();
    // Settings are compared regardless of case: "si" here and "SI" elsewhere both add the drawer's
    // CUIT.
    Config("IncluirCuitLibrador", "si");
    // Marks 2.1.04 as a SUSS retention, so its 40 goes to Prm_RetSUSS. 2.1.05, the other "RO"
    // account, adds its 5 to Prm_RetIVA: 10 + 5 = 15.
    Config("CTA_RET_OTRA_2.1.04", "su");
    // The bank code is stored right-aligned as "  11", yet the line's '11' finds it, giving
    // "11-Banco Once".
    Ejecutar("INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('  11', 'Banco Once')");
    const QString cb = "  CB";
    Linea(cb, kRec, "1.3.01", "1000", {{"Detalle", "'  Cobranza enero  '"}});  // no kind: passed over
    // Only the first line's Detalle, trimmed, feeds Prm_Concepto; this line's "otro detalle" does
    // not.
    Linea(cb, kRec, "1.1.01", "100", {{"Detalle", "'otro detalle'"}});
    // An own cheque. Its row shows "(Propio)" after the description, the number upper-cased and
    // the CUIT in parentheses with dashes turned to slashes. The bank goes in COLUMNA6 and the due
    // date in COLUMNA7, and 250.5 shows as "250,50".
    Linea(cb, kRec, "1.1.02", "250.5",
          {{"ChPropio", "1"},
           {"NROCOMPROBANTEBANCARIO", "'ab123'"},
           {"tj_observaciones", "'  20-12345678-3 '"},
           {"IdBanco", "'11'"},
           {"VENCIMIENTO", "'15/04/2026'"}});
    // A card line fills coupon, member and instalments in COLUMNA5 to COLUMNA7.
    Linea(cb, kRec, "1.1.04", "300", {{"TJ_NroCupon", "'cp9'"}, {"TJ_NroSocio", "'777'"}, {"TJ_Cuotas", "3"}});
    // Retention and discount lines each get a row with every cell Null; their amounts reach only
    // the formulas.
    Linea(cb, kRec, "2.1.01", "10");
    Linea(cb, kRec, "2.1.02", "20");
    Linea(cb, kRec, "2.1.03", "30");
    Linea(cb, kRec, "2.1.04", "40");
    Linea(cb, kRec, "2.1.05", "5");
    Linea(cb, kRec, "4.1.01", "7");
    Linea(cb, kRec, "1.1.05", "60");
    // A card line with Null coupon and member gives "" in COLUMNA5, a Null COLUMNA6 and no count
    // after " Nº Cuotas ".
    Linea(cb, kRec, "1.1.04", "1", {{"TJ_NroCupon", "NULL"}, {"TJ_NroSocio", "NULL"}});

    const QStringList f = Generar("CB");
    const QList<Fila> filas = Filas();
    // There are eleven rows: every line except the kindless first one.
    ASSERT_EQ(filas.size(), 11);
    const struct {
        const char *c4, *c5, *c6, *c7, *c8;
    } esperado[] = {
        {"Caja", "<NULL>", "<NULL>", "<NULL>", "100,00"},
        {"Valores a depositar(Propio)", "AB123 (20/12345678/3)", "11-Banco Once", "15/04/2026", "250,50"},
        {"Tarjeta Visa", "CP9", "Socio: 777", " N\u00BA Cuotas 3", "300,00"},
        {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"},
        {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"},
        {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"},
        {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"},
        {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"},
        {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"},
        {"Debito automatico", "", "-", "", "60,00"},
        {"Tarjeta Visa", "", "<NULL>", " N\u00BA Cuotas ", "1,00"},
    };
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i]["COLUMNA4"], QString::fromUtf8(esperado[i].c4));
        EXPECT_EQ(filas[i]["COLUMNA5"], esperado[i].c5);
        EXPECT_EQ(filas[i]["COLUMNA6"], esperado[i].c6);
        EXPECT_EQ(filas[i]["COLUMNA7"], QString::fromUtf8(esperado[i].c7));
        EXPECT_EQ(filas[i]["COLUMNA8"], esperado[i].c8);
        EXPECT_EQ(filas[i]["COLUMNA10"], esperado[i].c8 == std::string("<NULL>") ? "<NULL>" : "   1");
    }
    // The list holds the one passed entry plus eleven formulas. The means total 100 + 250.5 + 300
    // + 60 + 1 = 711.5. With nothing applied, the voucher, applied and balance totals stay at
    // zero.
    EXPECT_EQ(f.size(), 12);
    EXPECT_EQ(f[0], "");
    const QStringList nombres = {
        "Prm_ImporteCpte", "Prm_ImporteAplicado",     "Prm_ImporteSaldo", "Prm_ImporteEnLetras",
        "Prm_ImporteMP",   "Prm_RetGanancias",        "Prm_RetIVA",       "Prm_RetIBrtos",
        "Prm_RetSUSS",     "Prm_DescuentosOtorgados", "Prm_Concepto"};
    const QStringList valores = {"0,00",   "0.00",  "0,00",          "Setecientos Once Pesos Con 50/100",
                                 "711,50", "20,00", "15,00",         "30,00",
                                 "40,00",  "7,00",  "Cobranza enero"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(f[i + 1], nombres[i] + " = '" + valores[i] + "'");
    EXPECT_TRUE(mensajes.isEmpty());
}

TEST_P(Recibos, CuitDelLibradorSoloConElAjusteYObservacion) {
    Cuentas();
    const struct {
        const char* ajuste;
        const char* observacion;
        const char* c5;
    } casos[] = {
        {"SI", "'20-1-3'", "N1 (20/1/3)"},
        {"NO", "'20-1-3'", "N1"},
        {"SI", "'   '", "N1"},
        {"SI", "NULL", "N1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.observacion);
        // Each case starts without entry lines, so it gets exactly one row.
        Ejecutar("DELETE FROM MV_ASIENTOS");
        Config("IncluirCuitLibrador", c.ajuste);
        // The bank number 'n1' prints upper-cased. The CUIT in parentheses appears only with the
        // setting on and a non-blank observation.
        Linea("  CB", kRec, "1.1.03", "5", {{"NROCOMPROBANTEBANCARIO", "'n1'"}, {"tj_observaciones", c.observacion}});
        Generar("CB");
        const QList<Fila> filas = Filas();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0]["COLUMNA5"], c.c5);
        EXPECT_EQ(filas[0]["COLUMNA4"], "Banco Nacion");
    }
}

// A payment whose own account is a cash account: its lines are not means; a
// marked cheque line still prints.
TEST_P(Recibos, LaCuentaDelPagoNoEsUnMedio) {
    Cuentas();
    Efectivo("  PG", "10");
    Linea("  PG", kRec, "1.1.02", "20");
    Efectivo("  PG", "30");
    // Lines of 1.1.01, the payment's own account, are not counted as means, so Prm_ImporteMP is
    // only the cheque's 20.
    const QStringList f = Generar("PG", "1.1.01");
    const QList<Fila> filas = Filas();
    // The first pass passes the first cash line over and takes the cheque;
    // the second finds only the other cash line and leaves its row empty.
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0]["COLUMNA4"], "Valores a depositar");
    EXPECT_EQ(filas[0]["COLUMNA8"], "20,00");
    EXPECT_EQ(filas[1]["COLUMNA4"], "<NULL>");
    EXPECT_EQ(filas[1]["COLUMNA8"], "<NULL>");
    EXPECT_EQ(Formula(f, "Prm_ImporteMP"), "20,00");
}

TEST_P(Recibos, OtrosComprobantesRellenoYCopias) {
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000001A", "100");
    // An application made by another voucher (NC 77A) under this print. It adds to the origin's
    // applied amount and also prints as a row of its own.
    Aplicacion("  CB", kRec, "NC", "000100000077A", "  FC", "000100000001A", "25");
    Efectivo("  CB", "60");
    Efectivo("  CB", "15");
    // Another workstation's row for the same receipt, which the run must leave alone.
    Ejecutar("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO, IDCOMPROBANTE) VALUES ('CB', 'OTRA|ESTACION', '1', " +
             Lit(kRec) + ")");

    // Asks for three copies of ten rows each.
    const QStringList f = Generar("CB", QString(), 3, 10);
    const QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 30);
    // copy 1: two paired rows, the credit note, seven fillers
    EXPECT_EQ(filas[0]["COLUMNA3"], "125,00");
    EXPECT_EQ(filas[1]["COLUMNA2"], "<NULL>");
    EXPECT_EQ(filas[1]["COLUMNA8"], "15,00");
    EXPECT_EQ(filas[2]["COLUMNA4"], "NC");
    EXPECT_EQ(filas[2]["COLUMNA6"], "NC 000100000077A");
    EXPECT_EQ(filas[2]["COLUMNA8"], "25,00");
    EXPECT_EQ(filas[2]["COLUMNA10"], "   1");
    // Fillers up to ten rows carry two spaces in COLUMNA4 and Null elsewhere.
    for (int i = 3; i < 10; ++i) {
        EXPECT_EQ(filas[i]["COLUMNA4"], "  ") << i;
        EXPECT_EQ(filas[i]["COLUMNA1"], "<NULL>") << i;
        EXPECT_EQ(filas[i]["TIPO"], "1");
    }
    // Copies 2 and 3 repeat copy 1 cell by cell, with TIPO as the copy number and a new ID.
    for (int k = 1; k < 3; ++k)
        for (int i = 0; i < 10; ++i) {
            Fila copia = filas[k * 10 + i], original = filas[i];
            EXPECT_EQ(copia["TIPO"], QString::number(k + 1));
            copia.c.remove("ID"), copia.c.remove("TIPO"), original.c.remove("ID"), original.c.remove("TIPO");
            EXPECT_EQ(copia.c, original.c) << k << " " << i;
        }
    // The means total 60 + 15 + 25 = 100, because the other voucher's amount counts as a means.
    EXPECT_EQ(Formula(f, "Prm_ImporteMP"), "100,00");
    EXPECT_EQ(Filas(true).size(), 31);  // the other station's row stays
}

// The print's own application row is never one of its values, whether its
// type is stored right-aligned (as the suite writes it) or trimmed, and
// whatever form the caller passes; another receipt or payment printed under
// it still is.
TEST_P(Recibos, ElComprobanteNoEstaEntreSusPropiosValores) {
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500");
    const struct {
        const char *pedido, *guardado, *otro;
    } casos[] = {
        {"CB", "  CB", "  CB"},   {"CB", "CB", "CB"},      {"  CB", "  CB", "CB"},
        {"CBFP", "CBFP", "  CB"}, {"OPG", " OPG", "  PG"}, {"OPG", "OPG", " OPG"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pedido) + "|" + c.guardado + "|" + c.otro);
        Ejecutar("DELETE FROM MV_APLICACION");
        Ejecutar("DELETE FROM MV_ASIENTOS");
        // The type the rows are written under is made from the trimmed request, so "CB" and "  CB"
        // requests must reach the same rows.
        const QString impreso = Utilidades().FormatoCodigo(QString::fromLatin1(c.pedido).trimmed(), 4);
        // The print's own application, stored under `guardado`, must not show up among the values.
        Aplicacion(impreso, kRec, c.guardado, kRec, "  FC", "000100000001A", "100");
        // Another voucher (id 77X) under the same print, whose type may equal the printed one; it
        // must print.
        Aplicacion(impreso, kRec, c.otro, "000100000077X", "  FC", "000100000001A", "25");
        Efectivo(impreso, "60");
        const QStringList f = Generar(c.pedido);
        const QList<Fila> filas = Filas();
        ASSERT_EQ(filas.size(), 2);
        EXPECT_EQ(filas[1]["COLUMNA4"].trimmed(), QString::fromLatin1(c.otro).trimmed());
        EXPECT_EQ(filas[1]["COLUMNA6"].trimmed(), QString::fromLatin1(c.otro).trimmed() + " 000100000077X");
        EXPECT_EQ(filas[1]["COLUMNA8"], "25,00");
        // Cash 60 plus the other voucher's 25 gives 85; counting the own application would add 100
        // more.
        EXPECT_EQ(Formula(f, "Prm_ImporteMP"), "85,00");
        EXPECT_EQ(Formula(f, "Prm_ImporteEnLetras"), "Ochenta Y Cinco Pesos Con 00/100");
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(Recibos, RellenoSoloHastaLasFilasPorPagina) {
    Cuentas();
    const struct {
        int lineas, items, filas;
    } casos[] = {{6, 10, 10}, {10, 10, 10}, {12, 10, 12}, {3, -1, 3}, {3, 0, 3}};
    for (const auto& c : casos) {
        // Traced as lines * 100 + items, for example 610.
        SCOPED_TRACE(c.lineas * 100 + c.items);
        Ejecutar("DELETE FROM MV_ASIENTOS");
        for (int i = 0; i < c.lineas; ++i) Efectivo("  CB", "1");
        // Zero copies still writes one set of rows, as the expected counts show.
        Generar("CB", QString(), 0, c.items);
        EXPECT_EQ(Filas().size(), c.filas);
    }
}

TEST_P(Recibos, RetencionesDeLaCabeceraSinLineasDeAsiento) {
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500");
    Aplicacion("  PG", kRec, "  PG", kRec, "  FC", "000100000001A", "100");
    // The payment's own header carries the retentions; with no entry lines, they feed the formulas
    // directly.
    Comprobante("  PG", kRec, "01/02/2026", "100", QString(),
                {{"RETGAN_IMPORTE", "11"},
                 {"RETIVA_IMPORTE", "12"},
                 {"RETIBR_IMPORTE", "13"},
                 {"IMPDESCUENTO1", "14"},
                 {"retsuss_importe", "15"}});
    // A lower-case request still finds the "  PG" rows.
    QStringList f = Generar("pg");
    EXPECT_EQ(Formula(f, "Prm_RetGanancias"), "11,00");
    EXPECT_EQ(Formula(f, "Prm_RetIVA"), "12,00");
    EXPECT_EQ(Formula(f, "Prm_RetIBrtos"), "13,00");
    EXPECT_EQ(Formula(f, "Prm_DescuentosOtorgados"), "14,00");
    EXPECT_EQ(Formula(f, "Prm_RetSUSS"), "15,00");

    // With entry lines the header is read for SUSS only.
    Linea("  PG", kRec, "2.1.01", "3");
    // The retention line gives Prm_RetIVA 3, and of the header's values only SUSS's 15 remains.
    f = Generar("pg");
    EXPECT_EQ(Formula(f, "Prm_RetGanancias"), "0,00");
    EXPECT_EQ(Formula(f, "Prm_RetIVA"), "3,00");
    EXPECT_EQ(Formula(f, "Prm_RetSUSS"), "15,00");
}

TEST_P(Recibos, TextosDeLasConsultasConCuentaYApostrofes) {
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500", "PRV'1");
    Aplicacion("  PG", kRec, "  PG", kRec, "  FC", "000100000001A", "100", "PRV'1");
    Efectivo("  PG", "60");
    // Empties the statement trace so that only the generator's statements are checked.
    Sentencias();
    // The account is trimmed and its apostrophe doubled in every filtered query, and the type "PG"
    // is queried as "  PG".
    const QStringList f = Generar("PG", "  PRV'1 ");
    const QStringList s = Sentencias();
    // This filter is appended to the header, balance and other-voucher queries.
    const QString parte = " AND CUENTA = 'PRV''1' ";
    const QStringList esperadas = {
        "DELETE AUX_MV_CPTE WHERE USUARIO = '" + SeccionEquipo + "'",
        "SELECT TOP 1 * FROM AUX_MV_CPTE ",
        "SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT, "
        "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION  WHERE TC_PRINT = '  PG' AND IDCOMPROBANTE_PRINT = "
        "'000100000010A' GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, "
        "NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN",
        "SELECT * FROM MV_ASIENTOS WHERE TC = '  PG' AND SUCURSAL = '0001' AND NUMERO = '00000010' AND LETRA = 'A'",
        "SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000001A' " + parte,
        "SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '  FC' AND SUCURSAL_ORIGEN = '0001' AND NUMERO_ORIGEN = "
        "'00000001' AND LETRA_ORIGEN = 'A' " +
            parte,
        "select * from ma_cuentas where codigo = '1.1.01' and MedioDePago = 'RO'",
        "SELECT * FROM MV_APLICACION WHERE TC_PRINT = '  PG' AND IDCOMPROBANTE_PRINT = '000100000010A' AND (TC = 'NCC' OR "
        "TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' OR TC = 'CJA' OR TC = 'CC' OR TC = 'RC') " +
            parte + " AND NOT (TC IN ('  PG','PG') AND IDCOMPROBANTE = '000100000010A') ORDER BY IDCOMPROBANTE_PRINT",
        "SELECT * From V_MV_CPTE  WHERE TC = '  PG' AND IDCOMPROBANTE = '000100000010A'",
    };
    // Only presence is checked, not order or count.
    for (const QString& e : esperadas) EXPECT_TRUE(s.contains(e)) << e.toStdString();
    const QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 1);
    // The header and balance queries filtered by the account still find FC 1, giving 500 and 500 -
    // 100 = 400.
    EXPECT_EQ(filas[0]["COLUMNA9"], "500,00");
    EXPECT_EQ(filas[0]["COLUMNA11"], "400,00");
    EXPECT_TRUE(mensajes.isEmpty());
}

TEST_P(Recibos, LasConsultasDeOtroTipoDeCobranzaYLaCuentaDeOtroNoSeLeen) {
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500", "C1");
    Aplicacion("CBCT", kRec, "CBCT", kRec, "  FC", "000100000001A", "100", "C1");
    Efectivo("CBCT", "60");
    Sentencias();
    Generar("cbct", "C2");  // lower case is a receipt; account C2 finds no header
    const QStringList s = Sentencias();
    // The receipt kinds NC, CB, CBCT and CBFP are listed, and the four-letter "cbct" is used as
    // given, neither upper-cased nor padded.
    EXPECT_TRUE(
        s.contains("SELECT * FROM MV_APLICACION WHERE TC_PRINT = 'cbct' AND IDCOMPROBANTE_PRINT = '000100000010A' AND "
                   "(TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP')  AND CUENTA = 'C2'  AND NOT (TC='cbct' AND "
                   "IDCOMPROBANTE = '000100000010A') ORDER BY IDCOMPROBANTE_PRINT"));
    const QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]["TC"], "cbct");
    // The grouped application query has no account filter, so FC 1 still prints. Only its date and
    // balance, read with account C2, are missing.
    EXPECT_EQ(filas[0]["COLUMNA2"], "FC-000100000001A");
    EXPECT_EQ(filas[0]["COLUMNA1"], "<NULL>");
    EXPECT_EQ(filas[0]["COLUMNA11"], "0");
}

TEST_P(Recibos, ListaDeFormulasConservaSoloElPrimerElemento) {
    Cuentas();
    Efectivo("  CB", "1234.5");
    // Only "cero" survives, and the eleven formulas follow it.
    const QStringList f = Generar("CB", QString(), 1, -1, {"cero", "uno", "dos"});
    ASSERT_EQ(f.size(), 12);
    EXPECT_EQ(f[0], "cero");
    EXPECT_EQ(f[1], "Prm_ImporteCpte = '0,00'");
    // 1234.5 prints as "1234,50" and in words.
    EXPECT_EQ(f[4], "Prm_ImporteEnLetras = 'Un Mil Doscientos Treinta Y Cuatro Pesos Con 50/100'");
    EXPECT_EQ(f[5], "Prm_ImporteMP = '1234,50'");
}

TEST_P(Recibos, ControlDeCuentasDeRetencion) {
    Cuentas();
    Sentencias();
    // An empty code returns at once, and no statement is run.
    EXPECT_EQ(ObtenerCuentaRetIVA(""), "");
    EXPECT_TRUE(Sentencias().isEmpty());
    EXPECT_EQ(ObtenerCuentaRetIVA("2.1.01"), "2.1.01");
    // A retention account of another kind is refused for IVA.
    EXPECT_EQ(ObtenerCuentaRetIVA("2.1.02"), "");
    EXPECT_EQ(ObtenerCuentaRetGanancias("2.1.02"), "2.1.02");
    EXPECT_EQ(ObtenerCuentaRetIIBB("2.1.03"), "2.1.03");
    EXPECT_EQ(ObtenerCuentaRetOtra("2.1.05"), "2.1.05");
    // The apostrophe is doubled in the look-up, and the unknown code gives an empty text.
    EXPECT_EQ(ObtenerCuentaRetOtra("x'y"), "");
    EXPECT_TRUE(Sentencias().contains("select * from ma_cuentas where codigo = 'x''y' and MedioDePago = 'RO'"));
}

// A look-up the database rejects is passed over without a message.
TEST_P(Recibos, ConsultaRechazadaSigueSinMensaje) {
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000001A", "100");
    Efectivo("  CB", "60");
    // With the balance view gone, the balance query fails. The row shows "0" and the run goes on
    // silently.
    Ejecutar("DROP VIEW VE_SALDOAPLICACION");
    const QStringList f = Generar("CB");
    const QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]["COLUMNA11"], "0");
    EXPECT_EQ(filas[0]["COLUMNA9"], "500,00");
    EXPECT_EQ(f.size(), 12);
    EXPECT_TRUE(mensajes.isEmpty());
}

TEST_P(Recibos, SeparadorDecimalPuntoEnLosMontos) {
    Cuentas();
    // With a point as decimal separator, every amount prints with a point, the applied total
    // included.
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    Comprobante("  FC", "000100000001A", "01/02/2026", "1500");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000001A", "1234.5");
    Efectivo("  CB", "1234.5");
    const QStringList f = Generar("CB");
    EXPECT_EQ(Formula(f, "Prm_ImporteAplicado"), "1234.50");
    EXPECT_EQ(Formula(f, "Prm_ImporteCpte"), "1500.00");
    EXPECT_EQ(Filas()[0]["COLUMNA8"], "1234.50");
}

// Texts of the receipt's rows go in as a text column keeps them: a NUL left
// out, a form feed, apostrophes, a backslash and CR LF as they are; in the
// payment means' cell and in the workstation's key.
TEST_P(Recibos, CualquierTextoLlegaASuFila) {
    const QChar nulo(0);
    const QStringList textos = {QStringLiteral("Caja con nulo") + nulo + QStringLiteral(" al final"),
                                QStringLiteral("Caja ") + QChar(0x0C) + QStringLiteral(" p\u00e1g 2"),
                                QStringLiteral("Caja d'O'Brien \\' fin"), QStringLiteral("Caja\r\nsegunda")};
    auto sinNulo = [&](QString t) { return t.remove(nulo); };
    // PostgreSQL keeps no NUL in its tables: its accounts never bring one.
    auto fuente = [&](const QString& t) { return GetParam() == Motor::PostgreSQL ? sinNulo(t) : t; };
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000001A", "100");
    Efectivo("  CB", "100");
    for (const QString& t : textos) {
        SCOPED_TRACE(t.toStdString());
        // Written through a bound parameter, so the text reaches the account unchanged.
        ASSERT_TRUE(Datos().EjecutarParametros(
            QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = ? WHERE CODIGO = '1.1.01'"), {fuente(t)}));
        // The workstation key carries the same text, so USUARIO must keep it too.
        SeccionEquipo = QStringLiteral("EQUIPO|") + t;
        Generar("CB");
        EXPECT_EQ(resultado.Falla, QString());
        EXPECT_EQ(resultado.Comprobantes, 1);
        // All rows are read, so the row's USUARIO is compared directly instead of going through
        // Filas' filter.
        const QList<Fila> f = Filas(true);
        ASSERT_EQ(f.size(), 1);
        EXPECT_EQ(f[0]["COLUMNA4"], sinNulo(t));
        EXPECT_EQ(f[0]["USUARIO"], sinNulo(SeccionEquipo));
        // Cleared so that the next text's run is the only row.
        Ejecutar("DELETE FROM AUX_MV_CPTE");
    }
}

// A receipt that is not there (neither applications nor entry lines) counts
// none; one that is, one.
TEST_P(Recibos, ComprobanteQueNoEstaCuentaCero) {
    Cuentas();
    // Each case's setup runs after both tables are emptied. A cash line of receipt 11A belongs to
    // another receipt and counts none.
    const struct {
        const char* caso;
        std::function<void()> preparar;
        int comprobantes;
    } casos[] = {
        {"sin nada", [] {}, 0},
        {"otro recibo", [&] { Linea("  CB", "000100000011A", "1.1.01", "10"); }, 0},
        {"con su efectivo", [&] { Efectivo("  CB", "10"); }, 1},
        {"con su aplicaci\u00f3n", [&] { Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000001A", "100"); }, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Ejecutar("DELETE FROM MV_ASIENTOS");
        Ejecutar("DELETE FROM MV_APLICACION");
        c.preparar();
        Generar("CB");
        EXPECT_EQ(resultado.Comprobantes, c.comprobantes);
        EXPECT_EQ(resultado.Falla, QString());
    }
}

// A print row the database refuses - a paired row, a filler row - is said
// in the result, with the receipt and the database's reason, and without a
// message of the writer's own.
TEST_P(Recibos, FilaQueNoSePuedeEscribirSeDice) {
    const struct {
        const char* fila;
        const char* valor;  // of COLUMNA4
    } casos[] = {{"par", "Caja"}, {"relleno", "  "}};
    Cuentas();
    Comprobante("  FC", "000100000001A", "01/02/2026", "500");
    Aplicacion("  CB", kRec, "  CB", kRec, "  FC", "000100000001A", "100");
    Efectivo("  CB", "100");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        // Set per case to refuse rows whose COLUMNA4 holds the case's value, with the reason "fila
        // rechazada".
        ASSERT_NO_FATAL_FAILURE(
            RechazarFilas(QStringLiteral("COLUMNA4"), QLatin1String(c.valor), QStringLiteral("fila rechazada")));
        // Messages are cleared so that the check sees only this run's.
        mensajes.clear();
        // Five items, so a filler row with "  " in COLUMNA4 is written after the paired row.
        Generar("CB", QString(), 1, 5);
        EXPECT_TRUE(resultado.Falla.startsWith(
            QStringLiteral("No se pudo escribir una l\u00ednea de impresi\u00f3n del comprobante CB 000100000010A: ")))
            << resultado.Falla.toStdString();
        EXPECT_TRUE(resultado.Falla.contains(QStringLiteral("fila rechazada"))) << resultado.Falla.toStdString();
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    }
}

// One instance per engine listed by prueba::Motores(), each named by NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Recibos, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
