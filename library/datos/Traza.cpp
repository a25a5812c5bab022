// Statement trace: when LUMBRA_SQL_TRACE names a file, every statement is
// appended to it as built ("SQL> ") and as run ("RUN> "), one line each.
#include "library/datos/Internos.h"
#include "library/datos/Password.h"

#include <QFile>
#include <QMutex>

namespace lumbra {

namespace {

bool Letra(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The end of a connection-string value that starts at i: a braced value runs
// to its closing brace ("}}" stands for one brace), any other to the next ";".
qsizetype FinValor(const QString& t, qsizetype i) {
    if (i < t.size() && t[i] == u'{') {
        for (qsizetype k = i + 1; k < t.size(); ++k) {
            if (t[k] != u'}') continue;
            if (k + 1 < t.size() && t[k + 1] == u'}') {
                ++k;
                continue;
            }
            return k + 1;
        }
        return t.size();
    }
    qsizetype k = i;
    while (k < t.size() && t[k] != u';') ++k;
    while (k > i && t[k - 1].isSpace()) --k;
    return k;
}

}  // namespace

QString OcultarPassword(const QString& texto, const QString& password) {
    static const QString mascara = QStringLiteral("****");
    QString r;
    r.reserve(texto.size());
    const qsizetype n = texto.size();
    const qsizetype largo = password.size();
    qsizetype i = 0;
    while (i < n) {
        // A key that names a password ("PWD=", "Password =", "@Password="):
        // its value, whatever it is.
        if ((texto[i] == u'p' || texto[i] == u'P') && (i == 0 || !Letra(texto[i - 1]))) {
            qsizetype k = -1;
            for (const QLatin1String clave : {QLatin1String("password"), QLatin1String("pwd")}) {
                if (texto.mid(i, clave.size()).compare(clave, Qt::CaseInsensitive) == 0) {
                    k = i + clave.size();
                    break;
                }
            }
            if (k > 0) {
                qsizetype e = k;
                while (e < n && texto[e] == u' ') ++e;
                if (e < n && texto[e] == u'=') {
                    ++e;
                    while (e < n && texto[e] == u' ') ++e;
                    const qsizetype f = FinValor(texto, e);
                    r += QStringView(texto).mid(i, e - i);
                    if (f > e) r += mascara;
                    i = f;
                    continue;
                }
            }
        }
        // The password itself where it stands as a whole value: between
        // quotes or braces, or after "=" up to ";", a blank or the end.
        if (largo > 0 && i > 0 && QStringView(texto).mid(i, largo) == password) {
            const QChar antes = texto[i - 1];
            const qsizetype f = i + largo;
            const QChar despues = f < n ? texto[f] : QChar();
            const bool entero = (antes == u'\'' && despues == u'\'') || (antes == u'"' && despues == u'"') ||
                                (antes == u'{' && despues == u'}') ||
                                (antes == u'=' && (f == n || despues == u';' || despues.isSpace()));
            if (entero) {
                r += mascara;
                i = f;
                continue;
            }
        }
        r += texto[i];
        ++i;
    }
    return r;
}

}  // namespace lumbra

namespace lumbra::interno {

QString SinSecreto(const QString& texto, const QString& secreto) { return lumbra::OcultarPassword(texto, secreto); }

void Trazar(const char* marca, const QString& sql, const QString& secreto) {
    static QMutex mutex;
    static QFile archivo;
    static QString ruta;
    const QString destino = qEnvironmentVariable("LUMBRA_SQL_TRACE");
    if (destino.isEmpty()) return;
    QMutexLocker l(&mutex);
    if (destino != ruta || !archivo.isOpen()) {
        if (archivo.isOpen()) archivo.close();
        ruta = destino;
        archivo.setFileName(ruta);
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    }
    QString linea = SinSecreto(sql, secreto);
    linea.replace(u'\r', QLatin1String("\\r"));
    linea.replace(u'\n', QLatin1String("\\n"));
    const QByteArray bytes = QByteArray(marca) + linea.toUtf8() + '\n';
    archivo.write(bytes);
    archivo.flush();
}

}  // namespace lumbra::interno
