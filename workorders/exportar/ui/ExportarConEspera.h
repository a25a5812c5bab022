// The export button of the start-up window with its wait window: the grid is
// exported while the wait window counts the rows ("5 de 120"), and the
// window's events are pumped now and then so that it repaints.
#pragma once

#include "workorders/exportar/ExportarExcel.h"

namespace lumbra {

class GrillaFlex;

// CmdExpExcel_Click: ExportarGrillaLumbra with the wait window of the
// component library. The workbook's file is written on a thread of its own
// while the window's events go on being served. `cancelado`, when it answers
// true (asked after each turn of the events, and once the file is written),
// stops the export at its next row or discards the file written: nothing is
// opened or shown, and no workbook is left.
ResultadoExportacion ExportarExcelConEspera(const GrillaFlex& grilla, std::function<bool()> cancelado = {});

}  // namespace lumbra
