// The distribution dialog without its window: loading, the confirmation
// rule, the cell checks, the totals on accept, the template list and the
// cell editor's keys.
#include "tests/accounting/ccosto/apoyo/ApoyoCCosto.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "library/consulta/clsConsulta.h"

using namespace lumbra;

namespace {

// Parses with ValorMoneda under the fixture's regional defaults (decimal comma), so "1234,5" reads
// as 1234.5.
Moneda M(const char* texto) { return ValorMoneda(QString::fromLatin1(texto)); }

// The grid's data rows as "line|code|description|percentage|amount".
QStringList Filas(const FrmConfirmaCCosto& f) {
    // Row 0 is the header and is skipped. Five columns are joined per data row.
    QStringList r;
    for (int i = 1; i < f.FgCCosto.Rows(); ++i) {
        QStringList c;
        for (int j = 0; j < 5; ++j) c << f.FgCCosto.TextMatrix(i, j);
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

void PonerFilas(FrmConfirmaCCosto& f, const QList<QStringList>& filas) {
    // The grid is reset first, then sized to the data rows plus the header. Cells a short row does
    // not give stay as the reset left them.
    f.MSFLEX_InicializaCC();
    f.FgCCosto.SetRows(int(filas.size()) + 1);
    for (int i = 0; i < filas.size(); ++i)
        for (int j = 0; j < filas[i].size(); ++j) f.FgCCosto.SetTextMatrix(i + 1, j, filas[i][j]);
}

// A lookup that shows nothing. It records the query it was given and answers with respuesta, so an
// empty respuesta behaves as a cancelled lookup.
class ConsultaFija : public clsConsulta {
public:
    QString respuesta;
    QString origenVisto;
    void Mostrar(const QString& origen, const QStringList*, const QString&, const QString&, const QString&,
                 const QString&, int, const QString&) override {
        origenVisto = origen;
        Resultado = respuesta;
    }
};

}  // namespace

class Dialogo : public prueba::BaseCCosto {
protected:
    void Preparar() override {
        // The form is built after the master rows are in, because Form_Load fills the template
        // list from them.
        f = std::make_unique<FrmConfirmaCCosto>();
        f->Form_Load();
    }
    void TearDown() override {
        // The form is destroyed before the base teardown disconnects.
        f.reset();
        BaseCCosto::TearDown();
    }
    QStringList Mensajes() const {
        QStringList r;
        for (const auto& m : entorno->mensajes) r << m.texto;
        return r;
    }
    // Validates one cell of row `fila` as the editor does.
    void Validar(int fila, int columna, const QString& texto) {
        // The grid's current cell is moved to the target before the editor text is set and
        // checked.
        f->FgCCosto.SetRow(fila);
        f->FgCCosto.SetCol(columna);
        f->txtEdit2.Text = texto;
        f->TextPropiedades(f->txtEdit2, columna);
        f->CampoValida(f->txtEdit2);
    }
    std::unique_ptr<FrmConfirmaCCosto> f;
};

TEST_P(Dialogo, CargaLasFilasPropiasDeLaCuenta) {
    // The split is 60/40 of 1234,5: 1234,5 × 0,60 = 740,70 and 1234,5 × 0,40 = 493,80. Index -1
    // means no template was selected.
    EXPECT_TRUE(f->CargarCcostos(QStringLiteral("5101"), M("1234,5")));
    EXPECT_TRUE(f->gHayCCostos);
    EXPECT_EQ(f->CuentaCC, QStringLiteral("5101"));
    EXPECT_EQ(f->lblCuenta, QStringLiteral("5101 Gastos generales"));
    EXPECT_EQ(f->lblImporte, QStringLiteral("1234,5"));
    EXPECT_EQ(Filas(*f), (QStringList{QStringLiteral("1|A1|Administracion|60,00|740,70"),
                                      QStringLiteral("2|B2|Ventas|40,00|493,80")}));
    EXPECT_EQ(f->cboTablasDistIndice, -1);
    EXPECT_EQ(f->FgCCosto.TextMatrix(0, 2), QStringLiteral("Descripci\u00f3n"));
}

TEST_P(Dialogo, PlantillaDeLaCuentaOPedida) {
    // The list's element 0 is blank. The template code keeps its padding in the list text.
    ASSERT_EQ(f->cboTablasDist, (QStringList{QString(), QStringLiteral("   7    - Reparto - Fijo")}));
    // Account 5102 has CC_DIST '   7', so the template is chosen and 100 splits 50,00 and 50,00.
    EXPECT_TRUE(f->CargarCcostos(QStringLiteral("5102"), M("100")));
    EXPECT_EQ(f->cboTablasDistIndice, 1);
    EXPECT_EQ(Filas(*f), (QStringList{QStringLiteral("1|A1|Administracion|50,00|50,00"),
                                      QStringLiteral("2|B2|Ventas|50,00|50,00")}));

    // A template named by the caller wins over the account's own rows.
    FrmConfirmaCCosto g;
    g.Form_Load();
    // The unpadded "7" matches the stored '   7'.
    EXPECT_TRUE(g.CargarCcostos(QStringLiteral("5101"), M("100"), QStringLiteral("7")));
    EXPECT_EQ(Filas(g).size(), 2);
    EXPECT_EQ(g.FgCCosto.TextMatrix(1, 3), QStringLiteral("50,00"));
    EXPECT_EQ(g.cboTablasDistIndice, 1);

    // A template without rows: no fall-back to the account's own rows.
    FrmConfirmaCCosto h;
    h.Form_Load();
    // Template "8" has no rows, so loading fails instead of using the account's 60/40 rows.
    EXPECT_FALSE(h.CargarCcostos(QStringLiteral("5101"), M("100"), QStringLiteral("8")));
    EXPECT_FALSE(h.gHayCCostos);
}

TEST_P(Dialogo, SinFilas) {
    PonerFilas(*f, {{QStringLiteral("1"), QStringLiteral("A1")}});
    // Blanks only: nothing touched, the account remembered as passed.
    EXPECT_FALSE(f->CargarCcostos(QStringLiteral("   "), M("10")));
    EXPECT_EQ(f->CuentaCC, QStringLiteral("   "));
    EXPECT_EQ(f->lblCuenta, QString());
    // USACCOSTOS alone: admitted, labels set, grid untouched.
    EXPECT_TRUE(f->CargarCcostos(QStringLiteral("5104"), M("10")));
    EXPECT_FALSE(f->gHayCCostos);
    EXPECT_EQ(f->lblCuenta, QStringLiteral("5104 Sueldos"));
    EXPECT_EQ(Filas(*f).size(), 1);
    // Nothing at all.
    EXPECT_FALSE(f->CargarCcostos(QStringLiteral("5103"), M("10")));
    EXPECT_FALSE(f->gHayCCostos);
}

// With VARIABLEPORUD set, the user's unit picks the account's per-unit rows. Unit "2" matches the
// stored '   2', so all 80 go to C3.
TEST_P(Dialogo, RepartoPorUnidadDeNegocio) {
    Ejecutar(QStringLiteral("UPDATE MA_CUENTASCCOSTO SET VARIABLEPORUD = 1 WHERE CODIGO = '5101'"));
    Ejecutar(QStringLiteral(
        "INSERT INTO MA_CUENTASCCOSTO_UNEG (CODIGO,UNEGOCIO,CCOSTO,PORCENTAJE) VALUES ('5101','   2','  C3',100)"));
    const QString antes = ConfiguracionGlobal.UnidadNegocioUsuario;
    ConfiguracionGlobal.UnidadNegocioUsuario = QStringLiteral("2");
    EXPECT_TRUE(f->CargarCcostos(QStringLiteral("5101"), M("80")));
    EXPECT_EQ(Filas(*f), QStringList{QStringLiteral("1|C3|Planta|100,00|80,00")});
    // A unit without rows of its own falls back to the account's split.
    ConfiguracionGlobal.UnidadNegocioUsuario = QStringLiteral("   1");
    EXPECT_TRUE(f->CargarCcostos(QStringLiteral("5101"), M("80")));
    EXPECT_EQ(Filas(*f).size(), 2);
    // Restores the global unit for the tests that follow.
    ConfiguracionGlobal.UnidadNegocioUsuario = antes;
}

TEST_P(Dialogo, CargaDesdeElScriptActual) {
    // A statement written for account 9999 and percentage 12.345. The second statement is the same
    // with A1 and 87.655.
    const QString s1 = QStringLiteral(
        "INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,MES_OPERATIVO,"
        "CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES ('2024',57,'D','  VT','   1','01/03/2024',3,'9999',2,'B2',"
        "12.345,0)");
    const QString s2 = QString(s1).replace(QStringLiteral("'B2',12.345"), QStringLiteral("'A1',87.655"));
    EXPECT_TRUE(f->CargarCcostos(QStringLiteral("5101"), M("200"), QString(),
                                 s1 + QStringLiteral("\r\n") + s2 + QStringLiteral("\r\n")));
    EXPECT_TRUE(f->gHayCCostos);
    // Another account's statements load too; the percentage keeps its three
    // decimals when read (12.345 is not twelve thousand).
    EXPECT_EQ(Filas(*f), (QStringList{QStringLiteral("0|B2|Ventas|12,34|24,69"),
                                      QStringLiteral("1|A1|Administracion|87,66|175,31")}));
    FrmConfirmaCCosto g;
    g.Form_Load();
    EXPECT_TRUE(g.CargarCcostos(QStringLiteral("5103"), M("200"), QString(),
                                QStringLiteral("\r\n") + s1 + QStringLiteral("\r\n")));
    // With a blank line before the statement, the loaded row's line number is 1 instead of 0.
    EXPECT_EQ(g.FgCCosto.TextMatrix(1, 0), QStringLiteral("1"));
}

TEST_P(Dialogo, ScriptConApostrofesIdaYVuelta) {
    // A code with an apostrophe written into the statements by the dialog
    // loads back from that script as the same code.
    Ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO,DESCRIPCION,Titulo) VALUES ('O''1','Oficina',0)"));
    f->CuentaCC = QStringLiteral("5101");
    f->lblImporte = QStringLiteral("100");
    PonerFilas(*f, {{"1", "O'1", "", "100", "100"}});
    const QString script =
        f->SCriptCCosto(QStringLiteral("2024"), QStringLiteral("57"), QStringLiteral("D"), QStringLiteral("  VT"),
                        QStringLiteral("   1"), QStringLiteral("01/03/2024"), QStringLiteral("1"));
    // The statement must carry the code with its apostrophe doubled.
    ASSERT_TRUE(script.contains(QStringLiteral("'O''1'")));
    FrmConfirmaCCosto g;
    g.Form_Load();
    ASSERT_TRUE(g.CargarCcostos(QStringLiteral("5101"), M("100"), QString(), script));
    EXPECT_EQ(Filas(g), QStringList{QStringLiteral("0|O'1|Oficina|100,00|100,00")});
    // And the statement stores the code as typed.
    Ejecutar(prueba::Sentencias(script).at(0));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CCosto FROM MV_ASIENTOSCCOSTO")), QStringLiteral("O'1"));
}

TEST_P(Dialogo, CadaFilaRedondeaSola) {
    // Three rows of 33,33 % each. Every amount is 33,33 of 100, and the missing 0,01 is not added
    // to any row.
    Ejecutar(QStringLiteral("DELETE FROM MA_CUENTASCCOSTO"));
    for (const char* cc : {"  A1", "  B2", "  C3"})
        Ejecutar(QStringLiteral("INSERT INTO MA_CUENTASCCOSTO (CODIGO,CCOSTO,PORCENTAJE) VALUES ('5101','%1',33.33)")
                     .arg(QLatin1String(cc)));
    EXPECT_TRUE(f->CargarCcostos(QStringLiteral("5101"), M("100")));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(f->FgCCosto.TextMatrix(r, 4), QStringLiteral("33,33"));
}

TEST_P(Dialogo, ReglaDeConfirmacion) {
    // Template with its flag set: never shown, whatever the grid holds.
    f->CargarCcostos(QStringLiteral("5102"), M("100"));
    f->FgCCosto.SetTextMatrix(1, 3, QStringLiteral("10"));
    EXPECT_FALSE(f->Pideconfirmacion());
    // Account flag cleared: shown without looking at the grid.
    f->CargarCcostos(QStringLiteral("5101"), M("100"));
    // Account 5101's rows have Pideconfirmacion 0.
    EXPECT_TRUE(f->Pideconfirmacion());
    // No account row at all.
    f->CuentaCC = QStringLiteral("7777");
    EXPECT_TRUE(f->Pideconfirmacion());

    Ejecutar(QStringLiteral("UPDATE MA_CUENTASCCOSTO SET Pideconfirmacion = 1"));
    // Each case sets 5101's rows to the listed percentages of 100. The running sums in the
    // comments match each percentage rounded to a whole number with halves going to the even
    // number (25,5 to 26, 24,5 to 24, 50,5 to 50, 49,5 to 50). The dialog is expected whenever
    // that sum is not 100, as with 60 and 30 making 90.
    struct Caso {
        QStringList porcentajes;
        bool mostrar;
    } casos[] = {
        {{"60", "40"}, false},
        {{"33,33", "33,33", "33,34"}, true},  // 33, 66, 99
        {{"25,5", "24,5", "50"}, false},      // 26, 50, 100
        {{"50,5", "49,5"}, false},            // 50, 100
        {{"60", "30"}, true},
    };
    for (const Caso& c : casos) {
        QList<QStringList> filas;
        const char* codigos[] = {"A1", "B2", "C3"};
        for (int i = 0; i < c.porcentajes.size(); ++i) {
            // Each row's amount is its share of 100, for example 33,34 % giving 33,34.
            const Moneda importe = M("100") * ValorMoneda(c.porcentajes[i]) / Moneda(100);
            filas << QStringList{QString::number(i + 1), QLatin1String(codigos[i]), QString(), c.porcentajes[i],
                                 importe.Texto()};
        }
        // Account and total are set again before each case.
        f->CuentaCC = QStringLiteral("5101");
        f->lblImporte = QStringLiteral("100");
        PonerFilas(*f, filas);
        EXPECT_EQ(f->Pideconfirmacion(), c.mostrar) << c.porcentajes.join(QLatin1Char(' ')).toStdString();
    }
    // Rows without a code or without a positive percentage are left out.
    PonerFilas(*f,
               {{QStringLiteral("1"), QStringLiteral("A1"), QString(), QStringLiteral("100"), QStringLiteral("100")},
                {QStringLiteral("2"), QString(), QString(), QStringLiteral("50"), QString()},
                {QStringLiteral("3"), QStringLiteral("B2"), QString(), QStringLiteral("0"), QString()}});
    EXPECT_FALSE(f->Pideconfirmacion());
    // A bad code shows its message and asks for the dialog.
    PonerFilas(*f,
               {{QStringLiteral("1"), QStringLiteral("ZZ"), QString(), QStringLiteral("100"), QStringLiteral("100")}});
    entorno->mensajes.clear();
    EXPECT_TRUE(f->Pideconfirmacion());
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El Centro de Costo ingresado es inexistente.")});
}

TEST_P(Dialogo, ChequeoDePorcentajeEImporte) {
    // Percentages and amounts are checked against a total of 300.
    f->lblImporte = QStringLiteral("300");
    struct Caso {
        int columna;
        const char* ccosto;
        const char* texto;
        const char* mensaje;  // "" = passes
        const char* editor;   // editor text afterwards
        const char* otra;     // the recomputed cell (column 4 or 3)
    } casos[] = {
        {3, "A1", "33,333", "", "33,33", "100,00"},
        {3, "A1", "0", "", "0,00", "0,00"},
        {3, "A1", "100", "", "100,00", "300,00"},
        {3, "A1", "-1", "El porcentaje debe ser un valor entre 0 y 100!!!", "-1", ""},
        {3, "A1", "100,5", "El porcentaje debe ser un valor entre 0 y 100!!!", "100,5", ""},
        {3, "A1", "abc", "Debe ingresar un valor num\u00e9rico!!!", "abc", ""},
        {3, "A1", "", "Debe ingresar un porcentaje!!!", "", ""},
        {3, "", "", "", "", ""},
        {4, "A1", "75", "", "75,00", "25,00"},
        {4, "A1", "300", "", "300,00", "100,00"},
        {4, "A1", "300,01", "El importe no puede ser mayor al importe total!!!", "300,01", ""},
        {4, "A1", "0", "", "0,00", "0,00"},
        {4, "A1", "-5", "Debe ingresar un valor positivo!!!", "-5", ""},
        {4, "A1", "", "Debe ingresar un importe!!!", "", ""},
        {4, "", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        PonerFilas(*f, {{QStringLiteral("1"), QString::fromUtf8(c.ccosto), QString(), QString(), QString()}});
        entorno->mensajes.clear();
        Validar(1, c.columna, QString::fromUtf8(c.texto));
        const QString mensaje = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(f->ErrorCampo(), !mensaje.isEmpty()) << c.texto;
        EXPECT_EQ(Mensajes(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje}) << c.texto;
        EXPECT_EQ(f->txtEdit2.Text, QString::fromUtf8(c.editor)) << c.texto;
        EXPECT_EQ(f->FgCCosto.TextMatrix(1, c.columna == 3 ? 4 : 3), QString::fromUtf8(c.otra)) << c.texto;
    }
    // Title and style are checked on the first recorded message only, if any was recorded.
    if (!entorno->mensajes.isEmpty()) {
        EXPECT_EQ(entorno->mensajes.at(0).titulo, QStringLiteral("Aviso al operador..."));
        EXPECT_EQ(entorno->mensajes.at(0).estilo, EstiloCritico);
    }
}

TEST_P(Dialogo, FallaDentroDelChequeoRechazaLaCelda) {
    // The percentage of an amount cannot be computed on a zero total: the
    // failure goes to the library's reporter, and a check that did not run to
    // its end refuses the cell whether the operator leaves or goes on past it.
    for (int respuesta : {3, 5}) {
        int reportes = 0;
        clsDatos::SetManejadorError([&](const ErrorLibreria&, int, const QString& rutina) {
            EXPECT_EQ(rutina, QStringLiteral("CAMPO_VALIDA"));
            ++reportes;
            return respuesta;
        });
        // An amount of 0 on a total of 0 makes the percentage a division by zero.
        f->lblImporte = QStringLiteral("0");
        PonerFilas(*f, {{QStringLiteral("1"), QStringLiteral("A1"), QString(), QString(), QString()}});
        Validar(1, 4, QStringLiteral("0"));
        // The handler is removed before the next answer, or the closure would outlive this loop
        // pass.
        clsDatos::SetManejadorError(nullptr);
        EXPECT_EQ(reportes, 1) << respuesta;
        EXPECT_TRUE(f->ErrorCampo()) << respuesta;
    }
}

TEST_P(Dialogo, ChequeoDeCentroDeCosto) {
    struct Caso {
        QList<QStringList> filas;
        int fila;
        const char* texto;
        const char* mensaje;
        const char* descripcion;
    } casos[] = {
        {{{"1", "", "", "", ""}}, 1, "a1", "", "Administracion"},
        {{{"1", "", "", "", ""}}, 1, "ZZ", "El Centro de Costo ingresado es inexistente.", ""},
        {{{"1", "", "", "", ""}}, 1, "T9", "El centro de Costos es Titulo, seleccione otro!", "Titulo"},
        {{{"1", "", "", "", "10"}}, 1, "", "Debe ingresar un Centro de Costo.", ""},
        {{{"1", "", "", "", ""}}, 1, "", "", ""},
        {{{"1", "", "", "", ""}, {"7", "A1 ", "", "", ""}},
         1,
         "a1",
         "El Centro de Costo se repite en la l\u00ednea 7",
         "Administracion"},
        {{{"1", "", "", "", ""}, {"2", "", "", "", ""}}, 2, "", "El Centro de Costo se repite en la l\u00ednea 1", ""},
    };
    for (const Caso& c : casos) {
        PonerFilas(*f, c.filas);
        entorno->mensajes.clear();
        Validar(c.fila, 1, QString::fromUtf8(c.texto));
        const QString mensaje = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(Mensajes(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje}) << c.texto;
        EXPECT_EQ(f->ErrorCampo(), !mensaje.isEmpty()) << c.texto;
        EXPECT_EQ(f->FgCCosto.TextMatrix(c.fila, 2), QString::fromUtf8(c.descripcion)) << c.texto;
    }
}

TEST_P(Dialogo, AceptarConLosTotales) {
    bool oculto = false;
    f->AlOcultar = [&] { oculto = true; };
    // The total is 1000. gCancelar is set beforehand, so only a successful accept clears it.
    f->lblImporte = QStringLiteral("1000");
    f->gCancelar = true;
    // 999.90 is within 0.5 of 1000 although the percentages sum 99.99.
    PonerFilas(*f, {{"1", "A1", "", "15,00", "150,00"}, {"2", "B2", "", "84,99", "849,90"}});
    f->cmdAceptar_Click();
    EXPECT_TRUE(oculto);
    EXPECT_FALSE(f->gCancelar);
    EXPECT_TRUE(entorno->mensajes.isEmpty());

    // Exactly 0.5 short: the limits message, the dialog stays.
    oculto = false;
    f->gCancelar = true;
    // 500 + 499,5 = 999,50, exactly 0,5 short. It is refused, so the allowed gap is strictly below
    // 0,5. F2 (key 113) takes the same path as the accept button.
    PonerFilas(*f, {{"1", "A1", "", "50", "500"}, {"2", "B2", "", "49,95", "499,5"}});
    f->Form_KeyDown(113);
    EXPECT_FALSE(oculto);
    EXPECT_TRUE(f->gCancelar);
    ASSERT_EQ(entorno->mensajes.size(), 1);
    EXPECT_EQ(entorno->mensajes.at(0).titulo, QStringLiteral("ATENCI\u00d3N"));
    EXPECT_EQ(entorno->mensajes.at(0).estilo, EstiloCritico);
    EXPECT_EQ(entorno->mensajes.at(0).texto,
              QStringLiteral("LOS DATOS EST\u00c1N FUERA DE LOS L\u00cdMITES ESPERADOS!!!\r\n\r\nValores esperados:\r\n"
                             "    Porcentaje = 100.000\r\n    Importe = 1000,00\r\nValores resultantes:\r\n"
                             "    Porcentaje = 99,95\r\n    Importe = 999,50\r\n\r\n"
                             "Por favor corrija los datos y vuelva a intentarlo."));

    // A bad code in row 2 stops at its message; no limits message.
    entorno->mensajes.clear();
    // Row 1 is valid. The check stops at row 2's code and leaves the cursor on row 2.
    PonerFilas(*f, {{"1", "A1", "", "50", "500"}, {"2", "ZZ", "", "10", "1"}});
    f->cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El Centro de Costo ingresado es inexistente.")});
    EXPECT_EQ(f->FgCCosto.Row(), 2);

    // Cancel.
    f->CmdCancelar_Click();
    EXPECT_TRUE(f->gCancelar);
    EXPECT_TRUE(oculto);
}

TEST_P(Dialogo, AceptarCompruebaTodasLasColumnas) {
    // A percentage or an amount that the cell check refuses cannot reach the
    // statements through accept; nothing is recomputed by the check.
    bool oculto = false;
    f->AlOcultar = [&] { oculto = true; };
    f->lblImporte = QStringLiteral("100");
    struct Caso {
        QList<QStringList> filas;
        const char* mensaje;
        int fila, columna;
    } casos[] = {
        {{{"1", "A1", "", "150", "100"}}, "El porcentaje debe ser un valor entre 0 y 100!!!", 1, 3},
        {{{"1", "A1", "", "60", "60"}, {"2", "B2", "", "x", "40"}}, "Debe ingresar un valor num\u00e9rico!!!", 2, 3},
        {{{"1", "A1", "", "60", "60"}, {"2", "B2", "", "40", "-40"}}, "Debe ingresar un valor positivo!!!", 2, 4},
        {{{"1", "A1", "", "100", ""}}, "Debe ingresar un importe!!!", 1, 4},
    };
    for (const Caso& c : casos) {
        PonerFilas(*f, c.filas);
        entorno->mensajes.clear();
        f->gCancelar = true;
        f->cmdAceptar_Click();
        EXPECT_FALSE(oculto) << c.mensaje;
        EXPECT_TRUE(f->gCancelar) << c.mensaje;
        EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(f->FgCCosto.Row(), c.fila) << c.mensaje;
        EXPECT_EQ(f->FgCCosto.Col(), c.columna) << c.mensaje;
    }
    // Valid cells stay as typed: 33,333 % with 33,33 keeps both texts.
    PonerFilas(*f, {{"1", "A1", "", "33,333", "33,33"}, {"2", "B2", "", "66,667", "66,67"}});
    entorno->mensajes.clear();
    f->cmdAceptar_Click();
    EXPECT_TRUE(oculto);
    EXPECT_TRUE(entorno->mensajes.isEmpty());
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 3), QStringLiteral("33,333"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 4), QStringLiteral("33,33"));
}

