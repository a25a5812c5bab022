// SQLite: an embedded file. Text columns compare through the collations
// SSTEXTO and SSCODIGO the library registers on every connection; dates are
// kept as ISO text.
#include "library/datos/Dialecto.h"
#include "library/datos/Internos.h"

#include <QSqlQuery>

namespace lumbra::interno {

namespace {

// SQLite reads a statement's UTF-16 text taking every surrogate for the
// first of a pair: one without its partner (a typed text cut in the middle
// of a character) would swallow the character after it, and that may be the
// apostrophe that ends its literal. Such a half becomes U+FFFD, as it does
// when the text is turned into UTF-8 for the other engines.
QString SinSustitutosSueltos(QString sql) {
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < n && sql.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        sql[i] = QChar::ReplacementCharacter;
    }
    return sql;
}

// The columns of a table or view as the connection's schema declares them:
// a type naming a date or time holds dates, no type at all is an
// expression of a view.
class EsquemaConexion final : public sqltexto::EsquemaColumnas {
public:
    explicit EsquemaConexion(const QSqlDatabase& db) : db_(db) {}
    bool Columnas(const QString& tabla, std::vector<sqltexto::ColumnaEsquema>& columnas) const override {
        if (!db_.isOpen()) return false;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"))) return false;
        q.addBindValue(NombreSinCorchetes(tabla));
        if (!q.exec()) return false;
        while (q.next()) {
            const QString tipo = q.value(1).toString().toLower();
            sqltexto::ColumnaEsquema c;
            c.nombre = q.value(0).toString();
            c.clase = tipo.isEmpty() ? sqltexto::ClaseColumna::SinTipo
                      : tipo.contains(QLatin1String("date")) || tipo.contains(QLatin1String("time"))
                          ? sqltexto::ClaseColumna::Fecha
                          : sqltexto::ClaseColumna::Otra;
            columnas.push_back(c);
        }
        return !columnas.empty();
    }

private:
    const QSqlDatabase& db_;
};

class SQLite final : public Dialecto {
public:
    Motor MotorDelDialecto() const override { return Motor::SQLite; }
    QString NombreParametro() const override { return QStringLiteral("sqlite"); }

    QString Identificador(const QString& nombre) const override {
        const bool citado = nombre.startsWith(QLatin1Char('['));
        const QString plano = NombreSinCorchetes(nombre);
        return citado ? QLatin1Char('"') + plano + QLatin1Char('"') : plano;
    }
    QString ClausulaColacion(bool codigo) const override {
        return codigo ? QStringLiteral(" COLLATE SSCODIGO") : QStringLiteral(" COLLATE SSTEXTO");
    }
    QString CrearVista(const QString& nombre, const QString& select) const override {
        return QStringLiteral("CREATE VIEW IF NOT EXISTS ") + nombre + QStringLiteral(" AS\n") + select;
    }

    QString DriverQt() const override { return QStringLiteral("QSQLITE"); }
    QString OpcionesConexion(int segundosEspera) const override {
        return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qlonglong(segundosEspera) * 1000);
    }
    // Reads go through a memory mapping of the file's first gigabyte instead
    // of a copy of each page into SQLite's own cache: the searches look up
    // several indexes per work order, and a tenth of their time went into
    // those copies. Writes still go through the journal as before; what
    // changes is that a read error of the disk stops the program instead of
    // failing the statement.
    QStringList SentenciasDeSesion() const override {
        return {QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA mmap_size = 1073741824")};
    }

    ErrorDatos Error(const QSqlError& e) const override {
        ErrorDatos r;
        r.Descripcion = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        const QString texto = r.Descripcion.toLower();
        const int codigo = e.nativeErrorCode().trimmed().toInt();
        switch (codigo) {
            case 1555:
            case 2067: r.Numero = 2627; break;  // primary key / unique
            case 787:
            case 275: r.Numero = 547; break;   // foreign key / check
            case 1299: r.Numero = 515; break;  // not null
            case 19:
                r.Numero = texto.contains(QLatin1String("unique"))     ? 2627
                           : texto.contains(QLatin1String("not null")) ? 515
                                                                       : 547;
                break;
            case 1:
                if (texto.contains(QLatin1String("no such table")))
                    r.Numero = 208;
                else if (texto.contains(QLatin1String("no such column")))
                    r.Numero = 207;
                else if (texto.contains(QLatin1String("syntax error")))
                    r.Numero = 102;
                else if (texto.contains(QLatin1String("no such function")))
                    r.Numero = 195;
                else
                    r.Numero = 50000;
                break;
            case 5:
            case 6:
            case 261:
            case 262:
            case 517: r.Numero = 1222; break;  // busy / locked
            default: r.Numero = codigo != 0 ? codigo : 50000; break;
        }
        return r;
    }
    QVariant ValorLigado(const QVariant& valor) const override {
        const QString fecha = TextoFechaSQLite(valor);
        return fecha.isNull() ? valor : QVariant(fecha);
    }
    QVariant ValorLeido(const QVariant& valor) const override {
        QDateTime f;
        if (valor.metaType().id() == QMetaType::QString && LeerFechaSQLite(valor.toString(), f)) return f;
        return valor;
    }

    QString Adaptar(const QString& sql) const override { return SinSustitutosSueltos(TraducirSQLite(sql)); }
    QString AdaptarEnConexion(const QString& sql, const QSqlDatabase& db) const override {
        const EsquemaConexion esquema(db);
        return SinSustitutosSueltos(TraducirSQLite(sql, &esquema));
    }
};

}  // namespace

const Dialecto& DialectoSQLite() {
    static const SQLite d;
    return d;
}

}  // namespace lumbra::interno
