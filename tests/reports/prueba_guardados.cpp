// Every form of reports/ that places a subreport, saved as a saved report
// (type 7) from a company database and turned into a PDF without it: the PDF
// holds the main rows and the rows of each subreport, as the print straight to
// a PDF does. The rows are made from
// the forms' own definitions: a row in each table their views read, the
// subreports' rows tied to the main row by the form's links.
#include "db/Modelo.h"
#include "library/base/ErrorLibreria.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Definicion.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "tests/library/reporte/ApoyoMotor.h"
#include "tests/reports/BaseImpresion.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace lumbra;
namespace dd = lumbra::db::detalle;

namespace {

QString CarpetaDeReports() { return prueba::CarpetaFuentes() + QStringLiteral("/reports/"); }

QString TextoDelPdf(const QString& pdf) {
    return prueba_motor::Salida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The forms that place a subreport, found by their text.
QStringList FormulariosConSubreporte() {
    QStringList r;
    const QDir d(CarpetaDeReports());
    for (const QString& f : d.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files, QDir::Name)) {
        QFile a(d.filePath(f));
        if (a.open(QIODevice::ReadOnly) && a.readAll().contains("<subreporte")) r << f;
    }
    return r;
}

// The table a view of the company schema repeats (a table is its own).
const dd::Tabla* TablaDe(const QString& vista) {
    const dd::Modelo& m = dd::ModeloBase();
    for (const dd::Vista& v : m.vistas)
        if (v.nombre.compare(vista, Qt::CaseInsensitive) == 0)
            return v.base.isEmpty() ? nullptr : m.BuscarTabla(v.base);
    return m.BuscarTabla(vista);
}

QString Clave(const reporte::RefCampo& c) { return (c.Vista + QLatin1Char('.') + c.Campo).toUpper(); }

class Guardados : public prueba::BaseImpresion {
protected:
    void SetUp() override {
        PrepararImpresion(QStringLiteral("/guardados_"), CarpetaDeReports());
        if (HasFatalFailure()) return;
    }

