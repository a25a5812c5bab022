// Takes the X clipboard and the primary selection with the text read from its
// standard input (UTF-8, to its end), writes "listo" on its standard output
// once it owns them, and holds them until it is ended. Given "--arrastre X Y
// W H", it also shows a window at that place of the screen, shown before
// "listo", from which a press of the mouse's left button drags the text.
#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void Listo() {
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
}

// A window the text is dragged from, as from another program's field.
class Origen : public QRasterWindow {
public:
    explicit Origen(const QString& texto) : texto_(texto) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::yellow); }
    void exposeEvent(QExposeEvent* e) override {
        QRasterWindow::exposeEvent(e);
        if (isExposed() && !visto_) {
            visto_ = true;
            Listo();
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        auto* datos = new QMimeData;
        datos->setText(texto_);
        // The drag stays, a child of the window: the program it is dropped
        // on asks for the text once the drop is over.
        auto* arrastre = new QDrag(this);
        arrastre->setMimeData(datos);
        arrastre->exec(Qt::CopyAction);
    }

private:
    QString texto_;
    bool visto_ = false;
};

}  // namespace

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
    std::unique_ptr<Origen> origen;
    const QStringList argumentos = app.arguments();
    const qsizetype a = argumentos.indexOf(QStringLiteral("--arrastre"));
    if (a >= 0 && a + 4 < argumentos.size()) {
        origen = std::make_unique<Origen>(texto);
        origen->setFlags(Qt::Window | Qt::FramelessWindowHint);
        origen->setGeometry(argumentos[a + 1].toInt(), argumentos[a + 2].toInt(), argumentos[a + 3].toInt(),
                            argumentos[a + 4].toInt());
        origen->show();
    } else {
        QTimer::singleShot(0, [] { Listo(); });
    }
    return app.exec();
}
