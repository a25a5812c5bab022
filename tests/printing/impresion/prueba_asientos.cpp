/*
 * Checks the printing of a voucher's accounting entries. SeleccionAsiento is tested as a plain
 * function that builds the selection formula. The fixture then fills MV_ASIENTOS rows and, through
 * the recorder, checks one printout per entry with its form, formulas, connection and selection,
 * plus the Finalizar calls. The last test removes the recorder and lets the real report engine lay
 * out the installed form into pages kept in memory.
 */
#include "printing/impresion/Asientos.h"

#include "library/reporte/Motor.h"
#include "library/reporte/Salidas.h"
#include "library/reporte/clsReporte.h"
#include "tests/printing/impresion/Apoyo.h"

using namespace lumbra;
using namespace lumbra::impresion;
using namespace prueba_imprimir;

namespace {
class Asientos : public BaseImprimir {
protected:
    // Inserts one entry row for account '1'. Texts are quoted through L, while mes, asiento and
    // periodo go in as bare numbers and the date is placed between apostrophes as written.
    void Linea(const QString& tc, const QString& suc, const QString& nro, const QString& letra, int mes, int asiento,
               int periodo, const QString& fecha) {
        Ejecutar(
            QStringLiteral(
                "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, FECHA, CUENTA) "
                "VALUES (%1,%2,%3,%4,%5,%6,%7,'%8','1')")
                .arg(L(tc), L(suc), L(nro), L(letra))
                .arg(mes)
                .arg(asiento)
                .arg(periodo)
                .arg(fecha));
    }
};
}  // namespace

TEST(SeleccionAsiento, PeriodoYSoloComprobante) {
    // With a period, every field appears and blanks are trimmed, so " 45 " becomes the number 45.
    EXPECT_EQ(SeleccionAsiento("NCPE", "0001", "00000123", "X", "3", " 45 ", 2021),
              "{MV_ASIENTOS.PERIODO} = '2021' AND {MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
              "{MV_ASIENTOS.NUMERO} = '00000123' AND {MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
              "{MV_ASIENTOS.NUMERO ASIENTO} = 45");
    // Period 0 leaves out the period, the month and the entry number, keeping only the voucher
    // fields; the TC " RN " is trimmed to 'RN'.
    EXPECT_EQ(SeleccionAsiento(" RN ", "0001", "00000001", "A", "3", "45", 0),
              "{MV_ASIENTOS.TC} = 'RN' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000001' AND "
              "{MV_ASIENTOS.LETRA} = 'A'");
    // The apostrophe is doubled. The first 27 characters are exactly the TC condition: 16 for the
    // field, 3 for " = " and 8 for 'NC''PE'.
    EXPECT_EQ(SeleccionAsiento("NC'PE", "0001", "1", "X", "1", "1", 0).left(27), "{MV_ASIENTOS.TC} = 'NC''PE'");
}

TEST_P(Asientos, UnaImpresionPorAsientoConFinalizar) {
    Config("NOMBRE", "Lumbra SA");
    // Entry 45 has two rows but yields one printout. Entry 46 has period 0. Entry 47, in another
    // month and date, is not printed for this date.
    Linea("NCPE", "0001", "00000123", "X", 3, 45, 2021, "15/03/2021");
    Linea("NCPE", "0001", "00000123", "X", 3, 45, 2021, "15/03/2021");
    Linea("NCPE", "0001", "00000123", "X", 3, 46, 0, "15/03/2021");
    Linea("NCPE", "0001", "00000123", "X", 4, 47, 2021, "15/04/2021");
    reporte::clsReporte& r = reporte::Reporte();
    // The destination set here does not reach the printouts: each one is checked to go to the
    // screen.
    r.Destino = r.DestinoImpresora;
    ImprimeAsientosComprobante("NCPE", "000100000123X", "15/03/2021", false);
    ASSERT_EQ(G().Impresiones.size(), 2u);
    QStringList selecciones;
    for (const auto& i : G().Impresiones) {
        EXPECT_EQ(i.Archivo, "Asientos");
        EXPECT_EQ(i.Destino, r.DestinoPantalla);
        EXPECT_TRUE(i.OpcionImpresion);
        EXPECT_EQ(i.Orden, QStringList{QString()});
        EXPECT_EQ(i.Formulas[0], QString("EMPRESA = 'Lumbra SA'"));
        EXPECT_EQ(i.Formulas[1], QString("ENQUEMONEDA = '1'"));
        EXPECT_FALSE(i.Formulas[2].has_value());
        EXPECT_EQ(i.Subreportes[0], "");
        EXPECT_EQ(i.Conexion, "DSN=prueba; UID=u; PWD=p");
        selecciones.append(i.Seleccion);
    }
    // The test does not rely on printout order. Sorting puts the selection starting with PERIODO
    // before the one starting with TC.
    selecciones.sort();
    EXPECT_TRUE(selecciones[0].startsWith("{MV_ASIENTOS.PERIODO} = '2021'"));
    EXPECT_TRUE(selecciones[0].endsWith("{MV_ASIENTOS.NUMERO ASIENTO} = 45"));
    EXPECT_EQ(
        selecciones[1],
        "{MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000123' AND {MV_ASIENTOS.LETRA} = 'X'");
    // There is one Finalizar per printout, and the last one carries argument 10.
    EXPECT_EQ(G().Llamadas.filter("Finalizar").size(), 2);
    EXPECT_EQ(G().Llamadas.last(), "Finalizar(10)");
}

