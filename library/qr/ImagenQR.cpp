/*
 * Encodes a byte string as a QR symbol with libqrencode and either draws it as a one-bit image or
 * saves that image as a PNG file. Codificar wraps the raw QRcode in a unique_ptr whose deleter
 * calls QRcode_free, so every return path releases it. ModulosQR and ImagenQR each encode the data
 * on their own, and GuardarImagenQR builds on ImagenQR.
 */
#include "library/qr/ImagenQR.h"

#include <QImageWriter>
#include <QSaveFile>

#include <qrencode.h>

#include <memory>

namespace lumbra::qr {

namespace {
struct Liberar {
    void operator()(QRcode* c) const { QRcode_free(c); }
};
using Codigo = std::unique_ptr<QRcode, Liberar>;

Codigo Codificar(const QByteArray& datos) {
    // Empty data yields an empty Codigo without calling the encoder, so ModulosQR returns 0 and
    // ImagenQR returns a null image.
    if (datos.isEmpty()) return Codigo();
    // Version 0 lets the library pick the smallest version that holds the data. A null result,
    // such as for data that is too long, becomes an empty Codigo.
    return Codigo(QRcode_encodeData(static_cast<int>(datos.size()),
                                    reinterpret_cast<const unsigned char*>(datos.constData()), 0, QR_ECLEVEL_M));
}
}  // namespace

int ModulosQR(const QByteArray& datos) {
    const Codigo c = Codificar(datos);
    return c ? c->width : 0;
}

QImage ImagenQR(const QByteArray& datos, int escala, int margen) {
    // The side is (modules + 2·margen)·escala. For example, 21 modules with margen 4 and escala 4
    // give (21 + 8)·4 = 116 pixels.
    if (escala < 1 || margen < 0 || escala > 64 || margen > 64) return QImage();
    const Codigo c = Codificar(datos);
    if (!c) return QImage();
    const int lado = (c->width + 2 * margen) * escala;
    QImage img(lado, lado, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    // Index 0 is white, so filling with 0 whitens the whole image, quiet zone included, before any
    // dark module is set.
    img.fill(0);
    for (int y = 0; y < c->width; ++y) {
        for (int x = 0; x < c->width; ++x) {
            // The lowest bit of each module is its colour (1 dark).
            if (!(c->data[y * c->width + x] & 1)) continue;
            // Module (x, y) starts at pixel ((x + margen)·escala, (y + margen)·escala). With
            // margen 4 and escala 4, module (0, 0) covers pixels 16–19 on each axis.
            const int px = (x + margen) * escala, py = (y + margen) * escala;
            for (int dy = 0; dy < escala; ++dy)
                for (int dx = 0; dx < escala; ++dx) img.setPixel(px + dx, py + dy, 1);
        }
    }
    return img;
}

bool GuardarImagenQR(const QByteArray& datos, const QString& ruta, int escala, int margen, QString* error) {
    const QImage img = ImagenQR(datos, escala, margen);
    if (img.isNull()) {
        if (error) *error = QStringLiteral("El texto no cabe en un código QR");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces ruta only on commit, so a failed write
    // leaves any existing file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    QImageWriter w(&f, "png");
    if (!w.write(img)) {
        if (error) *error = w.errorString();
        // Discards the partial output so that ruta is not replaced.
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace lumbra::qr
