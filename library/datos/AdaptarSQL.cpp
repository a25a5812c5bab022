// Translation of the SQL Server text the system builds into what SQLite and
// PostgreSQL run (and, as text only, into Oracle's dialect).
//
// The text is cut into tokens once; string literals are single tokens, so
// nothing inside them is ever changed (the one exception is a literal that is
// a whole day-first date where a date goes, which becomes the ISO form SQLite
// keeps dates in; ContextoFecha.h says where that is).
// Structural rewrites (hints, TOP, "alias = expr", DELETE without FROM,
// concatenation, LIKE) mark tokens; function calls are rewritten while the
// tokens are written back out.
#include "library/datos/ContextoFecha.h"
#include "library/datos/Internos.h"
#include "library/datos/Lexico.h"
#include "library/datos/clsDatos.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <string_view>
#include <vector>

namespace lumbra {

using namespace sqltexto;

namespace {

// The target dialect. Every rewrite below branches on it. In this file Oracle is reached only
// through AdaptarSQL with its oracle flag set.
enum class Destino { SQLite, PostgreSQL, Oracle };

// Table hint words. QuitarSugerencias drops a parenthesised group only when each of its tokens
// other than blanks, comments and commas is one of these words.
const char* const kSugerencias[] = {"NOLOCK", "READUNCOMMITTED", "UPDLOCK",        "ROWLOCK",      "HOLDLOCK",
                                    "NOWAIT", "READPAST",        "TABLOCK",        "TABLOCKX",     "PAGLOCK",
                                    "XLOCK",  "READCOMMITTED",   "REPEATABLEREAD", "SERIALIZABLE", "NOEXPAND"};

// Words that end an operand of "+" (besides punctuation).
const char* const kPalabrasLimite[] = {
    "AND",    "OR",     "NOT",      "WHEN", "THEN",    "ELSE",    "END",    "AS",       "FROM",   "WHERE",
    "SELECT", "LIKE",   "IN",       "IS",   "BETWEEN", "ON",      "ORDER",  "GROUP",    "BY",     "HAVING",
    "SET",    "VALUES", "DISTINCT", "TOP",  "UNION",   "ALL",     "INTO",   "JOIN",     "INNER",  "OUTER",
    "CROSS",  "FULL",   "ESCAPE",   "ASC",  "DESC",    "EXISTS",  "LIMIT",  "WITH",     "UPDATE", "INSERT",
    "DELETE", "IF",     "BEGIN",    "EXEC", "EXECUTE", "COLLATE", "EXCEPT", "INTERSECT"};

// Functions whose result is text. ClaseOperando counts a call to one of them as a text operand,
// and that turns the "+" beside it into concatenation.
const char* const kFuncionesTexto[] = {"LTRIM", "RTRIM",     "SUBSTRING", "SUBSTR",  "LEFT",     "RIGHT",
                                       "UPPER", "LOWER",     "REPLACE",   "STR",     "CHAR",     "NCHAR",
                                       "SPACE", "REPLICATE", "STUFF",     "REVERSE", "QUOTENAME"};
// Functions whose result is a number. A call to one of them makes its operand numeric, so the "+"
// next to it stays an addition.
const char* const kFuncionesNumero[] = {"LEN", "COUNT", "SUM",   "AVG",   "CHARINDEX", "DATEDIFF",   "YEAR",    "MONTH",
                                        "DAY", "ABS",   "ROUND", "FLOOR", "CEILING",   "DATALENGTH", "PATINDEX"};

// A set of upper-case words, looked up without allocating.
class Palabras {
public:
    // Copies the words as string_views, sorts them for binary_search, and builds two bitmask
    // prefilters. Bit (length & 63) of largos_ is set for each word length, and iniciales_ gets
    // one bit per first letter. Example: "TOP" sets bit 3 of largos_ and bit 19 ('T' - 'A') of
    // iniciales_.
    template <size_t N>
    explicit Palabras(const char* const (&lista)[N]) : v_(std::begin(lista), std::end(lista)) {
        // The sort is required because Tiene runs binary_search, which needs v_ ordered the same
        // way as the upper-cased lookup key.
        std::sort(v_.begin(), v_.end());
        for (std::string_view p : v_) {
            largos_ |= 1ull << (p.size() & 63);
            // A word that starts with something other than A-Z (an underscore, say) shares bit 31
            // with every other such word.
            if (p[0] >= 'A' && p[0] <= 'Z')
                iniciales_ |= 1u << (p[0] - 'A');
            else
                iniciales_ |= 1u << 31;
        }
    }
    // Case-insensitive membership test. Cheap bit checks reject most tokens before any characters
    // are copied.
    bool Tiene(const Token& t) const {
        // Only plain identifiers can match. A bracketed or quoted name such as [TOP] is therefore
        // never taken for a keyword.
        if (t.tipo != Tipo::Ident) return false;
        const qsizetype n = t.texto.size();
        // Rejects words that cannot fit in buf (more than 31 characters) and lengths that no
        // listed word has. For "FROM", n is 4 and bit 4 must be set.
        if (n == 0 || n > 31 || !(largos_ & (1ull << n))) return false;
        const QChar* c = t.texto.constData();
        {
            // The first character is folded to upper case and checked against iniciales_ the same
            // way the constructor recorded it.
            char16_t u = c[0].unicode();
            if (u >= 'a' && u <= 'z') u = char16_t(u - 32);
            if (!(u >= 'A' && u <= 'Z' ? iniciales_ & (1u << (u - 'A')) : iniciales_ & (1u << 31))) return false;
        }
        // The buffer needs no terminator, because the string_view built from it carries the length
        // n.
        char buf[32];
        for (qsizetype i = 0; i < n; ++i) {
            char16_t u = c[i].unicode();
            // A character outside ASCII cannot occur in any list. Returning here also keeps the
            // narrowing to char from losing information.
            if (u >= 128) return false;
            if (u >= 'a' && u <= 'z') u = char16_t(u - 32);
            buf[i] = char(u);
        }
        // Searches the upper-cased copy. The comparison is exact because v_ holds upper-case ASCII
        // words sorted in the same order.
        return std::binary_search(v_.begin(), v_.end(), std::string_view(buf, size_t(n)));
    }

private:
    // Views into string literals with static storage, so they stay valid for the whole run.
    std::vector<std::string_view> v_;
    unsigned long long largos_ = 0;  // lengths present
    unsigned iniciales_ = 0;         // first letters present (bit 31: others)
};

// The set of a word list, made on first use.
template <const auto& lista>
const Palabras& ConjuntoDe() {
    // A function-local static is built once per list on first use. C++ makes its initialisation
    // thread-safe.
    static const Palabras p(lista);
    return p;
}
// Accessors that give each word table its shared Palabras set.
const Palabras& Sugerencias() { return ConjuntoDe<kSugerencias>(); }
const Palabras& Limites() { return ConjuntoDe<kPalabrasLimite>(); }
const Palabras& FuncionesTexto() { return ConjuntoDe<kFuncionesTexto>(); }
const Palabras& FuncionesNumero() { return ConjuntoDe<kFuncionesNumero>(); }

// Class of a SQL Server type name for CONVERT/CAST.
enum class ClaseTipo { Entero, Numero, Texto, FechaHora, Fecha, Hora, Otro };

// Classifies a type name by its base word, ignoring case and any length part. Example: "
// NVARCHAR(50) " gives base "nvarchar" and the class Texto. Any name not listed gives Otro.
ClaseTipo ClaseDeTipo(const QString& tipo) {
    const QString t = tipo.trimmed().toLower();
    // The base is everything before the first "(" with blanks trimmed, or the whole text when
    // there is no "(".
    const QString base = t.left(t.indexOf(u'(') < 0 ? t.size() : t.indexOf(u'(')).trimmed();
    // bit is classed with the integers, so CONVERT(bit, x) is treated as a numeric operand.
    if (base == u"int" || base == u"integer" || base == u"bigint" || base == u"smallint" || base == u"tinyint" ||
        base == u"bit")
        return ClaseTipo::Entero;
    if (base == u"decimal" || base == u"numeric" || base == u"money" || base == u"smallmoney" || base == u"float" ||
        base == u"real")
        return ClaseTipo::Numero;
    // uniqueidentifier counts as text, so it converts through the text casts.
    if (base == u"char" || base == u"varchar" || base == u"nchar" || base == u"nvarchar" || base == u"text" ||
        base == u"ntext" || base == u"sysname" || base == u"uniqueidentifier")
        return ClaseTipo::Texto;
    if (base == u"datetime" || base == u"smalldatetime" || base == u"datetime2") return ClaseTipo::FechaHora;
    if (base == u"date") return ClaseTipo::Fecha;
    if (base == u"time") return ClaseTipo::Hora;
    return ClaseTipo::Otro;
}

// PostgreSQL name of a SQL Server type.
QString TipoPostgres(const QString& tipo) {
    // Maps a type name to its PostgreSQL name, keeping the length or precision where PostgreSQL
    // takes it. Example: "decimal(18,2)" gives "numeric(18,2)".
    const QString t = tipo.trimmed().toLower();
    const int p = t.indexOf(u'(');
    const QString base = (p < 0 ? t : t.left(p)).trimmed();
    // args keeps the parenthesised tail including its "(", ready to be appended to the new base
    // name.
    const QString args = p < 0 ? QString() : t.mid(p);
    if (base == u"int" || base == u"integer" || base == u"bit") return QStringLiteral("integer");
    if (base == u"bigint") return QStringLiteral("bigint");
    if (base == u"smallint" || base == u"tinyint") return QStringLiteral("smallint");
    if (base == u"decimal" || base == u"numeric") return QStringLiteral("numeric") + args;
    // money and smallmoney always become numeric(19,4), whatever arguments were written.
    if (base == u"money" || base == u"smallmoney") return QStringLiteral("numeric(19,4)");
    if (base == u"float") return QStringLiteral("double precision");
    if (base == u"real") return QStringLiteral("real");
    if (base == u"char" || base == u"nchar" || base == u"varchar" || base == u"nvarchar") {
        // Without a length, or with max, the type becomes text. varchar(max) has no PostgreSQL
        // form.
        if (args.isEmpty() || args.contains(u"max")) return QStringLiteral("text");
        return QStringLiteral("varchar") + args;
    }
    if (base == u"text" || base == u"ntext" || base == u"sysname" || base == u"uniqueidentifier")
        return QStringLiteral("text");
    // datetime, smalldatetime and datetime2 all map to timestamp, which has no time zone.
    if (base == u"datetime" || base == u"smalldatetime" || base == u"datetime2") return QStringLiteral("timestamp");
    // Unlisted types, date and time among them, pass through lower-cased as written, e.g.
    // "time(7)".
    return t;
}

// Format of CONVERT's date styles, as strftime and to_char patterns.
bool EstiloFecha(int estilo, QString& strftime, QString& tochar) {
    // One CONVERT style together with its SQLite strftime pattern and its to_char pattern.
    struct Formato {
        int estilo;
        const char* strftime;
        const char* tochar;
    };
    // Styles 3 and 103 are day-first with a 2- or 4-digit year, 8 and 108 are a time, 112 is
    // compact, 23 is an ISO date, and 120 and 20 are an ISO date-time. Any other style returns
    // false, and Convertir then falls back to a plain cast.
    static constexpr Formato kFormatos[] = {
        {3, "%d/%m/%y", "DD/MM/YY"},
        {103, "%d/%m/%Y", "DD/MM/YYYY"},
        {8, "%H:%M:%S", "HH24:MI:SS"},
        {108, "%H:%M:%S", "HH24:MI:SS"},
        {112, "%Y%m%d", "YYYYMMDD"},
        {23, "%Y-%m-%d", "YYYY-MM-DD"},
        {120, "%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH24:MI:SS"},
        {20, "%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH24:MI:SS"},
    };
    // Linear search over the small table; the first entry with the style wins.
    for (const Formato& f : kFormatos)
        if (f.estilo == estilo) {
            strftime = QLatin1String(f.strftime);
            tochar = QLatin1String(f.tochar);
            return true;
        }
    return false;
}

// A day-first date literal ('01/12/2026', '  1/12/2026 14:30', ...) in ISO form.
bool FechaISO(const QString& valor, QString& iso) {
    // A cheap test for "/" avoids running the regular expression on most literals.
    if (!valor.contains(u'/')) return false;
    // Anchored pattern with optional blanks at both ends. It reads day, month and a 4-digit year,
    // then optionally h:mm with optional :ss, a fraction, and an a/p marker with optional "m" and
    // dots, as in "1/12/2026 2:30 p.m.".
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?\s*([AaPp])?\.?\s*(?:[Mm]\.?)?)?\s*$)"));
    const auto m = re.match(valor);
    if (!m.hasMatch()) return false;
    const int dia = m.captured(1).toInt(), mes = m.captured(2).toInt(), anio = m.captured(3).toInt();
    // Rejects impossible dates such as 31/02/2026, so the literal stays untouched.
    if (!QDate::isValid(anio, mes, dia)) return false;
    // Missing time parts count as zero, so a bare date becomes midnight.
    int hora = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minuto = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int segundo = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QString ampm = m.captured(7).toUpper();
    // 12-hour clock: "2:30 p.m." gives hour 14 and "12:05 AM" gives hour 0. An hour of 13 with P
    // stays 13.
    if (ampm == u"P" && hora < 12) hora += 12;
    if (ampm == u"A" && hora == 12) hora = 0;
    // Out-of-range times such as 25:00 or 10:75 make the literal stay as written.
    if (hora > 23 || minuto > 59 || segundo > 59) return false;
    // Example: "1/12/2026 14:30" gives "2026-12-01 14:30:00", each part zero-padded.
    iso = QStringLiteral("%1-%2-%3 %4:%5:%6")
              .arg(anio, 4, 10, QLatin1Char('0'))
              .arg(mes, 2, 10, QLatin1Char('0'))
              .arg(dia, 2, 10, QLatin1Char('0'))
              .arg(hora, 2, 10, QLatin1Char('0'))
              .arg(minuto, 2, 10, QLatin1Char('0'))
              .arg(segundo, 2, 10, QLatin1Char('0'));
    return true;
}

