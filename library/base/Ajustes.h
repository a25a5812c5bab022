// Settings of the installation that must not live in the code (fixed logins,
// default user and password of the INI fallback). INI files (sections and
// keys compare ignoring letter case), read once and cached:
//   - $LUMBRA_CONFIG when set (that file alone);
//   - otherwise "lumbra.conf" beside the executable, with
//     ~/.config/lumbra/lumbra.conf (XDG config home) overriding its keys.
// Keys are "Section/Key", e.g. "Estadisticas/Password". A missing key gives "".
// Values are never logged by this reader.
#pragma once

#include <QString>
#include <QStringList>

namespace lumbra {

class Ajustes {
public:
    static QString Valor(const QString& clave, const QString& porDefecto = QString());
    // The files read, in order of precedence (lowest first); for messages.
    static QStringList Archivos();
    // Forget the values read (tests change $LUMBRA_CONFIG between cases).
    static void Recargar();
};

// The keys the frame reads.
namespace clave_ajuste {
inline constexpr const char* PasswordEstadisticas = "Estadisticas/Password";
inline constexpr const char* UsuarioIniPorDefecto = "IniPorDefecto/Usuario";
inline constexpr const char* PasswordIniPorDefecto = "IniPorDefecto/Password";
}  // namespace clave_ajuste

}  // namespace lumbra
