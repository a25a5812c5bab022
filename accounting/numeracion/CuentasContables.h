// The accounts the accounting books taxes, retentions and discounts on, and
// the kind of payment an account stands for.
#pragma once

#include <QString>
#include <QtGlobal>

namespace lumbra {

// Accounts of the taxes of a purchase: first those of the purchase reason
// (V_TA_INPUT_COMPRAS, by reason and VAT condition), then the company's
// default accounts (TA_CUENTASIVA, the VAT account by the VAT condition 1 to
// 7), then the configuration keys "CuentaImpuestoInterno" and
// "CuentaDesCuentosRecibidos". The eight outputs are cleared first. Failures
// go to the library's reporter.
void CuentaIVACF(qint16 CondicionIVA, QString& CuentaIVA, QString& CuentaIVA2, QString& CuentaImpInterno,
                 QString& CuentaDescuento, QString& CuentaPercIVA, QString& CuentaPercIB, QString& CuentaPercGan,
                 const QString& MotivoCompra, QString& CuentaImpITC);

// Retention and discount accounts of a receipt (EsRecibo) or a payment, from
// TA_CUENTASIVA with its fallbacks and the key "CuentaDesCuentosObtenidos".
// Failures go to the library's reporter.
void ObtieneCuentasRetencion(QString& CuentaRetIVA, QString& CuentaRetIB, QString& CuentaRetGan,
                             QString& CuentaDescuento, bool EsRecibo);

// Payment means of an account of MA_CUENTAS. The account is given by its code
// or, with Codigo "", by its optional code. Each returns false for a missing
// account; a found one hands back its description (and, for the bank and
// debit tests, its code) whatever the test gives. Database errors reach the
// caller.

// Cash, or a retention counted as cash ("EF", "RI", "RG", "RB", "RO").
bool EsCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
// A bank account (TipoVista "BC") for cheques ("CH"); the optional code first.
bool EsCuentaBancoCheque(const QString& CodigoOpcional, QString& Codigo, const QString& Reservado,
                         QString& Descripcion);
// Debit ("DB"); the optional code first.
bool EsCuentaDebito(const QString& CodigoOpcional, QString& Codigo, const QString& Reservado, QString& Descripcion);
// Cheque ("CH").
bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
// Card ("TJ").
bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);

}  // namespace lumbra