TEST_P(Dialogo, ListaDePlantillas) {
    f->lblImporte = QStringLiteral("300");
    // Selecting template 1 with a total of 300 gives 150,00 per row. The percentages stay as
    // stored ("50"), while the amounts are formatted.
    f->SeleccionarTablaDist(1);
    EXPECT_EQ(Filas(*f),
              (QStringList{QStringLiteral("1|A1|Administracion|50|150,00"), QStringLiteral("2|B2|Ventas|50|150,00")}));
    // Index 0 is the blank entry and leaves only the header row.
    f->SeleccionarTablaDist(0);
    EXPECT_EQ(f->FgCCosto.Rows(), 1);
}

TEST_P(Dialogo, CargaDesdeUnRecordset) {
    f->lblImporte = QStringLiteral("50");
    PonerFilas(*f, {{"1", "C3"}});
    // An empty recordset leaves the grid's earlier row in place.
    RecordsetPtr vacio = CrearRecordset({QStringLiteral("CCOSTO"), QStringLiteral("PORCENTAJE")}, {});
    f->CargarCcostosEdit(*vacio);
    EXPECT_EQ(Filas(*f).size(), 1);
    RecordsetPtr rs = CrearRecordset({QStringLiteral("CCOSTO"), QStringLiteral("PORCENTAJE")},
                                     {{QStringLiteral(" B2"), 20}, {QStringLiteral("A1"), 80}});
    f->CargarCcostosEdit(*rs);
    EXPECT_EQ(Filas(*f), (QStringList{QStringLiteral("1|B2|Ventas|20,00|10,00"),
                                      QStringLiteral("2|A1|Administracion|80,00|40,00")}));
}

