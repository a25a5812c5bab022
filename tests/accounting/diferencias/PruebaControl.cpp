// The rules of the difference-control window: the state list, the filters
// and their escaping, the period dates, the account boxes, the entry
// printout, the list's links and the replacement of a modified entry in one
// transaction (with a second user in between).
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/ScriptAsiento.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "library/reporte/clsReporte.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"
#include "tests/support/GrabadorReporte.h"

#include <QFile>
#include <QTemporaryDir>

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

// Five state items are expected, each beginning with its code and " - " and ending with the same
// digit, so the code can be read from either end. CodigosTildados returns the codes at the ticked
// positions: ticks at positions 1 and 3 give {"1","3"}, and no ticks give an empty list.
TEST(ControlVentana, ItemsDeEstadosConElCodigoAlFinal) {
    const QStringList& items = ItemsListaEstados();
    // Each item has an exact length, so any change to an item's text fails here even when its
    // start and last digit still match.
    const int largos[] = {113, 99, 103, 105, 120};
    ASSERT_EQ(items.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].size(), largos[i]) << i;
        EXPECT_EQ(items[i].right(1), QString::number(i));
        EXPECT_TRUE(items[i].startsWith(QString::number(i) + QStringLiteral(" - ")));
    }
    // Item 4 is the state that Script(4) saves in the modification test further down.
    EXPECT_TRUE(items[4].startsWith(QStringLiteral("4 - Regularizado ")));
    EXPECT_EQ(CodigosTildados(items, {false, true, false, true, false}), (QStringList{"1", "3"}));
    EXPECT_TRUE(CodigosTildados(items, {false, false, false, false, false}).isEmpty());
    // The boxes are found by data field; the seven from the accounts on carry
    // the account lookup.
    const auto& cajas = CajasFiltro();
    EXPECT_STREQ(cajas[0].Campo, "Fecha_DESDE");
    EXPECT_STREQ(cajas[8].Campo, "letra_origen");
    for (int i = 2; i < 9; ++i) EXPECT_STREQ(cajas[i].Tag, "Ma_cuentas");
    // The account check accepts the field name in lower case, while the filter test below feeds
    // the reader the mixed-case CUENTA_Desde. A plain field such as Nombre is not an account box.
    EXPECT_TRUE(EsCajaCuenta(QStringLiteral("cuenta_desde")));
    EXPECT_FALSE(EsCajaCuenta(QStringLiteral("Nombre")));
}

// Every typed filter reaches the statement with its apostrophes doubled.
TEST(ControlVentana, FiltrosTecleadosLleganEscapados) {
    // The reader given to FiltroDeCajas is a QHash lookup. It is case-sensitive and yields an
    // empty string for a missing key, so each key must match the field name exactly as
    // FiltroDeCajas asks for it. Every value carries an apostrophe, and some add a comment marker
    // or an OR clause, to show that no value reaches the statement unescaped.
    QHash<QString, QString> t{{"Fecha_DESDE", " 01/01/2026' "},
                              {"Fecha_HASTA", "31/12/2026'--"},
                              {"CUENTA_Desde", "2'1"},
                              {"CUENTA_hasta", "3'"},
                              {"Nombre", "O'Brien*"},
                              {"tc_origen", "F'C"},
                              {"suc_origen", "0'"},
                              {"numero_origen", "1' OR '1'='1"},
                              {"letra_origen", "'"}};
    // The second argument lists the ticked state codes, here only state 0.
    const FiltroDiferencias f = FiltroDeCajas([&](const QString& c) { return t.value(c); }, {"0"});
    // The date box loses its outer blanks when read, but its apostrophe stays in the filter;
    // escaping happens only when the statement is built.
    EXPECT_EQ(f.Fecha_Desde, QStringLiteral("01/01/2026'"));
    const QString w = CondicionListaDiferencias(f);
    // Each fragment shows one rule. Apostrophes are doubled everywhere, and '*' in the name
    // becomes '%' for a like match. The origin type is compared both with a leading blank and
    // without. The origin voucher is split by substring at 1-4, 5-12 and 13. A lone apostrophe as
    // letter becomes four quotes: the doubled quote inside the two delimiters.
    for (const char* esperado : {"FECHA>='01/01/2026'''", "FECHA<='31/12/2026''--'", "cabCUENTA>='2''1'",
                                 "cabCUENTA<='3'''", "cabnombre like 'O''Brien%'", "tc_origen IN (' F''C','F''C')",
                                 ",1,4)='0'''", ",5,8)='1'' OR ''1''=''1'", ",13,1)=''''"})
        EXPECT_TRUE(w.contains(QString::fromLatin1(esperado))) << esperado << "\n" << w.toStdString();
}

