// PostgreSQL: names folded to lower case, text columns as bpchar under the
// ICU collations sstexto and sscodigo (PrepararMotor creates them), errors
// by SQLSTATE.
#include "library/datos/Dialecto.h"
#include "library/datos/Internos.h"

#include <QHash>

namespace lumbra::interno {

namespace {

class Postgres final : public Dialecto {
public:
    Motor MotorDelDialecto() const override { return Motor::PostgreSQL; }
    QString NombreParametro() const override { return QStringLiteral("postgres"); }

    QString Identificador(const QString& nombre) const override {
        const bool citado = nombre.startsWith(QLatin1Char('['));
        const QString plano = NombreSinCorchetes(nombre).toLower();
        return citado ? QLatin1Char('"') + plano + QLatin1Char('"') : plano;
    }
    QString ClausulaColacion(bool codigo) const override {
        return codigo ? QStringLiteral(" COLLATE sscodigo") : QStringLiteral(" COLLATE sstexto");
    }
    QString CrearVista(const QString& nombre, const QString& select) const override {
        return QStringLiteral("CREATE OR REPLACE VIEW ") + nombre + QStringLiteral(" AS\n") + select;
    }

    QString DriverQt() const override { return QStringLiteral("QPSQL"); }
    QString OpcionesConexion(int) const override { return QStringLiteral("connect_timeout=10"); }
    QStringList SentenciasDeSesion() const override {
        return {
            QStringLiteral("SET client_min_messages = error"),
            // day-first date literals as SQL Server reads them with a Spanish login
            QStringLiteral("SET DateStyle = 'ISO, DMY'"),
            // The system's statements are reads of a few joins: compiling
            // them to machine code takes seconds and saves less than that.
            QStringLiteral("SET jit = off"),
            // @@IDENTITY: the last identity value of the session, NULL when none
            QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.lumbra_identidad() RETURNS bigint LANGUAGE plpgsql AS "
                           "$$ BEGIN RETURN lastval(); EXCEPTION WHEN others THEN RETURN NULL; END $$"),
        };
    }

    QString FijarAislamiento(const QString& nivel) const override {
        return QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ") + nivel;
    }
    QString FijarTiempoEspera(int segundos) const override {
        return QStringLiteral("SET statement_timeout = %1").arg(qlonglong(segundos) * 1000);
    }
    // A forward-only query streams row by row and blocks the connection until
    // it ends.
    bool LecturaPorFilas() const override { return false; }

    ErrorDatos Error(const QSqlError& e) const override {
        static const QHash<QString, long> mapa = {
            {QStringLiteral("23505"), 2627}, {QStringLiteral("23503"), 547},  {QStringLiteral("23514"), 547},
            {QStringLiteral("23502"), 515},  {QStringLiteral("42P01"), 208},  {QStringLiteral("42703"), 207},
            {QStringLiteral("42601"), 102},  {QStringLiteral("42883"), 195},  {QStringLiteral("22P02"), 245},
            {QStringLiteral("22012"), 8134}, {QStringLiteral("40P01"), 1205}, {QStringLiteral("57014"), -2},
            {QStringLiteral("22001"), 8152}, {QStringLiteral("22003"), 8115}, {QStringLiteral("22007"), 241},
            {QStringLiteral("22008"), 242},  {QStringLiteral("25P02"), 3930}, {QStringLiteral("42804"), 206}};
        ErrorDatos r;
        r.Descripcion = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        r.Numero = mapa.value(e.nativeErrorCode().trimmed(), 50000);
        return r;
    }

    QString Adaptar(const QString& sql) const override { return TraducirPostgres(sql); }
};

}  // namespace

const Dialecto& DialectoPostgres() {
    static const Postgres d;
    return d;
}

}  // namespace lumbra::interno
