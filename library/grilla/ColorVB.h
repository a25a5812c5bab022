// Colour numbers as the suite stores and passes them: red in the lowest byte,
// green in the next, blue in the third (16711680 is blue, 65535 yellow). A
// number with the top bit set names a system colour by its index (2147483663,
// 0x8000000F, is the button face).
#pragma once

#include <QColor>
#include <QtGlobal>

namespace lumbra {

using ColorVB = quint32;

namespace colores {
constexpr ColorVB Negro = 0;
constexpr ColorVB Blanco = 16777215;
constexpr ColorVB Azul = 16711680;
constexpr ColorVB Amarillo = 65535;
constexpr ColorVB SistemaBit = 0x80000000u;
constexpr ColorVB Ventana = SistemaBit | 5;       // window background
constexpr ColorVB TextoVentana = SistemaBit | 8;  // window text
constexpr ColorVB Resaltado = SistemaBit | 13;    // selection
constexpr ColorVB TextoResaltado = SistemaBit | 14;
constexpr ColorVB CaraBoton = SistemaBit | 15;  // button face
constexpr ColorVB TextoBoton = SistemaBit | 18;
}  // namespace colores

// A colour number from any integer the callers hold: the signed 32-bit form
// of a system colour (-2147483633) and its unsigned form (2147483663) give the
// same colour.
constexpr ColorVB ColorVBDesdeNumero(qint64 numero) { return static_cast<ColorVB>(numero & 0xFFFFFFFF); }

constexpr ColorVB ColorVBDesdeRGB(int rojo, int verde, int azul) {
    return static_cast<ColorVB>((rojo & 0xFF) | ((verde & 0xFF) << 8) | ((azul & 0xFF) << 16));
}

constexpr bool EsColorSistema(ColorVB c) { return (c & colores::SistemaBit) != 0; }

// The colour to paint. System colours come from the application's palette when
// there is a GUI application, else from the classic Windows defaults.
QColor AColorQt(ColorVB c);

// The colour number of a plain colour (alpha ignored).
ColorVB DesdeColorQt(const QColor& c);

}  // namespace lumbra
