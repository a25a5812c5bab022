#include "library/base/ErroresRuntime.h"

namespace lumbra {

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
        default: return QString();
    }
}

ErrorLibreria ErrorRuntime(long numero, const QString& detalle, const QString& origen) {
    const QString texto = TextoErrorRuntime(numero);
    if (detalle.isEmpty()) return {numero, texto, origen};
    if (texto.isEmpty()) return {numero, detalle, origen};
    return {numero, texto + QStringLiteral(": ") + detalle, origen};
}

void LanzarErrorRuntime(long numero, const QString& detalle, const QString& origen) {
    throw ErrorRuntime(numero, detalle, origen);
}

}  // namespace lumbra
