/*
 * Builds the report selection of one accounting entry and prints that entry through the report
 * object. For a whole voucher, ImprimeAsientosComprobante reads the voucher's distinct entries and
 * passes each one to ImprimeAsiento. ImprimeAsiento gets its selection from SeleccionAsiento.
 */
#include "printing/impresion/Asientos.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"
#include "printing/impresion/Comun.h"

namespace lumbra::impresion {

namespace {
bool EsCero(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    if (v.typeId() == QMetaType::QString) return Val(v.toString()) == 0;
    return v.toDouble() == 0;
}
}  // namespace

QString SeleccionAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                         const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo) {
    const clsDatos& d = Datos();
    // Each value goes into the selection as a literal, quoted with apostrophes by ValorSQL.
    auto q = [&](const QVariant& v) { return d.ValorSQL(v, QStringLiteral("'")); };
    const QString comprobante = QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + q(sucursal.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + q(numero.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + q(letra.trimmed());
    // With a zero period, only the type and the voucher are matched, so every entry of the voucher
    // is selected. Month and entry number are not used in that case.
    if (EsCero(periodo)) return QStringLiteral("{MV_ASIENTOS.TC} = ") + q(tc.trimmed()) + comprobante;
    // The operating month and the entry number are appended as they are, without quotes, so they
    // must already be numeric text.
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + q(periodo) + QStringLiteral(" AND {MV_ASIENTOS.TC} = ") +
           q(tc.trimmed()) + comprobante + QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + mesOperativo +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + numeroAsiento.trimmed();
}

void ImprimeAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo,
                    bool conCentroCosto, bool porPantalla, bool formato80mm) {
    const QString seleccion = SeleccionAsiento(tc, sucursal, numero, letra, mesOperativo, numeroAsiento, periodo);
    reporte::clsReporte& r = reporte::Reporte();
    r.Destino = porPantalla ? r.DestinoPantalla : r.DestinoImpresora;
    r.OpcionImpresion = true;
    QString archivo, subreporte;
    // Only the cost-centre layout has a subreport. The other layouts pass an empty subreport name.
    if (conCentroCosto) {
        archivo = QStringLiteral("AsientoCCosto");
        subreporte = QStringLiteral("AsientoSueldosCC");
    } else {
        archivo = formato80mm ? QStringLiteral("Asientos_80mm") : QStringLiteral("Asientos");
    }
    // The formulas are the company name and ENQUEMONEDA = '1'. The last three formula slots are
    // left unset.
    r.Imprimir(archivo, QStringList{QString()}, seleccion, CadenaDSN,
               {QStringLiteral("EMPRESA = '") + Cfg(QStringLiteral("NOMBRE")) + QLatin1Char('\''),
                QStringLiteral("ENQUEMONEDA = '1'"), std::nullopt, std::nullopt, std::nullopt},
               {subreporte, QString(), QString()});
    r.Finalizar(10);
}

void ImprimeAsientosComprobante(const QString& tc, const QString& idComprobante, const QString& fecha,
                                bool conCentroCosto) {
    clsDatos& d = Datos();
    const clsUtilidades& u = Utilidades();
    // The id is read by position: four characters of branch, eight of number, then one letter. For
    // example, "000100001234A" gives "0001", "00001234" and "A".
    const QString suc = idComprobante.mid(0, 4), nro = idComprobante.mid(4, 8), let = idComprobante.mid(12, 1);
    // The GROUP BY returns one row for each distinct entry, even when that entry has many lines.
    const QString sql =
        QStringLiteral(
            "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM @ADMIN_MV_ASIENTOS with(nolock) WHERE TC='") +
        Apostrofes(tc) + QStringLiteral("' AND SUCURSAL='") + Apostrofes(suc) + QStringLiteral("' AND NUMERO='") +
        Apostrofes(nro) + QStringLiteral("' AND LETRA='") + Apostrofes(let) + QStringLiteral("' AND FECHA='") +
        Apostrofes(fecha) +
        QStringLiteral("' GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
    RecordsetPtr rs = d.AbrirRecordset(sql, 0, 1);
    while (rs && !rs->Eof()) {
        // Each entry is printed on the screen in the standard layout, never the 80 mm one.
        ImprimeAsiento(tc, suc, nro, let, u.TextoCampo(rs->Fields("Mes_Operativo")),
                       u.TextoCampo(rs->Fields("numero asiento")), u.ValorCampo(rs->Fields("Periodo")), conCentroCosto,
                       true, false);
        rs->MoveNext();
    }
    if (rs) d.CerrarRecordset(rs);
}

}  // namespace lumbra::impresion
