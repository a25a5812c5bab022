/*
 * Decides whether one text literal in a token stream stands where a date goes, by finding what it
 * meets. That partner can be the other side of a comparison, the tested value of BETWEEN or IN, a
 * date parameter of a known function, or the INSERT column its position maps to. Each partner is
 * classed as date, other or open, and open counts as a date, so only a clear text or number
 * partner keeps the literal as text. Columns are looked up in the tables the statement names and
 * then in the schema. Both are cached in a Contexto that lives for one call of
 * LiteralEnLugarDeFecha and holds a reference to the tokens.
 */
#include "library/datos/ContextoFecha.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace lumbra::sqltexto {

namespace {

// What a value is, as far as dates go: a date, something else, or not known
// (the text was always read as a date there, and still is).
enum class Clase { Fecha, Otra, Abierta };

// True when t is any of the words, as EsPalabra judges each; an empty list gives false.
bool EnLista(const Token& t, std::initializer_list<const char*> palabras) {
    return std::any_of(palabras.begin(), palabras.end(), [&](const char* p) { return EsPalabra(t, p); });
}

// Only these symbols count; LIKE is no comparison here, so a LIKE pattern gets no partner from
// this rule.
bool EsComparacion(const Token& t) {
    static const char* const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    return std::any_of(std::begin(ops), std::end(ops), [&](const char* o) { return EsSimbolo(t, o); });
}

// A type name of CONVERT or CAST.
Clase ClaseDeTipo(const QString& tipo) {
    // The type name is lowercased and trimmed, then the length in parentheses is cut and a
    // bracketed name unwrapped: "[NVARCHAR] (10)" becomes "[nvarchar]", then "nvarchar", which is
    // Otra.
    QString t = tipo.trimmed().toLower();
    const int p = int(t.indexOf(u'('));
    if (p >= 0) t = t.left(p).trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']')) t = t.mid(1, t.size() - 2);
    // Any name holding "date" or "time" is a date type, and this test runs before the list, so it
    // wins.
    if (t.contains(QLatin1String("date")) || t.contains(QLatin1String("time"))) return Clase::Fecha;
    static const char* const otras[] = {"char",       "varchar", "nchar",   "nvarchar",        "text",
                                        "ntext",      "sysname", "int",     "bigint",          "smallint",
                                        "tinyint",    "bit",     "decimal", "numeric",         "money",
                                        "smallmoney", "float",   "real",    "uniqueidentifier"};
    // Only an exact name from the list gives Otra; an unlisted type, such as a user type, stays
    // Abierta.
    for (const char* o : otras)
        if (t == QLatin1String(o)) return Clase::Otra;
    return Clase::Abierta;
}

// Functions whose result is a date, and those whose result is text or a
// number.
const std::initializer_list<const char*> kFuncionesFecha = {"GETDATE", "GETUTCDATE",    "SYSDATETIME",  "DATEADD",
                                                            "EOMONTH", "FN_SOLO_FECHA", "DATEFROMPARTS"};
// DATEDIFF, YEAR, DATEPART and the like are here because they return a number. ClaseLlamada checks
// both lists before CONVERT and CAST, so a listed name is decided by its name alone.
const std::initializer_list<const char*> kFuncionesOtras = {
    "LTRIM",    "RTRIM",     "TRIM",     "SUBSTRING", "SUBSTR", "LEFT",  "RIGHT",     "UPPER",
    "LOWER",    "REPLACE",   "STR",      "CHAR",      "NCHAR",  "SPACE", "REPLICATE", "STUFF",
    "REVERSE",  "QUOTENAME", "LEN",      "COUNT",     "SUM",    "AVG",   "CHARINDEX", "DATEDIFF",
    "YEAR",     "MONTH",     "DAY",      "ABS",       "ROUND",  "FLOOR", "CEILING",   "DATALENGTH",
    "PATINDEX", "DATEPART",  "DATENAME", "ISDATE",    "CONCAT", "FORMAT"};
// Words that are no column.
const std::initializer_list<const char*> kNoColumnas = {
    "NULL",   "END",     "CASE",    "ELSE", "THEN",  "WHEN",   "AND",      "OR",     "NOT",    "IN",
    "IS",     "LIKE",    "BETWEEN", "ON",   "WHERE", "SELECT", "FROM",     "AS",     "SET",    "VALUES",
    "EXISTS", "DEFAULT", "ALL",     "ANY",  "SOME",  "UNION",  "DISTINCT", "ESCAPE", "COLLATE"};
