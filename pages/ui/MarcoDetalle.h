// The frame every detail window shares: an embedded browser under a toolbar
// of seven buttons (find text, print preview, print, page set-up, mail,
// consult, close), the Ctrl+Break key, the layout on resize, the navigation
// to the window's page file and the catching of page links.
//
// A detail window is opened in three calls: get it (its shared instance, or a
// new one), Mostrar, Show. Mostrar writes the style sheet and the window's
// page into the work folder and starts the browser on it; Show shows the
// window modeless, without an owner.
//
// A click on a link of the window's own page is routed by the window's
// routing function (pages/enlaces/RuteoVinculos.h) and the navigation is
// cancelled; the window the link names is opened as the route says. Link
// addresses that reach the browser any other way are cancelled and do nothing.
#pragma once

#include "library/navegador/Navegador.h"
#include "pages/enlaces/RuteoVinculos.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QToolBar;

namespace lumbra {

class clsCtrlDiff_HTM;

// A page file about to be written again. The file standing there is removed
// first; afterwards Escrita() tells whether the writer made the file anew. A
// file that could be neither removed nor rewritten still holds the previous
// page, which must not be shown under the new caption.
class PaginaNueva {
public:
    explicit PaginaNueva(const QString& ruta);
    bool Escrita() const;

private:
    QString ruta_;
    bool quedaAnterior_ = false;  // the previous file is still there
    qint64 tamano_ = -1;
    QDateTime modificada_;
};

// The program-wide reference to a window class's shared (default) instance.
template <class W>
QPointer<W>& ReferenciaPredeterminada() {
    static QPointer<W> p;
    return p;
}

class MarcoDetalle : public QWidget {
    Q_OBJECT
public:
    ~MarcoDetalle() override;

    // Shows the window modeless, without an owner (restored when minimised).
    void Show();

    // The toolbar's action for a button key, compared without regard to case:
    // "IMPRIMIR", "BUSCAR_TEXTO", "VISTA_PRELIMINAR", "IMPR_CFG", "MAIL"
    // (what the window does with it), "SALIR"; any other key does nothing.
    void Toolbar1_ButtonClick(const QString& clave);
    // Key code 3 (Cancel, that is Ctrl+Break), whatever the shift state,
    // runs the unload steps without unloading: the window is closed and stays
    // hidden.
    void Form_KeyDown(int keyCode, int shift);

    // The browser's before-navigation event (see the file comment).
    void wbExplorer_BeforeNavigate2(const Navegador::Navegacion& n, bool& cancelar);

    Navegador* wbExplorer() const { return wbExplorer_; }
    QToolBar* Toolbar1() const { return Toolbar1_; }
    QAction* Boton(const QString& clave) const;
    // Work folder (ends in the separator) and page file of the last Mostrar.
    QString CarpetaTrabajo() const { return carpeta_; }
    QString ArchivoPagina() const { return archivo_; }

protected:
    // anchoTwips, altoTwips: the window's design size.
    MarcoDetalle(const QString& nombre, const QString& titulo, int anchoTwips, int altoTwips, QWidget* padre);

    // The window's link routing.
    virtual DestinoVinculo Rutear(const QString& url) const = 0;
    // Carries a route out (the route cancels the navigation and the click came
    // from our own page). By default: opens the window it names, or starts the
    // article program; ConsultarCuenta goes to ConsultarCuenta().
    virtual void EjecutarRuta(const DestinoVinculo& ruta, const QString& url);
    // The account-detail window's look at an account; nothing elsewhere.
    virtual void ConsultarCuenta(const QString&) {}
    // The "MAIL" button; nothing by default.
    virtual void BotonMail() {}
    // Clears the reference to the window class's shared instance.
    virtual void LimpiarPredeterminada() = 0;
    // The unload steps: hide the window and clear the shared reference, each
    // step's failure passed over; with `descargar` the window also goes (the
    // close box, "SALIR"); without it (Ctrl+Break) it stays, hidden.
    virtual void Form_Unload(bool descargar);
    // Whether errors of the routing and of the windows it opens are passed
    // over (the voucher detail window) or reported to the operator.
    bool IgnorarErroresVinculos = false;

    // The common Mostrar of the linked detail pages: work folder, page file
    // (`nombreArchivo` in the work folder), caption (kept when `titulo` is
    // null), "Style_CtrlDIFF.css", the page through `escribir` (the file is
    // left as it is when empty), then the navigation. A failure before the
    // navigation leaves Mostrar and reaches the caller; the navigation passes
    // failures over.
    using FuncionEscribir = std::function<void(const QString& archivo, const clsCtrlDiff_HTM& marco)>;
    void MostrarPagina(const QString& titulo, const QString& nombreArchivo, const FuncionEscribir& escribir);
    // The window's page writer `escritor` (a copy) called with the file,
    // then `args`, then the frame; empty when the writer is. `args` must
    // outlive the call of MostrarPagina it is given to.
    template <class F, class... A>
    static FuncionEscribir Escribiendo(F escritor, const A&... args) {
        if (!escritor) return {};
        return [escritor = std::move(escritor), &args...](const QString& archivo, const clsCtrlDiff_HTM& marco) {
            escritor(archivo, args..., marco);
        };
    }
    // Closes the window as its close box does ("SALIR", Ctrl+Break): the
    // unload steps run, with `descargar` as Form_Unload takes it, and the
    // program ends when this was its last window.
    void Cerrar(bool descargar);
    // The work folder (ending in the separator) into carpeta_; raises the
    // work folder's error, saying why, when it cannot be made.
    void TomarCarpetaTrabajo();
    // Browser to "file://" + path; every step's failure passed over.
    void NavegarArchivo(const QString& ruta);
    // After a page was written: the browser to it, or to an empty page when
    // the writer could not make it anew (the writer has reported why).
    void MostrarArchivo(const QString& ruta, const PaginaNueva& pagina);

    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void Form_Resize();

    QString carpeta_;
    QString archivo_;
    bool descargada_ = false;

private:
    bool descargarAlCerrar_ = true;  // what a close event unloads: the close box unloads
    bool cerrado_ = false;           // the close event of the last Cerrar came
    void Form_Load();

    Navegador* wbExplorer_ = nullptr;
    QToolBar* Toolbar1_ = nullptr;
    std::unique_ptr<clsCtrlDiff_HTM> marco_;
};

// A detail window class W with one shared instance: Predeterminada creates
// and loads it on first use; unloading a window of the class clears it.
template <class W>
class VentanaPredeterminada : public MarcoDetalle {
public:
    static W& Predeterminada() {
        auto& p = ReferenciaPredeterminada<W>();
        if (!p) p = new W();
        return *p;
    }
    static bool HayPredeterminada() { return !ReferenciaPredeterminada<W>().isNull(); }

protected:
    using MarcoDetalle::MarcoDetalle;
    void LimpiarPredeterminada() override { ReferenciaPredeterminada<W>() = nullptr; }
};

// Opens what a route names: the window (new or shared) with its Mostrar and
// Show, or the article program. With `ignorarErrores` every step's failure is
// passed over; otherwise a failure is put to the operator (retry, ignore,
// leave) under the name of the before-navigation handler. An opened window is
// shown even when its Mostrar failed.
void EjecutarRutaVinculo(const DestinoVinculo& ruta, bool ignorarErrores);

}  // namespace lumbra
