// The demo database printed: every voucher type and letter it holds prints
// with its own print settings; an invoice of each letter goes through the
// print request to a "PDF:" printer, and the electronic invoice to a file as
// the voucher mail asks for it, each read back whole, the QR of an
// electronic invoice decoded from its image with the codes of its row; and
// every voucher and entry form of reports/, printed with the demo vouchers of
// the largest amounts (up to 999.999.999,99), draws every number whole: none
// below its floor, none marked.
#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/TextoSQL.h"
#include "library/reporte/Motor.h"
#include "library/reporte/Salidas.h"
#include "library/reporte/clsReporte.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/impresion/Asientos.h"
#include "printing/impresion/Imprimir.h"
#include "printing/impresion/Reportes.h"
#include "printing/recibos/Recibos.h"
#include "tests/reports/BaseImpresion.h"
#include "tests/support/Pdf.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

QString FormulariosDelDemo() { return prueba::CarpetaFuentes() + QStringLiteral("/reports/"); }

// An amount as the forms write it.
QString ImporteImpreso(const Moneda& m) { return FormatearNumero(m, QStringLiteral("#,##0.00")); }
QString ImporteImpreso(const QVariant& v) { return ImporteImpreso(ValorMoneda(v)); }

// A voucher of the demo: its stored type, its number and its total.
struct Cpte {
    QString tc, id;
    QVariant importe;
    QString Suc() const { return id.mid(0, 4); }
    QString Num() const { return id.mid(4, 8); }
    QString Letra() const { return id.mid(12, 1); }
};

class DemoImpreso : public prueba::BaseImpresion {
protected:
    void SetUp() override {
        RestablecerRegional();
        // The test's folder is the program's: the QR images of the print data.
        PrepararImpresion(QStringLiteral("/demo_impreso_"), FormulariosDelDemo());
        if (HasFatalFailure()) return;
        CargarDemo(12);
        if (HasFatalFailure()) return;
        impresion::InstalarCarpetasReportes();  // as the program does at start-up
    }

