// The change of state of a pending difference (the dialog "Cambio de
// Estado"): what the dialog shows, and the transaction that moves the
// difference to its new state, sets the origin voucher's flag and, for state
// 3, removes the difference's application row.
//
// The dialog's window implements nothing of the rules: it fills a
// DatosCambioEstado, asks this file for the labels, the preselected item and
// whether the reason row shows, validates the reason through ValidarMotivo
// and applies through GrabarCambioEstado.
#pragma once

#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumbra::diferencias {

// The public variables the caller sets before showing the dialog.
struct DatosCambioEstado {
    QString TC;              // "NCPE"
    QString Suc;             // branch of the difference, as stored
    QString Numero;          // number of the difference, as stored
    QString letra;           // letter of the difference
    QString EstadoAnterior;  // the current state, as text
    QString Tc_Origen;
    QString Cpte_Origen;  // 13 characters
    QString CabCuenta;    // may be empty
    QString CabNombre;    // kept for the caller
    bool OK = false;
};

// The items of the new-state list, index = state.
const QStringList& ItemsEstadoNuevo();
// Labels of the dialog.
QString EtiquetaComprobante(const DatosCambioEstado& d);  // lblCpte
QString EtiquetaOrigen(const DatosCambioEstado& d);       // lblCpteOrigen
// The item selected on load: state 0 -> 1, 1 -> 2, anything from 2 up -> 0.
int IndicePreseleccion(const QString& estadoAnterior);
// Whether the reason row shows for the selected item (its first character
// is "3").
bool MotivoVisible(const QString& item);

// The reason-validation filter of purchase reasons offered for NCPE.
inline const QString kFiltroMotivoNCPE = QStringLiteral(" CHARINDEX(HABILITADOPARA,'NCPE',1)>0");

// What Enter in the reason box does. Returns the reason's description when
// the code (fitted: without the blanks around it, right-aligned to 4) names a
// reason enabled for NCPE; nullopt
// otherwise, after `avisar` has shown "El motivo ingresado es inexistente"
// (title "KV - Aviso al Usuario") — the window then shows "..." and empties
// the box. An empty box (trimmed) gives "" and asks nothing.
using FuncionAviso = std::function<void(const QString& texto, const QString& titulo)>;
std::optional<QString> ValidarMotivo(clsDatos& datos, const QString& textoCaja, const FuncionAviso& avisar);

// The statements of the change, in order: the difference's rows, the origin
// voucher's rows, and for state 3 the application row. `item` is the
// selected item of the list; `motivo` the reason box's text (used only for
// state 3), stored fitted as ValidarMotivo looks it up. Values go in with
// their apostrophes doubled.
QStringList SentenciasCambioEstado(const DatosCambioEstado& d, const QString& item, const QString& motivo);

// "Aceptar": runs the statements in one transaction on the connection, after
// locking the difference's rows and checking that its state is still
// EstadoAnterior. A failing statement rolls the whole change back and the
// operator is told (critical box, "KV - Aviso al Usuario"), as when another
// user changed the difference first. OK becomes true in every case (the
// caller reloads its list and shows what is stored). Returns whether the
// change was committed.
bool GrabarCambioEstado(clsDatos& datos, DatosCambioEstado& d, const QString& item, const QString& motivo,
                        const FuncionMensaje& mensaje = {});

}  // namespace lumbra::diferencias
