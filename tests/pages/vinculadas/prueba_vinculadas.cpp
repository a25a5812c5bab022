// The pages of the linked windows written whole against the small company
// database, on SQLite and PostgreSQL: the voucher page of the linked windows
// for a sale and for a purchase order narrowed to an account, and the stock
// voucher page of a purchase order's stock movement with applications and
// reception reports. Then the error handling of each writer, unsafe keys and
// accounts, what Mostrar computes, and the SQL texts.
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"
#include "pages/vinculadas/PaginaCbteDetalle.h"
#include "pages/vinculadas/PaginaDetalleStock.h"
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

// Reads the expected page named `nombre` from this directory's pages folder. The tests compare it
// with the writers' output as a QByteArray, so every byte of the page must match, including its
// encoding.
QByteArray Esperada(const QString& nombre) {
    return PaginaEsperada(QStringLiteral("tests/pages/vinculadas/paginas"), nombre);
}

// An application row: `tc` voucher applies the `origen` voucher.
Fila Aplicacion(const QString& tc, const QString& id, const QString& tcOrigen, const QString& idOrigen, double importe,
                const QVariant& cuenta) {
    // The 13-character id is split by position: characters 0-3 are the branch, 4-11 the number and
    // 12 the letter. The letter is padded with three spaces to four characters. For example,
    // "000100001234A" gives SUCURSAL "0001", NUMERO "00001234" and LETRA "   A". The print columns
    // repeat `tc` and `id` unchanged.
    return {{"TC", tc},
            {"SUCURSAL", id.mid(0, 4)},
            {"NUMERO", id.mid(4, 8)},
            {"LETRA", QStringLiteral("   ") + id.mid(12, 1)},
            {"IDCOMPROBANTE", id},
            {"TCO_ORIGEN", tcOrigen},
            {"SUCURSAL_ORIGEN", idOrigen.mid(0, 4)},
            {"NUMERO_ORIGEN", idOrigen.mid(4, 8)},
            {"LETRA_ORIGEN", QStringLiteral("   ") + idOrigen.mid(12, 1)},
            {"IDCOMPROBANTE_ORIGEN", idOrigen},
            {"IMPORTE", importe},
            {"TC_PRINT", tc},
            {"IDCOMPROBANTE_PRINT", id},
            {"CUENTA", cuenta}};
}

