/*
 * Builds INSERT and UPDATE text from a list of column/value pairs, and runs a list of statements
 * as one transaction script. Callers fill the shared list ParesCampoValor through
 * AgregaCampoValor, which writes each value as an SQL literal through the data layer.
 * ArmaSQLActualizacion or ArmaValoresInsert then turn the pairs into statement text.
 * GActualizarDatoScript joins the statements with ScriptTransaccion, runs them on the active
 * connection and reads the connection's errors collection; it then commits, or rolls back and logs
 * the script. AdaptaSQLMotor rewrites TOP queries and the LEN keyword when the connection string
 * names Oracle.
 */
#include "frame/SentenciasSQL.h"

#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/TextoSQL.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

using namespace interno;

// Pairs stay here until a builder clears them or a call with nuevo true starts the list over, so
// one statement must be filled and built before the next is begun.
QList<ParCampoValor> ParesCampoValor;

namespace {
// Runs RegistrarEstado once at static initialisation; the constant itself is never read.
[[maybe_unused]] const bool kEstadoPares = RegistrarEstado(QStringLiteral("ParesCampoValor"), ParesCampoValor);
}  // namespace

namespace {
// Appends the pair with an empty value and returns a reference so the caller can fill Valor. With
// nuevo the list is emptied first. The reference is valid only until the list changes again.
ParCampoValor& NuevoPar(const QString& campo, bool nuevo) {
    if (nuevo) ParesCampoValor.clear();
    ParesCampoValor.append(ParCampoValor{campo, QString()});
    return ParesCampoValor.last();
}
}  // namespace

void AgregaCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool nuevo) {
    ParCampoValor& par = NuevoPar(campo, nuevo);
    // Only the bare word takes this branch, in any case and with surrounding blanks ignored. With
    // tipo "@" it raises; any other tipo writes it through LiteralSQL as text, not as the SQL
    // null.
    if (IgualTexto(valor.trimmed(), QStringLiteral("NULL"))) {
        // The data layer reads the word as a null; here it is what was typed.
        if (tipo == QLatin1String("@"))
            LanzarErrorRuntime(redaccion::NoEsNumero, valor, QStringLiteral("AgregaCampoValor"));
        par.Valor = LiteralSQL(valor);
        return;
    }
    // Every other text goes to the data layer as a QVariant holding the string, and is written
    // according to tipo.
    par.Valor = Datos().ValorSQL(QVariant(valor), tipo);
}

void AgregaCampoValor(const QString& campo, const QVariant& valor, const QString& tipo, bool nuevo) {
    // A string inside the variant goes to the text overload, so the NULL-word rule applies to it
    // as well.
    if (valor.typeId() == QMetaType::QString) {
        AgregaCampoValor(campo, valor.toString(), tipo, nuevo);
        return;
    }
    ParCampoValor& par = NuevoPar(campo, nuevo);
    // A null variant is the only path that writes the bare Null keyword.
    par.Valor = valor.isNull() ? QStringLiteral("Null") : Datos().ValorSQL(valor, tipo);
}

namespace {
// Column names are joined by commas in list order. Valores uses the same order, so the two lists
// line up position by position.
QString Columnas(const QList<ParCampoValor>& pares) {
    QStringList c;
    for (const auto& p : pares) c << p.Campo;
    return c.join(QLatin1Char(','));
}
QString Valores(const QList<ParCampoValor>& pares) {
    QStringList v;
    for (const auto& p : pares) v << p.Valor;
    return v.join(QLatin1Char(','));
}
}  // namespace

void ArmaSQLActualizacion(QList<ParCampoValor>& pares, QStringList& sentencias, const QString& tabla, bool esUpdate,
                          QString& condicion, bool conservarPares) {
    QString sql;
    if (esUpdate) {
        QStringList asignaciones;
        for (const auto& p : pares) asignaciones << p.Campo + QStringLiteral(" = ") + p.Valor;
        // This is a case-insensitive substring test, and the result is written back to the
        // caller's string. For example, "id=3" becomes " WHERE id=3", while an empty condicion
        // becomes " WHERE " alone.
        if (!condicion.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive))
            condicion = QStringLiteral(" WHERE ") + condicion;
        // Pairs (a,1) and (b,'x') on table T with " WHERE id=3" give "UPDATE T SET a = 1,b = 'x'
        // WHERE id=3".
        sql = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
              QLatin1Char(' ') + condicion;
    } else {
        sql = QStringLiteral("INSERT INTO ") + tabla + QLatin1Char(' ') + QLatin1Char('(') + Columnas(pares) +
              QLatin1Char(')') + QStringLiteral(" VALUES (") + Valores(pares) + QLatin1Char(')');
    }
    sentencias.append(sql);
    // An empty element follows each statement. ScriptTransaccion skips blank elements, so this
    // adds nothing to the script.
    sentencias.append(QString());
    if (!conservarPares) {
        pares.clear();
        // Leaves one pair with an empty Campo and Valor, not an empty list.
        pares.append(ParCampoValor{});
    }
}

