// The mail window as a person uses it: the account-detail window's mail
// button opens it with the page, the recipient is typed, F2 sends it to an
// SMTP server on loopback (STARTTLS and a login); F5 opens the address list.
#include "db/Esquema.h"
#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/consulta/clsConsulta.h"
#include "library/datos/clsDatos.h"
#include "library/navegador/Navegador.h"
#include "library/reporte/Motor.h"
#include "mail/comprobante/CorreoComprobante.h"
#include "mail/ui/FrmEnviar.h"
#include "pages/ui/FrmControlDiferenciasPopUp.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/impresion/Imprimir.h"
#include "printing/impresion/Reportes.h"
#include "tests/mail/apoyo/ApoyoCorreo.h"
#include "tests/support/Legible.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace lumbra;

namespace {

using apoyo::Aviso;

class FormularioCorreo : public apoyo::PruebaCorreo {
protected:
    void SetUp() override {
        apoyo::PruebaCorreo::SetUp();
        QDir().mkpath(privada);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QTest::qWait(50);
        apoyo::PruebaCorreo::TearDown();
    }

    // Vouchers print with the program's standard forms, as after start-up.
    void FormulariosDelPrograma() {
        RestablecerRegional();
        ProgramaConFormularios();
        impresion::InstalarCarpetasReportes();
        Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FC-A', 'FC-A')"));
    }

    // The account-detail page with the company logo beside it.
    QString PaginaCuenta() {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        EXPECT_TRUE(logo.save(privada + QStringLiteral("logo.png")));
        const QString pagina = privada + FrmControlDiferenciasPopUp::NombrePagina();
        EscribirArchivoTexto(
            pagina, {QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"Style_CtrlDIFF.css\"></head>"),
                     QStringLiteral("<body><img src=\"logo.png\"><h3>Cuenta 1.1.01 Caja</h3>"),
                     QStringLiteral("<table><tr><td>Saldo</td><td>1.234,56</td></tr></table></body></html>")});
        return pagina;
    }
};

}  // namespace

TEST_P(FormularioCorreo, BotonMailDeLaCuentaYEnvioConF2) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    const QString pagina = PaginaCuenta();

    auto* cuenta = new FrmControlDiferenciasPopUp();
    cuenta->Mostrar(QString(), QStringLiteral("Cuenta"), QStringLiteral("1.1.01"), false, QString(), QString(), 0, {},
                    {}, true, 1);
    cuenta->Show();
    ASSERT_TRUE(prueba::Esperar([&] { return cuenta->isVisible(); }));

    // The mail button, as clicked.
    cuenta->Boton(QStringLiteral("MAIL"))->trigger();
    ASSERT_TRUE(FrmEnviar::HayPredeterminada());
    FrmEnviar& f = FrmEnviar::Predeterminada();
    ASSERT_TRUE(prueba::Esperar([&] { return f.isVisible(); }));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario Envio de eMail"));
    EXPECT_EQ(f.WebBrowser1()->ArchivoActual(), pagina);
    EXPECT_TRUE(f.txtAttach()->text() == pagina);
    EXPECT_TRUE(f.Mensaje()->toPlainText().contains(QStringLiteral("<td>Saldo</td>")));
    EXPECT_TRUE(f.TxtComen()->isVisible());
    EXPECT_FALSE(f.Mensaje()->isVisible());
    EXPECT_EQ(f.cmdSend()->text(), QStringLiteral("[F2] Enviar Email"));

    // The operator types the recipient and a comment, looks, and presses F2.
    QTest::keyClicks(f.Campo(QStringLiteral("Para")), QStringLiteral("cliente@x.com"));
    QTest::keyClicks(f.Campo(QStringLiteral("Asunto")), QStringLiteral("Estado de cuenta"));
    QTest::keyClicks(f.TxtComen(), QStringLiteral("Le enviamos su saldo <al dia>"));
    QSignalSpy carga(f.WebBrowser1(), &Navegador::CargaTerminada);
    prueba::Esperar([&] { return carga.count() > 0; }, 5000);
    QTest::qWait(300);
    const QString captura = qEnvironmentVariable("LUMBRA_CAPTURA_CORREO");
    if (!captura.isEmpty()) f.grab().save(captura);

    QPointer<FrmEnviar> ventana(&f);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    // Without a window manager the window may never count as active; the
    // keys are sent to it all the same.
    (void)QTest::qWaitForWindowActive(&f, 3000);
    QTest::keyClick(&f, Qt::Key_F2);
    srv.Detener();

    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Para, QStringList{QStringLiteral("cliente@x.com")});
    const QByteArray& m = recibidos[0].Datos;
    EXPECT_TRUE(m.contains("multipart/related"));
    EXPECT_TRUE(m.contains("Content-ID: <logo.png0>"));
    EXPECT_TRUE(m.contains("filename=\"FrmControlDiferenciasPopUp.htm\""));
    EXPECT_TRUE(m.contains("Subject: Estado de cuenta"));
    // The HTML body: the escaped comment above the page.
    const qsizetype ini = m.indexOf("Content-Type: text/html");
    ASSERT_GE(ini, 0);
    const qsizetype cuerpo = m.indexOf("\r\n\r\n", ini) + 4;
    const QByteArray html = QByteArray::fromBase64(m.mid(cuerpo, m.indexOf("\r\n--", cuerpo) - cuerpo));
    EXPECT_TRUE(html.startsWith("Le&nbsp;enviamos&nbsp;su&nbsp;saldo&nbsp;&lt;al&nbsp;dia&gt;<br /><br /><html>"));
    EXPECT_TRUE(html.contains("<td>Saldo</td>"));

    // Confirmed, logged, and the previewing window closes.
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_EQ(avisos.last().texto, QStringLiteral("Mensaje enviado correctamente"));
    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("select * from V_MA_EMAILMOV"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Status").Value().toString(), QStringLiteral("OK"));
    EXPECT_EQ(rs->Fields("Para").Value().toString(), QStringLiteral("cliente@x.com"));
    EXPECT_EQ(rs->Fields("adjunto").Value().toString(), pagina);
    EXPECT_TRUE(prueba::Esperar([&] { return ventana.isNull(); }, 5000));
    EXPECT_FALSE(FrmEnviar::HayPredeterminada());
}

