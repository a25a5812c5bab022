/*
 * Lays out a report definition as pages of strokes measured in millimetres, and draws a finished
 * page through a QPainter. `Maquetar` runs one pass, or two when the definition uses page counts.
 * In that case the first pass, with no sink, only counts the pages of each segment, and the second
 * prints using those counts. Each pass builds an `Estado` and reads rows through `Recorrer`, which
 * finds group changes and places header, detail and footer bands with `Colocar`. `Colocar` fits
 * texts, breaks pages, moves overflowing strokes to later pages and runs subreports, all sharing
 * the same page and position `y`. `Cerrar` adds the page footers and hands each page to the sink;
 * `Medidas` caches font metrics across both passes.
 */
#include "library/reporte/Maquetador.h"

#include "library/base/Moneda.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/TextoRtf.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace lumbra::reporte {

namespace {

// Texts are measured at this resolution whatever the device: widths scale
// linearly (no hinting), so every device breaks lines at the same places.
constexpr double Resolucion = 720.0;
// About 28.35 device pixels per millimetre; dividing a font metric by it gives millimetres.
constexpr double PxPorMm = Resolucion / 25.4;

}  // namespace

// Both measuring (`Medidas`) and drawing (`DibujarPagina`) build their fonts here, so the font
// measured is the font drawn.
QFont FuenteQt(const FuenteTexto& f) {
    QFont q(f.familia);
    q.setPointSizeF(f.puntos);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

// Strokes are kept in millimetres and scaled by k = dpi / 25.4. At 300 dpi k is about 11.81, so a
// point 10 mm from the edge lands at about 118.1 px. The page's fonts are built once, and a text
// stroke picks one by its index.
void DibujarPagina(QPainter& p, const Pagina& pagina, double dpi) {
    const double k = dpi / 25.4;
    std::vector<QFont> fuentes;
    fuentes.reserve(pagina.fuentes.size());
    for (const FuenteTexto& f : pagina.fuentes) fuentes.push_back(FuenteQt(f));
    // -1 matches no font index, so the first text stroke always sets its font; the invalid colour
    // likewise forces the first pen.
    int actual = -1;
    QColor colorActual;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Trazo& t : pagina.trazos) {
        switch (t.tipo) {
            case Trazo::Texto:
                if (t.fuente != actual) {
                    p.setFont(fuentes[size_t(t.fuente)]);
                    actual = t.fuente;
                }
                // A line or box stroke may leave a dashed, dotted or empty pen behind. Checking
                // the style as well as the colour ensures text is always drawn with a solid pen.
                if (t.color != colorActual || p.pen().style() != Qt::SolidLine) {
                    p.setPen(QPen(t.color));
                    colorActual = t.color;
                }
                // The point is the text's baseline, not its top-left corner.
                p.drawText(QPointF(t.punto.x() * k, t.punto.y() * k), t.texto);
                break;
            case Trazo::Linea:
            case Trazo::Caja: {
                QPen pen(t.color);
                // A thickness of zero or less draws no outline, leaving only a box's fill.
                // Otherwise estilo 1 is dashed, 2 is dotted and any other value is solid.
                pen.setWidthF(std::max(0.0, t.grosor) * k);
                pen.setStyle(t.grosor <= 0
                                 ? Qt::NoPen
                                 : (t.estilo == 1 ? Qt::DashLine : (t.estilo == 2 ? Qt::DotLine : Qt::SolidLine)));
                p.setPen(pen);
                // The pen is now a line pen, so the colour is forgotten and the next text stroke
                // sets its own pen again.
                colorActual = QColor();
                const QRectF r(t.caja.x() * k, t.caja.y() * k, t.caja.width() * k, t.caja.height() * k);
                if (t.tipo == Trazo::Linea) {
                    // A line's box holds its two end points and is not normalized. bottomRight()
                    // therefore returns the second end point even when it lies above or left of
                    // the first.
                    p.drawLine(r.topLeft(), r.bottomRight());
                } else {
                    p.setBrush(t.relleno.isValid() ? QBrush(t.relleno) : QBrush(Qt::NoBrush));
                    if (t.redondeo > 0)
                        p.drawRoundedRect(r, t.redondeo * k, t.redondeo * k);
                    else
                        p.drawRect(r);
                    // The fill is cleared so it applies to this box only.
                    p.setBrush(Qt::NoBrush);
                }
                break;
            }
            case Trazo::Imagen: {
                // The image is scaled into the box as given; `DibujarElementos` has already shrunk
                // the box when the aspect ratio must be kept.
                const QRectF r(t.caja.x() * k, t.caja.y() * k, t.caja.width() * k, t.caja.height() * k);
                p.drawImage(r, t.imagen);
                break;
            }
        }
    }
}

namespace {

// A pattern whose decimals are all optional ("#,##0.##") writes a whole
// number without its decimal separator: 5 is "5", not "5,".
QString SinSeparadorSuelto(const QString& texto, const QString& patron) {
    // Only the run of '#' and '0' right after the pattern's first point is checked; one '0' there
    // means decimals are required and the text is kept.
    const qsizetype punto = patron.indexOf(QLatin1Char('.'));
    if (punto < 0) return texto;
    for (qsizetype i = punto + 1; i < patron.size() && (patron[i] == QLatin1Char('#') || patron[i] == QLatin1Char('0'));
         ++i)
        if (patron[i] == QLatin1Char('0')) return texto;
    // With "#,##0.##", 5 comes back as "5," and loses the separator. 5.25 comes back as "5,25",
    // where a digit follows the separator, so it is unchanged.
    const qsizetype sep = texto.lastIndexOf(Regional().SeparadorDecimal);
    if (sep < 0 || (sep + 1 < texto.size() && texto[sep + 1].isDigit())) return texto;
    QString r = texto;
    r.remove(sep, 1);
    return r;
}

}  // namespace

// The smallest size a text may shrink to is 70% of its size, but never below 5 pt, and never above
// the size itself. So 10 pt gives 7, 6 pt gives 5, and 4 pt stays 4.
double PisoTexto(double puntos) { return std::min(puntos, std::max(5.0, puntos * 0.7)); }

// True when the text has at least one digit and nothing but digits and the listed signs.
// "(1.234,50 €)" passes, "12 kg" fails, and an empty text is false.
bool EsTextoNumerico(const QString& texto) {
    bool digito = false;
    for (const QChar c : texto) {
        if (c.isDigit()) {
            digito = true;
            continue;
        }
        switch (c.unicode()) {
            case ' ':
            case '.':
            case ',':
            case '-':
            case '+':
            case '/':
            case ':':
            case '$':
            case '%':
            case '(':
            case ')':
            case 0x2212:  // minus sign
            case 0x20ac:  // euro sign
            case 0x00a0:  // no-break space
                continue;
            default: return false;
        }
    }
    return digito;
}

