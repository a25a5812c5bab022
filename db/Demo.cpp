/*
 * Fills a newly created database with a demonstration dataset for a technical-service business. It
 * writes code tables, customers, suppliers, equipment, the chart of accounts and settings first.
 * Then comes a stream of work orders with their budgets, delivery notes, invoices, collections,
 * store movements and accounting entries, followed by a few vouchers with fixed figures.
 * GenerarDemo builds a Generador, whose Ejecutar runs the whole load in one transaction, streaming
 * rows into one cached Insercion per table (or per custom key) and emptying them all at the end.
 * Every random choice comes from one splitmix64 stream seeded from the options, so a seed
 * reproduces the same rows only while every draw happens in the same order. The numbering
 * counters, the per-year entry counter and the master vectors are shared state: masters must exist
 * before any voucher, and the numbering books are written after the vouchers whose last numbers
 * they record.
 */
#include "db/Demo.h"

#include "db/Carga.h"
#include "db/Esquema.h"
#include "db/Modelo.h"
#include "db/Nombres.h"
#include "library/base/ErroresRuntime.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace lumbra::db {

using namespace detalle;
namespace nb = detalle::nombres;

namespace {

// splitmix64: the same sequence on every platform, unlike the standard
// library's distributions.
class Azar {
public:
    // Mixes the seed before it becomes the state, so nearby seeds such as 1 and 2 start far apart.
    // The whole dataset depends on this seed and on the exact order of every later draw, so adding
    // or moving one draw changes all the rows after it.
    explicit Azar(quint64 semilla) : s_(semilla * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    // Advances the state by a fixed step and scrambles the new state into the output. Entre, Real
    // and De each consume exactly one call.
    quint64 Siguiente() {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Whole number from a to b, both included.
    int Entre(int a, int b) { return a + int(Siguiente() % quint64(b - a + 1)); }
    // Keeps the top 53 bits of a draw after the shift and scales them, so the result lies in [0,
    // 1) and never reaches 1.
    double Real() { return double(Siguiente() >> 11) * (1.0 / 9007199254740992.0); }
    // True with probability p: Prob(0.85) is true when Real() falls below 0.85. Prob(0) is never
    // true, and Prob(1) always is, since Real stays below 1.
    bool Prob(double p) { return Real() < p; }
    // Picks one element by a draw taken modulo the size, so the vector must not be empty. The
    // returned reference points into v, so v must outlive its use.
    template <class T>
    const T& De(const std::vector<T>& v) {
        return v[Siguiente() % v.size()];
    }

private:
    // The splitmix64 state; it only moves by the fixed step, wrapping on overflow as unsigned
    // arithmetic does.
    quint64 s_;
};

// A code right-aligned in its width, as the key columns hold it.
QString Cod(const QString& codigo, int ancho = 4) { return codigo.trimmed().rightJustified(ancho, QLatin1Char(' ')); }
// Number form of Cod: Cod(7) gives "   7" and Cod(12) gives "  12". rightJustified without
// truncation leaves a code longer than the width whole, so "NCPE" stays "NCPE", while "FC" becomes
// "  FC" after trimming.
QString Cod(int numero, int ancho = 4) { return Cod(QString::number(numero), ancho); }
// Zero-padded decimal of a fixed width: Ceros(42, 8) gives "00000042", and wider numbers keep all
// their digits. Voucher numbers use width 8; article, customer and supplier codes use 4 or 5.
QString Ceros(qint64 numero, int ancho) { return QStringLiteral("%1").arg(numero, ancho, 10, QLatin1Char('0')); }
// Every literal with accents passes through here, so it is read as UTF-8 and not as Latin-1.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Amounts are whole cents while generated.
Importe Cent(qint64 c) { return Importe::Centavos(c); }
// VAT of a net in cents, with the rate in tenths of a percent, rounded half up. Iva(10000, 210) is
// (2100000 + 500) / 1000 = 2100, and Iva(1, 210) is 0. Callers round line by line, so a voucher's
// VAT is the sum of rounded line amounts, not the VAT of its net.
qint64 Iva(qint64 neto, int alicuotaDecimas) { return (neto * alicuotaDecimas + 500) / 1000; }

// Every generated time is built in UTC, so the data do not shift with the machine's time zone, and
// comparisons with the limit compare UTC values.
QDateTime Momento(const QDate& d, int hora, int minuto) { return QDateTime(d, QTime(hora, minuto), Qt::UTC); }

// -------------------------------------------------------------------- masters
struct Cliente {
    // Customer as the generator keeps it. condiva, vendedor and condicionVenta are already padded
    // codes, so they are written and compared as stored.
    QString codigo, razon, contacto, documento, domicilio, localidad, cp, provincia, telefono, email, condiva, vendedor;
    // Padded code of a row of TA_CPRA_VTA, written to the header's IDCOND_CPRA_VTA column.
    QString condicionVenta;
};

// Supplier master. Its codigo doubles as its own account in MA_CUENTAS and in the entries'
// supplier lines.
struct Proveedor {
    QString codigo, razon, documento, domicilio, localidad, cp, telefono, email;
};

// Article master. costo and precio are in cents, and alicuota is 105 or 210 as Articulos sets it.
struct Articulo {
    QString id, descripcion, unidad;
    qint64 costo = 0, precio = 0;  // cents
    int alicuota = 210;            // tenths of a percent
};

// Workshop task with the price of an hour; id is its padded code from TA_TAREASTALLER.
struct Tarea {
    QString id, descripcion;
    qint64 valorHora = 0;  // cents
};

// One piece of equipment. cliente is an index into clientes_, not a code, so clientes_ must keep
// its order once equipment exists.
struct Equipo {
    QString codigo, descripcion, modelo, serie, matricula;
    int cliente = 0;
};

// A line of a voucher: a supply, a task or an observation.
struct Linea {
    // Picks the detail table GrabarLineas writes: supplies go to MV_CPTEINSUMOS, tasks to
    // MV_CPTETAREAS and observations to MV_CPTE_OBSERV.
    enum Clase { Insumo, TareaLinea, Observacion } clase = Insumo;
    // tipoObs is set only on observations: EN carries the fault text, OC an extra charge with an
    // amount, and PP a plain note.
    QString codigo, descripcion, unidad, tipoObs;
    qint64 cantidad = 1;  // units (supplies), minutes (tasks)
    qint64 unitario = 0;  // cents: unit price, or price of an hour
    qint64 total = 0;     // cents, without VAT
    int alicuota = 210;
    // Depot the supply is taken from, as a padded code: Cod(1) for the sales lines of an order,
    // Cod(2) for store movements.
    QString deposito;
};

// A supply line of an article: `cantidad` units at `unitario` cents each.
Linea LineaInsumo(const Articulo& a, qint64 cantidad, qint64 unitario) {
    // alicuota and deposito keep their defaults (210 and empty); callers that need another rate or
    // depot set them after the call.
    Linea l;
    l.codigo = a.id;
    l.descripcion = a.descripcion;
    l.unidad = a.unidad;
    l.cantidad = cantidad;
    l.unitario = unitario;
    // Exact in cents because both factors are whole: 3 units at 12550 cents give 37650.
    l.total = cantidad * unitario;
    return l;
}

// Header of any generated voucher, sales or purchase. The same struct feeds MV_CPTE, MV_CPTECPRA,
// the entries and the applications, so a field one table does not use simply keeps its default.
struct Cabecera {
    QString tc, suc, num, letra;  // type bare, branch 4 digits, number 8 digits, letter 1
    // Voucher id as the tables store it, with branch, number and letter run together: branch 0001,
    // number 00000042 and letter X give "000100000042X".
    QString Id() const { return suc + num + letra; }
    QDateTime fecha;
    // Non-owning pointers into clientes_ or proveedores_, or for a payment order into a local
    // customer built from a supplier; a header must not outlive what they point to. When both are
    // set, GrabarCabecera and Asiento take the customer's data.
    const Cliente* cliente = nullptr;
    const Proveedor* proveedor = nullptr;
    QString observaciones, comentarios, matricula, modelo, serie;
    QDateTime estInicio, estFin;
    // Business-unit code, padded to width 4 like the other codes.
    QString unegocio = QStringLiteral("   1");
    bool anulada = false;
    // Amounts in cents. Totales resets and fills only these three, so the tax fields below keep
    // whatever a caller set.
    qint64 neto = 0, iva21 = 0, iva105 = 0;
    // A third and a fourth VAT rate and the VAT surcharge (cents), with their
    // rates in tenths of a percent; only the invoice with every tax line of
    // the demo carries them.
    qint64 iva3 = 0, iva4 = 0, ivaRec = 0;
    // A zero rate is written as a zero rate; GrabarCabecera scales each one by 1000, like every
    // other rate.
    int alicuota3 = 0, alicuota4 = 0, alicuotaRec = 0;
    qint64 internos = 0;  // cents: internal taxes
    // Links to other vouchers by their Id(). tcOrigen and cpteOrigen name the voucher this one
    // comes from; nroOT names the work order; prCosto, prVenta and nroFactura name the budgets and
    // the invoice made from an order.
    QString tcOrigen, cpteOrigen, nroOT, prCosto, prVenta, nroFactura;
    QString usuario;
    // Fiscal voucher code. GrabarCabecera writes it only for FC, NC and ND, and writes a null for
    // every other type.
    int codAfip = 0;
    QString tecnico, motivo, clasificacion, codigoMant;
    int objetivo = -1;  // -1: Null
    bool finalizado = false;
    QDateTime fechaFin;
    int aprobado = -1;  // -1: Null
    QDateTime fechaAprobacion;
    QDateTime fechaEntrega;
    qint64 retGan = 0;  // cents: income-tax retention of a payment order
    // The amount the voucher stands for: net plus every VAT column plus internal taxes. retGan is
    // left out, so a payment order's total is what leaves the bank.
    qint64 Total() const { return neto + iva21 + iva105 + iva3 + iva4 + ivaRec + internos; }
};

// Column order of MV_CPTE. GrabarCabecera streams its values by position in exactly this order, so
// adding, removing or moving a name here needs the same change in that stream.
const QStringList kColumnasCpte = {"TC",
                                   "IDCOMPROBANTE",
                                   "IDCOMPLEMENTO",
                                   "SUCURSAL",
                                   "NUMERO",
                                   "LETRA",
                                   "NOMBRE",
                                   "DOMICILIO",
                                   "LOCALIDAD",
                                   "CUENTA",
                                   "CODIGOPOSTAL",
                                   "FECHA",
                                   "OBSERVACIONES",
                                   "COMENTARIOS",
                                   "TELEFONO",
                                   "MATRICULA",
                                   "MODELO",
                                   "SERIE",
                                   "FECHAESTINICIO",
                                   "FECHAESTFIN",
                                   "UNEGOCIO",
                                   "IDVENDEDOR",
                                   "IDCOND_CPRA_VTA",
                                   "ANULADA",
                                   "IMPORTE",
                                   "COTIZACION",
                                   "IMPORTE_S_IVA",
                                   "PORCDESCUENTO1",
                                   "IMPDESCUENTO1",
                                   "PORCDESCUENTO2",
                                   "IMPDESCUENTO2",
                                   "PORCDESCUENTO3",
                                   "IMPDESCUENTO3",
                                   "PORCDESCUENTO4",
                                   "IMPDESCUENTO4",
                                   "IMPORTEIMPUESTOSINTERNOS",
                                   "ALICIVA",
                                   "ALICIVA2",
                                   "ALICIVA3",
                                   "ALICIVA4",
                                   "IMPORTEIVA",
                                   "IMPORTEIVA2",
                                   "IMPIVA3",
                                   "IMPIVA4",
                                   "ALICIVAREC",
                                   "IMPORTEIVAREC",
                                   "MONEDA",
                                   "RETIVA_IMPORTE",
                                   "RETGAN_IMPORTE",
                                   "RETIBR_IMPORTE",
                                   "retsuss_importe",
                                   "TCORIGEN",
                                   "COMPROBANTEORIGEN",
                                   "NROORDENDETRABAJO",
                                   "PRCOSTO",
                                   "PRVENTA",
                                   "NROFACTURA",
                                   "USUARIO",
                                   "FECHAENTREGA",
                                   "FECHARECEPCION",
                                   "CodCpteAfip",
                                   "documentotipo",
                                   "documentonumero",
                                   "CondicionIva",
                                   "IDTECNICO",
                                   "IDMOTIVOCPRAVTA",
                                   "IDCLASIFICACION",
                                   "OBJETIVO",
                                   "CODIGOMANT",
                                   "FINALIZADO",
                                   "FECHAFINALIZACION",
                                   "APROBADO",
                                   "FECHAAPROBACION"};

// Column order of MV_CPTECPRA, matched position by position by GrabarCabeceraCompra. It has two
// VAT rates and the surcharge, but not the third and fourth rates of sales vouchers.
const QStringList kColumnasCpteCpra = {"TC",
                                       "IDCOMPROBANTE",
                                       "SUCURSAL",
                                       "NUMERO",
                                       "LETRA",
                                       "NOMBRE",
                                       "DOMICILIO",
                                       "LOCALIDAD",
                                       "CUENTA",
                                       "CODIGOPOSTAL",
                                       "FECHA",
                                       "COMENTARIOS",
                                       "OBSERVACIONES",
                                       "TELEFONO",
                                       "UNEGOCIO",
                                       "ANULADA",
                                       "IMPORTE",
                                       "COTIZACION",
                                       "IMPORTE_S_IVA",
                                       "PORCDESCUENTO1",
                                       "IMPDESCUENTO1",
                                       "PORCDESCUENTO2",
                                       "IMPDESCUENTO2",
                                       "PORCDESCUENTO3",
                                       "IMPDESCUENTO3",
                                       "PORCDESCUENTO4",
                                       "IMPDESCUENTO4",
                                       "IMPORTEIMPUESTOSINTERNOS",
                                       "ALICIVA",
                                       "ALICIVA2",
                                       "IMPORTEIVA",
                                       "IMPORTEIVA2",
                                       "ALICIVAREC",
                                       "IMPORTEIVAREC",
                                       "USUARIO",
                                       "MONEDA",
                                       "FECHAENTREGA",
                                       "FECHARECEPCION",
                                       "IDMOTIVOCPRA",
                                       "TCORIGEN",
                                       "COMPROBANTEORIGEN"};

// The columns every entry line writes first; the demo's ordinary entries and
// its purchase differences each add their own after them.
const QStringList kColumnasLineaAsiento = {
    "TC",       "SUCURSAL",   "NUMERO",   "LETRA",          "SECUENCIA",     "CUENTA",           "[DEBE-HABER]",
    "IMPORTE",  "CabImporte", "FECHA",    "FechaSubDiario", "MES_OPERATIVO", "[NUMERO ASIENTO]", "PERIODO",
    "TIPO_REG", "Detalle",    "UNegocio", "Moneda",         "Cotizacion",    "IdCajas"};

// Columns of an ordinary entry line, the order Asiento streams in. Diferencias writes the same
// table with another column list under its own insert key.
const QStringList kColumnasAsiento =
    kColumnasLineaAsiento + QStringList{"USUARIO_LOGEADO", "Fechahora_Grabacion", "CabCuenta",
                                        "CabNombre",       "conciliado",          "NROCOMPROBANTEBANCARIO",
                                        "IdBanco",         "TJ_Cuotas",           "VENCIMIENTO",
                                        "ChPropio",        "TJ_NroCupon"};

// Accounts of the chart the entries use.
const char* const kCtaCaja = "11010101";
// Leaf accounts of the chart PlanDeCuentas writes. An entry that posts to one of them relies on
// the plan row, so changing a code here changes both the plan and every entry line that uses it.
const char* const kCtaValores = "11010201";
const char* const kCtaBanco = "11010301";
const char* const kCtaTarjetas = "11010401";
const char* const kCtaDeudores = "11020101";
const char* const kCtaIvaCredito = "11030101";
const char* const kCtaRetIva = "11030201";
const char* const kCtaRepuestos = "11040101";
// The suppliers' control account of the chart; the entries' supplier lines
// carry the supplier's own account (its code), which is where a payment's
// print looks up the purchase it settles.
const char* const kCtaProveedores = "21010101";
const char* const kCtaIvaDebito = "21020101";
const char* const kCtaVentasServicios = "41010101";
const char* const kCtaVentasRepuestos = "41010102";

// Users drawn for voucher headers, status rows and stock actions. Each Entre(0, 3) over this array
// relies on it holding four names, and Usuarios writes the same four into TA_USUARIOS.
const char* const kUsuarios[] = {"ADMIN", "JPEREZ", "MGOMEZ", "SUPERVISOR"};
// Workstation names for action rows; Accion's Entre(0, 2) matches the three entries.
const char* const kPCs[] = {"PC-TALLER-01", "PC-ADMIN-02", "PC-VENTAS-03"};

// A work order while it is made up: its equipment and customer, its lines,
// the road it takes and the vouchers made from it.
struct OrdenEnCurso {
    // Pointers into equipos_ and clientes_, set by OrdenNueva; the customer is always the owner of
    // the equipment.
    const Equipo* eq = nullptr;
    const Cliente* cli = nullptr;
    QDateTime creacion;
    // Branch of the order, 0001 or 0002. Budgets, the delivery note and store issues use it; the
    // invoice always uses 0001.
    QString suc;
    Cabecera ot;
    std::vector<Linea> lineas;
    // Tasks of the order with their minutes. They feed the sales lines, the work diary and the
    // cost budget, which reprices them at cost.
    std::vector<std::pair<const Tarea*, qint64>> trabajo;
    // The supplies, tasks and OC charges among the lines. The sales budget and the invoice write
    // exactly these lines, and the order's own totals come from them.
    std::vector<Linea> vendible;  // what a sales budget or an invoice charges
    bool presupuesto = false, remito = false, cancelada = false;
    // Status codes with their times, gathered out of order while the road is decided and sorted by
    // time in GrabarOrden.
    std::vector<std::pair<int, QDateTime>> estados;
    // Diagnosis, real start and end; an invalid QDateTime means the step did not happen before the
    // limit.
    QDateTime diag, ejecucion, fin;
    // Headers numbered when their step is decided. The flags below say which of them
    // GrabarPresupuestosYRemito and GrabarFacturaDeLaOrden write.
    Cabecera prCosto, prVenta, factura, rm;
    // hayCosto may be false while prCosto already holds a number, so that number is used up
    // without a cost budget being written.
    bool hayCosto = false, hayVenta = false, hayFactura = false, hayRemito = false;
};

// Generates the whole dataset. One instance serves one Ejecutar call, since counters, caches and
// masters accumulate in it.
class Generador {
public:
    // Takes the Qt connection and the engine from the data object, seeds the generator and fixes
    // the limit at 23:59 UTC of the last day. Nothing is written until Ejecutar.
    Generador(clsDatos& datos, const OpcionesDemo& op)
        : db_(datos.BaseQt()),
          motor_(datos.MotorActual()),
          op_(op),
          azar_(op.semilla),
          limite_(Momento(op.hasta, 23, 59)) {}

    // Runs the load in one transaction and returns the counts. It throws on an engine without the
    // program's schema or on a transaction failure, rolling back what was inserted.
    ResumenDemo Ejecutar();

private:
    // ---- loading
    std::unique_ptr<Insercion> Nueva(const char* tabla, const QStringList& columnas) {
        // A new buffered insert into the table with these columns; every value streamed into it
        // must follow this column order.
        return std::make_unique<Insercion>(db_, motor_, QString::fromLatin1(tabla), columnas);
    }
    // The insert of a table, made on first use (the column list is read only then).
    Insercion& Ins(const char* tabla, std::initializer_list<const char*> columnas) {
        // The cache is keyed by table name, so the first call fixes the columns: a later call for
        // the same table with another list still gets the first insert. Tables written from two
        // places (MA_CUENTAS, MA_CUENTASADIC, TA_CONFIGURACION) therefore pass the same list each
        // time.
        auto& p = inserciones_[tabla];
        if (!p) {
            QStringList c;
            for (const char* x : columnas) c << QString::fromLatin1(x);
            p = Nueva(tabla, c);
        }
        return *p;
    }
    // Same cache as above, for a prepared column list such as kColumnasCpte.
    Insercion& Ins(const char* tabla, const QStringList& columnas) {
        auto& p = inserciones_[tabla];
        if (!p) p = Nueva(tabla, columnas);
        return *p;
    }
    // Reports a step to the caller's callback, when one was given.
    void Progreso(const QString& t) {
        if (op_.progreso) op_.progreso(t);
    }

    // ---- masters
    void Maestros();
    void TablasDeCodigos();
    void Articulos();
    void Clientes();
    void Proveedores();
    void Equipos();
    void Usuarios();
    void ContactosYVarios();
    void Formularios();
    void Configuracion();
    void PlanDeCuentas();
    void Talonarios();
    // A random time on the given day, from 08:00 to 17:59, with the minute drawn separately.
    QDateTime HoraHabil(const QDate& d) { return Momento(d, azar_.Entre(8, 17), azar_.Entre(0, 59)); }
    // Moves Saturday and Sunday forward to Monday; a weekday comes back unchanged. Holidays are
    // not considered.
    QDate DiaHabil(QDate d) {
        while (d.dayOfWeek() > 5) d = d.addDays(1);
        return d;
    }
    // A working moment some days after t: t plus a drawn number of days, pushed to a weekday, at a
    // random working hour. If that lands at or before t, the result is t plus 20 to 180 minutes
    // instead. Example: t is a Friday at 16:00; drawing 0 days and 09:10 gives 16:00 plus, say, 45
    // minutes, so 16:45; drawing 1 day gives Saturday, moved to Monday.
    QDateTime Despues(const QDateTime& t, int diasMin, int diasMax) {
        QDateTime r = HoraHabil(DiaHabil(t.date().addDays(azar_.Entre(diasMin, diasMax))));
        if (r <= t) r = t.addSecs(60 * azar_.Entre(20, 180));
        return r;
    }
    // A step happens only if its time is valid and not after 23:59 of the last day. An invalid
    // time never happens, so callers can chain Ocurre on times left unset.
    bool Ocurre(const QDateTime& t) const { return t.isValid() && t <= limite_; }

    // ---- vouchers
    QString Numerar(const QString& tc, const QString& suc, const QString& letra) {
        // Numbers run separately for each type, branch and letter: OT 0001 X and OT 0002 X each
        // start at 1.
        const QString clave = tc + QLatin1Char('|') + suc + QLatin1Char('|') + letra;
        const int n = ++numeros_[clave];
        // Keeps, per type and letter, the highest number any branch has reached; Talonarios writes
        // it as the last number used. Example: OT reaching 120 in branch 0001 and 30 in branch
        // 0002 leaves 120 under "OT|X".
        ultimos_[tc + QLatin1Char('|') + letra] = std::max(ultimos_[tc + QLatin1Char('|') + letra], n);
        return Ceros(n, 8);
    }
    // A voucher numbered in its type, branch and letter.
    Cabecera Numerada(const QString& tc, const QString& suc, const QString& letra, const QDateTime& fecha) {
        Cabecera c;
        c.tc = tc;
        c.suc = suc;
        c.letra = letra;
        c.num = Numerar(tc, suc, letra);
        c.fecha = fecha;
        return c;
    }
    // A sales-side header: numbered, with its customer and a user drawn from kUsuarios. Callers
    // that need a fixed user overwrite usuario afterwards, but the draw still counts in the random
    // stream.
    Cabecera NuevaCabecera(const QString& tc, const QString& suc, const QString& letra, const QDateTime& fecha,
                           const Cliente* cli) {
        Cabecera c = Numerada(tc, suc, letra, fecha);
        c.cliente = cli;
        c.usuario = Utf(kUsuarios[azar_.Entre(0, 3)]);
        return c;
    }
    // A purchase voucher of a supplier.
    Cabecera NuevaCabeceraCompra(const QString& tc, const QString& suc, const QString& letra, const QDateTime& fecha,
                                 const Proveedor& proveedor, const QString& usuario) {
        // Purchase headers take their user from the caller and draw nothing from the random stream
        // themselves.
        Cabecera c = Numerada(tc, suc, letra, fecha);
        c.proveedor = &proveedor;
        c.usuario = usuario;
        return c;
    }
    // Sums the lines into the header: the net plus each line's VAT, rounded per line. Lines at 105
    // go to iva105 and every other rate goes to iva21 at 21 %. Observations add 0 unless they are
    // OC charges with a total. Example: lines of 10000 at 210 and 5000 at 105 give neto 15000,
    // iva21 2100 and iva105 525.
    void Totales(Cabecera& c, const std::vector<Linea>& lineas) {
        // Only these three are reset; iva3, iva4, ivaRec and internos must be set by the caller
        // after Totales.
        c.neto = c.iva21 = c.iva105 = 0;
        for (const Linea& l : lineas) {
            c.neto += l.total;
            if (l.alicuota == 105)
                c.iva105 += Iva(l.total, 105);
            else
                c.iva21 += Iva(l.total, 210);
        }
    }
    void GrabarCabecera(const Cabecera& c);
    void GrabarLineas(const Cabecera& c, const std::vector<Linea>& lineas);
    void GrabarCabeceraCompra(const Cabecera& c, const std::vector<Linea>& lineas, const QString& motivo);
    void Accion(const QString& tc, const QString& id, const QString& tipo, const QDateTime& cuando,
                const QString& usuario, const QString& nota);
    // Status rows are always written under type OT, for work orders.
    void Estado(const QString& id, int estado, const QDateTime& cuando);
    // Entry lines: {account, D/H, cents, extra}
    struct LineaAsiento {
        // Account code written into CUENTA: a chart code, or a customer's or supplier's own code
        // for their lines.
        QString cuenta;
        // D for debit, H for credit; Asiento adds up the D lines for the header amount.
        QChar dh;
        qint64 importe;
        // Cheque or transfer number and bank code, written to NROCOMPROBANTEBANCARIO and IdBanco.
        QString cheque, banco;
        // Card instalments; 0 writes a null TJ_Cuotas.
        int cuotas = 0;
        // Cheque due date, written to VENCIMIENTO.
        QDateTime vencimiento;
        // Card coupon number, written to TJ_NroCupon.
        QString cupon;
    };
    void Asiento(const Cabecera& c, const QString& tipoReg, const std::vector<LineaAsiento>& lineas);
    void Aplicacion(const Cabecera& aplica, const Cabecera& origen, qint64 importe, const QString& cuenta);
    void Stock(const QString& tc, const QString& id, const QDateTime& fecha, const QString& deposito,
               const std::vector<Linea>& lineas, const QString& tcOrigen, const QString& origen,
               const QString& proveedor);
    // The electronic row of a voucher: a CAE drawn at random, or the one given.
    void Electronico(const Cabecera& c);
    void Electronico(const Cabecera& c, const QString& cae);

    // ---- work orders
    void OrdenDeTrabajo(long n);
    void OrdenNueva(OrdenEnCurso& o);
    void TrabajoDeLaOrden(OrdenEnCurso& o);
    void CaminoDeLaOrden(OrdenEnCurso& o);
    void PresupuestosDeLaOrden(OrdenEnCurso& o);
    void GrabarOrden(OrdenEnCurso& o);
    void GrabarPresupuestosYRemito(OrdenEnCurso& o);
    void GrabarFacturaDeLaOrden(OrdenEnCurso& o);
    void Compra(const QDateTime& fecha);
    // Pending purchase differences in each of the five states, with their
    // purchase invoices, entries and applications.
    void Diferencias();
    // Vouchers whose amounts reach 999.999.999,99, for the forms' widest
    // numbers: invoices A and B, a proforma, a receipt, a purchase invoice
    // and the payment order that pays it with a retention.
    void ComprobantesGrandes();
    // An electronic invoice A with four VAT rates and the VAT surcharge,
    // whose form prints a line for each.
    void FacturaConTodoSuIva();
    // A purchase invoice A over both VAT rates with the VAT surcharge and
    // internal taxes, whose form prints a line for each.
    void CompraConRecargoEInternos();
    // Like Ins, but cached under its own key, so one table can have a second insert with a
    // different column list. Diferencias uses it for MV_ASIENTOS.
    Insercion& InsComo(const char* clave, const char* tabla, const QStringList& columnas) {
        auto& p = inserciones_[clave];
        if (!p) p = Nueva(tabla, columnas);
        return *p;
    }
    void Cobranza(const Cabecera& factura, const QDateTime& fecha, bool parcial);
    std::vector<Linea> LineasInsumos(int cuantas, bool aCosto, const QString& deposito);
    Linea LineaTarea(const Tarea& t, qint64 minutos, bool aCosto);

    // Connection that every insert and direct statement goes through; the whole load runs in its
    // one transaction.
    QSqlDatabase db_;
    Motor motor_;
    // A copy of the options, including the progress callback, so the caller's object need not
    // outlive the generator.
    OpcionesDemo op_;
    Azar azar_;
    // The last moment anything may happen: 23:59 UTC of op_.hasta.
    QDateTime limite_;
    // Inserts by key, usually the table name. Ejecutar empties them in the map's key order at the
    // end and then destroys them; on failure it destroys them before the rollback.
    std::map<std::string, std::unique_ptr<Insercion>> inserciones_;
    // Last number given per "type|branch|letter" key.
    QHash<QString, int> numeros_;
    QMap<QString, int> ultimos_;  // "TC|letter" -> last number
    QMap<int, int> asientos_;     // period -> last entry number
    // Masters filled once by Maestros. Headers, orders and equipment hold pointers or indexes into
    // these vectors, so nothing may be added to them once vouchers start.
    std::vector<Cliente> clientes_;
    std::vector<Proveedor> proveedores_;
    std::vector<Articulo> articulos_;
    std::vector<Tarea> tareas_;
    std::vector<Equipo> equipos_;
    // Counters returned by Ejecutar: vouchers and orders as they are written, and rows after the
    // final flush.
    ResumenDemo resumen_;
};

// -------------------------------------------------------------------- masters

void Generador::Maestros() {
    // Order matters here. TablasDeCodigos fills tareas_, which the orders draw from. Equipos needs
    // clientes_ to pick owners. ContactosYVarios reads clientes_ and calls Formularios.
    TablasDeCodigos();
    Articulos();
    Clientes();
    Proveedores();
    Equipos();
    Usuarios();
    ContactosYVarios();
}

// Code tables.
void Generador::TablasDeCodigos() {
    {
        // Status codes of a work order; Estado rows and CaminoDeLaOrden use these numbers, from 1
        // (open) to 9 (cancelled).
        auto& t = Ins("TA_STATUS", {"CODIGOESTADO", "DESCRIPCION", "Color"});
        const struct {
            int codigo;
            const char* nombre;
            int color;
        } estados[] = {
            {1, "Abierta", 12632256}, {2, "En diagnóstico", 8454143}, {3, "Presupuestada", 16776960},
            {4, "Aprobada", 8454016}, {5, "En ejecución", 65535},     {6, "Esperando repuestos", 33023},
            {7, "Finalizada", 65280}, {8, "Facturada", 16711680},     {9, "Cancelada", 255},
        };
        // One row per status. Each Fin closes a row, so every value of the row must be streamed
        // before it.
        for (const auto& e : estados) {
            t << Cod(e.codigo) << Utf(e.nombre) << e.color;
            t.Fin();
        }
    }
    {
        // Eight technicians with codes 1 to 8. OrdenNueva draws IDTECNICO with Entre(1, 8), so
        // this count and that range must agree.
        auto& t = Ins("TA_TECNICOS", {"IDTECNICO", "NOMBRE"});
        const char* tecnicos[] = {"Juan Carlos Ibáñez", "Martín O'Brien", "Ramón Núñez",          "Sofía Peña",
                                  "Agustín Domínguez",  "Lucía Giménez",  "Nicolás D'Alessandro", "Héctor Acuña"};
        for (int i = 0; i < 8; ++i) {
            t << Cod(i + 1) << Utf(tecnicos[i]);
            t.Fin();
        }
    }
    // Writes a two-column code table, numbering the values from 1 in list order as padded codes.
    // Draws elsewhere depend on each list's length: Entre(1, 6) for the sale reason, Entre(1, 5)
    // for the classification, Entre(1, 4) for seller and sale condition, Entre(1, 6) for a
    // cheque's bank.
    auto tabla2 = [&](const char* tabla, const char* clave, const char* desc,
                      std::initializer_list<const char*> valores) {
        auto& t = Ins(tabla, {clave, desc});
        int i = 0;
        for (const char* v : valores) {
            t << Cod(++i) << Utf(v);
            t.Fin();
        }
    };
    tabla2("TA_MOTIVOVTA", "IDMOTIVOVTA", "DESCRIPCION",
           {"Reparación", "Mantenimiento preventivo", "Instalación", "Garantía", "Emergencia", "Inspección"});
    tabla2("TA_CLASIFICACIONES", "Codigo", "Descripcion",
           {"Eléctrica", "Mecánica", "Hidráulica", "Refrigeración", "Automatización"});
    tabla2("TA_VENDEDORES", "IDVENDEDOR", "NOMBRE",
           {"Carolina Suárez", "Fabián Ríos", "Mónica Ojeda", "Tomás Aguirre"});
    tabla2("TA_CPRA_VTA", "IdCond_Cpra_Vta", "Descripcion",
           {"Contado", "Cuenta corriente 30 días", "Cuenta corriente 60 días", "Tarjeta de crédito"});
    tabla2("TA_BANCOS", "IDBANCO", "DESCRIPCION",
           {"Banco de la Nación Argentina", "Nuevo Banco de Santa Fe", "Banco de Galicia", "Banco Macro",
            "Banco Credicoop", "Banco Santander"});
    tabla2("TA_DEPOSITO", "IDDEPOSITO", "DESCRIPCION", {"Depósito central", "Pañol de taller", "Depósito de tránsito"});
    tabla2("TA_MONEDAS", "Codigo", "Descripcion", {"Pesos", "Dólares estadounidenses"});
    tabla2("V_TA_Cajas", "IdCajas", "Descripcion", {"CAJA 1", "CAJA 2"});
    tabla2("TA_CCOSTO", "CODIGO", "DESCRIPCION", {"Taller", "Administración", "Ventas"});
    tabla2("TA_UNIDAD", "IDUNIDAD", "DESCRIPCION", {"Unidad", "Litro", "Kilogramo", "Metro"});
    tabla2("TA_Rubros", "IDRUBRO", "DESCRIPCION",
           {"Rodamientos", "Filtros y lubricantes", "Electricidad", "Hidráulica", "Ferretería"});
    tabla2("TA_TipoArticulo", "IDTIPO", "DESCRIPCION", {"Repuesto", "Insumo", "Equipo"});
    tabla2("TA_MotivoStock", "IDMOTIVOSTOCK", "DESCRIPCION",
           {"Consumo de taller", "Recepción de compra", "Ajuste de inventario"});
    tabla2("TA_Categoria", "IDCATEGORIA", "DESCRIPCION", {"Grandes clientes", "Pymes", "Particulares"});
    tabla2("TA_CATEGORIAARTICULO", "idcategoria", "DESCRIPCION", {"Alta rotación", "Baja rotación"});
    tabla2("TA_DESTINO", "IDDESTINO", "DESCRIPCION", {"Taller", "Cliente"});
    tabla2("TA_ORIGEN", "IDORIGEN", "DESCRIPCION", {"Nacional", "Importado"});
    tabla2("TA_PERCEPCION", "IDPERCEPCION", "DESCRIPCION", {"Percepción IVA", "Percepción Ingresos Brutos"});
    tabla2("TA_RETENCIONES", "IDRETENCION", "DESCRIPCION",
           {"Retención IVA", "Retención Ganancias", "Retención Ingresos Brutos"});
    tabla2("TA_POLITICAPRECIOS", "codigo", "Descripcion", {"Lista general", "Lista mayorista"});
    {
        // The tax-condition codes are not consecutive, so they are listed explicitly. Companies
        // take 1 or 4 and persons 5 or 6.
        auto& t = Ins("TA_CONDIVA", {"Codigo", "DESCRIPCION"});
        const struct {
            int c;
            const char* d;
        } cond[] = {
            {1, "Responsable Inscripto"}, {4, "Exento"}, {5, "Consumidor Final"}, {6, "Responsable Monotributo"}};
        for (const auto& x : cond) {
            t << Cod(x.c) << Utf(x.d);
            t.Fin();
        }
    }
    {
        // Purchase reasons with the voucher types each one is enabled for. Ordinary purchases pass
        // code 1; the invoices of Diferencias pass code 2.
        auto& t = Ins("TA_MOTIVOCPRA", {"IDMOTIVOCPRA", "Descripcion", "HABILITADOPARA"});
        t << Cod(1) << "Compra de repuestos"
          << "FC,NC,ND";
        t.Fin();
        t << Cod(2) << "Diferencia de precio"
          << "NCPE";
        t.Fin();
        t << Cod(3) << "Diferencia de cantidad"
          << "NCPE";
        t.Fin();
    }
    {
        // Two business units; headers default to unit 1.
        auto& t =
            Ins("TA_UNIDADNEGOCIO", {"CODIGO", "DESCRIPCION", "razon_social", "CUIT", "PDV", "ruta_reporte", "usaefc"});
        t << Cod(1) << "Servicios técnicos"
          << "Servicios Técnicos del Litoral S.A."
          << "30-71234567-9" << Cod(1) << QString() << 1;
        t.Fin();
        t << Cod(2) << "Venta de repuestos"
          << "Servicios Técnicos del Litoral S.A."
          << "30-71234567-9" << Cod(2) << QString() << 1;
        t.Fin();
    }
    {
        // Voucher type descriptions, keyed by the padded type code.
        auto& t = Ins("TA_COMPROBANTES", {"CODIGO", "DESCRIPCION"});
        const struct {
            const char* c;
            const char* d;
        } tipos[] = {
            {"OT", "Orden de Trabajo"},
            {"PR", "Presupuesto"},
            {"FC", "Factura"},
            {"FP", "Factura Proforma"},
            {"NC", "Nota de Crédito"},
            {"ND", "Nota de Débito"},
            {"RM", "Remito"},
            {"CB", "Recibo de Cobranza"},
            {"CBCT", "Recibo de Cobranza Contado"},
            {"NP", "Nota de Pedido"},
            {"OC", "Orden de Compra"},
            {"VS", "Vale de Salida de Pañol"},
            {"IR", "Informe de Recepción"},
            {"AJP", "Ajuste Positivo de Stock"},
            {"AJN", "Ajuste Negativo de Stock"},
            {"OPG", "Orden de Pago"},
            {"PG", "Pago"},
            {"NCPE", "Nota de Crédito Pendiente"},
            {"AS", "Asiento Manual"},
        };
        for (const auto& x : tipos) {
            t << Cod(Utf(x.c)) << Utf(x.d);
            t.Fin();
        }
    }
    {
        // Task catalogue. Each row is also kept in tareas_ with its padded id, and VALORHORA holds
        // the price of an hour in cents, for example 1800000 for 18.000,00.
        auto& t = Ins("TA_TAREASTALLER", {"IDTAREA", "DESCRIPCION", "VALORHORA"});
        const struct {
            const char* d;
            int valor;
        } tareas[] = {
            {"Diagnóstico", 1800000},
            {"Desarme y armado", 1500000},
            {"Soldadura", 2100000},
            {"Bobinado de motor", 2400000},
            {"Cambio de rodamientos", 1500000},
            {"Programación de PLC", 3200000},
            {"Cableado y conexionado", 1700000},
            {"Carga de gas refrigerante", 1900000},
            {"Alineación y balanceo", 2200000},
            {"Prueba y puesta en marcha", 1600000},
        };
        int i = 0;
        for (const auto& x : tareas) {
            // Ids run from "   1" to "  10" in list order.
            Tarea tarea{Cod(++i), Utf(x.d), x.valor};
            tareas_.push_back(tarea);
            t << tarea.id << tarea.descripcion << Cent(tarea.valorHora);
            t.Fin();
        }
    }
}

// Articles with prices, stock and the store's list.
void Generador::Articulos() {
    {
        // Articles come from the name list in order, with ids R0001, R0002 and so on.
        auto& t =
            Ins("MA_ARTICULOS", {"IDARTICULO", "DESCRIPCION", "SUSPENDIDO", "RutaImagen", "PRECIO", "COSTO", "ALICIVA",
                                 "IDUNIDAD", "CodigoArtProveedor", "idrubro", "Pesable", "talledefault"});
        auto& stk = Ins("STK_MA_ARTICULOS",
                        {"IDARTICULO", "DESCRIPCION", "Deposito", "Stock", "PuntoPedido", "RutaImagen", "PRECIO"});
        auto& pre = Ins("MA_PRECIOS", {"idlista", "IdArticulo", "PRECIO"});
        int i = 0;
        for (const auto& a : nb::kArticulos) {
            Articulo art;
            art.id = QStringLiteral("R") + Ceros(++i, 4);
            art.descripcion = Utf(a.descripcion);
            art.unidad = Cod(Utf(a.unidad));
            // Converts the cost from whole pesos to cents.
            art.costo = qint64(a.costoPesos) * 100;
            // Sale price in cents: the cost in pesos times a factor of 140 to 180, rounded to
            // whole tens of pesos. Example: cost 2350 and factor 150 give 352500; adding 500 and
            // dividing gives 353, and times 1000 gives 353000 cents, 3.530,00, about 1,5 times the
            // cost.
            art.precio = (qint64(a.costoPesos) * (140 + azar_.Entre(0, 40)) + 500) / 1000 * 1000;
            // Reduced-rate articles take 105, the others 210, in tenths of a percent.
            art.alicuota = a.ivaReducido ? 105 : 210;
            articulos_.push_back(art);
            const int rubro = azar_.Entre(1, 5);
            // Every 23rd article is written as suspended. The rate goes in as tenths times 1000
            // (210 becomes 210000), the same scale as the other rate and quantity columns.
            // Articles whose unit is KG are marked as weighed.
            t << art.id << art.descripcion << (i % 23 == 0) << QString() << Cent(art.precio) << Cent(art.costo)
              << Importe{qint64(art.alicuota) * 1000} << art.unidad
              << QStringLiteral("PRV-%1").arg(azar_.Entre(1000, 9999)) << Cod(rubro)
              << (art.unidad == Cod(QStringLiteral("KG"))) << QString();
            t.Fin();
            // Two stock rows per article, for depots 1 and 2, each with a whole stock of 0 to 60
            // and a reorder point of 5.
            for (int dep = 1; dep <= 2; ++dep) {
                stk << art.id << art.descripcion << Cod(dep) << Cent(100 * azar_.Entre(0, 60)) << Cent(500) << QString()
                    << Cent(art.precio);
                stk.Fin();
            }
            // List 1 holds the sale price; list 2 holds that price less 8 %, truncated to the
            // cent, so 353000 gives 324760.
            pre << Cod(1) << art.id << Cent(art.precio);
            pre.Fin();
            pre << Cod(2) << art.id << Cent(art.precio * 92 / 100);
            pre.Fin();
        }
    }
}

// Customers: the first ones fixed, with apostrophes and accents, the rest made up.
void Generador::Clientes() {
    // At least 40 customers, or one for every 25 orders: 10000 orders give 400.
    const long nClientes = std::max(40L, op_.ordenes / 25);
    {
        const char* fijos[] = {"O'Brien, Patricio", "Metalúrgica D'Alessandro S.R.L.", "Peña, María Inés",
                               "Frigorífico La Pampa S.A.", "Ibáñez, José Ramón"};
        for (long i = 0; i < nClientes; ++i) {
            Cliente c;
            c.codigo = QStringLiteral("C") + Ceros(i + 1, 5);
            // The first five are fixed: positions 0, 2 and 4 are persons, and 1 and 3 are
            // companies, matching the fixed names. The rest are persons with probability 0,35.
            const bool persona = i < 5 ? (i % 2 == 0 || i == 4) : azar_.Prob(0.35);
            if (i < 5) {
                c.razon = Utf(fijos[i]);
            } else if (persona) {
                c.razon = Utf(azar_.De(nb::kApellidos)) + QStringLiteral(", ") + Utf(azar_.De(nb::kNombres));
            } else {
                c.razon = Utf(azar_.De(nb::kEmpresasRubro)) + QLatin1Char(' ') + Utf(azar_.De(nb::kEmpresasNombre)) +
                          QLatin1Char(' ') + Utf(azar_.De(nb::kSociedades));
            }
            c.contacto =
                persona ? c.razon : Utf(azar_.De(nb::kNombres)) + QLatin1Char(' ') + Utf(azar_.De(nb::kApellidos));
            // Persons take condition 5 (60 %) or 6; companies take 1 (90 %) or 4. In the order
            // flows, customers with condition 1 get invoices A and the others invoices B.
            c.condiva = persona ? Cod(azar_.Prob(0.6) ? 5 : 6) : Cod(azar_.Prob(0.9) ? 1 : 4);
            // Persons get an eight-digit number; companies get a dashed number built from two
            // draws.
            c.documento = persona
                              ? QString::number(azar_.Entre(10000000, 45000000))
                              : QStringLiteral("30-%1-%2").arg(azar_.Entre(50000000, 71999999)).arg(azar_.Entre(0, 9));
            c.domicilio = Utf(azar_.De(nb::kCalles)) + QLatin1Char(' ') + QString::number(azar_.Entre(100, 4999));
            // Each locality entry is "name|postal code|province", split here into three fields, so
            // every entry must have all three parts.
            const QStringList loc = Utf(azar_.De(nb::kLocalidades)).split(QLatin1Char('|'));
            c.localidad = loc[0];
            c.cp = loc[1];
            c.provincia = loc[2];
            c.telefono = QStringLiteral("(0341) 4%1-%2").arg(azar_.Entre(10, 99)).arg(azar_.Entre(1000, 9999));
            // About 30 % of customers have no e-mail; the number in the address is the customer's
            // position.
            c.email = azar_.Prob(0.7) ? QStringLiteral("contacto%1@ejemplo.com.ar").arg(i + 1) : QString();
            c.vendedor = Cod(azar_.Entre(1, 4));
            c.condicionVenta = Cod(azar_.Entre(1, 4));
            clientes_.push_back(c);
        }
        // The rows are written after the whole list is built, so every draw above comes before any
        // customer row.
        auto& t = Ins("MA_CLIENTES",
                      {"CODIGO", "RAZON_SOCIAL", "CONTACTO", "NUMERO_DOCUMENTO", "Dada_De_Baja", "DOMICILIO",
                       "LOCALIDAD", "CODIGOPOSTAL", "TELEFONO", "email", "Codigo_sucursal", "IDVENDEDOR", "CONDIVA"});
        auto& adic = Ins("MA_CUENTASADIC", {"CODIGO", "contacto", "mail"});
        // Each customer also becomes an account under its own code, not a title. The column list
        // must match the other MA_CUENTAS calls, since they share one insert.
        auto& cta = Ins("MA_CUENTAS", {"Codigo", "CodigoOpcional", "Descripcion", "TITULO", "MedioDePago", "TipoVista",
                                       "CC_DIST", "USACCOSTOS"});
        int n = 0;
        for (const Cliente& c : clientes_) {
            // Every 31st customer is written as disabled, because ++n counts from 1; the branch
            // code is the customer code with "-1" appended.
            t << c.codigo << c.razon << c.contacto << c.documento << (++n % 31 == 0) << c.domicilio << c.localidad
              << c.cp << c.telefono << c.email << c.codigo + QStringLiteral("-1") << c.vendedor << c.condiva;
            t.Fin();
            adic << c.codigo << c.contacto << c.email;
            adic.Fin();
            cta << c.codigo << QString() << c.razon << false << QString() << QString() << QString() << false;
            cta.Fin();
        }
    }
}

// Suppliers.
void Generador::Proveedores() {
    {
        // At least as many suppliers as fixed names, or one for every 200 orders.
        const long nProv = std::max<long>(long(nb::kProveedores.size()), op_.ordenes / 200);
        auto& t = Ins("MA_PROVEEDORES", {"CODIGO", "RAZON_SOCIAL", "CONTACTO", "NUMERO_DOCUMENTO", "Dada_De_Baja",
                                         "DOMICILIO", "LOCALIDAD", "CODIGOPOSTAL", "TELEFONO", "email"});
        auto& cta = Ins("MA_CUENTAS", {"Codigo", "CodigoOpcional", "Descripcion", "TITULO", "MedioDePago", "TipoVista",
                                       "CC_DIST", "USACCOSTOS"});
        auto& adic = Ins("MA_CUENTASADIC", {"CODIGO", "contacto", "mail"});
        for (long i = 0; i < nProv; ++i) {
            Proveedor p;
            p.codigo = QStringLiteral("P") + Ceros(i + 1, 5);
            // The first suppliers take the fixed names; past that list, the name is composed like
            // a company customer's.
            p.razon = i < long(nb::kProveedores.size())
                          ? Utf(nb::kProveedores[i])
                          : Utf(azar_.De(nb::kEmpresasRubro)) + QLatin1Char(' ') + Utf(azar_.De(nb::kEmpresasNombre)) +
                                QLatin1Char(' ') + Utf(azar_.De(nb::kSociedades));
            p.documento = QStringLiteral("30-%1-%2").arg(azar_.Entre(50000000, 71999999)).arg(azar_.Entre(0, 9));
            p.domicilio = Utf(azar_.De(nb::kCalles)) + QLatin1Char(' ') + QString::number(azar_.Entre(100, 4999));
            const QStringList loc = Utf(azar_.De(nb::kLocalidades)).split(QLatin1Char('|'));
            p.localidad = loc[0];
            p.cp = loc[1];
            p.telefono = QStringLiteral("(011) 4%1-%2").arg(azar_.Entre(100, 999)).arg(azar_.Entre(1000, 9999));
            p.email = QStringLiteral("ventas%1@proveedor.com.ar").arg(i + 1);
            proveedores_.push_back(p);
            const QString contacto = Utf(azar_.De(nb::kNombres)) + QLatin1Char(' ') + Utf(azar_.De(nb::kApellidos));
            // Supplier, account and extra data are written in the same pass as the draws, unlike
            // customers.
            t << p.codigo << p.razon << contacto << p.documento << false << p.domicilio << p.localidad << p.cp
              << p.telefono << p.email;
            t.Fin();
            cta << p.codigo << QString() << p.razon << false << QString() << QString() << QString() << false;
            cta.Fin();
            adic << p.codigo << contacto << p.email;
            adic.Fin();
        }
    }
}

// Equipment, each of one customer.
void Generador::Equipos() {
    {
        // At least 30 pieces of equipment, or one for every four orders.
        const long nEquipos = std::max(30L, op_.ordenes / 4);
        auto& t = Ins("MA_MANTENIMIENTOS", {"CODIGO", "DESCRIPCION", "Modelo", "Serie", "Cuenta"});
        for (long i = 0; i < nEquipos; ++i) {
            const auto& base = azar_.De(nb::kEquipos);
            Equipo e;
            e.codigo = QStringLiteral("EQ") + Ceros(i + 1, 5);
            e.descripcion = Utf(base.descripcion);
            e.modelo = Utf(base.modelo);
            e.serie = QStringLiteral("S/N %1-%2").arg(azar_.Entre(10, 99)).arg(azar_.Entre(100000, 999999));
            e.matricula = QStringLiteral("INT-%1").arg(Ceros(azar_.Entre(1, 9999), 4));
            // The first pieces go to each customer in turn, so every customer has equipment when
            // there are at least as many pieces as customers; the rest go to random customers.
            e.cliente = int(i < long(clientes_.size()) ? i : azar_.Entre(0, int(clientes_.size()) - 1));
            equipos_.push_back(e);
            // Cuenta holds the owner's code, read through the index.
            t << e.codigo << e.descripcion << e.modelo << e.serie << clientes_[e.cliente].codigo;
            t.Fin();
        }
    }
}

// Users, their tasks and the menu entry of this program.
void Generador::Usuarios() {
    {
        // The four users of kUsuarios, each with business unit 1, order branch 0001 and letter X.
        auto& t = Ins("TA_USUARIOS", {"Nombre", "UNegocio", "verproforma", "GRUPO", "sucot", "letot", "eMail_Server",
                                      "email_usuario", "email_Password", "Email_Nombre", "email_ServerOtro"});
        const struct {
            const char* n;
            const char* g;
            const char* nombre;
        } u[] = {
            {"ADMIN", "ADMINISTRADORES", "Administrador"},
            {"JPEREZ", "TALLER", "Juan Pérez"},
            {"MGOMEZ", "ADMINISTRACION", "María Gómez"},
            {"SUPERVISOR", "TALLER", "Supervisor de taller"},
        };
        for (const auto& x : u) {
            t << Utf(x.n) << Cod(1) << true << Utf(x.g) << QStringLiteral("0001") << Cod(QStringLiteral("X")) << "Otro"
              << QString() << QString() << Utf(x.nombre) << QString();
            t.Fin();
        }
        // Two menu entries of the program: the order analysis and the differences control.
        auto& menu = Ins("TA_MENU", {"Clave", "Proceso", "Nombre"});
        menu << "OT01"
             << "LUMBRA.EXE"
             << "Análisis de órdenes de trabajo";
        menu.Fin();
        menu << "OT02"
             << "LUMBRA.EXE CONTROLDIFERENCIAS"
             << "Control de diferencias";
        menu.Fin();
        // Only OT01 is granted, to three of the users.
        auto& tareas = Ins("TA_TAREAS", {"USUARIO", "TAREA"});
        for (const char* usuario : {"ADMIN", "SUPERVISOR", "JPEREZ"}) {
            tareas << Utf(usuario) << "OT01";
            tareas.Fin();
        }
        // Links the bank account to the ADMINISTRACION user group.
        auto& cu = Ins("MA_CUENTAS_USUARIOS", {"CUENTA", "GRUPOUSER"});
        cu << kCtaBanco << "ADMINISTRACION";
        cu.Fin();
    }
}

// Contacts, mail templates, report files, print settings, places.
void Generador::ContactosYVarios() {
    {
        // Contacts for the first customers, at most 20, each linked by the customer's code; the
        // three mail flags follow i % 3, i % 2 and false.
        auto& t = Ins("MA_CONTACTOS", {"Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono", "CuentaRel", "email",
                                       "MAILPGCB", "MAILOT", "MAILOC"});
        for (int i = 0; i < std::min<int>(20, int(clientes_.size())); ++i) {
            const Cliente& c = clientes_[i];
            t << c.contacto << c.domicilio << c.localidad << c.telefono << c.codigo
              << QStringLiteral("compras%1@ejemplo.com.ar").arg(i + 1) << (i % 3 == 0) << (i % 2 == 0) << false;
            t.Fin();
        }
        // Mail templates per event, each with the voucher types that trigger it.
        auto& m = Ins("MA_EMAIL",
                      {"EVENTO", "codigoactivador", "baja", "SinConfirmacion", "De", "Para", "Asunto", "Mensaje"});
        m << "ENVIO_OT"
          << "OT,PR" << false << false << "taller@stlitoral.com.ar" << QString() << "Orden de trabajo"
          << "Le enviamos la orden de trabajo adjunta.";
        m.Fin();
        m << "ENVIO_FACTURA"
          << "FC,FP,NC,ND" << false << true << "administracion@stlitoral.com.ar" << QString() << "Factura electrónica"
          << "Adjuntamos su comprobante. Ante cualquier consulta, comuníquese con nosotros.";
        m.Fin();
        // The report rows and the forms folder are written here, inside the masters, before
        // Configuracion adds its keys to the same table.
        Formularios();
        // Invoices A in two copies, shown first on the screen, from where
        // they print on the printer the operator chooses; every other type
        // and letter prints its one copy on the screen too.
        auto& imp = Ins("TA_CONFIG_IMP_CPTE",
                        {"TC", "LETRA", "USUARIO", "impresora", "CantCopias", "CantLineas", "DestinoDefault"});
        imp << Cod(QStringLiteral("FC")) << QStringLiteral("A") << QString() << QString() << 2 << "30"
            << "Pantalla";
        imp.Fin();
        // Street and locality lookups come from the same lists the addresses were drawn from.
        auto& calles = Ins("MAPINFO_CALLES", {"STREET"});
        for (const char* c : nb::kCalles) {
            calles << Utf(c);
            calles.Fin();
        }
        auto& loc = Ins("MAPINFO_LOCALIDADES", {"LOCALIDAD", "PARTIDO", "Cod_postal"});
        for (const char* l : nb::kLocalidades) {
            const QStringList p = Utf(l).split(QLatin1Char('|'));
            // Stores name, province and postal code in that order, taken from the
            // "name|cp|province" entry.
            loc << p[0] << p[2] << p[1];
            loc.Fin();
        }
        // Subledgers VT, CJ and CO match the entry types Asiento writes for sales, receipts and
        // purchases.
        auto& sub = Ins("MA_SUBDIARIOS", {"CODIGO", "DESCRIPCION"});
        sub << Cod(QStringLiteral("VT")) << "Ventas";
        sub.Fin();
        sub << Cod(QStringLiteral("CJ")) << "Caja";
        sub.Fin();
        sub << Cod(QStringLiteral("CO")) << "Compras";
        sub.Fin();
        // Which subledger each voucher type posts to.
        auto& subc = Ins("MA_SUBDIARIOSCOMPROBANTES", {"TC", "Subdiario"});
        for (const auto& x : {std::pair{"FC", "VT"},
                              {"NC", "VT"},
                              {"ND", "VT"},
                              {"CB", "CJ"},
                              {"CBCT", "CJ"},
                              {"FCC", "CO"},
                              {"NCPE", "CO"}}) {
            subc << Cod(Utf(x.first)) << Cod(Utf(x.second));
            subc.Fin();
        }
    }
}

// Writes the chart of accounts; summary accounts are the codes shorter than eight characters.
void Generador::PlanDeCuentas() {
    // Shares the MA_CUENTAS insert with customers and suppliers, so their accounts and the plan
    // land in the same buffered table.
    auto& t = Ins("MA_CUENTAS", {"Codigo", "CodigoOpcional", "Descripcion", "TITULO", "MedioDePago", "TipoVista",
                                 "CC_DIST", "USACCOSTOS"});
    const struct {
        const char* codigo;
        const char* desc;
        const char* medio;
        const char* vista;
        const char* opcional;
    } plan[] = {
        {"1", "ACTIVO", nullptr, nullptr, nullptr},
        {"11", "ACTIVO CORRIENTE", nullptr, nullptr, nullptr},
        {"1101", "CAJA Y BANCOS", nullptr, nullptr, nullptr},
        {"110101", "CAJA", nullptr, nullptr, nullptr},
        {kCtaCaja, "Caja moneda nacional", "EF", nullptr, "CAJA"},
        {"110102", "VALORES", nullptr, nullptr, nullptr},
        {kCtaValores, "Valores a depositar", "CH", nullptr, "VALORES"},
        {"11010202", "Cheques diferidos a depositar", "CH", nullptr, nullptr},
        {"110103", "BANCOS", nullptr, nullptr, nullptr},
        {kCtaBanco, "Banco de la Nación Argentina cta. cte.", "DB", "BC", "BNA"},
        {"11010302", "Nuevo Banco de Santa Fe cta. cte.", "DB", "BC", "BSF"},
        {"110104", "TARJETAS", nullptr, nullptr, nullptr},
        {kCtaTarjetas, "Tarjetas de crédito a cobrar", "TJ", nullptr, "TARJETAS"},
        {"1102", "CRÉDITOS", nullptr, nullptr, nullptr},
        {"110201", "DEUDORES", nullptr, nullptr, nullptr},
        {kCtaDeudores, "Deudores por ventas", nullptr, nullptr, nullptr},
        {"1103", "CRÉDITOS FISCALES", nullptr, nullptr, nullptr},
        {"110301", "IVA", nullptr, nullptr, nullptr},
        {kCtaIvaCredito, "IVA crédito fiscal", nullptr, nullptr, nullptr},
        {"110302", "RETENCIONES SUFRIDAS", nullptr, nullptr, nullptr},
        {kCtaRetIva, "Retención de IVA sufrida", "RI", nullptr, nullptr},
        {"11030202", "Retención de Ganancias sufrida", "RG", nullptr, nullptr},
        {"11030203", "Retención de Ingresos Brutos sufrida", "RB", nullptr, nullptr},
        {"1104", "BIENES DE CAMBIO", nullptr, nullptr, nullptr},
        {"110401", "MERCADERÍAS", nullptr, nullptr, nullptr},
        {kCtaRepuestos, "Repuestos en depósito", nullptr, nullptr, nullptr},
        {"2", "PASIVO", nullptr, nullptr, nullptr},
        {"21", "PASIVO CORRIENTE", nullptr, nullptr, nullptr},
        {"2101", "DEUDAS COMERCIALES", nullptr, nullptr, nullptr},
        {"210101", "PROVEEDORES", nullptr, nullptr, nullptr},
        {kCtaProveedores, "Proveedores", nullptr, nullptr, nullptr},
        {"2102", "DEUDAS FISCALES", nullptr, nullptr, nullptr},
        {"210201", "IVA", nullptr, nullptr, nullptr},
        {kCtaIvaDebito, "IVA débito fiscal", nullptr, nullptr, nullptr},
        {"4", "INGRESOS", nullptr, nullptr, nullptr},
        {"41", "VENTAS", nullptr, nullptr, nullptr},
        {"4101", "VENTAS", nullptr, nullptr, nullptr},
        {"410101", "VENTAS DEL TALLER", nullptr, nullptr, nullptr},
        {kCtaVentasServicios, "Ventas de servicios técnicos", nullptr, nullptr, nullptr},
        {kCtaVentasRepuestos, "Ventas de repuestos", nullptr, nullptr, nullptr},
        {"5", "EGRESOS", nullptr, nullptr, nullptr},
        {"51", "COSTOS", nullptr, nullptr, nullptr},
        {"5101", "COSTO DE VENTAS", nullptr, nullptr, nullptr},
        {"510101", "COSTO DE REPUESTOS", nullptr, nullptr, nullptr},
        {"51010101", "Costo de repuestos vendidos", nullptr, nullptr, nullptr},
        {"51010102", "Diferencias de mercadería", nullptr, nullptr, nullptr},
        {"52", "GASTOS", nullptr, nullptr, nullptr},
        {"5201", "GASTOS COMERCIALES", nullptr, nullptr, nullptr},
        {"520101", "DESCUENTOS E IMPUESTOS", nullptr, nullptr, nullptr},
        {"52010101", "Descuentos otorgados", nullptr, nullptr, nullptr},
        {"52010102", "Descuentos obtenidos", nullptr, nullptr, nullptr},
        {"52010103", "Impuestos internos", nullptr, nullptr, nullptr},
    };
    for (const auto& c : plan) {
        const QString codigo = Utf(c.codigo);
        // The title flag comes from the code length. Payment-means and view codes are padded like
        // other codes, and missing ones stay empty.
        t << codigo << (c.opcional ? Utf(c.opcional) : QString()) << Utf(c.desc) << (codigo.size() < 8)
          << (c.medio ? Cod(Utf(c.medio)) : QString()) << (c.vista ? Cod(Utf(c.vista)) : QString()) << QString()
          << false;
        t.Fin();
    }
    // A single row of default accounts for taxes, retentions and discounts, with one value per
    // column in this order.
    auto& iva =
        Ins("TA_CUENTASIVA", {"CFI_IVARI",    "CFI_IVARI1",    "CFI_IVARI2",   "CFI_IVARI3",      "C_CFI_PERCIVA",
                              "C_CFI_PERCIB", "C_CFI_PERCGAN", "C_CFI_IMPINT", "C_CFI_DESCUENTO", "CB_RETIVA",
                              "CB_RETGAN",    "CB_RETIB",      "CB_DESCUENTO", "PG_RETIVA",       "PG_RETGAN",
                              "PG_RETIB",     "PG_DESCUENTO",  "CFI_RETPERC",  "CFI_RETIGAN",     "CFI_RETIBTOS"});
    iva << kCtaIvaCredito << kCtaIvaCredito << kCtaIvaCredito << kCtaIvaCredito << kCtaRetIva << "11030203"
        << "11030202"
        << "52010103"
        << "52010102" << kCtaRetIva << "11030202"
        << "11030203"
        << "52010101" << kCtaRetIva << "11030202"
        << "11030203"
        << "52010102" << kCtaRetIva << "11030202"
        << "11030203";
    iva.Fin();
}

// The report rows and the electronic-forms folder: the standard forms of
// the program's reports/ folder, so that the demo prints from its first start.
// A file named without ".rpt" is looked for in that folder.
void Generador::Formularios() {
    // Report keys of the form type-letter; each row names its own key as its file.
    auto& r = Ins("TA_REPORTES", {"NOMBRE", "Archivo", "Archivo2", "Archivo3", "Archivo4"});
    for (const char* clave : {"FC-A", "FC-B", "FP-X", "OT-X", "PR-X", "RM-R", "CB-X", "OPG-X", "PG-X"}) {
        r << Utf(clave) << Utf(clave) << QString() << QString() << QString();
        r.Fin();
    }
    // With no Qt application instance, the folder stays empty.
    const QString carpeta =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + QStringLiteral("/reports/") : QString();
    // Same column list as Configuracion, which shares this insert.
    auto& t = Ins("TA_CONFIGURACION", {"CLAVE", "VALOR", "ValorAux", "Grupo", "PoliticaNegocio"});
    t << "RUTA_FORMULARIOS_EFACTURA" << carpeta << QString() << "DATOS" << false;
    t.Fin();
}

void Generador::Configuracion() {
    auto& t = Ins("TA_CONFIGURACION", {"CLAVE", "VALOR", "ValorAux", "Grupo", "PoliticaNegocio"});
    // The operating limit date, written day first.
    const QString fechaHasta = op_.hasta.toString(QStringLiteral("dd/MM/yyyy"));
    // The period is the year of the last day.
    const QString periodo = QString::number(op_.hasta.year());
    const std::vector<std::pair<const char*, QString>> claves = {
        {"NOMBRE", Utf("Servicios Técnicos del Litoral S.A.")},
        {"CALLE", Utf("Av. Pellegrini")},
        {"NUMERO", "1234"},
        {"PISO", " "},
        {"DEPARTAMENTO", " "},
        {"LOCALIDAD", "Rosario"},
        {"CPOSTAL", "2000"},
        {"TELEFONO", "(0341) 456-7890"},
        {"PROVINCIA", "Santa Fe"},
        {"CUIT", "30-71234567-9"},
        {"NROINGRESOSBRUTOS", "021-123456-7"},
        {"INICIOACTIVIDADES", "01/03/2008"},
        {"CONDIVA", "1"},
        {"CONDIVAEMPRESA", "1"},
        {"CANTIDADDECIMALES", "2"},
        {"PERIODO", periodo},
        {"CFONDO", "16776960"},
        {"CLETRA", "0"},
        {"MODULOORDENDETRABAJO", "SI"},
        {"USACONSULTALIKE", "SI"},
        {"CONSULTAARTICULOCONIMAGEN", "NO"},
        {"TOPCONSART", "1000"},
        {"TITULOCLIENTES", "Clientes"},
        {"TITULOPROVEEDORES", "Proveedores"},
        {"MOSTRARSTOCKENCONSULTAS", "NO"},
        {"EXIGECLAVECONSULTALIKEARTICULOS", "NO"},
        {"USAFACTURAPROFORMA", "SI"},
        {"USAMULTILESMONEDAS", "NO"},
        {"SS_CONFIDENCIALIDAD", "NO"},
        {"USACCOSTO", "NO"},
        {"USA_STK_STOCK_UDKG", "NO"},
        {"RAZONSOCIALPORUNEG", "NO"},
        {"VALIDACODIGOBARRA", "NO"},
        {"V_MODIFICACPRECIO", "SI"},
        {"C_MODIFICACPRECIO", "SI"},
        {"PIDECLAVE_STOCKNEG", "NO"},
        {"PIDECLAVE_MARKUPBASE", "NO"},
        {"PIDECLAVE_LIMITECREDITO", "NO"},
        {"MADERERA", "NO"},
        {"RETAIL", "NO"},
        {"MAXDTO", "10"},
        {"MAXDTOPROFORMA", "15"},
        {"SS_BLOQUEOACTIVO", "NO"},
        {"UTILIZARFECHADIA", "NO"},
        {"FECHAOPERHASTA", fechaHasta},
        {"ASIGNACIONAUTOMATICADELOTEING", "NO"},
        {"ASIGNACIONAUTOMATICADELOTEINGOP", "NO"},
        {"TOP_DEFAULT", "1000"},
        {"THEME", "1"},
        {"SEPARADORHORA", ":"},
        {"DIGITOS_CAPITULO", "1"},
        {"DIGITOS_SUBCAPITULO", "1"},
        {"DIGITOS_RUBRO", "2"},
        {"DIGITOS_SUBRUBRO", "2"},
        {"DIGITOS_CUENTA", "2"},
        {"DIGITOS_SUBCUENTA", "0"},
        {"NOMOSTRARIMPORTESENOT", "NO"},
        {"PRINTLOGO_FC_NC_ND", "SI"},
        {"PRINTLOGO_PROFORMA", "NO"},
        {"PRINTLOGO_OTROS", "SI"},
        {"FORMULARIOS_LOGO_IZQUIERDA", "SI"},
        {"RUTAIMAGENES", "Imagenes\\"},
        {"IGNORAIMPORTESCEROENOC", "NO"},
        {"ROBAIVAPROFORMA", "NO"},
        {"INCLUIRCUITLIBRADOR", "NO"},
        {"COBRANZASCOPIASPORPAGINA", "1"},
        {"COBRANZASITEMS", "-1"},
        {"COPIAS_EFACTURA", "2"},
        {"IMPRESIONPAGOSCONSUBREPORTE", "NO"},
        {"FECHAINICIOEFACQR", "01/03/2021"},
        {"CUENTAIMPUESTOINTERNO", "52010103"},
        {"CUENTADESCUENTOSRECIBIDOS", "52010102"},
        {"CUENTADESCUENTOSOBTENIDOS", "52010101"},
        {"CUENTADIFMERCADERIA", "51010102"},
        {"CUENTADIFMERCADERIAIVA", kCtaIvaCredito},
        {"EMAIL_SERVER", "Otro"},
        {"EMAIL_PUERTO", "25"},
        {"EMAIL_FORMATOADJUNTO", "PDF"},
    };
    // Every key goes to group DATOS with an empty auxiliary value and no business policy.
    for (const auto& [clave, valor] : claves) {
        t << Utf(clave) << valor << QString() << "DATOS" << false;
        t.Fin();
    }
}

// Numbering books: one per voucher type, with the last number used.
void Generador::Talonarios() {
    // The numbering books must be written after all the numbered vouchers they list, since the
    // last numbers come from ultimos_; run earlier, they would record zeros.
    auto& t =
        Ins("TA_CPTE",
            {"CODIGO",        "DESCRIPCION",        "SISTEMA",       "Talonario",    "Letras",      "UNEGOCIO",
             "EXTERNO",       "Modificanumeracion", "A_SUC_DEFAULT", "A_ULTIMO_NRO", "A_NRO_DESDE", "A_NRO_HASTA",
             "VenceA",        "B_SUC_DEFAULT",      "B_ULTIMO_NRO",  "B_NRO_DESDE",  "B_NRO_HASTA", "VenceB",
             "X_SUC_DEFAULT", "X_ULTIMO_NRO",       "X_NRO_DESDE",   "X_NRO_HASTA",  "VenceX",      "R_SUC_DEFAULT",
             "R_ULTIMO_NRO",  "R_NRO_DESDE",        "R_NRO_HASTA",   "VenceR"});
    const struct {
        const char* tc;
        const char* desc;
        const char* sistema;
        const char* letras;
    } tipos[] = {
        {"OT", "Orden de Trabajo", "VENTAS", "X"},
        {"PR", "Presupuesto", "VENTAS", "X"},
        {"FC", "Factura", "VENTAS", "AB"},
        {"FP", "Factura Proforma", "VENTAS", "X"},
        {"NC", "Nota de Crédito", "VENTAS", "AB"},
        {"ND", "Nota de Débito", "VENTAS", "AB"},
        {"RM", "Remito", "VENTAS", "R"},
        {"CB", "Recibo de Cobranza", "VENTAS", "X"},
        {"VS", "Vale de Salida de Pañol", "STOCK", "X"},
        {"IR", "Informe de Recepción", "STOCK", "X"},
        {"OC", "Orden de Compra", "COMPRAS", "X"},
        {"NCPE", "Nota de Crédito Pendiente", "CONTABLE", "X"},
    };
    // Every letter's range expires one year after the last day.
    const QDateTime vence = Momento(op_.hasta.addYears(1), 0, 0);
    for (const auto& x : tipos) {
        const QString tc = Utf(x.tc), letras = Utf(x.letras);
        // Fixed columns: code, description, system, book 1, letters, an empty unit, not external,
        // and numbering editable.
        t << Cod(tc) << Utf(x.desc) << Utf(x.sistema) << 1 << letras << QString() << false << true;
        // Each of the four letters fills five columns in the column list's order: default branch,
        // last number, range start and end, and expiry.
        for (const char* l : {"A", "B", "X", "R"}) {
            if (letras.contains(QLatin1Char(l[0]))) {
                // The last number is the highest any branch reached for this type and letter, or 0
                // if none was issued; FC with letter A reads the "FC|A" entry.
                t << QStringLiteral("0001") << ultimos_.value(tc + QLatin1Char('|') + QLatin1Char(l[0]), 0) << 1
                  << 99999999 << vence;
            } else {
                // A letter the type does not use gets five nulls, so the row keeps its width.
                t << Nulo{} << Nulo{} << Nulo{} << Nulo{} << Nulo{};
            }
        }
        t.Fin();
    }
}

// -------------------------------------------------------------------- vouchers

void Generador::GrabarCabecera(const Cabecera& c) {
    // Every sales-side header goes to MV_CPTE, and so does the payment order.
    auto& t = Ins("MV_CPTE", kColumnasCpte);
    const Cliente* cl = c.cliente;
    // Only invoices and credit and debit notes count as fiscal; the fiscal code and document
    // columns depend on it.
    const bool fiscal = c.tc == QLatin1String("FC") || c.tc == QLatin1String("NC") || c.tc == QLatin1String("ND");
    // Values follow kColumnasCpte position by position, and customer columns are empty when there
    // is no customer. The exchange rate is 10000; the four discount pairs are zero; the first two
    // rates are 21 and 10,5 times 10000; the retention columns other than income tax are zero.
    t << Cod(c.tc) << c.Id() << 0 << c.suc << c.num << Cod(c.letra) << (cl ? cl->razon : QString())
      << (cl ? cl->domicilio : QString()) << (cl ? cl->localidad : QString()) << (cl ? cl->codigo : QString())
      << (cl ? cl->cp : QString()) << c.fecha << c.observaciones << c.comentarios << (cl ? cl->telefono : QString())
      << c.matricula << c.modelo << c.serie << c.estInicio << c.estFin << c.unegocio << (cl ? cl->vendedor : QString())
      << (cl ? cl->condicionVenta : QString()) << c.anulada << Cent(c.Total()) << Importe{10000} << Cent(c.neto)
      << Importe{} << Importe{} << Importe{} << Importe{} << Importe{} << Importe{} << Importe{} << Importe{}
      << Cent(c.internos) << Importe{210000} << Importe{105000} << Importe{qint64(c.alicuota3) * 1000}
      << Importe{qint64(c.alicuota4) * 1000} << Cent(c.iva21) << Cent(c.iva105) << Cent(c.iva3) << Cent(c.iva4)
      << Importe{qint64(c.alicuotaRec) * 1000} << Cent(c.ivaRec) << Cod(1) << Importe{}
      << (c.retGan ? Cent(c.retGan) : Importe{}) << Importe{} << Importe{}
      << (c.tcOrigen.isEmpty() ? QString() : Cod(c.tcOrigen)) << c.cpteOrigen << c.nroOT << c.prCosto << c.prVenta
      << c.nroFactura << c.usuario << c.fechaEntrega << QDateTime();
    // A null fiscal code outside FC, NC and ND.
    if (fiscal)
        t << c.codAfip;
    else
        t << Nulo{};
    // Document type 80 for customers with condition 1 and 96 for the others, only on fiscal
    // vouchers with a customer. CondicionIva gets the condition without its padding.
    t << (cl && fiscal ? (cl->condiva == Cod(1) ? QStringLiteral("80") : QStringLiteral("96")) : QString())
      << (cl && fiscal ? cl->documento : QString()) << (cl ? cl->condiva.trimmed() : QString()) << c.tecnico << c.motivo
      << c.clasificacion;
    // objetivo -1 becomes a null, 1 becomes true and 0 false.
    if (c.objetivo < 0)
        t << Nulo{};
    else
        t << (c.objetivo == 1);
    t << c.codigoMant << c.finalizado << c.fechaFin;
    // The same three-way mapping for the approval.
    if (c.aprobado < 0)
        t << Nulo{};
    else
        t << (c.aprobado == 1);
    t << c.fechaAprobacion;
    t.Fin();
    // Every header counts as one voucher and gets an "A" action row, which draws a workstation
    // from the random stream.
    ++resumen_.comprobantes;
    Accion(c.tc, c.Id(), QStringLiteral("A"), c.fecha, c.usuario, QStringLiteral("Alta del comprobante"));
}

// Whether a voucher's lines are stored with their VAT in: the print data
// take a line's price and total as they stand for every letter but A, so an
// invoice B, a work order, a budget and a proforma (forms with no VAT line)
// print lines that add up to their total. Their price without VAT stays in
// its own column.
bool LineasConIva(const Cabecera& c) {
    return c.letra == QLatin1String("B") || c.tc == QLatin1String("OT") || c.tc == QLatin1String("PR") ||
           c.tc == QLatin1String("FP");
}

// Writes each line to the table of its class, under the voucher's padded type and id.
void Generador::GrabarLineas(const Cabecera& c, const std::vector<Linea>& lineas) {
    const QString tc = Cod(c.tc), id = c.Id();
    const bool conIva = LineasConIva(c);
    // The amount with the line's VAT added, as Totales adds it up.
    auto bruto = [&](const Linea& l, qint64 neto) {
        return conIva ? neto + Iva(neto, l.alicuota == 105 ? 105 : 210) : neto;
    };
    for (const Linea& l : lineas) {
        if (l.clase == Linea::Insumo) {
            auto& t = Ins("MV_CPTEINSUMOS",
                          {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "ALICIVA",
                           "IMPORTE_S_IVA", "IDUNIDAD", "CANTIDAD", "IMPORTE", "TOTAL", "IMPORTEDTO", "PorcDto",
                           "Impuestos", "CANTIDAD_ORIGEN", "Cantidadpreparada", "CANTIDADAFACTURAR", "IDDEPOSITO"});
            // Rate in the 10000 scale and unit price without VAT; quantity times 10000; price and
            // total with VAT when LineasConIva says so. Example on an invoice B: 2 units at 10000
            // cents and 21 % give IMPORTE 12100 and TOTAL 24200, while IMPORTE_S_IVA keeps 10000.
            // The original and prepared quantities repeat the quantity, and the quantity to
            // invoice is zero.
            t << tc << id << 0 << l.codigo << l.descripcion << Importe{qint64(l.alicuota) * 1000} << Cent(l.unitario)
              << l.unidad << Importe{l.cantidad * 10000} << Cent(bruto(l, l.unitario)) << Cent(bruto(l, l.total))
              << Importe{} << Importe{} << Importe{} << Importe{l.cantidad * 10000} << Importe{l.cantidad * 10000}
              << Importe{} << l.deposito;
            t.Fin();
        } else if (l.clase == Linea::TareaLinea) {
            auto& t = Ins("MV_CPTETAREAS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION",
                                            "descripcionadicional", "HORAS", "VALORHORA", "valorHora_S_Iva", "TOTAL"});
            // HORAS gets the line's quantity, which for tasks is minutes, in the 10000 scale.
            // VALORHORA is the hour price with VAT when the voucher stores lines with VAT, and
            // valorHora_S_Iva is the price without.
            t << tc << id << 0 << l.codigo << l.descripcion << QString() << Importe{l.cantidad * 10000}
              << Cent(bruto(l, l.unitario)) << Cent(l.unitario) << Cent(bruto(l, l.total));
            t.Fin();
        } else {
            auto& t = Ins("MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION",
                                             "IMPORTE", "Importe_S_IVA"});
            t << tc << id << 0 << l.tipoObs << l.descripcion;
            // Only OC charges carry amounts, with and without VAT at the line's rate; EN and PP
            // notes get nulls.
            if (l.tipoObs == QLatin1String("OC"))
                t << Cent(l.total + Iva(l.total, l.alicuota)) << Cent(l.total);
            else
                t << Nulo{} << Nulo{};
            t.Fin();
        }
    }
}

// Purchase headers go to MV_CPTECPRA and their lines to MV_CPTECPRAINSUMOS. A supplier pointer is
// required, since every supplier column reads through it.
void Generador::GrabarCabeceraCompra(const Cabecera& c, const std::vector<Linea>& lineas, const QString& motivo) {
    const Proveedor* p = c.proveedor;
    auto& t = Ins("MV_CPTECPRA", kColumnasCpteCpra);
    // Positional against kColumnasCpteCpra; motivo fills IDMOTIVOCPRA.
    t << Cod(c.tc) << c.Id() << c.suc << c.num << Cod(c.letra) << p->razon << p->domicilio << p->localidad << p->codigo
      << p->cp << c.fecha << c.comentarios << c.observaciones << p->telefono << c.unegocio << c.anulada
      << Cent(c.Total()) << Importe{10000} << Cent(c.neto) << Importe{} << Importe{} << Importe{} << Importe{}
      << Importe{} << Importe{} << Importe{} << Importe{} << Cent(c.internos) << Importe{210000} << Importe{105000}
      << Cent(c.iva21) << Cent(c.iva105) << Importe{qint64(c.alicuotaRec) * 1000} << Cent(c.ivaRec) << c.usuario
      << Cod(1) << c.fechaEntrega << QDateTime() << motivo << (c.tcOrigen.isEmpty() ? QString() : Cod(c.tcOrigen))
      << c.cpteOrigen;
    t.Fin();
    // Counts the header as a voucher; its lines are not counted.
    ++resumen_.comprobantes;
    auto& li = Ins("MV_CPTECPRAINSUMOS", {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "IDUNIDAD",
                                          "CANTIDAD", "IMPORTE", "TOTAL", "ALICIVA"});
    for (const Linea& l : lineas) {
        // Each line carries the supplier's code as its account; unit price and total are without
        // VAT.
        li << Cod(c.tc) << c.Id() << p->codigo << l.codigo << l.descripcion << l.unidad << Importe{l.cantidad * 10000}
           << Cent(l.unitario) << Cent(l.total) << Importe{qint64(l.alicuota) * 1000};
        li.Fin();
    }
    Accion(c.tc, c.Id(), QStringLiteral("A"), c.fecha, c.usuario, QStringLiteral("Alta del comprobante de compra"));
}

// Action log of vouchers: type A for a new voucher, B for a void, M for a change. The voucher's
// month goes in as operating month, and a workstation is drawn at random.
void Generador::Accion(const QString& tc, const QString& id, const QString& tipo, const QDateTime& cuando,
                       const QString& usuario, const QString& nota) {
    auto& t = Ins("MV_CPTEACCIONES", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "Tipo_Reg", "Mes_Operativo",
                                      "NumeroAsiento", "TIPO_ACCION", "FECHAHORA", "USUARIO", "PC", "SYSTEMUSER"});
    // The note goes into SYSTEMUSER, and the entry number is null.
    t << Cod(tc) << id << 0 << QString() << cuando.date().month() << Nulo{} << tipo << cuando << usuario
      << Utf(kPCs[azar_.Entre(0, 2)]) << nota;
    t.Fin();
}

