// The logic of the mail window FrmEnviar, without widgets: its boxes and
// public variables, the sender account, the send of one message per
// recipient (HTML body with the page's images as related parts, the comment,
// the footer, the attachments) and the mail log. The window binds its
// controls to these members and implements VentanaEnviar.
#pragma once

#include "library/correo/Correo.h"
#include "mail/envio/CuentaCorreo.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumbra {

// What the window (or a caller without window) provides.
struct VentanaEnviar {
    // The src of every image of the page previewed in the browser, in
    // document order (empty when no page is shown).
    std::function<QStringList()> ImagenesPagina;
    // The file of that page (empty when none).
    std::function<QString()> PaginaMostrada;
    // The address pick list over SQLDirecciones: the chosen addresses, or
    // nothing when the list was cancelled.
    std::function<std::optional<QStringList>()> ElegirDirecciones;
    std::function<void()> Ocultar;    // hide, staying loaded
    std::function<void()> Descargar;  // unload (close) the window
    // The wait of a send begins (true) or ends (false).
    std::function<void(bool)> CursorEspera;
    // Called about every 50 ms while the mail server is awaited: the window
    // repaints; false when the operator cancels the send.
    std::function<bool()> Esperando;
};

// The query of the address pick list (key column "email").
inline constexpr const char* SQLDirecciones = "Select * from vt_e_mail order by razonsocial";
inline constexpr const char* MarcaSeleccionMultiple = "Seleccion Multiple";

// How a message goes out; by default ArmarMIME and EnviarSMTP. Raises
// correo::ErrorCorreo.
using TransporteCorreo = std::function<void(const correo::Mensaje&, const correo::ConfiguracionSMTP&)>;

// The seconds the mail server is awaited (to connect, for each reply): the
// setting correo::AjusteSegundosEspera, else correo::SegundosEsperaPorDefecto;
// never more than SegundosEsperaMaximo.
inline constexpr int SegundosEsperaMaximo = 300;
int SegundosEsperaCorreo();

// "<HTML><BODY>" text "</BODY></HTML>", each CR of the text turned into
// "<BR>" (line feeds stay); the argument receives the converted text.
QString EnvolverHTML(QString& Texto);

// The src of every image (<img src=...>) of an HTML page file, in document
// order; a relative source is resolved against the page's folder and given
// as a percent-encoded file:/// URL. Empty when the file cannot be read.
QStringList ImagenesDePagina(const QString& archivo);

// The closing footer appended to every message.
QString PieMensaje();

// Whether a local image named by a page may go out with the mail: only a
// file of the page's own folder, or of the private work folder (links
// followed to where they lead). Any other file stays at home.
bool ImagenDeLaPagina(const QString& imagen, const QString& pagina);

// Whether opening the file would run something: a program, a script, a
// desktop entry or launcher (by its content, its name and, for a file whose
// content is not a known document, its execute permission).
bool AbrirloEjecutaria(const QString& archivo);

class EnvioCorreo {
public:
    explicit EnvioCorreo(VentanaEnviar ventana = {}, TransporteCorreo transporte = {});

    // Boxes of the window.
    QString De, Para, Asunto, Mensaje, Adjunto, Comentario;
    bool ComentarioArriba = true;       // OptArriba (on at start) / OptAbajo
    QStringList Estado;                 // lstStatus
    QString Progreso;                   // lblProgress
    bool BotonEnviarHabilitado = true;  // cmdSend

    // Public variables.
    QString IdEvento;
    bool seEnvio = false;
    bool MostrarAntes = false;
    QString ArchivoWeb;
    QString TC, IdComprobante, Cuenta;
    bool EnvioManual = false;

    // Addresses picked in the list, from index 1 on (index 0 stays empty).
    QStringList Destinatarios{QString()};
    // The received mail the message answers and its account (nothing sets
    // them in this system).
    QString UIDLActual, CuentaEmailActual;

    // Load: resolves the sender account and resets the picked addresses.
    void Cargar();
    const CuentaCorreo& Cuenta_() const { return cuenta_; }
    void EstablecerCuenta(const CuentaCorreo& c) { cuenta_ = c; }

    // The send (F2 or the send button).
    void cmdSend_Click();
    // cmdExit and the window's unload.
    void Salir();
    // The address pick list (CmdConsultar).
    void ConsultarDirecciones();
    // The attachment chooser's answer: one full path, or a folder followed
    // by file names, separated by NUL characters.
    void AgregarArchivosElegidos(const QString& FileName);
    // Opens a file with its program (quoted when it holds a blank). A file
    // that opening would run (AbrirloEjecutaria) or a text that is no local
    // file is refused with a message.
    static void AbrirAdjunto(QString QueArchivo, bool MostrarVentana);
    static QString ColorARGB(const QString& Color);

    // Mail log.
    void RegistrarEnvio(bool HayError, const QString& TextoError = QString(),
                        const QString& CodigoActivador = QString());
    static void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail);

    // The body a send builds from the message text M (comment, message,
    // footer), for the mode and comment position of the window.
    QString CuerpoHTML(const QString& M) const;

private:
    class PasosEnvio;  // the steps of one message (EnvioCorreo.cpp)
    bool UnEnvio();    // false when the user chose to stop
    void EnvioCorrecto();
    void EnvioFallido(const QString& TextoError);
    void Cursor(bool espera);

    VentanaEnviar ventana_;
    TransporteCorreo transporte_;
    CuentaCorreo cuenta_;
    QSet<QString> imagenesAvisadas_;  // images left out the operator was told of, this send
};

}  // namespace lumbra