TEST_P(Dialogo, CargaDesdeUnRecordsetEmpiezaPorElPrimero) {
    // A recordset handed over past its first record (in memory, and a
    // forward-only query of the database) is loaded from its first record.
    f->lblImporte = QStringLiteral("50");
    // The recordset is moved past its first record before being handed over.
    RecordsetPtr memoria = CrearRecordset({QStringLiteral("CCOSTO"), QStringLiteral("PORCENTAJE")},
                                          {{QStringLiteral("B2"), 20}, {QStringLiteral("A1"), 80}});
    memoria->MoveNext();
    f->CargarCcostosEdit(*memoria);
    EXPECT_EQ(Filas(*f), (QStringList{QStringLiteral("1|B2|Ventas|20,00|10,00"),
                                      QStringLiteral("2|A1|Administracion|80,00|40,00")}));

    RecordsetPtr consulta = Datos().AbrirRecordset(
        QStringLiteral("SELECT CCOSTO, PORCENTAJE FROM MA_CUENTASCCOSTO WHERE CODIGO = '5101' ORDER BY CCOSTO"), 0, 1);
    consulta->MoveNext();
    ASSERT_FALSE(consulta->Eof());
    f->CargarCcostosEdit(*consulta);
    // Both rows load, A1 first, so the forward-only query was read from its start.
    EXPECT_EQ(Filas(*f), (QStringList{QStringLiteral("1|A1|Administracion|60,00|30,00"),
                                      QStringLiteral("2|B2|Ventas|40,00|20,00")}));
    Datos().CerrarRecordset(consulta);
}