// A report printed to mail: its PDF goes into a private send folder and a
// mail window of its own opens with it attached, in the typed-message mode;
// a mail being written in the shared window keeps what it holds.
TEST_P(FormularioCorreo, ReporteAlCorreoEnUnaVentanaPropiaConSuPdf) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    FrmEnviar& compartida = FrmEnviar::Predeterminada();
    compartida.Mostrar();
    QTest::keyClicks(compartida.Campo(QStringLiteral("Asunto")), QStringLiteral("borrador"));

    InstalarCorreoReportes();
    auto& correo = reporte::MotorReporte::Instancia().Correo;
    ASSERT_TRUE(correo);
    QStringList escritos;
    const auto escribir = [&](const QString& archivo) {
        escritos << archivo;
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 asientos\n");
    };
    correo(QStringLiteral("Asientos del día"), QStringLiteral("Asientos"), QString(), escribir);
    correo(QStringLiteral("Asientos del día"), QStringLiteral("Asientos"), QString(), escribir);
    reporte::MotorReporte::Instancia().Correo = nullptr;
    ASSERT_EQ(escritos.size(), 2);
    for (const QString& a : escritos) {
        EXPECT_TRUE(a.startsWith(privada + QStringLiteral("E-MAILS/ENVIOS/"))) << a.toStdString();
        EXPECT_TRUE(QFile::exists(a));
    }
    EXPECT_TRUE(escritos[0].endsWith(QStringLiteral("/Asientos.pdf")));
    // the second print of the same second does not take the first one's file
    if (QFileInfo(escritos[0]).path() == QFileInfo(escritos[1]).path()) {
        EXPECT_TRUE(escritos[1].endsWith(QStringLiteral("/Asientos_2.pdf")));
    }

    QList<FrmEnviar*> propias;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FrmEnviar*>(w); f && f != &compartida && f->isVisible()) propias << f;
    ASSERT_EQ(propias.size(), 2);
    FrmEnviar* f = propias[0]->txtAttach()->text() == escritos[0] ? propias[0] : propias[1];
    EXPECT_EQ(f->txtAttach()->text(), escritos[0]);
    EXPECT_EQ(f->Campo(QStringLiteral("Asunto"))->text(), QStringLiteral("Asientos del día"));
    EXPECT_EQ(f->Campo(QStringLiteral("De"))->text(), QStringLiteral("u@x.com"));
    EXPECT_TRUE(f->Mensaje()->isVisible());
    EXPECT_FALSE(f->TxtComen()->isVisible());
    EXPECT_EQ(compartida.Campo(QStringLiteral("Asunto"))->text(), QStringLiteral("borrador"));

    // The operator addresses it and sends it with F2.
    QTest::keyClicks(f->Campo(QStringLiteral("Para")), QStringLiteral("contador@x.com"));
    QTest::keyClicks(f->Mensaje(), QStringLiteral("Adjunto los asientos."));
    // F2 is the active window's: this one is brought to the front first (the
    // other report's window opened after it).
    QTest::qWait(300);
    QPointer<FrmEnviar> ventana(f);
    f->activateWindow();
    QApplication::setActiveWindow(f);
    (void)QTest::qWaitForWindowActive(f, 3000);
    QTest::keyClick(f, Qt::Key_F2);
    srv.Detener();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Para, QStringList{QStringLiteral("contador@x.com")});
    EXPECT_TRUE(recibidos[0].Datos.contains("filename=\"Asientos.pdf\""));
    EXPECT_TRUE(prueba::Esperar([&] { return ventana.isNull(); }, 5000));
    EXPECT_EQ(compartida.Campo(QStringLiteral("Asunto"))->text(), QStringLiteral("borrador"));
}

