#include "lookups/ConsultaLike.h"

#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/consulta/clsConsulta.h"
#include "lookups/ConsultasKVD.h"

#include <cmath>
#include <limits>

namespace lumbra {

namespace {

const QString TituloAviso = QStringLiteral("Aviso al Operador");

bool EsSi(const QString& clave) {
    return IgualTexto(Cfg(clave), QStringLiteral("SI"));
}

void Mensaje(int n) {
    static const char* textos[] = {
        "",
        "No hay seleccionados campos personalizados para la consulta de Clientes",
        "No hay seleccionados campos personalizados para la consulta de Proveedores",
        "No hay seleccionados campos personalizados para la consulta de Articulos",
        "No hay seleccionados campos personalizados para la consulta de E-MAIL",
        "Atenci\u00f3n, por la gran cantidad de Art\u00edculos existentes al consultar se debe ingresar al menos "
        "parte de la clave...",
    };
    const int estilo = n == 5 ? 32 : EstiloCritico;   // question icon for 5, critical stop for 1-4; OK button
    MostrarMensaje(QString::fromUtf8(textos[n]), estilo | EstiloAceptar, TituloAviso);
}

// "TopConsArt": its number rounded half to even; 1000 when it reads 0.
qint32 LimiteFilas() {
    const double v = std::nearbyint(Val(Cfg(QStringLiteral("TopConsArt"))));
    if (v == 0) return 1000;
    if (v >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    return qint32(v);
}

enum class Caso { Clientes, Proveedores, Articulos, Contactos, Cuentas, Calles, Localidades, Destinatarios, Email,
                  Tropa, Otro };

Caso CasoDe(const QString& tabla) {
    const QString t = tabla.trimmed().toUpper();
    if (t == QLatin1String("VT_CLIENTES") || t == QLatin1String("VT_CLIENTESVS")) return Caso::Clientes;
    if (t == QLatin1String("VT_PROVEEDORES")) return Caso::Proveedores;
    if (t == QLatin1String("V_MA_ARTICULOS")) return Caso::Articulos;
    if (t == QLatin1String("MA_CONTACTOS")) return Caso::Contactos;
    if (t == QLatin1String("MA_CUENTAS")) return Caso::Cuentas;
    if (t == QLatin1String("VT_MAPINFO_CALLES")) return Caso::Calles;
    if (t == QLatin1String("MAPINFO_LOCALIDADES")) return Caso::Localidades;
    if (t == QLatin1String("MA_DESTINATARIOS")) return Caso::Destinatarios;
    if (t == QLatin1String("V_MA_EMAIL")) return Caso::Email;
    if (t == QLatin1String("V_MV_TROPA")) return Caso::Tropa;
    return Caso::Otro;
}

QString ClaveDe(Caso c) {
    switch (c) {
    case Caso::Clientes:
    case Caso::Proveedores:
    case Caso::Cuentas: return QStringLiteral("CODIGO");
    case Caso::Articulos: return QStringLiteral("IDARTICULO");
    case Caso::Contactos: return QStringLiteral("idContacto");
    case Caso::Calles: return QStringLiteral("STREET");
    case Caso::Localidades: return QStringLiteral("LOCALIDAD");
    case Caso::Destinatarios: return QStringLiteral("ID");
    case Caso::Email: return QStringLiteral("EVENTO");
    case Caso::Tropa: return QStringLiteral("DTE");
    case Caso::Otro: break;
    }
    return QString();
}

}  // namespace

QString TextoPatronLike(const QString& texto, bool* conEscape) {
    bool escapar = false;
    for (const QChar ch : texto)
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('[')) escapar = true;
    if (conEscape) *conEscape = escapar;
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar ch : texto) {
        if (ch == QLatin1Char('\'')) {
            r += QLatin1String("''");
        } else if (escapar && (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('[') ||
                               ch == QLatin1Char('!'))) {
            r += QLatin1Char('!');
            r += ch;
        } else {
            r += ch;
        }
    }
    return r;
}

QString EscapeLike(bool conEscape) {
    return conEscape ? QStringLiteral(" ESCAPE '!'") : QString();
}

void SubConsultaLike(QString& tabla, QString& texto, QString& resultado, bool soloActivos, const QString& filtro) {
    QString cliente, sucursal, otro;
    SubConsultaLike(tabla, texto, resultado, soloActivos, filtro, cliente, sucursal, otro);
}

