#include "library/grilla/ColorVB.h"

#include <QGuiApplication>
#include <QPalette>

namespace lumbra {

namespace {

// Classic Windows system colours, used when no GUI application is running
// (tests, tools) and for indexes the palette has no role for.
constexpr ColorVB kSistemaClasico[] = {
    0xC8D0D4,  //  0 scroll bar
    0xA56E3A,  //  1 desktop
    0x6A240A,  //  2 active caption
    0x808080,  //  3 inactive caption
    0xC8D0D4,  //  4 menu
    0xFFFFFF,  //  5 window
    0x000000,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0xFFFFFF,  //  9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 3D dark shadow
    0xC8D0D4,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
};

QColor DesdeNumeroPlano(ColorVB c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

bool RolPaleta(unsigned indice, QPalette::ColorRole& rol) {
    switch (indice) {
        case 5: rol = QPalette::Base; return true;
        case 8: rol = QPalette::Text; return true;
        case 13: rol = QPalette::Highlight; return true;
        case 14: rol = QPalette::HighlightedText; return true;
        case 15: rol = QPalette::Button; return true;
        case 16: rol = QPalette::Mid; return true;
        case 18: rol = QPalette::ButtonText; return true;
        case 20: rol = QPalette::Light; return true;
        case 21: rol = QPalette::Shadow; return true;
        case 23: rol = QPalette::ToolTipText; return true;
        case 24: rol = QPalette::ToolTipBase; return true;
        default: return false;
    }
}

}  // namespace

QColor AColorQt(ColorVB c) {
    if (!EsColorSistema(c)) return DesdeNumeroPlano(c);
    const unsigned indice = c & 0xFF;
    QPalette::ColorRole rol;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && RolPaleta(indice, rol))
        return QGuiApplication::palette().color(QPalette::Active, rol);
    if (indice < std::size(kSistemaClasico)) return DesdeNumeroPlano(kSistemaClasico[indice]);
    return QColor(Qt::black);
}

ColorVB DesdeColorQt(const QColor& c) { return ColorVBDesdeRGB(c.red(), c.green(), c.blue()); }

}  // namespace lumbra
