// KV_CrossTabOT on a small hand-made data set: the fields and their order
// (the grid's layout depends on it), the amounts of each kind, the state
// marks, and the conditions the search writes.
#include "tests/db/Comun.h"
#include "tests/support/CamposOrdenes.h"

#include "library/base/Regional.h"

using namespace lumbra;
using namespace prueba_db;

namespace {

// Each test starts from a fresh database of one engine holding three work orders: A (branch 0001,
// invoiced, amounts of every kind, states 1, 2, 2, 10), B (branch 0002, open, state 1) and C
// (header only). It also holds an invoice FC for A and a budget voucher PR with a state row; the
// PR must never appear in the procedure's rows.
class CrossTab : public BaseConEsquema {
protected:
    void SetUp() override {
        BaseConEsquema::SetUp();
        // When the base SetUp fails to connect or to build the schema, returning here keeps the
        // script from running against no database and leaves that fatal failure as the one
        // reported.
        if (HasFatalFailure()) return;
        // The state codes go in out of numeric order ('  10' before '   2' and '   1'), so the
        // field-order test shows that the procedure sorts them itself. One client name carries an
        // apostrophe and the names carry accents, so quoting and text encoding are both exercised.
        const char* guion[] = {
            "INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('  10', 'Cerrada', 255)",
            "INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('   2', 'En curso', 65535)",
            "INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('   1', 'Abierta', 16777215)",
            "INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('C00001', 'O''Brien, Patricio')",
            "INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('C00002', 'Peña, María')",
            "INSERT INTO TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   1', 'Ramón Núñez')",
            "INSERT INTO TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   2', 'Sofía Peña')",
            // work order A: invoiced, with every kind of amount and four state changes
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, FECHAESTINICIO, FECHAESTFIN, "
            "IDTECNICO, IDMOTIVOCPRAVTA, FINALIZADO, FECHAFINALIZACION, NROFACTURA) VALUES ('  OT', '000100000001X', '0001', "
            "'00000001', '   X', 'C00001', '05/12/2026 09:00', '06/12/2026', '10/12/2026', '   1', '   2', 1, '12/12/2026 17:00', "
            "'000100000009A')",
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, TOTAL) VALUES ('  OT', '000100000001X', 'R0001', 100.5)",
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, TOTAL) VALUES ('  OT', '000100000001X', 'R0002', 200.25)",
            "INSERT INTO MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, HORAS, TOTAL) VALUES ('  OT', '000100000001X', '   1', 90, 50)",
            "INSERT INTO MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE) VALUES ('  OT', '000100000001X', 'OC', 'Flete', 12.1)",
            "INSERT INTO MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE) VALUES ('  OT', '000100000001X', 'EN', 'No arranca', 999)",
            "INSERT INTO MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN, CANTIDAD, COSTO, ANULADO, SECUENCIA) "
            "VALUES ('  VS', '000100000001X', '  OT', '000100000001X', 2, 10.5, 0, 1)",
            "INSERT INTO MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN, CANTIDAD, COSTO, ANULADO, SECUENCIA) "
            "VALUES ('  VS', '000100000002X', '  OT', '000100000001X', 5, 100, 1, 1)",
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE_S_IVA) VALUES ('  FC', '000100000009A', '20/12/2026 11:00', 350.75)",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000100000001X', '   1', '05/12/2026 09:00')",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000100000001X', '   2', '06/12/2026 09:00')",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000100000001X', '   2', '08/12/2026 09:00')",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000100000001X', '  10', '12/12/2026 17:00')",
            // work order B: another branch, open, one state
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, IDTECNICO, IDMOTIVOCPRAVTA, FINALIZADO) "
            "VALUES ('  OT', '000200000002X', '0002', '00000002', '   X', 'C00002', '15/11/2026 10:00', '   2', '   1', 0)",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  OT', '000200000002X', '   1', '15/11/2026 10:00')",
            // work order C: nothing but its header
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('  OT', '000100000003X', '02/01/2027 08:00')",
            // other vouchers never appear
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('  PR', '000100000004X', '05/12/2026 09:00')",
            "INSERT INTO MV_STATUS (tc, idcomprobante, idestado, FechaHora) VALUES ('  PR', '000100000004X', '   1', '05/12/2026 09:00')",
        };
        // The whole script runs in one transaction; the first statement that fails fails the test
        // and stops the script before the commit.
        EjecutarGuion(datos, guion);
    }

    // The rows of EXEC KV_CrossTabOT as the search calls it: the condition
    // with its apostrophes doubled inside one quoted argument.
    QStringList Ordenes(const QString& condicion) {
        // The procedure takes the condition as one quoted text argument, so every apostrophe is
        // doubled: " Cuenta = 'C00002' " is sent as " Cuenta = ''C00002'' " and arrives as the
        // original text.
        QString arg = condicion;
        arg.replace(QLatin1Char('\''), QLatin1String("''"));
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT '") + arg + QStringLiteral("' "));
        const long cuenta = rs->RecordCount();  // the progress bar's total, asked before reading
        QStringList r;
        while (!rs->Eof()) {
            r << (*rs)[QStringLiteral("IdComprobante")].toString().trimmed();
            rs->MoveNext();
        }
        // The count asked before any MoveNext must equal the rows actually read. If it reported 3
        // while 4 rows came back, the progress total would be wrong; that mismatch fails here,
        // with the condition named.
        EXPECT_EQ(cuenta, r.size()) << condicion.toStdString();
        return r;
    }
};

