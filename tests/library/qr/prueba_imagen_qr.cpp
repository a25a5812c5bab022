// QR code images.
#include "library/qr/ImagenQR.h"
#include "tests/support/soporte.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

bool Oscuro(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

TEST(ImagenQR, TamanoZonaLibreYPatronDeEsquina) {
    const QByteArray texto("https://www.afip.gob.ar/fe/qr/?p=eyJ2ZXIiOjF9");
    const int modulos = qr::ModulosQR(texto);
    ASSERT_GE(modulos, 21);
    EXPECT_EQ((modulos - 17) % 4, 0);  // 17 + 4 * version
    const int escala = 3, margen = 4;
    const QImage img = qr::ImagenQR(texto, escala, margen);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), (modulos + 2 * margen) * escala);
    EXPECT_EQ(img.height(), img.width());
    // The quiet zone is white; each corner but the bottom right holds a
    // finder pattern: a dark ring of 7 modules, a light ring, a dark 3x3 core.
    EXPECT_FALSE(Oscuro(img, 0, 0));
    EXPECT_FALSE(Oscuro(img, margen * escala - 1, margen * escala - 1));
    const auto Modulo = [&](int mx, int my) {
        return Oscuro(img, (mx + margen) * escala + 1, (my + margen) * escala + 1);
    };
    for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{modulos - 7, 0}, std::pair{0, modulos - 7}}) {
        EXPECT_TRUE(Modulo(ox, oy));
        EXPECT_TRUE(Modulo(ox + 6, oy + 6));
        EXPECT_FALSE(Modulo(ox + 1, oy + 1));
        EXPECT_TRUE(Modulo(ox + 3, oy + 3));
    }
    // Timing pattern on row 6 between the finders: dark and light in turn.
    for (int x = 8; x < modulos - 8; ++x) EXPECT_EQ(Modulo(x, 6), x % 2 == 0) << x;
}

TEST(ImagenQR, TextosQueNoSePuedenCodificar) {
    EXPECT_TRUE(qr::ImagenQR(QByteArray()).isNull());
    EXPECT_TRUE(qr::ImagenQR(QByteArray(8000, 'x')).isNull());  // beyond version 40
    EXPECT_TRUE(qr::ImagenQR(QByteArray("x"), 0).isNull());
    EXPECT_TRUE(qr::ImagenQR(QByteArray("x"), 2, -1).isNull());
    EXPECT_EQ(qr::ModulosQR(QByteArray()), 0);
}

TEST(ImagenQR, ArchivoPNG) {
    const QString ruta = prueba::CarpetaTemporalPrueba() + QStringLiteral("/qr.png");
    QString error;
    ASSERT_TRUE(qr::GuardarImagenQR(QByteArray("HOLA"), ruta, 2, 1, &error)) << error.toStdString();
    QImage leida(ruta);
    ASSERT_FALSE(leida.isNull());
    EXPECT_EQ(leida.width(), (qr::ModulosQR("HOLA") + 2) * 2);
    EXPECT_FALSE(qr::GuardarImagenQR(
        QByteArray("HOLA"), prueba::CarpetaTemporalPrueba() + QStringLiteral("/no/existe/qr.png"), 2, 1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(qr::GuardarImagenQR(QByteArray(), ruta, 2, 1, &error));
}

}  // namespace
