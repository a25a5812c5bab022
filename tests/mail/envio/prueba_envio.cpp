// The sender account, the send of the mail window and the mail log, on each
// database engine.
#include "frame/RegistraError.h"
#include "library/base/ArchivoTexto.h"
#include "mail/envio/CuentaCorreo.h"
#include "mail/envio/EnvioCorreo.h"
#include "mail/envio/PaginasCorreo.h"
#include "tests/mail/apoyo/ApoyoCorreo.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

using Aviso = apoyo::Aviso;
using apoyo::Lit;

// Fixture for every test below, run once per database engine by the instantiation at the end. Its
// helper adds the user row that `CargarCuentaCorreo` reads. The log rows, the operator messages
// (`avisos`), the operator's answer (`respuesta`) and the folders (`carpeta`, `privada`) come from
// `apoyo::PruebaCorreo`.
class Correo : public apoyo::PruebaCorreo {
protected:
    // Adds one user named 'juan', so log rows of a send by this user carry USUARIO 'juan'. Each
    // value goes through `Lit` rather than being pasted into the SQL. An empty QString is passed
    // where a test wants a blank column, such as a blank sender name.
    void Usuario(const QString& servidor, const QString& usuario, const QString& clave, const QString& nombre,
                 const QString& otro) {
        // The values follow the column list in order: `servidor` goes to eMail_Server, `usuario`
        // to email_usuario, `clave` to email_Password, `nombre` to Email_Nombre and `otro` to
        // email_ServerOtro. Changing one list without the other puts a value in the wrong column.
        Ejecutar(QStringLiteral(
                     "INSERT INTO TA_USUARIOS (Nombre, eMail_Server, email_usuario, email_Password, Email_Nombre, "
                     "email_ServerOtro) VALUES ('juan',") +
                 Lit(servidor) + QLatin1Char(',') + Lit(usuario) + QLatin1Char(',') + Lit(clave) + QLatin1Char(',') +
                 Lit(nombre) + QLatin1Char(',') + Lit(otro) + QLatin1Char(')'));
    }
};

// One call to a fake transport: the message and the SMTP settings it was handed. Tests gather
// these in a list and inspect what would have gone out, without any network.
struct Envio {
    correo::Mensaje m;
    correo::ConfiguracionSMTP c;
};

// The road of an account on port 465 to a loopback server, which cannot
// listen there: the send's settings are checked to be TLS from the first
// byte on 465, and only the port is changed to the server's.
TransporteCorreo Puerto465HaciaElServidor(quint16 puerto) {
    // `puerto` is captured by value because the returned transport is called later, when
    // `EnvioCorreo` sends.
    return [puerto](const correo::Mensaje& m, const correo::ConfiguracionSMTP& c) {
        EXPECT_EQ(c.Puerto, QStringLiteral("465"));
        EXPECT_TRUE(c.TLSDirecto);
        // `c` is a const reference, so a copy is changed. Only the port differs from what the send
        // chose, so `TLSDirecto` stays set and the TLS handshake with the loopback server really
        // starts at the first byte.
        correo::ConfiguracionSMTP x = c;
        x.Puerto = QString::number(puerto);
        correo::EnviarSMTP(m, correo::ArmarMIME(m), x);
    };
}

// Loads the send and gives it an account of kind "Otro" (u@x.com) on the
// loopback server listening on `puerto`: an account on port 465 when
// `directo` (its road made by Puerto465HaciaElServidor).
void CuentaHaciaElServidor(EnvioCorreo& e, const QString& nombre, quint16 puerto, bool directo = false,
                           const QString& clave = QStringLiteral("secreto")) {
    // `Cargar` runs before the account is set, the order every test here uses.
    e.Cargar();
    // The fields go in this order: kind, user, password, sender name, server, port. When `directo`
    // is set, the port given is "465" rather than the server's. The send then picks TLS from the
    // first byte, and the transport above sends to the real port. Worked: server on 40001 and
    // `directo` set gives an account port of "465", and the send goes to 40001.
    e.EstablecerCuenta(CuentaCorreo{QStringLiteral("Otro"), QStringLiteral("u@x.com"), clave, nombre,
                                    QStringLiteral("127.0.0.1"),
                                    directo ? QStringLiteral("465") : QString::number(puerto)});
}

}  // namespace

// The account is built in layers: the built-in automatic sender, then the settings keys, then the
// user row. Each block below adds one layer and checks what it overrides and what it does not.
TEST_P(Correo, CuentaPorCapas) {
    // No user row, no mail keys: the automatic sender, its password from the settings.
    CuentaCorreo c = CargarCuentaCorreo();
    EXPECT_EQ(c.TipoServidor, QStringLiteral("Otro"));
    EXPECT_EQ(c.PuertoCorreo, QStringLiteral("25"));
    EXPECT_EQ(c.NombreRemitente, QStringLiteral("Envio Automatico"));
    EXPECT_EQ(c.UsuarioCorreo, QLatin1String(UsuarioCorreoAutomaticoPorDefecto));
    EXPECT_EQ(c.ClaveCorreo, QStringLiteral("clave12345"));
    // With no user row, `ServidorDeEnvio` falls back to the automatic sender's default host, with
    // SSL off.
    ServidorEnvio s = ServidorDeEnvio(c);
    EXPECT_EQ(s.Servidor, QLatin1String(ServidorCorreoAutomaticoPorDefecto));
    EXPECT_FALSE(s.SSL);

    // A blank user with a company display name: kept by the automatic sender.
    Config(QStringLiteral("email_nombre"), QStringLiteral("Mi Empresa"));
    // The `email_puerto` setting is written here only to show, at the next checks, that the
    // automatic sender ignores it: its port stays 25.
    Config(QStringLiteral("email_puerto"), QStringLiteral("2525"));
    c = CargarCuentaCorreo();
    EXPECT_EQ(c.NombreRemitente, QStringLiteral("Mi Empresa"));
    EXPECT_EQ(c.PuertoCorreo, QStringLiteral("25"));

    // gmail in lower case: port 465 whatever email_puerto holds, SSL, the provider.
    Usuario(QStringLiteral("gmail"), QStringLiteral("j@gmail.com"), QStringLiteral("pw"), QString(), QString());
    c = CargarCuentaCorreo();
    EXPECT_EQ(c.PuertoCorreo, QStringLiteral("465"));
    EXPECT_EQ(c.NombreRemitente, QStringLiteral("Mi Empresa"));
    s = ServidorDeEnvio(c);
    EXPECT_EQ(s.Servidor, QLatin1String(ServidorGmail));
    EXPECT_EQ(s.Puerto, QStringLiteral("465"));
    EXPECT_TRUE(s.SSL);
}

