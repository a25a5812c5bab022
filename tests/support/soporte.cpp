#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <atomic>
#include <memory>
#include <mutex>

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

QString ServidorPostgres() { return qEnvironmentVariable("LUMBRA_TEST_PG"); }

namespace {
// host and port out of "host,port"
void HostPuerto(const QString& servidor, QString& host, int& puerto) {
    const auto partes = servidor.split(',');
    host = partes.value(0).trimmed();
    puerto = partes.size() > 1 ? partes[1].trimmed().toInt() : 5432;
}

// What the empty databases of the running test occupy: a whole run makes
// hundreds of them, more than a small disk holds, so each goes when its test
// ends.
struct BasesDeLaPrueba {
    std::mutex cerrojo;
    QStringList archivos;
    QStringList postgres;
};

BasesDeLaPrueba& Bases() {
    static BasesDeLaPrueba b;
    return b;
}

void BorrarBases() {
    QStringList archivos, postgres;
    {
        std::lock_guard<std::mutex> l(Bases().cerrojo);
        archivos.swap(Bases().archivos);
        postgres.swap(Bases().postgres);
    }
    for (const QString& a : archivos) {
        for (const char* resto : {"", "-journal", "-wal", "-shm"}) QFile::remove(a + QLatin1String(resto));
    }
    if (postgres.isEmpty()) return;
    QString host;
    int puerto = 5432;
    HostPuerto(ServidorPostgres(), host, puerto);
    const QString conexion = QStringLiteral("borrar_pg");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexion);
        admin.setHostName(host);
        admin.setPort(puerto);
        admin.setUserName(QStringLiteral("postgres"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            // FORCE: a connection the test left open (the program's shared
            // one) must not keep the database alive.
            for (const QString& b : postgres) q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(conexion);
}

class BorrarBasesAlTerminar : public ::testing::EmptyTestEventListener {
    // The test object, and the connections it held, are gone by now.
    void OnTestEnd(const ::testing::TestInfo&) override { BorrarBases(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { BorrarBases(); }
};

void AnotarBase(const QString* archivo, const QString* postgres) {
    static std::once_flag instalado;
    std::call_once(instalado,
                   [] { ::testing::UnitTest::GetInstance()->listeners().Append(new BorrarBasesAlTerminar); });
    std::lock_guard<std::mutex> l(Bases().cerrojo);
    if (archivo) Bases().archivos << *archivo;
    if (postgres) Bases().postgres << *postgres;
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
        AnotarBase(&archivo, nullptr);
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
            AnotarBase(nullptr, &nombre);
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

QString prueba::CarpetaFuentes() { return qEnvironmentVariable("LUMBRA_FUENTES"); }
