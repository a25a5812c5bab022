/*
 * Tests the mail library in two groups. The first covers ArmarMIME's exact output under fixed
 * options, header encoding, and the address functions LeerDirecciones, DireccionesDe,
 * EncabezadoDirecciones and TextoDireccion. The second covers EnviarSMTP against three kinds of
 * peer: the scripted PeerSMTP for chosen replies, prueba::ServidorSMTP for STARTTLS, direct TLS
 * and login, and prueba::ServidorMudo, which never speaks. Send tests check the ErrorCorreo number
 * and description, and that the password never appears in the description. They read what the peer
 * recorded only after Esperar or Detener has ended its session.
 */
#include "PeerSMTP.h"
#include "library/correo/Correo.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra::correo;

namespace {

// Writes the content into a fresh uuid-named subfolder of the test folder, so files with the same
// name in different tests never collide, and returns the full path.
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
    o.IdUnico = QStringLiteral("m");
    return o;
}

// std::string makes gtest print both texts in full when a comparison fails.
std::string Texto(const QByteArray& b) { return b.toStdString(); }

}  // namespace

TEST(CorreoMIME, MensajeSoloHTML) {
    Mensaje m;
    m.De = QStringLiteral("Envio Automatico<envios@ejemplo.com>");
    m.Para = QStringLiteral("a@b.com");
    m.Asunto = QStringLiteral("Factura N\u00ba 1");
    m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
    // A lone HTML body gives a single part with no multipart. The name glued to "<" gains a space,
    // and the non-ASCII subject becomes an encoded word.
    EXPECT_EQ(Texto(ArmarMIME(m, Fijas())),
              "From: Envio Automatico <envios@ejemplo.com>\r\n"
              "To: a@b.com\r\n"
              "Subject: =?UTF-8?B?RmFjdHVyYSBOwrogMQ==?=\r\n"
              "Date: 14 Dec 2026 09:30:00 +0000\r\n"
              "Message-ID: <m@ejemplo.com>\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/html; charset=\"utf-8\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "\r\n"
              "PHA+SG9sYTwvcD4=\r\n");
}

