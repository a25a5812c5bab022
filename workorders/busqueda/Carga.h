// What a load of the work-order grid needs of its window: the abort flag, the
// event pump, the drawn progress bar, the status label, the abort button, the
// wait window, the width of a run of "X" letters in the window's font and the
// error reporter. The loads run on the window's thread; they poll the abort
// flag once per record and serve the window (events, bar, label) by time, so
// the cost of painting does not grow with the number of records.
#pragma once

#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

namespace lumbra {

struct InterfazCarga {
    // CancelarLectura: set by the abort button, polled once per record.
    std::function<bool()> Cancelado;
    // The window is closing (a close while the load runs, which also answers
    // Cancelado): the load stops and waits for nothing. After an abort that
    // is no close, the rows already written still get their lookups.
    std::function<bool()> Cerrando;
    // Lets the window process its pending events (repaint, the abort button).
    std::function<void()> Bombear;
    // DibujaProgreso on the progress picture: percentage 0-100 and caption; a
    // percentage of -1 is a count without a known total (caption alone).
    std::function<void(double porcentaje, const QString& texto)> Progreso;
    // LblEstado.
    std::function<void(const QString& texto)> Estado;
    // CmdAbort shown (true) or hidden (false).
    std::function<void(bool visible)> Abortar;
    // The wait window: shown (or its title changed) with a title; closed with "".
    std::function<void(const QString& titulo)> Espera;
    // Clears CancelarLectura when a load starts.
    std::function<void()> ReiniciarCancelado;
    // Width in twips of a run of n capital "X" in the window's font, rounded.
    std::function<int(int letras)> AnchoX;
    // Width in twips of a grid column that shows `texto` whole: the text in
    // the font the cells are drawn with (bold or plain) and the margins the
    // grid leaves beside it. When given, the widths of n "X" are measured
    // with it, and a totals text wider than its column widens the column.
    std::function<int(const QString& texto, bool negrita)> AnchoCelda;
    // Height in twips of the letter "M" in the window's font.
    std::function<int()> AltoM;
    // Puts an error to the operator and returns the answer (4 retry, 5 go on,
    // anything else ends the search). Default: RegistraError.
    FuncionReportar Reportar;
    // Milliseconds between two turns of the event pump while loading.
    int IntervaloMs = 25;
    // Milliseconds the first record waits for a count made aside, from the
    // count's start, so that a count that comes at once (a small result) is
    // on the bar from the start. A search counts them from its statement
    // sent: the time its first row took is deducted.
    int EsperaTotalMs = 100;

    // Null-safe calls.
    bool EstaCancelado() const { return Cancelado && Cancelado(); }
    bool EstaCerrando() const { return Cerrando && Cerrando(); }
    void LlamarBombear() const {
        if (Bombear) Bombear();
    }
    void LlamarProgreso(double p, const QString& t) const {
        if (Progreso) Progreso(p, t);
    }
    void LlamarEstado(const QString& t) const {
        if (Estado) Estado(t);
    }
    void LlamarAbortar(bool v) const {
        if (Abortar) Abortar(v);
    }
    void LlamarEspera(const QString& t) const {
        if (Espera) Espera(t);
    }
    void LlamarReiniciarCancelado() const {
        if (ReiniciarCancelado) ReiniciarCancelado();
    }
    // Width of a column of n "X" (in bold for cells drawn in bold).
    int X(int letras, bool negrita = false) const;
    // Width a column needs to show `texto` whole; 0 without AnchoCelda.
    int AnchoTexto(const QString& texto, bool negrita) const {
        return AnchoCelda && !texto.isEmpty() ? AnchoCelda(texto, negrita) : 0;
    }
    // Width a column needs to show a date with its time of day, as the loads
    // write dates (plain); 0 without AnchoCelda.
    int AnchoFecha() const;
    int M() const { return AltoM ? AltoM() : 195; }
};

// Width of n "X" when the window gives none: 120 twips a letter (8 pixels at
// 96 dots per inch).
int AnchoXPorDefecto(int letras);

// The turn of the window while a load runs: true when the interval has
// passed since the last turn (the first call is always a turn).
class Turno {
public:
    explicit Turno(int intervaloMs) : intervalo_(intervaloMs) {}
    bool Toca() {
        if (!reloj_.isValid() || reloj_.elapsed() >= intervalo_) {
            reloj_.start();
            return true;
        }
        return false;
    }

private:
    int intervalo_;
    QElapsedTimer reloj_;
};

// The progress of a load: percentage and caption for record n of total (the
// caption "n de total"). When the total is not known, the percentage is -1
// (no bar: the window shows the caption alone) and the caption is the number
// of records read; it never divides by zero.
struct Avance {
    double Porcentaje = 0;
    QString Texto;
};
Avance CalcularAvance(long leidos, long total);

class TrabajoAparte;

// The number of records of a load, for the bar's "n de N" and the room the
// grid reserves. A result that knows it gives it at once. One that must be
// counted by a statement of its own (SQLite runs the query's joins again to
// count it) is counted on a connection of its own beside the reading, when
// the load's connection is given, and the total is taken when it arrives:
// the rows do not wait for it, but for a short moment at the first record,
// so that a count that comes at once (a small result) is on the bar from
// the start; meanwhile the bar is left as it is (one total all along). A count that cannot be made aside is made on the load's own
// connection, as a count that failed aside is. Without a count, the caption
// gives the records read. Dropping it stops a count still running.
class TotalCarga {
public:
    TotalCarga(clsDatos* datos, Recordset& rs);
    ~TotalCarga();
    Q_DISABLE_COPY(TotalCarga)

    // The total, -1 while it is not known (or when it cannot be had).
    long Total() const { return total_; }
    // A count made aside is on its way: the bar waits for its total rather
    // than show the records read alone, then a total.
    bool Pendiente() const { return aparte_ != nullptr; }
    // Takes the count made aside when it has ended (waiting for it up to
    // `esperaMs` from its start, calling `servir` meanwhile; an abort pressed
    // then is seen at the record, as any other). True when the total became
    // known by this call.
    bool Tomar(int esperaMs = 0, const std::function<void()>& servir = {});

private:
    void ContarAqui();

    Recordset& rs_;
    long total_ = -1;
    std::unique_ptr<TrabajoAparte> aparte_;
    QElapsedTimer desde_;
};

// One load at a time: while a search is loading, a second search or an export
// is refused (the load serves the window's events, so its buttons work).
bool CargaEnCurso();
class GuardiaCarga {
public:
    GuardiaCarga();
    ~GuardiaCarga();
    Q_DISABLE_COPY(GuardiaCarga)
    // False when another load was already running (this guard holds nothing).
    bool Tomada() const { return tomada_; }

private:
    bool tomada_ = false;
};

// A step of the search under its ControlErrores (the operator is asked), as
// every step of the house; an error of the grid is reported as the grid's
// (its origin is the grid's name), not the program's.
template <class F>
bool PasoControladoGrilla(ControlErrores& h, F&& paso) {
    return h([&] {
        try {
            paso();
        } catch (const ErrorGrilla& e) { throw ErrorLibreria{e.Numero, e.Descripcion, QStringLiteral("MSFlexGrid1")}; }
    });
}

}  // namespace lumbra
