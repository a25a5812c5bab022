// The distribution dialog on screen, used as a person would: the cost-centre
// script of an entry line that asks for confirmation shows it; keys and
// clicks go through the grid, the floating editor, the template list and the
// buttons; what the user accepted is what the statements store.
#include "accounting/ccosto/ui/FrmConfirmaCCostoVentana.h"
#include "frame/ui/MarcoVentana.h"
#include "library/consulta/ui/DlgConsulta.h"
#include "library/ui/UtilidadesVentana.h"
#include "library/ui/VistaGrilla.h"
#include "tests/accounting/ccosto/apoyo/ApoyoCCosto.h"
#include "tests/support/PortapapelesAjeno.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"

#include "frame/Configuracion.h"
#include "library/base/clsUtilidades.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

using namespace lumbra;

namespace {

// The entry line of the tests: account 5101 (own split A1 60 % / B2 40 %,
// which asks for confirmation) for 1000.
QString Linea() { return QStringLiteral("5101|1000|D||01/03/2024|FC|0001|00000123|A|"); }

QPoint CentroCelda(FrmConfirmaCCostoVentana& v, int fila, int columna) {
    GrillaFlex& g = v.Dialogo().FgCCosto;
    g.Publicar();
    const QModelIndex i = v.FgCCosto->model()->index(g.FilaModelo(fila), columna);
    return v.FgCCosto->visualRect(i).center();
}

void ClicCelda(FrmConfirmaCCostoVentana& v, int fila, int columna) {
    QTest::mouseClick(v.FgCCosto->viewport(), Qt::LeftButton, Qt::NoModifier, CentroCelda(v, fila, columna));
    QApplication::processEvents();
}

// Types into the grid: the first key opens the editor, the rest go to it.
void Teclear(FrmConfirmaCCostoVentana& v, const QString& texto) {
    QTest::keyClicks(v.FgCCosto, texto.left(1));
    QApplication::processEvents();
    QTest::keyClicks(v.txtEdit2, texto.mid(1));
}

void Enter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
}

// The widget that has the keyboard focus in the window: the application's
// focus widget, or the window's own while the display has not made it the
// active window yet.
QWidget* Enfocado(QWidget& ventana) {
    QWidget* w = QApplication::focusWidget();
    if (w && (w == &ventana || ventana.isAncestorOf(w))) return w;
    return ventana.focusWidget() ? ventana.focusWidget() : &ventana;
}

// A key pressed on the focused widget, as the keyboard sends it.
void Pulsar(QWidget& ventana, Qt::Key tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(Enfocado(ventana), tecla, m);
    QApplication::processEvents();
}

// Types a text key by key into whatever has the focus (the first key on the
// grid opens the editor, which takes the focus for the rest).
void Escribir(QWidget& ventana, const QString& texto) {
    for (QChar c : texto) {
        QTest::keyClick(Enfocado(ventana), c.toLatin1());
        QApplication::processEvents();
    }
}

// The grid's rows as the operator reads them, cells between bars, rows
// between slashes.
std::string Grilla(const GrillaFlex& g) {
    QStringList r;
    for (int i = 1; i < g.Rows(); ++i) {
        QStringList c;
        for (int j = 0; j < 5; ++j) c << g.TextMatrix(i, j);
        r << c.join(QLatin1Char('|'));
    }
    return r.join(QStringLiteral(" / ")).toStdString();
}

// The split the grid shows, in the form the stored rows are read back: the
// rows with a cost centre and a percentage above 0, by code.
QString Mostrado(const GrillaFlex& g) {
    QStringList r;
    for (int i = 1; i < g.Rows(); ++i) {
        const QString cc = g.TextMatrix(i, 1).trimmed();
        const Moneda p = Utilidades().ValorMoneda(g.TextMatrix(i, 3));
        if (cc.isEmpty() || !(p > Moneda())) continue;
        r << cc + QLatin1Char(' ') + QString::number(p.ToDouble()) + QLatin1Char(' ') +
                 QString::number(Utilidades().ValorMoneda(g.TextMatrix(i, 4)).ToDouble());
    }
    r.sort();
    return r.join(QStringLiteral(", "));
}

// The left button pressed, or released, over a point of a widget, as the
// display sends it to the widget's window: two events, so that a message box
// can come up in between (a window under a modal box gets no mouse events).
void BotonIzquierdo(QWidget* w, const QPoint& p, bool presionar) {
    QWidget* ventana = w->window();
    const QPoint enVentana = w->mapTo(ventana, p);
    if (presionar)
        QTest::mousePress(ventana->windowHandle(), Qt::LeftButton, Qt::NoModifier, enVentana);
    else
        QTest::mouseRelease(ventana->windowHandle(), Qt::LeftButton, Qt::NoModifier, enVentana);
    QApplication::processEvents();
}

