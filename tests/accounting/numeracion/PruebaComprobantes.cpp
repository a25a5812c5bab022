// Voucher numbers: proposal, verification against the stored vouchers,
// entries of a voucher, validation of a typed number.
#include "accounting/numeracion/Numeracion.h"
#include "tests/accounting/numeracion/ApoyoNumeracion.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Fixture of the voucher-number tests: Libro, Asiento and Id seed rows through Insertar, and
// Proponer calls the proposal routine with fresh outputs.
class Comprobantes : public apoyo::BaseNumeracion {
protected:
    // One book of the type, letter A, branch 1.
    static void Libro(const QString& tc, int ultimo, int desde = 1, int hasta = 99999, int talonario = 1,
                      const QString& externo = QStringLiteral("NULL"), const QString& modifica = QStringLiteral("0"),
                      const QString& vence = QStringLiteral("NULL"), int sucursal = 1) {
        // Only the A_ columns are filled, so the book serves letter A alone. externo, modifica and
        // vence go in unquoted as SQL literals, which is why the defaults are "NULL" and "0" and
        // why a caller wraps a date in T(...).
        Insertar(QStringLiteral("TA_CPTE"), {{"CODIGO", T(tc)},
                                             {"Talonario", QString::number(talonario)},
                                             {"Letras", T(QStringLiteral("A"))},
                                             {"EXTERNO", externo},
                                             {"Modificanumeracion", modifica},
                                             {"A_SUC_DEFAULT", QString::number(sucursal)},
                                             {"A_ULTIMO_NRO", QString::number(ultimo)},
                                             {"A_NRO_DESDE", QString::number(desde)},
                                             {"A_NRO_HASTA", QString::number(hasta)},
                                             {"VenceA", vence}});
    }
    // Branch '0001' and letter A are fixed, and numero goes in as given, so callers pass it
    // zero-padded to eight digits, the same way the proposal builds it.
    static void Asiento(const QString& tc, const QString& numero, int mes = 1, int asiento = 1,
                        const QString& cuenta = QStringLiteral("1.1")) {
        Insertar(QStringLiteral("MV_ASIENTOS"), {{"TC", T(tc)},
                                                 {"SUCURSAL", T(QStringLiteral("0001"))},
                                                 {"NUMERO", T(numero)},
                                                 {"LETRA", T(QStringLiteral("A"))},
                                                 {"MES_OPERATIVO", QString::number(mes)},
                                                 {"[NUMERO ASIENTO]", QString::number(asiento)},
                                                 {"CUENTA", T(cuenta)}});
    }
    // IDCOMPROBANTE is the branch, number and letter run together: "0001" + "00000007" + "A" gives
    // "000100000007A", the layout that the proposal's SUBSTRING queries take apart.
    static void Id(const char* tabla, const QString& tc, const QString& id) {
        Insertar(QString::fromLatin1(tabla), {{"TC", T(tc)}, {"IDCOMPROBANTE", T(id)}});
    }

    // letra starts as "A", the only letter the books from Libro carry, and modifica starts false.
    struct Propuesta {
        QString sucursal, numero, letra = QStringLiteral("A");
        bool modifica = false;
    };
    static Propuesta Proponer(const QString& tc, bool verificar = true) {
        Propuesta p;
        // The last argument false keeps the lookup on the books of the numbering type;
        // TipoDeNumeracion passes true to reach the type's own books.
        Obtener_Nro_Comprobante(tc, p.sucursal, p.numero, p.letra, p.modifica, verificar, QString(), QString(), false);
        return p;
    }
};

// An empty voucher type returns at once: every output keeps what the caller held and no statement
// runs.
TEST_P(Comprobantes, TipoVacioNoTocaNada) {
    Propuesta p{QStringLiteral("s"), QStringLiteral("n"), QStringLiteral("l"), true};
    // Empties the statement trace so the isEmpty check below sees only this call.
    Sentencias();
    Obtener_Nro_Comprobante(QString(), p.sucursal, p.numero, p.letra, p.modifica, true, QString(), QString(), false);
    EXPECT_EQ(p.sucursal, QStringLiteral("s"));
    EXPECT_EQ(p.numero, QStringLiteral("n"));
    EXPECT_EQ(p.letra, QStringLiteral("l"));
    EXPECT_TRUE(p.modifica);
    EXPECT_TRUE(Sentencias().isEmpty());
}

