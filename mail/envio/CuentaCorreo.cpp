/*
 * Resolves the sender account in three layers and turns it into send-time server settings.
 * CargarCuentaCorreo first reads the logged user's row of ta_usuarios. It then fills each field
 * still blank from the configuration (Cfg). When the login is still blank after that, it replaces
 * the whole account with the automatic sender taken from Ajustes. ServidorDeEnvio maps the
 * account's kind to a server, a default port and SSL, and marks direct TLS by the port it ends up
 * with.
 */
#include "mail/envio/CuentaCorreo.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Ajustes.h"
#include "library/base/ConversionVB.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

namespace {

// Blank means empty after trimming, so a field holding only spaces counts as missing and is taken
// from the next layer.
bool EnBlanco(const QString& t) { return t.trimmed().isEmpty(); }

}  // namespace

CuentaCorreo CargarCuentaCorreo() {
    CuentaCorreo c;
    // A missing connection or a failing query is swallowed by PasoSilencioso, and every field
    // stays blank for the layers below.
    PasoSilencioso([&] {
        clsDatos& d = Datos();
        if (!d.Conectado()) return;
        RecordsetPtr rs = d.AbrirRecordsetParametros(
            QStringLiteral("SELECT * FROM ta_usuarios with(nolock) WHERE nombre = ?"), {UsuarioLogeado});
        if (rs && !rs->Eof()) {
            c.TipoServidor = TextoCampo(*rs, "eMail_Server");
            c.UsuarioCorreo = TextoCampo(*rs, "email_usuario");
            c.ClaveCorreo = TextoCampo(*rs, "email_Password");
            c.NombreRemitente = TextoCampo(*rs, "Email_Nombre");
            c.ServidorOtro = TextoCampo(*rs, "email_ServerOtro");
            // The port is preset only from the kind in the user row: OTRO gives 25, Gmail 465 and
            // Hotmail 25, with Hotmail compared trimmed. An unknown kind leaves the port blank for
            // the configuration layer.
            if (IgualTexto(c.TipoServidor, "OTRO"))
                c.PuertoCorreo = QStringLiteral("25");
            else if (IgualTexto(c.TipoServidor, "Gmail"))
                c.PuertoCorreo = QStringLiteral("465");
            else if (IgualTexto(c.TipoServidor.trimmed(), "Hotmail"))
                c.PuertoCorreo = QStringLiteral("25");
        }
        // Reached whether or not a row was found.
        d.CerrarRecordset(rs);
    });
    // Each configuration key fills only a field still blank, so the user's own values win; a
    // failing lookup leaves the field blank.
    auto capa = [](QString& campo, const char* clave) {
        if (EnBlanco(campo)) PasoSilencioso([&] { campo = Cfg(QLatin1String(clave)); });
    };
    capa(c.TipoServidor, "email_server");
    capa(c.UsuarioCorreo, "email_usuario");
    capa(c.ClaveCorreo, "email_password");
    capa(c.NombreRemitente, "email_nombre");
    capa(c.ServidorOtro, "eMail_OtroServer");
    capa(c.PuertoCorreo, "email_puerto");
    // Without a login the account is replaced whole by the automatic sender: kind Otro, port 25,
    // and the address and server from Ajustes with built-in defaults. Only a display name already
    // set survives.
    if (EnBlanco(c.UsuarioCorreo)) {
        c.UsuarioCorreo = Ajustes::Valor(QLatin1String(clave_ajuste::UsuarioCorreoAutomatico),
                                         QLatin1String(UsuarioCorreoAutomaticoPorDefecto));
        c.TipoServidor = QStringLiteral("Otro");
        c.ClaveCorreo = Ajustes::Valor(QLatin1String(clave_ajuste::ClaveCorreoAutomatico));
        if (EnBlanco(c.NombreRemitente)) c.NombreRemitente = QStringLiteral("Envio Automatico");
        c.ServidorOtro = Ajustes::Valor(QLatin1String(clave_ajuste::ServidorCorreoAutomatico),
                                        QLatin1String(ServidorCorreoAutomaticoPorDefecto));
        c.PuertoCorreo = QStringLiteral("25");
    }
    return c;
}

ServidorEnvio ServidorDeEnvio(const CuentaCorreo& cuenta) {
    ServidorEnvio s;
    s.Puerto = cuenta.PuertoCorreo;
    // Measured before the presets, so a port the account set is kept and only a blank one takes
    // the kind's default.
    const bool sinPuerto = s.Puerto.trimmed().isEmpty();
    if (IgualTexto(cuenta.TipoServidor, "Hotmail")) {
        s.Servidor = QLatin1String(ServidorHotmail);
        if (sinPuerto) s.Puerto = QStringLiteral("25");
        s.SSL = true;
    } else if (IgualTexto(cuenta.TipoServidor, "Gmail")) {
        s.Servidor = QLatin1String(ServidorGmail);
        if (sinPuerto) s.Puerto = QStringLiteral("465");
        s.SSL = true;
    } else if (IgualTexto(cuenta.TipoServidor, "Otro")) {
        s.Servidor = cuenta.ServidorOtro;
        if (sinPuerto) s.Puerto = QStringLiteral("25");
    }
    // Port 465 speaks TLS from the first byte: a plain greeting there would
    // wait for an answer that never comes.
    s.TLSDirecto = s.Puerto.trimmed() == QLatin1String("465");
    return s;
}

}  // namespace lumbra
