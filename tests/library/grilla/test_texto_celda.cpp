// The cell text keeps QString's data and its reference count by hand. These
// cases count the references a cell holds and compare the addresses of the
// characters it reads, so that a cell that takes one reference too many or
// too few, frees data it does not own or reads a text from the wrong place
// fails here; under the sanitizers (the build with LUMBRA_SANITIZE) a leak,
// a double free or a read of freed data fails too.
#include "library/grilla/TextoCelda.h"
#include "tests/support/Legible.h"

#include <QList>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// The references to the data of `s`; 0 for a text that owns no data.
int Referencias(const QString& s) {
    const QString::DataPointer& p = s.data_ptr();
    return p.d ? p.d->ref_.loadRelaxed() : 0;
}

bool MismosCaracteres(const QString& a, const QString& b) { return a.constData() == b.constData(); }

// What a cell reads in place, as a text (readable when an expectation fails).
QString Leido(const TextoCelda& c) { return c.Vista().toString(); }

// A text with data of its own (a literal would own none).
QString Propio(const char* texto) { return QString::fromLatin1(texto); }

}  // namespace

// Texts that own no data: the cell reads them where they are, keeps nothing
// alive, and null and empty stay what they were.
TEST(TextoCelda, TextosSinDatosPropios) {
    static const char16_t crudo[] = u"crudo y largo";
    QString reservado;  // empty, not null, with a block of its own
    reservado.reserve(100);
    QString vaciado = Propio("algo");
    vaciado.resize(0);
    struct Caso {
        const char* nombre;
        QString texto;
        bool nulo;
        bool mismosCaracteres;  // read in place, not copied
    } casos[] = {
        {"null", QString(), true, false},
        {"empty", QString(QLatin1String("")), false, false},
        {"empty with room reserved", reservado, false, false},
        {"emptied", vaciado, false, false},
        {"literal", QStringLiteral("Literal"), false, true},
        {"raw data", QString::fromRawData(reinterpret_cast<const QChar*>(crudo), 5), false, true},
    };
    for (const Caso& k : casos) {
        const int antes = Referencias(k.texto);
        {
            const TextoCelda celda(k.texto);
            const TextoCelda copia(celda);
            TextoCelda otra(celda);
            const TextoCelda movida(std::move(otra));
            for (const TextoCelda* c : {&celda, &copia, &movida}) {
                const QString t = c->Texto();
                EXPECT_EQ(t.isNull(), k.nulo) << k.nombre;
                EXPECT_EQ(c->Vista().isNull(), k.nulo) << k.nombre;
                EXPECT_EQ(t, k.texto) << k.nombre;
                EXPECT_EQ(Leido(*c), k.texto) << k.nombre;
                EXPECT_EQ(c->isEmpty(), k.texto.isEmpty()) << k.nombre;
                EXPECT_EQ(Referencias(t), 0) << k.nombre;
                if (k.mismosCaracteres) { EXPECT_TRUE(MismosCaracteres(t, k.texto)) << k.nombre; }
            }
            EXPECT_EQ(Referencias(k.texto), antes) << k.nombre << ": the cell keeps no data alive";
        }
        EXPECT_EQ(Referencias(k.texto), antes) << k.nombre;
    }
    EXPECT_TRUE(TextoCelda().Texto().isNull());
    EXPECT_TRUE(TextoCelda().isEmpty());
    // Raw characters are read where they lie, for the length given.
    const QString cola = QString::fromRawData(reinterpret_cast<const QChar*>(crudo + 8), 5);
    EXPECT_EQ(Leido(TextoCelda(cola)), QStringLiteral("largo"));
    EXPECT_EQ(TextoCelda(cola).Vista().data(), cola.constData());
}