void SubConsultaLike(QString& tabla, QString& texto, QString& resultado, bool soloActivos, const QString& filtro,
                     QString& cliente, QString& sucursal, QString& otro) {
    ControlErrores h(QStringLiteral("SubConsultaLike"));
    clsConsulta& consulta = Consulta();

    bool imagen = false;
    h([&] { imagen = EsSi(QStringLiteral("ConsultaArticuloConImagen")); });

    qint32 limite = 1000;
    QString extra, tablaLlamador;
    bool encontrada = false;
    bool tropaAgregada = false;

    for (;;) {
        // Steps 2 to 6; a second pass only after the cattle-batch definitions
        // were added.
        if (!h([&] { limite = LimiteFilas(); })) return;
        extra = filtro;
        tablaLlamador = tabla;
        if (IgualTexto(tabla, QStringLiteral("STK_MA_ARTICULOS"))) tabla = QStringLiteral("V_MA_ARTICULOS");
        if (IgualTexto(texto, ConfiguracionGlobal.TituloClientes.trimmed())) texto.clear();
        if (IgualTexto(texto, ConfiguracionGlobal.TituloProveedores.trimmed())) texto.clear();

        encontrada = false;
        bool existe = false;
        if (!h([&] {
                const QString archivo = ArchivoDefinicionesActual();
                existe = ExisteArchivoConsulta(archivo);
                if (!existe) return;
                const QString buscada = tabla.trimmed();
                for (const auto& reg : LeerDefinicionesConsulta(archivo)) {
                    RegConsulta() = reg;
                    if (IgualTexto(SinRellenoConsulta(reg.Tabla), buscada)) {
                        encontrada = true;
                        const QString f = SinRellenoConsulta(reg.Filtro);
                        if (extra.isEmpty())
                            extra = f;
                        else if (!f.trimmed().isEmpty())
                            extra = f + QStringLiteral(" and ") + extra;
                        break;
                    }
                }
            }))
            return;
        if (existe && !encontrada && !tropaAgregada) {
            AgregaConsultasTropa(tabla);
            tropaAgregada = true;
            continue;
        }
        break;
    }

    const Caso caso = CasoDe(tabla);
    const QString clave = ClaveDe(caso);
    consulta.CampoClave = clave;

    QString campos, busqueda, desde = tabla, union_;
    bool coleccion = false;     // the lookup's own column collection is handed over
    QString sentencia;
    QString textoEscrito;       // the article text as typed, before its blanks became "%"
    const bool usaLike = [&] {
        bool b = false;
        h([&] { b = EsSi(QStringLiteral("UsaConsultaLIKE")); });
        return b;
    }();

    auto camposDe = [&](const QString& t) { return h([&] { CamposConsulta(t, campos, busqueda); }); };

    switch (caso) {
    case Caso::Clientes: {
        if (!camposDe(QStringLiteral("VT_CLIENTES"))) return;
        if (extra.trimmed().isEmpty())
            extra = QStringLiteral("Dada_De_Baja = 0");
        else
            extra += QStringLiteral(" and Dada_De_Baja = 0");
        if (campos == QLatin1String("*")) {
            Mensaje(1);
            const QString todo = QStringLiteral("SELECT top ") + QString::number(limite) + QLatin1Char(' ') + campos +
                                 QStringLiteral(" FROM VT_CLIENTES  with(nolock) ");
            h([&] { consulta.Mostrar(todo, nullptr, QString(), QString(), QString(), QString(), 0, QString()); });
            return;
        }
        break;
    }
    case Caso::Proveedores:
        if (!camposDe(QStringLiteral("VT_PROVEEDORES"))) return;
        desde = QStringLiteral("VT_PROVEEDORES");
        if (extra.trimmed().isEmpty()) extra = QStringLiteral("Dada_De_Baja = 0");
        if (campos == QLatin1String("*")) {
            Mensaje(2);
            return;
        }
        break;
    case Caso::Articulos: {
        coleccion = true;
        desde = tablaLlamador;
        const QString T = texto.trimmed();
        if (ConfiguracionGlobal.EXIGECLAVECONSULTALIKEARTICULOS && T.isEmpty()) {
            Mensaje(5);
            return;
        }
        if (extra.contains(QStringLiteral("idlista"), Qt::CaseInsensitive))
            union_ = QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + tablaLlamador +
                     QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ");
        auto imagenYPrecios = [&] {
            if (imagen)
                campos += campos.contains(QStringLiteral("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                              ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                              : QStringLiteral(",RutaImagen ");
            if (extra.contains(QStringLiteral("idlista"), Qt::CaseInsensitive)) {
                campos = Utilidades()
                             .ReemplazarTexto(campos, QStringLiteral("STK_MA_ARTICULOS.PRECIO"),
                                              QStringLiteral("V_MA_PRECIOS.PRECIO"))
                             .trimmed();
                campos = Utilidades()
                             .ReemplazarTexto(campos, QStringLiteral("V_MA_ARTICULOS.PRECIO"),
                                              QStringLiteral("V_MA_PRECIOS.PRECIO"))
                             .trimmed();
            }
        };
        if (!texto.isEmpty() && soloActivos) {
            extra = QStringLiteral("SUSPENDIDO = 0");
            if (!camposDe(tablaLlamador)) return;
            imagenYPrecios();
            busqueda = QStringLiteral("IdArticulo");
        } else if (!texto.isEmpty()) {
            if (!camposDe(tablaLlamador)) return;
            imagenYPrecios();
            // The words must appear in the typed order, anything between them.
            if (usaLike) {
                textoEscrito = texto;
                texto.replace(QLatin1Char(' '), QLatin1Char('%'));
            }
        } else {
            if (!camposDe(tablaLlamador)) return;
            imagenYPrecios();
        }
        break;
    }
    case Caso::Contactos:
        if (!camposDe(QStringLiteral("MA_CONTACTOS"))) return;
        desde = QStringLiteral("MA_CONTACTOS");
        if (campos == QLatin1String("*")) {
            Mensaje(3);
            return;
        }
        break;
    case Caso::Cuentas:
        if (!camposDe(tabla)) return;
        if (campos == QLatin1String("*")) {
            Mensaje(2);
            return;
        }
        break;
    case Caso::Calles:
        if (!camposDe(tabla)) return;
        if (busqueda.isEmpty()) busqueda = QStringLiteral(" STREET ");
        if (campos == QLatin1String("*")) campos = QStringLiteral(" STREET ");
        break;
    case Caso::Localidades:
        if (!camposDe(tabla)) return;
        if (busqueda.isEmpty()) busqueda = QStringLiteral(" LOCALIDAD ");
        if (campos == QLatin1String("*")) campos = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
        break;
    case Caso::Destinatarios:
        coleccion = true;
        break;
    case Caso::Email:
        if (!camposDe(QStringLiteral("V_MA_EMAIL"))) return;
        desde = QStringLiteral("V_MA_EMAIL");
        if (busqueda.isEmpty()) busqueda = QStringLiteral("Evento");
        if (campos == QLatin1String("*")) campos = QStringLiteral("Evento");
        break;
    case Caso::Tropa:
        if (!camposDe(QStringLiteral("V_MV_TROPA"))) return;
        busqueda = QStringLiteral("DTe");
        if (campos == QLatin1String("*")) {
            Mensaje(4);
            return;
        }
        break;
    case Caso::Otro:
        if (!camposDe(tabla)) return;
        if (campos == QLatin1String("*")) {
            Mensaje(2);
            return;
        }
        // The key of the chosen row is the search column's value.
        consulta.CampoClave = busqueda;
        break;
    }

    // The typed text only ever stands inside the pattern, its own pattern
    // characters matching themselves; only the blanks an article search
    // turned into "%" are pattern characters.
    QString patronTexto;
    bool conEscape = false;
    if (!textoEscrito.isNull()) {
        patronTexto = TextoPatronLike(textoEscrito, &conEscape);
        patronTexto.replace(QLatin1Char(' '), QLatin1Char('%'));
        patronTexto = patronTexto.trimmed();
    } else {
        patronTexto = TextoPatronLike(texto.trimmed(), &conEscape);
    }
    const QString escape = EscapeLike(conEscape);
    const bool hayExtra = !extra.trimmed().isEmpty();

    if (caso == Caso::Destinatarios) {
        sentencia = QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
        if (!texto.isEmpty()) {
            sentencia += QStringLiteral("WHERE Nombre LIKE '%") + patronTexto + QStringLiteral("%'") + escape + QStringLiteral("  ");
            if (hayExtra) sentencia += QStringLiteral(" AND ") + extra;
        } else if (hayExtra) {
            sentencia += QStringLiteral(" WHERE ") + extra;
        }
    } else {
        sentencia = QStringLiteral("SELECT top ") + QString::number(limite) + QLatin1Char(' ') + campos +
                    QStringLiteral(" FROM ") + desde + QStringLiteral(" with(nolock) ") + union_;
        if (!texto.isEmpty()) {
            if (caso == Caso::Clientes) {
                sentencia += QStringLiteral(" WHERE (") + busqueda + QStringLiteral(" LIKE '%") + patronTexto +
                             QStringLiteral("%'") + escape + QStringLiteral(" OR NUMERO_DOCUMENTO LIKE '%") +
                             patronTexto + QStringLiteral("%'") + escape + QStringLiteral(") ");
            } else {
                const QString patron = (caso == Caso::Articulos && !usaLike)
                                           ? patronTexto + QLatin1Char('%')
                                           : QLatin1Char('%') + patronTexto + QLatin1Char('%');
                sentencia += QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE '") + patron +
                             QLatin1Char('\'') + escape;
            }
            if (hayExtra) sentencia += QStringLiteral(" AND ") + extra;
        } else if (hayExtra) {
            sentencia += QStringLiteral(" WHERE ") + extra;
        }
    }

    if (!h([&] {
            consulta.Mostrar(sentencia, coleccion ? &consulta.Columnas : nullptr, QString(), QString(), QString(),
                             QString(), 0, QString());
        }))
        return;
    resultado = consulta.Resultado.trimmed();
    if (caso == Caso::Destinatarios) {
        const QString id = consulta.Resultado;
        if (!id.trimmed().isEmpty()) {
            cliente = id.mid(0, 4).trimmed();
            resultado = id.mid(4, 16).trimmed();
            sucursal = id.mid(20, 6).trimmed();
            otro.clear();
        }
    }
    tabla = tablaLlamador;
}

}  // namespace lumbra
