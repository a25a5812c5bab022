/*
 * Reads and writes rows of the configuration table by key, on either the company connection (Cfg,
 * GrabaCfg) or the statistics connection (CfgKV, GrabaCfgKV). Each public routine only picks the
 * connection and a routine name for the error log, then hands over to LeerClave or GrabarClave.
 * Both helpers build their statement from the shared TablaConfiguracion. LeerClave stops at the
 * first failure that is not ignored and returns "". GrabarClave runs every step regardless, and
 * logs only the first failure.
 */
#include "frame/Configuracion.h"

#include "frame/ConectarBase.h"
#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

using namespace interno;

QString TablaConfiguracion;
TipoConfiguracionGlobal ConfiguracionGlobal;

namespace {
// The flag is never read; it exists so that both registrations run during static initialization,
// before any routine touches the two globals.
[[maybe_unused]] const bool kEstadoConfiguracion =
    RegistrarEstado(QStringLiteral("TablaConfiguracion"), TablaConfiguracion) &&
    RegistrarEstado(QStringLiteral("ConfiguracionGlobal"), ConfiguracionGlobal);
}  // namespace

namespace {

// The key as the table stores it. The writers look it up in this form, so
// that a key typed with blanks around it or in another case finds its row.
QString ClaveGuardada(const QString& clave) { return Recortar(clave).toUpper(); }

QString SelectClave(const QString& columnas, const QString& clave) {
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + TablaConfiguracion +
           QStringLiteral(" with(nolock)  WHERE CLAVE = '") + Apostrofes(clave) + QLatin1Char('\'');
}

// A missing key gives " " while a failure gives "", so callers can tell the two apart. The key is
// trimmed here but not upper-cased, unlike the writers.
QString LeerClave(clsDatos& datos, const QString& clave, QString& valorAux, const QString& rutina) {
    // Ignore goes on with the next step; any other answer (retry too) leaves
    // with "".
    ControlErrores h(rutina, [](const ErrorLibreria& e, const QString& r) {
        return RegistraError(e, std::nullopt, r) == RespuestaIgnorar ? RespuestaIgnorar : RespuestaAbortar;
    });
    QString resultado;
    QString sql;
    RecordsetPtr rs;
    h([&] {
        // This runs before the statement is built, so a blank table name is replaced by the
        // default in the SELECT too.
        if (Recortar(TablaConfiguracion).isEmpty()) TablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    });
    h([&] { sql = SelectClave(QStringLiteral("VALOR, valoraux"), Recortar(clave)); });
    h([&] {
        const QString k = Recortar(clave);
        // For the two date keys the whole statement is upper-cased, table name and key literal
        // included. For example "[fecha desde]" is sent as '[FECHA DESDE]'.
        if (IgualTexto(k, QStringLiteral("[FECHA DESDE]")) || IgualTexto(k, QStringLiteral("[FECHA HASTA]")))
            sql = sql.toUpper();
    });
    h([&] { rs = datos.AbrirRecordset(sql, 0, 1); });
    h([&] {
        if (!rs) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido);
        // No row: the result is a single blank, and valorAux is cleared so it keeps nothing from
        // the caller.
        if (rs->Eof()) {
            resultado = QStringLiteral(" ");
            valorAux = QString();
        } else {
            resultado = Utilidades().TextoCampo(rs->Fields(QStringLiteral("VALOR")));
            valorAux = Utilidades().TextoCampo(rs->Fields(QStringLiteral("valoraux")));
        }
    });
    h([&] { datos.CerrarRecordset(rs); });
    // Compares the key as passed, untrimmed. A blank value, or the " " of a missing row, becomes
    // "1".
    h([&] {
        if (IgualTexto(clave, QStringLiteral("THEME")) && Recortar(resultado).isEmpty())
            resultado = QStringLiteral("1");
    });
    // After an abandoned step the recordset may still be open, so it is closed quietly before ""
    // is returned.
    if (h.Abandonado()) {
        PasoSilencioso([&] { datos.CerrarRecordset(rs); });
        return QString();
    }
    return resultado;
}

// The key is stored trimmed and upper-cased. The row it finds is edited in place; a new row is
// added only when none exists.
void GrabarClave(clsDatos& datos, const QString& clave, const QVariant& valor, const QString& valorAux,
                 bool politicaNegocio, const QString& grupo, bool recortarValor, const QString& rutina) {
    // Every step runs even when an earlier one failed; the caller is told
    // nothing, but the first failure leaves its trace in the error log.
    bool anotado = false;
    auto paso = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            if (!anotado) AnotarErrorLog(ErrorDeExcepcion(std::current_exception()), rutina);
            anotado = true;
        }
    };
    RecordsetPtr rs;
    // Throws when the open failed. Every later step then fails inside paso and is swallowed, so
    // nothing is written and only the open's error is logged.
    auto actual = [&]() -> Recordset& {
        if (!rs) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido);
        return *rs;
    };
    paso([&] { rs = datos.AbrirRecordset(SelectClave(QStringLiteral("*"), ClaveGuardada(clave)), 2, 3); });
    paso([&] {
        // Without this AddNew the field writes would have no current row.
        if (actual().Eof()) actual().AddNew();
    });
    paso([&] { actual().Fields(QStringLiteral("Grupo")).SetValue(Utilidades().ValorCampo(QVariant(grupo))); });
    paso([&] {
        actual().Fields(QStringLiteral("Clave")).SetValue(Utilidades().ValorCampo(QVariant(ClaveGuardada(clave))));
    });
    paso([&] {
        // With recortarValor false the text is stored as TextoValor gives it, blanks kept.
        QString texto = TextoValor(valor);
        if (recortarValor) texto = Recortar(texto);
        actual().Fields(QStringLiteral("Valor")).SetValue(Utilidades().ValorCampo(QVariant(texto)));
    });
    paso([&] {
        actual()
            .Fields(QStringLiteral("PoliticaNegocio"))
            .SetValue(Utilidades().ValorCampo(QVariant(politicaNegocio ? 1 : 0)));
    });
    paso([&] {
        // An empty valorAux leaves the stored ValorAux untouched rather than clearing it. It is
        // also written without ValorCampo.
        if (!valorAux.isEmpty()) actual().Fields(QStringLiteral("ValorAux")).SetValue(Recortar(valorAux));
    });
    // Nothing reaches the table until Update.
    paso([&] { actual().Update(); });
    paso([&] { datos.CerrarRecordset(rs); });
}

}  // namespace

QString Cfg(const QString& clave, QString& valorAux) {
    clsDatos& datos = Datos();
    // Not connected: "" without any query.
    if (!datos.Conectado()) return QString();
    return LeerClave(datos, clave, valorAux, QStringLiteral("Cfg"));
}

QString Cfg(const QString& clave) {
    QString aux;
    return Cfg(clave, aux);
}

QString CfgKV(const QString& clave, QString& valorAux) {
    // Unlike Cfg, this does not check the connection first.
    return LeerClave(DatosEstadisticas(), clave, valorAux, QStringLiteral("CfgKV"));
}

QString CfgKV(const QString& clave) {
    QString aux;
    return CfgKV(clave, aux);
}

void GrabaCfg(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
              const QString& grupo, bool recortarValor) {
    GrabarClave(Datos(), clave, valor, valorAux, politicaNegocio, grupo, recortarValor, QStringLiteral("GrabaCfg"));
}

void GrabaCfgKV(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
                const QString& grupo, bool recortarValor) {
    GrabarClave(DatosEstadisticas(), clave, valor, valorAux, politicaNegocio, grupo, recortarValor,
                QStringLiteral("GrabaCfgKV"));
}

}  // namespace lumbra