// Translates one statement. The passes only mark tokens (borrado, text put before or after, a
// changed text or type) and never remove or insert any, so indices stay valid from pass to pass.
// Emitir then writes the marked tokens out.
class Traductor {
public:
    // esquema may be null. It is used only when Literal asks LiteralEnLugarDeFecha whether a date
    // literal sits where a date goes.
    explicit Traductor(Destino d, const EsquemaColumnas* esquema = nullptr) : d_(d), esquema_(esquema) {}

    // The order of the passes matters. Top runs after AliasIgual so both see the same select list.
    // Concatenar runs after Top, and SelectSinFrom after Top, so " FROM DUAL" lands ahead of the
    // ROWNUM wrapper's closing text in cola_. Exec runs last, so its ")" ends the text. cola_ is
    // empty only on construction, so each text gets a fresh Traductor, as here and in the entry
    // points.
    QString Traducir(const QString& sql) {
        fuente_ = sql;
        tk_ = Tokenizar(sql);
        n_ = int(tk_.size());
        QString otra;
        // The IF rewrite produces new source text. A fresh Traductor translates that text through
        // every pass.
        if (ReescribirIf(otra)) return Traductor(d_, esquema_).Traducir(otra);
        // A statement that is empty or only sets a session option translates to an empty string.
        if (SentenciaVacia()) return QString();
        QuitarPuntoYComaFinal();
        ControlTransaccion();
        QuitarSugerencias();
        QuitarDbo();
        AliasIgual();
        DeleteSinFrom();
        Top();
        Concatenar(0, n_);
        if (d_ == Destino::Oracle) SelectSinFrom();
        if (d_ == Destino::PostgreSQL) Like();
        Exec();
        QString salida = Emitir(0, n_, false);
        // cola_ holds text that belongs after the last token: LIMIT, the Oracle ROWNUM closing,
        // FROM DUAL, and Exec's ")".
        salida += cola_;
        return salida;
    }

private:
    Destino d_;
    const EsquemaColumnas* esquema_;
    // The untouched source text. Fuente slices it by the tokens' inicio and fin offsets.
    QString fuente_;
    std::vector<Token> tk_;
    // Token count. The scans below return n_ to mean "not found" or "unbalanced".
    int n_ = 0;
    // Text appended after everything Emitir writes. Passes prepend or append to it as their
    // placement needs.
    QString cola_;

    bool Significativo(int i) const { return sqltexto::Significativo(tk_[i]); }
    // Next significant token after i, bounded by limite (n_ by default). Callers treat a result at
    // or past the limit as "none".
    int Sig(int i, int limite = -1) const { return SiguienteSignificativo(tk_, i, limite < 0 ? n_ : limite); }
    int Ant(int i) const { return AnteriorSignificativo(tk_, i); }
    // Index of the first significant token of the statement.
    int Primero() const { return Sig(-1); }
    // Matching ")" of the "(" at i; n_ when unbalanced.
    int Cierre(int i) const {
        // Counts nesting over Simbolo tokens only. A parenthesis inside a string literal, which is
        // a single Texto token, never affects the count.
        int p = 0;
        for (int j = i; j < n_; ++j) {
            if (tk_[j].tipo != Tipo::Simbolo) continue;
            if (tk_[j].texto == u"(")
                ++p;
            else if (tk_[j].texto == u")" && --p == 0)
                return j;
        }
        return n_;
    }
    // END of the CASE at i.
    int FinCase(int i) const {
        // Counts nested CASE words, so the END of an inner CASE is skipped and the END that
        // matches i is returned.
        int p = 0;
        for (int j = i; j < n_; ++j) {
            if (EsPalabra(tk_[j], "CASE"))
                ++p;
            else if (EsPalabra(tk_[j], "END") && --p == 0)
                return j;
        }
        return n_;
    }
    bool Abre(int i) const { return i < n_ && EsSimbolo(tk_[i], "("); }
    // A call is a live identifier followed by "(", with no "." before it. A qualified name such as
    // s.LEFT(...) is therefore not rewritten as a built-in function.
    bool EsLlamada(int i) const {
        if (i >= n_ || tk_[i].tipo != Tipo::Ident || tk_[i].borrado) return false;
        const int j = Sig(i);
        if (!Abre(j)) return false;
        const int a = Ant(i);
        return !(a >= 0 && EsSimbolo(tk_[a], "."));
    }
    // Bounds are inclusive. The text comes from the source, so marks made by earlier passes on
    // tokens inside the range do not show.
    QString Fuente(int a, int b) const {  // source text of tokens [a, b]
        return fuente_.mid(tk_[a].inicio, tk_[b].fin - tk_[a].inicio);
    }
    // Marks tokens [a, b] deleted, clipped at n_. The tokens keep their places, so other passes'
    // indices stay valid.
    void Borrar(int a, int b) {
        for (int i = a; i <= b && i < n_; ++i) tk_[i].borrado = true;
    }

    // Quotes a name for the target. PostgreSQL lower-cases it and Oracle upper-cases it, matching
    // how each folds unquoted names, and any inner double quote is doubled. Example: Cliente on
    // PostgreSQL becomes "cliente".
    QString Identificador(const QString& nombre) const {
        QString t = nombre;
        if (d_ == Destino::PostgreSQL)
            t = t.toLower();
        else if (d_ == Destino::Oracle)
            t = t.toUpper();
        t.replace(u'"', QLatin1String("\"\""));
        return u'"' + t + u'"';
    }

    // Empty text, a SET of a listed session option, and (except on Oracle) SET TRANSACTION all
    // count as nothing to run.
    bool SentenciaVacia() {
        const int a = Primero();
        if (a >= n_) return true;
        if (!EsPalabra(tk_[a], "SET")) return false;
        const int b = Sig(a);
        // A lone "SET" is not treated as an option.
        if (b >= n_) return false;
        static const char* const opciones[] = {
            "NOCOUNT",           "DATEFORMAT",   "ANSI_NULLS", "ANSI_WARNINGS", "ANSI_PADDING",
            "QUOTED_IDENTIFIER", "XACT_ABORT",   "LANGUAGE",   "ARITHABORT",    "CONCAT_NULL_YIELDS_NULL",
            "DEADLOCK_PRIORITY", "LOCK_TIMEOUT", "DATEFIRST",  "ROWCOUNT",      "IMPLICIT_TRANSACTIONS"};
        static const Palabras conjunto(opciones);
        if (conjunto.Tiene(tk_[b])) return true;
        if (EsPalabra(tk_[b], "TRANSACTION")) return d_ != Destino::Oracle;
        return false;
    }

