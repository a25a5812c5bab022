/*
 * Builds one small frameless tool window, kept above other windows, with a bold title and two
 * centred text lines, and drives it through show, update and hide calls. Crear makes the widgets
 * on the first Mostrar or Actualizar, so Visible and the text getters answer false or empty before
 * then. The QPointer members become null if Qt deletes the window, and the next call then builds
 * it again.
 */
#include "library/ui/clsEspera.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace lumbra {

// A function-local static: built on the first call and destroyed at process exit, which the
// destructor allows for.
clsEspera& Espera() {
    static clsEspera e;
    return e;
}

clsEspera::~clsEspera() {
    // At process end the application may already be gone; a widget must not
    // be deleted after it.
    if (QCoreApplication::instance() && ventana_) delete ventana_.data();
}

void clsEspera::Crear() {
    // The labels are children of the window, so when the window is gone they are gone too and all
    // are rebuilt together.
    if (ventana_) return;
    auto* v = new QFrame(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    v->setObjectName(QStringLiteral("clsEspera"));
    v->setFrameShape(QFrame::Box);
    // Showing the window does not take the focus from the window the operator is typing in.
    v->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* capa = new QVBoxLayout(v);
    capa->setContentsMargins(18, 12, 18, 12);
    titulo_ = new QLabel(v);
    QFont f = titulo_->font();
    f.setBold(true);
    titulo_->setFont(f);
    linea1_ = new QLabel(v);
    linea2_ = new QLabel(v);
    for (QLabel* l : {titulo_.data(), linea1_.data(), linea2_.data()}) {
        l->setAlignment(Qt::AlignCenter);
        capa->addWidget(l);
    }
    v->setMinimumWidth(280);
    ventana_ = v;
}

void clsEspera::Mostrar(const QString& titulo, int) {
    Crear();
    titulo_->setText(titulo);
    // Lines left over from an earlier wait are cleared, so only the new title shows.
    linea1_->clear();
    linea2_->clear();
    ventana_->setWindowTitle(titulo);
    ventana_->adjustSize();
    if (QWidget* activa = QApplication::activeWindow()) {
        const QRect r = activa->frameGeometry();
        // Centres over the active window: a frame centred at (500,400) and a wait rect centred at
        // (140,40) put the top-left at (360,360).
        ventana_->move(r.center() - ventana_->rect().center());
    }
    ventana_->show();
    ventana_->raise();
    // Paints at once instead of waiting for the event loop, which a long load may not reach for a
    // while.
    ventana_->repaint();
}

void clsEspera::Actualizar(int, const QString& titulo, const QString& linea1, const QString& linea2) {
    Crear();
    titulo_->setText(titulo);
    linea1_->setText(linea1);
    linea2_->setText(linea2);
    if (!ventana_->isVisible()) ventana_->show();
    ventana_->repaint();
}

void clsEspera::Cerrar() {
    if (ventana_) ventana_->hide();
}

bool clsEspera::Visible() const { return ventana_ && ventana_->isVisible(); }
QString clsEspera::Titulo() const { return titulo_ ? titulo_->text() : QString(); }
QString clsEspera::Linea1() const { return linea1_ ? linea1_->text() : QString(); }
QString clsEspera::Linea2() const { return linea2_ ? linea2_->text() : QString(); }

}  // namespace lumbra