// TCNumeracion returns the type unchanged when no NUM_ row exists. With NUM_NCPE set to "ND   ",
// the input " NCPE " yields the trimmed "ND".
TEST_P(Comprobantes, TipoDeNumeracion) {
    EXPECT_EQ(TCNumeracion(QStringLiteral("NCPE")), QStringLiteral("NCPE"));
    Configurar(QStringLiteral("NUM_NCPE"), QStringLiteral("ND   "));
    EXPECT_EQ(TCNumeracion(QStringLiteral(" NCPE ")), QStringLiteral("ND"));
    // The proposal takes the books of that type, and verifies its own.
    Libro(QStringLiteral("ND"), 33);
    // Emptied here so Ejecutada below looks only at the proposal's statements.
    Sentencias();
    Propuesta p = Proponer(QStringLiteral("NCPE"));
    // The book's A_ULTIMO_NRO is proposed as it stands, padded to eight digits (33 gives
    // "00000033"), and A_SUC_DEFAULT 1 becomes branch "0001".
    EXPECT_EQ(p.numero, QStringLiteral("00000033"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    // The control row that is deleted carries the type that was asked for, NCPE, not the book's
    // type ND.
    EXPECT_TRUE(
        Ejecutada(QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND "
                                 "NUMERO = '00000033' AND LETRA = 'A'")));
    // Its own books when asked.
    Propuesta q;
    // Last argument true: NCPE has no book of its own, so the proposal ends at "1", unpadded.
    Obtener_Nro_Comprobante(QStringLiteral("NCPE"), q.sucursal, q.numero, q.letra, q.modifica, false, QString(),
                            QString(), true);
    EXPECT_EQ(q.numero, QStringLiteral("1"));
}

// The proposed 7 exists in MV_VIAJES, so the routine takes the highest IDCOMPROBANTE with the
// book's branch (characters 1 to 4) and letter (character 13) and adds one. The other branch's 50
// and the other letter's 60 fall outside that MAX, so the result is 8, not 51 or 61.
TEST_P(Comprobantes, ViajeExistenteSeCorrePorEncimaDelMayor) {
    Libro(QStringLiteral("VJ"), 7);
    Id("MV_VIAJES", QStringLiteral("VJ"), QStringLiteral("000100000007A"));
    Id("MV_VIAJES", QStringLiteral("VJ"), QStringLiteral("000200000050A"));  // other branch
    Id("MV_VIAJES", QStringLiteral("VJ"), QStringLiteral("000100000060B"));  // other letter
    Sentencias();
    EXPECT_EQ(Proponer(QStringLiteral("VJ")).numero, QStringLiteral("00000008"));
    const QStringList sql = Sentencias();
    EXPECT_TRUE(sql.contains(
        QStringLiteral("SELECT * From MV_VIAJES  with(nolock)  WHERE TC = 'VJ' AND IDCOMPROBANTE = '000100000007A'")));
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From MV_VIAJES WHERE TC = 'VJ' AND "
                                    "SUBSTRING(IDCOMPROBANTE,1,4)= '0001' AND SUBSTRING(IDCOMPROBANTE,13,1) = 'A'")));
    // A proposal that does not exist stays.
    apoyo::Ejecutar(QStringLiteral("UPDATE TA_CPTE SET A_ULTIMO_NRO = 9"));
    // 9 matches no stored trip, so it is proposed without change.
    EXPECT_EQ(Proponer(QStringLiteral("VJ")).numero, QStringLiteral("00000009"));
}

TEST_P(Comprobantes, ComprobanteDeStockExistente) {
    Libro(QStringLiteral("AJP"), 4);
    Id("MV_STOCK", QStringLiteral("AJP"), QStringLiteral("000100000004A"));
    Id("MV_STOCK", QStringLiteral("AJP"), QStringLiteral("000100000011A"));
    // The lower-case "ajp" still finds the AJP book. The proposed 4 exists and the highest stored
    // stock number is 11, so 12 is proposed.
    EXPECT_EQ(Proponer(QStringLiteral("ajp")).numero, QStringLiteral("00000012"));
}

