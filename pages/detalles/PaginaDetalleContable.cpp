/*
 * Builds the accounting-voucher page. The sql_detalle_contable functions produce the SQL texts for
 * a voucher key, and EscritorContable, run by GenerarDetalleContable, opens them in order and
 * writes the HTML lines. When an account is given, ElegirAsiento first reads that account's line
 * into the ClaveAsiento member, and the entry, line and history queries built after it narrow to
 * that key, so clave_ must be filled before they are built. Reads and writes run inside
 * PasoControlado, AbrirConFilas or Filas. The entry recordset asiento_ stays open from
 * ElegirAsiento until the business-unit line reads it.
 */
#include "pages/detalles/PaginaDetalleContable.h"

#include "library/base/Regional.h"
#include "pages/EscritorPagina.h"
#include "pages/MarcoPagina.h"

namespace lumbra {

using namespace pagina;

// Only a non-empty text form of the entry number counts. A key found with a Null number therefore
// leaves Lineas and Historial unnarrowed, while Asiento tests Hallada instead.
bool ClaveAsiento::TieneNumero() const { return !TextoValor(Numero).isEmpty(); }

namespace sql_detalle_contable {

namespace {

// The head fields: EncabezadoAsiento reads fecha, detalle, mes_operativo and NUMERO ASIENTO, and
// the business-unit line reads unegocio and unegociodescripcion.
const QString kCampos = QStringLiteral(
    "fecha,detalle,[NUMERO ASIENTO], mes_operativo, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion");
// Ends in WHERE so that K's condition follows directly. The left outer join keeps entry lines
// whose business unit has no row in V_TA_UnidadNegocio, with an empty description.
const QString kDesde = QStringLiteral(
    " from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= V_TA_UnidadNegocio.codigo "
    "WHERE  ");

// The voucher condition of the entry queries: type and letter found whichever
// form the rows hold them in (right-aligned to four or as typed).
QString K(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra) {
    // Branch and number are compared exactly as passed, unlike Lineas, which fits them to 4 and 8
    // with Ajustado first.
    return CondicionCodigo(QStringLiteral("TC"), iTC) + QStringLiteral(" and sucursal='") + Apostrofes(iSucursal) +
           QStringLiteral("' and numero='") + Apostrofes(iNumero) + QStringLiteral("' and ") +
           CondicionCodigo(QStringLiteral("letra"), iLetra);
}

// Starts with " and " so it extends an already complete WHERE. The entry-number column is a
// parameter because MV_ASIENTOS names it [Numero Asiento] and V_MV_CPTEACCIONES names it
// NumeroAsiento.
QString CondicionClave(const ClaveAsiento& c, const QString& columnaNumero) {
    return QStringLiteral(" and Tipo_Reg = '") + Apostrofes(TextoValor(c.TipoReg)) + QStringLiteral("' and ") +
           IgualNumero(QStringLiteral("Mes_Operativo"), c.Mes) + QStringLiteral(" and ") +
           IgualNumero(columnaNumero, c.Numero);
}

}  // namespace

// The title query is the one shared with the other voucher pages.
QString Titulo(const QString& iTC) { return SqlTituloComprobante(iTC); }

QString LineaCuenta(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                    const QString& iCuenta) {
    // Selects every column, but ElegirAsiento reads only Tipo_Reg, Mes_Operativo and numero
    // asiento of the first row it returns.
    return QStringLiteral(
               "SELECT * from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on "
               "mv_asientos.unegocio= V_TA_UnidadNegocio.codigo WHERE  ") +
           K(iTC, iSucursal, iNumero, iLetra) + QStringLiteral(" and Cuenta = '") + Apostrofes(iCuenta) +
           QStringLiteral("'");
}

QString Asiento(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                const QString& iCuenta, const ClaveAsiento& clave) {
    const QString base = QStringLiteral("SELECT ") + kCampos + kDesde + K(iTC, iSucursal, iNumero, iLetra);
    // Without an account, every line of the voucher qualifies, and the head shows the first row
    // returned.
    if (iCuenta.isEmpty()) return base;
    // The account's line was found, so the head narrows to that line's registration type, month
    // and entry number.
    if (clave.Hallada) return base + CondicionClave(clave, QStringLiteral("[Numero Asiento]"));
    // This is the same condition LineaCuenta just found no row for, so it returns nothing and the
    // page keeps only its head, title and end.
    return base + QStringLiteral(" and Cuenta='") + Apostrofes(iCuenta) + QStringLiteral("' ");
}

QString Lineas(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
               const QString& iCuenta, const ClaveAsiento& clave) {
    // Branch and number are fitted here with Ajustado to widths 4 and 8, while type and letter go
    // through CondicionCodigo, as in K.
    const QString base =
        QStringLiteral("SELECT ") +
        QStringLiteral(
            "CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO, V_TA_BANCOS.IDBANCO, tj_cuotas, "
            "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER],IMPORTE ") +
        QStringLiteral(
            " from MV_ASIENTOS  with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta "
            "left join V_TA_BANCOS on ") +
        QStringLiteral("V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where ") +
        CondicionCodigo(QStringLiteral("TC"), iTC) + QStringLiteral(" and SUCURSAL='") +
        Apostrofes(Ajustado(iSucursal, 4)) + QStringLiteral("' and NUMERO='") + Apostrofes(Ajustado(iNumero, 8)) +
        QStringLiteral("' and ") + CondicionCodigo(QStringLiteral("LETRA"), iLetra);
    // Narrowing needs both an account and an entry number; otherwise all lines of the voucher are
    // listed.
    if (!iCuenta.isEmpty() && clave.TieneNumero())
        return base + CondicionClave(clave, QStringLiteral("[Numero Asiento]"));
    return base;
}

QString Historial(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  const ClaveAsiento& clave) {
    // TC is fitted to 4, and IDCOMPROBANTE is branch, number and letter joined as passed, e.g.
    // "0001" + "00001234" + "A" gives "000100001234A". The opening quote of the id is closed by
    // whichever branch follows.
    const QString base = QStringLiteral("SELECT ") + QStringLiteral("TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER") +
                         QStringLiteral(" from V_MV_CPTEACCIONES  with(nolock) WHERE TC='") +
                         Apostrofes(Ajustado(iTC, 4)) + QStringLiteral("' and IDCOMPROBANTE='") +
                         Apostrofes(iSucursal + iNumero + iLetra);
    // With an entry number, the quote is closed and the history is narrowed to the account's entry
    // through the NumeroAsiento column.
    if (clave.TieneNumero())
        return base + QStringLiteral("' ") + CondicionClave(clave, QStringLiteral("NumeroAsiento"));
    return base + QStringLiteral("'");
}

}  // namespace sql_detalle_contable

namespace {

// A page writer on top of EscritorComprobante, holding the account filter, the page frame that
// writes the head, the entry key found for the account and the open entry recordset.
class EscritorContable : public EscritorComprobante {
public:
    // marco is held by reference and must outlive the writer; GenerarDetalleContable keeps both
    // within one call.
    EscritorContable(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                     const QString& iLetra, const QString& iCuenta, const clsCtrlDiff_HTM& marco, const QDate& hoy,
                     FuncionReportar reportar)
        : EscritorComprobante(archivo, iTC, iSucursal, iNumero, iLetra, hoy, std::move(reportar)),
          cuenta_(iCuenta),
          marco_(marco) {}

protected:
    // Order matters: the head, company band and title are always written, the entry sections only
    // when ElegirAsiento finds a row, and FinPagina in every case.
    void Cuerpo() override {
        PasoControlado([&] { Linea(marco_.getCabeceraHTML(TituloPaginaContable(), false, Hoy())); });
        BandaEmpresa();
        TituloComprobante(sql_detalle_contable::Titulo(tc_));
        if (ElegirAsiento()) {
            EncabezadoAsiento();
            Lineas();
            // The lambda reads clave_ by reference, so the history uses the key ElegirAsiento set.
            SeccionHistorial([&] { return sql_detalle_contable::Historial(tc_, suc_, num_, letra_, clave_); });
            LineaUnidadNegocio(asiento_, QStringLiteral("UNegocio"), QStringLiteral("unegociodescripcion"));
        }
        FinPagina();
    }

private:
    // Fills clave_ from the account's first line when an account is given, then opens the entry
    // head. It returns whether that head has a row.
    bool ElegirAsiento() {
        if (!cuenta_.isEmpty()) {
            RecordsetPtr rs;
            // Opening and reading are separate controlled steps, so each error is answered on its
            // own.
            PasoControlado([&] { rs = Abrir(sql_detalle_contable::LineaCuenta(tc_, suc_, num_, letra_, cuenta_)); });
            PasoControlado([&] {
                if (!HayFila(rs)) return;
                clave_.TipoReg = C(rs, QStringLiteral("Tipo_Reg"));
                clave_.Mes = C(rs, QStringLiteral("Mes_Operativo"));
                clave_.Numero = C(rs, QStringLiteral("numero asiento"));
                // Hallada is set last, after the three key fields have been read.
                clave_.Hallada = true;
            });
        }
        // clave_ is complete at this point, so the Asiento query chooses between its three cases
        // from the key as found.
        return AbrirConFilas(asiento_,
                             [&] { return sql_detalle_contable::Asiento(tc_, suc_, num_, letra_, cuenta_, clave_); });
    }

