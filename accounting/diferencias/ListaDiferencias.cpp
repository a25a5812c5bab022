/*
 * Writes the HTML list of open NCPE differences. writeHTML packs its parameters into a
 * FiltroDiferencias and passes them to EscribirLista, which runs a PaginaLista page writer. Its
 * Cuerpo writes the heading, the title table and the caption row, then runs SqlListaDiferencias
 * over the filter and writes one table row per record. CondicionListaDiferencias turns the filter
 * into the WHERE clause, adding one AND term for each non-empty field. Level colours and next and
 * previous accounts are handed to clsConsCptesVtas.
 */
#include "accounting/diferencias/ListaDiferencias.h"

#include "accounting/diferencias/DiferenciaPendiente.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/datos/TextoSQL.h"
#include "pages/EscritorPagina.h"
#include "pages/VinculoPagina.h"

namespace lumbra::diferencias {

namespace {

// This is the upper bound of the account range when only the from-account is given.
const QString kQuinceNueves = QStringLiteral("999999999999999");

// A state code of the filter: digits only, since it goes into the statement
// without quotes.
QString CodigoEstado(const QString& codigo) {
    // An empty code is refused, and the unicode check keeps out non-ASCII characters that
    // QChar::isDigit still counts as digits.
    bool ok = !codigo.isEmpty();
    for (QChar c : codigo)
        if (!c.isDigit() || c.unicode() > 127) ok = false;
    // The code is returned as it came; a refused code is handed to ErrorTipos under the routine
    // name "Generar".
    if (!ok) ErrorTipos(QStringLiteral("Generar"));
    return codigo;
}

// The page holds a reference to the frame, so the clsCtrlDiff_HTM must outlive it; EscribirLista
// keeps both inside one call.
class PaginaLista : public pagina::EscritorPagina {
public:
    PaginaLista(const lumbra::clsCtrlDiff_HTM& marco, QString archivo, QString titulo, FiltroDiferencias filtro,
                const QDate& hoy, FuncionReportar reportar)
        : EscritorPagina(std::move(archivo), hoy, std::move(reportar)),
          marco_(marco),
          titulo_(std::move(titulo)),
          filtro_(std::move(filtro)) {}

protected:
    // The steps go in a fixed order: header, title table, detail table, captions, data rows, and
    // then FinPagina, which is reached whether or not the query gave rows.
    void Cuerpo() override {
        PasoControlado([&] { Linea(marco_.getCabeceraHTML(QStringLiteral("CtrlDiff"), false, Hoy())); });
        PasoControlado([&] {
            Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo>"
                                 "<td ALIGN=center >") +
                  EscaparHtml(titulo_) + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
        });
        PasoControlado([&] { Linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>")); });
        static const char* const kCaptions[] = {
            "<TR> ",
            "<TD CLASS=TableCaption> Fecha </TD>",
            "<TD CLASS=TableCaption> Tc Orig </TD>",
            "<TD CLASS=TableCaption> Numero Orig </TD>",
            "<TD CLASS=TableCaption> Cuenta </TD>",
            "<TD CLASS=TableCaption> Nombre </TD>",
            "<TD CLASS=TableCaption align=right> Importe </TD>",
            "<TD CLASS=TableCaption> Cpte </TD>",
            "<TD CLASS=TableCaption> Numero </TD>",
            "<TD CLASS=TableCaption> Estado </TD>",
            "<TD CLASS=TableCaption>  </TD>",
            "<TD CLASS=TableCaption>  </TD>",
            "</TR>",
        };
        // Each caption is written as its own line in array order; the two blank captions head the
        // "Cambiar Estado" and "Modificar" columns.
        for (const char* c : kCaptions) PasoControlado([&] { Linea(QString::fromLatin1(c)); });

        RecordsetPtr rs;
        // The statement is built inside the lambda that AbrirConFilas receives, and rows are
        // written only when it reports success. Each record writes "<TR>" and its cells as two
        // lines.
        if (AbrirConFilas(rs, [&] { return SqlListaDiferencias(filtro_); })) {
            Filas(rs, [&] {
                Linea(QStringLiteral("<TR>"));
                Linea(Fila(rs) + QStringLiteral("</TR>"));
            });
        }
        FinPagina();
    }

private:
    QString Fila(const RecordsetPtr& rs) {
        // fecha and importe come through T and go into the page without EscaparHtml; every other
        // field is read with TextoCampo and escaped when written.
        const QString fecha = T(rs, QStringLiteral("fecha"));
        const QString tco = TextoCampo(R(rs), QStringLiteral("tc_origen"));
        const QString cpteo = TextoCampo(R(rs), QStringLiteral("Cpte_Origen"));
        const QString cuenta = TextoCampo(R(rs), QStringLiteral("cabcuenta"));
        const QString nombre = TextoCampo(R(rs), QStringLiteral("cabnombre"));
        const QString tc = TextoCampo(R(rs), QStringLiteral("tc"));
        const QString suc = TextoCampo(R(rs), QStringLiteral("sucursal"));
        const QString num = TextoCampo(R(rs), QStringLiteral("numero"));
        const QString letra = TextoCampo(R(rs), QStringLiteral("letra"));
        const QString estado = TextoCampo(R(rs), QStringLiteral("ESTADO"));
        const QString celda = QStringLiteral("<TD CLASS=TableRow>");
        const QString fin = QStringLiteral("</TD>");
        // The text closes the opening A tag and starts the white, underlined, bold caption that
        // the two action cells close after their words.
        const QString marcaEnlace = QStringLiteral("><font color=white><U><B>");
        QString l;
        l += celda + fecha + fin;
        l += celda + EscaparHtml(tco) + fin;
        l += celda + QStringLiteral("<A HREF=") + DireccionOrigen(tco, cpteo, cuenta) + QStringLiteral(">") +
             EscaparHtml(cpteo) + fin;
        l += celda + EscaparHtml(cuenta) + fin;
        l += celda + EscaparHtml(nombre) + fin;
        l += QStringLiteral("<TD CLASS=TableRow align=right> ") + T(rs, QStringLiteral("importe")) + fin;
        l += celda + EscaparHtml(tc) + fin;
        // The entry cell links to the entry and shows branch, number and letter, for example
        // "0001-00001234 A".
        l += celda + QStringLiteral("<A HREF=") + DireccionAsientoFilaLista(tc, suc, num, letra, cuenta) +
             QStringLiteral(">") + EscaparHtml(suc) + QStringLiteral("-") + EscaparHtml(num) + QStringLiteral(" ") +
             EscaparHtml(letra) + fin;
        // The query gives ISNULL(Estado,0), so a Null state is shown as 0 here and is also passed
        // to both action links.
        l += QStringLiteral("<TD CLASS=TableRow> ") + EscaparHtml(estado) + fin;
        l += celda + QStringLiteral("<A HREF=") +
             DireccionCambioEstado(estado, tc, suc, num, letra, tco, cpteo, cuenta, nombre) + marcaEnlace +
             QStringLiteral("Cambiar Estado</B></U></font>") + fin;
        l += celda + QStringLiteral("<A HREF=") +
             DireccionModificar(estado, tc, suc, num, letra, tco, cpteo, cuenta, nombre) + marcaEnlace +
             QStringLiteral("Modificar</B></U></font>") + fin;
        return l;
    }

    const lumbra::clsCtrlDiff_HTM& marco_;
    QString titulo_;
    FiltroDiferencias filtro_;
};

}  // namespace

QString CondicionListaDiferencias(const FiltroDiferencias& f) {
    // The fixed part keeps one row per difference, its SECUENCIA 1 header line, and only
    // differences not yet reconciled.
    QString c = QStringLiteral(" where mv_asientos.tc='NCPE'") +
                QStringLiteral(" AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");
    if (!f.Fecha_Desde.isEmpty())
        c += QStringLiteral(" AND mv_asientos.FECHA>='") + Apostrofes(f.Fecha_Desde) + QStringLiteral("'");
    if (!f.Fecha_Hasta.isEmpty())
        c += QStringLiteral(" AND mv_asientos.FECHA<='") + Apostrofes(f.Fecha_Hasta) + QStringLiteral("'");
    // The account range is applied only when a from-account is given; on its own the to-account is
    // ignored. A row matches when either its header account or its line account falls in the
    // range.
    if (!f.Cuenta_Desde.isEmpty()) {
        const QString desde = Apostrofes(f.Cuenta_Desde);
        const QString hasta = f.Cuenta_Hasta.isEmpty() ? kQuinceNueves : Apostrofes(f.Cuenta_Hasta);
        c += QStringLiteral(" AND ((mv_asientos.cabCUENTA>='") + desde + QStringLiteral("'") +
             QStringLiteral(" AND mv_asientos.cabCUENTA<='") + hasta + QStringLiteral("')") +
             QStringLiteral(" OR (mv_asientos.CUENTA>='") + desde + QStringLiteral("'") +
             QStringLiteral(" AND mv_asientos.CUENTA<='") + hasta + QStringLiteral("'))");
    }
    if (!f.NombreLike.isEmpty()) {
        // A name without wildcards must match exactly. Otherwise every "*" becomes "%", so "PERE*"
        // gives like 'PERE%'.
        if (!f.NombreLike.contains(QLatin1Char('*')) && !f.NombreLike.contains(QLatin1Char('%'))) {
            c += QStringLiteral(" AND mv_asientos.cabnombre = '") + Apostrofes(f.NombreLike) + QStringLiteral("'");
        } else {
            QString patron = f.NombreLike;
            patron.replace(QLatin1Char('*'), QLatin1Char('%'));
            c += QStringLiteral(" AND mv_asientos.cabnombre like '") + Apostrofes(patron) + QStringLiteral("'");
        }
    }
    if (!f.Tc_Origen.isEmpty())
        c += QStringLiteral(" AND  ") + CondicionCodigo(QStringLiteral("mv_asientos.tc_origen"), f.Tc_Origen);
    // The origin branch, number and letter are compared with positions 1-4, 5-12 and 13 of
    // cpte_origen, the same split as ClaveOrigen::De.
    if (!f.Suc_Origen.isEmpty())
        c += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,1,4)='") + Apostrofes(f.Suc_Origen) +
             QStringLiteral("'");
    if (!f.Numero_Origen.isEmpty())
        c += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,5,8)='") + Apostrofes(f.Numero_Origen) +
             QStringLiteral("'");
    if (!f.Letra_Origen.isEmpty())
        c += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,13,1)='") + Apostrofes(f.Letra_Origen) +
             QStringLiteral("'");
    // For example, the codes {"1","3"} give " AND ( mv_asientos.estado=1 OR
    // mv_asientos.estado=3)".
    if (!f.Estados.isEmpty()) {
        // One term per element, joined by " OR ", no quotes, no Null term.
        QString lista;
        for (qsizetype i = 0; i < f.Estados.size(); ++i) {
            if (i > 0) lista += QStringLiteral(" OR ");
            lista += QStringLiteral(" mv_asientos.estado=") + CodigoEstado(f.Estados.at(i));
        }
        c += QStringLiteral(" AND (") + lista + QStringLiteral(")");
    }
    return c;
}

