// bench-export: what the spreadsheet export costs over the database's own
// work. On a generated data set (100,000 work orders by default, SQLite) it
// fills the work-order grid once as the window does, then times, alternating
// in the same run,
//   - the bare query that reads the grid's rows (EXEC KV_CrossTabOT '' ,
//     every field of every record), and
//   - the export of the filled grid to an .xlsx workbook,
// and prints the median times' ratio on standard output, one line:
//   ratio export VALUE
// Standard error gets the times and the memory the export took: the peak
// resident size above the one before the export, for the whole grid and for
// its first tenth (the two stay alike: the workbook is streamed to disk).
// The export runs as the window runs it, the file written on a thread of its
// own while the caller has its turns: standard error also gets the time the
// file took and the longest time the caller went without a turn.
//
//   bench-export [--ordenes N] [--rondas R] [--archivo FILE]
//
// --archivo keeps the SQLite data set in FILE (made when missing, reused
// when present).
#include "bench/comun/Argumentos.h"
#include "bench/comun/Base.h"
#include "bench/comun/Medidas.h"
#include "db/Demo.h"
#include "db/Procedimientos.h"
#include "library/base/Regional.h"
#include "library/base/ZonaHoraria.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "workorders/busqueda/EjecutarBusqueda.h"
#include "workorders/exportar/ExportarExcel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumbra;

