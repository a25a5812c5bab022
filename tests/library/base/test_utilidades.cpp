/*
 * Checks the shared helper objects returned by Utilidades() and CampoBinario(). The first group
 * covers how field values and texts are normalised, padded, replaced and compared, how dates
 * become quoted literals, how text is escaped for SQL, and how Cifrar and Descifrar round-trip.
 * The last test loads text and a file into the byte fields of a RecordsetMemoria. Regional
 * settings belong to the whole process, so the date test resets them before and after changing the
 * separators.
 */
#include "library/base/clsUtilidades.h"
#include "library/datos/clsCampoBinario.h"
#include "tests/support/RecordsetMemoria.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Comparing addresses shows both accessors hand back one object per process, so state such as
// CampoBinario's last error can be read through a later, separate call.
TEST(Utilidades, UnaInstanciaPorProceso) {
    EXPECT_EQ(&Utilidades(), &Utilidades());
    EXPECT_EQ(&CampoBinario(), &CampoBinario());
}

TEST(Utilidades, ValorCampoNuloEsTextoVacio) {
    // A typed but null int variant becomes an empty QString rather than a null one: valid,
    // string-typed and false as a bool.
    const QVariant nulo = Utilidades().ValorCampo(QVariant(QMetaType::fromType<int>()));
    EXPECT_EQ(nulo.toString(), "");
    EXPECT_FALSE(nulo.toBool());
    EXPECT_FALSE(nulo.isNull());
    EXPECT_EQ(nulo.typeId(), QMetaType::QString);
    EXPECT_EQ(Utilidades().ValorCampo(QVariant()).toString(), "");
    EXPECT_EQ(Utilidades().ValorCampo(QVariant(5)).toInt(), 5);
    // 2.5 comes out as "2,5", so the decimal separator used here is a comma, not a point.
    EXPECT_EQ(Utilidades().TextoCampo(QVariant(2.5)), "2,5");
    // anything with Value(), such as a recordset's field
    struct CampoFalso {
        QVariant Value() const { return QVariant(); }
    };
    // ValorCampo also takes any object with a Value() method, and a null Value() still gives empty
    // text.
    EXPECT_EQ(Utilidades().ValorCampo(CampoFalso{}).toString(), "");
}

// Each case pads on the left with blanks up to ancho, counting blanks already in the text, so " 2"
// at width 4 gets two more. Texts as long as the width or longer, and empty text, come back
// unchanged.
TEST(Utilidades, FormatoCodigo) {
    const struct {
        const char* codigo;
        int ancho;
        const char* esperado;
    } casos[] = {
        {"1", 4, "   1"},
        {"OT", 4, "  OT"},
        {"NCPE", 4, "NCPE"},
        {"", 4, ""},  // an empty box stays empty
        {"01/12/2026", 15, "     01/12/2026"},
        {"12345", 4, "12345"},  // never cut
        {" 2", 4, "   2"},      // not trimmed: the blank stays inside
        {"2 ", 4, "  2 "},
        {"00000012", 8, "00000012"},
        {"7", 8, "       7"},
    };
    // Streaming the code and width puts the failing case in the gtest message.
    for (const auto& c : casos)
        EXPECT_EQ(Utilidades().FormatoCodigo(QString::fromUtf8(c.codigo), c.ancho), QString::fromUtf8(c.esperado))
            << c.codigo << "/" << c.ancho;
}

