// Purchase tax accounts, retention accounts and payment means of accounts.
#include "accounting/numeracion/CuentasContables.h"
#include "tests/accounting/numeracion/ApoyoNumeracion.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Fixture for the purchase VAT accounts of CuentaIVACF, the retention accounts of
// ObtieneCuentasRetencion and the payment-means predicates EsCuenta*. Each test runs against the
// database built in the base fixture.
class Cuentas : public apoyo::BaseNumeracion {
protected:
    // Every field starts as "x". An expected empty string therefore proves that CuentaIVACF wrote
    // the field rather than leaving it alone.
    struct Impuestos {
        QString iva = QStringLiteral("x"), iva2 = QStringLiteral("x"), interno = QStringLiteral("x"),
                descuento = QStringLiteral("x"), percIva = QStringLiteral("x"), percIb = QStringLiteral("x"),
                percGan = QStringLiteral("x"), itc = QStringLiteral("x");
    };
    // Calls CuentaIVACF for one VAT condition and an optional purchase reason, with all eight
    // outputs bound by reference to a fresh Impuestos. In the argument list the reason comes
    // before itc, so the order here must match the function's signature and not the struct's field
    // order.
    static Impuestos Compra(qint16 condicion, const QString& motivo = QString()) {
        Impuestos i;
        CuentaIVACF(condicion, i.iva, i.iva2, i.interno, i.descuento, i.percIva, i.percIb, i.percGan, motivo, i.itc);
        return i;
    }
    // Inserts the default TA_CUENTASIVA row. Each column holds a distinct value: D- for purchases,
    // CB- and PG- for the two retention sides, F- for the CFI_RET* fallbacks. That way every
    // expectation shows which column was read. CFI_IVARI is stored as " D-IVA " and is expected
    // back as "D-IVA", so the account is trimmed.
    static void Defecto() {
        Insertar(QStringLiteral("TA_CUENTASIVA"),
                 {{"CFI_IVARI", T(QStringLiteral(" D-IVA "))},     {"CFI_IVARI1", T(QStringLiteral("D-IVA1"))},
                  {"CFI_IVARI2", T(QStringLiteral("D-IVA2"))},     {"CFI_IVARI3", T(QStringLiteral("D-IVA3"))},
                  {"C_CFI_PERCIVA", T(QStringLiteral("D-PIVA"))},  {"C_CFI_PERCIB", T(QStringLiteral("D-PIB"))},
                  {"C_CFI_PERCGAN", T(QStringLiteral("D-PGAN"))},  {"C_CFI_IMPINT", T(QStringLiteral("D-INT"))},
                  {"C_CFI_DESCUENTO", T(QStringLiteral("D-DTO"))}, {"CB_RETIVA", T(QStringLiteral("CB-IVA"))},
                  {"CB_RETGAN", T(QStringLiteral("CB-GAN"))},      {"CB_RETIB", T(QStringLiteral("CB-IB"))},
                  {"CB_DESCUENTO", T(QStringLiteral("CB-DTO"))},   {"PG_RETIVA", T(QStringLiteral("PG-IVA"))},
                  {"PG_RETGAN", T(QStringLiteral("PG-GAN"))},      {"PG_RETIB", T(QStringLiteral("PG-IB"))},
                  {"PG_DESCUENTO", T(QStringLiteral("PG-DTO"))},   {"CFI_RETPERC", T(QStringLiteral("F-IVA"))},
                  {"CFI_RETIGAN", T(QStringLiteral("F-GAN"))},     {"CFI_RETIBTOS", T(QStringLiteral("F-IB"))}});
    }
    // Inserts one TA_INPUT_COMPRAS row keyed by reason and condition. Each account value is pasted
    // into the SQL as given, so a caller passes the unquoted text NULL to store a real null, as
    // C_CFI_IMPITC does below.
    static void Motivo(const QString& motivo, const QString& condicion,
                       std::initializer_list<std::pair<const char*, QString>> cuentas) {
        // The two key columns always come first, and the extra columns follow in the order the
        // caller gives them.
        QList<std::pair<const char*, QString>> v{{"IDMOTIVOCPRA", T(motivo)}, {"CONDIVA", T(condicion)}};
        for (const auto& c : cuentas) v.append(c);
        QStringList cols, vals;
        // Names and values are collected into two parallel lists so that the INSERT's column list
        // and its VALUES list line up position by position.
        for (const auto& [c, x] : v) {
            cols << QString::fromLatin1(c);
            vals << x;
        }
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_INPUT_COMPRAS (") + cols.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") + vals.join(QLatin1Char(',')) + QStringLiteral(")"));
    }
};

