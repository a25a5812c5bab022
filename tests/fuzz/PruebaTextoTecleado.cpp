// Typed text through every builder of SQL: generated operator input (quotes,
// brackets, wildcards, comments, control and non-ASCII characters, very long
// text, look-alike apostrophes, date-like and number-like text), the same
// sequence on every run, fed to each road from a box to a statement. Every
// statement a road builds must run on the engine without an error of its
// form (syntax, an unknown name, a parameter), and its tokens outside string
// literals must be those of the statement built from a plain value: a typed
// text only ever changes the inside of a literal, or a number.
#include "accounting/ccosto/SentenciaCCosto.h"
#include "accounting/diferencias/CambioEstado.h"
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/ListaDiferencias.h"
#include "accounting/diferencias/ScriptAsiento.h"
#include "db/Procedimientos.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RangoFiltro.h"
#include "frame/Utilidades.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/datos/Lexico.h"
#include "lookups/BuscarRegistro.h"
#include "lookups/ConsultaLike.h"
#include "lookups/ConsultasKVD.h"
#include "pages/VinculoPagina.h"
#include "tests/fuzz/ApoyoAsiento.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/Legible.h"
#include "workorders/busqueda/Busqueda.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <random>

using namespace lumbra;

namespace {

// ---- The generated input ------------------------------------------------------

// Pieces an operator's text is made of. A NUL character is left out: no box
// takes one, and both engines end the statement's text there.
const char16_t* const kComillas[] = {u"'", u"''", u"\"", u"`", u"'''", u"\\'", u"N'", u"'+'", u"';", u"\"\""};
const char16_t* const kParentesis[] = {u"(", u")", u"[", u"]", u"{", u"}", u"()", u"[x]", u"])", u"((", u"))"};
const char16_t* const kComodines[] = {u"%", u"_", u"*", u"?", u"[a-z]", u"[^a]", u"!", u"!%", u"%%", u"*.*"};
const char16_t* const kComentarios[] = {u"--", u"/*", u"*/", u"#", u"-- x\n", u"/* x */", u"//"};
const char16_t* const kControl[] = {u"\t",   u"\n",   u"\r",   u"\r\n", u"\x01",
                                    u"\x1b", u"\x7f", u"\x0b", u"\x0c", u"\u0085"};
const char16_t* const kNoASCII[] = {u"\u00e1", u"\u00f1",       u"\u00dc",     u"\u20ac",      u"\u00df",
                                    u"\u01c5", u"\u4e2d\u6587", u"\U0001F600", u"\u200b",      u"\u200e",
                                    u"\u202e", u"\ufeff",       u"\u00a0",     u"\u3000",      u"\u2028",
                                    u"\u2029", u"\u0130",       u"\ufb01",     u"\u0627\u0644"};
// Characters that a code page may turn into an apostrophe, and other quotes.
const char16_t* const kApostrofes[] = {u"\u02bc", u"\uff07", u"\u2019", u"\u2018", u"\u00b4", u"\u2032",
                                       u"\u02b9", u"\u055a", u"\ua78c", u"\u201b", u"\u02bb", u"\uff02"};
const char16_t* const kFechas[] = {
    u"31/12/2026", u"01/12/2026", u" 1/2/2026 3:04 PM", u"2026-12-31", u"30/02/2026",  u"31/12/2026 23:59:59",
    u"1/1/26",     u"31-12-2026", u"20261231",          u"12/2026",    u"31/12/2026'", u"5/3"};
const char16_t* const kNumeros[] = {
    u"1,5",  u"1.000,50", u"(1)",   u"$1",           u"\u20ac8",      u"1e5",     u"-0",      u"+7",
    u"0x1F", u"&H1F",     u"1 2",   u"\u0661\u0662", u"\uff11\uff12", u"5\u00a0", u"\u30005", u"9999999999999999999999",
    u"-1",   u"0",        u"12abc", u".5",           u"5.",           u"1d3",     u"1-",      u"5\u2028",
    u"  7  "};
const char16_t* const kSQL[] = {u"x' OR '1'='1",
                                u"'; DROP TABLE MV_ASIENTOS; --",
                                u"1 OR 1=1",
                                u" UNION SELECT * FROM MA_CUENTAS",
                                u"?",
                                u":p",
                                u"@p",
                                u"@@IDENTITY",
                                u"\\",
                                u"0x41",
                                u"; SELECT 1",
                                u"WHERE",
                                u" AND ",
                                u"||",
                                u"+",
                                u"CHAR(39)",
                                u"$$",
                                u"E'\\x27'",
                                u"NULL",
                                u"null",
                                u"$1"};
const char16_t* const kPalabras[] = {u"a", u"Acme", u"O'Brien", u"FC", u"2110", u" ", u"  ", u"x", u"Z9", u"ot"};

template <size_t N>
QString Elegir(const char16_t* const (&lista)[N], std::mt19937_64& rng) {
    return QString::fromUtf16(lista[rng() % N]);
}

class Generador {
public:
    explicit Generador(quint64 semilla) : rng_(semilla) {}

