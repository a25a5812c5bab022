/*
 * Windows-1252 conversion uses one 32-entry table for the bytes 0x80..0x9F in both directions,
 * while every other byte maps to the code point of the same value. ArchivoTexto owns an optional
 * QFile: Abrir creates it, the write methods encode text and pass the bytes to EscribirBytes, and
 * Cerrar flushes, closes and drops it. Fallo records the error and also drops the file, so later
 * writes fail until Abrir runs again. The free functions wrap the class to write a whole file, and
 * they decode whole files on reading.
 */
#include "library/base/ArchivoTexto.h"

#include <QFileInfo>

namespace lumbra {

namespace {
// Code points of the bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kAltos[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 80-87
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,        // 88-8F
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90-97
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};  // 98-9F

char ByteDe(char32_t c) {
    // Code points below 0x80 and in 0xA0..0xFF are the same single byte; for example, U+00E9
    // becomes byte 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    if (c >= 0x80 && c <= 0x9F) {
        // only the five unassigned bytes stand for themselves
        return kAltos[c - 0x80] == 0 ? char(c) : '?';
    }
    // Any other code point is searched for in the table, and a match gives its byte (U+20AC gives
    // 0x80); anything else becomes '?'.
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] != 0 && kAltos[i] == c) return char(0x80 + i);
    return '?';
}
}  // namespace

QByteArray CodificarWindows1252(const QString& texto) {
    QByteArray r;
    r.reserve(texto.size());
    for (char32_t c : texto.toUcs4()) r.append(ByteDe(c));
    return r;
}

QString DecodificarWindows1252(const QByteArray& bytes) {
    QString r;
    r.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        // A byte in 0x80..0x9F that has a table entry becomes that character; the five without
        // one, like every other byte, become the code point of equal value.
        if (u >= 0x80 && u <= 0x9F && kAltos[u - 0x80] != 0)
            r.append(QChar(kAltos[u - 0x80]));
        else
            r.append(QChar(u));
    }
    return r;
}

ArchivoTexto::~ArchivoTexto() { Cerrar(); }

bool ArchivoTexto::Fallo(const QString& que) {
    // The message is built before the QFile is dropped, because the reason comes from its
    // errorString.
    error_ = que + QStringLiteral(" \"") + ruta_ + QStringLiteral("\": ") +
             (f_ ? f_->errorString() : QStringLiteral("el archivo no está abierto"));
    if (f_) {
        f_->close();
        f_.reset();
    }
    return false;
}

bool ArchivoTexto::Abrir(const QString& ruta, Modo modo) {
    // An earlier file is flushed and closed before the new path is taken.
    if (f_) Cerrar();
    ruta_ = ruta;
    error_.clear();
    f_ = std::make_unique<QFile>(ruta);
    // Agregar writes at the end of an existing file and Salida empties it; both create the file
    // when it is missing.
    const QIODevice::OpenMode m = modo == Modo::Agregar ? (QIODevice::WriteOnly | QIODevice::Append)
                                                        : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!f_->open(m)) return Fallo(QStringLiteral("No se puede abrir"));
    return true;
}

bool ArchivoTexto::EscribirBytes(const QByteArray& bytes) {
    if (!f_) {
        // The first error is kept, so a write after Fallo or after a failed Abrir reports the
        // original reason rather than just "not open".
        if (error_.isEmpty()) error_ = QStringLiteral("El archivo \"") + ruta_ + QStringLiteral("\" no está abierto");
        return false;
    }
    if (f_->write(bytes) != bytes.size()) return Fallo(QStringLiteral("No se puede escribir"));
    return true;
}

bool ArchivoTexto::Escribir(const QString& texto) { return EscribirBytes(CodificarWindows1252(texto)); }

bool ArchivoTexto::EscribirLinea(const QString& linea) {
    QByteArray b = CodificarWindows1252(linea);
    b.append("\r\n", 2);
    return EscribirBytes(b);
}

bool ArchivoTexto::Cerrar() {
    // With no file open, the result depends on whether a failure was recorded, so calling Cerrar
    // twice gives the same answer both times.
    if (!f_) return error_.isEmpty();
    const bool vaciado = f_->flush();
    f_->close();
    // Both the flush result and the device's error state are checked, since close itself returns
    // nothing.
    const bool bien = vaciado && f_->error() == QFileDevice::NoError;
    if (!bien) {
        error_ = QStringLiteral("No se puede escribir \"") + ruta_ + QStringLiteral("\": ") + f_->errorString();
    }
    f_.reset();
    return bien;
}

bool ArchivoTexto::Abierto() const { return f_ != nullptr; }

bool EscribirArchivoTexto(const QString& ruta, const QStringList& lineas, QString* error) {
    ArchivoTexto a;
    bool bien = a.Abrir(ruta, ArchivoTexto::Modo::Salida);
    for (int i = 0; bien && i < lineas.size(); ++i) bien = a.EscribirLinea(lineas[i]);
    // Cerrar comes first in the expression, so it runs even after a failed write and the file is
    // always closed.
    bien = a.Cerrar() && bien;
    if (!bien && error) *error = a.UltimoError();
    return bien;
}

QString LeerArchivoTexto(const QString& ruta, bool* ok) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return QString();
    }
    const QByteArray b = f.readAll();
    // ok also reflects read errors, not only the open, and whatever text was read is still
    // returned.
    if (ok) *ok = f.error() == QFileDevice::NoError;
    return DecodificarWindows1252(b);
}

QStringList LeerLineasArchivo(const QString& ruta, bool* ok) {
    QString t = LeerArchivoTexto(ruta, ok);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one trailing line end is removed: "a\r\nb\r\n" gives {a, b}, "a\n\n" gives {a, ""}, and
    // an empty file gives an empty list.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    if (t.isEmpty()) return {};
    return t.split(QLatin1Char('\n'));
}

}  // namespace lumbra
