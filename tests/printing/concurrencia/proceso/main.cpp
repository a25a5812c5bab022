// A copy of the program's printing and mailing, for the concurrency tests:
// it connects to the test's database as the program does, waits for the
// moment the test gives on its standard input ("INICIO <ms since the
// epoch>"), then, once per step of `--paso` milliseconds (each step later by
// the next delay of the list `--demora`, in milliseconds), prints or mails
// the next voucher of its list. It
// tells on its standard output, a line each, what the operator would have
// been told and what each step did:
//   EQUIPO <ClaveEquipo>, LISTO       once connected
//   AVISO <step> <text>               a message box (CR and LF as \r \n)
//   FALLA <step> <text>               print rows that could not be prepared
//   HECHO <step> <tc> <id> <file> <prints>   a print or a mail done
//   RESERVADA, SOLTADA                the workstation's print rows held, let go
//   FILAS <step> LIBRES|TOMADAS       with --responder: whether another
//                                     connection could take the workstation's
//                                     print rows while the box was up
// Arguments: --servidor, --base, --usuario, --clave, --parametros (the test's
// connection), --equipo NAME (this process's machine name: the test starts
// it in a namespace of its own), --fuentes (the source tree, for the forms),
// --salida (the folder of the printed files), --veces, --paso, --demora,
// --responder MS (the operator answers each box MS milliseconds after it
// shows), and one of --imprimir TC:ID[,TC:ID...] (the print rows made, then
// the print request), --pedir TC:ID[,...] (the print request alone, on the
// workstation's rows as they stand), --correo ACCOUNT:TC:ID[,...] (the list
// taken in turn) or --reservar MS (the workstation's print rows held that
// long).
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "frame/ReservaImpresion.h"
#include "library/base/Regional.h"
#include "library/base/ZonaHoraria.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"
#include "mail/comprobante/CorreoComprobante.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/impresion/Imprimir.h"
#include "printing/impresion/Reportes.h"
#include "tests/mail/apoyo/VentanaSinPantalla.h"
#include "tests/printing/concurrencia/ImpresionPdf.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

using namespace lumbra;

namespace {

int paso = -1;  // the step running, for the lines it writes

void Linea(const QString& texto) {
    std::printf("%s\n", texto.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString EnUnaLinea(QString t) {
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return t;
}

// One voucher of the list: an account (mails), a type and a number.
struct Pedido {
    QString cuenta, tc, id;
};

QList<Pedido> LeerPedidos(const QString& lista, bool conCuenta) {
    QList<Pedido> r;
    for (const QString& p : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList c = p.split(QLatin1Char(':'));
        if (conCuenta && c.size() == 3) r.append({c[0], c[1], c[2]});
        if (!conCuenta && c.size() == 2) r.append({QString(), c[0], c[1]});
    }
    return r;
}

// The print request of the voucher, of type `tc` as the print rows hold it,
// to a PDF file of the step.
void PedirImpresion(const Pedido& p, const QString& tc, const QString& salida) {
    const impresion::ResultadoImpresion i =
        prueba_concurrencia::ImprimirAPdf(tc, p.id, salida + QStringLiteral("%1-%2.pdf").arg(paso).arg(p.id));
    Linea(QStringLiteral("HECHO %1 %2 %3 %4 %5")
              .arg(paso)
              .arg(p.tc, p.id, i.impresiones > 0 ? i.archivoSalida : QStringLiteral("-"))
              .arg(i.impresiones));
}

void Imprimir(const Pedido& p, const QString& salida) {
    const ResultadoAuxiliar r =
        GeneraAuxiliarComprobantes(PedidoComprobante(p.tc, p.id.mid(0, 4), p.id.mid(4, 8), p.id.mid(12, 1)));
    if (!r.Falla.isEmpty() || r.Comprobantes != 1) {
        Linea(QStringLiteral("FALLA %1 %2 %3 (%4)").arg(paso).arg(p.id, EnUnaLinea(r.Falla)).arg(r.Comprobantes));
        return;
    }
    PedirImpresion(p, r.TC, salida);
}

void Enviar(const Pedido& p) {
    apoyo::VentanaSinPantalla v;
    VerificaeMail(v, {.Cuenta = p.cuenta, .TC = p.tc, .IdComprobante = p.id});
    Linea(QStringLiteral("HECHO %1 %2 %3 - %4").arg(paso).arg(p.tc, p.id).arg(v.descargas));
}

// Connects `d` to the test's database.
void Conectar(clsDatos& d, const QHash<QString, QString>& a) {
    d.Servidor = a.value(QStringLiteral("--servidor"));
    d.BaseDeDatos = a.value(QStringLiteral("--base"));
    d.Usuario = a.value(QStringLiteral("--usuario"));
    d.Password = a.value(QStringLiteral("--clave"));
    d.Parametros = a.value(QStringLiteral("--parametros"));
    QString cadena;
    d.Conectar(false, 3, cadena, true, true);
}

}  // namespace

int main(int argc, char** argv) {
    QHash<QString, QString> a;
    for (int i = 1; i + 1 < argc; i += 2)
        a.insert(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i + 1]));
    // The machine name of a workstation of its own, set while this process
    // is the only one of its namespace and has no thread.
    const QByteArray equipo = a.value(QStringLiteral("--equipo")).toLocal8Bit();
    if (!equipo.isEmpty() && ::sethostname(equipo.constData(), size_t(equipo.size())) != 0) {
        std::perror("sethostname");
        return 2;
    }
    FijarZonaHoraria();
    QGuiApplication app(argc, argv);

