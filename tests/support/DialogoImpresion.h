// The system's print dialog in window tests, used as an operator uses it:
// once it shows, "print to file" is chosen, its file name typed into the
// dialog's own box, the copies typed after opening its options, and the
// dialog accepted (or cancelled) through its own API.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace prueba {

// Runs `accion` on the print dialog as soon as it is the active modal
// window; gives up after `intentos` tries of 50 ms.
inline void AlAbrirseDialogoImpresion(std::function<void(QPrintDialog*)> accion, int intentos = 2400) {
    auto intento = std::make_shared<std::function<void(int)>>();
    *intento = [accion, intento](int quedan) {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            accion(d);
            return;
        }
        if (quedan > 0) QTimer::singleShot(50, [intento, quedan] { (*intento)(quedan - 1); });
    };
    QTimer::singleShot(50, [intento, intentos] { (*intento)(intentos); });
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
