/*
 * Settings are looked up in a list of INI files whose texts are read once into a process-wide
 * cache guarded by a mutex. Valor, Archivos and Recargar each lock that cache, and the first two
 * fill it through Leer when it has not been read yet. Valor searches the cached texts from last to
 * first, so a later file overrides an earlier one. A hook registered with EstadoProceso takes a
 * copy of the cache and returns a closure that puts that copy back.
 */
#include "library/base/Ajustes.h"

#include "library/base/ArchivoIni.h"
#include "library/base/EstadoProceso.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace lumbra {

namespace {
struct Cache {
    QMutex mutex;
    bool leido = false;
    QStringList archivos;  // lowest precedence first
    QStringList textos;
};

Cache& LaCache() {
    static Cache c;
    return c;
}

QString CarpetaConfiguracionUsuario() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
    return base + QStringLiteral("/lumbra");
}

QStringList ArchivosAjustes() {
    const QString explicito = qEnvironmentVariable("LUMBRA_CONFIG");
    // When LUMBRA_CONFIG is set, that file is the whole list, with nothing of lower precedence
    // behind it.
    if (!explicito.isEmpty()) return {explicito};
    QStringList r;
    // Without an application object the executable's folder is unknown, so only the user file is
    // listed.
    const QString programa = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!programa.isEmpty()) r << programa + QStringLiteral("/lumbra.conf");
    r << CarpetaConfiguracionUsuario() + QStringLiteral("/lumbra.conf");
    return r;
}

void Leer(Cache& c) {
    if (c.leido) return;
    c.archivos = ArchivosAjustes();
    c.textos.clear();
    for (const QString& a : c.archivos) {
        bool ok = false;
        const QString t = detalle::LeerTextoIni(a, &ok);
        // An unreadable file keeps an empty text at its index, so textos stays aligned with
        // archivos.
        c.textos << (ok ? t : QString());
    }
    c.leido = true;
}

// The values read are a cache of the process: a copy of them goes back as
// it was taken.
[[maybe_unused]] const bool kEstadoAjustes =
    EstadoProceso::Registrar(QStringLiteral("ajustes"), []() -> EstadoProceso::Reponer {
        Cache& c = LaCache();
        QMutexLocker lock(&c.mutex);
        return [leido = c.leido, archivos = c.archivos, textos = c.textos]() {
            Cache& d = LaCache();
            QMutexLocker l(&d.mutex);
            d.leido = leido;
            d.archivos = archivos;
            d.textos = textos;
        };
    });
}  // namespace

QString Ajustes::Valor(const QString& clave, const QString& porDefecto) {
    Cache& c = LaCache();
    QMutexLocker lock(&c.mutex);
    Leer(c);
    // A key without '/' goes to section General: "Caja" reads Caja in [General], while
    // "Estadisticas/Password" reads Password in [Estadisticas].
    const int barra = int(clave.indexOf(QLatin1Char('/')));
    const QString seccion = barra < 0 ? QStringLiteral("General") : clave.left(barra);
    const QString nombre = barra < 0 ? clave : clave.mid(barra + 1);
    // the last file that has the key wins
    for (int i = int(c.textos.size()) - 1; i >= 0; --i) {
        bool encontrado = false;
        const QString v = detalle::ValorIni(c.textos[i], seccion, nombre, &encontrado);
        if (encontrado) return v;
    }
    return porDefecto;
}

QStringList Ajustes::Archivos() {
    Cache& c = LaCache();
    QMutexLocker lock(&c.mutex);
    Leer(c);
    return c.archivos;
}

void Ajustes::Recargar() {
    Cache& c = LaCache();
    QMutexLocker lock(&c.mutex);
    // Only the flag is cleared; the next Valor or Archivos rebuilds the file list and rereads
    // every text.
    c.leido = false;
}

}  // namespace lumbra
