// Statement trace: when LUMBRA_SQL_TRACE names a file, every statement is
// appended to it as built ("SQL> ") and as run ("RUN> "), one line each.
#include "library/datos/Internos.h"

#include <QFile>
#include <QMutex>

namespace lumbra::interno {

QString SinSecreto(const QString& texto, const QString& secreto) {
    // very short secrets would blank out ordinary letters; they are masked
    // only where they stand as a whole value
    if (secreto.isEmpty() || !texto.contains(secreto)) return texto;
    QString r = texto;
    if (secreto.size() >= 3) {
        r.replace(secreto, QStringLiteral("****"));
    } else {
        r.replace(QStringLiteral("=") + secreto, QStringLiteral("=****"));
        r.replace(QStringLiteral("'") + secreto + QStringLiteral("'"), QStringLiteral("'****'"));
    }
    return r;
}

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
