#include "library/datos/Dialecto.h"

#include "library/datos/Internos.h"

namespace lumbra {

QString Dialecto::FijarAislamiento(const QString&) const { return QString(); }
QString Dialecto::FijarTiempoEspera(int) const { return QString(); }
QString Dialecto::CambiarBase(const QString&) const { return QString(); }

QString Dialecto::InsertarDevolviendoFila(const QString& tabla, const QString& columnas, const QString& marcas) const {
    if (columnas.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(tabla);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *").arg(tabla, columnas, marcas);
}

namespace interno {

QString NombreSinCorchetes(const QString& nombre) {
    if (nombre.startsWith(QLatin1Char('[')) && nombre.endsWith(QLatin1Char(']')))
        return nombre.mid(1, nombre.size() - 2);
    return nombre;
}

}  // namespace interno

const Dialecto& DialectoDe(Motor motor) {
    switch (motor) {
        case Motor::SQLite: return interno::DialectoSQLite();
        case Motor::PostgreSQL: return interno::DialectoPostgres();
        default: return interno::DialectoSQLServer();
    }
}

}  // namespace lumbra