// Words after a table name that are no alias.
const std::initializer_list<const char*> kNoAlias = {
    "WHERE", "JOIN",    "INNER",  "LEFT",   "RIGHT", "FULL",   "CROSS",     "OUTER",  "ON",
    "SET",   "ORDER",   "GROUP",  "HAVING", "UNION", "EXCEPT", "INTERSECT", "VALUES", "SELECT",
    "WITH",  "DEFAULT", "OUTPUT", "AND",    "OR",    "LIMIT",  "FROM",      "OPTION"};

// A table the statement names: the last part of its dotted name, and its alias (empty when none).
struct TablaSentencia {
    QString nombre, alias;
};

// Built for a single literal; it keeps a reference to the token vector, so it must not outlive it.
class Contexto {
public:
    Contexto(const std::vector<Token>& tk, const EsquemaColumnas* esquema)
        : tk_(tk), n_(int(tk.size())), esquema_(esquema) {}

    // a..b is the literal's token range. The rules run in order and the first that applies
    // decides, so a comparison beside the literal overrides any enclosing call or INSERT.
    bool EnLugarDeFecha(int a, int b) const {
        // p and q are the nearest significant tokens around the literal; the checks treat p < 0
        // and q >= n_ as no token there.
        const int p = Ant(a), q = Sig(b);
        // a comparison: the other side decides
        if (p >= 0 && EsComparacion(tk_[p])) return Decidir(ClaseAtras(Ant(p)));
        if (q < n_ && EsComparacion(tk_[q])) return Decidir(ClaseAdelante(Sig(q)));
        // BETWEEN x AND y: the tested value decides
        if (Palabra(p, "BETWEEN")) return Decidir(ClaseAtras(Ant(p)));
        // For "x BETWEEN '01/02/2020' AND '03/04/2020'" the second literal sees AND. The operand
        // before AND starts at the first literal, and the token before that is BETWEEN, so x
        // decides both.
        if (Palabra(p, "AND")) {
            const int x = InicioOperando(Ant(p));
            const int y = x >= 0 ? Ant(x) : -1;
            if (Palabra(y, "BETWEEN")) return Decidir(ClaseAtras(Ant(y)));
        }
        // The literal is a whole item of a parenthesized list, as in "('01/02/2020')" or ",
        // '01/02/2020',", and not part of an expression such as "'a' + x".
        const bool entero = p >= 0 && q < n_ && (EsSimbolo(tk_[p], "(") || EsSimbolo(tk_[p], ",")) &&
                            (EsSimbolo(tk_[q], ")") || EsSimbolo(tk_[q], ","));
        // Inside parentheses, the token before the innermost open "(" tells what the group is.
        const int r = Recinto(a);
        if (r >= 0) {
            const int f = Ant(r);
            // In "x NOT IN ('a', 'b')" NOT is stepped over, so x, the tested value, decides.
            if (Palabra(f, "IN") && entero) {
                int g = Ant(f);
                if (Palabra(g, "NOT")) g = Ant(g);
                return Decidir(ClaseAtras(g));
            }
            // A non-keyword identifier before "(" is taken as a call, even an unknown one, which
            // ArgumentoDeLlamada then answers false.
            if (f >= 0 && tk_[size_t(f)].tipo == Tipo::Ident && !EnLista(tk_[size_t(f)], kNoColumnas))
                return ArgumentoDeLlamada(f, r, a, b, entero);
            // Otherwise only a VALUES row is left. With no INSERT column to match, or any other
            // kind of group, the literal is not in a date's place.
            if (entero) {
                const std::optional<Clase> c = ValorDeInsert(r, a);
                if (c) return Decidir(*c);
            }
            return false;
        }
        // a value of the select list of INSERT ... SELECT
        const std::optional<Clase> c = ElementoDeSelectInsert(a, b);
        return c && Decidir(*c);
    }

private:
    const std::vector<Token>& tk_;
    int n_;
    const EsquemaColumnas* esquema_;
    // Filled on first need by Tablas() and kept for the life of the Contexto; mutable so the const
    // queries can cache.
    mutable std::optional<std::vector<TablaSentencia>> tablas_;
    // Keyed by the lowercased table name. A nullopt entry remembers that the schema does not know
    // the table, so the schema is asked once per name.
    mutable QHash<QString, std::optional<std::vector<ColumnaEsquema>>> columnas_;

