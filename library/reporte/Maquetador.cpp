#include "library/reporte/Maquetador.h"

#include "library/base/Moneda.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace lumbra::reporte {

namespace {

// Texts are measured at this resolution whatever the device: widths scale
// linearly (no hinting), so every device breaks lines at the same places.
constexpr double Resolucion = 720.0;
constexpr double PxPorMm = Resolucion / 25.4;

}  // namespace

QFont FuenteQt(const FuenteTexto& f) {
    QFont q(f.familia);
    q.setPointSizeF(f.puntos);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

void DibujarPagina(QPainter& p, const Pagina& pagina, double dpi) {
    const double k = dpi / 25.4;
    std::vector<QFont> fuentes;
    fuentes.reserve(pagina.fuentes.size());
    for (const FuenteTexto& f : pagina.fuentes) fuentes.push_back(FuenteQt(f));
    int actual = -1;
    QColor colorActual;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Trazo& t : pagina.trazos) {
        switch (t.tipo) {
            case Trazo::Texto:
                if (t.fuente != actual) {
                    p.setFont(fuentes[size_t(t.fuente)]);
                    actual = t.fuente;
                }
                if (t.color != colorActual || p.pen().style() != Qt::SolidLine) {
                    p.setPen(QPen(t.color));
                    colorActual = t.color;
                }
                p.drawText(QPointF(t.punto.x() * k, t.punto.y() * k), t.texto);
                break;
            case Trazo::Linea:
            case Trazo::Caja: {
                QPen pen(t.color);
                pen.setWidthF(std::max(0.0, t.grosor) * k);
                pen.setStyle(t.grosor <= 0
                                 ? Qt::NoPen
                                 : (t.estilo == 1 ? Qt::DashLine : (t.estilo == 2 ? Qt::DotLine : Qt::SolidLine)));
                p.setPen(pen);
                colorActual = QColor();
                const QRectF r(t.caja.x() * k, t.caja.y() * k, t.caja.width() * k, t.caja.height() * k);
                if (t.tipo == Trazo::Linea) {
                    p.drawLine(r.topLeft(), r.bottomRight());
                } else {
                    p.setBrush(t.relleno.isValid() ? QBrush(t.relleno) : QBrush(Qt::NoBrush));
                    if (t.redondeo > 0)
                        p.drawRoundedRect(r, t.redondeo * k, t.redondeo * k);
                    else
                        p.drawRect(r);
                    p.setBrush(Qt::NoBrush);
                }
                break;
            }
            case Trazo::Imagen: {
                const QRectF r(t.caja.x() * k, t.caja.y() * k, t.caja.width() * k, t.caja.height() * k);
                p.drawImage(r, t.imagen);
                break;
            }
        }
    }
}

QString TextoFormateado(const QVariant& v, const Formato& f) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (f.tipo) {
        case Formato::Ninguno: return TextoValor(v).trimmed();
        case Formato::Numero: {
            if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
                const QString s = v.toString().trimmed();
                if (!EsNumerico(s)) return QString();
                return FormatearNumero(ValorMoneda(s), f.patron);
            }
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                return FormatearNumero(v.toDouble(), f.patron);
            return FormatearNumero(ValorMoneda(v), f.patron);
        }
        case Formato::Fecha: {
            if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QString();
            bool ok = false;
            const QDateTime d = ValorFecha(v, &ok);
            if (!ok || !d.isValid()) return QString();
            return f.patron.isEmpty() ? TextoFechaCorta(d.date()) : FormatearFecha(d, f.patron);
        }
    }
    return QString();
}

