// Pieces without database: colours, URL file names, the temporary file, the
// page wrapping and the body of a message.
#include "library/base/ArchivoTexto.h"
#include "mail/envio/ArchivoTemporal.h"
#include "mail/envio/EnvioCorreo.h"
#include "mail/envio/PaginasCorreo.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;

// ColorHTML and EnvioCorreo::ColorARGB read the decimal text as an integer whose low byte is red,
// then green, then blue. For example, 1193046 is 0x123456, so red 0x56, green 0x34 and blue 0x12
// give "#563412". Text that is not a number gives black.
TEST(PaginasCorreo, ColorHTML) {
    const struct {
        const char* color;
        const char* html;
    } casos[] = {{"255", "#FF0000"},      {"65280", "#00FF00"},
                 {"16711680", "#0000FF"}, {"0", "#000000"},
                 {"1193046", "#563412"},  {"305419896", "#785634"} /* above six digits: the low six */,
                 {"x", "#000000"}};
    for (const auto& c : casos) {
        // Each case is checked against both functions, so the two must stay in step. The input
        // text is streamed so that a failure names it.
        EXPECT_EQ(ColorHTML(QString::fromLatin1(c.color)).toStdString(), c.html) << c.color;
        EXPECT_EQ(EnvioCorreo::ColorARGB(QString::fromLatin1(c.color)).toStdString(), c.html) << c.color;
    }
}

// GetStringFile decodes %XX escapes in its argument in place, once only: "%2525" becomes "%25". It
// returns that text with spaces turned into underscores, and the flag first turns "+" into a
// space. A slash escape in either case becomes a backslash, "%F1" is read as one Latin-1 byte, and
// a "%" not followed by two hex digits is kept as it stands.
TEST(PaginasCorreo, GetStringFileYNombreDesdeURL) {
    const struct {
        QString entrada;
        bool force;
        QString valor, resultado;
    } casos[] = {
        {QStringLiteral("a+b"), false, QStringLiteral("a+b"), QStringLiteral("a+b")},
        {QStringLiteral("a+b"), true, QStringLiteral("a b"), QStringLiteral("a_b")},
        {QStringLiteral("%2525"), false, QStringLiteral("%25"), QStringLiteral("%25")},
        {QStringLiteral("logo%20empresa.jpg"), false, QStringLiteral("logo empresa.jpg"),
         QStringLiteral("logo_empresa.jpg")},
        {QStringLiteral("a%2fb%2Fc"), false, QStringLiteral("a\\b\\c"), QStringLiteral("a\\b\\c")},
        {QStringLiteral("pe%F1a"), false, QStringLiteral("pe\u00f1a"), QStringLiteral("pe\u00f1a")},
        {QStringLiteral("100%"), false, QStringLiteral("100%"), QStringLiteral("100%")},
        {QStringLiteral("%zz%41"), false, QStringLiteral("%zzA"), QStringLiteral("%zzA")},
    };
    for (const auto& c : casos) {
        // v is a copy because the function rewrites its argument; the second check reads that
        // rewritten value.
        QString v = c.entrada;
        EXPECT_EQ(GetStringFile(v, c.force), c.resultado) << c.entrada.toStdString();
        EXPECT_EQ(v, c.valor) << c.entrada.toStdString();
    }
    // NombreArchivoDesdeURL gives the part after the last slash, decoded and in the same
    // underscored form GetStringFile returns.
    EXPECT_EQ(NombreArchivoDesdeURL(QStringLiteral("file:///C:/tmp/logo%20empresa.jpg")),
              QStringLiteral("logo_empresa.jpg"));
    // Text without a slash, and a URL ending in one, both give an empty name.
    EXPECT_TRUE(NombreArchivoDesdeURL(QStringLiteral("logo.jpg")).isEmpty());
    EXPECT_TRUE(NombreArchivoDesdeURL(QStringLiteral("file:///C:/tmp/")).isEmpty());
}

// EnvolverHTML turns each CRLF into "<BR>\n" in the caller's string as well, then wraps that text
// in HTML and BODY tags.
TEST(EnvioCorreoTexto, EnvolverHTML) {
    QString t = QStringLiteral("a\r\nb");
    EXPECT_EQ(EnvolverHTML(t), QStringLiteral("<HTML><BODY>a<BR>\nb</BODY></HTML>"));
    EXPECT_EQ(t, QStringLiteral("a<BR>\nb"));
}

