// The list pages of the customer-relations screens: agenda, consumption
// ranking, cheques, start page, totals by voucher type and account debt.
#include "frame/Utilidades.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "pages/VinculoPagina.h"
#include "pages/listas/EscritorLista.h"
#include "pages/listas/PaginasListas.h"

#include <QCoreApplication>

namespace lumbra {

namespace sql_listas {

// Builds a condition from the same rule as the voucher list: each non-empty bound adds a clause.
// For example, only Cuenta_Desde "1120" gives " WHERE   CUENTA>='1120'", and no bounds give an
// empty string.
QString CondicionRangos(const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                        const QString& Cuenta_Hasta) {
    QString c;
    const auto agregar = [&](const QString& valor, const char* apertura) {
        if (valor.isEmpty()) return;
        c += c.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        c += QString::fromLatin1(apertura) + Apostrofes(valor) + QStringLiteral("'");
    };
    agregar(Fecha_Desde, " FECHA>='");
    agregar(Fecha_Hasta, "  FECHA<='");
    agregar(Cuenta_Desde, "  CUENTA>='");
    agregar(Cuenta_Hasta, "  CUENTA<='");
    return c;
}

// The condition is appended exactly as the caller built it.
QString Agenda(const QString& Where) { return QStringLiteral("Select * from mv_agendanovedades ") + Where; }

// Customer consumption is summed and negated. Supplier purchases are summed as they are. The
// condition c goes after the join and before GROUP BY, so it must be empty or begin with WHERE, as
// CondicionRangos gives.
QString Ranking(bool pClientes, const QString& c) {
    if (pClientes)
        return QStringLiteral(
                   " SELECT     dbo.VT_RankingConsumo_Cliente.IdArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION, SUM(dbo.VT_RankingConsumo_Cliente.Consumo) * - 1 AS Cantidad, dbo.VT_RankingConsumo_Cliente.Cuenta FROM         dbo.VT_RankingConsumo_Cliente INNER JOIN  dbo.V_MA_ARTICULOS ON dbo.VT_RankingConsumo_Cliente.IdArticulo = dbo.V_MA_ARTICULOS.IDARTICULO") +
               c +
               QStringLiteral(
                   "  GROUP BY dbo.VT_RankingConsumo_Cliente.IdArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION, dbo.VT_RankingConsumo_Cliente.Cuenta order by dbo.VT_RankingConsumo_Cliente.IdArticulo");
    return QStringLiteral(
               " SELECT     dbo.VT_RankingConsumoCPRA.IdArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION, SUM(dbo.VT_RankingConsumoCPRA.Consumo)  AS Cantidad, dbo.VT_RankingConsumoCPRA.Cuenta FROM         dbo.VT_RankingConsumoCPRA INNER JOIN  dbo.V_MA_ARTICULOS ON dbo.VT_RankingConsumoCPRA.IdArticulo = dbo.V_MA_ARTICULOS.IDARTICULO") +
           c +
           QStringLiteral(
               "  GROUP BY dbo.VT_RankingConsumoCPRA.IdArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION, dbo.VT_RankingConsumoCPRA.Cuenta order by dbo.VT_RankingConsumoCPRA.IdArticulo");
}

QString Cheques(bool pClientes, const QString& Where) {
    // Customer pages read received cheques and supplier pages read issued cheques. The bank
    // description comes from a correlated subquery on the chosen view.
    const QString v = pClientes ? QStringLiteral("V_CHEQUESRECIBIDOS") : QStringLiteral("V_ChequesEntregados");
    // IDCOMPROBANTE is rebuilt by joining branch, number and letter, so the row can link to its
    // voucher the same way the voucher list does.
    return QStringLiteral("SELECT fecha,IDBANCO,(SELECT DESCRIPCION FROM V_TA_BANCOS WHERE V_TA_BANCOS.IDBANCO = ") +
           v +
           QStringLiteral(
               ".IDBANCO ) AS DESCR_BANCO,NROCOMPROBANTEBANCARIO,IMPORTE,TC,SUCURSAL+NUMERO+ LETRA as IDCOMPROBANTE ,DETALLE AS COMENTARIOS,VENCIMIENTO, CuentaOrigen, unegocio, clearing FROM ") +
           v + QStringLiteral(" ") + Where + QStringLiteral(" ORDER BY FECHA DESC");
}

// The condition appears twice, once in each half of the UNION: the D half sums debits and the H
// half sums credits. sin picks WHERE or AND for the side filter. For example, an empty condition
// gives " WHERE ([DEBE-HABER] = 'D') ". The outer GROUP BY then folds both halves into one row per
// type.
QString TotalesPorComprobante(const QString& c) {
    const bool sin = c.isEmpty();
    return QStringLiteral(
               "SELECT TOP 100 PERCENT A.TC, dbo.VT_TA_Cpte.DESCRIPCION, SUM(A.TOTDEBE) AS TOTDEBE, SUM(A.TOTHABER) AS TOTHABER ") +
           QStringLiteral("FROM (SELECT     TC, SUM(IMPORTE) AS TOTDEBE, 0 AS TOTHABER From dbo.MV_ASIENTOS ") +
           QStringLiteral(" ") + c +
           (sin ? QStringLiteral(" WHERE ([DEBE-HABER] = 'D') ") : QStringLiteral(" AND ([DEBE-HABER] = 'D') ")) +
           QStringLiteral("GROUP BY TC ") + QStringLiteral("Union ") +
           QStringLiteral("SELECT     TC, 0 AS TOTDEBE, SUM(IMPORTE) AS TOTHABER ") +
           QStringLiteral("From dbo.MV_ASIENTOS ") + QStringLiteral("  ") + c +
           (sin ? QStringLiteral("  WHERE ([DEBE-HABER] = 'H') ") : QStringLiteral("  AND ([DEBE-HABER] = 'H') ")) +
           QStringLiteral("GROUP BY TC) A INNER JOIN ") +
           QStringLiteral("dbo.VT_TA_Cpte ON A.TC = dbo.VT_TA_Cpte.CODIGO ") +
           QStringLiteral("GROUP BY A.TC, dbo.VT_TA_Cpte.DESCRIPCION ORDER BY A.TC");
}

// CCRES lists only vouchers with a balance other than 0, adding that clause with the same
// WHERE/AND rule. CCDET lists the account movements ordered by account. Any other Tipo gives an
// empty statement.
QString DeudaCuentas(const QString& Tipo, const QString& condicion) {
    if (Tipo == QLatin1String("CCRES")) {
        QString c = condicion;
        c += c.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        c += QStringLiteral("  Saldo<> 0");
        return QStringLiteral(
                   "SELECT FECHA,TC, COMPROBANTE ,SALDO AS IMPORTE,DETALLE,VENCIMIENTO,a.IDVENDEDOR,CUENTA FROM VE_CPTES_SALDOS_TODOS a inner join vt_clientes b on a.cuenta = b.codigo  ") +
               c;
    }
    if (Tipo == QLatin1String("CCDET"))
        return QStringLiteral(
                   "SELECT FECHA,TC,COMPROBANTE,IMPORTE,DETALLE,VENCIMIENTO,a.IDVENDEDOR, a.CUENTA FROM VE_CTACTE a inner join vt_clientes b on a.cuenta = b.codigo ") +
               condicion + QStringLiteral(" order by a.Cuenta,FECHA,TC,COMPROBANTE");
    return QString();
}

}  // namespace sql_listas

namespace {

using namespace pagina;

// Shared cell end and detail-table opening for the pages below.
const QString kFin = QStringLiteral("</TD>");
const QString kTablaDetalles = QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>");

// The customer-relations pages share their frame: head "C.R.M.", the title
// band, and the body `cuerpo` writes.
class EscritorCRM : public EscritorLista {
public:
    // The body callback gets the writer itself. The using declarations make the inherited helpers
    // callable from the callbacks, which live outside the class.
    EscritorCRM(const QString& archivo, const clsConsCptesVtas& paginas, QString titulo,
                std::function<void(EscritorCRM&)> cuerpo)
        : EscritorLista(archivo, paginas), titulo_(std::move(titulo)), cuerpo_(std::move(cuerpo)) {}

