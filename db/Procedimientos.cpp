#include "db/Procedimientos.h"

#include <QHash>

#include <algorithm>
#include <vector>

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

// The cross-tab on SQLite: the work orders, ordered by number, read side by
// side with their state rows in the number order of the state index, each
// number's states counted as they pass. SQLite has no merge join: joined in
// SQL, the grouped states went into a temporary index, built and searched
// once per search, whose cost grew faster than the number of work orders,
// and each state row went through interpreted CASE comparisons.
// The fields are the work orders' (all but the last before the states), the
// two per state, and the work orders' last one.
class CruceEstados : public Recordset {
public:
    CruceEstados(RecordsetPtr ordenes, RecordsetPtr estados, QStringList codigos)
        : ordenes_(std::move(ordenes)), estados_(std::move(estados)), codigos_(std::move(codigos)) {
        const int fijos = ordenes_->FieldCount() - 1;
        for (int i = 0; i < fijos; ++i) nombres_ << ordenes_->NombreCampo(i);
        for (const QString& c : codigos_) nombres_ << c << QStringLiteral("SUM_") + c;
        nombres_ << ordenes_->NombreCampo(fijos);
        cuentas_.assign(codigos_.size(), 0);
        Situar();
    }
    bool BOF() const override { return ordenes_->BOF(); }
    bool Eof() const override { return ordenes_->Eof(); }
    void MoveNext() override {
        ordenes_->MoveNext();
        Situar();
    }
    void MoveFirst() override {
        ordenes_->MoveFirst();
        estados_->MoveFirst();
        grupo_ = Grupo{};
        siguiente_ = Grupo{};
        Situar();
    }
    long RecordCount() override { return ordenes_->RecordCount(); }
    int FieldCount() const override { return int(nombres_.size()); }
    int IndiceCampo(const QString& nombre) const override {
        for (int i = 0; i < nombres_.size(); ++i)
            if (nombres_[i] == nombre) return i;
        for (int i = 0; i < nombres_.size(); ++i)
            if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
        if (nombre.startsWith(u'[') && nombre.endsWith(u']')) return IndiceCampo(nombre.mid(1, nombre.size() - 2));
        return -1;
    }
    QString NombreCampo(int indice) const override {
        Verificar(indice);
        return nombres_[indice];
    }
    QVariant ValorCampo(int indice) const override {
        const int estado = Estado(indice);
        if (estado < 0) return ordenes_->ValorCampo(CampoOrden(indice));
        if (ordenes_->Eof()) return ordenes_->ValorCampo(0);  // raises: no current record
        return QVariant(qlonglong(cuentas_[estado]));
    }
    int TipoCampo(int indice) const override {
        return Estado(indice) < 0 ? ordenes_->TipoCampo(CampoOrden(indice)) : 20;  // a count: big integer
    }
    void AddNew() override { ordenes_->AddNew(); }
    void AsignarCampo(int indice, const QVariant& valor) override { ordenes_->AsignarCampo(indice, valor); }
    void Update() override { ordenes_->Update(); }
    void Close() override {
        ordenes_->Close();
        estados_->Close();
    }
    bool Abierto() const override { return ordenes_->Abierto(); }

private:
    struct Grupo {
        bool valido = false;
        QString numero;
        std::vector<qint64> cuentas;
    };
    RecordsetPtr ordenes_, estados_;
    QStringList codigos_;
    QStringList nombres_;
    std::vector<qint64> cuentas_;     // the current work order's counts
    Grupo grupo_;                     // the states of the last number that matched
    Grupo siguiente_;                 // the states of the next number not yet reached
    QHash<QString, int> posiciones_;  // a state code as stored, and its field

