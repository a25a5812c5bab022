/*
 * Tests the per-machine printer settings file and the tickets sent to order printers.
 * ArchivoComanderas writes records with RegistroComanderaBytes into a fresh program folder and
 * checks the fixed record layout and the lookup by machine key and printer name. FormatoComandera
 * checks 33-column lines that carry amounts. Ticket maps serial port 7 to a pseudo-terminal, fixes
 * the clock and fills one order, so each printing call can be compared byte by byte with what the
 * other end of the terminal reads.
 */
#include "printing/impresion/Comanderas.h"

#include "frame/ConectarBase.h"
#include "library/base/Regional.h"
#include "library/reporte/clsReporte.h"
#include "library/serie/clsPuertoSerie.h"
#include "printing/impresion/Comun.h"
#include "printing/impresion/Imprimir.h"
#include "tests/printing/impresion/Apoyo.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/Pty.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

using namespace lumbra;
using namespace lumbra::impresion;
using namespace prueba_imprimir;

namespace {

// Returns a unique, newly created folder that ends in a slash.
QString CarpetaNueva() {
    const QString c =
        prueba::CarpetaTemporalPrueba() + QStringLiteral("/prog_") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(c);
    return c + QLatin1Char('/');
}

// The default port COM7 is the one the Ticket fixture maps to its pseudo-terminal.
ComanderaEquipo Registro(const QString& equipo, const QString& nombre, const QString& puerto = "COM7") {
    ComanderaEquipo r;
    r.Equipo = equipo;
    r.NombreComandera = nombre;
    r.Puerto = puerto;
    return r;
}

// Rewrites the whole settings file: the given records in order, then any raw tail bytes.
void Escribir(const QList<ComanderaEquipo>& registros, const QByteArray& cola = {}) {
    QFile f(RutaComanderas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const auto& r : registros) f.write(RegistroComanderaBytes(r));
    f.write(cola);
}

// While each test runs, RutaPrograma points at a new empty folder; it is restored afterwards.
class ArchivoComanderas : public prueba::BaseProceso {
protected:
    void SetUp() override {
        anterior_ = RutaPrograma;
        RutaPrograma = CarpetaNueva();
    }
    void TearDown() override { RutaPrograma = anterior_; }
    QString anterior_;
};

}  // namespace

TEST_F(ArchivoComanderas, RegistroDe910BytesConNulos) {
    // Checks the fixed layout of a record. It is 910 bytes, with the name at offset 254, the port
    // at 404 padded with NUL bytes, the footer at 716 written in Latin-1 so ñ is the single byte
    // 0xF1, and the two-line flag at 907. Reading the bytes back restores the footer text.
    ComanderaEquipo r = Registro("PC|ana", "Cocina", "COM3");
    r.Pie = QStringLiteral("Gracias ñ");
    r.DetalleDosLineas = "S";
    const QByteArray b = RegistroComanderaBytes(r);
    ASSERT_EQ(b.size(), 910);
    EXPECT_EQ(b.mid(254, 6), QByteArray("Cocina"));
    EXPECT_EQ(b.mid(404, 5), QByteArray("COM3\0", 5));
    EXPECT_EQ(b.mid(716, 9), QByteArray("Gracias \xf1"));
    EXPECT_EQ(b.at(907), 'S');
    EXPECT_EQ(LeerRegistroComandera(b).Pie.left(9), QStringLiteral("Gracias ñ"));
}

