// What each engine needs to compare text as SQL Server's default collation
// does (letter case and trailing blanks ignored; code columns also ignore
// leading blanks).
#include "library/base/ErroresRuntime.h"
#include "library/datos/Internos.h"

#include <QDateTime>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace lumbra {

namespace interno {

namespace {

// Length without trailing blanks.
int SinBlancosFinales(const unsigned char* s, int n) {
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

int CompararSinCaso(const unsigned char* a, int na, const unsigned char* b, int nb) {
    // Joins, index seeks and groupings compare codes that share long equal
    // runs ("000100000001X"): those bytes are passed over before any case
    // is looked at.
    const int n = na < nb ? na : nb;
    int i = 0;
    // eight bytes at a time while they are equal
    while (i + 8 <= n) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
        i += 8;
    }
    for (;;) {
        while (i < n && a[i] == b[i]) ++i;
        if (i == n) return na == nb ? 0 : (na < nb ? -1 : 1);
        unsigned char x = a[i], y = b[i];
        if ((x | y) & 0x80) {
            // beyond ASCII: compare the rest as Unicode text, case folded,
            // from the first byte of the character that differs
            while (i > 0 && (a[i] & 0xC0) == 0x80) --i;
            const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a + i), na - i);
            const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b + i), nb - i);
            const int r = sa.compare(sb, Qt::CaseInsensitive);
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
        ++i;
    }
}

int ColacionTexto(void*, int na, const void* a, int nb, const void* b) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    return CompararSinCaso(x, SinBlancosFinales(x, na), y, SinBlancosFinales(y, nb));
}

int ColacionCodigo(void*, int na, const void* a, int nb, const void* b) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    na = SinBlancosFinales(x, na);
    nb = SinBlancosFinales(y, nb);
    while (na > 0 && *x == ' ') {
        ++x;
        --na;
    }
    while (nb > 0 && *y == ' ') {
        ++y;
        --nb;
    }
    return CompararSinCaso(x, na, y, nb);
}

// SQL Server's LIKE: % any run, _ one character, letter case ignored, the
// value's trailing blanks ignored; an optional escape character.
// Greedy with one remembered "%": when a later piece fails, only the last
// "%" seen takes one more character. An earlier "%" never needs to, since
// the last one can take anything the earlier could, so a pattern of many
// words costs at most the pattern's length times the value's, never one
// retry per combination.
bool Coincide(const QChar* p, const QChar* pf, const QChar* s, const QChar* sf, QChar escape, bool hayEscape) {
    const QChar* ultimoP = nullptr;  // the pattern just after the last "%"
    const QChar* ultimoS = nullptr;  // where that "%" starts taking characters
    while (s < sf) {
        if (p < pf) {
            const QChar c = *p;
            if (c == u'%' && !(hayEscape && c == escape && p + 1 < pf)) {
                while (p < pf && *p == u'%') ++p;
                if (p == pf) return true;
                ultimoP = p;
                ultimoS = s;
                continue;
            }
            const bool escapado = hayEscape && c == escape && p + 1 < pf;
            const QChar literal = escapado ? p[1] : c;
            if ((!escapado && c == u'_') || literal.toCaseFolded() == s->toCaseFolded()) {
                p += escapado ? 2 : 1;
                ++s;
                continue;
            }
        }
        if (!ultimoP) return false;
        p = ultimoP;
        s = ++ultimoS;
    }
    while (p < pf && *p == u'%' && !(hayEscape && escape == u'%' && p + 1 < pf)) ++p;
    return p == pf;
}

void FuncionLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* patron = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* valor = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    int nv = sqlite3_value_bytes(argv[1]);
    while (nv > 0 && valor[nv - 1] == ' ') --nv;
    QChar escape;
    bool hayEscape = false;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const QString e = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
        if (e.size() == 1) {
            escape = e[0];
            hayEscape = true;
        }
    }
    const QString p = QString::fromUtf8(patron, np);
    const QString v = QString::fromUtf8(valor, nv);
    sqlite3_result_int(ctx, Coincide(p.constData(), p.constData() + p.size(), v.constData(), v.constData() + v.size(),
                                     escape, hayEscape)
                                ? 1
                                : 0);
}