// Null or invalid values print as nothing. A number or date that cannot be read also gives an
// empty text instead of an error.
QString TextoFormateado(const QVariant& v, const Formato& f) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (f.tipo) {
        case Formato::Ninguno: return TextoValor(v).trimmed();
        case Formato::Numero: {
            QString r;
            // Texts are read as numbers through the regional settings. Doubles keep their binary
            // value, and any other type goes through ValorMoneda.
            if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
                QString s = v.toString().trimmed();
                if (f.punto) {
                    // "123.500" is 123,5 here: the point is the decimal mark.
                    static const QRegularExpression conPunto(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
                    // With the point as decimal mark, "12", "12.", ".5" and "-3.25" are accepted.
                    // "1,234.5" is rejected and prints as nothing.
                    if (!conPunto.match(s).hasMatch()) return QString();
                    s.replace(QLatin1Char('.'), Regional().SeparadorDecimal);
                }
                if (!EsNumerico(s)) return QString();
                r = FormatearNumero(ValorMoneda(s), f.patron);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                r = FormatearNumero(v.toDouble(), f.patron);
            } else {
                r = FormatearNumero(ValorMoneda(v), f.patron);
            }
            return SinSeparadorSuelto(r, f.patron);
        }
        case Formato::Fecha: {
            // A blank text is an empty date, not a failed one.
            if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QString();
            bool ok = false;
            const QDateTime d = ValorFecha(v, &ok);
            if (!ok || !d.isValid()) return QString();
            // With no pattern, the date prints in the regional short form.
            return f.patron.isEmpty() ? TextoFechaCorta(d.date()) : FormatearFecha(d, f.patron);
        }
    }
    // Any format type outside the three cases prints as nothing.
    return QString();
}

namespace {

// Font metrics taken from an 8×8 monochrome image whose resolution is set to 720 dpi (about 28346
// dots per metre). Every measure is therefore the same whatever device the page is later drawn on.
class Medidas {
public:
    Medidas() : dispositivo_(8, 8, QImage::Format_Mono) {
        const int dpm = qRound(Resolucion / 0.0254);
        dispositivo_.setDotsPerMeterX(dpm);
        dispositivo_.setDotsPerMeterY(dpm);
    }
    // One cached font: its metrics object, and the ascent, height and line spacing already
    // converted to millimetres.
    struct M {
        FuenteTexto f;
        std::unique_ptr<QFontMetricsF> fm;
        double ascenso, alto, interlineado;  // mm
    };
    // The cache is searched linearly by equal font. Each entry lives behind a unique_ptr, so a
    // reference returned here stays valid when the vector grows.
    const M& De(const FuenteTexto& f) {
        for (const auto& m : cache_)
            if (m->f == f) return *m;
        auto m = std::make_unique<M>();
        m->f = f;
        m->fm = std::make_unique<QFontMetricsF>(FuenteQt(f), &dispositivo_);
        m->ascenso = m->fm->ascent() / PxPorMm;
        m->alto = m->fm->height() / PxPorMm;
        m->interlineado = m->fm->lineSpacing() / PxPorMm;
        cache_.push_back(std::move(m));
        return *cache_.back();
    }
    // Advance width of a string in millimetres.
    double Ancho(const M& m, const QString& s) const { return m.fm->horizontalAdvance(s) / PxPorMm; }

private:
    QImage dispositivo_;
    std::vector<std::unique_ptr<M>> cache_;
};

// The lines of a text as its line breaks give them: CR LF, CR, LF. A vertical
// tab or form feed a pasted text may carry keeps the words on either side
// apart, as a blank: a one-line field (a customer's name) still shows the
// whole text. The other control characters (tab aside), NUL and those of the
// C1 range (U+0080-U+009F) among them, print as nothing: a font has no glyph
// for them.
std::vector<QString> Parrafos(const QString& texto) {
    // The result starts with one empty line, so an empty text gives one empty line. "a\r\nb" gives
    // two lines, and "a\n" gives "a" and an empty line.
    std::vector<QString> r(1);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        switch (c) {
            case u'\r':
                if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) ++i;
                r.emplace_back();
                break;
            case u'\n': r.emplace_back(); break;
            case u'\v':
            case u'\f': r.back() += QLatin1Char(' '); break;
            default:
                // From 0x20 up, only DEL and the C1 range are dropped; below 0x20, only the tab is
                // kept.
                if (c >= 0x20 ? (c < 0x7f || c > 0x9f) : c == u'\t') r.back() += texto[i];
        }
    }
    return r;
}

// Where a text may be cut without splitting a character: the start of each
// of its graphemes (a letter with its accents, a surrogate pair) and its end.
std::vector<qsizetype> Cortes(const QString& texto) {
    // Boundaries are pushed until the finder returns -1. An empty text gives the single cut 0, and
    // "ab" gives 0, 1, 2.
    std::vector<qsizetype> r;
    QTextBoundaryFinder b(QTextBoundaryFinder::Grapheme, texto);
    for (qsizetype p = 0; p >= 0; p = b.toNextBoundary()) r.push_back(p);
    if (r.empty() || r.back() != texto.size()) r.push_back(texto.size());
    return r;
}

// The widest piece of `texto` from the cut `desde` that fits `ancho` with
// `sufijo` after it: the cut where it ends, never before `minimo`. Measuring
// every shorter piece costs the square of the text's length per piece, so
// the length doubles until the piece no longer fits and is then halved back:
// a piece of k characters costs about k log k, whatever follows it. Each
// piece taken was measured to fit (a piece before `minimo` aside).
size_t PiezaQueCabe(Medidas& med, const Medidas::M& m, const QString& texto, const std::vector<qsizetype>& cortes,
                    size_t desde, size_t minimo, double ancho, const QString& sufijo = QString()) {
    // The result and all bounds are indices into cortes, not character positions. Callers pass a
    // `minimo` no smaller than `desde`.
    const size_t ultimo = cortes.size() - 1;
    auto cabe = [&](size_t hasta) {
        return med.Ancho(m, texto.mid(cortes[desde], cortes[hasta] - cortes[desde]) + sufijo) <= ancho;
    };
    // `minimo` is taken without being measured; the loop only measures cuts beyond it.
    size_t bien = minimo;  // what is taken when nothing longer fits
    // Past the last cut: no cut is yet known not to fit.
    size_t mal = ultimo + 1;
    size_t paso = std::max<size_t>(1, minimo - desde);
    // Example with desde 0 and minimo 1: h=1 is taken unmeasured, then h=2 and h=4 are measured.
    // If 4 fails, the search below tries 3 between the 2 that fits and the 4 that does not.
    for (size_t h = std::min(ultimo, desde + paso);; h = std::min(ultimo, desde + paso)) {
        if (h > bien && !cabe(h)) {
            mal = h;
            break;
        }
        bien = std::max(bien, h);
        // The whole rest of the text fits, so no search is needed.
        if (h == ultimo) return ultimo;
        paso *= 2;
    }
    // Binary search between the longest cut known to fit and the shortest known not to.
    while (mal - bien > 1) {
        const size_t medio = bien + (mal - bien) / 2;
        if (cabe(medio))
            bien = medio;
        else
            mal = medio;
    }
    return bien;
}

