// Numbering books, registration types, entry numbers and fiscal periods.
#include "accounting/numeracion/Numeracion.h"
#include "tests/accounting/numeracion/ApoyoNumeracion.h"

#include "frame/ConectarBase.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Fixture for Obtener_Nro_Comprobante_Contable, which picks a numbering book from TA_CPTE and
// reports its choice in the global ControlTalonario. It also covers subdiary lookup, the next
// entry number and the fiscal period of a date.
class Libros : public apoyo::BaseNumeracion {
protected:
    // A book of the type for letters `letras`; the letter columns given as
    // {letter, branch, last number, last allowed number}.
    struct Letra {
        char letra;
        int sucursal, ultimo, hasta;
    };
    // Inserts one TA_CPTE row. Each Letra adds three columns prefixed by its letter; for example,
    // {'A', 3, 120, 500} gives A_SUC_DEFAULT 3, A_ULTIMO_NRO 120 and A_NRO_HASTA 500. unegocio and
    // modifica are pasted into the SQL as given, so the default NULL stores a real null.
    static void Libro(const QString& tc, int talonario, const QString& letras, std::initializer_list<Letra> columnas,
                      const QString& unegocio = QStringLiteral("NULL"),
                      const QString& modifica = QStringLiteral("NULL")) {
        QStringList cols{QStringLiteral("CODIGO"), QStringLiteral("Talonario"), QStringLiteral("Letras"),
                         QStringLiteral("UNEGOCIO"), QStringLiteral("Modificanumeracion")};
        QStringList vals{T(tc), QString::number(talonario), T(letras), unegocio, modifica};
        for (const Letra& l : columnas) {
            const QString p = QString(QLatin1Char(l.letra));
            cols << p + QStringLiteral("_SUC_DEFAULT") << p + QStringLiteral("_ULTIMO_NRO")
                 << p + QStringLiteral("_NRO_HASTA");
            vals << QString::number(l.sucursal) << QString::number(l.ultimo) << QString::number(l.hasta);
        }
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_CPTE (") + cols.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") + vals.join(QLatin1Char(',')) + QStringLiteral(")"));
    }

    // The caller's input and the function's result share this struct. hasta starts as "sin" so a
    // test can see when no limit was returned.
    struct Salida {
        QString sucursal, numero, letra, hasta = QStringLiteral("sin"), unidad;
        bool modifica = false;
    };
    // Passes the type, the caller's current values and the business unit, then overwrites s with
    // the returned NumeroComprobante. s.unidad is input only and is never written back.
    static void Elegir(const QString& tc, Salida& s) {
        const NumeroComprobante n = Obtener_Nro_Comprobante_Contable(
            {tc, {s.sucursal, s.numero, s.letra, s.hasta, s.modifica}, QString(), s.unidad});
        s.sucursal = n.Sucursal;
        s.numero = n.Numero;
        s.letra = n.Letra;
        s.hasta = n.NroHasta;
        s.modifica = n.ModificaNumeracion;
    }
};

// The book stored as "  NCPE" is found for "NCPE". The branch is padded to four digits and the
// numbers to eight: 3 becomes "0003" and 120 becomes "00000120". A Modificanumeracion of 0 reads
// as false, and ControlTalonario becomes the book's number, 7.
TEST_P(Libros, UnLibroDaSuUltimoNumeroSuTopeYSuSucursal) {
    Libro(QStringLiteral("  NCPE"), 7, QStringLiteral("A"), {{'A', 3, 120, 500}}, QStringLiteral("NULL"),
          QStringLiteral("0"));
    Salida s;
    s.letra = QStringLiteral("A");
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.sucursal, QStringLiteral("0003"));
    EXPECT_EQ(s.numero, QStringLiteral("00000120"));
    EXPECT_EQ(s.hasta, QStringLiteral("00000500"));
    EXPECT_EQ(s.letra, QStringLiteral("A"));
    EXPECT_FALSE(s.modifica);
    EXPECT_EQ(ControlTalonario, 7);
    // The operator sees no message and nothing is reported.
    EXPECT_TRUE(operador_.vistos.isEmpty());
    EXPECT_TRUE(reportes_.isEmpty());
}