TEST_P(FormularioCorreo, ListaDeDireccionesConF5UnMensajePorDireccion) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Ejecutar(QStringLiteral("INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL, email) VALUES ('C1', 'Alfa', 'a@x.com')"));
    Ejecutar(QStringLiteral("INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL, email) VALUES ('C2', 'Beta', 'b@x.com')"));
    Ejecutar(QStringLiteral("INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL, email) VALUES ('C3', 'Gama', 'c@x.com')"));
    QString sentencia;
    const PresentadorConsulta anterior =
        clsConsulta::EstablecerPresentador([&](const PeticionConsulta& p, ModeloConsulta&) {
            sentencia = p.Sentencia;
            RespuestaConsulta r;
            r.Aceptada = true;
            r.Filas = {0, 2};
            return r;
        });
    FrmEnviar& f = FrmEnviar::Predeterminada();
    f.Mostrar();
    ASSERT_TRUE(prueba::Esperar([&] { return f.isVisible(); }));
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    // Without a window manager the window may never count as active; the
    // keys are sent to it all the same.
    (void)QTest::qWaitForWindowActive(&f, 3000);
    QTest::keyClick(&f, Qt::Key_F5);
    clsConsulta::EstablecerPresentador(anterior);
    EXPECT_EQ(sentencia, QStringLiteral("Select * from vt_e_mail order by razonsocial"));
    EXPECT_EQ(f.Campo(QStringLiteral("Para"))->text(), QStringLiteral("Seleccion Multiple"));
    EXPECT_EQ(f.Envio().Destinatarios, (QStringList{QString(), QStringLiteral("a@x.com"), QStringLiteral("c@x.com")}));

    QTest::keyClicks(f.Campo(QStringLiteral("Asunto")), QStringLiteral("Aviso"));
    QTest::keyClicks(f.TxtComen(), QStringLiteral("Hola"));
    QTest::keyClick(&f, Qt::Key_F2);
    srv.Detener();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 2);
    EXPECT_EQ(recibidos[0].Para, QStringList{QStringLiteral("a@x.com")});
    EXPECT_EQ(recibidos[1].Para, QStringList{QStringLiteral("c@x.com")});
    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("select * from V_MA_EMAILMOV order by ID"));
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas << rs->Fields("Para").Value().toString() + QLatin1Char(' ') + rs->Fields("Status").Value().toString();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("a@x.com OK"), QStringLiteral("c@x.com OK")}));
    EXPECT_EQ(f.lstStatus()->count(), 1);
    EXPECT_EQ(f.lstStatus()->item(0)->text(), QStringLiteral("Mensaje enviado!"));
}

namespace {

// Counts the paint events a widget receives.
class ContadorPintado : public QObject {
public:
    int pintados = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++pintados;
        return false;
    }
};

// Brings a window to the front and gives it the keyboard, as a click on it
// would (there is no window manager under Xvfb).
void Activar(QWidget* w) {
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(prueba::Esperar([&] { return QApplication::activeWindow() == w; }, 5000));
}

}  // namespace

