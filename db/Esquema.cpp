#include "db/Esquema.h"

#include "db/Modelo.h"
#include "db/Procedimientos.h"
#include "library/base/ErroresRuntime.h"
#include "library/datos/Dialecto.h"
#include "library/datos/clsDatos.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace lumbra::db {

namespace detalle {

const Columna* Tabla::BuscarColumna(const QString& nombre) const {
    for (const Columna& c : columnas)
        if (NombrePlano(c.nombre).compare(NombrePlano(nombre), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const Columna* Tabla::ColumnaIdentidad() const {
    for (const Columna& c : columnas)
        if (c.tipo == TipoColumna::Identidad) return &c;
    return nullptr;
}

const Tabla* Modelo::BuscarTabla(const QString& nombre) const {
    for (const Tabla& t : tablas)
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString NombrePlano(const QString& nombre) {
    if (nombre.startsWith(QLatin1Char('[')) && nombre.endsWith(QLatin1Char(']')))
        return nombre.mid(1, nombre.size() - 2);
    return nombre;
}

namespace {

[[noreturn]] void DefinicionMala(int linea, const QString& texto) {
    std::fprintf(stderr, "db/Definicion.cpp: line %d cannot be read: %s\n", linea, qPrintable(texto));
    std::abort();
}

// "[NUMERO ASIENTO] i nn" -> name and the remaining words.
void PartirColumna(const QString& linea, QString& nombre, QStringList& resto) {
    QString cola;
    if (linea.startsWith(QLatin1Char('['))) {
        const int fin = linea.indexOf(QLatin1Char(']'));
        nombre = linea.left(fin + 1);
        cola = linea.mid(fin + 1);
    } else {
        const int esp = linea.indexOf(QLatin1Char(' '));
        nombre = esp < 0 ? linea : linea.left(esp);
        cola = esp < 0 ? QString() : linea.mid(esp);
    }
    resto = cola.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool LeerTipo(const QString& palabra, Columna& c) {
    static const struct {
        const char* nombre;
        TipoColumna tipo;
    } fijos[] = {
        {"id", TipoColumna::Identidad}, {"tx", TipoColumna::TextoLargo}, {"i", TipoColumna::Entero},
        {"b", TipoColumna::Logico},     {"m", TipoColumna::Importe},     {"r", TipoColumna::Real},
        {"f", TipoColumna::Fecha},      {"bin", TipoColumna::Binario},
    };
    for (const auto& f : fijos)
        if (palabra == QLatin1String(f.nombre)) {
            c.tipo = f.tipo;
            return true;
        }
    if (palabra.size() > 1 && (palabra[0] == QLatin1Char('c') || palabra[0] == QLatin1Char('t'))) {
        bool ok = false;
        const int ancho = palabra.mid(1).toInt(&ok);
        if (!ok || ancho <= 0) return false;
        c.tipo = palabra[0] == QLatin1Char('c') ? TipoColumna::Codigo : TipoColumna::Texto;
        c.ancho = ancho;
        return true;
    }
    return false;
}

QStringList ListaColumnas(const QString& texto) {
    QStringList r;
    for (const QString& p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) r << p.trimmed();
    return r;
}

Modelo Analizar(const char* texto) {
    Modelo m;
    const QStringList lineas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    bool estadisticas = false;
    Tabla* tabla = nullptr;
    Vista* vista = nullptr;
    for (int n = 0; n < lineas.size(); ++n) {
        const QString linea = lineas[n].trimmed();
        if (vista) {
            if (linea == QLatin1String("END")) {
                vista = nullptr;
            } else {
                vista->sql += (vista->sql.isEmpty() ? QString() : QStringLiteral("\n")) + lineas[n].trimmed();
            }
            continue;
        }
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        if (linea == QLatin1String("STATS")) {
            estadisticas = true;
            tabla = nullptr;
        } else if (linea.startsWith(QLatin1String("TABLE "))) {
            QList<Tabla>& lista = estadisticas ? m.tablasEstadisticas : m.tablas;
            lista.append(Tabla{});
            tabla = &lista.last();
            tabla->nombre = linea.mid(6).trimmed();
        } else if (linea.startsWith(QLatin1String("VIEW "))) {
            tabla = nullptr;
            m.vistas.append(Vista{});
            Vista& v = m.vistas.last();
            const QString resto = linea.mid(5).trimmed();
            const int igual = resto.indexOf(QLatin1Char('='));
            if (igual >= 0) {
                v.nombre = resto.left(igual).trimmed();
                v.base = resto.mid(igual + 1).trimmed();
                if (!m.BuscarTabla(v.base)) DefinicionMala(n, linea);
            } else {
                v.nombre = resto;
                vista = &v;
            }
        } else if (tabla && linea.startsWith(QLatin1String("PK "))) {
            tabla->clave = ListaColumnas(linea.mid(3));
        } else if (tabla && linea.startsWith(QLatin1String("IX "))) {
            // "IX key[,key] + carried[,carried] / SQLite's key"
            QString resto = linea.mid(3);
            const int barra = resto.indexOf(QLatin1Char('/'));
            const QStringList claveSQLite = barra < 0 ? QStringList() : ListaColumnas(resto.mid(barra + 1));
            if (barra >= 0) resto = resto.left(barra);
            const int mas = resto.indexOf(QLatin1Char('+'));
            Indice ix{ListaColumnas(mas < 0 ? resto : resto.left(mas)),
                      mas < 0 ? QStringList() : ListaColumnas(resto.mid(mas + 1)), claveSQLite};
            // SQLite writes the identity column between key and carried
            // columns: a table without one cannot keep its order.
            if (ix.clave.isEmpty() || (mas >= 0 && (ix.llevadas.isEmpty() || !tabla->ColumnaIdentidad())))
                DefinicionMala(n, linea);
            // SQLite's key holds the same columns in another order
            QStringList a = ix.clave, b = ix.claveSQLite;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (barra >= 0 && a != b) DefinicionMala(n, linea);
            tabla->indices.append(ix);
        } else if (tabla) {
            Columna c;
            QStringList resto;
            PartirColumna(linea, c.nombre, resto);
            if (resto.isEmpty() || !LeerTipo(resto[0], c)) DefinicionMala(n, linea);
            for (int i = 1; i < resto.size(); ++i) {
                if (resto[i] == QLatin1String("nn"))
                    c.noNulo = true;
                else if (resto[i].startsWith(QLatin1Char('=')))
                    c.defecto = resto[i].mid(1);
                else
                    DefinicionMala(n, linea);
            }
            if (tabla->BuscarColumna(c.nombre)) DefinicionMala(n, linea);
            tabla->columnas.append(c);
        } else {
            DefinicionMala(n, linea);
        }
    }
    // Keys and indexes name existing columns.
    for (const QList<Tabla>* lista : {&m.tablas, &m.tablasEstadisticas})
        for (const Tabla& t : *lista) {
            QList<QStringList> todas;
            for (const Indice& ix : t.indices) todas << ix.clave << ix.llevadas;
            if (!t.clave.isEmpty()) todas.append(t.clave);
            for (const QStringList& cols : todas)
                for (const QString& c : cols)
                    if (!t.BuscarColumna(c)) DefinicionMala(0, t.nombre + QLatin1Char('.') + c);
            // SQLite lets a key column hold Null unless NOT NULL is written
            for (const QString& c : t.clave)
                if (!t.BuscarColumna(c)->noNulo)
                    DefinicionMala(0, t.nombre + QLatin1Char('.') + c + QStringLiteral(" (key without nn)"));
        }
    return m;
}

}  // namespace

const Modelo& ModeloBase() {
    static const Modelo m = Analizar(TextoDefinicion());
    return m;
}

}  // namespace detalle

QString detalle::Identificador(const QString& nombre, Motor motor) { return DialectoDe(motor).Identificador(nombre); }

using namespace detalle;

namespace {

QString Ident(const QString& nombre, Motor motor) { return Identificador(nombre, motor); }

QString ListaIdent(const QStringList& columnas, Motor motor) {
    return DialectoDe(motor).ListaIdentificadores(columnas);
}

QString CrearTabla(const Tabla& t, Motor motor) {
    QStringList partes;
    for (const Columna& c : t.columnas) {
        QString p = Ident(c.nombre, motor) + QLatin1Char(' ') + DialectoDe(motor).TipoSql(c.tipo, c.ancho);
        if (c.noNulo && c.tipo != TipoColumna::Identidad) p += QStringLiteral(" NOT NULL");
        if (!c.defecto.isEmpty()) p += QStringLiteral(" DEFAULT ") + c.defecto;
        partes << p;
    }
    if (!t.clave.isEmpty()) partes << QStringLiteral("PRIMARY KEY (") + ListaIdent(t.clave, motor) + QLatin1Char(')');
    const QString cuerpo = QStringLiteral(" (\n  ") + partes.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)");
    return DialectoDe(motor).CrearTabla(t.nombre, cuerpo);
}

QString NombreIndice(const Tabla& t, int n) { return QStringLiteral("IX_%1_%2").arg(t.nombre).arg(n + 1); }

QString CrearIndice(const Tabla& t, int n, Motor motor) {
    const Indice& ix = t.indices[n];
    const Columna* identidad = t.ColumnaIdentidad();
    return DialectoDe(motor).CrearIndice(IndiceTabla{NombreIndice(t, n), t.nombre, ix.clave, ix.claveSQLite,
                                                     ix.llevadas, identidad ? identidad->nombre : QString()});
}

// The view's SELECT with the notation's macros and quoted names written for
// the engine.
QString TextoVista(const QString& sql, Motor motor) {
    const Dialecto& dialecto = DialectoDe(motor);
    QString r;
    r.reserve(sql.size() + 64);
    for (int i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (ch == QLatin1Char('\'')) {  // literal: copied as it is
            const int fin = sql.indexOf(QLatin1Char('\''), i + 1);
            r += sql.mid(i, fin - i + 1);
            i = fin;
        } else if (ch == QLatin1Char('[')) {
            const int fin = sql.indexOf(QLatin1Char(']'), i);
            r += Ident(sql.mid(i, fin - i + 1), motor);
            i = fin;
        } else if (ch == QLatin1Char('{') &&
                   (sql.mid(i, 3) == QLatin1String("{K ") || sql.mid(i, 4) == QLatin1String("{JN ") ||
                    sql.mid(i, 4) == QLatin1String("{SL ") || sql.mid(i, 4) == QLatin1String("{JN\n") ||
                    sql.mid(i, 4) == QLatin1String("{SL\n"))) {
            // {K x}, {JN x}, {SL x}: x may hold macros of its own; find the
            // matching brace
            const int largo = sql[i + 1] == QLatin1Char('K') ? 3 : 4;
            int fin = i + 1, nivel = 1;
            while (nivel > 0 && ++fin < sql.size()) {
                if (sql[fin] == QLatin1Char('{'))
                    ++nivel;
                else if (sql[fin] == QLatin1Char('}'))
                    --nivel;
            }
            const QString x = TextoVista(sql.mid(i + largo, fin - i - largo), motor);
            if (largo == 3) {
                r += dialecto.ExpresionCodigo(x);
            } else if ((sql[i + 1] == QLatin1Char('S')) == dialecto.TotalesPorFila()) {
                r += x.trimmed();
            } else if (fin + 1 < sql.size() && sql[fin + 1] == QLatin1Char('\n')) {
                ++fin;  // the text left out leaves no empty line
            }
            i = fin;
        } else if (ch == QLatin1Char('{')) {
            const int fin = sql.indexOf(QLatin1Char('}'), i);
            const QString macro = sql.mid(i + 1, fin - i - 1);
            if (macro == QLatin1String("+"))
                r += dialecto.Concatenacion();
            else if (macro == QLatin1String("TX"))
                r += dialecto.ClausulaColacion(false);
            else if (macro == QLatin1String("CD"))
                r += dialecto.ClausulaColacion(true);
            else
                std::abort();
            i = fin;
        } else {
            r += ch;
        }
    }
    return r;
}

QString SelectVista(const Vista& v, Motor motor) {
    if (v.base.isEmpty()) return TextoVista(v.sql, motor);
    const Tabla* t = ModeloBase().BuscarTabla(v.base);
    QStringList cols;
    for (const Columna& c : t->columnas) cols << Ident(c.nombre, motor);
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           Ident(t->nombre, motor);
}

QString CrearVista(const Vista& v, Motor motor) {
    return DialectoDe(motor).CrearVista(Ident(v.nombre, motor), SelectVista(v, motor));
}

QStringList Sentencias(const QList<Tabla>& tablas, const QList<Vista>& vistas, Motor motor, bool funciones) {
    QStringList r;
    for (const Tabla& t : tablas) {
        r << CrearTabla(t, motor);
        for (int n = 0; n < t.indices.size(); ++n) r << CrearIndice(t, n, motor);
    }
    for (const Vista& v : vistas) r << CrearVista(v, motor);
    // FN_SOLO_FECHA: the date part of a date and time.
    if (funciones) r << DialectoDe(motor).FuncionesEsquema();
    return r;
}

// The program creates the schema only on the engines it keeps it for itself.
void ComprobarMotor(clsDatos& datos) {
    if (!DialectoDe(datos.MotorActual()).EsquemaDelPrograma())
        LanzarErrorRuntime(ErrPropio, QStringLiteral("El esquema se crea sólo sobre SQLite o PostgreSQL"),
                           QStringLiteral("CrearEsquema"));
}

void EjecutarSentencias(clsDatos& datos, const QStringList& sentencias) {
    QSqlDatabase db = datos.BaseQt();
    QSqlQuery q(db);
    auto falla = [&](const QString& sentencia) {
        const QString texto = q.lastError().text();
        db.rollback();
        throw ErrorLibreria{q.lastError().nativeErrorCode().toLong(),
                            texto + QStringLiteral("\n") + sentencia.left(300), QStringLiteral("CrearEsquema")};
    };
    if (DialectoDe(datos.MotorActual()).EsquemaEnUnLote()) {
        const QString lote = sentencias.join(QStringLiteral(";\n")) + QLatin1Char(';');
        if (!q.exec(lote)) falla(QString());
        return;
    }
    db.transaction();
    for (const QString& s : sentencias)
        if (!q.exec(s)) falla(s);
    if (!db.commit()) falla(QString());
}

}  // namespace

QStringList detalle::SentenciasIndices(Motor motor, bool crear) {
    QStringList r;
    for (const Tabla& t : ModeloBase().tablas)
        for (int n = 0; n < t.indices.size(); ++n)
            r << (crear ? CrearIndice(t, n, motor)
                        : QStringLiteral("DROP INDEX IF EXISTS ") + Ident(NombreIndice(t, n), motor));
    return r;
}

QStringList SentenciasEsquema(Motor motor, bool estadisticas) {
    const Modelo& m = ModeloBase();
    return estadisticas ? Sentencias(m.tablasEstadisticas, {}, motor, false)
                        : Sentencias(m.tablas, m.vistas, motor, true);
}

void CrearEsquema(clsDatos& datos) {
    ComprobarMotor(datos);
    PrepararMotor(datos);
    EjecutarSentencias(datos, SentenciasEsquema(datos.MotorActual(), false));
}

void CrearEsquemaEstadisticas(clsDatos& datos) {
    ComprobarMotor(datos);
    PrepararMotor(datos);
    EjecutarSentencias(datos, SentenciasEsquema(datos.MotorActual(), true));
}

namespace {
QString Guion(const QStringList& sentencias, const QString& titulo) {
    QString r = QStringLiteral("-- ") + titulo +
                QStringLiteral(
                    "\n-- Produced by lumbra-demo --guion-sqlserver from db/Definicion.cpp; do not edit.\n"
                    "SET ANSI_NULLS ON\nGO\nSET QUOTED_IDENTIFIER ON\nGO\n");
    for (const QString& s : sentencias) r += QLatin1Char('\n') + s + QStringLiteral("\nGO\n");
    return r;
}
}  // namespace

QString GuionSqlServer() {
    QStringList s = SentenciasEsquema(Motor::SQLServer, false);
    s << ProcedimientoCrossTabSqlServer();
    return Guion(s, QStringLiteral("Company database of the suite: tables, views, FN_SOLO_FECHA and KV_CrossTabOT."));
}

QString GuionSqlServerEstadisticas() {
    return Guion(SentenciasEsquema(Motor::SQLServer, true), QStringLiteral("Statistics database KV_ESTADISTICAS."));
}

QStringList NombresTablas() {
    QStringList r;
    for (const Tabla& t : ModeloBase().tablas) r << t.nombre;
    return r;
}

QStringList NombresVistas() {
    QStringList r;
    for (const Vista& v : ModeloBase().vistas) r << v.nombre;
    return r;
}

QString TextoFechaSQLite(const QDateTime& fecha) { return fecha.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

}  // namespace lumbra::db
