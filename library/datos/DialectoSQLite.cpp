// SQLite: an embedded file. Text columns compare through the collations
// SSTEXTO and SSCODIGO the library registers on every connection; dates are
// kept as ISO text.
#include "library/datos/Dialecto.h"
#include "library/datos/Internos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumbra::interno {

namespace {

// The connection's sqlite3 handle (null when the driver hands none).
sqlite3* Manejador(const QVariant& h) {
    if (!h.isValid() || !h.constData()) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

[[noreturn]] void FallaCarga(const QString& tabla, const QString& texto, const QString& origen, long numero = 0) {
    throw ErrorLibreria{numero, tabla + QStringLiteral(": ") + texto, origen};
}

// Rows through a statement prepared once on the connection's own handle.
class CargaPreparada final : public CargaMasiva {
public:
    CargaPreparada(QSqlDatabase db, const QString& insert, const QString& tabla, int columnas, QString origen)
        : tabla_(tabla), origen_(std::move(origen)) {
        const QVariant h = db.driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            FallaCarga(tabla, QStringLiteral("no SQLite handle"), origen_);
        base_ = *static_cast<sqlite3* const*>(h.constData());
        QStringList marcas;
        for (int i = 0; i < columnas; ++i) marcas << QStringLiteral("?");
        const QByteArray sql = (insert + QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')')).toUtf8();
        if (sqlite3_prepare_v2(base_, sql.constData(), int(sql.size()), &sentencia_, nullptr) != SQLITE_OK)
            FallaCarga(tabla, QString::fromUtf8(sqlite3_errmsg(base_)), origen_);
    }
    ~CargaPreparada() override {
        if (sentencia_) sqlite3_finalize(sentencia_);
    }
    void Fila(const std::vector<Valor>& fila) override {
        for (int i = 0; i < int(fila.size()); ++i) {
            const Valor& v = fila[i];
            switch (v.tipo) {
                case Valor::Nulo: sqlite3_bind_null(sentencia_, i + 1); break;
                case Valor::Entero: sqlite3_bind_int64(sentencia_, i + 1, v.entero); break;
                case Valor::Importe: sqlite3_bind_double(sentencia_, i + 1, double(v.entero) / 10000.0); break;
                case Valor::Texto:
                    // the row keeps the text alive until the step below
                    sqlite3_bind_text16(sentencia_, i + 1, v.texto.utf16(), int(v.texto.size() * 2), SQLITE_STATIC);
                    break;
            }
        }
        const int r = sqlite3_step(sentencia_);
        sqlite3_reset(sentencia_);
        if (r != SQLITE_DONE) FallaCarga(tabla_, QString::fromUtf8(sqlite3_errmsg(base_)), origen_, r);
    }
    void Vaciar() override {}  // every row went in at once

private:
    QString tabla_, origen_;
    sqlite3* base_ = nullptr;
    sqlite3_stmt* sentencia_ = nullptr;
};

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

// Named locks of a database file are bytes of the file itself, past the
// bytes SQLite locks (around its first gigabyte): every name of the file (its
// path, a relative one, a symbolic link to it or to its folder, a hard link)
// reaches the same file, so every process that writes the database sees the
// others' locks, whichever name it opened it by. Each holder locks through an
// open file description of its own (an OFD lock), so that two connections of
// one process wait for each other too; the system lets the lock go when the
// holder unlocks it or its process ends.
//
// A process lets go every record lock it holds on a file when it closes any
// descriptor of that file, and SQLite's own locks are such record locks: a
// descriptor opened here is never closed while the file can still be opened
// by a name. Once unlocked it waits here for the next lock of the same file;
// it is closed once the file has no name left, when no one can reach that
// database any longer.
constexpr off_t kPrimerByteDeBloqueo = off_t(1) << 62;  // NumeroBloqueo is below 2^62

class DescriptoresDeBloqueo {
public:
    struct Archivo {
        dev_t dispositivo = 0;
        ino_t nodo = 0;
        bool operator<(const Archivo& o) const {
            return dispositivo != o.dispositivo ? dispositivo < o.dispositivo : nodo < o.nodo;
        }
    };

