#include "workorders/busqueda/LlenadoOrdenes.h"

#include "frame/Formato.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "workorders/busqueda/ConsultasOrden.h"
#include "workorders/busqueda/EventosGrilla.h"

#include <chrono>
#include <thread>
#include <functional>
#include <vector>

namespace lumbra {

namespace {

bool EsSum(const QString& nombre) { return nombre.left(4).compare(QLatin1String("SUM_"), Qt::CaseInsensitive) == 0; }

const QStringList& CamposImporte() {
    static const QStringList l{QStringLiteral("ImporteInsumos"), QStringLiteral("ImporteServicios"),
                               QStringLiteral("ImporteOtrosConceptos"), QStringLiteral("InsumosPanol")};
    return l;
}
const QStringList& ColumnasTotales() {
    static const QStringList l{QStringLiteral("ImporteInsumos"), QStringLiteral("ImporteServicios"),
                               QStringLiteral("ImporteOtrosConceptos"), QStringLiteral("InsumosPanol"),
                               QStringLiteral("Facturado")};
    return l;
}

// What the last write of a row puts into one column, and the looks that the
// earlier writes of the same row left on it (a later write replaces the text
// of a cell, not its bold or colours).
enum class Escritura { Nada, NroFactura, IdComprobante, Facturado, Importe, Otro, UltimoEstado, Marca, FechaFactura };
struct Columna {
    Escritura que = Escritura::Nada;
    int campo = -1;
    bool negrita = false;
    bool estado = false;   // painted with the last state's colour
};

// The writes of a row, worked out once from the headers: for every field in
// the result's order, every column whose header names it (the "SUM_" marks
// under the column of their code, the last state under its column), and the
// invoice date after each field into the column headed "FH_Factura".
std::vector<Columna> PlanFila(const GrillaFlex& g, const QStringList& nombres) {
    const int cols = g.Cols();
    std::vector<Columna> plan(static_cast<size_t>(cols));
    QStringList encabezados;
    for (int c = 0; c < cols; ++c) encabezados << g.TextMatrix(0, c).trimmed();
    const int fechaFactura = ObtieneIndex(g, QString::fromLatin1(encabezados::FechaFactura));
    auto escribir = [&](int c, Escritura que, int campo) {
        Columna& k = plan[size_t(c)];
        k.que = que;
        k.campo = campo;
        if (que == Escritura::NroFactura || que == Escritura::IdComprobante || que == Escritura::UltimoEstado)
            k.negrita = true;
        if (que == Escritura::UltimoEstado) k.estado = true;
    };
    for (int i = 0; i < nombres.size(); ++i) {
        const QString nombre = nombres[i].trimmed();
        if (!EsSum(nombres[i])) {
            Escritura que = Escritura::Otro;
            if (IgualTexto(nombre, QStringLiteral("NroFactura"))) que = Escritura::NroFactura;
            else if (IgualTexto(nombre, QStringLiteral("IDCOMPROBANTE"))) que = Escritura::IdComprobante;
            else if (IgualTexto(nombre, QStringLiteral("Facturado"))) que = Escritura::Facturado;
            else if (Utilidades().EnLista(nombre, CamposImporte())) que = Escritura::Importe;
            for (int c = 0; c < cols; ++c) {
                if (IgualTexto(encabezados[c], nombre)) escribir(c, que, i);
                else if (IgualTexto(encabezados[c], QLatin1String(encabezados::UltimoEstado)))
                    escribir(c, Escritura::UltimoEstado, i);
            }
        } else {
            const QString codigo = nombres[i].mid(4).trimmed();
            for (int c = 0; c < cols; ++c)
                if (IgualTexto(encabezados[c], codigo)) escribir(c, Escritura::Marca, i);
        }
        // The invoice date goes to the column headed "FH_Factura", found by
        // its header (the header step titles column 13 so).
        if (fechaFactura < cols) escribir(fechaFactura, Escritura::FechaFactura, -1);
    }
    return plan;
}

// The amount of a cell for the totals, as ValorMoneda reads it. The cells of
// the amount columns hold plain numbers ("1234,5", "-3", "0,00"), read here
// directly; anything else goes through ValorMoneda.
Moneda ImporteCelda(const QString& t) {
    if (t.isEmpty()) return Moneda();
    const QChar sep = Regional().SeparadorDecimal;
    qsizetype i = 0;
    const bool negativo = t[0] == QLatin1Char('-');
    if (negativo) ++i;
    std::int64_t entero = 0;
    int digitos = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitos) {
        if (digitos > 14) return ValorMoneda(t);
        entero = entero * 10 + (t[i].unicode() - '0');
    }
    if (digitos == 0) return ValorMoneda(t);
    std::int64_t fraccion = 0;
    int decimales = 0;
    if (i < t.size() && t[i] == sep) {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++decimales) {
            if (decimales >= 4) return ValorMoneda(t);
            fraccion = fraccion * 10 + (t[i].unicode() - '0');
        }
        if (decimales == 0) return ValorMoneda(t);
    }
    if (i != t.size()) return ValorMoneda(t);
    for (int k = decimales; k < 4; ++k) fraccion *= 10;
    const std::int64_t v = entero * Moneda::Escala + fraccion;
    return Moneda::DesdeDiezmilesimos(negativo ? -v : v);
}

}  // namespace

