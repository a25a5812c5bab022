// The twelve-line difference entry window ("Diferencias pendientes"): the
// voucher header, twelve lines of account, description, debit and credit,
// the running totals, "Imprimir Testigo", the reason and new state of a
// modified entry, and the toolbar (save, lookup, cancel, close).
//
// The form's rules live in AsientoNCPE (accounting/diferencias); after every
// event the window shows that state again.
#pragma once

#include "accounting/diferencias/AsientoNCPE.h"

#include <QDialog>
#include <QHash>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace lumbra {

class FrmAsientoNDPRoNCPE : public QDialog {
    Q_OBJECT
public:
    explicit FrmAsientoNDPRoNCPE(QWidget* padre = nullptr);

    diferencias::AsientoNCPE Asiento;

    // The box and the description label of a field name (null when none).
    QLineEdit* Caja(const QString& campo) const { return cajas_.value(campo.toUpper()); }
    QLabel* Etiqueta(int linea) const { return etiquetas_.value(linea); }

    QToolBar* UtilKor1 = nullptr;
    QComboBox* CmbTC = nullptr;
    QLabel* LblTotalDebe = nullptr;
    QLabel* LblTotalHaber = nullptr;
    QLabel* lblDif = nullptr;
    QCheckBox* chkImprimir = nullptr;
    QWidget* frmMotivo = nullptr;
    QLabel* lblMot = nullptr;
    QComboBox* dpdEstadoNuevo = nullptr;
    QAction* Boton(const QString& clave) const;

    // The toolbar's button event (also for the keys mapped to buttons).
    void UtilKor1_click(const QString& clave);
    // Shows the form's state in the controls.
    void Refrescar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Crear();
    QHash<QString, QLineEdit*> cajas_;
    QHash<int, QLabel*> etiquetas_;
    QHash<QString, QAction*> botones_;
    bool refrescando_ = false;
};

}  // namespace lumbra
