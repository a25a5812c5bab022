#include "accounting/diferencias/AsientoNCPE.h"

#include "accounting/diferencias/CambioEstado.h"
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/DiferenciaPendiente.h"
#include "accounting/numeracion/CuentasContables.h"
#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/consulta/clsConsulta.h"
#include "lookups/PlanCuentas.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace lumbra::diferencias {

namespace {

const QString kTitulo = QStringLiteral("Aviso al operador...");

// The chart's row of an account given by its code, else by its optional
// code; an empty recordset when neither finds one.
RecordsetPtr FilaCuenta(clsDatos& d, const QString& codigo) {
    RecordsetPtr rs = d.AbrirRecordsetParametros(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = ?"), {codigo});
    if (!rs->Eof()) return rs;
    d.CerrarRecordset(rs);
    return d.AbrirRecordsetParametros(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGOOPCIONAL = ?"), {codigo});
}
constexpr int kCritico = 16;

// The largest amount, in the regional form.
QString MaximoImporte() { return Moneda::DesdeDiezmilesimos(std::numeric_limits<std::int64_t>::max()).Texto(); }

QString N(int n) { return QString::number(n); }
bool EsImporte(const QString& campo) {
    return campo.size() >= 2 &&
           (campo.endsWith(QLatin1Char('D'), Qt::CaseInsensitive) ||
            campo.endsWith(QLatin1Char('H'), Qt::CaseInsensitive)) &&
           campo.at(0).isDigit();
}
// The box of the other side of an amount's line ("2D" -> "2H").
QString OtroLado(const QString& campo) {
    const bool debe = campo.endsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    return campo.left(campo.size() - 1) + (debe ? QStringLiteral("H") : QStringLiteral("D"));
}
bool EsCuentaLinea(const QString& campo, int* linea = nullptr) {
    bool ok = false;
    const int n = campo.toInt(&ok);
    if (linea) *linea = n;
    return ok && n >= 1 && n <= 12;
}

}  // namespace

const QStringList& CamposAsiento() {
    static const QStringList c = {"LETRA", "NUMERO", "SUCURSAL", "12H", "FECHA", "CONCEPTO", "1",  "2",   "3",
                                  "4",     "2D",     "1H",       "3H",  "4H",    "5H",       "6H", "7H",  "3D",
                                  "4D",    "5D",     "6D",       "7D",  "5",     "6",        "7",  "8",   "9",
                                  "10",    "8D",     "8H",       "11",  "9D",    "9H",       "12", "10D", "10H",
                                  "1D",    "11D",    "11H",      "2H",  "12D",   "Motivo"};
    return c;
}

QString MensajeDesbordamiento() {
    return QStringLiteral("Desbordamiento: ni un importe ni los totales del asiento pueden pasar de ") +
           MaximoImporte() + QStringLiteral(". El importe no se tomó.");
}

QString MensajeLineaUno(const QString& lado) {
    const QString donde = IgualTexto(lado, "D")   ? QStringLiteral(" al Debe")
                          : IgualTexto(lado, "H") ? QStringLiteral(" al Haber")
                                                  : QString();
    return QStringLiteral("La línea 1 es la del proveedor: debe tener su cuenta y su importe") + donde +
           QStringLiteral(". No se grabó nada.");
}

// The states a new one may take, and "Regularizado".
const QStringList& ItemsEstadoAsiento() {
    static const QStringList i = ItemsEstadoNuevo() + QStringList{QStringLiteral("4 - Regularizado. ")};
    return i;
}

AsientoNCPE::AsientoNCPE(ServiciosFormulario s) : s_(std::move(s)) {
    F.TC = QStringLiteral("NCPE");
    F.Lado.clear();
    for (const QString& c : CamposAsiento()) F.SetCampo(c, QString());
    for (int n = 1; n <= 12; ++n) Etiqueta.insert(N(n), QStringLiteral("..."));
    F.LblTotalDebe = LblTotalDebe;
    // Line 1's amounts are disabled at design.
    SetHabilitado(QStringLiteral("1D"), false);
    SetHabilitado(QStringLiteral("1H"), false);
}

int AsientoNCPE::Mensaje(const QString& texto, int estilo, const QString& titulo) const {
    return s_.mensaje ? s_.mensaje(texto, estilo, titulo) : MostrarMensaje(texto, estilo, titulo);
}

FuncionReportar AsientoNCPE::Reportar() const {
    if (s_.reportar) return s_.reportar;
    return [](const ErrorLibreria& e, const QString& r) { return Datos().ReportarError(e, EstiloErrorPorDefecto, r); };
}

void AsientoNCPE::Fallo(const QString& mensaje) {
    F.HuboError = true;
    Mensaje(mensaje, kCritico, kTitulo);
}

// ---------------------------------------------------------------------------
// Set-up

void AsientoNCPE::Form_Load() {
    if (cargado_) return;
    cargado_ = true;
    inicializa();
    for (int b : {8, 7, 4, 3, 2}) EstadoBoton[b] = false;
}

void AsientoNCPE::inicializa() {
    ControlErrores h(QStringLiteral("Inicializa"), Reportar());
    for (const QString& c : CamposAsiento()) SetTexto(c, QString());
    DetalleOn(false);
    h([&] {
        QString suc, num, letra;
        bool modifica = false;
        Obtener_Nro_Comprobante(QStringLiteral("NCPE"), suc, num, letra, modifica, true, QString(),
                                ConfiguracionGlobal.UnidadNegocioUsuario, false);
    });
    if (h.Abandonado()) return;
    if (IgualTexto(F.Lado, "D")) {
        h([&] { SetTexto(QStringLiteral("2"), Cfg(QStringLiteral("CuentaDifMercaderia"))); });
        for (int n = 3; n <= 12 && !h.Abandonado(); ++n)
            h([&] { SetTexto(N(n), Cfg(QStringLiteral("NCPE_") + N(n))); });
    } else {
        for (int n = 1; n <= 12 && !h.Abandonado(); ++n) {
            h([&] { SetTexto(N(n), Cfg(QStringLiteral("NCPE_H") + N(n))); });
            SetHabilitado(N(n) + QStringLiteral("D"), true);
            SetHabilitado(N(n) + QStringLiteral("H"), true);
        }
    }
    if (h.Abandonado()) return;
    for (int n = 1; n <= 12; ++n) CampoValida(N(n));
}

void AsientoNCPE::DetalleOn(bool) {
    for (int b : {8, 7, 2, 3}) EstadoBoton[b] = false;
    EstadoBoton[1] = true;
    EstadoBoton[7] = false;
    EstadoBoton[6] = false;
    SetHabilitado(QStringLiteral("FECHA"), false);
}

// ---------------------------------------------------------------------------
// Totals, keys, focus

void AsientoNCPE::SetTexto(const QString& campo, const QString& texto) {
    F.SetCampo(campo, texto);
    // A line holds its amount on one side only: an amount written on one
    // side takes the line's amount off the other.
    if (EsImporte(campo) && !texto.trimmed().isEmpty()) {
        const QString otra = OtroLado(campo);
        if (!F.Campo(otra).trimmed().isEmpty()) F.SetCampo(otra, QString());
    }
    TxtFields_Change();
}

bool AsientoNCPE::EditarTexto(const QString& campo, const QString& texto) {
    if (!TextoAdmitido(campo, texto)) return false;
    if (EsImporte(campo) && !texto.trimmed().isEmpty() && !AdmiteImporte(campo)) return false;
    // An amount the entry cannot hold (by itself or in a total) is refused
    // here, before any total shows it: the box keeps what it had.
    const FormularioAsiento antes = F;
    const bool yaDesbordado = desbordado_;  // set so by the program: an edit may mend it
    SetTexto(campo, texto);
    const bool tomado = !desbordado_ || yaDesbordado;
    if (!tomado) {
        F = antes;
        TxtFields_Change();
        Mensaje(MensajeDesbordamiento(), kCritico, kTitulo);
    }
    // The name beside an account box follows what the box holds as it is
    // edited: none for an empty box or a code the chart does not hold.
    int linea = 0;
    if (EsCuentaLinea(campo, &linea)) Etiqueta.insert(N(linea), NombreCuenta(F.Campo(campo)));
    return tomado;
}

bool AsientoNCPE::TextoAdmitido(const QString& campo, const QString& texto) {
    // An amount: digits, one decimal separator and a sign; the voucher's
    // branch and number: digits. A box that showed anything else would show
    // what the totals and the stored rows do not count.
    if (EsImporte(campo)) return TextoNumeroAdmitido(texto);
    if (IgualTexto(campo, "SUCURSAL") || IgualTexto(campo, "NUMERO")) return TextoNumeroAdmitido(texto, false, false);
    return true;
}

bool AsientoNCPE::AdmiteImporte(const QString& campo) const {
    const QString linea = campo.left(campo.size() - 1);
    if (F.Campo(linea).trimmed().isEmpty() || !F.Campo(OtroLado(campo)).trimmed().isEmpty()) return false;
    // Line 1 is the supplier's, on the side of the difference.
    if (linea == QLatin1String("1") && (IgualTexto(F.Lado, "D") || IgualTexto(F.Lado, "H")))
        return campo.endsWith(F.Lado.trimmed(), Qt::CaseInsensitive);
    return true;
}

void AsientoNCPE::TxtFields_Change() {
    // The totals are those of the lines the script writes, side by side.
    // Every amount and sum is checked: one beyond what an amount holds shows
    // as the overflow, never as a total wrapped round, and leaves the save
    // button off.
    try {
        Moneda debe, haber;
        for (const LineaAsiento& l : LineasAsiento(F)) {
            if (l.Cuenta.trimmed().isEmpty()) continue;
            (l.Debe() ? debe : haber) += l.Importe;
        }
        const QString totalDebe = FmtMoneda(debe.Texto(), -1, false);
        const QString totalHaber = FmtMoneda(haber.Texto(), -1, false);
        const QString dif = FmtMoneda((ValorMoneda(totalDebe) - ValorMoneda(totalHaber)).Texto(), -1, false);
        const Moneda d = ValorMoneda(dif);
        LblTotalDebe = totalDebe;
        LblTotalHaber = totalHaber;
        lblDif = dif;
        ColorDif = d < Moneda(0) ? 1 : d > Moneda(0) ? 2 : 0;
        desbordado_ = false;
    } catch (const std::overflow_error&) {
        LblTotalDebe = LblTotalHaber = lblDif = TextoErrorRuntime(ErrDesbordamiento);
        ColorDif = 1;
        desbordado_ = true;
    }
    F.LblTotalDebe = LblTotalDebe;
    EstadoBoton[2] = !desbordado_ && LblTotalDebe == LblTotalHaber;
}

void AsientoNCPE::TerminarEdicion(const QString& campo) {
    if (!EsImporte(campo) || F.Campo(campo).trimmed().isEmpty()) return;
    // The amount as the totals count it and the save stores it; one that no
    // longer fits once rounded stays as it is (the totals show the overflow).
    try {
        F.SetCampo(campo, FmtMoneda(F.Campo(campo), -1, false));
    } catch (const std::overflow_error&) { return; }
    TxtFields_Change();
}

void AsientoNCPE::TxtFields_LostFocus(const QString&) {
    // No balancing amount is made from totals that do not fit an amount.
    if (desbordado_) return;
    try {
        Balancear12();
    } catch (const std::overflow_error&) {}
}

void AsientoNCPE::Balancear12() {
    const Moneda d = ValorMoneda(LblTotalDebe) - ValorMoneda(LblTotalHaber);
    if (!(ValorMoneda(FmtMoneda(d.Texto(), -1, false)) > Moneda(0))) return;
    if (F.Campo(QStringLiteral("12")).trimmed().isEmpty()) {
        if (CondIVA.isEmpty()) CondIVA = QStringLiteral("   1");
        QString iva, iva2, interno, descuento, percIva, percIb, percGan, itc;
        CuentaIVACF(qint16(ValorEnteroTexto(CondIVA)), iva, iva2, interno, descuento, percIva, percIb, percGan,
                    QString(), itc);
        SetTexto(QStringLiteral("12"), iva.trimmed());
    }
    // Line 12 takes what is missing for the entry to balance: its own amount
    // as a credit (a debit counts as less) plus the difference of the totals
    // as they now stand, on the side that result falls on, and on that side
    // only.
    const Moneda resto = ValorMoneda(LblTotalDebe) - ValorMoneda(LblTotalHaber);
    const LineaAsiento doce = LineasAsiento(F)[11];
    const Moneda actual = doce.Cuenta.trimmed().isEmpty() ? Moneda(0) : (doce.Debe() ? -doce.Importe : doce.Importe);
    const Moneda credito = actual + resto;
    // Written on one side, the amount takes the other side's off.
    const bool debe = credito < Moneda(0);
    SetTexto(debe ? QStringLiteral("12D") : QStringLiteral("12H"),
             FmtMoneda((debe ? -credito : credito).Texto(), -1, false));
}

bool AsientoNCPE::FiltrarCaracter(const QString& campo, QChar c) const {
    if (c.unicode() == 13) return false;
    return !EsImporte(campo) || AdmiteImporte(campo);
}

bool AsientoNCPE::TeclaAvance(const QString& campo) {
    if (!PasoSilencioso([&] { CampoValida(campo); })) F.HuboError = true;
    return !F.HuboError;
}

// ---------------------------------------------------------------------------
// Field checks

void AsientoNCPE::CampoValida(const QString& campoDado) {
    Form_Load();
    F.HuboError = false;
    const QString campo = campoDado.trimmed();
    const QString valor = F.Campo(campo).trimmed();
    ControlErrores control(QStringLiteral("CAMPO_VALIDA"), Reportar());
    // A step that raised is a refusal whatever the operator answers (a retry
    // runs it again): a field whose check did not finish never passes.
    auto h = [&](auto&& paso) {
        bool hecho = false;
        control([&] {
            paso();
            hecho = true;
        });
        if (!hecho) F.HuboError = true;
        return hecho;
    };
    clsUtilidades& u = Utilidades();
    // A number field: refused when empty, else padded with zeros to `ancho`
    // when it reads as a number.
    auto numeroRelleno = [&](int ancho) {
        if (valor.isEmpty()) {
            Fallo(QStringLiteral("Se requiere un valor numerico"));
            return false;
        }
        if (EsNumerico(valor))
            SetTexto(campo, QStringLiteral("%1").arg(u.ValorEntero(valor), ancho, 10, QLatin1Char('0')));
        return true;
    };

    if (IgualTexto(campo, "FECHA")) {
        if (valor.isEmpty()) {
            SetTexto(campo, FechaFac);
            Fallo(QStringLiteral("Debe informar la fecha del Asiento Contable!!!"));
            return;
        }
        if (!EsFecha(valor)) Fallo(QStringLiteral("La Fecha Ingresada no es válida!!!"));
        return;
    }
    if (IgualTexto(campo, "SUCURSAL")) {
        if (!numeroRelleno(4)) return;
        if (!Grabando)
            h([&] {
                QString suc = F.Campo(campo), num, letra;
                bool modifica = false;
                Obtener_Nro_Comprobante(QStringLiteral("NCPE"), suc, num, letra, modifica, true, QString(), QString(),
                                        false);
                SetTexto(QStringLiteral("NUMERO"), num);
            });
        return;
    }
    if (IgualTexto(campo, "NUMERO")) {
        numeroRelleno(8);
        return;
    }
    if (IgualTexto(campo, "LETRA")) {
        const QString suc =
            QStringLiteral("%1").arg(u.ValorEntero(F.Campo(QStringLiteral("SUCURSAL"))), 4, 10, QLatin1Char('0'));
        const QString num =
            QStringLiteral("%1").arg(u.ValorEntero(F.Campo(QStringLiteral("NUMERO"))), 8, 10, QLatin1Char('0'));
        QString letra = valor;
        bool valida = true;
        QString mensaje;
        if (!h([&] {
                valida = ValidaNumeroComprobante(F.TC, suc, num, letra, mensaje, F.Campo(QStringLiteral("FECHA")));
            }))
            return;
        if (!valida) {
            Fallo(mensaje);
            return;
        }
        if (!F.ModoModificacion) {
            bool existe = false;
            if (!h([&] {
                    RecordsetPtr rs = Datos().AbrirRecordset(
                        QStringLiteral("SELECT * FROM @ADMIN_MV_ASIENTOS  with(nolock)  WHERE ") +
                            CondicionCodigo(QStringLiteral("TC"), F.TC) + QStringLiteral(" AND SUCURSAL = '") +
                            Apostrofes(suc) + QStringLiteral("' AND NUMERO = '") + Apostrofes(num) +
                            QStringLiteral("' AND ") + CondicionCodigo(QStringLiteral("LETRA"), valor),
                        0, 1);
                    existe = rs && !rs->Eof();
                    if (rs) Datos().CerrarRecordset(rs);
                }))
                return;
            if (existe) {
                Fallo(QStringLiteral("El Comprobante ya fue cargado."));
                return;
            }
        }
        DetalleOn(true);
        return;
    }
    if (IgualTexto(campo, "MOTIVO")) {
        if (valor.isEmpty()) return;
        bool avisado = false;
        std::optional<QString> d;
        if (!h([&] { d = ValidarMotivo(Datos(), valor, [&](const QString&, const QString&) { avisado = true; }); }))
            return;
        if (d) {
            lblMot = *d;
        } else {
            lblMot = QStringLiteral("...");
            Fallo(QStringLiteral("El motivo ingresado es inexistente"));
        }
        return;
    }
    int linea = 0;
    if (EsCuentaLinea(campo, &linea)) {
        if (valor.isEmpty()) {
            Etiqueta.insert(N(linea), QStringLiteral("..."));
            TxtFields_Change();
            return;
        }
        h([&] { ValidaCuenta(campo, valor); });
        TxtFields_Change();
        return;
    }
    if (EsImporte(campo)) {
        if (valor.isEmpty()) return;
        h([&] { ValidaImporte(campo, valor); });
    }
}

void AsientoNCPE::ValidaCuenta(const QString& campo, QString valor) {
    clsDatos& d = Datos();
    RecordsetPtr rs = FilaCuenta(d, valor);
    if (rs->Eof()) {
        d.CerrarRecordset(rs);
        Etiqueta.insert(campo, QStringLiteral("..."));
        Fallo(QStringLiteral("Cuenta Inexistente..."));
        return;
    }
    // The account as the chart holds it, whether it was typed so, in other
    // letters, with blanks around it or by its optional code: the box, the
    // stored row and the line's default account keep that code, which the
    // database then finds as this account.
    valor = Recortar(Utilidades().TextoCampo(rs->Fields(QStringLiteral("Codigo"))));
    F.SetCampo(campo, valor);
    const QString descripcion = Utilidades().TextoCampo(rs->Fields(QStringLiteral("Descripcion")));
    const QString medio = Utilidades().TextoCampo(rs->Fields(QStringLiteral("MEDIODEPAGO"))).trimmed();
    d.CerrarRecordset(rs);
    Etiqueta.insert(campo, descripcion);
    const QString titulo = d.BuscarValor(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("TITULO"),
                                         QStringLiteral("CODIGO"), 8, QString(), true, false);
    if (ValorLogico(titulo, false) || (EsNumerico(titulo) && ValorEnteroTexto(titulo) != 0)) {
        Fallo(QStringLiteral("La cuenta ingresada no es imputable."));
        return;
    }
    if (!medio.isEmpty()) {
        Fallo(QStringLiteral("La cuenta ingresada no puede ser un Medio de Pago."));
        return;
    }
    if (!CuentaHabilitadaUsuario(UsuarioLogeado, valor)) {
        Fallo(QStringLiteral("La Cuenta: ") + valor + QStringLiteral(" está reservada."));
        return;
    }
    if (!IgualTexto(campo, "1") && IgualTexto(valor, CodigoAjustado(F.Campo(QStringLiteral("1"))))) {
        Fallo(QStringLiteral("La Cuenta: ") + valor + QStringLiteral(" ya esta informada en la linea 1."));
        return;
    }
}

QString AsientoNCPE::NombreCuenta(const QString& texto) const {
    const QString codigo = CodigoAjustado(texto);
    if (codigo.isEmpty()) return QStringLiteral("...");
    QString nombre;
    PasoSilencioso([&] {
        clsDatos& d = Datos();
        RecordsetPtr rs = FilaCuenta(d, codigo);
        if (!rs->Eof()) nombre = Utilidades().TextoCampo(rs->Fields(QStringLiteral("Descripcion")));
        d.CerrarRecordset(rs);
    });
    return nombre.isEmpty() ? QStringLiteral("...") : nombre;
}

void AsientoNCPE::ValidaImporte(const QString& campo, const QString& valor) {
    // Judged as it is stored: -0,004 is 0, not a negative amount.
    const QString importe = FmtMoneda(valor, -1, false);
    SetTexto(campo, importe);
    if (Tope != Moneda(0) && (ValorMoneda(LblTotalDebe) > Tope || ValorMoneda(LblTotalHaber) > Tope)) {
        Fallo(QStringLiteral("El importe no puede superar el valor del comprobante origen: ") + Tope.Texto());
        return;
    }
    if (ValorMoneda(importe) < Moneda(0)) Fallo(QStringLiteral("El importe no puede estar en negativo "));
}

bool AsientoNCPE::LineaUnoCompleta() const {
    try {
        const LineaAsiento uno = LineasAsiento(F)[0];
        // The header, the list and the application name the difference's
        // supplier: line 1 holds that account (right-aligned or as typed, in
        // either case), or the entry would be stored without the supplier.
        return uno.Escrita() && IgualTexto(uno.Cuenta.trimmed(), F.CuentaProveedor.trimmed());
    } catch (const std::overflow_error&) { return false; }
}

bool AsientoNCPE::Balanceado() {
    TxtFields_Change();
    if (EstadoBoton[2]) return true;
    if (desbordado_) {
        Fallo(MensajeDesbordamiento());
        return false;
    }
    Fallo(QStringLiteral("El asiento no balancea: el Debe (") + LblTotalDebe + QStringLiteral(") y el Haber (") +
          LblTotalHaber + QStringLiteral(") difieren en ") + lblDif +
          QStringLiteral(". Corrija los importes antes de grabar; no se grabó nada."));
    return false;
}

bool AsientoNCPE::Grabable() {
    // The supplier's line makes the difference: without it (no account or
    // another one, or an amount that is 0 once rounded) the entry would be
    // stored without the supplier, its application as 0, or its side turned
    // round by line 12's balancing.
    if (!LineaUnoCompleta()) {
        Fallo(MensajeLineaUno(F.Lado));
        return false;
    }
    // Every road to saving (the toolbar's button, F10) passes the check that
    // enables the button: an entry whose totals differ is never written.
    return Balanceado();
}

bool AsientoNCPE::DatosValidos() {
    F.HuboError = false;
    for (const QString& c : CamposAsiento()) {
        CampoValida(c);
        if (F.HuboError) return false;
    }
    return true;
}

QString AsientoNCPE::DescripcionCuenta(const QString& codigo) const {
    const QString d = Datos().BuscarValor(
        QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), 8,
        QStringLiteral("CODIGO = '") + Apostrofes(codigo) + QStringLiteral("' AND TITULO = 0 "), true, false);
    return d.trimmed().isEmpty() ? QStringLiteral("...") : d;
}

// ---------------------------------------------------------------------------
// Lookup and toolbar

void AsientoNCPE::CmdConsultar() {
    const QString campo = CampoActual;
    if (campo.isEmpty()) return;
    QString tag;
    if (IgualTexto(campo, "FECHA"))
        tag = QStringLiteral("FECHA");
    else if (IgualTexto(campo, "Motivo"))
        tag = QStringLiteral("V_TA_MOTIVOCPRA");
    else if (EsCuentaLinea(campo))
        tag = campo.toInt() <= 2 ? QStringLiteral("MA_CUENTAS") : QStringLiteral("MA_CUENTAS1");
    if (tag.isEmpty()) return;
    if (IgualTexto(tag, "FECHA")) {
        QString fecha;
        if (s_.elegirFecha && s_.elegirFecha(fecha)) SetTexto(campo, fecha);
    } else if (IgualTexto(tag, "V_TA_MOTIVOCPRA")) {
        clsConsulta& c = Consulta();
        c.CampoClave = QStringLiteral("IdMotivoCpra");
        c.Mostrar(QStringLiteral("V_TA_MOTIVOCPRA"), nullptr, QString(), QString(), kFiltroMotivoNCPE);
        SetTexto(QStringLiteral("Motivo"), c.Resultado.trimmed());
    } else {
        clsConsulta& c = Consulta();
        c.CampoClave = QStringLiteral("CODIGO");
        c.Mostrar(QStringLiteral("ma_cuentas"), &c.Columnas, QString(), QString(),
                  QStringLiteral("(( tipovista = '' or tipovista  is null) and titulo = 0) "));
        SetTexto(campo, c.Resultado.trimmed());
    }
    if (TeclaAvance(campo)) Foco = QStringLiteral("+") + campo;  // the focus moves on
}

void AsientoNCPE::UtilKor1_click(const QString& Button) {
    const QString b = Button.toUpper();
    if (b == QLatin1String("GRABAR")) {
        if (cargaIncompleta_) {
            Fallo(kMensajeCargaIncompleta);
            return;
        }
        // The save ends the edit of the box that has the focus.
        TerminarEdicion(CampoActual);
        // Judged before and after the boxes are checked (a check rewrites
        // the amounts and may replace an account), on the amounts as the
        // script writes them.
        if (!Grabable()) return;
        Grabando = true;
        if (!DatosValidos()) {
            Grabando = false;
            return;
        }
        Grabando = false;
        if (!Grabable()) return;
        ServiciosAsiento sa;
        sa.mensaje = s_.mensaje;
        sa.reportar = s_.reportar;
        ActualizarDatos(F, sa);
        if (F.HuboError) return;
        Oculto = true;
    } else if (b == QLatin1String("CONSULTAR")) {
        CmdConsultar();
    } else if (b == QLatin1String("CERRAR")) {
        F.SqlTemp.clear();
        Oculto = true;
    } else if (b == QLatin1String("CANCELAR")) {
        inicializa();
        Foco = QStringLiteral("LETRA");
    }
}

// ---------------------------------------------------------------------------
// Proposal and loading

void AsientoNCPE::GenerarNDPRoNCPE(bool NDPR, const Moneda& ImporteFCC, const Moneda& ImporteOC,
                                   const QString& Proveedor, const QString& Concepto) {
    F.CuentaProveedor = Proveedor;
    F.Lado = NDPR ? QStringLiteral("H") : QStringLiteral("D");
    Form_Load();
    Caption = QStringLiteral("Diferencias Pendientes");
    F.TC = QStringLiteral("NCPE");
    ItemsTC = {QStringLiteral("NC Pendiente")};
    CmbTCHabilitado = false;
    QString suc, num, letra;
    bool modifica = false;
    Obtener_Nro_Comprobante(F.TC, suc, num, letra, modifica, true, QString(), ConfiguracionGlobal.UnidadNegocioUsuario,
                            false);
    SetTexto(QStringLiteral("CONCEPTO"), Concepto);
    SetTexto(QStringLiteral("SUCURSAL"), suc);
    SetTexto(QStringLiteral("NUMERO"), num);
    SetTexto(QStringLiteral("LETRA"), letra);
    for (const char* c : {"SUCURSAL", "NUMERO", "LETRA"}) SetHabilitado(QString::fromLatin1(c), modifica);
    if (F.Lado == QLatin1String("D")) {
        SetTexto(QStringLiteral("1"), Proveedor);
        SetHabilitado(QStringLiteral("1"), false);
        Etiqueta.insert(QStringLiteral("1"),
                        Datos().BuscarValor(QStringLiteral("VT_PROVEEDORES"), Proveedor, QStringLiteral("RAZON_SOCIAL"),
                                            QStringLiteral("CODIGO"), 8, QString(), true, false));
    } else {
        SetTexto(QStringLiteral("1"), QString());
        SetHabilitado(QStringLiteral("1"), true);
        Etiqueta.insert(QStringLiteral("1"), QString());
    }
    SetTexto(QStringLiteral("FECHA"), FechaFac);
    const Moneda d = ImporteFCC - ImporteOC;
    if (F.Lado == QLatin1String("D")) {
        const double r = ValorMoneda(F.TasaIVA).ToDouble();
        const double conIva = d.ToDouble() * (1 + r / 100);
        SetTexto(QStringLiteral("1D"), FmtMoneda(Moneda::DesdeDouble(conIva).Texto(), -1, false));
        SetTexto(QStringLiteral("2H"), FmtMoneda(d.Texto(), -1, false));
    } else {
        SetTexto(QStringLiteral("1H"), FmtMoneda(d.Texto(), -1, false));
        SetTexto(QStringLiteral("2D"), FmtMoneda(d.Texto(), -1, false));
    }
    SetHabilitado(QStringLiteral("LETRA"), modifica);
    const QString cuentaIva = Cfg(QStringLiteral("CuentaDifMercaderiaIVA"));
    SetTexto(QStringLiteral("12"), cuentaIva);
    Etiqueta.insert(QStringLiteral("12"),
                    Datos().BuscarValor(QStringLiteral("MA_CUENTAS"), cuentaIva, QStringLiteral("DESCRIPCION"),
                                        QStringLiteral("CODIGO"), 8, QString(), true, false));
}

void AsientoNCPE::CargarParaModificar(const QString& TComp, const QString& IdCpte) {
    F.TC = QStringLiteral("NCPE");
    ItemsTC = {QStringLiteral("NC Pendiente")};
    F.ModoModificacion = true;
    Form_Load();
    CmbTCHabilitado = false;
    SetHabilitado(QStringLiteral("1H"), true);
    ControlErrores h(QString(), Reportar());
    const ClaveOrigen id = ClaveOrigen::De(IdCpte);
    RecordsetPtr rs;
    if (!h([&] {
            rs = Datos().AbrirRecordset(
                QStringLiteral("SELECT * FROM @ADMIN_MV_ASIENTOS  with(nolock)  WHERE ") +
                    CondicionCodigo(QStringLiteral("TC"), TComp) + QStringLiteral(" AND SUCURSAL ='") +
                    Apostrofes(id.Sucursal) + QStringLiteral("' AND NUMERO ='") + Apostrofes(id.Numero) +
                    QStringLiteral("' AND ") + CondicionCodigo(QStringLiteral("LETRA"), id.Letra) +
                    QStringLiteral(" ORDER BY SECUENCIA"),
                0, 1);
        }))
        return;
    clsUtilidades& u = Utilidades();
    bool primera = true;
    int k = 0;
    std::array<bool, 13> ocupada{};  // lines 1..12 already filled from a row
    while (rs && !rs->Eof()) {
        Recordset& r = *rs;
        if (primera) {
            const bool sigue = h([&] {
                FechaFac = u.TextoCampo(r.Fields(QStringLiteral("fecha")));
                bool ok = false;
                const QDateTime f = ValorFecha(u.ValorCampo(r.Fields(QStringLiteral("fecha"))), &ok);
                if (ok) FechaFac = TextoFechaCorta(f.date());
                F.UnegFac = u.TextoCampo(r.Fields(QStringLiteral("UNegocio")));
                F.AstNumero = u.TextoCampo(r.Fields(QStringLiteral("numero asiento")));
                F.Lado = u.TextoCampo(r.Fields(QStringLiteral("DEBE-HABER")));
                F.CuentaProveedor = u.TextoCampo(r.Fields(QStringLiteral("CabCuenta")));
                SetTexto(QStringLiteral("SUCURSAL"), id.Sucursal);
                SetTexto(QStringLiteral("NUMERO"), id.Numero);
                SetTexto(QStringLiteral("LETRA"), id.Letra);
                SetTexto(QStringLiteral("FECHA"), FechaFac);
                SetTexto(QStringLiteral("CONCEPTO"), u.TextoCampo(r.Fields(QStringLiteral("Detalle"))));
                SetTexto(QStringLiteral("Motivo"), u.TextoCampo(r.Fields(QStringLiteral("idmotivo"))).trimmed());
                for (const char* c : {"SUCURSAL", "NUMERO", "LETRA", "FECHA"})
                    SetHabilitado(QString::fromLatin1(c), false);
                SetHabilitado(QStringLiteral("CONCEPTO"), true);
                const int e = EstadoDeValor(u.ValorCampo(r.Fields(QStringLiteral("Estado"))));
                F.IndiceEstado = e >= 0 && e < ItemsEstadoAsiento().size() ? e : 0;
                F.ItemEstado = ItemsEstadoAsiento().at(F.IndiceEstado);
            });
            if (!sigue) return;
            primera = false;
        }
        ++k;
        // A row that is not placed, whatever the operator answers (a row
        // beyond line 12, or one whose line another row already holds:
        // line 12 is the VAT row's), leaves the entry loaded in part, which
        // must not be saved over the stored one.
        bool colocada = false;
        const bool sigue = h([&] {
            const bool iva =
                u.TextoCampo(r.Fields(QStringLiteral("NroCai"))).trimmed().compare(kMarcaIVA, Qt::CaseInsensitive) == 0;
            const int linea = iva ? 12 : k;
            if (linea > 12)
                LanzarErrorRuntime(redaccion::AsientoLargo, QString(), QStringLiteral("CargarParaModificar"));
            if (ocupada[size_t(linea)])
                LanzarErrorRuntime(redaccion::LineaOcupada, N(linea), QStringLiteral("CargarParaModificar"));
            SetTexto(N(linea), u.TextoCampo(r.Fields(QStringLiteral("Cuenta"))));
            TeclaAvance(N(linea));
            const QString lado = u.TextoCampo(r.Fields(QStringLiteral("DEBE-HABER"))).trimmed().toUpper();
            SetTexto(N(linea) + lado, ValorMoneda(u.ValorCampo(r.Fields(QStringLiteral("Importe")))).Texto());
            ocupada[size_t(linea)] = true;
            colocada = true;
        });
        if (!colocada) cargaIncompleta_ = true;
        if (!sigue) return;
        r.MoveNext();
    }
    if (rs) Datos().CerrarRecordset(rs);
    HabilitarImportes();
}

void AsientoNCPE::HabilitarImportes() {
    // Line 1's amount stands on the side of the difference: the other box
    // is disabled, so that it looks as it acts.
    if (IgualTexto(F.Lado, "H")) {
        SetHabilitado(QStringLiteral("1"), true);
        SetHabilitado(QStringLiteral("1D"), false);
        SetHabilitado(QStringLiteral("1H"), true);
    } else if (IgualTexto(F.Lado, "D")) {
        SetHabilitado(QStringLiteral("1D"), true);
        SetHabilitado(QStringLiteral("1H"), false);
    } else {
        SetHabilitado(QStringLiteral("1D"), true);
        SetHabilitado(QStringLiteral("1H"), false);
    }
}

}  // namespace lumbra::diferencias
