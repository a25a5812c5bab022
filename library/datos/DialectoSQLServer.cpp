// SQL Server through ODBC: the system writes its statements in this dialect,
// so they go to the server as written (but for the Unicode literals below),
// scripts as one batch; errors keep the server's own numbers.
#include "library/datos/Dialecto.h"
#include "library/datos/Internos.h"
#include "library/datos/Lexico.h"

#include <QSqlQuery>

#include <algorithm>

namespace lumbra::interno {

namespace {

bool FueraDeASCII(QStringView texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

bool ParteDeNombre(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

// A literal that holds a character outside ASCII goes as a Unicode literal
// (N'...'). A plain literal is turned into the database's code page, where
// a look-alike of the apostrophe (U+02BC, U+FF07...) becomes an apostrophe:
// harmless as a value, it would end a literal of SQL that is built from the
// value (the condition the work-order procedure runs). ASCII reads the same
// in every code page, so an ordinary statement goes exactly as written.
QString LiteralesUnicode(const QString& sql) {
    if (!FueraDeASCII(sql)) return sql;
    QString r;
    r.reserve(sql.size() + 8);
    qsizetype desde = 0;
    for (const sqltexto::Token& t : sqltexto::Tokenizar(sql)) {
        if (t.tipo != sqltexto::Tipo::Texto || t.nacional || !FueraDeASCII(t.texto)) continue;
        r += QStringView(sql).mid(desde, t.inicio - desde);
        // after a name's last character the N would join the name
        if (t.inicio > 0 && ParteDeNombre(sql[t.inicio - 1])) r += u' ';
        r += u'N';
        desde = t.inicio;
    }
    r += QStringView(sql).mid(desde);
    return r;
}

// An application lock the session holds (sp_getapplock), let go on the same
// session; one that closed let it go already.
class BloqueoAplicacion final : public Dialecto::Bloqueo {
public:
    BloqueoAplicacion(QString conexion, QString recurso)
        : conexion_(std::move(conexion)), recurso_(std::move(recurso)) {}
    ~BloqueoAplicacion() override {
        QSqlDatabase db = QSqlDatabase::database(conexion_, false);
        if (!db.isOpen()) return;
        QSqlQuery q(db);
        q.exec(QStringLiteral("EXEC sp_releaseapplock @Resource = ") + recurso_ +
               QStringLiteral(", @LockOwner = 'Session'"));
    }

private:
    QString conexion_, recurso_;
};

class SQLServer final : public Dialecto {
public:
    Motor MotorDelDialecto() const override { return Motor::SQLServer; }
    QString NombreParametro() const override { return QStringLiteral("sqlserver"); }

    QString Identificador(const QString& nombre) const override {
        return QLatin1Char('[') + NombreSinCorchetes(nombre) + QLatin1Char(']');
    }
    // The server's default collation already ignores case and trailing blanks.
    QString ClausulaColacion(bool) const override { return QString(); }
    QString CrearVista(const QString& nombre, const QString& select) const override {
        return QStringLiteral("CREATE OR ALTER VIEW dbo.") + nombre + QStringLiteral(" AS\n") + select;
    }
    QString TipoSql(TipoDato tipo, int ancho) const override {
        switch (tipo) {
            case TipoDato::Identidad: return QStringLiteral("INT IDENTITY(1,1) NOT NULL PRIMARY KEY");
            case TipoDato::Codigo: return QStringLiteral("VARCHAR(%1)").arg(ancho) + ClausulaColacion(true);
            case TipoDato::Texto: return QStringLiteral("VARCHAR(%1)").arg(ancho) + ClausulaColacion(false);
            case TipoDato::TextoLargo: return QStringLiteral("VARCHAR(MAX)") + ClausulaColacion(false);
            case TipoDato::Entero: return QStringLiteral("INT");
            case TipoDato::Logico: return QStringLiteral("BIT");
            case TipoDato::Importe: return QStringLiteral("DECIMAL(19,4)");
            case TipoDato::Real: return QStringLiteral("FLOAT");
            case TipoDato::Fecha: return QStringLiteral("DATETIME");
            case TipoDato::Binario: return QStringLiteral("VARBINARY(MAX)");
        }
        return QString();
    }
    QString CrearTabla(const QString& nombre, const QString& cuerpo) const override {
        return QStringLiteral("IF OBJECT_ID(N'dbo.%1', N'U') IS NULL\nCREATE TABLE dbo.%2")
                   .arg(nombre, Identificador(nombre)) +
               cuerpo;
    }
    QString CrearIndice(const IndiceTabla& ix) const override {
        return QStringLiteral(
                   "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'%1' AND object_id = OBJECT_ID(N'dbo.%2'))\n"
                   "CREATE INDEX %3 ON dbo.%4 (%5)")
            .arg(ix.nombre, ix.tabla, Identificador(ix.nombre), Identificador(ix.tabla), ColumnasIndice(ix));
    }
    QString Concatenacion() const override { return QStringLiteral("+"); }
    QStringList FuncionesEsquema() const override {
        return {
            QStringLiteral("CREATE OR ALTER FUNCTION dbo.FN_SOLO_FECHA(@Fecha DATETIME) RETURNS DATETIME\n"
                           "AS\nBEGIN\n  RETURN DATEADD(day, DATEDIFF(day, 0, @Fecha), 0)\nEND")};
    }
    // The schema is the script made for the server (db/sqlserver), run there.
    bool EsquemaDelPrograma() const override { return false; }

    QString DriverQt() const override { return QStringLiteral("QODBC"); }
    QString OpcionesConexion(int) const override { return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"); }
    ConexionAbierta Abrir(const AperturaConexion& a) const override {
        ConexionAbierta r;
        QString driver = qEnvironmentVariable("LUMBRA_ODBC_DRIVER");
        if (driver.trimmed().isEmpty()) driver = QStringLiteral("ODBC Driver 18 for SQL Server");
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverQt(), a.nombreQt);
        db.setDatabaseName(CadenaODBC(driver, a.servidor, a.base, a.usuario, a.password, a.seguridadIntegrada));
        db.setConnectOptions(OpcionesConexion(a.segundosEspera));
        if (!db.open()) {
            r.error = SinSecreto(QStringLiteral("No se pudo conectar a SQL Server %1/%2 (%3): %4")
                                     .arg(a.servidor, a.base, driver, db.lastError().text()),
                                 a.password);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(a.nombreQt);
            return r;
        }
        r.abierta = true;
        r.cadena = QStringLiteral("Provider=QODBC;Driver=%1;Server=%2;Database=%3;User Id=%4")
                       .arg(driver, a.servidor, a.base, a.usuario);
        return r;
    }

    // An exclusive application lock of the session, asked for without
    // waiting: -1 is the answer while another session holds it.
    std::unique_ptr<Bloqueo> IntentarBloqueo(QSqlDatabase db, const QString& nombre) const override {
        QString recurso = nombre.left(255);
        recurso.replace(u'\'', QLatin1String("''"));
        recurso = QStringLiteral("N'") + recurso + u'\'';
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = ") + recurso +
                    QStringLiteral(", @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; SELECT @r")) ||
            !q.next())
            throw ErrorLibreria{Error(q.lastError()).Numero, Error(q.lastError()).Descripcion,
                                QStringLiteral("clsDatos.TomarBloqueo")};
        const int r = q.value(0).toInt();
        if (r == -1) return nullptr;
        if (r < 0)
            throw ErrorLibreria{r, QStringLiteral("sp_getapplock: %1").arg(r), QStringLiteral("clsDatos.TomarBloqueo")};
        return std::make_unique<BloqueoAplicacion>(db.connectionName(), recurso);
    }

    QString ComenzarTransaccion() const override { return QStringLiteral("BEGIN TRANSACTION"); }
    QString ConfirmarTransaccion() const override { return QStringLiteral("COMMIT TRANSACTION"); }
    QString DeshacerTransaccion() const override { return QStringLiteral("ROLLBACK TRANSACTION"); }
    QString DeshacerTrasConfirmarFallido() const override {
        return QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
    }
    QString FijarAislamiento(const QString& nivel) const override {
        return QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + nivel;
    }
    QString CambiarBase(const QString& base) const override {
        QString b = base.trimmed();
        b.replace(u']', QLatin1String("]]"));
        return QStringLiteral("USE [") + b + u']';
    }
    bool ScriptEnUnLote() const override { return true; }
    // The server stores the suite's procedures.
    bool ProcedimientosDelPrograma() const override { return false; }
    QString InsertarDevolviendoFila(const QString& tabla, const QString& columnas,
                                    const QString& marcas) const override {
        if (columnas.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla);
        return QStringLiteral("INSERT INTO %1 (%2) OUTPUT INSERTED.* VALUES (%3)").arg(tabla, columnas, marcas);
    }

    // ODBC: the server's own native number.
    ErrorDatos Error(const QSqlError& e) const override {
        ErrorDatos r;
        r.Descripcion = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        bool ok = false;
        const long n = e.nativeErrorCode().trimmed().section(u';', 0, 0).trimmed().toLong(&ok);
        r.Numero = ok ? n : 50000;
        return r;
    }

    QString Adaptar(const QString& sql) const override { return LiteralesUnicode(sql); }
};

}  // namespace

const Dialecto& DialectoSQLServer() {
    static const SQLServer d;
    return d;
}

// The ODBC connection string: the driver (LUMBRA_ODBC_DRIVER), MARS since
// several recordsets stay open at once, the login or the Windows login, and
// the extra keywords of LUMBRA_ODBC_OPCIONES as they are.
QString CadenaODBC(const QString& driver, const QString& servidor, const QString& base, const QString& usuario,
                   const QString& password, bool seguridadIntegrada) {
    auto llaves = [](QString v) {
        v.replace(u'}', QLatin1String("}}"));
        return u'{' + v + u'}';
    };
    QString conexion =
        QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3;MARS_Connection=yes;").arg(driver, servidor, base);
    if (seguridadIntegrada && usuario.trimmed().isEmpty())
        conexion += QStringLiteral("Trusted_Connection=yes;");
    else
        conexion += QStringLiteral("UID=") + llaves(usuario) + QStringLiteral(";PWD=") + llaves(password) + u';';
    const QString extra = qEnvironmentVariable("LUMBRA_ODBC_OPCIONES");
    if (!extra.trimmed().isEmpty()) conexion += extra;
    return conexion;
}

}  // namespace lumbra::interno
