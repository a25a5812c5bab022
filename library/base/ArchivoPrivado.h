// Folders and files of the private work folder, made without following a
// link that someone else planted: a folder level is created with mode 0700
// (or, when it exists, must be a real folder of this user, and is narrowed to
// 0700); a file is opened with O_NOFOLLOW and must be a regular file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace lumbra {

// Creates one folder level (its parent must exist). False, with the reason
// in `error`, when it cannot be made or what stands there is a link, not a
// folder, or belongs to another user.
bool CrearCarpetaPrivada(const QString& ruta, QString* error = nullptr);

// `base` followed by each level, every level created as above; returns the
// full path ending in "/", or "" (reason in `error`) when a level fails.
QString CrearCarpetasPrivadas(const QString& base, const QStringList& niveles, QString* error = nullptr);

// Opens a file for writing, created with mode 0600 or emptied, never through
// a link. Null (reason in `error`) when it cannot.
std::unique_ptr<QFile> AbrirArchivoPrivado(const QString& ruta, QString* error = nullptr);

// The first path in `carpeta` (ending in "/") that names no file yet:
// base + extension (".pdf"), then base + "_2" + extension, "_3"...
QString NombreArchivoLibre(const QString& carpeta, const QString& base, const QString& extension);

// Gives the finished file `temporal` the name `destino` in one step: a file
// already so named is replaced, never removed first, so a failure leaves it
// as it was. False (reason in `error`) when it cannot.
bool ReemplazarArchivo(const QString& temporal, const QString& destino, QString* error = nullptr);

// Writes the whole file through AbrirArchivoPrivado.
bool EscribirArchivoPrivado(const QString& ruta, const QByteArray& datos, QString* error = nullptr);

}  // namespace lumbra
