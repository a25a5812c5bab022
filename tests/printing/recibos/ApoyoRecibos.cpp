#include "tests/printing/recibos/ApoyoRecibos.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/clsUtilidades.h"

using namespace lumbra;

namespace prueba_recibos {

namespace {
QString Insertar(const QString& tabla, QMap<QString, QString> columnas) {
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
           QStringList(columnas.keys()).join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           QStringList(columnas.values()).join(QStringLiteral(", ")) + QLatin1Char(')');
}
}  // namespace

void BaseRecibos::SetUp() {
    BaseEmpresa::SetUp();
    ConfiguracionGlobal = TipoConfiguracionGlobal{};
    ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    SeccionEquipo = ArmarSeccionEquipo();
    if (HasFatalFailure()) return;
    respuestaMensaje = RespuestaAbortar;
    AtenderMensajes();
    TrazarSentencias();
}

void BaseRecibos::Config(const QString& clave, const QString& valor) {
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + Lit(clave));
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (") + Lit(clave) + QLatin1Char(',') +
             Lit(valor) + QLatin1Char(')'));
}

void BaseRecibos::Cuenta(const QString& codigo, const QString& descripcion, const QString& medio,
                         const QString& tipoVista) {
    Ejecutar(Insertar(QStringLiteral("MA_CUENTAS"),
                      {{"Codigo", Lit(codigo)},
                       {"Descripcion", Lit(descripcion)},
                       {"MedioDePago", Lit(medio)},
                       {"TipoVista", tipoVista.isNull() ? QStringLiteral("NULL") : Lit(tipoVista)}}));
}

void BaseRecibos::Aplicacion(const QString& tcPrint, const QString& idPrint, const QString& tc, const QString& id,
                             const QString& tcoOrigen, const QString& idOrigen, const QString& importe,
                             const QString& cuenta) {
    Ejecutar(
        Insertar(QStringLiteral("MV_APLICACION"), {{"CUENTA", cuenta.isNull() ? QStringLiteral("NULL") : Lit(cuenta)},
                                                   {"TC", Lit(tc)},
                                                   {"SUCURSAL", Lit(id.mid(0, 4))},
                                                   {"NUMERO", Lit(id.mid(4, 8))},
                                                   {"LETRA", Lit(id.mid(12))},
                                                   {"IDCOMPROBANTE", Lit(id)},
                                                   {"TCO_ORIGEN", Lit(tcoOrigen)},
                                                   {"SUCURSAL_ORIGEN", Lit(idOrigen.mid(0, 4))},
                                                   {"NUMERO_ORIGEN", Lit(idOrigen.mid(4, 8))},
                                                   {"LETRA_ORIGEN", Lit(idOrigen.mid(12))},
                                                   {"IDCOMPROBANTE_ORIGEN", Lit(idOrigen)},
                                                   {"IMPORTE", importe},
                                                   {"TC_PRINT", Lit(tcPrint)},
                                                   {"IDCOMPROBANTE_PRINT", Lit(idPrint)}}));
}

void BaseRecibos::Linea(const QString& tc, const QString& id, const QString& cuenta, const QString& importe,
                        const QMap<QString, QString>& extra) {
    QMap<QString, QString> c = {{"TC", Lit(tc)},
                                {"SUCURSAL", Lit(id.mid(0, 4))},
                                {"NUMERO", Lit(id.mid(4, 8))},
                                {"LETRA", Lit(id.mid(12))},
                                {"CUENTA", cuenta.isNull() ? QStringLiteral("NULL") : Lit(cuenta)},
                                {"IMPORTE", importe}};
    for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
    Ejecutar(Insertar(QStringLiteral("MV_ASIENTOS"), c));
}

void BaseRecibos::Comprobante(const QString& tc, const QString& id, const QString& fecha, const QString& importe,
                              const QString& cuenta, const QMap<QString, QString>& extra) {
    QMap<QString, QString> c = {{"TC", Lit(tc)},
                                {"IDCOMPROBANTE", Lit(id)},
                                {"SUCURSAL", Lit(id.mid(0, 4))},
                                {"NUMERO", Lit(id.mid(4, 8))},
                                {"LETRA", Lit(id.mid(12))},
                                {"FECHA", Lit(fecha)},
                                {"IMPORTE", importe},
                                {"CUENTA", cuenta.isNull() ? QStringLiteral("NULL") : Lit(cuenta)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
    Ejecutar(Insertar(QStringLiteral("MV_CPTE"), c));
}

void BaseRecibos::ComprobanteCompra(const QString& tc, const QString& id, const QString& fecha,
                                    const QString& importe) {
    Ejecutar(Insertar(QStringLiteral("MV_CPTECPRA"), {{"TC", Lit(tc)},
                                                      {"IDCOMPROBANTE", Lit(id)},
                                                      {"SUCURSAL", Lit(id.mid(0, 4))},
                                                      {"NUMERO", Lit(id.mid(4, 8))},
                                                      {"LETRA", Lit(id.mid(12))},
                                                      {"FECHA", Lit(fecha)},
                                                      {"IMPORTE", importe}}));
}

QList<Fila> BaseRecibos::Filas(bool todas) {
    QList<Fila> r;
    clsDatos& d = Datos();
    QString sql = QStringLiteral("SELECT * FROM AUX_MV_CPTE");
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
