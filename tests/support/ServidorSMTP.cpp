/*
 * Drives a Python SMTP server as a child process and reads back what it leaves on disk. The
 * constructor builds the script's arguments from the options, starts it, and takes the port from
 * the first line it prints. The script writes each message as msg-N.eml, msg-N.env and msg-N.dir,
 * plus auth.log, into a folder of its own, which Mensajes and Autenticaciones read later. One
 * openssl certificate is made for the whole process the first time TLS is needed. PuertoLibre and
 * ServidorMudo work on raw loopback sockets instead.
 */
#include "tests/support/ServidorSMTP.h"

#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace prueba {

namespace {

// Uses /usr/bin/python3 when it exists; otherwise the name is looked up on PATH.
QString Python() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// One certificate for the process, for the name 127.0.0.1 and localhost.
struct Certificado {
    QString cert, clave, error;
    Certificado() {
        const QString c = CarpetaTemporalPrueba() + QStringLiteral("/smtp-cert");
        QDir().mkpath(c);
        cert = c + QStringLiteral("/servidor.pem");
        clave = c + QStringLiteral("/servidor.key");
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), clave, QStringLiteral("-out"), cert,
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        // A timeout, a non-zero exit or a missing certificate file leaves the reason in error,
        // taken from openssl's stderr and QProcess's error text.
        if (!p.waitForFinished(60000) || p.exitCode() != 0 || !QFileInfo::exists(cert))
            error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
    }
};

// The static is built on the first call, so every server in the process shares one certificate,
// and a failed generation is never retried.
const Certificado& Cert() {
    static Certificado c;
    return c;
}

}  // namespace

QString ServidorSMTP::ArchivoCertificado() { return Cert().cert; }

OpcionesServidorSMTP ConLogin(bool tlsAlConectar) {
    OpcionesServidorSMTP o;
    o.Usuario = QStringLiteral("u@x.com");
    o.Clave = QStringLiteral("secreto");
    o.TLSAlConectar = tlsAlConectar;
    return o;
}

