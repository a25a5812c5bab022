// The voucher mail, the page mail and the contact addresses, on each database
// engine, through a mail window without a screen; the voucher rendered by the
// report engine with the standard forms; the full road to an SMTP server on
// loopback with STARTTLS and a login.
#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "mail/comprobante/CorreoComprobante.h"
#include "mail/envio/PaginasCorreo.h"
#include "printing/impresion/Comun.h"
#include "printing/impresion/Reportes.h"
#include "tests/mail/apoyo/ApoyoCorreo.h"
#include "tests/mail/apoyo/VentanaSinPantalla.h"
#include "tests/support/Pdf.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace lumbra;

namespace {

using apoyo::Aviso;
using apoyo::Lit;

const QString& kId = apoyo::kIdFactura;
const QString kIdOrden = QStringLiteral("000100000007X");

// The voucher mail; the account and the type come back as the mail left them.
void Correo(VentanaCorreo& v, QString& cuenta, QString& tc, const QString& id) {
    const ResultadoCorreo r = VerificaeMail(v, {.Cuenta = cuenta, .TC = tc, .IdComprobante = id});
    cuenta = r.Cuenta;
    tc = r.TC;
}

using apoyo::VentanaSinPantalla;

using prueba::TextoPdf;

class CorreoComprobante : public apoyo::PruebaCorreo {
protected:
    void Preparar() override {
        RestablecerRegional();
        CadenaDSN = QStringLiteral("DSN=prueba; UID=u; PWD=p");
        compartida = carpeta;
        // The report engine prints with the standard forms of the program's
        // report folder; each print is noted with the file it was asked to write.
        prog = ProgramaConFormularios();
        impresion::InstalarCarpetasReportes();  // as the program does at start-up
        reporte::Reporte().EstablecerMotor([this](const reporte::Impresion& i, const QString&) {
            if (antesDeImprimir) antesDeImprimir(i);
            formularios.append(i.Archivo);
            archivosImpresos.append(QFileInfo(i.ArchivoSalida).fileName() + QLatin1Char(':') +
                                    QString::number(i.TipoArchivo));
            reporte::MotorReporte::Instancia().Imprimir(i, reporte::Reporte());
        });
        // The report rows of the demo: the invoice form of its letter.
        Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FC-A', 'FC-A')"));
        EstablecerRelojCorreo([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)); });
    }
    void Cuenta(quint16 puerto, const QString& clave = QStringLiteral("secreto")) { CuentaEmpresa(puerto, clave); }
    // A work order X (kIdOrden, 2.222,22) and the invoice (1.234,56) of
    // customer C1, whose contact takes both.
    void OrdenYFactura() {
        Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('OT-X', 'OT-X')"));
        Comprobante(QStringLiteral("  OT"), kIdOrden, QStringLiteral("2222.22"));
        Factura(QStringLiteral("1234.56"));
        Contacto(QStringLiteral("C1"), QStringLiteral("cliente@x.com"), false, true, false);
    }
    // The demo company with `ordenes` work orders, its vouchers printed with
    // the forms its own report rows name.
    void Demo(int ordenes) {
        Ejecutar(QStringLiteral("DELETE FROM TA_REPORTES"));
        db::OpcionesDemo op;
        op.ordenes = ordenes;
        db::GenerarDemo(Datos(), op);
    }
    QString CarpetaEsperada() const { return privada + QStringLiteral("E-MAILS/ENVIOS/14-12-2026/10.20.30/"); }
    // The text of a PDF that arrived attached.
    QString TextoAdjunto(const QByteArray& pdf) {
        const QString recibido = carpeta + QStringLiteral("recibido.pdf");
        QFile f(recibido);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        return TextoPdf(recibido);
    }

    // The texts of the PDFs a received message carries.
    QStringList PdfsDe(const QByteArray& mime);
    // Stops the server: nothing was said to the operator, and it received
    // one message per list of `textos`, in order, each carrying one PDF that
    // holds every text of its list.
    void RecibidosConSuPdf(prueba::ServidorSMTP& srv, const QList<QStringList>& textos);

    QStringList archivosImpresos;  // file name ":" file type of every print
    QStringList formularios;       // the form of every print
    QString compartida, prog;
    // Runs before each print reaches the engine (a print that fails throws).
    std::function<void(const reporte::Impresion&)> antesDeImprimir;
};

using apoyo::Partes;

QStringList CorreoComprobante::PdfsDe(const QByteArray& mime) {
    QStringList r;
    for (const auto& p : Partes(mime))
        if (p.first.startsWith("application/pdf")) r.append(TextoAdjunto(p.second));
    return r;
}

void CorreoComprobante::RecibidosConSuPdf(prueba::ServidorSMTP& srv, const QList<QStringList>& textos) {
    srv.Detener();
    for (const Aviso& a : avisos) ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), textos.size());
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const QStringList pdfs = PdfsDe(recibidos[i].Datos);
        ASSERT_EQ(pdfs.size(), 1) << i;
        for (const QString& t : textos[i])
            EXPECT_TRUE(pdfs[0].contains(t)) << i << " " << t.toStdString() << ": " << pdfs[0].toStdString();
    }
}

