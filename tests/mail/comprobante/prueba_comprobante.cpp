// The voucher mail, the page mail and the contact addresses, on each database
// engine, through a mail window without a screen; the full road to an SMTP
// server on loopback with STARTTLS and a login.
#include "db/Esquema.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Ajustes.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"
#include "mail/comprobante/CorreoComprobante.h"
#include "mail/envio/ExportarArchivo.h"
#include "mail/envio/PaginasCorreo.h"
#include "printing/impresion/Comun.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lumbra;

namespace {

QString Lit(const QString& t) {
    if (t.isNull()) return QStringLiteral("NULL");
    QString r = t;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

const QString kId = QStringLiteral("000100000012A");

// The mail window without a screen: what it was asked is kept.
class VentanaSinPantalla : public VentanaCorreo {
public:
    explicit VentanaSinPantalla(TransporteCorreo t = {})
        : envio_(VentanaEnviar{[this] { return pagina.isEmpty() ? QStringList() : ImagenesDePagina(pagina); }, {}, {},
                               [this] { ++descargas; }, {}},
                 std::move(t)) {}
    EnvioCorreo& Envio() override { return envio_; }
    void Cargar() override {
        if (cargada) return;
        cargada = true;
        envio_.Cargar();
        if (envio_.MostrarAntes) pagina = envio_.ArchivoWeb;
    }
    void MostrarPagina(const QString& archivo) override { pagina = archivo; }
    void Mostrar() override { ++mostrada; }
    void Descargar() override { ++descargas; }
    QString pagina;
    bool cargada = false;
    int mostrada = 0, descargas = 0;

private:
    EnvioCorreo envio_;
};

// A small PDF whose page shows the text given (uncompressed, so the text can
// be found in the file). Stands in for the report engine's export.
QByteArray PDFConTexto(const QString& texto) {
    const QByteArray contenido = "BT /F1 12 Tf 72 720 Td (" + texto.toLatin1() + ") Tj ET";
    QList<QByteArray> objetos{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> pos;
    for (int i = 0; i < objetos.size(); ++i) {
        pos.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype p : pos) pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return pdf;
}

// The export engine of the test: the saved report holds the voucher's text;
// the PDF carries it.
class ExportadorPrueba : public MotorExportacion {
public:
    void AbrirReporte(const QString& archivo, int) override {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) throw ErrorLibreria{20545, QStringLiteral("No se puede abrir el reporte"), QString()};
        texto_ = QString::fromLatin1(f.readAll());
    }
    void FormatoExportacion(long t) override { formato_ = t; }
    void ArchivoDestino(const QString& r) override { destino_ = r; }
    void TipoDestino(int) override {}
    void Exportar(bool) override {
        if (formato_ != 31) throw ErrorLibreria{20500, QStringLiteral("Formato no soportado"), QString()};
        QFile f(destino_);
        if (!f.open(QIODevice::WriteOnly)) throw ErrorLibreria{20500, QStringLiteral("No se puede escribir"), QString()};
        f.write(PDFConTexto(texto_));
    }

private:
    QString texto_, destino_;
    long formato_ = 0;
};

struct Aviso {
    QString texto, titulo;
};

class CorreoComprobante : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        RestablecerRegional();
        clsDatos& d = Datos();
        if (d.Conectado()) d.Desconectar();
        prueba::ConectarBaseVacia(d, GetParam());
        if (HasFatalFailure()) return;
        db::CrearEsquema(d);
        UsuarioLogeado = QStringLiteral("juan");
        SeccionEquipo = ArmarSeccionEquipo();
        CadenaDSN = QStringLiteral("DSN=prueba; UID=u; PWD=p");
        const QString base = prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
        privada = base + QStringLiteral("/privada/");
        compartida = base + QStringLiteral("/compartida/");
        prog = base + QStringLiteral("/prog/");
        QDir().mkpath(compartida);
        QDir().mkpath(prog);
        guardado_[0] = qgetenv("TEMP");
        guardado_[1] = qgetenv("TMP");
        guardado_[2] = qgetenv("LUMBRA_CARPETA_TRABAJO");
        qputenv("TEMP", "x");
        qputenv("TMP", compartida.toLocal8Bit());
        qputenv("LUMBRA_CARPETA_TRABAJO", privada.toLocal8Bit());
        conf = base + QStringLiteral("/lumbra.conf");
        EscribirArchivoTexto(conf, {QStringLiteral("[Correo]"), QStringLiteral("ArchivoCA=") + prueba::ServidorSMTP::ArchivoCertificado()});
        qputenv("LUMBRA_CONFIG", conf.toLocal8Bit());
        Ajustes::Recargar();
        anteriorPrograma_ = RutaPrograma;
        RutaPrograma = prog;
        EstablecerFuncionMensaje([this](const QString& t, int estilo, const QString& titulo) {
            avisos.append({t, titulo});
            if ((estilo & 0xF) == EstiloAbortarReintentarIgnorar) return respuesta;
            return RespuestaAceptar;
        });
        reporte::Reporte().Reiniciar();
        // The report engine of the test: a print to a file writes the voucher
        // as text (the saved report) or as a page.
        impresiones.clear();
        reporte::Reporte().EstablecerMotor([this](const reporte::Impresion& i, const QString&) {
            impresiones.push_back(i);
            reporte::clsReporte& r = reporte::Reporte();
            if (i.Destino != r.DestinoArchivo || !escribeArchivos) return;
            const QString destino = r.Propiedad(QStringLiteral("PrintFileName")).toString();
            const QRegularExpression idRe(QStringLiteral("IDCOMPROBANTE\\} = '([^']*)'"));
            const QString id = idRe.match(i.Seleccion).captured(1);
            RecordsetPtr rs = Datos().AbrirRecordsetParametros(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE IDCOMPROBANTE = ?"), {id});
            const double total = rs->Eof() ? 0 : rs->Fields("IMPORTE").Value().toDouble();
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << destino.toStdString();
            f.write(QStringLiteral("Comprobante %1 Total %2").arg(id, QString::number(total)).toLatin1());
            archivosImpresos.append(QFileInfo(destino).fileName() + QLatin1Char(':') +
                                    r.Propiedad(QStringLiteral("PrintFileType")).toString());
        });
        fabricaAnterior_ = EstablecerFabricaMotorExportacion([] { return std::make_unique<ExportadorPrueba>(); });
        EstablecerRelojCorreo([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)); });
    }
    void TearDown() override {
        EstablecerRelojCorreo(nullptr);
        EstablecerFabricaMotorExportacion(fabricaAnterior_);
        reporte::Reporte().EstablecerMotor({});
        reporte::Reporte().Reiniciar();
        EstablecerFuncionMensaje(nullptr);
        RutaPrograma = anteriorPrograma_;
        qunsetenv("LUMBRA_CONFIG");
        Ajustes::Recargar();
        const char* vars[] = {"TEMP", "TMP", "LUMBRA_CARPETA_TRABAJO"};
        for (int i = 0; i < 3; ++i)
            if (guardado_[i].isNull()) qunsetenv(vars[i]); else qputenv(vars[i], guardado_[i]);
        if (Datos().Conectado()) Datos().Desconectar();
    }
    void Ejecutar(const QString& sql) {
        clsDatos& d = Datos();
        const bool ok = d.Ejecutar(sql);
        QString error;
        if (!ok && !d.ConexionActiva().Errors().isEmpty()) error = d.ConexionActiva().Errors().at(0).Descripcion;
        ASSERT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
    }
    void Config(const QString& clave, const QString& valor) {
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (") + Lit(clave) + QLatin1Char(',') + Lit(valor) +
                 QLatin1Char(')'));
    }
    void Plantilla(const QString& activador, bool sinConfirmacion, const QString& mensaje = QStringLiteral("<p>Adjuntamos su comprobante</p>")) {
        Ejecutar(QStringLiteral("INSERT INTO MA_EMAIL (EVENTO, codigoactivador, baja, SinConfirmacion, De, Para, Asunto, Mensaje) VALUES (") +
                 Lit(activador) + QLatin1Char(',') + Lit(activador) + QStringLiteral(",0,") + (sinConfirmacion ? QStringLiteral("1") : QStringLiteral("0")) +
                 QStringLiteral(",'ventas','plantilla@x.com','Su comprobante',") + Lit(mensaje) + QLatin1Char(')'));
    }
    void Contacto(const QString& cuenta, const QString& email, bool pgcb, bool ot, bool oc) {
        auto b = [](bool x) { return x ? QStringLiteral("1") : QStringLiteral("0"); };
        Ejecutar(QStringLiteral("INSERT INTO MA_CONTACTOS (CuentaRel, email, MAILPGCB, MAILOT, MAILOC) VALUES (") + Lit(cuenta) + QLatin1Char(',') +
                 Lit(email) + QLatin1Char(',') + b(pgcb) + QLatin1Char(',') + b(ot) + QLatin1Char(',') + b(oc) + QLatin1Char(')'));
    }
    void Factura(const QString& importe = QStringLiteral("1234.56")) {
        Ejecutar(QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, IMPORTE, MONEDA, CUENTA) "
                                "VALUES ('  FC',") +
                 Lit(kId) + QStringLiteral(",0,'0001','00000012','A','20/03/2026',") + importe + QStringLiteral(",'1','C1')"));
        // The mail prints the type as the print data leave it, right-aligned:
        // the report key is "  FC-A", whose default form is in the program's
        // reports folder.
        QDir().mkpath(prog + QStringLiteral("reports"));
        QFile f(prog + QStringLiteral("reports/  FC-A.rpt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The company's sender account: the loopback server on its port, with a
    // login (a user row of the kind "Otro" would fix the port to 25).
    void Cuenta(quint16 puerto, const QString& clave = QStringLiteral("secreto")) {
        Config(QStringLiteral("email_server"), QStringLiteral("Otro"));
        Config(QStringLiteral("email_usuario"), QStringLiteral("u@x.com"));
        Config(QStringLiteral("email_password"), clave);
        Config(QStringLiteral("email_nombre"), QStringLiteral("Lumbra"));
        Config(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        Config(QStringLiteral("email_puerto"), QString::number(puerto));
    }
    QList<QMap<QString, QString>> FilasLog() {
        QList<QMap<QString, QString>> r;
        RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("select * from V_MA_EMAILMOV order by ID"));
        while (!rs->Eof()) {
            QMap<QString, QString> f;
            for (int i = 0; i < rs->FieldCount(); ++i)
                f[rs->NombreCampo(i).toUpper()] = rs->ValorCampo(i).isNull() ? QStringLiteral("<null>") : rs->ValorCampo(i).toString();
            r.append(f);
            rs->MoveNext();
        }
        return r;
    }
    QString CarpetaEsperada() const { return privada + QStringLiteral("E-MAILS/ENVIOS/14-12-2026/10.20.30/"); }

    QList<Aviso> avisos;
    QStringList archivosImpresos;
    std::vector<reporte::Impresion> impresiones;   // every print the engine was handed
    bool escribeArchivos = true;
    int respuesta = RespuestaAbortar;
    QString privada, compartida, prog, conf;

private:
    QByteArray guardado_[3];
    QString anteriorPrograma_;
    FabricaMotorExportacion fabricaAnterior_;
};

// The parts of a received message, decoded: content type and body.
QList<QPair<QByteArray, QByteArray>> Partes(const QByteArray& mime) {
    QList<QPair<QByteArray, QByteArray>> r;
    const QList<QByteArray> bloques = mime.split('\n');
    QByteArray tipo, cuerpo;
    bool enCuerpo = false, base64 = false;
    auto cerrar = [&] {
        if (!tipo.isEmpty()) r.append({tipo, base64 ? QByteArray::fromBase64(cuerpo) : cuerpo});
        tipo.clear();
        cuerpo.clear();
        enCuerpo = base64 = false;
    };
    for (QByteArray l : bloques) {
        l = l.trimmed();
        if (l.startsWith("--")) {
            cerrar();
            continue;
        }
        if (!enCuerpo) {
            if (l.startsWith("Content-Type:")) tipo = l.mid(13).trimmed();
            else if (l.startsWith("Content-Transfer-Encoding: base64")) base64 = true;
            else if (l.startsWith("Content-ID:")) tipo += " " + l;
            else if (l.isEmpty() && !tipo.isEmpty() && !tipo.startsWith("multipart")) enCuerpo = true;
            continue;
        }
        cuerpo += l + (base64 ? "" : "\n");
    }
    cerrar();
    return r;
}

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
        EXPECT_EQ(ObtieneMailsContacto(QString::fromLatin1(k.tc), QString::fromLatin1(k.cuenta)), QString::fromLatin1(k.esperado))
            << k.tc << " " << k.cuenta;
}