TEST_P(Dialogo, ParametroAdicionalVacioLeeCero) {
    const QString antes = ParametroAdicional;
    // Form_Load turns an empty value into "0" and upper-cases any other value.
    ParametroAdicional = QString();
    FrmConfirmaCCosto g;
    g.Form_Load();
    EXPECT_EQ(ParametroAdicional, QStringLiteral("0"));
    ParametroAdicional = QStringLiteral("abc");
    g.Form_Load();
    EXPECT_EQ(ParametroAdicional, QStringLiteral("ABC"));
    // ParametroAdicional is global and is restored for the tests that follow.
    ParametroAdicional = antes;
}

TEST_P(Dialogo, AbrirRecordsetSoloNombresDeTabla) {
    int reportes = 0;
    clsDatos::SetManejadorError([&](const ErrorLibreria&, int, const QString& rutina) {
        EXPECT_EQ(rutina, QStringLiteral("Abrir Recordser"));
        ++reportes;
        return 3;
    });
    // A plain table name opens without a report.
    f->AbrirRecordset(QStringLiteral("TA_CCOSTO"));
    EXPECT_EQ(reportes, 0);
    // Text that is more than a table name is reported under the routine name "Abrir Recordser" and
    // not run. The count of 4 confirms the DELETE never ran.
    f->AbrirRecordset(QStringLiteral("TA_CCOSTO; DELETE FROM TA_CCOSTO"));
    EXPECT_EQ(reportes, 1);
    clsDatos::SetManejadorError(nullptr);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO")), QStringLiteral("4"));
}