TEST_P(Libros, ElCeroEsElUnoYUnaEdicionSinMarcaSePermite) {
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("X"), {{'X', 1, 0, 99}});
    Salida s;
    Elegir(QStringLiteral("NCPE"), s);
    // A last number of 0 is handed out as 1, whereas the 120 of the previous test was returned
    // unchanged.
    EXPECT_EQ(s.numero, QStringLiteral("00000001"));
    EXPECT_EQ(s.letra, QStringLiteral("X"));  // "" is the letter X
    EXPECT_TRUE(s.modifica);                  // Null reads as yes
}

// With no book at all, the caller's branch, number and letter become the unpadded "1", "1" and
// "X". The limit is not written.
TEST_P(Libros, SinLibrosUnoUnoX) {
    Salida s{QStringLiteral("0004"), QStringLiteral("00000009"), QStringLiteral("B")};
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.sucursal, QStringLiteral("1"));
    EXPECT_EQ(s.numero, QStringLiteral("1"));
    EXPECT_EQ(s.letra, QStringLiteral("X"));
    EXPECT_EQ(s.hasta, QStringLiteral("sin"));
}

// A book whose last number has reached its limit (500 of 500) is exhausted. The operator gets one
// message of style 0, and the caller's number and branch are kept.
TEST_P(Libros, LibroAgotadoAvisaYDejaElNumero) {
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("A"), {{'A', 2, 500, 500}});
    Salida s{QString(), QStringLiteral("00000042"), QStringLiteral("A")};
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.numero, QStringLiteral("00000042"));
    EXPECT_EQ(s.sucursal, QString());
    ASSERT_EQ(operador_.vistos.size(), 1);
    EXPECT_EQ(operador_.vistos[0].texto,
              QStringLiteral("Todos los talonarios del comprobante NCPE se encuentran utilizados, debe dar de alta un "
                             "nuevo talonario para el comprobante NCPE"));
    EXPECT_EQ(operador_.vistos[0].estilo, 0);
}

// The exhausted book 1 is skipped in book order, and book 2 supplies 600 and becomes
// ControlTalonario.
TEST_P(Libros, ElLibroAgotadoSeSaltaYSeTomaElSiguiente) {
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("A"), {{'A', 1, 500, 500}});
    Libro(QStringLiteral("NCPE"), 2, QStringLiteral("A"), {{'A', 1, 600, 900}});
    Salida s{QString(), QString(), QStringLiteral("A")};
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.numero, QStringLiteral("00000600"));
    EXPECT_EQ(ControlTalonario, 2);
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

// Book 1 offers only letter A, so for NCPE the requested "b" is replaced by A with A's number. For
// OT the letter B is kept and B's columns are read, giving 20.
TEST_P(Libros, LetraQueElLibroNoSirveSeCambiaSalvoEnOT) {
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("A"), {{'A', 1, 10, 90}, {'B', 1, 20, 90}});
    Libro(QStringLiteral("OT"), 1, QStringLiteral("A"), {{'A', 1, 10, 90}, {'B', 1, 20, 90}});
    Salida s{QStringLiteral("0001"), QString(), QStringLiteral("b")};
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.letra, QStringLiteral("A"));
    EXPECT_EQ(s.numero, QStringLiteral("00000010"));
    Salida ot{QStringLiteral("0001"), QString(), QStringLiteral("B")};
    Elegir(QStringLiteral("OT"), ot);
    EXPECT_EQ(ot.letra, QStringLiteral("B"));
    EXPECT_EQ(ot.numero, QStringLiteral("00000020"));
}

