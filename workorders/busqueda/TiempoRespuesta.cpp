#include "workorders/busqueda/TiempoRespuesta.h"

#include "frame/Formato.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/grilla/TextosRepetidos.h"
#include "workorders/busqueda/ConsultasOrden.h"
#include "workorders/busqueda/TextoFechas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumbra {

namespace {

const ColorVB VerdeClaro = ColorVBDesdeRGB(192, 255, 192);
const ColorVB Verde = ColorVBDesdeRGB(128, 255, 128);
const ColorVB VerdeOscuro = ColorVBDesdeRGB(0, 192, 0);
const ColorVB AmarilloClaro = ColorVBDesdeRGB(255, 255, 128);
const ColorVB NaranjaClaro = ColorVBDesdeRGB(255, 192, 128);
const ColorVB CianOscuro = ColorVBDesdeRGB(0, 192, 192);

// The objective mark as a truth value: empty false, numbers other than 0
// true, the words True and False; anything else cannot be taken as either.
bool Logico(const QVariant& v) { return CBool(v, QStringLiteral("CargarTiempoRespuesta")); }

}  // namespace

const std::array<ColumnaTiempoRespuesta, ColumnasTiempoRespuesta>& DefinicionTiempoRespuesta() {
    static const std::array<ColumnaTiempoRespuesta, ColumnasTiempoRespuesta> d{{
        {"FECHA CREACIÓN", 12, VerdeClaro, true},
        {"FECHA TAREA", 14, VerdeClaro, true},
        {"NRO OT", 14, VerdeClaro},
        {"CLIENTE", 50, VerdeClaro},
        {"CLASIFICACIÓN", 14, VerdeClaro},
        {"OBJETIVO", 13, VerdeClaro},
        {"EQUIPO", 10, VerdeClaro},
        {"DÍAS DE CREACIÓN A INICIO TEORICO", 17, VerdeClaro},
        {"FECHA EJECUCIÓN REAL DE OT", 16, VerdeClaro, true},
        {"DÍAS DESVÍO", 14, VerdeClaro},
        {"FECHA CARGA PR COSTO", 14, Verde, true},
        {"DÍAS EJECUCION DE OT A PR COSTO", 16, Verde},
        {"FECHA CARGA PR VENTA", 14, VerdeOscuro, true},
        {"DÍAS CARGA PR COSTO A PR VENTA", 16, VerdeOscuro},
        {"FECHA APROBACIÓN PR VENTA", 18, AmarilloClaro, true},
        {"DÍAS EN APROBAR PR VENTA", 16, AmarilloClaro},
        {"FECHA FACTURACIÓN PR VENTA", 18, NaranjaClaro, true},
        {"DÍAS EN FACTURAR PR VENTA", 16, NaranjaClaro},
        {"DÍAS DAR PR VENTA A CLIENTE", 16, CianOscuro},
    }};
    return d;
}

long long DiasEntreTextos(const QString& desde, const QString& hasta) {
    bool ok1 = false, ok2 = false;
    const QDateTime a = LeerFecha(desde, &ok1);
    const QDateTime b = LeerFecha(hasta, &ok2);
    if (!ok1 || !ok2) ErrorTipos(QStringLiteral("CargarTiempoRespuesta"));
    return DiasEntre(a, b);
}

namespace {

// A date of a stage of the order: its text, and its day when it came as a
// date.
struct FechaEtapa {
    QString texto;
    QDate dia;
    bool Vacio() const { return texto.trimmed().isEmpty(); }
    // The day the count uses: the value's own, or the text read as a date.
    QDate Dia() const {
        if (dia.isValid()) return dia;
        bool ok = false;
        const QDateTime d = LeerFecha(texto, &ok);
        if (!ok) ErrorTipos(QStringLiteral("CargarTiempoRespuesta"));
        return d.date();
    }
};

FechaEtapa Leer(const QVariant& v, bool recortar = false) {
    const ValorFechaTexto f = LeerValorFecha(v);
    return FechaEtapa{recortar ? f.Texto.trimmed() : f.Texto, f.Dia};
}

// The text of a day count. Counts of up to a few years, which are nearly all
// of them, are texts made once and shared by every cell that shows them.
QString TextoDias(qint64 dias) {
    constexpr qint64 limite = 2000;
    static const std::vector<QString> textos = [] {
        std::vector<QString> t;
        for (qint64 n = -limite; n <= limite; ++n) t.push_back(QString::number(n));
        return t;
    }();
    if (dias < -limite || dias > limite) return QString::number(dias);
    return textos[size_t(dias + limite)];
}

QString Dias(const FechaEtapa& a, const FechaEtapa& b) { return TextoDias(a.Dia().daysTo(b.Dia())); }

}  // namespace