// Status-history rows of work orders, each by a user drawn at random.
void Generador::Estado(const QString& id, int estado, const QDateTime& cuando) {
    auto& t = Ins("MV_STATUS", {"tc", "idcomprobante", "idestado", "FechaHora", "Usuario"});
    t << Cod(QStringLiteral("OT")) << id << Cod(estado) << cuando << Utf(kUsuarios[azar_.Entre(0, 3)]);
    t.Fin();
}

// Writes one entry: every line shares the entry number, the header amount and the voucher data,
// and gets its own sequence from 1.
void Generador::Asiento(const Cabecera& c, const QString& tipoReg, const std::vector<LineaAsiento>& lineas) {
    auto& t = Ins("MV_ASIENTOS", kColumnasAsiento);
    // Entries are numbered within the calendar year of the voucher's date.
    const int periodo = c.fecha.date().year();
    // Shared with Diferencias, so both kinds of entry take numbers from the same counter for each
    // year.
    const int numero = ++asientos_[periodo];
    // The header amount is the sum of the debits: lines D 12100, H 10000 and H 2100 all get
    // CabImporte 12100, with sequences 1 to 3.
    qint64 debe = 0;
    for (const auto& l : lineas)
        if (l.dh == QLatin1Char('D')) debe += l.importe;
    // Header account and name come from the customer if there is one, else from the supplier, else
    // they are empty.
    const QString cabCuenta = c.cliente ? c.cliente->codigo : c.proveedor ? c.proveedor->codigo : QString();
    const QString cabNombre = c.cliente ? c.cliente->razon : c.proveedor ? c.proveedor->razon : QString();
    int secuencia = 0;
    for (const auto& l : lineas) {
        // Values follow kColumnasAsiento. The detail reads "Comprobante" plus the type and id;
        // cash box 1, currency 1 at rate 10000, not reconciled.
        t << Cod(c.tc) << c.suc << c.num << Cod(c.letra) << ++secuencia << l.cuenta << QString(l.dh) << Cent(l.importe)
          << Cent(debe) << c.fecha << c.fecha << c.fecha.date().month() << numero << periodo << Cod(tipoReg)
          << (Utf("Comprobante ") + c.tc + QLatin1Char(' ') + c.Id()) << c.unegocio << Cod(1) << Importe{10000}
          << Cod(1) << c.usuario << c.fecha << cabCuenta << cabNombre << 0 << l.cheque << l.banco;
        // Instalments only for card lines; every other line gets a null.
        if (l.cuotas > 0)
            t << l.cuotas;
        else
            t << Nulo{};
        t << l.vencimiento << false << l.cupon;
        t.Fin();
    }
}