TEST(Utilidades, TextosVarios) {
    auto& u = Utilidades();
    EXPECT_EQ(u.ConBarra(QStringLiteral("/tmp/x")), "/tmp/x/");
    EXPECT_EQ(u.ConBarra(QStringLiteral("/tmp/x/")), "/tmp/x/");
    // A trailing backslash is turned into a forward slash instead of being kept with another slash
    // added.
    EXPECT_EQ(u.ConBarra(QStringLiteral("/tmp/x\\")), "/tmp/x/");
    // An empty path stays empty rather than becoming "/".
    EXPECT_EQ(u.ConBarra(QString()), "");
    EXPECT_EQ(u.QuitarCaracter(QStringLiteral("O'Brien's"), QStringLiteral("'")), "OBriens");
    // With a third argument, QuitarCaracter puts that text in place of each match instead of
    // removing it.
    EXPECT_EQ(u.QuitarCaracter(QStringLiteral("01-12-2026"), QStringLiteral("-"), QStringLiteral("/")), "01/12/2026");
    EXPECT_EQ(u.Reemplazar(QStringLiteral("|A|b|"), QStringLiteral("|"), QStringLiteral(",")), ",A,b,");
    // Reemplazar matches case-sensitively, so only the lowercase a changes. ReemplazarTexto below
    // ignores case and changes both letters.
    EXPECT_EQ(u.Reemplazar(QStringLiteral("aA"), QStringLiteral("a"), QStringLiteral("x")), "xA");
    EXPECT_EQ(u.ReemplazarTexto(QStringLiteral("n=@@@@9999;"), QStringLiteral("@@@@9999"), QStringLiteral("17")),
              "n=17;");
    EXPECT_EQ(u.ReemplazarTexto(QStringLiteral("aA"), QStringLiteral("a"), QStringLiteral("x")), "xx");
    // The explicit size 7 keeps the three NULs inside the QString, and QuitarNulos must strip
    // them.
    EXPECT_EQ(u.QuitarNulos(QString::fromUtf8("COM1\0\0\0", 7)), "COM1");
    EXPECT_TRUE(u.EnLista(QStringLiteral("ajp"), QStringLiteral("AJP"), QStringLiteral("AJN")));
    // EnLista ignores case but not blanks: "VS " with its trailing blank matches neither entry.
    EXPECT_FALSE(u.EnLista(QStringLiteral("VS "), QStringLiteral("VS"), QStringLiteral("IR")));
    EXPECT_TRUE(u.EnLista(QStringLiteral("ir"), QStringList{QStringLiteral("VS"), QStringLiteral("IR")}));
    EXPECT_EQ(u.AlinearIzquierda(QStringLiteral("abc"), 5), "abc  ");
    // AlinearIzquierda cuts longer text to the width as well as padding shorter text.
    EXPECT_EQ(u.AlinearIzquierda(QStringLiteral("abcdef"), 4), "abcd");
    EXPECT_EQ(u.AlinearIzquierda(QString(), 3), "   ");
    EXPECT_EQ(u.AlinearDerecha(QStringLiteral("$ 5,00"), 7), " $ 5,00");
    // When cutting, AlinearDerecha keeps the left end, "abcd", not the last characters.
    EXPECT_EQ(u.AlinearDerecha(QStringLiteral("abcdef"), 4), "abcd");
    EXPECT_TRUE(u.EsVacio(QStringLiteral("   ")));
    EXPECT_FALSE(u.EsVacio(QStringLiteral(" x ")));
    EXPECT_TRUE(u.EsVacio(QVariant()));
    // Runs of blanks, CR and LF all separate words, and leading or doubled blanks add no empty
    // words: SELECT, TOP, 10, *, FROM and x make 6.
    EXPECT_EQ(u.CantidadPalabras(QStringLiteral("  SELECT  TOP 10\r\n* FROM x ")), 6);
    EXPECT_EQ(u.CantidadPalabras(QString()), 0);
    EXPECT_EQ(u.ValorEntero(QStringLiteral("3")), 3);
    // Empty text gives a default-constructed Moneda.
    EXPECT_EQ(u.ValorMoneda(QStringLiteral("")), Moneda());
}

TEST(Utilidades, TextoFechaEsUnLiteralCompletoEIdempotente) {
    auto& u = Utilidades();
    // Resetting first keeps separators left by earlier tests from changing the literal.
    RestablecerRegional();
    // Day and month are padded to two digits and the result is wrapped in single quotes.
    EXPECT_EQ(u.TextoFecha(QStringLiteral("1/12/2026")), "'01/12/2026'");
    EXPECT_EQ(u.TextoFecha(QStringLiteral("  01/12/2026 ")), "'01/12/2026'");
    // A time without seconds gets ":00" added.
    EXPECT_EQ(u.TextoFecha(QStringLiteral("01/12/2026 13:05")), "'01/12/2026 13:05:00'");
    // applied twice gives the same literal (the to-bound-only road of range filters)
    for (const char* t : {"1/12/2026", "31/12/26 23:59:59", "2026-01-05"}) {
        const QString una = u.TextoFecha(QString::fromUtf8(t));
        // Feeding the quoted literal back must return it unchanged, so the quotes are recognised
        // and not added a second time.
        EXPECT_EQ(u.TextoFecha(una), una) << t;
        // the general date form gives the same literal as well
        EXPECT_EQ(u.TextoFecha(TextoFechaGeneral(LeerFecha(QString::fromUtf8(t)))), una) << t;
    }
    // The QDate overload gives the date only, day first: 3 February 2026 becomes '03/02/2026'.
    EXPECT_EQ(u.TextoFecha(QDate(2026, 2, 3)), "'03/02/2026'");
    // the literal keeps "/" and ":" whatever the regional separators
    Regional().SeparadorFecha = QLatin1Char('-');
    Regional().SeparadorHora = QLatin1Char('.');
    EXPECT_EQ(u.TextoFecha(QStringLiteral("01/12/2026 13:05")), "'01/12/2026 13:05:00'");
    // Resetting again leaves the default separators for the tests that follow.
    RestablecerRegional();
    // a text that is not a date passes unchanged
    EXPECT_EQ(u.TextoFecha(QStringLiteral("LOTE 7")), "LOTE 7");
}

