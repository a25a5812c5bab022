#include "workorders/exportar/ExportarExcel.h"

#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/grilla/GrillaFlex.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

#include <xlsxwriter.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace lumbra {

int FuenteGrillaFlex::Filas() const { return g_.Rows(); }
int FuenteGrillaFlex::Columnas() const { return g_.Cols(); }
int FuenteGrillaFlex::AnchoColumna(int columna) const { return g_.ColWidth(columna); }
QString FuenteGrillaFlex::Texto(int fila, int columna) const { return g_.TextMatrix(fila, columna); }

namespace {

std::atomic<bool> exportando{false};

const QString TituloExportar = QStringLiteral("Exportar a Excel");

// Colours of the sheet (RGB).
constexpr lxw_color_t AzulEncabezado = 0x0000FF;   // palette colour 5
constexpr lxw_color_t Blanco = 0xFFFFFF;
constexpr lxw_color_t Rojo = 0xFF0000;

bool Exportada(int ancho) {
    return ancho > 50 || ancho == -1;
}

bool Digito(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A number in the regional form: optional "-", digits without leading zeros
// (a code such as "0012" stays a text), optional decimal separator and
// digits. At most 15 whole digits, so the value is exact.
bool LeerNumeroCelda(const QString& t, QChar separador, double& valor, int& decimales) {
    const int n = int(t.size());
    if (n == 0 || n > 40) return false;
    int i = 0;
    if (t.at(0) == QLatin1Char('-')) i = 1;
    const int inicio = i;
    while (i < n && Digito(t.at(i))) ++i;
    const int enteros = i - inicio;
    if (enteros == 0 || enteros > 15) return false;
    if (enteros > 1 && t.at(inicio) == QLatin1Char('0')) return false;
    decimales = 0;
    if (i < n) {
        if (t.at(i) != separador) return false;
        ++i;
        const int ini = i;
        while (i < n && Digito(t.at(i))) ++i;
        decimales = i - ini;
        if (decimales == 0 || i != n) return false;
    }
    // The text with "." as decimal point, read by the C library.
    char b[48];
    for (int k = 0; k < n; ++k) b[k] = k == inicio + enteros ? '.' : char(t.at(k).unicode());
    b[n] = 0;
    valor = std::strtod(b, nullptr);
    if (valor == 0) valor = 0;   // no negative zero
    return true;
}

// Digits of a text from position p: their value, and p moved past them.
int Numero(const QString& t, int& p, int maximo) {
    int v = 0, k = 0;
    while (p < t.size() && k < maximo && Digito(t.at(p))) {
        v = v * 10 + t.at(p).digitValue();
        ++p;
        ++k;
    }
    return k == 0 ? -1 : v;
}

// A date as the grid writes it: the regional short form, day first
// (d/m/yyyy, d/m/yy, with "/", "-" or "." between), or yyyy-mm-dd;
// optionally followed by a time h:mm or h:mm:ss.
bool LeerFechaCelda(const QString& t, lxw_datetime& dt, bool& conHora) {
    const int n = int(t.size());
    if (n < 6 || n > 24 || !Digito(t.at(0))) return false;
    int p = 0;
    const int a = Numero(t, p, 4);
    const int largoA = p;
    if (largoA == 3 || p >= n) return false;
    const QChar sep = t.at(p);
    if (sep != QLatin1Char('/') && sep != QLatin1Char('-') && sep != QLatin1Char('.') &&
        sep != Regional().SeparadorFecha)
        return false;
    ++p;
    const int b = Numero(t, p, 2);
    if (b < 0 || p >= n || t.at(p) != sep) return false;
    ++p;
    const int inicioC = p;
    int c = Numero(t, p, 4);
    if (c < 0) return false;
    int dia, mes, anio;
    if (largoA == 4) {   // yyyy-mm-dd
        if (p - inicioC > 2) return false;
        anio = a;
        mes = b;
        dia = c;
    } else {
        dia = a;
        mes = b;
        anio = c;
        if (p - inicioC == 2) anio += anio < 30 ? 2000 : 1900;
        else if (p - inicioC != 4) return false;
    }
    int h = 0, m = 0, sg = 0;
    if (p < n) {
        if (t.at(p) != QLatin1Char(' ') && t.at(p) != QLatin1Char('T')) return false;
        while (p < n && (t.at(p) == QLatin1Char(' ') || t.at(p) == QLatin1Char('T'))) ++p;
        h = Numero(t, p, 2);
        if (h < 0 || p >= n || t.at(p) != QLatin1Char(':')) return false;
        ++p;
        m = Numero(t, p, 2);
        if (m < 0) return false;
        if (p < n && t.at(p) == QLatin1Char(':')) {
            ++p;
            sg = Numero(t, p, 2);
            if (sg < 0) return false;
        }
        if (p != n || h > 23 || m > 59 || sg > 59) return false;
    }
    if (anio < 1900 || anio > 9999 || !QDate::isValid(anio, mes, dia)) return false;
    dt.year = anio;
    dt.month = mes;
    dt.day = dia;
    dt.hour = h;
    dt.min = m;
    dt.sec = sg;
    conHora = h != 0 || m != 0 || sg != 0;
    return true;
}

QString ArchivoNuevo() {
    const QString carpeta = Sistema().CarpetaTemporal();
    const QString base = QStringLiteral("Lumbra_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString ruta = carpeta + base + QStringLiteral(".xlsx");
    for (int i = 2; QFileInfo::exists(ruta); ++i) ruta = carpeta + base + QStringLiteral("_%1.xlsx").arg(i);
    return ruta;
}

struct Libro {
    lxw_workbook* wb = nullptr;
    ~Libro() {
        if (wb) workbook_close(wb);   // only on an early exit; its result is not wanted then
    }
};

}  // namespace

QString TextoProgresoExportacion(int fila, int total) {
    return QString::number(fila) + QStringLiteral(" de ") + QString::number(total);
}

int IndiceEncabezadoExportacion(const FuenteExportacion& grilla, const QString& cual) {
    const int cols = grilla.Columnas();
    if (cols <= 1) return 1;
    const QString buscado = cual.trimmed();
    for (int c = 1; c < cols; ++c)
        if (grilla.Texto(0, c).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return c;
    return cols;
}

ResultadoExportacion ExportarExcel(const GrillaFlex& grilla, const OpcionesExportacion& opciones) {
    return ExportarExcel(FuenteGrillaFlex(grilla), opciones);
}

ResultadoExportacion ExportarExcel(const FuenteExportacion& grilla, const OpcionesExportacion& opciones) {
    ResultadoExportacion r;
    bool libre = false;
    if (!exportando.compare_exchange_strong(libre, true)) {
        r.Error = QStringLiteral("Ya hay una exportacion en curso.");
        return r;
    }
    struct Liberar {
        ~Liberar() { exportando = false; }
    } liberar;

    const int filas = grilla.Filas();
    const int cols = grilla.Columnas();

    // Exported columns: grid column -> sheet column.
    std::vector<int> hoja(size_t(qMax(cols, 0)), -1);
    std::vector<int> exportadas;
    for (int c = 0; c < cols; ++c) {
        if (Exportada(grilla.AnchoColumna(c))) {
            hoja[size_t(c)] = int(exportadas.size());
            exportadas.push_back(c);
        }
    }
    const int n = int(exportadas.size());
    if (n > LXW_COL_MAX || filas > int(LXW_ROW_MAX) - 2) {
        r.Error = QStringLiteral("La grilla es demasiado grande para una hoja de calculo.");
        return r;
    }

    r.Archivo = opciones.Archivo.isEmpty() ? ArchivoNuevo() : opciones.Archivo;
    if (r.Archivo.isEmpty() || QFileInfo(r.Archivo).absolutePath().isEmpty()) {
        r.Error = QStringLiteral("No hay una carpeta de trabajo donde escribir el archivo.");
        return r;
    }
    const QByteArray ruta = QFile::encodeName(r.Archivo);
    const QByteArray temporal = QFile::encodeName(QDir::toNativeSeparators(Sistema().CarpetaTemporal()));

    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    o.tmpdir = temporal.isEmpty() ? nullptr : const_cast<char*>(temporal.constData());
    Libro libro;
    libro.wb = workbook_new_opt(ruta.constData(), &o);
    if (!libro.wb) {
        r.Error = QStringLiteral("No se pudo crear el libro ") + r.Archivo;
        return r;
    }
    lxw_workbook* wb = libro.wb;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Hoja1");
    workbook_add_worksheet(wb, "Hoja2");   // the new workbook's second sheet
    if (!ws) {
        r.Error = QStringLiteral("No se pudo crear la hoja del libro.");
        return r;
    }

    lxw_format* fEncabezado = workbook_add_format(wb);
    format_set_bold(fEncabezado);
    format_set_font_size(fEncabezado, 11);
    format_set_font_color(fEncabezado, Blanco);
    format_set_pattern(fEncabezado, LXW_PATTERN_SOLID);
    format_set_bg_color(fEncabezado, AzulEncabezado);
    format_set_border(fEncabezado, LXW_BORDER_THIN);

    lxw_format* fTitulo = workbook_add_format(wb);
    format_set_bold(fTitulo);
    format_set_font_size(fTitulo, 16);
    format_set_font_color(fTitulo, Rojo);

    lxw_format* fFecha = workbook_add_format(wb);
    format_set_num_format(fFecha, "dd/mm/yyyy");
    lxw_format* fFechaHora = workbook_add_format(wb);
    format_set_num_format(fFechaHora, "dd/mm/yyyy hh:mm");
    lxw_format* fColumnaFecha = workbook_add_format(wb);
    format_set_num_format(fColumnaFecha, "d/m/yyyy;@");

    std::vector<lxw_format*> fNumero(11, nullptr);   // by number of decimals; 0 = General
    for (int d = 1; d <= 10; ++d) {
        fNumero[size_t(d)] = workbook_add_format(wb);
        format_set_num_format(fNumero[size_t(d)], ("0." + std::string(size_t(d), '0')).c_str());
    }

    lxw_error error = LXW_NO_ERROR;
    auto anotar = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && error == LXW_NO_ERROR) error = e;
    };

    // Widths and the date format of the named columns, in the sheet column
    // each grid column lands in.
    std::vector<char> columnaFecha(size_t(n), 0);
    for (int cf : {opciones.ColumnaFecha1, opciones.ColumnaFecha2, opciones.ColumnaFecha3})
        if (cf >= 0 && cf < cols && hoja[size_t(cf)] >= 0) columnaFecha[size_t(hoja[size_t(cf)])] = 1;
    for (int i = 0; i < n; ++i) {
        const int ancho = grilla.AnchoColumna(exportadas[size_t(i)]);
        const double w = ancho > 0 ? ancho / 90.0 : LXW_DEF_COL_WIDTH;
        anotar(worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), w, columnaFecha[size_t(i)] ? fColumnaFecha : nullptr));
    }

    lxw_row_t fila = 0;
    if (!opciones.Titulo.isEmpty()) {
        anotar(worksheet_write_string(ws, fila, 1, opciones.Titulo.toUtf8().constData(), fTitulo));
        if (n - 1 >= 0 && n - 1 != 1)
            anotar(worksheet_write_string(ws, fila, lxw_col_t(n - 1),
                                          FormatearFecha(opciones.FechaTitulo, QStringLiteral("dd/mm")).toUtf8().constData(),
                                          fTitulo));
        ++fila;
    }
    if (!opciones.Subtitulo.isEmpty()) {
        anotar(worksheet_write_string(ws, fila, 0, opciones.Subtitulo.toUtf8().constData(), fTitulo));
        ++fila;
    }
    const lxw_row_t filaEncabezado = fila;
    for (int i = 0; i < n; ++i) {
        const QString t = filas > 0 ? grilla.Texto(0, exportadas[size_t(i)]) : QString();
        if (t.isEmpty())
            anotar(worksheet_write_blank(ws, filaEncabezado, lxw_col_t(i), fEncabezado));
        else
            anotar(worksheet_write_string(ws, filaEncabezado, lxw_col_t(i), t.toUtf8().constData(), fEncabezado));
    }

    const QChar separador = Regional().SeparadorDecimal;
    const int total = filas - 1;
    for (int f = 1; f < filas; ++f) {
        if (opciones.Progreso) opciones.Progreso(f, total);
        const lxw_row_t destino = lxw_row_t(filaEncabezado + f);
        for (int i = 0; i < n; ++i) {
            const QString t = grilla.Texto(f, exportadas[size_t(i)]).trimmed();
            if (t.isEmpty()) continue;
            const lxw_col_t c = lxw_col_t(i);
            double valor = 0;
            int decimales = 0;
            lxw_datetime dt{};
            bool conHora = false;
            if (LeerNumeroCelda(t, separador, valor, decimales)) {
                anotar(worksheet_write_number(ws, destino, c, valor, fNumero[size_t(qMin(decimales, 10))]));
            } else if (LeerFechaCelda(t, dt, conHora)) {
                anotar(worksheet_write_datetime(ws, destino, c, &dt, conHora ? fFechaHora : fFecha));
            } else {
                anotar(worksheet_write_string(ws, destino, c, t.toUtf8().constData(), nullptr));
            }
        }
        if (error != LXW_NO_ERROR) break;
    }

    if (error != LXW_NO_ERROR) {
        r.Error = QStringLiteral("Error al escribir la hoja: ") + QString::fromUtf8(lxw_strerror(error));
        return r;   // the half-written book is closed by Libro
    }
    const lxw_error cierre = workbook_close(wb);
    libro.wb = nullptr;
    if (cierre != LXW_NO_ERROR) {
        r.Error = QStringLiteral("No se pudo grabar el archivo ") + r.Archivo + QStringLiteral(": ") +
                  QString::fromUtf8(lxw_strerror(cierre));
        return r;
    }
    r.Ok = true;
    r.FilasExportadas = qMax(total, 0);
    r.ColumnasExportadas = n;
    return r;
}

