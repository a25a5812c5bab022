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
    if (corchetes) n = n.mid(1, n.size() - 2);
    if (motor == Motor::PostgreSQL) n = n.toLower();
    return corchetes ? QLatin1Char('"') + n + QLatin1Char('"') : n;
}

}  // namespace

void ConectarDatos(Motor motor) {
    QSqlDatabase::contains(QString());
    if (lumbra::Datos().Conectado()) lumbra::Datos().Desconectar();
    prueba::ConectarBaseConEsquema(lumbra::Datos(), motor);
}

void Insertar(clsDatos& d, const QString& tabla, const Fila& fila) {
    const Motor motor = d.MotorActual();
    QStringList nombres, marcas;
    for (const auto& [c, v] : fila) {
        nombres << Ident(c, motor);
        marcas << QStringLiteral("?");
    }
    QSqlQuery q(d.BaseQt());
    const QString sql = QStringLiteral("INSERT INTO ") + Ident(tabla, motor) + QStringLiteral(" (") +
                        nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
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

QVariant FechaHora(int a, int m, int d, int h = 0, int n = 0, int s = 0) {
    return QDateTime(QDate(a, m, d), QTime(h, n, s));
}
QVariant N(double v) { return v; }
const QVariant Nulo;

// A header row of a sale with every amount column present.
Fila CabeceraVenta(const QString& tc, const QString& id, const QVariant& complemento) {
    return {{"TC", tc},
            {"IDCOMPROBANTE", id},
            {"IDCOMPLEMENTO", complemento},
            {"SUCURSAL", id.mid(0, 4)},
            {"NUMERO", id.mid(4, 8)},
            {"LETRA", QStringLiteral("   ") + id.mid(12, 1)}};
}

}  // namespace