    // Walks back from the end past blanks and comments, marking every trailing ";". A semicolon
    // inside the statement is left alone.
    void QuitarPuntoYComaFinal() {
        for (int i = n_ - 1; i >= 0; --i) {
            if (!Significativo(i)) continue;
            if (EsSimbolo(tk_[i], ";"))
                tk_[i].borrado = true;
            else
                break;
        }
    }

    // BEGIN TRAN[SACTION] / COMMIT / ROLLBACK in the form the other engines take.
    void ControlTransaccion() {
        // BEGIN TRAN, COMMIT TRANSACTION, ROLLBACK WORK and similar keep only their first word,
        // and any name after the second word is dropped too. A bare COMMIT or ROLLBACK is
        // untouched. On Oracle nothing changes.
        const int a = Primero();
        if (a >= n_) return;
        if (EsPalabra(tk_[a], "BEGIN") || EsPalabra(tk_[a], "COMMIT") || EsPalabra(tk_[a], "ROLLBACK")) {
            const int b = Sig(a);
            if (b < n_ &&
                (EsPalabra(tk_[b], "TRAN") || EsPalabra(tk_[b], "TRANSACTION") || EsPalabra(tk_[b], "WORK"))) {
                if (d_ != Destino::Oracle)
                    for (int i = b; i < n_; ++i) tk_[i].borrado = true;
            }
        }
    }

    // IF [NOT] EXISTS (...) statement: the condition moves into the statement.
    bool ReescribirIf(QString& salida) {
        // Example: IF NOT EXISTS (SELECT 1 FROM T WHERE Id=1) INSERT INTO T (Id) VALUES (1)
        // becomes INSERT INTO T (Id) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM T WHERE Id=1).
        // Returning false leaves the statement to the usual passes.
        const int x = Primero();
        if (x >= n_ || !EsPalabra(tk_[x], "IF")) return false;
        int y = Sig(x);
        bool negado = false;
        if (y < n_ && EsPalabra(tk_[y], "NOT")) {
            negado = true;
            y = Sig(y);
        }
        if (y >= n_ || !EsPalabra(tk_[y], "EXISTS")) return false;
        const int p = Sig(y);
        if (!Abre(p)) return false;
        const int c = Cierre(p);
        // An unbalanced condition cannot be moved, so nothing is rewritten.
        if (c >= n_) return false;
        const QString condicion =
            (negado ? QStringLiteral("NOT ") : QString()) + QStringLiteral("EXISTS ") + Fuente(p, c);
        int k = Sig(c);
        if (k >= n_) return false;
        // fin becomes the last significant token of the governed statement, with a trailing ";"
        // stepped over.
        int fin = n_ - 1;
        while (fin > k && !Significativo(fin)) --fin;
        if (EsSimbolo(tk_[fin], ";")) { fin = Ant(fin); }
        // A BEGIN ... END block is unwrapped. It must really end in END, a ";" just before END is
        // skipped, and an empty block is refused.
        if (EsPalabra(tk_[k], "BEGIN")) {
            if (!EsPalabra(tk_[fin], "END")) return false;
            k = Sig(k);
            fin = Ant(fin);
            if (fin >= 0 && EsSimbolo(tk_[fin], ";")) fin = Ant(fin);
            if (k > fin) return false;
        }
        // the statement must be a single one
        for (int i = k; i <= fin; ++i)
            if (EsSimbolo(tk_[i], ";") || EsPalabra(tk_[i], "ELSE")) return false;
        // For an INSERT, finds the first top-level VALUES or SELECT. Parentheses such as the
        // column list are skipped by depth.
        if (EsPalabra(tk_[k], "INSERT")) {
            int prof = 0, valores = -1, select = -1;
            for (int i = k; i <= fin; ++i) {
                if (EsSimbolo(tk_[i], "("))
                    ++prof;
                else if (EsSimbolo(tk_[i], ")"))
                    --prof;
                else if (prof == 0 && EsPalabra(tk_[i], "VALUES") && valores < 0)
                    valores = i;
                else if (prof == 0 && EsPalabra(tk_[i], "SELECT") && select < 0)
                    select = i;
            }
            // Only a single VALUES tuple that closes the statement is accepted. Rows like VALUES
            // (1), (2) make vc differ from fin, and nothing is rewritten.
            if (valores >= 0) {
                const int vp = Sig(valores);
                if (!Abre(vp)) return false;
                const int vc = Cierre(vp);
                if (vc != fin) return false;
                // The text before VALUES is kept, and the tuple's contents become a SELECT list
                // filtered by the condition.
                salida = fuente_.mid(tk_[k].inicio, tk_[valores].inicio - tk_[k].inicio) + QStringLiteral("SELECT ") +
                         fuente_.mid(tk_[vp].fin, tk_[vc].inicio - tk_[vp].fin) + QStringLiteral(" WHERE ") + condicion;
                return true;
            }
            // INSERT ... SELECT puts the condition on its SELECT's WHERE.
            if (select >= 0) return AgregarCondicion(k, fin, select, condicion, salida);
            return false;
        }
        // UPDATE and DELETE take the condition on their own top-level WHERE.
        if (EsPalabra(tk_[k], "UPDATE") || EsPalabra(tk_[k], "DELETE"))
            return AgregarCondicion(k, fin, k, condicion, salida);
        return false;
    }
    // statement [k, fin] with "AND condition" added to the WHERE of its part from desde on
    bool AgregarCondicion(int k, int fin, int desde, const QString& condicion, QString& salida) {
        // Finds the first top-level WHERE from desde on. A top-level GROUP, ORDER or UNION refuses
        // the rewrite, because the condition would land after that clause.
        int prof = 0, where = -1;
        for (int i = desde; i <= fin; ++i) {
            if (EsSimbolo(tk_[i], "("))
                ++prof;
            else if (EsSimbolo(tk_[i], ")"))
                --prof;
            else if (prof == 0 &&
                     (EsPalabra(tk_[i], "GROUP") || EsPalabra(tk_[i], "ORDER") || EsPalabra(tk_[i], "UNION")))
                return false;
            else if (prof == 0 && EsPalabra(tk_[i], "WHERE") && where < 0)
                where = i;
        }
        // Example without a WHERE: "UPDATE T SET a=1" becomes "UPDATE T SET a=1 WHERE EXISTS
        // (...)".
        if (where < 0) {
            salida = Fuente(k, fin) + QStringLiteral(" WHERE ") + condicion;
        } else {
            salida = fuente_.mid(tk_[k].inicio, tk_[where].fin - tk_[k].inicio) + QStringLiteral(" (") +
                     fuente_.mid(tk_[where].fin, tk_[fin].fin - tk_[where].fin) + QStringLiteral(") AND ") + condicion;
        }
        return true;
    }

    // with(nolock), (nolock) and the like.
    void QuitarSugerencias() {
        // "T WITH (NOLOCK)" loses both WITH and the group, and "T (NOLOCK, ROWLOCK)" loses the
        // group. "(a)" is kept because a is not a hint, and "()" is kept because it holds no hint
        // at all.
        for (int i = 0; i < n_; ++i) {
            if (!EsSimbolo(tk_[i], "(") || tk_[i].borrado) continue;
            const int c = Cierre(i);
            if (c >= n_) continue;
            bool solo = true, alguna = false;
            for (int j = i + 1; j < c && solo; ++j) {
                const Token& t = tk_[j];
                if (t.tipo == Tipo::Espacio || t.tipo == Tipo::Comentario || EsSimbolo(t, ",")) continue;
                if (Sugerencias().Tiene(t))
                    alguna = true;
                else
                    solo = false;
            }
            if (!solo || !alguna) continue;
            const int a = Ant(i);
            if (a >= 0 && EsPalabra(tk_[a], "WITH")) Borrar(a, a);
            Borrar(i, c);
            // Continues after the removed group, so its inner parentheses are not examined again.
            i = c;
        }
    }

    // dbo.NAME (and base.dbo.NAME) to NAME.
    void QuitarDbo() {
        // Matches only consecutive tokens, so the name, the dot and the next name must be written
        // without blanks between them. dbo and its dot are deleted, and a preceding "base." goes
        // with them.
        for (int i = 0; i + 2 < n_; ++i) {
            const Token& t = tk_[i];
            const bool dbo = (t.tipo == Tipo::Ident || t.tipo == Tipo::Corchete) &&
                             t.texto.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
            if (!dbo || !EsSimbolo(tk_[i + 1], ".")) continue;
            const Tipo sig = tk_[i + 2].tipo;
            // Only a following name counts, whether plain, bracketed or quoted.
            if (sig != Tipo::Ident && sig != Tipo::Corchete && sig != Tipo::Citado) continue;
            if (i >= 1 && EsSimbolo(tk_[i - 1], ".")) continue;  // a.dbo is a column named dbo
            Borrar(i, i + 1);
            if (i >= 2 && EsSimbolo(tk_[i - 1], ".") &&
                (tk_[i - 2].tipo == Tipo::Ident || tk_[i - 2].tipo == Tipo::Corchete))
                Borrar(i - 2, i - 1);
        }
        // BASE..NAME
        for (int i = 0; i + 3 < n_; ++i) {
            // BASE..NAME: the base and both dots are deleted, leaving NAME.
            if ((tk_[i].tipo == Tipo::Ident || tk_[i].tipo == Tipo::Corchete) && EsSimbolo(tk_[i + 1], ".") &&
                EsSimbolo(tk_[i + 2], ".") && (tk_[i + 3].tipo == Tipo::Ident || tk_[i + 3].tipo == Tipo::Corchete))
                Borrar(i, i + 2);
        }
    }

