// What a text item prints of its values: a rich-text cell as the text it
// holds, the sum of several fields of a row, and a value written with "." as
// its decimal mark under "numero-punto:", whatever the regional settings;
// control characters in a cell.
#include "library/base/ErrorLibreria.h"
#include "library/base/Moneda.h"
#include "library/base/Regional.h"
#include "library/reporte/Definicion.h"
#include "library/reporte/Maquetador.h"
#include "library/reporte/Salidas.h"
#include "library/reporte/TextoRtf.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/Plazo.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace lumbra;
using namespace lumbra::reporte;

namespace {

class TextosDeCelda : public prueba::BaseProceso {
protected:
    void SetUp() override { RestablecerRegional(); }
};

// The rows of a test, each a value per "VISTA.CAMPO" (a field not given is Null).
class FilasDadas : public Filas {
public:
    FilasDadas(const Definicion& d, std::vector<QHash<QString, QVariant>> filas) : d_(d), filas_(std::move(filas)) {}
    bool Siguiente(std::vector<QVariant>& fila) override {
        if (i_ >= filas_.size()) return false;
        fila.clear();
        for (const RefCampo& c : d_.campos) fila.push_back(filas_[i_].value(c.Texto()));
        ++i_;
        return true;
    }

private:
    const Definicion& d_;
    std::vector<QHash<QString, QVariant>> filas_;
    size_t i_ = 0;
};

// The pages a definition prints.
std::vector<Pagina> Paginas(const QByteArray& xml, const std::vector<QHash<QString, QVariant>>& filas,
                            const QHash<QString, QString>& formulas = {}) {
    Definicion d = LeerDefinicion(xml, QStringLiteral("/r/celdas.rpt"));
    Trabajo t;
    t.def = &d;
    for (auto it = formulas.begin(); it != formulas.end(); ++it) t.formulas.insert(it.key().toLower(), it.value());
    t.fecha = QDateTime(QDate(2026, 10, 15), QTime(10, 0));
    OrigenDatos o;
    o.Abrir = [&](const Definicion& def, const QString&, const Filtros&) {
        return std::make_unique<FilasDadas>(def, filas);
    };
    SumideroMemoria m;
    Maquetar(t, o, &m);
    return m.paginas;
}

// The lines a definition prints, page after page, each a line of an item.
QStringList Impreso(const QByteArray& xml, const std::vector<QHash<QString, QVariant>>& filas,
                    const QHash<QString, QString>& formulas = {}) {
    QStringList r;
    for (const Pagina& p : Paginas(xml, filas, formulas))
        for (const Trazo& z : p.trazos)
            if (z.tipo == Trazo::Texto) r << z.texto;
    return r;
}

// The reader, case by case: the rows' own form first, then what other
// writers of rich text put in a document.
TEST_F(TextosDeCelda, UnDocumentoRtfDaElTextoQueGuarda) {
    const struct {
        const char *rtf, *texto;
    } casos[] = {
        // a task's description and its additional text, as the print rows write them
        {"{\\rtf1\\ansi\\deff0 Prueba y puesta en marcha\r\n Incluye l'aceite}",
         "Prueba y puesta en marcha\nIncluye l'aceite"},
        // the characters of the format the rows escape
        {"{\\rtf1\\ansi\\deff0 Desarme y armado\r\n con llave \\{12\\} y barra \\\\ final}",
         "Desarme y armado\ncon llave {12} y barra \\ final"},
        // the head the rows write before a text with an apostrophe goes in
        {"{\\rtf1\\ansi\\deff0 Diagn\u00f3stico\r\n }", "Diagn\u00f3stico"},
        // a bare LF or CR breaks the line too
        {"{\\rtf1\\ansi\\deff0 uno\n dos\r tres}", "uno\ndos\ntres"},
        // Windows-1252 bytes; Unicode with its fallback characters skipped
        {"{\\rtf1\\ansi Cami\\'f3n \\'80 5\\u8364? y \\uc2\\u8212\\'97\\'97 fin}",
         "Cami\u00f3n \u20ac 5\u20ac y \u2014 fin"},
        // header groups and "\*" groups dropped; "\par" and "\line" end lines,
        // a writer's CR LF after "\par" adds none
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
         "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\\pard\\f0\\fs20 Primera {\\b negrita}\\par\r\n"
         "Segunda\\line Tercera\\tab x\\par\r\n}",
         "Primera negrita\nSegunda\nTercera x"},
        {"{\\rtf1 a\\~b {\\*\\bkmkstart marca}c}", "a\u00a0b c"},
        // the rows' document holding a rich-text box's document as its
        // additional text: the inner document's own CR LF are its writer's
        // line ends, not text
        {"{\\rtf1\\ansi\\deff0 Tablero \\{A\\}\r\n {\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang11274{\\fonttbl{\\f0"
         "\\fnil\\fcharset0 Tahoma;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs17 Revisi\\'f3n del tablero\\par\r\nIncluye "
         "cable \\{3x2,5\\} y l'aceite \\\\ 5W30\\par\r\n}}",
         "Tablero {A}\nRevisi\u00f3n del tablero\nIncluye cable {3x2,5} y l'aceite \\ 5W30"},
        {"{\\rtf1\\ansi\\deff0 Tablero\r\n {\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 uno\r\ndos\\line\r\ntres}}",
         "Tablero\nunodos\ntres"},
        // the document ends where its group closes
        {"{\\rtf1 uno} dos", "uno"},
        {"  {\\rtf1 con blancos antes}", "con blancos antes"},
        // not a rich-text document: as it is
        {"Texto {12} sin formato", "Texto {12} sin formato"},
        {"rtf1 {\\rtf1 x}", "rtf1 {\\rtf1 x}"},
    };
    for (const auto& c : casos) {
        const QString rtf = QString::fromUtf8(c.rtf);
        SCOPED_TRACE(rtf.toStdString());
        EXPECT_EQ(EsTextoRtf(rtf), rtf.trimmed().startsWith(QLatin1String("{\\rtf")));
        EXPECT_EQ(TextoDeRtf(rtf), QString::fromUtf8(c.texto));
    }
}

