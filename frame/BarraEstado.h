// What the window frame shows and applies, without the windows: the texts of
// the status bar and the skin chosen for this user and database.
#pragma once

#include <QString>

namespace lumbra {

// Texts of the status-bar panels (besides the message).
struct TextosBarraEstado {
    QString Server;       // "Srv: " + server
    QString Usuario;      // "Uid: " + login
    QString BaseDeDatos;  // "Db: " + database
    QString Caja;         // cash box + " " + its description
    QString Version;      // "V.major.minor.revision"
};

// Fills the texts; the cash box ("1" when blank) is created in the
// administration copy when it has no description there. Failing steps are
// skipped.
TextosBarraEstado ArmaTextosBarraEstado();

// "1.0.136" -> "V.1.0.136" (missing parts read 0).
QString TextoVersion(const QString& version);

// The skin chosen in the suite's INI file for this Windows user and database
// ("Styles", default 4; 0 when not a number).
int LeerNumeroSkin();

// Skin file, INI name and the name of the style sheet for a skin number.
struct Skin {
    QString Archivo;  // relative to the program folder, e.g. "Styles/Vista.cjstyles"
    QString Ini;      // "" or "Normalitunes.ini"
    QString Nombre;   // "Vista", "WinXP.Luna", "WinXP.Royale", "iTunes", "Office2007"
};
Skin SkinDeNumero(int numero);

}  // namespace lumbra
