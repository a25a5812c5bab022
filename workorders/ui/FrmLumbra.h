// The program's main window and its start: the filter boxes of a work-order
// search, the mode options, the buttons, the grid and, in response-time mode,
// the browser pane with the summary of the current row.
//
// Controls keep the names and indexes of the window's design (TxtFields(8),
// Label1(2), OptOpcion(1)...); positions and sizes come in twips from
// workorders/Lumbra.h and are turned into pixels at the screen's resolution.
// The steps that belong to other parts of the analysis (status bar, skin,
// icon, column lists, the search, the lookups, the export, the grid's events)
// are reached through the protected members marked "step of", so that each
// is filled in one place.
#pragma once

#include "library/ui/VistaGrilla.h"
#include "workorders/Lumbra.h"
#include "workorders/busqueda/EventosGrilla.h"
#include "workorders/busqueda/VistaPrevia.h"
#include "workorders/columnas/ConfiguracionColumnas.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class QWebEngineView;

namespace lumbra {

class FrmLumbra : public QMainWindow, public VariablesLumbra {
    Q_OBJECT
public:
    explicit FrmLumbra(QWidget* parent = nullptr);
    ~FrmLumbra() override;

    // The window's one instance, created on first use; released when the
    // window unloads.
    static FrmLumbra* Instancia();
    static bool HayInstancia();

    // Loads the window once (Form_Load); later calls do nothing.
    void Cargar();
    bool Cargada() const { return cargada_; }

    // A search or an export of this window is running (or another load of
    // the program): meanwhile the window refuses what would change the grid
    // or the search under it (a search, an export, a header sort, a lookup,
    // typing in a filter box, another mode or order option).
    bool Ocupada() const;

    // ---- Public members -----------------------------------------------------
    // The grid column (from 1) whose header reads `Cual` (trimmed, any case);
    // Cols when none does.
    qint16 ObtieneIndex(const QString& Cual) const;
    // Row functions for the suite's other programs (nothing here calls them):
    // the invoice date and first task start of a voucher, and an empty colour.
    QString ObtieneFechaFac(const QString& TC, const QString& IdCpte);
    QString FechaInicioTarea(const QString& TC, const QString& IdCpte);
    QString ObtenerColor(const QString& TC, const QString& Nro);

    // Width in twips of a run of `letras` capital "X" in the window's font
    // (rounded half to even), and the height of the letter "M": the units
    // the grid's columns are measured in.
    int AnchoX(int letras) const;
    int AltoM() const;
    // Twips and pixels. The design's twips assume the suite's small dialog
    // font; the window scales them by how much wider its own font writes
    // (never below the screen's resolution), so captions fit as designed.
    // The grid uses the same scale.
    double FactorEscala() const { return factor_; }
    int PxX(int twips) const;
    int PxY(int twips) const;
    int TwipsX(int px) const;
    int TwipsY(int px) const;

    // ---- Controls --------------------------------------------------------
    std::vector<QLineEdit*> TxtFields;  // by index; unused indexes are null
    // The hidden column-configuration panel: its lists and named configurations.
    ConfiguracionColumnas ConfigColumnas;
    std::map<int, QLabel*> Label1, Label2;
    std::map<int, QGroupBox*> Frame1;         // 2 "Parametros de Consulta", 0 the filters
    std::map<int, QRadioButton*> OptOrdenes;  // 0 pending, 1 finished, 2 all, 3 invoiced
    std::map<int, QRadioButton*> OptOpcion;   // 0 work orders, 1 response times
    QGroupBox* Frame2 = nullptr;
    QGroupBox* FrmParam = nullptr;
    QToolButton* CmdGrid = nullptr;
    QToolButton* CmdConsulta = nullptr;
    QToolButton* CmdExpExcel = nullptr;
    QToolButton* CmdCancelar = nullptr;
    QPushButton* CmdConfigurar = nullptr;
    QLabel* Picture1 = nullptr;  // progress bar
    QLabel* LblEstado = nullptr;
    QGroupBox* FrmDetalle = nullptr;
    VistaGrilla* MSFlexGrid1 = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;
    QPushButton* CmdAbort = nullptr;
    QWidget* PicRegla = nullptr;
    QGroupBox* FrmConfiguracion = nullptr;
    QStatusBar* sbStatusBar = nullptr;

    // The column-configuration panel (inside FrmConfiguracion). The lists
    // show ConfigColumnas; each handler takes the current items and the name
    // from the controls, runs the rule and shows the lists again.
    QLabel* lblAll = nullptr;
    QListWidget* lstTodos = nullptr;
    QLabel* lblSelected = nullptr;
    QListWidget* lstSeleccionado = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdAgregarTodos = nullptr;
    QPushButton* cmdQuitar = nullptr;
    QPushButton* cmdQuitartodos = nullptr;
    QToolButton* cmdSubir = nullptr;
    QToolButton* cmdBajar = nullptr;
    QLabel* lblNombreConfig = nullptr;
    QLineEdit* TxtConfig = nullptr;
    QPushButton* CmdGuardaBorrador = nullptr;
    QPushButton* CmdVaciar = nullptr;
    QLabel* lblGuardadas = nullptr;
    QListWidget* LstConfig = nullptr;

