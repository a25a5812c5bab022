/*
 * Keeps one shared voucher-detail window and fills it. Mostrar finds the temporary folder and page
 * file, writes the style sheet, writes either the purchase-request page or the voucher page into
 * that file, and then shows it. The shared window sits in a guarded pointer that Predeterminada
 * fills on demand. The destructor, LimpiarPredeterminada and Form_Unload clear that pointer only
 * while it still points at this window. A clicked link goes to the routing function when one is
 * set, and otherwise to MarcoDetalle's routing.
 */
#include "pages/ui/FrmConsCpteVtasDetalle.h"

#include "frame/RegistraError.h"
#include "library/base/BombeoEventos.h"
#include "library/base/EstadoProceso.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"
#include "pages/listas/PaginasListas.h"

namespace lumbra {

namespace {

// The routing function is kept once for the process, not per window: EstablecerRuteoVinculos
// replaces it and EjecutarRuta reads it.
LUMBRA_ESTADO_PROCESO(FrmConsCpteVtasDetalle::FuncionRuteo, Ruteo, "ruteo de vinculos")

QPointer<FrmConsCpteVtasDetalle>& InstanciaCompartida() { return ReferenciaPredeterminada<FrmConsCpteVtasDetalle>(); }

}  // namespace

FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle(QWidget* padre)
    : MarcoDetalle(QStringLiteral("FrmConsCpteVtasDetalle"), QStringLiteral("Detalle del Comprobante"), 9540, 6720,
                   padre) {
    // This window passes over every failure of its link routing, step by step.
    IgnorarErroresVinculos = true;
}

FrmConsCpteVtasDetalle::~FrmConsCpteVtasDetalle() {
    // The check leaves the shared pointer alone when a window that is not the shared one is
    // destroyed.
    if (InstanciaCompartida() == this) InstanciaCompartida() = nullptr;
}

FrmConsCpteVtasDetalle& FrmConsCpteVtasDetalle::Predeterminada() {
    auto& p = InstanciaCompartida();
    // A new parentless window is made on the first call and again once the previous one has been
    // cleared or deleted, since QPointer turns null when its object is deleted.
    if (!p) p = new FrmConsCpteVtasDetalle();
    return *p;
}

bool FrmConsCpteVtasDetalle::HayPredeterminada() { return !InstanciaCompartida().isNull(); }

void FrmConsCpteVtasDetalle::EstablecerRuteoVinculos(FuncionRuteo f) { Ruteo() = std::move(f); }

void FrmConsCpteVtasDetalle::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero,
                                     const QString& iLetra, bool EsVenta) {
    // Each of these steps builds on the value set by the one before, so their order matters.
    PasoSilencioso([this] { carpeta_ = Sistema().CarpetaTemporal(); });
    PasoSilencioso([this] { carpeta_ = Utilidades().ConBarra(carpeta_); });
    PasoSilencioso([this] { archivo_ = carpeta_ + ArchivoPaginaDetalleCpte(); });
    PasoSilencioso([&] {
        setWindowTitle(QStringLiteral("Detalle del Comprobante ") + iTC + QStringLiteral(" ") + iSucursal + iNumero +
                       iLetra);
    });
    // Made once and reused for every later voucher shown in this window.
    if (!paginas_) paginas_ = std::make_unique<clsConsCptesVtas>();
    // Pages are written only into the private work folder. Without one there
    // is nothing to write nor to show: the previous voucher's page goes, and
    // the operator is told why (retry tries to make the folder again).
    if (carpeta_.isEmpty()) {
        PasoSilencioso([this] { wbExplorer()->Navigate(QStringLiteral("about:blank")); });
        ControlErrores h(QStringLiteral("Mostrar"));
        h([this] { TomarCarpetaTrabajo(); });
        // The folder is still missing after the retry, so the blank page stays.
        if (carpeta_.isEmpty()) return;
        // Rebuilt because the earlier step joined the file name to an empty folder.
        archivo_ = carpeta_ + ArchivoPaginaDetalleCpte();
    }
    PasoSilencioso([this] { paginas_->writeStyleCSS(carpeta_); });
    const PaginaNueva pagina(archivo_);
    PasoSilencioso([&] {
        // esSPNL_ chooses between the purchase-request page and the voucher page; both write into
        // the same file.
        if (esSPNL_)
            GenerarDetalleSolicitud(archivo_, iTC, iSucursal, iNumero, iLetra, EsVenta);
        else
            GenerarDetalleCpte(archivo_, iTC, iSucursal, iNumero, iLetra, EsVenta);
    });
    PasoSilencioso([&] { MostrarArchivo(archivo_, pagina); });
}

void FrmConsCpteVtasDetalle::GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal,
                                                const QString& iNumero, const QString& iLetra, bool EsVenta) {
    lumbra::GenerarDetalleCpte(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, *paginas_);
}

void FrmConsCpteVtasDetalle::GenerarDetalleSolicitud(const QString& archivo, const QString& iTC,
                                                     const QString& iSucursal, const QString& iNumero,
                                                     const QString& iLetra, bool EsVenta) {
    // The request's own page, into the same page file.
    lumbra::GenerarDetalleSolicitud(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, *paginas_);
}

void FrmConsCpteVtasDetalle::EjecutarRuta(const DestinoVinculo& ruta, const QString& url) {
    if (Ruteo()) {
        // Only voucher and ledger-entry links are read for the routing function.
        const VinculoPagina v = LeerVinculo(url, {TipoVinculo::Comprobante, TipoVinculo::Asiento});
        PasoSilencioso([&] { Ruteo()(*this, v); });
        return;
    }
    MarcoDetalle::EjecutarRuta(ruta, url);
}

void FrmConsCpteVtasDetalle::LimpiarPredeterminada() {
    if (InstanciaCompartida() == this) InstanciaCompartida() = nullptr;
}

void FrmConsCpteVtasDetalle::Form_Unload(bool) {
    PasoSilencioso([this] { hide(); });
    // The next opener of the shared window gets a new one.
    if (InstanciaCompartida() == this) {
        InstanciaCompartida() = nullptr;
        // descargada_ keeps EliminarAlVolver to a single call for each window.
        if (!descargada_) {
            descargada_ = true;
            EliminarAlVolver(this);
        }
    }
}

}  // namespace lumbra
