#include "workorders/busqueda/ConsultasOrden.h"

#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/Dialecto.h"
#include "library/datos/Interrupcion.h"
#include "workorders/busqueda/Busqueda.h"
#include "workorders/busqueda/TextoFechas.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <thread>

#include <limits>

namespace lumbra {

namespace {

// A value taken from the database and put between apostrophes.
QString Lit(const QString& v) { return EscaparComillas(v, 1); }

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
    if (d.size() == 8 && digitos(d, 0, 4, a) && digitos(d, 4, 2, m) && digitos(d, 6, 2, di)) {
        const QDate f(a, m, di);
        if (h.size() == 8 && !(digitos(h, 0, 2, hh) && digitos(h, 3, 2, mm) && digitos(h, 6, 2, ss))) hh = mm = ss = 0;
        const QTime t(hh, mm, ss);
        if (f.isValid()) return TextoDiaHora(f, t.isValid() ? t : QTime(0, 0));
    }
    return d;
}

bool ConsultasOrden::LeerEnBloque(const QString& tcEstados, const std::function<bool()>& servir) {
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
            if (servir && !servir()) return false;
            const QString id = Texto(rs->ValorCampo(0));
            Factura f;
            f.Hallada = true;
            f.Importe = FmtMoneda(Texto(rs->ValorCampo(1)), 2, false);
            f.Fecha = TextoFechaBloque(rs->ValorCampo(2), rs->ValorCampo(3));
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
            remitos_.Agregar(Texto(rs->ValorCampo(0)), Texto(rs->ValorCampo(3)));
        }
        datos_.CerrarRecordset(rs);
    }
    {
        // The latest state change of each voucher of the listed type, found by
        // the database. Vouchers with a change without time keep asking the
        // database one by one: where such a change sorts depends on the engine.
        tcBloque_ = ClaveCodigo(tcEstados);
        const QString tc = Lit(tcEstados);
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
            if (Val(Texto(rs->ValorCampo(4))) > 0) sinHora_.Agregar(id, true);
            if (rs->ValorCampo(1).isNull()) continue;
            // The row's answer, made once: the state's description and the
            // time of the change, or nothing for a state not in V_TA_STATUS.
            Estado e;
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
        if (estados_.contains(clave)) continue;
        estados_.insert(clave, DefEstado{Texto(rs->ValorCampo(iDesc)), Texto(rs->ValorCampo(iColor))});
    }
    datos_.CerrarRecordset(rs);
    estadosLeidos_ = true;
}

// ---------------------------------------------------------------------------
// Lookups

QString ConsultasOrden::FacturaPorRemito(const QString& idComprobante) {
    if (enBloque_) return remitos_.Valor(idComprobante);
    QString factura;
    RecordsetPtr rm =
        Abrir(QStringLiteral("select * from v_mv_cpte where tc='RM' and tcorigen = 'OT' and comprobanteorigen='") +
              Lit(idComprobante) + QStringLiteral("'"));
    RecordsetPtr rf;
    if (!rm->Eof()) {
        const QString tc = Texto(rm->Fields(QStringLiteral("TC")).Value());
        const QString id = Texto(rm->Fields(QStringLiteral("IdComprobante")).Value());
        rf = Abrir(QStringLiteral("select * from V_REMITOSFACTURADOS where tc='") + Lit(tc) +
                   QStringLiteral("' and idcomprobante='") + Lit(id) + QStringLiteral("' AND TC_ORIGEN = 'FC'"));
        if (!rf->Eof()) factura = Texto(rf->Fields(QStringLiteral("COMPROBANTE_ORIGEN")).Value());
    }
    datos_.CerrarRecordset(rm);
    if (rf) datos_.CerrarRecordset(rf);
    return factura;
}

ConsultasOrden::Factura ConsultasOrden::FacturaFC(const QString& numero) {
    if (enBloque_) return facturas_.Valor(numero);
    Factura f;
    RecordsetPtr rs = Abrir(QStringLiteral("select * from v_mv_cpte where tc='FC' and idcomprobante='") + Lit(numero) +
                            QStringLiteral("'"));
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
    if (enBloque_ && ClaveCodigo(tc) == tcBloque_ && !sinHora_.Buscar(nro)) {
        const Estado* u = ultimos_.Buscar(nro);
        return u ? *u : e;
    }
    QString codigo;
    QString fechaHora;
    {
        RecordsetPtr rs = Abrir(
            QStringLiteral("select idestado as estado, FechaHora from v_mv_status (nolock) where tc = '") + Lit(tc) +
            QStringLiteral("' and idcomprobante = '") + Lit(nro) + QStringLiteral("'  ORDER BY FECHAHORA DESC"));
        const bool hay = !rs->Eof();
        if (hay) {
            codigo = Texto(rs->Fields(QStringLiteral("estado")).Value());
            fechaHora = TextoDato(rs->Fields(QStringLiteral("FechaHora")).Value());
        }
        datos_.CerrarRecordset(rs);
        if (!hay) return e;
    }
    const auto def = estados_.constFind(ClaveCodigo(codigo));
    if (def == estados_.constEnd()) return e;
    e.Hallado = true;
    e.Texto = def->Descripcion.trimmed() + QLatin1Char('-') + fechaHora;
    e.Color = def->Color;
    return e;
}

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