// Without a reason, the condition picks the VAT column. Condition 2 adds CFI_IVARI1 as the second
// account. Conditions 3 and 6 read CFI_IVARI2, and condition 5 reads CFI_IVARI3. Every other
// condition, including 0 and 8, reads CFI_IVARI and leaves iva2 empty. Defecto sets no ITC column,
// yet itc comes out equal to the internal-tax account D-INT.
TEST_P(Cuentas, CuentaDeIVAPorCondicionSinMotivo) {
    Defecto();
    const struct {
        qint16 condicion;
        const char* iva;
        const char* iva2;
    } casos[] = {{1, "D-IVA", ""},  {2, "D-IVA", "D-IVA1"}, {3, "D-IVA2", ""}, {4, "D-IVA", ""}, {5, "D-IVA3", ""},
                 {6, "D-IVA2", ""}, {7, "D-IVA", ""},       {0, "D-IVA", ""},  {8, "D-IVA", ""}};
    for (const auto& c : casos) {
        const Impuestos i = Compra(c.condicion);
        EXPECT_EQ(i.iva, QString::fromLatin1(c.iva)) << c.condicion;
        EXPECT_EQ(i.iva2, QString::fromLatin1(c.iva2)) << c.condicion;
        EXPECT_EQ(i.percIva, QStringLiteral("D-PIVA"));
        EXPECT_EQ(i.percIb, QStringLiteral("D-PIB"));
        EXPECT_EQ(i.percGan, QStringLiteral("D-PGAN"));
        EXPECT_EQ(i.interno, QStringLiteral("D-INT"));
        EXPECT_EQ(i.itc, QStringLiteral("D-INT"));
        EXPECT_EQ(i.descuento, QStringLiteral("D-DTO"));
    }
    // An empty column of the condition falls back to CFI_IVARI.
    apoyo::Ejecutar(QStringLiteral("UPDATE TA_CUENTASIVA SET CFI_IVARI3 = NULL, CFI_IVARI2 = '  '"));
    // Blanks count as empty here just as NULL does. Condition 5 now meets a NULL CFI_IVARI3, and
    // conditions 3 and 6 meet a CFI_IVARI2 of blanks, so all three get "D-IVA".
    EXPECT_EQ(Compra(5).iva, QStringLiteral("D-IVA"));
    EXPECT_EQ(Compra(3).iva, QStringLiteral("D-IVA"));
    EXPECT_EQ(Compra(6).iva, QStringLiteral("D-IVA"));
    // None of these lookups is passed to the reporter as a failure.
    EXPECT_TRUE(reportes_.isEmpty());
}

TEST_P(Cuentas, ElMotivoGanaYLoVacioSeCompleta) {
    Defecto();
    // The reason row for condition 2 sets some accounts, leaves CFI_IVARNI empty and stores
    // C_CFI_IMPITC as a real NULL. It has no percIb or percGan columns at all.
    Motivo(QStringLiteral("  M1"), QStringLiteral("   2"),
           {{"CFI_IVARI", T(QStringLiteral("M-IVA"))},
            {"CFI_IVARNI", T(QString())},
            {"C_CFI_PERCIVA", T(QStringLiteral("M-PIVA"))},
            {"C_CFI_IMPINT", T(QStringLiteral("M-INT"))},
            {"C_CFI_IMPITC", QStringLiteral("NULL")},
            {"C_CFI_DESCUENTO", T(QStringLiteral("M-DTO"))}});
    Motivo(QStringLiteral("  M1"), QStringLiteral("   1"),
           {{"CFI_IVARI", T(QString())}, {"CFI_IVARNI", T(QStringLiteral("M-NI"))}});
    Sentencias();
    Impuestos i = Compra(2, QStringLiteral(" M1"));
    // Both keys are padded on the left to four characters: the reason " M1" becomes "  M1" and
    // condition 2 becomes "   2". That is why the rows inserted with those padded keys are found.
    EXPECT_TRUE(Ejecutada(QStringLiteral(
        "SELECT * FROM V_TA_INPUT_COMPRAS  with(nolock)  WHERE IDMOTIVOCPRA = '  M1' AND CONDIVA = '   2'")));
    EXPECT_EQ(i.iva, QStringLiteral("M-IVA"));
    EXPECT_EQ(i.iva2, QStringLiteral("D-IVA1"));  // empty CFI_IVARNI
    EXPECT_EQ(i.percIva, QStringLiteral("M-PIVA"));
    // The reason row has no column for this account, so it comes from the default row.
    EXPECT_EQ(i.percIb, QStringLiteral("D-PIB"));
    EXPECT_EQ(i.interno, QStringLiteral("M-INT"));
    EXPECT_EQ(i.itc, QStringLiteral("M-INT"));  // empty ITC takes the internal-tax account
    EXPECT_EQ(i.descuento, QStringLiteral("M-DTO"));
    // Condition 1: the reason's empty VAT account comes from the default row.
    i = Compra(1, QStringLiteral("M1"));
    EXPECT_EQ(i.iva, QStringLiteral("D-IVA"));
    // The M1 row for condition 1 carries CFI_IVARNI = "M-NI", but iva2 is still expected empty,
    // because condition 1 has no second VAT account.
    EXPECT_EQ(i.iva2, QString());
    // An unknown reason: the default row.
    EXPECT_EQ(Compra(2, QStringLiteral("ZZ")).iva, QStringLiteral("D-IVA"));
    // A reason with an apostrophe stays inside its literal.
    Sentencias();
    // "O'1" is padded to " O'1" and its apostrophe is doubled in the query, as the check below
    // shows. No row matches, so the default VAT account comes back.
    EXPECT_EQ(Compra(1, QStringLiteral("O'1")).iva, QStringLiteral("D-IVA"));
    EXPECT_TRUE(Ejecutada(QStringLiteral(
        "SELECT * FROM V_TA_INPUT_COMPRAS  with(nolock)  WHERE IDMOTIVOCPRA = ' O''1' AND CONDIVA = '   1'")));
    EXPECT_TRUE(reportes_.isEmpty());
}