// For this type the check runs in MV_ASIENTOS. The proposed 5 exists, and the highest NUMERO of
// that type, branch and letter is "00000005" rather than the lower "00000003", so 6 is proposed.
TEST_P(Comprobantes, ConAsientoElMayorDelAsientoManda) {
    Libro(QStringLiteral("NCPE"), 5);
    Asiento(QStringLiteral("NCPE"), QStringLiteral("00000005"));
    Asiento(QStringLiteral("NCPE"), QStringLiteral("00000003"));
    Sentencias();
    EXPECT_EQ(Proponer(QStringLiteral("NCPE")).numero, QStringLiteral("00000006"));
    const QStringList sql = Sentencias();
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'NCPE' AND SUCURSAL = "
                                    "'0001' AND NUMERO = '00000005' AND LETRA = 'A'")));
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = 'NCPE' "
                                    "AND SUCURSAL= '0001' AND LETRA = 'A'")));
    // No control row goes when the number moved on an entry.
    for (const QString& s : sql) EXPECT_FALSE(s.startsWith(QStringLiteral("DELETE"))) << s.toStdString();
}

TEST_P(Comprobantes, CobranzaFPMiraTambienLasVentas) {
    Libro(QStringLiteral("CBFP"), 5);
    Asiento(QStringLiteral("CBFP"), QStringLiteral("00000005"));
    Id("MV_CPTE", QStringLiteral("CBFP"), QStringLiteral("000100000006A"));  // equal to the new number
    // The entries give 6 (the stored 5 plus one), and the sales id holding that same 6 does not
    // push it further.
    EXPECT_EQ(Proponer(QStringLiteral("CBFP")).numero, QStringLiteral("00000006"));
    Id("MV_CPTE", QStringLiteral("CBFP"), QStringLiteral("000100000007A"));  // one above
    // A sales id above the entry result wins: the highest, 7, plus one gives 8.
    EXPECT_EQ(Proponer(QStringLiteral("CBFP")).numero, QStringLiteral("00000008"));
}

// Order numbers are read through C_MV_CPTE with NUMERO < '99999999'. The stored 99999999 is
// therefore skipped, the highest counted is 20, and 21 is proposed.
TEST_P(Comprobantes, OrdenDeCompraNoCuentaEl99999999) {
    Libro(QStringLiteral("OC"), 5);
    auto orden = [](const char* numero) {
        Insertar(QStringLiteral("MV_CPTECPRA"),
                 {{"TC", T(QStringLiteral("OC"))},
                  {"IDCOMPROBANTE", T(QStringLiteral("0001") + QString::fromLatin1(numero) + QStringLiteral("A"))},
                  {"SUCURSAL", T(QStringLiteral("0001"))},
                  {"NUMERO", T(QString::fromLatin1(numero))},
                  {"LETRA", T(QStringLiteral("A"))}});
    };
    orden("00000005");
    orden("00000020");
    orden("99999999");
    Sentencias();
    EXPECT_EQ(Proponer(QStringLiteral("OC")).numero, QStringLiteral("00000021"));
    EXPECT_TRUE(
        Ejecutada(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = 'OC' AND "
                                 "SUCURSAL = '0001' AND NUMERO < '99999999' AND LETRA = 'A' ")));
}