// Rows of the linked pages on top of the voucher pages' database: numbering
// books, applications of other accounts, account-bound purchase lines, the
// stock movement of the purchase order.
void CargarVinculadas(clsDatos& d) {
    // Type codes are stored right-aligned to four characters with leading spaces ("  FC"). This
    // matches the padded TC that the SQL texts below compare against, such as TC='  FC'.
    Insertar(d, "TA_CPTE", {{"CODIGO", "  FC"}, {"DESCRIPCION", QStringLiteral("Factura electrónica")}});
    // This description is the title of the short purchase order page ("Orden de compra (libro) -
    // 000200000010 B").
    Insertar(d, "TA_CPTE", {{"CODIGO", "  OC"}, {"DESCRIPCION", "Orden de compra (libro)"}});
    // sale FC 000100001234A: one applied and one applying voucher of C001, one of C999
    Insertar(d, "MV_APLICACION", Aplicacion("  FC", "000100001234A", "  RM", "000100000056R", 40, "C001"));
    // A C001 voucher that applies the sale. It should appear when the sale is narrowed to C001.
    Insertar(d, "MV_APLICACION", Aplicacion("  CB", "000100000078X", "  FC", "000100001234A", 250, "C001"));
    // The same application under account C999. The sale narrowed to C001 must leave it out.
    Insertar(d, "MV_APLICACION", Aplicacion("  CB", "000100000079X", "  FC", "000100001234A", 99, "C999"));
    // purchase order OC 000200000010B: lines of P001 and of P009
    const QString oc = "000200000010B";
    // The P001 supply line. Its item " P-2 " keeps its surrounding spaces, so the expected page
    // shows how the writer treats them.
    Insertar(d, "MV_CPTECPRAINSUMOS",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", oc},
              {"CUENTA", "P001"},
              {"IDARTICULO", " P-2 "},
              {"DESCRIPCION", QStringLiteral("Codo 90°")},
              {"IDUNIDAD", "  UN"},
              {"CANTIDAD", 4.0},
              {"IMPORTE", 2.5},
              {"TOTAL", 10.0}});
    // A line of account P009 with no unit or amounts. It exists only so that the filter `cuenta =
    // 'P001'` has something to drop.
    Insertar(d, "MV_CPTECPRAINSUMOS",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", oc},
              {"CUENTA", "P009"},
              {"IDARTICULO", "X-9"},
              {"DESCRIPCION", "De otra cuenta"},
              {"CANTIDAD", 1.0}});
    // The single P001 task row. The page shows HORAS, VALORHORA and TOTAL as stored.
    Insertar(d, "MV_CPTECPRATAREAS",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", oc},
              {"CUENTA", "P001"},
              {"IDTAREA", "  T8"},
              {"DESCRIPCION", QStringLiteral("Instalación")},
              {"HORAS", 60.0},
              {"VALORHORA", 50.0},
              {"TOTAL", 50.0}});
    // The single P001 observation row. It carries a type, text and amount for the notes section.
    Insertar(d, "MV_CPTECPRA_OBSERV",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", oc},
              {"CUENTA", "P001"},
              {"TIPO_OBS", "NC"},
              {"OBSERVACION", "Solo P001"},
              {"IMPORTE", 1.5}});
    // The purchase order applies an earlier voucher with a zero amount. This gives the "applied
    // by" list one P001 row.
    Insertar(d, "MV_APLICACION", Aplicacion("  OC", oc, "  SC", "000200000005B", 0, "P001"));
    // A P001 voucher that applies the purchase order. It is listed when the page is narrowed to
    // P001.
    Insertar(d, "MV_APLICACION", Aplicacion(" FCC", "000200000300B", "  OC", oc, 121, "P001"));
    // The same kind of row under P002. It is dropped from the page narrowed to P001, but the stock
    // page lists it, because that page ignores accounts.
    Insertar(d, "MV_APLICACION", Aplicacion(" FCC", "000200000301B", "  OC", oc, 7, "P002"));
    // the purchase order's stock movement
    Insertar(d, "TA_DEPOSITO", {{"IDDEPOSITO", "   1"}, {"DESCRIPCION", QStringLiteral("Depósito Central")}});
    // The header columns are shared by both stock lines. They are joined to each line's own
    // columns with `+`. IDCOMPLEMENTO is 0 here, so the sale form of the history query would match
    // complement '0'.
    const Fila cabecera{
        {"TC", "  OC"},       {"IDCOMPROBANTE", oc},     {"FECHA", F(2026, 2, 1, 8)}, {"CUENTAPROVEEDOR", "P001"},
        {"IDCOMPLEMENTO", 0}, {"CONTROLADOPOR", "JEFE"}, {"UNEGOCIO", "   1"},        {"IDDEPOSITO", "   1"}};
    // The first line (SECUENCIA 1) is not annulled. The stock page's annulled banner follows this
    // first line only.
    Insertar(d, "MV_STOCK",
             cabecera + Fila{{"IDARTICULO", " P-1 "},
                             {"DESCRIPCION", QStringLiteral(" Caño ")},
                             {"IDUNIDAD", "  MT"},
                             {"CANTIDAD", 10.0},
                             {"COSTO", 8.0},
                             {"PRECIOVENTA", 12.5},
                             {"ANULADO", 0},
                             {"SECUENCIA", 1}});
    // The second line is annulled. Because only the first line decides the banner, the STOCK_OC
    // page carries no annulled banner.
    Insertar(d, "MV_STOCK",
             cabecera + Fila{{"IDARTICULO", "P-2"},
                             {"DESCRIPCION", "Codo <90>"},
                             {"IDUNIDAD", "  UN"},
                             {"CANTIDAD", 4.0},
                             {"COSTO", 2.0},
                             {"PRECIOVENTA", 2.5},
                             {"ANULADO", 1},
                             {"SECUENCIA", 2}});
}

