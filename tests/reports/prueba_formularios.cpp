// The standard forms of reports/, printed for real: the print rows are made by
// the print-data code, the forms are rendered to PDF by the report engine and
// the PDF is read back with poppler (text, pages, images, page size). Also:
// every form loads, and every report key the printing code asks for finds a
// form of its own folder.
#include "db/Demo.h"
#include "db/Esquema.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/impresion/Asientos.h"
#include "printing/impresion/Comun.h"
#include "printing/impresion/Imprimir.h"
#include "printing/impresion/Reportes.h"
#include "printing/recibos/Recibos.h"
#include "tests/reports/BaseImpresion.h"
#include "tests/support/BaseConEsquema.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Wraps text as an SQL string literal and doubles each single quote inside it. For example,
// Frigorífico O'Higgins S.A. becomes 'Frigorífico O''Higgins S.A.'. The callers need this because
// Insertar pastes its values straight into the SQL text, so every string value must pass through
// here first; numbers and NULL are passed in bare.
QString Lit(const QString& t) {
    QString r = t;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// Ends with a slash. CadaClaveTieneSuFormulario relies on that: it compares a resolved file's
// absolutePath() plus "/" with this string, so only a form lying directly in this folder matches,
// and one in a subfolder does not.
QString CarpetaFormularios() { return prueba::CarpetaFuentes() + QStringLiteral("/reports/"); }

// What poppler reads of a PDF.
struct Pdf {
    // Holds the text of every page, with the column layout kept. pdftotext ends each page with a
    // form feed, which FacturaLarga splits on to check its pages one at a time.
    QString texto;  // pdftotext -layout
    // Comes from the "Pages:" line of pdfinfo, and stays 0 when that line is missing, for example
    // when the program could not run.
    int paginas = 0;
    // Counts the rows of the pdfimages -list table, so it counts embedded images and not the
    // images a page draws.
    int imagenes = 0;
    // Converted from PDF points, where 1 pt = 1/72 inch and 1 inch = 25.4 mm. An A4 width of
    // 595.28 pt gives about 210 mm, and an 80 mm roll is about 226.8 pt.
    double ancho = 0;  // first page, mm
};

// Runs an external tool and returns its standard output as UTF-8; standard error is dropped. If
// the program fails to start or runs past 60 s, the result is an empty string. The Pdf fields then
// keep their zero or empty defaults, and the checks fail instead of the test hanging.
QString Correr(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads back a PDF with three poppler tools, each run as a separate process. If any of them is
// missing, its fields stay at their defaults.
Pdf Leer(const QString& archivo) {
    // LUMBRA_FORMULARIOS_PDF=<folder> keeps a copy of every PDF, to look at.
    const QString copia = qEnvironmentVariable("LUMBRA_FORMULARIOS_PDF");
    if (!copia.isEmpty()) {
        // Parameterised test names hold a '/', which is turned into '_' so the name is one plain
        // file name inside the copy folder.
        const QString nombre = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                   .replace(QLatin1Char('/'), QLatin1Char('_'));
        // QFile::copy does not overwrite an existing file and its result is ignored, so the copy
        // never affects the test outcome.
        QFile::copy(archivo, copia + QLatin1Char('/') + nombre + QLatin1Char('_') + QFileInfo(archivo).fileName());
    }
    Pdf r;
    // The "-" output argument sends the text to standard output, where Correr captures it.
    r.texto = Correr(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    const QString info = Correr(QStringLiteral("pdfinfo"), {archivo});
    // The page count is taken from the pdfinfo output; without a match paginas stays 0.
    const auto pags = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    if (pags.hasMatch()) r.paginas = pags.captured(1).toInt();
    const auto tam = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    // Only the width, the first number of "W x H", is kept; the height is not read.
    if (tam.hasMatch()) r.ancho = tam.captured(1).toDouble() * 25.4 / 72.0;
    const QStringList imgs = Correr(QStringLiteral("pdfimages"), {QStringLiteral("-list"), archivo})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages -list prints two header lines, the column names and a rule, before one line per
    // image, so the count is the line count minus 2. Empty output gives 0 - 2, which is clamped to
    // 0.
    r.imagenes = std::max<int>(0, int(imgs.size()) - 2);
    return r;
}

// Blanks collapsed, so that a check does not depend on the columns' spacing;
// ligatures the text extraction makes ("ﬁ") written as their letters.
QString Plano(const QString& t) { return t.normalized(QString::NormalizationForm_KC).simplified(); }

// Test fixture run once per report engine from prueba::Motores(). In each test the database rows
// are inserted first, then the print rows are generated, then a form is printed to a PDF, and
// finally the PDF is read back. SetUp also inserts the company, its VAT condition and one customer
// that every test relies on.
class Formularios : public prueba::BaseImpresion {
protected:
    void SetUp() override {
        // If preparing the printing context fails fatally, the test stops here, so Empresa never
        // inserts rows into a database that was not set up.
        PrepararImpresion(QStringLiteral("/formularios_"), CarpetaFormularios());
        if (HasFatalFailure()) return;
        Empresa();
    }

    void Ejecutar(const QString& sql) { Datos().Ejecutar(sql); }
    // Builds one INSERT from the map. QMap keeps its keys sorted, and keys() and values() come
    // back in that same order, so each column lines up with its value. For example, {CLAVE:'x',
    // VALOR:'y'} gives INSERT INTO T (CLAVE,VALOR) VALUES ('x','y'). Values go in exactly as
    // given, already quoted or bare.
    void Insertar(const QString& tabla, const QMap<QString, QString>& c) {
        Ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + c.keys().join(QLatin1Char(',')) +
                 QStringLiteral(") VALUES (") + c.values().join(QLatin1Char(',')) + QStringLiteral(")"));
    }
    // Adds one configuration row, with both key and value quoted through Lit.
    void Config(const QString& clave, const QString& valor) {
        Insertar(QStringLiteral("TA_CONFIGURACION"), {{"CLAVE", Lit(clave)}, {"VALOR", Lit(valor)}});
    }
    // Company settings that the forms print. The invoice test looks for exactly these values, for
    // example "CUIT:30-71234567-9" and "Ingresos Brutos: 021-123456-7".
    void Empresa() {
        for (const auto& [k, v] :
             std::vector<std::pair<QString, QString>>{{"NOMBRE", QString::fromUtf8("Talleres del Paraná S.R.L.")},
                                                      {"CALLE", "Av. Pellegrini"},
                                                      {"NUMERO", "1234"},
                                                      {"PISO", " "},
                                                      {"Departamento", " "},
                                                      {"LOCALIDAD", "Rosario"},
                                                      {"CPOSTAL", "2000"},
                                                      {"TELEFONO", "(0341) 456-7890"},
                                                      {"PROVINCIA", "Santa Fe"},
                                                      {"CUIT", "30-71234567-9"},
                                                      {"CONDIVA", "1"},
                                                      {"NROINGRESOSBRUTOS", "021-123456-7"},
                                                      {"INICIOACTIVIDADES", "01/03/2008"},
                                                      {"copias_efactura", "2"}})
            Config(k, v);
        // The code is stored right-aligned to four characters, "   1". The invoice test expects
        // "IVA:Responsable Inscripto", which is this row's description.
        Insertar(QStringLiteral("TA_CONDIVA"),
                 {{"Codigo", Lit("   1")}, {"DESCRIPCION", Lit("Responsable Inscripto")}});
        // The customer's name contains an apostrophe, which tests both Lit's quote doubling and
        // the forms printing it unchanged.
        Insertar(QStringLiteral("MA_CLIENTES"), {{"CODIGO", Lit("C0001")},
                                                 {"RAZON_SOCIAL", Lit(QString::fromUtf8("Frigorífico O'Higgins S.A."))},
                                                 {"CONDIVA", Lit("   1")}});
    }
    // A sales voucher header of the customer above.
    void Cabecera(const QString& tc, const QString& id, const QString& importe,
                  const QMap<QString, QString>& extra = {}) {
        // The 13-character id is split as branch, number and letter. For example, "000200000345A"
        // gives SUCURSAL "0002", NUMERO "00000345" and LETRA "A". IMPORTE is a bare number.
        QMap<QString, QString> c = {{"TC", Lit(tc)},
                                    {"IDCOMPROBANTE", Lit(id)},
                                    {"IDCOMPLEMENTO", "0"},
                                    {"SUCURSAL", Lit(id.mid(0, 4))},
                                    {"NUMERO", Lit(id.mid(4, 8))},
                                    {"LETRA", Lit(id.mid(12))},
                                    {"NOMBRE", Lit(QString::fromUtf8("Frigorífico O'Higgins S.A."))},
                                    {"DOMICILIO", Lit("Ruta 9 km 300")},
                                    {"LOCALIDAD", Lit("Funes")},
                                    {"CODIGOPOSTAL", Lit("2132")},
                                    {"CUENTA", Lit("C0001")},
                                    {"FECHA", Lit("15/10/2026")},
                                    {"IMPORTE", importe},
                                    {"MONEDA", Lit("   1")},
                                    {"documentotipo", Lit("80")},
                                    {"documentonumero", Lit("30-50001234-5")},
                                    {"CondicionIva", Lit("1")}};
        // Entries in extra replace a default or add a column. Because QMap keys are
        // case-sensitive, a replacement only happens when the key is spelled with the same case,
        // for example "NOMBRE" or "documentonumero".
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        Insertar(QStringLiteral("MV_CPTE"), c);
    }
    void Insumo(const QString& tc, const QString& id, const QString& articulo, const QString& descripcion,
                const QString& cantidad, const QString& precio, const QMap<QString, QString>& extra = {}) {
        // One voucher line. IMPORTE_S_IVA is set to the same price, so prices are treated as net,
        // at a fixed 21% rate.
        QMap<QString, QString> c = {{"TC", Lit(tc)},
                                    {"IDCOMPROBANTE", Lit(id)},
                                    {"IDCOMPLEMENTO", "0"},
                                    {"IDARTICULO", Lit(articulo)},
                                    {"DESCRIPCION", Lit(descripcion)},
                                    {"IDUNIDAD", Lit("  UN")},
                                    {"CANTIDAD", cantidad},
                                    {"IMPORTE", precio},
                                    {"IMPORTE_S_IVA", precio},
                                    {"TOTAL", QString::number(cantidad.toDouble() * precio.toDouble(), 'f', 2)},
                                    {"ALICIVA", "21"}};
        // Same override rule as in Cabecera: a key must match in case to replace a default.
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        Insertar(QStringLiteral("MV_CPTEINSUMOS"), c);
    }
    void Tarea(const QString& tc, const QString& id, const QString& codigo, const QString& descripcion, int minutos,
               const QString& valorHora, const QString& total) {
        // The minutes go into HORAS as given, and the total is passed in rather than computed. In
        // the work order test, 90 minutes at 18000 per hour is 1.5 × 18000 = 27000, which is the
        // total supplied.
        Insertar(QStringLiteral("MV_CPTETAREAS"), {{"TC", Lit(tc)},
                                                   {"IDCOMPROBANTE", Lit(id)},
                                                   {"IDCOMPLEMENTO", "0"},
                                                   {"IDTAREA", Lit(codigo)},
                                                   {"DESCRIPCION", Lit(descripcion)},
                                                   {"HORAS", QString::number(minutos)},
                                                   {"VALORHORA", valorHora},
                                                   {"valorHora_S_Iva", valorHora},
                                                   {"TOTAL", total}});
    }
    // Accounts of the payment means and of a retention.
    void Cuentas() {
        // Each tuple holds code, description, payment mean and view type. Only an empty view type
        // becomes a bare SQL NULL. An empty payment mean, as for 1.3.01, is stored as the quoted
        // empty string.
        for (const auto& [c, d, m, v] :
             std::vector<std::tuple<QString, QString, QString, QString>>{{"1.1.01", "Caja", "EF", ""},
                                                                         {"1.1.03", "Banco Nacion", "CH", "BC"},
                                                                         {"1.1.04", "Tarjeta Visa", "TJ", ""},
                                                                         {"2.1.02", "Retencion Ganancias", "RG", ""},
                                                                         {"1.3.01", "Deudores", "", ""}})
            Insertar(QStringLiteral("MA_CUENTAS"), {{"Codigo", Lit(c)},
                                                    {"Descripcion", Lit(d)},
                                                    {"MedioDePago", Lit(m)},
                                                    {"TipoVista", v.isEmpty() ? QStringLiteral("NULL") : Lit(v)}});
    }
    // The print rows of a sales voucher, as the print request prepares them.
    void FilasComprobante(const QString& tc, const QString& id) {
        // The type is given without the padding the table rows carry ("FC" rather than "  FC").
        // The id is split as in Cabecera, with the letter taken as the single character at
        // position 12.
        QString t = tc;
        // Called for the rows it writes. The forms select those rows through Aux_MV_CPte together
        // with the workstation's user key.
        t = GeneraAuxiliarComprobantes(PedidoComprobante(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1))).TC;
    }

    // Prints `archivo` to a PDF the way the printing routines hand it over.
    // `subreportes` as the printing routine names them (the others stay off).
    Pdf Imprimir(const QString& archivo, const QString& seleccion, const QStringList& formulas = {},
                 const QStringList& orden = {QString()}, const std::array<QString, 3>& subreportes = {}) {
        // Salida is called before printing so the engine already points at the new file when
        // Imprimir runs.
        reporte::clsReporte& r = reporte::Reporte();
        const QString pdf = Salida();
        // An empty formula list is replaced with a list holding one empty string, so the engine
        // always receives at least one entry.
        r.AsignarFormulas(formulas.isEmpty() ? QStringList{QString()} : formulas);
        // Each of the three subreport names that is an empty string stays off. For example,
        // {"OPGSR","",""} turns on only the first subreport.
        r.Imprimir(archivo, orden, seleccion, QString(), {}, subreportes);
        return Leer(pdf);
    }
    // The next print goes to a new PDF file; its path.
    QString Salida() {
        reporte::clsReporte& r = reporte::Reporte();
        // A fresh UUID, in 32 hex digits with no braces or dashes, gives each print its own file.
        // A test that prints several PDFs therefore never reads an earlier one by mistake.
        const QString pdf =
            carpeta_ + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".pdf");
        // Sends the next print to a file instead of a printer. The file name and type are set as
        // engine properties right after.
        r.Destino = r.DestinoArchivo;
        r.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
        r.AsignarPropiedad(QStringLiteral("PrintFileType"), QStringLiteral("31"));
        return pdf;
    }
};