// Every cell, copy and text read holds one reference to the text's data; the
// last one to go frees it (the sanitizers see a leak or an early free).
TEST(TextoCelda, UnaReferenciaPorCeldaHastaLaUltima) {
    QString origen = Propio("compartido");
    const QChar* caracteres = origen.constData();
    {
        TextoCelda a(origen);
        EXPECT_EQ(Referencias(origen), 2);
        TextoCelda b(a);
        TextoCelda c;
        c = b;
        EXPECT_EQ(Referencias(origen), 4);
        {
            const QString leido = c.Texto();
            EXPECT_EQ(leido, origen);
            EXPECT_TRUE(MismosCaracteres(leido, origen));
            EXPECT_EQ(Referencias(origen), 5);
        }
        EXPECT_EQ(Referencias(origen), 4);
        const TextoCelda& misma = c;
        c = misma;  // assigned to itself: still one reference
        EXPECT_EQ(Referencias(origen), 4);
        b = TextoCelda(Propio("otro"));
        EXPECT_EQ(Referencias(origen), 3);
        // The source goes; the cells keep the data, and the last cell frees it.
        origen = QString();
        EXPECT_EQ(Leido(a), QStringLiteral("compartido"));
        EXPECT_EQ(a.Vista().data(), caracteres);
        c = TextoCelda();
        EXPECT_EQ(Referencias(a.Texto()), 2);  // a and the text read
        EXPECT_EQ(a.Texto(), QStringLiteral("compartido"));
    }
    // A hundred cells of one text, dropped in any order.
    QString dato = Propio("dato");
    std::vector<TextoCelda> celdas(100, TextoCelda(dato));
    EXPECT_EQ(Referencias(dato), 101);
    celdas.erase(celdas.begin() + 10, celdas.begin() + 60);
    EXPECT_EQ(Referencias(dato), 51);
    celdas.clear();
    EXPECT_EQ(Referencias(dato), 1);
}

// A text that starts inside its data (what is left after its first
// characters were removed, or a text prepended to): the cell shares the data
// and reads from that place. mid() and sliced() give a text of its own, with
// data of its own: the cell holds that, not the longer text.
TEST(TextoCelda, ParteDeUnTextoMasLargo) {
    QString sinPrincipio = Propio("0001000000012X compartido");
    sinPrincipio.remove(0, 4);
    QString antepuesto = Propio("000012");
    antepuesto.prepend(QStringLiteral("FC  "));
    antepuesto.prepend(QStringLiteral("A"));
    QString recortado = Propio("cliente    ");
    recortado.chop(4);
    const QString largo = Propio("0001000000012X");
    struct Caso {
        const char* nombre;
        QString texto;
        QString esperado;
    } casos[] = {
        {"first characters removed", sinPrincipio, QStringLiteral("000000012X compartido")},
        {"prepended", antepuesto, QStringLiteral("AFC  000012")},
        {"chopped", recortado, QStringLiteral("cliente")},
        {"mid", largo.mid(4, 8), QStringLiteral("00000001")},
        {"sliced", largo.sliced(12), QStringLiteral("2X")},
    };
    for (const Caso& k : casos) {
        const int antes = Referencias(k.texto);
        TextoCelda celda(k.texto);
        EXPECT_EQ(Leido(celda), k.esperado) << k.nombre;
        EXPECT_EQ(celda.Vista().data(), k.texto.constData()) << k.nombre;
        EXPECT_TRUE(MismosCaracteres(celda.Texto(), k.texto)) << k.nombre;
        EXPECT_EQ(Referencias(k.texto), antes + 1) << k.nombre;
        const TextoCelda copia = celda;
        EXPECT_EQ(copia.Texto(), k.esperado) << k.nombre;
        celda = TextoCelda();
        EXPECT_EQ(Referencias(k.texto), antes + 1) << k.nombre;
    }
    // The longer text is not kept alive by its mid().
    EXPECT_EQ(Referencias(largo), 1);
    // A part outlives the text it came from.
    TextoCelda parte;
    {
        QString t = Propio("xxxxrestante");
        t.remove(0, 4);
        parte = TextoCelda(t);
    }
    EXPECT_EQ(parte.Texto(), QStringLiteral("restante"));
    EXPECT_EQ(Referencias(parte.Texto()), 2);
}