// An amount as the forms print it: "1.234,56".
QString Importe(double v) { return QLocale(QLocale::Spanish, QLocale::Argentina).toString(v, 'f', 2); }

}  // namespace

TEST_P(CorreoComprobante, ContactosPorTipo) {
    Contacto(QStringLiteral("C1"), QStringLiteral("pagos@x.com"), true, false, false);
    Contacto(QStringLiteral("C1"), QStringLiteral("taller@x.com"), false, true, false);
    Contacto(QStringLiteral("C1"), QStringLiteral("compras@x.com"), false, false, true);
    Contacto(QStringLiteral("C1"), QString(), true, true, true);
    Contacto(QStringLiteral("C2"), QStringLiteral("otro@x.com"), true, true, true);
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, mail) VALUES ('C3', 'propia@x.com;')"));
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, mail) VALUES ('C4', ' propia@y.com ')"));
    struct Caso {
        const char* tc;
        const char* cuenta;
        const char* esperado;
    } casos[] = {
        // A work order as the print data leaves it, right-aligned: only the
        // contact that takes work orders.
        {"  OT", "C1", "taller@x.com"},
        {"OT", "C1", "taller@x.com"},
        {"cb", "C1", "pagos@x.com"},
        {"OC", "C1", "compras@x.com"},
        {"  FC", "C1", "pagos@x.com;taller@x.com;compras@x.com"},
        // No contact taken: the account's own address, its final ";" gone,
        // otherwise untrimmed.
        {"OT", "C3", "propia@x.com"},
        {"OT", "C4", " propia@y.com "},
        {"OT", "C5", ""},
        {"OT", "O'Brien", ""},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(ObtieneMailsContacto(QString::fromLatin1(k.tc), QString::fromLatin1(k.cuenta)),
                  QString::fromLatin1(k.esperado))
            << k.tc << " " << k.cuenta;
}

TEST_P(CorreoComprobante, ComprobanteLlegaConSuPDFAlServidor) {
    prueba::ServidorSMTP srv(prueba::ConLogin());
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Cuenta(srv.Puerto());
    Factura();
    Plantilla(QStringLiteral("FC"), true);
    Contacto(QStringLiteral("C1"), QStringLiteral("cliente@x.com"), false, false, false);
    Contacto(QStringLiteral("C1"), QStringLiteral("admin@x.com"), false, false, false);

    VentanaSinPantalla v;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
    Correo(v, cuenta, tc, kId);
    srv.Detener();

    // The voucher went through its form to the HTML copy (deleted afterwards),
    // to the saved report and through the export to the PDF, in the send folder.
    EXPECT_EQ(UltimaCarpetaEnvio(), CarpetaEsperada());
    for (const Aviso& a : avisos) ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();
    EXPECT_EQ(archivosImpresos, (QStringList{QStringLiteral("C1.htm:22"), QStringLiteral("C11.RPT:7")}));
    for (const QString& f : formularios) EXPECT_EQ(f, prueba::CarpetaFuentes() + QStringLiteral("/reports/FC-A.rpt"));
    EXPECT_FALSE(QFile::exists(CarpetaEsperada() + QStringLiteral("C1.htm")));
    const QString pdf = CarpetaEsperada() + QStringLiteral("C11.PDF");
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(v.Envio().Adjunto, pdf);
    EXPECT_EQ(v.Envio().Asunto, QStringLiteral("Su comprobante(  FC ") + kId + QLatin1Char(')'));
    EXPECT_EQ(tc, QStringLiteral("  FC"));
    EXPECT_EQ(v.descargas, 1);
    EXPECT_EQ(v.mostrada, 0);

    // One message per recipient of the contacts' list; each holds the HTML
    // body and the PDF, whose text shows the voucher's number and total.
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Para, (QStringList{QStringLiteral("cliente@x.com"), QStringLiteral("admin@x.com")}));
    EXPECT_EQ(recibidos[0].De, QStringLiteral("u@x.com"));
    const auto partes = Partes(recibidos[0].Datos);
    bool html = false, adjunto = false;
    for (const auto& p : partes) {
        if (p.first.startsWith("text/html")) {
            html = true;
            // The template's message once, rendered as the HTML it is; the
            // comment (the operator's own words) is empty.
            EXPECT_TRUE(p.second.startsWith("<br /><br /><p>Adjuntamos su comprobante</p><BR />"))
                << p.second.toStdString();
            EXPECT_EQ(p.second.count("Adjuntamos"), 1) << p.second.toStdString();
            EXPECT_FALSE(p.second.contains("&lt;p&gt;"));
            EXPECT_TRUE(p.second.contains("Sofware desarrollado por"));
        }
        if (p.first.startsWith("application/pdf")) {
            adjunto = true;
            const QString texto = TextoAdjunto(p.second);
            EXPECT_TRUE(texto.contains(QStringLiteral("N\u00b0 0001-00000012"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL 1.234,56"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Rodamiento 6205"))) << texto.toStdString();
        }
    }
    EXPECT_TRUE(html);
    EXPECT_TRUE(adjunto);
    EXPECT_TRUE(recibidos[0].Datos.contains("filename=\"C11.PDF\""));

    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]["STATUS"], QStringLiteral("OK"));
    EXPECT_EQ(filas[0]["PARA"], QStringLiteral("cliente@x.com;admin@x.com"));
    EXPECT_EQ(filas[0]["TC"].trimmed(), QStringLiteral("FC"));
    EXPECT_EQ(filas[0]["IDCOMPROBANTE"], kId);
    EXPECT_EQ(filas[0]["ADJUNTO"], pdf);
    EXPECT_EQ(filas[0]["MENSAJE"], QStringLiteral("\r\n\r\n\r\n<p>Adjuntamos su comprobante</p>"));
    for (const auto& f : filas[0]) EXPECT_FALSE(f.contains(QStringLiteral("secreto")));
    for (const Aviso& a : avisos) EXPECT_FALSE(a.texto.contains(QStringLiteral("secreto")));
}

