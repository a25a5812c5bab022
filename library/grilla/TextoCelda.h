// The text of a grid cell in 16 bytes (a QString takes 24): the text's
// shared data, where the text starts in it and its length. It holds a
// reference to the data as a QString does, and its bytes may be moved
// anywhere. The grid keeps its texts so because the memory a fill of a
// hundred thousand rows touches is what it pays for most.
//
// It keeps QString's data by hand (the data pointer and its reference count,
// taken from QString::data_ptr() and given back through a QString), so it
// rests on how Qt 6 lays a string out. TextoCelda.cpp checks that layout when
// it compiles and refuses a Qt it was not written for; its test
// (tests/library/grilla/test_texto_celda.cpp, under the sanitizers too)
// checks the sharing, the release and the texts that own no data.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <utility>

namespace lumbra {

class TextoCelda {
public:
    TextoCelda() noexcept = default;
    explicit TextoCelda(const QString& texto);
    TextoCelda(const TextoCelda& o) noexcept
        : datos_(o.datos_), tamano_(o.tamano_), desplazamiento_(o.desplazamiento_) {
        Retener();
    }
    TextoCelda(TextoCelda&& o) noexcept : datos_(o.datos_), tamano_(o.tamano_), desplazamiento_(o.desplazamiento_) {
        o.datos_ = 0;
        o.tamano_ = 0;
        o.desplazamiento_ = 0;
    }
    TextoCelda& operator=(const TextoCelda& o) noexcept {
        TextoCelda c(o);
        Intercambiar(c);
        return *this;
    }
    TextoCelda& operator=(TextoCelda&& o) noexcept {
        TextoCelda c(std::move(o));
        Intercambiar(c);
        return *this;
    }
    ~TextoCelda() { Soltar(); }

    // The text, null or empty as it was given.
    QString Texto() const;
    QStringView Vista() const { return QStringView(Caracteres(), qsizetype(tamano_)); }
    bool isEmpty() const { return tamano_ == 0; }

private:
    // Data of a text that owns none (a literal or the empty text): the address
    // of its characters with this bit set.
    static constexpr quintptr kSinDatos = 1;
    const char16_t* Caracteres() const;
    void Retener() const;
    void Soltar();
    void Intercambiar(TextoCelda& o) noexcept {
        std::swap(datos_, o.datos_);
        std::swap(tamano_, o.tamano_);
        std::swap(desplazamiento_, o.desplazamiento_);
    }

    quintptr datos_ = 0;  // the QArrayData of the text, or characters | kSinDatos; 0 for the null text
    quint32 tamano_ = 0;
    quint32 desplazamiento_ = 0;  // characters from the start of the data
};

}  // namespace lumbra

Q_DECLARE_TYPEINFO(lumbra::TextoCelda, Q_RELOCATABLE_TYPE);
