// Printing and mailing at once, with real processes on one database: two
// copies of the program on one workstation (lumbra-prueba-impresion, started
// twice) mailing two invoices, and two workstations (other machine names,
// each copy in a namespace of its own) printing one electronic invoice and two
// invoices; every PDF read back whole (pdftotext, and zbarimg for its QR).
// Then the reservation of a workstation's print rows: a print of the same
// workstation waits for it, one past the command time-out is told and prints
// nothing, another workstation's print never waits.
#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/impresion/Imprimir.h"
#include "printing/impresion/Reportes.h"
#include "tests/mail/apoyo/ApoyoCorreo.h"
#include "tests/printing/BaseAuxiliar.h"
#include "tests/printing/concurrencia/ImpresionPdf.h"
#include "tests/support/Pdf.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/soporte.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using namespace lumbra;

namespace {

// A voucher of the tests: its number, total and lines as the forms print them.
struct Venta {
    QString id, total;
    QStringList lineas;
};
const Venta kElectronica{QStringLiteral("000100000001B"),
                         QStringLiteral("3.456,78"),
                         {QStringLiteral("Filtro separador aire-aceite"), QStringLiteral("Correa dentada 1200")}};
const Venta kPrimera{QStringLiteral("000100000002A"), QStringLiteral("1.234,56"), {QStringLiteral("Rodamiento 6205")}};
const Venta kSegunda{QStringLiteral("000100000003A"), QStringLiteral("2.222,22"), {QStringLiteral("Reten 35x52x7")}};

QString Numero(const QString& id) { return QStringLiteral("N\u00b0 ") + id.left(4) + QLatin1Char('-') + id.mid(4, 8); }

// How many times `parte` stands in `texto`.
int Veces(const QString& texto, const QString& parte) { return int(texto.count(parte)); }

// One copy of the program started by a test, and what it wrote.
struct Copia {
    std::unique_ptr<QProcess> proceso = std::make_unique<QProcess>();
    QStringList lineas;
    QString pendiente;
    void Leer() {
        pendiente += QString::fromLocal8Bit(proceso->readAllStandardOutput());
        for (qsizetype n; (n = pendiente.indexOf(QLatin1Char('\n'))) >= 0;) {
            lineas << pendiente.left(n);
            pendiente.remove(0, n + 1);
        }
    }
    bool Dijo(const QString& linea) const { return lineas.contains(linea); }
    // Its start: at once, or at `ms` since the epoch. (QProcess writes to a
    // pipe only while it is waited on.)
    void Empezar(qint64 ms = 0) {
        proceso->write("INICIO " + QByteArray::number(ms) + '\n');
        proceso->waitForBytesWritten(5000);
    }
    // The lines of a kind ("HECHO", "AVISO"...).
    QStringList De(const QString& tipo) const {
        QStringList r;
        for (const QString& l : lineas)
            if (l.startsWith(tipo + QLatin1Char(' '))) r << l;
        return r;
    }
    QString Todo() const { return lineas.join(QLatin1Char('\n')); }
    ~Copia() {
        if (proceso->state() == QProcess::NotRunning) return;
        proceso->kill();
        proceso->waitForFinished(5000);
    }
};

class Concurrencia : public apoyo::PruebaCorreo {
protected:
    void Preparar() override {
        RestablecerRegional();
        CadenaDSN = QStringLiteral("DSN=prueba; UID=u; PWD=p");
        ProgramaConFormularios();
        impresion::InstalarCarpetasReportes();
        Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FC-A', 'FC-A')"));
        Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FC-B', 'FC-B')"));
        Config(QStringLiteral("CUIT"), QStringLiteral("20-12345678-3"));
    }
    // A sales invoice of customer C1 with its lines, each of a part of the
    // total.
    void Guardar(const Venta& f) {
        const QString importe = QString(f.total).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        Comprobante(QStringLiteral("  FC"), f.id, importe, QStringLiteral("C1"), QStringLiteral("Alfa SA"),
                    f.lineas[0]);
        for (int i = 1; i < f.lineas.size(); ++i)
            EjecutarCon(
                QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, "
                               "DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, IMPORTE_S_IVA, TOTAL, ALICIVA) VALUES "
                               "('  FC', ?, 0, 'R-200', ?, '  UN', 1, 0, 0, 0, 21)"),
                {f.id, f.lineas[i]});
    }
    void Electronica(const Venta& f) {
        Guardar(f);
        EjecutarCon(QStringLiteral("INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('  FC', ?, "
                                   "'74453356175456')"),
                    {f.id});
    }
    // Starts a copy of the program on the test's database with `argumentos`;
    // `equipo` not empty: as a workstation of that machine name, in a
    // namespace of its own, with a work folder of its own.
    void Arrancar(Copia& c, const QStringList& argumentos, const QString& equipo = QString()) {
        const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/lumbra-prueba-impresion");
        const clsDatos& d = Datos();
        QStringList args{
            QStringLiteral("--servidor"),   d.Servidor,
            QStringLiteral("--base"),       d.BaseDeDatos,
            QStringLiteral("--usuario"),    d.Usuario,
            QStringLiteral("--clave"),      d.Password,
            QStringLiteral("--parametros"), d.Parametros,
            QStringLiteral("--fuentes"),    prueba::CarpetaFuentes(),
            QStringLiteral("--salida"),     carpeta + QStringLiteral("salida/") + equipo + QLatin1Char('/')};
        args << argumentos;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!equipo.isEmpty()) {
            e.insert(QStringLiteral("LUMBRA_CARPETA_TRABAJO"), carpeta + QStringLiteral("trabajo-") + equipo);
            args << QStringLiteral("--equipo") << equipo;
            // The machine name is the system's: a namespace of its own sets it.
            const QStringList espacio =
                ::geteuid() == 0
                    ? QStringList{QStringLiteral("--uts")}
                    : QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--uts")};
            QProcess sonda;
            sonda.start(QStringLiteral("unshare"), espacio + QStringList{QStringLiteral("true")});
            ASSERT_TRUE(sonda.waitForFinished(10000) && sonda.exitCode() == 0)
                << "another machine name needs unshare --uts (util-linux) as root, or user namespaces: "
                << sonda.readAllStandardError().toStdString();
            args = espacio + QStringList{programa} + args;
            c.proceso->setProgram(QStringLiteral("unshare"));
        } else {
            c.proceso->setProgram(programa);
        }
        c.proceso->setArguments(args);
        c.proceso->setProcessEnvironment(e);
        c.proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        c.proceso->start();
        ASSERT_TRUE(c.proceso->waitForStarted(10000)) << c.proceso->errorString().toStdString();
    }
    // Waits (at most `ms`) until every copy has written `linea`.
    bool Esperar(const std::vector<Copia*>& copias, const QString& linea, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            bool todas = true;
            for (Copia* c : copias) {
                c->Leer();
                todas = todas && c->Dijo(linea);
            }
            if (todas) return true;
            for (Copia* c : copias)
                if (c->proceso->state() == QProcess::NotRunning) {
                    c->Leer();
                    ADD_FAILURE() << "a copy ended before \"" << linea.toStdString() << "\":\n"
                                  << c->Todo().toStdString();
                    return false;
                }
            if (t.elapsed() > ms) {
                for (Copia* c : copias)
                    ADD_FAILURE() << "waited for \"" << linea.toStdString() << "\":\n" << c->Todo().toStdString();
                return false;
            }
            // QProcess reads a pipe only while it is waited on.
            for (Copia* c : copias) c->proceso->waitForReadyRead(10);
        }
    }
    // Starts every copy at the same moment (once each is connected), then
    // waits for all of them to end.
    void Correr(const std::vector<Copia*>& copias, int ms = 90000) {
        if (!Esperar(copias, QStringLiteral("LISTO"))) return;
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 200;
        for (Copia* c : copias) c->Empezar(inicio);
        for (Copia* c : copias) {
            EXPECT_TRUE(c->proceso->waitForFinished(ms)) << c->Todo().toStdString();
            c->Leer();
            EXPECT_EQ(c->proceso->exitCode(), 0) << c->Todo().toStdString();
        }
    }
    // What a printed invoice must show: its number, its total, each of its
    // lines once, no line nor total of the other invoices; an electronic one
    // its QR, naming its point of sale, number and total.
    void Impresa(const QString& pdf, const Venta& f, const QList<Venta>& otras, bool electronica) {
        SCOPED_TRACE(pdf.toStdString());
        const QString t = prueba::TextoPdf(pdf);
        EXPECT_TRUE(t.contains(Numero(f.id))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL ") + f.total)) << t.toStdString();
        for (const QString& l : f.lineas) EXPECT_EQ(Veces(t, l), 1) << l.toStdString() << "\n" << t.toStdString();
        for (const Venta& o : otras) {
            if (o.id == f.id) continue;
            for (const QString& l : o.lineas) EXPECT_EQ(Veces(t, l), 0) << l.toStdString();
            EXPECT_FALSE(t.contains(o.total)) << t.toStdString();
        }
        const QStringList qr = prueba::CodigosQR(pdf, pdf + QStringLiteral(".img"));
        if (!electronica) {
            EXPECT_TRUE(qr.isEmpty()) << qr.join(' ').toStdString();
            return;
        }
        ASSERT_EQ(qr.size(), 1) << qr.join(' ').toStdString();
        const QByteArray prefijo("https://www.afip.gob.ar/fe/qr/?p=");
        const QByteArray codigo = qr[0].toUtf8();
        ASSERT_TRUE(codigo.startsWith(prefijo)) << codigo.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromBase64(codigo.mid(prefijo.size()))).object();
        EXPECT_EQ(o.value("ptoVta").toInt(), f.id.left(4).toInt());
        EXPECT_EQ(o.value("nroCmp").toInt(), f.id.mid(4, 8).toInt());
        EXPECT_EQ(QString::number(o.value("importe").toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                  QString(f.total).remove(QLatin1Char('.')));
    }
    // The text of a PDF that arrived attached.
    QString TextoAdjunto(const QByteArray& pdf) {
        const QString archivo = Archivo(QStringLiteral("recibidos/%1.pdf").arg(++recibidos_), pdf);
        return prueba::TextoPdf(archivo);
    }
    // The print rows of a voucher made here, as a print of this program would.
    static ResultadoAuxiliar Filas(const Venta& f) {
        return GeneraAuxiliarComprobantes(
            PedidoComprobante(QStringLiteral("FC"), f.id.mid(0, 4), f.id.mid(4, 8), f.id.mid(12, 1)));
    }
    // The print request of an invoice whose rows were made, to a PDF file.
    static impresion::ResultadoImpresion PedirImpresion(const Venta& f, const QString& archivo) {
        return prueba_concurrencia::ImprimirAPdf(QStringLiteral("  FC"), f.id, archivo);
    }

    // Two workstations print at once, again and again (the test above).
    void DosEquiposALaVez();
    // The invoices kPrimera and kSegunda of customer C1, mailed at once.
    void DosFacturasPorCorreo();
    // Two copies of one workstation mail an invoice each, again and again;
    // `otroNombre` not empty: the second opens the database by that name.
    void DosCopiasEnvian(const QString& otroNombre);

private:
    int recibidos_ = 0;
};

