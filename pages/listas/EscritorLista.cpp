/*
 * Provides the writer that the list pages share. The constructor hands EscritorPagina the page
 * date and the reporting hook of clsConsCptesVtas, and keeps a reference to that object so
 * Cabecera can write its page head. Each write is wrapped in PasoControlado, one step per line.
 * Eventos is the only part that keeps state, which is the timer.
 */
#include "pages/listas/EscritorLista.h"

#include "library/base/BombeoEventos.h"
#include "library/base/Moneda.h"

#include <QCoreApplication>

namespace lumbra::pagina {

namespace {
// Uses the pages object's date when it is valid, and today otherwise.
QDate FechaDe(const clsConsCptesVtas& p) { return p.FechaPaginas.isValid() ? p.FechaPaginas : QDate::currentDate(); }
}  // namespace

EscritorLista::EscritorLista(const QString& archivo, const clsConsCptesVtas& paginas)
    : EscritorPagina(archivo, FechaDe(paginas), paginas.Reportar), paginas_(paginas) {}

void EscritorLista::Cabecera(const QString& titulo) {
    PasoControlado([&] { Linea(paginas_.getCabeceraHTML(titulo, false, Hoy())); });
}

QString LineaBandaTitulo(const QString& titulo) {
    return QStringLiteral(
               "<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >") +
           titulo + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp");
}

QString TextoImporte(const Moneda& m) { return m.Texto(); }

void EscritorLista::BandaTitulo(const QString& titulo) {
    PasoControlado([&] { Linea(LineaBandaTitulo(titulo)); });
}

void EscritorLista::Lineas(const QStringList& lineas) {
    for (const QString& l : lineas) PasoControlado([&] { Linea(l); });
}

void EscritorLista::Eventos() {
    if (!QCoreApplication::instance()) return;
    // The first call finds an invalid timer and always pumps. After that, a call at 30 ms returns
    // at once and a call at 60 ms pumps and restarts the timer.
    if (reloj_.isValid() && reloj_.elapsed() < 50) return;
    BombearEventos();
    reloj_.restart();
}

}  // namespace lumbra::pagina