TEST_P(CorreoComprobante, SinArchivoAdjuntoNoSeEnvia) {
    int enviados = 0;
    Factura();
    Plantilla(QStringLiteral("FC"), true);
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
    } casos[] = {
        // The print road writes nothing (the workstation prints selectively).
        {"selective print",
         [&] {
             Ejecutar(QStringLiteral(
                 "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, DestinoDefault) "
                 "VALUES ('FC','A',NULL,'',1,'Selectivo')"));
         }},
        // Neither the form the report row names nor the standard form is in
        // the report folders: the print road writes nothing.
        {"missing form",
         [&] {
             Ejecutar(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
             Ejecutar(QStringLiteral("UPDATE TA_REPORTES SET Archivo = 'NO-EXISTE' WHERE NOMBRE = 'FC-A'"));
             reporte::Reporte().Ruta = prog;
         }},
    };
    for (const Caso& k : casos) {
        k.preparar();
        avisos.clear();
        VentanaSinPantalla v([&](const correo::Mensaje&, const correo::ConfiguracionSMTP&) { ++enviados; });
        QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
        Correo(v, cuenta, tc, kId);
        EXPECT_EQ(enviados, 0) << k.nombre;
        EXPECT_EQ(v.mostrada, 0) << k.nombre;
        EXPECT_TRUE(v.Envio().Para.isEmpty()) << k.nombre;
        bool avisado = false;
        for (const Aviso& a : avisos)
            avisado = avisado || a.texto.startsWith(QStringLiteral("No se gener\u00f3 el archivo del comprobante"));
        EXPECT_TRUE(avisado) << k.nombre;
    }
    EXPECT_TRUE(FilasLog().isEmpty());
}

TEST_P(CorreoComprobante, VentanaLlenaDesdePlantillaYFormatos) {
    Factura();
    Plantilla(QStringLiteral("FCC;FC"), false, QString());
    Ejecutar(QStringLiteral("UPDATE MA_EMAIL SET Mensaje = NULL"));
    // A format the report engine cannot write leaves no attachment: nothing
    // is filled or shown.
    struct Caso {
        const char* formato;
        const char* impreso;
        const char* adjunto;  // "" none
    } casos[] = {
        {"", "C11.RPT:7", "C11.PDF"},
        {"pdf", "C11.RPT:7", "C11.pdf"},
        {"XLS", "C11.XLS:25", "C11.xlsx"},
        {"doc", "C11.doc:0", ""},
    };
    // Every call of the same second gets a send folder of its own: the
    // time, then the time with "-2", "-3"...
    int llamada = 0;
    for (const Caso& k : casos) {
        const QString enviados =
            ++llamada == 1 ? CarpetaEsperada() : CarpetaEsperada().chopped(1) + QStringLiteral("-%1/").arg(llamada);
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'eMail_formatoadjunto'"));
        if (*k.formato) Config(QStringLiteral("eMail_formatoadjunto"), QString::fromLatin1(k.formato));
        archivosImpresos.clear();
        avisos.clear();
        VentanaSinPantalla v;
        QString cuenta = QStringLiteral("  "), tc = QStringLiteral("FC");
        Correo(v, cuenta, tc, kId);
        EXPECT_EQ(UltimaCarpetaEnvio(), enviados) << k.formato;
        // A blank account names the files after the voucher number.
        EXPECT_EQ(cuenta, kId);
        const QString s = kId;
        EXPECT_EQ(archivosImpresos.value(1), QString(k.impreso).replace(QStringLiteral("C1"), s)) << k.formato;
        if (!*k.adjunto) {
            EXPECT_EQ(v.mostrada, 0) << k.formato;
            EXPECT_TRUE(v.Envio().Adjunto.isEmpty()) << k.formato;
            ASSERT_FALSE(avisos.isEmpty()) << k.formato;
            EXPECT_TRUE(avisos.last().texto.startsWith(QStringLiteral("No se gener\u00f3 el archivo del comprobante")))
                << k.formato;
            continue;
        }
        for (const Aviso& a : avisos) ADD_FAILURE() << k.formato << ": " << a.texto.toStdString();
        const QString adjunto = enviados + QString(k.adjunto).replace(QStringLiteral("C1"), s);
        EXPECT_EQ(v.Envio().Adjunto, adjunto) << k.formato;
        EXPECT_GT(QFileInfo(adjunto).size(), 0) << k.formato;
        EXPECT_EQ(v.mostrada, 1) << k.formato;
        EXPECT_TRUE(v.Envio().MostrarAntes);
        EXPECT_EQ(v.Envio().De, QStringLiteral("ventas"));
        EXPECT_EQ(v.Envio().Para, QStringLiteral("plantilla@x.com"));
        EXPECT_TRUE(v.Envio().Mensaje.isEmpty());
        EXPECT_EQ(v.pagina, privada + QStringLiteral("PiePag.htm"));
        EXPECT_EQ(v.Envio().ArchivoWeb, privada + QStringLiteral("PiePag.htm"));
    }
    // Every level of the send folder is private.
    for (const QString& nivel :
         {QStringLiteral("E-MAILS"), QStringLiteral("E-MAILS/ENVIOS"), QStringLiteral("E-MAILS/ENVIOS/14-12-2026"),
          QStringLiteral("E-MAILS/ENVIOS/14-12-2026/10.20.30"),
          QStringLiteral("E-MAILS/ENVIOS/14-12-2026/10.20.30-4")}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(privada + nivel).constData(), &st), 0) << nivel.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0700u) << nivel.toStdString();
    }
    EXPECT_TRUE(QDir(compartida)
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("E-MAILS"))
                    .isEmpty());
}