ResultadoExportacion ExportarGrillaLumbra(const GrillaFlex& grilla, std::function<void(int, int)> progreso) {
    return ExportarGrillaLumbra(FuenteGrillaFlex(grilla), std::move(progreso));
}

OpcionesExportacion OpcionesGrillaLumbra(const FuenteExportacion& grilla) {
    OpcionesExportacion o;
    o.ColumnaFecha1 = IndiceEncabezadoExportacion(grilla, QStringLiteral("fecha"));
    o.ColumnaFecha2 = IndiceEncabezadoExportacion(grilla, QStringLiteral("fechaestinicio"));
    o.ColumnaFecha3 = IndiceEncabezadoExportacion(grilla, QStringLiteral("FH_Factura"));
    return o;
}

bool HayProgramaPara(const QString& archivo) {
    const QString tipo = QMimeDatabase().mimeTypeForFile(archivo).name();
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!p.waitForStarted(2000)) return false;
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return !QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().isEmpty();
}

void AbrirExportacion(const ResultadoExportacion& r) {
    if (!r.Ok) {
        MostrarMensaje(QStringLiteral("No se pudo exportar la grilla a Excel.\n") + r.Error, EstiloCritico | EstiloAceptar,
                       TituloExportar);
        return;
    }
    // The desktop's opener starts even when no program takes the file, and
    // then fails unseen: the program is asked for first.
    if (!HayProgramaPara(r.Archivo) || !Sistema().EjecutarArchivo(r.Archivo))
        MostrarMensaje(QStringLiteral("No hay un programa para abrir la planilla. El archivo se grab\u00f3 en:\n") +
                           QDir::toNativeSeparators(r.Archivo),
                       64 | EstiloAceptar, TituloExportar);
}

ResultadoExportacion ExportarGrillaLumbra(const FuenteExportacion& grilla, std::function<void(int, int)> progreso) {
    OpcionesExportacion o = OpcionesGrillaLumbra(grilla);
    o.Progreso = std::move(progreso);
    const ResultadoExportacion r = ExportarExcel(grilla, o);
    AbrirExportacion(r);
    return r;
}

}  // namespace lumbra
