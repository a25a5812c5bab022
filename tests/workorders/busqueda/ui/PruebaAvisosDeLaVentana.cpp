// What the work-order window tells the operator when a search or an export
// cannot go on, driven as a person drives it: a number that does not fit in
// the branch or number box, answered in the frame's error box with each of
// its buttons, and "&Exportar Excel" without a work folder. Every box shown
// says something, and nothing is sent or written that should not be.
#include "workorders/ui/FrmLumbra.h"

#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/EntornoGuardado.h"
#include "tests/support/Legible.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "tests/workorders/busqueda/ui/ApoyoLumbra.h"
#include "workorders/busqueda/Carga.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

using namespace lumbra;

namespace {

using prueba::Esperar;

class AvisosDeLaVentana : public prueba_lumbra::VentanaSobreDemo {
protected:
    void SetUp() override {
        AbrirDemo(QStringLiteral("demo-avisos"), 24);
        if (HasFatalFailure()) return;
        // The frame's own message boxes, which the operator answers.
        InstalarDialogosFrame();
    }

    // F2 pressed in the first box, as the operator searches, until the load
    // is over.
    void Buscar() {
        QLineEdit* primera = prueba_lumbra::Caja(*v, "Sucursal_desde");
        ASSERT_TRUE(prueba_lumbra::Enfocar(*v, primera));
        QTest::keyClick(primera, Qt::Key_F2);
        ASSERT_TRUE(Esperar([] { return !CargaEnCurso(); }));
    }

    // A box emptied as a person does it: its text selected, then Delete
    // (with the text the keyboard gives it).
    void Vaciar(QLineEdit* caja) {
        ASSERT_TRUE(prueba_lumbra::Enfocar(*v, caja));
        QTest::keyClick(caja, Qt::Key_End);
        QTest::keyClick(caja, Qt::Key_Home, Qt::ShiftModifier);
        prueba::PulsarComoX(caja, Qt::Key_Delete);
        ASSERT_TRUE(caja->text().isEmpty());
    }

    // What the window shows once a search has ended.
    QStringList Estado() const {
        QStringList e = prueba_lumbra::TextoGrilla(*v->MSFlexGrid1->Grilla());
        e << QStringLiteral("estado: ") + v->LblEstado->text()
          << QStringLiteral("abortar visible: ") + QString::number(v->CmdAbort->isVisible());
        return e;
    }

