// The receipt and payment page and the accounting-voucher page written whole
// against a small company database, on SQLite and PostgreSQL: a receipt with
// payment means, a cheque, a card and retentions; a payment read from the
// purchase side; the entry of a voucher with two entries, whole and narrowed
// to an account. Then the short pages, the error handling (retry, ignore,
// leave), the SQL texts and what the windows' Mostrar computes; amounts that
// are a floating-point residue of zero show as 0.
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "pages/MarcoPagina.h"
#include "pages/detalles/PaginaDetalleContable.h"
#include "pages/detalles/PaginaDetalleRecibo.h"
#include "tests/pages/apoyo/ApoyoPaginas.h"
#include "tests/pages/apoyo/BaseDetalle.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace lumbra;
using namespace prueba_paginas;

namespace {

// Stands for a Null column value: the rows below pass it where a column must stay empty, such as
// RETIBR_IMPORTE, a lender's DOMICILIO or a line's bank and card columns.
const QVariant Nulo;

// Wraps the amount as a double QVariant so that whole amounts such as N(10) or N(600) go into the
// amount columns as doubles rather than ints.
QVariant N(double v) { return v; }

// The page as it must be written, byte for byte (Windows-1252, CR LF).
QByteArray Esperada(const QString& nombre) {
    // Each page name used below (Recibo, Pago, ReciboInexistente, Contable, ContableCuenta) is a
    // file read from this folder.
    return PaginaEsperada(QStringLiteral("tests/pages/detalles/paginas"), nombre);
}

// One row of MV_ASIENTOS for the receipt: record type, entry number, account, debit-or-credit mark
// and amount, then the bank document number, bank id, due date and card instalments, which are
// Nulo on lines without them.
struct LineaAsiento {
    const char* tipoReg;
    int numero;
    const char* cuenta;
    // Holds "D", "H", lower-case "d" and "h", and "X" in the rows below, so the pages are checked
    // on marks beyond the two upper-case ones.
    const char* dh;
    double importe;
    QVariant nro, banco, vencimiento, cuotas;
};

// The receipt CB 0003 00000088 Y with the two entries it produced, the two
// invoices it pays and its actions; the payment OPG 0002 00000040 B of a
// purchase invoice.
void CargarRecibosYPagos(clsDatos& d) {
    // Type codes and bank ids are stored padded on the left to four characters (" OPG", "   7"),
    // as the SQL texts below expect them, e.g. TC='  CB'.
    Insertar(d, "TA_COMPROBANTES", {{"CODIGO", " OPG"}, {"DESCRIPCION", "Orden de Pago"}});
    Insertar(d, "TA_BANCOS", {{"IDBANCO", "   7"}, {"DESCRIPCION", QStringLiteral("Banco Nación")}});
    // The angle brackets here, in COMENTARIOS and in Detalle are plain text, so the expected pages
    // fix how such characters are written out.
    Insertar(d, "TA_BANCOS", {{"IDBANCO", "  11"}, {"DESCRIPCION", "Banco <Sur>"}});
    // The accounts 1.1.01 and 1.1.05, used by entry lines below, are left out of MA_CUENTAS, so
    // the left join of the payment-means query gives them no description.
    for (const auto& [c, n] : QList<QPair<QString, QString>>{{"1.1.10", "Cheques de terceros"},
                                                             {"1.1.20", "Banco cuenta corriente"},
                                                             {"2.1.05", "Retenciones sufridas"},
                                                             {"C001", "Gómez & Cía"},
                                                             {"P001", "Proveedor Uno"}})
        Insertar(d, "MA_CUENTAS", {{"Codigo", c}, {"Descripcion", n}});

    // ---- Receipt CB 0003 00000088 Y
    Insertar(d, "MV_CPTE",
             {{"TC", "  CB"},
              {"IDCOMPROBANTE", "000300000088Y"},
              {"IDCOMPLEMENTO", 0},
              {"SUCURSAL", "0003"},
              {"NUMERO", "00000088"},
              {"LETRA", "   Y"},
              {"NOMBRE", QStringLiteral("Gómez & Cía")},
              {"DOMICILIO", QStringLiteral("San Martín 55")},
              {"LOCALIDAD", "Rosario"},
              {"CUENTA", "C001"},
              {"CODIGOPOSTAL", "2000"},
              {"FECHA", F(2026, 3, 12)},
              {"COMENTARIOS", "Pago facturas <marzo>"},
              {"TELEFONO", "341-777"},
              {"UNEGOCIO", "   1"},
              {"IMPORTE", N(1250.5)},
              {"IMPDESCUENTO1", N(10)},
              {"IMPDESCUENTO2", N(0)},
              {"IMPDESCUENTO3", N(0)},
              {"IMPDESCUENTO4", N(5)},
              {"RETGAN_IMPORTE", N(12.5)},
              {"RETIBR_IMPORTE", Nulo},
              {"RETIVA_IMPORTE", N(3.75)}});
    // Entry 125 balances: C001 credit 1250.5 against debits 250.5 + 800 (cheque, bank 7) + 200
    // (card, 3 instalments) = 1250.5. Entry 126 holds the retentions: 16.25 = 12.5 + 3.75 from the
    // header, plus a line of 5 marked X. The two C001 lines are the customer's own and drop out of
    // the payment means through cuenta <> 'C001'.
    const LineaAsiento lineas[] = {
        {"  VT", 125, "C001", "H", 1250.5, Nulo, Nulo, Nulo, Nulo},
        {"  VT", 125, "1.1.01", "D", 250.5, Nulo, Nulo, Nulo, Nulo},
        {"  VT", 125, "1.1.10", "D", 800, "00012345", "   7", F(2026, 4, 15), Nulo},
        {"  VT", 125, "1.1.05", "d", 200, "CUPON-1", Nulo, Nulo, 3},
        {"  RT", 126, "2.1.05", "D", 16.25, Nulo, Nulo, Nulo, 0},
        {"  RT", 126, "C001", "h", 16.25, Nulo, Nulo, Nulo, Nulo},
        {"  RT", 126, "1.1.01", "X", 5, Nulo, Nulo, Nulo, Nulo},
    };
    // SECUENCIA runs 1 to 7 across both entries in array order, so each line gets a distinct
    // sequence within the voucher.
    int secuencia = 0;
    // Detalle and unit are chosen by entry number: 125 gets "Cobranza <Gómez>" and unit "   1",
    // 126 gets "Retenciones" and "   2", which gives the two entries different heads.
    for (const LineaAsiento& a : lineas)
        Insertar(d, "MV_ASIENTOS",
                 {{"TC", "  CB"},
                  {"SUCURSAL", "0003"},
                  {"NUMERO", "00000088"},
                  {"LETRA", "   Y"},
                  {"SECUENCIA", ++secuencia},
                  {"CUENTA", a.cuenta},
                  {"[DEBE-HABER]", a.dh},
                  {"IMPORTE", N(a.importe)},
                  {"FECHA", F(2026, 3, 12)},
                  {"MES_OPERATIVO", 3},
                  {"[NUMERO ASIENTO]", a.numero},
                  {"TIPO_REG", a.tipoReg},
                  {"Detalle", a.numero == 125 ? "Cobranza <Gómez>" : "Retenciones"},
                  {"UNegocio", a.numero == 125 ? "   1" : "   2"},
                  {"NROCOMPROBANTEBANCARIO", a.nro},
                  {"IdBanco", a.banco},
                  {"VENCIMIENTO", a.vencimiento},
                  {"TJ_Cuotas", a.cuotas}});
    // IDCOMPROBANTE is branch, number and bare letter, e.g. "0003" + "00000500" + "A" =
    // "000300000500A", the form MV_APLICACION's IDCOMPROBANTE_ORIGEN repeats and the Aplicados
    // query joins on together with TC.
    for (const auto& [num, importe, fecha] : QList<std::tuple<QString, double, QVariant>>{
             {"00000500", 1000, F(2026, 2, 1)}, {"00000501", 266.25, F(2026, 2, 15)}})
        Insertar(d, "MV_CPTE",
                 {{"TC", "  FC"},
                  {"IDCOMPROBANTE", "0003" + num + "A"},
                  {"IDCOMPLEMENTO", 0},
                  {"SUCURSAL", "0003"},
                  {"NUMERO", num},
                  {"LETRA", "   A"},
                  {"NOMBRE", QStringLiteral("Gómez & Cía")},
                  {"CUENTA", "C001"},
                  {"FECHA", fecha},
                  {"IMPORTE", N(importe)}});
    // The applied amounts 1000 + 250.5 add up to the receipt's 1250.5; invoice 00000501 (266.25)
    // is only partly paid, with 15.75 left.
    for (const auto& [num, aplicado] : QList<QPair<QString, double>>{{"00000500", 1000}, {"00000501", 250.5}})
        Insertar(d, "MV_APLICACION",
                 {{"TC", "  CB"},
                  {"SUCURSAL", "0003"},
                  {"NUMERO", "00000088"},
                  {"LETRA", "   Y"},
                  {"IDCOMPROBANTE", "000300000088Y"},
                  {"TCO_ORIGEN", "  FC"},
                  {"SUCURSAL_ORIGEN", "0003"},
                  {"NUMERO_ORIGEN", num},
                  {"LETRA_ORIGEN", "   A"},
                  {"IDCOMPROBANTE_ORIGEN", "0003" + num + "A"},
                  {"IMPORTE", N(aplicado)}});
    // One MV_CPTEACCIONES row: the complement goes to IDCOMPLEMENTO, the entry key parts to
    // Tipo_Reg, Mes_Operativo and NumeroAsiento, and comentario to SYSTEMUSER.
    struct Accion {
        int complemento;
        QVariant tipoReg, mes, numero;
        const char* tipo;
        QVariant cuando;
        const char* usuario;
        const char* pc;
        QVariant comentario;
    };
    // The first two actions belong to complement 0 and to entries 125 and 126; the third is
    // complement 1 with no entry key. The receipt's history query filters on IDCOMPLEMENTO='0',
    // the header's complement, so the third stays off the receipt page.
    const Accion acciones[] = {
        {0, "  VT", 3, 125, "A", F(2026, 3, 12, 9, 0), "CAJA1", "PC1", "alta <caja>"},
        {0, "  RT", 3, 126, "m", F(2026, 3, 13, 10, 15), "ADMIN", "PC2", Nulo},
        {1, Nulo, Nulo, Nulo, "Z", F(2026, 3, 14), "ADMIN", "PC2", "otro complemento"},
    };
    for (const Accion& a : acciones)
        Insertar(d, "MV_CPTEACCIONES",
                 {{"TC", "  CB"},
                  {"IDCOMPROBANTE", "000300000088Y"},
                  {"IDCOMPLEMENTO", a.complemento},
                  {"Tipo_Reg", a.tipoReg},
                  {"Mes_Operativo", a.mes},
                  {"NumeroAsiento", a.numero},
                  {"TIPO_ACCION", a.tipo},
                  {"FECHAHORA", a.cuando},
                  {"USUARIO", a.usuario},
                  {"PC", a.pc},
                  {"SYSTEMUSER", a.comentario}});

    // ---- Payment OPG 0002 00000040 B of the purchase invoice FCC 0002 00000070 B
    Insertar(d, "MV_CPTECPRA",
             {{"TC", " OPG"},
              {"IDCOMPROBANTE", "000200000040B"},
              {"SUCURSAL", "0002"},
              {"NUMERO", "00000040"},
              {"LETRA", "   B"},
              {"NOMBRE", "Proveedor Uno"},
              {"DOMICILIO", Nulo},
              {"LOCALIDAD", QStringLiteral("Córdoba")},
              {"CUENTA", "P001"},
              {"FECHA", F(2026, 3, 15)},
              {"COMENTARIOS", "Pago O.C. 10"},
              {"UNEGOCIO", "   1"},
              {"IMPORTE", N(600)},
              {"IMPDESCUENTO1", N(10)},
              {"IMPDESCUENTO3", Nulo},
              {"IMPDESCUENTO4", N(2.5)}});
    // The amounts agree: the payment's 600 plus its discounts 10 and 2.5 make the invoice's 612.5.
    Insertar(d, "MV_CPTECPRA",
             {{"TC", " FCC"},
              {"IDCOMPROBANTE", "000200000070B"},
              {"SUCURSAL", "0002"},
              {"NUMERO", "00000070"},
              {"LETRA", "   B"},
              {"NOMBRE", "Proveedor Uno"},
              {"CUENTA", "P001"},
              {"FECHA", F(2026, 3, 1)},
              {"IMPORTE", N(612.5)}});
    // The payment's entry: P001, the supplier's own account, debited 600, which the payment-means
    // query leaves out by account.
    Insertar(d, "MV_ASIENTOS",
             {{"TC", " OPG"},
              {"SUCURSAL", "0002"},
              {"NUMERO", "00000040"},
              {"LETRA", "   B"},
              {"SECUENCIA", 1},
              {"CUENTA", "P001"},
              {"[DEBE-HABER]", "D"},
              {"IMPORTE", N(600)}});
    // The credit side paid by cheque CH-9001 on bank "  11" due on 30 March; this is the one line
    // left as a payment mean.
    Insertar(d, "MV_ASIENTOS",
             {{"TC", " OPG"},
              {"SUCURSAL", "0002"},
              {"NUMERO", "00000040"},
              {"LETRA", "   B"},
              {"SECUENCIA", 2},
              {"CUENTA", "1.1.20"},
              {"[DEBE-HABER]", "H"},
              {"IMPORTE", N(600)},
              {"NROCOMPROBANTEBANCARIO", "CH-9001"},
              {"IdBanco", "  11"},
              {"VENCIMIENTO", F(2026, 3, 30)}});
    Insertar(d, "MV_APLICACION",
             {{"TC", " OPG"},
              {"SUCURSAL", "0002"},
              {"NUMERO", "00000040"},
              {"LETRA", "   B"},
              {"IDCOMPROBANTE", "000200000040B"},
              {"TCO_ORIGEN", " FCC"},
              {"SUCURSAL_ORIGEN", "0002"},
              {"NUMERO_ORIGEN", "00000070"},
              {"LETRA_ORIGEN", "   B"},
              {"IDCOMPROBANTE_ORIGEN", "000200000070B"},
              {"IMPORTE", N(600)}});
    // No IDCOMPLEMENTO here: the purchase-side history query selects no SYSTEMUSER column and no
    // complement, so "no se muestra" should not reach the page.
    Insertar(d, "MV_CPTEACCIONES",
             {{"TC", " OPG"},
              {"IDCOMPROBANTE", "000200000040B"},
              {"TIPO_ACCION", "B"},
              {"FECHAHORA", F(2026, 3, 16, 17, 45)},
              {"USUARIO", "PAGOS"},
              {"PC", "PC9"},
              {"SYSTEMUSER", "no se muestra"}});
}

// Every TEST_P of this fixture runs once per database engine, as instantiated below; Cargar hands
// this file's rows to the base fixture.
class PaginasDetalle : public BasePaginas {
protected:
    void Cargar() override { CargarRecibosYPagos(Datos()); }