    // Abierta counts as a date, so only a partner known to be text or a number keeps the literal
    // as text.
    static bool Decidir(Clase c) { return c != Clase::Otra; }

    bool Significativo(int i) const { return sqltexto::Significativo(tk_[size_t(i)]); }
    int Sig(int i) const { return SiguienteSignificativo(tk_, i, n_); }
    int Ant(int i) const { return AnteriorSignificativo(tk_, i); }
    bool Es(int i, const char* simbolo) const { return i >= 0 && i < n_ && EsSimbolo(tk_[size_t(i)], simbolo); }
    bool Palabra(int i, const char* palabra) const { return i >= 0 && i < n_ && EsPalabra(tk_[size_t(i)], palabra); }
    // Matching ")" for the "(" at i, counting nesting; n_ when the group never closes.
    int Cierre(int i) const {
        int prof = 0;
        for (int j = i; j < n_; ++j) {
            if (!Significativo(j)) continue;
            if (Es(j, "("))
                ++prof;
            else if (Es(j, ")") && --prof == 0)
                return j;
        }
        return n_;
    }
    // Mirror of Cierre: the "(" for the ")" at i, or -1.
    int Apertura(int i) const {
        int prof = 0;
        for (int j = i; j >= 0; --j) {
            if (!Significativo(j)) continue;
            if (Es(j, ")"))
                ++prof;
            else if (Es(j, "(") && --prof == 0)
                return j;
        }
        return -1;
    }
    // The "(" whose group holds token i; -1 at the top level.
    int Recinto(int i) const {
        // Scans back from i, skipping groups that closed before i; the first "(" met at depth zero
        // is still open at i. In "f(a, (b), 'x')" the pair "(b)" is skipped, giving the "(" after
        // f.
        int prof = 0;
        for (int j = i - 1; j >= 0; --j) {
            if (!Significativo(j)) continue;
            if (Es(j, ")"))
                ++prof;
            else if (Es(j, "(")) {
                if (prof == 0) return j;
                --prof;
            }
        }
        return -1;
    }
    // Commas of the group opened at r between r and i; `abiertos`, when
    // given, gets how many of the groups opened in between are still open
    // at i (negative for more closed than opened).
    int Posicion(int r, int i, int* abiertos = nullptr) const {
        // For "DATEADD(day, 1, '01/02/2020')", with r at "(" and i at the literal, the count is 2;
        // commas inside nested calls are not counted.
        int prof = 0, comas = 0;
        for (int j = r + 1; j < i; ++j) {
            if (!Significativo(j)) continue;
            if (Es(j, "("))
                ++prof;
            else if (Es(j, ")"))
                --prof;
            else if (prof == 0 && Es(j, ","))
                ++comas;
        }
        if (abiertos) *abiertos = prof;
        return comas;
    }
    // First token of the operand that ends at e (a name, a call, a group).
    int InicioOperando(int e) const {
        // For "t.fecha" ending at fecha it walks back through each "." to t. For "f(x)" it returns
        // f, and for a bare "(x)" the "(" itself, or -1 when no "(" matches.
        if (e < 0) return -1;
        if (Es(e, ")")) {
            const int o = Apertura(e);
            const int f = o >= 0 ? Ant(o) : -1;
            return f >= 0 && tk_[size_t(f)].tipo == Tipo::Ident && !EnLista(tk_[size_t(f)], kNoColumnas) ? f : o;
        }
        int s = e;
        while (Es(Ant(s), ".") && Ant(Ant(s)) >= 0) s = Ant(Ant(s));
        return s;
    }

    static QString Nombre(const Token& t) { return t.texto; }
    // Bracketed and quoted identifiers always count as names. A plain identifier counts unless it
    // starts with "@" or is a word from kNoColumnas.
    bool EsNombre(int i) const {
        if (i < 0 || i >= n_) return false;
        const Token& t = tk_[size_t(i)];
        if (t.tipo == Tipo::Corchete || t.tipo == Tipo::Citado) return true;
        return t.tipo == Tipo::Ident && !t.texto.startsWith(u'@') && !EnLista(t, kNoColumnas);
    }