void CargarComprobantes(clsDatos& d) {
    Insertar(d, "TA_CONFIGURACION", {{"CLAVE", "NOMBRE"}, {"VALOR", QStringLiteral("Lumbra & Hijos S.A.")}});
    for (const auto& [c, n] : QList<QPair<QString, QString>>{{"  FC", "Factura"},
                                                             {"  OC", "Orden de Compra"},
                                                             {"  CB", "Recibo"},
                                                             {"  PR", "Presupuesto"},
                                                             {"  OT", "Orden de Trabajo"}})
        Insertar(d, "TA_COMPROBANTES", {{"CODIGO", c}, {"DESCRIPCION", n}});
    Insertar(d, "TA_MONEDAS", {{"Codigo", "   1"}, {"Descripcion", "Pesos"}});
    Insertar(d, "TA_UNIDADNEGOCIO", {{"CODIGO", "   1"}, {"DESCRIPCION", "Casa Central"}});
    Insertar(d, "TA_VENDEDORES", {{"IDVENDEDOR", "   2"}, {"NOMBRE", QStringLiteral("Carlos Gómez")}});
    Insertar(d, "TA_CPRA_VTA", {{"IdCond_Cpra_Vta", "   1"}, {"Descripcion", "Contado"}});
    Insertar(d, "MA_CUENTASADIC", {{"CODIGO", "C001"}, {"contacto", "Ana <ventas>"}});
    for (const auto& [c, n] : QList<QPair<QString, QString>>{{"1.3.01", "Deudores por Ventas"},
                                                             {"1.1.01", "  Caja  "},
                                                             {"1.1.05", "Tarjeta Visa"},
                                                             {"2.1.01", "Valores a depositar"}})
        Insertar(d, "MA_CUENTAS", {{"Codigo", c}, {"Descripcion", n}});

    // ---- Sale FC 0001 00001234 A, complements 0 and 1
    for (int comp : {0, 1}) {
        Fila f = CabeceraVenta("  FC", "000100001234A", comp);
        f += Fila{{"NOMBRE", QStringLiteral("Pérez <Juan> & Cía")},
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
                  {"RETIBR_IMPORTE", Nulo}};
        Insertar(d, "MV_CPTE", f);
    }
    Insertar(d, "MV_CPTEINSUMOS",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"IDARTICULO", " A1 "},
              {"DESCRIPCION", " Tornillo 1/4\" "},
              {"ALICIVA", N(21)},
              {"IMPORTE_S_IVA", N(12.5)},
              {"IDUNIDAD", "  UN"},
              {"CANTIDAD", N(2)},
              {"IMPORTE", N(30.25)},
              {"TOTAL", N(60.5)},
              {"IMPORTEDTO", N(0)}});
    Insertar(d, "MV_CPTEINSUMOS",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"IDARTICULO", "B2"},
              {"DESCRIPCION", "Tuerca"},
              {"ALICIVA", N(21)},
              {"IMPORTE_S_IVA", N(1.25)},
              {"IDUNIDAD", "  UN"},
              {"CANTIDAD", N(3)},
              {"IMPORTE", N(1.5125)},
              {"TOTAL", N(4.5375)},
              {"IMPORTEDTO", Nulo}});
    Insertar(d, "MV_CPTEINSUMOS",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 1},
              {"IDARTICULO", "Z9"},
              {"DESCRIPCION", "Del complemento 1"},
              {"ALICIVA", N(21)},
              {"IMPORTE_S_IVA", N(1)},
              {"IDUNIDAD", "  UN"},
              {"CANTIDAD", N(1)},
              {"IMPORTE", N(1)},
              {"TOTAL", N(1)},
              {"IMPORTEDTO", N(0)}});
    Insertar(d, "MV_CPTETAREAS",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"IDTAREA", "  T1"},
              {"DESCRIPCION", "Mano de obra"},
              {"HORAS", N(90)},
              {"VALORHORA", N(100)},
              {"TOTAL", N(150)}});
    Insertar(d, "MV_CPTETAREAS",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"IDTAREA", "  T2"},
              {"DESCRIPCION", "Ajuste"},
              {"HORAS", N(90.5)},
              {"VALORHORA", N(100)},
              {"TOTAL", N(150.83)}});
    Insertar(d, "MV_CPTETAREAS",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"IDTAREA", "  T3"},
              {"DESCRIPCION", QStringLiteral("Revisión")},
              {"HORAS", N(45)},
              {"VALORHORA", Nulo},
              {"TOTAL", N(75)}});
    Insertar(d, "MV_CPTE_OBSERV",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"TIPO_OBS", " EN"},
              {"OBSERVACION", "  texto con blancos  "},
              {"IMPORTE", Nulo}});
    // The receipt applies the invoice; the invoice applies a delivery note.
    Insertar(d, "MV_APLICACION",
             {{"TC", "  CB"},
              {"SUCURSAL", "0001"},
              {"NUMERO", "00000077"},
              {"LETRA", "   X"},
              {"IDCOMPROBANTE", "000100000077X"},
              {"TCO_ORIGEN", "  FC"},
              {"SUCURSAL_ORIGEN", "0001"},
              {"NUMERO_ORIGEN", "00001234"},
              {"LETRA_ORIGEN", "   A"},
              {"IDCOMPROBANTE_ORIGEN", "000100001234A"},
              {"IMPORTE", N(500)},
              {"TC_PRINT", "  CB"},
              {"IDCOMPROBANTE_PRINT", "000100000077X"}});
    Insertar(d, "MV_APLICACION",
             {{"TC", "  FC"},
              {"SUCURSAL", "0001"},
              {"NUMERO", "00001234"},
              {"LETRA", "   A"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"TCO_ORIGEN", "  rm"},
              {"SUCURSAL_ORIGEN", "0001"},
              {"NUMERO_ORIGEN", "00000055"},
              {"LETRA_ORIGEN", "   R"},
              {"IDCOMPROBANTE_ORIGEN", "000100000055R"},
              {"IMPORTE", N(0)},
              {"TC_PRINT", Nulo},
              {"IDCOMPROBANTE_PRINT", Nulo}});
    Insertar(d, "MV_CPTEACCIONES",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"TIPO_ACCION", "A"},
              {"FECHAHORA", FechaHora(2026, 3, 5, 10, 31)},
              {"USUARIO", "ADMIN"},
              {"PC", "PC1"},
              {"SYSTEMUSER", "alta desde caja"}});
    Insertar(d, "MV_CPTEACCIONES",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"TIPO_ACCION", "m"},
              {"FECHAHORA", FechaHora(2026, 3, 5, 11, 0)},
              {"USUARIO", "ADMIN"},
              {"PC", "PC1"},
              {"SYSTEMUSER", Nulo}});
    Insertar(d, "MV_CPTEACCIONES",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 0},
              {"TIPO_ACCION", "X"},
              {"FECHAHORA", FechaHora(2026, 3, 6, 8, 0)},
              {"USUARIO", "SUPER"},
              {"PC", "PC2"},
              {"SYSTEMUSER", "<script>"}});
    Insertar(d, "MV_CPTEACCIONES",
             {{"TC", "  FC"},
              {"IDCOMPROBANTE", "000100001234A"},
              {"IDCOMPLEMENTO", 1},
              {"TIPO_ACCION", "B"},
              {"FECHAHORA", FechaHora(2026, 3, 7, 9, 0)},
              {"USUARIO", "ADMIN"},
              {"PC", "PC1"},
              {"SYSTEMUSER", "del complemento 1"}});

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
    Insertar(d, "MV_CPTECPRAINSUMOS",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", "000200000010B"},
              {"IDARTICULO", "P-1"},
              {"DESCRIPCION", QStringLiteral("Caño")},
              {"IDUNIDAD", "  MT"},
              {"CANTIDAD", N(10)},
              {"IMPORTE", N(10)},
              {"TOTAL", N(100)},
              {"ALICIVA", N(21)}});
    Insertar(d, "MV_CPTECPRATAREAS",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", "000200000010B"},
              {"IDTAREA", "  T9"},
              {"DESCRIPCION", "Flete"},
              {"HORAS", N(30)},
              {"VALORHORA", N(40)},
              {"TOTAL", N(20)}});
    Insertar(d, "MV_CPTECPRA_OBSERV",
             {{"TC", "  OC"},
              {"IDCOMPROBANTE", "000200000010B"},
              {"TIPO_OBS", "PP"},
              {"OBSERVACION", QStringLiteral("Pie de página")},
              {"IMPORTE", N(5)}});
    Insertar(d, "MV_STOCK",
             {{"TC", "  IR"},
              {"IDCOMPROBANTE", "000200000099R"},
              {"FECHA", FechaHora(2026, 3, 7)},
              {"TC_ORIGEN", "  OC"},
              {"IDCOMPROBANTE_ORIGEN", "000200000010B"},
              {"SECUENCIA", 1}});
    Insertar(d, "MV_STOCK",
             {{"TC", "  IR"},
              {"IDCOMPROBANTE", "000200000099R"},
              {"FECHA", FechaHora(2026, 3, 7)},
              {"TC_ORIGEN", "  OC"},
              {"IDCOMPROBANTE_ORIGEN", "000200000010B"},
              {"SECUENCIA", 2}});
    Insertar(d, "MV_STOCK",
             {{"TC", "  IR"},
              {"IDCOMPROBANTE", "000200000100R"},
              {"FECHA", FechaHora(2026, 3, 8, 9, 15)},
              {"TC_ORIGEN", "  OC"},
              {"IDCOMPROBANTE_ORIGEN", "000200000010B"},
              {"SECUENCIA", 1}});
    for (int comp : {0, 1})
        Insertar(d, "MV_CPTEACCIONES",
                 {{"TC", "  OC"},
                  {"IDCOMPROBANTE", "000200000010B"},
                  {"IDCOMPLEMENTO", comp},
                  {"TIPO_ACCION", comp == 0 ? "A" : "M"},
                  {"FECHAHORA", FechaHora(2026, 2, 1 + comp, 12, 0)},
                  {"USUARIO", "COMPRAS"},
                  {"PC", "PC3"},
                  {"SYSTEMUSER", Nulo}});

    // ---- Receipt CB 0001 00000077 X
    {
        Fila f = CabeceraVenta("  CB", "000100000077X", 0);
        f += Fila{{"NOMBRE", QStringLiteral("Pérez <Juan> & Cía")},
                  {"CUENTA", "C001"},
                  {"FECHA", FechaHora(2026, 3, 10)},
                  {"UNEGOCIO", "   1"},
                  {"ANULADA", 0},
                  {"IMPORTE", N(500)},
                  {"IMPORTE_S_IVA", N(500)},
                  {"MONEDA", Nulo},
                  {"IDVENDEDOR", Nulo},
                  {"IDCOND_CPRA_VTA", Nulo}};
        Insertar(d, "MV_CPTE", f);
    }
    struct Asiento {
        int secuencia;
        const char* cuenta;
        const char* dh;
        double importe;
        QVariant cuotas;
        QVariant banco;
    };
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
    {
        Fila f = CabeceraVenta("  PR", "000100000300A", 0);
        f += Fila{{"NOMBRE", "Taller Norte"}, {"CUENTA", "C002"}, {"FECHA", FechaHora(2026, 1, 15)},
                  {"UNEGOCIO", Nulo},         {"ANULADA", Nulo},  {"IMPORTE", N(800)},
                  {"IMPORTE_S_IVA", N(800)},  {"MONEDA", "   9"}, {"NROORDENDETRABAJO", "000100000200A"}};
        Insertar(d, "MV_CPTE", f);
    }
    Insertar(d, "MV_APLICACION",
             {{"TC", "  FC"},
              {"SUCURSAL", "0001"},
              {"NUMERO", "00000400"},
              {"LETRA", "   A"},
              {"IDCOMPROBANTE", "000100000400A"},
              {"TCO_ORIGEN", "  PR"},
              {"SUCURSAL_ORIGEN", "0001"},
              {"NUMERO_ORIGEN", "00000300"},
              {"LETRA_ORIGEN", "   A"},
              {"IDCOMPROBANTE_ORIGEN", "000100000300A"},
              {"IMPORTE", N(800)},
              {"TC_PRINT", "  FC"},
              {"IDCOMPROBANTE_PRINT", "000100000400A"}});
}

void ConectarConComprobantes(Motor motor, const QString& carpetaTrabajo) {
    if (!carpetaTrabajo.isEmpty()) qputenv("LUMBRA_CARPETA_TRABAJO", carpetaTrabajo.toUtf8());
    ConectarDatos(motor);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    CargarComprobantes(lumbra::Datos());
}

}  // namespace prueba_paginas
