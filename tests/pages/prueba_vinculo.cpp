// The page link protocol: every kind written and read back, as a table, the
// readers' rules (markers in any letter case, first marker decides, missing
// markers), values that must survive the address, and the type groups.
#include "pages/VinculoPagina.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// A link of kind `t` to the voucher `tc` `suc`-`num` `letra`.
VinculoPagina Vin(TipoVinculo t, const char* tc, const char* suc, const char* num, const char* letra) {
    return {.Tipo = t, .TC = tc, .Sucursal = suc, .Numero = num, .Letra = letra};
}

struct CasoIdaVuelta {
    const char* nombre;
    VinculoPagina vinculo;  // what is written (already in its read form)
    QString direccion;      // the address written
};

std::vector<CasoIdaVuelta> Casos() {
    std::vector<CasoIdaVuelta> c;
    const VinculoPagina comp = Vin(TipoVinculo::Comprobante, "FC", "0001", "00000123", "A");
    c.push_back({"comprobante", comp, "_TC_FC_SUCURSAL_0001_NUMERO_00000123_LETRA_A"});

    auto compCta = comp;
    compCta.Tipo = TipoVinculo::ComprobanteConCuenta;
    compCta.Cuenta = "1.1.01";
    c.push_back({"comprobante con cuenta", compCta, "_TC_FC_SUCURSAL_0001_NUMERO_00000123_LETRA_A_CUENTA_1.1.01"});

    auto as = comp;
    as.Tipo = TipoVinculo::Asiento;
    as.TC = "OT";
    c.push_back({"asiento", as, "_VER_ASIENTOTC_OT_SUCURSAL_0001_NUMERO_00000123_LETRA_A"});

    auto asCta = as;
    asCta.Tipo = TipoVinculo::AsientoConCuenta;
    asCta.Cuenta = "C001";
    c.push_back(
        {"asiento con cuenta", asCta, "_VER_ASIENTOTC_OT_SUCURSAL_0001_NUMERO_00000123_LETRA_A_CABCUENTA_C001"});

    auto asFila = as;
    asFila.Tipo = TipoVinculo::AsientoFilaLista;
    asFila.TC = "NCPE";
    asFila.Cuenta = "P001";
    c.push_back({"asiento de fila", asFila, "_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000123_LETRA_A_Cuenta_P001"});

    auto orig = Vin(TipoVinculo::Origen, "FCC", "0002", "00000010", "B");
    orig.Cuenta = "P001";
    orig.CpteOrigen = "000200000010B";
    c.push_back({"origen", orig, "_TCorigen_FCC_CpteOrigen_000200000010B_Cuenta_P001"});

    auto origSin = orig;
    origSin.Tipo = TipoVinculo::OrigenSinCuenta;
    origSin.Cuenta.clear();
    c.push_back({"origen sin cuenta", origSin, "_TCorigen_FCC_CpteOrigen_000200000010B"});

    auto est = Vin(TipoVinculo::CambioEstado, "NCPE", "0001", "00000005", "X");
    est.Estado = "2";
    est.TipoOrigen = "FCC";
    est.CpteOrigen = "000200000010B";
    est.Cuenta = "P001";
    est.CabNombre = "Proveedor";
    c.push_back({"cambio de estado", est,
                 "_CambioEstado_2_TC_NCPE_SUCURSAL_0001_NUMERO_00000005_LETRA_X_TIPOORIGEN_FCC_CPTE-ORIGEN_"
                 "000200000010B_Cabcuenta_P001_CabNombre_Proveedor"});

    auto mod = est;
    mod.Tipo = TipoVinculo::Modificar;
    c.push_back({"modificar", mod,
                 "_Modificar_2_TC_NCPE_SUCURSAL_0001_NUMERO_00000005_LETRA_X_TIPOORIGEN_FCC_CPTE-ORIGEN_"
                 "000200000010B_Cabcuenta_P001_CabNombre_Proveedor"});

    c.push_back({"articulo", {.Tipo = TipoVinculo::Articulo, .Articulo = "ART-01"}, "_Articulo_ART-01"});
    c.push_back({"cuenta", {.Tipo = TipoVinculo::Cuenta, .Cuenta = "1.1.01"}, "CUENTA_1.1.01"});
    c.push_back({"insertar", {.Tipo = TipoVinculo::Insertar}, "INSERTAR"});
    return c;
}