namespace {

class Medidas {
public:
    Medidas() : dispositivo_(8, 8, QImage::Format_Mono) {
        const int dpm = qRound(Resolucion / 0.0254);
        dispositivo_.setDotsPerMeterX(dpm);
        dispositivo_.setDotsPerMeterY(dpm);
    }
    struct M {
        FuenteTexto f;
        std::unique_ptr<QFontMetricsF> fm;
        double ascenso, alto, interlineado;  // mm
    };
    const M& De(const FuenteTexto& f) {
        for (const auto& m : cache_)
            if (m->f == f) return *m;
        auto m = std::make_unique<M>();
        m->f = f;
        m->fm = std::make_unique<QFontMetricsF>(FuenteQt(f), &dispositivo_);
        m->ascenso = m->fm->ascent() / PxPorMm;
        m->alto = m->fm->height() / PxPorMm;
        m->interlineado = m->fm->lineSpacing() / PxPorMm;
        cache_.push_back(std::move(m));
        return *cache_.back();
    }
    double Ancho(const M& m, const QString& s) const { return m.fm->horizontalAdvance(s) / PxPorMm; }

private:
    QImage dispositivo_;
    std::vector<std::unique_ptr<M>> cache_;
};

// Lines of a text within a width: each line break starts a line; with
// `ajustar` a line breaks between words (inside a word too long for the
// width), otherwise a line too long is cut at the width.
std::vector<QString> Lineas(Medidas& med, const Medidas::M& m, const QString& texto, double ancho, bool ajustar) {
    std::vector<QString> r;
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList parrafos = t.split(QLatin1Char('\n'));
    for (const QString& par : parrafos) {
        if (med.Ancho(m, par) <= ancho) {
            r.push_back(par);
            continue;
        }
        if (!ajustar) {
            int n = int(par.size());
            while (n > 0 && med.Ancho(m, par.left(n)) > ancho) --n;
            r.push_back(par.left(n));
            continue;
        }
        QString linea;
        const QStringList palabras = par.split(QLatin1Char(' '));
        for (const QString& pal : palabras) {
            const QString prueba = linea.isEmpty() ? pal : linea + QLatin1Char(' ') + pal;
            if (med.Ancho(m, prueba) <= ancho) {
                linea = prueba;
                continue;
            }
            if (!linea.isEmpty()) r.push_back(linea);
            linea = pal;
            while (med.Ancho(m, linea) > ancho && linea.size() > 1) {
                int n = int(linea.size()) - 1;
                while (n > 1 && med.Ancho(m, linea.left(n)) > ancho) --n;
                r.push_back(linea.left(n));
                linea = linea.mid(n);
            }
        }
        r.push_back(linea);
    }
    return r;
}

struct Estado;

// One report (the main one or a subreport) being laid out.
struct Ejecucion {
    Definicion& def;
    double x0 = 0, ancho = 0;
    bool sub = false;
    QHash<QString, QString> formulas{};
    std::vector<QVariant> fila{}, anterior{};
    const std::vector<QVariant>* actual = nullptr;
    std::vector<Moneda> totales{};
    std::vector<long long> cuentas{};
    std::vector<bool> conValor{};
};

struct TextoPreparado {
    std::vector<QString> lineas;
    int fuente = -1;
    bool tarde = false;  // page tokens: resolved when drawn
};

struct BandaPreparada {
    const Banda* banda = nullptr;
    double alto = 0;
    std::vector<char> visible;
    std::vector<TextoPreparado> textos;
};

struct Estado {
    const Trabajo& trabajo;
    OrigenDatos& origen;
    Sumidero* sumidero;
    Medidas& med;
    Definicion& def;  // main report: page and page bands
    Ejecucion* principal = nullptr;
    Pagina pag{};
    bool abierta = false, cuerpo = false, saltoPendiente = false, pendienteEncabezado = false;
    double y = 0;
    int numeroGlobal = 0, numeroSegmento = 0, segmento = 0, item = 0, paginas = 0;
    std::vector<int> conteos{};  // pages per segment, counted in this pass
    const std::vector<int>* conteosPrevios = nullptr;

    double AltoPie() const {
        double h = 0;
        for (const Banda& b : def.piePagina) h += b.alto;
        return h;
    }
    double Limite() const {
        if (def.rollo) return 1e9;
        return def.altoPagina - def.margenInf - AltoPie();
    }
    int PaginasSegmento() const {
        if (conteosPrevios && size_t(segmento) < conteosPrevios->size()) return (*conteosPrevios)[size_t(segmento)];
        return 0;
    }

    int Fuente(const FuenteTexto& f) {
        for (size_t i = 0; i < pag.fuentes.size(); ++i)
            if (pag.fuentes[i] == f) return int(i);
        pag.fuentes.push_back(f);
        return int(pag.fuentes.size() - 1);
    }

