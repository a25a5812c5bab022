// SQL Server through ODBC: the system writes its statements in this dialect,
// so they go to the server exactly as written, scripts as one batch; errors
// keep the server's own numbers.
#include "library/datos/Dialecto.h"
#include "library/datos/Internos.h"

namespace lumbra::interno {

namespace {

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

    QString DriverQt() const override { return QStringLiteral("QODBC"); }
    QString OpcionesConexion(int) const override { return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"); }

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

    QString Adaptar(const QString& sql) const override { return sql; }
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
