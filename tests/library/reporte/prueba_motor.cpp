// The report engine end to end: real definitions rendered from a database on
// every engine, the PDF read back with pdftotext/pdfinfo/pdffonts.
#include "tests/library/reporte/ApoyoMotor.h"

#include "db/Esquema.h"
#include "tests/support/Textos.h"

#include <QCoreApplication>

using namespace lumbra;
using namespace lumbra::reporte;
using prueba_motor::BaseMotor;
using prueba_motor::PaginasPdf;

namespace {

// Wraps prueba_motor::Salida with one fixed fallback text so every external tool call below passes
// the same one.
QString SalidaOAviso(const QString& programa, const QStringList& args) {
    return prueba_motor::Salida(programa, args, QStringLiteral("<no terminó>"));
}

// -layout keeps columns on their lines, and - sends the text to standard output, which the
// assertions search.
QString TextoPdf(const QString& pdf) { return SalidaOAviso("pdftotext", {"-layout", pdf, "-"}); }

// Runs once per database engine. Each test inserts its own rows, prints through clsReporte into
// the test's folder dir, and inspects the files written there.
class MotorPdf : public BaseMotor {
protected:
    void SetUp() override {
        // A fatal failure inside Preparar ends SetUp, and gtest then does not run the test body.
        Preparar(QStringLiteral("motor"), true);
        if (HasFatalFailure()) return;
    }
    // The values are placed into the SQL text as they are, so codes and descriptions passed here
    // must hold no apostrophe.
    void Cuenta(const QString& codigo, const QString& desc) {
        Sql(QString("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('%1','%2')").arg(codigo, desc));
    }
    // Inserts one line of the fixed voucher NCPE 0001 00000123 X for period 2021 and month 3.
    // asiento becomes NUMERO ASIENTO, and importe is written unquoted so it is stored as a number.
    void Linea(int asiento, int secuencia, const QString& cuenta, const QString& dh, const QString& importe,
               const QString& detalle = "") {
        Sql(QString(
                "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, FECHA, "
                "MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, Detalle) VALUES ('NCPE','0001','00000123','X',%1,'%2','%3',%4,"
                "'15/03/2021',3,%5,2021,'%6')")
                .arg(secuencia)
                .arg(cuenta, dh, importe)
                .arg(asiento)
                .arg(QString(detalle).replace("'", "''")));
    }
    // Prints to a file of the type; returns the file.
    QString AArchivo(const QString& reporte, const QString& seleccion, int tipo, const QString& nombre,
                     const std::array<std::optional<QString>, 5>& formulas = {}) {
        // With the file destination, PrintFileName and PrintFileType choose where Imprimir writes
        // and in which format. The connection text carries a password that the tests check never
        // reaches an output file.
        clsReporte& r = Reporte();
        r.Destino = r.DestinoArchivo;
        r.AsignarPropiedad("PrintFileName", dir + nombre);
        r.AsignarPropiedad("PrintFileType", QString::number(tipo));
        r.Imprimir(reporte, {""}, seleccion, "DSN=x; UID=u; PWD=secreto", formulas);
        return dir + nombre;
    }
};

// Matches the rows Linea inserts with asiento 45. MES_OPERATIVO and NUMERO ASIENTO are unquoted,
// so they bind as numbers.
const QString SeleccionEntrada =
    "{MV_ASIENTOS.PERIODO} = '2021' AND {MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
    "{MV_ASIENTOS.NUMERO} = '00000123' AND {MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
    "{MV_ASIENTOS.NUMERO ASIENTO} = 45";

}  // namespace

