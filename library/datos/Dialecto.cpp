/*
 * Supplies the defaults shared by dialects: CREATE and INSERT statements built from identifiers
 * the dialect quotes, session settings that send nothing, and a bulk loader that sends rows as
 * multi-row INSERTs. The interno helpers format fixed-point amounts, derive lock numbers from
 * names and build INSERT heads. MotorDelServidor and DialectoDe map a server string to an engine
 * and its dialect object.
 */
#include "library/datos/Dialecto.h"

#include "library/datos/Internos.h"

#include "library/datos/TextoSQL.h"

#include <QCryptographicHash>
#include <QSqlQuery>

namespace lumbra {

// An empty statement means the dialect has no such setting, and AplicarTiempoEspera then sends
// nothing.
QString Dialecto::FijarAislamiento(const QString&) const { return QString(); }
QString Dialecto::FijarTiempoEspera(int) const { return QString(); }
QString Dialecto::CambiarBase(const QString&) const { return QString(); }

void Dialecto::AplicarTiempoEspera(QSqlDatabase db, int segundos) const {
    const QString fijar = FijarTiempoEspera(segundos);
    if (fijar.isEmpty()) return;
    QSqlQuery c(db);
    c.exec(fijar);
}

QString Dialecto::ListaIdentificadores(const QStringList& nombres) const {
    QStringList r;
    for (const QString& n : nombres) r << Identificador(n);
    return r.join(QStringLiteral(", "));
}

QString Dialecto::CrearTabla(const QString& nombre, const QString& cuerpo) const {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + Identificador(nombre) + cuerpo;
}

QString Dialecto::ColumnasIndice(const IndiceTabla& ix) const {
    QString cols = ListaIdentificadores(ix.clave);
    // The INCLUDE part closes the key list's parenthesis itself, since CrearIndice wraps the
    // result in "(...)": keys a, b with llevadas c give "(a, b) INCLUDE (c)".
    if (!ix.llevadas.isEmpty()) cols += QStringLiteral(") INCLUDE (") + ListaIdentificadores(ix.llevadas);
    return cols;
}

QString Dialecto::CrearIndice(const IndiceTabla& ix) const {
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(Identificador(ix.nombre), Identificador(ix.tabla), ColumnasIndice(ix));
}

QString Dialecto::InsertarDevolviendoFila(const QString& tabla, const QString& columnas, const QString& marcas) const {
    // With no columns the row takes all defaults through DEFAULT VALUES. tabla, columnas and
    // marcas go in as given, with no quoting here.
    if (columnas.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(tabla);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *").arg(tabla, columnas, marcas);
}

namespace {

constexpr int kFilasPorLote = 500;

// Multi-row INSERT batches of literal values.
class CargaInsert final : public CargaMasiva {
public:
    CargaInsert(QSqlDatabase db, QString cabecera, QString origen)
        : db_(db), cabecera_(std::move(cabecera)), origen_(std::move(origen)) {}
    // Rows become "(v1,v2)" items joined by ",\n" after a header ending in VALUES. Importe values
    // are ten-thousandths written as decimals by TextoImporte, and text goes through LiteralSQL.
    void Fila(const std::vector<Valor>& fila) override {
        lote_ += filasLote_ == 0 ? QStringLiteral("(") : QStringLiteral(",\n(");
        for (size_t i = 0; i < fila.size(); ++i) {
            if (i) lote_ += QLatin1Char(',');
            const Valor& v = fila[i];
            switch (v.tipo) {
                case Valor::Nulo: lote_ += QLatin1String("NULL"); break;
                case Valor::Entero: lote_ += QString::number(v.entero); break;
                case Valor::Importe: lote_ += interno::TextoImporte(v.entero); break;
                case Valor::Texto: lote_ += LiteralSQL(v.texto); break;
            }
        }
        lote_ += QLatin1Char(')');
        // The batch is sent every kFilasPorLote rows; a shorter last batch stays buffered until
        // Vaciar is called.
        if (++filasLote_ >= kFilasPorLote) Vaciar();
    }
    void Vaciar() override {
        if (filasLote_ == 0) return;
        const QString sql = cabecera_ + lote_;
        QSqlQuery q(db_);
        // On failure the batch stays buffered. The error carries the driver's native code, the
        // first 120 characters of the SQL and origen.
        if (!q.exec(sql))
            throw ErrorLibreria{q.lastError().nativeErrorCode().toLong(),
                                sql.left(120) + QStringLiteral(": ") + q.lastError().text(), origen_};
        lote_.clear();
        filasLote_ = 0;
    }

private:
    QSqlDatabase db_;
    QString cabecera_, origen_;
    QString lote_;
    int filasLote_ = 0;
};

}  // namespace

std::unique_ptr<CargaMasiva> Dialecto::AbrirCarga(QSqlDatabase db, const QString& tabla, const QStringList& columnas,
                                                  const QString& origen) const {
    return std::make_unique<CargaInsert>(db, interno::CabeceraInsert(*this, tabla, columnas), origen);
}

namespace interno {

QString CabeceraInsert(const Dialecto& d, const QString& tabla, const QStringList& columnas) {
    return QStringLiteral("INSERT INTO ") + d.Identificador(tabla) + QStringLiteral(" (") +
           d.ListaIdentificadores(columnas) + QStringLiteral(") VALUES ");
}

QString TextoImporte(qint64 diezmilesimos) {
    const bool negativo = diezmilesimos < 0;
    // The sign is split off and the magnitude divided by 10000, with the fraction padded to four
    // digits: -12345 gives "-1.2345" and 5 gives "0.0005".
    const quint64 a = negativo ? quint64(-diezmilesimos) : quint64(diezmilesimos);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

qint64 NumeroBloqueo(const QString& nombre) {
    const QByteArray h = QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Sha256);
    quint64 n = 0;
    // Reads the first eight bytes of the SHA-256 digest big-endian, then shifts right by two so
    // the result is non-negative. The same name always gives the same number.
    for (int i = 0; i < 8; ++i) n = (n << 8) | quint8(h[i]);
    return qint64(n >> 2);
}

std::unique_ptr<Dialecto::Bloqueo> BloqueoDelProceso() { return std::make_unique<Dialecto::Bloqueo>(); }

// Only a name both starting with "[" and ending with "]" loses them; "[x" is returned as is.
QString NombreSinCorchetes(const QString& nombre) {
    if (nombre.startsWith(QLatin1Char('[')) && nombre.endsWith(QLatin1Char(']')))
        return nombre.mid(1, nombre.size() - 2);
    return nombre;
}

}  // namespace interno

Motor MotorDelServidor(const QString& servidor) {
    // An empty server string selects SQLite, a "postgres+" prefix in any case selects PostgreSQL,
    // and anything else selects SQL Server.
    if (servidor.isEmpty()) return Motor::SQLite;
    if (servidor.startsWith(QLatin1String("postgres+"), Qt::CaseInsensitive)) return Motor::PostgreSQL;
    return Motor::SQLServer;
}

const Dialecto& DialectoDe(Motor motor) {
    switch (motor) {
        case Motor::SQLite: return interno::DialectoSQLite();
        case Motor::PostgreSQL: return interno::DialectoPostgres();
        // The default branch covers SQLServer and any other value.
        default: return interno::DialectoSQLServer();
    }
}

}  // namespace lumbra