// The fixture is run once per database engine (see the instantiation below). Its Cargar override
// adds the linked-window rows on top of the rows BasePaginas provides.
class PaginasVinculadas : public BasePaginas {
protected:
    void Cargar() override { CargarVinculadas(Datos()); }

    // Both writers are given this same path in the fixture's temporary directory. Escribir is
    // given the path too and returns the page as bytes.
    QString Archivo() const { return dir.path() + QStringLiteral("/pagina.htm"); }

    // A page of the linked voucher window; an error reported fails the test
    // unless the test brings its own operator.
    QByteArray Cbte(const QString& tc, const QString& suc, const QString& num, const QString& letra, bool venta,
                    const QString& cuenta, Operador* operador = nullptr) {
        // Escribir hands the lambda a report function, which is moved into the writer. When
        // `operador` is null, any reported error fails the test. When it is given, the test's
        // Operador answers instead.
        return Escribir(Archivo(), operador, [&](FuncionReportar r) {
            GenerarDetalleCpteVinculada(Archivo(), tc, suc, num, letra, venta, cuenta, paginas, kHoy, std::move(r));
        });
    }
    QByteArray Stock(const QString& tc, const QString& suc, const QString& num, const QString& letra, bool venta,
                     Operador* operador = nullptr) {
        return Escribir(Archivo(), operador, [&](FuncionReportar r) {
            // Unlike the voucher page, the stock writer takes no account. Its links are therefore
            // expected to carry none.
            GenerarDetalleStock(Archivo(), tc, suc, num, letra, venta, paginas, kHoy, std::move(r));
        });
    }

    // A single instance is passed to every writer call made by a test.
    clsCtrlDiff_HTM paginas;
};

// ---- Whole pages -----------------------------------------------------------------

TEST_P(PaginasVinculadas, SaleNarrowedToAnAccount) {
    // No annulled mark, one observations cell, supplies without rate and net,
    // internal taxes alone and "TOTAL $:", only the applications of C001 (a
    // delivery note with its amount), the account in every link.
    EXPECT_EQ(Cbte("FC", "0001", "00001234", "A", true, "C001"), Esperada("FC_C001"));
}

// Narrowing to P001 drops the P009 supply line and the P002 application. The reception reports
// appear because the type is a purchase order.
TEST_P(PaginasVinculadas, PurchaseOrderNarrowedToAnAccount) {
    // Header, supplies, tasks, notes and applications of P001 only; the
    // reception reports of a purchase order, their links without account.
    EXPECT_EQ(Cbte("OC", "0002", "00000010", "B", false, "P001"), Esperada("OC_P001"));
}

// `venta` is true here, yet the purchase order's stock page is still expected to list its
// reception reports.
TEST_P(PaginasVinculadas, StockVoucherWithApplicationsAndReceptionReports) {
    // Every application row whatever its account, links without account; the
    // banner follows the first line only (the second is annulled).
    EXPECT_EQ(Stock("OC", "0002", "00000010", "B", true), Esperada("STOCK_OC"));
}

// ---- Forms of the shorter voucher page ---------------------------------------

TEST_P(PaginasVinculadas, PurchaseOfAnotherAccountGivesTheShortPage) {
    // Account P999 has no header row for this voucher. The page therefore has exactly six lines:
    // the title at index 2, the closing table tag, the entry link and the end of the document.
    const QStringList l = Lineas(Cbte("OC", "0002", "00000010", "B", false, "P999"));
    ASSERT_EQ(l.size(), 6);
    // The title uses the book description from TA_CPTE, followed by the 12-digit branch and
    // number, then the letter.
    EXPECT_TRUE(l[2].contains("<U>Orden de compra (libro) - 000200000010 B</U>"));
    EXPECT_EQ(l[3], "</TABLE>");
    // The entry link carries the account as CABCUENTA, even though nothing was found for it.
    EXPECT_EQ(
        l[4],
        "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_OC_SUCURSAL_0002_NUMERO_00000010_LETRA_B_CABCUENTA_P999> [VER ASIENTO] <HR NOSHADE>");
    EXPECT_EQ(l[5], "</body></html>");
}

