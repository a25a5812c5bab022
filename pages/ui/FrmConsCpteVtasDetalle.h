// The voucher detail window: one sales or purchase voucher shown as a
// generated page in an embedded browser, with a toolbar to find text, preview,
// print, set up the page and close. It is also the template of every detail
// window: work folder, style sheet, page file, navigation.
//
// Openers use it in three calls: get the window (the shared instance of
// Predeterminada(), or a new one), Mostrar with the voucher key, Show.
#pragma once

#include "library/navegador/Navegador.h"
#include "pages/VinculoPagina.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QToolBar;

namespace lumbra {

class clsConsCptesVtas;

class FrmConsCpteVtasDetalle : public QWidget {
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
    // Shows the window modeless, without an owner.
    void Show();

    // True writes the purchase-request page instead of the voucher page.
    bool EsSPNL() const { return esSPNL_; }
    void SetEsSPNL(bool v) { esSPNL_ = v; }

    // The toolbar's action for a button key ("IMPRIMIR", "salir"...): the
    // key is compared without regard to case; unknown keys do nothing.
    void Toolbar1_ButtonClick(const QString& clave);
    // Key handling of the window (key preview): key code 3 (Cancel, that is
    // Ctrl+Break) unloads the window.
    void Form_KeyDown(int keyCode, int shift);

    // The browser's before-navigation event: a link of the page link protocol
    // is caught and the navigation cancelled; anything else goes ahead. Only a
    // click on a link of this window's own page reaches the routing.
    void wbExplorer_BeforeNavigate2(const Navegador::Navegacion& n, bool& cancelar);

    // What a voucher or entry link of the page opens. Until the routing of the
    // linked windows is installed a click is caught, cancelled and opens
    // nothing.
    using FuncionRuteo = std::function<void(FrmConsCpteVtasDetalle& ventana, const VinculoPagina& vinculo)>;
    static void EstablecerRuteoVinculos(FuncionRuteo f);

    Navegador* wbExplorer() const { return wbExplorer_; }
    QToolBar* Toolbar1() const { return Toolbar1_; }
    QAction* Boton(const QString& clave) const;
    // Work folder (ends in the separator) and page file of the last Mostrar.
    QString CarpetaTrabajo() const { return carpeta_; }
    QString ArchivoPagina() const { return archivo_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void NavegarArchivo(const QString& ruta);
    void GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal,
                            const QString& iNumero, const QString& iLetra, bool EsVenta);
    void GenerarDetalleSolicitud(const QString& archivo, const QString& iTC, const QString& iSucursal,
                                 const QString& iNumero, const QString& iLetra, bool EsVenta);

    Navegador* wbExplorer_ = nullptr;
    QToolBar* Toolbar1_ = nullptr;
    std::unique_ptr<clsConsCptesVtas> paginas_;
    QString carpeta_;
    QString archivo_;
    bool esSPNL_ = false;
    bool descargada_ = false;
};

}  // namespace lumbra
