/*
 * Runs a report print from start to finish. It finds and loads the definition and the subreports
 * the print names, gathers the formulas, checks the query, and then sends a layout producer to a
 * file, a PDF folder, a printer, mail or the preview. A print's data can also be saved as XML: the
 * definition sources, formulas, date, main rows and each subreport result, keyed by subreport name
 * and filter texts. That file can be read back later and laid out again without the database.
 * DatosImpresion is the state each producer captures, and OrigenDatos is where the layout gets
 * rows, either from live queries or from rows held in memory.
 */
#include "library/reporte/Motor.h"

#include "library/base/ArchivoPrivado.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Moneda.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Consulta.h"
#include "library/reporte/Salidas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace lumbra::reporte {

namespace {

// Raises a library error of the report kind with the message; it never returns, so callers may use
// it where a value is expected.
[[noreturn]] void Falla(const QString& texto) { throw ErrorLibreria{ErrorReporte, texto, QStringLiteral("Reporte")}; }

// Turns backslashes into slashes and ends a non-empty path with one "/", so folder + file name can
// be joined directly; "" stays "".
QString ConBarra(QString c) {
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c;
}

// A folder as a canonical path ending in "/", or "" when it does not exist.
QString Canonica(const QString& carpeta) {
    // Blank input returns "" at once; canonicalFilePath gives "" for a path that does not exist,
    // and callers read that as "no folder".
    if (carpeta.trimmed().isEmpty()) return QString();
    const QString c = QFileInfo(carpeta.trimmed()).canonicalFilePath();
    return c.isEmpty() ? QString() : ConBarra(c);
}

// The texts a subreport's filters compare with, in their order: what tells
// one result of the subreport from another.
QStringList TextosFiltros(const Filtros& f) {
    // A null or invalid value gives "" rather than being skipped, so each text keeps the position
    // of its filter.
    QStringList r;
    for (const auto& x : f)
        r << ((x.second.isValid() && !x.second.isNull()) ? TextoValor(x.second).trimmed() : QString());
    return r;
}

// Lower-case name, then each text after a U+001F. For example, "Detalle" with texts "12" and "A"
// gives "detalle", U+001F, "12", U+001F, "A". Names match whatever their case, but filter texts
// must match exactly.
QString ClaveFiltros(const QString& nombre, const QStringList& textos) {
    QString k = nombre.toLower();
    for (const QString& t : textos) k += QChar(0x1f) + t;
    return k;
}

// ---- values of the saved report ----

// Whether XML carries a text as it is and gives it back equal: no character
// XML 1.0 forbids (controls, lone surrogates, U+FFFE, U+FFFF), no CR (the
// reader turns CR LF into LF) and, in an attribute (`atributo`), no tab or
// LF either (the reader turns them into blanks).
bool XmlLoLleva(const QString& s, bool atributo) {
    // Walks UTF-16 code units; a valid high/low surrogate pair is stepped over as one character.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // In element text only tab and LF pass among the controls; CR and every other control
        // fail, and in an attribute all of them fail.
        if (c < 0x20) {
            if (atributo || (c != u'\t' && c != u'\n')) return false;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode())) return false;
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xfffe || c == 0xffff) {
            return false;
        }
    }
    return true;
}

// A text XML does not carry is written as base64 of its UTF-16 code units,
// little-endian: every QString comes back equal, lone surrogates included.
QString CodificarTexto(const QString& s) {
    // Each code unit becomes two bytes, low byte first: 'A' (0x0041) becomes 0x41 0x00 before
    // base64.
    QByteArray b;
    b.reserve(s.size() * 2);
    for (const QChar c : s) {
        b.append(char(c.unicode() & 0xff));
        b.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(b.toBase64());
}

QString DecodificarTexto(const QString& s) {
    const QByteArray b = QByteArray::fromBase64(s.toLatin1());
    // The result has bytes/2 code units, so the loop fills every slot; an odd last byte is
    // dropped.
    QString r(b.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i + 1 < b.size(); i += 2) r[i / 2] = QChar(char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8)));
    return r;
}

