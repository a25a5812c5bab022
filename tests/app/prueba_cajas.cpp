// Every box of the two programs that turns typed text into an amount or a
// number, given what an operator may type or paste into it: twenty digits,
// sixteen, fifteen above the largest amount, the largest amount itself, the
// same with a sign, letters among digits, amounts below and at half a cent,
// letters after a number, two decimal separators, a thousands separator, a
// signed zero. The difference entry's amount boxes and its voucher boxes,
// the work-order window's number boxes (read on F2), the cost-centre
// dialog's percentage and amount, the difference list's origin filters (read
// on F9). Each input is typed key by key, and pasted from the clipboard,
// into the focused box, and the box's key that takes it follows (Enter, Tab,
// F2, F9). Whatever the box does with it (takes it, refuses it with a
// message, reports the overflow) no exception leaves its handlers: the
// program goes on with its window open, an amount box never holds what an
// amount cannot, twenty digits are never taken without a word, and a box
// shows what its window counts of it: an amount as the totals count it, a
// number as the search or the check reads it, a row's percentage beside the
// amount made from it.
#include "accounting/ccosto/FrmConfirmaCCosto.h"
#include "accounting/ccosto/ui/FrmConfirmaCCostoVentana.h"
#include "accounting/diferencias/ui/FrmAsientoNDPRoNCPE.h"
#include "accounting/diferencias/ui/FrmControlDiferencias.h"
#include "db/Procedimientos.h"
#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/Regional.h"
#include "library/ui/VistaGrilla.h"
#include "library/ui/clsFormulario.h"
#include "tests/accounting/diferencias/ui/ApoyoVentanas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "workorders/busqueda/Carga.h"
#include "workorders/ui/FrmLumbra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <vector>

using namespace lumbra;