    // Writes the entry number as month and number zero-padded by prefixing zeros and keeping the
    // right end, e.g. month "3" gives "003".right(2) = "03" and number "1234" gives "00001234",
    // shown as "03-00001234". Longer values keep only their last 2 or 8 characters.
    void EncabezadoAsiento() {
        PasoControlado([&] {
            const QString mes =
                (QStringLiteral("00") + TextoCampo(R(asiento_), QStringLiteral("mes_operativo"))).right(2);
            const QString numero =
                (QStringLiteral("00000000") + TextoCampo(R(asiento_), QStringLiteral("NUMERO ASIENTO"))).right(8);
            Linea(
                QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption >") +
                QStringLiteral("<B>Asiento N°:</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor>") + mes +
                QStringLiteral("-") + numero + QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceracaption><B>Fecha:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceraValor>") + QStringLiteral("&nbsp;") +
                T(asiento_, QStringLiteral("fecha")) + QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceraCaption ><B> Comprobante: </TD><TD class=TableCabeceraValor>") +
                QStringLiteral("&nbsp;") + EscaparHtml(tc_) + QStringLiteral(" ") + EscaparHtml(suc_ + num_ + letra_) +
                QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceraCaption ><B> Concepto: </TD><TD class=TableCabeceraValor>") +
                QStringLiteral("&nbsp;") + T(asiento_, QStringLiteral("detalle")) + QStringLiteral("</TD></tr>"));
        });
        // The closing tag is its own step, so it is still written when the head row step fails and
        // the writer goes on.
        PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Compares the trimmed side marker without regard to case, e.g. " d " matches "D".
    static bool Es(const QString& dh, const char* lado) {
        return dh.trimmed().compare(QLatin1String(lado), Qt::CaseInsensitive) == 0;
    }

    // Lists the entry lines with debit and credit columns and then always writes the sums row.
    // With no lines, that row shows both sums at zero.
    void Lineas() {
        RecordsetPtr rs;
        const bool hay =
            AbrirConFilas(rs, [&] { return sql_detalle_contable::Lineas(tc_, suc_, num_, letra_, cuenta_, clave_); });
        // Both sums are kept in fixed point, from the amounts themselves; a
        // Null amount adds nothing.
        Moneda debe(0), haber(0);
        // The section head and the table close are written only when there are lines; the sums row
        // below is written in either case.
        if (hay) {
            PasoControlado([&] {
                Linea(kAperturaSeccion + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>ASIENTOS </B>") +
                      kTablaAbierta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>CUENTA</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>CHEQUE</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle >CUOTAS</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >DEBE</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >HABER</TD>") + QStringLiteral("</TR>"));
            });
            Filas(rs, [&] {
                // The side marker is read once and used both for the column the amount appears in
                // and for the sum it joins.
                const QString dh = TextoCampo(R(rs), QStringLiteral("DEBE-HABER"));
                const QString importe = T(rs, QStringLiteral("Importe"));
                const QString& celda = kCelda;
                const QString fin = QStringLiteral("</TD>");
                Linea(QStringLiteral("<TR VALIGN=TOP>") + celda + T(rs, QStringLiteral("Cuenta")) + fin + celda +
                      T(rs, QStringLiteral("Descripcion")) + fin + celda +
                      T(rs, QStringLiteral("NROCOMPROBANTEBANCARIO")) + T(rs, QStringLiteral("DescripcionBanco")) +
                      fin + celda + T(rs, QStringLiteral("Vencimiento")) + fin + celda +
                      EscaparHtml(TextoCampo(R(rs), QStringLiteral("TJ_cuotas"))) + fin +
                      QStringLiteral("<TD CLASS=TableRowdETALLE ALIGN=RIGHT>") + (Es(dh, "D") ? importe : QString()) +
                      fin + QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  >") +
                      (Es(dh, "H") ? importe : QString()) + fin + QStringLiteral("</TR>"));
                const Moneda valor = ValorMoneda(C(rs, QStringLiteral("Importe")));
                // Rows marked "D" add to debe; every other row adds to haber.
                if (Es(dh, "D"))
                    debe += valor;
                else
                    haber += valor;
            });
            PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
        }
        // Both sums are written with Moneda::Texto, after all rows have been added.
        PasoControlado([&] {
            Linea(QStringLiteral(
                      "</table></table><br><hr HEIGHT=3 NOSHADE><table width=100% NOSHADE BORDER=0  CELLSPACING=0 "
                      "CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                  QStringLiteral("<td class=TableCABpIE ><B> Suma de Debitos y Creditos: ") +
                  QStringLiteral("&nbsp;").repeated(72) + QStringLiteral(" </B></td>") +
                  QStringLiteral("<td></td> <td></td> <td></td> <td></td> <td class=TableCABpIE align=right>") +
                  debe.Texto() + QStringLiteral("</td>") + QStringLiteral("<td class=TableCABpIE align=right>") +
                  haber.Texto() + QStringLiteral("</td></TR></TABLE> <hr HEIGHT=3 NOSHADE>"));
        });
    }

    // The account filter; when empty, the page shows the voucher's first entry row and all of its
    // lines.
    QString cuenta_;
    const clsCtrlDiff_HTM& marco_;
    // Filled only by ElegirAsiento, and left in its default state when no account is given.
    ClaveAsiento clave_;
    // Opened by ElegirAsiento and read by EncabezadoAsiento and the business-unit line.
    RecordsetPtr asiento_;
};

}  // namespace

void GenerarDetalleContable(const QString& archivo, const QString& iTC, const QString& iSucursal,
                            const QString& iNumero, const QString& iLetra, const QString& iCuenta,
                            const clsCtrlDiff_HTM& marco, const QDate& hoy, FuncionReportar reportar) {
    // The writer exists only for this call, so the reference to marco it keeps never outlives the
    // caller's object.
    EscritorContable e(archivo, iTC, iSucursal, iNumero, iLetra, iCuenta, marco, hoy, std::move(reportar));
    e.Generar();
}

}  // namespace lumbra