TEST_P(Asientos, CentroDeCostoYSinAsientos) {
    Linea("RN", "0002", "00000009", "B", 1, 1, 2020, "10/01/2020");
    // With the central-cost flag the entry uses the AsientoCCosto form and its subreport. With no
    // NOMBRE row, the company formula holds a single blank.
    ImprimeAsientosComprobante("RN", "000200000009B", "10/01/2020", true);
    reporte::clsReporte& r = reporte::Reporte();
    ASSERT_EQ(G().Impresiones.size(), 1u);
    EXPECT_EQ(G().Impresiones[0].Archivo, "AsientoCCosto");
    EXPECT_EQ(G().Impresiones[0].Subreportes[0], "AsientoSueldosCC");
    EXPECT_EQ(G().Impresiones[0].Formulas[0], QString("EMPRESA = ' '"));  // NOMBRE missing
    r.Reiniciar();
    G().Limpiar();
    // A date with no entries prints nothing and makes no call to the engine.
    ImprimeAsientosComprobante("RN", "000200000009B", "11/01/2020", false);
    EXPECT_TRUE(G().Impresiones.empty());
    EXPECT_TRUE(G().Llamadas.isEmpty());
}

// Each TEST_P of this suite runs once per engine listed by prueba::Motores, including the test
// defined below this line.
INSTANTIATE_TEST_SUITE_P(Motores, Asientos, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

// The entry printout goes through the report engine with the installed entry
// form: the preview receives the laid-out pages.
TEST_P(Asientos, ImprimeElAsientoConElFormularioInstalado) {
    Config("NOMBRE", "Lumbra SA");
    Ejecutar("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1', 'Caja')");
    Linea("NCPE", "0001", "00000123", "X", 3, 45, 2021, "15/03/2021");
    Ejecutar("UPDATE MV_ASIENTOS SET [DEBE-HABER] = 'D', IMPORTE = 1500.25, Detalle = 'Apertura'");
    prueba::GrabadorReporte::Quitar();  // the real engine
    reporte::Reporte().Ruta.clear();    // the reports/ folder beside the executable
    std::vector<reporte::Pagina> paginas;
    // The preview is replaced by a memory sink, so the laid-out pages are kept for inspection
    // instead of being shown.
    reporte::MotorReporte::Instancia().Pantalla = [&](const QString&, const reporte::Productor& producir) {
        reporte::SumideroMemoria m;
        producir(m);
        paginas = std::move(m.paginas);
    };
    ImprimeAsientosComprobante("NCPE", "000100000123X", "15/03/2021", false);
    // Cleared so that later tests get the usual preview.
    reporte::MotorReporte::Instancia().Pantalla = nullptr;
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
    ASSERT_EQ(paginas.size(), 1u);
    QStringList textos;
    for (const auto& t : paginas[0].trazos)
        if (t.tipo == reporte::Trazo::Texto) textos.append(t.texto);
    EXPECT_TRUE(textos.contains("Lumbra SA"));
    EXPECT_TRUE(textos.contains("Asiento N° 45"));
    EXPECT_TRUE(textos.contains("Caja"));
    EXPECT_TRUE(textos.contains("Apertura"));
    EXPECT_EQ(textos.count("1.500,25"), 2);  // debit and its total
    EXPECT_TRUE(textos.contains("Hoja 1 de 1"));
}
