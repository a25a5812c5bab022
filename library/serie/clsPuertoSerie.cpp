/*
 * Opens a numbered serial port and writes to it, reporting failures as ErrorLibreria with numeric
 * codes. A port number maps to a device path through a process-wide table, then through a
 * LUMBRA_COMn environment variable, then to /dev/ttyS with the number less one. SetPortOpen(true)
 * checks the port number and the Settings text, opens the device and applies the line settings.
 * Output then writes the bytes and waits for them to leave.
 */
#include "library/serie/clsPuertoSerie.h"

#include "library/base/ErrorLibreria.h"
#include "library/base/EstadoProceso.h"

#include <QHash>
#include <QSerialPort>
#include <QStringList>

namespace lumbra::serie {

namespace {
using PuertosAsignados = QHash<int, QString>;
// Maps port numbers to device paths and is shared by every clsPuertoSerie in the process.
LUMBRA_ESTADO_PROCESO(PuertosAsignados, Asignados, "puertos serie asignados")

[[noreturn]] void Fallar(long numero, const QString& texto) {
    throw ErrorLibreria{numero, texto, QStringLiteral("MSComm")};
}
}  // namespace

clsPuertoSerie::clsPuertoSerie() = default;
clsPuertoSerie::~clsPuertoSerie() {
    // Closing here releases the device if the owner never called SetPortOpen(false).
    if (puerto_ && puerto_->isOpen()) puerto_->close();
}

QString clsPuertoSerie::Dispositivo(int puerto) {
    // An assigned path wins over the environment and the default.
    const auto it = Asignados().constFind(puerto);
    if (it != Asignados().constEnd()) return it.value();
    const QByteArray env = qgetenv(QByteArray("LUMBRA_COM") + QByteArray::number(puerto));
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    // For example, port 1 becomes /dev/ttyS0 and port 3 becomes /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(puerto - 1);
}

void clsPuertoSerie::AsignarDispositivo(int puerto, const QString& ruta) {
    // An empty path drops the assignment, so the port falls back to LUMBRA_COMn or the default
    // path.
    if (ruta.isEmpty())
        Asignados().remove(puerto);
    else
        Asignados().insert(puerto, ruta);
}

bool clsPuertoSerie::PortOpen() const { return puerto_ && puerto_->isOpen(); }

void clsPuertoSerie::SetPortOpen(bool abrir) {
    if (!abrir) {
        // Closing keeps the QSerialPort object; the next open replaces it.
        if (puerto_ && puerto_->isOpen()) puerto_->close();
        return;
    }
    // The checks run in this order: already open (8005), port below 1 (8002), then the Settings
    // text (380); nothing is opened until all of them pass.
    if (PortOpen()) Fallar(8005, QStringLiteral("Port already open"));
    if (CommPort < 1) Fallar(8002, QStringLiteral("Invalid port number"));
    // Settings is "baud,parity,data,stop", e.g. "9600,N,8,1": four fields, an integer baud rate,
    // parity n/e/o/m/s in either case, 5 to 8 data bits, and stop bits of 1, 1.5 or 2.
    const QStringList p = Settings.split(QLatin1Char(','));
    bool okB = false, okD = false;
    const int baudios = p.value(0).trimmed().toInt(&okB);
    const int datos = p.value(2).trimmed().toInt(&okD);
    const QString paridad = p.value(1).trimmed().toLower();
    const QString parada = p.value(3).trimmed();
    if (p.size() != 4 || !okB || !okD || datos < 5 || datos > 8 ||
        !QStringList{QStringLiteral("n"), QStringLiteral("e"), QStringLiteral("o"), QStringLiteral("m"),
                     QStringLiteral("s")}
             .contains(paridad) ||
        !(parada == QLatin1String("1") || parada == QLatin1String("1.5") || parada == QLatin1String("2")))
        Fallar(380, QStringLiteral("Invalid property value"));

    puerto_ = std::make_unique<QSerialPort>();
    puerto_->setPortName(Dispositivo(CommPort));
    // A permission error means the device is held elsewhere and is reported as "already open"; any
    // other failure is reported as an invalid port. The object is dropped first so that PortOpen
    // stays false.
    if (!puerto_->open(QIODevice::ReadWrite)) {
        const bool ocupado = puerto_->error() == QSerialPort::PermissionError;
        puerto_.reset();
        if (ocupado) Fallar(8005, QStringLiteral("Port already open"));
        Fallar(8002, QStringLiteral("Invalid port number"));
    }
    QSerialPort::Parity par = QSerialPort::NoParity;
    if (paridad == QLatin1String("e")) par = QSerialPort::EvenParity;
    if (paridad == QLatin1String("o")) par = QSerialPort::OddParity;
    if (paridad == QLatin1String("m")) par = QSerialPort::MarkParity;
    if (paridad == QLatin1String("s")) par = QSerialPort::SpaceParity;
    const QSerialPort::StopBits sb = parada == QLatin1String("2")     ? QSerialPort::TwoStop
                                     : parada == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                                      : QSerialPort::OneStop;
    // Handshaking 1 selects XON/XOFF, 2 selects RTS/CTS, and any other value selects none.
    const QSerialPort::FlowControl fc = Handshaking == 1   ? QSerialPort::SoftwareControl
                                        : Handshaking == 2 ? QSerialPort::HardwareControl
                                                           : QSerialPort::NoFlowControl;
    // Some devices (a pseudo-terminal among them) refuse some line settings;
    // the bytes still go through, so a refusal is not a failure to open.
    puerto_->setBaudRate(baudios);
    // The DataBits enumerators equal their bit counts 5 to 8, so the checked number casts
    // directly.
    puerto_->setDataBits(static_cast<QSerialPort::DataBits>(datos));
    puerto_->setParity(par);
    puerto_->setStopBits(sb);
    puerto_->setFlowControl(fc);
    // Clears any error left by a refused setting, so later error checks do not see it.
    puerto_->clearError();
}

void clsPuertoSerie::Output(const QByteArray& bytes) {
    // Writing to a port that is closed or was never opened raises 8018.
    if (!PortOpen()) Fallar(8018, QStringLiteral("Operation valid only when the port is open"));
    qint64 hecho = 0;
    // A write may accept fewer bytes than offered, so the loop resumes after what was taken; a
    // negative result raises 8015.
    while (hecho < bytes.size()) {
        const qint64 n = puerto_->write(bytes.constData() + hecho, bytes.size() - hecho);
        if (n < 0) Fallar(8015, QStringLiteral("Write error on the port"));
        hecho += n;
    }
    // Output returns only once the buffer has drained. Each wait allows 5000 ms, and a wait that
    // runs out raises 8015.
    while (puerto_->bytesToWrite() > 0) {
        if (!puerto_->waitForBytesWritten(5000)) Fallar(8015, QStringLiteral("Write timeout"));
    }
}

}  // namespace lumbra::serie
