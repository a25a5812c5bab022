#include "db/Procedimientos.h"

#include "db/CrossTab.h"
#include "library/base/ErroresRuntime.h"

#include <algorithm>

namespace lumbra::db {

using namespace detalle;

namespace {

// Leading number of a code, as the grid reads a state's header.
double NumeroCodigo(const QString& codigo, bool& ok) {
    const QString t = codigo.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    ok = i > 0;
    return ok ? t.left(i).toDouble() : 0;
}

// The view's joins cannot repeat a work order (a customer and a technician
// are one row each, by their keys, and the totals are grouped by work
// order) except the invoice's, when an invoice number is recorded twice:
// the work orders are counted alone when no invoice number is, and with
// their invoices when one is.
struct SentenciasCuenta {
    QString facturasRepetidas;   // the invoice numbers recorded more than once
    QString ordenes;             // the work orders with the condition
    QString ordenesConFacturas;  // the same, each once per invoice it meets
};

// The cross-tab's records counted by the work orders alone. SQLite counts a
// statement by running it again whole, states and totals included, which
// took as long as the search itself before its first row was shown; each
// work order meets at most one group of states (they are grouped by the
// keys they are joined on), so the work orders give the same number.
class CuentaPorOrdenes : public Recordset {
public:
    CuentaPorOrdenes(RecordsetPtr rs, clsDatos& datos, SentenciasCuenta cuenta)
        : rs_(std::move(rs)), datos_(datos), sentencias_(std::move(cuenta)) {}
    bool BOF() const override { return rs_->BOF(); }
    bool Eof() const override { return rs_->Eof(); }
    void MoveNext() override { rs_->MoveNext(); }
    void MoveFirst() override { rs_->MoveFirst(); }
    long RecordCount() override {
        if (cuenta_ < 0)
            cuenta_ = Contar(Contar(sentencias_.facturasRepetidas) == 0 ? sentencias_.ordenes
                                                                        : sentencias_.ordenesConFacturas);
        return cuenta_;
    }
    int FieldCount() const override { return rs_->FieldCount(); }
    int IndiceCampo(const QString& nombre) const override { return rs_->IndiceCampo(nombre); }
    QString NombreCampo(int indice) const override { return rs_->NombreCampo(indice); }
    QVariant ValorCampo(int indice) const override { return rs_->ValorCampo(indice); }
    QVariant ValorCampoCrudo(int indice) const override { return rs_->ValorCampoCrudo(indice); }
    int TipoCampo(int indice) const override { return rs_->TipoCampo(indice); }
    void AddNew() override { rs_->AddNew(); }
    void AsignarCampo(int indice, const QVariant& valor) override { rs_->AsignarCampo(indice, valor); }
    void Update() override { rs_->Update(); }
    void Close() override { rs_->Close(); }
    bool Abierto() const override { return rs_->Abierto(); }

private:
    long Contar(const QString& sql) {
        RecordsetPtr c = datos_.AbrirRecordset(sql);
        const long n = c->Eof() ? 0 : long(c->ValorCampo(0).toLongLong());
        datos_.CerrarRecordset(c);
        return n;
    }
    RecordsetPtr rs_;
    clsDatos& datos_;
    SentenciasCuenta sentencias_;
    long cuenta_ = -1;
};

// The engine's form of the cross-tab: the one place the database layer picks
// an engine's own file.
const CrossTabDelMotor& CrossTabDe(Motor motor) {
    switch (motor) {
        case Motor::SQLite: return CrossTabSQLite();
        case Motor::PostgreSQL: return CrossTabPostgres();
        default: return CrossTabSQLServer();
    }
}

}  // namespace

namespace detalle {

QString Citado(const QString& nombre) {
    QString v = nombre;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

namespace {
// The condition on the work orders b, as a predicate (empty: none).
QString PredicadoOrdenes(const QString& condicion) {
    if (condicion.trimmed().isEmpty()) return QString();
    return QStringLiteral("b.IDCOMPROBANTE IN (SELECT f.IdComprobante FROM VT_KV_OTESTADOS f WHERE ") + condicion +
           QStringLiteral(")");
}
}  // namespace

QString FiltroOrdenes(const QString& condicion) {
    const QString predicado = PredicadoOrdenes(condicion);
    return predicado.isEmpty() ? QString() : QStringLiteral(" WHERE ") + predicado;
}

QString ArmarCrossTab(const QStringList& camposEstados, const QString& grupo, const QStringList& cuentas,
                      const QString& desde, const QString& condicion) {
    QStringList campos;
    for (const CampoFijo& c : kCamposIniciales)
        campos << QString::fromLatin1(c.expresion) + QStringLiteral(" AS ") + Citado(QString::fromLatin1(c.nombre));
    campos << camposEstados;
    campos << QString::fromLatin1(kCampoFinal.expresion) + QStringLiteral(" AS ") +
                  Citado(QString::fromLatin1(kCampoFinal.nombre));
    QString sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM VT_KV_OT b LEFT JOIN (SELECT ") + grupo;
    for (const QString& c : cuentas) sql += QStringLiteral(", ") + c;
    sql += desde;
    sql += FiltroOrdenes(condicion) + QStringLiteral(" ORDER BY b.IDCOMPROBANTE");
    return sql;
}

void CuentaPorEstado(const QStringList& codigosEstado, const std::function<QString(int)>& cuando, QStringList& cuentas,
                     QStringList& campos) {
    for (int i = 0; i < codigosEstado.size(); ++i) {
        const QString e = QStringLiteral("E%1").arg(i + 1);
        cuentas << QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS %2").arg(cuando(i), e);
        campos << QStringLiteral("COALESCE(e.%1, 0) AS %2").arg(e, Citado(codigosEstado[i]));
        campos << QStringLiteral("COALESCE(e.%1, 0) AS %2").arg(e, Citado(QStringLiteral("SUM_") + codigosEstado[i]));
    }
}

namespace {
// The statements that count the rows of VT_KV_OT with the condition.
SentenciasCuenta SentenciasCuentaOrdenes(const QString& condicion) {
    const QString predicado = PredicadoOrdenes(condicion);
    const QString donde = QStringLiteral(" WHERE b.TC = '  OT' AND b.IDCOMPLEMENTO = 0") +
                          (predicado.isEmpty() ? QString() : QStringLiteral(" AND ") + predicado);
    SentenciasCuenta s;
    s.facturasRepetidas = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT fc.IDCOMPROBANTE FROM MV_CPTE fc WHERE fc.TC = '  FC' AND fc.IDCOMPLEMENTO = 0"
        " GROUP BY fc.IDCOMPROBANTE HAVING COUNT(*) > 1) r");
    s.ordenes = QStringLiteral("SELECT COUNT(*) FROM MV_CPTE b") + donde;
    s.ordenesConFacturas = QStringLiteral(
                               "SELECT COUNT(*) FROM MV_CPTE b LEFT JOIN MV_CPTE fc ON fc.TC = '  FC'"
                               " AND fc.IDCOMPROBANTE = b.NROFACTURA AND fc.IDCOMPLEMENTO = 0") +
                           donde;
    return s;
}
}  // namespace

RecordsetPtr CrossTabDelMotor::Abrir(clsDatos& datos, const QString& sql, const QString& condicion) const {
    return std::make_unique<CuentaPorOrdenes>(datos.AbrirRecordset(sql), datos, SentenciasCuentaOrdenes(condicion));
}

}  // namespace detalle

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
    return CrossTabDe(motor).Sentencia(codigosEstado, condicion);
}

QString SentenciaCrossTabOT(const QStringList& codigosEstado, const QString& condicion) {
    return CrossTabSQLServer().Sentencia(codigosEstado, condicion);
}

RecordsetPtr CrossTabOT(clsDatos& datos, const QStringList& argumentos) {
    QString condicion = argumentos.value(0);
    if (!CondicionAceptable(condicion))
        LanzarErrorRuntime(ErrPropio,
                           QStringLiteral("KV_CrossTabOT: la condición no es una expresión válida: ") + condicion,
                           QStringLiteral("KV_CrossTabOT"));
    QStringList codigos;
    {
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT CODIGOESTADO FROM TA_STATUS"));
        while (rs && !rs->Eof()) {
            codigos << rs->ValorCampo(0).toString();
            rs->MoveNext();
        }
        datos.CerrarRecordset(rs);
    }
    const CrossTabDelMotor& forma = CrossTabDe(datos.MotorActual());
    return forma.Abrir(datos, forma.Sentencia(OrdenarCodigosEstado(codigos), condicion), condicion);
}

void RegistrarProcedimientos() { clsDatos::RegistrarProcedimiento(QStringLiteral("KV_CrossTabOT"), &CrossTabOT); }

}  // namespace lumbra::db