// Proposals with verification delete the matching NCPE control row but leave the FC one in place;
// books and rows all use branch 0001, number 00000005 and letter A.
TEST_P(Comprobantes, FilaDeControlSeBorraSoloParaLosOtrosTipos) {
    auto control = [](const QString& tc) {
        Insertar(QStringLiteral("V_MV_CTROL_CPTE"), {{"TC", T(tc)},
                                                     {"SUCURSAL", T(QStringLiteral("0001"))},
                                                     {"NUMERO", T(QStringLiteral("00000005"))},
                                                     {"LETRA", T(QStringLiteral("A"))}});
    };
    Libro(QStringLiteral("NCPE"), 5);
    Libro(QStringLiteral("FC"), 5);
    control(QStringLiteral("NCPE"));
    control(QStringLiteral("FC"));
    Proponer(QStringLiteral("NCPE"));
    Proponer(QStringLiteral("FC"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'NCPE'")),
              QStringLiteral("0"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'FC'")),
              QStringLiteral("1"));
    // Without the verification nothing is deleted.
    control(QStringLiteral("NCPE"));
    // verificar false skips the deletion, so the NCPE row added again stays.
    Proponer(QStringLiteral("NCPE"), false);
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'NCPE'")),
              QStringLiteral("1"));
}

TEST_P(Comprobantes, ExisteAsientoYSuReferencia) {
    // One entry: month 3, entry number 125, account 2.1.
    Asiento(QStringLiteral("NCPE"), QStringLiteral("00000005"), 3, 125, QStringLiteral("2.1"));
    QString ref = QStringLiteral("sin");
    Sentencias();
    // Type OC returns false without running any statement, as the empty trace shows.
    EXPECT_FALSE(ExisteAsiento(QStringLiteral("OC"), QStringLiteral("0001"), QStringLiteral("00000005"),
                               QStringLiteral("A"), ref, QString(), true));
    EXPECT_TRUE(Sentencias().isEmpty());
    // The last argument false drops the with(nolock) hint from the query.
    EXPECT_TRUE(ExisteAsiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000005"),
                              QStringLiteral("A"), ref, QString(), false));
    // A found entry fills ref with the month padded to two digits and the entry number padded to
    // six: 3 and 125 give "03 - 000125".
    EXPECT_EQ(ref, QStringLiteral("03 - 000125"));
    EXPECT_TRUE(
        Ejecutada(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND "
                                 "NUMERO = '00000005' AND LETRA = 'A'")));
    // A non-empty account adds a CUENTA filter, and 2.1 matches the stored row.
    EXPECT_TRUE(ExisteAsiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000005"),
                              QStringLiteral("A"), ref, QStringLiteral("2.1"), true));
    // An account holding apostrophes is quoted with each one doubled, so the whole text is
    // compared as one value and matches no row.
    EXPECT_FALSE(ExisteAsiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000005"),
                               QStringLiteral("A"), ref, QStringLiteral("1' OR '1'='1"), true));
    EXPECT_TRUE(
        Ejecutada(QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'NCPE' AND SUCURSAL = '0001' "
                                 "AND NUMERO = '00000005' AND LETRA = 'A' AND CUENTA = '1'' OR ''1''=''1'")));
    // Type and letter in lower case still find the row stored as NCPE and A.
    EXPECT_TRUE(ExisteAsiento(QStringLiteral("ncpe"), QStringLiteral("0001"), QStringLiteral("00000005"),
                              QStringLiteral("a"), ref, QString(), true));
}

TEST_P(Comprobantes, ErrorDeLaVerificacionVaAlReportador) {
    Libro(QStringLiteral("VJ"), 7);
    // Without this table the verification query fails.
    apoyo::Ejecutar(QStringLiteral("DROP TABLE MV_VIAJES"));
    // The single queued answer for the report; later ones fall back to the fixture's default.
    respuestasReporte_ = {5};
    const Propuesta p = Proponer(QStringLiteral("VJ"));
    ASSERT_EQ(reportes_.size(), 1);
    EXPECT_EQ(reportes_[0].rutina, QStringLiteral("Obtener_Nro_Comprobante"));
    // After the failed check the proposal keeps the book's 7.
    EXPECT_EQ(p.numero, QStringLiteral("00000007"));
}

// ---- validation of a typed number

struct CasoValidacion {
    const char* nombre;
    const char* numero;
    const char* letra;
    // Date given to the validation; the two cases that set it sit on and just past the book's
    // VenceA.
    const char* fecha;
    bool valido;
    // nullptr expects the message to come back empty. "" instead expects the caller's text
    // followed by the closing line.
    const char* mensaje;  // nullptr: ""
};

