#include "workorders/exportar/ExportarExcel.h"

#include "frame/RegistraError.h"
#include "library/base/ArchivoPrivado.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/datos/TextoSQL.h"
#include "library/grilla/GrillaFlex.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

#include <xlsxwriter.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace lumbra {

int FuenteGrillaFlex::Filas() const { return g_.Rows(); }
int FuenteGrillaFlex::Columnas() const { return g_.Cols(); }
int FuenteGrillaFlex::AnchoColumna(int columna) const { return g_.ColWidth(columna); }
QString FuenteGrillaFlex::Texto(int fila, int columna) const { return g_.TextMatrix(fila, columna); }

namespace {

// A text as a cell of the book holds it: the library reads a C string, which
// would end at a NUL, so the NULs go (as the print rows drop them) and the
// rest of the text is written whole.
QByteArray TextoCelda(const QString& texto) { return TextoGuardable(texto).toUtf8(); }

std::atomic<bool> exportando{false};

const QString TituloExportar = QStringLiteral("Exportar a Excel");

// Colours of the sheet (RGB).
constexpr lxw_color_t AzulEncabezado = 0x0000FF;  // palette colour 5
constexpr lxw_color_t Blanco = 0xFFFFFF;
constexpr lxw_color_t Rojo = 0xFF0000;

bool Exportada(int ancho) { return ancho > 50 || ancho == -1; }

bool Digito(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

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
    if (valor == 0) valor = 0;  // no negative zero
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
    if (largoA == 4) {  // yyyy-mm-dd
        if (p - inicioC > 2) return false;
        anio = a;
        mes = b;
        dia = c;
    } else {
        dia = a;
        mes = b;
        anio = c;
        if (p - inicioC == 2)
            anio += anio < 30 ? 2000 : 1900;
        else if (p - inicioC != 4)
            return false;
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

// A new workbook's name in `carpeta` (the work folder, ending in "/").
QString ArchivoNuevo(const QString& carpeta) {
    const QString base =
        QStringLiteral("Lumbra_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return NombreArchivoLibre(carpeta, base, QStringLiteral(".xlsx"));
}

// The workbook and the file it is written to, which takes the target's name
// only once it is whole: a book given up (an early exit, a failure, a
// cancel) leaves no file behind, and one cut short by the end of the
// process none under the target's name.
struct Libro {
    lxw_workbook* wb = nullptr;
    QString parcial;
    ~Libro() {
        if (wb) workbook_close(wb);  // only on an early exit; its result is not wanted then
        if (!parcial.isEmpty()) QFile::remove(parcial);
    }
};

LUMBRA_ESTADO_PROCESO(ObservadorGrabacion, ObservadorGrabacionActual, "observador de la grabacion de planillas")

}  // namespace

ObservadorGrabacion EstablecerObservadorGrabacion(ObservadorGrabacion observador) {
    ObservadorGrabacion anterior = std::move(ObservadorGrabacionActual());
    ObservadorGrabacionActual() = std::move(observador);
    return anterior;
}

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

namespace {

// One export, in the order it runs: the exported columns (those shown), the
// workbook and its sheets, the cell formats, the widths, the titles and
// headers, the rows, then the file closed. A failure leaves its text in
// the result; a half-written book is closed without its result.
class ExportacionExcel {
public:
    ExportacionExcel(const FuenteExportacion& grilla, const OpcionesExportacion& opciones)
        : grilla_(grilla), opciones_(opciones), filas_(grilla.Filas()), cols_(grilla.Columnas()) {}

    ResultadoExportacion Ejecutar();

private:
    bool Columnas();
    bool CrearLibro();
    void Formatos();
    void Anchos();
    void Encabezados();
    void Filas();
    lxw_error Grabar();
    bool Cerrar();

    void Anotar(lxw_error e) {
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    }

    const FuenteExportacion& grilla_;
    const OpcionesExportacion& opciones_;
    const int filas_;
    const int cols_;
    ResultadoExportacion r_;

    std::vector<int> hoja_;        // grid column -> sheet column (-1: not exported)
    std::vector<int> exportadas_;  // the exported grid columns, in order
    int n_ = 0;
    QByteArray ruta_, temporal_;
    Libro libro_;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* fEncabezado_ = nullptr;
    lxw_format* fTitulo_ = nullptr;
    lxw_format* fFecha_ = nullptr;
    lxw_format* fFechaHora_ = nullptr;
    lxw_format* fColumnaFecha_ = nullptr;
    std::vector<lxw_format*> fNumero_;  // by number of decimals; 0 = General
    lxw_error error_ = LXW_NO_ERROR;
    lxw_row_t filaEncabezado_ = 0;
    int total_ = 0;
    bool cancelada_ = false;
};

ResultadoExportacion ExportacionExcel::Ejecutar() {
    if (!Columnas()) return r_;
    if (!CrearLibro()) return r_;
    Formatos();
    Anchos();
    Encabezados();
    Filas();
    if (!cancelada_) {
        if (error_ != LXW_NO_ERROR) {
            r_.Error = QStringLiteral("Error al escribir la hoja del libro ") + r_.Archivo + QStringLiteral(": ") +
                       QString::fromUtf8(lxw_strerror(error_));
            return r_;  // the half-written book is closed by Libro
        }
        if (!Cerrar()) return r_;
    } else {
        // The rows written so far are given up: their file is written as a
        // finished one would be, with the caller served, and removed.
        Grabar();
    }
    if (cancelada_) {
        r_.Cancelada = true;
        r_.Error = QStringLiteral("Exportacion cancelada.");
        return r_;
    }
    r_.Ok = true;
    r_.FilasExportadas = qMax(total_, 0);
    r_.ColumnasExportadas = n_;
    return r_;
}

// Exported columns: grid column -> sheet column.
bool ExportacionExcel::Columnas() {
    hoja_.assign(size_t(qMax(cols_, 0)), -1);
    for (int c = 0; c < cols_; ++c) {
        if (Exportada(grilla_.AnchoColumna(c))) {
            hoja_[size_t(c)] = int(exportadas_.size());
            exportadas_.push_back(c);
        }
    }
    n_ = int(exportadas_.size());
    if (n_ > LXW_COL_MAX || filas_ > int(LXW_ROW_MAX) - 2) {
        r_.Error = QStringLiteral("La grilla es demasiado grande para una hoja de calculo.");
        return false;
    }
    return true;
}

// The file (the caller's or a new one in the work folder) and its two sheets.
// The file is named whole from here on: every end of the export names it so.
bool ExportacionExcel::CrearLibro() {
    const QString carpeta = Sistema().CarpetaTemporal();
    if (opciones_.Archivo.isEmpty()) {
        // A new workbook goes only into the private work folder; without one
        // there is nowhere to write it.
        if (carpeta.isEmpty()) {
            r_.Error = ErrorRuntime(redaccion::CarpetaDeTrabajo, UltimoErrorCarpetaTrabajo()).Descripcion;
            return false;
        }
        r_.Archivo = ArchivoNuevo(carpeta);
    } else {
        r_.Archivo = QFileInfo(opciones_.Archivo).absoluteFilePath();
    }
    libro_.parcial = r_.Archivo + QStringLiteral(".tmp");
    ruta_ = QFile::encodeName(libro_.parcial);
    temporal_ = QFile::encodeName(QDir::toNativeSeparators(carpeta));

    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    o.tmpdir = temporal_.isEmpty() ? nullptr : const_cast<char*>(temporal_.constData());
    libro_.wb = workbook_new_opt(ruta_.constData(), &o);
    if (!libro_.wb) {
        r_.Error = QStringLiteral("No se pudo crear el libro ") + r_.Archivo;
        return false;
    }
    ws_ = workbook_add_worksheet(libro_.wb, "Hoja1");
    workbook_add_worksheet(libro_.wb, "Hoja2");  // the new workbook's second sheet
    if (!ws_) {
        r_.Error = QStringLiteral("No se pudo crear la hoja del libro ") + r_.Archivo;
        return false;
    }
    return true;
}

void ExportacionExcel::Formatos() {
    lxw_workbook* wb = libro_.wb;
    fEncabezado_ = workbook_add_format(wb);
    format_set_bold(fEncabezado_);
    format_set_font_size(fEncabezado_, 11);
    format_set_font_color(fEncabezado_, Blanco);
    format_set_pattern(fEncabezado_, LXW_PATTERN_SOLID);
    format_set_bg_color(fEncabezado_, AzulEncabezado);
    format_set_border(fEncabezado_, LXW_BORDER_THIN);

    fTitulo_ = workbook_add_format(wb);
    format_set_bold(fTitulo_);
    format_set_font_size(fTitulo_, 16);
    format_set_font_color(fTitulo_, Rojo);

    fFecha_ = workbook_add_format(wb);
    format_set_num_format(fFecha_, "dd/mm/yyyy");
    fFechaHora_ = workbook_add_format(wb);
    format_set_num_format(fFechaHora_, "dd/mm/yyyy hh:mm");
    fColumnaFecha_ = workbook_add_format(wb);
    format_set_num_format(fColumnaFecha_, "d/m/yyyy;@");

    fNumero_.assign(11, nullptr);
    for (int d = 1; d <= 10; ++d) {
        fNumero_[size_t(d)] = workbook_add_format(wb);
        format_set_num_format(fNumero_[size_t(d)], ("0." + std::string(size_t(d), '0')).c_str());
    }
}

// Widths and the date format of the named columns, in the sheet column each
// grid column lands in.
void ExportacionExcel::Anchos() {
    std::vector<char> columnaFecha(size_t(n_), 0);
    for (int cf : {opciones_.ColumnaFecha1, opciones_.ColumnaFecha2, opciones_.ColumnaFecha3})
        if (cf >= 0 && cf < cols_ && hoja_[size_t(cf)] >= 0) columnaFecha[size_t(hoja_[size_t(cf)])] = 1;
    for (int i = 0; i < n_; ++i) {
        const int ancho = grilla_.AnchoColumna(exportadas_[size_t(i)]);
        const double w = ancho > 0 ? ancho / 90.0 : LXW_DEF_COL_WIDTH;
        Anotar(worksheet_set_column(ws_, lxw_col_t(i), lxw_col_t(i), w,
                                    columnaFecha[size_t(i)] ? fColumnaFecha_ : nullptr));
    }
}

// The title (with its date in the last column), the subtitle, and the
// grid's header row.
void ExportacionExcel::Encabezados() {
    lxw_row_t fila = 0;
    if (!opciones_.Titulo.isEmpty()) {
        Anotar(worksheet_write_string(ws_, fila, 1, TextoCelda(opciones_.Titulo).constData(), fTitulo_));
        if (n_ - 1 >= 0 && n_ - 1 != 1)
            Anotar(worksheet_write_string(
                ws_, fila, lxw_col_t(n_ - 1),
                TextoCelda(FormatearFecha(opciones_.FechaTitulo, QStringLiteral("dd/mm"))).constData(), fTitulo_));
        ++fila;
    }
    if (!opciones_.Subtitulo.isEmpty()) {
        Anotar(worksheet_write_string(ws_, fila, 0, TextoCelda(opciones_.Subtitulo).constData(), fTitulo_));
        ++fila;
    }
    filaEncabezado_ = fila;
    for (int i = 0; i < n_; ++i) {
        const QString t = filas_ > 0 ? grilla_.Texto(0, exportadas_[size_t(i)]) : QString();
        if (t.isEmpty())
            Anotar(worksheet_write_blank(ws_, filaEncabezado_, lxw_col_t(i), fEncabezado_));
        else
            Anotar(worksheet_write_string(ws_, filaEncabezado_, lxw_col_t(i), TextoCelda(t).constData(), fEncabezado_));
    }
}

// Every row: numbers and dates as such, other texts as text; the first
// failure stops the rows.
void ExportacionExcel::Filas() {
    const QChar separador = Regional().SeparadorDecimal;
    total_ = filas_ - 1;
    for (int f = 1; f < filas_; ++f) {
        if (opciones_.Progreso) opciones_.Progreso(f, total_);
        if (opciones_.Cancelado && opciones_.Cancelado()) {
            cancelada_ = true;
            break;
        }
        const lxw_row_t destino = lxw_row_t(filaEncabezado_ + f);
        for (int i = 0; i < n_; ++i) {
            const QString t = grilla_.Texto(f, exportadas_[size_t(i)]).trimmed();
            if (t.isEmpty()) continue;
            const lxw_col_t c = lxw_col_t(i);
            double valor = 0;
            int decimales = 0;
            lxw_datetime dt{};
            bool conHora = false;
            if (LeerNumeroCelda(t, separador, valor, decimales)) {
                Anotar(worksheet_write_number(ws_, destino, c, valor, fNumero_[size_t(qMin(decimales, 10))]));
            } else if (LeerFechaCelda(t, dt, conHora)) {
                Anotar(worksheet_write_datetime(ws_, destino, c, &dt, conHora ? fFechaHora_ : fFecha_));
            } else {
                Anotar(worksheet_write_string(ws_, destino, c, TextoCelda(t).constData(), nullptr));
            }
        }
        if (error_ != LXW_NO_ERROR) break;
    }
}

// The book's file written (on a thread of its own while the caller is
// served, when it asks to be).
lxw_error ExportacionExcel::Grabar() {
    // The book stays the export's until its writing has started, so that a
    // thread that cannot be made leaves it to be given up as any other.
    lxw_workbook* wb = libro_.wb;
    const ObservadorGrabacion observador = ObservadorGrabacionActual();
    lxw_error cierre = LXW_NO_ERROR;
    auto grabar = [&] {
        if (observador) observador();
        cierre = workbook_close(wb);
    };
    if (opciones_.MientrasGraba) {
        std::atomic<bool> grabado{false};
        std::thread hilo([&] {
            grabar();
            grabado.store(true);
        });
        libro_.wb = nullptr;
        // The thread is waited for however this ends: it writes the book.
        struct Unir {
            std::thread& h;
            ~Unir() { h.join(); }
        } unir{hilo};
        while (!grabado.load()) {
            opciones_.MientrasGraba();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } else {
        libro_.wb = nullptr;
        grabar();
    }
    return cierre;
}

// The file written, then given the target's name unless the export was
// cancelled meanwhile. False when it could not be written.
bool ExportacionExcel::Cerrar() {
    const lxw_error cierre = Grabar();
    if (cierre != LXW_NO_ERROR) {
        r_.Error = QStringLiteral("No se pudo grabar el archivo ") + r_.Archivo + QStringLiteral(": ") +
                   QString::fromUtf8(lxw_strerror(cierre));
        return false;
    }
    if (opciones_.Cancelado && opciones_.Cancelado()) {
        cancelada_ = true;
        return true;
    }
    QString motivo;
    if (!ReemplazarArchivo(libro_.parcial, r_.Archivo, &motivo)) {
        r_.Error = QStringLiteral("No se pudo grabar el archivo ") + r_.Archivo + QStringLiteral(": ") + motivo;
        return false;
    }
    libro_.parcial.clear();
    return true;
}

}  // namespace

ResultadoExportacion ExportarExcel(const FuenteExportacion& grilla, const OpcionesExportacion& opciones) {
    bool libre = false;
    if (!exportando.compare_exchange_strong(libre, true)) {
        ResultadoExportacion r;
        r.Error = QStringLiteral("Ya hay una exportacion en curso.");
        return r;
    }
    struct Liberar {
        ~Liberar() { exportando = false; }
    } liberar;
    ResultadoExportacion r;
    try {
        r = ExportacionExcel(grilla, opciones).Ejecutar();
    } catch (const ErrorLibreria& e) {
        // The grid could not be read (it changed under the export): the
        // export fails with the grid's error, which the caller shows.
        r.Ok = false;
        r.Error = e.Descripcion;
    }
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

std::optional<bool> HayProgramaPara(const QString& archivo, const std::function<void()>& mientras,
                                    const std::function<bool()>& cancelado) {
    const QString tipo = QMimeDatabase().mimeTypeForFile(archivo).name();
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), tipo});
    // The desktop has five seconds to answer; the caller's turns go on
    // meanwhile, every few hundredths of a second.
    QElapsedTimer reloj;
    reloj.start();
    auto dejar = [&p] {
        p.kill();
        p.waitForFinished(1000);
    };
    while (p.state() != QProcess::NotRunning) {
        if (cancelado && cancelado()) {
            dejar();
            return std::nullopt;
        }
        if (reloj.elapsed() > 5000) {
            dejar();
            return false;
        }
        if (mientras) mientras();
        p.waitForFinished(20);
    }
    if (cancelado && cancelado()) return std::nullopt;
    if (p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit) return false;
    return !QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().isEmpty();
}

void AbrirExportacion(const ResultadoExportacion& r, const OpcionesApertura& o) {
    if (r.Cancelada || (o.Cancelado && o.Cancelado())) return;
    auto avisar = [&o](const QString& texto, int estilo) {
        if (o.Avisar)
            o.Avisar(texto, estilo, TituloExportar);
        else
            MostrarMensaje(texto, estilo, TituloExportar);
    };
    if (!r.Ok) {
        avisar(QStringLiteral("No se pudo exportar la grilla a Excel.\n") + r.Error, EstiloCritico | EstiloAceptar);
        return;
    }
    // The desktop's opener starts even when no program takes the file, and
    // then fails unseen: the program is asked for first.
    const std::optional<bool> hay = HayProgramaPara(r.Archivo, o.MientrasBusca, o.Cancelado);
    if (!hay) return;
    if (!*hay || !Sistema().EjecutarArchivo(r.Archivo))
        avisar(QStringLiteral("No hay un programa para abrir la planilla. El archivo se grab\u00f3 en:\n") +
                   QDir::toNativeSeparators(r.Archivo),
               EstiloInformacion | EstiloAceptar);
}

ResultadoExportacion ExportarGrillaLumbra(const FuenteExportacion& grilla, std::function<void(int, int)> progreso) {
    OpcionesExportacion o = OpcionesGrillaLumbra(grilla);
    o.Progreso = std::move(progreso);
    const ResultadoExportacion r = ExportarExcel(grilla, o);
    AbrirExportacion(r);
    return r;
}

}  // namespace lumbra
