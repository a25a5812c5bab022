// What the print tests share: a company database, the configuration with two
// decimals, this machine's workstation section, a folder of the test's own as
// the program's folder (the QR images of the print data are written there),
// the operator's messages kept and accepted, and the report object on the
// report engine with the forms of a folder; the demo data on demand. The
// process's state goes back when the test ends (BaseProceso).
#pragma once

#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Moneda.h"
#include "library/base/Regional.h"
#include "library/datos/TextoSQL.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"
#include "tests/support/BaseConEsquema.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

namespace prueba {

// The tax breakdown a form of the letter A prints, read from a PDF's text
// with its blanks collapsed: each line beside the total ("Subtotal neto
// 20.510,00", "IVA 21% 4.307,10", "IVA recargo 10,5% 2.153,55", "Impuestos
// internos 300,00"), their sum and the total.
struct DesgloseImpreso {
    QStringList lineas;
    lumbra::Moneda suma, total;
    bool hayTotal = false;
};
inline DesgloseImpreso LeerDesglose(const QString& texto) {
    static const QRegularExpression linea(QStringLiteral(
        "(Subtotal neto|IVA(?: recargo)? \\d+(?:,\\d+)?%|Impuestos internos) (\\d{1,3}(?:\\.\\d{3})*,\\d\\d)"));
    static const QRegularExpression total(QStringLiteral("TOTAL (\\d{1,3}(?:\\.\\d{3})*,\\d\\d)"));
    DesgloseImpreso r;
    for (auto it = linea.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r.lineas << m.captured(0);
        r.suma += lumbra::ValorMoneda(m.captured(2));
    }
    const QRegularExpressionMatch t = total.match(texto);
    r.hayTotal = t.hasMatch();
    if (r.hayTotal) r.total = lumbra::ValorMoneda(t.captured(1));
    return r;
}

class BaseImpresion : public BaseProcesoCon<lumbra::Motor> {
protected:
    // From SetUp: `prefijo` names the test's folder, `formularios` is the
    // report object's folder.
    void PrepararImpresion(const QString& prefijo, const QString& formularios) {
        lumbra::ConfiguracionGlobal = lumbra::TipoConfiguracionGlobal{};
        lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
        lumbra::SeccionEquipo = lumbra::ArmarSeccionEquipo();
        carpeta_ = CarpetaTemporalPrueba() + prefijo + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(carpeta_);
        lumbra::RutaPrograma = carpeta_;
        ConectarNueva();
        if (::testing::Test::HasFatalFailure()) return;
        lumbra::EstablecerFuncionMensaje([this](const QString& t, int, const QString&) {
            mensajes.append(t);
            return lumbra::RespuestaAceptar;
        });
        lumbra::reporte::clsReporte& r = lumbra::reporte::Reporte();
        r.Reiniciar();
        r.EstablecerMotor(nullptr);
        r.Ruta = formularios;
    }

    // The main connection on a new database of the test's engine with the
    // company schema.
    void ConectarNueva() {
        lumbra::clsDatos& d = lumbra::Datos();
        if (d.Conectado()) d.Desconectar();
        ConectarBaseConEsquema(d, GetParam());
    }

    // The demo data with `ordenes` work orders, on the new database.
    static void CargarDemo(long ordenes) {
        lumbra::db::OpcionesDemo op;
        op.ordenes = ordenes;
        ASSERT_NO_THROW(lumbra::db::GenerarDemo(lumbra::Datos(), op));
    }

    // A "PDF:" printer writing into `subcarpeta` of the test's folder, named
    // by this workstation's print settings for a type and letter (any row
    // of theirs before replaced); gives the folder.
    QString ImpresoraPdf(const QString& tc, const QString& letra, const QString& subcarpeta) {
        const QString carpeta = carpeta_ + QLatin1Char('/') + subcarpeta + QLatin1Char('/');
        QDir().mkpath(carpeta);
        lumbra::Datos().Ejecutar(
            QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE WHERE TC = '%1' AND LETRA = '%2'").arg(tc, letra));
        lumbra::Datos().Ejecutar(
            QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, "
                           "DestinoDefault) VALUES ('%1', '%2', %3, 'PDF:%4|', 1, 'Impresora')")
                .arg(tc, letra, lumbra::LiteralSQL(lumbra::ClaveEquipo()), carpeta));
        return carpeta;
    }

    QStringList mensajes;
    QString carpeta_;
};

}  // namespace prueba
