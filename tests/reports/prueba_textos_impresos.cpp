// Printed vouchers of the demo say what is stored, read back from the PDF a
// "PDF:" printer writes through the voucher print request: the VAT a B form
// says it contains is all the voucher's VAT, on every form that says it; an
// A form and every purchase form print a line for each tax the voucher
// holds, adding up to its total; a task's additional text, plain or a
// rich-text document, prints as text on its own lines, and so does a word of
// ten thousand characters, whole; a total that is a floating-point residue
// of zero prints 0,00 and zero in words; the applied total of a receipt or
// payment reads right with three configured decimals.
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/TextoSQL.h"
#include "library/reporte/Definicion.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/impresion/Imprimir.h"
#include "printing/impresion/Reportes.h"
#include "printing/recibos/Recibos.h"
#include "tests/library/reporte/ApoyoMotor.h"
#include "tests/reports/BaseImpresion.h"
#include "tests/support/Plazo.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

QString CarpetaDeFormas() { return prueba::CarpetaFuentes() + QStringLiteral("/reports/"); }

// Every form of reports/.
QStringList Formas() {
    return QDir(CarpetaDeFormas())
        .entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files, QDir::Name);
}

// The text items of a definition, in every band.
std::vector<const reporte::Elemento*> TextosDe(const reporte::Definicion& d) {
    std::vector<const reporte::Elemento*> r;
    auto bandas = [&](const std::vector<reporte::Banda>& v) {
        for (const reporte::Banda& b : v)
            for (const reporte::Elemento& e : b.elementos)
                if (e.tipo == reporte::Elemento::Texto) r.push_back(&e);
    };
    for (const auto* v : {&d.encabezadoReporte, &d.encabezadoPagina, &d.detalle, &d.piePagina, &d.pieReporte})
        bandas(*v);
    for (const reporte::Grupo& g : d.grupos) {
        bandas(g.encabezados);
        bandas(g.pies);
    }
    return r;
}

// The fields an item prints, "VISTA.CAMPO" in upper case.
QSet<QString> CamposDe(const reporte::Elemento& e) {
    QSet<QString> r;
    for (const reporte::Pieza& p : e.piezas) {
        if (p.tipo == reporte::Pieza::Campo) r << p.campo.Texto().toUpper();
        for (const reporte::RefCampo& s : p.sumandos) r << s.Texto().toUpper();
    }
    return r;
}

QString LiteralesDe(const reporte::Elemento& e) {
    QString r;
    for (const reporte::Pieza& p : e.piezas)
        if (p.tipo == reporte::Pieza::Literal) r += p.texto;
    return r;
}

// A form that prints the VAT a voucher contains, or that reads a voucher's
// first VAT column without its second: the VAT-contained items it has.
struct FormaIva {
    QString archivo;
    std::vector<QSet<QString>> ivaContenido;  // the fields of each such item
};

std::vector<FormaIva> FormasQueDicenSuIva() {
    std::vector<FormaIva> r;
    for (const QString& f : Formas()) {
        const reporte::Definicion d = reporte::MotorReporte::Instancia().Cargar(CarpetaDeFormas() + f);
        FormaIva forma{f, {}};
        QSet<QString> leidos;
        for (const reporte::Elemento* e : TextosDe(d)) {
            leidos += CamposDe(*e);
            if (LiteralesDe(*e).contains(QLatin1String("IVA contenido"), Qt::CaseInsensitive))
                forma.ivaContenido.push_back(CamposDe(*e));
        }
        bool primeraSola = false;
        for (const QString& c : leidos)
            if (c.endsWith(QLatin1String(".IMPORTEIVA")) && !leidos.contains(c + QLatin1Char('2'))) primeraSola = true;
        if (!forma.ivaContenido.empty() || primeraSola) r.push_back(forma);
    }
    return r;
}

// A form of reports/: its main view and the fields it prints each on an
// item of its own, "VISTA.CAMPO" in upper case.
struct FormaDesglose {
    QString archivo, vista;
    QSet<QString> solos;
};

std::vector<FormaDesglose> FormasConSusCampos() {
    std::vector<FormaDesglose> r;
    for (const QString& f : Formas()) {
        const reporte::Definicion d = reporte::MotorReporte::Instancia().Cargar(CarpetaDeFormas() + f);
        FormaDesglose forma{f, d.vistas.empty() ? QString() : d.vistas.front().nombre.toUpper(), {}};
        for (const reporte::Elemento* e : TextosDe(d)) {
            const QSet<QString> campos = CamposDe(*e);
            if (campos.size() == 1) forma.solos += campos;
        }
        r.push_back(forma);
    }
    return r;
}

// The forms that print a sales voucher's VAT line by line (the letter A): one
// of their items prints the first VAT column alone.
std::vector<FormaDesglose> FormasQueDesglosanSuIva() {
    std::vector<FormaDesglose> r;
    for (const FormaDesglose& f : FormasConSusCampos())
        if (f.solos.contains(QStringLiteral("V_MV_CPTE.IMPORTEIVA"))) r.push_back(f);
    return r;
}

// The forms of purchase vouchers: those whose main view is the purchase
// voucher header.
std::vector<FormaDesglose> FormasDeCompra() {
    std::vector<FormaDesglose> r;
    for (const FormaDesglose& f : FormasConSusCampos())
        if (f.vista == QLatin1String("C_MV_CPTE")) r.push_back(f);
    return r;
}