// A letter with a leading asterisk limits the query to books whose Letras contain it. Book 1
// (letters "A") is left out, and book 2 gives branch 5 as "0005" and number 30.
TEST_P(Libros, AsteriscoDeLetraPideLosLibrosDeEsaLetra) {
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("A"), {{'A', 1, 10, 90}});
    Libro(QStringLiteral("NCPE"), 2, QStringLiteral("AB"), {{'A', 2, 11, 90}, {'B', 5, 30, 90}});
    Salida s{QString(), QString(), QStringLiteral("*B")};
    Sentencias();
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.letra, QStringLiteral("B"));
    EXPECT_EQ(s.numero, QStringLiteral("00000030"));
    EXPECT_EQ(s.sucursal, QStringLiteral("0005"));
    EXPECT_EQ(ControlTalonario, 2);
    EXPECT_TRUE(Ejecutada(QStringLiteral(
        "SELECT * FROM V_TA_CPTE   WHERE CODIGO = 'NCPE' AND (LETRAs LIKE('%B%'))  ORDER BY TALONARIO")));
}

// For FC with branch 0002 requested, book 1 (branch 1) is skipped and book 2's number 40 is used.
TEST_P(Libros, FacturaDeLaSucursalPedidaSaltaLasDeOtraSucursal) {
    Libro(QStringLiteral("FC"), 1, QStringLiteral("A"), {{'A', 1, 10, 90}});
    Libro(QStringLiteral("FC"), 2, QStringLiteral("A"), {{'A', 2, 40, 90}});
    Salida s{QStringLiteral("0002"), QString(), QStringLiteral("A")};
    Elegir(QStringLiteral("FC"), s);
    EXPECT_EQ(s.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(s.numero, QStringLiteral("00000040"));
    EXPECT_EQ(ControlTalonario, 2);
}

// A branch with a leading asterisk filters on A_SUC_DEFAULT, both in a first query and in the
// ordered list. Only book 2 (branch 3) matches, so the number is 70.
TEST_P(Libros, MarcaDeSucursalFiltraPorLaSucursalDeLaLetraA) {
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("A"), {{'A', 1, 10, 90}});
    Libro(QStringLiteral("NCPE"), 2, QStringLiteral("A"), {{'A', 3, 70, 90}});
    Salida s{QStringLiteral("*0003"), QString(), QStringLiteral("A")};
    Sentencias();
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.numero, QStringLiteral("00000070"));
    const QStringList sql = Sentencias();
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = 'NCPE'  AND A_SUC_DEFAULT = '0003'")));
    EXPECT_TRUE(sql.contains(QStringLiteral(
        "SELECT * FROM V_TA_CPTE   WHERE CODIGO = 'NCPE' AND A_SUC_DEFAULT = '0003' ORDER BY TALONARIO")));
    // A branch without books asks for every book of the type.
    Salida otra{QStringLiteral("*0009"), QString(), QStringLiteral("A")};
    // No book has branch 0009, so the unfiltered query is run and book 1 gives 10.
    Elegir(QStringLiteral("NCPE"), otra);
    EXPECT_EQ(otra.numero, QStringLiteral("00000010"));
    EXPECT_TRUE(Ejecutada(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = 'NCPE' ORDER BY TALONARIO")));
}

TEST_P(Libros, SucursalYLetraDelUsuarioEnLasVentas) {
    // For FC with no branch or letter given, the user row's sucot and letot supply 0002 and B.
    // That selects book 2 and its B number, 25.
    Insertar(QStringLiteral("TA_USUARIOS"), {{"Nombre", T(QStringLiteral("ana"))},
                                             {"sucot", T(QStringLiteral("0002"))},
                                             {"letot", T(QStringLiteral("B"))}});
    Libro(QStringLiteral("FC"), 1, QStringLiteral("AB"), {{'A', 1, 10, 90}, {'B', 1, 15, 90}});
    Libro(QStringLiteral("FC"), 2, QStringLiteral("AB"), {{'A', 2, 20, 90}, {'B', 2, 25, 90}});
    Salida s;
    Elegir(QStringLiteral("FC"), s);
    EXPECT_EQ(s.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(s.letra, QStringLiteral("B"));
    EXPECT_EQ(s.numero, QStringLiteral("00000025"));
    // Other types, or a branch given by the caller, leave the defaults alone.
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("AB"), {{'A', 1, 10, 90}, {'B', 2, 15, 90}});
    Salida n;
    // NCPE does not use the user's defaults, so the first letter of the book, A, is taken.
    Elegir(QStringLiteral("NCPE"), n);
    EXPECT_EQ(n.letra, QStringLiteral("A"));
}

TEST_P(Libros, UnidadDeNegocioYSuAlternativa) {
    Libro(QStringLiteral("NCPE"), 1, QStringLiteral("A"), {{'A', 1, 10, 90}}, T(QStringLiteral("   7")));
    Libro(QStringLiteral("NCPE"), 2, QStringLiteral("A"), {{'A', 1, 20, 90}}, T(QStringLiteral("   5")));
    Libro(QStringLiteral("NCPE"), 3, QStringLiteral("A"), {{'A', 1, 30, 90}}, QStringLiteral("NULL"));
    Salida s{QString(), QString(), QStringLiteral("A")};
    s.unidad = QStringLiteral("5");
    Sentencias();
    // Unit "5" is padded to "   5". The query takes books of that unit or of no unit, ordered by
    // book, so book 2 (20) wins over the unit-less book 3.
    Elegir(QStringLiteral("NCPE"), s);
    EXPECT_EQ(s.numero, QStringLiteral("00000020"));
    EXPECT_TRUE(
        Ejecutada(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = 'NCPE' AND (UNEGOCIO = '   5' OR "
                                 "(UNEGOCIO = '' OR UNEGOCIO is null) )   ORDER BY TALONARIO")));
    // A unit of its own books or of every unit: the book of every unit.
    Salida t{QString(), QString(), QStringLiteral("A")};
    t.unidad = QStringLiteral("9");
    // Only the unit-less book 3 matches unit 9, giving 30.
    Elegir(QStringLiteral("NCPE"), t);
    EXPECT_EQ(t.numero, QStringLiteral("00000030"));
    // Only books of other units: every book of the type.
    apoyo::Ejecutar(QStringLiteral("DELETE FROM TA_CPTE WHERE Talonario = 3"));
    Salida v{QString(), QString(), QStringLiteral("A")};
    v.unidad = QStringLiteral("O'9");
    Sentencias();
    // " O''9" matches no book and there is no unit-less book left. The second, unfiltered query
    // then returns book 1, giving 10.
    Elegir(QStringLiteral("NCPE"), v);
    EXPECT_EQ(v.numero, QStringLiteral("00000010"));
    const QStringList sql = Sentencias();
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = 'NCPE' AND (UNEGOCIO = ' O''9' OR "
                                    "(UNEGOCIO = '' OR UNEGOCIO is null) )   ORDER BY TALONARIO")));
    EXPECT_TRUE(sql.contains(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = 'NCPE' ORDER BY TALONARIO")));
    EXPECT_TRUE(reportes_.isEmpty());
}

TEST_P(Libros, FallaDeLecturaVaAlReportadorConSuNombre) {
    apoyo::Ejecutar(QStringLiteral("DROP VIEW V_TA_CPTE"));
    Salida s{QStringLiteral("0001"), QStringLiteral("00000005"), QStringLiteral("A")};
    // With the view gone, the read fails and is reported under the function's name. The caller's
    // number and branch are kept.
    Elegir(QStringLiteral("NCPE"), s);
    ASSERT_FALSE(reportes_.isEmpty());
    EXPECT_EQ(reportes_[0].rutina, QStringLiteral("Obtener_Nro_Comprobante_Contable"));
    EXPECT_EQ(s.numero, QStringLiteral("00000005"));
    EXPECT_EQ(s.sucursal, QStringLiteral("0001"));
}

// The book number is an Integer: one beyond its range is the overflow error 6
// put to the reporter, never a number cut to 16 bits or left undefined.
TEST_P(Libros, NumeroDeLibroFueraDeRangoEsDesbordamiento) {
    struct Caso {
        int talonario;
        bool desborda;
    };
    // 32767 and -32768 are the bounds of a 16-bit Integer, and 32768, -32769 and 100000 lie
    // outside them.
    for (const Caso& c :
         {Caso{32767, false}, Caso{32768, true}, Caso{-32768, false}, Caso{-32769, true}, Caso{100000, true}}) {
        // Emptying the table each round leaves the current book as the only one.
        apoyo::Ejecutar(QStringLiteral("DELETE FROM TA_CPTE"));
        Libro(QStringLiteral("NCPE"), c.talonario, QStringLiteral("A"), {{'A', 1, 10, 90}});
        // The preset 5 shows whether the call wrote ControlTalonario: it must stay 5 on overflow
        // and become the book number otherwise.
        ControlTalonario = 5;
        reportes_.clear();
        Salida s{QString(), QString(), QStringLiteral("A")};
        Elegir(QStringLiteral("NCPE"), s);
        if (c.desborda) {
            ASSERT_EQ(reportes_.size(), 1) << c.talonario;
            EXPECT_EQ(reportes_[0].numero, 6) << c.talonario;
            EXPECT_EQ(reportes_[0].rutina, QStringLiteral("Obtener_Nro_Comprobante_Contable"));
            EXPECT_EQ(ControlTalonario, 5) << c.talonario;
        } else {
            EXPECT_TRUE(reportes_.isEmpty()) << c.talonario;
            EXPECT_EQ(ControlTalonario, c.talonario);
        }
    }
}

// ---- registration type, entry numbers, fiscal periods

TEST_P(Libros, TipoDeRegistracion) {
    // Subdiary "   2" exists. FC points to subdiary "   8", which has no MA_SUBDIARIOS row, and
    // ND's subdiary is NULL.
    Insertar(QStringLiteral("MA_SUBDIARIOS"), {{"CODIGO", T(QStringLiteral("   2"))}});
    Insertar(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"),
             {{"TC", T(QStringLiteral("NCPE"))}, {"Subdiario", T(QStringLiteral("   2"))}});
    Insertar(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"),
             {{"TC", T(QStringLiteral("  FC"))}, {"Subdiario", T(QStringLiteral("   8"))}});
    Insertar(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"),
             {{"TC", T(QStringLiteral("  ND"))}, {"Subdiario", QStringLiteral("NULL")}});
    Sentencias();
    // The subdiary is looked up first by type in MA_SUBDIARIOSCOMPROBANTES and then by code in
    // MA_SUBDIARIOS.
    EXPECT_EQ(ObtieneTipoRegCont(QStringLiteral("NCPE")).trimmed(), QStringLiteral("2"));
    EXPECT_TRUE(Ejecutada(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = 'NCPE'")));
    // " FC " still finds the FC row. An unknown subdiary gives four blanks, the same as a type
    // with no row.
    EXPECT_EQ(ObtieneTipoRegCont(QStringLiteral(" FC ")), QStringLiteral("    "));  // subdiary unknown
    EXPECT_TRUE(Ejecutada(QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = '   8'")));
    EXPECT_EQ(ObtieneTipoRegCont(QStringLiteral("OC")), QStringLiteral("    "));  // no row
    // The type "O'C" is padded to " O'C" and its apostrophe doubled, as the query below shows.
    EXPECT_EQ(ObtieneTipoRegCont(QStringLiteral("O'C")), QStringLiteral("    "));
    EXPECT_TRUE(Ejecutada(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = ' O''C'")));
    EXPECT_TRUE(reportes_.isEmpty());
    // A NULL subdiary gives an empty string and a report under "ObtieneTipoRegCont$".
    EXPECT_EQ(ObtieneTipoRegCont(QStringLiteral("ND")), QString());  // Null subdiary fails
    ASSERT_EQ(reportes_.size(), 1);
    EXPECT_EQ(reportes_[0].rutina, QStringLiteral("ObtieneTipoRegCont$"));
}

// Month, period and type may each be passed as a number or as text. The result is the highest
// entry number for that month, type and period plus one, and 1 when there is none.
TEST_P(Libros, NumeroDeAsiento) {
    auto asiento = [](const char* tabla, int mes, int periodo, const QString& tipo, int numero) {
        Insertar(QString::fromLatin1(tabla), {{"MES_OPERATIVO", QString::number(mes)},
                                              {"PERIODO", QString::number(periodo)},
                                              {"TIPO_REG", tipo},
                                              {"[NUMERO ASIENTO]", QString::number(numero)}});
    };
    // With no entries yet, the first number is 1.
    EXPECT_EQ(ValidaTCRegistraciones(3, 2026, QStringLiteral("   2")), 1);
    asiento("MV_ASIENTOS", 3, 2026, T(QStringLiteral("   2")), 57);
    asiento("MV_ASIENTOS", 3, 2026, T(QStringLiteral("   2")), 12);
    asiento("MV_ASIENTOS", 3, 2026, T(QStringLiteral("   4")), 90);  // other type
    asiento("MV_ASIENTOS", 3, 2025, T(QStringLiteral("   2")), 91);  // other period
    asiento("MV_ASIENTOS", 4, 2026, T(QStringLiteral("   2")), 92);  // other month
    Sentencias();
    // The type "2 " is trimmed to '2' in the query and still matches the rows stored as "   2".
    // The maximum is 57, so the candidate is 58, which is then checked against MV_ASIENTOSCCOSTO.
    EXPECT_EQ(ValidaTCRegistraciones(3, QStringLiteral("2026"), QStringLiteral("2 ")), 58);
    const QStringList sql = Sentencias();
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM MV_ASIENTOS "
                                    "WITH(NOLOCK) WHERE MES_OPERATIVO = 3 AND TIPO_REG = '2' AND PERIODO = 2026")));
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM MV_ASIENTOSCCOSTO "
                                    "WITH(NOLOCK) WHERE MES_OPERATIVO = 3 AND TIPO_REG = '2' AND PERIODO = 2026 "
                                    "AND [NUMERO ASIENTO] = 58")));
    // 58 already taken by cost-centre rows whose highest number is 60.
    asiento("MV_ASIENTOSCCOSTO", 3, 2026, T(QStringLiteral("   2")), 58);
    asiento("MV_ASIENTOSCCOSTO", 3, 2026, T(QStringLiteral("   2")), 60);
    // 58 is taken in MV_ASIENTOSCCOSTO, so the highest cost-centre number, 60, is used instead,
    // giving 61.
    EXPECT_EQ(ValidaTCRegistraciones(QStringLiteral("3"), 2026, QStringLiteral("   2")), 61);
    EXPECT_TRUE(reportes_.isEmpty());
}

TEST_P(Libros, AsientosSinTipo) {
    Insertar(QStringLiteral("MV_ASIENTOS"), {{"MES_OPERATIVO", QStringLiteral("5")},
                                             {"PERIODO", QStringLiteral("7")},
                                             {"TIPO_REG", T(QString(QChar(0xFF)) + QStringLiteral("RS"))},
                                             {"[NUMERO ASIENTO]", QStringLiteral("14")}});
    Insertar(QStringLiteral("MV_ASIENTOS"), {{"MES_OPERATIVO", QStringLiteral("5")},
                                             {"PERIODO", QStringLiteral("7")},
                                             {"TIPO_REG", T(QString())},
                                             {"[NUMERO ASIENTO]", QStringLiteral("9")}});
    Insertar(QStringLiteral("MV_ASIENTOS"), {{"MES_OPERATIVO", QStringLiteral("5")},
                                             {"PERIODO", QStringLiteral("7")},
                                             {"TIPO_REG", T(QStringLiteral("   1"))},
                                             {"[NUMERO ASIENTO]", QStringLiteral("40")}});
    // A blank type matches both the stored 0xFF-prefixed value and ''. Those rows hold 14 and 9;
    // the row typed "   1" (40) is excluded, so the result is 14 + 1 = 15. Period "0007" is read
    // as 7.
    EXPECT_EQ(ValidaTCRegistraciones(5, QStringLiteral("0007"), QStringLiteral("    ")), 15);
    apoyo::Ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 14"));
    Sentencias();
    // With 14 deleted, the highest matching number is 9, giving 10.
    EXPECT_EQ(ValidaTCRegistraciones(5, 7, QString()), 10);
    EXPECT_TRUE(Ejecutada(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM MV_ASIENTOS WITH(NOLOCK) "
                                         "WHERE MES_OPERATIVO = 5 AND (TIPO_REG = '") +
                          QChar(0xFF) + QStringLiteral("RS' OR TIPO_REG = '') AND PERIODO = 7")));
}

