// Cell texts that repeat from row to row (codes, names, small numbers), kept
// once. A load hands each cell's text over with its column and gets back the
// copy already kept when there is one, so the grid holds a single text for
// every cell that shows it: a hundred thousand rows of the same customer
// cost one allocation, not a hundred thousand. A column whose texts hardly
// repeat (voucher numbers, amounts) stops being looked up after its first
// rows, and no column keeps more than a few thousand texts, so the lookups
// cost little and the memory they keep stays small.
#pragma once

#include <QSet>
#include <QString>

#include <vector>

namespace lumbra {

class TextosRepetidos {
public:
    // Texts kept per column, at most.
    static constexpr qsizetype Maximo = 4096;
    // Texts a column is looked up for before it is judged.
    static constexpr long Muestra = 512;

    // The kept copy of `texto` in `columna` (any column number; the table
    // grows), or `texto` itself when none is kept. Always equal to `texto`.
    QString Compartir(int columna, const QString& texto);

private:
    struct Columna {
        QSet<QString> textos;
        long vistos = 0;
        long hallados = 0;
        bool activa = true;
    };
    std::vector<Columna> columnas_;
};

}  // namespace lumbra
