// The frame every window gets after ConectarBase: status bar (connection,
// cash box, version), the skin chosen for this user and database, the icon and
// the toolbar style.
#pragma once

#include <QString>

class QStatusBar;
class QWidget;

namespace lumbra {

// Skin number last applied.
extern int NumeroSkin;

// Keys of the status-bar panels. A panel is a QLabel child of the bar whose
// objectName is the key; a missing panel is skipped.
inline constexpr const char* PanelesBarraEstado[] = {"MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION"};

// Adds the panels that the bar lacks (a window that lays out its own panels
// does not need it).
void AgregarPanelesBarraEstado(QStatusBar* barra);

// Shows `mensaje`; the first call on a bar also fills connection, cash box
// (created in the administration copy when missing) and version.
void ConfigurarBarraEstado(QStatusBar* barra, const QString& mensaje);

// Applies the style sheet of the skin chosen in the INI file for this Windows
// user and database. Failures reach the caller.
void AplicarSkin(QWidget* ventana);

// Sets the program icon and the toolbar style of UtilKor1, TBarRep1, Util0011.
void AsignarIcono(QWidget* ventana);

// Makes RegistraError, the data library's reporter and every message of the
// frame ask the operator through a modal message box (the application calls
// it once at start-up).
void InstalarDialogosFrame();

}  // namespace lumbra
