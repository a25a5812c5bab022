// Cell texts that repeat from row to row (codes, names, small numbers), kept
// once. A load hands each cell's text over with its column and gets back the
// copy already kept when there is one, so the grid holds a single text for
// every cell that shows it: a hundred thousand rows of the same customer
// cost one allocation, not a hundred thousand. A column whose texts hardly
// repeat (voucher numbers, amounts) stops being looked up after its first
// rows, and no column keeps more than a few thousand texts, so the lookups
// cost little and the memory they keep stays small.
#pragma once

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
    // The same for `texto.trimmed()`, trimmed in place: a text seen before
    // costs no copy at all.
    QString CompartirSinBlancos(int columna, const QString& texto);

private:
    // A kept text with its hash, so that a lookup compares texts only when
    // the hashes match (codes of one width would all be compared).
    struct Entrada {
        size_t hash = 0;
        QString texto;  // null: a free place
    };
    struct Columna {
        std::vector<Entrada> tabla;  // open addressing, a power of two places
        qsizetype textos = 0;
        long vistos = 0;
        long hallados = 0;
        bool activa = true;
    };
    Columna* Activa(int columna);
    // The kept copy of `vista`, or nullptr (a column found not to repeat
    // is let go then).
    const QString* Buscar(Columna& k, QStringView vista, size_t hash);
    // Keeps `texto` (of hash `hash`, not kept yet) while the column is
    // active and has room.
    void Guardar(Columna& k, size_t hash, const QString& texto);
    // The free place where a text of hash `hash` goes (the table has one).
    static size_t LugarLibre(const std::vector<Entrada>& tabla, size_t hash);
    std::vector<Columna> columnas_;
};

}  // namespace lumbra
