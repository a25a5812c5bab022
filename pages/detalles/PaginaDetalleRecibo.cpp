/*
 * Builds the page of a receipt or payment voucher. The sql_detalle_recibo functions produce the
 * SQL for a voucher key, and EscritorRecibo, run by GenerarDetalleRecibo, writes the head, payment
 * means, applied vouchers, total, discounts and retentions, history and business unit, then closes
 * with an entry link. The EsVenta flag chooses between the sales view (V_MV_CPTE, with a
 * complement number and retentions) and the purchase view (C_MV_CPTE), and AplicadosDeCompras
 * picks the view the applied vouchers join. The header recordset cab_ is opened first; later
 * sections read the account, complement, amount, comments and discounts from it.
 */
#include "pages/detalles/PaginaDetalleRecibo.h"

#include "library/base/Regional.h"
#include "lookups/Letras.h"
#include "pages/EscritorPagina.h"
#include "pages/MarcoPagina.h"
#include "pages/VinculoPagina.h"

namespace lumbra {

using namespace pagina;

// A purchase always reads from the purchase view. A sale does so only when its trimmed type is PG,
// OPG or PGFP in any case, e.g. EsVenta with " pg " gives true and EsVenta with "CB" gives false.
bool AplicadosDeCompras(const QString& iTC, bool EsVenta) {
    if (!EsVenta) return true;
    const QString tc = iTC.trimmed();
    for (const char* t : {"PG", "OPG", "PGFP"})
        if (tc.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace sql_detalle_recibo {

namespace {

// The key in the separate columns, fitted to 4, 4, 8 and 4, after a prefix
// naming the table ("MV_APLICACION." or nothing).
QString ClaveColumnas(const QString& prefijo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                      const QString& iLetra) {
    // Every column is fitted with Ajustado, e.g. the prefix "MV_APLICACION." gives
    // MV_APLICACION.TC='...' and MV_APLICACION.SUCURSAL='...' and so on. The text ends right after
    // the letter's closing quote, with no trailing space.
    return prefijo + QStringLiteral("TC='") + Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and ") + prefijo +
           QStringLiteral("SUCURSAL='") + Apostrofes(Ajustado(iSucursal, 4)) + QStringLiteral("' and ") + prefijo +
           QStringLiteral("NUMERO='") + Apostrofes(Ajustado(iNumero, 8)) + QStringLiteral("' and ") + prefijo +
           QStringLiteral("LETRA='") + Apostrofes(Ajustado(iLetra, 4)) + QStringLiteral("'");
}

}  // namespace

// The title query is the one shared with the other voucher pages.
QString Titulo(const QString& iTC) { return SqlTituloComprobante(iTC); }

QString Cabecera(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta) {
    // The identifier is branch, number and letter joined as passed, with no fitting.
    const QString id = iSucursal + iNumero + iLetra;
    // The sales head adds the complement, vehicle and estimate fields, the three retentions with
    // isnull turning Null into 0, and the four discounts summed in SQL as DESCUENTOS.
    if (EsVenta)
        return QStringLiteral("SELECT ") +
               QStringLiteral(
                   "NOMBRE,COMENTARIOS, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, "
                   "FECHA, v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
                   "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto,unegocio, "
                   "V_TA_UnidadNegocio.descripcion as unegociodescripcion,") +
               QStringLiteral(
                   " isnull(importe,0) as importe, isnull(RETGAN_Importe,0) as RETGAN_Importe "
                   ",isnull(RETIBR_Importe,0) as RETIBR_Importe,isnull(RETIVA_Importe,0) as RETIVA_Importe,  "
                   "(V_MV_Cpte.impdescuento1 + V_MV_Cpte.impdescuento2 + V_MV_Cpte.impdescuento3 + "
                   "V_MV_Cpte.impdescuento4) AS DESCUENTOS ,   V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
                   "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4") +
               DesdeCabeceraCpte(true, iTC, id);
    // The purchase head carries each discount percentage and amount on its own, and neither the
    // complement number nor any retention column.
    return QStringLiteral("SELECT ") +
           QStringLiteral(
               "NOMBRE,COMENTARIOS, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
               "c_mv_cpte.comentarios, c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto,unegocio, "
               "V_TA_UnidadNegocio.descripcion as unegociodescripcion,") +
           QStringLiteral(
               " isnull(importe,0) as importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, "
               "c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , "
               "c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
               "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos,   "
               "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2") +
           DesdeCabeceraCpte(false, iTC, id);
}

QString MediosPago(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                   const QString& cuentaCabecera) {
    // The voucher's entry lines except those of the head's own account, so the list holds the
    // other side of the receipt.
    return QStringLiteral("SELECT ") +
           QStringLiteral(
               "CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO,tj_cuotas, "
               "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO, VENCIMIENTO,[DEBE-HABER],IMPORTE ") +
           QStringLiteral(
               " from MV_ASIENTOS  with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta "
               "left join V_TA_BANCOS on ") +
           QStringLiteral("V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where ") +
           ClaveColumnas(QString(), iTC, iSucursal, iNumero, iLetra) + QStringLiteral("and cuenta <> '") +
           Apostrofes(cuentaCabecera) + QStringLiteral("'");
}

QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  bool EsVenta) {
    // Chooses the view from the voucher's side and type, e.g. a sale of type "CB" joins V_MV_CPTE
    // and a sale of type "PG" joins C_MV_CPTE.
    const QString vista = AplicadosDeCompras(iTC, EsVenta) ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE");
    const QString m = QStringLiteral("MV_APLICACION.");
    // Each application row joins the origin voucher by type and identifier. FECHA and IMPORTE
    // belong to the origin voucher and APLICADO to the application, filtered by this voucher's
    // fitted key.
    return QStringLiteral("SELECT ") + vista + QStringLiteral(".FECHA,") + vista +
           QStringLiteral(
               ".IMPORTE, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.SUCURSAL_ORIGEN,MV_APLICACION.NUMERO_ORIGEN,"
               "MV_APLICACION.LETRA_ORIGEN,MV_APLICACION.IDCOMPROBANTE_ORIGEN, MV_APLICACION.IMPORTE AS APLICADO") +
           QStringLiteral(" from MV_APLICACION, ") + vista + QStringLiteral(" WHERE MV_APLICACION.TCO_ORIGEN=") +
           vista + QStringLiteral(".TC AND MV_APLICACION.IDCOMPROBANTE_ORIGEN=") + vista +
           QStringLiteral(".IDCOMPROBANTE AND ") + ClaveColumnas(m, iTC, iSucursal, iNumero, iLetra);
}

QString Historial(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  bool EsVenta, const QVariant& complemento) {
    // TC is fitted to 4 and the identifier is the joined key as passed; the quote opened before
    // the identifier stays open until a branch below appends more text.
    const QString desde = QStringLiteral(" from V_MV_CPTEACCIONES  with(nolock) WHERE TC='") +
                          Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and IDCOMPROBANTE='") +
                          Apostrofes(iSucursal + iNumero + iLetra);
    // The purchase history has no SYSTEMUSER column and ignores the complement.
    if (!EsVenta)
        return QStringLiteral("SELECT ") + QStringLiteral("TIPO_ACCION, FECHAHORA, USUARIO, PC") + desde +
               QStringLiteral("'");
    const QString base =
        QStringLiteral("SELECT ") + QStringLiteral("TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER") + desde;
    // A voucher without a complement number has its actions under a Null one.
    return base + CondicionComplemento(complemento);
}

}  // namespace sql_detalle_recibo

namespace {

// The cell close shared by every row the receipt writer builds.
const QString kFin = QStringLiteral("</TD>");

// A page writer on top of EscritorComprobante that holds the side flag, the page frame that writes
// the head and the open header recordset.
class EscritorRecibo : public EscritorComprobante {
public:
    // marco is held by reference; GenerarDetalleRecibo keeps the writer within one call, so it
    // never outlives the caller's object.
    EscritorRecibo(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                   const QString& iLetra, bool esVenta, const clsCtrlDiff_HTM& marco, const QDate& hoy,
                   FuncionReportar reportar)
        : EscritorComprobante(archivo, iTC, iSucursal, iNumero, iLetra, hoy, std::move(reportar)),
          venta_(esVenta),
          marco_(marco) {}

protected:
    // Every section after the title depends on the header having a row, while the head, company
    // band, title and Cierre are written in every case.
    void Cuerpo() override {
        PasoControlado([&] { Linea(marco_.getCabeceraHTML(TituloPaginaRecibo(), false, Hoy())); });
        BandaEmpresa();
        TituloComprobante(sql_detalle_recibo::Titulo(tc_), true);
        if (Cabecera()) {
            MediosPago();
            Aplicados();
            Total();
            DescuentosRetenciones();
            // The purchase history carries no comment.
            SeccionHistorial(
                [&] {
                    // The complement is read from the header only for a sale; a purchase passes an
                    // empty QVariant, which the purchase branch of Historial never reads.
                    return sql_detalle_recibo::Historial(
                        tc_, suc_, num_, letra_, venta_,
                        venta_ ? C(cab_, QStringLiteral("IDCOMPLEMENTO")) : QVariant());
                },
                venta_);
            // The header query selects unegocio and the aliased unegociodescripcion, which this
            // line reads.
            LineaUnidadNegocio(cab_, QStringLiteral("unegocio"), QStringLiteral("unegociodescripcion"));
        }
        // Cierre runs even when no header was found, with an entry link to this voucher built by
        // DireccionAsiento, which trims and encodes the values.
        Cierre(DireccionAsiento(tc_, suc_, num_, letra_), QStringLiteral("</font></TABLE>"));
    }

private:
    // Returns false when the header query gives no row, which makes Cuerpo skip every detail
    // section.
    bool Cabecera() {
        if (!AbrirConFilas(cab_, [&] { return sql_detalle_recibo::Cabecera(tc_, suc_, num_, letra_, venta_); }))
            return false;
        // The head rows are split over separate controlled steps, so one failing field does not
        // drop the others when the writer goes on.
        PasoControlado([&] {
            Linea(QStringLiteral("<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>Sr/s.:</B></TD>") +
                  QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("NOMBRE")) + kFin +
                  QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                  T(cab_, QStringLiteral("CUENTA")) + kFin +
                  QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
                  EscaparHtml(tc_) + QStringLiteral(" ") + EscaparHtml(suc_ + num_ + letra_) +
                  QStringLiteral("</B></TD>"));
        });
        PasoControlado([&] {
            // Only the sales query selects IDCOMPLEMENTO, so a purchase writes the cell empty
            // rather than reading the field.
            Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
                  (venta_ ? T(cab_, QStringLiteral("IDCOMPLEMENTO")) : QString()) + QStringLiteral("</TD></TR>"));
        });
        PasoControlado([&] {
            Linea(QStringLiteral("<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>") +
                  QStringLiteral("<B>Domicilio:</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceravalor COLSPAN=15 NOWRAP>") +
                  T(cab_, QStringLiteral("DOMICILIO")) + kFin +
                  QStringLiteral("</TR><TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>") +
                  QStringLiteral("<B>Localidad:</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("LOCALIDAD")) + kFin +
                  QStringLiteral("<TD cOLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") +
                  T(cab_, QStringLiteral("CODIGOPOSTAL")) + kFin +
                  QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
                  QStringLiteral("<B>Fecha:</B></TD>") +
                  QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") +
                  T(cab_, QStringLiteral("FECHA")) + QStringLiteral("</TD></TR>"));
        });
        PasoControlado([&] {
            Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") +
                  QStringLiteral("<B>Observaciones:</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") +
                  T(cab_, QStringLiteral("comentarios")) + QStringLiteral("</B></TD>") +
                  QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Contacto:</B></TD><TD COLSPAN=3> </TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + T(cab_, QStringLiteral("contacto")) +
                  kFin + QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                  T(cab_, QStringLiteral("TELEFONO")) + QStringLiteral("</TD><TD COLSPAN=3> </TD></TR>"));
        });
        // The table close is its own step, so it is written even when a row step before it fails.
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
        return true;
    }

    // Lists the payment means. When the query gives no rows, the whole section, its head included,
    // is left out.
    void MediosPago() {
        RecordsetPtr rs;
        const bool hay = AbrirConFilas(rs, [&] {
            // The head's account, read from cab_ as text, is the one the query leaves out.
            return sql_detalle_recibo::MediosPago(tc_, suc_, num_, letra_,
                                                  TextoValor(C(cab_, QStringLiteral("CUENTA"))));
        });
        if (!hay) return;
        PasoControlado([&] {
            Linea(kAperturaSeccion + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>DETALLES DEL PAGO </B>") +
                  kTablaAbierta +
                  QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>MEDIO DE PAGO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>NUMERO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle >BANCO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle >CUOTAS</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT ></TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD>") + QStringLiteral("</TR>"));
        });
        Filas(rs, [&] {
            // The DEBE-HABER marker is shown as is in the column without a heading, followed by
            // the amount in a right-aligned cell.
            Linea(QStringLiteral("<TR VALIGN=TOP>") + kCelda + T(rs, QStringLiteral("CUENTA")) + QStringLiteral(" - ") +
                  T(rs, QStringLiteral("DESCRIPCION")) + kFin + kCelda +
                  T(rs, QStringLiteral("NROCOMPROBANTEBANCARIO")) + kFin + kCelda + T(rs, QStringLiteral("IDBANCO")) +
                  QStringLiteral(" ") + T(rs, QStringLiteral("DESCRIPCIONBANCO")) + kFin + kCelda +
                  T(rs, QStringLiteral("VENCIMIENTO")) + kFin + kCelda +
                  EscaparHtml(TextoCampo(R(rs), QStringLiteral("tj_cuotas"))) + kFin + kCelda +
                  T(rs, QStringLiteral("DEBE-HABER")) + kFin + kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + kFin +
                  QStringLiteral("</TR>"));
        });
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Lists the vouchers this one was applied to. Each comprobante cell links to the origin
    // voucher, and the section is left out when there are none.
    void Aplicados() {
        RecordsetPtr rs;
        if (!AbrirConFilas(rs, [&] { return sql_detalle_recibo::Aplicados(tc_, suc_, num_, letra_, venta_); })) return;
        PasoControlado([&] {
            Linea(kAperturaSeccion +
                  QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>COMPROBANTES AFECTADOS</B>") +
                  kTablaAbierta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>FECHA</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE ORIGINAL</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >APLICADO</TD></TR>"));
        });
        Filas(rs, [&] {
            // The link is built from the origin key's raw field text, which DireccionComprobante
            // trims and encodes. The cell text shows the type and the identifier through T.
            const QString dir = DireccionComprobante(
                TextoCampo(R(rs), QStringLiteral("TCO_ORIGEN")), TextoCampo(R(rs), QStringLiteral("SUCURSAL_ORIGEN")),
                TextoCampo(R(rs), QStringLiteral("NUMERO_ORIGEN")), TextoCampo(R(rs), QStringLiteral("LETRA_ORIGEN")));
            Linea(QStringLiteral("<TR VALIGN=TOP>") + kCelda + T(rs, QStringLiteral("FECHA")) + kFin +
                  CeldaVinculo(dir, T(rs, QStringLiteral("TCO_ORIGEN")) + QStringLiteral(" ") +
                                        T(rs, QStringLiteral("IDCOMPROBANTE_ORIGEN"))) +
                  kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + kFin + kCeldaDerecha +
                  T(rs, QStringLiteral("APLICADO")) + kFin + QStringLiteral("</TR>"));
        });
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Writes the amount in words and figures, then the comments as the concept. Both head queries
    // turn a Null amount into 0, so the total always has a figure.
    void Total() {
        PasoControlado([&] {
            // The words and the figure of the amount the receipt holds.
            const QString importe = TextoImporte(C(cab_, QStringLiteral("importe")));
            Linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table  NOSHADE BORDER=0  CELLSPACING=0 "
                                 "CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                  QStringLiteral("<td class=TableCABpIE ><B> TOTAL:   </B></td>") +
                  QStringLiteral("<td class=TableCABpIE>") + QStringLiteral("&nbsp;&nbsp;") +
                  EscaparHtml(ImporteEnLetras(importe)) + QStringLiteral(" (") + EscaparHtml(importe) +
                  QStringLiteral(")") + QStringLiteral("</td> </TR></TABLE>"));
        });
        // The concept is the same comentarios field the head shows as observations.
        PasoControlado([&] {
            Linea(QStringLiteral("<table NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                  QStringLiteral("<td class=TableCABpIE ><B> EN CONCEPTO DE:   </B></td>") +
                  QStringLiteral("<td class=TableCABpIE>") + QStringLiteral("&nbsp;&nbsp;") +
                  T(cab_, QStringLiteral("comentarios")) + QStringLiteral("</td> </TR></TABLE>"));
        });
    }

    // The sales header gives the discounts' sum (Null when one of them is
    // Null) and the retentions; a purchase header holds the four discount
    // amounts, summed here with a Null one counted as none, and no retention.
    void DescuentosRetenciones() {
        PasoControlado([&] {
            // For a purchase, the three retention values stay empty, so their cells show only the
            // non-breaking space.
            QString descuentos, ganancias, brutos, iva;
            if (venta_) {
                descuentos = T(cab_, QStringLiteral("DESCUENTOS"));
                ganancias = T(cab_, QStringLiteral("RETGAN_Importe"));
                brutos = T(cab_, QStringLiteral("RETIBR_Importe"));
                iva = T(cab_, QStringLiteral("RETIVA_Importe"));
            } else {
                Moneda suma(0);
                // Reads impdescuento1 to impdescuento4 by name, e.g. 10, Null, 5 and 0 sum to 15.
                for (int i = 1; i <= 4; ++i)
                    suma += ValorMoneda(C(cab_, QStringLiteral("impdescuento") + QString::number(i)));
                // The purchase sum is written with Moneda::Texto, while the sales values are shown
                // as the header gives them.
                descuentos = suma.Texto();
            }
            const QString celda = QStringLiteral("<td class=TableCABpIE>&nbsp");
            Linea(QStringLiteral("<BR><table  NOSHADE BORDER=1 CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                  QStringLiteral("<td class=TableCABpIE > <B> DESCUENTOS OTORGADOS &nbsp;</B></td>") + celda +
                  descuentos + QStringLiteral("</td></TR><TR>") +
                  QStringLiteral("<td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td>") + celda + ganancias +
                  QStringLiteral("</td></TR><TR>") +
                  QStringLiteral("<td class=TableCABpIE> <B> RETENCION I. BRUTOS  </B></td>") + celda + brutos +
                  QStringLiteral("</td></TR><TR>") +
                  QStringLiteral("<td class=TableCABpIE> <B> RETENCION IVA   </B></td>") + celda + iva +
                  QStringLiteral("</td></TR>") + QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>"));
        });
    }

    // Chooses the sales or purchase form of the header, the applied-voucher view, the history and
    // the discounts.
    bool venta_;
    const clsCtrlDiff_HTM& marco_;
    // Opened by Cabecera and read by every later section and by the history's complement.
    RecordsetPtr cab_;
};

}  // namespace

void GenerarDetalleRecibo(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                          const QString& iLetra, bool EsVenta, const clsCtrlDiff_HTM& marco, const QDate& hoy,
                          FuncionReportar reportar) {
    // The writer exists only for this call.
    EscritorRecibo e(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, marco, hoy, std::move(reportar));
    e.Generar();
}

}  // namespace lumbra