// Book NCPE with control 3, numbers 100 to 500 and expiry 30/06/2026. Both bounds are accepted,
// the numbers just outside fail, and the failure texts show the number without leading zeros.
TEST_P(Comprobantes, ValidacionDeUnNumero) {
    Libro(QStringLiteral("NCPE"), 120, 100, 500, 3, QStringLiteral("NULL"), QStringLiteral("0"),
          T(QStringLiteral("30/06/2026")));
    // Closing text expected after each range or date failure.
    const QString cierre =
        QStringLiteral("\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    const CasoValidacion casos[] = {
        {"in range", "00000120", "A", "", true, nullptr},
        {"lower-case letter", "120", "a", "", true, nullptr},
        {"upper bound", "00000500", "A", "", true, nullptr},
        {"lower bound", "00000100", "A", "", true, nullptr},
        {"above", "00000501", "A", "", false,
         "\rEl Número de comprobante (501) no respeta el parametro NRO HASTA del comprobante (500) , Nro de Control: 3"},
        {"below", "00000099", "A", "", false,
         "\rEl Número de comprobante (99) no respeta el parametro NRO DESDE del comprobante (100) , Nro de Control: 3"},
        {"zero", "0", "A", "", false, ""},
        {"not a number", "abc", "A", "", false, ""},
        {"letter Z", "120", "Z", "", false, " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"},
        {"before expiry", "120", "A", "30/06/2026", true, nullptr},
        {"expired", "120", "A", "01/07/2026", false,
         "El rango de numeracion del comprobante NCPE Control nro: 3 se encuenta vencida...! Debe dar de alta un nuevo "
         "talonario para el comprobante NCPE"},
    };
    for (const auto& c : casos) {
        QString letra = QString::fromUtf8(c.letra);
        QString mensaje = QStringLiteral("previo");
        // Reset on every case so the check at the end shows that the validation leaves it
        // unchanged.
        ControlTalonario = 3;  // as the proposal leaves it
        const bool r = ValidaNumeroComprobante(QStringLiteral("NCPE"), QStringLiteral("0001"),
                                               QString::fromUtf8(c.numero), letra, mensaje, QString::fromUtf8(c.fecha));
        EXPECT_EQ(r, c.valido) << c.nombre;
        QString esperado;
        if (c.mensaje) {
            esperado = QString::fromUtf8(c.mensaje);
            // The letter message replaces the caller's text and gets no closing.
            if (!esperado.startsWith(QStringLiteral(" La letra"))) {
                // Range texts are appended to what the caller held.
                if (esperado.startsWith(QLatin1Char('\r')) || esperado.isEmpty())
                    esperado = QStringLiteral("previo") + esperado;
                // Range texts starting with \r, and the empty text of zero or non-numeric input,
                // follow the caller's "previo", while the expiry text replaces it; all of them end
                // with the closing. Zero expects "previo" + cierre, and expired expects the expiry
                // text + cierre.
                esperado += cierre;
            }
        }
        EXPECT_EQ(mensaje, esperado) << c.nombre;
        EXPECT_EQ(ControlTalonario, 3) << c.nombre;
    }
}

