/*
 * Implements the page sinks declared in Salidas.h. The PDF sink draws each page with one painter
 * on a QPdfWriter: it opens the painter at the first page and starts a new page for each one
 * after. The HTML and RTF sinks write each page to their open file as it arrives and close the
 * document in Fin. The xlsx sink only collects cells page by page and builds the workbook in Fin,
 * because its columns depend on every page. RTF and xlsx share LineasDePagina, and every failure
 * to open or write raises ErrorLibreria through NoSeEscribe.
 */
#include "library/reporte/Salidas.h"

#include "library/base/ErrorLibreria.h"
#include "library/reporte/Expresiones.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace lumbra::reporte {

namespace {

// Given both to the writer and to DibujarPagina, so millimetres map to the writer's units: a 210
// mm width is 210 / 25.4 * 720 ≈ 5953 units.
constexpr double ResolucionPdf = 720.0;

// The reason, when given, is appended in parentheses after the file name.
[[noreturn]] void NoSeEscribe(const QString& archivo, const QString& porque = QString()) {
    throw ErrorLibreria{
        ErrorReporte,
        QStringLiteral("No se puede escribir el archivo %1%2")
            .arg(archivo, porque.isEmpty() ? QString() : QStringLiteral(" (") + porque + QLatin1Char(')')),
        QStringLiteral("Reporte")};
}

// ExactMatch keeps the page's own millimetre size rather than letting Qt snap it to a nearby
// standard size.
QPageSize TamanoPagina(const Pagina& p) {
    return QPageSize(QSizeF(p.ancho, p.alto), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QString Html(const QString& s) { return s.toHtmlEscaped(); }

}  // namespace

SumideroPdf::SumideroPdf(const QString& archivo, const QString& titulo) : archivo_(archivo), titulo_(titulo) {
    // Opening the file for writing first makes a path that cannot be written fail here, with the
    // system's reason, rather than later when the painter begins; the open also truncates the
    // file.
    QFile prueba(archivo);
    if (!prueba.open(QIODevice::WriteOnly)) NoSeEscribe(archivo, prueba.errorString());
    prueba.close();
    pdf_ = std::make_unique<QPdfWriter>(archivo);
    pdf_->setResolution(int(ResolucionPdf));
    pdf_->setTitle(titulo);
    pdf_->setCreator(QStringLiteral("Lumbra"));
}

SumideroPdf::~SumideroPdf() {
    if (pintor_ && pintor_->isActive()) pintor_->end();
}

void SumideroPdf::Pagina(const reporte::Pagina& p) {
    // On the first page the layout must be set before begin, which starts that page; on later
    // pages it is set before newPage, so each page can have its own size.
    if (!pintor_) {
        pdf_->setPageLayout(QPageLayout(TamanoPagina(p), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pintor_ = std::make_unique<QPainter>();
        if (!pintor_->begin(pdf_.get())) NoSeEscribe(archivo_);
    } else {
        pdf_->setPageLayout(QPageLayout(TamanoPagina(p), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf_->newPage();
    }
    DibujarPagina(*pintor_, p, ResolucionPdf);
}

void SumideroPdf::Fin() {
    if (!pintor_) {
        // A report always has a page; an empty writer still makes a valid file.
        pintor_ = std::make_unique<QPainter>();
        if (!pintor_->begin(pdf_.get())) NoSeEscribe(archivo_);
    }
    // end finishes and writes the document; false means the file could not be completed.
    if (!pintor_->end()) NoSeEscribe(archivo_);
}

// The sort orders baselines more than 0.8 mm apart by height, and nearer ones by their item's left
// edge; the grouping then starts a new line whenever a text's baseline is more than 0.8 mm from
// the current line's first baseline. For example, baselines 10.0, 10.5 and 11.0 give two lines,
// because 11.0 is 1.0 mm from 10.0.
std::vector<LineaTexto> LineasDePagina(const Pagina& p) {
    std::vector<const Trazo*> textos;
    for (const Trazo& t : p.trazos)
        if (t.tipo == Trazo::Texto) textos.push_back(&t);
    std::stable_sort(textos.begin(), textos.end(), [](const Trazo* a, const Trazo* b) {
        if (std::abs(a->punto.y() - b->punto.y()) > 0.8) return a->punto.y() < b->punto.y();
        return a->caja.x() < b->caja.x();
    });
    std::vector<LineaTexto> r;
    for (const Trazo* t : textos) {
        if (r.empty() || std::abs(r.back().y - t->punto.y()) > 0.8) r.push_back(LineaTexto{t->punto.y(), {}});
        r.back().celdas.emplace_back(t->caja.x(), t->texto);
    }
    return r;
}

// ---- HTML ----

SumideroHtml::SumideroHtml(const QString& archivo, const QString& titulo) : f_(std::make_unique<QFile>(archivo)) {
    if (!f_->open(QIODevice::WriteOnly | QIODevice::Truncate)) NoSeEscribe(archivo, f_->errorString());
    f_->write(
        QStringLiteral(
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
            "<style>body{background:#ddd;margin:0}.p{position:relative;background:#fff;margin:8px auto;"
            "overflow:hidden}.p span{position:absolute;white-space:pre}.p div{position:absolute;box-sizing:border-box}"
            "</style></head><body>\n")
            .arg(Html(titulo))
            .toUtf8());
}

SumideroHtml::~SumideroHtml() = default;

void SumideroHtml::Pagina(const reporte::Pagina& p) {
    QString s = QStringLiteral("<div class=\"p\" style=\"width:%1mm;height:%2mm\">\n").arg(p.ancho).arg(p.alto);
    auto mm = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); };
    for (const Trazo& t : p.trazos) {
        if (t.tipo == Trazo::Texto) {
            const FuenteTexto& f = p.fuentes[size_t(t.fuente)];
            // The top of the span is the baseline minus an estimate of the font's ascent. For 9 pt
            // that is 9 * 25.4 / 72 = 3.175 mm times 0.93, about 2.95 mm above the baseline.
            s += QStringLiteral(
                     "<span style=\"left:%1;top:%2;font-family:'%3';font-size:%4pt;color:%5%6%7%8\">%9</span>\n")
                     .arg(mm(t.punto.x()), mm(t.punto.y() - f.puntos * 25.4 / 72 * 0.93), Html(f.familia))
                     .arg(f.puntos)
                     .arg(t.color.name(), f.negrita ? QStringLiteral(";font-weight:bold") : QString(),
                          f.cursiva ? QStringLiteral(";font-style:italic") : QString(),
                          f.subrayado ? QStringLiteral(";text-decoration:underline") : QString(), Html(t.texto));
        } else if (t.tipo == Trazo::Linea || t.tipo == Trazo::Caja) {
            const QRectF r = t.caja.normalized();
            const QString borde =
                t.grosor > 0
                    ? QStringLiteral("%1 %2 %3")
                          .arg(mm(t.grosor),
                               t.estilo == 1 ? QStringLiteral("dashed")
                                             : (t.estilo == 2 ? QStringLiteral("dotted") : QStringLiteral("solid")),
                               t.color.name())
                    : QStringLiteral("none");
            if (t.tipo == Trazo::Linea) {
                // A box wider than tall becomes a zero-height div with a top border; any other
                // becomes a zero-width div with a left border, so a slanted line is drawn as one
                // of the two.
                const bool horizontal = r.height() < r.width();
                s += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:0;border-%4:%5\"></div>\n")
                         .arg(mm(r.x()), mm(r.y()), mm(horizontal ? r.width() : 0),
                              horizontal ? QStringLiteral("top") : QStringLiteral("left"), borde);
            } else {
                s += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border:%5%6%7\"></div>\n")
                         .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), borde,
                              t.relleno.isValid() ? QStringLiteral(";background:") + t.relleno.name() : QString(),
                              t.redondeo > 0 ? QStringLiteral(";border-radius:") + mm(t.redondeo) : QString());
            }
        } else if (t.tipo == Trazo::Imagen) {
            // The image is embedded as a base64 PNG data URL, so the HTML needs no files beside
            // it.
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            t.imagen.save(&b, "PNG");
            s +=
                QStringLiteral(
                    "<img style=\"position:absolute;left:%1;top:%2;width:%3;height:%4\" src=\"data:image/png;base64,%5\">\n")
                    .arg(mm(t.caja.x()), mm(t.caja.y()), mm(t.caja.width()), mm(t.caja.height()),
                         QString::fromLatin1(png.toBase64()));
        }
    }
    s += QStringLiteral("</div>\n");
    // Each page is written as soon as it is built, so the sink keeps no pages.
    if (f_->write(s.toUtf8()) < 0) NoSeEscribe(f_->fileName(), f_->errorString());
}