// Expected nesting: multipart/mixed (boundary _1) holds multipart/related (_2) with the HTML and
// the image, then the attachment. Boundaries are numbered in the order they open.
TEST(CorreoMIME, ImagenesRelacionadasYAdjuntos) {
    const QString logo = Archivo(QStringLiteral("logo.jpg"), "IMG");
    const QString adjunto = Archivo(QStringLiteral("nota.txt"), "abc");
    Mensaje m;
    m.De = QStringLiteral("u@x.com");
    m.Para = QStringLiteral("a@b.com; c@d.com");
    m.Asunto = QStringLiteral("Prueba");
    m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
    // The three fields end up, in the expected text, as the file read, Content-Location "logo.jpg"
    // and Content-ID "<logo.jpg0>"; the ".jpg" name yields image/jpeg.
    m.Relacionadas.append({QStringLiteral("file://") + logo, QStringLiteral("logo.jpg"), QStringLiteral("logo.jpg0")});
    m.Adjuntos.append(adjunto);
    // The "; " between recipients comes out as ", " in the To header.
    EXPECT_EQ(Texto(ArmarMIME(m, Fijas())),
              "From: u@x.com\r\n"
              "To: a@b.com, c@d.com\r\n"
              "Subject: Prueba\r\n"
              "Date: 14 Dec 2026 09:30:00 +0000\r\n"
              "Message-ID: <m@x.com>\r\n"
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

// Every message carries one Date and one Message-ID of its own, unique on
// the sender's domain; a sender without a domain still gets a well-formed one.
TEST(CorreoMIME, CadaMensajeLlevaFechaEIdentificadorPropio) {
    struct Caso {
        const char* de;
        const char* dominio;  // nullptr: any
    } casos[] = {
        {"Envio Automatico<envios@ejemplo.com>", "ejemplo.com"},
        {"\"P\xc3\xa9rez, Juan\" <juan@Ventas.Empresa.com.ar>", "ventas.empresa.com.ar"},
        {"u@x.com", "x.com"},
        {"ventas", nullptr},
    };
    for (const Caso& k : casos) {
        Mensaje m;
        m.De = QString::fromUtf8(k.de);
        m.Para = QStringLiteral("a@b.com");
        m.Asunto = QStringLiteral("Factura");
        m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
        QStringList vistos;
        // Builds twice with default options, not Fijas, so the two Message-IDs must differ and
        // each Date must parse as RFC 2822.
        for (int vez = 0; vez < 2; ++vez) {
            const QByteArray mime = ArmarMIME(m);
            const QStringList ids = prueba::CamposEncabezado(mime, "Message-ID");
            const QStringList fechas = prueba::CamposEncabezado(mime, "Date");
            ASSERT_EQ(ids.size(), 1) << k.de;
            ASSERT_EQ(fechas.size(), 1) << k.de;
            EXPECT_TRUE(QDateTime::fromString(fechas[0], Qt::RFC2822Date).isValid()) << fechas[0].toStdString();
            // With nullptr, any dot-separated host name passes; "ventas" has no "@" to take a
            // domain from.
            const QString dominio = k.dominio ? QRegularExpression::escape(QString::fromLatin1(k.dominio))
                                              : QStringLiteral("[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*");
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[A-Za-z0-9.]+@") + dominio + QStringLiteral(">$"))
                            .match(ids[0])
                            .hasMatch())
                << k.de << ": " << ids[0].toStdString();
            vistos << ids[0];
        }
        EXPECT_NE(vistos[0], vistos[1]) << k.de;
    }
}

TEST(CorreoMIME, ArchivoIlegibleEsError) {
    // Three unreadable attachments (an empty path, a missing file and a directory) must each throw
    // ErrorArchivo instead of producing text.
    for (const QString& ruta : {QString(), QStringLiteral("/no/existe/archivo.pdf"), prueba::CarpetaTemporalPrueba()}) {
        Mensaje m;
        m.De = QStringLiteral("u@x.com");
        m.Para = QStringLiteral("a@b.com");
        m.Adjuntos.append(ruta);
        try {
            ArmarMIME(m, Fijas());
            // Reached only if ArmarMIME returned normally.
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
        // trimmed drops the CR and the folding space so only the word itself is measured.
        p = p.trimmed();
        EXPECT_LE(p.size(), 75);
        EXPECT_TRUE(p.startsWith("=?UTF-8?B?") && p.endsWith("?="));
    }
    EXPECT_EQ(Texto(EncabezadoDirecciones(QStringLiteral("P\u00e9rez<p@x.com>"))), "=?UTF-8?B?UMOpcmV6?= <p@x.com>");
    // The dots in the name force quoting, and the trailing ";" adds no empty mailbox.
    EXPECT_EQ(Texto(EncabezadoDirecciones(QStringLiteral("S.A. Norte<n@x.com>;"))), "\"S.A. Norte\" <n@x.com>");
    // Empty pieces between separators and trailing blanks are skipped, and only the addresses come
    // back.
    EXPECT_EQ(DireccionesDe(QStringLiteral("Envio<e@x.com>; b@c.com ,, ")),
              (QStringList{QStringLiteral("e@x.com"), QStringLiteral("b@c.com")}));
}

// Address lists as people write them: a display name may hold "," ";" "<"
// or quotes; the list splits only outside quotes, angle brackets and
// comments; the envelope gets the addresses alone and the header the names
// as the standard writes them.
TEST(CorreoMIME, DireccionesComoSeEscriben) {
    // texto is the list as typed; buzones is what LeerDirecciones must return, as name and address
    // pairs, with an empty name for a bare address; encabezado is the expected header text.
    struct Caso {
        QString texto;
        QList<QPair<QString, QString>> buzones;  // name, address
        QByteArray encabezado;
    } casos[] = {
        {QStringLiteral("\"P\u00e9rez, Juan\" <jp@example.com>"),
         {{QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("jp@example.com")}},
         "=?UTF-8?B?UMOpcmV6LCBKdWFu?= <jp@example.com>"},
        // Written without quotes: the piece without an address is part of the name.
        {QStringLiteral("P\u00e9rez, Juan <jp@example.com>"),
         {{QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("jp@example.com")}},
         "=?UTF-8?B?UMOpcmV6LCBKdWFu?= <jp@example.com>"},
        {QStringLiteral("\"Norte; Sur\" <n@x.com>; ana@x.com, \"A <B>\" <b@x.com>"),
         {{QStringLiteral("Norte; Sur"), QStringLiteral("n@x.com")},
          {QString(), QStringLiteral("ana@x.com")},
          {QStringLiteral("A <B>"), QStringLiteral("b@x.com")}},
         "\"Norte; Sur\" <n@x.com>, ana@x.com, \"A <B>\" <b@x.com>"},
        {QStringLiteral("\"Dice \\\"hola\\\" \\\\ chau\" <q@x.com>"),
         {{QStringLiteral("Dice \"hola\" \\ chau"), QStringLiteral("q@x.com")}},
         "\"Dice \\\"hola\\\" \\\\ chau\" <q@x.com>"},
        {QStringLiteral("j@x.com (Juan, Ventas)"),
         {{QStringLiteral("Juan, Ventas"), QStringLiteral("j@x.com")}},
         "\"Juan, Ventas\" <j@x.com>"},
        {QStringLiteral("Juan (Ventas) <j@x.com>"),
         {{QStringLiteral("Juan (Ventas)"), QStringLiteral("j@x.com")}},
         "\"Juan (Ventas)\" <j@x.com>"},
        {QStringLiteral(" a@x.com ,b@x.com;; "),
         {{QString(), QStringLiteral("a@x.com")}, {QString(), QStringLiteral("b@x.com")}},
         "a@x.com, b@x.com"},
        {QStringLiteral("Envio Automatico<e@x.com>"),
         {{QStringLiteral("Envio Automatico"), QStringLiteral("e@x.com")}},
         "Envio Automatico <e@x.com>"},
    };
    // Each case is checked three ways: parsed mailboxes, envelope addresses alone (the second
    // member of each pair), and the header text.
    for (const Caso& k : casos) {
        QList<QPair<QString, QString>> leidos;
        for (const Buzon& b : LeerDirecciones(k.texto)) leidos.append({b.Nombre, b.Direccion});
        EXPECT_EQ(leidos, k.buzones) << k.texto.toStdString();
        QStringList direcciones;
        for (const auto& b : k.buzones) direcciones.append(b.second);
        EXPECT_EQ(DireccionesDe(k.texto), direcciones) << k.texto.toStdString();
        EXPECT_EQ(Texto(EncabezadoDirecciones(k.texto)), Texto(k.encabezado)) << k.texto.toStdString();
    }
    // A mailbox made of a name and an address reads back as that name and
    // address, whatever the name holds.
    for (const QString& nombre :
         {QStringLiteral("Juan"), QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("Ventas; Norte <Sur>"),
          QStringLiteral("Dice \"hola\""), QStringLiteral("a\\b"), QStringLiteral("S.A. (Norte)")}) {
        // Round trip: whatever TextoDireccion writes for a name, LeerDirecciones must read back
        // the same name and address as a single mailbox.
        const QList<Buzon> b = LeerDirecciones(TextoDireccion(nombre, QStringLiteral("u@x.com")));
        ASSERT_EQ(b.size(), 1) << nombre.toStdString();
        EXPECT_EQ(b[0].Nombre, nombre);
        EXPECT_EQ(b[0].Direccion, QStringLiteral("u@x.com"));
    }
    // A plain name stays unquoted with no space before "<"; a comma in the name makes
    // TextoDireccion quote it.
    EXPECT_EQ(TextoDireccion(QStringLiteral("Juan"), QStringLiteral("j@x.com")), QStringLiteral("Juan<j@x.com>"));
    EXPECT_EQ(TextoDireccion(QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("j@x.com")),
              QStringLiteral("\"P\u00e9rez, Juan\"<j@x.com>"));
}

// A long list of recipients is folded between its addresses: no header line
// grows past what servers take, and the list unfolded is the list given.
TEST(CorreoMIME, ListaLargaDeDestinatariosSePliegaEntreDirecciones) {
    QStringList para;
    QList<QPair<QString, QString>> esperados;
    // Thirty long addresses, with names cycling by i % 3. For example, i = 4 gives "Taller 4", i =
    // 5 gives no name, and i = 6 gives "Pérez, Juan 6", which needs both quoting and encoding.
    for (int i = 1; i <= 30; ++i) {
        const QString dir = QStringLiteral("responsable.taller.numero%1@empresa-cliente-ejemplo.com.ar").arg(i);
        const QString nombre = i % 3 == 0   ? QStringLiteral("P\u00e9rez, Juan %1").arg(i)
                               : i % 3 == 1 ? QStringLiteral("Taller %1").arg(i)
                                            : QString();
        para << TextoDireccion(nombre, dir);
        esperados.append({nombre, dir});
    }
    Mensaje m;
    m.De = QStringLiteral("Envio Automatico<envios@ejemplo.com>");
    // Joined with ';' so the library must split them and rejoin them, folded, in the header.
    m.Para = para.join(QLatin1Char(';'));
    m.Asunto = QStringLiteral("Orden");
    m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
    const QByteArray mime = ArmarMIME(m, Fijas());
    // The header block is everything before the first blank line; each physical line, without its
    // CR, must stay within 78 characters.
    for (const QByteArray& l : mime.left(mime.indexOf("\r\n\r\n")).split('\n')) {
        const QByteArray linea = l.endsWith('\r') ? l.chopped(1) : l;
        EXPECT_LE(linea.size(), 78) << linea.toStdString();
    }
    // CamposEncabezado yields the field value; there must be exactly one To field, and its text is
    // parsed back into mailboxes.
    const QStringList campos = prueba::CamposEncabezado(mime, "To");
    ASSERT_EQ(campos.size(), 1);
    const QByteArray to = campos[0].toLatin1();
    QList<QPair<QString, QString>> leidos;
    for (const Buzon& b : LeerDirecciones(QString::fromLatin1(to))) leidos.append({b.Nombre, b.Direccion});
    ASSERT_EQ(leidos.size(), esperados.size()) << to.toStdString();
    for (qsizetype i = 0; i < leidos.size(); ++i) {
        EXPECT_EQ(leidos[i].second, esperados[i].second);
        // Encoded names stay encoded words in the header; the others read back as given.
        if (!leidos[i].first.startsWith(QLatin1String("=?"))) { EXPECT_EQ(leidos[i].first, esperados[i].first); }
    }
}

namespace {
// Two recipients separated by ';' and a sender with a display name; the send tests below build on
// this.
Mensaje MensajeSimple() {
    Mensaje m;
    m.De = QStringLiteral("Envio Automatico<u@x.com>");
    m.Para = QStringLiteral("a@b.com;c@d.com");
    m.Asunto = QStringLiteral("Prueba");
    m.CuerpoHTML = QStringLiteral("<p>Hola</p>");
    return m;
}
// Points at loopback on the given port, sets a login, and waits at most 5 s. Tests clear Usuario
// when no login should be attempted.
ConfiguracionSMTP Config(quint16 puerto) {
    ConfiguracionSMTP c;
    c.Servidor = QStringLiteral("127.0.0.1");
    c.Puerto = QString::number(puerto);
    c.Usuario = QStringLiteral("u@x.com");
    c.Clave = QStringLiteral("secreto");
    c.SegundosEspera = 5;
    return c;
}
}  // namespace

TEST(CorreoSMTP, ServidorSinTLSNoRecibeLaClave) {
    // The peer offers AUTH in the clear and no STARTTLS: the login is never
    // sent, and the failure says why.
    for (bool ssl : {false, true}) {
        // The default script offers AUTH PLAIN in the clear and never STARTTLS.
        PeerSMTP peer;
        const Mensaje m = MensajeSimple();
        ConfiguracionSMTP c = Config(peer.Puerto());
        c.SSL = ssl;
        try {
            // With SSL off or on, the library must stop before AUTH and throw ErrorSinTLS.
            EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
            ADD_FAILURE() << "sent";
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, ErrorSinTLS) << e.Descripcion.toStdString();
            EXPECT_FALSE(e.Descripcion.contains(QStringLiteral("secreto")));
        }
        // Esperar ends the peer's session, after which comandos and datos are complete.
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
    // AUTH is offered, yet with no user the send must succeed without logging in.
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
    } catch (const ErrorCorreo& e) {
        EXPECT_EQ(e.Numero, ErrorDestinatarioRechazado);
        EXPECT_TRUE(e.Descripcion.contains(QStringLiteral("a@b.com"))) << e.Descripcion.toStdString();
        EXPECT_TRUE(e.Descripcion.contains(QStringLiteral("550 5.1.1 No such user"))) << e.Descripcion.toStdString();
    }
    peer.Esperar();
    // A refused recipient ends the send before DATA, so the peer holds no message body.
    EXPECT_TRUE(peer.datos.isEmpty());
}

// What the server refused, told by the command it answered with an error:
// the sender, the message (at DATA or after it), or the connection it closed
// instead of answering. Each text names the server and quotes its reply.
TEST(CorreoSMTP, RechazosSegunElComandoQueLosRecibio) {
    // Each guion changes one reply of the default script through a designated initializer;
    // llegaronDatos says whether the body reached the peer.
    struct Caso {
        const char* nombre;
        GuionSMTP guion;
        long numero;
        QString texto;  // after "El servidor de correo 127.0.0.1 (puerto N)" or in full
        bool llegaronDatos;
    } casos[] = {
        {"sender refused",
         {.respuestaMail = "550 5.7.1 Sender rejected"},
         ErrorRemitenteRechazado,
         QStringLiteral(" rechaz\u00f3 al remitente u@x.com: 550 5.7.1 Sender rejected"),
         false},
        {"DATA refused",
         {.respuestaData = "554 5.3.0 No data today"},
         ErrorMensajeRechazado,
         QStringLiteral(" rechaz\u00f3 el mensaje: 554 5.3.0 No data today"),
         false},
        {"message refused after its end",
         {.respuestaFinDatos = "552 5.3.4 Message too big"},
         ErrorMensajeRechazado,
         QStringLiteral(" rechaz\u00f3 el mensaje: 552 5.3.4 Message too big"),
         true},
        {"connection closed at MAIL",
         {.cortarEn = "MAIL"},
         ErrorSinConexion,
         QStringLiteral("Se cort\u00f3 la conexi\u00f3n con el servidor de correo 127.0.0.1 (puerto "),
         false},
    };
    for (const Caso& k : casos) {
        PeerSMTP peer(k.guion);
        const Mensaje m = MensajeSimple();
        ConfiguracionSMTP c = Config(peer.Puerto());
        c.Usuario.clear();
        // Error texts other than a closed connection are expected as exactly this prefix followed
        // by texto.
        const QString servidor = QStringLiteral("El servidor de correo 127.0.0.1 (puerto ") +
                                 QString::number(peer.Puerto()) + QLatin1Char(')');
        try {
            EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
            ADD_FAILURE() << k.nombre << ": sent";
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, k.numero) << k.nombre << ": " << e.Descripcion.toStdString();
            // The closed-connection text continues past the port, so only its start is compared.
            if (k.numero == ErrorSinConexion)
                EXPECT_TRUE(e.Descripcion.startsWith(k.texto)) << k.nombre << ": " << e.Descripcion.toStdString();
            else
                EXPECT_EQ(e.Descripcion, servidor + k.texto) << k.nombre;
        }
        peer.Esperar();
        // Only the end-of-data refusal lets the body reach the peer; a refused DATA never enters
        // data mode.
        EXPECT_EQ(peer.datos.isEmpty(), !k.llegaronDatos) << k.nombre;
    }
}

