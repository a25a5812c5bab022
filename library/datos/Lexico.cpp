/*
 * Turns SQL Server text into tokens in one left-to-right pass, and builds the query test and the
 * script splitter on those tokens. Tokenizar sorts each run of characters by its first character
 * and records its source span. Literals keep their apostrophes, while quoted and bracketed names
 * lose their delimiters. DividirSentencias tokenizes the whole script and tracks parenthesis depth
 * and BEGIN/END and CASE/END nesting. It cuts at top-level semicolons, or at line ends where the
 * next word starts a statement and Completa judges the gathered part finished. EsPalabra and
 * EsSimbolo are the comparisons all the others use.
 */
#include "library/datos/Lexico.h"

#include <cstring>
#include <vector>

namespace lumbra::sqltexto {

namespace {

// In ASCII, letters, '_', '@', '#' and '$' may start a word, so @variables, @@functions and #temp
// names come out as one Ident; beyond ASCII, any Unicode letter may.
bool EsInicioPalabra(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == '@' || u == '#' || u == '$';
    return c.isLetter();
}

// The same set as a word's start plus the ASCII digits; beyond ASCII, any letter or number.
bool EsParteDePalabra(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '@' ||
               u == '#' || u == '$';
    return c.isLetterOrNumber();
}

// Only ASCII 0-9: a digit from another script is not taken as the start of a number.
bool EsDigito(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// One shared text per ASCII character: single blanks and one-character
// symbols are most tokens, and sharing spares an allocation for each.
const QString& TextoDeUnCaracter(char16_t c) {
    // Built once, on the first call; `c` must be below 128, which both callers ensure (blanks are
    // ASCII, and symbols are checked first).
    static const auto tabla = [] {
        std::vector<QString> t(128);
        for (int i = 0; i < 128; ++i) t[size_t(i)] = QString(QChar(char16_t(i)));
        return t;
    }();
    return tabla[c];
}

}  // namespace

// Reserves about one token per two characters. Each token's [inicio, fin) is its span in `sql`,
// while its texto may be narrower: an N prefix and name delimiters are left out.
std::vector<Token> Tokenizar(const QString& sql) {
    std::vector<Token> tokens;
    tokens.reserve(sql.size() / 2 + 4);
    const int n = sql.size();
    const QChar* s = sql.constData();
    int i = 0;
    auto agregar = [&](Tipo tipo, int ini, int fin, QString&& texto, bool nacional = false) {
        Token& t = tokens.emplace_back();
        t.tipo = tipo;
        t.texto = std::move(texto);
        t.nacional = nacional;
        t.inicio = ini;
        t.fin = fin;
    };
    // A quoted name from its opening character at i to `cierre`, a doubled
    // `cierre` inside standing for one; i is left after it.
    auto nombreHasta = [&](char16_t cierre) {
        ++i;
        QString t;
        while (i < n) {
            if (s[i] == cierre) {
                if (i + 1 < n && s[i + 1] == cierre) {
                    t += cierre;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            t += s[i++];
        }
        return t;
    };
    // Every branch moves i forward by at least one character, so the loop ends.
    while (i < n) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        const int ini = i;
        if (u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v') {
            while (i < n &&
                   (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n' || s[i] == u'\f' || s[i] == u'\v'))
                ++i;
            // A single blank shares the one-character text; longer runs are copied out of the
            // source.
            agregar(Tipo::Espacio, ini, i, i - ini == 1 ? QString(TextoDeUnCaracter(u)) : sql.mid(ini, i - ini));
        } else if (u == '-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\r' && s[i] != u'\n') ++i;
            // The comment stops before the line end, so the break stays in the next Espacio token,
            // where DividirSentencias looks for line breaks.
            agregar(Tipo::Comentario, ini, i, sql.mid(ini, i - ini));
        } else if (u == '/' && i + 1 < n && s[i + 1] == u'*') {
            i += 2;
            while (i < n && !(s[i] == u'*' && i + 1 < n && s[i + 1] == u'/')) ++i;
            i = qMin(n, i + 2);
            agregar(Tipo::Comentario, ini, i, sql.mid(ini, i - ini));
        } else if (u == '\'' || ((u == 'N' || u == 'n') && i + 1 < n && s[i + 1] == u'\'')) {
            // For N'..', i skips the N, so the token's text starts at the apostrophe while its
            // span still includes the N.
            const bool nacional = u != '\'';
            if (nacional) ++i;
            const int comienzo = i;
            ++i;
            while (i < n) {
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Doubled apostrophes were stepped over whole; an unclosed literal runs to the end.
            // The text keeps its apostrophes, and ValorTexto removes them.
            agregar(Tipo::Texto, ini, i, sql.mid(comienzo, i - comienzo), nacional);
        } else if (u == '"') {
            QString t = nombreHasta(u'"');
            agregar(Tipo::Citado, ini, i, std::move(t));
        } else if (u == '[') {
            QString t = nombreHasta(u']');
            agregar(Tipo::Corchete, ini, i, std::move(t));
        } else if (EsDigito(c) || (u == '.' && i + 1 < n && EsDigito(s[i + 1]))) {
            while (i < n && EsDigito(s[i])) ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && EsDigito(s[i])) ++i;
            }
            // An exponent is taken only when a digit follows e and its optional sign: "1.5e+3" is
            // one Numero, while "2ex" gives Numero "2" and Ident "ex".
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < n && EsDigito(s[j])) {
                    i = j;
                    while (i < n && EsDigito(s[i])) ++i;
                }
            }
            agregar(Tipo::Numero, ini, i, sql.mid(ini, i - ini));
        } else if (EsInicioPalabra(c)) {
            ++i;
            while (i < n && EsParteDePalabra(s[i])) ++i;
            agregar(Tipo::Ident, ini, i, sql.mid(ini, i - ini));
        } else {
            // two-character operators
            if (i + 1 < n) {
                const char16_t v = s[i + 1].unicode();
                // The pairs <=, <>, >=, !=, !<, !>, || and :: become one Simbolo; anything else is
                // a one-character Simbolo.
                if ((u == '<' && (v == '=' || v == '>')) || (u == '>' && v == '=') ||
                    (u == '!' && (v == '=' || v == '<' || v == '>')) || (u == '|' && v == '|') ||
                    (u == ':' && v == ':')) {
                    i += 2;
                    agregar(Tipo::Simbolo, ini, i, sql.mid(ini, 2));
                    continue;
                }
            }
            ++i;
            agregar(Tipo::Simbolo, ini, i, u < 128 ? QString(TextoDeUnCaracter(u)) : QString(c));
        }
    }
    return tokens;
}

// For example, 'it''s' gives it's. An unclosed literal only loses its opening apostrophe, and a
// lone "'" gives an empty text.
QString ValorTexto(const Token& t) {
    QString v = t.texto;
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
        v = v.mid(1, v.size() - 2);
    else if (v.startsWith(u'\''))
        v = v.mid(1);
    v.replace(QLatin1String("''"), QLatin1String("'"));
    return v;
}

// Blanks, comments and opening parentheses are passed over, and the first other token decides:
// "(SELECT 1)" is a query, "EXEC p" is not. Empty text gives false.
bool EsConsulta(const QString& sentencia) {
    for (const Token& t : Tokenizar(sentencia)) {
        if (t.tipo == Tipo::Espacio || t.tipo == Tipo::Comentario || EsSimbolo(t, "(")) continue;
        return EsPalabra(t, "SELECT") || EsPalabra(t, "WITH");
    }
    return false;
}

// Case is folded for ASCII letters only. A word longer or shorter than `palabra` fails: "SELECTX"
// reaches palabra's terminator and returns false.
bool EsPalabra(const Token& t, const char* palabra) {
    if (t.tipo != Tipo::Ident) return false;
    const qsizetype n = t.texto.size();
    const QChar* c = t.texto.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t b = char16_t(static_cast<unsigned char>(palabra[i]));
        if (b == 0) return false;
        char16_t a = c[i].unicode();
        if (a >= 'a' && a <= 'z') a = char16_t(a - 32);
        if (b >= 'a' && b <= 'z') b = char16_t(b - 32);
        if (a != b) return false;
    }
    return palabra[n] == 0;
}

