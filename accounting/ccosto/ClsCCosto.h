// Cost-centre distribution of accounting entries: finds, among the lines of an
// entry about to be saved, those whose account must be split over cost
// centres, has each line's split loaded (and confirmed in the distribution
// dialog when the account asks for it) and returns the "INSERT INTO
// MV_ASIENTOSCCOSTO" statements, which the caller runs inside its own entry
// transaction. Nothing here runs a statement that changes data.
//
// Use: a scan (HayCuentasCC on the entry's statements, or HayCuentasCC2 on
// one bar-separated line); when it answers true, SCriptCCosto, whose result
// the caller tests for "CANCELADO"; once the entry number is known, the
// caller fills the placeholders with ActualizaHayCuentasCC2. Or LeeCCosto to
// copy a stored split, and SCriptCCosto2 to write it again.
#pragma once

#include "accounting/ccosto/FrmConfirmaCCosto.h"
#include "accounting/ccosto/SentenciaCCosto.h"
#include "library/base/Moneda.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lumbra {

// One entry line that needs cost centres: what its statements take from the
// entry, and the line's own values.
struct LineaCCosto : AsientoCCosto {
    QString Cuenta;
    QString CCosto = QStringLiteral("    ");  // always 4 characters (AsignarCCosto)
    float Porcentaje = 0;
    ::lumbra::Moneda Importe;
    QString TC;
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString Secuencia;

    // Cut to 4 characters, or padded with blanks on the right.
    void AsignarCCosto(const QString& codigo);
};

class ClsCCosto {
public:
    // Left to the callers; nothing here reads or writes it.
    bool cancelar = false;

    // Scans the entry's statements for "INSERT INTO ...MV_ASIENTOS..." lines
    // whose account needs cost centres. True when at least one was kept.
    bool HayCuentasCC(const QStringList& ListaDeSentencias);

    // Distributes every kept line (dialog shown where the account asks for
    // confirmation): a CR LF and the line's statements per distributed line,
    // or exactly "CANCELADO" when the user cancelled.
    QString SCriptCCosto(bool NumerarSecuencia = true, QString CCostoActual = QString());

    // Statements of the lines that carry a cost centre and a percentage (only
    // LeeCCosto records such lines).
    QString SCriptCCosto2();

    // Fills "@@@@9999" with the entry number and "@@@@8888" with the
    // sequence counter; sTmp receives the result, which is also returned.
    // Asiento goes bare into SQL: a whole number or a placeholder ("@AAAAAA@"),
    // else ErrorLibreria 13.
    QString ActualizaHayCuentasCC2(QString& sTmp, const QString& Asiento);

    // Scans one bar-separated line ("account|amount|side|currency|date|type|
    // branch|number|letter|..."); the fields read are consumed from
    // LineaVariables. Frm is accepted and not used.
    bool HayCuentasCC2(QString& LineaVariables, QObject* Frm = nullptr, QString CCostoActual = QString());

    // Copies the stored cost-centre rows of an entry line into statements for
    // a new entry number and period (placeholder "@@@@8888" as sequence) and
    // records them as the object's lines.
    QString LeeCCosto(const QString& Periodo, const QString& Mes, const QString& Asiento, const QString& Cuenta,
                      const QString& Secuencia, const QString& TipoReg, const QString& TC, const QString& Suc,
                      const QString& Nro, const QString& letra, const QString& NewNroAsiento = QString(),
                      const QString& NewPeriodo = QString(), bool BuscaSinSecuencia = true);

    // The lines of the last scan, 1 to CantidadLineas() (0 before any scan).
    int CantidadLineas() const { return lineas_ ? int(lineas_->size()) - 1 : 0; }
    const LineaCCosto& Linea(int indice) const;

private:
    void NuevaLista();
    std::vector<LineaCCosto>& Lista();

    std::optional<std::vector<LineaCCosto>> lineas_;  // element 0 is never used
};

// The account test of the scans: rows in MA_CUENTASCCOSTO, or a CC_DIST that
// is not Null in MA_CUENTAS.
bool CuentaUsaCCosto(const QString& cuenta);

}  // namespace lumbra
