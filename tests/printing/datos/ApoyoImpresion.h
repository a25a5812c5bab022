// Fixture of the print-data tests: a company database with the suite's
// schema on each engine, a known workstation, the operator's messages, the
// statement trace, and small writers of vouchers and readers of print rows.
#pragma once

#include "tests/printing/BaseAuxiliar.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba_impresion {

// The voucher the print-data tests build: its number as one text (branch,
// number, letter) and the work-order type fitted to its width.
inline const QString kId = QStringLiteral("000100000123A");
inline const QString kOT = QStringLiteral("  OT");

// One AUX_MV_CPTE row: every column as text (names upper-cased).
struct Fila {
    QMap<QString, QString> c;
    QString operator[](const char* col) const { return c.value(QString::fromLatin1(col).toUpper()); }
    long long Id() const { return c.value(QStringLiteral("ID")).toLongLong(); }
};

// Messages are answered OK (their texts in `mensajes`); Sentencias() gives
// the statements the program built since the last call ("SQL> " lines of
// the trace, where CR and LF stand as \r and \n).
class BaseImpresion : public prueba::BaseAuxiliar {
protected:
    QString Clave() const;  // machine|user, as the generator keys its rows

    // A voucher of MV_CPTE (type and codes as the tables store them: fitted).
    void Comprobante(const QString& tc, const QString& id, const QString& importe = QStringLiteral("100"),
                     const QString& moneda = QStringLiteral("   1"), int complemento = 0,
                     const QString& condicionIva = QStringLiteral("1"));
    void Observacion(const QString& tc, const QString& id, const QString& tipo, const QString& texto);
    void Tarea(const QString& tc, const QString& id, const QString& idTarea, const QString& descripcion,
               const QString& adicional = QString(), int minutos = 90,
               const QString& valorHora = QStringLiteral("1500"), const QString& total = QStringLiteral("2250"),
               const QString& sinIva = QStringLiteral("1239.67"));
    void Diario(const QString& tc, const QString& id, const QString& idTarea, const QString& observaciones,
                int minutos);
    // A supply line: columns and SQL literals beyond the key.
    void Insumo(const QString& tc, const QString& id, const QMap<QString, QString>& columnas);

    // Prepares the print rows of every voucher of type `tipo`, or of those
    // whose IDs `ids` lists (separated by commas), from complement 0 with
    // three title rows; gives back the type the preparation gives.
    static QString GenerarTodos(const QString& tipo, const QString& ids = QString());

    // The rows of the workstation (or all rows), in ID order.
    QList<Fila> Filas(bool todas = false);
    QStringList Tipos(bool todas = false);  // TIPO of each row
};

}  // namespace prueba_impresion
