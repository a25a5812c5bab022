#include "library/grilla/TextosRepetidos.h"

namespace lumbra {

QString TextosRepetidos::Compartir(int columna, const QString& texto) {
    // An empty text holds no allocation.
    if (columna < 0 || texto.isEmpty()) return texto;
    if (size_t(columna) >= columnas_.size()) columnas_.resize(size_t(columna) + 1);
    Columna& k = columnas_[size_t(columna)];
    if (!k.activa) return texto;
    ++k.vistos;
    const auto it = k.textos.constFind(texto);
    if (it != k.textos.constEnd()) {
        ++k.hallados;
        return *it;
    }
    // A column where fewer than one text in four was seen before is let go.
    if (k.vistos >= Muestra && k.hallados * 4 < k.vistos) {
        k.activa = false;
        k.textos = QSet<QString>();
        return texto;
    }
    if (k.textos.size() < Maximo) k.textos.insert(texto);
    return texto;
}

}  // namespace lumbra
