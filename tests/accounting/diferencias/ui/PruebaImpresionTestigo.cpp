// The entry printout of the difference-control program as an operator gets
// it, under Xvfb on the demo data: F9 lists the differences, a click on the
// "Modificar" link of one opens its entry, "Imprimir Testigo" stays ticked,
// the toolbar saves it, and the real print dialog, with "print to file"
// chosen in it, writes the entry's PDF: its accounts and its balanced totals.
#include "accounting/diferencias/ui/FrmAsientoNDPRoNCPE.h"
#include "accounting/diferencias/ui/FrmControlDiferencias.h"
#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/ConexionVentana.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/navegador/Navegador.h"
#include "library/reporte/clsReporte.h"
#include "library/reporte/ui/VistaPrevia.h"
#include "tests/accounting/diferencias/ui/ApoyoVentanas.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/DialogoImpresion.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace lumbra;

namespace {

using prueba::Esperar;

// The text of a PDF, blanks collapsed.
QString TextoDelTestigo(const QString& pdf) {
    // pdftotext with -layout writes the text to standard output ("-"). If it has not finished
    // within 60 seconds, an empty string is returned, so every later contains() check fails. NFKC
    // folds compatibility characters, and simplified() collapses runs of blanks so that phrases
    // like "Totales 121,00 121,00" can be matched.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

class ImpresionTestigo : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        // The work folder is static, so one folder serves every test in the process. The
        // environment variable points the program at it.
        static QTemporaryDir trabajo;
        qputenv("LUMBRA_CARPETA_TRABAJO", trabajo.path().toUtf8());
        RestablecerRegional();
        apoyo::ConectarConEsquema(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        db::OpcionesDemo op;
        op.ordenes = 6;
        ASSERT_NO_THROW(db::GenerarDemo(Datos(), op));
        ConfiguracionGlobal.PERIODO = 2026;
        ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
        ConfiguracionGlobal.SS_BloqueoActivo = false;
        UsuarioLogeado = QStringLiteral("ADMIN");
        conexion_ = EstablecerConexionVentana([] {});
        // The window's end-of-program hook is replaced with a no-op for the test.
        frmControlDiferencias::FinPrograma = [] {};
        // Messages are recorded as "title|text" and answered with accept, so no message box waits
        // for input. The previous function is kept so that TearDown can restore it.
        mensajeAnterior_ = EstablecerFuncionMensaje([this](const QString& t, int, const QString& titulo) {
            mensajes_ << titulo + QStringLiteral("|") + t;
            return RespuestaAceptar;
        });
        // The report engine is reset with no engine set, and its templates are taken from the
        // source tree's reports folder before the report windows are installed.
        reporte::Reporte().Reiniciar();
        reporte::Reporte().EstablecerMotor(nullptr);
        reporte::Reporte().Ruta = prueba::CarpetaFuentes() + QStringLiteral("/reports/");
        reporte::InstalarVentanasReporte();
        v_ = new frmControlDiferencias;
        v_->Cargar();
        v_->resize(1280, 800);
        v_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v_));
    }
    // TearDown puts back the connection and message function saved in SetUp, after the report
    // state has been cleared and the window closed.
    void TearDown() override {
        reporte::Reporte().Reiniciar();
        reporte::Reporte().Ruta.clear();
        if (v_) v_->close();
        prueba::Pausa(50);
        EstablecerConexionVentana(conexion_);
        EstablecerFuncionMensaje(mensajeAnterior_);
    }

    frmControlDiferencias* v_ = nullptr;
    FuncionConectarVentana conexion_;
    FuncionMensaje mensajeAnterior_;
    QStringList mensajes_;
};