// The expected layout is the work order's own fields, then InsumosPanol and FH_Factura, then each
// state code followed by its SUM_ field in numeric order of the codes, then Tecnico.
TEST_P(CrossTab, FieldsComeInTheOrderTheGridLaysOut) {
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT '' "));
    const QStringList esperados =
        prueba::CamposPropiosOrden() + QStringList{"InsumosPanol", "FH_Factura", "   1",     "SUM_   1", "   2",
                                                   "SUM_   2",     "  10",       "SUM_  10", "Tecnico"};
    ASSERT_EQ(rs->FieldCount(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i)
        EXPECT_EQ(rs->NombreCampo(i).compare(esperados[i], Qt::CaseInsensitive), 0)
            << i << ": " << rs->NombreCampo(i).toStdString();

    // The grid's column step: one column per field, SUM_ fields none,
    // InsumosPanol two; column 13 must fall on the invoice-date field and no
    // SUM_ header may be left over.
    QStringList encabezados(rs->FieldCount() + 2);
    // Trace, with the own fields in columns 0..10: InsumosPanol leaves 11 empty and lands on 12,
    // FH_Factura on 13, "   1" on 14. SUM_   1 is written at 15 but col stays 15, so "   2"
    // overwrites it. The same happens to SUM_   2 at 16 and SUM_  10 at 17, which Tecnico
    // overwrites.
    int col = 0;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString n = rs->NombreCampo(i).trimmed();
        // A SUM_ field is written at the current column without advancing it, so whatever field
        // comes next takes that column over.
        if (n.left(4).compare(QLatin1String("SUM_"), Qt::CaseInsensitive) == 0) {
            encabezados[col] = rs->NombreCampo(i);
            continue;
        }
        // InsumosPanol takes two columns: it leaves col itself empty, writes at col + 1 and moves
        // on by two.
        if (n.compare(QLatin1String("InsumosPanol"), Qt::CaseInsensitive) == 0) {
            encabezados[col + 1] = rs->NombreCampo(i);
            col += 2;
        } else {
            encabezados[col++] = rs->NombreCampo(i);
        }
    }
    EXPECT_EQ(encabezados[13].compare(QLatin1String("FH_Factura"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(encabezados[11].isEmpty());
    // A SUM_ field in last place would never be overwritten; this loop catches that as well as any
    // other SUM_ header that is left over.
    for (const QString& e : encabezados)
        EXPECT_FALSE(e.startsWith(QLatin1String("SUM_"), Qt::CaseInsensitive)) << e.toStdString();
}

TEST_P(CrossTab, RowsCarryAmountsInvoiceAndStateMarks) {
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT '' "));
    QStringList ids;
    bool vistaA = false;
    while (!rs->Eof()) {
        auto texto = [&](const char* campo) { return (*rs)[QString::fromLatin1(campo)].toString().trimmed(); };
        auto numero = [&](const char* campo) { return (*rs)[QString::fromLatin1(campo)].toDouble(); };
        ids << texto("IdComprobante");
        EXPECT_EQ(texto("TC"), QStringLiteral("OT"));
        if (texto("IdComprobante") == QLatin1String("000100000001X")) {
            vistaA = true;
            EXPECT_EQ(texto("NroFactura"), QStringLiteral("000100000009A"));
            EXPECT_DOUBLE_EQ(numero("Facturado"), 350.75);
            EXPECT_DOUBLE_EQ(numero("ImporteInsumos"), 300.75);
            EXPECT_DOUBLE_EQ(numero("ImporteServicios"), 50);
            EXPECT_DOUBLE_EQ(numero("ImporteOtrosConceptos"), 12.1);
            EXPECT_DOUBLE_EQ(numero("InsumosPanol"), 21);
            EXPECT_EQ(Fecha((*rs)[QStringLiteral("FH_Factura")]), QDate(2026, 12, 20));
            EXPECT_EQ(Fecha((*rs)[QStringLiteral("fecha")]), QDate(2026, 12, 5));
            EXPECT_EQ(texto("cuenta"), QStringLiteral("C00001"));
            // The apostrophe doubled in the INSERT comes back as a single one.
            EXPECT_EQ(texto("RazonSocial"), QStringLiteral("O'Brien, Patricio"));
            EXPECT_EQ(texto("Tecnico"), QString::fromUtf8("Ramón Núñez"));
            // The SUM_ fields count A's state rows: state 1 once, state 2 twice, state 10 once.
            // The plain state field "   2" carries the same count.
            EXPECT_EQ(texto("SUM_   1"), QStringLiteral("1"));
            EXPECT_EQ(texto("SUM_   2"), QStringLiteral("2"));
            EXPECT_EQ(texto("SUM_  10"), QStringLiteral("1"));
            EXPECT_EQ(texto("   2"), QStringLiteral("2"));
        } else {
            // amounts are never Null (the grid reads them raw) and unvisited states are 0
            EXPECT_FALSE((*rs)[QStringLiteral("ImporteInsumos")].isNull());
            EXPECT_FALSE((*rs)[QStringLiteral("InsumosPanol")].isNull());
            // Neither B nor C reached state 10, so its mark there is 0, not Null or empty.
            EXPECT_EQ(texto("SUM_  10"), QStringLiteral("0"));
        }
        rs->MoveNext();
    }
    EXPECT_TRUE(vistaA);
    // One row per work order in ascending IdComprobante, so C comes before B; the PR voucher with
    // a state is left out.
    EXPECT_EQ(ids, (QStringList{"000100000001X", "000100000003X", "000200000002X"}));
}

// Expected marks: A stays 1,2,1 because the PR row with A's number, the '  99' code and the
// unmatched numbers add nothing. C gets 0,0,1 from the state row written under its number in lower
// case. B stays 1,0,0.
TEST_P(CrossTab, StatesCountUnderTheirWorkOrdersNumberOnly) {
    // state rows of numbers without a work order (between, after, none), of
    // another voucher type with a work order's number, of a code that is not
    // a state, and one under the number written in lower case
    const char* guion[] = {
        "INSERT INTO MV_STATUS (tc, idcomprobante, idestado) VALUES ('  OT', '000100000002X', '   1')",
        "INSERT INTO MV_STATUS (tc, idcomprobante, idestado) VALUES ('  OT', '000900000009X', '   2')",
        "INSERT INTO MV_STATUS (tc, idcomprobante, idestado) VALUES ('  OT', NULL, '   2')",
        "INSERT INTO MV_STATUS (tc, idcomprobante, idestado) VALUES ('  PR', '000100000001X', '   1')",
        "INSERT INTO MV_STATUS (tc, idcomprobante, idestado) VALUES ('  OT', '000100000001X', '  99')",
        "INSERT INTO MV_STATUS (tc, idcomprobante, idestado) VALUES ('  OT', '000100000003x', '  10')",
    };
    for (const char* g : guion) Ejecutar(datos, QString::fromLatin1(g));
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT '' "));
    auto marcas = [&] {
        QStringList r;
        for (const char* c : {"   1", "   2", "  10"}) r << (*rs)[QString::fromLatin1(c)].toString();
        return (*rs)[QStringLiteral("IdComprobante")].toString().trimmed() + QLatin1Char(' ') + r.join(u',');
    };
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext()) filas << marcas();
    EXPECT_EQ(filas, (QStringList{"000100000001X 1,2,1", "000100000003X 0,0,1", "000200000002X 1,0,0"}));
    // read again from the start
    rs->MoveFirst();
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(marcas(), QStringLiteral("000100000001X 1,2,1"));
    EXPECT_EQ((*rs)[QStringLiteral("SUM_  10")].toString(), QStringLiteral("1"));
}

// The second FC row with number 000100000009A joins to A twice, so A appears twice. The count
// asked up front must include both copies, with or without a condition.
TEST_P(CrossTab, TheCountIsTheRecordsRead) {
    // an invoice number recorded twice gives its work order twice
    Ejecutar(datos, QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE_S_IVA) "
                                   "VALUES ('  FC', '000100000009A', '21/12/2026 11:00', 1)"));
    EXPECT_EQ(Ordenes(QString()), (QStringList{"000100000001X", "000100000001X", "000100000003X", "000200000002X"}));
    EXPECT_EQ(Ordenes(QStringLiteral(" ( idestado = '   2') ")), (QStringList{"000100000001X", "000100000001X"}));
}

