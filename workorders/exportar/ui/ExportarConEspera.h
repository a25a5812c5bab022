// The export button of the start-up window with its wait window: the grid is
// exported while the wait window counts the rows ("5 de 120"), and the
// window's events are pumped now and then so that it repaints.
#pragma once

#include "workorders/exportar/ExportarExcel.h"

class QWidget;

namespace lumbra {

class GrillaFlex;

// CmdExpExcel_Click: ExportarGrillaLumbra with the wait window of the
// component library. The workbook's file is written on a thread of its own
// while the window's events go on being served, and so are they while the
// desktop is asked which program opens it. `cancelado`, when it answers true
// (asked after each turn of the events, once the file is written, and while
// the desktop is asked), stops the export at its next row or discards the
// file written, or gives the opening up: nothing is opened or shown, and no
// workbook is left unless it was whole. With `ventana`, the message of a
// failed export or of where the workbook is shows in a box that does not
// hold that window (which may close with it up, the box going with it);
// without, as every message.
ResultadoExportacion ExportarExcelConEspera(const GrillaFlex& grilla, std::function<bool()> cancelado = {},
                                            QWidget* ventana = nullptr);

}  // namespace lumbra
