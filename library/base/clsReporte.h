// The report object of the component library. For now it carries only the
// program folder that report files are resolved against; the printing
// members join it later. One object for the process (Reporte()).
#pragma once

#include <QString>

namespace lumbra {

class clsReporte {
public:
    // The program folder, ending in "/" (set at start-up).
    QString Ruta;
};

clsReporte& Reporte();

}  // namespace lumbra
