#include "library/datos/Interrupcion.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace lumbra {

std::function<void()> ManejadorInterrupcion(clsDatos& datos) {
    if (!datos.Conectado()) return {};
    const QSqlDatabase db = datos.BaseQt();
    if (!db.isValid() || !db.driver()) return {};
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.constData()) return {};
    switch (datos.MotorActual()) {
        case Motor::SQLite: {
            sqlite3* lite = *static_cast<sqlite3* const*>(h.constData());
            if (!lite) return {};
            return [lite] { sqlite3_interrupt(lite); };
        }
        case Motor::PostgreSQL: {
            // The driver hands the connection as the type's own name or its
            // structure's.
            if (std::strcmp(h.typeName(), "PGconn*") != 0 && std::strcmp(h.typeName(), "pg_conn*") != 0) return {};
            PGconn* conexion = *static_cast<PGconn* const*>(h.constData());
            if (!conexion) return {};
            // The cancel object is made now, on the connection's thread; asking
            // with it is safe from any thread.
            std::shared_ptr<PGcancel> cancelar(PQgetCancel(conexion), [](PGcancel* c) {
                if (c) PQfreeCancel(c);
            });
            if (!cancelar) return {};
            return [cancelar] {
                char error[256];
                PQcancel(cancelar.get(), error, int(sizeof error));
            };
        }
        default: return {};
    }
}

}  // namespace lumbra