ServidorSMTP::ServidorSMTP(OpcionesServidorSMTP o) {
    carpeta_ = CarpetaTemporalPrueba() + QStringLiteral("/smtp-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(carpeta_);
    QStringList args{CarpetaFuentes() + QStringLiteral("/tests/support/servidor_smtp.py"), QStringLiteral("--carpeta"),
                     carpeta_};
    if (o.TLS) {
        // With TLS asked for but no certificate, no process is started: error_ holds openssl's
        // reason and the port stays 0.
        if (!Cert().error.isEmpty()) {
            error_ = Cert().error;
            return;
        }
        args << QStringLiteral("--cert") << Cert().cert << QStringLiteral("--clave-privada") << Cert().clave;
        if (o.TLSAlConectar) args << QStringLiteral("--tls-al-conectar");
    }
    if (!o.Usuario.isEmpty())
        args << QStringLiteral("--usuario") << o.Usuario << QStringLiteral("--password") << o.Clave;
    for (const QString& r : o.RechazarDestinatarios) args << QStringLiteral("--rechazar") << r;
    proceso_ = std::make_unique<QProcess>();
    proceso_->setProcessChannelMode(QProcess::SeparateChannels);
    proceso_->start(Python(), args);
    if (!proceso_->waitForStarted(20000)) {
        error_ = QStringLiteral("python3: ") + proceso_->errorString();
        return;
    }
    QByteArray salida;
    // Reads until a whole first line has arrived. Each wait is up to 20 s, and a silent wait ends
    // the loop with whatever was read.
    while (!salida.contains('\n')) {
        if (!proceso_->waitForReadyRead(20000)) break;
        salida += proceso_->readAllStandardOutput();
    }
    // For example, "PUERTO 2525\n" gives mid(7) = "2525\n", which trims to 2525. Text that is not
    // a number gives 0, which is treated as failure.
    if (salida.startsWith("PUERTO ")) puerto_ = static_cast<quint16>(salida.mid(7).trimmed().toUInt());
    if (puerto_ == 0) {
        error_ = QStringLiteral("the SMTP server did not start: ") +
                 QString::fromLocal8Bit(proceso_->readAllStandardError());
        // Stops the process that started but gave no port, so it does not outlive the failed
        // object.
        Detener();
    }
}

ServidorSMTP::~ServidorSMTP() { Detener(); }

void ServidorSMTP::Detener() {
    if (!proceso_) return;
    if (proceso_->state() != QProcess::NotRunning) {
        proceso_->closeWriteChannel();  // the server stops at the end of its input
        if (!proceso_->waitForFinished(10000)) {
            proceso_->kill();
            proceso_->waitForFinished(5000);
        }
    }
    // With the pointer reset, later calls and the destructor return at once.
    proceso_.reset();
}

QList<MensajeRecibido> ServidorSMTP::Mensajes() const {
    QList<MensajeRecibido> r;
    // Messages are read from number 1 upward, and the walk stops at the first n whose .eml or .env
    // cannot be opened.
    for (int n = 1;; ++n) {
        QFile eml(carpeta_ + QStringLiteral("/msg-%1.eml").arg(n));
        QFile env(carpeta_ + QStringLiteral("/msg-%1.env").arg(n));
        if (!eml.open(QIODevice::ReadOnly) || !env.open(QIODevice::ReadOnly)) break;
        MensajeRecibido m;
        m.Datos = eml.readAll();
        // The .env file holds the envelope: its first non-empty line is the sender, and the rest
        // are recipients.
        QStringList lineas = QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m.De = lineas.value(0);
        m.Para = lineas.mid(1);
        QFile dir(carpeta_ + QStringLiteral("/msg-%1.dir").arg(n));
        if (dir.open(QIODevice::ReadOnly))
            for (const QString& l : QString::fromUtf8(dir.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList c = l.split(QLatin1Char('\t'));
                const BuzonLeido b{c.value(1), c.value(2)};
                (c.value(0) == QLatin1String("From") ? m.EncabezadoDe : m.EncabezadoPara).append(b);
            }
        r.append(m);
    }
    return r;
}

QStringList ServidorSMTP::Autenticaciones() const {
    QFile f(carpeta_ + QStringLiteral("/auth.log"));
    // With no auth.log (no login attempted), the list is empty.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

// A TCP socket bound to a free loopback port; -1 when that fails.
int SocketLoopback(quint16& puerto) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, and getsockname then reads back which one it
    // chose.
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0) {
        puerto = ntohs(a.sin_port);
        return s;
    }
    if (s >= 0) ::close(s);
    return -1;
}

}  // namespace

quint16 PuertoLibre() {
    quint16 p = 0;
    const int s = SocketLoopback(p);
    if (s >= 0) ::close(s);
    return p;
}

ServidorMudo::ServidorMudo() {
    socket_ = SocketLoopback(puerto_);
    // The system completes up to 16 pending connections without any accept. On failure the port is
    // reported as 0, and the destructor closes the socket.
    if (socket_ >= 0 && ::listen(socket_, 16) != 0) puerto_ = 0;
}

ServidorMudo::~ServidorMudo() {
    if (socket_ >= 0) ::close(socket_);
}

QStringList CamposEncabezado(const QByteArray& mensaje, const QByteArray& nombre) {
    QByteArray cabecera = mensaje.left(mensaje.indexOf("\r\n\r\n"));
    // Unfolds the header: a CRLF followed by a space or tab joins the continuation line to the
    // field before it.
    cabecera.replace("\r\n ", " ").replace("\r\n\t", "\t");
    QStringList r;
    for (const QByteArray& linea : cabecera.split('\n')) {
        const QByteArray l = linea.endsWith('\r') ? linea.chopped(1) : linea;
        // Appending the colon makes "To" match only "To:" in any letter case, not a longer field
        // such as "To-X:". The value after the colon is trimmed.
        if (l.toLower().startsWith(nombre.toLower() + ':')) r << QString::fromUtf8(l.mid(nombre.size() + 1).trimmed());
    }
    return r;
}

}  // namespace prueba
