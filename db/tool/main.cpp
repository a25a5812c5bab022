// lumbra-demo: makes a demo database of the suite.
//
//   lumbra-demo --sqlite FILE [--ordenes N] [--semilla S] [--desde D] [--hasta D] [--reemplazar]
//   lumbra-demo --postgres HOST,PORT --base NAME [--usuario U] [same options]
//   lumbra-demo --guion-sqlserver FILE        (FILE "-": standard output)
//
// SQLite: creates FILE with the schema and the demo data, and beside it the
// statistics database KV_ESTADISTICAS.db. PostgreSQL: creates the database
// NAME and the database KV_ESTADISTICAS on the server (the password, when the
// server asks for one, comes from PGPASSWORD). An existing database is
// refused unless --reemplazar is given; an existing statistics database is
// kept. Dates D are day/month/year.
#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "library/base/ZonaHoraria.h"
#include "library/datos/clsDatos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

using namespace lumbra;

namespace {

// All messages go to stderr with the program's prefix, so stdout stays free for the script written
// by --guion-sqlserver -.
void Error(const QString& t) { std::fprintf(stderr, "lumbra-demo: %s\n", qPrintable(t)); }

int Uso() {
    std::fprintf(
        stderr,
        "usage: lumbra-demo --sqlite FILE [--ordenes N] [--semilla S] [--desde dd/mm/yyyy] [--hasta dd/mm/yyyy] [--reemplazar]\n"
        "       lumbra-demo --postgres HOST,PORT --base NAME [--usuario U] [same options]\n"
        "       lumbra-demo --guion-sqlserver FILE\n");
    // Exit code 2 marks a usage error; the other failures below return 1.
    return 2;
}

bool Conectar(clsDatos& datos, const QString& servidor, const QString& base, const QString& usuario) {
    datos.Servidor = servidor;
    datos.BaseDeDatos = base;
    datos.Usuario = usuario;
    // The password stays empty; on PostgreSQL the client library can take it from PGPASSWORD, as
    // the usage note says.
    datos.Password = QString();
    QString cadena;
    datos.Conectar(false, 3, cadena, true, true);
    // The caller only sees false; the reason is printed here, from the data layer's last
    // connection error.
    if (!datos.Conectado()) Error(QStringLiteral("cannot open %1: %2").arg(base, datos.UltimoErrorConexion()));
    return datos.Conectado();
}

// Whether the statistics database already holds its TimeOut row.
bool TieneTimeOut(clsDatos& datos) {
    // A raw Qt query on the connection; a failed query or a missing table counts as no row.
    QSqlQuery q(datos.BaseQt());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'")) && q.next() &&
           q.value(0).toLongLong() > 0;
}

// The order matters: the company schema before its data, and the statistics schema before the
// TimeOut check. Statistics demo rows are added only when no TimeOut row exists, so an existing
// statistics database keeps its contents. Failures arrive as ErrorLibreria, never as false.
bool Llenar(clsDatos& datos, clsDatos& estadisticas, const db::OpcionesDemo& op, const QString& nombre) {
    QElapsedTimer reloj;
    reloj.start();
    db::CrearEsquema(datos);
    const db::ResumenDemo r = db::GenerarDemo(datos, op);
    db::CrearEsquemaEstadisticas(estadisticas);
    if (!TieneTimeOut(estadisticas)) db::GenerarDemoEstadisticas(estadisticas);
    std::printf("lumbra-demo: %s: %ld work orders, %ld vouchers, %ld rows in %.1f s\n", qPrintable(nombre), r.ordenes,
                r.comprobantes, r.filas, double(reloj.elapsed()) / 1000.0);
    return true;
}

int Sqlite(const QString& archivo, const db::OpcionesDemo& op, bool reemplazar) {
    const QFileInfo info(archivo);
    if (info.exists()) {
        if (!reemplazar) {
            Error(QStringLiteral("%1 exists (use --reemplazar to make it again)").arg(archivo));
            return 1;
        }
        if (!QFile::remove(archivo)) {
            Error(QStringLiteral("cannot remove %1").arg(archivo));
            return 1;
        }
    }
    // The parent folder may not exist yet; mkpath creates every missing level.
    QDir().mkpath(info.absolutePath());
    // The statistics file has a fixed name in the same folder, so two demo databases made in one
    // folder share one statistics database.
    const QString estad = info.absoluteDir().filePath(QStringLiteral("KV_ESTADISTICAS.db"));
    for (const QString& f : {info.absoluteFilePath(), estad}) {
        if (QFileInfo::exists(f)) continue;
        QFile vacio(f);  // the data layer opens only existing files
        if (!vacio.open(QIODevice::WriteOnly)) {
            Error(QStringLiteral("cannot create %1").arg(f));
            return 1;
        }
    }
    clsDatos datos, estadisticas;
    // The file is opened under the name "ADMIN"; the statistics database below under
    // "KV_ESTADISTICAS".
    if (!Conectar(datos, QString(), info.absoluteFilePath(), QStringLiteral("ADMIN"))) return 1;
    if (!Conectar(estadisticas, QString(), estad, QStringLiteral("KV_ESTADISTICAS"))) return 1;
    try {
        Llenar(datos, estadisticas, op, archivo);
    } catch (const ErrorLibreria& e) {
        Error(e.Descripcion);
        // The connection is closed first so the half-filled company file can be removed; the
        // statistics file is kept.
        datos.Desconectar();
        QFile::remove(info.absoluteFilePath());
        return 1;
    }
    return 0;
}

int Postgres(const QString& servidor, const QString& base, const QString& usuario, const db::OpcionesDemo& op,
             bool reemplazar) {
    // "HOST,PORT" is split on the comma: "host,5433" gives port 5433, a bare "host" gives 5432,
    // and a port that is not a number gives 0.
    const QStringList partes = servidor.split(QLatin1Char(','));
    const QString host = partes.value(0).trimmed();
    const int puerto = partes.size() > 1 ? partes[1].trimmed().toInt() : 5432;
    const QString conexion = QStringLiteral("lumbra_demo_admin");
    bool estadisticasExiste = false;
    {
        // A separate named connection to the maintenance database "postgres", because a database
        // cannot be created or dropped while connected to it.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexion);
        admin.setHostName(host);
        admin.setPort(puerto);
        admin.setUserName(usuario);
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open()) {
            Error(QStringLiteral("cannot connect to %1: %2").arg(servidor, admin.lastError().text()));
            return 1;
        }
        auto existe = [&](const QString& nombre) {
            QSqlQuery q(admin);
            q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
            q.addBindValue(nombre);
            return q.exec() && q.next();
        };
        auto ejecutar = [&](const QString& sql) {
            QSqlQuery q(admin);
            if (!q.exec(sql)) {
                Error(q.lastError().text());
                return false;
            }
            return true;
        };
        // Doubling inner quotes and quoting the name keeps its letter case, so "KV_ESTADISTICAS"
        // is not folded to lower case.
        auto citado = [](QString n) {
            return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        };
        if (existe(base)) {
            if (!reemplazar) {
                Error(QStringLiteral("database %1 exists (use --reemplazar to make it again)").arg(base));
                return 1;
            }
            // WITH (FORCE) ends the other sessions on the database so the drop does not fail while
            // it is in use.
            if (!ejecutar(QStringLiteral("DROP DATABASE ") + citado(base) + QStringLiteral(" WITH (FORCE)"))) return 1;
        }
        // template0 is named because only it lets the new database take an encoding different from
        // template1's.
        if (!ejecutar(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(citado(base))))
            return 1;
        // Checked after the company database is made; an existing statistics database is neither
        // dropped nor replaced.
        estadisticasExiste = existe(QStringLiteral("KV_ESTADISTICAS"));
        if (!estadisticasExiste &&
            !ejecutar(QStringLiteral("CREATE DATABASE \"KV_ESTADISTICAS\" TEMPLATE template0 ENCODING 'UTF8'")))
            return 1;
        // The program reaches the statistics database with the login
        // KV_ESTADISTICAS; its password is the server administrator's business.
        if (!ejecutar(
                QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KV_ESTADISTICAS') "
                               "THEN CREATE ROLE \"KV_ESTADISTICAS\" LOGIN; END IF; END $$")))
            return 1;
        // The connection is closed inside the block so that the QSqlDatabase handle is gone before
        // removeDatabase runs below; otherwise Qt warns that the connection is still in use.
        admin.close();
    }
    QSqlDatabase::removeDatabase(conexion);
    clsDatos datos, estadisticas;
    const QString srv = QStringLiteral("postgres+") + host + QLatin1Char(',') + QString::number(puerto);
    if (!Conectar(datos, srv, base, usuario)) return 1;
    if (!Conectar(estadisticas, srv, QStringLiteral("KV_ESTADISTICAS"), usuario)) return 1;
    try {
        Llenar(datos, estadisticas, op, base);
        // The grant follows Llenar because ON ALL TABLES covers only tables that exist; a failure
        // here is printed but still exits 0.
        QSqlQuery q(estadisticas.BaseQt());
        if (!q.exec(QStringLiteral(
                "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO \"KV_ESTADISTICAS\"")))
            Error(q.lastError().text());
    } catch (const ErrorLibreria& e) {
        Error(e.Descripcion);
        return 1;
    }
    return 0;
}

