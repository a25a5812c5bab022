#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/ui/UtilidadesVentana.h"
#include "library/ui/clsEspera.h"
#include "library/ui/clsFormulario.h"
#include "tests/support/Legible.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// A window with a control array of boxes, each with its data field.
struct Ventana {
    QWidget w;
    QList<QLineEdit*> txtFields;
    explicit Ventana(const QStringList& campos) {
        auto* capa = new QVBoxLayout(&w);
        for (int i = 0; i < campos.size(); ++i) {
            auto* t = new QLineEdit(&w);
            t->setObjectName(QStringLiteral("txtFields_%1").arg(i));
            t->setProperty("DataField", campos[i]);
            capa->addWidget(t);
            txtFields << t;
        }
    }
};

TEST(Formulario, IndiceCampoPorCampoDeDatosSinMayusculas) {
    Ventana v({QStringLiteral("LETRA"), QStringLiteral("NUMERO"), QStringLiteral("FECHA"), QStringLiteral("12H")});
    const auto& f = Formulario();
    EXPECT_EQ(f.IndiceCampo(QStringLiteral("fecha"), v.txtFields), 2);
    EXPECT_EQ(f.IndiceCampo(QStringLiteral("Letra"), v.txtFields), 0);
    EXPECT_EQ(f.IndiceCampo(QStringLiteral("12h"), v.txtFields), 3);
    EXPECT_EQ(f.IndiceCampo(QStringLiteral("13H"), v.txtFields), -1);
    EXPECT_EQ(f.IndiceCampo(QString(), v.txtFields), -1);
    EXPECT_EQ(&Formulario(), &Formulario());
}

TEST(Formulario, FiltrarTecla) {
    RestablecerRegional();
    QLineEdit numero;
    numero.setProperty("Numerico", true);
    const auto& f = Formulario();
    struct Caso {
        const char* texto;
        char tecla;
        char16_t esperado;  // 0: cancelled
    } casos[] = {
        {"", '5', u'5'},   {"", '-', u'-'}, {"1", '-', 0},  {"12", '.', u','},
        {"12", ',', u','}, {"1,2", '.', 0}, {"12", 'a', 0}, {"12", '\b', u'\b'},
    };
    for (const auto& c : casos) {
        numero.setText(QString::fromUtf8(c.texto));
        numero.setCursorPosition(int(numero.text().size()));
        QChar t(char16_t(c.tecla));
        const bool acepta = f.FiltrarTecla(&numero, t);
        EXPECT_EQ(acepta, c.esperado != 0) << c.texto << " + " << c.tecla;
        EXPECT_EQ(t.unicode(), c.esperado) << c.texto << " + " << c.tecla;
    }
    // a selected "-" is replaced by the typed one
    numero.setText(QStringLiteral("-3"));
    numero.setSelection(0, 1);
    QChar menos(u'-');
    EXPECT_TRUE(f.FiltrarTecla(&numero, menos));

    QLineEdit letra;
    letra.setProperty("Mayusculas", true);
    letra.setProperty("Longitud", 2);
    int k = 'a';
    f.FiltrarTecla(&letra, k);
    EXPECT_EQ(k, 'A');
    letra.setText(QStringLiteral("AB"));
    letra.setCursorPosition(2);
    k = 'c';
    f.FiltrarTecla(&letra, k);
    EXPECT_EQ(k, 0);
    QLineEdit libre;
    k = 'x';
    f.FiltrarTecla(&libre, k);
    EXPECT_EQ(k, 'x');
    EXPECT_EQ(f.CaracterDecimal(), ",");
    QLineEdit entero;
    entero.setProperty("Entero", true);
    for (const char tecla : {'7', '-', ',', '.', 'a'}) {
        k = tecla;
        f.FiltrarTecla(&entero, k);
        EXPECT_EQ(k, tecla == '7' ? tecla : 0) << tecla;
    }
}

