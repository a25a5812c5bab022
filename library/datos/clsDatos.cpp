/*
 * Wraps one named Qt SQL connection per clsDatos object and sends every statement through the
 * engine's dialect: the text has its admin prefix resolved, is traced, adapted to the engine and
 * run. Read-only recordsets keep a live query, while updatable ones read every row into memory and
 * look up the table's primary key; parameterized reads also load every row. Ejecutar splits
 * scripts into statements, recognises BEGIN/COMMIT/ROLLBACK and EXEC of registered procedures, and
 * wraps a multi-statement script without control statements in one transaction. Procedures and a
 * statement observer are process-wide and guarded by mutexes, next to global error and query
 * handlers.
 */
#include "library/datos/clsDatos.h"

#include "library/base/ErroresRuntime.h"

#include <QCoreApplication>
#include "library/base/ErroresRuntime.h"

#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/datos/Internos.h"
#include "library/datos/Lexico.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QThread>

#include <cmath>
#include <map>

namespace lumbra {

using namespace interno;

namespace {

// Gives the trimmed value of the first "key=value" item of a ";"-separated list, matching the key
// without regard to case; items without "=" are skipped and a missing key gives an empty text.
// Example: "motor=x; Carpeta = datos ;admin=dbo" with "carpeta" gives "datos".
QString ParametroDe(const QString& parametros, const QString& clave) {
    for (const QString& item : parametros.split(u';', Qt::SkipEmptyParts)) {
        const int igual = item.indexOf(u'=');
        if (igual < 0) continue;
        if (item.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0) return item.mid(igual + 1).trimmed();
    }
    return QString();
}

// Procedures registered for the whole process, keyed by trimmed upper-case name; every access
// holds MutexProcedimientos.
QHash<QString, clsDatos::Procedimiento>& Procedimientos() {
    static QHash<QString, clsDatos::Procedimiento> p;
    return p;
}
QMutex& MutexProcedimientos() {
    static QMutex m;
    return m;
}

enum class Control { Ninguno, Comenzar, Confirmar, Deshacer };

// A statement counts as control only with one to three meaningful tokens (spaces, comments and ";"
// dropped). BEGIN needs TRAN, TRANSACTION or WORK after it, while COMMIT and ROLLBACK may also
// stand alone. So "BEGIN TRAN" is Comenzar and "COMMIT" is Confirmar, but a bare "BEGIN",
// "ROLLBACK x" and "ROLLBACK TRAN a b" are all Ninguno.
Control ControlDe(const QString& sentencia) {
    const auto tk = sqltexto::Tokenizar(sentencia);
    std::vector<const sqltexto::Token*> sig;
    for (const auto& t : tk)
        if (t.tipo != sqltexto::Tipo::Espacio && t.tipo != sqltexto::Tipo::Comentario && !sqltexto::EsSimbolo(t, ";"))
            sig.push_back(&t);
    if (sig.empty() || sig.size() > 3) return Control::Ninguno;
    const auto& a = *sig[0];
    const bool tran =
        sig.size() >= 2 && (sqltexto::EsPalabra(*sig[1], "TRAN") || sqltexto::EsPalabra(*sig[1], "TRANSACTION") ||
                            sqltexto::EsPalabra(*sig[1], "WORK"));
    if (sqltexto::EsPalabra(a, "BEGIN") && tran) return Control::Comenzar;
    if (sqltexto::EsPalabra(a, "COMMIT") && (sig.size() == 1 || tran)) return Control::Confirmar;
    if (sqltexto::EsPalabra(a, "ROLLBACK") && (sig.size() == 1 || tran)) return Control::Deshacer;
    return Control::Ninguno;
}

// EXEC name args: the procedure name and its arguments as texts ("" for NULL).
bool LeerExec(const QString& sentencia, QString& nombre, QStringList& argumentos) {
    const auto tk = sqltexto::Tokenizar(sentencia);
    std::vector<const sqltexto::Token*> sig;
    for (const auto& t : tk)
        if (t.tipo != sqltexto::Tipo::Espacio && t.tipo != sqltexto::Tipo::Comentario) sig.push_back(&t);
    // At least EXEC and a name are needed.
    if (sig.size() < 2) return false;
    if (!(sqltexto::EsPalabra(*sig[0], "EXEC") || sqltexto::EsPalabra(*sig[0], "EXECUTE"))) return false;
    size_t i = 1;
    // [dbo].[name], dbo.name
    nombre.clear();
    // Walks the dotted parts of the name, keeping only the last one's token text, so "dbo.proc"
    // gives "proc"; any other token kind there rejects the statement.
    while (i < sig.size()) {
        const auto& t = *sig[i];
        if (t.tipo != sqltexto::Tipo::Ident && t.tipo != sqltexto::Tipo::Corchete && t.tipo != sqltexto::Tipo::Citado)
            return false;
        nombre = t.texto;
        if (i + 1 < sig.size() && sqltexto::EsSimbolo(*sig[i + 1], ".")) {
            i += 2;
            continue;
        }
        ++i;
        break;
    }
    argumentos.clear();
    QString actual;
    bool hay = false;
    for (; i < sig.size(); ++i) {
        const auto& t = *sig[i];
        if (sqltexto::EsSimbolo(t, ";")) break;
        // A comma closes the argument collected so far, even an empty one.
        if (sqltexto::EsSimbolo(t, ",")) {
            argumentos << actual;
            actual.clear();
            hay = false;
            continue;
        }
        // In a named argument "@p = value" the name and "=" are dropped and only the value is
        // kept, by position; names are not matched to parameters.
        if (t.tipo == sqltexto::Tipo::Ident && t.texto.startsWith(u'@') && i + 1 < sig.size() &&
            sqltexto::EsSimbolo(*sig[i + 1], "=")) {
            ++i;
            continue;
        }
        // A quoted text gives its unquoted value, NULL adds nothing (so it reads as an empty
        // text), and anything else adds its token text; several tokens before the next comma join
        // into one argument.
        if (t.tipo == sqltexto::Tipo::Texto)
            actual += sqltexto::ValorTexto(t);
        else if (sqltexto::EsPalabra(t, "NULL"))
            actual += QString();
        else
            actual += t.texto;
        hay = true;
    }
    // The last argument is added only when something followed the last comma or a comma came
    // before: "EXEC p" gives no arguments, while "EXEC p 1," gives "1" and "".
    if (hay || !argumentos.isEmpty()) argumentos << actual;
    return true;
}

// The text placed inside a literal: null gives an empty text, a date gives dd/MM/yyyy, with the
// time only when it is not midnight, and a boolean gives 1 or 0. Doubles get up to ten decimals
// with trailing zeros dropped (2.50 gives "2.5", 3.0 gives "3"); anything else uses QVariant's own
// conversion.
QString TextoDeValor(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.metaType().id()) {
        case QMetaType::QDateTime: {
            const QDateTime f = v.toDateTime();
            return f.time() == QTime(0, 0) ? f.toString(QStringLiteral("dd/MM/yyyy"))
                                           : f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double:
        case QMetaType::Float: {
            QString s = QString::number(v.toDouble(), 'f', 10);
            if (s.contains(u'.')) {
                while (s.endsWith(u'0')) s.chop(1);
                if (s.endsWith(u'.')) s.chop(1);
            }
            return s;
        }
        default: return v.toString();
    }
}

// A number out of text: "." or "," as decimal mark, optional thousands
// separators of the other kind; false when it is no number.
bool LeerNumero(const QString& texto, double& valor, bool& entero) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    // Plain integers are tried first, so they keep entero and their exact qlonglong digits before
    // being widened to double.
    const qlonglong n = t.toLongLong(&ok);
    if (ok) {
        valor = double(n);
        entero = true;
        return true;
    }
    // Dot-decimal or exponent forms such as "1.5", ".5" or "2e3". This pattern allows no thousands
    // separators, so "1,5" falls through to the next one, while a single "1.234" already matches
    // here as 1.234.
    static const QRegularExpression plano(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (plano.match(t).hasMatch()) {
        valor = t.toDouble(&ok);
        entero = false;
        return ok && std::isfinite(valor);
    }
    // decimal comma (regional form), thousands with "."
    static const QRegularExpression coma(QStringLiteral(R"(^[+-]?(\d{1,3}(\.\d{3})+|\d+)(,\d*)?$)"));
    // Example: "1.234.567" fails the plain pattern, loses its dots and gives 1234567 with entero
    // true; "1.234,5" becomes "1234.5" with entero false.
    if (coma.match(t).hasMatch()) {
        t.remove(u'.');
        t.replace(u',', u'.');
        valor = t.toDouble(&ok);
        entero = !t.contains(u'.');
        return ok;
    }
    return false;
}

QString TextoNumero(double v, bool entero) {
    if (entero && std::fabs(v) < 9e15) return QString::number(qlonglong(v));
    QString s = QString::number(v, 'f', 10);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
struct clsDatos::Impl : public Conexion {
    // Back pointer to the owning clsDatos, used for its Password when masking traces and errors
    // and for its AdaptarSQL.
    clsDatos* q = nullptr;
    // Unique Qt connection name set by the constructor; the QSqlDatabase is looked up by this name
    // each time rather than held.
    QString nombreQt;
    bool abierta = false;
    Motor motor = Motor::Ninguno;
    QString cadena;
    bool cadenaFijada = false;
    QString ultimoError;
    QString prefijoAdmin;
    // Set by SetNombreAdmin; once it is set, Conectar no longer takes the prefix from the "admin"
    // parameter.
    bool prefijoFijado = false;
    QString carpeta;  // folder of the SQLite file
    int timeout = 30;
    // The default matches none of the named cases in SetIsolationLevel, so it applies as READ
    // COMMITTED.
    int aislamiento = 4096;
    QString baseDefecto;
    int nivel = 0;  // nested transaction count
    // Errors of the last statement only: every statement start clears them (ListaParaSentencia,
    // SinTransaccion).
    QList<ErrorDatos> errores;
    // The named locks this session holds, by name, each with how many
    // holders took it; a new session starts with none.
    struct Tenido {
        std::unique_ptr<Dialecto::Bloqueo> bloqueo;
        int holders = 0;
    };
    using Bloqueos = std::map<QString, Tenido>;
    // Desconectar replaces this with a fresh map. Holders keep only a weak_ptr to it, so a holder
    // released after a disconnect touches nothing.
    std::shared_ptr<Bloqueos> bloqueos = std::make_shared<Bloqueos>();
    // Shared with the streaming recordsets this connection opens; CerrarRecordsets closes whatever
    // is listed in it.
    std::shared_ptr<RegistroRecordsets> registro = std::make_shared<RegistroRecordsets>();

    // false: the lookup never opens the connection itself.
    QSqlDatabase Db() const { return QSqlDatabase::database(nombreQt, false); }
    const Dialecto& D() const { return DialectoDe(motor); }

    // Every recorded text has the password masked.
    void Error(long numero, const QString& texto) {
        errores.append(ErrorDatos{numero, SinSecreto(texto, q->Password)});
    }
    void Error(const ErrorLibreria& e) { Error(e.Numero, e.Descripcion); }
    void ErrorQt(const QSqlError& e) {
        ErrorDatos d = D().Error(e);
        d.Descripcion = SinSecreto(d.Descripcion, q->Password);
        errores.append(d);
    }

    // Runs the text exactly as given, with no admin resolution and no adaptation, so callers pass
    // dialect-built or already-adapted text.
    bool ExecCrudo(const QString& sql) {
        Trazar("RUN> ", sql, q->Password);
        QSqlQuery c(Db());
        if (!c.exec(sql)) {
            ErrorQt(c.lastError());
            return false;
        }
        return true;
    }

    // Conexion
    const QList<ErrorDatos>& Errors() const override { return errores; }
    void ClearErrors() override { errores.clear(); }
    // Only the outermost call sends the engine's begin; inner calls just count. A failed begin
    // leaves nivel unchanged, with the error recorded.
    void BeginTrans() override {
        if (!ListaParaSentencia()) return;
        if (nivel == 0) {
            const bool ok = ExecCrudo(D().ComenzarTransaccion());
            if (!ok) return;
        }
        ++nivel;
    }
    // Nested commits only decrement; the real commit is sent when the count reaches 0.
    void CommitTrans() override {
        if (SinTransaccion(3902, "COMMIT")) return;
        if (--nivel == 0) {
            // The commit's error is recorded before any error from the follow-up statement, so
            // errores[0] reports the commit.
            if (!ExecCrudo(D().ConfirmarTransaccion())) {
                // a failed commit leaves nothing open
                ExecCrudo(D().DeshacerTrasConfirmarFallido());
            }
        }
    }
    // A rollback at any depth ends the whole nesting: nivel goes straight to 0.
    void RollbackTrans() override {
        if (SinTransaccion(3903, "ROLLBACK")) return;
        nivel = 0;
        ExecCrudo(D().DeshacerTransaccion());
    }
    int CommandTimeout() const override { return timeout; }
    // Negative values are stored as 0. On a closed connection the value is only kept, and Conectar
    // passes it to the open.
    void SetCommandTimeout(int segundos) override {
        timeout = qMax(0, segundos);
        if (!abierta) return;
        D().AplicarTiempoEspera(Db(), timeout);
    }
    int IsolationLevel() const override { return aislamiento; }
    // The level is stored even when the connection is closed but is applied only to an open one;
    // Conectar does not apply it.
    void SetIsolationLevel(int nivelAislamiento) override {
        aislamiento = nivelAislamiento;
        if (!abierta) return;
        QString nombre;
        // 256, 65536 and 1048576 pick a named level; any other value, the default included, gives
        // READ COMMITTED.
        switch (nivelAislamiento) {
            case 256: nombre = QStringLiteral("READ UNCOMMITTED"); break;
            case 65536: nombre = QStringLiteral("REPEATABLE READ"); break;
            case 1048576: nombre = QStringLiteral("SERIALIZABLE"); break;
            default: nombre = QStringLiteral("READ COMMITTED"); break;
        }
        // SQLite: one writer, readers see committed data; nothing to set
        const QString fijar = D().FijarAislamiento(nombre);
        if (fijar.isEmpty()) return;
        QSqlQuery c(Db());
        c.exec(fijar);
    }
    QString DefaultDatabase() const override { return baseDefecto; }
    // On an open connection with a non-blank name, the dialect's switch statement runs first, and
    // a switch that fails keeps the old name.
    void SetDefaultDatabase(const QString& base) override {
        const QString cambiar = abierta && !base.trimmed().isEmpty() ? D().CambiarBase(base) : QString();
        if (!cambiar.isEmpty()) {
            QSqlQuery c(Db());
            if (!c.exec(cambiar)) return;
        }
        // SQLite and PostgreSQL cannot switch databases on a connection: the
        // name is kept as the callers set it.
        baseDefecto = base;
    }

    // Closes every recordset the registry lists, working on a copy, then empties the list.
    void CerrarRecordsets() {
        const auto abiertos = registro->abiertos;
        for (Recordset* r : abiertos) r->Close();
        registro->abiertos.clear();
    }

    // The start of every statement: the errors of the last one cleared, and
    // on a closed connection error 3704 recorded (false).
    bool ListaParaSentencia() {
        errores.clear();
        if (abierta) return true;
        Error(ErrorRuntime(ErrConexionCerrada));
        return false;
    }
    // The start of a commit or a rollback: the errors of the last statement
    // cleared, and with no transaction open error `numero` recorded (true).
    bool SinTransaccion(long numero, const char* orden) {
        errores.clear();
        if (nivel != 0) return false;
        Error(numero, QStringLiteral("La solicitud %1 TRANSACTION no tiene la correspondiente BEGIN TRANSACTION.")
                          .arg(QLatin1String(orden)));
        return true;
    }
    // Opening a recordset on a closed connection raises the runtime's error too.
    void ListaParaAbrir() {
        // Unlike ListaParaSentencia, which only returns false, a closed connection here throws
        // once the error has been recorded.
        if (!ListaParaSentencia())
            LanzarErrorRuntime(ErrConexionCerrada, QString(), QStringLiteral("clsDatos.AbrirRecordset"));
    }
    // The statement with its admin prefix resolved, traced as handed in.
    QString Resuelta(const QString& sql) const {
        // Resolution happens before tracing, so the "SQL> " line shows names with the real prefix.
        const QString resuelto = ResolverAdmin(sql, prefijoAdmin);
        Trazar("SQL> ", resuelto, q->Password);
        return resuelto;
    }
    // The first error recorded, raised as the recordset opening's.
    [[noreturn]] void LanzarError() const {
        // value(0) gives a default ErrorDatos when nothing was recorded.
        const ErrorDatos e = errores.value(0);
        throw ErrorLibreria{e.Numero, e.Descripcion, QStringLiteral("clsDatos.AbrirRecordset")};
    }
    // Runs `sql` (resolved, adapted to the engine, traced) on `c` with
    // `valores` bound in their order; false, with the error recorded, when it
    // cannot be prepared or run.
    bool EjecutarLigada(QSqlQuery& c, const QString& sql, const QVariantList& valores) {
        // Traced twice, "SQL> " as resolved and "RUN> " after adaptation. Each value passes
        // through the dialect's ValorLigado and is bound by position to the "?" marks.
        const QString a = q->AdaptarSQL(Resuelta(sql));
        Trazar("RUN> ", a, q->Password);
        bool ok = c.prepare(a);
        if (ok) {
            for (const QVariant& v : valores) c.addBindValue(D().ValorLigado(v));
            ok = c.exec();
        }
        if (!ok) ErrorQt(c.lastError());
        return ok;
    }
};

// ---------------------------------------------------------------------------
clsDatos::clsDatos() : d(std::make_unique<Impl>()) {
    // With the atomic counter, each object gets its own name, lumbra_datos_1, lumbra_datos_2 and
    // so on, even when objects are created on several threads, so no two clsDatos share a
    // QSqlDatabase.
    static QAtomicInt contador;
    d->q = this;
    d->nombreQt = QStringLiteral("lumbra_datos_%1").arg(contador.fetchAndAddRelaxed(1) + 1);
}

// Destruction disconnects: open recordsets are closed and the Qt connection is removed.
clsDatos::~clsDatos() { Desconectar(); }

// Rebuilds a parameter text from what the connection resolved, such as
// "motor=...;carpeta=...;admin=dbo", each part present only when it is set.
QString clsDatos::ObtenerParametros() const {
    QStringList p;
    if (d->motor != Motor::Ninguno) p << QStringLiteral("motor=") + d->D().NombreParametro();
    if (!d->carpeta.isEmpty()) p << QStringLiteral("carpeta=") + d->carpeta;
    if (d->prefijoFijado) p << QStringLiteral("admin=") + d->prefijoAdmin;
    return p.join(u';');
}

// Always disconnects first, so a failed call leaves the object closed. The reason goes to
// ultimoError and is read through UltimoErrorConexion; the unnamed parameters are ignored.
void clsDatos::Conectar(bool seguridadIntegrada, long, QString& cadenaConexion, bool, bool) {
    Desconectar();
    d->ultimoError.clear();
    d->errores.clear();
    // The "admin" parameter fills the prefix only while SetNombreAdmin has not fixed it, and an
    // empty value keeps the current prefix.
    if (!d->prefijoFijado) {
        const QString admin = ParametroDe(Parametros, QStringLiteral("admin"));
        if (!admin.isEmpty()) d->prefijoAdmin = admin;
    }
    const QString servidor = Servidor.trimmed();
    const QString base = BaseDeDatos.trimmed();

    // Oracle (server written "#name", or the provider text of the Oracle form)
    if (servidor.startsWith(u'#') || cadenaConexion.contains(QLatin1String("oracle"), Qt::CaseInsensitive)) {
        // When the caller gave no text, one is built for it that includes the password, while the
        // stored d->cadena leaves the password out. This branch opens nothing: it records why and
        // returns with the object closed.
        if (cadenaConexion.trimmed().isEmpty())
            cadenaConexion = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + base +
                             QStringLiteral(";User Id=") + Usuario + QStringLiteral(";Password=") + Password + u';';
        d->cadena = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + base + QStringLiteral(";User Id=") +
                    Usuario + u';';
        d->ultimoError =
            QStringLiteral("No se puede conectar a Oracle (%1): este sistema no tiene cliente Oracle.").arg(base);
        return;
    }

    // The engine the server text names; its dialect opens the connection.
    const Motor motor = MotorDelServidor(servidor);
    AperturaConexion a;
    a.nombreQt = d->nombreQt;
    a.servidor = servidor;
    a.base = base;
    a.usuario = Usuario;
    a.password = Password;
    a.carpeta = ParametroDe(Parametros, QStringLiteral("carpeta"));
    a.seguridadIntegrada = seguridadIntegrada;
    a.segundosEspera = d->timeout;
    const ConexionAbierta abierta = DialectoDe(motor).Abrir(a);
    // On failure the object stays as Desconectar left it, closed with motor Ninguno, and the
    // dialect's error text is kept.
    if (!abierta.abierta) {
        d->ultimoError = abierta.error;
        return;
    }
    d->motor = motor;
    // A folder the dialect resolved replaces the stored one; an empty one keeps the previous
    // folder.
    if (!abierta.carpeta.isEmpty()) d->carpeta = abierta.carpeta;
    d->cadena = abierta.cadena;
    d->abierta = true;
    d->nivel = 0;
    d->baseDefecto = base;
    // The open already received the timeout; any value other than the default 30 is applied again
    // through the dialect.
    if (d->timeout != 30) d->SetCommandTimeout(d->timeout);
}

void clsDatos::Desconectar() {
    if (!d->abierta && d->nombreQt.isEmpty()) return;
    // Recordsets are closed before the Qt connection is removed.
    d->CerrarRecordsets();
    if (QSqlDatabase::contains(d->nombreQt)) {
        {
            QSqlDatabase db = QSqlDatabase::database(d->nombreQt, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(d->nombreQt);
    }
    d->abierta = false;
    d->motor = Motor::Ninguno;
    d->nivel = 0;
    // The session's locks go with it: those of a file let go now; a holder
    // left lets nothing go.
    d->bloqueos = std::make_shared<Impl::Bloqueos>();
}

// Gives a holder of a named lock, or nullptr when it could not be taken within milisegundos, and
// throws on a closed connection. A lock this session already holds is shared: only the first
// holder asks the engine, and later ones just add to the count.
std::unique_ptr<BloqueoNombrado> clsDatos::TomarBloqueo(const QString& nombre, int milisegundos) {
    if (!d->abierta) LanzarErrorRuntime(ErrConexionCerrada, QString(), QStringLiteral("clsDatos.TomarBloqueo"));
    // A holder: the lock goes with the session's last one.
    auto holder = [&] {
        // operator[] creates the entry when it is absent, so the count starts from 0.
        ++(*d->bloqueos)[nombre].holders;
        std::weak_ptr<Impl::Bloqueos> sesion = d->bloqueos;
        // The deleter lowers the count and erases the entry at zero, dropping the dialect's
        // Bloqueo. Through the weak_ptr, a holder that outlives a disconnect finds no session and
        // does nothing.
        return std::make_unique<BloqueoNombrado>(std::shared_ptr<void>(nullptr, [sesion, nombre](void*) {
            const std::shared_ptr<Impl::Bloqueos> s = sesion.lock();
            if (!s) return;
            const auto it = s->find(nombre);
            if (it != s->end() && --it->second.holders <= 0) s->erase(it);
        }));
    };
    if (d->bloqueos->count(nombre)) return holder();
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        // Tries, sleeping at most 10 ms between attempts, until the lock is granted or the time
        // runs out; with milisegundos at 0 or less it tries exactly once. Example with 25:
        // attempts at about 0, 10, 20 and 25 ms, then nullptr.
        if (std::unique_ptr<Dialecto::Bloqueo> b = d->D().IntentarBloqueo(d->Db(), nombre)) {
            (*d->bloqueos)[nombre].bloqueo = std::move(b);
            return holder();
        }
        const qint64 resta = milisegundos - reloj.elapsed();
        if (resta <= 0) return nullptr;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(resta, 10)));
    }
}

// Starts a write the dialect's way and raises nivel like BeginTrans, so the matching commit or
// rollback ends it. An engine with no such statement gets false without any error recorded.
bool clsDatos::ComenzarEscritura() {
    const QString comenzar = d->D().ComenzarEscritura();
    if (!d->ListaParaSentencia() || comenzar.isEmpty()) return false;
    // Inside a transaction the lock is what that one took.
    if (d->nivel == 0 && !d->ExecCrudo(comenzar)) return false;
    ++d->nivel;
    return true;
}

bool clsDatos::Conectado() const { return d->abierta; }
Motor clsDatos::MotorActual() const { return d->motor; }
QString clsDatos::CadenaConexion() const { return d->cadena; }
void clsDatos::SetCadenaConexion(const QString& c) { d->cadena = c; }
Conexion& clsDatos::ConexionActiva() { return *d; }
// The connection error text, with the password masked.
QString clsDatos::UltimoErrorConexion() const { return SinSecreto(d->ultimoError, Password); }
QSqlDatabase clsDatos::BaseQt() const { return d->Db(); }

QString clsDatos::NombreAdmin() const { return d->prefijoAdmin; }
// Fixes the prefix, so later Conectar calls do not take it from Parametros.
void clsDatos::SetNombreAdmin(const QString& prefijo) {
    d->prefijoAdmin = prefijo;
    d->prefijoFijado = true;
}

// When the connection text mentions oracle, or nothing is open, adaptation works from the engine
// alone; otherwise the dialect may consult the live connection.
QString clsDatos::AdaptarSQL(const QString& sql) const {
    const bool oracle = d->cadena.contains(QLatin1String("oracle"), Qt::CaseInsensitive);
    if (oracle || !d->abierta) return lumbra::AdaptarSQL(sql, d->motor, oracle);
    return d->D().AdaptarEnConexion(sql, d->Db());
}

// Names are trimmed and upper-cased, so "EXEC mi_proc" finds one registered as " Mi_Proc ";
// registering the same name again replaces the earlier procedure.
void clsDatos::RegistrarProcedimiento(const QString& nombre, Procedimiento p) {
    QMutexLocker l(&MutexProcedimientos());
    Procedimientos().insert(nombre.trimmed().toUpper(), std::move(p));
}

bool clsDatos::ProcedimientoRegistrado(const QString& nombre) {
    QMutexLocker l(&MutexProcedimientos());
    return Procedimientos().contains(nombre.trimmed().toUpper());
}

namespace {

QMutex& MutexObservador() {
    static QMutex m;
    return m;
}
// Held as a shared_ptr, so Observar can call it after releasing the mutex and keep it alive even
// if it is replaced meanwhile.
std::shared_ptr<clsDatos::ObservadorSentencias>& Observador() {
    static std::shared_ptr<clsDatos::ObservadorSentencias> o;
    return o;
}

}  // namespace

// Copies the observer under the lock and calls it outside, so an observer that installs another
// one does not block on the non-recursive mutex.
void interno::Observar(const QString& sql) {
    std::shared_ptr<clsDatos::ObservadorSentencias> o;
    {
        QMutexLocker l(&MutexObservador());
        o = Observador();
    }
    if (o) (*o)(sql);
}

// Gives back the previous observer; passing an empty function removes the current one, since the
// moved-from slot is left empty.
clsDatos::ObservadorSentencias clsDatos::SetObservadorSentencias(ObservadorSentencias observador) {
    QMutexLocker l(&MutexObservador());
    std::shared_ptr<ObservadorSentencias> anterior = std::move(Observador());
    if (observador) Observador() = std::make_shared<ObservadorSentencias>(std::move(observador));
    return anterior ? *anterior : ObservadorSentencias();
}

namespace {
// An empty function when the name is unknown, which callers test with if.
clsDatos::Procedimiento BuscarProcedimiento(const QString& nombre) {
    QMutexLocker l(&MutexProcedimientos());
    return Procedimientos().value(nombre.trimmed().toUpper());
}

// Table of "SELECT ... FROM table ..." (the first one named).
QString TablaDe(const QString& sql) {
    const auto tk = sqltexto::Tokenizar(sql);
    // The depth of parentheses keeps a FROM inside a subquery or a function call from being taken.
    int prof = 0;
    for (size_t i = 0; i < tk.size(); ++i) {
        if (sqltexto::EsSimbolo(tk[i], "("))
            ++prof;
        else if (sqltexto::EsSimbolo(tk[i], ")"))
            --prof;
        else if (prof == 0 && sqltexto::EsPalabra(tk[i], "FROM")) {
            QString nombre;
            for (size_t j = i + 1; j < tk.size(); ++j) {
                const auto& t = tk[j];
                // Spaces before the name are skipped. Each dot moves on to the next part, so
                // "dbo.Clientes" gives "Clientes", and any other token ends the name; "FROM
                // (SELECT ...)" gives an empty text.
                if (t.tipo == sqltexto::Tipo::Espacio && nombre.isEmpty()) continue;
                if (t.tipo == sqltexto::Tipo::Ident || t.tipo == sqltexto::Tipo::Corchete ||
                    t.tipo == sqltexto::Tipo::Citado) {
                    nombre = t.texto;
                    if (j + 1 < tk.size() && sqltexto::EsSimbolo(tk[j + 1], ".")) {
                        ++j;
                        continue;
                    }  // dbo.
                }
                break;
            }
            return nombre;
        }
    }
    return QString();
}
}  // namespace

namespace {
// Every row of an executed query, read into memory: Nulls as empty values,
// SQLite's date texts as dates.
struct FilasLeidas {
    QStringList columnas;
    std::vector<int> tipos;
    std::vector<QVector<QVariant>> filas;
};

// Reads the query to its end. Column types are taken once from the record's metadata through
// TipoADO, a null value becomes an invalid QVariant, and every other value passes through the
// dialect's ValorLeido.
FilasLeidas LeerFilas(QSqlQuery& q, Motor motor) {
    FilasLeidas r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        r.columnas << rec.fieldName(i);
        r.tipos.push_back(TipoADO(rec.field(i).metaType()));
    }
    while (q.next()) {
        // Each row is sized to the column count of the record read before the loop.
        QVector<QVariant> fila(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = q.value(i);
            if (v.isNull())
                v = QVariant();
            else
                v = DialectoDe(motor).ValorLeido(v);
            fila[i] = v;
        }
        r.filas.push_back(std::move(fila));
    }
    return r;
}
}  // namespace

// Failures throw rather than return: a closed connection, a failing script statement, an EXEC of
// an unknown procedure where the engine has none, or a failed query.
RecordsetPtr clsDatos::AbrirRecordset(const QString& sql, int cursor, int bloqueo) {
    d->ListaParaAbrir();
    const QString resuelto = d->Resuelta(sql);
    // The observer sees the whole resolved text, before it is split or adapted.
    Observar(resuelto);

    // a script: the statements before the last one are run first
    std::vector<QString> sentencias =
        d->D().ScriptEnUnLote() ? std::vector<QString>{resuelto} : sqltexto::DividirSentencias(resuelto);
    // Only the last statement gives the rows. Each earlier one is adapted and run on its own, and
    // the first failure throws with the rest left unrun.
    if (sentencias.size() > 1) {
        for (size_t i = 0; i + 1 < sentencias.size(); ++i) {
            const QString a = AdaptarSQL(sentencias[i]);
            if (a.trimmed().isEmpty()) continue;
            if (!d->ExecCrudo(a)) d->LanzarError();
        }
    }
    // An empty split, from a blank text, falls back to the resolved text itself.
    const QString sentencia = sentencias.empty() ? resuelto : sentencias.back();

    // registered procedures
    QString proc;
    QStringList args;
    // A registered procedure answers without reaching the engine; one that returns null still
    // yields an empty recordset with no columns.
    if (d->D().ProcedimientosDelPrograma() && LeerExec(sentencia, proc, args)) {
        if (auto p = BuscarProcedimiento(proc)) {
            RecordsetPtr rs = p(*this, args);
            if (!rs) rs = CrearRecordset(QStringList(), {});
            return rs;
        }
        // Where the engine has no procedures of its own, an unknown EXEC is recorded and thrown
        // rather than sent.
        if (!d->D().ProcedimientosDelMotor()) {
            const ErrorLibreria e =
                ErrorRuntime(ErrProcedimientoNoEncontrado, proc, QStringLiteral("clsDatos.AbrirRecordset"));
            d->Error(e.Numero, e.Descripcion);
            throw e;
        }
    }

    const QString ejecutar = AdaptarSQL(sentencia);
    Trazar("RUN> ", ejecutar, Password);
    // Any cursor from 1 or any lock type from 2 counts as editable and takes the in-memory path
    // below.
    const bool editable = cursor >= 1 || bloqueo >= 2;
    QSqlQuery q(d->Db());
    // PostgreSQL streams a forward-only query row by row and cannot run
    // another statement on the connection until it ends: its recordsets take
    // the whole result at once, so that several can stay open.
    q.setForwardOnly(!editable && d->D().LecturaPorFilas());
    if (!q.exec(ejecutar)) {
        d->ErrorQt(q.lastError());
        d->LanzarError();
    }
    if (!editable) {
        // Read-only results keep the live query, registered so that Desconectar can close them.
        auto rs = std::make_unique<RecordsetQt>(std::move(q), d->D(), ejecutar, d->nombreQt, d->registro, sentencia);
        return rs;
    }
    // updatable: rows in memory, changes written back to the table
    FilasLeidas leidas = LeerFilas(q, d->motor);
    // The key columns come from the primary index of the first FROM table; with no table found, or
    // no index, the key list stays empty.
    const QString tabla = TablaDe(sentencia);
    QStringList clave;
    if (!tabla.isEmpty()) {
        QString nombreTabla = tabla;
        // Engines that store names in lower case need the lowered name for the index lookup.
        if (d->D().NombresEnMinusculas()) nombreTabla = nombreTabla.toLower();
        const QSqlIndex indice = d->Db().primaryIndex(nombreTabla);
        for (int i = 0; i < indice.count(); ++i) clave << indice.fieldName(i);
    }
    return std::make_unique<RecordsetEditable>(*this, tabla, leidas.columnas, std::move(leidas.filas),
                                               std::move(leidas.tipos), clave);
}

// Closes only a recordset that is still open, then releases it, leaving rs empty for the caller.
void clsDatos::CerrarRecordset(RecordsetPtr& rs) {
    if (rs && rs->Abierto()) rs->Close();
    rs.reset();
}

// Failures come back as false, with Errors() set, rather than as exceptions; an ErrorLibreria
// thrown by a registered procedure is caught and recorded.
bool clsDatos::Ejecutar(const QString& sql) {
    if (!d->ListaParaSentencia()) return false;
    const QString resuelto = d->Resuelta(sql);
    // Engines that take a whole script as one batch skip the splitting, the control detection and
    // the procedure lookup.
    if (d->D().ScriptEnUnLote()) {
        // the engine takes the script as one batch
        const QString lote = AdaptarSQL(resuelto);
        Trazar("RUN> ", lote, Password);
        QSqlQuery q(d->Db());
        if (!q.exec(lote)) {
            d->ErrorQt(q.lastError());
            return false;
        }
        return true;
    }
    const std::vector<QString> sentencias = sqltexto::DividirSentencias(resuelto);
    // A script that manages its own transactions runs as written and is never wrapped.
    bool controlEnScript = false;
    for (const QString& s : sentencias)
        if (ControlDe(s) != Control::Ninguno) {
            controlEnScript = true;
            break;
        }
    // The script gets its own transaction only when it has several statements, no transaction is
    // already open and it holds no control statement: "UPDATE a ...; UPDATE b ..." runs as one
    // unit, but a single statement, or a script run inside BeginTrans, does not.
    const bool propia = sentencias.size() > 1 && d->nivel == 0 && !controlEnScript;
    if (propia) {
        d->BeginTrans();
        // A begin that failed stops here, before any statement runs.
        if (!d->errores.isEmpty()) return false;
    }
    bool ok = true;
    for (const QString& s : sentencias) {
        switch (ControlDe(s)) {
            case Control::Comenzar:
                d->BeginTrans();
                ok = d->errores.isEmpty();
                break;
            case Control::Confirmar:
                d->CommitTrans();
                ok = d->errores.isEmpty();
                break;
            case Control::Deshacer:
                d->RollbackTrans();
                ok = d->errores.isEmpty();
                break;
            case Control::Ninguno: {
                QString proc;
                QStringList args;
                // An EXEC of a registered procedure runs the program's code; any recordset it
                // returns is closed at once, so only its effects remain.
                if (LeerExec(s, proc, args)) {
                    if (auto p = BuscarProcedimiento(proc)) {
                        try {
                            RecordsetPtr rs = p(*this, args);
                            if (rs) rs->Close();
                        } catch (const ErrorLibreria& e) {
                            d->Error(e.Numero, e.Descripcion);
                            ok = false;
                        }
                        break;
                    }
                    if (!d->D().ProcedimientosDelMotor()) {
                        d->Error(ErrorRuntime(ErrProcedimientoNoEncontrado, proc));
                        ok = false;
                        break;
                    }
                }
                const QString a = AdaptarSQL(s);
                // A statement that adapts to blank text is skipped without running.
                if (a.trimmed().isEmpty()) break;
                ok = d->ExecCrudo(a);
                break;
            }
        }
        // Stops at the first failure; later statements are not run.
        if (!ok) break;
    }
    if (propia) {
        if (ok) {
            d->CommitTrans();
            ok = d->errores.isEmpty();
        } else {
            // The failing statement's errors are saved around the rollback, which clears the list,
            // so Errors() reports what failed and not the rollback's own outcome.
            const QList<ErrorDatos> errores = d->errores;
            d->RollbackTrans();
            d->errores = errores;
        }
    }
    return ok;
}

// Values go through prepare and positional binding, so they never enter the SQL text.
bool clsDatos::EjecutarParametros(const QString& sql, const QVariantList& valores) {
    if (!d->ListaParaSentencia()) return false;
    QSqlQuery q(d->Db());
    return d->EjecutarLigada(q, sql, valores);
}

RecordsetPtr clsDatos::AbrirRecordsetParametros(const QString& sql, const QVariantList& valores) {
    d->ListaParaAbrir();
    QSqlQuery q(d->Db());
    // Forward-only where the dialect streams rows: every row is read into memory right after,
    // before the recordset is returned.
    q.setForwardOnly(d->D().LecturaPorFilas());
    if (!d->EjecutarLigada(q, sql, valores)) d->LanzarError();
    FilasLeidas leidas = LeerFilas(q, d->motor);
    return std::make_unique<RecordsetMemoria>(leidas.columnas, std::move(leidas.filas), std::move(leidas.tipos));
}

namespace {
// Bracket quoting with each inner "]" doubled, so "a]b" gives "[a]]b]"; a name already in brackets
// is returned as it stands.
QString Corchetes(const QString& nombre) {
    QString n = nombre;
    if (n.startsWith(u'[') && n.endsWith(u']')) return n;
    n.replace(u']', QLatin1String("]]"));
    return u'[' + n + u']';
}

// Ends `sql` (which ends in " WHERE ") with `condicion` (a leading WHERE
// taken off) or, when there is none, with the key column equal to `valor`,
// passed as text for a text type of `tipoClave` and as a number otherwise;
// false when a numeric key does not read as a number.
bool CondicionClave(QString& sql, QVariantList& valores, const QString& valor, const QString& columnaClave,
                    int tipoClave, const QString& condicion) {
    QString c = condicion.trimmed();
    // "WHERE x=1" and "x=1" are taken alike; a condition text is appended as given, with nothing
    // bound.
    if (c.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive)) c = c.mid(6).trimmed();
    if (!c.isEmpty()) {
        sql += c;
        return true;
    }
    sql += columnaClave + QStringLiteral(" = ?");
    // These type codes bind the value as text; any other type must read as a number. Example:
    // "1.234.567" binds 1234567 as an integer, and "12,5" binds 12.5.
    if (tipoClave == 8 || tipoClave == 129 || tipoClave == 200 || tipoClave == 202 || tipoClave == 130) {
        valores << valor;
        return true;
    }
    double n = 0;
    bool entero = false;
    if (!LeerNumero(valor, n, entero)) return false;
    valores << (entero ? QVariant(qlonglong(n)) : QVariant(n));
    return true;
}
}  // namespace