void SumideroHtml::Fin() {
    // Closes the body opened in the constructor; a failed flush raises the error with the file's
    // name.
    f_->write("</body></html>\n");
    if (!f_->flush()) NoSeEscribe(f_->fileName(), f_->errorString());
    f_->close();
}

// ---- RTF ----

namespace {
QString Rtf(const QString& s) {
    QString r;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            r += QLatin1Char('\\') + QString(c);
        else if (u < 128)
            r += c;
        else
            r += QStringLiteral("\\u%1?").arg(short(u));
    }
    return r;
}
}  // namespace

SumideroRtf::SumideroRtf(const QString& archivo) : f_(std::make_unique<QFile>(archivo)) {
    if (!f_->open(QIODevice::WriteOnly | QIODevice::Truncate)) NoSeEscribe(archivo, f_->errorString());
    // One font and a size of 18 half-points, that is 9 points, for the whole document.
    f_->write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0\\fs18\n");
}

SumideroRtf::~SumideroRtf() = default;

void SumideroRtf::Pagina(const reporte::Pagina& p) {
    QString s;
    // numero counts over the whole print, so a page break goes before every page but the first.
    if (p.numero > 1) s += QStringLiteral("\\page\n");
    for (const LineaTexto& l : LineasDePagina(p)) {
        QStringList celdas;
        for (const auto& c : l.celdas) celdas.append(Rtf(c.second));
        s += celdas.join(QStringLiteral("\\tab ")) + QStringLiteral("\\par\n");
    }
    // After escaping, every character is ASCII, so the Latin-1 conversion loses nothing.
    if (f_->write(s.toLatin1()) < 0) NoSeEscribe(f_->fileName(), f_->errorString());
}

