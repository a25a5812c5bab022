// The routing of every detail window's links, as tables of URLs: which window
// opens (new or shared), with which Mostrar arguments, what is cancelled and
// what the browser may follow. Then the article program's command and the
// account look-up of the account-detail window on both engines.
#include "library/datos/clsDatos.h"
#include "pages/VinculoPagina.h"
#include "pages/enlaces/RuteoVinculos.h"
#include "tests/pages/apoyo/BaseDetalle.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace lumbra;

namespace {

using V = VentanaDestino;
using A = AccionDestino;

// The folder part the browser puts before every address of a page.
const QString kCarpeta = QStringLiteral("file:///home/ana/.cache/lumbra/tmp/");

DestinoVinculo Seguir() { return {}; }
DestinoVinculo Nada() {
    DestinoVinculo r;
    r.Accion = A::Nada;
    return r;
}
DestinoVinculo Abre(V v, bool compartida, const QString& tc, const QString& suc, const QString& num,
                    const QString& letra, bool esVenta = false, std::optional<QString> cuenta = std::nullopt) {
    DestinoVinculo r;
    r.Accion = A::AbrirVentana;
    r.Ventana = v;
    r.Compartida = compartida;
    r.TC = tc;
    r.Sucursal = suc;
    r.Numero = num;
    r.Letra = letra;
    r.EsVenta = esVenta;
    r.Cuenta = std::move(cuenta);
    return r;
}
DestinoVinculo Articulo(const QString& codigo) {
    DestinoVinculo r;
    r.Accion = A::ProgramaArticulos;
    r.Articulo = codigo;
    return r;
}
DestinoVinculo Cuenta(const QString& codigo) {
    DestinoVinculo r;
    r.Accion = A::ConsultarCuenta;
    r.CuentaConsulta = codigo;
    return r;
}

constexpr bool N = false;  // a new window
constexpr bool C = true;   // the shared window

std::string Describir(const DestinoVinculo& r) {
    QString s =
        QStringLiteral("accion=%1 ventana=%2 %3 [%4|%5|%6|%7] venta=%8 cuenta=%9 art=%10 cc=%11")
            .arg(int(r.Accion))
            .arg(int(r.Ventana))
            .arg(QString::fromLatin1(r.Compartida ? "compartida" : "nueva"))
            .arg(r.TC, r.Sucursal, r.Numero, r.Letra)
            .arg(int(r.EsVenta))
            .arg(r.Cuenta ? QStringLiteral("\"") + *r.Cuenta + QStringLiteral("\"") : QStringLiteral("(omitida)"))
            .arg(r.Articulo, r.CuentaConsulta);
    return s.toStdString();
}

struct Caso {
    QString direccion;  // the link's address (the folder is put in front)
    DestinoVinculo esperada;
};

void Comprobar(const std::function<DestinoVinculo(const QString&)>& rutear, const QList<Caso>& casos) {
    for (const Caso& c : casos) {
        const DestinoVinculo r = rutear(kCarpeta + c.direccion);
        EXPECT_EQ(r, c.esperada) << c.direccion.toStdString() << "\n  got:      " << Describir(r)
                                 << "\n  expected: " << Describir(c.esperada);
        EXPECT_EQ(r.Cancelar(), c.esperada.Accion != A::Seguir) << c.direccion.toStdString();
    }
}

const QString kSuc = QStringLiteral("0001"), kNum = QStringLiteral("00001234");

QString Cpte(const QString& tc, const QString& letra = QStringLiteral("A")) {
    return DireccionComprobante(tc, kSuc, kNum, letra);
}

TEST(RuteoVinculos, VoucherDetailWindowRoutesByVoucherType) {
    Comprobar(RutearFrmConsCpteVtasDetalle,
              {
                  // the stock receiving report: a new stock window, as a sale
                  {Cpte("IR"), Abre(V::Stock, N, "IR", kSuc, kNum, "A", true)},
                  // every sales type and the work order: a new voucher window, sale, account ""
                  {Cpte("FC"), Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true, "")},
                  {Cpte("NP"), Abre(V::Comprobante, N, "NP", kSuc, kNum, "A", true, "")},
                  {Cpte("RM"), Abre(V::Comprobante, N, "RM", kSuc, kNum, "A", true, "")},
                  {Cpte("OT"), Abre(V::Comprobante, N, "OT", kSuc, kNum, "A", true, "")},
                  // lower case routes like upper case, and keeps its letters
                  {"_tc_fc_sucursal_0001_numero_00000123_letra_A",
                   Abre(V::Comprobante, N, "fc", "0001", "00000123", "A", true, "")},
                  // purchases: a purchase voucher window with account ""
                  {Cpte("FCC"), Abre(V::Comprobante, N, "FCC", kSuc, kNum, "A", false, "")},
                  {Cpte("OC"), Abre(V::Comprobante, N, "OC", kSuc, kNum, "A", false, "")},
                  {Cpte("RMC"), Abre(V::Comprobante, N, "RMC", kSuc, kNum, "A", false, "")},
                  // receipts and payments alike: a receipt window as a sale
                  {Cpte("CB"), Abre(V::Recibo, N, "CB", kSuc, kNum, "A", true)},
                  {Cpte("PG"), Abre(V::Recibo, N, "PG", kSuc, kNum, "A", true)},
                  {Cpte("pgfp"), Abre(V::Recibo, N, "pgfp", kSuc, kNum, "A", true)},
                  // the pending credit note: the shared entry window, its account left out
                  {Cpte("NCPE"), Abre(V::Contable, C, "NCPE", kSuc, kNum, "A")},
                  // any other type: cancelled, nothing opens
                  {Cpte("ZZZ"), Nada()},
                  {Cpte("PR"), Nada()},
                  // a type with blanks round it matches no group
                  {"_TC_%20FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A", Nada()},
                  // the letter is everything after "_LETRA_"
                  {Cpte("FC") + "X", Abre(V::Comprobante, N, "FC", kSuc, kNum, "AX", true, "")},
                  // the entry link: the shared entry window, account ""
                  {DireccionAsiento("FC", kSuc, kNum, "A"), Abre(V::Contable, C, "FC", kSuc, kNum, "A", false, "")},
                  // "_VER_ASIENTOTC_" holds no "_TC_"
                  {"_ver_asientotc_NCPE_SUCURSAL_0001_NUMERO_00001234_LETRA_B",
                   Abre(V::Contable, C, "NCPE", kSuc, kNum, "B", false, "")},
                  // the page itself and anything without markers go ahead
                  {"FrmConsCpteVtasDetalle.htm", Seguir()},
                  {"Style.css", Seguir()},
                  {"", Seguir()},
              });
    // Values come back decoded as the protocol wrote them.
    EXPECT_EQ(RutearFrmConsCpteVtasDetalle(kCarpeta + DireccionComprobante("  FC", "00_1", "0000 123", "  ")),
              Abre(V::Comprobante, N, "FC", "00_1", "0000 123", " ", true, ""));
    // A marker in the folder's name is not a link: only the address counts.
    EXPECT_EQ(RutearFrmConsCpteVtasDetalle("file:///srv/_TC_FC_SUCURSAL_1/FrmConsCpteVtasDetalle.htm"), Seguir());
    // A later marker missing gives an empty value, never a failure.
    EXPECT_EQ(RutearFrmConsCpteVtasDetalle(kCarpeta + "_TC_FC_SUCURSAL_0001"),
              Abre(V::Comprobante, N, "FC", "", "", "", true, ""));
}

