// The database a benchmark works on: its SQLite file, and opening it (or a
// PostgreSQL database) with the benchmarks' user.
#pragma once

#include "library/datos/clsDatos.h"

#include <QFile>
#include <QString>

namespace bench {

// The SQLite file of a run: `pedido` when the command line names one, else
// bench.db in `carpeta`. `existe` tells a kept file that was there already;
// any other is made empty. False when it cannot be made.
inline bool ArchivoSQLite(const QString& pedido, const QString& carpeta, QString& archivo, bool& existe) {
    archivo = pedido.isEmpty() ? carpeta + QStringLiteral("/bench.db") : pedido;
    existe = !pedido.isEmpty() && QFile::exists(archivo);
    if (existe) return true;
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly);
}

// Opens `base`: a SQLite file when `servidor` is empty, else a database on
// that server as its superuser. When it cannot, `aviso` gets why.
inline bool AbrirBase(lumbra::clsDatos& datos, const QString& servidor, const QString& base,
                      void (*aviso)(const QString&)) {
    datos.Servidor = servidor;
    datos.BaseDeDatos = base;
    datos.Usuario = servidor.isEmpty() ? QStringLiteral("bench") : QStringLiteral("postgres");
    datos.Password = QString();
    QString cadena;
    datos.Conectar(false, 3, cadena, true, true);
    if (!datos.Conectado()) aviso(QStringLiteral("cannot open %1: %2").arg(base, datos.UltimoErrorConexion()));
    return datos.Conectado();
}

}  // namespace bench
