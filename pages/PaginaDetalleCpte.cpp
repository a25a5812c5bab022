/*
 * Writes the HTML detail page of one sales or purchase voucher. It has a full form and a shorter
 * form, and the shorter form is chosen when FormaDetalleCpte carries an account.
 * GenerarDetalleCpte builds an Escritor whose Cuerpo writes the given head line, the company band
 * and the title. It then reads the voucher header into cab_ and, only when that header has a row,
 * writes the line sections, payment means, totals, applications, work order, receptions, history
 * and business unit, ending with a link to the voucher's accounting entry. Every query text comes
 * from the sql_detalle_cpte functions further down, and the columns each one selects must match
 * the fields the writer reads, case by case.
 */
#include "pages/PaginaDetalleCpte.h"

#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "pages/EscritorPagina.h"
#include "pages/MarcoPagina.h"
#include "pages/VinculoPagina.h"

#include <utility>

namespace lumbra {

namespace {

using namespace pagina;

// The error Neto and Horas throw when a field they need is Null. It is built with ErrUsoDeNull and
// the handler name "Generar", so a Null price, quantity or minutes value stops the step instead of
// leaving an empty cell.
ErrorLibreria ErrorNulo() { return ErrorRuntime(ErrUsoDeNull, QString(), QStringLiteral("Generar")); }

// The writer of one voucher page. It keeps only a reference to the FormaDetalleCpte, so the form
// must outlive the writer; in GenerarDetalleCpte both live until Generar returns.
class Escritor : public EscritorComprobante {
public:
    // The voucher key, the date and the error reporter go to EscritorComprobante; only the sale
    // flag and the form are kept here.
    Escritor(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
             const QString& iLetra, bool esVenta, const FormaDetalleCpte& forma, const QDate& hoy,
             FuncionReportar reportar)
        : EscritorComprobante(archivo, iTC, iSucursal, iNumero, iLetra, hoy, std::move(reportar)),
          venta_(esVenta),
          forma_(forma) {}

protected:
    // The head line from forma_.Cabecera comes first, then the company band and the title. Every
    // section that reads cab_ runs only when Cabecera found the header row. Cierre runs in either
    // case; on the shorter page its entry address is narrowed by the form's account.
    void Cuerpo() override {
        PasoControlado([&] { Linea(forma_.Cabecera); });
        BandaEmpresa();
        // The title query differs by form: the shorter page reads the description from V_TA_CPTE,
        // the full page uses SqlTituloComprobante.
        TituloComprobante(sql_detalle_cpte::Titulo(tc_, Vinculada()));
        // The sections below all read cab_ or the voucher key, and their order on the page is the
        // order of these calls.
        if (Cabecera()) {
            Lineas(0);
            Lineas(1);
            Lineas(2);
            if (!Vinculada()) MediosPago();
            Totales();
            Aplicados();
            QueAplican();
            if (!Vinculada()) OrdenDeTrabajo();
            Recepciones();
            Historial();
            // unegocio and unegociodescripcion are selected by all three header queries, so this
            // row can be written on either form.
            LineaUnidadNegocio(cab_, QStringLiteral("unegocio"), QStringLiteral("unegociodescripcion"));
        }
        Cierre(Vinculada() ? DireccionAsientoConCuenta(tc_, suc_, num_, letra_, *forma_.Cuenta)
                           : DireccionAsiento(tc_, suc_, num_, letra_));
    }

private:
    // The shorter page of the linked windows.
    bool Vinculada() const { return forma_.Cuenta.has_value(); }

    // ---- Header -----------------------------------------------------------