TEST_P(ImpresionTestigo, EntradaModificadaSeImprimeEnElArchivoElegido) {
    // F9 in the name box loads the list.
    QLineEdit* nombre = v_->Caja(QStringLiteral("Nombre"));
    v_->activateWindow();
    (void)QTest::qWaitForWindowActive(v_, 2000);  // a busy display may be slow to activate it
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_F9);
    bool cargada = false;
    // The flag is connected before the wait, so a load that finishes during the wait is not
    // missed. The wait checks the page file first, then gives the load up to 5 seconds.
    QObject::connect(v_->wbExplorer, &Navegador::CargaTerminada, v_, [&](bool) { cargada = true; });
    ASSERT_TRUE(Esperar([&] { return v_->wbExplorer->ArchivoActual().endsWith(QStringLiteral("CtrlDIFF.htm")); }));
    Esperar([&] { return cargada; }, 5000);
    prueba::Pausa(300);

    // The first difference pending review.
    RecordsetPtr rs = Datos().AbrirRecordset(
        QStringLiteral("SELECT SUCURSAL, NUMERO FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=1 AND ESTADO=0 "
                       "ORDER BY NUMERO"));
    ASSERT_FALSE(rs->Eof());
    const QString sucursal = rs->ValorCampo(0).toString(), numero = rs->ValorCampo(1).toString();
    rs.reset();

    // The file name includes the process id and the engine number so that runs and engines do not
    // share a file. Any old file is removed first, so an existing file cannot satisfy the wait.
    const QString pdf = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/testigo_") +
                        QString::number(QCoreApplication::applicationPid()) + QStringLiteral("_") +
                        QString::number(int(GetParam())) + QStringLiteral(".pdf");
    QFile::remove(pdf);
    bool imprimir = false;
    QString asiento;
    // The handler is registered before the link is clicked and runs when the entry form shows. It
    // records whether "Imprimir Testigo" was ticked, ticks it if not, and notes the entry number
    // for the printout check.
    apoyo::AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
        imprimir = f->chkImprimir->isChecked();
        if (!imprimir) QTest::mouseClick(f->chkImprimir, Qt::LeftButton);
        asiento = f->Asiento.F.AstNumero.trimmed();
        // The print dialog comes once the entry is saved.
        prueba::ImprimirAArchivoEnElDialogo(pdf);
        QWidget* grabar = f->UtilKor1->widgetForAction(f->Boton(QStringLiteral("GRABAR")));
        ASSERT_NE(grabar, nullptr);
        QTest::mouseClick(grabar, Qt::LeftButton);
    });
    // The link must contain both "_Modificar_" and the difference's number, so the click opens
    // that difference's entry.
    ASSERT_TRUE(apoyo::ClicEnEnlace(v_->wbExplorer, {QStringLiteral("_Modificar_"), numero}));
    // Saving and printing may take up to a minute. If the file never appears, the recorded
    // messages are shown with the failure.
    ASSERT_TRUE(Esperar([&] { return QFile::exists(pdf); }, 60000)) << mensajes_.join('\n').toStdString();
    EXPECT_TRUE(imprimir) << "\"Imprimir Testigo\" is ticked by default";
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join('\n').toStdString();

    const QString texto = TextoDelTestigo(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Asiento N\u00b0 ") + asiento)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Comprobante: NCPE ") + sucursal + QLatin1Char('-') + numero))
        << texto.toStdString();
    // Every account of the entry, and its totals: debit equal to credit.
    RecordsetPtr lineas = Datos().AbrirRecordset(
        QStringLiteral("SELECT CUENTA, IMPORTE, [DEBE-HABER] FROM MV_ASIENTOS WHERE TC='NCPE' AND NUMERO='%1' AND "
                       "SUCURSAL='%2'")
            .arg(numero, sucursal));
    double debe = 0, haber = 0;
    int n = 0;
    // Each row's amount is added to the debit total when its side is "D" and to the credit total
    // otherwise, and the rows are counted.
    for (; !lineas->Eof(); lineas->MoveNext(), ++n) {
        const QString cuenta = lineas->ValorCampo(0).toString().trimmed();
        EXPECT_TRUE(texto.contains(cuenta)) << cuenta.toStdString() << "\n" << texto.toStdString();
        (lineas->ValorCampo(2).toString().trimmed() == QLatin1String("D") ? debe : haber) +=
            lineas->ValorCampo(1).toDouble();
    }
    EXPECT_EQ(n, 3);
    EXPECT_NEAR(debe, haber, 0.005);
    // The total is formatted with Argentine Spanish conventions and two decimals, so 121 prints as
    // "121,00". It must appear twice after "Totales": once for debit and once for credit.
    const QString total = QLocale(QLocale::Spanish, QLocale::Argentina).toString(debe, 'f', 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("Totales ") + total + QLatin1Char(' ') + total)) << texto.toStdString();
    QFile::remove(pdf);
}

INSTANTIATE_TEST_SUITE_P(Motores, ImpresionTestigo, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
