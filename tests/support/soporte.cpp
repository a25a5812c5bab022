/*
 * Gives database tests their engines and fresh databases: an empty SQLite file or PostgreSQL
 * database made for each test, or a copy of a prepared template built once per program and key.
 * Each test's database is recorded under a mutex in shared lists. A gtest listener, appended once
 * on first need, restores the process state and deletes the recorded databases as each test ends,
 * and drops the PostgreSQL templates when the program ends. PostgreSQL work goes through a
 * short-lived admin connection to the cluster's maintenance database. The file also finds the
 * source tree from the build's CMakeCache.txt, lists folders, makes files unwritable and gives
 * SQLite codes SQL Server's comparison.
 */
#include "tests/support/soporte.h"

#include "library/base/Regional.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace prueba {

// SQLite comes first. PostgreSQL is added when either variable is non-empty, so with only
// LUMBRA_REQUIERE_PG set the tests still run on PostgreSQL, and CrearBaseVacia then records a
// failure for the missing server instead of skipping.
std::vector<lumbra::Motor> Motores() {
    std::vector<lumbra::Motor> m{lumbra::Motor::SQLite};
    if (!qEnvironmentVariableIsEmpty("LUMBRA_TEST_PG") || !qEnvironmentVariableIsEmpty("LUMBRA_REQUIERE_PG"))
        m.push_back(lumbra::Motor::PostgreSQL);
    return m;
}

// SQLServer and the default give names for engines that Motores never returns; the name also
// serves as the gtest parameter name.
const char* NombreMotor(lumbra::Motor m) {
    switch (m) {
        case lumbra::Motor::SQLite: return "SQLite";
        case lumbra::Motor::PostgreSQL: return "PostgreSQL";
        case lumbra::Motor::SQLServer: return "SQLServer";
        default: return "Ninguno";
    }
}

QString CarpetaTemporalPrueba() {
    // The folder is made on the first call and destroyed with the static at program exit, taking
    // every file in it with it, SQLite templates included.
    static std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    return dir->path();
}

namespace {
// SQL Server's case-insensitive comparison: trailing blanks and case ignored.
int ComparacionSQLServer(void*, int na, const void* a, int nb, const void* b) {
    // SQLite passes the bytes with their lengths, not NUL-terminated. Only trailing spaces are cut
    // off, so "ab  " equals "AB" but " ab" does not.
    const auto* pa = static_cast<const char*>(a);
    const auto* pb = static_cast<const char*>(b);
    while (na > 0 && pa[na - 1] == ' ') --na;
    while (nb > 0 && pb[nb - 1] == ' ') --nb;
    // Case is folded by Qt on the decoded UTF-8, so letters beyond ASCII match too; only the sign
    // of the result matters for ordering.
    return QString::fromUtf8(pa, na).compare(QString::fromUtf8(pb, nb), Qt::CaseInsensitive);
}
}  // namespace