    // ---- values ----
    QVariant ValorCampo(const Ejecucion& e, int col) const {
        if (!e.actual || col < 0 || size_t(col) >= e.actual->size()) return QVariant();
        return (*e.actual)[size_t(col)];
    }
    QString Formula(const Ejecucion& e, const QString& nombre) const { return e.formulas.value(nombre.toLower()); }
    QVariant Total(const Ejecucion& e, const QString& nombre) const {
        for (size_t i = 0; i < e.def.totales.size(); ++i)
            if (e.def.totales[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
                if (e.def.totales[i].funcion == TotalDef::Cuenta)
                    return QVariant::fromValue(Moneda::DesdeDiezmilesimos(e.cuentas[i] * 10000));
                return QVariant::fromValue(e.totales[i]);
            }
        return QVariant();
    }
    bool Suprimido(const Ejecucion& e, const std::shared_ptr<Condicion>& c) const {
        if (!c) return false;
        return Evaluar(*c, [&](const Operando& o) -> QVariant {
            if (o.tipo == Operando::Campo) return ValorCampo(e, o.col);
            if (o.tipo == Operando::Formula) return Formula(e, o.nombre);
            return Total(e, o.nombre);
        });
    }
    QString Texto(const Ejecucion& e, const Elemento& el) const {
        QString r;
        for (const Pieza& p : el.piezas) {
            switch (p.tipo) {
                case Pieza::Literal: r += p.texto; break;
                case Pieza::Campo: r += TextoFormateado(ValorCampo(e, p.col), el.formato); break;
                case Pieza::Formula: {
                    const QString v = Formula(e, p.texto);
                    r += el.formato.tipo == Formato::Ninguno ? v : TextoFormateado(v, el.formato);
                    break;
                }
                case Pieza::Total: r += TextoFormateado(Total(e, p.texto), el.formato); break;
                case Pieza::Pagina: r += QString::number(numeroSegmento); break;
                case Pieza::Paginas: r += QString::number(PaginasSegmento()); break;
                case Pieza::Fecha:
                    r += el.formato.tipo == Formato::Fecha ? TextoFormateado(trabajo.fecha, el.formato)
                                                           : TextoFechaCorta(trabajo.fecha.date());
                    break;
                case Pieza::Hora: r += FormatearFecha(trabajo.fecha, QStringLiteral("hh:nn")); break;
            }
        }
        return r;
    }
    FuenteTexto FuenteDe(const Elemento& el) const {
        FuenteTexto f;
        f.familia = el.fuente.isEmpty() ? def.fuente : el.fuente;
        f.puntos = el.tamano > 0 ? el.tamano : def.tamanoFuente;
        f.negrita = el.negrita;
        f.cursiva = el.cursiva;
        f.subrayado = el.subrayado;
        return f;
    }

    // ---- bands ----
    BandaPreparada Preparar(const Ejecucion& e, const Banda& b) {
        BandaPreparada p;
        p.banda = &b;
        p.alto = b.alto;
        p.visible.resize(b.elementos.size());
        p.textos.resize(b.elementos.size());
        for (size_t i = 0; i < b.elementos.size(); ++i) {
            const Elemento& el = b.elementos[i];
            p.visible[i] = !Suprimido(e, el.suprimir);
            if (!p.visible[i] || el.tipo != Elemento::Texto) continue;
            TextoPreparado& t = p.textos[i];
            if (el.PorPagina()) {
                t.tarde = true;
                continue;
            }
            const Medidas::M& m = med.De(FuenteDe(el));
            t.lineas = Lineas(med, m, Texto(e, el), el.ancho, el.ajustar);
            if (el.ajustar && !t.lineas.empty()) {
                const double necesita = double(t.lineas.size() - 1) * m.interlineado + m.alto;
                p.alto = std::max(p.alto, el.y + necesita);
            }
        }
        return p;
    }

    void DibujarTexto(const Ejecucion& e, const Elemento& el, TextoPreparado& t, double x, double top) {
        const Medidas::M& m = med.De(FuenteDe(el));
        if (t.tarde) t.lineas = Lineas(med, m, Texto(e, el), el.ancho, false);
        const QRectF caja(x + el.x, top + el.y, el.ancho, el.alto);
        size_t n = t.lineas.size();
        double altoCaja = el.alto;
        if (el.ajustar) {
            altoCaja = std::max(el.alto, n ? double(n - 1) * m.interlineado + m.alto : 0.0);
        } else if (n > 1) {
            const size_t caben = size_t(std::max(1.0, std::floor((el.alto - m.alto) / m.interlineado) + 1));
            n = std::min(n, caben);
        }
        const QRectF cajaReal(caja.x(), caja.y(), caja.width(), altoCaja);
        if (el.fondo.isValid() || el.borde) {
            Trazo c;
            c.tipo = Trazo::Caja;
            c.caja = cajaReal;
            c.relleno = el.fondo;
            c.grosor = el.borde ? 0.2 : 0;
            pag.trazos.push_back(c);
        }
        const int fid = Fuente(FuenteDe(el));
        const double altoTexto = n ? double(n - 1) * m.interlineado + m.alto : 0;
        double base = cajaReal.y() + m.ascenso;
        if (el.vertical == 1)
            base += (altoCaja - altoTexto) / 2;
        else if (el.vertical == 2)
            base += altoCaja - altoTexto;
        ++item;
        for (size_t i = 0; i < n; ++i) {
            const QString& s = t.lineas[i];
            if (!s.isEmpty()) {
                Trazo tz;
                tz.tipo = Trazo::Texto;
                tz.texto = s;
                tz.fuente = fid;
                tz.item = item;
                tz.alineacion = el.alineacion;
                tz.color = el.color;
                tz.caja = cajaReal;
                double xx = caja.x();
                if (el.alineacion == 1 || el.alineacion == 2) {
                    const double w = med.Ancho(m, s);
                    xx = el.alineacion == 2 ? caja.right() - w : caja.x() + (caja.width() - w) / 2;
                }
                tz.punto = QPointF(xx, base);
                pag.trazos.push_back(std::move(tz));
            }
            base += m.interlineado;
        }
    }

    QImage Imagen(const Ejecucion& e, const Elemento& el) {
        if (!el.archivo.isEmpty()) {
            auto it = imagenes_.find(el.archivo);
            if (it != imagenes_.end()) return *it;
            QImage im(el.archivo);
            imagenes_.insert(el.archivo, im);
            return im;
        }
        const QVariant v = ValorCampo(e, el.colImagen);
        if (!v.isValid() || v.isNull()) return QImage();
        if (v.typeId() == QMetaType::QByteArray) return QImage::fromData(v.toByteArray());
        const QString ruta = v.toString().trimmed();
        if (ruta.isEmpty()) return QImage();
        if (ruta == ultimaRuta_) return ultimaImagen_;
        ultimaRuta_ = ruta;
        ultimaImagen_ = QImage(ruta);
        return ultimaImagen_;
    }

    void DibujarElementos(const Ejecucion& e, BandaPreparada& p, double top) {
        const Banda& b = *p.banda;
        for (size_t i = 0; i < b.elementos.size(); ++i) {
            if (!p.visible[i]) continue;
            const Elemento& el = b.elementos[i];
            const double x = e.x0;
            switch (el.tipo) {
                case Elemento::Texto: DibujarTexto(e, el, p.textos[i], x, top); break;
                case Elemento::Linea: {
                    Trazo t;
                    t.tipo = Trazo::Linea;
                    t.caja = QRectF(QPointF(x + el.x, top + el.y), QPointF(x + el.ancho, top + el.alto));
                    t.color = el.color;
                    t.grosor = el.grosor;
                    t.estilo = el.estilo;
                    pag.trazos.push_back(t);
                    break;
                }
                case Elemento::Caja: {
                    Trazo t;
                    t.tipo = Trazo::Caja;
                    t.caja = QRectF(x + el.x, top + el.y, el.ancho, el.alto);
                    t.color = el.color;
                    t.grosor = el.grosor;
                    t.relleno = el.relleno;
                    t.redondeo = el.redondeo;
                    pag.trazos.push_back(t);
                    break;
                }
                case Elemento::Imagen: {
                    const QImage im = Imagen(e, el);
                    if (im.isNull()) break;
                    QRectF r(x + el.x, top + el.y, el.ancho, el.alto);
                    if (!el.estirar && im.width() > 0 && im.height() > 0) {
                        const double ka = std::min(r.width() / im.width(), r.height() / im.height());
                        const QSizeF s(im.width() * ka, im.height() * ka);
                        r = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                                   s.width(), s.height());
                    }
                    Trazo t;
                    t.tipo = Trazo::Imagen;
                    t.caja = r;
                    t.imagen = im;
                    pag.trazos.push_back(t);
                    break;
                }
                case Elemento::Subreporte: break;
            }
        }
    }

