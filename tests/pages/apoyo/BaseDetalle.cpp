/*
 * Builds the company database the voucher page tests read. ConectarDatos closes any earlier
 * connection of the process-wide data object and connects it to a new database with the schema.
 * Insertar then writes one row with a prepared INSERT, adapting table and column names and, on
 * SQLite, date values to the engine. CargarComprobantes fills settings and code tables, then four
 * vouchers with their lines, applications, entries and action history, all through Insertar.
 * ConectarConComprobantes runs both in order, optionally setting the work folder variable first,
 * and inserts nothing when connecting failed fatally.
 */
#include "tests/pages/apoyo/BaseDetalle.h"

#include "db/Esquema.h"
#include "tests/support/BaseConEsquema.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using lumbra::clsDatos;
using lumbra::Motor;

namespace prueba_paginas {

namespace {

// A table or column name as the schema writes it: lower case on PostgreSQL,
// a bracketed name quoted.
QString Ident(const QString& nombre, Motor motor) {
    QString n = nombre;
    const bool corchetes = n.startsWith(QLatin1Char('['));
    // A bracketed name loses its first and last characters: "[DEBE-HABER]" becomes DEBE-HABER, and
    // debe-haber on PostgreSQL, returned in double quotes; "MV_CPTE" on PostgreSQL becomes
    // mv_cpte, unquoted.
    if (corchetes) n = n.mid(1, n.size() - 2);
    if (motor == Motor::PostgreSQL) n = n.toLower();
    return corchetes ? QLatin1Char('"') + n + QLatin1Char('"') : n;
}

}  // namespace

void ConectarDatos(Motor motor) {
    QSqlDatabase::contains(QString());
    // A connection left by an earlier test is closed before the schema database is connected.
    if (lumbra::Datos().Conectado()) lumbra::Datos().Desconectar();
    prueba::ConectarBaseConEsquema(lumbra::Datos(), motor);
}

void Insertar(clsDatos& d, const QString& tabla, const Fila& fila) {
    // The engine is read from the connection, so names and dates follow whatever d is connected
    // to.
    const Motor motor = d.MotorActual();
    QStringList nombres, marcas;
    // Names and placeholders are built in the row's order, and the second loop binds values in
    // that same order, so the nth ? gets the nth value: TA_CONFIGURACION with CLAVE and VALOR
    // gives "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)", written ta_configuracion
    // (clave, valor) on PostgreSQL.
    for (const auto& [c, v] : fila) {
        nombres << Ident(c, motor);
        marcas << QStringLiteral("?");
    }
    QSqlQuery q(d.BaseQt());
    const QString sql = QStringLiteral("INSERT INTO ") + Ident(tabla, motor) + QStringLiteral(" (") +
                        nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
    // A failed ASSERT returns from Insertar only; the caller goes on with its next statement.
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const auto& [c, v] : fila) {
        // SQLite keeps dates as the schema's "yyyy-MM-dd hh:mm:ss" text.
        if (motor == Motor::SQLite && v.typeId() == QMetaType::QDateTime)
            q.addBindValue(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        else
            q.addBindValue(v);
    }
    ASSERT_TRUE(q.exec()) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
}

namespace {

// Rows of a code and a description, in the columns named.
void InsertarCodigos(clsDatos& d, const QString& tabla, const QString& codigo, const QString& descripcion,
                     const QList<QPair<QString, QString>>& filas) {
    // Each pair becomes a row of two columns, the code in `codigo` and the text in `descripcion`.
    for (const auto& [c, n] : filas) Insertar(d, tabla, {{codigo, c}, {descripcion, n}});
}

QVariant FechaHora(int a, int m, int d, int h = 0, int n = 0, int s = 0) {
    // Unlike F, this takes seconds; the QDateTime it returns is what Insertar turns into text on
    // SQLite.
    return QDateTime(QDate(a, m, d), QTime(h, n, s));
}
// Every amount goes through a double, so N(1000) binds as a floating value rather than an integer.
QVariant N(double v) { return v; }
// A null QVariant, the value the rows below use for an empty column.
const QVariant Nulo;

// A header row of a sale with every amount column present.
Fila CabeceraVenta(const QString& tc, const QString& id, const QVariant& complemento) {
    // The id is four branch characters, eight number characters and a letter: "000100001234A"
    // gives SUCURSAL "0001", NUMERO "00001234" and LETRA "   A", the letter padded to four
    // characters with blanks.
    return {{"TC", tc},
            {"IDCOMPROBANTE", id},
            {"IDCOMPLEMENTO", complemento},
            {"SUCURSAL", id.mid(0, 4)},
            {"NUMERO", id.mid(4, 8)},
            {"LETRA", QStringLiteral("   ") + id.mid(12, 1)}};
}

// The key of a line of voucher `id` of type `tc`; of a sale's, with its
// complement.
Fila ClaveDe(const char* tc, const char* id) { return {{"TC", tc}, {"IDCOMPROBANTE", id}}; }
Fila LineaDe(const char* tc, const char* id, int complemento) {
    // Sale line tables take the complement in their key; the purchase line tables below use
    // ClaveDe alone.
    return ClaveDe(tc, id) + Fila{{"IDCOMPLEMENTO", complemento}};
}

// A voucher as the application rows name it: type, branch, number, letter.
struct Cpte {
    const char* tc;
    const char* sucursal;
    const char* numero;
    const char* letra;
    // {"  CB", "0001", "00000077", "X"} gives the id "000100000077X" and the letter "   X".
    QString Id() const { return QString::fromLatin1(sucursal) + numero + letra; }
    QString Letra() const { return QStringLiteral("   ") + letra; }
};

// `cpte` applies `origen`; a printed application names the applying voucher
// as the one to print.
Fila Aplicacion(const Cpte& cpte, const Cpte& origen, double importe, bool impresa) {
    // With impresa false both print columns are NULL, as in the invoice's application of the
    // delivery note.
    return {{"TC", cpte.tc},
            {"SUCURSAL", cpte.sucursal},
            {"NUMERO", cpte.numero},
            {"LETRA", cpte.Letra()},
            {"IDCOMPROBANTE", cpte.Id()},
            {"TCO_ORIGEN", origen.tc},
            {"SUCURSAL_ORIGEN", origen.sucursal},
            {"NUMERO_ORIGEN", origen.numero},
            {"LETRA_ORIGEN", origen.Letra()},
            {"IDCOMPROBANTE_ORIGEN", origen.Id()},
            {"IMPORTE", N(importe)},
            {"TC_PRINT", impresa ? QVariant(cpte.tc) : Nulo},
            {"IDCOMPROBANTE_PRINT", impresa ? QVariant(cpte.Id()) : Nulo}};
}

// One line of a voucher's action history.
void Accion(clsDatos& d, const char* tc, const char* id, int complemento, const char* tipo, const QVariant& cuando,
            const char* usuario, const char* pc, const QVariant& usuarioSistema) {
    // The row's key is the voucher's type, id and complement, so each complement keeps its own
    // history.
    Insertar(d, "MV_CPTEACCIONES",
             LineaDe(tc, id, complemento) + Fila{{"TIPO_ACCION", tipo},
                                                 {"FECHAHORA", cuando},
                                                 {"USUARIO", usuario},
                                                 {"PC", pc},
                                                 {"SYSTEMUSER", usuarioSistema}});
}

}  // namespace

void CargarComprobantes(clsDatos& d) {
    // Code tables are filled before the vouchers that name their codes; codes are right-aligned
    // with leading blanks, as "  FC" and "   1".
    Insertar(d, "TA_CONFIGURACION", {{"CLAVE", "NOMBRE"}, {"VALOR", QStringLiteral("Lumbra & Hijos S.A.")}});
    InsertarCodigos(d, "TA_COMPROBANTES", "CODIGO", "DESCRIPCION",
                    {{"  FC", "Factura"},
                     {"  OC", "Orden de Compra"},
                     {"  CB", "Recibo"},
                     {"  PR", "Presupuesto"},
                     {"  OT", "Orden de Trabajo"}});
    Insertar(d, "TA_MONEDAS", {{"Codigo", "   1"}, {"Descripcion", "Pesos"}});
    Insertar(d, "TA_UNIDADNEGOCIO", {{"CODIGO", "   1"}, {"DESCRIPCION", "Casa Central"}});
    Insertar(d, "TA_VENDEDORES", {{"IDVENDEDOR", "   2"}, {"NOMBRE", QStringLiteral("Carlos Gómez")}});
    Insertar(d, "TA_CPRA_VTA", {{"IdCond_Cpra_Vta", "   1"}, {"Descripcion", "Contado"}});
    Insertar(d, "MA_CUENTASADIC", {{"CODIGO", "C001"}, {"contacto", "Ana <ventas>"}});
    // The cash account's description "  Caja  " carries blanks on both sides.
    InsertarCodigos(d, "MA_CUENTAS", "Codigo", "Descripcion",
                    {{"1.3.01", "Deudores por Ventas"},
                     {"1.1.01", "  Caja  "},
                     {"1.1.05", "Tarjeta Visa"},
                     {"2.1.01", "Valores a depositar"}});

    // ---- Sale FC 0001 00001234 A, complements 0 and 1
    for (int comp : {0, 1})
        Insertar(d, "MV_CPTE",
                 CabeceraVenta("  FC", "000100001234A", comp) + Fila{{"NOMBRE", QStringLiteral("Pérez <Juan> & Cía")},
                                                                     {"DOMICILIO", "Av. Mayo 100"},
                                                                     {"LOCALIDAD", "Rosario"},
                                                                     {"CUENTA", "C001"},
                                                                     {"CODIGOPOSTAL", "2000"},
                                                                     {"FECHA", FechaHora(2026, 3, 5, 10, 30)},
                                                                     {"OBSERVACIONES", Nulo},
                                                                     {"COMENTARIOS", "Entregar 'ya'"},
                                                                     {"TELEFONO", "341-555"},
                                                                     {"MATRICULA", "AB 123 CD"},
                                                                     {"MODELO", "Hilux"},
                                                                     {"SERIE", "S-9"},
                                                                     {"FECHAESTINICIO", FechaHora(2026, 3, 6)},
                                                                     {"FECHAESTFIN", Nulo},
                                                                     {"UNEGOCIO", "   1"},
                                                                     {"IDVENDEDOR", "   2"},
                                                                     {"IDCOND_CPRA_VTA", "   1"},
                                                                     {"ANULADA", 1},
                                                                     {"IMPORTE", N(1097.5)},
                                                                     {"COTIZACION", N(1)},
                                                                     {"IMPORTE_S_IVA", N(1000)},
                                                                     {"PORCDESCUENTO1", N(10)},
                                                                     {"IMPDESCUENTO1", N(100)},
                                                                     {"PORCDESCUENTO4", N(5)},
                                                                     {"IMPDESCUENTO4", N(12.5)},
                                                                     {"IMPORTEIMPUESTOSINTERNOS", N(5)},
                                                                     {"ALICIVA", N(21)},
                                                                     {"ALICIVA2", N(10.5)},
                                                                     {"IMPORTEIVA", N(189)},
                                                                     {"IMPORTEIVA2", N(0)},
                                                                     {"ALICIVAREC", N(0)},
                                                                     {"IMPORTEIVAREC", N(0)},
                                                                     {"MONEDA", "   1"},
                                                                     {"RETIVA_IMPORTE", N(2.5)},
                                                                     {"RETGAN_IMPORTE", N(1)},
                                                                     {"RETIBR_IMPORTE", Nulo}});
    // Supplies of the sale, by complement.
    const struct {
        // The complement of the sale the supply line belongs to; complement 0 gets two lines below
        // and complement 1 one.
        int complemento;
        const char* articulo;
        const char* descripcion;
        // In each line TOTAL is CANTIDAD times IMPORTE: 2 × 30.25 = 60.5 and 3 × 1.5125 = 4.5375.
        double sinIva, cantidad, importe, total;
        // Bound as IMPORTEDTO; the second line's is NULL.
        QVariant descuento;
    } insumos[] = {
        {0, " A1 ", " Tornillo 1/4\" ", 12.5, 2, 30.25, 60.5, N(0)},
        {0, "B2", "Tuerca", 1.25, 3, 1.5125, 4.5375, Nulo},
        {1, "Z9", "Del complemento 1", 1, 1, 1, 1, N(0)},
    };
    // The first line's code and description carry blanks on both sides, and the description holds
    // a double quote.
    for (const auto& i : insumos)
        Insertar(d, "MV_CPTEINSUMOS",
                 LineaDe("  FC", "000100001234A", i.complemento) + Fila{{"IDARTICULO", i.articulo},
                                                                        {"DESCRIPCION", i.descripcion},
                                                                        {"ALICIVA", N(21)},
                                                                        {"IMPORTE_S_IVA", N(i.sinIva)},
                                                                        {"IDUNIDAD", "  UN"},
                                                                        {"CANTIDAD", N(i.cantidad)},
                                                                        {"IMPORTE", N(i.importe)},
                                                                        {"TOTAL", N(i.total)},
                                                                        {"IMPORTEDTO", i.descuento}});
    const struct {
        const char* tarea;
        QString descripcion;
        // In each task TOTAL is HORAS ÷ 60 × VALORHORA: 90 gives 150 and 90.5 gives 150.83 after
        // rounding; the third's 75 matches 45 ÷ 60 × 100 while its VALORHORA is NULL.
        double horas;
        QVariant valorHora;
        double total;
    } tareas[] = {
        {"  T1", QStringLiteral("Mano de obra"), 90, N(100), 150},
        {"  T2", QStringLiteral("Ajuste"), 90.5, N(100), 150.83},
        {"  T3", QStringLiteral("Revisión"), 45, Nulo, 75},
    };
    // All three tasks belong to complement 0.
    for (const auto& t : tareas)
        Insertar(d, "MV_CPTETAREAS",
                 LineaDe("  FC", "000100001234A", 0) + Fila{{"IDTAREA", t.tarea},
                                                            {"DESCRIPCION", t.descripcion},
                                                            {"HORAS", N(t.horas)},
                                                            {"VALORHORA", t.valorHora},
                                                            {"TOTAL", N(t.total)}});
    // The note keeps blanks on both sides of its text and has a NULL amount.
    Insertar(d, "MV_CPTE_OBSERV",
             LineaDe("  FC", "000100001234A", 0) +
                 Fila{{"TIPO_OBS", " EN"}, {"OBSERVACION", "  texto con blancos  "}, {"IMPORTE", Nulo}});
    // The receipt applies the invoice; the invoice applies a delivery note.
    Insertar(d, "MV_APLICACION",
             Aplicacion({"  CB", "0001", "00000077", "X"}, {"  FC", "0001", "00001234", "A"}, 500, true));
    // The delivery note's type "  rm" is lower case and has no row in TA_COMPROBANTES; the
    // application is not printed and its amount is 0.
    Insertar(d, "MV_APLICACION",
             Aplicacion({"  FC", "0001", "00001234", "A"}, {"  rm", "0001", "00000055", "R"}, 0, false));
    const struct {
        int complemento;
        const char* tipo;
        QVariant cuando;
        const char* usuario;
        const char* pc;
        QVariant usuarioSistema;
    } acciones[] = {
        {0, "A", FechaHora(2026, 3, 5, 10, 31), "ADMIN", "PC1", "alta desde caja"},
        {0, "m", FechaHora(2026, 3, 5, 11, 0), "ADMIN", "PC1", Nulo},
        {0, "X", FechaHora(2026, 3, 6, 8, 0), "SUPER", "PC2", "<script>"},
        {1, "B", FechaHora(2026, 3, 7, 9, 0), "ADMIN", "PC1", "del complemento 1"},
    };
    // Three actions belong to complement 0 and one to complement 1; the types include a lower-case
    // "m", and the system user values include NULL and text with angle brackets.
    for (const auto& a : acciones)
        Accion(d, "  FC", "000100001234A", a.complemento, a.tipo, a.cuando, a.usuario, a.pc, a.usuarioSistema);

    // ---- Purchase order OC 0002 00000010 B
    Insertar(d, "MV_CPTECPRA",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", "000200000010B"},
              {"SUCURSAL", "0002"},
              {"NUMERO", "00000010"},
              {"LETRA", "   B"},
              {"NOMBRE", "Proveedor Uno"},
              {"DOMICILIO", Nulo},
              {"LOCALIDAD", QStringLiteral("Córdoba")},
              {"CUENTA", "P001"},
              {"CODIGOPOSTAL", Nulo},
              {"FECHA", FechaHora(2026, 2, 1)},
              {"COMENTARIOS", Nulo},
              {"OBSERVACIONES", "Urgente"},
              {"TELEFONO", Nulo},
              {"UNEGOCIO", "   1"},
              {"ANULADA", Nulo},
              {"IMPORTE", N(121)},
              {"COTIZACION", N(1)},
              {"IMPORTE_S_IVA", N(100)},
              {"IMPORTEIMPUESTOSINTERNOS", Nulo},
              {"ALICIVA", N(21)},
              {"ALICIVA2", Nulo},
              {"IMPORTEIVA", N(21)},
              {"IMPORTEIVA2", Nulo},
              {"ALICIVAREC", Nulo},
              {"IMPORTEIVAREC", Nulo},
              {"MONEDA", "   2"}});
    // The single supply line totals 10 × 10 = 100, the order's IMPORTE_S_IVA, which with 21 of VAT
    // gives its IMPORTE of 121. The order names currency "   2" and account "P001", neither of
    // which is in the tables filled here.
    Insertar(d, "MV_CPTECPRAINSUMOS",
             ClaveDe("  OC", "000200000010B") + Fila{{"IDARTICULO", "P-1"},
                                                     {"DESCRIPCION", QStringLiteral("Caño")},
                                                     {"IDUNIDAD", "  MT"},
                                                     {"CANTIDAD", N(10)},
                                                     {"IMPORTE", N(10)},
                                                     {"TOTAL", N(100)},
                                                     {"ALICIVA", N(21)}});
    // TOTAL 20 is 30 ÷ 60 × 40, the same relation as in the sale's tasks.
    Insertar(d, "MV_CPTECPRATAREAS",
             ClaveDe("  OC", "000200000010B") + Fila{{"IDTAREA", "  T9"},
                                                     {"DESCRIPCION", "Flete"},
                                                     {"HORAS", N(30)},
                                                     {"VALORHORA", N(40)},
                                                     {"TOTAL", N(20)}});
    // Unlike the sale's note, this one carries an amount.
    Insertar(d, "MV_CPTECPRA_OBSERV",
             ClaveDe("  OC", "000200000010B") +
                 Fila{{"TIPO_OBS", "PP"}, {"OBSERVACION", QStringLiteral("Pie de página")}, {"IMPORTE", N(5)}});
    // Two reception reports of the order, the first one in two lines.
    const struct {
        // Both lines of the first report share the id 000200000099R and differ only in SECUENCIA.
        const char* id;
        QVariant fecha;
        int secuencia;
    } recepciones[] = {
        {"000200000099R", FechaHora(2026, 3, 7), 1},
        {"000200000099R", FechaHora(2026, 3, 7), 2},
        {"000200000100R", FechaHora(2026, 3, 8, 9, 15), 1},
    };
    // Each report row is of type "  IR" and points back to the order through TC_ORIGEN and
    // IDCOMPROBANTE_ORIGEN.
    for (const auto& r : recepciones)
        Insertar(d, "MV_STOCK",
                 {{"TC", "  IR"},
                  {"IDCOMPROBANTE", r.id},
                  {"FECHA", r.fecha},
                  {"TC_ORIGEN", "  OC"},
                  {"IDCOMPROBANTE_ORIGEN", "000200000010B"},
                  {"SECUENCIA", r.secuencia}});
    // Complement 0 gets action "A" and complement 1 action "M" one day later, both at noon, by the
    // same user and PC, with a NULL system user.
    for (int comp : {0, 1})
        Accion(d, "  OC", "000200000010B", comp, comp == 0 ? "A" : "M", FechaHora(2026, 2, 1 + comp, 12, 0), "COMPRAS",
               "PC3", Nulo);

