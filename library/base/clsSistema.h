// The workstation: names, the private work folder, opening a file with the
// desktop's program. One object for the process (Sistema()).
#pragma once

#include <QString>

namespace lumbra {

// The work folder of the user (`CarpetaTrabajo`): generated pages, style
// sheets, logs and temporary files. Private to the user, never a shared
// temporary folder: $LUMBRA_CARPETA_TRABAJO when set, else
// $XDG_RUNTIME_DIR/lumbra when that runtime folder exists and belongs to the
// user, else ~/.cache/lumbra/tmp. Created on demand with mode 0700 (an
// existing folder is narrowed to 0700). Always ends in "/". Empty only when
// the folder cannot be created (see UltimoErrorCarpetaTrabajo).
QString CarpetaTrabajo();
QString UltimoErrorCarpetaTrabajo();

class clsSistema {
public:
    // Host name of the machine (never empty: "localhost" as a last resort).
    QString NombreEquipo() const;
    // Login name of the user ($USER/$LOGNAME, else the account of the uid).
    QString NombreUsuario() const;
    // The work folder, ending in "/" (CarpetaTrabajo()).
    QString CarpetaTemporal() const;
    // Opens a file (or URL) with the desktop's default program, without a
    // shell. The window, operation, parameters, folder and show mode of the
    // suite's call are accepted; only ruta is used. Double quotes around the
    // path are removed. Returns whether the opener started.
    bool EjecutarArchivo(long ventana, const QString& operacion, const QString& ruta,
                         const QString& parametros = QString(), const QString& carpeta = QString(), int modo = 0) const;
    bool EjecutarArchivo(const QString& ruta) const { return EjecutarArchivo(0, QString(), ruta); }
};

clsSistema& Sistema();

}  // namespace lumbra