void SumideroRtf::Fin() {
    f_->write("}\n");
    if (!f_->flush()) NoSeEscribe(f_->fileName(), f_->errorString());
    f_->close();
}

// ---- xlsx ----

SumideroXlsx::SumideroXlsx(const QString& archivo) : archivo_(archivo) {
    // Only checks that the file can be written and raises early with the reason; the workbook
    // itself is written in Fin.
    QFile prueba(archivo);
    if (!prueba.open(QIODevice::WriteOnly)) NoSeEscribe(archivo, prueba.errorString());
}

SumideroXlsx::~SumideroXlsx() = default;

void SumideroXlsx::Pagina(const reporte::Pagina& p) {
    for (const LineaTexto& l : LineasDePagina(p)) {
        // filas_ keeps counting across pages, so each page's lines continue down the same sheet.
        for (const auto& c : l.celdas) celdas_.push_back(Celda{filas_, c.first, c.second});
        ++filas_;
    }
}

void SumideroXlsx::Fin() {
    // Columns: the distinct left edges, 2 mm apart or more.
    std::vector<double> xs;
    for (const Celda& c : celdas_) xs.push_back(c.x);
    std::sort(xs.begin(), xs.end());
    std::vector<double> columnas;
    for (double x : xs)
        if (columnas.empty() || x - columnas.back() > 2) columnas.push_back(x);
    lxw_workbook* libro = workbook_new(QFile::encodeName(archivo_).constData());
    if (!libro) NoSeEscribe(archivo_);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    std::map<std::pair<int, int>, QString> celdas;
    for (const Celda& c : celdas_) {
        // A cell goes to the last column whose start is at or left of its edge. Two texts that
        // land in the same row and column are joined with a space, in the order they were
        // collected.
        int col = 0;
        for (size_t i = 0; i < columnas.size(); ++i)
            if (c.x >= columnas[i] - 1e-6) col = int(i);
        QString& t = celdas[{c.fila, col}];
        t = t.isEmpty() ? c.texto : t + QLatin1Char(' ') + c.texto;
    }
    for (const auto& [k, t] : celdas)
        worksheet_write_string(hoja, lxw_row_t(k.first), lxw_col_t(k.second), t.toUtf8().constData(), nullptr);
    // workbook_close writes the file to disk; any error it reports raises the error.
    if (workbook_close(libro) != LXW_NO_ERROR) NoSeEscribe(archivo_);
}

}  // namespace lumbra::reporte
