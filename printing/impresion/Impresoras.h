// Print settings of a voucher type and letter for this workstation
// (TA_CONFIG_IMP_CPTE): printer, copies, lines and default destination.
#pragma once

#include <QString>

namespace lumbra::impresion {

// The workstation's own row of the type and letter, else the general row
// (USUARIO NULL). `clave` blank is filled with the workstation key
// machine|user; a given key is used as it is. No row: impresora "" and
// cantCopias 0, cantLineas and destinoDefault left as passed. Errors go to
// the error reporter ("ObtieneImpresoraComprobante").
void ObtieneImpresoraComprobante(const QString& tc, const QString& letra, QString& impresora, int& cantCopias,
                                 int& cantLineas, QString& destinoDefault, QString& clave);

}  // namespace lumbra::impresion