int Guion(const QString& archivo) {
    const QString texto = db::GuionSqlServer();
    // "-" writes the script to standard output instead of a file.
    if (archivo == QLatin1String("-")) {
        QTextStream(stdout) << texto;
        return 0;
    }
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Error(QStringLiteral("cannot write %1").arg(archivo));
        return 1;
    }
    f.write(texto.toUtf8());
    return 0;
}

QDate LeerFechaOpcion(const QString& texto, bool& ok) {
    // "d/M/yyyy" takes both 5/3/2024 and 05/03/2024; any other form gives an invalid date and ok
    // false.
    const QDate d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    ok = d.isValid();
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    lumbra::FijarZonaHoraria();  // dates read as the program reads them
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QString sqlite, postgres, base, usuario = QStringLiteral("postgres"), guion;
    db::OpcionesDemo op;
    bool reemplazar = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString& o = a[i];
        // valor consumes the next argument by advancing i; when none is left it gives an empty
        // string, which makes --ordenes or a date fail and leaves a path option empty.
        auto valor = [&]() -> QString {
            if (i + 1 >= a.size()) return QString();
            return a[++i];
        };
        bool ok = true;
        if (o == QLatin1String("--sqlite"))
            sqlite = valor();
        else if (o == QLatin1String("--postgres"))
            postgres = valor();
        else if (o == QLatin1String("--base"))
            base = valor();
        else if (o == QLatin1String("--usuario"))
            usuario = valor();
        else if (o == QLatin1String("--guion-sqlserver"))
            guion = valor();
        else if (o == QLatin1String("--ordenes"))
            op.ordenes = valor().toLong(&ok);
        else if (o == QLatin1String("--semilla"))
            op.semilla = valor().toULongLong(&ok);
        else if (o == QLatin1String("--desde"))
            op.desde = LeerFechaOpcion(valor(), ok);
        else if (o == QLatin1String("--hasta"))
            op.hasta = LeerFechaOpcion(valor(), ok);
        else if (o == QLatin1String("--reemplazar"))
            reemplazar = true;
        else
            ok = false;
        if (!ok) {
            Error(QStringLiteral("bad option or value: %1").arg(o));
            return Uso();
        }
    }
    // A negative count or a start date after the end date is refused with the usage text.
    if (op.ordenes < 0 || op.desde > op.hasta) return Uso();
    op.progreso = [](const QString& t) { std::fprintf(stderr, "lumbra-demo: %s\n", qPrintable(t)); };
    // Registered before any mode runs, so every connection opened below can execute KV_CrossTabOT.
    db::RegistrarProcedimientos();
    // Only one mode runs, in this precedence: script, then SQLite, then PostgreSQL, which needs
    // both --postgres and --base.
    if (!guion.isEmpty()) return Guion(guion);
    if (!sqlite.isEmpty()) return Sqlite(sqlite, op, reemplazar);
    if (!postgres.isEmpty() && !base.isEmpty()) return Postgres(postgres, base, usuario, op, reemplazar);
    return Uso();
}