TEST_P(CorreoComprobante, CarpetaDeEnvioNoSigueEnlaces) {
    // A link planted at a level of the send folder, towards a folder of
    // someone else: refused, nothing written there.
    const QString ajena = compartida + QStringLiteral("ajena/");
    QDir().mkpath(ajena);
    QDir().mkpath(privada + QStringLiteral("E-MAILS"));
    ASSERT_TRUE(QFile::link(ajena, privada + QStringLiteral("E-MAILS/ENVIOS")));
    Factura();
    Plantilla(QStringLiteral("FC"), true);
    VentanaSinPantalla v;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
    Correo(v, cuenta, tc, kId);
    EXPECT_TRUE(QDir(ajena).isEmpty());
    EXPECT_TRUE(archivosImpresos.isEmpty());
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos[0].texto.contains(QStringLiteral("no es una carpeta propia")));
}

TEST_P(CorreoComprobante, CertificadoDeRetencionConSuReporte) {
    Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('RETIBR', 'RETIBR')"));
    Ejecutar(
        QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, IMPORTE, CUENTA, NOMBRE) "
            "VALUES (' IBR',") +
        Lit(kId) + QStringLiteral(",0,'0001','00000012','A','20/03/2026',50,'P1','Proveedor Uno')"));
    Plantilla(QStringLiteral("IBR"), false);
    VentanaSinPantalla v;
    QString cuenta = QStringLiteral("P1"), tc = QStringLiteral("IBR");
    Correo(v, cuenta, tc, kId);
    ASSERT_FALSE(formularios.isEmpty());
    for (const QString& f : formularios) EXPECT_EQ(f, prueba::CarpetaFuentes() + QStringLiteral("/reports/RETIBR.rpt"));
    EXPECT_EQ(v.Envio().Adjunto, CarpetaEsperada() + QStringLiteral("P11.PDF"));
    const QString texto = TextoPdf(v.Envio().Adjunto);
    EXPECT_TRUE(texto.contains(QStringLiteral("CERTIFICADO DE RETENCI\u00d3N"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Certificado N\u00b0 0001-00000012"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Proveedor Uno"))) << texto.toStdString();
}

// A person adds the voucher's PDF to a page with its images and sends it:
// one message carries the HTML body, its related image and the PDF.
TEST_P(CorreoComprobante, PaginaConImagenYComprobanteEnUnMensaje) {
    prueba::ServidorSMTP srv(prueba::ConLogin());
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Cuenta(srv.Puerto());
    Factura(QStringLiteral("987.65"));
    Plantilla(QStringLiteral("FC"), false);
    VentanaSinPantalla comprobante;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
    Correo(comprobante, cuenta, tc, kId);
    const QString pdf = comprobante.Envio().Adjunto;
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();

    QDir().mkpath(privada);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(privada + QStringLiteral("logo.png")));
    const QString pagina = privada + QStringLiteral("FrmControlDiferenciasPopUp.htm");
    EscribirArchivoTexto(pagina,
                         {QStringLiteral("<html><body><img src=\"logo.png\"><h3>Cuenta C1</h3></body></html>")});
    VentanaSinPantalla v;
    EnviarMail_Especial(v, QStringLiteral("C1"), pagina);
    v.Envio().AgregarArchivosElegidos(pdf);
    v.Envio().Para = QStringLiteral("cliente@x.com");
    v.Envio().cmdSend_Click();
    srv.Detener();

    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    const QByteArray& mime = recibidos[0].Datos;
    // The image is a related part the page's <img> finds by its location.
    EXPECT_TRUE(mime.contains("Content-ID: <logo.png0>"));
    EXPECT_TRUE(mime.contains("Content-Location: logo.png"));
    const auto partes = Partes(mime);
    bool html = false, imagen = false, enPdf = false;
    for (const auto& p : partes) {
        if (p.first.startsWith("text/html")) html = p.second.contains("<img src=\"logo.png\">");
        if (p.first.startsWith("image/png")) imagen = QImage::fromData(p.second).size() == QSize(40, 20);
        if (p.first.startsWith("application/pdf")) {
            const QString texto = TextoAdjunto(p.second);
            enPdf = texto.contains(QStringLiteral("N\u00b0 0001-00000012")) &&
                    texto.contains(QStringLiteral("TOTAL 987,65"));
            EXPECT_TRUE(enPdf) << texto.toStdString();
        }
    }
    EXPECT_TRUE(html);
    EXPECT_TRUE(imagen);
    EXPECT_TRUE(enPdf);
    ASSERT_EQ(FilasLog().size(), 1);
    EXPECT_EQ(FilasLog()[0]["STATUS"], QStringLiteral("OK"));
}

