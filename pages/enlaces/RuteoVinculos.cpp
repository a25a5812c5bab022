/*
 * Decides what a click on a detail-page link does, using only the URL, and returns that decision
 * as a DestinoVinculo value. Each window's Rutear function reads the link with LeerVinculo,
 * allowing only the link kinds it handles. It then checks the voucher type in a fixed order, and
 * the first match picks the window, whether a new or shared instance opens, and the EsVenta and
 * account arguments. A link of an unlisted kind gets a default-constructed answer, which lets the
 * browser navigate. The article program's name is kept in one static that can be replaced and is
 * read when the command is built.
 */
#include "pages/enlaces/RuteoVinculos.h"

#include "library/base/EstadoProceso.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "pages/VinculoPagina.h"

#include <QDir>
#include <QFileInfo>

namespace lumbra {

namespace {

using T = TipoVinculo;

// Compares the whole string, ignoring case, so "pg" matches "PG" but "PGX" does not.
bool Es(const QString& tc, const char* codigo) { return tc.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0; }

// Cancels the navigation and opens nothing, unlike the default-constructed answer (Seguir), which
// lets the browser go on.
DestinoVinculo Nada() {
    DestinoVinculo r;
    r.Accion = AccionDestino::Nada;
    return r;
}

// Opens `ventana` on the key of the link.
DestinoVinculo Abrir(VentanaDestino ventana, bool compartida, const VinculoPagina& v, bool esVenta = false,
                     std::optional<QString> cuenta = std::nullopt) {
    // A nullopt cuenta leaves Mostrar's account argument out, while callers passing QString()
    // supply an empty account explicitly.
    DestinoVinculo r;
    r.Accion = AccionDestino::AbrirVentana;
    r.Ventana = ventana;
    r.Compartida = compartida;
    r.TC = v.TC;
    r.Sucursal = v.Sucursal;
    r.Numero = v.Numero;
    r.Letra = v.Letra;
    r.EsVenta = esVenta;
    r.Cuenta = std::move(cuenta);
    return r;
}

// Names for the compartida argument of Abrir.
constexpr bool kNueva = false;
constexpr bool kCompartida = true;

// Voucher links of the receipt and the accounting-entry windows: sales and
// purchases open a new voucher window without account, receipts and payments
// a new receipt window; "IR", "NCPE" and the rest lead nowhere.
DestinoVinculo ComprobanteDeReciboOContable(const VinculoPagina& v) {
    // Tests run in order and the first match wins, so a type matching both a sales and a receipt
    // test opens the voucher window.
    if (EsTipoVenta(v.TC)) return Abrir(VentanaDestino::Comprobante, kNueva, v, true);
    if (EsTipoCompra(v.TC)) return Abrir(VentanaDestino::Comprobante, kNueva, v, false);
    if (EsTipoReciboPago(v.TC)) return Abrir(VentanaDestino::Recibo, kNueva, v, true);
    return Nada();
}

DestinoVinculo Articulo(const VinculoPagina& v) {
    DestinoVinculo r;
    r.Accion = AccionDestino::ProgramaArticulos;
    r.Articulo = v.Articulo;
    return r;
}

// A function-local static is set up on first use, so it is ready even when read during static
// initialisation; returning a reference lets EstablecerProgramaArticulos assign through it.
QString& NombreProgramaArticulos() {
#ifdef Q_OS_WIN
    static QString n = QStringLiteral("Articulos.exe");
#else
    static QString n = QStringLiteral("Articulos");
#endif
    return n;
}

// The bool exists only so this call runs once while the file's statics are initialised; it is
// handed the default program name.
[[maybe_unused]] const bool kEstadoProgramaArticulos =
    RegistrarEstado(QStringLiteral("programa de articulos"), NombreProgramaArticulos());

}  // namespace

bool EsTipoPago(const QString& tc) { return Es(tc, "PG") || Es(tc, "OPG") || Es(tc, "PGFP"); }

DestinoVinculo RutearFrmConsCpteVtasDetalle(const QString& url) {
    const VinculoPagina v = LeerVinculo(url, {T::Comprobante, T::Asiento});
    switch (v.Tipo) {
        case T::Comprobante:
            if (Es(v.TC, "IR")) return Abrir(VentanaDestino::Stock, kNueva, v, true);
            // "OT" is routed like a sales voucher in this window only.
            if (EsTipoVenta(v.TC) || Es(v.TC, "OT"))
                return Abrir(VentanaDestino::Comprobante, kNueva, v, true, QString());
            if (EsTipoCompra(v.TC)) return Abrir(VentanaDestino::Comprobante, kNueva, v, false, QString());
            if (EsTipoReciboPago(v.TC)) return Abrir(VentanaDestino::Recibo, kNueva, v, true);
            if (Es(v.TC, "NCPE")) return Abrir(VentanaDestino::Contable, kCompartida, v);
            return Nada();
        case T::Asiento: return Abrir(VentanaDestino::Contable, kCompartida, v, false, QString());
        // Any other kind gives Seguir, so the browser follows the link.
        default: return {};
    }
}

DestinoVinculo RutearCBTEDetalle(const QString& url) {
    // The letter is one character here, whatever follows it; the account runs
    // to the end of the address.
    VinculoPagina v = LeerVinculo(url, {T::ComprobanteConCuenta, T::AsientoConCuenta});
    switch (v.Tipo) {
        case T::ComprobanteConCuenta:
            // Only the letter is replaced; TC, Sucursal, Numero and Cuenta stay as read with the
            // account-bearing kinds.
            v.Letra = LeerVinculo(url, {T::Comprobante}).Letra.left(1);
            if (Es(v.TC, "IR")) return Abrir(VentanaDestino::Stock, kNueva, v, true);
            if (EsTipoVenta(v.TC)) return Abrir(VentanaDestino::Comprobante, kNueva, v, true, v.Cuenta);
            if (EsTipoCompra(v.TC)) return Abrir(VentanaDestino::Comprobante, kNueva, v, false, v.Cuenta);
            if (EsTipoReciboPago(v.TC)) return Abrir(VentanaDestino::Recibo, kNueva, v, true);
            if (Es(v.TC, "NCPE")) return Abrir(VentanaDestino::Contable, kCompartida, v);
            return Nada();
        case T::AsientoConCuenta:
            v.Letra = LeerVinculo(url, {T::Asiento}).Letra.left(1);
            return Abrir(VentanaDestino::Contable, kCompartida, v, false, v.Cuenta);
        default: return {};
    }
}

DestinoVinculo RutearTCSTOCK(const QString& url) {
    const VinculoPagina v = LeerVinculo(url, {T::Comprobante, T::Asiento});
    switch (v.Tipo) {
        case T::Comprobante:
            if (EsTipoVenta(v.TC)) return Abrir(VentanaDestino::Comprobante, kNueva, v, true);
            if (EsTipoCompra(v.TC)) return Abrir(VentanaDestino::Comprobante, kNueva, v, false);
            if (EsTipoReciboPago(v.TC)) return Abrir(VentanaDestino::Recibo, kNueva, v, true);
            if (Es(v.TC, "NCPE")) return Abrir(VentanaDestino::Contable, kCompartida, v);
            return Nada();  // "OT", "IR" and any other type
        case T::Asiento: return Abrir(VentanaDestino::Contable, kCompartida, v, false, QString());
        default: return {};
    }
}

DestinoVinculo RutearRECIBODetalle(const QString& url) {
    // Article links are tried before voucher and entry links.
    const VinculoPagina v = LeerVinculo(url, {T::Articulo, T::Comprobante, T::Asiento});
    switch (v.Tipo) {
        case T::Articulo: return Articulo(v);
        case T::Comprobante: return ComprobanteDeReciboOContable(v);
        case T::Asiento: return Abrir(VentanaDestino::Contable, kCompartida, v, false, QString());
        default: return {};
    }
}

DestinoVinculo RutearCBTECTABLE(const QString& url) {
    // No entry-link step: an entry link is left to the browser.
    const VinculoPagina v = LeerVinculo(url, {T::Articulo, T::Comprobante});
    switch (v.Tipo) {
        case T::Articulo: return Articulo(v);
        case T::Comprobante: return ComprobanteDeReciboOContable(v);
        default: return {};
    }
}

DestinoVinculo RutearPopUp(const QString& url) {
    // "CUENTA_" is tested first, so any address holding an account marker is
    // an account link here.
    const VinculoPagina v = LeerVinculo(url, {T::Cuenta, T::Comprobante});
    switch (v.Tipo) {
        case T::Cuenta: {
            DestinoVinculo r;
            r.Accion = AccionDestino::ConsultarCuenta;
            r.CuentaConsulta = v.Cuenta;
            return r;
        }
        case T::Comprobante:
            // Every route opens a shared window.
            if (Es(v.TC, "VJ")) return Nada();
            if (EsTipoVenta(v.TC)) return Abrir(VentanaDestino::Comprobante, kCompartida, v, true, QString());
            if (EsTipoCompra(v.TC)) return Abrir(VentanaDestino::Comprobante, kCompartida, v, false, QString());
            // Payments (PG, OPG, PGFP) open with EsVenta false; other receipt types such as "CB"
            // open with true.
            if (EsTipoReciboPago(v.TC)) return Abrir(VentanaDestino::Recibo, kCompartida, v, !EsTipoPago(v.TC));
            // "IR", "NCPE" and any other type: the entry window, all lines
            return Abrir(VentanaDestino::Contable, kCompartida, v, false, QString());
        default: return {};
    }
}

QString ProgramaArticulos() { return NombreProgramaArticulos(); }
// The new name is used by every later ProgramaArticulos and ComandoProgramaArticulos call.
void EstablecerProgramaArticulos(const QString& nombre) { NombreProgramaArticulos() = nombre; }

bool CodigoArticuloAdmisible(const QString& articulo) {
    // An empty code passes, since the loop never runs. Code points below 0x20 and DEL are
    // rejected.
    for (const QChar c : articulo) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char('@') || c == QLatin1Char('=') ||
            c == QLatin1Char('"'))
            return false;
    }
    return true;
}

