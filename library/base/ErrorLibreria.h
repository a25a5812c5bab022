// The one error type of the system: what a failing routine raises in its
// caller, with the number and text the operator is shown and where it came
// from. The grid's and the mail layer's errors are this type too, so a
// handler that reports a library error keeps their number and text.
#pragma once

#include <QString>

namespace lumbra {

// Numero follows the engine's native number where there is one, else the
// old runtime's number (6 overflow, 13 type mismatch...).
struct ErrorLibreria {
    long Numero = 0;
    QString Descripcion;
    QString Origen;
};

}  // namespace lumbra