    prueba::TrazaSql traza_;
};

// A number that does not fit, typed or pasted into the branch or the number
// box, then F2: the frame's error box tells the overflow. Whatever the
// operator answers ("&Abortar"; "&Reintentar", then "&Abortar"; "&Ignorar"),
// the search ends there, as after "&Abortar": no other box (none empty),
// nothing sent to the database, the window as "&Abortar" leaves it.
TEST_P(AvisosDeLaVentana, ElDesbordamientoDelNumeroTerminaLaBusquedaConCualquierRespuesta) {
    const QString error = QStringLiteral("Ha ocurrido el Siguiente Error (6) Desbordamiento");
    const struct {
        const char* nombre;
        QString texto;
        bool pegado;
    } entradas[] = {
        {"10,000 nines pasted", QString(10000, QLatin1Char('9')), true},
        {"twenty digits typed", QStringLiteral("12345678901234567890"), false},
    };
    const struct {
        const char* nombre;
        std::deque<QString> respuestas;
    } respuestas[] = {
        {"abort", {QStringLiteral("&Abortar")}},
        {"retry, then abort", {QStringLiteral("&Reintentar"), QStringLiteral("&Abortar")}},
        {"ignore", {QStringLiteral("&Ignorar")}},
    };
    for (const char* campo : {"Sucursal_desde", "Nro_desde"}) {
        for (const auto& entrada : entradas) {
            QStringList trasAbortar;
            for (const auto& respuesta : respuestas) {
                SCOPED_TRACE(std::string(campo) + ", " + entrada.nombre + ", " + respuesta.nombre);
                // A search that worked, first: its grid is what stays.
                ASSERT_NO_FATAL_FAILURE(Buscar());
                QLineEdit* caja = prueba_lumbra::Caja(*v, campo);
                ASSERT_NE(caja, nullptr);
                ASSERT_NO_FATAL_FAILURE(Vaciar(caja));
                if (entrada.pegado) {
                    QApplication::clipboard()->setText(entrada.texto);
                    QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
                } else {
                    QTest::keyClicks(caja, entrada.texto);
                }
                ASSERT_FALSE(caja->text().isEmpty());
                traza_.Nuevas();
                const QStringList grillaAntes = prueba_lumbra::TextoGrilla(*v->MSFlexGrid1->Grilla());
                QStringList vistos;
                {
                    prueba_lumbra::Operador operador(respuesta.respuestas);
                    ASSERT_TRUE(prueba_lumbra::Enfocar(*v, caja));
                    QTest::keyClick(caja, Qt::Key_F2);
                    ASSERT_TRUE(Esperar([] { return !CargaEnCurso(); }));
                    prueba::Pausa(200);  // a box that would follow
                    vistos = operador.vistos;
                }
                ASSERT_EQ(vistos.size(), int(respuesta.respuestas.size()))
                    << vistos.join(QLatin1Char('\n')).toStdString();
                for (const QString& visto : vistos)
                    EXPECT_TRUE(visto.endsWith(QLatin1Char('|') + error)) << visto.toStdString();
                EXPECT_TRUE(traza_.Nuevas().isEmpty());
                EXPECT_EQ(prueba_lumbra::TextoGrilla(*v->MSFlexGrid1->Grilla()), grillaAntes);
                EXPECT_TRUE(v->isVisible());
                if (trasAbortar.isEmpty())
                    trasAbortar = Estado();
                else
                    EXPECT_EQ(Estado(), trasAbortar);
                ASSERT_NO_FATAL_FAILURE(Vaciar(caja));
            }
        }
    }
}

// "&Exportar Excel" clicked without a work folder (the folder named cannot be
// made: a plain file stands where its parent should be): the operator is told
// so, with the frame's message for the work folder, and no workbook is
// written anywhere: not in the current folder, nor in the temporary folder.
TEST_P(AvisosDeLaVentana, ExportarSinCarpetaDeTrabajoLoDiceYNoEscribeNada) {
    ASSERT_NO_FATAL_FAILURE(Buscar());
    ASSERT_GT(v->MSFlexGrid1->Grilla()->Rows(), 3);
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString actual = raiz.filePath(QStringLiteral("actual"));
    ASSERT_TRUE(QDir().mkpath(actual));
    {
        QFile f(raiz.filePath(QStringLiteral("lumbra")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString trabajo = raiz.filePath(QStringLiteral("lumbra/tmp"));
    prueba::EntornoGuardado entorno;
    entorno.Fijar("LUMBRA_CARPETA_TRABAJO", trabajo);
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(actual);
    const QStringList libros{QStringLiteral("Lumbra_*")};
    const QStringList temporalesAntes = QDir(QDir::tempPath()).entryList(libros, QDir::Files);

    QStringList vistos;
    {
        prueba_lumbra::Operador operador;
        v->activateWindow();
        QApplication::setActiveWindow(v);
        QTest::mouseClick(v->CmdExpExcel, Qt::LeftButton);
        Esperar([&] { return !operador.vistos.isEmpty(); }, 10000);
        prueba::Pausa(200);
        vistos = operador.vistos;
    }
    QDir::setCurrent(anterior);
    EXPECT_EQ(vistos,
              QStringList{QStringLiteral("Exportar a Excel|No se pudo exportar la grilla a Excel.\n"
                                         "No se pudo usar la carpeta de trabajo: No se puede crear la carpeta de "
                                         "trabajo \"%1\"")
                              .arg(trabajo)});
    EXPECT_EQ(prueba::ContenidoCarpeta(actual), QStringList());
    EXPECT_EQ(prueba::ContenidoCarpeta(raiz.path()), (QStringList{QStringLiteral("actual"), QStringLiteral("lumbra")}));
    EXPECT_EQ(QDir(QDir::tempPath()).entryList(libros, QDir::Files), temporalesAntes);
}

INSTANTIATE_TEST_SUITE_P(Motores, AvisosDeLaVentana, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