void ArmaSQLActualizacion(QList<ParCampoValor>& pares, QStringList& sentencias, const QString& tabla, bool esUpdate,
                          const QString& condicion, bool conservarPares) {
    // The condition is copied so the WHERE prefix lands only in the local copy.
    QString copia = condicion;
    ArmaSQLActualizacion(pares, sentencias, tabla, esUpdate, copia, conservarPares);
}

void ArmaValoresInsert(QString& texto, QList<ParCampoValor>& pares, bool borrar) {
    if (pares.isEmpty()) LanzarErrorRuntime(redaccion::SubindiceFuera);
    // Appends to texto, so the caller's text stays in front of the column list.
    texto += QLatin1Char('(') + Columnas(pares) + QLatin1Char(')') + QStringLiteral(" VALUES (") + Valores(pares) +
             QLatin1Char(')');
    if (borrar) pares.clear();
}

// Each non-blank statement is preceded by a carriage return. For example, {"A","","B"} gives
// "BEGIN TRANSACTION \r\r\rA\rB\r". There is no COMMIT in the script; the runner issues it after
// checking for errors.
QString ScriptTransaccion(const QStringList& sentencias) {
    QString parte;
    for (const QString& s : sentencias)
        if (!Recortar(s).isEmpty()) parte += QLatin1Char('\r') + s;
    if (parte.isEmpty()) return QString();
    return QStringLiteral("BEGIN TRANSACTION \r\r") + parte + QLatin1Char('\r');
}

void GActualizarDatoScript(const QStringList& sentencias, bool& hayError, long& numeroError, bool ignorar2627,
                           bool ignorar547, QString& script, QString& mensaje, bool mostrarMensaje) {
    clsDatos& datos = Datos();
    // Each step below runs through h, this routine's ControlErrores. hayError starts false, and
    // numeroError is written only in the last step.
    ControlErrores h(QStringLiteral("GActualizarDatoScript"));
    hayError = false;
    QString texto;
    h([&] { texto = ScriptTransaccion(sentencias); });
    // With nothing to run, script, mensaje and numeroError are left as they were.
    if (texto.isEmpty()) return;
    script = texto;
    // A failure raised by the run itself is passed over: the outcome is read
    // from the connection's errors collection.
    h([&] { PasoSilencioso([&] { datos.Ejecutar(texto); }); });
    const QString copia = texto;
    long numero = 0;
    QString texto_mensaje;
    h([&] {
        const QList<ErrorDatos> errores = datos.ConexionActiva().Errors();
        if (errores.isEmpty()) return;
        // The first error's number is the one tested against 2627 and 547, logged, and returned.
        numero = errores.at(0).Numero;
        hayError = true;
        texto_mensaje.clear();
        auto linea = [](const ErrorDatos& e) {
            return QString::number(e.Numero) + QStringLiteral(" : ") + e.Descripcion + QStringLiteral("\r\n");
        };
        if (errores.size() == 1) {
            texto_mensaje += linea(errores.at(0));
            mensaje = texto_mensaje;
        } else {
            for (qsizetype i = 0; i + 1 < errores.size(); ++i) {
                texto_mensaje += linea(errores.at(i));
                mensaje = texto_mensaje;
            }
        }
        // For an ignored number, mensaje keeps only the first description and texto_mensaje is
        // emptied. Nothing is shown to the operator, but the rollback still happens and the log
        // still receives an empty text.
        if ((ignorar2627 && numero == 2627) || (ignorar547 && numero == 547)) {
            mensaje = errores.at(0).Descripcion;
            texto_mensaje.clear();
        }
    });
    if (hayError) {
        h([&] { PasoSilencioso([&] { datos.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION")); }); });
        h([&] {
            QString proceso = NombreEjecutable();
            GrabaAuxErr(copia, proceso, numero, texto_mensaje);
        });
        h([&] {
            if (!Recortar(texto_mensaje).isEmpty() && mostrarMensaje)
                MostrarMensaje(texto_mensaje, EstiloCritico, QStringLiteral("Aviso al Operador!"));
        });
    } else {
        // Commit runs only when the errors collection was empty.
        h([&] { datos.Ejecutar(QStringLiteral("COMMIT TRANSACTION")); });
    }
    h([&] { numeroError = numero; });
}

QString AdaptaSQLMotor(const QString& sql) {
    clsDatos& datos = Datos();
    // The engine is chosen by a case-insensitive search for "oracle" in the connection string.
    if (!datos.CadenaConexion().contains(QStringLiteral("oracle"), Qt::CaseInsensitive)) return sql;
    // Multi-word text is treated as a statement. A single word is treated as a keyword, and only
    // LEN is renamed; for example, " len " returns LENGTH.
    if (Utilidades().CantidadPalabras(sql) > 1) {
        // The row limit: the data layer's Oracle form (the limited query
        // wrapped, so an existing WHERE or ORDER BY stays valid).
        if (sql.contains(QStringLiteral("top "), Qt::CaseInsensitive)) return datos.AdaptarSQL(sql);
        return sql;
    }
    if (IgualTexto(Recortar(sql), QStringLiteral("LEN"))) return QStringLiteral("LENGTH");
    return sql;
}

}  // namespace lumbra
