/*
 * Builds and saves the entry that settles a pending difference. PropuestaDeDiferencia reads the
 * difference's stored lines into a PropuestaAsiento, and ProponerAsiento hands it to the entry
 * form. The form's script comes back to GrabarAsientoNuevo with placeholders, which
 * CompletarNumeros fills. GrabarAsientoNuevo opens a transaction, locks and fingerprints the
 * difference's rows, and picks a free voucher number. It then runs the settlement statements and
 * the filled script as one batch before committing. The `huella` it receives must come from
 * HuellaDiferencia, read when editing began, or the save stops with the concurrency message.
 */
#include "accounting/diferencias/AsientoNuevo.h"

#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/DiferenciaPendiente.h"
#include "accounting/numeracion/Numeracion.h"
#include "frame/Configuracion.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"

namespace lumbra::diferencias {

namespace {

// A null column becomes an empty string without going through TextoValor.
QString Texto(Recordset& rs, const char* campo) {
    const QVariant v = rs.Fields(campo).Value();
    return v.isNull() ? QString() : TextoValor(v);
}

// The difference's key as the columns store it.
QString ClaveDiferencia(const VinculoPagina& v) {
    // TC and letter go through Codigo4 so they match the stored four-character form, and every
    // value has its apostrophes doubled. The text starts with " WHERE ", so callers append it
    // right after the table name.
    return QStringLiteral(" WHERE TC ='") + Apostrofes(Codigo4(v.TC)) + QStringLiteral("' AND SUCURSAL = '") +
           Apostrofes(v.Sucursal) + QStringLiteral("' AND NUMERO ='") + Apostrofes(v.Numero) +
           QStringLiteral("' AND LETRA ='") + Apostrofes(Codigo4(v.Letra)) + QStringLiteral("'");
}

// Zero-pads to eight digits, so 42 gives "00000042". A nine-digit value stays nine characters
// long, and GrabarAsientoNuevo then rejects it.
QString Numero8(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

}  // namespace

PropuestaAsiento PropuestaDeDiferencia(clsDatos& datos, const VinculoPagina& v) {
    PropuestaAsiento p;
    RecordsetPtr rs = datos.AbrirRecordset(
        QStringLiteral("SELECT * FROM MV_ASIENTOS") + ClaveDiferencia(v) + QStringLiteral(" ORDER BY SECUENCIA"), 0, 1);
    Moneda cabecera, iva;
    // One pass in SECUENCIA order does two jobs. Every line marked kMarcaIVA adds its amount to
    // the VAT total, and the first line whose Secuencia is 1 supplies the header values. One line
    // can do both.
    while (rs && !rs->Eof()) {
        if (Texto(*rs, "NroCAI").trimmed().compare(kMarcaIVA, Qt::CaseInsensitive) == 0)
            iva += ValorMoneda(rs->Fields("Importe").Value());
        if (!p.Hallada && ValorMoneda(rs->Fields("Secuencia").Value()) == Moneda(1)) {
            p.Hallada = true;
            p.Diferencia = v;
            p.Diferencia.Tipo = TipoVinculo::Ninguno;
            p.Diferencia.TipoOrigen = Texto(*rs, "Tc_Origen").trimmed();
            p.Diferencia.CpteOrigen = Texto(*rs, "Cpte_Origen");
            p.Diferencia.Cuenta = Texto(*rs, "CabCuenta");
            p.Diferencia.CabNombre = Texto(*rs, "CabNombre");
            p.Diferencia.Estado = QString::number(ValorMoneda(rs->Fields("Estado").Value()).Entero());
            // The credit side ("H", any case, blanks ignored) makes the proposal a debit note.
            p.NDPR = Texto(*rs, "DEBE-HABER").trimmed().compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0;
            cabecera = ValorMoneda(rs->Fields("Importe").Value());
            p.TasaIVA = Texto(*rs, "LIVA_ALICIVA").trimmed();
            p.UnegFac = Texto(*rs, "UNegocio").trimmed();
            bool ok = false;
            const QDateTime f = ValorFecha(rs->Fields("Fecha").Value(), &ok);
            // An unreadable date leaves Fecha empty instead of failing the proposal.
            if (ok) p.Fecha = TextoFechaCorta(f.date());
        }
        rs->MoveNext();
    }
    if (rs) datos.CerrarRecordset(rs);
    // Without a header line only Hallada = false is meaningful, and every amount keeps its
    // default.
    if (!p.Hallada) return p;
    // The net difference: the supplier's amount without its VAT line; the
    // rate from the stored lines when the header does not carry it.
    p.ImporteFCC = cabecera - iva;
    p.ImporteOC = Moneda(0);
    // The rate is derived only when the header's rate reads as 0. A header of 1210 with VAT lines
    // totalling 210 gives a net of 1000 and a rate of 210 * 100 / 1000 = 21, rounded to two
    // decimals.
    if (ValorMoneda(p.TasaIVA) == Moneda(0) && p.ImporteFCC != Moneda(0) && iva != Moneda(0))
        p.TasaIVA = (iva * Moneda(100) / p.ImporteFCC).Redondear(2).Texto();
    p.Concepto = QStringLiteral("Regulariza NCPE ") + v.Sucursal.trimmed() + QLatin1Char('-') + v.Numero.trimmed() +
                 QLatin1Char(' ') + v.Letra.trimmed();
    return p;
}

// The rate, business unit, origin and date are set before GenerarNDPRoNCPE, so the generated entry
// is built with them.
void ProponerAsiento(AsientoNCPE& a, const PropuestaAsiento& p) {
    a.F.TasaIVA = p.TasaIVA;
    a.F.UnegFac = p.UnegFac;
    a.F.Tc_O = p.Diferencia.TipoOrigen;
    a.F.Cpte_O = p.Diferencia.CpteOrigen;
    a.FechaFac = p.Fecha;
    a.GenerarNDPRoNCPE(p.NDPR, p.ImporteFCC, p.ImporteOC, p.Diferencia.Cuenta, p.Concepto);
}

QString CompletarNumeros(const QString& sqlTemp, const QString& numero, const QString& asiento) {
    QString r = sqlTemp;
    // Only placeholders enclosed in apostrophes are replaced. The voucher number stays a quoted
    // literal, with its own apostrophes doubled.
    r.replace(QLatin1Char('\'') + kMarcaNumero + QLatin1Char('\''),
              QLatin1Char('\'') + Apostrofes(numero) + QLatin1Char('\''));
    // The quotes are replaced along with the entry placeholder, so the column receives a bare
    // integer: " 15" becomes 15.
    r.replace(QLatin1Char('\'') + kMarcaAsiento + QLatin1Char('\''), QString::number(ValorMoneda(asiento).Entero()));
    return r;
}

QStringList SentenciasRegularizacion(const VinculoPagina& v, bool ladoHaber) {
    QStringList s;
    s << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=4") + ClaveDiferencia(v);
    // Only the second statement of BorradoModificacion's origin path is taken: the MV_APLICACION
    // delete. Its first statement, the MV_ASIENTOS delete, is left out, so the difference's rows
    // stay, set to state 4 by the statement before.
    s << BorradoModificacion(v, true).value(1);
    if (ladoHaber) {
        // On the credit side, the origin voucher's lines for this supplier account go back to
        // state 0.
        const ClaveOrigen o = ClaveOrigen::De(v.CpteOrigen);
        s << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0 WHERE tc='") + Apostrofes(Codigo4(v.TipoOrigen)) +
                 QStringLiteral("' and sucursal='") + Apostrofes(o.Sucursal) + QStringLiteral("' and numero='") +
                 Apostrofes(o.Numero) + QStringLiteral("' and letra='") + Apostrofes(Codigo4(o.Letra)) +
                 QStringLiteral("'  and CabCuenta = '") + Apostrofes(v.Cuenta) + QStringLiteral("'");
    }
    return s;
}

ResultadoAsientoNuevo GrabarAsientoNuevo(clsDatos& datos, FormularioAsiento& f, const VinculoPagina& v,
                                         const QString& huella) {
    ResultadoAsientoNuevo r;
    Conexion& cn = datos.ConexionActiva();
    auto primerError = [&] {
        const auto& e = cn.Errors();
        return e.isEmpty() ? QString() : e.first().Descripcion;
    };
    auto deshacer = [&] { datos.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION")); };
    // Runs one statement. On failure it records the first connection error (or a fixed text when
    // there is none) and rolls back, so callers only return r.
    auto ejecutar = [&](const QString& sql) {
        if (datos.Ejecutar(sql)) return true;
        r.Error = primerError();
        if (r.Error.isEmpty()) r.Error = QStringLiteral("La base de datos rechazó una sentencia del asiento.");
        deshacer();
        return false;
    };

    // BEGIN does not go through ejecutar, because when it fails there is no transaction to roll
    // back.
    if (!datos.Ejecutar(QStringLiteral("BEGIN TRANSACTION"))) {
        r.Error = primerError();
        return r;
    }
    // The difference's rows stay locked until the end: a second user waits
    // and then finds them changed.
    if (!ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=ESTADO") + ClaveDiferencia(v))) return r;
    try {
        // The fingerprint is read after the lock, so no other transaction can change these rows
        // between this comparison and the commit.
        if (HuellaDiferencia(datos, v.TC, v.Sucursal, v.Numero, v.Letra) != huella) {
            r.Error = MensajeConcurrencia();
            deshacer();
            return r;
        }
        // The voucher number: the one proposed while it is still free, else
        // the numbering's next one, past every number already stored.
        const QString sucursal = f.Suc.trimmed(), letra = f.letra.trimmed();
        auto usado = [&](const QString& numero) {
            RecordsetPtr rs = datos.AbrirRecordsetParametros(
                QStringLiteral(
                    "SELECT COUNT(*) AS N FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?"),
                {Codigo4(f.TC), sucursal, numero, Codigo4(letra)});
            const bool hay = rs && !rs->Eof() && ValorMoneda(rs->Fields("N").Value()) != Moneda(0);
            if (rs) datos.CerrarRecordset(rs);
            return hay;
        };
        QString numero = f.NumeroPropuesto.trimmed();
        if (numero.isEmpty() || usado(numero)) {
            QString suc = sucursal, num, let = letra;
            bool modifica = false;
            Obtener_Nro_Comprobante(f.TC, suc, num, let, modifica, true, QString(),
                                    ConfiguracionGlobal.UnidadNegocioUsuario, false);
            // The numbering's proposal is only a starting point. Below 1 it becomes 1, and it then
            // advances while the number is stored. For example, 40 with 40 and 41 already stored
            // ends at "00000042".
            qint64 n = ValorMoneda(num).Entero();
            if (n < 1) n = 1;
            while (usado(Numero8(n))) ++n;
            numero = Numero8(n);
        }
        // Throwing here lands in the catch below, which rolls back just as it does for library
        // errors raised by the fingerprint or number queries.
        if (numero.size() > 8 || ValorMoneda(f.Asiento).Entero() < 1)
            throw ErrorLibreria{ErrTipos,
                                QStringLiteral("Número de comprobante o de asiento no válido: ") + numero +
                                    QLatin1Char(' ') + f.Asiento,
                                QStringLiteral("GrabarAsientoNuevo")};
        r.Numero = numero;
    } catch (const ErrorLibreria& e) {
        r.Error = e.Descripcion;
        deshacer();
        return r;
    }
    QString lote;
    const QString crlf = QStringLiteral("\r\n");
    const bool ladoHaber = f.Lado.compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0;
    // Everything after the checks goes as one CRLF-separated batch: the settlement, then the new
    // entry's script, then its state.
    for (const QString& s : SentenciasRegularizacion(v, ladoHaber)) lote += s + crlf;
    lote += CompletarNumeros(f.SqlTemp, r.Numero, f.Asiento) + crlf;
    // The new difference is pending review: its state stored as 0, so that
    // the list's state filter finds it (a null state matches no filter).
    lote += QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0 WHERE TC ='") + Apostrofes(Codigo4(f.TC)) +
            QStringLiteral("' AND SUCURSAL = '") + Apostrofes(f.Suc.trimmed()) + QStringLiteral("' AND NUMERO ='") +
            Apostrofes(r.Numero) + QStringLiteral("' AND LETRA ='") + Apostrofes(Codigo4(f.letra)) +
            QStringLiteral("' AND ESTADO IS NULL") + crlf;
    // A failing batch or a failing COMMIT is rolled back by ejecutar.
    if (!ejecutar(lote)) return r;
    if (!ejecutar(QStringLiteral("COMMIT TRANSACTION"))) return r;
    // f.Nro is set only after the commit, so a failed save leaves the form's number unchanged.
    f.Nro = r.Numero;
    r.Hecho = true;
    return r;
}

}  // namespace lumbra::diferencias
