// The detail windows of the linked pages (receipt, accounting voucher, sales
// and purchase voucher, stock voucher, account detail) and the opening of the
// window a link names.
#include "frame/MenuExes.h"
#include "frame/RegistraError.h"
#include "library/base/EstadoProceso.h"
#include "library/datos/clsDatos.h"
#include "mail/ui/FrmEnviar.h"
#include "pages/detalles/PaginaDetalleContable.h"
#include "pages/detalles/PaginaDetalleRecibo.h"
#include "pages/ui/FrmControlDiferenciasCBTECTABLE.h"
#include "pages/ui/FrmControlDiferenciasCBTEDetalle.h"
#include "pages/ui/FrmControlDiferenciasPopUp.h"
#include "pages/ui/FrmControlDiferenciasRECIBODetalle.h"
#include "pages/ui/FrmControlDiferenciasTCSTOCK.h"
#include "pages/vinculadas/PaginaCbteDetalle.h"
#include "pages/vinculadas/PaginaDetalleStock.h"

#include <QDir>

namespace lumbra {

namespace {

// "Detalle ..." prefix, then type, a blank, and branch, number and letter
// joined.
QString Titulo(const QString& prefijo, const QString& tc, const QString& suc, const QString& num,
               const QString& letra) {
    // Branch, number and letter are joined with no separator; only the type is set off by a blank.
    // For example, the prefix "Detalle de ", type "RC", branch "0001", number "00001234" and
    // letter "A" give "Detalle de RC 000100001234A".
    return prefijo + tc + QLatin1Char(' ') + suc + num + letra;
}

// The window of route `r` (its shared instance, or a new one), its Mostrar
// called with the route's voucher and `resto` as a step of `paso`.
template <class W, class Paso, class... Resto>
MarcoDetalle* Abrir(const DestinoVinculo& r, Paso& paso, const Resto&... resto) {
    // A shared route reuses the class's one instance, which Predeterminada creates and loads on
    // first use. Otherwise each link gets a fresh window without a parent, which its own unload
    // frees.
    W* v = r.Compartida ? &W::Predeterminada() : new W();
    // Mostrar runs as a step of `paso`, so its failure is either passed over or put to the
    // operator. The window is returned either way, so the caller still shows it. `resto` follows
    // the letter in Mostrar's own order.
    paso([&] { v->Mostrar(r.TC, r.Sucursal, r.Numero, r.Letra, resto...); });
    return v;
}

}  // namespace

// ---------------------------------------------------------------- receipt

FrmControlDiferenciasRECIBODetalle::FuncionEscritor FrmControlDiferenciasRECIBODetalle::Escritor =
    [](const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
       const QString& iLetra, bool EsVenta, const clsCtrlDiff_HTM& marco) {
        // This is the default page writer, and tests may put their own in Escritor. An empty
        // Escritor makes MostrarPagina navigate to whatever file already stands at the path.
        GenerarDetalleRecibo(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, marco);
    };

// The design size of 8790 by 6660 twips opens as 586 by 444 pixels, at 15 twips to a pixel. It is
// widened only when the toolbar needs more.
FrmControlDiferenciasRECIBODetalle::FrmControlDiferenciasRECIBODetalle(QWidget* padre)
    : VentanaPredeterminada(QStringLiteral("FrmControlDiferenciasRECIBODetalle"), QStringLiteral("Detalle del Recibo"),
                            8790, 6660, padre) {}

void FrmControlDiferenciasRECIBODetalle::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero,
                                                 const QString& iLetra, bool EsVenta) {
    // Escribiendo keeps references to these parameters. They live until MostrarPagina returns,
    // which is all it requires.
    MostrarPagina(Titulo(QStringLiteral("Detalle de "), iTC, iSucursal, iNumero, iLetra), NombrePagina(),
                  Escribiendo(Escritor, iTC, iSucursal, iNumero, iLetra, EsVenta));
}

// ---------------------------------------------------------------- accounting voucher

FrmControlDiferenciasCBTECTABLE::FuncionEscritor FrmControlDiferenciasCBTECTABLE::Escritor =
    [](const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
       const QString& iLetra, const QString& iCuenta, const clsCtrlDiff_HTM& marco) {
        // An empty iCuenta makes the writer show every line of the voucher's entries.
        GenerarDetalleContable(archivo, iTC, iSucursal, iNumero, iLetra, iCuenta, marco);
    };

// 8895 by 6750 twips gives 593 by 450 pixels.
FrmControlDiferenciasCBTECTABLE::FrmControlDiferenciasCBTECTABLE(QWidget* padre)
    : VentanaPredeterminada(QStringLiteral("FrmControlDiferenciasCBTECTABLE"),
                            QStringLiteral("Detalle del Comprobante Contable"), 8895, 6750, padre) {}

