/*
 * Gives each lookup table a column list, key column and description column, chosen by fixed rules
 * on the table's name, and shows the lookup list with those columns. ReglasConsultaTabla walks an
 * ordered chain of exact names, then prefixes, so the first match wins. ConsultaTabla applies the
 * rules, builds "select columns,key from table filter" and shows it through the shared Consulta()
 * object. The chosen key comes back in campoClave.
 */
#include "lookups/ConsultaTabla.h"

#include "library/consulta/DefinicionConsulta.h"
#include "library/consulta/clsConsulta.h"
#include "lookups/ConsultasKVD.h"

#include <QStringList>

namespace lumbra {

namespace {

// Exact match against each name, letter case ignored.
bool EnLista(const QString& t, std::initializer_list<const char*> lista) {
    for (const char* n : lista)
        if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Drops one trailing S of either case: "Rubros" gives "Rubro".
QString SinS(QString s) {
    if (s.endsWith(QLatin1Char('S')) || s.endsWith(QLatin1Char('s'))) s.chop(1);
    return s;
}

// What follows the first occurrence of `prefijo` (letter case ignored).
QString Tras(const QString& t, const QString& prefijo) {
    // Empty when the prefix is absent.
    const int p = t.indexOf(prefijo, 0, Qt::CaseInsensitive);
    return p < 0 ? QString() : t.mid(p + prefijo.size());
}

void Poner(QString& columnas, QString& clave, QString& descripcion, const QString& c, const QString& k,
           const QString& d) {
    columnas = c;
    clave = k;
    descripcion = d;
}

}  // namespace

// `t` is a copy, so rewriting `tabla` in the first branch does not affect matching. Specific names
// come before the generic prefix rules, so "TA_Cpte" gets its own description instead of falling
// into the "TA_" branch.
bool ReglasConsultaTabla(QString& tabla, QString& columnas, QString& campoClave, QString& campoDescripcion) {
    const QString t = tabla;
    const QString D = QStringLiteral("DESCRIPCION");
    if (EnLista(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        tabla = QStringLiteral("VT_TA_Cpte");
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("Descripcion"), QStringLiteral("Codigo"), {});
    } else if (EnLista(t, {"V_TA_PERCEPCION"})) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("IDPERCEPCION"), {});
    } else if (EnLista(t, {"V_TA_RETENCIONES"})) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("IDRETENCION"), {});
    } else if (EnLista(t, {"V_TA_UNIDADNEGOCIO"})) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("CODIGO"), {});
    } else if (EnLista(t, {"V_ta_PoliticaPrecios"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("Descripcion"), QStringLiteral("codigo"), {});
    } else if (EnLista(t, {"V_TA_CATEGORIAARTICULO"})) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("idcategoria"), {});
    } else if (EnLista(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                           "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                           "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // The key comes from the name: "V_TA_Rubros" gives "Rubros", then "Rubro", then "IDRubro".
        // The next three lines override names where this derivation does not give the key, e.g.
        // "V_TA_Cajas" keeps its S as "IDCajas".
        QString clave = QStringLiteral("ID") + SinS(Tras(t, QStringLiteral("V_TA_")));
        if (EnLista(t, {"V_TA_CPRA_VTA"})) clave = QStringLiteral("IDCOND_CPRA_VTA");
        if (EnLista(t, {"V_TA_TipoArticulo"})) clave = QStringLiteral("IDTIPO");
        if (EnLista(t, {"V_TA_Cajas"})) clave = QStringLiteral("IDCajas");
        Poner(columnas, campoClave, campoDescripcion, EnLista(t, {"V_TA_Tecnicos"}) ? QStringLiteral("NOMBRE") : D,
              clave, {});
    } else if (EnLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                           "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                           "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                           "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // Drops the five-character prefix: "P_TA_IDIOMAS" gives "IDIOMAS", then "IDIDIOMA";
        // "P_TA_Areas" keeps its S and gives "IDAreas".
        const QString resto = t.mid(5);
        const QString clave = QStringLiteral("ID") + (EnLista(t, {"P_TA_Areas"}) ? resto : SinS(resto));
        Poner(columnas, campoClave, campoDescripcion,
              EnLista(t, {"P_MA_Empresas"}) ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"), clave,
              {});
    } else if (EnLista(t, {"P_SINDICATOS"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"), {});
    } else if (EnLista(t, {"P_TA_Funciones"})) {
        // No S is removed here: "P_TA_Funciones" gives "IDFunciones".
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("ID") + t.mid(5), {});
    } else if (EnLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        // "TA_Rubros" gives "IDRubro"; "TA_Categoria" has no S and gives "IDCategoria".
        const QString clave = EnLista(t, {"TA_TipoArticulo"})
                                  ? QStringLiteral("IDTIPO")
                                  : QStringLiteral("ID") + SinS(Tras(t, QStringLiteral("TA_")));
        Poner(columnas, campoClave, campoDescripcion, D, clave, {});
    } else if (EnLista(t, {"P_MA_Clientes"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"), {});
    } else if (EnLista(t, {"TA_Cpte"})) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("CODIGO"), D);
    } else if (EnLista(t, {"V_TA_VENDEDORES"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("NOMBRE"), QStringLiteral("idvendedor"),
              QStringLiteral("NOMBRE"));
    } else if (EnLista(t, {"V_MA_ARTICULOS"})) {
        // "V_MA_ARTICULOS" gives "ARTICULOS", then "IDARTICULO"; the MA_ARTICULOS rule below
        // reaches the same key.
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("ID") + SinS(Tras(t, QStringLiteral("V_MA_"))),
              D);
    } else if (EnLista(t, {"V_MV_COTIZAR"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("COT_OBSERVACIONES"), QStringLiteral("IDARTICULO"),
              QStringLiteral("COT_OBSERVACIONES"));
    } else if (EnLista(t, {"MA_ARTICULOS"})) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("ID") + SinS(Tras(t, QStringLiteral("MA_"))),
              D);
    } else if (EnLista(t, {"MA_MODELOS"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"),
              QStringLiteral("NOMBRE"));
    } else if (EnLista(t, {"MA_CHOFERES"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("APELLIDO"), QStringLiteral("CODIGO"),
              QStringLiteral("NOMBRES"));
    } else if (EnLista(t, {"MA_DESTINATARIOS"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"),
              QStringLiteral("NOMBRE"));
    } else if (EnLista(t, {"MA_VEHICULOS"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO"),
              QStringLiteral("PATENTE"), QStringLiteral("MODELO"));
    } else if (EnLista(t, {"MV_EJERCICIOS"})) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("PERIODO"), D);
    } else if (EnLista(t, {"TA_USUARIOS"})) {
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), {});
    } else if (t.left(3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0) {
        Poner(columnas, campoClave, campoDescripcion, D, QStringLiteral("CODIGO"), D);
    } else if (t.left(3).compare(QLatin1String("MA_"), Qt::CaseInsensitive) == 0) {
        // Names starting MA_PRO, MA_VEN, MA_TRA, MA_CON or MA_AGE show the company name; MA_CLI
        // describes by branch code; any other "MA_" name uses Descripcion.
        const QString seis = t.left(6).toUpper();
        if (EnLista(seis, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}))
            Poner(columnas, campoClave, campoDescripcion, QStringLiteral("Razon_Social"), QStringLiteral("Codigo"),
                  QStringLiteral("Razon_Social"));
        else if (seis == QLatin1String("MA_CLI"))
            Poner(columnas, campoClave, campoDescripcion, QStringLiteral("Razon_Social"), QStringLiteral("Codigo"),
                  QStringLiteral("Codigo_sucursal"));
        else
            Poner(columnas, campoClave, campoDescripcion, QStringLiteral("Descripcion"), QStringLiteral("Codigo"),
                  QStringLiteral("Descripcion"));
    } else if (t.left(3).compare(QLatin1String("[MA"), Qt::CaseInsensitive) == 0) {
        // Among bracketed names only those starting "[MA_CA" have a rule; others return false with
        // the texts untouched.
        if (t.left(6).toUpper() != QLatin1String("[MA_CA")) return false;
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("nombre"), QStringLiteral("Codigo"),
              QStringLiteral("nombre"));
    } else if (t.left(3).compare(QLatin1String("MV_"), Qt::CaseInsensitive) == 0) {
        // Among "MV_" names only those starting "MV_PRO" have a rule.
        if (t.left(6).toUpper() != QLatin1String("MV_PRO")) return false;
        Poner(columnas, campoClave, campoDescripcion, QStringLiteral("ASUNTO"), QStringLiteral("ID"),
              QStringLiteral("ASUNTO"));
    } else {
        return false;
    }
    return true;
}

