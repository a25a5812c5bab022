// The sender account of the mail window: the logged user's mail settings,
// then the company's, then the system's own automatic sender.
#pragma once

#include <QString>

namespace lumbra {

struct CuentaCorreo {
    QString TipoServidor;     // "Hotmail", "Gmail", "Otro"; anything else: no preset
    QString UsuarioCorreo;    // SMTP login and sender address
    QString ClaveCorreo;      // SMTP password: a secret, never logged nor shown
    QString NombreRemitente;  // display name in From
    QString ServidorOtro;     // server of the kind "Otro"
    QString PuertoCorreo;
};

// Settings of the automatic sender (the account used when neither the user
// nor the company has one). Its password lives only in the settings file.
namespace clave_ajuste {
inline constexpr const char* UsuarioCorreoAutomatico = "CorreoAutomatico/Usuario";
inline constexpr const char* ClaveCorreoAutomatico = "CorreoAutomatico/Password";
inline constexpr const char* ServidorCorreoAutomatico = "CorreoAutomatico/Servidor";
}  // namespace clave_ajuste
// Defaults of the address and the server when the settings leave them out.
inline constexpr const char* UsuarioCorreoAutomaticoPorDefecto = "envios@vexomar.com.ar";
inline constexpr const char* ServidorCorreoAutomaticoPorDefecto = "mail.vexomar.com.ar";

// Resolves the account for UsuarioLogeado. A failing lookup leaves the
// layer out (nothing is reported).
CuentaCorreo CargarCuentaCorreo();

// Public SMTP servers of the provider presets.
inline constexpr const char* ServidorHotmail = "smtp-mail.outlook.com";
inline constexpr const char* ServidorGmail = "smtp.gmail.com";

struct ServidorEnvio {
    QString Servidor;
    QString Puerto;
    bool SSL = false;
    bool TLSDirecto = false;  // TLS from the first byte: port 465, for every kind
};

// Server, port and SSL at send time, by the account's kind.
ServidorEnvio ServidorDeEnvio(const CuentaCorreo& cuenta);

}  // namespace lumbra