    // The operand that ends at e.
    Clase ClaseAtras(int e) const {
        // A call ending at e is classed by its name and arguments; any other group, a literal, a
        // variable or a missing token is Abierta. A name is looked up as a column with the token
        // before "." as qualifier, so "a.fecha" searches only table or alias a.
        if (e < 0) return Clase::Abierta;
        const Token& t = tk_[size_t(e)];
        if (Es(e, ")")) {
            const int o = Apertura(e);
            const int f = o >= 0 ? Ant(o) : -1;
            if (f >= 0 && tk_[size_t(f)].tipo == Tipo::Ident && !EnLista(tk_[size_t(f)], kNoColumnas))
                return ClaseLlamada(f, o, e);
            return Clase::Abierta;
        }
        if (EsPalabra(t, "CURRENT_TIMESTAMP")) return Clase::Fecha;
        if (!EsNombre(e)) return Clase::Abierta;
        const int punto = Ant(e);
        return ClaseColumna(Es(punto, ".") ? Ant(punto) : -1, e);
    }

    // The operand that begins at s.
    Clase ClaseAdelante(int s) const {
        // An identifier followed by "(" is a call ending where Cierre finds. Otherwise a dotted
        // name is walked forward so the last part is the column and the part before it the
        // qualifier: "dbo.t.fecha" gives qualifier t and column fecha.
        if (s >= n_) return Clase::Abierta;
        const Token& t = tk_[size_t(s)];
        if (EsPalabra(t, "CURRENT_TIMESTAMP")) return Clase::Fecha;
        if (t.tipo == Tipo::Ident && Es(Sig(s), "(") && !EnLista(t, kNoColumnas)) {
            const int o = Sig(s);
            return ClaseLlamada(s, o, Cierre(o));
        }
        if (!EsNombre(s)) return Clase::Abierta;
        int calificador = -1, columna = s;
        while (Es(Sig(columna), ".") && EsNombre(Sig(Sig(columna)))) {
            calificador = columna;
            columna = Sig(Sig(columna));
        }
        return ClaseColumna(calificador, columna);
    }

    // A whole argument [a, b] of a call: a name, a qualified name or a call.
    Clase ClaseArgumento(int a, int b) const {
        // Only a whole call, a single token or a two-part name gives a class; a larger expression
        // such as "x + 1" is Abierta.
        if (a > b) return Clase::Abierta;
        if (tk_[size_t(a)].tipo == Tipo::Ident && Es(Sig(a), "(") && Cierre(Sig(a)) == b) return ClaseAdelante(a);
        if (a == b || (EsNombre(a) && Es(Sig(a), ".") && Sig(Sig(a)) == b)) return ClaseAdelante(a);
        return Clase::Abierta;
    }

    // Arguments of the call whose "(" is at o and ")" at c.
    std::vector<std::pair<int, int>> Argumentos(int o, int c) const {
        // Each argument is its first and last significant token, and commas inside nested groups
        // do not split. An empty "()" yields no arguments, since the start is already at c.
        std::vector<std::pair<int, int>> args;
        int inicio = Sig(o), prof = 0;
        for (int j = Sig(o); j < c; j = Sig(j)) {
            if (Es(j, "("))
                ++prof;
            else if (Es(j, ")"))
                --prof;
            else if (prof == 0 && Es(j, ",")) {
                args.emplace_back(inicio, Ant(j));
                inicio = Sig(j);
            }
        }
        if (inicio < c) args.emplace_back(inicio, Ant(c));
        return args;
    }

    // The text of tokens a..b, skipping borrado ones. Non-significant tokens stay in, and
    // ClaseDeTipo trims the result.
    QString Fuente(int a, int b) const {
        QString s;
        for (int j = a; j <= b && j < n_; ++j)
            if (!tk_[size_t(j)].borrado) s += tk_[size_t(j)].texto;
        return s;
    }