    static QString V(const QString& sql) {
        RecordsetPtr rs = Datos().AbrirRecordset(sql);
        return rs && !rs->Eof() ? rs->ValorCampo(0).toString() : QString();
    }
    // The voucher with the largest total of a table and condition.
    static Cpte Mayor(const QString& tabla, const QString& condicion, const QString& importe = "IMPORTE") {
        Cpte c;
        RecordsetPtr rs =
            Datos().AbrirRecordset(QStringLiteral("SELECT TC, IDCOMPROBANTE, %1 FROM %2 WHERE %3 ORDER BY "
                                                  "%1 DESC, IDCOMPROBANTE")
                                       .arg(importe, tabla, condicion));
        if (rs && !rs->Eof()) {
            c.tc = rs->ValorCampo(0).toString();
            c.id = rs->ValorCampo(1).toString();
            c.importe = rs->ValorCampo(2);
        }
        return c;
    }
    // The print rows of a sales voucher.
    static void Filas(const Cpte& c) {
        QString tc = c.tc.trimmed();
        tc = GeneraAuxiliarComprobantes(PedidoComprobante(tc, c.Suc(), c.Num(), c.Letra())).TC;
    }
    // The vouchers of a condition through their print rows: the line amounts
    // their forms print (supplies, tasks, other concepts) add up to each
    // one's total. Gives how many of each type it read.
    static QMap<QString, int> LineasSumanSuTotal(const QString& condicion) {
        std::vector<Cpte> comprobantes;
        {
            RecordsetPtr rs = Datos().AbrirRecordset(
                QStringLiteral("SELECT TC, IDCOMPROBANTE, IMPORTE FROM MV_CPTE WHERE %1 ORDER BY TC, IDCOMPROBANTE")
                    .arg(condicion));
            for (; !rs->Eof(); rs->MoveNext())
                comprobantes.push_back({rs->ValorCampo(0).toString(), rs->ValorCampo(1).toString(), rs->ValorCampo(2)});
        }
        QMap<QString, int> tipos;
        for (const Cpte& c : comprobantes) {
            tipos[c.tc.trimmed()] += 1;
            Filas(c);
            Moneda suma;
            RecordsetPtr rs = Datos().AbrirRecordset(
                QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO IN ('IN', 'TA', 'OC') AND USUARIO = ") +
                LiteralSQL(ClaveEquipo()));
            for (; !rs->Eof(); rs->MoveNext()) suma += ValorMoneda(rs->ValorCampo(0).toString());
            EXPECT_EQ(ImporteImpreso(suma).toStdString(), ImporteImpreso(c.importe).toStdString())
                << (c.tc + c.id).toStdString();
        }
        return tipos;
    }
    // A budget or proforma, its print rows made, through the print request
    // to a "PDF:" printer: every line amount prints, the lines add up to the
    // printed total, and so do a budget's subtotals by kind. The text
    // printed, blanks collapsed.
    QString ImpresoYSumado(const Cpte& c) {
        const QString tc = c.tc.trimmed();
        const FacturaImpresa p = ImprimirComo(c, tc, true);
        EXPECT_EQ(p.pdfs.size(), 1) << p.pdfs.join(' ').toStdString();
        if (p.pdfs.size() != 1) return QString();
        const QString t = prueba::TextoPdf(p.carpeta + p.pdfs[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL ") + ImporteImpreso(c.importe))) << t.toStdString();
        Moneda lineas;
        int cuantas = 0;
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO IN ('IN', 'TA', 'OC') AND USUARIO = ") +
            LiteralSQL(ClaveEquipo()));
        for (; !rs->Eof(); rs->MoveNext(), ++cuantas) {
            const Moneda importe = ValorMoneda(rs->ValorCampo(0).toString());
            lineas += importe;
            EXPECT_TRUE(t.contains(ImporteImpreso(importe))) << t.toStdString();
        }
        EXPECT_GE(cuantas, 2);
        EXPECT_EQ(ImporteImpreso(lineas).toStdString(), ImporteImpreso(c.importe).toStdString());
        if (tc == QLatin1String("PR")) {
            Moneda subtotales;
            for (const char* rotulo : {"Mano de obra", "Repuestos e insumos", "Otros conceptos"}) {
                const QRegularExpressionMatch m =
                    QRegularExpression(QLatin1String(rotulo) + QStringLiteral(" ([0-9.]+,[0-9]{2})")).match(t);
                if (m.hasMatch()) subtotales += ValorMoneda(m.captured(1));
            }
            EXPECT_EQ(ImporteImpreso(subtotales).toStdString(), ImporteImpreso(c.importe).toStdString())
                << t.toStdString();
        }
        return t;
    }
    // A "PDF:" printer of its own folder for a type and letter; gives the
    // folder.
    QString ImpresoraPdf(const QString& tc, const QString& letra) {
        return BaseImpresion::ImpresoraPdf(tc, letra, tc + letra);
    }
    // An invoice of the demo, its print rows made, printed through the print
    // request to the "PDF:" printer of its letter; the folder and the files
    // written in it. A purchase voucher has no print rows.
    struct FacturaImpresa {
        QString carpeta;
        QStringList pdfs;
    };
    FacturaImpresa ImprimirFactura(const Cpte& f, bool venta = true) {
        return ImprimirComo(f, venta ? QStringLiteral("FC") : f.tc.trimmed(), venta);
    }
    // A voucher printed as the type `tc`, its print rows made first when
    // `filas`.
    FacturaImpresa ImprimirComo(const Cpte& f, const QString& tc, bool filas) {
        FacturaImpresa r;
        r.carpeta = ImpresoraPdf(tc, f.Letra());
        if (filas) Filas(f);
        mensajes.clear();
        impresion::ImprimirComprobante(
            {.tc = tc, .idComprobante = f.id, .idComplemento = QStringLiteral("0"), .tcFormulario = tc});
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
        r.pdfs = QDir(r.carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        return r;
    }
    // The demo's sales or purchase voucher that meets `condicion`, of the
    // total `importe`, through the print request on the form its settings
    // give it, whose files' names begin with `forma`: each prints the amount
    // of each of its `lineas` supply lines and the tax lines `desglose`
    // (joined by a slash between blanks), which add up to its total. The
    // texts printed.
    QStringList ImpresoConSuDesglose(bool venta, const QString& condicion, const QString& importe, const QString& forma,
                                     int lineas, const QString& desglose) {
        QStringList r;
        const Cpte f = Mayor(venta ? QStringLiteral("MV_CPTE") : QStringLiteral("MV_CPTECPRA"), condicion);
        EXPECT_FALSE(f.id.isEmpty()) << "the demo has no voucher where " << condicion.toStdString();
        if (f.id.isEmpty()) return r;
        EXPECT_EQ(ImporteImpreso(f.importe), importe);
        const QString tablaLineas = venta ? QStringLiteral("MV_CPTEINSUMOS") : QStringLiteral("MV_CPTECPRAINSUMOS");
        const FacturaImpresa p = ImprimirFactura(f, venta);
        EXPECT_FALSE(p.pdfs.isEmpty());
        for (const QString& pdf : p.pdfs) {
            SCOPED_TRACE(pdf.toStdString());
            EXPECT_TRUE(pdf.startsWith(forma)) << pdf.toStdString();
            const QString t = prueba::TextoPdf(p.carpeta + pdf);
            r << t;
            RecordsetPtr l =
                Datos().AbrirRecordset(QStringLiteral("SELECT TOTAL FROM %1 WHERE TC = %2 AND IDCOMPROBANTE = %3")
                                           .arg(tablaLineas, LiteralSQL(f.tc), LiteralSQL(f.id)));
            int n = 0;
            for (; !l->Eof(); l->MoveNext(), ++n)
                EXPECT_TRUE(t.contains(ImporteImpreso(l->ValorCampo(0)))) << t.toStdString();
            EXPECT_EQ(n, lineas);
            const prueba::DesgloseImpreso d = prueba::LeerDesglose(t);
            EXPECT_EQ(d.lineas.join(QStringLiteral(" / ")).toStdString(), desglose.toStdString()) << t.toStdString();
            EXPECT_TRUE(d.hayTotal) << t.toStdString();
            EXPECT_EQ(ImporteImpreso(d.total).toStdString(), ImporteImpreso(f.importe).toStdString());
            EXPECT_EQ(ImporteImpreso(d.suma).toStdString(), ImporteImpreso(d.total).toStdString());
        }
        return r;
    }
    // The company's formulas as the print request writes them.
    static QStringList Empresa() {
        return {QStringLiteral("NombreEmpresa = '") + Cfg(QStringLiteral("NOMBRE")) + QLatin1Char('\''),
                QStringLiteral("Direccion = '") + Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') +
                    Cfg(QStringLiteral("NUMERO")) + QStringLiteral("'"),
                QStringLiteral("Localidad= '") + Cfg(QStringLiteral("LOCALIDAD")) + QLatin1Char('\''),
                QStringLiteral("CodigoPostal= '") + Cfg(QStringLiteral("CPOSTAL")) + QLatin1Char('\''),
                QStringLiteral("Telefono= 'Telefono:") + Cfg(QStringLiteral("TELEFONO")).trimmed() + QLatin1Char('\''),
                QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'"),
                QStringLiteral("CUIT= 'CUIT:") + Cfg(QStringLiteral("CUIT")) + QLatin1Char('\''),
                QStringLiteral("Encabezado = 'ORIGINAL'"),
                QStringLiteral("PieDePagina = 'Su pago: EFECTIVO 499999999,99 TARJETA 500000000'"),
                QString()};
    }
};

// Every type and letter of the demo's vouchers prints with the print
// settings the demo gives it (none of them prints nothing).
TEST_P(DemoImpreso, CadaTipoYLetraSeImprimeConSuConfiguracion) {
    int paginas = 0;
    QStringList titulos;
    reporte::MotorReporte::Instancia().Pantalla = [&](const QString& titulo, const reporte::Productor& producir) {
        reporte::SumideroMemoria m;
        producir(m);
        paginas += int(m.paginas.size());
        titulos << titulo;
    };
    struct Tipo {
        QString tc, letra, id;
        bool stock = false, compra = false;
    };
    // Each type and letter once: sales, then purchases and stock vouchers
    // of types that are not sales types.
    std::vector<Tipo> tipos;
    QStringList vistos;
    auto leer = [&](const QString& tabla, bool stock, bool compra) {
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT TC, %1, MIN(IDCOMPROBANTE) FROM %2 GROUP BY TC%3 ORDER BY 1, 2")
                .arg(stock ? QStringLiteral("''") : QStringLiteral("LETRA"), tabla,
                     stock ? QString() : QStringLiteral(", LETRA")));
        for (; !rs->Eof(); rs->MoveNext()) {
            Tipo t{rs->ValorCampo(0).toString().trimmed(), rs->ValorCampo(1).toString().trimmed(),
                   rs->ValorCampo(2).toString(), stock, compra};
            if (stock) t.letra = t.id.right(1);
            bool nuevo = true;
            for (const QString& v : vistos) nuevo = nuevo && !v.startsWith(t.tc + QLatin1Char('-'));
            if (compra || stock ? nuevo : !vistos.contains(t.tc + QLatin1Char('-') + t.letra)) tipos.push_back(t);
        }
        for (const Tipo& t : tipos) vistos << t.tc + QLatin1Char('-') + t.letra;
    };
    leer(QStringLiteral("MV_CPTE"), false, false);
    leer(QStringLiteral("MV_CPTECPRA"), false, true);
    leer(QStringLiteral("MV_STOCK"), true, false);
    for (const Tipo& t : tipos) {
        SCOPED_TRACE((t.tc + QLatin1Char('-') + t.letra + QLatin1Char(' ') + t.id).toStdString());
        const int antes = paginas;
        mensajes.clear();
        QStringList orden{QString()}, formulas{QString()};
        QString seleccion;
        if (Utilidades().EnLista(t.tc, {"CB", "OPG"})) {
            GeneraAuxiliarRecibo_PagoCobranza(t.tc, t.id.mid(0, 4), t.id.mid(4, 8), t.id.mid(12, 1), QString(),
                                              formulas, 1, -1);
        } else if (!t.compra && !t.stock) {
            QString tc = t.tc;
            tc = GeneraAuxiliarComprobantes(PedidoComprobante(tc, t.id.mid(0, 4), t.id.mid(4, 8), t.id.mid(12, 1))).TC;
        }
        impresion::ImprimirComprobante({.tc = t.tc,
                                        .idComprobante = t.id,
                                        .idComplemento = QStringLiteral("0"),
                                        .tcFormulario = t.tc,
                                        .orden = orden,
                                        .seleccion = seleccion,
                                        .formulasExtra = formulas});
        EXPECT_GT(paginas, antes) << "nothing printed";
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    }
}

// An invoice of every letter, the largest of the demo, through the print
// request to a "PDF:" printer the workstation's settings name: the customer,
// the number, every line amount whole and the total as stored.
TEST_P(DemoImpreso, FacturasDeCadaLetraPorLaImpresoraPdf) {
    for (const auto& [tc, letra] : std::vector<std::pair<QString, QString>>{{"FC", "A"}, {"FC", "B"}, {"FP", "X"}}) {
        SCOPED_TRACE((tc + QLatin1Char('-') + letra).toStdString());
        const Cpte f = Mayor(QStringLiteral("MV_CPTE"),
                             QStringLiteral("TC = '%1' AND LETRA = '%2' AND ANULADA = 0")
                                 .arg(Utilidades().FormatoCodigo(tc, 4), Utilidades().FormatoCodigo(letra, 4)));
        ASSERT_FALSE(f.id.isEmpty());
        const QString carpeta = ImpresoraPdf(tc, letra);
        Filas(f);
        mensajes.clear();
        impresion::ImprimirComprobante(
            {.tc = tc, .idComprobante = f.id, .idComplemento = QStringLiteral("0"), .tcFormulario = tc});
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
        // One file per copy: an electronic invoice prints the copies its
        // settings ask for (copias_efactura), any other the workstation's one.
        const QStringList pdfs = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        const QString copias = Cfg(QStringLiteral("copias_efactura")).trimmed();
        const bool electronica = !V(QStringLiteral("SELECT CAE FROM MV_CPTE_ELECTRONICOS WHERE IDCOMPROBANTE = '") +
                                    f.id + QLatin1Char('\''))
                                      .isEmpty();
        ASSERT_EQ(pdfs.size(), electronica && copias.toInt() > 1 ? copias.toInt() : 1) << pdfs.join(' ').toStdString();
        const QString t = prueba::TextoPdf(carpeta + pdfs[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("ORIGINAL"))) << t.toStdString();
        EXPECT_TRUE(
            t.contains(V(QStringLiteral("SELECT NOMBRE FROM MV_CPTE WHERE TC = '") + Utilidades().FormatoCodigo(tc, 4) +
                         QStringLiteral("' AND IDCOMPROBANTE = '") + f.id + QLatin1Char('\''))
                           .trimmed()))
            << t.toStdString();
        EXPECT_TRUE(t.contains(f.Suc() + QLatin1Char('-') + f.Num())) << t.toStdString();
        RecordsetPtr l = Datos().AbrirRecordset(QStringLiteral("SELECT TOTAL FROM MV_CPTEINSUMOS WHERE TC = '%1' AND "
                                                               "IDCOMPROBANTE = '%2' UNION ALL SELECT TOTAL FROM "
                                                               "MV_CPTETAREAS WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                                    .arg(Utilidades().FormatoCodigo(tc, 4), f.id));
        int lineas = 0;
        for (; !l->Eof(); l->MoveNext(), ++lineas)
            EXPECT_TRUE(t.contains(ImporteImpreso(l->ValorCampo(0)))) << t.toStdString();
        EXPECT_GT(lineas, 0);
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL ") + ImporteImpreso(f.importe))) << t.toStdString();
        EXPECT_EQ(ImporteImpreso(f.importe), QStringLiteral("999.999.999,99"));
    }
}

// The electronic invoice as the voucher mail prints it: its type stored
// right-aligned ("  FC"), one copy, to a PDF file; the electronic form of its
// letter, with its CAE.
TEST_P(DemoImpreso, FacturaElectronicaAArchivoComoLaPideElCorreo) {
    const Cpte f = Mayor(QStringLiteral("MV_CPTE"), QStringLiteral("TC = '  FC' AND LETRA = '   B' AND ANULADA = 0"));
    ASSERT_FALSE(f.id.isEmpty());
    ASSERT_FALSE(
        V(QStringLiteral("SELECT CAE FROM MV_CPTE_ELECTRONICOS WHERE IDCOMPROBANTE = '") + f.id + QLatin1Char('\''))
            .isEmpty());
    QString tc = QStringLiteral("FC");
    tc = GeneraAuxiliarComprobantes(PedidoComprobante(tc, f.Suc(), f.Num(), f.Letra())).TC;
    ASSERT_EQ(tc, QStringLiteral("  FC"));
    reporte::clsReporte& r = reporte::Reporte();
    const QString pdf = carpeta_ + QStringLiteral("/correo.pdf");
    const QStringList impresos = [&] {
        QStringList a;
        r.EstablecerObservador([&](const QString& llamada) {
            if (llamada.startsWith(QLatin1String("Imprimir("))) a << QFileInfo(llamada.mid(9).chopped(1)).fileName();
        });
        impresion::ImprimirComprobante({.tc = tc,
                                        .idComprobante = f.id,
                                        .idComplemento = QStringLiteral("0"),
                                        .tcFormulario = tc,
                                        .destino = r.DestinoArchivo,
                                        .archivoSalida = pdf,
                                        .tipoArchivo = reporte::TipoPdf,
                                        .modoImpresion = QStringLiteral("Todos"),
                                        .unaCopia = true});
        r.EstablecerObservador({});
        return a;
    }();
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(impresos, QStringList{QStringLiteral("eFC-B.RPT")});
    const QString t = prueba::TextoPdf(pdf);
    EXPECT_TRUE(t.contains(f.Suc() + QLatin1Char('-') + f.Num())) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CAE N\u00b0: 74123456789012"))) << t.toStdString();
    EXPECT_TRUE(t.contains(ImporteImpreso(f.importe))) << t.toStdString();
    // Its lines carry their VAT, as a letter B prints them.
    EXPECT_TRUE(t.contains(QStringLiteral("847.000.000,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("152.999.999,99"))) << t.toStdString();
}

// The demo's invoice A whose VAT runs over four rates and the surcharge,
// through the print request to a "PDF:" printer (its electronic form): every
// line amount, a line with its rate for each tax, and the net amount and the
// taxes adding up to its total.
TEST_P(DemoImpreso, FacturaAConTodoSuIvaSeImprimeEntera) {
    const QStringList textos = ImpresoConSuDesglose(
        true,
        QStringLiteral("TC = '  FC' AND LETRA = '   A' AND ANULADA = 0 AND IMPORTEIVA <> 0 AND IMPORTEIVA2 <> 0 AND "
                       "IMPIVA3 <> 0 AND IMPIVA4 <> 0 AND IMPORTEIVAREC <> 0"),
        QStringLiteral("26.470,00"), QStringLiteral("eFC-A_"), 4,
        QStringLiteral("Subtotal neto 21.000,00 / IVA 21% 2.520,00 / IVA 10,5% 315,00 / IVA 27% 1.350,00 / IVA 2,5% "
                       "25,00 / IVA recargo 10,5% 1.260,00"));
    ASSERT_FALSE(textos.isEmpty());
    for (const QString& t : textos)
        EXPECT_TRUE(t.contains(QStringLiteral("CAE N\u00b0: 74123456789013"))) << t.toStdString();
}

// The demo's purchase invoice with the VAT surcharge and internal taxes,
// through the print request to a "PDF:" printer on the form its settings
// give it: every line amount, a line with its rate for each tax, and the net
// amount and the taxes adding up to its total.
TEST_P(DemoImpreso, CompraConRecargoEInternosSeImprimeEntera) {
    EXPECT_FALSE(ImpresoConSuDesglose(false,
                                      QStringLiteral("TC = ' FCC' AND LETRA = '   A' AND ANULADA = 0 AND IMPORTEIVAREC "
                                                     "<> 0 AND IMPORTEIMPUESTOSINTERNOS <> 0"),
                                      QStringLiteral("12.593,65"), QStringLiteral("FCC-A_"), 3,
                                      QStringLiteral("Subtotal neto 9.710,00 / IVA 21% 1.514,10 / IVA 10,5% 262,50 / "
                                                     "IVA recargo 10,5% 757,05 / Impuestos internos 350,00"))
                     .isEmpty());
}

// The QR of the demo's largest invoices A and B (electronic), printed
// through the print request to a "PDF:" printer and decoded from the PDF's
// image: it names the voucher type and the recipient's document type its
// row holds (CodCpteAfip, documentotipo), with its branch, number and total.
TEST_P(DemoImpreso, ElQrDeUnaFacturaLlevaLosCodigosDeSuFila) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg (package zbar-tools, scripts/paquetes.sh) decodes the QR";
    const QByteArray prefijo("https://www.afip.gob.ar/fe/qr/?p=");
    const struct {
        const char* letra;
        int comprobante, documento;
    } casos[] = {{"A", 1, 80}, {"B", 6, 96}};
    for (const auto& c : casos) {
        const QString letra = QString::fromLatin1(c.letra);
        SCOPED_TRACE(c.letra);
        const Cpte f = Mayor(QStringLiteral("MV_CPTE"),
                             QStringLiteral("TC = '  FC' AND LETRA = '   %1' AND ANULADA = 0").arg(letra));
        ASSERT_FALSE(f.id.isEmpty());
        const QString donde = QStringLiteral(" FROM MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '%1'").arg(f.id);
        EXPECT_EQ(V(QStringLiteral("SELECT CodCpteAfip") + donde).toInt(), c.comprobante);
        EXPECT_EQ(V(QStringLiteral("SELECT documentotipo") + donde).trimmed().toInt(), c.documento);
        const FacturaImpresa p = ImprimirFactura(f);
        ASSERT_FALSE(p.pdfs.isEmpty());
        const QStringList codigos = prueba::CodigosQR(p.carpeta + p.pdfs[0], p.carpeta + QStringLiteral("/imagenes"));
        ASSERT_EQ(codigos.size(), 1) << codigos.join(' ').toStdString();
        const QByteArray qr = codigos[0].toUtf8();
        ASSERT_TRUE(qr.startsWith(prefijo)) << qr.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromBase64(qr.mid(prefijo.size()))).object();
        EXPECT_EQ(o.value("tipoCmp").toInt(), c.comprobante);
        EXPECT_EQ(o.value("tipoDocRec").toInt(), c.documento);
        EXPECT_EQ(o.value("ptoVta").toInt(), f.Suc().toInt());
        EXPECT_EQ(o.value("nroCmp").toInt(), f.Num().toInt());
        EXPECT_EQ(ImporteImpreso(QVariant(o.value("importe").toDouble())), ImporteImpreso(f.importe));
    }
}

// The demo's invoices B and work orders through their print rows: the line
// amounts their forms print (supplies, tasks, other concepts) add up to the
// voucher's total.
TEST_P(DemoImpreso, LasLineasDeFacturasBYOrdenesSumanSuTotal) {
    const QMap<QString, int> tipos =
        LineasSumanSuTotal(QStringLiteral("(TC = '  FC' AND LETRA = '   B') OR TC = '  OT'"));
    EXPECT_GE(tipos.value(QStringLiteral("FC")), 1);
    EXPECT_GE(tipos.value(QStringLiteral("OT")), 10);
}

// Every budget and proforma of the demo the same way: their forms print no
// VAT line, so their lines carry it.
TEST_P(DemoImpreso, LasLineasDePresupuestosYProformasSumanSuTotal) {
    const QMap<QString, int> tipos = LineasSumanSuTotal(QStringLiteral("TC IN ('  PR', '  FP')"));
    EXPECT_GE(tipos.value(QStringLiteral("PR")), 10);
    EXPECT_GE(tipos.value(QStringLiteral("FP")), 1);
}

// The largest budget and the largest proforma through the print request to
// a "PDF:" printer: every line amount prints, the lines add up to the
// printed total, and so do the budget's subtotals by kind.
TEST_P(DemoImpreso, PresupuestoYProformaPorLaImpresoraPdf) {
    for (const char* tipo : {"PR", "FP"}) {
        const QString tc = QString::fromLatin1(tipo);
        SCOPED_TRACE(tc.toStdString());
        const Cpte c =
            Mayor(QStringLiteral("MV_CPTE"), QStringLiteral("TC = '%1'").arg(Utilidades().FormatoCodigo(tc, 4)));
        ASSERT_FALSE(c.id.isEmpty());
        ImpresoYSumado(c);
    }
}

// The largest budget whose every task keeps, after its rich text, the CR LF
// and NUL a rich-text box leaves behind (PostgreSQL holds no NUL: there the
// text ends in CR LF): each task prints on its line with the text, and the
// budget still adds up.
TEST_P(DemoImpreso, PresupuestoConTareasQueTerminanEnNuloSeImprimeEntero) {
    const Cpte c = Mayor(QStringLiteral("MV_CPTE"), QStringLiteral("TC = '  PR'"));
    ASSERT_FALSE(c.id.isEmpty());
    QString documento = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang11274{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs17 Cambio de aceite y filtro\\par\r\n}\r\n");
    if (GetParam() == Motor::SQLite) documento += QChar(0);
    ASSERT_TRUE(Datos().EjecutarParametros(
        QStringLiteral("UPDATE MV_CPTETAREAS SET descripcionadicional = ? WHERE TC = '  PR' AND IDCOMPROBANTE = ?"),
        {documento, c.id}));
    QStringList tareas;
    RecordsetPtr rs = Datos().AbrirRecordset(
        QStringLiteral("SELECT DESCRIPCION FROM MV_CPTETAREAS WHERE TC = '  PR' AND IDCOMPROBANTE = '%1'").arg(c.id));
    for (; !rs->Eof(); rs->MoveNext()) tareas << rs->ValorCampo(0).toString().trimmed();
    ASSERT_GE(tareas.size(), 1);
    const QString t = ImpresoYSumado(c);
    for (const QString& tarea : tareas)
        EXPECT_TRUE(t.contains(tarea)) << tarea.toStdString() << "\n" << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Cambio de aceite y filtro")), tareas.size()) << t.toStdString();
}

// The receipt and the payment order of the largest amounts, their print rows
// made and then printed through the print request to a "PDF:" printer: the
// values' total and the amount in words are the stored amount, neither lists
// itself among its values, and the applied total is an amount like the others.
TEST_P(DemoImpreso, ReciboYOrdenDePagoPorLaImpresoraPdf) {
    const struct {
        const char *tc, *importe, *letras;
    } casos[] = {
        {"CB", "999.999.999,99",
         "La suma de: Novecientos Noventa Y Nueve Millones Novecientos Noventa Y Nueve Mil Novecientos Noventa Y "
         "Nueve Pesos Con 99/100"},
        {"OPG", "989.999.999,99",
         "La suma de: Novecientos Ochenta Y Nueve Millones Novecientos Noventa Y Nueve Mil Novecientos Noventa Y "
         "Nueve Pesos Con 99/100"},
    };
    for (const auto& caso : casos) {
        const QString tc = QString::fromLatin1(caso.tc);
        SCOPED_TRACE(caso.tc);
        const Cpte c = Mayor(QStringLiteral("MV_CPTE"),
                             QStringLiteral("TC = '%1' AND ANULADA = 0").arg(Utilidades().FormatoCodigo(tc, 4)));
        ASSERT_FALSE(c.id.isEmpty());
        EXPECT_EQ(ImporteImpreso(c.importe), QLatin1String(caso.importe));
        const QString carpeta = ImpresoraPdf(tc, QStringLiteral("X"));
        // A payment's rows are those of its supplier, as the voucher mail asks for them.
        const QString cuenta =
            tc == QLatin1String("CB")
                ? QString()
                : V(QStringLiteral("SELECT CUENTA FROM MV_CPTE WHERE TC = ' OPG' AND IDCOMPROBANTE = '") + c.id +
                    QLatin1Char('\''));
        QStringList formulas{QString()};
        GeneraAuxiliarRecibo_PagoCobranza(tc, c.Suc(), c.Num(), c.Letra(), cuenta, formulas, 1, -1);
        mensajes.clear();
        impresion::ImprimirComprobante({.tc = tc,
                                        .idComprobante = c.id,
                                        .idComplemento = QStringLiteral("0"),
                                        .tcFormulario = tc,
                                        .formulasExtra = formulas});
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
        const QStringList pdfs = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        ASSERT_EQ(pdfs.size(), 1) << pdfs.join(' ').toStdString();
        const QString t = prueba::TextoPdf(carpeta + pdfs[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL VALORES ") + QLatin1String(caso.importe))) << t.toStdString();
        EXPECT_TRUE(t.contains(QLatin1String(caso.letras))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Total aplicado: 999.999.999,99"))) << t.toStdString();
        // Its number stands in its concept only, never among its values.
        EXPECT_EQ(t.count(c.id), 1) << t.toStdString();
        // The voucher it settles prints whole: its date, number and total
        // beside the amount applied; the vouchers' total is the applied one.
        EXPECT_TRUE(t.contains(QStringLiteral("Total comprobantes: 999.999.999,99"))) << t.toStdString();
        RecordsetPtr ap = Datos().AbrirRecordset(
            QStringLiteral("SELECT a.TCO_ORIGEN, a.IDCOMPROBANTE_ORIGEN, a.IMPORTE, o.FECHA, o.IMPORTE FROM "
                           "MV_APLICACION a INNER JOIN (SELECT TC, IDCOMPROBANTE, FECHA, IMPORTE FROM V_MV_CPTE UNION "
                           "ALL SELECT TC, IDCOMPROBANTE, FECHA, IMPORTE FROM C_MV_CPTE) o ON o.TC = a.TCO_ORIGEN AND "
                           "o.IDCOMPROBANTE = a.IDCOMPROBANTE_ORIGEN WHERE a.TC_PRINT = '%1' AND "
                           "a.IDCOMPROBANTE_PRINT = '%2'")
                .arg(Utilidades().FormatoCodigo(tc, 4), c.id));
        int aplicados = 0;
        for (; !ap->Eof(); ap->MoveNext(), ++aplicados) {
            const QString fila = TextoFechaCorta(ValorFecha(ap->ValorCampo(3)).date()) + QLatin1Char(' ') +
                                 ap->ValorCampo(0).toString().trimmed() + QLatin1Char('-') +
                                 ap->ValorCampo(1).toString() + QLatin1Char(' ') + ImporteImpreso(ap->ValorCampo(4)) +
                                 QLatin1Char(' ') + ImporteImpreso(ap->ValorCampo(2));
            EXPECT_TRUE(t.contains(fila)) << fila.toStdString() << "\n" << t.toStdString();
        }
        EXPECT_EQ(aplicados, 1);
    }
}

// The print request reads the rows its form reads, this workstation's print
// rows among them: with those rows prepared for another voucher, an invoice,
// a work order, a budget or a payment order prints nothing and the operator
// is told that it was not found (the form printed without its voucher,
// "FACTURA N\u00b0 -", counted as printed); with its own rows prepared the
// same request prints it, each copy with its number.
TEST_P(DemoImpreso, ConLasFilasDeOtroComprobanteNoSeImprimeUnFormularioVacio) {
    const struct { const char *tc, *letra; } casos[] = {{"FC", "A"}, {"OT", "X"}, {"PR", "X"}, {"OPG", "X"}};
    // The rows of a voucher as its print prepares them: a payment's and a
    // receipt's by the receipt data, with its formulas.
    auto filas = [&](const QString& tc, const QString& id, QStringList& formulas) {
        formulas = QStringList{QString()};
        if (Utilidades().EnLista(tc, {"OPG", "CB"}))
            GeneraAuxiliarRecibo_PagoCobranza(tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), QString(), formulas, 1,
                                              -1);
        else
            Filas({Utilidades().FormatoCodigo(tc, 4), id, {}});
    };
    for (const auto& k : casos) {
        const QString tc = QString::fromLatin1(k.tc), letra = QString::fromLatin1(k.letra);
        SCOPED_TRACE(k.tc);
        const QString pedido =
            V(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM MV_CPTE WHERE TC = '%1' AND LETRA = '%2'")
                  .arg(Utilidades().FormatoCodigo(tc, 4), Utilidades().FormatoCodigo(letra, 4)));
        ASSERT_FALSE(pedido.isEmpty());
        // Another voucher of the type, or (a payment order) a receipt.
        QString otroTc = tc;
        QString otro = V(QStringLiteral("SELECT MAX(IDCOMPROBANTE) FROM MV_CPTE WHERE TC = '%1' AND LETRA = '%2'")
                             .arg(Utilidades().FormatoCodigo(tc, 4), Utilidades().FormatoCodigo(letra, 4)));
        if (otro == pedido) {
            otroTc = QStringLiteral("CB");
            otro = V(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM MV_CPTE WHERE TC = '  CB'"));
        }
        ASSERT_FALSE(otro.isEmpty());
        const QString carpeta = ImpresoraPdf(tc, letra);
        QStringList formulas;
        filas(otroTc, otro, formulas);
        mensajes.clear();
        const impresion::ResultadoImpresion falta = impresion::ImprimirComprobante(
            {.tc = tc, .idComprobante = pedido, .idComplemento = QStringLiteral("0"), .tcFormulario = tc});
        EXPECT_EQ(falta.impresiones, 0);
        EXPECT_TRUE(falta.sinComprobante);
        EXPECT_EQ(mensajes, QStringList{QStringLiteral("No se encontr\u00f3 el comprobante %1 %2").arg(tc, pedido)});
        EXPECT_TRUE(QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());

        filas(tc, pedido, formulas);
        mensajes.clear();
        const impresion::ResultadoImpresion hay = impresion::ImprimirComprobante({.tc = tc,
                                                                                  .idComprobante = pedido,
                                                                                  .idComplemento = QStringLiteral("0"),
                                                                                  .tcFormulario = tc,
                                                                                  .formulasExtra = formulas});
        EXPECT_GE(hay.impresiones, 1);
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
        const QStringList pdfs = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        ASSERT_EQ(pdfs.size(), hay.impresiones);  // a file per copy
        for (const QString& pdf : pdfs) {
            const QString t = prueba::TextoPdf(carpeta + pdf);
            EXPECT_TRUE(t.contains(pedido.left(4) + QLatin1Char('-') + pedido.mid(4, 8)) || t.contains(pedido))
                << t.toStdString();
        }
    }
}

// Every voucher and entry form of reports/, printed with the demo voucher of
// its kind that has the largest amounts: no number is marked (none would be
// drawn below its floor), and none is cut.
TEST_P(DemoImpreso, NingunFormularioMarcaUnNumero) {
    reporte::clsReporte& r = reporte::Reporte();
    const QString pdf = carpeta_ + QStringLiteral("/forma.pdf");
    QStringList faltas;
    int impresos = 0;
    auto imprimir = [&](const QString& archivo, const QString& seleccion, const QStringList& formulas,
                        const std::array<QString, 3>& subreportes = {}) {
        r.Destino = r.DestinoArchivo;
        r.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
        r.AsignarPropiedad(QStringLiteral("PrintFileType"), 31);
        r.AsignarFormulas(formulas.isEmpty() ? QStringList{QString()} : formulas);
        try {
            r.Imprimir(FormulariosDelDemo() + archivo, {QString()}, seleccion, QString(), {}, subreportes);
        } catch (const ErrorLibreria& e) {
            faltas << archivo + QStringLiteral(": ") + e.Descripcion;
            return;
        }
        ++impresos;
        // LUMBRA_FORMULARIOS_PDF=<folder> keeps a copy of every form printed, to look at.
        const QString copia = qEnvironmentVariable("LUMBRA_FORMULARIOS_PDF");
        if (!copia.isEmpty())
            QFile::copy(pdf, copia + QLatin1Char('/') + QFileInfo(archivo).completeBaseName() + ".pdf");
        for (const reporte::AjusteTexto& a : reporte::MotorReporte::Instancia().Ajustes())
            if (a.numero && (a.tipo != reporte::AjusteTexto::Achicado || a.puntos < a.piso))
                faltas << archivo + QStringLiteral(": \"") + a.texto + QStringLiteral("\" ") +
                              (a.tipo == reporte::AjusteTexto::Marcado   ? QStringLiteral("marked")
                               : a.tipo == reporte::AjusteTexto::Cortado ? QStringLiteral("cut")
                                                                         : QStringLiteral("below its floor"));
    };
    const QString clave = ClaveEquipo().replace(QLatin1Char('\''), QLatin1String("''"));
    const QString seccion = SeccionEquipo;

    // The vouchers of the largest amounts of each kind.
    const Cpte fcA = Mayor("MV_CPTE", "TC = '  FC' AND LETRA = '   A'");
    const Cpte fcB = Mayor("MV_CPTE", "TC = '  FC' AND LETRA = '   B'");
    const Cpte fp = Mayor("MV_CPTE", "TC = '  FP'");
    const Cpte ot = Mayor("MV_CPTE", "TC = '  OT'");
    const Cpte pr = Mayor("MV_CPTE", "TC = '  PR'");
    const Cpte rm = Mayor("MV_CPTE", "TC = '  RM'");
    const Cpte cb = Mayor("MV_CPTE", "TC = '  CB'");
    const Cpte opg = Mayor("MV_CPTE", "TC = ' OPG'");
    const Cpte compra = Mayor("MV_CPTECPRA", "1 = 1");
    const Cpte stock = Mayor("MV_STOCK", "1 = 1", "CANTIDAD * COSTO");
    for (const Cpte* c : {&fcA, &fcB, &fp, &ot, &pr, &rm, &cb, &opg, &compra, &stock}) ASSERT_FALSE(c->id.isEmpty());
    EXPECT_EQ(ImporteImpreso(fcA.importe), QStringLiteral("999.999.999,99"));

    auto seleccionVenta = [&](const Cpte& c) {
        return QStringLiteral(
                   " {V_MV_CPTE.TC} = '%1' AND {V_MV_CPTE.IDCOMPROBANTE} = '%2' AND "
                   "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%3'")
            .arg(c.tc, c.id, clave);
    };
    // The sales forms, by the voucher each prints.
    QStringList ventas, recibos, pagos, certificados, compras, stocks, listas, op, asientos;
    for (const QString& f :
         QDir(FormulariosDelDemo())
             .entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files, QDir::Name)) {
        const reporte::Definicion def = reporte::MotorReporte::Instancia().Cargar(FormulariosDelDemo() + f);
        const QString vista = def.vistas.empty() ? QString() : def.vistas.front().nombre.toUpper();
        const QString base = QFileInfo(f).completeBaseName().toUpper();
        if (vista == QLatin1String("MV_ASIENTOS") && base.startsWith(QLatin1String("ASIENTO")))
            asientos << f;
        else if (vista == QLatin1String("V_MV_STOCK"))
            stocks << f;
        else if (vista == QLatin1String("C_MV_CPTE"))
            compras << f;
        else if (vista == QLatin1String("V_MV_CPTEINSUMOS"))
            op << f;
        else if (vista == QLatin1String("V_MV_CPTE") && base.startsWith(QLatin1String("RET")))
            certificados << f;
        else if (vista == QLatin1String("V_MV_CPTE") && base.startsWith(QLatin1String("RP_")))
            listas << f;
        else if (vista == QLatin1String("AUX_MV_CPTE") && base.startsWith(QLatin1String("CB")))
            recibos << f;
        else if (vista == QLatin1String("AUX_MV_CPTE") &&
                 (base.startsWith(QLatin1String("OPG")) || base.startsWith(QLatin1String("PG")) ||
                  base == QLatin1String("LIQOPG")))
            pagos << f;
        else if (vista == QLatin1String("AUX_MV_CPTE"))
            ventas << f;
    }
    EXPECT_GE(ventas.size(), 70);

    // Sales vouchers: work orders and budgets, delivery notes, proformas and
    // the other non-fiscal vouchers, invoices and notes of each letter.
    auto deVenta = [&](const Cpte& c, const std::function<bool(const QString&)>& toma) {
        Filas(c);
        for (const QString& f : ventas)
            if (toma(f.toUpper())) imprimir(f, seleccionVenta(c), Empresa());
    };
    deVenta(ot,
            [](const QString& f) { return f.startsWith(QLatin1String("OT")) || f.startsWith(QLatin1String("AUTOT")); });
    deVenta(pr, [](const QString& f) { return f.startsWith(QLatin1String("PR")); });
    deVenta(rm, [](const QString& f) { return f.startsWith(QLatin1String("RM")); });
    auto esNoFiscal = [](const QString& f) {
        for (const char* t : {"FP", "NCFP", "NP", "GF", "REC", "TK-", "TK."})
            if (f.startsWith(QLatin1String(t))) return true;
        return false;
    };
    deVenta(fp, esNoFiscal);
    auto fiscal = [&](const QString& f) {
        return !f.startsWith(QLatin1String("OT")) && !f.startsWith(QLatin1String("AUTOT")) &&
               !f.startsWith(QLatin1String("PR")) && !f.startsWith(QLatin1String("RM")) && !esNoFiscal(f);
    };
    deVenta(fcA, [&](const QString& f) { return fiscal(f) && !f.contains(QLatin1String("-B")); });
    deVenta(fcB, [&](const QString& f) { return fiscal(f) && f.contains(QLatin1String("-B")); });

    // A production order's forms read the supply lines of the invoice A.
    for (const QString& f : op)
        imprimir(f, QStringLiteral(" {V_MV_CPTE.TC} = '%1' AND {V_MV_CPTE.IDCOMPROBANTE} = '%2' ").arg(fcA.tc, fcA.id),
                 Empresa(), {"opSub", "", ""});

    // The receipt of the invoice A, and the payment order with its retention.
    QStringList formulas{QString()};
    GeneraAuxiliarRecibo_PagoCobranza(cb.tc.trimmed(), cb.Suc(), cb.Num(), cb.Letra(), QString(), formulas, 1, -1);
    for (const QString& f : recibos)
        imprimir(f,
                 QStringLiteral(" {AUX_MV_CPTE.TC} = '%1' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '%2' AND "
                                "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = '%3'")
                     .arg(cb.tc, cb.id, seccion),
                 Empresa() + formulas);
    formulas = QStringList{QString()};
    GeneraAuxiliarRecibo_PagoCobranza(opg.tc.trimmed(), opg.Suc(), opg.Num(), opg.Letra(), QString(), formulas, 1, -1);
    for (const QString& f : pagos) {
        if (f.toUpper().startsWith(QLatin1String("OPG")))
            imprimir(f,
                     QStringLiteral("{V_MV_CPTE.TC} = '%1' AND  {V_MV_CPTE.IDCOMPROBANTE} = '%2' and "
                                    "{AUX_MV_CPTE.USUARIO} = '%3'")
                         .arg(opg.tc, opg.id, seccion),
                     Empresa() + formulas, {"OPGSR", "", ""});
        else
            imprimir(f,
                     QStringLiteral("{AUX_MV_CPTE.TC} = '%1' AND {AUX_MV_CPTE.USUARIO} = '%3' AND  "
                                    "{AUX_MV_CPTE.IDCOMPROBANTE} = '%2' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0")
                         .arg(opg.tc, opg.id, seccion),
                     Empresa() + formulas);
    }
    for (const QString& f : certificados)
        imprimir(f, QStringLiteral("{V_MV_CPTE.TC} = '%1' AND  {V_MV_CPTE.IDCOMPROBANTE} = '%2'").arg(opg.tc, opg.id),
                 Empresa());

    // The purchase invoice, the stock voucher and the work-order lists.
    for (const QString& f : compras)
        imprimir(f,
                 QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '%1' AND {C_MV_CPTE.TC} = '%2'")
                     .arg(compra.id, compra.tc.trimmed()),
                 Empresa(), {"RP_CPTESER", "", "RP_CpteObs"});
    for (const QString& f : stocks)
        imprimir(
            f, QStringLiteral(" {V_MV_STOCK.TC} = '%1' AND {V_MV_STOCK.IDCOMPROBANTE} = '%2' ").arg(stock.tc, stock.id),
            Empresa());
    for (const QString& f : listas)
        imprimir(f, QStringLiteral("({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '%1' )").arg(ot.id),
                 Empresa());

    // The entries of the largest amounts: the invoice A's and the payment's.
    for (const Cpte* c : {&fcA, &opg}) {
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT MES_OPERATIVO, [NUMERO ASIENTO], PERIODO FROM MV_ASIENTOS WHERE TC = '%1' AND "
                           "SUCURSAL = '%2' AND NUMERO = '%3'")
                .arg(c->tc, c->Suc(), c->Num()));
        ASSERT_FALSE(rs->Eof());
        const QString sel =
            impresion::SeleccionAsiento(c->tc, c->Suc(), c->Num(), c->Letra(), rs->ValorCampo(0).toString(),
                                        rs->ValorCampo(1).toString(), rs->ValorCampo(2));
        rs.reset();
        for (const QString& f : asientos)
            imprimir(f, sel,
                     {QStringLiteral("EMPRESA = '") + Cfg(QStringLiteral("NOMBRE")) + QLatin1Char('\''),
                      QStringLiteral("ENQUEMONEDA = '1'")},
                     {"AsientoSueldosCC", "", ""});
    }

    EXPECT_GE(impresos, 130);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, DemoImpreso, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
