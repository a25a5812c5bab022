// Turns a saved report file (one that already holds its data) into a file of
// another format without asking the user, through the report engine.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace lumbra {

// The report engine as the export uses it: open a saved report, set the
// export options, export. Each member raises ErrorLibreria when it fails.
class MotorExportacion {
public:
    virtual ~MotorExportacion() = default;
    virtual void AbrirReporte(const QString& archivo, int modo) = 0;  // modo 1: the saved data
    virtual void FormatoExportacion(long tipoFormato) = 0;            // 31: PDF
    virtual void ArchivoDestino(const QString& ruta) = 0;
    virtual void TipoDestino(int tipo) = 0;  // 1: a disk file
    virtual void Exportar(bool preguntar) = 0;
};

// How the engine is created, once per export. The process starts with the
// report engine's (FabricaMotorReporte); without one (or when it returns
// null) the creation fails like a missing engine. Returns the previous
// factory.
using FabricaMotorExportacion = std::function<std::unique_ptr<MotorExportacion>()>;
FabricaMotorExportacion EstablecerFabricaMotorExportacion(FabricaMotorExportacion fabrica);
// The report engine of library/reporte: opens a saved report (file type 7)
// and writes it as PDF (31), HTML (22), xlsx (25) or RTF (15) to a disk file.
FabricaMotorExportacion FabricaMotorReporte();

// Exports ArchivoReporte to ArchivoDestino in TipoFormato. A missing report
// file is told to the user; every failure asks Abort/Retry/Ignore; the caller
// learns nothing of the outcome.
void ExportarArchivo(const QString& ArchivoReporte, const QString& ArchivoDestino, long TipoFormato);

}  // namespace lumbra