// Branch 0002, number 00000345, letter A, split as Cabecera does.
const QString kFactura = QStringLiteral("000200000345A");

// An electronic invoice A printed through the voucher print request: the
// electronic form of its folder, company formulas, lines with their VAT,
// the VAT breakdown, the total in words, the CAE and the QR image.
TEST_P(Formularios, FacturaElectronicaAConImpuestosLetrasYQR) {
    // Header amounts: the net is 12500, the VAT is 21% of 12500 = 2625, and the total is 12500 +
    // 2625 = 15125. CodCpteAfip "1" is expected to print as "COD. 01".
    Cabecera("  FC", kFactura, "15125",
             {{"IMPORTE_S_IVA", "12500"}, {"ALICIVA", "21"}, {"IMPORTEIVA", "2625"}, {"CodCpteAfip", "1"}});
    // Line totals are 4 × 1250 = 5000 and 2 × 3750 = 7500. Together with the zero-priced cable,
    // they add up to the 12500 net in the header.
    Insumo("  FC", kFactura, "R-100", "Rodamiento 6205 ZZ", "4", "1250");
    Insumo("  FC", kFactura, "F-220", "Filtro de aceite hidráulico", "2", "3750");
    // Quantities print with their decimals only when they have some.
    Insumo("  FC", kFactura, "C-010", "Cable tipo taller", "1250.5", "0");
    // The authorisation row; its CAE is expected back as "CAE N°: 76543210987654".
    Insertar(QStringLiteral("MV_CPTE_ELECTRONICOS"), {{"TC", Lit("  FC")},
                                                      {"IDCOMPROBANTE", Lit(kFactura)},
                                                      {"CAE", Lit("76543210987654")},
                                                      {"fecha_CPTE", Lit("15/10/2026")}});
    // Points the electronic-forms setting at the forms folder so the print request finds the
    // electronic invoice form there.
    Config(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), CarpetaFormularios());
    FilasComprobante(QStringLiteral("FC"), kFactura);

    // Salida also sets the engine's destination. The same path goes to the print request as
    // archivoSalida, so the PDF read below is the one this request wrote.
    const QString pdf = Salida();
    impresion::ImprimirComprobante({.tc = QStringLiteral("FC"),
                                    .idComprobante = kFactura,
                                    .idComplemento = QStringLiteral("0"),
                                    .tcFormulario = QStringLiteral("FC"),
                                    .destino = reporte::Reporte().DestinoArchivo,
                                    .archivoSalida = pdf,
                                    .tipoArchivo = reporte::TipoPdf,
                                    .unaCopia = true});
    // Any message raised while printing stops the test here, before the PDF is read, and the
    // messages are shown.
    ASSERT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    const Pdf p = Leer(pdf);
    // Plano is used so the checks below do not depend on column spacing, and they match without
    // regard to case.
    const QString t = Plano(p.texto);
    EXPECT_EQ(p.paginas, 1);
    // Numbers use '.' for thousands and ',' for decimals. The quantity 1250.5 prints as "1.250,5",
    // while 4 prints as "4" with no decimals.
    for (const char* esperado : {"FACTURA",
                                 "COD. 01",
                                 "Talleres del Paraná S.R.L.",
                                 "CUIT:30-71234567-9",
                                 "IVA:Responsable Inscripto",
                                 "Ingresos Brutos: 021-123456-7",
                                 "Inicio de Actividades:",
                                 "ORIGINAL",
                                 "N° 0002-00000345",
                                 "Frigorífico O'Higgins S.A.",
                                 "30-50001234-5",
                                 "Rodamiento 6205 ZZ",
                                 "Filtro de aceite hidráulico",
                                 "C-010 Cable tipo taller 1.250,5 UN",
                                 "R-100 Rodamiento 6205 ZZ 4 UN",
                                 "1.250,00",
                                 "7.500,00",
                                 "Subtotal neto 12.500,00",
                                 "IVA 21% 2.625,00",
                                 "TOTAL 15.125,00",
                                 "Son: quince mil ciento veinticinco",
                                 "CAE N°: 76543210987654",
                                 "Comprobante Autorizado"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado), Qt::CaseInsensitive)) << esperado << "\n"
                                                                                  << t.toStdString();
    EXPECT_GE(p.imagenes, 1);  // the QR code
    // a tax the voucher does not carry (Null) prints no line
    EXPECT_FALSE(t.contains(QStringLiteral("Impuestos internos")));
}

