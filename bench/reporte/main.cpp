// bench-reporte: what the report engine costs over reading the rows and
// painting their texts. On 1,000 vouchers of 12 print rows each (the print
// table AUX_MV_CPTE), it times, alternating in the same run,
//   - the bare work: the rows read (every field of every record) and the
//     same texts painted with QPainter on a QPdfWriter, one page per
//     voucher with its header, and
//   - the engine: a voucher form (group per voucher on its own page, page
//     number and count per voucher, formats, totals) printed to a PDF file,
// and prints the median times' ratio on standard output, one line:
//   ratio report-pdf VALUE
// Standard error gets the times and the memory the print took: the peak
// resident size above the one before, for all the vouchers and for a tenth
// of them (pages are streamed to the file, so the two stay close).
//
// Then a wrapped text item (a task's note, as the work-order form prints it)
// is printed to PDF holding a word of 10,000 characters with no blank, and
// holding the same characters with a blank in place of every tenth one,
// alternating (three times the rounds), and the median times' ratio is the
// second line:
//   ratio wrap-long-word VALUE
// A word wider than its box is cut into the widest pieces that fit; found
// by measuring every shorter piece, that cost grew with the cube of the
// word's length (minutes for 10,000 characters).
//
//   bench-reporte [--comprobantes N] [--rondas R] [--largo L] [--pg HOST,PORT]
#include "bench/comun/Argumentos.h"
#include "bench/comun/Base.h"
#include "bench/comun/Medidas.h"
#include "db/Esquema.h"
#include "library/base/Regional.h"
#include "library/base/ZonaHoraria.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace lumbra;

namespace {

void Aviso(const QString& t) { std::fprintf(stderr, "bench-reporte: %s\n", qPrintable(t)); }

const char* Formulario = R"(<reporte formato="lumbra" version="1" titulo="Comprobante">
  <pagina tamano="A4"/>
  <datos><vista nombre="AUX_MV_CPTE"/><orden campo="AUX_MV_CPTE.ID"/></datos>
  <formulas><formula nombre="NombreEmpresa"/></formulas>
  <totales><total nombre="TOTAL" campo="AUX_MV_CPTE.COLUMNA5" grupo="AUX_MV_CPTE.IDCOMPROBANTE"/></totales>
  <banda tipo="encabezado-pagina" alto="20">
    <texto x="0" y="0" ancho="120" alto="7" negrita="si" tamano="13">{@NombreEmpresa}</texto>
    <texto x="130" y="0" ancho="60" alto="5" alineacion="derecha">Hoja {#pagina} de {#paginas}</texto>
    <texto x="0" y="8" ancho="120" alto="5">Comprobante {AUX_MV_CPTE.TC} {AUX_MV_CPTE.IDCOMPROBANTE}</texto>
    <linea x1="0" y1="17" x2="190" y2="17"/>
  </banda>
  <grupo campo="AUX_MV_CPTE.IDCOMPROBANTE" reinicia-paginas="si">
    <banda tipo="encabezado-grupo" alto="7">
      <texto x="0" y="0" ancho="30" alto="5" negrita="si">Código</texto>
      <texto x="30" y="0" ancho="90" alto="5" negrita="si">Descripción</texto>
      <texto x="120" y="0" ancho="20" alto="5" negrita="si" alineacion="derecha">Cant.</texto>
      <texto x="140" y="0" ancho="25" alto="5" negrita="si" alineacion="derecha">Precio</texto>
      <texto x="165" y="0" ancho="25" alto="5" negrita="si" alineacion="derecha">Importe</texto>
    </banda>
    <banda tipo="pie-grupo" alto="8">
      <linea x1="140" y1="1" x2="190" y2="1"/>
      <texto x="140" y="2" ancho="25" alto="5" negrita="si" alineacion="derecha">Total</texto>
      <texto x="165" y="2" ancho="25" alto="5" negrita="si" alineacion="derecha" formato="numero:#,##0.00">{=TOTAL}</texto>
    </banda>
  </grupo>
  <banda tipo="detalle" alto="5">
    <texto x="0" y="0" ancho="30" alto="5">{AUX_MV_CPTE.COLUMNA1}</texto>
    <texto x="30" y="0" ancho="90" alto="5">{AUX_MV_CPTE.COLUMNA2}</texto>
    <texto x="120" y="0" ancho="20" alto="5" alineacion="derecha">{AUX_MV_CPTE.COLUMNA3}</texto>
    <texto x="140" y="0" ancho="25" alto="5" alineacion="derecha" formato="numero:#,##0.00">{AUX_MV_CPTE.COLUMNA4}</texto>
    <texto x="165" y="0" ancho="25" alto="5" alineacion="derecha" formato="numero:#,##0.00">{AUX_MV_CPTE.COLUMNA5}</texto>
  </banda>
</reporte>)";

// One note per row, in the box the work-order form gives a task's note.
const char* FormularioNota = R"(<reporte formato="lumbra" version="1" titulo="Nota">
  <pagina tamano="A4"/>
  <datos><vista nombre="NOTAS"/></datos>
  <banda tipo="detalle" alto="5">
    <texto x="0" y="0" ancho="20" alto="4">{NOTAS.ID}</texto>
    <texto x="21" y="0.5" ancho="79" alto="4" alineacion="izquierda" ajustar="si">{NOTAS.TEXTO}</texto>
  </banda>
</reporte>)";

