/*
 * A small INI layer over plain text. LeerTextoIni loads a file as text, ValorIni scans that text
 * line by line for a key inside a section, and FijarValorIni returns the text with one key set.
 * Both scanners share Lineas, which turns CR LF and a lone CR into LF, Seccion, which recognizes
 * bracketed headers, and EsComentario, which marks lines starting with ';' or '#'. Section and key
 * names compare ignoring case and surrounding blanks.
 */
#include "library/base/ArchivoIni.h"

#include "library/base/ArchivoTexto.h"
#include "library/base/ConversionVB.h"

#include <QFile>
#include <QStringDecoder>

namespace lumbra::detalle {

QString LeerTextoIni(const QString& ruta, bool* ok) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return QString();
    }
    QByteArray b = f.readAll();
    if (ok) *ok = true;
    // These three leading bytes are dropped before decoding, so they never become part of the
    // first line's text.
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8.decode(b);
    // The stateless decoder sees all the bytes in one call, so any invalid sequence sets hasError
    // and the whole file is decoded as Windows-1252 instead.
    if (!utf8.hasError()) return t;
    return DecodificarWindows1252(b);
}

namespace {
QStringList Lineas(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// The section name when the line is a section header, else a null text.
QString Seccion(const QString& linea) {
    const QString l = linea.trimmed();
    if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) return l.mid(1, l.size() - 2).trimmed();
    return QString();
}

bool EsComentario(const QString& l) {
    const QString t = l.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

}  // namespace

QString ValorIni(const QString& texto, const QString& seccion, const QString& clave, bool* encontrado) {
    if (encontrado) *encontrado = false;
    bool enSeccion = false;
    for (const QString& linea : Lineas(texto)) {
        const QString s = Seccion(linea);
        // A header switches the scan on or off; key lines before the first header are never
        // matched, because enSeccion starts false.
        if (!s.isNull()) {
            enSeccion = IgualTexto(s, seccion.trimmed());
            continue;
        }
        if (!enSeccion || EsComentario(linea)) continue;
        // The key is everything before the first '=', so a value may itself contain '='; a line
        // without '=' is skipped.
        const int igual = int(linea.indexOf(QLatin1Char('=')));
        if (igual < 0) continue;
        if (!IgualTexto(linea.left(igual).trimmed(), clave.trimmed())) continue;
        QString v = linea.mid(igual + 1).trimmed();
        // Only one pair of enclosing quotes is removed: "a b" in quotes gives a b, and a value
        // that is a single quote character stays as it is.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
        if (encontrado) *encontrado = true;
        // The first matching line in the text wins; a later line with the same key is never read.
        return v;
    }
    return QString();
}

QString FijarValorIni(const QString& texto, const QString& seccion, const QString& clave, const QString& valor) {
    QStringList lineas = texto.isEmpty() ? QStringList() : Lineas(texto);
    while (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    const QString nueva = clave + QLatin1Char('=') + valor;
    int ultimaDeSeccion = -1;
    bool enSeccion = false;
    bool hecho = false;
    for (int i = 0; i < lineas.size() && !hecho; ++i) {
        const QString s = Seccion(lineas[i]);
        if (!s.isNull()) {
            if (enSeccion) break;  // the section ended without the key
            enSeccion = IgualTexto(s, seccion.trimmed());
            // ultimaDeSeccion holds the header and then the section's last non-blank line, so a
            // new key goes after the section's content and before any blank lines that separate it
            // from the next section.
            if (enSeccion) ultimaDeSeccion = i;
            continue;
        }
        if (!enSeccion) continue;
        if (!lineas[i].trimmed().isEmpty()) ultimaDeSeccion = i;
        if (EsComentario(lineas[i])) continue;
        const int igual = int(lineas[i].indexOf(QLatin1Char('=')));
        if (igual >= 0 && IgualTexto(lineas[i].left(igual).trimmed(), clave.trimmed())) {
            lineas[i] = nueva;
            hecho = true;
        }
    }
    if (!hecho) {
        if (ultimaDeSeccion >= 0)
            lineas.insert(ultimaDeSeccion + 1, nueva);
        else {
            // When the section is absent, a blank line, the header and the key are appended; for
            // example, Caja=1 in [Marco] on an empty text gives "[Marco]\r\nCaja=1\r\n".
            if (!lineas.isEmpty()) lineas.append(QString());
            lineas.append(QLatin1Char('[') + seccion + QLatin1Char(']'));
            lineas.append(nueva);
        }
    }
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace lumbra::detalle
