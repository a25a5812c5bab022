// The serial-port control as the ticket printers use it: a port number, the
// line settings, open and close, and bytes sent in order without waiting for
// any reply.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace lumbra::serie {

class clsPuertoSerie {
public:
    clsPuertoSerie();
    ~clsPuertoSerie();
    Q_DISABLE_COPY(clsPuertoSerie)

    // Port number (COM1 is 1). Changing it closes nothing: set it while closed.
    int CommPort = 1;
    // "baud,parity,data,stop" as the control writes it: "9600,n,8,1".
    QString Settings = QStringLiteral("9600,n,8,1");
    // 0 none, 1 XON/XOFF, 2 RTS/CTS.
    int Handshaking = 0;

    // Opens (true) or closes (false) the port. Opening a port that does not
    // exist or is busy raises ErrorLibreria 8002 ("Invalid port number") or
    // 8005 ("Port already open"); bad settings raise 380.
    void SetPortOpen(bool abrir);
    bool PortOpen() const;
    // Sends the bytes in order and waits until the system has taken them;
    // a write failure raises ErrorLibreria 8015. The port must be open (8018).
    void Output(const QByteArray& bytes);

    // Device of a port number: the one assigned with AsignarDispositivo, else
    // $LUMBRA_COM<n> when set, else /dev/ttyS<n-1>.
    static QString Dispositivo(int puerto);
    static void AsignarDispositivo(int puerto, const QString& ruta);  // "" removes it

private:
    std::unique_ptr<QSerialPort> puerto_;
};

}  // namespace lumbra::serie