// A default row that sets only CFI_IVARI leaves the internal-tax, ITC and discount accounts to
// configuration: CuentaImpuestoInterno and CuentaDesCuentosRecibidos. When a key is absent, the
// function returns a single blank.
TEST_P(Cuentas, ConfiguracionAlFinal) {
    Insertar(QStringLiteral("TA_CUENTASIVA"), {{"CFI_IVARI", T(QStringLiteral("D-IVA"))}});
    Impuestos i = Compra(1);
    EXPECT_EQ(i.interno, QStringLiteral(" "));  // missing key: one blank
    EXPECT_EQ(i.itc, QStringLiteral(" "));
    EXPECT_EQ(i.descuento, QStringLiteral(" "));
    Configurar(QStringLiteral("CuentaImpuestoInterno"), QStringLiteral("C-INT "));
    Configurar(QStringLiteral("CuentaDesCuentosRecibidos"), QStringLiteral("C-DTO"));
    i = Compra(1);
    // The configured value keeps its trailing blank, unlike the trimmed table accounts, and itc
    // again follows the internal-tax account.
    EXPECT_EQ(i.interno, QStringLiteral("C-INT "));
    EXPECT_EQ(i.itc, QStringLiteral("C-INT "));
    EXPECT_EQ(i.descuento, QStringLiteral("C-DTO"));
}

// With no TA_CUENTASIVA row, every output is empty even though both configuration keys are set.
// The configuration fallback is used only when the default row exists.
TEST_P(Cuentas, SinFilaPorDefectoTodoVacio) {
    Configurar(QStringLiteral("CuentaImpuestoInterno"), QStringLiteral("C-INT"));
    Configurar(QStringLiteral("CuentaDesCuentosRecibidos"), QStringLiteral("C-DTO"));
    const Impuestos i = Compra(2);
    for (const QString& v : {i.iva, i.iva2, i.interno, i.descuento, i.percIva, i.percIb, i.percGan, i.itc})
        EXPECT_EQ(v, QString());
    // The reason's accounts stay.
    Motivo(QStringLiteral("M1"), QStringLiteral("2"), {{"CFI_IVARI", T(QStringLiteral("M-IVA"))}});
    // A reason row still supplies its own account when there is no default row.
    EXPECT_EQ(Compra(2, QStringLiteral("M1")).iva, QStringLiteral("M-IVA"));
}

// Dropping the table makes every read fail. Each call leaves exactly one report.
// ObtieneCuentasRetencion reports under the routine name CuentaIVADF, not its own name.
TEST_P(Cuentas, FallaVaAlReportadorComoCuentaIVACF) {
    apoyo::Ejecutar(QStringLiteral("DROP TABLE TA_CUENTASIVA"));
    Compra(1);
    ASSERT_EQ(reportes_.size(), 1);
    EXPECT_EQ(reportes_[0].rutina, QStringLiteral("CuentaIVACF"));
    QString a, b, c, d;
    ObtieneCuentasRetencion(a, b, c, d, true);
    ASSERT_EQ(reportes_.size(), 2);
    EXPECT_EQ(reportes_[1].rutina, QStringLiteral("CuentaIVADF"));
}

