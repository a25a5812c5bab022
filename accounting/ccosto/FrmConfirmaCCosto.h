// The distribution dialog without its window: the state and the rules of the
// modal dialog in which the user confirms or corrects how the amount of one
// entry line is split over cost centres.
//
// Everything the dialog decides lives here: loading a line's split (from its
// current cost-centre script, a distribution template or the account's own
// cost centres), the confirmation rule, the per-cell checks with the
// recomputation of percentage and amount, the total check on accept, cancel,
// the cost-centre lookup, the template list, the grid keys and the cell
// editor's keys, and the statements written from the grid. The grid is a
// GrillaFlex (the window shows it in a VistaGrilla); the floating cell editor
// is the plain state in `txtEdit2`, which the window mirrors in its text box.
//
// The window (accounting/ccosto/ui) implements the showing: it installs a
// function with EstablecerMostrarConfirmaCCosto that shows the dialog modally
// and returns when the dialog hides (AlOcultar tells it when). It forwards
// its events to the handlers below (VB key codes: 13 Enter, 27 Esc, 38 Up,
// 40 Down, 45 Insert, 46 Delete, 113 F2, 116 F5), moves the current cell
// through CambiarCelda so the leave/enter rules run, and places the editor
// over the current cell. Messages go through MostrarMensaje (frame).
#pragma once

#include "library/base/Moneda.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace lumbra {

// The floating text box that edits the grid's cells.
struct EditorCelda {
    QString Name = QStringLiteral("txtEdit2");
    QString Text;
    QString DataField;  // chooses the checks of CampoValida
    int MaxLength = 0;  // 0: no limit
    QString Tag;        // "CCOSTO" for the cost-centre lookup (F5)
    bool Visible = false;
    bool TieneFoco = false;
    bool CausesValidation = false;
    int SelStart = 0;  // caret; the window clamps it to the text
    ColorVB BackColor = 0xFFFFFF;
    ColorVB ForeColor = 0;
};

class FrmConfirmaCCosto;

// Shows the dialog modally and returns when it hides. Installed by the
// window; tests install a fake. A dialog that closes without Accept counts as
// cancelled (gCancelar is True while the dialog is shown).
using MostrarConfirmaCCosto = std::function<void(FrmConfirmaCCosto&)>;
// Installs the process's way of showing the dialog; returns the previous one.
// Without one, a distribution that must be confirmed is taken as cancelled.
MostrarConfirmaCCosto EstablecerMostrarConfirmaCCosto(MostrarConfirmaCCosto f);

class FrmConfirmaCCosto {
public:
    FrmConfirmaCCosto();
    ~FrmConfirmaCCosto();
    Q_DISABLE_COPY(FrmConfirmaCCosto)

    static inline const QString Titulo = QStringLiteral("Confirmaci\u00f3n de Centros de Costo");

    // ---- public state ---------------------------------------------------
    bool gCancelar = false;    // True after cancel, False after an accepted split
    bool gHayCCostos = false;  // the last CargarCcostos put rows into the grid
    QString CuentaCC;          // account being distributed

    // ---- what the controls show -----------------------------------------
    QString LblTitulo;   // the voucher of the line, written by the caller
    QString lblCuenta;   // account code, one blank, its description
    QString lblImporte;  // amount to distribute, plain number text
    QString LblMensaje;
    QStringList cboTablasDist;  // template list; entry 0 is empty
    int cboTablasDistIndice = -1;
    GrillaFlex FgCCosto;
    EditorCelda txtEdit2;
    bool Oculto = true;

    // Called when the dialog hides itself (accept or cancel): the window ends
    // its modal loop.
    std::function<void()> AlOcultar;
    // Text width in twips (the window measures with its font); without one a
    // capital X counts 120 twips.
    std::function<int(const QString&)> AnchoTexto;
    int AnchoGrilla = 7380;  // twips
    // The window's parts of the editor's and the grid's keys: keep the
    // current cell in sight (scrolling the grid down by one row when it lies
    // below the grid's bottom), and send a Tab keystroke (End on the grid).
    std::function<void()> Desplazar;
    std::function<void()> EnviarTab;
    // The window's part of a lookup's pick: the editor shows with the chosen
    // code and takes the keyboard, so that Enter then hands it to the grid.
    std::function<void()> EnfocarEditor;

    // ---- loading and the confirmation rule --------------------------------
    bool CargarCcostos(const QString& Cuenta, Moneda Importe, const QString& Dist = QString(),
                       QString CCostoActual = QString());
    bool Pideconfirmacion();
    // Loads the rows of a recordset with CCOSTO and PORCENTAJE from its first
    // record (the recordset stays open).
    void CargarCcostosEdit(Recordset& Rs);
    // Opens the first row of a table into the dialog's recordset.
    void AbrirRecordset(const QString& lTablaActiva);

