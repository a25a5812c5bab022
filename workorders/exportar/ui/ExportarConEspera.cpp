#include "workorders/exportar/ui/ExportarConEspera.h"

#include "frame/RegistraError.h"
#include "library/base/BombeoEventos.h"
#include "library/grilla/GrillaFlex.h"
#include "library/ui/clsEspera.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>

namespace lumbra {

namespace {

// The end of the export told in a box that does not hold its window: the
// operator reads it and goes on, or closes the window (and the program), with
// the box up; the box goes with its window.
void AvisarSinRetener(QWidget* ventana, const QString& texto, int estilo, const QString& titulo) {
    auto* caja = new QMessageBox(estilo & EstiloCritico ? QMessageBox::Critical : QMessageBox::Information, titulo,
                                 texto, QMessageBox::Ok, ventana);
    caja->button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    caja->setWindowModality(Qt::NonModal);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    caja->show();
}

}  // namespace

ResultadoExportacion ExportarExcelConEspera(const GrillaFlex& grilla, std::function<bool()> cancelado,
                                            QWidget* ventana) {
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
    o.Cancelado = cancelado;
    Espera().Mostrar(titulo, 0);
    ResultadoExportacion r;
    try {
        r = ExportarExcel(fuente, o);
    } catch (...) {
        Espera().Cerrar();
        throw;
    }
    Espera().Cerrar();
    // The window answers while the desktop is asked for the workbook's
    // program; a close meanwhile gives the opening up.
    OpcionesApertura a;
    a.MientrasBusca = [] { BombearEventos(); };
    a.Cancelado = std::move(cancelado);
    if (ventana) {
        a.Avisar = [v = QPointer<QWidget>(ventana)](const QString& texto, int estilo, const QString& t) {
            if (v) AvisarSinRetener(v, texto, estilo, t);
        };
    }
    AbrirExportacion(r, a);
    return r;
}

}  // namespace lumbra