TEST(Utilidades, TextoSQL) {
    auto& u = Utilidades();
    EXPECT_EQ(u.TextoSQL(QStringLiteral("O'Brien")), "O''Brien");
    // Text made only of blanks gives an empty result.
    EXPECT_EQ(u.TextoSQL(QStringLiteral("   ")), "");
    // NUL, CR and LF are removed, which here leaves nothing.
    EXPECT_EQ(u.TextoSQL(QString::fromUtf8("\0\r\n", 3)), "");
    // Tabs inside and blanks around non-blank text are kept as they are.
    EXPECT_EQ(u.TextoSQL(QStringLiteral(" a\tb ")), " a\tb ");
    // Only the quote is doubled; semicolons and dashes pass through unchanged.
    EXPECT_EQ(u.TextoSQL(QStringLiteral("'; DROP TABLE x; --")), "''; DROP TABLE x; --");
}

TEST(Utilidades, CifrarYDescifrar) {
    auto& u = Utilidades();
    for (const char* t : {"KorVane", "pampero", "ñandú €", "a", "x=y;|z"}) {
        const QString c = u.Cifrar(QString::fromUtf8(t));
        EXPECT_NE(c, QString::fromUtf8(t));
        // Every encrypted value starts with '~'. Text without that mark, or with it but not
        // decodable, is returned by Descifrar as given.
        EXPECT_TRUE(c.startsWith(QLatin1Char('~')));
        EXPECT_EQ(u.Descifrar(c), QString::fromUtf8(t)) << t;
        // Encrypting the same text again gives the same output, so the result depends only on the
        // input.
        EXPECT_EQ(u.Cifrar(QString::fromUtf8(t)), c);  // stable
    }
    EXPECT_EQ(u.Cifrar(QString()), "");
    EXPECT_EQ(u.Descifrar(QString()), "");
    // a value typed by hand in the INI file is taken as it is
    EXPECT_EQ(u.Descifrar(QStringLiteral("sa")), "sa");
    EXPECT_EQ(u.Descifrar(QStringLiteral("~zz")), "~zz");
}

TEST(CampoBinario, CargaTextoYArchivo) {
    // one row of the two byte fields, both empty
    RecordsetMemoria rs({QStringLiteral("QR_AFIP"), QStringLiteral("IMG_AFIP")}, {{QVariant(), QVariant()}});
    // The field name matches ignoring case, so "qr_afip" finds QR_AFIP.
    EXPECT_TRUE(CampoBinario().CargarTexto(rs, QStringLiteral("qr_afip"), QString::fromUtf8("año|1")));
    EXPECT_EQ(rs.ValorCampo(0).typeId(), QMetaType::QByteArray);
    // The stored bytes hold a single byte for ñ, so the text is not written as UTF-8.
    EXPECT_EQ(rs.ValorCampo(0).toByteArray(), QByteArray("a\xF1o|1"));

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("AFIP.PNG"));
    // The explicit length 11 is needed because the literal holds NUL bytes, which would end a
    // plain char* constructor early.
    QByteArray bytes("\x89PNG\r\n\x1A\n\0\0\xFF", 11);
    {
        // The inner scope closes the QFile, flushing it before CargarArchivo reads the path.
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_TRUE(CampoBinario().CargarArchivo(rs, QStringLiteral("IMG_AFIP"), png));
    EXPECT_EQ(rs.ValorCampo(1).toByteArray(), bytes);

    // a missing file or field leaves the field alone and says why
    rs.AsignarCampo(1, QVariant());
    // The field was reset to invalid just before, so the isValid() check shows the failed load
    // wrote nothing.
    EXPECT_FALSE(CampoBinario().CargarArchivo(rs, QStringLiteral("IMG_AFIP"), dir.filePath(QStringLiteral("no.png"))));
    EXPECT_FALSE(rs.ValorCampo(1).isValid());
    EXPECT_FALSE(CampoBinario().UltimoError().isEmpty());
    // A field name absent from the recordset also makes the load fail.
    EXPECT_FALSE(CampoBinario().CargarTexto(rs, QStringLiteral("LOGO_EMPRESA"), QStringLiteral("x")));
}

}  // namespace