std::array<QString, ColumnasTiempoRespuesta> CeldasTiempoRespuesta(const RegistroTiempoRespuesta& r,
                                                                   const PasoCelda& paso) {
    std::array<QString, ColumnasTiempoRespuesta> c;
    // Each count and mark is a step of its own: one that fails and is passed
    // over leaves its cell empty, the rest of the row is written.
    auto hacer = [&](const std::function<void()>& f) {
        if (!paso) {
            f();
            return;
        }
        if (!paso(f)) throw AbandonoCeldas{};
    };
    // Working values of the record.
    const FechaEtapa creacion = Leer(r.ot_Fecha);
    const FechaEtapa inicio = Leer(r.FechaInicioTarea, true);
    const FechaEtapa ejecucion = Leer(r.FechaEjecucionReal);
    const QString nroCosto = TextoDato(r.PrCosto_Nro).trimmed();
    const FechaEtapa fechaCosto = nroCosto.isEmpty() ? FechaEtapa() : Leer(r.prcosto_fecha);
    const QString nroVenta = TextoDato(r.PrVenta_Nro).trimmed();
    const bool hayVenta = !nroVenta.isEmpty();
    const FechaEtapa fechaVenta = hayVenta ? Leer(r.prventa_fecha) : FechaEtapa();
    FechaEtapa aprobacion, factura;
    if (hayVenta) {
        hacer([&] {
            if (ValorLogico(TextoDato(r.prventa_aprobado), false)) aprobacion = Leer(r.prventa_fechaAprobacion);
        });
        hacer([&] {
            if (!ValorLogico(TextoDato(r.FacturaAnulada), false)) factura = Leer(r.factura_fecha);
        });
    }

    c[0] = creacion.texto;
    c[1] = inicio.texto;
    c[2] = TextoDato(r.OT_NRO);
    c[3] = TextoDato(r.razon_social).trimmed();
    c[4] = TextoDato(r.descclasificacion).trimmed();
    hacer([&] { c[5] = Logico(r.Objetivo) ? QStringLiteral("Objetivo") : QStringLiteral("No Objetivo"); });
    c[6] = TextoDato(r.codigomant).trimmed();
    // A work order without its creation date has no count from it.
    hacer([&] {
        if (!inicio.Vacio() && !creacion.Vacio()) c[7] = Dias(creacion, inicio);
    });
    c[8] = ejecucion.texto;
    hacer([&] {
        if (!inicio.Vacio() && !ejecucion.Vacio()) c[9] = Dias(inicio, ejecucion);
    });
    if (!nroCosto.isEmpty()) c[10] = fechaCosto.texto;
    hacer([&] {
        if (!ejecucion.Vacio() && !fechaCosto.Vacio()) c[11] = Dias(ejecucion, fechaCosto);
    });
    if (hayVenta) c[12] = fechaVenta.texto;
    hacer([&] {
        if (!fechaCosto.Vacio() && !fechaVenta.Vacio()) c[13] = Dias(fechaCosto, fechaVenta);
    });
    if (hayVenta) {
        c[14] = aprobacion.texto;
        hacer([&] {
            if (!fechaVenta.Vacio() && !aprobacion.Vacio()) c[15] = Dias(fechaVenta, aprobacion);
        });
        if (!factura.Vacio()) {
            c[16] = factura.texto;
            hacer([&] {
                if (!aprobacion.texto.isEmpty()) c[17] = Dias(aprobacion, factura);
            });
        }
    }
    hacer([&] {
        if (!fechaVenta.Vacio() && !creacion.Vacio()) c[18] = Dias(creacion, fechaVenta);
    });
    return c;
}

void EncabezadoTiempoRespuesta(GrillaFlex& g, const InterfazCarga& ui) {
    g.Clear();
    g.SetRows(2);
    g.SetCols(ColumnasTiempoRespuesta);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetRowHeight(0, 3 * ui.M());
    g.SetWordWrap(true);
    const auto& d = DefinicionTiempoRespuesta();
    for (int c = 0; c < ColumnasTiempoRespuesta; ++c) {
        g.SetTextMatrix(0, c, QString::fromUtf8(d[size_t(c)].Titulo));
        // A column of dates shows a date with its time of day whole.
        const int ancho = ui.X(d[size_t(c)].Letras);
        g.SetColWidth(c, d[size_t(c)].Fecha ? std::max(ancho, ui.AnchoFecha()) : ancho);
    }
    for (int c = 0; c < ColumnasTiempoRespuesta; ++c) g.SetColorFondo(0, c, d[size_t(c)].Color);
}