// The table and the column names go into the text as given; only the key value is bound. The
// result is empty when a numeric key does not read as a number or no row matches, and otherwise it
// is the first column of the first row through TextoValor.
QString clsDatos::BuscarValor(const QString& tabla, const QString& valor, const QString& columnaRetorno,
                              const QString& columnaClave, int tipoClave, const QString& condicion, bool, bool) {
    QString sql =
        QStringLiteral("SELECT ") + columnaRetorno + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ");
    QVariantList valores;
    if (!CondicionClave(sql, valores, valor, columnaClave, tipoClave, condicion)) return QString();
    RecordsetPtr rs = AbrirRecordsetParametros(sql, valores);
    if (rs->Eof()) return QString();
    // the value as the system turns a field into text (regional settings)
    return TextoValor(rs->ValorCampo(0));
}

bool clsDatos::LocalizarRegistro(const QString& tabla, const QString& valor, const QString& columnaClave, int tipoClave,
                                 const QString& condicion) {
    // Answers exactly as ExisteRegistro.
    return ExisteRegistro(tabla, valor, columnaClave, tipoClave, condicion);
}

bool clsDatos::ExisteRegistro(const QString& tabla, const QString& valor, const QString& columnaClave, int tipoClave,
                              const QString& condicion) {
    // SELECT 1 only asks whether a row exists; a key that does not read as a number gives false
    // without any query.
    QString sql = QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ");
    QVariantList valores;
    if (!CondicionClave(sql, valores, valor, columnaClave, tipoClave, condicion)) return false;
    RecordsetPtr rs = AbrirRecordsetParametros(sql, valores);
    return !rs->Eof();
}

