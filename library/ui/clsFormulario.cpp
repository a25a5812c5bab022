#include "library/ui/clsFormulario.h"

#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/base/TeclasVB.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QValidator>
#include <QVariant>

#include <algorithm>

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
// The rules of a box over every edit of its text, however it came: the
// single-line rule always (the text is held as that rule leaves it), and the
// box's own rule (TextoAdmitido) when it was asked to refuse what that rule
// does not allow.
class ValidadorFormulario : public QValidator {
public:
    explicit ValidadorFormulario(QLineEdit* caja) : QValidator(caja), caja_(caja) {}
    bool reglasDeLaCaja = false;
    State validate(QString& texto, int& posicion) const override {
        if (!EsTextoDeUnaLinea(texto)) {
            // The caret stays after what was before it (a mark keeps the
            // line ends before the caret from counting as final ones).
            const qsizetype antes = TextoDeUnaLinea(texto.left(posicion) + QLatin1Char('x')).size() - 1;
            texto = TextoDeUnaLinea(texto);
            posicion = int(std::min(antes, texto.size()));
        }
        if (reglasDeLaCaja && !Formulario().TextoAdmitido(caja_, texto)) return Invalid;
        return Acceptable;
    }

private:
    QLineEdit* caja_;
};

ValidadorFormulario* Validador(QLineEdit* caja) {
    return caja ? dynamic_cast<ValidadorFormulario*>(const_cast<QValidator*>(caja->validator())) : nullptr;
}

// The single-line rule on the boxes of a window: their validators, and the
// paste keys, whose text goes in as the rule leaves it.
class GuardiaCajas : public QObject {
public:
    explicit GuardiaCajas(QWidget* ventana) : QObject(ventana), ventana_(ventana) {}

    void Preparar() {
        for (QLineEdit* caja : ventana_->findChildren<QLineEdit*>()) {
            if (caja->validator() && !Validador(caja)) continue;  // a spin box's, or another rule
            if (!Validador(caja)) caja->setValidator(new ValidadorFormulario(caja));
            if (!cajas_.contains(caja)) {
                cajas_.insert(caja);
                caja->installEventFilter(this);
                connect(caja, &QObject::destroyed, this, [this, caja] { cajas_.remove(caja); });
            }
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == ventana_) {
            if (e->type() == QEvent::Show) Preparar();
            return false;
        }
        if (e->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) return false;
        auto* caja = qobject_cast<QLineEdit*>(o);
        if (!caja || caja->isReadOnly() || caja->echoMode() != QLineEdit::Normal) return false;
        const QString pegado = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        if (EsTextoDeUnaLinea(pegado)) return false;  // the box's own paste
        caja->insert(TextoDeUnaLinea(pegado));
        return true;
    }

private:
    QWidget* ventana_;
    QSet<QLineEdit*> cajas_;
};
}  // namespace

void clsFormulario::RechazarTextoNoAdmitido(QLineEdit* caja) const {
    if (!caja) return;
    ValidadorFormulario* v = Validador(caja);
    if (!v) {
        v = new ValidadorFormulario(caja);
        caja->setValidator(v);
    }
    v->reglasDeLaCaja = true;
}

void clsFormulario::PrepararCajas(QWidget* ventana) const {
    if (!ventana) return;
    GuardiaCajas* g = nullptr;
    for (QObject* hijo : ventana->children())
        if ((g = dynamic_cast<GuardiaCajas*>(hijo))) break;
    if (!g) {
        g = new GuardiaCajas(ventana);
        ventana->installEventFilter(g);
    }
    g->Preparar();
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