    Clase ClaseLlamada(int f, int o, int c) const {
        const Token& t = tk_[size_t(f)];
        if (EnLista(t, kFuncionesFecha)) return Clase::Fecha;
        if (EnLista(t, kFuncionesOtras)) return Clase::Otra;
        const auto args = Argumentos(o, c);
        // CONVERT(type, value[, style]) is classed by its first argument, and CAST(value AS type)
        // by everything between AS and the closing ")". A CAST without AS stays Abierta.
        if (EsPalabra(t, "CONVERT") && !args.empty()) return ClaseDeTipo(Fuente(args[0].first, args[0].second));
        if (EsPalabra(t, "CAST")) {
            for (int j = Sig(o); j < c; j = Sig(j))
                if (Palabra(j, "AS")) return ClaseDeTipo(Fuente(Sig(j), Ant(c)));
            return Clase::Abierta;
        }
        // For these, any date argument makes the result Fecha; otherwise any text or number
        // argument makes it Otra; otherwise it is Abierta. ISNULL(fecha, '') is Fecha when fecha
        // is a date column.
        if (EnLista(t, {"ISNULL", "COALESCE", "NULLIF", "MAX", "MIN"})) {
            Clase r = Clase::Abierta;
            for (const auto& [a, b] : args) {
                const Clase k = ClaseArgumento(a, b);
                if (k == Clase::Fecha) return k;
                if (k == Clase::Otra) r = k;
            }
            return r;
        }
        return Clase::Abierta;
    }

    // The literal [a, b] as an argument of the call named at f, "(" at o.
    bool ArgumentoDeLlamada(int f, int o, int a, int b, bool entero) const {
        const Token& t = tk_[size_t(f)];
        // k is the literal's argument position, counted by depth-zero commas from the call's "(".
        const int k = Posicion(o, a);
        // Checked before entero because AS follows the literal, which makes entero false. Only a
        // date type gives true; any other type, even an unknown one, gives false.
        if (EsPalabra(t, "CAST") && Palabra(Sig(b), "AS") && k == 0) {
            const int c = Cierre(o);
            return ClaseDeTipo(Fuente(Sig(Sig(b)), Ant(c))) == Clase::Fecha;
        }
        if (!entero) return false;
        if (EsPalabra(t, "CONVERT")) {
            const auto args = Argumentos(o, Cierre(o));
            // As in CONVERT(date, '01/02/2020', 103): the literal must be the second argument and
            // the first must name a date type.
            return k == 1 && ClaseDeTipo(Fuente(args[0].first, args[0].second)) == Clase::Fecha;
        }
        // Positions follow each function's date parameters: DATEADD(part, n, date) at 2,
        // DATEDIFF(part, start, end) at 1 and 2, DATEPART(part, date) at 1. YEAR and its kin take
        // the date first.
        if (EsPalabra(t, "DATEADD")) return k == 2;
        if (EsPalabra(t, "DATEDIFF")) return k == 1 || k == 2;
        if (EsPalabra(t, "DATEPART") || EsPalabra(t, "DATENAME")) return k == 1;
        if (EnLista(t, {"YEAR", "MONTH", "DAY", "FN_SOLO_FECHA", "EOMONTH", "ISDATE"})) return k == 0;
        if (EnLista(t, {"ISNULL", "COALESCE", "NULLIF"})) {
            // the other arguments decide; when they tell nothing, the place of
            // the whole call does
            const int c = Cierre(o);
            Clase r = Clase::Abierta;
            for (const auto& [x, y] : Argumentos(o, c)) {
                if (x == a) continue;
                const Clase kx = ClaseArgumento(x, y);
                if (kx == Clase::Fecha) return true;
                if (kx == Clase::Otra) r = kx;
            }
            if (r == Clase::Otra) return false;
            // In "fecha = ISNULL(@v, '01/02/2020')", @v tells nothing, so EnLugarDeFecha runs
            // again on the whole call, whose partner across "=" is the column fecha.
            const int inicio = InicioOperando(c);
            return inicio >= 0 && EnLugarDeFecha(inicio, c);
        }
        return false;
    }

