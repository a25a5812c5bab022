// The page link protocol: links of the generated pages never lead the browser
// to another page; their address carries arguments for the program, made of
// fixed markers and values ("_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A").
// The window showing the page catches the navigation, reads the address and
// acts. This file writes and reads every kind of link, and holds the voucher
// type groups that the readers route by.
//
// Values travel so that they survive the address: the voucher type and the
// letter are written trimmed (the key columns hold them right-aligned, and a
// blank would end an unquoted address), and every character that an unquoted
// address cannot carry, or that could be taken for a marker ("_"), is written
// percent-encoded. Ordinary codes and numbers come out exactly as given.
// Readers decode each value they cut out.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumbra {

// Voucher type groups, in the order the readers test them. Codes are compared
// without regard to letter case and otherwise exactly.
const QStringList& TiposVenta();       // "FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"
const QStringList& TiposCompra();      // "FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"
const QStringList& TiposReciboPago();  // "CBFP", "CB", "CBCT", "PG", "OPG", "PGFP"
bool EsTipoVenta(const QString& tc);
bool EsTipoCompra(const QString& tc);
bool EsTipoReciboPago(const QString& tc);

enum class TipoVinculo {
    Ninguno,
    Comprobante,           // _TC_ type _SUCURSAL_ branch _NUMERO_ number _LETRA_ letter
    ComprobanteConCuenta,  // the same, then _CUENTA_ account
    Asiento,               // _VER_ASIENTOTC_ type _SUCURSAL_ ... _LETRA_ letter
    AsientoConCuenta,      // the same, then _CABCUENTA_ account
    AsientoFilaLista,      // the same, then _Cuenta_ account
    Origen,                // _TCorigen_ type _CpteOrigen_ id (13) _Cuenta_ account
    OrigenSinCuenta,       // _TCorigen_ type _CpteOrigen_ id
    CambioEstado,          // _CambioEstado_ state _TC_ ... _LETRA_ letter _TIPOORIGEN_ type
                           // _CPTE-ORIGEN_ id _Cabcuenta_ account _CabNombre_ name
    Modificar,             // as CambioEstado with _Modificar_
    Articulo,              // _Articulo_ article code (trimmed)
    Cuenta,                // CUENTA_ account
    Insertar,              // INSERTAR
    VistaPrevia,           // ODT_, PRC_, PRV_ or FAC_ followed by a voucher id
};

// A link as read, or as to be written.
struct VinculoPagina {
    TipoVinculo Tipo = TipoVinculo::Ninguno;
    QString TC;          // voucher type
    QString Sucursal;    // branch
    QString Numero;      // number
    QString Letra;       // letter
    QString Cuenta;      // account
    QString Estado;      // state of a state-change or modify link
    QString TipoOrigen;  // origin type (state-change and modify links)
    QString CpteOrigen;  // origin voucher id (13 characters)
    QString CabNombre;   // account name (state-change and modify links)
    QString Articulo;    // article code
    QString Prefijo;     // preview links: "ODT", "PRC", "PRV" or "FAC"

    bool operator==(const VinculoPagina&) const = default;

    // The address of the link ("_TC_FC_SUCURSAL_...").
    QString Direccion() const;
    // "<A HREF=" address ">" (the link text and the rest are the page's).
    QString Enlace() const { return QStringLiteral("<A HREF=") + Direccion() + QStringLiteral(">"); }
};

// Writers, one per kind (values as given; see the file comment).
QString DireccionComprobante(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra);
QString DireccionComprobanteConCuenta(const QString& tc, const QString& sucursal, const QString& numero,
                                      const QString& letra, const QString& cuenta);
QString DireccionAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra);
QString DireccionAsientoConCuenta(const QString& tc, const QString& sucursal, const QString& numero,
                                  const QString& letra, const QString& cuenta);
QString DireccionAsientoFilaLista(const QString& tc, const QString& sucursal, const QString& numero,
                                  const QString& letra, const QString& cuenta);
QString DireccionOrigen(const QString& tc, const QString& idComprobante, const QString& cuenta);
QString DireccionOrigenSinCuenta(const QString& tc, const QString& idComprobante);
QString DireccionCambioEstado(const QString& estado, const QString& tc, const QString& sucursal, const QString& numero,
                              const QString& letra, const QString& tipoOrigen, const QString& cpteOrigen,
                              const QString& cuenta, const QString& nombre);
QString DireccionModificar(const QString& estado, const QString& tc, const QString& sucursal, const QString& numero,
                           const QString& letra, const QString& tipoOrigen, const QString& cpteOrigen,
                           const QString& cuenta, const QString& nombre);
QString DireccionArticulo(const QString& articulo);
QString DireccionCuenta(const QString& cuenta);
QString DireccionInsertar();
// prefijo "ODT", "PRC", "PRV" or "FAC".
QString DireccionVistaPrevia(const QString& prefijo, const QString& idComprobante);

// A value as an address carries it, and back.
QString CodificarValorVinculo(const QString& valor);
QString DecodificarValorVinculo(const QString& valor);

// The address part of a URL that the browser reports: what follows the last
// "/" or "\" (the address resolved against the page's folder), so that the
// folder's own name can never be read as a marker.
QString DireccionDeUrl(const QString& url);

// Reads a URL as a reader that knows `orden` kinds, tested in that order: the
// first kind whose leading marker the address contains (without regard to
// case) decides. Kinds sharing a leading marker are told apart by the
// reader's choice alone (a reader lists one of them). A URL with none of the
// markers gives Tipo Ninguno. A later marker that is missing gives an empty
// value. Values are decoded.
VinculoPagina LeerVinculo(const QString& url, const QList<TipoVinculo>& orden);

// Reads a preview link of the work-order analysis page. Empty and
// "about:blank" URLs, and addresses without "_", give Tipo Ninguno. The
// prefix maps to TC ("ODT" -> "OT", "PRC"/"PRV" -> "PR", "FAC" -> "FC"; any
// other prefix leaves TC empty); CpteOrigen holds the identifier, split into
// Sucursal (1-4), Numero (5-12) and Letra (13).
VinculoPagina LeerVinculoVistaPrevia(const QString& url);

// The type a preview prefix stands for ("" for an unknown prefix).
QString TipoDePrefijoVistaPrevia(const QString& prefijo);

}  // namespace lumbra
