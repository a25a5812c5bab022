/*
 * Turns dates into text without local-time conversions and reads ISO date texts back. TextoDia
 * keeps a per-thread table of short-date texts keyed by Julian day. The table is dropped when the
 * regional short-date pattern or separator changes, or once it passes 100000 entries. TextoDiaHora
 * builds on it, adding " hh:mm:ss" with the regional time separator. LeerValorFecha sends date
 * values and ISO texts through these two and other values to their standard text.
 */
#include "workorders/busqueda/TextoFechas.h"

#include "library/base/Regional.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace lumbra {

namespace {

// The short dates written so far, valid while the regional date settings
// they were written with stay.
struct CacheDias {
    // The short-date pattern the cached texts were written with.
    QString patron;
    QChar separador;
    QHash<qint64, QString> textos;
};

// thread_local gives each thread its own table, so no locking is needed.
CacheDias& Cache() {
    thread_local CacheDias c;
    return c;
}

// Callers check the characters are digits first, e.g. Digitos("12:34", 3, 2) gives 34.
int Digitos(const QString& s, int desde, int cuantos) {
    int n = 0;
    for (int i = desde; i < desde + cuantos; ++i) n = n * 10 + (s[i].unicode() - '0');
    return n;
}

}  // namespace

QString TextoDia(const QDate& dia) {
    if (!dia.isValid()) return QString();
    CacheDias& c = Cache();
    const ConfiguracionRegional& reg = Regional();
    // The settings' texts are shared with the cache's while they stay.
    if (!c.patron.isSharedWith(reg.FechaCorta) || c.separador != reg.SeparadorFecha) {
        // The check above fails on equal texts that are no longer shared. The cached texts are
        // kept unless the pattern or separator really differ. Re-assigning shares the texts again,
        // so later calls skip this block.
        if (c.patron != reg.FechaCorta || c.separador != reg.SeparadorFecha) c.textos.clear();
        c.patron = reg.FechaCorta;
        c.separador = reg.SeparadorFecha;
    }
    const qint64 clave = dia.toJulianDay();
    auto it = c.textos.constFind(clave);
    if (it != c.textos.constEnd()) return *it;
    const QString t = TextoFechaCorta(dia);
    // Clearing the whole table bounds its memory on very long loads.
    if (c.textos.size() > 100000) c.textos.clear();
    c.textos.insert(clave, t);
    return t;
}

QString TextoDiaHora(const QDate& dia, const QTime& hora) {
    QString d = TextoDia(dia);
    if (!hora.isValid()) return d;
    // Milliseconds are dropped, so 00:00:00.500 counts as midnight and gives the day's text alone.
    const int segundos = hora.msecsSinceStartOfDay() / 1000;
    if (segundos == 0) return d;
    // The day's text and " hh:mm:ss", written at once.
    const int h = segundos / 3600, m = segundos / 60 % 60, sg = segundos % 60;
    const char16_t sep = Regional().SeparadorHora.unicode();
    // The 9 extra characters are a blank, two separators and six digits. An hour is below 24, so
    // two digits always suffice.
    QString r(d.size() + 9, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(r.data());
    std::copy_n(reinterpret_cast<const char16_t*>(d.constData()), d.size(), p);
    p += d.size();
    const char16_t cola[9] = {u' ', char16_t(u'0' + h / 10),  char16_t(u'0' + h % 10),
                              sep,  char16_t(u'0' + m / 10),  char16_t(u'0' + m % 10),
                              sep,  char16_t(u'0' + sg / 10), char16_t(u'0' + sg % 10)};
    std::copy_n(cola, 9, p);
    return r;
}

bool LeerFechaIso(const QString& s, QDate& dia, QTime& hora) {
    const int n = int(s.size());
    // Accepted lengths: 10 for a date alone, 16 for hh:mm, 19 with seconds, and up to 26 with up
    // to six fraction digits.
    if (n != 10 && (n < 16 || n > 26)) return false;
    auto digito = [&](int i) { return s[i].unicode() >= '0' && s[i].unicode() <= '9'; };
    if (!(digito(0) && digito(1) && digito(2) && digito(3) && s[4] == QLatin1Char('-') && digito(5) && digito(6) &&
          s[7] == QLatin1Char('-') && digito(8) && digito(9)))
        return false;
    const QDate d(Digitos(s, 0, 4), Digitos(s, 5, 2), Digitos(s, 8, 2));
    if (!d.isValid()) return false;
    QTime t(0, 0);
    if (n > 10) {
        if (!((s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T')) && digito(11) && digito(12) &&
              s[13] == QLatin1Char(':') && digito(14) && digito(15)))
            return false;
        int segundos = 0, ms = 0;
        if (n > 16) {
            if (n < 19 || s[16] != QLatin1Char(':') || !digito(17) || !digito(18)) return false;
            segundos = Digitos(s, 17, 2);
            if (n > 19) {
                if (s[19] != QLatin1Char('.')) return false;
                int k = 0;
                for (int i = 20; i < n; ++i) {
                    if (!digito(i)) return false;
                    // Only the first three fraction digits count: ".5" gives 5, padded below to
                    // 500 ms; ".123456" gives 123.
                    if (k < 3) ms = ms * 10 + (s[i].unicode() - '0'), ++k;
                }
                while (k++ < 3) ms *= 10;
            }
        }
        // An out-of-range time such as 25:00 fails here and returns false.
        t = QTime(Digitos(s, 11, 2), Digitos(s, 14, 2), segundos, ms);
        if (!t.isValid()) return false;
    }
    // The outputs are written only on success, so a failed read leaves the caller's values as they
    // were.
    dia = d;
    hora = t;
    return true;
}

ValorFechaTexto LeerValorFecha(const QVariant& v) {
    ValorFechaTexto r;
    if (v.isNull() || !v.isValid()) return r;
    switch (v.typeId()) {
        case QMetaType::QString: {
            const QString s = v.toString();
            if (LeerFechaIso(s, r.Dia, r.Hora))
                r.Texto = TextoDiaHora(r.Dia, r.Hora);
            else
                r.Texto = s;
            return r;
        }
        case QMetaType::QDateTime: {
            const QDateTime d = v.toDateTime();
            r.Dia = d.date();
            r.Hora = d.time();
            r.Texto = TextoDiaHora(r.Dia, r.Hora);
            return r;
        }
        case QMetaType::QDate:
            r.Dia = v.toDate();
            // A plain date gets midnight, so its text is the short date alone.
            r.Hora = QTime(0, 0);
            r.Texto = TextoDia(r.Dia);
            return r;
        case QMetaType::Double: {
            // An amount with at most four decimals (the common case) is written
            // exactly as the standard conversion writes it, without the general
            // real-number formatting.
            const double d = v.toDouble();
            if (std::isfinite(d) && std::fabs(d) < 1e11) {
                const Moneda m = Moneda::DesdeDouble(d);
                // A value the conversion changes fails this comparison and takes the general
                // formatting below.
                if (m.ToDouble() == d) {
                    r.Texto = m.Texto();
                    return r;
                }
            }
            r.Texto = TextoValor(v);
            return r;
        }
        default: r.Texto = TextoValor(v); return r;
    }
}

}  // namespace lumbra
