/*
 * Finds INI files in the configuration folder and reads or rewrites single keys. LeerIni and
 * EscribirIni both resolve the name through RutaArchivo, so a key written is read back from the
 * same file even when the given name differs in letter case.
 */
#include "library/base/clsIni.h"

#include "library/base/ArchivoIni.h"
#include "library/base/ArchivoTexto.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace lumbra {

// Function-local static: built on the first call and shared by every later caller.
clsIni& Ini() {
    static clsIni i;
    return i;
}

QString clsIni::Carpeta() const {
    QString c = qEnvironmentVariable("LUMBRA_INI_DIR");
    if (c.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
        c = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg) + QStringLiteral("/lumbra");
    }
    return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
}

QString clsIni::RutaArchivo(const QString& archivo) const {
    const QString carpeta = Carpeta();
    // Only a bare file name is looked up in the folder; a path stays as given.
    if (archivo.contains(QLatin1Char('/'))) return archivo;
    if (QFile::exists(carpeta + archivo)) return carpeta + archivo;
    // No exact match, so the folder is scanned: "qm471zx.ini" finds an existing "QM471zx.INI".
    // With several case variants, the first in name order wins.
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : nombres)
        if (n.compare(archivo, Qt::CaseInsensitive) == 0) return carpeta + n;
    return carpeta + archivo;
}

QString clsIni::LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& porDefecto) const {
    bool ok = false;
    const QString texto = detalle::LeerTextoIni(RutaArchivo(archivo), &ok);
    if (!ok) return porDefecto;
    bool encontrado = false;
    const QString v = detalle::ValorIni(texto, seccion, clave, &encontrado);
    return encontrado ? v : porDefecto;
}

bool clsIni::EscribirIni(const QString& archivo, const QString& seccion, const QString& clave,
                         const QString& valor) const {
    const QString ruta = RutaArchivo(archivo);
    // The folder may not exist yet on the first write, and QSaveFile cannot create it.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const QString anterior = detalle::LeerTextoIni(ruta);
    const QString texto = detalle::FijarValorIni(anterior, seccion, clave, valor);
    // Windows-1252 when every character fits, else UTF-8 (the reader takes both).
    QByteArray bytes = CodificarWindows1252(texto);
    // Round-trip check: if decoding the Windows-1252 bytes does not give back the text, some
    // character has no Windows-1252 form.
    if (DecodificarWindows1252(bytes) != texto) bytes = texto.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace lumbra
