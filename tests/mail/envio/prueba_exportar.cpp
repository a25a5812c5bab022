/*
 * Tests ExportarArchivo against a fake export engine and against the real report engine.
 * MotorFalso appends a line per engine call to the fixture's list and throws a library error from
 * the first call whose text begins with the chosen prefix. The fixture's message hook appends each
 * notice as "title|style|text" and returns the answer the test set beforehand. SetUp writes a
 * small RPT file and installs that hook; TearDown clears both the hook and the engine factory, so
 * no test leaks them into the next. The checks cover call order on success, a missing report, the
 * Ignore and Abort answers, and a real PDF read back through pdftotext.
 */
#include "frame/RegistraError.h"
#include "mail/envio/ExportarArchivo.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Records calls and fails on demand; the call is appended before the throw, so a failing step
// still shows up in llamadas.
struct MotorFalso : MotorExportacion {
    QStringList* llamadas;
    QString falla;  // the call that fails
    explicit MotorFalso(QStringList* l, QString f) : llamadas(l), falla(std::move(f)) {}
    void Anotar(const QString& c) {
        llamadas->append(c);
        // startsWith with an empty prefix is true for any text, so the isEmpty check is what keeps
        // an empty falla from failing every call.
        if (c.startsWith(falla) && !falla.isEmpty())
            throw ErrorLibreria{-2147206429, QStringLiteral("Error al exportar"), QString()};
    }
    void AbrirReporte(const QString& a, int modo) override {
        Anotar(QStringLiteral("Abrir ") + a + QLatin1Char(' ') + QString::number(modo));
    }
    void FormatoExportacion(long t) override { Anotar(QStringLiteral("Formato ") + QString::number(t)); }
    void ArchivoDestino(const QString& r) override { Anotar(QStringLiteral("Destino ") + r); }
    void TipoDestino(int t) override { Anotar(QStringLiteral("Tipo ") + QString::number(t)); }
    void Exportar(bool p) override { Anotar(QStringLiteral("Exportar ") + QString::number(p)); }
};

class Exportacion : public prueba::BaseProceso {
protected:
    void SetUp() override {
        // A UUID name gives each test its own report file in the test folder.
        rpt = prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) +
              QStringLiteral(".RPT");
        QFile f(rpt);
        f.open(QIODevice::WriteOnly);
        f.write("rpt");
        // Every notice is captured instead of shown, and the preset answer drives how
        // ExportarArchivo goes on after an error.
        EstablecerFuncionMensaje([this](const QString& t, int estilo, const QString& titulo) {
            avisos.append(titulo + QLatin1Char('|') + QString::number(estilo) + QLatin1Char('|') + t);
            return respuesta;
        });
    }
    void TearDown() override {
        EstablecerFuncionMensaje(nullptr);
        EstablecerFabricaMotorExportacion(nullptr);
    }
    void Motor(const QString& falla) {
        // The lambda copies falla and builds a new engine on each request, each writing into the
        // same fixture list.
        EstablecerFabricaMotorExportacion([this, falla] { return std::make_unique<MotorFalso>(&llamadas, falla); });
    }
    QString rpt;
    QStringList avisos, llamadas;
    // Abort is the answer unless a test sets another.
    int respuesta = RespuestaAbortar;
};

}  // namespace

TEST_F(Exportacion, ExitoNoMuestraNada) {
    Motor(QString());
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    // The bool argument of Exportar prints as 0 through QString::number, so "Exportar 0" means
    // false was passed.
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("Abrir ") + rpt + QStringLiteral(" 1"),
                                     QStringLiteral("Formato 31"), QStringLiteral("Destino /x/a1.PDF"),
                                     QStringLiteral("Tipo 1"), QStringLiteral("Exportar 0")}));
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(Exportacion, ReporteFaltante) {
    Motor(QString());
    ExportarArchivo(QStringLiteral("/no/existe.RPT"), QStringLiteral("/x/a1.PDF"), 31);
    EXPECT_EQ(
        avisos,
        QStringList{QStringLiteral("Aviso al Operador!!!|64|No se encontr\u00f3 el Reporte: \r\n/no/existe.RPT")});
    // The missing file is caught before any engine call.
    EXPECT_TRUE(llamadas.isEmpty());
}

