// The lookup window driven by keys: type to narrow, arrows to move, Enter to
// choose, Esc to cancel; marks for a multiple choice.
#include "library/consulta/ui/DlgConsulta.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace lumbra;

namespace {

// Four technicians with IDTECNICO as the key column (index 1). Model rows 0 to 3 are Perez, Gomez,
// Juarez and Diaz, which the expected rows below refer to.
void CargarTecnicos(ModeloConsulta& m) {
    m.Cargar({QStringLiteral("NOMBRE"), QStringLiteral("IDTECNICO")},
             {{QStringLiteral("Perez Juan"), QStringLiteral("   1")},
              {QStringLiteral("Gomez Ana"), QStringLiteral("   2")},
              {QStringLiteral("Juarez Luis"), QStringLiteral("   3")},
              {QStringLiteral("Diaz Eva"), QStringLiteral("   4")}},
             1);
}

// Runs the dialog modally; `teclas` is played on it once it is shown. A
// guard closes it if the keys did not, so a broken dialog fails instead of
// hanging.
RespuestaConsulta Ejecutar(const PeticionConsulta& p, ModeloConsulta& m, std::function<void(DlgConsulta&)> teclas,
                           bool* cerradaPorGuardia = nullptr) {
    DlgConsulta dlg(p, m);
    bool guardia = false;
    // A zero-delay single shot fires only once exec() runs the event loop, so the keys reach a
    // dialog that is already shown.
    QTimer::singleShot(0, &dlg, [&] { teclas(dlg); });
    // After 5 seconds the guard rejects the dialog and records that it did so.
    QTimer::singleShot(5000, &dlg, [&] {
        guardia = true;
        dlg.reject();
    });
    dlg.exec();
    if (cerradaPorGuardia) *cerradaPorGuardia = guardia;
    // Fails if the guard closed the dialog, unless the caller asked for the flag to check it
    // itself.
    EXPECT_TRUE(!guardia || cerradaPorGuardia) << "the keys did not close the lookup";
    // Respuesta is read after exec returns, while dlg still exists.
    return dlg.Respuesta();
}

// Only the title, key field and multiple flag are set in the request.
PeticionConsulta Peticion(bool multiple = false) {
    PeticionConsulta p;
    p.Titulo = QStringLiteral("TECNICOS");
    p.CampoClave = QStringLiteral("IDTECNICO");
    p.MultiSeleccion = multiple;
    return p;
}

TEST(DlgConsulta, EscribirAcotaYEnterElige) {
    ModeloConsulta m;
    CargarTecnicos(m);
    const RespuestaConsulta r = Ejecutar(Peticion(), m, [](DlgConsulta& d) {
        QTest::keyClicks(d.CajaBusqueda(), QStringLiteral("gom"));
        EXPECT_EQ(d.Tabla()->model()->rowCount(), 1);
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Return);
    });
    ASSERT_TRUE(r.Aceptada);
    // Filas holds model rows, not filtered rows: Gomez is model row 1.
    EXPECT_EQ(r.Filas, std::vector<int>{1});
}

TEST(DlgConsulta, FlechasSinDejarLaBusqueda) {
    ModeloConsulta m;
    CargarTecnicos(m);
    const RespuestaConsulta r = Ejecutar(Peticion(), m, [](DlgConsulta& d) {
        QTest::keyClicks(d.CajaBusqueda(), QStringLiteral("ez"));  // Perez, Gomez, Juarez
        EXPECT_EQ(d.Tabla()->model()->rowCount(), 3);
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Down);
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Down);
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Up);
        // Down, Down, Up leaves filtered row 1 (Gomez) current, while the typed text stays in the
        // search box.
        EXPECT_EQ(d.FilaActual(), 1);
        EXPECT_EQ(d.CajaBusqueda()->text(), QStringLiteral("ez"));
        // Key_Enter chooses just as Key_Return does.
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Enter);
    });
    ASSERT_TRUE(r.Aceptada);
    EXPECT_EQ(r.Filas, std::vector<int>{1});
}

TEST(DlgConsulta, EscCancela) {
    ModeloConsulta m;
    CargarTecnicos(m);
    const RespuestaConsulta r = Ejecutar(Peticion(), m, [](DlgConsulta& d) {
        QTest::keyClicks(d.CajaBusqueda(), QStringLiteral("diaz"));
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Escape);
    });
    // Esc gives an answer that is not accepted and has no rows, even though the typed text matched
    // Diaz.
    EXPECT_FALSE(r.Aceptada);
    EXPECT_TRUE(r.Filas.empty());
}