// ---------------------------------------------------------------- editor

class Editor : public Dialogo {
protected:
    // Every editor test starts on a total of 300, rows A1 and B2 at 50 % each, with the cursor on
    // row 1's percentage.
    void SetUp() override {
        Dialogo::SetUp();
        if (HasFatalFailure()) return;
        f->lblImporte = QStringLiteral("300");
        PonerFilas(*f, {{"1", "A1", "Administracion", "50,00", "150,00"}, {"2", "B2", "Ventas", "50,00", "150,00"}});
        f->CambiarCelda(1, 3);
    }
    // Types a text into the open editor.
    void Teclear(const QString& texto) {
        // KeyPress returns the key to keep, possibly changed, or 0 to drop it. Only kept keys are
        // added to the editor text.
        for (QChar c : texto) {
            const int k = f->txtEdit2_KeyPress(c.unicode());
            if (k) f->txtEdit2.Text += QChar(k);
        }
    }
};

TEST_P(Editor, AbrirReemplazaOConserva) {
    // A key opens the editor with that key replacing the cell text and the caret after it.
    f->FgCCosto_KeyPress('7');
    EXPECT_TRUE(f->txtEdit2.Visible);
    EXPECT_EQ(f->txtEdit2.Text, QStringLiteral("7"));
    EXPECT_EQ(f->txtEdit2.SelStart, 1);
    EXPECT_EQ(f->txtEdit2.DataField, QStringLiteral("Porcentaje"));
    f->EditKeyCode(27);
    EXPECT_FALSE(f->txtEdit2.Visible);
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 3), QStringLiteral("50,00"));  // Esc leaves the cell

    // A double click keeps the cell text. SelStart 1000 puts the caret past its end.
    f->FgCCosto_DblClick();
    EXPECT_EQ(f->txtEdit2.Text, QStringLiteral("50,00"));
    EXPECT_EQ(f->txtEdit2.SelStart, 1000);

    // A letter on the description column is lost and moves to the percentage.
    f->EditKeyCode(27);
    f->CambiarCelda(1, 2);
    f->FgCCosto_KeyPress('x');
    EXPECT_EQ(f->FgCCosto.Col(), 3);
    EXPECT_FALSE(f->txtEdit2.Visible);
}