TEST_P(CorreoComprobante, ComprobanteLlegaConSuPDFAlServidor) {
    prueba::OpcionesServidorSMTP o;
    o.Usuario = QStringLiteral("u@x.com");
    o.Clave = QStringLiteral("secreto");
    prueba::ServidorSMTP srv(o);
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    Cuenta(srv.Puerto());
    Factura();
    Plantilla(QStringLiteral("FC"), true);
    Contacto(QStringLiteral("C1"), QStringLiteral("cliente@x.com"), false, false, false);
    Contacto(QStringLiteral("C1"), QStringLiteral("admin@x.com"), false, false, false);

    VentanaSinPantalla v;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
    VerificaeMail(v, cuenta, tc, kId);
    srv.Detener();

    // The voucher went to the HTML copy (deleted afterwards), to the saved
    // report and through the export to the PDF, in the send folder.
    EXPECT_EQ(UltimaCarpetaEnvio(), CarpetaEsperada());
    for (const Aviso& a : avisos) ADD_FAILURE() << "unexpected message: " << a.texto.toStdString();
    ASSERT_GE(archivosImpresos.size(), 2);
    EXPECT_EQ(archivosImpresos.first(), QStringLiteral("C1.htm:22"));
    EXPECT_EQ(archivosImpresos.last(), QStringLiteral("C11.RPT:7"));
    EXPECT_FALSE(QFile::exists(CarpetaEsperada() + QStringLiteral("C1.htm")));
    const QString pdf = CarpetaEsperada() + QStringLiteral("C11.PDF");
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(v.Envio().Adjunto, pdf);
    EXPECT_EQ(v.Envio().Asunto, QStringLiteral("Su comprobante(  FC ") + kId + QLatin1Char(')'));
    EXPECT_EQ(tc, QStringLiteral("  FC"));
    EXPECT_EQ(v.descargas, 1);
    EXPECT_EQ(v.mostrada, 0);

    // One message per recipient of the contacts' list; each holds the HTML
    // body and the PDF with the voucher's number and total.
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Para, (QStringList{QStringLiteral("cliente@x.com"), QStringLiteral("admin@x.com")}));
    EXPECT_EQ(recibidos[0].De, QStringLiteral("u@x.com"));
    const auto partes = Partes(recibidos[0].Datos);
    bool html = false, adjunto = false;
    for (const auto& p : partes) {
        if (p.first.startsWith("text/html")) {
            html = true;
            // The template's text in the comment box counts as typed: escaped.
            EXPECT_TRUE(p.second.startsWith("&lt;p&gt;Adjuntamos&nbsp;su&nbsp;comprobante&lt;/p&gt;<br /><br /><p>Adjuntamos su comprobante</p>"));
            EXPECT_TRUE(p.second.contains("Sofware desarrollado por"));
        }
        if (p.first.startsWith("application/pdf")) {
            adjunto = true;
            EXPECT_TRUE(p.second.startsWith("%PDF-"));
            EXPECT_TRUE(p.second.contains("Comprobante 000100000012A Total 1234.56"));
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
        {"selective print", [&] {
             Ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, DestinoDefault) "
                                     "VALUES ('FC','A',NULL,'',1,'Selectivo')"));
         }},
        // No report engine wrote the saved report: the export has nothing.
        {"no file written", [&] {
             Ejecutar(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
             escribeArchivos = false;
         }},
    };
    for (const Caso& k : casos) {
        k.preparar();
        avisos.clear();
        VentanaSinPantalla v([&](const correo::Mensaje&, const correo::ConfiguracionSMTP&) { ++enviados; });
        QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("FC");
        VerificaeMail(v, cuenta, tc, kId);
        EXPECT_EQ(enviados, 0) << k.nombre;
        EXPECT_EQ(v.mostrada, 0) << k.nombre;
        EXPECT_TRUE(v.Envio().Para.isEmpty()) << k.nombre;
        bool avisado = false;
        for (const Aviso& a : avisos) avisado = avisado || a.texto.startsWith(QStringLiteral("No se gener\u00f3 el archivo del comprobante"));
        EXPECT_TRUE(avisado) << k.nombre;
    }
    EXPECT_TRUE(FilasLog().isEmpty());
}