void PresionarCelda(FrmConfirmaCCostoVentana& v, int fila, int columna) {
    BotonIzquierdo(v.FgCCosto->viewport(), CentroCelda(v, fila, columna), true);
}

void SoltarCelda(FrmConfirmaCCostoVentana& v, int fila, int columna) {
    BotonIzquierdo(v.FgCCosto->viewport(), CentroCelda(v, fila, columna), false);
}

// The dialog back at the front once a message box is gone, as the desktop
// puts it (a bare display leaves that to the program).
void VolverAlDialogo(FrmConfirmaCCostoVentana& v) {
    v.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
}

// The operator before the program's own message boxes: each box that comes
// up is read and closed with a click on its button. `mientras` is what the
// operator does while the next box is up (once).
class Operador {
public:
    Operador() {
        InstalarDialogosFrame();
        reloj_.setInterval(20);
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible() || caja == atendida_) return;
            atendida_ = caja;
            cajas << caja->text();
            if (mientras) std::exchange(mientras, nullptr)();
            QAbstractButton* boton = caja->button(QMessageBox::Ok);
            if (!boton) boton = caja->buttons().value(0);
            QTest::mouseClick(boton, Qt::LeftButton);
        });
        reloj_.start();
    }
    QStringList cajas;
    std::function<void()> mientras;

private:
    QTimer reloj_;
    QPointer<QMessageBox> atendida_;
};

// Picks an entry of the template list with the mouse: a click on the list
// opens it, a click on the entry picks it.
void ElegirPlantilla(FrmConfirmaCCostoVentana& v, int indice) {
    QComboBox* lista = v.cboTablasDist;
    BotonIzquierdo(lista, lista->rect().center(), true);
    BotonIzquierdo(lista, lista->rect().center(), false);
    ASSERT_TRUE(prueba::Esperar([&] { return lista->view()->isVisible(); }, 5000));
    QAbstractItemView* entradas = lista->view();
    const QPoint p = entradas->visualRect(entradas->model()->index(indice, 0)).center();
    BotonIzquierdo(entradas->viewport(), p, true);
    BotonIzquierdo(entradas->viewport(), p, false);
    ASSERT_TRUE(prueba::Esperar([&] { return !lista->view()->isVisible(); }, 5000));
}

// The operator before the lookup list the next F5 or click opens: once it is
// up, the code is typed into it and Enter picks it. With `porX` the keys come
// through the X server, as the keyboard sends them to the window that has
// the focus, and the window system gives the focus back when the list goes.
void ElegirEnLaConsulta(const QString& codigo, bool porX = false) {
    QTimer::singleShot(0, [codigo, porX] {
        ASSERT_TRUE(prueba::Esperar(
            [] { return qobject_cast<DlgConsulta*>(QApplication::activeModalWidget()) != nullptr; }, 10000));
        auto* d = qobject_cast<DlgConsulta*>(QApplication::activeModalWidget());
        if (porX) {
            // Never left up: the dialog under it would wait for ever.
            QPointer<DlgConsulta> lista(d);
            struct Cerrar {
                QPointer<DlgConsulta>& lista;
                ~Cerrar() {
                    if (prueba::Esperar([&] { return !lista || !lista->isVisible(); }, 5000)) return;
                    ADD_FAILURE() << "the lookup list did not take the keys";
                    lista->reject();
                }
            } cerrar{lista};
            prueba::Xdotool({QStringLiteral("windowfocus"), QString::number(d->winId())});
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            prueba::Xdotool({QStringLiteral("type"), codigo});
            prueba::Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            return;
        }
        for (QChar c : codigo) QTest::keyClick(Enfocado(*d), c.toLatin1());
        QTest::keyClick(Enfocado(*d), Qt::Key_Return);
    });
}

// Saves a picture of the window when LUMBRA_CAPTURAS names a folder.
void Capturar(QWidget* w, const char* nombre) {
    const QString carpeta = qEnvironmentVariable("LUMBRA_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(carpeta + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".png"));
}

}  // namespace

class VentanaCCosto : public prueba::BaseCCosto {
protected:
    void Preparar() override {
        ConfiguracionGlobal.PERIODO = 2025;
        InstalarDialogoConfirmaCCosto();
    }

