// The preview window as an operator uses it: pages, previous/next, zoom and
// export to PDF, opened by a print to the screen; the printer destination
// without a printer name, and the print dialog's choice (print to file,
// copies) used by the prints that follow.
#include "library/reporte/ui/VistaPrevia.h"

#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/DialogoImpresion.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;
using namespace lumbra::reporte;

namespace {

class VistaPrevia : public prueba::BaseProceso {
protected:
    void SetUp() override {
        dir = prueba::CarpetaTemporalPrueba() + "/vista_" + QUuid::createUuid().toString(QUuid::Id128) + "/";
        QDir().mkpath(dir);
        clsDatos& d = Datos();
        if (d.Conectado()) d.Desconectar();
        prueba::ConectarBaseVacia(d, Motor::SQLite);
        ASSERT_TRUE(
            d.Ejecutar("CREATE TABLE CLIENTES (ID INT, NOMBRE VARCHAR(50), ZONA VARCHAR(10), SALDO DECIMAL(19,4))"));
        int id = 0;
        for (const char* zona : {"Norte", "Sur", "Oeste"})
            for (int i = 0; i < 3; ++i) {
                ++id;
                ASSERT_TRUE(d.Ejecutar(QString("INSERT INTO CLIENTES VALUES (%1, 'Cliente %1', '%2', %3)")
                                           .arg(id)
                                           .arg(zona)
                                           .arg(id * 100.5)));
            }
        QFile f(dir + "Clientes.rpt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(<reporte formato="lumbra" version="1" titulo="Clientes por zona">
  <pagina tamano="A5"/>
  <datos><vista nombre="CLIENTES"/><orden campo="CLIENTES.ID"/></datos>
  <totales><total nombre="SALDO" campo="CLIENTES.SALDO" grupo="CLIENTES.ZONA"/></totales>
  <banda tipo="encabezado-pagina" alto="8"><texto x="0" y="0" ancho="128" alto="6" negrita="si" tamano="12">Clientes - Hoja {#pagina} de {#paginas}</texto></banda>
  <grupo campo="CLIENTES.ZONA" nueva-pagina="si">
    <banda tipo="encabezado-grupo" alto="7"><texto x="0" y="0" ancho="100" alto="6" negrita="si">Zona {CLIENTES.ZONA}</texto></banda>
    <banda tipo="pie-grupo" alto="7"><texto x="60" y="0" ancho="40" alto="6" alineacion="derecha" formato="numero:#,##0.00">{=SALDO}</texto></banda>
  </grupo>
  <banda tipo="detalle" alto="6">
    <texto x="0" y="0" ancho="60" alto="5">{CLIENTES.NOMBRE}</texto>
    <texto x="60" y="0" ancho="40" alto="5" alineacion="derecha" formato="numero:#,##0.00">{CLIENTES.SALDO}</texto>
  </banda>
</reporte>)");
        f.close();
        Reporte().Reiniciar();
        Reporte().Ruta = dir;
        InstalarVentanasReporte();
    }
    void TearDown() override {
        Reporte().Ruta.clear();
        MotorReporte::Instancia().Pantalla = nullptr;
        MotorReporte::Instancia().Impresora = nullptr;
        MotorReporte::Instancia().Dialogo = nullptr;
        if (Datos().Conectado()) Datos().Desconectar();
    }
    // The error a print of the report to the printer `impresora` ends in; a
    // print that does not fail is a failure of the test.
    QString ErrorAlImprimirEn(const QString& impresora) {
        Reporte().Destino = Reporte().DestinoImpresora;
        Reporte().NombreImpresora(impresora);
        try {
            Reporte().Imprimir("Clientes", {""}, "", "");
        } catch (const ErrorLibreria& e) { return e.Descripcion; }
        ADD_FAILURE() << "the print did not fail";
        return QString();
    }
    QString dir;
};

}  // namespace

TEST_F(VistaPrevia, PaginasAnteriorSiguienteZoomYExportar) {
    Reporte().Destino = 0;  // no destination given: the preview
    Reporte().Imprimir("Clientes", {""}, "", "DSN=x; PWD=secreto");
    VentanaVistaPrevia* v = VentanaVistaPrevia::Ultima();
    ASSERT_NE(v, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->CantidadPaginas(), 3);
    EXPECT_TRUE(v->Indicador()->text().startsWith("Página 1 de 3"));
    EXPECT_FALSE(v->BotonAnterior()->isEnabled());
    v->BotonSiguiente()->click();
    v->BotonSiguiente()->click();
    EXPECT_EQ(v->PaginaActual(), 2);
    EXPECT_TRUE(v->Indicador()->text().startsWith("Página 3 de 3"));
    EXPECT_FALSE(v->BotonSiguiente()->isEnabled());
    v->BotonSiguiente()->click();
    EXPECT_EQ(v->PaginaActual(), 2);
    v->BotonAnterior()->click();
    EXPECT_EQ(v->PaginaActual(), 1);
    const int ancho = v->Hoja()->pixmap().width();
    v->BotonAcercar()->click();
    EXPECT_TRUE(v->Indicador()->text().contains("125 %"));
    EXPECT_GT(v->Hoja()->pixmap().width(), ancho);
    v->BotonAlejar()->click();
    v->BotonAlejar()->click();
    EXPECT_LT(v->Hoja()->pixmap().width(), ancho);
    v->BotonAcercar()->click();
    // What the operator sees, kept for a look.
    v->grab().save(dir + "vista.png");
    const QString conservar = qEnvironmentVariable("LUMBRA_PRUEBA_CONSERVAR");
    if (!conservar.isEmpty()) QFile::copy(dir + "vista.png", conservar + "/vista.png");

    const QString pdf = dir + "exportado.pdf";
    VentanaVistaPrevia::PedirArchivo = [&](QWidget*, const QString& sugerido) {
        EXPECT_EQ(sugerido, "Clientes por zona.pdf");
        return pdf;
    };
    v->BotonExportar()->click();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString t = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(t.count("\f"), 3);  // three pages
    EXPECT_TRUE(t.contains("Clientes - Hoja 2 de 3"));
    EXPECT_TRUE(t.contains("Zona Sur"));
    EXPECT_TRUE(t.contains("Cliente 9"));
    EXPECT_TRUE(t.contains("402,00"));  // Norte: 100,5 + 201 + 301,5... = 603; Sur: 402+502,5+603 = 1507,5
    EXPECT_TRUE(t.contains("603,00"));
    EXPECT_TRUE(t.contains("1.507,50"));
    v->close();
}

TEST_F(VistaPrevia, ImpresoraQueNoExisteEsErrorYNoImprime) {
    const QString error = ErrorAlImprimirEn("No Existe 123");
    EXPECT_TRUE(error.contains("No Existe 123")) << error.toStdString();
}

namespace {

QString TextoPdf(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// A print with no printer name goes to the system's default printer; on a
// machine without any printer the operator is told so, by name.
TEST_F(VistaPrevia, SinNombreVaALaPredeterminadaYSinImpresorasLoDice) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers: a print would go to its default printer";
    const QString error = ErrorAlImprimirEn("");
    EXPECT_TRUE(error.startsWith("No hay ninguna impresora instalada en este equipo")) << error.toStdString();
    EXPECT_TRUE(error.contains("Clientes por zona")) << error.toStdString();
}

// The print dialog shown over a window: "print to file" with its path and
// two copies, accepted; the next print to the printer writes that file with
// both copies. A printer named afterwards ends the file; a cancelled dialog
// changes nothing.
TEST_F(VistaPrevia, ElDialogoDeImpresionEligeArchivoYCopias) {
    QWidget ventana;
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    const QString pdf = dir + "elegido.pdf";
    prueba::ImprimirAArchivoEnElDialogo(pdf, 2);
    clsDialogoImpresion d;
    d.Mostrar(&ventana);
    ASSERT_TRUE(d.Aceptado());
    EXPECT_EQ(Reporte().ArchivoImpresion(), pdf);
    EXPECT_EQ(Reporte().Copias, 2);
    Reporte().Destino = Reporte().DestinoImpresora;
    Reporte().Imprimir("Clientes", {""}, "", "");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString t = TextoPdf(pdf);
    EXPECT_EQ(t.count("\f"), 6) << t.toStdString();  // two copies of three pages
    EXPECT_EQ(t.count("Clientes - Hoja 1 de 3"), 2);

    prueba::CancelarDialogoImpresion();
    clsDialogoImpresion cancelado;
    cancelado.Mostrar(&ventana);
    EXPECT_FALSE(cancelado.Aceptado());
    EXPECT_EQ(Reporte().ArchivoImpresion(), pdf);

    Reporte().NombreImpresora("Otra");
    EXPECT_TRUE(Reporte().ArchivoImpresion().isEmpty());
}

// The preview's own print button: the dialog's file and copies.
TEST_F(VistaPrevia, ImprimirDesdeLaVistaPreviaUsaElDialogo) {
    Reporte().Destino = Reporte().DestinoPantalla;
    Reporte().Imprimir("Clientes", {""}, "", "");
    VentanaVistaPrevia* v = VentanaVistaPrevia::Ultima();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    const QString pdf = dir + "desde_vista.pdf";
    prueba::ImprimirAArchivoEnElDialogo(pdf, 2);
    QTest::mouseClick(v->BotonImprimir(), Qt::LeftButton);
    ASSERT_TRUE(prueba::Esperar([&] { return QFile::exists(pdf); }));
    EXPECT_EQ(TextoPdf(pdf).count("\f"), 6);
    v->close();
}
