// The voucher list page (writeHTML) and the detail block under each voucher.
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "pages/VinculoPagina.h"
#include "pages/listas/EscritorLista.h"
#include "pages/listas/PaginasListas.h"

#include <cmath>

namespace lumbra {

namespace sql_listas {

namespace {

// A value counts as a pattern when it holds either wildcard. For example, "JUA*" and "JUA%" both
// lead to LIKE, while "JUAN" leads to equality.
bool EsPatron(const QString& v) { return v.contains(QLatin1Char('*')) || v.contains(QLatin1Char('%')); }

// Works on a copy because v is const. Every '*' becomes the SQL '%' before the value goes through
// Apostrofes like every other quoted value here, so "JUA*" becomes "JUA%".
QString Patron(const QString& v) {
    QString r = v;
    return Apostrofes(r.replace(QLatin1Char('*'), QLatin1Char('%')));
}

// A numeric value as a whole number of at least `digitos` digits, zeros on
// the left; any other text as it is.
QString ConCeros(const QString& v, int digitos) {
    if (!EsNumerico(v)) return v;
    // The pattern is one '0' per digit, so 4 gives "0000" and 8 gives "00000000".
    const QString patron(digitos, QLatin1Char('0'));
    return FormatearNumero(ValorMoneda(v), patron);
}

void Agregar(QString& c, const QString& clausula) {
    // The first clause opens the condition with WHERE and each later one is joined with AND. A
    // condition holding only blanks still counts as empty. With two filters the result is " WHERE
    // FECHA>='…' AND   CUENTA>='…'".
    c += c.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    c += clausula;
}

}  // namespace

// Customer pages always read sales headers. Supplier pages do too when the type is PG or OPG, and
// otherwise they read C_MV_CPTE.
QString OrigenCabecera(bool pClientes, const QString& Tc_Origen) {
    if (pClientes || Tc_Origen == QLatin1String("PG") || Tc_Origen == QLatin1String("OPG"))
        return QStringLiteral("V_MV_CPTE");
    return QStringLiteral("C_MV_CPTE");
}

// Each non-empty filter adds one clause, in a fixed order. With every filter empty the result is
// an empty string, and the statement then has no WHERE.
QString CondicionLista(const QString& Sx, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                       const QString& Cuenta_Desde, const QString& Cuenta_Hasta, const QString& NombreLike,
                       const QString& Tc_Origen, const QString& Suc_Origen, const QString& Numero_Origen,
                       const QString& Letra_Origen, const QString& Usuario) {
    QString c;
    const QString q = QStringLiteral("'");
    if (!Fecha_Desde.isEmpty()) Agregar(c, QStringLiteral(" FECHA>='") + Apostrofes(Fecha_Desde) + q);
    if (!Fecha_Hasta.isEmpty()) Agregar(c, QStringLiteral("  FECHA<='") + Apostrofes(Fecha_Hasta) + q);
    if (!Cuenta_Desde.isEmpty()) Agregar(c, QStringLiteral("  CUENTA>='") + Apostrofes(Cuenta_Desde) + q);
    if (!Cuenta_Hasta.isEmpty()) Agregar(c, QStringLiteral("  CUENTA<='") + Apostrofes(Cuenta_Hasta) + q);
    if (!NombreLike.isEmpty())
        Agregar(c, EsPatron(NombreLike) ? QStringLiteral("  nombre like '") + Patron(NombreLike) + q
                                        : QStringLiteral("  nombre = '") + Apostrofes(NombreLike) + q);
    if (!Tc_Origen.isEmpty()) {
        // "CB" matches both CB and CBFP. "CPTES" matches any non-empty type. Any other value must
        // match exactly.
        if (Tc_Origen == QLatin1String("CB"))
            Agregar(c,
                    QStringLiteral("  (") + Sx + QStringLiteral(".tc='CB' OR ") + Sx + QStringLiteral(".tc='CBFP' ) "));
        else if (Tc_Origen == QLatin1String("CPTES"))
            Agregar(c, QStringLiteral("  ") + Sx + QStringLiteral(".tc <>''"));
        else
            Agregar(c, QStringLiteral("  ") + Sx + QStringLiteral(".tc='") + Apostrofes(Tc_Origen) + q);
    }
    // IDCOMPROBANTE is read with 1-based SQL positions: characters 1–4, then 5–12, then 13. For
    // example, Suc_Origen "12" becomes "0012" and is compared with the first four characters.
    if (!Suc_Origen.isEmpty())
        Agregar(c, QStringLiteral("  substring(") + Sx + QStringLiteral(".IDCOMPROBANTE,1,4)='") +
                       Apostrofes(ConCeros(Suc_Origen, 4)) + q);
    // Numero_Origen "1234" becomes "00001234" and is compared with characters 5 to 12.
    if (!Numero_Origen.isEmpty())
        Agregar(c, QStringLiteral(" substring(") + Sx + QStringLiteral(".IDCOMPROBANTE,5,8)='") +
                       Apostrofes(ConCeros(Numero_Origen, 8)) + q);
    if (!Letra_Origen.isEmpty())
        Agregar(c, QStringLiteral("  substring(") + Sx + QStringLiteral(".IDCOMPROBANTE,13,1)='") +
                       Apostrofes(Letra_Origen) + q);
    if (!Usuario.isEmpty())
        Agregar(c, EsPatron(Usuario) ? QStringLiteral("  USUARIO like '") + Patron(Usuario) + q
                                     : QStringLiteral("  USUARIO = '") + Apostrofes(Usuario) + q);
    return c;
}

// Both variants turn the amount of an NC negative and group by every selected column, which folds
// identical rows into one. The OC variant selects the agreed and receipt dates in place of moneda,
// and Comprobante reads those columns back according to the same oc_ flag.
QString ConsultaLista(const QString& Sx, const QString& Tc_Origen, const QString& C) {
    if (Tc_Origen == QLatin1String("OC"))
        return QStringLiteral(
                   "Select fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe = CASE TC when  'NC' THEN importe * -1 ELSE IMPORTE END , USUARIO, CONVERT(INT,") +
               Sx + QStringLiteral(".ANULADA) AS ANULADA, fechaentrega,fecharecepcion from ") + Sx +
               QStringLiteral(" ") + C +
               QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,USUARIO,CONVERT(INT,") + Sx +
               QStringLiteral(
                   ".ANULADA) , fechaentrega,fecharecepcion order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
    return QStringLiteral(
               "Select fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe = CASE TC when  'NC' THEN importe * -1 ELSE IMPORTE END ,moneda, USUARIO, CONVERT(INT,") +
           Sx + QStringLiteral(".ANULADA) AS ANULADA from ") + Sx + QStringLiteral(" ") + C +
           QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,CONVERT(INT,") + Sx +
           QStringLiteral(".ANULADA)  order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
}

// Any other type takes the item detail, including CBFP even though it is listed beside CB on the
// main page.
bool DetalleDePagos(const QString& tc) {
    // Types are stored right-aligned in their key width: the blanks on the
    // left are the storage's, not the type's. Trailing blanks and case count.
    QString t = tc;
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    return t == QLatin1String("PG") || t == QLatin1String("OPG") || t == QLatin1String("CB") ||
           t == QLatin1String("CBCT");
}

// The item table name is the header source with "_detalle" appended. For example, V_MV_CPTE
// becomes V_MV_CPTE_detalle.
QString DetalleItems(const QString& Sx, const QString& tc, const QString& idComprobante) {
    return QStringLiteral("Select * from ") + Sx + QStringLiteral("_detalle where tc = '") + Apostrofes(tc) +
           QStringLiteral("' and idcomprobante = '") + Apostrofes(idComprobante) + QStringLiteral("' order by tipo");
}

// Splits the id by the same layout that CondicionLista filters on, using 0-based offsets. For
// example, "000100001234A" gives branch "0001", number "00001234" and letter "A".
QString DetallePagos(const QString& tc, const QString& id) {
    return QStringLiteral(
               "SELECT     dbo.MV_ASIENTOS.CUENTA, dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.MedioDePago, dbo.MV_ASIENTOS.NroComprobanteBancario, ") +
           QStringLiteral(
               "dbo.MV_ASIENTOS.FECHA, dbo.MV_ASIENTOS.IMPORTE, dbo.MV_ASIENTOS.[DEBE-HABER], dbo.MV_ASIENTOS.MONEDA, ") +
           QStringLiteral("dbo.MV_ASIENTOS.Cotizacion ") + QStringLiteral("FROM         dbo.MV_ASIENTOS INNER JOIN ") +
           QStringLiteral("dbo.MA_CUENTAS ON dbo.MV_ASIENTOS.CUENTA = dbo.MA_CUENTAS.CODIGO where tc = '") +
           Apostrofes(tc) + QStringLiteral("' and sucursal  = '") + Apostrofes(id.mid(0, 4)) +
           QStringLiteral("' and numero = '") + Apostrofes(id.mid(4, 8)) + QStringLiteral("' and Letra = '") +
           Apostrofes(id.mid(12, 1)) + QStringLiteral("'");
}

}  // namespace sql_listas

namespace {

using namespace pagina;

// Pairs a caption cell of the detail table with the field that fills that column in each detail
// row.
struct Columna {
    const char* caption;
    const char* campo;
};

const Columna kItems[] = {{"<TD CLASS=TableCaption> Tipo </TD>", "Tipo"},
                          {"<TD CLASS=TableCaption> Articulo </TD>", "Codigo"},
                          {"<TD CLASS=TableCaption> Descripcion </TD>", "Descripcion"},
                          {"<TD CLASS=TableCaption> Unidad </TD>", "IdUnidad"},
                          {"<TD CLASS=TableCaption> Cantidad </TD>", "Cantidad"},
                          {"<TD CLASS=TableCaption> Importe </TD>", "Importe"},
                          {"<TD CLASS=TableCaption> Total </TD>", "Total"}};
// Both arrays must keep the same count, here seven. Detalle chooses one of them through a
// conditional expression, and that needs both to be of one array type for the range-for to work.
const Columna kPagos[] = {{"<TD CLASS=TableCaption> Cuenta </TD>", "CUENTA"},
                          {"<TD CLASS=TableCaption> Descripcion </TD>", "DESCRIPCION"},
                          {"<TD CLASS=TableCaption> Comprobante </TD>", "NroComprobanteBancario"},
                          {"<TD CLASS=TableCaption> Importe </TD>", "IMPORTE"},
                          {"<TD CLASS=TableCaption> D/H </TD>", "DEBE-HABER"},
                          {"<TD CLASS=TableCaption> Moneda </TD>", "MONEDA"},
                          {"<TD CLASS=TableCaption> Cotiza </TD>", "Cotizacion"}};

// Carries the filter arguments of writeHTML into the writer.
struct Filtros {
    QString Titulo, Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike, Tc_Origen, Suc_Origen,
        Numero_Origen, Letra_Origen, Usuario;
    bool ConDetalleCpte = false;
};

class EscritorComprobantes : public EscritorLista {
public:
    // f_ is declared before oc_ and s_, so it is already filled when those two are computed from
    // it. Reordering the members would make them read an empty Filtros.
    EscritorComprobantes(const QString& archivo, const clsConsCptesVtas& paginas, Filtros f)
        : EscritorLista(archivo, paginas),
          f_(std::move(f)),
          oc_(f_.Tc_Origen == QLatin1String("OC")),
          s_(sql_listas::OrigenCabecera(paginas.pClientes, f_.Tc_Origen)) {}

protected:
    // Writes in this order: head, title band, table opening, captions, the query, then one line
    // per voucher (each followed by its detail when asked), the totals, and the closing text
    // before the file is closed.
    void Cuerpo() override {
        Cabecera(QStringLiteral("Consulta Comprobantes"));
        BandaTitulo(f_.Titulo);
        PasoControlado([&] { Linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>")); });
        QStringList cap{QStringLiteral("<TR> "),
                        QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
                        QStringLiteral("<TD CLASS=TableCaption> Tc</TD>"),
                        QStringLiteral("<TD CLASS=TableCaption> Numero</TD>"),
                        QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
                        QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
                        QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>")};
        // The caption set must match the cells Comprobante writes. Non-OC lists get a Moneda
        // column, while OC lists get the agreed date, the delivery date and the delay.
        if (!oc_)
            cap << QStringLiteral("<TD CLASS=TableCaption> Moneda </TD>");
        else
            cap << QStringLiteral("<TD CLASS=TableCaption align=right> Fh.Pactada </TD>")
                << QStringLiteral("<TD CLASS=TableCaption align=right> Entrega </TD>")
                << QStringLiteral("<TD CLASS=TableCaption align=right> Atraso </TD>");
        cap << QStringLiteral("<TD CLASS=TableCaption> Usuario </TD>")
            << QStringLiteral("<TD CLASS=TableCaption> Anul </TD>") << QStringLiteral("</TR>");
        Lineas(cap);

        RecordsetPtr rs;
        // The statement is built inside the callback, so building it and opening it happen within
        // the same controlled opening. The rows, the totals and the table end are written only
        // when rows came back.
        const bool hay = AbrirConFilas(rs, [&] {
            const QString c = sql_listas::CondicionLista(s_, f_.Fecha_Desde, f_.Fecha_Hasta, f_.Cuenta_Desde,
                                                         f_.Cuenta_Hasta, f_.NombreLike, f_.Tc_Origen, f_.Suc_Origen,
                                                         f_.Numero_Origen, f_.Letra_Origen, f_.Usuario);
            return sql_listas::ConsultaLista(s_, f_.Tc_Origen, c);
        });
        if (hay) {
            for (;;) {
                // fin starts as true, so if the step does not set it the loop stops instead of
                // running on.
                bool fin = true;
                PasoControlado([&] { fin = R(rs).Eof(); });
                if (fin) break;
                PasoControlado([&] { Comprobante(rs); });
                // The detail runs between writing the voucher line and moving on, so it reads the
                // TC and IDCOMPROBANTE of the same row.
                if (f_.ConDetalleCpte) Detalle(rs);
                PasoControlado([&] { R(rs).MoveNext(); });
            }
            // The four dash cells and the TOTAL label fill five cells, which puts the amount in
            // the sixth cell, under Importe.
            Lineas({QStringLiteral("<TD CLASS=TableRow3>----</TD>").repeated(4) +
                        QStringLiteral("<TD CLASS=TableRow3> TOTAL </TD>") +
                        QStringLiteral("<TD CLASS=TableRow3 align=right> ") + TextoImporte(total_) +
                        QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow3> ----</TD>").repeated(2) +
                        QStringLiteral("</TR>"),
                    Cierre(QStringLiteral(" COMPROBANTES "), cantidad_),
                    Cierre(QStringLiteral(" ANULADOS "), anulados_), QStringLiteral("</TABLE>")});
        }
        PasoControlado([&] { Linea(QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>")); });
        CerrarArchivo();
    }

private:
    // Lays out a count row like the total row: the label goes in the fifth cell and the number
    // under Importe.
    static QString Cierre(const QString& rotulo, const Moneda& cifra) {
        return QStringLiteral("<TD CLASS=TableRow3></TD>").repeated(4) + QStringLiteral("<TD CLASS=TableRow3>") +
               rotulo + QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow3 align=right> ") +
               TextoImporte(cifra) + QStringLiteral("</TD>") +
               QStringLiteral("<TD CLASS=TableRow3> </TD>").repeated(2) + QStringLiteral("</TR>");
    }

    // One voucher line and the running figures, counted once the line is
    // written.
    void Comprobante(const RecordsetPtr& rs) {
        // Runs once per voucher, so a long list keeps the window responsive.
        Eventos();
        const QVariant anulada = C(rs, QStringLiteral("ANULADA"));
        // Null or 0 in ANULADA means the voucher is active. Any other value marks it as voided,
        // and it is then drawn with TableRow2.
        const bool anulado = !EsNulo(anulada) && ValorMoneda(anulada) != Moneda(0);
        const QString clase = anulado ? QStringLiteral("TableRow2") : QStringLiteral("TableRow");
        const QString td = QStringLiteral("<TD CLASS=") + clase + QStringLiteral(">");
        const QString tdb = QStringLiteral("<TD CLASS=") + clase + QStringLiteral("> ");
        const QString tc = TextoValor(C(rs, QStringLiteral("TC")));
        const QString id = TextoValor(C(rs, QStringLiteral("IDCOMPROBANTE")));
        // The same link wraps both the type cell and the number cell.
        const QString vinculo = QStringLiteral("<TD CLASS=") + clase + QStringLiteral("><B><A HREF=") +
                                DireccionOrigenSinCuenta(tc, id) + QStringLiteral(">");
        const QString fin = QStringLiteral("</TD>");
        QString l = td + T(rs, QStringLiteral("FECHA")) + fin + vinculo + EscaparHtml(tc) +
                    QStringLiteral("</TD></B>") + vinculo + EscaparHtml(id) + QStringLiteral("</TD></B>") + td +
                    T(rs, QStringLiteral("CUENTA")) + fin + td + T(rs, QStringLiteral("NOMBRE")) + fin +
                    QStringLiteral("<TD CLASS=") + clase + QStringLiteral(" align=right> ") +
                    T(rs, QStringLiteral("importe")) + fin;
        if (!oc_) {
            // Looks up the currency description from its code, once for each row.
            const QString moneda =
                Datos().BuscarValor(QStringLiteral("TA_MONEDAS"), TextoValor(C(rs, QStringLiteral("MONEDA"))),
                                    QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8, QString(), true, false);
            l += tdb + EscaparHtml(moneda) + fin;
        } else {
            const QVariant pactada = C(rs, QStringLiteral("fechaentrega"));
            const QVariant entrega = C(rs, QStringLiteral("fecharecepcion"));
            QString atraso;
            // The delay is filled only when both dates are present, as the day count DiasEntre
            // gives from the agreed date to the receipt date. Otherwise the cell stays empty.
            if (!EsNulo(pactada) && !EsNulo(entrega))
                atraso = QString::number(DiasEntre(ValorFecha(pactada), ValorFecha(entrega)));
            l += tdb + T(rs, QStringLiteral("fechaentrega")) + fin + tdb + T(rs, QStringLiteral("fecharecepcion")) +
                 fin + tdb + atraso + fin;
        }
        l += tdb + T(rs, QStringLiteral("USUARIO")) + fin + tdb + T(rs, QStringLiteral("ANULADA")) + fin +
             QStringLiteral("</TR>");
        Linea(l);
        // A Null amount counts as 0.
        if (!anulado)
            total_ = total_ + ValorMoneda(C(rs, QStringLiteral("importe")));
        else
            anulados_ = anulados_ + Moneda(1);
        // cantidad_ counts every row, whether voided or not. For example, with three rows of 100,
        // 50 and 20, where the 50 one is voided, the count is 3, voided is 1 and the total is 120.
        cantidad_ = cantidad_ + Moneda(1);
    }

    void Detalle(const RecordsetPtr& rs) {
        QString tc, id;
        PasoControlado([&] {
            tc = TextoValor(C(rs, QStringLiteral("TC")));
            id = TextoValor(C(rs, QStringLiteral("IDCOMPROBANTE")));
        });
        // The type read from the row picks both the statement and the column set, so kPagos goes
        // with DetallePagos and kItems with DetalleItems.
        const bool pagos = sql_listas::DetalleDePagos(tc);
        // A detail with no rows writes nothing at all, not even its captions.
        if (!AbrirConFilas(
                det_, [&] { return pagos ? sql_listas::DetallePagos(tc, id) : sql_listas::DetalleItems(s_, tc, id); }))
            return;
        const auto& cols = pagos ? kPagos : kItems;
        QStringList l{QStringLiteral("<TABLE WIDTH= 100%>"), QStringLiteral("<TR>")};
        for (const auto& c : cols) l << QString::fromLatin1(c.caption);
        l << QStringLiteral("</TR>");
        Lineas(l);
        // Each cell is written on its own line, and the whole detail row runs as one step of
        // Filas.
        Filas(det_, [&] {
            Linea(QStringLiteral("<TR>"));
            for (const auto& c : cols)
                Linea(QStringLiteral("<TD CLASS=TableRow3>") + T(det_, QString::fromLatin1(c.campo)) +
                      QStringLiteral("</TD>"));
            Linea(QStringLiteral("</TR>"));
        });
        // Closes the detail table and opens a plain table, and the following voucher lines go into
        // that one.
        Lineas({QStringLiteral("</TABLE>"), QStringLiteral("<TABLE WIDTH=100%>")});
    }

    Filtros f_;
    bool oc_;
    QString s_;
    // det_ is reused for the detail of every voucher.
    RecordsetPtr det_;
    // Moneda serves both as the amount total and as the two row counters.
    Moneda total_, cantidad_, anulados_;
};

}  // namespace

// Subtitulo, Estados and ConDetalle are ignored. Only ConDetalleCpte controls whether details are
// written.
void clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString& /*Subtitulo*/,
                                 const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                 const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                                 const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                                 const QStringList& /*Estados*/, const QString& Usuario, bool /*ConDetalle*/,
                                 bool ConDetalleCpte) {
    Filtros f{Titulo,    Fecha_Desde, Fecha_Hasta,   Cuenta_Desde, Cuenta_Hasta, NombreLike,
              Tc_Origen, Suc_Origen,  Numero_Origen, Letra_Origen, Usuario,      ConDetalleCpte};
    EscritorComprobantes e(strNombreArchivo, *this, std::move(f));
    e.Generar();
}

}  // namespace lumbra