// Covers the "Otro" and "Exchange" kinds, and a server name that matches no preset.
TEST_P(Correo, CuentaOtroYSinPreset) {
    Config(QStringLiteral("eMail_OtroServer"), QStringLiteral("smtp.empresa.com"));
    Config(QStringLiteral("email_puerto"), QStringLiteral("587"));
    // The "otro" server column is left blank, so the host comes from the `eMail_OtroServer`
    // setting. The port stays 25, not the 587 set in `email_puerto`.
    Usuario(QStringLiteral("Otro"), QStringLiteral("j@empresa.com"), QStringLiteral("pw"), QStringLiteral("Juan"),
            QString());
    CuentaCorreo c = CargarCuentaCorreo();
    ServidorEnvio s = ServidorDeEnvio(c);
    EXPECT_EQ(s.Servidor, QStringLiteral("smtp.empresa.com"));
    EXPECT_EQ(s.Puerto, QStringLiteral("25"));
    EXPECT_FALSE(s.SSL);

    // There is no WHERE clause. This works because the table has only the one row added above.
    Ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = 'Exchange'"));
    c = CargarCuentaCorreo();
    // For "Exchange", the account takes its port (587) from `email_puerto`. The send gets no host
    // from a preset, so `Servidor` is empty.
    EXPECT_EQ(c.PuertoCorreo, QStringLiteral("587"));
    s = ServidorDeEnvio(c);
    EXPECT_TRUE(s.Servidor.isEmpty());
    EXPECT_EQ(s.Puerto, QStringLiteral("587"));

    // " Hotmail": port 25 at load, no preset at send.
    Ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = ' Hotmail'"));
    // With the leading space, the name is read as no known preset. The loaded port is the default
    // 25, there is no host and SSL is off.
    c = CargarCuentaCorreo();
    EXPECT_EQ(c.PuertoCorreo, QStringLiteral("25"));
    s = ServidorDeEnvio(c);
    EXPECT_TRUE(s.Servidor.isEmpty());
    EXPECT_FALSE(s.SSL);
}

// Port 465 is TLS from the first byte for every kind of account; other
// ports start plain (STARTTLS).
TEST_P(Correo, Puerto465EsTLSDesdeElPrimerByte) {
    // Each row gives a kind, a port text and the expected `TLSDirecto`. The rows show that spaces
    // around " 465 " are ignored. An empty port on "Gmail" still gives true, because Gmail is
    // forced to 465. An empty port on "Hotmail" or "Otro" gives false.
    struct Caso {
        const char* tipo;
        const char* puerto;
        bool directo;
    } casos[] = {
        {"Otro", "465", true}, {"Otro", " 465 ", true}, {"Otro", "", false},      {"Otro", "587", false},
        {"Gmail", "", true},   {"Hotmail", "", false},  {"Hotmail", "465", true}, {"Exchange", "465", true},
    };
    for (const Caso& k : casos) {
        const CuentaCorreo c{QLatin1String(k.tipo),
                             QStringLiteral("u@x.com"),
                             QStringLiteral("pw"),
                             QString(),
                             QStringLiteral("smtp.empresa.com"),
                             QLatin1String(k.puerto)};
        // The streamed kind and port name the row that failed.
        EXPECT_EQ(ServidorDeEnvio(c).TLSDirecto, k.directo) << k.tipo << " " << k.puerto;
    }
}

// A sender display name with a comma and non-ASCII letters, and a recipient
// written the same way, over STARTTLS and over TLS from the first byte (an
// account of kind "Otro" on port 465): the envelope carries the addresses
// alone, the headers read back as written, and the send is logged.
TEST_P(Correo, NombreConComaLlegaConSuRemitente) {
    // Runs twice: first over STARTTLS on the server's own port, then over TLS from the first byte,
    // reached through the port-465 account.
    for (bool directo : {false, true}) {
        // The server's options depend on `directo`, so they match the way the send connects in
        // this pass.
        prueba::ServidorSMTP srv(prueba::ConLogin(directo));
        // An empty `Error()` means the server started. Otherwise nothing below could pass, so the
        // test stops here.
        ASSERT_TRUE(srv.Error().isEmpty()) << srv.Error().toStdString();
        avisos.clear();
        // The log table is emptied on each pass, so each pass can expect exactly one row.
        Ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        // The plain pass gives an empty `TransporteCorreo`. The checks below show that its message
        // still reaches the loopback server.
        EnvioCorreo e({}, directo ? Puerto465HaciaElServidor(srv.Puerto()) : TransporteCorreo());
        // The comma in the display name would split the From header into two addresses unless the
        // send quotes or encodes the name.
        CuentaHaciaElServidor(e, QStringLiteral("P\u00e9rez, Juan"), srv.Puerto(), directo);
        e.Para = QStringLiteral("\"G\u00f3mez, Ana\" <ana@x.com>");
        e.Asunto = QStringLiteral("Factura");
        e.Mensaje = QStringLiteral("<p>M</p>");
        e.cmdSend_Click();
        // The server is stopped before its received messages are read.
        srv.Detener();
        // Every operator message on this pass is reported as a failure, so a good send here must
        // stay silent.
        for (const Aviso& a : avisos) ADD_FAILURE() << directo << ": " << a.texto.toStdString();
        EXPECT_TRUE(e.seEnvio) << directo;
        const auto recibidos = srv.Mensajes();
        ASSERT_EQ(recibidos.size(), 1) << directo;
        // The envelope sender is the bare address, without the display name.
        EXPECT_EQ(recibidos[0].De, QStringLiteral("u@x.com"));
        EXPECT_EQ(recibidos[0].Para, QStringList{QStringLiteral("ana@x.com")});
        // The headers are decoded back by the test server, and must give the name with its comma
        // and accent next to the address.
        EXPECT_EQ(recibidos[0].EncabezadoDe,
                  (QList<prueba::BuzonLeido>{{QStringLiteral("P\u00e9rez, Juan"), QStringLiteral("u@x.com")}}));
        EXPECT_EQ(recibidos[0].EncabezadoPara,
                  (QList<prueba::BuzonLeido>{{QStringLiteral("G\u00f3mez, Ana"), QStringLiteral("ana@x.com")}}));
        const auto filas = FilasLog();
        ASSERT_EQ(filas.size(), 1) << directo;
        EXPECT_EQ(filas[0]["STATUS"], QStringLiteral("OK"));
        // The log keeps the recipient text as the operator wrote it, display name and quotes
        // included.
        EXPECT_EQ(filas[0]["PARA"], QStringLiteral("\"G\u00f3mez, Ana\" <ana@x.com>"));
    }
}