    // ---- pages ----
    void Abrir() {
        pag = Pagina{};
        pag.ancho = def.anchoPagina;
        pag.alto = def.rollo ? 0 : def.altoPagina;
        ++numeroGlobal;
        ++numeroSegmento;
        pag.numero = numeroGlobal;
        abierta = true;
        cuerpo = false;
        y = def.margenSup;
        if (numeroGlobal == 1 && !def.encabezadoReporte.empty()) {
            pendienteEncabezado = true;  // after the report header
            return;
        }
        EncabezadoPagina();
    }
    void EncabezadoPagina() {
        pendienteEncabezado = false;
        for (const Banda& b : def.encabezadoPagina) {
            if (Suprimido(*principal, b.suprimir)) continue;
            BandaPreparada p = Preparar(*principal, b);
            DibujarElementos(*principal, p, y);
            y += p.alto;
        }
    }
    void Cerrar() {
        if (!abierta) return;
        double yp = def.rollo ? y : def.altoPagina - def.margenInf - AltoPie();
        // The page footer shows the last row printed.
        for (const Banda& b : def.piePagina) {
            if (Suprimido(*principal, b.suprimir)) {
                yp += b.alto;
                continue;
            }
            BandaPreparada p = Preparar(*principal, b);
            DibujarElementos(*principal, p, yp);
            yp += b.alto;
        }
        if (def.rollo) pag.alto = std::max(20.0, yp + def.margenInf);
        abierta = false;
        ++paginas;
        if (conteos.size() <= size_t(segmento)) conteos.resize(size_t(segmento) + 1, 0);
        conteos[size_t(segmento)] = numeroSegmento;
        if (sumidero) sumidero->Pagina(pag);
        pag.trazos.clear();
    }
    void NuevaPagina() {
        if (!abierta) {
            Abrir();
            return;
        }
        if (!cuerpo) return;
        Cerrar();
        Abrir();
    }
    void NuevoSegmento() {
        if (abierta && cuerpo)
            Cerrar();
        else if (abierta) {
            // An empty page opened for the previous segment becomes the
            // first page of the new one.
            abierta = false;
            --numeroGlobal;
        }
        ++segmento;
        numeroSegmento = 0;
    }