TEST_P(PaginasVinculadas, PurchaseWithoutAccountIsShownWhole) {
    // The receipt and accounting pages link purchases without an account: the
    // voucher is read whole instead of narrowed to an empty account.
    const QString p = DecodificarWindows1252(Cbte("OC", "0002", "00000010", "B", false, ""));
    EXPECT_TRUE(p.contains("<B>Sr/s.:</B>")) << p.toStdString();
    // With an empty account, the last 40 characters of the narrowed header query match the plain
    // one built with std::nullopt. This shows that no account clause is appended.
    EXPECT_EQ(sql_cbte_detalle::Cabecera("OC", "000200000010B", false, "").right(40),
              sql_detalle_cpte::Cabecera("OC", "000200000010B", false, std::nullopt).right(40));
    // An account of a single space is treated as empty too, so no "Cuenta = " clause is added.
    EXPECT_FALSE(sql_cbte_detalle::Cabecera("OC", "000200000010B", false, " ").contains("Cuenta = "));
    // The lines query with an empty account ends at the voucher id, with no trailing account
    // condition.
    EXPECT_TRUE(sql_cbte_detalle::Lineas(0, "OC", "000200000010B", false, QVariant(), "")
                    .endsWith("idcomprobante='000200000010B'"));
}

TEST_P(PaginasVinculadas, SaleWithAnEmptyAccountListsTheApplicationsWithoutOne) {
    // The sale's own header and lines; the applications stored without an
    // account are those of the voucher page; the links carry the empty account.
    Ejecutar("UPDATE MV_APLICACION SET CUENTA = '' WHERE CUENTA IS NULL");
    const QString p = DecodificarWindows1252(Cbte("FC", "0001", "00001234", "A", true, ""));
    EXPECT_TRUE(p.contains("<B>Sr/s.:</B>"));
    // Links carry `_CUENTA_` followed by nothing, because the account passed in is empty.
    EXPECT_TRUE(p.contains("<A HREF=_TC_rm_SUCURSAL_0001_NUMERO_00000055_LETRA_R_CUENTA_>  rm</TD>"));
    EXPECT_TRUE(p.contains("<A HREF=_TC_CB_SUCURSAL_0001_NUMERO_00000077_LETRA_X_CUENTA_>000100000077X</TD>" +
                           QString("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>500</TD>")));
    // No link may carry C001, which proves the C001 rows were filtered out rather than merely
    // hidden.
    EXPECT_FALSE(p.contains("_CUENTA_C001"));
    EXPECT_FALSE(p.contains(" -- "));
    // the applications recorded under an account stay out of both lists
    EXPECT_FALSE(p.contains("NUMERO_00000056")) << "applied delivery note of account C001";
    EXPECT_FALSE(p.contains("NUMERO_00000078")) << "receipt of account C001";
    EXPECT_FALSE(p.contains("NUMERO_00000079")) << "receipt of account C999";
    // The sql_detalle_cpte builders keep the clause for an empty QString, as `and cuenta = ''`.
    // This differs from sql_cbte_detalle, which drops the clause when the account is empty.
    EXPECT_TRUE(sql_detalle_cpte::QueAplican("FC", "000100001234A", QString("")).endsWith("' and cuenta = ''"));
    EXPECT_TRUE(sql_detalle_cpte::Aplicados("FC", "0001", "00001234", "A", QString("")).endsWith("' and cuenta = ''"));
}

