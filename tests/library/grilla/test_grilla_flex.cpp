#include "library/grilla/GrillaFlex.h"
#include "library/grilla/TextosRepetidos.h"

#include <QBrush>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

void Eventos() { QCoreApplication::processEvents(); }

// Text of a whole column below the fixed rows, for comparing orders.
QStringList Columna(const GrillaFlex& g, int c) {
    QStringList r;
    for (int f = g.FixedRows(); f < g.Rows(); ++f) r << g.TextMatrix(f, c);
    return r;
}

long ErrorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorGrilla& e) { return e.Numero; }
    return 0;
}

// Counts the emissions of a signal, keeping the arguments of dataChanged.
struct Contador {
    int n = 0;
    QList<QModelIndex> inicios;
    int count() const { return n; }
    void clear() {
        n = 0;
        inicios.clear();
    }
};

template <class Senal>
Contador* Contar(GrillaFlex& g, Senal senal) {
    auto* c = new Contador;
    QObject::connect(&g, &QObject::destroyed, [c] { delete c; });
    QObject::connect(&g, senal, [c](auto&&... args) {
        ++c->n;
        if constexpr (sizeof...(args) > 0) {
            const auto tupla = std::forward_as_tuple(args...);
            using Primero = std::decay_t<std::tuple_element_t<0, std::decay_t<decltype(tupla)>>>;
            if constexpr (std::is_same_v<Primero, QModelIndex>) c->inicios << std::get<0>(tupla);
        }
    });
    return c;
}

}  // namespace

TEST(GrillaFlex, EmpiezaComoLaGrillaDeLaSuite) {
    GrillaFlex g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.ColWidth(0), -1);
    EXPECT_EQ(g.ColAlignment(1), flexAlignGeneral);
    EXPECT_TRUE(g.Redraw());
}

TEST(GrillaFlex, FormaCreceYEncogeConservandoCeldas) {
    GrillaFlex g;
    g.SetRows(4);
    g.SetCols(3);
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 3; ++c) g.SetTextMatrix(f, c, QStringLiteral("%1,%2").arg(f).arg(c));
    g.SetColorFondo(2, 1, colores::Amarillo);
    g.SetNegrita(3, 2, true);

    g.SetCols(5);  // a wider row keeps its cells and looks in place
    EXPECT_EQ(g.TextMatrix(2, 1), "2,1");
    EXPECT_EQ(g.TextMatrix(3, 2), "3,2");
    EXPECT_EQ(g.TextMatrix(3, 4), "");
    EXPECT_EQ(g.ColorFondo(2, 1), colores::Amarillo);
    EXPECT_TRUE(g.Negrita(3, 2));
    EXPECT_EQ(g.ColWidth(4), -1);

    g.SetCols(2);
    EXPECT_EQ(g.TextMatrix(3, 1), "3,1");
    EXPECT_EQ(ErrorDe([&] { g.TextMatrix(0, 2); }), 30010);

    g.SetRows(2);  // the last rows go; growing again gives empty rows
    g.SetRows(4);
    EXPECT_EQ(g.TextMatrix(1, 1), "1,1");
    EXPECT_EQ(g.TextMatrix(3, 1), "");
    EXPECT_FALSE(g.ColorFondoPropio(2, 1).has_value());

    // The current cell stays inside the grid.
    g.SetRow(3);
    g.SetRows(2);
    EXPECT_EQ(g.Row(), 1);
}

// Cells keep texts as given: null or empty, literals, texts that share their
// data with others, and parts of a longer text; the grid holds a reference to
// a text's data while a cell shows it, and lets it go when the cell changes.
TEST(GrillaFlex, CeldasGuardanElTextoTalCual) {
    GrillaFlex g;
    g.SetRows(3);
    g.SetCols(6);
    const QString largo = QStringLiteral("0001000000%1X").arg(12);
    QString propio = largo + QStringLiteral(" compartido");
    const QString parte = propio.mid(5, 6);  // a copy of its own (a part that shares: test_texto_celda.cpp)
    g.SetTextMatrix(1, 0, QString());
    g.SetTextMatrix(1, 1, QString(QLatin1String("")));
    g.SetTextMatrix(1, 2, QStringLiteral("Literal"));
    g.SetTextMatrix(1, 3, propio);
    g.SetTextMatrix(1, 4, parte);
    g.SetTextMatrix(1, 5, QString::fromRawData(reinterpret_cast<const QChar*>(u"crudo"), 5));
    EXPECT_TRUE(g.TextMatrix(1, 0).isNull());
    EXPECT_TRUE(g.TextMatrix(1, 1).isNull());  // "" over an empty cell leaves it as it was
    EXPECT_EQ(g.TextMatrix(1, 2), "Literal");
    EXPECT_EQ(g.TextMatrix(1, 3), propio);
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("000001"));
    EXPECT_EQ(g.TextMatrix(1, 5), "crudo");
    // The grid shares the data; a change of the cell lets it go.
    EXPECT_FALSE(propio.isDetached());
    g.SetTextMatrix(1, 3, QStringLiteral("otro"));
    g.SetTextMatrix(1, 4, QString());
    EXPECT_TRUE(propio.isDetached());
    // An empty text over a text: empty, not null; null over a text: null.
    g.SetTextMatrix(1, 2, QString(QLatin1String("")));
    EXPECT_FALSE(g.TextMatrix(1, 2).isNull());
    EXPECT_TRUE(g.TextMatrix(1, 2).isEmpty());
    g.SetTextMatrix(1, 5, QString());
    EXPECT_TRUE(g.TextMatrix(1, 5).isNull());
    // Texts given and read many times keep one reference per cell.
    QString dato = QStringLiteral("%1").arg(7);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 6; ++c) g.SetTextMatrix(f, c, dato);
    for (int i = 0; i < 100; ++i) {
        const QString leido = g.TextMatrix(2, 2);
        EXPECT_EQ(leido, "7");
    }
    g.Clear();
    EXPECT_TRUE(dato.isDetached());
}