TEST(DlgConsulta, EnterSinFilasNoElige) {
    ModeloConsulta m;
    CargarTecnicos(m);
    bool guardia = false;
    const RespuestaConsulta r = Ejecutar(
        Peticion(), m,
        [](DlgConsulta& d) {
            QTest::keyClicks(d.CajaBusqueda(), QStringLiteral("zzz"));
            QTest::keyClick(d.CajaBusqueda(), Qt::Key_Return);
            EXPECT_TRUE(d.isVisible());  // still open: nothing to choose
            // Typing in the table goes on in the search box.
            QTest::keyClick(d.CajaBusqueda(), Qt::Key_Backspace);
            QTest::keyClick(d.CajaBusqueda(), Qt::Key_Backspace);
            QTest::keyClick(d.CajaBusqueda(), Qt::Key_Backspace);
            // Three backspaces removed "zzz". Keys typed on the table then land in the search box,
            // and "uar" matches only Juarez, model row 2.
            QTest::keyClicks(d.Tabla(), QStringLiteral("uar"));
            EXPECT_EQ(d.CajaBusqueda()->text(), QStringLiteral("uar"));
            QTest::keyClick(d.Tabla(), Qt::Key_Return);
        },
        &guardia);
    // The guard did not fire, so the Return on the table is what closed the dialog.
    EXPECT_FALSE(guardia);
    ASSERT_TRUE(r.Aceptada);
    EXPECT_EQ(r.Filas, std::vector<int>{2});
}

TEST(DlgConsulta, EleccionMultiple) {
    ModeloConsulta m;
    CargarTecnicos(m);
    m.SetMarcable(true);
    // Diaz is marked before the dialog opens.
    m.MarcarClaves({QStringLiteral("4")});
    const RespuestaConsulta r = Ejecutar(Peticion(true), m, [&](DlgConsulta& d) {
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Insert);  // marks Perez
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Down);
        // Ctrl+Space marks the current row, while plain Space is typed into the search box.
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Space, Qt::ControlModifier);  // marks Gomez
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Space);                       // a blank in the search box
        EXPECT_EQ(d.CajaBusqueda()->text(), QStringLiteral(" "));
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Backspace);
        QTest::keyClick(d.Tabla(), Qt::Key_Down);
        QTest::keyClick(d.Tabla(), Qt::Key_Down);
        QTest::keyClick(d.Tabla(), Qt::Key_Down);
        // The table's own Down keys move the current row to Diaz, the last row.
        EXPECT_EQ(d.FilaActual(), 3);
        QTest::keyClick(d.Tabla(), Qt::Key_Space);  // unmarks Diaz
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Return);
    });
    ASSERT_TRUE(r.Aceptada);
    // The result is the marked rows Perez and Gomez in model order, since Diaz's starting mark was
    // removed.
    EXPECT_EQ(r.Filas, (std::vector<int>{0, 1}));
}

TEST(DlgConsulta, MultipleSinMarcasEligeLaActual) {
    ModeloConsulta m;
    CargarTecnicos(m);
    m.SetMarcable(true);
    const RespuestaConsulta r = Ejecutar(Peticion(true), m, [](DlgConsulta& d) {
        QTest::keyClicks(d.CajaBusqueda(), QStringLiteral("juarez"));
        // With nothing marked, Enter in a multiple choice returns the current row alone: Juarez,
        // model row 2.
        QTest::keyClick(d.CajaBusqueda(), Qt::Key_Return);
    });
    ASSERT_TRUE(r.Aceptada);
    EXPECT_EQ(r.Filas, std::vector<int>{2});
}

// The whole road: the lookup object, the installed window and the database.
class DialogoInstalado : public prueba::BaseProceso {
protected:
    void SetUp() override {
        // Runs on SQLite only. SetUp clears the presenter and installs the real dialog, and
        // TearDown restores the previous presenter.
        apoyo::ConectarConEsquema(Motor::SQLite);
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   7', 'Perez Juan')"));
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   8', 'Gomez Ana')"));
        previo_ = clsConsulta::EstablecerPresentador({});
        InstalarDialogoConsulta();
    }
    void TearDown() override { clsConsulta::EstablecerPresentador(previo_); }
    PresentadorConsulta previo_;
    apoyo::CarpetaPrivada carpeta_;
};

TEST_F(DialogoInstalado, TecladoSobreLaBase) {
    bool tecleado = false;
    // Fires once Mostrar has opened the modal dialog, finds it as the active modal widget, then
    // types and chooses.
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<DlgConsulta*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        tecleado = true;
        QTest::keyClicks(d->CajaBusqueda(), QStringLiteral("GOM"));
        QTest::keyClick(d->CajaBusqueda(), Qt::Key_Return);
    });
    // The guard closes any modal dialog still open, so the test ends instead of blocking.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
    });
    Consulta().CampoClave = QStringLiteral("IDTECNICO");
    Consulta().Mostrar(QStringLiteral("V_TA_TECNICOS"));
    // tecleado shows the timer ran inside the dialog's loop, before Mostrar returned.
    EXPECT_TRUE(tecleado);
    // "GOM" matches Gomez Ana, whose key '   8' comes back padded.
    EXPECT_EQ(Consulta().Resultado.trimmed(), QStringLiteral("8"));
}

}  // namespace
