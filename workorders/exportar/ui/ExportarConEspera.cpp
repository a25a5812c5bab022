#include "workorders/exportar/ui/ExportarConEspera.h"

#include "library/base/BombeoEventos.h"
#include "library/grilla/GrillaFlex.h"
#include "library/ui/clsEspera.h"

#include <QElapsedTimer>

namespace lumbra {

ResultadoExportacion ExportarExcelConEspera(const GrillaFlex& grilla, std::function<bool()> cancelado) {
    const QString titulo = QStringLiteral("Exportando a Excel");
    const FuenteGrillaFlex fuente(grilla);
    OpcionesExportacion o = OpcionesGrillaLumbra(fuente);
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultimo = -1000;
    o.Progreso = [&](int fila, int total) {
        // Repaint and answer the window about ten times a second, and on the
        // last row, however many rows there are.
        const qint64 ahora = reloj.elapsed();
        if (ahora - ultimo < 100 && fila != total) return;
        ultimo = ahora;
        Espera().Actualizar(0, titulo, QStringLiteral("Espere Por Favor"), TextoProgresoExportacion(fila, total));
        BombearEventos();
    };
    // The file is written on a thread of its own: the window repaints and
    // answers meanwhile (a close then discards the file).
    o.MientrasGraba = [] { BombearEventos(); };
    o.Cancelado = std::move(cancelado);
    Espera().Mostrar(titulo, 0);
    ResultadoExportacion r;
    try {
        r = ExportarExcel(fuente, o);
    } catch (...) {
        Espera().Cerrar();
        throw;
    }
    Espera().Cerrar();
    AbrirExportacion(r);
    return r;
}

}  // namespace lumbra
