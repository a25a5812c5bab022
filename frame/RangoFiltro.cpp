#include "frame/RangoFiltro.h"

#include "frame/Interno.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/TextoSQL.h"

#include <stdexcept>

namespace lumbra {

using namespace interno;

namespace {

bool EsNumerico(qint16 tipo) {
    return tipo == TipoRangoEntero64 || tipo == TipoRangoEntero16 || tipo == TipoRangoMoneda ||
           tipo == TipoRangoSimple || tipo == TipoRangoDoble;
}

// A numeric bound as the regional settings read it. What is not a number of
// the kind raises the conversion error; whole kinds are checked against
// their range (the overflow error).
struct Numero {
    Moneda valor;
    QString sql;  // the bound as it goes into the SQL text ("." as decimal mark)
};

Numero LeerNumero(const QString& texto, qint16 tipo) {
    const QString t = Recortar(texto);
    if (!lumbra::EsNumerico(t) || t.contains(QLatin1Char('e'), Qt::CaseInsensitive) ||
        t.contains(QLatin1Char('d'), Qt::CaseInsensitive))
        ErrorTipos();
    Numero n;
    try {
        n.valor = ValorMoneda(t);
    } catch (const std::overflow_error&) {
        // beyond an amount's range: the overflow error, as for a whole kind
        ErrorDesbordamiento();
    }
    switch (tipo) {
        case TipoRangoEntero16: CInt(n.valor.ToDouble()); break;
        case TipoRangoEntero64:
        case TipoRangoConvertirEntero: CLng(n.valor.ToDouble()); break;
        default: break;
    }
    n.sql = n.valor.TextoSQL();
    // A bound already written as SQL writes it goes in exactly as typed.
    if (t == n.sql) n.sql = texto;
    return n;
}

// The value a whole kind compares by (the conversion rounds half to even).
Moneda Comparable(const Numero& n, qint16 tipo) {
    if (tipo == TipoRangoEntero16 || tipo == TipoRangoEntero64 || tipo == TipoRangoConvertirEntero)
        return Moneda(static_cast<long long>(n.valor.Entero()));
    return n.valor;
}

}  // namespace

void ArmaWhereRangos(const QList<RangoFiltro>& rangos, QString& textoWhere, QString& mensaje, bool recortarCampo,
                     bool duplicarComillas) {
    if (rangos.isEmpty()) LanzarErrorRuntime(redaccion::SubindiceFuera);
    clsUtilidades& u = Utilidades();
    QString clausula;
    for (const RangoFiltro& r : rangos) {
        const bool hayDesde = !EsBlanco(r.Desde);
        const bool hayHasta = !EsBlanco(r.Hasta);
        QString desde = r.Desde;  // the bound as it goes into the text
        QString hasta = r.Hasta;
        auto fallar = [&](const QString& texto) {
            mensaje = texto + r.Campo;
            textoWhere = clausula;
        };

        if (r.Tipo == TipoRangoFecha) {
            bool ok = false;
            QDateTime fDesde, fHasta;
            if (hayDesde) {
                fDesde = LeerFecha(Recortar(r.Desde), &ok);
                if (!ok) return fallar(QStringLiteral("Fecha Desde Incorrecta , Campo : "));
            }
            if (hayHasta) {
                fHasta = LeerFecha(Recortar(r.Hasta), &ok);
                if (!ok) return fallar(QStringLiteral("Fecha Hasta Incorrecta , Campo : "));
            }
            if (hayDesde && hayHasta && fHasta < fDesde)
                return fallar(QStringLiteral("Fecha Desde Mayor que Hasta , Campo : "));
            // Written from the date read, never from the typed text.
            if (hayDesde) desde = u.TextoFecha(fDesde);
            if (hayHasta) hasta = u.TextoFecha(fHasta);
            if (duplicarComillas) {
                desde = Apostrofes(desde);
                hasta = Apostrofes(hasta);
            }
        } else if (EsNumerico(r.Tipo) || r.Tipo == TipoRangoConvertirEntero) {
            Numero nDesde, nHasta;
            if (hayDesde) nDesde = LeerNumero(r.Desde, r.Tipo);
            if (hayHasta) nHasta = LeerNumero(r.Hasta, r.Tipo);
            if (hayDesde && hayHasta && Comparable(nDesde, r.Tipo) > Comparable(nHasta, r.Tipo))
                return fallar(QStringLiteral("Desde Mayor que Hasta, Campo : "));
            desde = nDesde.sql;
            hasta = nHasta.sql;
        } else {
            if (hayDesde && hayHasta && Recortar(r.Desde).compare(Recortar(r.Hasta), Qt::CaseInsensitive) > 0)
                return fallar(QStringLiteral("Desde Mayor que Hasta, Campo : "));
            desde = Apostrofes(r.Desde);
            hasta = Apostrofes(r.Hasta);
            if (duplicarComillas) {
                desde = Apostrofes(desde);
                hasta = Apostrofes(hasta);
            }
        }

        QString columna = r.Campo;
        QString comilla;
        if (r.Tipo == TipoRangoConvertirEntero) {
            columna = QStringLiteral("Convert(int,") + r.Campo + QLatin1Char(')');
        } else if (r.Tipo != TipoRangoFecha && !EsNumerico(r.Tipo)) {
            comilla = duplicarComillas ? QStringLiteral("''") : QStringLiteral("'");
            if (recortarCampo) columna = QStringLiteral("lTrim(RTrim(") + r.Campo + QStringLiteral("))");
        }

        QString condicion;
        if (hayDesde) condicion = columna + QStringLiteral(" >= ") + comilla + desde + comilla + QLatin1Char(' ');
        if (hayHasta) {
            const QString superior = columna + QStringLiteral(" <= ") + comilla + hasta + comilla + QLatin1Char(' ');
            condicion = condicion.isEmpty() ? superior : condicion + QStringLiteral(" AND ") + superior;
        }
        if (!EsBlanco(condicion))
            clausula = clausula.isEmpty() ? condicion : clausula + QStringLiteral(" AND ") + condicion;
    }
    textoWhere = EsBlanco(clausula) ? QString() : QStringLiteral(" Where ") + clausula;
}

}  // namespace lumbra
