// The configurable LIKE search: the statements it builds, and the search run
// on each engine.
#include "frame/Configuracion.h"
#include "library/consulta/DefinicionConsulta.h"
#include "lookups/ConsultaLike.h"
#include "lookups/ConsultasKVD.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

#include <gtest/gtest.h>

using namespace lumbra;
using apoyo::Ejecutar;

namespace {

// Fixture run once per engine from prueba::Motores(). Each test starts with an empty global
// configuration, a connection with the schema, and the default lookup definitions. Tests that set
// ConfiguracionGlobal fields directly rely on TearDown to clear them again.
class ConsultaLike : public prueba::BaseProcesoCon<Motor> {
protected:
    // The global configuration is cleared before connecting, and the default definitions are
    // created last, so every test starts from the same settings and definitions.
    void SetUp() override {
        ConfiguracionGlobal = TipoConfiguracionGlobal{};
        apoyo::ConectarConEsquema(GetParam());
        CreaConsultasDefault();
    }
    // Clears fields such as TituloClientes or EXIGECLAVECONSULTALIKEARTICULOS that a test set, so
    // they do not reach the next test on the same engine.
    void TearDown() override { ConfiguracionGlobal = TipoConfiguracionGlobal{}; }

    // Deletes before inserting, so a key set again (as in the LimiteDeFilas loop) keeps one row
    // holding the latest value.
    void Config(const QString& clave, const QString& valor) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QLatin1Char('\''));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) "
                                "VALUES ('") +
                 clave + QStringLiteral("', '") + valor + QStringLiteral("', '', 'DATOS', 0)"));
    }

    // Runs the search with a lookup that answers `respuesta` and returns the
    // statement handed to it ("" when none was shown).
    QString Sentencia(QString tabla, QString texto, bool soloActivos = false, const QString& filtro = QString(),
                      apoyo::Respuesta respuesta = {}) {
        // c records each lookup call the search makes in c.llamadas and answers it from
        // c.respuestas.
        apoyo::ConsultaSimulada c;
        // A default-constructed Respuesta makes the lookup cancel. The second call in
        // ClientesConTexto shows resultado coming back empty.
        c.respuestas.push_back(respuesta);
        // The preset lets a test tell two outcomes apart. If the search stopped before the lookup,
        // resultado keeps "previo". If the lookup was cancelled, resultado is emptied.
        QString resultado = QStringLiteral("previo");
        // tabla, texto and resultado are passed by reference and may be rewritten. Examples:
        // STK_MA_ARTICULOS becomes V_MA_ARTICULOS, and article text gets "%" for blanks. Copies of
        // all three are kept for the asserts.
        SubConsultaLike(tabla, texto, resultado, soloActivos, filtro);
        ultimaTabla = tabla;
        ultimoTexto = texto;
        ultimoResultado = resultado;
        // Copied here because c is local and its record is gone once this method returns.
        llamadas = c.llamadas;
        // Only the first call's origen is returned. Tests that need more inspect llamadas.
        return c.llamadas.isEmpty() ? QString() : c.llamadas.first().origen;
    }

    // Members are built before SetUp runs, so the folder whose Definiciones() path the search
    // reads already exists when the default definitions are created. Tests rewrite, delete or
    // re-permission that file.
    apoyo::CarpetaPrivada carpeta_;
    // Collects each message shown to the operator (texto, estilo, titulo). A normal search leaves
    // it empty.
    apoyo::Operador operador_;
    // Values of tabla, texto and resultado after the last Sentencia call.
    QString ultimaTabla, ultimoTexto, ultimoResultado;
    QList<apoyo::Llamada> llamadas;
};

