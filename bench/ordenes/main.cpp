// bench-ordenes: what the work-order window costs over the database's own
// work. On a generated data set (100,000 work orders by default), on SQLite
// and on PostgreSQL, it times
//   - a search without filters that fills the whole work-order grid (the
//     invoice and last state of every row, the state headers, the shading
//     and the totals) against the bare query that reads the same rows
//     (EXEC KV_CrossTabOT '' , every field of every record), and
//   - the response-time search filling its nineteen columns against the bare
//     SELECT of the view.
// Each pair is timed in the same run, alternating, and the medians are
// compared. Besides, each bare query is timed against reading the same rows
// and fields from a table that holds its result (made in the run, with the
// same column types): what the query costs over reading its answer.
// Standard output gets one line per measure:
//   ratio NAME VALUE            (program time over bare-query time)
//   ratio consulta-NAME VALUE   (bare-query time over reading its result)
// and standard error the times and the memory of each measured search, and
// the processor time of the window's thread in the bare query and in the
// search (the fill's own work there, which a busy machine does not inflate).
//
//   bench-ordenes [--ordenes N] [--rondas R] [--pg HOST,PORT] [--sin-pg] [--archivo FILE] [--base-pg NAME] [--sin-sqlite] [--sin-programa]
//
// --archivo keeps the SQLite data set in FILE and --base-pg NAME the
// PostgreSQL one in database NAME (made when missing, reused when present:
// the schema's missing objects are made there first), to repeat a measure
// without generating the data again; --sin-sqlite measures PostgreSQL only;
// --sin-programa leaves out the search and fill (only the consulta- ratios,
// for a large data set).
// PostgreSQL is measured when --pg, LUMBRA_BENCH_PG or LUMBRA_TEST_PG names
// a server (user postgres, no password); a database is created there for
// the run and dropped at its end.
#include "bench/comun/Argumentos.h"
#include "bench/comun/Base.h"
#include "bench/comun/Medidas.h"
#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "library/base/ZonaHoraria.h"
#include "library/datos/Dialecto.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "workorders/busqueda/EjecutarBusqueda.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumbra;

namespace {

struct Opciones {
    long ordenes = 100000;
    int rondas = 3;
    QString pg;
    QString archivo;  // a SQLite data set kept between runs
    QString basePg;   // a PostgreSQL data set kept between runs
    bool sinSqlite = false;
    bool sinPrograma = false;  // only the bare queries against reading their result
};

void Aviso(const QString& t) { std::fprintf(stderr, "bench-ordenes: %s\n", qPrintable(t)); }

// A table that holds the result of `sql` (SQL Server text; an EXEC of
// KV_CrossTabOT stands for the statement the procedure opens), with the same
// column names and types, so that reading it converts the same values.
QString CrearTablaResultado(clsDatos& datos, const QString& sql, const QString& tabla) {
    QString select = sql;
    if (sql.trimmed().startsWith(QLatin1String("EXEC KV_CrossTabOT"), Qt::CaseInsensitive)) {
        QStringList codigos;
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT CODIGOESTADO FROM TA_STATUS"));
        for (; !rs->Eof(); rs->MoveNext()) codigos << rs->ValorCampo(0).toString();
        datos.CerrarRecordset(rs);
        select = db::SentenciaCrossTabOT(db::OrdenarCodigosEstado(codigos), QString());
    }
    select = datos.AdaptarSQL(select);
    QSqlDatabase db = datos.BaseQt();
    QSqlQuery q(db);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tabla);
    const Dialecto& dialecto = DialectoDe(datos.MotorActual());
    if (!dialecto.FechasComoTexto()) {
        if (!q.exec(QStringLiteral("CREATE TABLE %1 AS %2").arg(tabla, select))) Aviso(q.lastError().text());
        q.exec(dialecto.ActualizarEstadisticas() + QLatin1Char(' ') + tabla);
        return tabla;
    }
    // An engine that keeps dates as text (SQLite) gives a table made from a
    // SELECT no declared types, and the data layer reads dates by them: the
    // columns are declared as the statement's own.
    QStringList columnas;
    {
        QSqlQuery c(db);
        c.setForwardOnly(true);
        if (!c.exec(select)) Aviso(c.lastError().text());
        const QList<QByteArray> tipos = dialecto.TiposDeclarados(c).value_or(QList<QByteArray>());
        const QSqlRecord rec = c.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QByteArray tipo = tipos.value(i);
            QString nombre = rec.fieldName(i);
            nombre.replace(QLatin1Char('"'), QLatin1String("\"\""));
            columnas << QLatin1Char('"') + nombre + QLatin1Char('"') +
                            (!tipo.isNull() ? QLatin1Char(' ') + QString::fromUtf8(tipo) : QString());
        }
    }
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabla, columnas.join(QStringLiteral(", ")))) ||
        !q.exec(QStringLiteral("INSERT INTO %1 %2").arg(tabla, select)))
        Aviso(q.lastError().text());
    return tabla;
}