// An exact, case-sensitive match of a Simbolo's whole text.
bool EsSimbolo(const Token& t, const char* s) {
    if (t.tipo != Tipo::Simbolo) return false;
    const qsizetype n = t.texto.size();
    const QChar* c = t.texto.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (s[i] == 0 || c[i].unicode() != char16_t(static_cast<unsigned char>(s[i]))) return false;
    return s[n] == 0;
}

namespace {

// Words that begin a statement on a new line ("WITH" is left out: a table
// hint written on a line of its own must not start a statement).
const char* const kInicios[] = {"SELECT",  "INSERT", "UPDATE",  "DELETE", "BEGIN", "COMMIT", "ROLLBACK",
                                "IF",      "EXEC",   "EXECUTE", "CREATE", "DROP",  "ALTER",  "TRUNCATE",
                                "DECLARE", "SET",    "PRINT",   "SAVE",   "USE",   "MERGE"};

bool EsInicioSentencia(const Token& t) {
    if (t.tipo != Tipo::Ident) return false;
    for (const char* p : kInicios)
        if (EsPalabra(t, p)) return true;
    return false;
}

// Words that, ending a line, show that the statement goes on; SELECT, SET, INSERT and the others
// that also appear in kInicios are then not taken as a new start.
const char* const kContinuaciones[] = {
    "AND",   "OR",     "NOT",      "WHERE", "FROM",   "JOIN",   "ON",     "SELECT",  "UNION",  "ALL",      "BY",
    "SET",   "VALUES", "INTO",     "AS",    "IN",     "LIKE",   "IS",     "BETWEEN", "THEN",   "ELSE",     "WHEN",
    "CASE",  "EXISTS", "DISTINCT", "TOP",   "HAVING", "INSERT", "UPDATE", "DELETE",  "EXEC",   "EXECUTE",  "IF",
    "INNER", "LEFT",   "RIGHT",    "OUTER", "FULL",   "CROSS",  "ORDER",  "GROUP",   "EXCEPT", "INTERSECT"};

// Whether the statement gathered so far (tokens [a, b)) is complete at a line end.
bool Completa(const std::vector<Token>& tk, int a, int b, int bloques, int casos) {
    // An open BEGIN block or CASE always means the statement goes on. Only the first and last
    // tokens that are not blanks or comments matter, and a range holding none is not complete.
    if (bloques > 0 || casos > 0) return false;
    int primero = -1, ultimo = -1;
    for (int i = a; i < b; ++i) {
        if (tk[i].tipo == Tipo::Espacio || tk[i].tipo == Tipo::Comentario) continue;
        if (primero < 0) primero = i;
        ultimo = i;
    }
    if (primero < 0) return false;
    const Token& u = tk[ultimo];
    if (u.tipo == Tipo::Simbolo) {
        static const char* const ops[] = {",",  "(", "=", "<", ">", "<=", ">=", "<>",
                                          "!=", "+", "-", "*", "/", "||", "%"};
        for (const char* o : ops)
            if (u.texto == QLatin1String(o)) return false;
    }
    // A trailing operator or continuation word, as in "WHERE a =" or "x AND", means the next line
    // still belongs to this statement.
    if (u.tipo == Tipo::Ident)
        for (const char* p : kContinuaciones)
            if (EsPalabra(u, p)) return false;
    const Token& p = tk[primero];
    int profundidad = 0;
    bool tieneValores = false, tieneSet = false, tieneCuerpo = false, tieneSelect = false;
    // Only words at parenthesis depth 0 after the first token are looked at, so a SELECT inside a
    // column list's parentheses does not count.
    for (int i = primero + 1; i < b; ++i) {
        const Token& t = tk[i];
        if (EsSimbolo(t, "(")) {
            ++profundidad;
            continue;
        }
        if (EsSimbolo(t, ")")) {
            --profundidad;
            continue;
        }
        if (profundidad != 0 || t.tipo != Tipo::Ident) continue;
        if (EsPalabra(t, "VALUES") || EsPalabra(t, "SELECT") || EsPalabra(t, "EXEC") || EsPalabra(t, "EXECUTE") ||
            EsPalabra(t, "DEFAULT"))
            tieneValores = true;
        if (EsPalabra(t, "SET")) tieneSet = true;
        if (EsPalabra(t, "SELECT") || EsPalabra(t, "INSERT") || EsPalabra(t, "UPDATE") || EsPalabra(t, "DELETE"))
            tieneSelect = true;
        if (EsInicioSentencia(t)) tieneCuerpo = true;
    }
    // Example: in "UPDATE t" followed by a line "SET a = 1", SET starts a line, but no SET has
    // been seen yet, so the two lines stay one statement; likewise "INSERT INTO t (a)" followed by
    // a SELECT line.
    if (EsPalabra(p, "INSERT")) return tieneValores;
    if (EsPalabra(p, "UPDATE")) return tieneSet;
    if (EsPalabra(p, "IF")) return tieneCuerpo;
    if (EsPalabra(p, "WITH")) return tieneSelect;
    return true;
}

}  // namespace