    // The pieces the pages use.
    using EscritorLista::AbrirConFilas;
    using EscritorLista::BandaTitulo;
    using EscritorLista::C;
    using EscritorLista::CerrarArchivo;
    using EscritorLista::Eventos;
    using EscritorLista::Filas;
    using EscritorLista::Linea;
    using EscritorLista::Lineas;
    using EscritorLista::PasoControlado;
    using EscritorLista::R;
    using EscritorLista::T;
    // Holds the title given to Escribir. The bodies use it for their title band, and the start
    // page passes none.
    const QString& TituloPagina() const { return titulo_; }

protected:
    // The head is the same for every page. The body writes everything after it, including closing
    // the file.
    void Cuerpo() override {
        Cabecera(QStringLiteral("C.R.M."));
        cuerpo_(*this);
    }

private:
    QString titulo_;
    std::function<void(EscritorCRM&)> cuerpo_;
};

// Runs the whole page inside Generar. Because of that, the body lambdas, which capture their
// caller's locals by reference, finish before those locals go out of scope.
void Escribir(const clsConsCptesVtas& p, const QString& archivo, const QString& titulo,
              std::function<void(EscritorCRM&)> cuerpo) {
    EscritorCRM e(archivo, p, titulo, std::move(cuerpo));
    e.Generar();
}

// Wraps BuscarValor with the same fixed trailing arguments the voucher list uses for currencies.
// Only the table, value, column and key change.
QString Buscar(const QString& tabla, const QString& valor, const QString& columna, const QString& clave) {
    return Datos().BuscarValor(tabla, valor, columna, clave, 8, QString(), true, false);
}

// A list of rows written one line each after the pending events were let
// through, then "</TABLE>"; nothing when the statement has no row.
void ListaSimple(EscritorCRM& e, const std::function<QString()>& sql,
                 const std::function<QString(const RecordsetPtr&)>& linea) {
    RecordsetPtr rs;
    // The rows and the closing "</TABLE>" are written only when the statement returned rows.
    if (e.AbrirConFilas(rs, sql)) {
        e.Filas(rs, [&] {
            // Lets events through before each row, since the row lambdas can run lookups.
            e.Eventos();
            e.Linea(linea(rs));
        });
        e.PasoControlado([&] { e.Linea(QStringLiteral("</TABLE>")); });
    }
}

}  // namespace

// Writes the agenda page. An INSERTAR link comes before the captions, and the rows come from
// mv_agendanovedades filtered by the caller's Where.
void clsConsCptesVtas::writeHTML2(const QString& strNombreArchivo, const QString& Titulo, const QString& /*Subtitulo*/,
                                  const QString& Where) {
    Escribir(*this, strNombreArchivo, Titulo, [&](EscritorCRM& e) {
        e.BandaTitulo(e.TituloPagina());
        e.Lineas({kTablaDetalles,
                  QStringLiteral("<TD CLASS=TableRow2><B><A HREF=") + DireccionInsertar() +
                      QStringLiteral(">  INSERTAR</TD></B>"),
                  QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Asignado a</TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Cuenta</TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Novedad </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Detalle </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Usuario </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Numero </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Estado </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> ID </TD>"), QStringLiteral("</TR>")});
        ListaSimple(
            e, [&] { return sql_listas::Agenda(Where); },
            [&](const RecordsetPtr& rs) {
                // The date is written with seconds. A Null FechaHora leaves the cell empty.
                const QVariant fh = Utilidades().ValorCampo(e.C(rs, QStringLiteral("FechaHora")));
                QString fecha;
                if (!EsNulo(fh)) fecha = ValorFecha(fh).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                // Each row runs three lookups for the account, task and status descriptions, so a
                // long agenda costs three extra queries per row.
                const QString cuenta =
                    Buscar(QStringLiteral("MA_CUENTAS"), TextoCampo(e.R(rs), QStringLiteral("Cuenta")),
                           QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
                const QString tarea =
                    Buscar(QStringLiteral("V_TA_TAREAS"), TextoCampo(e.R(rs), QStringLiteral("IdTarea")),
                           QStringLiteral("DESCRIPCION"), QStringLiteral("IDTAREA"));
                const QString estado =
                    Buscar(QStringLiteral("V_TA_STATUS"), TextoCampo(e.R(rs), QStringLiteral("CODIGOESTADO")),
                           QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGOESTADO"));
                const QString td = QStringLiteral("<TD CLASS=TableRow>");
                const QString tdb = QStringLiteral("<TD CLASS=TableRow> ");
                // The cell order follows the captions, and the status cell shows the code followed
                // by its description.
                return td + fecha + kFin + td + e.T(rs, QStringLiteral("Para")) + kFin + td + EscaparHtml(cuenta) +
                       kFin + tdb + EscaparHtml(tarea) + kFin + tdb + e.T(rs, QStringLiteral("Detalle")) + kFin + tdb +
                       e.T(rs, QStringLiteral("Usuario")) + kFin + tdb + e.T(rs, QStringLiteral("Numero")) + kFin +
                       tdb + e.T(rs, QStringLiteral("CODIGOESTADO")) + QStringLiteral(" ") + EscaparHtml(estado) +
                       kFin + tdb + e.T(rs, QStringLiteral("ID")) + kFin + QStringLiteral("</TR>");
            });
        e.CerrarArchivo();
    });
}

// Writes the consumption ranking page. The date and account bounds are turned into the condition
// inside the callback.
void clsConsCptesVtas::writeHTML4(const QString& strNombreArchivo, const QString& Titulo, const QString& /*Subtitulo*/,
                                  const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                  const QString& Cuenta_Hasta) {
    const bool clientes = pClientes;
    Escribir(*this, strNombreArchivo, Titulo, [&](EscritorCRM& e) {
        e.BandaTitulo(e.TituloPagina());
        e.Lineas({kTablaDetalles, QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> Articulo </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Descripcion </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Cantidad </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"), QStringLiteral("</TR>")});
        ListaSimple(
            e,
            [&] {
                return sql_listas::Ranking(
                    clientes, sql_listas::CondicionRangos(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta));
            },
            [&](const RecordsetPtr& rs) {
                const QString td = QStringLiteral("<TD CLASS=TableRow2>");
                // The article code cell links to that article's page.
                return QStringLiteral("<TD CLASS=TableRow2><B><A HREF=") +
                       DireccionArticulo(TextoCampo(e.R(rs), QStringLiteral("IdArticulo"))) + QStringLiteral(">") +
                       e.T(rs, QStringLiteral("IdArticulo")) + QStringLiteral("</TD></B>") + td +
                       e.T(rs, QStringLiteral("DESCRIPCION")) + kFin +
                       QStringLiteral("<TD CLASS=TableRow2 align=right>") + e.T(rs, QStringLiteral("Cantidad")) + kFin +
                       td + e.T(rs, QStringLiteral("Cuenta")) + kFin + QStringLiteral("</TR>");
            });
        e.CerrarArchivo();
    });
}

// Writes the cheque page. pClientes chooses received or issued cheques, and the rows follow the
// caller's Where.
void clsConsCptesVtas::writeHTML3(const QString& strNombreArchivo, const QString& Titulo, const QString& /*Subtitulo*/,
                                  const QString& Where) {
    const bool clientes = pClientes;
    Escribir(*this, strNombreArchivo, Titulo, [&](EscritorCRM& e) {
        e.BandaTitulo(e.TituloPagina());
        e.Lineas({kTablaDetalles, QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Vencimiento </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Banco</TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Nro.Cheque</TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Importe </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Clr </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Tipo </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Comprobante </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Detalle </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
                  QStringLiteral("<TD CLASS=TableCaption> U.Neg </TD>"), QStringLiteral("</TR>")});
        ListaSimple(
            e, [&] { return sql_listas::Cheques(clientes, Where); },
            [&](const RecordsetPtr& rs) {
                const QString td = QStringLiteral("<TD CLASS=TableRow>");
                const QString tdb = QStringLiteral("<TD CLASS=TableRow> ");
                const QString tc = TextoValor(e.C(rs, QStringLiteral("TC")));
                const QString id = TextoValor(e.C(rs, QStringLiteral("IdComprobante")));
                const QString vinculo = QStringLiteral("<TD CLASS=TableRow><B><A HREF=") +
                                        DireccionOrigenSinCuenta(tc, id) + QStringLiteral(">");
                // The eleven cells follow the eleven captions in order. Type and number share one
                // voucher link, as on the voucher list.
                return td + e.T(rs, QStringLiteral("fecha")) + kFin + td + e.T(rs, QStringLiteral("Vencimiento")) +
                       kFin + td + e.T(rs, QStringLiteral("DESCR_BANCO")) + kFin + td +
                       e.T(rs, QStringLiteral("NROCOMPROBANTEBANCARIO")) + kFin + tdb +
                       e.T(rs, QStringLiteral("Importe")) + kFin + tdb + e.T(rs, QStringLiteral("Clearing")) + kFin +
                       vinculo + EscaparHtml(tc) + QStringLiteral("</TD></B>") + vinculo + EscaparHtml(id) +
                       QStringLiteral("</TD></B>") + tdb + e.T(rs, QStringLiteral("comentarios")) + kFin + tdb +
                       e.T(rs, QStringLiteral("CuentaOrigen")) + kFin + tdb + e.T(rs, QStringLiteral("UNegocio")) +
                       kFin + QStringLiteral("</TR>");
            });
        e.CerrarArchivo();
    });
}

// Writes the start page, with no title band. Cual chooses which picture is shown and where it is
// aligned.
void clsConsCptesVtas::writeHTMLInicio(const QString& strNombreArchivo, const QString& Cual) {
    const QString q = QStringLiteral("\"");
    // CarpetaPrograma takes precedence when it is set. Otherwise the program's own folder is used.
    const QString carpeta =
        Utilidades().ConBarra(CarpetaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : CarpetaPrograma);
    Escribir(*this, strNombreArchivo, QString(), [&](EscritorCRM& e) {
        QStringList l;
        // Four empty paragraphs push the heading table down.
        for (int i = 0; i < 4; ++i) l << QStringLiteral("<p>&nbsp;</p>");
        l << QStringLiteral("<table border=") + q + QStringLiteral("0") + q + QStringLiteral(" width=") + q +
                 QStringLiteral("100%") + q + QStringLiteral(" id=") + q + QStringLiteral("table1") + q +
                 QStringLiteral(">")
          << QStringLiteral("<tr>") << QStringLiteral("<td>")
          << QStringLiteral("<p align=") + q + QStringLiteral("center") + q + QStringLiteral("><b><font size=") + q +
                 QStringLiteral("5") + q + QStringLiteral(" color=") + q + QStringLiteral("#FF0000") + q +
                 QStringLiteral(">VEXO GESTIÓN</font></b></td>")
          << QStringLiteral("</tr>") << QStringLiteral("<tr>") << QStringLiteral("<td>")
          << QStringLiteral("<p align=") + q + QStringLiteral("center") + q + QStringLiteral(">Tarvela</td>")
          << QStringLiteral("</tr>") << QStringLiteral("</table>");
        e.Lineas(l);
        // PE, GV and GC show crm.jpg aligned right. Any other value, including an empty one, shows
        // CTRLVENTAS.jpg centred.
        const bool derecha = Cual == QLatin1String("PE") || Cual == QLatin1String("GV") || Cual == QLatin1String("GC");
        // The pictures stand in the "imagenes" folder beside the program.
        const QString ruta = carpeta + QStringLiteral("imagenes/") +
                             (derecha ? QStringLiteral("crm.jpg") : QStringLiteral("CTRLVENTAS.jpg"));
        QString url = ruta;
        if (url.startsWith(QLatin1Char('/'))) url.remove(0, 1);  // "file:///" already holds the root
        url = QStringLiteral("file:///") + url;
        bool existe = false;
        // The existence check uses the plain path, not the URL. When the picture is absent the
        // page simply has no image.
        e.PasoControlado([&] { existe = ExisteRutaArchivo(ruta); });
        if (existe) {
            if (derecha)
                e.Lineas({QStringLiteral("<P><img border=") + q + QStringLiteral("0") + q + QStringLiteral(" src=") +
                          q + url + q + QStringLiteral(" align=") + q + QStringLiteral("right") + q +
                          QStringLiteral("></p>")});
            else
                e.Lineas({QStringLiteral("<P align=center>&nbsp;</p>"),
                          QStringLiteral("<P align=center><img border=") + q + QStringLiteral("0") + q +
                              QStringLiteral(" src=") + q + url + q + QStringLiteral(" align=") + q +
                              QStringLiteral("center") + q + QStringLiteral("></p>")});
        }
        // Closes body and html on its own, since this page has no table or totals that would close
        // them.
        e.Lineas({QStringLiteral("</BODY>"), QStringLiteral("</HTML>")});
        e.CerrarArchivo();
    });
}

// Writes the totals by voucher type. It lists debit, credit and balance per type, followed by a
// totals row.
void clsConsCptesVtas::writeHTML5(const QString& strNombreArchivo, const QString& Titulo, const QString& /*Subtitulo*/,
                                  const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                  const QString& Cuenta_Hasta) {
    Escribir(*this, strNombreArchivo, Titulo, [&](EscritorCRM& e) {
        e.BandaTitulo(e.TituloPagina());
        QString condicion;
        // The condition is built once and reused for both halves of the UNION.
        e.PasoControlado(
            [&] { condicion = sql_listas::CondicionRangos(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta); });
        e.Lineas({QStringLiteral("<TABLE WIDTH=100%>"), QStringLiteral("<TR> "),
                  QStringLiteral("<TD CLASS=TableCaption> TOTAL POR COMPROBANTES </TD>"), QStringLiteral("</TR> "),
                  QStringLiteral("</TABLE>"), QStringLiteral("<TABLE WIDTH=100%>")});
        RecordsetPtr rs;
        // When no rows come back, a NO REGISTRA notice replaces the captions and the totals.
        if (!e.AbrirConFilas(rs, [&] { return sql_listas::TotalesPorComprobante(condicion); })) {
            e.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> TOTAL COMPROBANTES </TD>"),
                      QStringLiteral("</TR> "), QStringLiteral("<TD CLASS=TableRow2> NO REGISTRA </TD>")});
        } else {
            e.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> TC </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Comprobante </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Debe </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Haber </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Saldo </TD>"), QStringLiteral("</TR> ")});
            // Running sums across all types. Each row's balance is its own debit minus credit; for
            // example, debit 100 and credit 40 show 60.
            Moneda debe, haber;
            e.Filas(rs, [&] {
                // A Null amount counts as 0.
                const Moneda d = ValorMoneda(e.C(rs, QStringLiteral("TOTDEBE")));
                const Moneda h = ValorMoneda(e.C(rs, QStringLiteral("TOTHABER")));
                const QString td = QStringLiteral("<TD CLASS=TableRow align=right>");
                const QStringList l{
                    QStringLiteral("<TR> "),
                    QStringLiteral("<TD CLASS=TableRow>") + e.T(rs, QStringLiteral("TC")) + kFin,
                    QStringLiteral("<TD CLASS=TableRow>") + e.T(rs, QStringLiteral("DESCRIPCION")) + kFin,
                    td + e.T(rs, QStringLiteral("TOTDEBE")) + kFin,
                    td + e.T(rs, QStringLiteral("TOTHABER")) + kFin,
                    td + TextoImporte(d - h) + kFin,
                    QStringLiteral("</TR> ")};
                for (const QString& s : l) e.Linea(s);
                debe = debe + d;
                haber = haber + h;
            });
            // The grand balance is the summed debit minus the summed credit. It always equals the
            // sum of the row balances.
            const QString td = QStringLiteral("<TD CLASS=TableRow3 align=right>");
            e.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableRow3>----</TD>"),
                      QStringLiteral("<TD CLASS=TableRow3>Totales</TD>"), td + TextoImporte(debe) + kFin,
                      td + TextoImporte(haber) + kFin, td + TextoImporte(debe - haber) + kFin,
                      QStringLiteral("</TR> ")});
        }
        e.Lineas({QStringLiteral("</TABLE>"), QStringLiteral("<BR> ")});
        e.CerrarArchivo();
    });
}

// Writes the account debt page for Tipo CCRES or CCDET. The account bounds are references, so a
// blank bound is replaced with the default code and that code is also written back into the
// caller's string.
void clsConsCptesVtas::writeHTML6(const QString& strNombreArchivo, const QString& Titulo, const QString& /*Subtitulo*/,
                                  const QString& Fecha_Desde, const QString& Fecha_Hasta, QString& Cuenta_Desde,
                                  QString& Cuenta_Hasta, const QString& Tipo) {
    Escribir(*this, strNombreArchivo, Titulo, [&](EscritorCRM& e) {
        e.PasoControlado([&] {
            if (Cuenta_Desde.trimmed().isEmpty()) Cuenta_Desde = QStringLiteral("112010001");
            if (Cuenta_Hasta.trimmed().isEmpty()) Cuenta_Hasta = QStringLiteral("112019999");
        });
        e.BandaTitulo(e.TituloPagina());
        QString condicion;
        e.PasoControlado(
            [&] { condicion = sql_listas::CondicionRangos(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta); });
        e.Lineas({QStringLiteral("<TABLE WIDTH=100%>"), QStringLiteral("<TR> "),
                  QStringLiteral("<TD CLASS=TableCaption> Detalle de Deuda </TD>"), QStringLiteral("</TR> "),
                  QStringLiteral("</TABLE>"), QStringLiteral("<TABLE WIDTH=100%>")});
        RecordsetPtr rs;
        if (!e.AbrirConFilas(rs, [&] { return sql_listas::DeudaCuentas(Tipo, condicion); })) {
            e.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> Detalle de Deuda </TD>"),
                      QStringLiteral("</TR> "), QStringLiteral("<TD CLASS=TableRow2> NO REGISTRA </TD>")});
        } else {
            e.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Tc </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Comprobante </TD>"),
                      Tipo == QLatin1String("CCRES") ? QStringLiteral("<TD CLASS=TableCaption> Saldo Cpte </TD>")
                                                     : QStringLiteral("<TD CLASS=TableCaption> Importe </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Detalle </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Vencimiento </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Atraso </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Vendedor </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"), QStringLiteral("</TR> ")});
            // One dash cell, repeated to fill the columns around each total.
            const QString guiones = QStringLiteral("<TD CLASS=TableRow3>----</TD>");
            Moneda cuentaTotal, general;
            // Writes the current account's subtotal, adds it to the grand total and resets it. For
            // example, rows of 30 and 20 for one account write 50 and raise general by 50.
            const auto totalCuenta = [&] {
                QStringList l{QStringLiteral("<TR> "), guiones, guiones,
                              QStringLiteral("<TD CLASS=TableRow3>TOTAL</TD>"),
                              QStringLiteral("<TD CLASS=TableRow3 align=right>") + TextoImporte(cuentaTotal) + kFin};
                for (int i = 0; i < 5; ++i) l << guiones;
                l << QStringLiteral("</TR> ");
                e.Lineas(l);
                general = general + cuentaTotal;
                cuentaTotal = Moneda();
            };
            // Rows of one account are grouped by comparing each row's account with the one before.
            // A new group starts only when the account differs from the previous row's, so the
            // grouping depends on the rows of one account coming together. The CCDET statement
            // orders them that way.
            QString anterior, actual;
            for (;;) {
                bool fin = true;
                e.PasoControlado([&] { fin = e.R(rs).Eof(); });
                if (fin) break;
                bool cambia = false;
                e.PasoControlado([&] {
                    anterior = actual;
                    actual = TextoValor(e.C(rs, QStringLiteral("CUENTA")));
                    cambia = anterior != actual;
                });
                if (cambia) {
                    // The first group has no previous account, so no subtotal is written before
                    // it.
                    if (!anterior.isEmpty()) totalCuenta();
                    QString nombre;
                    e.PasoControlado([&] {
                        // Looks up the description of the account for the group heading.
                        nombre = Buscar(QStringLiteral("ma_cuentas"), actual, QStringLiteral("descripcion"),
                                        QStringLiteral("Codigo"));
                    });
                    e.Lineas({QStringLiteral("<TR>"),
                              QStringLiteral("<TD CLASS=TableCaption><B>") + EscaparHtml(actual) + QStringLiteral(" ") +
                                  EscaparHtml(nombre) + QStringLiteral("</B> </TD>"),
                              QStringLiteral("</TR>")});
                }
                e.PasoControlado([&] {
                    const QVariant venc = e.C(rs, QStringLiteral("VENCIMIENTO"));
                    QString atraso;
                    // The delay is the day count DiasEntre gives from the due date to the server's
                    // date. It is left empty when the row has no due date.
                    if (!EsNulo(venc)) atraso = QString::number(DiasEntre(ValorFecha(venc), FechaServidor()));
                    const QString td = QStringLiteral("<TD CLASS=TableRow>");
                    const QString tc = TextoValor(e.C(rs, QStringLiteral("TC")));
                    const QString cpte = TextoValor(e.C(rs, QStringLiteral("COMPROBANTE")));
                    const QStringList l{
                        QStringLiteral("<TR> "),
                        td + e.T(rs, QStringLiteral("FECHA")) + kFin,
                        td + EscaparHtml(tc) + kFin,
                        QStringLiteral("<TD CLASS=TableRow><B><A HREF=") + DireccionOrigenSinCuenta(tc, cpte) +
                            QStringLiteral(">") + EscaparHtml(cpte) + QStringLiteral("</B></TD>"),
                        QStringLiteral("<TD CLASS=TableRow align=right>") + e.T(rs, QStringLiteral("IMPORTE")) + kFin,
                        td + e.T(rs, QStringLiteral("DETALLE")) + kFin,
                        td + e.T(rs, QStringLiteral("VENCIMIENTO")) + kFin,
                        td + atraso + kFin,
                        td + e.T(rs, QStringLiteral("IDVENDEDOR")) + kFin,
                        td + EscaparHtml(actual) + kFin,
                        QStringLiteral("</TR> ")};
                    for (const QString& s : l) e.Linea(s);
                });
                // A Null amount counts as 0.
                e.PasoControlado([&] { cuentaTotal = cuentaTotal + ValorMoneda(e.C(rs, QStringLiteral("IMPORTE"))); });
                // Moving on is its own step, after the row line and the subtotal.
                e.PasoControlado([&] { e.R(rs).MoveNext(); });
            }
            // The last account's subtotal is written here, since no later account change triggers
            // it.
            totalCuenta();
            // Two dash cells and the label put the amount in the fourth cell, under the Importe or
            // Saldo Cpte caption. Five more dash cells fill the remaining columns.
            QStringList l{QStringLiteral("<TR> "), guiones, guiones,
                          QStringLiteral("<TD CLASS=TableRow3>TOTAL GENERAL</TD>"),
                          QStringLiteral("<TD CLASS=TableRow3 align=right>") + TextoImporte(general) + kFin};
            for (int i = 0; i < 5; ++i) l << guiones;
            l << QStringLiteral("</TR> ");
            e.Lineas(l);
        }
        // Ends the table in both cases, with rows or with NO REGISTRA, and then closes the file.
        e.Lineas({QStringLiteral("</TABLE>"), QStringLiteral("<BR> ")});
        e.CerrarArchivo();
    });
}

}  // namespace lumbra
