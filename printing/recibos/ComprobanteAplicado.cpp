// The applied-voucher column of a receipt or payment print row: the settled
// voucher, its date and total, its open balance and the amount applied.
#include "printing/recibos/ReciboInterno.h"

#include "frame/Formato.h"
#include "library/base/clsUtilidades.h"

namespace lumbra::recibos {

namespace {

// A look-up's rows; a statement the database rejects finds no row, as the
// procedure passes such errors over and goes on.
RecordsetPtr Buscar(clsDatos& datos, const QString& sql) {
    // LeerResultado copies every row into a detached recordset and closes the query. Only errors
    // that EsErrorDeSentencia accepts (origin clsDatos.AbrirRecordset, number other than 3704)
    // become an empty result with no columns, so the callers' Eof checks hold; any other error is
    // rethrown.
    try {
        return LeerResultado(datos, sql);
    } catch (const ErrorLibreria& x) {
        if (!EsErrorDeSentencia(x)) throw;
        return CrearRecordset(QStringList(), {});
    }
}

// The field's text formatted through FmtMoneda with the same arguments as the balance cell, so
// MontoCelda in the caller can read it back as an amount.
QString Monto(const QVariant& valor) { return FmtMoneda(Utilidades().TextoCampo(valor), -1, false); }

}  // namespace

// Fills COLUMNA2, COLUMNA1, COLUMNA9, COLUMNA11 and COLUMNA3 of one row. Pares then adds COLUMNA9,
// COLUMNA3 and COLUMNA11 into the receipt totals. `ordenAplicados` is true when the applied
// vouchers outnumber or equal the entry lines.
void CargarComprobanteAplicado(EstadoRecibo& e, Recordset& aplicado, bool ordenAplicados, FilaImpresion& fila) {
    clsUtilidades& u = Utilidades();
    const QVariant tcOrigen = aplicado["TCO_ORIGEN"];
    const QVariant suc = aplicado["SUCURSAL_ORIGEN"];
    const QVariant num = aplicado["NUMERO_ORIGEN"];
    const QVariant let = aplicado["LETRA_ORIGEN"];

    // A Null part leaves the voucher cell Null; the parts go in without the
    // blanks of their fitted columns ("FC-000100000129A").
    const bool algunoNulo = aplicado.Fields("TCO_ORIGEN").EsNulo() || aplicado.Fields("SUCURSAL_ORIGEN").EsNulo() ||
                            aplicado.Fields("NUMERO_ORIGEN").EsNulo() || aplicado.Fields("LETRA_ORIGEN").EsNulo();
    if (algunoNulo)
        fila.Poner(QStringLiteral("COLUMNA2"), QVariant());
    else
        fila.Poner(QStringLiteral("COLUMNA2"), TextoValor(tcOrigen).trimmed() + QLatin1Char('-') +
                                                   TextoValor(suc).trimmed() + TextoValor(num).trimmed() +
                                                   TextoValor(let).trimmed());

    // The type code goes through FormatoCodigo to width 4 for every look-up, while the voucher
    // cell above uses the trimmed text.
    const QString tco = u.FormatoCodigo(u.TextoCampo(tcOrigen), 4);
    const QString s = u.TextoCampo(suc), n = u.TextoCampo(num), l = u.TextoCampo(let);
    // ParteCuenta is "" for a blank account; otherwise every look-up below is limited to that
    // account.
    const QString parteCuenta = e.ParteCuenta();
    const QString cabeceraVentas = QStringLiteral("SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = '") +
                                   Apostrofes(tco) + QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(s + n + l) +
                                   QStringLiteral("' ") + parteCuenta;

    RecordsetPtr rs;
    if (ordenAplicados) {
        // The type's SISTEMA, compared without regard to case, picks the purchases header table;
        // any other value reads the sales header.
        const QString sistema =
            e.datos
                .BuscarValor(QStringLiteral("V_TA_CPTE"), u.TextoCampo(tcOrigen), QStringLiteral("SISTEMA"),
                             QStringLiteral("Codigo"), 8, QString(), true, false)
                .trimmed();
        if (sistema.compare(QLatin1String("COMPRAS"), Qt::CaseInsensitive) == 0)
            rs = Buscar(e.datos, QStringLiteral("SELECT FECHA,IMPORTE FROM C_MV_CPTE WHERE TC = '") + Apostrofes(tco) +
                                     QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(s + n + l) +
                                     QStringLiteral("' ") + parteCuenta);
        else
            rs = Buscar(e.datos, cabeceraVentas);
        // No header row: the entry lines are matched on the joined number, e.g. '0001' +
        // '00000129' + 'A' gives '000100000129A'.
        if (rs->Eof())
            rs = Buscar(e.datos, QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '") +
                                     Apostrofes(tco) + QStringLiteral("' AND SUCURSAL + NUMERO + LETRA = '") +
                                     Apostrofes(s + n + l) + QStringLiteral("' ") + parteCuenta);
        // Neither a header nor an entry line: date and total stay empty.
        if (!rs->Eof()) {
            fila.Poner(QStringLiteral("COLUMNA1"), u.TextoCampo(rs->Fields("fecha")));
            fila.Poner(QStringLiteral("COLUMNA9"), Monto(rs->Fields("Importe").Value()));
        }
    } else {
        // When the entry lines drive the rows, only the sales header is tried before the entry
        // lines.
        rs = Buscar(e.datos, cabeceraVentas);
        if (!rs->Eof()) {
            fila.Poner(QStringLiteral("COLUMNA1"), u.TextoCampo(rs->Fields("fecha")));
            fila.Poner(QStringLiteral("COLUMNA9"), Monto(rs->Fields("Importe").Value()));
        } else {
            // Here branch, number and letter are compared one by one rather than joined.
            rs = Buscar(e.datos,
                        QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = '") +
                            Apostrofes(tco) + QStringLiteral("' AND SUCURSAL = '") + Apostrofes(s) +
                            QStringLiteral("' AND NUMERO = '") + Apostrofes(n) + QStringLiteral("' AND LETRA = '") +
                            Apostrofes(l) + QStringLiteral("' ") + parteCuenta);
            if (!rs->Eof()) {
                // The subsidiary-ledger date wins when it is set; a Null one falls back to FECHA.
                const bool sinSubdiario = rs->Fields("FechaSUBDIARIO").EsNulo();
                fila.Poner(QStringLiteral("COLUMNA1"),
                           u.TextoCampo(rs->Fields(sinSubdiario ? "fecha" : "FechaSUBDIARIO")));
                fila.Poner(QStringLiteral("COLUMNA9"), Monto(rs->Fields("CabImporte").Value()));
            }
        }
    }

    rs = Buscar(e.datos, QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '") + Apostrofes(tco) +
                             QStringLiteral("' AND SUCURSAL_ORIGEN = '") + Apostrofes(s) +
                             QStringLiteral("' AND NUMERO_ORIGEN = '") + Apostrofes(n) +
                             QStringLiteral("' AND LETRA_ORIGEN = '") + Apostrofes(l) + QStringLiteral("' ") +
                             parteCuenta);
    // With no balance row the cell holds "0", which MontoCelda reads as zero for TotalSaldo.
    fila.Poner(QStringLiteral("COLUMNA11"),
               rs->Eof() ? QStringLiteral("0") : FmtMoneda(TextoValor(rs->Fields("Saldo").Value()), -1, false));

    // IMPORTE is the SUM over the grouped application rows, so repeated applications of one
    // voucher show as a single amount.
    fila.Poner(QStringLiteral("COLUMNA3"), Monto(aplicado["IMPORTE"]));
}

}  // namespace lumbra::recibos
