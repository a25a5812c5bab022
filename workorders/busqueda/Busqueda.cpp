#include "workorders/busqueda/Busqueda.h"

#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

#include <QDateTime>

#include <cmath>

namespace lumbra {

namespace {

// Appends the connector of the next condition: "where " on an empty text,
// " and " otherwise.
void AgregarConector(QString& textoWhere) {
    textoWhere += textoWhere.isEmpty() ? QStringLiteral("where ") : QStringLiteral(" and ");
}

bool EnBlanco(const QString& s) { return s.trimmed().isEmpty(); }

// A state code as the state box may hold it: letters and digits, at most four
// (an empty piece, left by a list ending in a comma, is allowed).
bool EsCodigoEstado(const QString& pieza) {
    const QString t = pieza.trimmed();
    if (t.size() > 4) return false;
    for (QChar c : t)
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) return false;
    return true;
}

// The frame's check of a date range on a range of the window: each bound
// given must be a date, and the from-date not later than the to-date; its
// message names the bound and the column. A text that is no date never goes
// to the database, whose engines read it in their own ways (one that sorts it
// before every date lists every work order).
QString MensajeRangoFecha(RangoFiltro r) {
    r.Tipo = TipoRangoFecha;
    QString textoWhere, mensaje;
    ArmaWhereRangos({r}, textoWhere, mensaje, false, false);
    return mensaje;
}

// A date range of the window, checked. A range with both bounds is handed to
// the WHERE builder as two one-bound ranges, so that the builder's text
// comparison (which puts 15/01/2026 after 02/02/2026) cannot refuse it; the
// clause comes out the same as for the range in one piece.
struct RangoPreparado {
    QList<RangoFiltro> partes;
    QString mensaje;
};

RangoPreparado PrepararRangoFecha(const RangoFiltro& r) {
    RangoPreparado p;
    p.mensaje = MensajeRangoFecha(r);
    if (!p.mensaje.isEmpty()) return p;
    if (EnBlanco(r.Desde) || EnBlanco(r.Hasta)) {
        p.partes << r;
        return p;
    }
    RangoFiltro inferior = r, superior = r;
    inferior.Hasta.clear();
    superior.Desde.clear();
    p.partes << inferior << superior;
    return p;
}

}  // namespace

QString EscaparComillas(const QString& texto, int niveles) {
    QString r = texto;
    for (int i = 0; i < niveles; ++i) r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return r;
}

QString ParteNumero(const QString& texto, int digitos) {
    if (EnBlanco(texto)) return QString();
    const double v = Val(texto);
    // A value the whole-number text cannot hold is an overflow, as it is for
    // the number formatting of the suite.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        LanzarErrorRuntime(ErrDesbordamiento, QString(), QStringLiteral("CmdGrid_Click"));
    return FormatearNumero(v, QString(digitos, QLatin1Char('0')));
}

QString MensajeEstadoIncorrecto(const QString& pieza) {
    return QStringLiteral("Codigo de Estado Incorrecto : ") + pieza.trimmed();
}