// Each URL is read into an action and, for links that open something, a target window. The blank
// page and the list page itself are simply followed. Origin links choose the window by origin
// type: FCC and FC open a voucher (FC as a sale), CB opens a receipt with no account, and OT opens
// the accounting window with an empty account. The entry link also opens the accounting window.
TEST(ControlVentana, LinksDeLaLista) {
    const QString d = QStringLiteral("file:///tmp/trabajo/");
    struct Caso {
        QString url;
        AccionLista accion;
        VentanaDestino ventana;
        bool venta;
        std::optional<QString> cuenta;
    };
    const Caso casos[] = {
        {QStringLiteral("about:blank"), AccionLista::Seguir, VentanaDestino::Ninguna, false, std::nullopt},
        {d + QStringLiteral("CtrlDIFF.htm"), AccionLista::Seguir, VentanaDestino::Ninguna, false, std::nullopt},
        {d + DireccionOrigen("FCC", "000200001234A", "2110"), AccionLista::Origen, VentanaDestino::Comprobante, false,
         QStringLiteral("2110")},
        {d + DireccionOrigen("FC", "000200001234A", "2110"), AccionLista::Origen, VentanaDestino::Comprobante, true,
         QStringLiteral("2110")},
        {d + DireccionOrigen("CB", "000200001234A", "2110"), AccionLista::Origen, VentanaDestino::Recibo, true,
         std::nullopt},
        {d + DireccionOrigen("OT", "000200001234A", "2110"), AccionLista::Origen, VentanaDestino::Contable, false,
         QString()},
        {d + DireccionAsientoFilaLista("NCPE", "0001", "00000010", "X", "2110"), AccionLista::Asiento,
         VentanaDestino::Contable, false, QString()},
        {d + DireccionCambioEstado("1", "NCPE", "0001", "00000010", "X", "FCC", "000200001234A", "2110", "Acme SA"),
         AccionLista::CambioEstado, VentanaDestino::Ninguna, false, std::nullopt},
        {d + DireccionModificar("1", "NCPE", "0001", "00000010", "X", "FCC", "000200001234A", "2110", "Acme SA"),
         AccionLista::Modificar, VentanaDestino::Ninguna, false, std::nullopt},
    };
    for (const Caso& c : casos) {
        const VinculoLista l = LeerVinculoLista(c.url);
        EXPECT_EQ(int(l.Accion), int(c.accion)) << c.url.toStdString();
        EXPECT_EQ(int(l.Destino.Ventana), int(c.ventana)) << c.url.toStdString();
        // Target fields are checked only for links that open a window.
        if (c.ventana != VentanaDestino::Ninguna) {
            EXPECT_EQ(l.Destino.EsVenta, c.venta) << c.url.toStdString();
            EXPECT_EQ(l.Destino.Cuenta, c.cuenta) << c.url.toStdString();
            // The voucher parts are joined back together. An entry link gives Sucursal 0001,
            // Numero 00000010 and Letra X, so 000100000010X; every origin link here carries
            // 000200001234A.
            EXPECT_EQ(l.Destino.Sucursal + l.Destino.Numero + l.Destino.Letra, c.accion == AccionLista::Asiento
                                                                                   ? QStringLiteral("000100000010X")
                                                                                   : QStringLiteral("000200001234A"));
        }
    }
    // A trip opens nothing, and the navigation is still cancelled.
    const VinculoLista vj = LeerVinculoLista(d + DireccionOrigen("VJ", "000200001234A", "2110"));
    EXPECT_EQ(vj.Accion, AccionLista::Origen);
    EXPECT_EQ(vj.Destino.Accion, AccionDestino::Nada);
    // The state link carries what the dialog needs; marker search ignores case.
    const VinculoLista e = LeerVinculoLista(
        d + DireccionCambioEstado("2", "NCPE", "0001", "00000010", "X", "FCC", "000200001234A", "2110", "Acme SA")
                .toLower());
    EXPECT_EQ(e.Accion, AccionLista::CambioEstado);
    EXPECT_EQ(e.Vinculo.Estado, QStringLiteral("2"));
    EXPECT_EQ(e.Vinculo.CpteOrigen, QStringLiteral("000200001234a"));
    EXPECT_EQ(e.Vinculo.Cuenta, QStringLiteral("2110"));
}