// An attribute whose text XML does not carry goes encoded under the name
// with "-u" appended.
void EscribirAtributo(QXmlStreamWriter& w, const QString& nombre, const QString& texto) {
    // Plain and encoded forms use different names, so LeerAtributo can tell which one it got by
    // looking for the "-u" name first.
    if (XmlLoLleva(texto, true))
        w.writeAttribute(nombre, texto);
    else
        w.writeAttribute(nombre + QStringLiteral("-u"), CodificarTexto(texto));
}

QString LeerAtributo(const QXmlStreamReader& x, const QString& nombre) {
    const QXmlStreamAttributes a = x.attributes();
    const QString u = nombre + QStringLiteral("-u");
    // The encoded form is taken whenever it is present, ahead of any plain attribute of the same
    // name.
    if (a.hasAttribute(u)) return DecodificarTexto(a.value(u).toString());
    return a.value(nombre).toString();
}

// The text of the element just opened: as it is (marked `tipoLlano` when
// given), or encoded and marked t="u".
void EscribirTexto(QXmlStreamWriter& w, const QString& texto, const QString& tipoLlano = QString()) {
    // tipoLlano lets a value element keep its own type mark ("s") when the text goes plain;
    // formulas and filters pass none and write no t.
    if (XmlLoLleva(texto, false)) {
        if (!tipoLlano.isEmpty()) w.writeAttribute(QStringLiteral("t"), tipoLlano);
        w.writeCharacters(texto);
    } else {
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("u"));
        w.writeCharacters(CodificarTexto(texto));
    }
}

// The text of the current element as EscribirTexto wrote it.
QString LeerTexto(QXmlStreamReader& x) {
    // The t attribute must be read before readElementText, which moves the reader past the element
    // and its attributes.
    const bool codificado = x.attributes().value(QLatin1String("t")) == QLatin1String("u");
    const QString s = x.readElementText();
    return codificado ? DecodificarTexto(s) : s;
}

// Each value becomes one <v> element whose one-letter t attribute tells LeerValor how to rebuild
// it.
void EscribirValor(QXmlStreamWriter& w, const QVariant& v) {
    w.writeStartElement(QStringLiteral("v"));
    // Invalid and null both become "n" and both read back as an invalid QVariant.
    if (!v.isValid() || v.isNull()) {
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("n"));
    } else if (v.userType() == qMetaTypeId<Moneda>()) {
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("m"));
        w.writeCharacters(QString::number(v.value<Moneda>().Diezmilesimos()));
    } else {
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::Long:
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("i"));
                w.writeCharacters(QString::number(v.toLongLong()));
                break;
            case QMetaType::ULongLong:
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("i"));
                w.writeCharacters(QString::number(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("d"));
                // 17 significant digits are enough for any double to read back as the same value.
                w.writeCharacters(QString::number(v.toDouble(), 'g', 17));
                break;
            case QMetaType::Bool:
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("l"));
                w.writeCharacters(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            // A QDate is written through toDateTime, so it reads back as a QDateTime at midnight,
            // not as a QDate.
            case QMetaType::QDate:
            case QMetaType::QDateTime:
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("f"));
                w.writeCharacters(v.toDateTime().toString(Qt::ISODateWithMs));
                break;
            case QMetaType::QByteArray:
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                w.writeCharacters(QString::fromLatin1(v.toByteArray().toBase64()));
                break;
            // Every other type is kept as its text and comes back as a QString, whether marked "s"
            // or encoded "u".
            default: EscribirTexto(w, v.toString(), QStringLiteral("s"));
        }
    }
    w.writeEndElement();
}

// Reverses EscribirValor by the t letter; an unknown or absent letter gives the text as it stands.
// All integer kinds come back as qlonglong.
QVariant LeerValor(const QString& t, const QString& s) {
    if (t == QLatin1String("n")) return QVariant();
    if (t == QLatin1String("m")) return QVariant::fromValue(Moneda::DesdeDiezmilesimos(s.toLongLong()));
    if (t == QLatin1String("i")) return s.toLongLong();
    if (t == QLatin1String("d")) return s.toDouble();
    if (t == QLatin1String("l")) return s == QLatin1String("1");
    if (t == QLatin1String("f")) return QDateTime::fromString(s, Qt::ISODateWithMs);
    if (t == QLatin1String("b")) return QByteArray::fromBase64(s.toLatin1());
    if (t == QLatin1String("u")) return DecodificarTexto(s);
    return s;
}

