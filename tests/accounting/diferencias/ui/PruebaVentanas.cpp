// The difference-control program's windows under Xvfb, on the demo data of
// each engine, used as a person would: F9 lists the differences, the keys act
// wherever the focus is (a button, the state list, the list page), a change
// of state through its dialog, the origin voucher and the entry opened from
// the list, an entry modified and settled through the entry window and
// printed to a PDF by the report engine, a modification whose statement is
// refused, an unbalanced entry that F10 does not save, a difference stored
// with a one-character letter, and a reason check that fails.
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/DiferenciaPendiente.h"
#include "accounting/diferencias/ui/FrmAsientoNDPRoNCPE.h"
#include "accounting/diferencias/ui/FrmCambioEstado.h"
#include "accounting/diferencias/ui/FrmControlDiferencias.h"
#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/ConexionVentana.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/Regional.h"
#include "library/datos/TextoSQL.h"
#include "library/navegador/Navegador.h"
#include "library/reporte/clsReporte.h"
#include "library/reporte/ui/VistaPrevia.h"
#include "pages/VinculoPagina.h"
#include "pages/ui/FrmControlDiferenciasCBTECTABLE.h"
#include "pages/ui/FrmControlDiferenciasCBTEDetalle.h"
#include "tests/accounting/diferencias/ui/ApoyoVentanas.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/DialogoImpresion.h"
#include "tests/support/GrabadorReporte.h"
#include "tests/support/Legible.h"
#include "tests/support/PortapapelesAjeno.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QWebEngineView>

#include <functional>
#include <memory>

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

using prueba::Esperar;

QString Texto(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll());
}

// The text of a PDF, blanks collapsed. LUMBRA_DIFERENCIAS_PDF=<folder> keeps
// a copy of every PDF read, to look at.
QString TextoPdf(const QString& pdf) {
    const QString copia = qEnvironmentVariable("LUMBRA_DIFERENCIAS_PDF");
    if (!copia.isEmpty()) QFile::copy(pdf, copia + QLatin1Char('/') + QFileInfo(pdf).fileName());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return QString();
    // Ligatures the text extraction makes ("ﬁ") written as their letters.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// The window made the active one: another test process on the X server may
// take the focus for a moment.
void Activa(QWidget* ventana) {
    for (int intento = 0; intento < 5 && QApplication::activeWindow() != ventana; ++intento) {
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana);
        (void)QTest::qWaitForWindowActive(ventana, 2000);
    }
}

// A key pressed on the control that has the focus in `ventana`, as a person
// presses it.
void Pulsar(QWidget* ventana, Qt::Key tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Activa(ventana);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    ASSERT_EQ(foco->window(), ventana);
    QTest::keyClick(foco, tecla, m);
}

// A mouse click on a control (its middle when no point is given).
void Clic(QWidget* w, QPoint p = QPoint()) {
    Activa(w->window());
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p.isNull() ? w->rect().center() : p);
}

// A box's text replaced by typing, as a person does it: a click in the box,
// the whole text selected with End and Shift+Home, the new text typed.
void Teclear(QLineEdit* caja, const QString& texto) {
    Clic(caja);
    Pulsar(caja->window(), Qt::Key_End);
    Pulsar(caja->window(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(QApplication::focusWidget(), texto);
}

// A shortcut with Ctrl (copy, paste) pressed on the control that has the
// focus, as the keyboard sends it: the key with its control character.
void PulsarControl(QWidget* ventana, Qt::Key tecla) {
    Activa(ventana);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::sendKeyEvent(QTest::Click, foco, tecla, QString(QChar(tecla - Qt::Key_A + 1)), Qt::ControlModifier);
}

// A box's text replaced by a paste, as a person does it: a click in the box,
// the whole text selected with End and Shift+Home, Ctrl+V with `texto` on
// the clipboard.
void Pegar(QLineEdit* caja, const QString& texto) {
    QApplication::clipboard()->setText(texto);
    Clic(caja);
    Pulsar(caja->window(), Qt::Key_End);
    Pulsar(caja->window(), Qt::Key_Home, Qt::ShiftModifier);
    PulsarControl(caja->window(), Qt::Key_V);
}

// The X server's keyboard (xdotool) in a box of `ventana`, the window
// focused on the X server first: its text selected with End and Shift+Home,
// then `teclas` ("ctrl+v"), or `texto` typed when no keys are given.
void TeclasX(QLineEdit* caja, const QStringList& teclas, const QString& texto = QString()) {
    QWidget* ventana = caja->window();
    Clic(caja);
    prueba::Xdotool({QStringLiteral("windowfocus"), QString::number(ventana->winId())});
    Activa(ventana);
    caja->setFocus(Qt::MouseFocusReason);
    const QString antes = caja->text();
    prueba::Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("End"),
                     QStringLiteral("shift+Home")});
    if (teclas.isEmpty())
        prueba::Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), texto});
    else
        prueba::Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + teclas);
    Esperar([&] { return caja->text() != antes; }, 3000);
    prueba::Pausa(100);
}

// A box's text replaced by a paste from another program, as a person does
// it with the keyboard: the text on that program's clipboard, the box's text
// selected, Ctrl+V.
void PegarDeOtroPrograma(QLineEdit* caja, const QString& texto) {
    prueba::PortapapelesAjeno otroPrograma(texto);
    TeclasX(caja, {QStringLiteral("ctrl+v")});
}

// A box emptied as a person does it: its text selected, then Delete.
void Vaciar(QLineEdit* caja) {
    Clic(caja);
    Pulsar(caja->window(), Qt::Key_End);
    Pulsar(caja->window(), Qt::Key_Home, Qt::ShiftModifier);
    Pulsar(caja->window(), Qt::Key_Delete);
}

using apoyo::AlAbrirse;

namespace {
prueba::GrabadorReporte grabador;
}