TEST_P(Libros, MesQueNoEsNumeroNoLlegaALaSentencia) {
    Sentencias();
    // A month that is not a number yields 0 and report 13, and no statement containing its text is
    // issued.
    EXPECT_EQ(ValidaTCRegistraciones(QStringLiteral("3 OR 1=1"), 7, QString()), 0);
    ASSERT_EQ(reportes_.size(), 1);
    EXPECT_EQ(reportes_[0].rutina, QStringLiteral("ValidaTCRegistraciones"));
    EXPECT_EQ(reportes_[0].numero, 13);
    for (const QString& s : Sentencias()) EXPECT_FALSE(s.contains(QStringLiteral("1=1"))) << s.toStdString();
    // A type with an apostrophe stays inside its literal.
    EXPECT_EQ(ValidaTCRegistraciones(3, 7, QStringLiteral("x'y")), 1);
    EXPECT_TRUE(
        Ejecutada(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM MV_ASIENTOS WITH(NOLOCK) "
                                 "WHERE MES_OPERATIVO = 3 AND TIPO_REG = 'x''y' AND PERIODO = 7")));
}

// Each MV_EJERCICIOS row maps a date range to a period.
TEST_P(Libros, PeriodoDeUnaFecha) {
    Insertar(QStringLiteral("MV_EJERCICIOS"), {{"Periodo", QStringLiteral("2025")},
                                               {"[FECHA DESDE]", T(QStringLiteral("01/07/2025"))},
                                               {"[FECHA HASTA]", T(QStringLiteral("30/06/2026"))}});
    Insertar(QStringLiteral("MV_EJERCICIOS"), {{"Periodo", QStringLiteral("2026")},
                                               {"[FECHA DESDE]", T(QStringLiteral("01/07/2026"))},
                                               {"[FECHA HASTA]", T(QStringLiteral("30/06/2027"))}});
    Sentencias();
    // "5/3/2026" is rewritten as '05/03/2026', and both range ends are inclusive: 30/06/2026 still
    // gives 2025 while 01/07/2026 gives 2026.
    EXPECT_EQ(ObtienePeriodo(QStringLiteral("5/3/2026")), 2025);
    EXPECT_TRUE(
        Ejecutada(QStringLiteral("Select * from MV_EJERCICIOS  with(nolock)  where [FECHA DESDE] <= '05/03/2026' "
                                 "and [FECHA HASTA] >= '05/03/2026'")));
    EXPECT_EQ(ObtienePeriodo(QStringLiteral("30/06/2026")), 2025);
    EXPECT_EQ(ObtienePeriodo(QStringLiteral("01/07/2026")), 2026);
    // A date outside every range, or an empty date, gives 0.
    EXPECT_EQ(ObtienePeriodo(QStringLiteral("01/07/2027")), 0);
    EXPECT_EQ(ObtienePeriodo(QString()), 0);
    // Text that is not a date throws ErrorLibreria instead of reaching the query.
    EXPECT_THROW(ObtienePeriodo(QStringLiteral("1' OR '1'='1")), ErrorLibreria);
}

// Every test in the suite runs once for each value of prueba::Motores(), named by
// NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Libros, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
