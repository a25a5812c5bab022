// The date boxes of the search window as the operator types into them: a text
// that is no date, alone or beside a good one, is refused on F2 with the
// frame's date message, and nothing goes to the database; a date the regional
// settings read ("1/1/26") is searched as its whole form would be.
#include "workorders/ui/FrmLumbra.h"

#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"
#include "tests/workorders/busqueda/ui/ApoyoLumbra.h"
#include "workorders/busqueda/Carga.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumbra;

namespace {

class FechasDelFiltro : public prueba_lumbra::VentanaSobreDemo {
protected:
    void SetUp() override {
        AbrirDemo(QStringLiteral("demo-fechas"), 24);
        if (HasFatalFailure()) return;
        // The frame's own message box, which the operator answers.
        InstalarDialogosFrame();
    }

    // What one F2 did: the messages shown, the statements sent and the rows
    // the grid held before and holds afterwards.
    struct Busqueda {
        QStringList mensajes, sentencias, antes, filas;
    };

    // `valor` typed into `caja` (emptied first), F2 pressed there, and the box
    // emptied again.
    Busqueda F2Con(QLineEdit* caja, const QString& valor) {
        Busqueda b;
        EXPECT_TRUE(prueba_lumbra::Enfocar(*v, caja));
        caja->clear();
        QTest::keyClicks(caja, valor);
        EXPECT_EQ(caja->text(), valor);
        traza_.Nuevas();
        b.antes = Filas();
        {
            prueba_lumbra::Operador operador;
            QTest::keyClick(caja, Qt::Key_F2);
            EXPECT_FALSE(CargaEnCurso());
            b.mensajes = operador.vistos;
        }
        b.sentencias = traza_.Nuevas();
        b.filas = Filas();
        caja->clear();
        return b;
    }

    QStringList Filas() const { return prueba_lumbra::TextoGrilla(*v->MSFlexGrid1->Grilla()); }

    prueba::TrazaSql traza_;
};

// Every date box the search reads in each mode, by its data field, with the
// column its message names.
struct CajaFecha {
    const char* campo;
    const char* columna;
    bool desde;
};

TEST_P(FechasDelFiltro, CadaCajaDeFechaSeCompruebaSolaOEnPar) {
    const struct {
        bool tiempoRespuesta;
        std::vector<CajaFecha> cajas;
    } modos[] = {
        {false,
         {{"Fecha_desde", "Fecha", true},
          {"Fecha_Hasta", "Fecha", false},
          {"Vto_desde", "Vencimiento", true},
          {"Vto_Hasta", "Vencimiento", false},
          {"FhI_desde", "FECHAESTINICIO", true},
          {"FhI_Hasta", "FECHAESTINICIO", false},
          {"FhF_desde", "fechafinalizacion", true},
          {"FhF_Hasta", "fechafinalizacion", false},
          {"FhFac_desde", "FH_Factura", true},
          {"FhFac_Hasta", "FH_Factura", false}}},
        {true,
         {{"Fecha_desde", "OT_Fecha", true},
          {"Fecha_Hasta", "OT_Fecha", false},
          {"FhI_desde", "FechaInicioTarea", true},
          {"FhI_Hasta", "FechaInicioTarea", false},
          {"FhF_desde", "fechafinalizacion", true},
          {"FhF_Hasta", "fechafinalizacion", false},
          {"FhFac_desde", "Factura_Fecha", true},
          {"FhFac_Hasta", "Factura_Fecha", false}}},
    };
    // The texts typed, and whether the regional settings read each as a date.
    const struct {
        const char* texto;
        bool fecha;
    } valores[] = {
        {"32/12/2026", false}, {"29/02/2027", false}, {"00/01/2026", false}, {"1/1/26", true}, {"hoy", false}};
    const QString buena = QStringLiteral("01/01/2026");

    for (const auto& modo : modos) {
        SCOPED_TRACE(modo.tiempoRespuesta ? "tiempo de respuesta" : "ordenes");
        QTest::mouseClick(v->OptOpcion[modo.tiempoRespuesta ? 1 : 0], Qt::LeftButton);
        ASSERT_TRUE(v->OptOpcion[modo.tiempoRespuesta ? 1 : 0]->isChecked());
        // Every work order, to compare with.
        QLineEdit* primera = prueba_lumbra::Caja(*v, "Sucursal_desde");
        const Busqueda todas = F2Con(primera, QString());
        ASSERT_FALSE(todas.sentencias.isEmpty());
        ASSERT_GT(todas.filas.size(), 3);
        int acotadas = 0;

        for (const CajaFecha& c : modo.cajas) {
            SCOPED_TRACE(c.campo);
            QLineEdit* caja = prueba_lumbra::Caja(*v, c.campo);
            ASSERT_NE(caja, nullptr);
            ASSERT_TRUE(caja->isVisible());
            // The other bound of the pair holds a good date, or nothing.
            QLineEdit* par = nullptr;
            for (const CajaFecha& otra : modo.cajas)
                if (QLatin1String(otra.columna) == QLatin1String(c.columna) && otra.desde != c.desde)
                    par = prueba_lumbra::Caja(*v, otra.campo);
            ASSERT_NE(par, nullptr);
            for (const bool enPar : {false, true}) {
                SCOPED_TRACE(enPar ? "in a pair" : "alone");
                par->setText(enPar ? (c.desde ? QStringLiteral("31/12/2026") : QStringLiteral("01/01/2025"))
                                   : QString());
                for (const auto& valor : valores) {
                    SCOPED_TRACE(valor.texto);
                    const Busqueda b = F2Con(caja, QString::fromLatin1(valor.texto));
                    if (!valor.fecha) {
                        const QString mensaje = QStringLiteral("Aviso al Operador|Fecha %1 Incorrecta , Campo : %2")
                                                    .arg(c.desde ? "Desde" : "Hasta", c.columna);
                        EXPECT_EQ(b.mensajes, QStringList{mensaje});
                        EXPECT_TRUE(b.sentencias.isEmpty()) << b.sentencias.join(QLatin1Char('\n')).toStdString();
                        EXPECT_TRUE(b.filas == b.antes) << "the grid changed";
                        continue;
                    }
                    // A date: searched, and what it lists is what its whole
                    // form lists.
                    EXPECT_TRUE(b.mensajes.isEmpty()) << b.mensajes.join(QLatin1Char('\n')).toStdString();
                    EXPECT_FALSE(b.sentencias.isEmpty());
                    const Busqueda entera = F2Con(caja, buena);
                    EXPECT_TRUE(entera.mensajes.isEmpty()) << entera.mensajes.join(QLatin1Char('\n')).toStdString();
                    EXPECT_TRUE(b.filas == entera.filas)
                        << b.filas.size() << " rows listed, " << entera.filas.size() << " for " << buena.toStdString();
                    if (b.filas.size() > 3 && b.filas.size() < todas.filas.size()) ++acotadas;
                }
                par->clear();
            }
        }
        // The dates do filter: some searches list fewer work orders than all.
        EXPECT_GT(acotadas, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, FechasDelFiltro, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