namespace {
// One recorder is shared by every Control test. Preparar clears and installs it and TearDown
// removes it, so each test sees only its own prints and calls.
prueba::GrabadorReporte grabador;
}

class Control : public apoyo::BaseDiferencias {
protected:
    // The report object is reset and the recorder cleared before it is installed, so nothing a
    // previous test left there shows up in this one.
    void Preparar() override {
        SembrarEscenario();
        CapturarMensajes();
        reporte::Reporte().Reiniciar();
        grabador.Limpiar();
        grabador.Instalar();
    }
    // The recorder is removed before the base teardown runs.
    void TearDown() override {
        prueba::GrabadorReporte::Quitar();
        apoyo::BaseDiferencias::TearDown();
    }
    // The default origin type is FCC. An empty origin type sends BuscarFilaTope down the path that
    // does not use the origin's own entry.
    static VinculoPagina Vinculo(const QString& tipoOrigen = QStringLiteral("FCC")) {
        return apoyo::VinculoSembrado(tipoOrigen);
    }
    // The script of the stored entry saved again with the state given.
    static QString Script(int estado, const QString& extra = QString()) {
        FormularioAsiento f = FormularioSembrado(QStringLiteral("00000010"), QStringLiteral("Ajustada"));
        f.SetCampo(QStringLiteral("1D"), QStringLiteral("242"));
        f.SetCampo(QStringLiteral("2H"), QStringLiteral("200"));
        f.SetCampo(QStringLiteral("12H"), QStringLiteral("42"));
        f.LblTotalDebe = QStringLiteral("242,00");
        f.Cpte_O = QStringLiteral("000200001234A");
        // A non-numeric TasaIVA makes every line's number literal fail when the script is built,
        // so it is emptied here.
        f.TasaIVA.clear();
        f.UnegFac.clear();
        // Entry number 7 is the number BuscarFilaTope finds for the stored entry.
        f.AstNumero = QStringLiteral("7");
        f.ModoModificacion = true;
        f.IndiceEstado = estado;
        f.ItemEstado = QString::number(estado) + QStringLiteral(" - x");
        // ActualizarDatos builds the statements into SqlTemp. The extra text is appended after
        // them, so a caller can add a statement that makes the batch fail.
        ActualizarDatos(f);
        EXPECT_FALSE(f.HuboError);
        return f.SqlTemp + extra;
    }
};

// Period 2026 yields 1 January to 31 December. Period 1999 returns false and calls the error
// handler exactly once, with routine AsignarDatos. SqlFechasPeriodo quotes the year as text.
TEST_P(Control, FechasDelPeriodo) {
    QString desde, hasta;
    EXPECT_TRUE(LeerFechasPeriodo(2026, desde, hasta));
    EXPECT_EQ(LeerFecha(desde).date(), QDate(2026, 1, 1));
    EXPECT_EQ(LeerFecha(hasta).date(), QDate(2026, 12, 31));
    QString d2 = QStringLiteral("x"), h2 = QStringLiteral("y");
    QList<QString> rutinas;
    EXPECT_FALSE(LeerFechasPeriodo(1999, d2, h2, [&](const ErrorLibreria&, const QString& r) {
        rutinas << r;
        return 3;
    }));
    EXPECT_EQ(rutinas, QList<QString>{QStringLiteral("AsignarDatos")});
    EXPECT_EQ(SqlFechasPeriodo(2026),
              QStringLiteral("select [FECHA DESDE] as FECHADESDE, [FECHA HASTA] as FECHAHASTA from "
                             "MV_EJERCICIOS where periodo='2026'"));
}

// Valid text may be rewritten: DIF is accepted and replaced by account 5110. Unknown text, empty
// text and text with an apostrophe are rejected, left as typed, and raise one warning each.
TEST_P(Control, CajasDeCuenta) {
    struct Caso {
        const char* texto;
        bool valida;
        const char* queda;
    };
    const Caso casos[] = {{"2110", true, "2110"},
                          {"DIF", true, "5110"},
                          {"nada", false, "nada"},
                          {"", false, ""},
                          {"21'10", false, "21'10"}};
    for (const Caso& c : casos) {
        // Messages are cleared for each case so that each case's warning is counted on its own.
        mensajes_.clear();
        QString t = QString::fromLatin1(c.texto);
        EXPECT_EQ(ValidarCuentaFiltro(t), c.valida) << c.texto;
        EXPECT_EQ(t, QString::fromLatin1(c.queda)) << c.texto;
        EXPECT_EQ(mensajes_,
                  c.valida ? QStringList{}
                           : QStringList{QStringLiteral("Aviso al operador...|La cuenta ingresada es inexistente.")})
            << c.texto;
    }
}

