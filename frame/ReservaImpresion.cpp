/*
 * Reserves this workstation's print rows by taking a named database lock, waiting up to the
 * connection's command time-out. When the lock is taken, notices are held until the reservation
 * ends. When it is not, Motivo tells why: a failure while taking it, or a wait that ran out.
 */
#include "frame/ReservaImpresion.h"

#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "library/base/ConversionVB.h"

namespace lumbra {

QString ReservaFilasImpresion::Nombre(const QString& seccionEquipo) {
    return QStringLiteral("lumbra.filas-impresion|") + Recortar(seccionEquipo).toUpper();
}

int ReservaFilasImpresion::SegundosDeEspera() {
    const int segundos = Datos().ConexionActiva().CommandTimeout();
    if (segundos > 0) return segundos;
    // Without either time-out, the wait is 360 seconds.
    return TimeOutComandos > 0 ? TimeOutComandos : 360;
}

QString ReservaFilasImpresion::TextoEspera(int segundos) {
    return segundos == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(segundos);
}

ReservaFilasImpresion::ReservaFilasImpresion() {
    clsDatos& d = Datos();
    const QString equipo = Recortar(ArmarSeccionEquipo());
    const int segundos = SegundosDeEspera();
    try {
        // The lock call takes milliseconds; a failure leaves no lock and no held notices.
        bloqueo_ = d.TomarBloqueo(Nombre(equipo), segundos * 1000);
    } catch (...) {
        motivo_ = QStringLiteral("No se pudieron reservar las l\u00EDneas de impresi\u00F3n de este equipo (%1): %2")
                      .arg(equipo, ErrorDeExcepcion(std::current_exception()).Descripcion);
        return;
    }
    if (bloqueo_) {
        // Notices are held only when the lock is taken.
        avisos_.emplace();
        return;
    }
    // A null lock with no exception means the wait ran out.
    motivo_ = QStringLiteral(
                  "Otra impresi\u00F3n de este equipo (%1) sigue usando sus l\u00EDneas de impresi\u00F3n "
                  "despu\u00E9s de esperarla %2: no se imprimi\u00F3 nada. Vuelva a intentarlo cuando termine.")
                  .arg(equipo, TextoEspera(segundos));
}

}  // namespace lumbra