void FrmControlDiferenciasCBTECTABLE::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero,
                                              const QString& iLetra, const QString& iCuenta) {
    MostrarPagina(Titulo(QStringLiteral("Detalle del Comprobante Contable "), iTC, iSucursal, iNumero, iLetra),
                  NombrePagina(), Escribiendo(Escritor, iTC, iSucursal, iNumero, iLetra, iCuenta));
}

// ---------------------------------------------------------------- sales and purchase voucher

FrmControlDiferenciasCBTEDetalle::FuncionEscritor FrmControlDiferenciasCBTEDetalle::Escritor =
    [](const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
       const QString& iLetra, bool EsVenta, const QString& Cuenta, const clsCtrlDiff_HTM& marco) {
        // Cuenta goes into the page so that its links carry the account on to the next window.
        GenerarDetalleCpteVinculada(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, Cuenta, marco);
    };

FrmControlDiferenciasCBTEDetalle::FrmControlDiferenciasCBTEDetalle(QWidget* padre)
    : VentanaPredeterminada(QStringLiteral("FrmControlDiferenciasCBTEDetalle"),
                            QStringLiteral("Detalle del Comprobante"), 8895, 6750, padre) {}

void FrmControlDiferenciasCBTEDetalle::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero,
                                               const QString& iLetra, bool EsVenta, const QString& Cuenta) {
    MostrarPagina(Titulo(QStringLiteral("Detalle del Comprobante "), iTC, iSucursal, iNumero, iLetra), NombrePagina(),
                  Escribiendo(Escritor, iTC, iSucursal, iNumero, iLetra, EsVenta, Cuenta));
}

// ---------------------------------------------------------------- stock voucher

FrmControlDiferenciasTCSTOCK::FuncionEscritor FrmControlDiferenciasTCSTOCK::Escritor =
    [](const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
       const QString& iLetra, bool EsVenta,
       const clsCtrlDiff_HTM& marco) { GenerarDetalleStock(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, marco); };

// The stock window uses the same caption and size as the sales and purchase voucher window.
FrmControlDiferenciasTCSTOCK::FrmControlDiferenciasTCSTOCK(QWidget* padre)
    : VentanaPredeterminada(QStringLiteral("FrmControlDiferenciasTCSTOCK"), QStringLiteral("Detalle del Comprobante"),
                            8895, 6750, padre) {}

void FrmControlDiferenciasTCSTOCK::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero,
                                           const QString& iLetra, bool EsVenta) {
    MostrarPagina(Titulo(QStringLiteral("Detalle del Comprobante "), iTC, iSucursal, iNumero, iLetra), NombrePagina(),
                  Escribiendo(Escritor, iTC, iSucursal, iNumero, iLetra, EsVenta));
}

// ---------------------------------------------------------------- account detail

FrmControlDiferenciasPopUp::FuncionEscritor FrmControlDiferenciasPopUp::Escritor;
// Unlike the other windows, Escritor above stays empty, so no page is written by default. Mail
// goes to the shared mail window unless a test replaces it.
FrmControlDiferenciasPopUp::FuncionEnviarMail FrmControlDiferenciasPopUp::EnviarMailEspecial = AbrirCorreoPagina;

namespace {
// The windows' page writers and mail are hooks of the process.
[[maybe_unused]] const bool kEstadoVinculadas =
    RegistrarEstado(QStringLiteral("escritor de recibo"), FrmControlDiferenciasRECIBODetalle::Escritor) &&
    RegistrarEstado(QStringLiteral("escritor de comprobante contable"), FrmControlDiferenciasCBTECTABLE::Escritor) &&
    RegistrarEstado(QStringLiteral("escritor de detalle de comprobante"), FrmControlDiferenciasCBTEDetalle::Escritor) &&
    RegistrarEstado(QStringLiteral("escritor de stock"), FrmControlDiferenciasTCSTOCK::Escritor) &&
    RegistrarEstado(QStringLiteral("escritor de detalle de cuenta"), FrmControlDiferenciasPopUp::Escritor) &&
    RegistrarEstado(QStringLiteral("correo de detalle de cuenta"), FrmControlDiferenciasPopUp::EnviarMailEspecial);
}  // namespace

FrmControlDiferenciasPopUp::FrmControlDiferenciasPopUp(QWidget* padre)
    : VentanaPredeterminada(QStringLiteral("FrmControlDiferenciasPopUp"), QStringLiteral("Detalle de cuenta"), 7770,
                            6405, padre) {}