TEST(VinculoPagina, EveryKindIsWrittenAndReadBack) {
    for (const auto& c : Casos()) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.vinculo.Direccion(), c.direccion);
        EXPECT_EQ(c.vinculo.Enlace(), "<A HREF=" + c.direccion + ">");
        // as the browser reports it: the page's folder in front
        const QString url = "file:///home/u/.cache/lumbra/tmp/" + c.direccion;
        EXPECT_EQ(LeerVinculo(url, {c.vinculo.Tipo}), c.vinculo);
        EXPECT_EQ(LeerVinculo("C:\\Temp\\" + c.direccion, {c.vinculo.Tipo}), c.vinculo);
        EXPECT_EQ(LeerVinculo(c.direccion, {c.vinculo.Tipo}), c.vinculo);
    }
}

TEST(VinculoPagina, PreviewLinks) {
    const struct {
        const char* prefijo;
        const char* tc;
    } casos[] = {{"ODT", "OT"}, {"PRC", "PR"}, {"PRV", "PR"}, {"FAC", "FC"}, {"XYZ", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.prefijo);
        const QString dir = DireccionVistaPrevia(c.prefijo, "000100001234A");
        EXPECT_EQ(dir, QString(c.prefijo) + "_000100001234A");
        const VinculoPagina v = LeerVinculoVistaPrevia("file:///tmp/lumbra/" + dir);
        EXPECT_EQ(v.Tipo, TipoVinculo::VistaPrevia);
        EXPECT_EQ(v.Prefijo, c.prefijo);
        EXPECT_EQ(v.TC, c.tc);
        EXPECT_EQ(v.CpteOrigen, "000100001234A");
        EXPECT_EQ(v.Sucursal, "0001");
        EXPECT_EQ(v.Numero, "00001234");
        EXPECT_EQ(v.Letra, "A");
    }
    EXPECT_EQ(LeerVinculoVistaPrevia("").Tipo, TipoVinculo::Ninguno);
    EXPECT_EQ(LeerVinculoVistaPrevia("about:blank").Tipo, TipoVinculo::Ninguno);
    EXPECT_EQ(LeerVinculoVistaPrevia("file:///tmp/lumbra/vista.htm").Tipo, TipoVinculo::Ninguno);
    // a shorter id gives shorter parts
    const VinculoPagina corto = LeerVinculoVistaPrevia("ODT_0001");
    EXPECT_EQ(corto.Sucursal, "0001");
    EXPECT_EQ(corto.Numero, "");
    EXPECT_EQ(corto.Letra, "");
}

TEST(VinculoPagina, MarkersAreReadInAnyLetterCase) {
    const VinculoPagina v = LeerVinculo("file:///tmp/_tc_fc_sucursal_0001_numero_00000123_letra_A",
                                        {TipoVinculo::Comprobante, TipoVinculo::Asiento});
    EXPECT_EQ(v.Tipo, TipoVinculo::Comprobante);
    EXPECT_EQ(v.TC, "fc");
    EXPECT_TRUE(EsTipoVenta(v.TC));
    EXPECT_EQ(v.Sucursal, "0001");
    EXPECT_EQ(v.Numero, "00000123");
    EXPECT_EQ(v.Letra, "A");
}

TEST(VinculoPagina, TheReadersOrderDecides) {
    // Entry and origin links hold no "_TC_": a reader testing "_TC_" first
    // still reads them as what they are.
    const QString asiento = DireccionAsiento("FC", "0001", "00000123", "A");
    EXPECT_EQ(LeerVinculo(asiento, {TipoVinculo::Comprobante, TipoVinculo::Asiento}).Tipo, TipoVinculo::Asiento);
    EXPECT_EQ(
        LeerVinculo(DireccionOrigen("FC", "000100000123A", "C1"), {TipoVinculo::Comprobante, TipoVinculo::Origen}).Tipo,
        TipoVinculo::Origen);
    // The account window tests "CUENTA_" first: a voucher link with account is
    // an account link there, and carries no account of its own form.
    const QString conCuenta = DireccionComprobanteConCuenta("FC", "0001", "00000123", "A", "C1");
    const VinculoPagina c = LeerVinculo(conCuenta, {TipoVinculo::Cuenta, TipoVinculo::ComprobanteConCuenta});
    EXPECT_EQ(c.Tipo, TipoVinculo::Cuenta);
    EXPECT_EQ(c.Cuenta, "");
    // Nothing known: the navigation is left alone.
    EXPECT_EQ(
        LeerVinculo("file:///tmp/FrmConsCpteVtasDetalle.htm", {TipoVinculo::Comprobante, TipoVinculo::Asiento}).Tipo,
        TipoVinculo::Ninguno);
    // A marker in the folder's name is not read as one.
    EXPECT_EQ(LeerVinculo("file:///tmp/_TC_carpeta/pagina.htm", {TipoVinculo::Comprobante}).Tipo, TipoVinculo::Ninguno);
}

