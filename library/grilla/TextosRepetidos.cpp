/*
 * Sharing runs along one path: Compartir or CompartirSinBlancos hashes the text, Buscar probes the
 * column's open-addressing table, and on a miss Guardar stores the caller's text so the next equal
 * text returns that copy. Each column's table doubles before it would pass half full, so a probe
 * always meets a free place. A column is judged on a miss once Muestra lookups have been counted,
 * and is dropped for good when under a quarter of them hit.
 */
#include "library/grilla/TextosRepetidos.h"

#include <QHashFunctions>

namespace lumbra {

TextosRepetidos::Columna* TextosRepetidos::Activa(int columna) {
    if (columna < 0) return nullptr;
    // Any non-negative column gets a slot, active by default: column 5 on an empty vector resizes
    // it to 6 entries. Negative columns are never shared.
    if (size_t(columna) >= columnas_.size()) columnas_.resize(size_t(columna) + 1);
    Columna& k = columnas_[size_t(columna)];
    return k.activa ? &k : nullptr;
}

const QString* TextosRepetidos::Buscar(Columna& k, QStringView vista, size_t hash) {
    ++k.vistos;
    if (!k.tabla.empty()) {
        const size_t mascara = k.tabla.size() - 1;
        // The probe stops at the first null place; the half-full rule guarantees one exists.
        for (size_t i = hash & mascara; !k.tabla[i].texto.isNull(); i = (i + 1) & mascara) {
            const Entrada& e = k.tabla[i];
            if (e.hash == hash && QStringView(e.texto) == vista) {
                ++k.hallados;
                return &e.texto;
            }
        }
    }
    // A column where fewer than one text in four was seen before is let go.
    if (k.vistos >= Muestra && k.hallados * 4 < k.vistos) {
        k.activa = false;
        // Assigning a fresh vector frees the memory, which clear() would keep.
        k.tabla = std::vector<Entrada>();
        k.textos = 0;
    }
    return nullptr;
}

size_t TextosRepetidos::LugarLibre(const std::vector<Entrada>& tabla, size_t hash) {
    const size_t mascara = tabla.size() - 1;
    size_t i = hash & mascara;
    while (!tabla[i].texto.isNull()) i = (i + 1) & mascara;
    return i;
}

void TextosRepetidos::Guardar(Columna& k, size_t hash, const QString& texto) {
    if (!k.activa || k.textos >= Maximo) return;
    // At most half the places taken: the runs of taken places stay short.
    if (size_t(k.textos + 1) * 2 > k.tabla.size()) {
        std::vector<Entrada> anterior = std::move(k.tabla);
        k.tabla = std::vector<Entrada>(anterior.empty() ? 64 : anterior.size() * 2);
        for (Entrada& e : anterior)
            if (!e.texto.isNull()) k.tabla[LugarLibre(k.tabla, e.hash)] = std::move(e);
    }
    k.tabla[LugarLibre(k.tabla, hash)] = Entrada{hash, texto};
    ++k.textos;
}

QString TextosRepetidos::Compartir(int columna, const QString& texto) {
    // An empty text holds no allocation.
    if (texto.isEmpty()) return texto;
    Columna* k = Activa(columna);
    if (!k) return texto;
    const size_t hash = qHash(QStringView(texto));
    if (const QString* kept = Buscar(*k, texto, hash)) return *kept;
    Guardar(*k, hash, texto);
    return texto;
}

QString TextosRepetidos::CompartirSinBlancos(int columna, const QString& texto) {
    const QStringView vista = QStringView(texto).trimmed();
    // Nothing trimmed: the text is shared whole, with no copy.
    if (vista.size() == texto.size()) return Compartir(columna, texto);
    if (vista.isEmpty()) return texto.trimmed();
    Columna* k = Activa(columna);
    if (!k) return vista.toString();
    const size_t hash = qHash(vista);
    if (const QString* kept = Buscar(*k, vista, hash)) return *kept;
    const QString nueva = vista.toString();
    Guardar(*k, hash, nueva);
    return nueva;
}

}  // namespace lumbra
