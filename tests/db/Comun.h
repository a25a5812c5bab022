// Helpers of the database tests: a fresh database with the suite's schema on
// each engine, and short ways to run SQL Server text through the data layer
// as the system does.
#pragma once

#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseConEsquema.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/Legible.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace prueba_db {

// The first field of the first row as text ("" for Null, "<sin filas>" when
// there is no row).
inline QString Valor(lumbra::clsDatos& datos, const QString& sql) {
    lumbra::RecordsetPtr rs = datos.AbrirRecordset(sql);
    if (rs->Eof()) return QStringLiteral("<sin filas>");
    const QVariant v = rs->ValorCampo(0);
    return v.isNull() ? QString() : v.toString();
}

// Rows of a query.
inline long Filas(lumbra::clsDatos& datos, const QString& sql) {
    lumbra::RecordsetPtr rs = datos.AbrirRecordset(sql);
    long n = 0;
    while (!rs->Eof()) {
        ++n;
        rs->MoveNext();
    }
    return n;
}

// Runs SQL Server text; fails the test with the engine's message.
inline void Ejecutar(lumbra::clsDatos& datos, const QString& sql) {
    const bool ok = datos.Ejecutar(sql);
    QString error;
    if (!ok && !datos.ConexionActiva().Errors().isEmpty()) error = datos.ConexionActiva().Errors().first().Descripcion;
    ASSERT_TRUE(ok) << sql.toStdString() << "\n" << error.toStdString();
}

// Runs a script of SQL Server statements in one transaction, up to the first
// one that fails (which fails the test).
inline void EjecutarGuion(lumbra::clsDatos& datos, std::span<const char* const> guion) {
    datos.ConexionActiva().BeginTrans();
    for (const char* s : guion) {
        Ejecutar(datos, QString::fromUtf8(s));
        if (::testing::Test::HasFatalFailure()) return;
    }
    datos.ConexionActiva().CommitTrans();
}

// A condition as the search writes it and the work orders it keeps.
struct CasoCondicion {
    const char* condicion;
    QStringList ordenes;
};

// Each condition through `ordenes` (the work orders a query with that
// condition returns): it must run and keep the work orders of its case.
inline void ProbarCondiciones(const std::function<QStringList(const QString&)>& ordenes,
                              std::span<const CasoCondicion> casos) {
    for (const auto& c : casos) {
        QStringList r;
        EXPECT_NO_THROW(r = ordenes(QString::fromUtf8(c.condicion))) << c.condicion;
        EXPECT_EQ(r, c.ordenes) << c.condicion;
    }
}

// A date value read from a field.
inline QDate Fecha(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    return QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss")).date();
}

// A fresh database of the engine with the schema created.
class BaseConEsquema : public prueba::BaseProcesoCon<lumbra::Motor> {
protected:
    void SetUp() override {
        lumbra::db::RegistrarProcedimientos();
        ASSERT_NO_THROW(prueba::ConectarBaseConEsquema(datos, GetParam()));
    }
    lumbra::clsDatos datos;
};

}  // namespace prueba_db
