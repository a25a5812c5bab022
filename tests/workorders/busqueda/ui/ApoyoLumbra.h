// What the tests of the search window do as a person would before typing:
// find a filter box by its data field and put the keyboard focus in it.
#pragma once

#include "workorders/ui/FrmLumbra.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace prueba_lumbra {

// The filter box whose data field is `campo` (any case); null when none is.
inline QLineEdit* Caja(const lumbra::FrmLumbra& v, const char* campo) {
    for (QLineEdit* c : v.TxtFields)
        if (c && c->property("DataField").toString().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

// The window made active and the focus put in `caja`, tried a few times (the
// window system may take a moment); true when the box has it.
inline bool Enfocar(lumbra::FrmLumbra& v, QLineEdit* caja) {
    for (int intento = 0; intento < 5 && QApplication::focusWidget() != caja; ++intento) {
        v.activateWindow();
        QApplication::setActiveWindow(&v);
        caja->setFocus();
        QTest::qWait(20);
    }
    return caja && QApplication::focusWidget() == caja;
}

}  // namespace prueba_lumbra
