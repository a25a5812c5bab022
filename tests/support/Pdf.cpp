/*
 * Reads a PDF back through external command-line tools, each run synchronously with QProcess and
 * given up to 60 s: pdftotext for the text, and pdfimages followed by zbarimg on every extracted
 * PNG for the QR codes.
 */
#include "tests/support/Pdf.h"

#include <QDir>
#include <QProcess>

namespace prueba {

QString TextoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return QString();
    // Form KC turns compatibility characters such as ligatures into their plain letters, and
    // simplified() collapses each run of blanks and line breaks into one space.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

QStringList CodigosQR(const QString& pdf, const QString& carpeta) {
    QDir().mkpath(carpeta);
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, carpeta + QStringLiteral("/img")});
    if (!p.waitForFinished(60000)) return {};
    QStringList r;
    for (const QString& png : QDir(carpeta).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QProcess z;
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), carpeta + '/' + png});
        if (!z.waitForFinished(60000)) continue;
        for (const QString& l : QString::fromUtf8(z.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) r << l.trimmed();
    }
    return r;
}

}  // namespace prueba