// The company's sender is "Pérez, Juan": the operator clicks the recipient
// box, types an address written with its display name and a comma, and
// clicks the send button. The mail arrives with the sender's name and
// address as written and the addresses alone in the envelope; the send is
// logged.
TEST_P(FormularioCorreo, NombreConComaEscritoYEnviadoConElRaton) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'P\u00e9rez, Juan' WHERE CLAVE = 'email_nombre'"));

    FrmEnviar& f = FrmEnviar::Predeterminada();
    f.Mostrar();
    ASSERT_TRUE(prueba::Esperar([&] { return f.isVisible(); }));
    Activar(&f);
    QLineEdit* para = f.Campo(QStringLiteral("Para"));
    QTest::mouseClick(para, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), para);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("\"Gomez, Ana\" <ana@x.com>"));
    QTest::mouseClick(f.Campo(QStringLiteral("Asunto")), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Presupuesto"));
    QTest::mouseClick(f.TxtComen(), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Le enviamos el presupuesto."));
    EXPECT_EQ(para->text(), QStringLiteral("\"Gomez, Ana\" <ana@x.com>"));

    QTest::mouseClick(f.cmdSend(), Qt::LeftButton);
    srv.Detener();

    for (const Aviso& a : avisos) EXPECT_EQ(a.texto, QString()) << "unexpected message";
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].De, QStringLiteral("u@x.com"));
    EXPECT_EQ(recibidos[0].Para, QStringList{QStringLiteral("ana@x.com")});
    EXPECT_EQ(recibidos[0].EncabezadoDe,
              (QList<prueba::BuzonLeido>{{QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("u@x.com")}}));
    EXPECT_EQ(recibidos[0].EncabezadoPara,
              (QList<prueba::BuzonLeido>{{QStringLiteral("Gomez, Ana"), QStringLiteral("ana@x.com")}}));
    EXPECT_TRUE(recibidos[0].Datos.contains("Subject: Presupuesto"));

    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("select * from V_MA_EMAILMOV"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Status").Value().toString(), QStringLiteral("OK"));
    EXPECT_EQ(rs->Fields("Para").Value().toString(), QStringLiteral("\"Gomez, Ana\" <ana@x.com>"));
    EXPECT_EQ(rs->Fields("Asunto").Value().toString(), QStringLiteral("Presupuesto"));
    EXPECT_EQ(rs->Fields("CuentaEmail").Value().toString(), QStringLiteral("u@x.com"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(f.lstStatus()->item(0)->text(), QStringLiteral("Mensaje enviado!"));
    EXPECT_TRUE(f.cmdSend()->isEnabled());
}

// A server that takes the connection and never answers: while the send
// waits the window repaints and a box offers to cancel; the operator clicks
// "Cancelar" and the window is back at once, nothing sent nor logged.
TEST_P(FormularioCorreo, EsperaRepintaYElOperadorCancela) {
    prueba::ServidorMudo mudo;
    ASSERT_NE(mudo.Puerto(), 0);
    CuentaEmpresa(mudo.Puerto());
    EscribirAjustes({QStringLiteral("[Correo]"),
                     QStringLiteral("ArchivoCA=") + prueba::ServidorSMTP::ArchivoCertificado(),
                     QStringLiteral("SegundosEspera=25")});

    FrmEnviar& f = FrmEnviar::Predeterminada();
    f.Mostrar();
    ASSERT_TRUE(prueba::Esperar([&] { return f.isVisible(); }));
    Activar(&f);
    QTest::mouseClick(f.Campo(QStringLiteral("Para")), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cliente@x.com"));

    // What the operator sees and does while the send waits.
    ContadorPintado contador;
    bool vistoProgreso = false, repintada = false;
    QTimer vigia;
    vigia.setInterval(50);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QProgressDialog* p = f.ProgresoEnvio();
        if (!p || !p->isVisible() || vistoProgreso) return;
        vistoProgreso = true;
        f.installEventFilter(&contador);
        f.update();
        prueba::Esperar([&] { return contador.pintados > 0; }, 3000);
        repintada = contador.pintados > 0;
        f.removeEventFilter(&contador);
        QPushButton* cancelar = nullptr;
        for (QPushButton* b : p->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Cancelar")) cancelar = b;
        ASSERT_NE(cancelar, nullptr);
        QTest::mouseClick(cancelar, Qt::LeftButton);
    });
    vigia.start();
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(f.cmdSend(), Qt::LeftButton);
    vigia.stop();
    EXPECT_TRUE(vistoProgreso);
    EXPECT_TRUE(repintada);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(f.lstStatus()->item(0)->text(), QStringLiteral("Env\u00edo cancelado por el operador."));
    EXPECT_TRUE(f.cmdSend()->isEnabled());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Campo(QStringLiteral("Para"))->text(), QStringLiteral("cliente@x.com"));
    EXPECT_TRUE(Datos().AbrirRecordset(QStringLiteral("select * from V_MA_EMAILMOV"))->Eof());
    EXPECT_TRUE(f.ProgresoEnvio() == nullptr);
}

// The attachment box holds a script: "Abrir" refuses it with a message and
// runs nothing.
TEST_P(FormularioCorreo, AbrirUnGuionNoLoEjecuta) {
    const QString marca = carpeta + QStringLiteral("ejecutado");
    const QString guion =
        Archivo(QStringLiteral("factura.pdf.sh"), "#!/bin/sh\ntouch '" + QFile::encodeName(marca) + "'\n");
    QFile::setPermissions(guion, QFile::permissions(guion) | QFile::ExeOwner | QFile::ExeUser);
    FrmEnviar& f = FrmEnviar::Predeterminada();
    f.Mostrar();
    ASSERT_TRUE(prueba::Esperar([&] { return f.isVisible(); }));
    Activar(&f);
    QTest::mouseClick(f.txtAttach(), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), guion);
    QPushButton* abrir = nullptr;
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Abrir")) abrir = b;
    ASSERT_NE(abrir, nullptr);
    QTest::mouseClick(abrir, Qt::LeftButton);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].texto.startsWith(QStringLiteral("El adjunto no se abre desde aqu\u00ed")));
    prueba::Pausa(1000);
    EXPECT_FALSE(QFile::exists(marca));
}