// Links an applying voucher to the one it settles, with the amount and the account it runs in (a
// customer's or supplier's code). The print columns repeat the applying voucher.
void Generador::Aplicacion(const Cabecera& aplica, const Cabecera& origen, qint64 importe, const QString& cuenta) {
    auto& t = Ins("MV_APLICACION", {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN",
                                    "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN",
                                    "IMPORTE", "TC_PRINT", "IDCOMPROBANTE_PRINT"});
    t << cuenta << Cod(aplica.tc) << aplica.suc << aplica.num << Cod(aplica.letra) << aplica.Id() << Cod(origen.tc)
      << origen.suc << origen.num << Cod(origen.letra) << origen.Id() << Cent(importe) << Cod(aplica.tc) << aplica.Id();
    t.Fin();
}

// Writes one stock row per line, all under the same voucher id and numbered from 1. The movement
// has no header row in MV_CPTE.
void Generador::Stock(const QString& tc, const QString& id, const QDateTime& fecha, const QString& deposito,
                      const std::vector<Linea>& lineas, const QString& tcOrigen, const QString& origen,
                      const QString& proveedor) {
    auto& t = Ins("MV_STOCK", {"TC", "IDCOMPROBANTE", "FECHA", "CUENTAPROVEEDOR", "IDCOMPLEMENTO", "CONTROLADOPOR",
                               "UNEGOCIO", "IDDEPOSITO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "COSTO",
                               "PRECIOVENTA", "ANULADO", "TC_ORIGEN", "IDCOMPROBANTE_ORIGEN", "SECUENCIA"});
    int secuencia = 0;
    for (const Linea& l : lineas) {
        // Looks the article up by code to take its master cost and price; a line whose code
        // matches no article uses its own unit price for both.
        const Articulo* a = nullptr;
        for (const Articulo& x : articulos_)
            if (x.id == l.codigo) a = &x;
        // Business unit 1, not voided. The origin type is padded; the supplier account is empty
        // for store issues.
        t << Cod(tc) << id << fecha << proveedor << 0 << QString() << Cod(1) << deposito << l.codigo << l.descripcion
          << l.unidad << Importe{l.cantidad * 10000} << Cent(a ? a->costo : l.unitario)
          << Cent(a ? a->precio : l.unitario) << false << Cod(tcOrigen) << origen << ++secuencia;
        t.Fin();
    }
    // Counts the movement as a voucher and logs it with a random user and workstation.
    Accion(tc, id, QStringLiteral("A"), fecha, Utf(kUsuarios[azar_.Entre(0, 3)]),
           QStringLiteral("Movimiento de stock"));
    ++resumen_.comprobantes;
}