// Lines of a text wrapped at a width: each line break starts a line, a line
// breaks between words, and a word too long for the width is cut into the
// widest pieces that fit (one character at least), every character kept.
std::vector<QString> Envolver(Medidas& med, const Medidas::M& m, const std::vector<QString>& parrafos, double ancho) {
    // A paragraph that fits whole is kept as is, spaces and all.
    std::vector<QString> r;
    for (const QString& par : parrafos) {
        if (med.Ancho(m, par) <= ancho) {
            r.push_back(par);
            continue;
        }
        QString linea;
        // Empty words are kept (two spaces give an empty word), so rejoining with one space
        // restores runs of spaces.
        const QStringList palabras = par.split(QLatin1Char(' '));
        for (const QString& pal : palabras) {
            const QString prueba = linea.isEmpty() ? pal : linea + QLatin1Char(' ') + pal;
            if (med.Ancho(m, prueba) <= ancho) {
                linea = prueba;
                continue;
            }
            // The current line is full: it is emitted and the word starts the next one.
            if (!linea.isEmpty()) r.push_back(linea);
            linea = pal;
            // A one-character word, or one that fits alone, just starts the line, even if that
            // single character is wider than the box.
            if (pal.size() < 2 || med.Ancho(m, pal) <= ancho) continue;
            const std::vector<qsizetype> cortes = Cortes(pal);
            size_t desde = 0;
            for (;;) {
                // At least one grapheme per piece, so the loop always advances.
                const size_t hasta = PiezaQueCabe(med, m, pal, cortes, desde, desde + 1, ancho);
                if (hasta + 1 == cortes.size()) {
                    // The last piece is not emitted yet; it becomes the start of the next line, so
                    // the following words may join it.
                    linea = pal.mid(cortes[desde]);
                    break;
                }
                r.push_back(pal.mid(cortes[desde], cortes[hasta] - cortes[desde]));
                desde = hasta;
            }
        }
        r.push_back(linea);
    }
    return r;
}

// A line cut to a width with an ellipsis at its end.
QString ConPuntos(Medidas& med, const Medidas::M& m, const QString& linea, double ancho) {
    // The ellipsis is included in the measured width. With minimo 0, a box too narrow for one
    // grapheme plus the ellipsis gives the ellipsis alone.
    const QString puntos(QChar(0x2026));
    const std::vector<qsizetype> cortes = Cortes(linea);
    const size_t n = PiezaQueCabe(med, m, linea, cortes, 0, 0, ancho, puntos);
    // Spaces are trimmed after measuring, which can only make the text narrower.
    return linea.left(cortes[n]).trimmed() + puntos;
}

struct Estado;

// One report (the main one or a subreport) being laid out.
struct Ejecucion {
    Definicion& def;
    // x0 is the report's left edge on the page and ancho its width, both in millimetres.
    double x0 = 0, ancho = 0;
    bool sub = false;
    // Formula values keyed by lowercase name.
    QHash<QString, QString> formulas{};
    // `fila` is the row just read and `anterior` the row before it; `Recorrer` swaps them as it
    // reads.
    std::vector<QVariant> fila{}, anterior{};
    // The row that fields are read from: `fila`, `anterior` while group footers print, or null
    // when there are no rows.
    const std::vector<QVariant>* actual = nullptr;
    // These three vectors run parallel to def.totales: sums, minima or maxima; counts; and whether
    // a minimum or maximum has a value yet.
    std::vector<Moneda> totales{};
    std::vector<long long> cuentas{};
    std::vector<bool> conValor{};
};

// A text item's lines as fitted for its box, kept until the band is drawn.
struct TextoPreparado {
    std::vector<QString> lineas;
    FuenteTexto fuente;  // the item's, or smaller when its text did not fit
    bool tarde = false;  // page tokens: resolved when drawn
    // Set when the text had to be shrunk, replaced by marks or cut, and reported when drawn.
    std::optional<AjusteTexto> ajuste;
};

// A band with each element's visibility and fitted text. alto may exceed the band's own height
// when wrapped texts need more room.
struct BandaPreparada {
    const Banda* banda = nullptr;
    double alto = 0;
    std::vector<char> visible;
    std::vector<TextoPreparado> textos;
};

// The state of one pass: the open page, the position `y` on it, page and segment numbers, and the
// groups of the main report still open.
struct Estado {
    const Trabajo& trabajo;
    OrigenDatos& origen;
    Sumidero* sumidero;
    Medidas& med;
    Definicion& def;  // main report: page and page bands
    Ejecucion* principal = nullptr;
    Pagina pag{};
    // `abierta`: a page is open. `cuerpo`: a band has been placed on it, so a page break is not
    // wasted. `saltoPendiente`: a band asked for a break after it. `pendienteEncabezado`: the page
    // header waits for the report header.
    bool abierta = false, cuerpo = false, saltoPendiente = false, pendienteEncabezado = false;
    double y = 0;
    // `numeroGlobal` counts pages across the document and `numeroSegmento` within the current
    // segment. `item` numbers drawn text items, and `paginas` counts closed pages.
    int numeroGlobal = 0, numeroSegmento = 0, segmento = 0, item = 0, paginas = 0;
    std::vector<int> conteos{};  // pages per segment, counted in this pass
    // Page counts of the first pass, or null when there is no such pass.
    const std::vector<int>* conteosPrevios = nullptr;
    // The groups of the main report between their header and their footer,
    // outermost first; a page they go on to shows their headers again.
    std::vector<std::pair<Ejecucion*, size_t>> abiertos{};
    bool repitiendo = false;  // drawing those headers again

    // Suppressed footers count too, so the body ends at the same height on every page.
    double AltoPie() const {
        double h = 0;
        for (const Banda& b : def.piePagina) h += b.alto;
        return h;
    }
    double Limite() const {
        // On roll paper the body never ends, so no band ever starts a new page.
        if (def.rollo) return 1e9;
        return def.altoPagina - def.margenInf - AltoPie();
    }
    int PaginasSegmento() const {
        // During the counting pass, or for an unknown segment, the page total prints as 0.
        if (conteosPrevios && size_t(segmento) < conteosPrevios->size()) return (*conteosPrevios)[size_t(segmento)];
        return 0;
    }