class ImpresosDelDemo : public prueba::BaseImpresion {
protected:
    void SetUp() override {
        RestablecerRegional();
        PrepararImpresion(QStringLiteral("/impresos_demo_"), CarpetaDeFormas());
        if (HasFatalFailure()) return;
        // Enough work orders for B invoices with a second VAT rate whatever
        // the demo draws.
        CargarDemo(30);
        if (HasFatalFailure()) return;
        impresion::InstalarCarpetasReportes();  // as the program does at start-up
    }

    static QVariant Dato(const QString& sql) {
        RecordsetPtr rs = Datos().AbrirRecordset(sql);
        return rs && !rs->Eof() ? rs->ValorCampo(0) : QVariant();
    }
    static QString Valor(const QString& sql) { return Dato(sql).toString(); }
    static void Sql(const QString& sql) { ASSERT_TRUE(Datos().Ejecutar(sql)) << sql.toStdString(); }

    // The VAT columns of the sales voucher view: every amount column whose
    // name says it is VAT.
    static QStringList ColumnasIva() {
        QStringList r;
        RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE 1 = 0"));
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QString n = rs->NombreCampo(i).toUpper();
            if (n.startsWith(QLatin1String("IMPORTEIVA")) || n.startsWith(QLatin1String("IMPIVA"))) r << n;
        }
        return r;
    }
    // The VAT a sales voucher stores, as the forms write an amount.
    static QString IvaGuardado(const QString& tc, const QString& id) {
        QStringList suma;
        for (const QString& c : ColumnasIva()) suma << QStringLiteral("COALESCE(%1, 0)").arg(c);
        return FormatearNumero(
            ValorMoneda(Dato(QStringLiteral("SELECT %1 FROM V_MV_CPTE WHERE TC = %2 AND "
                                            "IDCOMPROBANTE = %3")
                                 .arg(suma.join(QStringLiteral(" + ")), LiteralSQL(Utilidades().FormatoCodigo(tc, 4)),
                                      LiteralSQL(id)))),
            QStringLiteral("#,##0.00"));
    }

    // Prints a voucher through the print request on a "PDF:" printer that
    // the workstation's settings of its type and letter name; the files
    // written, by name, and their texts as poppler lays them out.
    struct Impreso {
        QStringList archivos, textos;
    };
    Impreso ImprimirEnPdf(const QString& tc, const QString& id, const QStringList& formulas = {QString()}) {
        Impreso r;
        const QString letra = id.right(1);
        const QString carpeta = ImpresoraPdf(tc.trimmed(), letra, QUuid::createUuid().toString(QUuid::Id128));
        mensajes.clear();
        impresion::ImprimirComprobante({.tc = tc.trimmed(),
                                        .idComprobante = id,
                                        .idComplemento = QStringLiteral("0"),
                                        .tcFormulario = tc.trimmed(),
                                        .formulasExtra = formulas});
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
        r.archivos = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        for (const QString& a : r.archivos)
            r.textos << prueba_motor::Salida(QStringLiteral("pdftotext"),
                                             {QStringLiteral("-layout"), carpeta + a, QStringLiteral("-")})
                            .normalized(QString::NormalizationForm_KC);
        return r;
    }
    // The print rows of a sales voucher, as the voucher mail makes them.
    static void FilasDe(const QString& tc, const QString& id) {
        QString t = tc.trimmed();
        t = GeneraAuxiliarComprobantes(PedidoComprobante(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1))).TC;
    }
    // The first task line of the demo's vouchers of a type, not annulled:
    // its voucher, the line's ID and its description.
    struct LineaTarea {
        QString id, linea, descripcion;
    };
    static LineaTarea PrimeraTarea(const QString& tc) {
        LineaTarea r;
        RecordsetPtr rs = Datos().AbrirRecordset(
            QStringLiteral("SELECT T.IDCOMPROBANTE, T.ID, T.DESCRIPCION FROM MV_CPTETAREAS T JOIN MV_CPTE C ON C.TC = "
                           "T.TC AND C.IDCOMPROBANTE = T.IDCOMPROBANTE WHERE T.TC = %1 AND C.ANULADA = 0 ORDER BY "
                           "T.IDCOMPROBANTE, T.ID")
                .arg(LiteralSQL(Utilidades().FormatoCodigo(tc, 4))));
        if (rs->Eof()) return r;
        r.id = rs->ValorCampo(0).toString();
        r.linea = rs->ValorCampo(1).toString();
        r.descripcion = rs->ValorCampo(2).toString().trimmed();
        return r;
    }
    // A copy of a stored sales voucher as another type and number: its
    // header, lines and observations, and its electronic row when asked.
    static void CopiarComprobante(const QString& tc, const QString& id, const QString& tcNuevo, const QString& idNuevo,
                                  bool electronico) {
        QStringList tablas{"MV_CPTE", "MV_CPTEINSUMOS", "MV_CPTETAREAS", "MV_CPTE_OBSERV"};
        if (electronico) tablas << QStringLiteral("MV_CPTE_ELECTRONICOS");
        CopiarFilas(tablas, tc, id, tcNuevo, idNuevo);
    }
    // The rows of a voucher in each of `tablas`, copied as another type,
    // number and letter.
    static void CopiarFilas(const QStringList& tablas, const QString& tc, const QString& id, const QString& tcNuevo,
                            const QString& idNuevo) {
        const QString de = QStringLiteral(" WHERE TC = %1 AND IDCOMPROBANTE = %2")
                               .arg(LiteralSQL(Utilidades().FormatoCodigo(tc, 4)), LiteralSQL(id));
        for (const QString& tabla : tablas) {
            RecordsetPtr rs =
                Datos().AbrirRecordset(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"));
            QStringList columnas, valores;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QString c = rs->NombreCampo(i);
                const QString n = c.toUpper();
                if (n == QLatin1String("ID")) continue;  // numbered by the table
                columnas << c;
                if (n == QLatin1String("TC"))
                    valores << LiteralSQL(Utilidades().FormatoCodigo(tcNuevo, 4));
                else if (n == QLatin1String("IDCOMPROBANTE"))
                    valores << LiteralSQL(idNuevo);
                else if (n == QLatin1String("NUMERO"))
                    valores << LiteralSQL(idNuevo.mid(4, 8));
                else if (n == QLatin1String("LETRA"))
                    valores << LiteralSQL(Utilidades().FormatoCodigo(idNuevo.right(1), 4));
                else
                    valores << c;
            }
            rs.reset();
            Sql(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
                    .arg(tabla, columnas.join(','), valores.join(',')) +
                de);
        }
    }

    // The voucher a form prints, as a copy of a stored invoice numbered
    // `numero` in its branch: the form's name gives the type and the letter
    // ("e" before it: electronic; "_SINQR" after it: dated before the QR
    // start). Empty when the name says no type and letter.
    struct CopiaDeForma {
        QString tc, id;
    };
    static CopiaDeForma CopiaParaSuForma(const QString& forma, const QString& factura, int numero) {
        static const QRegularExpression nombre(QStringLiteral("^(e?)([A-Z]+)-([A-Z])(_SINQR)?\\.rpt$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = nombre.match(forma);
        if (!m.hasMatch()) return {};
        const CopiaDeForma c{
            m.captured(2).toUpper(),
            factura.left(4) + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')) + m.captured(3).toUpper()};
        CopiarComprobante(QStringLiteral("FC"), factura, c.tc, c.id, !m.captured(1).isEmpty());
        if (!m.captured(4).isEmpty())
            Sql(QStringLiteral("UPDATE MV_CPTE_ELECTRONICOS SET fecha_CPTE = '01/01/2000' WHERE IDCOMPROBANTE = ") +
                LiteralSQL(c.id));
        return c;
    }
    // The purchase voucher a form prints, as a copy of a stored purchase
    // voucher numbered `numero` in its branch: of the type and letter the
    // form's name gives ("NCC-B.rpt"; "LNCC.RPT": letter A), of the stored
    // voucher's type for a name that is no voucher type ("CpteCompras.RPT");
    // the report row of that type and letter names the form.
    static CopiaDeForma CompraParaSuForma(const QString& forma, const QString& tc, const QString& compra, int numero) {
        static const QRegularExpression nombre(QStringLiteral("^([A-Z]{1,4})(?:-([A-Z]))?\\.rpt$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = nombre.match(forma);
        const QString letra = m.hasMatch() && m.capturedLength(2) ? m.captured(2).toUpper() : QStringLiteral("A");
        const CopiaDeForma c{m.hasMatch() ? m.captured(1).toUpper() : tc.trimmed(),
                             compra.left(4) + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')) + letra};
        CopiarFilas({"MV_CPTECPRA", "MV_CPTECPRAINSUMOS", "MV_CPTECPRATAREAS", "MV_CPTECPRA_OBSERV"}, tc, compra, c.tc,
                    c.id);
        const QString clave = c.tc + QLatin1Char('-') + letra;
        Sql(QStringLiteral("DELETE FROM TA_REPORTES WHERE NOMBRE IN (%1, %2)")
                .arg(LiteralSQL(clave), LiteralSQL(ClaveEquipo() + QLatin1Char('|') + clave)));
        Sql(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES (%1, %2)")
                .arg(LiteralSQL(clave), LiteralSQL(CarpetaDeFormas() + forma)));
        return c;
    }
    // That copy, its print rows made for a sales voucher, through the print
    // request: the files the "PDF:" printer names after the form it printed.
    Impreso ImprimirConSuForma(const QString& forma, const CopiaDeForma& c, bool venta = true) {
        if (venta) FilasDe(c.tc, c.id);
        const Impreso p = ImprimirEnPdf(c.tc, c.id);
        EXPECT_FALSE(p.archivos.isEmpty());
        for (const QString& a : p.archivos)
            EXPECT_TRUE(a.startsWith(QFileInfo(forma).completeBaseName() + QLatin1Char('_'), Qt::CaseInsensitive))
                << a.toStdString();
        return p;
    }
};

// The demo's largest B invoice with a second VAT rate, through the print
// request: "IVA contenido" is every rate's VAT, which is what the voucher
// adds to its net amount.
TEST_P(ImpresosDelDemo, FacturaBConDosAlicuotasDiceTodoSuIva) {
    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral(
        "SELECT IDCOMPROBANTE, IMPORTE, IMPORTE_S_IVA, IMPORTEIMPUESTOSINTERNOS, IMPORTEIVA FROM V_MV_CPTE WHERE TC = "
        "'  FC' AND LETRA = '   B' AND ANULADA = 0 AND IMPORTEIVA <> 0 AND IMPORTEIVA2 <> 0 ORDER BY IMPORTE DESC, "
        "IDCOMPROBANTE"));
    ASSERT_FALSE(rs->Eof()) << "the demo has no B invoice with two VAT rates";
    const QString id = rs->ValorCampo(0).toString();
    const Moneda contenido =
        ValorMoneda(rs->ValorCampo(1)) - ValorMoneda(rs->ValorCampo(2)) - ValorMoneda(rs->ValorCampo(3));
    const QString primera = FormatearNumero(ValorMoneda(rs->ValorCampo(4)), QStringLiteral("#,##0.00"));
    rs.reset();
    const QString iva = IvaGuardado(QStringLiteral("FC"), id);
    EXPECT_EQ(iva, FormatearNumero(contenido, QStringLiteral("#,##0.00")));
    FilasDe(QStringLiteral("FC"), id);
    const Impreso p = ImprimirEnPdf(QStringLiteral("FC"), id);
    ASSERT_FALSE(p.textos.isEmpty());
    for (const QString& t : p.textos) {
        const QString plano = t.simplified();
        EXPECT_TRUE(plano.contains(QStringLiteral("IVA contenido: $ ") + iva)) << plano.toStdString();
        EXPECT_FALSE(plano.contains(QStringLiteral("IVA contenido: $ ") + primera + QLatin1Char(' ')))
            << plano.toStdString();
    }
}

// Every form of reports/ that says the VAT a voucher contains, or that
// reads a voucher's first VAT column alone, is found; each says it as the
// sum of every VAT column of its view, and each, printed through the print
// request for a voucher of its type (a copy of the demo's B invoice with two
// rates; electronic for an electronic form, dated before the QR start for
// one without QR), prints that voucher's whole VAT.
TEST_P(ImpresosDelDemo, CadaFormaQueDiceSuIvaContenidoDiceTodo) {
    const std::vector<FormaIva> formas = FormasQueDicenSuIva();
    QStringList nombres;
    for (const FormaIva& f : formas) nombres << f.archivo;
    for (const char* f : {"FC-B.rpt", "FCE-B.rpt", "NC-B.rpt", "ND-B.rpt", "TKFC-B.rpt", "eFC-B.RPT", "eFC-B_SINQR.RPT",
                          "eNC-B.RPT", "eND-B_SINQR.RPT", "eFCE-B.RPT"})
        EXPECT_TRUE(nombres.contains(QLatin1String(f))) << f << ": " << nombres.join(' ').toStdString();
    QSet<QString> iva;
    for (const QString& c : ColumnasIva()) iva << QStringLiteral("V_MV_CPTE.") + c;
    ASSERT_GE(iva.size(), 2);

    const QString factura = Valor(QStringLiteral(
        "SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = '  FC' AND LETRA = '   B' AND ANULADA = 0 AND IMPORTEIVA "
        "<> 0 AND IMPORTEIVA2 <> 0 ORDER BY IMPORTE DESC, IDCOMPROBANTE"));
    ASSERT_FALSE(factura.isEmpty()) << "the demo has no B invoice with two VAT rates";
    const QString total = IvaGuardado(QStringLiteral("FC"), factura);
    // A form without QR is the one of the vouchers dated before the QR start.
    const QString desdeQr = Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
    EXPECT_TRUE(desdeQr.isEmpty() || LeerFecha(desdeQr).date() > QDate(2000, 1, 1)) << desdeQr.toStdString();
    int numero = 900;
    for (const FormaIva& f : formas) {
        SCOPED_TRACE(f.archivo.toStdString());
        ASSERT_FALSE(f.ivaContenido.empty()) << "reads the first VAT column alone";
        for (const QSet<QString>& campos : f.ivaContenido) EXPECT_EQ(campos, iva);
        const CopiaDeForma c = CopiaParaSuForma(f.archivo, factura, ++numero);
        ASSERT_TRUE(c.id.endsWith(QLatin1Char('B'))) << "no voucher type and letter B in its name";
        EXPECT_EQ(IvaGuardado(c.tc, c.id), total);
        const Impreso p = ImprimirConSuForma(f.archivo, c);
        ASSERT_FALSE(p.archivos.isEmpty());
        for (const QString& t : p.textos)
            EXPECT_TRUE(t.simplified().contains(QStringLiteral("IVA contenido: $ ") + total))
                << t.simplified().toStdString();
    }
}

// Every form of reports/ that prints a voucher's VAT line by line (the
// letter A) is found; each prints every VAT column of its view and the
// internal taxes on items of their own, and each, printed through the print
// request for a voucher of its type that holds all five VAT columns and
// internal taxes (a copy of a demo invoice A; electronic for an electronic
// form, dated before the QR start for one without QR), prints a line with
// its rate for each, which with the net amount add up to the total.
TEST_P(ImpresosDelDemo, CadaFormaADesglosaTodoSuIva) {
    const std::vector<FormaDesglose> formas = FormasQueDesglosanSuIva();
    QStringList nombres;
    for (const FormaDesglose& f : formas) nombres << f.archivo;
    for (const char* f :
         {"FC-A.rpt", "FCE-A.rpt", "NC-A.rpt", "ND-A.rpt", "TKFC-A.rpt", "eFC-A.RPT", "eFC-A_SINQR.RPT", "eFCE-A.RPT",
          "eFCE-A_SINQR.RPT", "eNC-A.RPT", "eNC-A_SINQR.RPT", "eND-A.RPT", "eND-A_SINQR.RPT"})
        EXPECT_TRUE(nombres.contains(QLatin1String(f))) << f << ": " << nombres.join(' ').toStdString();
    QStringList impuestos = ColumnasIva();
    ASSERT_EQ(impuestos.size(), 5) << impuestos.join(' ').toStdString();
    impuestos << QStringLiteral("IMPORTEIMPUESTOSINTERNOS");

    const QString factura = Valor(QStringLiteral(
        "SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = '  FC' AND LETRA = '   A' AND ANULADA = 0 ORDER BY IMPORTE, "
        "IDCOMPROBANTE"));
    ASSERT_FALSE(factura.isEmpty()) << "the demo has no invoice A";
    // Net 20.510,00 and every tax: 28.980,65.
    const QString importes = QStringLiteral(
        "IMPORTE_S_IVA = 20510, ALICIVA = 21, IMPORTEIVA = 4307.1, ALICIVA2 = 10.5, IMPORTEIVA2 = 210, ALICIVA3 = 27, "
        "IMPIVA3 = 1000, ALICIVA4 = 2.5, IMPIVA4 = 500, ALICIVAREC = 10.5, IMPORTEIVAREC = 2153.55, "
        "IMPORTEIMPUESTOSINTERNOS = 300, IMPORTE = 28980.65");
    const QStringList lineas{"Subtotal neto 20.510,00",  "IVA 21% 4.307,10", "IVA 10,5% 210,00",
                             "IVA 27% 1.000,00",         "IVA 2,5% 500,00",  "IVA recargo 10,5% 2.153,55",
                             "Impuestos internos 300,00"};
    int numero = 800;
    for (const FormaDesglose& f : formas) {
        SCOPED_TRACE(f.archivo.toStdString());
        for (const QString& c : impuestos)
            EXPECT_TRUE(f.solos.contains(QStringLiteral("V_MV_CPTE.") + c)) << c.toStdString() << " has no line";
        const CopiaDeForma c = CopiaParaSuForma(f.archivo, factura, ++numero);
        ASSERT_TRUE(c.id.endsWith(QLatin1Char('A'))) << "no voucher type and letter A in its name";
        Sql(QStringLiteral("UPDATE MV_CPTE SET %1 WHERE TC = %2 AND IDCOMPROBANTE = %3")
                .arg(importes, LiteralSQL(Utilidades().FormatoCodigo(c.tc, 4)), LiteralSQL(c.id)));
        const Impreso p = ImprimirConSuForma(f.archivo, c);
        ASSERT_FALSE(p.archivos.isEmpty());
        for (const QString& t : p.textos) {
            const prueba::DesgloseImpreso d = prueba::LeerDesglose(t.simplified());
            EXPECT_EQ(d.lineas, lineas) << t.simplified().toStdString();
            ASSERT_TRUE(d.hayTotal) << t.simplified().toStdString();
            EXPECT_EQ(FormatearNumero(d.total, QStringLiteral("#,##0.00")), QStringLiteral("28.980,65"));
            EXPECT_EQ(FormatearNumero(d.suma, QStringLiteral("#,##0.00")),
                      FormatearNumero(d.total, QStringLiteral("#,##0.00")));
        }
    }
}

// Every purchase form of reports/ is found; each prints both VAT columns of
// its view, the VAT surcharge and internal taxes on items of their own, and
// each, printed through the print request (its report row naming it) for a
// purchase voucher of its type and letter (a copy of a demo purchase
// invoice), prints a line with its rate for each tax the voucher holds,
// which with the net amount add up to the total, and no line for a tax at
// zero or Null.
TEST_P(ImpresosDelDemo, CadaFormaDeCompraDesglosaCadaImpuesto) {
    const std::vector<FormaDesglose> formas = FormasDeCompra();
    QStringList nombres;
    for (const FormaDesglose& f : formas) nombres << f.archivo;
    for (const char* f : {"FCC-A.rpt", "FCC-B.rpt", "NCC-C.rpt", "NDC-A.rpt", "FCC.RPT", "CpteCompras.RPT", "OC-X.rpt",
                          "RMC-R.rpt", "LNCC.RPT", "LNDC.RPT", "NCCP.RPT", "FPC.RPT", "LQCO.RPT"})
        EXPECT_TRUE(nombres.contains(QLatin1String(f))) << f << ": " << nombres.join(' ').toStdString();
    QStringList impuestos;
    {
        RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT * FROM C_MV_CPTE WHERE 1 = 0"));
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QString n = rs->NombreCampo(i).toUpper();
            if (n.startsWith(QLatin1String("IMPORTEIVA")) || n.startsWith(QLatin1String("IMPORTEIMPUESTOS")))
                impuestos << n;
        }
    }
    ASSERT_EQ(impuestos.size(), 4) << impuestos.join(' ').toStdString();

    const QString tc = QStringLiteral("FCC");
    const QString compra = Valor(QStringLiteral(
        "SELECT IDCOMPROBANTE FROM MV_CPTECPRA WHERE TC = ' FCC' AND ANULADA = 0 ORDER BY IMPORTE, IDCOMPROBANTE"));
    ASSERT_FALSE(compra.isEmpty()) << "the demo has no purchase invoice";
    // Net 9.710,00 under each set of taxes.
    const struct {
        const char *caso, *importes;
        QStringList lineas;
        const char* total;
    } casos[] = {
        {"every tax",
         "ALICIVA = 21, IMPORTEIVA = 2039.1, ALICIVA2 = 10.5, IMPORTEIVA2 = 500, ALICIVAREC = 10.5, IMPORTEIVAREC = "
         "1019.55, IMPORTEIMPUESTOSINTERNOS = 100, IMPORTE = 13368.65",
         {"Subtotal neto 9.710,00", "IVA 21% 2.039,10", "IVA 10,5% 500,00", "IVA recargo 10,5% 1.019,55",
          "Impuestos internos 100,00"},
         "13.368,65"},
        {"the second rate and internal taxes at zero, no surcharge",
         "ALICIVA = 21, IMPORTEIVA = 2039.1, ALICIVA2 = 10.5, IMPORTEIVA2 = 0, ALICIVAREC = 10.5, IMPORTEIVAREC = "
         "NULL, IMPORTEIMPUESTOSINTERNOS = 0, IMPORTE = 11749.1",
         {"Subtotal neto 9.710,00", "IVA 21% 2.039,10"},
         "11.749,10"},
        {"internal taxes alone",
         "ALICIVA = 21, IMPORTEIVA = NULL, ALICIVA2 = 10.5, IMPORTEIVA2 = NULL, ALICIVAREC = 10.5, IMPORTEIVAREC = 0, "
         "IMPORTEIMPUESTOSINTERNOS = 250, IMPORTE = 9960",
         {"Subtotal neto 9.710,00", "Impuestos internos 250,00"},
         "9.960,00"},
    };
    // A tax's caption printed without its amount.
    static const QRegularExpression suelta(
        QStringLiteral("(?:IVA(?: recargo)? \\d+(?:,\\d+)?%|Impuestos internos)(?! \\d)"));
    int numero = 700;
    for (const FormaDesglose& f : formas) {
        SCOPED_TRACE(f.archivo.toStdString());
        for (const QString& c : impuestos)
            EXPECT_TRUE(f.solos.contains(QStringLiteral("C_MV_CPTE.") + c)) << c.toStdString() << " has no line";
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.caso);
            const CopiaDeForma c = CompraParaSuForma(f.archivo, tc, compra, ++numero);
            Sql(QStringLiteral("UPDATE MV_CPTECPRA SET IMPORTE_S_IVA = 9710, %1 WHERE TC = %2 AND IDCOMPROBANTE = %3")
                    .arg(QLatin1String(caso.importes), LiteralSQL(Utilidades().FormatoCodigo(c.tc, 4)),
                         LiteralSQL(c.id)));
            const Impreso p = ImprimirConSuForma(f.archivo, c, false);
            ASSERT_FALSE(p.archivos.isEmpty());
            for (const QString& t : p.textos) {
                const QString plano = t.simplified();
                const prueba::DesgloseImpreso d = prueba::LeerDesglose(plano);
                EXPECT_EQ(d.lineas.join(QStringLiteral(" / ")).toStdString(),
                          caso.lineas.join(QStringLiteral(" / ")).toStdString())
                    << plano.toStdString();
                EXPECT_FALSE(plano.contains(suelta)) << plano.toStdString();
                ASSERT_TRUE(d.hayTotal) << plano.toStdString();
                const std::string total = FormatearNumero(d.total, QStringLiteral("#,##0.00")).toStdString();
                EXPECT_EQ(total, caso.total);
                EXPECT_EQ(FormatearNumero(d.suma, QStringLiteral("#,##0.00")).toStdString(), total);
            }
        }
    }
}

// A task line with an additional text that holds braces and an apostrophe,
// on an invoice, a work order and a budget of the demo: the description on
// its line and the additional text on the next, as text, never the rich
// text the print rows hold.
TEST_P(ImpresosDelDemo, TextoAdicionalDeUnaTareaSeImprimeEnSuLinea) {
    const QString adicional = QStringLiteral("Con l'aceite {12} \\ 5W30");
    for (const char* tc : {"FC", "OT", "PR"}) {
        SCOPED_TRACE(tc);
        const auto [id, linea, descripcion] = PrimeraTarea(QString::fromLatin1(tc));
        ASSERT_FALSE(id.isEmpty());
        Sql(QStringLiteral("UPDATE MV_CPTETAREAS SET descripcionadicional = %1 WHERE ID = %2")
                .arg(LiteralSQL(adicional), linea));
        FilasDe(QString::fromLatin1(tc), id);
        // The rows keep the rich text other forms and stored files read.
        EXPECT_TRUE(Valor(QStringLiteral("SELECT COLUMNA2 FROM AUX_MV_CPTE WHERE TIPO = 'TA' AND USUARIO = ") +
                          LiteralSQL(ClaveEquipo()) + QStringLiteral(" ORDER BY ID"))
                        .startsWith(QLatin1String("{\\rtf1")));
        const Impreso p = ImprimirEnPdf(QString::fromLatin1(tc), id);
        ASSERT_FALSE(p.textos.isEmpty());
        for (const QString& t : p.textos) {
            const QStringList lineas = t.split(QLatin1Char('\n'));
            qsizetype i = 0;
            while (i < lineas.size() && !lineas[i].contains(descripcion)) ++i;
            ASSERT_LT(i + 1, lineas.size()) << t.toStdString();
            EXPECT_FALSE(lineas[i].contains(QLatin1String("aceite"))) << t.toStdString();
            EXPECT_TRUE(lineas[i + 1].contains(adicional)) << t.toStdString();
            EXPECT_FALSE(t.contains(QLatin1String("rtf"))) << t.toStdString();
            EXPECT_FALSE(t.contains(QLatin1String("\\{"))) << t.toStdString();
        }
    }
}

// A task line whose additional text is a rich-text document as a rich-text
// box writes it (font table, "\\'f3", "\\par", escaped braces and
// backslash), with and without an apostrophe (the row's two ways of being
// written), on an invoice, a work order and a budget of the demo: the
// description on its line and the document's two lines of text under it,
// and none of its source.
TEST_P(ImpresosDelDemo, TextoAdicionalEnriquecidoSeImprimeComoSuTexto) {
    const QString documento = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang11274{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs17 Revisi\\'f3n del tablero\\par\r\n"
        "Incluye cable \\{3x2,5\\} y %1 \\\\ 5W30\\par\r\n}");
    static const QRegularExpression palabraDeControl(QStringLiteral("\\\\[a-z']"));
    for (const char* tc : {"FC", "OT", "PR"}) {
        for (const char* aceite : {"l'aceite", "el aceite"}) {
            SCOPED_TRACE(std::string(tc) + " " + aceite);
            const auto [id, linea, descripcion] = PrimeraTarea(QString::fromLatin1(tc));
            ASSERT_FALSE(id.isEmpty());
            Sql(QStringLiteral("UPDATE MV_CPTETAREAS SET descripcionadicional = %1 WHERE ID = %2")
                    .arg(LiteralSQL(documento.arg(QLatin1String(aceite))), linea));
            FilasDe(QString::fromLatin1(tc), id);
            const Impreso p = ImprimirEnPdf(QString::fromLatin1(tc), id);
            ASSERT_FALSE(p.textos.isEmpty());
            const QString segunda = QStringLiteral("Incluye cable {3x2,5} y %1 \\ 5W30").arg(QLatin1String(aceite));
            for (const QString& t : p.textos) {
                const QStringList lineas = t.split(QLatin1Char('\n'));
                qsizetype i = 0;
                while (i < lineas.size() && !lineas[i].contains(descripcion)) ++i;
                ASSERT_LT(i + 2, lineas.size()) << t.toStdString();
                EXPECT_TRUE(lineas[i + 1].contains(QStringLiteral("Revisi\u00f3n del tablero"))) << t.toStdString();
                EXPECT_TRUE(lineas[i + 2].contains(segunda)) << t.toStdString();
                for (const char* fuente : {"rtf", "Tahoma", "{\\", "\\{", "\\'"})
                    EXPECT_FALSE(t.contains(QLatin1String(fuente))) << fuente << "\n" << t.toStdString();
                EXPECT_FALSE(t.contains(palabraDeControl)) << t.toStdString();
            }
            Sql(QStringLiteral("UPDATE MV_CPTETAREAS SET descripcionadicional = NULL WHERE ID = ") + linea);
        }
    }
}

// With three configured decimals the routines write the applied total with
// a point ("123.500"); a receipt and a payment order of the demo, whose one
// applied voucher is made 123,50 and then 1.234,50, print those amounts.
TEST_P(ImpresosDelDemo, TotalAplicadoConTresDecimales) {
    ConfiguracionGlobal.CantidadDecimales = QStringLiteral("3");
    for (const char* tc : {"CB", "OPG"}) {
        const QString tc4 = Utilidades().FormatoCodigo(QString::fromLatin1(tc), 4);
        const QString id = Valor(QStringLiteral("SELECT IDCOMPROBANTE_PRINT FROM MV_APLICACION WHERE TC_PRINT = %1 "
                                                "GROUP BY IDCOMPROBANTE_PRINT HAVING COUNT(*) = 1 ORDER BY 1")
                                     .arg(LiteralSQL(tc4)));
        ASSERT_FALSE(id.isEmpty()) << tc;
        const QString cuenta = QString::fromLatin1(tc) == QLatin1String("CB")
                                   ? QString()
                                   : Valor(QStringLiteral("SELECT CUENTA FROM MV_CPTE WHERE TC = %1 AND "
                                                          "IDCOMPROBANTE = %2")
                                               .arg(LiteralSQL(tc4), LiteralSQL(id)))
                                         .trimmed();
        for (const auto& [importe, impreso] :
             std::vector<std::pair<QString, QString>>{{"123.5", "123,50"}, {"1234.5", "1.234,50"}}) {
            SCOPED_TRACE((QString::fromLatin1(tc) + QLatin1Char(' ') + impreso).toStdString());
            Sql(QStringLiteral("UPDATE MV_APLICACION SET IMPORTE = %1 WHERE TC_PRINT = %2 AND IDCOMPROBANTE_PRINT = %3")
                    .arg(importe, LiteralSQL(tc4), LiteralSQL(id)));
            QStringList formulas{QString()};
            GeneraAuxiliarRecibo_PagoCobranza(QString::fromLatin1(tc), id.mid(0, 4), id.mid(4, 8), id.mid(12, 1),
                                              cuenta, formulas, 1, -1);
            ASSERT_TRUE(formulas.contains(QStringLiteral("Prm_ImporteAplicado = '") + importe + QStringLiteral("00'")))
                << formulas.join(QLatin1Char('\n')).toStdString();
            const Impreso p = ImprimirEnPdf(QString::fromLatin1(tc), id, formulas);
            ASSERT_EQ(p.textos.size(), 1);
            EXPECT_TRUE(p.textos[0].simplified().contains(QStringLiteral("Total aplicado: ") + impreso))
                << p.textos[0].simplified().toStdString();
        }
    }
}

// A word of ten thousand characters with no blank (a pasted link, a
// reference, an encoded text) in a task's additional text on a work order
// and in a purchase invoice's observations, each printed through the print
// request to a "PDF:" printer: the pieces its box cut it into, read back from
// the PDF and joined, are the whole word, in order, on every copy. Each
// print takes seconds (measuring every shorter piece took more than ten
// minutes; the limit ends the process long before that).
TEST_P(ImpresosDelDemo, UnaPalabraDeDiezMilCaracteresSeImprimeEntera) {
    // Letters no other text of these forms is made of alone.
    const QString letras = QStringLiteral("kqwxz");
    QString palabra;
    for (unsigned x = 7; palabra.size() < 10000;) {
        x = x * 1103515245u + 12345u;
        palabra += letras[qsizetype((x >> 16) % 5u)];
    }
    static const QRegularExpression pieza(QStringLiteral("^[kqwxz]+$"));
    auto impresa = [&](const Impreso& p) {
        ASSERT_FALSE(p.textos.isEmpty());
        for (const QString& t : p.textos) {
            QString unida;
            for (const QString& w : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (pieza.match(w).hasMatch()) unida += w;
            EXPECT_EQ(unida.size(), palabra.size());
            EXPECT_TRUE(unida == palabra) << unida.left(200).toStdString();
            EXPECT_TRUE(t.contains(QLatin1String("FIN")));
        }
    };
    const prueba::Plazo plazo(std::chrono::seconds(120), "a ten-thousand-character word printed");
    {
        SCOPED_TRACE("a task's additional text on a work order");
        const auto [id, linea, descripcion] = PrimeraTarea(QStringLiteral("OT"));
        ASSERT_FALSE(id.isEmpty());
        ASSERT_TRUE(Datos().EjecutarParametros(
            QStringLiteral("UPDATE MV_CPTETAREAS SET descripcionadicional = ? WHERE ID = ") + linea,
            {QStringLiteral("Nota ") + palabra + QStringLiteral(" FIN")}));
        FilasDe(QStringLiteral("OT"), id);
        impresa(ImprimirEnPdf(QStringLiteral("OT"), id));
    }
    {
        SCOPED_TRACE("a purchase invoice's observations");
        const QString compra = Valor(QStringLiteral(
            "SELECT IDCOMPROBANTE FROM MV_CPTECPRA WHERE TC = ' FCC' AND LETRA = '   A' AND ANULADA = 0 ORDER BY "
            "IDCOMPROBANTE"));
        ASSERT_FALSE(compra.isEmpty()) << "the demo has no purchase invoice A";
        ASSERT_TRUE(Datos().EjecutarParametros(
            QStringLiteral("UPDATE MV_CPTECPRA SET OBSERVACIONES = ? WHERE TC = ' FCC' AND IDCOMPROBANTE = ?"),
            {QStringLiteral("INICIO ") + palabra + QStringLiteral(" FIN"), compra}));
        const Impreso p = ImprimirEnPdf(QStringLiteral("FCC"), compra);
        for (const QString& a : p.archivos) EXPECT_TRUE(a.startsWith(QLatin1String("FCC-A_"))) << a.toStdString();
        impresa(p);
        for (const QString& t : p.textos) EXPECT_TRUE(t.contains(QLatin1String("INICIO")));
    }
}

// A work order whose stored total is a floating-point residue of zero (what
// 0.1 + 0.2 - 0.3 leaves in a REAL column; 1.5e-7), printed through the print
// request to a "PDF:" printer: "TOTAL 0,00" and the amount in words zero,
// never the words of the exponent text's mantissa ("cinco Pesos con 55/100",
// "un Pesos con 5e/100"). PostgreSQL's amount columns keep four decimals:
// there the stored total is 0 and prints the same.
TEST_P(ImpresosDelDemo, UnTotalResiduoDeCeroSeImprimeCeroYEnLetrasCero) {
    const QString ot = Valor(
        QStringLiteral("SELECT IDCOMPROBANTE FROM MV_CPTE WHERE TC = '  OT' AND ANULADA = 0 ORDER BY IDCOMPROBANTE"));
    ASSERT_FALSE(ot.isEmpty());
    for (const double importe : {5.551115123125783e-17, 1.5e-7}) {
        SCOPED_TRACE(importe);
        ASSERT_TRUE(Datos().EjecutarParametros(
            QStringLiteral("UPDATE MV_CPTE SET IMPORTE = ? WHERE TC = '  OT' AND IDCOMPROBANTE = ?"), {importe, ot}));
        FilasDe(QStringLiteral("OT"), ot);
        const Impreso p = ImprimirEnPdf(QStringLiteral("OT"), ot);
        ASSERT_FALSE(p.textos.isEmpty());
        for (const QString& t : p.textos) {
            const QString plano = t.simplified();
            EXPECT_TRUE(plano.contains(QLatin1String("TOTAL 0,00"))) << plano.toStdString();
            EXPECT_TRUE(plano.contains(QLatin1String("Son: cero Pesos con 00/100"))) << plano.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ImpresosDelDemo, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

// Every form that prints the applied total reads it as the routines write
// it, with "." as its decimal mark.
class FormasDeRecibos : public prueba::BaseProceso {
protected:
    void SetUp() override { reporte::Reporte().Ruta = CarpetaDeFormas(); }
};

TEST_F(FormasDeRecibos, ElTotalAplicadoSeLeeConPuntoDecimal) {
    int formas = 0;
    for (const QString& f : Formas()) {
        const reporte::Definicion d = reporte::MotorReporte::Instancia().Cargar(CarpetaDeFormas() + f);
        for (const reporte::Elemento* e : TextosDe(d))
            for (const reporte::Pieza& p : e->piezas)
                if (p.tipo == reporte::Pieza::Formula &&
                    p.texto.compare(QLatin1String("Prm_ImporteAplicado"), Qt::CaseInsensitive) == 0) {
                    ++formas;
                    EXPECT_EQ(e->formato.tipo, reporte::Formato::Numero) << f.toStdString();
                    EXPECT_TRUE(e->formato.punto) << f.toStdString();
                }
    }
    EXPECT_GE(formas, 13);
}

}  // namespace
