// The saved report (type 7) as a file: any text of a row, a formula or a
// subreport's filter comes back equal, whatever characters it holds, and the
// file read back prints the subreport rows its filters chose. Files of the
// first version are still read.
#include "library/reporte/Definicion.h"
#include "tests/library/reporte/ApoyoMotor.h"

#include <gtest/gtest.h>

using namespace lumbra;
using namespace lumbra::reporte;

namespace {

const QByteArray kPrincipal = R"(<?xml version="1.0" encoding="UTF-8"?>
<reporte formato="lumbra" version="1" titulo="Guardado">
  <datos><vista nombre="T"/></datos>
  <formulas><formula nombre="EMPRESA"/></formulas>
  <banda tipo="encabezado-reporte" alto="6">
    <texto x="0" y="0" ancho="150" alto="5">Empresa {@EMPRESA} ok</texto>
  </banda>
  <banda tipo="detalle" alto="14">
    <texto x="0" y="0" ancho="150" alto="5">Fila {T.NUMERO}: {T.TEXTO} ok</texto>
    <subreporte x="10" y="6" ancho="150" nombre="Detalle">
      <enlace campo="D.CLAVE" con="T.TEXTO"/>
    </subreporte>
  </banda>
</reporte>
)";

const QByteArray kSubreporte = R"(<?xml version="1.0" encoding="UTF-8"?>
<reporte formato="lumbra" version="1" titulo="Detalle">
  <datos><vista nombre="D"/></datos>
  <banda tipo="detalle" alto="5">
    <texto x="0" y="0" ancho="150" alto="5">Sub {D.LINEA} ok</texto>
  </banda>
</reporte>
)";

QString TextoGuardado(const QString& pdf) {
    return prueba_motor::Salida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// What a value is, for a message: its type and its UTF-16 code units.
std::string Describir(const QVariant& v) {
    QString r = QString::fromLatin1(v.typeName() ? v.typeName() : "invalid") + QLatin1Char(':');
    if (v.typeId() == QMetaType::QString)
        for (const QChar c : v.toString()) r += QStringLiteral(" %1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    else
        r += v.toString();
    return r.toStdString();
}

void IgualesFilas(const std::vector<std::vector<QVariant>>& leidas, const std::vector<std::vector<QVariant>>& dadas) {
    ASSERT_EQ(leidas.size(), dadas.size());
    for (size_t i = 0; i < dadas.size(); ++i) {
        ASSERT_EQ(leidas[i].size(), dadas[i].size()) << "fila " << i;
        for (size_t j = 0; j < dadas[i].size(); ++j) {
            const QVariant &a = leidas[i][j], &b = dadas[i][j];
            EXPECT_TRUE(a.typeId() == b.typeId() && a == b)
                << "fila " << i << " columna " << j << ": " << Describir(a) << " en vez de " << Describir(b);
        }
    }
}

class ReporteGuardadoArchivo : public prueba::BaseProceso {
protected:
    void SetUp() override {
        RestablecerRegional();
        dir = prueba::CarpetaTemporalPrueba() + QStringLiteral("/guardado_") +
              QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
        QDir().mkpath(dir);
    }
    // A print of the fixture: one row with the text, its subreport result
    // chosen by that text, the text as a formula.
    ReporteGuardado Impresion(const QString& texto, int n) const {
        ReporteGuardado g;
        g.def = LeerDefinicion(kPrincipal, dir + QStringLiteral("Guardado.rpt"));
        g.subreportes.emplace(QStringLiteral("detalle"),
                              LeerDefinicion(kSubreporte, dir + QStringLiteral("Detalle.rpt")));
        g.formulas.insert(QStringLiteral("empresa"), texto);
        g.fecha = QDateTime(QDate(2026, 12, 16), QTime(10, 30, 15, 250));
        // The main report reads T.NUMERO, T.TEXTO; the subreport D.LINEA (the
        // columns in the order the definitions name the fields).
        const auto col = [](const Definicion& d, const QString& campo) {
            size_t i = 0;
            while (i < d.campos.size() && d.campos[i].Texto() != campo) ++i;
            EXPECT_LT(i, d.campos.size()) << campo.toStdString();
            return i;
        };
        std::vector<QVariant> fila(g.def.campos.size());
        fila[col(g.def, QStringLiteral("T.NUMERO"))] = qlonglong(n);  // integers are read back as such
        fila[col(g.def, QStringLiteral("T.TEXTO"))] = texto;
        g.filas.push_back(fila);
        const Definicion& sub = g.subreportes.at(QStringLiteral("detalle"));
        std::vector<std::vector<QVariant>> detalle;
        for (const QVariant& v : {QVariant(QStringLiteral("L%1").arg(n)), QVariant(texto)}) {
            std::vector<QVariant> f(sub.campos.size());
            f[col(sub, QStringLiteral("D.LINEA"))] = v;
            detalle.push_back(f);
        }
        // The key the layout asks by: the value compared with, trimmed.
        g.resultados.push_back({QStringLiteral("Detalle"), {texto.trimmed()}, detalle});
        return g;
    }
    QString dir;
};

}  // namespace

// Each text goes into a cell, a formula value and a subreport's filter: the
// file is written, read back equal, and its PDF prints the main row and the
// subreport rows that filter chose.
TEST_F(ReporteGuardadoArchivo, CualquierTextoVuelveIgualYElPdfLlevaSuSubreporte) {
    const struct {
        const char* caso;
        QString texto;
    } casos[] = {
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"separador de unidad", QStringLiteral("0001") + QChar(0x1f) + QStringLiteral("00000042")},
        {"salto de hoja", QStringLiteral("Tornillo\fM8")},
        {"tabulador vertical", QStringLiteral("Tuerca\vM8")},
        {"CR LF", QStringLiteral("uno\r\ndos")},
        {"CR solo", QStringLiteral("uno\rdos")},
        {"tabulador y LF", QStringLiteral("uno\tdos\ntres")},
        {"otros controles", QStringLiteral("x\x01\x02\x1b\x7fy")},
        {"sustituto suelto", QStringLiteral("alto") + QChar(0xd800) + QStringLiteral("bajo") + QChar(0xdc00)},
        {"par de sustitutos", QString::fromUtf8("clave \xf0\x9f\x94\x91")},
        {"no caracteres", QStringLiteral("fin") + QChar(0xfffe) + QChar(0xffff)},
        {"apostrofos", QStringLiteral("O'Brien ''Hnos''")},
        {"fin de CDATA", QStringLiteral("a]]>b")},
        {"marcas de XML", QStringLiteral("<&> \"x\" &amp;")},
        {"blancos a los lados", QStringLiteral("  centro  ")},
        {"vacio", QString()},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        const ReporteGuardado g = Impresion(c.texto, n);
        const QString archivo = dir + QStringLiteral("caso%1.rpt").arg(n);
        ASSERT_NO_THROW(EscribirReporteGuardado(archivo, g));
        ReporteGuardado l;
        ASSERT_NO_THROW(l = LeerReporteGuardado(archivo));
        IgualesFilas(l.filas, g.filas);
        EXPECT_EQ(l.formulas, g.formulas);
        EXPECT_EQ(l.fecha, g.fecha);
        ASSERT_EQ(l.resultados.size(), 1u);
        EXPECT_EQ(l.resultados[0].subreporte, QStringLiteral("Detalle"));
        EXPECT_EQ(l.resultados[0].filtros, g.resultados[0].filtros);
        IgualesFilas(l.resultados[0].filas, g.resultados[0].filas);
        EXPECT_EQ(l.def.fuenteXml, kPrincipal);
        ASSERT_EQ(l.subreportes.count(QStringLiteral("detalle")), 1u);

        const QString pdf = dir + QStringLiteral("caso%1.pdf").arg(n);
        ASSERT_NO_THROW(MotorReporte::Instancia().ExportarGuardado(archivo, pdf, TipoPdf));
        const QString t = TextoGuardado(pdf);
        EXPECT_TRUE(t.contains(QStringLiteral("Fila %1:").arg(n))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Sub L%1 ok").arg(n))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Empresa "))) << t.toStdString();
    }
}

