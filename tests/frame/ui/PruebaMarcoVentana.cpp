// The window frame: status bar, skin, icon and toolbar style, the list and
// progress helpers, and the operator's message box.
#include "frame/BarraEstado.h"
#include "frame/ConectarBase.h"
#include "frame/ui/HojasEstilo.h"
#include "frame/ui/Listas.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/clsIni.h"
#include "library/base/clsSistema.h"
#include "tests/frame/ApoyoFrame.h"
#include "tests/support/BaseProceso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Finds a panel label by object name; "<sin panel>" makes a missing panel fail the comparison
// instead of dereferencing null.
QString Texto(QStatusBar& barra, const char* clave) {
    QLabel* l = barra.findChild<QLabel*>(QString::fromLatin1(clave));
    return l ? l->text() : QStringLiteral("<sin panel>");
}

class Ventanas : public prueba::BaseProcesoCon<Motor> {
protected:
    // Connects the shared data layer to this instance's engine, so the panels show that
    // connection's server, user and database.
    void SetUp() override { prueba::ConectarEmpresa(GetParam()); }
    prueba::CarpetaLog carpeta_;
    prueba::OperadorSimulado operador_;
};

TEST_P(Ventanas, BarraDeEstadoSeLlenaUnaVez) {
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.136"));
    // Caja is a global read by the CAJA panel, shown as "3 CAJA 3"; it is cleared at the end of
    // the test.
    Caja = QStringLiteral("3");
    QStatusBar barra;
    // The panels must exist before ConfigurarBarraEstado fills them.
    AgregarPanelesBarraEstado(&barra);
    ConfigurarBarraEstado(&barra, QStringLiteral("Listo"));
    EXPECT_EQ(Texto(barra, "MENSAJE"), QStringLiteral("Listo"));
    EXPECT_EQ(Texto(barra, "SERVER"), QStringLiteral("Srv: ") + Datos().Servidor);
    EXPECT_EQ(Texto(barra, "USUARIO"), QStringLiteral("Uid: ") + Datos().Usuario);
    EXPECT_EQ(Texto(barra, "BASEDEDATOS"), QStringLiteral("Db: ") + Datos().BaseDeDatos);
    EXPECT_EQ(barra.findChild<QLabel*>(QStringLiteral("BASEDEDATOS"))->toolTip(),
              QStringLiteral("Db: ") + Datos().BaseDeDatos);
    EXPECT_EQ(Texto(barra, "CAJA"), QStringLiteral("3 CAJA 3"));
    EXPECT_EQ(Texto(barra, "VERSION"), QStringLiteral("V.1.0.136"));
    // A second call changes the message only.
    barra.findChild<QLabel*>(QStringLiteral("CAJA"))->setText(QStringLiteral("sin tocar"));
    ConfigurarBarraEstado(&barra, QStringLiteral("Buscando"));
    EXPECT_EQ(Texto(barra, "MENSAJE"), QStringLiteral("Buscando"));
    EXPECT_EQ(Texto(barra, "CAJA"), QStringLiteral("sin tocar"));
    // A bar without panels is skipped silently.
    QStatusBar vacia;
    ConfigurarBarraEstado(&vacia, QStringLiteral("x"));
    ConfigurarBarraEstado(nullptr, QStringLiteral("x"));
    EXPECT_TRUE(operador_.vistos.isEmpty());
    Caja.clear();
}

TEST_P(Ventanas, CargaPlantillas) {
    QWidget ventana;
    auto* combo = new QComboBox(&ventana);
    combo->setObjectName(QStringLiteral("CboPlantilla"));
    combo->addItem(QStringLiteral("vieja"));
    // With no stored templates the old item is replaced by General alone.
    CargaPlantillas(QStringLiteral("FrmLumbra"), &ventana);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("General"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("General"));
    // Each row whose formulario carries the form name between @ signs supplies the name after the
    // second @; the repeated Mensual row gives one item, and the OtroForm row gives none.
    prueba::Ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (formulario) VALUES ('X@FrmLumbra@Diaria')"));
    prueba::Ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (formulario) VALUES ('X@FrmLumbra@Mensual')"));
    prueba::Ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (formulario) VALUES ('X@FrmLumbra@Mensual')"));
    prueba::Ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (formulario) VALUES ('X@OtroForm@Nada')"));
    CargaPlantillas(QStringLiteral("FrmLumbra"), &ventana);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    items.sort();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Diaria"), QStringLiteral("Mensual")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("General"));
}

