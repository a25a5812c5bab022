// A tiny SMTP server on loopback for the mail tests: answers the few replies
// curl needs, in a thread of its own, and keeps what it was told.
#pragma once

#include <QByteArray>
#include <QList>

#include <future>
#include <thread>

struct GuionSMTP {
    bool anunciaAuth = true;  // EHLO offers AUTH PLAIN
    QByteArray respuestaAuth = "235 2.7.0 Authentication successful";
    QByteArray respuestaMail = "250 2.1.0 OK";
    QByteArray respuestaRcpt = "250 2.1.5 OK";
    QByteArray respuestaData = "354 End data with <CR><LF>.<CR><LF>";  // other than 354: no message follows
    QByteArray respuestaFinDatos = "250 2.0.0 OK queued";              // after the message's final "."
    QByteArray cortarEn;  // a command (its verb) answered by closing the connection
};

class PeerSMTP {
public:
    explicit PeerSMTP(GuionSMTP guion = {});
    ~PeerSMTP();
    quint16 Puerto() const { return puerto_; }
    // Waits for the session to end; then the members below are complete.
    void Esperar();
    QList<QByteArray> comandos;  // command lines without CR LF (AUTH answers included)
    QByteArray datos;            // the DATA text, dot-unstuffed, without the final "."
private:
    void Atender(std::promise<quint16> puerto);
    GuionSMTP guion_;
    quint16 puerto_ = 0;
    std::thread hilo_;
};