TEST_P(CorreoComprobante, PaginaDeCuentaAlCorreo) {
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, mail) VALUES ('C1', 'cliente@x.com')"));
    Ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, email_usuario) VALUES (") + Lit(Datos().Usuario) +
             QStringLiteral(", 'yo@x.com')"));
    QDir().mkpath(privada);
    const QString pagina = privada + QStringLiteral("FrmControlDiferenciasPopUp.htm");
    EscribirArchivoTexto(pagina,
                         {QStringLiteral("<html>"), QStringLiteral("<body>Saldo</body>"), QStringLiteral("</html>")});
    VentanaSinPantalla v;
    EnviarMail_Especial(v, QStringLiteral("C1"), pagina);
    EXPECT_TRUE(v.cargada);
    EXPECT_EQ(v.pagina, pagina) << "the page is previewed at load";
    EXPECT_EQ(v.mostrada, 1);
    EXPECT_EQ(v.Envio().Mensaje, QStringLiteral("<html><body>Saldo</body></html>"));
    EXPECT_EQ(v.Envio().Para, QStringLiteral("cliente@x.com"));
    EXPECT_EQ(v.Envio().De, QStringLiteral("yo@x.com"));
    EXPECT_EQ(v.Envio().Adjunto, pagina);
    EXPECT_TRUE(QFile::exists(privada + QStringLiteral("Style_CtrlDIFF.css")));

    // No page: nothing shown; a page that cannot be read reaches the caller.
    VentanaSinPantalla w;
    EnviarMail_Especial(w, QString(), QString());
    EXPECT_EQ(w.mostrada, 0);
    VentanaSinPantalla x;
    EXPECT_THROW(EnviarMail_Especial(x, QString(), privada + QStringLiteral("no-existe.htm")), ErrorLibreria);
    EXPECT_EQ(x.mostrada, 0);
}

// An electronic invoice of the demo company (letter B, with its CAE) mailed
// through the voucher mail as the demo's template says, at once: it arrives
// at the customer's contacts with its PDF, printed on the electronic form.
TEST_P(CorreoComprobante, FacturaElectronicaDelDemoLlegaConSuPDF) {
    Demo(40);
    prueba::ServidorSMTP srv(prueba::ConLogin());
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Cuenta(srv.Puerto());

    // An electronic invoice B of a customer with contacts.
    RecordsetPtr rs = Datos().AbrirRecordset(
        QStringLiteral(
            "SELECT c.IDCOMPROBANTE, c.CUENTA, e.CAE FROM MV_CPTE c INNER JOIN MV_CPTE_ELECTRONICOS e "
            "ON e.TC = c.TC AND e.IDCOMPROBANTE = c.IDCOMPROBANTE WHERE c.TC = '  FC' AND c.LETRA = '   B' "
            "AND c.CUENTA IN (SELECT CuentaRel FROM MA_CONTACTOS WHERE email <> '') ORDER BY c.IDCOMPROBANTE"),
        0, 1);
    ASSERT_FALSE(rs->Eof()) << "the demo has an electronic invoice B of a customer with contacts";
    const QString id = rs->ValorCampo(0).toString();
    QString cuenta = rs->ValorCampo(1).toString().trimmed();
    const QString cae = rs->ValorCampo(2).toString().trimmed();
    Datos().CerrarRecordset(rs);
    const QString contactos = ObtieneMailsContacto(QStringLiteral("FC"), cuenta);
    ASSERT_FALSE(contactos.isEmpty());

    VentanaSinPantalla v;
    QString tc = QStringLiteral("FC");
    Correo(v, cuenta, tc, id);
    srv.Detener();

    for (const Aviso& a : avisos) ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();
    for (const QString& f : formularios)
        EXPECT_TRUE(f.endsWith(QStringLiteral("/eFC-B.RPT")) || f.endsWith(QStringLiteral("/eFC-B_SINQR.RPT")))
            << f.toStdString();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Para.join(QLatin1Char(';')), contactos);
    EXPECT_EQ(v.Envio().Asunto, QStringLiteral("Factura electr\u00f3nica(  FC ") + id + QLatin1Char(')'));
    bool conPdf = false;
    for (const auto& p : Partes(recibidos[0].Datos)) {
        if (!p.first.startsWith("application/pdf")) continue;
        conPdf = true;
        const QString texto = TextoAdjunto(p.second);
        EXPECT_TRUE(texto.contains(QStringLiteral("N\u00b0 ") + id.left(4) + QLatin1Char('-') + id.mid(4, 8)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(cae)) << texto.toStdString();
    }
    EXPECT_TRUE(conPdf) << "the invoice's PDF is attached";
    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]["STATUS"], QStringLiteral("OK"));
    EXPECT_EQ(filas[0]["IDCOMPROBANTE"], id);
}