// Builds a literal for SQL written by hand. Null, or the text "NULL" in any case with blanks
// around it, gives NULL; tipo "@" asks for a number, and any other tipo gives a quoted text
// through TextoDeValor and LiteralSQL.
QString clsDatos::ValorSQL(const QVariant& valor, const QString& tipo) const {
    if (!valor.isValid() || valor.isNull()) return QStringLiteral("NULL");
    const int id = valor.metaType().id();
    if (id == QMetaType::QString && valor.toString().trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    if (tipo == u"@") {
        switch (id) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong: return QString::number(valor.toLongLong());
            case QMetaType::Bool: return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            case QMetaType::Double:
            case QMetaType::Float: {
                const double v = valor.toDouble();
                // An infinite double or a NaN throws rather than producing a number text.
                if (!std::isfinite(v))
                    LanzarErrorRuntime(redaccion::ValorNoNumerico, QString(), QStringLiteral("clsDatos.ValorSQL"));
                return TextoNumero(v, false);
            }
            default: break;
        }
        const QString texto = valor.toString();
        // A blank text counts as 0, while a text that is no number throws. Example: "1.234,50"
        // reads as 1234.5 and is written "1234.5".
        if (texto.trimmed().isEmpty()) return QStringLiteral("0");
        double n = 0;
        bool entero = false;
        if (!LeerNumero(texto, n, entero))
            LanzarErrorRuntime(redaccion::NoEsNumero, texto, QStringLiteral("clsDatos.ValorSQL"));
        return TextoNumero(n, entero);
    }
    return LiteralSQL(TextoDeValor(valor));
}

