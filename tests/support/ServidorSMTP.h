// An SMTP server on loopback for the mail tests: the Debian aiosmtpd behind
// tests/support/servidor_smtp.py, started by the test, with STARTTLS (or TLS
// from the first byte) on a certificate the test makes (openssl) and AUTH
// when a user is given. The object stops the server when it goes (or on
// Detener).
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
    bool TLSAlConectar = false;         // with TLS: TLS from the first byte instead (as on port 465)
    QString Usuario, Clave;             // AUTH required when Usuario is not empty
    QStringList RechazarDestinatarios;  // RCPT answered 550
};

// A server that asks for the login of the mail tests' account (u@x.com,
// secreto), with STARTTLS or TLS from the first byte.
OpcionesServidorSMTP ConLogin(bool tlsAlConectar = false);

// One mailbox of a From or To header as Python's standard mail parser reads
// it (encoded words decoded, quotes removed).
struct BuzonLeido {
    QString Nombre, Direccion;
    bool operator==(const BuzonLeido& o) const { return Nombre == o.Nombre && Direccion == o.Direccion; }
};

struct MensajeRecibido {
    QString De;                                      // envelope sender
    QStringList Para;                                // envelope recipients
    QByteArray Datos;                                // the message as received
    QList<BuzonLeido> EncabezadoDe, EncabezadoPara;  // the From and To headers, read
};

// The fields `nombre` (any letter case) of a message's header, unfolded and
// trimmed, in their order.
QStringList CamposEncabezado(const QByteArray& mensaje, const QByteArray& nombre);

class ServidorSMTP {
public:
    explicit ServidorSMTP(OpcionesServidorSMTP o = {});
    ~ServidorSMTP();
    Q_DISABLE_COPY(ServidorSMTP)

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

// A loopback port that takes every connection and never says a word: the
// system accepts the connections on the listening socket, nobody reads them.
class ServidorMudo {
public:
    ServidorMudo();
    ~ServidorMudo();
    Q_DISABLE_COPY(ServidorMudo)
    quint16 Puerto() const { return puerto_; }

private:
    int socket_ = -1;
    quint16 puerto_ = 0;
};

}  // namespace prueba
