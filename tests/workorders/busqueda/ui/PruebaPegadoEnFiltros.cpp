// A value pasted into a filter box of the work-order window from another
// program (a spreadsheet cell copies with its line end, a row with its tabs),
// with the X server's own Ctrl+V: the box shows it, and F2 searches it, as
// the same value typed. A pasted line end used to stay in the box unseen and
// reach the statement ("IDMOTIVOCPRAVTA >= '  2\n'"), which lost every order
// of that reason; so did a zero-width space (a web page's copy), unseen.
#include "workorders/ui/FrmLumbra.h"

#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/PortapapelesAjeno.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"
#include "tests/workorders/busqueda/ui/ApoyoLumbra.h"
#include "workorders/busqueda/Carga.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

using prueba::Esperar;

class PegadoEnFiltros : public prueba_lumbra::VentanaSobreDemo {
protected:
    void SetUp() override { AbrirDemo(QStringLiteral("demo-teclas"), 24); }

    // Every filter box emptied, and the focus in the one of `campo`.
    QLineEdit* Limpia(const char* campo) {
        for (QLineEdit* c : v->TxtFields)
            if (c) c->clear();
        QLineEdit* caja = prueba_lumbra::Caja(*v, campo);
        EXPECT_TRUE(caja && prueba_lumbra::Enfocar(*v, caja)) << campo;
        return caja;
    }
    // F2 in the box, until the load is over: the search's statement and the
    // grid it filled.
    std::pair<QString, QStringList> Buscar(QLineEdit* caja) {
        traza_.Nuevas();
        QTest::keyClick(caja, Qt::Key_F2);
        EXPECT_TRUE(Esperar([] { return !CargaEnCurso(); }));
        const QStringList enviadas = traza_.Nuevas().filter(QStringLiteral("KV_CrossTabOT"));
        EXPECT_EQ(enviadas.size(), 1) << enviadas.join(QLatin1Char('\n')).toStdString();
        return {enviadas.value(0), prueba_lumbra::TextoGrilla(*v->MSFlexGrid1->Grilla())};
    }

    prueba::TrazaSql traza_;
};

TEST_P(PegadoEnFiltros, LoPegadoSeBuscaComoLoTecleado) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const struct {
        const char* campo;
        QString pegado;     // on the other program's clipboard
        QString tecleado;   // the same value typed
        QString condicion;  // in the statement of both
    } casos[] = {
        // a spreadsheet cell: its line end goes
        {"Motivo_desde", QStringLiteral("2\n"), QStringLiteral("2"), QStringLiteral("IDMOTIVOCPRAVTA >= ''   2''")},
        {"Tecnico_desde", QStringLiteral("1\r\n"), QStringLiteral("1"), QStringLiteral("idtecnico >= ''   1''")},
        // two cells of a row: the tab is the blank the box draws
        {"Cuenta_desde", QStringLiteral("C00\t026"), QStringLiteral("C00 026"),
         QStringLiteral("Cuenta >= ''C00 026''")},
        // invisible characters (a web page's copy): the box shows nothing of them
        {"Cuenta_desde", QStringLiteral("C000\u200b26"), QStringLiteral("C00026"),
         QStringLiteral("Cuenta >= ''C00026''")},
        {"Motivo_desde", QStringLiteral("\u200e2\u200b"), QStringLiteral("2"),
         QStringLiteral("IDMOTIVOCPRAVTA >= ''   2''")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        QLineEdit* caja = Limpia(c.campo);
        ASSERT_NE(caja, nullptr);
        QTest::keyClicks(caja, c.tecleado);
        const auto [tecleada, grillaTecleada] = Buscar(caja);
        EXPECT_TRUE(tecleada.contains(c.condicion)) << tecleada.toStdString();

        caja = Limpia(c.campo);
        {
            prueba::PortapapelesAjeno otroPrograma(c.pegado);
            prueba::Xdotool({QStringLiteral("windowfocus"), QString::number(v->winId())});
            ASSERT_TRUE(prueba_lumbra::Enfocar(*v, caja));
            prueba::Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
            Esperar([&] { return !caja->text().isEmpty(); }, 3000);
        }
        EXPECT_EQ(caja->text(), c.tecleado);
        const auto [pegada, grillaPegada] = Buscar(caja);
        EXPECT_EQ(pegada, tecleada);
        EXPECT_EQ(grillaPegada, grillaTecleada);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, PegadoEnFiltros, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