    // ---- Receipt CB 0001 00000077 X
    Insertar(d, "MV_CPTE",
             CabeceraVenta("  CB", "000100000077X", 0) + Fila{{"NOMBRE", QStringLiteral("Pérez <Juan> & Cía")},
                                                              {"CUENTA", "C001"},
                                                              {"FECHA", FechaHora(2026, 3, 10)},
                                                              {"UNEGOCIO", "   1"},
                                                              {"ANULADA", 0},
                                                              {"IMPORTE", N(500)},
                                                              {"IMPORTE_S_IVA", N(500)},
                                                              {"MONEDA", Nulo},
                                                              {"IDVENDEDOR", Nulo},
                                                              {"IDCOND_CPRA_VTA", Nulo}});
    // One line of the receipt's accounting entry; these rows are keyed by type, branch, number and
    // letter, with no IDCOMPROBANTE.
    struct Asiento {
        int secuencia;
        const char* cuenta;
        // The debit or credit mark, written to the bracketed column [DEBE-HABER], which Ident
        // quotes.
        const char* dh;
        double importe;
        // NULL on the first two lines, 3 and 0 on the other two.
        QVariant cuotas;
        QVariant banco;
    };
    // The credit of 500 equals the debits 300 + 200; the fourth line has a lower-case "h", a
    // negative amount and zero instalments.
    const Asiento asientos[] = {
        {1, "1.3.01", "H", 500, Nulo, Nulo},
        {2, "1.1.01", "D", 300, Nulo, Nulo},
        {3, "1.1.05", "D", 200, 3, "CUPON-9"},
        {4, "2.1.01", "h", -150, 0, "CH-123"},
    };
    for (const Asiento& a : asientos)
        Insertar(d, "MV_ASIENTOS",
                 {{"TC", "  CB"},
                  {"SUCURSAL", "0001"},
                  {"NUMERO", "00000077"},
                  {"LETRA", "   X"},
                  {"SECUENCIA", a.secuencia},
                  {"CUENTA", a.cuenta},
                  {"[DEBE-HABER]", a.dh},
                  {"IMPORTE", N(a.importe)},
                  {"TJ_Cuotas", a.cuotas},
                  {"NroComprobanteBancario", a.banco}});