namespace {
// Process-wide error handler; ReportarError works on a copy of it.
clsDatos::ManejadorError& Manejador() {
    static clsDatos::ManejadorError m;
    return m;
}
}  // namespace

int clsDatos::ReportarError(const ErrorLibreria& error, int botones, const QString& rutina) {
    const ManejadorError m = Manejador();
    // With no handler installed the answer is 3.
    if (!m) return 3;
    return m(error, botones, rutina);
}

// Gives back the handler it replaces, so a caller can put it back.
clsDatos::ManejadorError clsDatos::SetManejadorError(ManejadorError manejador) {
    ManejadorError previo = std::move(Manejador());
    Manejador() = std::move(manejador);
    return previo;
}

namespace {
clsDatos::ManejadorConsulta& ManejadorLista() {
    static clsDatos::ManejadorConsulta m;
    return m;
}
}  // namespace

void clsDatos::MostrarConsulta(const QString& tabla, const QString& filtro, QString& campoClave,
                               QString& campoDescripcion, const QString& columnas) {
    const ManejadorConsulta m = ManejadorLista();
    // With no handler installed, both output fields are cleared.
    if (!m) {
        campoClave.clear();
        campoDescripcion.clear();
        return;
    }
    m(*this, tabla, filtro, campoClave, campoDescripcion, columnas);
}

