/*
 * Records each run of the program in the Control_Acceso table. RegistrarAcceso looks up the user's
 * task for the program, then writes a row with the machine, user, program, task and entry time,
 * and keeps the row's identity in IdAcceso. RegistrarEgreso later stamps the exit time on the row
 * with that ID. FinalizaAplicacion records the exit and then closes the company connection, so
 * RegistrarAcceso has to run first for the exit to reach a row. Most database steps run inside
 * PasoSilencioso, so a failing step is skipped and the later steps use whatever values the earlier
 * ones left.
 */
#include "frame/AccesoLog.h"

#include "frame/ConectarBase.h"
#include "frame/Formato.h"
#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "frame/SentenciasSQL.h"
#include "library/base/EstadoProceso.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

using namespace interno;

// Stays 0 until a write succeeds and the database reports an identity above 0. RegistrarEgreso
// uses it as the row ID, so while it is 0 the exit update matches only a row with ID 0.
long IdAcceso = 0;

namespace {
// Registering at static initialization puts IdAcceso into the named process state. The bool itself
// is never read.
[[maybe_unused]] const bool kEstadoAcceso = RegistrarEstado(QStringLiteral("IdAcceso"), IdAcceso);
}  // namespace

namespace {
// The date and the time use the configured formats, joined by one space, so Ingreso and Egreso
// share one layout.
QString Ahora() {
    const QDateTime ahora = QDateTime::currentDateTime();
    return FormatearFechaHora(ahora, FormatoFecha()) + QLatin1Char(' ') + FormatearFechaHora(ahora, FormatoHora());
}
}  // namespace

void RegistrarAcceso(const QString& formulario) {
    clsDatos& datos = Datos();
    QString programa;
    QString tarea;
    // An empty formulario means the executable's name stands for the program. That name is both
    // the LIKE filter below and the Formulario column.
    PasoSilencioso([&] { programa = formulario.isEmpty() ? NombreEjecutable() : formulario; });
    PasoSilencioso([&] { UsuarioLogeado = datos.Usuario; });

    // The user's task for this program.
    RecordsetPtr rs;
    bool hayFila = false;
    // Proceso only has to contain the program name, because of LIKE '%name%'. Only the first
    // matching row is read. Apostrofes is applied to both the login and the program name before
    // they go into the quoted literals.
    PasoSilencioso([&] {
        rs = datos.AbrirRecordset(
            QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
                QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ") +
                QStringLiteral(" WHERE (TA_TAREAS.USUARIO = '") + Apostrofes(UsuarioLogeado) +
                QStringLiteral(" ') AND (TA_MENU.Proceso LIKE '%") + Apostrofes(programa) + QStringLiteral("%')"),
            0, 1);
        // Stays false when opening fails or when no row comes back, which sends control to the
        // fallback below.
        hayFila = rs && !rs->Eof();
    });
    if (hayFila) {
        PasoSilencioso([&] { tarea = Utilidades().TextoCampo(rs->Fields(QStringLiteral("Nombre"))); });
    } else {
        // With no matching menu entry, one fixed executable gets the name "Menu Principal". A
        // login equal to the database name, or to one fixed login, records the executable name.
        // Every other user gets an empty task.
        PasoSilencioso([&] {
            const QString exe = NombreEjecutable();
            if (IgualTexto(exe, QStringLiteral("QM471ZX")))
                tarea = QStringLiteral("Menu Principal");
            else if (IgualTexto(datos.Usuario, datos.BaseDeDatos) ||
                     IgualTexto(datos.Usuario, QStringLiteral("TMDFHAKGQK CLTYLMK NK")))
                tarea = exe;
            else
                tarea = QString();
        });
    }
    // The recordset is closed on both branches, before the write reuses the connection.
    PasoSilencioso([&] { datos.CerrarRecordset(rs); });

    QStringList sentencias;
    bool hayError = true;
    PasoSilencioso([&] {
        // sentencias starts with a single empty entry. All values except Ingreso and NombreUsuario
        // are trimmed and upper-cased, so NombreUsuario keeps the login as typed.
        sentencias = QStringList{QString()};
        AgregaCampoValor(QStringLiteral("Maquina"), Recortar(Sistema().NombreEquipo()).toUpper(), QStringLiteral("'"),
                         true);
        AgregaCampoValor(QStringLiteral("Usuario"), Recortar(UsuarioLogeado).toUpper(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Formulario"), Recortar(programa).toUpper(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Tarea"), Recortar(tarea).toUpper(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Ingreso"), Ahora(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("NombreUsuario"), UsuarioLogeado, QStringLiteral("'"), false);
        ArmaSQLActualizacion(ParesCampoValor, sentencias, QStringLiteral("Control_Acceso"), false, QString(), false);
        long numero = 0;
        QString script, mensaje;
        // hayError starts true, so if any step in this block throws, no identity is read and
        // IdAcceso keeps its old value.
        GActualizarDatoScript(sentencias, hayError, numero, false, false, script, mensaje, true);
    });
    if (!hayError) {
        PasoSilencioso([&] {
            // The identity is read right after the write, on the same connection. A result of 0 or
            // below leaves IdAcceso unchanged.
            const long long id = datos.UltimoIdentity();
            if (id > 0) IdAcceso = static_cast<long>(id);
        });
    }
}

void RegistrarEgreso() {
    clsDatos& datos = Datos();
    try {
        // The EGRESO IS NULL condition means a second call finds no row, so the first exit time
        // stays.
        const QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = '") + Ahora() +
                            QLatin1Char('\'') + QStringLiteral(" WHERE EGRESO IS NULL AND ") +
                            QStringLiteral(" ID = ") + QString::number(IdAcceso);
        // A failed Ejecutar is logged with the connection's first error. When the connection holds
        // no errors, number 0 and a fixed text are used.
        if (!datos.Ejecutar(sql)) {
            // A rejected update raises nothing: leave its trace in the log.
            const QList<ErrorDatos> errores = datos.ConexionActiva().Errors();
            ErrorLibreria e{
                errores.isEmpty() ? 0 : errores.at(0).Numero,
                errores.isEmpty() ? QStringLiteral("No se pudo registrar el egreso") : errores.at(0).Descripcion,
                NombreEjecutable()};
            AnotarErrorLog(e, QStringLiteral("RegistrarEgreso"));
        }
    } catch (...) {
        // Thrown errors are shown to the user in a message box with an Accept button, not written
        // to the log.
        const ErrorLibreria e = ErrorDeExcepcion(std::current_exception());
        MostrarMensaje(e.Descripcion, EstiloAceptar, NombreEjecutable());
    }
}

void FinalizaAplicacion() {
    // The exit is written first because the update needs the company connection that the next step
    // closes.
    RegistrarEgreso();
    // The library's objects live for the process; releasing them means
    // closing the company connection (the lookup list and the statistics
    // connection stay).
    PasoSilencioso([] { Datos().Desconectar(); });
}

}  // namespace lumbra