    bool Cabecera() {
        // The header query depends on sale or purchase and on the form's account. When it returns
        // no rows, the method returns false and Cuerpo skips every section.
        if (!AbrirConFilas(cab_, [&] { return sql_detalle_cpte::Cabecera(tc_, id_, venta_, forma_.Cuenta); }))
            return false;

        PasoControlado([&] {
            // Opens the header table. The first row shows name, account and the voucher key as the
            // type, a space, then branch, number and letter joined with nothing between them; the
            // key parts come from the caller and are escaped here.
            Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>Sr/s.:</B></TD>") +
                  QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("Nombre")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                  T(cab_, QStringLiteral("Cuenta")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
                  EscaparHtml(tc_) + QStringLiteral(" ") + EscaparHtml(suc_ + num_ + letra_) +
                  QStringLiteral("</B></TD>"));
        });
        // A sale ends the first row with its complement number, a purchase with an empty cell of
        // the same span, so both rows close with the same width.
        if (venta_)
            PasoControlado([&] {
                Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
                      T(cab_, QStringLiteral("IdComplemento")) + QStringLiteral("</TD></TR>"));
            });
        else
            PasoControlado([&] {
                Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
            });
        // The linked purchase header query selects no ANULADA column, so the cancelled mark is
        // written only on the full page. MarcaActiva decides from the ANULADA value whether the
        // extra cell appears.
        if (!Vinculada())
            PasoControlado([&] {
                if (MarcaActiva(C(cab_, QStringLiteral("Anulada"))))
                    Linea(QStringLiteral(
                        "<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>"));
            });
        PasoControlado([&] {
            // Address, locality, postcode and date rows. Every header query selects these columns.
            Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                  QStringLiteral("<B>Domicilio:</B></TD>") +
                  QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("Domicilio")) + QStringLiteral("</TD>") +
                  QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                  QStringLiteral("<B>Localidad:</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("Localidad")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") +
                  T(cab_, QStringLiteral("CODIGOPOSTAL")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
                  QStringLiteral("<B>Fecha:</B></TD>") +
                  QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") +
                  T(cab_, QStringLiteral("fecha")) + QStringLiteral("</TD></TR>"));
        });
        PasoControlado([&] {
            // The Observaciones cell is left out of the shorter page because the linked purchase
            // query selects no OBSERVACIONES column. The row stays open after the phone cell: the
            // sale branch below adds the start date and closes it, and the purchase branch closes
            // it with a bare "</TR>".
            Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") +
                  QStringLiteral("<B>Observaciones:</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") +
                  T(cab_, QStringLiteral("comentarios")) + QStringLiteral("</B></TD>") +
                  (Vinculada() ? QString()
                               : QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") +
                                     T(cab_, QStringLiteral("Observaciones")) + QStringLiteral("</B></TD>")) +
                  QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Contacto:</B></TD><TD COLSPAN=3> </TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + T(cab_, QStringLiteral("Contacto")) +
                  QStringLiteral("</TD>") +
                  QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                  T(cab_, QStringLiteral("TELEFONO")) + QStringLiteral("</TD><TD COLSPAN=3> </TD>"));
        });
        // Only the sale header query selects FechaEstInicio, Matricula, Modelo, Serie and
        // FechaEstFin, so these cells are written for sales only.
        if (venta_) {
            PasoControlado([&] {
                Linea(QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                      T(cab_, QStringLiteral("FechaEstInicio")) + QStringLiteral("</FONT></TD></TR>"));
            });
            PasoControlado([&] {
                Linea(QStringLiteral("<TR VALIGN=TOP>") +
                      QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") +
                      T(cab_, QStringLiteral("Matricula")) + QStringLiteral(" </TD>") +
                      QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                      T(cab_, QStringLiteral("Modelo")) + QStringLiteral("</TD>") +
                      QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>") +
                      T(cab_, QStringLiteral("Serie")) + QStringLiteral("</TD>") +
                      QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>") +
                      T(cab_, QStringLiteral("FechaEstFin")) + QStringLiteral("</TD></TR> "));
            });
        } else {
            // A purchase has no start date cell, so this only closes the row left open by the
            // contact line.
            PasoControlado([&] { Linea(QStringLiteral("</TR>")); });
        }
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });

        // The seller and the sale condition are looked up by code in v_ta_vendedores and
        // v_ta_cpra_vta. Both strings start empty and are escaped when written, so each cell shows
        // the code followed by whatever text the lookup left.
        if (venta_) {
            QString vendedor, condicion;
            PasoControlado([&] {
                vendedor = Datos().BuscarValor(
                    QStringLiteral("v_ta_vendedores"), TextoCampo(R(cab_), QStringLiteral("IdVendedor")),
                    QStringLiteral("Nombre"), QStringLiteral("IdVendedor"), 8, QString(), true, false);
            });
            PasoControlado([&] {
                condicion = Datos().BuscarValor(
                    QStringLiteral("v_ta_cpra_vta"), TextoCampo(R(cab_), QStringLiteral("IDCOND_CPRA_VTA")),
                    QStringLiteral("Descripcion"), QStringLiteral("IdCond_Cpra_Vta"), 8, QString(), true, false);
            });
            PasoControlado([&] {
                Linea(QStringLiteral("<TABLE><TR VALIGN=TOP>") +
                      QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") +
                      T(cab_, QStringLiteral("IdVendedor")) + QStringLiteral(" ") + EscaparHtml(vendedor) +
                      QStringLiteral(" </TD>") +
                      QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                      T(cab_, QStringLiteral("IDCOND_CPRA_VTA")) + QStringLiteral(" ") + EscaparHtml(condicion) +
                      QStringLiteral("</TD>") + QStringLiteral("</TR> </TABLE>"));
            });
        }
        return true;
    }

    // ---- Supplies, tasks, notes ---------------------------------------------

    void Lineas(int seccion) {
        // Reads one line section: 0 for supplies, 1 for tasks, 2 for notes, matching kTitulos. The
        // sale query takes the complement number from cab_, so Cabecera must have run first. When
        // the section has no rows nothing is written, not even its heading.
        RecordsetPtr rs;
        const bool hay = AbrirConFilas(rs, [&] {
            return sql_detalle_cpte::Lineas(seccion, tc_, id_, venta_,
                                            venta_ ? C(cab_, QStringLiteral("IdComplemento")) : QVariant(),
                                            forma_.Cuenta);
        });
        if (!hay) return;

        // These titles are indexed by seccion, as are the column and table arrays in
        // sql_detalle_cpte::Lineas, so seccion must be 0, 1 or 2.
        static const QString kTitulos[] = {
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>"),
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>TAREAS</B>"),
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>OBSERVACIONES</B>"),
        };
        // The shorter page shows no VAT rate and no net amount of a sale's supplies.
        const bool conNeto = !Vinculada();
        // The column heads must match the cells written per row below. A full sale supply row has
        // nine cells (ALICUOTA and NETO included), a shorter sale supply row seven, a purchase
        // supply row six, a task row five and a note row three.
        QString titulos;
        if (seccion == 0 && venta_)
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                      (conNeto ? QStringLiteral("<TD CLASS=TableCABDetalle>ALICUOTA</TD>") +
                                     QStringLiteral("<TD CLASS=TableCABDetalle>NETO</TD>")
                               : QString()) +
                      QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");
        else if (seccion == 0)
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");
        else if (seccion == 1)
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");
        else
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>");
        // One line joins the section opening, the section title, the table opening and the column
        // heads.
        PasoControlado([&] { Linea(kAperturaSeccion + kTitulos[seccion] + kTablaAbierta + titulos); });

        // One table row per record. Each cell reads a column the section's query selects, so a new
        // cell here needs its column added in sql_detalle_cpte::Lineas for the same case.
        Filas(rs, [&] {
            QString l = QStringLiteral("<TR VALIGN=TOP>");
            if (seccion == 0 && venta_) {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") +
                     TR(rs, QStringLiteral("IDARTICULO")) + QStringLiteral("</TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") +
                     TR(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" </TD>");
                // ALICIVA and IMPORTE_S_IVA are read only here, and the shorter sale supply query
                // does not select them. conNeto and the query's own check on the account keep the
                // two in step.
                if (conNeto) {
                    l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("ALICIVA")) +
                         QStringLiteral("</TD>");
                    // The net cell is computed from price and quantity; a Null in either throws
                    // ErrorNulo.
                    l += QStringLiteral("<TD CLASS=TableROWDetalle>") + Neto(rs) + QStringLiteral("</TD>");
                }
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("IDUNIDAD")) +
                     QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("CANTIDAD")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTEDTO")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("TOTAL")) + QStringLiteral("</TD>");
            } else if (seccion == 0) {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>  <font color=BLACK>") +
                     TR(rs, QStringLiteral("IDARTICULO")) + QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") +
                     TR(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("IDUNIDAD")) +
                     QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("CANTIDAD")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("TOTAL")) + QStringLiteral("</TD>");
            } else if (seccion == 1) {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>   ") + TR(rs, QStringLiteral("IDTAREA")) +
                     QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle> ") + TR(rs, QStringLiteral("DESCRIPCION")) +
                     QStringLiteral(" </TD>");
                // HORAS holds minutes, shown here as hours through Horas.
                l += kCeldaDerecha + Horas(rs) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("VALORHORA")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("TOTAL")) + QStringLiteral("</TD>");
            } else {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>  ") + TR(rs, QStringLiteral("TIPO_OBS")) +
                     QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("OBSERVACION")) +
                     QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
            }
            l += QStringLiteral("</TR>");
            Linea(l);
        });
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Net amount of a sales supply line: unit price before VAT times quantity,
    // each read from its text as an amount, multiplied in fixed point.
    static QString Neto(const RecordsetPtr& rs) {
        // Both values are parsed as amounts and multiplied as Moneda. For example, IMPORTE_S_IVA
        // 12.50 and CANTIDAD 3 give 37.50, written by Moneda's Texto.
        const QVariant precio = C(rs, QStringLiteral("IMPORTE_S_IVA"));
        const QVariant cantidad = C(rs, QStringLiteral("CANTIDAD"));
        if (EsNulo(precio) || EsNulo(cantidad)) throw ErrorNulo();
        return (ValorMoneda(TextoValor(precio)) * ValorMoneda(TextoValor(cantidad))).Texto();
    }

    // Hours of a task: HORAS holds minutes; the number itself is divided by
    // 60, so that a fraction of a minute is kept whatever the decimal mark.
    static QString Horas(const RecordsetPtr& rs) {
        const QVariant minutos = C(rs, QStringLiteral("HORAS"));
        if (EsNulo(minutos)) throw ErrorNulo();
        bool ok = false;
        // A value QVariant can convert goes straight to a double; otherwise the text is parsed
        // with ValorMoneda. For example, 90 minutes gives 1.5 hours, written with the pattern
        // "0.00".
        double m = minutos.toDouble(&ok);
        if (!ok) m = ValorMoneda(minutos).ToDouble();
        return FormatearNumero(m / 60.0, QStringLiteral("0.00"));
    }

    // ---- Payment means and totals -------------------------------------------

    void MediosPago() {
        // Payment means are listed only for the types CB and CBCT, compared without regard to
        // case; any other type writes nothing.
        if (tc_.compare(QLatin1String("CBCT"), Qt::CaseInsensitive) != 0 &&
            tc_.compare(QLatin1String("CB"), Qt::CaseInsensitive) != 0)
            return;
        // The heading is written before the query runs. The closing "</TABLE>" at the end is
        // written whether or not rows come back, so the section always closes.
        PasoControlado([&] {
            Linea(kAperturaSeccion + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>MEDIOS DE PAGOS</B>") +
                  kTablaAbierta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>DETALLE</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"));
        });
        RecordsetPtr rs;
        PasoControlado([&] { rs = Abrir(sql_detalle_cpte::MediosPago(tc_, suc_, num_, letra_)); });
        // If the opening step left rs empty, no rows are written, only the heading and the
        // closing.
        if (rs)
            Filas(rs, [&] {
                // The DEBE-HABER column is selected as DH. "H", after trimming and in any case,
                // puts a minus sign before the amount; any other value, blank included, shows the
                // amount as is.
                const bool haber = TextoCampo(R(rs), QStringLiteral("DH"))
                                       .trimmed()
                                       .compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
                Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>  ") +
                      TR(rs, QStringLiteral("descripcion")) + QStringLiteral(" </TD>") +
                      QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("observaciones")) +
                      QStringLiteral("</TD>") + kCeldaDerecha + (haber ? QStringLiteral("-") : QString()) +
                      T(rs, QStringLiteral("importe")) + QStringLiteral("</TD>") + QStringLiteral("</TR>"));
            });
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Taxes of the totals: internal taxes plus, for a sale, the three
    // retentions; an amount not recorded, internal taxes included, counts as
    // none.
    QString Impuestos() const {
        // For example, on a full sale page with internal taxes Null, RETIVA_IMPORTE 10,
        // RETIBR_IMPORTE Null and RETGAN_IMPORTE 5, the cell shows 15. With all four Null it stays
        // empty. A purchase or the shorter page shows only the internal-taxes text.
        const QVariant internos = C(cab_, QStringLiteral("ImporteImpuestosInternos"));
        // The shorter page shows the internal taxes alone, for sales too.
        if (!venta_ || Vinculada()) return EscaparHtml(TextoImporte(internos));
        bool alguno = !EsNulo(internos);
        Moneda suma = alguno ? ValorMoneda(internos) : Moneda();
        for (const char* campo : {"RETIVA_IMPORTE", "RETIBR_IMPORTE", "RETGAN_IMPORTE"}) {
            const QVariant r = C(cab_, QString::fromLatin1(campo));
            if (EsNulo(r)) continue;
            suma += ValorMoneda(r);
            alguno = true;
        }
        // Nothing recorded at all: the cell stays empty.
        return alguno ? suma.Texto() : QString();
    }

    // Builds one row of the totals table, for n from 1 to 4. Row 1 carries subtotal, taxes,
    // surcharge VAT and total; rows 2 to 4 leave those cells empty and show only discount n and
    // VAT n.
    QString FilaTotales(int n) const {
        const QString num = QString::number(n);
        QString l;
        if (n == 1)
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + T(cab_, QStringLiteral("importe_s_iva")) +
                 QStringLiteral("</td>");
        else
            l += QStringLiteral("<td class=TableCABpIE ></td>");
        // The discount cell reads porcdescuento and impdescuento with n appended; for n = 2 it
        // reads porcdescuento2 and impdescuento2, both selected by every header query.
        l += QStringLiteral("<td class=TableCABpIE >") + num + QStringLiteral(" (") +
             T(cab_, QStringLiteral("porcdescuento") + num) + QStringLiteral(") % ") +
             T(cab_, QStringLiteral("impdescuento") + num) + QStringLiteral(" $</td>");
        if (n == 1)
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + Impuestos() + QStringLiteral("</td>");
        else
            l += QStringLiteral("<td class=TableCABpIE ></td>");
        // The purchase header queries select only the first two VAT rates and amounts, so rows 3
        // and 4 of a purchase get an empty VAT cell. A sale reads AlicIva3/ImpIVA3 and
        // AlicIva4/ImpIVA4, which only the sale query selects.
        if (n >= 3 && !venta_) {
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>");
        } else {
            // Both tables are indexed by n - 1, so n must be 1 to 4 here.
            static const char* const kAlicuota[] = {"AlicIva", "AlicIva2", "AlicIva3", "AlicIva4"};
            static const char* const kImporte[] = {"ImporteIva", "ImporteIva2", "ImpIVA3", "ImpIVA4"};
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>") +
                 T(cab_, QString::fromLatin1(kAlicuota[n - 1])) + QStringLiteral("% ") +
                 T(cab_, QString::fromLatin1(kImporte[n - 1])) + QStringLiteral("</td>");
        }
        // Only the first row shows the surcharge VAT and the bold total; the others fill both
        // places with empty cells to keep the column count.
        if (n == 1) {
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>(") + T(cab_, QStringLiteral("AlicIvaRec")) +
                 QStringLiteral(") % ") + T(cab_, QStringLiteral("ImporteIvaRec")) + QStringLiteral(" $</td>");
            l += QStringLiteral("<td class=TableCABpIE ALIGN=right><B>") + T(cab_, QStringLiteral("importe")) +
                 QStringLiteral("</B></td>");
        } else {
            l += QStringLiteral("<td class=TableCABpIE></td>");
            l += QStringLiteral("<td class=TableCABpIE></td>");
        }
        return l;
    }

    void Totales() {
        // The currency label defaults to "$". Only an unlinked sale with a non-Null MONEDA code
        // replaces it with the ta_monedas description looked up by Codigo, and the shorter page's
        // heading always reads "TOTAL $".
        QString moneda = QStringLiteral("$");
        PasoControlado([&] {
            if (!venta_ || Vinculada()) return;
            const QVariant codigo = C(cab_, QStringLiteral("MONEDA"));
            if (EsNulo(codigo)) return;
            moneda = EscaparHtml(Datos().BuscarValor(QStringLiteral("ta_monedas"), TextoValor(codigo),
                                                     QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8,
                                                     QString(), true, false));
        });
        PasoControlado([&] {
            // One line holds the heading row and rows 1 and 2. Rows 3 and 4 follow as separate
            // lines, and the last of them closes the table and draws the rule.
            Linea(
                QStringLiteral(
                    "</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=C0C0C0>") +
                QStringLiteral("<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> IVA:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>") +
                (Vinculada() ? QStringLiteral("<td class=TableCABpIE ALIGN=right> <B> TOTAL $:   </B></td>")
                             : QStringLiteral("<td class=TableCABpIE ALIGN=right> <B> TOTAL ") + moneda +
                                   QStringLiteral(" </B></td>")) +
                QStringLiteral("</tr><TR>") + FilaTotales(1) + QStringLiteral("</tr><TR>") + FilaTotales(2) +
                QStringLiteral("</tr><TR>"));
        });
        PasoControlado([&] { Linea(FilaTotales(3) + QStringLiteral("</tr><TR>")); });
        PasoControlado([&] {
            Linea(FilaTotales(4) + QStringLiteral("</tr>") + QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>"));
        });
    }

    // ---- Applications, work order, receptions, history ----------------------

    QString EncabezadoAplicacion(const QString& titulo) const {
        // Forwards the voucher key and whether this is the full page to the heading shared in
        // EscritorPagina.
        return EscritorPagina::EncabezadoAplicacion(titulo, tc_, suc_, num_, letra_, !Vinculada());
    }

    // Writes a full-page application list. cTC to cId name the key columns of the other voucher in
    // each row, and these differ between the two directions. The first three cells link to that
    // voucher's page, and the third reads TC_PRINT and IDCOMPROBANTE_PRINT, which only the
    // unlinked queries select. Nothing is written when the query has no rows.
    void Aplicaciones(const QString& sql, const QString& titulo, const QString& cTC, const QString& cSuc,
                      const QString& cNum, const QString& cLetra, const QString& cId, bool remitoSinImporte) {
        RecordsetPtr rs;
        if (!AbrirConFilas(rs, sql)) return;
        PasoControlado([&] { Linea(EncabezadoAplicacion(titulo)); });
        Filas(rs, [&] {
            Recordset& r = R(rs);
            const QString dir = DireccionComprobante(TextoCampo(r, cTC), TextoCampo(r, cSuc), TextoCampo(r, cNum),
                                                     TextoCampo(r, cLetra));
            QString l = QStringLiteral("<TR VALIGN=TOP>");
            l += CeldaVinculo(dir, T(rs, cTC));
            l += CeldaVinculo(dir, T(rs, cId));
            l += CeldaVinculo(dir, EscaparHtml(TextoCampo(r, QStringLiteral("TC_PRINT")) + QStringLiteral(" ") +
                                               TextoCampo(r, QStringLiteral("IDCOMPROBANTE_PRINT"))));
            // The key columns hold the type right-aligned: "  RM" is a delivery note.
            if (remitoSinImporte && TextoCampo(r, cTC).trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0)
                l += QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP> -- </TD>");
            else
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
            l += QStringLiteral("</TR>");
            Linea(l);
        });
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Lists the rows recorded under this voucher's type, branch, number and letter, showing their
    // origin vouchers. The shorter page narrows both query and list to the form's account through
    // AplicacionesCortas.
    void Aplicados() {
        if (Vinculada()) {
            AplicacionesCortas(sql_detalle_cpte::Aplicados(tc_, suc_, num_, letra_, forma_.Cuenta),
                               EncabezadoAplicacion(TituloAplicadosPor()), QStringLiteral("TCO_ORIGEN"),
                               QStringLiteral("SUCURSAL_ORIGEN"), QStringLiteral("NUMERO_ORIGEN"),
                               QStringLiteral("LETRA_ORIGEN"), QStringLiteral("IDCOMPROBANTE_ORIGEN"), forma_.Cuenta);
            return;
        }
        Aplicaciones(sql_detalle_cpte::Aplicados(tc_, suc_, num_, letra_), TituloAplicadosPor(),
                     QStringLiteral("TCO_ORIGEN"), QStringLiteral("SUCURSAL_ORIGEN"), QStringLiteral("NUMERO_ORIGEN"),
                     QStringLiteral("LETRA_ORIGEN"), QStringLiteral("IDCOMPROBANTE_ORIGEN"), true);
    }

    // The opposite direction: rows whose origin is this voucher, found by its type and id, listing
    // the vouchers recorded against it. The shorter page again goes through AplicacionesCortas
    // with the account.
    void QueAplican() {
        if (Vinculada()) {
            AplicacionesCortas(sql_detalle_cpte::QueAplican(tc_, id_, forma_.Cuenta),
                               EncabezadoAplicacion(TituloQueAplican()), QStringLiteral("TC"),
                               QStringLiteral("sucursal"), QStringLiteral("numero"), QStringLiteral("letra"),
                               QStringLiteral("IDCOMPROBANTE"), forma_.Cuenta);
            return;
        }
        Aplicaciones(sql_detalle_cpte::QueAplican(tc_, id_), TituloQueAplican(), QStringLiteral("TC"),
                     QStringLiteral("sucursal"), QStringLiteral("numero"), QStringLiteral("letra"),
                     QStringLiteral("IDCOMPROBANTE"), false);
    }

    // Only a PR voucher can show a work order. The whole V_MV_CPTE row is read, and the section
    // appears only when a row exists and its nroordendetrabajo is not Null.
    void OrdenDeTrabajo() {
        if (tc_.compare(QLatin1String("PR"), Qt::CaseInsensitive) != 0) return;
        RecordsetPtr rs;
        PasoControlado([&] { rs = Abrir(sql_detalle_cpte::Presupuesto(tc_, id_)); });
        bool hay = false;
        PasoControlado([&] { hay = HayFila(rs) && !EsNulo(C(rs, QStringLiteral("nroordendetrabajo"))); });
        if (!hay) return;
        PasoControlado([&] { Linea(EncabezadoAplicacion(TituloQueAplican())); });
        PasoControlado([&] {
            const QString ot = TextoCampo(R(rs), QStringLiteral("nroordendetrabajo"));
            // The work order number is split into branch, number and letter by position. For
            // example, "000100001234A" gives branch "0001", number "00001234" and letter "A",
            // linked as an OT voucher.
            const QString dir = DireccionComprobante(QStringLiteral("OT"), ot.mid(0, 4), ot.mid(4, 8), ot.mid(12, 1));
            Linea(QStringLiteral("<TR VALIGN=TOP>") + CeldaVinculo(dir, QStringLiteral("OT")) +
                  CeldaVinculo(dir, EscaparHtml(ot)) + CeldaVinculo(dir, QStringLiteral("OT ") + EscaparHtml(ot)) +
                  kCeldaDerecha + T(rs, QStringLiteral("importe")) + QStringLiteral("</TD>") + QStringLiteral("</TR>"));
        });
    }

    void Recepciones() {
        // The shorter page lists them for purchase orders only.
        const bool oc = tc_.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0;
        const bool rm = tc_.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0;
        // The checks work out as follows: OC lists receptions on both forms; RM lists them only on
        // the full page; every other type, and RM on the shorter page, lists none.
        if (!oc && (Vinculada() || !rm)) return;
        SeccionRecepciones(sql_detalle_cpte::Recepciones(tc_, id_));
    }

    void Historial() {
        // The history query is built only when the section asks for it. A sale passes its
        // complement number from cab_, and a purchase passes a Null value.
        SeccionHistorial([&] {
            return sql_detalle_cpte::Historial(tc_, id_, venta_,
                                               venta_ ? C(cab_, QStringLiteral("IDCOMPLEMENTO")) : QVariant());
        });
    }

    // Filled from the base writer's Id() when the object is built. The base is already constructed
    // by then, so the voucher id it derives from the key is ready.
    const QString id_ = Id();
    bool venta_;
    // A reference into the caller's form; its Cuenta decides which form of the page is written and
    // narrows several queries.
    const FormaDetalleCpte& forma_;
    // Filled by Cabecera. Line sections, totals, taxes and history read it later, which is why
    // they run only after Cabecera returned true.
    RecordsetPtr cab_;
};

}  // namespace

namespace sql_detalle_cpte {

namespace {
// The narrowing to an account of the linked window's queries. A link that
// carries no account (the receipt and accounting pages write none) opens the
// voucher whole: an empty account would find no header and no lines. The
// application lists keep the narrowing: with an empty account they list
// only the applications recorded without one.
QString FiltroCuenta(const QString& prefijo, const QString& cuenta) {
    // A blank account returns only the quote that closes the previous literal. For example, with
    // the prefix "' and cuenta = '" and account 4.1 the result is "' and cuenta = '4.1'", and with
    // account "  " it is just "'".
    if (cuenta.trimmed().isEmpty()) return QStringLiteral("'");
    return prefijo + Apostrofes(cuenta) + QStringLiteral("'");
}
}  // namespace

// The shorter page looks the type up by CODIGO in V_TA_CPTE; the full page uses the shared title
// query.
QString Titulo(const QString& iTC, bool vinculada) {
    // The shorter page reads the description from the numbering books.
    if (vinculada)
        return QStringLiteral("SELECT DESCRIPCION FROM V_TA_CPTE  with(nolock) WHERE CODIGO='") + Apostrofes(iTC) +
               QStringLiteral("'");
    return SqlTituloComprobante(iTC);
}

// Builds one of three header queries: linked purchase, sale (linked or not), or full-page
// purchase. Each is completed by DesdeCabeceraCpte with the voucher's type and id.
QString Cabecera(const QString& iTC, const QString& idComprobante, bool EsVenta, const std::optional<QString>& cuenta) {
    // The linked purchase query selects no ANULADA, OBSERVACIONES, cotizacion or third and fourth
    // VAT columns. The account is added as a condition only when it is not blank, so a blank
    // account opens the voucher whole.
    if (!EsVenta && cuenta)
        return QStringLiteral("SELECT ") +
               QStringLiteral(
                   "NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
                   "c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, "
                   "V_TA_UnidadNegocio.descripcion as unegociodescripcion,") +
               QStringLiteral(
                   " importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, "
                   "c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , "
                   "c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
                   "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, "
                   "C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, "
                   "c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2") +
               DesdeCabeceraCpte(false, iTC, idComprobante) +
               (cuenta->trimmed().isEmpty()
                    ? QString()
                    : QStringLiteral(" AND Cuenta = '") + Apostrofes(*cuenta) + QStringLiteral("'"));
    // The sale query is the same for both forms, and the account is not used here. It alone
    // selects the complement, vehicle-like fields, seller, sale condition, MONEDA and the three
    // retentions.
    if (EsVenta)
        return QStringLiteral("SELECT ") +
               QStringLiteral(
                   "NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
                   "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
                   "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
                   "unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, v_mv_cpte.IDCOND_CPRA_VTA,") +
               QStringLiteral(
                   " importe,v_mv_cpte.cotizacion, V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, "
                   "V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, V_MV_Cpte.impdescuento2 , "
                   "V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
                   "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     "
                   "V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, "
                   "V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
                   "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,"
                   "RETIVA_IMPORTE,RETGAN_IMPORTE,RETIBR_IMPORTE") +
               DesdeCabeceraCpte(true, iTC, idComprobante);
    // The full-page purchase query adds ANULADA, OBSERVACIONES and cotizacion to the linked
    // purchase columns.
    return QStringLiteral("SELECT ") +
           QStringLiteral(
               "NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
               "c_mv_cpte.OBSERVACIONES,  c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, "
               "V_TA_UnidadNegocio.descripcion as unegociodescripcion,ANULADA,") +
           QStringLiteral(
               " importe, c_mv_cpte.cotizacion,c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, "
               "c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , "
               "c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
               "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, "
               "C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, "
               "c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2") +
           DesdeCabeceraCpte(false, iTC, idComprobante);
}

// Picks the columns and the view by section and by sale or purchase. The key is the type fitted to
// four characters by Ajustado plus the voucher id, narrowed by account for a linked purchase or by
// complement for a sale.
QString Lineas(int seccion, const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento,
               const std::optional<QString>& cuenta) {
    // Indexed by seccion, like the views below; the column lists must contain every field the
    // matching row in the writer reads.
    static const char* const kColumnasVenta[] = {
        "IDARTICULO,DESCRIPCION,ALICIVA,IMPORTE_S_IVA,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO",
        "IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL",
        "TIPO_OBS,OBSERVACION,IMPORTE",
    };
    static const char* const kColumnasCompra[] = {
        "IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL",
        "IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL",
        "TIPO_OBS,OBSERVACION,IMPORTE",
    };
    static const char* const kDesdeVenta[] = {
        " from V_MV_CPTEInsumos  with(nolock) WHERE TC='",
        " from V_MV_CPTETareas  with(nolock) WHERE TC='",
        " from V_MV_CPTE_Observ  with(nolock) WHERE TC='",
    };
    static const char* const kDesdeCompra[] = {
        " from C_mv_CPTEInsumos  with(nolock) WHERE TC='",
        " from C_mv_CPTETareas  with(nolock) WHERE TC='",
        " from C_mv_CPTE_Observ  with(nolock) WHERE TC='",
    };
    // The shorter page reads no VAT rate and no unit price of a sale's supplies.
    const QString columnas = EsVenta && seccion == 0 && cuenta
                                 ? QStringLiteral("IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO")
                                 : QString::fromLatin1(EsVenta ? kColumnasVenta[seccion] : kColumnasCompra[seccion]);
    // The base ends inside the quote of the idcomprobante literal, and each branch below closes
    // it. For example, a full-page purchase ends "idcomprobante='id'", and a linked purchase with
    // a blank account gets the same ending from FiltroCuenta.
    const QString base = QStringLiteral("SELECT ") + columnas +
                         QString::fromLatin1(EsVenta ? kDesdeVenta[seccion] : kDesdeCompra[seccion]) +
                         Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and idcomprobante='") +
                         Apostrofes(idComprobante);
    // A linked sale takes no account condition here; only its supply columns change.
    if (!EsVenta && cuenta) return base + FiltroCuenta(QStringLiteral("' and cuenta = '"), *cuenta);
    if (!EsVenta) return base + QStringLiteral("'");
    // A voucher without a complement number has its lines under a Null one.
    if (EsNulo(complemento)) return base + QStringLiteral("' and idcomplemento is null");
    // Otherwise a sale's lines match its complement number as NumeroOTextoSQL writes it.
    return base + QStringLiteral("' and idcomplemento=") + NumeroOTextoSQL(complemento);
}

// Reads the entry lines of the voucher from mv_asientos with their account descriptions, skipping
// sequence 1. The observation column shows "Cuotas: " and the installment count when TJ_Cuotas is
// 1 or more, and the bank voucher number otherwise.
QString MediosPago(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra) {
    return QStringLiteral(
               "SELECT A.[DEBE-HABER] AS DH  , a.CUENTA ,b.descripcion, a.importe, case when tj_cuotas >= 1 then "
               "'Cuotas: ' + cast (  a.TJ_Cuotas  as varchar(20)) Else a.NroComprobanteBancario end As observaciones ") +
           QStringLiteral("\r\n") +
           QStringLiteral("from mv_asientos a inner join ma_cuentas b on a.Cuenta = b.Codigo WHERE TC='") +
           Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and sucursal='") + Apostrofes(iSucursal) +
           QStringLiteral("' and numero = '") + Apostrofes(iNumero) + QStringLiteral("' and letra = '") +
           Apostrofes(iLetra) + QStringLiteral("' and secuencia > 1  ");
}

// Matches the voucher's key parts fitted by Ajustado to 4, 4, 8 and 4 characters. The linked form
// adds the account and leaves out the print columns that only Aplicaciones reads.
QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  const std::optional<QString>& cuenta) {
    if (cuenta)
        return QStringLiteral("SELECT ") +
               QStringLiteral("TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE") +
               QStringLiteral(" from MV_APLICACION  with(nolock) WHERE TC='") + Apostrofes(Ajustado(iTC, 4)) +
               QStringLiteral("' and SUCURSAL='") + Apostrofes(Ajustado(iSucursal, 4)) +
               QStringLiteral("' and NUMERO='") + Apostrofes(Ajustado(iNumero, 8)) + QStringLiteral("' and LETRA='") +
               Apostrofes(Ajustado(iLetra, 4)) + QStringLiteral("' and cuenta = '") + Apostrofes(*cuenta) +
               QStringLiteral("'");
    return QStringLiteral("SELECT ") +
           QStringLiteral(
               "TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE, TC_PRINT, "
               "IDCOMPROBANTE_PRINT ") +
           QStringLiteral(" from MV_APLICACION  with(nolock) WHERE TC='") + Apostrofes(Ajustado(iTC, 4)) +
           QStringLiteral("' and SUCURSAL='") + Apostrofes(Ajustado(iSucursal, 4)) + QStringLiteral("' and NUMERO='") +
           Apostrofes(Ajustado(iNumero, 8)) + QStringLiteral("' and LETRA='") + Apostrofes(Ajustado(iLetra, 4)) +
           QStringLiteral("'");
}

// Matches rows whose origin type, fitted to four characters, and origin id are this voucher's. As
// in Aplicados, the linked form adds the account and drops the print columns.
QString QueAplican(const QString& iTC, const QString& idComprobante, const std::optional<QString>& cuenta) {
    if (cuenta)
        return QStringLiteral("SELECT ") + QStringLiteral("TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE") +
               QStringLiteral(" from MV_Aplicacion  with(nolock) WHERE TCo_origen='") + Apostrofes(Ajustado(iTC, 4)) +
               QStringLiteral("' and idcomprobante_origen='") + Apostrofes(idComprobante) +
               QStringLiteral("' and cuenta = '") + Apostrofes(*cuenta) + QStringLiteral("'");
    return QStringLiteral("SELECT ") +
           QStringLiteral("TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT") +
           QStringLiteral(" from MV_Aplicacion  with(nolock) WHERE TCo_origen='") + Apostrofes(Ajustado(iTC, 4)) +
           QStringLiteral("' and idcomprobante_origen='") + Apostrofes(idComprobante) + QStringLiteral("'");
}

// Selects every column of the voucher row in V_MV_CPTE. The type goes in as given, not fitted by
// Ajustado as in the other queries.
QString Presupuesto(const QString& iTC, const QString& idComprobante) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = '") + Apostrofes(iTC) +
           QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(idComprobante) + QStringLiteral("'");
}