// Two copies of the program on one workstation mail an invoice each, the
// second a moment after the first, again and again: every message carries
// its own invoice (number, lines and total), nothing is said to either
// operator, and every mail logged "OK" went out with its invoice. The print
// rows are the workstation's: the second copy's rows must wait until the
// first one's mail has printed its own.
TEST_P(Concurrencia, DosCopiasDelEquipoEnvianCadaUnaSuFactura) {
    DosFacturasPorCorreo();
    DosCopiasEnvian(QString());
}

// The same when the second copy opens the SQLite file by another name of it:
// a symbolic link, then a hard link. It is one database, and the copies still
// take turns on the workstation's rows.
TEST_P(Concurrencia, DosCopiasDelEquipoConOtroNombreDeLaBaseEnvianCadaUnaSuFactura) {
    if (GetParam() != Motor::SQLite) GTEST_SKIP() << "a server's database has one name";
    const QFileInfo base(Datos().BaseDeDatos);
    ASSERT_TRUE(base.isFile());
    const QString simbolico = base.absolutePath() + QStringLiteral("/enlace-") + base.fileName();
    const QString duro = base.absolutePath() + QStringLiteral("/duro-") + base.fileName();
    ASSERT_TRUE(QFile::link(base.absoluteFilePath(), simbolico));
    ASSERT_EQ(::link(QFile::encodeName(base.absoluteFilePath()).constData(), QFile::encodeName(duro).constData()), 0);
    DosFacturasPorCorreo();
    for (const QString& nombre : {simbolico, duro}) {
        SCOPED_TRACE(nombre.toStdString());
        DosCopiasEnvian(nombre);
        Ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
    }
    QFile::remove(simbolico);
    QFile::remove(duro);
}

