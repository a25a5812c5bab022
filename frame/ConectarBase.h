// Start-up of every window: the start-up parameter string, the connection to
// the company database and to the statistics database, and the process-wide
// values they leave behind.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace lumbra {

// ---- Process-wide values (one instance each, for the whole process) ----

// Workstation key: MACHINE|USER upper-cased, cut to 50 characters.
extern QString SeccionEquipo;
// User logged into the suite ("@UsuarioLogeado", then the connection's login).
extern QString UsuarioLogeado;
// Cash box of the workstation ("@Caja"; "1" when absent).
extern QString Caja;
// Free text of "@ParametroAdicional".
extern QString ParametroAdicional;
// "@Menu": the menu that started the program.
extern QString MenuLlamador;
// Toolbar style read from the INI file ("FlatToolbars", default 1).
extern double EstiloBarras;
// Connection text for the report printing. Holds the password: never log it.
extern QString CadenaDSN;
// Command time-out of the main connection, in seconds.
extern qint16 TimeOutComandos;
// Field-highlight colours (red in the lowest byte).
extern qint32 ColorLetra;
extern qint32 ColorFondo;
// Program folder, ending in the path separator, and the help file.
extern QString RutaPrograma;
extern QString ArchivoAyuda;

// ---- Routines ----

// Reads the parameters and connects (only while not connected), then refreshes
// the report connection text, the lookup set-up and the start-up settings and
// writes an access row. `parametros` "" means the process command line.
// When no connection can be made the process ends (see EstablecerFinProceso).
void ConectarBase(bool usarIni, const QString& parametros, QString& cadenaConexion, long modo);

// Opens the statistics connection and sets TimeOutComandos.
void ConectarEstadisticas();

// "prefix/host:port" -> "host".
QString ServidorSinPuerto(const QString& servidor);

// The workstation key (machine and Windows user, upper-cased, cut to 50) and
// its raw form "machine|user".
QString ArmarSeccionEquipo();
QString ArmarSeccionEquipo(const QString& maquina, const QString& usuario);
QString ClaveEquipo();

// The values parsed out of a CadenaParametros text. Targets whose key has no
// closing ";" keep the value they had on entry.
struct ParametrosInicio {
    QString ParametroAdicional;
    QString Menu;
    QString Servidor;
    QString BaseDeDatos;
    QString Usuario;
    QString Password;  // never log
    QString UsuarioLogeado;
    QString Caja;
};
// Parses the eight keys of `texto` into `p` (values already in `p` are the
// ones kept for an unclosed key).
void ParsearCadenaParametros(const QString& texto, ParametrosInicio& p);

// The Oracle form of the server ("#" in front): the mark is removed and, when
// `cadenaConexion` is empty, it receives the OraOLEDB connection text.
void AplicarFormaOracle(QString& servidor, QString& cadenaConexion, const ParametrosInicio& p);

// The parameter text built from the INI fallback section of this workstation.
QString CadenaParametrosDesdeIni();

// What happens when no connection can be made: by default one line on
// standard error saying why (never the password) and the immediate end of the
// process. Tests replace it; the replacement must not return normally when it
// wants to mimic the end (it may throw). Returns the previous one.
using FuncionFinProceso = std::function<void(const QString& motivo)>;
FuncionFinProceso EstablecerFinProceso(FuncionFinProceso f);

// The command line after the program name, as the process received it.
QString LineaDeComandos();

}  // namespace lumbra
