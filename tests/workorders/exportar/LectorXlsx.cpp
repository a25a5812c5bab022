/*
 * Reads an .xlsx workbook back into plain structs for the tests. LeerZip walks the zip's central
 * directory and returns each member's bytes, either stored or inflated through zlib. Libro::Leer
 * takes the sheet names from xl/workbook.xml, parses one xl/worksheets/sheetN.xml per name with
 * LeerHoja, then flattens xl/styles.xml into Estilo records in cellXfs order. Each cellXfs xf
 * looks up fonts, fills and borders collected earlier in the same pass, so any index not yet
 * collected falls back to default values.
 */
#include "tests/workorders/exportar/LectorXlsx.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

namespace prueba_xlsx {

namespace {

// Reads four bytes at p, least significant first; for example, the bytes 50 4B 05 06 give
// 0x06054b50.
quint32 U32(const QByteArray& b, qsizetype p) {
    const auto* d = reinterpret_cast<const uchar*>(b.constData()) + p;
    return quint32(d[0]) | (quint32(d[1]) << 8) | (quint32(d[2]) << 16) | (quint32(d[3]) << 24);
}

quint16 U16(const QByteArray& b, qsizetype p) {
    const auto* d = reinterpret_cast<const uchar*>(b.constData()) + p;
    return quint16(d[0] | (d[1] << 8));
}

// Negative window bits select raw deflate with no zlib header, which is the form zip members use.
// The output is sized to the size the directory declares, and a single Z_FINISH call must both end
// the stream and produce exactly that many bytes.
bool Inflar(const QByteArray& entrada, qsizetype tamano, QByteArray& salida) {
    salida.resize(tamano);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.constData()));
    z.avail_in = uInt(entrada.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = uInt(salida.size());
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return r == Z_STREAM_END && qsizetype(z.total_out) == tamano;
}

QString Atributo(const QXmlStreamReader& x, const char* nombre) {
    return x.attributes().value(QLatin1String(nombre)).toString();
}

// Streams the sheet XML. Each c element is stored under its r reference, and actual points at that
// stored cell so nested f, v and t elements update it. Text is appended only between a v or t
// start and its end, which joins split character chunks. For type "s", valor holds the
// shared-string index, not the text.
Hoja LeerHoja(const QByteArray& xml) {
    Hoja h;
    QXmlStreamReader x(xml);
    Celda* actual = nullptr;
    bool enTexto = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto n = x.name();
            if (n == QLatin1String("col")) {
                Columna c;
                c.min = Atributo(x, "min").toInt();
                c.max = Atributo(x, "max").toInt();
                c.ancho = Atributo(x, "width").toDouble();
                c.conEstilo = x.attributes().hasAttribute(QLatin1String("style"));
                c.estilo = Atributo(x, "style").toInt();
                h.columnas.append(c);
            } else if (n == QLatin1String("c")) {
                const QString ref = Atributo(x, "r");
                Celda c;
                // A cell without a t attribute defaults to "n", matching the number type the tests
                // expect.
                c.tipo = x.attributes().hasAttribute(QLatin1String("t")) ? Atributo(x, "t") : QStringLiteral("n");
                c.estilo = Atributo(x, "s").toInt();
                h.celdas.insert(ref, c);
                // After the insert, the pointer is taken from the map, so a repeated reference
                // replaces the earlier cell.
                actual = &h.celdas[ref];
            } else if (n == QLatin1String("f")) {
                if (actual) actual->formula = true;
            } else if (n == QLatin1String("v") || n == QLatin1String("t")) {
                enTexto = true;
            }
        } else if (x.isCharacters() && enTexto && actual) {
            actual->valor += x.text().toString();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) enTexto = false;
            // Clearing actual at the end of c keeps later text from landing in a finished cell.
            if (x.name() == QLatin1String("c")) actual = nullptr;
        }
    }
    return h;
}

}  // namespace