// A change of the source after the cell took it leaves the cell's text as it
// was: the source gets a copy of its own first, since the cell shares the data.
TEST(TextoCelda, ElOrigenCambiaSinTocarLaCelda) {
    struct Caso {
        const char* nombre;
        void (*cambio)(QString&);
    } casos[] = {
        {"a character written", [](QString& s) { s[0] = u'X'; }},
        {"appended", [](QString& s) { s += QStringLiteral(" y mas"); }},
        {"first characters removed", [](QString& s) { s.remove(0, 3); }},
        {"filled", [](QString& s) { s.fill(u'-'); }},
        {"cleared", [](QString& s) { s.clear(); }},
    };
    for (const Caso& k : casos) {
        QString s = Propio("original");
        s.reserve(64);  // room to change in place, were it not shared
        const TextoCelda celda(s);
        k.cambio(s);
        EXPECT_EQ(Leido(celda), QStringLiteral("original")) << k.nombre;
        EXPECT_EQ(celda.Texto(), QStringLiteral("original")) << k.nombre;
        EXPECT_EQ(Referencias(celda.Texto()), 2) << k.nombre << ": the cell and the text read";
    }
}

// A cell given one text after another, each a little longer (a box typed
// into, a cell refilled on every search): it reads the last one, and lets each
// earlier one go as the next comes.
TEST(TextoCelda, CeldaFijadaUnaYOtraVez) {
    QString s;
    TextoCelda celda;
    QString anterior;
    for (int i = 0; i < 300; ++i) {
        s += QChar(u'a' + i % 26);
        anterior = celda.Texto();
        celda = TextoCelda(s);
        ASSERT_EQ(Leido(celda), s) << i;
        ASSERT_EQ(Referencias(s), 2) << i;
        // The text the cell held before: only `anterior` keeps it now.
        if (i > 0) { ASSERT_EQ(Referencias(anterior), 1) << i; }
    }
    // Set again to the same text, it still holds one reference.
    for (int i = 0; i < 10; ++i) celda = TextoCelda(s);
    EXPECT_EQ(Referencias(s), 2);
    EXPECT_EQ(celda.Vista().size(), 300);
}

// A moved cell is null and its place holds the reference alone; moved onto
// a cell, the text that cell held is let go.
TEST(TextoCelda, MoverNoTomaNiSueltaReferencias) {
    QString a = Propio("primero"), b = Propio("segundo");
    TextoCelda x(a);
    TextoCelda y(std::move(x));
    EXPECT_TRUE(x.Texto().isNull());
    EXPECT_EQ(Leido(y), QStringLiteral("primero"));
    EXPECT_EQ(Referencias(a), 2);
    TextoCelda z(b);
    z = std::move(y);
    EXPECT_EQ(Referencias(b), 1);
    EXPECT_EQ(Referencias(a), 2);
    EXPECT_EQ(Leido(z), QStringLiteral("primero"));
    auto& mismo = z;
    z = std::move(mismo);  // moved onto itself: unchanged
    EXPECT_EQ(Leido(z), QStringLiteral("primero"));
    EXPECT_EQ(Referencias(a), 2);
    TextoCelda w(b);
    std::swap(z, w);
    EXPECT_EQ(Leido(z), QStringLiteral("segundo"));
    EXPECT_EQ(Leido(w), QStringLiteral("primero"));
    EXPECT_EQ(Referencias(a), 2);
    EXPECT_EQ(Referencias(b), 2);
}

// The grid's list of cells grows and shrinks by moving the cells' bytes: no
// reference is taken nor dropped, and every cell reads its text.
TEST(TextoCelda, LaListaMueveLasCeldasComoBytes) {
    const QString textos[] = {Propio("uno"), Propio("dos"), QStringLiteral("literal"), QString(), Propio("")};
    QList<TextoCelda> celdas;
    for (int i = 0; i < 5000; ++i) celdas.append(TextoCelda(textos[i % 5]));
    celdas.insert(0, TextoCelda(textos[1]));
    celdas.remove(1, 2000);
    celdas.squeeze();
    EXPECT_EQ(Referencias(textos[0]), 1 + 600);
    EXPECT_EQ(Referencias(textos[1]), 1 + 601);
    ASSERT_EQ(celdas.size(), 3001);
    EXPECT_EQ(Leido(celdas[0]), QStringLiteral("dos"));
    for (qsizetype i = 1; i < celdas.size(); ++i) {
        const QString& t = textos[(i - 1 + 2000) % 5];
        ASSERT_EQ(celdas[i].Texto(), t) << i;
        ASSERT_EQ(celdas[i].Texto().isNull(), t.isNull()) << i;
    }
    celdas = QList<TextoCelda>();
    EXPECT_EQ(Referencias(textos[0]), 1);
    EXPECT_EQ(Referencias(textos[1]), 1);
}
