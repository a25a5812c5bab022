/*
 * Parses the report's small text languages with one character reader and evaluates what they
 * yield. A selection text goes through Expresion, Conjuncion and Primario into a tree of
 * NodoSeleccion, and CondicionSQL turns that tree into a bracketed WHERE with "?" placeholders,
 * appending the values in the same order. A condition text becomes alternatives of conjunctions of
 * comparisons. Evaluar compares two values as numbers when both read as numbers, and otherwise as
 * case-insensitive text. Every parse failure goes through Fallo, which raises ErrorLibreria with
 * ErrorReporte and the unread rest of the text.
 */
#include "library/reporte/Expresiones.h"

#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Definicion.h"

#include <cmath>

namespace lumbra::reporte {

namespace {

// The message quotes the whole text and, when something is left after pos, up to 60 characters of
// that rest, trimmed; with pos at the end the brackets hold only the reason.
[[noreturn]] void Fallo(const QString& que, const QString& texto, int pos, const QString& porque) {
    const QString resto = texto.mid(pos).trimmed();
    throw ErrorLibreria{
        ErrorReporte,
        QStringLiteral("%1 no se puede leer: \"%2\" (%3%4)")
            .arg(que, texto, porque,
                 resto.isEmpty() ? QString() : QStringLiteral(" en \"") + resto.left(60) + QLatin1Char('"')),
        QStringLiteral("Reporte")};
}

// Reader over one text, shared by the selection and the conditions.
struct Lector {
    // A reference, so the text must outlive the reader; each entry point builds the reader over
    // its own parameter, which lives through the call.
    const QString& t;
    QString que;
    // Current position: each reading method skips blanks, then moves p past what it consumed; an
    // error shows the text from p on, so some failures reset p first.
    int p = 0;

