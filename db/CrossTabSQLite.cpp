// KV_CrossTabOT on SQLite.
#include "db/CrossTab.h"

namespace lumbra::db::detalle {

namespace {

class SQLite final : public CrossTabDelMotor {
public:
    QString Sentencia(const QStringList& codigosEstado, const QString& condicion) const override {
        QStringList cuentas, campos;
        // SQLite interprets every aggregate step of every state row, and a
        // SUM per state made most of the statement's work. The states go in
        // threes into one integer each: a state row adds 1 shifted to its
        // state's slot of 21 bits (a CASE on the code finds it, under the
        // code comparison as before), and each field takes its slot back.
        // A slot holds up to 2,097,151 entries of one state in one work order.
        constexpr int kPorSuma = 3;
        constexpr int kBits = 21;
        constexpr qint64 kSlot = qint64(1) << kBits;
        for (int g = 0; g * kPorSuma < codigosEstado.size(); ++g) {
            QString caso = QStringLiteral("SUM(CASE s.idestado");
            for (int j = 0; j < kPorSuma && g * kPorSuma + j < codigosEstado.size(); ++j) {
                const qint64 peso = qint64(1) << (kBits * j);
                caso += QStringLiteral(" WHEN %1 THEN %2").arg(LiteralSQL(codigosEstado[g * kPorSuma + j])).arg(peso);
            }
            cuentas << caso + QStringLiteral(" ELSE 0 END) AS E%1").arg(g + 1);
        }
        for (int i = 0; i < codigosEstado.size(); ++i) {
            const qint64 peso = qint64(1) << (kBits * (i % kPorSuma));
            const QString valor =
                QStringLiteral("COALESCE(e.E%1 / %2 % %3, 0)").arg(i / kPorSuma + 1).arg(peso).arg(kSlot);
            campos << valor + QStringLiteral(" AS ") + Citado(codigosEstado[i]);
            campos << valor + QStringLiteral(" AS ") + Citado(QStringLiteral("SUM_") + codigosEstado[i]);
        }
        // SQLite builds a temporary index on the grouped states, keyed in the
        // order the join names its columns: the number first, which tells work
        // orders apart at once, while the type is '  OT' in every one of them.
        return ArmarCrossTab(campos, QStringLiteral("s.tc, s.idcomprobante"), cuentas,
                             QStringLiteral(" FROM MV_STATUS s GROUP BY s.idcomprobante, s.tc) e"
                                            " ON e.idcomprobante = b.IDCOMPROBANTE AND e.tc = b.TC"),
                             condicion);
    }
};

}  // namespace

const CrossTabDelMotor& CrossTabSQLite() {
    static const SQLite f;
    return f;
}

}  // namespace lumbra::db::detalle