    // The layout last applied, in twips.
    const Disposicion& DisposicionActual() const { return disposicion_; }

    // ---- Row summary page (response-time mode) ------------------------------
    // Writes the summary page of grid row `Fila` into a new file, named in
    // ArchivoVistaPrevia (nothing when the grid holds no data row).
    void CreaVistaPrevia(long Fila);
    // Names the next page file and blanks the pane.
    void CrearTempNew();
    // Sends the pane to the page file `strURL`.
    void NavegarA(const QString& strURL);
    QString ArchivoVistaPrevia() const { return vistaPrevia_.Archivo(); }
    // What the pane does with a navigation to `url` (the before-navigate
    // event): true lets it go on.
    bool WebBrowser1_BeforeNavigate2(const QString& url);

    // ---- Events ----------------------------------------------------------
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Form_KeyDown(int& KeyCode, int Shift);
    void OptOpcion_Click(int Index);
    void TxtFields_GotFocus(int Index);
    void TxtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void TxtFields_KeyPress(int Index, int& KeyAscii);
    void TxtFields_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void CmdAbort_Click();
    void CmdCancelar_Click();
    void CmdConsulta_Click();
    void CmdGrid_Click();
    void CmdExpExcel_Click();

    // ---- Column-configuration panel ----------------------------------------
    // Shows the panel (and reads the saved names) or hides it, by the
    // button's caption.
    void CmdConfigurar_Click();
    void CargarLstConfig();
    void CmdGuardaBorrador_Click();
    void LstConfig_DblClick();
    void LeerCampos();
    void CmdVaciar_Click();
    void CargarTodos();
    void cmdAgregar_Click();
    void cmdAgregarTodos_Click();
    void cmdQuitar_Click();
    void cmdQuitartodos_Click();
    void cmdSubir_Click();
    void cmdBajar_Click();

protected:
    // ---- Steps of other parts of the system --------------------------------
    // Step of the frame: the status bar with an empty message.
    virtual void PasoConfigurarBarraEstado();
    // Step of the frame: the skin chosen for this user and database.
    virtual void PasoAplicarSkin();
    // Step of the frame: the program icon and the toolbar style.
    virtual void PasoAsignarIcono();
    // Step of the column configurations: the default list into the panel.
    virtual void CargarCampos();
    // Step of the filter lookups: the lookup of box CampoActual.
    virtual void ConsultarCampo();
    // Step of the search: everything CmdGrid_Click does after taking the mode
    // and laying the window out.
    virtual void PasoBusqueda();
    // Step of the spreadsheet export.
    virtual void PasoExportarExcel();
    // Steps of the grid's events.
    virtual void MSFlexGrid1_Click();
    virtual void MSFlexGrid1_DblClick();
    virtual void MSFlexGrid1_KeyDown(int& KeyCode, int Shift);
    virtual void MSFlexGrid1_EnterCell();
    virtual void MSFlexGrid1_RowColChange();

    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The controls, created in the steps of the design: filter boxes, order
    // options, buttons and status, mode options, detail frame, column panel.
    void CrearControles();
    void CrearFiltros(QWidget* lienzo);
    void CrearOpcionesOrden();
    void CrearBotones(QWidget* lienzo);
    void CrearOpcionesModo(QWidget* lienzo);
    void CrearDetalle(QWidget* lienzo);
    void CrearPanelConfiguracion();
    void ConectarControles();
    // The panel's controls into ConfigColumnas (current items, name), and
    // ConfigColumnas back into the controls.
    void TomarPanel();
    void MostrarPanel();
    template <class F>
    void EnPanel(F&& regla);
    void Colocar(QWidget* w, const Rect& r);
    void ColocarRect(QWidget* w, const Rect& r);
    // A new control of type W in `padre` (`args` go before the parent),
    // named `nombre` and placed at `r`.
    template <class W, class... A>
    W* Nuevo(QWidget* padre, const QString& nombre, const Rect& r, A&&... args) {
        auto* w = new W(std::forward<A>(args)..., padre);
        w->setObjectName(nombre);
        Colocar(w, r);
        return w;
    }
    void Escalar();
    void TamanoInicial();
    int IndiceDeCaja(QObject* o) const;
    QLabel* Etiqueta(bool esLabel1, int indice) const;

    // A search or an export running inside one of the window's handlers.
    // While one runs, closing the window stops it at its next record as the
    // abort button does, and the window closes once it has returned: nothing
    // of the window is freed while the task still uses it.
    class Trabajo;
    void FijarOcupada(bool ocupada);
    int trabajos_ = 0;
    bool cerrar_ = false;  // closed while a task ran: the task stops, the window then closes

    Disposicion disposicion_;
    OrdenGrilla orden_;        // the sort direction of header clicks
    VistaPrevia vistaPrevia_;  // the summary page and its links
    double factor_ = 1.0;
    std::vector<std::pair<QPointer<QWidget>, Rect>> colocados_;  // design rects
    bool cargada_ = false;
    bool descargada_ = false;
};

}  // namespace lumbra
