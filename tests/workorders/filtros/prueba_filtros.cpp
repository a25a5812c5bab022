// Filter lookups of the start-up window: the lookup each Tag opens, what is
// written back, and the Enter that follows.
#include "db/Demo.h"
#include "db/Esquema.h"
#include "lookups/ConsultasKVD.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "workorders/filtros/ConsultarCampo.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace lumbra;
using apoyo::Ejecutar;

namespace {

// The window's boxes, in memory.
struct Caja {
    QString tag, texto, campo;
};

class VentanaSimulada : public VentanaFiltros {
public:
    QMap<int, Caja> cajas;
    int actual = 0;
    QList<int> enters;
    std::optional<QString> fechaElegida;  // nullopt: the picker is closed without choosing
    int CampoActual() const override { return actual; }
    QString Tag(int i) const override { return cajas.value(i).tag; }
    QString Texto(int i) const override { return cajas.value(i).texto; }
    void SetTexto(int i, const QString& t) override { cajas[i].texto = t; }
    QString CampoDatos(int i) const override { return cajas.value(i).campo; }
    int IndiceCampo(const QString& campo) const override {
        for (auto it = cajas.begin(); it != cajas.end(); ++it)
            if (it->campo.compare(campo, Qt::CaseInsensitive) == 0) return it.key();
        return -1;
    }
    void PulsarEnter(int i) override { enters << i; }
    bool ElegirFecha(QString& fecha) override {
        if (!fechaElegida) return false;
        fecha = *fechaElegida;
        return true;
    }
};

// The boxes of the window that carry a lookup, plus the tags no box of it
// carries (served all the same).
VentanaSimulada Ventana() {
    VentanaSimulada v;
    v.cajas[8] = {QStringLiteral("fecha"), QString(), QStringLiteral("Fecha_desde")};
    v.cajas[0] = {QString(), QStringLiteral("0001"), QStringLiteral("Sucursal_desde")};
    v.cajas[15] = {QStringLiteral("V_TA_MOTIVOVTA"), QStringLiteral("viejo"), QStringLiteral("Motivo_desde")};
    v.cajas[12] = {QStringLiteral("tecnico"), QString(), QStringLiteral("Tecnico_desde")};
    v.cajas[7] = {QStringLiteral("Cuenta"), QStringLiteral("nor"), QStringLiteral("Cuenta_desde")};
    v.cajas[6] = {QStringLiteral("v_ta_status"), QStringLiteral("2"), QStringLiteral("Status")};
    v.cajas[30] = {QStringLiteral("MA_CUENTASSUC"), QString(), QStringLiteral("Suc_Desde")};
    v.cajas[31] = {QString(), QString(), QStringLiteral("Cliente_Desde")};
    v.cajas[32] = {QString(), QString(), QStringLiteral("Cliente_Hasta")};
    v.cajas[33] = {QStringLiteral("COMPROBANTES"), QStringLiteral("x"), QStringLiteral("Cpte")};
    v.cajas[34] = {QStringLiteral("V_TA_UnidadNegocio"), QString(), QStringLiteral("UNeg")};
    v.cajas[35] = {QStringLiteral("V_TA_VENDEDORES"), QString(), QStringLiteral("Vendedor")};
    v.cajas[36] = {QStringLiteral("TA_Rubros"), QString(), QStringLiteral("Rubro")};
    return v;
}

// The window after F5 on its box `caja`.
VentanaSimulada ConsultadaEn(int caja) {
    VentanaSimulada v = Ventana();
    v.actual = caja;
    ConsultarCampo(v);
    return v;
}

class Filtros : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        apoyo::ConectarConEsquema(GetParam());
        FechaElegida().clear();
        // The data layer's lookup shows its list as the program has it.
        manejadorAnterior_ = clsDatos::SetManejadorConsulta({});
        InstalarMostrarConsulta();
    }
    void TearDown() override { clsDatos::SetManejadorConsulta(manejadorAnterior_); }
    clsDatos::ManejadorConsulta manejadorAnterior_;
    void Config(const QString& clave, const QString& valor) {
        Ejecutar(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('") +
            clave + QStringLiteral("', '") + valor + QStringLiteral("', '', 'DATOS', 0)"));
    }
    apoyo::CarpetaPrivada carpeta_;
    apoyo::Operador operador_;
};

TEST_P(Filtros, SinTagNoHaceNada) {
    apoyo::ConsultaSimulada c;
    VentanaSimulada v = ConsultadaEn(0);
    v.actual = 33;  // "COMPROBANTES"
    ConsultarCampo(v);
    EXPECT_TRUE(c.llamadas.isEmpty());
    EXPECT_TRUE(v.enters.isEmpty());
    EXPECT_EQ(v.Texto(0), QStringLiteral("0001"));
    EXPECT_EQ(v.Texto(33), QStringLiteral("x"));
}

