// Window helpers of the component library: the suite's common look and the
// date picker. They live apart from clsUtilidades so that the headless
// library links no widgets.
#pragma once

#include <QString>

class QWidget;

namespace lumbra {

// Applies the suite's common look (font, palette, margins) to a window and
// its children. modo is accepted and ignored (callers pass 0 or nothing).
void FormatearFormulario(QWidget* ventana, int modo = 0);
// A modal date picker starting at the date in fecha (today when fecha is
// not a date). On OK fecha receives the chosen date as short date text and
// the result is true; on cancel fecha is left as it was.
bool ElegirFecha(QString& fecha, QWidget* padre = nullptr);

}  // namespace lumbra
