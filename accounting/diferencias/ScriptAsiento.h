// The script of a difference entry: the twelve-line entry form turned into
// the statements that record it (entry lines in MV_ASIENTOS, the application
// row in MV_APLICACION, the origin voucher's flag), appended to the form's
// SqlTemp for the caller to run in one transaction. The script is not run
// here.
//
// The form's window keeps its boxes in a FormularioAsiento (field texts by
// field name) and calls ActualizarDatos; messages and the error reporter
// come in through ServiciosAsiento.
#pragma once

#include "frame/RegistraError.h"
#include "library/base/Moneda.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>
#include <functional>

namespace lumbra::diferencias {

// What the entry form holds, as far as its logic reads and writes it.
struct FormularioAsiento {
    // Box texts by field name ("FECHA", "SUCURSAL", "NUMERO", "LETRA",
    // "CONCEPTO", "Motivo", "1".."12", "1D".."12D", "1H".."12H"); names are
    // compared without regard to case. A missing box reads as "". A text is
    // kept as a single-line box holds it (TextoDeUnaLinea).
    QString Campo(const QString& nombre) const;
    void SetCampo(const QString& nombre, const QString& texto);

    QString LblTotalDebe;   // caption of the debit total
    int IndiceEstado = -1;  // selected item of dpdEstadoNuevo (-1: none)
    QString ItemEstado;     // its text

    // Public variables of the form.
    QString TC = QStringLiteral("NCPE");
    QString Tc_O, Cpte_O;  // origin voucher type and 13-character id
    QString AstNumero;     // entry number to keep; blank = a new number
    QString TasaIVA;       // VAT rate
    QString UnegFac;       // business unit
    QString Lado = QStringLiteral("D");
    QString CuentaProveedor;
    bool ModoModificacion = false;

    // Written by the script.
    QString Suc, Nro, letra, Periodo, Mes, Asiento;
    QString SqlTemp;
    bool HuboError = false;

private:
    QHash<QString, QString> campos_;
};

struct ServiciosAsiento {
    // Message box (text, style, title); null: MostrarMensaje of the frame.
    FuncionMensaje mensaje;
    // Error reporter under "ACTUALIZAR DATOS"; null: the library's reporter.
    FuncionReportar reportar;
    // The moment written into Fechahora_Grabacion; invalid: now.
    QDateTime ahora;
};

// The message of an entry without a single line with account and amount.
inline const QString kMensajeSinLineas =
    QStringLiteral("El asiento no tiene líneas: informe al menos una cuenta con su importe.");

// One line of the form as the entry holds it: its account, its side ("D" or
// "H") and its amount.
struct LineaAsiento {
    QString Cuenta;
    QString Lado;
    Moneda Importe;
    // The line makes a row of the entry: an account and an amount other than 0.
    bool Escrita() const { return !Cuenta.trimmed().isEmpty() && Importe != Moneda(0); }
    bool Debe() const { return Lado.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0; }
};
// The twelve lines, in form order, as the script writes them and the totals
// count them, so that what the form shows balanced is what is stored. Each
// account is the box's code fitted (CodigoAjustado), as the row and the
// line's default account (NCPE_n) keep it. Each
// amount is the box's rounded to the amount's decimals (RedondearImporte, as
// FmtMoneda shows it): the one place where a box's text becomes the amount
// that the totals, the save's checks and the script use. Line 1 stands on
// the side of the difference (`Lado`) with that side's amount, or on its own
// side while the form has none; every other line on the debit when its
// debit is not 0, else on the credit. An amount beyond what an amount holds
// raises the overflow of ValorMoneda.
std::array<LineaAsiento, 12> LineasAsiento(const FormularioAsiento& f);

// The state code of the selected item: its first two characters read as a
// number; 0 with no item selected.
int CodigoEstadoFormulario(const FormularioAsiento& f);

// Builds the script and appends it to f.SqlTemp (see the file comment).
// Saves the accounts of lines 2 to 12 as NCPE_2..NCPE_12 (group "DATOS").
// Code columns (types, letters) are written right-aligned to four, the form
// every reader compares them in. An entry without lines is refused with a
// message before anything is written; a failing line step stops the script
// whatever the operator answers. On failure f.HuboError is true and SqlTemp
// is left as it was.
void ActualizarDatos(FormularioAsiento& f, const ServiciosAsiento& s = {});

}  // namespace lumbra::diferencias