bool ConsultaTabla(QString& tabla, QString& columnas, QString& campoClave, QString& campoDescripcion,
                   bool mostrarSinDefiniciones, const QString& filtro) {
    // The result is not checked: a table without a rule keeps the caller's columns and key.
    ReglasConsultaTabla(tabla, columnas, campoClave, campoDescripcion);
    clsConsulta& consulta = Consulta();
    // The three sibling programs of the suite that ignore the file are not
    // programs of this system: only the file's presence decides.
    if (ExisteArchivoConsulta(ArchivoDefinicionesActual())) {
        // For these two views the key is always CODIGO, whatever the caller passed, since no rule
        // matches them.
        if (EnLista(tabla, {"VT_CLIENTES", "VT_PROVEEDORES"})) campoClave = QStringLiteral("CODIGO");
        // E.g. columns "Descripcion", key "Codigo", table "TA_Zonas" and no filter give "select
        // Descripcion,Codigo from TA_Zonas ".
        const QString sentencia = QStringLiteral("select ") + columnas + QLatin1Char(',') + campoClave +
                                  QStringLiteral(" from ") + tabla + QLatin1Char(' ') + filtro;
        consulta.CampoClave = campoClave;
        // With the definitions file the table, the filter and the statement each go to their own
        // argument, while the branch below passes only the statement.
        consulta.Mostrar(tabla, nullptr, QString(), QString(), filtro, sentencia, 0, QString());
        // Overwrites the key column name with the chosen row's key.
        campoClave = consulta.Resultado;
        return true;
    }
    // Returns false without showing anything, though the rules have already changed the outputs.
    if (!mostrarSinDefiniciones) return false;
    // Blank columns become " * ", giving "select  * ,key from ...".
    if (columnas.trimmed().isEmpty()) columnas = QStringLiteral(" * ");
    const QString sentencia = QStringLiteral("select ") + columnas + QLatin1Char(',') + campoClave +
                              QStringLiteral(" from ") + tabla + QLatin1Char(' ') + filtro;
    consulta.CampoClave = campoClave;
    consulta.Mostrar(sentencia, nullptr, QString(), QString(), QString(), QString(), 0, QString());
    campoClave = consulta.Resultado;
    return true;
}

}  // namespace lumbra
