// Spreadsheet export of the start-up window's grid: an .xlsx workbook written
// with libxlsxwriter, then opened with the desktop's program for it.
//
// The sheet: an optional title row (title in column B, date "dd/mm" in the
// last column, red bold 16) and subtitle row (column A), the header row
// (white bold on blue, thin borders, the grid's row 0), one row per grid data
// row, column widths from the grid (twips / 90). Only the grid columns wider
// than 50 twips, or of automatic width (-1), are exported, in grid order.
//
// Cells are typed: a text that is a number in the regional form ("1234,50",
// "-5", "0") is a number (format with its decimals), a date ("13/12/2026") a
// date formatted "dd/mm/yyyy", anything else a text; nothing is ever written
// as a formula. Codes with leading zeros ("0012") stay texts.
//
// The workbook is written row by row (libxlsxwriter's constant-memory mode):
// memory does not grow with the number of rows.
#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace lumbra {

class GrillaFlex;

// What the export reads of a grid (the flex grid's members).
class FuenteExportacion {
public:
    virtual ~FuenteExportacion() = default;
    virtual int Filas() const = 0;                           // Rows, header row included
    virtual int Columnas() const = 0;                        // Cols
    virtual int AnchoColumna(int columna) const = 0;         // ColWidth in twips, -1 automatic
    virtual QString Texto(int fila, int columna) const = 0;  // TextMatrix
};

// The flex grid as an export source.
class FuenteGrillaFlex : public FuenteExportacion {
public:
    explicit FuenteGrillaFlex(const GrillaFlex& g) : g_(g) {}
    int Filas() const override;
    int Columnas() const override;
    int AnchoColumna(int columna) const override;
    QString Texto(int fila, int columna) const override;

private:
    const GrillaFlex& g_;
};

struct OpcionesExportacion {
    QString Titulo;     // "" for none
    QString Subtitulo;  // "" for none
    // Grid columns (counted from 0) whose sheet column gets the date format
    // "d/m/yyyy;@"; negative or out of the grid for none. The format goes to
    // the sheet column the grid column lands in.
    int ColumnaFecha1 = -1;
    int ColumnaFecha2 = -1;
    int ColumnaFecha3 = -1;
    // The file to write; "" = a new file in the user's work folder.
    QString Archivo;
    // The date of the title row.
    QDate FechaTitulo = QDate::currentDate();
    // Called once per grid data row with (row, last row): "5 de 120".
    std::function<void(int fila, int total)> Progreso;
    // Asked after each row's progress: true stops the export there (the
    // half-written workbook is removed). Asked again once the file is
    // written: true then discards it.
    std::function<bool()> Cancelado;
    // The writing of the workbook's file, its last and longest step (seconds
    // for a hundred thousand rows), runs on a thread of its own when this is
    // given, which is called every few hundredths of a second until the file
    // is written (the window's turn).
    std::function<void()> MientrasGraba;
};

struct ResultadoExportacion {
    bool Ok = false;
    QString Archivo;         // the workbook written
    QString Error;           // why it failed ("" when Ok)
    bool Cancelada = false;  // stopped by Cancelado; nothing to show
    int FilasExportadas = 0;
    int ColumnasExportadas = 0;
};

// Writes the workbook. Never shows anything; the result says what happened
// (a grid that cannot be read, as when it changed under the export, too).
// Refuses (Ok false) while another export is running. The file takes its
// name only once it is whole: until then it is written under the name with
// ".tmp" added, which a failed or cancelled export removes.
ResultadoExportacion ExportarExcel(const FuenteExportacion& grilla, const OpcionesExportacion& opciones);
ResultadoExportacion ExportarExcel(const GrillaFlex& grilla, const OpcionesExportacion& opciones);

// The grid column whose header (row 0, trimmed) equals `cual` ignoring case,
// searched from column 1 to Cols - 1; Cols when none (1 with one column or
// none). The start-up window's IndiceEncabezadoExportacion.
int IndiceEncabezadoExportacion(const FuenteExportacion& grilla, const QString& cual);

// The button "&Exportar Excel" of the start-up window: exports the grid with
// the date format on the columns headed "fecha", "fechaestinicio" and
// "FH_Factura", then opens the workbook with the desktop's program; when no
// program can open it, a message says where the file is. A failure is shown
// to the operator ("Exportar a Excel"); a cancelled one shows nothing.
// Returns the result.
// Its two halves: the options of the start-up window's export (the three
// date columns found by their headers), and what follows a finished export
// (the workbook opened, or the message of its failure or of where it is).
OpcionesExportacion OpcionesGrillaLumbra(const FuenteExportacion& grilla);

// How what follows a finished export waits for the desktop, and how it tells
// the operator.
struct OpcionesApertura {
    // Called every few hundredths of a second while the desktop is asked
    // which program opens the workbook (the window's turn).
    std::function<void()> MientrasBusca;
    // Asked before and at each of those turns: true gives the opening up
    // (nothing is opened or shown).
    std::function<bool()> Cancelado;
    // Shows the message of a failed export or of where the workbook is
    // (text, style, title); empty: MostrarMensaje.
    std::function<void(const QString& texto, int estilo, const QString& titulo)> Avisar;
};
void AbrirExportacion(const ResultadoExportacion& resultado, const OpcionesApertura& opciones = {});
// Whether the desktop names a program for the type of `archivo` (it has five
// seconds to answer, during which `mientras` is called every few hundredths
// of a second); nullopt when `cancelado` answered true first.
std::optional<bool> HayProgramaPara(const QString& archivo, const std::function<void()>& mientras = {},
                                    const std::function<bool()>& cancelado = {});
ResultadoExportacion ExportarGrillaLumbra(const GrillaFlex& grilla,
                                          std::function<void(int fila, int total)> progreso = {});
ResultadoExportacion ExportarGrillaLumbra(const FuenteExportacion& grilla,
                                          std::function<void(int fila, int total)> progreso = {});

// The text of the progress line: "5 de 120".
QString TextoProgresoExportacion(int fila, int total);

// Called just before the workbook's file is written, on the thread that
// writes it (tests hold the writing there). Returns the one it replaces.
using ObservadorGrabacion = std::function<void()>;
ObservadorGrabacion EstablecerObservadorGrabacion(ObservadorGrabacion observador);

}  // namespace lumbra
