/*
 * Reads and writes the lookup definitions file and its column-width file. Default records are
 * appended one at a time through Escribir. CamposConsulta scans the records in file order and
 * turns the first match's bar-separated Campos into a comma-separated column list.
 * GrabaAnchosConsulta rebuilds the width file in an auxiliary copy and renames it over the old
 * file. Every routine copies the record it reads or writes into the shared RegConsulta buffer, and
 * ArchivoDefinicionesActual chooses the file each routine opens.
 */
#include "lookups/ConsultasKVD.h"

#include "frame/Configuracion.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/consulta/clsConsulta.h"
#include "library/datos/clsDatos.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace lumbra {

namespace {

// One default record. Each campos string begins and ends with a bar, and the bar is the separator
// that TomarRegistro turns into commas.
struct Predeterminada {
    const char* titulo;
    const char* tabla;
    const char* campos;
};

// The eleven definitions every new file starts with, in this order.
constexpr Predeterminada Predeterminadas[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

// The buffer is set before the append, so after a failed write it still holds d. The error text is
// the file name, followed by the reason in parentheses when one was given.
void Escribir(const QString& archivo, const DefinicionConsulta& d) {
    RegConsulta() = d;
    QString error;
    if (!AgregarDefinicionConsulta(archivo, d, &error))
        LanzarErrorRuntime(ErrAccesoRuta,
                           archivo + (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QLatin1Char(')')),
                           QStringLiteral("CONSULTAS.KVD"));
}

// The column list out of a record's Campos (steps of "taking a record").
void TomarRegistro(const DefinicionConsulta& reg, const QString& tabla, QString& campos, QString& columnaBusqueda) {
    // Columns are qualified with the name the caller asked for, not with reg.Tabla, so a
    // V_MA_ARTICULOS record read for STK_MA_ARTICULOS yields STK_MA_ARTICULOS.-prefixed columns.
    const QString t = tabla.trimmed();
    const bool stk = IgualTexto(t, QStringLiteral("STK_MA_ARTICULOS"));
    const bool vma = IgualTexto(t, QStringLiteral("V_MA_ARTICULOS"));
    QString c = reg.Campos;
    if (stk || vma) {
        // The article views: free of every fill character, blanks included,
        // so the closing bar is the last character.
        c = SinRellenoConsulta(c);
        if (c.endsWith(QLatin1Char('|'))) c.chop(1);
        c.replace(QLatin1Char('|'), stk ? QStringLiteral(",STK_MA_ARTICULOS.") : QStringLiteral(",V_MA_ARTICULOS."));
        c = c.trimmed();
    } else {
        c.replace(QLatin1Char('|'), QLatin1String(","));
        c = c.trimmed();
    }
    // Only one comma is removed at each end; doubled bars inside the list stay as empty entries.
    if (c.startsWith(QLatin1Char(','))) c.remove(0, 1);
    if (c.endsWith(QLatin1Char(','))) c.chop(1);
    campos = c;
    const int coma = c.indexOf(QLatin1Char(','));
    // The first column is the search column, e.g. "RAZON_SOCIAL". A list without a comma is its
    // own first column, and an empty list gives an empty one.
    columnaBusqueda = coma < 0 ? c : c.left(coma);
}

}  // namespace

LUMBRA_ESTADO_PROCESO(DefinicionConsulta, RegConsulta, "RegConsulta")

QString ArchivoDefinicionesActual() {
    // An empty ArchivoDefiniciones falls back to the default path.
    const QString a = Consulta().ArchivoDefiniciones;
    return a.isEmpty() ? RutaDefinicionesConsulta() : a;
}

void CreaConsultasDefault() { CreaConsultasDefault(ArchivoDefinicionesActual()); }

void CreaConsultasDefault(const QString& archivo) {
    // The records are appended in array order, one write each.
    for (const auto& p : Predeterminadas) {
        DefinicionConsulta d;
        d.Titulo = QString::fromLatin1(p.titulo).trimmed();
        d.Tabla = QString::fromLatin1(p.tabla);
        d.Campos = QString::fromLatin1(p.campos).trimmed();
        d.Filtro = QString();
        Escribir(archivo, d);
    }
}

void CamposConsulta(const QString& tabla, QString& campos, QString& columnaBusqueda) {
    // Only columnaBusqueda is cleared here. campos keeps the caller's value unless a record
    // matches or it is blank at the end.
    columnaBusqueda.clear();
    const QString archivo = ArchivoDefinicionesActual();
    if (ExisteArchivoConsulta(archivo)) {
        const QString buscada = tabla.trimmed();
        // Every record read is copied into RegConsulta, so after the loop the buffer holds the
        // matching record, or the last record when none matches.
        for (const auto& reg : LeerDefinicionesConsulta(archivo)) {
            RegConsulta() = reg;
            const QString nombre = SinRellenoConsulta(reg.Tabla);
            // The first record whose name, with fill removed, equals the trimmed request wins.
            // Later duplicates are never read.
            if (IgualTexto(nombre, buscada)) {
                TomarRegistro(reg, tabla, campos, columnaBusqueda);
                break;
            }
            // File order decides between the two checks: a V_MA_ARTICULOS record placed before an
            // STK_MA_ARTICULOS record serves a stock request first.
            if (IgualTexto(nombre, QStringLiteral("V_MA_ARTICULOS")) &&
                IgualTexto(buscada, QStringLiteral("STK_MA_ARTICULOS"))) {
                // The stock view of the articles shows the article view's definition.
                TomarRegistro(reg, tabla, campos, columnaBusqueda);
                // The extra columns stay unqualified, e.g.
                // "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito".
                campos += ConfiguracionGlobal.MostrarStockenConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                                      : QStringLiteral(",Deposito");
                break;
            }
        }
    }
    // This also covers a matching record whose Campos held nothing but bars.
    if (campos.trimmed().isEmpty()) campos = QStringLiteral("*");
}

void AgregaConsultasTropa(const QString& tabla) {
    DefinicionConsulta d;
    QString anchos;
    if (IgualTexto(tabla, QStringLiteral("v_mv_tropa"))) {
        d.Titulo = QStringLiteral("TROPA");
        d.Campos = QStringLiteral("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|");
        // One width per field, each followed by a bar: seven here for seven fields, and nine below
        // for nine.
        anchos = QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|");
    } else if (IgualTexto(tabla, QStringLiteral("V_MV_TROPA_STOCK"))) {
        d.Titulo = QStringLiteral("TROPA_STOCK");
        d.Campos = QStringLiteral("|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|");
        anchos = QStringLiteral("1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|");
    } else {
        return;
    }
    // The table is stored exactly as the caller spelled it.
    d.Tabla = tabla;
    RegConsulta() = d;
    // The width line is written only after the definition was appended. Unlike Escribir, a failure
    // here just returns.
    if (!AgregarDefinicionConsulta(ArchivoDefinicionesActual(), d)) return;
    GrabaAnchosConsulta(tabla, anchos);
}

bool GrabaAnchosConsulta(const QString& tabla, const QString& anchos) {
    const QString definiciones = ArchivoDefinicionesActual();
    const QString kvd = RutaAnchosConsulta(definiciones);
    const QString aux = RutaAnchosAuxConsulta(definiciones);

    ArchivoTexto salida;
    if (!salida.Abrir(aux, ArchivoTexto::Modo::Salida)) return false;
    // Only the owner may read or write the copy.
    QFile::setPermissions(aux, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool ok = true;
    bool legible = false;
    const QStringList lineas = QFileInfo::exists(kvd) ? LeerLineasArchivo(kvd, &legible) : QStringList();
    const QString buscada = tabla.trimmed();
    for (const QString& l : lineas) {
        QString t, a;
        // Every existing line for the table is dropped, so duplicates collapse into the single
        // line appended below. Lines that do not parse are kept.
        if (PartirLineaAnchos(l, t, a) && IgualTexto(t.trimmed(), buscada)) continue;
        // The write comes before the && so that it still runs after an earlier failure.
        ok = salida.EscribirLinea(l) && ok;
    }
    ok = salida.EscribirLinea(LineaAnchos(tabla, anchos)) && ok;
    ok = salida.Cerrar() && ok;
    if (!ok) return false;  // the old file stays as it was; the copy stays in .AUX
    // rename() replaces the old file in one step: there is no moment without
    // a width file, and a failure leaves the old one untouched.
    return std::rename(QFile::encodeName(aux).constData(), QFile::encodeName(kvd).constData()) == 0;
}

}  // namespace lumbra
