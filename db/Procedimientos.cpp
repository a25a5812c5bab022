#include "db/Procedimientos.h"

#include <algorithm>

namespace lumbra::db {

namespace {

// Fixed fields of the result: expression on VT_KV_OT (alias b) and name.
struct CampoFijo {
    const char* expresion;
    const char* nombre;
};

const CampoFijo kCamposIniciales[] = {
    {"b.TC", "TC"},
    {"b.IDCOMPROBANTE", "IdComprobante"},
    {"b.FECHA", "fecha"},
    {"b.FECHAESTINICIO", "fechaestinicio"},
    {"b.CUENTA", "cuenta"},
    {"b.RAZON_SOCIAL", "RazonSocial"},
    {"b.NROFACTURA", "NroFactura"},
    {"b.FACTURADO", "Facturado"},
    {"b.IMPORTEINSUMOS", "ImporteInsumos"},
    {"b.IMPORTESERVICIOS", "ImporteServicios"},
    {"b.IMPORTEOTROSCONCEPTOS", "ImporteOtrosConceptos"},
    {"b.INSUMOSPANOL", "InsumosPanol"},
    {"b.FECHAFACTURA", "FH_Factura"},
};
const CampoFijo kCampoFinal = {"b.NOMBRETECNICO", "Tecnico"};

QString Citado(const QString& nombre) {
    QString v = nombre;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Leading number of a code, as the grid reads a state's header.
double NumeroCodigo(const QString& codigo, bool& ok) {
    const QString t = codigo.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    ok = i > 0;
    return ok ? t.left(i).toDouble() : 0;
}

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

// The cross-tab's records counted by the work orders alone. SQLite counts a
// statement by running it again whole, states and totals included, which
// took as long as the search itself before its first row was shown; each
// work order meets at most one group of states (they are grouped by the
// keys they are joined on), so the work orders give the same number.
class CuentaPorOrdenes : public Recordset {
public:
    CuentaPorOrdenes(RecordsetPtr rs, clsDatos& datos, QString sqlCuenta)
        : rs_(std::move(rs)), datos_(datos), sqlCuenta_(std::move(sqlCuenta)) {}
    bool BOF() const override { return rs_->BOF(); }
    bool Eof() const override { return rs_->Eof(); }
    void MoveNext() override { rs_->MoveNext(); }
    void MoveFirst() override { rs_->MoveFirst(); }
    long RecordCount() override {
        if (cuenta_ < 0) {
            RecordsetPtr c = datos_.AbrirRecordset(sqlCuenta_);
            cuenta_ = c->Eof() ? 0 : long(c->ValorCampo(0).toLongLong());
            datos_.CerrarRecordset(c);
        }
        return cuenta_;
    }
    int FieldCount() const override { return rs_->FieldCount(); }
    int IndiceCampo(const QString& nombre) const override { return rs_->IndiceCampo(nombre); }
    QString NombreCampo(int indice) const override { return rs_->NombreCampo(indice); }
    QVariant ValorCampo(int indice) const override { return rs_->ValorCampo(indice); }
    int TipoCampo(int indice) const override { return rs_->TipoCampo(indice); }
    void AddNew() override { rs_->AddNew(); }
    void AsignarCampo(int indice, const QVariant& valor) override { rs_->AsignarCampo(indice, valor); }
    void Update() override { rs_->Update(); }
    void Close() override { rs_->Close(); }
    bool Abierto() const override { return rs_->Abierto(); }

private:
    RecordsetPtr rs_;
    clsDatos& datos_;
    QString sqlCuenta_;
    long cuenta_ = -1;
};

// The condition on the work orders and their states, as the cross-tab
// applies it (empty: none).
QString FiltroOrdenes(const QString& condicion) {
    if (condicion.trimmed().isEmpty()) return QString();
    return QStringLiteral(" WHERE b.IDCOMPROBANTE IN (SELECT f.IdComprobante FROM VT_KV_OTESTADOS f WHERE ") +
           condicion + QStringLiteral(")");
}

}  // namespace

QStringList OrdenarCodigosEstado(QStringList codigos) {
    std::stable_sort(codigos.begin(), codigos.end(), [](const QString& a, const QString& b) {
        bool oka = false, okb = false;
        const double na = NumeroCodigo(a, oka), nb = NumeroCodigo(b, okb);
        if (oka != okb) return oka;  // numbered states first
        if (oka && na != nb) return na < nb;
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) < 0;
    });
    return codigos;
}

bool CondicionAceptable(const QString& condicion) {
    int profundidad = 0;
    for (int i = 0; i < condicion.size(); ++i) {
        const QChar c = condicion[i];
        if (c == QLatin1Char('\'')) {  // literal, with '' inside it
            ++i;
            while (i < condicion.size()) {
                if (condicion[i] == QLatin1Char('\'')) {
                    if (i + 1 < condicion.size() && condicion[i + 1] == QLatin1Char('\''))
                        ++i;
                    else
                        break;
                }
                ++i;
            }
            if (i >= condicion.size()) return false;  // literal not closed
            continue;
        }
        if (c == QLatin1Char(';')) return false;
        if (c == QLatin1Char('-') && i + 1 < condicion.size() && condicion[i + 1] == QLatin1Char('-')) return false;
        if (c == QLatin1Char('/') && i + 1 < condicion.size() && condicion[i + 1] == QLatin1Char('*')) return false;
        if (c == QLatin1Char('(')) ++profundidad;
        if (c == QLatin1Char(')') && --profundidad < 0) return false;
    }
    return profundidad == 0;
}

QString SentenciaCrossTabOT(const QStringList& codigosEstado, const QString& condicion, Motor motor) {
    QStringList campos;
    for (const CampoFijo& c : kCamposIniciales)
        campos << QString::fromLatin1(c.expresion) + QStringLiteral(" AS ") + Citado(QString::fromLatin1(c.nombre));
    QStringList cuentas;
    if (motor == Motor::SQLite) {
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
    } else {
        // On PostgreSQL each code comparison goes through the ICU collation
        // (a tenth of a microsecond), and nine of them per state row made a
        // third of the statement: each state row finds its state's position
        // once, first among the codes stored byte for byte as in the table of
        // states, then under the code comparison, and the fields count the
        // positions.
        const bool posiciones = motor == Motor::PostgreSQL;
        for (int i = 0; i < codigosEstado.size(); ++i) {
            const QString e = QStringLiteral("E%1").arg(i + 1);
            const QString cuando = posiciones ? QStringLiteral("s.n = %1").arg(i + 1)
                                              : QStringLiteral("s.idestado = ") + LiteralSQL(codigosEstado[i]);
            cuentas << QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS %2").arg(cuando, e);
            campos << QStringLiteral("COALESCE(e.%1, 0) AS %2").arg(e, Citado(codigosEstado[i]));
            campos
                << QStringLiteral("COALESCE(e.%1, 0) AS %2").arg(e, Citado(QStringLiteral("SUM_") + codigosEstado[i]));
        }
    }
    campos << QString::fromLatin1(kCampoFinal.expresion) + QStringLiteral(" AS ") +
                  Citado(QString::fromLatin1(kCampoFinal.nombre));

    QString sql =
        QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM VT_KV_OT b LEFT JOIN (SELECT ") +
        (motor == Motor::PostgreSQL ? QStringLiteral("s.idcomprobante") : QStringLiteral("s.tc, s.idcomprobante"));
    for (const QString& c : cuentas) sql += QStringLiteral(", ") + c;
    // SQLite builds a temporary index on the grouped states, keyed in the
    // order the join names its columns: the number first, which tells work
    // orders apart at once, while the type is '  OT' in every one of them.
    if (motor == Motor::SQLite)
        sql += QStringLiteral(
            " FROM MV_STATUS s GROUP BY s.idcomprobante, s.tc) e"
            " ON e.idcomprobante = b.IDCOMPROBANTE AND e.tc = b.TC");
    else if (motor == Motor::PostgreSQL)
        // The position is worked out in a subquery that the planner keeps
        // whole (OFFSET 0): merged into the grouping, it would be worked out
        // again for every field. Its ORDER BY keeps the index order the
        // grouping streams in. Only work orders' states are read, so they are
        // grouped and joined by the number alone: each comparison of the type
        // would cost as much as one of the number, and be true every time.
        sql += QStringLiteral(" FROM (SELECT s.idcomprobante, ") + PosicionEstado(codigosEstado) +
               QStringLiteral(
                   " AS n FROM MV_STATUS s WHERE s.tc = '  OT' ORDER BY s.tc, s.idcomprobante OFFSET 0) s"
                   " GROUP BY s.idcomprobante) e"
                   " ON e.idcomprobante = b.IDCOMPROBANTE");
    else
        sql += QStringLiteral(
            " FROM MV_STATUS s GROUP BY s.tc, s.idcomprobante) e"
            " ON e.tc = b.TC AND e.idcomprobante = b.IDCOMPROBANTE");
    sql += FiltroOrdenes(condicion) + QStringLiteral(" ORDER BY b.IDCOMPROBANTE");
    return sql;
}

RecordsetPtr CrossTabOT(clsDatos& datos, const QStringList& argumentos) {
    QString condicion = argumentos.value(0);
    if (!CondicionAceptable(condicion))
        throw ErrorLibreria{0, QStringLiteral("KV_CrossTabOT: la condición no es una expresión válida: ") + condicion,
                            QStringLiteral("KV_CrossTabOT")};
    QStringList codigos;
    {
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT CODIGOESTADO FROM TA_STATUS"));
        while (rs && !rs->Eof()) {
            codigos << rs->ValorCampo(0).toString();
            rs->MoveNext();
        }
        datos.CerrarRecordset(rs);
    }
    const QString sql = SentenciaCrossTabOT(OrdenarCodigosEstado(codigos), condicion, datos.MotorActual());
    if (datos.MotorActual() != Motor::PostgreSQL)
        return std::make_unique<CuentaPorOrdenes>(
            datos.AbrirRecordset(sql), datos,
            QStringLiteral("SELECT COUNT(*) FROM VT_KV_OT b") + FiltroOrdenes(condicion));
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

void RegistrarProcedimientos() { clsDatos::RegistrarProcedimiento(QStringLiteral("KV_CrossTabOT"), &CrossTabOT); }

QString ProcedimientoCrossTabSqlServer() {
    QStringList campos;
    for (const CampoFijo& c : kCamposIniciales)
        campos << QString::fromLatin1(c.expresion) + QStringLiteral(" AS ") + QString::fromLatin1(c.nombre);
    const QString iniciales = campos.join(QStringLiteral(", "));
    return QStringLiteral(
               "CREATE OR ALTER PROCEDURE dbo.KV_CrossTabOT\n"
               "  @Condicion NVARCHAR(MAX) = N''\n"
               "AS\n"
               "BEGIN\n"
               "  SET NOCOUNT ON;\n"
               "  -- The condition comes and runs as Unicode text: a character typed in a\n"
               "  -- search box that the code page would make an apostrophe stays itself.\n"
               "  -- One column per state (its code) and its mark (SUM_ + code), in the\n"
               "  -- order of the state numbers.\n"
               "  DECLARE @campos NVARCHAR(MAX) = N'', @cuentas NVARCHAR(MAX) = N'', @sql NVARCHAR(MAX);\n"
               "  DECLARE @codigo VARCHAR(4), @i INT = 0, @e NVARCHAR(20);\n"
               "  DECLARE estados CURSOR LOCAL FAST_FORWARD FOR\n"
               "    SELECT CODIGOESTADO FROM dbo.TA_STATUS\n"
               "     ORDER BY CASE WHEN TRY_CAST(LTRIM(RTRIM(CODIGOESTADO)) AS INT) IS NULL THEN 1 ELSE 0 END,\n"
               "              TRY_CAST(LTRIM(RTRIM(CODIGOESTADO)) AS INT), LTRIM(RTRIM(CODIGOESTADO));\n"
               "  OPEN estados;\n"
               "  FETCH NEXT FROM estados INTO @codigo;\n"
               "  WHILE @@FETCH_STATUS = 0\n"
               "  BEGIN\n"
               "    SET @i = @i + 1;\n"
               "    SET @e = N'E' + CAST(@i AS NVARCHAR(10));\n"
               "    SET @cuentas = @cuentas + N', SUM(CASE WHEN s.idestado = ''' + REPLACE(@codigo, '''', '''''') + N''' THEN 1 ELSE 0 END) AS ' + @e;\n"
               "    SET @campos = @campos + N', COALESCE(e.' + @e + N', 0) AS ' + QUOTENAME(@codigo)\n"
               "                          + N', COALESCE(e.' + @e + N', 0) AS ' + QUOTENAME('SUM_' + @codigo);\n"
               "    FETCH NEXT FROM estados INTO @codigo;\n"
               "  END\n"
               "  CLOSE estados;\n"
               "  DEALLOCATE estados;\n"
               "  SET @sql = N'SELECT %1' + @campos + N', %2 AS %3'\n"
               "           + N' FROM dbo.VT_KV_OT b LEFT JOIN (SELECT s.tc, s.idcomprobante' + @cuentas\n"
               "           + N' FROM dbo.MV_STATUS s GROUP BY s.tc, s.idcomprobante) e'\n"
               "           + N' ON e.tc = b.TC AND e.idcomprobante = b.IDCOMPROBANTE';\n"
               "  IF LTRIM(RTRIM(ISNULL(@Condicion, ''))) <> ''\n"
               "    SET @sql = @sql + N' WHERE b.IDCOMPROBANTE IN (SELECT f.IdComprobante FROM dbo.VT_KV_OTESTADOS f WHERE '\n"
               "             + @Condicion + N')';\n"
               "  SET @sql = @sql + N' ORDER BY b.IDCOMPROBANTE';\n"
               "  EXEC sp_executesql @sql;\n"
               "END")
        .arg(iniciales, QString::fromLatin1(kCampoFinal.expresion), QString::fromLatin1(kCampoFinal.nombre));
}

}  // namespace lumbra::db