// Stock movements whose origin is this voucher, one per movement through SECUENCIA = 1, giving the
// date, type and id each reception list row needs.
QString Recepciones(const QString& iTC, const QString& idComprobante) {
    // The origin id is the 13-character voucher id, as every other id.
    return QStringLiteral("SELECT ") + QStringLiteral("V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE") +
           QStringLiteral(" from V_MV_STOCK  with(nolock) WHERE V_MV_STOCK.TC_ORIGEN='") +
           Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='") +
           Apostrofes(idComprobante) + QStringLiteral("' AND SECUENCIA = 1");
}

// Actions recorded on the voucher. A purchase closes the id literal, and a sale adds the
// complement condition from CondicionComplemento.
QString Historial(const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento) {
    const QString base = QStringLiteral("SELECT ") + QStringLiteral("TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER") +
                         QStringLiteral(" from V_MV_CPTEACCIONES  with(nolock) WHERE TC='") +
                         Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and IDCOMPROBANTE='") +
                         Apostrofes(idComprobante);
    if (!EsVenta) return base + QStringLiteral("'");
    return base + CondicionComplemento(complemento);
}

}  // namespace sql_detalle_cpte

// Builds a FormaDetalleCpte with only its head set: the page head of the "Style.css" family for
// the detail title, without frames and dated hoy. It then writes the page through the overload
// below.
void GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                        const QString& iLetra, bool EsVenta, const clsConsCptesVtas& paginas, const QDate& hoy,
                        FuncionReportar reportar) {
    FormaDetalleCpte forma;
    forma.Cabecera = paginas.getCabeceraHTML(TituloPaginaDetalleCpte(), false, hoy);
    GenerarDetalleCpte(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, forma, hoy, std::move(reportar));
}

// The form is read by reference for the whole writing. The Escritor is built and Generar runs
// while the caller's form is still alive.
void GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                        const QString& iLetra, bool EsVenta, const FormaDetalleCpte& forma, const QDate& hoy,
                        FuncionReportar reportar) {
    Escritor e(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, forma, hoy, std::move(reportar));
    e.Generar();
}

}  // namespace lumbra