    // Runs the cost-centre script of one entry line; `usar` works the window
    // while it is shown. Returns the script (or "CANCELADO").
    QString Distribuir(const std::function<void(FrmConfirmaCCostoVentana&)>& usar) {
        mostrada = false;
        // Polled without blocking: the loading before the window may serve
        // events too, and must not wait for a window that is not there yet.
        QTimer espera;
        espera.setInterval(50);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* v = qobject_cast<FrmConfirmaCCostoVentana*>(QApplication::activeModalWidget());
            if (!v || !v->isVisible()) return;
            espera.stop();
            mostrada = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
            usar(*v);
            // A test that left it open: closed so the run ends.
            if (QApplication::activeModalWidget() == v) {
                ADD_FAILURE() << "la ventana sigue abierta";
                v->reject();
            }
        });
        espera.start();
        ClsCCosto c;
        QString linea = Linea();
        if (!c.HayCuentasCC2(linea)) return QStringLiteral("sin lineas");
        QString script = c.SCriptCCosto();
        if (script != QLatin1String("CANCELADO")) {
            c.ActualizaHayCuentasCC2(script, QStringLiteral("57"));
            for (const QString& s : prueba::Sentencias(script)) Ejecutar(s);
        }
        return script;
    }
    QStringList Mensajes() const {
        QStringList r;
        for (const auto& m : entorno->mensajes) r << m.texto;
        return r;
    }
    QString Guardado() {
        QStringList r;
        lumbra::RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT CCosto, Porcentaje, Importe FROM MV_ASIENTOSCCOSTO ORDER BY CCosto"), 0, 1);
        for (; !rs->Eof(); rs->MoveNext())
            r << Utilidades().TextoCampo(rs->Fields(0).Value()).trimmed() + QLatin1Char(' ') +
                     QString::number(rs->Fields(1).Value().toDouble()) + QLatin1Char(' ') +
                     QString::number(rs->Fields(2).Value().toDouble());
        Datos().CerrarRecordset(rs);
        return r.join(QStringLiteral(", "));
    }
    // The split the grid shows, then F2.
    static QString AceptarLoMostrado(FrmConfirmaCCostoVentana& v) {
        const QString mostrado = Mostrado(v.Dialogo().FgCCosto);
        Pulsar(v, Qt::Key_F2);
        return mostrado;
    }
    // The window was accepted, and what it stored is what its grid showed.
    void GuardadoComoSeMostro(const QString& script, const QString& mostrado, const char* esperado) {
        EXPECT_TRUE(mostrada);
        EXPECT_NE(script, QStringLiteral("CANCELADO"));
        EXPECT_EQ(mostrado, QLatin1String(esperado));
        EXPECT_EQ(Guardado(), mostrado);
    }
    bool mostrada = false;
};

TEST_P(VentanaCCosto, ElRepartoTecleadoEsElQueSeGuarda) {
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmaci\u00f3n de Centros de Costo"));
        EXPECT_EQ(v.LblTitulo->text(), QStringLiteral("FC 0001-00000123 A"));
        EXPECT_EQ(v.lblCuenta->text(), QStringLiteral("5101 Gastos generales"));
        EXPECT_EQ(v.lblImporte->text(), QStringLiteral("1000"));
        EXPECT_EQ(v.CmdAceptar->text(), QStringLiteral("[F2]  Aceptar"));
        // The suite's look and icon, as every window of the program has them.
        QWidget muestra;
        FormatearFormulario(&muestra, 0);
        EXPECT_EQ(v.font(), muestra.font());
        EXPECT_EQ(v.palette().color(QPalette::Window), muestra.palette().color(QPalette::Window));
        EXPECT_FALSE(v.windowIcon().isNull());
        GrillaFlex& g = v.Dialogo().FgCCosto;
        ASSERT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("60,00"));
        Capturar(&v, "ccosto-cargado");

        // A percentage typed in row 1: the amount follows.
        ClicCelda(v, 1, 3);
        Teclear(v, QStringLiteral("25"));
        EXPECT_TRUE(v.txtEdit2->isVisible());
        Capturar(&v, "ccosto-editor");
        Enter(v.txtEdit2);
        EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("25,00"));
        EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("250,00"));
        EXPECT_EQ(g.Col(), 4);
        EXPECT_FALSE(v.txtEdit2->isVisible());

        // An amount typed in row 2: the percentage follows.
        ClicCelda(v, 2, 4);
        Teclear(v, QStringLiteral("750"));
        Enter(v.txtEdit2);
        EXPECT_EQ(g.TextMatrix(2, 4), QStringLiteral("750,00"));
        EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("75,00"));

        // A wrong value keeps the editor with its message, by Enter and by
        // a click elsewhere; the cells keep what they had.
        ClicCelda(v, 1, 3);
        Teclear(v, QStringLiteral("150"));
        Enter(v.txtEdit2);
        EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!")});
        EXPECT_TRUE(v.txtEdit2->isVisible());
        EXPECT_EQ(v.txtEdit2->text(), QStringLiteral("150"));
        ClicCelda(v, 2, 1);
        // The editor is the dialog's focus widget again; whether the dialog
        // itself is the active window is up to the display, not the program.
        prueba::Esperar([&] { return v.focusWidget() == v.txtEdit2; }, 5000);
        EXPECT_EQ(Mensajes().size(), 2);
        EXPECT_TRUE(v.txtEdit2->isVisible());
        EXPECT_EQ(v.focusWidget(), v.txtEdit2);
        EXPECT_EQ(v.txtEdit2->text(), QStringLiteral("150"));
        EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("25,00"));
        EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("250,00"));
        EXPECT_EQ(g.Row(), 1);
        Capturar(&v, "ccosto-rechazado");

        // Corrected in the editor; F2 accepts with the editor still open.
        v.txtEdit2->selectAll();
        QTest::keyClicks(v.txtEdit2, QStringLiteral("25"));
        QTest::keyClick(v.txtEdit2, Qt::Key_F2);
    });
    EXPECT_TRUE(mostrada);
    EXPECT_NE(script, QStringLiteral("CANCELADO"));
    EXPECT_EQ(Guardado(), QStringLiteral("A1 25 250, B2 75 750"));
}