class Ventanas : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        apoyo::PrepararDemoDiferencias(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        ConfiguracionGlobal.SS_BloqueoActivo = false;
        Caja = QStringLiteral("1");
        frmControlDiferencias::FinPrograma = [this] { ++fines_; };
        reporte::InstalarVentanasReporte();
        EstablecerFuncionMensaje([this](const QString& t, int, const QString& titulo) {
            mensajes_ << titulo + QStringLiteral("|") + t;
            return RespuestaAceptar;
        });
        reporte::Reporte().Reiniciar();
        grabador.Limpiar();
        grabador.Instalar();
        v_ = new frmControlDiferencias;
        v_->Cargar();
        v_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v_));
        Activa(v_);
    }
    void TearDown() override {
        respondedor_.reset();
        prueba::GrabadorReporte::Quitar();
        reporte::Reporte().Ruta.clear();
        reporte::Reporte().NombreImpresora(QString());
        if (v_) v_->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<MarcoDetalle*>(w)) w->close();
        prueba::Pausa(50);
    }
    // F9 in a filter box, as the user presses it, and the page shown.
    void Cargar() {
        Clic(v_->txtFields[4]);
        PulsarF9();
    }
    // F9 where the focus is, and the list page loaded again.
    void PulsarF9() {
        QSignalSpy carga(v_->wbExplorer, &Navegador::CargaTerminada);
        Pulsar(v_, Qt::Key_F9);
        ASSERT_TRUE(Esperar([&] { return carga.count() > 0; }));
        EXPECT_TRUE(v_->wbExplorer->ArchivoActual().endsWith(QStringLiteral("CtrlDIFF.htm")));
        prueba::Pausa(200);
    }
    // The list loaded, then narrowed to the difference of one origin voucher
    // number.
    void Filtrar(const VinculoPagina& d) {
        Cargar();
        Teclear(v_->Caja(QStringLiteral("numero_origen")), d.CpteOrigen.mid(4, 8));
        PulsarF9();
        ASSERT_EQ(Texto(v_->ArchivoPagina).count(QStringLiteral("_Modificar_")), 1);
    }
    // The widget of the list page that takes the keys and the clicks.
    QWidget* Pagina() {
        EXPECT_TRUE(Esperar([&] { return v_->wbExplorer->Vista()->focusProxy() != nullptr; }));
        return v_->wbExplorer->Vista()->focusProxy();
    }
    // A click on the list page where it has no link: its title band.
    void ClicEnPagina(QPoint p = QPoint()) {
        QWidget* pagina = Pagina();
        Clic(pagina, p.isNull() ? QPoint(pagina->width() / 2, 16) : p);
        ASSERT_TRUE(Esperar([&] { return v_->wbExplorer->isAncestorOf(QApplication::focusWidget()); }, 5000));
    }
    // The n-th link of the one row listed (1 origin, 2 entry, 3 change of
    // state, 4 modification), as a person with the keyboard follows it: the
    // list loaded afresh with "[F9] Cargar", a click at the page's top
    // corner, Tab n times, Enter.
    void Enlace(int n) {
        {
            QSignalSpy carga(v_->wbExplorer, &Navegador::CargaTerminada);
            Clic(v_->CmdActualizar);
            ASSERT_TRUE(Esperar([&] { return carga.count() > 0; }));
        }
        ClicEnPagina(QPoint(2, 2));
        for (int i = 0; i < n; ++i) {
            Pulsar(v_, Qt::Key_Tab);
            prueba::Pausa(50);
        }
        Pulsar(v_, Qt::Key_Return);
    }
    // Real message boxes from here on: each one is answered with the button
    // `boton` and kept in mensajes_ ("title|text").
    void ResponderMensajes(const QString& boton) {
        InstalarDialogosFrame();
        respondedor_ = std::make_unique<QTimer>();
        QObject::connect(respondedor_.get(), &QTimer::timeout, [this, boton] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* caja = qobject_cast<QMessageBox*>(w);
                if (!caja || !caja->isVisible() || caja->property("respondida").toBool()) continue;
                caja->setProperty("respondida", true);
                mensajes_ << caja->windowTitle() + QStringLiteral("|") + caja->text();
                for (QAbstractButton* b : caja->buttons())
                    if (b->text() == boton) {
                        b->click();
                        return;
                    }
                caja->buttons().value(0)->click();
            }
        });
        respondedor_->start(50);
    }
    static QString V(const QString& sql) { return apoyo::Valor(sql); }
    // The printouts go through the report engine with the standard forms to
    // the file the operator chooses in the real print dialog ("print to
    // file"), in a folder of its own.
    QString ImpresoraPDF() {
        static QTemporaryDir pdfs;
        const QString carpeta =
            pdfs.path() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
        QDir().mkpath(carpeta);
        prueba::GrabadorReporte::Quitar();
        reporte::Reporte().Ruta = prueba::CarpetaFuentes() + QStringLiteral("/reports/");
        prueba::ImprimirAArchivoEnElDialogo(carpeta + QStringLiteral("Asientos.pdf"));
        return carpeta;
    }
    // A difference of the demo in the state given (the first one, or the
    // one after `saltar` others): its list links.
    static VinculoPagina Diferencia(int estado, int saltar = 0) {
        VinculoPagina v;
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral(
                "SELECT TC, SUCURSAL, NUMERO, LETRA, Tc_Origen, Cpte_Origen, CabCuenta, CabNombre FROM MV_ASIENTOS "
                "WHERE TC='NCPE' AND SECUENCIA=1 AND ESTADO=%1 ORDER BY NUMERO")
                .arg(estado));
        for (int i = 0; i < saltar && !rs->Eof(); ++i) rs->MoveNext();
        EXPECT_FALSE(rs->Eof());
        if (rs->Eof()) return v;
        v.Estado = QString::number(estado);
        v.TC = rs->ValorCampo(0).toString().trimmed();
        v.Sucursal = rs->ValorCampo(1).toString();
        v.Numero = rs->ValorCampo(2).toString();
        v.Letra = rs->ValorCampo(3).toString().trimmed();
        v.TipoOrigen = rs->ValorCampo(4).toString().trimmed();
        v.CpteOrigen = rs->ValorCampo(5).toString();
        v.Cuenta = rs->ValorCampo(6).toString();
        v.CabNombre = rs->ValorCampo(7).toString();
        return v;
    }
    // The entry window of the first demo difference in a state, loaded for
    // modification and shown (null when it does not show).
    std::unique_ptr<FrmAsientoNDPRoNCPE> AsientoMostrado(int estado) {
        const VinculoPagina d = Diferencia(estado);
        auto f = std::make_unique<FrmAsientoNDPRoNCPE>();
        f->Asiento.CargarParaModificar(d.TC, d.Sucursal + d.Numero + d.Letra);
        f->Refrescar();
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        return f;
    }
    // The stored rows of a difference in order, each "account|side|amount|
    // CabImporte".
    QStringList Filas(const VinculoPagina& d) const {
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT CUENTA, [DEBE-HABER], IMPORTE, CabImporte FROM MV_ASIENTOS WHERE ") + Clave(d) +
            QStringLiteral(" ORDER BY SECUENCIA"));
        QStringList filas;
        for (; !rs->Eof(); rs->MoveNext())
            filas << rs->ValorCampo(0).toString().trimmed() + QLatin1Char('|') +
                         rs->ValorCampo(1).toString().trimmed() + QLatin1Char('|') +
                         ValorMoneda(rs->ValorCampo(2)).Texto() + QLatin1Char('|') +
                         ValorMoneda(rs->ValorCampo(3)).Texto();
        return filas;
    }
    // Everything stored of a difference: its rows, its application rows and
    // the flag of its origin voucher's lines.
    QString Guardado(const VinculoPagina& d) const {
        const ClaveOrigen o = ClaveOrigen::De(d.CpteOrigen);
        QString g = HuellaDiferencia(Datos(), d.TC, d.Sucursal, d.Numero, d.Letra);
        const QString consultas[] = {
            QStringLiteral("SELECT CUENTA, IMPORTE FROM MV_APLICACION WHERE ") + Clave(d) +
                QStringLiteral(" ORDER BY IMPORTE"),
            QStringLiteral("SELECT SECUENCIA, ESTADO FROM MV_ASIENTOS WHERE SUCURSAL='%1' AND NUMERO='%2' AND "
                           "TC<>'NCPE' ORDER BY SECUENCIA")
                .arg(o.Sucursal, o.Numero)};
        for (const QString& sql : consultas) {
            RecordsetPtr rs = Datos().AbrirRecordset(sql);
            for (; !rs->Eof(); rs->MoveNext())
                g += QLatin1Char('\n') + rs->ValorCampo(0).toString().trimmed() + QLatin1Char('|') +
                     rs->ValorCampo(1).toString();
        }
        return g;
    }
    // "Modificar" on a difference, `usar` working the entry window while it
    // is shown: nothing stored of the difference changes.
    void ModificarSinCambios(const VinculoPagina& d, const std::function<void(FrmAsientoNDPRoNCPE*)>& usar) {
        const QString antes = Guardado(d);
        bool visto = false;
        AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
            visto = true;
            usar(f);
        });
        Modificar(d);
        ASSERT_TRUE(Esperar([&] { return visto && QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(Guardado(d), antes);
    }
    // "Modificar" on a difference, `usar` working the entry window before
    // F10, which must save it and close the window.
    void ModificarYGrabar(const VinculoPagina& d, const std::function<void(FrmAsientoNDPRoNCPE*)>& usar) {
        bool visto = false;
        AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
            visto = true;
            usar(f);
            Pulsar(f, Qt::Key_F10);
            if (f->isVisible()) {
                ADD_FAILURE() << "not saved: " << mensajes_.join(QLatin1Char('\n')).toStdString();
                Pulsar(f, Qt::Key_Escape);
            }
        });
        Modificar(d);
        ASSERT_TRUE(Esperar([&] { return visto && QApplication::activeModalWidget() == nullptr; }));
    }
    // F10 refused: the form stays open with one message (`mensaje`, when
    // given) and no script, and Esc closes it.
    void F10Rechazado(FrmAsientoNDPRoNCPE* f, const QString& mensaje = QString()) {
        mensajes_.clear();
        Pulsar(f, Qt::Key_F10);
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(mensajes_.size(), 1) << mensajes_.join(QLatin1Char('\n')).toStdString();
        if (!mensaje.isEmpty()) { EXPECT_EQ(mensajes_[0], QStringLiteral("Aviso al operador...|") + mensaje); }
        EXPECT_TRUE(f->Asiento.F.SqlTemp.isEmpty());
        Pulsar(f, Qt::Key_Escape);
    }
    // Line 1 left without an amount that counts, on a debit-side difference
    // (line 2's credit emptied and 60 typed on its debit) or on one made
    // credit-side (line 2's debit raised by 10 and left): `dejar` works line
    // 1's box on the difference's side, Tab leaves it showing `muestra`,
    // line 12's balancing makes the totals equal without the supplier, and
    // F10 refuses with the line-1 message; the entry's rows, its application
    // and the invoice's flags stay as they were.
    void LineaUnoSinImporte(bool alHaber, const std::function<void(QLineEdit*)>& dejar, const QString& muestra) {
        const VinculoPagina d = Diferencia(alHaber ? 1 : 0);
        if (alHaber)
            apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET [DEBE-HABER]=CASE WHEN SECUENCIA=1 THEN 'H' ELSE "
                                           "'D' END WHERE ") +
                            Clave(d));
        const QString lado = alHaber ? QStringLiteral("H") : QStringLiteral("D");
        ModificarSinCambios(d, [&](FrmAsientoNDPRoNCPE* f) {
            Clic(f->chkImprimir);  // no printout
            if (alHaber) {
                // Line 2's debit raised by 10 and left: line 12 balances.
                QLineEdit* debe = f->Caja(QStringLiteral("2D"));
                Teclear(debe, (ValorMoneda(debe->text()) + Moneda(10)).TextoDecimales(2));
                Pulsar(f, Qt::Key_Tab);
                dejar(f->Caja(QStringLiteral("1H")));
            } else {
                dejar(f->Caja(QStringLiteral("1D")));
                Vaciar(f->Caja(QStringLiteral("2H")));
                Teclear(f->Caja(QStringLiteral("2D")), QStringLiteral("60"));
            }
            Pulsar(f, Qt::Key_Tab);
            EXPECT_EQ(f->Caja(QStringLiteral("1") + lado)->text(), muestra);
            EXPECT_EQ(f->LblTotalDebe->text(), f->LblTotalHaber->text());
            F10Rechazado(f, MensajeLineaUno(lado));
        });
    }
    // "Cambiar Estado" on a difference, the list narrowed to it, and in its
    // dialog "3 - ..." chosen with Down twice, which shows the reason row:
    // `usar` works the dialog from there and closes it.
    void CambiarAEstado3(const VinculoPagina& d, const std::function<void(frmCambioEstado*)>& usar) {
        Filtrar(d);
        bool visto = false;
        AlAbrirse<frmCambioEstado>([&](frmCambioEstado* c) {
            visto = true;
            Activa(c);
            Pulsar(c, Qt::Key_Down);
            Pulsar(c, Qt::Key_Down);
            ASSERT_TRUE(c->dpdEstadoNuevo->currentText().startsWith(QStringLiteral("3 - ")));
            ASSERT_TRUE(c->frmMotivo->isVisible());
            usar(c);
        });
        Enlace(3);
        ASSERT_TRUE(Esperar([&] { return visto && QApplication::activeModalWidget() == nullptr; }));
    }
    // "Modificar" on the list row of a difference, clicked as a person
    // clicks it, the list loaded first with F9.
    void Modificar(const VinculoPagina& d) {
        Cargar();
        ASSERT_TRUE(apoyo::ClicEnEnlace(v_->wbExplorer, {QStringLiteral("_Modificar_"),
                                                         QStringLiteral("_NUMERO_") + d.Numero + QStringLiteral("_")}));
    }
    QString Url(const QString& direccion) const { return QStringLiteral("file://") + v_->CarpetaTrabajo + direccion; }
    QString Clave(const VinculoPagina& v) const {
        return QStringLiteral("TC='NCPE' AND NUMERO='%1' AND SUCURSAL='%2'").arg(v.Numero, v.Sucursal);
    }

    frmControlDiferencias* v_ = nullptr;
    QStringList mensajes_;
    int fines_ = 0;
    std::unique_ptr<QTimer> respondedor_;
};

TEST_P(Ventanas, F9ListaLasDiferenciasDelDemo) {
    EXPECT_EQ(v_->windowTitle(), QStringLiteral("Control de Diferencias"));
    EXPECT_EQ(v_->Caja(QStringLiteral("fecha_desde"))->text(), TextoFechaCorta(QDate(2026, 1, 1)));
    EXPECT_EQ(v_->Caja(QStringLiteral("Fecha_HASTA"))->text(), TextoFechaCorta(QDate(2026, 12, 31)));
    EXPECT_TRUE(QFile::exists(v_->CarpetaTrabajo + QStringLiteral("Style_CtrlDIFF.css")));
    Cargar();
    // Nothing ticked: every state is listed and ticked.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v_->lstEstados->item(i)->checkState(), Qt::Checked);
    const QString pagina = Texto(v_->ArchivoPagina);
    EXPECT_EQ(pagina.count(QStringLiteral("_Modificar_")), 10);
    for (int e = 0; e <= 4; ++e) EXPECT_EQ(pagina.count(QStringLiteral("<TD CLASS=TableRow> %1</TD>").arg(e)), 2) << e;
    // Only the ticked states once one is ticked.
    v_->lstEstados->item(4)->setCheckState(Qt::Unchecked);
    for (int i = 0; i < 4; ++i) v_->lstEstados->item(i)->setCheckState(i == 3 ? Qt::Checked : Qt::Unchecked);
    Clic(v_->txtFields[0]);
    PulsarF9();
    EXPECT_EQ(Texto(v_->ArchivoPagina).count(QStringLiteral("_Modificar_")), 2);
    // The picture of the window, for a person to look at.
    if (GetParam() == Motor::SQLite) {
        for (int i = 0; i < 5; ++i) v_->lstEstados->item(i)->setCheckState(Qt::Unchecked);
        v_->resize(1280, 800);
        Cargar();
        prueba::Pausa(1500);
        const QString png = QDir::tempPath() + QStringLiteral("/lumbra-diferencias.png");
        v_->grab().save(png);
    }
    // An account that does not exist keeps the focus with its message.
    QLineEdit* cuenta = v_->Caja(QStringLiteral("CUENTA_Desde"));
    Teclear(cuenta, QStringLiteral("nada"));
    Pulsar(v_, Qt::Key_Return);
    EXPECT_TRUE(v_->ErrorCampo);
    EXPECT_EQ(mensajes_.value(0), QStringLiteral("Aviso al operador...|La cuenta ingresada es inexistente."));
}