const QString Consulta = QStringLiteral(
    "SELECT TC, IDCOMPROBANTE, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5 FROM AUX_MV_CPTE ORDER BY IDCOMPROBANTE, ID");

// The rows read and the same texts painted: a page per voucher with its header.
double Desnudo(clsDatos& datos, const QString& pdf) {
    QElapsedTimer reloj;
    reloj.start();
    RecordsetPtr rs = datos.AbrirRecordset(Consulta, 0, 1);
    QPdfWriter w(pdf);
    w.setResolution(720);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    const double k = 720 / 25.4;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    p.setFont(f);
    QString anterior;
    double y = 0;
    bool primera = true;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString id = TextoValor(rs->ValorCampo(1));
        if (id != anterior) {
            if (!primera) w.newPage();
            primera = false;
            anterior = id;
            p.drawText(QPointF(10 * k, 14 * k), QStringLiteral("Mi Empresa SA"));
            p.drawText(QPointF(150 * k, 14 * k), QStringLiteral("Hoja 1 de 1"));
            p.drawText(QPointF(10 * k, 22 * k),
                       QStringLiteral("Comprobante ") + TextoValor(rs->ValorCampo(0)) + QLatin1Char(' ') + id);
            for (int c = 0; c < 5; ++c) p.drawText(QPointF((10 + 30 * c) * k, 36 * k), QStringLiteral("Columna"));
            y = 42;
        }
        for (int c = 2; c < 7; ++c) p.drawText(QPointF((10 + 30 * (c - 2)) * k, y * k), TextoValor(rs->ValorCampo(c)));
        y += 5;
    }
    p.end();
    datos.CerrarRecordset(rs);
    return double(reloj.nsecsElapsed()) / 1e9;
}