void FuncionCaso(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool mayusculas = sqlite3_user_data(ctx) != nullptr;
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const QByteArray r = (mayusculas ? QString::fromUtf8(t, n).toUpper() : QString::fromUtf8(t, n).toLower()).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// "+" between two names whose types the text does not show: SQL Server joins
// two texts and adds anything else (a text taken as a number).
void FuncionMas(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if ((ta == SQLITE_TEXT || ta == SQLITE_BLOB) && (tb == SQLITE_TEXT || tb == SQLITE_BLOB)) {
        QByteArray r(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
        r.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
        sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        return;
    }
    auto numero = [&](sqlite3_value* v, int tipo, bool& entero, sqlite3_int64& i, double& d) {
        if (tipo == SQLITE_INTEGER) {
            entero = true;
            i = sqlite3_value_int64(v);
            d = double(i);
            return true;
        }
        if (tipo == SQLITE_FLOAT) {
            entero = false;
            d = sqlite3_value_double(v);
            return true;
        }
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))).trimmed();
        bool ok = false;
        i = t.toLongLong(&ok);
        if (ok) {
            entero = true;
            d = double(i);
            return true;
        }
        d = t.toDouble(&ok);
        entero = false;
        return ok;
    };
    bool ea = false, eb = false;
    sqlite3_int64 ia = 0, ib = 0;
    double da = 0, db = 0;
    if (!numero(argv[0], ta, ea, ia, da) || !numero(argv[1], tb, eb, ib, db)) {
        sqlite3_result_error(ctx, "Conversion failed when converting a text value to a number.", -1);
        return;
    }
    if (ea && eb)
        sqlite3_result_int64(ctx, ia + ib);
    else
        sqlite3_result_double(ctx, da + db);
}

// FN_SOLO_FECHA: the date part of a date and time kept as ISO text (the
// suite's function of the same name on the other engines); Null stays Null,
// a value that is no date is returned as it came.
void FuncionSoloFecha(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    QDateTime f;
    if (!LeerFechaSQLite(t, f)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QByteArray r = TextoFechaSQLite(QVariant(f.date())).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// ss_redondear(x, n): ROUND(x, n) for 1 <= n <= 8, as a REAL or as the text
// that ROUND itself reads back (the caller casts it to REAL). ROUND writes
// every value with printf and parses it again, allocating twice: a
// twentieth of the work-order cross-tab's instructions. Here a value below
// 10^9 (its digits well inside a double's) that lies clearly off the
// halfway point between two steps of 10^-n is
// taken to its nearest step and divided as ROUND's parser does (trailing
// zeros dropped, the quotient taken in long double), which gives the same
// double; any other value gets ROUND's printf text back, so a halfway value
// rounds exactly as ROUND rounds it.
void FuncionRedondear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    static const long double kPotencias[] = {1.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L};
    const double x = sqlite3_value_double(argv[0]);
    const int n = sqlite3_value_int(argv[1]);
    if (n < 1 || n > 8) {
        sqlite3_result_error(ctx, "ss_redondear: between 1 and 8 decimals", -1);
        return;
    }
    // ROUND leaves alone a value beyond 2^52, which has no fraction.
    if (std::fabs(x) > 4503599627370496.0) {
        sqlite3_result_double(ctx, x);
        return;
    }
    const double escalado = x * double(kPotencias[n]);
    const double paso = std::round(escalado);
    if (std::fabs(x) < 1e9 && std::fabs(escalado - paso) < 0.25) {
        auto cifras = static_cast<std::int64_t>(paso);
        if (cifras == 0) {
            // ROUND prints a negative value's sign, even when every digit
            // left is zero, and reads it back as minus zero
            sqlite3_result_double(ctx, x < 0 ? -0.0 : 0.0);
            return;
        }
        int decimales = n;
        while (decimales > 0 && cifras % 10 == 0) {
            cifras /= 10;
            --decimales;
        }
        sqlite3_result_double(ctx, double(static_cast<long double>(cifras) / kPotencias[decimales]));
        return;
    }
    char* texto = sqlite3_mprintf("%.*f", n, x);
    if (!texto) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_text(ctx, texto, -1, sqlite3_free);
}

}  // namespace

void PrepararSQLite() {
    // SQLite keeps its memory statistics behind one lock of the whole
    // process; a search and its lookups read on two connections at once, and
    // the two threads spent a tenth of their time on that lock. Nothing here
    // reads the statistics. Only possible before SQLite starts (the first
    // connection of the process); later calls change nothing.
    static const bool hecho = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)hecho;
}

