// A pseudo-terminal pair standing for a serial printer: the program writes
// to the slave's path as to a port, the test reads what arrived.
#pragma once

#include <QByteArray>
#include <QString>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace prueba {

struct ParPty {
    int maestro = -1, esclavo = -1;
    QString ruta;
    ParPty() {
        char nombre[256] = {};
        if (openpty(&maestro, &esclavo, nombre, nullptr, nullptr) == 0) ruta = QString::fromLocal8Bit(nombre);
    }
    ~ParPty() {
        if (esclavo >= 0) ::close(esclavo);
        if (maestro >= 0) ::close(maestro);
    }
    Q_DISABLE_COPY(ParPty)
    // Everything written so far (waits up to 200 ms for more).
    QByteArray Leer() {
        QByteArray r;
        char buf[4096];
        pollfd p{maestro, POLLIN, 0};
        while (::poll(&p, 1, 200) > 0) {
            const ssize_t n = ::read(maestro, buf, sizeof buf);
            if (n <= 0) break;
            r.append(buf, n);
        }
        return r;
    }
};

}  // namespace prueba
