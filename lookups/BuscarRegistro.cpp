/*
 * Builds SELECT statements that look up a row by key or by a free condition, runs them through
 * Datos(), and reports whether a row exists. SentenciaBuscarRegistro chooses how to write the key
 * from its ADO type code. BuscarRegistro wraps each step in a ControlErrores whose handler puts
 * the error to the operator. BuscarCuenta searches MA_CUENTAS by code and by optional code, in an
 * order the caller picks.
 */
#include "lookups/BuscarRegistro.h"

#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"

#include <QRegularExpression>

namespace lumbra {

namespace {

bool EsNumeroSimple(const QString& v) {
    // "-12" and "+3.50" match; "1.", ".5" and "1e3" do not, and fall back to a quoted literal.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[-+]?[0-9]+(\\.[0-9]+)?")));
    return re.match(v).hasMatch();
}

// One text literal with no apostrophe inside: what the callers pass as a
// complete date.
bool EsLiteralCompleto(const QString& v) {
    // 'abc' matches; a value with an inner apostrophe, such as 'a'b', does not and goes through
    // LiteralSQL instead.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("'[^']*'")));
    return re.match(v).hasMatch();
}

}  // namespace

QString SentenciaBuscarRegistro(const QString& tabla, const QString& valor, const QString& campo, int tipo,
                                const QString& condicion) {
    if (!condicion.isEmpty()) {
        // A condition that already contains " WHERE " (any case) is appended after a blank; any
        // other condition gets WHERE put in front of it.
        return QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  ") +
               (condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                                   : QStringLiteral(" WHERE ")) +
               condicion;
    }
    const QString inicio = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral("  with(nolock)  WHERE ");
    switch (tipo) {
        case adTexto:
            // Only the column is trimmed; the value keeps its own blanks, with its apostrophes
            // doubled.
            return inicio + QStringLiteral("LTRIM(RTRIM(") + campo + QStringLiteral(")) ='") + Apostrofes(valor) +
                   QLatin1Char('\'');
        case adFecha: {
            const QString v = valor.trimmed();
            return inicio + campo + QStringLiteral(" = ") + (EsLiteralCompleto(v) ? v : LiteralSQL(v)) +
                   QLatin1Char(' ');
        }
        case adEntero:
        case adDoble:
        case adSimple: return inicio + campo + QStringLiteral(" = ") + NumeroSQL(Val(valor));
        default: {
            // The number checked is the number written: the blanks trimmed
            // around it include the no-break and ideographic spaces and the
            // line separators, which the server would not take for blanks.
            const QString numero = valor.trimmed();
            return inicio + campo + QStringLiteral(" = ") + (EsNumeroSimple(numero) ? numero : LiteralSQL(valor));
        }
    }
}

bool BuscarRegistro(const QString& tabla, const QString& valor, const QString& campo, RecordsetPtr* rs, int tipo,
                    const QString& condicion, bool soloLectura) {
    // The operator sees the error itself and answers Abort, Retry or Ignore.
    ControlErrores h(QStringLiteral("BuscarRegistro"), [](const ErrorLibreria& e, const QString&) {
        return MostrarMensaje(e.Descripcion, EstiloCritico | EstiloAbortarReintentarIgnorar,
                              QStringLiteral("Aviso al Operador"));
    });
    bool hay = false;
    QString sql;
    // If the statement cannot be built, false is returned before the caller's recordset is
    // touched.
    if (!h([&] { sql = Datos().AdaptarSQL(SentenciaBuscarRegistro(tabla, valor, campo, tipo, condicion)); }))
        return false;
    if (rs) {
        h([&] {
            // The caller's earlier recordset is closed before it is reused; a failure here does
            // not stop the lookup.
            if (*rs && (*rs)->Abierto()) (*rs)->Close();
        });
        if (!h([&] { *rs = soloLectura ? Datos().AbrirRecordset(sql, 0, 1) : Datos().AbrirRecordset(sql, 2, 3); }))
            return false;
        // hay stays false when this check fails, so the function reports no row.
        h([&] { hay = *rs && !(*rs)->Eof(); });
        return hay;
    }
    RecordsetPtr propio;
    // Without rs, a private read-only recordset is opened, checked and closed; a failed close does
    // not change the result.
    if (!h([&] { propio = Datos().AbrirRecordset(sql, 0, 1); })) return false;
    h([&] { hay = !propio->Eof(); });
    h([&] { Datos().CerrarRecordset(propio); });
    return hay;
}

QString SentenciaCuentaPorCodigo(const QString& cuenta) {
    return QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  '") + Apostrofes(cuenta) +
           QLatin1Char('\'');
}

QString SentenciaCuentaPorOpcional(const QString& cuenta) {
    return QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  '") + Apostrofes(cuenta) +
           QLatin1Char('\'');
}

bool BuscarCuenta(QString& cuenta, RecordsetPtr& rs, bool soloLectura, bool& porOpcional) {
    const int cursor = soloLectura ? 0 : 2;
    const int bloqueo = soloLectura ? 1 : 3;
    const bool primeroOpcional = porOpcional;
    // porOpcional picks which search runs first; a hit on that first search leaves porOpcional
    // unchanged.
    rs = Datos().AbrirRecordset(primeroOpcional ? SentenciaCuentaPorOpcional(cuenta) : SentenciaCuentaPorCodigo(cuenta),
                                cursor, bloqueo);
    if (!rs->Eof()) {
        cuenta = Utilidades().TextoCampo(rs->Fields(QStringLiteral("Codigo")));
        return true;
    }
    rs = Datos().AbrirRecordset(primeroOpcional ? SentenciaCuentaPorCodigo(cuenta) : SentenciaCuentaPorOpcional(cuenta),
                                cursor, bloqueo);
    if (rs->Eof()) return false;
    // Only when the code search missed and the optional-code search hit is porOpcional set and
    // cuenta replaced by the row's Codigo.
    if (!primeroOpcional) {
        porOpcional = true;
        cuenta = Utilidades().TextoCampo(rs->Fields(QStringLiteral("Codigo")));
    }
    return true;
}

}  // namespace lumbra