TEST_P(CorreoComprobante, VentanaLlenaDesdePlantillaYFormatos) {
    Factura();
    Plantilla(QStringLiteral("FCC;FC"), false, QString());
    Ejecutar(QStringLiteral("UPDATE MA_EMAIL SET Mensaje = NULL"));
    struct Caso {
        const char* formato;
        const char* impreso;
        const char* adjunto;
    } casos[] = {
        {"", "C11.RPT:7", "C11.PDF"},
        {"pdf", "C11.RPT:7", "C11.pdf"},
        {"XLS", "C11.XLS:25", "C11.XLS"},
        {"doc", "C11.doc:0", "C11.doc"},
    };
    for (const Caso& k : casos) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'eMail_formatoadjunto'"));
        if (*k.formato) Config(QStringLiteral("eMail_formatoadjunto"), QString::fromLatin1(k.formato));
        archivosImpresos.clear();
        VentanaSinPantalla v;
        QString cuenta = QStringLiteral("  "), tc = QStringLiteral("FC");
        VerificaeMail(v, cuenta, tc, kId);
        // A blank account names the files after the voucher number.
        EXPECT_EQ(cuenta, kId);
        const QString s = kId;
        EXPECT_EQ(archivosImpresos.last(), QString(k.impreso).replace(QStringLiteral("C1"), s)) << k.formato;
        EXPECT_EQ(v.Envio().Adjunto, CarpetaEsperada() + QString(k.adjunto).replace(QStringLiteral("C1"), s)) << k.formato;
        EXPECT_EQ(v.mostrada, 1) << k.formato;
        EXPECT_TRUE(v.Envio().MostrarAntes);
        EXPECT_EQ(v.Envio().De, QStringLiteral("ventas"));
        EXPECT_EQ(v.Envio().Para, QStringLiteral("plantilla@x.com"));
        EXPECT_TRUE(v.Envio().Mensaje.isEmpty());
        EXPECT_EQ(v.pagina, privada + QStringLiteral("PiePag.htm"));
        EXPECT_EQ(v.Envio().ArchivoWeb, privada + QStringLiteral("PiePag.htm"));
    }
    // Every level of the send folder is private.
    for (const QString& nivel : {QStringLiteral("E-MAILS"), QStringLiteral("E-MAILS/ENVIOS"), QStringLiteral("E-MAILS/ENVIOS/14-12-2026"),
                                 QStringLiteral("E-MAILS/ENVIOS/14-12-2026/10.20.30")}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(privada + nivel).constData(), &st), 0) << nivel.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0700u) << nivel.toStdString();
    }
    EXPECT_TRUE(QDir(compartida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter(QStringLiteral("E-MAILS")).isEmpty());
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
    VerificaeMail(v, cuenta, tc, kId);
    EXPECT_TRUE(QDir(ajena).isEmpty());
    EXPECT_TRUE(archivosImpresos.isEmpty());
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos[0].texto.contains(QStringLiteral("no es una carpeta propia")));
}