// Of three lines only the two of entry 45 are selected, so 99,00 must not print. The formula given
// to the print overrides the one from AsignarFormulas, which is why Casa Vieja is absent. An
// amount of 1234.5 prints in the regional form 1.234,50.
TEST_P(MotorPdf, AsientoEnPdfConTotalesFormulasYTextoSeleccionable) {
    Cuenta("1.1.01", "Caja");
    Cuenta("4.1.01", "Ventas");
    Linea(45, 1, "1.1.01", "D", "1234.5", "Cobro de O'Brien");
    Linea(45, 2, "4.1.01", "H", "1234.5");
    Linea(46, 1, "1.1.01", "D", "99");  // another entry: not selected
    Reporte().AsignarFormulas({"EMPRESA = 'Casa Vieja'", ""});
    const QString pdf = AArchivo("Asientos", SeleccionEntrada, TipoPdf, "asiento.pdf",
                                 {QString("EMPRESA = 'O'Brien & Cía {MV_ASIENTOS.CUENTA}'"),
                                  QString("ENQUEMONEDA = '1'"), std::nullopt, std::nullopt, std::nullopt});
    ASSERT_TRUE(QFile::exists(pdf));
    const QString t = TextoPdf(pdf);
    // the formula of the print wins over the assigned one and prints as text
    prueba::EsperarTextos(t,
                          {"O'Brien & Cía {MV_ASIENTOS.CUENTA}", "Asiento N° 45", "Caja", "Ventas", "Cobro de O'Brien",
                           "1.234,50", "15/03/2021", "Hoja 1 de 1"},
                          {"Casa Vieja", "99,00"});
    EXPECT_EQ(t.count("1.234,50"), 4);  // debit, credit, two totals
    EXPECT_EQ(PaginasPdf(pdf), 1);
    // fonts embedded
    const QString fuentes = SalidaOAviso("pdffonts", {pdf});
    EXPECT_TRUE(fuentes.contains("DejaVu")) << fuentes.toStdString();
    // mid(2) skips the two header lines of the pdffonts table, and every remaining non-blank row
    // must contain yes.
    for (const QString& l : fuentes.split('\n').mid(2))
        if (!l.trimmed().isEmpty()) { EXPECT_TRUE(l.contains(" yes ")) << l.toStdString(); }
    // the connection text is in no file
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("secreto"));
}

// 130 lines of 10 alternate debit and credit, so the 65 debits total 650,00. The footers must read
// Hoja 1 de N and Hoja N de N, with N the page count. "Linea 1 " ends in a blank so that it cannot
// match Linea 10 or Linea 130.
TEST_P(MotorPdf, MuchasLineasDanVariasHojasConSuCuenta) {
    Cuenta("1.1.01", "Caja");
    for (int i = 1; i <= 130; ++i) Linea(45, i, "1.1.01", i % 2 ? "D" : "H", "10", QString("Linea %1").arg(i));
    const QString pdf = AArchivo("Asientos", SeleccionEntrada, TipoPdf, "largo.pdf");
    const int paginas = PaginasPdf(pdf);
    EXPECT_GE(paginas, 3);
    const QString t = TextoPdf(pdf);
    prueba::EsperarTextos(t, {QString("Hoja %1 de %1").arg(paginas), "Hoja 1 de " + QString::number(paginas),
                              "Linea 1 ", "Linea 130", "650,00"});  // 65 debit lines of 10
}

