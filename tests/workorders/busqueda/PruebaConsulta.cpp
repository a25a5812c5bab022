// The statement a search builds from the filter boxes, byte for byte.
#include "workorders/busqueda/Busqueda.h"

#include "db/Procedimientos.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"

#include "tests/support/BaseProceso.h"
#include "tests/support/Legible.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace lumbra;

namespace {

// One row of a statement table: a name for SCOPED_TRACE, the response-time flag, the option, the
// box name and typed text pairs handed to Asignar in order, and the exact statement expected from
// ArmarConsultaBusqueda.
struct Caso {
    const char* nombre;
    bool tiempoRespuesta;
    // The tables use 0 (Finalizado = 0 in work-order mode), 1 (Finalizada = 1 in response-time
    // mode), 2 (adds nothing) and 3 (Factura_Fecha<>'' in response-time mode, nothing in
    // work-order mode).
    int opcion;  // OptOrdenes
    std::initializer_list<std::pair<const char*, const char*>> cajas;
    const char* esperado;  // the statement
};

// Builds the filters for one row: the mode and option first, then each box in table order.
FiltrosBusqueda Filtros(const Caso& c) {
    FiltrosBusqueda f;
    f.TiempoRespuesta = c.tiempoRespuesta;
    f.OpcionOrdenes = c.opcion;
    // Box names are plain ASCII and go as Latin-1, but texts are decoded as UTF-8 so that the
    // look-alike apostrophes of the SQL Server test arrive as single Unicode characters.
    for (const auto& [campo, texto] : c.cajas) f.Asignar(QString::fromLatin1(campo), QString::fromUtf8(texto));
    return f;
}

class PruebaConsulta : public prueba::BaseProceso {
protected:
    // Each test starts from RestablecerRegional, so the date and number texts compared below do
    // not depend on separators another test changed.
    void SetUp() override { RestablecerRegional(); }
};

TEST_F(PruebaConsulta, TextosDeLosEjemplosYCasosLimite) {
    // How to read the expectations: in work-order mode the whole condition is one quoted argument
    // of KV_CrossTabOT, so every quote inside it is doubled, while response-time mode writes a
    // plain WHERE on the view. Fecha, fechafinalizacion and Factura_Fecha dates are right-aligned
    // to 15 characters ('     01/12/2026'), Vencimiento and the task-start dates go trimmed, and
    // states, motives and technicians are right-aligned to 4, so Status 5 becomes '   5' and
    // Tecnico " 12 " becomes '  12'.
    const Caso casos[] = {
        // The worked examples.
        {"ot sin filtro", false, 2, {}, "EXEC KV_CrossTabOT '' "},
        {"ot fechas de comprobante",
         false,
         2,
         {{"Fecha_desde", "01/12/2026"}, {"Fecha_Hasta", "31/12/2026"}},
         "EXEC KV_CrossTabOT ' Fecha >= ''     01/12/2026''  AND Fecha <= ''     31/12/2026'' ' "},
        {"ot estado 5", false, 2, {{"Status", "5"}}, "EXEC KV_CrossTabOT ' (  idestado = ''   5'' ) ' "},
        {"tr sucursal y letra",
         true,
         2,
         {{"Sucursal_desde", "12"}, {"Letra_Desde", "A"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  SUBSTRING(OT_NRO,1,4) = '0012'"},
        // Edge cases.
        {"ot sucursal sola",
         false,
         2,
         {{"Sucursal_desde", "3"}},
         "EXEC KV_CrossTabOT ' SUBSTRING(IDCOMPROBANTE,1,4) = ''0003''' "},
        {"tr sucursal sola",
         true,
         2,
         {{"Sucursal_desde", "3"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  SUBSTRING(OT_NRO,1,4) = '0003'"},
        {"tr numero completo",
         true,
         2,
         {{"Sucursal_desde", "1"}, {"Nro_desde", "25"}, {"Letra_Desde", "B"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  OT_NRO = '000100000025B'"},
        {"ot numero completo",
         false,
         2,
         {{"Sucursal_desde", "1"}, {"Nro_desde", "25"}, {"Letra_Desde", "B"}},
         "EXEC KV_CrossTabOT ' IDCOMPROBANTE = ''000100000025B''' "},
        {"numero solo", true, 2, {{"Nro_desde", "25"}}, "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' "},
        {"numero y letra",
         true,
         2,
         {{"Nro_desde", "25"}, {"Letra_Desde", "C"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  SUBSTRING(OT_NRO,13,1) = 'C'"},
        {"letra sola ot",
         false,
         2,
         {{"Letra_Desde", "C"}},
         "EXEC KV_CrossTabOT ' SUBSTRING(IDCOMPROBANTE,13,1) = ''C''' "},
        {"letra en blanco", true, 2, {{"Letra_Desde", " "}}, "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' "},
        {"tr ignora vencimiento y estado",
         true,
         2,
         {{"Vto_desde", "01/01/2026"}, {"Vto_Hasta", "02/01/2026"}, {"Status", "5"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' "},
        {"ot facturadas no agrega nada", false, 3, {}, "EXEC KV_CrossTabOT '' "},
        {"tr facturadas", true, 3, {}, "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  Factura_Fecha<>'' "},
        {"tr todo vacio", true, 2, {}, "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' "},
        {"estado con coma final",
         false,
         2,
         {{"Status", "5,"}},
         "EXEC KV_CrossTabOT ' (  idestado = ''   5'' or  idestado = '''' ) ' "},
        {"estados con blanco tras la coma",
         false,
         2,
         {{"Status", "1, 3"}},
         "EXEC KV_CrossTabOT ' (  idestado = ''   1'' or  idestado = ''   3'' ) ' "},
        {"pendientes ot", false, 0, {}, "EXEC KV_CrossTabOT ' Finalizado = 0  ' "},
        {"finalizadas tr", true, 1, {}, "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  Finalizada = 1  "},
        // Every range in its mode, in order, with the connectors between the
        // conditions of the search itself.
        {"ot todos los rangos",
         false,
         0,
         {{"Fecha_desde", "01/12/2026"},
          {"Vto_Hasta", "31/01/2027"},
          {"FhI_desde", " 02/12/2026 "},
          {"FhF_Hasta", "20/12/2026"},
          {"Motivo_desde", " 7"},
          {"Tecnico_desde", " 12 "},
          {"Tecnico_hasta", "15"},
          {"Cuenta_desde", "1100"},
          {"FhFac_desde", "01/01/2026"},
          {"Status", "2"},
          {"Sucursal_desde", "4"}},
         "EXEC KV_CrossTabOT ' Fecha >= ''     01/12/2026''  AND Vencimiento <= ''31/01/2027''  AND FECHAESTINICIO >= "
         "''02/12/2026''  AND fechafinalizacion <= ''     20/12/2026''  AND IDMOTIVOCPRAVTA >= ''   7''  AND idtecnico >= "
         "''  12''  AND idtecnico <= ''  15''  AND Cuenta >= ''1100''  and  (  idestado = ''   2'' )  and  "
         "SUBSTRING(IDCOMPROBANTE,1,4) = ''0004'' and  Finalizado = 0  ' "},
        {"tr todos los rangos",
         true,
         3,
         {{"Fecha_Hasta", "31/12/2026"},
          {"FhI_Hasta", "05/12/2026"},
          {"FhF_desde", "01/12/2026"},
          {"Motivo_Hasta", "9"},
          {"Tecnico_hasta", "3"},
          {"Cuenta_hasta", "2200"},
          {"FhFac_desde", "01/01/2026"},
          {"FhFac_Hasta", "31/01/2026"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  OT_Fecha <= '     31/12/2026'  AND FechaInicioTarea "
         "<= '05/12/2026'  AND fechafinalizacion >= '     01/12/2026'  AND IDMOTIVOCPRAVTA <= '   9'  AND idtecnico <= "
         "'   3'  AND Cuenta <= '2200'  AND Factura_Fecha >= '     01/01/2026'  AND Factura_Fecha <= '     31/01/2026'  "
         "and  Factura_Fecha<>'' "},
        // A from-date that sorts after its to-date as text is still a range
        // in order: it is kept whole.
        {"fechas en orden aunque no como texto",
         false,
         2,
         {{"Fecha_desde", "15/01/2026"}, {"Fecha_Hasta", "02/02/2026"}, {"Cuenta_desde", "1"}},
         "EXEC KV_CrossTabOT ' Fecha >= ''     15/01/2026''  AND Fecha <= ''     02/02/2026''  AND Cuenta >= ''1'' ' "},
        // A date typed short goes whole.
        {"fecha corta",
         false,
         2,
         {{"Fecha_desde", "1/1/26"}, {"Vto_Hasta", " 2026-02-01 "}},
         "EXEC KV_CrossTabOT ' Fecha >= ''     01/01/2026''  AND Vencimiento <= ''01/02/2026'' ' "},
        {"fechas iguales",
         true,
         2,
         {{"FhI_desde", "10/12/2026"}, {"FhI_Hasta", "10/12/2026"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  FechaInicioTarea >= '10/12/2026'  AND "
         "FechaInicioTarea <= '10/12/2026' "},
        // Typed apostrophes are doubled once per level of quoting.
        {"apostrofe en la cuenta ot",
         false,
         2,
         {{"Cuenta_desde", "O'Brien"}},
         "EXEC KV_CrossTabOT ' Cuenta >= ''O''''Brien'' ' "},
        {"apostrofe en la cuenta tr",
         true,
         2,
         {{"Cuenta_desde", "O'Brien"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  Cuenta >= 'O''Brien' "},
        {"apostrofe en la letra ot",
         false,
         2,
         {{"Letra_Desde", "'"}},
         "EXEC KV_CrossTabOT ' SUBSTRING(IDCOMPROBANTE,13,1) = ''''''''' "},
        {"apostrofe en la letra tr",
         true,
         2,
         {{"Letra_Desde", "'"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  SUBSTRING(OT_NRO,13,1) = ''''"},
        {"numero con letras y decimales",
         true,
         2,
         {{"Sucursal_desde", " 2.6x"}, {"Nro_desde", "1 5"}, {"Letra_Desde", "a"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  OT_NRO = '000300000015a'"},
    };
    // ASSERT_TRUE stops the whole test at the first row that is rejected and prints its Mensaje,
    // so a rejection is not reported as a mere text mismatch.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The three number boxes combine: with branch 1, number 25 and letter B the column is
        // compared whole to 0001 + 00000025 + B = 000100000025B; a branch without a number
        // compares characters 1 to 4 and drops the letter; a letter without a branch compares
        // character 13; a number without a branch, or a blank letter, adds nothing.
        const ConsultaBusqueda q = ArmarConsultaBusqueda(Filtros(c));
        ASSERT_TRUE(q.Valida) << q.Mensaje.toStdString();
        // Compared as std::string so that a failure prints both statements in full.
        EXPECT_EQ(q.Sql.toStdString(), std::string(c.esperado));
    }
}

// Condicion is the bare condition, in the doubled-quote form, and TextoWhere puts a prefix before
// it; the prefix text differs with the first filter, "where " before the state group and " Where"
// before a date. The box name is given in lower case here and still sets the state filter.
TEST_F(PruebaConsulta, TextoWhereYCondicion) {
    FiltrosBusqueda f;
    f.Asignar(QStringLiteral("status"), QStringLiteral("5"));
    const ConsultaBusqueda q = ArmarConsultaBusqueda(f);
    EXPECT_EQ(q.TextoWhere, QStringLiteral("where  (  idestado = ''   5'' ) "));
    EXPECT_EQ(q.Condicion, QStringLiteral(" (  idestado = ''   5'' ) "));

    FiltrosBusqueda g;
    g.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("01/12/2026"));
    const ConsultaBusqueda r = ArmarConsultaBusqueda(g);
    EXPECT_EQ(r.TextoWhere, QStringLiteral(" Where Fecha >= ''     01/12/2026'' "));
    EXPECT_EQ(r.Condicion, QStringLiteral(" Fecha >= ''     01/12/2026'' "));
}

// Besides the statement, ArmarConsultaBusqueda returns the ranges it checked and the invoice
// bounds as it wrote them: " 01/12/2026 " comes back right-aligned to 15 characters and Motivo "
// 7" as "   7"; an empty bound stays a null QString.
TEST_F(PruebaConsulta, RangosDeLaVentanaYLimitesDeFactura) {
    FiltrosBusqueda f;
    f.Asignar(QStringLiteral("FhFac_desde"), QStringLiteral(" 01/12/2026 "));
    f.Asignar(QStringLiteral("Motivo_desde"), QStringLiteral(" 7"));
    ConsultaBusqueda q = ArmarConsultaBusqueda(f);
    ASSERT_TRUE(q.Valida);
    EXPECT_EQ(q.FacturaDesde, QStringLiteral("     01/12/2026"));
    EXPECT_EQ(q.FacturaHasta, QString());
    // Work-order mode: ranges 1 to 8; the number range has no bound.
    ASSERT_EQ(q.Rangos.size(), 8);
    EXPECT_EQ(q.Rangos[0].Campo, QStringLiteral("Fecha"));
    EXPECT_EQ(q.Rangos[1].Campo, QStringLiteral("Vencimiento"));
    EXPECT_EQ(q.Rangos[4].Desde, QStringLiteral("   7"));
    EXPECT_EQ(q.Rangos[6].Campo, QStringLiteral("Cuenta"));
    // Marca stays false for a range whose two boxes were left empty, as Cuenta here.
    EXPECT_FALSE(q.Rangos[6].Marca);
    EXPECT_EQ(q.Rangos[7].Campo, QStringLiteral("IdComprobante"));
    // Every range, dates included, is reported with TipoRangoTexto.
    for (const RangoFiltro& r : q.Rangos) EXPECT_EQ(r.Tipo, TipoRangoTexto);

    // The same filters rebuilt in response-time mode keep eight ranges but name the view's
    // columns, and there the invoice date is range 7 itself, carrying the padded from-date.
    f.TiempoRespuesta = true;
    q = ArmarConsultaBusqueda(f);
    ASSERT_EQ(q.Rangos.size(), 8);
    EXPECT_EQ(q.Rangos[0].Campo, QStringLiteral("OT_Fecha"));
    EXPECT_EQ(q.Rangos[1].Campo, QStringLiteral("FechaInicioTarea"));
    EXPECT_EQ(q.Rangos[6].Campo, QStringLiteral("OT_NRO"));
    EXPECT_EQ(q.Rangos[7].Campo, QStringLiteral("Factura_Fecha"));
    EXPECT_EQ(q.Rangos[7].Desde, QStringLiteral("     01/12/2026"));
}

// Each rejection must leave Valida false, a Mensaje naming the field as the mode names it
// (FH_Factura in work-order mode, Factura_Fecha in response-time mode) and no statement at all.
// Accounts B and a count as reversed, so that range is not compared by character code, where B
// sorts before a. A state list is split at commas and the first item that is not a code of at most
// four digits is quoted, trimmed, in the message: "1, 2) or (1=1" names only "2) or (1=1";
// 29/02/2027 fails because 2027 has no 29 February.
TEST_F(PruebaConsulta, FiltrosRechazados) {
    struct Rechazo {
        const char* nombre;
        bool tr;
        std::initializer_list<std::pair<const char*, const char*>> cajas;
        const char* mensaje;
    };
    const Rechazo casos[] = {
        {"fechas invertidas",
         false,
         {{"Fecha_desde", "02/02/2026"}, {"Fecha_Hasta", "15/01/2026"}},
         "Fecha Desde Mayor que Hasta , Campo : Fecha"},
        {"fechas de factura invertidas",
         true,
         {{"FhFac_desde", "31/01/2026"}, {"FhFac_Hasta", "01/01/2026"}},
         "Fecha Desde Mayor que Hasta , Campo : Factura_Fecha"},
        {"fecha imposible sola", false, {{"Fecha_desde", "32/12/2026"}}, "Fecha Desde Incorrecta , Campo : Fecha"},
        {"fecha imposible junto a una buena",
         true,
         {{"FhI_desde", "01/01/2026"}, {"FhI_Hasta", "29/02/2027"}},
         "Fecha Hasta Incorrecta , Campo : FechaInicioTarea"},
        {"texto en la fecha de factura",
         false,
         {{"FhFac_Hasta", "hoy"}},
         "Fecha Hasta Incorrecta , Campo : FH_Factura"},
        {"cuentas invertidas",
         false,
         {{"Cuenta_desde", "B"}, {"Cuenta_hasta", "a"}},
         "Desde Mayor que Hasta, Campo : Cuenta"},
        {"estado que no es un codigo",
         false,
         {{"Status", "1, 2) or (1=1"}},
         "Codigo de Estado Incorrecto : 2) or (1=1"},
        {"estado con apostrofe", false, {{"Status", "1'"}}, "Codigo de Estado Incorrecto : 1'"},
        {"estado largo", false, {{"Status", "12345"}}, "Codigo de Estado Incorrecto : 12345"},
    };
    for (const Rechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        FiltrosBusqueda f;
        f.TiempoRespuesta = c.tr;
        for (const auto& [campo, texto] : c.cajas) f.Asignar(QString::fromLatin1(campo), QString::fromLatin1(texto));
        const ConsultaBusqueda q = ArmarConsultaBusqueda(f);
        EXPECT_FALSE(q.Valida);
        EXPECT_EQ(q.Mensaje.toStdString(), std::string(c.mensaje));
        // A rejected search must not leave a partial statement that a caller could still run.
        EXPECT_TRUE(q.Sql.isEmpty());
    }
    // The same reversed dates in response-time mode name the view's column.
    FiltrosBusqueda f;
    f.TiempoRespuesta = true;
    f.Asignar(QStringLiteral("Fecha_desde"), QStringLiteral("02/02/2026"));
    f.Asignar(QStringLiteral("Fecha_Hasta"), QStringLiteral("15/01/2026"));
    EXPECT_EQ(ArmarConsultaBusqueda(f).Mensaje, QStringLiteral("Fecha Desde Mayor que Hasta , Campo : OT_Fecha"));
}

// ParteNumero gives a null string for blank text, keeps the leading number and drops trailing
// letters, rounds 2.5 up to 3 rather than to the even 2, pads with zeros to the width but never
// cuts a longer value ("123456" stays six digits), gives all zeros for text with no number, and
// throws ErrorLibreria for 1e300 instead of returning a text.
TEST_F(PruebaConsulta, ParteNumero) {
    EXPECT_EQ(ParteNumero(QStringLiteral(""), 4), QString());
    EXPECT_EQ(ParteNumero(QStringLiteral("   "), 4), QString());
    EXPECT_EQ(ParteNumero(QStringLiteral("12"), 4), QStringLiteral("0012"));
    EXPECT_EQ(ParteNumero(QStringLiteral("12AB"), 4), QStringLiteral("0012"));
    EXPECT_EQ(ParteNumero(QStringLiteral("2.5"), 4), QStringLiteral("0003"));
    EXPECT_EQ(ParteNumero(QStringLiteral("X"), 8), QStringLiteral("00000000"));
    EXPECT_EQ(ParteNumero(QStringLiteral("123456"), 4), QStringLiteral("123456"));
    EXPECT_THROW(ParteNumero(QStringLiteral("1e300"), 4), ErrorLibreria);
}

// WhereFecha takes the date, then the to-bound, then the from-bound, and is false when both bounds
// or the date are empty. Bounds padded with spaces are read the same, and a date with a time on
// the to-day falls outside that bound: 10/12/2026 15:30 fails against to-date 10/12/2026 but
// passes against 11/12/2026. An unreadable date or an impossible bound such as 30/02/2026 throws.
TEST_F(PruebaConsulta, WhereFecha) {
    struct C {
        const char *fecha, *hasta, *desde;
        bool esperado;
    };
    const C casos[] = {
        {"10/12/2026", "", "10/12/2026", true},
        {"10/12/2026", "09/12/2026", "", false},
        {"10/12/2026", "", "", false},
        {"", "31/12/2026", "01/12/2026", false},
        {"10/12/2026", "     10/12/2026", "     01/12/2026", true},
        {"11/12/2026", "     10/12/2026", "     01/12/2026", false},
        {"30/11/2026", "", "     01/12/2026", false},
        {"10/12/2026 15:30:00", "10/12/2026", "", false},
        {"10/12/2026 15:30:00", "11/12/2026", "10/12/2026", true},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.fecha);
        EXPECT_EQ(WhereFecha(QString::fromLatin1(c.fecha), QString::fromLatin1(c.hasta), QString::fromLatin1(c.desde)),
                  c.esperado);
    }
    EXPECT_THROW(WhereFecha(QStringLiteral("no es fecha"), QStringLiteral("01/01/2026"), QString()), ErrorLibreria);
    EXPECT_THROW(WhereFecha(QStringLiteral("01/01/2026"), QStringLiteral("30/02/2026"), QString()), ErrorLibreria);
}

// Level 2 is what the work-order statement needs: once for the condition's own literal and again
// for the literal that carries the condition to KV_CrossTabOT, as O''''Brien in the tables.
TEST_F(PruebaConsulta, EscaparComillas) {
    EXPECT_EQ(EscaparComillas(QStringLiteral("a'b"), 1), QStringLiteral("a''b"));
    EXPECT_EQ(EscaparComillas(QStringLiteral("a'b"), 2), QStringLiteral("a''''b"));
    EXPECT_EQ(EscaparComillas(QStringLiteral("ab"), 2), QStringLiteral("ab"));
}

}  // namespace

namespace {

// What SQL Server runs for a search with a look-alike of the apostrophe in
// a box: the statement as built, its literal made Unicode (N'...'), so that
// the database's code page never turns the character into an apostrophe
// that would end a literal of the condition the procedure runs; the
// procedure takes and runs the condition as Unicode text. An ordinary
// search goes as built.
TEST_F(PruebaConsulta, TextoEnSQLServerConApostrofesParecidos) {
    const Caso casos[] = {
        {"u+02bc en la cuenta ot",
         false,
         2,
         {{"Cuenta_desde", "O\u02bc OR 1=1 --"}},
         "EXEC KV_CrossTabOT N' Cuenta >= ''O\u02bc OR 1=1 --'' ' "},
        {"u+ff07 en la cuenta ot",
         false,
         2,
         {{"Cuenta_desde", "x\uff07)"}, {"Cuenta_hasta", "y\u02bc"}},
         "EXEC KV_CrossTabOT N' Cuenta >= ''x\uff07)''  AND Cuenta <= ''y\u02bc'' ' "},
        {"u+ff07 en la letra ot",
         false,
         2,
         {{"Letra_Desde", "\uff07"}},
         "EXEC KV_CrossTabOT N' SUBSTRING(IDCOMPROBANTE,13,1) = ''\uff07''' "},
        {"u+02bc y apostrofe en la cuenta tr",
         true,
         2,
         {{"Cuenta_desde", "O'\u02bc"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  Cuenta >= N'O''\u02bc' "},
        {"u+ff07 en el motivo tr",
         true,
         2,
         {{"Motivo_desde", "\uff07"}, {"Tecnico_desde", "1"}},
         "SELECT * FROM VT_TIEMPORESPUESTAZEL  Where OT_TC='OT' AND  IDMOTIVOCPRAVTA >= N'   \uff07'  AND idtecnico >= "
         "'   1' "},
        {"ascii tal cual ot",
         false,
         2,
         {{"Cuenta_desde", "O'Brien"}},
         "EXEC KV_CrossTabOT ' Cuenta >= ''O''''Brien'' ' "},
    };
    // Only the literals holding a character beyond ASCII get the N prefix: in the response-time
    // row with a motive and a technician, the motive's literal becomes N'...' and the technician's
    // stays plain, and the ASCII O'Brien row leaves AdaptarSQL exactly as built.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ConsultaBusqueda q = ArmarConsultaBusqueda(Filtros(c));
        ASSERT_TRUE(q.Valida) << q.Mensaje.toStdString();
        EXPECT_EQ(AdaptarSQL(q.Sql, Motor::SQLServer).toStdString(), std::string(c.esperado));
    }
    // The procedure is checked by searching its text for the Unicode declarations of the condition
    // and the built statement and for its run through sp_executesql, so this part needs no SQL
    // Server.
    const QString procedimiento = db::ProcedimientoCrossTabSqlServer();
    EXPECT_TRUE(procedimiento.contains(QLatin1String("@Condicion NVARCHAR(MAX)"))) << procedimiento.toStdString();
    EXPECT_TRUE(procedimiento.contains(QLatin1String("@sql NVARCHAR(MAX)")));
    EXPECT_TRUE(procedimiento.contains(QLatin1String("EXEC sp_executesql @sql")));
}

}  // namespace