// Customers match the text against both the business name and the document number, always add
// Dada_De_Baja = 0, and use CODIGO as the key with no column list passed.
TEST_P(ConsultaLike, ClientesConTexto) {
    EXPECT_EQ(
        Sentencia(QStringLiteral("VT_Clientes"), QStringLiteral("norte"), false, QString(), {QStringLiteral(" C1 ")}),
        QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_Clientes with(nolock)  WHERE "
                       "(RAZON_SOCIAL LIKE '%norte%' OR NUMERO_DOCUMENTO LIKE '%norte%')  AND Dada_De_Baja = 0"));
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(llamadas[0].campoClave, QStringLiteral("CODIGO"));
    EXPECT_FALSE(llamadas[0].conColumnas);
    // The answer " C1 " comes back trimmed.
    EXPECT_EQ(ultimoResultado, QStringLiteral("C1"));
    // The table name keeps the caller's mixed case, while the statement uses it as given.
    EXPECT_EQ(ultimaTabla, QStringLiteral("VT_Clientes"));

    // A caller filter goes between the text condition and Dada_De_Baja, joined with "and". No
    // answer is queued, so the lookup cancels.
    EXPECT_EQ(Sentencia(QStringLiteral("VT_CLIENTES"), QStringLiteral("norte"), false, QStringLiteral("Zona = 1")),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE "
                             "(RAZON_SOCIAL LIKE '%norte%' OR NUMERO_DOCUMENTO LIKE '%norte%')  AND Zona = 1 and "
                             "Dada_De_Baja = 0"));
    EXPECT_EQ(ultimoResultado, QString());  // cancelled
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

// The typed text stays inside its literal: apostrophes doubled, its own
// pattern characters matching themselves.
TEST_P(ConsultaLike, TextoEscapado) {
    // An apostrophe is doubled. With no "%" or "_" in the text, no ESCAPE clause is added.
    EXPECT_EQ(Sentencia(QStringLiteral("VT_CLIENTES"), QStringLiteral("O'Brien")),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE "
                             "(RAZON_SOCIAL LIKE '%O''Brien%' OR NUMERO_DOCUMENTO LIKE '%O''Brien%')  AND "
                             "Dada_De_Baja = 0"));
    // A typed "%" is prefixed with "!" and ESCAPE '!' follows each LIKE. For example, "50%"
    // becomes '%50!%%'.
    EXPECT_EQ(Sentencia(QStringLiteral("VT_CLIENTES"), QStringLiteral("50%")),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE "
                             "(RAZON_SOCIAL LIKE '%50!%%' ESCAPE '!' OR NUMERO_DOCUMENTO LIKE '%50!%%' ESCAPE '!')  "
                             "AND Dada_De_Baja = 0"));
    // Accounts search only DESCRIPCION. For "a_b!'", the "_" gets "!", the escape character itself
    // is doubled to "!!", and the apostrophe is doubled.
    EXPECT_EQ(Sentencia(QStringLiteral("MA_CUENTAS"), QStringLiteral("a_b!'")),
              QStringLiteral("SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS with(nolock)  WHERE DESCRIPCION "
                             "LIKE '%a!_b!!''%' ESCAPE '!'"));
    // Without a "%" or "_" no escape character is in play, so a lone "!" is returned as typed.
    EXPECT_EQ(TextoPatronLike(QStringLiteral("hola!")), QStringLiteral("hola!"));
}

// TopConsArt sets the TOP limit. A missing, zero or non-numeric value gives 1000. Fractions round
// half to even, so 249.5 and 250.5 both give 250.
TEST_P(ConsultaLike, LimiteDeFilas) {
    struct {
        const char* valor;
        const char* top;
    } casos[] = {{nullptr, "1000"}, {"0", "1000"}, {"abc", "1000"}, {"250", "250"}, {"249.5", "250"}, {"250.5", "250"}};
    for (const auto& c : casos) {
        // The nullptr case must stay first, since once the key is written it is never removed,
        // only replaced.
        if (c.valor) Config(QStringLiteral("TopConsArt"), QString::fromLatin1(c.valor));
        // Empty text, so only the "SELECT top n " prefix is checked.
        const QString s = Sentencia(QStringLiteral("VT_CLIENTES"), QString());
        EXPECT_TRUE(s.startsWith(QStringLiteral("SELECT top ") + QLatin1String(c.top) + QLatin1Char(' ')))
            << (c.valor ? c.valor : "(none)") << " " << s.toStdString();
    }
}

// Text equal to the customers' title is dropped: typed "clientes" matches "Clientes". The WHERE
// then keeps only Dada_De_Baja = 0, and texto is cleared.
TEST_P(ConsultaLike, TituloYBlancos) {
    ConfiguracionGlobal.TituloClientes = QStringLiteral("Clientes");
    EXPECT_EQ(Sentencia(QStringLiteral("VT_CLIENTES"), QStringLiteral("clientes")),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE "
                             "Dada_De_Baja = 0"));
    EXPECT_EQ(ultimoTexto, QString());
    // Blanks only are a text: "%%" keeps every row.
    EXPECT_TRUE(Sentencia(QStringLiteral("VT_CLIENTES"), QStringLiteral("  "))
                    .contains(QStringLiteral("RAZON_SOCIAL LIKE '%%' OR NUMERO_DOCUMENTO LIKE '%%'")));
}