INSTANTIATE_TEST_SUITE_P(Motores, Ventanas, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

TEST(Skin, HojaSegunElIni) {
    const QString carpeta = prueba::CarpetaIniDemo(QStringLiteral("ini_ui"));
    RutaPrograma = carpeta;
    QWidget v;
    AplicarSkin(&v);
    // The demo ini selects skin 4; AplicarSkin records it in NumeroSkin and gives the widget
    // HojaEstiloSkin(4).
    EXPECT_EQ(NumeroSkin, 4);
    EXPECT_EQ(v.styleSheet(), HojaEstiloSkin(4));
    // The section is the upper-cased user name followed by "_DEMOStyles"; writing Styles=1 there
    // switches the skin to 1.
    const QString seccion = Sistema().NombreUsuario().toUpper() + QStringLiteral("_DEMOStyles");
    ASSERT_TRUE(
        Ini().EscribirIni(QStringLiteral("qm471zx.ini"), seccion, QStringLiteral("Styles"), QStringLiteral("1")));
    AplicarSkin(&v);
    EXPECT_EQ(NumeroSkin, 1);
    EXPECT_EQ(v.styleSheet(), HojaEstiloSkin(1));
    EXPECT_NE(HojaEstiloSkin(1), HojaEstiloSkin(7));
    // A sheet of that name in the program's Styles folder wins.
    QDir().mkpath(carpeta + QStringLiteral("Styles"));
    {
        // The file is closed at the end of this block, so AplicarSkin reads its full text.
        QFile f(carpeta + QStringLiteral("Styles/Vista.qss"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("QWidget { color: red; }");
    }
    AplicarSkin(&v);
    EXPECT_EQ(v.styleSheet(), QStringLiteral("QWidget { color: red; }"));
    // A null widget raises ErrorLibreria.
    EXPECT_THROW(AplicarSkin(nullptr), ErrorLibreria);
    qunsetenv("LUMBRA_INI_DIR");
}

TEST(Icono, IconoYEstiloDeBarras) {
    // EstiloBarras is global; AsignarIcono copies it into each toolbar's StyleBar property, and it
    // is set back to 1 at the end.
    EstiloBarras = 2;
    QWidget v;
    auto* barra = new QToolBar(&v);
    barra->setObjectName(QStringLiteral("UtilKor1"));
    AsignarIcono(&v);
    EXPECT_FALSE(v.windowIcon().isNull());
    EXPECT_EQ(barra->property("StyleBar").toDouble(), 2.0);
    // The suite's MDI frame keeps its toolbars as they are.
    QWidget mdi;
    mdi.setObjectName(QStringLiteral("FrmMDI"));
    auto* otra = new QToolBar(&mdi);
    otra->setObjectName(QStringLiteral("TBarRep1"));
    AsignarIcono(&mdi);
    EXPECT_FALSE(otra->property("StyleBar").isValid());
    // A null window is accepted without raising, unlike AplicarSkin.
    AsignarIcono(nullptr);
    EstiloBarras = 1;
}

TEST(Progreso, BarraYLeyenda) {
    // The percent follows the caption, and 0 gives the caption and "%" with no number.
    EXPECT_EQ(TextoProgreso(50, QStringLiteral("Cargando")), QStringLiteral("Cargando 50%"));
    EXPECT_EQ(TextoProgreso(0, QStringLiteral("Cargando")), QStringLiteral("Cargando %"));
    QLabel caja;
    caja.resize(200, 20);
    QPalette p = caja.palette();
    p.setColor(caja.backgroundRole(), Qt::white);
    caja.setPalette(p);
    // 50 percent of the 200-pixel label is filled from the left, so pixel 10 lies in the bar and
    // pixel 190 keeps the white background.
    DibujaProgreso(&caja, 50, 16711680, QStringLiteral("x"));
    const QImage img = caja.pixmap().toImage();
    ASSERT_EQ(img.width(), 200);
    EXPECT_EQ(QColor(img.pixel(10, 1)), QColor(0, 0, 255));   // the bar over the left half
    EXPECT_EQ(QColor(img.pixel(190, 1)), QColor(Qt::white));  // nothing on the right
    EXPECT_THROW(DibujaProgreso(nullptr, 1, 0, QString()), ErrorLibreria);
}

TEST(Listas, SeleccionYFilas) {
    QListWidget lista;
    lista.setSelectionMode(QAbstractItemView::MultiSelection);
    // Each text ends in a code; a length of 4 takes the last four characters, so "Pendiente    0"
    // gives "   0", which becomes "0" when trimmed.
    lista.addItems({QStringLiteral("Pendiente    0"), QStringLiteral("Revisada     1"), QStringLiteral("Cerrada   2")});
    QStringList elegidos{QStringLiteral("previo")};
    // With nothing selected the count is 0 and elegidos keeps its earlier contents.
    EXPECT_EQ(SeleccionadosLista(&lista, elegidos, 4, true), 0);
    EXPECT_EQ(elegidos, QStringList{QStringLiteral("previo")});
    lista.item(0)->setSelected(true);
    lista.item(2)->setSelected(true);
    EXPECT_EQ(SeleccionadosLista(&lista, elegidos, 4, true), 2);
    EXPECT_EQ(elegidos, (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    EXPECT_EQ(SeleccionadosLista(&lista, elegidos, 4, false), 2);
    EXPECT_EQ(elegidos, (QStringList{QStringLiteral("   0"), QStringLiteral("   2")}));
    // A length of -1 takes the whole item text.
    EXPECT_EQ(SeleccionadosLista(&lista, elegidos, -1, false), 2);
    EXPECT_EQ(elegidos[0], QStringLiteral("Pendiente    0"));

    // NoUpdate moves the current row without selecting it, so the next call can be seen to keep
    // it.
    lista.setCurrentRow(1, QItemSelectionModel::NoUpdate);
    // A row of -1 leaves the current row where it was; a row of 0 moves it there.
    SeleccionaTodosLista(&lista, true, -1);
    EXPECT_EQ(lista.currentRow(), 1);
    EXPECT_EQ(lista.selectedItems().size(), 3);
    SeleccionaTodosLista(&lista, false, 0);
    EXPECT_EQ(lista.currentRow(), 0);
    EXPECT_TRUE(lista.selectedItems().isEmpty());

    QStandardItemModel grilla(3, 4);
    for (int c = 0; c < 4; ++c) grilla.setData(grilla.index(1, c), QStringLiteral("v"));
    // Clears row 1 from column 1 onward and leaves column 0 as it was.
    LimpiaFilaGrilla(&grilla, 1, 1);
    EXPECT_EQ(grilla.data(grilla.index(1, 0)).toString(), QStringLiteral("v"));
    for (int c = 1; c < 4; ++c) EXPECT_EQ(grilla.data(grilla.index(1, c)).toString(), QString());
}

TEST(Dialogo, AbortarReintentarIgnorar) {
    // After this, MostrarMensaje opens real message boxes; EstablecerFuncionMensaje(nullptr) at
    // the end undoes it for later tests.
    InstalarDialogosFrame();
    // The click is scheduled 50 ms ahead so it runs inside the modal box's event loop, and it
    // clicks every button with that text on each visible message box.
    const auto pulsar = [](const QString& texto) {
        QTimer::singleShot(50, [texto] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* caja = qobject_cast<QMessageBox*>(w);
                if (!caja || !caja->isVisible()) continue;
                for (QAbstractButton* b : caja->buttons())
                    if (b->text() == texto) b->click();
            }
        });
    };
    pulsar(QStringLiteral("&Reintentar"));
    // With style 18 the box offers &Reintentar and &Ignorar, and the button clicked is the answer
    // returned.
    EXPECT_EQ(MostrarMensaje(QStringLiteral("Ha ocurrido el Siguiente Error (5) x"), 18, QStringLiteral("t")),
              RespuestaReintentar);
    pulsar(QStringLiteral("&Ignorar"));
    EXPECT_EQ(MostrarMensaje(QStringLiteral("x"), 18, QStringLiteral("t")), RespuestaIgnorar);
    pulsar(QStringLiteral("Aceptar"));
    EXPECT_EQ(
        MostrarMensaje(QStringLiteral("Opcion no Implementada!\rComuniquese"), 16, QStringLiteral("Atenci\u00f3n")),
        RespuestaAceptar);
    EstablecerFuncionMensaje(nullptr);
}

}  // namespace
