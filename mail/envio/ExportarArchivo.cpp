#include "mail/envio/ExportarArchivo.h"

#include "frame/RegistraError.h"

#include <QDir>
#include <QFileInfo>

namespace lumbra {

namespace {

FabricaMotorExportacion fabrica;

constexpr int EstiloInformacion = 64;
constexpr int EstiloPregunta = 32;

}  // namespace

FabricaMotorExportacion EstablecerFabricaMotorExportacion(FabricaMotorExportacion f) {
    std::swap(fabrica, f);
    return f;
}

void ExportarArchivo(const QString& ArchivoReporte, const QString& ArchivoDestino, long TipoFormato) {
    std::unique_ptr<MotorExportacion> motor;
    // Each step: a failure asks the user; Retry repeats it, Ignore goes on
    // with the next one, Abort returns (releasing the engine).
    auto paso = [&](const std::function<void()>& f) {
        for (;;) {
            try {
                f();
                return true;
            } catch (...) {
                const ErrorLibreria e = ErrorDeExcepcion(std::current_exception());
                const int r = MostrarMensaje(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") +
                                                 QString::number(e.Numero) + QLatin1Char(' ') + e.Descripcion,
                                             EstiloPregunta | EstiloAbortarReintentarIgnorar, QStringLiteral("ExportarArchivo"));
                if (r == RespuestaReintentar) continue;
                return r == RespuestaIgnorar;
            }
        }
    };
    bool existe = false;
    if (!paso([&] {
            const QFileInfo fi(ArchivoReporte);
            existe = !ArchivoReporte.isEmpty() && fi.isFile();
        }))
        return;
    if (!existe) {
        MostrarMensaje(QStringLiteral("No se encontr\u00f3 el Reporte: ") + QStringLiteral("\r\n") + ArchivoReporte,
                       EstiloInformacion | EstiloAceptar, QStringLiteral("Aviso al Operador!!!"));
        return;
    }
    auto sinMotor = [] { return ErrorLibreria{429, QStringLiteral("El componente ActiveX no puede crear el objeto"), QString()}; };
    if (!paso([&] {
            motor = fabrica ? fabrica() : nullptr;
            if (!motor) throw sinMotor();
        }))
        return;
    auto llamar = [&](const std::function<void(MotorExportacion&)>& f) {
        return paso([&] {
            // An ignored creation failure leaves no engine: each later call fails alike.
            if (!motor) throw ErrorLibreria{91, QStringLiteral("Variable de objeto o bloque With no establecido"), QString()};
            f(*motor);
        });
    };
    if (!llamar([&](MotorExportacion& m) { m.AbrirReporte(ArchivoReporte, 1); })) return;
    if (!llamar([&](MotorExportacion& m) { m.FormatoExportacion(TipoFormato); })) return;
    if (!llamar([&](MotorExportacion& m) { m.ArchivoDestino(ArchivoDestino); })) return;
    if (!llamar([&](MotorExportacion& m) { m.TipoDestino(1); })) return;
    if (!llamar([&](MotorExportacion& m) { m.Exportar(false); })) return;
}

}  // namespace lumbra
