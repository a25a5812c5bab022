// The access log (Control_Acceso) and the end of the work.
#pragma once

#include <QString>

namespace lumbra {

// ID of the Control_Acceso row this process wrote last (0: none).
extern long IdAcceso;

// Writes one access row: machine, user, program, task, entry time.
void RegistrarAcceso(const QString& formulario = QString());
// Writes the exit time into the row IdAcceso when it has none.
void RegistrarEgreso();
// RegistrarEgreso, then releases the library's objects.
void FinalizaAplicacion();

}  // namespace lumbra
