#include "library/correo/Correo.h"
#include "PeerSMTP.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra::correo;

namespace {

QString Archivo(const QString& nombre, const QByteArray& contenido) {
    const QString carpeta = prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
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
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, ErrorArchivo);
        }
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

TEST(CorreoSMTP, EnviaConAutenticacionAlServidor) {
    PeerSMTP peer;
    const Mensaje m = MensajeSimple();
    const QByteArray mime = ArmarMIME(m, Fijas());
    EXPECT_NO_THROW(EnviarSMTP(m, mime, Config(peer.Puerto())));
    peer.Esperar();
    EXPECT_EQ(peer.datos, mime);
    QList<QByteArray> sinEhlo;
    for (const QByteArray& c : peer.comandos)
        if (!c.startsWith("EHLO")) sinEhlo.append(c);
    const QByteArray credencial = QByteArray("\0u@x.com\0secreto", 16).toBase64();
    const bool conRespuestaInicial = sinEhlo.value(0) == "AUTH PLAIN " + credencial;
    const QList<QByteArray> esperado =
        conRespuestaInicial
            ? QList<QByteArray>{"AUTH PLAIN " + credencial, "MAIL FROM:<u@x.com>", "RCPT TO:<a@b.com>", "RCPT TO:<c@d.com>", "DATA", "QUIT"}
            : QList<QByteArray>{"AUTH PLAIN", credencial, "MAIL FROM:<u@x.com>", "RCPT TO:<a@b.com>", "RCPT TO:<c@d.com>", "DATA", "QUIT"};
    EXPECT_EQ(sinEhlo, esperado);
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

TEST(CorreoSMTP, DestinatarioRechazadoNoMuestraLaClave) {
    GuionSMTP g;
    g.respuestaRcpt = "550 5.1.1 No such user";
    PeerSMTP peer(g);
    const Mensaje m = MensajeSimple();
    try {
        EnviarSMTP(m, ArmarMIME(m, Fijas()), Config(peer.Puerto()));
        ADD_FAILURE() << "sent";
    } catch (const ErrorCorreo& e) {
        EXPECT_EQ(e.Numero, ErrorEnvioSMTP);
        EXPECT_FALSE(e.Descripcion.contains(QStringLiteral("secreto")));
    }
    peer.Esperar();
    EXPECT_TRUE(peer.datos.isEmpty());
}

TEST(CorreoSMTP, LoginRechazado) {
    GuionSMTP g;
    g.respuestaAuth = "535 5.7.8 Authentication credentials invalid";
    PeerSMTP peer(g);
    const Mensaje m = MensajeSimple();
    try {
        EnviarSMTP(m, ArmarMIME(m, Fijas()), Config(peer.Puerto()));
        ADD_FAILURE() << "sent";
    } catch (const ErrorCorreo& e) {
        EXPECT_EQ(e.Numero, ErrorEnvioSMTP);
        EXPECT_FALSE(e.Descripcion.contains(QStringLiteral("secreto")));
    }
}

TEST(CorreoSMTP, SSLPedidoSinSTARTTLSNoEntregaLaClave) {
    GuionSMTP g;
    PeerSMTP peer(g);
    const Mensaje m = MensajeSimple();
    ConfiguracionSMTP c = Config(peer.Puerto());
    c.SSL = true;
    try {
        EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
        ADD_FAILURE() << "sent";
    } catch (const ErrorCorreo& e) {
        EXPECT_EQ(e.Numero, ErrorEnvioSMTP);
    }
    peer.Esperar();
    for (const QByteArray& k : peer.comandos) EXPECT_FALSE(k.startsWith("AUTH")) << k.toStdString();
}

TEST(CorreoSMTP, ErroresAntesDelServidor) {
    const Mensaje m = MensajeSimple();
    quint16 libre = 0;
    {
        PeerSMTP p;   // a port that nobody listens on once the peer is gone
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
        {"puerto cerrado", QStringLiteral("u@x.com"), QStringLiteral("127.0.0.1"), QString::number(libre), ErrorSinConexion},
        {"puerto no numerico", QStringLiteral("u@x.com"), QStringLiteral("127.0.0.1"), QStringLiteral("x"), ErrorSinConexion},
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
