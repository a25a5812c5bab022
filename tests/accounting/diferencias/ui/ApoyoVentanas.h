// The start of the difference window tests: a private work folder, the
// company database with a small demo (24 work orders), the period 2026 with
// two decimals, the user ADMIN, and the windows opened without the start-up
// connection. What it changes of the process goes back with the test
// (BaseProceso).
#pragma once

#include "db/Demo.h"
#include "frame/ConectarBase.h"
#include "frame/ConexionVentana.h"
#include "frame/Configuracion.h"
#include "library/datos/clsDatos.h"
#include "library/navegador/Navegador.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/DialogoImpresion.h"
#include "tests/support/esperar.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace apoyo {

inline void PrepararDemoDiferencias(lumbra::Motor motor) {
    static QTemporaryDir carpeta;
    qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.path().toUtf8());
    ConectarConEsquema(motor);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    lumbra::db::OpcionesDemo op;
    op.ordenes = 24;
    ASSERT_NO_THROW(lumbra::db::GenerarDemo(lumbra::Datos(), op));
    lumbra::ConfiguracionGlobal.PERIODO = 2026;
    lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    lumbra::UsuarioLogeado = QStringLiteral("ADMIN");
    lumbra::EstablecerConexionVentana([] {});
}

// Runs `accion` on the first visible modal window of class W once it shows.
// A check that failed inside the action may have left the window open:
// closed then, the test fails instead of waiting on it.
template <class W>
inline void AlAbrirse(std::function<void(W*)> accion) {
    prueba::AlAbrirseDialogo<W>([accion](W* w) {
        accion(w);
        if (::testing::Test::HasFailure() && w->isVisible()) w->close();
    });
}

// The middle of the link of the list page whose address holds all of
// `partes`, brought into sight first, in the coordinates of the widget that
// takes the page's clicks (`destino`); false when the page has no such link.
inline bool PuntoDeEnlace(lumbra::Navegador* navegador, const QStringList& partes, QWidget*& destino, QPoint& punto) {
    QWebEngineView* vista = navegador->Vista();
    QString condiciones;
    for (const QString& p : partes) condiciones += QStringLiteral(" && h.indexOf('%1') >= 0").arg(p);
    const QString js = QStringLiteral(
                           "(function(){var l=document.querySelectorAll('a');"
                           "for(var i=0;i<l.length;i++){var h=l[i].getAttribute('href')||'';if(true%1){"
                           "l[i].scrollIntoView({block:'center'});var r=l[i].getBoundingClientRect();"
                           "return [r.left+r.width/2,r.top+r.height/2];}}return null;})()")
                           .arg(condiciones);
    QVariant xy;
    bool listo = false;
    vista->page()->runJavaScript(js, QWebEngineScript::ApplicationWorld, [&](const QVariant& r) {
        xy = r;
        listo = true;
    });
    if (!prueba::Esperar([&] { return listo; }) || !xy.isValid()) return false;
    const QVariantList l = xy.toList();
    if (l.size() != 2) return false;
    prueba::Pausa(200);
    const qreal zoom = vista->zoomFactor();
    destino = vista->focusProxy() ? vista->focusProxy() : vista;
    punto = QPoint(qRound(l[0].toDouble() * zoom), qRound(l[1].toDouble() * zoom));
    return true;
}

// A mouse click on the link of the list page whose address holds all of
// `partes`, brought into sight first; false when the page has no such link.
inline bool ClicEnEnlace(lumbra::Navegador* navegador, const QStringList& partes) {
    QWidget* destino = nullptr;
    QPoint punto;
    if (!PuntoDeEnlace(navegador, partes, destino, punto)) return false;
    QTest::mouseClick(destino, Qt::LeftButton, {}, punto);
    return true;
}

}  // namespace apoyo