struct LecturaAnticipada::Impl {
    std::thread hilo;
    std::atomic<bool> cancelar{false};
    std::atomic<bool> terminada{false};
    bool tomada = false;
    // Written by the thread before `terminada`, read after it.
    bool bien = false;
    QString error;
    std::unique_ptr<clsDatos> conexion;
    std::unique_ptr<ConsultasOrden> consultas;
    // Stops the statement the thread is running; set while its connection
    // is open, under `mutex`.
    std::mutex mutex;
    std::function<void()> interrumpir;

    // Stops the statement running, if any (a PostgreSQL cancel request waits
    // for the server's answer).
    void Interrumpir() {
        std::lock_guard<std::mutex> l(mutex);
        if (interrumpir) interrumpir();
    }
};

namespace {

// Runs `tarea` on the application's pool, or here when it cannot start.
void EnElPool(std::function<void()> tarea) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool)
        pool->start(std::move(tarea));
    else
        tarea();
}

}  // namespace

void DesecharAparte(std::unique_ptr<ConsultasOrden> consultas) {
    if (!consultas) return;
    std::shared_ptr<ConsultasOrden> c(std::move(consultas));
    EnElPool([c]() mutable { c.reset(); });
}

LecturaAnticipada::LecturaAnticipada(const clsDatos& datos, const QString& tcEstados) : d(std::make_shared<Impl>()) {
    // The parameters of the connection, copied here: the thread never touches
    // the search's own connection.
    struct Parametros {
        QString servidor, base, usuario, password, parametros, admin;
    } p{datos.Servidor, datos.BaseDeDatos, datos.Usuario, datos.Password, datos.Parametros, datos.NombreAdmin()};
    Impl* impl = d.get();
    impl->hilo = std::thread([impl, p, tc = tcEstados] {
        try {
            // The connection is made, used and closed in this thread.
            impl->conexion = std::make_unique<clsDatos>();
            clsDatos& c = *impl->conexion;
            c.Servidor = p.servidor;
            c.BaseDeDatos = p.base;
            c.Usuario = p.usuario;
            c.Password = p.password;
            c.Parametros = p.parametros;
            if (!p.admin.isEmpty()) c.SetNombreAdmin(p.admin);
            QString cadena;
            c.Conectar(false, 3, cadena, true, true);
            if (c.Conectado()) {
                QSqlQuery q(c.BaseQt());
                for (const QString& s : DialectoDe(c.MotorActual()).SentenciasDeLecturaUnica()) q.exec(s);
            }
            if (!c.Conectado()) {
                impl->error = c.UltimoErrorConexion();
            } else {
                {
                    std::lock_guard<std::mutex> l(impl->mutex);
                    impl->interrumpir = ManejadorInterrupcion(c);
                }
                if (!impl->cancelar.load()) {
                    impl->consultas = std::make_unique<ConsultasOrden>(c);
                    try {
                        impl->bien = impl->consultas->LeerEnBloque(tc, [impl] { return !impl->cancelar.load(); });
                    } catch (...) {
                        std::lock_guard<std::mutex> l(impl->mutex);
                        impl->interrumpir = nullptr;
                        throw;
                    }
                }
                // An interrupted statement can look like the end of its rows:
                // nothing read after a cancel is kept.
                if (impl->cancelar.load()) impl->bien = false;
                {
                    std::lock_guard<std::mutex> l(impl->mutex);
                    impl->interrumpir = nullptr;
                }
                c.Desconectar();
            }
        } catch (const ErrorLibreria& e) {
            impl->error = e.Descripcion;
            impl->bien = false;
        } catch (...) {
            impl->error = QStringLiteral("Error desconocido");
            impl->bien = false;
        }
        // The connection ends in the thread that made it; the data read stays
        // with impl->consultas, which no longer touches the database.
        PasoSilencioso([&] { impl->conexion.reset(); });
        impl->terminada.store(true);
    });
}

LecturaAnticipada::~LecturaAnticipada() {
    // The statement running is stopped, so the thread ends at once; it is
    // waited for, and what it read freed, on the pool (which the application
    // object waits for when it goes).
    std::shared_ptr<Impl> impl = std::move(d);
    if (!impl) return;
    const bool pedida = impl->cancelar.exchange(true);
    EnElPool([impl, pedida]() mutable {
        if (!pedida) impl->Interrumpir();
        if (impl->hilo.joinable()) impl->hilo.join();
        impl.reset();
    });
}

bool LecturaAnticipada::Terminada() const { return d->terminada.load(); }

void LecturaAnticipada::Cancelar() {
    if (d->cancelar.exchange(true)) return;
    EnElPool([impl = d] { impl->Interrumpir(); });
}

bool LecturaAnticipada::Tomar(ConsultasOrden& destino) {
    if (d->tomada || !d->terminada.load()) return false;
    if (d->hilo.joinable()) d->hilo.join();
    d->tomada = true;
    if (!d->bien || !d->consultas) return false;
    destino.Adoptar(std::move(*d->consultas));
    return true;
}

QString LecturaAnticipada::Error() const { return d->terminada.load() ? d->error : QString(); }

}  // namespace lumbra