// Random changes of shape and texts, side by side with a plain table: every
// cell reads back as written, and the texts of columns that get their first
// text late (once a hundred thousand rows are in) too.
TEST(GrillaFlex, FormaYTextosComoUnaTablaSimple) {
    std::mt19937 azar(12345);
    const QString base = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    auto texto = [&](int i) -> QString {
        switch (i % 6) {
            case 0: return QString();
            case 1: return QString(QLatin1String(""));
            case 2: return QStringLiteral("lit");
            case 3: return base.mid(i % 20, 1 + i % 7);
            default: return QString::number(i);
        }
    };
    GrillaFlex g;
    std::vector<std::vector<QString>> t(2, std::vector<QString>(2));
    auto comparar = [&](const char* paso) {
        ASSERT_EQ(g.Rows(), int(t.size())) << paso;
        ASSERT_EQ(g.Cols(), t.empty() ? g.Cols() : int(t[0].size())) << paso;
        for (int f = 0; f < g.Rows(); ++f)
            for (int c = 0; c < g.Cols(); ++c) {
                ASSERT_EQ(g.TextMatrix(f, c), t[size_t(f)][size_t(c)]) << paso;
                ASSERT_EQ(g.TextMatrix(f, c).isNull(), t[size_t(f)][size_t(c)].isNull())
                    << paso << " " << f << "," << c;
            }
    };
    for (int paso = 0; paso < 3000; ++paso) {
        const int op = int(azar() % 10);
        const int filas = g.Rows(), cols = g.Cols();
        if (op == 0) {
            const int n = int(azar() % 12);
            g.SetRows(n);
            t.resize(size_t(n), std::vector<QString>(size_t(cols)));
            comparar("SetRows");
        } else if (op == 1) {
            const int n = 1 + int(azar() % 9);
            g.SetCols(n);
            for (auto& fila : t) fila.resize(size_t(n));
            comparar("SetCols");
        } else if (op == 2 && cols > 0) {
            const QString partes = texto(int(azar() % 50)) + QLatin1Char('\t') + texto(int(azar() % 50));
            const int donde = filas ? int(azar() % (filas + 1)) : 0;
            g.AddItem(partes, donde);
            const QStringList p = partes.split(QLatin1Char('\t'));
            std::vector<QString> fila(static_cast<size_t>(cols));
            for (int c = 0; c < cols && c < p.size(); ++c) fila[size_t(c)] = p[c];
            t.insert(t.begin() + donde, fila);
            comparar("AddItem");
        } else if (op == 3 && filas > 0) {
            const int f = int(azar() % filas);
            g.RemoveItem(f);
            t.erase(t.begin() + f);
            comparar("RemoveItem");
        } else if (op == 4 && paso % 50 == 1) {
            g.ReservarFilas(int(azar() % 40));  // room only: nothing to see
            comparar("ReservarFilas");
        } else if (op == 4 && paso % 200 == 0) {
            g.Clear();
            for (auto& fila : t)
                for (auto& x : fila) x = QString();
            comparar("Clear");
        } else if (op == 5 && filas > 2 && cols > 0) {
            const int c = int(azar() % cols);
            g.SetRow(1);
            g.SetCol(c);
            g.SetRowSel(filas - 1);
            g.SetSort(flexSortStringAscending);
            std::stable_sort(t.begin() + 1, t.end(), [&](const auto& a, const auto& b) {
                return QString::compare(a[size_t(c)], b[size_t(c)], Qt::CaseSensitive) < 0;
            });
            comparar("Sort");
        } else if (filas > 0 && cols > 0) {
            const int f = int(azar() % filas), c = int(azar() % cols);
            const QString x = texto(int(azar() % 100));
            g.SetTextMatrix(f, c, x);
            if (t[size_t(f)][size_t(c)] != x) t[size_t(f)][size_t(c)] = x;
            comparar("SetTextMatrix");
        }
        if (::testing::Test::HasFailure()) return;
    }

    // A column that gets its first text once the rows are in.
    GrillaFlex grande;
    grande.SetCols(6);
    grande.SetRows(100001);
    for (int f = 1; f <= 100000; ++f) grande.SetTextMatrix(f, 1, QString::number(f));
    grande.SetTextMatrix(50000, 4, QStringLiteral("tarde"));
    grande.SetTextMatrix(7, 3, QStringLiteral("después"));
    EXPECT_EQ(grande.TextMatrix(99999, 1), "99999");
    EXPECT_EQ(grande.TextMatrix(50000, 4), "tarde");
    EXPECT_EQ(grande.TextMatrix(7, 3), "después");
    EXPECT_EQ(grande.TextMatrix(7, 4), "");
    grande.SetCols(4);
    EXPECT_EQ(grande.TextMatrix(7, 3), "después");
    EXPECT_EQ(grande.TextMatrix(100000, 1), "100000");
}