// The rows and formulas of one print, however they were obtained.
struct DatosImpresion {
    // Owned here, and pointed to by the Trabajo that TrabajoDe builds.
    Definicion def;
    std::map<QString, Definicion> subreportes;  // by lower-case name: those the print switched on
    QHash<QString, QString> formulas;
    QDateTime fecha;
    // The Trabajo points into this object, so it must outlive the layout run. The switched-on set
    // is exactly the keys of subreportes, so a placed subreport that was not loaded is left out of
    // the layout.
    Trabajo TrabajoDe() {
        Trabajo t;
        t.def = &def;
        t.formulas = formulas;
        t.fecha = fecha;
        auto activos = std::make_shared<QSet<QString>>();
        for (const auto& s : subreportes) activos->insert(s.first);
        t.subreportes = std::move(activos);
        return t;
    }
};

// A print whose every copy is laid out again, one after the other.
Productor Copias(Productor producir, int copias) {
    // One copy or fewer returns the producer unchanged, so Fin comes from the producer itself.
    if (copias <= 1) return producir;
    return [producir, copias](Sumidero& s) {
        // Every copy is produced through c, built over s; Fin is then called on s once, after the
        // last copy.
        SumideroSinFin c(s);
        for (int k = 0; k < copias; ++k) producir(c);
        s.Fin();
    };
}

// Writes the saved report of a print: the main rows, read once, and every
// subreport result the layout asks for, as it opens them.
void GuardarReporte(const QString& destino, DatosImpresion& d, OrigenDatos& origen) {
    // The main rows are read once here; the layout below gets them again from memory through
    // FilasMemoria.
    ReporteGuardado g;
    {
        auto f = origen.Abrir(d.def, QString(), {});
        std::vector<QVariant> fila;
        while (f->Siguiente(fila)) g.filas.push_back(fila);
    }
    std::map<QString, ReporteGuardado::Resultado> subs;
    OrigenDatos grabar;
    grabar.Subreporte = origen.Subreporte;
    // Stands in for the origin during a layout-only run. Each new subreport name plus filter texts
    // is queried once, the same key later replays the stored rows, and each result opened ends up
    // in the saved file.
    grabar.Abrir = [&](const Definicion& def, const QString& sub, const Filtros& filtros) -> std::unique_ptr<Filas> {
        if (sub.isEmpty()) return std::make_unique<FilasMemoria>(g.filas);
        const QStringList textos = TextosFiltros(filtros);
        const QString k = ClaveFiltros(sub, textos);
        auto it = subs.find(k);
        if (it == subs.end()) {
            ReporteGuardado::Resultado r{sub, textos, {}};
            auto f = origen.Abrir(def, sub, filtros);
            std::vector<QVariant> fila;
            while (f->Siguiente(fila)) r.filas.push_back(fila);
            it = subs.emplace(k, std::move(r)).first;
        }
        return std::make_unique<FilasMemoria>(it->second.filas);
    };
    Trabajo t = d.TrabajoDe();
    // With a null sink no page is handed on. The run only asks for rows, so subs collects exactly
    // the results a real layout would open.
    Maquetar(t, grabar, nullptr);
    g.def = d.def;
    g.subreportes = d.subreportes;
    g.formulas = d.formulas;
    g.fecha = d.fecha;
    // Results move out of the std::map in key order, so they are written sorted by name and filter
    // texts.
    for (auto& s : subs) g.resultados.push_back(std::move(s.second));
    EscribirReporteGuardado(destino, g);
}

