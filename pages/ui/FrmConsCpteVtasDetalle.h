// The voucher detail window: one sales or purchase voucher shown as a
// generated page in an embedded browser, with a toolbar to find text, preview,
// print, set up the page and close (the frame of every detail window,
// MarcoDetalle). Its page links open the detail windows of the linked pages.
//
// Openers use it in three calls: get the window (the shared instance of
// Predeterminada(), or a new one), Mostrar with the voucher key, Show.
#pragma once

#include "pages/VinculoPagina.h"
#include "pages/ui/MarcoDetalle.h"

#include <QString>

#include <functional>
#include <memory>

namespace lumbra {

class clsConsCptesVtas;

class FrmConsCpteVtasDetalle : public MarcoDetalle {
    Q_OBJECT
    Q_PROPERTY(bool EsSPNL READ EsSPNL WRITE SetEsSPNL)
public:
    // Creating the window runs its Load (connection and common look).
    explicit FrmConsCpteVtasDetalle(QWidget* padre = nullptr);
    ~FrmConsCpteVtasDetalle() override;

    // The shared instance, created and loaded on first use; closing it clears
    // it, so that the next opener gets a fresh window.
    static FrmConsCpteVtasDetalle& Predeterminada();
    static bool HayPredeterminada();

    // Writes the style sheet and the page of the voucher into the work folder
    // and starts the browser on the page. Every failure is passed over (the
    // page writer reports its own); the window is not shown.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta);

    // True writes the purchase-request page instead of the voucher page.
    bool EsSPNL() const { return esSPNL_; }
    void SetEsSPNL(bool v) { esSPNL_ = v; }

    // What a voucher or entry link of the page opens. By default the links are
    // routed to the detail windows of the linked pages (new windows, or the
    // shared entry window); a function set here replaces that routing (tests,
    // other programs). An empty function restores it.
    using FuncionRuteo = std::function<void(FrmConsCpteVtasDetalle& ventana, const VinculoPagina& vinculo)>;
    static void EstablecerRuteoVinculos(FuncionRuteo f);

protected:
    DestinoVinculo Rutear(const QString& url) const override { return RutearFrmConsCpteVtasDetalle(url); }
    void EjecutarRuta(const DestinoVinculo& ruta, const QString& url) override;
    void LimpiarPredeterminada() override;
    // Closing, "SALIR" and Ctrl+Break alike: hide, and the shared window goes.
    void Form_Unload(bool descargar) override;

private:
    void GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal,
                            const QString& iNumero, const QString& iLetra, bool EsVenta);
    void GenerarDetalleSolicitud(const QString& archivo, const QString& iTC, const QString& iSucursal,
                                 const QString& iNumero, const QString& iLetra, bool EsVenta);

    std::unique_ptr<clsConsCptesVtas> paginas_;
    bool esSPNL_ = false;
};

}  // namespace lumbra
