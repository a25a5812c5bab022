// What the list pages of clsConsCptesVtas share on top of the page writer:
// the page head of the class, the title band, the caption rows, the yield to
// pending events between rows and the text of amounts.
#pragma once

#include "library/base/Moneda.h"
#include "pages/EscritorPagina.h"
#include "pages/MarcoPagina.h"

#include <QElapsedTimer>

namespace lumbra::pagina {

class EscritorLista : public EscritorPagina {
public:
    EscritorLista(const QString& archivo, const clsConsCptesVtas& paginas);

protected:
    // The class's page head with `titulo`, without frames (ends with <BODY>).
    void Cabecera(const QString& titulo);
    // The title band with the caller's heading, on one line.
    void BandaTitulo(const QString& titulo);
    // One step per line, in order.
    void Lineas(const QStringList& lineas);
    // Lets the caller's window process its pending events, at most every
    // few milliseconds, so a long list keeps the window responsive.
    void Eventos();

private:
    const clsConsCptesVtas& paginas_;
    QElapsedTimer reloj_;
};

// The heading band that every list page writes under its head.
QString LineaBandaTitulo(const QString& titulo);
// An amount as the pages write it: regional decimal mark, no grouping, only
// the decimals it needs.
QString TextoImporte(const Moneda& m);

}  // namespace lumbra::pagina