// Suppliers search only RAZON_SOCIAL. Dada_De_Baja = 0 appears only with no caller filter: the
// second case puts "Zona = 1" in its place. The lower-case table name is upper-cased in the
// statement.
TEST_P(ConsultaLike, Proveedores) {
    EXPECT_EQ(Sentencia(QStringLiteral("VT_PROVEEDORES"), QStringLiteral("sur")),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock)  WHERE "
                             "RAZON_SOCIAL LIKE '%sur%' AND Dada_De_Baja = 0"));
    EXPECT_EQ(Sentencia(QStringLiteral("vt_proveedores"), QStringLiteral("sur"), false, QStringLiteral("Zona = 1")),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock)  WHERE "
                             "RAZON_SOCIAL LIKE '%sur%' AND Zona = 1"));
}

// With UsaConsultaLIKE on, article text is matched anywhere and each blank becomes "%". The
// rewritten text ("tornillo%10") is handed back in texto. Columns carry the view name, no
// Dada_De_Baja is added, and the column list is passed with key IDARTICULO.
TEST_P(ConsultaLike, Articulos) {
    Config(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("si"));
    EXPECT_EQ(Sentencia(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("tornillo 10")),
              QStringLiteral("SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM "
                             "V_MA_ARTICULOS with(nolock)  WHERE V_MA_ARTICULOS.DESCRIPCION LIKE '%tornillo%10%'"));
    EXPECT_EQ(ultimoTexto, QStringLiteral("tornillo%10"));
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_TRUE(llamadas[0].conColumnas);
    EXPECT_EQ(llamadas[0].campoClave, QStringLiteral("IDARTICULO"));
    // A typed "%" is no wildcard; the blanks still are.
    EXPECT_TRUE(Sentencia(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("tubo 50%"))
                    .endsWith(QStringLiteral("LIKE '%tubo%50!%%' ESCAPE '!'")));

    // With the setting off, the text is a prefix match exactly as typed, and texto is not
    // rewritten.
    Config(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("NO"));
    EXPECT_TRUE(Sentencia(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("tornillo 10"))
                    .endsWith(QStringLiteral("V_MA_ARTICULOS.DESCRIPCION LIKE 'tornillo 10%'")));
    EXPECT_EQ(ultimoTexto, QStringLiteral("tornillo 10"));
}

// ConsultaArticuloConImagen adds RutaImagen, and soloActivos adds SUSPENDIDO = 0. With a
// price-list filter the prices view is joined and the text becomes a prefix match on IdArticulo.
TEST_P(ConsultaLike, ArticulosActivosConLista) {
    Config(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral("SI"));
    EXPECT_EQ(Sentencia(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("tor"), true, QStringLiteral("idlista = 1")),
              QStringLiteral("SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,RutaImagen  FROM "
                             "V_MA_ARTICULOS with(nolock)  LEFT OUTER JOIN V_MA_Precios ON V_MA_ARTICULOS.IdArticulo = "
                             "V_MA_Precios.IdArticulo  WHERE IdArticulo LIKE 'tor%' AND SUSPENDIDO = 0"));
}

TEST_P(ConsultaLike, ArticulosPrecioDeLaLista) {
    // The stock view shows the article view's definition; with a price list
    // in the condition its price comes from the list.
    apoyo::EscribirDefiniciones(carpeta_.Definiciones(), {{"ART", "V_MA_ARTICULOS", "|DESCRIPCION|PRECIO|"}});
    // Columns take the stock view's name, except PRECIO, which comes from V_MA_PRECIOS through the
    // join. Deposito is appended.
    EXPECT_EQ(
        Sentencia(QStringLiteral("STK_MA_ARTICULOS"), QString(), false, QStringLiteral("IdLista = 2")),
        QStringLiteral("SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION,V_MA_PRECIOS.PRECIO,Deposito FROM "
                       "STK_MA_ARTICULOS with(nolock)  LEFT OUTER JOIN V_MA_Precios ON STK_MA_ARTICULOS.IdArticulo "
                       "= V_MA_Precios.IdArticulo  WHERE IdLista = 2"));
    EXPECT_EQ(ultimaTabla, QStringLiteral("STK_MA_ARTICULOS"));
}