    // Both writers use this single path inside the fixture's temporary folder.
    QString Archivo() const { return dir.path() + QStringLiteral("/pagina.htm"); }

    // Writes a page; an error reported to the operator fails the test unless
    // the test brings its own operator.
    QByteArray Recibo(const QString& tc, const QString& suc, const QString& num, const QString& letra, bool venta,
                      Operador* operador = nullptr) {
        // The lambda captures the keys by reference, which holds only because Escribir runs it
        // before returning; the reporting function it receives is moved into the generator
        // together with marco and kHoy.
        return Escribir(Archivo(), operador, [&](FuncionReportar r) {
            GenerarDetalleRecibo(Archivo(), tc, suc, num, letra, venta, marco, kHoy, std::move(r));
        });
    }
    // An empty account asks for the whole voucher; any other account narrows the page to that
    // account's entry.
    QByteArray Contable(const QString& tc, const QString& suc, const QString& num, const QString& letra,
                        const QString& cuenta, Operador* operador = nullptr) {
        return Escribir(Archivo(), operador, [&](FuncionReportar r) {
            GenerarDetalleContable(Archivo(), tc, suc, num, letra, cuenta, marco, kHoy, std::move(r));
        });
    }

    // The frame object passed to both generators; each test gets its own.
    clsCtrlDiff_HTM marco;
};

// ---- Whole pages -------------------------------------------------------------

TEST_P(PaginasDetalle, ReceiptPaymentAndMissingReceiptPages) {
    // Each case names the voucher key, the side to read (venta true for sales, false for
    // purchases) and the expected page file.
    const struct {
        const char* tc;
        const char* suc;
        const char* num;
        const char* letra;
        bool venta;
        const char* pagina;
    } casos[] = {
        // a receipt with payment means, a cheque, a card and retentions: the
        // customer's own lines are left out of the payment means; the actions
        // of complement 1 are not the receipt's
        {"CB", "0003", "00000088", "Y", true, "Recibo"},
        // a payment, read from the purchase side
        {"OPG", "0002", "00000040", "B", false, "Pago"},
        // a receipt that does not exist: the short page
        {"CB", "0009", "00000001", "Z", true, "ReciboInexistente"},
    };
    for (const auto& c : casos) {
        // Labels any failure inside the loop with the page name.
        SCOPED_TRACE(c.pagina);
        EXPECT_EQ(Recibo(c.tc, c.suc, c.num, c.letra, c.venta), Esperada(c.pagina));
    }
}

TEST_P(PaginasDetalle, ReceiptWithANullDiscountShowsNoDiscount) {
    // The header's DESCUENTOS is the sum impdescuento1 + 2 + 3 + 4 = 10 + 0 + 0 + 5 = 15; with one
    // addend Null the SQL sum is Null, so the cell is expected empty.
    Ejecutar("UPDATE MV_CPTE SET IMPDESCUENTO2 = NULL WHERE IDCOMPROBANTE = '000300000088Y'");
    QStringList esperadas = Lineas(Esperada("Recibo"));
    for (QString& l : esperadas)
        l.replace("DESCUENTOS OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp15</td>",
                  "DESCUENTOS OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp</td>");
    EXPECT_EQ(Recibo("CB", "0003", "00000088", "Y", true), Unir(esperadas));
}

// Amounts that are a floating-point residue of zero (what 0.1 + 0.2 - 0.3
// leaves in a REAL column; 1.5e-7) show as 0, in figures and in words, never
// in exponent form ("cinco con 55/100 (5,55111512312578e-17)"). PostgreSQL's
// amount columns keep four decimals: there they are 0 already.
TEST_P(PaginasDetalle, AResidueOfZeroShowsAsZero) {
    // In a REAL column the first expression leaves about 5.55e-17; both it and 1.5e-7 must show as
    // 0.
    Ejecutar(
        "UPDATE MV_CPTE SET IMPORTE = 0.1 + 0.2 - 0.3, RETGAN_IMPORTE = 1.5e-7 WHERE IDCOMPROBANTE = "
        "'000300000088Y'");
    QStringList esperadas = Lineas(Esperada("Recibo"));
    for (QString& l : esperadas) {
        // The receipt's amount 1250.5 is shown in words and in figures, so both forms turn into
        // zero.
        l.replace("&nbsp;&nbsp;un mil doscientos cincuenta con 50/100 (1250,5)</td>",
                  "&nbsp;&nbsp;cero con 00/100 (0)</td>");
        l.replace("RETENCION GANACIAS   </B></td><td class=TableCABpIE>&nbsp12,5</td>",
                  "RETENCION GANACIAS   </B></td><td class=TableCABpIE>&nbsp0</td>");
    }
    EXPECT_EQ(Recibo("CB", "0003", "00000088", "Y", true), Unir(esperadas));
}

TEST_P(PaginasDetalle, AccountingVoucherWhole) {
    // The first entry's head, the lines of both entries, every action.
    EXPECT_EQ(Contable("CB", "0003", "00000088", "Y", ""), Esperada("Contable"));
}

TEST_P(PaginasDetalle, AccountingVoucherNarrowedToAnAccount) {
    // 2.1.05 has a single line, in entry 126, so the page is narrowed to the key "  RT", month 3,
    // number 126, as the SQL texts below build it.
    EXPECT_EQ(Contable("CB", "0003", "00000088", "Y", "2.1.05"), Esperada("ContableCuenta"));
}

TEST_P(PaginasDetalle, AccountingVoucherShortPages) {
    // An account without a line in the voucher: head, band and title only.
    QStringList l = Lineas(Contable("CB", "0003", "00000088", "Y", "9.9.99"));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.mid(0, 3), Lineas(Esperada("ContableCuenta")).mid(0, 3));
    EXPECT_EQ(l[3], "</body></html>");
    // A type missing from the type table: the code in the title, whose table
    // is closed.
    l = Lineas(Contable("ZZ", "0003", "00000088", "Y", ""));
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[2].endsWith(
        "<U>ZZ 000300000088 Y</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR><TR VALIGN=TOP "
        "BGCOLOR=E8E8E8><TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD></TR></TABLE>"))
        << l[2].toStdString();
}

