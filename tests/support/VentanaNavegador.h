// A window with a browser under its toolbar, in window tests: its find-text
// dialog used as a person uses it (the toolbar button opens it, a text is
// typed into its box and Enter ends it), the page's first link followed with
// the keyboard, its toolbar whole, and its layout when resized.
#pragma once

#include "library/navegador/Navegador.h"
#include "tests/support/esperar.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace prueba {

// Every button of the toolbar shows whole inside it, and no overflow button
// hides any of them.
inline void BarraEntera(QToolBar* barra) {
    for (QAction* a : barra->actions()) {
        QWidget* boton = barra->widgetForAction(a);
        ASSERT_NE(boton, nullptr) << a->objectName().toStdString();
        EXPECT_TRUE(boton->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(barra->rect().contains(boton->geometry())) << a->objectName().toStdString();
    }
    for (QWidget* extension : barra->findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        EXPECT_FALSE(extension->isVisible());
}

// Opens the find dialog of window `w` with its toolbar button; null when it
// does not show.
template <class Ventana>
lumbra::DialogoBuscarTexto* AbrirBuscarTexto(Ventana& w) {
    QTest::mouseClick(w.Toolbar1()->widgetForAction(w.Boton("BUSCAR_TEXTO")), Qt::LeftButton);
    auto* n = w.wbExplorer();
    if (!Esperar([n] { return n->DialogoBuscar() && n->DialogoBuscar()->isVisible(); })) return nullptr;
    return n->DialogoBuscar();
}

// Types `texto` after what the dialog's box holds and presses Enter; true
// when the search has ended.
inline bool BuscarEnDialogo(lumbra::DialogoBuscarTexto* d, const QString& texto) {
    QSignalSpy terminada(d, &lumbra::DialogoBuscarTexto::BusquedaTerminada);
    QTest::keyClicks(d->Texto(), texto);
    QTest::keyClick(d->Texto(), Qt::Key_Return);
    return Esperar([&] { return terminada.count() > 0; });
}

// Tab to the page's first link and Enter, as a person with the keyboard,
// until `hecho`; repeated while another process on the X server takes the
// focus.
template <class Ventana>
void ActivarPrimerEnlace(Ventana& w, const std::function<bool()>& hecho) {
    for (int intento = 0; intento < 5 && !hecho(); ++intento) {
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::qWait(50);
        QWidget* pagina = w.wbExplorer()->Vista()->focusProxy();
        ASSERT_NE(pagina, nullptr);
        pagina->setFocus();
        QTest::qWait(50);
        QTest::keyClick(pagina, Qt::Key_Tab);
        QTest::qWait(200);
        QTest::keyClick(pagina, Qt::Key_Return);
        Esperar(hecho, 2000);
    }
}

// Resizes window `w` to `ancho` x `alto`: the browser takes the whole width
// and the height under the toolbar. Returns the browser's geometry.
template <class Ventana>
QRect RedimensionarNavegador(Ventana& w, int ancho, int alto) {
    w.resize(ancho, alto);
    QTest::qWait(50);
    const QRect g = w.wbExplorer()->geometry();
    EXPECT_EQ(g.left(), 0);
    EXPECT_EQ(g.width(), ancho);
    EXPECT_EQ(g.bottom(), alto - 1);
    EXPECT_GT(g.top(), w.Toolbar1()->geometry().bottom());
    return g;
}

}  // namespace prueba
