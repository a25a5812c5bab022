// KV_CrossTabOT on PostgreSQL.
#include "db/CrossTab.h"

namespace lumbra::db::detalle {

namespace {

// A state row's position among the codes (from 1; 0 for a code not in the
// list). A code stored exactly as listed is equal under the code comparison
// too, and the listed codes are distinct under it (they are the key of the
// table of states), so the byte comparison finds the same position.
QString PosicionEstado(const QStringList& codigos) {
    if (codigos.isEmpty()) return QStringLiteral("0");
    QString cuando;
    for (int i = 0; i < codigos.size(); ++i)
        cuando += QStringLiteral(" WHEN %1 THEN %2").arg(LiteralSQL(codigos[i])).arg(i + 1);
    return QStringLiteral("CASE s.idestado COLLATE ucs_basic") + cuando + QStringLiteral(" ELSE CASE s.idestado") +
           cuando + QStringLiteral(" ELSE 0 END END");
}

class Postgres final : public CrossTabDelMotor {
public:
    QString Sentencia(const QStringList& codigosEstado, const QString& condicion) const override {
        // On PostgreSQL each code comparison goes through the ICU collation
        // (a tenth of a microsecond), and nine of them per state row made a
        // third of the statement: each state row finds its state's position
        // once, first among the codes stored byte for byte as in the table of
        // states, then under the code comparison, and the fields count the
        // positions.
        QStringList cuentas, campos;
        CuentaPorEstado(
            codigosEstado, [](int i) { return QStringLiteral("s.n = %1").arg(i + 1); }, cuentas, campos);
        // The position is worked out in a subquery that the planner keeps
        // whole (OFFSET 0): merged into the grouping, it would be worked out
        // again for every field. Its ORDER BY keeps the index order the
        // grouping streams in. Only work orders' states are read, so they are
        // grouped and joined by the number alone: each comparison of the type
        // would cost as much as one of the number, and be true every time.
        return ArmarCrossTab(campos, QStringLiteral("s.idcomprobante"), cuentas,
                             QStringLiteral(" FROM (SELECT s.idcomprobante, ") + PosicionEstado(codigosEstado) +
                                 QStringLiteral(" AS n FROM MV_STATUS s WHERE s.tc = '  OT' ORDER BY s.tc, "
                                                "s.idcomprobante OFFSET 0) s"
                                                " GROUP BY s.idcomprobante) e"
                                                " ON e.idcomprobante = b.IDCOMPROBANTE"),
                             condicion);
    }
    // PostgreSQL counts the result itself.
    RecordsetPtr Abrir(clsDatos& datos, const QString& sql, const QString&) const override {
        // The grouped sets stand on the inner side of merge joins, which every
        // parallel worker would build again in full: one process does a third of
        // the work. The recordset holds the whole result when it opens, so the
        // session's setting comes back at once.
        datos.Ejecutar(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        struct Restaurar {
            clsDatos& d;
            ~Restaurar() { d.Ejecutar(QStringLiteral("RESET max_parallel_workers_per_gather")); }
        } restaurar{datos};
        return datos.AbrirRecordset(sql);
    }
};

}  // namespace

const CrossTabDelMotor& CrossTabPostgres() {
    static const Postgres f;
    return f;
}

}  // namespace lumbra::db::detalle
