// The difference-control window as it opens, on the demo data of each
// engine: the window and its entry form at a size where the list shows its
// rows (ten or more) and every box is whole. With LUMBRA_CAPTURAS naming a
// folder, pictures of the windows are saved there.
#include "accounting/diferencias/ui/FrmAsientoNDPRoNCPE.h"
#include "accounting/diferencias/ui/FrmControlDiferencias.h"
#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/ConexionVentana.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/navegador/Navegador.h"
#include "pages/VinculoPagina.h"
#include "pages/ui/MarcoDetalle.h"
#include "tests/accounting/diferencias/ui/ApoyoVentanas.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace lumbra;

namespace {

using prueba::Esperar;

void Capturar(QWidget* w, const char* nombre) {
    const QString carpeta = qEnvironmentVariable("LUMBRA_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(QString::fromLatin1(nombre)));
}

// A box is whole when it is as high as its text needs and nothing of it lies
// outside the window.
void CajasEnteras(QWidget* ventana) {
    for (QLineEdit* c : ventana->findChildren<QLineEdit*>()) {
        if (!c->isVisibleTo(ventana)) continue;
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_GE(c->height(), c->minimumSizeHint().height());
        const QRect r(c->mapTo(ventana, QPoint(0, 0)), c->size());
        EXPECT_TRUE(ventana->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

class VentanaDiferencias : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        apoyo::PrepararDemoDiferencias(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        frmControlDiferencias::FinPrograma = [this] { ++fines_; };
        EstablecerFuncionMensaje([this](const QString& t, int, const QString&) {
            mensajes_ << t;
            return RespuestaAceptar;
        });
        // As the program opens it.
        v_ = new frmControlDiferencias;
        v_->Cargar();
        v_->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v_));
    }
    void TearDown() override {
        if (v_) v_->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<MarcoDetalle*>(w)) w->close();
        prueba::Pausa(50);
    }
    // F9 in the name box, as pressed, and the list page shown.
    void Cargar() {
        QLineEdit* caja = v_->txtFields[4];
        for (int intento = 0; intento < 5 && QApplication::focusWidget() != caja; ++intento) {
            v_->activateWindow();
            QApplication::setActiveWindow(v_);
            caja->setFocus();
            QTest::qWait(20);
        }
        QSignalSpy carga(v_->wbExplorer, &Navegador::CargaTerminada);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, Qt::Key_F9);
        ASSERT_TRUE(Esperar([&] { return carga.count() > 0; }));
    }
    // The rows of the list page whose whole height lies inside the browser.
    int FilasALaVista() {
        int filas = -1;
        v_->wbExplorer->Vista()->page()->runJavaScript(
            QStringLiteral("(function(){var n=0;var h=window.innerHeight;"
                           "document.querySelectorAll('tr').forEach(function(tr){"
                           "if(!tr.querySelector('a[href*=\"_Modificar_\"]'))return;"
                           "var r=tr.getBoundingClientRect();if(r.top>=0&&r.bottom<=h)n++;});return n;})()"),
            QWebEngineScript::ApplicationWorld, [&](const QVariant& v) { filas = v.toInt(); });
        Esperar([&] { return filas >= 0; });
        return filas;
    }

    QPointer<frmControlDiferencias> v_;
    QStringList mensajes_;
    int fines_ = 0;
};

// The window opens (maximised where the desktop maximises it, at a size of
// its own where nothing does) with every filter box whole and room in the
// list for ten differences; so does the entry form opened from the list.
TEST_P(VentanaDiferencias, VentanaYFormularioAbrenConLaListaYLasCajasEnteras) {
    CajasEnteras(v_);
    Cargar();
    // The page is laid out at the view's size a moment after it has loaded
    // (the browser's own process learns the size by message): the count is
    // taken again until it holds or the wait is over.
    int filas = 0;
    Esperar([&] { return (filas = FilasALaVista()) >= 10; }, 5000);
    Capturar(v_, "diferencias.png");
    EXPECT_GE(filas, 10);

    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral(
        "SELECT TC, SUCURSAL, NUMERO, LETRA, Tc_Origen, Cpte_Origen, CabCuenta, CabNombre FROM MV_ASIENTOS "
        "WHERE TC='NCPE' AND SECUENCIA=1 AND ESTADO=1 ORDER BY NUMERO"));
    ASSERT_FALSE(rs->Eof());
    QStringList d;
    for (int i = 0; i < 8; ++i) d << rs->ValorCampo(i).toString();
    Datos().CerrarRecordset(rs);
    bool visto = false;
    // Caught once it shows: its loading serves the window's events once.
    apoyo::AlAbrirse<FrmAsientoNDPRoNCPE>([&](FrmAsientoNDPRoNCPE* f) {
        visto = true;
        Capturar(f, "asiento.png");
        CajasEnteras(f);
        // The twelve lines of the entry are all in sight.
        int lineas = 0;
        for (QLineEdit* c : f->findChildren<QLineEdit*>())
            if (c->isVisibleTo(f) && f->rect().contains(QRect(c->mapTo(f, QPoint(0, 0)), c->size()))) ++lineas;
        EXPECT_GE(lineas, 36);
        f->reject();
    });
    EXPECT_TRUE(v_->wbExplorer_BeforeNavigate2(QStringLiteral("file://") + v_->CarpetaTrabajo +
                                               DireccionModificar(QStringLiteral("1"), d[0].trimmed(), d[1], d[2],
                                                                  d[3].trimmed(), d[4].trimmed(), d[5], d[6], d[7])));
    EXPECT_TRUE(visto);
}

INSTANTIATE_TEST_SUITE_P(Motores, VentanaDiferencias, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