// Treats the letters as base 26 with A as 1 and stops at the first non-letter. "AB3" gives 1*26+2
// = 28, and a reference that starts with a digit gives 0.
int Hoja::NumeroColumna(const QString& referencia) {
    int n = 0;
    for (const QChar c : referencia) {
        if (!c.isLetter()) break;
        n = n * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return n;
}

QMap<QString, QByteArray> LeerZip(const QString& ruta, QString* error) {
    QMap<QString, QByteArray> r;
    auto falla = [&](const char* t) {
        if (error) *error = QString::fromLatin1(t);
        return QMap<QString, QByteArray>();
    };
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return falla("cannot open");
    const QByteArray z = f.readAll();
    // End of the central directory: searched from the end (a comment may follow).
    qsizetype fin = -1;
    // The end record is at least 22 bytes, and a trailing archive comment can add up to 65535
    // more, which bounds the backward search. A file shorter than 22 bytes never enters the loop.
    for (qsizetype p = z.size() - 22; p >= 0 && p >= z.size() - 22 - 65535; --p)
        if (U32(z, p) == 0x06054b50u) {
            fin = p;
            break;
        }
    if (fin < 0) return falla("no end of central directory");
    // Offset 10 holds the total entry count and offset 16 the start of the central directory.
    const quint16 entradas = U16(z, fin + 10);
    qsizetype p = U32(z, fin + 16);
    for (int i = 0; i < entradas; ++i) {
        // Every central header has 46 fixed bytes before its variable fields.
        if (p + 46 > z.size() || U32(z, p) != 0x02014b50u) return falla("bad central directory");
        const quint16 metodo = U16(z, p + 10);
        const quint32 comprimido = U32(z, p + 20);
        const quint32 tamano = U32(z, p + 24);
        const quint16 largoNombre = U16(z, p + 28), largoExtra = U16(z, p + 30), largoComentario = U16(z, p + 32);
        const quint32 local = U32(z, p + 42);
        const QString nombre = QString::fromUtf8(z.mid(p + 46, largoNombre));
        // Skips the name, extra and comment fields to reach the next central header.
        p += 46 + largoNombre + largoExtra + largoComentario;
        if (U32(z, local) != 0x04034b50u) return falla("bad local header");
        // The local header's own name and extra lengths, at offsets 26 and 28, are read because
        // they may differ from the central copies.
        const qsizetype datos = local + 30 + U16(z, local + 26) + U16(z, local + 28);
        const QByteArray crudo = z.mid(datos, comprimido);
        QByteArray contenido;
        // Method 0 is stored and 8 is deflate; any other method fails the whole read.
        if (metodo == 0)
            contenido = crudo;
        else if (metodo != 8 || !Inflar(crudo, tamano, contenido))
            return falla("cannot inflate");
        r.insert(nombre, contenido);
    }
    return r;
}

// An empty member map means failure, with error already set by LeerZip. Sheets are read as
// sheet1..sheetN by position, and a missing part parses as an empty Hoja.
bool Libro::Leer(const QString& ruta, QString* error) {
    const auto zip = LeerZip(ruta, error);
    if (zip.isEmpty()) return false;
    // Sheet names in workbook order.
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) hojas << Atributo(x, "name");
        }
    }
    for (int i = 1; i <= hojas.size(); ++i)
        contenido.append(LeerHoja(zip.value(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i))));

    // Styles: number formats, fonts, fills, borders, cellXfs.
    QMap<int, QString> formatos{
        {0, QString()}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}, {14, QStringLiteral("m/d/yyyy")}};
    struct Letra {
        bool negrita = false;
        QString color;
        double tamano = 0;
    };
    // These are parallel lists indexed by fontId, fillId and borderId.
    QVector<Letra> letras;
    QVector<QString> rellenos;
    QVector<bool> bordes;
    QXmlStreamReader x(zip.value(QStringLiteral("xl/styles.xml")));
    // Names the open container and is cleared at its end tag, so xf elements under cellStyleXfs
    // are not taken as cellXfs.
    QString seccion;
    int lados = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString n = x.name().toString();
            if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("borders") ||
                n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs") || n == QLatin1String("numFmts")) {
                seccion = n;
            } else if (n == QLatin1String("numFmt")) {
                formatos.insert(Atributo(x, "numFmtId").toInt(), Atributo(x, "formatCode"));
            } else if (seccion == QLatin1String("fonts")) {
                if (n == QLatin1String("font"))
                    letras.append(Letra());
                else if (n == QLatin1String("b"))
                    letras.last().negrita = true;
                else if (n == QLatin1String("sz"))
                    letras.last().tamano = Atributo(x, "val").toDouble();
                else if (n == QLatin1String("color"))
                    letras.last().color = Atributo(x, "rgb");
            } else if (seccion == QLatin1String("fills")) {
                if (n == QLatin1String("fill"))
                    rellenos.append(QString());
                else if (n == QLatin1String("fgColor"))
                    rellenos.last() = Atributo(x, "rgb");
            } else if (seccion == QLatin1String("borders")) {
                if (n == QLatin1String("border")) {
                    bordes.append(false);
                    lados = 0;
                } else if ((n == QLatin1String("left") || n == QLatin1String("right") || n == QLatin1String("top") ||
                            n == QLatin1String("bottom")) &&
                           Atributo(x, "style") == QLatin1String("thin")) {
                    // Counts thin sides in the current border, and only the fourth sets the flag;
                    // with three thin sides, bordes stays false.
                    if (++lados == 4) bordes.last() = true;
                }
            } else if (seccion == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
                Estilo e;
                // An unknown numFmtId yields an empty string, the same as General (id 0).
                e.formato = formatos.value(Atributo(x, "numFmtId").toInt());
                const Letra l = letras.value(Atributo(x, "fontId").toInt());
                e.negrita = l.negrita;
                e.colorLetra = l.color;
                e.tamano = l.tamano;
                e.relleno = rellenos.value(Atributo(x, "fillId").toInt());
                e.bordes = bordes.value(Atributo(x, "borderId").toInt());
                estilos.append(e);
            }
        } else if (x.isEndElement()) {
            const QString n = x.name().toString();
            if (n == seccion) seccion.clear();
        }
    }
    return true;
}

// An out-of-range index returns a static default Estilo with an empty format and no bold, fill or
// borders.
const Estilo& Libro::EstiloDe(int indice) const {
    static const Estilo vacio;
    return indice >= 0 && indice < estilos.size() ? estilos[indice] : vacio;
}

}  // namespace prueba_xlsx