TEST_P(Filtros, Fecha) {
    VentanaSimulada v = Ventana();
    v.actual = 8;
    v.fechaElegida = QStringLiteral("13/12/2026");
    ConsultarCampo(v);
    EXPECT_EQ(v.Texto(8), QStringLiteral("13/12/2026"));
    EXPECT_EQ(FechaElegida(), QStringLiteral("13/12/2026"));  // kept for the next picker
    EXPECT_EQ(v.enters, QList<int>{8});
    // A closed picker leaves the box alone.
    v.SetTexto(8, QStringLiteral("01/01/2026"));
    v.fechaElegida.reset();
    ConsultarCampo(v);
    EXPECT_EQ(v.Texto(8), QStringLiteral("01/01/2026"));
    EXPECT_EQ(v.enters.size(), 1);
}

TEST_P(Filtros, Estados) {
    apoyo::ConsultaSimulada c;
    c.respuestas.push_back({QStringLiteral("   1"), QStringList{QStringLiteral("   1"), QStringLiteral("   3")}});
    VentanaSimulada v = ConsultadaEn(6);
    ASSERT_EQ(c.llamadas.size(), 1);
    EXPECT_EQ(c.llamadas[0].origen,
              QStringLiteral("SELECT DESCRIPCION,CODIGOESTADO FROM V_TA_STATUS ORDER BY DESCRIPCION"));
    EXPECT_TRUE(c.llamadas[0].multiSeleccion);
    EXPECT_EQ(c.llamadas[0].campoClave, QStringLiteral("CODIGOESTADO"));
    EXPECT_EQ(c.llamadas[0].valorActual, QStringLiteral("2"));
    EXPECT_FALSE(c.llamadas[0].conColumnas);
    EXPECT_EQ(v.Texto(6), QStringLiteral("1, 3"));
    EXPECT_EQ(v.enters, QList<int>{6});

    // A choice of nothing empties the box; a cancelled list leaves it.
    c.respuestas.push_back({QString(), QStringList{}});
    ConsultarCampo(v);
    EXPECT_EQ(v.Texto(6), QString());
    v.SetTexto(6, QStringLiteral("4"));
    ConsultarCampo(v);  // no answer queued: cancelled
    EXPECT_EQ(v.Texto(6), QStringLiteral("4"));
    EXPECT_EQ(v.enters.size(), 3);
}

TEST_P(Filtros, ListasSimples) {
    apoyo::ConsultaSimulada c;
    VentanaSimulada v = Ventana();
    const struct {
        int caja;
        const char* clave;
        const char* origen;
    } casos[] = {
        {12, "IDTECNICO", "V_TA_TECNICOS"},
        {15, "IDMOTIVOVTA", "V_TA_MOTIVOVTA"},
        {34, "codigo", "select codigo, descripcion from V_TA_UnidadNegocio order by codigo"},
        {35, "IDVENDEDOR", "V_TA_VENDEDORES"},
    };
    for (const auto& k : casos) {
        c.respuestas.push_back({QStringLiteral("  7 ")});
        v.actual = k.caja;
        ConsultarCampo(v);
        ASSERT_FALSE(c.llamadas.isEmpty());
        EXPECT_EQ(c.llamadas.last().origen, QString::fromLatin1(k.origen));
        EXPECT_EQ(c.llamadas.last().campoClave, QString::fromLatin1(k.clave));
        EXPECT_EQ(v.Texto(k.caja), QStringLiteral("7"));
        EXPECT_EQ(v.enters.last(), k.caja);
    }
    // Cancelled: the box is emptied, and Enter follows.
    v.actual = 15;
    ConsultarCampo(v);
    EXPECT_EQ(v.Texto(15), QString());
    EXPECT_EQ(v.enters.size(), 5);
}

TEST_P(Filtros, ClientesListaSimpleOLike) {
    // Without the setting (the key missing reads one blank): the plain list.
    {
        apoyo::ConsultaSimulada c;
        c.respuestas.push_back({QStringLiteral("C1")});
        VentanaSimulada v = ConsultadaEn(7);
        ASSERT_EQ(c.llamadas.size(), 1);
        EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("VT_CLIENTES"));
        EXPECT_TRUE(c.llamadas[0].conColumnas);
        EXPECT_EQ(c.llamadas[0].campoClave, QStringLiteral("CODIGO"));
        EXPECT_EQ(v.Texto(7), QStringLiteral("C1"));
        EXPECT_EQ(v.enters, QList<int>{7});
        // Cancelled: the box keeps its text and no Enter follows.
        ConsultarCampo(v);
        EXPECT_EQ(v.Texto(7), QStringLiteral("C1"));
        EXPECT_EQ(v.enters.size(), 1);
    }
    // "SI " (a blank after it) is not SI.
    Config(QStringLiteral("USACONSULTALIKE"), QStringLiteral("SI "));
    {
        apoyo::ConsultaSimulada c;
        VentanaSimulada v = ConsultadaEn(7);
        ASSERT_EQ(c.llamadas.size(), 1);
        EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("VT_CLIENTES"));
    }
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'si' WHERE CLAVE = 'USACONSULTALIKE'"));
    {
        CreaConsultasDefault();
        apoyo::ConsultaSimulada c;
        c.respuestas.push_back({QStringLiteral(" C2 ")});
        VentanaSimulada v = ConsultadaEn(7);
        ASSERT_EQ(c.llamadas.size(), 1);
        EXPECT_EQ(c.llamadas[0].origen,
                  QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_Clientes with(nolock)  WHERE "
                                 "(RAZON_SOCIAL LIKE '%nor%' OR NUMERO_DOCUMENTO LIKE '%nor%')  AND Dada_De_Baja = 0"));
        EXPECT_EQ(v.Texto(7), QStringLiteral("C2"));
        EXPECT_EQ(v.enters, QList<int>{7});
    }
}