// Each condition is written the way the search writes it, with its spacing, the dates padded with
// leading blanks, ranges written as >= and <= on the same value, and alternatives of a state
// joined by or.
TEST_P(CrossTab, ConditionsAsTheSearchWritesThem) {
    const CasoCondicion casos[] = {
        {"", {"000100000001X", "000100000003X", "000200000002X"}},
        {" Fecha >= '     01/12/2026'  AND Fecha <= '     31/12/2026' ", {"000100000001X"}},
        {" ( idestado = '  10') ", {"000100000001X"}},
        {" ( idestado = '   1' or  idestado = '   2') ", {"000100000001X", "000200000002X"}},
        {" SUBSTRING(IDCOMPROBANTE,1,4) = '0002'", {"000200000002X"}},
        {" SUBSTRING(IDCOMPROBANTE,13,1) = 'X'", {"000100000001X", "000100000003X", "000200000002X"}},
        {" IDCOMPROBANTE = '000100000001X'", {"000100000001X"}},
        {" Finalizado = 0  ", {"000100000003X", "000200000002X"}},
        {" Finalizado = 1  ", {"000100000001X"}},
        {" IDMOTIVOCPRAVTA >= '   2' AND IDMOTIVOCPRAVTA <= '   2' ", {"000100000001X"}},
        {" idtecnico >= '   2' AND idtecnico <= '   2' ", {"000200000002X"}},
        {" Cuenta >= 'C00002' AND Cuenta <= 'C00002' ", {"000200000002X"}},
        {" Vencimiento >= '01/12/2026' ", {"000100000001X"}},
        {" FECHAESTINICIO >= '06/12/2026' AND FECHAESTINICIO <= '06/12/2026' ", {"000100000001X"}},
        {" fechafinalizacion >= '     12/12/2026' ", {"000100000001X"}},
    };
    // Ordenes doubles the apostrophes and checks the count against the rows read for every case as
    // well.
    ProbarCondiciones([&](const QString& c) { return Ordenes(c); }, casos);
}

