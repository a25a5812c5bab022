// Inner working of GeneraAuxiliarRecibo_PagoCobranza: the state of one call
// and its two column steps (not part of the module's interface).
#pragma once

#include "library/base/ConversionVB.h"
#include "library/base/Moneda.h"
#include "library/datos/clsDatos.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace lumbra::recibos {

// An error the database reported for a statement (a rejected statement),
// which the procedure passes over without a message; a closed connection and
// errors of the program itself are not.
bool EsErrorDeSentencia(const ErrorLibreria& e);

// A statement's rows read into memory (a forward-only result that the row
// loop walks and counts). A failed statement raises ErrorLibreria.
RecordsetPtr LeerResultado(clsDatos& datos, const QString& sql);

// The print row being built: its cells until it is stored.
struct FilaImpresion {
    QMap<QString, QVariant> celdas;  // column name (upper case) -> value
    void Poner(const QString& columna, const QVariant& valor) { celdas.insert(columna.toUpper(), valor); }
    QVariant Celda(const QString& columna) const { return celdas.value(columna.toUpper()); }
};

// The run values of one call.
struct EstadoRecibo {
    explicit EstadoRecibo(clsDatos& d) : datos(d) {}
    clsDatos& datos;

    QString Cuenta;  // account argument as passed
    bool IncluirCuitLibrador = false;
    QString CuentaDescuento;

    Moneda TotalComprobantes, TotalAplicado, TotalSaldo, TotalMediosPago;
    Moneda TotalRetGanancias, TotalRetIVA, TotalRetOtras, TotalRetIIBB, TotalRetSUSS, TotalDescuentos;
    QString Concepto;

    // " AND CUENTA = '<Trim(Cuenta)>' " when the trimmed account is not
    // empty, else "".
    QString ParteCuenta() const;
};

// Left half of a paired row (C2, C1, C9, C11, C3) from the current row of the
// applied-voucher result; ordenAplicados: that result drives the row loop.
// Look-ups that the database rejects count as finding no row.
void CargarComprobanteAplicado(EstadoRecibo& e, Recordset& aplicado, bool ordenAplicados, FilaImpresion& fila);

// Right half of a paired row from the payment-means result: passes over lines
// of no kind, then writes the means cells or adds a retention or discount to
// its total. cuentaAplicado: CUENTA of the applied-voucher result's current
// row ("" at its end).
void CargarMedioPago(EstadoRecibo& e, Recordset& medios, const QString& cuentaAplicado, FilaImpresion& fila);

}  // namespace lumbra::recibos