// A server that takes the connection and never answers is reported within
// the limit (the setting; 30 seconds at most by default), plain or on 465,
// as no connection naming the server, and logged as failed.
TEST_P(Correo, ServidorQueNoContestaSeInformaEnElLimite) {
    // Under the settings the fixture starts with, the limit is between 1 and 30 seconds.
    EXPECT_GT(SegundosEsperaCorreo(), 0);
    EXPECT_LE(SegundosEsperaCorreo(), 30);
    // Every settings write below repeats the `ArchivoCA` line, so the TLS pass still trusts the
    // test server's certificate.
    const QString ca = QStringLiteral("ArchivoCA=") + prueba::ServidorSMTP::ArchivoCertificado();
    // A limit that is not a number falls back to 30 seconds.
    EscribirAjustes({QStringLiteral("[Correo]"), ca, QStringLiteral("SegundosEspera=x")});
    EXPECT_EQ(SegundosEsperaCorreo(), 30);
    // A limit that is too large is clamped to `SegundosEsperaMaximo`.
    EscribirAjustes({QStringLiteral("[Correo]"), ca, QStringLiteral("SegundosEspera=100000")});
    EXPECT_EQ(SegundosEsperaCorreo(), SegundosEsperaMaximo);
    EscribirAjustes({QStringLiteral("[Correo]"), ca, QStringLiteral("SegundosEspera=2")});
    // A 2-second limit keeps both passes short. The message text checked below names these 2
    // seconds.
    ASSERT_EQ(SegundosEsperaCorreo(), 2);

    // A port of 0 means the silent server could not listen.
    prueba::ServidorMudo mudo;
    ASSERT_NE(mudo.Puerto(), 0);
    // The log is not emptied between the passes, so the row count is carried over and must grow by
    // one each time.
    int filasAntes = 0;
    for (bool directo : {false, true}) {
        avisos.clear();
        // Answering "ignore" to the failure is what makes it logged, as `FalloDeEnvio` shows.
        respuesta = RespuestaIgnorar;
        EnvioCorreo e({}, directo ? Puerto465HaciaElServidor(mudo.Puerto()) : TransporteCorreo());
        CuentaHaciaElServidor(e, QStringLiteral("Lumbra"), mudo.Puerto(), directo);
        e.Para = QStringLiteral("a@b.com");
        QElapsedTimer t;
        t.start();
        e.cmdSend_Click();
        // A 2-second limit must end well before 6 seconds, and that holds for the TLS pass as
        // well.
        EXPECT_LT(t.elapsed(), 6000) << directo;
        ASSERT_FALSE(avisos.isEmpty()) << directo;
        EXPECT_EQ(
            avisos[0].texto,
            QStringLiteral(
                " No hay conexi\u00f3n a internet. Proceso cancelado.\r\nEl servidor de correo 127.0.0.1 (puerto ") +
                QString::number(mudo.Puerto()) + QStringLiteral(") no respondi\u00f3 en 2 segundos"))
            << directo;
        EXPECT_FALSE(e.seEnvio);
        const auto filas = FilasLog();
        ASSERT_EQ(filas.size(), filasAntes + 1) << directo;
        filasAntes = filas.size();
        EXPECT_TRUE(filas.last()["STATUS"].contains(QStringLiteral("no respondi\u00f3 en 2 segundos")));
    }
}

// A full send of one message to one recipient through a fake transport. It checks the message
// handed over, the window's state, the confirmation shown and every column of the log row.
TEST_P(Correo, EnvioSimpleRegistraYConfirma) {
    // The last argument fills the "otro" server column, and that is the host the send uses
    // (checked below).
    Usuario(QStringLiteral("Otro"), QStringLiteral("j@empresa.com"), QStringLiteral("pw"), QStringLiteral("Juan"),
            QStringLiteral("smtp.empresa.com"));
    QList<Envio> enviados;
    // The transport only records its call, so nothing leaves the machine.
    EnvioCorreo e({}, [&](const correo::Mensaje& m, const correo::ConfiguracionSMTP& c) { enviados.append({m, c}); });
    e.Cargar();
    // With `MostrarAntes` set and no `IdEvento`, a good send ends in the one confirmation message
    // checked below.
    e.MostrarAntes = true;
    e.De = QStringLiteral("ventas");
    e.Para = QStringLiteral("  a@b.com; ");
    e.Asunto = QStringLiteral("Factura");
    e.Mensaje = QStringLiteral("<p>M</p>");
    e.Comentario = QStringLiteral("Hola");
    e.TC = QStringLiteral("FC");
    e.IdComprobante = QStringLiteral("000100000012A");
    e.Cuenta = QStringLiteral("C1");
    e.cmdSend_Click();

    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].m.Para, QStringLiteral("a@b.com"));
    EXPECT_EQ(enviados[0].m.De, QStringLiteral("Juan<j@empresa.com>"));
    // The body is the comment, two `<br />`, the page, three `<BR />` and then `PieMensaje()`.
    EXPECT_EQ(enviados[0].m.CuerpoHTML, QStringLiteral("Hola<br /><br /><p>M</p><BR /><BR /><BR />") + PieMensaje());
    EXPECT_EQ(enviados[0].c.Servidor, QStringLiteral("smtp.empresa.com"));
    EXPECT_EQ(enviados[0].c.Usuario, QStringLiteral("j@empresa.com"));
    EXPECT_EQ(enviados[0].c.Clave, QStringLiteral("pw"));
    EXPECT_EQ(e.Para, QStringLiteral("a@b.com"));
    EXPECT_TRUE(e.seEnvio);
    EXPECT_EQ(e.Estado, QStringList{QStringLiteral("Mensaje enviado!")});
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].texto, QStringLiteral("Mensaje enviado correctamente"));
    EXPECT_EQ(avisos[0].titulo, QStringLiteral("Estado de env\u00edo"));

    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 1);
    const auto& f = filas[0];
    EXPECT_EQ(f["DE"], QStringLiteral("ventas"));
    EXPECT_EQ(f["PARA"], QStringLiteral("a@b.com"));
    EXPECT_EQ(f["ASUNTO"], QStringLiteral("Factura"));
    // In the log, the comment and the text are joined by three CRLF pairs instead of HTML breaks.
    EXPECT_EQ(f["MENSAJE"], QStringLiteral("Hola\r\n\r\n\r\n<p>M</p>"));
    EXPECT_EQ(f["ADJUNTO"], QString());
    EXPECT_EQ(f["CODIGOACTIVADOR"], QString());
    EXPECT_EQ(f["USUARIO"], QStringLiteral("juan"));
    // Compared after trimming, so any padding the engine adds to this column is not tested.
    EXPECT_EQ(f["TC"].trimmed(), QStringLiteral("FC"));
    EXPECT_EQ(f["IDCOMPROBANTE"], QStringLiteral("000100000012A"));
    EXPECT_EQ(f["STATUS"], QStringLiteral("OK"));
    EXPECT_EQ(f["CUENTA"], QStringLiteral("C1"));
    EXPECT_EQ(f["CUENTAEMAIL"], QStringLiteral("j@empresa.com"));
    EXPECT_EQ(f["TIPO"], QStringLiteral("E"));
    // `FilasLog` shows NULL as "<null>". A sent mail has no UIDL, but it does get a time.
    EXPECT_EQ(f["UIDL"], QStringLiteral("<null>"));
    EXPECT_NE(f["FECHAHORA"], QStringLiteral("<null>"));
}