namespace {

struct Opciones {
    long ordenes = 100000;
    int rondas = 3;
    QString archivo;
};

void Aviso(const QString& t) { std::fprintf(stderr, "bench-export: %s\n", qPrintable(t)); }

const QString ConsultaOrdenes = QStringLiteral("EXEC KV_CrossTabOT '' ");
bool fallida = false;  // an export that did not write its workbook

// The grid as the window fills it; when the search cannot run, the bare
// query's rows as texts under its field names.
void LlenarGrilla(clsDatos& datos, GrillaFlex& grilla) {
    InterfazBusqueda ui;
    ui.Bombear = [] {};
    ui.Reportar = [](const ErrorLibreria& e, const QString&) {
        Aviso(QStringLiteral("search error: ") + e.Descripcion);
        return 0;
    };
    FiltrosBusqueda filtros;
    const ResultadoBusqueda r = EjecutarBusqueda(datos, grilla, filtros, ui);
    if (r.Ejecutada && grilla.Rows() > 2) return;
    Aviso(QStringLiteral("the search did not fill the grid: the query's rows are used"));
    RecordsetPtr rs = datos.AbrirRecordset(ConsultaOrdenes, 0, 1);
    const int campos = rs->FieldCount();
    grilla.SetRedraw(false);
    grilla.SetCols(campos);
    grilla.SetRows(1);
    for (int c = 0; c < campos; ++c) {
        grilla.SetTextMatrix(0, c, rs->NombreCampo(c));
        grilla.SetColWidth(c, 1200);
    }
    int f = 1;
    for (; !rs->Eof(); rs->MoveNext(), ++f) {
        grilla.SetRows(f + 1);
        for (int c = 0; c < campos; ++c) grilla.SetTextMatrix(f, c, TextoValor(rs->ValorCampo(c)));
    }
    datos.CerrarRecordset(rs);
    grilla.SetRedraw(true);
}

// The first rows of a grid.
class Primeras : public FuenteExportacion {
public:
    Primeras(const GrillaFlex& g, int filas) : g_(g), filas_(qMin(filas, g.Rows())) {}
    int Filas() const override { return filas_; }
    int Columnas() const override { return g_.Cols(); }
    int AnchoColumna(int c) const override { return g_.ColWidth(c); }
    QString Texto(int f, int c) const override { return g_.TextMatrix(f, c); }

private:
    const GrillaFlex& g_;
    int filas_;
};

// The caller's turns during one export: the time the file took to be
// written, and the longest time between two turns (seconds).
struct Turnos {
    double archivo = 0;
    double hueco = 0;
};

double Exportar(const FuenteExportacion& fuente, const QString& archivo, long& memoria, Turnos* turnos = nullptr) {
    OpcionesExportacion o = OpcionesGrillaLumbra(fuente);
    o.Archivo = archivo;
    const long antes = bench::Residente();
    long pico = antes;
    QElapsedTimer reloj, desdeTurno;
    qint64 hueco = 0, grabando = -1;
    auto turno = [&] {
        if (desdeTurno.isValid()) hueco = std::max(hueco, desdeTurno.nsecsElapsed());
        desdeTurno.start();
    };
    o.Progreso = [&](int fila, int) {
        turno();
        if (fila % 2000 == 0) pico = std::max(pico, bench::Residente());
    };
    o.MientrasGraba = [&] {
        if (grabando < 0) grabando = reloj.nsecsElapsed();
        turno();
    };
    reloj.start();
    const ResultadoExportacion r = ExportarExcel(fuente, o);
    const double t = double(reloj.nsecsElapsed()) / 1e9;
    turno();
    if (turnos) {
        turnos->archivo = grabando < 0 ? 0 : t - double(grabando) / 1e9;
        turnos->hueco = double(hueco) / 1e9;
    }
    pico = std::max(pico, bench::Residente());
    memoria = pico - antes;
    if (!r.Ok) {
        Aviso(QStringLiteral("export failed: ") + r.Error);
        fallida = true;
    }
    QFile::remove(archivo);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    lumbra::FijarZonaHoraria();  // dates read as the program reads them
    QCoreApplication app(argc, argv);
    Opciones op;
    const bool leidos =
        bench::Argumentos()
            .Valor(QStringLiteral("--ordenes"), [&](const QString& v) { op.ordenes = v.toLong(); })
            .Valor(QStringLiteral("--rondas"), [&](const QString& v) { op.rondas = std::max(1, v.toInt()); })
            .Valor(QStringLiteral("--archivo"), [&](const QString& v) { op.archivo = v; })
            .Leer(app.arguments(), "usage: bench-export [--ordenes N] [--rondas R] [--archivo FILE]");
    if (!leidos) return 2;
    unsetenv("LUMBRA_SQL_TRACE");
    db::RegistrarProcedimientos();

    QTemporaryDir dir;
    // The workbook and the export's own temporary files go to this folder.
    qputenv("LUMBRA_CARPETA_TRABAJO", dir.path().toLocal8Bit());
    QString base;
    bool existe = false;
    if (!bench::ArchivoSQLite(op.archivo, dir.path(), base, existe)) return 1;
    clsDatos datos;
    if (!bench::AbrirBase(datos, QString(), base, Aviso)) return 1;
    if (!existe) {
        QElapsedTimer reloj;
        reloj.start();
        const db::ResumenDemo r = db::GenerarDatosBenchmark(datos, op.ordenes);
        Aviso(
            QStringLiteral("%1 work orders generated in %2 s").arg(r.ordenes).arg(reloj.elapsed() / 1000.0, 0, 'f', 1));
    }

    GrillaFlex grilla;
    LlenarGrilla(datos, grilla);
    const QString libro = dir.path() + QStringLiteral("/bench.xlsx");

    std::vector<double> consulta, exportacion, archivos;
    long filas = 0, memoria = 0, memoriaDecimo = 0;
    double hueco = 0;
    for (int ronda = 0; ronda <= op.rondas; ++ronda) {
        const double c = bench::MedirConsulta(datos, ConsultaOrdenes, filas);
        long m = 0;
        Turnos turnos;
        const double e = Exportar(FuenteGrillaFlex(grilla), libro, m, &turnos);
        if (ronda == 0) continue;  // warms the caches
        consulta.push_back(c);
        exportacion.push_back(e);
        archivos.push_back(turnos.archivo);
        hueco = std::max(hueco, turnos.hueco);
        memoria = std::max(memoria, m);
    }
    Exportar(Primeras(grilla, grilla.Rows() / 10), libro, memoriaDecimo);
    const double tc = bench::Mediana(consulta), te = bench::Mediana(exportacion);
    Aviso(QStringLiteral("%1 records, bare query %2 s; export of %3 grid rows x %4 columns %5 s")
              .arg(filas)
              .arg(tc, 0, 'f', 3)
              .arg(grilla.Rows() - 1)
              .arg(grilla.Cols())
              .arg(te, 0, 'f', 3));
    Aviso(QStringLiteral("the file written in %1 s of it; the longest time without a turn of the caller %2 ms")
              .arg(bench::Mediana(archivos), 0, 'f', 3)
              .arg(hueco * 1000, 0, 'f', 1));
    Aviso(QStringLiteral("export memory: +%1 KiB for the whole grid, +%2 KiB for its first tenth")
              .arg(memoria)
              .arg(memoriaDecimo));
    bench::Razon(QStringLiteral("export"), te / tc);
    datos.Desconectar();
    return fallida ? 1 : 0;
}
