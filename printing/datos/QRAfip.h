// The system's own QR builder for electronic invoices: the tax agency's QR
// text (its address followed by the voucher data as base64 JSON) drawn into
// the image file that the print data stores with the voucher.
#pragma once

#include "printing/datos/GeneraAuxiliar.h"

#include <QByteArray>
#include <QVariantList>

namespace lumbra {

// The QR text of the thirteen values in the order the print data hands them
// over (version, date, issuer tax number, point of sale, voucher type code,
// number, total with 2 implied decimals, currency, rate with 6 implied
// decimals or the integer 1, document type, document number, authorisation
// code type, authorisation code):
// "https://www.afip.gob.ar/fe/qr/?p=" + base64 of the JSON object.
QByteArray TextoQRAfip(const QVariantList& valores);

class GeneradorQRAfip : public GeneradorQR {
public:
    // The image file this builder writes (ArchivoImagenQR()).
    QString CrearArchivo() override;
    // Writes the image; returns "" when done, else the reason.
    QString GenerarImagen(const QVariantList& valores) override;
};

}  // namespace lumbra
