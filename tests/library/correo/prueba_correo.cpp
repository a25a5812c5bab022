#include "PeerSMTP.h"
#include "library/correo/Correo.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra::correo;

namespace {

QString Archivo(const QString& nombre, const QByteArray& contenido) {
    const QString carpeta =
        prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(contenido);
    return ruta;
}

OpcionesMIME Fijas() {
    OpcionesMIME o;
    o.Fecha = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0), QTimeZone::utc());
    o.SemillaLimites = QStringLiteral("s");
    return o;
}

std::string Texto(const QByteArray& b) { return b.toStdString(); }

}  // namespace

TEST(CorreoMIME, MensajeSoloHTML) {
    Mensaje m;
    m.De = QStringLiteral("Envio Automatico<envios@ejemplo.com>");
    m.Para = QStringLiteral("a@b.com");
    m.Asunto = QStringLiteral("Factura N\u00ba 1");
    m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
    EXPECT_EQ(Texto(ArmarMIME(m, Fijas())),
              "From: Envio Automatico <envios@ejemplo.com>\r\n"
              "To: a@b.com\r\n"
              "Subject: =?UTF-8?B?RmFjdHVyYSBOwrogMQ==?=\r\n"
              "Date: 14 Dec 2026 09:30:00 +0000\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/html; charset=\"utf-8\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "\r\n"
              "PHA+SG9sYTwvcD4=\r\n");
}

TEST(CorreoMIME, ImagenesRelacionadasYAdjuntos) {
    const QString logo = Archivo(QStringLiteral("logo.jpg"), "IMG");
    const QString adjunto = Archivo(QStringLiteral("nota.txt"), "abc");
    Mensaje m;
    m.De = QStringLiteral("u@x.com");
    m.Para = QStringLiteral("a@b.com; c@d.com");
    m.Asunto = QStringLiteral("Prueba");
    m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
    m.Relacionadas.append({QStringLiteral("file://") + logo, QStringLiteral("logo.jpg"), QStringLiteral("logo.jpg0")});
    m.Adjuntos.append(adjunto);
    EXPECT_EQ(Texto(ArmarMIME(m, Fijas())),
              "From: u@x.com\r\n"
              "To: a@b.com, c@d.com\r\n"
              "Subject: Prueba\r\n"
              "Date: 14 Dec 2026 09:30:00 +0000\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed;\r\n"
              "\tboundary=\"----=_Lumbra_s_1\"\r\n"
              "\r\n"
              "------=_Lumbra_s_1\r\n"
              "Content-Type: multipart/related; type=\"text/html\";\r\n"
              "\tboundary=\"----=_Lumbra_s_2\"\r\n"
              "\r\n"
              "------=_Lumbra_s_2\r\n"
              "Content-Type: text/html; charset=\"utf-8\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "\r\n"
              "PHA+SG9sYTwvcD4=\r\n"
              "------=_Lumbra_s_2\r\n"
              "Content-Type: image/jpeg; name=\"logo.jpg\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-ID: <logo.jpg0>\r\n"
              "Content-Location: logo.jpg\r\n"
              "\r\n"
              "SU1H\r\n"
              "------=_Lumbra_s_2--\r\n"
              "------=_Lumbra_s_1\r\n"
              "Content-Type: text/plain; name=\"nota.txt\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-Disposition: attachment; filename=\"nota.txt\"\r\n"
              "\r\n"
              "YWJj\r\n"
              "------=_Lumbra_s_1--\r\n");
}

TEST(CorreoMIME, ArchivoIlegibleEsError) {
    for (const QString& ruta : {QString(), QStringLiteral("/no/existe/archivo.pdf"), prueba::CarpetaTemporalPrueba()}) {
        Mensaje m;
        m.De = QStringLiteral("u@x.com");
        m.Para = QStringLiteral("a@b.com");
        m.Adjuntos.append(ruta);
        try {
            ArmarMIME(m, Fijas());
            ADD_FAILURE() << ruta.toStdString();
        } catch (const ErrorCorreo& e) { EXPECT_EQ(e.Numero, ErrorArchivo); }
    }
}

