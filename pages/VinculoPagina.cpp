/*
 * Builds and reads the link addresses of the pages. An address is a chain of marker words, each
 * followed by its percent-encoded value. The Direccion* writers and VinculoPagina::Direccion join
 * markers and encoded values. LeerVinculo takes the last path segment, picks the first kind in the
 * caller's order whose starting marker appears, cuts each value out between its marker and the
 * next one, and decodes it. Preview addresses are written as a prefix, "_" and the voucher id, and
 * are read back by LeerVinculoVistaPrevia; separate lists sort voucher types into sales, purchase
 * and receipt/payment groups.
 */
#include "pages/VinculoPagina.h"

#include <QByteArray>
#include <QUrl>

#include <algorithm>

namespace lumbra {

namespace {

// Markers are searched without regard to case, so some of them overlap: "_CUENTA_" and "_Cuenta_"
// match each other, "_CABCUENTA_" and "_Cabcuenta_" match each other, and "CUENTA_" is found
// inside all four. Values can never hold a marker, because encoding turns every "_" into "%5F".
const QString kTC = QStringLiteral("_TC_");
const QString kSucursal = QStringLiteral("_SUCURSAL_");
const QString kNumero = QStringLiteral("_NUMERO_");
const QString kLetra = QStringLiteral("_LETRA_");
const QString kCuenta = QStringLiteral("_CUENTA_");
const QString kVerAsiento = QStringLiteral("_VER_ASIENTOTC_");
const QString kCabCuentaAsiento = QStringLiteral("_CABCUENTA_");
const QString kCuentaLista = QStringLiteral("_Cuenta_");
const QString kTCOrigen = QStringLiteral("_TCorigen_");
const QString kCpteOrigen = QStringLiteral("_CpteOrigen_");
const QString kCambioEstado = QStringLiteral("_CambioEstado_");
const QString kModificar = QStringLiteral("_Modificar_");
const QString kTipoOrigen = QStringLiteral("_TIPOORIGEN_");
const QString kCpteOrigenEstado = QStringLiteral("_CPTE-ORIGEN_");
const QString kCabCuenta = QStringLiteral("_Cabcuenta_");
const QString kCabNombre = QStringLiteral("_CabNombre_");
const QString kArticulo = QStringLiteral("_Articulo_");
const QString kCuentaSola = QStringLiteral("CUENTA_");
const QString kInsertar = QStringLiteral("INSERTAR");

// Compares case-insensitively but does not trim, so "fc" belongs to a group holding "FC" while "
// FC" does not.
bool EnGrupo(const QStringList& grupo, const QString& tc) {
    for (const QString& t : grupo)
        if (t.compare(tc, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Characters an unquoted address keeps as they are: letters, digits and a few
// marks that mean nothing to a URL path segment. Everything else (blank, "_",
// "<", ">", quotes, "%", "/", "\", "?", "#", "&", non-ASCII...) is encoded.
bool Conserva(char16_t c) {
    // Only ASCII is tested here. The caller sends each UTF-8 byte at or above 0x80 to encoding
    // before this runs.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == ',' || c == '+' || c == '*' || c == '(' || c == ')' || c == '!' || c == '$' || c == ':' || c == ';' ||
           c == '@' || c == '~';
}

// A key part that the key columns may hold right-aligned: the type and the
// letter lose their blanks (a letter that is nothing but blanks stays one
// blank, so that the 13-character id keeps its length).
QString Recortada(const QString& v) { return v.trimmed(); }
// "  " gives " ", "" stays "", and " A" gives "A".
QString LetraRecortada(const QString& v) {
    const QString t = v.trimmed();
    if (t.isEmpty() && !v.isEmpty()) return QStringLiteral(" ");
    return t;
}

// Writes "<marker>type_SUCURSAL_branch_NUMERO_number_LETRA_letter". Type and letter are trimmed;
// branch and number go in as they are. For example, ("_TC_", "FC ", "0001", "00001234", "A") gives
// "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A".
QString Clave(const QString& primerMarcador, const QString& tc, const QString& sucursal, const QString& numero,
              const QString& letra) {
    return primerMarcador + CodificarValorVinculo(Recortada(tc)) + kSucursal + CodificarValorVinculo(sucursal) +
           kNumero + CodificarValorVinculo(numero) + kLetra + CodificarValorVinculo(LetraRecortada(letra));
}

// The state value comes directly after the marker and before the voucher key. The origin type,
// origin id, account and name follow in that fixed order, which is the same order LeerVinculo cuts
// them back in.
QString EstadoOModificar(const QString& marcador, const QString& estado, const QString& tc, const QString& sucursal,
                         const QString& numero, const QString& letra, const QString& tipoOrigen,
                         const QString& cpteOrigen, const QString& cuenta, const QString& nombre) {
    return marcador + CodificarValorVinculo(estado) + Clave(kTC, tc, sucursal, numero, letra) + kTipoOrigen +
           CodificarValorVinculo(Recortada(tipoOrigen)) + kCpteOrigenEstado + CodificarValorVinculo(cpteOrigen) +
           kCabCuenta + CodificarValorVinculo(cuenta) + kCabNombre + CodificarValorVinculo(nombre);
}

// Finds the first occurrence only, and ignores case.
qsizetype Buscar(const QString& texto, const QString& marcador) {
    return texto.indexOf(marcador, 0, Qt::CaseInsensitive);
}

// Text between the first occurrence of `desde` and the first occurrence of
// `hasta` (or the end of the address when `hasta` is empty); raw, not decoded.
// A missing marker, or one in the wrong order, gives "".
QString Entre(const QString& dir, const QString& desde, const QString& hasta) {
    // The end marker is also searched from the start of the address. If it first occurs before the
    // value begins, the value reads as empty rather than running on.
    const qsizetype p = Buscar(dir, desde);
    if (p < 0) return QString();
    const qsizetype inicio = p + desde.size();
    if (hasta.isEmpty()) return dir.mid(inicio);
    const qsizetype q = Buscar(dir, hasta);
    if (q < inicio) return QString();
    return dir.mid(inicio, q - inicio);
}

// With no end marker, the value runs to the end of the address.
QString Valor(const QString& dir, const QString& desde, const QString& hasta = QString()) {
    return DecodificarValorVinculo(Entre(dir, desde, hasta));
}

// A one-character value: the first character of the decoded value.
QString Caracter(const QString& dir, const QString& desde, const QString& hasta) {
    return Valor(dir, desde, hasta).left(1);
}

// Splits a 13-character id into 4 branch, 8 number and 1 letter characters; "000100001234A" gives
// "0001", "00001234" and "A". A shorter id leaves the later parts short or empty.
void PartirId(VinculoPagina& v, const QString& id) {
    v.Sucursal = id.mid(0, 4);
    v.Numero = id.mid(4, 8);
    v.Letra = id.mid(12, 1);
}

// Kinds with no starting marker, VistaPrevia among them, give "". LeerVinculo then never picks
// them.
QString MarcadorInicial(TipoVinculo t) {
    switch (t) {
        case TipoVinculo::Comprobante:
        case TipoVinculo::ComprobanteConCuenta: return kTC;
        case TipoVinculo::Asiento:
        case TipoVinculo::AsientoConCuenta:
        case TipoVinculo::AsientoFilaLista: return kVerAsiento;
        case TipoVinculo::Origen:
        case TipoVinculo::OrigenSinCuenta: return kTCOrigen;
        case TipoVinculo::CambioEstado: return kCambioEstado;
        case TipoVinculo::Modificar: return kModificar;
        case TipoVinculo::Articulo: return QStringLiteral("ARTICULO_");
        case TipoVinculo::Cuenta: return kCuentaSola;
        case TipoVinculo::Insertar: return kInsertar;
        default: return QString();
    }
}

// The key of a voucher or entry link: type after `primer`, then branch,
// number and letter; the letter runs to `despuesLetra` (or the end).
void LeerClave(VinculoPagina& v, const QString& dir, const QString& primer, const QString& despuesLetra,
               bool letraDeUnCaracter) {
    // Each part runs from its own marker up to the next one. A link missing a later marker
    // therefore leaves the part before it empty.
    v.TC = Valor(dir, primer, kSucursal);
    v.Sucursal = Valor(dir, kSucursal, kNumero);
    v.Numero = Valor(dir, kNumero, kLetra);
    // The one-character form keeps only the letter's first decoded character. This matters when
    // the letter is followed by an account marker.
    v.Letra = letraDeUnCaracter ? Caracter(dir, kLetra, despuesLetra) : Valor(dir, kLetra, despuesLetra);
}

}  // namespace

// Ten sales types, matched by EsTipoVenta.
const QStringList& TiposVenta() {
    static const QStringList l{QStringLiteral("FC"), QStringLiteral("NC"),   QStringLiteral("DBC"),
                               QStringLiteral("ND"), QStringLiteral("NCFP"), QStringLiteral("FP"),
                               QStringLiteral("TK"), QStringLiteral("TKFC"), QStringLiteral("RM"),
                               QStringLiteral("NP")};
    return l;
}
// Seven purchase types, matched by EsTipoCompra.
const QStringList& TiposCompra() {
    static const QStringList l{QStringLiteral("FCC"), QStringLiteral("FPC"),  QStringLiteral("NCC"),
                               QStringLiteral("NDC"), QStringLiteral("NCCP"), QStringLiteral("OC"),
                               QStringLiteral("RMC")};
    return l;
}
// Six receipt and payment types, matched by EsTipoReciboPago.
const QStringList& TiposReciboPago() {
    static const QStringList l{QStringLiteral("CBFP"), QStringLiteral("CB"),  QStringLiteral("CBCT"),
                               QStringLiteral("PG"),   QStringLiteral("OPG"), QStringLiteral("PGFP")};
    return l;
}
bool EsTipoVenta(const QString& tc) { return EnGrupo(TiposVenta(), tc); }
bool EsTipoCompra(const QString& tc) { return EnGrupo(TiposCompra(), tc); }
bool EsTipoReciboPago(const QString& tc) { return EnGrupo(TiposReciboPago(), tc); }

// Encodes the UTF-8 bytes one at a time. Each byte that is kept goes in as it is; any other
// becomes "%" and two uppercase hex digits. For example, "Año" gives "A%C3%B1o", a blank gives
// "%20", and "_" gives "%5F".
QString CodificarValorVinculo(const QString& valor) {
    QString r;
    r.reserve(valor.size());
    for (const char b : valor.toUtf8()) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80 && Conserva(u))
            r += QLatin1Char(b);
        else
            r += QLatin1Char('%') + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return r;
}

// Text with no "%" comes back unchanged. Anything else is percent-decoded as UTF-8.
QString DecodificarValorVinculo(const QString& valor) {
    if (!valor.contains(QLatin1Char('%'))) return valor;
    return QUrl::fromPercentEncoding(valor.toUtf8());
}

// A bare voucher link carries the key and nothing else.
QString DireccionComprobante(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra) {
    return Clave(kTC, tc, sucursal, numero, letra);
}
QString DireccionComprobanteConCuenta(const QString& tc, const QString& sucursal, const QString& numero,
                                      const QString& letra, const QString& cuenta) {
    // The account runs to the end of the address, so reading it needs no end marker.
    return Clave(kTC, tc, sucursal, numero, letra) + kCuenta + CodificarValorVinculo(cuenta);
}
QString DireccionAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra) {
    return Clave(kVerAsiento, tc, sucursal, numero, letra);
}
QString DireccionAsientoConCuenta(const QString& tc, const QString& sucursal, const QString& numero,
                                  const QString& letra, const QString& cuenta) {
    // The entry link carries its account after "_CABCUENTA_".
    return Clave(kVerAsiento, tc, sucursal, numero, letra) + kCabCuentaAsiento + CodificarValorVinculo(cuenta);
}
QString DireccionAsientoFilaLista(const QString& tc, const QString& sucursal, const QString& numero,
                                  const QString& letra, const QString& cuenta) {
    // The list-row entry link carries its account after "_Cuenta_". This is the same marker,
    // ignoring case, as the voucher link's account marker.
    return Clave(kVerAsiento, tc, sucursal, numero, letra) + kCuentaLista + CodificarValorVinculo(cuenta);
}
QString DireccionOrigen(const QString& tc, const QString& idComprobante, const QString& cuenta) {
    // The origin id is written whole and not split into key parts. Reading cuts it back to 13
    // characters and splits it with PartirId.
    return kTCOrigen + CodificarValorVinculo(Recortada(tc)) + kCpteOrigen + CodificarValorVinculo(idComprobante) +
           kCuentaLista + CodificarValorVinculo(cuenta);
}
QString DireccionOrigenSinCuenta(const QString& tc, const QString& idComprobante) {
    return kTCOrigen + CodificarValorVinculo(Recortada(tc)) + kCpteOrigen + CodificarValorVinculo(idComprobante);
}
QString DireccionCambioEstado(const QString& estado, const QString& tc, const QString& sucursal, const QString& numero,
                              const QString& letra, const QString& tipoOrigen, const QString& cpteOrigen,
                              const QString& cuenta, const QString& nombre) {
    return EstadoOModificar(kCambioEstado, estado, tc, sucursal, numero, letra, tipoOrigen, cpteOrigen, cuenta, nombre);
}
QString DireccionModificar(const QString& estado, const QString& tc, const QString& sucursal, const QString& numero,
                           const QString& letra, const QString& tipoOrigen, const QString& cpteOrigen,
                           const QString& cuenta, const QString& nombre) {
    return EstadoOModificar(kModificar, estado, tc, sucursal, numero, letra, tipoOrigen, cpteOrigen, cuenta, nombre);
}
// The article code is trimmed before encoding.
QString DireccionArticulo(const QString& articulo) { return kArticulo + CodificarValorVinculo(articulo.trimmed()); }
QString DireccionCuenta(const QString& cuenta) { return kCuentaSola + CodificarValorVinculo(cuenta); }
QString DireccionInsertar() { return kInsertar; }
QString DireccionVistaPrevia(const QString& prefijo, const QString& idComprobante) {
    // The prefix goes in unencoded. LeerVinculoVistaPrevia splits at the first "_", so a prefix
    // holding "_" would be cut short.
    return prefijo + QLatin1Char('_') + CodificarValorVinculo(idComprobante);
}

// Writes the address of whichever kind is set, using the fields that LeerVinculo fills for that
// kind. A kind with no writer gives "".
QString VinculoPagina::Direccion() const {
    switch (Tipo) {
        case TipoVinculo::Comprobante: return DireccionComprobante(TC, Sucursal, Numero, Letra);
        case TipoVinculo::ComprobanteConCuenta:
            return DireccionComprobanteConCuenta(TC, Sucursal, Numero, Letra, Cuenta);
        case TipoVinculo::Asiento: return DireccionAsiento(TC, Sucursal, Numero, Letra);
        case TipoVinculo::AsientoConCuenta: return DireccionAsientoConCuenta(TC, Sucursal, Numero, Letra, Cuenta);
        case TipoVinculo::AsientoFilaLista: return DireccionAsientoFilaLista(TC, Sucursal, Numero, Letra, Cuenta);
        case TipoVinculo::Origen: return DireccionOrigen(TC, CpteOrigen, Cuenta);
        case TipoVinculo::OrigenSinCuenta: return DireccionOrigenSinCuenta(TC, CpteOrigen);
        case TipoVinculo::CambioEstado:
            return DireccionCambioEstado(Estado, TC, Sucursal, Numero, Letra, TipoOrigen, CpteOrigen, Cuenta,
                                         CabNombre);
        case TipoVinculo::Modificar:
            return DireccionModificar(Estado, TC, Sucursal, Numero, Letra, TipoOrigen, CpteOrigen, Cuenta, CabNombre);
        case TipoVinculo::Articulo: return DireccionArticulo(Articulo);
        case TipoVinculo::Cuenta: return DireccionCuenta(Cuenta);
        case TipoVinculo::Insertar: return DireccionInsertar();
        case TipoVinculo::VistaPrevia: return DireccionVistaPrevia(Prefijo, CpteOrigen);
        default: return QString();
    }
}

// Keeps the text after the last "/" or "\". If there is neither, p is -1 and the whole url is
// kept. For example, "C:/x/_TC_FC..." gives "_TC_FC...".
QString DireccionDeUrl(const QString& url) {
    const qsizetype p = std::max(url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')));
    return url.mid(p + 1);
}

// The result depends on the order the caller passes. A "_TC_" voucher link also appears inside
// state-change and modify links, and "CUENTA_" appears inside every link with an account. The more
// specific kinds must therefore be listed first. If no listed kind matches, a default
// VinculoPagina is returned.
VinculoPagina LeerVinculo(const QString& url, const QList<TipoVinculo>& orden) {
    VinculoPagina v;
    const QString dir = DireccionDeUrl(url);
    for (TipoVinculo t : orden) {
        const QString m = MarcadorInicial(t);
        // A kind with no marker, or whose marker is absent, is skipped. The first match decides
        // the result; no later kind is tried.
        if (m.isEmpty() || Buscar(dir, m) < 0) continue;
        v.Tipo = t;
        switch (t) {
            case TipoVinculo::Comprobante: LeerClave(v, dir, kTC, QString(), false); break;
            case TipoVinculo::ComprobanteConCuenta:
                LeerClave(v, dir, kTC, kCuenta, true);
                v.Cuenta = Valor(dir, kCuenta);
                break;
            case TipoVinculo::Asiento: LeerClave(v, dir, kVerAsiento, QString(), false); break;
            case TipoVinculo::AsientoConCuenta:
                LeerClave(v, dir, kVerAsiento, kCabCuentaAsiento, true);
                v.Cuenta = Valor(dir, kCabCuentaAsiento);
                break;
            case TipoVinculo::AsientoFilaLista:
                LeerClave(v, dir, kVerAsiento, kCuentaLista, true);
                v.Cuenta = Valor(dir, kCuentaLista);
                break;
            case TipoVinculo::Origen:
                v.TC = Valor(dir, kTCOrigen, kCpteOrigen);
                // The origin id runs to "_Cuenta_" and is cut to its 13 key characters.
                v.CpteOrigen = Valor(dir, kCpteOrigen, kCuentaLista).left(13);
                v.Cuenta = Valor(dir, kCuentaLista);
                PartirId(v, v.CpteOrigen);
                break;
            case TipoVinculo::OrigenSinCuenta:
                v.TC = Valor(dir, kTCOrigen, kCpteOrigen);
                v.CpteOrigen = Valor(dir, kCpteOrigen);
                PartirId(v, v.CpteOrigen);
                break;
            case TipoVinculo::CambioEstado:
            case TipoVinculo::Modificar:
                // The state value lies between the kind's own marker and "_TC_".
                v.Estado = Valor(dir, m, kTC);
                // Here the letter runs to "_TIPOORIGEN_" and is not cut to one character.
                LeerClave(v, dir, kTC, kTipoOrigen, false);
                v.TipoOrigen = Valor(dir, kTipoOrigen, kCpteOrigenEstado);
                v.CpteOrigen = Valor(dir, kCpteOrigenEstado, kCabCuenta);
                v.Cuenta = Valor(dir, kCabCuenta, kCabNombre);
                v.CabNombre = Valor(dir, kCabNombre);
                break;
            case TipoVinculo::Articulo:
                // Written "_Articulo_code"; an address that begins "ARTICULO_"
                // reads the same.
                v.Articulo = Valor(dir, m);
                break;
            case TipoVinculo::Cuenta:
                // Only an address that begins with the marker carries an account.
                v.Cuenta = dir.startsWith(kCuentaSola, Qt::CaseInsensitive)
                               ? DecodificarValorVinculo(dir.mid(kCuentaSola.size()))
                               : QString();
                break;
            default: break;
        }
        return v;
    }
    return v;
}

// Any prefix other than these four gives an empty type. The voucher id is still read.
QString TipoDePrefijoVistaPrevia(const QString& prefijo) {
    const QString p = prefijo.toUpper();
    if (p == QLatin1String("ODT")) return QStringLiteral("OT");
    if (p == QLatin1String("PRC") || p == QLatin1String("PRV")) return QStringLiteral("PR");
    if (p == QLatin1String("FAC")) return QStringLiteral("FC");
    return QString();
}

VinculoPagina LeerVinculoVistaPrevia(const QString& url) {
    VinculoPagina v;
    // An empty page or "about:blank" gives a default link with no kind set.
    if (url.isEmpty() || url.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) return v;
    const QString dir = DireccionDeUrl(url);
    // The prefix ends at the first "_". Everything after it is the decoded voucher id, which is
    // split as a 13-character key.
    const qsizetype p = dir.indexOf(QLatin1Char('_'));
    if (p < 0) return v;
    v.Tipo = TipoVinculo::VistaPrevia;
    v.Prefijo = dir.left(p);
    v.TC = TipoDePrefijoVistaPrevia(v.Prefijo);
    v.CpteOrigen = DecodificarValorVinculo(dir.mid(p + 1));
    PartirId(v, v.CpteOrigen);
    return v;
}

}  // namespace lumbra
