// The editing keys in the work-order window's branch and number boxes, which
// take digits only, sent as the X keyboard sends them (Delete with its text
// U+007F, Ctrl+A with U+0001): they edit the box as in any other box, and F2
// then searches what the box shows.
#include "workorders/ui/FrmLumbra.h"

#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"
#include "tests/workorders/busqueda/ui/ApoyoLumbra.h"
#include "workorders/busqueda/Carga.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace lumbra;

namespace {

using prueba::Esperar;

class TeclasDeEdicion : public prueba_lumbra::VentanaSobreDemo {
protected:
    void SetUp() override { AbrirDemo(QStringLiteral("demo-teclas"), 24); }

    QLineEdit* CajaFocal(const char* campo) {
        QLineEdit* caja = prueba_lumbra::Caja(*v, campo);
        EXPECT_TRUE(caja && prueba_lumbra::Enfocar(*v, caja)) << campo;
        return caja;
    }
    // F2 in the box, until the load is over; the statements it sent.
    QStringList Buscar(QLineEdit* caja) {
        traza_.Nuevas();
        QTest::keyClick(caja, Qt::Key_F2);
        EXPECT_TRUE(Esperar([] { return !CargaEnCurso(); }));
        return traza_.Nuevas();
    }
    // The work orders of the grid's data rows (the last row holds the totals).
    QStringList Ordenes() const {
        const GrillaFlex& g = *v->MSFlexGrid1->Grilla();
        const int id = v->ObtieneIndex(QStringLiteral("IdComprobante"));
        QStringList ids;
        if (id < 0 || id >= g.Cols()) return ids;  // no row came: no column laid out
        for (int f = 1; f + 1 < g.Rows(); ++f) ids << g.TextMatrix(f, id);
        return ids;
    }

