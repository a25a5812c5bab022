// Single-byte Windows-1252 text and text files whose lines end in CR LF, the
// form every generated page, style sheet, log and settings file of the
// system has.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace lumbra {

// Unicode to Windows-1252: one byte per character; a character the code
// page lacks becomes "?".
QByteArray CodificarWindows1252(const QString& texto);
// Windows-1252 to Unicode (the five unassigned bytes map to U+0081 etc.).
QString DecodificarWindows1252(const QByteArray& bytes);

// A text file open for writing, kept open until Cerrar (or destruction).
// Each EscribirLinea writes the text and CR LF; Escribir writes the text
// alone. Every member reports failure by its result and UltimoError; after a
// failure or after Cerrar, writes fail (the file is never reopened behind the
// caller's back).
class ArchivoTexto {
public:
    enum class Modo { Salida, Agregar };  // Salida creates or empties the file

    ArchivoTexto() = default;
    ArchivoTexto(const QString& ruta, Modo modo) { Abrir(ruta, modo); }
    ~ArchivoTexto();
    Q_DISABLE_COPY(ArchivoTexto)

    bool Abrir(const QString& ruta, Modo modo = Modo::Salida);
    bool EscribirLinea(const QString& linea = QString());
    bool Escribir(const QString& texto);
    // Raw bytes (fixed-length records and the like).
    bool EscribirBytes(const QByteArray& bytes);
    // Flushes and closes; false when the data could not be written.
    bool Cerrar();

    bool Abierto() const;
    QString Ruta() const { return ruta_; }
    QString UltimoError() const { return error_; }

private:
    bool Fallo(const QString& que);
    std::unique_ptr<QFile> f_;
    QString ruta_;
    QString error_;
};

// Whole file in one go: lines joined with CR LF, each line ended by CR LF.
bool EscribirArchivoTexto(const QString& ruta, const QStringList& lineas, QString* error = nullptr);

// Reads a Windows-1252 text file; ok false when it cannot be read.
QString LeerArchivoTexto(const QString& ruta, bool* ok = nullptr);
// Its lines, split at CR LF, LF or CR; the final line ending gives no empty
// last line.
QStringList LeerLineasArchivo(const QString& ruta, bool* ok = nullptr);

}  // namespace lumbra