TEST_P(Ventanas, CambioDeEstadoPorElDialogo) {
    Cargar();
    const VinculoPagina d = Diferencia(0);
    AlAbrirse<frmCambioEstado>([](frmCambioEstado* c) {
        EXPECT_EQ(c->dpdEstadoNuevo->currentIndex(), 1);  // previous state 0 preselects 1
        c->dpdEstadoNuevo->setCurrentIndex(2);
        EXPECT_FALSE(c->frmMotivo->isVisible());
        c->cmdAceptar->click();
    });
    EXPECT_TRUE(v_->wbExplorer_BeforeNavigate2(Url(DireccionCambioEstado(
        d.Estado, d.TC, d.Sucursal, d.Numero, d.Letra, d.TipoOrigen, d.CpteOrigen, d.Cuenta, d.CabNombre))));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + Clave(d) + QStringLiteral(" AND ESTADO=2")),
              QStringLiteral("3"));
    // The list was loaded again and shows the row in its new state.
    const QString pagina = Texto(v_->ArchivoPagina);
    EXPECT_EQ(pagina.count(QStringLiteral("<TD CLASS=TableRow> 2</TD>")), 3);
    EXPECT_EQ(pagina.count(QStringLiteral("<TD CLASS=TableRow> 0</TD>")), 1);
    // State 3 is refused before any dialog.
    const VinculoPagina t = Diferencia(3);
    mensajes_.clear();
    EXPECT_TRUE(v_->wbExplorer_BeforeNavigate2(Url(DireccionCambioEstado(
        t.Estado, t.TC, t.Sucursal, t.Numero, t.Letra, t.TipoOrigen, t.CpteOrigen, t.Cuenta, t.CabNombre))));
    EXPECT_EQ(mensajes_, QStringList{QStringLiteral("Atención|No se puede cambiar el estado 3")});
}

TEST_P(Ventanas, OrigenYAsientoSeAbrenDesdeLaLista) {
    Cargar();
    const VinculoPagina d = Diferencia(1);
    EXPECT_TRUE(v_->wbExplorer_BeforeNavigate2(Url(DireccionOrigen(d.TipoOrigen, d.CpteOrigen, d.Cuenta))));
    ASSERT_TRUE(FrmControlDiferenciasCBTEDetalle::HayPredeterminada());
    auto& cbte = FrmControlDiferenciasCBTEDetalle::Predeterminada();
    EXPECT_TRUE(cbte.isVisible());
    EXPECT_EQ(cbte.windowTitle(), QStringLiteral("Detalle del Comprobante FCC ") + d.CpteOrigen);
    EXPECT_TRUE(Texto(cbte.ArchivoPagina()).contains(d.CabNombre.toHtmlEscaped().left(5)));
    EXPECT_TRUE(
        v_->wbExplorer_BeforeNavigate2(Url(DireccionAsientoFilaLista(d.TC, d.Sucursal, d.Numero, d.Letra, d.Cuenta))));
    ASSERT_TRUE(FrmControlDiferenciasCBTECTABLE::HayPredeterminada());
    auto& cta = FrmControlDiferenciasCBTECTABLE::Predeterminada();
    EXPECT_TRUE(cta.isVisible());
    EXPECT_TRUE(cta.windowTitle().startsWith(QStringLiteral("Detalle del Comprobante Contable NCPE")));
    // The whole entry: the goods difference line too, not only the supplier's.
    EXPECT_TRUE(Texto(cta.ArchivoPagina()).contains(QStringLiteral("51010102")));
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Ventanas, EntradaModificadaSeRegularizaYSeImprime) {
    const QString pdfs = ImpresoraPDF();
    Cargar();
    const VinculoPagina d = Diferencia(0);
    QString asiento;
    AlAbrirse<FrmAsientoNDPRoNCPE>([&asiento](FrmAsientoNDPRoNCPE* f) {
        EXPECT_TRUE(f->frmMotivo->isVisible());
        EXPECT_EQ(f->Caja(QStringLiteral("1"))->text(), f->Asiento.F.CuentaProveedor);
        EXPECT_EQ(f->LblTotalDebe->text(), f->LblTotalHaber->text());
        f->dpdEstadoNuevo->setCurrentIndex(4);
        EXPECT_TRUE(f->chkImprimir->isChecked());
        asiento = f->Asiento.F.AstNumero.trimmed();
        f->Boton(QStringLiteral("GRABAR"))->trigger();
    });
    EXPECT_TRUE(v_->wbExplorer_BeforeNavigate2(Url(DireccionModificar(
        d.Estado, d.TC, d.Sucursal, d.Numero, d.Letra, d.TipoOrigen, d.CpteOrigen, d.Cuenta, d.CabNombre))));
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + Clave(d) + QStringLiteral(" AND ESTADO=4")),
              QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE ") + Clave(d)), QStringLiteral("0"));
    EXPECT_TRUE(Texto(v_->ArchivoPagina).count(QStringLiteral("<TD CLASS=TableRow> 4</TD>")) == 3);
    // The printout, after the commit: a PDF of the form "Asientos" with the
    // entry's number, its accounts and its amounts.
    const QStringList archivos = QDir(pdfs).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(archivos.size(), 1) << archivos.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(archivos[0].startsWith(QStringLiteral("Asientos")));
    const QString texto = TextoPdf(pdfs + archivos[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral("Asiento N\u00b0 ") + asiento)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Comprobante: NCPE ") + d.Sucursal + QLatin1Char('-') + d.Numero))
        << texto.toStdString();
    RecordsetPtr rs =
        Datos().AbrirRecordset(QStringLiteral("SELECT CUENTA, IMPORTE FROM MV_ASIENTOS WHERE ") + Clave(d));
    int lineas = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++lineas) {
        const QString cuenta = rs->ValorCampo(0).toString().trimmed();
        const QString importe =
            QLocale(QLocale::Spanish, QLocale::Argentina).toString(rs->ValorCampo(1).toDouble(), 'f', 2);
        EXPECT_TRUE(texto.contains(cuenta)) << cuenta.toStdString();
        EXPECT_TRUE(texto.contains(importe)) << importe.toStdString() << "\n" << texto.toStdString();
    }
    EXPECT_EQ(lineas, 3);
}

TEST_P(Ventanas, ModificacionRechazadaDejaTodoComoEstaba) {
    Cargar();
    const VinculoPagina d = Diferencia(1);
    const QString antes = HuellaDiferencia(Datos(), d.TC, d.Sucursal, d.Numero, d.Letra);
    const QString aplicaciones = V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION"));
    AlAbrirse<FrmAsientoNDPRoNCPE>([](FrmAsientoNDPRoNCPE* f) {
        // The application table is gone by the time the batch runs.
        apoyo::Ejecutar(QStringLiteral("ALTER TABLE MV_APLICACION RENAME TO MV_APLICACION_X"));
        f->Boton(QStringLiteral("GRABAR"))->trigger();
    });
    EXPECT_TRUE(v_->wbExplorer_BeforeNavigate2(Url(DireccionModificar(
        d.Estado, d.TC, d.Sucursal, d.Numero, d.Letra, d.TipoOrigen, d.CpteOrigen, d.Cuenta, d.CabNombre))));
    apoyo::Ejecutar(QStringLiteral("ALTER TABLE MV_APLICACION_X RENAME TO MV_APLICACION"));
    ASSERT_EQ(mensajes_.size(), 1);
    EXPECT_TRUE(mensajes_[0].startsWith(QStringLiteral("KV - Aviso al Usuario|")));
    EXPECT_TRUE(mensajes_[0].endsWith(QStringLiteral("\r\nNo se pudo realizar la modificacion")));
    EXPECT_EQ(HuellaDiferencia(Datos(), d.TC, d.Sucursal, d.Numero, d.Letra), antes);
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")), aplicaciones);
    EXPECT_TRUE(grabador.Impresiones.empty());
}

// The entry window typed into: amounts only on lines with an account and on
// one side, Enter checks the account and moves on, Esc closes without a
// script.
TEST_P(Ventanas, EntradaSeTecleaComoUnaPersona) {
    std::unique_ptr<FrmAsientoNDPRoNCPE> asiento = AsientoMostrado(2);
    ASSERT_TRUE(asiento);
    FrmAsientoNDPRoNCPE& f = *asiento;
    // Typing moves the focus between boxes: the window must be the active one.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QLineEdit* sinCuenta = f.Caja(QStringLiteral("5D"));
    sinCuenta->setFocus();
    QTest::keyClicks(sinCuenta, QStringLiteral("77"));
    EXPECT_TRUE(sinCuenta->text().isEmpty());
    QLineEdit* cuenta = f.Caja(QStringLiteral("5"));
    cuenta->setFocus();
    QTest::keyClicks(cuenta, QStringLiteral("51010101"));
    QTest::keyClick(cuenta, Qt::Key_Return);
    EXPECT_EQ(f.Etiqueta(5)->text(), QStringLiteral("Costo de repuestos vendidos"));
    EXPECT_FALSE(cuenta->hasFocus());
    QLineEdit* debe = f.Caja(QStringLiteral("5D"));
    debe->setFocus();
    QTest::keyClicks(debe, QStringLiteral("1x2,5"));
    EXPECT_EQ(debe->text(), QStringLiteral("12,5"));
    EXPECT_EQ(f.Asiento.Texto(QStringLiteral("5D")), QStringLiteral("12,5"));
    QLineEdit* haber = f.Caja(QStringLiteral("5H"));
    haber->setFocus();
    QTest::keyClicks(haber, QStringLiteral("3"));
    EXPECT_TRUE(haber->text().isEmpty());  // the line already has its debit
    // Leaving the debit put the difference on line 12's credit: balanced.
    const Moneda iva = ValorMoneda(f.Asiento.Texto(QStringLiteral("12H")));
    EXPECT_EQ(f.LblTotalDebe->text(), f.LblTotalHaber->text());
    EXPECT_TRUE(f.Boton(QStringLiteral("GRABAR"))->isEnabled());
    EXPECT_GT(iva, Moneda(12));
    // A missing account is refused with its message and keeps the focus.
    QLineEdit* otra = f.Caja(QStringLiteral("6"));
    otra->setFocus();
    QTest::keyClicks(otra, QStringLiteral("nada"));
    QTest::keyClick(otra, Qt::Key_Return);
    EXPECT_TRUE(otra->hasFocus());
    EXPECT_EQ(mensajes_.value(0), QStringLiteral("Aviso al operador...|Cuenta Inexistente..."));
    QTest::keyClick(otra, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Asiento.F.SqlTemp.isEmpty());
}