void Concurrencia::DosFacturasPorCorreo() {
    Plantilla(QStringLiteral("FC"), true);
    Contacto(QStringLiteral("C1"), QStringLiteral("cliente@x.com"), false, false, false);
    Guardar(kPrimera);
    Guardar(kSegunda);
}

void Concurrencia::DosCopiasEnvian(const QString& otroNombre) {
    const auto servidor = ServidorDeLaEmpresa();
    ASSERT_TRUE(servidor->Error().isEmpty()) << servidor->Error().toStdString();
    const int veces = 6;
    Copia a, b;
    const QStringList comun{QStringLiteral("--veces"), QString::number(veces), QStringLiteral("--paso"),
                            QStringLiteral("700")};
    Arrancar(a, comun + QStringList{QStringLiteral("--correo"), QStringLiteral("C1:FC:") + kPrimera.id});
    QStringList deB = comun + QStringList{QStringLiteral("--correo"), QStringLiteral("C1:FC:") + kSegunda.id,
                                          QStringLiteral("--demora"), QStringLiteral("10,20,30,40,50,60")};
    if (!otroNombre.isEmpty()) deB << QStringLiteral("--base") << otroNombre;
    Arrancar(b, deB);
    if (HasFatalFailure()) return;
    Correr({&a, &b});
    servidor->Detener();
    for (const Copia* c : {&a, &b}) {
        EXPECT_TRUE(c->De(QStringLiteral("AVISO")).isEmpty()) << c->Todo().toStdString();
        EXPECT_EQ(c->De(QStringLiteral("HECHO")).size(), veces) << c->Todo().toStdString();
    }
    const auto recibidos = servidor->Mensajes();
    EXPECT_EQ(recibidos.size(), 2 * veces);
    QMap<QString, int> bien;  // messages carrying their invoice, by number
    for (const auto& m : recibidos) {
        const QString asunto = prueba::CamposEncabezado(m.Datos, "Subject").value(0);
        const Venta& f = asunto.contains(kPrimera.id) ? kPrimera : kSegunda;
        SCOPED_TRACE(asunto.toStdString());
        QStringList textos;
        for (const auto& p : apoyo::Partes(m.Datos))
            if (p.first.startsWith("application/pdf")) textos << TextoAdjunto(p.second);
        ASSERT_EQ(textos.size(), 1);
        const QString& t = textos[0];
        const bool suya =
            t.contains(Numero(f.id)) && t.contains(QStringLiteral("TOTAL ") + f.total) && Veces(t, f.lineas[0]) == 1;
        EXPECT_TRUE(suya) << t.toStdString();
        const Venta& otra = &f == &kPrimera ? kSegunda : kPrimera;
        EXPECT_FALSE(t.contains(otra.total)) << t.toStdString();
        if (suya) ++bien[f.id];
    }
    // Nothing logged "OK" but what went out with its invoice.
    QMap<QString, int> ok;
    for (const auto& f : FilasLog())
        if (f["STATUS"] == QStringLiteral("OK")) ++ok[f["IDCOMPROBANTE"]];
    EXPECT_EQ(ok, bien);
    EXPECT_EQ(bien.value(kPrimera.id), veces);
    EXPECT_EQ(bien.value(kSegunda.id), veces);
}

