// What the print-data and receipt fixtures share: a company database with
// the configuration of two decimals and this machine's workstation section,
// the operator's messages kept (and answered `respuestaMensaje`), the
// statement trace, the writer of configuration keys and a refusing trigger.
#pragma once

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "tests/support/BaseEmpresa.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba {

// The database of the main connection, on `motor`, refuses with the error
// `error` every row of AUX_MV_CPTE whose `columna` is `valor` (a trigger of
// the test's database, in place of an earlier one).
inline void RechazarFilasImpresion(lumbra::Motor motor, const QString& columna, const QString& valor,
                                   const QString& error) {
    QSqlQuery q(lumbra::Datos().BaseQt());
    const QStringList ddl =
        motor == lumbra::Motor::SQLite
            ? QStringList{QStringLiteral("DROP TRIGGER IF EXISTS rechazo"),
                          QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.%1 = %2 "
                                         "BEGIN SELECT RAISE(ABORT, %3); END")
                              .arg(columna, Lit(valor), Lit(error))}
            : QStringList{QStringLiteral("DROP TRIGGER IF EXISTS rechazo ON aux_mv_cpte"),
                          QStringLiteral("DROP FUNCTION IF EXISTS rechazo()"),
                          QStringLiteral("CREATE FUNCTION rechazo() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                         "IF NEW.%1 = %2 THEN RAISE EXCEPTION %3; END IF; RETURN NEW; END $$")
                              .arg(columna.toLower(), Lit(valor), Lit(error)),
                          QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON aux_mv_cpte FOR EACH ROW EXECUTE "
                                         "FUNCTION rechazo()")};
    for (const QString& sql : ddl) ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
}

class BaseAuxiliar : public BaseEmpresa {
protected:
    void SetUp() override {
        BaseEmpresa::SetUp();
        lumbra::ConfiguracionGlobal = lumbra::TipoConfiguracionGlobal{};
        lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
        lumbra::SeccionEquipo = lumbra::ArmarSeccionEquipo();
        if (HasFatalFailure()) return;
        AtenderMensajes();
        TrazarSentencias();
    }

    // The key's TA_CONFIGURACION row, written again with `valor`.
    static void Config(const QString& clave, const QString& valor) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + Lit(clave));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (") + Lit(clave) +
                 QLatin1Char(',') + Lit(valor) + QLatin1Char(')'));
    }

    // The database refuses, with the error `error`, every row of AUX_MV_CPTE
    // whose `columna` is `valor` (RechazarFilasImpresion).
    void RechazarFilas(const QString& columna, const QString& valor, const QString& error) {
        RechazarFilasImpresion(GetParam(), columna, valor, error);
    }
};

}  // namespace prueba
