// Checks on a text the program wrote out (a PDF read back, a page shown):
// the pieces it must hold and those it must not.
#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba {

// Each of `presentes` stands in `texto` and none of `ausentes` does; a failure
// names the piece and shows the whole text.
inline void EsperarTextos(const QString& texto, const QStringList& presentes, const QStringList& ausentes = {}) {
    for (const QString& p : presentes)
        EXPECT_TRUE(texto.contains(p)) << "missing \"" << p.toStdString() << "\" in:\n" << texto.toStdString();
    for (const QString& a : ausentes)
        EXPECT_FALSE(texto.contains(a)) << "unwanted \"" << a.toStdString() << "\" in:\n" << texto.toStdString();
}

}  // namespace prueba
