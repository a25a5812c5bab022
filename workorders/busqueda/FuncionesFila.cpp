/*
 * Looks up a voucher's details through clsDatos. Each lookup passes TC and IdCpte through
 * Apostrofes and puts them into a statement. It opens the statement and reads only the current
 * row. It closes the recordset and returns "" when the result is empty.
 */
#include "workorders/busqueda/FuncionesFila.h"

#include "library/base/clsUtilidades.h"
#include "workorders/busqueda/ConsultasOrden.h"

namespace lumbra {

QString ObtieneFechaFac(clsDatos& datos, const QString& TC, const QString& IdCpte) {
    RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("select * from V_MV_CPTE WHERE TCORIGEN='") + Apostrofes(TC) +
                                               QStringLiteral("' AND COMPROBANTEORIGEN='") + Apostrofes(IdCpte) +
                                               QStringLiteral("' AND (TC='FC' OR TC='FP')"),
                                           0, 1);
    QString fecha;
    // Both BOF and Eof are checked, so an empty result leaves the text empty. With several
    // invoices, only the first row returned is used.
    if (!rs->BOF() && !rs->Eof()) fecha = TextoDato(rs->Fields(QStringLiteral("fecha")).Value());
    datos.CerrarRecordset(rs);
    return fecha;
}

QString FechaInicioTarea(clsDatos& datos, const QString& TC, const QString& IdCpte) {
    RecordsetPtr rs = datos.AbrirRecordset(
        QStringLiteral("SELECT TOP 1 FechaInicio FROM V_MV_DIARIOS WHERE IDCOMPROBANTE='") + Apostrofes(IdCpte) +
            QStringLiteral("' AND TC='") + Apostrofes(TC) + QStringLiteral("' ORDER BY ID"),
        0, 1);
    QString inicio;
    // TOP 1 with ORDER BY ID takes the lowest-ID row. Unlike the invoice date, this value is
    // trimmed.
    if (!rs->BOF() && !rs->Eof()) inicio = TextoDato(rs->Fields(QStringLiteral("FechaInicio")).Value()).trimmed();
    datos.CerrarRecordset(rs);
    return inicio;
}

QString ObtenerColor(const QString&, const QString&) { return QString(); }

}  // namespace lumbra
