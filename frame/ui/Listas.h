// List, grid and progress helpers of the windows.
#pragma once

#include "library/grilla/ColorVB.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QLabel;
class QListWidget;
class QWidget;

namespace lumbra {

// Empties every cell of row `fila` from column `desdeColumna` to the last.
void LimpiaFilaGrilla(QAbstractItemModel* grilla, int fila, int desdeColumna);

// Number of selected items; with at least one, `elegidos` receives them in
// list order (whole and trimmed with largo -1, else their last `largo`
// characters, trimmed when `recortar`); with none it is left as it was.
qint16 SeleccionadosLista(QListWidget* lista, QStringList& elegidos, qint16 largo, bool recortar);

// Selects or clears every item; the current item becomes `indice`, or stays
// as it was with -1.
void SeleccionaTodosLista(QListWidget* lista, bool seleccionar, qint16 indice);

// Fills the window's combo "CboPlantilla" with the template names of the form
// (stored as prefix@form@template) and shows "General".
void CargaPlantillas(const QString& nombreFormulario, QWidget* formulario);

// Draws a percentage bar with its caption (text + " " + percentage + "%") in
// the label; the bar inverts the caption under it.
void DibujaProgreso(QLabel* caja, double porcentaje, ColorVB color, const QString& texto);

// The caption DibujaProgreso writes ("Cargando 50%"; 0 writes "Cargando %").
QString TextoProgreso(double porcentaje, const QString& texto);

}  // namespace lumbra