TEST_F(Exportacion, FallosConIgnorarYAbortar) {
    Motor(QStringLiteral("Formato"));
    respuesta = RespuestaIgnorar;
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    // With Formato failing and Ignore answered, the remaining steps still run, giving five
    // recorded calls and a single notice.
    EXPECT_EQ(llamadas.size(), 5) << "Ignore goes on with the next steps";
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(
        avisos[0],
        QStringLiteral(
            "ExportarArchivo|34|Ha ocurrido el siguiente error al intentar exportar el Archivo -2147206429 Error al exportar"));

    llamadas.clear();
    avisos.clear();
    respuesta = RespuestaAbortar;
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    // Abort stops right after the failing Formato, leaving only Abrir and Formato recorded.
    EXPECT_EQ(llamadas.size(), 2) << "Abort returns at once";

    // No engine at all: every step fails alike and asks each time.
    EstablecerFabricaMotorExportacion(nullptr);
    avisos.clear();
    respuesta = RespuestaIgnorar;
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    EXPECT_EQ(avisos.size(), 6);
}

// The report engine behind the export: a saved report (file type 7) becomes
// a PDF without any dialog and without the database.
TEST_F(Exportacion, ReporteGuardadoSeVuelvePdfConElMotorDeReportes) {
    // The real engine replaces the fake; it needs no dialog or database, so the file alone drives
    // the output.
    EstablecerFabricaMotorExportacion(FabricaMotorReporte());
    const QString dir = prueba::CarpetaTemporalPrueba() + QLatin1Char('/');
    const QString guardado = dir + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("1.RPT");
    QFile f(guardado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<reporte-guardado formato="lumbra" version="1" nombre="CB-X">
  <definicion nombre="" archivo="CB-X.rpt"><![CDATA[<reporte formato="lumbra" version="1" titulo="Recibo">
    <datos><vista nombre="AUX_MV_CPTE"/></datos>
    <banda tipo="encabezado-reporte" alto="8"><texto x="0" y="0" ancho="150" alto="6">{@Prm_Concepto}</texto></banda>
    <banda tipo="detalle" alto="5"><texto x="0" y="0" ancho="80" alto="5">{AUX_MV_CPTE.COLUMNA1}</texto>
      <texto x="80" y="0" ancho="30" alto="5" alineacion="derecha" formato="numero:#,##0.00">{AUX_MV_CPTE.COLUMNA2}</texto></banda>
  </reporte>]]></definicion>
  <formulas><formula nombre="prm_concepto">Cobro de facturas</formula></formulas>
  <fecha>2026-12-14T10:30:00.000</fecha>
  <filas consulta="" clave="">
    <fila><v t="s">Efectivo</v><v t="s">1500,5</v></fila>
    <fila><v t="s">Cheque 123</v><v t="m">25000000</v></fila>
  </filas>
</reporte-guardado>
)");
    f.close();
    const QString pdf = dir + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("1.PDF");
    ExportarArchivo(guardado, pdf, 31);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // If pdftotext cannot be started, waitForFinished returns false and this assert fails.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Cobro de facturas"))) << texto.toStdString();
    // The text "1500,5" comes out through the number:#,##0.00 format as 1.500,50.
    EXPECT_TRUE(texto.contains(QStringLiteral("1.500,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cheque 123")));
    // The "m"-typed value 25000000 is expected to show as 2.500,00, not as its raw digits.
    EXPECT_TRUE(texto.contains(QStringLiteral("2.500,00")));

    // A file that is not a saved report is an export error, and nothing is written.
    avisos.clear();
    const QString otro = dir + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".PDF");
    // The fixture's RPT holds only the bytes "rpt", so the report engine refuses it.
    ExportarArchivo(rpt, otro, 31);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral("Archivo 20520 El archivo ") + rpt +
                                   QStringLiteral(" no es un reporte guardado de Lumbra")))
        << avisos[0].toStdString();
    // A failed export leaves no partial output file behind.
    EXPECT_FALSE(QFile::exists(otro));
}
