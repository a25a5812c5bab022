/*
 * Runs the configurable LIKE lookup: SubConsultaLike hands its caller's strings to a one-shot
 * ConsultaLikeTabla, whose Ejecutar reads the table's definition, picks the columns of the table's
 * kind, builds one SELECT and shows it through the shared Consulta() object. Every step runs
 * inside the ControlErrores object `h_`, whose boolean result decides whether the lookup goes on.
 * The shared lookup object carries the key column in (CampoClave) and the chosen row out
 * (Resultado). TextoPatronLike and EscapeLike turn typed text into a LIKE pattern and its ESCAPE
 * clause.
 */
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

bool EsSi(const QString& clave) { return IgualTexto(Cfg(clave), QStringLiteral("SI")); }

// `n` indexes the fixed text table; only 1 to 5 hold messages, and entry 0 is an empty text.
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
    const int estilo = n == 5 ? 32 : EstiloCritico;  // question icon for 5, critical stop for 1-4; OK button
    MostrarMensaje(QString::fromUtf8(textos[n]), estilo | EstiloAceptar, TituloAviso);
}

// "TopConsArt": its number rounded half to even; 1000 when it reads 0.
qint32 LimiteFilas() {
    const double v = std::nearbyint(Val(Cfg(QStringLiteral("TopConsArt"))));
    // A zero setting gives the 1000-row default rather than a "top 0" statement that would list
    // nothing.
    if (v == 0) return 1000;
    // Out-of-range values saturate at the qint32 bounds before the cast, so 3e10 becomes
    // 2147483647.
    if (v >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    return qint32(v);
}

enum class Caso {
    Clientes,
    Proveedores,
    Articulos,
    Contactos,
    Cuentas,
    Calles,
    Localidades,
    Destinatarios,
    Email,
    Tropa,
    Otro
};

// The name is trimmed and upper-cased first, so " vt_clientes " still counts as Clientes; two
// client views share that kind, and any unlisted name is Otro.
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

// The key column the chosen row is read by; Otro gets an empty key here, which CamposDelCaso
// replaces with the search column.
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

// Two passes: the first only decides whether escaping is needed, so "!" is doubled only when %, _
// or [ occur. "50%" gives "50!%" with conEscape true; "a!b" stays "a!b" with no clause; "O'Neil"
// gives "O''Neil"; "a_!b" gives "a!_!!b".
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

QString EscapeLike(bool conEscape) { return conEscape ? QStringLiteral(" ESCAPE '!'") : QString(); }

// The consignee outputs go to throwaway locals, so only tabla, texto and resultado reach the
// caller.
void SubConsultaLike(QString& tabla, QString& texto, QString& resultado, bool soloActivos, const QString& filtro) {
    QString cliente, sucursal, otro;
    SubConsultaLike(tabla, texto, resultado, soloActivos, filtro, cliente, sucursal, otro);
}

namespace {

// One lookup, in the order it runs: the lookup's definition of the table
// (read again once the cattle-batch definitions were added), the columns
// and condition of its kind, the statement with the typed text as a LIKE
// pattern, then the lookup shown and its answer. A step whose error is not
// ignored, or a kind that cannot be shown, ends it.
class ConsultaLikeTabla {
public:
    // Holds references to the caller's strings, so the object must not outlive the call;
    // SubConsultaLike uses it as a temporary.
    ConsultaLikeTabla(QString& tabla, QString& texto, QString& resultado, bool soloActivos, const QString& filtro,
                      QString& cliente, QString& sucursal, QString& otro)
        : tabla_(tabla),
          texto_(texto),
          resultado_(resultado),
          soloActivos_(soloActivos),
          filtro_(filtro),
          cliente_(cliente),
          sucursal_(sucursal),
          otro_(otro) {}

    void Ejecutar();

private:
    bool Definicion();
    bool CamposDelCaso();
    bool CamposArticulos();
    void ArmarSentencia();
    void Responder();
    // Reads the definition's column list and search column for `t` into campos_ and busqueda_; "*"
    // in campos_ means no columns were chosen.
    bool CamposDe(const QString& t) {
        return h_([&] { CamposConsulta(t, campos_, busqueda_); });
    }
    // The columns of `t` read, and some chosen: false when the read failed,
    // or (after message `mensaje`) when no columns were chosen for the kind.
    bool CamposElegidos(const QString& t, int mensaje) {
        if (!CamposDe(t)) return false;
        if (campos_ != QLatin1String("*")) return true;
        Mensaje(mensaje);
        return false;
    }
    // The columns of `t` read, and the kind's own search column and columns
    // where the definition gives none: false when the read failed.
    bool CamposOPropios(const QString& t, const QString& busqueda, const QString& campos) {
        if (!CamposDe(t)) return false;
        if (busqueda_.isEmpty()) busqueda_ = busqueda;
        if (campos_ == QLatin1String("*")) campos_ = campos;
        return true;
    }

    QString& tabla_;
    QString& texto_;
    QString& resultado_;
    bool soloActivos_;
    const QString& filtro_;
    QString& cliente_;
    QString& sucursal_;
    QString& otro_;

    ControlErrores h_{QStringLiteral("SubConsultaLike")};
    // The shared lookup object: CampoClave and Columnas are set here for Mostrar, and Resultado is
    // read back in Responder.
    clsConsulta& consulta_ = Consulta();
    bool imagen_ = false;
    // Replaced by LimiteFilas on each pass of Definicion.
    qint32 limite_ = 1000;
    QString extra_, tablaLlamador_;
    Caso caso_ = Caso::Otro;
    // desde_ is the FROM table, which can differ from tabla_; union_ is an optional JOIN appended
    // after it.
    QString campos_, busqueda_, desde_, union_;
    bool coleccion_ = false;  // the lookup's own column collection is handed over
    QString sentencia_;
    QString textoEscrito_;  // the article text as typed, before its blanks became "%"
    bool usaLike_ = false;
};

void ConsultaLikeTabla::Ejecutar() {
    // A failed read is not checked, so the lookup goes on with imagen_ still false; the same holds
    // for usaLike_ below.
    h_([&] { imagen_ = EsSi(QStringLiteral("ConsultaArticuloConImagen")); });
    if (!Definicion()) return;

    caso_ = CasoDe(tabla_);
    const QString clave = ClaveDe(caso_);
    // Set before CamposDelCaso so that the Otro kind can overwrite it with its search column.
    consulta_.CampoClave = clave;
    // The default FROM table, after Definicion may have turned STK_MA_ARTICULOS into
    // V_MA_ARTICULOS; several kinds replace it.
    desde_ = tabla_;
    h_([&] { usaLike_ = EsSi(QStringLiteral("UsaConsultaLIKE")); });

    if (!CamposDelCaso()) return;
    ArmarSentencia();
    // Only kinds that set coleccion_ (articles and recipients) hand over the column collection;
    // Responder runs only when showing did not fail.
    if (!h_([&] {
            consulta_.Mostrar(sentencia_, coleccion_ ? &consulta_.Columnas : nullptr, QString(), QString(), QString(),
                              QString(), 0, QString());
        }))
        return;
    Responder();
}

// Steps 2 to 6; a second pass only after the cattle-batch definitions were
// added.
bool ConsultaLikeTabla::Definicion() {
    bool tropaAgregada = false;
    // Runs at most twice: the second pass starts only after AgregaConsultasTropa, because
    // tropaAgregada blocks a third.
    for (;;) {
        if (!h_([&] { limite_ = LimiteFilas(); })) return false;
        // Reset on each pass, so a condition merged on the first pass is not added again on the
        // second.
        extra_ = filtro_;
        // Saved before the remapping below, so Responder can give the caller back the name it
        // passed.
        tablaLlamador_ = tabla_;
        if (IgualTexto(tabla_, QStringLiteral("STK_MA_ARTICULOS"))) tabla_ = QStringLiteral("V_MA_ARTICULOS");
        if (IgualTexto(texto_, ConfiguracionGlobal.TituloClientes.trimmed())) texto_.clear();
        if (IgualTexto(texto_, ConfiguracionGlobal.TituloProveedores.trimmed())) texto_.clear();

        bool encontrada = false;
        bool existe = false;
        if (!h_([&] {
                const QString archivo = ArchivoDefinicionesActual();
                existe = ExisteArchivoConsulta(archivo);
                if (!existe) return;
                const QString buscada = tabla_.trimmed();
                for (const auto& reg : LeerDefinicionesConsulta(archivo)) {
                    // Holds each record as it is read, so after the loop it holds the matching
                    // record, or the last one when none matched.
                    RegConsulta() = reg;
                    if (IgualTexto(SinRellenoConsulta(reg.Tabla), buscada)) {
                        encontrada = true;
                        const QString f = SinRellenoConsulta(reg.Filtro);
                        // The definition's condition goes first: caller "x=1" and definition "y=2"
                        // give "y=2 and x=1"; a blank definition condition leaves the caller's
                        // alone.
                        if (extra_.isEmpty())
                            extra_ = f;
                        else if (!f.trimmed().isEmpty())
                            extra_ = f + QStringLiteral(" and ") + extra_;
                        break;
                    }
                }
            }))
            return false;
        // Only a file that exists but lacks the table triggers the cattle-batch definitions;
        // without the file the caller's filter alone is used.
        if (existe && !encontrada && !tropaAgregada) {
            AgregaConsultasTropa(tabla_);
            tropaAgregada = true;
            continue;
        }
        return true;
    }
}

// The columns, search column and condition of the lookup's kind. False when
// the lookup ends here (an error not ignored, or a kind without columns).
bool ConsultaLikeTabla::CamposDelCaso() {
    switch (caso_) {
        case Caso::Clientes: {
            if (!CamposDe(QStringLiteral("VT_CLIENTES"))) return false;
            // Withdrawn customers are always excluded, whether or not a condition already exists.
            if (extra_.trimmed().isEmpty())
                extra_ = QStringLiteral("Dada_De_Baja = 0");
            else
                extra_ += QStringLiteral(" and Dada_De_Baja = 0");
            // With no chosen columns the operator still gets a list of every column, but the
            // lookup then ends, so resultado and tabla are never written.
            if (campos_ == QLatin1String("*")) {
                Mensaje(1);
                const QString todo = QStringLiteral("SELECT top ") + QString::number(limite_) + QLatin1Char(' ') +
                                     campos_ + QStringLiteral(" FROM VT_CLIENTES  with(nolock) ");
                h_([&] { consulta_.Mostrar(todo, nullptr, QString(), QString(), QString(), QString(), 0, QString()); });
                return false;
            }
            break;
        }
        case Caso::Proveedores:
            if (!CamposElegidos(QStringLiteral("VT_PROVEEDORES"), 2)) return false;
            desde_ = QStringLiteral("VT_PROVEEDORES");
            // Unlike customers, withdrawn suppliers are excluded only when no other condition is
            // set.
            if (extra_.trimmed().isEmpty()) extra_ = QStringLiteral("Dada_De_Baja = 0");
            break;
        case Caso::Articulos:
            if (!CamposArticulos()) return false;
            break;
        case Caso::Contactos:
            if (!CamposElegidos(QStringLiteral("MA_CONTACTOS"), 3)) return false;
            desde_ = QStringLiteral("MA_CONTACTOS");
            break;
        case Caso::Cuentas:
            if (!CamposElegidos(tabla_, 2)) return false;
            break;
        case Caso::Calles:
            // A definition without its own search column or column list falls back to STREET for
            // both.
            if (!CamposOPropios(tabla_, QStringLiteral(" STREET "), QStringLiteral(" STREET "))) return false;
            break;
        case Caso::Localidades:
            if (!CamposOPropios(tabla_, QStringLiteral(" LOCALIDAD "), QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal")))
                return false;
            break;
        // No columns are read: ArmarSentencia uses a fixed statement for this kind.
        case Caso::Destinatarios: coleccion_ = true; break;
        case Caso::Email:
            if (!CamposOPropios(QStringLiteral("V_MA_EMAIL"), QStringLiteral("Evento"), QStringLiteral("Evento")))
                return false;
            desde_ = QStringLiteral("V_MA_EMAIL");
            break;
        case Caso::Tropa:
            if (!CamposElegidos(QStringLiteral("V_MV_TROPA"), 4)) return false;
            // Replaces whatever search column the definition gave.
            busqueda_ = QStringLiteral("DTe");
            break;
        case Caso::Otro:
            if (!CamposElegidos(tabla_, 2)) return false;
            // The key of the chosen row is the search column's value.
            consulta_.CampoClave = busqueda_;
            break;
    }
    return true;
}

// Articles read the caller's table, with the image column and the price of
// a price list when the condition names one.
bool ConsultaLikeTabla::CamposArticulos() {
    coleccion_ = true;
    // The caller's own table name, e.g. STK_MA_ARTICULOS rather than V_MA_ARTICULOS, is the FROM
    // table.
    desde_ = tablaLlamador_;
    const QString T = texto_.trimmed();
    // With the setting on, an empty or blank text stops before any query, after message 5.
    if (ConfiguracionGlobal.EXIGECLAVECONSULTALIKEARTICULOS && T.isEmpty()) {
        Mensaje(5);
        return false;
    }
    // Decided on the condition as it stands here, before the active-only branch below replaces it.
    if (extra_.contains(QStringLiteral("idlista"), Qt::CaseInsensitive))
        union_ = QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + tablaLlamador_ +
                 QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ");
    auto imagenYPrecios = [&] {
        // The image column is qualified with STK_MA_ARTICULOS only when the column list already
        // names that table.
        if (imagen_)
            campos_ += campos_.contains(QStringLiteral("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                           ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                           : QStringLiteral(",RutaImagen ");
        if (extra_.contains(QStringLiteral("idlista"), Qt::CaseInsensitive)) {
            // Price columns of either article table are redirected to the price-list view joined
            // above.
            campos_ = Utilidades()
                          .ReemplazarTexto(campos_, QStringLiteral("STK_MA_ARTICULOS.PRECIO"),
                                           QStringLiteral("V_MA_PRECIOS.PRECIO"))
                          .trimmed();
            campos_ = Utilidades()
                          .ReemplazarTexto(campos_, QStringLiteral("V_MA_ARTICULOS.PRECIO"),
                                           QStringLiteral("V_MA_PRECIOS.PRECIO"))
                          .trimmed();
        }
    };
    // The active-only search drops the caller's and the definition's conditions and searches by
    // IdArticulo.
    if (!texto_.isEmpty() && soloActivos_) {
        extra_ = QStringLiteral("SUSPENDIDO = 0");
        if (!CamposDe(tablaLlamador_)) return false;
        imagenYPrecios();
        busqueda_ = QStringLiteral("IdArticulo");
    } else if (!texto_.isEmpty()) {
        if (!CamposDe(tablaLlamador_)) return false;
        imagenYPrecios();
        // The words must appear in the typed order, anything between them.
        if (usaLike_) {
            textoEscrito_ = texto_;
            // The caller sees the change too: "tornillo 8" comes back as "tornillo%8".
            texto_.replace(QLatin1Char(' '), QLatin1Char('%'));
        }
    } else {
        if (!CamposDe(tablaLlamador_)) return false;
        imagenYPrecios();
    }
    return true;
}

// The typed text only ever stands inside the pattern, its own pattern
// characters matching themselves; only the blanks an article search turned
// into "%" are pattern characters.
void ConsultaLikeTabla::ArmarSentencia() {
    QString patronTexto;
    bool conEscape = false;
    // textoEscrito_ is set only by an article search with UsaConsultaLIKE, so only then do blanks
    // become wildcards, after escaping: "50% off" gives "50!%%off".
    if (!textoEscrito_.isNull()) {
        patronTexto = TextoPatronLike(textoEscrito_, &conEscape);
        patronTexto.replace(QLatin1Char(' '), QLatin1Char('%'));
        patronTexto = patronTexto.trimmed();
    } else {
        patronTexto = TextoPatronLike(texto_.trimmed(), &conEscape);
    }
    const QString escape = EscapeLike(conEscape);
    const bool hayExtra = !extra_.trimmed().isEmpty();

    if (caso_ == Caso::Destinatarios) {
        // Recipients use a fixed statement with no row limit; the Id column joins customer, code
        // and branch for Responder to split.
        sentencia_ =
            QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
        // The untrimmed text decides, so a text of blanks still gives a "%%" pattern that matches
        // every name.
        if (!texto_.isEmpty()) {
            sentencia_ += QStringLiteral("WHERE Nombre LIKE '%") + patronTexto + QStringLiteral("%'") + escape +
                          QStringLiteral("  ");
            if (hayExtra) sentencia_ += QStringLiteral(" AND ") + extra_;
        } else if (hayExtra) {
            sentencia_ += QStringLiteral(" WHERE ") + extra_;
        }
        return;
    }
    sentencia_ = QStringLiteral("SELECT top ") + QString::number(limite_) + QLatin1Char(' ') + campos_ +
                 QStringLiteral(" FROM ") + desde_ + QStringLiteral(" with(nolock) ") + union_;
    if (!texto_.isEmpty()) {
        if (caso_ == Caso::Clientes) {
            // Customers match the text in the search column or in the document number.
            sentencia_ += QStringLiteral(" WHERE (") + busqueda_ + QStringLiteral(" LIKE '%") + patronTexto +
                          QStringLiteral("%'") + escape + QStringLiteral(" OR NUMERO_DOCUMENTO LIKE '%") + patronTexto +
                          QStringLiteral("%'") + escape + QStringLiteral(") ");
        } else {
            // Articles without the LIKE setting match by prefix ("tor" gives 'tor%'); every other
            // case matches anywhere ('%tor%').
            const QString patron = (caso_ == Caso::Articulos && !usaLike_)
                                       ? patronTexto + QLatin1Char('%')
                                       : QLatin1Char('%') + patronTexto + QLatin1Char('%');
            sentencia_ +=
                QStringLiteral(" WHERE ") + busqueda_ + QStringLiteral(" LIKE '") + patron + QLatin1Char('\'') + escape;
        }
        if (hayExtra) sentencia_ += QStringLiteral(" AND ") + extra_;
    } else if (hayExtra) {
        sentencia_ += QStringLiteral(" WHERE ") + extra_;
    }
}

// The chosen row's key; a recipient's id splits into customer, recipient
// and branch.
void ConsultaLikeTabla::Responder() {
    resultado_ = consulta_.Resultado.trimmed();
    if (caso_ == Caso::Destinatarios) {
        // The untrimmed value, because the split uses fixed offsets: characters 0 to 3 are the
        // customer, 4 to 19 the recipient and 20 to 25 the branch.
        const QString id = consulta_.Resultado;
        if (!id.trimmed().isEmpty()) {
            cliente_ = id.mid(0, 4).trimmed();
            resultado_ = id.mid(4, 16).trimmed();
            sucursal_ = id.mid(20, 6).trimmed();
            otro_.clear();
        }
    }
    // Gives the caller back the table name saved in Definicion, e.g. STK_MA_ARTICULOS after a
    // search of V_MA_ARTICULOS.
    tabla_ = tablaLlamador_;
}

}  // namespace

void SubConsultaLike(QString& tabla, QString& texto, QString& resultado, bool soloActivos, const QString& filtro,
                     QString& cliente, QString& sucursal, QString& otro) {
    ConsultaLikeTabla(tabla, texto, resultado, soloActivos, filtro, cliente, sucursal, otro).Ejecutar();
}

}  // namespace lumbra
