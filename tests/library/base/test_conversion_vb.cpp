/*
 * Checks the helpers that convert values and raise errors the way the runtime they follow does:
 * CInt and CLng rounding and overflow, CBool for each value type, case-blind comparison, trimming,
 * single-line text and adjusted codes, and the table of runtime error numbers and their wordings.
 * Each check that expects a raised error runs the call through Error, which turns a thrown
 * ErrorLibreria into a value. That value's Numero, Descripcion and Origen are then compared field
 * by field. A call that returns normally yields a default error, and the tests read its Numero 0
 * as "nothing raised".
 */
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lumbra;

namespace {

// The error a conversion raised, or Numero 0 when it returned.
template <class F>
ErrorLibreria Error(F&& f) {
    // Only ErrorLibreria is caught; any other exception escapes and gtest reports it as a failure
    // of the whole test.
    try {
        f();
    } catch (const ErrorLibreria& e) { return e; }
    // A throw that carried Numero 0 would look the same as a normal return, so the tests treat 0
    // only as "no error".
    return {};
}

TEST(ConversionVB, EnterosRedondeanAlParYDesbordanFueraDeRango) {
    struct Caso {
        double valor;
        // Selects which conversion the case runs, so one table covers both the 16-bit and the
        // 32-bit range.
        bool largo;     // CLng instead of CInt
        long esperado;  // when it does not overflow
        bool desborda;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Caso casos[] = {
        {2.5, false, 2, false},
        {3.5, false, 4, false},
        {-2.5, false, -2, false},
        {32767.0, false, 32767, false},
        {32767.4, false, 32767, false},
        {32767.5, false, 0, true},
        {-32768.0, false, -32768, false},
        {-32768.5, false, -32768, false},
        {-32768.6, false, 0, true},
        {40000.0, false, 0, true},
        {nan, false, 0, true},
        {-inf, false, 0, true},
        {2147483647.0, true, 2147483647L, false},
        {2147483647.5, true, 0, true},
        {-2147483648.0, true, -2147483648L, false},
        {-2147483649.0, true, 0, true},
        {40000.5, true, 40000, false},
        {nan, true, 0, true},
        {1e300, true, 0, true},
    };
    for (const Caso& c : casos) {
        long obtenido = 0;
        // The lambda captures by reference, so obtenido changes only when the conversion returns
        // instead of throwing.
        const ErrorLibreria e = Error([&] {
            obtenido =
                c.largo ? long(CLng(c.valor, QStringLiteral("Rutina"))) : long(CInt(c.valor, QStringLiteral("Rutina")));
        });
        // Overflow must be number 6 with its table text. The routine name passed as the second
        // argument must come back as Origen.
        if (c.desborda) {
            EXPECT_EQ(e.Numero, 6) << c.valor << (c.largo ? " CLng" : " CInt");
            EXPECT_EQ(e.Descripcion, QStringLiteral("Desbordamiento"));
            EXPECT_EQ(e.Origen, QStringLiteral("Rutina"));
        } else {
            EXPECT_EQ(e.Numero, 0) << c.valor;
            EXPECT_EQ(obtenido, c.esperado) << c.valor << (c.largo ? " CLng" : " CInt");
        }
    }
}

TEST(ConversionVB, ValorLogicoDeCadaTipo) {
    // Regional settings are restored first so the text cases below are read under a known state
    // rather than one left by another test.
    RestablecerRegional();
    struct Caso {
        QVariant valor;
        bool esperado;
    };
    // Numbers are true when non-zero. Empty or blank text is false. The words True, VERDADERO,
    // false and Falso match whatever their case and surrounding blanks. Text that is a number is
    // read as a number, but only to four decimals, so "0.00001" is false while the double 0.00001
    // is true.
    const Caso casos[] = {
        {QVariant(), false},
        {true, true},
        {false, false},
        {0, false},
        {-1, true},
        {qlonglong(1) << 40, true},
        {0.0, false},
        {0.00001, true},
        {QStringLiteral(""), false},
        {QStringLiteral("   "), false},
        {QStringLiteral(" True "), true},
        {QStringLiteral("VERDADERO"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("Falso"), false},
        {QStringLiteral("0"), false},
        {QStringLiteral(" 2 "), true},
        {QStringLiteral("-1"), true},
        {QStringLiteral("0.00001"), false},  // a number as text counts to four decimals
    };
    for (const Caso& c : casos) {
        // Starts opposite to the expected value, so a call that never assigns fails the comparison
        // instead of passing by accident.
        bool obtenido = !c.esperado;
        const ErrorLibreria e = Error([&] { obtenido = CBool(c.valor, QStringLiteral("Rutina")); });
        EXPECT_EQ(e.Numero, 0) << c.valor.toString().toStdString();
        EXPECT_EQ(obtenido, c.esperado) << c.valor.toString().toStdString();
    }
}

// Text that is neither a listed truth word nor a number raises type mismatch 13. "si" and "yes"
// show that other languages' words are not accepted.
TEST(ConversionVB, TextoQueNoEsLogicoEsErrorDeTipos) {
    for (const char* t : {"si", "abc", "1x", "yes"}) {
        const ErrorLibreria e = Error([&] { CBool(QString::fromLatin1(t), QStringLiteral("CargarTiempoRespuesta")); });
        EXPECT_EQ(e.Numero, 13) << t;
        EXPECT_EQ(e.Descripcion, QStringLiteral("No coinciden los tipos")) << t;
        EXPECT_EQ(e.Origen, QStringLiteral("CargarTiempoRespuesta")) << t;
    }
}

// Case folding covers accented letters (ñ/Ñ, ú/Ú), but length and blanks must match exactly. The
// second argument may be a narrow literal or a QString.
TEST(ConversionVB, IgualTextoSoloIgnoraMayusculas) {
    EXPECT_TRUE(IgualTexto(QStringLiteral("Html"), "HTML"));
    EXPECT_TRUE(IgualTexto(QStringLiteral("ñandú"), QStringLiteral("ÑANDÚ")));
    EXPECT_FALSE(IgualTexto(QStringLiteral("HTML "), "HTML"));  // blanks count
    EXPECT_FALSE(IgualTexto(QStringLiteral("HTM"), QStringLiteral("HTML")));
}

// Trim takes only the spaces at either end: a tab, a line end or a
// non-breaking space is part of the text, and so are the spaces inside it.
TEST(ConversionVB, RecortarSoloQuitaLosEspaciosDeLosExtremos) {
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"  a  b  ", "a  b"},    {"\ta\t", "\ta\t"}, {" \r\n x ", "\r\n x"},
        {"\u00a0x ", "\u00a0x"}, {"     ", ""},      {"", ""},
    };
    // Each case isolates one rule: only the plain space is taken, and only at the ends.
    for (const auto& c : casos)
        EXPECT_EQ(Recortar(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

// Every runtime error the system raises has one number and one text; a
// detail follows the text after ": "; a number outside the table keeps the
// detail alone.
// What a single-line box holds of a text: the line ends at its end go (a
// spreadsheet cell pasted), every other line end (CR LF as one) and tab is a
// blank, every other control character (C0, DEL, C1) goes; a code is that,
// without the blanks at either end.
TEST(ConversionVB, TextoDeUnaLineaYCodigoAjustado) {
    // Each case gives the raw text, what TextoDeUnaLinea returns and what CodigoAjustado returns.
    // For "\t51010101\r\n", the final CR LF goes and the tab becomes a blank, giving " 51010101";
    // the code then trims this to "51010101". In "a\r\nb\rc\nd", CR LF counts as one line end, so
    // each of the three breaks becomes a single blank.
    const struct {
        QString texto, linea, codigo;
    } casos[] = {
        {QStringLiteral("2\n"), QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("2\r\n"), QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("2\r\n\r\n"), QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("\t51010101\r\n"), QStringLiteral(" 51010101"), QStringLiteral("51010101")},
        {QStringLiteral("C00\t026"), QStringLiteral("C00 026"), QStringLiteral("C00 026")},
        {QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a b c d"), QStringLiteral("a b c d")},
        {QStringLiteral("x\x01y\x7fz\x1b"), QStringLiteral("xyz"), QStringLiteral("xyz")},
        {QStringLiteral("x") + QChar(0x85) + QStringLiteral("y") + QChar(0x9f), QStringLiteral("x y"),
         QStringLiteral("x y")},
        {QStringLiteral("p") + QChar(0x2028) + QStringLiteral("q") + QChar(0x2029), QStringLiteral("p q"),
         QStringLiteral("p q")},
        {QStringLiteral("Garc\u00eda") + QChar(0) + QStringLiteral(" O'Hara"), QStringLiteral("Garc\u00eda O'Hara"),
         QStringLiteral("Garc\u00eda O'Hara")},
        {QStringLiteral("  P00002  "), QStringLiteral("  P00002  "), QStringLiteral("P00002")},
        {QStringLiteral("\n"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(TextoDeUnaLinea(c.texto), c.linea);
        // EsTextoDeUnaLinea must say true exactly when TextoDeUnaLinea would change nothing.
        EXPECT_EQ(EsTextoDeUnaLinea(c.texto), c.texto == c.linea);
        // Converting twice changes nothing more: every result is already single-line text.
        EXPECT_TRUE(EsTextoDeUnaLinea(c.linea));
        EXPECT_EQ(CodigoAjustado(c.texto), c.codigo);
    }
}

// A character a box shows as nothing (Unicode's invisible format characters)
// goes as a control character goes, so that what is searched and stored is
// what the box shows; one outside the basic plane goes whole, never half of
// it. Visible characters stay, however they are written: accents, combining
// or not, an emoji with its variation selector, a CJK text, a non-breaking
// space inside.
TEST(ConversionVB, CaracteresInvisiblesSeVanComoLosDeControl) {
    // nombre feeds SCOPED_TRACE because many of these texts print as if nothing were wrong, so a
    // failure needs a readable label.
    const struct {
        const char* nombre;
        // In the flag case, U+1F3F4 is a surrogate pair and is kept. Each tag character is also a
        // pair and is dropped whole, so no lone surrogate is left.
        QString texto, linea;
    } casos[] = {
        {"zero-width space", QStringLiteral("C000\u200b26"), QStringLiteral("C00026")},
        {"zero-width space at the end", QStringLiteral("Diferencia\u200b"), QStringLiteral("Diferencia")},
        {"ZWNJ, ZWJ, word joiner", QStringLiteral("a\u200cb\u200dc\u2060d"), QStringLiteral("abcd")},
        {"BOM inside", QStringLiteral("12\ufeff34"), QStringLiteral("1234")},
        {"soft hyphen", QStringLiteral("Rodamien\u00adtos"), QStringLiteral("Rodamientos")},
        {"LRM and RLM", QStringLiteral("\u200eP00002\u200f"), QStringLiteral("P00002")},
        {"embedding, override, isolates, Arabic mark", QStringLiteral("\u202ax\u202c\u202ey\u202c\u2067z\u2069\u061c"),
         QStringLiteral("xyz")},
        {"tags after a flag", QStringLiteral("\U0001F3F4\U000E0067\U000E0062\U000E007F!"),
         QStringLiteral("\U0001F3F4!")},
        {"a format character outside the basic plane", QStringLiteral("x\U0001D173y"), QStringLiteral("xy")},
        {"with the line-end rule", QStringLiteral("\u200b2\t3\u200b\r\n"), QStringLiteral("2 3")},
        {"kept: accents", QStringLiteral("Garc\u00eda Garci\u0301a \u00f1and\u00fa"),
         QStringLiteral("Garc\u00eda Garci\u0301a \u00f1and\u00fa")},
        {"kept: emoji", QStringLiteral("\U0001F600 \u2764\ufe0f \U0001D11E"),
         QStringLiteral("\U0001F600 \u2764\ufe0f \U0001D11E")},
        {"kept: CJK", QStringLiteral("\u4e2d\u6587"), QStringLiteral("\u4e2d\u6587")},
        {"kept: NBSP", QStringLiteral("a\u00a0b\u00a0"), QStringLiteral("a\u00a0b\u00a0")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(TextoDeUnaLinea(c.texto), c.linea);
        EXPECT_EQ(EsTextoDeUnaLinea(c.texto), c.texto == c.linea);
        EXPECT_TRUE(EsTextoDeUnaLinea(c.linea));
        EXPECT_EQ(CodigoAjustado(QStringLiteral(" ") + c.texto + QStringLiteral(" ")), Recortar(c.linea));
    }
}

// Each named number has one text. Raising with the number alone leaves Origen empty, and raising
// with a detail and an origin appends the detail after ": ".
TEST(ErroresRuntime, UnTextoPorNumeroYUnaFormaDeLanzarlos) {
    const struct {
        long numero;
        const char* texto;
    } casos[] = {
        {ErrArgumentoInvalido, "Llamada a procedimiento o argumento no v\u00e1lidos"},
        {ErrDesbordamiento, "Desbordamiento"},
        {ErrSubindice, "Sub\u00edndice fuera del intervalo"},
        {ErrDivisionPorCero, "Divisi\u00f3n por cero"},
        {ErrTipos, "No coinciden los tipos"},
        {ErrNombreArchivo, "Nombre o n\u00famero de archivo incorrecto"},
        {ErrArchivoNoEncontrado, "No se encontr\u00f3 el archivo"},
        {ErrEntradaSalida, "Error de E/S de dispositivo"},
        {ErrAccesoRuta, "Error de acceso a la ruta o el archivo"},
        {ErrObjetoNoEstablecido, "Variable de objeto o bloque With no establecido"},
        {ErrUsoDeNull, "Uso no v\u00e1lido de Null"},
        {ErrCrearObjeto, "El componente ActiveX no puede crear el objeto"},
        {ErrSinRegistroActual, "Either BOF or EOF is True, or the current record has been deleted."},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(TextoErrorRuntime(c.numero), texto) << c.numero;
        const ErrorLibreria solo = Error([&] { LanzarErrorRuntime(c.numero); });
        EXPECT_EQ(solo.Numero, c.numero);
        EXPECT_EQ(solo.Descripcion, texto);
        EXPECT_TRUE(solo.Origen.isEmpty());
        const ErrorLibreria e =
            Error([&] { LanzarErrorRuntime(c.numero, QStringLiteral("/x/y"), QStringLiteral("o")); });
        EXPECT_EQ(e.Numero, c.numero);
        EXPECT_EQ(e.Descripcion, texto + QStringLiteral(": /x/y"));
        EXPECT_EQ(e.Origen, QStringLiteral("o"));
    }
    // 999 has no entry, so ErrorRuntime with an outside number uses the detail alone as the
    // description, with no prefix or ": ".
    EXPECT_TRUE(TextoErrorRuntime(999).isEmpty());
    EXPECT_EQ(ErrorRuntime(999, QStringLiteral("otro")).Descripcion, QStringLiteral("otro"));
    // The conversions raise through the same table.
    EXPECT_EQ(Error([] { CInt(40000.0); }).Descripcion, TextoErrorRuntime(ErrDesbordamiento));
}

// The other wordings some routines give a number of the table: the detail
// follows after ": ", or stands where the text has %1; the data library's and
// the server's numbers are in the same table.
TEST(ErroresRuntime, OtrasRedaccionesDelMismoNumero) {
    // The redaccion values pick other wordings for a number already in the table. The detail
    // either follows after ": " or is placed inside the text, as the "periodo 7" and "elemento 12"
    // cases show. ErrPropio carries number 0 and uses the caller's text as the whole description.
    const struct {
        ErrorLibreria error;
        long numero;
        const char* texto;
    } casos[] = {
        {ErrorRuntime(redaccion::ObjetoNoEstablecido), 91, "Variable de objeto no establecida"},
        {ErrorRuntime(redaccion::ErrorEscritura, QStringLiteral("disco lleno")), 57,
         "Error de E/S en el dispositivo: disco lleno"},
        {ErrorRuntime(redaccion::ArchivoNoEncontrado, QStringLiteral("/x/a.exe")), 53,
         "No se encontr\u00f3 el archivo /x/a.exe"},
        {ErrorRuntime(redaccion::NoEsNumero, QStringLiteral("1,5x")), 13,
         "No coinciden los tipos: \"1,5x\" no es un n\u00famero"},
        {ErrorRuntime(redaccion::PeriodoSinFechas, QStringLiteral("7")), 3021,
         "No hay ning\u00fan registro actual (periodo 7)"},
        {ErrorRuntime(redaccion::CampoPorNombre, QStringLiteral("Nada")), 3265,
         "No se encontr\u00f3 el elemento en la colecci\u00f3n que corresponde con el nombre solicitado: Nada"},
        {ErrorRuntime(redaccion::CampoPorPosicion, QStringLiteral("12")), 3265,
         "No se encontr\u00f3 el elemento 12 en la colecci\u00f3n."},
        {ErrorRuntime(ErrElementoNoEncontrado, QStringLiteral("Nada")), 3265,
         "No se encontr\u00f3 el elemento en la colecci\u00f3n: Nada"},
        {ErrorRuntime(ErrProcedimientoNoEncontrado, QStringLiteral("KV_X")), 2812,
         "No se encontr\u00f3 el procedimiento almacenado 'KV_X'."},
        {ErrorRuntime(ErrConexionCerrada), 3704, "La conexi\u00f3n est\u00e1 cerrada"},
        {ErrorRuntime(redaccion::ConteoSinConexion), 3704,
         "No se pudo contar los registros: la conexi\u00f3n est\u00e1 cerrada."},
        {ErrorRuntime(ErrReporteNoAbre, QStringLiteral("/x/a.rpt")), 20520, "No se puede abrir el reporte /x/a.rpt"},
        {ErrorRuntime(redaccion::NoEsReporteGuardado, QStringLiteral("/x/a.rpt")), 20520,
         "El archivo /x/a.rpt no es un reporte guardado de Lumbra"},
        {ErrorRuntime(ErrDestinoExportacion), 20521, "Destino de exportaci\u00f3n no admitido"},
        {ErrorRuntime(ErrPropio, QStringLiteral("Texto propio")), 0, "Texto propio"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.error.Numero, c.numero) << c.texto;
        EXPECT_EQ(c.error.Descripcion, QString::fromUtf8(c.texto));
    }
    // LanzarErrorRuntime also takes a wording. An empty detail adds no ": " suffix, as the
    // expected description shows, while the origin is still kept.
    const ErrorLibreria e =
        Error([] { LanzarErrorRuntime(redaccion::SubindiceFuera, QString(), QStringLiteral("o")); });
    EXPECT_EQ(e.Numero, ErrSubindice);
    EXPECT_EQ(e.Descripcion, QStringLiteral("El sub\u00edndice est\u00e1 fuera del intervalo"));
    EXPECT_EQ(e.Origen, QStringLiteral("o"));
}

}  // namespace
