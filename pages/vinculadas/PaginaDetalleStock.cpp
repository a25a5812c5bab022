/*
 * Writes one stock voucher page through EscritorStock, a page writer built on EscritorComprobante
 * whose Generar drives Cuerpo. Cuerpo writes the head line, company band and title. When the
 * header query returns rows, it then writes the articles, both application lists, receptions for
 * an OC, the history and the business unit. The closing entry link is written whether or not the
 * header query returns rows. Cabecera opens cab_, which the later sections read, so it must run
 * before them. The sql_detalle_stock functions build every statement from the key, padding the
 * codes with Ajustado and doubling apostrophes.
 */
#include "pages/vinculadas/PaginaDetalleStock.h"

#include "library/base/Regional.h"
#include "pages/EscritorPagina.h"
#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"
#include "pages/VinculoPagina.h"

#include <utility>

namespace lumbra {

namespace {

using namespace pagina;

// Keeps the header recordset cab_ open across the sections so the history query and the
// business-unit line can read its columns after Cabecera has filled it.
class EscritorStock : public EscritorComprobante {
public:
    // The key goes to the base writer; venta_ is read only when the history query is chosen.
    EscritorStock(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                  const QString& iLetra, bool esVenta, QString cabecera, const QDate& hoy, FuncionReportar reportar)
        : EscritorComprobante(archivo, iTC, iSucursal, iNumero, iLetra, hoy, std::move(reportar)),
          venta_(esVenta),
          cabecera_(std::move(cabecera)) {}

protected:
    void Cuerpo() override {
        // Each write goes through PasoControlado, so a failing write is answered by the writer's
        // handler instead of ending the page.
        PasoControlado([&] { Linea(cabecera_); });
        BandaEmpresa();
        TituloComprobante(sql_detalle_stock::Titulo(tc_));
        // Without header rows, every section up to the closing link is skipped.
        if (Cabecera()) {
            Articulos();
            // The five column names are the origin columns that sql_detalle_stock::Aplicados
            // selects; they are what each listed voucher's link is built from.
            AplicacionesCortas(sql_detalle_stock::Aplicados(tc_, suc_, num_, letra_),
                               EncabezadoAplicacion(TituloAplicadosPor(), tc_, suc_, num_, letra_, false),
                               QStringLiteral("TCO_ORIGEN"), QStringLiteral("SUCURSAL_ORIGEN"),
                               QStringLiteral("NUMERO_ORIGEN"), QStringLiteral("LETRA_ORIGEN"),
                               QStringLiteral("IDCOMPROBANTE_ORIGEN"), std::nullopt);
            // These column names match the SELECT of QueAplican, which lists the vouchers whose
            // origin is this one.
            AplicacionesCortas(sql_detalle_stock::QueAplican(tc_, id_),
                               EncabezadoAplicacion(TituloQueAplican(), tc_, suc_, num_, letra_, false),
                               QStringLiteral("TC"), QStringLiteral("sucursal"), QStringLiteral("numero"),
                               QStringLiteral("letra"), QStringLiteral("IDCOMPROBANTE"), std::nullopt);
            // The comparison ignores case, so a type given as "oc" also gets the receptions
            // section.
            if (tc_.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0)
                SeccionRecepciones(sql_detalle_stock::Recepciones(tc_, id_));
            SeccionHistorial([&] {
                // For a sale the header's IDCOMPLEMENTO narrows the history; a purchase passes a
                // null QVariant, which Historial does not read.
                return sql_detalle_stock::Historial(tc_, id_, venta_,
                                                    venta_ ? C(cab_, QStringLiteral("IDCOMPLEMENTO")) : QVariant());
            });
            LineaUnidadNegocio(cab_, QStringLiteral("UNEGOCIO"), QStringLiteral("unegociodescripcion"));
        }
        Cierre(DireccionAsiento(tc_, suc_, num_, letra_));
    }

private:
    // Returns false when AbrirConFilas does not report rows, which makes Cuerpo skip every section
    // that depends on cab_.
    bool Cabecera() {
        if (!AbrirConFilas(cab_, [&] { return sql_detalle_stock::Cabecera(tc_, id_); })) return false;
        PasoControlado([&] {
            // The deposit cell joins code and description, e.g. IDDEPOSITO 3 with DESCDEP
            // "Central" shows "3 - Central".
            Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>FECHA: </B></TD>") +
                  QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("FECHA")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>DEPOSITO: </B></TD>") +
                  QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("IDDEPOSITO")) + QStringLiteral(" - ") + T(cab_, QStringLiteral("DESCDEP")) +
                  QStringLiteral("</TD>"));
        });
        // An empty centered cell closes the deposit row before the table ends.
        PasoControlado(
            [&] { Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>")); });
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
        return true;
    }

    void Articulos() {
        RecordsetPtr rs;
        if (!AbrirConFilas(rs, [&] { return sql_detalle_stock::Lineas(tc_, id_); })) return;
        // The banner follows the first line's flag.
        PasoControlado([&] {
            // Only the current row, the first one, decides the annulled banner.
            if (MarcaActiva(C(rs, QStringLiteral("ANULADO"))))
                Linea(QStringLiteral("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>"));
        });
        // IMPORTE shows the sale price; the cost is read and not shown.
        SeccionInsumos(rs, QStringLiteral("IDUNIDAD"), QStringLiteral("PRECIOVENTA"));
    }

    // The base class is constructed before this member, so Id() can already use the key the base
    // received.
    const QString id_ = Id();
    bool venta_;
    QString cabecera_;
    RecordsetPtr cab_;
};

}  // namespace

// The page head comes from `paginas` with the same `hoy` the writer gets; Generar then runs
// Cuerpo.
void GenerarDetalleStock(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                         const QString& iLetra, bool EsVenta, const clsCtrlDiff_HTM& paginas, const QDate& hoy,
                         FuncionReportar reportar) {
    EscritorStock e(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta,
                    paginas.getCabeceraHTML(TituloPaginaDetalleCpte(), false, hoy), hoy, std::move(reportar));
    e.Generar();
}

namespace sql_detalle_stock {

QString Titulo(const QString& iTC) { return sql_detalle_cpte::Titulo(iTC); }

// The LEFT OUTER JOINs keep a voucher whose deposit or business unit has no matching row, leaving
// those columns empty instead of dropping the header.
QString Cabecera(const QString& iTC, const QString& idComprobante) {
    return QStringLiteral("SELECT ") +
           QStringLiteral(
               "TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, "
               "V_TA_UnidadNegocio.descripcion as unegociodescripcion,V_MV_STOCK.IDDEPOSITO,"
               "V_TA_DEPOSITO.DESCRIPCION AS DESCDEP") +
           QStringLiteral(" FROM V_MV_STOCK  with(nolock) LEFT OUTER JOIN ") +
           QStringLiteral("V_TA_DEPOSITO ON V_MV_STOCK.IDDEPOSITO = V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN ") +
           QStringLiteral("V_TA_UnidadNegocio ON V_MV_STOCK.UNEGOCIO = V_TA_UnidadNegocio.Codigo ") +
           QStringLiteral("WHERE TC='") + Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and idcomprobante='") +
           Apostrofes(idComprobante) + QStringLiteral("'");
}

QString Lineas(const QString& iTC, const QString& idComprobante) {
    return QStringLiteral("SELECT ") +
           QStringLiteral("IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO ") +
           QStringLiteral(" from V_MV_STOCK  with(nolock) WHERE TC='") + Apostrofes(Ajustado(iTC, 4)) +
           QStringLiteral("' and idcomprobante='") + Apostrofes(idComprobante) + QStringLiteral("'");
}

// Matches the key parts padded as the application table stores them: type, branch and letter to 4,
// number to 8.
QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra) {
    return QStringLiteral("SELECT ") +
           QStringLiteral("TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE") +
           QStringLiteral(" from MV_APLICACION  with(nolock) WHERE TC='") + Apostrofes(Ajustado(iTC, 4)) +
           QStringLiteral("' and SUCURSAL='") + Apostrofes(Ajustado(iSucursal, 4)) + QStringLiteral("' and NUMERO='") +
           Apostrofes(Ajustado(iNumero, 8)) + QStringLiteral("' and LETRA='") + Apostrofes(Ajustado(iLetra, 4)) +
           QStringLiteral("'");
}

// Selects the rows whose origin type and origin id are this voucher's, i.e. the vouchers that
// apply it.
QString QueAplican(const QString& iTC, const QString& idComprobante) {
    return QStringLiteral("SELECT ") + QStringLiteral("TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE") +
           QStringLiteral(" from MV_Aplicacion  with(nolock) WHERE TCo_origen='") + Apostrofes(Ajustado(iTC, 4)) +
           QStringLiteral("' and idcomprobante_origen='") + Apostrofes(idComprobante) + QStringLiteral("'");
}

QString Recepciones(const QString& iTC, const QString& idComprobante) {
    // The same statement as the voucher page's: the origin id is the
    // 13-character voucher id.
    return sql_detalle_cpte::Recepciones(iTC, idComprobante);
}

QString Historial(const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento) {
    // A purchase's history keeps the nolock hint and ignores the complement.
    if (!EsVenta)
        return QStringLiteral("SELECT ") + QStringLiteral("TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER") +
               QStringLiteral(" from V_MV_CPTEACCIONES  with(nolock) WHERE TC='") + Apostrofes(Ajustado(iTC, 4)) +
               QStringLiteral("' and IDCOMPROBANTE='") + Apostrofes(idComprobante) + QStringLiteral("'");
    // For a sale the text stops right after the id value, before its closing quote, so the text
    // CondicionComplemento returns carries on from inside that literal.
    const QString base = QStringLiteral("SELECT ") + QStringLiteral("TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER") +
                         QStringLiteral(" from V_MV_CPTEACCIONES WHERE TC='") + Apostrofes(Ajustado(iTC, 4)) +
                         QStringLiteral("' and IDCOMPROBANTE='") + Apostrofes(idComprobante);
    // A header without a complement number has its actions under a Null one.
    return base + CondicionComplemento(complemento);
}

}  // namespace sql_detalle_stock

}  // namespace lumbra