// The window's keys act wherever the focus is: after a click in the list
// page (whose view hands its keys to an inner widget), in the state list,
// on a button. There is no road that writes a second difference.
TEST_P(Ventanas, TeclasActuanDondeEsteElFoco) {
    for (QPushButton* b : v_->findChildren<QPushButton*>())
        EXPECT_FALSE(b->text().contains(QStringLiteral("Regularizar"))) << b->text().toStdString();
    // "[F9] Cargar" clicked: the list.
    {
        QSignalSpy carga(v_->wbExplorer, &Navegador::CargaTerminada);
        Clic(v_->CmdActualizar);
        ASSERT_TRUE(Esperar([&] { return carga.count() > 0; }));
    }
    EXPECT_EQ(Texto(v_->ArchivoPagina).count(QStringLiteral("<TD CLASS=TableRow> 3</TD>")), 2);
    // F9 in the state list.
    const VinculoPagina d = Diferencia(1);
    apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=3 WHERE ") + Clave(d));
    // (tabbed into from the last filter box)
    Clic(v_->txtFields[8]);
    Pulsar(v_, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), v_->lstEstados);
    PulsarF9();
    EXPECT_EQ(Texto(v_->ArchivoPagina).count(QStringLiteral("<TD CLASS=TableRow> 3</TD>")), 3);
    // F9 after a click in the list page reloads it.
    apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=1 WHERE ") + Clave(d));
    ClicEnPagina();
    PulsarF9();
    EXPECT_EQ(Texto(v_->ArchivoPagina).count(QStringLiteral("<TD CLASS=TableRow> 3</TD>")), 2);
    // F5 in the page looks the last filter box up: the date picker of "Fecha".
    Clic(v_->txtFields[0]);
    AlAbrirse<QDialog>([](QDialog* elegir) {
        EXPECT_EQ(elegir->objectName(), QStringLiteral("ElegirFecha"));
        elegir->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 3, 15));
        for (QPushButton* b : elegir->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Aceptar")) b->click();
    });
    ClicEnPagina();
    Pulsar(v_, Qt::Key_F5);
    EXPECT_TRUE(Esperar([&] { return v_->txtFields[0]->text() == TextoFechaCorta(QDate(2026, 3, 15)); }))
        << v_->txtFields[0]->text().toStdString();
    // F6 writes nothing and opens nothing.
    const QString filas = V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'"));
    ClicEnPagina();
    Pulsar(v_, Qt::Key_F6);
    prueba::Pausa(300);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'")), filas);
    // Esc after a click on "[F9] Cargar" closes the window.
    Clic(v_->CmdActualizar);
    EXPECT_EQ(QApplication::focusWidget(), v_->CmdActualizar);
    Pulsar(v_, Qt::Key_Escape);
    EXPECT_EQ(fines_, 1);
    EXPECT_FALSE(v_->isVisible());
    v_ = nullptr;
}