// A cost centre pasted into the cell editor from another program's
// clipboard, with the line end a spreadsheet cell brings: the editor shows
// the code, Enter finds that cost centre as if it were typed, and F2 stores
// the split. The line end used to stay in the editor and reach the lookup,
// which refused the code as one no cost centre has.
TEST_P(VentanaCCosto, CentroPegadoConFinDeLineaSeTomaComoTecleado) {
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        const QString codigo = g.TextMatrix(1, 1);
        ClicCelda(v, 1, 1);
        Teclear(v, QStringLiteral("Z"));
        ASSERT_TRUE(v.txtEdit2->isVisible());
        {
            prueba::PortapapelesAjeno otroPrograma(codigo + QStringLiteral("\r\n"));
            v.txtEdit2->selectAll();
            prueba::PulsarComoX(v.txtEdit2, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(v.txtEdit2->text(), codigo);
        Enter(v.txtEdit2);
        EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(g.TextMatrix(1, 1), codigo);
        Pulsar(v, Qt::Key_F2);
    });
    EXPECT_TRUE(mostrada);
    EXPECT_NE(script, QStringLiteral("CANCELADO"));
    EXPECT_EQ(Guardado(), QStringLiteral("A1 60 600, B2 40 400"));
}

TEST_P(VentanaCCosto, EscCancelaYNadaSeGuarda) {
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        ClicCelda(v, 1, 3);
        Teclear(v, QStringLiteral("10"));
        Enter(v.txtEdit2);
        EXPECT_EQ(v.Dialogo().FgCCosto.TextMatrix(1, 4), QStringLiteral("100,00"));
        QTest::keyClick(v.FgCCosto, Qt::Key_Escape);
    });
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(script, QStringLiteral("CANCELADO"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO")), QStringLiteral("0"));
}

TEST_P(VentanaCCosto, UnaPlantillaDeLaListaRecargaLaGrilla) {
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        ASSERT_EQ(v.cboTablasDist->count(), 2);
        EXPECT_EQ(v.cboTablasDist->itemText(1), QStringLiteral("   7    - Reparto - Fijo"));
        v.cboTablasDist->setFocus();
        GrillaFlex& g = v.Dialogo().FgCCosto;
        // The empty entry first: only the header row remains.
        QTest::keyClick(v.cboTablasDist, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(v.cboTablasDist->currentIndex(), 0);
        EXPECT_EQ(g.Rows(), 1);
        QTest::keyClick(v.cboTablasDist, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(v.cboTablasDist->currentIndex(), 1);
        ASSERT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("A1"));
        EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("50"));
        EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("500,00"));
        EXPECT_EQ(g.TextMatrix(2, 4), QStringLiteral("500,00"));
        EXPECT_EQ(v.FgCCosto->model()->rowCount(), 2);
        Capturar(&v, "ccosto-plantilla");
        QTest::mouseClick(v.CmdAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(Guardado(), QStringLiteral("A1 50 500, B2 50 500"));
}

TEST_P(VentanaCCosto, TeclasDeLaGrilla) {
    // Insert adds a numbered row, Delete empties row 1, Enter walks a new
    // row's code, percentage and amount.
    Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        ClicCelda(v, 2, 1);
        QTest::keyClick(v.FgCCosto, Qt::Key_Insert);
        ASSERT_EQ(g.Rows(), 4);
        EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("3"));
        ClicCelda(v, 3, 1);
        Teclear(v, QStringLiteral("c3"));
        Enter(v.txtEdit2);
        EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("c3"));
        EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("Planta"));
        EXPECT_EQ(g.Col(), 3);
        Teclear(v, QStringLiteral("10"));
        Enter(v.txtEdit2);
        EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("100,00"));
        ClicCelda(v, 1, 1);
        QTest::keyClick(v.FgCCosto, Qt::Key_Delete);
        EXPECT_EQ(g.TextMatrix(1, 1), QString());
        EXPECT_EQ(g.Rows(), 4);
        QTest::keyClick(v.FgCCosto, Qt::Key_Escape);
    });
    EXPECT_TRUE(mostrada);
}

