// Field handling of data-entry windows: boxes found by their data field, key
// filtering, Enter moving to the next box. One object for the process
// (Formulario()).
//
// A box's data field is its dynamic property "DataField" (a text). Optional
// properties read by FiltrarTecla: "Numerico" (bool: digits, sign and the
// decimal separator only), "Entero" (bool: digits only), "Mayusculas" (bool:
// letters upper-cased), "Longitud" (int: no character accepted past that
// length).
#pragma once

#include <QChar>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <iterator>

class QLineEdit;

namespace lumbra {

class clsFormulario {
public:
    // Index (from 0) of the control whose "DataField" equals campo ignoring
    // letter case; -1 when none has it. Any container of widget pointers.
    template <class Contenedor>
    int IndiceCampo(const QString& campo, const Contenedor& controles) const {
        int i = 0;
        for (const auto& c : controles) {
            const QString f = CampoDe(c);
            if (!f.isEmpty() && f.compare(campo, Qt::CaseInsensitive) == 0) return i;
            ++i;
        }
        return -1;
    }
    // The data field of a control ("" when it has none).
    static QString CampoDe(const QObject* control);

    // Filters a character typed into control; may change it (decimal mark,
    // upper case) or cancel it. Returns false when cancelled (tecla then
    // holds QChar()). Control characters pass whatever the box: they are
    // the texts of editing keys (Backspace, Enter, Esc, Ctrl+letters, and
    // Delete, U+007F), not typed text.
    // Rules: in a "Numerico" box only digits, one leading "-" and one decimal
    // separator ("." and "," become CaracterDecimal()); in an "Entero" box
    // only digits; in a "Mayusculas" box letters are upper-cased; with
    // "Longitud" n a box holding n characters (and no selection) takes no
    // more.
    bool FiltrarTecla(QWidget* control, QChar& tecla) const;
    // KeyAscii form: 0 means cancelled.
    void FiltrarTecla(QWidget* control, int& keyAscii) const;
    // The rule of FiltrarTecla for a whole text put into the box at once (a
    // paste, a drop): in a "Numerico" box digits, one leading "-" and one
    // regional decimal separator; in an "Entero" box digits; with "Longitud"
    // n at most n characters; any text in a box without those properties.
    bool TextoAdmitido(const QWidget* control, const QString& texto) const;
    // Makes the box refuse an edit whose text TextoAdmitido does not allow
    // (typed, pasted, dropped): the box keeps its text. Texts the program
    // sets are not checked. The box keeps the single-line rule too.
    void RechazarTextoNoAdmitido(QLineEdit* caja) const;
    // The single-line rule (TextoDeUnaLinea) on every line edit of the
    // window, now and whenever the window shows again (boxes made after this
    // call are taken then): whatever reaches a box (typed, pasted, dropped,
    // undone, set by the program) is held as that rule leaves it, so that
    // the box's text is what it shows. A paste (Ctrl+V, Shift+Insert,
    // Ctrl+Shift+Insert, the context menu's Paste, a middle click) or a drop
    // whose text the rule changes goes in as the rule leaves it, as one step
    // of the box's undo, as a paste the rule leaves alone does: Ctrl+Z takes
    // the box back to what it held before, and the box's own rules (length,
    // digits) apply to it. Boxes with a validator of their own (a spin box's)
    // are left alone.
    void PrepararCajas(QWidget* ventana) const;

    // Keys that confirm a field and move on: Enter (13, Qt::Key_Return,
    // Qt::Key_Enter), Up (38, Qt::Key_Up), Down (40, Qt::Key_Down) and
    // Esc (27, Qt::Key_Escape, for editors that cancel with it).
    bool EsTeclaAvance(int keyCode) const;
    // Moves the focus from the focused widget (or desde) on: Enter and Down to
    // the next control in the tab order, Up to the previous one. Other keys do
    // nothing. Returns whether the focus moved.
    bool PasarFoco(int keyCode, QWidget* desde = nullptr) const;

    // The regional decimal separator, as text ("," by default).
    QString CaracterDecimal() const;

    // Empties every box of the list (line edits, text edits, combo boxes'
    // edit text); each emptying raises the box's change signal.
    template <class Contenedor>
    void LimpiarCampos(const Contenedor& controles) const {
        for (const auto& c : controles) Limpiar(c);
    }
    // The window form: every child whose object name is arreglo, or arreglo
    // followed by "_" and an index ("txtFields_3"), ignoring case.
    void LimpiarCampos(QWidget* ventana, const QString& arreglo) const;
    static void Limpiar(QWidget* control);

private:
    template <class P>
    static QString CampoDe(const QPointer<P>& p) {
        return CampoDe(static_cast<const QObject*>(p.data()));
    }
};

clsFormulario& Formulario();

}  // namespace lumbra