// Filters that carry apostrophes must produce no reported error while the list is written.
TEST_P(Control, ListaConFiltrosConApostrofesSeEscribeSinError) {
    const QString archivo = prueba::CarpetaTemporalPrueba() + QStringLiteral("/CtrlDIFF.htm");
    QList<QString> errores;
    diferencias::clsCtrlDiff_HTM pagina;
    FiltroDiferencias f;
    f.NombreLike = QStringLiteral("O'Brien");
    f.Cuenta_Desde = QStringLiteral("2'1");
    f.Tc_Origen = QStringLiteral("F'C");
    f.Estados = {QStringLiteral("0")};
    pagina.EscribirLista(archivo, ObtenerTitulo(), f, QDate(2026, 3, 6), [&](const ErrorLibreria& e, const QString&) {
        errores << e.Descripcion;
        return 3;
    });
    EXPECT_TRUE(errores.isEmpty()) << errores.value(0).toStdString();
    // Without filters the stored difference is listed.
    pagina.EscribirLista(archivo, ObtenerTitulo(), FiltroDiferencias{}, QDate(2026, 3, 6),
                         [&](const ErrorLibreria& e, const QString&) {
                             errores << e.Descripcion;
                             return 3;
                         });
    // The second, unfiltered call overwrites the same file, so only its output is checked here.
    QFile a(archivo);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(a.readAll());
    // The stored difference shows its Modificar link with state 0 and its NCPE voucher, next to
    // the name Acme SA.
    EXPECT_TRUE(texto.contains(QStringLiteral("_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000010_LETRA_X_")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Acme SA")));
}

TEST_P(Control, ImpresionDelAsientoLlegaAlObjetoDeReporte) {
    // The company name holds an apostrophe. It reaches the EMPRESA formula as Taller ONeil, with
    // the apostrophe dropped rather than doubled.
    apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('NOMBRE','Taller O''Neil')"));
    // The DSN text is handed to the report unchanged, as the Conexion check below shows.
    CadenaDSN = QStringLiteral("DSN=empresa; UID=ana; PWD=x");
    // A refused print dialog prints nothing.
    ImprimirAsientos(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("X"),
                     QStringLiteral("3"), QStringLiteral(" 7"), QStringLiteral("2026"), [] { return false; });
    EXPECT_TRUE(grabador.Impresiones.empty());
    // Blanks around the type and the branch are trimmed and the letter's apostrophe is doubled to
    // 'X'''. Month 3 and entry " 7" become the bare numbers 3 and 7 in the selection.
    ImprimirAsientos(QStringLiteral(" NCPE"), QStringLiteral("0001 "), QStringLiteral("00000010"), QStringLiteral("X'"),
                     QStringLiteral("3"), QStringLiteral(" 7"), QStringLiteral("2026"), [] { return true; });
    ASSERT_EQ(grabador.Impresiones.size(), 1u);
    const prueba::ImpresionGrabada& i = grabador.Impresiones[0];
    EXPECT_EQ(i.Archivo, QStringLiteral("Asientos"));
    EXPECT_EQ(i.Seleccion, QStringLiteral("{MV_ASIENTOS.PERIODO} = '2026' AND {MV_ASIENTOS.TC} = 'NCPE' AND "
                                          "{MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000010' AND "
                                          "{MV_ASIENTOS.LETRA} = 'X''' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
                                          "{MV_ASIENTOS.NUMERO ASIENTO} = 7"));
    EXPECT_EQ(i.Destino, reporte::Reporte().DestinoImpresora);
    EXPECT_EQ(i.Conexion, CadenaDSN);
    EXPECT_EQ(i.Formulas[0], QStringLiteral("EMPRESA = 'Taller ONeil'"));
    EXPECT_EQ(i.Formulas[1], QStringLiteral("ENQUEMONEDA = '1'"));
    // Only the first two formulas are set. The third slot stays empty, and the sort order is a
    // single empty field.
    EXPECT_FALSE(i.Formulas[2].has_value());
    EXPECT_EQ(i.Orden, QStringList{QString()});
    EXPECT_TRUE(grabador.Llamadas.contains(QStringLiteral("Finalizar(10)")));
    // A month or entry number that is not a number never reaches the formula.
    EXPECT_THROW(ImprimirAsientos(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000010"),
                                  QStringLiteral("X"), QStringLiteral("3 OR 1=1"), QStringLiteral("7"),
                                  QStringLiteral("2026"), [] { return true; }),
                 ErrorLibreria);
    // The count stays at one: nothing reaches the recorder when the call throws.
    EXPECT_EQ(grabador.Impresiones.size(), 1u);
}

// With origin type FCC the origin path finds the invoice's own entry, amount 1210. With no origin
// type the entry path finds entry 7. Account 9999 has no rows and finds nothing.
TEST_P(Control, FilaTopePorCadaCamino) {
    const FilaTope o = BuscarFilaTope(Datos(), Vinculo());
    EXPECT_TRUE(o.Hallada);
    EXPECT_TRUE(o.CaminoOrigen);
    EXPECT_EQ(o.CabImporte, Moneda(1210));  // the invoice's own entry
    const FilaTope b = BuscarFilaTope(Datos(), Vinculo(QString()));
    EXPECT_TRUE(b.Hallada);
    EXPECT_FALSE(b.CaminoOrigen);
    EXPECT_EQ(b.NumeroAsiento, QStringLiteral("7"));
    VinculoPagina otro = Vinculo();
    otro.Cuenta = QStringLiteral("9999");
    EXPECT_FALSE(BuscarFilaTope(Datos(), otro).Hallada);
}

TEST_P(Control, ModificacionReemplazaElAsientoEnUnaTransaccion) {
    // The fingerprint is taken first and passed in; the modification goes ahead only while the
    // stored rows still match it.
    const QString huella = HuellaDiferencia(Datos(), QStringLiteral("NCPE"), QStringLiteral("0001"),
                                            QStringLiteral("00000010"), QStringLiteral("X"));
    const ResultadoModificacion r = EjecutarModificacion(Datos(), Vinculo(), true, Script(4), huella);
    ASSERT_TRUE(r.Hecha) << r.Error.toStdString();
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=4"), QStringLiteral("3"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'"), QStringLiteral("3"));
    EXPECT_EQ(V("SELECT IMPORTE FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=1"), QStringLiteral("242"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("0"));  // settled: no application
    // The origin invoice's state goes from the seeded 1, seen in the rejected-statement test, to
    // 0.
    EXPECT_EQ(V("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'"), QStringLiteral("0"));
}

// The batch LoteModificacion describes is, byte for byte, what the
// modification runs once the difference's rows are locked and found
// unchanged.
TEST_P(Control, LaModificacionEjecutaElLoteQueDescribe) {
    const QString huella = HuellaDiferencia(Datos(), QStringLiteral("NCPE"), QStringLiteral("0001"),
                                            QStringLiteral("00000010"), QStringLiteral("X"));
    const QString script = Script(1);
    // The described batch is the deletion statements joined by CR LF, then CR LF, then the script.
    QString esperado = LoteModificacion(Vinculo(), true, script);
    EXPECT_TRUE(esperado.startsWith(BorradoModificacion(Vinculo(), true).join(QStringLiteral("\r\n")) +
                                    QStringLiteral("\r\n") + script));
    QTemporaryDir carpeta;
    const QString traza = carpeta.path() + QStringLiteral("/traza.log");
    // Tracing is on only around this call, so later tests write no trace. The file lives in a
    // temporary folder that is removed along with carpeta.
    qputenv("LUMBRA_SQL_TRACE", traza.toUtf8());
    const ResultadoModificacion r = EjecutarModificacion(Datos(), Vinculo(), true, script, huella);
    qunsetenv("LUMBRA_SQL_TRACE");
    ASSERT_TRUE(r.Hecha) << r.Error.toStdString();
    QFile f(traza);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The trace writes CR and LF as the two-character escapes \r and \n, so a batch takes a single
    // line. The expected text is escaped the same way before the search.
    esperado.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    esperado.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    // The line must be exactly SQL> followed by the whole batch, so any statement added, dropped
    // or reordered fails the match.
    EXPECT_TRUE(lineas.contains(QStringLiteral("SQL> ") + esperado)) << lineas.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Control, SentenciaRechazadaDejaTodoComoEstaba) {
    const QString antes = HuellaDiferencia(Datos(), QStringLiteral("NCPE"), QStringLiteral("0001"),
                                           QStringLiteral("00000010"), QStringLiteral("X"));
    // An insert into a table that does not exist is appended after a CR, so the batch fails at its
    // last step, after the deletions and the script have run.
    const ResultadoModificacion r = EjecutarModificacion(
        Datos(), Vinculo(), true, Script(1, QStringLiteral("\rINSERT INTO NO_EXISTE (X) VALUES (1)")), antes);
    EXPECT_FALSE(r.Hecha);
    EXPECT_FALSE(r.Error.isEmpty());
    // Rollback leaves everything as before: the same fingerprint, the application row still in
    // place and the origin invoice still in state 1.
    EXPECT_EQ(HuellaDiferencia(Datos(), QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000010"),
                               QStringLiteral("X")),
              antes);
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("1"));
    EXPECT_EQ(V("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'"), QStringLiteral("1"));
    // The connection is usable afterwards, outside any transaction.
    EXPECT_TRUE(Datos().Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET Detalle='x' WHERE TC='FCC'")));
}

// Two users modify the same entry: the second saves over rows that changed
// since he loaded them, gets the message, and nothing is written twice.
TEST_P(Control, SegundaModificacionSobreDatosCambiadosSeRechaza) {
    clsDatos otra;
    ConectarOtroUsuario(otra);
    ASSERT_TRUE(otra.Conectado());
    const QString huella = HuellaDiferencia(Datos(), QStringLiteral("NCPE"), QStringLiteral("0001"),
                                            QStringLiteral("00000010"), QStringLiteral("X"));
    const QString script = Script(1);
    ASSERT_TRUE(EjecutarModificacion(Datos(), Vinculo(), true, script, huella).Hecha);
    // The second user passes the fingerprint read before the first save. The rows no longer match
    // it, so the concurrency message comes back.
    const ResultadoModificacion r = EjecutarModificacion(otra, Vinculo(), true, Script(2), huella);
    EXPECT_FALSE(r.Hecha);
    EXPECT_EQ(r.Error, MensajeConcurrencia());
    // There are still three rows, all in the first user's state 1. State 1 keeps its single
    // application row, while state 4 leaves none.
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE'"), QStringLiteral("3"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=1"), QStringLiteral("3"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("1"));
    otra.Desconectar();
}

// Every TEST_P of Control, including the one in the namespace below, runs once for each engine
// from prueba::Motores().
INSTANTIATE_TEST_SUITE_P(Motores, Control, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

}  // namespace

namespace {

// The account-level methods of the difference page class.
TEST_P(Control, ColoresDeNivelDeLaClaseDeDiferencias) {
    const int digitos[] = {1, 1, 1, 2, 3, 4};  // level ends 1, 2, 3, 5, 8, 12
    const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                            "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    // One configuration row is written per level key, before the page object is built.
    for (int i = 0; i < 6; ++i)
        apoyo::Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('%1','%2')")
                            .arg(QString::fromLatin1(claves[i]))
                            .arg(digitos[i]));
    const diferencias::clsCtrlDiff_HTM p;
    struct Caso {
        int largo;
        const char* color;
        int proxima, anterior;
    };
    // Each case gives an account length, its colour, and the next and previous level end. A length
    // of 5, on a level end, gives next 8 and previous 3. Length 0 gives 1 and 0. The last end, 12,
    // gives 12 as next. Length 13, past every level, gives 12 both ways.
    const Caso casos[] = {{0, "#f9aba9", 1, 0}, {1, "#f9aba9", 2, 0},  {2, "#f0aaa8", 3, 1},   {3, "#f0bab7", 5, 2},
                          {5, "#f0cac6", 8, 3}, {8, "#ffcac4", 12, 5}, {12, "#ffcac3", 12, 8}, {13, "#f0cac0", 12, 12}};
    for (const Caso& c : casos) {
        // The account is all ones, so only its length changes between cases.
        const QString cuenta(c.largo, QLatin1Char('1'));
        EXPECT_EQ(p.ObtenerColorNivel(cuenta), QString::fromLatin1(c.color)) << c.largo;
        EXPECT_EQ(p.ObtenerProximaCuenta(cuenta), c.proxima) << c.largo;
        EXPECT_EQ(p.ObtenerAnteriorCuenta(cuenta), c.anterior) << c.largo;
    }
}

}  // namespace