// No lines are inserted, so the selection returns no rows. One page still prints the header
// formula and the footer, while the detail's Asiento N° text is absent.
TEST_P(MotorPdf, SinFilasUnaHojaConEncabezadoYPie) {
    const QString pdf =
        AArchivo("Asientos", SeleccionEntrada, TipoPdf, "vacio.pdf",
                 {QString("EMPRESA = 'Casa Vieja'"), std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(PaginasPdf(pdf), 1);
    const QString t = TextoPdf(pdf);
    prueba::EsperarTextos(t, {"Casa Vieja", "Hoja 1 de 1"}, {"Asiento N°"});
}

TEST_P(MotorPdf, SeleccionFueraDeLaGramaticaNoImprimeNada) {
    Linea(45, 1, "1.1.01", "D", "1");
    try {
        AArchivo("Asientos", "{MV_ASIENTOS.TC} = 'NCPE' OR 1=1", TipoPdf, "nada.pdf");
        ADD_FAILURE();
    } catch (const ErrorLibreria& e) { EXPECT_TRUE(e.Descripcion.contains("1=1")) << e.Descripcion.toStdString(); }
    // The grammar error is raised before any output exists, so the folder must still be empty.
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

// A definition is accepted only from inside the report folders. A copy in dir, a path through ..,
// and a relative path leading out are all refused, and no PDF is written.
TEST_P(MotorPdf, DefinicionFueraDeLasCarpetasSeRechaza) {
    // A copy of a good form, outside the report folders.
    const QString fuera = dir + "Asientos.rpt";
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/reports/Asientos.rpt", fuera));
    Linea(45, 1, "1.1.01", "D", "1");
    for (const QString& nombre : {fuera, dir + "sub/../Asientos.rpt", QString("../../../etc/passwd")}) {
        try {
            AArchivo(nombre, SeleccionEntrada, TipoPdf, "fuera.pdf");
            ADD_FAILURE() << nombre.toStdString();
        } catch (const ErrorLibreria& e) {
            EXPECT_TRUE(e.Descripcion.contains("fuera de las carpetas de reportes")) << e.Descripcion.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(dir + "fuera.pdf"));
    // Once its folder is a configured report folder, the same file prints.
    MotorReporte::Instancia().CarpetasConfiguradas = [this] { return QStringList{dir}; };
    AArchivo(fuera, SeleccionEntrada, TipoPdf, "dentro.pdf");
    EXPECT_TRUE(QFile::exists(dir + "dentro.pdf"));
    // A file of another format in a report folder is refused as such.
    QFile otro(dir + "FC-A.rpt");
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 binary form", 20));
    otro.close();
    try {
        // The name's letter case differs from the file on disk, yet the error is about the
        // content, so the file is found and then refused for not being a definition.
        AArchivo(dir + "FC-A.RPT", "", TipoPdf, "otro.pdf");  // letter case of the name differs
        ADD_FAILURE();
    } catch (const ErrorLibreria& e) {
        EXPECT_TRUE(e.Descripcion.contains("no es una definición de reporte de Lumbra")) << e.Descripcion.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir + "otro.pdf"));
}

// Each type writes its own format: HTML read as UTF-8, RTF opening with its header, and XLSX whose
// texts sit in the shared strings member. An unknown type 99 throws with the number in the
// message.
TEST_P(MotorPdf, CadaTipoDeArchivoLlevaLosTextos) {
    Cuenta("1.1.01", "Caja");
    Linea(45, 1, "1.1.01", "D", "1234.5", "Cobro");
    const QString html = AArchivo("Asientos", SeleccionEntrada, TipoHtml, "a.htm");
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString th = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(th.contains("Asiento N° 45"));
    EXPECT_TRUE(th.contains("1.234,50"));
    const QString rtf = AArchivo("Asientos", SeleccionEntrada, TipoRtf, "a.rtf");
    QFile r(rtf);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QByteArray tr = r.readAll();
    EXPECT_TRUE(tr.startsWith("{\\rtf1"));
    EXPECT_TRUE(tr.contains("Cobro"));
    EXPECT_TRUE(tr.contains("1.234,50"));
    const QString xlsx = AArchivo("Asientos", SeleccionEntrada, TipoXls, "a.xlsx");
    // unzip -p writes the named member of the archive to standard output.
    const QString hoja = SalidaOAviso("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
    EXPECT_TRUE(hoja.contains("Cobro")) << hoja.toStdString();
    EXPECT_TRUE(hoja.contains("1.234,50"));
    try {
        AArchivo("Asientos", SeleccionEntrada, 99, "a.x");
        ADD_FAILURE();
    } catch (const ErrorLibreria& e) { EXPECT_TRUE(e.Descripcion.contains("99")); }
}

// TipoReporteGuardado stores the rows and definitions in the file, so after Desconectar
// ExportarGuardado renders a PDF from that file alone. A plain definition is not a saved report,
// so exporting it throws and writes no PDF.
TEST_P(MotorPdf, ReporteGuardadoSeVuelvePdfSinBaseNiDialogo) {
    Cuenta("1.1.01", "Caja");
    Linea(45, 1, "1.1.01", "D", "1234.5", "Guardado");
    const QString rpt =
        AArchivo("Asientos", SeleccionEntrada, TipoReporteGuardado, "a.rpt",
                 {QString("EMPRESA = 'Casa Vieja'"), std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    QFile f(rpt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray guardado = f.readAll();
    EXPECT_TRUE(guardado.contains("reporte-guardado"));
    EXPECT_FALSE(guardado.contains("secreto"));
    Datos().Desconectar();  // the saved report needs no database
    MotorReporte::Instancia().ExportarGuardado(rpt, dir + "a.pdf", TipoPdf);
    const QString t = TextoPdf(dir + "a.pdf");
    prueba::EsperarTextos(t, {"Casa Vieja", "Guardado", "1.234,50", "Hoja 1 de 1"});
    EXPECT_THROW(MotorReporte::Instancia().ExportarGuardado(
                     QCoreApplication::applicationDirPath() + "/reports/Asientos.rpt", dir + "b.pdf", TipoPdf),
                 ErrorLibreria);
    EXPECT_FALSE(QFile::exists(dir + "b.pdf"));
}

// With the printer destination and a name of the form PDF: followed by a folder, each Imprimir
// writes a new Asientos_*.pdf there, so two calls give two files. Once Pantalla and Impresora are
// cleared, both a named printer and destination 0 throw, and the file count stays at two.
TEST_P(MotorPdf, ImpresoraPdfEscribeUnArchivoPorImpresionYSinVentanasNoHayPantalla) {
    Cuenta("1.1.01", "Caja");
    Linea(45, 1, "1.1.01", "D", "5");
    clsReporte& r = Reporte();
    r.Destino = r.DestinoImpresora;
    r.NombreImpresora("PDF:" + dir);
    r.Imprimir("Asientos", {""}, SeleccionEntrada, "");
    r.Imprimir("Asientos", {""}, SeleccionEntrada, "");
    const QStringList hechos = QDir(dir).entryList({"Asientos_*.pdf"}, QDir::Files);
    EXPECT_EQ(hechos.size(), 2);
    // without the window layer the screen and a named printer are errors, and nothing is printed
    MotorReporte::Instancia().Pantalla = nullptr;
    MotorReporte::Instancia().Impresora = nullptr;
    r.NombreImpresora("HP LaserJet");
    EXPECT_THROW(r.Imprimir("Asientos", {""}, SeleccionEntrada, ""), ErrorLibreria);
    r.Destino = 0;
    EXPECT_THROW(r.Imprimir("Asientos", {""}, SeleccionEntrada, ""), ErrorLibreria);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
}

// The mail destination hands the print to the mail layer, which chooses the
// file; without that layer it is an error and nothing is written.
TEST_P(MotorPdf, CorreoEntregaElPdfALaCapaDeCorreo) {
    Cuenta("1.1.01", "Caja");
    Linea(45, 1, "1.1.01", "D", "5");
    clsReporte& r = Reporte();
    r.Destino = r.DestinoMail;
    QString titulo, nombre;
    // The hook gets the title, the name and a writer. The PDF exists only because the hook calls
    // that writer with a path of its choosing.
    MotorReporte::Instancia().Correo = [&](const QString& t, const QString& n, const QString&,
                                           const MotorReporte::EscritorArchivo& escribir) {
        titulo = t;
        nombre = n;
        escribir(dir + "correo.pdf");
    };
    r.Imprimir("Asientos", {""}, SeleccionEntrada, "");
    EXPECT_EQ(nombre, "Asientos");
    EXPECT_FALSE(titulo.isEmpty());
    EXPECT_TRUE(TextoPdf(dir + "correo.pdf").contains("Caja"));

    // With no hook Imprimir throws. The earlier file is removed first so that the empty-folder
    // check sees only new output.
    MotorReporte::Instancia().Correo = nullptr;
    QFile::remove(dir + "correo.pdf");
    EXPECT_THROW(r.Imprimir("Asientos", {""}, SeleccionEntrada, ""), ErrorLibreria);
    EXPECT_TRUE(QDir(dir).entryList({"*.pdf"}, QDir::Files).isEmpty());
    r.Destino = r.DestinoArchivo;
}

// Creates every MotorPdf test once for each engine in prueba::Motores, naming each instance with
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, MotorPdf, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
