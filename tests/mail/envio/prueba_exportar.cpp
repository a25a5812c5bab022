#include "frame/RegistraError.h"
#include "mail/envio/ExportarArchivo.h"
#include "tests/support/soporte.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

struct MotorFalso : MotorExportacion {
    QStringList* llamadas;
    QString falla;   // the call that fails
    explicit MotorFalso(QStringList* l, QString f) : llamadas(l), falla(std::move(f)) {}
    void Anotar(const QString& c) {
        llamadas->append(c);
        if (c.startsWith(falla) && !falla.isEmpty()) throw ErrorLibreria{-2147206429, QStringLiteral("Error al exportar"), QString()};
    }
    void AbrirReporte(const QString& a, int modo) override { Anotar(QStringLiteral("Abrir ") + a + QLatin1Char(' ') + QString::number(modo)); }
    void FormatoExportacion(long t) override { Anotar(QStringLiteral("Formato ") + QString::number(t)); }
    void ArchivoDestino(const QString& r) override { Anotar(QStringLiteral("Destino ") + r); }
    void TipoDestino(int t) override { Anotar(QStringLiteral("Tipo ") + QString::number(t)); }
    void Exportar(bool p) override { Anotar(QStringLiteral("Exportar ") + QString::number(p)); }
};

class Exportacion : public ::testing::Test {
protected:
    void SetUp() override {
        rpt = prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".RPT");
        QFile f(rpt);
        f.open(QIODevice::WriteOnly);
        f.write("rpt");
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
        EstablecerFabricaMotorExportacion([this, falla] { return std::make_unique<MotorFalso>(&llamadas, falla); });
    }
    QString rpt;
    QStringList avisos, llamadas;
    int respuesta = RespuestaAbortar;
};

}  // namespace

TEST_F(Exportacion, ExitoNoMuestraNada) {
    Motor(QString());
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("Abrir ") + rpt + QStringLiteral(" 1"), QStringLiteral("Formato 31"),
                                     QStringLiteral("Destino /x/a1.PDF"), QStringLiteral("Tipo 1"), QStringLiteral("Exportar 0")}));
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(Exportacion, ReporteFaltante) {
    Motor(QString());
    ExportarArchivo(QStringLiteral("/no/existe.RPT"), QStringLiteral("/x/a1.PDF"), 31);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Aviso al Operador!!!|64|No se encontr\u00f3 el Reporte: \r\n/no/existe.RPT")});
    EXPECT_TRUE(llamadas.isEmpty());
}

TEST_F(Exportacion, FallosConIgnorarYAbortar) {
    Motor(QStringLiteral("Formato"));
    respuesta = RespuestaIgnorar;
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    EXPECT_EQ(llamadas.size(), 5) << "Ignore goes on with the next steps";
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], QStringLiteral("ExportarArchivo|34|Ha ocurrido el siguiente error al intentar exportar el Archivo -2147206429 Error al exportar"));

    llamadas.clear();
    avisos.clear();
    respuesta = RespuestaAbortar;
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    EXPECT_EQ(llamadas.size(), 2) << "Abort returns at once";

    // No engine at all: every step fails alike and asks each time.
    EstablecerFabricaMotorExportacion(nullptr);
    avisos.clear();
    respuesta = RespuestaIgnorar;
    ExportarArchivo(rpt, QStringLiteral("/x/a1.PDF"), 31);
    EXPECT_EQ(avisos.size(), 6);
}
