// A kitchen order mailed: its print settings send it to the kitchen printer,
// so the mail sends no ticket there, writes no file and tells the operator
// why; printing the order still sends its ticket, once.
#include "frame/ConectarBase.h"
#include "library/base/Regional.h"
#include "library/reporte/clsReporte.h"
#include "library/serie/clsPuertoSerie.h"
#include "mail/comprobante/CorreoComprobante.h"
#include "printing/impresion/Comanderas.h"
#include "printing/impresion/Imprimir.h"
#include "tests/mail/apoyo/ApoyoCorreo.h"
#include "tests/support/Pty.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// One id shared by the order row, its product line and the print call, so all three reach the same
// order.
const QString kPedido = QStringLiteral("000100000077X");

// The mail window without a screen, counting what it was asked.
class VentanaPedido : public VentanaCorreo {
public:
    EnvioCorreo& Envio() override { return envio_; }
    // No load guard and no page: each call loads the mail again.
    void Cargar() override { envio_.Cargar(); }
    void MostrarPagina(const QString&) override {}
    void Mostrar() override { ++mostrada; }
    void Descargar() override { ++descargas; }
    int mostrada = 0, descargas = 0;

private:
    EnvioCorreo envio_;
};

class ComandaPorCorreo : public apoyo::PruebaCorreo {
protected:
    void Preparar() override {
        ProgramaConFormularios();
        ASSERT_FALSE(pty.ruta.isEmpty());
        // Maps serial port 7 to the pty, so the printer's "COM7" writes reach the pty. The
        // assertion above stops the test before an empty path is mapped.
        serie::clsPuertoSerie::AsignarDispositivo(7, pty.ruta);
        impresion::ComanderaEquipo cocina;
        cocina.Equipo = ClaveEquipo();
        cocina.NombreComandera = QStringLiteral("Cocina");
        cocina.Puerto = QStringLiteral("COM7");
        // Writes the printers file with one record, "Cocina" on this workstation, which the print
        // setting below names.
        QFile f(impresion::RutaComanderas());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(impresion::RegistroComanderaBytes(cocina));
    }
    // Reading the pty's other end shows every byte the program sent to the kitchen printer.
    prueba::ParPty pty;
};

TEST_P(ComandaPorCorreo, NoMandaTicketYDicePorQueNoHayArchivo) {
    // The order's type is padded to four characters, as the voucher rows keep it.
    Ejecutar(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, transporte, "
                       "NOMBRE, CUENTA, IMPORTE) VALUES ('  PE', ") +
        apoyo::Lit(kPedido) + QStringLiteral(", 0, '0001', '00000077', 'X', 12, 'Mesa 12', 'C1', 0)"));
    Ejecutar(
        QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, talledefault) VALUES "
                       "('P-1', 'Milanesa napolitana', 'C')"));
    // Two servings, none prepared yet, so printing has a line to put on the ticket.
    Ejecutar(QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, "
                            "CANTIDAD, Cantidadpreparada, IMPORTE) VALUES ('  PE', ") +
             apoyo::Lit(kPedido) + QStringLiteral(", 0, 'P-1', 'Milanesa napolitana', 2, 0, 0)"));
    // The print setting for PE, letter X, whose default destination names the kitchen printer
    // registered in Preparar.
    Ejecutar(
        QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, "
                       "DestinoDefault) VALUES ('PE', 'X', NULL, '', 1, 'Comandera : Cocina')"));
    // SinConfirmacion is 1, so the mail goes ahead without asking the operator.
    Ejecutar(
        QStringLiteral("INSERT INTO MA_EMAIL (EVENTO, codigoactivador, baja, SinConfirmacion, De, Para, Asunto, "
                       "Mensaje) VALUES ('PEDIDO', 'PE', 0, 1, 'ventas', 'cocina@x.com', 'Su pedido', 'Pedido')"));

    VentanaPedido v;
    QString cuenta = QStringLiteral("C1"), tc = QStringLiteral("PE");
    VerificaeMail(v, {.Cuenta = cuenta, .TC = tc, .IdComprobante = kPedido});
    // An empty read means the mail sent nothing to the kitchen printer.
    EXPECT_TRUE(pty.Leer().isEmpty()) << "the mail sent a ticket to the kitchen printer";
    EXPECT_EQ(v.mostrada, 0);
    EXPECT_TRUE(v.Envio().Adjunto.isEmpty());
    // The export finds no saved report to turn into the PDF; then the
    // operator learns why there is no file.
    ASSERT_FALSE(avisos.isEmpty());
    const QString ultimo = avisos.last().texto;
    EXPECT_TRUE(ultimo.startsWith(QStringLiteral("No se gener\u00f3 el archivo del comprobante")))
        << ultimo.toStdString();
    EXPECT_TRUE(ultimo.contains(QStringLiteral("se imprimen en la comandera (Comandera : Cocina)")))
        << ultimo.toStdString();
    // Nothing was sent, so no log row is written.
    EXPECT_TRUE(FilasLog().isEmpty());

    // Printed, the order sends its ticket once.
    impresion::ImprimirComprobante({.tc = QStringLiteral("PE"),
                                    .idComprobante = kPedido,
                                    .idComplemento = QStringLiteral("0"),
                                    .tcFormulario = QStringLiteral("PE"),
                                    .destino = -1});
    const QByteArray ticket = pty.Leer();
    // The three-byte sequence should appear exactly once, so the print sent its ticket once.
    EXPECT_EQ(ticket.count(QByteArray("\x1d\x56\x00", 3)), 1);
    EXPECT_TRUE(ticket.contains("Milanesa"));
}

// Runs each test once for every engine prueba::Motores lists, named by NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, ComandaPorCorreo, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
