// The old runtime's errors the system raises: one number and one text each,
// and one way to raise them, so that the operator reads the same words for
// the same fault wherever it happens.
#pragma once

#include "library/base/ErrorLibreria.h"

#include <QString>
#include <QStringView>

namespace lumbra {

// The runtime's error numbers.
inline constexpr long ErrArgumentoInvalido = 5;
inline constexpr long ErrDesbordamiento = 6;
inline constexpr long ErrSubindice = 9;
inline constexpr long ErrDivisionPorCero = 11;
inline constexpr long ErrTipos = 13;
inline constexpr long ErrNombreArchivo = 52;
inline constexpr long ErrArchivoNoEncontrado = 53;
inline constexpr long ErrEntradaSalida = 57;
inline constexpr long ErrAccesoRuta = 75;
inline constexpr long ErrObjetoNoEstablecido = 91;
inline constexpr long ErrUsoDeNull = 94;
inline constexpr long ErrCrearObjeto = 429;
// The data library's: no current record (before the first or after the last).
inline constexpr long ErrSinRegistroActual = 3021;
// The data library's: an operation the record set does not allow now.
inline constexpr long ErrOperacionNoPermitida = 3219;
// The data library's: the record set cannot do it (read-only).
inline constexpr long ErrOperacionNoAdmitida = 3251;
// The data library's: no field of that name or position.
inline constexpr long ErrElementoNoEncontrado = 3265;
// The data library's: the connection is closed.
inline constexpr long ErrConexionCerrada = 3704;
// The server's: no stored procedure of that name.
inline constexpr long ErrProcedimientoNoEncontrado = 2812;
// The report engine's: the report file cannot be opened (or is not a report).
inline constexpr long ErrReporteNoAbre = 20520;
// The report engine's: an export destination it does not handle.
inline constexpr long ErrDestinoExportacion = 20521;
// The system's own failures, which have no number of the runtime: their text
// is the detail alone.
inline constexpr long ErrPropio = 0;

// Another wording of an error of the table: the words some routines have
// always shown for that number. A %1 in the text marks where the detail goes;
// without it the detail follows the text after ": ".
struct RedaccionError {
    long Numero;
    QStringView Texto;
};

namespace redaccion {
inline constexpr RedaccionError ArgumentoNoValido{ErrArgumentoInvalido,
                                                  u"Argumento o llamada a procedimiento no v\u00e1lida"};
inline constexpr RedaccionError TablaNoValida{ErrArgumentoInvalido, u"Nombre de tabla no v\u00e1lido"};
inline constexpr RedaccionError TablaDeConsulta{ErrArgumentoInvalido, u"Nombre de tabla no valido para la consulta"};
inline constexpr RedaccionError SubindiceFuera{ErrSubindice, u"El sub\u00edndice est\u00e1 fuera del intervalo"};
inline constexpr RedaccionError AsientoLargo{
    ErrSubindice, u"El asiento tiene m\u00e1s de doce l\u00edneas: no puede modificarse aqu\u00ed"};
inline constexpr RedaccionError LineaOcupada{
    ErrSubindice, u"El asiento no cabe en las doce l\u00edneas: la l\u00ednea %1 ya est\u00e1 ocupada"};
inline constexpr RedaccionError NoEsNumero{ErrTipos, u"No coinciden los tipos: \"%1\" no es un n\u00famero"};
inline constexpr RedaccionError ValorNoNumerico{ErrTipos, u"No coinciden los tipos: el valor no es un n\u00famero"};
inline constexpr RedaccionError ImporteNoNumerico{ErrTipos, u"El IMPORTE de la sentencia no es un n\u00famero"};
inline constexpr RedaccionError ArchivoNoEncontrado{ErrArchivoNoEncontrado, u"No se encontr\u00f3 el archivo %1"};
inline constexpr RedaccionError ErrorEscritura{ErrEntradaSalida, u"Error de E/S en el dispositivo"};
inline constexpr RedaccionError CarpetaDeTrabajo{ErrAccesoRuta, u"No se pudo usar la carpeta de trabajo"};
inline constexpr RedaccionError ObjetoNoEstablecido{ErrObjetoNoEstablecido, u"Variable de objeto no establecida"};
inline constexpr RedaccionError RegistroActual{
    ErrSinRegistroActual,
    u"BOF o EOF es True, o el registro actual se elimin\u00f3. La operaci\u00f3n solicitada "
    u"requiere un registro actual."};
inline constexpr RedaccionError PeriodoSinFechas{ErrSinRegistroActual,
                                                 u"No hay ning\u00fan registro actual (periodo %1)"};
inline constexpr RedaccionError TablaNoActualizable{
    ErrOperacionNoAdmitida, u"El Recordset no se abri\u00f3 sobre una tabla: no se puede actualizar."};
inline constexpr RedaccionError CampoPorNombre{
    ErrElementoNoEncontrado,
    u"No se encontr\u00f3 el elemento en la colecci\u00f3n que corresponde con el nombre "
    u"solicitado"};
inline constexpr RedaccionError CampoPorPosicion{ErrElementoNoEncontrado,
                                                 u"No se encontr\u00f3 el elemento %1 en la colecci\u00f3n."};
inline constexpr RedaccionError ConteoSinConexion{
    ErrConexionCerrada, u"No se pudo contar los registros: la conexi\u00f3n est\u00e1 cerrada."};
inline constexpr RedaccionError NoEsReporteGuardado{ErrReporteNoAbre,
                                                    u"El archivo %1 no es un reporte guardado de Lumbra"};
}  // namespace redaccion

// The text of an error of the table ("" for any other number).
QString TextoErrorRuntime(long numero);

// The error `numero` with its text; `detalle`, when given, follows the text
// after ": " (the path, the value that did not fit), or stands where the text
// has %1.
ErrorLibreria ErrorRuntime(long numero, const QString& detalle = QString(), const QString& origen = QString());

// The error with that wording and the detail, as above.
ErrorLibreria ErrorRuntime(const RedaccionError& error, const QString& detalle = QString(),
                           const QString& origen = QString());

// Raises ErrorRuntime(numero, detalle, origen).
[[noreturn]] void LanzarErrorRuntime(long numero, const QString& detalle = QString(),
                                     const QString& origen = QString());
[[noreturn]] void LanzarErrorRuntime(const RedaccionError& error, const QString& detalle = QString(),
                                     const QString& origen = QString());

}  // namespace lumbra
