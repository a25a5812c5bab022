/*
 * Private folders and files are made with POSIX calls, so that a link placed in the path is
 * detected rather than followed. CrearCarpetaPrivada makes or checks one level,
 * CrearCarpetasPrivadas chains it level by level, AbrirArchivoPrivado opens a file with O_NOFOLLOW
 * and hands the descriptor to a QFile, and EscribirArchivoPrivado writes through it. Each failure
 * goes through Falla, which stores the message when the caller passed an error pointer and returns
 * false.
 */
#include "library/base/ArchivoPrivado.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumbra {

namespace {

bool Falla(QString* error, const QString& texto) {
    if (error) *error = texto;
    return false;
}

// This must run right after the failing call, before anything else can change errno.
QString Sistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

bool CrearCarpetaPrivada(const QString& ruta, QString* error) {
    const QByteArray r = QFile::encodeName(ruta);
    // An existing entry is not an error here; the lstat below checks what it is.
    if (::mkdir(r.constData(), 0700) != 0 && errno != EEXIST)
        return Falla(error,
                     QStringLiteral("No se puede crear la carpeta \"") + ruta + QStringLiteral("\": ") + Sistema());
    struct stat st {};
    // lstat, not stat, so that a link at this path is seen as a link and fails the directory
    // check.
    if (::lstat(r.constData(), &st) != 0)
        return Falla(error,
                     QStringLiteral("No se puede leer la carpeta \"") + ruta + QStringLiteral("\": ") + Sistema());
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return Falla(error, QStringLiteral("\"") + ruta + QStringLiteral("\" no es una carpeta propia del usuario"));
    // Only the mode bits are compared: an existing folder at 0755 is narrowed to 0700, while one
    // already at 0700 is left untouched.
    if ((st.st_mode & 07777) != 0700 && ::chmod(r.constData(), 0700) != 0)
        return Falla(
            error, QStringLiteral("No se pueden fijar los permisos de \"") + ruta + QStringLiteral("\": ") + Sistema());
    return true;
}

QString CrearCarpetasPrivadas(const QString& base, const QStringList& niveles, QString* error) {
    QString ruta = base;
    for (const QString& n : niveles) {
        if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
        ruta += n;
        if (!CrearCarpetaPrivada(ruta, error)) return QString();
    }
    // Base "/tmp/x" with levels {"a","b"} creates /tmp/x/a and then /tmp/x/a/b and returns
    // "/tmp/x/a/b/"; with no levels, only the slash is added.
    return ruta.endsWith(QLatin1Char('/')) ? ruta : ruta + QLatin1Char('/');
}

std::unique_ptr<QFile> AbrirArchivoPrivado(const QString& ruta, QString* error) {
    const QByteArray r = QFile::encodeName(ruta);
    // O_NOFOLLOW makes open fail when the last path component is a link; mode 0600 applies only
    // when the file is created.
    const int fd = ::open(r.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Falla(error, QStringLiteral("No se puede escribir \"") + ruta + QStringLiteral("\": ") + Sistema());
        return nullptr;
    }
    struct stat st {};
    // fstat on the open descriptor checks the very file that was opened, so a FIFO or device at
    // that path is refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Falla(error, QStringLiteral("\"") + ruta + QStringLiteral("\" no es un archivo com\u00fan"));
        return nullptr;
    }
    auto f = std::make_unique<QFile>(ruta);
    // AutoCloseHandle gives the descriptor to the QFile, which closes it when it is closed or
    // destroyed.
    if (!f->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Falla(error, QStringLiteral("No se puede escribir \"") + ruta + QStringLiteral("\""));
        return nullptr;
    }
    return f;
}

bool EscribirArchivoPrivado(const QString& ruta, const QByteArray& datos, QString* error) {
    std::unique_ptr<QFile> f = AbrirArchivoPrivado(ruta, error);
    if (!f) return false;
    if (f->write(datos) != datos.size() || !f->flush())
        return Falla(error, QStringLiteral("No se puede escribir \"") + ruta + QStringLiteral("\""));
    f->close();
    return true;
}

bool ReemplazarArchivo(const QString& temporal, const QString& destino, QString* error) {
    // On the same file system, rename puts the file in place of destino in one step; on failure,
    // the message holds only the system reason, without the paths.
    if (::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) == 0) return true;
    if (error) *error = Sistema();
    return false;
}

QString NombreArchivoLibre(const QString& carpeta, const QString& base, const QString& extension) {
    QString ruta = carpeta + base + extension;
    // Numbering starts at 2: with a.pdf and a_2.pdf present, a_3.pdf is returned. The name is free
    // only at the moment it is checked.
    for (int i = 2; QFileInfo::exists(ruta); ++i) ruta = carpeta + base + QStringLiteral("_%1").arg(i) + extension;
    return ruta;
}

}  // namespace lumbra