// Two workstations print at once, again and again: in turn both the same
// electronic invoice, then each another invoice. Every request prints (none
// is refused because the other workstation writes), and every PDF holds its
// own invoice with each line once and, for the electronic one, its QR; the
// electronic invoice keeps one QR row.
TEST_P(Concurrencia, DosEquiposImprimenALaVezCadaUnoSuFactura) { DosEquiposALaVez(); }

// The same on a QR table made without its key, as a database made before it
// holds it: the workstations take turns on the voucher's row, which stays one.
TEST_P(Concurrencia, SinLaClaveDeLaTablaQRElComprobanteSigueConUnaFila) {
    if (GetParam() == Motor::PostgreSQL) {
        Ejecutar(QStringLiteral("ALTER TABLE AUX_MV_CPTEQR DROP CONSTRAINT aux_mv_cpteqr_pkey"));
    } else {
        Ejecutar(QStringLiteral("ALTER TABLE AUX_MV_CPTEQR RENAME TO AUX_MV_CPTEQR_CON_CLAVE"));
        Ejecutar(QStringLiteral("CREATE TABLE AUX_MV_CPTEQR AS SELECT * FROM AUX_MV_CPTEQR_CON_CLAVE WHERE 0 = 1"));
        Ejecutar(QStringLiteral("DROP TABLE AUX_MV_CPTEQR_CON_CLAVE"));
    }
    // Two rows of the voucher are no longer refused.
    for (int i = 0; i < 2; ++i)
        Ejecutar(
            QStringLiteral("INSERT INTO AUX_MV_CPTEQR (Usuario, TC, IdComprobante, muestra_logo) VALUES "
                           "('OTRO', '  FC', 'X00000000001Z', 'NO')"));
    {
        // Closed before the copies run: an open reading would keep them from writing.
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = 'X00000000001Z'"));
        ASSERT_EQ(rs->ValorCampo(0).toInt(), 2);
    }
    DosEquiposALaVez();
}

