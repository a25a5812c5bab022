/*
 * Checks how ObtieneImpresoraComprobante picks a voucher type's print settings from
 * TA_CONFIG_IMP_CPTE, once for each database engine in prueba::Motores(). Fila writes a settings
 * row, Leer reads it back through the function, and Traza() gives the queries it ran. The tests
 * show that a row for the workstation key wins over the general row with a null USUARIO, that
 * values come back trimmed, that a workstation row with null columns is used as it is, and that a
 * quote in the key is doubled in the SQL.
 */
#include "printing/impresion/Impresoras.h"

#include "frame/ConectarBase.h"
#include "tests/printing/impresion/Apoyo.h"

using namespace lumbra;
using namespace lumbra::impresion;
using namespace prueba_imprimir;

namespace {
class Impresoras : public BaseImprimir {
protected:
    // Inserts one settings row. A null QString becomes SQL NULL. copias goes in unquoted so the
    // column gets a number, while every other value is quoted with L.
    void Fila(const QString& tc, const QString& letra, const QString& usuario, const QString& impresora,
              const QString& copias, const QString& lineas, const QString& destino) {
        Ejecutar(
            QStringLiteral(
                "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) "
                "VALUES (%1,%2,%3,%4,%5,%6,%7)")
                .arg(L(tc), L(letra), usuario.isNull() ? QStringLiteral("NULL") : L(usuario),
                     impresora.isNull() ? QStringLiteral("NULL") : L(impresora),
                     copias.isNull() ? QStringLiteral("NULL") : copias,
                     lineas.isNull() ? QStringLiteral("NULL") : L(lineas),
                     destino.isNull() ? QStringLiteral("NULL") : L(destino)));
    }
    // The starting values ("x" and -1) let a test see that the function overwrote impresora and
    // copias.
    struct R {
        QString impresora = "x";
        int copias = -1, lineas = 0;
        QString destino, clave;
    };
    // clave goes in and comes back out. When it is null, the function fills in the workstation's
    // key, as FilaDelEquipoAntesQueLaGeneral checks against ClaveEquipo().
    R Leer(const QString& tc, const QString& letra, const QString& clave = QString()) {
        R r;
        r.clave = clave;
        ObtieneImpresoraComprobante(tc, letra, r.impresora, r.copias, r.lineas, r.destino, r.clave);
        return r;
    }
};
}  // namespace

TEST_P(Impresoras, FilaDelEquipoAntesQueLaGeneral) {
    Fila("FC", "A", QString(), "General|LPT1", "3", "40", "Pantalla");
    Fila("FC", "A", ClaveEquipo(), "  Epson|COM2  ", "2", "66", "  Impresora ");
    const R r = Leer("FC", "A");
    EXPECT_EQ(r.impresora, "Epson|COM2");
    EXPECT_EQ(r.copias, 2);
    EXPECT_EQ(r.lineas, 66);
    EXPECT_EQ(r.destino, "Impresora");
    EXPECT_EQ(r.clave, ClaveEquipo());
    const QStringList t = Traza();
    ASSERT_FALSE(t.isEmpty());
    // The workstation's query is the last one traced, so no query for the general row follows it
    // once the workstation's row is found.
    EXPECT_EQ(t.last(),
              "SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = 'FC' AND LETRA = 'A' AND USUARIO = '" +
                  ClaveEquipo() + "'");
}

TEST_P(Impresoras, SoloLaGeneralYSinFila) {
    Fila("RM", "R", QString(), "General|LPT1", "3", "2.5", "Pantalla");
    // "OTRA|PC" has no row, so the values come from the general row (USUARIO IS NULL) and the
    // given key comes back unchanged.
    R r = Leer("RM", "R", "OTRA|PC");
    EXPECT_EQ(r.impresora, "General|LPT1");
    EXPECT_EQ(r.copias, 3);
    EXPECT_EQ(r.lineas, 2);  // 2.5 to the even number
    EXPECT_EQ(r.clave, "OTRA|PC");
    EXPECT_EQ(Traza().last(),
              "SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = 'RM' AND LETRA = 'R' AND USUARIO IS NULL");
    // A type with no row at all clears the printer and destination to empty and both counts to 0.
    r = Leer("NP", "X");
    EXPECT_EQ(r.impresora, "");
    EXPECT_EQ(r.copias, 0);
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(r.destino, "");
}

TEST_P(Impresoras, FilaDelEquipoConNulosNoConsultaLaGeneral) {
    Fila("FC", "B", QString(), "General|LPT1", "3", "40", "Pantalla");
    // This workstation row has every column NULL. Its empty values are returned instead of the
    // general row's.
    Fila("FC", "B", "PC1|ana", QString(), QString(), QString(), QString());
    const R r = Leer("FC", "B", "PC1|ana");
    EXPECT_EQ(r.impresora, "");
    EXPECT_EQ(r.copias, 0);
    EXPECT_EQ(r.destino, "");
}

TEST_P(Impresoras, ApostrofeNoRompeLaConsulta) {
    Fila("FC", "A", "PC'1|ana", "Imp|COM1", "1", "1", "Impresora");
    const R r = Leer("FC", "A", "PC'1|ana");
    EXPECT_EQ(r.impresora, "Imp|COM1");
    EXPECT_TRUE(errores.isEmpty());
    EXPECT_EQ(
        Traza().last(),
        "SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = 'FC' AND LETRA = 'A' AND USUARIO = 'PC''1|ana'");
}

INSTANTIATE_TEST_SUITE_P(Motores, Impresoras, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
