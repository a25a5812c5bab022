// The small wait window shown during long loads. It is modeless and stays on
// top of the active window; the caller keeps pumping events itself. One
// object for the process (Espera()).
#pragma once

#include <QPointer>
#include <QString>

class QWidget;
class QLabel;

namespace lumbra {

class clsEspera {
public:
    ~clsEspera();
    // Shows the window with a title; the second argument of the suite's call
    // (a flag) is accepted and ignored.
    void Mostrar(const QString& titulo, int opcion = 0);
    // Changes the texts and repaints at once: the title, a first line and a
    // second line (omitted lines are emptied). Shows the window when hidden.
    void Actualizar(int opcion, const QString& titulo, const QString& linea1 = QString(),
                    const QString& linea2 = QString());
    void Cerrar();
    bool Visible() const;
    // The texts shown (for tests).
    QString Titulo() const;
    QString Linea1() const;
    QString Linea2() const;

private:
    void Crear();
    QPointer<QWidget> ventana_;
    QPointer<QLabel> titulo_, linea1_, linea2_;
};

clsEspera& Espera();

}  // namespace lumbra