// The texts of editing keys (Delete's U+007F as the X keyboard gives it,
// Backspace, the Ctrl letters of select all, cut and undo, a C1 control) pass
// unchanged whatever the box's rule, even in a box as full as its length
// allows; a character that shows nothing but is typed text (a zero-width
// space, a soft hyphen, half of a surrogate pair, a right-to-left mark)
// stays a character the digit rules and the full box refuse.
TEST(Formulario, LasTeclasDeEdicionPasanLaReglaDeLaCaja) {
    RestablecerRegional();
    QLineEdit numero, entero, lleno;
    numero.setProperty("Numerico", true);
    entero.setProperty("Entero", true);
    lleno.setProperty("Longitud", 2);
    lleno.setProperty("Mayusculas", true);
    lleno.setText(QStringLiteral("AB"));
    const auto& f = Formulario();
    const struct {
        const char* nombre;
        QLineEdit* caja;
        const char* texto;
    } cajas[] = {{"amount", &numero, "-12,5"}, {"digits", &entero, "12"}, {"full", &lleno, "AB"}};
    const struct {
        const char* nombre;
        char16_t tecla;
        bool edicion;
    } teclas[] = {
        {"Delete", 0x7f, true},
        {"Backspace", 0x08, true},
        {"Ctrl+A", 0x01, true},
        {"Ctrl+X", 0x18, true},
        {"Ctrl+Z", 0x1a, true},
        {"NEL", 0x85, true},
        {"zero-width space", 0x200b, false},
        {"soft hyphen", 0x00ad, false},
        {"high surrogate", 0xd83d, false},
        {"RLM", 0x200f, false},
    };
    for (const auto& c : cajas) {
        for (const auto& t : teclas) {
            SCOPED_TRACE(std::string(c.nombre) + " <- " + t.nombre);
            c.caja->setText(QString::fromLatin1(c.texto));
            for (int cursor : {0, int(c.caja->text().size())}) {
                c.caja->setCursorPosition(cursor);
                QChar k(t.tecla);
                const bool pasa = f.FiltrarTecla(c.caja, k);
                if (t.edicion) {
                    EXPECT_TRUE(pasa);
                    EXPECT_EQ(k.unicode(), t.tecla);
                    int ascii = t.tecla;
                    f.FiltrarTecla(c.caja, ascii);
                    EXPECT_EQ(ascii, int(t.tecla));
                } else {
                    EXPECT_FALSE(pasa);
                    EXPECT_TRUE(k.isNull());
                }
            }
        }
    }
}

// A whole text put into a box at once (a paste) passes the rule its keys
// pass one by one, the decimal separator being the regional one; a box made
// to refuse what its rule does not allow keeps its text when such a text is
// pasted from the clipboard.
TEST(Formulario, TextoPegadoSigueLaReglaDeLaCaja) {
    RestablecerRegional();
    QLineEdit numero, entero, libre;
    numero.setProperty("Numerico", true);
    entero.setProperty("Entero", true);
    const auto& f = Formulario();
    struct Caso {
        const char* texto;
        bool numerico, entero;
    } casos[] = {
        {"", true, true},        {"125", true, true},         {"-12,5", true, false},     {",", true, false},
        {"60abc", false, false}, {"12,345,67", false, false}, {"1.234,56", false, false}, {"12.5", false, false},
        {"1-2", false, false},   {" 12", false, false},       {"1e308", false, false},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        EXPECT_EQ(f.TextoAdmitido(&numero, t), c.numerico) << c.texto;
        EXPECT_EQ(f.TextoAdmitido(&entero, t), c.entero) << c.texto;
        EXPECT_TRUE(f.TextoAdmitido(&libre, t)) << c.texto;
    }
    Regional().SeparadorDecimal = QLatin1Char('.');
    EXPECT_TRUE(f.TextoAdmitido(&numero, QStringLiteral("12.5")));
    EXPECT_FALSE(f.TextoAdmitido(&numero, QStringLiteral("12,5")));
    RestablecerRegional();

    entero.setText(QStringLiteral("12"));
    f.RechazarTextoNoAdmitido(&entero);
    entero.show();
    entero.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("60abc"));
    QTest::keyClick(&entero, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entero.text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("60"));
    QTest::keyClick(&entero, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entero.text(), QStringLiteral("60"));
}

