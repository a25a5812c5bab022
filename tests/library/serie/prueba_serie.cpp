/*
 * Checks the serial port class against a pseudo-terminal: bytes written through a port number
 * mapped to the pty's path arrive unchanged at the other end, while a missing device or a bad
 * settings string makes opening throw and leaves the port closed. Each test removes its mapping at
 * the end so later tests see the default device names.
 */
#include "library/serie/clsPuertoSerie.h"

#include "library/datos/clsDatos.h"
#include "tests/support/Pty.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

using namespace lumbra;
using namespace lumbra::serie;

using prueba::ParPty;

TEST(PuertoSerie, EnviaLosBytesTalCual) {
    ParPty pty;
    ASSERT_FALSE(pty.ruta.isEmpty());
    // Port number 7 is tied to the pty's path, so opening CommPort 7 opens the pty and not a real
    // serial device.
    clsPuertoSerie::AsignarDispositivo(7, pty.ruta);
    clsPuertoSerie p;
    p.CommPort = 7;
    p.SetPortOpen(true);
    ASSERT_TRUE(p.PortOpen());
    // The explicit length of 17 keeps the bytes after the embedded zero byte, which the
    // constructor would otherwise stop at.
    QByteArray bytes(
        "\x1b\x21\x20\x0d\x1b\x61\x01"
        "Hola\n\x00\xff\x1d\x56\x00",
        17);
    p.Output(bytes);
    // The port is closed before the pty is read, so the written bytes are flushed first.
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
    // A settings string with "x" as its second field is refused when the port opens.
    p.Settings = QStringLiteral("9600,x,8,1");
    EXPECT_THROW(p.SetPortOpen(true), ErrorLibreria);
    clsPuertoSerie::AsignarDispositivo(9, QString());
    // With no mapping, port number n falls back to the system name numbered n minus one, so port 3
    // is /dev/ttyS2.
    EXPECT_EQ(clsPuertoSerie::Dispositivo(3), QStringLiteral("/dev/ttyS2"));
}
