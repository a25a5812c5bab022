// Takes the X clipboard and the primary selection with the text read from its
// standard input (UTF-8, to its end), writes "listo" on its standard output
// once it owns them, and holds them until it is ended.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly)) return 2;
    const QString texto = QString::fromUtf8(entrada.readAll());
    entrada.close();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->setText(texto, QClipboard::Clipboard);
    if (portapapeles->supportsSelection()) portapapeles->setText(texto, QClipboard::Selection);
    QTimer::singleShot(0, [] {
        std::fputs("listo\n", stdout);
        std::fflush(stdout);
    });
    return app.exec();
}