    QString Siguiente() {
        const quint64 r = rng_() % 100;
        if (r < 3) return QString();
        if (r < 4) {
            // very long text (the statements that carry it cost the most)
            const qsizetype largo = qsizetype(300 + rng_() % 2700);
            QString t;
            while (t.size() < largo) t += Pieza();
            return t;
        }
        QString t;
        if (rng_() % 5 == 0) t += QString(int(rng_() % 3) + 1, u' ');
        const int piezas = int(1 + rng_() % 5);
        for (int i = 0; i < piezas; ++i) t += Pieza();
        if (rng_() % 5 == 0) t += QString(int(rng_() % 3) + 1, u' ');
        return t;
    }

private:
    QString Pieza() {
        switch (rng_() % 12) {
            case 0: return Elegir(kComillas, rng_);
            case 1: return Elegir(kParentesis, rng_);
            case 2: return Elegir(kComodines, rng_);
            case 3: return Elegir(kComentarios, rng_);
            case 4: return Elegir(kControl, rng_);
            case 5: return Elegir(kNoASCII, rng_);
            case 6: return Elegir(kApostrofes, rng_);
            case 7: return Elegir(kFechas, rng_);
            case 8: return Elegir(kNumeros, rng_);
            case 9: return Elegir(kSQL, rng_);
            case 10: return Elegir(kPalabras, rng_);
            default: {
                // any character of the basic plane but NUL, the surrogates
                // and the two that are no character (U+FFFE, U+FFFF)
                char16_t c = 0;
                while (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE) c = char16_t(rng_() % 0x10000);
                return QString(QChar(c));
            }
        }
    }
    std::mt19937_64 rng_;
};

quint64 Semilla(const char* nombre) {
    quint64 h = 1469598103934665603ull;  // FNV-1a of the road's name: each road its own sequence
    for (const char* p = nombre; *p; ++p) h = (h ^ quint64(static_cast<unsigned char>(*p))) * 1099511628211ull;
    return h;
}

// ---- The form of a statement ------------------------------------------------------

// The tokens outside string literals: blanks left out, a literal, a number
// (with its sign) and the word NULL all stand as one value, names compared
// without regard to case.
QStringList Forma(const QString& sql) {
    using namespace sqltexto;
    QStringList f;
    auto esOperando = [&](const QString& x) {
        if (x == u"V" || x == u"S:)") return true;
        if (x.startsWith(u"B:") || x.startsWith(u"Q:")) return true;
        if (!x.startsWith(u"I:")) return false;
        static const QStringList palabras = {
            QStringLiteral("I:AND"),     QStringLiteral("I:OR"),    QStringLiteral("I:NOT"),
            QStringLiteral("I:BETWEEN"), QStringLiteral("I:WHERE"), QStringLiteral("I:SELECT"),
            QStringLiteral("I:THEN"),    QStringLiteral("I:ELSE"),  QStringLiteral("I:WHEN"),
            QStringLiteral("I:VALUES"),  QStringLiteral("I:SET"),   QStringLiteral("I:IN")};
        return !palabras.contains(x);
    };
    for (const Token& t : Tokenizar(sql)) {
        switch (t.tipo) {
            case Tipo::Espacio: break;
            case Tipo::Numero:
                // a sign written right before the number is the number's
                if (!f.isEmpty() && (f.last() == u"S:-" || f.last() == u"S:+") &&
                    (f.size() == 1 || !esOperando(f.at(f.size() - 2))))
                    f.removeLast();
                f << QStringLiteral("V");
                break;
            case Tipo::Texto: f << QStringLiteral("V"); break;
            case Tipo::Ident:
                f << (EsPalabra(t, "NULL") ? QStringLiteral("V") : QStringLiteral("I:") + t.texto.toUpper());
                break;
            case Tipo::Corchete: f << QStringLiteral("B:") + t.texto.toUpper(); break;
            case Tipo::Citado: f << QStringLiteral("Q:") + t.texto.toUpper(); break;
            case Tipo::Comentario: f << QStringLiteral("C:") + t.texto; break;
            default: f << QStringLiteral("S:") + t.texto; break;
        }
    }
    return f;
}

QList<QStringList> Formas(const QStringList& sentencias) {
    QList<QStringList> r;
    for (const QString& s : sentencias) r << Forma(s);
    return r;
}

// A text with its control and non-ASCII characters written as \uXXXX.
std::string Visible(const QString& s) {
    std::string r;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f) {
            r += char(u);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", unsigned(u));
            r += b;
        }
        if (r.size() > 4000) return r + "...";
    }
    return r;
}

