/*
 * Answers the per-row lookups of the work-order grid: the invoice reached through a delivery note,
 * an invoice's date and amount, and a voucher's last state. Each lookup first checks `enBloque_`.
 * When it is set, the answer comes from maps that LeerEnBloque filled; otherwise it runs its own
 * statement through Abrir, which counts every statement. LeerEstados caches the state definitions
 * once per object, and the bulk read and UltEstado both rely on that cache. LecturaAnticipada runs
 * LeerEnBloque as a TrabajoAparte task on another connection, and Tomar moves the maps into the
 * caller's object with Adoptar.
 */
#include "workorders/busqueda/ConsultasOrden.h"

#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/Dialecto.h"
#include "library/datos/TextoSQL.h"
#include "library/datos/TrabajoAparte.h"
#include "workorders/busqueda/Busqueda.h"
#include "workorders/busqueda/TextoFechas.h"

#include <QDateTime>
#include <limits>

namespace lumbra {

namespace {

// A short local name for TextoDato, used by the reading loops.
QString Texto(const QVariant& v) { return TextoDato(v); }

}  // namespace

QString TextoDato(const QVariant& valor) { return LeerValorFecha(valor).Texto; }

QString ClaveCodigo(const QString& codigo) {
    // Most keys are already in their compared form: no copy is made for them.
    bool igual = true;
    const qsizetype n = codigo.size();
    if (n && (codigo.front().isSpace() || codigo.back().isSpace())) igual = false;
    for (qsizetype i = 0; igual && i < n; ++i) {
        const char16_t c = codigo[i].unicode();
        // A code is returned unchanged only with no blank at either end and no lower-case ASCII or
        // non-ASCII letter. " ab" becomes "AB", while "A12" is returned as is.
        if ((c >= u'a' && c <= u'z') || c > 127) igual = false;
    }
    return igual ? codigo : codigo.trimmed().toUpper();
}

RecordsetPtr ConsultasOrden::Abrir(const QString& sql, int cursor, int bloqueo) {
    ++consultas_;
    return datos_.AbrirRecordset(sql, cursor, bloqueo);
}

// ---------------------------------------------------------------------------
// Bulk reading

// The dates of the bulk reads come as two texts, day (style 112) and time
// (style 108): the engine writes them, and no date value is built per row.
QString ConsultasOrden::TextoFechaBloque(const QVariant& dia, const QVariant& hora) {
    // A Null or invalid day gives "".
    if (dia.isNull() || !dia.isValid()) return QString();
    const QString d = dia.toString();
    const QString h = hora.toString();
    auto digitos = [](const QString& s, int desde, int n, int& v) {
        v = 0;
        for (int i = desde; i < desde + n; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        return true;
    };
    int a, m, di, hh = 0, mm = 0, ss = 0;
    // The day must be exactly eight digits: characters 0-3 are the year, 4-5 the month and 6-7 the
    // day. The time is read at positions 0, 3 and 6, skipping the separators of "hh:mm:ss".
    if (d.size() == 8 && digitos(d, 0, 4, a) && digitos(d, 4, 2, m) && digitos(d, 6, 2, di)) {
        const QDate f(a, m, di);
        // A time of eight characters with a non-digit in those places falls back to midnight. A
        // time of any other length (a Null time gives "") keeps the zeros set above.
        if (h.size() == 8 && !(digitos(h, 0, 2, hh) && digitos(h, 3, 2, mm) && digitos(h, 6, 2, ss))) hh = mm = ss = 0;
        const QTime t(hh, mm, ss);
        if (f.isValid()) return TextoDiaHora(f, t.isValid() ? t : QTime(0, 0));
    }
    // A day that is not eight digits, or an impossible date such as month 13, is returned as the
    // raw text.
    return d;
}

bool ConsultasOrden::LeerEnBloque(const QString& tcEstados, const std::function<bool()>& servir) {
    // The maps are emptied first because Agregar keeps the first value of an id, so stale entries
    // would win over the new ones. LeerEstados must run before the third read, which looks up
    // states.
    facturas_.clear();
    remitos_.clear();
    ultimos_.clear();
    sinHora_.clear();
    LeerEstados();

    {
        // The invoices: the first row of each "FC" voucher.
        RecordsetPtr rs =
            Abrir(QStringLiteral("select idcomprobante, Importe_S_IVA, CONVERT(VARCHAR(8), fecha, 112) as dia, "
                                 "CONVERT(VARCHAR(8), fecha, 108) as hora from v_mv_cpte where tc='FC'"));
        facturas_.reserve(1 << 16);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Stopping here leaves `enBloque_` false, so the partly filled maps are never
            // consulted and lookups keep asking the database.
            if (servir && !servir()) return false;
            const QString id = Texto(rs->ValorCampo(0));
            Factura f;
            f.Hallada = true;
            f.Importe = FmtMoneda(Texto(rs->ValorCampo(1)), 2, false);
            f.Fecha = TextoFechaBloque(rs->ValorCampo(2), rs->ValorCampo(3));
            // When an id comes twice, the first row is kept, like the single lookup that takes the
            // first row of its statement.
            facturas_.Agregar(id, f);
        }
        datos_.CerrarRecordset(rs);
    }
    {
        // The delivery notes issued from work orders, each with its billing
        // rows: the first delivery note of each work order, and the first
        // billing row of that delivery note.
        RecordsetPtr rs = Abrir(
            QStringLiteral("select r.comprobanteorigen, r.tc, r.idcomprobante, f.COMPROBANTE_ORIGEN from v_mv_cpte r "
                           "left join V_REMITOSFACTURADOS f on f.tc = r.tc and f.idcomprobante = r.idcomprobante "
                           "and f.TC_ORIGEN = 'FC' where r.tc='RM' and r.tcorigen = 'OT'"));
        remitos_.reserve(1 << 15);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (servir && !servir()) return false;
            // Because of the left join, a delivery note without a billing row is stored with "" (a
            // Null value). Only the first delivery note of each work order is kept.
            remitos_.Agregar(Texto(rs->ValorCampo(0)), Texto(rs->ValorCampo(3)));
        }
        datos_.CerrarRecordset(rs);
    }
    {
        // The latest state change of each voucher of the listed type, found by
        // the database. Vouchers with a change without time keep asking the
        // database one by one: where such a change sorts depends on the engine.
        tcBloque_ = ClaveCodigo(tcEstados);
        const QString tc = Apostrofes(tcEstados);
        // Each change is read once. An engine that takes the other columns of
        // a MAX() group from the row that holds the maximum (SQLite) groups;
        // the other engines number the changes of each voucher from the
        // latest (a window over the index, instead of grouping and joining
        // back to the changes).
        const QString sql =
            DialectoDe(datos_.MotorActual()).ColumnasDelMaximo()
                ? QStringLiteral(
                      "select idcomprobante, idestado, CONVERT(VARCHAR(8), max(FechaHora), 112) as dia, "
                      "CONVERT(VARCHAR(8), max(FechaHora), 108) as hora, "
                      "sum(case when FechaHora is null then 1 else 0 end) as sinhora "
                      "from v_mv_status where tc = '%1' group by idcomprobante")
                : QStringLiteral(
                      "select idcomprobante, idestado, CONVERT(VARCHAR(8), FechaHora, 112) as dia, "
                      "CONVERT(VARCHAR(8), FechaHora, 108) as hora, sinhora from "
                      "(select idcomprobante, idestado, FechaHora, "
                      "row_number() over (partition by idcomprobante order by FechaHora desc) as orden, "
                      "sum(case when FechaHora is null then 1 else 0 end) over (partition by idcomprobante) as sinhora "
                      "from v_mv_status where tc = '%1') u where orden = 1");
        RecordsetPtr rs = Abrir(sql.arg(tc));
        ultimos_.reserve(1 << 17);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (servir && !servir()) return false;
            const QString id = Texto(rs->ValorCampo(0));
            // Any change without a time marks the voucher, and UltEstado then asks the database
            // for it even though `ultimos_` may hold an entry.
            if (Val(Texto(rs->ValorCampo(4))) > 0) sinHora_.Agregar(id, true);
            // A Null latest state leaves no entry, and UltEstado then returns the empty Estado.
            if (rs->ValorCampo(1).isNull()) continue;
            // The row's answer, made once: the state's description and the
            // time of the change, or nothing for a state not in V_TA_STATUS.
            Estado e;
            // A state missing from `estados_` is still stored, with Hallado false, so the lookup
            // answers "not found" without a statement.
            const auto def = estados_.constFind(ClaveCodigo(Texto(rs->ValorCampo(1))));
            if (def != estados_.constEnd()) {
                e.Hallado = true;
                e.Texto = def->Descripcion.trimmed() + QLatin1Char('-') +
                          TextoFechaBloque(rs->ValorCampo(2), rs->ValorCampo(3));
                e.Color = def->Color;
            }
            ultimos_.Agregar(id, e);
        }
        datos_.CerrarRecordset(rs);
    }
    // Set only after all three reads have finished.
    enBloque_ = true;
    return true;
}

