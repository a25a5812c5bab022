// The report's windows: the preview (pages, previous/next, zoom, print,
// export to PDF) and the printer destination through the system's print
// service (CUPS), both installed into the report engine at start-up.
#pragma once

#include "library/reporte/Pagina.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QComboBox;
class QScrollArea;

namespace lumbra::reporte {

class VentanaVistaPrevia : public QWidget {
    Q_OBJECT
public:
    VentanaVistaPrevia(const QString& titulo, std::vector<Pagina> paginas, QWidget* padre = nullptr);

    int PaginaActual() const { return actual_; }  // 0-based
    int CantidadPaginas() const { return int(paginas_.size()); }
    double Zoom() const { return zoom_; }  // 1.0 = 100 %
    void IrAPagina(int indice);
    void EstablecerZoom(double zoom);
    // Writes the pages to a PDF file; false (with the reason told to the
    // user) when it cannot.
    bool ExportarPdf(const QString& archivo);
    // Prints the pages on a printer chosen in the print dialog.
    void Imprimir();

    QPushButton* BotonAnterior() const { return anterior_; }
    QPushButton* BotonSiguiente() const { return siguiente_; }
    QPushButton* BotonAcercar() const { return acercar_; }
    QPushButton* BotonAlejar() const { return alejar_; }
    QPushButton* BotonImprimir() const { return imprimir_; }
    QPushButton* BotonExportar() const { return exportar_; }
    QLabel* Indicador() const { return indicador_; }
    QLabel* Hoja() const { return hoja_; }

    // Asks where to export (a save dialog; tests replace it).
    static std::function<QString(QWidget* padre, const QString& sugerido)> PedirArchivo;
    // The last preview opened (tests and the operator's "window" menu).
    static VentanaVistaPrevia* Ultima();

private:
    void Mostrar();
    QString titulo_;
    std::vector<Pagina> paginas_;
    int actual_ = 0;
    double zoom_ = 1.0;
    QLabel* hoja_;
    QLabel* indicador_;
    QScrollArea* area_;
    QPushButton *anterior_, *siguiente_, *acercar_, *alejar_, *imprimir_, *exportar_;
};

// Installs the preview and the printer destination into the report engine.
void InstalarVentanasReporte();

}  // namespace lumbra::reporte