// A text handed over comes back equal; one seen before in the same column
// comes back as the copy kept then. A column of texts that do not repeat is
// let go, and no column keeps more than its limit.
TEST(TextosRepetidos, CompartenLoQueSeRepite) {
    TextosRepetidos r;
    const QString uno = QStringLiteral("Cliente %1").arg(1);
    const QString otroUno = QStringLiteral("Cliente %1").arg(1);
    EXPECT_EQ(r.Compartir(3, uno), uno);
    const QString devuelto = r.Compartir(3, otroUno);
    EXPECT_EQ(devuelto, otroUno);
    EXPECT_TRUE(devuelto.isSharedWith(uno));
    EXPECT_FALSE(r.Compartir(4, otroUno).isSharedWith(uno));  // each column keeps its own
    EXPECT_TRUE(r.Compartir(3, QString()).isNull());
    EXPECT_FALSE(r.Compartir(3, QStringLiteral("")).isNull());

    // Trimmed in place: equal to the trimmed text, the kept copy when it was
    // seen before (trimmed or not), the text itself when there is nothing to
    // trim; blanks alone give the empty text, never the null one.
    const QString codigo = QStringLiteral("  C00242");
    const QString recortado = r.CompartirSinBlancos(5, codigo);
    EXPECT_EQ(recortado, QStringLiteral("C00242"));
    EXPECT_TRUE(r.CompartirSinBlancos(5, QStringLiteral("C00242  ")).isSharedWith(recortado));
    EXPECT_TRUE(r.Compartir(5, QStringLiteral("C00242")).isSharedWith(recortado));
    EXPECT_TRUE(r.CompartirSinBlancos(6, uno).isSharedWith(uno));
    EXPECT_TRUE(r.CompartirSinBlancos(5, QString()).isNull());
    for (const QString& vacio : {QStringLiteral(""), QStringLiteral("   ")}) {
        EXPECT_TRUE(r.CompartirSinBlancos(5, vacio).isEmpty());
        EXPECT_FALSE(r.CompartirSinBlancos(5, vacio).isNull());
    }

    // Numbers that never repeat: after the sample the column is let go.
    for (int i = 0; i < TextosRepetidos::Muestra + 10; ++i)
        EXPECT_EQ(r.Compartir(0, QString::number(i)), QString::number(i));
    const QString cinco = QString::number(5);
    EXPECT_FALSE(r.Compartir(0, cinco).isSharedWith(QString::number(5)));
    EXPECT_TRUE(r.Compartir(0, cinco).isSharedWith(cinco));

    // Many distinct texts that repeat: the first ones are kept, the rest pass.
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (int i = 0; i < TextosRepetidos::Maximo * 2; ++i) {
            const QString t = QStringLiteral("código %1").arg(i % (TextosRepetidos::Maximo + 100));
            ASSERT_EQ(r.Compartir(1, t), t);
        }
}