bool RegistrarFuncionesSQLite(sqlite3* db) {
    if (!db) return false;
    bool ok = sqlite3_create_collation_v2(db, "SSTEXTO", SQLITE_UTF8, nullptr, ColacionTexto, nullptr) == SQLITE_OK;
    ok = sqlite3_create_collation_v2(db, "SSCODIGO", SQLITE_UTF8, nullptr, ColacionCodigo, nullptr) == SQLITE_OK && ok;
    // upper tells itself from lower by its user data
    static int marca = 1;
    static const struct {
        const char* nombre;
        int argumentos;
        void* datos;
        void (*funcion)(sqlite3_context*, int, sqlite3_value**);
    } funciones[] = {
        {"like", 2, nullptr, FuncionLike},
        {"like", 3, nullptr, FuncionLike},
        {"upper", 1, &marca, FuncionCaso},
        {"lower", 1, nullptr, FuncionCaso},
        {"ss_mas", 2, nullptr, FuncionMas},
        {"ss_redondear", 2, nullptr, FuncionRedondear},
        {"fn_solo_fecha", 1, nullptr, FuncionSoloFecha},
    };
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (const auto& f : funciones)
        ok = sqlite3_create_function_v2(db, f.nombre, f.argumentos, flags, f.datos, f.funcion, nullptr, nullptr,
                                        nullptr) == SQLITE_OK &&
             ok;
    return ok;
}

QString TextoFechaSQLite(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
        default: return QString();
    }
}

bool LeerFechaSQLite(const QString& s, QDateTime& salida) {
    // "YYYY-MM-DD HH:MM:SS", optionally with fractions or a "T"; or "YYYY-MM-DD".
    // Every date field of every record read passes here, so the digits are
    // taken in place rather than through substrings.
    const int n = int(s.size());
    if (n != 10 && n < 19) return false;
    const QChar* c = s.constData();
    auto d = [&](int i) { return c[i].unicode() >= '0' && c[i].unicode() <= '9'; };
    auto cifra = [&](int i) { return int(c[i].unicode() - '0'); };
    auto dos = [&](int i) { return cifra(i) * 10 + cifra(i + 1); };
    if (!(d(0) && d(1) && d(2) && d(3) && c[4] == u'-' && d(5) && d(6) && c[7] == u'-' && d(8) && d(9))) return false;
    const QDate f(dos(0) * 100 + dos(2), dos(5), dos(8));
    if (n == 10) {
        if (!f.isValid()) return false;
        salida = QDateTime(f, QTime(0, 0));
        return true;
    }
    if (!((c[10] == u' ' || c[10] == u'T') && d(11) && d(12) && c[13] == u':' && d(14) && d(15) && c[16] == u':' &&
          d(17) && d(18)))
        return false;
    if (n > 19 && c[19] != u'.') return false;
    // Milliseconds: the first three figures of the fraction, padded with
    // zeros; a fraction that is not all figures counts as none.
    int ms = 0;
    if (n > 20) {
        const int cifras = std::min(n - 20, 3);
        bool todas = true;
        for (int i = 0; i < cifras; ++i) todas = todas && d(20 + i);
        if (todas) {
            for (int i = 0; i < 3; ++i) ms = ms * 10 + (i < cifras ? cifra(20 + i) : 0);
        } else {
            ms = int(s.mid(20, 3).leftJustified(3, u'0').toInt());
        }
    }
    const QTime h(dos(11), dos(14), dos(17), ms);
    if (!f.isValid() || !h.isValid()) return false;
    salida = QDateTime(f, h);
    return true;
}

}  // namespace interno

void PrepararMotor(clsDatos& datos) {
    if (!datos.Conectado()) LanzarErrorRuntime(ErrConexionCerrada, QString(), QStringLiteral("PrepararMotor"));
    const Dialecto& dialecto = DialectoDe(datos.MotorActual());
    const QStringList sentencias = dialecto.SentenciasPreparacion();
    QSqlDatabase db = datos.BaseQt();
    for (const QString& s : sentencias) {
        interno::Trazar("RUN> ", s, QString());
        QSqlQuery q(db);
        if (!q.exec(s)) {
            const ErrorDatos e = dialecto.Error(q.lastError());
            throw ErrorLibreria{e.Numero, e.Descripcion, QStringLiteral("PrepararMotor")};
        }
    }
}

}  // namespace lumbra
