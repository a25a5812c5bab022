// The report engine behind clsReporte: finds the definition in the report
// folders, builds its query from the selection and sort items, lays it out
// and sends the pages to the destination: the preview, a printer (a name
// "PDF:<folder>" writes each print as a PDF file in that folder), or a file
// (PDF, HTML, xlsx, RTF, or the saved report: definition and rows).
#pragma once

#include "library/reporte/Maquetador.h"
#include "library/reporte/clsReporte.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace lumbra::reporte {

// Lays out a print into a sink (the preview and the printer call it again
// for each run).
using Productor = std::function<void(Sumidero&)>;

class MotorReporte {
public:
    static MotorReporte& Instancia();

    void Imprimir(const Impresion& i, const clsReporte& r);

    // Folders, besides clsReporte::Ruta (or reports/ beside the executable),
    // that definitions may be read from: the business units' report folders
    // and the electronic-forms folder. The printing layer installs it.
    std::function<QStringList()> CarpetasConfiguradas;
    QStringList Carpetas() const;

    // The definition file of a report name or path, within the folders.
    // Raises ErrorLibreria when it is outside them or missing.
    QString ResolverDefinicion(const QString& archivo) const;
    Definicion Cargar(const QString& archivo) const;

    // Destinations with windows, installed by the window layer. Without them
    // a print to the screen or to a named printer raises an error.
    std::function<void(const QString& titulo, const Productor& producir)> Pantalla;
    std::function<void(const QString& impresora, int copias, const QString& titulo, const Productor& producir)>
        Impresora;
    // The mail destination, installed by the mail layer: `escribir` writes
    // the print as a PDF file at the path it is given; the layer picks that
    // path among its own folders, from the report's file name `nombre`, and
    // opens a mail with the file attached, naming the print's `copia` (see
    // SalidaReporte::Copia). Without it a print to mail raises an error.
    using EscritorArchivo = std::function<void(const QString& archivo)>;
    std::function<void(const QString& titulo, const QString& nombre, const QString& copia,
                       const EscritorArchivo& escribir)>
        Correo;

    // The print dialog, installed by the window layer: shown over `padre`
    // (a window, or null), it puts the operator's choice (printer, copies,
    // print to a file) into the report object and answers whether it was
    // accepted. clsDialogoImpresion shows it.
    std::function<bool(QObject* padre)> Dialogo;

    // A saved report (type 7) written again in another format (31 PDF, 22
    // HTML, 25 xlsx, 15 RTF), without the database and without any dialog.
    void ExportarGuardado(const QString& guardado, const QString& destino, int tipo) const;

    // The texts of the last print that were drawn smaller, marked or cut
    // because they did not fit their boxes.
    const std::vector<AjusteTexto>& Ajustes() const { return ajustes_; }

private:
    mutable std::vector<AjusteTexto> ajustes_;
};

// A print as the saved report (type 7) holds it, everything needed to draw
// it again without the database: its definitions, formulas and date, the
// main rows, and each subreport result the layout asked for. Any text a row,
// formula or filter holds comes back equal, control characters, NUL, CR LF
// and lone surrogates included (format in reports/FORMATO.md).
struct ReporteGuardado {
    struct Resultado {
        QString subreporte;   // as the form that places it names it
        QStringList filtros;  // the texts its links compared with, in their order
        std::vector<std::vector<QVariant>> filas;
    };
    Definicion def;
    std::map<QString, Definicion> subreportes;  // by lower-case name: those the print switched on
    QHash<QString, QString> formulas;           // by lower-case name
    QDateTime fecha;
    std::vector<std::vector<QVariant>> filas;  // the main rows
    std::vector<Resultado> resultados;
};

// Writes the file whole or not at all; raises ErrorLibreria when it cannot.
void EscribirReporteGuardado(const QString& archivo, const ReporteGuardado& g);
// Reads a saved report of either version; raises ErrorLibreria when the file
// is not one.
ReporteGuardado LeerReporteGuardado(const QString& archivo);

// The name a print to a file of the type is written under: a spreadsheet
// asked for as ".xls" holds an xlsx workbook and is named ".xlsx", so that
// the spreadsheet program opens it without a warning; any other name as it
// is. The report object's "PrintFileName" reads the name written.
QString NombreArchivoSalida(const QString& archivo, int tipo);

// The print dialog as the printing routines show it (Motor::Dialogo): when
// the operator accepts it, the prints that follow go where it says.
class clsDialogoImpresion {
public:
    // Shows the dialog; raises ErrorLibreria when no window layer installed
    // one.
    void Mostrar(QObject* padre = nullptr);
    bool Aceptado() const { return aceptado_; }

private:
    bool aceptado_ = false;
};

}  // namespace lumbra::reporte