// Colouring every second row in one pass gives every cell the look that
// colouring it alone gives, bold and text colours kept; a range that leaves
// the grid fails at the same cell.
TEST(GrillaFlex, ColorDeFilasComoCeldaACelda) {
    auto preparar = [](GrillaFlex& g) {
        g.SetRows(12);
        g.SetCols(7);
        for (int f = 1; f < 12; ++f) {
            g.SetNegrita(f, 2, true);
            g.SetColorFondo(f, 6, ColorVB(f % 3));
            if (f % 4 == 0) g.SetColorTexto(f, 3, colores::Blanco);
            if (f == 5) g.SetColorFondo(f, 4, colores::Amarillo);
        }
    };
    struct Caso {
        int f0, f1, paso, c0, c1;
    };
    for (const Caso& k : {Caso{2, 11, 2, 1, 5}, Caso{1, 11, 3, 0, 6}, Caso{2, 1, 2, 1, 5}, Caso{2, 11, 2, 3, 2},
                          Caso{2, 20, 2, 1, 5}, Caso{4, 8, 1, 5, 9}, Caso{-1, 3, 2, 1, 2}, Caso{2, 4, 2, -1, 2}}) {
        SCOPED_TRACE(testing::Message() << k.f0 << ".." << k.f1 << " /" << k.paso << " " << k.c0 << ".." << k.c1);
        GrillaFlex uno, otro;
        preparar(uno);
        preparar(otro);
        const long e1 = ErrorDe([&] {
            for (int f = k.f0; f <= k.f1; f += k.paso)
                for (int c = k.c0; c <= k.c1; ++c) uno.SetColorFondo(f, c, colores::CaraBoton);
        });
        const long e2 = ErrorDe([&] { otro.SetColorFondoFilas(k.f0, k.f1, k.paso, k.c0, k.c1, colores::CaraBoton); });
        EXPECT_EQ(e1, e2);
        for (int f = 0; f < 12; ++f)
            for (int c = 0; c < 7; ++c) {
                ASSERT_EQ(uno.ColorFondoPropio(f, c), otro.ColorFondoPropio(f, c)) << f << "," << c;
                ASSERT_EQ(uno.ColorTextoPropio(f, c), otro.ColorTextoPropio(f, c)) << f << "," << c;
                ASSERT_EQ(uno.Negrita(f, c), otro.Negrita(f, c)) << f << "," << c;
            }
    }
}

TEST(GrillaFlex, FueraDeLaGrillaEsUnError) {
    GrillaFlex g;
    g.SetCols(13);
    // Column 13 of a grid of 13 columns does not exist.
    EXPECT_EQ(ErrorDe([&] { g.SetTextMatrix(0, 13, "FH_Factura"); }), 30010);
    EXPECT_EQ(ErrorDe([&] { g.SetColWidth(13, 100); }), 30010);
    EXPECT_EQ(ErrorDe([&] { g.TextMatrix(2, 0); }), 30009);
    EXPECT_EQ(ErrorDe([&] { g.SetRow(-1); }), 30009);
    EXPECT_EQ(ErrorDe([&] { g.SetRows(-1); }), 30009);
    EXPECT_EQ(ErrorDe([&] { g.SetColWidth(1, -2); }), 380);
    EXPECT_EQ(ErrorDe([&] { g.TextArray(26); }), 381);
    EXPECT_EQ(ErrorDe([&] { g.SetFixedRows(3); }), 30009);
}

TEST(GrillaFlex, TextArrayNumeraPorFilas) {
    GrillaFlex g;
    g.SetCols(19);
    g.SetTextArray(3, "NRO OT");
    EXPECT_EQ(g.TextMatrix(0, 3), "NRO OT");
    g.SetTextMatrix(1, 2, "x");
    EXPECT_EQ(g.TextArray(19 + 2), "x");
}

TEST(GrillaFlex, AspectoDeLaCeldaActualYDeCualquierCelda) {
    GrillaFlex g;
    g.SetRows(6);
    g.SetCols(8);
    g.SetFixedCols(0);

    // Without a look of its own a cell shows the grid's colours; fixed cells
    // the fixed colours.
    EXPECT_EQ(g.ColorFondo(2, 2), g.BackColor());
    EXPECT_EQ(g.ColorFondo(0, 2), g.BackColorFixed());
    EXPECT_EQ(g.ColorTexto(3, 3), g.ForeColor());

    g.SetRow(5);
    g.SetCol(7);
    g.SetCellBackColor(0);  // black, as a last state without colour
    g.SetCellForeColor(colores::Blanco);
    g.SetCellFontBold(true);
    EXPECT_EQ(g.ColorFondo(5, 7), 0u);
    EXPECT_EQ(g.ColorTexto(5, 7), colores::Blanco);
    EXPECT_TRUE(g.Negrita(5, 7));
    EXPECT_EQ(g.CellBackColor(), 0u);
    EXPECT_FALSE(g.Negrita(5, 6));

    // Shading every second row in columns 1..Cols-2 leaves the rest alone.
    for (int f = 2; f < g.Rows(); f += 2) {
        g.SetRow(f);
        for (int c = 1; c <= g.Cols() - 2; ++c) {
            g.SetCol(c);
            g.SetCellBackColor(colores::CaraBoton);
        }
    }
    for (int f = 1; f < 6; ++f) {
        for (int c = 0; c < 8; ++c) {
            const bool sombreada = (f % 2 == 0 && c >= 1 && c <= 6) || (f == 5 && c == 7);
            EXPECT_EQ(g.ColorFondoPropio(f, c).has_value(), sombreada) << f << "," << c;
        }
    }
    g.SetCellFontBold(false);
    EXPECT_FALSE(g.CellFontBold());
    EXPECT_EQ(g.CellBackColor(), colores::CaraBoton);
}

