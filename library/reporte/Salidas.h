// Sinks of laid-out pages: PDF (QPdfWriter: embedded fonts, selectable
// text, one page in memory at a time), pages kept for a preview, HTML,
// spreadsheet (xlsx) and RTF.
#pragma once

#include "library/reporte/Pagina.h"

#include <QString>

#include <memory>
#include <vector>

class QPdfWriter;
class QPainter;
class QFile;

namespace lumbra::reporte {

class SumideroPdf : public Sumidero {
public:
    // Raises ErrorLibreria when the file cannot be written.
    SumideroPdf(const QString& archivo, const QString& titulo);
    ~SumideroPdf() override;
    void Pagina(const reporte::Pagina& p) override;
    void Fin() override;

private:
    QString archivo_, titulo_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> pintor_;
};

class SumideroMemoria : public Sumidero {
public:
    void Pagina(const reporte::Pagina& p) override { paginas.push_back(p); }
    std::vector<reporte::Pagina> paginas;
};

// HTML: each page a block of absolutely placed texts, lines and boxes.
class SumideroHtml : public Sumidero {
public:
    SumideroHtml(const QString& archivo, const QString& titulo);
    ~SumideroHtml() override;
    void Pagina(const reporte::Pagina& p) override;
    void Fin() override;

private:
    std::unique_ptr<QFile> f_;
};

// RTF: the texts of each page, one paragraph per printed line, the items of
// a line separated by tabs; a page break between pages.
class SumideroRtf : public Sumidero {
public:
    SumideroRtf(const QString& archivo);
    ~SumideroRtf() override;
    void Pagina(const reporte::Pagina& p) override;
    void Fin() override;

private:
    std::unique_ptr<QFile> f_;
};

// Spreadsheet (xlsx): one row per printed line, one cell per item, the
// columns by the items' left edges.
class SumideroXlsx : public Sumidero {
public:
    SumideroXlsx(const QString& archivo);
    ~SumideroXlsx() override;
    void Pagina(const reporte::Pagina& p) override;
    void Fin() override;

private:
    QString archivo_;
    struct Celda {
        int fila;
        double x;
        QString texto;
    };
    std::vector<Celda> celdas_;
    int filas_ = 0;
};

// The lines of a page: texts grouped by baseline (rows) and item (cells).
struct LineaTexto {
    double y = 0;
    std::vector<std::pair<double, QString>> celdas;  // left edge of the item, text
};
std::vector<LineaTexto> LineasDePagina(const Pagina& p);

}  // namespace lumbra::reporte