    // Index of the font in the page's list, adding it when new. The list starts empty on each
    // page, so an index is valid only on its own page.
    int Fuente(const FuenteTexto& f) {
        for (size_t i = 0; i < pag.fuentes.size(); ++i)
            if (pag.fuentes[i] == f) return int(i);
        pag.fuentes.push_back(f);
        return int(pag.fuentes.size() - 1);
    }

    // ---- values ----
    QVariant ValorCampo(const Ejecucion& e, int col) const {
        // Null when there is no row or the column is out of range.
        if (!e.actual || col < 0 || size_t(col) >= e.actual->size()) return QVariant();
        return (*e.actual)[size_t(col)];
    }
    // An unknown formula gives an empty text.
    QString Formula(const Ejecucion& e, const QString& nombre) const { return e.formulas.value(nombre.toLower()); }
    // The first total whose name matches, ignoring case. A count of 3 is returned as
    // Moneda::DesdeDiezmilesimos(30000). An unknown name gives Null, which prints as nothing.
    QVariant Total(const Ejecucion& e, const QString& nombre) const {
        for (size_t i = 0; i < e.def.totales.size(); ++i)
            if (e.def.totales[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
                if (e.def.totales[i].funcion == TotalDef::Cuenta)
                    return QVariant::fromValue(Moneda::DesdeDiezmilesimos(e.cuentas[i] * 10000));
                return QVariant::fromValue(e.totales[i]);
            }
        return QVariant();
    }
    // The fields of a sum token added up as amounts (a text read through the
    // regional settings); Null and empty values count nothing, and a sum of
    // nothing but them is Null.
    QVariant Suma(const Ejecucion& e, const Pieza& p) const {
        Moneda suma;
        bool alguno = false;
        for (const int col : p.cols) {
            const QVariant v = ValorCampo(e, col);
            if (!v.isValid() || v.isNull()) continue;
            if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) continue;
            suma += ValorMoneda(v);
            alguno = true;
        }
        return alguno ? QVariant::fromValue(suma) : QVariant();
    }
    bool Suprimido(const Ejecucion& e, const std::shared_ptr<Condicion>& c) const {
        // No condition means the element or band is shown.
        if (!c) return false;
        // An operand is a field of the current row, a formula, or otherwise a total by name.
        return Evaluar(*c, [&](const Operando& o) -> QVariant {
            if (o.tipo == Operando::Campo) return ValorCampo(e, o.col);
            if (o.tipo == Operando::Formula) return Formula(e, o.nombre);
            return Total(e, o.nombre);
        });
    }
    // Concatenates the item's pieces; each field, sum and total is formatted by the item's format.
    QString Texto(const Ejecucion& e, const Elemento& el) const {
        QString r;
        for (const Pieza& p : el.piezas) {
            switch (p.tipo) {
                case Pieza::Literal: r += p.texto; break;
                case Pieza::Campo: {
                    const QVariant v = ValorCampo(e, p.col);
                    // A rich-text cell prints as its text.
                    if (el.formato.tipo == Formato::Ninguno && v.typeId() == QMetaType::QString &&
                        EsTextoRtf(v.toString()))
                        r += TextoDeRtf(v.toString());
                    else
                        r += TextoFormateado(v, el.formato);
                    break;
                }
                case Pieza::Suma: r += TextoFormateado(Suma(e, p), el.formato); break;
                case Pieza::Formula: {
                    const QString v = Formula(e, p.texto);
                    // A formula prints raw unless the item has a format; then its text is read
                    // like any other value.
                    r += el.formato.tipo == Formato::Ninguno ? v : TextoFormateado(v, el.formato);
                    break;
                }
                case Pieza::Total: r += TextoFormateado(Total(e, p.texto), el.formato); break;
                // The number within the current segment, so numbering restarts where a group
                // resets pages.
                case Pieza::Pagina: r += QString::number(numeroSegmento); break;
                case Pieza::Paginas: r += QString::number(PaginasSegmento()); break;
                case Pieza::Fecha:
                    r += el.formato.tipo == Formato::Fecha ? TextoFormateado(trabajo.fecha, el.formato)
                                                           : TextoFechaCorta(trabajo.fecha.date());
                    break;
                case Pieza::Hora: r += FormatearFecha(trabajo.fecha, QStringLiteral("hh:nn")); break;
                case Pieza::Continua:
                    // Only while group headers are repeated on a new page.
                    if (repitiendo) r += QStringLiteral("(continuaci\u00f3n)");
                    break;
            }
        }
        return r;
    }
    // Family and size fall back to the report's defaults when the item sets none or a size of zero
    // or less.
    FuenteTexto FuenteDe(const Elemento& el) const {
        FuenteTexto f;
        f.familia = el.fuente.isEmpty() ? def.fuente : el.fuente;
        f.puntos = el.tamano > 0 ? el.tamano : def.tamanoFuente;
        f.negrita = el.negrita;
        f.cursiva = el.cursiva;
        f.subrayado = el.subrayado;
        return f;
    }