void ConsultasOrden::LeerEstados() {
    if (estadosLeidos_) return;
    RecordsetPtr rs = Abrir(QStringLiteral("select * from v_ta_status"));
    const int iCodigo = rs->IndiceCampo(QStringLiteral("codigoestado"));
    const int iDesc = rs->IndiceCampo(QStringLiteral("Descripcion"));
    const int iColor = rs->IndiceCampo(QStringLiteral("Color"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString clave = ClaveCodigo(Texto(rs->ValorCampo(iCodigo)));
        // Two codes with the same compared form keep the first definition.
        if (estados_.contains(clave)) continue;
        estados_.insert(clave, DefEstado{Texto(rs->ValorCampo(iDesc)), Texto(rs->ValorCampo(iColor))});
    }
    datos_.CerrarRecordset(rs);
    estadosLeidos_ = true;
}

// ---------------------------------------------------------------------------
// Lookups

QString ConsultasOrden::FacturaPorRemito(const QString& idComprobante) {
    // In bulk mode, a work order with no delivery note answers "", as the statements below do.
    if (enBloque_) return remitos_.Valor(idComprobante);
    QString factura;
    RecordsetPtr rm =
        Abrir(QStringLiteral("select * from v_mv_cpte where tc='RM' and tcorigen = 'OT' and comprobanteorigen='") +
              Apostrofes(idComprobante) + QStringLiteral("'"));
    RecordsetPtr rf;
    if (!rm->Eof()) {
        const QString tc = Texto(rm->Fields(QStringLiteral("TC")).Value());
        const QString id = Texto(rm->Fields(QStringLiteral("IdComprobante")).Value());
        rf = Abrir(QStringLiteral("select * from V_REMITOSFACTURADOS where tc='") + Apostrofes(tc) +
                   QStringLiteral("' and idcomprobante='") + Apostrofes(id) + QStringLiteral("' AND TC_ORIGEN = 'FC'"));
        if (!rf->Eof()) factura = Texto(rf->Fields(QStringLiteral("COMPROBANTE_ORIGEN")).Value());
    }
    datos_.CerrarRecordset(rm);
    // `rf` is only opened when a delivery note exists.
    if (rf) datos_.CerrarRecordset(rf);
    return factura;
}

ConsultasOrden::Factura ConsultasOrden::FacturaFC(const QString& numero) {
    if (enBloque_) return facturas_.Valor(numero);
    Factura f;
    RecordsetPtr rs = Abrir(QStringLiteral("select * from v_mv_cpte where tc='FC' and idcomprobante='") +
                            Apostrofes(numero) + QStringLiteral("'"));
    if (!rs->Eof()) {
        f.Hallada = true;
        f.Fecha = TextoDato(rs->Fields(QStringLiteral("fecha")).Value());
        f.Importe = FmtMoneda(Texto(rs->Fields(QStringLiteral("Importe_S_IVA")).Value()), 2, false);
    }
    datos_.CerrarRecordset(rs);
    return f;
}

ConsultasOrden::Estado ConsultasOrden::UltEstado(const QString& tc, const QString& nro) {
    Estado e;
    LeerEstados();
    // The bulk answer serves only the type that was read in bulk and vouchers without a timeless
    // change. Anything else falls through to the single statement.
    if (enBloque_ && ClaveCodigo(tc) == tcBloque_ && !sinHora_.Buscar(nro)) {
        const Estado* u = ultimos_.Buscar(nro);
        // An id with no entry (no change, or a Null state) gives the not-found Estado.
        return u ? *u : e;
    }
    QString codigo;
    QString fechaHora;
    {
        RecordsetPtr rs =
            Abrir(QStringLiteral("select idestado as estado, FechaHora from v_mv_status (nolock) where tc = '") +
                  Apostrofes(tc) + QStringLiteral("' and idcomprobante = '") + Apostrofes(nro) +
                  QStringLiteral("'  ORDER BY FECHAHORA DESC"));
        const bool hay = !rs->Eof();
        if (hay) {
            codigo = Texto(rs->Fields(QStringLiteral("estado")).Value());
            fechaHora = TextoDato(rs->Fields(QStringLiteral("FechaHora")).Value());
        }
        datos_.CerrarRecordset(rs);
        if (!hay) return e;
    }
    const auto def = estados_.constFind(ClaveCodigo(codigo));
    // A state code that has no definition is reported as not found, as in the bulk read.
    if (def == estados_.constEnd()) return e;
    e.Hallado = true;
    e.Texto = def->Descripcion.trimmed() + QLatin1Char('-') + fechaHora;
    e.Color = def->Color;
    return e;
}

// `datos_` and `consultas_` stay this object's own. Copying `estadosLeidos_` makes a later
// LeerEstados return without a statement.
void ConsultasOrden::Adoptar(ConsultasOrden&& o) {
    facturas_ = std::move(o.facturas_);
    remitos_ = std::move(o.remitos_);
    ultimos_ = std::move(o.ultimos_);
    sinHora_ = std::move(o.sinHora_);
    estados_ = std::move(o.estados_);
    estadosLeidos_ = o.estadosLeidos_;
    tcBloque_ = o.tcBloque_;
    enBloque_ = o.enBloque_;
}

// ---------------------------------------------------------------------------
// Bulk read in the background

namespace {

// The bulk read, run on the connection of the work made aside.
class TareaLectura : public TrabajoAparte::Tarea {
public:
    explicit TareaLectura(QString tc) : tc_(std::move(tc)) {}
    bool Ejecutar(clsDatos& conexion, const std::function<bool()>& sigue) override {
        // Built on the work's own connection. `sigue` is passed as `servir`, so when it answers
        // false the read stops and the task reports false.
        consultas = std::make_unique<ConsultasOrden>(conexion);
        return consultas->LeerEnBloque(tc_, sigue);
    }
    std::unique_ptr<ConsultasOrden> consultas;

private:
    QString tc_;
};

}  // namespace

struct LecturaAnticipada::Impl {
    Impl(const clsDatos& datos, const QString& tc) : trabajo(datos, std::make_unique<TareaLectura>(tc)) {}
    TrabajoAparte trabajo;
    bool tomada = false;
};

void DesecharAparte(std::unique_ptr<ConsultasOrden> consultas) {
    if (!consultas) return;
    // The object is released inside the task given to EnElPool, not on the caller's thread.
    std::shared_ptr<ConsultasOrden> c(std::move(consultas));
    EnElPool([c]() mutable { c.reset(); });
}

LecturaAnticipada::LecturaAnticipada(const clsDatos& datos, const QString& tcEstados)
    : d(std::make_shared<Impl>(datos, tcEstados)) {}

LecturaAnticipada::~LecturaAnticipada() = default;

bool LecturaAnticipada::Terminada() const { return d->trabajo.Terminado(); }

void LecturaAnticipada::Cancelar() { d->trabajo.Cancelar(); }

bool LecturaAnticipada::Tomar(ConsultasOrden& destino) {
    // `tomada` is set before the result is checked, so a failed read is not offered again and a
    // second call answers false.
    if (d->tomada || !d->trabajo.Terminado()) return false;
    d->tomada = true;
    auto* lectura = static_cast<TareaLectura*>(d->trabajo.Hecha());
    // A null finished task, or a task without its ConsultasOrden, means the read did not end well.
    if (!lectura || !lectura->consultas) return false;
    // Only the maps and flags move across; `destino` keeps its own connection and statement
    // counter.
    destino.Adoptar(std::move(*lectura->consultas));
    return true;
}

QString LecturaAnticipada::Error() const { return d->trabajo.Error(); }

}  // namespace lumbra