TEST(CorreoMIME, Encabezados) {
    EXPECT_EQ(Texto(CodificarEncabezado(QStringLiteral("Hola"))), "Hola");
    // Long non-ASCII text: several encoded words, none longer than 75, no
    // character split between two words.
    const QString largo = QString(40, QChar(0x00F1));
    const QByteArray c = CodificarEncabezado(largo);
    const QList<QByteArray> palabras = c.split('\n');
    ASSERT_EQ(palabras.size(), 2);
    for (QByteArray p : palabras) {
        p = p.trimmed();
        EXPECT_LE(p.size(), 75);
        EXPECT_TRUE(p.startsWith("=?UTF-8?B?") && p.endsWith("?="));
    }
    EXPECT_EQ(Texto(EncabezadoDirecciones(QStringLiteral("P\u00e9rez<p@x.com>"))), "=?UTF-8?B?UMOpcmV6?= <p@x.com>");
    EXPECT_EQ(Texto(EncabezadoDirecciones(QStringLiteral("S.A. Norte<n@x.com>;"))), "\"S.A. Norte\" <n@x.com>");
    EXPECT_EQ(DireccionesDe(QStringLiteral("Envio<e@x.com>; b@c.com ,, ")),
              (QStringList{QStringLiteral("e@x.com"), QStringLiteral("b@c.com")}));
}

namespace {
Mensaje MensajeSimple() {
    Mensaje m;
    m.De = QStringLiteral("Envio Automatico<u@x.com>");
    m.Para = QStringLiteral("a@b.com;c@d.com");
    m.Asunto = QStringLiteral("Prueba");
    m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
    return m;
}
ConfiguracionSMTP Config(quint16 puerto) {
    ConfiguracionSMTP c;
    c.Servidor = QStringLiteral("127.0.0.1");
    c.Puerto = QString::number(puerto);
    c.Usuario = QStringLiteral("u@x.com");
    c.Clave = QStringLiteral("secreto");
    c.SegundosConexion = 5;
    return c;
}
}  // namespace

TEST(CorreoSMTP, ServidorSinTLSNoRecibeLaClave) {
    // The peer offers AUTH in the clear and no STARTTLS: the login is never
    // sent, and the failure says why.
    for (bool ssl : {false, true}) {
        PeerSMTP peer;
        const Mensaje m = MensajeSimple();
        ConfiguracionSMTP c = Config(peer.Puerto());
        c.SSL = ssl;
        try {
            EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
            ADD_FAILURE() << "sent";
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, ErrorSinTLS) << e.Descripcion.toStdString();
            EXPECT_FALSE(e.Descripcion.contains(QStringLiteral("secreto")));
        }
        peer.Esperar();
        for (const QByteArray& k : peer.comandos) EXPECT_FALSE(k.startsWith("AUTH")) << k.toStdString();
        EXPECT_TRUE(peer.datos.isEmpty());
    }
}

TEST(CorreoSMTP, SinUsuarioNoAutentica) {
    PeerSMTP peer;
    Mensaje m = MensajeSimple();
    ConfiguracionSMTP c = Config(peer.Puerto());
    c.Usuario.clear();
    c.Clave.clear();
    EXPECT_NO_THROW(EnviarSMTP(m, ArmarMIME(m, Fijas()), c));
    peer.Esperar();
    for (const QByteArray& k : peer.comandos) EXPECT_FALSE(k.startsWith("AUTH")) << k.toStdString();
}

TEST(CorreoSMTP, DestinatarioRechazado) {
    GuionSMTP g;
    g.respuestaRcpt = "550 5.1.1 No such user";
    PeerSMTP peer(g);
    const Mensaje m = MensajeSimple();
    ConfiguracionSMTP c = Config(peer.Puerto());
    c.Usuario.clear();
    try {
        EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
        ADD_FAILURE() << "sent";
    } catch (const ErrorCorreo& e) { EXPECT_EQ(e.Numero, ErrorEnvioSMTP); }
    peer.Esperar();
    EXPECT_TRUE(peer.datos.isEmpty());
}

