// What every benchmark measures the same way: the median of its rounds, the
// resident memory of the process, and the bare query read to its last field;
// and the line it reports them in.
#pragma once

#include "library/datos/clsDatos.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor seconds the calling thread has used: unlike the elapsed time, it
// does not grow when other work on the machine takes the thread's core.
inline double ProcesadorHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Resident memory of the process in KiB.
inline long Residente() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Seconds to read every field of every record of `sql`; `filas` gets the
// number of records.
inline double MedirConsulta(lumbra::clsDatos& datos, const QString& sql, long& filas) {
    QElapsedTimer reloj;
    reloj.start();
    lumbra::RecordsetPtr rs = datos.AbrirRecordset(sql, 0, 1);
    const int campos = rs->FieldCount();
    long n = 0;
    qint64 suma = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < campos; ++i) suma += rs->ValorCampo(i).isValid() ? 1 : 0;
        ++n;
    }
    datos.CerrarRecordset(rs);
    filas = n;
    // The sum keeps the reads from being optimised away.
    if (suma < 0) filas = -1;
    return double(reloj.nsecsElapsed()) / 1e9;
}

// The line bench/run reads from every benchmark, on standard output:
// "ratio NAME VALUE".
inline void Razon(const QString& nombre, double valor, int decimales = 3) {
    std::printf("ratio %s %.*f\n", qPrintable(nombre), decimales, valor);
    std::fflush(stdout);
}

}  // namespace bench