TEST_P(PaginasVinculadas, NoPaymentMeansNoWorkOrderNoReceptionsOfADeliveryNote) {
    // A CB voucher is expected to have no payment-means section.
    QString p = DecodificarWindows1252(Cbte("CB", "0001", "00000077", "X", true, "C001"));
    EXPECT_TRUE(p.contains("<B>Sr/s.:</B>"));
    EXPECT_FALSE(p.contains("MEDIOS DE PAGOS"));
    // A PR voucher is expected to have no work order link.
    p = DecodificarWindows1252(Cbte("PR", "0001", "00000300", "A", true, "C002"));
    EXPECT_TRUE(p.contains("<B>Sr/s.:</B>"));
    EXPECT_FALSE(p.contains("_TC_OT_"));
    // a delivery note (RM) whose stock movements name it: no reception reports
    Insertar(Datos(), "MV_CPTE",
             {{"TC", "  RM"},
              {"IDCOMPROBANTE", "000100000056R"},
              {"IDCOMPLEMENTO", 0},
              {"NOMBRE", "Remito"},
              {"CUENTA", "C001"}});
    Insertar(Datos(), "MV_STOCK",
             {{"TC", "  IR"},
              {"IDCOMPROBANTE", "000100000500R"},
              {"TC_ORIGEN", "  RM"},
              {"IDCOMPROBANTE_ORIGEN", "000100000056R"},
              {"SECUENCIA", 1}});
    p = DecodificarWindows1252(Cbte("RM", "0001", "00000056", "R", true, "C001"));
    EXPECT_TRUE(p.contains("<B>Sr/s.:</B>"));
    EXPECT_FALSE(p.contains("INFORMES DE RECEPCION"));
    // a purchase order in lower case letters gets them
    p = DecodificarWindows1252(Cbte("oc", "0002", "00000010", "B", false, "P001"));
    EXPECT_TRUE(p.contains("INFORMES DE RECEPCION"));
}

// ---- The stock page ------------------------------------------------------------

TEST_P(PaginasVinculadas, StockPageBannerReceptionsOnlyForOrdersAndMissingVoucher) {
    // An IR voucher with a Null complement, an annulled single line and deposit 7, which has no
    // TA_DEPOSITO row.
    const QString ir = "000200000101R";
    Insertar(Datos(), "MV_STOCK",
             {{"TC", "  IR"},
              {"IDCOMPROBANTE", ir},
              {"FECHA", F(2026, 3, 9)},
              {"IDDEPOSITO", "   7"},
              {"IDCOMPLEMENTO", QVariant()},
              {"IDARTICULO", "A"},
              {"ANULADO", 1},
              {"SECUENCIA", 1}});
    // A DV movement whose origin is the IR. A reception list built for IR would find it, so its
    // absence shows the list is kept for purchase orders only.
    Insertar(Datos(), "MV_STOCK",
             {{"TC", "  DV"},
              {"IDCOMPROBANTE", "000200000102R"},
              {"TC_ORIGEN", "  IR"},
              {"IDCOMPROBANTE_ORIGEN", ir},
              {"SECUENCIA", 1}});
    // This action is stored with a Null complement. The sale history query matches it through
    // `IDCOMPLEMENTO IS NULL`.
    Insertar(Datos(), "MV_CPTEACCIONES",
             {{"TC", "  IR"},
              {"IDCOMPROBANTE", ir},
              {"IDCOMPLEMENTO", QVariant()},
              {"TIPO_ACCION", "b"},
              {"USUARIO", "DEP"}});
    // IR has no description row for the stock title query, so the title falls back to the raw
    // type.
    const QStringList l = Lineas(Stock("IR", "0002", "00000101", "R", true));
    // unknown type: the raw type in a closed title; a deposit without name
    EXPECT_TRUE(l[2].contains("<U>IR 000200000101 R</U>") && l[2].endsWith("</TR></TABLE>"));
    // The deposit join finds no name, leaving "   7 - " with an empty description.
    EXPECT_TRUE(l[3].endsWith("<TD class=TableCabeceraValor COLSPAN=27 NOWRAP>   7 - </TD>"));
    // The banner is present because the voucher's first (and only) line is annulled.
    EXPECT_EQ(l[6], "<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>");
    const QString p = l.join("\n");
    EXPECT_FALSE(p.contains("INFORMES DE RECEPCION"));
    // a Null complement finds the actions stored without one
    EXPECT_TRUE(p.contains("<TD CLASS=TableRowDetalle>BAJA</TD>"));
    // The voucher has no business unit, so both parts of the label are empty.
    EXPECT_TRUE(p.contains("Unidad de negocio:   - </b></font>"));

    // Branch 0009 has no stock rows, so the short six-line page is written. Its entry link has no
    // CABCUENTA part.
    const QStringList falta = Lineas(Stock("OC", "0009", "00000001", "B", true));
    ASSERT_EQ(falta.size(), 6);
    EXPECT_EQ(falta[3], "</TABLE>");
    EXPECT_EQ(
        falta[4],
        "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_OC_SUCURSAL_0009_NUMERO_00000001_LETRA_B> [VER ASIENTO] <HR NOSHADE>");
}

