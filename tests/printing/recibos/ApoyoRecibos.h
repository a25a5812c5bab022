// Fixture of the receipt and payment print tests: the suite's schema on each
// engine, a known workstation, the operator's messages, the statement trace
// and small writers of accounts, applications, entry lines and vouchers.
#pragma once

#include "tests/printing/BaseAuxiliar.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba_recibos {

// One AUX_MV_CPTE row: every column as text (names upper-cased); "<NULL>"
// for a Null cell.
struct Fila {
    QMap<QString, QString> c;
    QString operator[](const char* col) const { return c.value(QString::fromLatin1(col).toUpper()); }
};

using prueba::Lit;

// Messages are answered Abort (their texts in `mensajes`); Sentencias()
// gives the statements the program built since the last call.
class BaseRecibos : public prueba::BaseAuxiliar {
protected:
    void SetUp() override;

    // An account of MA_CUENTAS with its payment means and view type.
    void Cuenta(const QString& codigo, const QString& descripcion, const QString& medio,
                const QString& tipoVista = QString());
    // An application of the printed voucher (tcPrint, idPrint) to an origin
    // voucher; tc and id are the applying voucher's own.
    void Aplicacion(const QString& tcPrint, const QString& idPrint, const QString& tc, const QString& id,
                    const QString& tcoOrigen, const QString& idOrigen, const QString& importe,
                    const QString& cuenta = QString());
    // An entry line of a voucher: columns beyond the key as SQL literals.
    void Linea(const QString& tc, const QString& id, const QString& cuenta, const QString& importe,
               const QMap<QString, QString>& extra = {});
    // A sales-side voucher header.
    void Comprobante(const QString& tc, const QString& id, const QString& fecha, const QString& importe,
                     const QString& cuenta = QString(), const QMap<QString, QString>& extra = {});
    // A purchase voucher header.
    void ComprobanteCompra(const QString& tc, const QString& id, const QString& fecha, const QString& importe);

    // The rows of the workstation (or all rows), in ID order.
    QList<Fila> Filas(bool todas = false);
};

}  // namespace prueba_recibos