    // Places a band of a report at the current position.
    void Colocar(Ejecucion& e, const Banda& b) {
        if (Suprimido(e, b.suprimir)) return;
        if (!abierta) Abrir();
        if (b.nuevaPaginaAntes || saltoPendiente) {
            saltoPendiente = false;
            NuevaPagina();
        }
        BandaPreparada p = Preparar(e, b);
        if (y + p.alto > Limite() + 1e-6 && cuerpo) {
            Cerrar();
            Abrir();
        }
        const double top = y;
        const int pagina = numeroGlobal;
        const size_t desde = pag.trazos.size();
        DibujarElementos(e, p, top);
        Repartir(desde, top);
        if (numeroGlobal == pagina)
            y = top + p.alto;
        else
            y = std::max(y, def.margenSup);
        cuerpo = true;
        // Subreports flow from their place in the band.
        for (size_t i = 0; i < b.elementos.size(); ++i) {
            const Elemento& el = b.elementos[i];
            if (el.tipo != Elemento::Subreporte || !p.visible[i]) continue;
            const int paginaAntes = numeroGlobal;
            const double fin = y;
            if (numeroGlobal == pagina) y = top + el.y;
            Subreporte(e, el);
            if (numeroGlobal == paginaAntes) y = std::max(y, fin);
        }
        if (b.nuevaPaginaDespues) saltoPendiente = true;
    }