// With this flag, blank-only article text is refused before any lookup. One warning appears with
// style 32, and resultado keeps "previo". This differs from customers, where blanks count as text.
TEST_P(ConsultaLike, ArticulosSinTextoRechazados) {
    ConfiguracionGlobal.EXIGECLAVECONSULTALIKEARTICULOS = true;
    EXPECT_EQ(Sentencia(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("  ")), QString());
    ASSERT_EQ(operador_.vistos.size(), 1);
    EXPECT_EQ(operador_.vistos[0].texto,
              QStringLiteral("Atenci\u00f3n, por la gran cantidad de Art\u00edculos existentes al consultar se debe "
                             "ingresar al menos parte de la clave..."));
    EXPECT_EQ(operador_.vistos[0].estilo, 32);
    EXPECT_EQ(operador_.vistos[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(ultimoResultado, QStringLiteral("previo"));
}

TEST_P(ConsultaLike, Destinatarios) {
    // The answer is cliente (4 characters), then codigo padded to 16, then sucursal (6
    // characters): 26 characters in all, split back below.
    const QString id = QStringLiteral("0001") + QStringLiteral("ABC").leftJustified(16) + QStringLiteral("000002");
    apoyo::ConsultaSimulada c;
    c.respuestas.push_back({id});
    QString tabla = QStringLiteral("MA_DESTINATARIOS"), texto = QStringLiteral("pe"), resultado, cliente, sucursal,
            otro = QStringLiteral("x");
    // This overload adds out parameters for the customer, the branch and one more value after the
    // filter.
    SubConsultaLike(tabla, texto, resultado, false, QString(), cliente, sucursal, otro);
    ASSERT_EQ(c.llamadas.size(), 1);
    // This statement has no TOP, no lock hint and a lower-case table, and it passes the column
    // list.
    EXPECT_EQ(c.llamadas[0].origen, QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From "
                                                   "ma_destinatarios WHERE Nombre LIKE '%pe%'  "));
    EXPECT_TRUE(c.llamadas[0].conColumnas);
    EXPECT_EQ(cliente, QStringLiteral("0001"));
    // The middle 16 characters come back trimmed: "ABC".
    EXPECT_EQ(resultado, QStringLiteral("ABC"));
    EXPECT_EQ(sucursal, QStringLiteral("000002"));
    // The last out parameter is cleared even though nothing fills it here.
    EXPECT_EQ(otro, QString());
}

// Without the definitions file, customers fall back to every column with no WHERE and a style 16
// message. The statement still reaches the lookup, yet resultado keeps "previo" despite the queued
// "C9".
TEST_P(ConsultaLike, SinArchivoDeDefiniciones) {
    QFile::remove(carpeta_.Definiciones());
    EXPECT_EQ(
        Sentencia(QStringLiteral("VT_CLIENTES"), QStringLiteral("norte"), false, QString(), {QStringLiteral("C9")}),
        QStringLiteral("SELECT top 1000 * FROM VT_CLIENTES  with(nolock) "));
    ASSERT_EQ(operador_.vistos.size(), 1);
    EXPECT_EQ(operador_.vistos[0].texto,
              QStringLiteral("No hay seleccionados campos personalizados para la consulta de Clientes"));
    EXPECT_EQ(operador_.vistos[0].estilo, 16);
    EXPECT_EQ(ultimoResultado, QStringLiteral("previo"));

    // The other kinds that need columns of their own end there, each with its
    // message (contacts and cattle batches show the articles' and the mail's).
    const QString sinCampos = QStringLiteral("No hay seleccionados campos personalizados para la consulta de ");
    for (const auto& [tabla, consulta] : {std::pair{"VT_PROVEEDORES", "Proveedores"},
                                          std::pair{"MA_CONTACTOS", "Articulos"}, std::pair{"V_MV_TROPA", "E-MAIL"}}) {
        // These kinds make no lookup call at all.
        EXPECT_EQ(Sentencia(QString::fromLatin1(tabla), QStringLiteral("x")), QString()) << tabla;
        // Messages pile up across iterations, so only the newest is checked.
        EXPECT_EQ(operador_.vistos.last().texto, sinCampos + QString::fromLatin1(consulta)) << tabla;
    }
}

TEST_P(ConsultaLike, TropaSeAgregaLaPrimeraVez) {
    // Size taken before the first troop search, since that search writes to the file.
    const qint64 antes = QFileInfo(carpeta_.Definiciones()).size();
    // The text searches DTe and DTE is the key passed on.
    EXPECT_EQ(Sentencia(QStringLiteral("V_MV_TROPA"), QStringLiteral("5")),
              QStringLiteral("SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor FROM V_MV_TROPA "
                             "with(nolock)  WHERE DTe LIKE '%5%'"));
    // The first search appends the troop definition to the file.
    EXPECT_EQ(QFileInfo(carpeta_.Definiciones()).size(), antes + 1202);
    EXPECT_EQ(llamadas[0].campoClave, QStringLiteral("DTE"));
    Sentencia(QStringLiteral("V_MV_TROPA"), QStringLiteral("5"));
    // A second search finds the definition already present and leaves the file's size unchanged.
    EXPECT_EQ(QFileInfo(carpeta_.Definiciones()).size(), antes + 1202);
}

TEST_P(ConsultaLike, StockSinDefinicionDeArticulos) {
    // The file has a customers entry but no article entry.
    apoyo::EscribirDefiniciones(carpeta_.Definiciones(), {{"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|"}});
    // Stock falls back to every column of the articles view and drops the caller's text. tabla is
    // rewritten to that view.
    EXPECT_EQ(Sentencia(QStringLiteral("STK_MA_ARTICULOS"), QString()),
              QStringLiteral("SELECT top 1000 * FROM V_MA_ARTICULOS with(nolock) "));
    EXPECT_EQ(ultimaTabla, QStringLiteral("V_MA_ARTICULOS"));
}

// Mail events, streets and localities without a definition of their own
// search their own column.
TEST_P(ConsultaLike, EmailCallesYLocalidadesSinColumnas) {
    EXPECT_EQ(Sentencia(QStringLiteral("V_MA_EMAIL"), QStringLiteral("alta")),
              QStringLiteral("SELECT top 1000 Evento FROM V_MA_EMAIL with(nolock)  WHERE Evento LIKE '%alta%'"));
    EXPECT_EQ(
        Sentencia(QStringLiteral("VT_MAPINFO_CALLES"), QStringLiteral("san")),
        QStringLiteral("SELECT top 1000  STREET  FROM VT_MAPINFO_CALLES with(nolock)  WHERE  STREET  LIKE '%san%'"));
    // Three columns are shown, but only LOCALIDAD is searched.
    EXPECT_EQ(Sentencia(QStringLiteral("MAPINFO_LOCALIDADES"), QStringLiteral("san")),
              QStringLiteral("SELECT top 1000  LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES with(nolock)  "
                             "WHERE  LOCALIDAD  LIKE '%san%'"));
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

TEST_P(ConsultaLike, FiltroDeLaDefinicion) {
    apoyo::EscribirDefiniciones(carpeta_.Definiciones(),
                                {{"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|", "Zona = 2"}});
    // The definition's own filter comes first, then the caller's filter after "and". No
    // Dada_De_Baja is added because a filter is present.
    EXPECT_EQ(Sentencia(QStringLiteral("VT_PROVEEDORES"), QString(), false, QStringLiteral("Activo = 1")),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock)  WHERE Zona = 2 "
                             "and Activo = 1"));
    // The same file, writable by others, is not the program's own.
    QFile::setPermissions(carpeta_.Definiciones(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther);
    // Once others can write the file, the search makes no lookup call.
    EXPECT_EQ(Sentencia(QStringLiteral("VT_PROVEEDORES"), QString(), false, QStringLiteral("Activo = 1")), QString());
}

// The search run on the engine: the rows it gives and the key chosen.
class ConsultaLikeMotor : public ConsultaLike {
protected:
    // The base SetUp must run first so the schema exists for the inserts. Rows go into MA_CLIENTES
    // and are read back through VT_Clientes.
    void SetUp() override {
        ConsultaLike::SetUp();
        // Rows chosen to catch unescaped patterns. "5A0" would match "5_0", and "Cien 500" would
        // match "50%". C4 is given up (Dada_De_Baja 1) and must never appear.
        const char* filas[][5] = {
            {"C1", "Norte SA", "20111", "0", "Ana"},  {"C2", "O'Brien Hnos", "30222", "0", "Bob"},
            {"C3", "Lote 5A0", "40333", "0", "Ca"},   {"C4", "Norteno Baja", "111", "1", "Di"},
            {"C5", "Sur", "5_0", "0", "Ed"},          {"C6", "Cien 50% SRL", "777", "0", "Fe"},
            {"C7", "Cien 500 SRL", "888", "0", "Gi"},
        };
        for (const auto& f : filas) {
            QString razon = QString::fromLatin1(f[1]);
            // Only the name holds an apostrophe, so only it is doubled for the literal.
            razon.replace(QLatin1Char('\''), QLatin1String("''"));
            Ejecutar(
                QStringLiteral("INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL, NUMERO_DOCUMENTO, Dada_De_Baja, "
                               "CONTACTO) VALUES ('%1', '%2', '%3', %4, '%5')")
                    .arg(QLatin1String(f[0]), razon, QLatin1String(f[2]), QLatin1String(f[3]), QLatin1String(f[4])));
        }
    }
    // Codes of the rows the search shows for a text.
    QStringList Codigos(const QString& texto, const QString& elegir = QString()) {
        // An empty elegir cancels the dialog. Otherwise the row with that key is picked. p records
        // the headers and rows shown.
        apoyo::Presentador p(elegir.isEmpty() ? apoyo::Presentador::Cancelar() : apoyo::Presentador::PorClave(elegir));
        // Always the mixed-case customers table, as in ClientesConTexto.
        QString tabla = QStringLiteral("VT_Clientes"), t = texto, resultado;
        SubConsultaLike(tabla, t, resultado);
        ultimoResultado = resultado;
        QStringList r;
        if (p.filas.isEmpty()) return r;
        // The header may come as CODIGO or codigo. If neither matches, clave is -1, and value(-1)
        // yields empty codes.
        const int clave = p.encabezados[0].indexOf(QStringLiteral("CODIGO"), 0) >= 0
                              ? p.encabezados[0].indexOf(QStringLiteral("CODIGO"))
                              : p.encabezados[0].indexOf(QStringLiteral("codigo"));
        // Trimmed so that padded codes compare equal.
        for (const QStringList& f : p.filas[0]) r << f.value(clave).trimmed();
        // Sorted so the engine's row order does not matter.
        r.sort();
        return r;
    }
};

TEST_P(ConsultaLikeMotor, BuscaEnElMotor) {
    // "norte" finds C1 but not C4 ("Norteno Baja"), which is given up.
    EXPECT_EQ(Codigos(QStringLiteral("norte"), QStringLiteral("C1")), QStringList{QStringLiteral("C1")});
    EXPECT_EQ(ultimoResultado, QStringLiteral("C1"));
    // Upper-case text still matches "Norte SA". With no choice made, the dialog cancels and
    // resultado is emptied.
    EXPECT_EQ(Codigos(QStringLiteral("NORTE")), QStringList{QStringLiteral("C1")});
    EXPECT_EQ(ultimoResultado, QString());
    EXPECT_EQ(Codigos(QStringLiteral("o'brien"), QStringLiteral("C2")), QStringList{QStringLiteral("C2")});
    EXPECT_EQ(ultimoResultado, QStringLiteral("C2"));
    // "4033" matches C3 only through its document number 40333.
    EXPECT_EQ(Codigos(QStringLiteral("4033")), QStringList{QStringLiteral("C3")});  // by document number
    // Typed pattern characters match themselves.
    EXPECT_EQ(Codigos(QStringLiteral("5_0")), QStringList{QStringLiteral("C5")});
    EXPECT_EQ(Codigos(QStringLiteral("50%")), QStringList{QStringLiteral("C6")});
    // "[" is not a pattern here and matches no row.
    EXPECT_EQ(Codigos(QStringLiteral("[")), QStringList{});
    EXPECT_TRUE(operador_.vistos.isEmpty());
    // With no text the WHERE keeps only Dada_De_Baja = 0, so 6 of the 7 rows appear.
    EXPECT_EQ(Codigos(QString()).size(), 6);  // all but the one given up
}

// Each suite runs once per engine, named by NombreParametroMotor.
INSTANTIATE_TEST_SUITE_P(Motores, ConsultaLike, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
INSTANTIATE_TEST_SUITE_P(Motores, ConsultaLikeMotor, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
