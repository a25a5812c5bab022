/*
 * Builds the INSERT statements that store one cost-centre share of an entry line, and reads values
 * back out of such statements. Values placed without quotes are first checked by
 * ComprobarValorDesnudo; text values are quoted with Apostrofes. ValorDeSentencia and
 * ImporteDeSentencia undo the quoting of a single element, PosicionColumna finds a name in a
 * separated column list, and ContadorSecuenciaCC is the process-wide sequence counter.
 */
#include "accounting/ccosto/SentenciaCCosto.h"

#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"

#include <QRegularExpression>

namespace lumbra {

qint16 ContadorSecuenciaCC = 0;

namespace {
// Registers the counter under its own name with RegistrarEstado at static initialization.
[[maybe_unused]] const bool kEstadoSecuenciaCC =
    RegistrarEstado(QStringLiteral("ContadorSecuenciaCC"), ContadorSecuenciaCC);
}  // namespace

// Accepts a blank value (when vacioPermitido), a signed integer with optional surrounding blanks,
// or a marker of @ followed by letters, digits or @. Anything else raises ErrorTipos: " 12 "
// passes, "1.5" does not.
void ComprobarValorDesnudo(const QString& valor, bool vacioPermitido) {
    static const QRegularExpression numero(QStringLiteral("^ *[-+]?[0-9]+ *$"));
    static const QRegularExpression marca(QStringLiteral("^ *@[@A-Za-z0-9]+ *$"));
    if (Recortar(valor).isEmpty()) {
        if (vacioPermitido) return;
        ErrorTipos(QStringLiteral("ClsCCosto"));
    }
    if (numero.match(valor).hasMatch() || marca.match(valor).hasMatch()) return;
    ErrorTipos(QStringLiteral("ClsCCosto"));
}

QString ArmaSentenciaCCosto(const ValoresSentenciaCCosto& v) {
    // The three checked values, Porcentaje and Importe go into the statement unquoted; every other
    // field goes through Apostrofes inside quotes.
    ComprobarValorDesnudo(v.NumeroAsiento, true);
    ComprobarValorDesnudo(v.MesOperativo, true);
    ComprobarValorDesnudo(v.Secuencia, true);
    const QString q = QStringLiteral("'");
    return QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (") +
           QStringLiteral("PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,") +
           QStringLiteral("MES_OPERATIVO,CUENTA,SECUENCIA,CCosto,Porcentaje,Importe)") + QStringLiteral(" VALUES (") +
           q + Apostrofes(v.Periodo) + QStringLiteral("',") + v.NumeroAsiento + QStringLiteral(",'") +
           Apostrofes(v.DebeHaber) + QStringLiteral("','") + Apostrofes(v.TipoReg) + QStringLiteral("','") +
           Apostrofes(v.Moneda) + QStringLiteral("','") + Apostrofes(v.Fecha) + QStringLiteral("',") + v.MesOperativo +
           QStringLiteral(",'") + Apostrofes(v.Cuenta) + QStringLiteral("',") + v.Secuencia + QStringLiteral(",'") +
           Apostrofes(v.CCosto) + QStringLiteral("',") + v.Porcentaje + QStringLiteral(",") + v.Importe +
           QStringLiteral(")");
}

// Returns the 1-based position of nombre, comparing trimmed items without regard to case. For "A,
// B, C" and "B" the result is 2. An empty list gives 0, and the last item is counted without being
// compared.
int PosicionColumna(QString lista, const QString& nombre, const QString& separador) {
    lista = Recortar(lista);
    int cuenta = 0;
    if (lista.isEmpty()) return 0;
    for (;;) {
        const qsizetype p = lista.indexOf(separador, 0, Qt::CaseInsensitive);
        if (p < 0) return cuenta + 1;
        ++cuenta;
        if (Recortar(lista.left(p)).compare(nombre, Qt::CaseInsensitive) == 0) return cuenta;
        lista = Recortar(lista.mid(p + 1));
        if (lista.isEmpty()) return cuenta;
    }
}

Moneda NumeroDeSentencia(const QString& texto) { return Moneda::DesdeDouble(Val(texto)); }

namespace {

// A whole text literal: apostrophes at both ends, inner ones doubled.
bool EsLiteralTexto(const QString& t) {
    if (t.size() < 2 || !t.startsWith(QLatin1Char('\'')) || !t.endsWith(QLatin1Char('\''))) return false;
    const QString dentro = t.mid(1, t.size() - 2);
    for (qsizetype i = 0; i < dentro.size(); ++i) {
        if (dentro.at(i) != QLatin1Char('\'')) continue;
        if (i + 1 >= dentro.size() || dentro.at(i + 1) != QLatin1Char('\'')) return false;
        ++i;
    }
    return true;
}

}  // namespace

QString ValorDeSentencia(const QString& elemento) {
    const QString t = Recortar(elemento);
    // The literal 'O''Brien' gives O'Brien; any other element just loses all its apostrophes.
    if (EsLiteralTexto(t)) return t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return QString(t).remove(QLatin1Char('\''));
}

Moneda ImporteDeSentencia(const QString& elemento) {
    const QString t = Recortar(elemento);
    // Unquoted elements are read with Val. A quoted element must be one whole literal holding a
    // plain decimal, so '12.50' gives 12.50, while '1,5' or '12 raise ImporteNoNumerico.
    if (!t.startsWith(QLatin1Char('\''))) return NumeroDeSentencia(t);
    static const QRegularExpression numero(QStringLiteral("^ *[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+) *$"));
    const bool literal = EsLiteralTexto(t);
    const QString dentro = literal ? ValorDeSentencia(t) : QString();
    // An empty amount ('') reads as 0, as an empty element does.
    if (literal && Recortar(dentro).isEmpty()) return Moneda();
    if (numero.match(dentro).hasMatch()) return NumeroDeSentencia(Recortar(dentro));
    LanzarErrorRuntime(redaccion::ImporteNoNumerico, t, QStringLiteral("HayCuentasCC"));
}

int MesDeFecha(const QString& fecha) {
    bool ok = false;
    // A date that does not parse, or parses to an invalid value, raises ErrorTipos before its
    // month is read.
    const QDateTime f = LeerFecha(fecha, &ok);
    if (!ok || !f.isValid()) ErrorTipos(QStringLiteral("MesDeFecha"));
    return f.date().month();
}

bool ValorBandera(const QVariant& valor) { return CBool(valor, QStringLiteral("ValorBandera")); }

}  // namespace lumbra