TEST(RuteoVinculos, VoucherWindowOfTheLinkedPagesCutsOneLetterAndCarriesTheAccount) {
    Comprobar(RutearCBTEDetalle,
              {
                  // the letter stays one character although the account follows it
                  {DireccionComprobanteConCuenta("FC", kSuc, kNum, "A", "C001"),
                   Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true, "C001")},
                  {DireccionComprobanteConCuenta("FCC", kSuc, kNum, "B", "P 01"),
                   Abre(V::Comprobante, N, "FCC", kSuc, kNum, "B", false, "P 01")},
                  {"_Tc_nc_Sucursal_0001_Numero_00001234_Letra_C_Cuenta_X9",
                   Abre(V::Comprobante, N, "nc", kSuc, kNum, "C", true, "X9")},
                  // an empty account travels as ""
                  {DireccionComprobanteConCuenta("FC", kSuc, kNum, "A", ""),
                   Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true, "")},
                  // stock links carry no account: a new stock window
                  {Cpte("IR", "R"), Abre(V::Stock, N, "IR", kSuc, kNum, "R", true)},
                  // without "_CUENTA_" the letter is still one character, the account ""
                  {Cpte("FC", "AB"), Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true, "")},
                  // receipts and payments: a new receipt window as a sale, no account
                  {DireccionComprobanteConCuenta("CB", kSuc, kNum, "X", "C001"),
                   Abre(V::Recibo, N, "CB", kSuc, kNum, "X", true)},
                  {DireccionComprobanteConCuenta("OPG", kSuc, kNum, "X", "C001"),
                   Abre(V::Recibo, N, "OPG", kSuc, kNum, "X", true)},
                  // NCPE: the shared entry window without account
                  {DireccionComprobanteConCuenta("NCPE", kSuc, kNum, "A", "C001"),
                   Abre(V::Contable, C, "NCPE", kSuc, kNum, "A")},
                  // "OT" is not a sales type here
                  {DireccionComprobanteConCuenta("OT", kSuc, kNum, "A", ""), Nada()},
                  {DireccionComprobanteConCuenta("VJ", kSuc, kNum, "A", ""), Nada()},
                  // the entry link: the shared entry window with the account after "_CABCUENTA_"
                  {DireccionAsientoConCuenta("FCC", kSuc, kNum, "B", "P01"),
                   Abre(V::Contable, C, "FCC", kSuc, kNum, "B", false, "P01")},
                  {DireccionAsientoConCuenta("FC", kSuc, kNum, "A", ""),
                   Abre(V::Contable, C, "FC", kSuc, kNum, "A", false, "")},
                  // an entry link without account marker: account ""
                  {DireccionAsiento("FC", kSuc, kNum, "A"), Abre(V::Contable, C, "FC", kSuc, kNum, "A", false, "")},
                  {"FrmControlDiferenciasCBTEDetalle.htm", Seguir()},
                  {"Style_CtrlDIFF.css", Seguir()},
              });
    // "_CABCUENTA_" is not "_CUENTA_": a voucher link never takes it for one
    EXPECT_EQ(RutearCBTEDetalle(kCarpeta + Cpte("FC") + "_CABCUENTA_Z"),
              Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true, ""));
}

