// The window of the cost-centre distribution dialog: a thin Qt dialog over
// the FrmConfirmaCCosto presenter, which holds every rule. The window shows
// the presenter's labels, template list and grid, lays the floating cell
// editor over the current cell and passes the user's keys, clicks and focus
// changes to the presenter's handlers.
#pragma once

#include "accounting/ccosto/FrmConfirmaCCosto.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumbra {

class VistaGrilla;

class FrmConfirmaCCostoVentana : public QDialog {
    Q_OBJECT
public:
    explicit FrmConfirmaCCostoVentana(FrmConfirmaCCosto& dialogo, QWidget* parent = nullptr);
    ~FrmConfirmaCCostoVentana() override;

    FrmConfirmaCCosto& Dialogo() { return f_; }

    QLabel* LblTitulo = nullptr;
    QLabel* lblCuenta = nullptr;
    QLabel* lblImporte = nullptr;
    QFrame* Line1 = nullptr;
    QComboBox* cboTablasDist = nullptr;
    VistaGrilla* FgCCosto = nullptr;
    QLineEdit* txtEdit2 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* cmdConsultar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QLabel* LblMensaje = nullptr;

    // Pixels of a design twip (the screen's, scaled to the font).
    int PxX(int twips) const;
    int PxY(int twips) const;

    // Shows the presenter's state: labels, template list, editor.
    void Refrescar();

public slots:
    void reject() override;  // Esc and the close box: the cancel button

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Colocar(QWidget* w, int izquierda, int arriba, int ancho, int alto);
    void RefrescarLista();
    void RefrescarEditor();
    void LugarEditor();
    bool TeclaEditor(QKeyEvent* e);
    void EditorPierdeFoco(QFocusEvent* e);
    void GrillaTomaFoco(QFocusEvent* e);
    void DevolverFocoAlEditor(bool porRaton);
    void MantenerCeldaVisible();

    FrmConfirmaCCosto& f_;
    double factor_ = 1.0;
    bool sincronizando_ = false;
    bool retenerEditor_ = false;    // a refused value keeps the editor: the press that left it is dropped
    bool soltarRetenido_ = false;   // and so is that press's release, when it comes
    bool devolviendoFoco_ = false;  // a refused value: the editor is about to take the focus back
    bool comprobando_ = false;      // the editor's text is being checked (its message may move the focus)
};

// Makes the cost-centre scripts show this window when a distribution must be
// confirmed (the application calls it once at start-up).
void InstalarDialogoConfirmaCCosto();

}  // namespace lumbra