// Against a real server on loopback: STARTTLS on a certificate of the test
// and AUTH.
TEST(CorreoSMTP, ConTLSYAutenticacion) {
    prueba::OpcionesServidorSMTP o = prueba::ConLogin();
    o.RechazarDestinatarios = {QStringLiteral("nadie@b.com")};
    prueba::ServidorSMTP srv(o);
    ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
    ConfiguracionSMTP c = Config(srv.Puerto());
    // Trusting the test certificate lets the STARTTLS verification pass.
    c.ArchivoCA = prueba::ServidorSMTP::ArchivoCertificado();

    // The message arrives byte for byte, to each recipient.
    const Mensaje m = MensajeSimple();
    const QByteArray mime = ArmarMIME(m, Fijas());
    // This first send succeeds and is the only message the server should hold at the end.
    EXPECT_NO_THROW(EnviarSMTP(m, mime, c));

    // Each cause with its own number, its text naming the server (and the
    // recipient the server refused).
    struct Caso {
        const char* nombre;
        QString clave, para;
        bool confiarCertificado;
        long numero;
        QString texto;
    } casos[] = {
        {"login refused", QStringLiteral("malo"), QStringLiteral("a@b.com"), true, ErrorEnvioSMTP,
         QStringLiteral("rechaz\u00f3 el usuario o la contrase\u00f1a")},
        {"recipient refused", QStringLiteral("secreto"), QStringLiteral("\"Nadie, N\" <nadie@b.com>"), true,
         ErrorDestinatarioRechazado, QStringLiteral("rechaz\u00f3 al destinatario nadie@b.com: 550")},
        {"certificate not trusted", QStringLiteral("secreto"), QStringLiteral("a@b.com"), false, ErrorCertificado,
         QStringLiteral("El certificado del servidor de correo 127.0.0.1 (puerto ") + QString::number(srv.Puerto()) +
             QStringLiteral(") no es de confianza")},
    };
    for (const Caso& k : casos) {
        // Each case copies the working configuration and message and changes a single thing: the
        // password, the recipient or trust in the certificate.
        ConfiguracionSMTP x = c;
        x.Clave = k.clave;
        // With no CA file, the test certificate is not trusted and the send must fail with
        // ErrorCertificado.
        if (!k.confiarCertificado) x.ArchivoCA.clear();
        Mensaje y = m;
        y.Para = k.para;
        try {
            EnviarSMTP(y, ArmarMIME(y, Fijas()), x);
            ADD_FAILURE() << k.nombre << ": sent";
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, k.numero) << k.nombre << ": " << e.Descripcion.toStdString();
            EXPECT_TRUE(e.Descripcion.contains(k.texto)) << k.nombre << ": " << e.Descripcion.toStdString();
            EXPECT_TRUE(e.Descripcion.contains(QStringLiteral("127.0.0.1"))) << k.nombre;
            // The password of each case, including the wrong one, must never appear in the
            // description.
            EXPECT_FALSE(e.Descripcion.contains(k.clave)) << k.nombre;
        }
    }
    // Detener ends the server before its records are read.
    srv.Detener();
    const auto recibidos = srv.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0].Datos, mime);
    EXPECT_EQ(recibidos[0].De, QStringLiteral("u@x.com"));
    // The envelope carries the two addresses of MensajeSimple's Para, in order.
    EXPECT_EQ(recibidos[0].Para, (QStringList{QStringLiteral("a@b.com"), QStringLiteral("c@d.com")}));
    // The untrusted certificate got no login at all.
    EXPECT_EQ(srv.Autenticaciones(),
              (QStringList{QStringLiteral("OK PLAIN u@x.com"), QStringLiteral("FALLO PLAIN u@x.com"),
                           QStringLiteral("OK PLAIN u@x.com")}));
}