TEST(GrillaFlex, ClearVaciaTextosYAspectoPeroNoLaForma) {
    GrillaFlex g;
    g.SetRows(5);
    g.SetCols(4);
    g.SetTextMatrix(0, 1, "TC");
    g.SetTextMatrix(3, 3, "x");
    g.SetColorFondo(3, 3, colores::Amarillo);
    g.SetColWidth(2, 0);
    g.Clear();
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_EQ(g.TextMatrix(3, 3), "");
    EXPECT_FALSE(g.ColorFondoPropio(3, 3).has_value());
    EXPECT_EQ(g.ColWidth(2), 0);
}

TEST(GrillaFlex, FijarFilaOColumnaColapsaLaSeleccion) {
    GrillaFlex g;
    g.SetRows(10);
    g.SetCols(4);
    g.SetRow(1);
    g.SetCol(2);
    g.SetRowSel(9);
    g.SetColSel(3);
    EXPECT_EQ(g.RowSel(), 9);
    g.SetRow(4);
    EXPECT_EQ(g.RowSel(), 4);
    EXPECT_EQ(g.ColSel(), 2);
    g.SetRowSel(9);
    g.SetColSel(3);
    g.SetCol(1);
    EXPECT_EQ(g.RowSel(), 4);
    EXPECT_EQ(g.ColSel(), 1);
}

TEST(GrillaFlex, OrdenaLasFilasSeleccionadasConSuAspecto) {
    GrillaFlex g;
    g.SetFixedCols(0);
    g.SetCols(2);
    const QStringList textos = {"b", "B", "10", "9", "a", "A", "b"};
    g.SetRows(textos.size() + 1);
    g.SetTextMatrix(0, 0, "Encabezado");
    for (int i = 0; i < textos.size(); ++i) {
        g.SetTextMatrix(i + 1, 0, textos[i]);
        g.SetTextMatrix(i + 1, 1, QString::number(i));  // original position
    }
    g.SetColorFondo(2, 1, colores::Amarillo);  // the row of "B"
    g.SetNegrita(2, 0, true);

    // A header click selects the column from row 1 to the last row.
    auto seleccionar = [&] {
        g.SetRow(1);
        g.SetCol(0);
        g.SetRowSel(g.Rows() - 1);
    };
    seleccionar();
    g.SetSort(flexSortStringAscending);
    // Case counts and numbers sort as text; equal texts keep their order.
    EXPECT_EQ(Columna(g, 0), QStringList({"10", "9", "A", "B", "a", "b", "b"}));
    EXPECT_EQ(Columna(g, 1), QStringList({"2", "3", "5", "1", "4", "0", "6"}));
    EXPECT_EQ(g.TextMatrix(0, 0), "Encabezado");
    // The look went with its row.
    EXPECT_EQ(g.ColorFondoPropio(4, 1), std::optional<ColorVB>(colores::Amarillo));
    EXPECT_TRUE(g.Negrita(4, 0));
    EXPECT_FALSE(g.ColorFondoPropio(2, 1).has_value());

    seleccionar();
    g.SetSort(flexSortStringDescending);
    EXPECT_EQ(Columna(g, 0), QStringList({"b", "b", "a", "B", "A", "9", "10"}));

    seleccionar();
    g.SetSort(flexSortNumericAscending);
    EXPECT_EQ(Columna(g, 0).mid(5), QStringList({"9", "10"}));

    seleccionar();
    g.SetSort(flexSortStringNoCaseAscending);
    EXPECT_EQ(Columna(g, 0).mid(0, 2), QStringList({"10", "9"}));
    EXPECT_EQ(Columna(g, 0).mid(2, 2).join("").toLower(), "aa");

    seleccionar();
    g.SetSort(flexSortGenericAscending);
    EXPECT_EQ(Columna(g, 0).mid(0, 2), QStringList({"9", "10"}));
}

TEST(GrillaFlex, OrdenaSoloElRangoDeFilasElegido) {
    GrillaFlex g;
    g.SetFixedCols(0);
    g.SetCols(1);
    g.SetRows(6);
    const QStringList t = {"e", "d", "c", "b", "a"};
    for (int i = 0; i < 5; ++i) g.SetTextMatrix(i + 1, 0, t[i]);
    g.SetRow(4);  // rows 2..4, given from the bottom
    g.SetCol(0);
    g.SetRowSel(2);
    g.SetSort(flexSortStringAscending);
    EXPECT_EQ(Columna(g, 0), QStringList({"e", "b", "c", "d", "a"}));
    // Numbers in several forms.
    g.SetTextMatrix(1, 0, "1.234,50");
    g.SetTextMatrix(2, 0, "-3");
    g.SetTextMatrix(3, 0, "12,5");
    g.SetTextMatrix(4, 0, "x");
    g.SetTextMatrix(5, 0, "2.5");
    g.SetRow(1);
    g.SetRowSel(5);
    g.SetSort(flexSortNumericAscending);
    EXPECT_EQ(Columna(g, 0), QStringList({"-3", "x", "2.5", "12,5", "1.234,50"}));
}

