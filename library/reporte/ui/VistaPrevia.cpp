/*
 * Shows report pages in a preview window, paints them on printers, and plugs both into
 * MotorReporte. The engine calls the installed Pantalla, Impresora and Dialogo functions. Pantalla
 * collects the pages in memory and opens a VentanaVistaPrevia over them. Impresora streams the
 * pages straight to a printer through SumideroImpresora. Dialogo lets the user choose a printer,
 * the copies or a PDF file, and writes that choice back to the report object. The preview renders
 * one page at a time to an image at its zoom, and its print and export buttons reuse the pages it
 * already holds.
 */
#include "library/reporte/ui/VistaPrevia.h"

#include "library/base/EstadoProceso.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Expresiones.h"
#include "library/reporte/Motor.h"
#include "library/reporte/Salidas.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumbra::reporte {

namespace {

// A QPointer, so Ultima returns null once that window has been deleted, for example when it is
// closed with WA_DeleteOnClose.
QPointer<VentanaVistaPrevia> ultima;

// Pages painted on a printer, each on a sheet of its own size.
class SumideroImpresora : public Sumidero {
public:
    // Full-page mode puts the painter's origin at the paper's corner, so page coordinates include
    // no printer margin.
    explicit SumideroImpresora(QPrinter& p) : impresora_(p) { impresora_.setFullPage(true); }
    void Pagina(const reporte::Pagina& p) override {
        // ExactMatch keeps the page's own size in millimetres instead of snapping it to the
        // nearest standard paper; a page wider than it is tall selects landscape.
        const QPageLayout hoja(
            QPageSize(QSizeF(p.ancho, p.alto), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            p.ancho > p.alto ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        // The layout is set before begin or newPage so that the sheet being started takes this
        // page's size.
        impresora_.setPageLayout(hoja);
        // The first page opens the job; every later page starts a new sheet in the same job.
        if (!pintor_.isActive()) {
            if (!pintor_.begin(&impresora_))
                throw ErrorLibreria{
                    ErrorReporte,
                    QStringLiteral("No se puede imprimir en la impresora %1").arg(impresora_.printerName()),
                    QStringLiteral("Reporte")};
        } else {
            impresora_.newPage();
        }
        // Painting at the printer's resolution maps the page's millimetres to device dots.
        DibujarPagina(pintor_, p, impresora_.resolution());
    }
    void Fin() override {
        // Ending the painter finishes the job; when no page was painted there is nothing to end.
        if (pintor_.isActive()) pintor_.end();
    }

private:
    QPrinter& impresora_;
    QPainter pintor_;
};

constexpr double Dpi100 = 96.0;  // screen resolution at zoom 100 %

// The printer of a name; an empty name is the system's default printer. A
// printer that cannot be found is told by what is missing.
QPrinterInfo ImpresoraDe(const QString& nombre, const QString& titulo) {
    // A named printer that the system does not know raises at once rather than falling back to the
    // default printer.
    if (!nombre.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(nombre);
        if (info.isNull())
            throw ErrorLibreria{ErrorReporte, QStringLiteral("No existe la impresora %1").arg(nombre),
                                QStringLiteral("Reporte")};
        return info;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) return info;
    // When there is no default, the message tells apart a machine with no printers from one where
    // none is marked as default.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw ErrorLibreria{ErrorReporte,
                            QStringLiteral("No hay ninguna impresora instalada en este equipo: \"%1\" no se imprimió. "
                                           "Instale una impresora o elija otro destino.")
                                .arg(titulo),
                            QStringLiteral("Reporte")};
    throw ErrorLibreria{ErrorReporte,
                        QStringLiteral("No hay una impresora predeterminada en este equipo: \"%1\" no se imprimió. "
                                       "Elija una impresora o marque una como predeterminada.")
                            .arg(titulo),
                        QStringLiteral("Reporte")};
}

// Pages on a printer, as many copies as asked: the print service makes the
// copies of a job when it can; otherwise (a PDF file, a printer without
// copies) each copy is painted again in the same job.
void PintarCopias(QPrinter& impresora, int copias, const std::function<void(Sumidero&)>& producir) {
    // Copies below 1 count as 1.
    impresora.setCopyCount(std::max(1, copias));
    // For example, 3 copies on a printer that copies jobs paints the pages once with copy count 3;
    // on one that cannot, the pages are painted three times.
    const int veces = impresora.supportsMultipleCopies() ? 1 : std::max(1, copias);
    SumideroImpresora s(impresora);
    for (int k = 0; k < veces; ++k) producir(s);
    // The job ends once, after all the copies.
    s.Fin();
}

}  // namespace

std::function<QString(QWidget*, const QString&)> VentanaVistaPrevia::PedirArchivo = [](QWidget* padre,
                                                                                       const QString& sugerido) {
    // The suggested name is the window title plus ".pdf"; an empty result means the user
    // cancelled.
    return QFileDialog::getSaveFileName(padre, QStringLiteral("Exportar a PDF"), sugerido,
                                        QStringLiteral("PDF (*.pdf)"));
};

namespace {
[[maybe_unused]] const bool kEstadoVistaPrevia =
    RegistrarEstado(QStringLiteral("archivo de la vista previa"), VentanaVistaPrevia::PedirArchivo);
}  // namespace

VentanaVistaPrevia* VentanaVistaPrevia::Ultima() { return ultima.data(); }

VentanaVistaPrevia::VentanaVistaPrevia(const QString& titulo, std::vector<Pagina> paginas, QWidget* padre)
    : QWidget(padre), titulo_(titulo), paginas_(std::move(paginas)) {
    setWindowTitle(QStringLiteral("Vista previa - ") + titulo);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    anterior_ = new QPushButton(QStringLiteral("< Anterior"));
    siguiente_ = new QPushButton(QStringLiteral("Siguiente >"));
    indicador_ = new QLabel;
    alejar_ = new QPushButton(QStringLiteral("-"));
    acercar_ = new QPushButton(QStringLiteral("+"));
    imprimir_ = new QPushButton(QStringLiteral("Imprimir..."));
    exportar_ = new QPushButton(QStringLiteral("Exportar a PDF..."));
    alejar_->setToolTip(QStringLiteral("Alejar"));
    acercar_->setToolTip(QStringLiteral("Acercar"));
    for (QWidget* w : std::initializer_list<QWidget*>{anterior_, siguiente_, indicador_, alejar_, acercar_})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(imprimir_);
    barra->addWidget(exportar_);
    v->addLayout(barra);
    hoja_ = new QLabel;
    hoja_->setAlignment(Qt::AlignCenter);
    area_ = new QScrollArea;
    area_->setWidget(hoja_);
    area_->setWidgetResizable(true);
    area_->setBackgroundRole(QPalette::Dark);
    v->addWidget(area_);
    // IrAPagina clamps the index, so these buttons never leave the page range.
    connect(anterior_, &QPushButton::clicked, this, [this] { IrAPagina(actual_ - 1); });
    connect(siguiente_, &QPushButton::clicked, this, [this] { IrAPagina(actual_ + 1); });
    // Each step multiplies or divides by 1.25: from 100 % one step in gives 125 % and two give 156
    // %; EstablecerZoom limits the range.
    connect(acercar_, &QPushButton::clicked, this, [this] { EstablecerZoom(zoom_ * 1.25); });
    connect(alejar_, &QPushButton::clicked, this, [this] { EstablecerZoom(zoom_ / 1.25); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(exportar_, &QPushButton::clicked, this, [this] {
        const QString archivo = PedirArchivo(this, titulo_ + QStringLiteral(".pdf"));
        if (!archivo.isEmpty()) ExportarPdf(archivo);
    });
    resize(900, 1000);
    // Remembered for Ultima; the first page is rendered right away.
    ultima = this;
    Mostrar();
}

void VentanaVistaPrevia::IrAPagina(int indice) {
    // With no pages, actual_ stays 0 and nothing is redrawn.
    if (paginas_.empty()) return;
    // For example, with 5 pages an index of 7 goes to page 4 and -1 goes to page 0.
    actual_ = std::clamp(indice, 0, int(paginas_.size()) - 1);
    Mostrar();
}

void VentanaVistaPrevia::EstablecerZoom(double zoom) {
    // The zoom is kept between 25 % and 400 %.
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    Mostrar();
}

void VentanaVistaPrevia::Mostrar() {
    const int n = int(paginas_.size());
    indicador_->setText(
        QStringLiteral("Página %1 de %2  (%3 %)").arg(n ? actual_ + 1 : 0).arg(n).arg(qRound(zoom_ * 100)));
    anterior_->setEnabled(actual_ > 0);
    siguiente_->setEnabled(actual_ + 1 < n);
    if (!n) {
        hoja_->setText(QStringLiteral("El reporte no tiene páginas"));
        return;
    }
    const Pagina& p = paginas_[size_t(actual_)];
    const double dpi = Dpi100 * zoom_;
    // Pixel size is millimetres / 25.4 × dpi; an A4 width of 210 mm at 100 % gives 210 / 25.4 × 96
    // ≈ 794 pixels. The minimum of 1 pixel keeps the image valid for zero-size pages.
    QImage img(qMax(1, qRound(p.ancho / 25.4 * dpi)), qMax(1, qRound(p.alto / 25.4 * dpi)), QImage::Format_RGB32);
    // Dots per metre give the painter the image's resolution, so text sized in points follows the
    // zoom; 96 dpi gives 96 / 0.0254 ≈ 3780.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // An RGB32 image starts with undefined contents, so it is filled with the paper colour before
    // painting.
    img.fill(Qt::white);
    QPainter pintor(&img);
    DibujarPagina(pintor, p, dpi);
    pintor.end();
    hoja_->setPixmap(QPixmap::fromImage(img));
}

bool VentanaVistaPrevia::ExportarPdf(const QString& archivo) {
    try {
        // Only ErrorLibreria is caught and shown to the user; any other exception passes to the
        // caller.
        SumideroPdf pdf(archivo, titulo_);
        for (const Pagina& p : paginas_) pdf.Pagina(p);
        pdf.Fin();
        return true;
    } catch (const ErrorLibreria& e) {
        QMessageBox::warning(this, QStringLiteral("Exportar a PDF"), e.Descripcion);
        return false;
    }
}

void VentanaVistaPrevia::Imprimir() {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(titulo_);
    QPrintDialog dialogo(&impresora, this);
    // Cancelling the dialog prints nothing.
    if (dialogo.exec() != QDialog::Accepted) return;
    try {
        // The copies chosen in the dialog drive PintarCopias; the pages come from memory, not from
        // the engine again.
        PintarCopias(impresora, impresora.copyCount(), [this](Sumidero& s) {
            for (const Pagina& p : paginas_) s.Pagina(p);
        });
    } catch (const ErrorLibreria& e) { QMessageBox::warning(this, QStringLiteral("Imprimir"), e.Descripcion); }
}

void InstalarVentanasReporte() {
    MotorReporte& m = MotorReporte::Instancia();
    m.Pantalla = [](const QString& titulo, const Productor& producir) {
        // The whole report is laid out into memory before the window opens, so paging and zoom
        // need no engine.
        SumideroMemoria paginas;
        producir(paginas);
        auto* v = new VentanaVistaPrevia(titulo, std::move(paginas.paginas));
        // The window deletes itself when it is closed; nothing else owns it.
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->show();
        v->raise();
    };
    m.Impresora = [](const QString& nombre, int copias, const QString& titulo, const Productor& producir) {
        // Looking the printer up first makes a missing printer fail before any page is laid out.
        QPrinter impresora(ImpresoraDe(nombre, titulo), QPrinter::HighResolution);
        impresora.setDocName(titulo);
        PintarCopias(impresora, copias, [&producir](Sumidero& s) {
            // Each run of the layout ends its pages; the job ends once.
            SumideroSinFin c(s);
            producir(c);
        });
    };
    // The system's print dialog over the report object's printer: printer,
    // copies and "print to file" chosen in it go to the report object.
    m.Dialogo = [](QObject* padre) {
        clsReporte& r = Reporte();
        QPrinter impresora(QPrinter::HighResolution);
        const QString nombre = r.Impresora().trimmed();
        // A "PDF:<folder>" destination is not a system printer, so the dialog keeps its own
        // default printer for it.
        if (!nombre.isEmpty() && !nombre.startsWith(QLatin1String("PDF:"), Qt::CaseInsensitive))
            impresora.setPrinterName(nombre);
        // A print-to-file already chosen reopens the dialog with PDF output to that file.
        if (!r.ArchivoImpresion().isEmpty()) {
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(r.ArchivoImpresion());
        }
        impresora.setCopyCount(std::max(1, r.Copias));
        QPrintDialog dialogo(&impresora, qobject_cast<QWidget*>(padre));
        // A cancelled dialog returns false and leaves the report object as it was.
        if (dialogo.exec() != QDialog::Accepted) return false;
        const QString archivo = impresora.outputFileName();
        const bool aArchivo = impresora.outputFormat() == QPrinter::PdfFormat && !archivo.isEmpty();
        // Printing to a file records an empty printer name.
        const QString elegida = aArchivo ? QString() : impresora.printerName();
        r.DriverImpresora(elegida);
        // NombreImpresora clears the print-to-file file, so ImprimirEnArchivo must come after it;
        // in the other order the chosen file would be lost.
        r.NombreImpresora(elegida);
        // Any port from an earlier choice is cleared.
        r.PuertoImpresora(QString());
        if (aArchivo) r.ImprimirEnArchivo(archivo);
        r.Copias = std::max(1, impresora.copyCount());
        return true;
    };
}

}  // namespace lumbra::reporte
