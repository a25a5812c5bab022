// The print rows of this workstation serve one print at a time. The rows of
// AUX_MV_CPTE are keyed by the workstation (ClaveEquipo, SeccionEquipo),
// so two copies of a program on one workstation would write and read the
// same rows: each generation deletes them first. A reservation of the
// workstation's rows, held from their generation to the end of the print or
// export that reads them, keeps a second print of the same workstation
// waiting for the first one to end; other workstations never wait for it.
#pragma once

#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"

#include <QString>

#include <memory>
#include <optional>

namespace lumbra {

// The reservation of this workstation's print rows on the main connection's
// database: a named lock of that database (clsDatos::TomarBloqueo) whose name
// is the workstation's key in the form the database compares (upper case,
// cut to 50 characters, as SeccionEquipo), so both forms of the key share
// it. Taken again by a program that holds it, it is held once more (a mail
// holds it across its generation and its prints, which take it too). A
// notice to the operator raised while it is held waits until it is let go
// (AvisosEnEspera): another print of this workstation waits for this one's
// work, not for its operator.
class ReservaFilasImpresion {
public:
    // Takes the reservation, waiting at most the main connection's command
    // time-out (TimeOutComandos when it has none) for another print of this
    // workstation to end.
    ReservaFilasImpresion();
    ReservaFilasImpresion(const ReservaFilasImpresion&) = delete;
    ReservaFilasImpresion& operator=(const ReservaFilasImpresion&) = delete;

    // Held: nothing else of this workstation writes or reads its print rows
    // meanwhile.
    bool Tomada() const { return bloqueo_ != nullptr; }
    // Why it is not held, for the operator (empty while held).
    const QString& Motivo() const { return motivo_; }

    // The lock's name for a workstation key.
    static QString Nombre(const QString& seccionEquipo);
    // How long a print waits for another one, in seconds: the main
    // connection's command time-out (TimeOutComandos when it has none).
    static int SegundosDeEspera();
    // The wait as the operator reads it ("1 segundo", "30 segundos").
    static QString TextoEspera(int segundos);

private:
    // Before the lock, so that it goes after it: the notices show once the
    // rows are let go.
    std::optional<AvisosEnEspera> avisos_;
    std::unique_ptr<BloqueoNombrado> bloqueo_;
    QString motivo_;
};

}  // namespace lumbra