TEST(CorreoMIME, SaltosDeLineaNoLleganAUnEncabezado) {
    Mensaje m = MensajeSimple();
    // The CR LF in the subject must become a space, so no Bcc header line is created.
    m.Asunto = QStringLiteral("Factura\r\nBcc: espia@x.com");
    const QByteArray mime = ArmarMIME(m, Fijas());
    EXPECT_TRUE(mime.contains("Subject: Factura Bcc: espia@x.com\r\n"));
    EXPECT_FALSE(mime.contains("\r\nBcc:"));
    // A line break in the sender or the recipients must throw ErrorDireccion, both when building
    // the MIME text and when sending.
    for (QString Mensaje::*campo : {&Mensaje::De, &Mensaje::Para}) {
        Mensaje x = MensajeSimple();
        x.*campo += QStringLiteral("\r\nBcc: espia@x.com");
        try {
            ArmarMIME(x, Fijas());
            ADD_FAILURE() << "built";
        } catch (const ErrorCorreo& e) { EXPECT_EQ(e.Numero, ErrorDireccion); }
        try {
            // Port 1 is never contacted: ErrorDireccion rather than ErrorSinConexion shows the
            // addresses are checked before connecting.
            EnviarSMTP(x, QByteArray("x"), Config(1));
            ADD_FAILURE() << "sent";
        } catch (const ErrorCorreo& e) { EXPECT_EQ(e.Numero, ErrorDireccion); }
    }
    // A display name with a line break is refused alike.
    Mensaje n = MensajeSimple();
    // A line break inside a display name must also throw instead of being carried into the header.
    n.De = QStringLiteral("Envio\nBcc: x@y.com<u@x.com>");
    EXPECT_THROW(ArmarMIME(n, Fijas()), ErrorCorreo);
}

