// The preview window as an operator uses it: pages, previous/next, zoom and
// export to PDF, opened by a print to the screen.
#include "library/reporte/ui/VistaPrevia.h"

#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "tests/support/soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;
using namespace lumbra::reporte;

namespace {

class VistaPrevia : public ::testing::Test {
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
        if (Datos().Conectado()) Datos().Desconectar();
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
    Reporte().Destino = Reporte().DestinoImpresora;
    Reporte().NombreImpresora("No Existe 123");
    try {
        Reporte().Imprimir("Clientes", {""}, "", "");
        ADD_FAILURE();
    } catch (const ErrorLibreria& e) {
        EXPECT_TRUE(e.Descripcion.contains("No Existe 123")) << e.Descripcion.toStdString();
    }
}
