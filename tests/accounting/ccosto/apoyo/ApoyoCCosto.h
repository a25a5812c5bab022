// Fixtures of the cost-centre tests: a company database with the suite's
// schema on each engine, the operator's messages, a scripted lookup list and
// a scripted distribution dialog.
#pragma once

#include "accounting/ccosto/ClsCCosto.h"
#include "accounting/ccosto/FrmConfirmaCCosto.h"
#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseEmpresa.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace prueba {

struct MensajeCCosto {
    QString texto;
    int estilo = 0;
    QString titulo;
};

// Regional defaults (decimal comma), two configured decimals, messages
// recorded, no dialog shown unless a test installs one.
class EntornoCCosto {
public:
    EntornoCCosto();
    ~EntornoCCosto();
    QList<MensajeCCosto> mensajes;

private:
    lumbra::FuncionMensaje anterior_;
    lumbra::MostrarConfirmaCCosto mostrarAnterior_;
    QString decimalesAnteriores_;
};

// A test over both engines with the company schema on the main connection
// and the master data below loaded.
class BaseCCosto : public BaseEmpresa {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the fixture adds before each test, once the master data is in
    // (SetUp calls it unless that failed).
    virtual void Preparar() {}

    // The master data every test starts with:
    //  TA_CCOSTO  A1 "Administracion", B2 "Ventas", C3 "Planta", T9 "Titulo" (Titulo = 1)
    //  MA_CUENTAS 5101 "Gastos generales" (own rows A1 60 / B2 40, asks confirmation),
    //             5102 "Fletes" (template 7), 5103 "Caja" (nothing),
    //             5104 "Sueldos" (USACCOSTOS = 1 only), 5105 "Varios" (CC_DIST '')
    //  MA_CUENTAS_CCDIST template '   7' "Reparto" "Fijo": A1 50, B2 50, flag set
    void CargarMaestros();

    std::unique_ptr<EntornoCCosto> entorno;
};

// Statements of a script (CR and LF removed, empty lines dropped).
QStringList Sentencias(const QString& script);

}  // namespace prueba
