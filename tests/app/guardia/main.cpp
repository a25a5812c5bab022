// The programs' start (application object, start-up wiring) with one dialog
// "Guardia de eventos" whose button "Lanzar" throws the overflow from its
// slot, as a handler that lets a fault escape would; Esc closes the dialog
// and ends the program.
#include "app/programa/Aplicacion.h"
#include "app/programa/Programa.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

int main(int argc, char** argv) {
    lumbra::PrepararProceso();
    lumbra::AplicacionLumbra app(argc, argv);
    lumbra::InstalarPrograma();

    QDialog ventana;
    ventana.setWindowTitle(QStringLiteral("Guardia de eventos"));
    auto* lanzar = new QPushButton(QStringLiteral("Lanzar"), &ventana);
    QObject::connect(lanzar, &QPushButton::clicked, [] { throw std::overflow_error("Desbordamiento"); });
    auto* caja = new QVBoxLayout(&ventana);
    caja->addWidget(lanzar);
    ventana.resize(300, 120);
    ventana.show();
    lanzar->setFocus();
    return app.exec();
}