TEST_P(PaginasVinculadas, StockPurchaseHistoryListsEveryComplement) {
    // The purchase form of the history query has no complement condition. Actions of every
    // complement are therefore listed, both ALTA and MODIFICACION.
    const QString p = DecodificarWindows1252(Stock("oc", "0002", "00000010", "B", false));
    EXPECT_TRUE(p.contains("<TD CLASS=TableRowDetalle>ALTA</TD>"));
    EXPECT_TRUE(p.contains("<TD CLASS=TableRowDetalle>MODIFICACION</TD>"));
    EXPECT_TRUE(p.contains("INFORMES DE RECEPCION"));
}

// ---- Error handling, once per writer -------------------------------------------

TEST_P(PaginasVinculadas, LinkedVoucherPageRetryIgnoreAndLeave) {
    // The expected page is cut at the TAREAS heading. Dropping the view then makes the tasks query
    // fail at exactly that point.
    const QStringList todo = Lineas(Esperada("FC_C001"));
    const int tareas = todo.indexOf(QRegularExpression(".*<B>TAREAS</B>.*"));
    ASSERT_GT(tareas, 0);
    Ejecutar("DROP VIEW V_MV_CPTETareas");
    {
        Operador op;
        // Abort stops writing there: the page holds every line before the tasks heading, and one
        // error is reported by the routine "Generar".
        op.respuestas = {RespuestaAbortar};
        EXPECT_EQ(Lineas(Cbte("FC", "0001", "00001234", "A", true, "C001", &op)), todo.mid(0, tareas));
        ASSERT_EQ(op.errores.size(), 1);
        EXPECT_EQ(op.rutinas[0], "Generar");
    }
    {
        Operador op;
        // Ignore skips only the failed section, so the rest of the page is still written.
        op.respuestas = {RespuestaIgnorar};
        QStringList esperadas = todo;
        esperadas.erase(esperadas.begin() + tareas, esperadas.begin() + tareas + 5);  // heading, 3 rows, </TABLE>
        EXPECT_EQ(Lineas(Cbte("FC", "0001", "00001234", "A", true, "C001", &op)), esperadas);
        EXPECT_EQ(op.errores.size(), 1);
    }
    {
        Operador op;
        op.respuestas = {RespuestaReintentar};
        // The view is recreated before the Retry answer is returned. The second attempt succeeds,
        // the whole page matches, and only one error is recorded.
        op.antesDeResponder = [this] { Ejecutar("CREATE VIEW V_MV_CPTETareas AS SELECT * FROM MV_CPTETAREAS"); };
        EXPECT_EQ(Cbte("FC", "0001", "00001234", "A", true, "C001", &op), Esperada("FC_C001"));
        EXPECT_EQ(op.errores.size(), 1);
    }
}

TEST_P(PaginasVinculadas, StockPageRetryIgnoreAndLeave) {
    const QStringList todo = Lineas(Esperada("STOCK_OC"));
    // The same three answers are tested, this time against the action history view that the stock
    // page reads.
    Ejecutar("DROP VIEW V_MV_CPTEACCIONES");
    {
        Operador op;
        op.respuestas = {RespuestaAbortar};
        const QStringList l = Lineas(Stock("OC", "0002", "00000010", "B", true, &op));
        ASSERT_EQ(op.errores.size(), 1);
        EXPECT_EQ(op.rutinas[0], "Generar");
        const int historial = todo.indexOf(QRegularExpression(".*<B>HISTORIAL DE ACCIONES</B>.*"));
        // Abort leaves the page ending just before the history heading.
        EXPECT_EQ(l, todo.mid(0, historial));
    }
    {
        Operador op;
        op.respuestas = {RespuestaIgnorar};
        QStringList esperadas = todo;
        const int historial = esperadas.indexOf(QRegularExpression(".*<B>HISTORIAL DE ACCIONES</B>.*"));
        // Ignore drops the history section's three lines and keeps everything after them.
        esperadas.erase(esperadas.begin() + historial, esperadas.begin() + historial + 3);
        EXPECT_EQ(Lineas(Stock("OC", "0002", "00000010", "B", true, &op)), esperadas);
        EXPECT_EQ(op.errores.size(), 1);
    }
    {
        Operador op;
        op.respuestas = {RespuestaReintentar};
        // Recreating the view before the Retry answer lets the retried query succeed, so the full
        // STOCK_OC page is written.
        op.antesDeResponder = [this] { Ejecutar("CREATE VIEW V_MV_CPTEACCIONES AS SELECT * FROM MV_CPTEACCIONES"); };
        EXPECT_EQ(Stock("OC", "0002", "00000010", "B", true, &op), Esperada("STOCK_OC"));
        EXPECT_EQ(op.errores.size(), 1);
    }
}

