// A pending purchase difference: the accounting entry of voucher type NCPE
// that records what a supplier's voucher (the origin voucher) differs from
// what was expected of it, and the state it goes through until settled.
//
// Three kinds of rows make it up: its entry lines in MV_ASIENTOS, while it is
// open on side "D" one MV_APLICACION row applying it to the origin voucher,
// and the ESTADO flag on the origin voucher's own entry lines. The header line
// is the one with SECUENCIA 1; only it carries CabCuenta and CabNombre. The
// VAT line is the one whose NroCAI is "ESIVA" (always line 12 of the form).
#pragma once

#include "library/base/Moneda.h"
#include "library/datos/TextoSQL.h"
#include "library/datos/clsDatos.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace lumbra::diferencias {

// Voucher type of a pending difference.
inline const QString kTCDiferencia = QStringLiteral("NCPE");
// Placeholders of a new entry's voucher number and entry number (both eight
// characters, the width of a voucher number); whoever runs a new-entry script
// replaces them.
inline const QString kMarcaNumero = QStringLiteral("@NNNNNN@");
inline const QString kMarcaAsiento = QStringLiteral("@AAAAAA@");
// NroCAI of the VAT line.
inline const QString kMarcaIVA = QStringLiteral("ESIVA");

enum class EstadoDiferencia : int {
    PendienteRevision = 0,  // also every difference whose Estado is Null
    EsperaNotaCredito = 1,  // waiting for the supplier's credit note
    GenerarNotaDebito = 2,  // a debit note is to be issued to the supplier
    PagoLiberado = 3,       // full payment released, still waiting for the credit note
    Regularizada = 4,       // settled
};

// The state of a stored Estado value: Null (or empty) reads as 0.
int EstadoDeValor(const QVariant& valor);
// The code of a state label: its first two characters, trimmed, read as a
// whole number ("3 - Liberar ..." -> 3); nullopt when they hold no number.
std::optional<int> EstadoDeEtiqueta(const QString& etiqueta);

// The origin voucher's 13-character id split into branch (1-4), number (5-12)
// and letter (13). A shorter id gives what it has.
struct ClaveOrigen {
    QString Sucursal, Numero, Letra;
    static ClaveOrigen De(const QString& cpteOrigen);
};

// One stored entry line of a difference.
struct LineaDiferencia {
    int Secuencia = 0;
    QString Cuenta;
    QString Lado;  // "D" or "H"
    Moneda Importe;
    bool EsIVA = false;  // NroCAI "ESIVA", without regard to case
};

// A stored difference as its rows give it.
struct DiferenciaPendiente {
    QString TC, Sucursal, Numero, Letra;
    long long NumeroAsiento = 0;
    QString Lado;       // side of the header line: "D" pending credit note, "H" debit note
    Moneda Importe;     // the header line's amount (the supplier's amount of the difference)
    Moneda CabImporte;  // the entry's total
    QString CabCuenta, CabNombre;
    QString TcOrigen, CpteOrigen;
    int Estado = 0;
    QString IdMotivo;
    QList<LineaDiferencia> Lineas;  // by SECUENCIA
};

// Reads the difference NCPE branch-number-letter (codes as stored: four
// digits, eight digits, the letter); nullopt when it has no rows. Raises the
// data layer's errors.
std::optional<DiferenciaPendiente> LeerDiferencia(clsDatos& datos, const QString& sucursal, const QString& numero,
                                                  const QString& letra);

}  // namespace lumbra::diferencias
