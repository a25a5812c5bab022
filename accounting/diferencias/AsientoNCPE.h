// The twelve-line difference entry ("Diferencias pendientes") as plain
// state: the texts and enabled marks of its boxes, the line descriptions, the
// running totals, the toolbar's button states, and every rule of the form
// (set-up with default accounts, key filter, field checks with their
// messages, balancing of line 12, the whole-form check, the proposal of an
// entry, the loading of a stored entry, save, close and cancel).
//
// The window FrmAsientoNDPRoNCPE shows this state and hands each event here;
// after an event it copies the state back into its controls.
#pragma once

#include "accounting/diferencias/ScriptAsiento.h"
#include "frame/RegistraError.h"
#include "library/base/Moneda.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace lumbra::diferencias {

// The field names of the box array, in array order (the order of the
// whole-form check).
const QStringList& CamposAsiento();
// The items of the state list of the entry, index = state.
const QStringList& ItemsEstadoAsiento();

// The form's refusals of an amount beyond what an amount holds (alone or in
// a total), of a save whose line 1 lacks the supplier's account or its
// amount on the side `lado`, and of a save of an entry loaded in part.
QString MensajeDesbordamiento();
QString MensajeLineaUno(const QString& lado);
inline const QString kMensajeCargaIncompleta = QStringLiteral("El asiento no se cargó completo: no puede grabarse.");

// What the form asks of the world besides the database.
struct ServiciosFormulario {
    // Message boxes; empty: MostrarMensaje of the frame.
    FuncionMensaje mensaje;
    // The date picker: false when closed without choosing.
    std::function<bool(QString& fecha)> elegirFecha;
    // Library reporter of the form's routines; empty: the data library's.
    FuncionReportar reportar;
};

class AsientoNCPE {
public:
    explicit AsientoNCPE(ServiciosFormulario s = {});

    // ---- State shown by the window -----------------------------------------
    FormularioAsiento F;  // box texts, public variables, script
    QString Caption = QStringLiteral("Diferencias pendientes");
    QHash<QString, bool> Habilitado;   // by upper-cased field name; absent = enabled
    QHash<QString, QString> Etiqueta;  // lblFields by line ("1".."12")
    QString lblMot = QStringLiteral("...");
    QString LblTotalDebe = QStringLiteral("0.00");
    QString LblTotalHaber = QStringLiteral("0.00");
    QString lblDif = QStringLiteral("0,00");
    int ColorDif = 0;                   // 0 black, 1 red (credit larger), 2 blue (debit larger)
    std::array<bool, 9> EstadoBoton{};  // 1..8; [2] is the save button
    QStringList ItemsTC;                // CmbTC
    bool CmbTCHabilitado = true;
    bool chkImprimir = true;
    bool frmMotivoVisible = false;
    bool Oculto = false;  // the form hid itself (save or close)
    QString CampoActual;  // field name of the box that last got the focus
    QString Foco;         // a box the form asks the window to focus ("" none)

    Moneda Tope;       // ceiling of the totals; 0 = none
    QString FechaFac;  // proposed date
    QString CondIVA;   // supplier's VAT condition
    bool Grabando = false;

    bool Cargado() const { return cargado_; }
    bool HuboError() const { return F.HuboError; }
    QString Texto(const QString& campo) const { return F.Campo(campo); }
    bool Habilitada(const QString& campo) const { return Habilitado.value(campo.toUpper(), true); }

    // ---- Events ------------------------------------------------------------
    // The load step (runs once; every operation below that touches the form
    // runs it first).
    void Form_Load();
    void inicializa();
    void DetalleOn(bool Off);
    // A box's text changed (TxtFields_Change): the totals follow. An amount
    // written on one side of a line takes the line's amount off the other.
    void SetTexto(const QString& campo, const QString& texto);
    // The operator changed a box's text (typed, pasted, dropped): an
    // account line's name follows it (NombreCuenta). False, and
    // the box keeps its text, when the text is not what the box may hold
    // (TextoAdmitido), when it would put an amount where the key filter lets
    // none be typed, or an amount that does not fit an amount, alone or in a
    // total (told with MensajeDesbordamiento).
    bool EditarTexto(const QString& campo, const QString& texto);
    // What a box may hold while it is edited: an amount box digits, one
    // regional decimal separator and a leading "-"; the branch and the
    // number digits only; the other boxes anything.
    static bool TextoAdmitido(const QString& campo, const QString& texto);
    // The operator left a box (the edit ended): an amount box shows its
    // amount as the totals count it and the save stores it (0,004 -> 0,00).
    void TerminarEdicion(const QString& campo);
    void TxtFields_Change();
    void TxtFields_GotFocus(const QString& campo) { CampoActual = campo; }
    // Leaving a box: line 12 takes the difference when the debit is larger.
    void TxtFields_LostFocus(const QString& campo);
    // The key filter for a character typed into a box (after the library's
    // own filter); false when the character is dropped. An amount goes only
    // on a line with an account, on one side of it, and on line 1 on the
    // side of the difference.
    bool FiltrarCaracter(const QString& campo, QChar c) const;
    // An advance key in a box: the field is checked; true when the focus may
    // move on.
    bool TeclaAvance(const QString& campo);

    // The field check (see the rules); sets HuboError.
    void CampoValida(const QString& campo);
    // Every box in array order; stops at the first failure.
    bool DatosValidos();
    // Whether the debit and credit totals are equal (what enables the save
    // button); when they are not, the operator is told and the form refuses.
    bool Balanceado();
    // Whether line 1 holds the supplier's account (CuentaProveedor) and an
    // amount other than 0 on the side of the difference, the amount as it is
    // stored (rounded).
    bool LineaUnoCompleta() const;
    // The checks of a save on the amounts as they are stored: line 1 complete
    // (else its message) and the entry balanced (Balanceado).
    bool Grabable();
    // A stored entry that could not be placed whole in the twelve lines.
    bool CargaIncompleta() const { return cargaIncompleta_; }
    // The lookup of the current box (CONSULTAR).
    void CmdConsultar();

    // The toolbar: "GRABAR", "CONSULTAR", "CERRAR", "CANCELAR"; the rest do
    // nothing.
    void UtilKor1_click(const QString& Button);

    // Proposal of a new entry from an invoice and its order.
    void GenerarNDPRoNCPE(bool NDPR, const Moneda& ImporteFCC, const Moneda& ImporteOC, const QString& Proveedor,
                          const QString& Concepto = QString());
    // Loads the stored entry TComp + IdCpte (13 characters) for modification.
    void CargarParaModificar(const QString& TComp, const QString& IdCpte);
    void HabilitarImportes();

    // The description of an account ("..." when none).
    QString DescripcionCuenta(const QString& codigo) const;
    // The name of the account a box holds, by its code or its optional code
    // ("..." when the box holds none, or a code the chart does not hold).
    QString NombreCuenta(const QString& texto) const;

private:
    void Fallo(const QString& mensaje);
    int Mensaje(const QString& texto, int estilo, const QString& titulo) const;
    void SetHabilitado(const QString& campo, bool si) { Habilitado.insert(campo.toUpper(), si); }
    bool AdmiteImporte(const QString& campo) const;
    void Balancear12();
    void ValidaCuenta(const QString& campo, QString valor);
    void ValidaImporte(const QString& campo, const QString& valor);
    FuncionReportar Reportar() const;

    ServiciosFormulario s_;
    bool cargado_ = false;
    bool cargaIncompleta_ = false;  // a stored entry could not be loaded whole
    bool desbordado_ = false;       // the totals do not fit an amount
};

}  // namespace lumbra::diferencias