    // Index just after SELECT [DISTINCT|ALL] [TOP n [PERCENT] [WITH TIES]].
    int InicioLista(int s, int* top = nullptr, int* finTop = nullptr) const {
        // Returns the index of the first token of the select list. When TOP is present it also
        // reports TOP's index and the last token of the clause (the count, PERCENT or TIES).
        // Example: "SELECT DISTINCT TOP (5) PERCENT a" gives top at TOP, finTop at PERCENT, and
        // the index of a. Without TOP, top and finTop are left as the caller set them.
        int k = Sig(s);
        if (k < n_ && (EsPalabra(tk_[k], "DISTINCT") || EsPalabra(tk_[k], "ALL"))) k = Sig(k);
        if (k < n_ && EsPalabra(tk_[k], "TOP")) {
            if (top) *top = k;
            int v = Sig(k);
            // A parenthesised count is skipped to its ")", so the clause continues after the
            // group.
            if (Abre(v)) v = Cierre(v);
            int e = v;
            k = Sig(v);
            if (k < n_ && EsPalabra(tk_[k], "PERCENT")) {
                e = k;
                k = Sig(k);
            }
            if (k < n_ && EsPalabra(tk_[k], "WITH")) {
                const int t = Sig(k);
                if (t < n_ && EsPalabra(tk_[t], "TIES")) {
                    e = t;
                    k = Sig(t);
                }
            }
            if (finTop) *finTop = e;
        }
        return k;
    }

    // "alias = expr" items of select lists to "expr AS alias".
    void AliasIgual() {
        // Visits each live SELECT, subqueries included, and splits its list into items at
        // top-level commas. Each item goes to ItemAlias.
        for (int s = 0; s < n_; ++s) {
            if (tk_[s].borrado || !EsPalabra(tk_[s], "SELECT")) continue;
            const int k = InicioLista(s);
            int inicio = k, prof = 0;
            // m goes up to n_ inclusive, so the last item is handled even when the text just ends.
            for (int m = k; m <= n_; ++m) {
                bool fin = m == n_, coma = false;
                if (!fin) {
                    const Token& t = tk_[m];
                    if (!Significativo(m)) continue;
                    if (EsSimbolo(t, "("))
                        ++prof;
                    else if (EsSimbolo(t, ")")) {
                        // A ")" at depth zero closes the subquery that holds this SELECT, which
                        // ends its list.
                        if (prof == 0)
                            fin = true;
                        else
                            --prof;
                    } else if (prof == 0 && EsSimbolo(t, ","))
                        coma = true;
                    else if (prof == 0 && EsSimbolo(t, ";"))
                        fin = true;
                    else if (prof == 0 && t.tipo == Tipo::Ident) {
                        static const char* const fines[] = {"FROM",  "INTO",   "WHERE",     "GROUP", "ORDER", "HAVING",
                                                            "UNION", "EXCEPT", "INTERSECT", "FOR",   "OPTION"};
                        static const Palabras conjunto(fines);
                        if (conjunto.Tiene(t)) fin = true;
                    }
                }
                if (fin || coma) {
                    ItemAlias(inicio, m);
                    if (fin) break;
                    // The next item starts just after the comma.
                    inicio = m + 1;
                }
            }
        }
    }
    // Item [a, b). Example: "Total = a + b" becomes "a + b AS Total". On PostgreSQL, "'Nombre X' =
    // c" becomes c AS "nombre x". A first word starting with "@" is a variable assignment and is
    // left untouched.
    void ItemAlias(int a, int b) {
        const int x = Sig(a - 1, b);
        if (x >= b) return;
        const int y = Sig(x, b);
        if (y >= b || !EsSimbolo(tk_[y], "=")) return;
        const Token& t = tk_[x];
        const bool nombre = (t.tipo == Tipo::Ident && !t.texto.startsWith(u'@')) || t.tipo == Tipo::Corchete ||
                            t.tipo == Tipo::Citado || t.tipo == Tipo::Texto;
        if (!nombre) return;
        const int z = Sig(y, b);
        if (z >= b) return;
        // ultimo is the item's last significant token. The alias is attached after it, not after
        // trailing blanks or comments.
        int ultimo = z;
        for (int i = z; i < b; ++i)
            if (Significativo(i)) ultimo = i;
        QString alias;
        // A plain name is kept as written. Bracketed, quoted and string-literal names are
        // re-quoted through Identificador.
        if (t.tipo == Tipo::Ident)
            alias = t.texto;
        else if (t.tipo == Tipo::Texto)
            alias = Identificador(ValorTexto(t));
        else
            alias = Identificador(t.texto);
        // Deletes the name, the "=" and the blanks up to where the expression starts.
        for (int i = x; i < z; ++i) tk_[i].borrado = true;
        tk_[ultimo].despues += QStringLiteral(" AS ") + alias;
    }

    // Oracle: SELECT without FROM reads FROM DUAL.
    void SelectSinFrom() {
        // Only a statement that begins with SELECT and has no top-level FROM or UNION gets DUAL.
        // Example: "SELECT 1" becomes "SELECT 1 FROM DUAL". The text is prepended to cola_ so it
        // comes before a ROWNUM wrapper's closing.
        const int a = Primero();
        if (a >= n_ || !EsPalabra(tk_[a], "SELECT")) return;
        int prof = 0;
        for (int i = a; i < n_; ++i) {
            if (tk_[i].borrado) continue;
            if (EsSimbolo(tk_[i], "("))
                ++prof;
            else if (EsSimbolo(tk_[i], ")"))
                --prof;
            else if (prof == 0 && (EsPalabra(tk_[i], "FROM") || EsPalabra(tk_[i], "UNION")))
                return;
        }
        cola_ = QStringLiteral(" FROM DUAL") + cola_;
    }

    // "DELETE T WHERE x=1" becomes "DELETE FROM T WHERE x=1". Nothing is added when FROM or TOP
    // already follows DELETE.
    void DeleteSinFrom() {
        const int a = Primero();
        if (a >= n_ || !EsPalabra(tk_[a], "DELETE")) return;
        const int b = Sig(a);
        if (b >= n_ || EsPalabra(tk_[b], "FROM") || EsPalabra(tk_[b], "TOP")) return;
        tk_[b].antes = QStringLiteral("FROM ") + tk_[b].antes;
    }

    // SELECT TOP n: LIMIT n at the end of that SELECT (Oracle: ROWNUM around it).
    void Top() {
        // Example: "SELECT TOP 10 a FROM T ORDER BY a" becomes "SELECT a FROM T ORDER BY a LIMIT
        // 10". On Oracle it becomes "SELECT * FROM (SELECT a FROM T ORDER BY a) WHERE ROWNUM <=
        // 10".
        for (int s = 0; s < n_; ++s) {
            if (tk_[s].borrado || !EsPalabra(tk_[s], "SELECT")) continue;
            int top = -1, finTop = -1;
            InicioLista(s, &top, &finTop);
            if (top < 0) continue;
            const int v = Sig(top);
            QString cantidad;
            if (Abre(v)) {
                const int c = Cierre(v);
                // A parenthesised count is emitted through Emitir before being deleted, so an
                // expression used as a count is translated as well.
                cantidad = Emitir(v + 1, c, false).trimmed();
            } else if (v < n_) {
                // A plain count, a number or a variable, is used as written.
                cantidad = tk_[v].texto;
            }
            Borrar(top, finTop);
            // end of this SELECT: the ")" that closes its group, or the end
            int prof = 0, fin = n_;
            // Deleted tokens are skipped, so removed hints do not disturb the depth count.
            for (int j = s + 1; j < n_; ++j) {
                if (tk_[j].borrado) continue;
                if (EsSimbolo(tk_[j], "("))
                    ++prof;
                else if (EsSimbolo(tk_[j], ")")) {
                    if (prof == 0) {
                        fin = j;
                        break;
                    }
                    --prof;
                }
            }
            // The closing text goes before the ")" that ends this SELECT's group or, at top level,
            // into cola_. It is prepended, ahead of what is already there.
            QString& destino = fin == n_ ? cola_ : tk_[fin].antes;
            if (d_ == Destino::Oracle) {
                // Oracle opens the wrapper in front of the SELECT; the closing part goes at its
                // end.
                tk_[s].antes = QStringLiteral("SELECT * FROM (") + tk_[s].antes;
                destino = QStringLiteral(") WHERE ROWNUM <= ") + cantidad + destino;
            } else {
                destino = QStringLiteral(" LIMIT ") + cantidad + destino;
            }
        }
    }

    // ---- "+" between texts ------------------------------------------------
    bool EsLimite(int i) const {
        // Comparison signs, commas, ";", clause words, and LEFT or RIGHT used as join words end an
        // operand. Because only the first character is tested, "<" also covers "<=" and "<>". "!"
        // counts only in its two-character forms.
        const Token& t = tk_[i];
        if (t.tipo == Tipo::Simbolo) {
            // , = < > <= >= <> != !< !> ;
            const char16_t c = t.texto.isEmpty() ? 0 : t.texto[0].unicode();
            return c == ',' || c == '=' || c == '<' || c == '>' || c == ';' || (c == '!' && t.texto.size() == 2);
        }
        if (t.tipo != Tipo::Ident) return false;
        // LEFT(...) and RIGHT(...) are function calls, which are operands, not the join words.
        if ((EsPalabra(t, "LEFT") || EsPalabra(t, "RIGHT")) && EsLlamada(i)) return false;
        return Limites().Tiene(t) || EsPalabra(t, "LEFT") || EsPalabra(t, "RIGHT");
    }

    // Cuts [a, b] into segments at boundary tokens, with b itself acting as the last boundary, and
    // hands each segment to Cadena. Parenthesised groups and CASE ... END are translated first by
    // recursion, so inner chains are already rewritten when the outer segment is classed.
    void Concatenar(int a, int b) {
        int inicio = a;
        for (int i = a; i <= b; ++i) {
            bool limite = i == b;
            if (!limite) {
                if (!Significativo(i)) continue;
                if (Abre(i)) {
                    // Clamps an unbalanced group to b, so the recursion never runs past the
                    // current range.
                    const int c = qMin(Cierre(i), b);
                    Concatenar(i + 1, c);
                    i = c;
                    continue;
                }
                if (EsPalabra(tk_[i], "CASE")) {
                    const int e = qMin(FinCase(i), b);
                    // Inside a CASE, WHEN, THEN and ELSE are boundary words, so each branch is a
                    // segment of its own.
                    Concatenar(i + 1, e);
                    i = e;
                    continue;
                }
                limite = EsLimite(i);
            }
            if (limite) {
                Cadena(inicio, i);
                inicio = i + 1;
            }
        }
    }

