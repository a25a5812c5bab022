// The export button of the start-up window with its wait window: the grid is
// exported while the wait window counts the rows ("5 de 120"), and the
// window's events are pumped now and then so that it repaints.
#pragma once

#include "workorders/exportar/ExportarExcel.h"

namespace lumbra {

class GrillaFlex;

// CmdExpExcel_Click: ExportarGrillaLumbra with the wait window of the
// component library. `cancelado`, when it answers true (asked after each
// turn of the events), stops the export at its next row: nothing is opened
// or shown, and the half-written workbook is removed.
ResultadoExportacion ExportarExcelConEspera(const GrillaFlex& grilla, std::function<bool()> cancelado = {});

}  // namespace lumbra
