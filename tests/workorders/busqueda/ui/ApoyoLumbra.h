// What the tests of the search window share: the window on a demo database
// of each engine, and what they do as a person would before typing (find a
// filter box by its data field and put the keyboard focus in it).
#pragma once

#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"
#include "workorders/ui/FrmLumbra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <utility>

namespace prueba_lumbra {

// The grid's texts, a line a row (cells joined by "|"), to compare the grid
// before and after.
inline QStringList TextoGrilla(const lumbra::GrillaFlex& g) {
    QStringList filas;
    for (int f = 0; f < g.Rows(); ++f) {
        QStringList l;
        for (int c = 0; c < g.Cols(); ++c) l << g.TextMatrix(f, c);
        filas << l.join(QLatin1Char('|'));
    }
    return filas;
}

// The filter box whose data field is `campo` (any case); null when none is.
inline QLineEdit* Caja(const lumbra::FrmLumbra& v, const char* campo) {
    for (QLineEdit* c : v.TxtFields)
        if (c && c->property("DataField").toString().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

// The window made active and the focus put in `caja`, tried a few times (the
// window system may take a moment); true when the box has it.
inline bool Enfocar(lumbra::FrmLumbra& v, QLineEdit* caja) {
    for (int intento = 0; intento < 5 && QApplication::focusWidget() != caja; ++intento) {
        v.activateWindow();
        QApplication::setActiveWindow(&v);
        caja->setFocus();
        QTest::qWait(20);
    }
    return caja && QApplication::focusWidget() == caja;
}

// While alive, every message box that shows is read ("title|text") and
// answered through its own button, as the operator would: the next of
// `respuestas` (a button's text), else "Aceptar", else its first button.
class Operador {
public:
    explicit Operador(std::deque<QString> respuestas = {}) : respuestas_(std::move(respuestas)) {
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* caja = qobject_cast<QMessageBox*>(w);
                if (!caja || !caja->isVisible() || caja->property("leida").toBool()) continue;
                caja->setProperty("leida", true);
                vistos << caja->windowTitle() + QLatin1Char('|') + caja->text();
                QString boton = QStringLiteral("Aceptar");
                if (!respuestas_.empty()) {
                    boton = respuestas_.front();
                    respuestas_.pop_front();
                }
                for (QAbstractButton* b : caja->buttons())
                    if (b->text() == boton) return b->click();
                caja->buttons().value(0)->click();
            }
        });
        reloj_.start(20);
    }
    QStringList vistos;

private:
    std::deque<QString> respuestas_;
    QTimer reloj_;
};

// The window as the program opens it, but for the status bar and the icon,
// which need the suite's settings.
class VentanaDemo : public lumbra::FrmLumbra {
protected:
    void PasoConfigurarBarraEstado() override {}
    void PasoAsignarIcono() override {}
};

// A test over both engines of the window on a demo database: Abrir connects
// to a copy of the database that `preparar` makes once per test program
// (under `clave`) and loads and shows the window.
class VentanaSobreDemo : public prueba::BaseProcesoCon<lumbra::Motor> {
protected:
    void Abrir(const QString& clave, const std::function<void(lumbra::clsDatos&)>& preparar) {
        lumbra::RestablecerRegional();
        lumbra::db::RegistrarProcedimientos();
        lumbra::clsDatos& d = lumbra::Datos();
        if (d.Conectado()) d.Desconectar();
        prueba::ConectarBasePreparada(d, GetParam(), clave, preparar);
        if (HasFatalFailure()) return;
        conexion_ = lumbra::EstablecerConexionVentana([] {});
        v = new VentanaDemo;
        v->Cargar();
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    }
    // Abrir on the demo database with `ordenes` work orders.
    void AbrirDemo(const QString& clave, int ordenes) {
        Abrir(clave, [ordenes](lumbra::clsDatos& b) {
            lumbra::db::CrearEsquema(b);
            lumbra::db::OpcionesDemo op;
            op.ordenes = ordenes;
            lumbra::db::GenerarDemo(b, op);
        });
    }
    void TearDown() override {
        delete v.data();
        lumbra::EstablecerConexionVentana(conexion_);
        if (lumbra::Datos().Conectado()) lumbra::Datos().Desconectar();
    }

    QPointer<VentanaDemo> v;
    lumbra::FuncionConectarVentana conexion_;
};

}  // namespace prueba_lumbra
