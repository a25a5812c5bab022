#include <ctime>
// Reading 100,000 rows through a recordset costs little over a bare QSqlQuery
// loop on the same statement.
#include "library/datos/clsDatos.h"
#include "tests/library/datos/ayuda.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QVariant>

using namespace lumbra;

namespace {

class Velocidad : public prueba::BaseProcesoCon<Motor> {};

TEST_P(Velocidad, RecordsetCercaDeLaConsultaDesnuda) {
    clsDatos datos;
    prueba::ConectarBaseVacia(datos, GetParam());
    if (HasFatalFailure()) return;
    PrepararMotor(datos);
    const bool pg = GetParam() == Motor::PostgreSQL;
    const QString t = pg ? "bpchar COLLATE sstexto" : "TEXT COLLATE SSTEXTO";
    const QString c = pg ? "bpchar COLLATE sscodigo" : "TEXT COLLATE SSCODIGO";
    ASSERT_TRUE(datos.Ejecutar(
        QStringLiteral(
            "CREATE TABLE OT (ID integer PRIMARY KEY, TC %2, NUMERO %2, NOMBRE %1, IMPORTE numeric(19,4), ESTADO integer)")
            .arg(t, c)));
    const int filas = 100000;
    {
        QSqlDatabase db = datos.BaseQt();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(
            pg ? "INSERT INTO OT SELECT g, '  OT', lpad(g::text, 8, '0'), 'Cliente ' || g, g * 1.5, g % 7 FROM generate_series(1, 100000) g"
               : "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
                 "INSERT INTO OT SELECT n, '  OT', substr('0000000' || n, -8), 'Cliente ' || n, n * 1.5, n % 7 FROM g"));
    }
    {
        auto c = datos.AbrirRecordset("SELECT COUNT(*) AS N FROM OT");
        ASSERT_EQ(c->Fields("N").Value().toLongLong(), filas);
    }
    const QString sql =
        "SELECT ID, TC, NUMERO, NOMBRE, IMPORTE, ESTADO FROM OT with(nolock) WHERE TC = 'OT' ORDER BY ID";
    const QString ejecutado = datos.AdaptarSQL(sql);

    // PostgreSQL recordsets take the whole result at once (several stay open
    // on one connection), so the bare loop there reads the same way
    auto desnuda = [&] {
        QSqlQuery q(datos.BaseQt());
        q.setForwardOnly(!pg);
        EXPECT_TRUE(q.exec(ejecutado));
        double suma = 0;
        long n = 0;
        while (q.next()) {
            suma += q.value(4).toDouble() + q.value(0).toLongLong() + q.value(5).toInt();
            n += q.value(1).toString().size() + q.value(2).toString().size() + q.value(3).toString().size();
        }
        return suma + n;
    };
    auto recordset = [&] {
        RecordsetPtr rs = datos.AbrirRecordset(sql);
        double suma = 0;
        long n = 0;
        while (!rs->Eof()) {
            suma += rs->Fields("IMPORTE").Value().toDouble() + rs->Fields("ID").Value().toLongLong() +
                    rs->Fields("Estado").Value().toInt();
            n += rs->Fields("TC").Value().toString().size() + rs->Fields("numero").Value().toString().size() +
                 rs->Fields("NOMBRE").Value().toString().size();
            rs->MoveNext();
        }
        return suma + n;
    };
    // warm up, then the best of five of each
    const double total = desnuda();
    EXPECT_GT(total, 100000.0 * 100000.0);
    EXPECT_EQ(total, recordset());
    // processor time of this process, so that other work on the machine does
    // not decide the outcome
    auto cpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    };
    qint64 mejorDesnuda = 1LL << 62, mejorRecordset = 1LL << 62;
    for (int i = 0; i < 5; ++i) {
        qint64 t0 = cpu();
        desnuda();
        mejorDesnuda = std::min(mejorDesnuda, cpu() - t0);
        t0 = cpu();
        recordset();
        mejorRecordset = std::min(mejorRecordset, cpu() - t0);
    }
    const double razon = double(mejorRecordset) / double(mejorDesnuda);
    std::printf("%s: %d rows, bare query %.1f ms, recordset %.1f ms (x%.2f)\n", prueba::NombreMotor(GetParam()), filas,
                mejorDesnuda / 1e6, mejorRecordset / 1e6, razon);
    // generous: the machine may be busy; a per-row map or lookup shows as x3 and more
    // (x6 and more under the sanitizers, which slow our side of the loop down most)
#if defined(__SANITIZE_ADDRESS__)
    const double limite = 3.5;
#else
    const double limite = 2.0;
#endif
    EXPECT_LT(razon, limite);
}

INSTANTIATE_TEST_SUITE_P(Motores, Velocidad, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