// Printed, a rich-text cell gives its lines and none of its source; a
// formatted item prints the cell's text as it is.
TEST_F(TextosDeCelda, LaCeldaRtfSeImprimeComoSuTexto) {
    const QStringList l = Impreso(R"(<reporte formato="lumbra" version="1">
      <datos><vista nombre="T"/></datos>
      <banda tipo="detalle" alto="12">
        <texto x="0" y="0" ancho="120" alto="4" ajustar="si">{T.CODIGO} {T.DESCRIPCION}</texto>
      </banda></reporte>)",
                                  {{{"T.CODIGO", "10"},
                                    {"T.DESCRIPCION",
                                     "{\\rtf1\\ansi\\deff0 Prueba y puesta en marcha\r\n Incluye "
                                     "l'aceite \\{12\\}}"}},
                                   {{"T.CODIGO", "11"}, {"T.DESCRIPCION", "Sin texto adicional"}}});
    EXPECT_EQ(l, QStringList({"10 Prueba y puesta en marcha", "Incluye l'aceite {12}", "11 Sin texto adicional"}));
}

// A sum token adds the row's fields: Null and empty ones count nothing, a
// text reads through the regional settings, and all of them Null print nothing.
TEST_F(TextosDeCelda, LaSumaDeCamposSumaLosDeLaFila) {
    const QByteArray xml = R"(<reporte formato="lumbra" version="1">
      <datos><vista nombre="V"/></datos>
      <banda tipo="detalle" alto="5">
        <texto x="0" y="0" ancho="120" alto="4" formato="numero:#,##0.00">IVA contenido: $ {V.IMPORTEIVA + V.IMPORTEIVA2 +V.IMPIVA3}</texto>
      </banda></reporte>)";
    const struct {
        QVariant a, b, c;
        const char* impreso;
    } casos[] = {
        {QVariant::fromValue(Moneda::DesdeDiezmilesimos(511056000)),
         QVariant::fromValue(Moneda::DesdeDiezmilesimos(4629240000)), QVariant(), "IVA contenido: $ 514.029,60"},
        {1260.0, 420, QStringLiteral("270,5"), "IVA contenido: $ 1.950,50"},
        {QStringLiteral(" "), QVariant(), 0, "IVA contenido: $ 0,00"},
        {QVariant(), QVariant(), QStringLiteral(""), "IVA contenido: $"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impreso);
        const QStringList l = Impreso(xml, {{{"V.IMPORTEIVA", c.a}, {"V.IMPORTEIVA2", c.b}, {"V.IMPIVA3", c.c}}});
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].trimmed(), QString::fromUtf8(c.impreso));
    }
    // A sum of anything but fields is refused, naming it.
    try {
        LeerDefinicion(R"(<reporte formato="lumbra" version="1"><datos><vista nombre="V"/></datos>
          <banda tipo="detalle" alto="5"><texto x="0" y="0" ancho="9" alto="4">{V.A + 3}</texto></banda></reporte>)",
                       QStringLiteral("/r/malo.rpt"));
        ADD_FAILURE() << "accepted";
    } catch (const ErrorLibreria& e) { EXPECT_TRUE(e.Descripcion.contains(QLatin1String("{V.A + 3}"))); }
}

