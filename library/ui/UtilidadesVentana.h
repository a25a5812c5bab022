// Window helpers of the component library: the suite's common look and the
// date picker. They live apart from clsUtilidades so that the headless
// library links no widgets.
#pragma once

#include <QString>

class QWidget;

namespace lumbra {

// Applies the suite's common look (font, palette, margins) to a window and
// its children, and the single-line rule to its boxes
// (clsFormulario::PrepararCajas). modo is accepted and ignored (callers pass
// 0 or nothing).
void FormatearFormulario(QWidget* ventana, int modo = 0);
// A modal date picker in Spanish starting at the date in fecha (today when
// fecha is not a date). On OK fecha receives the chosen date as short date
// text and the result is true; on cancel fecha is left as it was.
bool ElegirFecha(QString& fecha, QWidget* padre = nullptr);

// How much wider than the suite's small dialog font (MS Sans Serif, 8
// points, at 96 dots per inch), for which the designs' twips were drawn,
// the widget's font writes: the factor a design is scaled by so that its
// captions fit as designed. Never below 1.
double EscalaDiseno(const QWidget* w);

// Twips of a design to pixels at the scale `escala` (15 twips a pixel at 1).
int PixelesDiseno(int twips, double escala);

}  // namespace lumbra
