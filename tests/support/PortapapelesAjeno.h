// The X clipboard held by another program (tests/support/portapapeles), as
// when the operator copies a cell of a spreadsheet: the text goes to the
// window under test through the X server, as a paste from another program
// does, not through the test's own clipboard object. The same program may
// offer the text to drag from a window of its own.
#pragma once

#include "tests/support/esperar.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba {

class PortapapelesAjeno {
public:
    // The program started with `texto`; the test fails when it does not take
    // the clipboard, or when this process does not then read `texto` there.
    // With a place of the screen (`arrastre`), the program shows a window
    // there from which a press of the left button drags the text (ArrastrarX).
    explicit PortapapelesAjeno(const QString& texto, QRect arrastre = QRect()) {
        QStringList argumentos;
        if (arrastre.isValid())
            argumentos << QStringLiteral("--arrastre") << QString::number(arrastre.x()) << QString::number(arrastre.y())
                       << QString::number(arrastre.width()) << QString::number(arrastre.height());
        p_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumbra-prueba-portapapeles"), argumentos);
        if (!p_.waitForStarted(10000)) {
            ADD_FAILURE() << "lumbra-prueba-portapapeles did not start";
            return;
        }
        p_.write(texto.toUtf8());
        p_.closeWriteChannel();
        bool listo = false;
        while (!listo && p_.waitForReadyRead(10000)) listo = p_.readAll().contains("listo");
        if (!listo) ADD_FAILURE() << "lumbra-prueba-portapapeles did not take the clipboard";
        // This process hears of the new owner through the X server.
        if (!Esperar([&] { return QApplication::clipboard()->text() == texto; }, 5000))
            ADD_FAILURE() << "the clipboard does not hold the text of the other program";
    }
    ~PortapapelesAjeno() {
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished(1000);
        }
    }
    Q_DISABLE_COPY(PortapapelesAjeno)

private:
    QProcess p_;
};

}  // namespace prueba
