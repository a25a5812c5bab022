// Small helpers shared by the printing routines.
#pragma once

#include "library/base/ConversionVB.h"
#include "library/datos/clsDatos.h"

#include <QString>

namespace lumbra::impresion {

// The program folder, ending in "/": the start-up's RutaPrograma, else the
// executable's folder.
QString CarpetaPrograma();

// The program's report folder, ending in "/": the report object's folder,
// else reports/ in the program folder. Report files named without a folder
// live here.
QString CarpetaReportes();

}  // namespace lumbra::impresion