// F10 on an entry whose totals differ used to save it over the stored one
// (the save button was off, the key was not): nothing is written and a
// message says why; the message box taking the focus does not rebalance
// line 12.
TEST_P(Ventanas, F10ConAsientoDesbalanceadoNoGrabaYDicePorQue) {
    const VinculoPagina d = Diferencia(1);
    const QString antes = HuellaDiferencia(Datos(), d.TC, d.Sucursal, d.Numero, d.Letra);
    Filtrar(d);
    ResponderMensajes(QStringLiteral("Aceptar"));
    bool visto = false;
    AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
        visto = true;
        EXPECT_EQ(f->LblTotalDebe->text(), f->LblTotalHaber->text());
        const QString doce = f->Caja(QStringLiteral("12H"))->text();
        Teclear(f->Caja(QStringLiteral("2H")), QStringLiteral("1"));
        EXPECT_NE(f->LblTotalDebe->text(), f->LblTotalHaber->text());
        EXPECT_FALSE(f->Boton(QStringLiteral("GRABAR"))->isEnabled());
        Pulsar(f, Qt::Key_F10);
        ASSERT_TRUE(Esperar([&] { return !mensajes_.isEmpty(); }));
        EXPECT_TRUE(mensajes_[0].startsWith(QStringLiteral("Aviso al operador...|El asiento no balancea")))
            << mensajes_.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->Asiento.F.SqlTemp.isEmpty());
        EXPECT_EQ(f->Caja(QStringLiteral("12H"))->text(), doce);
        // The operator gives up: Esc closes without saving.
        Pulsar(f, Qt::Key_Escape);
    });
    Enlace(4);
    ASSERT_TRUE(Esperar([&] { return visto && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(mensajes_.size(), 1) << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(HuellaDiferencia(Datos(), d.TC, d.Sucursal, d.Numero, d.Letra), antes);
    EXPECT_TRUE(grabador.Impresiones.empty());
}

// Line 12 takes the difference when the operator leaves an amount box for
// another box, not when another window takes the focus.
TEST_P(Ventanas, Linea12SeBalanceaAlDejarLaCajaNoAlPerderElFoco) {
    std::unique_ptr<FrmAsientoNDPRoNCPE> asiento = AsientoMostrado(2);
    ASSERT_TRUE(asiento);
    FrmAsientoNDPRoNCPE& f = *asiento;
    const QString doce = f.Caja(QStringLiteral("12H"))->text();
    Teclear(f.Caja(QStringLiteral("2H")), QStringLiteral("50"));
    ASSERT_NE(f.LblTotalDebe->text(), f.LblTotalHaber->text());
    // Another window over it (a modal one: the entry form is modal).
    QDialog otra;
    otra.setModal(true);
    otra.resize(300, 200);
    otra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    Activa(&otra);
    ASSERT_EQ(QApplication::activeWindow(), &otra);
    EXPECT_EQ(f.Caja(QStringLiteral("12H"))->text(), doce);
    EXPECT_NE(f.LblTotalDebe->text(), f.LblTotalHaber->text());
    otra.hide();
    Clic(f.Caja(QStringLiteral("CONCEPTO")));
    EXPECT_NE(f.Caja(QStringLiteral("12H"))->text(), doce);
    EXPECT_EQ(f.LblTotalDebe->text(), f.LblTotalHaber->text());
    Pulsar(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// A difference whose rows hold the letter and the origin type as typed
// ("X", "FCC"): its entry page, its change of state and its modification
// find it. On SQLite the code columns compare as on SQL Server, where the
// leading blanks of "   X" count.
TEST_P(Ventanas, DiferenciaConLetraDeUnCaracterCambiaDeEstadoYSeModifica) {
    const VinculoPagina d = Diferencia(0);
    const ClaveOrigen o = ClaveOrigen::De(d.CpteOrigen);
    apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET LETRA='X', Tc_Origen='FCC' WHERE ") + Clave(d));
    apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET TC='FCC', LETRA='A' WHERE TC='FCC' AND SUCURSAL='%1' AND "
                                   "NUMERO='%2'")
                        .arg(o.Sucursal, o.Numero));
    apoyo::Ejecutar(QStringLiteral("UPDATE MV_APLICACION SET LETRA='X', TCO_ORIGEN='FCC', LETRA_ORIGEN='A' WHERE ") +
                    Clave(d));
    if (GetParam() == Motor::SQLite) { ASSERT_TRUE(prueba::CodigosComoSQLServer(Datos())); }
    const QString factura =
        QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE SUCURSAL='%1' AND NUMERO='%2' AND CUENTA='%3'")
            .arg(o.Sucursal, o.Numero, d.Cuenta.trimmed());
    ASSERT_EQ(V(factura), QStringLiteral("1"));
    Filtrar(d);
    // The entry page shows the whole entry.
    Enlace(2);
    ASSERT_TRUE(Esperar([] { return FrmControlDiferenciasCBTECTABLE::HayPredeterminada(); }));
    auto& cta = FrmControlDiferenciasCBTECTABLE::Predeterminada();
    ASSERT_TRUE(Esperar([&] { return Texto(cta.ArchivoPagina()).contains(QStringLiteral("51010102")); }));
    EXPECT_TRUE(Texto(cta.ArchivoPagina()).contains(d.Cuenta.trimmed()));
    cta.close();
    // The change of state: from 0 to "2 - Generar Nota de Debito al Proveedor".
    bool cambiado = false;
    AlAbrirse<frmCambioEstado>([&](frmCambioEstado* c) {
        cambiado = true;
        EXPECT_EQ(c->dpdEstadoNuevo->currentIndex(), 1);
        Activa(c);
        EXPECT_EQ(QApplication::focusWidget(), c->dpdEstadoNuevo);
        Pulsar(c, Qt::Key_Down);
        EXPECT_EQ(c->dpdEstadoNuevo->currentIndex(), 2);
        Clic(c->cmdAceptar);
    });
    Enlace(3);
    ASSERT_TRUE(Esperar([&] { return cambiado && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ESTADO=2 AND ") + Clave(d)),
              QStringLiteral("3"));
    EXPECT_EQ(V(factura), QStringLiteral("0"));
    // The modification loads its lines and saves them with F10 over the old
    // ones, which its deletes find; the saved entry is printed.
    ImpresoraPDF();
    bool modificado = false;
    AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
        modificado = true;
        EXPECT_EQ(f->Caja(QStringLiteral("1"))->text().trimmed(), d.Cuenta.trimmed());
        EXPECT_EQ(f->Caja(QStringLiteral("2"))->text(), QStringLiteral("51010102"));
        EXPECT_FALSE(f->Caja(QStringLiteral("12"))->text().trimmed().isEmpty());
        EXPECT_EQ(f->LblTotalDebe->text(), f->LblTotalHaber->text());
        EXPECT_EQ(f->dpdEstadoNuevo->currentIndex(), 2);
        Clic(f->Caja(QStringLiteral("CONCEPTO")));
        Pulsar(f, Qt::Key_F10);
        if (f->isVisible()) {
            ADD_FAILURE() << "not saved: " << mensajes_.join(QLatin1Char('\n')).toStdString();
            Pulsar(f, Qt::Key_Escape);
        }
    });
    Enlace(4);
    ASSERT_TRUE(Esperar([&] { return modificado && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + Clave(d)), QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ESTADO=2 AND ") + Clave(d)),
              QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE ") + Clave(d)), QStringLiteral("1"));
    EXPECT_EQ(V(factura), QStringLiteral("0"));
}

// A database error while the dialog checks a reason code used to escape the
// dialog and end the program: it is shown as the system's error message, and
// the dialog goes on to change the state.
TEST_P(Ventanas, ErrorAlValidarElMotivoSeInformaYElDialogoSigue) {
    const VinculoPagina d = Diferencia(0);
    ResponderMensajes(QStringLiteral("&Abortar"));
    CambiarAEstado3(d, [&](frmCambioEstado* c) {
        Teclear(c->TxtFields, QStringLiteral("2"));
        apoyo::Ejecutar(QStringLiteral("DROP VIEW V_TA_MOTIVOCPRA"));
        Pulsar(c, Qt::Key_Return);
        ASSERT_EQ(mensajes_.size(), 1);
        EXPECT_TRUE(mensajes_[0].contains(QStringLiteral("|Ha ocurrido el Siguiente Error")))
            << mensajes_[0].toStdString();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->lblMot->text(), QStringLiteral("..."));
        // Back to the state list and on to "1 - En espera de Nota de Credito".
        Pulsar(c, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), c->dpdEstadoNuevo);
        Pulsar(c, Qt::Key_Up);
        Pulsar(c, Qt::Key_Up);
        EXPECT_EQ(c->dpdEstadoNuevo->currentIndex(), 1);
        Clic(c->cmdAceptar);
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ESTADO=1 AND ") + Clave(d)),
              QStringLiteral("3"));
    EXPECT_EQ(Texto(v_->ArchivoPagina).count(QStringLiteral("<TD CLASS=TableRow> 1</TD>")), 1);
}

// The reason typed in the change-of-state dialog with a blank after it is
// looked up on Enter, and stored by "Aceptar", as the entry form's reason is:
// its code without the blanks around it, right-aligned in four characters
// ("3 " is '   3'). It used to be right-aligned blanks and all ('  3 '),
// which an engine that compares leading blanks does not take for reason 3.
TEST_P(Ventanas, MotivoDelCambioDeEstadoSeGuardaAjustado) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const VinculoPagina d = Diferencia(0);
    CambiarAEstado3(d, [&](frmCambioEstado* c) {
        TeclasX(c->TxtFields, {}, QStringLiteral("3 "));
        EXPECT_EQ(c->TxtFields->text(), QStringLiteral("3 "));
        Pulsar(c, Qt::Key_Return);
        EXPECT_EQ(c->lblMot->text(), QStringLiteral("Diferencia de cantidad"));
        EXPECT_EQ(c->TxtFields->text(), QStringLiteral("3 "));
        Clic(c->cmdAceptar);
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    // Every row of the difference, its reason character for character.
    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT ESTADO, IDMOTIVO FROM MV_ASIENTOS WHERE ") +
                                             Clave(d) + QStringLiteral(" ORDER BY SECUENCIA"));
    int filas = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++filas) {
        EXPECT_EQ(rs->ValorCampo(0).toInt(), 3);
        EXPECT_EQ(rs->ValorCampo(1).toString(), QStringLiteral("   3"));
    }
    EXPECT_EQ(filas, 3);
}

// A reason typed but not confirmed with Enter is looked up by "Aceptar": a
// code that names no reason (more digits than the box holds, letters, an
// apostrophe, the word null, a paste with its line end) is told, the box
// emptied and the dialog left open, and nothing is stored; a reason that
// exists is stored fitted. (An unconfirmed code used to be stored unchecked.)
TEST_P(Ventanas, MotivoSinConfirmarSeCompruebaAlAceptar) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const VinculoPagina d = Diferencia(0);
    // Every row of the difference: its state and its reason, as stored.
    const auto filas = [&] {
        RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT ESTADO, IDMOTIVO FROM MV_ASIENTOS WHERE ") +
                                                 Clave(d) + QStringLiteral(" ORDER BY SECUENCIA"));
        QStringList r;
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->ValorCampo(0).toString() + QLatin1Char('|') +
                     (rs->ValorCampo(1).isNull() ? QStringLiteral("<null>") : rs->ValorCampo(1).toString());
        return r;
    };
    const QStringList antes = filas();
    CambiarAEstado3(d, [&](frmCambioEstado* c) {
        const struct {
            const char* caso;
            QString tecleado, pegado;  // one of the two
            QString muestra;           // the box before "Aceptar"
        } casos[] = {
            {"20 digits", QStringLiteral("12345678901234567890"), {}, QStringLiteral("1234")},
            {"letters", QStringLiteral("abc"), {}, QStringLiteral("abc")},
            {"an apostrophe", QStringLiteral("3'"), {}, QStringLiteral("3'")},
            {"the word null", QStringLiteral("null"), {}, QStringLiteral("null")},
            {"a spreadsheet cell pasted", {}, QStringLiteral("99\r\n"), QStringLiteral("99")},
        };
        for (const auto& k : casos) {
            SCOPED_TRACE(k.caso);
            mensajes_.clear();
            if (k.pegado.isEmpty())
                TeclasX(c->TxtFields, {}, k.tecleado);
            else
                PegarDeOtroPrograma(c->TxtFields, k.pegado);
            EXPECT_EQ(c->TxtFields->text(), k.muestra);
            Clic(c->cmdAceptar);
            EXPECT_EQ(mensajes_,
                      QStringList{QStringLiteral("KV - Aviso al Usuario|El motivo ingresado es inexistente")});
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->TxtFields->text(), QString());
            EXPECT_EQ(c->lblMot->text(), QStringLiteral("..."));
            EXPECT_EQ(filas(), antes);
        }
        mensajes_.clear();
        TeclasX(c->TxtFields, {}, QStringLiteral("3"));
        Clic(c->cmdAceptar);
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(filas(), QStringList(antes.size(), QStringLiteral("3|   3")));
}

TEST_P(Ventanas, CerrarEscribeLaSalidaYTerminaElPrograma) {
    Clic(v_->txtFields[0]);
    Pulsar(v_, Qt::Key_Escape);
    EXPECT_EQ(fines_, 1);
    EXPECT_FALSE(v_->isVisible());
    v_ = nullptr;
}

// What F10 stores is the entry the form shows, row by row, on every road an
// operator takes: the stored debit and credit both equal the total the form
// showed, the supplier's line stands first on the side of the difference,
// every row carries the entry's total as CabImporte, and a difference
// without an origin voucher keeps one application row however often it is
// saved. Each road used to store something else: CabImporte 0 on every
// save; on a difference on the credit side the balancing of line 12 put the
// difference beside line 12's debit, which the script dropped; an amount
// pasted on a line's second side was dropped too; line 1's amount typed on
// the debit of such a difference left the supplier's line out; and each
// save of a difference without an origin added an application row.
TEST_P(Ventanas, F10GrabaElAsientoQueMuestraElFormulario) {
    struct Camino {
        const char* nombre;
        int estado, saltar;  // which demo difference
        bool alHaber;        // made a debit note to the supplier: the supplier's line on the credit side
        bool sinOrigen;      // without an origin voucher
        std::function<void(FrmAsientoNDPRoNCPE*)> editar;  // before F10
        bool graba;                                        // F10 saves (else it says why)
        bool igual;                                        // the rows come back as they were
        int veces;                                         // saves
    };
    // Line 2's debit raised by one and left with Tab: line 12 balances.
    auto subirDebe2 = [](FrmAsientoNDPRoNCPE* f) {
        QLineEdit* debe = f->Caja(QStringLiteral("2D"));
        Teclear(debe, (ValorMoneda(debe->text()) + Moneda(1)).TextoDecimales(2));
        Pulsar(f, Qt::Key_Tab);
    };
    // Line 2's credit copied and pasted into its debit, then Tab.
    auto pegarEnElDebe = [](FrmAsientoNDPRoNCPE* f) {
        QLineEdit* haber = f->Caja(QStringLiteral("2H"));
        Clic(haber);
        Pulsar(f, Qt::Key_End);
        Pulsar(f, Qt::Key_Home, Qt::ShiftModifier);
        PulsarControl(f, Qt::Key_C);
        ASSERT_EQ(QApplication::clipboard()->text(), haber->text());
        Clic(f->Caja(QStringLiteral("2D")));
        PulsarControl(f, Qt::Key_V);
        EXPECT_EQ(f->Caja(QStringLiteral("2D"))->text(), QString());
        Pulsar(f, Qt::Key_Tab);
    };
    // Every amount moved to the other side: line 1's credit typed into its
    // debit, lines 2 and 12 from the debit to the credit.
    auto darVuelta = [](FrmAsientoNDPRoNCPE* f) {
        for (const char* linea : {"1", "2", "12"}) {
            const QString n = QString::fromLatin1(linea);
            const bool deHaber = n == QLatin1String("1");
            QLineEdit* desde = f->Caja(n + (deHaber ? QStringLiteral("H") : QStringLiteral("D")));
            QLineEdit* hacia = f->Caja(n + (deHaber ? QStringLiteral("D") : QStringLiteral("H")));
            const QString importe = desde->text();
            Vaciar(desde);
            Teclear(hacia, importe);
        }
        EXPECT_EQ(f->Caja(QStringLiteral("1D"))->text(), QString());
        EXPECT_FALSE(f->Caja(QStringLiteral("1D"))->isEnabled());  // it looks as it acts
    };
    const Camino caminos[] = {
        {"saved without a change", 1, 0, false, false, {}, true, true, 1},
        {"line 12 balanced on the credit side", 3, 0, true, false, subirDebe2, true, false, 1},
        {"an amount pasted on the second side", 2, 0, false, false, pegarEnElDebe, true, true, 1},
        {"line 1 typed on the debit of a credit-side difference", 3, 1, true, false, darVuelta, false, true, 1},
        {"without an origin voucher, saved twice", 0, 0, false, true, {}, true, true, 2},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        const VinculoPagina d = Diferencia(c.estado, c.saltar);
        const QString lado = c.alHaber ? QStringLiteral("H") : QStringLiteral("D");
        if (c.alHaber) {
            apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET [DEBE-HABER]=CASE WHEN SECUENCIA=1 THEN 'H' ELSE "
                                           "'D' END WHERE ") +
                            Clave(d));
        }
        if (c.sinOrigen) {
            apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET Tc_Origen=NULL, Cpte_Origen=NULL WHERE ") +
                            Clave(d));
            apoyo::Ejecutar(QStringLiteral("UPDATE MV_APLICACION SET TCO_ORIGEN='', SUCURSAL_ORIGEN='', "
                                           "NUMERO_ORIGEN='', LETRA_ORIGEN='', IDCOMPROBANTE_ORIGEN='' WHERE ") +
                            Clave(d));
        }
        const QStringList antes = Filas(d);
        QString mostrado;
        for (int vez = 0; vez < c.veces; ++vez) {
            mensajes_.clear();
            bool visto = false;
            AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
                visto = true;
                Clic(f->chkImprimir);  // no printout
                EXPECT_FALSE(f->chkImprimir->isChecked());
                if (c.editar) c.editar(f);
                mostrado = f->LblTotalDebe->text();
                Pulsar(f, Qt::Key_F10);
                if (c.graba) {
                    EXPECT_FALSE(f->isVisible()) << mensajes_.join(QLatin1Char('\n')).toStdString();
                } else {
                    EXPECT_TRUE(f->isVisible());
                    EXPECT_TRUE(
                        mensajes_.value(0).startsWith(QStringLiteral("Aviso al operador...|El asiento no balancea")))
                        << mensajes_.join(QLatin1Char('\n')).toStdString();
                    Pulsar(f, Qt::Key_Escape);
                }
            });
            Modificar(d);
            ASSERT_TRUE(Esperar([&] { return visto && QApplication::activeModalWidget() == nullptr; }));
            if (c.graba) { EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString(); }
        }
        const QStringList filas = Filas(d);
        Moneda debe, haber;
        for (const QString& f : filas) {
            const QStringList p = f.split(QLatin1Char('|'));
            (p[1] == QLatin1String("D") ? debe : haber) += ValorMoneda(p[2]);
        }
        EXPECT_EQ(debe, haber) << filas.join(QLatin1Char('\n')).toStdString();
        if (c.graba) { EXPECT_EQ(debe, ValorMoneda(mostrado)); }
        ASSERT_FALSE(filas.isEmpty());
        EXPECT_TRUE(filas[0].startsWith(d.Cuenta.trimmed() + QLatin1Char('|') + lado + QLatin1Char('|')))
            << filas.join(QLatin1Char('\n')).toStdString();
        for (const QString& f : filas) EXPECT_EQ(f.section(QLatin1Char('|'), 3), debe.Texto()) << f.toStdString();
        if (c.igual) { EXPECT_EQ(filas, antes); }
        if (c.sinOrigen) {
            EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE ") + Clave(d)), QStringLiteral("1"));
            EXPECT_EQ(ValorMoneda(V(QStringLiteral("SELECT IMPORTE FROM MV_APLICACION WHERE ") + Clave(d))),
                      ValorMoneda(filas[0].section(QLatin1Char('|'), 2, 2)));
        }
    }
}