void Generador::Electronico(const Cabecera& c) {
    // A CAE built from a literal prefix and two draws of six and seven digits.
    Electronico(c, QStringLiteral("7%1%2").arg(azar_.Entre(100000, 999999)).arg(azar_.Entre(1000000, 9999999)));
}

// The electronic row stores the CAE with the voucher's date.
void Generador::Electronico(const Cabecera& c, const QString& cae) {
    auto& t = Ins("MV_CPTE_ELECTRONICOS", {"TC", "IDCOMPROBANTE", "CAE", "fecha_CPTE"});
    t << Cod(c.tc) << c.Id() << cae << c.fecha;
    t.Fin();
}

// Draws articles with repetition. Quantities are 1 to 4 for unit UN and 1 to 12 otherwise, priced
// at cost or at the sale price.
std::vector<Linea> Generador::LineasInsumos(int cuantas, bool aCosto, const QString& deposito) {
    std::vector<Linea> r;
    for (int i = 0; i < cuantas; ++i) {
        const Articulo& a = azar_.De(articulos_);
        // The unit is compared in its padded form, as Articulos stores it.
        Linea l = LineaInsumo(a, a.unidad == Cod(QStringLiteral("UN")) ? azar_.Entre(1, 4) : azar_.Entre(1, 12),
                              aCosto ? a.costo : a.precio);
        l.alicuota = a.alicuota;
        l.deposito = deposito;
        r.push_back(l);
    }
    return r;
}