// "numero-punto:" reads a text with "." as its decimal mark whatever its
// digits, under the Spanish settings and under a point-decimal one; the
// plain "numero:" takes "123.500" as a thousands group.
TEST_F(TextosDeCelda, ElFormatoNumeroPuntoLeeElPuntoComoDecimal) {
    const QByteArray xml = R"(<reporte formato="lumbra" version="1">
      <datos><vista nombre="V"/></datos>
      <banda tipo="pie-reporte" alto="5">
        <texto x="0" y="0" ancho="80" alto="4" formato="numero-punto:#,##0.00">Total aplicado: {@Prm_ImporteAplicado}</texto>
        <texto x="100" y="0" ancho="80" alto="4" formato="numero:#,##0.00">Regional: {@Prm_ImporteAplicado}</texto>
      </banda></reporte>)";
    const struct {
        char decimal, miles;
        const char *valor, *punto, *regional;
    } casos[] = {
        {',', '.', "123.500", "123,50", "123.500,00"},
        {',', '.', "1234.500", "1.234,50", "1.234,50"},
        {',', '.', "999999999.990", "999.999.999,99", "999.999.999,99"},
        {',', '.', "-5.5", "-5,50", "-5,50"},
        {',', '.', "7", "7,00", "7,00"},
        {',', '.', ".25", "0,25", "0,25"},
        // not a point-decimal text: nothing
        {',', '.', "1.234,50", "", "1.234,50"},
        {',', '.', "", "", ""},
        {'.', ',', "123.500", "123.50", "123.50"},
        {'.', ',', "1234.500", "1,234.50", "1,234.50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        Regional().SeparadorDecimal = QLatin1Char(c.decimal);
        Regional().SeparadorMiles = QLatin1Char(c.miles);
        const QStringList l = Impreso(xml, {}, {{"Prm_ImporteAplicado", QString::fromUtf8(c.valor)}});
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[0].trimmed(), (QStringLiteral("Total aplicado: ") + QString::fromUtf8(c.punto)).trimmed());
        EXPECT_EQ(l[1].trimmed(), (QStringLiteral("Regional: ") + QString::fromUtf8(c.regional)).trimmed());
    }
}

}  // namespace