// ---------------------------------------------------------------------------

void EncabezadoOrdenes(Recordset& rs, GrillaFlex& g, const InterfazCarga& ui) {
    EncabezadoCampos(rs, g, ui);
    EncabezadoFechaFactura(g, ui);
    EncabezadoUltimoEstado(g, ui);
}

void EncabezadoCampos(Recordset& rs, GrillaFlex& g, const InterfazCarga& ui) {
    const int campos = rs.FieldCount();
    g.Clear();
    g.SetRows(2);
    g.SetCols(campos + 2);
    int columna = 0;
    bool saltar = false;
    for (int i = 0; i < campos; ++i) {
        const QString nombre = rs.NombreCampo(i);
        if (EsSum(nombre)) {
            g.SetColWidth(columna, ui.X(1));
            g.SetTextMatrix(0, columna, nombre);
            continue;
        }
        const QString t = nombre.trimmed();
        ui.LlamarEstado(QStringLiteral("Cargando ") + t);
        int destino = columna;
        int ancho = 0;
        if (IgualTexto(t, QStringLiteral("idcomprobante")) || IgualTexto(t, QStringLiteral("NroFactura"))) {
            ancho = ui.X(14);
        } else if (IgualTexto(t, QStringLiteral("fecha")) || IgualTexto(t, QStringLiteral("fechaestinicio")) ||
                   IgualTexto(t, QStringLiteral("cuenta")) || IgualTexto(t, QStringLiteral("facturado"))) {
            ancho = ui.X(10);
        } else if (IgualTexto(t, QStringLiteral("InsumosPanol"))) {
            destino = columna + 1;
            ancho = ui.X(10);
            saltar = true;
        } else if (t.isEmpty()) {
            ancho = 0;
        } else {
            ancho = ui.X(rs.Fields(i).ActualSize());
        }
        g.SetColWidth(destino, ancho);
        g.SetTextMatrix(0, destino, nombre);
        columna += saltar ? 2 : 1;
        saltar = false;
    }
}

void EncabezadoFechaFactura(GrillaFlex& g, const InterfazCarga& ui) {
    g.SetColWidth(13, ui.X(18));
    g.SetTextMatrix(0, 13, QString::fromLatin1(encabezados::FechaFactura));
}

void EncabezadoUltimoEstado(GrillaFlex& g, const InterfazCarga& ui) {
    g.SetColWidth(g.Cols() - 1, 2 * ui.X(18));
    g.SetTextMatrix(0, g.Cols() - 1, QString::fromLatin1(encabezados::UltimoEstado));
}