TEST_P(PaginasDetalle, NullAmountsAndEntryNumbersCountAsNothing) {
    // Replaces every line of the receipt with one that has no amount, no entry number and no
    // debit-or-credit mark.
    Ejecutar("DELETE FROM MV_ASIENTOS WHERE TC = '  CB' AND SUCURSAL = '0003'");
    Ejecutar(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, MES_OPERATIVO, TIPO_REG) "
        "VALUES ('  CB', '0003', '00000088', '   Y', 'C001', 3, '  VT')");
    const QString p = Lineas(Contable("CB", "0003", "00000088", "Y", "")).join("\n");
    // MES_OPERATIVO 3 and a Null entry number give the head "03-00000000": the month in two
    // digits, the number as 0 in eight.
    EXPECT_TRUE(p.contains("<TD class=TableCabeceraValor>03-00000000</TD>")) << p.toStdString();
    EXPECT_TRUE(
        p.contains("<TD CLASS=TableRowdETALLE ALIGN=RIGHT></TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  ></TD></TR>"));
    // The totals come out 0 and 0, as Null amounts add nothing.
    EXPECT_TRUE(p.contains("<td class=TableCABpIE align=right>0</td><td class=TableCABpIE align=right>0</td>"));
    // narrowed to the account, whose entry number is Null: no key, so the
    // entry is read by the key columns it has and the lines are the voucher's
    const QString q = Lineas(Contable("CB", "0003", "00000088", "Y", "C001")).join("\n");
    EXPECT_TRUE(q.contains("<TD class=TableCabeceraValor>03-00000000</TD>")) << q.toStdString();
}