// Many lines run over pages: each page repeats the voucher's head and
// counts its pages; the totals close the last page only.
TEST_P(Formularios, FacturaLargaRepiteLaCabeceraYCuentaLasHojas) {
    // 70 lines of 1 × 1000 add up to 70000, so the expected "TOTAL 121.000,00" is the header's
    // IMPORTE, which is 100000 net plus 21% VAT, and not a sum of the lines.
    Cabecera("  FC", kFactura, "121000", {{"IMPORTE_S_IVA", "100000"}, {"ALICIVA", "21"}, {"IMPORTEIVA", "21000"}});
    for (int i = 1; i <= 70; ++i)
        Insumo("  FC", kFactura, QStringLiteral("A-%1").arg(i), QStringLiteral("Artículo número %1").arg(i), "1",
               "1000");
    FilasComprobante(QStringLiteral("FC"), kFactura);
    // Prints the form named by the key directly. The selection matches the padded type "  FC" and
    // the print rows of this workstation's key, quoted through Lit.
    const Pdf p = Imprimir(QStringLiteral("FC-A"),
                           QStringLiteral(" {V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '") + kFactura +
                               QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = ") +
                               Lit(ClaveEquipo()),
                           {QStringLiteral("NombreEmpresa = 'Talleres'"), QStringLiteral("Encabezado = 'DUPLICADO'")});
    // Exactly two pages are expected for the 70 lines.
    ASSERT_EQ(p.paginas, 2);
    // pdftotext ends every page with a form feed, including the last one, so two pages split into
    // three pieces, the last one empty. Hence the check is at least 2 rather than exactly 2.
    const QStringList hojas = p.texto.split(QLatin1Char('\f'));
    ASSERT_GE(hojas.size(), 2);
    for (int h = 0; h < 2; ++h) {
        EXPECT_TRUE(hojas[h].contains(QStringLiteral("DUPLICADO"))) << h;
        // Page numbers start at 1, so piece h must read "Hoja h+1 de 2".
        EXPECT_TRUE(Plano(hojas[h]).contains(QStringLiteral("Hoja %1 de 2").arg(h + 1))) << h;
    }
    EXPECT_TRUE(Plano(hojas[1]).contains(QStringLiteral("Artículo número 70")));
    // These checks are case-sensitive: the first page must carry no "TOTAL", and the last page
    // must carry the closing total.
    EXPECT_FALSE(Plano(hojas[0]).contains(QStringLiteral("TOTAL")));
    EXPECT_TRUE(Plano(hojas[1]).contains(QStringLiteral("TOTAL 121.000,00")));
}

