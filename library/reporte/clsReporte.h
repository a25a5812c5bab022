// The report object as the printing routines drive it: report file, sort
// items, record selection, formulas, subreports, destination, printer and
// export file. One object for the process (Reporte()): the destination,
// printer and file properties stay as the last caller left them, so every
// routine sets what it needs before it prints.
//
// Each print runs the report engine of this folder (Motor.h): the report
// definition is read from the report folders, its rows from the process's
// database connection, and the pages go to the preview, the printer or a
// file. The object keeps no record of past prints; tests install an engine
// of their own with EstablecerMotor.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace lumbra::reporte {

// Where one print goes and on what, handed with the print: a routine that
// chooses its own destination, printer or file leaves none of them behind on
// the process's report object for the next print to find.
struct SalidaReporte {
    int Destino = 0;
    QString Driver, Impresora, Puerto;
    int Copias = 1;
    bool OpcionImpresion = false;
    QString ArchivoSalida;  // "PrintFileName"
    int TipoArchivo = 0;    // "PrintFileType"
    // The printer destination writes a PDF file here instead ("print to
    // file" chosen in the print dialog).
    QString ArchivoImpresion;
    // Which copy of a voucher this print is ("ORIGINAL", "DUPLICADO"...,
    // "Copia 2"), or "": the mail destination names its window after it.
    QString Copia;
};

// One print as it was asked for: where it goes, then what it prints. The
// connection text the callers hand over is not kept: it holds the password,
// and the engine reads through the process's own connection.
struct Impresion : SalidaReporte {
    QString Archivo;
    QStringList Orden;
    QString Seleccion;
    std::array<std::optional<QString>, 5> Formulas;  // an omitted formula is std::nullopt
    std::array<QString, 3> Subreportes;
    QStringList FormulasAsignadas;  // the list of the last AsignarFormulas
};

// Export file types ("PrintFileType").
constexpr int TipoReporteGuardado = 7;
constexpr int TipoRtf = 15;
constexpr int TipoHtml = 22;
constexpr int TipoXls = 25;
constexpr int TipoPdf = 31;

class clsReporte {
public:
    // Destination codes. 0 is "no destination given": the preview shows it.
    int DestinoPantalla = 1;
    int DestinoImpresora = 2;
    int DestinoMail = 3;
    int DestinoArchivo = 4;

    int Destino = 0;
    bool OpcionImpresion = false;
    // The printer destination: a printer name of the system's print service
    // (CUPS; an empty name is the system's default printer), "PDF:<folder>"
    // (each print a PDF file in that folder), or the file of
    // ImprimirEnArchivo.
    // Copies of each print on a printer.
    int Copias = 1;
    // The program's report folder, ending in "/" (set at start-up: the
    // folder reports/ beside the executable). Bare report names are looked
    // for here first.
    QString Ruta;

    void AsignarFormulas(const QStringList& formulas, int desde = 0);
    void DriverImpresora(const QString& driver);
    void NombreImpresora(const QString& nombre);
    void PuertoImpresora(const QString& puerto);
    // Prints to a PDF file instead of a printer, as the print dialog's "print
    // to file" asks; a printer name set afterwards ends it.
    void ImprimirEnArchivo(const QString& archivo);
    QString ArchivoImpresion() const { return archivoImpresion_; }
    QString Driver() const { return driver_; }
    QString Impresora() const { return impresora_; }
    QString Puerto() const { return puerto_; }
    // "PrintFileName" (path of the export file) and "PrintFileType" (7, 15,
    // 22, 25, 31); other names raise ErrorLibreria.
    void AsignarPropiedad(const QString& nombre, const QString& valor);
    void AsignarPropiedad(const QString& nombre, qlonglong valor) { AsignarPropiedad(nombre, QString::number(valor)); }
    // The value a property holds now ("PrintFileName", "PrintFileType"); an
    // unknown name reads as empty.
    QVariant Propiedad(const QString& nombre) const;
    QString ArchivoSalida() const { return archivoSalida_; }
    int TipoArchivo() const { return tipoArchivo_; }

    // Prints the report once to the current destination and printer. The
    // connection text is used for nothing and kept nowhere (only handed to
    // an installed test engine). A failure
    // raises ErrorLibreria and prints nothing.
    void Imprimir(const QString& archivo, const QStringList& orden, const QString& seleccion, const QString& conexion,
                  const std::array<std::optional<QString>, 5>& formulas = {},
                  const std::array<QString, 3>& subreportes = {});
    // Prints the report once to `salida`; the object's own destination,
    // printer and file stay as they are. Returns the file a file destination
    // wrote (the name the engine gave it: a spreadsheet is ".xlsx"), else "".
    // A failure raises ErrorLibreria and prints nothing.
    QString Imprimir(const SalidaReporte& salida, const QString& archivo, const QStringList& orden,
                     const QString& seleccion, const QString& conexion,
                     const std::array<std::optional<QString>, 5>& formulas = {},
                     const std::array<QString, 3>& subreportes = {});
    // The destination, printer and file the object holds now.
    SalidaReporte SalidaActual() const;
    // Ends the print job; `espera` is the seconds the engine may wait.
    void Finalizar(int espera);

    // Who runs the prints: empty means the report engine; tests install a
    // recording one. The observer, when set, hears every member called
    // ("AsignarFormulas", "DriverImpresora(x)", "NombreImpresora(x)",
    // "PuertoImpresora(x)", "Imprimir(file)", "Finalizar(n)").
    using Motor = std::function<void(const Impresion&, const QString& conexion)>;
    void EstablecerMotor(Motor m) { motor_ = std::move(m); }
    void EstablecerObservador(std::function<void(const QString&)> o) { observador_ = std::move(o); }

    // Every property back to its start value (the engine and observer stay).
    void Reiniciar();

private:
    void Avisar(const QString& llamada) {
        if (observador_) observador_(llamada);
    }
    QStringList formulas_;
    QString driver_, impresora_, puerto_, archivoSalida_, archivoImpresion_;
    int tipoArchivo_ = 0;
    Motor motor_;
    std::function<void(const QString&)> observador_;
};

// The process's one instance.
clsReporte& Reporte();

}  // namespace lumbra::reporte