    // Lines and size of a text in its item's box, by the item's rule; what
    // had to change is kept with it and told when it is drawn.
    void Acomodar(const Elemento& el, const QString& texto, TextoPreparado& t) {
        // Tried in order: the text as is; wrapped; shrunk in quarter points down to the floor;
        // number marks; lines cut with an ellipsis.
        const FuenteTexto base = FuenteDe(el);
        t.fuente = base;
        t.ajuste.reset();
        const Medidas::M& m = med.De(base);
        const std::vector<QString> parrafos = Parrafos(texto);
        // Every paragraph must fit the width. Several lines must also fit the height, measured as
        // (n-1) line spacings plus one line height; a single line is never checked against the
        // height.
        auto cabe = [&](const Medidas::M& mm) {
            for (const QString& p : parrafos)
                if (med.Ancho(mm, p) > el.ancho + 1e-9) return false;
            return parrafos.size() < 2 || double(parrafos.size() - 1) * mm.interlineado + mm.alto <= el.alto + 1e-6;
        };
        if (cabe(m)) {
            t.lineas = parrafos;
            return;
        }
        // A formatted value with a label around it wraps where the item may
        // wrap; a number alone never does.
        const bool numero = EsTextoNumerico(texto) || (el.formato.tipo != Formato::Ninguno && !el.ajustar);
        if (el.ajustar && !numero) {
            // No shrinking here: `Preparar` makes the band taller to hold the lines.
            t.lineas = Envolver(med, m, parrafos, el.ancho);
            return;
        }
        AjusteTexto a;
        a.numero = numero;
        a.reporte = QFileInfo(def.archivo).fileName();
        a.texto = texto;
        a.puntosItem = base.puntos;
        a.piso = PisoTexto(base.puntos);
        // Widths grow with the size: the widest line gives the size to try
        // first, in quarter points.
        double ancho = 0;
        for (const QString& p : parrafos) ancho = std::max(ancho, med.Ancho(m, p));
        // 10 pt with a widest line of 50 mm in a 40 mm box: floor(10×40/50×4)/4 = 8 pt, so 8, 7.75
        // … 7 are tried. A start already below the floor tries nothing.
        double puntos = base.puntos - 0.25;
        if (ancho > el.ancho) puntos = std::min(puntos, std::floor(base.puntos * el.ancho / ancho * 4) / 4);
        for (; puntos >= a.piso - 1e-9; puntos -= 0.25) {
            FuenteTexto f = base;
            f.puntos = puntos;
            if (!cabe(med.De(f))) continue;
            t.fuente = f;
            t.lineas = parrafos;
            a.tipo = AjusteTexto::Achicado;
            a.puntos = puntos;
            t.ajuste = a;
            return;
        }
        a.puntos = base.puntos;
        if (numero) {
            // Never a number with digits missing: marks across the box.
            int n = 1;
            while (med.Ancho(m, QString(n + 1, QLatin1Char('#'))) <= el.ancho) ++n;
            t.lineas = {QString(n, QLatin1Char('#'))};
            a.tipo = AjusteTexto::Marcado;
            t.ajuste = a;
            return;
        }
        // A 10 mm box with a 4 mm line height and 4.5 mm spacing holds floor(6/4.5)+1 = 2 lines. A
        // single paragraph always gets one line.
        const size_t caben =
            parrafos.size() < 2 ? 1 : size_t(std::max(1.0, std::floor((el.alto - m.alto) / m.interlineado + 1e-6) + 1));
        t.lineas.clear();
        for (size_t i = 0; i < parrafos.size() && i < caben; ++i) {
            // The last line kept ends with an ellipsis when paragraphs are left out; any line too
            // wide is cut the same way.
            const bool ultima = i + 1 == caben && parrafos.size() > caben;
            const QString& p = parrafos[i];
            t.lineas.push_back(ultima || med.Ancho(m, p) > el.ancho ? ConPuntos(med, m, p, el.ancho) : p);
        }
        a.tipo = AjusteTexto::Cortado;
        t.ajuste = a;
    }

    // ---- bands ----
    BandaPreparada Preparar(const Ejecucion& e, const Banda& b) {
        // Visibility and fitted text per element, in the band's element order.
        BandaPreparada p;
        p.banda = &b;
        p.alto = b.alto;
        p.visible.resize(b.elementos.size());
        p.textos.resize(b.elementos.size());
        for (size_t i = 0; i < b.elementos.size(); ++i) {
            const Elemento& el = b.elementos[i];
            p.visible[i] = !Suprimido(e, el.suprimir);
            if (!p.visible[i] || el.tipo != Elemento::Texto) continue;
            TextoPreparado& t = p.textos[i];
            if (el.PorPagina()) {
                // Page-number tokens are fitted when drawn, once the page is known.
                t.tarde = true;
                continue;
            }
            Acomodar(el, Texto(e, el), t);
            if (el.ajustar && !t.lineas.empty()) {
                const Medidas::M& m = med.De(t.fuente);
                // An item at y 2 mm with 3 lines, 4.2 mm spacing and a 4 mm line height needs
                // 2×4.2+4 = 12.4 mm, making the band at least 14.4 mm tall.
                const double necesita = double(t.lineas.size() - 1) * m.interlineado + m.alto;
                p.alto = std::max(p.alto, el.y + necesita);
            }
        }
        return p;
    }

    void DibujarTexto(const Ejecucion& e, const Elemento& el, TextoPreparado& t, double x, double top) {
        // Deferred texts are fitted now, with the current page number.
        if (t.tarde) Acomodar(el, Texto(e, el), t);
        const Medidas::M& m = med.De(t.fuente);
        // Adjustments are reported only in the printing pass, which has a sink, and with the page
        // they land on.
        if (t.ajuste && sumidero && trabajo.ajustado) {
            t.ajuste->pagina = numeroGlobal;
            trabajo.ajustado(*t.ajuste);
        }
        const QRectF caja(x + el.x, top + el.y, el.ancho, el.alto);
        const size_t n = t.lineas.size();
        double altoCaja = el.alto;
        // A wrapped item's box grows with its lines, so its background and border cover them all.
        if (el.ajustar) altoCaja = std::max(el.alto, n ? double(n - 1) * m.interlineado + m.alto : 0.0);
        const QRectF cajaReal(caja.x(), caja.y(), caja.width(), altoCaja);
        if (el.fondo.isValid() || el.borde) {
            Trazo c;
            c.tipo = Trazo::Caja;
            c.caja = cajaReal;
            c.relleno = el.fondo;
            // Border 0.2 mm; zero draws only the fill.
            c.grosor = el.borde ? 0.2 : 0;
            pag.trazos.push_back(c);
        }
        const int fid = Fuente(t.fuente);
        const double altoTexto = n ? double(n - 1) * m.interlineado + m.alto : 0;
        double base = cajaReal.y() + m.ascenso;
        // vertical 1 centres and 2 bottom-aligns. In a 10 mm box with 4 mm of text, centring
        // lowers the baseline by 3 mm.
        if (el.vertical == 1)
            base += (altoCaja - altoTexto) / 2;
        else if (el.vertical == 2)
            base += altoCaja - altoTexto;
        // Each text item drawn gets a new number, shared by all its lines.
        ++item;
        for (size_t i = 0; i < n; ++i) {
            const QString& s = t.lineas[i];
            // Empty lines draw nothing but still take their line spacing.
            if (!s.isEmpty()) {
                Trazo tz;
                tz.tipo = Trazo::Texto;
                tz.texto = s;
                tz.fuente = fid;
                tz.item = item;
                tz.alineacion = el.alineacion;
                tz.color = el.color;
                tz.caja = cajaReal;
                double xx = caja.x();
                // alineacion 2 is right and 1 is centred, measured with the same metrics used for
                // fitting.
                if (el.alineacion == 1 || el.alineacion == 2) {
                    const double w = med.Ancho(m, s);
                    xx = el.alineacion == 2 ? caja.right() - w : caja.x() + (caja.width() - w) / 2;
                }
                tz.punto = QPointF(xx, base);
                pag.trazos.push_back(std::move(tz));
            }
            base += m.interlineado;
        }
    }