    // ---- INSERT
    // First significant token, and whether the statement is an INSERT.
    int Primero() const { return Sig(-1); }
    bool EsInsert() const { return Palabra(Primero(), "INSERT"); }
    // The INSERT's table (its name's token) and the "(" of its column list
    // (-1 when it has none).
    bool CabezaInsert(int& tabla, int& lista) const {
        // Accepts INSERT [INTO] followed by a dotted name, with tabla at its last part. A "("
        // right after the name is a column list only when SELECT does not follow it, so "INSERT t
        // (SELECT ...)" has none.
        if (!EsInsert()) return false;
        int k = Sig(Primero());
        if (Palabra(k, "INTO")) k = Sig(k);
        if (!EsNombre(k)) return false;
        while (Es(Sig(k), ".") && EsNombre(Sig(Sig(k)))) k = Sig(Sig(k));
        tabla = k;
        const int p = Sig(k);
        lista = Es(p, "(") && !Palabra(Sig(p), "SELECT") ? p : -1;
        return true;
    }
    // The column of the list at position k.
    std::optional<Clase> ColumnaInsert(int tabla, int lista, int k) const {
        // Walks the column list counting commas, and the first name at position k is looked up in
        // the INSERT's table. With no list, or a position past its end, nothing is known.
        if (lista < 0) return std::nullopt;
        const int c = Cierre(lista);
        int pos = 0;
        for (int j = Sig(lista); j < c; j = Sig(j)) {
            if (Es(j, ",")) {
                ++pos;
                continue;
            }
            if (pos == k && EsNombre(j)) return ClaseEnTabla(Nombre(tk_[size_t(tabla)]), Nombre(tk_[size_t(j)]));
        }
        return std::nullopt;
    }
    // A whole value of a VALUES group (its "(" at r).
    std::optional<Clase> ValorDeInsert(int r, int a) const {
        int tabla = -1, lista = -1;
        // The group must be at the top level and come after VALUES. In "INSERT INTO t (a, fecha)
        // VALUES (1, '01/02/2020')" the literal is at position 1, so column fecha decides.
        if (!CabezaInsert(tabla, lista) || Recinto(r) >= 0) return std::nullopt;
        bool valores = false;
        for (int j = Sig(tabla); j < r; j = Sig(j))
            if (Palabra(j, "VALUES")) valores = true;
        if (!valores) return std::nullopt;
        return ColumnaInsert(tabla, lista, Posicion(r, a));
    }
    // A whole item of the select list of INSERT ... SELECT.
    std::optional<Clase> ElementoDeSelectInsert(int a, int b) const {
        int tabla = -1, lista = -1;
        if (!CabezaInsert(tabla, lista)) return std::nullopt;
        const int p = Ant(a), q = Sig(b);
        // The literal must be a whole select item: after a comma, SELECT or DISTINCT, and before a
        // comma, FROM, AS, UNION, WHERE or the end.
        if (!(Es(p, ",") || Palabra(p, "SELECT") || Palabra(p, "DISTINCT"))) return std::nullopt;
        if (!(q >= n_ || Es(q, ",") || EnLista(tk_[size_t(q)], {"FROM", "AS", "UNION", "WHERE"}))) return std::nullopt;
        int select = -1;
        // The first SELECT before the literal is used, searched from after the column list, or
        // after the table name when there is none.
        for (int j = lista >= 0 ? Cierre(lista) : Sig(tabla); j < a && j < n_; j = Sig(j))
            if (Palabra(j, "SELECT")) {
                select = j;
                break;
            }
        if (select < 0) return std::nullopt;
        // the item's place in the list: the commas outside parentheses before it
        int prof = 0;
        const int k = Posicion(select, a, &prof);
        // Only when the groups between SELECT and the literal balance out are the counted commas
        // those of the select list.
        if (prof != 0) return std::nullopt;
        return ColumnaInsert(tabla, lista, k);
    }

