// A laid-out page: what to draw, in millimetres from the page's top-left
// corner, independent of any device. The layout hands each finished page to
// a sink (PDF writer, printer, preview, HTML, spreadsheet, RTF), which draws
// or writes it and lets it go, so a long report never holds its pages.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace lumbra::reporte {

struct FuenteTexto {
    QString familia;
    double puntos = 9;
    bool negrita = false, cursiva = false, subrayado = false;
    bool operator==(const FuenteTexto& o) const {
        return puntos == o.puntos && negrita == o.negrita && cursiva == o.cursiva && subrayado == o.subrayado &&
               familia == o.familia;
    }
};

struct Trazo {
    enum Tipo { Texto, Linea, Caja, Imagen } tipo = Texto;
    // Texto: one line; `punto` is the left end of its baseline, `caja` the
    // box of the item it belongs to, `item` numbers the items of a page.
    QPointF punto;
    QString texto;
    int fuente = 0;  // index in Pagina::fuentes
    int item = 0;
    int alineacion = 0;  // 0 left, 1 centre, 2 right, 3 justified (for exports)
    // Linea: from caja.topLeft() to caja.bottomRight(); Caja, Imagen: the box.
    QRectF caja;
    QColor color = Qt::black, relleno;
    double grosor = 0.2, redondeo = 0;
    int estilo = 0;
    QImage imagen;
};

struct Pagina {
    double ancho = 210, alto = 297;
    int numero = 0;  // 1, 2, ... over the whole print
    std::vector<FuenteTexto> fuentes;
    std::vector<Trazo> trazos;
};

class Sumidero {
public:
    virtual ~Sumidero() = default;
    virtual void Pagina(const reporte::Pagina& p) = 0;
    // After the last page (not called when the print fails).
    virtual void Fin() {}
};

// Pages handed on to another sink, whose end comes later: several runs of
// the layout (the copies of a print) go to one file or print job.
class SumideroSinFin : public Sumidero {
public:
    explicit SumideroSinFin(Sumidero& s) : s_(s) {}
    void Pagina(const reporte::Pagina& p) override { s_.Pagina(p); }

private:
    Sumidero& s_;
};

// Draws a page on a painter whose device has `puntosPorPulgada` resolution,
// the page's top-left corner at the painter's origin.
void DibujarPagina(QPainter& p, const Pagina& pagina, double puntosPorPulgada);

// The Qt font of a text (its size in points).
QFont FuenteQt(const FuenteTexto& f);

}  // namespace lumbra::reporte
