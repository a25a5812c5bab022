/*
 * Chooses and prepares the user's private work folder, and answers questions about the
 * workstation. CarpetaTrabajo picks a path from the environment. CrearPrivada then creates it,
 * checks that it is a real directory owned by the effective user, and sets mode 0700. A failure
 * leaves a message that UltimoErrorCarpetaTrabajo returns.
 */
#include "library/base/clsSistema.h"
#include "library/base/EstadoProceso.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace lumbra {

namespace {
LUMBRA_ESTADO_PROCESO(QString, ErrorCarpeta, "error de la carpeta de trabajo")

// A folder that is ours: a real directory (not a link) owned by this user.
bool EsCarpetaPropia(const QString& ruta) {
    struct stat st {};
    // lstat, not stat, so a symbolic link to a directory fails the S_ISDIR test instead of being
    // followed.
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Creates ruta (and its parents) and makes the last level private (0700).
bool CrearPrivada(const QString& ruta) {
    if (!QDir().mkpath(ruta)) {
        ErrorCarpeta() = QStringLiteral("No se puede crear la carpeta de trabajo \"") + ruta + QLatin1Char('"');
        return false;
    }
    // Checked after mkpath: a folder that already existed may be a link or belong to another user,
    // and chmod must not touch it.
    if (!EsCarpetaPropia(ruta)) {
        ErrorCarpeta() = QStringLiteral("La carpeta de trabajo \"") + ruta +
                         QStringLiteral("\" no es una carpeta propia del usuario");
        return false;
    }
    if (::chmod(QFile::encodeName(ruta).constData(), 0700) != 0) {
        ErrorCarpeta() = QStringLiteral("No se pueden fijar los permisos de \"") + ruta + QStringLiteral("\": ") +
                         QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
}  // namespace

QString CarpetaTrabajo() {
    // Cleared first so that any message belongs to this call; a success leaves it empty.
    ErrorCarpeta().clear();
    QString ruta = qEnvironmentVariable("LUMBRA_CARPETA_TRABAJO");
    if (ruta.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // The runtime folder is used only when it is absolute and owned by this user; otherwise
        // the tmp folder under the cache folder is chosen.
        if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && EsCarpetaPropia(runtime)) {
            ruta = runtime + QStringLiteral("/lumbra");
        } else {
            const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
            const QString base = (cache.isEmpty() || !QFileInfo(cache).isAbsolute())
                                     ? QDir::homePath() + QStringLiteral("/.cache")
                                     : cache;
            ruta = base + QStringLiteral("/lumbra/tmp");
        }
    }
    // A relative path becomes absolute against the current directory, and cleanPath drops any
    // trailing slash before the single one added on return.
    ruta = QDir::cleanPath(QDir(ruta).absolutePath());
    if (!CrearPrivada(ruta)) return QString();
    return ruta.endsWith(QLatin1Char('/')) ? ruta : ruta + QLatin1Char('/');
}

QString UltimoErrorCarpetaTrabajo() { return ErrorCarpeta(); }

clsSistema& Sistema() {
    static clsSistema s;
    return s;
}

QString clsSistema::NombreEquipo() const {
    QString n = QSysInfo::machineHostName();
    if (n.isEmpty()) {
        char buf[256] = {};
        // Passing one byte less than the buffer keeps the zeroed last byte as a terminator, even
        // when the name is truncated.
        if (::gethostname(buf, sizeof buf - 1) == 0) n = QString::fromLocal8Bit(buf);
    }
    return n.isEmpty() ? QStringLiteral("localhost") : n;
}

QString clsSistema::NombreUsuario() const {
    // The account of the process first: the environment can be stale (su, sudo).
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    // Reached only when the account gives no name: USER, then LOGNAME, then the numeric uid, so
    // the result is never empty.
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty()) return v;
    }
    return QString::number(::geteuid());
}

QString clsSistema::CarpetaTemporal() const { return CarpetaTrabajo(); }

bool clsSistema::EjecutarArchivo(long, const QString&, const QString& ruta, const QString&, const QString&, int) const {
    QString r = ruta.trimmed();
    // One pair of enclosing quotes is removed; a text made of a single quote character is kept as
    // it is.
    if (r.size() >= 2 && r.startsWith(QLatin1Char('"')) && r.endsWith(QLatin1Char('"'))) r = r.mid(1, r.size() - 2);
    if (r.isEmpty()) return false;
    QUrl url;
    // A scheme of two or more characters before ":" marks a URL, so a drive-like "C:" does not
    // match and is treated as a path.
    static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (esquema.match(r).hasMatch()) {
        url = QUrl(r);
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    } else {
        const QFileInfo fi(r);
        if (!fi.exists()) return false;
        url = QUrl::fromLocalFile(fi.absoluteFilePath());
    }
    if (!url.isValid()) return false;
    // QDesktopServices needs a GUI application instance; a console process uses xdg-open instead.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QDesktopServices::openUrl(url);
    // Without a graphical application: the desktop's opener, no shell involved.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {url.isLocalFile() ? url.toLocalFile() : url.toString()});
}

}  // namespace lumbra