// A send to several recipients picked in the window: one message and one log row per address, in
// the order picked.
TEST_P(Correo, VariosDestinatariosSinConfirmacion) {
    QList<Envio> enviados;
    bool descargada = false;
    VentanaEnviar v;
    // Stands in for the window's address picker, returning three addresses.
    v.ElegirDirecciones = [] { return std::optional<QStringList>(QStringList{"a@x.com", "b@x.com", "c@x.com"}); };
    v.Descargar = [&] { descargada = true; };
    EnvioCorreo e(v, [&](const correo::Mensaje& m, const correo::ConfiguracionSMTP& c) { enviados.append({m, c}); });
    e.Cargar();
    e.MostrarAntes = true;
    e.Mensaje = QStringLiteral("M");
    e.Comentario = QStringLiteral("C");
    // After a multiple pick, `Para` shows the "Seleccion Multiple" label rather than any one
    // address.
    e.ConsultarDirecciones();
    ASSERT_EQ(e.Para, QStringLiteral("Seleccion Multiple"));
    e.cmdSend_Click();
    ASSERT_EQ(enviados.size(), 3);
    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 3);
    const char* direcciones[] = {"a@x.com", "b@x.com", "c@x.com"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(enviados[i].m.Para, QLatin1String(direcciones[i]));
        // Each body starts with the comment only once. Worked: comment "C" and text "M" give "C<br
        // /><br />M", 14 characters.
        EXPECT_EQ(enviados[i].m.CuerpoHTML.left(14), QStringLiteral("C<br /><br />M"));
        EXPECT_EQ(filas[i]["PARA"], QLatin1String(direcciones[i]));
        EXPECT_EQ(filas[i]["MENSAJE"], QStringLiteral("C\r\n\r\n\r\nM")) << "the comment goes in once per recipient";
    }
    // There is no user row, so the From is the automatic sender's name and address.
    EXPECT_EQ(enviados[0].m.De, QStringLiteral("Envio Automatico<") + QLatin1String(UsuarioCorreoAutomaticoPorDefecto) +
                                    QLatin1Char('>'));
    // Even with `MostrarAntes` set, a multiple send shows no confirmation.
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_TRUE(descargada);
    // After the loop the window is unloaded and the send button is enabled again.
    EXPECT_TRUE(e.BotonEnviarHabilitado);
    EXPECT_TRUE(QDir(carpeta).entryList({QStringLiteral("*.htm")}, QDir::Files).isEmpty())
        << "the temporary pages are deleted";
    EXPECT_TRUE(QDir(privada).entryList({QStringLiteral("*.htm")}, QDir::Files).isEmpty())
        << "the temporary pages are deleted";
}

// A blank recipient is refused before any transport call. A send with an event id set hides the
// window and confirms nothing.
TEST_P(Correo, IdEventoOcultaYDestinatarioVacio) {
    int enviados = 0;
    bool oculta = false;
    VentanaEnviar v;
    v.Ocultar = [&] { oculta = true; };
    EnvioCorreo e(v, [&](const correo::Mensaje&, const correo::ConfiguracionSMTP&) { ++enviados; });
    e.Cargar();
    // Blanks only: trimmed, this is empty.
    e.Para = QStringLiteral("   ");
    e.cmdSend_Click();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].texto, QStringLiteral("Debe informar la cuenta del destinatario"));
    EXPECT_EQ(avisos[0].titulo, QStringLiteral("Aviso al Operador"));
    // The refusal happens before the transport and adds no log row. The count of 1 below is the
    // later send alone.
    EXPECT_EQ(enviados, 0);

    avisos.clear();
    // With `IdEvento` set, the confirmation that `MostrarAntes` gives in
    // `EnvioSimpleRegistraYConfirma` is not shown. `Ocultar` is called instead.
    e.IdEvento = QStringLiteral("7");
    e.MostrarAntes = true;
    e.Para = QStringLiteral("a@b.com");
    e.cmdSend_Click();
    EXPECT_EQ(enviados, 1);
    EXPECT_TRUE(oculta);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(FilasLog().size(), 1);
}

// The page's pictures go out as related parts: those of the page's own
// folder and of the private work folder. Any other file the page names (a
// path elsewhere, a link leading out of the folder) stays at home, and the
// operator is told.
TEST_P(Correo, ImagenesYAdjuntos) {
    // The private folder may not exist yet, and the second picture is written there.
    QDir().mkpath(privada);
    const QString pagina = Archivo(QStringLiteral("img/pagina.htm"), "<html></html>");
    const QString logo = Archivo(QStringLiteral("img/logo.jpg"), "IMG");
    const QString logo2 = privada + QStringLiteral("logo.jpg");
    {
        QFile f(logo2);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("IMG2");
    }
    const QString ajena = Archivo(QStringLiteral("otra/secreto.jpg"), "SECRETO");
    const QString enlace = carpeta + QStringLiteral("img/enlace.jpg");
    // Needs a file system with symbolic links. The link sits in the page's folder but leads to the
    // file outside it.
    ASSERT_TRUE(QFile::link(ajena, enlace));
    const QString pdf = Archivo(QStringLiteral("f.pdf"), "PDF");
    QList<Envio> enviados;
    VentanaEnviar v;
    // The six entries are, in order: 0, the page's picture; 1, a remote URL; 2, the private-folder
    // picture; 3, the outside file; 4, the link; 5, a ".." path that resolves to the outside file.
    v.ImagenesPagina = [&] {
        return QStringList{QUrl::fromLocalFile(logo).toString(),
                           QStringLiteral("http://x.com/logo.jpg"),
                           QUrl::fromLocalFile(logo2).toString(),
                           QUrl::fromLocalFile(ajena).toString(),
                           QUrl::fromLocalFile(enlace).toString(),
                           QUrl::fromLocalFile(carpeta + QStringLiteral("img/../otra/secreto.jpg")).toString()};
    };
    v.PaginaMostrada = [&] { return pagina; };
    EnvioCorreo e(v, [&](const correo::Mensaje& m, const correo::ConfiguracionSMTP& c) { enviados.append({m, c}); });
    e.Cargar();
    e.Para = QStringLiteral("a@b.com");
    e.Adjunto = pdf;
    e.cmdSend_Click();
    ASSERT_EQ(enviados.size(), 1);
    const auto& rel = enviados[0].m.Relacionadas;
    // Only entries 0 and 2 become related parts. The remote URL and the three paths that lead
    // outside do not.
    ASSERT_EQ(rel.size(), 2);
    // The Content-ID is the file name followed by the entry's index in the list, so "logo.jpg" at
    // 0 and at 2 stay distinct.
    EXPECT_EQ(rel[0].ContentId, QStringLiteral("logo.jpg0"));
    EXPECT_EQ(rel[1].ContentId, QStringLiteral("logo.jpg2"));
    EXPECT_EQ(enviados[0].m.Adjuntos, QStringList{pdf});
    // The MIME text of that message carries both images and the attachment,
    // and nothing of the other files.
    const QByteArray mime = correo::ArmarMIME(enviados[0].m);
    EXPECT_TRUE(mime.contains("Content-ID: <logo.jpg0>"));
    EXPECT_TRUE(mime.contains("Content-ID: <logo.jpg2>"));
    EXPECT_TRUE(mime.contains("filename=\"f.pdf\""));
    // Checks for the outside file's contents as they would appear base64-encoded in a MIME part,
    // as well as for its name.
    EXPECT_FALSE(mime.contains(QByteArray("SECRETO").toBase64()));
    EXPECT_FALSE(mime.contains("secreto.jpg"));
    EXPECT_FALSE(mime.contains("enlace.jpg"));
    // Told once, each file named; the status line says it too.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(
        avisos[0].texto.startsWith(QStringLiteral("Estas im\u00e1genes de la p\u00e1gina no van en el correo")));
    EXPECT_TRUE(avisos[0].texto.contains(ajena));
    EXPECT_TRUE(avisos[0].texto.contains(enlace));
    // The first status line is still the success. Each picture left out adds a line of its own.
    EXPECT_EQ(e.Estado.value(0), QStringLiteral("Mensaje enviado!"));
    EXPECT_TRUE(e.Estado.contains(QStringLiteral("Imagen no adjuntada: ") + enlace));

    // The rule alone.
    EXPECT_TRUE(ImagenDeLaPagina(logo, pagina));
    EXPECT_TRUE(ImagenDeLaPagina(logo2, pagina));
    EXPECT_TRUE(ImagenDeLaPagina(logo2, QString()));
    EXPECT_FALSE(ImagenDeLaPagina(logo, QString()));
    EXPECT_FALSE(ImagenDeLaPagina(ajena, pagina));
    EXPECT_FALSE(ImagenDeLaPagina(enlace, pagina));
    EXPECT_FALSE(ImagenDeLaPagina(QStringLiteral("/etc/hostname"), pagina));
    EXPECT_FALSE(ImagenDeLaPagina(carpeta + QStringLiteral("img/no-existe.jpg"), pagina));
}