    RestablecerRegional();
    // An operator who takes `responder` ms to answer: meanwhile another
    // connection tries to take this workstation's print rows, as another
    // copy of the program would.
    const int responder = a.value(QStringLiteral("--responder"), QStringLiteral("0")).toInt();
    clsDatos otra;
    EstablecerFuncionMensaje([&](const QString& t, int estilo, const QString&) {
        Linea(QStringLiteral("AVISO %1 %2").arg(paso).arg(EnUnaLinea(t)));
        if (responder > 0) {
            QElapsedTimer reloj;
            reloj.start();
            if (!otra.Conectado()) Conectar(otra, a);
            const bool libres = otra.TomarBloqueo(ReservaFilasImpresion::Nombre(SeccionEquipo), responder) != nullptr;
            Linea(QStringLiteral("FILAS %1 %2")
                      .arg(paso)
                      .arg(libres ? QStringLiteral("LIBRES") : QStringLiteral("TOMADAS")));
            if (reloj.elapsed() < responder) QThread::msleep(static_cast<unsigned long>(responder - reloj.elapsed()));
        }
        return (estilo & 0xF) == EstiloAbortarReintentarIgnorar ? RespuestaAbortar : RespuestaAceptar;
    });
    clsDatos& d = Datos();
    Conectar(d, a);
    if (!d.Conectado()) {
        Linea(QStringLiteral("FALLA -1 ") + d.UltimoErrorConexion());
        return 1;
    }
    d.ConexionActiva().SetCommandTimeout(a.value(QStringLiteral("--espera"), QStringLiteral("30")).toInt());
    ConfiguracionGlobal = TipoConfiguracionGlobal{};
    ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    SeccionEquipo = ArmarSeccionEquipo();
    UsuarioLogeado = QStringLiteral("juan");
    CadenaDSN = QStringLiteral("DSN=prueba; UID=u; PWD=p");
    const QString salida = a.value(QStringLiteral("--salida"));
    QDir().mkpath(salida);
    RutaPrograma = salida;
    reporte::clsReporte& rep = reporte::Reporte();
    rep.Reiniciar();
    rep.EstablecerMotor(nullptr);
    rep.Ruta = a.value(QStringLiteral("--fuentes")) + QStringLiteral("/reports/");
    impresion::InstalarCarpetasReportes();

    Linea(QStringLiteral("EQUIPO ") + ClaveEquipo());
    Linea(QStringLiteral("LISTO"));
    std::string orden;
    if (!std::getline(std::cin, orden) || orden.rfind("INICIO ", 0) != 0) return 1;
    const qint64 inicio = QString::fromStdString(orden.substr(7)).toLongLong();

    if (a.contains(QStringLiteral("--reservar"))) {
        {
            const ReservaFilasImpresion reserva;
            Linea(reserva.Tomada() ? QStringLiteral("RESERVADA") : QStringLiteral("AVISO 0 ") + reserva.Motivo());
            QThread::msleep(a.value(QStringLiteral("--reservar")).toULong());
        }
        Linea(QStringLiteral("SOLTADA"));
        return 0;
    }
    const bool correo = a.contains(QStringLiteral("--correo"));
    const bool soloPedido = a.contains(QStringLiteral("--pedir"));
    const QList<Pedido> pedidos = LeerPedidos(a.value(correo       ? QStringLiteral("--correo")
                                                      : soloPedido ? QStringLiteral("--pedir")
                                                                   : QStringLiteral("--imprimir")),
                                              correo);
    const int veces = a.value(QStringLiteral("--veces"), QStringLiteral("1")).toInt();
    const qint64 cada = a.value(QStringLiteral("--paso"), QStringLiteral("1000")).toLongLong();
    const QStringList demoras = a.value(QStringLiteral("--demora"), QStringLiteral("0")).split(QLatin1Char(','));
    for (paso = 0; paso < veces && !pedidos.isEmpty(); ++paso) {
        const qint64 demora = demoras.value(paso % demoras.size()).toLongLong();
        const qint64 falta = inicio + paso * cada + demora - QDateTime::currentMSecsSinceEpoch();
        if (falta > 0) QThread::msleep(static_cast<unsigned long>(falta));
        const Pedido& p = pedidos[paso % pedidos.size()];
        if (correo)
            Enviar(p);
        else if (soloPedido)
            PedirImpresion(p, Utilidades().FormatoCodigo(p.tc, 4), salida);
        else
            Imprimir(p, salida);
    }
    return 0;
}