// Filtering on state 10 chooses which orders appear. A's marks for states 1 and 2 still count
// every one of its state rows, not only the rows that match the filter.
TEST_P(CrossTab, AStateFilterKeepsEveryMarkOfTheOrder) {
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT ' ( idestado = ''  10'') ' "));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ((*rs)[QStringLiteral("SUM_   1")].toString(), QStringLiteral("1"));
    EXPECT_EQ((*rs)[QStringLiteral("SUM_   2")].toString(), QStringLiteral("2"));
}

// Each input either closes the argument's parenthesis, adds a second statement, leaves a trailing
// comment or leaves a quote open; each must be refused with ErrorLibreria before it runs.
TEST_P(CrossTab, AConditionThatIsNotOneExpressionIsRefused) {
    for (const char* c : {"1=1); DELETE FROM MV_CPTE; --", "1=1) OR (1=1", "Fecha = '01/12/2026' -- x", "'abc"}) {
        QString arg = QString::fromLatin1(c);
        arg.replace(QLatin1Char('\''), QLatin1String("''"));
        EXPECT_THROW(datos.AbrirRecordset(QStringLiteral("EXEC KV_CrossTabOT '") + arg + QStringLiteral("'")),
                     ErrorLibreria)
            << c;
    }
    // Five rows is A, B, C, the FC invoice and the PR voucher, so none of the refused inputs
    // changed the table.
    EXPECT_EQ(Filas(datos, QStringLiteral("SELECT * FROM MV_CPTE")), 5);
    // apostrophes inside literals are the value's own
    EXPECT_NO_THROW(Ordenes(QStringLiteral(" Cuenta = 'O''Brien; (x' ")));
}

// Every TEST_P above runs once per engine that prueba::Motores lists, each instance named by
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, CrossTab, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

// Codes are ordered by their numeric value, blanks or zeros in front included: "0003" falls
// between "   2" and "  10". The non-numeric "  AB" goes last.
TEST(CrossTabTexto, StateCodesGoInTheOrderOfTheirNumbers) {
    EXPECT_EQ(db::OrdenarCodigosEstado({"  10", "   2", "  AB", "   1", "0003"}),
              (QStringList{"   1", "   2", "0003", "  10", "  AB"}));
}

// Semicolons, dashes, block-comment marks and parentheses inside a quoted literal are accepted.
// Outside one, a trailing semicolon, an unclosed parenthesis or a block comment is refused. The
// empty condition is accepted.
TEST(CrossTabTexto, ConditionChecks) {
    EXPECT_TRUE(db::CondicionAceptable(QString()));
    EXPECT_TRUE(db::CondicionAceptable(QStringLiteral(" ( idestado = '   5' or  idestado = '   6') ")));
    EXPECT_TRUE(db::CondicionAceptable(QStringLiteral(" Cuenta = 'a;b--c/*d)' ")));
    EXPECT_FALSE(db::CondicionAceptable(QStringLiteral("1=1;")));
    EXPECT_FALSE(db::CondicionAceptable(QStringLiteral("(1=1")));
    EXPECT_FALSE(db::CondicionAceptable(QStringLiteral("1=1 /* x */")));
}

}  // namespace