TEST_P(VentanaCCosto, EscEnElEditorDejaLaFilaComoEstaba) {
    // Esc drops the edit whole: neither the typed value nor anything the
    // check computed from it stays, whether the value was good or refused.
    const std::string cargadas = "1|A1|Administracion|60,00|600,00 / 2|B2|Ventas|40,00|400,00";
    QString mostrado;
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        ASSERT_EQ(Grilla(g), cargadas);
        const struct {
            int columna;
            const char* texto;
            bool enter;  // confirmed first (and refused), then Esc
        } casos[] = {
            {3, "100", false},  // a good percentage, never confirmed
            {3, "150", false},  // out of range
            {3, "150", true},   // refused by Enter, then dropped
            {4, "2000", true},  // an amount above the total
            {1, "t9", true},    // a title centre: its description was written before the refusal
        };
        for (const auto& c : casos) {
            entorno->mensajes.clear();
            ClicCelda(v, 1, c.columna);
            Escribir(v, QString::fromLatin1(c.texto));
            ASSERT_TRUE(v.txtEdit2->isVisible()) << c.texto;
            if (c.enter) {
                Pulsar(v, Qt::Key_Return);
                EXPECT_EQ(Mensajes().size(), 1) << c.texto;
                EXPECT_TRUE(v.txtEdit2->isVisible()) << c.texto;
            }
            Pulsar(v, Qt::Key_Escape);
            EXPECT_TRUE(v.isVisible()) << "Esc in the editor closes the editor, not the dialog";
            EXPECT_FALSE(v.txtEdit2->isVisible()) << c.texto;
            EXPECT_EQ(Mensajes().size(), c.enter ? 1 : 0) << c.texto;
            EXPECT_EQ(Grilla(g), cargadas) << c.texto;
        }
        mostrado = AceptarLoMostrado(v);
    });
    GuardadoComoSeMostro(script, mostrado, "A1 60 600, B2 40 400");
}

TEST_P(VentanaCCosto, ConsultaDesdeLaDescripcionOLaLinea) {
    // F5 asked from the description or the line number of a row puts the
    // chosen centre into that row's code column, with its description.
    const PresentadorConsulta anterior = clsConsulta::Presentador();
    InstalarDialogoConsulta();
    QString mostrado;
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        ClicCelda(v, 1, 1);
        ClicCelda(v, 1, 2);
        ElegirEnLaConsulta(QStringLiteral("C3"));
        Pulsar(v, Qt::Key_F5);
        EXPECT_EQ(Grilla(g), std::string("1|C3|Planta|60,00|600,00 / 2|B2|Ventas|40,00|400,00"));
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 3);
        EXPECT_FALSE(v.txtEdit2->isVisible());

        ClicCelda(v, 2, 1);
        ClicCelda(v, 2, 0);
        ElegirEnLaConsulta(QStringLiteral("A1"));
        Pulsar(v, Qt::Key_F5);
        EXPECT_EQ(Grilla(g), std::string("1|C3|Planta|60,00|600,00 / 2|A1|Administracion|40,00|400,00"));
        EXPECT_TRUE(Mensajes().isEmpty());
        mostrado = AceptarLoMostrado(v);
    });
    clsConsulta::EstablecerPresentador(anterior);
    GuardadoComoSeMostro(script, mostrado, "A1 40 400, C3 60 600");
}

