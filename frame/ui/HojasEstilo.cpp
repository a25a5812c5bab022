/*
 * Builds the Qt style sheets of the window skins from a single template. Hoja fills the eight
 * colour slots of a Colores set into a fixed sheet, and HojaEstiloSkin picks the set by skin
 * number. Every number outside 1 to 4 gets the default set.
 */
#include "frame/ui/HojasEstilo.h"

namespace lumbra {

namespace {

// One sheet shape, coloured per skin.
struct Colores {
    // Each field is a CSS colour text; in declaration order the fields fill placeholders %1 to %8
    // of the sheet.
    const char* fondo;
    const char* panel;
    const char* borde;
    const char* boton1;
    const char* boton2;
    const char* texto;
    const char* cabecera;
    const char* seleccion;
};

QString Hoja(const Colores& c) {
    // Placeholders: %1 window background; %2 group boxes, marco frames, bars and menus; %3 every
    // border and grid line; %4 and %5 the top and bottom of the button gradient, with %5 alone
    // when pressed; %6 text; %7 header sections; %8 hover border and selection. Input fields stay
    // white under every skin, and only their border follows the set.
    return QStringLiteral(
               "QMainWindow, QDialog { background: %1; color: %6; }\n"
               "QWidget { color: %6; }\n"
               "QGroupBox, QFrame#Marco { background: %2; border: 1px solid %3; border-radius: 4px; margin-top: 8px; }\n"
               "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }\n"
               "QPushButton, QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %4, stop:1 %5);"
               " border: 1px solid %3; border-radius: 3px; padding: 3px 10px; }\n"
               "QPushButton:hover, QToolButton:hover { border-color: %8; }\n"
               "QPushButton:pressed, QToolButton:pressed { background: %5; }\n"
               "QLineEdit, QComboBox, QDateEdit, QSpinBox { background: white; border: 1px solid %3; border-radius: 2px; padding: 1px 3px; }\n"
               "QHeaderView::section { background: %7; border: 1px solid %3; padding: 2px 4px; }\n"
               "QTableView { gridline-color: %3; selection-background-color: %8; }\n"
               "QStatusBar { background: %2; border-top: 1px solid %3; }\n"
               "QStatusBar QLabel { padding: 0 6px; border-left: 1px solid %3; }\n"
               "QToolBar { background: %2; border-bottom: 1px solid %3; spacing: 2px; }\n"
               "QMenuBar, QMenu { background: %2; }\n"
               "QMenu::item:selected, QMenuBar::item:selected { background: %8; }\n")
        .arg(QLatin1String(c.fondo), QLatin1String(c.panel), QLatin1String(c.borde), QLatin1String(c.boton1),
             QLatin1String(c.boton2), QLatin1String(c.texto), QLatin1String(c.cabecera), QLatin1String(c.seleccion));
}

}  // namespace

QString HojaEstiloSkin(int numero) {
    switch (numero) {
        case 1:  // Vista
            // Initialisers follow the field order fondo, panel, borde, boton1, boton2, texto,
            // cabecera, seleccion. A reordered entry swaps colours without any error.
            return Hoja({"#eef3fa", "#f7f9fc", "#a7b7cc", "#fdfeff", "#dbe6f4", "#1e2a38", "#e3ebf6", "#8fb6e8"});
        case 2:  // Windows XP Luna
            return Hoja({"#ece9d8", "#f4f3ee", "#7f9db9", "#ffffff", "#d6dff7", "#000000", "#ebeadb", "#316ac5"});
        case 3:  // Windows XP Royale
            return Hoja({"#e6e8ee", "#f2f3f7", "#6f7b95", "#ffffff", "#cfd6e6", "#10131a", "#dde1ea", "#335ea8"});
        case 4:  // iTunes
            return Hoja({"#d9d9d9", "#e8e8e8", "#8c8c8c", "#f4f4f4", "#c2c2c2", "#1a1a1a", "#cfcfcf", "#7aa7d8"});
        // The default branch covers 0 and every unknown number, so an unexpected stored skin still
        // gets a sheet.
        default:  // Office 2007
            return Hoja({"#dfe9f5", "#eef4fb", "#8ba7cc", "#ffffff", "#c9dcf3", "#15294b", "#d5e3f4", "#ffd86b"});
    }
}

}  // namespace lumbra