    // A descriptor of the file at `ruta` that holds no lock, and the file it
    // reaches; -1 with errno set when it cannot be opened.
    int Tomar(const QString& ruta, Archivo& archivo) {
        const QByteArray nombre = QFile::encodeName(ruta);
        std::lock_guard<std::mutex> l(m_);
        CerrarSinNombre();
        struct stat sb {};
        if (::stat(nombre.constData(), &sb) == 0) {
            archivo = {sb.st_dev, sb.st_ino};
            const auto it = libres_.find(archivo);
            if (it != libres_.end() && !it->second.empty()) {
                const int fd = it->second.back();
                it->second.pop_back();
                return fd;
            }
        }
        const int fd = ::open(nombre.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return -1;
        if (::fstat(fd, &sb) == 0) archivo = {sb.st_dev, sb.st_ino};
        return fd;
    }
    // The descriptor, its lock let go, back for the next lock of its file.
    void Devolver(const Archivo& archivo, int fd) {
        std::lock_guard<std::mutex> l(m_);
        libres_[archivo].push_back(fd);
    }

private:
    void CerrarSinNombre() {
        for (auto it = libres_.begin(); it != libres_.end();) {
            struct stat sb {};
            if (!it->second.empty() && ::fstat(it->second.front(), &sb) == 0 && sb.st_nlink > 0) {
                ++it;
                continue;
            }
            for (const int fd : it->second) ::close(fd);
            it = libres_.erase(it);
        }
    }

    std::mutex m_;
    std::map<Archivo, std::vector<int>> libres_;
};

DescriptoresDeBloqueo& Descriptores() {
    static DescriptoresDeBloqueo d;
    return d;
}

// Locks (F_WRLCK) or unlocks (F_UNLCK) one byte through the descriptor's own
// open file description.
int CambiarBloqueo(int fd, short tipo, off_t byte) {
    struct flock b {};
    b.l_type = tipo;
    b.l_whence = SEEK_SET;
    b.l_start = byte;
    b.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &b);
}

class BloqueoArchivo final : public Dialecto::Bloqueo {
public:
    BloqueoArchivo(const DescriptoresDeBloqueo::Archivo& archivo, int fd, off_t byte)
        : archivo_(archivo), fd_(fd), byte_(byte) {}
    ~BloqueoArchivo() override {
        if (CambiarBloqueo(fd_, F_UNLCK, byte_) == 0) Descriptores().Devolver(archivo_, fd_);
        // else: the descriptor may still hold the lock; it stays open (see
        // above) and is never reused.
    }

private:
    DescriptoresDeBloqueo::Archivo archivo_;
    int fd_;
    off_t byte_;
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
    QString TipoSql(TipoDato tipo, int ancho) const override {
        switch (tipo) {
            case TipoDato::Identidad: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
            case TipoDato::Codigo: return QStringLiteral("VARCHAR(%1)").arg(ancho) + ClausulaColacion(true);
            case TipoDato::Texto: return QStringLiteral("VARCHAR(%1)").arg(ancho) + ClausulaColacion(false);
            case TipoDato::TextoLargo: return QStringLiteral("TEXT") + ClausulaColacion(false);
            case TipoDato::Entero: return QStringLiteral("INTEGER");
            case TipoDato::Logico: return QStringLiteral("INTEGER");
            case TipoDato::Importe: return QStringLiteral("NUMERIC(19,4)");
            case TipoDato::Real: return QStringLiteral("REAL");
            case TipoDato::Fecha: return QStringLiteral("DATETIME");
            case TipoDato::Binario: return QStringLiteral("BLOB");
        }
        return QString();
    }
    // SQLite has no INCLUDE: its index puts the identity column (the rowid)
    // right after the key and the carried columns after it. The definition
    // may give the key in another order for SQLite (the work-order number
    // before the voucher type: a seek tells work orders apart at once).
    QString ColumnasIndice(const IndiceTabla& ix) const override {
        QString cols = ListaIdentificadores(ix.claveSQLite.isEmpty() ? ix.clave : ix.claveSQLite);
        if (!ix.llevadas.isEmpty())
            cols += QStringLiteral(", ") + ListaIdentificadores(QStringList{ix.identidad} + ix.llevadas);
        return cols;
    }
    // The totals and the first diary date cost less as lookups through the
    // indexes than as grouped joins.
    bool TotalesPorFila() const override { return true; }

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
    // A connection that lives for one read reads its pages into its own
    // cache instead of a fresh mapping of the file, which costs a page fault
    // for every page it touches.
    QStringList SentenciasDeLecturaUnica() const override { return {QStringLiteral("PRAGMA mmap_size = 0")}; }
    // A file that must exist.
    ConexionAbierta Abrir(const AperturaConexion& a) const override {
        ConexionAbierta r;
        QString archivo = a.base;
        if (!archivo.isEmpty() && QFileInfo(archivo).isRelative() && !a.carpeta.isEmpty())
            archivo = QDir(a.carpeta).filePath(archivo);
        if (!archivo.isEmpty() && !QFileInfo(archivo).isFile() && QFileInfo(archivo).suffix().isEmpty() &&
            QFileInfo(archivo + QStringLiteral(".db")).isFile())
            archivo += QStringLiteral(".db");
        if (archivo.isEmpty()) {
            r.error = QStringLiteral("No se indicó el archivo de la base de datos.");
            return r;
        }
        if (!QFileInfo(archivo).isFile()) {
            r.error = QStringLiteral("No existe el archivo de la base de datos: %1").arg(archivo);
            return r;
        }
        archivo = QFileInfo(archivo).absoluteFilePath();
        PrepararSQLite();
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverQt(), a.nombreQt);
        db.setDatabaseName(archivo);
        db.setConnectOptions(OpcionesConexion(a.segundosEspera));
        if (!db.open()) {
            r.error = QStringLiteral("No se pudo abrir %1: %2").arg(archivo, db.lastError().text());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(a.nombreQt);
            return r;
        }
        sqlite3* lite = static_cast<sqlite3*>(*static_cast<void* const*>(db.driver()->handle().constData()));
        {
            QSqlQuery c(db);
            if (!c.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                r.error =
                    QStringLiteral("El archivo %1 no es una base de datos: %2").arg(archivo, c.lastError().text());
                c = QSqlQuery();
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(a.nombreQt);
                return r;
            }
            for (const QString& s : SentenciasDeSesion()) c.exec(s);
        }
        RegistrarFuncionesSQLite(lite);
        r.abierta = true;
        r.carpeta = QFileInfo(archivo).absolutePath();
        r.cadena = QStringLiteral("Provider=QSQLITE;Data Source=") + archivo;
        return r;
    }
    // The time-out is how long a statement waits for the file's lock.
    void AplicarTiempoEspera(QSqlDatabase db, int segundos) const override {
        if (sqlite3* lite = Manejador(db.driver() ? db.driver()->handle() : QVariant()))
            sqlite3_busy_timeout(lite, segundos * 1000);
    }
    std::function<void()> Interrupcion(const QVariant& manejador) const override {
        sqlite3* lite = Manejador(manejador);
        if (!lite) return {};
        return [lite] { sqlite3_interrupt(lite); };
    }
    std::unique_ptr<CargaMasiva> AbrirCarga(QSqlDatabase db, const QString& tabla, const QStringList& columnas,
                                            const QString& origen) const override {
        return std::make_unique<CargaPreparada>(db, CabeceraInsert(*this, tabla, columnas), tabla, int(columnas.size()),
                                                origen);
    }
    // A large page cache while loading, so that the indexes of a big load
    // stay in memory; the connection's own size comes back after.
    QStringList PrepararCarga(QSqlDatabase db, QStringList& despues) const override {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA cache_size")) && q.next()) {
            const QString anterior = q.value(0).toString();
            if (!anterior.isEmpty()) despues << QStringLiteral("PRAGMA cache_size = ") + anterior;
        }
        return {QStringLiteral("PRAGMA cache_size = -16384")};
    }
    // A reader cannot take the write lock while another connection holds it:
    // SQLite refuses it at once, without its wait, so a writer that reads
    // while it writes takes the lock first.
    QString ComenzarEscritura() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    std::unique_ptr<Bloqueo> IntentarBloqueo(QSqlDatabase db, const QString& nombre) const override {
        const QString base = db.databaseName();
        // A database in memory is this connection's alone.
        if (base.isEmpty() || base == QLatin1String(":memory:") || base.startsWith(QLatin1String("file:")))
            return BloqueoDelProceso();
        DescriptoresDeBloqueo::Archivo archivo;
        const int fd = Descriptores().Tomar(base, archivo);
        if (fd < 0)
            throw ErrorLibreria{long(errno),
                                QStringLiteral("No se puede abrir la base de datos %1 para bloquearla: %2")
                                    .arg(base, QString::fromLocal8Bit(std::strerror(errno))),
                                QStringLiteral("clsDatos.TomarBloqueo")};
        const off_t byte = kPrimerByteDeBloqueo + off_t(NumeroBloqueo(nombre));
        if (CambiarBloqueo(fd, F_WRLCK, byte) == 0) return std::make_unique<BloqueoArchivo>(archivo, fd, byte);
        const int error = errno;
        Descriptores().Devolver(archivo, fd);
        if (error == EAGAIN || error == EACCES) return nullptr;
        throw ErrorLibreria{long(error),
                            QStringLiteral("No se puede bloquear la base de datos %1: %2")
                                .arg(base, QString::fromLocal8Bit(std::strerror(error))),
                            QStringLiteral("clsDatos.TomarBloqueo")};
    }
    // An EXEC of a procedure the program has not registered has nowhere to go.
    bool ProcedimientosDelMotor() const override { return false; }
    // SQLite takes the other columns of a MAX() group from the row that holds
    // the maximum.
    bool ColumnasDelMaximo() const override { return true; }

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
    bool FechasComoTexto() const override { return true; }
    std::optional<QList<QByteArray>> TiposDeclarados(const QSqlQuery& q) const override {
        const QVariant h = q.result() ? q.result()->handle() : QVariant();
        if (!h.isValid() || !h.constData()) return std::nullopt;
        sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
        if (!stmt) return std::nullopt;
        QList<QByteArray> r;
        const int n = q.record().count();
        r.reserve(n);
        for (int i = 0; i < n; ++i) {
            const char* decl = sqlite3_column_decltype(stmt, i);
            r << (decl ? QByteArray(decl) : QByteArray());
        }
        return r;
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