// Sends a laid-out print to a file of the type.
void EscribirArchivo(const QString& nombre, int tipo, const QString& titulo, const Productor& producir) {
    // Both a blank name and an unsupported type fail before any file is touched.
    if (nombre.trimmed().isEmpty()) Falla(QStringLiteral("No se indicó el archivo de salida del reporte"));
    const QString destino = NombreArchivoSalida(nombre, tipo);
    // The file appears only when the whole print went well.
    const QString temporal = destino + QStringLiteral(".tmp");
    try {
        std::unique_ptr<Sumidero> s;
        switch (tipo) {
            case TipoPdf: s = std::make_unique<SumideroPdf>(temporal, titulo); break;
            case TipoHtml: s = std::make_unique<SumideroHtml>(temporal, titulo); break;
            case TipoXls: s = std::make_unique<SumideroXlsx>(temporal); break;
            case TipoRtf: s = std::make_unique<SumideroRtf>(temporal); break;
            // Falla throws inside the try, so even an unsupported type goes through the catch that
            // removes the temporary.
            default: Falla(QStringLiteral("Tipo de archivo de salida no admitido: %1").arg(tipo));
        }
        producir(*s);
        // The sink is destroyed inside the try, so its destructor runs before the temporary is
        // moved, and a throw from it also removes the temporary.
        s.reset();
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    // If ReemplazarArchivo reports failure, the temporary is removed before the error is raised.
    if (!ReemplazarArchivo(temporal, destino)) {
        QFile::remove(temporal);
        Falla(QStringLiteral("No se puede escribir el archivo %1").arg(destino));
    }
}

}  // namespace