// An amount beyond what an amount holds, typed key by key or pasted from
// the clipboard into an amount box, used to throw out of the box's handler
// and end the program at the 15th or 16th digit: the box refuses it with the
// form's message, keeps an amount that fits, and nothing is stored.
TEST_P(Ventanas, ImporteQueNoCabeSeRechazaAlTeclearYAlPegar) {
    ResponderMensajes(QStringLiteral("Aceptar"));
    const QString veinte = QStringLiteral("12345678901234567890");
    const QString desbordamiento = QStringLiteral("Aviso al operador...|") + MensajeDesbordamiento();
    ModificarSinCambios(Diferencia(1), [&](FrmAsientoNDPRoNCPE* f) {
        QLineEdit* haber = f->Caja(QStringLiteral("2H"));
        // Typed.
        Teclear(haber, veinte);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(mensajes_.contains(desbordamiento)) << mensajes_.join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(haber->text().size(), 15) << haber->text().toStdString();
        EXPECT_EQ(f->Asiento.Texto(QStringLiteral("2H")), haber->text());
        for (QLabel* total : {f->LblTotalDebe, f->LblTotalHaber})
            EXPECT_GE(ValorMoneda(total->text()), Moneda(0)) << total->text().toStdString();
        // Pasted over the whole text.
        Teclear(haber, QStringLiteral("150"));
        mensajes_.clear();
        QApplication::clipboard()->setText(veinte);
        Clic(haber);
        Pulsar(f, Qt::Key_End);
        Pulsar(f, Qt::Key_Home, Qt::ShiftModifier);
        PulsarControl(f, Qt::Key_V);
        ASSERT_TRUE(Esperar([&] { return !mensajes_.isEmpty(); }));
        EXPECT_EQ(mensajes_, QStringList{desbordamiento});
        EXPECT_EQ(haber->text(), QStringLiteral("150"));
        EXPECT_EQ(f->Asiento.Texto(QStringLiteral("2H")), QStringLiteral("150"));
        Pulsar(f, Qt::Key_Tab);
        F10Rechazado(f);
    });
    EXPECT_TRUE(v_->isVisible());
}

// Two amounts that each fit but not together (900.000.000.000.000 on lines
// 2 and 12) used to show a credit total wrapped round to nonsense, and Tab
// then wrote a balancing amount made from it into line 12: the amount that
// would overflow the total is refused, no total shows a wrapped value, line
// 12 gets no balancing from it, and F10 saves nothing.
TEST_P(Ventanas, DosImportesGrandesNoDesbordanLosTotales) {
    ResponderMensajes(QStringLiteral("Aceptar"));
    const Moneda grande(900000000000000LL);
    ModificarSinCambios(Diferencia(2), [&](FrmAsientoNDPRoNCPE* f) {
        // Every pair of totals the form shows while the amounts are typed:
        // both amounts, neither below zero (a wrapped sum turns negative).
        QStringList totales;
        auto anotar = [&] { totales << f->LblTotalDebe->text() + QStringLiteral(" / ") + f->LblTotalHaber->text(); };
        for (const char* caja : {"2H", "12H"}) {
            QLineEdit* c = f->Caja(QString::fromLatin1(caja));
            Teclear(c, QString());
            for (QChar digito : grande.Texto()) {
                QTest::keyClick(c, digito.toLatin1());
                anotar();
            }
            Pulsar(f, Qt::Key_Tab);
            anotar();
        }
        EXPECT_EQ(ValorMoneda(f->Asiento.Texto(QStringLiteral("2H"))), grande);
        EXPECT_TRUE(mensajes_.contains(QStringLiteral("Aviso al operador...|") + MensajeDesbordamiento()))
            << mensajes_.join(QLatin1Char('\n')).toStdString();
        for (const QString& t : totales)
            for (const QString& total : t.split(QStringLiteral(" / "))) {
                EXPECT_TRUE(EsNumerico(total)) << t.toStdString();
                EXPECT_GE(ValorMoneda(total), Moneda(0)) << t.toStdString();
            }
        EXPECT_GE(ValorMoneda(f->LblTotalHaber->text()), grande);
        EXPECT_TRUE(f->Caja(QStringLiteral("12D"))->text().isEmpty());
        EXPECT_FALSE(f->Boton(QStringLiteral("GRABAR"))->isEnabled());
        F10Rechazado(f);
    });
}

// Line 1 is the supplier's: emptied, line 12's balancing hid it and F10
// stored the difference without its supplier row (on the debit side with an
// application of 0; on the credit side turned to the debit side, to be
// applied to the invoice by the next save). F10 refuses it and writes
// nothing, on both sides.
TEST_P(Ventanas, LineaUnoVaciadaNoSeGraba) {
    for (const bool alHaber : {false, true}) {
        SCOPED_TRACE(alHaber ? "credit side" : "debit side");
        LineaUnoSinImporte(alHaber, Vaciar, QString());
    }
}

// Line 1 at an amount below half a cent passed the line-1 check, became 0 at
// the save's own rounding and was stored as no supplier row (the debit side
// with an application of 0; the credit side turned to the debit side, its
// application deleted and the invoice flagged, so that the next save applied
// it). Every check of F10 now judges the amounts as they are stored: line 1,
// typed or pasted, shows 0,00 once left, and F10 refuses it with nothing
// written, on both sides.
TEST_P(Ventanas, LineaUnoQueRedondeaACeroNoSeGraba) {
    struct Caso {
        const char* nombre;
        bool alHaber;
        bool pegado;
        const char* importe;
    };
    for (const Caso& c :
         {Caso{"debit side, typed", false, false, "0,004"}, Caso{"debit side, pasted", false, true, "0,005"},
          Caso{"credit side, typed", true, false, "0,004"}, Caso{"credit side, pasted", true, true, "0,004"}}) {
        SCOPED_TRACE(c.nombre);
        const QString importe = QString::fromLatin1(c.importe);
        LineaUnoSinImporte(
            c.alHaber,
            [&](QLineEdit* caja) {
                if (c.pegado)
                    Pegar(caja, importe);
                else
                    Teclear(caja, importe);
                EXPECT_EQ(caja->text(), importe);
            },
            QStringLiteral("0,00"));
    }
}

// Line 1 is the supplier's: its account replaced by another one (an
// ordinary account, or another supplier's), F10 stored the difference
// without its supplier while its header, the list and the application still
// named it. F10 refuses it with the line-1 message and writes nothing, on
// both sides.
TEST_P(Ventanas, LineaUnoConOtraCuentaNoSeGraba) {
    const QString otroProveedor = Diferencia(4).Cuenta.trimmed();
    const struct Caso {
        const char* nombre;
        bool alHaber;
        int estado, saltar;  // which demo difference
        QString cuenta;      // typed into line 1's account box
    } casos[] = {
        {"debit side, an ordinary account", false, 2, 1, QStringLiteral("51010101")},
        {"debit side, another supplier's", false, 1, 0, otroProveedor},
        {"credit side, another supplier's", true, 0, 1, otroProveedor},
        {"credit side, an ordinary account", true, 3, 0, QStringLiteral("51010101")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const VinculoPagina d = Diferencia(c.estado, c.saltar);
        ASSERT_NE(d.Cuenta.trimmed(), c.cuenta);
        if (c.alHaber)
            apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET [DEBE-HABER]=CASE WHEN SECUENCIA=1 THEN 'H' ELSE "
                                           "'D' END WHERE ") +
                            Clave(d));
        const QString lado = c.alHaber ? QStringLiteral("H") : QStringLiteral("D");
        ModificarSinCambios(d, [&](FrmAsientoNDPRoNCPE* f) {
            Clic(f->chkImprimir);  // no printout
            Teclear(f->Caja(QStringLiteral("1")), c.cuenta);
            Pulsar(f, Qt::Key_Tab);
            EXPECT_EQ(f->Caja(QStringLiteral("1"))->text().trimmed(), c.cuenta);
            EXPECT_EQ(f->LblTotalDebe->text(), f->LblTotalHaber->text());
            F10Rechazado(f, MensajeLineaUno(lado));
        });
    }
}

// What the operator typed and what the rows held is stored and printed as
// it was: a concept with an apostrophe (it lost the apostrophe), the word
// null as concept (stored as no concept at all), and the supplier's name
// with an apostrophe, which any save rewrote without it.
TEST_P(Ventanas, TextoDelOperadorSeGuardaYSeImprimeComoSeTecleo) {
    const struct Caso {
        const char* nombre;
        int estado, saltar;    // which demo difference
        const char* concepto;  // typed; nullptr: the stored one kept
    } casos[] = {
        {"a concept with an apostrophe", 1, 0, "Ajuste d'Alessandro"},
        {"the word null as concept", 4, 1, "null"},
        {"a supplier whose name has an apostrophe", 2, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const VinculoPagina d = Diferencia(c.estado, c.saltar);
        if (!c.concepto) { ASSERT_TRUE(d.CabNombre.contains(QLatin1Char('\''))) << d.CabNombre.toStdString(); }
        const QString pdfs = ImpresoraPDF();
        mensajes_.clear();
        QString concepto;
        ModificarYGrabar(d, [&](FrmAsientoNDPRoNCPE* f) {
            if (c.concepto) Teclear(f->Caja(QStringLiteral("CONCEPTO")), QString::fromUtf8(c.concepto));
            concepto = f->Caja(QStringLiteral("CONCEPTO"))->text();
            if (c.concepto) { EXPECT_EQ(concepto, QString::fromUtf8(c.concepto)); }
            EXPECT_TRUE(f->chkImprimir->isChecked());
        });
        if (HasFatalFailure()) return;
        EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
        const QString filas = QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + Clave(d);
        EXPECT_EQ(V(filas), QStringLiteral("3"));
        EXPECT_EQ(V(filas + QStringLiteral(" AND DETALLE=") + LiteralSQL(concepto)), QStringLiteral("3"));
        EXPECT_EQ(V(QStringLiteral("SELECT CabNombre FROM MV_ASIENTOS WHERE SECUENCIA=1 AND ") + Clave(d)),
                  d.CabNombre);
        const QStringList archivos = QDir(pdfs).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_EQ(archivos.size(), 1) << archivos.join(QLatin1Char(' ')).toStdString();
        // The witness prints the typed concept; the supplier's name shows as
        // its account's description.
        const QString texto = TextoPdf(pdfs + archivos[0]);
        const QString impreso = c.concepto ? concepto : d.CabNombre;
        EXPECT_TRUE(texto.contains(impreso)) << texto.toStdString();
    }
}

// What an amount box shows once left is the amount the totals count and F10
// stores: letters after a number and a second decimal separator, typed,
// never get into the box (60abc -> 60,00; 12,345,67 -> 12,35); pasted, the
// paste is refused and the box keeps its amount (100,00). Each used to show
// what it was given while the totals and the stored row took the leading
// number.
TEST_P(Ventanas, ImporteTecleadoOPegadoSeGrabaComoSeMuestra) {
    struct Caso {
        const char* texto;
        bool pegado;
        const char* muestra;  // nullptr: the amount the box had
    };
    const Caso casos[] = {{"60abc", false, "60,00"},
                          {"60abc", true, nullptr},
                          {"12,345,67", false, "12,35"},
                          {"12,345,67", true, nullptr}};
    for (int i = 0; i < 4; ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(std::string(c.texto) + (c.pegado ? " pasted" : " typed"));
        const VinculoPagina d = Diferencia(i / 2, i % 2);  // a difference of its own
        QString muestra, debe, haber;
        ModificarYGrabar(d, [&](FrmAsientoNDPRoNCPE* f) {
            Clic(f->chkImprimir);  // no printout
            // Line 2 moved to the debit: line 12 balances whatever it takes.
            Vaciar(f->Caja(QStringLiteral("2H")));
            QLineEdit* caja = f->Caja(QStringLiteral("2D"));
            Teclear(caja, QStringLiteral("100"));
            const QString antes = QStringLiteral("100,00");
            if (c.pegado)
                Pegar(caja, QString::fromLatin1(c.texto));
            else
                Teclear(caja, QString::fromLatin1(c.texto));
            Pulsar(f, Qt::Key_Tab);  // line 12 balances
            muestra = caja->text();
            EXPECT_EQ(muestra, c.muestra ? QString::fromLatin1(c.muestra) : antes);
            EXPECT_EQ(f->Asiento.Texto(QStringLiteral("2D")), muestra);
            debe = f->LblTotalDebe->text();
            haber = f->LblTotalHaber->text();
            EXPECT_EQ(debe, haber);
        });
        if (HasFatalFailure()) return;
        // The stored rows: line 2 as the box showed it, the debit and the
        // credit as the totals showed them.
        const QStringList filas = Filas(d);
        ASSERT_GE(filas.size(), 3) << filas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(filas[1].section(QLatin1Char('|'), 1, 2), QStringLiteral("D|") + ValorMoneda(muestra).Texto());
        Moneda sumaDebe, sumaHaber;
        for (const QString& fila : filas)
            (fila.section(QLatin1Char('|'), 1, 1) == QLatin1String("D") ? sumaDebe : sumaHaber) +=
                ValorMoneda(fila.section(QLatin1Char('|'), 2, 2));
        EXPECT_EQ(sumaDebe.Texto(), ValorMoneda(debe).Texto()) << filas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sumaHaber.Texto(), ValorMoneda(haber).Texto()) << filas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    }
}