// ---- Unsafe keys and accounts ------------------------------------------------------

TEST_P(PaginasVinculadas, ApostrophesInKeysAndAccountsCannotChangeTheQueries) {
    // An account with an apostrophe runs and finds nothing; it is carried on
    // encoded in the entry link.
    QStringList l = Lineas(Cbte("OC", "0002", "00000010", "B", false, "P001' OR '1'='1"));
    // The injected account matches no header, so only the six-line short page is written.
    ASSERT_EQ(l.size(), 6);
    EXPECT_FALSE(l[4].contains("'"));
    EXPECT_TRUE(l[4].contains("_CABCUENTA_P001"));
    // a sale narrowed that way lists no application at all
    const QString p = DecodificarWindows1252(Cbte("FC", "0001", "00001234", "A", true, "x' OR cuenta <> 'x"));
    EXPECT_TRUE(p.contains("<B>Sr/s.:</B>"));
    EXPECT_FALSE(p.contains("COMPROBANTES APLICADOS POR"));
    EXPECT_FALSE(p.contains("COMPROBANTES QUE APLICAN A"));
    // a stock key with an apostrophe finds nothing
    l = Lineas(Stock("OC", "0002", "0000'010", "B", true));
    EXPECT_EQ(l.size(), 6);
    EXPECT_TRUE(l[2].contains("<U>Orden de Compra - 00020000'010 B</U>"));
}

// Every TEST_P above runs once for each engine returned by prueba::Motores, and each run is named
// by NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, PaginasVinculadas, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

// ---- SQL texts -------------------------------------------------------------------

