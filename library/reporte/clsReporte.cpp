/*
 * Keeps the printing properties of the report object and turns each print into an Impresion for
 * the engine. The setters store a value and then tell the observer about the call. A print copies
 * its destination, printer and file part from a SalidaReporte and the rest from its arguments and
 * the last formula list, then hands the whole to an installed engine or else to MotorReporte. The
 * plain Imprimir uses the object's current settings and keeps the name of a written file as
 * PrintFileName, so a later print to file writes under that name.
 */
#include "library/reporte/clsReporte.h"

#include "library/base/EstadoProceso.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Expresiones.h"
#include "library/reporte/Motor.h"

namespace lumbra::reporte {

void clsReporte::AsignarFormulas(const QStringList& formulas, int desde) {
    // A negative start reads as 0, and a start past the end leaves the list empty; for example
    // {"a","b","c"} from 1 keeps {"b","c"}.
    formulas_ = formulas.mid(desde < 0 ? 0 : desde);
    Avisar(QStringLiteral("AsignarFormulas"));
}

void clsReporte::DriverImpresora(const QString& driver) {
    driver_ = driver;
    Avisar(QStringLiteral("DriverImpresora(%1)").arg(driver));
}

void clsReporte::NombreImpresora(const QString& nombre) {
    impresora_ = nombre;
    // Setting a printer name ends print-to-file, so a caller that wants both must call
    // ImprimirEnArchivo after this.
    archivoImpresion_.clear();
    Avisar(QStringLiteral("NombreImpresora(%1)").arg(nombre));
}

void clsReporte::ImprimirEnArchivo(const QString& archivo) {
    archivoImpresion_ = archivo;
    Avisar(QStringLiteral("ImprimirEnArchivo(%1)").arg(archivo));
}

void clsReporte::PuertoImpresora(const QString& puerto) {
    puerto_ = puerto;
    Avisar(QStringLiteral("PuertoImpresora(%1)").arg(puerto));
}

void clsReporte::AsignarPropiedad(const QString& nombre, const QString& valor) {
    if (nombre.compare(QLatin1String("PrintFileName"), Qt::CaseInsensitive) == 0) {
        archivoSalida_ = valor;
    } else if (nombre.compare(QLatin1String("PrintFileType"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        // The value is trimmed first, so " 31 " is accepted as 31; a text that is not an integer
        // raises before tipoArchivo_ changes.
        const int t = valor.trimmed().toInt(&ok);
        if (!ok)
            throw ErrorLibreria{ErrorReporte, QStringLiteral("Tipo de archivo no válido: %1").arg(valor),
                                QStringLiteral("Reporte")};
        tipoArchivo_ = t;
    } else {
        throw ErrorLibreria{ErrorReporte, QStringLiteral("Propiedad desconocida del reporte: %1").arg(nombre),
                            QStringLiteral("Reporte")};
    }
    // An unknown name or a bad type raises before this point, so the observer hears only
    // assignments that were made.
    Avisar(QStringLiteral("AsignarPropiedad(%1)").arg(nombre));
}

void clsReporte::Imprimir(const QString& archivo, const QStringList& orden, const QString& seleccion,
                          const QString& conexion, const std::array<std::optional<QString>, 5>& formulas,
                          const std::array<QString, 3>& subreportes) {
    // SalidaActual takes a snapshot of the properties, so the engine sees them as they are at this
    // call.
    const QString escrito = Imprimir(SalidaActual(), archivo, orden, seleccion, conexion, formulas, subreportes);
    // Only a file destination returns a name; keeping it as PrintFileName lets Propiedad report
    // the file actually written, even when the engine changed its extension.
    if (Destino == DestinoArchivo) archivoSalida_ = escrito;
}

QString clsReporte::Imprimir(const SalidaReporte& salida, const QString& archivo, const QStringList& orden,
                             const QString& seleccion, const QString& conexion,
                             const std::array<std::optional<QString>, 5>& formulas,
                             const std::array<QString, 3>& subreportes) {
    Impresion i;
    // Assigns only the SalidaReporte base of i, so destination, printer, file and copy label are
    // copied in one step.
    static_cast<SalidaReporte&>(i) = salida;
    i.Archivo = archivo;
    i.Orden = orden;
    i.Seleccion = seleccion;
    i.Formulas = formulas;
    i.Subreportes = subreportes;
    // The print carries the formula list as it stands now; a later AsignarFormulas call does not
    // change it.
    i.FormulasAsignadas = formulas_;
    Avisar(QStringLiteral("Imprimir(%1)").arg(archivo));
    // The connection text reaches only an installed engine; MotorReporte receives the object
    // itself instead.
    if (motor_)
        motor_(i, conexion);
    else
        MotorReporte::Instancia().Imprimir(i, *this);
    // The name comes from the requested path and type in salida, not from the object's own
    // properties.
    return salida.Destino == DestinoArchivo ? NombreArchivoSalida(salida.ArchivoSalida, salida.TipoArchivo) : QString();
}

SalidaReporte clsReporte::SalidaActual() const {
    SalidaReporte s;
    s.Destino = Destino;
    s.Driver = driver_;
    s.Impresora = impresora_;
    s.Puerto = puerto_;
    s.Copias = Copias;
    s.OpcionImpresion = OpcionImpresion;
    s.ArchivoSalida = archivoSalida_;
    s.TipoArchivo = tipoArchivo_;
    s.ArchivoImpresion = archivoImpresion_;
    return s;
}

// Only the observer hears this call; nothing else happens here.
void clsReporte::Finalizar(int espera) { Avisar(QStringLiteral("Finalizar(%1)").arg(espera)); }

// The engine and the observer stay, and so does Ruta.
void clsReporte::Reiniciar() {
    formulas_.clear();
    driver_.clear();
    impresora_.clear();
    puerto_.clear();
    archivoSalida_.clear();
    archivoImpresion_.clear();
    tipoArchivo_ = 0;
    Destino = 0;
    Copias = 1;
    OpcionImpresion = false;
}

QVariant clsReporte::Propiedad(const QString& nombre) const {
    if (nombre.compare(QStringLiteral("PrintFileName"), Qt::CaseInsensitive) == 0) return archivoSalida_;
    // PrintFileType comes back as an int; an unknown name comes back as an invalid QVariant.
    if (nombre.compare(QStringLiteral("PrintFileType"), Qt::CaseInsensitive) == 0) return tipoArchivo_;
    return {};
}

LUMBRA_ESTADO_PROCESO(clsReporte, Reporte, "objeto de reporte")

}  // namespace lumbra::reporte