void AsignarOrdinal(GrillaFlex& g, int ultimaFila) {
    if (ultimaFila < 0) ultimaFila = g.Rows() - 1;
    PasoSilencioso([&] {
        for (int fila = 2; fila <= ultimaFila; fila += 2)
            for (int c = 1; c <= g.Cols() - 2; ++c) g.SetColorFondo(fila, c, colores::CaraBoton);
    });
    PasoSilencioso([&] {
        if (g.Row() == 0) g.SetRow(1);
    });
}

// The leading number of the header as the suite reads numbers out of text
// (blanks skipped: "0010" is 10, "12AB" 12, "   1" 1).
bool EsEncabezadoEstado(const QString& e) { return e.size() == 4 && Val(e) > 0; }

QString EncabezadoEstado(const QString& e, const QString& descripcion) {
    return e.trimmed() + QLatin1Char(' ') + descripcion + QStringLiteral("* ") + Utilidades().FormatoCodigo(e, 4);
}

// ---------------------------------------------------------------------------

ResultadoCarga LlenarOrdenes(clsDatos& datos, Recordset& rs, GrillaFlex& g, const ConsultaBusqueda& consulta,
                             int opcionOrdenes, const InterfazCarga& ui, ControlErrores& h,
                             LecturaAnticipada* anticipada) {
    ResultadoCarga r;
    ConsultasOrden consultas(datos);
    Turno turno(ui.IntervaloMs);
    const QString& desde = consulta.FacturaDesde;
    const QString& hasta = consulta.FacturaHasta;
    const bool hayLimites = !desde.isEmpty() || !hasta.isEmpty();
    // A search without condition lists every work order.
    const bool todas = consulta.Condicion.trimmed().isEmpty();

    // The number of records, for the bar's "n de N": PostgreSQL has read the
    // whole result already, other engines count it. A count that cannot be
    // had leaves the caption with the records read.
    long total = -1;
    PasoSilencioso([&] { total = rs.RecordCount(); });

    const int campos = rs.FieldCount();
    QStringList nombres;
    for (int i = 0; i < campos; ++i) nombres << rs.NombreCampo(i);
    auto indice = [&](const char* nombre) { return rs.IndiceCampo(QString::fromLatin1(nombre)); };
    const int iTC = indice("TC"), iId = indice("IdComprobante"), iNroFactura = indice("NroFactura");
    // A field the rows read and the result lacks fails like reading it by name.
    auto valor = [&](int i, const char* nombre) -> QVariant {
        if (i < 0)
            throw ErrorLibreria{3265, QStringLiteral("No se encontró el elemento en la colección: ") +
                                          QString::fromLatin1(nombre),
                                QStringLiteral("ADODB.Recordset")};
        return rs.ValorCampo(i);
    };

    int contadorFilas = 1;
    QString claveActual, clavePrevia;
    std::vector<Columna> plan;
    QString ultimoCampo;
    bool abortoVisible = false;
    bool bloqueFallido = false;

    // What a row shows of its lookups.
    struct Busquedas {
        QString numeroFactura;
        ConsultasOrden::Factura factura;
        ConsultasOrden::Estado estado;
        bool estadoLeido = false;
    };
    // Writes a row from the record standing in the result (`conRegistro`)
    // and from its lookups (`conBusquedas`); a column goes with the part its
    // last write belongs to. The last state's colour starts afresh on every
    // row.
    auto escribir = [&](int fila, bool repetida, Busquedas& b, bool conRegistro, bool conBusquedas,
                        const std::function<ConsultasOrden::Estado()>& leerEstado) {
        QString colorEstado;
        for (int c = 0; c < int(plan.size()); ++c) {
            const Columna& k = plan[size_t(c)];
            if (k.que == Escritura::Nada) continue;
            const bool deBusqueda = k.que == Escritura::NroFactura || k.que == Escritura::Facturado ||
                                    k.que == Escritura::FechaFactura || k.que == Escritura::UltimoEstado;
            if (deBusqueda ? !conBusquedas : !conRegistro) continue;
            QString texto;
            switch (k.que) {
            case Escritura::NroFactura: texto = b.numeroFactura; break;
            case Escritura::IdComprobante:
            case Escritura::Otro: texto = TextoDato(rs.ValorCampo(k.campo)).trimmed(); break;
            case Escritura::Facturado: texto = repetida ? QString() : b.factura.Importe; break;
            case Escritura::Importe: texto = repetida ? QString() : TextoDato(rs.ValorCampo(k.campo)).trimmed(); break;
            case Escritura::Marca:
                texto = TextoDato(rs.ValorCampo(k.campo)).trimmed() == QLatin1String("0") ? QStringLiteral(" ")
                                                                                          : QStringLiteral("X");
                break;
            case Escritura::FechaFactura:
                texto = b.numeroFactura.isEmpty() || !b.factura.Hallada ? QString() : b.factura.Fecha;
                break;
            case Escritura::UltimoEstado:
            case Escritura::Nada: break;
            }
            if (k.estado) {
                if (!b.estadoLeido) {
                    b.estado = leerEstado ? leerEstado() : ConsultasOrden::Estado();
                    b.estadoLeido = true;
                }
                colorEstado = b.estado.Hallado ? b.estado.Color : QString();
                if (colorEstado.isEmpty()) colorEstado = QStringLiteral("0");
            }
            if (k.que == Escritura::UltimoEstado) texto = b.estado.Texto;
            g.SetTextMatrix(fila, c, texto);
            if (k.negrita) g.SetNegrita(fila, c, true);
            if (k.estado) {
                if (colorEstado == QLatin1String("0")) g.SetColorTexto(fila, c, colores::Blanco);
                g.SetColorFondo(fila, c, ColorVBDesdeNumero(qint64(Val(colorEstado))));
            }
        }
    };

    // While a bulk read made beside the query is still running, and when no
    // row can be left out by its lookups (no invoice filter), the rows are
    // written without their lookups, which are added when the read is ready:
    // the database works on both at once.
    const bool diferir = anticipada && !hayLimites && opcionOrdenes != 3;
    struct Pendiente {
        int fila;
        bool repetida;
        QString numeroFactura, id, tc, idCrudo;
    };
    std::vector<Pendiente> pendientes;
    auto completar = [&](bool esperar) {
        if (!anticipada) return true;
        if (!anticipada->Terminada()) {
            if (!esperar) return true;
            while (!anticipada->Terminada()) {
                if (turno.Toca()) ui.LlamarBombear();
                // An abort does not wait for the read: the rows waiting for it
                // stay without their lookups.
                if (ui.EstaCancelado()) {
                    anticipada->Cancelar();
                    anticipada = nullptr;
                    pendientes.clear();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        const bool tomada = anticipada->Tomar(consultas);
        anticipada = nullptr;
        // When the read beside the query failed, the rows waiting for it read
        // the tables here (or, failing that too, ask one by one).
        if (!tomada && !pendientes.empty())
            PasoSilencioso([&] { consultas.LeerEnBloque(QStringLiteral("OT")); });
        for (Pendiente& p : pendientes) {
            if (!PasoBusqueda(h, [&] {
                    Busquedas b;
                    b.numeroFactura = p.numeroFactura.isEmpty() ? consultas.FacturaPorRemito(p.id) : p.numeroFactura;
                    if (!b.numeroFactura.isEmpty()) b.factura = consultas.FacturaFC(b.numeroFactura);
                    escribir(p.fila, p.repetida, b, false, true, [&] { return consultas.UltEstado(p.tc, p.idCrudo); });
                }))
                return false;
        }
        pendientes.clear();
        return true;
    };

    while (!rs.Eof()) {
        ++r.Leidos;
        if (turno.Toca()) {
            ui.LlamarBombear();
            const Avance a = CalcularAvance(r.Leidos, total);
            ui.LlamarProgreso(a.Porcentaje, a.Texto);
            if (!abortoVisible) {
                ui.LlamarAbortar(true);
                abortoVisible = true;
            }
            if (!ultimoCampo.isEmpty()) ui.LlamarEstado(QStringLiteral("Cargando ") + ultimoCampo);
        }
        if (ui.EstaCancelado()) {
            r.Abortada = true;
            break;
        }

        // The bulk read made beside the query: taken when it is ready; rows
        // that cannot wait for it wait here (serving the window).
        const bool habiaLectura = anticipada != nullptr;
        if (anticipada && !completar(!diferir)) {
            r.Abandonada = true;
            return r;
        }
        // An abort while waiting for the read ends the load here.
        if (habiaLectura && !anticipada && ui.EstaCancelado()) {
            r.Abortada = true;
            break;
        }
        const bool sinBusquedas = anticipada != nullptr;
        // Past the first rows, or at once for a search of every work order,
        // the rest of the lookups come from bulk reads.
        if (!anticipada && !consultas.EnBloque() && !bloqueFallido &&
            (todas || r.Leidos > ConsultasOrden::UmbralBloque)) {
            QString tc = QStringLiteral("OT");
            PasoSilencioso([&] {
                const QString t = TextoDato(valor(iTC, "TC")).trimmed();
                if (!t.isEmpty()) tc = t;
            });
            // The bulk read serves the window like the rows do.
            auto servir = [&] {
                if (turno.Toca()) ui.LlamarBombear();
                return !ui.EstaCancelado();
            };
            bool leido = false;
            if (!PasoBusqueda(h, [&] { leido = consultas.LeerEnBloque(tc, servir); })) {
                r.Abandonada = true;
                return r;
            }
            if (!leido) {
                if (ui.EstaCancelado()) {
                    r.Abortada = true;
                    break;
                }
                // The failure was passed over: the rows go on asking one by
                // one, and the bulk read is not tried again.
                bloqueFallido = true;
            }
        }

        // The invoice, and whether the work order stays.
        bool saltar = false;
        Busquedas b;
        if (!PasoBusqueda(h, [&] {
                b = Busquedas();
                b.numeroFactura = TextoDato(valor(iNroFactura, "NroFactura"));
                if (opcionOrdenes == 3 && b.numeroFactura.isEmpty()) {
                    saltar = true;
                    return;
                }
                if (sinBusquedas) return;
                if (b.numeroFactura.isEmpty())
                    b.numeroFactura = consultas.FacturaPorRemito(TextoDato(valor(iId, "IdComprobante")).trimmed());
                if (b.numeroFactura.isEmpty() && hayLimites) {
                    saltar = true;
                    return;
                }
                if (!b.numeroFactura.isEmpty()) {
                    b.factura = consultas.FacturaFC(b.numeroFactura);
                    if (b.factura.Hallada && hayLimites && !WhereFecha(b.factura.Fecha.trimmed(), hasta, desde))
                        saltar = true;
                }
            })) {
            r.Abandonada = true;
            return r;
        }

        if (!saltar) {
            if (contadorFilas == 1) {
                // Three steps: with fewer than twelve fields, the invoice date's
                // column 13 does not exist, and ignoring that still titles the
                // last state's column.
                if (!PasoBusqueda(h, [&] { EncabezadoCampos(rs, g, ui); }) ||
                    !PasoBusqueda(h, [&] { EncabezadoFechaFactura(g, ui); }) ||
                    !PasoBusqueda(h, [&] { EncabezadoUltimoEstado(g, ui); })) {
                    r.Abandonada = true;
                    return r;
                }
                plan = PlanFila(g, nombres);
                for (int i = campos - 1; i >= 0; --i)
                    if (!EsSum(nombres[i])) {
                        ultimoCampo = nombres[i];
                        break;
                    }
            }
            ++contadorFilas;
            bool escrita = PasoBusqueda(h, [&] { g.SetRows(contadorFilas); });
            if (!escrita) {
                r.Abandonada = true;
                return r;
            }
            bool repetida = false;
            if (!PasoBusqueda(h, [&] {
                    clavePrevia = claveActual;
                    claveActual = TextoDato(valor(iTC, "TC")) + TextoDato(valor(iId, "IdComprobante"));
                    repetida = IgualTexto(claveActual, clavePrevia);
                })) {
                r.Abandonada = true;
                return r;
            }
            const int fila = contadorFilas - 1;
            if (!PasoBusqueda(h, [&] {
                    if (sinBusquedas) {
                        escribir(fila, repetida, b, true, false, {});
                        pendientes.push_back(Pendiente{fila, repetida, b.numeroFactura,
                                                       TextoDato(valor(iId, "IdComprobante")).trimmed(),
                                                       TextoDato(valor(iTC, "TC")),
                                                       TextoDato(valor(iId, "IdComprobante"))});
                    } else {
                        escribir(fila, repetida, b, true, true, [&] {
                            return consultas.UltEstado(TextoDato(valor(iTC, "TC")),
                                                       TextoDato(valor(iId, "IdComprobante")));
                        });
                    }
                })) {
                r.Abandonada = true;
                return r;
            }
            ++r.Filas;
        }

        if (!PasoBusqueda(h, [&] { rs.MoveNext(); })) {
            r.Abandonada = true;
            return r;
        }
    }

    // Rows written before the bulk read was ready get their lookups now; after
    // an abort the read is stopped instead of waited for.
    if (r.Abortada && anticipada) {
        anticipada->Cancelar();
        anticipada = nullptr;
        pendientes.clear();
    }
    if (!completar(true)) {
        r.Abandonada = true;
        return r;
    }

    // The totals row goes below the rows written (added before the shading,
    // which stops above it).
    const int filasDatos = g.Rows();
    if (!PasoBusqueda(h, [&] { g.SetRows(filasDatos + 1); })) {
        r.Abandonada = true;
        return r;
    }

    // Finishing steps: after the last record, after an abort, or at once for
    // an empty result.
    auto paso = [&](auto&& f) {
        if (!PasoBusqueda(h, f)) r.Abandonada = true;
        return !r.Abandonada;
    };
    ui.LlamarEstado(QString());
    ui.LlamarProgreso(100, QString());
    ui.LlamarEspera(QStringLiteral("Cargando..."));
    for (int c = 0; c < g.Cols(); ++c) {
        if (!paso([&] {
                const QString e = g.TextMatrix(0, c);
                if (!EsEncabezadoEstado(e)) return;
                const QString descripcion =
                    datos.BuscarValor(QStringLiteral("V_TA_STATUS"), e.trimmed(), QStringLiteral("DESCRIPCION"),
                                      QStringLiteral("CodigoEstado"), 8, QString(), true, false);
                g.SetTextMatrix(0, c, EncabezadoEstado(e, descripcion));
            }))
            return r;
    }
    if (!paso([&] {
            g.SetBackColor(colores::Blanco);
            AsignarOrdinal(g, filasDatos - 1);
        }))
        return r;
    ui.LlamarEspera(QStringLiteral("Valorizando..."));
    const int filaTotales = g.Rows() - 1;
    for (int c = 0; c < g.Cols(); ++c) {
        if (!paso([&] {
                const QString e = g.TextMatrix(0, c).trimmed();
                if (e.isEmpty()) g.SetColWidth(c, 0);
                if (Utilidades().EnLista(e, ColumnasTotales())) {
                    Moneda total;
                    for (int fila = 1; fila <= g.Rows() - 2; ++fila) total += ImporteCelda(g.TextMatrix(fila, c));
                    g.SetRow(filaTotales);
                    g.SetCol(c);
                    g.SetCellBackColor(colores::Amarillo);
                    g.SetCellFontBold(true);
                    g.SetText(FmtMoneda(total.Texto(), -1, false));
                }
            }))
            return r;
    }
    ui.LlamarAbortar(false);
    ui.LlamarEspera(QString());
    return r;
}

}  // namespace lumbra