void EscribirReporteGuardado(const QString& destino, const ReporteGuardado& g) {
    // QSaveFile writes to a separate file and replaces destino only on commit, so a failed write
    // leaves the old file intact.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly))
        Falla(QStringLiteral("No se puede escribir el archivo %1 (%2)").arg(destino, f.errorString()));
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("reporte-guardado"));
    w.writeAttribute(QStringLiteral("formato"), QStringLiteral("lumbra"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2"));
    // completeBaseName drops only the last suffix: "ventas.mes.rpt" gives "ventas.mes".
    EscribirAtributo(w, QStringLiteral("nombre"), QFileInfo(g.def.archivo).completeBaseName());
    auto definicion = [&](const QString& nombre, const Definicion& def) {
        w.writeStartElement(QStringLiteral("definicion"));
        EscribirAtributo(w, QStringLiteral("nombre"), nombre);
        EscribirAtributo(w, QStringLiteral("archivo"), QFileInfo(def.archivo).fileName());
        // The file as it was read; when it is not UTF-8 that XML carries
        // (a CR is normalised as reading the definition would anyway), its
        // bytes in base64.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding the raw bytes checks that they are UTF-8; the CR-free copy is only tested, and
        // the CDATA holds the text with its CRs.
        const QString fuente = utf8(def.fuenteXml);
        if (!utf8.hasError() && XmlLoLleva(QString(fuente).remove(QLatin1Char('\r')), false)) {
            w.writeCDATA(fuente);
        } else {
            // t="b" tells LeerReporteGuardado to base64-decode the element text back to the exact
            // bytes.
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
            w.writeCharacters(QString::fromLatin1(def.fuenteXml.toBase64()));
        }
        w.writeEndElement();
    };
    // The main definition has an empty name; the reader uses that to tell it apart from the
    // subreports, which carry their lower-case keys.
    definicion(QString(), g.def);
    for (const auto& [k, s] : g.subreportes) definicion(k, s);
    w.writeStartElement(QStringLiteral("formulas"));
    for (auto it = g.formulas.begin(); it != g.formulas.end(); ++it) {
        w.writeStartElement(QStringLiteral("formula"));
        EscribirAtributo(w, QStringLiteral("nombre"), it.key());
        EscribirTexto(w, it.value());
        w.writeEndElement();
    }
    w.writeEndElement();
    // The date is written plain because ISO text never holds characters XML cannot carry.
    w.writeTextElement(QStringLiteral("fecha"), g.fecha.toString(Qt::ISODateWithMs));
    // A subreport's result names the texts of its filters, one `filtro` each.
    auto filas = [&](const QString& consulta, const QStringList& filtros, const std::vector<std::vector<QVariant>>& v) {
        w.writeStartElement(QStringLiteral("filas"));
        EscribirAtributo(w, QStringLiteral("consulta"), consulta);
        for (const QString& t : filtros) {
            w.writeStartElement(QStringLiteral("filtro"));
            EscribirTexto(w, t);
            w.writeEndElement();
        }
        for (const auto& fila : v) {
            w.writeStartElement(QStringLiteral("fila"));
            for (const QVariant& x : fila) EscribirValor(w, x);
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    // The main rows are a filas element with an empty consulta and no filtro, which is how the
    // reader tells them from subreport results.
    filas(QString(), {}, g.filas);
    for (const auto& r : g.resultados) filas(r.subreporte, r.filtros, r.filas);
    w.writeEndElement();
    w.writeEndDocument();
    // commit is reached only if the writer had no error, so a broken stream never replaces the
    // destination.
    if (w.hasError() || !f.commit()) Falla(QStringLiteral("No se puede escribir el archivo %1").arg(destino));
}

ReporteGuardado LeerReporteGuardado(const QString& guardado) {
    QFile f(guardado);
    if (!f.open(QIODevice::ReadOnly))
        Falla(QStringLiteral("No se puede leer el reporte %1 (%2)").arg(guardado, f.errorString()));
    QXmlStreamReader x(&f);
    ReporteGuardado g;
    bool hayDef = false;
    auto noEs = [&](const QString& porque) {
        Falla(QStringLiteral("El archivo %1 no es un reporte guardado de Lumbra (%2)").arg(guardado, porque));
    };
    // The root must be reporte-guardado with formato "lumbra"; the version attribute is not
    // checked.
    if (!x.readNextStartElement() || x.name() != QLatin1String("reporte-guardado") ||
        x.attributes().value(QLatin1String("formato")) != QLatin1String("lumbra"))
        noEs(QStringLiteral("no empieza con <reporte-guardado formato=\"lumbra\">"));
    while (x.readNextStartElement()) {
        if (x.name() == QLatin1String("definicion")) {
            const QString nombre = LeerAtributo(x, QStringLiteral("nombre"));
            const QString archivo = LeerAtributo(x, QStringLiteral("archivo"));
            // The t attribute is read before readElementText moves past the element.
            const bool bytes = x.attributes().value(QLatin1String("t")) == QLatin1String("b");
            // Images of the definition are looked for beside the saved file.
            const QString ruta = QFileInfo(guardado).absolutePath() + QLatin1Char('/') + QFileInfo(archivo).fileName();
            const QString fuente = x.readElementText();
            // Base64 sources give back the exact original bytes; CDATA text is re-encoded as
            // UTF-8.
            Definicion def = LeerDefinicion(bytes ? QByteArray::fromBase64(fuente.toLatin1()) : fuente.toUtf8(), ruta);
            if (nombre.isEmpty()) {
                g.def = std::move(def);
                hayDef = true;
            } else {
                // Subreports are keyed in lower case, the same as DatosImpresion::subreportes.
                g.subreportes.emplace(nombre.toLower(), std::move(def));
            }
        } else if (x.name() == QLatin1String("formulas")) {
            while (x.readNextStartElement()) {
                const QString n = LeerAtributo(x, QStringLiteral("nombre"));
                // Formula names are lower-cased, as Imprimir stores them.
                g.formulas.insert(n.toLower(), LeerTexto(x));
            }
        } else if (x.name() == QLatin1String("fecha")) {
            g.fecha = QDateTime::fromString(x.readElementText(), Qt::ISODateWithMs);
        } else if (x.name() == QLatin1String("filas")) {
            ReporteGuardado::Resultado r;
            r.subreporte = LeerAtributo(x, QStringLiteral("consulta"));
            // The first version named a result by its key: the name in lower
            // case, then each filter's text after a U+001F.
            const QString clave = x.attributes().value(QLatin1String("clave")).toString();
            if (!clave.isEmpty()) r.filtros = clave.split(QChar(0x1f)).mid(1);
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("filtro")) {
                    r.filtros << LeerTexto(x);
                    continue;
                }
                // Any child other than filtro is taken as a row, and its children as values in
                // field order.
                std::vector<QVariant> fila;
                while (x.readNextStartElement()) {
                    const QString t = x.attributes().value(QLatin1String("t")).toString();
                    fila.push_back(LeerValor(t, x.readElementText()));
                }
                r.filas.push_back(std::move(fila));
            }
            // An empty consulta marks the main rows; if several are present, the last one wins.
            if (r.subreporte.isEmpty())
                g.filas = std::move(r.filas);
            else
                g.resultados.push_back(std::move(r));
        } else {
            x.skipCurrentElement();
        }
    }
    // Fails on malformed XML before checking that the definition was there.
    if (x.hasError()) noEs(x.errorString());
    if (!hayDef) noEs(QStringLiteral("no lleva la definición"));
    return g;
}

// Only TipoXls with a ".xls" ending changes the name: "Ventas.XLS" gives "Ventas.xlsx"; anything
// else is returned unchanged.
QString NombreArchivoSalida(const QString& archivo, int tipo) {
    if (tipo == TipoXls && archivo.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return archivo.left(archivo.size() - 4) + QStringLiteral(".xlsx");
    return archivo;
}

MotorReporte& MotorReporte::Instancia() {
    // A function-local static, built on first use and shared by the whole process.
    static MotorReporte m;
    return m;
}

namespace {
// The destinations the upper layers install belong to the process's state.
[[maybe_unused]] const bool kEstadoMotor =
    RegistrarEstado(QStringLiteral("motor de reportes"), MotorReporte::Instancia());
}  // namespace

QStringList MotorReporte::Carpetas() const {
    // The report folders in search order: Ruta, or "reports" beside the executable when Ruta is
    // empty, then the configured ones. Each is canonical, must exist, and appears only once.
    QStringList r;
    auto agregar = [&](const QString& c) {
        const QString k = Canonica(c);
        if (!k.isEmpty() && !r.contains(k)) r.append(k);
    };
    const QString ruta = Reporte().Ruta;
    agregar(ruta.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/reports") : ruta);
    if (CarpetasConfiguradas)
        for (const QString& c : CarpetasConfiguradas()) agregar(c);
    return r;
}

QString MotorReporte::ResolverDefinicion(const QString& archivo) const {
    const QStringList carpetas = Carpetas();
    QString a = archivo.trimmed();
    // Quotes are removed and backslashes become slashes, so a quoted Windows path reads like any
    // other.
    a.remove(QLatin1Char('"'));
    a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (a.isEmpty()) Falla(QStringLiteral("No se indicó el reporte a imprimir"));
    // A bare name: <name>.rpt in the folders.
    if (!a.contains(QLatin1Char('/'))) {
        const QString nombre = a.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive) ? a : a + QStringLiteral(".rpt");
        for (const QString& c : carpetas) {
            if (QFileInfo(c + nombre).isFile()) return c + nombre;
            const QStringList hay = QDir(c).entryList({nombre}, QDir::Files, QDir::Name | QDir::IgnoreCase);
            for (const QString& h : hay)
                if (h.compare(nombre, Qt::CaseInsensitive) == 0) return c + h;
        }
        Falla(QStringLiteral("No se encuentra el reporte %1 en las carpetas de reportes").arg(nombre));
    }
    // A path with a folder is accepted only when its canonical parent is one of the report folders
    // itself; subfolders and anything resolving outside are refused.
    const QFileInfo fi(a);
    const QString carpeta = Canonica(fi.absolutePath());
    if (carpeta.isEmpty() || !carpetas.contains(carpeta))
        Falla(QStringLiteral("El reporte %1 está fuera de las carpetas de reportes").arg(archivo));
    // The returned path uses the canonical folder, whatever spelling the caller gave.
    if (fi.isFile()) return carpeta + fi.fileName();
    // The same name in another letter case.
    const QStringList hay = QDir(carpeta).entryList(QDir::Files);
    for (const QString& h : hay)
        if (h.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return carpeta + h;
    Falla(QStringLiteral("No se encuentra el reporte %1").arg(archivo));
}

Definicion MotorReporte::Cargar(const QString& archivo) const {
    const QString ruta = ResolverDefinicion(archivo);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        Falla(QStringLiteral("No se puede leer el reporte %1 (%2)").arg(ruta, f.errorString()));
    // Files over 8 MiB are refused before anything is read.
    if (f.size() > 8 * 1024 * 1024)
        Falla(QStringLiteral("El archivo %1 no es una definición de reporte de Lumbra (demasiado grande)").arg(ruta));
    return LeerDefinicion(f.readAll(), ruta);
}

void MotorReporte::Imprimir(const Impresion& i, const clsReporte& r) {
    // Fails early without a GUI application, before any data is read.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        Falla(QStringLiteral("El motor de reportes necesita la aplicación gráfica (QGuiApplication)"));
    ajustes_.clear();
    // Shared, so the producers and origin capturing it keep it alive for as long as any copy of
    // them lives, even after Imprimir returns.
    auto d = std::make_shared<DatosImpresion>();
    d->def = Cargar(i.Archivo);
    // A subreport prints where the form places it only when the print names
    // it: the printing routines switch subreports off by leaving them out.
    QSet<QString> nombrados;
    for (const QString& s : i.Subreportes)
        if (!s.trimmed().isEmpty()) nombrados.insert(s.trimmed().toLower());
    // Only subreports that the definition lists and the print names are loaded, each through
    // Cargar by its own name.
    for (const QString& s : d->def.Subreportes())
        if (nombrados.contains(s.toLower())) d->subreportes.emplace(s.toLower(), Cargar(s));
    // Formulas: the assigned list, then those of this print.
    QString nombre, valor;
    // Print formulas are inserted after the assigned ones, so a formula of this print overrides an
    // assigned one with the same name.
    for (const QString& f : i.FormulasAsignadas)
        if (LeerFormula(f, nombre, valor)) d->formulas.insert(nombre.toLower(), valor);
    for (const auto& f : i.Formulas)
        if (f && LeerFormula(*f, nombre, valor)) d->formulas.insert(nombre.toLower(), valor);
    d->fecha = QDateTime::currentDateTime();
    std::shared_ptr<NodoSeleccion> seleccion(LeerSeleccion(i.Seleccion));
    std::vector<ItemOrden> orden;
    for (const QString& o : i.Orden) {
        ItemOrden item;
        if (LeerItemOrden(o, item)) orden.push_back(item);
    }
    // Every name is checked before anything is printed.
    ArmarConsulta(d->def, seleccion.get(), orden, {});

    auto origen = std::make_shared<OrigenDatos>();
    origen->Subreporte = [d](const QString& nombre) -> Definicion& {
        auto it = d->subreportes.find(nombre.toLower());
        if (it == d->subreportes.end()) Falla(QStringLiteral("No se encuentra el subreporte %1").arg(nombre));
        return it->second;
    };
    // The main query takes the selection and order; a subreport query takes only its link filters.
    origen->Abrir = [seleccion, orden](const Definicion& def, const QString& sub, const Filtros& filtros) {
        const ConsultaSQL q =
            sub.isEmpty() ? ArmarConsulta(def, seleccion.get(), orden, {}) : ArmarConsulta(def, nullptr, {}, filtros);
        return AbrirFilas(lumbra::Datos(), q, def.campos.size());
    };
    const QString titulo = d->def.titulo;
    // Each run clears ajustes_ and lays the report out again, so the adjustments reflect the
    // latest output only.
    Productor producir = [this, d, origen](Sumidero& s) {
        ajustes_.clear();
        Trabajo t = d->TrabajoDe();
        t.ajustado = [this](const AjusteTexto& a) { ajustes_.push_back(a); };
        Maquetar(t, *origen, &s);
    };

    if (i.Destino == r.DestinoArchivo) {
        if (i.TipoArchivo == TipoReporteGuardado) {
            if (i.ArchivoSalida.trimmed().isEmpty())
                Falla(QStringLiteral("No se indicó el archivo de salida del reporte"));
            // A saved report runs the layout without a sink, only to gather subreport results.
            GuardarReporte(i.ArchivoSalida, *d, *origen);
            return;
        }
        EscribirArchivo(i.ArchivoSalida, i.TipoArchivo, titulo, producir);
        return;
    }
    if (i.Destino == r.DestinoImpresora) {
        // Copies below 1 count as one.
        const int copias = std::max(1, i.Copias);
        // "Print to file" of the print dialog.
        if (!i.ArchivoImpresion.trimmed().isEmpty()) {
            // The copies are laid out one after another into one PDF.
            EscribirArchivo(i.ArchivoImpresion, TipoPdf, titulo, Copias(producir, copias));
            return;
        }
        const QString imp = i.Impresora.trimmed();
        if (imp.startsWith(QLatin1String("PDF:"), Qt::CaseInsensitive)) {
            const QString carpeta = Canonica(imp.mid(4));
            if (carpeta.isEmpty()) Falla(QStringLiteral("No existe la carpeta de la impresora %1").arg(imp));
            // A timestamp, the process id and a counter that only grows make the name; the loop
            // still retries while the file exists.
            static int secuencia = 0;
            const QString base = QFileInfo(d->def.archivo).completeBaseName();
            QString archivo;
            do {
                archivo = carpeta + base + QLatin1Char('_') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")) +
                          QLatin1Char('_') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_') +
                          QString::number(++secuencia) + QStringLiteral(".pdf");
            } while (QFileInfo::exists(archivo));
            EscribirArchivo(archivo, TipoPdf, titulo, Copias(producir, copias));
            return;
        }
        if (!Impresora)
            Falla(QStringLiteral(
                      "No se puede imprimir en la impresora %1: la impresión no está disponible en este equipo")
                      .arg(imp));
        // The printer hook gets the copy count and the single-copy producer, and handles copies
        // itself.
        Impresora(imp, copias, titulo, producir);
        return;
    }
    if (i.Destino == r.DestinoMail) {
        if (!Correo) Falla(QStringLiteral("El reporte no se envía por correo: use el envío de comprobantes"));
        // The mail hook chooses the path, and the callback writes one PDF copy there.
        Correo(titulo, QFileInfo(d->def.archivo).completeBaseName(), i.Copia,
               [titulo, producir](const QString& archivo) { EscribirArchivo(archivo, TipoPdf, titulo, producir); });
        return;
    }
    // Any destination that is not a file, printer or mail falls through to the preview.
    if (!Pantalla)
        Falla(QStringLiteral("No se puede mostrar el reporte %1: la vista previa no está disponible").arg(titulo));
    Pantalla(titulo, producir);
}

void MotorReporte::ExportarGuardado(const QString& guardado, const QString& destino, int tipo) const {
    ReporteGuardado g = LeerReporteGuardado(guardado);
    auto d = std::make_shared<DatosImpresion>();
    d->def = std::move(g.def);
    d->subreportes = std::move(g.subreportes);
    d->formulas = std::move(g.formulas);
    // A saved report without a valid date prints with the current date and time.
    d->fecha = g.fecha.isValid() ? g.fecha : QDateTime::currentDateTime();
    auto filasPrincipales = std::make_shared<std::vector<std::vector<QVariant>>>(std::move(g.filas));
    auto subs = std::make_shared<std::map<QString, std::vector<std::vector<QVariant>>>>();
    // Keys are built with ClaveFiltros, as GuardarReporte did, so lookups during the layout match
    // the stored results.
    for (auto& r : g.resultados) (*subs)[ClaveFiltros(r.subreporte, r.filtros)] = std::move(r.filas);
    auto origen = std::make_shared<OrigenDatos>();
    origen->Subreporte = [d](const QString& nombre) -> Definicion& {
        auto it = d->subreportes.find(nombre.toLower());
        if (it == d->subreportes.end()) Falla(QStringLiteral("No se encuentra el subreporte %1").arg(nombre));
        return it->second;
    };
    origen->Abrir = [filasPrincipales, subs](const Definicion&, const QString& sub,
                                             const Filtros& filtros) -> std::unique_ptr<Filas> {
        if (sub.isEmpty()) return std::make_unique<FilasMemoria>(*filasPrincipales);
        auto it = subs->find(ClaveFiltros(sub, TextosFiltros(filtros)));
        // A subreport whose key was not saved prints with no rows instead of failing.
        if (it == subs->end()) return std::make_unique<FilasMemoria>(std::vector<std::vector<QVariant>>{});
        return std::make_unique<FilasMemoria>(it->second);
    };
    const QString titulo = d->def.titulo;
    ajustes_.clear();
    EscribirArchivo(destino, tipo, titulo, [this, d, origen](Sumidero& s) {
        ajustes_.clear();
        Trabajo t = d->TrabajoDe();
        t.ajustado = [this](const AjusteTexto& a) { ajustes_.push_back(a); };
        Maquetar(t, *origen, &s);
    });
}

void clsDialogoImpresion::Mostrar(QObject* padre) {
    // Reset first, so a missing dialog or a throw leaves aceptado_ false.
    aceptado_ = false;
    const auto& dialogo = MotorReporte::Instancia().Dialogo;
    if (!dialogo) Falla(QStringLiteral("El diálogo de impresión no está disponible en este programa"));
    aceptado_ = dialogo(padre);
}

}  // namespace lumbra::reporte