TEST(GrillaFlex, AgregarYQuitarFilas) {
    GrillaFlex g;
    g.SetCols(3);
    g.SetRows(1);
    g.AddItem("1\tA\t10");
    g.AddItem("2\tB");
    g.AddItem("0\tZ\t0", 1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(Columna(g, 1), QStringList({"Z", "A", "B"}));
    EXPECT_EQ(g.TextMatrix(3, 2), "");
    g.RemoveItem(2);
    EXPECT_EQ(Columna(g, 1), QStringList({"Z", "B"}));
}

// The number kept with each row goes with its row: a row found again by it
// after a sort, an insertion or a removal is the same row.
TEST(GrillaFlex, DatoDeFilaViajaConSuFila) {
    GrillaFlex g;
    g.SetCols(2);
    g.SetRows(5);
    for (int f = 1; f < 5; ++f) {
        g.SetTextMatrix(f, 0, QString(QChar(u'a' + f)));
        g.SetRowData(f, 100 + f);
    }
    EXPECT_EQ(g.RowData(0), 0);
    g.SetRow(1);
    g.SetCol(0);
    g.SetRowSel(4);
    g.SetSort(flexSortStringDescending);
    for (int f = 1; f < 5; ++f) EXPECT_EQ(g.RowData(f), 100 + (int(g.TextMatrix(f, 0).at(0).unicode()) - u'a')) << f;
    g.AddItem(QStringLiteral("z"), 2);
    EXPECT_EQ(g.RowData(2), 0);
    EXPECT_EQ(g.RowData(3), 103);  // "c", moved down
    g.RemoveItem(1);
    EXPECT_EQ(g.RowData(1), 0);
    EXPECT_EQ(g.RowData(2), 103);
    g.SetRows(8);
    EXPECT_EQ(g.RowData(7), 0);
    EXPECT_THROW(g.RowData(8), ErrorGrilla);
}

TEST(GrillaFlex, CeldasCombinadas) {
    GrillaFlex g;
    g.SetRows(3);
    g.SetCols(5);
    for (int c = 0; c < 5; ++c) g.SetTextMatrix(0, c, c < 3 ? "Fecha" : "Importe");
    EXPECT_EQ(g.CeldasCombinadasFila(0, 0), 1);  // merging off
    g.SetMergeCells(flexMergeFree);
    g.SetMergeRow(0, true);
    EXPECT_EQ(g.CeldasCombinadasFila(0, 0), 3);
    EXPECT_EQ(g.CeldasCombinadasFila(0, 1), 1);
    EXPECT_EQ(g.CeldasCombinadasFila(0, 3), 2);
    EXPECT_EQ(g.CeldasCombinadasColumna(1, 0), 1);
}

TEST(GrillaFlex, ModeloMuestraLaFilaFijaComoEncabezado) {
    GrillaFlex g;
    g.SetFixedCols(0);
    g.SetCols(3);
    g.SetRows(4);
    g.SetTextMatrix(0, 1, "IdComprobante");
    g.SetTextMatrix(2, 1, "000100000025A");
    g.SetTextMatrix(3, 2, "12,50");
    g.SetColorFondo(0, 2, ColorVBDesdeRGB(192, 255, 192));
    g.SetColorFondo(3, 0, colores::Amarillo);
    g.SetColorTexto(3, 0, colores::Blanco);
    g.SetNegrita(3, 0, true);
    g.Publicar();

    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.columnCount(), 3);
    EXPECT_EQ(g.headerData(1, Qt::Horizontal).toString(), "IdComprobante");
    EXPECT_EQ(g.headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 255, 192));
    EXPECT_EQ(g.data(g.index(1, 1)).toString(), "000100000025A");  // grid row 2
    EXPECT_EQ(g.FilaDeModelo(1), 2);
    const QModelIndex total = g.index(2, 0);
    EXPECT_EQ(g.data(total, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    EXPECT_EQ(g.data(total, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 255, 255));
    EXPECT_TRUE(g.data(total, Qt::FontRole).value<QFont>().bold());
    // General alignment: numbers right, texts left; an explicit one wins.
    EXPECT_TRUE(g.data(g.index(2, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(g.data(g.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    g.SetColAlignment(1, flexAlignCenterCenter);
    EXPECT_TRUE(g.data(g.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);
}

TEST(GrillaFlex, ConRedibujoLosCambiosLleganUnaVezPorVuelta) {
    GrillaFlex g;
    g.SetFixedCols(0);
    g.SetCols(5);
    g.Publicar();
    Contador& datos = *Contar(g, &QAbstractItemModel::dataChanged);
    Contador& altas = *Contar(g, &QAbstractItemModel::rowsInserted);
    Contador& reinicios = *Contar(g, &QAbstractItemModel::modelReset);
    Contador& actual = *Contar(g, &GrillaFlex::CeldaActualCambiada);

    // A fill as the search does it: one more row per record, cells written,
    // the current cell moved for bold cells.
    for (int i = 0; i < 1000; ++i) {
        g.SetRows(g.Rows() + 1);
        const int f = g.Rows() - 1;
        for (int c = 0; c < 5; ++c) g.SetTextMatrix(f, c, QString::number(i * c));
        g.SetRow(f);
        g.SetCol(1);
        g.SetCellFontBold(true);
    }
    EXPECT_EQ(datos.count(), 0);
    Eventos();
    EXPECT_EQ(altas.count(), 1);
    EXPECT_EQ(datos.count(), 1);
    EXPECT_EQ(reinicios.count(), 0);
    EXPECT_EQ(actual.count(), 1);
    EXPECT_EQ(g.rowCount(), 1001);

    // Shrinking then growing within one turn repaints the rows that stayed.
    datos.clear();
    g.SetRows(2);
    g.SetRows(1002);
    Eventos();
    ASSERT_EQ(datos.count(), 1);
    EXPECT_EQ(datos.inicios.at(0).row(), 1);

    // A change of columns is a reset.
    g.SetCols(19);
    Eventos();
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(g.columnCount(), 19);
}

TEST(GrillaFlex, SinRedibujoNoAvisaNadaHastaElFinal) {
    GrillaFlex g;
    g.Publicar();
    Contador& datos = *Contar(g, &QAbstractItemModel::dataChanged);
    Contador& altas = *Contar(g, &QAbstractItemModel::rowsInserted);
    Contador& reinicios = *Contar(g, &QAbstractItemModel::modelReset);
    Contador& formato = *Contar(g, &GrillaFlex::FormatoCambiado);

    g.SetRedraw(false);
    g.SetCols(4);
    g.SetRows(500);
    for (int f = 1; f < 500; ++f) g.SetTextMatrix(f, 1, "x");
    g.SetColWidth(2, 0);
    Eventos();
    EXPECT_EQ(g.rowCount(), 1);  // the views still see the old shape
    EXPECT_EQ(g.columnCount(), 2);
    EXPECT_EQ(datos.count() + altas.count() + reinicios.count() + formato.count(), 0);

    g.SetRedraw(true);
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(formato.count(), 1);
    EXPECT_EQ(datos.count(), 0);
    EXPECT_EQ(g.rowCount(), 499);
    EXPECT_EQ(g.columnCount(), 4);
    Eventos();
    EXPECT_EQ(reinicios.count(), 1);
}

// Processor time of the process in milliseconds: the limits below hold also
// while other tests load the machine.
qint64 MsProcesador() { return qint64(std::clock()) * 1000 / CLOCKS_PER_SEC; }

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr qint64 kFactorLimite = 30;  // instrumented or unoptimised build: only a sanity bound
#else
constexpr qint64 kFactorLimite = 1;
#endif

TEST(GrillaFlex, CienMilFilasSeLlenanRapido) {
    // About 0.6 s of processor time here; a machine busy with other builds
    // makes it slower, a widget or a row copy per cell many times slower.
    const qint64 limite = 2000 * kFactorLimite;
    const int kFilas = 100000, kColumnas = 20;
    QStringList valores;
    for (int i = 0; i < 97; ++i) valores << QStringLiteral("valor %1").arg(i);

    for (bool redibujo : {false, true}) {
        GrillaFlex g;
        g.SetFixedCols(0);
        QElapsedTimer t;
        t.start();
        const qint64 cpu0 = MsProcesador();
        g.SetRedraw(redibujo);
        g.SetCols(kColumnas);
        for (int f = 1; f <= kFilas; ++f) {
            g.SetRows(f + 1);
            for (int c = 0; c < kColumnas; ++c) g.SetTextMatrix(f, c, valores[(f + c) % valores.size()]);
        }
        g.SetRedraw(true);
        Eventos();
        const qint64 ms = MsProcesador() - cpu0;
        EXPECT_LT(ms, limite) << "redraw " << redibujo << ": " << ms << " ms";
        std::printf("100000 x 20 cells, redraw %s: %lld ms processor, %lld ms elapsed\n", redibujo ? "on" : "off",
                    static_cast<long long>(ms), static_cast<long long>(t.elapsed()));
        EXPECT_EQ(g.rowCount(), kFilas);
        EXPECT_EQ(g.TextMatrix(kFilas, kColumnas - 1), valores[(kFilas + kColumnas - 1) % valores.size()]);
    }
}

// A fill whose number of rows becomes known late reserves the room then, with
// most rows already in: the cells keep their texts and looks, and they are
// moved into the new room, backed by huge pages before they are written, not
// copied into it (a reference taken and dropped per cell, the new block
// faulted in page by page).
TEST(GrillaFlex, LaReservaTardiaNoCopiaLasCeldas) {
    const int kFilas = 80000, kColumnas = 20;
    QStringList valores;
    for (int i = 0; i < 97; ++i) valores << QStringLiteral("valor %1").arg(i);
    GrillaFlex g;
    g.SetFixedCols(0);
    g.SetRedraw(false);
    g.SetCols(kColumnas);
    for (int f = 1; f <= kFilas; ++f) {
        g.SetRows(f + 1);
        for (int c = 0; c < kColumnas; ++c) g.SetTextMatrix(f, c, valores[(f + c) % valores.size()]);
        g.SetColorFondo(f, kColumnas - 1, ColorVB(f % 12));
    }
    const qint64 cpu0 = MsProcesador();
    for (int veces = 0; veces < 10; ++veces) g.ReservarFilas(2 * kFilas + veces * kFilas);
    const qint64 ms = MsProcesador() - cpu0;
    std::printf("ten late reserves over %d x %d cells: %lld ms processor\n", kFilas, kColumnas,
                static_cast<long long>(ms));
    // About 0.4 s here; copied into blocks that get their huge pages only
    // after the copy, the same cells take 3 to 4 s.
    EXPECT_LT(ms, 1500 * kFactorLimite) << ms << " ms";
    g.SetRows(3 * kFilas);
    g.SetTextMatrix(3 * kFilas - 1, 0, QStringLiteral("fin"));
    g.SetRedraw(true);
    for (int f = 1; f <= kFilas; f += 997)
        for (int c = 0; c < kColumnas; ++c) ASSERT_EQ(g.TextMatrix(f, c), valores[(f + c) % valores.size()]) << f;
    EXPECT_EQ(g.ColorFondo(kFilas, kColumnas - 1), ColorVB(kFilas % 12));
    EXPECT_EQ(g.TextMatrix(kFilas + 1, 0), QString());
    EXPECT_EQ(g.TextMatrix(3 * kFilas - 1, 0), QStringLiteral("fin"));
}

TEST(GrillaFlex, CienMilFilasSeSombreanYOrdenanRapido) {
    const qint64 limite = 2000 * kFactorLimite;
    const int kFilas = 100000, kColumnas = 25;
    GrillaFlex g;
    g.SetFixedCols(0);
    g.SetRedraw(false);
    g.SetCols(kColumnas);
    g.SetRows(kFilas + 1);
    for (int f = 1; f <= kFilas; ++f)
        for (int c = 0; c < kColumnas; ++c) g.SetTextMatrix(f, c, QString::number((f * 7919) % 100003));
    const qint64 cpu0 = MsProcesador();
    for (int f = 2; f <= kFilas; f += 2)
        for (int c = 1; c <= kColumnas - 2; ++c) g.SetColorFondo(f, c, colores::CaraBoton);
    for (int f = 1; f <= kFilas; ++f) g.SetColorFondo(f, kColumnas - 1, ColorVB(f % 12));
    g.SetRow(1);
    g.SetCol(3);
    g.SetRowSel(kFilas);
    g.SetSort(flexSortStringAscending);
    g.SetRedraw(true);
    const qint64 ms = MsProcesador() - cpu0;
    EXPECT_LT(ms, limite) << ms << " ms";
    std::printf("100000 x 25: shading, state colours and sort: %lld ms processor\n", static_cast<long long>(ms));
    for (int f = 2; f <= kFilas; ++f) ASSERT_LE(QString::compare(g.TextMatrix(f - 1, 3), g.TextMatrix(f, 3)), 0) << f;
}

TEST(ColorVB, NumerosDeColorDeLaSuite) {
    EXPECT_EQ(AColorQt(16711680), QColor(0, 0, 255));
    EXPECT_EQ(AColorQt(65535), QColor(255, 255, 0));
    EXPECT_EQ(AColorQt(ColorVBDesdeRGB(255, 192, 128)), QColor(255, 192, 128));
    EXPECT_EQ(DesdeColorQt(QColor(0, 192, 192)), ColorVBDesdeRGB(0, 192, 192));
    // The system colour 15 in both of the forms a caller may hold it.
    EXPECT_EQ(ColorVBDesdeNumero(2147483663LL), colores::CaraBoton);
    EXPECT_EQ(ColorVBDesdeNumero(-2147483633LL), colores::CaraBoton);
    EXPECT_TRUE(EsColorSistema(colores::CaraBoton));
    EXPECT_NE(AColorQt(colores::CaraBoton), QColor(Qt::black));
}

TEST(Twips, PixelesATwipsYVuelta) {
    EXPECT_EQ(TwipsAPixeles(1440, 96), 96);
    EXPECT_EQ(TwipsAPixeles(15, 96), 1);
    EXPECT_EQ(TwipsAPixeles(20000, 96), 1333);
    EXPECT_EQ(PixelesATwips(96, 96), 1440);
    EXPECT_EQ(PixelesATwips(1, 120), 12);
}
