// What the voucher-mail routines need of the mail window: its logic (boxes
// and variables), its load, its browser, showing and closing it. The mail
// window implements it; tests use one without a screen.
#pragma once

#include "mail/envio/EnvioCorreo.h"

namespace lumbra {

class VentanaCorreo {
public:
    virtual ~VentanaCorreo() = default;
    // The window's logic. Reading or setting its public variables does not
    // load the window; a caller sets MostrarAntes, ArchivoWeb and EnvioManual
    // before Cargar.
    virtual EnvioCorreo& Envio() = 0;
    // Loads the window once: the sender account, then the set-up (preview of
    // ArchivoWeb when MostrarAntes; the boxes of the manual or page mode).
    virtual void Cargar() = 0;
    // The browser shows a page file.
    virtual void MostrarPagina(const QString& archivo) = 0;
    // Shows the window, not modal.
    virtual void Mostrar() = 0;
    // Unloads the window.
    virtual void Descargar() = 0;
};

}  // namespace lumbra