// ---- Error handling ----------------------------------------------------------

struct CasoError {
    const char* nombre;
    bool recibo;
};

TEST_P(PaginasDetalle, LeaveIgnoreAndRetryOnAFailingHistory) {
    // Both generators take the same three paths; the view is dropped at the start of each pass,
    // and the retry case has recreated it by the end, so the second pass drops it again without
    // error.
    for (const bool recibo : {true, false}) {
        SCOPED_TRACE(recibo ? "receipt" : "accounting");
        const QString esperada = recibo ? "Recibo" : "Contable";
        auto generar = [&](Operador* op) {
            return recibo ? Recibo("CB", "0003", "00000088", "Y", true, op)
                          : Contable("CB", "0003", "00000088", "Y", "", op);
        };
        const QStringList todo = Lineas(Esperada(esperada));
        // The index of the history heading in the expected page; everything before it is what a
        // page cut short there must hold.
        const int historial = todo.indexOf(QRegularExpression(".*HISTORIAL DE ACCIONES.*"));
        ASSERT_GT(historial, 0);

        // Without this view the history query fails, which is the error each operator below
        // answers.
        Ejecutar("DROP VIEW V_MV_CPTEACCIONES");
        // leave: everything before the history, nothing after
        Operador salir;
        salir.respuestas = {RespuestaAbortar};
        // Abort stops writing at the history: the page ends right before its heading, with one
        // error reported from the routine "Generar".
        EXPECT_EQ(Lineas(generar(&salir)), todo.mid(0, historial));
        ASSERT_EQ(salir.errores.size(), 1);
        EXPECT_EQ(salir.rutinas.value(0), "Generar");
        // ignore: the rest of the page, without the history
        Operador seguir;
        seguir.respuestas = {RespuestaIgnorar};
        // Ignore skips only the failing step: the page goes on to its end with the history section
        // left out.
        EXPECT_EQ(generar(&seguir), Unir(SinSeccion(todo, "HISTORIAL DE ACCIONES")));
        EXPECT_EQ(seguir.errores.size(), 1);
        // retry: the step runs again once the view is back
        Operador reintentar;
        reintentar.respuestas = {RespuestaReintentar};
        // Runs before the answer is given, so the retried step finds the view again and the full
        // expected page is written, with one error reported.
        reintentar.antesDeResponder = [this] {
            Ejecutar("CREATE VIEW V_MV_CPTEACCIONES AS SELECT * FROM MV_CPTEACCIONES");
        };
        EXPECT_EQ(generar(&reintentar), Esperada(esperada));
        EXPECT_EQ(reintentar.errores.size(), 1);
    }
}