// A letter is one letter of the list: "," and "A,B" lie inside the list's
// text but would end up in column names ("A,B_SUC_DEFAULT").
TEST_P(Comprobantes, LetraQueNoEsUnaLetraDeLaListaSeRechazaSinConsultar) {
    // Control 3, range 100 to 500: 120 is in range, so only the letter can fail.
    Libro(QStringLiteral("NCPE"), 120, 100, 500, 3);
    for (const char* l : {",", "A,B", "A,", "AB", "C,E"}) {
        QString letra = QString::fromLatin1(l), mensaje;
        Sentencias();
        EXPECT_FALSE(ValidaNumeroComprobante(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("120"),
                                             letra, mensaje, QString()))
            << l;
        EXPECT_EQ(mensaje, QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M")) << l;
        EXPECT_TRUE(Sentencias().isEmpty()) << l;
    }
    EXPECT_TRUE(reportes_.isEmpty());
}

// The voucher type goes between apostrophes in the book queries: a type
// holding one is looked for as it is and finds no book.
TEST_P(Comprobantes, TipoConApostrofeNoRompeLasConsultasDeLibros) {
    // Only an OC book exists. The type O'C stays inside the quoted literal with its apostrophe, so
    // no query fails and no report is sent.
    Libro(QStringLiteral("OC"), 5);
    NumeroComprobante n;
    n.Letra = QStringLiteral("A");
    n = Obtener_Nro_Comprobante_Contable({QStringLiteral("O'C"), n, QString(), QStringLiteral("1")});
    EXPECT_TRUE(reportes_.isEmpty());
    EXPECT_EQ(n.Numero, QStringLiteral("1"));  // no book of that type
    // Repeated with Sucursal "*0001" and an empty last field; this call also ends without a
    // report.
    n.Sucursal = QStringLiteral("*0001");
    n = Obtener_Nro_Comprobante_Contable({QStringLiteral("O'C"), n, QString(), QString()});
    EXPECT_TRUE(reportes_.isEmpty());
}

TEST_P(Comprobantes, LetraVaciaEsX) {
    // A book with only X_ columns and control 2.
    Insertar(QStringLiteral("TA_CPTE"), {{"CODIGO", T(QStringLiteral("NCPE"))},
                                         {"Talonario", QStringLiteral("2")},
                                         {"X_SUC_DEFAULT", QStringLiteral("1")},
                                         {"X_NRO_DESDE", QStringLiteral("1")},
                                         {"X_NRO_HASTA", QStringLiteral("50")}});
    QString letra, mensaje;
    Sentencias();
    EXPECT_TRUE(ValidaNumeroComprobante(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("7"), letra,
                                        mensaje, QString()));
    // An empty letter is taken as X and written back to the caller.
    EXPECT_EQ(letra, QStringLiteral("X"));
    EXPECT_EQ(mensaje, QString());
    const QStringList sql = Sentencias();
    // Branch "0001" is compared as the number 1 against X_SUC_DEFAULT, and the book is then read
    // again by its Talonario.
    EXPECT_TRUE(sql.contains(
        QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = 'NCPE' and X_SUC_DEFAULT = 1")));
    EXPECT_TRUE(
        sql.contains(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = 'NCPE' and Talonario = 2")));
}

TEST_P(Comprobantes, ExternoONumeracionLibreAceptanCualquierNumero) {
    // EXTERNO 1 lets "0" pass although the range is 1 to 10.
    Libro(QStringLiteral("NCPE"), 1, 1, 10, 1, QStringLiteral("1"));
    QString letra = QStringLiteral("A"), mensaje;
    EXPECT_TRUE(ValidaNumeroComprobante(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("0"), letra,
                                        mensaje, QString()));
    apoyo::Ejecutar(QStringLiteral("DELETE FROM TA_CPTE"));
    // The book of the control number lets the user number freely.
    Libro(QStringLiteral("NCPE"), 1, 0, 0, 4, QStringLiteral("0"), QStringLiteral("1"));
    // Control 4 points at the book with Modificanumeracion 1, so 987654 passes a range of 0 to 0.
    ControlTalonario = 4;
    EXPECT_TRUE(ValidaNumeroComprobante(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("987654"), letra,
                                        mensaje, QString()));
}

TEST_P(Comprobantes, SinLibroDeControlPideConfigurar) {
    QString letra = QStringLiteral("A"), mensaje = QStringLiteral("previo");
    EXPECT_FALSE(ValidaNumeroComprobante(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("5"), letra,
                                         mensaje, QString()));
    // With no book at all, this message replaces the caller's "previo" instead of being appended
    // to it.
    EXPECT_EQ(mensaje, QStringLiteral("Debe configurar la numeracióN de Comprobantes"));
}

TEST_P(Comprobantes, LaPropuestaDejaElLibroParaLaValidacion) {
    // The branch of the typed number has no book of its own: the book of the
    // proposal applies.
    Libro(QStringLiteral("NCPE"), 10, 1, 20, 6);
    const Propuesta p = Proponer(QStringLiteral("NCPE"), false);
    // Even without verification, the proposal sets ControlTalonario to the book's Talonario, 6.
    EXPECT_EQ(ControlTalonario, 6);
    QString letra = p.letra, mensaje;
    EXPECT_FALSE(ValidaNumeroComprobante(QStringLiteral("NCPE"), QStringLiteral("0009"), QStringLiteral("21"), letra,
                                         mensaje, QString()));
    // 21 is checked against that book's upper bound of 20.
    EXPECT_TRUE(mensaje.contains(QStringLiteral("NRO HASTA del comprobante (20) , Nro de Control: 6")));
}

// Runs every Comprobantes test once per engine from prueba::Motores(), named by
// prueba::NombreParametroMotor().
INSTANTIATE_TEST_SUITE_P(Motores, Comprobantes, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