// A task line whose quantity is minutes and whose unit price is the price of an hour.
Linea Generador::LineaTarea(const Tarea& t, qint64 minutos, bool aCosto) {
    Linea l;
    l.clase = Linea::TareaLinea;
    l.codigo = t.id;
    l.descripcion = t.descripcion;
    l.cantidad = minutos;
    // The cost rate is 60 % of the hour's price, truncated to the cent: 1800000 gives 1080000.
    l.unitario = aCosto ? t.valorHora * 60 / 100 : t.valorHora;
    // Prorates the hour by minutes, truncating: 90 minutes at 1800000 give 2700000 (1620000 at
    // cost), and 7 minutes at 1000 give 116.
    l.total = minutos * l.unitario / 60;
    return l;
}

// A receipt for an invoice, with its payment means, entry and application.
void Generador::Cobranza(const Cabecera& factura, const QDateTime& fecha, bool parcial) {
    // Receipts are numbered in branch 0001, letter X, whatever the invoice's branch.
    Cabecera cb =
        NuevaCabecera(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("X"), fecha, factura.cliente);
    // A partial receipt takes half the invoice, truncated to the cent: 24201 gives 12100.
    const qint64 total = parcial ? factura.Total() / 2 : factura.Total();
    // The amount goes into neto, so the header's total equals the amount received.
    cb.neto = total;
    cb.tcOrigen = factura.tc;
    cb.cpteOrigen = factura.Id();
    cb.comentarios = Utf("Cobranza de ") + factura.tc + QLatin1Char(' ') + factura.Id();
    GrabarCabecera(cb);
    // payment means: cash, a cheque, a card and now and then a VAT retention
    std::vector<LineaAsiento> lineas;
    // Credits the debtors account with the whole amount; the debit lines below add up to it.
    lineas.push_back({QString::fromLatin1(kCtaDeudores), QLatin1Char('H'), total, {}, {}, 0, {}, {}});
    qint64 resto = total;
    // 15 % of receipts over 100000 cents carry a VAT retention of 1 %, truncated: on 250000 cents,
    // 2500 is retained and 247500 is left to pay.
    if (azar_.Prob(0.15) && resto > 100000) {
        const qint64 ret = resto / 100;
        lineas.push_back({QString::fromLatin1(kCtaRetIva), QLatin1Char('D'), ret, {}, {}, 0, {}, {}});
        resto -= ret;
    }
    // One draw picks the means: below 0,35 cash; below 0,75 a cheque due within 60 days; below 0,9
    // a card in 1, 3, 6 or 12 instalments; otherwise half cash and half bank transfer.
    const double medio = azar_.Real();
    if (medio < 0.35) {
        lineas.push_back({QString::fromLatin1(kCtaCaja), QLatin1Char('D'), resto, {}, {}, 0, {}, {}});
    } else if (medio < 0.75) {
        LineaAsiento ch{QString::fromLatin1(kCtaValores), QLatin1Char('D'), resto, {}, {}, 0, {}, {}};
        ch.cheque = Ceros(azar_.Entre(1000000, 99999999), 8);
        ch.banco = Cod(azar_.Entre(1, 6));
        ch.vencimiento = Momento(fecha.date().addDays(azar_.Entre(0, 60)), 0, 0);
        lineas.push_back(ch);
    } else if (medio < 0.9) {
        LineaAsiento tj{QString::fromLatin1(kCtaTarjetas), QLatin1Char('D'), resto, {}, {}, 0, {}, {}};
        tj.cuotas = azar_.De(std::vector<int>{1, 3, 6, 12});
        tj.cupon = QString::number(azar_.Entre(100000, 999999));
        lineas.push_back(tj);
    } else {
        // The transfer takes the odd cent: 247501 splits into 123750 in cash and 123751 by bank.
        const qint64 mitad = resto / 2;
        lineas.push_back({QString::fromLatin1(kCtaCaja), QLatin1Char('D'), mitad, {}, {}, 0, {}, {}});
        lineas.push_back({QString::fromLatin1(kCtaBanco),
                          QLatin1Char('D'),
                          resto - mitad,
                          Ceros(azar_.Entre(100000, 999999), 8),
                          Cod(1),
                          0,
                          {},
                          {}});
    }
    Asiento(cb, QStringLiteral("CJ"), lineas);
    // The application runs in the customer's account for the amount received, which is half the
    // invoice when partial.
    Aplicacion(cb, factura, total, factura.cliente->codigo);
}

