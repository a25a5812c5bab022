/*
 * Reads and writes the lookup definitions file in the work folder: fixed-width Windows-1252
 * records of title, table, fields and filter. It also handles a text file of column widths per
 * table. LeerDefinicionesConsulta decodes records only after ArchivoConsultaConfiable accepts the
 * file and its folder. BuscarDefinicionConsulta scans what it returns, and
 * AgregarDefinicionConsulta appends a record. Each line of the widths file holds two quoted
 * fields, which PartirLineaAnchos splits and LineaAnchos builds.
 */
#include "library/consulta/DefinicionConsulta.h"

#include "library/base/ArchivoTexto.h"
#include "library/base/clsSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtDebug>

#include <unistd.h>

namespace lumbra {

namespace {

QByteArray CampoFijo(const QString& texto, int ancho) {
    // Cut in bytes after encoding, then padded with blanks, so each field is exactly ancho bytes:
    // ("AB", 4) gives "AB  ".
    QByteArray b = CodificarWindows1252(texto).left(ancho);
    if (b.size() < ancho) b.append(QByteArray(ancho - b.size(), ' '));
    return b;
}

QString Carpeta(const QString& ruta) { return QFileInfo(ruta).absolutePath(); }

// Warn once per path about a file that is not believed.
void AvisarNoConfiable(const QString& ruta, const QString& motivo) {
    // The mutex guards a set that lives for the whole process, so each path warns once even when
    // several threads read it.
    static QMutex m;
    static QSet<QString> avisados;
    QMutexLocker l(&m);
    if (avisados.contains(ruta)) return;
    avisados.insert(ruta);
    qWarning().noquote() << "Lookup definitions ignored:" << ruta << "-" << motivo;
}

}  // namespace

QByteArray CodificarRegistroConsulta(const DefinicionConsulta& d) {
    QByteArray r;
    r.reserve(LargoRegistroConsulta);
    r += CampoFijo(d.Titulo, LargoTituloConsulta);
    r += CampoFijo(d.Tabla, LargoTablaConsulta);
    r += CampoFijo(d.Campos, LargoCamposConsulta);
    r += CampoFijo(d.Filtro, LargoFiltroConsulta);
    r += "\r\n";
    return r;
}

DefinicionConsulta DecodificarRegistroConsulta(const QByteArray& bytes) {
    DefinicionConsulta d;
    int p = 0;
    // Each call decodes the next ancho bytes and advances p. Reading past the end yields fewer or
    // no bytes, so a short record gives short or empty fields; the CR LF after the last field is
    // never read.
    auto tomar = [&](int ancho) {
        const QString s = DecodificarWindows1252(bytes.mid(p, ancho));
        p += ancho;
        return s;
    };
    d.Titulo = tomar(LargoTituloConsulta);
    d.Tabla = tomar(LargoTablaConsulta);
    d.Campos = tomar(LargoCamposConsulta);
    d.Filtro = tomar(LargoFiltroConsulta);
    return d;
}

QString SinRellenoConsulta(const QString& campo) {
    QString s = campo;
    s.remove(QChar(0));
    // NUL and U+00FF are removed anywhere in the field, not only at its ends, before blanks are
    // trimmed.
    s.remove(QChar(0xFF));
    return s.trimmed();
}

QString RutaDefinicionesConsulta() {
    const QString carpeta = Sistema().CarpetaTemporal();
    // A work folder that could not be created gives an empty path rather than a bare file name in
    // the current directory.
    if (carpeta.isEmpty()) return QString();
    return carpeta + QLatin1String(NombreArchivoDefiniciones);
}

QString RutaAnchosConsulta(const QString& rutaDefiniciones) {
    // The widths files sit beside the definitions file, in whatever folder it is.
    return QDir(Carpeta(rutaDefiniciones)).filePath(QLatin1String(NombreArchivoAnchos));
}

QString RutaAnchosAuxConsulta(const QString& rutaDefiniciones) {
    return QDir(Carpeta(rutaDefiniciones)).filePath(QLatin1String(NombreArchivoAnchosAux));
}

bool ExisteArchivoConsulta(const QString& ruta) {
    if (ruta.isEmpty()) return false;
    const QFileInfo fi(ruta);
    return fi.exists() && fi.isFile();
}

bool ArchivoConsultaConfiable(const QString& ruta, QString* motivo) {
    auto no = [&](const QString& por) {
        if (motivo) *motivo = por;
        return false;
    };
    const QFileInfo fi(ruta);
    if (!fi.exists()) return no(QStringLiteral("missing"));
    // isFile follows links, so it is the isSymLink test that rejects a link to a regular file.
    if (fi.isSymLink() || !fi.isFile()) return no(QStringLiteral("not a regular file"));
    const uint yo = uint(::geteuid());
    if (fi.ownerId() != yo) return no(QStringLiteral("owned by another user"));
    const auto ajenos = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (fi.permissions() & ajenos) return no(QStringLiteral("writable by other users"));
    const QFileInfo carpeta(fi.absolutePath());
    // A folder owned by root is accepted besides one owned by this user; in both cases no group or
    // other user may write to it.
    if (carpeta.ownerId() != yo && carpeta.ownerId() != 0)
        return no(QStringLiteral("its folder belongs to another user"));
    if (carpeta.permissions() & ajenos) return no(QStringLiteral("its folder is writable by other users"));
    return true;
}

std::vector<DefinicionConsulta> LeerDefinicionesConsulta(const QString& ruta, bool* legible) {
    std::vector<DefinicionConsulta> r;
    if (legible) *legible = false;
    if (!ExisteArchivoConsulta(ruta)) return r;
    QString motivo;
    if (!ArchivoConsultaConfiable(ruta, &motivo)) {
        AvisarNoConfiable(ruta, motivo);
        return r;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QByteArray todo = f.readAll();
    // Set as soon as the file opens, even when it holds no whole record.
    if (legible) *legible = true;
    // Integer division drops a trailing partial record: two and a half records' worth of bytes
    // decode as two.
    const int n = int(todo.size() / LargoRegistroConsulta);
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r.push_back(DecodificarRegistroConsulta(todo.mid(qsizetype(i) * LargoRegistroConsulta, LargoRegistroConsulta)));
    return r;
}

std::optional<DefinicionConsulta> BuscarDefinicionConsulta(const QString& ruta, const QString& tabla) {
    const QString buscada = tabla.trimmed();
    for (const auto& d : LeerDefinicionesConsulta(ruta))
        if (SinRellenoConsulta(d.Tabla).compare(buscada, Qt::CaseInsensitive) == 0) return d;
    return std::nullopt;
}

bool AgregarDefinicionConsulta(const QString& ruta, const DefinicionConsulta& d, QString* error) {
    QFile f(ruta);
    const bool nuevo = !f.exists();
    if (!f.open(QIODevice::ReadWrite)) {
        if (error) *error = f.errorString();
        return false;
    }
    // Owner-only mode is set only on a file this call creates; an existing file keeps its mode.
    if (nuevo) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qint64 enteros = f.size() / LargoRegistroConsulta;
    // Example: with a record length of L and a file of 2.5·L bytes, enteros is 2 and the new
    // record starts at byte 2·L.
    const qint64 posicion = enteros * LargoRegistroConsulta;
    const QByteArray registro = CodificarRegistroConsulta(d);
    // A partial record at the end is overwritten: cut it off first so that
    // the file ends with the new record.
    bool ok = f.resize(posicion) && f.seek(posicion) && f.write(registro) == registro.size() && f.flush();
    // The chain stops at the first step that fails, and errorString then describes that step.
    if (!ok && error) *error = f.errorString();
    f.close();
    return ok;
}

QString AnchosConsulta(const QString& rutaAnchos, const QString& tabla) {
    bool ok = false;
    const QStringList lineas = LeerLineasArchivo(rutaAnchos, &ok);
    // An unreadable widths file and a table with no line both give an empty text.
    if (!ok) return QString();
    const QString buscada = tabla.trimmed();
    for (const QString& l : lineas) {
        QString t, a;
        // Lines that do not parse are skipped; the first line naming the table wins.
        if (PartirLineaAnchos(l, t, a) && t.trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return a;
    }
    return QString();
}

std::vector<double> ListaAnchosConsulta(const QString& anchos) {
    std::vector<double> r;
    for (const QString& p : anchos.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = p.trimmed().toDouble(&ok);  // "." is the decimal point
        r.push_back(ok && v > 0 ? v : 0.0);
    }
    return r;
}

bool PartirLineaAnchos(const QString& linea, QString& tabla, QString& anchos) {
    // "TABLA","ANCHOS": each field between double quotes, a comma between.
    const QString l = linea.trimmed();
    if (!l.startsWith(QLatin1Char('"'))) return false;
    const int fin1 = l.indexOf(QLatin1Char('"'), 1);
    if (fin1 < 0) return false;
    // The first quote after the opening one closes the table field, so a table name cannot hold a
    // quote.
    tabla = l.mid(1, fin1 - 1);
    QString resto = l.mid(fin1 + 1).trimmed();
    if (!resto.startsWith(QLatin1Char(','))) return false;
    resto = resto.mid(1).trimmed();
    if (resto.startsWith(QLatin1Char('"'))) {
        const int fin2 = resto.indexOf(QLatin1Char('"'), 1);
        // Without a closing quote the rest of the line is taken, and an unquoted second field is
        // taken as it stands.
        anchos = fin2 < 0 ? resto.mid(1) : resto.mid(1, fin2 - 1);
    } else {
        anchos = resto;
    }
    return true;
}

QString LineaAnchos(const QString& tabla, const QString& anchos) {
    // A double quote cannot stand inside a quoted field of this format.
    QString t = tabla, a = anchos;
    t.remove(QLatin1Char('"'));
    a.remove(QLatin1Char('"'));
    return QLatin1Char('"') + t + QLatin1String("\",\"") + a + QLatin1Char('"');
}

}  // namespace lumbra