    void Verificar(int indice) const {
        if (indice < 0 || indice >= nombres_.size()) ordenes_->NombreCampo(-1);  // raises: no such field
    }
    // The state of a field (-1 for a work order's field).
    int Estado(int indice) const {
        Verificar(indice);
        const int fijos = ordenes_->FieldCount() - 1;
        if (indice < fijos || indice >= fijos + 2 * int(codigos_.size())) return -1;
        return (indice - fijos) / 2;
    }
    int CampoOrden(int indice) const {
        const int fijos = ordenes_->FieldCount() - 1;
        return indice < fijos ? indice : fijos;
    }
    // The field of a state code as stored: the first code it equals under
    // the code comparison (-1: none).
    int Posicion(const QVariant& estado) {
        if (estado.isNull()) return -1;
        const QString e = estado.toString();
        auto it = posiciones_.constFind(e);
        if (it != posiciones_.constEnd()) return it.value();
        int p = -1;
        for (int i = 0; i < codigos_.size() && p < 0; ++i)
            if (CompararCodigos(e, codigos_[i]) == 0) p = i;
        posiciones_.insert(e, p);
        return p;
    }
    // Reads the state rows of the next number (rows without a number match
    // no work order: they come first and are passed over).
    bool LeerGrupo(Grupo& g) {
        while (!estados_->Eof() && estados_->ValorCampo(0).isNull()) estados_->MoveNext();
        if (estados_->Eof()) return false;
        g.valido = true;
        g.numero = estados_->ValorCampo(0).toString();
        g.cuentas.assign(codigos_.size(), 0);
        QString ultimo = g.numero;
        while (!estados_->Eof()) {
            const QString numero = estados_->ValorCampo(0).toString();
            if (numero != ultimo) {
                if (CompararCodigos(numero, g.numero) != 0) break;
                ultimo = numero;
            }
            const int p = Posicion(estados_->ValorCampo(1));
            if (p >= 0) ++g.cuentas[p];
            estados_->MoveNext();
        }
        return true;
    }
    void Situar() {
        std::fill(cuentas_.begin(), cuentas_.end(), 0);
        if (ordenes_->Eof()) return;
        const QVariant v = ordenes_->ValorCampo(1);  // the work order's number
        if (v.isNull()) return;
        const QString numero = v.toString();
        if (grupo_.valido && (grupo_.numero == numero || CompararCodigos(grupo_.numero, numero) == 0)) {
            cuentas_ = grupo_.cuentas;
            return;
        }
        for (;;) {
            if (!siguiente_.valido && !LeerGrupo(siguiente_)) return;
            const int c = CompararCodigos(siguiente_.numero, numero);
            if (c < 0) {
                siguiente_.valido = false;  // a number without a work order
                continue;
            }
            if (c == 0) {
                grupo_ = std::move(siguiente_);
                siguiente_ = Grupo{};
                cuentas_ = grupo_.cuentas;
            }
            return;
        }
    }
};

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
    if (motor == Motor::PostgreSQL) {
        // Each code comparison goes through the ICU collation (a tenth of a
        // microsecond), and nine of them per state row made a third of the
        // statement. Each state row finds its state's position once, first
        // among the codes stored byte for byte as in the table of states,
        // then under the code comparison; the fields count the positions.
        for (int i = 0; i < codigosEstado.size(); ++i) {
            const QString e = QStringLiteral("E%1").arg(i + 1);
            cuentas << QStringLiteral("SUM(CASE WHEN s.n = %1 THEN 1 ELSE 0 END) AS %2").arg(i + 1).arg(e);
            campos << QStringLiteral("COALESCE(e.%1, 0) AS %2").arg(e, Citado(codigosEstado[i]));
            campos
                << QStringLiteral("COALESCE(e.%1, 0) AS %2").arg(e, Citado(QStringLiteral("SUM_") + codigosEstado[i]));
        }
    } else {
        for (int i = 0; i < codigosEstado.size(); ++i) {
            const QString e = QStringLiteral("E%1").arg(i + 1);
            cuentas << QStringLiteral("SUM(CASE WHEN s.idestado = %1 THEN 1 ELSE 0 END) AS %2")
                           .arg(LiteralSQL(codigosEstado[i]), e);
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
    if (motor == Motor::PostgreSQL)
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
    if (!condicion.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE b.IDCOMPROBANTE IN (SELECT f.IdComprobante FROM VT_KV_OTESTADOS f WHERE ") +
               condicion + QStringLiteral(")");
    sql += QStringLiteral(" ORDER BY b.IDCOMPROBANTE");
    return sql;
}

namespace {

// The work orders as SentenciaCrossTabOT selects them, without the states,
// and the state rows of every work order in number order, merged.
RecordsetPtr CrossTabSQLite(clsDatos& datos, const QStringList& codigos, const QString& condicion) {
    QStringList campos;
    for (const CampoFijo& c : kCamposIniciales)
        campos << QString::fromLatin1(c.expresion) + QStringLiteral(" AS ") + Citado(QString::fromLatin1(c.nombre));
    campos << QString::fromLatin1(kCampoFinal.expresion) + QStringLiteral(" AS ") +
                  Citado(QString::fromLatin1(kCampoFinal.nombre));
    QString ordenes =
        QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM VT_KV_OT b");
    if (!condicion.trimmed().isEmpty())
        ordenes += QStringLiteral(" WHERE b.IDCOMPROBANTE IN (SELECT f.IdComprobante FROM VT_KV_OTESTADOS f WHERE ") +
                   condicion + QStringLiteral(")");
    ordenes += QStringLiteral(" ORDER BY b.IDCOMPROBANTE");
    RecordsetPtr rsOrdenes = datos.AbrirRecordset(ordenes);
    RecordsetPtr rsEstados = datos.AbrirRecordset(QStringLiteral(
        "SELECT s.idcomprobante, s.idestado FROM MV_STATUS s WHERE s.tc = '  OT' ORDER BY s.idcomprobante"));
    return std::make_unique<CruceEstados>(std::move(rsOrdenes), std::move(rsEstados), codigos);
}

}  // namespace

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
    codigos = OrdenarCodigosEstado(codigos);
    if (datos.MotorActual() == Motor::SQLite) return CrossTabSQLite(datos, codigos, condicion);
    const QString sql = SentenciaCrossTabOT(codigos, condicion, datos.MotorActual());
    if (datos.MotorActual() != Motor::PostgreSQL) return datos.AbrirRecordset(sql);
    // The grouped sets stand on the inner side of merge joins, which every
    // parallel worker would build again in full: one process does a third of
    // the work. Compiling its expressions (JIT) took longer than it saved on
    // a hundred thousand work orders. The recordset holds the whole result
    // when it opens, so the session's settings come back at once.
    // A failed reset leaves only a slower plan for the session's next
    // statements: it must not end the program from a destructor.
    struct Restaurar {
        clsDatos& d;
        ~Restaurar() {
            try {
                d.Ejecutar(QStringLiteral("RESET jit"));
                d.Ejecutar(QStringLiteral("RESET max_parallel_workers_per_gather"));
            } catch (...) {}
        }
    } restaurar{datos};
    datos.Ejecutar(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    datos.Ejecutar(QStringLiteral("SET jit = off"));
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
               "  @Condicion VARCHAR(MAX) = ''\n"
               "AS\n"
               "BEGIN\n"
               "  SET NOCOUNT ON;\n"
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
