/*
 * Exports a saved report to a file through a replaceable engine. A file-local factory, registered
 * at startup through RegistrarEstado, builds the engine, and EstablecerFabricaMotorExportacion can
 * replace it. ExportarArchivo checks that the report exists, builds an engine, then calls open,
 * format, destination file, destination type and export in that order, each through the same error
 * guard. The default engine only records its settings until Exportar hands the saved report to the
 * report engine.
 */
#include "mail/envio/ExportarArchivo.h"

#include "frame/RegistraError.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/reporte/Motor.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace lumbra {

namespace {

class MotorExportacionReporte : public MotorExportacion {
public:
    // Raises an error unless the file opens and its first element is reporte-guardado; only then
    // are the file and mode recorded, so Exportar can tell whether a report was opened.
    void AbrirReporte(const QString& archivo, int modo) override {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) LanzarErrorRuntime(ErrReporteNoAbre, archivo, QStringLiteral("Reporte"));
        QXmlStreamReader x(&f);
        if (!x.readNextStartElement() || x.name() != QLatin1String("reporte-guardado"))
            LanzarErrorRuntime(redaccion::NoEsReporteGuardado, archivo, QStringLiteral("Reporte"));
        archivo_ = archivo;
        modo_ = modo;
    }
    void FormatoExportacion(long tipo) override { tipo_ = tipo; }
    void ArchivoDestino(const QString& ruta) override { destino_ = ruta; }
    // Only destination type 1 is accepted; any other value raises ErrDestinoExportacion.
    void TipoDestino(int tipo) override {
        if (tipo != 1) LanzarErrorRuntime(ErrDestinoExportacion, QString(), QStringLiteral("Reporte"));
    }
    // archivo_ stays empty until AbrirReporte succeeds, so exporting with no report opened raises
    // ErrObjetoNoEstablecido; the long format is narrowed to int for the report engine.
    void Exportar(bool) override {
        if (archivo_.isEmpty()) LanzarErrorRuntime(ErrObjetoNoEstablecido);
        reporte::MotorReporte::Instancia().ExportarGuardado(archivo_, destino_, int(tipo_));
    }

private:
    QString archivo_, destino_;
    int modo_ = 0;
    long tipo_ = 0;
};

// Defined before kEstadoExportacion in this file, so it is initialised first and the registration
// sees the default factory.
FabricaMotorExportacion fabrica = FabricaMotorReporte();
[[maybe_unused]] const bool kEstadoExportacion = RegistrarEstado(QStringLiteral("fabrica de exportacion"), fabrica);

}  // namespace

FabricaMotorExportacion FabricaMotorReporte() {
    return [] { return std::make_unique<MotorExportacionReporte>(); };
}

// The swap installs the new factory and returns the previous one, so a caller can put it back
// later.
FabricaMotorExportacion EstablecerFabricaMotorExportacion(FabricaMotorExportacion f) {
    std::swap(fabrica, f);
    return f;
}

void ExportarArchivo(const QString& ArchivoReporte, const QString& ArchivoDestino, long TipoFormato) {
    std::unique_ptr<MotorExportacion> motor;
    // Each step: a failure asks the user; Retry repeats it, Ignore goes on
    // with the next one, Abort returns (releasing the engine).
    ControlErrores paso(QStringLiteral("ExportarArchivo"), [](const ErrorLibreria& e, const QString& rutina) {
        return MostrarMensaje(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") +
                                  QString::number(e.Numero) + QLatin1Char(' ') + e.Descripcion,
                              EstiloPregunta | EstiloAbortarReintentarIgnorar, rutina);
    });
    bool existe = false;
    // The report counts as missing when the path is empty or names a folder or no file at all.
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
    auto sinMotor = [] { return ErrorRuntime(ErrCrearObjeto); };
    // An empty factory, or one that returns null, fails as ErrCrearObjeto, which the user may
    // retry.
    if (!paso([&] {
            motor = fabrica ? fabrica() : nullptr;
            if (!motor) throw sinMotor();
        }))
        return;
    auto llamar = [&](const std::function<void(MotorExportacion&)>& f) {
        return paso([&] {
            // An ignored creation failure leaves no engine: each later call fails alike.
            if (!motor) LanzarErrorRuntime(ErrObjetoNoEstablecido);
            f(*motor);
        });
    };
    // The order matters: the report is opened before its format and destination are set, and
    // Exportar comes last.
    if (!llamar([&](MotorExportacion& m) { m.AbrirReporte(ArchivoReporte, 1); })) return;
    if (!llamar([&](MotorExportacion& m) { m.FormatoExportacion(TipoFormato); })) return;
    if (!llamar([&](MotorExportacion& m) { m.ArchivoDestino(ArchivoDestino); })) return;
    if (!llamar([&](MotorExportacion& m) { m.TipoDestino(1); })) return;
    if (!llamar([&](MotorExportacion& m) { m.Exportar(false); })) return;
}

}  // namespace lumbra