// An entry of fourteen rows does not fit the twelve lines: "Ignorar" to each
// row that cannot be placed used to go on as if it had been, an ordinary
// row took line 12 from the VAT row, and F10 stored 11 of the 14 rows. The
// load is marked incomplete whatever the answer, the VAT row keeps line 12,
// and F10 refuses; the 14 rows stay.
TEST_P(Ventanas, AsientoDeCatorceFilasNoSeGrabaIncompleto) {
    const VinculoPagina d = Diferencia(1);
    for (int secuencia = 4; secuencia <= 14; ++secuencia)
        apoyo::Ejecutar(
            QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                           "[DEBE-HABER], IMPORTE, CabImporte, FECHA, FechaSubDiario, MES_OPERATIVO, "
                           "[NUMERO ASIENTO], PERIODO, TIPO_REG, Detalle, UNegocio, Tc_Origen, Cpte_Origen, "
                           "Estado, conciliado) SELECT TC, SUCURSAL, NUMERO, LETRA, %1, '51010102', "
                           "[DEBE-HABER], 1, CabImporte, FECHA, FechaSubDiario, MES_OPERATIVO, "
                           "[NUMERO ASIENTO], PERIODO, TIPO_REG, Detalle, UNegocio, Tc_Origen, Cpte_Origen, "
                           "Estado, conciliado FROM MV_ASIENTOS WHERE SECUENCIA=2 AND ")
                .arg(secuencia) +
            Clave(d));
    ASSERT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + Clave(d)), QStringLiteral("14"));
    const QString iva = V(QStringLiteral("SELECT CUENTA FROM MV_ASIENTOS WHERE NroCAI='ESIVA' AND ") + Clave(d));
    ResponderMensajes(QStringLiteral("&Ignorar"));
    QStringList alCargar;
    ModificarSinCambios(d, [&](FrmAsientoNDPRoNCPE* f) {
        alCargar = mensajes_;
        EXPECT_EQ(f->Caja(QStringLiteral("12"))->text().trimmed(), iva.trimmed());
        Clic(f->chkImprimir);  // no printout
        Clic(f->Caja(QStringLiteral("2H")));
        Pulsar(f, Qt::Key_Tab);
        F10Rechazado(f, kMensajeCargaIncompleta);
    });
    // Rows 12 (its line is the VAT row's), 13 and 14 could not be placed.
    ASSERT_EQ(alCargar.size(), 3) << alCargar.join(QLatin1Char('\n')).toStdString();
    for (const QString& m : alCargar) EXPECT_TRUE(m.contains(QStringLiteral("(9) El asiento"))) << m.toStdString();
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NroCAI='ESIVA' AND ") + Clave(d)),
              QStringLiteral("1"));
}

// The entry form opens with the suite's look (font, colours) and the
// program's icon, as the other windows of the program do.
TEST_P(Ventanas, FormularioDelAsientoTieneElAspectoYElIconoDelPrograma) {
    const VinculoPagina d = Diferencia(1);
    bool visto = false;
    AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
        visto = true;
        EXPECT_TRUE(f->property("FormatoLumbra").toBool());
        EXPECT_EQ(f->font().pointSize(), 9);
        EXPECT_TRUE(f->testAttribute(Qt::WA_SetWindowIcon));
        EXPECT_FALSE(f->windowIcon().isNull());
        Pulsar(f, Qt::Key_Escape);
    });
    Modificar(d);
    ASSERT_TRUE(Esperar([&] { return visto && QApplication::activeModalWidget() == nullptr; }));
}

// On a 1024 x 768 screen the state list shows the five states at once, each
// caption whole (the list takes the width the filters and the buttons leave).
TEST_P(Ventanas, ListaDeEstadosEnteraEnUnaPantallaDe1024x768) {
    v_->setWindowState(Qt::WindowNoState);
    v_->resize(1024, 768);
    ASSERT_TRUE(Esperar([&] { return v_->width() == 1024; }));
    prueba::Pausa(100);
    QListWidget* l = v_->lstEstados;
    const QRect vista = l->viewport()->rect();
    const int casilla = l->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, l) + 12;
    for (int i = 0; i < l->count(); ++i) {
        QListWidgetItem* item = l->item(i);
        const QString leyenda = item->text().chopped(1).trimmed();
        SCOPED_TRACE(leyenda.toStdString());
        const QRect r = l->visualItemRect(item);
        EXPECT_GE(r.top(), vista.top());
        EXPECT_LE(r.bottom(), vista.bottom());
        EXPECT_LE(r.left() + casilla + l->fontMetrics().horizontalAdvance(leyenda), vista.right());
    }
    EXPECT_FALSE(l->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(l->verticalScrollBar()->isVisible());
}