namespace {

using prueba::Esperar;

const char* const kVeinteDigitos = "12345678901234567890";

// What an operator may put into a number box.
const char* const kEntradas[] = {
    kVeinteDigitos,
    "9999999999999999",       // sixteen digits
    "999999999999999",        // fifteen, above the largest amount
    "922337203685477,5807",   // the largest amount
    "-12345678901234567890",  // twenty digits with a sign
    "12abc,5x",               // letters among digits
    "0,004",                  // below half a cent
    "0,005",                  // half a cent
    "60abc",                  // letters after a number
    "12,345,67",              // two decimal separators
    "1.234,56",               // with the thousands separator
    "-0",                     // zero with a sign
};

enum class Camino { Tecleado, Pegado };

// One box: its window, how it gets the focus with its text selected, the
// key that takes its text, what its text stands on once taken (the box
// itself, a grid cell, or nothing: a filter keeps what was typed and reads it
// on the search), whether twenty digits typed or pasted into it come to a
// message (not so where the box's length or its line's other side lets none
// in), what its window counts of it checked against what it shows, and what
// follows each input.
struct Caja {
    const char* nombre;
    std::function<QWidget*()> ventana;
    std::function<QLineEdit*()> enfocar;
    Qt::Key tecla;
    std::function<QString()> valor;  // null: no amount stands on it
    bool avisa;
    std::function<void()> despues;
    std::function<void()> muestraLoQueCuenta;  // null: a text filter, read as typed
};

// An amount as its box shows it once taken: empty, or the amount written as
// the totals count it.
void ImporteComoSeCuenta(const QString& texto) {
    if (texto.isEmpty()) return;
    EXPECT_EQ(texto, FmtMoneda(texto, -1, false));
}

// A number as its box shows it once taken: digits only, what is read.
void NumeroComoSeLee(const QString& texto) {
    for (QChar c : texto) EXPECT_TRUE(c.isDigit() && c.unicode() < 128) << texto.toStdString();
}

class CajasDeNumeros : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        apoyo::PrepararDemoDiferencias(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        db::RegistrarProcedimientos();  // the work-order search
        ConfiguracionGlobal.SS_BloqueoActivo = false;
        // The real message boxes, each answered with the button that leaves
        // (Abortar, else Aceptar) and kept.
        InstalarDialogosFrame();
        respondedor_.setInterval(20);
        QObject::connect(&respondedor_, &QTimer::timeout, [this] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible() || caja == atendida_) return;
            atendida_ = caja;
            mensajes_ << caja->text();
            QAbstractButton* boton = nullptr;
            for (QAbstractButton* b : caja->buttons())
                if (b->text() == QLatin1String("&Abortar") || (!boton && b->text() == QLatin1String("Aceptar")))
                    boton = b;
            (boton ? boton : caja->buttons().value(0))->click();
        });
        respondedor_.start();
    }
    void TearDown() override {
        respondedor_.stop();
        asiento_.reset();
        propuesta_.reset();
        if (control_) control_->close();
        ccosto_.reset();
        dialogo_.reset();
        if (FrmLumbra::HayInstancia()) delete FrmLumbra::Instancia();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The difference entry loaded for modification: its amount boxes.
    FrmAsientoNDPRoNCPE* Asiento() {
        if (!asiento_) {
            RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral(
                "SELECT SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=1 AND ESTADO=1"));
            EXPECT_FALSE(rs->Eof());
            const QString id =
                rs->ValorCampo(0).toString() + rs->ValorCampo(1).toString() + rs->ValorCampo(2).toString().trimmed();
            asiento_ = std::make_unique<FrmAsientoNDPRoNCPE>();
            asiento_->Asiento.CargarParaModificar(QStringLiteral("NCPE"), id);
            asiento_->Refrescar();
            Mostrar(asiento_.get());
        }
        return asiento_.get();
    }
    // A new entry proposed from an invoice of 1210 and its order of 1000,
    // its voucher boxes open to typing (as a numbering book that lets the
    // number be edited leaves them).
    FrmAsientoNDPRoNCPE* Propuesta() {
        if (!propuesta_) {
            propuesta_ = std::make_unique<FrmAsientoNDPRoNCPE>();
            diferencias::AsientoNCPE& a = propuesta_->Asiento;
            a.FechaFac = QStringLiteral("05/03/2026");
            a.F.TasaIVA = QStringLiteral("21");
            a.GenerarNDPRoNCPE(false, Moneda(1210), Moneda(1000), QStringLiteral("P00001"));
            for (const char* c : {"SUCURSAL", "NUMERO"}) a.Habilitado.insert(QString::fromLatin1(c), true);
            propuesta_->Refrescar();
            Mostrar(propuesta_.get());
        }
        return propuesta_.get();
    }
    // The work-order window, loaded and shown as the program starts it.
    FrmLumbra* Ordenes() {
        if (!FrmLumbra::HayInstancia() || !FrmLumbra::Instancia()->isVisible()) {
            FrmLumbra* v = FrmLumbra::Instancia();
            v->Cargar();
            Mostrar(v);
        }
        return FrmLumbra::Instancia();
    }
    // The difference-control window, loaded as the program starts it.
    frmControlDiferencias* Control() {
        if (!control_) {
            frmControlDiferencias::FinPrograma = [] {};
            control_ = new frmControlDiferencias;
            control_->Cargar();
            Mostrar(control_);
        }
        return control_;
    }
    // The cost-centre dialog over 1000 of the account 51010102, split 60 / 40.
    FrmConfirmaCCostoVentana* CCosto() {
        if (!dialogo_) {
            if (!repartos_)
                for (const char* s :
                     {"INSERT INTO MA_CUENTASCCOSTO (CODIGO,CCOSTO,PORCENTAJE,VARIABLEPORUD,Pideconfirmacion) "
                      "VALUES ('51010102','   1',60,0,1)",
                      "INSERT INTO MA_CUENTASCCOSTO (CODIGO,CCOSTO,PORCENTAJE,VARIABLEPORUD,Pideconfirmacion) "
                      "VALUES ('51010102','   2',40,0,1)"})
                    apoyo::Ejecutar(QString::fromLatin1(s));
            repartos_ = true;
            ccosto_ = std::make_unique<FrmConfirmaCCosto>();
            ccosto_->Form_Load();
            EXPECT_TRUE(ccosto_->CargarCcostos(QStringLiteral("51010102"), Moneda(1000)));
            dialogo_ = std::make_unique<FrmConfirmaCCostoVentana>(*ccosto_);
            Mostrar(dialogo_.get());
        }
        return dialogo_.get();
    }
    // The editor of a cell of the cost-centre grid, opened with a click on
    // the cell and a key, its text selected.
    QLineEdit* Celda(int columna) {
        FrmConfirmaCCostoVentana* v = CCosto();
        GrillaFlex& g = v->Dialogo().FgCCosto;
        g.Publicar();
        const QRect r = v->FgCCosto->visualRect(v->FgCCosto->model()->index(g.FilaModelo(1), columna));
        QTest::mouseClick(v->FgCCosto->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::keyClick(v->FgCCosto, Qt::Key_1);
        EXPECT_TRUE(
            Esperar([&] { return v->txtEdit2->isVisible() && QApplication::focusWidget() == v->txtEdit2; }, 5000));
        v->txtEdit2->selectAll();
        return v->txtEdit2;
    }
    // The dialog closed after each input: the next one finds it as loaded.
    void CerrarCCosto() {
        dialogo_.reset();
        ccosto_.reset();
    }
    // Only `w` of the windows made here on the screen (the entry windows and
    // the dialog are modal: another one up would take its input).
    QWidget* Solo(QWidget* w) {
        QList<QWidget*> ventanas{asiento_.get(), propuesta_.get(), dialogo_.get(), control_.data()};
        if (FrmLumbra::HayInstancia()) ventanas << FrmLumbra::Instancia();
        for (QWidget* otra : ventanas)
            if (otra && otra != w && otra->isVisible()) otra->hide();
        if (w->isVisible())
            Activa(w);
        else
            Mostrar(w);  // hidden for another window before
        return w;
    }

    static void Mostrar(QWidget* w) {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        Activa(w);
    }
    static void Activa(QWidget* w) {
        for (int intento = 0; intento < 5 && QApplication::activeWindow() != w; ++intento) {
            w->activateWindow();
            QApplication::setActiveWindow(w);
            (void)QTest::qWaitForWindowActive(w, 2000);
        }
    }
    // The box given the focus as a click gives it, its text selected.
    static QLineEdit* Enfocar(QLineEdit* caja) {
        Activa(caja->window());
        QTest::mouseClick(caja, Qt::LeftButton);
        caja->setFocus(Qt::MouseFocusReason);
        caja->selectAll();
        return caja;
    }
    static QLineEdit* CajaOrdenes(FrmLumbra* v, const char* campo) {
        for (QLineEdit* c : v->TxtFields)
            if (c && c->property("DataField").toString().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return c;
        ADD_FAILURE() << "no box " << campo;
        return nullptr;
    }

    Caja CajaImporte(const char* campo, bool avisa) {
        const QString c = QString::fromLatin1(campo);
        return Caja{campo,
                    [this] { return Solo(Asiento()); },
                    [this, c] { return Enfocar(Asiento()->Caja(c)); },
                    Qt::Key_Tab,
                    [this, c] { return Asiento()->Caja(c)->text(); },
                    avisa,
                    {},
                    [this, c] {
                        // the box, the form's text and the amount the totals count
                        const QString texto = Asiento()->Caja(c)->text();
                        EXPECT_EQ(Asiento()->Asiento.Texto(c), texto);
                        ImporteComoSeCuenta(texto);
                    }};
    }
    Caja CajaCabecera(const char* campo) {
        const QString c = QString::fromLatin1(campo);
        return Caja{campo,
                    [this] { return Solo(Propuesta()); },
                    [this, c] { return Enfocar(Propuesta()->Caja(c)); },
                    Qt::Key_Return,
                    {},
                    false,
                    {},
                    [this, c] { NumeroComoSeLee(Propuesta()->Caja(c)->text()); }};
    }
    Caja CajaOrden(const char* campo) {
        return Caja{campo,
                    [this] { return Solo(Ordenes()); },
                    [this, campo] { return Enfocar(CajaOrdenes(Ordenes(), campo)); },
                    Qt::Key_F2,
                    {},
                    true,
                    {},
                    [this, campo] { NumeroComoSeLee(CajaOrdenes(Ordenes(), campo)->text()); }};
    }
    Caja CajaCelda(const char* nombre, int columna) {
        return Caja{nombre,
                    [this] { return Solo(CCosto()); },
                    [this, columna] { return Celda(columna); },
                    Qt::Key_Return,
                    [this, columna] { return CCosto()->Dialogo().FgCCosto.TextMatrix(1, columna); },
                    true,
                    [this] { CerrarCCosto(); },
                    [this, columna] {
                        // the row's percentage and amount of 1000: the one
                        // typed, and the other made from it as it shows
                        const GrillaFlex& g = CCosto()->Dialogo().FgCCosto;
                        const QString porcentaje = g.TextMatrix(1, 3), importe = g.TextMatrix(1, 4);
                        ImporteComoSeCuenta(porcentaje);
                        ImporteComoSeCuenta(importe);
                        const Moneda mil(1000), cien(100);
                        if (columna == 3) {
                            EXPECT_EQ(importe, FmtMoneda((mil * ValorMoneda(porcentaje) / cien).Texto(), -1, false));
                        } else {
                            EXPECT_EQ(porcentaje, FmtMoneda((ValorMoneda(importe) * cien / mil).Texto(), -1, false));
                        }
                    }};
    }
    Caja CajaFiltro(const char* campo) {
        return Caja{campo,
                    [this] { return Solo(Control()); },
                    [this, campo] { return Enfocar(Control()->Caja(QString::fromLatin1(campo))); },
                    Qt::Key_F9,
                    {},
                    false,
                    {},
                    {}};
    }
    // Every box that turns typed text into an amount or a number.
    std::vector<Caja> Cajas() {
        return {
            // lumbra-diferencias: the entry's amounts (line 1 on the difference's
            // side, an ordinary line, line 12, whose credit is filled, so its
            // debit takes nothing) and its voucher boxes (four and eight
            // characters)
            CajaImporte("1D", true),
            CajaImporte("2H", true),
            CajaImporte("12D", false),
            CajaCabecera("SUCURSAL"),
            CajaCabecera("NUMERO"),
            // lumbra: the work order's branch and number, read by the search
            CajaOrden("Sucursal_desde"),
            CajaOrden("Nro_desde"),
            // both: the cost-centre dialog
            CajaCelda("percentage", 3),
            CajaCelda("amount", 4),
            // lumbra-diferencias: the list's origin branch and number, compared
            // as typed with the stored ones
            CajaFiltro("suc_origen"),
            CajaFiltro("numero_origen"),
        };
    }

    QStringList mensajes_;
    bool repartos_ = false;
    QTimer respondedor_;
    QPointer<QMessageBox> atendida_;
    std::unique_ptr<FrmAsientoNDPRoNCPE> asiento_, propuesta_;
    std::unique_ptr<FrmConfirmaCCosto> ccosto_;
    std::unique_ptr<FrmConfirmaCCostoVentana> dialogo_;
    QPointer<frmControlDiferencias> control_;
};

TEST_P(CajasDeNumeros, NingunaEntradaTerminaElPrograma) {
    const std::vector<Caja> cajas = Cajas();
    for (const Caja& c : cajas) {
        for (const char* entrada : kEntradas) {
            for (Camino camino : {Camino::Tecleado, Camino::Pegado}) {
                const QString texto = QString::fromLatin1(entrada);
                SCOPED_TRACE(std::string(c.nombre) + " <- " + entrada +
                             (camino == Camino::Tecleado ? " typed" : " pasted"));
                mensajes_.clear();
                QWidget* ventana = c.ventana();
                // The input typed or pasted, then the box's key.
                auto usar = [&] {
                    QLineEdit* caja = c.enfocar();
                    ASSERT_NE(caja, nullptr);
                    if (camino == Camino::Tecleado) {
                        QTest::keyClicks(caja, texto);
                    } else {
                        QApplication::clipboard()->setText(texto);
                        QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
                    }
                    Activa(ventana);
                    QWidget* foco = QApplication::focusWidget();
                    QTest::keyClick(foco && foco->window() == ventana ? foco : caja, c.tecla);
                    ASSERT_TRUE(Esperar([] { return !CargaEnCurso(); }));
                };
                EXPECT_NO_THROW(usar());
                prueba::Pausa(30);
                EXPECT_TRUE(ventana->isVisible());
                if (c.valor) {
                    EXPECT_NO_THROW(ValorMoneda(c.valor())) << c.valor().toStdString();
                    if (texto == QLatin1String(kVeinteDigitos)) { EXPECT_NE(c.valor(), texto); }
                }
                if (c.avisa && texto == QLatin1String(kVeinteDigitos)) { EXPECT_FALSE(mensajes_.isEmpty()); }
                if (c.muestraLoQueCuenta) c.muestraLoQueCuenta();
                if (c.despues) c.despues();
            }
        }
    }
}

// The editing keys, pressed as the X keyboard gives them (Delete with
// U+007F, Ctrl+A with U+0001 and so on), edit every number box as they edit
// a box without rules: Delete at the start, Backspace at the end, Ctrl+A then
// Delete, Ctrl+X over the first two characters (what stays, such as ",5", is
// still a text the box admits) and Ctrl+Z after a typed digit. Every amount
// box of the entry is walked, not only those above. Once the box's key takes
// its text (Tab, Enter, F2, F9) the window counts what the box shows.
TEST_P(CajasDeNumeros, LasTeclasDeEdicionEditanComoEnCualquierCaja) {
    using Teclas = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, mayus = Qt::ShiftModifier, nada = Qt::NoModifier;
    const struct {
        const char* nombre;
        Teclas teclas;
        bool corta;  // the first two characters go to the clipboard
    } ediciones[] = {
        {"Delete at the start", {{Qt::Key_Home, nada}, {Qt::Key_Delete, nada}}, false},
        {"Backspace at the end", {{Qt::Key_End, nada}, {Qt::Key_Backspace, nada}}, false},
        {"Ctrl+A, Delete", {{Qt::Key_A, ctrl}, {Qt::Key_Delete, nada}}, false},
        {"Ctrl+X", {{Qt::Key_Home, nada}, {Qt::Key_Right, mayus}, {Qt::Key_Right, mayus}, {Qt::Key_X, ctrl}}, true},
        {"Ctrl+Z after a digit",
         {{Qt::Key_Home, nada}, {Qt::Key_End, nada}, {Qt::Key_7, nada}, {Qt::Key_Z, ctrl}},
         false},
    };
    // The entry's amount boxes, each line given the account of line 2 first
    // (typed, then Enter), credit then debit, each emptied by the keys once
    // walked, so that the other side of its line takes an amount too.
    std::vector<Caja> cajas;
    std::list<QByteArray> nombres;
    for (int linea = 1; linea <= 12; ++linea) {
        for (const char* lado : {"H", "D"}) {
            const QString cuenta = QString::number(linea), campo = cuenta + QLatin1String(lado);
            Caja c = CajaImporte(nombres.emplace_back(campo.toLatin1()).constData(), false);
            c.enfocar = [this, cuenta, campo] {
                FrmAsientoNDPRoNCPE* a = Asiento();
                if (a->Caja(cuenta)->text().trimmed().isEmpty()) {
                    const QString codigo = a->Caja(QStringLiteral("2"))->text().trimmed();
                    QTest::keyClicks(Enfocar(a->Caja(cuenta)), codigo);
                    prueba::PulsarComoX(a->Caja(cuenta), Qt::Key_Return);
                    EXPECT_EQ(a->Caja(cuenta)->text().trimmed(), codigo);
                }
                return Enfocar(a->Caja(campo));
            };
            c.despues = [this, campo] {
                QLineEdit* caja = Enfocar(Asiento()->Caja(campo));
                prueba::PulsarComoX(caja, Qt::Key_A, Qt::ControlModifier);
                prueba::PulsarComoX(caja, Qt::Key_Delete);
                prueba::PulsarComoX(caja, Qt::Key_Tab);
            };
            cajas.push_back(std::move(c));
        }
    }
    for (Caja& c : Cajas())
        if (!QString::fromLatin1(c.nombre).contains(QRegularExpression(QStringLiteral("^[0-9]+[DH]$"))))
            cajas.push_back(std::move(c));
    QLineEdit normal;       // a box without rules, given the same keys
    QSet<QString> tomaron;  // the boxes that took some of the typed text
    for (const Caja& c : cajas) {
        for (const auto& e : ediciones) {
            SCOPED_TRACE(std::string(c.nombre) + ": " + e.nombre);
            mensajes_.clear();
            QWidget* ventana = c.ventana();
            QLineEdit* caja = c.enfocar();
            ASSERT_NE(caja, nullptr);
            QTest::keyClicks(caja, QStringLiteral("12,5"));  // what the box takes of it
            const QString antes = caja->text();
            if (!antes.isEmpty()) tomaron.insert(QString::fromLatin1(c.nombre));
            for (const auto& [tecla, mod] : e.teclas) prueba::PulsarComoX(caja, tecla, mod);
            const QString cortado = QApplication::clipboard()->text();
            normal.setText(antes);
            normal.setCursorPosition(int(antes.size()));
            for (const auto& [tecla, mod] : e.teclas) prueba::PulsarComoX(&normal, tecla, mod);
            EXPECT_EQ(caja->text(), normal.text()) << antes.toStdString();
            EXPECT_TRUE(Formulario().TextoAdmitido(caja, caja->text())) << caja->text().toStdString();
            if (e.corta && antes.size() >= 2) { EXPECT_EQ(cortado, antes.left(2)); }

            Activa(ventana);
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == ventana ? foco : caja, c.tecla);
            ASSERT_TRUE(Esperar([] { return !CargaEnCurso(); }));
            prueba::Pausa(30);
            EXPECT_TRUE(ventana->isVisible());
            // only an empty box may be refused (a number or a percentage is
            // required there)
            if (!normal.text().isEmpty()) {
                EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
            }
            if (c.muestraLoQueCuenta) c.muestraLoQueCuenta();
            if (c.despues) c.despues();
        }
    }
    // every box took it (an amount box once its line has an account), but
    // the credit of line 1, which stays on the difference's side
    QSet<QString> ninguna;
    for (const Caja& c : cajas)
        if (!tomaron.contains(QString::fromLatin1(c.nombre))) ninguna.insert(QString::fromLatin1(c.nombre));
    EXPECT_EQ(ninguna, QSet<QString>{QStringLiteral("1H")});
}

INSTANTIATE_TEST_SUITE_P(Motores, CajasDeNumeros, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