// Opening an attachment from the window never runs anything: programs,
// scripts and desktop entries are refused with a message, whatever their
// name or permissions say; documents are not.
TEST_P(Correo, AbrirAdjuntoNuncaEjecuta) {
    // Something ran if, and only if, this marker file appears. It is checked at the end.
    const QString marca = carpeta + QStringLiteral("ejecutado");
    const QByteArray guion = "#!/bin/sh\ntouch '" + QFile::encodeName(marca) + "'\n";
    auto ejecutable = [&](const QString& nombre, const QByteArray& contenido) {
        const QString r = Archivo(nombre, contenido);
        // Sets the execute bits, for the cases that test permissions as well as content.
        QFile::setPermissions(r, QFile::permissions(r) | QFile::ExeOwner | QFile::ExeUser);
        return r;
    };
    // Uses a real executable from the system as the program sample. This assumes a system with
    // /bin/true.
    QFile elf(QStringLiteral("/bin/true"));
    ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
    const QByteArray binario = elf.readAll();
    // `ejecutaria` is the expected verdict. A desktop entry counts whatever its extension. A
    // binary named ".pdf" counts. A PDF with the execute bit set does not.
    struct Caso {
        QString ruta;
        bool ejecutaria;
    } casos[] = {
        {ejecutable(QStringLiteral("guion.sh"), guion), true},
        {ejecutable(QStringLiteral("sin nombre"), guion), true},
        {Archivo(QStringLiteral("guion-sin-permiso"), guion), true},
        {Archivo(QStringLiteral("factura.pdf.sh"), "echo\n"), true},
        {Archivo(QStringLiteral("lanzador.desktop"),
                 "[Desktop Entry]\nType=Application\nExec=touch " + QFile::encodeName(marca) + "\n"),
         true},
        {Archivo(QStringLiteral("lanzador.txt"),
                 "[Desktop Entry]\nType=Application\nExec=touch " + QFile::encodeName(marca) + "\n"),
         true},
        {ejecutable(QStringLiteral("programa"), binario), true},
        {Archivo(QStringLiteral("programa.pdf"), binario), true},
        {Archivo(QStringLiteral("script.py"), "print(1)\n"), true},
        {Archivo(QStringLiteral("instalar.exe"), "MZ\x90\x00"), true},
        {Archivo(QStringLiteral("factura.pdf"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"), false},
        {ejecutable(QStringLiteral("factura-usb.pdf"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"), false},
        {Archivo(QStringLiteral("nota.txt"), "hola\n"), false},
        {Archivo(QStringLiteral("pagina.htm"), "<html><body>x</body></html>\n"), false},
    };
    for (const Caso& k : casos) EXPECT_EQ(AbrirloEjecutaria(k.ruta), k.ejecutaria) << k.ruta.toStdString();
    // Through the window's open: refused with a message, nothing runs.
    for (const Caso& k : casos) {
        if (!k.ejecutaria) continue;
        avisos.clear();
        // Each refused file gives exactly one message that names its path.
        EnvioCorreo::AbrirAdjunto(k.ruta, true);
        ASSERT_EQ(avisos.size(), 1) << k.ruta.toStdString();
        EXPECT_TRUE(avisos[0].texto.startsWith(QStringLiteral("El adjunto no se abre desde aqu\u00ed")));
        EXPECT_TRUE(avisos[0].texto.contains(k.ruta));
        EXPECT_EQ(avisos[0].titulo, QStringLiteral("Aviso al Operador"));
    }
    // A package URL, a web URL and a file URL pointing at the script each give exactly one
    // message.
    for (const QString& url : {QStringLiteral("apt:bash"), QStringLiteral("http://x.com/f.pdf"),
                               QUrl::fromLocalFile(casos[0].ruta).toString()}) {
        avisos.clear();
        EnvioCorreo::AbrirAdjunto(url, true);
        EXPECT_EQ(avisos.size(), 1) << url.toStdString();
    }
    // Leaves a second for anything wrongly started to create the marker.
    prueba::Pausa(1000);
    EXPECT_FALSE(QFile::exists(marca));
}

TEST_P(Correo, FalloDeEnvio) {
    // Every call fails with an SMTP error whose text is "535 login", so the operator's answer
    // decides the outcome.
    auto falla = [](const correo::Mensaje&, const correo::ConfiguracionSMTP&) {
        throw correo::ErrorCorreo{correo::ErrorEnvioSMTP, QStringLiteral("535 login")};
    };
    {
        // Leave: message by number, no log row, the button stays disabled.
        EnvioCorreo e({}, falla);
        e.Cargar();
        e.Para = QStringLiteral("a@b.com");
        // "Abort" stops the send: no log row, and the button is left disabled.
        respuesta = RespuestaAbortar;
        e.cmdSend_Click();
        ASSERT_GE(avisos.size(), 2);
        EXPECT_EQ(avisos[0].texto,
                  QStringLiteral("La direcci\u00f3n de correo y/o la contrase\u00f1a\r\nno son correctas."));
        EXPECT_EQ(avisos[0].titulo, QStringLiteral(" No se envi\u00f3 el correo "));
        // The automatic sender's password, loaded from the settings, must not appear in any
        // message.
        for (const Aviso& a : avisos) EXPECT_FALSE(a.texto.contains(QStringLiteral("clave12345")));
        EXPECT_FALSE(e.BotonEnviarHabilitado);
        EXPECT_FALSE(e.seEnvio);
        EXPECT_TRUE(FilasLog().isEmpty());
    }
    {
        // Ignore: the send is logged as failed, never as sent.
        avisos.clear();
        EnvioCorreo e({}, falla);
        e.Cargar();
        e.Para = QStringLiteral("a@b.com");
        respuesta = RespuestaIgnorar;
        e.cmdSend_Click();
        EXPECT_FALSE(e.seEnvio);
        EXPECT_TRUE(e.BotonEnviarHabilitado);
        const auto filas = FilasLog();
        ASSERT_EQ(filas.size(), 1);
        // The log row's status is the error text itself.
        EXPECT_EQ(filas[0]["STATUS"], QStringLiteral("535 login"));
    }
    {
        // An attachment text ending in ";": the empty piece fails with its description.
        avisos.clear();
        int enviados = 0;
        EnvioCorreo e({}, [&](const correo::Mensaje&, const correo::ConfiguracionSMTP&) { ++enviados; });
        e.Cargar();
        e.Para = QStringLiteral("a@b.com");
        // Splitting the text on ";" leaves an empty name after the file. That piece fails before
        // any transport call.
        e.Adjunto = Archivo(QStringLiteral("g.pdf"), "x") + QLatin1Char(';');
        respuesta = RespuestaAbortar;
        e.cmdSend_Click();
        EXPECT_EQ(enviados, 0);
        ASSERT_FALSE(avisos.isEmpty());
        // This title ends in ". ", which tells an attachment failure apart from a transport
        // failure, whose title is " No se envió el correo ".
        EXPECT_EQ(avisos[0].titulo, QStringLiteral(" No se envi\u00f3 el correo. "));
    }
}

// The operator's answer to a failed step: retry runs the step again; ignore
// ends the message as failed, logged with the comment in front of the text
// as a sent one is; abort stops without a log row. The pictures of the page
// that stay at home are told whatever happens after them.
TEST_P(Correo, RespuestasAUnPasoFallido) {
    // Each case runs a fresh send with an outside picture (always reported) and, depending on the
    // case, an unreadable picture or a missing attachment.
    const QString pagina = Archivo(QStringLiteral("img/pagina.htm"), "<html></html>");
    const QString ajena = Archivo(QStringLiteral("otra/ajena.jpg"), "AJENA");
    const QString ilegible = carpeta + QStringLiteral("img/no-existe.jpg");
    const QString faltante = carpeta + QStringLiteral("no-existe.pdf");
    const QString pdf = Archivo(QStringLiteral("f.pdf"), "PDF");
    struct Caso {
        const char* nombre;
        int respuesta;
        bool imagenIlegible, adjuntoFaltante;
        int fallosTransporte;  // the transport's first calls that fail
        int transportes;       // its calls
        bool enviado;
        QString estado;  // the mail log row's status; empty: no row
        QString mensaje;
        bool boton;
    } casos[] = {
        {"retry at the transport", RespuestaReintentar, false, false, 1, 2, true, QStringLiteral("OK"),
         QStringLiteral("C\r\n\r\n\r\nM"), true},
        {"ignore at the transport", RespuestaIgnorar, false, false, 9, 1, false, QStringLiteral("535 login"),
         QStringLiteral("C\r\n\r\n\r\nM"), true},
        {"abort at the transport", RespuestaAbortar, false, false, 9, 1, false, QString(),
         QStringLiteral("C\r\n\r\n\r\nM"), false},
        {"ignore at an attachment", RespuestaIgnorar, false, true, 0, 0, false,
         QStringLiteral("No se puede leer el archivo adjunto: ") + faltante, QStringLiteral("C\r\n\r\n\r\nM"), true},
        {"abort at an attachment", RespuestaAbortar, false, true, 0, 0, false, QString(), QStringLiteral("M"), false},
        {"ignore at a picture", RespuestaIgnorar, true, false, 0, 0, false,
         QStringLiteral("No se puede leer el archivo: ") + QUrl::fromLocalFile(ilegible).toString(),
         QStringLiteral("C\r\n\r\n\r\nM"), true},
        {"abort at a picture", RespuestaAbortar, true, false, 0, 0, false, QString(), QStringLiteral("M"), false},
    };
    qsizetype filasAntes = 0;
    for (const Caso& k : casos) {
        avisos.clear();
        respuesta = k.respuesta;
        int transportes = 0;
        VentanaEnviar v;
        v.ImagenesPagina = [&] {
            // The outside picture is in every list, so every case must report it exactly once.
            QStringList r{QUrl::fromLocalFile(ajena).toString()};
            if (k.imagenIlegible) r << QUrl::fromLocalFile(ilegible).toString();
            return r;
        };
        v.PaginaMostrada = [&] { return pagina; };
        EnvioCorreo e(v, [&](const correo::Mensaje&, const correo::ConfiguracionSMTP&) {
            // Counts every call. Only the first `fallosTransporte` calls throw.
            if (++transportes <= k.fallosTransporte)
                throw correo::ErrorCorreo{correo::ErrorEnvioSMTP, QStringLiteral("535 login")};
        });
        e.Cargar();
        e.Para = QStringLiteral("a@b.com");
        e.Mensaje = QStringLiteral("M");
        e.Comentario = QStringLiteral("C");
        e.Adjunto = k.adjuntoFaltante ? faltante : pdf;
        e.cmdSend_Click();

        EXPECT_EQ(transportes, k.transportes) << k.nombre;
        EXPECT_EQ(e.seEnvio, k.enviado) << k.nombre;
        EXPECT_EQ(e.Mensaje, k.mensaje) << k.nombre;
        EXPECT_EQ(e.BotonEnviarHabilitado, k.boton) << k.nombre;
        const auto filas = FilasLog();
        // A case with an empty expected status must add no row. Otherwise exactly one row is
        // added.
        ASSERT_EQ(filas.size(), filasAntes + (k.estado.isEmpty() ? 0 : 1)) << k.nombre;
        if (!k.estado.isEmpty()) {
            EXPECT_EQ(filas.last()["STATUS"], k.estado) << k.nombre;
            EXPECT_EQ(filas.last()["MENSAJE"], k.mensaje) << k.nombre;
        }
        filasAntes = filas.size();
        int avisosImagenes = 0;
        for (const Aviso& a : avisos)
            if (a.texto.startsWith(QStringLiteral("Estas im\u00e1genes de la p\u00e1gina no van en el correo")) &&
                a.texto.contains(ajena))
                ++avisosImagenes;
        EXPECT_EQ(avisosImagenes, 1) << k.nombre;
    }
}

// Every way a send can fail against a real server on loopback, answered
// "ignore": its own message, a mail-log row with the error text, never the
// success steps, and the password nowhere.
TEST_P(Correo, FallosDeEnvioSeRegistranYNuncaComoEnviados) {
    // Both servers reject the same recipient. The second one differs only in offering no TLS.
    prueba::OpcionesServidorSMTP o = prueba::ConLogin();
    o.RechazarDestinatarios = {QStringLiteral("nadie@b.com")};
    prueba::ServidorSMTP conTLS(o);
    o.TLS = false;
    prueba::ServidorSMTP sinTLS(o);
    ASSERT_TRUE(conTLS.Error().isEmpty() && sinTLS.Error().isEmpty())
        << conTLS.Error().toStdString() << sinTLS.Error().toStdString();
    const QString pdf = Archivo(QStringLiteral("factura.pdf"), "%PDF-1.4");
    // A port with nothing listening, for the "server down" case.
    const quint16 libre = prueba::PuertoLibre();
    struct Caso {
        const char* nombre;
        quint16 puerto;
        QString clave;
        bool confiarCertificado;
        QString adjunto;
        QString aviso, titulo;
        bool enviado;
        QString para = QStringLiteral("a@b.com");
        // Defaults to empty, and every text contains the empty string. Cases without details skip
        // that check.
        QString detalle = QString();  // more the message says
    } casos[] = {
        {"server down", libre, QStringLiteral("secreto"), true, pdf,
         QStringLiteral(" No hay conexi\u00f3n a internet. Proceso cancelado."),
         QStringLiteral("Error al enviar correo"), false, QStringLiteral("a@b.com"),
         QStringLiteral("No se pudo conectar con el servidor de correo 127.0.0.1 (puerto ") + QString::number(libre)},
        {"login refused", conTLS.Puerto(), QStringLiteral("malo123"), true, pdf,
         QStringLiteral("La direcci\u00f3n de correo y/o la contrase\u00f1a\r\nno son correctas."),
         QStringLiteral(" No se envi\u00f3 el correo "), false},
        {"TLS refused", sinTLS.Puerto(), QStringLiteral("secreto"), true, pdf,
         QStringLiteral(
             "El servidor de correo no ofrece una conexi\u00f3n segura (TLS): la contrase\u00f1a no se envi\u00f3."),
         QStringLiteral(" No se envi\u00f3 el correo "), false},
        {"certificate not trusted", conTLS.Puerto(), QStringLiteral("secreto"), false, pdf,
         QStringLiteral("El certificado del servidor de correo no es de confianza"),
         QStringLiteral(" No se envi\u00f3 el correo "), false, QStringLiteral("a@b.com"),
         QStringLiteral("El certificado del servidor de correo 127.0.0.1 (puerto ") + QString::number(conTLS.Puerto()) +
             QStringLiteral(") no es de confianza")},
        {"recipient refused", conTLS.Puerto(), QStringLiteral("secreto"), true, pdf,
         QStringLiteral("El servidor de correo no acepta al destinatario."),
         QStringLiteral(" No se envi\u00f3 el correo "), false, QStringLiteral("Nadie <nadie@b.com>"),
         QStringLiteral("rechaz\u00f3 al destinatario nadie@b.com: 550")},
        {"attachment missing", conTLS.Puerto(), QStringLiteral("secreto"), true,
         carpeta + QStringLiteral("no-existe.pdf"),
         QStringLiteral("No se puede leer el archivo adjunto: ") + carpeta + QStringLiteral("no-existe.pdf"),
         QStringLiteral(" No se envi\u00f3 el correo. "), false},
        {"all in order", conTLS.Puerto(), QStringLiteral("secreto"), true, pdf,
         QStringLiteral("Mensaje enviado correctamente"), QStringLiteral("Estado de env\u00edo"), true},
    };
    int filasAntes = 0;
    for (const Caso& k : casos) {
        QStringList ajustes{QStringLiteral("[Correo]")};
        // Without this line the server's own certificate is not trusted, which is the "certificate
        // not trusted" case.
        if (k.confiarCertificado) ajustes << QStringLiteral("ArchivoCA=") + prueba::ServidorSMTP::ArchivoCertificado();
        EscribirAjustes(ajustes);
        avisos.clear();
        respuesta = RespuestaIgnorar;
        // A default window and transport: these sends go to the real loopback servers.
        EnvioCorreo e;
        CuentaHaciaElServidor(e, QStringLiteral("Lumbra"), k.puerto, false, k.clave);
        // `MostrarAntes` is set, so the one good send ends in a confirmation that must appear only
        // for that case.
        e.MostrarAntes = true;
        e.Para = k.para;
        e.Asunto = QStringLiteral("Factura");
        e.Mensaje = QStringLiteral("<p>M</p>");
        e.Adjunto = k.adjunto;
        e.cmdSend_Click();

        ASSERT_FALSE(avisos.isEmpty()) << k.nombre;
        EXPECT_TRUE(avisos[0].texto.startsWith(k.aviso)) << k.nombre << ": " << avisos[0].texto.toStdString();
        EXPECT_TRUE(avisos[0].texto.contains(k.detalle)) << k.nombre << ": " << avisos[0].texto.toStdString();
        EXPECT_EQ(avisos[0].titulo, k.titulo) << k.nombre;
        EXPECT_EQ(e.seEnvio, k.enviado) << k.nombre;
        EXPECT_EQ(e.Estado.contains(QStringLiteral("Mensaje enviado!")), k.enviado) << k.nombre;
        bool confirmado = false;
        for (const Aviso& a : avisos) {
            confirmado = confirmado || a.texto == QStringLiteral("Mensaje enviado correctamente");
            // The password of the case, including the wrong "malo123", must appear in no message.
            EXPECT_FALSE(a.texto.contains(k.clave)) << k.nombre;
        }
        EXPECT_EQ(confirmado, k.enviado) << k.nombre;
        const auto filas = FilasLog();
        ASSERT_EQ(filas.size(), filasAntes + 1) << k.nombre;
        const auto& f = filas.last();
        filasAntes = filas.size();
        if (k.enviado) {
            EXPECT_EQ(f["STATUS"], QStringLiteral("OK"));
        } else {
            EXPECT_NE(f["STATUS"], QStringLiteral("OK")) << k.nombre;
            EXPECT_FALSE(f["STATUS"].trimmed().isEmpty()) << k.nombre;
        }
        // Nor in any column of the log row.
        for (const QString& v : f) EXPECT_FALSE(v.contains(k.clave)) << k.nombre;
    }
    conTLS.Detener();
    sinTLS.Detener();
    // Of all the cases, only "all in order" delivered a message.
    EXPECT_EQ(conTLS.Mensajes().size(), 1) << "only the send in order reached the server";
    EXPECT_TRUE(sinTLS.Autenticaciones().isEmpty()) << "the server without TLS never got the password";
    // The error log in the work folder must not hold the good password either.
    EXPECT_FALSE(LeerArchivoTexto(carpeta + QStringLiteral("KVERR.LOG")).contains(QStringLiteral("secreto")));
}

// What the operator typed is escaped into the HTML body. The page given as the message is sent as
// it is.
TEST_P(Correo, TextoEscritoSeEscapaEnElCuerpo) {
    QList<Envio> enviados;
    EnvioCorreo e({}, [&](const correo::Mensaje& m, const correo::ConfiguracionSMTP& c) { enviados.append({m, c}); });
    e.Cargar();
    e.Para = QStringLiteral("a@b.com");
    // Worked: "<", ">", "&" and the quotes become entities, and the spaces become `&nbsp;`.
    e.Comentario = QStringLiteral("<script>x</script> & \"y\"");
    e.Mensaje = QStringLiteral("<p>pagina</p>");
    e.cmdSend_Click();
    // In a manual send, the text is the operator's own: escaped, each CRLF turned into "<BR>\n"
    // and wrapped in HTML and BODY tags.
    e.EnvioManual = true;
    e.Mensaje = QStringLiteral("1 < 2\r\n<b>no</b>");
    // The recipient is set again for the second send.
    e.Para = QStringLiteral("a@b.com");
    e.cmdSend_Click();
    ASSERT_EQ(enviados.size(), 2);
    // The page stays a page; what the operator typed is text.
    EXPECT_TRUE(enviados[0].m.CuerpoHTML.startsWith(
        QStringLiteral("&lt;script&gt;x&lt;/script&gt;&nbsp;&amp;&nbsp;&quot;y&quot;<br /><br /><p>pagina</p>")));
    EXPECT_TRUE(enviados[1].m.CuerpoHTML.contains(
        QStringLiteral("<HTML><BODY>1 &lt; 2<BR>\n&lt;b&gt;no&lt;/b&gt;</BODY></HTML>")));
}

TEST_P(Correo, ActualizaContestado) {
    // The quote in the UIDL is doubled in the SQL, so the stored value is u'1.
    Ejecutar(QStringLiteral("INSERT INTO V_MA_EMAILMOV (Para, Status, uidl) VALUES ('x', 'NUEVO', 'u''1')"));
    Ejecutar(QStringLiteral("INSERT INTO V_MA_EMAILMOV (Para, Status) VALUES ('y', 'OK')"));
    // The row with the matching UIDL gets status "HTML" and the trimmed name of who answered.
    EnvioCorreo::ActualizaContestado(QStringLiteral("  o'brien  "), QStringLiteral("u'1"), QString());
    // With no UIDL, the OK row keeps its status, and its "answered by" column stays NULL.
    EnvioCorreo::ActualizaContestado(QStringLiteral("ana"), QString(), QString());  // no UIDL: sent rows untouched
    const auto filas = FilasLog();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0]["STATUS"], QStringLiteral("HTML"));
    EXPECT_EQ(filas[0]["CONTESTADOPOR"], QStringLiteral("o'brien"));
    EXPECT_EQ(filas[1]["STATUS"], QStringLiteral("OK"));
    EXPECT_EQ(filas[1]["CONTESTADOPOR"], QStringLiteral("<null>"));
}

TEST_P(Correo, PaginaPieYEstilo) {
    QString ruta = QStringLiteral("antes");
    // The path passed in is replaced with that of the page written.
    GeneraPiePagina(ruta);
    // In the private work folder, not in the shared one that TMP names.
    EXPECT_EQ(ruta, privada + QStringLiteral("PiePag.htm"));
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("PiePag.htm")));
    // With no company name, the bold line holds a single space.
    EXPECT_EQ(
        LeerArchivoTexto(ruta),
        QStringLiteral(
            "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<BR>\r\n<B> </B><BR>\r\n<BR>\r\n<BR>\r\n</BODY>\r\n</HTML>\r\n"));
    Config(QStringLiteral("NOMBRE"), QStringLiteral("Pe\u00f1a SA"));
    GeneraPiePagina(ruta);
    EXPECT_EQ(LeerLineasArchivo(ruta).value(5), QStringLiteral("<B>Pe\u00f1a SA</B><BR>"));
    // The company's name is text of the page, never markup.
    Config(QStringLiteral("NOMBRE"), QStringLiteral("L\u00f3pez & Hijos <Repuestos> \"SA\""));
    GeneraPiePagina(ruta);
    EXPECT_EQ(LeerLineasArchivo(ruta).value(5),
              QStringLiteral("<B>L\u00f3pez &amp; Hijos &lt;Repuestos&gt; &quot;SA&quot;</B><BR>"));

    QDir().mkpath(carpeta + QStringLiteral("css"));
    // Writes the stylesheet into the given folder and records its path in `RutaEstiloCorreo`.
    EscribirEstiloCtrlDiff(carpeta + QStringLiteral("css"));
    QStringList lineas = LeerLineasArchivo(carpeta + QStringLiteral("css/Style_CtrlDIFF.css"));
    EXPECT_EQ(lineas.size(), 33);
    EXPECT_EQ(RutaEstiloCorreo, carpeta + QStringLiteral("css/Style_CtrlDIFF.css"));
    EXPECT_EQ(lineas.value(2), QStringLiteral("/* Background de p\u00e1gina */"));
    EXPECT_EQ(lineas.value(22),
              QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    // A classification with the stored color 255 comes out as background #FF0000, and the file
    // grows by one line.
    Ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (Codigo, Color) VALUES ('A1', '255')"));
    Ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (Codigo, Color) VALUES ('B2', NULL)"));
    EscribirEstiloCtrlDiff(carpeta + QStringLiteral("css"));
    lineas = LeerLineasArchivo(carpeta + QStringLiteral("css/Style_CtrlDIFF.css"));
    EXPECT_EQ(lineas.size(), 34);
    EXPECT_EQ(
        lineas.value(22),
        QStringLiteral(
            ".TableRowClasificacionA1{ background: #FF0000; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    EXPECT_EQ(lineas.value(33), QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"));
}

// Every test above runs once for each engine in `prueba::Motores()`, named by
// `NombreParametroMotor`.
INSTANTIATE_TEST_SUITE_P(Motores, Correo, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
