// Reads back what the tests need of an .xlsx workbook: the members of the zip
// file, and the cells, column widths and styles of a sheet.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace prueba_xlsx {

// The members of a zip file by name (stored or deflated); empty on failure.
QMap<QString, QByteArray> LeerZip(const QString& ruta, QString* error = nullptr);

struct Celda {
    QString tipo;    // "n" number (or date), "inlineStr"/"s"/"str" text, "b"...
    QString valor;   // the number as written, or the text
    int estilo = 0;  // index into cellXfs
    bool formula = false;
};

struct Columna {
    int min = 0, max = 0;
    double ancho = 0;
    int estilo = 0;
    bool conEstilo = false;
};

struct Estilo {
    QString formato;  // number format code ("" for General)
    bool negrita = false;
    QString colorLetra;  // ARGB, e.g. "FFFFFFFF"
    double tamano = 0;
    QString relleno;      // fgColor ARGB of a solid fill, "" for none
    bool bordes = false;  // thin border on all four sides
};

struct Hoja {
    QMap<QString, Celda> celdas;  // by reference, "B3"
    QVector<Columna> columnas;
    // The column (from 1) of a reference's letters, and the reverse.
    static int NumeroColumna(const QString& referencia);
};

struct Libro {
    QStringList hojas;        // sheet names in order
    QVector<Hoja> contenido;  // same order
    QVector<Estilo> estilos;  // cellXfs
    bool Leer(const QString& ruta, QString* error = nullptr);
    // Style of a cell, or of a column when the cell has none.
    const Estilo& EstiloDe(int indice) const;
};

}  // namespace prueba_xlsx
