/*
 * Checks two lot and serial helpers. The splitter turns a "|" list into trimmed items, drops one
 * leading separator and ends the list with an empty entry. The counter keeps each number whose
 * matching quantity is above zero, each followed by a space, and removes U+00FF from the caller's
 * own text.
 */
#include "printing/impresion/SeriesLotes.h"

#include "library/base/Regional.h"

#include <gtest/gtest.h>

using namespace lumbra;
using namespace lumbra::impresion;

TEST(SeriesLotes, PartirLista) {
    struct Caso {
        QString lista;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"", {""}},
        {"   ", {""}},
        {"A", {"A", ""}},
        {"|A|B", {"A", "B", ""}},
        {"||A", {"", "A", ""}},
        {"A| |B", {"A", "", "B", ""}},
        {"A|", {"A", ""}},
        {"A|B|   ", {"A", "B", ""}},
        {" L01 | L02 ", {"L01", "L02", ""}},
    };
    for (const Caso& c : casos) {
        // The stale "basura" entry proves that the output list is replaced, not appended to.
        QStringList e{"basura"};
        Cuenta_Series_Y_Lotes(c.lista, e);
        EXPECT_EQ(e, c.esperado) << c.lista.toStdString();
    }
}

TEST(SeriesLotes, NumerosConCantidad) {
    // Quantities such as "0,5" are read with the regional decimal separator, so the defaults are
    // restored first.
    RestablecerRegional();
    struct Caso {
        QString numeros, cantidades, esperado;
    };
    const Caso casos[] = {
        {"L01|L02|L03", "5|0|2", "L01 L03 "},
        {"L01|L02|L03", "5|0", "L01 "},
        {"L01|L02", "", ""},
        {"", "1|2", ""},
        {"", "", ""},
        {"A|B", "1|1|1", "A B  "},
        {"|A|B", "1|1", "A B "},
        {"A|B", "-1|1", "B "},
        {"A|B", "0|0,5", "B "},
        {"A|B", " |3", "A "},  // trimmed first, so the leading "|" goes
    };
    for (const Caso& c : casos) {
        QString n = c.numeros;
        EXPECT_EQ(Cuenta_Series_Lotes(n, c.cantidades), c.esperado)
            << c.numeros.toStdString() << " / " << c.cantidades.toStdString();
    }
}

TEST(SeriesLotes, QuitaCaracter255DelLlamador) {
    QString n = QStringLiteral("L0\u00FF1|L02\u00FF");
    EXPECT_EQ(Cuenta_Series_Lotes(n, "1|1"), "L01 L02 ");
    EXPECT_EQ(n, "L01|L02");
}