    enum class Clase { Texto, Numero, Desconocida };

    // Guesses the type of operand [a, b). A top-level *, / or % means number. Otherwise the first
    // token decides: a literal, a number, a negative number, a group, a CASE, or a known call.
    // Column names give Desconocida.
    Clase ClaseOperando(int a, int b) const {
        const int x = Sig(a - 1, b);
        if (x >= b) return Clase::Desconocida;
        int prof = 0;
        for (int i = x; i < b; ++i) {
            if (!Significativo(i)) continue;
            if (EsSimbolo(tk_[i], "("))
                ++prof;
            else if (EsSimbolo(tk_[i], ")"))
                --prof;
            else if (prof == 0 && (EsSimbolo(tk_[i], "*") || EsSimbolo(tk_[i], "/") || EsSimbolo(tk_[i], "%")))
                return Clase::Numero;
        }
        const Token& t = tk_[x];
        if (t.tipo == Tipo::Texto) return Clase::Texto;
        if (t.tipo == Tipo::Numero) return Clase::Numero;
        if (EsSimbolo(t, "-")) {
            const int y = Sig(x, b);
            if (y < b && tk_[y].tipo == Tipo::Numero) return Clase::Numero;
        }
        if (EsSimbolo(t, "(")) {
            const int c = Cierre(x);
            for (int i = x + 1; i < c; ++i)
                if (EsSimbolo(tk_[i], "||") && !tk_[i].borrado) return Clase::Texto;
            return ClaseOperando(x + 1, c);
        }
        // The first THEN or ELSE branch that starts with a literal decides the class of the whole
        // CASE.
        if (EsPalabra(t, "CASE")) {
            const int e = FinCase(x);
            for (int i = x + 1; i < e; ++i) {
                if (!(EsPalabra(tk_[i], "THEN") || EsPalabra(tk_[i], "ELSE"))) continue;
                const int v = Sig(i, e);
                if (v < e && tk_[v].tipo == Tipo::Texto) return Clase::Texto;
                if (v < e && tk_[v].tipo == Tipo::Numero) return Clase::Numero;
            }
            return Clase::Desconocida;
        }
        if (t.tipo == Tipo::Ident && EsLlamada(x)) {
            if (FuncionesTexto().Tiene(t)) return Clase::Texto;
            if (FuncionesNumero().Tiene(t)) return Clase::Numero;
            const int p = Sig(x);
            const int c = Cierre(p);
            if (EsPalabra(t, "CONVERT") || EsPalabra(t, "CAST")) {
                QString tipo;
                if (EsPalabra(t, "CONVERT")) {
                    const auto args = Argumentos(p, c);
                    // CONVERT's first argument is the type; its source text goes up to just before
                    // the comma.
                    if (!args.empty()) tipo = Fuente(args[0].first, args[0].second - 1);
                } else {
                    // For CAST, the last AS found scanning back from the ")" introduces the type.
                    for (int i = c - 1; i > p; --i)
                        if (EsPalabra(tk_[i], "AS")) {
                            tipo = Fuente(Sig(i), c - 1);
                            break;
                        }
                }
                switch (ClaseDeTipo(tipo)) {
                    case ClaseTipo::Texto: return Clase::Texto;
                    case ClaseTipo::Entero:
                    case ClaseTipo::Numero: return Clase::Numero;
                    default: return Clase::Desconocida;
                }
            }
            // The last argument whose class is known wins. ISNULL(col, '') therefore counts as
            // text.
            if (EsPalabra(t, "ISNULL") || EsPalabra(t, "COALESCE")) {
                Clase r = Clase::Desconocida;
                for (const auto& [ia, ib] : Argumentos(p, c)) {
                    const Clase k = ClaseOperando(ia, ib);
                    if (k != Clase::Desconocida) r = k;
                }
                return r;
            }
        }
        return Clase::Desconocida;
    }

    // Splits segment [a, b) into operands at binary "+" and "-" and records where each "+" is. It
    // then turns "+" into "||", into ss_mas calls, or leaves it as it is, by the operands'
    // classes. Example: "'A' + Nombre" becomes "'A' || Nombre".
    void Cadena(int a, int b) {
        std::vector<int> mas;
        std::vector<std::pair<int, int>> operandos;
        int inicio = a;
        bool hayOperando = false;
        for (int i = a; i < b; ++i) {
            if (!Significativo(i)) continue;
            if (Abre(i)) {
                i = Cierre(i);
                hayOperando = true;
                continue;
            }
            if (EsPalabra(tk_[i], "CASE")) {
                i = FinCase(i);
                hayOperando = true;
                continue;
            }
            if (EsSimbolo(tk_[i], "+") || EsSimbolo(tk_[i], "-")) {
                // A sign with no operand before it, as in "-1 + x", belongs to the following
                // operand.
                if (!hayOperando) continue;  // unary sign
                operandos.emplace_back(inicio, i);
                if (tk_[i].texto == u"+") mas.push_back(i);
                inicio = i + 1;
                hayOperando = false;
                continue;
            }
            hayOperando = true;
        }
        if (mas.empty()) return;
        // a bare name after the last operand is its alias ("a + b total")
        {
            // In "a + b total", "total" is the column alias, so it is cut from the last operand.
            // It then stays outside any parentheses added around the chain.
            const int u = Ant(b);
            const int v = u > inicio ? Ant(u) : -1;
            if (u >= inicio && v >= inicio && tk_[u].tipo == Tipo::Ident && !Limites().Tiene(tk_[u]) &&
                (tk_[v].tipo == Tipo::Ident || tk_[v].tipo == Tipo::Corchete || tk_[v].tipo == Tipo::Citado ||
                 tk_[v].tipo == Tipo::Texto || tk_[v].tipo == Tipo::Numero || EsSimbolo(tk_[v], ")")))
                b = u;
        }
        operandos.emplace_back(inicio, b);
        bool texto = false, numero = false;
        for (const auto& [x, y] : operandos) {
            const Clase c = ClaseOperando(x, y);
            texto = texto || c == Clase::Texto;
            numero = numero || c == Clase::Numero;
        }
        // Example: "a - b + c" gives "(ss_mas(a - b, c) COLLATE SSTEXTO)", blanks aside. Each "+"
        // becomes a comma and closes the operand after it. A "-" stays inside its argument.
        if (!texto && !numero && d_ == Destino::SQLite) {
            // only names: the values decide at run time (texts are joined,
            // numbers added), as SQL Server decides by the column types
            const int primero = Sig(operandos.front().first - 1, operandos.front().second);
            // An empty first operand leaves the segment untouched.
            if (primero >= b) return;
            size_t k = 0;
            for (size_t o = 1; o < operandos.size(); ++o) {
                const int op = operandos[o - 1].second;  // the operator before operand o
                if (!EsSimbolo(tk_[op], "+")) continue;
                ++k;
                tk_[op].tipo = Tipo::Crudo;
                tk_[op].texto = QStringLiteral(",");
                const int ultimo = Ant(operandos[o].second);
                if (ultimo >= operandos[o].first) tk_[ultimo].despues += QStringLiteral(")");
            }
            QString abre;
            for (size_t i = 0; i < k; ++i) abre += QStringLiteral("ss_mas(");
            tk_[primero].antes = QStringLiteral("(") + abre + tk_[primero].antes;
            tk_[Ant(b)].despues += QStringLiteral(" COLLATE SSTEXTO)");
            return;
        }
        // Addition is kept when any operand is numeric, or when no operand is known to be text.
        if (!texto || numero) return;
        for (int m : mas) tk_[m].texto = QStringLiteral("||");
        if (d_ == Destino::SQLite) {
            // an explicit collation on one literal carries over the whole chain
            for (const auto& [x, y] : operandos) {
                const int i = Sig(x - 1, y);
                // Only the first operand that is a lone literal receives the collation.
                if (i < y && tk_[i].tipo == Tipo::Texto && Sig(i, y) >= y) {
                    tk_[i].despues += QStringLiteral(" COLLATE SSTEXTO");
                    break;
                }
            }
        }
    }

    // ---- LIKE on PostgreSQL ------------------------------------------------
    // The columns compare through nondeterministic collations, on which
    // PostgreSQL refuses LIKE; the operators #~~ and #!~~ made by PrepararMotor
    // match case-insensitively on the value without its trailing blanks.
    void Like() {
        // Each live LIKE is rewritten, and a NOT just before it is folded into the new operator.
        // The right operand ends at a top-level ",", ";", a clause word, or an unmatched ")". A
        // CASE counts as one unit.
        for (int i = 0; i < n_; ++i) {
            if (tk_[i].borrado || !EsPalabra(tk_[i], "LIKE")) continue;
            const int a = Ant(i);
            const bool negado = a >= 0 && EsPalabra(tk_[a], "NOT");
            // right operand
            const int r = Sig(i);
            if (r >= n_) continue;
            int prof = 0, ultimo = r, fin = n_;
            bool escape = false;
            for (int j = r; j < n_; ++j) {
                if (!Significativo(j)) continue;
                const Token& t = tk_[j];
                if (EsSimbolo(t, "(")) {
                    ++prof;
                    ultimo = j;
                    continue;
                }
                if (EsSimbolo(t, ")")) {
                    if (prof == 0) {
                        fin = j;
                        break;
                    }
                    --prof;
                    ultimo = j;
                    continue;
                }
                if (prof == 0) {
                    if (EsSimbolo(t, ",") || EsSimbolo(t, ";")) {
                        fin = j;
                        break;
                    }
                    if (t.tipo == Tipo::Ident) {
                        static const char* const fines[] = {"AND",   "OR",     "ESCAPE",    "THEN",  "WHEN",
                                                            "ELSE",  "END",    "ORDER",     "GROUP", "HAVING",
                                                            "UNION", "EXCEPT", "INTERSECT", "FROM",  "WHERE",
                                                            "LIMIT", "INTO",   "AS",        "ASC",   "DESC"};
                        static const Palabras conjunto(fines);
                        if (conjunto.Tiene(t)) {
                            escape = EsPalabra(t, "ESCAPE");
                            fin = j;
                            break;
                        }
                        if (EsPalabra(t, "CASE")) {
                            j = FinCase(j);
                            ultimo = j;
                            continue;
                        }
                    }
                }
                ultimo = j;
            }
            (void)fin;
            // Because #~~ takes no escape character, an ESCAPE clause keeps a LIKE form. ILIKE
            // under the collation named sslike does the case-insensitive match instead.
            if (escape) {
                // an explicit escape character: a plain case-insensitive match
                tk_[i].texto = QStringLiteral("COLLATE sslike ILIKE");
                if (negado) tk_[i].texto = QStringLiteral("COLLATE sslike NOT ILIKE");
                if (negado) tk_[a].borrado = true;
                continue;
            }
            if (negado) tk_[a].borrado = true;
            // Example: "x NOT LIKE 'a%'" becomes "x #!~~ ('a%')". The type Crudo keeps the new
            // text from being read as a word.
            tk_[i].tipo = Tipo::Crudo;
            tk_[i].texto = negado ? QStringLiteral("#!~~") : QStringLiteral("#~~");
            // Parentheses keep a right operand such as '%' || @x whole as the operator's single
            // right argument.
            tk_[r].antes = QStringLiteral("(") + tk_[r].antes;
            tk_[ultimo].despues += QStringLiteral(")");
        }
    }

