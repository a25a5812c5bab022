/*
 * Writes the receipt suite's rows and reads back the print rows. Each writer builds a map of
 * column name to SQL text, adds SUCURSAL, NUMERO and LETRA cut from a voucher id, and runs one
 * INSERT through Ejecutar. Amounts go in unquoted, texts go through Lit, and an absent account
 * goes in as NULL. Filas reads AUX_MV_CPTE into maps of upper-cased column names to text, so tests
 * compare every cell as a string.
 */
#include "tests/printing/recibos/ApoyoRecibos.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/clsUtilidades.h"

using namespace lumbra;

namespace prueba_recibos {

namespace {
// The column list and the value list line up because QMap's keys() and values() both come in key
// order. For example, {"B":"2","A":"'x'"} gives "INSERT INTO T (A, B) VALUES ('x', 2)". Values
// must already be SQL text.
QString Insertar(const QString& tabla, QMap<QString, QString> columnas) {
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
           QStringList(columnas.keys()).join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           QStringList(columnas.values()).join(QStringLiteral(", ")) + QLatin1Char(')');
}

// A text as an SQL literal; a null text as NULL.
QString LitONulo(const QString& texto) { return texto.isNull() ? QStringLiteral("NULL") : Lit(texto); }

// `columnas` and the branch, number and letter of the voucher `id` (its 4,
// 8 and last characters), their names ending in `sufijo`.
QMap<QString, QString> ConNumero(QMap<QString, QString> columnas, const QString& id,
                                 const QString& sufijo = QString()) {
    // With id "000100000010A" this gives SUCURSAL '0001', NUMERO '00000010' and LETRA 'A'. A
    // shorter id gives shorter or empty parts through QString::mid instead of failing.
    columnas.insert(QStringLiteral("SUCURSAL") + sufijo, Lit(id.mid(0, 4)));
    columnas.insert(QStringLiteral("NUMERO") + sufijo, Lit(id.mid(4, 8)));
    columnas.insert(QStringLiteral("LETRA") + sufijo, Lit(id.mid(12)));
    return columnas;
}
}  // namespace

void BaseRecibos::SetUp() {
    BaseAuxiliar::SetUp();
    // Set after the base SetUp, so any message the code under test raises is answered Abort.
    respuestaMensaje = RespuestaAbortar;
}

void BaseRecibos::Cuenta(const QString& codigo, const QString& descripcion, const QString& medio,
                         const QString& tipoVista) {
    Ejecutar(Insertar(QStringLiteral("MA_CUENTAS"), {{"Codigo", Lit(codigo)},
                                                     {"Descripcion", Lit(descripcion)},
                                                     {"MedioDePago", Lit(medio)},
                                                     {"TipoVista", LitONulo(tipoVista)}}));
}

void BaseRecibos::Aplicacion(const QString& tcPrint, const QString& idPrint, const QString& tc, const QString& id,
                             const QString& tcoOrigen, const QString& idOrigen, const QString& importe,
                             const QString& cuenta) {
    const QMap<QString, QString> c = {{"CUENTA", LitONulo(cuenta)},
                                      {"TC", Lit(tc)},
                                      {"IDCOMPROBANTE", Lit(id)},
                                      {"TCO_ORIGEN", Lit(tcoOrigen)},
                                      {"IDCOMPROBANTE_ORIGEN", Lit(idOrigen)},
                                      {"IMPORTE", importe},
                                      {"TC_PRINT", Lit(tcPrint)},
                                      {"IDCOMPROBANTE_PRINT", Lit(idPrint)}};
    // ConNumero runs twice. First the applying voucher's own id fills the plain columns, then the
    // origin id fills the _ORIGEN ones. The printed voucher gets only TC_PRINT and
    // IDCOMPROBANTE_PRINT.
    Ejecutar(
        Insertar(QStringLiteral("MV_APLICACION"), ConNumero(ConNumero(c, id), idOrigen, QStringLiteral("_ORIGEN"))));
}

void BaseRecibos::Linea(const QString& tc, const QString& id, const QString& cuenta, const QString& importe,
                        const QMap<QString, QString>& extra) {
    QMap<QString, QString> c = ConNumero({{"TC", Lit(tc)}, {"CUENTA", LitONulo(cuenta)}, {"IMPORTE", importe}}, id);
    // Columns in `extra` replace same-named defaults, since QMap::insert of a map overwrites
    // existing keys.
    c.insert(extra);
    Ejecutar(Insertar(QStringLiteral("MV_ASIENTOS"), c));
}

void BaseRecibos::Comprobante(const QString& tc, const QString& id, const QString& fecha, const QString& importe,
                              const QString& cuenta, const QMap<QString, QString>& extra) {
    QMap<QString, QString> c = ConNumero({{"TC", Lit(tc)},
                                          {"IDCOMPROBANTE", Lit(id)},
                                          {"FECHA", Lit(fecha)},
                                          {"IMPORTE", importe},
                                          {"CUENTA", LitONulo(cuenta)}},
                                         id);
    c.insert(extra);
    Ejecutar(Insertar(QStringLiteral("MV_CPTE"), c));
}

void BaseRecibos::ComprobanteCompra(const QString& tc, const QString& id, const QString& fecha,
                                    const QString& importe) {
    Ejecutar(Insertar(
        QStringLiteral("MV_CPTECPRA"),
        ConNumero({{"TC", Lit(tc)}, {"IDCOMPROBANTE", Lit(id)}, {"FECHA", Lit(fecha)}, {"IMPORTE", importe}}, id)));
}

QList<Fila> BaseRecibos::Filas(bool todas) {
    QList<Fila> r;
    clsDatos& d = Datos();
    QString sql = QStringLiteral("SELECT * FROM AUX_MV_CPTE");
    // Without `todas`, only rows whose USUARIO is the current workstation key are read.
    if (!todas) sql += QStringLiteral(" WHERE USUARIO = ") + Lit(SeccionEquipo);
    sql += QStringLiteral(" ORDER BY ID");
    RecordsetPtr rs = d.AbrirRecordset(sql, 0, 1);
    for (; !rs->Eof(); rs->MoveNext()) {
        Fila f;
        for (int i = 0; i < rs->FieldCount(); ++i)
            f.c.insert(rs->NombreCampo(i).toUpper(), rs->Fields(i).EsNulo()
                                                         ? QStringLiteral("<NULL>")
                                                         : Utilidades().TextoCampo(rs->Fields(i).Value()));
        r.append(f);
    }
    d.CerrarRecordset(rs);
    return r;
}

}  // namespace prueba_recibos