TEST(RuteoVinculos, StockWindowRoutes) {
    Comprobar(RutearTCSTOCK,
              {
                  {Cpte("FC"), Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true)},
                  {Cpte("fc"), Abre(V::Comprobante, N, "fc", kSuc, kNum, "A", true)},
                  {Cpte("NCCP"), Abre(V::Comprobante, N, "NCCP", kSuc, kNum, "A", false)},
                  {Cpte("CBCT"), Abre(V::Recibo, N, "CBCT", kSuc, kNum, "A", true)},
                  {Cpte("PG"), Abre(V::Recibo, N, "PG", kSuc, kNum, "A", true)},
                  {Cpte("NCPE"), Abre(V::Contable, C, "NCPE", kSuc, kNum, "A")},
                  // IR and OT open nothing here
                  {Cpte("IR"), Nada()},
                  {Cpte("OT"), Nada()},
                  {"_TC_%20FC%20_SUCURSAL_0001_NUMERO_00001234_LETRA_A", Nada()},
                  // a letter longer than one character is passed on whole
                  {Cpte("FC", "AB"), Abre(V::Comprobante, N, "FC", kSuc, kNum, "AB", true)},
                  {DireccionAsiento("IR", kSuc, kNum, "A"), Abre(V::Contable, C, "IR", kSuc, kNum, "A", false, "")},
                  {"FrmControlDiferenciasTCSTOCK.htm", Seguir()},
              });
}