    // EXEC name args on PostgreSQL: SELECT * FROM name(args).
    void Exec() {
        // Example: "EXEC Proc @a = 1, @b = 'x'" becomes roughly "SELECT * FROM Proc( 1, 'x')".
        // EXEC and the blanks around the name are deleted.
        if (d_ != Destino::PostgreSQL) return;
        const int a = Primero();
        if (a >= n_ || !(EsPalabra(tk_[a], "EXEC") || EsPalabra(tk_[a], "EXECUTE"))) return;
        const int nombre = Sig(a);
        if (nombre >= n_ || (tk_[nombre].tipo != Tipo::Ident && tk_[nombre].tipo != Tipo::Corchete)) return;
        Borrar(a, nombre - 1);
        for (int i = nombre + 1; i < n_ && tk_[i].tipo == Tipo::Espacio; ++i) tk_[i].borrado = true;
        tk_[nombre].antes = QStringLiteral("SELECT * FROM ") + tk_[nombre].antes;
        tk_[nombre].despues += QStringLiteral("(");
        // named arguments (@p = value) become positional
        for (int i = Sig(nombre); i < n_; i = Sig(i)) {
            // "@@" names are system values passed as arguments, not parameter names, so they are
            // kept.
            if (tk_[i].tipo == Tipo::Ident && tk_[i].texto.startsWith(u'@') &&
                !tk_[i].texto.startsWith(QLatin1String("@@"))) {
                const int e = Sig(i);
                if (e < n_ && EsSimbolo(tk_[e], "=")) Borrar(i, e);
            }
        }
        // The call's closing ")" goes into cola_ so it follows the last argument.
        cola_ += QStringLiteral(")");
    }

    // ---- output -------------------------------------------------------------
    std::vector<std::pair<int, int>> Argumentos(int p, int c) const {
        // Splits the call between "(" at p and ")" at c into argument ranges [start, end) at
        // top-level commas. Example: DATEADD(day, 1, d) gives three ranges.
        std::vector<std::pair<int, int>> args;
        int inicio = p + 1, prof = 0;
        for (int i = p + 1; i < c; ++i) {
            if (EsSimbolo(tk_[i], "("))
                ++prof;
            else if (EsSimbolo(tk_[i], ")"))
                --prof;
            else if (prof == 0 && EsSimbolo(tk_[i], ",")) {
                args.emplace_back(inicio, i);
                inicio = i + 1;
            }
        }
        // A call with nothing significant inside yields no arguments, so GETDATE() has zero.
        if (Sig(p, c) < c) args.emplace_back(inicio, c);
        return args;
    }

    // SQLite only: outside a text argument the value is wrapped as "(expr COLLATE SSTEXTO)". When
    // enTexto is true the enclosing call decides the collation, so no wrap is added.
    QString Colacion(const QString& expr, bool enTexto) const {
        if (d_ != Destino::SQLite || enTexto) return expr;
        return QStringLiteral("(") + expr + QStringLiteral(" COLLATE SSTEXTO)");
    }

    QString Literal(const Token& t, int i) const {
        // 'alias' after AS is a name
        const int a = Ant(i);
        // A string after AS names a column, so it is emitted as a quoted identifier.
        if (a >= 0 && EsPalabra(tk_[a], "AS")) return Identificador(ValorTexto(t));
        // PostgreSQL reads day-first dates itself (the connection runs with
        // DateStyle ISO, DMY), so a text column keeps the literal as written.
        // On SQLite only a literal in a date's place becomes a date: a text
        // that looks like one keeps its text in a text column.
        QString iso;
        // Day-first date literals are converted on Oracle always and on SQLite only where a date
        // goes. Example: '01/12/2026' becomes '2026-12-01 00:00:00' on SQLite, and TO_DATE with
        // the same text on Oracle.
        if (d_ != Destino::PostgreSQL && t.texto.contains(u'/') && FechaISO(ValorTexto(t), iso) &&
            (d_ == Destino::Oracle || LiteralEnLugarDeFecha(tk_, i, esquema_))) {
            if (d_ == Destino::Oracle)
                return QStringLiteral("TO_DATE('") + iso + QStringLiteral("', 'YYYY-MM-DD HH24:MI:SS')");
            return u'\'' + iso + u'\'';
        }
        // SQLite has no N'...' form, so the literal is written without the N. The other targets
        // get it back.
        if (t.nacional && d_ == Destino::SQLite) return t.texto;
        return t.nacional && d_ != Destino::SQLite ? QStringLiteral("N") + t.texto : t.texto;
    }

    // @@IDENTITY becomes each engine's last-inserted-id expression; other "@@" names pass
    // unchanged. CURRENT_TIMESTAMP becomes local time without fractions.
    QString Palabra(const Token& t) const {
        if (t.texto.startsWith(QLatin1String("@@"))) {
            if (EsPalabra(t, "@@IDENTITY")) {
                if (d_ == Destino::SQLite) return QStringLiteral("last_insert_rowid()");
                if (d_ == Destino::PostgreSQL) return QStringLiteral("pg_temp.lumbra_identidad()");
            }
            return t.texto;
        }
        // Oracle: the function name alone ("LEN") is LENGTH
        if (d_ == Destino::Oracle && n_ <= 2 && EsPalabra(t, "LEN")) return QStringLiteral("LENGTH");
        if (EsPalabra(t, "CURRENT_TIMESTAMP")) {
            if (d_ == Destino::SQLite) return QStringLiteral("datetime('now','localtime')");
            if (d_ == Destino::PostgreSQL) return QStringLiteral("LOCALTIMESTAMP(0)");
            return QStringLiteral("SYSDATE");
        }
        return t.texto;
    }

    // Writes tokens [a, b). Each token contributes its antes text, then its own text unless
    // deleted, then its despues text. Text attached by passes therefore survives deletion of its
    // token.
    QString Emitir(int a, int b, bool enTexto) {
        QString out;
        // Reserves about the source length of the range plus some slack, since rewrites mostly add
        // text.
        out.reserve((b > a && b <= n_ && a < n_) ? (tk_[qMin(b, n_) - 1].fin - tk_[a].inicio) + 16 : 16);
        for (int i = a; i < b; ++i) {
            Token& t = tk_[i];
            if (!t.antes.isEmpty()) out += t.antes;
            if (!t.borrado) {
                switch (t.tipo) {
                    case Tipo::Ident: {
                        if (EsLlamada(i)) {
                            const int p = Sig(i);
                            const int c = Cierre(p);
                            QString r;
                            // A call whose ")" lies outside the range, or that Funcion leaves
                            // alone, is written token by token. A rewritten call replaces its
                            // tokens, keeping only the ")"'s despues text, such as a LIKE ")" or
                            // an alias.
                            if (c < n_ && c < b && Funcion(i, p, c, enTexto, r)) {
                                out += r;
                                out += tk_[c].despues;
                                i = c;
                                continue;
                            }
                        }
                        out += Palabra(t);
                        break;
                    }
                    case Tipo::Texto: out += Literal(t, i); break;
                    case Tipo::Corchete:
                    // Bracketed and double-quoted names are re-quoted for the target.
                    case Tipo::Citado: out += Identificador(t.texto); break;
                    default: out += t.texto; break;
                }
            }
            if (!t.despues.isEmpty()) out += t.despues;
        }
        return out;
    }

    // One argument emitted on its own, blanks trimmed, ready to place in a new call.
    QString Arg(const std::pair<int, int>& r, bool enTexto) { return Emitir(r.first, r.second, enTexto).trimmed(); }