// A voucher mailed from its template through the window, for an account with
// seven contacts of long addresses and with a long template subject: the
// program fills the boxes beyond what a person may type there, and what F2
// sends is all of it, with one Message-ID and a Date.
TEST_P(FormularioCorreo, ComprobanteASieteContactosConAsuntoLargoSaleEntero) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    FormulariosDelPrograma();
    Factura();
    Plantilla(QStringLiteral("FC"), false);
    QString asunto = QStringLiteral("Le enviamos el comprobante de su compra");
    while (asunto.size() < 200) asunto += QStringLiteral(", conserve este correo");
    asunto.truncate(200);
    Ejecutar(QStringLiteral("UPDATE MA_EMAIL SET Asunto = ") + apoyo::Lit(asunto));
    QStringList contactos;
    for (int n = 1; n <= 7; ++n) {
        contactos << QStringLiteral("responsable.taller.numero%1@empresa-cliente-ejemplo.com.ar").arg(n);
        Contacto(QStringLiteral("C1"), contactos.last(), false, false, false);
    }
    const QString asuntoCompleto = asunto + QStringLiteral("(  FC ") + apoyo::kIdFactura + QLatin1Char(')');

    QPointer<FrmEnviar> f(&FrmEnviar::Predeterminada());
    VerificaeMail(*f, {.Cuenta = QStringLiteral("C1"), .TC = QStringLiteral("FC"), .IdComprobante = apoyo::kIdFactura});
    ASSERT_TRUE(prueba::Esperar([&] { return f && f->isVisible(); }));
    EXPECT_EQ(f->Campo(QStringLiteral("Para"))->text(), contactos.join(QLatin1Char(';')));
    EXPECT_EQ(f->Campo(QStringLiteral("Asunto"))->text(), asuntoCompleto);

    // The operator clicks into the subject, reads it and presses F2.
    Activar(f);
    QTest::mouseClick(f->Campo(QStringLiteral("Asunto")), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f->Campo(QStringLiteral("Asunto")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    srv.Detener();

    for (const Aviso& a : avisos)
        if (a.texto != QStringLiteral("Mensaje enviado correctamente"))
            ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Para, contactos);
    QStringList enElEncabezado;
    for (const prueba::BuzonLeido& b : recibidos[0].EncabezadoPara) enElEncabezado << b.Direccion;
    EXPECT_EQ(enElEncabezado, contactos);
    const QByteArray& m = recibidos[0].Datos;
    EXPECT_EQ(prueba::CamposEncabezado(m, "Subject"), QStringList{asuntoCompleto});
    const QStringList ids = prueba::CamposEncabezado(m, "Message-ID");
    ASSERT_EQ(ids.size(), 1) << m.left(m.indexOf("\r\n\r\n")).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[^<>@\\s]+@x\\.com>$")).match(ids[0]).hasMatch())
        << ids[0].toStdString();
    EXPECT_EQ(prueba::CamposEncabezado(m, "Date").size(), 1);

    // Logged whole.
    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]["STATUS"], QStringLiteral("OK"));
    EXPECT_EQ(filas[0]["PARA"], contactos.join(QLatin1Char(';')));
    EXPECT_EQ(filas[0]["ASUNTO"], asuntoCompleto);
}