// ---- The roads ----------------------------------------------------------------------

// The sanitizers slow every step down ten to thirty times: there each road
// takes the first tenth of its inputs, which still runs every builder on
// every kind of text for what they look for (memory and undefined
// behaviour); the normal build takes them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDivisorEntradas = 10;
#else
constexpr int kDivisorEntradas = 1;
#endif

// What a road built from one typed text: its statements, and whether the
// road ran them itself (read back from the statement trace, they are
// checked without running them again).
struct Armado {
    QStringList sentencias;
    bool corridas = false;
};

struct Camino {
    const char* nombre;
    int variantes;  // boxes, types or tables the road takes in turn
    int entradas;
    // nullopt: the builder refused the text (a message, a check)
    std::function<std::optional<Armado>(const QString& texto, int variante)> armar;
    // plain values standing for the typed text (the empty one is tried too)
    std::function<QStringList(const QString& texto, int variante)> planos;
};

class TextoTecleado : public prueba::BaseEmpresa {
protected:
    void SetUp() override {
        BaseEmpresa::SetUp();
        if (HasFatalFailure()) return;
        RestablecerRegional();
        if (GetParam() == Motor::SQLite) {
            // the test's own copy: its writes need not wait for the disk
            QSqlQuery q(Datos().BaseQt());
            q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            q.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        }
        db::RegistrarProcedimientos();
        TablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
        usuario_ = UsuarioLogeado;
        UsuarioLogeado = QStringLiteral("ana");
        operador_.emplace();
        carpeta_.emplace();
        CreaConsultasDefault();
        for (const char* e : {"   1", "   2", "   5", "  12"})
            Ejecutar(QStringLiteral("INSERT INTO TA_STATUS (CODIGOESTADO, DESCRIPCION, Color) VALUES ('") +
                     QLatin1String(e) + QStringLiteral("', 'E', 1)"));
    }
    void TearDown() override {
        traza_.reset();
        carpeta_.reset();
        operador_.reset();
        UsuarioLogeado = usuario_;
        BaseEmpresa::TearDown();
    }

    // The statements the road's routine ran, as the trace kept them.
    QStringList Trazadas(const std::function<void()>& rutina) {
        if (!traza_) traza_.emplace();
        traza_->Nuevas();
        rutina();
        return traza_->Nuevas();
    }

    // Whether the statement failed for its form: run as the program runs it
    // (unless the road did), and when that fails, prepared on the engine,
    // which reads its form without its values.
    std::string Correr(const QString& sql, bool correr) {
        clsDatos& d = Datos();
        const auto tk = sqltexto::Tokenizar(sql);
        QString primera;
        for (const auto& t : tk)
            if (t.tipo == sqltexto::Tipo::Ident) {
                primera = t.texto.toUpper();
                break;
            }
        const bool exec = primera == u"EXEC" || primera == u"EXECUTE";
        QString error;
        long numero = 0;
        if (correr) {
            if (primera == u"SELECT" || exec) {
                try {
                    RecordsetPtr rs = d.AbrirRecordset(sql, 0, 1);
                    d.CerrarRecordset(rs);
                    return {};
                } catch (const ErrorLibreria& e) {
                    numero = e.Numero;
                    error = e.Descripcion;
                }
            } else {
                if (d.Ejecutar(sql)) return {};
                numero = d.ConexionActiva().Errors().value(0).Numero;
                error = d.ConexionActiva().Errors().value(0).Descripcion;
            }
        }
        if (exec) {
            // the procedure refuses a condition it cannot read (0), or the
            // engine the statement it made of it
            if (!correr) return {};
            if (numero == 0 || numero == 102 || numero == 207 || numero == 208 || numero == 195 || numero == 206)
                return "EXEC: " + error.toStdString();
            return {};
        }
        QSqlQuery q(d.BaseQt());
        if (q.prepare(d.AdaptarSQL(sql))) return {};
        const QSqlError e = q.lastError();
        if (d.MotorActual() == Motor::PostgreSQL && !e.nativeErrorCode().startsWith(QLatin1String("42"))) return {};
        return "form: " + e.nativeErrorCode().toStdString() + " " + e.databaseText().toStdString() +
               (error.isEmpty() ? std::string() : " (run: " + error.toStdString() + ")");
    }

