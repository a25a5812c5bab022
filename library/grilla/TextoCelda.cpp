#include "library/grilla/TextoCelda.h"

#include <cstddef>
#include <limits>
#include <type_traits>

// What this class reads of a QString is Qt 6's layout: the string is a
// QArrayDataPointer (d, ptr, size); d is null for a text that owns no data
// (a literal, fromRawData), else a QArrayData header (reference count, flags,
// capacity) followed by the characters from QTypedArrayData::dataStart, and
// the text starts at ptr, anywhere inside that block. QString's inline
// members, compiled into every program built on Qt 6, read these fields and
// free the block as its last reference goes, so Qt keeps them for the whole
// of Qt 6 (its binary compatibility promise between minor versions); Qt 7 is
// free to change them. The asserts below stop the build when the layout
// moves; what they cannot see is how the reference count and the flags are
// used. So the class is held to the Qt it was written and tested on, 6.4: any
// other stops the build here. Before widening the range, read this file
// against the new Qt's qarraydata.h and qarraydatapointer.h and run
// tests/library/grilla under the sanitizers (the build with LUMBRA_SANITIZE).
#if QT_VERSION < QT_VERSION_CHECK(6, 4, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#error "TextoCelda keeps QString's data by hand as Qt 6.4 lays it out: check it against this Qt first"
#endif

namespace lumbra {

namespace {

using DatosTexto = QTypedArrayData<char16_t>;
using PunteroTexto = QString::DataPointer;

// The three fields a QString is made of, which a cell takes apart and puts
// together again.
static_assert(std::is_same_v<PunteroTexto, QArrayDataPointer<char16_t>>);
static_assert(std::is_same_v<decltype(PunteroTexto::d), DatosTexto*>);
static_assert(std::is_same_v<decltype(PunteroTexto::ptr), char16_t*>);
static_assert(std::is_same_v<decltype(PunteroTexto::size), qsizetype>);
static_assert(std::is_standard_layout_v<PunteroTexto> && offsetof(PunteroTexto, d) == 0 &&
              offsetof(PunteroTexto, ptr) == sizeof(void*) && offsetof(PunteroTexto, size) == 2 * sizeof(void*) &&
              sizeof(PunteroTexto) == sizeof(QString) && sizeof(QString) == 3 * sizeof(void*));
// The header in front of the characters: the reference count first, then the
// flags and the capacity; the typed header is the same object.
static_assert(std::is_standard_layout_v<QArrayData> && offsetof(QArrayData, ref_) == 0 &&
              sizeof(QArrayData) == 2 * sizeof(int) + sizeof(qsizetype));
static_assert(sizeof(DatosTexto) == sizeof(QArrayData) && std::is_base_of_v<QArrayData, DatosTexto>);
// The mark of a text without data is the lowest bit of an address: free in
// the address of a header and of a character.
static_assert(alignof(QArrayData) >= 2 && alignof(char16_t) >= 2);
// What the cell is for: fewer bytes than the QString it stands for, and
// movable as bytes (its QList grows by moving memory).
static_assert(sizeof(TextoCelda) == sizeof(quintptr) + 2 * sizeof(quint32) && sizeof(TextoCelda) < sizeof(QString));
static_assert(QTypeInfo<TextoCelda>::isRelocatable);

char16_t* InicioDatos(DatosTexto* d) { return DatosTexto::dataStart(d, alignof(DatosTexto::AlignmentDummy)); }

}  // namespace

TextoCelda::TextoCelda(const QString& texto) {
    const QString::DataPointer& p = texto.data_ptr();
    if (p.size == 0) {
        // An empty text keeps no data alive: null stays null, and any other
        // empty text is the empty literal.
        if (!texto.isNull()) datos_ = quintptr(u"") | kSinDatos;
        return;
    }
    if (!p.d) {
        datos_ = quintptr(p.ptr) | kSinDatos;
        tamano_ = quint32(p.size);
        return;
    }
    const qsizetype desde = p.ptr - InicioDatos(p.d);
    if (p.size > qsizetype(std::numeric_limits<quint32>::max()) ||
        desde > qsizetype(std::numeric_limits<quint32>::max())) {
        // beyond what the cell can say: a copy of the text alone
        *this = TextoCelda(QString(texto.constData(), texto.size()));
        return;
    }
    p.d->ref();
    datos_ = quintptr(p.d);
    tamano_ = quint32(p.size);
    desplazamiento_ = quint32(desde);
}

const char16_t* TextoCelda::Caracteres() const {
    if (!datos_) return nullptr;
    if (datos_ & kSinDatos) return reinterpret_cast<const char16_t*>(datos_ & ~kSinDatos);
    return InicioDatos(reinterpret_cast<DatosTexto*>(datos_)) + desplazamiento_;
}

void TextoCelda::Retener() const {
    if (datos_ && !(datos_ & kSinDatos)) reinterpret_cast<DatosTexto*>(datos_)->ref();
}

void TextoCelda::Soltar() {
    if (datos_ && !(datos_ & kSinDatos)) {
        // The reference goes back through a QString, which frees the data
        // when it was the last one.
        auto* d = reinterpret_cast<DatosTexto*>(datos_);
        const QString ultimo(QString::DataPointer(d, InicioDatos(d) + desplazamiento_, qsizetype(tamano_)));
    }
    datos_ = 0;
    tamano_ = 0;
    desplazamiento_ = 0;
}

QString TextoCelda::Texto() const {
    if (!datos_) return QString();
    if (datos_ & kSinDatos)
        return QString(QString::DataPointer(nullptr, const_cast<char16_t*>(Caracteres()), qsizetype(tamano_)));
    auto* d = reinterpret_cast<DatosTexto*>(datos_);
    d->ref();
    return QString(QString::DataPointer(d, InicioDatos(d) + desplazamiento_, qsizetype(tamano_)));
}

}  // namespace lumbra