// Branch 0001, number 00000010, letter X.
const QString kRecibo = QStringLiteral("000100000010X");

// A receipt: the invoices it settles beside its payment means (cash, a
// cheque with its bank and due date, a card), totals and words.
TEST_P(Formularios, ReciboConMediosDePago) {
    // The accounts give cash, cheque and card their payment means, which the receipt form prints
    // by account description.
    Cuentas();
    // Bank code "   1" matches the IdBanco on the cheque line below, so the cheque prints as
    // "Banco Nacion".
    Insertar(QStringLiteral("TA_BANCOS"), {{"IDBANCO", Lit("   1")}, {"DESCRIPCION", Lit("Banco Nacion")}});
    // The two invoices, 500 and 700, add up to the 1200 of the receipt.
    Cabecera("  FC", QStringLiteral("000100000001A"), "500");
    Cabecera("  FC", QStringLiteral("000100000002A"), "700");
    Cabecera("  CB", kRecibo, "1200");
    // Each application row ties the receipt to one invoice it settles. The receipt form lists
    // these as "FC-<id>" and totals them as "Total aplicado".
    auto aplicacion = [&](const QString& origen, const QString& importe) {
        Insertar(QStringLiteral("MV_APLICACION"), {{"CUENTA", Lit("C0001")},
                                                   {"TC", Lit("  CB")},
                                                   {"SUCURSAL", Lit(kRecibo.mid(0, 4))},
                                                   {"NUMERO", Lit(kRecibo.mid(4, 8))},
                                                   {"LETRA", Lit("X")},
                                                   {"IDCOMPROBANTE", Lit(kRecibo)},
                                                   {"TCO_ORIGEN", Lit("  FC")},
                                                   {"SUCURSAL_ORIGEN", Lit(origen.mid(0, 4))},
                                                   {"NUMERO_ORIGEN", Lit(origen.mid(4, 8))},
                                                   {"LETRA_ORIGEN", Lit("A")},
                                                   {"IDCOMPROBANTE_ORIGEN", Lit(origen)},
                                                   {"IMPORTE", importe},
                                                   {"TC_PRINT", Lit("  CB")},
                                                   {"IDCOMPROBANTE_PRINT", Lit(kRecibo)}});
    };
    aplicacion(QStringLiteral("000100000001A"), "500");
    aplicacion(QStringLiteral("000100000002A"), "700");
    // Each entry line is one payment value on the debit side. Extra columns carry the cheque or
    // card details.
    auto linea = [&](const QString& c, const QString& importe, const QMap<QString, QString>& extra) {
        QMap<QString, QString> m = {{"TC", Lit("  CB")},       {"SUCURSAL", Lit("0001")}, {"NUMERO", Lit("00000010")},
                                    {"LETRA", Lit("X")},       {"CUENTA", Lit(c)},        {"IMPORTE", importe},
                                    {"[DEBE-HABER]", Lit("D")}};
        for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
        Insertar(QStringLiteral("MV_ASIENTOS"), m);
    };
    // Cash 300 + cheque 600 + card 300 = 1200, which is the "TOTAL VALORES 1.200,00" checked
    // below.
    linea("1.1.01", "300", {});
    linea("1.1.03", "600",
          {{"NROCOMPROBANTEBANCARIO", Lit("45678901")}, {"IdBanco", Lit("   1")}, {"VENCIMIENTO", Lit("30/11/2026")}});
    // TJ_Cuotas 3 is expected to print as "Cuotas 3", with the coupon number beside it.
    linea("1.1.04", "300", {{"TJ_NroCupon", Lit("cup-778")}, {"TJ_Cuotas", "3"}});
    // The list starts with one empty entry and is passed to the generator before printing. The
    // company name is put at the front afterwards.
    QStringList formulas{QString()};
    GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"),
                                      QStringLiteral("X"), QString(), formulas, 1, -1);
    formulas.prepend(QStringLiteral("NombreEmpresa = 'Talleres del Litoral'"));
    // This selection reads the user column against SeccionEquipo, where the invoice tests use
    // ClaveEquipo().
    const Pdf p = Imprimir(QStringLiteral("CB-X"),
                           QStringLiteral(" {AUX_MV_CPTE.TC} = '  CB' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '") + kRecibo +
                               QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = ") +
                               Lit(SeccionEquipo),
                           formulas);
    const QString t = Plano(p.texto);
    EXPECT_EQ(p.paginas, 1);
    for (const char* esperado :
         {"RECIBO", "ORIGINAL", "Recibimos de: Frigorífico O'Higgins S.A.", "N° 0001-00000010", "FC-000100000001A",
          "FC-000100000002A", "Caja", "Banco Nacion", "45678901", "Tarjeta Visa", "cup-778", "Cuotas 3",
          "TOTAL VALORES 1.200,00", "mil doscientos", "Total aplicado: 1.200,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado), Qt::CaseInsensitive)) << esperado << "\n"
                                                                                  << t.toStdString();
    // The receipt is not one of its own values.
    EXPECT_FALSE(t.contains(kRecibo)) << t.toStdString();
}

// Branch 0001, number 00000020, letter X.
const QString kPago = QStringLiteral("000100000020X");

// A payment order with an income-tax retention, then the retention
// certificate printed from the same voucher.
TEST_P(Formularios, OrdenDePagoYSuCertificadoDeRetencion) {
    Cuentas();
    // The purchase invoice being paid; the order form lists it as "FCC-000300004567A".
    Insertar(QStringLiteral("MV_CPTECPRA"), {{"TC", Lit(" FCC")},
                                             {"IDCOMPROBANTE", Lit("000300004567A")},
                                             {"SUCURSAL", Lit("0003")},
                                             {"NUMERO", Lit("00004567")},
                                             {"LETRA", Lit("A")},
                                             {"FECHA", Lit("01/10/2026")},
                                             {"IMPORTE", "50000"}});
    // NOMBRE replaces the customer's name with the supplier's. RETGAN_IMPORTE is the income-tax
    // retention that both the order and the certificate print.
    Cabecera(" OPG", kPago, "50000",
             {{"NOMBRE", Lit("Rulemanes Rosario S.A.")},
              {"documentonumero", Lit("30-69999999-1")},
              {"RETGAN_IMPORTE", "1250"}});
    // Applies the full 50000 of the payment to the purchase invoice; this is the "Total aplicado:
    // 50.000,00" checked below.
    Insertar(QStringLiteral("MV_APLICACION"), {{"TC", Lit(" OPG")},
                                               {"SUCURSAL", Lit("0001")},
                                               {"NUMERO", Lit("00000020")},
                                               {"LETRA", Lit("X")},
                                               {"IDCOMPROBANTE", Lit(kPago)},
                                               {"TCO_ORIGEN", Lit(" FCC")},
                                               {"SUCURSAL_ORIGEN", Lit("0003")},
                                               {"NUMERO_ORIGEN", Lit("00004567")},
                                               {"LETRA_ORIGEN", Lit("A")},
                                               {"IDCOMPROBANTE_ORIGEN", Lit("000300004567A")},
                                               {"IMPORTE", "50000"},
                                               {"TC_PRINT", Lit(" OPG")},
                                               {"IDCOMPROBANTE_PRINT", Lit(kPago)}});
    // Credit lines: cash 48750 plus the retention account 1250 makes 50000. Only the cash counts
    // in "TOTAL VALORES 48.750,00", while the retention prints as its own line.
    for (const auto& [c, importe] : std::vector<std::pair<QString, QString>>{{"1.1.01", "48750"}, {"2.1.02", "1250"}})
        Insertar(QStringLiteral("MV_ASIENTOS"), {{"TC", Lit(" OPG")},
                                                 {"SUCURSAL", Lit("0001")},
                                                 {"NUMERO", Lit("00000020")},
                                                 {"LETRA", Lit("X")},
                                                 {"CUENTA", Lit(c)},
                                                 {"IMPORTE", importe},
                                                 {"[DEBE-HABER]", Lit("H")}});
    QStringList formulas{QString()};
    GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("OPG"), QStringLiteral("0001"), QStringLiteral("00000020"),
                                      QStringLiteral("X"), QString(), formulas, 1, -1);
    // Company formulas for the order and the certificate. The CUIT value already carries its
    // "CUIT:" prefix, which is the exact text the certificate check expects.
    const QStringList empresa{
        QStringLiteral("NombreEmpresa = 'Talleres del Litoral'"), QStringLiteral("CUIT= 'CUIT:30-71234567-9'"),
        QStringLiteral("Direccion = 'Av. Pellegrini 1234   '"), QStringLiteral("Localidad= 'Rosario'")};
    // Turning on the OPGSR subreport is what makes the "Retenciones practicadas" list appear in
    // this print.
    const Pdf op = Imprimir(QStringLiteral("OPG-X"),
                            QStringLiteral("{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '") + kPago +
                                QStringLiteral("' and {AUX_MV_CPTE.USUARIO} = ") + Lit(SeccionEquipo),
                            empresa + formulas, {QString()}, {"OPGSR", "", ""});
    const QString t = Plano(op.texto);
    EXPECT_EQ(op.paginas, 1);
    for (const char* esperado :
         {"ORDEN DE PAGO", "Páguese a: Rulemanes Rosario S.A.", "FCC-000300004567A", "Caja",
          "Retención Ganancias 1.250,00", "Retenciones practicadas", "Impuesto a las Ganancias 1.250,00",
          "Total aplicado: 50.000,00", "TOTAL VALORES 48.750,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado), Qt::CaseInsensitive)) << esperado << "\n"
                                                                                  << t.toStdString();
    EXPECT_FALSE(t.contains(kPago)) << t.toStdString();
    // retentions not made (Null) print no line
    EXPECT_FALSE(t.contains(QStringLiteral("Impuesto al Valor Agregado")));

    // Through the print request: the retention list prints only when
    // ImpresionPagosConSubReporte says so.
    auto porPedido = [&]() {
        const QString pdf = Salida();
        impresion::ImprimirComprobante({.tc = QStringLiteral(" OPG"),
                                        .idComprobante = kPago,
                                        .idComplemento = QStringLiteral("0"),
                                        .tcFormulario = QStringLiteral("OPG"),
                                        .formulasExtra = formulas,
                                        .destino = reporte::Reporte().DestinoArchivo,
                                        .archivoSalida = pdf,
                                        .tipoArchivo = reporte::TipoPdf,
                                        .unaCopia = true});
        return Plano(Leer(pdf).texto);
    };
    // This must run before the ImpresionPagosConSubReporte row is inserted, otherwise both prints
    // would include the list.
    const QString sinLista = porPedido();
    EXPECT_TRUE(sinLista.contains(QStringLiteral("ORDEN DE PAGO"))) << sinLista.toStdString();
    EXPECT_FALSE(sinLista.contains(QStringLiteral("Retenciones practicadas"))) << sinLista.toStdString();
    Config(QStringLiteral("ImpresionPagosConSubReporte"), QStringLiteral("si"));
    const QString conLista = porPedido();
    EXPECT_TRUE(conLista.contains(QStringLiteral("Retenciones practicadas"))) << conLista.toStdString();
    // Messages from all the prints above are checked together here; a failure here does not stop
    // the test.
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();

    // The certificate is selected by voucher alone, with no user clause, and reads the voucher and
    // company data printed above.
    const Pdf cert = Imprimir(
        QStringLiteral("RETIGAN"),
        QStringLiteral("{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '") + kPago + QLatin1Char('\''),
        empresa);
    const QString c = Plano(cert.texto);
    EXPECT_EQ(cert.paginas, 1);
    for (const char* esperado :
         {"CERTIFICADO DE RETENCIÓN", "IMPUESTO A LAS GANANCIAS", "AGENTE DE RETENCIÓN",
          "Razón social: Talleres del Litoral", "CUIT:30-71234567-9", "SUJETO RETENIDO", "Rulemanes Rosario S.A.",
          "30-69999999-1", "Importe del pago: 50.000,00", "IMPORTE RETENIDO: 1.250,00"})
        EXPECT_TRUE(c.contains(QString::fromUtf8(esperado), Qt::CaseInsensitive)) << esperado << "\n"
                                                                                  << c.toStdString();
}

// An entry printed as the entry printout selects it, plain, on a roll and
// with its cost centres.
TEST_P(Formularios, AsientoSimpleEnRolloYConCentrosDeCosto) {
    // Accounts that the entry lines name; their descriptions are among the texts every variant
    // must print.
    Insertar(QStringLiteral("MA_CUENTAS"), {{"Codigo", Lit("5.1.01")}, {"Descripcion", Lit("Sueldos y jornales")}});
    Insertar(QStringLiteral("MA_CUENTAS"), {{"Codigo", Lit("2.1.09")}, {"Descripcion", Lit("Sueldos a pagar")}});
    // Cost-centre codes are stored right-aligned ("   1"), matching the CCosto values in the
    // distribution rows.
    Insertar(QStringLiteral("TA_CCOSTO"), {{"CODIGO", Lit("   1")}, {"DESCRIPCION", Lit("Taller")}});
    Insertar(QStringLiteral("TA_CCOSTO"),
             {{"CODIGO", Lit("   2")}, {"DESCRIPCION", Lit(QString::fromUtf8("Administración"))}});
    // The entry lines use the padded letter "   X", while SeleccionAsiento below is given "X".
    // Period, month and entry number 2021, 3 and 45 link these lines to the cost-centre rows.
    auto linea = [&](int sec, const QString& cuenta, const QString& dh, const QString& importe) {
        Insertar(QStringLiteral("MV_ASIENTOS"), {{"TC", Lit("NCPE")},
                                                 {"SUCURSAL", Lit("0001")},
                                                 {"NUMERO", Lit("00000123")},
                                                 {"LETRA", Lit("   X")},
                                                 {"SECUENCIA", QString::number(sec)},
                                                 {"CUENTA", Lit(cuenta)},
                                                 {"[DEBE-HABER]", Lit(dh)},
                                                 {"IMPORTE", importe},
                                                 {"FECHA", Lit("31/10/2026")},
                                                 {"MES_OPERATIVO", "3"},
                                                 {"[NUMERO ASIENTO]", "45"},
                                                 {"PERIODO", "2021"},
                                                 {"Detalle", Lit("Liquidación octubre")}});
    };
    // The debit and the credit are both 800000, so the entry balances.
    linea(1, "5.1.01", "D", "800000");
    linea(2, "2.1.09", "H", "800000");
    // Splits the debit line (sequence 1) over two centres: 75% of 800000 = 600000 and 25% =
    // 200000.
    for (const auto& [cc, pct, importe] :
         std::vector<std::tuple<QString, QString, QString>>{{"   1", "75", "600000"}, {"   2", "25", "200000"}})
        Insertar(QStringLiteral("MV_ASIENTOSCCOSTO"), {{"PERIODO", "2021"},
                                                       {"[NUMERO ASIENTO]", "45"},
                                                       {"[DEBE-HABER]", Lit("D")},
                                                       {"MES_OPERATIVO", "3"},
                                                       {"CUENTA", Lit("5.1.01")},
                                                       {"SECUENCIA", "1"},
                                                       {"CCosto", Lit(cc)},
                                                       {"Porcentaje", pct},
                                                       {"Importe", importe}});
    // The selection the entry printout builds for this entry. The same selection feeds all three
    // forms below.
    const QString sel =
        impresion::SeleccionAsiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000123"),
                                    QStringLiteral("X"), QStringLiteral("3"), QStringLiteral("45"), QVariant(2021));
    const QStringList formulas{QString::fromUtf8("EMPRESA = 'Talleres del Paraná'"),
                               QStringLiteral("ENQUEMONEDA = '1'")};
    // Texts that the plain, roll and cost-centre forms must all print.
    const QStringList comunes{"Talleres del Paraná", "Asiento N° 45", "5.1.01", "Sueldos y jornales", "2.1.09",
                              "Sueldos a pagar",     "800.000,00"};

    const Pdf simple = Imprimir(QStringLiteral("Asientos"), sel, formulas);
    EXPECT_EQ(simple.paginas, 1);
    for (const QString& e : comunes)
        EXPECT_TRUE(Plano(simple.texto).contains(e)) << e.toStdString() << "\n" << simple.texto.toStdString();
    // The plain form has no cost-centre distribution, so the centre names must not appear.
    EXPECT_FALSE(simple.texto.contains(QStringLiteral("Administración")));
    // 210 mm is A4 width, within 1 mm.
    EXPECT_NEAR(simple.ancho, 210, 1);

    const Pdf rollo = Imprimir(QStringLiteral("Asientos_80mm"), sel, formulas);
    EXPECT_EQ(rollo.paginas, 1);
    // The roll form is 80 mm wide, within 1 mm, and still fits the entry on one page.
    EXPECT_NEAR(rollo.ancho, 80, 1);
    for (const QString& e : comunes)
        EXPECT_TRUE(Plano(rollo.texto).contains(e)) << e.toStdString() << "\n" << rollo.texto.toStdString();

    // The distribution prints only with the AsientoSueldosCC subreport turned on.
    const Pdf cc = Imprimir(QStringLiteral("AsientoCCosto"), sel, formulas, {QString()}, {"AsientoSueldosCC", "", ""});
    const QString t = Plano(cc.texto);
    for (const QString& e : comunes) EXPECT_TRUE(t.contains(e)) << e.toStdString();
    // Percentages print with two decimals and the amounts with thousands separators, for example
    // "75,00 %" and "600.000,00".
    for (const char* e : {"Taller 75,00 % 600.000,00", "Administración 25,00 % 200.000,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(e))) << e << "\n" << t.toStdString();
    // the distribution prints under the debit line, before the credit line
    EXPECT_LT(t.indexOf(QStringLiteral("Administración")), t.indexOf(QStringLiteral("Sueldos a pagar")));
}

// Branch 0001, number 00000077, letter X.
const QString kPedido = QStringLiteral("000100000077X");

// A kitchen order on an 80 mm roll: quantities and products in large print.
TEST_P(Formularios, ComandaEnRollo) {
    // An order has no amount. NOMBRE holds the table name that the ticket prints.
    Cabecera("  PE", kPedido, "0", {{"NOMBRE", Lit("Mesa 12")}});
    Insumo("  PE", kPedido, "P-1", "Milanesa napolitana", "2", "0");
    Insumo("  PE", kPedido, "P-2", "Papas fritas", "3", "0");
    FilasComprobante(QStringLiteral("PE"), kPedido);
    // Printed without formulas, so Imprimir passes a single empty formula.
    const Pdf p = Imprimir(QStringLiteral("COMANDA"), QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + kPedido +
                                                          QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
    EXPECT_EQ(p.paginas, 1);
    // The kitchen ticket is 80 mm wide, within 1 mm.
    EXPECT_NEAR(p.ancho, 80, 1);
    const QString t = Plano(p.texto);
    for (const char* e : {"COMANDA", "Pedido 00000077", "Mesa 12", "2 Milanesa napolitana", "3 Papas fritas"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(e))) << e << "\n" << t.toStdString();
}

// Branch 0001, number 00000555, letter X.
const QString kOrden = QStringLiteral("000100000555X");

// A work order with tasks and supplies whose serial and lot numbers count
// only where their quantity does; the workshop copy shows no amounts.
TEST_P(Formularios, OrdenDeTrabajoConSeriesYLotes) {
    // Technician "   7" matches the header's IDTECNICO, so the order prints the technician's name.
    Insertar(QStringLiteral("TA_TECNICOS"), {{"IDTECNICO", Lit("   7")}, {"NOMBRE", Lit("Ramiro Benítez")}});
    // 54450 = 27000 labour + 27450 parts. The parts are 7 × 1250 = 8750 plus 1 × 18700 = 18700.
    Cabecera("  OT", kOrden, "54450",
             {{"MODELO", Lit("Compresor Atlas GA-30")}, {"SERIE", Lit("AII-778812")}, {"IDTECNICO", Lit("   7")}});
    Tarea("  OT", kOrden, "   1", "Diagnóstico", 90, "18000", "27000");
    // Lots and serial counts are lists joined by '|' and matched by position. L01 counts 5 and L03
    // counts 2, which together make the quantity 7. L02 counts 0, so the form leaves it out, as
    // the checks expect "L01 L03" and no "L02".
    Insumo("  OT", kOrden, "R-100", "Rodamiento 6205 ZZ", "7", "1250",
           {{"Nro_Lote", Lit("L01|L02|L03")}, {"Nro_Serie", Lit("5|0|2")}});
    Insumo("  OT", kOrden, "S-9", "Sello mecánico", "1", "18700",
           {{"Nro_Lote", Lit("SN-99871")}, {"Nro_Serie", Lit("1")}});
    FilasComprobante(QStringLiteral("OT"), kOrden);
    // One selection serves both the full order and the workshop copy.
    const QString sel = QStringLiteral(" {V_MV_CPTE.TC} = '  OT' AND {V_MV_CPTE.IDCOMPROBANTE} = '") + kOrden +
                        QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = ") +
                        Lit(ClaveEquipo());
    const Pdf p = Imprimir(QStringLiteral("OT-X"), sel, {QStringLiteral("NombreEmpresa = 'Talleres'")});
    EXPECT_EQ(p.paginas, 1);
    const QString t = Plano(p.texto);
    for (const char* e :
         {"ORDEN DE TRABAJO", "Compresor Atlas GA-30", "AII-778812", "Ramiro Benítez", "Detalles de Tareas a Realizar",
          "Diagnóstico", "Insumos - Materiales a Utilizar - Productos", "Rodamiento 6205 ZZ", "Serie / Lote: L01 L03",
          "Serie / Lote: SN-99871", "Mano de obra 27.000,00", "Repuestos e insumos 27.450,00", "TOTAL 54.450,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(e))) << e << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("L02")));

    // The workshop copy prints the same order without amounts. Neither the total nor the 1250 unit
    // price may appear on it.
    const Pdf copia = Imprimir(QStringLiteral("OT-X2"), sel, {QStringLiteral("NombreEmpresa = 'Talleres'")});
    const QString c = Plano(copia.texto);
    for (const char* e :
         {"ORDEN DE TRABAJO", "Copia para el taller", "Rodamiento 6205 ZZ", "L01 L03", "SN-99871", "Diagnóstico"})
        EXPECT_TRUE(c.contains(QString::fromUtf8(e))) << e << "\n" << c.toStdString();
    EXPECT_FALSE(c.contains(QStringLiteral("54.450")));
    EXPECT_FALSE(c.contains(QStringLiteral("1.250,00")));
}

// Runs every Formularios test once for each engine, named by the engine.
INSTANTIATE_TEST_SUITE_P(Motores, Formularios, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

// ---- every form loads; every key the printing code asks for has its form

QStringList ArchivosFormulario() {
    // Lists the forms lying directly in the folder, with either spelling of the extension, sorted
    // by name.
    QDir d(CarpetaFormularios());
    return d.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files, QDir::Name);
}

TEST(FormulariosEstandar, TodosSeCarganConSusSubreportes) {
    // The folder is set on the shared report object so that subreports named inside a form resolve
    // against it. It is cleared at the end so later tests start without it.
    reporte::Reporte().Ruta = CarpetaFormularios();
    const QStringList archivos = ArchivosFormulario();
    // More than 100 forms are required, so an empty or wrong folder fails here instead of passing
    // with nothing checked.
    ASSERT_GT(archivos.size(), 100);
    for (const QString& a : archivos) {
        SCOPED_TRACE(a.toStdString());
        try {
            // A library error while loading a form is reported as a failure for that file, and the
            // loop goes on with the next one. Each subreport of a form that loads is loaded as
            // well.
            const reporte::Definicion def = reporte::MotorReporte::Instancia().Cargar(CarpetaFormularios() + a);
            for (const QString& s : def.Subreportes())
                EXPECT_NO_THROW(reporte::MotorReporte::Instancia().Cargar(s)) << s.toStdString();
        } catch (const ErrorLibreria& e) { ADD_FAILURE() << e.Descripcion.toStdString(); }
    }
    reporte::Reporte().Ruta.clear();
}

// The report keys of the print request, the entry printout and the voucher
// mail: each resolves, with no TA_REPORTES row, to a form of the program's
// folder (its own file or the form of its voucher type), and the electronic
// vouchers find their forms with and without QR.
TEST(FormulariosEstandar, CadaClaveTieneSuFormulario) {
    // Report keys asked for by name. The loops below add one key per voucher type and letter, plus
    // the electronic form names.
    QStringList claves = {
        "STK5",           "STK7",          "STK5CLIENTE",     "ParteConsumoPE",   "IR-OC",      "COMANDA",
        "COMANDA_COCINA", "COMANDA_BAR",   "COMANDA_BAR2",    "LiqOPG",           "AutOT",      "RETIGAN",
        "RETIBR",         "RETIVA",        "RETSUSS",         "RP_MV_3ros",       "RP_Liq_Com", "RP_CIERRECAJA",
        "Asientos",       "Asientos_80mm", "AsientoCCosto",   "AsientoSueldosCC", "OPGSR",      "opSub",
        "RP_CPTESER",     "RP_CpteObs",    "rp_cierrecajasr", "rp_cierrecajasrc", "OT-X2",      "STK5-X",
        "STK7-X"};
    // 31 voucher types, each combined with the six letters below, giving 186 keys.
    const QStringList tipos = {"OT", "PR",   "RM",  "FC",   "FCE",  "NC",  "NCFP", "ND",  "FP",   "NP",   "GF",
                               "TK", "TKFC", "REC", "OP",   "OPG",  "PG",  "PGFP", "CB",  "CBCT", "CBFP", "RMC",
                               "OC", "FCC",  "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"};
    for (const QString& t : tipos)
        for (const char* l : {"A", "B", "C", "E", "R", "X"}) claves << t + QLatin1Char('-') + QLatin1String(l);
    for (const char* t : {"FC", "NC", "ND", "FCE"})
        for (const char* l : {"A", "B", "C"}) {
            // The electronic forms with and without QR, for FC, NC, ND and FCE with letters A, B
            // and C, making 24 names.
            claves << QStringLiteral("e%1-%2.RPT").arg(QLatin1String(t), QLatin1String(l))
                   << QStringLiteral("e%1-%2_SINQR.RPT").arg(QLatin1String(t), QLatin1String(l));
        }
    // The A, B and C names here repeat ones added just above, so those are checked twice. Only the
    // 3 names with letter E are new.
    for (const char* l : {"A", "B", "C", "E"})
        for (const char* t : {"FC", "NC", "ND"})
            claves << QStringLiteral("e%1-%2.RPT").arg(QLatin1String(t), QLatin1String(l));

    reporte::Reporte().Ruta = CarpetaFormularios();
    QStringList mensajes;
    // Collects every message and answers accept, so no dialog waits. The handler captures the
    // local list by reference, which is why it is removed before the list goes out of scope.
    EstablecerFuncionMensaje([&](const QString& t, int, const QString&) {
        mensajes.append(t);
        return RespuestaAceptar;
    });
    for (const QString& clave : claves) {
        SCOPED_TRACE(clave.toStdString());
        QString archivo;
        if (clave.endsWith(QLatin1String(".RPT"))) {
            archivo = CarpetaFormularios() + clave;  // the electronic forms are named whole
        } else {
            // The keys are resolved without any TA_REPORTES row.
            QString vacio;
            // Purchase keys fall back on their type's form before the common
            // purchase form, so no database is needed here.
            archivo = impresion::ResolverArchivoReporte(vacio, clave);
        }
        EXPECT_TRUE(QFileInfo(archivo).isFile()) << archivo.toStdString();
        // The resolved file must sit directly in the program's forms folder, not in another folder
        // that happens to hold a form of the same name.
        EXPECT_TRUE(QFileInfo(archivo).absolutePath() + QLatin1Char('/') == CarpetaFormularios())
            << archivo.toStdString();
        // Resolving a file is not enough: the form must also load in the engine.
        EXPECT_NO_THROW(reporte::MotorReporte::Instancia().Cargar(archivo));
    }
    // Any message raised while resolving keys fails the test and is listed.
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    EstablecerFuncionMensaje(nullptr);
    reporte::Reporte().Ruta.clear();
}

// The demo database prints out of the box: each of its TA_REPORTES rows
// and its electronic-forms folder name forms that load.
class FormulariosDemo : public prueba::BaseImpresion {};

// Connects to a new database and loads the demo data. Each report row of the demo must name a form
// in the forms folder that loads, and the electronic-forms setting must point at a folder that
// holds eFC-A.RPT.
TEST_P(FormulariosDemo, LasFilasDeReportesDelDemoNombranFormularios) {
    RestablecerRegional();
    ConectarNueva();
    if (HasFatalFailure()) return;
    CargarDemo(5);
    if (HasFatalFailure()) return;
    clsDatos& d = Datos();
    reporte::Reporte().Ruta = CarpetaFormularios();
    RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("SELECT NOMBRE FROM TA_REPORTES"), 0, 1);
    int filas = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++filas) {
        // The stored names may carry padding, so they are trimmed before being used as keys.
        const QString clave = rs->ValorCampo(0).toString().trimmed();
        SCOPED_TRACE(clave.toStdString());
        impresion::ArchivosCopia archivos;
        // NombreReporte also fills the per-copy file names into archivos.
        const QString archivo = impresion::NombreReporte(clave, QString(), &archivos, QString());
        EXPECT_NO_THROW(reporte::MotorReporte::Instancia().Cargar(archivo)) << archivo.toStdString();
        // Each of the copy slots 1 to 4 must name the same file as the main form.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(archivos[k], archivo);
    }
    // At least 9 rows are required, so a demo without report rows cannot pass with an empty loop.
    EXPECT_GE(filas, 9);
    const QString efactura = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
    // ConBarra ends the configured folder with a separator before the file name is added.
    EXPECT_TRUE(QFileInfo(Utilidades().ConBarra(efactura) + QStringLiteral("eFC-A.RPT")).isFile())
        << efactura.toStdString();
    // The shared report path is cleared and the connection closed so later tests start from
    // neither.
    reporte::Reporte().Ruta.clear();
    d.Desconectar();
}

// Runs the demo check once for each engine, as Formularios does.
INSTANTIATE_TEST_SUITE_P(Motores, FormulariosDemo, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