TEST(CorreoSMTP, ErroresAntesDelServidor) {
    const Mensaje m = MensajeSimple();
    quint16 libre = 0;
    {
        // The send below completes the peer's only session, so the destructor joins at once rather
        // than waiting up to 15 s for a connection. After the scope nobody listens on libre.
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
            // The error may come from ArmarMIME or from EnviarSMTP; only its number is checked.
            EnviarSMTP(x, ArmarMIME(x, Fijas()), c);
            ADD_FAILURE() << k.nombre;
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, k.numero) << k.nombre << ": " << e.Descripcion.toStdString();
        }
    }
}

// A sender and recipients whose names hold a comma and non-ASCII letters,
// over STARTTLS and over TLS from the first byte: the envelope carries the
// addresses alone, and the headers read back (by Python's standard mail
// parser) as the names and addresses that were written.
TEST(CorreoSMTP, NombresConComaPorSTARTTLSYPorTLSDirecto) {
    for (bool directo : {false, true}) {
        // With directo the server speaks TLS from the first byte, so TLSDirecto must match it;
        // otherwise it expects STARTTLS.
        prueba::ServidorSMTP srv(prueba::ConLogin(directo));
        ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
        ConfiguracionSMTP c = Config(srv.Puerto());
        c.ArchivoCA = prueba::ServidorSMTP::ArchivoCertificado();
        c.TLSDirecto = directo;
        Mensaje m = MensajeSimple();
        m.De = TextoDireccion(QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("u@x.com"));
        // Mixes a quoted name holding ';', an unquoted name holding ',', a bare address, and both
        // separators.
        m.Para = QStringLiteral("\"G\u00f3mez; Ana\" <ana@b.com>, Ib\u00e1\u00f1ez, Luis <luis@b.com>; c@d.com");
        EXPECT_NO_THROW(EnviarSMTP(m, ArmarMIME(m, Fijas()), c)) << directo;
        srv.Detener();
        const auto recibidos = srv.Mensajes();
        ASSERT_EQ(recibidos.size(), 1) << directo;
        const prueba::MensajeRecibido& r = recibidos[0];
        // The envelope gets the addresses alone, without names.
        EXPECT_EQ(r.De, QStringLiteral("u@x.com"));
        EXPECT_EQ(r.Para,
                  (QStringList{QStringLiteral("ana@b.com"), QStringLiteral("luis@b.com"), QStringLiteral("c@d.com")}));
        EXPECT_EQ(r.EncabezadoDe,
                  (QList<prueba::BuzonLeido>{{QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("u@x.com")}}));
        EXPECT_EQ(r.EncabezadoPara,
                  (QList<prueba::BuzonLeido>{{QStringLiteral("G\u00f3mez; Ana"), QStringLiteral("ana@b.com")},
                                             {QStringLiteral("Ib\u00e1\u00f1ez, Luis"), QStringLiteral("luis@b.com")},
                                             {QString(), QStringLiteral("c@d.com")}}));
        // The non-ASCII sender name goes out as an encoded word before the address.
        EXPECT_TRUE(r.Datos.startsWith("From: =?UTF-8?B?UMOpcmV6LCBKdWFu?= <u@x.com>\r\n"));
        // Exactly one login, as the user from Config.
        EXPECT_EQ(srv.Autenticaciones(), QStringList{QStringLiteral("OK PLAIN u@x.com")});
    }
}