// A purchase order for the store, its reception and the supplier's invoice.
void Generador::Compra(const QDateTime& fecha) {
    // A store purchase: an order at cost to depot 2, its reception a few days later, then the
    // supplier's invoice; each later step stops at the limit.
    const Proveedor& p = azar_.De(proveedores_);
    Cabecera oc = NuevaCabeceraCompra(QStringLiteral("OC"), QStringLiteral("0001"), QStringLiteral("X"), fecha, p,
                                      Utf(kUsuarios[azar_.Entre(0, 3)]));
    oc.comentarios = Utf("Reposición de pañol");
    // One to four lines at cost, into depot 2.
    const std::vector<Linea> lineas = LineasInsumos(azar_.Entre(1, 4), true, Cod(2));
    Totales(oc, lineas);
    const QDateTime recepcion = Despues(fecha, 2, 10);
    // The probability is drawn only when the reception falls inside the period, so the number of
    // draws depends on the date. Orders not received keep no delivery date and go no further.
    const bool recibida = Ocurre(recepcion) && azar_.Prob(0.85);
    oc.fechaEntrega = recibida ? recepcion : QDateTime();
    GrabarCabeceraCompra(oc, lineas, Cod(1));
    if (!recibida) return;
    // The reception takes the next IR number of branch 0001, with an id built as Cabecera::Id
    // builds one.
    const QString ir = QStringLiteral("0001") +
                       Numerar(QStringLiteral("IR"), QStringLiteral("0001"), QStringLiteral("X")) + QStringLiteral("X");
    Stock(QStringLiteral("IR"), ir, recepcion, Cod(2), lineas, QStringLiteral("OC"), oc.Id(), p.codigo);
    const QDateTime fechaFactura = Despues(recepcion, 0, 5);
    if (!Ocurre(fechaFactura)) return;
    Cabecera fc;
    fc.tc = QStringLiteral("FC");
    // The supplier's own branch and number are drawn rather than taken from Numerar, since they
    // belong to the supplier's numbering.
    fc.suc = Ceros(azar_.De(std::vector<int>{1, 2, 5, 12}), 4);
    fc.letra = QStringLiteral("A");
    fc.num = Ceros(azar_.Entre(1, 99999999), 8);
    fc.fecha = fechaFactura;
    fc.proveedor = &p;
    fc.usuario = oc.usuario;
    fc.tcOrigen = oc.tc;
    fc.cpteOrigen = oc.Id();
    Totales(fc, lineas);
    GrabarCabeceraCompra(fc, lineas, Cod(1));
    // Goods and VAT credit go on the debit side, and the supplier's own account is credited with
    // the total. The entry balances because Total is net plus both VATs here.
    Asiento(fc, QStringLiteral("CO"),
            {{QString::fromLatin1(kCtaRepuestos), QLatin1Char('D'), fc.neto, {}, {}, 0, {}, {}},
             {QString::fromLatin1(kCtaIvaCredito), QLatin1Char('D'), fc.iva21 + fc.iva105, {}, {}, 0, {}, {}},
             {p.codigo, QLatin1Char('H'), fc.Total(), {}, {}, 0, {}, {}}});
}

// -------------------------------------------------------------------- the largest amounts

// Drawn without the random generator, so the rest of the data stays the same;
// none of them belongs to a work order.
void Generador::ComprobantesGrandes() {
    // Needs customers, suppliers and articles; with any of these lists empty, nothing is written.
    if (clientes_.empty() || proveedores_.empty() || articulos_.empty()) return;
    // The first customer with condition 1 takes invoice A and the first other customer takes
    // invoice B; if either kind is missing, the first or last customer stands in.
    const Cliente* inscripto = nullptr;
    const Cliente* final = nullptr;
    for (const Cliente& c : clientes_) {
        if (!inscripto && c.condiva == Cod(1)) inscripto = &c;
        if (!final && c.condiva != Cod(1)) final = &c;
    }
    if (!inscripto) inscripto = &clientes_.front();
    if (!final) final = &clientes_.back();
    // Dated 20 days before the last day, moved to a weekday, at 11:30.
    const QDateTime fecha = Momento(DiaHabil(op_.hasta.addDays(-20)), 11, 30);
    // Neto 826.446.280,98 and its VAT 173.553.719,01: 999.999.999,99 (the
    // invoice B stores the lines with their VAT: 847.000.000,00 and
    // 152.999.999,99).
    auto lineas = [&] {
        const Articulo& a = articulos_.front();
        const Articulo& b = articulos_[articulos_.size() > 1 ? 1 : 0];
        // 700.000.000,00 plus 2 × 63.223.140,49 = 126.446.280,98 make the net above; LineaInsumo
        // leaves both lines at 21 %.
        return std::vector<Linea>{LineaInsumo(a, 1, 70000000000), LineaInsumo(b, 2, 6322314049)};
    };
    auto factura = [&](const QString& tc, const QString& letra, const Cliente* cliente, bool electronica) {
        Cabecera fc = NuevaCabecera(tc, QStringLiteral("0001"), letra, fecha, cliente);
        fc.usuario = QStringLiteral("ADMIN");
        fc.comentarios = Utf("Obra de ampliación de planta");
        // Fiscal code 1 for invoice A, 6 for invoice B and 0 for the proforma.
        fc.codAfip = tc == QLatin1String("FC") ? (letra == QLatin1String("A") ? 1 : 6) : 0;
        const std::vector<Linea> l = lineas();
        Totales(fc, l);
        GrabarCabecera(fc);
        GrabarLineas(fc, l);
        // Only the invoices get an electronic row with a fixed CAE and a sales entry; the proforma
        // is just a header and its lines.
        if (electronica) {
            Electronico(fc, QStringLiteral("74123456789012"));
            Asiento(fc, QStringLiteral("VT"),
                    {{QString::fromLatin1(kCtaDeudores), QLatin1Char('D'), fc.Total(), {}, {}, 0, {}, {}},
                     {QString::fromLatin1(kCtaVentasRepuestos), QLatin1Char('H'), fc.neto, {}, {}, 0, {}, {}},
                     {QString::fromLatin1(kCtaIvaDebito), QLatin1Char('H'), fc.iva21, {}, {}, 0, {}, {}}});
        }
        return fc;
    };
    // Invoice A is kept for the receipt that follows.
    const Cabecera a = factura(QStringLiteral("FC"), QStringLiteral("A"), inscripto, true);
    factura(QStringLiteral("FC"), QStringLiteral("B"), final, true);
    factura(QStringLiteral("FP"), QStringLiteral("X"), inscripto, false);

    // Invoice A paid in cash and by a cheque.
    Cabecera cb =
        NuevaCabecera(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("X"), fecha.addDays(2), inscripto);
    cb.usuario = QStringLiteral("ADMIN");
    // The receipt covers invoice A in full: 999.999.999,99.
    cb.neto = a.Total();
    cb.tcOrigen = a.tc;
    cb.cpteOrigen = a.Id();
    cb.comentarios = Utf("Cobranza de ") + a.tc + QLatin1Char(' ') + a.Id();
    GrabarCabecera(cb);
    // A cheque of 500.000.000,00 due in 30 days; cash takes the remaining 499.999.999,99.
    LineaAsiento cheque{QString::fromLatin1(kCtaValores), QLatin1Char('D'), 50000000000, {}, {}, 0, {}, {}};
    cheque.cheque = QStringLiteral("87654321");
    cheque.banco = Cod(1);
    cheque.vencimiento = Momento(fecha.date().addDays(30), 0, 0);
    Asiento(cb, QStringLiteral("CJ"),
            {{QString::fromLatin1(kCtaDeudores), QLatin1Char('H'), a.Total(), {}, {}, 0, {}, {}},
             {QString::fromLatin1(kCtaCaja), QLatin1Char('D'), a.Total() - 50000000000, {}, {}, 0, {}, {}},
             cheque});
    Aplicacion(cb, a, a.Total(), inscripto->codigo);

    // A purchase invoice of the same size, and its payment order: the bank
    // and an income-tax retention.
    const Proveedor& p = proveedores_.front();
    // A purchase invoice of the same lines, type FCC, branch 0007, letter A.
    Cabecera fcc = NuevaCabeceraCompra(QStringLiteral("FCC"), QStringLiteral("0007"), QStringLiteral("A"), fecha, p,
                                       QStringLiteral("ADMIN"));
    fcc.comentarios = Utf("Equipamiento de planta");
    std::vector<Linea> compra = lineas();
    for (Linea& l : compra) l.unitario = l.total / l.cantidad;
    Totales(fcc, compra);
    GrabarCabeceraCompra(fcc, compra, Cod(1));
    // Same entry shape as Compra: goods and VAT credit against the supplier's account.
    Asiento(fcc, QStringLiteral("CO"),
            {{QString::fromLatin1(kCtaRepuestos), QLatin1Char('D'), fcc.neto, {}, {}, 0, {}, {}},
             {QString::fromLatin1(kCtaIvaCredito), QLatin1Char('D'), fcc.iva21, {}, {}, 0, {}, {}},
             {p.codigo, QLatin1Char('H'), fcc.Total(), {}, {}, 0, {}, {}}});
    // GrabarCabecera reads the customer fields, so the supplier is copied into a local Cliente.
    // opg points at it and must not be used after this function returns.
    Cliente comoCliente;
    comoCliente.codigo = p.codigo;
    comoCliente.razon = p.razon;
    comoCliente.documento = p.documento;
    comoCliente.domicilio = p.domicilio;
    comoCliente.localidad = p.localidad;
    comoCliente.cp = p.cp;
    comoCliente.telefono = p.telefono;
    comoCliente.condiva = Cod(1);
    // Paid five days after the purchase invoice.
    Cabecera opg = NuevaCabecera(QStringLiteral("OPG"), QStringLiteral("0001"), QStringLiteral("X"), fecha.addDays(5),
                                 &comoCliente);
    opg.usuario = QStringLiteral("ADMIN");
    opg.proveedor = &p;
    const qint64 retencion = 1000000000;  // 10.000.000,00
    // The bank pays the total less the retention, 999.999.999,99 − 10.000.000,00 = 989.999.999,99.
    // That is also the header's IMPORTE, since retGan is left out of Total.
    opg.neto = fcc.Total() - retencion;
    opg.retGan = retencion;
    opg.tcOrigen = fcc.tc;
    opg.cpteOrigen = fcc.Id();
    opg.comentarios = Utf("Pago de ") + fcc.tc + QLatin1Char(' ') + fcc.Id();
    GrabarCabecera(opg);
    // The supplier is debited with the whole invoice; the bank (transfer 00012345, bank 1) and the
    // income-tax retention account are credited.
    Asiento(
        opg, QStringLiteral("CO"),
        {{p.codigo, QLatin1Char('D'), fcc.Total(), {}, {}, 0, {}, {}},
         {QString::fromLatin1(kCtaBanco), QLatin1Char('H'), opg.neto, QStringLiteral("00012345"), Cod(1), 0, {}, {}},
         {QStringLiteral("11030202"), QLatin1Char('H'), retencion, {}, {}, 0, {}, {}}});
    // The payment order applies the full invoice in the supplier's account.
    Aplicacion(opg, fcc, fcc.Total(), p.codigo);
}

// Drawn without the random generator, after every other voucher, so the rest
// of the data stays the same. Net 21.000,00: 12.000,00 at 21 % (2.520,00,
// and its surcharge of 10,5 %, 1.260,00), 3.000,00 at 10,5 % (315,00),
// 5.000,00 at 27 % (1.350,00) and 1.000,00 at 2,5 % (25,00): 26.470,00.
void Generador::FacturaConTodoSuIva() {
    // Needs customers and articles. The invoice goes to the first customer with condition 1, or to
    // the first customer if none has it.
    if (clientes_.empty() || articulos_.empty()) return;
    const Cliente* inscripto = &clientes_.front();
    for (const Cliente& c : clientes_)
        if (c.condiva == Cod(1)) {
            inscripto = &c;
            break;
        }
    // Dated 15 days before the last day, on a weekday, at 10:15.
    const QDateTime fecha = Momento(DiaHabil(op_.hasta.addDays(-15)), 10, 15);
    Cabecera fc = NuevaCabecera(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("A"), fecha, inscripto);
    fc.usuario = QStringLiteral("ADMIN");
    fc.comentarios = Utf("Instalación eléctrica del galpón");
    fc.codAfip = 1;
    const struct {
        qint64 cantidad, unitario;  // cents
        int alicuota;               // tenths of a percent
    } filas[] = {{2, 600000, 210}, {1, 300000, 105}, {1, 500000, 270}, {4, 25000, 25}};
    std::vector<Linea> lineas;
    for (size_t i = 0; i < std::size(filas); ++i) {
        // Articles are reused in turn when there are fewer than four.
        Linea l = LineaInsumo(articulos_[i % articulos_.size()], filas[i].cantidad, filas[i].unitario);
        l.alicuota = filas[i].alicuota;
        lineas.push_back(l);
        fc.neto += l.total;
        const qint64 iva = Iva(l.total, l.alicuota);
        // Each line's VAT goes to the column of its rate, and 21 % lines also add a surcharge of
        // 10,5 % of their net: 1200000 gives 252000 of VAT and 126000 of surcharge.
        switch (l.alicuota) {
            case 210:
                fc.iva21 += iva;
                fc.ivaRec += Iva(l.total, 105);
                break;
            case 105: fc.iva105 += iva; break;
            case 270: fc.iva3 += iva; break;
            default: fc.iva4 += iva; break;
        }
    }
    // Rates of the third, fourth and surcharge columns, which GrabarCabecera scales by 1000.
    fc.alicuota3 = 270;
    fc.alicuota4 = 25;
    fc.alicuotaRec = 105;
    GrabarCabecera(fc);
    GrabarLineas(fc, lineas);
    Electronico(fc, QStringLiteral("74123456789013"));
    // The VAT debit is everything above the net, 547000 cents across the five tax amounts, so it
    // posts to one account and the entry balances.
    Asiento(fc, QStringLiteral("VT"),
            {{QString::fromLatin1(kCtaDeudores), QLatin1Char('D'), fc.Total(), {}, {}, 0, {}, {}},
             {QString::fromLatin1(kCtaVentasRepuestos), QLatin1Char('H'), fc.neto, {}, {}, 0, {}, {}},
             {QString::fromLatin1(kCtaIvaDebito), QLatin1Char('H'), fc.Total() - fc.neto, {}, {}, 0, {}, {}}});
}