TEST_P(VentanaCCosto, TrasUnaConsultaElTecladoSigueEnLaGrilla) {
    // A centre picked in the lookup, asked by F5 from the open editor (after
    // a refused code, or while a code is being typed) or by the button,
    // lands in its cell, and the keyboard goes on in the grid on the
    // percentage, as after Enter: the percentage typed next and Down reach
    // the rows, never the template list.
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const PresentadorConsulta anterior = clsConsulta::Presentador();
    InstalarDialogoConsulta();
    const struct {
        const char* tecleado;  // into row 1's code first ("": the editor stays closed)
        bool enter;            // confirmed, and refused, before the lookup
        const char* mensaje;
        bool boton;  // the lookup asked by a click on "[F5]  Consultar", else by F5
    } casos[] = {
        {"Z9", true, "El Centro de Costo ingresado es inexistente.", false},
        {"t9", true, "El centro de Costos es Titulo, seleccione otro!", false},
        {"C", false, nullptr, false},
        {"", false, nullptr, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + (c.boton ? " button" : " F5"));
        Ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO"));
        entorno->mensajes.clear();
        QString mostrado;
        const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
            GrillaFlex& g = v.Dialogo().FgCCosto;
            const int plantilla = v.cboTablasDist->currentIndex();
            ClicCelda(v, 1, 1);
            Escribir(v, QString::fromLatin1(c.tecleado));
            if (c.enter) Pulsar(v, Qt::Key_Return);
            EXPECT_EQ(Mensajes(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList());
            ASSERT_EQ(v.txtEdit2->isVisible(), *c.tecleado != 0);

            ElegirEnLaConsulta(QStringLiteral("C3"), true);
            if (c.boton)
                QTest::mouseClick(v.cmdConsultar, Qt::LeftButton);
            else
                Pulsar(v, Qt::Key_F5);
            VolverAlDialogo(v);
            EXPECT_EQ(Grilla(g), std::string("1|C3|Planta|60,00|600,00 / 2|B2|Ventas|40,00|400,00"));
            EXPECT_EQ(g.Row(), 1);
            EXPECT_EQ(g.Col(), 3);
            EXPECT_FALSE(v.txtEdit2->isVisible());
            EXPECT_EQ(Enfocado(v), v.FgCCosto);

            Escribir(v, QStringLiteral("45"));
            Pulsar(v, Qt::Key_Return);
            Pulsar(v, Qt::Key_Down);
            Escribir(v, QStringLiteral("550"));
            Pulsar(v, Qt::Key_Return);
            EXPECT_EQ(Grilla(g), std::string("1|C3|Planta|45,00|450,00 / 2|B2|Ventas|55,00|550,00 / 3||||"));
            EXPECT_EQ(v.cboTablasDist->currentIndex(), plantilla);
            EXPECT_EQ(Mensajes().size(), c.mensaje ? 1 : 0);
            mostrado = AceptarLoMostrado(v);
        });
        GuardadoComoSeMostro(script, mostrado, "B2 55 550, C3 45 450");
    }
    clsConsulta::EstablecerPresentador(anterior);
}

TEST_P(VentanaCCosto, ElEditorSeQuedaEnSuCelda) {
    // An editor left by Shift+Tab is checked there and then: a refused value
    // keeps the editor on its own cell (a click elsewhere is refused too),
    // a good one goes into its own cell. Nothing lands in the cell clicked.
    QString mostrado;
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        const std::string cargadas = Grilla(g);
        const QString fueraDeRango = QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!");

        ClicCelda(v, 1, 3);
        Escribir(v, QStringLiteral("450"));
        Pulsar(v, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(prueba::Esperar([&] { return v.focusWidget() == v.txtEdit2; }, 5000));
        EXPECT_EQ(Mensajes(), QStringList{fueraDeRango});
        EXPECT_TRUE(v.txtEdit2->isVisible());
        EXPECT_EQ(v.txtEdit2->text(), QStringLiteral("450"));
        EXPECT_EQ(Grilla(g), cargadas);
        ClicCelda(v, 2, 4);
        EXPECT_TRUE(prueba::Esperar([&] { return v.focusWidget() == v.txtEdit2; }, 5000));
        EXPECT_EQ(Mensajes(), (QStringList{fueraDeRango, fueraDeRango}));
        EXPECT_EQ(v.txtEdit2->geometry().center(), CentroCelda(v, 1, 3) + v.FgCCosto->viewport()->geometry().topLeft() +
                                                       v.FgCCosto->geometry().topLeft());
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 3);
        EXPECT_EQ(Grilla(g), cargadas);
        Pulsar(v, Qt::Key_Escape);
        EXPECT_FALSE(v.txtEdit2->isVisible());

        entorno->mensajes.clear();
        ClicCelda(v, 1, 3);
        Escribir(v, QStringLiteral("45"));
        Pulsar(v, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(Mensajes().isEmpty());
        EXPECT_FALSE(v.txtEdit2->isVisible());
        EXPECT_NE(v.focusWidget(), v.txtEdit2);
        ClicCelda(v, 2, 4);
        EXPECT_FALSE(v.txtEdit2->isVisible());
        EXPECT_EQ(Grilla(g), std::string("1|A1|Administracion|45,00|450,00 / 2|B2|Ventas|40,00|400,00"));
        // Enter on the last amount adds a row.
        Escribir(v, QStringLiteral("550"));
        Pulsar(v, Qt::Key_Return);
        EXPECT_EQ(Grilla(g), std::string("1|A1|Administracion|45,00|450,00 / 2|B2|Ventas|55,00|550,00 / 3||||"));
        EXPECT_TRUE(Mensajes().isEmpty());
        mostrado = AceptarLoMostrado(v);
    });
    GuardadoComoSeMostro(script, mostrado, "A1 45 450, B2 55 550");
}