// The note of row `id` printed to `pdf`: seconds.
double Nota(const QString& pdf, int id) {
    reporte::clsReporte& r = reporte::Reporte();
    r.Destino = r.DestinoArchivo;
    r.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
    r.AsignarPropiedad(QStringLiteral("PrintFileType"), QStringLiteral("31"));
    QElapsedTimer reloj;
    reloj.start();
    try {
        r.Imprimir(QStringLiteral("Nota"), {QString()}, QStringLiteral("{NOTAS.ID} = %1").arg(id), QString(),
                   {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    } catch (const ErrorLibreria& e) { Aviso(QStringLiteral("print failed: ") + e.Descripcion); }
    return double(reloj.nsecsElapsed()) / 1e9;
}

double ConMotor(const QString& pdf, const QString& seleccion, long& memoria) {
    reporte::clsReporte& r = reporte::Reporte();
    r.Destino = r.DestinoArchivo;
    r.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
    r.AsignarPropiedad(QStringLiteral("PrintFileType"), QStringLiteral("31"));
    const long antes = bench::Residente();
    long pico = antes;
    bool fin = false;
    std::thread vigia([&] {
        while (!fin) {
            pico = std::max(pico, bench::Residente());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QElapsedTimer reloj;
    reloj.start();
    try {
        r.Imprimir(QStringLiteral("Comprobante"), {QString()}, seleccion, QString(),
                   {QStringLiteral("NombreEmpresa = 'Mi Empresa SA'"), std::nullopt, std::nullopt, std::nullopt,
                    std::nullopt});
    } catch (const ErrorLibreria& e) { Aviso(QStringLiteral("print failed: ") + e.Descripcion); }
    const double t = double(reloj.nsecsElapsed()) / 1e9;
    fin = true;
    vigia.join();
    memoria = std::max(pico, bench::Residente()) - antes;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    lumbra::FijarZonaHoraria();  // dates read as the program reads them
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int comprobantes = 1000, rondas = 3, largo = 10000;
    QString pg = qEnvironmentVariable("LUMBRA_BENCH_PG");
    bool sqlite = true;
    const bool leidos =
        bench::Argumentos()
            .Valor(QStringLiteral("--comprobantes"), [&](const QString& v) { comprobantes = v.toInt(); })
            .Valor(QStringLiteral("--rondas"), [&](const QString& v) { rondas = std::max(1, v.toInt()); })
            .Valor(QStringLiteral("--largo"), [&](const QString& v) { largo = std::max(10, v.toInt()); })
            .Valor(QStringLiteral("--pg"), [&](const QString& v) { pg = v; })
            .Marca(QStringLiteral("--sin-pg"), [&] { pg.clear(); })
            .Marca(QStringLiteral("--sin-sqlite"), [&] { sqlite = false; })
            .Valor(QStringLiteral("--ordenes"), [](const QString&) {})  // the other benchmarks' option
            .Leer(app.arguments(),
                  "usage: bench-reporte [--comprobantes N] [--rondas R] [--largo L] [--pg HOST,PORT] [--sin-pg] "
                  "[--sin-sqlite]");
    if (!leidos) return 2;
    unsetenv("LUMBRA_SQL_TRACE");
    QTemporaryDir dir;
    {
        QFile f(dir.path() + QStringLiteral("/Comprobante.rpt"));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(Formulario);
    }
    {
        QFile f(dir.path() + QStringLiteral("/Nota.rpt"));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(FormularioNota);
    }
    reporte::Reporte().Ruta = dir.path() + QLatin1Char('/');

    // SQLite only: one engine is enough to weigh the engine's own work.
    (void)pg;
    if (!sqlite) return 0;
    QString base;
    bool existe = false;
    if (!bench::ArchivoSQLite(QString(), dir.path(), base, existe)) return 1;
    clsDatos& datos = Datos();
    if (!bench::AbrirBase(datos, QString(), base, Aviso)) return 1;
    db::CrearEsquema(datos);
    datos.Ejecutar(QStringLiteral("BEGIN TRANSACTION"));
    for (int c = 0; c < comprobantes; ++c) {
        const QString tc = c < comprobantes / 10 ? QStringLiteral(" FCX") : QStringLiteral("  FC");
        const QString id = QStringLiteral("0001%1A").arg(c + 1, 8, 10, QLatin1Char('0'));
        for (int l = 1; l <= 12; ++l)
            datos.EjecutarParametros(
                QStringLiteral(
                    "INSERT INTO AUX_MV_CPTE (TC, USUARIO, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, "
                    "COLUMNA4, COLUMNA5) VALUES (?, 'BENCH', ?, 0, ?, ?, ?, ?, ?)"),
                {tc, id, QStringLiteral("ART%1").arg(l * 7, 5, 10, QLatin1Char('0')),
                 QStringLiteral("Artículo de prueba número %1 con descripción").arg(l), QString::number(l),
                 QStringLiteral("%1,50").arg(100 + l), QStringLiteral("%1,00").arg((100 + l) * l)});
    }
    datos.Ejecutar(QStringLiteral("COMMIT TRANSACTION"));

    const QString pdf = dir.path() + QStringLiteral("/r.pdf"), pdf0 = dir.path() + QStringLiteral("/d.pdf");
    std::vector<double> desnudo, motor;
    long memoria = 0, memoriaDecimo = 0;
    for (int ronda = 0; ronda <= rondas; ++ronda) {
        const double d = Desnudo(datos, pdf0);
        long m = 0;
        const double e = ConMotor(pdf, QString(), m);
        if (ronda == 0) continue;
        desnudo.push_back(d);
        motor.push_back(e);
        memoria = std::max(memoria, m);
    }
    ConMotor(pdf, QStringLiteral("{AUX_MV_CPTE.TC} = ' FCX'"), memoriaDecimo);
    const double td = bench::Mediana(desnudo), tm = bench::Mediana(motor);
    Aviso(QStringLiteral("%1 vouchers (%2 rows): bare read and paint %3 s; report engine to PDF %4 s")
              .arg(comprobantes)
              .arg(comprobantes * 12)
              .arg(td, 0, 'f', 3)
              .arg(tm, 0, 'f', 3));
    Aviso(QStringLiteral("print memory: +%1 KiB for all the vouchers, +%2 KiB for a tenth of them")
              .arg(memoria)
              .arg(memoriaDecimo));
    bench::Razon(QStringLiteral("report-pdf"), tm / td);

    // A word of `largo` characters with no blank (row 1), and the same
    // characters with a blank in place of every tenth one (row 2).
    QString palabra;
    for (unsigned x = 7; palabra.size() < largo;) {
        x = x * 1103515245u + 12345u;
        palabra += QChar(u'a' + char16_t((x >> 16) % 26u));
    }
    QString conBlancos = palabra;
    for (qsizetype i = 9; i < conBlancos.size(); i += 10) conBlancos[i] = QLatin1Char(' ');
    datos.Ejecutar(QStringLiteral("CREATE TABLE NOTAS (ID INTEGER, TEXTO TEXT)"));
    datos.EjecutarParametros(QStringLiteral("INSERT INTO NOTAS (ID, TEXTO) VALUES (1, ?)"), {palabra});
    datos.EjecutarParametros(QStringLiteral("INSERT INTO NOTAS (ID, TEXTO) VALUES (2, ?)"), {conBlancos});
    // A print of a few hundredths of a second: three times the rounds, so
    // that the medians hold still.
    std::vector<double> unaPalabra, palabras;
    for (int ronda = 0; ronda <= 3 * rondas; ++ronda) {
        const double w = Nota(pdf, 1);
        const double b = Nota(pdf0, 2);
        if (ronda == 0) continue;
        unaPalabra.push_back(w);
        palabras.push_back(b);
    }
    const double tw = bench::Mediana(unaPalabra), tb = bench::Mediana(palabras);
    Aviso(QStringLiteral("a wrapped note of %1 characters to PDF: one word %2 s; words of nine letters %3 s")
              .arg(largo)
              .arg(tw, 0, 'f', 3)
              .arg(tb, 0, 'f', 3));
    bench::Razon(QStringLiteral("wrap-long-word"), tw / tb);
    datos.Desconectar();
    return 0;
}