TEST(VinculoPagina, MissingLaterMarkersGiveEmptyValues) {
    const VinculoPagina v = LeerVinculo("_TC_FC_SUCURSAL_0001", {TipoVinculo::Comprobante});
    EXPECT_EQ(v.Tipo, TipoVinculo::Comprobante);
    EXPECT_EQ(v.TC, "FC");
    EXPECT_EQ(v.Sucursal, "");
    EXPECT_EQ(v.Numero, "");
    EXPECT_EQ(v.Letra, "");
    // markers in the wrong order
    const VinculoPagina w = LeerVinculo("_TC_FC_LETRA_A_NUMERO_1_SUCURSAL_2", {TipoVinculo::Comprobante});
    EXPECT_EQ(w.Numero, "");
}

TEST(VinculoPagina, TheLetterBeforeAnAccountIsOneCharacter) {
    const VinculoPagina v = LeerVinculo("_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000123_LETRA_AB_CABCUENTA_C1",
                                        {TipoVinculo::AsientoConCuenta});
    EXPECT_EQ(v.Letra, "A");
    EXPECT_EQ(v.Cuenta, "C1");
    // without an account after it, the letter runs to the end
    EXPECT_EQ(LeerVinculo("_TC_FC_SUCURSAL_0001_NUMERO_00000123_LETRA_AB", {TipoVinculo::Comprobante}).Letra, "AB");
    // the origin id of an origin link with account is 13 characters
    EXPECT_EQ(LeerVinculo("_TCorigen_FC_CpteOrigen_000100000123AXX_Cuenta_C1", {TipoVinculo::Origen}).CpteOrigen,
              "000100000123A");
}

TEST(VinculoPagina, ValuesSurviveTheAddress) {
    // Key columns hold the type and the letter right-aligned: written trimmed,
    // so that the unquoted address is not cut at the first blank.
    EXPECT_EQ(DireccionComprobante("  FC", "0001", "00000123", "   A"), "_TC_FC_SUCURSAL_0001_NUMERO_00000123_LETRA_A");
    EXPECT_EQ(DireccionAsiento("  OT", "0001", "00000123", "A"),
              "_VER_ASIENTOTC_OT_SUCURSAL_0001_NUMERO_00000123_LETRA_A");
    // Values with blanks, ">", quotes, "_" or accents travel encoded and come back.
    const QString cuenta = "Juan Pérez_S.A. <\"x\"> 100% #1 a/b\\c?d&e'f";
    const QString nombre = "Ñandú & Cía";
    const QString d =
        DireccionCambioEstado("3", "NCPE", "0001", "00000005", "X", "FCC", "000200000010B", cuenta, nombre);
    for (QChar c : d)
        EXPECT_FALSE(c.isSpace() || c == '>' || c == '"' || c == '\'' || c.unicode() > 127) << d.toStdString();
    const VinculoPagina v = LeerVinculo("file:///tmp/" + d, {TipoVinculo::CambioEstado});
    EXPECT_EQ(v.Cuenta, cuenta);
    EXPECT_EQ(v.CabNombre, nombre);
    EXPECT_EQ(v.Letra, "X");
    // A letter that is nothing but blanks keeps one blank, so that the id keeps 13 characters.
    const VinculoPagina b =
        LeerVinculo(DireccionComprobante("FC", "0001", "00000123", "    "), {TipoVinculo::Comprobante});
    EXPECT_EQ(b.Letra, " ");
    // Ordinary values come out unchanged.
    EXPECT_EQ(CodificarValorVinculo("1.1.01-A"), "1.1.01-A");
    EXPECT_EQ(DecodificarValorVinculo("1.1.01-A"), "1.1.01-A");
}

TEST(VinculoPagina, TypeGroups) {
    EXPECT_EQ(TiposVenta(), QStringList({"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"}));
    EXPECT_EQ(TiposCompra(), QStringList({"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"}));
    EXPECT_EQ(TiposReciboPago(), QStringList({"CBFP", "CB", "CBCT", "PG", "OPG", "PGFP"}));
    EXPECT_TRUE(EsTipoVenta("tkfc"));
    EXPECT_FALSE(EsTipoVenta("OT"));   // the detail window adds it itself
    EXPECT_FALSE(EsTipoVenta(" FC"));  // compared exactly apart from case
    EXPECT_TRUE(EsTipoCompra("rmc"));
    EXPECT_FALSE(EsTipoCompra("FC"));
    EXPECT_TRUE(EsTipoReciboPago("Pg"));
    EXPECT_FALSE(EsTipoReciboPago("NCPE"));
}

}  // namespace
