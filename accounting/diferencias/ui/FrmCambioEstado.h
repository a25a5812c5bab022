// The change-of-state dialog ("Cambio de Estado"): the difference and its
// origin voucher, the previous state, the new state (0 to 3) and, for state
// 3, the reason with its lookup. "Aceptar" applies the change in one
// transaction; "Cancelar" and the close box change nothing.
#pragma once

#include "accounting/diferencias/CambioEstado.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumbra {

class frmCambioEstado : public QDialog {
    Q_OBJECT
public:
    explicit frmCambioEstado(QWidget* padre = nullptr);

    // The public variables, set by the caller before Cargar.
    diferencias::DatosCambioEstado Datos;

    // Form_Load: labels, preselected state, OK false.
    void Cargar();

    QLabel* lblCpte = nullptr;
    QLabel* lblCpteOrigen = nullptr;
    QLabel* lblEstado = nullptr;
    QComboBox* dpdEstadoNuevo = nullptr;
    QWidget* frmMotivo = nullptr;
    QLineEdit* TxtFields = nullptr;  // the reason box (data field IDMOTIVO)
    QToolButton* cmdConsultar = nullptr;
    QLabel* lblMot = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void dpdEstadoNuevo_Click();
    void TxtFields_KeyDown(int KeyCode);
    void CmdConsultar_Click();
    void CmdAceptar_Click();
    void CmdCancelar_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The reason box looked up (an empty box passes): true when it names a
    // reason enabled for NCPE, its description shown; otherwise "...", the
    // box emptied after the message, or the database's error told.
    bool ComprobarMotivo();
};

}  // namespace lumbra
