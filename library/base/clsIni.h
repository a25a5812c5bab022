// The suite's INI files (e.g. "QM471zx.INI") in the user's configuration
// folder: $LUMBRA_INI_DIR when set, else ~/.config/lumbra/ (XDG config home).
// The file name is matched ignoring letter case; section and key names
// compare ignoring case; values are returned as written (blanks around the
// value trimmed, as the Windows reader does). Files are read as UTF-8 when
// they are valid UTF-8, else as Windows-1252. One object for the process (Ini()).
#pragma once

#include <QString>

namespace lumbra {

class clsIni {
public:
    // The value of clave in [seccion] of archivo; porDefecto when the file,
    // the section or the key is missing.
    QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                    const QString& porDefecto = QString()) const;
    // Writes (creates or replaces) clave in [seccion], creating the file
    // (mode 0600) and the section when missing; other lines are kept as they
    // are. Returns false when the file cannot be written.
    bool EscribirIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& valor) const;
    // The folder searched, ending in "/".
    QString Carpeta() const;
    // Full path of archivo in Carpeta(): the existing file whose name matches
    // ignoring case, else the name as given.
    QString RutaArchivo(const QString& archivo) const;
};

clsIni& Ini();

}  // namespace lumbra
