// What a printed PDF holds, read back as a person would: its text (pdftotext)
// and the QR codes of its images (pdfimages, zbarimg).
#pragma once

#include <QString>
#include <QStringList>

namespace prueba {

// The text of a PDF, blanks collapsed and ligatures ("ﬁ") written as their
// letters; "" when it cannot be read.
QString TextoPdf(const QString& pdf);

// The QR codes the PDF's images hold, each decoded to its text; the images
// are written into `carpeta` (made when missing).
QStringList CodigosQR(const QString& pdf, const QString& carpeta);

}  // namespace prueba