// The counters only ever change outside literals and comments, since those are separate token
// kinds.
std::vector<QString> DividirSentencias(const QString& script) {
    const std::vector<Token> tk = Tokenizar(script);
    std::vector<QString> salida;
    const int n = int(tk.size());
    int inicio = 0;       // first token of the statement being gathered
    int profundidad = 0;  // parentheses
    int bloques = 0;      // BEGIN ... END blocks
    int casos = 0;        // CASE ... END
    // Trims only blank tokens from the ends, then copies the source from the first kept token's
    // start to the last one's end, so inner comments and the original spacing survive; a range
    // that is only blanks adds nothing.
    auto cerrar = [&](int fin) {
        int a = inicio, b = fin;
        while (a < b && (tk[a].tipo == Tipo::Espacio)) ++a;
        while (b > a && (tk[b - 1].tipo == Tipo::Espacio)) --b;
        if (a < b) {
            const QString texto = script.mid(tk[a].inicio, tk[b - 1].fin - tk[a].inicio);
            if (!texto.trimmed().isEmpty()) salida.push_back(texto);
        }
        inicio = fin;
    };
    for (int i = 0; i < n; ++i) {
        const Token& t = tk[i];
        if (t.tipo == Tipo::Simbolo) {
            // The depth is clamped at 0, so a stray ")" cannot keep later semicolons from
            // splitting.
            if (t.texto == QLatin1String("("))
                ++profundidad;
            else if (t.texto == QLatin1String(")"))
                profundidad = qMax(0, profundidad - 1);
            else if (t.texto == QLatin1String(";") && profundidad == 0 && bloques == 0 && casos == 0) {
                // The ';' itself belongs to neither statement: cerrar ends before it and the next
                // begins after it.
                cerrar(i);
                inicio = i + 1;
            }
            continue;
        }
        // Outside parentheses, END closes a CASE before it closes a block.
        if (t.tipo == Tipo::Ident && profundidad == 0) {
            if (EsPalabra(t, "CASE"))
                ++casos;
            else if (EsPalabra(t, "END")) {
                if (casos > 0)
                    --casos;
                else if (bloques > 0)
                    --bloques;
            } else if (EsPalabra(t, "BEGIN")) {
                int j = i + 1;
                while (j < n && tk[j].tipo == Tipo::Espacio) ++j;
                // BEGIN TRAN, BEGIN TRANSACTION, BEGIN TRY and BEGIN CATCH do not open a counted
                // block.
                const bool transaccion = j < n && (EsPalabra(tk[j], "TRAN") || EsPalabra(tk[j], "TRANSACTION") ||
                                                   EsPalabra(tk[j], "TRY") || EsPalabra(tk[j], "CATCH"));
                if (!transaccion) ++bloques;
            }
            continue;
        }
        // At a line break at depth 0, the split happens only when the first token past any
        // comments starts a statement and Completa accepts what was gathered. Example: "UPDATE t
        // SET a = 1", then a line "SELECT * FROM t", gives two statements.
        if (t.tipo == Tipo::Espacio && profundidad == 0 && (t.texto.contains(u'\r') || t.texto.contains(u'\n'))) {
            int j = i + 1;
            while (j < n && tk[j].tipo == Tipo::Comentario) ++j;
            if (j < n && EsInicioSentencia(tk[j]) && Completa(tk, inicio, i, bloques, casos)) cerrar(i + 1);
        }
    }
    // Closes the last statement; a blank or empty script yields an empty vector.
    cerrar(n);
    return salida;
}

}  // namespace lumbra::sqltexto