TEST(RuteoVinculos, ReceiptWindowRoutes) {
    Comprobar(
        RutearRECIBODetalle,
        {
            // article links come first, wherever "ARTICULO_" stands
            {DireccionArticulo("  TORN-10 "), Articulo("TORN-10")},
            {"ARTICULO_A1", Articulo("A1")},
            {"_articulo_x%2Fy", Articulo("x/y")},
            {Cpte("FC"), Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true)},
            {Cpte("OC"), Abre(V::Comprobante, N, "OC", kSuc, kNum, "A", false)},
            {Cpte("cb"), Abre(V::Recibo, N, "cb", kSuc, kNum, "A", true)},
            {Cpte("PGFP"), Abre(V::Recibo, N, "PGFP", kSuc, kNum, "A", true)},
            {Cpte("IR"), Nada()},
            {Cpte("NCPE"), Nada()},
            {Cpte("VJ"), Nada()},
            {Cpte("OT"), Nada()},
            // the letter runs to the end of the address
            {"_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A", Abre(V::Comprobante, N, "FC", kSuc, kNum, "A", true)},
            {Cpte("FC", "AB"), Abre(V::Comprobante, N, "FC", kSuc, kNum, "AB", true)},
            {DireccionAsiento("CB", kSuc, kNum, "X"), Abre(V::Contable, C, "CB", kSuc, kNum, "X", false, "")},
            {"FrmControlDiferenciasRECIBODetalle.htm", Seguir()},
        });
}

TEST(RuteoVinculos, AccountingEntryWindowRoutesAndLeavesEntryLinksToTheBrowser) {
    Comprobar(RutearCBTECTABLE, {
                                    {DireccionArticulo("A1"), Articulo("A1")},
                                    {Cpte("TKFC"), Abre(V::Comprobante, N, "TKFC", kSuc, kNum, "A", true)},
                                    {Cpte("NDC"), Abre(V::Comprobante, N, "NDC", kSuc, kNum, "A", false)},
                                    {Cpte("CBFP"), Abre(V::Recibo, N, "CBFP", kSuc, kNum, "A", true)},
                                    {Cpte("OPG"), Abre(V::Recibo, N, "OPG", kSuc, kNum, "A", true)},
                                    {Cpte("IR"), Nada()},
                                    {Cpte("NCPE"), Nada()},
                                    {Cpte("ZZZ"), Nada()},
                                    // no entry-link step here
                                    {DireccionAsiento("FC", kSuc, kNum, "A"), Seguir()},
                                    {"FrmControlDiferenciasCBTECTABLE.htm", Seguir()},
                                });
}

TEST(RuteoVinculos, AccountDetailWindowUsesSharedWindowsAndReadsAccountLinksFirst) {
    Comprobar(RutearPopUp, {
                               {DireccionCuenta("1.1.01"), Cuenta("1.1.01")},
                               {"cuenta_ABC", Cuenta("ABC")},
                               // any address holding "CUENTA_" is an account link; without the
                               // marker right after the folder it names no account
                               {DireccionComprobanteConCuenta("FC", kSuc, kNum, "A", "C001"), Cuenta("")},
                               {DireccionAsientoConCuenta("FC", kSuc, kNum, "A", "C001"), Cuenta("")},
                               // vouchers: the shared windows
                               {Cpte("FC"), Abre(V::Comprobante, C, "FC", kSuc, kNum, "A", true, "")},
                               {Cpte("RMC"), Abre(V::Comprobante, C, "RMC", kSuc, kNum, "A", false, "")},
                               // receipts as sales, payments as purchases
                               {Cpte("CB"), Abre(V::Recibo, C, "CB", kSuc, kNum, "A", true)},
                               {Cpte("CBFP"), Abre(V::Recibo, C, "CBFP", kSuc, kNum, "A", true)},
                               {Cpte("PG"), Abre(V::Recibo, C, "PG", kSuc, kNum, "A", false)},
                               {Cpte("opg"), Abre(V::Recibo, C, "opg", kSuc, kNum, "A", false)},
                               {Cpte("PGFP"), Abre(V::Recibo, C, "PGFP", kSuc, kNum, "A", false)},
                               // IR, NCPE and any other type: the shared entry window, account ""
                               {Cpte("IR"), Abre(V::Contable, C, "IR", kSuc, kNum, "A", false, "")},
                               {Cpte("NCPE"), Abre(V::Contable, C, "NCPE", kSuc, kNum, "A", false, "")},
                               {Cpte("ZZZ"), Abre(V::Contable, C, "ZZZ", kSuc, kNum, "A", false, "")},
                               {Cpte("OT", "AB"), Abre(V::Contable, C, "OT", kSuc, kNum, "AB", false, "")},
                               // VJ: cancelled, nothing opens
                               {Cpte("vj"), Nada()},
                               // an entry link without account marker is followed by the browser
                               {DireccionAsiento("FC", kSuc, kNum, "A"), Seguir()},
                               {"FrmControlDiferenciasPopUp.htm", Seguir()},
                           });
}