TEST_P(CorreoComprobante, CertificadoDeRetencionConSuReporte) {
    QFile f(prog + QStringLiteral("RETIBR.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('RETIBR', ") + Lit(prog + QStringLiteral("RETIBR.rpt")) +
             QLatin1Char(')'));
    Ejecutar(QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, IMPORTE, CUENTA) "
                            "VALUES (' IBR',") +
             Lit(kId) + QStringLiteral(",0,'0001','00000012','A','20/03/2026',50,'P1')"));
    Plantilla(QStringLiteral("IBR"), false);
    VentanaSinPantalla v;
    QString cuenta = QStringLiteral("P1"), tc = QStringLiteral("IBR");
    VerificaeMail(v, cuenta, tc, kId);
    const auto& imp = impresiones;
    ASSERT_FALSE(imp.empty());
    for (const auto& i : imp) EXPECT_EQ(i.Archivo, prog + QStringLiteral("RETIBR.rpt"));
    EXPECT_EQ(v.Envio().Adjunto, CarpetaEsperada() + QStringLiteral("P11.PDF"));
    EXPECT_TRUE(QFile::exists(v.Envio().Adjunto));
}

TEST_P(CorreoComprobante, PaginaDeCuentaAlCorreo) {
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, mail) VALUES ('C1', 'cliente@x.com')"));
    Ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, email_usuario) VALUES (") + Lit(Datos().Usuario) + QStringLiteral(", 'yo@x.com')"));
    QDir().mkpath(privada);
    const QString pagina = privada + QStringLiteral("FrmControlDiferenciasPopUp.htm");
    EscribirArchivoTexto(pagina, {QStringLiteral("<html>"), QStringLiteral("<body>Saldo</body>"), QStringLiteral("</html>")});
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

INSTANTIATE_TEST_SUITE_P(Motores, CorreoComprobante, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
