// Small helpers shared by the numbering and account routines (not part of
// their public interface).
#pragma once

#include "frame/RegistraError.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

#include <QString>
#include <QVariant>

namespace lumbra::numeracion {

// The library's reporter, buttons argument omitted.
inline FuncionReportar ReportadorLibreria() {
    return [](const ErrorLibreria& e, const QString& rutina) {
        return Datos().ReportarError(e, EstiloErrorPorDefecto, rutina);
    };
}

// A read-only, forward-only recordset of the main connection.
inline RecordsetPtr Abrir(const QString& sql) { return Datos().AbrirRecordset(sql, 0, 1); }

// Closes a recordset that may already be gone.
inline void Cerrar(RecordsetPtr& rs) {
    if (rs) Datos().CerrarRecordset(rs);
    rs.reset();
}

// A field's value with Null as "" (the library's ValorCampo).
inline QVariant Valor(Recordset& rs, const QString& campo) { return Utilidades().ValorCampo(rs.Fields(campo)); }
// A field's text (TextoCampo) trimmed.
inline QString TextoRecortado(Recordset& rs, const QString& campo) { return TextoCampo(rs, campo).trimmed(); }

// Val of a field's text.
double ValCampo(Recordset& rs, const QString& campo);

// A number written with leading zeros in `digitos` places (Format(n, "0000")).
QString ConCeros(double valor, int digitos);

// A field's truth value as the numbering books read it: Null false, numbers
// and flags non-zero (to four decimals), texts "True"/"False" or a number;
// unlike CBool, the Spanish words raise error 13.
bool Verdadero(const QVariant& valor);

}  // namespace lumbra::numeracion
