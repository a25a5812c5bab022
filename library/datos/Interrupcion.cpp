/*
 * Returns an empty function unless the connection is open and its Qt driver exists and exposes a
 * non-null native handle; that handle then goes to the current engine's dialect.
 */
#include "library/datos/Interrupcion.h"

#include "library/datos/Dialecto.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace lumbra {

std::function<void()> ManejadorInterrupcion(clsDatos& datos) {
    if (!datos.Conectado()) return {};
    const QSqlDatabase db = datos.BaseQt();
    if (!db.isValid() || !db.driver()) return {};
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.constData()) return {};
    return DialectoDe(datos.MotorActual()).Interrupcion(h);
}

}  // namespace lumbra
