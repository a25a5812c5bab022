/*
 * Builds the electronic-invoice QR content from the thirteen values that GeneraQR assembles. Each
 * value is put under a fixed JSON key, the object is serialised compactly and Base64-encoded, and
 * the result is appended to the AFIP address prefix. GeneradorQRAfip returns the per-process work
 * file as its file name and writes the QR image of that text to that same file. GenerarImagen
 * returns the error text, or an empty string on success.
 */
#include "printing/datos/QRAfip.h"

#include "library/qr/ImagenQR.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace lumbra {

namespace {

bool SoloDigitos(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^\\d{1,18}$"));
    return re.match(t).hasMatch();
}

// A number when the text is digits only, else the text itself.
QJsonValue NumeroOTexto(const QVariant& v) {
    const QString t = v.toString();
    // Up to 18 digits always fit in qint64. For example, a CUIT of 20123456789 goes out as a
    // number, while one with letters stays text.
    if (SoloDigitos(t)) return QJsonValue(static_cast<qint64>(t.toLongLong()));
    return QJsonValue(t);
}

// Digits with `decimales` implied decimals as a number.
QJsonValue Implicito(const QVariant& v, int decimales) {
    // An Int passes unscaled. The rate of 1 that GeneraQR sets therefore stays 1 rather than
    // becoming 0.000001.
    if (v.typeId() == QMetaType::Int) return QJsonValue(v.toInt());
    QString t = v.toString().trimmed();
    bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo) t.remove(0, 1);
    // Anything other than an optional minus sign followed by digits is passed on as text.
    if (t.isEmpty() || !t.contains(QRegularExpression(QStringLiteral("^\\d+$")))) return QJsonValue(v.toString());
    while (t.size() <= decimales) t.prepend(QLatin1Char('0'));
    const QString texto = (negativo ? QStringLiteral("-") : QString()) + t.left(t.size() - decimales) +
                          QLatin1Char('.') + t.right(decimales);
    return QJsonValue(texto.toDouble());
}

}  // namespace

QByteArray TextoQRAfip(const QVariantList& v) {
    auto at = [&](int i) { return v.value(i); };
    QJsonObject o;
    o.insert(QStringLiteral("ver"), at(0).toInt());
    o.insert(QStringLiteral("fecha"), at(1).toString());
    o.insert(QStringLiteral("cuit"), NumeroOTexto(at(2)));
    o.insert(QStringLiteral("ptoVta"), at(3).toInt());
    o.insert(QStringLiteral("tipoCmp"), at(4).toInt());
    o.insert(QStringLiteral("nroCmp"), static_cast<qint64>(at(5).toLongLong()));
    o.insert(QStringLiteral("importe"), Implicito(at(6), 2));
    o.insert(QStringLiteral("moneda"), at(7).toString());
    o.insert(QStringLiteral("ctz"), Implicito(at(8), 6));
    o.insert(QStringLiteral("tipoDocRec"), at(9).toInt());
    o.insert(QStringLiteral("nroDocRec"), NumeroOTexto(at(10)));
    o.insert(QStringLiteral("tipoCodAut"), at(11).toString());
    o.insert(QStringLiteral("codAut"), NumeroOTexto(at(12)));
    return QByteArrayLiteral("https://www.afip.gob.ar/fe/qr/?p=") +
           QJsonDocument(o).toJson(QJsonDocument::Compact).toBase64();
}

QString GeneradorQRAfip::CrearArchivo() { return ArchivoImagenQR(); }

QString GeneradorQRAfip::GenerarImagen(const QVariantList& valores) {
    QString error;
    if (!qr::GuardarImagenQR(TextoQRAfip(valores), ArchivoImagenQR(), 4, 4, &error)) return error;
    return QString();
}

}  // namespace lumbra
