/*
 * Text, date and INI-encoding helpers behind the single Utilidades() object, all const and without
 * state. Most of them return the input unchanged when the search text is empty or the form is not
 * recognised, instead of failing. The three TextoFecha overloads end in the QDateTime one. Cifrar
 * and Descifrar apply the same Mascara byte, so each undoes the other.
 */
#include "library/base/clsUtilidades.h"

#include <QStringDecoder>

namespace lumbra {

clsUtilidades& Utilidades() {
    static clsUtilidades u;
    return u;
}

QVariant clsUtilidades::ValorCampo(const QVariant& valor) const {
    // Both an invalid and a null QVariant become the empty text, so callers never see a Null.
    if (!valor.isValid() || valor.isNull()) return QVariant(QStringLiteral(""));
    return valor;
}

QString clsUtilidades::FormatoCodigo(const QString& codigo, int ancho) const {
    if (codigo.isEmpty()) return QString(QLatin1String(""));
    // A width of zero or less also lands here and returns the code as it is.
    if (codigo.size() >= ancho) return codigo;
    return QString(ancho - codigo.size(), QLatin1Char(' ')) + codigo;
}

QString clsUtilidades::ConBarra(const QString& ruta) const {
    if (ruta.isEmpty()) return ruta;
    if (ruta.endsWith(QLatin1Char('/'))) return ruta;
    if (ruta.endsWith(QLatin1Char('\\'))) return ruta.left(ruta.size() - 1) + QLatin1Char('/');
    return ruta + QLatin1Char('/');
}

QString clsUtilidades::QuitarCaracter(const QString& texto, const QString& caracter, const QString& reemplazo) const {
    if (caracter.isEmpty()) return texto;
    QString r = texto;
    return r.replace(caracter, reemplazo, Qt::CaseSensitive);
}

QString clsUtilidades::Reemplazar(const QString& texto, const QString& buscar, const QString& reemplazo) const {
    if (buscar.isEmpty()) return texto;
    QString r = texto;
    return r.replace(buscar, reemplazo, Qt::CaseSensitive);
}

QString clsUtilidades::ReemplazarTexto(const QString& texto, const QString& buscar, const QString& reemplazo) const {
    if (buscar.isEmpty()) return texto;
    QString r = texto;
    return r.replace(buscar, reemplazo, Qt::CaseInsensitive);
}

QString clsUtilidades::QuitarNulos(const QString& texto) const {
    QString r = texto;
    return r.remove(QChar(0));
}

QString clsUtilidades::TextoFecha(const QDateTime& fecha) const {
    if (!fecha.isValid()) return QString();
    const QTime t = fecha.time();
    // Any non-zero hour, minute or second adds the time part. Exactly midnight prints the date
    // alone, so a date and the same date at 00:00:00 give the same literal.
    const bool conHora = t.hour() || t.minute() || t.second();
    return QLatin1Char('\'') +
           // fixed separators: a literal for SQL text, whatever the settings
           FormatearFecha(fecha,
                          conHora ? QStringLiteral("dd\\/mm\\/yyyy hh\\:mm\\:ss") : QStringLiteral("dd\\/mm\\/yyyy")) +
           QLatin1Char('\'');
}

QString clsUtilidades::TextoFecha(const QDate& fecha) const { return TextoFecha(QDateTime(fecha, QTime(0, 0))); }

QString clsUtilidades::TextoFecha(const QString& texto) const {
    bool ok = false;
    const QDateTime f = LeerFecha(texto, &ok);
    // When LeerFecha fails, the input comes back unchanged, without apostrophes added.
    return ok ? TextoFecha(f) : texto;
}

QString clsUtilidades::TextoSQL(const QString& texto) const {
    QString r;
    r.reserve(texto.size() + 8);
    for (QChar c : texto) {
        // Control characters below 0x20 are dropped except tab; CR and LF go too, so a multi-line
        // text becomes one line.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) continue;
        if (c == QLatin1Char('\''))
            r += QLatin1String("''");
        else
            r += c;
    }
    // The check is made after trimming, but the untrimmed r is returned, so " a " keeps its
    // blanks; only an all-blank result becomes "".
    if (r.trimmed().isEmpty()) return QString(QLatin1String(""));
    return r;
}

bool clsUtilidades::EnLista(const QString& valor, std::initializer_list<QString> lista) const {
    for (const QString& x : lista)
        if (valor.compare(x, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool clsUtilidades::EnLista(const QString& valor, const QStringList& lista) const {
    for (const QString& x : lista)
        if (valor.compare(x, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString clsUtilidades::AlinearIzquierda(const QString& texto, int ancho) const {
    if (ancho <= 0) return QString(QLatin1String(""));
    if (texto.size() >= ancho) return texto.left(ancho);
    return texto + QString(ancho - texto.size(), QLatin1Char(' '));
}

QString clsUtilidades::AlinearDerecha(const QString& texto, int ancho) const {
    if (ancho <= 0) return QString(QLatin1String(""));
    // A text that is too long keeps its left part, as in AlinearIzquierda: ("12345", 3) gives
    // "123".
    if (texto.size() >= ancho) return texto.left(ancho);
    return QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

bool clsUtilidades::EsVacio(const QString& texto) const { return texto.trimmed().isEmpty(); }

bool clsUtilidades::EsVacio(const QVariant& valor) const {
    if (!valor.isValid() || valor.isNull()) return true;
    // Non-null values go through TextoValor, so a value whose text form is blank counts as empty
    // too.
    return TextoValor(valor).trimmed().isEmpty();
}

int clsUtilidades::CantidadPalabras(const QString& texto) const {
    int n = 0;
    bool enPalabra = false;
    for (QChar c : texto) {
        const bool blanco =
            c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
        // A word is counted at its first non-blank character after a blank or the start: "  a b "
        // gives 2.
        if (!blanco && !enPalabra) ++n;
        enPalabra = !blanco;
    }
    return n;
}

// The INI encoding: UTF-8 bytes, each combined with a position-dependent
// byte, written as hexadecimal after a "~". An obfuscation only.
namespace {
// Position-dependent mask byte. XOR with the same byte twice gives back the original, which is how
// Descifrar reverses Cifrar.
unsigned char Mascara(int i) { return static_cast<unsigned char>((0xA5 + 13 * i) & 0xFF); }
}  // namespace

QString clsUtilidades::Cifrar(const QString& texto) const {
    if (texto.isEmpty()) return QString(QLatin1String(""));
    QByteArray b = texto.toUtf8();
    for (int i = 0; i < b.size(); ++i) b[i] = char(static_cast<unsigned char>(b[i]) ^ Mascara(i));
    // Uppercase hex after a "~", two digits per UTF-8 byte: "ñ" is two bytes and gives five
    // characters.
    return QLatin1Char('~') + QString::fromLatin1(b.toHex().toUpper());
}

QString clsUtilidades::Descifrar(const QString& texto) const {
    // The length check asks for at least one byte and an even digit count, so "~A" and "~ABC" come
    // back unchanged as values typed by hand.
    if (!texto.startsWith(QLatin1Char('~')) || texto.size() < 3 || (texto.size() - 1) % 2 != 0) return texto;
    const QString hex = texto.mid(1);
    for (QChar c : hex)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return texto;
    QByteArray b = QByteArray::fromHex(hex.toLatin1());
    for (int i = 0; i < b.size(); ++i) b[i] = char(static_cast<unsigned char>(b[i]) ^ Mascara(i));
    // A stateless decoder, so hasError reflects only these bytes. Invalid UTF-8 after unmasking is
    // treated as a plain value and returned as it is.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString r = utf8.decode(b);
    return utf8.hasError() ? texto : r;
}

}  // namespace lumbra