// The demo's receipt and payment order of the largest amounts mailed at
// once through the voucher mail: the PDF that reaches the server shows the
// values' total and the amount in words of the stored amount, the applied
// total as an amount and as the settled vouchers' total, and no values row
// naming the voucher itself.
TEST_P(CorreoComprobante, ReciboYOrdenDePagoDelDemoLleganConSusTotales) {
    Demo(12);
    prueba::ServidorSMTP srv(prueba::ConLogin());
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Cuenta(srv.Puerto());
    Plantilla(QStringLiteral("CB,OPG"), true);
    const struct { const char *tc, *importe; } casos[] = {{"  CB", "999.999.999,99"}, {" OPG", "989.999.999,99"}};
    QStringList ids;
    for (const auto& c : casos) {
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT IDCOMPROBANTE, CUENTA FROM MV_CPTE WHERE TC = '%1' ORDER BY IMPORTE DESC, "
                           "IDCOMPROBANTE")
                .arg(QLatin1String(c.tc)),
            0, 1);
        ASSERT_FALSE(rs->Eof()) << c.tc;
        const QString id = rs->ValorCampo(0).toString();
        QString cuenta = rs->ValorCampo(1).toString().trimmed();
        Datos().CerrarRecordset(rs);
        Contacto(cuenta, QStringLiteral("pagos@x.com"), true, false, false);
        VentanaSinPantalla v;
        QString tipo = QString::fromLatin1(c.tc).trimmed();
        Correo(v, cuenta, tipo, id);
        ids << id;
    }
    srv.Detener();
    for (const Aviso& a : avisos) ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(casos[i].tc);
        bool conPdf = false;
        for (const auto& p : Partes(recibidos[i].Datos)) {
            if (!p.first.startsWith("application/pdf")) continue;
            conPdf = true;
            const QString texto = TextoAdjunto(p.second);
            EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL VALORES ") + QLatin1String(casos[i].importe)))
                << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Nueve Pesos Con 99/100"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Total aplicado: 999.999.999,99"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Total comprobantes: 999.999.999,99"))) << texto.toStdString();
            // Its number stands in its concept only, never among its values.
            EXPECT_EQ(texto.count(ids[i]), 1) << texto.toStdString();
        }
        EXPECT_TRUE(conPdf) << "the voucher's PDF is attached";
    }
}

// Two mails of one account in the same second: a work order whose window
// stays open while the customer's invoice is mailed at once, then sent. Each
// message carries the voucher its own print made.
TEST_P(CorreoComprobante, CorreosDelMismoSegundoLlevanCadaUnoSuComprobante) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    OrdenYFactura();
    Plantilla(QStringLiteral("OT"), false);
    Plantilla(QStringLiteral("FC"), true);

    VentanaSinPantalla orden, factura;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("OT");
    Correo(orden, cuenta, tc, kIdOrden);
    ASSERT_EQ(orden.mostrada, 1);
    cuenta = QStringLiteral("C1");
    tc = QStringLiteral("FC");
    Correo(factura, cuenta, tc, kId);
    orden.Envio().cmdSend_Click();
    srv.Detener();

    // The window the operator sent confirms it; nothing else is said.
    for (const Aviso& a : avisos)
        if (a.texto != QStringLiteral("Mensaje enviado correctamente"))
            ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();
    const struct {
        const char *id, *numero;
        double total, ajeno;
    } enviados[] = {{"000100000012A", "N\u00b0 0001-00000012", 1234.56, 2222.22},
                    {"000100000007X", "N\u00b0 0001-00000007", 2222.22, 1234.56}};
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 2);
    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(enviados[i].id);
        EXPECT_EQ(filas[i]["IDCOMPROBANTE"], QString::fromLatin1(enviados[i].id));
        EXPECT_EQ(filas[i]["STATUS"], QStringLiteral("OK"));
        const QStringList pdfs = PdfsDe(recibidos[i].Datos);
        ASSERT_EQ(pdfs.size(), 1);
        EXPECT_TRUE(pdfs[0].contains(QString::fromUtf8(enviados[i].numero))) << pdfs[0].toStdString();
        EXPECT_TRUE(pdfs[0].contains(QStringLiteral("TOTAL ") + Importe(enviados[i].total))) << pdfs[0].toStdString();
        EXPECT_FALSE(pdfs[0].contains(Importe(enviados[i].ajeno))) << pdfs[0].toStdString();
    }
    EXPECT_NE(orden.Envio().Adjunto, factura.Envio().Adjunto);
}

// A print that fails (the operator answers Ignorar) right after a good mail
// of the same account and second leaves no attachment: the earlier mail's
// file is not sent in its place, and the log says no "OK" for it.
TEST_P(CorreoComprobante, ImpresionFallidaNoEnviaElArchivoDeOtroCorreo) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    OrdenYFactura();
    Plantilla(QStringLiteral("FC,OT"), true);
    VentanaSinPantalla factura, orden;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
    Correo(factura, cuenta, tc, kId);
    ASSERT_TRUE(avisos.isEmpty());

    // The attachment's print cannot write its file.
    antesDeImprimir = [](const reporte::Impresion& i) {
        if (i.TipoArchivo == reporte::TipoReporteGuardado)
            throw ErrorLibreria{reporte::ErrorReporte,
                                QStringLiteral("No se puede escribir el archivo ") + i.ArchivoSalida,
                                QStringLiteral("Reporte")};
    };
    respuesta = RespuestaIgnorar;
    cuenta = QStringLiteral("C1");
    tc = QStringLiteral("OT");
    Correo(orden, cuenta, tc, kIdOrden);
    srv.Detener();

    EXPECT_EQ(srv.Mensajes().size(), 1);
    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]["IDCOMPROBANTE"], kId);
    EXPECT_EQ(orden.mostrada, 0);
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.last().texto.startsWith(QStringLiteral("No se gener\u00f3 el archivo del comprobante")))
        << avisos.last().texto.toStdString();
}

