/*
 * Reads one stored pending difference out of its MV_ASIENTOS rows and turns stored Estado values
 * and state-list labels into state codes. LeerDiferencia walks the rows in SECUENCIA order and
 * fills the header fields of DiferenciaPendiente from the first row, then again from the SECUENCIA
 * 1 row. The side, amount, CabCuenta and CabNombre come only from the SECUENCIA 1 row, while every
 * row becomes one entry of Lineas.
 */
#include "accounting/diferencias/DiferenciaPendiente.h"

#include "library/base/Regional.h"

namespace lumbra::diferencias {

int EstadoDeValor(const QVariant& valor) {
    // An invalid or Null variant and a blank text both give 0, so the conversion below never sees
    // an empty string.
    if (!valor.isValid() || valor.isNull()) return 0;
    const QString t = TextoValor(valor).trimmed();
    if (t.isEmpty()) return 0;
    return int(ValorEnteroTexto(t));
}

std::optional<int> EstadoDeEtiqueta(const QString& etiqueta) {
    // Only the first two characters count, so "12 - ..." gives 12 and "3 - ..." gives "3 " trimmed
    // to 3; an empty label fails toInt and gives nullopt.
    const QString t = etiqueta.left(2).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

ClaveOrigen ClaveOrigen::De(const QString& cpteOrigen) {
    // mid past the end yields empty text, so "0001000012" splits into "0001", "000012" and "".
    return ClaveOrigen{cpteOrigen.mid(0, 4), cpteOrigen.mid(4, 8), cpteOrigen.mid(12, 1)};
}

std::optional<DiferenciaPendiente> LeerDiferencia(clsDatos& datos, const QString& sucursal, const QString& numero,
                                                  const QString& letra) {
    const QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS with(nolock) WHERE TC = '") + kTCDiferencia +
                        QStringLiteral("' AND SUCURSAL = '") + Apostrofes(sucursal) +
                        QStringLiteral("' AND NUMERO = '") + Apostrofes(numero) + QStringLiteral("' AND ") +
                        CondicionCodigo(QStringLiteral("LETRA"), letra) + QStringLiteral(" ORDER BY SECUENCIA");
    // No recordset and no rows both mean nullopt; a recordset that was opened is closed before
    // returning.
    RecordsetPtr rs = datos.AbrirRecordset(sql, 0, 1);
    if (!rs || rs->Eof()) {
        if (rs) datos.CerrarRecordset(rs);
        return std::nullopt;
    }
    DiferenciaPendiente d;
    bool primera = true;
    while (!rs->Eof()) {
        Recordset& r = *rs;
        LineaDiferencia l;
        l.Secuencia = int(ValorEnteroTexto(TextoValor(r["SECUENCIA"])));
        l.Cuenta = TextoValor(r["CUENTA"]);
        l.Lado = TextoValor(r["DEBE-HABER"]);
        l.Importe = ValorMoneda(r["IMPORTE"]);
        l.EsIVA = TextoValor(r["NroCAI"]).trimmed().compare(kMarcaIVA, Qt::CaseInsensitive) == 0;
        // If no row has SECUENCIA 1, the header fields come from the first row alone and Lado,
        // Importe, CabCuenta and CabNombre keep their defaults.
        if (primera || l.Secuencia == 1) {
            d.TC = TextoValor(r["TC"]);
            d.Sucursal = TextoValor(r["SUCURSAL"]);
            d.Numero = TextoValor(r["NUMERO"]);
            d.Letra = TextoValor(r["LETRA"]);
            d.NumeroAsiento = ValorEnteroTexto(TextoValor(r["NUMERO ASIENTO"]));
            d.CabImporte = ValorMoneda(r["CabImporte"]);
            d.TcOrigen = TextoValor(r["Tc_Origen"]);
            d.CpteOrigen = TextoValor(r["Cpte_Origen"]);
            d.Estado = EstadoDeValor(r["Estado"]);
            d.IdMotivo = TextoValor(r["IdMotivo"]);
        }
        if (l.Secuencia == 1) {
            d.Lado = l.Lado;
            d.Importe = l.Importe;
            d.CabCuenta = TextoValor(r["CabCuenta"]);
            d.CabNombre = TextoValor(r["CabNombre"]);
        }
        primera = false;
        d.Lineas.append(l);
        r.MoveNext();
    }
    datos.CerrarRecordset(rs);
    return d;
}

}  // namespace lumbra::diferencias
