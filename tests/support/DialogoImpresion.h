// The system's print dialog in window tests, used as an operator uses it:
// once it shows, "print to file" is chosen, its file name typed into the
// dialog's own box, the copies typed after opening its options, and the
// dialog accepted (or cancelled) through its own API; and the print preview,
// looked at and closed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace prueba {

// Runs `accion` on a dialog of type D as soon as it is the active modal
// window; gives up after `intentos` tries of 50 ms.
template <class D>
void AlAbrirseDialogo(std::function<void(D*)> accion, int intentos = 2400) {
    auto intento = std::make_shared<std::function<void(int)>>();
    *intento = [accion, intento](int quedan) {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            accion(d);
            return;
        }
        if (quedan > 0) QTimer::singleShot(50, [intento, quedan] { (*intento)(quedan - 1); });
    };
    QTimer::singleShot(50, [intento, intentos] { (*intento)(intentos); });
}

// The same for the print dialog.
inline void AlAbrirseDialogoImpresion(std::function<void(QPrintDialog*)> accion, int intentos = 2400) {
    AlAbrirseDialogo<QPrintDialog>(std::move(accion), intentos);
}

// What the next print preview showed: whether it opened, and how many pages
// it rendered.
struct VistaPreliminarVista {
    bool vista = false;
    int paginas = -1;
};

// The next print preview is looked at and closed.
inline std::shared_ptr<VistaPreliminarVista> CerrarVistaPreliminar() {
    auto r = std::make_shared<VistaPreliminarVista>();
    AlAbrirseDialogo<QPrintPreviewDialog>([r](QPrintPreviewDialog* d) {
        r->vista = true;
        auto* w = d->findChild<QPrintPreviewWidget*>();
        r->paginas = w ? w->pageCount() : -1;
        d->reject();
    });
    return r;
}

// Types a text into a box of the dialog over what it holds.
inline void Teclear(QWidget* caja, const QString& texto) {
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Delete);
    QTest::keyClicks(caja, texto);
}

// The next print dialog prints to the PDF file `archivo`, `copias` copies.
inline void ImprimirAArchivoEnElDialogo(const QString& archivo, int copias = 1) {
    AlAbrirseDialogoImpresion([archivo, copias](QPrintDialog* d) {
        // The printer list: the file entry (the only one where the system
        // has no printer).
        if (auto* lista = d->findChild<QComboBox*>(QStringLiteral("printers"))) {
            for (int i = 0; i < lista->count(); ++i)
                if (lista->itemText(i).contains(QLatin1String("File"), Qt::CaseInsensitive) ||
                    lista->itemText(i).contains(QLatin1String("PDF"))) {
                    lista->setCurrentIndex(i);
                    break;
                }
        }
        if (copias != 1) {
            for (auto* b : d->findChildren<QAbstractButton*>())
                if (b->text().startsWith(QLatin1String("&Options"))) QTest::mouseClick(b, Qt::LeftButton);
            if (auto* c = d->findChild<QSpinBox*>(QStringLiteral("copies"))) Teclear(c, QString::number(copias));
        }
        if (auto* f = d->findChild<QLineEdit*>(QStringLiteral("filename"))) Teclear(f, archivo);
        d->accept();
    });
}

// The next print dialog is cancelled.
inline void CancelarDialogoImpresion() {
    AlAbrirseDialogoImpresion([](QPrintDialog* d) { d->reject(); });
}

}  // namespace prueba
