/*
 * Reads a voucher type's print settings from TA_CONFIG_IMP_CPTE. It tries the workstation's own
 * row first, then the general row whose USUARIO is null. Each database step runs inside the
 * ControlErrores guard, and a step whose guard returns false ends the lookup at once.
 */
#include "printing/impresion/Impresoras.h"

#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "printing/impresion/Comun.h"

namespace lumbra::impresion {

namespace {
// The number at the start of a field: a text is read with "." as the decimal
// point whatever the regional settings; a numeric column as it is.
double NumeroCampo(const QVariant& v) {
    // An absent or null field counts as 0, so a row with an empty CantCopias yields 0 copies.
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) return Val(v.toString());
    return v.toDouble();
}
}  // namespace

void ObtieneImpresoraComprobante(const QString& tc, const QString& letra, QString& impresora, int& cantCopias,
                                 int& cantLineas, QString& destinoDefault, QString& clave) {
    ControlErrores h(QStringLiteral("ObtieneImpresoraComprobante"));
    clsDatos& d = Datos();
    RecordsetPtr rs;
    if (!h([&] {
            // A blank key is replaced before any query, and the filled key is written back to the
            // caller's clave.
            if (clave.trimmed().isEmpty()) clave = ClaveEquipo();
        }))
        return;
    // The query text stops at USUARIO so the same base serves both the "= key" lookup and the "IS
    // NULL" lookup.
    const QString base = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = '") +
                         Apostrofes(tc) + QStringLiteral("' AND LETRA = '") + Apostrofes(letra) +
                         QStringLiteral("' AND USUARIO ");
    if (!h([&] { rs = d.AbrirRecordset(base + QStringLiteral("= '") + Apostrofes(clave) + QLatin1Char('\'')); }))
        return;
    // A null recordset and an empty one both mean no row for this workstation.
    bool hay = rs && !rs->Eof();
    if (!hay) {
        // Falls back to the general row, closing the first recordset before reopening.
        if (!h([&] {
                if (rs) d.CerrarRecordset(rs);
                rs = d.AbrirRecordset(base + QStringLiteral("IS NULL"));
            }))
            return;
        hay = rs && !rs->Eof();
        if (!hay) {
            impresora.clear();
            cantCopias = 0;
            if (rs) d.CerrarRecordset(rs);
            return;
        }
    }
    const clsUtilidades& u = Utilidades();
    if (!h([&] { impresora = u.TextoCampo(rs->Fields("impresora")).trimmed(); })) return;
    // Copies and lines go through NumeroCampo, so a text column such as "2.0" parses with "." as
    // the decimal point before CInt.
    if (!h([&] { cantCopias = CInt(NumeroCampo(u.ValorCampo(rs->Fields("CantCopias")))); })) return;
    if (!h([&] { cantLineas = CInt(NumeroCampo(u.ValorCampo(rs->Fields("CantLineas")))); })) return;
    if (!h([&] { destinoDefault = u.TextoCampo(rs->Fields("DestinoDefault")).trimmed(); })) return;
    d.CerrarRecordset(rs);
}

}  // namespace lumbra::impresion