// Figures fixed, not drawn; made after every other row the random generator
// draws for, so the rest of the data stays the same. Net 9.710,00: 7.210,00
// at 21 % (1.514,10, and its surcharge of 10,5 %, 757,05) and 2.500,00 at
// 10,5 % (262,50), with internal taxes of 350,00: 12.593,65. The internal
// taxes go to the cost of the goods, the VAT to the tax credit.
void Generador::CompraConRecargoEInternos() {
    // Needs a supplier and at least three articles, one for each line.
    if (proveedores_.empty() || articulos_.size() < 3) return;
    const QDateTime fecha = Momento(DiaHabil(op_.hasta.addDays(-12)), 11, 40);
    Cabecera fcc = NuevaCabeceraCompra(QStringLiteral("FCC"), QStringLiteral("0003"), QStringLiteral("A"), fecha,
                                       proveedores_.front(), QStringLiteral("ADMIN"));
    fcc.comentarios = Utf("Insumos gravados con impuestos internos");
    const struct {
        qint64 cantidad, unitario;  // cents
        int alicuota;               // tenths of a percent
    } filas[] = {{4, 150000, 210}, {2, 125000, 105}, {1, 121000, 210}};
    std::vector<Linea> lineas;
    for (size_t i = 0; i < std::size(filas); ++i) {
        Linea l = LineaInsumo(articulos_[i], filas[i].cantidad, filas[i].unitario);
        l.alicuota = filas[i].alicuota;
        lineas.push_back(l);
    }
    // Totales fills the net and both VATs. The surcharge, its rate and the internal taxes are
    // added after it, because Totales resets only its own three fields.
    Totales(fcc, lineas);
    // Surcharge of 10,5 % on each 21 % line: 63000 + 12705 = 75705.
    for (const Linea& l : lineas)
        if (l.alicuota == 210) fcc.ivaRec += Iva(l.total, 105);
    fcc.alicuotaRec = 105;
    // Internal taxes of 350,00.
    fcc.internos = 35000;
    GrabarCabeceraCompra(fcc, lineas, Cod(1));
    const Proveedor& p = proveedores_.front();
    // Tax credit: 151410 + 26250 + 75705 = 253365.
    const qint64 credito = fcc.iva21 + fcc.iva105 + fcc.ivaRec;
    // The goods carry net plus internal taxes, 1006000; the debits add up to the total of 1259365
    // credited to the supplier.
    Asiento(fcc, QStringLiteral("CO"),
            {{QString::fromLatin1(kCtaRepuestos), QLatin1Char('D'), fcc.neto + fcc.internos, {}, {}, 0, {}, {}},
             {QString::fromLatin1(kCtaIvaCredito), QLatin1Char('D'), credito, {}, {}, 0, {}, {}},
             {p.codigo, QLatin1Char('H'), fcc.Total(), {}, {}, 0, {}, {}}});
}

// -------------------------------------------------------------------- purchase differences

// Ten differences, two in each state, on purchase invoices (type FCC) of the
// last weeks of the period: each invoice with its entry, each difference an
// entry of type NCPE (supplier on the debit side, the goods difference and its
// VAT on the credit side) carrying its origin voucher and state; the open ones
// (states 0 to 2) apply the pending credit note to the invoice, and the
// invoice's supplier line carries the origin flag (1 while pending review).
// Drawn without the random generator, so the rest of the data stays the same.
void Generador::Diferencias() {
    // Needs suppliers and articles; the ten cases reuse them by index.
    if (proveedores_.empty() || articulos_.empty()) return;
    // MV_ASIENTOS with extra columns for origin, state, rate and reason, so it gets its own insert
    // key through InsComo.
    const QStringList columnas =
        kColumnasLineaAsiento +
        QStringList{"NroCAI",    "Tc_Origen", "Cpte_Origen",  "USUARIO_LOGEADO", "Fechahora_Grabacion", "CabCuenta",
                    "CabNombre", "Estado",    "LIVA_ALICIVA", "IdMotivo",        "conciliado"};
    auto& t = InsComo("MV_ASIENTOS diferencias", "MV_ASIENTOS", columnas);
    // An entry line of this kind: account, side, cents, and whether it is the VAT line.
    struct L {
        QString cuenta;
        QChar dh;
        qint64 importe;
        bool iva = false;
    };
    // One entry: its lines, the header columns on the first one.
    auto asiento = [&](const Cabecera& c, const QString& detalle, const std::vector<L>& lineas, const QString& tcOrigen,
                       const QString& cpteOrigen, const QVariant& estado, const QString& motivo, bool flagProveedor) {
        // Same yearly numbering as Asiento, drawn from the shared asientos_ counter.
        const int periodo = c.fecha.date().year();
        const int numero = ++asientos_[periodo];
        qint64 debe = 0;
        for (const auto& l : lineas)
            if (l.dh == QLatin1Char('D')) debe += l.importe;
        int secuencia = 0;
        for (const auto& l : lineas) {
            ++secuencia;
            // The first line of an entry carries the header account and name; on the invoice,
            // which has no origin, every line does.
            const bool cabecera = secuencia == 1;
            // The VAT line is marked ESIVA in the NroCAI column, and TIPO_REG is CO on every line.
            t << Cod(c.tc) << c.suc << c.num << Cod(c.letra) << secuencia << l.cuenta << QString(l.dh)
              << Cent(l.importe) << Cent(debe) << c.fecha << c.fecha << c.fecha.date().month() << numero << periodo
              << Cod(QStringLiteral("CO")) << detalle << c.unegocio << Cod(1) << Importe{10000} << Cod(1)
              << (l.iva ? QStringLiteral("ESIVA") : QString()) << (tcOrigen.isEmpty() ? QString() : Cod(tcOrigen))
              << cpteOrigen << c.usuario << c.fecha
              << (cabecera || tcOrigen.isEmpty() ? c.proveedor->codigo : QString())
              << (cabecera || tcOrigen.isEmpty() ? c.proveedor->razon : QString());
            // On an invoice with the flag set, the supplier's own line gets state 1; other lines
            // get the given state, or a null when none is given.
            if (flagProveedor && l.cuenta == c.proveedor->codigo)
                t << 1;
            else if (estado.isValid())
                t << estado.toInt();
            else
                t << Nulo{};
            // Difference lines carry the 21 % rate (210000) and the reason when there is one;
            // invoice lines carry 0.
            t << Importe{tcOrigen.isEmpty() ? 0 : 210000} << (motivo.isEmpty() ? QString() : Cod(motivo)) << 0;
            t.Fin();
        }
    };
    // No case is dated before the first of January of the last day's year.
    const QDate inicio(op_.hasta.year(), 1, 1);
    // k runs from 0 to 9, so each of the states 0 to 4 appears twice.
    for (int k = 0; k < 10; ++k) {
        const int estado = k % 5;
        const Proveedor& p = proveedores_[size_t(k) % proveedores_.size()];
        const Articulo& a = articulos_[size_t(k * 7) % articulos_.size()];
        // Case k falls 3k + 1 days before the last day: k = 0 is the day before, k = 9 is 28 days
        // before.
        QDate dia = op_.hasta.addDays(-3 * k - 1);
        if (dia < inicio) dia = inicio;
        // Hours 10 to 15 by k % 6, at a quarter past.
        const QDateTime fecha = Momento(dia, 10 + k % 6, 15);

        // The purchase invoice and its entry.
        Cabecera fc = NuevaCabeceraCompra(QStringLiteral("FCC"), QStringLiteral("0003"), QStringLiteral("A"), fecha, p,
                                          QStringLiteral("ADMIN"));
        // 2 to 4 units at the article's cost plus 5,00 per case step: case 3 takes 2 units at cost
        // plus 2000 cents.
        const Linea l = LineaInsumo(a, 2 + k % 3, a.costo + 500 * (k + 1));  // at 21% VAT
        Totales(fc, {l});
        // Purchase reason 2 on the invoice.
        GrabarCabeceraCompra(fc, {l}, Cod(2));
        // The invoice's entry has state 0 on every line; in the cases with state 0, the supplier's
        // line is flagged 1.
        asiento(fc, Utf("Comprobante FCC ") + fc.Id(),
                {{p.codigo, QLatin1Char('H'), fc.Total()},
                 {QString::fromLatin1(kCtaRepuestos), QLatin1Char('D'), fc.neto},
                 {QString::fromLatin1(kCtaIvaCredito), QLatin1Char('D'), fc.iva21}},
                QString(), QString(), QVariant(0), QString(), estado == 0);

        // The difference: what the invoice charged above its order.
        const Cabecera nc = NuevaCabeceraCompra(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("X"),
                                                fecha.addSecs(3600), p, QStringLiteral("ADMIN"));
        // The difference is the extra 500 (k + 1) cents per unit: for k = 3 and 2 units that is
        // 4000, plus VAT 840, so 4840 is debited to the supplier.
        const qint64 dif = 500 * (k + 1) * l.cantidad;
        const qint64 iva = Iva(dif, 210);
        // The NCPE entry carries FCC and the invoice's id as its origin, plus its state; state 3
        // also carries reason 2.
        asiento(nc, Utf("Diferencia de precio FCC ") + fc.Id(),
                {{p.codigo, QLatin1Char('D'), dif + iva},
                 {QStringLiteral("51010102"), QLatin1Char('H'), dif},
                 {QString::fromLatin1(kCtaIvaCredito), QLatin1Char('H'), iva, true}},
                QStringLiteral("FCC"), fc.Id(), QVariant(estado), estado == 3 ? QStringLiteral("2") : QString(), false);
        // Open differences (states 0 to 2) are applied to the invoice for their amount with VAT;
        // states 3 and 4 are not applied.
        if (estado <= 2) Aplicacion(nc, fc, dif + iva, p.codigo);
        // The NCPE has no header row, so it is counted here.
        ++resumen_.comprobantes;
    }
}

// -------------------------------------------------------------------- work orders

void Generador::OrdenDeTrabajo(long n) {
    // Builds the order step by step in memory and then writes it. The Grabar steps read flags and
    // headers the earlier steps set, so the call order must stay.
    OrdenEnCurso o;
    OrdenNueva(o);
    TrabajoDeLaOrden(o);
    CaminoDeLaOrden(o);
    PresupuestosDeLaOrden(o);
    GrabarOrden(o);
    GrabarPresupuestosYRemito(o);
    GrabarFacturaDeLaOrden(o);
    // Every twelfth order also triggers a store purchase within a day of its creation.
    if (n % 12 == 0) Compra(Despues(o.creacion, 0, 1));
    // One order in five gets a change action within three days.
    if (azar_.Prob(0.2))
        Accion(QStringLiteral("OT"), o.ot.Id(), QStringLiteral("M"), Despues(o.creacion, 0, 3), o.ot.usuario,
               QStringLiteral("Modificación de datos del equipo"));
    ++resumen_.ordenes;
}

// A work order of one customer's equipment, on a working day of the period.
void Generador::OrdenNueva(OrdenEnCurso& o) {
    // Equipment drawn uniformly; the customer follows from it.
    o.eq = &equipos_[size_t(azar_.Siguiente() % equipos_.size())];
    o.cli = &clientes_[size_t(o.eq->cliente)];
    // Days from the first to the last day of the period; with no days between them the draw is
    // always day 0.
    const int dias = int(op_.desde.daysTo(op_.hasta));
    // Creation falls on a drawn day from the first day up to the day before the last, moved to a
    // weekday; that move can carry it past the last day.
    o.creacion = HoraHabil(DiaHabil(op_.desde.addDays(azar_.Entre(0, std::max(0, dias - 1)))));
    // 85 % of orders go to branch 0001, the rest to 0002.
    o.suc = azar_.Prob(0.85) ? QStringLiteral("0001") : QStringLiteral("0002");

    o.ot = NuevaCabecera(QStringLiteral("OT"), o.suc, QStringLiteral("X"), o.creacion, o.cli);
    o.ot.tecnico = Cod(azar_.Entre(1, 8));
    o.ot.motivo = Cod(azar_.Entre(1, 6));
    o.ot.clasificacion = Cod(azar_.Entre(1, 5));
    // 5 % have no objective (a null); the rest are true 60 % of the time.
    o.ot.objetivo = azar_.Prob(0.05) ? -1 : (azar_.Prob(0.6) ? 1 : 0);
    o.ot.codigoMant = o.eq->codigo;
    o.ot.matricula = o.eq->matricula;
    o.ot.modelo = o.eq->modelo;
    o.ot.serie = o.eq->serie;
    // Planned start 0 to 10 days after creation, on a weekday at midnight; planned end 3 to 30
    // days after that.
    o.ot.estInicio = Momento(DiaHabil(o.creacion.date().addDays(azar_.Entre(0, 10))), 0, 0);
    o.ot.estFin = Momento(o.ot.estInicio.date().addDays(azar_.Entre(3, 30)), 0, 0);
    o.ot.observaciones = Utf(azar_.De(nb::kFallas));
    o.ot.comentarios = o.eq->descripcion + QLatin1Char(' ') + o.eq->modelo;
}

// The work: supplies, tasks and notes of the order; what a sales budget or an
// invoice charges of it.
void Generador::TrabajoDeLaOrden(OrdenEnCurso& o) {
    // One to four supplies at sale price, from depot 1.
    o.lineas = LineasInsumos(azar_.Entre(1, 4), false, Cod(1));
    // One to three tasks of 30 to 480 minutes in half-hour steps; the same task may come up twice.
    for (int i = azar_.Entre(1, 3); i > 0; --i) {
        const Tarea& t = azar_.De(tareas_);
        o.trabajo.emplace_back(&t, 30 * azar_.Entre(1, 16));
        o.lineas.push_back(LineaTarea(t, o.trabajo.back().second, false));
    }
    {
        Linea en;
        en.clase = Linea::Observacion;
        en.tipoObs = QStringLiteral("EN");
        en.descripcion = o.ot.observaciones;
        o.lineas.push_back(en);
    }
    if (azar_.Prob(0.3)) {
        Linea oc;
        oc.clase = Linea::Observacion;
        oc.tipoObs = QStringLiteral("OC");
        oc.descripcion = Utf(azar_.De(nb::kOtrosConceptos));
        // An extra charge of 5.000,00 to 90.000,00 in whole hundreds, at the default 21 % rate.
        oc.total = 100 * 100 * azar_.Entre(50, 900);
        o.lineas.push_back(oc);
    }
    if (azar_.Prob(0.1)) {
        Linea pp;
        pp.clase = Linea::Observacion;
        pp.tipoObs = QStringLiteral("PP");
        pp.descripcion = Utf("Garantía de 90 días sobre la mano de obra.");
        o.lineas.push_back(pp);
    }
    // What gets charged: supplies, tasks and OC charges. EN and PP notes stay on the order only.
    for (const Linea& l : o.lineas)
        if (l.clase != Linea::Observacion || l.tipoObs == QLatin1String("OC")) o.vendible.push_back(l);
    // The order's totals are those of what gets charged.
    Totales(o.ot, o.vendible);
}

// The road of the order: its diagnosis, the real start with its work diary
// and the store's issues, the end, or its cancellation.
void Generador::CaminoDeLaOrden(OrdenEnCurso& o) {
    // One draw decides the road: below 0,70 budgets, 0,70 to 0,90 a delivery note, 0,96 and above
    // cancellation. Between 0,90 and 0,96 there is none of these, so the order runs and ends with
    // no voucher made from it.
    const double via = azar_.Real();
    o.presupuesto = via < 0.70;
    o.remito = via >= 0.70 && via < 0.90;
    o.cancelada = via >= 0.96;
    // State 1 at creation always opens the list.
    o.estados = {{1, o.creacion}};
    o.diag = Despues(o.creacion, 0, 2);
    if (Ocurre(o.diag)) o.estados.emplace_back(2, o.diag);

    // Cancelled orders, and orders whose diagnosis falls after the limit, never start.
    if (!o.cancelada && Ocurre(o.diag)) {
        // the real start falls around the planned one, never before the diagnosis
        o.ejecucion = HoraHabil(DiaHabil(o.ot.estInicio.date().addDays(azar_.Entre(-2, 6))));
        if (o.ejecucion <= o.diag) o.ejecucion = o.diag.addSecs(60 * azar_.Entre(30, 240));
        // A start past the limit is cleared, which skips the rest of the road below.
        if (!Ocurre(o.ejecucion)) o.ejecucion = QDateTime();
    }
    if (o.ejecucion.isValid()) {
        o.estados.emplace_back(5, o.ejecucion);
        // 15 % wait for parts: state 6, then state 5 again when work resumes, each only inside the
        // period.
        if (azar_.Prob(0.15)) {
            const QDateTime espera = Despues(o.ejecucion, 0, 2), vuelta = Despues(espera, 1, 6);
            if (Ocurre(espera)) o.estados.emplace_back(6, espera);
            if (Ocurre(vuelta)) o.estados.emplace_back(5, vuelta);
        }
        // work diary from the real start on
        auto& d = Ins("MV_DIARIOS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FechaInicio", "IdTarea", "Descripcion",
                                     "Observaciones", "Minutos", "idtecnico"});
        QDateTime cuando = o.ejecucion;
        // One diary row per task, plus possibly one random task. Rows stop at the first moment
        // past the limit, and each row comes 0 to 2 days after the one before.
        for (size_t i = 0; i < o.trabajo.size() + size_t(azar_.Entre(0, 1)); ++i) {
            if (!Ocurre(cuando)) break;
            const Tarea& t = i < o.trabajo.size() ? *o.trabajo[i].first : azar_.De(tareas_);
            d << Cod(QStringLiteral("OT")) << o.ot.Id() << 0 << cuando << t.id << t.descripcion
              << Utf(azar_.De(nb::kDiarios))
              << (i < o.trabajo.size() ? int(o.trabajo[i].second) : 30 * azar_.Entre(1, 6)) << o.ot.tecnico;
            d.Fin();
            cuando = Despues(cuando, 0, 2);
        }
        // The end falls 1 to 10 days after the start; past the limit, the order stays unfinished.
        o.fin = Despues(o.ejecucion, 1, 10);
        if (!Ocurre(o.fin)) o.fin = QDateTime();
        // supplies issued from the store to the order
        if (azar_.Prob(0.4)) {
            // 40 % of started orders issue one to three supplies at cost from depot 2, under a VS
            // number of the order's branch, linked to the order.
            const QString vs = o.suc + Numerar(QStringLiteral("VS"), o.suc, QStringLiteral("X")) + QStringLiteral("X");
            Stock(QStringLiteral("VS"), vs, o.ejecucion, Cod(2), LineasInsumos(azar_.Entre(1, 3), true, Cod(2)),
                  QStringLiteral("OT"), o.ot.Id(), QString());
        }
    }
    // State 9 comes one to ten days after creation, if inside the period.
    if (o.cancelada) {
        const QDateTime baja = Despues(o.creacion, 1, 10);
        if (Ocurre(baja)) o.estados.emplace_back(9, baja);
    }
}

