#include "workorders/busqueda/LlenadoOrdenes.h"

#include "frame/Formato.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/grilla/TextosRepetidos.h"
#include "workorders/busqueda/ConsultasOrden.h"
#include "workorders/busqueda/EventosGrilla.h"
#include "workorders/busqueda/TextoFechas.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace lumbra {

namespace {

bool EsSum(const QString& nombre) { return nombre.left(4).compare(QLatin1String("SUM_"), Qt::CaseInsensitive) == 0; }

// Whether field `i` holds dates: by its type, or by the value of the record
// the columns are laid out on (an engine may hand dates back as text).
bool EsCampoFecha(Recordset& rs, int i) {
    const int tipo = rs.TipoCampo(i);
    if (tipo == 7 || tipo == 135) return true;  // date, date and time
    const QVariant v = rs.ValorCampoCrudo(i);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return true;
    QDate dia;
    QTime hora;
    return v.typeId() == QMetaType::QString && LeerFechaIso(v.toString(), dia, hora);
}

const QStringList& CamposImporte() {
    static const QStringList l{QStringLiteral("ImporteInsumos"), QStringLiteral("ImporteServicios"),
                               QStringLiteral("ImporteOtrosConceptos"), QStringLiteral("InsumosPanol")};
    return l;
}
const QStringList& ColumnasTotales() {
    static const QStringList l{QStringLiteral("ImporteInsumos"), QStringLiteral("ImporteServicios"),
                               QStringLiteral("ImporteOtrosConceptos"), QStringLiteral("InsumosPanol"),
                               QStringLiteral("Facturado")};
    return l;
}

// What the last write of a row puts into one column, and the looks that the
// earlier writes of the same row left on it (a later write replaces the text
// of a cell, not its bold or colours).
enum class Escritura { Nada, NroFactura, IdComprobante, Facturado, Importe, Otro, UltimoEstado, Marca, FechaFactura };
struct Columna {
    Escritura que = Escritura::Nada;
    int campo = -1;
    bool negrita = false;
    bool estado = false;  // painted with the last state's colour
};

// The writes of a row, worked out once from the headers: for every field in
// the result's order, every column whose header names it (the "SUM_" marks
// under the column of their code, the last state under its column), and the
// invoice date after each field into the column headed "FH_Factura".
std::vector<Columna> PlanFila(const GrillaFlex& g, const QStringList& nombres) {
    const int cols = g.Cols();
    std::vector<Columna> plan(static_cast<size_t>(cols));
    QStringList encabezados;
    for (int c = 0; c < cols; ++c) encabezados << g.TextMatrix(0, c).trimmed();
    const int fechaFactura = ColumnaFechaFactura;
    auto escribir = [&](int c, Escritura que, int campo) {
        Columna& k = plan[size_t(c)];
        k.que = que;
        k.campo = campo;
        if (que == Escritura::NroFactura || que == Escritura::IdComprobante || que == Escritura::UltimoEstado)
            k.negrita = true;
        if (que == Escritura::UltimoEstado) k.estado = true;
    };
    for (int i = 0; i < nombres.size(); ++i) {
        const QString nombre = nombres[i].trimmed();
        if (!EsSum(nombres[i])) {
            Escritura que = Escritura::Otro;
            if (IgualTexto(nombre, QStringLiteral("NroFactura")))
                que = Escritura::NroFactura;
            else if (IgualTexto(nombre, QStringLiteral("IDCOMPROBANTE")))
                que = Escritura::IdComprobante;
            else if (IgualTexto(nombre, QStringLiteral("Facturado")))
                que = Escritura::Facturado;
            else if (Utilidades().EnLista(nombre, CamposImporte()))
                que = Escritura::Importe;
            for (int c = 0; c < cols; ++c) {
                if (IgualTexto(encabezados[c], nombre))
                    escribir(c, que, i);
                else if (IgualTexto(encabezados[c], QLatin1String(encabezados::UltimoEstado)))
                    escribir(c, Escritura::UltimoEstado, i);
            }
        } else {
            const QString codigo = nombres[i].mid(4).trimmed();
            for (int c = 0; c < cols; ++c)
                if (IgualTexto(encabezados[c], codigo)) escribir(c, Escritura::Marca, i);
        }
        // The invoice date goes to column 13, taken by its number (the header
        // step titles it "FH_Factura"), whatever field carries that name too.
        if (fechaFactura < cols) escribir(fechaFactura, Escritura::FechaFactura, -1);
    }
    return plan;
}

// The tag of a row waiting for its lookups: never the same twice in the
// process, so a row left by an earlier search is never taken for one.
long NuevaEtiqueta() {
    static long ultima = 0;
    return ++ultima;
}

// The amount of a cell for the totals, as ValorMoneda reads it. The cells of
// the amount columns hold plain numbers ("1234,5", "-3", "0,00"), read here
// directly; anything else goes through ValorMoneda.
Moneda ImporteCelda(const QString& t) {
    if (t.isEmpty()) return Moneda();
    const QChar sep = Regional().SeparadorDecimal;
    qsizetype i = 0;
    const bool negativo = t[0] == QLatin1Char('-');
    if (negativo) ++i;
    std::int64_t entero = 0;
    int digitos = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitos) {
        if (digitos > 14) return ValorMoneda(t);
        entero = entero * 10 + (t[i].unicode() - '0');
    }
    if (digitos == 0) return ValorMoneda(t);
    std::int64_t fraccion = 0;
    int decimales = 0;
    if (i < t.size() && t[i] == sep) {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++decimales) {
            if (decimales >= 4) return ValorMoneda(t);
            fraccion = fraccion * 10 + (t[i].unicode() - '0');
        }
        if (decimales == 0) return ValorMoneda(t);
    }
    if (i != t.size()) return ValorMoneda(t);
    for (int k = decimales; k < 4; ++k) fraccion *= 10;
    const std::int64_t v = entero * Moneda::Escala + fraccion;
    return Moneda::DesdeDiezmilesimos(negativo ? -v : v);
}