TEST_P(PaginasDetalle, AFileThatCannotBeOpenedIsReported) {
    // A folder that does not exist, so neither generator can open the file.
    const QString ruta = dir.path() + "/no/such/folder/p.htm";
    Operador op;
    op.respuestas = {RespuestaAbortar};
    GenerarDetalleRecibo(ruta, "CB", "0003", "00000088", "Y", true, marco, kHoy, op.Funcion());
    GenerarDetalleContable(ruta, "CB", "0003", "00000088", "Y", "", marco, kHoy, op.Funcion());
    // One error from each generator, both with number 75.
    ASSERT_EQ(op.errores.size(), 2);
    EXPECT_EQ(op.errores[0].Numero, 75);
    EXPECT_EQ(op.errores[1].Numero, 75);
}

// ---- Keys from outside ---------------------------------------------------------

TEST_P(PaginasDetalle, AnApostropheInAKeyFindsNothing) {
    // The apostrophe is doubled in the SQL, so no voucher matches and the six-line short page is
    // written, its title showing the key as given.
    QStringList l = Lineas(Recibo("CB", "0003", "0000'088", "Y", true));
    ASSERT_EQ(l.size(), 6);
    EXPECT_TRUE(l[2].contains("<U>Recibo - 00030000'088 Y</U>"));
    // The quoted condition is compared as part of the account code and matches no account, giving
    // the four-line short page.
    l = Lineas(Contable("CB", "0003", "00000088", "Y", "x' OR '1'='1"));
    EXPECT_EQ(l.size(), 4);
}