ConsultaBusqueda ArmarConsultaBusqueda(const FiltrosBusqueda& f) {
    namespace cf = campos_filtro;
    auto& u = Utilidades();
    ConsultaBusqueda c;
    const bool rt = f.TiempoRespuesta;
    c.TiempoRespuesta = rt;
    // Apostrophe levels of a typed value: inside the procedure's quoted
    // argument a literal of the condition is quoted twice.
    const int niveles = rt ? 1 : 2;
    auto esc = [&](const QString& s) { return EscaparComillas(s, niveles); };
    // A box's text as the box shows it: a line end or a tab that came with a
    // paste never reaches the statement.
    auto caja = [&](const char* campo) { return TextoDeUnaLinea(f.Caja(QString::fromLatin1(campo))); };

    // Number parts, read as typed.
    const QString sucursalCaja = caja(cf::Sucursal);
    const QString numeroCaja = caja(cf::Numero);
    const QString letraCaja = caja(cf::Letra);
    const QString sucursal = ParteNumero(sucursalCaja, 4);
    const QString numero = ParteNumero(numeroCaja, 8);
    const QString letra = EnBlanco(letraCaja) ? QStringLiteral(" ") : letraCaja;

    // The ranges, in their order; each in its modes.
    QList<bool> esFecha;
    auto rango = [&](const QString& campo, const QString& desde, const QString& hasta, bool marca, bool fecha = false) {
        esFecha << fecha;
        RangoFiltro r;
        r.Campo = campo;
        r.Desde = desde;
        r.Hasta = hasta;
        r.Tipo = TipoRangoTexto;
        r.Marca = marca;
        c.Rangos << r;
    };
    auto ajustada = [&](const char* campo, int ancho) { return u.FormatoCodigo(caja(campo).trimmed(), ancho); };
    auto recortada = [&](const char* campo) { return caja(campo).trimmed(); };
    // A date box, trimmed: a date typed short ("1/1/26") goes whole
    // ("01/01/2026"), the form every engine reads as that date; what is no
    // date stays as typed (and is refused below).
    auto fecha = [&](const char* campo) {
        const QString t = caja(campo).trimmed();
        bool ok = false;
        const QDateTime d = LeerFecha(t, &ok);
        return ok ? TextoFechaGeneral(d) : t;
    };
    auto fechaAjustada = [&](const char* campo) { return u.FormatoCodigo(fecha(campo), 15); };

    rango(rt ? QStringLiteral("OT_Fecha") : QStringLiteral("Fecha"), fechaAjustada(cf::FechaDesde),
          fechaAjustada(cf::FechaHasta), true, true);
    if (!rt) rango(QStringLiteral("Vencimiento"), fecha(cf::VtoDesde), fecha(cf::VtoHasta), true, true);
    rango(rt ? QStringLiteral("FechaInicioTarea") : QStringLiteral("FECHAESTINICIO"), fecha(cf::InicioDesde),
          fecha(cf::InicioHasta), true, true);
    rango(QStringLiteral("fechafinalizacion"), fechaAjustada(cf::FinDesde), fechaAjustada(cf::FinHasta), true, true);
    // The reason is a code like the technician: fitted, so that "2 " or a
    // pasted "2" searches the reason the box shows.
    rango(QStringLiteral("IDMOTIVOCPRAVTA"), ajustada(cf::MotivoDesde, 4), ajustada(cf::MotivoHasta, 4), true);
    rango(QStringLiteral("idtecnico"), ajustada(cf::TecnicoDesde, 4), ajustada(cf::TecnicoHasta, 4), true);
    rango(QStringLiteral("Cuenta"), recortada(cf::CuentaDesde), recortada(cf::CuentaHasta), false);
    rango(rt ? QStringLiteral("OT_NRO") : QStringLiteral("IdComprobante"), QString(), QString(), false);
    if (rt)
        rango(QStringLiteral("Factura_Fecha"), fechaAjustada(cf::FacturaDesde), fechaAjustada(cf::FacturaHasta), true,
              true);

    // What the builder gets: the date ranges checked as dates. The builder
    // doubles the apostrophes of every text bound for each level of quoting.
    QList<RangoFiltro> paraArmar;
    for (int i = 0; i < c.Rangos.size(); ++i) {
        const RangoFiltro& r = c.Rangos[i];
        QList<RangoFiltro> partes;
        if (esFecha[i]) {
            RangoPreparado p = PrepararRangoFecha(r);
            if (!p.mensaje.isEmpty()) {
                c.Mensaje = p.mensaje;
                return c;
            }
            partes = p.partes;
        } else {
            partes << r;
        }
        paraArmar << partes;
    }

    // The invoice dates, which the work-order fill compares row by row, are
    // checked as a range too.
    if (!rt) {
        RangoFiltro factura;
        factura.Campo = QStringLiteral("FH_Factura");
        factura.Desde = fecha(cf::FacturaDesde);
        factura.Hasta = fecha(cf::FacturaHasta);
        c.Mensaje = MensajeRangoFecha(factura);
        if (!c.Mensaje.isEmpty()) return c;
    }

    QString textoWhere, mensaje;
    ArmaWhereRangos(paraArmar, textoWhere, mensaje, false, !rt);
    if (!mensaje.isEmpty()) {
        // The builder stops at the first range it refuses; the text it leaves
        // has no head and cannot be cut like a whole clause: the search stops.
        c.Mensaje = mensaje;
        return c;
    }

    // State list (work-order mode).
    const QString estado = caja(cf::Estado);
    if (!rt && !EnBlanco(estado)) {
        const QStringList piezas = estado.trimmed().split(QLatin1Char(','));
        for (const QString& pieza : piezas) {
            if (!EsCodigoEstado(pieza)) {
                c.Mensaje = MensajeEstadoIncorrecto(pieza);
                return c;
            }
        }
        AgregarConector(textoWhere);
        QString lista;
        for (const QString& pieza : piezas)
            lista += QStringLiteral(" idestado = ''") + esc(u.FormatoCodigo(pieza, 4)) + QStringLiteral("'' or ");
        if (lista.size() > 2) textoWhere += QStringLiteral(" ( ") + lista.left(lista.size() - 3) + QStringLiteral(") ");
    }

    // Work-order number.
    const QString q = rt ? QStringLiteral("'") : QStringLiteral("''");
    const QString columnaNumero = rt ? QStringLiteral("OT_NRO") : QStringLiteral("IDCOMPROBANTE");
    const bool haySucursal = !EnBlanco(sucursal), hayNumero = !EnBlanco(numero), hayLetra = !EnBlanco(letra);
    if (haySucursal && hayNumero && hayLetra) {
        AgregarConector(textoWhere);
        textoWhere +=
            QStringLiteral(" ") + columnaNumero + QStringLiteral(" = ") + q + esc(sucursal + numero + letra) + q;
    } else if (haySucursal) {
        AgregarConector(textoWhere);
        textoWhere +=
            QStringLiteral(" SUBSTRING(") + columnaNumero + QStringLiteral(",1,4) = ") + q + esc(sucursal) + q;
    } else if (hayLetra) {
        AgregarConector(textoWhere);
        textoWhere += QStringLiteral(" SUBSTRING(") + columnaNumero + QStringLiteral(",13,1) = ") + q + esc(letra) + q;
    }

    // Order option.
    if (f.OpcionOrdenes == 0) {
        AgregarConector(textoWhere);
        textoWhere += rt ? QStringLiteral(" Finalizada = 0  ") : QStringLiteral(" Finalizado = 0  ");
    } else if (f.OpcionOrdenes == 1) {
        AgregarConector(textoWhere);
        textoWhere += rt ? QStringLiteral(" Finalizada = 1  ") : QStringLiteral(" Finalizado = 1  ");
    } else if (f.OpcionOrdenes == 3 && rt) {
        AgregarConector(textoWhere);
        textoWhere += QStringLiteral(" Factura_Fecha<>'' ");
    }

    c.TextoWhere = textoWhere;
    c.Condicion = textoWhere.mid(6);
    c.FacturaDesde = fechaAjustada(cf::FacturaDesde);
    c.FacturaHasta = fechaAjustada(cf::FacturaHasta);
    if (rt) {
        c.Sql = QStringLiteral("SELECT * FROM VT_TIEMPORESPUESTAZEL ") +
                (EnBlanco(c.Condicion) ? QStringLiteral(" Where OT_TC='OT' ")
                                       : QStringLiteral(" Where OT_TC='OT' AND ") + c.Condicion);
    } else {
        c.Sql = QStringLiteral("EXEC KV_CrossTabOT '") + c.Condicion + QStringLiteral("' ");
    }
    c.Valida = true;
    return c;
}

bool WhereFecha(const QString& fecha, const QString& fechaHasta, const QString& fechaDesde) {
    if (fecha.trimmed().isEmpty()) return false;
    const bool hayDesde = !fechaDesde.isEmpty(), hayHasta = !fechaHasta.isEmpty();
    if (!hayDesde && !hayHasta) return false;
    auto leer = [](const QString& t) {
        bool ok = false;
        const QDateTime d = LeerFecha(t, &ok);
        if (!ok) ErrorTipos(QStringLiteral("WhereFecha"));
        return d;
    };
    const QDateTime f = leer(fecha);
    if (hayDesde && f < leer(fechaDesde)) return false;
    if (hayHasta && leer(fechaHasta) < f) return false;
    return true;
}

}  // namespace lumbra
