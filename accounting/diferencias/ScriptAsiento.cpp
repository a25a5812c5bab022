#include "accounting/diferencias/ScriptAsiento.h"

#include "accounting/diferencias/DiferenciaPendiente.h"
#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/SentenciasSQL.h"
#include "library/base/clsUtilidades.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"

#include <cmath>

namespace lumbra::diferencias {

QString FormularioAsiento::Campo(const QString& nombre) const { return campos_.value(nombre.toUpper()); }
void FormularioAsiento::SetCampo(const QString& nombre, const QString& texto) { campos_.insert(nombre.toUpper(), texto); }

int CodigoEstadoFormulario(const FormularioAsiento& f) {
    if (f.IndiceEstado < 0) return 0;
    return int(ValorEnteroTexto(f.ItemEstado.left(2).trimmed()));
}

namespace {

const QString kRutina = QStringLiteral("ACTUALIZAR DATOS");

// Codes as the key columns store them: trimmed, right-aligned to four.
QString C4(const QString& codigo) { return Utilidades().FormatoCodigo(codigo.trimmed(), 4); }

// "1234" -> " 1234": the sign position of a number's printed form.
QString ConSigno(double n) {
    const QString t = QString::number(n, 'g', 15);
    return n < 0 ? t : QStringLiteral(" ") + t;
}

}  // namespace

void ActualizarDatos(FormularioAsiento& f, const ServiciosAsiento& s) {
    FuncionReportar reportar = s.reportar;
    if (!reportar)
        reportar = [](const ErrorLibreria& e, const QString& r) { return Datos().ReportarError(e, 18, r); };
    auto mensaje = [&](const QString& texto, int estilo, const QString& titulo) {
        return s.mensaje ? s.mensaje(texto, estilo, titulo) : MostrarMensaje(texto, estilo, titulo);
    };
    auto deshacer = [&] {
        try {
            Datos().ConexionActiva().RollbackTrans();
        } catch (...) {
        }
        f.HuboError = true;
    };
    const QDateTime ahora = s.ahora.isValid() ? s.ahora : QDateTime::currentDateTime();
    clsUtilidades& u = Utilidades();
    ControlErrores h(kRutina, reportar);

    // An entry without a single line with account and amount would still
    // flag the origin voucher and apply an amount of 0: refused before any
    // statement or setting is written.
    {
        int lineas = 0;
        const bool debe1 = f.Lado.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0;
        if (!f.Campo(QStringLiteral("1")).trimmed().isEmpty() &&
            u.ValorMoneda(f.Campo(debe1 ? QStringLiteral("1D") : QStringLiteral("1H"))) != Moneda(0))
            ++lineas;
        for (int n = 2; n <= 12; ++n) {
            const QString k = QString::number(n);
            if (f.Campo(k).trimmed().isEmpty()) continue;
            const Moneda d = u.ValorMoneda(f.Campo(k + QStringLiteral("D")).trimmed());
            if (d != Moneda(0) || u.ValorMoneda(f.Campo(k + QStringLiteral("H"))) != Moneda(0)) ++lineas;
        }
        if (lineas == 0) {
            mensaje(kMensajeSinLineas, EstiloCritico, QStringLiteral("Aviso al operador..."));
            f.HuboError = true;
            return;
        }
    }

    QStringList lista{QString()};
    const bool modificacion = f.ModoModificacion;
    const int estado = CodigoEstadoFormulario(f);
    if (!modificacion) {
        f.NumeroPropuesto = f.Campo(QStringLiteral("NUMERO")).trimmed();
        f.SetCampo(QStringLiteral("NUMERO"), kMarcaNumero);
    }

    QString fecha, suc, num, letra, nombreProveedor, tipoReg;
    int mes = 0;
    Moneda total, importeAplicacion;
    double asiento = 0;
    qint16 secuencia = 0;

    bool sigue = h([&] {
        fecha = f.Campo(QStringLiteral("FECHA"));
        suc = f.Campo(QStringLiteral("SUCURSAL")).trimmed();
        num = f.Campo(QStringLiteral("NUMERO")).trimmed();
        letra = f.Campo(QStringLiteral("LETRA")).trimmed();
    });
    if (sigue) sigue = h([&] {
        f.Periodo = QString::number(ObtienePeriodo(fecha)).trimmed();
        f.Suc = suc;
        f.Nro = num;
        f.letra = letra;
        bool ok = false;
        const QDateTime d = LeerFecha(fecha, &ok);
        if (!ok) ErrorTipos(kRutina);
        mes = d.date().month();
        f.Mes = QString::number(mes);
    });
    if (sigue) sigue = h([&] { total = u.ValorMoneda(f.LblTotalDebe); });
    if (sigue) sigue = h([&] {
        nombreProveedor = Datos().BuscarValor(QStringLiteral("VT_PROVEEDORES"), f.CuentaProveedor,
                                              QStringLiteral("RAZON_SOCIAL"), QStringLiteral("CODIGO"), 8, QString(),
                                              true, false);
    });
    if (sigue) sigue = h([&] { tipoReg = ObtieneTipoRegCont(f.TC); });
    if (!sigue) {
        deshacer();
        return;
    }
    if (tipoReg.isEmpty()) {
        mensaje(QStringLiteral("No se ha informado El Tipo de Registro que generará el Asiento, corrija esto desde "
                               "configuración y vuelva a intentarlo"),
                EstiloCritico, QStringLiteral("Atención!!!"));
        deshacer();
        return;
    }
    sigue = h([&] {
        if (f.AstNumero.trimmed().isEmpty())
            asiento = double(ValidaTCRegistraciones(mes, f.Periodo, tipoReg)) + 2;
        else
            asiento = ValorMoneda(f.AstNumero).ToDouble();
        f.Asiento = ConSigno(asiento);
    });

    // One kept line: its INSERT into MV_ASIENTOS.
    auto linea = [&](const QString& cuenta, const QString& lado, const Moneda& importe, bool esIVA) {
        if (cuenta.trimmed().isEmpty() || importe == Moneda(0)) return;
        ++secuencia;
        const QString mesTexto = QString::number(mes);
        AgregaCampoValor(QStringLiteral("Fecha"), fecha, QStringLiteral("'"), true);
        AgregaCampoValor(QStringLiteral("FechaSubDiario"), fecha, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("UNegocio"), u.FormatoCodigo(f.UnegFac, 4), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("MES_OPERATIVO"), mesTexto, QStringLiteral("@"), false);
        if (modificacion)
            AgregaCampoValor(QStringLiteral("[numero asiento]"), QString::number(asiento, 'g', 15), QStringLiteral("@"), false);
        else
            AgregaCampoValor(QStringLiteral("[numero asiento]"), kMarcaAsiento, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Cuenta"), cuenta, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Secuencia"), QString::number(secuencia), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("CabImporte"), total.TextoSQL(), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("[DEBE-HABER]"), lado, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Importe"), importe.TextoSQL(), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("Periodo"), f.Periodo, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("TC"), C4(f.TC), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Sucursal"), f.Campo(QStringLiteral("SUCURSAL")).trimmed(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Numero"), f.Campo(QStringLiteral("NUMERO")).trimmed(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Letra"), C4(f.Campo(QStringLiteral("LETRA"))), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Tipo_Reg"), tipoReg, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Detalle"), f.Campo(QStringLiteral("CONCEPTO")).trimmed(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Moneda"), u.FormatoCodigo(QStringLiteral("1"), 4), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Cotizacion"), QStringLiteral("1"), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("IdCajas"), u.FormatoCodigo(Caja.trimmed(), 4), QStringLiteral("'"), false);
        if (esIVA) AgregaCampoValor(QStringLiteral("NroCAI"), kMarcaIVA, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Tc_Origen"), C4(f.Tc_O), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Cpte_Origen"), f.Cpte_O, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("USUARIO_LOGEADO"), UsuarioLogeado, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Fechahora_Grabacion"), TextoFechaGeneral(ahora), QStringLiteral("'"), false);
        if (secuencia == 1) {
            AgregaCampoValor(QStringLiteral("CabCuenta"), f.CuentaProveedor, QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("CabNombre"), nombreProveedor, QStringLiteral("'"), false);
        }
        if (modificacion)
            AgregaCampoValor(QStringLiteral("Estado"), QString::number(f.IndiceEstado), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("LIVA_ALICIVA"), f.TasaIVA, QStringLiteral("@"), false);
        const QString motivo = f.Campo(QStringLiteral("Motivo"));
        if (!motivo.trimmed().isEmpty())
            AgregaCampoValor(QStringLiteral("IdMotivo"), u.FormatoCodigo(motivo, 4), QStringLiteral("'"), false);
        ArmaSQLActualizacion(ParesCampoValor, lista, QStringLiteral("MV_ASIENTOS"), false);
    };

    // A line or application step whose failure the operator ignores would
    // leave the entry without that row (a gap in the sequence, an unbalanced
    // entry, or no header line at all): the script stops instead.
    auto entero = [&](auto&& paso) {
        bool hecho = false;
        const bool sigueH = h([&] {
            paso();
            hecho = true;
        });
        return sigueH && hecho;
    };
    if (sigue) sigue = entero([&] {
        const bool debe = f.Lado.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0;
        const Moneda importe = u.ValorMoneda(f.Campo(debe ? QStringLiteral("1D") : QStringLiteral("1H")));
        importeAplicacion = importe;
        linea(f.Campo(QStringLiteral("1")), f.Lado, importe, false);
    });
    for (int n = 2; sigue && n <= 12; ++n) {
        const QString k = QString::number(n);
        const QString cuenta = f.Campo(k);
        sigue = h([&] {
            GrabaCfg(QStringLiteral("NCPE_") + k, cuenta, QString(), false, QStringLiteral("DATOS"), true);
        });
        if (sigue) sigue = entero([&] {
            QString lado = QStringLiteral("H");
            Moneda importe;
            if (u.ValorMoneda(f.Campo(k + QStringLiteral("D")).trimmed()) != Moneda(0)) {
                lado = QStringLiteral("D");
                importe = u.ValorMoneda(f.Campo(k + QStringLiteral("D")));
            } else {
                importe = u.ValorMoneda(f.Campo(k + QStringLiteral("H")));
            }
            linea(cuenta, lado, importe, n == 12);
        });
    }

    const ClaveOrigen o = ClaveOrigen::De(f.Cpte_O);
    if (sigue && estado != 4 && f.Lado.compare(QStringLiteral("H"), Qt::CaseInsensitive) != 0) {
        if (!modificacion)
            lista << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = 1 WHERE TC = '") + Apostrofes(C4(f.Tc_O)) +
                         QStringLiteral("' AND ") + QStringLiteral(" Sucursal = '") + Apostrofes(o.Sucursal) +
                         QStringLiteral("' AND Numero = '") + Apostrofes(o.Numero) + QStringLiteral("' AND Letra = '") +
                         Apostrofes(C4(o.Letra.toUpper())) + QStringLiteral("' AND CUENTA = '") +
                         Apostrofes(f.CuentaProveedor) + QStringLiteral("'");
        lista << QString();
        sigue = entero([&] {
            AgregaCampoValor(QStringLiteral("Cuenta"), f.CuentaProveedor, QStringLiteral("'"), true);
            AgregaCampoValor(QStringLiteral("TC"), C4(f.TC), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Sucursal"),
                             QStringLiteral("%1").arg(u.ValorEntero(f.Campo(QStringLiteral("SUCURSAL"))), 4, 10, QLatin1Char('0')),
                             QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Numero"), f.Campo(QStringLiteral("NUMERO")), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Letra"), C4(f.Campo(QStringLiteral("LETRA")).toUpper()), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Tco_Origen"), C4(f.Tc_O), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Sucursal_Origen"), o.Sucursal, QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("numero_Origen"), o.Numero, QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Letra_Origen"), C4(o.Letra.toUpper()), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Importe"), importeAplicacion.TextoSQL(), QStringLiteral("@"), false);
            ArmaSQLActualizacion(ParesCampoValor, lista, QStringLiteral("MV_APLICACION"), false);
        });
    }
    if (sigue && modificacion) {
        lista << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=") + (estado != 0 ? QStringLiteral("0") : QStringLiteral("1")) +
                     QStringLiteral(" WHERE tc='") + Apostrofes(C4(f.Tc_O)) + QStringLiteral("' and sucursal='") +
                     Apostrofes(f.Cpte_O.left(4)) + QStringLiteral("' and numero='") + Apostrofes(f.Cpte_O.mid(4, 8)) +
                     QStringLiteral("' and letra='") + Apostrofes(C4(f.Cpte_O.right(1))) + QStringLiteral("' ") +
                     QStringLiteral(" and CabCuenta = '") + Apostrofes(f.CuentaProveedor) + QStringLiteral("'");
    }
    if (!sigue) {
        ParesCampoValor.clear();
        deshacer();
        return;
    }
    QString texto;
    for (const QString& e : lista) texto += QLatin1Char('\r') + e;
    f.SqlTemp += texto;
}

}  // namespace lumbra::diferencias