void Concurrencia::DosEquiposALaVez() {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg (package zbar-tools, scripts/paquetes.sh) decodes the QR";
    Electronica(kElectronica);
    Guardar(kPrimera);
    Guardar(kSegunda);
    const QList<Venta> todas{kElectronica, kPrimera, kSegunda};
    const int veces = 12;
    Copia a, b;
    const QStringList comun{QStringLiteral("--veces"), QString::number(veces), QStringLiteral("--paso"),
                            QStringLiteral("350")};
    Arrancar(a,
             comun + QStringList{QStringLiteral("--imprimir"),
                                 QStringLiteral("FC:%1,FC:%2").arg(kElectronica.id, kPrimera.id)},
             QStringLiteral("PUESTO1"));
    Arrancar(b,
             comun + QStringList{QStringLiteral("--imprimir"),
                                 QStringLiteral("FC:%1,FC:%2").arg(kElectronica.id, kSegunda.id),
                                 QStringLiteral("--demora"), QStringLiteral("0,0,10,10,20,20")},
             QStringLiteral("PUESTO2"));
    if (HasFatalFailure()) return;
    Correr({&a, &b});
    ASSERT_EQ(a.De(QStringLiteral("EQUIPO")).size(), 1) << a.Todo().toStdString();
    ASSERT_TRUE(a.De(QStringLiteral("EQUIPO"))[0].startsWith(QStringLiteral("EQUIPO PUESTO1|")));
    ASSERT_TRUE(b.De(QStringLiteral("EQUIPO"))[0].startsWith(QStringLiteral("EQUIPO PUESTO2|")));
    for (const Copia* c : {&a, &b}) {
        EXPECT_TRUE(c->De(QStringLiteral("AVISO")).isEmpty()) << c->Todo().toStdString();
        EXPECT_TRUE(c->De(QStringLiteral("FALLA")).isEmpty()) << c->Todo().toStdString();
        const QStringList hechos = c->De(QStringLiteral("HECHO"));
        EXPECT_EQ(hechos.size(), veces) << c->Todo().toStdString();
        for (const QString& h : hechos) {
            // HECHO <step> <tc> <id> <file> <prints>
            const QStringList p = h.split(QLatin1Char(' '));
            ASSERT_EQ(p.size(), 6) << h.toStdString();
            EXPECT_EQ(p[5], QStringLiteral("1")) << h.toStdString();
            for (const Venta& f : todas)
                if (f.id == p[3]) Impresa(p[4], f, todas, &f == &todas[0]);
        }
    }
    RecordsetPtr rs = Datos().AbrirRecordset(
        QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '%1'").arg(kElectronica.id));
    EXPECT_EQ(rs->ValorCampo(0).toInt(), 1);
}

// The print rows of a workstation serve one print at a time: while another
// copy of the program on this workstation holds them, a print waits (past
// the connection's command time-out it is told and prints nothing, its rows
// left as they were), and prints once they are let go; a copy of another
// workstation holding its own rows never makes this one wait.
TEST_P(Concurrencia, LaImpresionEsperaLasFilasDeSuEquipo) {
    Guardar(kPrimera);
    Guardar(kSegunda);
    ASSERT_TRUE(Filas(kPrimera).Falla.isEmpty());
    Copia propia, ajena;
    Arrancar(propia, {QStringLiteral("--reservar"), QStringLiteral("2500")});
    Arrancar(ajena, {QStringLiteral("--reservar"), QStringLiteral("20000")}, QStringLiteral("PUESTO9"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Esperar({&propia, &ajena}, QStringLiteral("LISTO")));
    for (Copia* c : {&propia, &ajena}) c->Empezar();
    ASSERT_TRUE(Esperar({&propia, &ajena}, QStringLiteral("RESERVADA")));
    const QString salida = carpeta + QStringLiteral("impresos/");
    QDir().mkpath(salida);

    // Past the command time-out: said, nothing printed nor written.
    Conexion& cn = Datos().ConexionActiva();
    const int espera = cn.CommandTimeout();
    cn.SetCommandTimeout(1);
    avisos.clear();
    QElapsedTimer t;
    t.start();
    const impresion::ResultadoImpresion negada = PedirImpresion(kPrimera, salida + QStringLiteral("negada.pdf"));
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_EQ(negada.impresiones, 0);
    EXPECT_TRUE(negada.sinReserva);
    EXPECT_FALSE(QFile::exists(salida + QStringLiteral("negada.pdf")));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].texto.startsWith(QStringLiteral("Otra impresi\u00f3n de este equipo")))
        << avisos[0].texto.toStdString();
    EXPECT_TRUE(avisos[0].texto.contains(QStringLiteral("no se imprimi\u00f3 nada"))) << avisos[0].texto.toStdString();
    const ResultadoAuxiliar sinFilas = Filas(kSegunda);
    EXPECT_EQ(sinFilas.Comprobantes, 0);
    EXPECT_EQ(sinFilas.Falla, avisos[0].texto);
    cn.SetCommandTimeout(espera);

    // Within it: waited for, then printed.
    avisos.clear();
    t.restart();
    const impresion::ResultadoImpresion esperada = PedirImpresion(kPrimera, salida + QStringLiteral("esperada.pdf"));
    EXPECT_EQ(esperada.impresiones, 1);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.value(0).texto.toStdString();
    Impresa(salida + QStringLiteral("esperada.pdf"), kPrimera, {}, false);
    ASSERT_TRUE(propia.proceso->waitForFinished(10000));
    propia.Leer();
    EXPECT_TRUE(propia.Dijo(QStringLiteral("SOLTADA")));

    // Another workstation's rows: no wait.
    t.restart();
    EXPECT_TRUE(Filas(kSegunda).Falla.isEmpty());
    const impresion::ResultadoImpresion ajenas = PedirImpresion(kSegunda, salida + QStringLiteral("otra.pdf"));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(ajenas.impresiones, 1);
    ajena.Leer();
    EXPECT_FALSE(ajena.Dijo(QStringLiteral("SOLTADA"))) << ajena.Todo().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.value(0).texto.toStdString();
}