// A person types at most 150 characters into the sender, recipient and
// subject boxes; a paste (an address list copied from elsewhere) is kept
// whole, and a box already holding more takes no further typed character but
// can be shortened.
TEST_P(FormularioCorreo, LasCajasLimitanLoTecleadoNoLoPegado) {
    FrmEnviar& f = FrmEnviar::Predeterminada();
    f.Mostrar();
    ASSERT_TRUE(prueba::Esperar([&] { return f.isVisible(); }));
    Activar(&f);
    QString tecleado;
    for (int i = 0; tecleado.size() < 160; ++i) tecleado += QStringLiteral("a%1@x.com;").arg(i);
    tecleado.truncate(160);
    QString pegado;
    for (int i = 0; pegado.size() < 200; ++i) pegado += QStringLiteral("contacto%1@empresa.com.ar;").arg(i);
    for (const char* campo : {"De", "Para", "Asunto"}) {
        QLineEdit* caja = f.Campo(QString::fromLatin1(campo));
        QTest::mouseClick(caja, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), caja) << campo;
        QTest::keyClicks(QApplication::focusWidget(), tecleado);
        EXPECT_EQ(caja->text(), tecleado.left(150)) << campo;

        QApplication::clipboard()->setText(pegado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(caja->text(), pegado) << campo;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("z"));
        EXPECT_EQ(caja->text(), pegado) << campo;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(caja->text(), pegado.chopped(1)) << campo;
    }
}

// A voucher type whose print goes to "E-M@ail" with three copies: one mail
// window per copy, each naming its copy in its caption and set off from the
// one before, so that none hides another.
TEST_P(FormularioCorreo, CopiasAlCorreoEnVentanasConSuNombre) {
    FormulariosDelPrograma();
    InstalarCorreoReportes();
    Factura();
    Ejecutar(
        QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, DestinoDefault) "
                       "VALUES ('FC','A',NULL,'',3,'E-M@ail')"));
    QString tc = QStringLiteral("FC");
    tc = GeneraAuxiliarComprobantes(
             PedidoComprobante(tc, QStringLiteral("0001"), QStringLiteral("00000012"), QStringLiteral("A")))
             .TC;
    impresion::ImprimirComprobante({.tc = tc,
                                    .idComprobante = apoyo::kIdFactura,
                                    .idComplemento = QStringLiteral("0"),
                                    .tcFormulario = tc,
                                    .modoImpresion = QStringLiteral("Todos")});
    for (const Aviso& a : avisos) ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();

    QMap<QString, FrmEnviar*> porTitulo;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<FrmEnviar*>(w); v && v->isVisible()) porTitulo.insert(v->windowTitle(), v);
    const QStringList titulos{QStringLiteral("Formulario Envio de eMail - ORIGINAL"),
                              QStringLiteral("Formulario Envio de eMail - DUPLICADO"),
                              QStringLiteral("Formulario Envio de eMail - TRIPLICADO")};
    ASSERT_EQ(porTitulo.keys().size(), 3) << porTitulo.keys().join(QStringLiteral(" | ")).toStdString();
    QList<QPoint> lugares;
    for (const QString& t : titulos) {
        ASSERT_TRUE(porTitulo.contains(t)) << t.toStdString();
        FrmEnviar* v = porTitulo.value(t);
        EXPECT_TRUE(v->txtAttach()->text().endsWith(QStringLiteral(".pdf"))) << t.toStdString();
        lugares << v->frameGeometry().topLeft();
    }
    // Each one lower and to the right of the one before.
    for (int i = 1; i < lugares.size(); ++i) {
        EXPECT_GT(lugares[i].x(), lugares[i - 1].x()) << i;
        EXPECT_GT(lugares[i].y(), lugares[i - 1].y()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, FormularioCorreo, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());