// The boolean selects the CB_ columns (true) or the PG_ columns (false). An empty or blank VAT,
// gross-income or income-tax retention falls back to CFI_RETPERC, CFI_RETIBTOS or CFI_RETIGAN. A
// blank discount falls back to the CuentaDesCuentosObtenidos key.
TEST_P(Cuentas, CuentasDeRetencion) {
    QString iva = QStringLiteral("x"), ib = QStringLiteral("x"), gan = QStringLiteral("x"), dto = QStringLiteral("x");
    ObtieneCuentasRetencion(iva, ib, gan, dto, true);
    // With no row, the three retention accounts are empty while the discount is the single blank
    // used for a missing configuration key.
    EXPECT_EQ(iva, QString());
    EXPECT_EQ(ib, QString());
    EXPECT_EQ(gan, QString());
    EXPECT_EQ(dto, QStringLiteral(" "));
    Configurar(QStringLiteral("CuentaDesCuentosObtenidos"), QStringLiteral("C-DTO"));
    ObtieneCuentasRetencion(iva, ib, gan, dto, false);
    EXPECT_EQ(dto, QStringLiteral("C-DTO"));

    Defecto();
    Sentencias();
    ObtieneCuentasRetencion(iva, ib, gan, dto, true);
    // The retention accounts are read with this exact query, which has no WHERE clause.
    EXPECT_TRUE(Ejecutada(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  ")));
    EXPECT_EQ(QStringList({iva, ib, gan, dto}), QStringList({"CB-IVA", "CB-IB", "CB-GAN", "CB-DTO"}));
    ObtieneCuentasRetencion(iva, ib, gan, dto, false);
    EXPECT_EQ(QStringList({iva, ib, gan, dto}), QStringList({"PG-IVA", "PG-IB", "PG-GAN", "PG-DTO"}));
    apoyo::Ejecutar(
        QStringLiteral("UPDATE TA_CUENTASIVA SET CB_RETIVA = NULL, PG_RETIB = '', CB_RETGAN = ' ', "
                       "CB_DESCUENTO = '   '"));
    ObtieneCuentasRetencion(iva, ib, gan, dto, true);
    // Worked trace on the CB side. CB_RETIVA NULL gives F-IVA, and CB_RETGAN ' ' gives F-GAN.
    // CB_DESCUENTO '   ' gives the C-DTO configured earlier. CB_RETIB was left untouched and keeps
    // CB-IB.
    EXPECT_EQ(QStringList({iva, ib, gan, dto}), QStringList({"F-IVA", "CB-IB", "F-GAN", "C-DTO"}));
    ObtieneCuentasRetencion(iva, ib, gan, dto, false);
    // On the PG side only PG_RETIB was emptied, so it alone falls back, to F-IB.
    EXPECT_EQ(QStringList({iva, ib, gan, dto}), QStringList({"PG-IVA", "F-IB", "PG-GAN", "PG-DTO"}));
}

TEST_P(Cuentas, MediosDePago) {
    auto cuenta = [](const char* codigo, const char* opcional, const char* descripcion, const char* medio,
                     const char* vista) {
        // Every account is inserted with TITULO 0.
        Insertar(QStringLiteral("MA_CUENTAS"), {{"Codigo", T(QString::fromLatin1(codigo))},
                                                {"CodigoOpcional", T(QString::fromLatin1(opcional))},
                                                {"Descripcion", T(QString::fromLatin1(descripcion))},
                                                {"MedioDePago", T(QString::fromLatin1(medio))},
                                                {"TipoVista", T(QString::fromLatin1(vista))},
                                                {"TITULO", QStringLiteral("0")}});
    };
    // The cash account's medium is the lower-case "ef" and its description is padded. Later checks
    // expect a match and "Caja", so the medium comparison ignores case and the description is
    // trimmed.
    cuenta("1.1.01", "CAJA", " Caja ", "ef", "");
    cuenta("1.1.02", "RETG", "Ret. Ganancias", "RO", "");
    cuenta("1.1.03", "BCO", "Banco Cheques", "CH", "BC");
    cuenta("1.1.04", "CHQ", "Cheques de terceros", "CH", "");
    cuenta("1.1.05", "DEB", "Banco Debito", "DB", "BC");
    cuenta("1.1.06", "TARJ", "Tarjeta", "TJ", "");
    cuenta("1.1.07", "OTRO", "Sin codigo opcional", "EF", "");

    // The description starts as "previa" so that each check shows whether the predicate overwrote
    // it.
    QString d = QStringLiteral("previa");
    // Both codes empty: false, no read; the cash test clears the description.
    Sentencias();
    EXPECT_FALSE(EsCuentaEfectivo(QString(), d, QString()));
    EXPECT_EQ(d, QString());
    // Because both codes were empty, no statement was issued.
    EXPECT_TRUE(Sentencias().isEmpty());

    EXPECT_TRUE(EsCuentaEfectivo(QString(), d, QStringLiteral("1.1.01 ")));
    EXPECT_EQ(d, QStringLiteral("Caja"));
    EXPECT_TRUE(EsCuentaEfectivo(QStringLiteral(" RETG "), d, QString()));  // a retention counts as cash
    EXPECT_EQ(d, QStringLiteral("Ret. Ganancias"));
    // An optional code that is some account's code: found by BuscarCuenta's second query.
    EXPECT_TRUE(EsCuentaEfectivo(QStringLiteral("1.1.07"), d, QString()));
    EXPECT_EQ(d, QStringLiteral("Sin codigo opcional"));
    // A cheque account is not cash, yet its description is still written.
    EXPECT_FALSE(EsCuentaEfectivo(QStringLiteral("CHQ"), d, QString()));
    EXPECT_EQ(d, QStringLiteral("Cheques de terceros"));
    // A code of blanks is looked up as the empty code; the optional code is not tried.
    EXPECT_FALSE(EsCuentaEfectivo(QStringLiteral("CAJA"), d, QStringLiteral("  ")));
    // The empty code matches nothing, so the description is cleared.
    EXPECT_EQ(d, QString());

    QString codigo;
    d = QStringLiteral("previa");
    // A bank cheque account needs medium CH and view BC. The account found through the optional
    // code has its code written into codigo.
    EXPECT_TRUE(EsCuentaBancoCheque(QStringLiteral("BCO"), codigo, QString(), d));
    EXPECT_EQ(codigo, QStringLiteral("1.1.03"));
    EXPECT_EQ(d, QStringLiteral("Banco Cheques"));
    codigo = QStringLiteral("1.1.04");
    EXPECT_FALSE(EsCuentaBancoCheque(QString(), codigo, QString(), d));  // a cheque account that is no bank
    EXPECT_EQ(d, QStringLiteral("Cheques de terceros"));
    EXPECT_EQ(codigo, QStringLiteral("1.1.04"));
    // A blank optional code is looked up as such, and the code is not tried.
    codigo = QStringLiteral("1.1.03");
    d = QStringLiteral("previa");
    EXPECT_FALSE(EsCuentaBancoCheque(QStringLiteral(" "), codigo, QString(), d));
    // Unlike the cash predicate, a failed lookup here leaves both the description and codigo
    // untouched.
    EXPECT_EQ(d, QStringLiteral("previa"));
    EXPECT_EQ(codigo, QStringLiteral("1.1.03"));
    // The optional-code lookup of the other tests reads CodigoOpcional only.
    EXPECT_FALSE(EsCuentaCheque(QStringLiteral("1.1.04"), d, QString()));
    EXPECT_EQ(d, QStringLiteral("previa"));

    codigo.clear();
    // The lower-case "deb" still finds the account whose optional code is DEB.
    EXPECT_TRUE(EsCuentaDebito(QStringLiteral("deb"), codigo, QString(), d));
    EXPECT_EQ(codigo, QStringLiteral("1.1.05"));
    EXPECT_TRUE(EsCuentaCheque(QStringLiteral("CHQ"), d, QString()));
    // Found by account code, 1.1.03 has medium CH and view BC and still counts as a cheque
    // account, so this predicate ignores the view.
    EXPECT_TRUE(EsCuentaCheque(QString(), d, QStringLiteral("1.1.03")));
    EXPECT_TRUE(EsCuentaTarjeta(QString(), d, QStringLiteral("1.1.06")));
    EXPECT_EQ(d, QStringLiteral("Tarjeta"));
    // The whole quoted text is taken as one optional code. It matches no account, the result is
    // false and the description stays as it was.
    EXPECT_FALSE(EsCuentaTarjeta(QStringLiteral("x' OR '1'='1"), d, QString()));
    EXPECT_EQ(d, QStringLiteral("Tarjeta"));
}

// Every test in the suite runs once for each value of prueba::Motores(), named by
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Cuentas, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