// The boxes of a window set up with the suite's look hold no control
// character however it came (pasted with the paste keys or the context
// menu's paste, put in by the program, brought back by an undo), boxes made
// after the set-up included once the window shows; a paste by key is one
// step of the box's undo. A digits-only box keeps its own rule on what a
// paste leaves.
TEST(Formulario, CajasDeLaVentanaNoGuardanControles) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* libre = new QLineEdit(&ventana);
    capa->addWidget(libre);
    FormatearFormulario(&ventana);
    auto* despues = new QLineEdit(&ventana);  // made after the set-up
    auto* entero = new QLineEdit(&ventana);
    entero->setProperty("Entero", true);
    Formulario().RechazarTextoNoAdmitido(entero);
    capa->addWidget(despues);
    capa->addWidget(entero);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    auto pegar = [](QLineEdit* caja, const QString& texto, Qt::Key tecla = Qt::Key_V,
                    Qt::KeyboardModifiers m = Qt::ControlModifier) {
        caja->setFocus();
        caja->selectAll();
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(caja, tecla, m);
    };
    for (QLineEdit* caja : {libre, despues}) {
        caja->setText(QStringLiteral("antes"));
        pegar(caja, QStringLiteral("2\n"));
        EXPECT_EQ(caja->text(), QStringLiteral("2"));
        QTest::keyClick(caja, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(caja->text(), QStringLiteral("antes"));
        pegar(caja, QStringLiteral("\tP00009\r\n"), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(caja->text(), QStringLiteral(" P00009"));
        caja->setText(
            QStringLiteral("Linea\tcon\ny\rCR\x01SOH\x7f"
                           "DEL"));
        EXPECT_EQ(caja->text(), QStringLiteral("Linea con y CRSOHDEL"));
        caja->clear();
        caja->insert(QStringLiteral("a\r\nb\n"));
        EXPECT_EQ(caja->text(), QStringLiteral("a b"));
        QApplication::clipboard()->setText(QStringLiteral("x\ty\n"));
        caja->selectAll();
        caja->paste();  // the context menu's paste
        EXPECT_EQ(caja->text(), QStringLiteral("x y"));
    }
    entero->setText(QStringLiteral("2"));
    entero->setCursorPosition(1);
    entero->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("3\r\n"));
    QTest::keyClick(entero, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entero->text(), QStringLiteral("23"));
    QApplication::clipboard()->setText(QStringLiteral("4\t5\n"));
    QTest::keyClick(entero, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entero->text(), QStringLiteral("23"));  // "4 5" is no number
    QTest::keyClick(entero, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(entero->text(), QStringLiteral("2"));
}

TEST(Formulario, EnterPasaAlSiguiente) {
    Ventana v({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    v.txtFields[1]->setEnabled(false);
    const auto& f = Formulario();
    EXPECT_TRUE(f.EsTeclaAvance(13));
    EXPECT_TRUE(f.EsTeclaAvance(Qt::Key_Return));
    EXPECT_FALSE(f.EsTeclaAvance('A'));
    EXPECT_TRUE(f.PasarFoco(13, v.txtFields[0]));
    EXPECT_EQ(v.w.focusWidget(), v.txtFields[2]);  // the disabled box is passed over
    EXPECT_TRUE(f.PasarFoco(Qt::Key_Up, v.txtFields[2]));
    EXPECT_EQ(v.w.focusWidget(), v.txtFields[0]);
    EXPECT_FALSE(f.PasarFoco('A', v.txtFields[0]));
}

TEST(Formulario, LimpiarCampos) {
    Ventana v({QStringLiteral("A"), QStringLiteral("B")});
    for (auto* t : v.txtFields) t->setText(QStringLiteral("x"));
    int cambios = 0;
    QObject::connect(v.txtFields[0], &QLineEdit::textChanged, [&cambios] { ++cambios; });
    Formulario().LimpiarCampos(&v.w, QStringLiteral("txtfields"));
    EXPECT_EQ(v.txtFields[0]->text(), "");
    EXPECT_EQ(v.txtFields[1]->text(), "");
    EXPECT_EQ(cambios, 1);
    for (auto* t : v.txtFields) t->setText(QStringLiteral("y"));
    Formulario().LimpiarCampos(v.txtFields);
    EXPECT_EQ(v.txtFields[1]->text(), "");
}

TEST(Espera, MostrarActualizarCerrar) {
    auto& e = Espera();
    e.Mostrar(QStringLiteral("Cargando..."), 0);
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Titulo(), "Cargando...");
    e.Actualizar(0, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                 QStringLiteral("5 de 120"));
    EXPECT_EQ(e.Linea1(), "Espere Por Favor");
    EXPECT_EQ(e.Linea2(), "5 de 120");
    e.Actualizar(0, QStringLiteral("Valorizando..."));
    EXPECT_EQ(e.Linea2(), "");
    e.Cerrar();
    EXPECT_FALSE(e.Visible());
    e.Cerrar();  // twice is harmless
}

TEST(UtilidadesVentana, FormatearFormulario) {
    QWidget w;
    FormatearFormulario(&w, 0);
    EXPECT_TRUE(w.property("FormatoLumbra").toBool());
    EXPECT_EQ(w.font().pointSize(), 9);
    FormatearFormulario(nullptr);
}

// Acts on the date dialog once it is open.
void AlAbrirDialogo(std::function<void(QDialog*, QCalendarWidget*)> accion) {
    QTimer::singleShot(0, [accion] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (d && d->objectName() == QStringLiteral("ElegirFecha") && d->isVisible()) {
                accion(d, d->findChild<QCalendarWidget*>());
                return;
            }
        }
        ADD_FAILURE() << "no date dialog";
    });
}