// Budgets and the invoice made from the sales budget, or the delivery note
// and its invoice.
void Generador::PresupuestosDeLaOrden(OrdenEnCurso& o) {
    // Budgets only for orders on that road that actually started.
    if (o.presupuesto && o.ejecucion.isValid()) {
        const QDateTime fCosto = Despues(o.ejecucion, 0, 5);
        if (Ocurre(fCosto)) {
            o.prCosto = NuevaCabecera(QStringLiteral("PR"), o.suc, QStringLiteral("X"), fCosto, o.cli);
            o.hayCosto = !azar_.Prob(0.01);  // now and then the cost budget was lost
            // The order points at the cost budget's id whether or not the budget is written.
            o.ot.prCosto = o.prCosto.Id();
            o.estados.emplace_back(3, fCosto);
            const QDateTime fVenta = Despues(fCosto, 0, 4);
            if (Ocurre(fVenta)) {
                o.prVenta = NuevaCabecera(QStringLiteral("PR"), o.suc, QStringLiteral("X"), fVenta, o.cli);
                o.hayVenta = true;
                o.ot.prVenta = o.prVenta.Id();
                const bool aprobado = azar_.Prob(0.85);
                const QDateTime fAprob = Despues(fVenta, 0, 10);
                // Approved only when the draw says so and the approval falls inside the period;
                // otherwise 0, which GrabarCabecera writes as false.
                o.prVenta.aprobado = aprobado && Ocurre(fAprob) ? 1 : 0;
                if (o.prVenta.aprobado == 1) {
                    // One approval in a hundred has no approval date stored, though state 4 keeps
                    // its time.
                    o.prVenta.fechaAprobacion = azar_.Prob(0.01) ? QDateTime() : fAprob;
                    o.estados.emplace_back(4, fAprob);
                    // Invoicing comes 0 to 15 days after the later of approval and end: approved
                    // on the 3rd and finished on the 10th, it counts from the 10th.
                    const QDateTime fFactura = Despues(std::max(fAprob, o.fin.isValid() ? o.fin : fAprob), 0, 15);
                    // Unfinished orders are not invoiced, even when approved.
                    if (Ocurre(fFactura) && o.fin.isValid()) {
                        // 5 % are proformas with letter X; otherwise letter A for condition 1 and
                        // B for the rest.
                        const bool proforma = azar_.Prob(0.05);
                        const QString letra = proforma                   ? QStringLiteral("X")
                                              : o.cli->condiva == Cod(1) ? QStringLiteral("A")
                                                                         : QStringLiteral("B");
                        o.factura = NuevaCabecera(proforma ? QStringLiteral("FP") : QStringLiteral("FC"),
                                                  QStringLiteral("0001"), letra, fFactura, o.cli);
                        o.hayFactura = true;
                        o.ot.nroFactura = o.factura.Id();
                        o.estados.emplace_back(8, fFactura);
                    }
                } else if (azar_.Prob(0.5)) {
                    // Half of the rejected budgets cancel the order 5 to 20 days after the sales
                    // budget.
                    const QDateTime baja = Despues(fVenta, 5, 20);
                    if (Ocurre(baja)) o.estados.emplace_back(9, baja);
                }
            }
        }
    } else if (o.remito && o.fin.isValid()) {
        // Delivery note, letter R, half an hour after the end; this road needs a finished order.
        o.rm = NuevaCabecera(QStringLiteral("RM"), o.suc, QStringLiteral("R"), o.fin.addSecs(1800), o.cli);
        o.hayRemito = true;
        // Invoiced 0 to 20 days later, always as type FC.
        const QDateTime fFactura = Despues(o.rm.fecha, 0, 20);
        if (Ocurre(fFactura)) {
            o.factura =
                NuevaCabecera(QStringLiteral("FC"), QStringLiteral("0001"),
                              o.cli->condiva == Cod(1) ? QStringLiteral("A") : QStringLiteral("B"), fFactura, o.cli);
            o.hayFactura = true;
            o.estados.emplace_back(8, fFactura);
        }
    }
    // Any finished order gets state 7 and its end date, whatever road it took.
    if (o.fin.isValid()) {
        o.estados.emplace_back(7, o.fin);
        o.ot.finalizado = true;
        o.ot.fechaFin = o.fin;
    }
}

// The order with its lines and its states in time order.
void Generador::GrabarOrden(OrdenEnCurso& o) {
    // Header and every line, notes included, at sale prices.
    GrabarCabecera(o.ot);
    GrabarLineas(o.ot, o.lineas);
    // A stable sort by time writes the states in time order; equal times keep the order in which
    // they were added.
    std::stable_sort(o.estados.begin(), o.estados.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [estado, cuando] : o.estados) Estado(o.ot.Id(), estado, cuando);
}

// The cost budget (at cost prices), the sales budget and the delivery note.
void Generador::GrabarPresupuestosYRemito(OrdenEnCurso& o) {
    // Cost budget: supplies repriced at the article's cost and tasks at the cost rate; notes and
    // OC charges are left out.
    if (o.hayCosto) {
        o.prCosto.tcOrigen = QStringLiteral("OT");
        o.prCosto.cpteOrigen = o.ot.Id();
        o.prCosto.nroOT = o.ot.Id();
        o.prCosto.comentarios = Utf("Presupuesto de costo");
        std::vector<Linea> costo;
        for (const Linea& l : o.lineas) {
            if (l.clase == Linea::Insumo) {
                Linea c = l;
                // Linear search by code. The supply lines come from LineasInsumos, which draws
                // from articulos_, so each finds its article.
                for (const Articulo& a : articulos_)
                    if (a.id == l.codigo) c.unitario = a.costo;
                // Total recomputed from the new price: 3 units at a cost of 8000 give 24000.
                c.total = c.cantidad * c.unitario;
                costo.push_back(c);
            }
        }
        for (const auto& [t, minutos] : o.trabajo) costo.push_back(LineaTarea(*t, minutos, true));
        Totales(o.prCosto, costo);
        GrabarCabecera(o.prCosto);
        GrabarLineas(o.prCosto, costo);
    }
    if (o.hayVenta) {
        o.prVenta.tcOrigen = QStringLiteral("OT");
        o.prVenta.cpteOrigen = o.ot.Id();
        o.prVenta.nroOT = o.ot.Id();
        o.prVenta.comentarios = Utf("Presupuesto de venta");
        // The sales budget charges exactly what the invoice does.
        Totales(o.prVenta, o.vendible);
        GrabarCabecera(o.prVenta);
        GrabarLineas(o.prVenta, o.vendible);
    }
    if (o.hayRemito) {
        o.rm.tcOrigen = QStringLiteral("OT");
        o.rm.cpteOrigen = o.ot.Id();
        o.rm.nroOT = o.ot.Id();
        // The delivery note is delivered on its own date.
        o.rm.fechaEntrega = o.rm.fecha;
        std::vector<Linea> entregado;
        // Only supplies are delivered; tasks and notes stay off the note.
        for (const Linea& l : o.lineas)
            if (l.clase == Linea::Insumo) entregado.push_back(l);
        Totales(o.rm, entregado);
        GrabarCabecera(o.rm);
        GrabarLineas(o.rm, entregado);
    }
}

// The invoice applied to its delivery note; voided, or electronic with its
// entry and now and then its collection.
void Generador::GrabarFacturaDeLaOrden(OrdenEnCurso& o) {
    if (o.hayFactura) {
        // The origin is the delivery note when there is one, otherwise the sales budget.
        o.factura.tcOrigen = o.hayRemito ? QStringLiteral("RM") : QStringLiteral("PR");
        o.factura.cpteOrigen = o.hayRemito ? o.rm.Id() : o.prVenta.Id();
        o.factura.nroOT = o.ot.Id();
        // 3 % of invoices are voided.
        o.factura.anulada = azar_.Prob(0.03);
        o.factura.codAfip = o.factura.tc == QLatin1String("FC") ? (o.factura.letra == QLatin1String("A") ? 1 : 6) : 0;
        // Due date 30 days after the invoice, stored as the estimated end.
        o.factura.estFin = Momento(o.factura.fecha.date().addDays(30), 0, 0);
        Totales(o.factura, o.vendible);
        GrabarCabecera(o.factura);
        GrabarLineas(o.factura, o.vendible);
        // Applied to its delivery note for the note's total, which covers supplies only.
        if (o.hayRemito) Aplicacion(o.factura, o.rm, o.rm.Total(), o.cli->codigo);
        // A voided invoice gets a B action and no electronic row, entry or collection.
        if (o.factura.anulada) {
            Accion(o.factura.tc, o.factura.Id(), QStringLiteral("B"), Despues(o.factura.fecha, 0, 3), o.factura.usuario,
                   QStringLiteral("Anulación"));
        } else if (o.factura.tc == QLatin1String("FC")) {
            // Only FC invoices reach here; proformas stop after their lines.
            Electronico(o.factura);
            qint64 servicios = 0, repuestos = 0;
            // Tasks and OC charges count as services and supplies as parts, so the two sales
            // accounts add up to the net.
            for (const Linea& l : o.vendible) (l.clase == Linea::Insumo ? repuestos : servicios) += l.total;
            // Debtors are debited with the total, each sales account appears only when nonzero,
            // and the VAT debit takes both rates, so the entry balances.
            std::vector<LineaAsiento> asiento{
                {QString::fromLatin1(kCtaDeudores), QLatin1Char('D'), o.factura.Total(), {}, {}, 0, {}, {}}};
            if (servicios)
                asiento.push_back(
                    {QString::fromLatin1(kCtaVentasServicios), QLatin1Char('H'), servicios, {}, {}, 0, {}, {}});
            if (repuestos)
                asiento.push_back(
                    {QString::fromLatin1(kCtaVentasRepuestos), QLatin1Char('H'), repuestos, {}, {}, 0, {}, {}});
            asiento.push_back({QString::fromLatin1(kCtaIvaDebito),
                               QLatin1Char('H'),
                               o.factura.iva21 + o.factura.iva105,
                               {},
                               {},
                               0,
                               {},
                               {}});
            Asiento(o.factura, QStringLiteral("VT"), asiento);
            // Collected 0 to 45 days later in 80 % of cases, when inside the period; 10 % of those
            // are partial. The probability is drawn only when the date falls inside the period.
            const QDateTime cobro = Despues(o.factura.fecha, 0, 45);
            if (Ocurre(cobro) && azar_.Prob(0.8)) Cobranza(o.factura, cobro, azar_.Prob(0.1));
        }
    }
}

ResumenDemo Generador::Ejecutar() {
    // The engine's dialect says whether the program's schema exists for it, and how to prepare and
    // tune the load.
    const Dialecto& dialecto = DialectoDe(motor_);
    if (!dialecto.EsquemaDelPrograma())
        LanzarErrorRuntime(ErrPropio, QStringLiteral("Los datos de demostración se cargan sólo en SQLite o PostgreSQL"),
                           QStringLiteral("GenerarDemo"));
    // The engine's settings for a load (SQLite: a larger page cache), put
    // back after it.
    QStringList despues;
    // Runs the preparation statements now; the statements that undo them come back in despues.
    for (const QString& s : dialecto.PrepararCarga(db_, despues)) EjecutarDirecto(db_, s);
    // Runs the undo statements when Ejecutar leaves, after the commit or after the rollback when
    // an exception unwinds, ignoring their results.
    struct Restaurar {
        QSqlDatabase db;
        QStringList sentencias;
        ~Restaurar() {
            for (const QString& s : sentencias) QSqlQuery(db).exec(s);
        }
    } restaurar{db_, despues};
    // Everything below runs in one transaction; a failure anywhere rolls it all back.
    if (!db_.transaction())
        LanzarErrorRuntime(ErrPropio, QStringLiteral("No se pudo abrir la transacción"), QStringLiteral("GenerarDemo"));
    // A big load goes faster into tables without indexes, made once at the end.
    const bool sinIndices = op_.ordenes >= 5000;
    try {
        // From 5000 orders up, the first set of index statements runs before any row and the
        // second set after the flush.
        if (sinIndices)
            for (const QString& s : SentenciasIndices(motor_, false)) EjecutarDirecto(db_, s);
        Progreso(QStringLiteral("Tablas maestras"));
        Maestros();
        PlanDeCuentas();
        Configuracion();
        // Orders are numbered from 1, which OrdenDeTrabajo's every-twelfth purchase relies on.
        for (long n = 1; n <= op_.ordenes; ++n) {
            OrdenDeTrabajo(n);
            // Reports progress every 10000 orders.
            if (n % 10000 == 0) Progreso(QStringLiteral("%1 órdenes de trabajo").arg(n));
        }
        // The fixed vouchers follow the orders, so in each book their numbers come after the
        // orders' numbers.
        Diferencias();
        ComprobantesGrandes();
        FacturaConTodoSuIva();
        // Placed after every voucher numbered in its books, so the last numbers it records are
        // final.
        Talonarios();
        {
            auto& e = Ins("MV_EJERCICIOS", {"Periodo", "[FECHA DESDE]", "[FECHA HASTA]", "DESCRIPCION"});
            // One fiscal year per calendar year of the period.
            for (int anio = op_.desde.year(); anio <= op_.hasta.year(); ++anio) {
                e << anio << QDate(anio, 1, 1) << QDate(anio, 12, 31) << QStringLiteral("Ejercicio %1").arg(anio);
                e.Fin();
            }
            auto& c = Ins("TA_COTIZACION", {"FECHA_HORA", "MONEDA1", "MONEDA2"});
            // The exchange rate starts at 1.180,00 and moves weekly by −4,00 to +16,00.
            qint64 dolar = 118000;  // cents
            for (QDate d = op_.desde; d <= op_.hasta; d = d.addDays(7)) {
                dolar += azar_.Entre(-400, 1600);
                c << Momento(d, 10, 0) << Importe{10000} << Cent(dolar);
                c.Fin();
            }
        }
        // Last: the action row of a voucher draws from the random generator.
        CompraConRecargoEInternos();
        // Empties every insert in key order and adds up the rows written.
        for (auto& [nombre, ins] : inserciones_) {
            ins->Vaciar();
            resumen_.filas += ins->Filas();
        }
        // Destroys the inserts before the index statements and the commit.
        inserciones_.clear();
        if (sinIndices) {
            Progreso(QStringLiteral("Índices"));
            for (const QString& s : SentenciasIndices(motor_, true)) EjecutarDirecto(db_, s);
        }
        if (!db_.commit())
            LanzarErrorRuntime(ErrPropio, QStringLiteral("No se pudo confirmar la transacción"),
                               QStringLiteral("GenerarDemo"));
    } catch (...) {
        // Drops the pending inserts before the rollback, then rethrows to the caller.
        inserciones_.clear();
        db_.rollback();
        throw;
    }
    // Statistics for the planner after the load.
    EjecutarDirecto(db_, dialecto.ActualizarEstadisticas());
    // The counts of vouchers, orders and rows.
    return resumen_;
}

}  // namespace

// Entry point: a new generator per call, so numbering, caches and the random stream start afresh.
ResumenDemo GenerarDemo(clsDatos& datos, const OpcionesDemo& opciones) {
    Generador g(datos, opciones);
    return g.Ejecutar();
}

// Adds a TIMEOUT setting of 360 in group BaseDeDatos to TA_CONFIGURACION and empties the insert at
// once; it opens no transaction of its own.
void GenerarDemoEstadisticas(clsDatos& datos) {
    QSqlDatabase db = datos.BaseQt();
    Insercion t(db, datos.MotorActual(), QStringLiteral("TA_CONFIGURACION"),
                {"CLAVE", "VALOR", "ValorAux", "Grupo", "PoliticaNegocio"});
    t << "TIMEOUT"
      << "360" << QString() << "BaseDeDatos" << false;
    t.Fin();
    t.Vaciar();
}

ResumenDemo GenerarDatosBenchmark(clsDatos& datos, long ordenes, quint64 semilla) {
    // Creates the schema first, then loads with the given order count and seed; every other option
    // keeps its default.
    CrearEsquema(datos);
    OpcionesDemo op;
    op.ordenes = ordenes;
    op.semilla = semilla;
    return GenerarDemo(datos, op);
}

}  // namespace lumbra::db