TEST_P(Editor, EnterRecorreLaFilaYAgregaUnaNueva) {
    // Enter on the code validates it, fills the description and moves to the percentage. Enter on
    // the percentage moves to the amount.
    f->CambiarCelda(2, 1);
    f->FgCCosto_KeyPress('C');
    Teclear(QStringLiteral("3"));
    f->txtEdit2_KeyDown(13);
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 1), QStringLiteral("C3"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 2), QStringLiteral("Planta"));
    EXPECT_EQ(f->FgCCosto.Col(), 3);
    f->FgCCosto_DblClick();
    f->txtEdit2_KeyDown(13);
    EXPECT_EQ(f->FgCCosto.Col(), 4);
    f->FgCCosto_DblClick();
    // Enter on the amount of the last row appends row 3, numbered "3", and moves to its code
    // column.
    f->txtEdit2_KeyDown(13);
    ASSERT_EQ(f->FgCCosto.Rows(), 4);
    EXPECT_EQ(f->FgCCosto.Row(), 3);
    EXPECT_EQ(f->FgCCosto.Col(), 1);
    EXPECT_EQ(f->FgCCosto.TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(f->txtEdit2.Tag, QStringLiteral("CCOSTO"));
}

TEST_P(Editor, EnterValidaDosVecesYClicUnaSola) {
    // Point as decimal separator, as typed on such a workstation.
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    f->FgCCosto_KeyPress('3');
    // Typed as 3, 3, ., 3, 3, 3.
    Teclear(QStringLiteral("3.333"));
    f->txtEdit2_KeyDown(13);
    // Enter validates twice. 33.333 is stored as 33.33, and the amount is computed from that: 300
    // × 33.33 % = 99.99.
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 3), QStringLiteral("33.33"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 4), QStringLiteral("99.99"));

    // Leaving with the mouse validates once.
    f->CambiarCelda(2, 3);
    f->FgCCosto_KeyPress('3');
    Teclear(QStringLiteral("3.333"));
    // Leaving by the grid validates once. The amount comes from 33.333 % of 300, which is 99.999
    // and rounds to 100.00.
    f->DarFocoGrilla();
    f->CambiarCelda(1, 1);
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 3), QStringLiteral("33.33"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 4), QStringLiteral("100.00"));
}