// The first version wrote every text as it was (it could hold no subreport
// result with a filter); such a file still reads and prints.
TEST_F(ReporteGuardadoArchivo, ElArchivoDeLaPrimeraVersionSeSigueLeyendo) {
    const QString v1 = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<reporte-guardado formato="lumbra" version="1" nombre="Guardado">
  <definicion nombre="" archivo="Guardado.rpt"><![CDATA[%1]]></definicion>
  <definicion nombre="detalle" archivo="Detalle.rpt"><![CDATA[%2]]></definicion>
  <formulas><formula nombre="empresa">Casa Vieja</formula></formulas>
  <fecha>2026-12-14T10:30:00.000</fecha>
  <filas consulta="" clave="">
    <fila><v t="i">7</v><v t="s">A-1</v></fila>
  </filas>
</reporte-guardado>
)")
                           .arg(QString::fromUtf8(kPrincipal), QString::fromUtf8(kSubreporte));
    QFile f(dir + QStringLiteral("v1.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(v1.toUtf8());
    f.close();
    const ReporteGuardado l = LeerReporteGuardado(f.fileName());
    EXPECT_TRUE(l.resultados.empty());
    EXPECT_EQ(l.formulas.value(QStringLiteral("empresa")), QStringLiteral("Casa Vieja"));
    MotorReporte::Instancia().ExportarGuardado(f.fileName(), dir + QStringLiteral("v1.pdf"), TipoPdf);
    const QString t = TextoGuardado(dir + QStringLiteral("v1.pdf"));
    for (const char* s : {"Empresa Casa Vieja ok", "Fila 7: A-1 ok"})
        EXPECT_TRUE(t.contains(QLatin1String(s))) << s << "\n" << t.toStdString();
}