    void Recorrer(const Camino& c) {
        QElapsedTimer reloj;
        reloj.start();
        const int entradas = c.entradas / kDivisorEntradas;
        Generador g(Semilla(c.nombre));
        QHash<QString, std::optional<QList<QStringList>>> planas;
        int aceptadas = 0, rechazadas = 0, sentencias = 0;
        QStringList fallas;
        auto fallar = [&](const QString& texto, int variante, const QString& sql, const std::string& por) {
            if (fallas.size() < 25)
                fallas << QString::fromStdString(std::string(c.nombre) + " [" + std::to_string(variante) + "] " +
                                                 Visible(texto) + "\n    " + Visible(sql) + "\n    " + por);
            else
                fallas << QString();
        };
        for (int k = 0; k < entradas; ++k) {
            const int variante = k % c.variantes;
            const QString texto = g.Siguiente();
            std::optional<Armado> a = c.armar(texto, variante);
            if (!a) {
                ++rechazadas;
                continue;
            }
            ++aceptadas;
            const QList<QStringList> forma = Formas(a->sentencias);
            bool igual = false;
            QStringList planos = c.planos(texto, variante);
            planos << QString();
            for (const QString& p : planos) {
                const QString clave = QString::number(variante) + QChar(0x1f) + p;
                if (!planas.contains(clave)) {
                    const std::optional<Armado> pa = c.armar(p, variante);
                    planas.insert(clave, pa ? std::optional<QList<QStringList>>(Formas(pa->sentencias)) : std::nullopt);
                }
                if (planas.value(clave) == forma) {
                    igual = true;
                    break;
                }
            }
            if (!igual)
                fallar(texto, variante, a->sentencias.join(QStringLiteral(" \\\\ ")),
                       "form differs from the plain value's");
            for (const QString& s : a->sentencias) {
                ++sentencias;
                const std::string e = Correr(s, !a->corridas);
                if (!e.empty()) fallar(texto, variante, s, e);
            }
        }
        std::cout << "[ fuzz ] " << prueba::NombreMotor(GetParam()) << " " << c.nombre << ": " << entradas
                  << " inputs, " << aceptadas << " accepted, " << rechazadas << " refused, " << sentencias
                  << " statements, " << reloj.elapsed() << " ms" << std::endl;
        EXPECT_GT(aceptadas, entradas / 10) << c.nombre;
        EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " failures, the first ones:\n"
                                      << fallas.mid(0, 25).join(QStringLiteral("\n")).toStdString();
    }

    std::optional<prueba::OperadorSimulado> operador_;
    std::optional<apoyo::CarpetaPrivada> carpeta_;
    std::optional<prueba::TrazaSql> traza_;
    QString usuario_;
};

const QString kFecha = QStringLiteral("01/12/2026");

// ---- Range filters ---------------------------------------------------------------

TEST_P(TextoTecleado, FiltrosDeRango) {
    struct Tipo {
        qint16 tipo;
        const char* campo;
        bool hasta;
        bool recortar;
    };
    static const Tipo tipos[] = {
        {TipoRangoTexto, "CUENTA", false, false},
        {TipoRangoTexto, "CUENTA", true, true},
        {TipoRangoEntero64, "IDCOMPLEMENTO", false, false},
        {TipoRangoEntero16, "IDCOMPLEMENTO", true, false},
        {TipoRangoMoneda, "IMPORTE", false, false},
        {TipoRangoSimple, "IMPORTE", true, false},
        {TipoRangoDoble, "IMPORTE", false, false},
        {TipoRangoConvertirEntero, "CUENTA", true, false},
        {TipoRangoFecha, "FECHA", false, false},
        {TipoRangoFecha, "FECHA", true, false},
    };
    Recorrer({"range filters", int(std::size(tipos)), 3000,
              [](const QString& texto, int v) -> std::optional<Armado> {
                  const Tipo& t = tipos[v];
                  RangoFiltro r;
                  r.Campo = QString::fromLatin1(t.campo);
                  r.Tipo = t.tipo;
                  (t.hasta ? r.Hasta : r.Desde) = texto;
                  QString where, mensaje;
                  try {
                      ArmaWhereRangos({r}, where, mensaje, t.recortar, false);
                  } catch (const ErrorLibreria&) { return std::nullopt; }
                  if (!mensaje.isEmpty()) return std::nullopt;
                  return Armado{{QStringLiteral("SELECT * FROM MV_CPTE with(nolock) ") + where}};
              },
              [](const QString&, int v) -> QStringList {
                  const qint16 t = tipos[v].tipo;
                  if (t == TipoRangoFecha) return {kFecha};
                  if (t == TipoRangoTexto) return {QStringLiteral("x")};
                  return {QStringLiteral("1")};
              }});
}