    // ---- dialog ----------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void Form_KeyDown(int KeyCode);
    void inicializa();
    void MSFLEX_InicializaCC();
    // The column widths of the set-up, again (the window measures its font).
    void AnchosColumnas();
    void cmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdConsultar_Click();
    bool Validato(Moneda& Porc, Moneda& Importe);
    void CampoValida(EditorCelda& Texto);
    bool ValidarCentrosCosto();
    // Accept's check: every edited cell of every row (code, percentage,
    // amount), stopping on the first refused cell, which becomes current.
    bool ValidarFilas();
    void CargarTablasDist();
    // Selects an entry of the template list, raising its click handling.
    void SeleccionarTablaDist(int indice);
    void cboTablasDist_Click();
    // Shows the dialog through the installed function (gCancelar True until
    // accepted).
    void MostrarModal();
    // The cell check failed (set by CampoValida).
    bool ErrorCampo() const { return errorCampo_; }

    // Statements of the grid (last row first, each ended by CR LF).
    QString SCriptCCosto(const QString& Periodo, const QString& NumeroAsiento, const QString& DH,
                         const QString& TipoReg, const QString& Moneda, const QString& fecha, const QString& Secuencia);

    // ---- cell editor ----------------------------------------------------
    void TextPropiedades(EditorCelda& Texto, int Columna);
    void MsflexGridEdt(int KeyAscii);
    void EditKeyCode(int KeyCode, int Shift = 0);
    void MsflexKey(int KeyCode);

    // Events of the grid and of the editor, as the window raises them.
    void FgCCosto_Click();
    void FgCCosto_EnterCell();
    // LeaveCell and GotFocus with the editor open: its text, checked in the
    // editor's own cell (unless it passed there already), goes into that cell
    // and the editor hides. False when the text was refused: the editor stays
    // open with the focus and nothing is written.
    bool FgCCosto_LeaveCell();
    bool FgCCosto_GotFocus();
    void FgCCosto_DblClick() { MsflexGridEdt(32); }
    void FgCCosto_KeyPress(int KeyAscii) { MsflexGridEdt(KeyAscii); }
    void FgCCosto_KeyDown(int KeyCode) { MsflexKey(KeyCode); }
    void txtEdit2_GotFocus();
    void txtEdit2_LostFocus();
    void txtEdit2_KeyDown(int KeyCode);
    // The character to pass on (0: dropped).
    int txtEdit2_KeyPress(int KeyAscii);
    // False when the text was refused: the editor keeps it and the focus.
    bool txtEdit2_Validate();

    // Moves the current cell as the grid does: leave, move, enter. Nothing
    // moves when the cell being left refuses the editor's text.
    void CambiarCelda(int fila, int columna);
    // The editor's own cell: the cell it was opened on while it is open (it
    // never follows the current cell), the current cell while it is hidden.
    int FilaEditor() const;
    int ColumnaEditor() const;
    // Gives the grid the focus and lets the pending events run: the editor
    // validates (when it asks for it) and its text goes into its own cell.
    // False when the text was refused: the editor stays open with the focus
    // and the cell keeps its text.
    bool DarFocoGrilla();

private:
    // Opens the editor on the current cell: it is tied to that cell, and the
    // row's texts are kept so that Esc can put them back.
    void AbrirEditor();
    // Checks the editor's text in its own cell; true when it passed.
    bool ComprobarEditor();
    // Leaving the open editor: its text checked in its own cell (unless it
    // passed there already) and put into it; false when it was refused.
    bool SoltarEditor();
    // The editor's text into its own cell as it stands, the editor hidden.
    void PasarTextoACelda();
    void ValidarEn(EditorCelda& Texto, int fila);
    void PonerEtiquetas(const QString& Cuenta, Moneda Importe);
    void CargarDesdeScript(const QString& script, Moneda Importe);
    void AgregarFila(const QString& linea, const QString& ccosto, const QString& descripcion, const QString& porcentaje,
                     const QString& importe);
    QString DescripcionCCosto(const QString& codigo);
    void SiguienteFila();
    int Ancho(int equis) const;

    bool errorCampo_ = false;
    bool soloComprobar_ = false;  // CampoValida checks without writing
    int filaEditor_ = -1;         // the open editor's cell
    int columnaEditor_ = -1;
    QStringList filaAntes_;       // its row as it was when the editor opened
    bool hayComprobado_ = false;  // textoComprobado_ passed the check in the editor's cell
    QString textoComprobado_;
    RecordsetPtr rsTablaActiva_;
};

// Keys that confirm a cell and move on (Enter, Esc, Up, Down).
bool EsTeclaAvance(int KeyCode);

}  // namespace lumbra