TEST(UtilidadesVentana, ElegirFecha) {
    RestablecerRegional();
    QString fecha = QStringLiteral("5/3/2026");
    QDate inicial;
    AlAbrirDialogo([&](QDialog* d, QCalendarWidget* c) {
        inicial = c->selectedDate();
        c->setSelectedDate(QDate(2026, 3, 20));
        d->accept();
    });
    EXPECT_TRUE(ElegirFecha(fecha));
    EXPECT_EQ(inicial, QDate(2026, 3, 5));
    EXPECT_EQ(fecha, "20/03/2026");
    // cancelled: the text stays as it was
    AlAbrirDialogo([](QDialog* d, QCalendarWidget* c) {
        c->setSelectedDate(QDate(2020, 1, 1));
        d->reject();
    });
    EXPECT_FALSE(ElegirFecha(fecha));
    EXPECT_EQ(fecha, "20/03/2026");
}

// The picker names months and weekdays in Spanish, as the program writes them
// in its dates, also on a host whose language is English.
TEST(UtilidadesVentana, ElegirFechaEnCastellano) {
    RestablecerRegional();
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString fecha = QStringLiteral("5/12/2026");
    QString mes;
    QStringList meses, dias;
    AlAbrirDialogo([&](QDialog* d, QCalendarWidget* c) {
        if (auto* b = c->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) {
            mes = b->text();
            if (b->menu())
                for (const QAction* a : b->menu()->actions()) meses << a->text();
        }
        // The weekdays head the columns of the month's table, Monday first.
        if (auto* t = c->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
            for (int col = 0; col < t->model()->columnCount(); ++col) {
                const QString texto = t->model()->data(t->model()->index(0, col)).toString();
                if (!texto.isEmpty()) dias << texto;
            }
        d->accept();
    });
    EXPECT_TRUE(ElegirFecha(fecha));
    QLocale::setDefault(anterior);

    QStringList mesesPrograma, diasPrograma;
    for (int m = 1; m <= 12; ++m) mesesPrograma << FormatearFecha(QDate(2026, m, 1), QStringLiteral("mmmm"));
    // 7 December 2026 is a Monday.
    for (int d = 7; d <= 13; ++d) diasPrograma << FormatearFecha(QDate(2026, 12, d), QStringLiteral("ddd"));
    EXPECT_EQ(mes, QStringLiteral("diciembre"));
    EXPECT_EQ(meses, mesesPrograma);
    EXPECT_EQ(dias, diasPrograma);
    EXPECT_EQ(fecha, "05/12/2026");
}

}  // namespace