// ---- The work-order search: its boxes in both modes ----------------------------------------

const char* const kCajasBusqueda[] = {
    campos_filtro::FechaDesde,   campos_filtro::FechaHasta,   campos_filtro::VtoDesde,    campos_filtro::VtoHasta,
    campos_filtro::InicioDesde,  campos_filtro::InicioHasta,  campos_filtro::FinDesde,    campos_filtro::FinHasta,
    campos_filtro::FacturaDesde, campos_filtro::FacturaHasta, campos_filtro::Sucursal,    campos_filtro::Numero,
    campos_filtro::Letra,        campos_filtro::MotivoDesde,  campos_filtro::MotivoHasta, campos_filtro::TecnicoDesde,
    campos_filtro::TecnicoHasta, campos_filtro::CuentaDesde,  campos_filtro::CuentaHasta, campos_filtro::Estado,
};

Camino CaminoBusqueda(const char* nombre, bool tiempoRespuesta) {
    return {nombre, int(std::size(kCajasBusqueda)), 2000,
            [tiempoRespuesta](const QString& texto, int v) -> std::optional<Armado> {
                FiltrosBusqueda f;
                f.TiempoRespuesta = tiempoRespuesta;
                f.Asignar(QString::fromLatin1(kCajasBusqueda[v]), texto);
                ConsultaBusqueda c;
                try {
                    c = ArmarConsultaBusqueda(f);
                } catch (const ErrorLibreria&) { return std::nullopt; }
                if (!c.Valida) return std::nullopt;
                return Armado{{c.Sql}};
            },
            [](const QString& texto, int v) -> QStringList {
                const QString caja = QString::fromLatin1(kCajasBusqueda[v]);
                if (caja == QLatin1String(campos_filtro::Estado)) {
                    // as many codes as the list holds
                    QStringList codigos;
                    for (qsizetype i = texto.trimmed().split(u',').size(); i > 0; --i) codigos << QStringLiteral("1");
                    return {codigos.join(u',')};
                }
                if (caja.contains(QLatin1String("Fecha"), Qt::CaseInsensitive) || caja.startsWith(u'F') ||
                    caja.startsWith(QLatin1String("Vto")))
                    return {kFecha};
                if (caja == QLatin1String(campos_filtro::Letra)) return {QStringLiteral("A")};
                if (caja.startsWith(QLatin1String("Cuenta"))) return {QStringLiteral("x")};
                return {QStringLiteral("1")};
            }};
}

TEST_P(TextoTecleado, BusquedaDeOrdenes) { Recorrer(CaminoBusqueda("work-order search", false)); }
TEST_P(TextoTecleado, BusquedaDeTiemposDeRespuesta) { Recorrer(CaminoBusqueda("response-time search", true)); }

// ---- The LIKE search ----------------------------------------------------------------------

TEST_P(TextoTecleado, BusquedaLike) {
    static const char* const tablas[] = {"VT_CLIENTES", "MA_CUENTAS", "STK_MA_ARTICULOS", "VT_PROVEEDORES"};
    Recorrer({"LIKE search", int(std::size(tablas)), 2000,
              [](const QString& texto, int v) -> std::optional<Armado> {
                  apoyo::ConsultaSimulada consulta;
                  consulta.respuestas.push_back({});
                  QString tabla = QString::fromLatin1(tablas[v]), t = texto, resultado;
                  SubConsultaLike(tabla, t, resultado);
                  if (consulta.llamadas.isEmpty()) return std::nullopt;
                  return Armado{{consulta.llamadas.first().origen}};
              },
              [](const QString& texto, int) -> QStringList {
                  // an article search turns the blanks between words into "%"
                  // a typed pattern character matches itself through an escape
                  return {QStringLiteral("x"), QStringLiteral("x%"),
                          texto.trimmed().contains(u' ') ? QStringLiteral("x y") : QString()};
              }});
}

// ---- Lookups ---------------------------------------------------------------------------