TEST_P(Filtros, SucursalesDeCuentas) {
    apoyo::ConsultaSimulada c;
    c.respuestas.push_back({QStringLiteral("S1"), QStringList{QStringLiteral("C100")}});
    VentanaSimulada v = ConsultadaEn(30);
    ASSERT_EQ(c.llamadas.size(), 1);
    EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("MA_CUENTASSUC"));
    EXPECT_EQ(c.llamadas[0].filtro, QStringLiteral("DADA_DE_BAJA = 0"));
    EXPECT_EQ(c.llamadas[0].campoClave, QStringLiteral("SUCURSAL"));
    EXPECT_TRUE(c.llamadas[0].columnas.contains(QStringLiteral("CODIGO")));
    EXPECT_EQ(v.Texto(30), QStringLiteral("S1"));
    EXPECT_EQ(v.Texto(31), QStringLiteral("C100"));  // Suc_Desde fills Cliente_Desde
    EXPECT_EQ(v.Texto(32), QString());
}

// Any other tag: without the definitions file the table rules give the
// columns and the data layer's lookup shows the list; with it the rules'
// lookup shows the list and no second one follows (the chosen key is never
// taken for a column name).
TEST_P(Filtros, OtraTablaPorSuTag) {
    {
        apoyo::ConsultaSimulada c;
        c.respuestas.push_back({QStringLiteral(" R1 ")});
        VentanaSimulada v = ConsultadaEn(36);  // "TA_Rubros"
        ASSERT_EQ(c.llamadas.size(), 1);
        EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("TA_Rubros"));
        EXPECT_EQ(c.llamadas[0].campoClave, QStringLiteral("IDRubro"));
        EXPECT_EQ(c.llamadas[0].columnas, QStringList{QStringLiteral("DESCRIPCION")});
        EXPECT_EQ(c.llamadas[0].filtro, QString());
        EXPECT_EQ(v.Texto(36), QStringLiteral("R1"));
        EXPECT_EQ(v.enters, QList<int>{36});
    }
    apoyo::EscribirDefiniciones(carpeta_.Definiciones(), {{QStringLiteral("RUBROS"), QStringLiteral("TA_Rubros"),
                                                           QStringLiteral("DESCRIPCION|"), QString()}});
    {
        apoyo::ConsultaSimulada c;
        c.respuestas.push_back({QStringLiteral(" R2 ")});
        c.respuestas.push_back({QStringLiteral("segunda")});
        VentanaSimulada v = ConsultadaEn(36);
        ASSERT_EQ(c.llamadas.size(), 1);
        EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("TA_Rubros"));
        EXPECT_EQ(c.llamadas[0].sentencia, QStringLiteral("select DESCRIPCION,IDRubro from TA_Rubros "));
        EXPECT_EQ(v.Texto(36), QStringLiteral("R2"));
    }
}

TEST_P(Filtros, UnaFallaSeInforma) {
    // The real lookup on a table that does not exist: the error is reported
    // (RegistraError), the box is left alone.
    VentanaSimulada v = Ventana();
    v.cajas[40] = {QStringLiteral("NO_EXISTE_TABLA"), QStringLiteral("t"), QStringLiteral("X")};
    v.actual = 40;
    apoyo::Presentador p(apoyo::Presentador::Primera());
    ConsultarCampo(v);
    EXPECT_EQ(v.Texto(40), QStringLiteral("t"));
    EXPECT_TRUE(v.enters.isEmpty());
    ASSERT_FALSE(operador_.vistos.isEmpty());
}

// F5 on the customer box of the demo database: the list of customers, and
// the chosen one in the box.
TEST_P(Filtros, ClienteDeLaBaseDemo) {
    db::OpcionesDemo o;
    o.ordenes = 20;
    db::GenerarDemo(Datos(), o);
    CreaConsultasDefault();
    const QString codigo = apoyo::Valor(
        QStringLiteral("SELECT top 1 CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL DESC"));
    ASSERT_FALSE(codigo.trimmed().isEmpty());
    apoyo::Presentador p(apoyo::Presentador::PorClave(codigo.trimmed()));
    VentanaSimulada v = Ventana();
    v.SetTexto(7, QString());
    v.actual = 7;
    ConsultarCampo(v);
    ASSERT_EQ(p.peticiones.size(), 1);
    EXPECT_EQ(p.peticiones[0].Titulo, QStringLiteral("CLIENTES"));
    EXPECT_GT(p.filas[0].size(), 1);
    EXPECT_EQ(v.Texto(7), codigo.trimmed());
    EXPECT_EQ(v.enters, QList<int>{7});
}

INSTANTIATE_TEST_SUITE_P(Motores, Filtros, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