    QImage Imagen(const Ejecucion& e, const Elemento& el) {
        // File images are cached by path for the whole pass, a file that failed to load included.
        if (!el.archivo.isEmpty()) {
            auto it = imagenes_.find(el.archivo);
            if (it != imagenes_.end()) return *it;
            QImage im(el.archivo);
            imagenes_.insert(el.archivo, im);
            return im;
        }
        const QVariant v = ValorCampo(e, el.colImagen);
        if (!v.isValid() || v.isNull()) return QImage();
        // Image bytes in a field are decoded on every row.
        if (v.typeId() == QMetaType::QByteArray) return QImage::fromData(v.toByteArray());
        const QString ruta = v.toString().trimmed();
        if (ruta.isEmpty()) return QImage();
        // Only the last path from a field is kept, so consecutive rows with the same path load it
        // once.
        if (ruta == ultimaRuta_) return ultimaImagen_;
        ultimaRuta_ = ruta;
        ultimaImagen_ = QImage(ruta);
        return ultimaImagen_;
    }

    // The stroke of a line or box element over `caja`, in the element's colour
    // and width.
    static Trazo Borde(Trazo::Tipo tipo, const QRectF& caja, const Elemento& el) {
        Trazo t;
        t.tipo = tipo;
        t.caja = caja;
        t.color = el.color;
        t.grosor = el.grosor;
        return t;
    }