    // Rewrites the call name(...) at [i, c]; false leaves it as it is.
    bool Funcion(int i, int p, int c, bool enTexto, QString& r) {
        // Rewrites a known function by name and argument count. Returning false, on any other name
        // or count, writes the call as it is.
        const Token& t = tk_[i];
        const auto args = Argumentos(p, c);
        const size_t na = args.size();
        const bool lite = d_ == Destino::SQLite, pg = d_ == Destino::PostgreSQL, ora = d_ == Destino::Oracle;

        if (EsPalabra(t, "GETDATE") && na == 0) {
            r = lite ? QStringLiteral("datetime('now','localtime')")
                : pg ? QStringLiteral("LOCALTIMESTAMP(0)")
                     : QStringLiteral("SYSDATE");
            return true;
        }
        // NVL on Oracle, COALESCE elsewhere. On SQLite the result is collated when the fallback
        // argument starts with a literal, as in ISNULL(x, '').
        if (EsPalabra(t, "ISNULL") && na == 2) {
            const QString e = (ora ? QStringLiteral("NVL(") : QStringLiteral("COALESCE(")) + Arg(args[0], enTexto) +
                              QStringLiteral(", ") + Arg(args[1], enTexto) + u')';
            const int x = Sig(args[1].first - 1, args[1].second);
            r = (x < args[1].second && tk_[x].tipo == Tipo::Texto) ? Colacion(e, enTexto) : e;
            return true;
        }
        // rtrim reproduces SQL Server's LEN, which ignores trailing blanks. The PostgreSQL cast
        // also lets non-text values through. Oracle gets a plain LENGTH.
        if (EsPalabra(t, "LEN") && na == 1) {
            if (lite)
                r = QStringLiteral("length(rtrim(") + Arg(args[0], true) + QStringLiteral("))");
            else if (pg)
                r = QStringLiteral("length(rtrim(CAST(") + Arg(args[0], true) + QStringLiteral(" AS text)))");
            else
                r = QStringLiteral("LENGTH(") + Arg(args[0], true) + u')';
            return true;
        }
        if (EsPalabra(t, "CHARINDEX") && (na == 2 || na == 3)) {
            r = BuscarTexto(args);
            return true;
        }
        // Arguments are emitted as text context, so only the outer result gets the SQLite
        // collation.
        if ((EsPalabra(t, "SUBSTRING") || EsPalabra(t, "SUBSTR")) && (na == 2 || na == 3)) {
            QString e = (ora ? QStringLiteral("SUBSTR(") : QStringLiteral("substr(")) + Arg(args[0], true) +
                        QStringLiteral(", ") + Arg(args[1], true);
            if (na == 3) e += QStringLiteral(", ") + Arg(args[2], true);
            e += u')';
            r = Colacion(e, enTexto);
            return true;
        }
        // PostgreSQL has left and right. Elsewhere LEFT(x, 3) becomes substr(x, 1, 3) and RIGHT(x,
        // 3) becomes substr(x, -(3)); a negative start counts from the end.
        if ((EsPalabra(t, "LEFT") || EsPalabra(t, "RIGHT")) && na == 2) {
            const bool izquierda = EsPalabra(t, "LEFT");
            if (pg) {
                r = (izquierda ? QStringLiteral("left(") : QStringLiteral("right(")) + Arg(args[0], true) +
                    QStringLiteral(", ") + Arg(args[1], true) + u')';
                return true;
            }
            const QString s = ora ? QStringLiteral("SUBSTR") : QStringLiteral("substr");
            const QString e = izquierda
                                  ? s + u'(' + Arg(args[0], true) + QStringLiteral(", 1, ") + Arg(args[1], true) + u')'
                                  : s + u'(' + Arg(args[0], true) + QStringLiteral(", -(") + Arg(args[1], true) +
                                        QStringLiteral("))");
            r = Colacion(e, enTexto);
            return true;
        }
        // On SQLite these text functions are lower-cased, keep all their arguments, and collate
        // the result.
        if (lite && (EsPalabra(t, "LTRIM") || EsPalabra(t, "RTRIM") || EsPalabra(t, "UPPER") || EsPalabra(t, "LOWER") ||
                     EsPalabra(t, "REPLACE"))) {
            QString e = t.texto.toLower() + u'(';
            for (size_t k = 0; k < na; ++k) e += (k ? QStringLiteral(", ") : QString()) + Arg(args[k], true);
            e += u')';
            r = Colacion(e, enTexto);
            return true;
        }
        if (EsPalabra(t, "CONVERT") && (na == 2 || na == 3)) {
            const QString tipo = Fuente(args[0].first, args[0].second - 1).trimmed();
            // The style is read from its emitted text. Anything that is not a number reads as 0,
            // which matches no style.
            const int estilo = na == 3 ? Arg(args[2], true).toInt() : -1;
            r = Convertir(tipo, Arg(args[1], true), estilo, enTexto);
            return true;
        }
        // CAST(x AS type) has no comma, so it arrives with one argument. The last top-level AS
        // splits the value from the type.
        if (EsPalabra(t, "CAST") && na == 1) {
            int as = -1, prof = 0;
            for (int k = p + 1; k < c; ++k) {
                if (EsSimbolo(tk_[k], "("))
                    ++prof;
                else if (EsSimbolo(tk_[k], ")"))
                    --prof;
                else if (prof == 0 && EsPalabra(tk_[k], "AS"))
                    as = k;
            }
            if (as < 0) return false;
            // The type is taken from the source text between AS and ")".
            const QString tipo = Fuente(Sig(as), Ant(c)).trimmed();
            r = Convertir(tipo, Emitir(p + 1, as, true).trimmed(), -1, enTexto);
            return true;
        }
        if ((EsPalabra(t, "YEAR") || EsPalabra(t, "MONTH") || EsPalabra(t, "DAY")) && na == 1 && !ora) {
            const QString x = Arg(args[0], true);
            const char* parte = EsPalabra(t, "YEAR") ? "YEAR" : EsPalabra(t, "MONTH") ? "MONTH" : "DAY";
            if (lite) {
                const char* f = EsPalabra(t, "YEAR") ? "%Y" : EsPalabra(t, "MONTH") ? "%m" : "%d";
                // Example: YEAR(f) on SQLite becomes CAST(strftime('%Y', f) AS INTEGER).
                r = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(f), x);
            } else {
                r = QStringLiteral("CAST(EXTRACT(%1 FROM CAST(%2 AS timestamp)) AS integer)")
                        .arg(QLatin1String(parte), x);
            }
            return true;
        }
        if (EsPalabra(t, "DATEADD") && na == 3 && !ora) return SumarFecha(args, r);
        if (EsPalabra(t, "DATEDIFF") && na == 3 && !ora) return DiferenciaFechas(args, r);
        // On PostgreSQL round with a digit count works on numeric, so the value is cast first.
        if (pg && EsPalabra(t, "ROUND") && na == 2) {
            r = QStringLiteral("round(CAST(%1 AS numeric), %2)").arg(Arg(args[0], true), Arg(args[1], true));
            return true;
        }
        return false;
    }

    // CHARINDEX(sought, text[, from]): the position ignoring case, 0 when
    // absent.
    QString BuscarTexto(const std::vector<std::pair<int, int>>& args) {
        // CHARINDEX(sought, text[, from]) puts the searched text first, as instr and strpos take
        // it, and lower-cases both sides on SQLite and PostgreSQL. Example: CHARINDEX('a', x) on
        // SQLite becomes instr(lower(x), lower('a')).
        const size_t na = args.size();
        const bool lite = d_ == Destino::SQLite, ora = d_ == Destino::Oracle;
        QString r;
        const QString buscado = Arg(args[0], true), en = Arg(args[1], true);
        const QString desde = na == 3 ? Arg(args[2], true) : QString();
        if (ora) {
            // Oracle's INSTR gets the arguments as emitted, with no lower-casing.
            r = QStringLiteral("INSTR(") + en + QStringLiteral(", ") + buscado +
                (na == 3 ? QStringLiteral(", ") + desde : QString()) + u')';
            return r;
        }
        QString l_en, l_buscado;
        if (lite) {
            l_en = QStringLiteral("lower(%1)");
            l_buscado = QStringLiteral("lower(%1)").arg(buscado);
        } else {
            // The cast to text and the "C" collation give strpos a deterministic collation, since
            // the file's columns compare through nondeterministic ones.
            l_en = QStringLiteral("lower(CAST(%1 AS text)) COLLATE \"C\"");
            l_buscado = QStringLiteral("lower(CAST(%1 AS text)) COLLATE \"C\"").arg(buscado);
        }
        const QString funcion = lite ? QStringLiteral("instr(%1, %2)") : QStringLiteral("strpos(%1, %2)");
        // A start of exactly "1" searches the whole text, like having no start.
        if (na == 2 || desde == u"1") {
            r = funcion.arg(l_en.arg(en), l_buscado);
        } else {
            // With a start, the search runs on the tail and the found position is shifted back.
            // Example: 'a' in 'banana' from 3 searches 'nana', finds 2, and gives 2 + 3 - 1 = 4.
            // Zero stays 0.
            const QString parte = QStringLiteral("substr(%1, %2)").arg(en, desde);
            const QString pos = funcion.arg(l_en.arg(parte), l_buscado);
            r = QStringLiteral("(CASE WHEN %1 > 0 THEN %1 + (%2) - 1 ELSE 0 END)").arg(pos, desde);
        }
        return r;
    }

    // DATEADD(part, n, date); false for a part it does not know.
    bool SumarFecha(const std::vector<std::pair<int, int>>& args, QString& r) {
        // Unknown parts return false, and the call is then written unchanged. Example:
        // DATEADD(day, 1, f) on SQLite becomes datetime(f, (1) || ' day'). On PostgreSQL it
        // becomes (CAST(f AS timestamp) + (1) * INTERVAL '1 day').
        const bool lite = d_ == Destino::SQLite;
        const QString parte = Fuente(args[0].first, args[0].second - 1).trimmed().toLower();
        const QString cantidad = Arg(args[1], true), fecha = Arg(args[2], true);
        QString unidad;
        int factor = 1;
        if (parte == u"day" || parte == u"dd" || parte == u"d" || parte == u"dayofyear" || parte == u"dy" ||
            parte == u"y" || parte == u"weekday" || parte == u"dw")
            unidad = QStringLiteral("day");
        else if (parte == u"week" || parte == u"wk" || parte == u"ww") {
            unidad = QStringLiteral("day");
            // A week is added as seven days, so the count is multiplied by 7.
            factor = 7;
        } else if (parte == u"month" || parte == u"mm" || parte == u"m")
            unidad = QStringLiteral("month");
        else if (parte == u"year" || parte == u"yy" || parte == u"yyyy")
            unidad = QStringLiteral("year");
        else if (parte == u"hour" || parte == u"hh")
            unidad = QStringLiteral("hour");
        else if (parte == u"minute" || parte == u"mi" || parte == u"n")
            unidad = QStringLiteral("minute");
        else if (parte == u"second" || parte == u"ss" || parte == u"s")
            unidad = QStringLiteral("second");
        else
            return false;
        // The count is parenthesised so a negative number or an expression joins the modifier text
        // as one value.
        const QString n = factor == 1 ? u'(' + cantidad + u')' : QStringLiteral("(%1) * %2").arg(cantidad).arg(factor);
        if (lite)
            r = QStringLiteral("datetime(%1, %2 || ' %3')").arg(fecha, n, unidad);
        else
            r = QStringLiteral("(CAST(%1 AS timestamp) + %2 * INTERVAL '1 %3')").arg(fecha, n, unidad);
        return true;
    }

    // DATEDIFF(part, from, to): boundaries crossed; false for a part it does
    // not know.
    bool DiferenciaFechas(const std::vector<std::pair<int, int>>& args, QString& r) {
        // Counts boundaries crossed, not elapsed time. For days, both sides are cut to the date
        // first, so 23:59 to 00:01 the next day gives 1. round absorbs julianday's fractional
        // error.
        const bool lite = d_ == Destino::SQLite;
        const QString parte = Fuente(args[0].first, args[0].second - 1).trimmed().toLower();
        const QString a = Arg(args[1], true), b = Arg(args[2], true);
        if (parte == u"day" || parte == u"dd" || parte == u"d") {
            r = lite ? QStringLiteral("CAST(round(julianday(date(%2)) - julianday(date(%1))) AS INTEGER)").arg(a, b)
                     : QStringLiteral("(CAST(%2 AS date) - CAST(%1 AS date))").arg(a, b);
        } else if (parte == u"month" || parte == u"mm" || parte == u"m" || parte == u"year" || parte == u"yy" ||
                   parte == u"yyyy") {
            // Month parts all begin with "m" and year parts with "y". Example in months:
            // 2025-12-31 to 2026-01-01 gives (2026*12+1) - (2025*12+12) = 1.
            const bool meses = parte.startsWith(u'm');
            if (lite)
                r = meses
                        ? QStringLiteral(
                              "((CAST(strftime('%Y', %2) AS INTEGER) * 12 + CAST(strftime('%m', %2) AS INTEGER)) - "
                              "(CAST(strftime('%Y', %1) AS INTEGER) * 12 + CAST(strftime('%m', %1) AS INTEGER)))")
                              .arg(a, b)
                        : QStringLiteral("(CAST(strftime('%Y', %2) AS INTEGER) - CAST(strftime('%Y', %1) AS INTEGER))")
                              .arg(a, b);
            else
                r = meses
                        ? QStringLiteral(
                              "CAST((EXTRACT(YEAR FROM CAST(%2 AS timestamp)) * 12 + EXTRACT(MONTH FROM CAST(%2 AS timestamp))) - "
                              "(EXTRACT(YEAR FROM CAST(%1 AS timestamp)) * 12 + EXTRACT(MONTH FROM CAST(%1 AS timestamp))) AS integer)")
                              .arg(a, b)
                        : QStringLiteral(
                              "CAST(EXTRACT(YEAR FROM CAST(%2 AS timestamp)) - EXTRACT(YEAR FROM CAST(%1 AS timestamp)) AS integer)")
                              .arg(a, b);
        } else {
            // Hours, minutes and seconds truncate both sides to the unit and divide the gap by its
            // seconds. 10:59 to 11:01 in hours gives 1.
            QString corte, formato;
            int segundos = 1;
            if (parte == u"hour" || parte == u"hh") {
                corte = QStringLiteral("hour");
                formato = QStringLiteral("%Y-%m-%d %H:00:00");
                segundos = 3600;
            } else if (parte == u"minute" || parte == u"mi" || parte == u"n") {
                corte = QStringLiteral("minute");
                formato = QStringLiteral("%Y-%m-%d %H:%M:00");
                segundos = 60;
            } else if (parte == u"second" || parte == u"ss" || parte == u"s") {
                corte = QStringLiteral("second");
                formato = QStringLiteral("%Y-%m-%d %H:%M:%S");
            } else
                return false;
            // On SQLite the julianday difference, in days, times 86400 gives seconds, which are
            // divided by the unit's seconds and rounded.
            if (lite)
                r = QStringLiteral(
                        "CAST(round((julianday(strftime('%3', %2)) - julianday(strftime('%3', %1))) * 86400.0 / %4) AS INTEGER)")
                        .arg(a, b, formato)
                        .arg(segundos);
            else
                r = QStringLiteral(
                        "CAST(EXTRACT(EPOCH FROM (date_trunc('%3', CAST(%2 AS timestamp)) - date_trunc('%3', CAST(%1 AS timestamp)))) / %4 AS integer)")
                        .arg(a, b, corte)
                        .arg(segundos);
        }
        return true;
    }

    // Converts x to the type for the target. A text type with a known date style becomes a
    // formatted date. Example: CONVERT(varchar(10), f, 103) on SQLite becomes strftime('%d/%m/%Y',
    // f), collated outside a text context.
    QString Convertir(const QString& tipo, const QString& x, int estilo, bool enTexto) const {
        const ClaseTipo clase = ClaseDeTipo(tipo);
        const bool lite = d_ == Destino::SQLite, pg = d_ == Destino::PostgreSQL;
        QString strftime, tochar;
        if (clase == ClaseTipo::Texto && estilo >= 0 && EstiloFecha(estilo, strftime, tochar)) {
            if (lite) return Colacion(QStringLiteral("strftime('%1', %2)").arg(strftime, x), enTexto);
            if (pg) return QStringLiteral("to_char(CAST(%1 AS timestamp), '%2')").arg(x, tochar);
            return QStringLiteral("TO_CHAR(%1, '%2')").arg(x, tochar);
        }
        if (lite) {
            switch (clase) {
                case ClaseTipo::Entero: return QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
                case ClaseTipo::Numero: return QStringLiteral("CAST(%1 AS REAL)").arg(x);
                case ClaseTipo::Texto: return Colacion(QStringLiteral("CAST(%1 AS TEXT)").arg(x), enTexto);
                case ClaseTipo::FechaHora: return QStringLiteral("datetime(%1)").arg(x);
                // date(...) drops the time, and datetime(...) writes it back as 00:00:00, so dates
                // keep the same text form as date-times.
                case ClaseTipo::Fecha: return QStringLiteral("datetime(date(%1))").arg(x);
                case ClaseTipo::Hora: return QStringLiteral("time(%1)").arg(x);
                default: return QStringLiteral("CAST(%1 AS %2)").arg(x, tipo);
            }
        }
        if (pg) {
            // date and time are cast directly. Any precision written after time is dropped.
            if (clase == ClaseTipo::Fecha) return QStringLiteral("CAST(%1 AS date)").arg(x);
            if (clase == ClaseTipo::Hora) return QStringLiteral("CAST(%1 AS time)").arg(x);
            return QStringLiteral("CAST(%1 AS %2)").arg(x, TipoPostgres(tipo));
        }
        // Oracle
        switch (clase) {
            // Oracle: integers become NUMBER(19), texts VARCHAR2(4000), and both date classes
            // DATE.
            case ClaseTipo::Entero: return QStringLiteral("CAST(%1 AS NUMBER(19))").arg(x);
            case ClaseTipo::Numero: return QStringLiteral("CAST(%1 AS NUMBER)").arg(x);
            case ClaseTipo::Texto: return QStringLiteral("CAST(%1 AS VARCHAR2(4000))").arg(x);
            case ClaseTipo::FechaHora:
            case ClaseTipo::Fecha: return QStringLiteral("CAST(%1 AS DATE)").arg(x);
            default: return QStringLiteral("CAST(%1 AS %2)").arg(x, tipo);
        }
    }
};

}  // namespace