void FrmControlDiferenciasPopUp::Mostrar(const QString& NombreArchivo, const QVariant& Titulo, const QString& Cuenta,
                                         const QVariant& EsHoja, const QString& FhInicio, const QString& FhTope,
                                         qint16 eTipoListado, const QStringList& eUnidadesNegocio,
                                         const QStringList& eCentrosCostos, bool eNormal,
                                         const QVariant& eCantidadNiveles) {
    // The eleven arguments are packed in declaration order of ArgumentosPopUp, so both overloads
    // take the same path.
    Mostrar(ArgumentosPopUp{NombreArchivo, Titulo, Cuenta, EsHoja, FhInicio, FhTope, eTipoListado, eUnidadesNegocio,
                            eCentrosCostos, eNormal, eCantidadNiveles});
}

void FrmControlDiferenciasPopUp::Mostrar(const ArgumentosPopUp& argumentos) {
    // The arguments are kept before anything can fail, so Argumentos() reflects the last call even
    // when MostrarPagina throws.
    argumentos_ = argumentos;
    // The writer gets a reference to the member argumentos_, which lives as long as the window. A
    // null title keeps the current caption.
    MostrarPagina(QString(), NombrePagina(), Escribiendo(Escritor, argumentos_));
}

// This only brings back the last page; the account's own data is not used. Before any Mostrar,
// archivo_ is empty and nothing happens.
void FrmControlDiferenciasPopUp::ConsultarCuenta(const QString& cuenta) {
    // The account's description and title are not shown: an existing account
    // only brings the page back.
    if (ExisteCuentaPopUp(Datos(), cuenta) && !archivo_.isEmpty()) NavegarArchivo(archivo_);
}

void FrmControlDiferenciasPopUp::BotonMail() {
    // The account is passed empty, and the file is the one from the last Mostrar, which is empty
    // before the first one.
    if (EnviarMailEspecial) EnviarMailEspecial(QString(), archivo_);
}

// ---------------------------------------------------------------- opening a route

void EjecutarRutaVinculo(const DestinoVinculo& r, bool ignorarErrores) {
    // An article route starts the suite's article program instead of opening a window.
    if (r.Accion == AccionDestino::ProgramaArticulos) {
        // The command depends on the article and the current directory. An empty command means
        // there is no program to start.
        const QString comando = ComandoProgramaArticulos(r.Articulo, QDir::currentPath());
        if (comando.isEmpty()) return;  // no article program here: nothing starts
        QString extra;
        qint64 id = 0;
        // The extra text and id that MenuExes takes by reference are not used afterwards.
        MenuExes(comando, extra, id);  // reports its own failures
        return;
    }
    // Any action other than opening a window does nothing here.
    if (r.Accion != AccionDestino::AbrirVentana) return;

    // One step after the other: get the window, Mostrar, Show. The window is
    // shown even when its Mostrar failed, with whatever page it has.
    ControlErrores h(QStringLiteral("wbExplorer_BeforeNavigate2"));
    // Every step shares one error handler named after the before-navigation event. With
    // ignorarErrores, a failure is dropped silently; otherwise the operator chooses to retry,
    // ignore or leave.
    auto paso = [&](const std::function<void()>& f) { return ignorarErrores ? PasoSilencioso(f) : h(f); };
    MarcoDetalle* w = nullptr;
    // A route without an account becomes an empty string. For the accounting voucher window this
    // means all lines, and for the sales and purchase window no narrowing.
    const QString cuenta = r.Cuenta.value_or(QString());
    // Only the voucher and receipt windows take EsVenta. The accounting window takes only the
    // account, and the stock window takes no account.
    switch (r.Ventana) {
        case VentanaDestino::Stock: w = Abrir<FrmControlDiferenciasTCSTOCK>(r, paso, r.EsVenta); break;
        case VentanaDestino::Comprobante:
            w = Abrir<FrmControlDiferenciasCBTEDetalle>(r, paso, r.EsVenta, cuenta);
            break;
        case VentanaDestino::Recibo: w = Abrir<FrmControlDiferenciasRECIBODetalle>(r, paso, r.EsVenta); break;
        case VentanaDestino::Contable: w = Abrir<FrmControlDiferenciasCBTECTABLE>(r, paso, cuenta); break;
        // With no target window, nothing is created or shown.
        case VentanaDestino::Ninguna: return;
    }
    // The window is shown even when its Mostrar failed, and a failure to show is passed over.
    if (w) PasoSilencioso([w] { w->Show(); });
}

}  // namespace lumbra