    void DibujarElementos(const Ejecucion& e, BandaPreparada& p, double top) {
        const Banda& b = *p.banda;
        for (size_t i = 0; i < b.elementos.size(); ++i) {
            if (!p.visible[i]) continue;
            const Elemento& el = b.elementos[i];
            // Element positions are relative to the report's left edge, so a subreport's elements
            // move with it.
            const double x = e.x0;
            switch (el.tipo) {
                case Elemento::Texto: DibujarTexto(e, el, p.textos[i], x, top); break;
                case Elemento::Linea: {
                    Trazo t = Borde(Trazo::Linea,
                                    QRectF(QPointF(x + el.x, top + el.y), QPointF(x + el.ancho, top + el.alto)), el);
                    t.estilo = el.estilo;
                    pag.trazos.push_back(t);
                    break;
                }
                case Elemento::Caja: {
                    Trazo t = Borde(Trazo::Caja, QRectF(x + el.x, top + el.y, el.ancho, el.alto), el);
                    t.relleno = el.relleno;
                    t.redondeo = el.redondeo;
                    pag.trazos.push_back(t);
                    break;
                }
                case Elemento::Imagen: {
                    const QImage im = Imagen(e, el);
                    if (im.isNull()) break;
                    QRectF r(x + el.x, top + el.y, el.ancho, el.alto);
                    if (!el.estirar && im.width() > 0 && im.height() > 0) {
                        // Without stretching, the image keeps its shape and is centred. A 200×200
                        // px image in a 40×20 mm box scales by min(0.2, 0.1) = 0.1 to 20×20 mm,
                        // offset 10 mm right.
                        const double ka = std::min(r.width() / im.width(), r.height() / im.height());
                        const QSizeF s(im.width() * ka, im.height() * ka);
                        r = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                                   s.width(), s.height());
                    }
                    Trazo t;
                    t.tipo = Trazo::Imagen;
                    t.caja = r;
                    t.imagen = im;
                    pag.trazos.push_back(t);
                    break;
                }
                // Subreports are run by `Colocar` after the band is drawn.
                case Elemento::Subreporte: break;
            }
        }
    }

    // ---- pages ----
    void Abrir() {
        pag = Pagina{};
        pag.ancho = def.anchoPagina;
        // A roll page gets its height only when it is closed.
        pag.alto = def.rollo ? 0 : def.altoPagina;
        ++numeroGlobal;
        ++numeroSegmento;
        pag.numero = numeroGlobal;
        abierta = true;
        cuerpo = false;
        y = def.margenSup;
        if (numeroGlobal == 1 && !def.encabezadoReporte.empty()) {
            // Groups cannot be open yet on the first page, so nothing needs repeating here.
            pendienteEncabezado = true;  // after the report header
            return;
        }
        EncabezadoPagina();
        RepetirEncabezados();
    }
    // The headers of the groups that go on from the page before, marked as
    // continued where the form has a {#continua} token.
    void RepetirEncabezados() {
        // `repitiendo` stays set while these bands are prepared and drawn so their continuation
        // tokens print.
        if (repitiendo || abiertos.empty()) return;
        repitiendo = true;
        for (const auto& [e, g] : abiertos) {
            const Grupo& gr = e->def.grupos[g];
            if (!gr.repetirEncabezado) continue;
            for (const Banda& b : gr.encabezados) {
                if (Suprimido(*e, b.suprimir)) continue;
                BandaPreparada p = Preparar(*e, b);
                DibujarElementos(*e, p, y);
                y += p.alto;
            }
        }
        repitiendo = false;
    }
    void EncabezadoPagina() {
        pendienteEncabezado = false;
        for (const Banda& b : def.encabezadoPagina) {
            // Page headers read the main report's current row.
            if (Suprimido(*principal, b.suprimir)) continue;
            BandaPreparada p = Preparar(*principal, b);
            DibujarElementos(*principal, p, y);
            y += p.alto;
        }
    }
    void Cerrar() {
        if (!abierta) return;
        // On sheets the footers sit at the page bottom; on a roll they follow the last band.
        double yp = def.rollo ? y : def.altoPagina - def.margenInf - AltoPie();
        // The page footer shows the last row printed.
        for (const Banda& b : def.piePagina) {
            if (Suprimido(*principal, b.suprimir)) {
                // A suppressed footer still keeps its space.
                yp += b.alto;
                continue;
            }
            BandaPreparada p = Preparar(*principal, b);
            DibujarElementos(*principal, p, yp);
            yp += b.alto;
        }
        // A roll page is as tall as its content and bottom margin, at least 20 mm.
        if (def.rollo) pag.alto = std::max(20.0, yp + def.margenInf);
        abierta = false;
        ++paginas;
        if (conteos.size() <= size_t(segmento)) conteos.resize(size_t(segmento) + 1, 0);
        // The segment's page number at closing; the last close in a segment leaves its page total.
        conteos[size_t(segmento)] = numeroSegmento;
        if (sumidero) sumidero->Pagina(pag);
        pag.trazos.clear();
    }
    void NuevaPagina() {
        // With no page open, one is opened instead.
        if (!abierta) {
            Abrir();
            return;
        }
        // A page with nothing in its body is not closed, so consecutive breaks make no blank
        // pages.
        if (!cuerpo) return;
        Cerrar();
        Abrir();
    }
    void NuevoSegmento() {
        if (abierta && cuerpo)
            Cerrar();
        else if (abierta) {
            // An empty page opened for the previous segment becomes the
            // first page of the new one.
            abierta = false;
            --numeroGlobal;
        }
        // The next page opened is numbered 1 within the new segment.
        ++segmento;
        numeroSegmento = 0;
    }

    // Places a band of a report at the current position.
    void Colocar(Ejecucion& e, const Banda& b) {
        if (Suprimido(e, b.suprimir)) return;
        if (!abierta) Abrir();
        // The break is taken before the band is fitted, so the band is measured on the page it
        // goes to.
        if (b.nuevaPaginaAntes || saltoPendiente) {
            saltoPendiente = false;
            NuevaPagina();
        }
        BandaPreparada p = Preparar(e, b);
        // A band too tall for the rest of the page starts a new one. On a page with an empty body
        // it is placed anyway, and `Repartir` moves what overflows.
        if (y + p.alto > Limite() + 1e-6 && cuerpo) {
            Cerrar();
            Abrir();
        }
        const double top = y;
        const int pagina = numeroGlobal;
        const size_t desde = pag.trazos.size();
        DibujarElementos(e, p, top);
        Repartir(desde, top);
        // When `Repartir` opened pages, it has already set y below what it moved.
        if (numeroGlobal == pagina)
            y = top + p.alto;
        else
            y = std::max(y, def.margenSup);
        cuerpo = true;
        // Subreports flow from their place in the band.
        for (size_t i = 0; i < b.elementos.size(); ++i) {
            const Elemento& el = b.elementos[i];
            if (el.tipo != Elemento::Subreporte || !p.visible[i]) continue;
            // When the job names subreports, only those names (lowercase) run.
            if (trabajo.subreportes && !trabajo.subreportes->contains(el.nombre.toLower())) continue;
            const int paginaAntes = numeroGlobal;
            const double fin = y;
            // A subreport starts at its place in the band while the band's page is still open;
            // otherwise it starts at the current position.
            if (numeroGlobal == pagina) y = top + el.y;
            Subreporte(e, el);
            // A subreport that ended on the same page never leaves y above the band's bottom.
            if (numeroGlobal == paginaAntes) y = std::max(y, fin);
        }
        if (b.nuevaPaginaDespues) saltoPendiente = true;
    }

    // Moves to the next pages what a band too tall for the page leaves
    // below the page's bottom.
    void Repartir(size_t desde, double top) {
        const double limite = Limite();
        bool sobra = false;
        for (size_t i = desde; i < pag.trazos.size(); ++i)
            if (Fondo(pag.trazos[i]) > limite + 1e-6) sobra = true;
        if (!sobra) return;
        std::vector<Trazo> resto;
        std::vector<Trazo> quedan(pag.trazos.begin(), pag.trazos.begin() + long(desde));
        for (size_t i = desde; i < pag.trazos.size(); ++i) {
            // Limit 270 mm, band top 200 mm, text baseline at 272: its bottom of 273 passes the
            // limit and its top of 269 is below the band's top, so it moves.
            if (Fondo(pag.trazos[i]) > limite + 1e-6 && Arriba(pag.trazos[i]) > top + 1e-6)
                resto.push_back(pag.trazos[i]);
            else
                quedan.push_back(pag.trazos[i]);
        }
        pag.trazos = std::move(quedan);
        while (!resto.empty()) {
            std::sort(resto.begin(), resto.end(),
                      [&](const Trazo& a, const Trazo& b) { return Arriba(a) < Arriba(b); });
            // The highest stroke moved lands at the new page's y. With a new y of 30, dy = 30 -
            // 269 = -239, so the baseline becomes 33.
            const double desplazar = Arriba(resto.front());
            // The font list is copied because the new page starts with an empty one; text strokes
            // are re-indexed into it.
            const std::vector<FuenteTexto> fuentes = pag.fuentes;
            Cerrar();
            Abrir();
            const double base = y;
            std::vector<Trazo> siguiente;
            double fondo = base;
            for (Trazo t : resto) {
                const double dy = base - desplazar;
                t.punto.ry() += dy;
                t.caja.translate(0, dy);
                if (t.tipo == Trazo::Texto) t.fuente = Fuente(fuentes[size_t(t.fuente)]);
                // A stroke still too low, unless it is the first one, is put back as it was and
                // moved again to the page after.
                if (Fondo(t) > Limite() + 1e-6 && Arriba(t) > base + 1e-6) {
                    t.punto.ry() -= dy;
                    t.caja.translate(0, -dy);
                    siguiente.push_back(t);
                } else {
                    fondo = std::max(fondo, Fondo(t));
                    pag.trazos.push_back(t);
                }
            }
            y = fondo;
            cuerpo = true;
            resto = std::move(siguiente);
        }
    }
    // A text is taken to reach 3 mm above its baseline and 1 mm below, whatever its size.
    static double Arriba(const Trazo& t) {
        if (t.tipo == Trazo::Texto) return t.punto.y() - 3;
        // Min and max cover line boxes whose end point lies above their start.
        return std::min(t.caja.top(), t.caja.bottom());
    }
    static double Fondo(const Trazo& t) {
        if (t.tipo == Trazo::Texto) return t.punto.y() + 1;
        return std::max(t.caja.top(), t.caja.bottom());
    }

    void Subreporte(Ejecucion& padre, const Elemento& el) {
        // Each link pairs a field name with the parent's current value in the linked column.
        Definicion& d = origen.Subreporte(el.nombre);
        Filtros filtros;
        for (size_t i = 0; i < el.enlaces.size(); ++i)
            filtros.emplace_back(el.enlaces[i].first, ValorCampo(padre, el.colEnlaces[i]));
        std::unique_ptr<Filas> filas = origen.Abrir(d, el.nombre, filtros);
        Ejecucion e{d};
        e.x0 = padre.x0 + el.x;
        e.ancho = el.ancho;
        e.sub = true;
        // The parent's formulas win; the subreport's own are added only under names the parent
        // lacks.
        e.formulas = padre.formulas;
        for (const auto& f : d.formulas)
            if (!e.formulas.contains(f.first.toLower())) e.formulas.insert(f.first.toLower(), f.second);
        // Runs on the same state, so the subreport's bands flow on the current page and may break
        // pages.
        Recorrer(e, *filas);
    }

    // ---- rows and groups ----
    static QString Clave(const QVariant& v) {
        return (v.isValid() && !v.isNull()) ? TextoValor(v).trimmed() : QString();
    }

    void Acumular(Ejecucion& e) {
        for (size_t i = 0; i < e.def.totales.size(); ++i) {
            const TotalDef& t = e.def.totales[i];
            // A total with a condition skips rows where it is false.
            if (t.si && !Evaluar(*t.si, [&](const Operando& o) -> QVariant {
                    if (o.tipo == Operando::Campo) return ValorCampo(e, o.col);
                    if (o.tipo == Operando::Formula) return Formula(e, o.nombre);
                    return Total(e, o.nombre);
                }))
                continue;
            if (t.funcion == TotalDef::Cuenta) {
                ++e.cuentas[i];
                continue;
            }
            const Moneda v = ValorMoneda(ValorCampo(e, t.col));
            if (t.funcion == TotalDef::Suma)
                e.totales[i] = e.totales[i] + v;
            else if (!e.conValor[i] || (t.funcion == TotalDef::Minimo ? v < e.totales[i] : e.totales[i] < v))
                e.totales[i] = v;
            e.conValor[i] = true;
        }
    }
    void ReiniciarTotales(Ejecucion& e, int nivel) {
        for (size_t i = 0; i < e.def.totales.size(); ++i)
            if (e.def.totales[i].porGrupo && e.def.totales[i].nivelGrupo >= nivel) {
                e.totales[i] = Moneda();
                e.cuentas[i] = 0;
                e.conValor[i] = false;
            }
    }

    void Cerrado(const Ejecucion& e, size_t g) {
        // Only the innermost open group is removed. Subreport groups are never recorded, so their
        // calls find no match.
        if (!abiertos.empty() && abiertos.back().first == &e && abiertos.back().second == g) abiertos.pop_back();
    }

    void Recorrer(Ejecucion& e, Filas& filas) {
        const size_t nt = e.def.totales.size();
        e.totales.assign(nt, Moneda());
        e.cuentas.assign(nt, 0);
        e.conValor.assign(nt, false);
        const size_t ng = e.def.grupos.size();
        // The first row is read before the report header, so the header shows it; with no rows,
        // fields print as Null.
        bool hay = filas.Siguiente(e.fila);
        e.actual = hay ? &e.fila : nullptr;
        for (const Banda& b : e.def.encabezadoReporte) Colocar(e, b);
        if (!e.sub && !abierta) Abrir();
        // A page header deferred by the report header is drawn now, under it.
        if (!e.sub && pendienteEncabezado) EncabezadoPagina();
        std::vector<QString> claves(ng);
        bool primera = true;
        while (hay) {
            // The first group whose value changed, from the outermost.
            size_t cambio = ng;
            std::vector<QString> nuevas(ng);
            for (size_t g = 0; g < ng; ++g) nuevas[g] = Clave(e.fila[size_t(e.def.grupos[g].col)]);
            if (primera)
                cambio = 0;
            else
                for (size_t g = 0; g < ng; ++g)
                    if (nuevas[g] != claves[g]) {
                        cambio = g;
                        break;
                    }
            if (!primera && cambio < ng) {
                // Footers read the row before, the last of their group, and print before the
                // totals are reset.
                e.actual = &e.anterior;
                // Innermost footer first, down to the changed level.
                for (size_t g = ng; g-- > cambio;) {
                    for (const Banda& b : e.def.grupos[g].pies) Colocar(e, b);
                    Cerrado(e, g);
                }
            }
            e.actual = &e.fila;
            for (size_t g = cambio; g < ng; ++g) {
                const Grupo& gr = e.def.grupos[g];
                // A group that resets pages starts a new segment in the main report only;
                // otherwise it may ask for a new page.
                if (!primera && !e.sub && gr.reiniciaPaginas)
                    NuevoSegmento();
                else if (!primera && gr.nuevaPagina)
                    NuevaPagina();
                // Totals are reset before the headers, so a header shows the group's totals as
                // zero.
                ReiniciarTotales(e, int(g));
                for (const Banda& b : gr.encabezados) Colocar(e, b);
                // Only main-report groups are recorded, for repeating their headers on later
                // pages.
                if (!e.sub) abiertos.emplace_back(&e, g);
            }
            claves = nuevas;
            primera = false;
            // The row is counted in the totals before its detail band, so the detail shows totals
            // that include it.
            Acumular(e);
            for (const Banda& b : e.def.detalle) Colocar(e, b);
            // The row just printed becomes the previous one, and the next is read into its place.
            std::swap(e.anterior, e.fila);
            hay = filas.Siguiente(e.fila);
            // At the end the last row is put back in `fila`, where the closing footers read it.
            if (!hay) std::swap(e.anterior, e.fila);
        }
        if (!primera) {
            e.actual = &e.fila;
            for (size_t g = ng; g-- > 0;) {
                for (const Banda& b : e.def.grupos[g].pies) Colocar(e, b);
                Cerrado(e, g);
            }
        }
        // The report footer reads the last row, or Null when there were no rows.
        for (const Banda& b : e.def.pieReporte) Colocar(e, b);
    }

    QHash<QString, QImage> imagenes_{};
    QString ultimaRuta_{};
    QImage ultimaImagen_{};
};

