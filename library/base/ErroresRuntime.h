// The old runtime's errors the system raises: one number and one text each,
// and one way to raise them, so that the operator reads the same words for
// the same fault wherever it happens.
#pragma once

#include "library/base/ErrorLibreria.h"

#include <QString>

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

// The text of an error of the table ("" for any other number).
QString TextoErrorRuntime(long numero);

// The error `numero` with its text; `detalle`, when given, follows the text
// after ": " (the path, the value that did not fit).
ErrorLibreria ErrorRuntime(long numero, const QString& detalle = QString(), const QString& origen = QString());

// Raises ErrorRuntime(numero, detalle, origen).
[[noreturn]] void LanzarErrorRuntime(long numero, const QString& detalle = QString(),
                                     const QString& origen = QString());

}  // namespace lumbra