TEST_P(Editor, UnTextoQueFallaSeQuedaEnElEditor) {
    // 999 % is over 100, so Enter keeps the text in the editor and the cursor stays.
    f->FgCCosto_KeyPress('9');
    Teclear(QStringLiteral("99"));
    f->txtEdit2_KeyDown(13);
    EXPECT_TRUE(f->txtEdit2.Visible);
    EXPECT_EQ(f->txtEdit2.Text, QStringLiteral("999"));
    EXPECT_EQ(f->FgCCosto.Row(), 1);
    EXPECT_EQ(f->FgCCosto.Col(), 3);
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!")});
}

TEST_P(Editor, UnTextoRechazadoNoLlegaALaCeldaAlSalirConElRaton) {
    // Typed and then the grid clicked (the editor validates as it loses the
    // focus): the message shows, the editor keeps the text and the focus,
    // and the cell keeps its old value. F2 then refuses it as well.
    f->FgCCosto_KeyPress('1');
    Teclear(QStringLiteral("50"));
    // DarFocoGrilla answers false because the check refused the text.
    EXPECT_FALSE(f->DarFocoGrilla());
    EXPECT_TRUE(f->txtEdit2.Visible);
    EXPECT_TRUE(f->txtEdit2.TieneFoco);
    EXPECT_EQ(f->txtEdit2.Text, QStringLiteral("150"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 3), QStringLiteral("50,00"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 4), QStringLiteral("150,00"));
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!")});

    bool oculto = false;
    f->AlOcultar = [&] { oculto = true; };
    // F2 checks the open editor first, so the refused 150 stops the accept.
    f->Form_KeyDown(113);
    EXPECT_FALSE(oculto);
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 3), QStringLiteral("50,00"));
    EXPECT_TRUE(f->txtEdit2.Visible);

    // A good value typed then: F2 keeps it and accepts.
    f->txtEdit2.Text = QStringLiteral("50");
    f->Form_KeyDown(113);
    EXPECT_TRUE(oculto);
    EXPECT_FALSE(f->txtEdit2.Visible);
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 3), QStringLiteral("50,00"));
}

TEST_P(Editor, RespuestasDeLasTeclas) {
    // A failure in a key's step is put to the operator: 4 repeats the step,
    // 5 goes on, anything else leaves. Both the editor's keys (the step that
    // keeps the cell in sight) and the grid's End (the Tab keystroke).
    struct Caso {
        int respuesta;
        int llamadas;
    } casos[] = {{4, 2}, {5, 1}, {3, 1}};
    for (const Caso& c : casos) {
        int reportes = 0;
        QStringList rutinas;
        clsDatos::SetManejadorError([&](const ErrorLibreria&, int, const QString& rutina) {
            rutinas << rutina;
            ++reportes;
            return c.respuesta;
        });
        int desplazar = 0, tab = 0;
        f->Desplazar = [&] {
            if (++desplazar == 1) throw ErrorLibreria{30009, QStringLiteral("Invalid Row value"), QString()};
        };
        f->EnviarTab = [&] {
            if (++tab == 1) throw ErrorLibreria{30010, QStringLiteral("Invalid Col value"), QString()};
        };
        f->CambiarCelda(1, 3);
        f->FgCCosto_DblClick();
        f->txtEdit2_KeyDown(13);
        EXPECT_EQ(f->FgCCosto.Col(), 4);
        EXPECT_EQ(desplazar, c.llamadas) << c.respuesta;
        f->MsflexKey(35);
        EXPECT_EQ(tab, c.llamadas) << c.respuesta;
        EXPECT_EQ(rutinas, (QStringList{QStringLiteral("EditKeyCode"), QStringLiteral("MSFlexGrid1_KeyDown")}));
        clsDatos::SetManejadorError(nullptr);
    }
    // Error 5 inside the editor's keys goes on without asking.
    int reportes = 0;
    // The reporter counts calls and answers 3. Error 5 must not reach it.
    clsDatos::SetManejadorError([&](const ErrorLibreria&, int, const QString&) { return ++reportes, 3; });
    f->Desplazar = [] { throw ErrorLibreria{5, QStringLiteral("Argumento no v\u00e1lido"), QString()}; };
    f->FgCCosto_DblClick();
    f->txtEdit2_KeyDown(27);
    EXPECT_EQ(reportes, 0);
    clsDatos::SetManejadorError(nullptr);
}

TEST_P(Editor, ArribaYAbajo) {
    // Down on the last row and Up on the first data row leave the row unchanged. Up keeps the
    // column, while Down lands on column 0.
    f->CambiarCelda(2, 3);
    f->FgCCosto_DblClick();
    f->txtEdit2_KeyDown(40);  // last row: stays
    EXPECT_EQ(f->FgCCosto.Row(), 2);
    f->FgCCosto_DblClick();
    f->txtEdit2_KeyDown(38);
    EXPECT_EQ(f->FgCCosto.Row(), 1);
    EXPECT_EQ(f->FgCCosto.Col(), 3);
    f->FgCCosto_DblClick();
    f->txtEdit2_KeyDown(38);  // first data row: stays
    EXPECT_EQ(f->FgCCosto.Row(), 1);
    f->FgCCosto_DblClick();
    f->txtEdit2_KeyDown(40);
    EXPECT_EQ(f->FgCCosto.Row(), 2);
    EXPECT_EQ(f->FgCCosto.Col(), 0);
}