// Whether the text of a state-mark field, trimmed, is "0". Whole numbers and
// texts answer from the value itself (every mark of every row passes here);
// any other value through its text.
bool MarcaEnCero(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt: return v.toLongLong() == 0;
        case QMetaType::ULongLong: return v.toULongLong() == 0;
        case QMetaType::QString: return QStringView(*static_cast<const QString*>(v.constData())).trimmed() == u"0";
        default: return TextoDato(v).trimmed() == QLatin1String("0");
    }
}

}  // namespace

// ---------------------------------------------------------------------------

void EncabezadoOrdenes(Recordset& rs, GrillaFlex& g, const InterfazCarga& ui) {
    EncabezadoCampos(rs, g, ui);
    EncabezadoFechaFactura(g, ui);
    EncabezadoUltimoEstado(g, ui);
}

void EncabezadoCampos(Recordset& rs, GrillaFlex& g, const InterfazCarga& ui) {
    const int campos = rs.FieldCount();
    g.Clear();
    g.SetRows(2);
    g.SetCols(campos + 2);
    int columna = 0;
    bool saltar = false;
    for (int i = 0; i < campos; ++i) {
        const QString nombre = rs.NombreCampo(i);
        if (EsSum(nombre)) {
            g.SetColWidth(columna, ui.X(1));
            g.SetTextMatrix(0, columna, nombre);
            continue;
        }
        const QString t = nombre.trimmed();
        ui.LlamarEstado(QStringLiteral("Cargando ") + t);
        int destino = columna;
        int ancho = 0;
        if (IgualTexto(t, QStringLiteral("idcomprobante")) || IgualTexto(t, QStringLiteral("NroFactura"))) {
            ancho = ui.X(14, true);  // the rows write these keys in bold
        } else if (IgualTexto(t, QStringLiteral("fecha")) || IgualTexto(t, QStringLiteral("fechaestinicio")) ||
                   IgualTexto(t, QStringLiteral("cuenta")) || IgualTexto(t, QStringLiteral("facturado"))) {
            ancho = ui.X(10);
        } else if (IgualTexto(t, QStringLiteral("InsumosPanol"))) {
            destino = columna + 1;
            ancho = ui.X(10);
            saltar = true;
        } else if (t.isEmpty()) {
            ancho = 0;
        } else {
            ancho = ui.X(rs.Fields(i).ActualSize());
        }
        // A column of dates shows a date with its time of day whole.
        if (ancho > 0 && EsCampoFecha(rs, i)) ancho = std::max(ancho, ui.AnchoFecha());
        g.SetColWidth(destino, ancho);
        g.SetTextMatrix(0, destino, nombre);
        columna += saltar ? 2 : 1;
        saltar = false;
    }
}

void EncabezadoFechaFactura(GrillaFlex& g, const InterfazCarga& ui) {
    g.SetColWidth(ColumnaFechaFactura, std::max(ui.X(18), ui.AnchoFecha()));
    g.SetTextMatrix(0, ColumnaFechaFactura, QString::fromLatin1(encabezados::FechaFactura));
}

void EncabezadoUltimoEstado(GrillaFlex& g, const InterfazCarga& ui) {
    g.SetColWidth(g.Cols() - 1, 2 * ui.X(18, true));  // the last states are bold
    g.SetTextMatrix(0, g.Cols() - 1, QString::fromLatin1(encabezados::UltimoEstado));
}