    // ---- Budget PR 0001 00000300 A of work order 000100000200A, applied by an invoice
    Insertar(d, "MV_CPTE",
             CabeceraVenta("  PR", "000100000300A", 0) + Fila{{"NOMBRE", "Taller Norte"},
                                                              {"CUENTA", "C002"},
                                                              {"FECHA", FechaHora(2026, 1, 15)},
                                                              {"UNEGOCIO", Nulo},
                                                              {"ANULADA", Nulo},
                                                              {"IMPORTE", N(800)},
                                                              {"IMPORTE_S_IVA", N(800)},
                                                              {"MONEDA", "   9"},
                                                              {"NROORDENDETRABAJO", "000100000200A"}});
    // The applying invoice 0001 00000400 A has no MV_CPTE row here; only this application names
    // it. The budget above names currency "   9", which TA_MONEDAS lacks.
    Insertar(d, "MV_APLICACION",
             Aplicacion({"  FC", "0001", "00000400", "A"}, {"  PR", "0001", "00000300", "A"}, 800, true));
}

void ConectarConComprobantes(Motor motor, const QString& carpetaTrabajo) {
    // With an empty folder the environment is left as it is.
    if (!carpetaTrabajo.isEmpty()) qputenv("LUMBRA_CARPETA_TRABAJO", carpetaTrabajo.toUtf8());
    ConectarDatos(motor);
    // A fatal failure while connecting stops here, before any row is inserted.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Rows go into the process-wide data object that ConectarDatos just connected.
    CargarComprobantes(lumbra::Datos());
}

}  // namespace prueba_paginas
