// bench-like: the LIKE of the SQLite connection on a search of many words
// over long names, as the lookups build it (each typed blank becomes "%"),
// against the bare query that reads the same rows. A pattern whose last word
// is nowhere makes a matcher that retries every "%" on every other stall; the
// matcher must stay within a small multiple of the bare read.
//
//   bench-like [--filas N] [--palabras W] [--rondas R]
//
// Standard output: "ratio like-sqlite VALUE" (LIKE time over bare time).
// Exit status 1 when VALUE passes the bound (--limite, default 40).
#include "bench/comun/Medidas.h"
#include "library/base/ZonaHoraria.h"
#include "library/datos/clsDatos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumbra;

namespace {

double Medir(clsDatos& d, const QString& sql, long& filas) {
    QElapsedTimer t;
    t.start();
    RecordsetPtr rs = d.AbrirRecordset(sql);
    filas = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        rs->ValorCampo(0);
        ++filas;
    }
    d.CerrarRecordset(rs);
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    lumbra::FijarZonaHoraria();  // dates read as the program reads them
    QCoreApplication app(argc, argv);
    int filas = 20000, palabras = 12, rondas = 3;
    double limite = 40;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--filas"))
            filas = a[++i].toInt();
        else if (a[i] == QLatin1String("--palabras"))
            palabras = a[++i].toInt();
        else if (a[i] == QLatin1String("--rondas"))
            rondas = a[++i].toInt();
        else if (a[i] == QLatin1String("--limite"))
            limite = a[++i].toDouble();
    }
    QTemporaryDir dir;
    const QString archivo = dir.path() + QStringLiteral("/like.db");
    {
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly)) return 2;
    }
    clsDatos d;
    d.BaseDeDatos = archivo;
    QString cadena;
    d.Conectar(false, 3, cadena, true, true);
    if (!d.Conectado()) {
        std::fprintf(stderr, "bench-like: %s\n", qPrintable(d.UltimoErrorConexion()));
        return 2;
    }
    d.Ejecutar(QStringLiteral("CREATE TABLE NOMBRES (ID INTEGER, NOMBRE VARCHAR(400))"));
    // Long names of short words, all drawn from the same few letters, so that
    // every word of the pattern matches early and often.
    static const char* const silabas[] = {"ma", "ra", "an", "ta", "la", "na", "sa", "ca"};
    QRandomGenerator azar(7);
    d.Ejecutar(QStringLiteral("BEGIN TRANSACTION"));
    for (int i = 0; i < filas; ++i) {
        QString n;
        while (n.size() < 300) {
            n += QString::fromLatin1(silabas[azar.bounded(8)]) + QString::fromLatin1(silabas[azar.bounded(8)]);
            n += QLatin1Char(' ');
        }
        d.EjecutarParametros(QStringLiteral("INSERT INTO NOMBRES (ID, NOMBRE) VALUES (?, ?)"), {i, n});
    }
    d.Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
    // "ma ra an ... zz": every word but the last is everywhere.
    QStringList p;
    for (int i = 0; i + 1 < palabras; ++i) p << QString::fromLatin1(silabas[i % 8]);
    p << QStringLiteral("zz");
    const QString patron = QStringLiteral("%") + p.join(QStringLiteral("%")) + QStringLiteral("%");
    const QString conLike = QStringLiteral("SELECT ID FROM NOMBRES WHERE NOMBRE LIKE '") + patron + QStringLiteral("'");
    const QString bare = QStringLiteral("SELECT ID FROM NOMBRES WHERE LENGTH(NOMBRE) > 0");
    std::vector<double> tl, tb;
    long n1 = 0, n2 = 0;
    Medir(d, bare, n2);
    for (int r = 0; r < rondas; ++r) {
        tb.push_back(Medir(d, bare, n2));
        tl.push_back(Medir(d, conLike, n1));
    }
    const double ml = bench::Mediana(tl), mb = std::max(bench::Mediana(tb), 0.001);
    std::fprintf(stderr, "bench-like: %d rows, %d words: LIKE %.1f ms (%ld rows), bare %.1f ms (%ld rows)\n", filas,
                 palabras, ml, n1, mb, n2);
    const double ratio = ml / mb;
    bench::Razon(QStringLiteral("like-sqlite"), ratio, 2);
    return ratio > limite ? 1 : 0;
}