    // Moves to the next pages what a band too tall for the page leaves
    // below the page's bottom.
    void Repartir(size_t desde, double top) {
        const double limite = Limite();
        bool sobra = false;
        for (size_t i = desde; i < pag.trazos.size(); ++i)
            if (Fondo(pag.trazos[i]) > limite + 1e-6) sobra = true;
        if (!sobra) return;
        std::vector<Trazo> resto;
        std::vector<Trazo> quedan(pag.trazos.begin(), pag.trazos.begin() + long(desde));
        for (size_t i = desde; i < pag.trazos.size(); ++i) {
            if (Fondo(pag.trazos[i]) > limite + 1e-6 && Arriba(pag.trazos[i]) > top + 1e-6)
                resto.push_back(pag.trazos[i]);
            else
                quedan.push_back(pag.trazos[i]);
        }
        pag.trazos = std::move(quedan);
        while (!resto.empty()) {
            std::sort(resto.begin(), resto.end(),
                      [&](const Trazo& a, const Trazo& b) { return Arriba(a) < Arriba(b); });
            const double desplazar = Arriba(resto.front());
            const std::vector<FuenteTexto> fuentes = pag.fuentes;
            Cerrar();
            Abrir();
            const double base = y;
            std::vector<Trazo> siguiente;
            double fondo = base;
            for (Trazo t : resto) {
                const double dy = base - desplazar;
                t.punto.ry() += dy;
                t.caja.translate(0, dy);
                if (t.tipo == Trazo::Texto) t.fuente = Fuente(fuentes[size_t(t.fuente)]);
                if (Fondo(t) > Limite() + 1e-6 && Arriba(t) > base + 1e-6) {
                    t.punto.ry() -= dy;
                    t.caja.translate(0, -dy);
                    siguiente.push_back(t);
                } else {
                    fondo = std::max(fondo, Fondo(t));
                    pag.trazos.push_back(t);
                }
            }
            y = fondo;
            cuerpo = true;
            resto = std::move(siguiente);
        }
    }
    static double Arriba(const Trazo& t) {
        if (t.tipo == Trazo::Texto) return t.punto.y() - 3;
        return std::min(t.caja.top(), t.caja.bottom());
    }
    static double Fondo(const Trazo& t) {
        if (t.tipo == Trazo::Texto) return t.punto.y() + 1;
        return std::max(t.caja.top(), t.caja.bottom());
    }

    void Subreporte(Ejecucion& padre, const Elemento& el) {
        Definicion& d = origen.Subreporte(el.nombre);
        Filtros filtros;
        for (size_t i = 0; i < el.enlaces.size(); ++i)
            filtros.emplace_back(el.enlaces[i].first, ValorCampo(padre, el.colEnlaces[i]));
        std::unique_ptr<Filas> filas = origen.Abrir(d, el.nombre, filtros);
        Ejecucion e{d};
        e.x0 = padre.x0 + el.x;
        e.ancho = el.ancho;
        e.sub = true;
        e.formulas = padre.formulas;
        for (const auto& f : d.formulas)
            if (!e.formulas.contains(f.first.toLower())) e.formulas.insert(f.first.toLower(), f.second);
        Recorrer(e, *filas);
    }

    // ---- rows and groups ----
    static QString Clave(const QVariant& v) {
        return (v.isValid() && !v.isNull()) ? TextoValor(v).trimmed() : QString();
    }

    void Acumular(Ejecucion& e) {
        for (size_t i = 0; i < e.def.totales.size(); ++i) {
            const TotalDef& t = e.def.totales[i];
            if (t.si && !Evaluar(*t.si, [&](const Operando& o) -> QVariant {
                    if (o.tipo == Operando::Campo) return ValorCampo(e, o.col);
                    if (o.tipo == Operando::Formula) return Formula(e, o.nombre);
                    return Total(e, o.nombre);
                }))
                continue;
            if (t.funcion == TotalDef::Cuenta) {
                ++e.cuentas[i];
                continue;
            }
            const Moneda v = ValorMoneda(ValorCampo(e, t.col));
            if (t.funcion == TotalDef::Suma)
                e.totales[i] = e.totales[i] + v;
            else if (!e.conValor[i] || (t.funcion == TotalDef::Minimo ? v < e.totales[i] : e.totales[i] < v))
                e.totales[i] = v;
            e.conValor[i] = true;
        }
    }
    void ReiniciarTotales(Ejecucion& e, int nivel) {
        for (size_t i = 0; i < e.def.totales.size(); ++i)
            if (e.def.totales[i].porGrupo && e.def.totales[i].nivelGrupo >= nivel) {
                e.totales[i] = Moneda();
                e.cuentas[i] = 0;
                e.conValor[i] = false;
            }
    }

