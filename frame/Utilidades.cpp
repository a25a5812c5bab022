/*
 * Provides small helpers for the windows: testing a path that may carry quotes, building an SQL
 * condition from a value list, the decimal separator, the server clock with local fallbacks, and
 * opening a file through the system. Each helper stands alone. ArmaCondicionLista turns any
 * failure into "1=1".
 */
#include "frame/Utilidades.h"

#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

using namespace interno;

bool ExisteRutaArchivo(const QString& ruta) {
    QString copia = ruta;
    // Quotes are stripped so that a path quoted for a command line is tested as the bare path.
    copia.remove(QLatin1Char('"'));
    return ExisteArchivo(copia);
}

QString ArmaCondicionLista(const QString& campo, const QString& operador, const QStringList& valores,
                           const QString& conector, const QString& comilla, bool incluirNulos, bool omitirVacios) {
    try {
        // An empty list raises here, and the catch below turns it into 1=1, a condition that
        // filters nothing.
        if (valores.isEmpty()) LanzarErrorRuntime(redaccion::SubindiceFuera);
        // A value goes between the quotes with its apostrophes doubled. A bare
        // value must be a number, and goes in as the number read, in SQL's
        // digits: as typed, "1,5", "(1)" or "$1" would be a list, an
        // expression or a parameter to the server.
        auto valor = [&](const QString& v) {
            if (comilla.isEmpty()) {
                if (!EsNumerico(v)) ErrorTipos();
                return ValorMoneda(v).TextoSQL();
            }
            // Apostrophes are doubled only when the quote text contains one; any other quote text
            // leaves the value as given.
            return comilla.contains(QLatin1Char('\'')) ? Apostrofes(v) : v;
        };
        // The first value is always written, even when blank, because omitirVacios applies only
        // from the second on. For example, campo "id", operador "=", conector " or ", comilla "'"
        // and values {"a","b'c"} give "id='a' or id='b''c'".
        QString texto = campo + operador + comilla + valor(valores.at(0)) + comilla;
        for (qsizetype i = 1; i < valores.size(); ++i) {
            if (omitirVacios && EsBlanco(valores.at(i))) continue;
            texto += conector + campo + operador + comilla + valor(valores.at(i)) + comilla;
        }
        if (incluirNulos) texto += conector + campo + QStringLiteral(" is null ");
        return texto;
    } catch (...) { return QStringLiteral("1=1"); }
}

QString SeparadorDecimal() {
    // Any separator other than a comma gives the point.
    return Regional().SeparadorDecimal == QLatin1Char(',') ? QStringLiteral(",") : QStringLiteral(".");
}

QDateTime FechaServidor() {
    clsDatos& datos = Datos();
    QDateTime resultado;
    bool hayFila = false;
    RecordsetPtr rs;
    PasoSilencioso([&] {
        // Only one row is requested, and the value is kept only when ValorFecha can read it.
        rs = datos.AbrirRecordset(QStringLiteral("select  getDate() as fecha"), 0, 1);
        if (rs && !rs->Eof()) {
            bool ok = false;
            const QDateTime f = ValorFecha(rs->Fields(QStringLiteral("fecha")).Value(), &ok);
            if (ok) {
                // To the whole second, as its day-first text gives it.
                resultado = QDateTime(f.date(), QTime(f.time().hour(), f.time().minute(), f.time().second()));
                hayFila = true;
            }
        }
    });
    // Without a server date, the local clock is used. It is replaced by the configured
    // FECHAOPERHASTA when UTILIZARFECHADIA is set and that text reads as a date.
    if (!hayFila) {
        resultado = QDateTime::currentDateTime();
        PasoSilencioso([&] {
            if (ConfiguracionGlobal.UTILIZARFECHADIA) {
                bool ok = false;
                const QDateTime f = LeerFecha(Cfg(QStringLiteral("FECHAOPERHASTA")), &ok);
                if (ok) resultado = f;
            }
        });
    }
    // The recordset is closed on every path, including when the open failed.
    PasoSilencioso([&] { datos.CerrarRecordset(rs); });
    return resultado;
}

void AbreArchivo(const QString& ruta, bool mostrar) {
    QString r = ruta;
    // The path is quoted only when it contains a blank and no quote yet, so an already quoted path
    // passes through unchanged.
    if (!r.contains(QLatin1Char('"')) && r.contains(QLatin1Char(' '))) r = QLatin1Char('"') + r + QLatin1Char('"');
    Sistema().EjecutarArchivo(0, QString(), r, QString(), QString(), mostrar ? 6 : 0);
}

}  // namespace lumbra
