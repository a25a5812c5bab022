#include "library/ui/clsFormulario.h"

#include "library/base/Regional.h"
#include "library/base/TeclasVB.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>
#include <QVariant>

namespace lumbra {

clsFormulario& Formulario() {
    static clsFormulario f;
    return f;
}

QString clsFormulario::CampoDe(const QObject* control) {
    if (!control) return QString();
    return control->property("DataField").toString();
}

namespace {
bool Propiedad(const QWidget* w, const char* nombre) { return w && w->property(nombre).toBool(); }

// Text of the box outside its selection, and where the typed character goes.
void TextoSinSeleccion(const QWidget* control, QString& texto, int& cursor) {
    texto.clear();
    cursor = 0;
    if (auto* le = qobject_cast<const QLineEdit*>(control)) {
        texto = le->text();
        cursor = le->cursorPosition();
        if (le->hasSelectedText()) {
            const int ini = le->selectionStart();
            texto.remove(ini, le->selectedText().size());
            cursor = ini;
        }
    }
}
}  // namespace

bool clsFormulario::FiltrarTecla(QWidget* control, QChar& tecla) const {
    if (tecla.isNull()) return false;
    // Editing keys are not typed text: Backspace, Enter, Esc, the Ctrl
    // letters (Ctrl+A, Ctrl+X, Ctrl+Z) and Delete, whose text the X keyboard
    // gives as U+007F, pass every rule and edit the box as in any other.
    if (tecla.category() == QChar::Other_Control) return true;
    QString texto;
    int cursor = 0;
    TextoSinSeleccion(control, texto, cursor);

    const QVariant longitud = control ? control->property("Longitud") : QVariant();
    if (longitud.isValid() && longitud.toInt() > 0 && texto.size() >= longitud.toInt()) {
        tecla = QChar();
        return false;
    }
    if (Propiedad(control, "Entero")) {
        if (tecla.isDigit() && tecla.unicode() < 128) return true;
        tecla = QChar();
        return false;
    }
    if (Propiedad(control, "Numerico")) {
        const QChar dec = Regional().SeparadorDecimal;
        if (tecla.isDigit() && tecla.unicode() < 128) return true;
        if (tecla == QLatin1Char('-')) {
            if (cursor == 0 && !texto.contains(QLatin1Char('-'))) return true;
        } else if (tecla == QLatin1Char('.') || tecla == QLatin1Char(',') || tecla == dec) {
            if (!texto.contains(dec)) {
                tecla = dec;
                return true;
            }
        }
        tecla = QChar();
        return false;
    }
    if (Propiedad(control, "Mayusculas")) tecla = tecla.toUpper();
    return true;
}

bool clsFormulario::TextoAdmitido(const QWidget* control, const QString& texto) const {
    const QVariant longitud = control ? control->property("Longitud") : QVariant();
    if (longitud.isValid() && longitud.toInt() > 0 && texto.size() > longitud.toInt()) return false;
    if (Propiedad(control, "Entero")) return TextoNumeroAdmitido(texto, false, false);
    if (Propiedad(control, "Numerico")) return TextoNumeroAdmitido(texto);
    return true;
}

namespace {
// The box's own rule over every edit of its text.
class ValidadorFormulario : public QValidator {
public:
    explicit ValidadorFormulario(QLineEdit* caja) : QValidator(caja), caja_(caja) {}
    State validate(QString& texto, int&) const override {
        return Formulario().TextoAdmitido(caja_, texto) ? Acceptable : Invalid;
    }

private:
    QLineEdit* caja_;
};
}  // namespace

void clsFormulario::RechazarTextoNoAdmitido(QLineEdit* caja) const {
    if (caja) caja->setValidator(new ValidadorFormulario(caja));
}

void clsFormulario::FiltrarTecla(QWidget* control, int& keyAscii) const {
    if (keyAscii <= 0 || keyAscii > 0xFFFF) return;
    QChar c{char16_t(keyAscii)};
    FiltrarTecla(control, c);
    keyAscii = c.isNull() ? 0 : c.unicode();
}

bool clsFormulario::EsTeclaAvance(int keyCode) const {
    switch (keyCode) {
        case TeclaEnter:
        case TeclaEscape:
        case TeclaArriba:
        case TeclaAbajo:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down: return true;
        default: return false;
    }
}

namespace {
bool Enfocable(QWidget* w, QWidget* ventana) {
    return w && w->window() == ventana && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
           w->isVisibleTo(ventana) && !w->focusProxy();
}
}  // namespace

bool clsFormulario::PasarFoco(int keyCode, QWidget* desde) const {
    bool adelante;
    switch (keyCode) {
        case TeclaEnter:
        case TeclaAbajo:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down: adelante = true; break;
        case TeclaArriba:
        case Qt::Key_Up: adelante = false; break;
        default: return false;
    }
    QWidget* actual = desde ? desde : QApplication::focusWidget();
    if (!actual) return false;
    QWidget* ventana = actual->window();
    QWidget* w = actual;
    // walk the tab chain once around
    for (int vueltas = 0; vueltas < 10000; ++vueltas) {
        w = adelante ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == actual) return false;
        if (Enfocable(w, ventana)) {
            w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

QString clsFormulario::CaracterDecimal() const { return QString(Regional().SeparadorDecimal); }

void clsFormulario::Limpiar(QWidget* control) {
    if (!control) return;
    if (auto* le = qobject_cast<QLineEdit*>(control))
        le->setText(QString());
    else if (auto* te = qobject_cast<QTextEdit*>(control))
        te->clear();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(control))
        pe->clear();
    else if (auto* cb = qobject_cast<QComboBox*>(control)) {
        if (cb->isEditable())
            cb->setEditText(QString());
        else
            cb->setCurrentIndex(-1);
    } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(control))
        sb->clear();
}

void clsFormulario::LimpiarCampos(QWidget* ventana, const QString& arreglo) const {
    if (!ventana) return;
    const QList<QWidget*> hijos = ventana->findChildren<QWidget*>();
    const QString prefijo = arreglo + QLatin1Char('_');
    for (QWidget* h : hijos) {
        const QString n = h->objectName();
        if (n.compare(arreglo, Qt::CaseInsensitive) == 0 || n.startsWith(prefijo, Qt::CaseInsensitive)) Limpiar(h);
    }
}

}  // namespace lumbra
