#include "library/ui/clsFormulario.h"

#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/base/TeclasVB.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalBlocker>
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

// Makes the box's next edit a step of its undo of its own. A line edit closes
// a step when its caret moves, so the caret goes one place aside and back (its
// signals held: in the end nothing moved); an empty box has no place to go,
// and emptying it again closes the step. With a selection nothing is needed:
// replacing it starts a step.
void CerrarPaso(QLineEdit* caja) {
    if (caja->hasSelectedText()) return;
    const QSignalBlocker quieta(caja);
    if (caja->text().isEmpty()) {
        caja->clear();
        return;
    }
    const int cursor = caja->cursorPosition();
    caja->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    caja->setCursorPosition(cursor);
}

// A pasted or dropped text that the single-line rule changes, put in at the
// caret (over the selection) as the rule leaves it, as one step of the box's
// undo, as the box's own paste puts in a text: Ctrl+Z takes the box back to
// what it held before. The box's own rules (its length, its validator) apply
// as to any insertion.
void PegarLimpio(QLineEdit* caja, const QString& texto) {
    const QString limpio = TextoDeUnaLinea(texto);
    if (limpio.isEmpty() && !caja->hasSelectedText()) return;
    CerrarPaso(caja);
    caja->insert(limpio);
    CerrarPaso(caja);
}

// The single-line rule on the boxes of a window: their validators, and every
// road a paste takes into a box (the paste keys, the context menu's Paste, a
// middle click, a drop), whose text goes in as the rule leaves it, as one
// step of the box's undo. The validator alone would clean such a paste too,
// but a text the validator changes is set anew, which empties the box's undo.
// A text the rule leaves as it is takes the box's own road.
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
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonRelease:
            case QEvent::ContextMenu:
            case QEvent::Drop: break;
            default: return false;
        }
        auto* caja = qobject_cast<QLineEdit*>(o);
        // A read-only box takes no paste; a password box's undo only empties
        // it. Their validator still cleans what they get.
        if (!caja || caja->isReadOnly() || caja->echoMode() != QLineEdit::Normal) return false;
        switch (e->type()) {
            case QEvent::KeyPress: return PorTecla(caja, static_cast<QKeyEvent*>(e));
            case QEvent::MouseButtonRelease: return PorBotonDelMedio(caja, static_cast<QMouseEvent*>(e));
            case QEvent::ContextMenu: return PorMenu(caja, static_cast<QContextMenuEvent*>(e));
            default: return PorArrastre(caja, static_cast<QDropEvent*>(e));
        }
    }

private:
    // Ctrl+V, Shift+Insert (the clipboard) and Ctrl+Shift+Insert (the
    // selection, where the keyboard's scheme binds it to paste).
    static bool PorTecla(QLineEdit* caja, QKeyEvent* k) {
        if (!k->matches(QKeySequence::Paste)) return false;
        const bool seleccion = k->key() == Qt::Key_Insert &&
                               k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        const QString pegado =
            QGuiApplication::clipboard()->text(seleccion ? QClipboard::Selection : QClipboard::Clipboard);
        if (EsTextoDeUnaLinea(pegado)) return false;
        PegarLimpio(caja, pegado);
        return true;
    }
    // A middle click pastes the selection where its press left the caret.
    static bool PorBotonDelMedio(QLineEdit* caja, QMouseEvent* m) {
        if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        const QString pegado = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (EsTextoDeUnaLinea(pegado)) return false;
        caja->deselect();
        PegarLimpio(caja, pegado);
        return true;
    }
    // The box's own menu, shown as the box shows it, but its Paste pastes as
    // the paste keys do. Its Paste is found by what it does (it is the action
    // that calls the box's paste), whatever its text.
    static bool PorMenu(QLineEdit* caja, QContextMenuEvent* c) {
        if (caja->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
        QMenu* menu = caja->createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            if (QObject::disconnect(a, SIGNAL(triggered()), caja, SLOT(paste())) ||
                QObject::disconnect(a, &QAction::triggered, caja, &QLineEdit::paste))
                QObject::connect(a, &QAction::triggered, caja, [caja] {
                    const QString pegado = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
                    if (EsTextoDeUnaLinea(pegado))
                        caja->paste();
                    else
                        PegarLimpio(caja, pegado);
                });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(c->globalPos());
        return true;
    }
    // A text dropped from another program goes in where it is dropped.
    static bool PorArrastre(QLineEdit* caja, QDropEvent* d) {
        const QString soltado = d->mimeData() ? d->mimeData()->text() : QString();
        if (soltado.isNull() || EsTextoDeUnaLinea(soltado)) return false;
        caja->setCursorPosition(caja->cursorPositionAt(d->position().toPoint()));
        d->acceptProposedAction();
        PegarLimpio(caja, soltado);
        // The caret the drag drew goes, as after the box's own drop.
        QDragLeaveEvent fin;
        QCoreApplication::sendEvent(caja, &fin);
        return true;
    }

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
