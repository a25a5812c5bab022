// Small helpers shared by the numbering and account routines (not part of
// their public interface).
#pragma once

#include "frame/RegistraError.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

#include <QString>
#include <QVariant>

namespace lumbra::numeracion {

// A value to stand between apostrophes in a statement: apostrophes doubled,
// so ordinary values give the same text and none can end the literal.
inline QString Comillas(const QString& valor) {
    QString r = valor;
    return r.replace(QLatin1Char('\''), QLatin1String("''"));
}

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
// The same as text.
inline QString Texto(Recordset& rs, const QString& campo) { return Utilidades().TextoCampo(rs.Fields(campo)); }
// The same trimmed.
inline QString TextoRecortado(Recordset& rs, const QString& campo) { return Texto(rs, campo).trimmed(); }

// Val of a field's text.
double ValCampo(Recordset& rs, const QString& campo);

// A number written with leading zeros in `digitos` places (Format(n, "0000")).
QString ConCeros(double valor, int digitos);

// The error VB raises for a value of the wrong kind.
[[noreturn]] void ErrorTipo(const QString& origen);

// A field's truth value: Null false, numbers and flags non-zero, texts
// "True"/"False" or a number.
bool Verdadero(const QVariant& valor);

}  // namespace lumbra::numeracion