clsDatos::ManejadorConsulta clsDatos::SetManejadorConsulta(ManejadorConsulta manejador) {
    ManejadorConsulta previo = std::move(ManejadorLista());
    ManejadorLista() = std::move(manejador);
    return previo;
}

long long clsDatos::UltimoIdentity() {
    // The query goes through AbrirRecordset, so it is resolved and adapted like any other; no row
    // gives 0.
    RecordsetPtr rs = AbrirRecordset(QStringLiteral("SELECT @@IDENTITY AS ID"));
    if (rs->Eof()) return 0;
    return rs->ValorCampo(0).toLongLong();
}

// ---------------------------------------------------------------------------
QString ResolverAdmin(const QString& sql, const QString& prefijo) {
    // Text without "@ADMIN_" comes back unchanged. Otherwise, identifier and bracketed tokens
    // starting with "@ADMIN_" in any case get the prefix in place of those seven characters, and
    // other token kinds, such as text literals, are left alone. Example: prefix "adm." turns
    // @ADMIN_Usuarios into adm.Usuarios.
    if (!sql.contains(QLatin1String("@ADMIN_"), Qt::CaseInsensitive)) return sql;
    const auto tk = sqltexto::Tokenizar(sql);
    QString salida;
    salida.reserve(sql.size());
    int desde = 0;
    for (const auto& t : tk) {
        if (t.tipo == sqltexto::Tipo::Ident && t.texto.startsWith(QLatin1String("@ADMIN_"), Qt::CaseInsensitive)) {
            // The text between replacements is copied through token offsets, so spacing and
            // everything else stays exactly as written.
            salida += QStringView(sql).mid(desde, t.inicio - desde);
            salida += prefijo + t.texto.mid(7);
            desde = t.fin;
        } else if (t.tipo == sqltexto::Tipo::Corchete &&
                   t.texto.startsWith(QLatin1String("@ADMIN_"), Qt::CaseInsensitive)) {
            salida += QStringView(sql).mid(desde, t.inicio - desde);
            salida += prefijo + Corchetes(t.texto.mid(7));
            desde = t.fin;
        }
    }
    salida += QStringView(sql).mid(desde);
    return salida;
}