QString SqlListaDiferencias(const FiltroDiferencias& f) {
    // The newest differences come first, and a Null Estado is read as 0 under the column name
    // ESTADO.
    return QStringLiteral(
               "Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
               "ISNULL(Estado,0)AS ESTADO from mv_Asientos  with(nolock) ") +
           CondicionListaDiferencias(f) + QStringLiteral(" order by FECHA desc");
}

void clsCtrlDiff_HTM::writeHTML(const QVariant& strNombreArchivo, const QVariant& Titulo, const QVariant& Subtitulo,
                                const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                                const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                                const QStringList& Estados) const {
    // The subtitle is not used; the page is dated today, and the file name and title variants are
    // turned into text.
    Q_UNUSED(Subtitulo);
    FiltroDiferencias f{Fecha_Desde, Fecha_Hasta, Cuenta_Desde,  Cuenta_Hasta, NombreLike,
                        Tc_Origen,   Suc_Origen,  Numero_Origen, Letra_Origen, Estados};
    EscribirLista(TextoValor(strNombreArchivo), TextoValor(Titulo), f, QDate::currentDate());
}

void clsCtrlDiff_HTM::EscribirLista(const QString& archivo, const QString& titulo, const FiltroDiferencias& filtro,
                                    const QDate& hoy, FuncionReportar reportar) const {
    // Without a caller's reporter, failures go to the data layer's ReportarError with code 18 and
    // the routine's name.
    if (!reportar)
        reportar = [](const ErrorLibreria& e, const QString& rutina) { return Datos().ReportarError(e, 18, rutina); };
    PaginaLista p(*this, archivo, titulo, filtro, hoy, std::move(reportar));
    p.Generar();
}

// The same rule as the voucher view's page class: one implementation.
QString clsCtrlDiff_HTM::ObtenerColorNivel(const QString& Cuenta) const {
    return clsConsCptesVtas().ObtenerColorNivel(Cuenta);
}
qint16 clsCtrlDiff_HTM::ObtenerProximaCuenta(const QString& Cuenta) const {
    return clsConsCptesVtas().ObtenerProximaCuenta(Cuenta);
}
qint16 clsCtrlDiff_HTM::ObtenerAnteriorCuenta(const QString& Cuenta) const {
    return clsConsCptesVtas().ObtenerAnteriorCuenta(Cuenta);
}

}  // namespace lumbra::diferencias
