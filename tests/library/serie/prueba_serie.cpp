#include "library/serie/clsPuertoSerie.h"

#include "library/datos/clsDatos.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

using namespace lumbra;
using namespace lumbra::serie;

namespace {
// A pseudo-terminal pair: the program writes to the slave as to a serial
// port, the test reads the master.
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
}  // namespace

TEST(PuertoSerie, EnviaLosBytesTalCual) {
    ParPty pty;
    ASSERT_FALSE(pty.ruta.isEmpty());
    clsPuertoSerie::AsignarDispositivo(7, pty.ruta);
    clsPuertoSerie p;
    p.CommPort = 7;
    p.SetPortOpen(true);
    ASSERT_TRUE(p.PortOpen());
    QByteArray bytes(
        "\x1b\x21\x20\x0d\x1b\x61\x01"
        "Hola\n\x00\xff\x1d\x56\x00",
        17);
    p.Output(bytes);
    p.SetPortOpen(false);
    EXPECT_FALSE(p.PortOpen());
    EXPECT_EQ(pty.Leer().toHex(' '), bytes.toHex(' '));
    clsPuertoSerie::AsignarDispositivo(7, QString());
}

TEST(PuertoSerie, FallasDeApertura) {
    clsPuertoSerie::AsignarDispositivo(9, QStringLiteral("/dev/no-existe-lumbra"));
    clsPuertoSerie p;
    p.CommPort = 9;
    try {
        p.SetPortOpen(true);
        FAIL() << "opened a missing port";
    } catch (const ErrorLibreria& e) { EXPECT_EQ(e.Numero, 8002); }
    EXPECT_FALSE(p.PortOpen());
    EXPECT_THROW(p.Output("x"), ErrorLibreria);
    p.Settings = QStringLiteral("9600,x,8,1");
    EXPECT_THROW(p.SetPortOpen(true), ErrorLibreria);
    clsPuertoSerie::AsignarDispositivo(9, QString());
    EXPECT_EQ(clsPuertoSerie::Dispositivo(3), QStringLiteral("/dev/ttyS2"));
}