// Each row is cut or padded to the column count, and null values become invalid QVariants.
RecordsetPtr CrearRecordset(const QStringList& columnas, const QList<QVariantList>& filas) {
    std::vector<QVector<QVariant>> f;
    f.reserve(filas.size());
    for (const auto& fila : filas) {
        QVector<QVariant> v(columnas.size());
        for (int i = 0; i < columnas.size() && i < fila.size(); ++i) v[i] = fila[i].isNull() ? QVariant() : fila[i];
        f.push_back(std::move(v));
    }
    return std::make_unique<RecordsetMemoria>(columnas, std::move(f));
}

namespace {
// The process-wide objects outlive every static of Qt's SQL module, which is
// torn down before function-local statics of this file would be: they are
// therefore never destroyed, and their connections are closed while the
// application object still exists.
clsDatos* CrearUnico() {
    auto* datos = new clsDatos;
    // Without an application object, nothing disconnects it at quit.
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [datos] { datos->Desconectar(); });
    return datos;
}
}  // namespace

// The main and the statistics connections are separate objects with their own Qt names, each
// created on first use.
clsDatos& Datos() {
    static clsDatos* datos = CrearUnico();
    return *datos;
}

clsDatos& DatosEstadisticas() {
    static clsDatos* datos = CrearUnico();
    return *datos;
}

