#include "library/reporte/TextoRtf.h"

#include "library/base/ArchivoTexto.h"

#include <QStringList>
#include <QStringView>

#include <vector>

namespace lumbra::reporte {

namespace {

// Groups that hold no text of the document when they open with this word.
bool GrupoSinTexto(QStringView palabra) {
    static const QStringList kPalabras =
        QStringLiteral(
            "fonttbl colortbl stylesheet info pict object header headerl headerr headerf footer footerl footerr "
            "footerf footnote listtable listoverridetable revtbl rsidtbl generator filetbl xmlnstbl themedata "
            "colorschememapping latentstyles datastore fldinst")
            .split(QLatin1Char(' '));
    return kPalabras.contains(palabra);
}

bool EsLetraAscii(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

int ValorHex(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return -1;
}

// What a group passes on to the groups inside it.
struct EstadoGrupo {
    bool oculto = false;   // inside a group that holds no text
    int uc = 1;            // fallback characters after a "\u"
    bool anidado = false;  // inside a document nested in the cell's own
};

class LectorRtf {
public:
    explicit LectorRtf(const QString& t) : t_(t) {}

    QString Leer() {
        while (i_ < t_.size() && t_[i_].isSpace()) ++i_;
        while (i_ < t_.size()) {
            const QChar c = t_[i_];
            if (c == QLatin1Char('{')) {
                pila_.push_back(g_);
                inicioGrupo_ = true;
                ++i_;
            } else if (c == QLatin1Char('}')) {
                ++i_;
                if (pila_.empty()) break;
                g_ = pila_.back();
                pila_.pop_back();
                if (pila_.empty()) break;  // the document's own group closed
            } else if (c == QLatin1Char('\\')) {
                Control();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                FinDeLineaCrudo();
            } else {
                Caracter(c);
                ++i_;
            }
        }
        return r_.trimmed();
    }

private:
    // A character of the text (a fallback of "\u" is not).
    void Caracter(QChar c) {
        inicioGrupo_ = false;
        if (saltar_ > 0) {
            --saltar_;
            return;
        }
        if (g_.oculto) return;
        r_ += c;
        trasSalto_ = false;
    }
    void Salto() {
        inicioGrupo_ = false;
        if (!g_.oculto) r_ += QLatin1Char('\n');
        trasSalto_ = true;
    }
    // CR LF, CR or LF in the text: a line break, unless "\par" or "\line"
    // just made one; the one blank after it is the rows' separator.
    // Inside a nested document they are its writer's line ends, which the
    // format does not count as text.
    void FinDeLineaCrudo() {
        if (t_[i_] == QLatin1Char('\r') && i_ + 1 < t_.size() && t_[i_ + 1] == QLatin1Char('\n')) ++i_;
        ++i_;
        if (trasSalto_ || g_.anidado) return;
        Salto();
        trasSalto_ = false;
        if (i_ < t_.size() && t_[i_] == QLatin1Char(' ')) ++i_;
    }
    // A control word or symbol at "\".
    void Control() {
        ++i_;
        if (i_ >= t_.size()) return;
        const QChar c = t_[i_];
        if (EsLetraAscii(c)) {
            const qsizetype ini = i_;
            while (i_ < t_.size() && EsLetraAscii(t_[i_])) ++i_;
            const QStringView palabra = QStringView(t_).mid(ini, i_ - ini);
            bool conParametro = false;
            long parametro = 0;
            const qsizetype iniNum = i_;
            if (i_ < t_.size() && t_[i_] == QLatin1Char('-')) ++i_;
            while (i_ < t_.size() && t_[i_] >= QLatin1Char('0') && t_[i_] <= QLatin1Char('9') && i_ - iniNum < 11) ++i_;
            if (i_ > iniNum) parametro = QStringView(t_).mid(iniNum, i_ - iniNum).toLong(&conParametro);
            if (i_ < t_.size() && t_[i_] == QLatin1Char(' ')) ++i_;  // the word's delimiter
            Palabra(palabra, conParametro, parametro);
            return;
        }
        ++i_;
        switch (c.unicode()) {
            case '{':
            case '}':
            case '\\': Caracter(c); break;
            case '~': Caracter(QChar(0x00a0)); break;
            case '\'': {
                const int alto = i_ < t_.size() ? ValorHex(t_[i_]) : -1;
                const int bajo = i_ + 1 < t_.size() ? ValorHex(t_[i_ + 1]) : -1;
                if (alto < 0 || bajo < 0) break;
                i_ += 2;
                const QString x = DecodificarWindows1252(QByteArray(1, char(alto * 16 + bajo)));
                if (!x.isEmpty()) Caracter(x[0]);
                break;
            }
            case '*':
                if (inicioGrupo_) g_.oculto = true;
                break;
            case '\r':
            case '\n':
                if (c == QLatin1Char('\r') && i_ < t_.size() && t_[i_] == QLatin1Char('\n')) ++i_;
                Salto();
                break;
            default: Fallback(); break;  // another control symbol: dropped
        }
    }
    void Palabra(QStringView palabra, bool conParametro, long parametro) {
        if (inicioGrupo_ && GrupoSinTexto(palabra)) g_.oculto = true;
        // A document of its own inside the cell's (an additional text a
        // rich-text box wrote).
        if (inicioGrupo_ && palabra == QLatin1String("rtf") && pila_.size() > 1) g_.anidado = true;
        if (palabra == QLatin1String("par") || palabra == QLatin1String("line")) {
            Salto();
        } else if (palabra == QLatin1String("tab")) {
            Caracter(QLatin1Char(' '));
        } else if (palabra == QLatin1String("uc")) {
            g_.uc = conParametro && parametro >= 0 ? int(parametro) : 1;
        } else if (palabra == QLatin1String("u") && conParametro) {
            const long u = parametro < 0 ? parametro + 65536 : parametro;
            saltar_ = 0;
            if (u >= 0 && u <= 0xffff) Caracter(QChar(char16_t(u)));
            saltar_ = g_.uc;
        } else {
            Fallback();
        }
        inicioGrupo_ = false;
    }
    // A control word inside the fallback of "\u" counts as one of its characters.
    void Fallback() {
        if (saltar_ > 0) --saltar_;
    }

    const QString& t_;
    qsizetype i_ = 0;
    QString r_;
    EstadoGrupo g_;
    std::vector<EstadoGrupo> pila_;
    bool inicioGrupo_ = false;  // right after "{": a word there may hide the group
    bool trasSalto_ = false;    // right after "\par" or "\line"
    int saltar_ = 0;            // fallback characters of "\u" still to skip
};

}  // namespace

bool EsTextoRtf(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace()) ++i;
    return QStringView(texto).mid(i).startsWith(QLatin1String("{\\rtf"));
}

QString TextoDeRtf(const QString& rtf) {
    if (!EsTextoRtf(rtf)) return rtf;
    return LectorRtf(rtf).Leer();
}

}  // namespace lumbra::reporte