// A server that takes the connection and never says a word is given up
// after the limit, plain or TLS from the first byte, and told as no answer.
TEST(CorreoSMTP, ServidorQueNoContestaSeDejaEnElLimite) {
    // The default timeout must lie between 1 and 30 seconds.
    EXPECT_GT(ConfiguracionSMTP{}.SegundosEspera, 0);
    EXPECT_LE(ConfiguracionSMTP{}.SegundosEspera, 30);
    for (bool directo : {false, true}) {
        prueba::ServidorMudo mudo;
        ASSERT_NE(mudo.Puerto(), 0);
        const Mensaje m = MensajeSimple();
        ConfiguracionSMTP c = Config(mudo.Puerto());
        // The two-second limit must end the attempt after at least 1.5 s and before 6 s, and the
        // description must state that limit.
        c.SegundosEspera = 2;
        c.TLSDirecto = directo;
        QElapsedTimer t;
        t.start();
        try {
            EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
            ADD_FAILURE() << "sent";
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, ErrorSinConexion) << directo << ": " << e.Descripcion.toStdString();
            EXPECT_EQ(e.Descripcion, QStringLiteral("El servidor de correo 127.0.0.1 (puerto ") +
                                         QString::number(mudo.Puerto()) +
                                         QStringLiteral(") no respondi\u00f3 en 2 segundos"))
                << directo;
        }
        EXPECT_GE(t.elapsed(), 1500) << directo;
        EXPECT_LT(t.elapsed(), 6000) << directo;
    }
}