TEST(RuteoVinculos, PaymentTypes) {
    for (const char* t : {"PG", "OPG", "PGFP", "pg"}) EXPECT_TRUE(EsTipoPago(t)) << t;
    for (const char* t : {"CB", "CBFP", "CBCT", "FC", " PG", ""}) EXPECT_FALSE(EsTipoPago(t)) << t;
}

TEST(RuteoVinculos, ArticleProgramStartsOnlyWhenItsFileIsThereAndTheCodeIsPlain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString anterior = ProgramaArticulos();
    EstablecerProgramaArticulos(QStringLiteral("ArtPrueba"));
    // no program file: nothing starts
    EXPECT_EQ(ComandoProgramaArticulos("A1", dir.path()), "");
    // a folder of that name is not the program
    ASSERT_TRUE(QDir(dir.path()).mkdir("ArtPrueba"));
    EXPECT_EQ(ComandoProgramaArticulos("A1", dir.path()), "");
    QDir(dir.path()).rmdir("ArtPrueba");
    QFile f(dir.filePath("ArtPrueba"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // the code right-aligned to 25
    EXPECT_EQ(ComandoProgramaArticulos("TORN-10", dir.path()),
              QStringLiteral("shell:ArtPrueba @idarticulo=") + QString(18, ' ') + "TORN-10");
    EXPECT_EQ(ComandoProgramaArticulos("x/y z", dir.path()),
              QStringLiteral("shell:ArtPrueba @idarticulo=") + QString(20, ' ') + "x/y z");
    // codes that would change the program or its parameters start nothing
    for (const char* malo : {"..\\otro", "A;@server=x", "A@B", "A=B", "A\"B", "A\rB"}) {
        EXPECT_FALSE(CodigoArticuloAdmisible(malo)) << malo;
        EXPECT_EQ(ComandoProgramaArticulos(malo, dir.path()), "") << malo;
    }
    EstablecerProgramaArticulos(anterior);
}

TEST(RuteoVinculos, AccountLookUpSqlKeepsItsTextAndDoublesApostrophes) {
    EXPECT_EQ(SqlCuentaPopUp("1.1.01"),
              "select  descripcion, titulo from MA_CUENTAS  with(nolock) where codigo='1.1.01'");
    EXPECT_EQ(SqlCuentaPopUp("O'Hara"),
              "select  descripcion, titulo from MA_CUENTAS  with(nolock) where codigo='O''Hara'");
}

class CuentaPopUp : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        prueba_paginas::ConectarDatos(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        prueba_paginas::Insertar(Datos(), "MA_CUENTAS",
                                 {{"Codigo", "O'Hara"}, {"Descripcion", "Cuenta con apostrofo"}});
    }
    void TearDown() override { Datos().Desconectar(); }
};

TEST_P(CuentaPopUp, FindsTheAccountsThatExist) {
    prueba_paginas::Insertar(Datos(), "MA_CUENTAS", {{"Codigo", "1.1.01"}, {"Descripcion", "Caja"}});
    EXPECT_TRUE(ExisteCuentaPopUp(Datos(), "1.1.01"));
    EXPECT_TRUE(ExisteCuentaPopUp(Datos(), "O'Hara"));
    EXPECT_FALSE(ExisteCuentaPopUp(Datos(), "9.9.99"));
    EXPECT_FALSE(ExisteCuentaPopUp(Datos(), "' or '1'='1"));
    EXPECT_FALSE(ExisteCuentaPopUp(Datos(), ""));
}

INSTANTIATE_TEST_SUITE_P(Motores, CuentaPopUp, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
