// Work on a connection of its own, in a thread of its own, beside what the
// caller runs on its connection: the database works on both at once (a bulk
// read of lookups, the count of a result being read). The caller polls for
// the end and takes what the work read; it never waits for it, and dropping
// the work stops it: the statement's cancel (a round trip to a server), the
// end of the thread and the freeing of what it read happen on the
// application's pool, away from the caller (they are over before the
// application object goes).
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>

#include <functional>
#include <memory>

namespace lumbra {

// Runs `tarea` on the application's thread pool, or here when there is none.
void EnElPool(std::function<void()> tarea);

class TrabajoAparte {
public:
    // What runs on the thread, on the new connection. `sigue` answers false
    // once the work is cancelled (a long read stops then). True when it ended
    // well; what it read stays in the object.
    class Tarea {
    public:
        virtual ~Tarea() = default;
        virtual bool Ejecutar(clsDatos& conexion, const std::function<bool()>& sigue) = 0;
    };

    // Starts `tarea` on a new connection with the parameters of `datos`
    // (opened for one read: SentenciasDeLecturaUnica).
    TrabajoAparte(const clsDatos& datos, std::unique_ptr<Tarea> tarea);
    ~TrabajoAparte();
    Q_DISABLE_COPY(TrabajoAparte)

    // The work has ended (well or not).
    bool Terminado() const;
    // Stops the work: nothing it read is given, and the statement it runs is
    // cancelled (the request is sent from another thread; this returns at
    // once). Safe from the caller's thread at any time.
    void Cancelar();
    // Once the work has ended well and was not cancelled, the task with what
    // it read (its thread is over); nullptr while it runs, when it failed or
    // when it was cancelled.
    Tarea* Hecha();
    // What went wrong, when the work failed.
    QString Error() const;

    struct Impl;

private:
    std::shared_ptr<Impl> d;
};

}  // namespace lumbra
