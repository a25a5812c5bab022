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

namespace lumbra {

struct InterfazCarga {
    // CancelarLectura: set by the abort button, polled once per record.
    std::function<bool()> Cancelado;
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
    // Height in twips of the letter "M" in the window's font.
    std::function<int()> AltoM;
    // Puts an error to the operator and returns the answer (4 retry, 5 go on,
    // anything else ends the search). Default: RegistraError.
    FuncionReportar Reportar;
    // Milliseconds between two turns of the event pump while loading.
    int IntervaloMs = 25;

    // Null-safe calls.
    bool EstaCancelado() const { return Cancelado && Cancelado(); }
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
    int X(int letras) const;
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

// One load at a time: while a search is loading, a second search or an export
// is refused (the load serves the window's events, so its buttons work).
bool CargaEnCurso();
class GuardiaCarga {
public:
    GuardiaCarga();
    ~GuardiaCarga();
    GuardiaCarga(const GuardiaCarga&) = delete;
    GuardiaCarga& operator=(const GuardiaCarga&) = delete;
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
