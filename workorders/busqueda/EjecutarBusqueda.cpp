#include "workorders/busqueda/EjecutarBusqueda.h"

#include "workorders/busqueda/ConsultasOrden.h"
#include "workorders/busqueda/TiempoRespuesta.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>

namespace lumbra {

ResultadoBusqueda EjecutarBusqueda(clsDatos& datos, GrillaFlex& g, const FiltrosBusqueda& filtros,
                                   const InterfazBusqueda& ui) {
    ResultadoBusqueda res;
    GuardiaCarga guardia;
    if (!guardia.Tomada()) {
        res.Rechazada = true;
        return res;
    }

    // Every failure of the search shows the abort button and asks the
    // operator (retry, go on, or end the search).
    FuncionReportar reportar = [&ui](const ErrorLibreria& e, const QString&) {
        ui.LlamarAbortar(true);
        return ui.Reportar ? ui.Reportar(e, QString()) : RegistraError(e);
    };
    ControlErrores h(QString(), reportar);

    if (ui.Disponer) ui.Disponer(filtros.TiempoRespuesta);
    // Without its statement the search has nothing to go on with: a failure
    // the operator ignores ends it as one that made him leave does.
    bool armada = false;
    PasoControladoGrilla(h, [&] {
        res.Consulta = ArmarConsultaBusqueda(filtros);
        armada = true;
    });
    if (!armada) return res;
    const ConsultaBusqueda& c = res.Consulta;
    if (!c.Valida) {
        if (ui.Mensaje) ui.Mensaje(c.Mensaje);
        return res;
    }

    if (!PasoControladoGrilla(h, [&] {
            g.Clear();
            g.SetRows(2);
            g.SetCols(2);
        }))
        return res;
    ui.LlamarEstado(QString::fromLatin1(TextoConsultando));
    ui.LlamarBombear();

    // A search of every work order needs the invoice and the last state of
    // every one: they are read in bulk beside the query, on a connection of
    // their own, while the database works on the query.
    std::unique_ptr<LecturaAnticipada> anticipada;
    if (!c.TiempoRespuesta && c.Condicion.trimmed().isEmpty() && datos.Conectado())
        anticipada = std::make_unique<LecturaAnticipada>(datos, QStringLiteral("OT"));

    RecordsetPtr rs;
    QElapsedTimer abriendo;
    abriendo.start();
    if (!PasoControladoGrilla(h, [&] { rs = datos.AbrirRecordset(c.Sql, 0, 1); }) || !rs) return res;
    res.Ejecutada = true;
    // The first record's moment of waiting for a count made aside is for a
    // small result, whose count comes at once; a statement that took that
    // moment to give its first row has no small result: the moment runs
    // from the statement sent.
    InterfazCarga carga = ui;
    carga.EsperaTotalMs = int(std::max<qint64>(0, qint64(ui.EsperaTotalMs) - abriendo.elapsed()));
    if (c.TiempoRespuesta) {
        res.Carga = CargarTiempoRespuesta(*rs, g, carga, h, &datos);
    } else {
        ui.LlamarReiniciarCancelado();
        res.Carga = LlenarOrdenes(datos, *rs, g, c, filtros.OpcionOrdenes, carga, h, anticipada.get());
    }
    PasoSilencioso([&] { datos.CerrarRecordset(rs); });
    return res;
}

}  // namespace lumbra