TEST(SqlVinculadas, OrdinaryKeysGiveTheTextsAsWritten) {
    namespace c = sql_cbte_detalle;
    namespace s = sql_detalle_stock;
    // A 13-character voucher id, split by the builders into branch, number and letter where the
    // query needs them.
    const QString id = "000100001234A";
    // Each case pairs a builder's output with its literal text. `nombre` is printed when a case
    // fails. TC is padded to four characters inside WHERE clauses (FCC becomes ' FCC'), but the
    // title queries use the code as given.
    const struct {
        const char* nombre;
        QString obtenido, esperado;
    } casos[] = {
        {"titulo", c::Titulo("FC"), "SELECT DESCRIPCION FROM V_TA_CPTE  with(nolock) WHERE CODIGO='FC'"},
        {"cabecera compra", c::Cabecera("FCC", id, false, "P001"),
         "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
         "c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
         "importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, "
         "c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
         "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   "
         "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  "
         "with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
         "V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC=' FCC' and "
         "C_MV_Cpte.idcomprobante='000100001234A' AND Cuenta = 'P001'"},
        {"insumos venta", c::Lineas(0, "FC", id, true, 0, "C001"),
         "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from V_MV_CPTEInsumos  with(nolock) "
         "WHERE TC='  FC' and idcomprobante='000100001234A' and idcomplemento=0"},
        {"tareas venta", c::Lineas(1, "FC", id, true, 1, "C001"),
         "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC='  FC' and "
         "idcomprobante='000100001234A' and idcomplemento=1"},
        {"insumos compra", c::Lineas(0, "OC", id, false, QVariant(), "P001"),
         "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL from C_mv_CPTEInsumos  with(nolock) WHERE "
         "TC='  OC' and idcomprobante='000100001234A' and cuenta = 'P001'"},
        {"tareas compra", c::Lineas(1, "OC", id, false, QVariant(), "P001"),
         "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from C_mv_CPTETareas  with(nolock) WHERE TC='  OC' and "
         "idcomprobante='000100001234A' and cuenta = 'P001'"},
        {"observaciones compra", c::Lineas(2, "OC", id, false, QVariant(), "P001"),
         "SELECT TIPO_OBS,OBSERVACION,IMPORTE from C_mv_CPTE_Observ  with(nolock) WHERE TC='  OC' and "
         "idcomprobante='000100001234A' and cuenta = 'P001'"},
        {"aplicados", c::Aplicados("CB", "0001", "00000077", "X", "C001"),
         "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE from MV_APLICACION  "
         "with(nolock) WHERE TC='  CB' and SUCURSAL='0001' and NUMERO='00000077' and LETRA='   X' and cuenta = 'C001'"},
        {"que aplican", c::QueAplican("FC", id, "C001"),
         "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) WHERE "
         "TCo_origen='  FC' and idcomprobante_origen='000100001234A' and cuenta = 'C001'"},
        {"stock titulo", s::Titulo("IR"), "SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='IR'"},
        {"stock cabecera", s::Cabecera("IR", id),
         "SELECT TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, "
         "V_TA_UnidadNegocio.descripcion as unegociodescripcion,V_MV_STOCK.IDDEPOSITO,V_TA_DEPOSITO.DESCRIPCION AS DESCDEP "
         "FROM V_MV_STOCK  with(nolock) LEFT OUTER JOIN V_TA_DEPOSITO ON V_MV_STOCK.IDDEPOSITO = V_TA_DEPOSITO.IDDEPOSITO "
         "LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_STOCK.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE TC='  IR' and "
         "idcomprobante='000100001234A'"},
        {"stock lineas", s::Lineas("IR", id),
         "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO  from V_MV_STOCK  with(nolock) "
         "WHERE TC='  IR' and idcomprobante='000100001234A'"},
        {"stock aplicados", s::Aplicados("IR", "0001", "00001234", "A"),
         "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE from MV_APLICACION  "
         "with(nolock) WHERE TC='  IR' and SUCURSAL='0001' and NUMERO='00001234' and LETRA='   A'"},
        {"stock que aplican", s::QueAplican("IR", id),
         "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) WHERE "
         "TCo_origen='  IR' and idcomprobante_origen='000100001234A'"},
        // the origin id is the 13-character voucher id
        {"stock recepciones", s::Recepciones("OC", id),
         "SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) WHERE "
         "V_MV_STOCK.TC_ORIGEN='  OC' and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='000100001234A' AND SECUENCIA = 1"},
        {"stock historial venta", s::Historial("IR", id, true, 0),
         "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES WHERE TC='  IR' and "
         "IDCOMPROBANTE='000100001234A' AND IDCOMPLEMENTO='0'"},
        {"stock historial complemento nulo", s::Historial("IR", id, true, QVariant()),
         "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES WHERE TC='  IR' and "
         "IDCOMPROBANTE='000100001234A' AND IDCOMPLEMENTO IS NULL"},
        {"stock historial compra", s::Historial("IR", id, false, 0),
         "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  IR' "
         "and IDCOMPROBANTE='000100001234A'"},
        // apostrophes doubled
        {"cuenta con apostrofo", c::QueAplican("FC", id, "O'Brien"),
         "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) WHERE "
         "TCo_origen='  FC' and idcomprobante_origen='000100001234A' and cuenta = 'O''Brien'"},
        {"clave con apostrofo", s::Lineas("IR", "0001'0001234A"),
         "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO  from V_MV_STOCK  with(nolock) "
         "WHERE TC='  IR' and idcomprobante='0001''0001234A'"},
    };
    // The cases are checked with EXPECT_EQ, so one mismatch does not hide the others.
    for (const auto& x : casos) EXPECT_EQ(x.obtenido, x.esperado) << x.nombre;
}

}  // namespace