int Pasada(const Trabajo& trabajo, OrigenDatos& origen, Sumidero* sumidero, Medidas& med,
           const std::vector<int>* conteosPrevios, std::vector<int>* conteos) {
    Definicion& def = *trabajo.def;
    Estado est{trabajo, origen, sumidero, med, def};
    est.conteosPrevios = conteosPrevios;
    Ejecucion e{def};
    e.x0 = def.margenIzq;
    e.ancho = def.AnchoUtil();
    // Definition formulas are keyed by lowercase name; the job's formulas are inserted after,
    // replacing any with the same key.
    for (const auto& f : def.formulas) e.formulas.insert(f.first.toLower(), f.second);
    for (auto it = trabajo.formulas.begin(); it != trabajo.formulas.end(); ++it)
        e.formulas.insert(it.key(), it.value());
    est.principal = &e;
    std::unique_ptr<Filas> filas = origen.Abrir(def, QString(), {});
    // The first page opens with the first row read, so that its header shows it.
    est.Recorrer(e, *filas);
    // The last page is closed here, since no band follows it.
    est.Cerrar();
    if (conteos) *conteos = est.conteos;
    return est.paginas;
}

}  // namespace

int Maquetar(const Trabajo& trabajo, OrigenDatos& origen, Sumidero* sumidero) {
    Medidas med;
    if (trabajo.def->usaPaginas) {
        std::vector<int> conteos;
        // The counting pass has no sink: it draws nothing to an output and only records the pages
        // of each segment.
        Pasada(trabajo, origen, nullptr, med, nullptr, &conteos);
        // The printing pass reads those counts for the page-total token; its page count is the one
        // returned.
        const int n = Pasada(trabajo, origen, sumidero, med, &conteos, nullptr);
        if (sumidero) sumidero->Fin();
        return n;
    }
    const int n = Pasada(trabajo, origen, sumidero, med, nullptr, nullptr);
    if (sumidero) sumidero->Fin();
    return n;
}

}  // namespace lumbra::reporte
