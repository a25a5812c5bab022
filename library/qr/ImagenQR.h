// QR code images (libqrencode): the symbol of a text drawn as a black and
// white image, and written as a PNG file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lumbra::qr {

// The symbol of `datos` (8-bit mode, error correction level M, the smallest
// version that holds it): every module `escala` pixels square, with a quiet
// zone of `margen` modules around it. A null image when the text does not fit
// in a QR symbol or the arguments are out of range (escala < 1, margen < 0).
QImage ImagenQR(const QByteArray& datos, int escala = 4, int margen = 4);

// Modules per side of the symbol of `datos` (0 when it cannot be made).
int ModulosQR(const QByteArray& datos);

// ImagenQR written as a PNG file at `ruta` (replaced when it exists). False
// with the reason in *error when the symbol cannot be made or the file
// cannot be written.
bool GuardarImagenQR(const QByteArray& datos, const QString& ruta, int escala = 4, int margen = 4,
                     QString* error = nullptr);

}  // namespace lumbra::qr