// CuerpoHTML always ends with three "<BR />" and the footer. In the automatic mode the comment is
// escaped (spaces to &nbsp;, CRLF to "<br />") and set two "<br />" away from the message. It goes
// before the message when ComentarioArriba is set and after it otherwise, and the breaks appear
// even with no comment. In manual mode the message is wrapped in HTML and BODY, and the raw
// comment sits on its own line above or below it.
TEST(EnvioCorreoTexto, CuerpoPorModoYPosicion) {
    const QString pie = QStringLiteral("<BR /><BR /><BR />") + PieMensaje();
    const struct {
        bool manual, arriba;
        QString comentario, esperado;
    } casos[] = {
        {false, true, QString(), QStringLiteral("<br /><br />M") + pie},
        {false, false, QString(), QStringLiteral("M<br /><br />") + pie},
        {false, true, QStringLiteral("Hola Ana\r\nchau"), QStringLiteral("Hola&nbsp;Ana<br />chau<br /><br />M") + pie},
        {true, true, QStringLiteral("c"), QStringLiteral("c\r\n<HTML><BODY>M</BODY></HTML>") + pie},
        {true, false, QStringLiteral("c"), QStringLiteral("<HTML><BODY>M</BODY></HTML>\r\nc") + pie},
    };
    for (const auto& c : casos) {
        EnvioCorreo e;
        e.EnvioManual = c.manual;
        e.ComentarioArriba = c.arriba;
        e.Comentario = c.comentario;
        EXPECT_EQ(e.CuerpoHTML(QStringLiteral("M")), c.esperado);
    }
    // Only the start and the end of the fixed footer are pinned here.
    EXPECT_TRUE(PieMensaje().startsWith(
        QStringLiteral("<style type=\"text/css\">.style1 {text-align: center;color: #FFFFFF;}")));
    EXPECT_TRUE(PieMensaje().endsWith(QStringLiteral(
        "><strong>Sofware desarrollado por VEXO MAR Plus - Soluciones Vazurezodire</strong></a></td></tr></table>")));
}

TEST(EnvioCorreoTexto, ArchivosElegidosYDirecciones) {
    EnvioCorreo e;
    // AgregarArchivosElegidos takes a single path as it is, or a NUL-separated list whose first
    // part is a folder and whose other parts are names in it. Every path is appended to Adjunto
    // with ";" between them.
    e.AgregarArchivosElegidos(QStringLiteral("/a/uno.pdf"));
    e.AgregarArchivosElegidos(QStringLiteral("/b") + QChar(0) + QStringLiteral("dos.txt") + QChar(0) +
                              QStringLiteral("tres.txt"));
    EXPECT_EQ(e.Adjunto, QStringLiteral("/a/uno.pdf;/b/dos.txt;/b/tres.txt"));

    std::optional<QStringList> eleccion =
        QStringList{QStringLiteral("a@x.com"), QStringLiteral("b@x.com"), QStringLiteral("c@x.com")};
    VentanaEnviar v;
    // The window's chooser is replaced by a lambda over a captured optional, so each later change
    // to eleccion drives the next ConsultarDirecciones call.
    v.ElegirDirecciones = [&] { return eleccion; };
    EnvioCorreo f(v);
    f.ConsultarDirecciones();
    // Several addresses put a placeholder in the box and are kept in Destinatarios behind an empty
    // first element.
    EXPECT_EQ(f.Para, QStringLiteral("Seleccion Multiple"));
    EXPECT_EQ(f.Destinatarios, (QStringList{QString(), QStringLiteral("a@x.com"), QStringLiteral("b@x.com"),
                                            QStringLiteral("c@x.com")}));
    eleccion = std::nullopt;  // cancelled: the box is emptied, the list kept
    f.ConsultarDirecciones();
    EXPECT_TRUE(f.Para.isEmpty());
    EXPECT_EQ(f.Destinatarios.size(), 4);
    // A single address goes into the box itself.
    eleccion = QStringList{QStringLiteral("z@x.com")};
    f.ConsultarDirecciones();
    EXPECT_EQ(f.Para, QStringLiteral("z@x.com"));
}

class ArchivoTemporalPrueba : public prueba::BaseProceso {
protected:
    void SetUp() override {
        // The private work folder holds the files; TEMP and TMP name a
        // shared folder that must stay untouched.
        const QString base =
            prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
        carpeta = base + QStringLiteral("/privada/");
        compartida = base + QStringLiteral("/compartida/");
        QDir().mkpath(compartida);
        QDir().mkpath(carpeta);
        // The three variables are saved first so that TearDown can put them back.
        temp = qgetenv("TEMP");
        tmp = qgetenv("TMP");
        trabajo = qgetenv("LUMBRA_CARPETA_TRABAJO");
        // TEMP names something that is not a folder and TMP names the shared one; the work
        // variable names the private folder the files must go to.
        qputenv("TEMP", "x");
        qputenv("TMP", compartida.toLocal8Bit());
        qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.toLocal8Bit());
        // A fixed clock makes the names predictable: 14:35:07 gives "143507".
        EstablecerRelojTemporal([] { return QTime(14, 35, 7); });
    }
    void TearDown() override {
        // The clock is released before the checks, so later tests get the real time.
        EstablecerRelojTemporal(nullptr);
        // (The error reporter's own log is not a file of the mail.)
        EXPECT_EQ(QDir(compartida)
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                      .filter(QStringLiteral(".htm")),
                  QStringList())
            << "no page goes to the shared temporary folder";
        qputenv("TEMP", temp);
        qputenv("TMP", tmp);
        // A null value means the variable was unset before the test, so it is removed rather than
        // set to empty.
        if (trabajo.isNull())
            qunsetenv("LUMBRA_CARPETA_TRABAJO");
        else
            qputenv("LUMBRA_CARPETA_TRABAJO", trabajo);
    }
    // A file that cannot be opened reads as an empty array, which the tests treat as no content.
    static QByteArray Contenido(const QString& ruta) {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString carpeta, compartida;
    QByteArray temp, tmp, trabajo;
};