TEST_F(ArchivoComanderas, Busqueda) {
    const QString clave = ClaveEquipo();
    // Five records: one for another machine, then the key in upper case with a blank name, the key
    // in lower case, the exact key, and the key with two trailing blanks.
    Escribir({Registro("otra|pc", "Cocina"), Registro(clave.toUpper(), ""), Registro(clave.toLower(), "Barra", "COM2"),
              Registro(clave, "Cocina", "COM5"), Registro(clave + "  ", "Patio")});
    struct Caso {
        QString buscado;
        bool existe;
        QString puerto;
    };
    // A blank name finds the Barra record on COM2 rather than the earlier record with a blank
    // name. Names match regardless of case. The record whose key carries trailing blanks is never
    // found.
    const Caso casos[] = {{"", true, "COM2"}, {"cocina", true, "COM5"}, {"BARRA", true, "COM2"}, {"Patio", false, ""}};
    for (const Caso& c : casos) {
        bool existe = false;
        ExisteComanderaEquipo(existe, c.buscado);
        EXPECT_EQ(existe, c.existe) << c.buscado.toStdString();
        // RegComandera holds the record found; only the first four characters of its port are
        // compared.
        if (c.existe) { EXPECT_EQ(RegComandera.Puerto.left(4), c.puerto); }
    }
}

TEST_F(ArchivoComanderas, ColaCortaIgnoradaYArchivoCreado) {
    // The 909-byte tail is one byte short of a record and does not stop the lookup. When the file
    // is missing, the lookup reports no printer and leaves an empty file behind.
    Escribir({Registro(ClaveEquipo(), "Cocina")}, QByteArray(909, 'x'));
    bool existe = false;
    ExisteComanderaEquipo(existe, "");
    EXPECT_TRUE(existe);
    QFile::remove(RutaComanderas());
    existe = false;
    ExisteComanderaEquipo(existe, "");
    EXPECT_FALSE(existe);
    EXPECT_TRUE(QFile::exists(RutaComanderas()));
    EXPECT_EQ(QFileInfo(RutaComanderas()).size(), 0);
}