    // ---- The schema
    const std::vector<TablaSentencia>& Tablas() const {
        // Scans the whole statement once, subqueries included. It reads the table after FROM,
        // JOIN, UPDATE and INTO, and after DELETE unless FROM follows (the FROM rule then reads
        // it). Only FROM reads a comma-separated list.
        if (tablas_) return *tablas_;
        tablas_.emplace();
        for (int i = Primero(); i < n_; i = Sig(i)) {
            const Token& t = tk_[size_t(i)];
            const bool lista = EsPalabra(t, "FROM");
            if (!(lista || EnLista(t, {"JOIN", "UPDATE", "INTO"}) ||
                  (EsPalabra(t, "DELETE") && !Palabra(Sig(i), "FROM"))))
                continue;
            int k = Sig(i);
            for (;;) {
                k = LeerTabla(k);
                if (!lista || !Es(k, ",")) break;
                k = Sig(k);
            }
        }
        return *tablas_;
    }
    // The table reference at k (a name with its alias, or a derived table);
    // returns the token after it.
    int LeerTabla(int k) const {
        // A derived table "(...) [AS] alias" is stepped over without being recorded, so its
        // columns are never found. A following word is taken as alias unless it is in kNoAlias.
        if (k >= n_) return k;
        if (Es(k, "(")) {
            k = Sig(Cierre(k));
            if (Palabra(k, "AS")) k = Sig(k);
            return EsNombre(k) && !EnLista(tk_[size_t(k)], kNoAlias) ? Sig(k) : k;
        }
        if (!EsNombre(k)) return k;
        while (Es(Sig(k), ".") && EsNombre(Sig(Sig(k)))) k = Sig(Sig(k));
        TablaSentencia t{Nombre(tk_[size_t(k)]), QString()};
        k = Sig(k);
        if (Palabra(k, "AS")) k = Sig(k);
        if (EsNombre(k) && !EnLista(tk_[size_t(k)], kNoAlias)) {
            t.alias = Nombre(tk_[size_t(k)]);
            k = Sig(k);
        }
        tablas_->push_back(t);
        return k;
    }

    // The schema is asked with the first spelling met; later spellings that differ only in case
    // reuse that answer.
    const std::optional<std::vector<ColumnaEsquema>>& ColumnasDe(const QString& tabla) const {
        const QString clave = tabla.toLower();
        auto it = columnas_.find(clave);
        if (it == columnas_.end()) {
            std::vector<ColumnaEsquema> c;
            std::optional<std::vector<ColumnaEsquema>> v;
            if (esquema_ && esquema_->Columnas(tabla, c)) v = std::move(c);
            it = columnas_.insert(clave, std::move(v));
        }
        return it.value();
    }

    // A column of one table: nullopt when the table or the column is not known.
    std::optional<Clase> ClaseEnTablaConocida(const QString& tabla, const QString& columna) const {
        const auto& c = ColumnasDe(tabla);
        if (!c) return std::nullopt;
        for (const ColumnaEsquema& col : *c) {
            // The first column whose name matches regardless of case decides, and SinTipo maps to
            // Abierta. An unknown column or table gives nullopt, which ClaseEnTabla turns into
            // Abierta.
            if (col.nombre.compare(columna, Qt::CaseInsensitive) != 0) continue;
            switch (col.clase) {
                case ClaseColumna::Fecha: return Clase::Fecha;
                case ClaseColumna::Otra: return Clase::Otra;
                case ClaseColumna::SinTipo: return Clase::Abierta;
            }
        }
        return std::nullopt;
    }
    Clase ClaseEnTabla(const QString& tabla, const QString& columna) const {
        return ClaseEnTablaConocida(tabla, columna).value_or(Clase::Abierta);
    }

    // The column at c, written after the qualifier at q (-1: none).
    Clase ClaseColumna(int q, int c) const {
        // Without a schema every column is Abierta. The search covers each statement table the
        // qualifier names, by alias or by name, or every table when there is no qualifier. A date
        // column in any of them wins; otherwise a text or number column gives Otra.
        if (!esquema_) return Clase::Abierta;
        const QString columna = Nombre(tk_[size_t(c)]);
        const QString calificador = q >= 0 ? Nombre(tk_[size_t(q)]) : QString();
        bool otra = false;
        for (const TablaSentencia& t : Tablas()) {
            if (q >= 0 && t.alias.compare(calificador, Qt::CaseInsensitive) != 0 &&
                t.nombre.compare(calificador, Qt::CaseInsensitive) != 0)
                continue;
            const std::optional<Clase> k = ClaseEnTablaConocida(t.nombre, columna);
            if (k == Clase::Fecha) return Clase::Fecha;
            if (k == Clase::Otra) otra = true;
        }
        return otra ? Clase::Otra : Clase::Abierta;
    }
};

}  // namespace

// A fresh Contexto for each literal, so the table and column caches never carry over between
// calls.
bool LiteralEnLugarDeFecha(const std::vector<Token>& tk, int i, const EsquemaColumnas* esquema) {
    return Contexto(tk, esquema).EnLugarDeFecha(i, i);
}

}  // namespace lumbra::sqltexto
