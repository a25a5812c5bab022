// The difference-control program's windows under Xvfb, on the demo data of
// each engine, used as a person would: F9 lists the differences, a change of
// state through its dialog, the origin voucher and the entry opened from the
// list, an entry modified and settled through the entry window and printed
// to a PDF by the report engine, a modification whose statement is refused,
// and a difference settled with a new entry proposed from it.
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/ui/FrmAsientoNDPRoNCPE.h"
#include "accounting/diferencias/ui/FrmCambioEstado.h"
#include "accounting/diferencias/ui/FrmControlDiferencias.h"
#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/ConexionVentana.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/navegador/Navegador.h"
#include "library/reporte/clsReporte.h"
#include "pages/VinculoPagina.h"
#include "pages/ui/FrmControlDiferenciasCBTECTABLE.h"
#include "pages/ui/FrmControlDiferenciasCBTEDetalle.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/GrabadorReporte.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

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

void Tecla(QWidget* w, int tecla) {
    QKeyEvent p(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &p);
}

// Runs `accion` on the first visible modal window of class W once it shows.
template <class W>
void AlAbrirse(std::function<void(W*)> accion) {
    auto intento = std::make_shared<std::function<void()>>();
    *intento = [accion, intento] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            accion(w);
            return;
        }
        QTimer::singleShot(50, *intento);
    };
    QTimer::singleShot(50, *intento);
}

namespace {
prueba::GrabadorReporte grabador;
}

class Ventanas : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        static QTemporaryDir carpeta;
        qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.path().toUtf8());
        RestablecerRegional();
        apoyo::ConectarConEsquema(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        db::OpcionesDemo op;
        op.ordenes = 24;
        ASSERT_NO_THROW(db::GenerarDemo(Datos(), op));
        ConfiguracionGlobal.PERIODO = 2026;
        ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
        ConfiguracionGlobal.SS_BloqueoActivo = false;
        UsuarioLogeado = QStringLiteral("ADMIN");
        Caja = QStringLiteral("1");
        conexion_ = EstablecerConexionVentana([] {});
        frmControlDiferencias::FinPrograma = [this] { ++fines_; };
        frmControlDiferencias::DialogoImpresion = [](QWidget*) { return true; };
        anterior_ = EstablecerFuncionMensaje([this](const QString& t, int, const QString& titulo) {
            mensajes_ << titulo + QStringLiteral("|") + t;
            return RespuestaAceptar;
        });
        reporte::Reporte().Reiniciar();
        grabador.Limpiar();
        grabador.Instalar();
        v_ = new frmControlDiferencias;
        v_->Cargar();
        v_->show();
    }
    void TearDown() override {
        prueba::GrabadorReporte::Quitar();
        reporte::Reporte().Ruta.clear();
        reporte::Reporte().NombreImpresora(QString());
        if (v_) v_->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<MarcoDetalle*>(w)) w->close();
        prueba::Pausa(50);
        EstablecerConexionVentana(conexion_);
        EstablecerFuncionMensaje(anterior_);
    }
    // F9 in a filter box, as the user presses it, and the page shown.
    void Cargar() {
        const QString antes = v_->wbExplorer->ArchivoActual();
        Tecla(v_->txtFields[4], Qt::Key_F9);
        ASSERT_TRUE(Esperar([&] { return v_->wbExplorer->ArchivoActual().endsWith(QStringLiteral("CtrlDIFF.htm")); }));
        prueba::Pausa(200);
    }
    static QString V(const QString& sql) { return apoyo::Valor(sql); }
    // The printouts go through the report engine with the standard forms to
    // the PDF printer the operator picks in the print dialog: a folder.
    QString ImpresoraPDF() {
        static QTemporaryDir pdfs;
        const QString carpeta =
            pdfs.path() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
        QDir().mkpath(carpeta);
        prueba::GrabadorReporte::Quitar();
        reporte::Reporte().Ruta = prueba::CarpetaFuentes() + QStringLiteral("/reports/");
        frmControlDiferencias::DialogoImpresion = [carpeta](QWidget*) {
            reporte::Reporte().NombreImpresora(QStringLiteral("PDF:") + carpeta);
            return true;
        };
        return carpeta;
    }
    // A difference of the demo in the state given: its list links.
    static VinculoPagina Diferencia(int estado) {
        VinculoPagina v;
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral(
                "SELECT TC, SUCURSAL, NUMERO, LETRA, Tc_Origen, Cpte_Origen, CabCuenta, CabNombre FROM MV_ASIENTOS "
                "WHERE TC='NCPE' AND SECUENCIA=1 AND ESTADO=%1 ORDER BY NUMERO")
                .arg(estado));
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
    QString Url(const QString& direccion) const { return QStringLiteral("file://") + v_->CarpetaTrabajo + direccion; }
    QString Clave(const VinculoPagina& v) const {
        return QStringLiteral("TC='NCPE' AND NUMERO='%1' AND SUCURSAL='%2'").arg(v.Numero, v.Sucursal);
    }

    frmControlDiferencias* v_ = nullptr;
    FuncionConectarVentana conexion_;
    FuncionMensaje anterior_;
    QStringList mensajes_;
    int fines_ = 0;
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
    Tecla(v_->txtFields[0], Qt::Key_F9);
    ASSERT_TRUE(Esperar([&] { return Texto(v_->ArchivoPagina).count(QStringLiteral("_Modificar_")) == 2; }));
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
    cuenta->setText(QStringLiteral("nada"));
    v_->TxtFields_KeyDown(2, 13, 0);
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