TEST_P(Editor, SuprimirEInsertar) {
    PonerFilas(*f, {{"1", "A1"}, {"2", "B2"}, {"3", "C3"}, {"4", "A1"}, {"5", "B2"}});
    f->FgCCosto.SetRow(1);
    // Delete on row 1 empties it but keeps the row count at 6.
    f->MsflexKey(46);
    EXPECT_EQ(f->FgCCosto.Rows(), 6);
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 0), QString());
    EXPECT_EQ(f->FgCCosto.TextMatrix(1, 1), QString());

    PonerFilas(*f, {{"1", "A1"}, {"2", "B2"}, {"3", "C3"}, {"4", "A1"}, {"5", "B2"}});
    f->FgCCosto.SetRow(3);
    // Delete on row 3 removes it, and the other rows keep their line numbers 1, 2, 4, 5.
    f->MsflexKey(46);
    ASSERT_EQ(f->FgCCosto.Rows(), 5);
    QStringList lineas;
    for (int r = 1; r < 5; ++r) lineas << f->FgCCosto.TextMatrix(r, 0);
    EXPECT_EQ(lineas, (QStringList{"1", "2", "4", "5"}));
    f->MsflexKey(45);
    EXPECT_EQ(f->FgCCosto.TextMatrix(5, 0), QStringLiteral("5"));
    EXPECT_EQ(f->FgCCosto.Row(), 3);
}

TEST_P(Editor, SeparadorDecimal) {
    f->CambiarCelda(1, 4);
    f->FgCCosto_KeyPress('1');
    // In the amount column a typed '.' becomes the regional ',' and a second separator is dropped.
    Teclear(QStringLiteral(".."));
    EXPECT_EQ(f->txtEdit2.Text, QStringLiteral("1,"));
    // Enter typed into the text is swallowed (0), while digits pass unchanged.
    EXPECT_EQ(f->txtEdit2_KeyPress(13), 0);
    EXPECT_EQ(f->txtEdit2_KeyPress('5'), int('5'));
}

TEST_P(Editor, ConsultaDeCentrosDeCosto) {
    ConsultaFija consulta;
    // The lookup is swapped for the fixed one and the previous lookup is restored at the end.
    clsConsulta* anterior = EstablecerConsulta(&consulta);
    // F5 on a percentage cell does nothing.
    f->Form_KeyDown(116);
    EXPECT_TRUE(consulta.origenVisto.isEmpty());
    // On the code column: the chosen code is validated and the cursor moves on.
    f->CambiarCelda(2, 1);
    // The padded "  C3" chosen in the lookup is validated like typed text and stored as C3.
    consulta.respuesta = QStringLiteral("  C3");
    f->Form_KeyDown(116);
    EXPECT_EQ(consulta.origenVisto, QStringLiteral("SELECT Codigo, DESCRIPCION FROM Ta_Ccosto ORDER BY Codigo"));
    EXPECT_EQ(consulta.CampoClave, QStringLiteral("Codigo"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 1), QStringLiteral("C3"));
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 2), QStringLiteral("Planta"));
    EXPECT_EQ(f->FgCCosto.Col(), 3);
    // Cancelled: nothing changes.
    f->CambiarCelda(2, 1);
    // An empty answer counts as cancelled, so the cell and the cursor stay.
    consulta.respuesta.clear();
    f->CmdConsultar_Click();
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 1), QStringLiteral("C3"));
    EXPECT_EQ(f->FgCCosto.Col(), 1);
    EstablecerConsulta(anterior);
}

TEST_P(Editor, ElEditorSeQuedaEnSuCelda) {
    // The grid leaving a cell with the editor open: the editor's text is
    // checked and goes into its own cell; a refused text stops the move.
    f->FgCCosto_KeyPress('9');
    f->CambiarCelda(2, 4);
    EXPECT_FALSE(f->txtEdit2.Visible);
    EXPECT_EQ(Filas(*f), (QStringList{QStringLiteral("1|A1|Administracion|9,00|27,00"),
                                      QStringLiteral("2|B2|Ventas|50,00|150,00")}));
    EXPECT_EQ(f->FgCCosto.Row(), 2);
    EXPECT_EQ(f->FgCCosto.Col(), 4);

    // 500 is over the total of 300, so the move is refused and the cursor stays on row 2, amount
    // column.
    f->FgCCosto_KeyPress('5');
    Teclear(QStringLiteral("00"));
    f->CambiarCelda(1, 3);
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El importe no puede ser mayor al importe total!!!")});
    EXPECT_TRUE(f->txtEdit2.Visible);
    EXPECT_EQ(f->FgCCosto.Row(), 2);
    EXPECT_EQ(f->FgCCosto.Col(), 4);
    EXPECT_EQ(f->FgCCosto.TextMatrix(2, 4), QStringLiteral("150,00"));

    // The current cell moved under the open editor: the grid's focus puts
    // the text into the editor's cell, not the current one.
    f->txtEdit2.Text = QStringLiteral("6");
    f->txtEdit2_LostFocus();
    f->FgCCosto.SetRow(1);
    f->FgCCosto.SetCol(1);
    f->FgCCosto_GotFocus();
    EXPECT_FALSE(f->txtEdit2.Visible);
    EXPECT_EQ(Filas(*f),
              (QStringList{QStringLiteral("1|A1|Administracion|9,00|27,00"), QStringLiteral("2|B2|Ventas|2,00|6,00")}));
}

// Each suite runs once per engine returned by Motores, named by NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Dialogo, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
INSTANTIATE_TEST_SUITE_P(Motores, Editor, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