TEST_P(VentanaCCosto, LaGrillaTomaElTextoDelEditorAlRecibirElFoco) {
    // An editor left for the cancel button by the mouse is not checked (a
    // click there cancels); pressed there without a click, the editor stays
    // open, and the grid taking the focus checks its text into its own cell.
    QString mostrado;
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        ClicCelda(v, 1, 3);
        Escribir(v, QStringLiteral("30"));
        QTest::mousePress(v.CmdCancelar, Qt::LeftButton);
        QTest::mouseRelease(v.CmdCancelar, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QApplication::processEvents();
        ASSERT_TRUE(v.isVisible());
        EXPECT_EQ(v.focusWidget(), v.CmdCancelar);
        EXPECT_TRUE(v.txtEdit2->isVisible());
        ClicCelda(v, 2, 1);
        EXPECT_FALSE(v.txtEdit2->isVisible());
        EXPECT_EQ(Grilla(g), std::string("1|A1|Administracion|30,00|300,00 / 2|B2|Ventas|40,00|400,00"));
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), 1);

        // The same with a refused value: the grid does not take it and the
        // click on the grid is dropped.
        ClicCelda(v, 2, 4);
        Escribir(v, QStringLiteral("5000"));
        QTest::mousePress(v.CmdCancelar, Qt::LeftButton);
        QTest::mouseRelease(v.CmdCancelar, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QApplication::processEvents();
        ClicCelda(v, 1, 1);
        EXPECT_TRUE(prueba::Esperar([&] { return v.focusWidget() == v.txtEdit2; }, 5000));
        EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El importe no puede ser mayor al importe total!!!")});
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), 4);
        v.txtEdit2->selectAll();
        Escribir(v, QStringLiteral("700"));
        Pulsar(v, Qt::Key_Return);
        EXPECT_EQ(Grilla(g), std::string("1|A1|Administracion|30,00|300,00 / 2|B2|Ventas|70,00|700,00 / 3||||"));
        mostrado = AceptarLoMostrado(v);
    });
    GuardadoComoSeMostro(script, mostrado, "A1 30 300, B2 70 700");
}

TEST_P(VentanaCCosto, UnaCajaDeMensajePorRechazo) {
    // With the program's own message boxes, which take the focus and give it
    // back: a refused value shows one box for each road away from the
    // editor, and closing the box checks nothing again.
    InstalarDialogosFrame();
    int cajas = 0;
    QTimer cerrador;
    cerrador.setInterval(50);
    QObject::connect(&cerrador, &QTimer::timeout, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible()) return;
        // A box that keeps coming back: the rest are answered unseen.
        if (++cajas >= 5) EstablecerFuncionMensaje([](const QString&, int, const QString&) { return 1; });
        QTest::keyClick(Enfocado(*caja), Qt::Key_Return);
    });
    cerrador.start();
    QString mostrado;
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        const std::string cargadas = Grilla(g);
        ClicCelda(v, 1, 3);
        Escribir(v, QStringLiteral("450"));
        ClicCelda(v, 2, 4);
        EXPECT_TRUE(prueba::Esperar([&] { return v.focusWidget() == v.txtEdit2; }, 5000));
        prueba::Pausa(200);
        EXPECT_EQ(cajas, 1);
        // The desktop gives the dialog back the front once the box is gone
        // (a bare display leaves that to the program).
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        Pulsar(v, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(prueba::Esperar([&] { return v.focusWidget() == v.txtEdit2; }, 5000));
        prueba::Pausa(200);
        EXPECT_EQ(cajas, 2);
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 3);
        EXPECT_EQ(Grilla(g), cargadas);
        Pulsar(v, Qt::Key_Escape);
        mostrado = AceptarLoMostrado(v);
    });
    cerrador.stop();
    GuardadoComoSeMostro(script, mostrado, "A1 60 600, B2 40 400");
}

