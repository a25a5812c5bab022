#include "tests/accounting/diferencias/ApoyoDiferencias.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"

namespace apoyo {

void BaseDiferencias::SetUp() {
    lumbra::RestablecerRegional();
    ConectarConEsquema(GetParam());
    lumbra::UsuarioLogeado = QStringLiteral("ana");
    lumbra::Caja = QStringLiteral("1");
    lumbra::ConfiguracionGlobal.SS_BloqueoActivo = false;
    lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    lumbra::clsDatos::SetManejadorError([this](const lumbra::ErrorLibreria& e, int, const QString& rutina) {
        reportes_.append(ReporteDif{e.Numero, rutina});
        if (respuestasReporte_.empty()) return 3;
        const int r = respuestasReporte_.front();
        respuestasReporte_.pop_front();
        return r;
    });
}

void BaseDiferencias::TearDown() { lumbra::clsDatos::SetManejadorError(nullptr); }

QString BaseDiferencias::T(const QString& texto) {
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString BaseDiferencias::TN(const QString& texto) { return texto.isEmpty() ? QStringLiteral("NULL") : T(texto); }

void BaseDiferencias::InsertarAsiento(const FilaAsiento& f) {
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC,SUCURSAL,NUMERO,LETRA,SECUENCIA,CUENTA,[DEBE-HABER],IMPORTE,"
                            "CabImporte,FECHA,MES_OPERATIVO,[NUMERO ASIENTO],PERIODO,Tc_Origen,Cpte_Origen,CabCuenta,"
                            "CabNombre,Estado,conciliado,NroCAI,IdMotivo) VALUES (") +
             T(f.tc) + QLatin1Char(',') + T(f.sucursal) + QLatin1Char(',') + T(f.numero) + QLatin1Char(',') +
             T(f.letra) + QLatin1Char(',') + QString::number(f.secuencia) + QLatin1Char(',') + T(f.cuenta) +
             QLatin1Char(',') + T(f.lado) + QLatin1Char(',') + f.importe + QLatin1Char(',') + f.importe +
             QLatin1Char(',') + T(f.fecha) + QStringLiteral(",3,") + QString::number(f.asiento) +
             QStringLiteral(",2026,") + T(f.tcOrigen) + QLatin1Char(',') + T(f.cpteOrigen) + QLatin1Char(',') +
             TN(f.cabCuenta) + QLatin1Char(',') + TN(f.cabNombre) + QLatin1Char(',') +
             (f.estado.isEmpty() ? QStringLiteral("NULL") : f.estado) + QLatin1Char(',') + f.conciliado +
             QLatin1Char(',') + TN(f.nroCai) + QLatin1Char(',') + TN(f.idMotivo) + QLatin1Char(')'));
}

void BaseDiferencias::InsertarAplicacion(const QString& cuenta, const QString& sucursal, const QString& numero,
                                         const QString& letra) {
    Ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,SUCURSAL_ORIGEN,"
                            "NUMERO_ORIGEN,LETRA_ORIGEN,IMPORTE) VALUES (") +
             T(cuenta) + QStringLiteral(",'NCPE',") + T(sucursal) + QLatin1Char(',') + T(numero) + QLatin1Char(',') +
             T(letra) + QStringLiteral(",'FCC','0002','00001234','A',100)"));
}

}  // namespace apoyo
