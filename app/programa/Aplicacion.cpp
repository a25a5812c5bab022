#include "app/programa/Aplicacion.h"

#include "frame/RegistraError.h"

#include <exception>

namespace lumbra {

namespace {

// The receiver of the event the exception escaped from, as the log names
// the routine: its class and, when it has one, its name.
QString Receptor(const QObject* receptor) {
    if (!receptor) return QString();
    QString r = QString::fromLatin1(receptor->metaObject()->className());
    if (!receptor->objectName().isEmpty()) r += QLatin1Char(' ') + receptor->objectName();
    return r;
}

}  // namespace

AplicacionLumbra::AplicacionLumbra(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacionLumbra::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        const ErrorLibreria error = ErrorDeExcepcion(std::current_exception());
        const QString rutina = Receptor(receptor);
        // The report's own message box serves events too: a fault that
        // escapes again meanwhile (a paint, a timer) is logged, not shown
        // over it.
        static bool informando = false;
        if (informando) {
            AnotarErrorLog(error, rutina);
        } else {
            informando = true;
            RegistraError(error, EstiloCritico | EstiloAceptar, rutina);
            informando = false;
        }
        return false;
    }
}

}  // namespace lumbra