    prueba::TrazaSql traza_;
};

// A work order of the demo is found by its branch, or by its branch, number
// and letter, typed with a digit too many in front or typed over: Home and
// Delete take the first digit off, Ctrl+A and Delete empty the box, and F2
// sends the condition of what the box then shows and fills the grid with
// those work orders only.
TEST_P(TeclasDeEdicion, SuprimirBorraEnLaSucursalYElNumeroYF2BuscaLoQueMuestran) {
    QLineEdit* sucursal = CajaFocal("Sucursal_desde");
    ASSERT_NE(sucursal, nullptr);
    Buscar(sucursal);
    const QStringList todas = Ordenes();
    ASSERT_FALSE(todas.isEmpty());
    const QString orden = todas.last();  // branch (4), number (8), letter
    ASSERT_EQ(orden.size(), 13);
    const QString suc = orden.left(4), nro = orden.mid(4, 8), letra = orden.right(1);
    const QString sucTecleada = QString::number(suc.toInt()), nroTecleado = QString::number(nro.toInt());
    const QString porSucursal = QStringLiteral(" SUBSTRING(IDCOMPROBANTE,1,4) = ''%1''").arg(suc);
    const QString porOrden = QStringLiteral(" IDCOMPROBANTE = ''%1''").arg(orden);

    const struct {
        const char* nombre;
        const char* campo;            // the box edited
        bool conOrden;                // branch and letter typed first, for the number
        QString tecleado;             // into the box, key by key
        std::vector<Qt::Key> teclas;  // then these, with Ctrl for Qt::Key_A
        QString muestra;              // the box then
        QString condicion;            // sent by F2 ("": neither of the two above)
    } casos[] = {
        {"branch, Home, Delete",
         "Sucursal_desde",
         false,
         QLatin1Char('9') + sucTecleada,
         {Qt::Key_Home, Qt::Key_Delete},
         sucTecleada,
         porSucursal},
        {"branch, Ctrl+A, Delete",
         "Sucursal_desde",
         false,
         sucTecleada + QLatin1Char('5'),
         {Qt::Key_A, Qt::Key_Delete},
         QString(),
         QString()},
        {"number, Home, Delete",
         "Nro_desde",
         true,
         QLatin1Char('9') + nroTecleado,
         {Qt::Key_Home, Qt::Key_Delete},
         nroTecleado,
         porOrden},
        {"number, Ctrl+A, Delete",
         "Nro_desde",
         true,
         QStringLiteral("345"),
         {Qt::Key_A, Qt::Key_Delete},
         QString(),
         porSucursal},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* campo : {"Sucursal_desde", "Nro_desde", "Letra_Desde"}) {
            QLineEdit* caja = CajaFocal(campo);
            ASSERT_NE(caja, nullptr);
            prueba::PulsarComoX(caja, Qt::Key_A, Qt::ControlModifier);
            prueba::PulsarComoX(caja, Qt::Key_Backspace);
            ASSERT_TRUE(caja->text().isEmpty()) << campo;
        }
        if (c.conOrden) {
            QTest::keyClicks(CajaFocal("Sucursal_desde"), sucTecleada);
            QTest::keyClicks(CajaFocal("Letra_Desde"), letra);
        }
        QLineEdit* caja = CajaFocal(c.campo);
        QTest::keyClicks(caja, c.tecleado);
        ASSERT_EQ(caja->text(), c.tecleado);
        for (Qt::Key t : c.teclas) prueba::PulsarComoX(caja, t, t == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(caja->text(), c.muestra);

        QStringList enviadas = Buscar(caja).filter(QStringLiteral("KV_CrossTabOT"));
        ASSERT_EQ(enviadas.size(), 1) << enviadas.join(QLatin1Char('\n')).toStdString();
        const QString& sql = enviadas.front();
        if (c.condicion.isEmpty()) {
            EXPECT_FALSE(sql.contains(QStringLiteral("IDCOMPROBANTE"))) << sql.toStdString();
            EXPECT_EQ(Ordenes(), todas);
        } else {
            EXPECT_TRUE(sql.contains(c.condicion)) << sql.toStdString();
            const QStringList halladas = Ordenes();
            EXPECT_FALSE(halladas.isEmpty());
            for (const QString& id : halladas)
                EXPECT_TRUE(c.condicion == porOrden ? id == orden : id.startsWith(suc)) << id.toStdString();
        }
    }
}

// The keys from the X server itself (xdotool), as a person types them: Home
// and Delete, End and Backspace, Ctrl+A and Delete, Ctrl+X over the first
// digit and Ctrl+Z after a digit edit the branch box, and every one of them
// reaches the box with the text the cases above give it.
TEST_P(TeclasDeEdicion, ElTecladoDeXEditaLaSucursal) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    // The keys the box gets, with their modifiers and texts.
    struct Oyente : QObject {
        struct Vista {
            Qt::Key tecla;
            Qt::KeyboardModifiers mod;
            QString texto;
        };
        std::vector<Vista> vistas;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) {
                const auto* k = static_cast<QKeyEvent*>(e);
                vistas.push_back(
                    {Qt::Key(k->key()), k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier), k->text()});
            }
            return false;
        }
    } oyente;
    QLineEdit* caja = CajaFocal("Sucursal_desde");
    ASSERT_NE(caja, nullptr);
    caja->installEventFilter(&oyente);
    prueba::Xdotool({QStringLiteral("windowfocus"), QString::number(v->winId())});
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    ASSERT_TRUE(prueba_lumbra::Enfocar(*v, caja));
    const struct {
        QStringList teclas;  // for xdotool key
        const char* muestra;
    } pasos[] = {
        {{QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, "9123"},
        {{QStringLiteral("Home"), QStringLiteral("Delete")}, "123"},
        {{QStringLiteral("End"), QStringLiteral("BackSpace")}, "12"},
        {{QStringLiteral("ctrl+a"), QStringLiteral("Delete")}, ""},
        {{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("Home"), QStringLiteral("shift+Right"),
          QStringLiteral("ctrl+x")},
         "5"},
        {{QStringLiteral("Home"), QStringLiteral("End"), QStringLiteral("6"), QStringLiteral("ctrl+z")}, "5"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.teclas.join(QLatin1Char(' ')).toStdString());
        prueba::Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + p.teclas);
        const QString muestra = QString::fromLatin1(p.muestra);
        Esperar([&] { return caja->text() == muestra; }, 3000);
        prueba::Pausa(100);
        EXPECT_EQ(caja->text(), muestra);
    }
    int editoras = 0;
    for (const auto& [tecla, mod, texto] : oyente.vistas) {
        if (tecla == Qt::Key_Control || tecla == Qt::Key_Shift) continue;
        if (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace || mod == Qt::ControlModifier) ++editoras;
        EXPECT_EQ(texto, prueba::TextoTeclaX(tecla, mod)) << tecla << " " << mod.toInt();
    }
    EXPECT_EQ(editoras, 6);
    caja->removeEventFilter(&oyente);
}

INSTANTIATE_TEST_SUITE_P(Motores, TeclasDeEdicion, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
