// The payment-means column of a receipt or payment print row, and the
// retention-account checks.
#include "printing/recibos/ReciboInterno.h"
#include "printing/recibos/Recibos.h"

#include "accounting/numeracion/CuentasContables.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"

namespace lumbra {

namespace {
// Gives back codigo unchanged when at least one MA_CUENTAS row has that code and the MedioDePago
// given, else "". The code is escaped with Apostrofes, while medio goes into the statement as
// passed. An empty code answers "" before any query.
QString CuentaConMedio(const QString& codigo, const char* medio) {
    if (codigo.isEmpty()) return QString();
    clsDatos& d = Datos();
    RecordsetPtr rs =
        d.AbrirRecordset(QStringLiteral("select * from ma_cuentas where codigo = '") + Apostrofes(codigo) +
                             QStringLiteral("' and MedioDePago = '") + QLatin1String(medio) + QLatin1Char('\''),
                         0, 1);
    // A null recordset and an empty result both count as no match. The recordset is closed before
    // returning, so only the match itself leaves this function.
    const bool hay = rs && !rs->Eof();
    d.CerrarRecordset(rs);
    return hay ? codigo : QString();
}
}  // namespace

// Callers compare the answer with the account they passed. An equal answer marks the account as
// that kind of retention; "" marks it as not one.
QString ObtenerCuentaRetIVA(const QString& codigo) { return CuentaConMedio(codigo, "RI"); }
QString ObtenerCuentaRetGanancias(const QString& codigo) { return CuentaConMedio(codigo, "RG"); }
QString ObtenerCuentaRetIIBB(const QString& codigo) { return CuentaConMedio(codigo, "RB"); }
QString ObtenerCuentaRetOtra(const QString& codigo) { return CuentaConMedio(codigo, "RO"); }

namespace recibos {

namespace {

// The kind each payment line is sorted into. Ninguna passes over the line, Retencion ends the call
// without cells, and the other three write the means columns.
enum class Clase { Ninguna, Retencion, Efectivo, Cheque, Tarjeta };

// Rounds to two decimals before formatting, and the pattern has no thousands grouping. For
// example, 1234,567 becomes 1234,57 with no separator in 1234.
QString TextoImporte(Moneda importe) { return FormatearNumero(importe.Redondear(2), QStringLiteral("########0.00")); }

}  // namespace

// Starts at medios' current record and handles at most one record that has a kind. It passes over
// records of no kind with MoveNext, and returns without moving on after a retention, a discount or
// a written means. The caller must advance medios before the next call, or the same record is
// counted again. At Eof it returns with fila untouched.
void CargarMedioPago(EstadoRecibo& e, Recordset& medios, const QString& cuentaAplicado, FilaImpresion& fila) {
    clsUtilidades& u = Utilidades();
    while (!medios.Eof()) {
        const QString cuenta = TextoCampo(medios, "Cuenta");
        // The amount is read as text and converted with ValorMoneda.
        const Moneda importe = u.ValorMoneda(TextoCampo(medios, "Importe"));
        QString descripcion;

        // The line belongs to the account of the call: a payment's own account
        // is not one of its means.
        bool deLaCuenta = false;
        // The first test needs a non-empty call account that equals both the line's account and
        // the current applied voucher's account. The second test fills descripcion as a side
        // effect.
        if (!e.Cuenta.isEmpty() && IgualTexto(cuenta, e.Cuenta) && IgualTexto(cuentaAplicado, cuenta))
            deLaCuenta = true;
        else if (EsCuentaEfectivo(QString(), descripcion, cuenta) && IgualTexto(cuenta, e.Cuenta))
            deLaCuenta = true;

        // Changes e for the rest of the call. Once a line of another account is seen, a discount
        // account equal to the call's account is dropped, so later lines of that account are not
        // taken as discounts.
        if (!deLaCuenta && IgualTexto(e.CuentaDescuento, e.Cuenta)) e.CuentaDescuento.clear();

        // Only the first non-blank Detalle is kept, because e.Concepto persists across calls.
        if (e.Concepto.trimmed().isEmpty()) e.Concepto = TextoCampo(medios, "Detalle").trimmed();

        Clase clase = Clase::Ninguna;
        // The checks run in this order and the first match wins: other retention, VAT, gross
        // income, income tax, discount, cash, then cheque, debit or card. Each retention check
        // queries MA_CUENTAS. For an other retention, the setting CTA_RET_OTRA_<account> equal to
        // "SU" in any case (for example "su") sends the amount to the SUSS total instead.
        if (IgualTexto(cuenta, ObtenerCuentaRetOtra(cuenta))) {
            if (Cfg(QStringLiteral("CTA_RET_OTRA_") + cuenta).compare(QLatin1String("SU"), Qt::CaseInsensitive) == 0)
                e.TotalRetSUSS += importe;
            else
                e.TotalRetOtras += importe;
            clase = Clase::Retencion;
        } else if (IgualTexto(cuenta, ObtenerCuentaRetIVA(cuenta))) {
            e.TotalRetIVA += importe;
            clase = Clase::Retencion;
        } else if (IgualTexto(cuenta, ObtenerCuentaRetIIBB(cuenta))) {
            e.TotalRetIIBB += importe;
            clase = Clase::Retencion;
        } else if (IgualTexto(cuenta, ObtenerCuentaRetGanancias(cuenta))) {
            e.TotalRetGanancias += importe;
            clase = Clase::Retencion;
        } else if (IgualTexto(cuenta, e.CuentaDescuento)) {
            e.TotalDescuentos += importe;
            clase = Clase::Retencion;
        } else if (EsCuentaEfectivo(QString(), descripcion, cuenta) && !deLaCuenta) {
            clase = Clase::Efectivo;
        } else {
            // Every check runs, as each leaves the account's description.
            QString codigo = cuenta;
            const bool cheque = EsCuentaCheque(QString(), descripcion, cuenta);
            const bool banco = EsCuentaBancoCheque(QString(), codigo, QString(), descripcion);
            // codigo is reset to the line's account, so the debit check sees the account whatever
            // the bank-cheque check left in codigo.
            codigo = cuenta;
            const bool debito = EsCuentaDebito(QString(), codigo, QString(), descripcion);
            // A cheque or bank cheque counts whatever deLaCuenta holds. Debit and card count only
            // for lines of other accounts. The card check runs only when no cheque kind matched,
            // and it then leaves its own description.
            if (cheque || banco || (debito && !deLaCuenta))
                clase = Clase::Cheque;
            else if (EsCuentaTarjeta(QString(), descripcion, cuenta) && !deLaCuenta)
                clase = Clase::Tarjeta;
        }

        switch (clase) {
            // Moves to the next record and restarts the loop, skipping the common cells below.
            case Clase::Ninguna: medios.MoveNext(); continue;
            // Returns without MoveNext and without COLUMNA8, COLUMNA10 or TotalMediosPago.
            case Clase::Retencion: return;
            case Clase::Efectivo: fila.Poner(QStringLiteral("COLUMNA4"), descripcion); break;
            case Clase::Cheque: {
                QString titulo = descripcion;
                // The suffix is joined with no space, so a description "Cheques" prints as
                // "Cheques(Propio)".
                if (medios.Fields("ChPropio").Value().toBool()) titulo += QStringLiteral("(Propio)");
                fila.Poner(QStringLiteral("COLUMNA4"), titulo);
                QString numero = TextoCampo(medios, "NROCOMPROBANTEBANCARIO").toUpper();
                const QString cuit = TextoCampo(medios, "tj_observaciones").trimmed();
                // The drawer's CUIT is added only when the call asks for it and the field is not
                // blank. For example, number "A1" with CUIT "20-1" becomes "A1 (" plus the
                // QuitarCaracter result plus ")".
                if (e.IncluirCuitLibrador && !cuit.isEmpty())
                    numero += QStringLiteral(" (") + u.QuitarCaracter(cuit, QStringLiteral("-"), QStringLiteral("/")) +
                              QLatin1Char(')');
                fila.Poner(QStringLiteral("COLUMNA5"), numero);
                const QString banco = TextoCampo(medios, "IdBanco");
                // Prints the bank code, a dash and the bank's DESCRIPCION from V_TA_BANCOS.
                fila.Poner(QStringLiteral("COLUMNA6"),
                           banco + QLatin1Char('-') +
                               e.datos.BuscarValor(QStringLiteral("V_TA_BANCOS"), banco, QStringLiteral("DESCRIPCION"),
                                                   QStringLiteral("IDBANCO"), 8, QString(), true, false));
                fila.Poner(QStringLiteral("COLUMNA7"), TextoCampo(medios, "Vencimiento"));
                break;
            }
            case Clase::Tarjeta: {
                fila.Poner(QStringLiteral("COLUMNA4"), descripcion);
                fila.Poner(QStringLiteral("COLUMNA5"), TextoCampo(medios, "TJ_NroCupon").toUpper());
                // No member number: the cell stays Null.
                if (!medios.Fields("TJ_NroSocio").EsNulo())
                    fila.Poner(QStringLiteral("COLUMNA6"),
                               QStringLiteral("Socio: ") + TextoCampo(medios, "TJ_NroSocio"));
                // The text starts with a space before the instalment count.
                fila.Poner(QStringLiteral("COLUMNA7"),
                           QStringLiteral(" N\u00BA Cuotas ") + TextoCampo(medios, "TJ_cuotas"));
                break;
            }
        }
        // Common to cash, cheque and card. Only these kinds add to TotalMediosPago, so retentions
        // and discounts stay out of the means total.
        fila.Poner(QStringLiteral("COLUMNA8"), TextoImporte(importe));
        fila.Poner(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
        e.TotalMediosPago += importe;
        return;
    }
}

}  // namespace recibos
}  // namespace lumbra