// A settings file that cannot be written (as on a read-only program folder)
// still gives its records. Read-only permissions do not stop root, so as root
// the file is also made immutable while the lookup runs.
TEST_F(ArchivoComanderas, ArchivoDeSoloLectura) {
    Escribir({Registro(ClaveEquipo(), "Cocina", "COM4")});
    ASSERT_TRUE(QFile::setPermissions(RutaComanderas(),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // An effective user id of 0 means root, for which read-only permissions alone would not block
    // writing.
    if (::geteuid() == 0) {
        ASSERT_TRUE(prueba::Inmutable(RutaComanderas(), true)) << "the file system cannot make the file immutable";
    }
    // Whether the file can still be opened for writing is measured before the lookup, under the
    // same protections.
    const bool escribible = QFile(RutaComanderas()).open(QIODevice::ReadWrite);
    bool existe = false;
    ExisteComanderaEquipo(existe, QStringLiteral("cocina"));
    // Protections are undone before any ASSERT, since a failing ASSERT returns at once and would
    // leave the file locked in the test folder.
    if (::geteuid() == 0) prueba::Inmutable(RutaComanderas(), false);
    QFile::setPermissions(RutaComanderas(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_FALSE(escribible) << "the file could still be written: the test proves nothing";
    EXPECT_TRUE(existe);
    EXPECT_EQ(RegComandera.Puerto.left(4), QStringLiteral("COM4"));
}

TEST(FormatoComandera, UnImporteAnchoSeEscribeEntero) {
    // The expected texts use a decimal comma, so the regional settings are reset first.
    RestablecerRegional();
    const struct {
        const char* importe;
        const char* linea;
    } casos[] = {
        {"1234,5", "Milanesa                $ 1234,50"},
        {"12345,67", "Milanesa                $ 12345,67"},
        {"-1234,5", "Milanesa                $ -1234,50"},
        {"1234567,89", "Milanesa                $ 1234567,89"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatearLineaComandera("Milanesa", Moneda::DesdeTexto(QString::fromLatin1(c.importe)), 33),
                  QString::fromLatin1(c.linea))
            << c.importe;
}

TEST(FormatoComandera, LineaConPrecio) {
    RestablecerRegional();
    // The description is cut to 24 characters, "Milanesa con papas frita". A whole amount such as
    // 1234 gets ",00", and "2,50" is padded to "   2,50".
    EXPECT_EQ(FormatearLineaComandera("Milanesa con papas fritas grande", Moneda(1234), 33),
              QStringLiteral("Milanesa con papas frita$ 1234,00"));
    EXPECT_EQ(FormatearLineaComandera("Agua", Moneda::DesdeTexto("2,5"), 33),
              QStringLiteral("Agua                    $    2,50"));
}

namespace {

using prueba::ParPty;

// These are the fixed control sequences the tickets are expected to carry: five of 7 bytes, and
// CORTE of 3 bytes that ends each ticket. The last tests strip exactly these before checking that
// no other control byte remains.
const QByteArray GC("\x1b\x21\x20\x0d\x1b\x61\x01", 7);
const QByteArray NC("\x1b\x21\x00\x0d\x1b\x61\x01", 7);
const QByteArray ND("\x1b\x21\x00\x0d\x1b\x61\x02", 7);
const QByteArray NI("\x1b\x21\x00\x0d\x1b\x61\x00", 7);
const QByteArray GD("\x1b\x21\x20\x0d\x1b\x61\x02", 7);
const QByteArray CORTE("\x1d\x56\x00", 3);

class Ticket : public BaseImprimir {
protected:
    void SetUp() override {
        BaseImprimir::SetUp();
        anterior_ = RutaPrograma;
        RutaPrograma = CarpetaNueva();
        ASSERT_FALSE(pty.ruta.isEmpty());
        // Port 7 is opened on the pseudo-terminal, whose other end pty.Leer reads.
        serie::clsPuertoSerie::AsignarDispositivo(7, pty.ruta);
        // A fixed clock makes the date line of each ticket exact.
        RelojComandera = [] { return QDateTime(QDate(2026, 3, 5), QTime(21, 7)); };
        Config("NOMBRE", "La Cantina");
        // The seller id is padded to four characters, like the one stored on the voucher.
        Ejecutar("INSERT INTO TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES ('   3', 'Juan Carlos Perez Gomez')");
        Ejecutar(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, transporte, IDVENDEDOR, NOMBRE, IMPORTE) "
            "VALUES ('  PE', '000100000077X', 0, 12, '   3', ' Ana ', 1530.5)");
        // The items have talle C, B and cb. The kitchen ticket lists the C and cb items, and the
        // bar ticket lists the cb item.
        Articulo("A1", "C", 0);
        Articulo("A2", "B", 0);
        Articulo("A3", "cb", 0);
        // Milanesa nets 3 - 1 = 2 prepared, Cerveza has 2 of its 2 already counted in
        // CANTIDADAFACTURAR, Pizza has a description longer than one line, and Flan nets 1 - 1 =
        // 0.
        Linea(1, "A1", "Milanesa", 3, 1, 0, 500);
        Linea(2, "A2", "Cerveza", 2, 0, 2, 300);
        Linea(3, "A3", "Pizza especial de la casa con muchos ingredientes extra y mas", 1, 0, 0, 230.5);
        Linea(4, "A1", "Flan", 1, 1, 0, 100);
    }
    void TearDown() override {
        // The port mapping and the clock are restored before the base teardown, so no later test
        // writes to this terminal or sees the fixed time.
        serie::clsPuertoSerie::AsignarDispositivo(7, QString());
        RutaPrograma = anterior_;
        RelojComandera = [] { return QDateTime::currentDateTime(); };
        BaseImprimir::TearDown();
    }
    void Articulo(const QString& id, const QString& talle, int pesable) {
        Ejecutar(
            QStringLiteral(
                "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES (%1, 'x', %2, %3)")
                .arg(L(id))
                .arg(pesable)
                .arg(L(talle)));
    }
    void Linea(int id, const QString& art, const QString& desc, double cant, double prep, double afact, double precio) {
        Ejecutar(
            QStringLiteral(
                "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, "
                "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES ('  PE', '000100000077X', 0, %1, %2, %3, %4, %5, %6)")
                .arg(L(art), L(desc))
                .arg(cant)
                .arg(prep)
                .arg(afact)
                .arg(precio));
    }
    ParPty pty;
    QString anterior_;
};

// Returns the text followed by one LF.
QByteArray T(const char* s) { return QByteArray(s) + '\n'; }

// Bytes as text with the control bytes escaped, one line per LF.
std::string Legible(const QByteArray& b) {
    std::string r;
    for (char ch : b) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n')
            r += "<LF>\n";
        else if (c < 32 || c > 126)
            r += QStringLiteral("<%1>").arg(c, 2, 16, QLatin1Char('0')).toStdString();
        else
            r += static_cast<char>(c);
    }
    return r;
}

}  // namespace

TEST_P(Ticket, CocinaBytesExactos) {
    ComanderaEquipo r = Registro(ClaveEquipo(), "Cocina");
    // The header flag counts in lower case too. With Encabezado1 blank, the header line shows the
    // company name.
    r.ImprimeEncabezado1 = "s";  // lower case still on; blank header: the company name
    r.ImprimeComprobante = "S";
    r.ImprimePie = "S";
    r.Pie = "No se imprime";
    Escribir({r});
    ImprimeEnComandera("PE", "000100000077X", "Comandera : cocina", true, false);
    QByteArray e;
    e += GC + T("La Cantina");
    e += ND + "\n";
    e += T("05/03/26 21:07");
    // The seller's name is cut to fifteen characters after "MESA:12  Mozo:".
    e += T("MESA:12  Mozo:Juan Carlos Per");
    e += ND + T("PE 000100000077X");
    // Quantity 2,00 is 3 ordered minus 1 prepared. Cerveza (talle B) and Flan (nothing left to
    // prepare) do not appear, and the footer text is not sent even though ImprimePie is set.
    e += T("2,00  Milanesa");
    // 27 description characters a line, continuations after six blanks.
    e += T("1,00  Pizza especial de la casa c");
    e += T("      on muchos ingredientes extr");
    e += T("      a y mas");
    e += "\n\n";
    e += GD + "\n" + "\n";
    e += T("** COCINA **");
    e += "\n\n";
    e += "\n\n\n" + CORTE;
    EXPECT_EQ(Legible(pty.Leer()), Legible(e));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join("|").toStdString();
    EXPECT_TRUE(errores.isEmpty()) << errores.join("|").toStdString();
}

TEST_P(Ticket, ConPreciosUnaLineaYDosLineas) {
    ComanderaEquipo r = Registro(ClaveEquipo(), "Salon");
    r.ImprimeCliente = "S";
    r.ImprimePie = "S";
    r.Pie = "Gracias";
    Escribir({r});
    ImprimeEnComandera("PE", "000100000077X", "Comandera :", false, false);
    const QByteArray una = pty.Leer();
    QByteArray e;
    e += ND + "\n";
    e += T("05/03/26 21:07");
    e += T("MESA:12  Mozo:Juan Carlos Per");
    // The customer name is trimmed of its blanks.
    e += NI + T("Ana") + "\n\n";
    // Each priced line fills 33 columns: "[3,00 X $ 500,00] " takes 18, the description is cut to
    // 6, and "$ 1500,00" takes 9. Every item is listed at its ordered quantity.
    e += T("[3,00 X $ 500,00] Milane$ 1500,00");
    e += T("[2,00 X $ 300,00] Cervez$  600,00");
    e += T("[1,00 X $ 230,50] Pizza $  230,50");
    e += T("[1,00 X $ 100,00] Flan  $  100,00");
    e += "\n\n";
    e += GD + T("TOTAL $  1530,50") + "\n";
    e += "\n\n";
    e += NC + T("Gracias");
    e += "\n\n\n" + CORTE;
    EXPECT_EQ(Legible(una), Legible(e));

    r.DetalleDosLineas = "S";
    r.ImprimeCliente = "";
    Escribir({r});
    ImprimeEnComandera("PE", "000100000077X", "Comandera :", false, false);
    const QByteArray dos = pty.Leer();
    // In two-line mode the bracketed quantity and price take a line of their own, and the
    // description then gets the full 24 columns.
    EXPECT_TRUE(dos.contains(NI + T("[3,00 X $ 500,00]") + T("Milanesa                $ 1500,00")));
}

// Amounts wider than their columns, in the lines and in the total, are
// written whole.
TEST_P(Ticket, ImportesAnchosSinCifrasCortadas) {
    Ejecutar(
        "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, transporte, IDVENDEDOR, NOMBRE, IMPORTE) "
        "VALUES ('  PE', '000100000078X', 0, 3, '   3', 'Ana', 1234567.89)");
    Ejecutar(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, IMPORTE) "
        "VALUES ('  PE', '000100000078X', 0, 'A1', 'Banquete', 1, 12345.67)");
    Escribir({Registro(ClaveEquipo(), "Salon")});
    ImprimeEnComandera("PE", "000100000078X", "Comandera :", false, false);
    const QByteArray b = pty.Leer();
    EXPECT_TRUE(b.contains(T("[1,00 X $ 12345,67] Banq$ 12345,67"))) << Legible(b);
    // "1234567,89" fills the total's field, so no padding blank is left after the "$".
    EXPECT_TRUE(b.contains(GD + T("TOTAL $1234567,89"))) << Legible(b);
}

TEST_P(Ticket, BarraYFaltas) {
    ComanderaEquipo r = Registro(ClaveEquipo(), "Barra");
    Escribir({r});
    ImprimeEnComandera("PE", "000100000077X", "Comandera : Barra", false, true);
    const QByteArray b = pty.Leer();
    // Cerveza: 2 - 2 = 0 skipped; Pizza (talle "cb"): 1 - 0 printed.
    EXPECT_FALSE(b.contains("Cerveza"));
    EXPECT_TRUE(b.contains(T("1,00  Pizza especial de la casa c")));
    EXPECT_TRUE(b.contains(T("** BARRA **")));
    EXPECT_TRUE(b.endsWith("\n\n\n" + CORTE));

    // No record for the printer: message, nothing sent.
    ImprimeEnComandera("PE", "000100000077X", "Comandera : Patio", false, true);
    EXPECT_EQ(mensajes,
              QStringList{"No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"});
    EXPECT_TRUE(pty.Leer().isEmpty());

    // A port that does not open: the communication message.
    mensajes.clear();
    // COM8 is mapped to a device path that does not exist, so opening the port fails.
    Escribir({Registro(ClaveEquipo(), "Barra", "COM8")});
    serie::clsPuertoSerie::AsignarDispositivo(8, "/dev/no-existe-lumbra");
    ImprimeEnComandera("PE", "000100000077X", "Comandera : Barra", false, true);
    serie::clsPuertoSerie::AsignarDispositivo(8, QString());
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("Error de Comunicacion con el Puerto seleccionado (COM8) verifiquelo"));

    // A voucher without header: the error reporter; the port ends closed.
    Escribir({r});
    // Voucher 000100000099X was never inserted.
    ImprimeEnComandera("PE", "000100000099X", "Comandera : Barra", false, true);
    EXPECT_EQ(errores.size(), 1);
    EXPECT_TRUE(pty.Leer().isEmpty());
}

// Texts of the order, of the printer's settings and of the company may hold
// tabs, line breaks or an escape; the printer would take any of them as a
// command of its own. None reaches it: only the ticket's own controls are
// sent, and the columns keep their widths.
TEST_P(Ticket, LosTextosNoLlevanControlesALaImpresora) {
    // The customer name carries a CR, an LF and an escape byte; only its printable characters
    // remain in the ticket.
    Ejecutar(QStringLiteral("UPDATE MV_CPTE SET NOMBRE = ' Ana\r\n\x1b@ '"));
    Ejecutar(QStringLiteral("UPDATE MV_CPTEINSUMOS SET DESCRIPCION = 'Flan\tcasero' WHERE DESCRIPCION = 'Flan'"));
    ComanderaEquipo r = Registro(ClaveEquipo(), "Salon");
    r.ImprimeEncabezado1 = "S";
    r.Encabezado1 = QStringLiteral("Bar\033E Sur");
    r.ImprimeEncabezado2 = "S";  // blank: the company's address
    r.ImprimeCliente = "S";
    r.ImprimePie = "S";
    r.Pie = QStringLiteral("Gra\007cias");
    Escribir({r});
    Config("CALLE", "Av.\tPellegrini");
    ImprimeEnComandera("PE", "000100000077X", "Comandera :", false, false);
    const QByteArray b = pty.Leer();
    EXPECT_TRUE(b.contains(GC + T("BarE Sur"))) << Legible(b);
    EXPECT_TRUE(b.contains(NC + QByteArray("Av.Pellegrini "))) << Legible(b);
    EXPECT_TRUE(b.contains(NI + T("Ana@"))) << Legible(b);
    // The tab is dropped, so "Flancasero" is cut to the 6 columns left for the description.
    EXPECT_TRUE(b.contains(T("[1,00 X $ 100,00] Flanca$  100,00"))) << Legible(b);
    EXPECT_TRUE(b.contains(NC + T("Gracias"))) << Legible(b);
    QByteArray resto = b;
    // After removing the ticket's own sequences and every LF, each remaining byte must be at least
    // 0x20.
    for (const QByteArray& propio : {GC, NC, ND, NI, GD, CORTE}) resto.replace(propio, QByteArray());
    resto.replace('\n', QByteArray());
    for (char c : resto) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << Legible(b);
    EXPECT_TRUE(b.endsWith("\n\n\n" + CORTE));
}

// An order whose print settings send it to the kitchen printer: printed, it
// sends one ticket; printed to a file (as the voucher mail does) it sends
// none, and no report is printed either.
TEST_P(Ticket, PedidoDeCocinaUnTicketAlImprimirNingunoAArchivo) {
    Escribir({Registro(ClaveEquipo(), "Cocina")});
    // Both the PE and PECO print settings point to the kitchen printer and ask for 2 copies.
    for (const char* tc : {"PE", "PECO"})
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, "
                                "DestinoDefault) VALUES ('%1', 'X', NULL, '', 2, 'Comandera : Cocina')")
                     .arg(QLatin1String(tc)));
    // The forms of the order exist; a kitchen order prints none of them.
    QDir().mkpath(CarpetaReportes());
    for (const char* f : {"COMANDA_COCINA.rpt", "ParteConsumoPE.rpt"}) {
        QFile forma(CarpetaReportes() + QLatin1String(f));
        ASSERT_TRUE(forma.open(QIODevice::WriteOnly));
    }
    // Wraps ImprimirComprobante for the order inserted by the fixture, with the given TC used as
    // both the voucher and the form type.
    auto pedir = [&](const QString& tc, int destino) {
        ImprimirComprobante(
            {.tc = tc, .idComprobante = "000100000077X", .idComplemento = "0", .tcFormulario = tc, .destino = destino});
    };
    // A destination of -1 takes the destination from the print settings, here the kitchen printer.
    pedir("PECO", -1);
    const QByteArray impreso = pty.Leer();
    // Exactly one ticket is sent, despite the 2 copies in the settings.
    EXPECT_EQ(impreso.count(CORTE), 1) << Legible(impreso);
    EXPECT_TRUE(impreso.contains(T("** COCINA **")));
    EXPECT_TRUE(G().Impresiones.empty());

    // The same holds for the TC padded to four characters. A file destination sends nothing to the
    // port, records no printout, and ends in Finalizar(30).
    for (const QString& tc : {QStringLiteral("PECO"), QStringLiteral("  PE")}) {
        pedir(tc, reporte::Reporte().DestinoArchivo);
        EXPECT_TRUE(pty.Leer().isEmpty()) << tc.toStdString();
        EXPECT_TRUE(G().Impresiones.empty()) << tc.toStdString();
        EXPECT_EQ(G().Llamadas.last(), "Finalizar(30)");
    }
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join("|").toStdString();
    EXPECT_TRUE(errores.isEmpty()) << errores.join("|").toStdString();
}

// Each Ticket test runs once per engine listed by prueba::Motores.
INSTANTIATE_TEST_SUITE_P(Motores, Ticket, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