    void Blancos() {
        while (p < t.size() && t[p].isSpace()) ++p;
    }
    bool Fin() {
        Blancos();
        return p >= t.size();
    }
    [[noreturn]] void Error(const QString& porque) { Fallo(que, t, p, porque); }
    // Only peeks; callers step past the matched character themselves.
    bool Ver(QChar c) {
        Blancos();
        return p < t.size() && t[p] == c;
    }
    // A keyword (any case) followed by something that is not a letter or digit.
    bool Palabra(QLatin1StringView w) {
        Blancos();
        if (p + w.size() > t.size()) return false;
        if (QStringView(t).mid(p, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const int f = p + int(w.size());
        // A keyword must end at a non-letter, so "and" does not match the start of "android",
        // where 'r' follows.
        if (f < t.size() && (t[f].isLetterOrNumber() || t[f] == QLatin1Char('_'))) return false;
        p = f;
        return true;
    }
    // "{VISTA.CAMPO}": returns view and field, trimmed.
    void Campo(QString& vista, QString& campo) {
        Blancos();
        if (!Ver(QLatin1Char('{'))) Error(QStringLiteral("se esperaba un campo {VISTA.CAMPO}"));
        // The first "}" after the brace closes the field, so a name cannot hold "}".
        const int cierre = t.indexOf(QLatin1Char('}'), p);
        if (cierre < 0) Error(QStringLiteral("falta la llave de cierre"));
        const QString dentro = t.mid(p + 1, cierre - p - 1);
        const int punto = dentro.indexOf(QLatin1Char('.'));
        // Without a "." both names are empty, which NombreValido rejects; "{A.B.C}" splits into
        // "A" and "B.C", and the "." in the field makes it fail too.
        vista = punto < 0 ? QString() : dentro.left(punto).trimmed();
        campo = punto < 0 ? QString() : dentro.mid(punto + 1).trimmed();
        if (!NombreValido(vista) || !NombreValido(campo))
            Error(QStringLiteral("campo no válido {") + dentro + QLatin1Char('}'));
        p = cierre + 1;
    }
    // 'text' with '' inside as one apostrophe.
    QString Literal() {
        Blancos();
        if (!Ver(QLatin1Char('\''))) Error(QStringLiteral("se esperaba un texto entre apóstrofos"));
        ++p;
        QString r;
        // "'it''s'" reads as it's; reaching the end before a lone apostrophe raises.
        for (;;) {
            if (p >= t.size()) Error(QStringLiteral("falta el apóstrofo de cierre"));
            if (t[p] == QLatin1Char('\'')) {
                if (p + 1 < t.size() && t[p + 1] == QLatin1Char('\'')) {
                    r += QLatin1Char('\'');
                    p += 2;
                    continue;
                }
                ++p;
                return r;
            }
            r += t[p++];
        }
    }
    bool EsInicioNumero() {
        Blancos();
        if (p >= t.size()) return false;
        const QChar c = t[p];
        // "-5", ".5" and "-.5" start a number, "-x" does not; "-" alone also fails, since it needs
        // a following character.
        return c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && p + 1 < t.size() &&
                               (t[p + 1].isDigit() || t[p + 1] == QLatin1Char('.')));
    }
    // A number: optional "-", digits, optional "." and digits.
    QVariant Numero() {
        Blancos();
        const int ini = p;
        if (p < t.size() && t[p] == QLatin1Char('-')) ++p;
        int digitos = 0;
        while (p < t.size() && t[p].isDigit()) ++p, ++digitos;
        bool decimal = false;
        if (p < t.size() && t[p] == QLatin1Char('.')) {
            decimal = true;
            ++p;
            while (p < t.size() && t[p].isDigit()) ++p, ++digitos;
        }
        if (digitos == 0) {
            p = ini;
            Error(QStringLiteral("se esperaba un número"));
        }
        // "12abc" is rejected as a whole rather than read as 12 followed by "abc".
        if (p < t.size() && (t[p].isLetter() || t[p] == QLatin1Char('_'))) {
            p = ini;
            Error(QStringLiteral("número no válido"));
        }
        const QString s = t.mid(ini, p - ini);
        bool ok = false;
        if (!decimal) {
            const qlonglong v = s.toLongLong(&ok);
            if (ok) return v;
        }
        const double d = s.toDouble(&ok);
        if (!ok || !std::isfinite(d)) {
            p = ini;
            Error(QStringLiteral("número no válido"));
        }
        return d;
    }
};

// ---- Selection ------------------------------------------------------------

NodoSeleccion Expresion(Lector& l);

// Either a bracketed expression or a term "{V.F} = 'text'" or "{V.F} = number"; "=" is the only
// comparison a selection has.
NodoSeleccion Primario(Lector& l) {
    if (l.Ver(QLatin1Char('('))) {
        ++l.p;
        NodoSeleccion n = Expresion(l);
        if (!l.Ver(QLatin1Char(')'))) l.Error(QStringLiteral("falta el paréntesis de cierre"));
        ++l.p;
        return n;
    }
    NodoSeleccion n;
    l.Campo(n.vista, n.campo);
    if (!l.Ver(QLatin1Char('='))) l.Error(QStringLiteral("se esperaba \"=\""));
    ++l.p;
    if (l.Ver(QLatin1Char('\'')))
        n.valor = l.Literal();
    else if (l.EsInicioNumero())
        n.valor = l.Numero();
    else
        l.Error(QStringLiteral("se esperaba un texto entre apóstrofos o un número"));
    return n;
}

// One or more `parte` joined by `palabra`, as one node of `tipo`; a single
// one is that part itself.
NodoSeleccion Serie(Lector& l, NodoSeleccion::Tipo tipo, QLatin1StringView palabra, NodoSeleccion (*parte)(Lector&)) {
    NodoSeleccion n;
    n.tipo = tipo;
    n.hijos.push_back(parte(l));
    while (l.Palabra(palabra)) n.hijos.push_back(parte(l));
    if (n.hijos.size() == 1) return std::move(n.hijos.front());
    return n;
}

// "and" binds tighter than "or" because Conjuncion is the part of Expresion: "A or B and C" gives
// O[A, Y[B, C]].
NodoSeleccion Conjuncion(Lector& l) { return Serie(l, NodoSeleccion::Y, QLatin1StringView("and"), Primario); }

NodoSeleccion Expresion(Lector& l) { return Serie(l, NodoSeleccion::O, QLatin1StringView("or"), Conjuncion); }

// ---- Conditions -------------------------------------------------------------

Operando LeerOperando(Lector& l) {
    Operando o;
    if (l.Ver(QLatin1Char('{'))) {
        const int ini = l.p;
        const int cierre = l.t.indexOf(QLatin1Char('}'), ini);
        if (cierre < 0) l.Error(QStringLiteral("falta la llave de cierre"));
        const QString dentro = l.t.mid(ini + 1, cierre - ini - 1).trimmed();
        // The test is on the trimmed inside, so "{ @X }" is the formula X and "{=T}" the total T;
        // anything else is read as a field.
        if (dentro.startsWith(QLatin1Char('@')) || dentro.startsWith(QLatin1Char('='))) {
            o.tipo = dentro.startsWith(QLatin1Char('@')) ? Operando::Formula : Operando::Total;
            o.nombre = dentro.mid(1).trimmed();
            if (o.nombre.isEmpty()) l.Error(QStringLiteral("falta el nombre"));
            l.p = cierre + 1;
            return o;
        }
        o.tipo = Operando::Campo;
        l.Campo(o.vista, o.nombre);
        return o;
    }
    if (l.Ver(QLatin1Char('\''))) {
        o.tipo = Operando::Texto;
        o.texto = l.Literal();
        return o;
    }
    if (l.EsInicioNumero()) {
        o.tipo = Operando::Numero;
        // A number operand is always kept as a double, even when written without ".".
        o.numero = l.Numero().toDouble();
        return o;
    }
    l.Error(QStringLiteral("se esperaba un campo, una fórmula, un texto o un número"));
}

Comparacion LeerComparacion(Lector& l) {
    Comparacion c;
    c.izq = LeerOperando(l);
    l.Blancos();
    // Matches at p with no blank skipping, which is why Blancos runs first; "<>", "<=" and ">="
    // are tried before "=", "<" and ">" so that "<=" is not read as "<" and then "=".
    auto sigue = [&](const char* s) {
        const QLatin1StringView v(s);
        if (QStringView(l.t).mid(l.p, v.size()) == v) {
            l.p += int(v.size());
            return true;
        }
        return false;
    };
    if (sigue("<>"))
        c.op = Comparacion::Distinto;
    else if (sigue("<="))
        c.op = Comparacion::MenorIgual;
    else if (sigue(">="))
        c.op = Comparacion::MayorIgual;
    else if (sigue("="))
        c.op = Comparacion::Igual;
    else if (sigue("<"))
        c.op = Comparacion::Menor;
    else if (sigue(">"))
        c.op = Comparacion::Mayor;
    else
        l.Error(QStringLiteral("se esperaba una comparación (= <> < <= > >=)"));
    c.der = LeerOperando(l);
    return c;
}

// Value of an operand read as a number, when it is one.
bool ComoNumero(const QVariant& v, double& n) {
    // Null or invalid values are never numbers; numeric types and Moneda convert directly, and a
    // text only when EsNumerico accepts it.
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::Long: n = v.toDouble(); return true;
        default: break;
    }
    if (v.userType() == qMetaTypeId<Moneda>()) {
        n = v.value<Moneda>().ToDouble();
        return true;
    }
    const QString s = v.toString().trimmed();
    if (!EsNumerico(s)) return false;
    n = ValorMoneda(s).ToDouble();
    return true;
}

int Comparar(const QVariant& a, const QVariant& b) {
    double x = 0, y = 0;
    // With both sides numeric, "10" against 9 gives 1; otherwise text is compared, so null equals
    // '' and 'abc' equals 'ABC'.
    if (ComoNumero(a, x) && ComoNumero(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
    const QString s = (a.isValid() && !a.isNull()) ? TextoValor(a).trimmed() : QString();
    const QString t = (b.isValid() && !b.isNull()) ? TextoValor(b).trimmed() : QString();
    const int c = s.compare(t, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::unique_ptr<NodoSeleccion> LeerSeleccion(const QString& texto) {
    // Blank means no restriction; anything left after the expression raises "texto de más".
    if (texto.trimmed().isEmpty()) return nullptr;
    Lector l{texto, QStringLiteral("La fórmula de selección")};
    auto n = std::make_unique<NodoSeleccion>(Expresion(l));
    if (!l.Fin()) l.Error(QStringLiteral("texto de más"));
    return n;
}

// Depth-first, left to right, so values follow their placeholders: Y[{V.A}='x', O[{V.B}=1,
// {V.C}=2]] gives "(A = ? AND (B = ? OR C = ?))", with the column texts supplied by `columna`, and
// the values x, 1, 2.
QString CondicionSQL(const NodoSeleccion& nodo, const std::function<QString(const QString&, const QString&)>& columna,
                     QVariantList& valores) {
    if (nodo.tipo == NodoSeleccion::Termino) {
        valores.append(nodo.valor);
        return columna(nodo.vista, nodo.campo) + QStringLiteral(" = ?");
    }
    QStringList partes;
    for (const NodoSeleccion& h : nodo.hijos) partes.append(CondicionSQL(h, columna, valores));
    return QLatin1Char('(') +
           partes.join(nodo.tipo == NodoSeleccion::Y ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
           QLatin1Char(')');
}

bool LeerItemOrden(const QString& texto, ItemOrden& item) {
    if (texto.trimmed().isEmpty()) return false;
    Lector l{texto, QStringLiteral("El orden")};
    l.Blancos();
    // The sign is required; Ver does not consume it, so p steps past it below.
    if (l.Ver(QLatin1Char('+')))
        item.descendente = false;
    else if (l.Ver(QLatin1Char('-')))
        item.descendente = true;
    else
        l.Error(QStringLiteral("se esperaba \"+\" o \"-\""));
    ++l.p;
    l.Campo(item.vista, item.campo);
    if (!l.Fin()) l.Error(QStringLiteral("texto de más"));
    return true;
}

bool LeerFormula(const QString& texto, QString& nombre, QString& valor) {
    if (texto.trimmed().isEmpty()) return false;
    // The first "=" splits, so "A = 'x=y'" gives the name A and the value x=y.
    const int igual = texto.indexOf(QLatin1Char('='));
    nombre = igual < 0 ? QString() : texto.left(igual).trimmed();
    if (igual < 0 || nombre.isEmpty())
        throw ErrorLibreria{
            ErrorReporte,
            QStringLiteral("La fórmula no se puede leer: \"%1\" (se esperaba Nombre = 'valor')").arg(texto),
            QStringLiteral("Reporte")};
    const QString resto = texto.mid(igual + 1);
    const int a = resto.indexOf(QLatin1Char('\''));
    const int b = resto.lastIndexOf(QLatin1Char('\''));
    // With one apostrophe, a equals b, so "A='x" keeps the trimmed rest "'x", apostrophe included.
    valor = (a >= 0 && b > a) ? resto.mid(a + 1, b - a - 1) : resto.trimmed();
    return true;
}

std::shared_ptr<Condicion> LeerCondicion(const QString& texto) {
    // Unlike a selection, a blank condition is not accepted: LeerComparacion raises at once.
    Lector l{texto, QStringLiteral("La condición")};
    auto c = std::make_shared<Condicion>();
    std::vector<Comparacion> y{LeerComparacion(l)};
    for (;;) {
        // "and"/"y" extend the current conjunction and "or"/"o" close it and start the next, so "a
        // and b or c" gives [[a, b], [c]].
        if (l.Palabra(QLatin1StringView("and")) || l.Palabra(QLatin1StringView("y"))) {
            y.push_back(LeerComparacion(l));
        } else if (l.Palabra(QLatin1StringView("or")) || l.Palabra(QLatin1StringView("o"))) {
            c->o.push_back(std::move(y));
            y = {LeerComparacion(l)};
        } else {
            break;
        }
    }
    c->o.push_back(std::move(y));
    if (!l.Fin()) l.Error(QStringLiteral("texto de más"));
    return c;
}

bool Evaluar(const Condicion& c, const ValorOperando& valor) {
    // Literals give their own values; fields, formulas and totals are asked of the callback, only
    // for comparisons actually reached.
    auto val = [&](const Operando& o) -> QVariant {
        if (o.tipo == Operando::Texto) return o.texto;
        if (o.tipo == Operando::Numero) return o.numero;
        return valor(o);
    };
    // Alternatives are tried in order: the first whose comparisons all hold gives true, and a
    // conjunction stops at its first failing comparison.
    for (const auto& y : c.o) {
        bool todas = true;
        for (const Comparacion& k : y) {
            const int r = Comparar(val(k.izq), val(k.der));
            bool ok = false;
            switch (k.op) {
                case Comparacion::Igual: ok = r == 0; break;
                case Comparacion::Distinto: ok = r != 0; break;
                case Comparacion::Menor: ok = r < 0; break;
                case Comparacion::MenorIgual: ok = r <= 0; break;
                case Comparacion::Mayor: ok = r > 0; break;
                case Comparacion::MayorIgual: ok = r >= 0; break;
            }
            if (!ok) {
                todas = false;
                break;
            }
        }
        if (todas) return true;
    }
    return false;
}

}  // namespace lumbra::reporte
