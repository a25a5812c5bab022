// Error reporting of the whole system: the operator is asked what to do
// (retry, ignore, leave), the answer is logged in KVERR.LOG in the work folder,
// and failed transaction scripts are stored in AUX_ERR.
#pragma once

#include "library/datos/clsDatos.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace lumbra {

// Message-box answers (the standard values every handler tests).
inline constexpr int RespuestaAceptar = 1;
inline constexpr int RespuestaCancelar = 2;
inline constexpr int RespuestaAbortar = 3;
inline constexpr int RespuestaReintentar = 4;
inline constexpr int RespuestaIgnorar = 5;
inline constexpr int RespuestaSi = 6;
inline constexpr int RespuestaNo = 7;

// Message-box styles: buttons in the low bits, icon above.
inline constexpr int EstiloAceptar = 0;
inline constexpr int EstiloAbortarReintentarIgnorar = 2;
inline constexpr int EstiloCritico = 16;
inline constexpr int EstiloPregunta = 32;
inline constexpr int EstiloInformacion = 64;
inline constexpr int EstiloErrorPorDefecto = 18;  // critical + Abort, Retry, Ignore

// How the operator is asked. Windows install a modal message box
// (InstalarDialogosFrame); tests install a function that gives the answer.
// Without one, the text goes to standard error and the answer is the
// "leave" answer of the buttons (Abort, Cancel or No; OK for an OK box).
using FuncionMensaje = std::function<int(const QString& texto, int estilo, const QString& titulo)>;
FuncionMensaje EstablecerFuncionMensaje(FuncionMensaje f);  // returns the previous one
int MostrarMensaje(const QString& texto, int estilo, const QString& titulo);
// The answer without an operator: the text on standard error, the button
// that leaves.
int MensajeSinOperador(const QString& texto, int estilo, const QString& titulo);

// Notices held back while something other copies of the program wait for
// is held (this workstation's print rows, ReservaFilasImpresion), so that
// they wait for the work, never for an operator reading a box. While one of
// these lives, a box that only informs (an OK box, whose answer is known) is
// kept and answered OK at once; when the last one goes, what was kept is
// shown, in the order it was raised, also when the work ends by an
// exception. A box that asks (retry, ignore or abort; yes or no), and an
// error put to the operator by RegistraError, whatever its buttons, are shown
// at once: their answer steers the work still running.
class AvisosEnEspera {
public:
    AvisosEnEspera();
    ~AvisosEnEspera();
    AvisosEnEspera(const AvisosEnEspera&) = delete;
    AvisosEnEspera& operator=(const AvisosEnEspera&) = delete;
};

// Shows the error, appends one line to KVERR.LOG and returns the answer;
// 0 (nothing shown or logged) when the error number is 0. Never throws. The
// error is shown at once, also while notices wait (AvisosEnEspera).
// `botones` absent means 18.
int RegistraError(const ErrorLibreria& error, std::optional<int> botones = std::nullopt,
                  const QString& rutina = QString());

// Appends a KVERR.LOG line for a failure that is not put to the operator
// (routines whose flow stays silent); the answer word is empty. Never throws.
void AnotarErrorLog(const ErrorLibreria& error, const QString& rutina);

// One KVERR.LOG line, without its CR LF.
QString LineaErrorLog(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta);
// The word logged for an answer ("" for OK and unknown answers).
QString PalabraRespuesta(int respuesta);
// "Ha ocurrido el Siguiente Error (n) description".
QString TextoMensajeError(const ErrorLibreria& error);
// Full path of KVERR.LOG.
QString RutaLogErrores();

// The folder of the error log (and of the files the suite keeps beside it):
// TMP (trimmed) when TEMP is not empty, else the library's
// private temporary folder; always ends in the path separator.
QString CarpetaTrabajoTemp();

// The executable's name without folder and extension.
QString NombreEjecutable();

// Stores a failed script in AUX_ERR. `proceso` empty becomes the executable
// name. Never throws.
void GrabaAuxErr(const QString& sql, QString& proceso, long numeroError, const QString& descripcion);

// The error being handled (inside a catch block) as an ErrorLibreria: the
// system's own errors (the grid's and the mail layer's included) keep their
// number and text; the standard exceptions become the runtime's numbers (7
// memory, 9 subscript, 6 overflow, 11 division by zero, 5 anything else).
// An empty origin becomes the executable's name.
ErrorLibreria ErrorDeExcepcion(std::exception_ptr e);

// The reporter a handler asks (RegistraError, or a library reporter).
using FuncionReportar = std::function<int(const ErrorLibreria& error, const QString& rutina)>;

// One error handler for a routine: each step runs through operator(); a
// failure is put to the reporter, and its answer decides: 4 runs the step
// again, 5 goes on with the next step, anything else leaves the routine (the
// step returns false and every later step is skipped).
//
//   ControlErrores h("Cfg");
//   h([&] { rs = Datos().AbrirRecordset(sql); });
//   if (!h([&] { valor = ...; })) return QString();
class ControlErrores {
public:
    explicit ControlErrores(QString rutina, FuncionReportar reportar = {});

    // Runs `paso`; true when the routine goes on (the step worked, or its
    // failure was ignored), false when it must leave.
    template <class F>
    bool operator()(F&& paso) {
        while (!abandonado_) {
            try {
                std::forward<F>(paso)();
                return true;
            } catch (...) {
                const int r = Reportar(ErrorDeExcepcion(std::current_exception()));
                if (r == RespuestaReintentar) continue;
                if (r == RespuestaIgnorar) return true;
                abandonado_ = true;
            }
        }
        return false;
    }

    bool Abandonado() const { return abandonado_; }
    // After an answer that left: the steps that end the routine in any case
    // (a load's finishing steps) run under the same handler again.
    void Reanudar() { abandonado_ = false; }
    const ErrorLibreria& UltimoError() const { return ultimo_; }

private:
    int Reportar(const ErrorLibreria& e);
    QString rutina_;
    FuncionReportar reportar_;
    bool abandonado_ = false;
    ErrorLibreria ultimo_;
};

// Runs a step whose failure is skipped silently; true when it worked.
template <class F>
bool PasoSilencioso(F&& paso) {
    try {
        std::forward<F>(paso)();
        return true;
    } catch (...) { return false; }
}

}  // namespace lumbra