// A voucher that is not stored, and a purchase voucher mailed with an
// account that is not its own: the operator is told, nothing is sent or
// logged.
TEST_P(CorreoComprobante, ComprobanteQueNoEstaNoSeEnvia) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Factura();
    Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FCC-A', 'FCC-A')"));
    Ejecutar(
        QStringLiteral("INSERT INTO MV_CPTECPRA (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, "
                       "IMPORTE, CUENTA, NOMBRE) VALUES (' FCC', '000300000001A', '0003', '00000001', 'A', "
                       "'20/03/2026', 500, 'P1', 'Proveedor Uno')"));
    Ejecutar(
        QStringLiteral("INSERT INTO MV_CPTECPRAINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, DESCRIPCION) "
                       "VALUES (' FCC', '000300000001A', 'P1', 'R-100', 'Rodamiento 6205')"));
    Plantilla(QStringLiteral("FC,FCC"), true);
    for (const char* c : {"C1", "P1", "P2"})
        Contacto(QString::fromLatin1(c), QStringLiteral("a@x.com"), true, true, true);
    const struct {
        const char *cuenta, *tc, *id;
    } casos[] = {{"C1", "FC", "000100099999A"}, {"P2", "FCC", "000300000001A"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tc);
        avisos.clear();
        VentanaSinPantalla v;
        QString cuenta = QString::fromLatin1(k.cuenta), tc = QString::fromLatin1(k.tc);
        Correo(v, cuenta, tc, QString::fromLatin1(k.id));
        EXPECT_EQ(v.mostrada, 0);
        QStringList textos;
        for (const Aviso& a : avisos) textos.append(a.texto);
        EXPECT_EQ(textos, QStringList{QStringLiteral("No se encontr\u00f3 el comprobante %1 %2").arg(k.tc, k.id)});
    }
    srv.Detener();
    EXPECT_TRUE(srv.Mensajes().isEmpty());
    EXPECT_TRUE(FilasLog().isEmpty());
}

// Print rows whose vouchers the database cannot read (their view gone): the
// mail says so with the database's reason, not that the voucher was not
// found, and nothing is sent nor logged.
TEST_P(CorreoComprobante, SeleccionQueNoSePuedeLeerDiceLaRazonDeLaBase) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Factura();
    Plantilla(QStringLiteral("FC"), true);
    Contacto(QStringLiteral("C1"), QStringLiteral("a@x.com"), true, true, true);
    Ejecutar(GetParam() == Motor::PostgreSQL ? QStringLiteral("DROP VIEW V_MV_CPTE CASCADE")
                                             : QStringLiteral("DROP VIEW V_MV_CPTE"));
    VentanaSinPantalla v;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
    Correo(v, cuenta, tc, kId);
    srv.Detener();
    EXPECT_EQ(v.mostrada, 0);
    ASSERT_EQ(avisos.size(), 1);
    const QString& t = avisos[0].texto;
    EXPECT_TRUE(t.startsWith(QStringLiteral("No se pudieron preparar los datos de impresi\u00f3n del comprobante FC ") +
                             kId + QStringLiteral(":\r\nNo se pudieron leer los comprobantes a imprimir: ")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("v_mv_cpte"), Qt::CaseInsensitive)) << t.toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral("\r\nEl correo no se prepar\u00f3."))) << t.toStdString();
    EXPECT_TRUE(srv.Mensajes().isEmpty());
    EXPECT_TRUE(FilasLog().isEmpty());
}