    void Recorrer(Ejecucion& e, Filas& filas) {
        const size_t nt = e.def.totales.size();
        e.totales.assign(nt, Moneda());
        e.cuentas.assign(nt, 0);
        e.conValor.assign(nt, false);
        const size_t ng = e.def.grupos.size();
        bool hay = filas.Siguiente(e.fila);
        e.actual = hay ? &e.fila : nullptr;
        for (const Banda& b : e.def.encabezadoReporte) Colocar(e, b);
        if (!e.sub && !abierta) Abrir();
        if (!e.sub && pendienteEncabezado) EncabezadoPagina();
        std::vector<QString> claves(ng);
        bool primera = true;
        while (hay) {
            // The first group whose value changed, from the outermost.
            size_t cambio = ng;
            std::vector<QString> nuevas(ng);
            for (size_t g = 0; g < ng; ++g) nuevas[g] = Clave(e.fila[size_t(e.def.grupos[g].col)]);
            if (primera)
                cambio = 0;
            else
                for (size_t g = 0; g < ng; ++g)
                    if (nuevas[g] != claves[g]) {
                        cambio = g;
                        break;
                    }
            if (!primera && cambio < ng) {
                e.actual = &e.anterior;
                for (size_t g = ng; g-- > cambio;)
                    for (const Banda& b : e.def.grupos[g].pies) Colocar(e, b);
            }
            e.actual = &e.fila;
            for (size_t g = cambio; g < ng; ++g) {
                const Grupo& gr = e.def.grupos[g];
                if (!primera && !e.sub && gr.reiniciaPaginas)
                    NuevoSegmento();
                else if (!primera && gr.nuevaPagina)
                    NuevaPagina();
                ReiniciarTotales(e, int(g));
                for (const Banda& b : gr.encabezados) Colocar(e, b);
            }
            claves = nuevas;
            primera = false;
            Acumular(e);
            for (const Banda& b : e.def.detalle) Colocar(e, b);
            std::swap(e.anterior, e.fila);
            hay = filas.Siguiente(e.fila);
            if (!hay) std::swap(e.anterior, e.fila);
        }
        if (!primera) {
            e.actual = &e.fila;
            for (size_t g = ng; g-- > 0;)
                for (const Banda& b : e.def.grupos[g].pies) Colocar(e, b);
        }
        for (const Banda& b : e.def.pieReporte) Colocar(e, b);
    }

    QHash<QString, QImage> imagenes_{};
    QString ultimaRuta_{};
    QImage ultimaImagen_{};
};

int Pasada(const Trabajo& trabajo, OrigenDatos& origen, Sumidero* sumidero, Medidas& med,
           const std::vector<int>* conteosPrevios, std::vector<int>* conteos) {
    Definicion& def = *trabajo.def;
    Estado est{trabajo, origen, sumidero, med, def};
    est.conteosPrevios = conteosPrevios;
    Ejecucion e{def};
    e.x0 = def.margenIzq;
    e.ancho = def.AnchoUtil();
    for (const auto& f : def.formulas) e.formulas.insert(f.first.toLower(), f.second);
    for (auto it = trabajo.formulas.begin(); it != trabajo.formulas.end(); ++it)
        e.formulas.insert(it.key(), it.value());
    est.principal = &e;
    std::unique_ptr<Filas> filas = origen.Abrir(def, QString(), {});
    // The first page opens with the first row read, so that its header shows it.
    est.Recorrer(e, *filas);
    est.Cerrar();
    if (conteos) *conteos = est.conteos;
    return est.paginas;
}

}  // namespace

int Maquetar(const Trabajo& trabajo, OrigenDatos& origen, Sumidero* sumidero) {
    Medidas med;
    if (trabajo.def->usaPaginas) {
        std::vector<int> conteos;
        Pasada(trabajo, origen, nullptr, med, nullptr, &conteos);
        const int n = Pasada(trabajo, origen, sumidero, med, &conteos, nullptr);
        if (sumidero) sumidero->Fin();
        return n;
    }
    const int n = Pasada(trabajo, origen, sumidero, med, nullptr, nullptr);
    if (sumidero) sumidero->Fin();
    return n;
}

}  // namespace lumbra::reporte