// Runs the fixture on each engine listed by prueba::Motores, naming each run by its engine.
INSTANTIATE_TEST_SUITE_P(Motores, PaginasDetalle, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

// ---- SQL texts -------------------------------------------------------------------

TEST(SqlDetalleRecibo, TextsForOrdinaryKeys) {
    // The title query compares the code as given ('CB'), while the header compares TC padded to
    // four ('  CB') and IDCOMPROBANTE as branch + number + letter, "000300000088Y".
    EXPECT_EQ(sql_detalle_recibo::Titulo("CB"),
              "SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='CB'");
    EXPECT_EQ(
        sql_detalle_recibo::Cabecera("CB", "0003", "00000088", "Y", true),
        "SELECT NOMBRE,COMENTARIOS, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
        "v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
        "ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, isnull(importe,0) as "
        "importe, isnull(RETGAN_Importe,0) as RETGAN_Importe ,isnull(RETIBR_Importe,0) as "
        "RETIBR_Importe,isnull(RETIVA_Importe,0) as RETIVA_Importe,  (V_MV_Cpte.impdescuento1 + V_MV_Cpte.impdescuento2 + "
        "V_MV_Cpte.impdescuento3 + V_MV_Cpte.impdescuento4) AS DESCUENTOS ,   V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
        "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4 FROM V_MV_Cpte  with(nolock) "
        "LEFT OUTER JOIN MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
        "V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE V_MV_Cpte.TC='  CB' and "
        "V_MV_Cpte.idcomprobante='000300000088Y'");
    // The purchase side reads C_MV_Cpte, with neither IDCOMPLEMENTO nor retentions, and each
    // discount and its percentage in separate columns instead of a sum.
    EXPECT_EQ(
        sql_detalle_recibo::Cabecera("OPG", "0002", "00000040", "B", false),
        "SELECT NOMBRE,COMENTARIOS, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
        "c_mv_cpte.comentarios, c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as "
        "unegociodescripcion, isnull(importe,0) as importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, "
        "c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, "
        "c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos,   "
        "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  "
        "with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
        "V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC=' OPG' and "
        "C_MV_Cpte.idcomprobante='000200000040B'");
    // The last argument is the voucher's own account, kept out of the payment means.
    EXPECT_EQ(sql_detalle_recibo::MediosPago("CB", "0003", "00000088", "Y", "C001"),
              "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO,tj_cuotas, "
              "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO, VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  "
              "with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join V_TA_BANCOS on "
              "V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC='  CB' and SUCURSAL='0003' and NUMERO='00000088' and "
              "LETRA='   Y'and cuenta <> 'C001'");
    // %1 is the table read for the applied vouchers and %2 the padded type; only the side differs
    // between the cases below.
    const char* aplicados =
        "SELECT %1.FECHA,%1.IMPORTE, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.SUCURSAL_ORIGEN,MV_APLICACION.NUMERO_ORIGEN,"
        "MV_APLICACION.LETRA_ORIGEN,MV_APLICACION.IDCOMPROBANTE_ORIGEN, MV_APLICACION.IMPORTE AS APLICADO from "
        "MV_APLICACION, %1 WHERE MV_APLICACION.TCO_ORIGEN=%1.TC AND MV_APLICACION.IDCOMPROBANTE_ORIGEN=%1.IDCOMPROBANTE "
        "AND MV_APLICACION.TC='%2' and MV_APLICACION.SUCURSAL='0003' and MV_APLICACION.NUMERO='00000088' and "
        "MV_APLICACION.LETRA='   Y'";
    // sales side for a receipt, purchase side for a payment or a purchase page
    EXPECT_EQ(sql_detalle_recibo::Aplicados("CB", "0003", "00000088", "Y", true),
              QString(aplicados).arg("V_MV_CPTE", "  CB"));
    EXPECT_EQ(sql_detalle_recibo::Aplicados("CB", "0003", "00000088", "Y", false),
              QString(aplicados).arg("C_MV_CPTE", "  CB"));
    // Payment types go to the purchase side even when venta is true; the expected type is padded
    // by the same four-character call.
    for (const char* tc : {"PG", "opg", "PGFP"})
        EXPECT_EQ(sql_detalle_recibo::Aplicados(tc, "0003", "00000088", "Y", true),
                  QString(aplicados).arg("C_MV_CPTE", Utilidades().FormatoCodigo(tc, 4)))
            << tc;
    // Complement 0 adds IDCOMPLEMENTO='0'; the purchase query below drops SYSTEMUSER and the
    // complement.
    EXPECT_EQ(
        sql_detalle_recibo::Historial("CB", "0003", "00000088", "Y", true, 0),
        "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  CB' "
        "and IDCOMPROBANTE='000300000088Y' AND IDCOMPLEMENTO='0'");
    EXPECT_EQ(sql_detalle_recibo::Historial("OPG", "0002", "00000040", "B", false, QVariant()),
              "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC from V_MV_CPTEACCIONES  with(nolock) WHERE TC=' OPG' and "
              "IDCOMPROBANTE='000200000040B'");
    // a Null complement is compared as such
    EXPECT_EQ(
        sql_detalle_recibo::Historial("CB", "0003", "00000088", "Y", true, QVariant()),
        "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  CB' "
        "and IDCOMPROBANTE='000300000088Y' AND IDCOMPLEMENTO IS NULL");
}

TEST(SqlDetalleContable, TextsForOrdinaryKeys) {
    ClaveAsiento sin;
    // A key with its flag set, record type "  RT", month 3 and entry 126; sin is the default key,
    // which adds no entry condition.
    ClaveAsiento clave{true, QStringLiteral("  RT"), 3, 126};
    // type and letter in both forms rows hold them in
    const QString k = "TC IN ('  CB','CB') and sucursal='0003' and numero='00000088' and letra IN ('   Y','Y')";
    const QString campos =
        "SELECT fecha,detalle,[NUMERO ASIENTO], mes_operativo, unegocio, V_TA_UnidadNegocio.descripcion "
        "as unegociodescripcion from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on "
        "mv_asientos.unegocio= V_TA_UnidadNegocio.codigo WHERE  ";
    EXPECT_EQ(sql_detalle_contable::Titulo("CB"),
              "SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='CB'");
    EXPECT_EQ(sql_detalle_contable::LineaCuenta("CB", "0003", "00000088", "Y", "2.1.05"),
              "SELECT * from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= "
              "V_TA_UnidadNegocio.codigo WHERE  " +
                  k + " and Cuenta = '2.1.05'");
    // Without an account and without a key only the voucher condition is applied; with a key, its
    // three parts are added; with an account but no key, the account itself narrows the query.
    EXPECT_EQ(sql_detalle_contable::Asiento("CB", "0003", "00000088", "Y", "", sin), campos + k);
    EXPECT_EQ(sql_detalle_contable::Asiento("CB", "0003", "00000088", "Y", "2.1.05", clave),
              campos + k + " and Tipo_Reg = '  RT' and Mes_Operativo = 3 and [Numero Asiento] = 126");
    EXPECT_EQ(sql_detalle_contable::Asiento("CB", "0003", "00000088", "Y", "9.9.99", sin),
              campos + k + " and Cuenta='9.9.99' ");
    const QString lineas =
        "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO, V_TA_BANCOS.IDBANCO, tj_cuotas, "
        "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  "
        "with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join "
        "V_TA_BANCOS on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC IN ('  CB','CB') and SUCURSAL='0003' "
        "and NUMERO='00000088' and LETRA IN ('   Y','Y')";
    EXPECT_EQ(sql_detalle_contable::Lineas("CB", "0003", "00000088", "Y", "", sin), lineas);
    EXPECT_EQ(sql_detalle_contable::Lineas("CB", "0003", "00000088", "Y", "2.1.05", clave),
              lineas + " and Tipo_Reg = '  RT' and Mes_Operativo = 3 and [Numero Asiento] = 126");
    // branch and number fitted as well
    EXPECT_TRUE(
        sql_detalle_contable::Lineas("CB", "3", "88", "Y", "", sin)
            .endsWith("TC IN ('  CB','CB') and SUCURSAL='   3' and NUMERO='      88' and LETRA IN ('   Y','Y')"));
    const QString historial =
        "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) "
        "WHERE TC='  CB' and IDCOMPROBANTE='000300000088Y";
    // The history names the entry number NumeroAsiento, unlike [Numero Asiento] in mv_asientos,
    // and has no condition after the key when none is given.
    EXPECT_EQ(sql_detalle_contable::Historial("CB", "0003", "00000088", "Y", sin), historial + "'");
    EXPECT_EQ(sql_detalle_contable::Historial("CB", "0003", "00000088", "Y", clave),
              historial + "'  and Tipo_Reg = '  RT' and Mes_Operativo = 3 and NumeroAsiento = 126");
    // an entry key with a Null month stays a statement
    ClaveAsiento sinMes{true, QStringLiteral("  RT"), QVariant(), 126};
    EXPECT_EQ(sql_detalle_contable::Asiento("CB", "0003", "00000088", "Y", "2.1.05", sinMes),
              campos + k + " and Tipo_Reg = '  RT' and Mes_Operativo is null and [Numero Asiento] = 126");
}

TEST(SqlDetalles, ApostrophesInKeysAreDoubled) {
    // The record type itself holds an apostrophe, so the entry condition must double it too.
    ClaveAsiento clave{true, QStringLiteral("R'T"), 3, 126};
    EXPECT_EQ(sql_detalle_recibo::Titulo("C'B"),
              "SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='C''B'");
    EXPECT_TRUE(sql_detalle_recibo::Cabecera("CB", "0003", "0000'088", "Y", true)
                    .endsWith("V_MV_Cpte.idcomprobante='00030000''088Y'"));
    EXPECT_TRUE(
        sql_detalle_recibo::MediosPago("CB", "0003", "00000088", "Y", "O'Brien").endsWith("and cuenta <> 'O''Brien'"));
    EXPECT_TRUE(
        sql_detalle_recibo::Aplicados("CB", "0'03", "00000088", "Y", true).contains("MV_APLICACION.SUCURSAL='0''03'"));
    EXPECT_TRUE(sql_detalle_recibo::Historial("CB", "0003", "00000088", "'", true, 0)
                    .contains("IDCOMPROBANTE='000300000088'''"));
    EXPECT_TRUE(sql_detalle_contable::LineaCuenta("CB", "0003", "00000088", "Y", "x' OR '1'='1")
                    .endsWith("and Cuenta = 'x'' OR ''1''=''1'"));
    EXPECT_TRUE(sql_detalle_contable::Asiento("CB", "0003", "00000088", "Y", "2.1.05", clave)
                    .endsWith("and Tipo_Reg = 'R''T' and Mes_Operativo = 3 and [Numero Asiento] = 126"));
    // "Y'" padded to four is "  Y'"; doubling its apostrophe gives "  Y''" in the first IN form
    // and "Y''" in the bare one.
    EXPECT_TRUE(
        sql_detalle_contable::Lineas("CB", "0003", "00000088", "Y'", "", {}).endsWith("LETRA IN ('  Y''','Y''')"));
    EXPECT_TRUE(sql_detalle_contable::Historial("CB", "0003", "00000088", "Y", clave).contains("Tipo_Reg = 'R''T'"));
}

}  // namespace