// Against a real server on loopback: STARTTLS on a certificate of the test
// and AUTH.
TEST(CorreoSMTP, ConTLSYAutenticacion) {
    prueba::OpcionesServidorSMTP o;
    o.Usuario = QStringLiteral("u@x.com");
    o.Clave = QStringLiteral("secreto");
    o.RechazarDestinatarios = {QStringLiteral("nadie@b.com")};
    prueba::ServidorSMTP srv(o);
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    ConfiguracionSMTP c = Config(srv.Puerto());
    c.ArchivoCA = prueba::ServidorSMTP::ArchivoCertificado();

    // The message arrives byte for byte, to each recipient.
    const Mensaje m = MensajeSimple();
    const QByteArray mime = ArmarMIME(m, Fijas());
    EXPECT_NO_THROW(EnviarSMTP(m, mime, c));

    struct Caso {
        const char* nombre;
        QString clave, para;
        bool confiarCertificado;
        long numero;
    } casos[] = {
        {"login refused", QStringLiteral("malo"), QStringLiteral("a@b.com"), true, ErrorEnvioSMTP},
        {"recipient refused", QStringLiteral("secreto"), QStringLiteral("nadie@b.com"), true, ErrorEnvioSMTP},
        {"certificate not trusted", QStringLiteral("secreto"), QStringLiteral("a@b.com"), false, ErrorCertificado},
    };
    for (const Caso& k : casos) {
        ConfiguracionSMTP x = c;
        x.Clave = k.clave;
        if (!k.confiarCertificado) x.ArchivoCA.clear();
        Mensaje y = m;
        y.Para = k.para;
        try {
            EnviarSMTP(y, ArmarMIME(y, Fijas()), x);
            ADD_FAILURE() << k.nombre << ": sent";
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, k.numero) << k.nombre << ": " << e.Descripcion.toStdString();
            EXPECT_FALSE(e.Descripcion.contains(k.clave)) << k.nombre;
        }
    }
    srv.Detener();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Datos, mime);
    EXPECT_EQ(recibidos[0].De, QStringLiteral("u@x.com"));
    EXPECT_EQ(recibidos[0].Para, (QStringList{QStringLiteral("a@b.com"), QStringLiteral("c@d.com")}));
    // The untrusted certificate got no login at all.
    EXPECT_EQ(srv.Autenticaciones(),
              (QStringList{QStringLiteral("OK PLAIN u@x.com"), QStringLiteral("FALLO PLAIN u@x.com"),
                           QStringLiteral("OK PLAIN u@x.com")}));
}

TEST(CorreoMIME, SaltosDeLineaNoLleganAUnEncabezado) {
    Mensaje m = MensajeSimple();
    m.Asunto = QStringLiteral("Factura\r\nBcc: espia@x.com");
    const QByteArray mime = ArmarMIME(m, Fijas());
    EXPECT_TRUE(mime.contains("Subject: Factura Bcc: espia@x.com\r\n"));
    EXPECT_FALSE(mime.contains("\r\nBcc:"));
    for (QString Mensaje::*campo : {&Mensaje::De, &Mensaje::Para}) {
        Mensaje x = MensajeSimple();
        x.*campo += QStringLiteral("\r\nBcc: espia@x.com");
        try {
            ArmarMIME(x, Fijas());
            ADD_FAILURE() << "built";
        } catch (const ErrorCorreo& e) { EXPECT_EQ(e.Numero, ErrorDireccion); }
        try {
            EnviarSMTP(x, QByteArray("x"), Config(1));
            ADD_FAILURE() << "sent";
        } catch (const ErrorCorreo& e) { EXPECT_EQ(e.Numero, ErrorDireccion); }
    }
    // A display name with a line break is refused alike.
    Mensaje n = MensajeSimple();
    n.De = QStringLiteral("Envio\nBcc: x@y.com<u@x.com>");
    EXPECT_THROW(ArmarMIME(n, Fijas()), ErrorCorreo);
}

TEST(CorreoSMTP, ErroresAntesDelServidor) {
    const Mensaje m = MensajeSimple();
    quint16 libre = 0;
    {
        PeerSMTP p;  // a port that nobody listens on once the peer is gone
        libre = p.Puerto();
        ConfiguracionSMTP c = Config(libre);
        c.Usuario.clear();
        EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
    }
    struct Caso {
        const char* nombre;
        QString de, servidor, puerto;
        long numero;
    } casos[] = {
        {"sin remitente", QString(), QStringLiteral("127.0.0.1"), QString::number(libre), ErrorFaltaRemitente},
        {"sin servidor", QStringLiteral("u@x.com"), QString(), QStringLiteral("25"), ErrorSinConexion},
        {"puerto cerrado", QStringLiteral("u@x.com"), QStringLiteral("127.0.0.1"), QString::number(libre),
         ErrorSinConexion},
        {"puerto no numerico", QStringLiteral("u@x.com"), QStringLiteral("127.0.0.1"), QStringLiteral("x"),
         ErrorSinConexion},
    };
    for (const Caso& k : casos) {
        Mensaje x = m;
        x.De = k.de;
        ConfiguracionSMTP c = Config(0);
        c.Servidor = k.servidor;
        c.Puerto = k.puerto;
        try {
            EnviarSMTP(x, ArmarMIME(x, Fijas()), c);
            ADD_FAILURE() << k.nombre;
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, k.numero) << k.nombre << ": " << e.Descripcion.toStdString();
        }
    }
}
