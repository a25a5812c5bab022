/*
 * Runs a one-connection scripted SMTP peer on its own thread. The constructor starts Atender and
 * blocks until the listening port is known, so Puerto() is usable as soon as the object exists.
 * Atender answers each command from the GuionSMTP script and records trimmed commands in comandos
 * and the message body in datos. These are written from the worker thread, so read them only after
 * Esperar or the destructor has joined it.
 */
#include "PeerSMTP.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

PeerSMTP::PeerSMTP(GuionSMTP guion) : guion_(std::move(guion)) {
    std::promise<quint16> p;
    auto f = p.get_future();
    hilo_ = std::thread([this, q = std::move(p)]() mutable { Atender(std::move(q)); });
    // Blocks until Atender publishes the port; listening on port 0 lets the system pick a free
    // one.
    puerto_ = f.get();
}

PeerSMTP::~PeerSMTP() { Esperar(); }

void PeerSMTP::Esperar() {
    if (hilo_.joinable()) hilo_.join();
}

void PeerSMTP::Atender(std::promise<quint16> puerto) {
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    puerto.set_value(servidor.serverPort());
    // No client within 15 s ends the session with nothing recorded.
    if (!servidor.waitForNewConnection(15000)) return;
    QTcpSocket* k = servidor.nextPendingConnection();
    auto enviar = [&](const QByteArray& l) {
        k->write(l + "\r\n");
        k->waitForBytesWritten(5000);
    };
    auto linea = [&]() -> QByteArray {
        while (!k->canReadLine())
            if (!k->waitForReadyRead(15000)) return {};
        return k->readLine();
    };
    enviar("220 prueba ESMTP");
    bool enDatos = false;
    for (;;) {
        const QByteArray l = linea();
        if (l.isEmpty()) break;
        if (enDatos) {
            if (l == ".\r\n") {
                enDatos = false;
                enviar(guion_.respuestaFinDatos);
            } else {
                // Lines keep their CR LF; dot-unstuffing turns "..x" into ".x".
                datos += l.startsWith("..") ? l.mid(1) : l;
            }
            continue;
        }
        const QByteArray c = l.trimmed();
        comandos.append(c);
        const QByteArray m = c.toUpper();
        // The command is recorded, then the connection closes without any reply.
        if (!guion_.cortarEn.isEmpty() && m.startsWith(guion_.cortarEn)) break;
        if (m.startsWith("EHLO")) {
            if (guion_.anunciaAuth) {
                enviar("250-prueba");
                enviar("250 AUTH PLAIN");
            } else {
                enviar("250 prueba");
            }
        } else if (m.startsWith("HELO")) {
            enviar("250 prueba");
        } else if (m.startsWith("AUTH")) {
            // A bare "AUTH PLAIN" has two fields, so the peer asks with 334 and records the
            // client's next line as a command too.
            if (c.split(' ').size() < 3) {
                enviar("334 ");
                comandos.append(linea().trimmed());
            }
            enviar(guion_.respuestaAuth);
        } else if (m.startsWith("MAIL")) {
            enviar(guion_.respuestaMail);
        } else if (m.startsWith("RCPT")) {
            enviar(guion_.respuestaRcpt);
        } else if (m.startsWith("DATA")) {
            // Only a 354 reply opens data mode; any other leaves the peer reading commands.
            enDatos = guion_.respuestaData.startsWith("354");
            enviar(guion_.respuestaData);
        } else if (m.startsWith("QUIT")) {
            enviar("221 2.0.0 Bye");
            break;
        } else {
            enviar("502 5.5.2 Error: command not recognized");
        }
    }
    k->disconnectFromHost();
    if (k->state() != QAbstractSocket::UnconnectedState) k->waitForDisconnected(2000);
}