// A figure of the process's status in /proc (kB): "VmRSS", "VmHWM"; 0 when
// it cannot be read.
long EstadoKb(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray clave = QByteArray(campo) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(clave)) return l.mid(clave.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The peak resident size is counted again from the present one (Linux: "5"
// in clear_refs), so that each search's own peak can be read after it.
void ReiniciarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The memory of one search (MB): the process's own (anonymous) memory
// before it and with the grid it filled, and the peak resident size while it
// ran (this counts the pages of a mapped database file too).
struct Memoria {
    double antes = 0, despues = 0, pico = 0;
};

// The search as the window runs it, on a grid model, serving the event loop.
double MedirPrograma(clsDatos& datos, bool tiempoRespuesta, long& filas, Memoria& m) {
    m.antes = double(EstadoKb("RssAnon")) / 1024.0;
    ReiniciarPico();
    GrillaFlex grilla;
    InterfazBusqueda ui;
    ui.Bombear = [] { QCoreApplication::processEvents(); };
    ui.Reportar = [](const ErrorLibreria& e, const QString&) {
        Aviso(QStringLiteral("error: ") + e.Descripcion);
        return 0;
    };
    FiltrosBusqueda filtros;
    filtros.TiempoRespuesta = tiempoRespuesta;
    QElapsedTimer reloj;
    reloj.start();
    const ResultadoBusqueda r = EjecutarBusqueda(datos, grilla, filtros, ui);
    QCoreApplication::processEvents();
    const double t = double(reloj.nsecsElapsed()) / 1e9;
    filas = r.Carga.Filas;
    m.despues = double(EstadoKb("RssAnon")) / 1024.0;
    m.pico = double(EstadoKb("VmHWM")) / 1024.0;
    if (!r.Ejecutada || r.Carga.Abandonada) Aviso(QStringLiteral("the search did not finish"));
    return t;
}

void Medir(clsDatos& datos, const QString& motor, const Opciones& op) {
    struct Par {
        const char* nombre;
        bool tiempoRespuesta;
        QString sql;
    };
    const Par pares[] = {
        {"ordenes", false, QStringLiteral("EXEC KV_CrossTabOT '' ")},
        {"tiemporespuesta", true, QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' ")},
    };
    for (const Par& p : pares) {
        const QString tabla =
            CrearTablaResultado(datos, p.sql, QStringLiteral("bench_resultado_") + QLatin1String(p.nombre));
        const QString leerTabla = QStringLiteral("SELECT * FROM ") + tabla;
        std::vector<double> programa, consulta, lectura;
        // The window's thread's processor time (this thread's) in the bare
        // query and in the search and fill: the fill's own work on the
        // window's thread, steadier than the elapsed times on a busy machine.
        std::vector<double> hiloPrograma, hiloConsulta;
        long filasConsulta = 0, filasPrograma = 0, filasTabla = 0;
        QStringList memoria;  // by measured round: "before -> with the grid (peak)"
        // One round to warm the caches, then the measured rounds.
        for (int ronda = 0; ronda <= op.rondas; ++ronda) {
            const double hc0 = bench::ProcesadorHilo();
            const double c = bench::MedirConsulta(datos, p.sql, filasConsulta);
            const double hc = bench::ProcesadorHilo() - hc0;
            const double l = bench::MedirConsulta(datos, leerTabla, filasTabla);
            Memoria m;
            const double hp0 = bench::ProcesadorHilo();
            const double g = op.sinPrograma ? 0 : MedirPrograma(datos, p.tiempoRespuesta, filasPrograma, m);
            const double hp = bench::ProcesadorHilo() - hp0;
            if (ronda == 0) continue;
            memoria << QStringLiteral("%1 -> %2 (%3)")
                           .arg(m.antes, 0, 'f', 0)
                           .arg(m.despues, 0, 'f', 0)
                           .arg(m.pico, 0, 'f', 0);
            consulta.push_back(c);
            lectura.push_back(l);
            programa.push_back(g);
            hiloConsulta.push_back(hc);
            hiloPrograma.push_back(hp);
        }
        datos.Ejecutar(QStringLiteral("DROP TABLE ") + tabla);
        const double tc = bench::Mediana(consulta), tp = bench::Mediana(programa), tl = bench::Mediana(lectura);
        const QString nombre = QString::fromLatin1(p.nombre) + QLatin1Char('-') + motor;
        Aviso(QStringLiteral("%1: %2 records, bare query %3 s, search and fill %4 s (%5 rows), "
                             "reading the result from a table %6 s (%7 rows)")
                  .arg(nombre)
                  .arg(filasConsulta)
                  .arg(tc, 0, 'f', 3)
                  .arg(tp, 0, 'f', 3)
                  .arg(filasPrograma)
                  .arg(tl, 0, 'f', 3)
                  .arg(filasTabla));
        if (!op.sinPrograma) {
            const double hc = bench::Mediana(hiloConsulta), hp = bench::Mediana(hiloPrograma);
            Aviso(QStringLiteral("%1: processor of the window's thread, bare query %2 s, search and fill %3 s "
                                 "(%4 times)")
                      .arg(nombre)
                      .arg(hc, 0, 'f', 3)
                      .arg(hp, 0, 'f', 3)
                      .arg(hp / hc, 0, 'f', 3));
            Aviso(QStringLiteral("%1: memory by round, MB: own before the search -> with its grid "
                                 "(peak resident while it ran): %2")
                      .arg(nombre, memoria.join(QStringLiteral(", "))));
        }
        if (filasTabla != filasConsulta)
            Aviso(QStringLiteral("%1: the result table does not hold the query's rows").arg(nombre));
        if (!op.sinPrograma) bench::Razon(nombre, tp / tc);
        bench::Razon(QStringLiteral("consulta-") + nombre, tc / tl);
    }
}

void Generar(clsDatos& datos, const QString& motor, const Opciones& op) {
    QElapsedTimer reloj;
    reloj.start();
    const db::ResumenDemo r = db::GenerarDatosBenchmark(datos, op.ordenes);
    Aviso(QStringLiteral("%1: %2 work orders generated in %3 s")
              .arg(motor)
              .arg(r.ordenes)
              .arg(double(reloj.elapsed()) / 1000.0, 0, 'f', 1));
}

// A kept data set gets the objects of the schema it lacks (an index or view
// dropped to be made again after the definition changed), and fresh
// statistics for them.
void Actualizar(clsDatos& datos) {
    db::CrearEsquema(datos);
    QSqlQuery q(datos.BaseQt());
    if (!q.exec(QStringLiteral("ANALYZE"))) Aviso(q.lastError().text());
}

int Sqlite(const Opciones& op) {
    QTemporaryDir dir;
    QString archivo;
    bool existe = false;
    if (!bench::ArchivoSQLite(op.archivo, dir.path(), archivo, existe)) return 1;
    clsDatos datos;
    if (!bench::AbrirBase(datos, QString(), archivo, Aviso)) return 1;
    if (!existe)
        Generar(datos, QStringLiteral("sqlite"), op);
    else
        Actualizar(datos);
    Medir(datos, QStringLiteral("sqlite"), op);
    datos.Desconectar();
    return 0;
}

// An admin connection to the server's "postgres" database: runs a statement;
// with `filas`, true when it gives a row.
bool Administrar(const QString& servidor, const QString& sentencia, bool filas = false) {
    const QStringList partes = servidor.split(QLatin1Char(','));
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_admin"));
        admin.setHostName(partes.value(0).trimmed());
        admin.setPort(partes.size() > 1 ? partes[1].trimmed().toInt() : 5432);
        admin.setUserName(QStringLiteral("postgres"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            ok = q.exec(sentencia);
            if (!ok)
                Aviso(q.lastError().text());
            else if (filas)
                ok = q.next();
            admin.close();
        } else {
            Aviso(admin.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_admin"));
    return ok;
}

int Postgres(const Opciones& op) {
    const bool propia = op.basePg.isEmpty();
    const QString base =
        propia ? QStringLiteral("bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)) : op.basePg;
    const bool existe =
        !propia && Administrar(op.pg, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(base), true);
    const bool generar = !existe;
    if (generar &&
        !Administrar(op.pg, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(base)))
        return 1;
    int r = 1;
    {
        clsDatos datos;
        if (bench::AbrirBase(datos, QStringLiteral("postgres+") + op.pg, base, Aviso)) {
            if (generar)
                Generar(datos, QStringLiteral("postgresql"), op);
            else
                Actualizar(datos);
            Medir(datos, QStringLiteral("postgresql"), op);
            datos.Desconectar();
            r = 0;
        }
    }
    if (propia) Administrar(op.pg, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(base));
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    lumbra::FijarZonaHoraria();  // dates read as the program reads them
    QCoreApplication app(argc, argv);
    Opciones op;
    op.pg = qEnvironmentVariable("LUMBRA_BENCH_PG", qEnvironmentVariable("LUMBRA_TEST_PG"));
    const bool leidos =
        bench::Argumentos()
            .Valor(QStringLiteral("--ordenes"), [&](const QString& v) { op.ordenes = v.toLong(); })
            .Valor(QStringLiteral("--rondas"), [&](const QString& v) { op.rondas = std::max(1, v.toInt()); })
            .Valor(QStringLiteral("--pg"), [&](const QString& v) { op.pg = v; })
            .Marca(QStringLiteral("--sin-pg"), [&] { op.pg.clear(); })
            .Valor(QStringLiteral("--archivo"), [&](const QString& v) { op.archivo = v; })
            .Valor(QStringLiteral("--base-pg"), [&](const QString& v) { op.basePg = v; })
            .Marca(QStringLiteral("--sin-sqlite"), [&] { op.sinSqlite = true; })
            .Marca(QStringLiteral("--sin-programa"), [&] { op.sinPrograma = true; })
            .Leer(app.arguments(),
                  "usage: bench-ordenes [--ordenes N] [--rondas R] [--pg HOST,PORT] [--sin-pg] "
                  "[--archivo FILE] [--base-pg NAME] [--sin-sqlite] [--sin-programa]");
    if (!leidos) return 2;
    unsetenv("LUMBRA_SQL_TRACE");
    db::RegistrarProcedimientos();
    int r = op.sinSqlite ? 0 : Sqlite(op);
    if (!op.pg.isEmpty())
        r |= Postgres(op);
    else
        Aviso(QStringLiteral("no PostgreSQL server named: PostgreSQL not measured"));
    return r;
}
