/*
 * Writes the detail page of a request. GenerarDetalleSolicitud renders the page head of
 * clsConsCptesVtas beforehand and passes it in as text. EscritorSolicitud, built on
 * EscritorComprobante, then writes that head, the company band and the voucher title. It follows
 * with the request header from SOLICITUDPNL and, only when that header returned a row, the request
 * lines from SOLICITUDPNLDET. FinPagina ends the page in both cases.
 */
#include "library/base/Regional.h"
#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"
#include "pages/listas/EscritorLista.h"
#include "pages/listas/PaginasListas.h"

namespace lumbra {

namespace sql_listas {

// Selects the header fields of one request by its number. Id() supplies the number, built by
// EscritorComprobante.
QString Solicitud(const QString& nroSolicitud) {
    return QStringLiteral("SELECT ") +
           QStringLiteral(
               "NroSolicitud,FechaCarga,FechaComprometido,Usuario,Comentario,FechaOrdenCpra,ProveedorSug,UNegocio,Transmision,Finalizada,Modo") +
           QStringLiteral(" FROM SOLICITUDPNL WHERE NROSOLICITUD='") + Apostrofes(nroSolicitud) + QStringLiteral("'");
}

// Selects the article lines of the same request. Cabecera and Insumos use the same Id(), so both
// statements refer to one request.
QString LineasSolicitud(const QString& nroSolicitud) {
    return QStringLiteral("SELECT ") + QStringLiteral("IDARTICULO,DESCRIPCION,UNIMED,CANTIDAD,PRECIO") +
           QStringLiteral(" from SOLICITUDPNLDET  with(nolock) WHERE NroSolicitud='") + Apostrofes(nroSolicitud) +
           QStringLiteral("'");
}

}  // namespace sql_listas

namespace {

using namespace pagina;

class EscritorSolicitud : public EscritorComprobante {
public:
    // The head text arrives already rendered, so the writer needs nothing from the pages object
    // during Generar.
    EscritorSolicitud(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                      const QString& iLetra, const QString& cabecera, const QDate& hoy, FuncionReportar reportar)
        : EscritorComprobante(archivo, iTC, iSucursal, iNumero, iLetra, hoy, std::move(reportar)),
          cabecera_(cabecera) {}

protected:
    // Writes the received head first, then the company band and the title from the statement
    // SqlTituloComprobante gives for tc_.
    void Cuerpo() override {
        PasoControlado([&] { Linea(cabecera_); });
        BandaEmpresa();
        TituloComprobante(SqlTituloComprobante(tc_));
        // Insumos runs only after a header was written. A request with no header row gets no lines
        // either.
        if (Cabecera()) Insumos();
        FinPagina();
    }

private:
    // Returns false when the header statement brings no row. Nothing of the header table is
    // written in that case.
    bool Cabecera() {
        RecordsetPtr rs;
        // The header record stays open for all the steps below, and each of them reads a field
        // from it.
        if (!AbrirConFilas(rs, [&] { return sql_listas::Solicitud(Id()); })) return false;
        PasoControlado([&] {
            // The supplier suggestion goes in the Sr/s. row, and the bold type and number close
            // the row's first line.
            Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>Sr/s.:</B></TD>") +
                  QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                  QStringLiteral("</TD>") +
                  QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                  T(rs, QStringLiteral("ProveedorSug")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
                  EscaparHtml(tc_) + QStringLiteral(" ") + EscaparHtml(Id()) + QStringLiteral("</B></TD>"));
        });
        PasoControlado(
            [&] { Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>")); });
        PasoControlado([&] {
            // The FINALIZADO notice is written only when MarcaActiva accepts the Finalizada field.
            if (MarcaActiva(C(rs, QStringLiteral("Finalizada"))))
                Linea(QStringLiteral(
                    "<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante FINALIZADO</TD></TR>"));
        });
        PasoControlado([&] {
            // The address, locality and postcode value cells are written empty. Only the load date
            // is filled in from the record.
            Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                  QStringLiteral("<B>Domicilio:</B></TD>") +
                  QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") + QStringLiteral("</TD>") +
                  QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                  QStringLiteral("<B>Localidad:</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") + QStringLiteral("</TD>") +
                  QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                  QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") +
                  QStringLiteral("</TD>") +
                  QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
                  QStringLiteral("<B>Fecha:</B></TD>") +
                  QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") +
                  T(rs, QStringLiteral("FechaCarga")) + QStringLiteral("</TD></TR>"));
        });
        PasoControlado([&] {
            // Writes the comment and the user. The Tel value cell is written empty.
            Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") +
                  QStringLiteral("<B>Observaciones:</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + T(rs, QStringLiteral("Comentario")) +
                  QStringLiteral("</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") +
                  QStringLiteral("</B></TD>") +
                  QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Usuario:</B></TD><TD COLSPAN=3> </TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + T(rs, QStringLiteral("Usuario")) +
                  QStringLiteral("</TD>") +
                  QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                  QStringLiteral("</TD><TD COLSPAN=3> </TD>"));
        });
        PasoControlado([&] {
            // Writes the committed date in the last header row. The table closes in the next step.
            Linea(QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Comprometido</I></B></TD>") +
                  QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                  T(rs, QStringLiteral("FechaComprometido")) + QStringLiteral("</FONT></TD></TR>"));
        });
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
        return true;
    }

    // Writes nothing when the request has no lines. Otherwise SeccionInsumos writes them, taking
    // UNIMED as the unit column and PRECIO as the price column.
    void Insumos() {
        RecordsetPtr rs;
        if (!AbrirConFilas(rs, [&] { return sql_listas::LineasSolicitud(Id()); })) return;
        SeccionInsumos(rs, QStringLiteral("UNIMED"), QStringLiteral("PRECIO"));
    }

    // Holds the rendered page head, written as the first line.
    QString cabecera_;
};

}  // namespace

// EsVenta is ignored. The page uses the date and reporting hook passed in, not those of the pages
// object.
void GenerarDetalleSolicitud(const QString& archivo, const QString& iTC, const QString& iSucursal,
                             const QString& iNumero, const QString& iLetra, bool /*EsVenta*/,
                             const clsConsCptesVtas& paginas, const QDate& hoy, FuncionReportar reportar) {
    // Renders the pages object's head here, with no frames and with the detail page title.
    EscritorSolicitud e(archivo, iTC, iSucursal, iNumero, iLetra,
                        paginas.getCabeceraHTML(TituloPaginaDetalleCpte(), false, hoy), hoy, std::move(reportar));
    e.Generar();
}

}  // namespace lumbra