// An impossible date in a date filter is refused with the frame's message,
// the focus stays in the box, and the list is not loaded.
TEST_P(Ventanas, FechaImposibleEnElFiltroSeRechaza) {
    Cargar();
    const QString pagina = Texto(v_->ArchivoPagina);
    struct Caso {
        const char* caja;
        const char* mensaje;
    };
    const Caso casos[] = {{"Fecha_DESDE", "Fecha Desde Incorrecta , Campo : FECHA"},
                          {"Fecha_HASTA", "Fecha Hasta Incorrecta , Campo : FECHA"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        QLineEdit* caja = v_->Caja(QString::fromLatin1(c.caja));
        const QString antes = caja->text();
        QFile::remove(v_->ArchivoPagina);
        Teclear(caja, QStringLiteral("32/13/2026"));
        mensajes_.clear();
        Pulsar(v_, Qt::Key_F9);
        EXPECT_EQ(mensajes_, QStringList{QStringLiteral("Aviso al operador...|") + QString::fromLatin1(c.mensaje)});
        EXPECT_EQ(QApplication::focusWidget(), caja);
        EXPECT_FALSE(QFile::exists(v_->ArchivoPagina));
        Teclear(caja, antes);
    }
    PulsarF9();
    EXPECT_EQ(Texto(v_->ArchivoPagina), pagina);
}

// Accounts typed with blanks around them or in other letters, or pasted
// from another program with the line end and the tabs a spreadsheet cell or
// row brings, and a concept pasted with tabs and line ends, through the X
// server's keyboard: F10 stores each account as the chart of accounts holds
// it (the code its lookup found), the line's default account (NCPE_n)
// likewise, the concept as the box shows it on every row, and the witness
// prints each line with its account's description and the concept. Each
// used to be stored as it came ("  P00002  ", "P00009\n",
// "\t51010101\r\n", "p00008"), which the database no longer took for the
// account: the witness printed those lines without a description, and the
// concept over three lines.
TEST_P(Ventanas, CuentasYConceptoPegadosSeGrabanComoLosMuestraElFormulario) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const QString concepto = QStringLiteral(
        "Linea\tcon tab\ny salto\rCR\x01SOH\x7f"
        "DEL fin\r\n");
    const QString conceptoMostrado = QStringLiteral("Linea con tab y salto CRSOHDEL fin");
    const struct Caso {
        const char* nombre;
        int estado, saltar;                          // which demo difference
        bool pegada;                                 // line 1 pasted (else typed)
        std::function<QString(const QString&)> uno;  // line 1's text from the supplier's code
    } casos[] = {
        {"line 1 typed with blanks around it", 1, 0, false, [](const QString& c) { return "  " + c + "  "; }},
        {"line 1 pasted with its line end", 2, 0, true, [](const QString& c) { return c + "\n"; }},
        {"line 1 typed in lower case", 4, 1, false, [](const QString& c) { return c.toLower(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const VinculoPagina d = Diferencia(c.estado, c.saltar);
        const QString uno = d.Cuenta.trimmed();
        const QString pdfs = ImpresoraPDF();
        mensajes_.clear();
        QString dos, etiquetaUno, conceptoCaja;
        ModificarYGrabar(d, [&](FrmAsientoNDPRoNCPE* f) {
            QLineEdit* cajaUno = f->Caja(QStringLiteral("1"));
            if (c.pegada)
                PegarDeOtroPrograma(cajaUno, c.uno(uno));
            else
                TeclasX(cajaUno, {}, c.uno(uno));
            EXPECT_EQ(cajaUno->text(), c.pegada ? uno : c.uno(uno));
            Pulsar(f, Qt::Key_Return);
            EXPECT_EQ(cajaUno->text(), uno);  // as the chart holds it
            etiquetaUno = f->Etiqueta(1)->text();
            QLineEdit* cajaDos = f->Caja(QStringLiteral("2"));
            dos = cajaDos->text().trimmed();
            PegarDeOtroPrograma(cajaDos, QStringLiteral("\t") + dos + QStringLiteral("\r\n"));
            EXPECT_EQ(cajaDos->text(), QStringLiteral(" ") + dos);
            Pulsar(f, Qt::Key_Return);
            EXPECT_EQ(cajaDos->text(), dos);
            PegarDeOtroPrograma(f->Caja(QStringLiteral("CONCEPTO")), concepto);
            conceptoCaja = f->Caja(QStringLiteral("CONCEPTO"))->text();
            EXPECT_EQ(conceptoCaja, conceptoMostrado);
            EXPECT_TRUE(f->chkImprimir->isChecked());
        });
        if (HasFatalFailure()) return;
        EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
        // The rows as they are stored, character for character.
        RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT CUENTA, DETALLE FROM MV_ASIENTOS WHERE ") +
                                                 Clave(d) + QStringLiteral(" ORDER BY SECUENCIA"));
        QStringList cuentas;
        for (; !rs->Eof(); rs->MoveNext()) {
            cuentas << rs->ValorCampo(0).toString();
            EXPECT_EQ(rs->ValorCampo(1).toString(), conceptoMostrado);
        }
        ASSERT_GE(cuentas.size(), 3);
        EXPECT_EQ(cuentas[0], uno);
        EXPECT_EQ(cuentas[1], dos);
        for (const QString& cuenta : cuentas)
            EXPECT_EQ(V(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO=") + LiteralSQL(cuenta)), cuenta);
        EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE SECUENCIA=1 AND CUENTA=") + LiteralSQL(uno) +
                    QStringLiteral(" AND ") + Clave(d)),
                  QStringLiteral("1"));
        EXPECT_EQ(V(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE='NCPE_2'")), dos);
        // The witness: each line's description, the concept on one line.
        const QStringList archivos = QDir(pdfs).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_EQ(archivos.size(), 1) << archivos.join(QLatin1Char(' ')).toStdString();
        const QString texto = TextoPdf(pdfs + archivos[0]);
        for (const QString& cuenta : {uno, dos}) {
            const QString descripcion =
                V(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO=") + LiteralSQL(cuenta));
            ASSERT_FALSE(descripcion.isEmpty());
            EXPECT_TRUE(texto.contains(descripcion.simplified())) << descripcion.toStdString() << "\n"
                                                                  << texto.toStdString();
        }
        EXPECT_EQ(etiquetaUno, V(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO=") + LiteralSQL(uno)));
        // (the column wraps the concept at its width, amounts beside it)
        EXPECT_EQ(texto.count(QStringLiteral("Linea con tab y salto")), cuentas.size()) << texto.toStdString();
        EXPECT_EQ(texto.count(QStringLiteral("CRSOHDEL fin")), cuentas.size()) << texto.toStdString();
    }
}

// The name beside an account box is the name of the account the box holds
// as it is typed, before Enter: another account's name, none ("...") for a
// code the chart does not hold or an empty box. It used to keep the old
// supplier's name until Enter.
TEST_P(Ventanas, NombreJuntoALaCuentaSigueLoQueTieneLaCaja) {
    const VinculoPagina d = Diferencia(1);
    const auto nombre = [](const QString& cuenta) {
        return V(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO=") + LiteralSQL(cuenta));
    };
    ModificarSinCambios(d, [&](FrmAsientoNDPRoNCPE* f) {
        QLabel* etiqueta = f->Etiqueta(1);
        EXPECT_EQ(etiqueta->text(), nombre(d.Cuenta.trimmed()));
        const struct {
            QString tecleado;
            QString muestra;
        } pasos[] = {
            {QStringLiteral("51010101"), nombre(QStringLiteral("51010101"))},
            {QStringLiteral("ZZ9999"), QStringLiteral("...")},
            {d.Cuenta.trimmed().toLower(), nombre(d.Cuenta.trimmed())},
        };
        for (const auto& p : pasos) {
            Teclear(f->Caja(QStringLiteral("1")), p.tecleado);
            EXPECT_EQ(etiqueta->text(), p.muestra) << p.tecleado.toStdString();
        }
        Vaciar(f->Caja(QStringLiteral("1")));
        EXPECT_EQ(etiqueta->text(), QStringLiteral("..."));
        Pulsar(f, Qt::Key_Escape);
    });
}

// Ctrl+Z after a paste that the single-line rule cleaned takes the box back
// to what it held before the paste, whatever road the paste took, and F9
// lists what that lists; the steps before it stay undoable one by one, and
// redo brings them and the paste back, as after a clean paste. The typing,
// the paste and the undo are the X server's keys and clicks, the pasted text
// another program's. (A cleaned paste by key used to merge with the typing
// before it, so that Ctrl+Z emptied the box; one by the menu, the middle
// button or a drop emptied the box's undo, so that Ctrl+Z did nothing.)
TEST_P(Ventanas, DeshacerUnPegadoLimpiadoVuelveALoTecleado) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const auto teclas = [](const QStringList& t) {
        prueba::Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + t);
    };
    const auto escribir = [](const QString& t) {
        prueba::Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), t});
    };
    // After the box's text, where a click leaves the caret at its end.
    const auto alFinal = [](QLineEdit* caja) { return QPoint(caja->width() - 6, caja->height() / 2); };
    // The other program's window the text is dragged from: a corner of the
    // screen away from the window.
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    const QRect origen(pantalla.right() - 240, pantalla.bottom() - 120, 200, 80);
    const struct {
        const char* camino;
        QString portapapeles;  // the other program's clipboard and selection
        QString muestra;       // the box once pasted after "*" typed
        std::function<void(QLineEdit*)> pegar;
        bool arrastre = false;  // the other program offers the text to drag
    } casos[] = {
        {"Ctrl+V of a clean text (the box's own paste)", QStringLiteral("XY"), QStringLiteral("*XY"),
         [&](QLineEdit*) { teclas({QStringLiteral("ctrl+v")}); }},
        {"Ctrl+V", QStringLiteral("X\tY"), QStringLiteral("*X Y"),
         [&](QLineEdit*) { teclas({QStringLiteral("ctrl+v")}); }},
        {"Shift+Insert", QStringLiteral("X\u200bY\r\n"), QStringLiteral("*XY"),
         [&](QLineEdit*) { teclas({QStringLiteral("shift+Insert")}); }},
        {"Ctrl+Shift+Insert (the selection)", QStringLiteral("X\tY\n"), QStringLiteral("*X Y"),
         [&](QLineEdit*) { teclas({QStringLiteral("ctrl+shift+Insert")}); }},
        // (the box selects its text when the menu gives the focus back)
        {"the context menu's Paste", QStringLiteral("X\tY"), QStringLiteral("X Y"),
         [&](QLineEdit* caja) {
             prueba::ClicX(caja, alFinal(caja), 3);
             ASSERT_TRUE(Esperar([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
             prueba::Pausa(100);
             teclas({QStringLiteral("p")});  // its mnemonic
             Esperar([] { return QApplication::activePopupWidget() == nullptr; }, 3000);
         }},
        {"a middle click (the selection)", QStringLiteral("X\tY\n"), QStringLiteral("*X Y"),
         [&](QLineEdit* caja) { prueba::ClicX(caja, alFinal(caja), 2); }},
        {"a drop from the other program", QStringLiteral("X\tY\n"), QStringLiteral("*X Y"),
         [&](QLineEdit* caja) { prueba::ArrastrarX(origen.center(), caja, alFinal(caja)); }, true},
    };
    // The box's text once it shows `esperado`, or after a while; the keys
    // sent are given time to arrive first, as the box may show `esperado`
    // already.
    const auto tras = [](QLineEdit* caja, const QString& esperado) {
        prueba::Pausa(150);
        Esperar([&] { return caja->text() == esperado; }, 3000);
        return caja->text();
    };
    // The name box, focused on the X server, and its text selected.
    QLineEdit* caja = v_->Caja(QStringLiteral("Nombre"));
    const auto enfocar = [&] {
        Clic(caja);
        prueba::Xdotool({QStringLiteral("windowfocus"), QString::number(v_->winId())});
        Activa(v_);
        caja->setFocus(Qt::MouseFocusReason);
        teclas({QStringLiteral("End"), QStringLiteral("shift+Home")});
    };
    // What "*" typed lists: every difference.
    enfocar();
    escribir(QStringLiteral("*"));
    ASSERT_EQ(tras(caja, QStringLiteral("*")), QStringLiteral("*"));
    PulsarF9();
    const QString tecleada = Texto(v_->ArchivoPagina);
    ASSERT_EQ(tecleada.count(QStringLiteral("_Modificar_")), 10);

    for (const auto& c : casos) {
        SCOPED_TRACE(c.camino);
        // Three steps: "zzz" typed over the text, taken away with Backspace,
        // "*" typed.
        enfocar();
        escribir(QStringLiteral("zzz"));
        ASSERT_EQ(tras(caja, QStringLiteral("zzz")), QStringLiteral("zzz"));
        teclas({QStringLiteral("BackSpace"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace")});
        ASSERT_EQ(tras(caja, QString()), QString());
        escribir(QStringLiteral("*"));
        ASSERT_EQ(tras(caja, QStringLiteral("*")), QStringLiteral("*"));
        {
            prueba::PortapapelesAjeno otroPrograma(c.portapapeles, c.arrastre ? origen : QRect());
            c.pegar(caja);
            EXPECT_EQ(tras(caja, c.muestra), c.muestra);
        }
        Activa(v_);
        teclas({QStringLiteral("ctrl+z")});
        EXPECT_EQ(tras(caja, QStringLiteral("*")), QStringLiteral("*"));
        PulsarF9();
        EXPECT_EQ(Texto(v_->ArchivoPagina), tecleada);
        // The steps before, one by one; then redone, the paste last.
        Clic(caja);
        for (const QString& antes : {QString(), QStringLiteral("zzz")}) {
            teclas({QStringLiteral("ctrl+z")});
            EXPECT_EQ(tras(caja, antes), antes);
        }
        for (const QString& despues : {QString(), QStringLiteral("*"), c.muestra}) {
            teclas({QStringLiteral("ctrl+shift+z")});
            EXPECT_EQ(tras(caja, despues), despues);
        }
    }
}

// A double click on "Modificar", made on the X server, opens the entry form
// once: the form's second showing (after the first was closed, over an entry
// that a save by the first may have changed) is gone. A second click while
// the form is open reaches nothing.
TEST_P(Ventanas, DobleClicEnModificarAbreUnSoloFormulario) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const VinculoPagina d = Diferencia(1);
    const QString antes = Guardado(d);
    int formularios = 0;
    QPointer<FrmAsientoNDPRoNCPE> abierto;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmAsientoNDPRoNCPE*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible() || f == abierto) return;
        abierto = f;
        ++formularios;
        // The form is looked at a moment, then closed with Esc.
        QTimer::singleShot(700, f, [f] { Pulsar(f, Qt::Key_Escape); });
    });
    vigia.start(20);
    Cargar();
    QWidget* destino = nullptr;
    QPoint punto;
    ASSERT_TRUE(apoyo::PuntoDeEnlace(
        v_->wbExplorer, {QStringLiteral("_Modificar_"), QStringLiteral("_NUMERO_") + d.Numero + QStringLiteral("_")},
        destino, punto));
    prueba::Xdotool({QStringLiteral("windowfocus"), QString::number(v_->winId())});
    prueba::ClicX(destino, punto, 1, 2);
    ASSERT_TRUE(Esperar([&] { return formularios > 0; }));
    Esperar([&] { return QApplication::activeModalWidget() == nullptr; });
    // Time for a second form to come, as it did.
    prueba::Pausa(2500);
    Esperar([&] { return QApplication::activeModalWidget() == nullptr; });
    vigia.stop();
    EXPECT_EQ(formularios, 1);
    EXPECT_EQ(Guardado(d), antes);
    // The link works again for the next click.
    ModificarSinCambios(d, [&](FrmAsientoNDPRoNCPE* f) { Pulsar(f, Qt::Key_Escape); });
}

INSTANTIATE_TEST_SUITE_P(Motores, Ventanas, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

}  // namespace