void AsignarOrdinal(GrillaFlex& g, int ultimaFila) {
    if (ultimaFila < 0) ultimaFila = g.Rows() - 1;
    PasoSilencioso([&] { g.SetColorFondoFilas(2, ultimaFila, 2, 1, g.Cols() - 2, colores::CaraBoton); });
    PasoSilencioso([&] {
        if (g.Row() == 0) g.SetRow(1);
    });
}

// The leading number of the header as the suite reads numbers out of text
// (blanks skipped: "0010" is 10, "12AB" 12, "   1" 1).
bool EsEncabezadoEstado(const QString& e) { return e.size() == 4 && Val(e) > 0; }

QString EncabezadoEstado(const QString& e, const QString& descripcion) {
    return e.trimmed() + QLatin1Char(' ') + descripcion + QStringLiteral("* ") + Utilidades().FormatoCodigo(e, 4);
}

// ---------------------------------------------------------------------------

namespace {

// One load of the work-order grid, in the order it runs: for each record the
// progress shown, the bulk reads of the lookups, the invoice (and whether
// the work order stays), the row written; then the rows still waiting for
// their lookups, the totals row and the finishing steps. An error whose
// answer ends the search leaves the load as it stands (Abandonada).
class LlenadoOrdenes {
public:
    LlenadoOrdenes(clsDatos& datos, Recordset& rs, GrillaFlex& g, const ConsultaBusqueda& consulta, int opcionOrdenes,
                   const InterfazCarga& ui, ControlErrores& h, LecturaAnticipada* anticipada);
    // The lookups read in bulk are let go away from the window: freeing a
    // hundred thousand answers would hold it up after the load.
    ~LlenadoOrdenes() { DesecharAparte(std::move(propias_)); }
    Q_DISABLE_COPY(LlenadoOrdenes)

    ResultadoCarga Ejecutar();

private:
    // What a record's step tells the loop.
    enum class Continuacion { Seguir, Abortar, Abandonar };

    // What a row shows of its lookups.
    struct Busquedas {
        QString numeroFactura;
        ConsultasOrden::Factura factura;
        ConsultasOrden::Estado estado;
        bool estadoLeido = false;
    };
    // A row written before the bulk read beside the query was ready, found
    // again by the tag it carries in the grid (RowData): rows may move before
    // their lookups come.
    struct Pendiente {
        long etiqueta;
        bool repetida;
        QString numeroFactura, id, tc, idCrudo;
    };

    Continuacion Registro();
    void MostrarAvance();
    Continuacion LecturaEnBloque(bool sinBusquedas);
    bool BuscarFactura(Busquedas& b, bool& saltar, bool sinBusquedas);
    bool EscribirFila(Busquedas& b, bool sinBusquedas);
    bool Encabezados();
    // Room for every record, the header and the totals row, once their
    // number is known.
    void ReservarFilas() {
        if (total_.Total() > 0) g_.ReservarFilas(int(std::min<long>(total_.Total(), 1 << 24)) + 3);
    }
    void Escribir(int fila, bool repetida, Busquedas& b, bool conRegistro, bool conBusquedas,
                  const std::function<ConsultasOrden::Estado()>& leerEstado);
    bool Completar(bool esperar);
    QHash<long, int> FilasPendientes() const;
    void MarcarSinCargar();
    bool Terminar();

    // The text of the record's field `campo` as column `columna` shows it:
    // TextoDato's, trimmed, kept once per column. Dates are read as the
    // engine keeps them, and a text value that is not a date is trimmed in
    // place, without copies.
    QString TextoCampo(int columna, int campo) {
        const QVariant v = rs_.ValorCampoCrudo(campo);
        if (v.typeId() == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(v.constData());
            QDate dia;
            QTime hora;
            if (!LeerFechaIso(s, dia, hora)) return repetidos_.CompartirSinBlancos(columna, s);
            return repetidos_.Compartir(columna, TextoDiaHora(dia, hora).trimmed());
        }
        return repetidos_.Compartir(columna, TextoDato(v).trimmed());
    }
    // A field the rows read and the result lacks fails like reading it by name.
    QVariant Valor(int i, const char* nombre) {
        if (i < 0)
            LanzarErrorRuntime(ErrElementoNoEncontrado, QString::fromLatin1(nombre), QStringLiteral("ADODB.Recordset"));
        return rs_.ValorCampo(i);
    }

    clsDatos& datos_;
    Recordset& rs_;
    GrillaFlex& g_;
    int opcionOrdenes_;
    const InterfazCarga& ui_;
    ControlErrores& h_;
    LecturaAnticipada* anticipada_;

    ResultadoCarga r_;
    std::unique_ptr<ConsultasOrden> propias_;
    ConsultasOrden& consultas_;
    Turno turno_;
    const QString& desde_;
    const QString& hasta_;
    bool hayLimites_;
    bool todas_;  // a search without condition lists every work order
    TotalCarga total_;
    int campos_ = 0;
    QStringList nombres_;
    int iTC_ = -1, iId_ = -1, iNroFactura_ = -1;