namespace {
// A piece that threads share under a mutex: copied and put back holding it.
template <class Valor>
bool RegistrarConMutex(const QString& nombre, Valor& (*valor)(), QMutex& (*mutex)()) {
    // Taking the snapshot and restoring it both hold the value's mutex, so neither overlaps with
    // registration or with Observar's copy.
    return EstadoProceso::Registrar(nombre, [valor, mutex]() -> EstadoProceso::Reponer {
        QMutexLocker l(&mutex());
        return [valor, mutex, copia = valor()]() {
            QMutexLocker m(&mutex());
            valor() = copia;
        };
    });
}

// The data library's part of the process's state. A connection cannot be
// copied: one that was closed when the copy was taken is closed again.
[[maybe_unused]] const bool kEstadoDatos =
    EstadoProceso::Registrar(QStringLiteral("conexiones"),
                             []() -> EstadoProceso::Reponer {
                                 // Only closing can be restored: a connection that was open at the
                                 // snapshot but closed later is not reopened.
                                 const bool principal = Datos().Conectado();
                                 const bool estadisticas = DatosEstadisticas().Conectado();
                                 return [principal, estadisticas]() {
                                     if (!principal && Datos().Conectado()) Datos().Desconectar();
                                     if (!estadisticas && DatosEstadisticas().Conectado())
                                         DatosEstadisticas().Desconectar();
                                 };
                             }) &&
    RegistrarConMutex(QStringLiteral("procedimientos"), Procedimientos, MutexProcedimientos) &&
    RegistrarConMutex(QStringLiteral("observador de sentencias"), Observador, MutexObservador) &&
    RegistrarEstado(QStringLiteral("manejador de errores de datos"), Manejador()) &&
    RegistrarEstado(QStringLiteral("manejador de consultas de datos"), ManejadorLista());
}  // namespace

}  // namespace lumbra