    // Inserts one row into the table of each view of a definition, the views
    // joined as the definition joins them; `fijos` are values that must hold
    // (by "VISTA.CAMPO" in upper case), and the row's values are added to it.
    // Every text gets a mark of its own, `prefijo` and a number, and an
    // amount the amount `importe`; the marks of the fields the definition
    // reads go into `marcas` (an amount as a form writes it).
    void Sembrar(const reporte::Definicion& def, const QString& prefijo, double importe,
                 QHash<QString, QVariant>& valores, QStringList& marcas) {
        for (const reporte::VistaDatos& v : def.vistas) {
            const dd::Tabla* t = TablaDe(v.nombre);
            ASSERT_NE(t, nullptr) << v.nombre.toStdString();
            for (const auto& [campo, con] : v.enlaces)
                valores.insert((v.nombre + QLatin1Char('.') + campo).toUpper(), valores.value(Clave(con)));
            QStringList columnas;
            QVariantList datos;
            for (const dd::Columna& c : t->columnas) {
                if (c.tipo == TipoDato::Identidad || c.tipo == TipoDato::Binario) continue;
                const QString k = (v.nombre + QLatin1Char('.') + dd::NombrePlano(c.nombre)).toUpper();
                QVariant x = valores.value(k);
                QString marca;
                if (!valores.contains(k)) {
                    switch (c.tipo) {
                        case TipoDato::Codigo:
                        case TipoDato::Texto:
                        case TipoDato::TextoLargo: {
                            const QString m = prefijo + QString::number(++marca_);
                            x = c.ancho > 0 && c.ancho < m.size() ? QString(c.ancho, QLatin1Char('1')) : m;
                            if (x == m) marca = m;
                            break;
                        }
                        case TipoDato::Entero: x = 1; break;
                        case TipoDato::Logico: x = 0; break;
                        case TipoDato::Importe:
                        case TipoDato::Real:
                            x = importe;
                            marca = FormatearNumero(importe, QStringLiteral("#,##0.00"));
                            break;
                        case TipoDato::Fecha: x = QDateTime(QDate(2026, 3, 15), QTime(0, 0)); break;
                        default: break;
                    }
                    valores.insert(k, x);
                    reporte::RefCampo r{v.nombre, dd::NombrePlano(c.nombre)};
                    if (!marca.isEmpty() && !marcas.contains(marca))
                        for (const reporte::RefCampo& f : def.campos)
                            if (Clave(f) == Clave(r)) marcas << marca;
                }
                columnas << c.nombre;
                datos << x;
            }
            ASSERT_TRUE(Datos().EjecutarParametros(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(t->nombre, columnas.join(QLatin1Char(',')),
                         QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                datos))
                << t->nombre.toStdString();
        }
    }
    int marca_ = 0;
};

}  // namespace

TEST_P(Guardados, CadaFormularioConSubreporteSeGuardaYVuelveAImprimirseEntero) {
    const QStringList formularios = FormulariosConSubreporte();
    EXPECT_GE(formularios.size(), 20) << formularios.join(QLatin1Char(' ')).toStdString();
    reporte::clsReporte& r = reporte::Reporte();
    for (const QString& f : formularios) {
        SCOPED_TRACE(f.toStdString());
        const reporte::Definicion def = reporte::MotorReporte::Instancia().Cargar(f);
        // A clean start: no row of another form in the tables of this one.
        QStringList tablas;
        std::vector<std::pair<const reporte::Elemento*, reporte::Definicion>> subs;
        for (const reporte::Elemento* e : def.Elementos(reporte::Elemento::Subreporte))
            subs.emplace_back(e, reporte::MotorReporte::Instancia().Cargar(e->nombre));
        ASSERT_FALSE(subs.empty());
        auto anotar = [&](const reporte::Definicion& d) {
            for (const reporte::VistaDatos& v : d.vistas)
                if (const dd::Tabla* t = TablaDe(v.nombre); t && !tablas.contains(t->nombre)) tablas << t->nombre;
        };
        anotar(def);
        for (const auto& s : subs) anotar(s.second);
        for (const QString& t : tablas) ASSERT_TRUE(Datos().Ejecutar(QStringLiteral("DELETE FROM ") + t));

        QHash<QString, QVariant> principal;
        QStringList marcasPrincipal;
        Sembrar(def, QStringLiteral("P"), 12.5, principal, marcasPrincipal);
        std::vector<QStringList> marcasSub;
        std::array<QString, 3> nombres;
        for (size_t i = 0; i < subs.size(); ++i) {
            const auto& [e, d] = subs[i];
            QHash<QString, QVariant> valores;
            for (const auto& [campo, con] : e->enlaces) valores.insert(Clave(campo), principal.value(Clave(con)));
            QStringList marcas;
            Sembrar(d, QStringLiteral("S"), 4321.5, valores, marcas);
            marcasSub.push_back(marcas);
            ASSERT_LT(i, nombres.size());
            nombres[i] = e->nombre;
        }
        if (HasFatalFailure()) return;

        const QString base = carpeta_ + QLatin1Char('/') + QFileInfo(f).completeBaseName();
        r.Destino = r.DestinoArchivo;
        r.AsignarPropiedad(QStringLiteral("PrintFileName"), base + QStringLiteral(".guardado"));
        r.AsignarPropiedad(QStringLiteral("PrintFileType"), reporte::TipoReporteGuardado);
        r.AsignarFormulas({QString()});
        try {
            r.Imprimir(f, {QString()}, QString(), QString(), {}, nombres);
            reporte::MotorReporte::Instancia().ExportarGuardado(base + QStringLiteral(".guardado"),
                                                                base + QStringLiteral(".pdf"), reporte::TipoPdf);
            // The same print straight to a PDF.
            r.AsignarPropiedad(QStringLiteral("PrintFileName"), base + QStringLiteral("_directo.pdf"));
            r.AsignarPropiedad(QStringLiteral("PrintFileType"), reporte::TipoPdf);
            r.Imprimir(f, {QString()}, QString(), QString(), {}, nombres);
        } catch (const ErrorLibreria& e) {
            ADD_FAILURE() << e.Descripcion.toStdString();
            continue;
        }
        // The file holds each subreport's rows, and the PDF prints them.
        const reporte::ReporteGuardado g = reporte::LeerReporteGuardado(base + QStringLiteral(".guardado"));
        for (const auto& s : subs) {
            size_t filas = 0;
            for (const auto& x : g.resultados)
                if (x.subreporte.compare(s.first->nombre, Qt::CaseInsensitive) == 0) filas += x.filas.size();
            EXPECT_GE(filas, 1u) << s.first->nombre.toStdString();
        }
        const QString t = TextoDelPdf(base + QStringLiteral(".pdf"));
        // It prints what the direct print does (but the time of day, of
        // another moment).
        static const QRegularExpression hora(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?"));
        EXPECT_EQ(
            QString(t).replace(hora, QStringLiteral("hh:mm")).toStdString(),
            TextoDelPdf(base + QStringLiteral("_directo.pdf")).replace(hora, QStringLiteral("hh:mm")).toStdString());
        auto alguna = [&](const QStringList& marcas) {
            for (const QString& m : marcas)
                if (t.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(m)))))
                    return true;
            return false;
        };
        EXPECT_TRUE(alguna(marcasPrincipal)) << marcasPrincipal.join(QLatin1Char(' ')).toStdString() << "\n"
                                             << t.toStdString();
        for (size_t i = 0; i < subs.size(); ++i)
            EXPECT_TRUE(alguna(marcasSub[i])) << subs[i].first->nombre.toStdString() << ": "
                                              << marcasSub[i].join(QLatin1Char(' ')).toStdString() << "\n"
                                              << t.toStdString();
    }
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, Guardados, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
