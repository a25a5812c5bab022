// The difference-control window, main window of its own program: the filters
// (dates, account range, supplier name, origin voucher), the five states, the
// buttons "[F9] Cargar" and "[Esc] Salir", the browser with the list page and
// the status bar. The list's links change states, open the origin voucher and
// the entry, and modify an entry; closing the window ends the program.
//
// The rules live in accounting/diferencias (ControlDiferencias.h); the window
// moves texts between its controls and them.
#pragma once

#include "accounting/diferencias/ListaDiferencias.h"
#include "pages/VinculoPagina.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace lumbra {

class Navegador;

namespace diferencias {
struct VinculoLista;
}

class frmControlDiferencias : public QMainWindow {
    Q_OBJECT
public:
    explicit frmControlDiferencias(QWidget* padre = nullptr);
    ~frmControlDiferencias() override;

    // The program's one window, created on first use.
    static frmControlDiferencias& Predeterminada();
    static bool HayPredeterminada();

    // Loads the window once (Form_Load).
    void Cargar();

    // ---- Controls -------------------------------------------------------
    QGroupBox* frmEncabezado = nullptr;
    std::vector<QLineEdit*> txtFields;  // the nine filter boxes, by index
    QListWidget* lstEstados = nullptr;
    QPushButton* CmdActualizar = nullptr;
    QPushButton* cmdClose = nullptr;
    Navegador* wbExplorer = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The filter box with that data field (ignoring case); null when none.
    QLineEdit* Caja(const QString& campo) const;

    // ---- Window variables ---------------------------------------------------
    QString CarpetaTrabajo;  // ends in the separator
    QString ArchivoPagina;   // CarpetaTrabajo + "CtrlDIFF.htm"
    int IndiceCampoActual = 0;
    bool ErrorCampo = false;

    // ---- Public operations ------------------------------------------------
    void CampoValida(QLineEdit* Texto);
    void ImprimirAsientos(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                          const QString& Mes_Operativo, const QString& AsientoActual, const QString& Periodo);

    // ---- Events -----------------------------------------------------------
    void Form_Load();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_Resize();
    void Form_Unload();
    void CmdActualizar_Click();
    void cmdClose_Click();
    void TxtFields_KeyDown(int Index, int KeyCode, int Shift);
    // The browser's before-navigate event: true cancels the navigation.
    bool wbExplorer_BeforeNavigate2(const QString& url);

    // What ends the program after the window unloads (quits the application's
    // event loop). Tests put their own in its place.
    static std::function<void()> FinPrograma;
    // The print dialog of the entry printout: true when accepted. A printer
    // dialog by default.
    static std::function<bool(QWidget* padre)> DialogoImpresion;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CrearControles();
    void MedirFiltros();
    void AsignarDatos();
    void NavegarArchivo();
    void ConsultarCampo();
    void CambioEstado(const diferencias::VinculoLista& v);
    void Modificar(const diferencias::VinculoLista& v);

    diferencias::clsCtrlDiff_HTM* Pagina();
    std::unique_ptr<diferencias::clsCtrlDiff_HTM> pagina_;
    // The filters' grid and the buttons' row, spaced in the window's font.
    QGridLayout* filtros_ = nullptr;
    QHBoxLayout* botones_ = nullptr;
    bool cargada_ = false;
    bool descargada_ = false;
    // A link's action (a form, a dialog, a page) running, and the operator's
    // presses on the list page counted when the last one ended.
    bool accionEnCurso_ = false;
    long long entradasTrasAccion_ = -1;
};

}  // namespace lumbra
