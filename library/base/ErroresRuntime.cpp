/*
 * Maps the runtime's error numbers to their standard text and builds ErrorLibreria values from
 * either a number or a RedaccionError wording, plus a detail and an origin. Both ErrorRuntime
 * overloads, and the LanzarErrorRuntime overloads that throw their result, go through Redactar.
 * The detail is therefore placed the same way everywhere: in the %1 slot, after ": ", or on its
 * own.
 */
#include "library/base/ErroresRuntime.h"

namespace lumbra {

// Any number outside the table, ErrPropio (0) among them, gets an empty text, so Redactar's third
// case makes the detail the whole description.
QString TextoErrorRuntime(long numero) {
    switch (numero) {
        case ErrArgumentoInvalido: return QStringLiteral("Llamada a procedimiento o argumento no v\u00e1lidos");
        case ErrDesbordamiento: return QStringLiteral("Desbordamiento");
        case ErrSubindice: return QStringLiteral("Sub\u00edndice fuera del intervalo");
        case ErrDivisionPorCero: return QStringLiteral("Divisi\u00f3n por cero");
        case ErrTipos: return QStringLiteral("No coinciden los tipos");
        case ErrNombreArchivo: return QStringLiteral("Nombre o n\u00famero de archivo incorrecto");
        case ErrArchivoNoEncontrado: return QStringLiteral("No se encontr\u00f3 el archivo");
        case ErrEntradaSalida: return QStringLiteral("Error de E/S de dispositivo");
        case ErrAccesoRuta: return QStringLiteral("Error de acceso a la ruta o el archivo");
        case ErrObjetoNoEstablecido: return QStringLiteral("Variable de objeto o bloque With no establecido");
        case ErrUsoDeNull: return QStringLiteral("Uso no v\u00e1lido de Null");
        case ErrCrearObjeto: return QStringLiteral("El componente ActiveX no puede crear el objeto");
        case ErrSinRegistroActual:
            return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.");
        case ErrOperacionNoPermitida:
            return QStringLiteral("La operaci\u00f3n no est\u00e1 permitida en este contexto.");
        case ErrOperacionNoAdmitida:
            return QStringLiteral(
                "El objeto o el proveedor no pueden realizar la operaci\u00f3n solicitada (el Recordset "
                "es de solo lectura).");
        case ErrElementoNoEncontrado: return QStringLiteral("No se encontr\u00f3 el elemento en la colecci\u00f3n");
        case ErrConexionCerrada: return QStringLiteral("La conexi\u00f3n est\u00e1 cerrada");
        case ErrProcedimientoNoEncontrado:
            return QStringLiteral("No se encontr\u00f3 el procedimiento almacenado '%1'.");
        case ErrReporteNoAbre: return QStringLiteral("No se puede abrir el reporte %1");
        case ErrDestinoExportacion: return QStringLiteral("Destino de exportaci\u00f3n no admitido");
        default: return QString();
    }
}

namespace {
ErrorLibreria Redactar(long numero, const QString& texto, const QString& detalle, const QString& origen) {
    // The %1 check comes first, so a template always gets the detail substituted, even an empty
    // one: ArchivoNoEncontrado with "datos.txt" reads "No se encontró el archivo datos.txt".
    if (texto.contains(QStringLiteral("%1"))) return {numero, texto.arg(detalle), origen};
    // With no detail the text stands alone; with an empty text as well, the description is empty.
    if (detalle.isEmpty()) return {numero, texto, origen};
    if (texto.isEmpty()) return {numero, detalle, origen};
    // Both present: number 6 with detail "1e30" gives "Desbordamiento: 1e30".
    return {numero, texto + QStringLiteral(": ") + detalle, origen};
}
}  // namespace

ErrorLibreria ErrorRuntime(long numero, const QString& detalle, const QString& origen) {
    return Redactar(numero, TextoErrorRuntime(numero), detalle, origen);
}

ErrorLibreria ErrorRuntime(const RedaccionError& error, const QString& detalle, const QString& origen) {
    // The wording's own number and text are used, so several wordings share one number without
    // touching the table above.
    return Redactar(error.Numero, error.Texto.toString(), detalle, origen);
}

void LanzarErrorRuntime(long numero, const QString& detalle, const QString& origen) {
    // Throws the ErrorLibreria by value; handlers catch that type and read its Numero and
    // Descripcion.
    throw ErrorRuntime(numero, detalle, origen);
}

void LanzarErrorRuntime(const RedaccionError& error, const QString& detalle, const QString& origen) {
    throw ErrorRuntime(error, detalle, origen);
}

}  // namespace lumbra