// A person opens a difference's entry from the list and settles it with a new
// entry: F6 proposes it, the goods account is typed, leaving the box balances
// the VAT on line 12, the toolbar saves it; the voucher number is taken, the
// difference becomes "4 - Regularizado", the new one is listed with its
// lines and application row, and its printout is a PDF.
TEST_P(Ventanas, DiferenciaSeRegularizaConAsientoNuevo) {
    const QString pdfs = ImpresoraPDF();
    Cargar();
    const VinculoPagina d = Diferencia(2);
    EXPECT_FALSE(v_->CmdRegularizar->isEnabled());
    Tecla(v_->txtFields[0], Qt::Key_F6);
    EXPECT_EQ(mensajes_.value(0), QStringLiteral("Aviso al Usuario|Abra primero una diferencia de la lista."));
    mensajes_.clear();
    EXPECT_TRUE(
        v_->wbExplorer_BeforeNavigate2(Url(DireccionAsientoFilaLista(d.TC, d.Sucursal, d.Numero, d.Letra, d.Cuenta))));
    EXPECT_TRUE(v_->CmdRegularizar->isEnabled());
    const QString ultimo = V(QStringLiteral("SELECT MAX(NUMERO) FROM MV_ASIENTOS WHERE TC='NCPE'"));
    const Moneda cabecera = ValorMoneda(
        V(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE ") + Clave(d) + QStringLiteral(" AND SECUENCIA=1")));
    QString asiento;
    AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
        EXPECT_FALSE(f->frmMotivo->isVisible());
        EXPECT_EQ(f->Caja(QStringLiteral("1"))->text(), d.Cuenta);
        EXPECT_FALSE(f->Caja(QStringLiteral("1"))->isEnabled());
        EXPECT_EQ(ValorMoneda(f->Caja(QStringLiteral("1D"))->text()), cabecera);
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QLineEdit* cuenta = f->Caja(QStringLiteral("2"));
        cuenta->setFocus();
        QTest::keyClicks(cuenta, QStringLiteral("51010102"));
        QTest::keyClick(cuenta, Qt::Key_Return);
        QLineEdit* haber = f->Caja(QStringLiteral("2H"));
        haber->setFocus();
        f->Caja(QStringLiteral("CONCEPTO"))->setFocus();
        EXPECT_TRUE(Esperar([f] { return f->LblTotalDebe->text() == f->LblTotalHaber->text(); }))
            << f->LblTotalDebe->text().toStdString() << " " << f->LblTotalHaber->text().toStdString();
        EXPECT_FALSE(f->Caja(QStringLiteral("12"))->text().trimmed().isEmpty());
        EXPECT_TRUE(f->chkImprimir->isChecked());
        f->Boton(QStringLiteral("GRABAR"))->trigger();
        if (f->isVisible()) {  // refused: its message is in mensajes_
            ADD_FAILURE() << "the entry was not saved";
            f->Boton(QStringLiteral("CERRAR"))->trigger();
        }
        asiento = f->Asiento.F.Asiento.trimmed();
    });
    Tecla(v_->txtFields[0], Qt::Key_F6);
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    const QString numero = V(QStringLiteral("SELECT MAX(NUMERO) FROM MV_ASIENTOS WHERE TC='NCPE'"));
    ASSERT_GT(numero, ultimo);
    // The settled difference and the new one.
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + Clave(d) + QStringLiteral(" AND ESTADO=4")),
              QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE ") + Clave(d)), QStringLiteral("0"));
    const QString nuevo = QStringLiteral("TC='NCPE' AND NUMERO='") + numero + QStringLiteral("'");
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + nuevo), QStringLiteral("3"));
    EXPECT_EQ(V(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE ") + nuevo), asiento);
    EXPECT_EQ(ValorMoneda(V(QStringLiteral("SELECT IMPORTE FROM MV_APLICACION WHERE ") + nuevo)), cabecera);
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO LIKE '%@%'")), QStringLiteral("0"));
    // The list was loaded again: the settled row in state 4, the new one listed.
    const QString pagina = Texto(v_->ArchivoPagina);
    EXPECT_EQ(pagina.count(QStringLiteral("_Modificar_")), 11);
    EXPECT_EQ(pagina.count(QStringLiteral("<TD CLASS=TableRow> 4</TD>")), 3);
    EXPECT_TRUE(pagina.contains(numero));
    // Its printout.
    const QStringList archivos = QDir(pdfs).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(archivos.size(), 1);
    const QString texto = TextoPdf(pdfs + archivos[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral("Asiento N\u00b0 ") + asiento)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NCPE ") + d.Sucursal + QLatin1Char('-') + numero))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("51010102"))) << texto.toStdString();
    if (GetParam() == Motor::SQLite) {
        const QString png = QDir::tempPath() + QStringLiteral("/lumbra-regularizada.png");
        v_->grab().save(png);
    }
}

// The new entry's save refused by the database: the operator is told and
// nothing is written, the difference keeps its state and application row.
TEST_P(Ventanas, RegularizacionRechazadaDejaTodoComoEstaba) {
    Cargar();
    const VinculoPagina d = Diferencia(1);
    const QString antes = HuellaDiferencia(Datos(), d.TC, d.Sucursal, d.Numero, d.Letra);
    const QString filas = V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
    const QString aplicaciones = V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION"));
    EXPECT_TRUE(
        v_->wbExplorer_BeforeNavigate2(Url(DireccionAsientoFilaLista(d.TC, d.Sucursal, d.Numero, d.Letra, d.Cuenta))));
    AlAbrirse<FrmAsientoNDPRoNCPE>([](FrmAsientoNDPRoNCPE* f) {
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QLineEdit* cuenta = f->Caja(QStringLiteral("2"));
        cuenta->setFocus();
        QTest::keyClicks(cuenta, QStringLiteral("51010102"));
        QTest::keyClick(cuenta, Qt::Key_Return);
        f->Caja(QStringLiteral("2H"))->setFocus();
        f->Caja(QStringLiteral("CONCEPTO"))->setFocus();
        Esperar([f] { return f->LblTotalDebe->text() == f->LblTotalHaber->text(); });
        // The application table is gone by the time the script runs.
        apoyo::Ejecutar(QStringLiteral("ALTER TABLE MV_APLICACION RENAME TO MV_APLICACION_X"));
        f->Boton(QStringLiteral("GRABAR"))->trigger();
        if (f->isVisible()) f->Boton(QStringLiteral("CERRAR"))->trigger();
    });
    mensajes_.clear();
    Tecla(v_->txtFields[0], Qt::Key_F6);
    apoyo::Ejecutar(QStringLiteral("ALTER TABLE MV_APLICACION_X RENAME TO MV_APLICACION"));
    ASSERT_EQ(mensajes_.size(), 1) << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mensajes_[0].startsWith(QStringLiteral("KV - Aviso al Usuario|")));
    EXPECT_TRUE(mensajes_[0].endsWith(QStringLiteral("\r\nNo se pudo grabar el asiento")));
    EXPECT_EQ(HuellaDiferencia(Datos(), d.TC, d.Sucursal, d.Numero, d.Letra), antes);
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), filas);
    EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")), aplicaciones);
}

// The entry window typed into: amounts only on lines with an account and on
// one side, Enter checks the account and moves on, Esc closes without a
// script.
TEST_P(Ventanas, EntradaSeTecleaComoUnaPersona) {
    const VinculoPagina d = Diferencia(2);
    FrmAsientoNDPRoNCPE f;
    f.Asiento.CargarParaModificar(d.TC, d.Sucursal + d.Numero + d.Letra);
    f.Refrescar();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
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

TEST_P(Ventanas, CerrarEscribeLaSalidaYTerminaElPrograma) {
    Tecla(v_->txtFields[0], Qt::Key_Escape);
    EXPECT_EQ(fines_, 1);
    EXPECT_FALSE(v_->isVisible());
    v_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Motores, Ventanas, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

}  // namespace
