/*
 * Keeps a process-wide, mutex-guarded list of named state pieces, each with a function that copies
 * the piece and returns how to put it back. Guardar calls every copier in registration order and
 * keeps the restorers. Restaurar runs the restorers in reverse. This file registers the LUMBRA_*
 * environment variables as one such piece.
 */
#include "library/base/EstadoProceso.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <map>

extern char** environ;

namespace lumbra {

namespace {
struct Registro {
    QMutex mutex;
    std::vector<std::pair<QString, EstadoProceso::Copiar>> piezas;
};

// A function-local static, so that registrations made from other files' namespace-scope
// initialisers find it constructed whatever the initialisation order.
Registro& ElRegistro() {
    static Registro r;
    return r;
}

// The program's own environment variables (LUMBRA_*): the statement trace,
// the settings file, the working folder and the rest are read from them
// each time.
std::map<QByteArray, QByteArray> VariablesPropias() {
    std::map<QByteArray, QByteArray> r;
    for (char** e = environ; e && *e; ++e) {
        const QByteArray linea(*e);
        if (!linea.startsWith("LUMBRA_")) continue;
        const qsizetype igual = linea.indexOf('=');
        // igual > 0 skips entries with no '=' or an empty name; emplace keeps the first of
        // duplicate names.
        if (igual > 0) r.emplace(linea.left(igual), linea.mid(igual + 1));
    }
    return r;
}

[[maybe_unused]] const bool kEntorno =
    EstadoProceso::Registrar(QStringLiteral("entorno LUMBRA_*"), []() -> EstadoProceso::Reponer {
        // Restoring unsets the LUMBRA_* variables that appeared since the copy, then writes back
        // every copied value.
        return [copia = VariablesPropias()]() {
            for (const auto& [nombre, valor] : VariablesPropias())
                if (!copia.count(nombre)) qunsetenv(nombre.constData());
            for (const auto& [nombre, valor] : copia) qputenv(nombre.constData(), valor);
        };
    });
}  // namespace

bool EstadoProceso::Registrar(const QString& nombre, Copiar copiar) {
    Registro& r = ElRegistro();
    QMutexLocker l(&r.mutex);
    r.piezas.emplace_back(nombre, std::move(copiar));
    return true;
}

EstadoProceso EstadoProceso::Guardar() {
    // The copiers are taken under the lock but called outside it, so a copier that calls Registrar
    // or Piezas does not deadlock on the non-recursive mutex.
    std::vector<Copiar> copiar;
    {
        Registro& r = ElRegistro();
        QMutexLocker l(&r.mutex);
        for (const auto& p : r.piezas) copiar.push_back(p.second);
    }
    EstadoProceso e;
    e.reponer_.reserve(copiar.size());
    for (const Copiar& c : copiar) e.reponer_.push_back(c());
    return e;
}

void EstadoProceso::Restaurar() const {
    for (auto it = reponer_.rbegin(); it != reponer_.rend(); ++it) (*it)();
}

QStringList EstadoProceso::Piezas() {
    Registro& r = ElRegistro();
    QMutexLocker l(&r.mutex);
    QStringList n;
    for (const auto& p : r.piezas) n << p.first;
    return n;
}

}  // namespace lumbra
