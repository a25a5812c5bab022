/*
 * Column widths, load progress, the record count of a load and a one-load-at-a-time guard for the
 * work-order grid. TotalCarga takes a counting function from the recordset inside PasoSilencioso.
 * When it gets one, the count runs as a TrabajoAparte task and Tomar later polls it; otherwise it
 * counts at once on the recordset itself. The file-level flag `cargando` is shared by CargaEnCurso
 * and GuardiaCarga: only the guard that set it clears it.
 */
#include "workorders/busqueda/Carga.h"

#include "library/datos/TrabajoAparte.h"
#include "workorders/busqueda/TextoFechas.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace lumbra {

namespace {
bool cargando = false;
}

int AnchoXPorDefecto(int letras) { return letras <= 0 ? 0 : letras * 120; }

int InterfazCarga::X(int letras, bool negrita) const {
    if (letras <= 0) return 0;  // the empty text has no width
    // With AnchoCelda, the width is measured on a real run of letters in the given weight: 3
    // letters measure the text "XXX".
    if (AnchoCelda) return AnchoCelda(QString(letras, QLatin1Char('X')), negrita);
    return AnchoX ? AnchoX(letras) : AnchoXPorDefecto(letras);
}

int InterfazCarga::AnchoFecha() const {
    // A date with a time of day and two figures for each part of both: the
    // longest text a date cell holds.
    return AnchoTexto(TextoDiaHora(QDate(2000, 12, 31), QTime(23, 59, 59)), false);
}

Avance CalcularAvance(long leidos, long total) {
    Avance a;
    if (total > 0) {
        // Example: 50 read of 200 gives 25. More read than counted (rows added after the count) is
        // clamped to 100.
        a.Porcentaje = double(leidos) * 100.0 / double(total);
        if (a.Porcentaje > 100) a.Porcentaje = 100;
        a.Texto = QString::number(leidos) + QStringLiteral(" de ") + QString::number(total);
    } else {
        // A total of 0 or -1 takes this branch, so no division by zero happens.
        a.Porcentaje = -1;
        a.Texto = QString::number(leidos);
    }
    return a;
}

namespace {

// The count, run on the connection of the work made aside.
class TareaCuenta : public TrabajoAparte::Tarea {
public:
    explicit TareaCuenta(std::function<long(clsDatos&)> contar) : contar_(std::move(contar)) {}
    bool Ejecutar(clsDatos& conexion, const std::function<bool()>&) override {
        total = contar_(conexion);
        // A negative count makes the task answer false.
        return total >= 0;
    }
    long total = -1;

private:
    std::function<long(clsDatos&)> contar_;
};

}  // namespace

TotalCarga::TotalCarga(clsDatos* datos, Recordset& rs) : rs_(rs) {
    std::function<long(clsDatos&)> contar;
    PasoSilencioso([&] {
        if (datos && datos->Conectado()) contar = rs_.ContadorAparte();
    });
    // Without a counter (no connected `datos`, or the recordset gives none), the count is made
    // here and `aparte_` stays null, so Pendiente is false and Tomar answers false.
    if (!contar) {
        ContarAqui();
        return;
    }
    // Started before the work, so Tomar's `esperaMs` counts from the count's start.
    desde_.start();
    aparte_ = std::make_unique<TrabajoAparte>(*datos, std::make_unique<TareaCuenta>(std::move(contar)));
}

TotalCarga::~TotalCarga() = default;

void TotalCarga::ContarAqui() {
    PasoSilencioso([&] { total_ = rs_.RecordCount(); });
}

bool TotalCarga::Tomar(int esperaMs, const std::function<void()>& servir) {
    if (!aparte_) return false;
    // Polls every millisecond; with `esperaMs` 0, or once the wait is used up, it does not loop.
    while (!aparte_->Terminado() && desde_.elapsed() < esperaMs) {
        if (servir) servir();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!aparte_->Terminado()) return false;
    auto* cuenta = static_cast<TareaCuenta*>(aparte_->Hecha());
    if (cuenta)
        total_ = cuenta->total;
    else
        ContarAqui();  // the count aside failed: made here, as without it
    // Dropping the work makes Pendiente false, and any later Tomar answers false at once.
    aparte_.reset();
    return total_ >= 0;
}

bool CargaEnCurso() { return cargando; }

GuardiaCarga::GuardiaCarga() {
    // A second guard while one is held leaves `tomada_` false, so its destructor leaves the flag
    // alone.
    if (!cargando) {
        cargando = true;
        tomada_ = true;
    }
}

GuardiaCarga::~GuardiaCarga() {
    if (tomada_) cargando = false;
}

}  // namespace lumbra