// While the server is awaited the caller is called back often (its windows
// repaint), and the send stops soon after it asks to cancel.
TEST(CorreoSMTP, EsperaConLlamadasYCancelacion) {
    prueba::ServidorMudo mudo;
    const Mensaje m = MensajeSimple();
    ConfiguracionSMTP c = Config(mudo.Puerto());
    // The 20-second timeout is far above the 3-second bound, so only cancellation can end the send
    // in time.
    c.SegundosEspera = 20;
    int llamadas = 0;
    QElapsedTimer t;
    t.start();
    // Called while the server is awaited: it returns true to go on while under 500 ms, then false
    // to ask for cancellation. At least five calls are required within that wait.
    c.Esperando = [&] {
        ++llamadas;
        return t.elapsed() < 500;
    };
    try {
        EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
        ADD_FAILURE() << "sent";
    } catch (const ErrorCorreo& e) { EXPECT_EQ(e.Numero, ErrorCancelado) << e.Descripcion.toStdString(); }
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_GE(llamadas, 5);
}

// The causes a send can fail for, each told apart and naming the server.
TEST(CorreoSMTP, CausasDeFalloNombranElServidor) {
    prueba::OpcionesServidorSMTP o;
    // A plain server with no TLS, used both for STARTTLS that is never offered and for a failed
    // direct handshake.
    o.TLS = false;
    prueba::ServidorSMTP plano(o);
    ASSERT_TRUE(plano.Error().isEmpty()) << plano.Error().toStdString();
    // A port with no listener, so the connection itself fails.
    const quint16 libre = prueba::PuertoLibre();
    struct Caso {
        const char* nombre;
        quint16 puerto;
        bool directo;
        long numero;
        QString texto;
    } casos[] = {
        {"no connection", libre, false, ErrorSinConexion,
         QStringLiteral("No se pudo conectar con el servidor de correo")},
        {"no STARTTLS for a login", plano.Puerto(), false, ErrorSinTLS,
         QStringLiteral("no ofrece una conexi\u00f3n segura (TLS)")},
        {"TLS handshake refused", plano.Puerto(), true, ErrorSinTLS,
         QStringLiteral("No se pudo establecer una conexi\u00f3n segura (TLS) con el servidor de correo")},
    };
    for (const Caso& k : casos) {
        const Mensaje m = MensajeSimple();
        ConfiguracionSMTP c = Config(k.puerto);
        c.TLSDirecto = k.directo;
        try {
            EnviarSMTP(m, ArmarMIME(m, Fijas()), c);
            ADD_FAILURE() << k.nombre << ": sent";
        } catch (const ErrorCorreo& e) {
            EXPECT_EQ(e.Numero, k.numero) << k.nombre << ": " << e.Descripcion.toStdString();
            EXPECT_TRUE(e.Descripcion.contains(k.texto)) << k.nombre << ": " << e.Descripcion.toStdString();
            EXPECT_TRUE(e.Descripcion.contains(QStringLiteral("127.0.0.1 (puerto ") + QString::number(k.puerto) +
                                               QLatin1Char(')')))
                << k.nombre << ": " << e.Descripcion.toStdString();
        }
    }
    // Neither case delivered a message or attempted a login on the plain server.
    plano.Detener();
    EXPECT_TRUE(plano.Mensajes().isEmpty());
    EXPECT_TRUE(plano.Autenticaciones().isEmpty());
}
