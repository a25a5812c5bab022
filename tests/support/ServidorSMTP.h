// An SMTP server on loopback for the mail tests: the Debian aiosmtpd behind
// tests/support/servidor_smtp.py, started by the test, with STARTTLS on a
// certificate the test makes (openssl) and AUTH when a user is given. The
// object stops the server when it goes (or on Detener).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace prueba {

struct OpcionesServidorSMTP {
    bool TLS = true;                    // STARTTLS offered and required
    QString Usuario, Clave;             // AUTH required when Usuario is not empty
    QStringList RechazarDestinatarios;  // RCPT answered 550
};

struct MensajeRecibido {
    QString De;        // envelope sender
    QStringList Para;  // envelope recipients
    QByteArray Datos;  // the message as received
};

class ServidorSMTP {
public:
    explicit ServidorSMTP(OpcionesServidorSMTP o = {});
    ~ServidorSMTP();
    ServidorSMTP(const ServidorSMTP&) = delete;
    ServidorSMTP& operator=(const ServidorSMTP&) = delete;

    // "" when the server listens; else why it did not start.
    QString Error() const { return error_; }
    quint16 Puerto() const { return puerto_; }
    // The server's certificate (PEM), to be trusted by the client.
    static QString ArchivoCertificado();
    void Detener();
    QList<MensajeRecibido> Mensajes() const;
    // One line per login attempt: "OK PLAIN user" or "FALLO PLAIN user".
    QStringList Autenticaciones() const;

private:
    std::unique_ptr<QProcess> proceso_;
    QString carpeta_, error_;
    quint16 puerto_ = 0;
};

// A loopback port where nobody listens (bound and released).
quint16 PuertoLibre();

}  // namespace prueba