QString ComandoProgramaArticulos(const QString& articulo, const QString& carpeta) {
    if (!CodigoArticuloAdmisible(articulo)) return QString();
    const QString nombre = ProgramaArticulos();
    // The program must exist as a regular file in carpeta; a directory of that name, or an empty
    // name set through EstablecerProgramaArticulos, yields "".
    if (nombre.isEmpty() || !QFileInfo(QDir(carpeta).filePath(nombre)).isFile()) return QString();
    // The name goes into the text as it stands, without quoting.
    return QStringLiteral("shell:") + nombre + QStringLiteral(" @idarticulo=") +
           Utilidades().FormatoCodigo(articulo, 25);
}

QString SqlCuentaPopUp(const QString& cuenta) {
    // The code is put between quotes after its apostrophes are doubled, so "1'2" becomes '1''2'.
    return QStringLiteral("select  descripcion, titulo from MA_CUENTAS  with(nolock) where codigo='") +
           Apostrofes(cuenta) + QLatin1Char('\'');
}

bool ExisteCuentaPopUp(clsDatos& datos, const QString& cuenta) {
    // An empty code never reaches the database.
    if (cuenta.isEmpty()) return false;
    RecordsetPtr rs = datos.AbrirRecordset(SqlCuentaPopUp(cuenta));
    // A recordset that failed to open counts as no account; only an opened one is closed.
    const bool hay = rs && !rs->Eof();
    if (rs) rs->Close();
    return hay;
}

}  // namespace lumbra