// A cell's control characters: the vertical tab and the form feed break the
// line as CR and LF do, the others (NUL and the C1 ones among them) print as
// nothing, a tab stays.
TEST_F(TextosDeCelda, LosControlesDeUnaCeldaNoSeDibujan) {
    const struct {
        QString celda;
        QStringList lineas;
    } casos[] = {
        {QStringLiteral("Cliente") + QChar(0) + QStringLiteral(" SA"), {"Cliente SA"}},
        {QStringLiteral("Tornillo\fM8"), {"Tornillo M8"}},
        {QStringLiteral("Tuerca\vM8\r\nArandela\rfin"), {"Tuerca M8", "Arandela", "fin"}},
        {QStringLiteral("0001") + QChar(0x1f) + QStringLiteral("42\x01\x1b\x7f!"), {"000142!"}},
        {QStringLiteral("uno\tdos"), {"uno\tdos"}},
        // the C1 controls (U+0080-U+009F) as the C0 ones; what follows them prints
        {QStringLiteral("Total") + QChar(0x80) + QStringLiteral("100") + QChar(0x85) + QChar(0x9f) +
             QStringLiteral(" $") + QChar(0xa0) + QStringLiteral("\u00a1ok!"),
         {"Total100 $\u00a0\u00a1ok!"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lineas.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(Impreso(R"(<reporte formato="lumbra" version="1">
          <datos><vista nombre="T"/></datos>
          <banda tipo="detalle" alto="30">
            <texto x="0" y="0" ancho="150" alto="25">{T.TEXTO}</texto>
          </banda></reporte>)",
                          {{{"T.TEXTO", c.celda}}}),
                  c.lineas);
    }
}

namespace {

// The width in mm of a text in a font, measured as the engine measures it
// (720 dots per inch, no hinting).
double AnchoMm(const FuenteTexto& f, const QString& s) {
    QImage dispositivo(8, 8, QImage::Format_Mono);
    dispositivo.setDotsPerMeterX(qRound(720 / 0.0254));
    dispositivo.setDotsPerMeterY(qRound(720 / 0.0254));
    return QFontMetricsF(FuenteQt(f), &dispositivo).horizontalAdvance(s) / (720 / 25.4);
}

// A word with no blank, `n` characters drawn from `letras` in no repeating
// order.
QString PalabraLarga(qsizetype n, const QString& letras) {
    QString r;
    unsigned x = 12345;
    while (r.size() < n) {
        x = x * 1103515245u + 12345u;
        r += letras[qsizetype((x >> 16) % unsigned(letras.size()))];
    }
    return r;
}

// The lines a one-item definition prints of a text, and the font of each.
struct LineasImpresas {
    QStringList lineas;
    std::vector<FuenteTexto> fuentes;
    size_t paginas = 0;
};
LineasImpresas Lineas(const QByteArray& xml, const QString& texto) {
    LineasImpresas r;
    const std::vector<Pagina> paginas = Paginas(xml, {{{"T.TEXTO", texto}}});
    r.paginas = paginas.size();
    for (const Pagina& p : paginas)
        for (const Trazo& z : p.trazos)
            if (z.tipo == Trazo::Texto && z.texto != QLatin1String("FIN")) {
                r.lineas << z.texto;
                r.fuentes.push_back(p.fuentes[size_t(z.fuente)]);
            }
    return r;
}

}  // namespace

// A word wider than its box. In a box that wraps it is cut into the widest
// pieces that fit the box (a piece of one character aside), never inside a
// character (a letter with its accent, a character outside the basic plane),
// every character printed once, in order. In a box that does not wrap, the
// line cut with an ellipsis is the widest that fits. Ten thousand characters
// take well under a second; measuring every shorter piece, as before, took
// more than ten minutes, and the limit ends the process long before that.
TEST_F(TextosDeCelda, UnaPalabraMasAnchaQueSuCajaSeParteEnLoQueCabe) {
    QString combinadas;
    for (int i = 0; i < 40; ++i)
        combinadas += QStringLiteral("ne\u0301") + QString::fromUcs4(U"\U0001D538", 1) + QStringLiteral("o\u0308");
    const struct {
        const char* caso;
        QString palabra;
    } casos[] = {
        {"accents and characters outside the basic plane", combinadas},
        {"ten thousand letters and digits",
         PalabraLarga(10000, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"))},
        {"one character", QStringLiteral("W")},
    };
    const prueba::Plazo plazo(std::chrono::seconds(120), "a long word laid out");
    const QByteArray envuelve = R"(<reporte formato="lumbra" version="1">
      <datos><vista nombre="T"/></datos>
      <banda tipo="detalle" alto="5">
        <texto x="0" y="0" ancho="60" alto="4" ajustar="si">{T.TEXTO}</texto>
      </banda>
      <banda tipo="pie-reporte" alto="5"><texto x="0" y="0" ancho="60" alto="5">FIN</texto></banda>
      </reporte>)";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const LineasImpresas l = Lineas(envuelve, c.palabra);
        ASSERT_FALSE(l.lineas.isEmpty());
        EXPECT_EQ(l.lineas.join(QString()), c.palabra);
        QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, c.palabra);
        qsizetype corte = 0;
        for (qsizetype i = 0; i < l.lineas.size(); ++i) {
            const QString& linea = l.lineas[i];
            SCOPED_TRACE(i);
            corte += linea.size();
            caracteres.setPosition(corte);
            EXPECT_TRUE(caracteres.isAtBoundary()) << "cut inside a character at " << corte;
            const FuenteTexto& f = l.fuentes[size_t(i)];
            if (QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, linea).toNextBoundary() < linea.size()) {
                EXPECT_LE(AnchoMm(f, linea), 60 + 1e-9) << linea.toStdString();
            }
            // The next character would not have fitted.
            if (i + 1 < l.lineas.size()) {
                const qsizetype siguiente = caracteres.toNextBoundary();
                EXPECT_GT(AnchoMm(f, linea + c.palabra.mid(corte, siguiente - corte)), 60) << linea.toStdString();
            }
        }
        if (c.palabra.size() == 10000) { EXPECT_GE(l.paginas, 2u); }
    }

    // A box that does not wrap: drawn at its floor and still too wide, the
    // text is cut with an ellipsis, as much of it as fits.
    const QString palabra = PalabraLarga(10000, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    const LineasImpresas l = Lineas(R"(<reporte formato="lumbra" version="1">
      <datos><vista nombre="T"/></datos>
      <banda tipo="detalle" alto="5"><texto x="0" y="0" ancho="60" alto="4">{T.TEXTO}</texto></banda>
      </reporte>)",
                                    palabra);
    ASSERT_EQ(l.lineas.size(), 1);
    const QString& linea = l.lineas[0];
    ASSERT_TRUE(linea.endsWith(QChar(0x2026))) << linea.toStdString();
    const QString cortada = linea.chopped(1);
    EXPECT_TRUE(palabra.startsWith(cortada));
    EXPECT_LE(AnchoMm(l.fuentes[0], linea), 60 + 1e-9);
    EXPECT_GT(AnchoMm(l.fuentes[0], palabra.left(cortada.size() + 1) + QChar(0x2026)), 60);
}