TEST_F(ArchivoTemporalPrueba, AbrirEscribirBorrar) {
    QString ruta;
    // Mode 1 opens a file named by the clock as HHMMSS plus the extension, given with or without
    // its dot. Mode 2 writes to it, and mode 4 closes and deletes it and hands its path back.
    ArchivoTemporal(1, QStringLiteral("<p>a</p>"), QStringLiteral("htm"), ruta);
    EXPECT_EQ(ruta, carpeta + QStringLiteral("143507.htm"));
    ArchivoTemporal(2, QStringLiteral("b"), QString(), ruta);
    // Still open: a second open of the same name (same second) fails and
    // leaves the path it came with.
    QString otra;
    ArchivoTemporal(1, QString(), QStringLiteral(".htm"), otra);
    EXPECT_TRUE(otra.isEmpty());
    // The failed open left no current file: closing now deletes nothing.
    ArchivoTemporal(4, QString(), QString(), ruta);
    EXPECT_TRUE(ruta.isEmpty());
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("143507.htm")));

    // Hours, minutes and seconds are zero-padded: 9:05:01 gives "090501".
    EstablecerRelojTemporal([] { return QTime(9, 5, 1); });
    ArchivoTemporal(1, QString(), QStringLiteral("htm"), ruta);
    EXPECT_EQ(ruta, carpeta + QStringLiteral("090501.htm"));
    // Opening with empty text leaves the file empty.
    EXPECT_EQ(Contenido(ruta), QByteArray());
    ArchivoTemporal(4, QString(), QString(), ruta);
    EXPECT_EQ(ruta, carpeta + QStringLiteral("090501.htm"));
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(ArchivoTemporalPrueba, LineasYRutaDada) {
    // A path already held in ruta is used as given instead of a clock name, and opening it
    // truncates the file.
    QString ruta = carpeta + QStringLiteral("hoja.xls");
    {
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write("viejo");
    }
    ArchivoTemporal(1, QStringLiteral("   "), QStringLiteral("xls"), ruta);  // blank text: the file is emptied
    EXPECT_EQ(ruta, carpeta + QStringLiteral("hoja.xls"));
    EXPECT_EQ(Contenido(ruta), QByteArray());
    ArchivoTemporal(2, QStringLiteral("x"), QString(), ruta);
    // For the .xls file each written line ends in CRLF.
    EXPECT_EQ(Contenido(ruta), QByteArray("x\r\n"));
    QString ruta2 = carpeta + QStringLiteral("pagina.htm");
    ArchivoTemporal(1, QStringLiteral("y"), QStringLiteral("htm"), ruta2);
    ArchivoTemporal(2, QStringLiteral("z"), QString(), ruta2);
    // For an .htm file every line ends in "\r\r\n", including the text given at open.
    EXPECT_EQ(Contenido(ruta2), QByteArray("y\r\r\nz\r\r\n"));
    ArchivoTemporal(4, QString(), QString(), ruta2);
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("pagina.htm")));
    // Any other mode does nothing: no file written or removed, the current
    // path given back.
    const QStringList antes = QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString ruta3 = QStringLiteral("otra.htm");
    ArchivoTemporal(7, QStringLiteral("nada"), QStringLiteral("htm"), ruta3);
    // Mode 7 ignores both the text and the path, and returns the last file's path even though that
    // file was deleted.
    EXPECT_EQ(ruta3, carpeta + QStringLiteral("pagina.htm"));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
    EXPECT_FALSE(QFile::exists(QStringLiteral("otra.htm")));
}

TEST_F(ArchivoTemporalPrueba, EnlacePlantadoNoSeSigue) {
    // A link planted at the name the next page gets: the open fails and the
    // file it points to keeps its content.
    QDir().mkpath(carpeta);
    // The target lies in the test's base folder, outside the private one, and the link takes the
    // clock name 143507.
    const QString victima = compartida + QStringLiteral("../victima.txt");
    {
        QFile f(victima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    ASSERT_TRUE(QFile::link(victima, carpeta + QStringLiteral("143507.htm")));
    QString ruta;
    ArchivoTemporal(1, QStringLiteral("<p>secreto</p>"), QStringLiteral("htm"), ruta);
    EXPECT_TRUE(ruta.isEmpty());
    EXPECT_EQ(Contenido(victima), QByteArray("intacto"));
    // The private folder must also grant no read permission to group or others.
    EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}