// Only SQLite qualifies. Every open QSQLITE connection of this process on the same file, compared
// by absolute path, gets the collation, so a second connection made by ConectarOtra compares
// alike. The first failure returns false at once, even after earlier connections were changed; no
// matching connection also gives false.
bool CodigosComoSQLServer(lumbra::clsDatos& datos) {
    if (datos.MotorActual() != lumbra::Motor::SQLite) return false;
    const QString archivo = QFileInfo(datos.BaseDeDatos).absoluteFilePath();
    bool hecho = false;
    for (const QString& nombre : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE") ||
            QFileInfo(db.databaseName()).absoluteFilePath() != archivo)
            continue;
        // The driver handle is a QVariant holding the sqlite3 pointer; an invalid one gives null
        // and a false result.
        const QVariant h = db.driver()->handle();
        sqlite3* base = h.isValid() ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
        // Columns declared with the SSCODIGO collation then compare through ComparacionSQLServer.
        // REINDEX rebuilds the indexes that use it, which were built under the former ordering and
        // would otherwise give wrong lookups.
        if (!base ||
            sqlite3_create_collation_v2(base, "SSCODIGO", SQLITE_UTF8, nullptr, ComparacionSQLServer, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(base, "REINDEX SSCODIGO", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        hecho = true;
    }
    return hecho;
}

// Only the connection fields are copied, so `otra` reaches the same file or database with the same
// login. Unlike ConectarSQLite, no assertion checks the result.
void ConectarOtra(const lumbra::clsDatos& datos, lumbra::clsDatos& otra) {
    otra.Servidor = datos.Servidor;
    otra.BaseDeDatos = datos.BaseDeDatos;
    otra.Usuario = datos.Usuario;
    otra.Password = datos.Password;
    otra.Parametros = datos.Parametros;
    QString cadena;
    otra.Conectar(false, 3, cadena, true, true);
}

QString ServidorPostgres() { return qEnvironmentVariable("LUMBRA_TEST_PG"); }

namespace {
// host and port out of "host,port"
void HostPuerto(const QString& servidor, QString& host, int& puerto) {
    // For example, "db,5433" gives host "db" and port 5433; "db" alone gives 5432; a non-numeric
    // port gives 0 from toInt.
    const auto partes = servidor.split(',');
    host = partes.value(0).trimmed();
    puerto = partes.size() > 1 ? partes[1].trimmed().toInt() : 5432;
}

// What the empty databases of the running test occupy: a whole run makes
// hundreds of them, more than a small disk holds, so each goes when its test
// ends. The prepared databases the tests copy go when the program ends.
struct BasesDeLaPrueba {
    // Guards the three lists: the running test's SQLite files, its PostgreSQL databases, and the
    // templates kept until the program ends.
    std::mutex cerrojo;
    QStringList archivos;
    QStringList postgres;
    QStringList plantillasPostgres;
};

// A function-local static, so the lists exist on first use whatever order static objects are built
// in.
BasesDeLaPrueba& Bases() {
    static BasesDeLaPrueba b;
    return b;
}

// Runs `sentencias` on the test cluster's maintenance database; the first
// refused one is returned in `error` (the rest are not run).
bool EjecutarEnCluster(const QStringList& sentencias, QString* error = nullptr) {
    QString host;
    int puerto = 5432;
    HostPuerto(ServidorPostgres(), host, puerto);
    // A new connection name on each call, so no call reuses a name still registered with
    // QSqlDatabase.
    static std::atomic<int> contador{0};
    const QString conexion = QStringLiteral("admin_pg_%1").arg(++contador);
    bool ok = true;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexion);
        admin.setHostName(host);
        admin.setPort(puerto);
        // Logs in as postgres with no password to the maintenance database, since a database
        // cannot be dropped while connected to it.
        admin.setUserName(QStringLiteral("postgres"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open()) {
            ok = false;
            if (error) *error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            for (const QString& s : sentencias) {
                if (q.exec(s)) continue;
                ok = false;
                if (error) *error = s + QStringLiteral(": ") + q.lastError().text();
                break;
            }
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(conexion);
    return ok;
}

// The lists are taken out under the lock, and the slow file and SQL work runs outside it. Errors
// are ignored: a failed drop leaves a database behind but fails no test.
void BorrarBases(bool tambienPlantillas) {
    QStringList archivos, postgres;
    {
        std::lock_guard<std::mutex> l(Bases().cerrojo);
        archivos.swap(Bases().archivos);
        postgres.swap(Bases().postgres);
        if (tambienPlantillas) postgres += std::exchange(Bases().plantillasPostgres, {});
    }
    for (const QString& a : archivos) {
        // The journal, WAL and shared-memory side files go with the database file; removing an
        // absent one is harmless.
        for (const char* resto : {"", "-journal", "-wal", "-shm"}) QFile::remove(a + QLatin1String(resto));
    }
    QStringList sentencias;
    // FORCE: a connection the test left open (the program's shared one) must
    // not keep the database alive.
    for (const QString& b : postgres) sentencias << QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b);
    if (!sentencias.isEmpty()) EjecutarEnCluster(sentencias);
}

// The process's state around each test, and the test's databases removed
// after it: the test object, and the connections it held, are gone by then.
class GuardaYBorrado : public ::testing::EmptyTestEventListener {
    // A guard is built as each test starts and destroyed as it ends, before its databases are
    // removed.
    void OnTestStart(const ::testing::TestInfo&) override { guarda_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Templates are not dropped here, since later tests copy them; OnTestProgramEnd removes
        // them.
        guarda_.reset();
        BorrarBases(false);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { BorrarBases(true); }

    std::optional<GuardaProceso> guarda_;
};

void InstalarBorrado() {
    static std::once_flag instalado;
    // call_once appends the listener a single time, whichever of AnotarBase, Plantilla or
    // GuardarProcesoEnCadaPrueba comes first; gtest's listener list owns it afterwards.
    std::call_once(instalado, [] { ::testing::UnitTest::GetInstance()->listeners().Append(new GuardaYBorrado); });
}

// A null pointer skips that list, so one call can record a file, a database name, or both.
void AnotarBase(const QString* archivo, const QString* postgres) {
    InstalarBorrado();
    std::lock_guard<std::mutex> l(Bases().cerrojo);
    if (archivo) Bases().archivos << *archivo;
    if (postgres) Bases().postgres << *postgres;
}

std::atomic<int>& ContadorArchivos() {
    static std::atomic<int> contador{0};
    return contador;
}

QString NuevoArchivoSQLite() {
    // Files are numbered from one in each process (base1.db, base2.db); the atomic counter keeps
    // names apart even across threads.
    return CarpetaTemporalPrueba() + QStringLiteral("/base%1.db").arg(++ContadorArchivos());
}

QString NuevoNombrePostgres() {
    // The process id plus twelve lowercase hex digits of a random UUID keeps names apart across
    // test programs sharing one cluster. The name starts with a letter, so it needs no quoting in
    // SQL.
    return QStringLiteral("p_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
}

void ConectarSQLite(lumbra::clsDatos& datos, const QString& archivo) {
    QString cadena;
    datos.Servidor = QString();
    datos.BaseDeDatos = archivo;
    datos.Usuario = QStringLiteral("prueba");
    datos.Password = QString();
    // A failed connection fails the test fatally, but an ASSERT inside a void function returns
    // only from this function.
    datos.Conectar(false, 3, cadena, true, true);
    ASSERT_TRUE(datos.Conectado()) << datos.UltimoErrorConexion().toStdString();
}

void ConectarPostgres(lumbra::clsDatos& datos, const QString& nombre) {
    QString cadena;
    // The server text is the cluster's "host,port" after a postgres+ prefix; SQLite is connected
    // with an empty one.
    datos.Servidor = QStringLiteral("postgres+") + ServidorPostgres();
    datos.BaseDeDatos = nombre;
    datos.Usuario = QStringLiteral("postgres");
    datos.Password = QString();
    datos.Conectar(false, 3, cadena, true, true);
    ASSERT_TRUE(datos.Conectado()) << datos.UltimoErrorConexion().toStdString();
}

// A new empty database of the engine, not yet removed at the test's end:
// its file or its name, empty after a failed assertion.
QString CrearBaseVacia(lumbra::Motor motor) {
    if (motor == lumbra::Motor::SQLite) {
        const QString archivo = NuevoArchivoSQLite();
        // the data layer never creates a missing file, so make an empty one
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot create " << archivo.toStdString();
            return QString();
        }
        return archivo;
    }
    // Without a server the failure is recorded and "" is returned, so the callers' ASSERT_FALSE
    // stops the test.
    if (ServidorPostgres().isEmpty()) {
        ADD_FAILURE() << "LUMBRA_TEST_PG is not set: PostgreSQL tests cannot run";
        return QString();
    }
    const QString nombre = NuevoNombrePostgres();
    QString error;
    // template0 with UTF8 makes the database independent of the cluster's default template and
    // encoding.
    if (!EjecutarEnCluster({QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(nombre)},
                           &error)) {
        ADD_FAILURE() << error.toStdString();
        return QString();
    }
    return nombre;
}

// The prepared database of (engine, key) of this program: made on first use.
QString Plantilla(lumbra::Motor motor, const QString& clave, const std::function<void(lumbra::clsDatos&)>& preparar) {
    // The mutex is held through the whole preparation, so concurrent requests for one key build it
    // only once. hechas maps the engine's number, a slash and the key to the file or database
    // name.
    static std::mutex cerrojo;
    static QMap<QString, QString> hechas;
    const QString llave = QString::number(static_cast<int>(motor)) + QLatin1Char('/') + clave;
    std::lock_guard<std::mutex> l(cerrojo);
    // A failed build is not stored, so the next call tries again with a new database.
    if (hechas.contains(llave)) return hechas.value(llave);
    const QString base = CrearBaseVacia(motor);
    if (base.isEmpty()) return QString();
    // The template is recorded before it is prepared, so even one whose preparation fails is
    // dropped at program end; SQLite templates are left to the temporary folder.
    if (motor == lumbra::Motor::PostgreSQL) {
        InstalarBorrado();
        std::lock_guard<std::mutex> lb(Bases().cerrojo);
        Bases().plantillasPostgres << base;
    }
    {
        lumbra::clsDatos datos;
        if (motor == lumbra::Motor::SQLite)
            ConectarSQLite(datos, base);
        else
            ConectarPostgres(datos, base);
        // The connecting helpers stop only themselves on failure, so the connection is checked
        // again before preparar runs.
        if (!datos.Conectado()) return QString();
        preparar(datos);
        // A template must have no connection left when it is copied.
        datos.Desconectar();
    }
    hechas.insert(llave, base);
    return base;
}
}  // namespace

void ConectarBaseVacia(lumbra::clsDatos& datos, lumbra::Motor motor) {
    // The database is recorded before the connection is made, so it is removed at the test's end
    // even when connecting fails.
    ASSERT_TRUE(motor == lumbra::Motor::SQLite || motor == lumbra::Motor::PostgreSQL);
    const QString base = CrearBaseVacia(motor);
    ASSERT_FALSE(base.isEmpty());
    if (motor == lumbra::Motor::SQLite) {
        AnotarBase(&base, nullptr);
        ConectarSQLite(datos, base);
    } else {
        AnotarBase(nullptr, &base);
        ConectarPostgres(datos, base);
    }
}

void ConectarBasePreparada(lumbra::clsDatos& datos, lumbra::Motor motor, const QString& clave,
                           const std::function<void(lumbra::clsDatos&)>& preparar) {
    ASSERT_TRUE(motor == lumbra::Motor::SQLite || motor == lumbra::Motor::PostgreSQL);
    const QString plantilla = Plantilla(motor, clave, preparar);
    ASSERT_FALSE(plantilla.isEmpty()) << "the prepared database could not be made";
    if (motor == lumbra::Motor::SQLite) {
        const QString archivo = NuevoArchivoSQLite();
        // A whole-file copy of the template; its permissions are then set to owner read and write,
        // whatever the template's were.
        ASSERT_TRUE(QFile::copy(plantilla, archivo)) << archivo.toStdString();
        QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
        AnotarBase(&archivo, nullptr);
        ConectarSQLite(datos, archivo);
        return;
    }
    const QString nombre = NuevoNombrePostgres();
    QString error;
    // The server copies the template, which must have no open connection; Plantilla disconnected
    // from it after preparing.
    ASSERT_TRUE(EjecutarEnCluster(
        {QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'").arg(nombre, plantilla)}, &error))
        << error.toStdString();
    AnotarBase(nullptr, &nombre);
    ConectarPostgres(datos, nombre);
}

// Saves the process state and resets the regional settings, so each test starts from them; the
// destructor restores what was saved.
GuardaProceso::GuardaProceso() : estado_(lumbra::EstadoProceso::Guardar()) { lumbra::RestablecerRegional(); }

GuardaProceso::~GuardaProceso() { estado_.Restaurar(); }

// This only installs the listener, which builds the guard at the start of each test.
void GuardarProcesoEnCadaPrueba() { InstalarBorrado(); }

// First tries the file system's immutable flag. When that fails and the process is not root,
// permissions are used instead. Root gets false, since permissions do not stop root from writing.
bool Inmutable(const QString& archivo, bool si) {
    const QByteArray ruta = QFile::encodeName(archivo);
    const int fd = ::open(ruta.constData(), O_RDONLY);
    if (fd >= 0) {
        int banderas = 0;
        bool hecho = ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0;
        if (hecho) {
            // Only the immutable bit changes; the other flags that were read are written back as
            // they were.
            banderas = si ? (banderas | FS_IMMUTABLE_FL) : (banderas & ~FS_IMMUTABLE_FL);
            hecho = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
        }
        ::close(fd);
        if (hecho) return true;
    }
    if (::geteuid() == 0) return false;
    const QString carpeta = QFileInfo(archivo).absolutePath();
    const auto lectura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto carpetaLectura = lectura | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The file is made read-only for all, and the folder readable and searchable but not writable,
    // so the file can be neither written nor replaced. Undoing this opens the folder first, then
    // the file.
    if (si) return QFile::setPermissions(archivo, lectura) && QFile::setPermissions(carpeta, carpetaLectura);
    return QFile::setPermissions(carpeta, carpetaLectura | QFileDevice::WriteOwner) &&
           QFile::setPermissions(archivo, lectura | QFileDevice::WriteOwner);
}

}  // namespace prueba

namespace {

// The source folder a CMake build folder was made from, as its CMakeCache.txt
// says; "" when the file does not say.
QString FuentesDeLaCompilacion(const QString& cache) {
    QFile f(cache);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    // CMake stores the source folder in a line starting with this key; the first such line gives
    // the result.
    const QByteArray clave("CMAKE_HOME_DIRECTORY:INTERNAL=");
    while (!f.atEnd()) {
        const QByteArray linea = f.readLine().trimmed();
        if (linea.startsWith(clave)) return QString::fromUtf8(linea.mid(clave.size()));
    }
    return QString();
}

}  // namespace

// The environment variable wins over any search. Otherwise, going up from the program's folder,
// the first CMakeCache.txt found within four levels decides: a valid source folder is returned;
// anything else fails the test with "". No cache further up is tried after that.
QString prueba::CarpetaFuentesDesde(const QString& carpetaPrograma) {
    const QString dada = qEnvironmentVariable("LUMBRA_FUENTES");
    if (!dada.isEmpty()) return dada;
    // The programs lie in <build>/bin; a few levels more allow for another
    // output folder.
    QDir d(carpetaPrograma);
    for (int nivel = 0; nivel < 4; ++nivel) {
        const QString cache = d.filePath(QStringLiteral("CMakeCache.txt"));
        if (QFileInfo(cache).isFile()) {
            const QString fuentes = FuentesDeLaCompilacion(cache);
            if (!fuentes.isEmpty() && QFileInfo(fuentes).isDir()) return fuentes;
            ADD_FAILURE() << "LUMBRA_FUENTES is not set, and " << cache.toStdString()
                          << " names no existing source folder; set LUMBRA_FUENTES to the source tree";
            return QString();
        }
        // cdUp fails at the root, which ends the search early.
        if (!d.cdUp()) break;
    }
    ADD_FAILURE() << "LUMBRA_FUENTES is not set, and no CMakeCache.txt lies in " << carpetaPrograma.toStdString()
                  << " or above it; set LUMBRA_FUENTES to the source tree";
    return QString();
}

// Paths are relative, like "a" and "a/b.txt". Sorting makes the list independent of directory
// order; a missing folder gives an empty list.
QStringList prueba::ContenidoCarpeta(const QString& carpeta) {
    QStringList r;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

QString prueba::CarpetaFuentes() {
    // With no application object, applicationDirPath cannot be used, so the folder comes from the
    // link to the running executable.
    const QString programa = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                          : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return CarpetaFuentesDesde(programa);
}