TEST_P(TextoTecleado, Busquedas) {
    struct Clave {
        const char* tabla;
        const char* campo;
        int tipo;
    };
    static const Clave claves[] = {
        {"V_TA_CPTE", "CODIGO", adTexto},  {"MV_CPTE", "FECHA", adFecha},      {"V_TA_STATUS", "Color", adEntero},
        {"V_TA_STATUS", "Color", adDoble}, {"V_TA_STATUS", "Color", adSimple}, {"V_TA_STATUS", "Color", 20},
        {"V_TA_STATUS", "Color", 131},     {"V_TA_STATUS", "Color", 2},
    };
    const int n = int(std::size(claves));
    Recorrer({"lookups", n + 4, 3000,
              [n](const QString& texto, int v) -> std::optional<Armado> {
                  if (v < n) {
                      const Clave& c = claves[v];
                      return Armado{{SentenciaBuscarRegistro(QString::fromLatin1(c.tabla), texto,
                                                             QString::fromLatin1(c.campo), c.tipo, QString())}};
                  }
                  if (v == n) return Armado{{SentenciaCuentaPorCodigo(texto)}};
                  if (v == n + 1) return Armado{{SentenciaCuentaPorOpcional(texto)}};
                  const bool desnudo = v == n + 2;
                  const QString condicion =
                      ArmaCondicionLista(desnudo ? QStringLiteral(" mv_asientos.estado") : QStringLiteral(" cuenta"),
                                         QStringLiteral("="), {texto, QStringLiteral("2")}, QStringLiteral(" OR "),
                                         desnudo ? QString() : QStringLiteral("'"), true, false);
                  if (condicion == u"1=1") return std::nullopt;
                  return Armado{{QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE ") + condicion}};
              },
              [n](const QString&, int v) -> QStringList {
                  if (v < n && claves[v].tipo != adTexto && claves[v].tipo != adFecha) return {QStringLiteral("1")};
                  if (v == n + 2) return {QStringLiteral("1")};
                  return {QStringLiteral("x")};
              }});
}

// ---- The difference-control window: its filter boxes and its links -------------------------------

TEST_P(TextoTecleado, CajasDeDiferencias) {
    const int n = int(diferencias::CajasFiltro().size());
    Recorrer({"difference-control boxes", n, 3000,
              [](const QString& texto, int v) -> std::optional<Armado> {
                  const QString caja = QString::fromLatin1(diferencias::CajasFiltro()[size_t(v)].Campo);
                  const diferencias::FiltroDiferencias f = diferencias::FiltroDeCajas(
                      [&](const QString& campo) { return campo == caja ? texto : QString(); }, {});
                  try {
                      return Armado{{diferencias::SqlListaDiferencias(f)}};
                  } catch (const ErrorLibreria&) { return std::nullopt; }
              },
              [](const QString& texto, int v) -> QStringList {
                  const QString caja = QString::fromLatin1(diferencias::CajasFiltro()[size_t(v)].Campo);
                  if (caja.startsWith(QLatin1String("Fecha"))) return {kFecha};
                  // a name with "*" or "%" is a pattern
                  // (the origin type compares a pattern as a code: in both forms, or once
                  // when it fills its width)
                  if (texto.contains(u'*') || texto.contains(u'%'))
                      return {QStringLiteral("x%"), QStringLiteral("xxx%")};
                  // a code that fills its width, for a test that compares it in both forms
                  return {QStringLiteral("x"), QStringLiteral("xxxx")};
              }});
}

TEST_P(TextoTecleado, VinculosDeDiferencias) {
    // The values a link of the list carries, each one typed in turn, for the
    // change of state and the modification.
    Recorrer({"difference-control links", 18, 3000,
              [](const QString& texto, int v) -> std::optional<Armado> {
                  QString valores[] = {QStringLiteral("0"),
                                       QStringLiteral("NCPE"),
                                       QStringLiteral("0001"),
                                       QStringLiteral("00000010"),
                                       QStringLiteral("X"),
                                       QStringLiteral("FCC"),
                                       QStringLiteral("000200001234A"),
                                       QStringLiteral("2110"),
                                       QStringLiteral("Acme SA")};
                  valores[v % 9] = texto;
                  const bool cambio = v < 9;
                  const QString url = (cambio ? DireccionCambioEstado : DireccionModificar)(
                      valores[0], valores[1], valores[2], valores[3], valores[4], valores[5], valores[6], valores[7],
                      valores[8]);
                  const diferencias::VinculoLista l = diferencias::LeerVinculoLista(url);
                  const VinculoPagina& p = l.Vinculo;
                  QStringList s;
                  if (cambio) {
                      if (l.Accion != diferencias::AccionLista::CambioEstado) return std::nullopt;
                      diferencias::DatosCambioEstado d;
                      d.TC = p.TC;
                      d.Suc = p.Sucursal;
                      d.Numero = p.Numero;
                      d.letra = p.Letra;
                      d.Tc_Origen = p.TipoOrigen;
                      d.Cpte_Origen = p.CpteOrigen;
                      d.CabCuenta = p.Cuenta;
                      d.CabNombre = p.CabNombre;
                      d.EstadoAnterior = p.Estado;
                      s << diferencias::SentenciasCambioEstado(d, diferencias::ItemsEstadoNuevo().at(1), QString());
                      s << diferencias::SentenciasCambioEstado(d, diferencias::ItemsEstadoNuevo().at(3), QString());
                  } else {
                      if (l.Accion != diferencias::AccionLista::Modificar) return std::nullopt;
                      QString columna;
                      s << QStringLiteral("SELECT * FROM MV_ASIENTOS with(nolock) WHERE ") +
                               diferencias::CondicionFilaTope(p, columna);
                      s << diferencias::BorradoModificacion(p, true) << diferencias::BorradoModificacion(p, false);
                  }
                  return Armado{s};
              },
              [](const QString&, int v) -> QStringList {
                  // an origin of type RM is found by its whole id
                  if (v % 9 == 5) return {QStringLiteral("x"), QStringLiteral("xxxx"), QStringLiteral("RM")};
                  // a code that fills its width, for a test that compares it in both forms
                  return {QStringLiteral("x"), QStringLiteral("xxxx")};
              }});
}

// ---- The entry and the reason ---------------------------------------------------------------

// The boxes of the entry that a typed text goes into at once, with their
// plain values.
const std::pair<const char*, const char*> kCajasAsiento[] = {{"CONCEPTO", "x"}, {"NUMERO", "1"}, {"SUCURSAL", "1"},
                                                             {"LETRA", "X"},    {"Motivo", "5"}, {"2", "5110"},
                                                             {"2H", "100"}};

// The plain entry standing for a typed text: a half of a character (never
// generated) then what the text leaves of the entry's rows, as its boxes hold
// it (TextoDeUnaLinea): "t" for a text that is not blank (the reason and
// line 2's account are written), "i" for an amount that is not zero (line 2
// is written).
QString AsientoPlano(const QString& tecleado) {
    const QString texto = TextoDeUnaLinea(tecleado);
    QString m(QChar(0xD800));
    if (!texto.trimmed().isEmpty()) m += u't';
    bool importe = false;
    try {
        importe = ValorMoneda(texto.trimmed()) != Moneda(0);
    } catch (const std::exception&) {}
    if (importe) m += u'i';
    return m;
}

TEST_P(TextoTecleado, Asiento) {
    Ejecutar(QStringLiteral(
        "INSERT INTO MV_EJERCICIOS (Periodo,[FECHA DESDE],[FECHA HASTA]) VALUES (2026,'2026-01-01','2026-12-31')"));
    Ejecutar(QStringLiteral("INSERT INTO MA_PROVEEDORES (CODIGO,RAZON_SOCIAL) VALUES ('2110','Acme SA')"));
    // 0: the text in every box of kCajasAsiento at once (each entry writes
    // eleven settings, the most of its time); 1: in the date box.
    Recorrer({"entry boxes", 2, 600,
              [](const QString& texto, int v) -> std::optional<Armado> {
                  diferencias::FormularioAsiento f = apoyo::AsientoDePrueba();
                  if (v == 1) {
                      f.SetCampo(QStringLiteral("FECHA"), texto);
                  } else if (!texto.isEmpty() && texto.at(0) == QChar(0xD800)) {
                      for (const auto& [caja, plano] : kCajasAsiento) {
                          const QString c = QString::fromLatin1(caja);
                          const bool escrita = c == u"2H"                    ? texto.contains(u'i')
                                               : c == u"2" || c == u"Motivo" ? texto.contains(u't')
                                                                             : true;
                          f.SetCampo(c, escrita ? QString::fromLatin1(plano) : QString());
                      }
                  } else {
                      for (const auto& [caja, plano] : kCajasAsiento) f.SetCampo(QString::fromLatin1(caja), texto);
                  }
                  diferencias::ServiciosAsiento s;
                  s.ahora = QDateTime(QDate(2026, 3, 6), QTime(10, 30, 0));
                  s.mensaje = [](const QString&, int, const QString&) { return 1; };
                  s.reportar = [](const ErrorLibreria&, const QString&) { return RespuestaAbortar; };
                  diferencias::ActualizarDatos(f, s);
                  if (f.HuboError) return std::nullopt;
                  // the script as the data layer splits it
                  Armado a;
                  for (const QString& sentencia : sqltexto::DividirSentencias(f.SqlTemp)) a.sentencias << sentencia;
                  return a;
              },
              [](const QString& texto, int v) -> QStringList {
                  return {v == 0 ? AsientoPlano(texto) : QStringLiteral("05/03/2026")};
              }});
}

TEST_P(TextoTecleado, Motivo) {
    Ejecutar(QStringLiteral(
        "INSERT INTO TA_MOTIVOCPRA (IDMOTIVOCPRA, Descripcion, HABILITADOPARA) VALUES ('   5','Precio','NCPE')"));
    // 0: Enter in the reason box looks the reason up; 1: the change of state
    // with that reason.
    Recorrer({"reason box", 2, 2000,
              [this](const QString& texto, int v) -> std::optional<Armado> {
                  if (v == 0) {
                      Armado a;
                      a.corridas = true;
                      a.sentencias = Trazadas([&] {
                          try {
                              diferencias::ValidarMotivo(Datos(), texto, [](const QString&, const QString&) {});
                          } catch (const ErrorLibreria&) {}
                      });
                      return a;
                  }
                  diferencias::DatosCambioEstado d;
                  d.TC = QStringLiteral("NCPE");
                  d.Suc = QStringLiteral("0001");
                  d.Numero = QStringLiteral("00000010");
                  d.letra = QStringLiteral("X");
                  d.Tc_Origen = QStringLiteral("FCC");
                  d.Cpte_Origen = QStringLiteral("000200001234A");
                  d.CabCuenta = QStringLiteral("2110");
                  return Armado{diferencias::SentenciasCambioEstado(d, diferencias::ItemsEstadoNuevo().at(3), texto)};
              },
              [](const QString&, int) -> QStringList { return {QStringLiteral("5")}; }});
}

// ---- The cost-centre statement ----------------------------------------------------------------

TEST_P(TextoTecleado, SentenciaDeCentrosDeCosto) {
    Recorrer({"cost-centre statement", 9, 3000,
              [](const QString& texto, int v) -> std::optional<Armado> {
                  ValoresSentenciaCCosto c{QStringLiteral("2026"), QStringLiteral("57"),   QStringLiteral("D"),
                                           QStringLiteral("  CO"), QStringLiteral("   1"), QStringLiteral("05/03/2026"),
                                           QStringLiteral("3"),    QStringLiteral("5110"), QStringLiteral("1"),
                                           QStringLiteral("  01"), QStringLiteral("100"),  QStringLiteral("121")};
                  QString* escritos[] = {&c.Periodo, &c.DebeHaber, &c.TipoReg, &c.Moneda,
                                         &c.Fecha,   &c.Cuenta,    &c.CCosto};
                  try {
                      if (v < 7)
                          *escritos[v] = texto;
                      else
                          (v == 7 ? c.Porcentaje : c.Importe) = Datos().ValorSQL(texto, QStringLiteral("@"));
                      return Armado{{ArmaSentenciaCCosto(c)}};
                  } catch (const ErrorLibreria&) { return std::nullopt; }
              },
              [](const QString&, int v) -> QStringList {
                  if (v == 4) return {QStringLiteral("05/03/2026")};
                  return {v >= 7 ? QStringLiteral("1") : QStringLiteral("x")};
              }});
}

// ---- Settings -------------------------------------------------------------------------

// A setting saved under a typed key, or with a typed value, reads back as
// it was saved (keys of plain characters that fit the column).
TEST_P(TextoTecleado, Configuracion) {
    int leidas = 0;
    QStringList distintas;
    Recorrer({"settings", 2, 2000,
              [&](const QString& texto, int v) -> std::optional<Armado> {
                  const bool clave = v == 0;
                  const QString k = clave ? texto : QStringLiteral("FUZZ");
                  const QString valor = clave ? QStringLiteral("v") : texto;
                  // each setting is saved anew: a new row, as for the plain one
                  Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
                  QString leido;
                  Armado a;
                  a.corridas = true;
                  a.sentencias = Trazadas([&] {
                      GrabaCfg(k, valor, QString(), false, QStringLiteral("DATOS"), false);
                      leido = Cfg(k);
                  });
                  const QString guardada = k.trimmed().toUpper();
                  bool simple = !guardada.isEmpty() && guardada.size() <= 50;
                  for (QChar ch : k) simple = simple && ch.unicode() >= 0x20 && ch.unicode() < 0x7f;
                  if (simple && !texto.contains(QChar(0))) {
                      ++leidas;
                      if (leido != valor && distintas.size() < 10)
                          distintas << QString::fromStdString(Visible(k) + " = " + Visible(valor) + "\n  -> " +
                                                              Visible(leido));
                  }
                  return a;
              },
              [](const QString&, int) -> QStringList { return {QStringLiteral("x")}; }});
    EXPECT_GT(leidas, 100 / kDivisorEntradas);
    EXPECT_TRUE(distintas.isEmpty()) << distintas.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, TextoTecleado, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