ResultadoCarga CargarTiempoRespuesta(Recordset& rs, GrillaFlex& g, const InterfazCarga& ui, ControlErrores& h,
                                     clsDatos* datos) {
    ResultadoCarga r;
    ui.LlamarReiniciarCancelado();
    if (rs.Eof()) {
        ui.LlamarEstado(QString());
        ui.LlamarAbortar(false);
        return r;
    }
    if (!PasoControladoGrilla(h, [&] { EncabezadoTiempoRespuesta(g, ui); })) {
        r.Abandonada = true;
        return r;
    }
    // The number of records, for the bar's "n de N" (counted by the engine
    // when it has not read the whole result, beside the reading); without
    // it, the records read.
    TotalCarga total(datos, rs);
    // Room for every record, the header and the last empty row, once the
    // number is known.
    auto reservar = [&] {
        if (total.Total() > 0) g.ReservarFilas(int(std::min<long>(total.Total(), 1 << 24)) + 2);
    };
    reservar();

    // Column positions, found once; a column the view lacks fails when read.
    static const char* const nombres[] = {
        "OT_NRO",       "ot_Fecha",      "FechaInicioTarea",        "razon_social",     "descclasificacion",
        "Objetivo",     "codigomant",    "FechaEjecucionReal",      "PrCosto_Nro",      "prcosto_fecha",
        "PrVenta_Nro",  "prventa_fecha", "prventa_fechaAprobacion", "prventa_aprobado", "FacturaAnulada",
        "factura_fecha"};
    int indices[16];
    for (int i = 0; i < 16; ++i) indices[i] = rs.IndiceCampo(QString::fromLatin1(nombres[i]));
    auto leer = [&](int i) -> QVariant {
        if (indices[i] < 0)
            LanzarErrorRuntime(ErrElementoNoEncontrado, QString::fromLatin1(nombres[i]),
                               QStringLiteral("ADODB.Recordset"));
        // Dates as the engine keeps them: the cells write their own texts.
        return rs.ValorCampoCrudo(indices[i]);
    };

    Turno turno(ui.IntervaloMs);
    bool abortoVisible = false;
    TextosRepetidos repetidos;
    int fila = g.Rows() - 1;  // the row being written, the grid's last
    while (!rs.Eof()) {
        ++r.Leidos;
        const bool toca = turno.Toca();
        if (toca) {
            ui.LlamarBombear();
            if (!abortoVisible) {
                ui.LlamarAbortar(true);
                abortoVisible = true;
            }
            // A count made aside: waited for a moment at the first record
            // (the abort button already shown).
            if (total.Tomar(r.Leidos == 1 ? ui.EsperaTotalMs : 0, [&] {
                    if (turno.Toca()) ui.LlamarBombear();
                }))
                reservar();
            if (!total.Pendiente()) {
                const Avance a = CalcularAvance(r.Leidos, total.Total());
                ui.LlamarProgreso(a.Porcentaje, a.Texto);
            }
        }
        if (ui.EstaCancelado()) {
            r.Abortada = true;
            break;
        }
        // The record, read field by field, and its cells, step by step, when
        // anything in it fails: a failure passed over leaves only what depends
        // on it empty. The usual record takes the quick road.
        RegistroTiempoRespuesta reg;
        QVariant* destinos[] = {&reg.OT_NRO,
                                &reg.ot_Fecha,
                                &reg.FechaInicioTarea,
                                &reg.razon_social,
                                &reg.descclasificacion,
                                &reg.Objetivo,
                                &reg.codigomant,
                                &reg.FechaEjecucionReal,
                                &reg.PrCosto_Nro,
                                &reg.prcosto_fecha,
                                &reg.PrVenta_Nro,
                                &reg.prventa_fecha,
                                &reg.prventa_fechaAprobacion,
                                &reg.prventa_aprobado,
                                &reg.FacturaAnulada,
                                &reg.factura_fecha};
        std::array<QString, ColumnasTiempoRespuesta> celdas;
        bool rapido = true;
        try {
            for (int i = 0; i < 16; ++i) *destinos[i] = leer(i);
            celdas = CeldasTiempoRespuesta(reg);
        } catch (...) { rapido = false; }
        if (!rapido) {
            for (int i = 0; i < 16; ++i) {
                *destinos[i] = QVariant();
                if (!PasoControladoGrilla(h, [&] { *destinos[i] = leer(i); })) {
                    r.Abandonada = true;
                    return r;
                }
            }
            try {
                celdas = CeldasTiempoRespuesta(
                    reg, [&](const std::function<void()>& f) { return PasoControladoGrilla(h, f); });
            } catch (const AbandonoCeldas&) {
                r.Abandonada = true;
                return r;
            }
        }
        if (!PasoControladoGrilla(h, [&] {
                if (toca) ui.LlamarEstado(QStringLiteral("Cargando ") + TextoDato(reg.OT_NRO));
                for (int c = 0; c < ColumnasTiempoRespuesta; ++c)
                    g.SetTextMatrix(fila, c, repetidos.Compartir(c, celdas[size_t(c)]));
                ++r.Filas;
            })) {
            r.Abandonada = true;
            return r;
        }
        if (!PasoControladoGrilla(h,
                                  [&] {
                                      g.SetRows(g.Rows() + 1);
                                      fila = g.Rows() - 1;
                                  }) ||
            !PasoControladoGrilla(h, [&] { rs.MoveNext(); })) {
            r.Abandonada = true;
            return r;
        }
    }
    ui.LlamarEstado(QString());
    ui.LlamarProgreso(100, QString());
    ui.LlamarAbortar(false);
    return r;
}

}  // namespace lumbra
