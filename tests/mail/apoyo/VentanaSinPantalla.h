// The mail window without a screen, for the voucher-mail tests and the
// programs they start: what it was asked is kept.
#pragma once

#include "mail/envio/EnvioCorreo.h"
#include "mail/envio/VentanaCorreo.h"

#include <QString>

#include <utility>

namespace apoyo {

// A mail window with no screen, whose EnvioCorreo is fed this window's own page and counters, so a
// test can read what the mail code asked of it.
class VentanaSinPantalla : public lumbra::VentanaCorreo {
public:
    // The lambdas capture this and read pagina when called, so they see the page as it stands
    // then; with no page they return no images. envio_ is declared after the public fields, so
    // those fields are initialized before envio_ is built. The transport t is empty unless a test
    // passes one.
    explicit VentanaSinPantalla(lumbra::TransporteCorreo t = {})
        : envio_(lumbra::VentanaEnviar{
                     [this] { return pagina.isEmpty() ? QStringList() : lumbra::ImagenesDePagina(pagina); },
                     [this] { return pagina; },
                     {},
                     {},
                     [this] { ++descargas; },
                     {},
                     {}},
                 std::move(t)) {}
    lumbra::EnvioCorreo& Envio() override { return envio_; }
    void Cargar() override {
        // Only the first call loads the mail; later calls return at once.
        if (cargada) return;
        cargada = true;
        envio_.Cargar();
        // When the mail asks to be shown first, its web file becomes the page, the PiePag.htm the
        // template tests expect.
        if (envio_.MostrarAntes) pagina = envio_.ArchivoWeb;
    }
    void MostrarPagina(const QString& archivo) override { pagina = archivo; }
    void Mostrar() override { ++mostrada; }
    // Counts into the same descargas as the lambda passed to the constructor.
    void Descargar() override { ++descargas; }
    QString pagina;
    bool cargada = false;
    int mostrada = 0, descargas = 0;

private:
    lumbra::EnvioCorreo envio_;
};

}  // namespace apoyo