namespace {
// SQL Server turns '' into a value of any column type, so "Fecha<>''" is a
// valid test for a date that is set. PostgreSQL refuses '' as a date: compare
// the column's text instead (bpchar keeps blanks-only values equal to '').
// Only "name <> ''" and "name != ''" outside literals are touched.
QString DistintoDeVacioPostgres(const QString& t) {
    // A text without '' cannot contain the pattern and is returned as it is.
    if (!t.contains(QLatin1String("''"))) return t;
    QString r;
    r.reserve(t.size() + 32);
    const int n = t.size();
    int i = 0;
    // Name characters include "." and '"', so qualified names (t.Fecha) and quoted names ("fecha")
    // are caught whole.
    auto esNombre = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'"'; };
    while (i < n) {
        const QChar c = t[i];
        // A whole literal, doubled quotes included, is copied at once, so an operator inside a
        // string is never touched. An unterminated literal copies the rest of the text.
        if (c == u'\'') {  // copy a whole literal
            int j = i + 1;
            while (j < n) {
                if (t[j] == u'\'') {
                    if (j + 1 < n && t[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            r += t.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // Example: "Fecha<>''" becomes "CAST(Fecha AS bpchar) <>''".
        if ((c == u'<' && i + 1 < n && t[i + 1] == u'>') || (c == u'!' && i + 1 < n && t[i + 1] == u'=')) {
            int j = i + 2;
            while (j < n && t[j].isSpace()) ++j;
            // The literal must be exactly '' and not the start of a literal that begins with an
            // escaped quote ('''...').
            const bool vacio = j + 1 < n && t[j] == u'\'' && t[j + 1] == u'\'' && (j + 2 >= n || t[j + 2] != u'\'');
            // the operand before the operator: a plain or qualified name
            int fin = r.size();
            while (fin > 0 && r[fin - 1].isSpace()) --fin;
            int ini = fin;
            while (ini > 0 && esNombre(r[ini - 1])) --ini;
            // The name must not start with a digit or a dot, so "1<>''" is left as it is.
            if (vacio && ini < fin && !r[ini].isDigit() && r[ini] != u'.') {
                const QString nombre = r.mid(ini, fin - ini);
                r.truncate(ini);
                r += QStringLiteral("CAST(%1 AS bpchar) ").arg(nombre);
            }
        }
        // The operator's first character is appended after any rewrite. Its second character and
        // the literal are copied on the next rounds.
        r += c;
        ++i;
    }
    return r;
}
}  // namespace

namespace interno {
// SQLite translation with the column schema used to place date literals.
QString TraducirSQLite(const QString& sql, const sqltexto::EsquemaColumnas* esquema) {
    return Traductor(Destino::SQLite, esquema).Traducir(sql);
}
// PostgreSQL translation, followed by the text-level rewrite of comparisons with ''.
QString TraducirPostgres(const QString& sql) {
    return DistintoDeVacioPostgres(Traductor(Destino::PostgreSQL).Traducir(sql));
}
}  // namespace interno

// The oracle flag takes precedence over motor. Otherwise the engine's dialect adapts the text.
QString AdaptarSQL(const QString& sql, Motor motor, bool oracle) {
    if (oracle) return Traductor(Destino::Oracle).Traducir(sql);
    return DialectoDe(motor).Adaptar(sql);
}

}  // namespace lumbra
