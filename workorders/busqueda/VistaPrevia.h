// The summary page of a response-time row, shown in the pane beside the grid:
// the work order with its customer, dates and day counts, and three coloured
// blocks for the cost budget, the sales budget and its invoice. Each voucher
// on the page is a link "ODT_", "PRC_", "PRV_" or "FAC_" followed by its
// 13-character key; a click opens the voucher detail window.
//
// The pages are written in UTF-8, as they declare, into the user's private
// work folder, and the files written are removed when the program ends. The
// database text on the page is escaped, and the pane follows no link but the
// four markers with a 13-character key.
#pragma once

#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "workorders/busqueda/EventosGrilla.h"

#include <QDateTime>
#include <QString>

namespace lumbra {

// The lookups of the page (clsDatos::BuscarValor with its argument order).
struct BuscadorVistaPrevia {
    virtual ~BuscadorVistaPrevia() = default;
    virtual QString BuscarValor(const QString& tabla, const QString& valor, const QString& retorno,
                                const QString& clave, const QString& condicion) = 0;
};
// The lookups on a connection.
class BuscadorDatos : public BuscadorVistaPrevia {
public:
    explicit BuscadorDatos(clsDatos& datos) : datos_(datos) {}
    QString BuscarValor(const QString& tabla, const QString& valor, const QString& retorno, const QString& clave,
                        const QString& condicion) override;

private:
    clsDatos& datos_;
};

// Text fit for the page: &, <, >, " and ' written as entities.
QString EscaparTextoResumen(const QString& texto);

// The page of row `fila` as one line (without its line end). `tipoFactura`
// receives the voucher type of the invoice found ("FC" or "FP"; "" when none).
QString TextoVistaPrevia(const GrillaFlex& grilla, int fila, BuscadorVistaPrevia& buscar,
                         QString* claveFactura = nullptr, QString* tipoFactura = nullptr);

// The page file's name: "C", day, month, year, hour, minute, second (plain
// numbers) and ".htm", in `carpeta` (which ends in "/").
QString NombreVistaPrevia(const QString& carpeta, const QDateTime& momento);

// What the pane does with a navigation.
enum class AccionVinculo {
    Pasar,     // let it go on (the blank page, the summary page itself)
    Abrir,     // a voucher link: open the detail window, the pane stays
    Rechazar,  // anything else: the navigation is cancelled, the pane stays
};
struct RutaVinculo {
    AccionVinculo Accion = AccionVinculo::Rechazar;
    DestinoComprobante Destino;  // for Abrir
};

// The summary pane of the window: the page file named last
// (ArchivoVistaPrevia) and the routing of its links.
class VistaPrevia {
public:
    // ArchivoVistaPrevia: "" until a page is written.
    const QString& Archivo() const { return archivo_; }

    // CreaVistaPrevia: writes the page of row `fila` into a new file and keeps
    // its path. Nothing is written when row 1, column 0 is blank (no data).
    // Returns false (with `error`) when nothing was written; a lookup error
    // raises ErrorLibreria.
    bool Crear(const GrillaFlex& grilla, int fila, BuscadorVistaPrevia& buscar, QString* error = nullptr);
    // CrearTempNew: names the next page file (the window then blanks its pane).
    void NombrarNuevo(const QDateTime& momento = QDateTime::currentDateTime());

    // WebBrowser1_BeforeNavigate2: what to do with a navigation to `url`.
    RutaVinculo Vinculo(const QString& url) const;

    // The folder of the pages (the private work folder); tests may set another.
    void SetCarpeta(const QString& carpeta) { carpeta_ = carpeta; }
    QString Carpeta() const;

private:
    QString archivo_;
    QString carpeta_;
    QString claveFactura_, tipoFactura_;
};

// Removes every page file written by this process (also done when the
// program ends).
void BorrarVistasPrevias();

}  // namespace lumbra