TEST_P(VentanaCCosto, TrasElegirUnaPlantillaSeTecleaEnSusFilas) {
    // After a pick in the template list the keys reach the rows the cursor
    // shows: Tab into the grid, a value typed and Enter land in row 1, and
    // the header keeps its captions. With the list's empty entry there is no
    // row, and typing edits nothing.
    const QStringList encabezados = {QStringLiteral("L\u00ednea"), QStringLiteral("C.Costo"),
                                     QStringLiteral("Descripci\u00f3n"), QStringLiteral("Porcentaje"),
                                     QStringLiteral("Importe")};
    const struct {
        int entrada;
        const char* esperado;
    } casos[] = {
        {1, "1|A1|Administracion|5,00|50,00 / 2|B2|Ventas|50|500,00"},
        {0, ""},
    };
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        for (const auto& c : casos) {
            ClicCelda(v, 1, 3);
            ElegirPlantilla(v, c.entrada);
            ASSERT_EQ(Enfocado(v), v.cboTablasDist) << c.entrada;
            Pulsar(v, Qt::Key_Tab);
            ASSERT_EQ(Enfocado(v), v.FgCCosto) << c.entrada;
            Escribir(v, QStringLiteral("5"));
            Pulsar(v, Qt::Key_Return);
            EXPECT_EQ(Grilla(g), std::string(c.esperado)) << c.entrada;
            for (int col = 0; col < 5; ++col) {
                EXPECT_EQ(g.TextMatrix(0, col), encabezados.at(col)) << c.entrada;
                EXPECT_EQ(v.FgCCosto->model()->headerData(col, Qt::Horizontal).toString(), encabezados.at(col))
                    << c.entrada;
            }
            EXPECT_TRUE(Mensajes().isEmpty()) << c.entrada;
        }
        Pulsar(v, Qt::Key_Escape);
    });
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(script, QStringLiteral("CANCELADO"));
}

TEST_P(VentanaCCosto, ElClicQueSigueAUnRechazoMueveElCursor) {
    // A value refused by a press on the grid shows its box, which takes the
    // press's release; the value corrected, the next click on the grid both
    // keeps it and moves the cursor to the cell clicked. Left by a click on
    // a cell, or by a press on Cancel released off it and then a click.
    Operador operador;
    const struct {
        int fila, columna;  // the cell edited
        const char* rechazado;
        bool porCancelar;
        int filaClic, columnaClic;
        const char* corregido;
        const char* mensaje;
        const char* esperado;
    } casos[] = {
        {1, 3, "450", false, 2, 4, "45", "El porcentaje debe ser un valor entre 0 y 100!!!",
         "1|A1|Administracion|45,00|450,00 / 2|B2|Ventas|40,00|400,00"},
        {2, 4, "5500", true, 1, 1, "550", "El importe no puede ser mayor al importe total!!!",
         "1|A1|Administracion|45,00|450,00 / 2|B2|Ventas|55,00|550,00"},
    };
    QString mostrado;
    const QString script = Distribuir([&](FrmConfirmaCCostoVentana& v) {
        GrillaFlex& g = v.Dialogo().FgCCosto;
        for (const auto& c : casos) {
            operador.cajas.clear();
            ClicCelda(v, c.fila, c.columna);
            Escribir(v, QString::fromLatin1(c.rechazado));
            if (c.porCancelar) {
                QTest::mousePress(v.CmdCancelar, Qt::LeftButton);
                QTest::mouseRelease(v.CmdCancelar, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
                QApplication::processEvents();
                ASSERT_EQ(v.focusWidget(), v.CmdCancelar);
            }
            // The box comes up on the press; the button is let go while it
            // is up.
            operador.mientras = [&] { SoltarCelda(v, c.filaClic, c.columnaClic); };
            PresionarCelda(v, c.filaClic, c.columnaClic);
            EXPECT_EQ(operador.cajas, QStringList{QString::fromLatin1(c.mensaje)}) << c.rechazado;
            VolverAlDialogo(v);
            ASSERT_TRUE(prueba::Esperar([&] { return QApplication::focusWidget() == v.txtEdit2; }, 5000))
                << c.rechazado;
            EXPECT_EQ(g.Row(), c.fila);
            EXPECT_EQ(g.Col(), c.columna);

            Pulsar(v, Qt::Key_A, Qt::ControlModifier);
            Escribir(v, QString::fromLatin1(c.corregido));
            PresionarCelda(v, c.filaClic, c.columnaClic);
            SoltarCelda(v, c.filaClic, c.columnaClic);
            EXPECT_FALSE(v.txtEdit2->isVisible()) << c.corregido;
            EXPECT_EQ(Grilla(g), std::string(c.esperado)) << c.corregido;
            EXPECT_EQ(g.Row(), c.filaClic) << c.corregido;
            EXPECT_EQ(g.Col(), c.columnaClic) << c.corregido;
            EXPECT_EQ(operador.cajas.size(), 1) << c.corregido;
        }
        operador.cajas.clear();
        mostrado = AceptarLoMostrado(v);
    });
    EXPECT_TRUE(operador.cajas.isEmpty());
    GuardadoComoSeMostro(script, mostrado, "A1 45 450, B2 55 550");
}

INSTANTIATE_TEST_SUITE_P(Motores, VentanaCCosto, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());