    int contadorFilas_ = 1;
    QString claveActual_, clavePrevia_;
    std::vector<Columna> plan_;
    QString ultimoCampo_;
    bool abortoVisible_ = false;
    bool bloqueFallido_ = false;
    bool diferir_ = false;
    std::vector<Pendiente> pendientes_;
    std::vector<char> sinCargar_;  // by column: a cell marked as not loaded

    // The totals of the amount columns, kept while their cells are written:
    // the totals row then costs nothing at the end, after an abort too. A
    // column with a cell that cannot be read as an amount is summed at the
    // end instead (where the reading fails as the finishing step's).
    std::vector<char> esTotal_;
    std::vector<char> totalValido_;
    std::vector<Moneda> totales_;
    // The descriptions of the state columns' codes, looked up as soon as the
    // columns are known, with the same lookups the finishing step makes; a
    // lookup that fails then is made again there.
    QHash<int, QString> descripciones_;
    // The texts that repeat down a column, kept once.
    TextosRepetidos repetidos_;
    // The last state's colour as last read from its text.
    QString textoColor_;
    ColorVB color_ = 0;
};

LlenadoOrdenes::LlenadoOrdenes(clsDatos& datos, Recordset& rs, GrillaFlex& g, const ConsultaBusqueda& consulta,
                               int opcionOrdenes, const InterfazCarga& ui, ControlErrores& h,
                               LecturaAnticipada* anticipada)
    : datos_(datos),
      rs_(rs),
      g_(g),
      opcionOrdenes_(opcionOrdenes),
      ui_(ui),
      h_(h),
      anticipada_(anticipada),
      propias_(std::make_unique<ConsultasOrden>(datos)),
      consultas_(*propias_),
      turno_(ui.IntervaloMs),
      desde_(consulta.FacturaDesde),
      hasta_(consulta.FacturaHasta),
      hayLimites_(!consulta.FacturaDesde.isEmpty() || !consulta.FacturaHasta.isEmpty()),
      todas_(consulta.Condicion.trimmed().isEmpty()),
      // The number of records, for the bar's "n de N": PostgreSQL has read
      // the whole result already, other engines count it beside the reading.
      // A count that cannot be had leaves the caption with the records read.
      total_(&datos, rs) {
    campos_ = rs_.FieldCount();
    for (int i = 0; i < campos_; ++i) nombres_ << rs_.NombreCampo(i);
    auto indice = [&](const char* nombre) { return rs_.IndiceCampo(QString::fromLatin1(nombre)); };
    iTC_ = indice("TC");
    iId_ = indice("IdComprobante");
    iNroFactura_ = indice("NroFactura");

    // While a bulk read made beside the query is still running, and when no
    // row can be left out by its lookups (no invoice filter), the rows are
    // written without their lookups, which are added when the read is ready:
    // the database works on both at once.
    diferir_ = anticipada_ && !hayLimites_ && opcionOrdenes_ != 3;
}

ResultadoCarga LlenadoOrdenes::Ejecutar() {
    while (!rs_.Eof()) {
        const Continuacion p = Registro();
        if (p == Continuacion::Abortar) {
            r_.Abortada = true;
            break;
        }
        if (p == Continuacion::Abandonar) {
            r_.Abandonada = true;
            break;
        }
    }

    // Rows written before the bulk read was ready get their lookups now,
    // after an abort too: the read started with the query and is nearly
    // done, and the rows shown are to be whole. A close of the window, or an
    // error whose answer ends the load, stops the read instead of waiting
    // for it, and those rows are marked as not loaded; the rows read so far
    // then end as an abort leaves them.
    if (!r_.Abandonada && !ui_.EstaCerrando() && !Completar(true)) r_.Abandonada = true;
    MarcarSinCargar();
    if (r_.Abandonada) h_.Reanudar();
    Terminar();
    return r_;
}

LlenadoOrdenes::Continuacion LlenadoOrdenes::Registro() {
    ++r_.Leidos;
    MostrarAvance();
    if (ui_.EstaCancelado()) return Continuacion::Abortar;

    // The bulk read made beside the query: taken when it is ready; rows
    // that cannot wait for it wait here (serving the window).
    const bool habiaLectura = anticipada_ != nullptr;
    if (anticipada_ && !Completar(!diferir_)) return Continuacion::Abandonar;
    // An abort while waiting for the read ends the load here.
    if (habiaLectura && !anticipada_ && ui_.EstaCancelado()) return Continuacion::Abortar;
    const bool sinBusquedas = anticipada_ != nullptr;
    const Continuacion bloque = LecturaEnBloque(sinBusquedas);
    if (bloque != Continuacion::Seguir) return bloque;

    // The invoice, and whether the work order stays.
    bool saltar = false;
    Busquedas b;
    if (!BuscarFactura(b, saltar, sinBusquedas)) return Continuacion::Abandonar;
    if (!saltar) {
        if (!EscribirFila(b, sinBusquedas)) return Continuacion::Abandonar;
        ++r_.Filas;
    }
    if (!PasoControladoGrilla(h_, [&] { rs_.MoveNext(); })) return Continuacion::Abandonar;
    return Continuacion::Seguir;
}

// Served by time: the window's events, the bar, the abort button (once) and
// the field being loaded.
void LlenadoOrdenes::MostrarAvance() {
    if (!turno_.Toca()) return;
    ui_.LlamarBombear();
    // A count made aside: waited for a moment at the first record; the
    // grid's room is reserved when it comes after the columns.
    const bool llego = total_.Tomar(r_.Leidos == 1 ? ui_.EsperaTotalMs : 0, [&] {
        if (turno_.Toca()) ui_.LlamarBombear();
    });
    if (llego && !plan_.empty()) ReservarFilas();
    if (!total_.Pendiente()) {
        const Avance a = CalcularAvance(r_.Leidos, total_.Total());
        ui_.LlamarProgreso(a.Porcentaje, a.Texto);
    }
    if (!abortoVisible_) {
        ui_.LlamarAbortar(true);
        abortoVisible_ = true;
    }
    if (!ultimoCampo_.isEmpty()) ui_.LlamarEstado(QStringLiteral("Cargando ") + ultimoCampo_);
}

// Past the first rows, or at once for a search of every work order, the rest
// of the lookups come from bulk reads.
LlenadoOrdenes::Continuacion LlenadoOrdenes::LecturaEnBloque(bool sinBusquedas) {
    if (sinBusquedas || consultas_.EnBloque() || bloqueFallido_ ||
        !(todas_ || r_.Leidos > ConsultasOrden::UmbralBloque))
        return Continuacion::Seguir;
    QString tc = QStringLiteral("OT");
    PasoSilencioso([&] {
        const QString t = TextoDato(Valor(iTC_, "TC")).trimmed();
        if (!t.isEmpty()) tc = t;
    });
    // The bulk read serves the window like the rows do.
    auto servir = [&] {
        if (turno_.Toca()) ui_.LlamarBombear();
        return !ui_.EstaCancelado();
    };
    // A bulk read that fails asks nobody: the rows go on asking one by one,
    // and a row that needs what the read could not read meets the failure in
    // its own lookup, where the operator is asked.
    bool leido = false;
    try {
        leido = consultas_.LeerEnBloque(tc, servir);
    } catch (const ErrorLibreria& e) { AnotarErrorLog(e, QStringLiteral("LecturaEnBloque")); } catch (...) {
    }
    if (!leido) {
        if (ui_.EstaCancelado()) return Continuacion::Abortar;
        // The failure was passed over: the rows go on asking one by one, and
        // the bulk read is not tried again.
        bloqueFallido_ = true;
    }
    return Continuacion::Seguir;
}

// The invoice in three steps, each under the search's error handling: the
// number the work order carries, the one of its first delivery note, and
// the invoice voucher with the date bounds. A lookup passed over leaves its
// answer empty and the bounds still apply: a work order without an invoice
// number found is left out when a bound is given.
bool LlenadoOrdenes::BuscarFactura(Busquedas& b, bool& saltar, bool sinBusquedas) {
    b = Busquedas();
    if (!PasoControladoGrilla(h_, [&] {
            b.numeroFactura = TextoDato(Valor(iNroFactura_, "NroFactura"));
            if (opcionOrdenes_ == 3 && b.numeroFactura.isEmpty()) saltar = true;
        }))
        return false;
    if (saltar || sinBusquedas) return true;
    if (b.numeroFactura.isEmpty() && !PasoControladoGrilla(h_, [&] {
            b.numeroFactura = consultas_.FacturaPorRemito(TextoDato(Valor(iId_, "IdComprobante")).trimmed());
        }))
        return false;
    if (b.numeroFactura.isEmpty()) {
        if (hayLimites_) saltar = true;
        return true;
    }
    return PasoControladoGrilla(h_, [&] {
        b.factura = consultas_.FacturaFC(b.numeroFactura);
        if (b.factura.Hallada && hayLimites_ && !WhereFecha(b.factura.Fecha.trimmed(), hasta_, desde_)) saltar = true;
    });
}

// The columns, on the first row kept, then the row: a repeated work order
// (the same type and number as the row above) leaves its amounts blank.
bool LlenadoOrdenes::EscribirFila(Busquedas& b, bool sinBusquedas) {
    if (contadorFilas_ == 1 && !Encabezados()) return false;
    ++contadorFilas_;
    if (!PasoControladoGrilla(h_, [&] { g_.SetRows(contadorFilas_); })) return false;
    bool repetida = false;
    // The type and number of the work order, read once for the row when
    // they can be (a failure passed over here is met again where they are
    // needed).
    QString tc, id;
    bool leidos = false;
    if (!PasoControladoGrilla(h_, [&] {
            clavePrevia_ = claveActual_;
            tc = TextoDato(Valor(iTC_, "TC"));
            id = TextoDato(Valor(iId_, "IdComprobante"));
            leidos = true;
            claveActual_ = tc + id;
            repetida = IgualTexto(claveActual_, clavePrevia_);
        }))
        return false;
    auto tipo = [&] { return leidos ? tc : TextoDato(Valor(iTC_, "TC")); };
    auto numero = [&] { return leidos ? id : TextoDato(Valor(iId_, "IdComprobante")); };
    const int fila = contadorFilas_ - 1;
    return PasoControladoGrilla(h_, [&] {
        if (sinBusquedas) {
            Escribir(fila, repetida, b, true, false, {});
            const long etiqueta = NuevaEtiqueta();
            g_.SetRowData(fila, etiqueta);
            const QString n = numero();
            pendientes_.push_back(Pendiente{etiqueta, repetida, b.numeroFactura, n.trimmed(), tipo(), n});
        } else {
            Escribir(fila, repetida, b, true, true, [&] { return consultas_.UltEstado(tipo(), numero()); });
        }
    });
}

// Three steps: with fewer than twelve fields, the invoice date's column 13
// does not exist, and ignoring that still titles the last state's column.
bool LlenadoOrdenes::Encabezados() {
    if (!PasoControladoGrilla(h_, [&] { EncabezadoCampos(rs_, g_, ui_); }) ||
        !PasoControladoGrilla(h_, [&] { EncabezadoFechaFactura(g_, ui_); }) ||
        !PasoControladoGrilla(h_, [&] { EncabezadoUltimoEstado(g_, ui_); }))
        return false;
    plan_ = PlanFila(g_, nombres_);
    ReservarFilas();
    const int cols = g_.Cols();
    esTotal_.assign(size_t(cols), 0);
    totalValido_.assign(size_t(cols), 1);
    totales_.assign(size_t(cols), Moneda());
    descripciones_.clear();
    for (int c = 0; c < cols; ++c) {
        const QString e = g_.TextMatrix(0, c);
        esTotal_[size_t(c)] = Utilidades().EnLista(e.trimmed(), ColumnasTotales());
        if (EsEncabezadoEstado(e))
            PasoSilencioso([&] {
                descripciones_.insert(
                    c, datos_.BuscarValor(QStringLiteral("V_TA_STATUS"), e.trimmed(), QStringLiteral("DESCRIPCION"),
                                          QStringLiteral("CodigoEstado"), 8, QString(), true, false));
            });
    }
    for (int i = campos_ - 1; i >= 0; --i)
        if (!EsSum(nombres_[i])) {
            ultimoCampo_ = nombres_[i];
            break;
        }
    return true;
}

// Writes a row from the record standing in the result (`conRegistro`) and
// from its lookups (`conBusquedas`); a column goes with the part its last
// write belongs to. The last state's colour starts afresh on every row.
void LlenadoOrdenes::Escribir(int fila, bool repetida, Busquedas& b, bool conRegistro, bool conBusquedas,
                              const std::function<ConsultasOrden::Estado()>& leerEstado) {
    QString colorEstado;
    for (int c = 0; c < int(plan_.size()); ++c) {
        const Columna& k = plan_[size_t(c)];
        if (k.que == Escritura::Nada) continue;
        const bool deBusqueda = k.que == Escritura::NroFactura || k.que == Escritura::Facturado ||
                                k.que == Escritura::FechaFactura || k.que == Escritura::UltimoEstado;
        if (deBusqueda ? !conBusquedas : !conRegistro) continue;
        QString texto;
        switch (k.que) {
            case Escritura::NroFactura: texto = b.numeroFactura; break;
            case Escritura::IdComprobante:
            case Escritura::Otro: texto = TextoCampo(c, k.campo); break;
            case Escritura::Facturado: texto = repetida ? QString() : b.factura.Importe; break;
            case Escritura::Importe:
                if (!repetida) texto = TextoCampo(c, k.campo);
                break;
            case Escritura::Marca:
                texto = MarcaEnCero(rs_.ValorCampoCrudo(k.campo)) ? QStringLiteral(" ") : QStringLiteral("X");
                break;
            case Escritura::FechaFactura:
                texto = b.numeroFactura.isEmpty() || !b.factura.Hallada ? QString() : b.factura.Fecha;
                break;
            case Escritura::UltimoEstado:
            case Escritura::Nada: break;
        }
        if (k.estado) {
            if (!b.estadoLeido) {
                b.estado = leerEstado ? leerEstado() : ConsultasOrden::Estado();
                b.estadoLeido = true;
            }
            colorEstado = b.estado.Hallado ? b.estado.Color : QString();
            if (colorEstado.isEmpty()) colorEstado = QStringLiteral("0");
        }
        if (k.que == Escritura::UltimoEstado) texto = b.estado.Texto;
        Moneda cambio;
        bool sumar = size_t(c) < esTotal_.size() && esTotal_[size_t(c)] && totalValido_[size_t(c)];
        if (sumar) {
            try {
                cambio = ImporteCelda(texto) - ImporteCelda(g_.TextMatrix(fila, c));
            } catch (...) {
                totalValido_[size_t(c)] = 0;
                sumar = false;
            }
        }
        g_.SetTextMatrix(fila, c, texto);
        if (sumar) totales_[size_t(c)] += cambio;
        if (k.negrita) g_.SetNegrita(fila, c, true);
        if (k.estado) {
            if (colorEstado == QLatin1String("0")) g_.SetColorTexto(fila, c, colores::Blanco);
            if (colorEstado != textoColor_) {
                color_ = ColorVBDesdeNumero(qint64(Val(colorEstado)));
                textoColor_ = colorEstado;
            }
            g_.SetColorFondo(fila, c, color_);
        }
    }
}

// Takes the bulk read beside the query when it is ready (waiting for it when
// `esperar`) and gives the rows waiting for it their lookups. False when an
// error's answer ends the search.
bool LlenadoOrdenes::Completar(bool esperar) {
    if (!anticipada_) return true;
    if (!anticipada_->Terminada()) {
        if (!esperar) return true;
        while (!anticipada_->Terminada()) {
            if (turno_.Toca()) ui_.LlamarBombear();
            // A close does not wait for the read, nor does an abort when no
            // row waits for it: the rows waiting are marked as not loaded.
            if (ui_.EstaCerrando() || (pendientes_.empty() && ui_.EstaCancelado())) {
                r_.Abortada = true;
                MarcarSinCargar();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    const bool tomada = anticipada_->Tomar(consultas_);
    anticipada_ = nullptr;
    if (pendientes_.empty()) return true;
    // When the read beside the query failed, the rows waiting for it read
    // the tables here (or, failing that too, ask one by one); after an abort
    // they read nothing more, which the window could not stop, and are
    // marked as not loaded.
    if (!tomada && r_.Abortada) {
        MarcarSinCargar();
        return true;
    }
    if (!tomada) {
        PasoSilencioso([&] { consultas_.LeerEnBloque(QStringLiteral("OT")); });
        bloqueFallido_ = !consultas_.EnBloque();
    }
    // Each row is found by its tag, wherever it stands now.
    const QHash<long, int> filas = FilasPendientes();
    for (size_t i = 0; i < pendientes_.size(); ++i) {
        const Pendiente& p = pendientes_[i];
        const auto fila = filas.constFind(p.etiqueta);
        if (fila == filas.constEnd()) continue;
        if (!PasoControladoGrilla(h_, [&] {
                Busquedas b;
                b.numeroFactura = p.numeroFactura.isEmpty() ? consultas_.FacturaPorRemito(p.id) : p.numeroFactura;
                if (!b.numeroFactura.isEmpty()) b.factura = consultas_.FacturaFC(b.numeroFactura);
                Escribir(*fila, p.repetida, b, false, true, [&] { return consultas_.UltEstado(p.tc, p.idCrudo); });
            })) {
            // This row and the ones after it keep waiting: the caller marks
            // them as not loaded.
            pendientes_.erase(pendientes_.begin(), pendientes_.begin() + qsizetype(i));
            return false;
        }
    }
    pendientes_.clear();
    return true;
}

// The grid rows carrying a tag, by tag.
QHash<long, int> LlenadoOrdenes::FilasPendientes() const {
    QHash<long, int> filas;
    filas.reserve(qsizetype(pendientes_.size()));
    for (int f = 1; f < g_.Rows(); ++f)
        if (const long e = g_.RowData(f)) filas.insert(e, f);
    return filas;
}

// The rows still waiting for the bulk read when the window closes, or an
// error's answer ends the load, before it (the read is stopped), and those
// whose own lookup failed so: each lookup cell says it was not loaded, except
// the invoice number the work order carries itself and the blank invoiced
// amount of a repeated row.
void LlenadoOrdenes::MarcarSinCargar() {
    if (anticipada_) {
        anticipada_->Cancelar();
        anticipada_ = nullptr;
    }
    if (pendientes_.empty()) return;
    const QHash<long, int> filas = FilasPendientes();
    const QString marca = QString::fromLatin1(TextoSinCargar);
    sinCargar_.assign(plan_.size(), 0);
    for (const Pendiente& p : pendientes_) {
        const auto fila = filas.constFind(p.etiqueta);
        if (fila == filas.constEnd()) continue;
        PasoSilencioso([&] {
            for (int c = 0; c < int(plan_.size()); ++c) {
                const Columna& k = plan_[size_t(c)];
                QString texto;
                if (k.que == Escritura::NroFactura)
                    texto = p.numeroFactura.isEmpty() ? marca : p.numeroFactura;
                else if (k.que == Escritura::Facturado)
                    texto = p.repetida ? QString() : marca;
                else if (k.que == Escritura::FechaFactura || k.que == Escritura::UltimoEstado)
                    texto = marca;
                else
                    continue;
                g_.SetTextMatrix(*fila, c, texto);
                if (k.negrita) g_.SetNegrita(*fila, c, true);
                if (texto == marca) sinCargar_[size_t(c)] = 1;
            }
        });
        ++r_.SinCargar;
    }
    pendientes_.clear();
}

// The totals row below the rows written (added before the shading, which
// stops above it), then the finishing steps: after the last record, after an
// abort, or at once for an empty result. False when one's error ended it.
bool LlenadoOrdenes::Terminar() {
    const int filasDatos = g_.Rows();
    if (!PasoControladoGrilla(h_, [&] { g_.SetRows(filasDatos + 1); })) {
        r_.Abandonada = true;
        return false;
    }
    bool sigue = true;
    auto paso = [&](auto&& f) {
        if (!PasoControladoGrilla(h_, f)) sigue = false;
        if (!sigue) r_.Abandonada = true;
        return sigue;
    };
    ui_.LlamarEstado(QString());
    ui_.LlamarProgreso(100, QString());
    ui_.LlamarEspera(QStringLiteral("Cargando..."));
    for (int c = 0; c < g_.Cols(); ++c) {
        if (!paso([&] {
                const QString e = g_.TextMatrix(0, c);
                if (!EsEncabezadoEstado(e)) return;
                const auto leida = descripciones_.constFind(c);
                const QString descripcion =
                    leida != descripciones_.constEnd()
                        ? *leida
                        : datos_.BuscarValor(QStringLiteral("V_TA_STATUS"), e.trimmed(), QStringLiteral("DESCRIPCION"),
                                             QStringLiteral("CodigoEstado"), 8, QString(), true, false);
                g_.SetTextMatrix(0, c, EncabezadoEstado(e, descripcion));
            }))
            return false;
    }
    if (!paso([&] {
            g_.SetBackColor(colores::Blanco);
            AsignarOrdinal(g_, filasDatos - 1);
        }))
        return false;
    ui_.LlamarEspera(QStringLiteral("Valorizando..."));
    const int filaTotales = g_.Rows() - 1;
    for (int c = 0; c < g_.Cols(); ++c) {
        if (!paso([&] {
                const QString e = g_.TextMatrix(0, c).trimmed();
                if (e.isEmpty()) g_.SetColWidth(c, 0);
                if (Utilidades().EnLista(e, ColumnasTotales())) {
                    // A column with cells not loaded has no total to give.
                    const bool incompleta = size_t(c) < sinCargar_.size() && sinCargar_[size_t(c)];
                    Moneda total;
                    if (!incompleta && size_t(c) < esTotal_.size() && esTotal_[size_t(c)] && totalValido_[size_t(c)])
                        total = totales_[size_t(c)];
                    else if (!incompleta)
                        for (int fila = 1; fila <= g_.Rows() - 2; ++fila) total += ImporteCelda(g_.TextMatrix(fila, c));
                    g_.SetRow(filaTotales);
                    g_.SetCol(c);
                    g_.SetCellBackColor(colores::Amarillo);
                    g_.SetCellFontBold(true);
                    g_.SetText(incompleta ? QString::fromLatin1(TextoSinCargar) : FmtMoneda(total.Texto(), -1, false));
                    // A total wider than its column widens it: the total is
                    // shown whole.
                    const int ancho = ui_.AnchoTexto(g_.Text(), true);
                    if (ancho > g_.ColWidth(c)) g_.SetColWidth(c, ancho);
                }
            }))
            return false;
    }
    ui_.LlamarAbortar(false);
    ui_.LlamarEspera(QString());
    return true;
}

}  // namespace

ResultadoCarga LlenarOrdenes(clsDatos& datos, Recordset& rs, GrillaFlex& g, const ConsultaBusqueda& consulta,
                             int opcionOrdenes, const InterfazCarga& ui, ControlErrores& h,
                             LecturaAnticipada* anticipada) {
    return LlenadoOrdenes(datos, rs, g, consulta, opcionOrdenes, ui, h, anticipada).Ejecutar();
}

}  // namespace lumbra
