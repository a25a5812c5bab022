#include "tests/support/soporte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace prueba {

std::vector<lumbra::Motor> Motores() {
    std::vector<lumbra::Motor> m{lumbra::Motor::SQLite};
    if (!qEnvironmentVariableIsEmpty("LUMBRA_TEST_PG") || !qEnvironmentVariableIsEmpty("LUMBRA_REQUIERE_PG"))
        m.push_back(lumbra::Motor::PostgreSQL);
    return m;
}

const char* NombreMotor(lumbra::Motor m) {
    switch (m) {
    case lumbra::Motor::SQLite: return "SQLite";
    case lumbra::Motor::PostgreSQL: return "PostgreSQL";
    case lumbra::Motor::SQLServer: return "SQLServer";
    default: return "Ninguno";
    }
}

QString CarpetaTemporalPrueba() {
    static std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    return dir->path();
}

QString ServidorPostgres() {
    return qEnvironmentVariable("LUMBRA_TEST_PG");
}

namespace {
// host and port out of "host,port"
void HostPuerto(const QString& servidor, QString& host, int& puerto) {
    const auto partes = servidor.split(',');
    host = partes.value(0).trimmed();
    puerto = partes.size() > 1 ? partes[1].trimmed().toInt() : 5432;
}
}  // namespace

void ConectarBaseVacia(lumbra::clsDatos& datos, lumbra::Motor motor) {
    static std::atomic<int> contador{0};
    QString cadena;
    if (motor == lumbra::Motor::SQLite) {
        const QString archivo = CarpetaTemporalPrueba() + QStringLiteral("/base%1.db").arg(++contador);
        {
            // the data layer never creates a missing file, so make an empty one
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        datos.Servidor = QString();
        datos.BaseDeDatos = archivo;
        datos.Usuario = QStringLiteral("prueba");
        datos.Password = QString();
        datos.Conectar(false, 3, cadena, true, true);
        ASSERT_TRUE(datos.Conectado()) << datos.UltimoErrorConexion().toStdString();
        return;
    }
    ASSERT_EQ(motor, lumbra::Motor::PostgreSQL);
    const QString servidor = ServidorPostgres();
    ASSERT_FALSE(servidor.isEmpty()) << "LUMBRA_TEST_PG is not set: PostgreSQL tests cannot run";
    QString host;
    int puerto = 5432;
    HostPuerto(servidor, host, puerto);
    const QString nombre = QStringLiteral("p_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    {
        const QString conexion = QStringLiteral("admin_pg_%1").arg(++contador);
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexion);
            admin.setHostName(host);
            admin.setPort(puerto);
            admin.setUserName(QStringLiteral("postgres"));
            admin.setDatabaseName(QStringLiteral("postgres"));
            ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
            QSqlQuery q(admin);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(nombre)))
                << q.lastError().text().toStdString();
            admin.close();
        }
        QSqlDatabase::removeDatabase(conexion);
    }
    datos.Servidor = QStringLiteral("postgres+") + servidor;
    datos.BaseDeDatos = nombre;
    datos.Usuario = QStringLiteral("postgres");
    datos.Password = QString();
    datos.Conectar(false, 3, cadena, true, true);
    ASSERT_TRUE(datos.Conectado()) << datos.UltimoErrorConexion().toStdString();
}

}  // namespace prueba

QString prueba::CarpetaFuentes() {
    return qEnvironmentVariable("LUMBRA_FUENTES");
}