// A notice raised while a copy of the program holds its workstation's print
// rows waits until it lets them go: the operator of copy A takes long to
// answer it, and copy B of the same workstation mails or prints meanwhile in
// the time its own work takes, not in A's operator's; A's operator still
// reads the notice, and nothing was printed or sent for it.
TEST_P(Concurrencia, UnAvisoAlOperadorNoRetieneLasFilasDelEquipo) {
    const Venta sinFilas{
        QStringLiteral("000100000004A"), QStringLiteral("4.444,44"), {QStringLiteral("Bomba de agua")}};
    struct Caso {
        const char* nombre;
        bool filasDePrimera;  // the workstation's rows made for kPrimera first
        QStringList copiaA;   // what A asks
        QString aviso;        // the start of A's notice
        QStringList copiaB;   // what B asks meanwhile
        const Venta& deB;     // the invoice B mails or prints
    };
    const Caso casos[] = {
        {"correo de un comprobante que no existe",
         false,
         {QStringLiteral("--correo"), QStringLiteral("C1:FC:000100000099A")},
         QStringLiteral("No se encontr\u00f3 el comprobante FC 000100000099A"),
         {QStringLiteral("--correo"), QStringLiteral("C1:FC:") + kSegunda.id},
         kSegunda},
        {"correo de un comprobante cuyas filas no se pueden preparar",
         false,
         {QStringLiteral("--correo"), QStringLiteral("C1:FC:") + sinFilas.id},
         QStringLiteral("No se pudieron preparar los datos de impresi\u00f3n del comprobante FC ") + sinFilas.id,
         {QStringLiteral("--correo"), QStringLiteral("C1:FC:") + kSegunda.id},
         kSegunda},
        {"pedido de impresi\u00f3n de un comprobante sobre las filas de otro",
         true,
         {QStringLiteral("--pedir"), QStringLiteral("FC:") + kSegunda.id},
         QStringLiteral("No se encontr\u00f3 el comprobante FC ") + kSegunda.id,
         {QStringLiteral("--imprimir"), QStringLiteral("FC:") + kPrimera.id},
         kPrimera},
    };
    const int respuesta = 5000;  // how long A's operator takes, in ms
    const auto servidor = ServidorDeLaEmpresa();
    ASSERT_TRUE(servidor->Error().isEmpty()) << servidor->Error().toStdString();
    Plantilla(QStringLiteral("FC"), true);
    Contacto(QStringLiteral("C1"), QStringLiteral("cliente@x.com"), false, false, false);
    for (const Venta& f : {kPrimera, kSegunda, sinFilas}) Guardar(f);
    // The rows of sinFilas cannot be written.
    ASSERT_NO_FATAL_FAILURE(prueba::RechazarFilasImpresion(GetParam(), QStringLiteral("IDCOMPROBANTE"), sinFilas.id,
                                                           QStringLiteral("fila rechazada")));
    // The mails of a voucher in the mail log.
    auto registrados = [this](const QString& id) {
        int n = 0;
        for (const auto& f : FilasLog()) n += f[QStringLiteral("IDCOMPROBANTE")] == id;
        return n;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.filasDePrimera) ASSERT_TRUE(Filas(kPrimera).Falla.isEmpty());
        const auto enviados = servidor->Mensajes().size();
        const QString idA = c.copiaA[1].section(QLatin1Char(':'), -1);
        const int registradosA = registrados(idA);
        Copia a, b;
        Arrancar(a, c.copiaA + QStringList{QStringLiteral("--responder"), QString::number(respuesta)});
        Arrancar(b, c.copiaB);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Esperar({&a, &b}, QStringLiteral("LISTO")));
        // B starts once A's operator has the notice before them.
        a.Empezar();
        QElapsedTimer t;
        t.start();
        while (a.De(QStringLiteral("AVISO")).isEmpty() && a.proceso->state() != QProcess::NotRunning &&
               t.elapsed() < 30000) {
            a.proceso->waitForReadyRead(10);
            a.Leer();
        }
        ASSERT_EQ(a.De(QStringLiteral("AVISO")).size(), 1) << a.Todo().toStdString();
        b.Empezar();
        t.restart();
        EXPECT_TRUE(b.proceso->waitForFinished(60000));
        EXPECT_LT(t.elapsed(), respuesta / 2) << "B waited for A's operator";
        EXPECT_TRUE(a.proceso->waitForFinished(60000));
        a.Leer();
        b.Leer();

        // A: the notice as it was, read once its rows were free; nothing done.
        const QStringList avisos = a.De(QStringLiteral("AVISO"));
        ASSERT_EQ(avisos.size(), 1) << a.Todo().toStdString();
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("AVISO 0 ") + c.aviso)) << avisos[0].toStdString();
        EXPECT_EQ(a.De(QStringLiteral("FILAS")).join(QLatin1Char('|')).toStdString(), "FILAS 0 LIBRES");
        const QStringList hechosA = a.De(QStringLiteral("HECHO"));
        ASSERT_EQ(hechosA.size(), 1) << a.Todo().toStdString();
        EXPECT_TRUE(hechosA[0].endsWith(QStringLiteral(" - 0"))) << hechosA[0].toStdString();
        EXPECT_EQ(registrados(idA), registradosA);

        // B: its own invoice, untold.
        EXPECT_TRUE(b.De(QStringLiteral("AVISO")).isEmpty()) << b.Todo().toStdString();
        const QStringList hechosB = b.De(QStringLiteral("HECHO"));
        ASSERT_EQ(hechosB.size(), 1) << b.Todo().toStdString();
        const auto recibidos = servidor->Mensajes();
        if (c.copiaB[0] == QStringLiteral("--imprimir")) {
            EXPECT_EQ(recibidos.size(), enviados);
            // HECHO <step> <tc> <id> <file> <prints>
            const QStringList p = hechosB[0].split(QLatin1Char(' '));
            ASSERT_EQ(p.size(), 6) << hechosB[0].toStdString();
            EXPECT_EQ(p[5], QStringLiteral("1"));
            Impresa(p[4], c.deB, {kPrimera, kSegunda}, false);
            continue;
        }
        ASSERT_EQ(recibidos.size(), enviados + 1);
        const QByteArray& mime = recibidos.last().Datos;
        EXPECT_TRUE(prueba::CamposEncabezado(mime, "Subject").value(0).contains(c.deB.id));
        QStringList textos;
        for (const auto& p : apoyo::Partes(mime))
            if (p.first.startsWith("application/pdf")) textos << TextoAdjunto(p.second);
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos[0].contains(Numero(c.deB.id)) && textos[0].contains(QStringLiteral("TOTAL ") + c.deB.total))
            << textos[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Concurrencia, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

}  // namespace