// Without a usable work folder the mail ends on the folder error, whatever
// the operator answers: no file is written in the current folder, the home
// or the temporary folders, and nothing is sent.
TEST_P(CorreoComprobante, SinCarpetaDeTrabajoNoEscribeNiEnvia) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Factura();
    Plantilla(QStringLiteral("FC"), true);
    Contacto(QStringLiteral("C1"), QStringLiteral("cliente@x.com"), false, false, false);
    Archivo(QStringLiteral("plano"), "no es una carpeta");
    qputenv("LUMBRA_CARPETA_TRABAJO", (carpeta + QStringLiteral("plano/privada")).toLocal8Bit());
    // The current, home and temporary folders, empty, restored at the end.
    const QString actual = carpeta + QStringLiteral("actual/"), casa = carpeta + QStringLiteral("casa/"),
                  temporal = carpeta + QStringLiteral("tmpdir/");
    for (const QString& c : {actual, casa, temporal}) QDir().mkpath(c);
    const QString cwd = QDir::currentPath();
    const QByteArray home = qgetenv("HOME"), tmpdir = qgetenv("TMPDIR");
    QDir::setCurrent(actual);
    qputenv("HOME", casa.toLocal8Bit());
    qputenv("TMPDIR", temporal.toLocal8Bit());
    const struct {
        const char* nombre;
        QList<int> respuestas;
    } casos[] = {{"Ignorar", {RespuestaIgnorar}},
                 {"Abortar", {RespuestaAbortar}},
                 {"Reintentar", {RespuestaReintentar, RespuestaIgnorar}}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        avisos.clear();
        respuestas = k.respuestas;
        VentanaSinPantalla v;
        QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
        Correo(v, cuenta, tc, kId);
        EXPECT_TRUE(respuestas.isEmpty());
        EXPECT_EQ(v.mostrada, 0);
        EXPECT_TRUE(archivosImpresos.isEmpty()) << archivosImpresos.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(avisos.isEmpty());
        for (const QString& c : {actual, casa, temporal})
            EXPECT_TRUE(QDir(c).isEmpty())
                << c.toStdString() << ": "
                << QDir(c).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
    }
    QDir::setCurrent(cwd);
    qputenv("HOME", home);
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    srv.Detener();
    EXPECT_TRUE(srv.Mensajes().isEmpty());
    EXPECT_TRUE(FilasLog().isEmpty());
}

// The demo's purchase order, purchase invoice and payment order (its
// retention list as a subreport) mailed at once: each PDF that reaches the
// server holds the voucher's number and its total as stored.
TEST_P(CorreoComprobante, ComprasYOrdenDePagoConSubreporteLleganConSusTotales) {
    Demo(12);
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Config(QStringLiteral("ImpresionPagosConSubReporte"), QStringLiteral("SI"));
    Plantilla(QStringLiteral("OC,FCC,OPG"), true);
    const struct {
        const char *tc, *tabla, *total;
    } casos[] = {
        {"OC", "MV_CPTECPRA", "TOTAL "}, {"FCC", "MV_CPTECPRA", "TOTAL "}, {"OPG", "MV_CPTE", "TOTAL VALORES "}};
    QList<QStringList> esperados;
    for (const auto& c : casos) {
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT IDCOMPROBANTE, CUENTA, IMPORTE FROM %1 WHERE TC = '%2' ORDER BY IDCOMPROBANTE")
                .arg(QLatin1String(c.tabla), QString::fromLatin1(c.tc).rightJustified(4)),
            0, 1);
        ASSERT_FALSE(rs->Eof()) << c.tc;
        const QString id = rs->ValorCampo(0).toString();
        QString cuenta = rs->ValorCampo(1).toString().trimmed();
        const double importe = rs->ValorCampo(2).toDouble();
        Datos().CerrarRecordset(rs);
        Contacto(cuenta, QStringLiteral("compras@x.com"), true, true, true);
        VentanaSinPantalla v;
        QString tipo = QString::fromLatin1(c.tc);
        Correo(v, cuenta, tipo, id);
        esperados.append({QStringLiteral("N\u00b0 ") + id.left(4) + QLatin1Char('-') + id.mid(4, 8),
                          QLatin1String(c.total) + Importe(importe)});
    }
    RecibidosConSuPdf(srv, esperados);
}

// An invoice whose product line and customer name hold a NUL or a form feed
// is mailed whole: its line, its customer and its total.
TEST_P(CorreoComprobante, FacturaConCaracteresDeControlLlegaEntera) {
    const auto servidor = ServidorDeLaEmpresa();
    prueba::ServidorSMTP& srv = *servidor;
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Plantilla(QStringLiteral("FC"), true);
    Contacto(QStringLiteral("C1"), QStringLiteral("cliente@x.com"), false, false, false);
    const struct {
        const char *nombre, *id;
        QChar control;
    } casos[] = {{"NUL", "000100000021A", QChar(0)}, {"FF", "000100000022A", QChar(0x0C)}};
    QList<QStringList> esperados;
    for (const auto& k : casos) {
        // PostgreSQL stores no NUL in a text: such a voucher cannot exist there.
        if (k.control.isNull() && GetParam() == Motor::PostgreSQL) continue;
        const QString id = QString::fromLatin1(k.id);
        Comprobante(QStringLiteral("  FC"), id, QStringLiteral("4321.09"), QStringLiteral("C1"),
                    QStringLiteral("P\u00e9rez") + k.control + QStringLiteral("y O'Hara"),
                    QStringLiteral("Mangu") + k.control + QStringLiteral("era O'Ring 1/2\""));
        VentanaSinPantalla v;
        QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
        Correo(v, cuenta, tc, id);
        esperados.append({QStringLiteral("N\u00b0 ") + id.left(4) + QLatin1Char('-') + id.mid(4, 8),
                          QStringLiteral("P\u00e9rez"), QStringLiteral("y O'Hara"), QStringLiteral("Mangu"),
                          QStringLiteral("era O'Ring 1/2\""), QStringLiteral("TOTAL 4.321,09")});
    }
    RecibidosConSuPdf(srv, esperados);
    for (const auto& f : FilasLog()) EXPECT_EQ(f["STATUS"], QStringLiteral("OK"));
}

INSTANTIATE_TEST_SUITE_P(Motores, CorreoComprobante, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());
