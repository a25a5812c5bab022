#include "accounting/diferencias/ScriptAsiento.h"

#include "accounting/diferencias/DiferenciaPendiente.h"
#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/SentenciasSQL.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"

#include <cmath>

namespace lumbra::diferencias {

QString FormularioAsiento::Campo(const QString& nombre) const { return campos_.value(nombre.toUpper()); }
void FormularioAsiento::SetCampo(const QString& nombre, const QString& texto) {
    // Each field is a single-line box: it holds its text as the box shows
    // it, whether typed, pasted, read from a setting or from a stored row.
    campos_.insert(nombre.toUpper(), TextoDeUnaLinea(texto));
}

std::array<LineaAsiento, 12> LineasAsiento(const FormularioAsiento& f) {
    // The amount of a box as it is stored: rounded once, here, to the
    // amount's decimals, so that the totals, every check of the save and the
    // script judge the same amount (0,004 is 0 for all of them).
    auto importe = [&f](const QString& campo) { return RedondearImporte(ValorMoneda(f.Campo(campo))); };
    std::array<LineaAsiento, 12> lineas;
    const bool conLado = f.Lado.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0 ||
                         f.Lado.compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0;
    for (int n = 1; n <= 12; ++n) {
        const QString k = QString::number(n);
        LineaAsiento& l = lineas[size_t(n - 1)];
        l.Cuenta = CodigoAjustado(f.Campo(k));
        if (n == 1 && conLado) {
            l.Lado = f.Lado;
            l.Importe = importe(l.Debe() ? QStringLiteral("1D") : QStringLiteral("1H"));
        } else if (const Moneda debe = importe(k + QStringLiteral("D")); debe != Moneda(0)) {
            l.Lado = QStringLiteral("D");
            l.Importe = debe;
        } else {
            l.Lado = QStringLiteral("H");
            l.Importe = importe(k + QStringLiteral("H"));
        }
    }
    return lineas;
}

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

// The script of one entry, step by step in the order its statements go out:
// the check that there is a line, the header values, the entry number, the
// lines, the application to the origin voucher and, on a modification, the
// origin's state. Each step returns false when the script must stop.
class ArmadoScript {
public:
    ArmadoScript(FormularioAsiento& f, const ServiciosAsiento& s)
        : f_(f),
          s_(s),
          u_(Utilidades()),
          ahora_(s.ahora.isValid() ? s.ahora : QDateTime::currentDateTime()),
          h_(kRutina, Reportador(s)),
          modificacion_(f.ModoModificacion),
          estado_(CodigoEstadoFormulario(f)) {}

    void Armar() {
        if (!HayLineas()) return;
        if (!modificacion_) f_.SetCampo(QStringLiteral("NUMERO"), kMarcaNumero);
        if (!LeerCabecera()) {
            Deshacer();
            return;
        }
        if (tipoReg_.isEmpty()) {
            Mensaje(QStringLiteral("No se ha informado El Tipo de Registro que generará el Asiento, corrija esto desde "
                                   "configuración y vuelva a intentarlo"),
                    EstiloCritico, QStringLiteral("Atención!!!"));
            Deshacer();
            return;
        }
        bool sigue = NumeroAsiento();
        if (sigue) sigue = Lineas();
        if (sigue) sigue = Aplicacion();
        if (sigue && modificacion_) EstadoOrigenModificado();
        if (!sigue) {
            ParesCampoValor.clear();
            Deshacer();
            return;
        }
        QString texto;
        for (const QString& e : lista_) texto += QLatin1Char('\r') + e;
        f_.SqlTemp += texto;
    }

private:
    static FuncionReportar Reportador(const ServiciosAsiento& s) {
        if (s.reportar) return s.reportar;
        return [](const ErrorLibreria& e, const QString& r) { return Datos().ReportarError(e, 18, r); };
    }

    int Mensaje(const QString& texto, int estilo, const QString& titulo) {
        return s_.mensaje ? s_.mensaje(texto, estilo, titulo) : MostrarMensaje(texto, estilo, titulo);
    }

    void Deshacer() {
        try {
            Datos().ConexionActiva().RollbackTrans();
        } catch (...) {}
        f_.HuboError = true;
    }

    // An entry without a single line with account and amount would still
    // flag the origin voucher and apply an amount of 0: refused before any
    // statement or setting is written.
    bool HayLineas() {
        // An amount beyond what an amount holds is reported as any other
        // failing step, and the entry is not written.
        if (!h_([&] { lineas_ = LineasAsiento(f_); })) {
            f_.HuboError = true;
            return false;
        }
        for (const LineaAsiento& l : lineas_)
            if (l.Escrita()) return true;
        Mensaje(kMensajeSinLineas, EstiloCritico, QStringLiteral("Aviso al operador..."));
        f_.HuboError = true;
        return false;
    }

    // Date, voucher, period and month, the entry's total, the supplier's
    // name and the registration type.
    bool LeerCabecera() {
        bool sigue = h_([&] {
            fecha_ = f_.Campo(QStringLiteral("FECHA"));
            suc_ = f_.Campo(QStringLiteral("SUCURSAL")).trimmed();
            num_ = f_.Campo(QStringLiteral("NUMERO")).trimmed();
            letra_ = f_.Campo(QStringLiteral("LETRA")).trimmed();
        });
        if (sigue)
            sigue = h_([&] {
                f_.Periodo = QString::number(ObtienePeriodo(fecha_)).trimmed();
                f_.Suc = suc_;
                f_.Nro = num_;
                f_.letra = letra_;
                bool ok = false;
                const QDateTime d = LeerFecha(fecha_, &ok);
                if (!ok) ErrorTipos(kRutina);
                mes_ = d.date().month();
                f_.Mes = QString::number(mes_);
            });
        if (sigue) sigue = h_([&] { total_ = u_.ValorMoneda(f_.LblTotalDebe); });
        if (sigue)
            sigue = h_([&] {
                nombreProveedor_ = Datos().BuscarValor(QStringLiteral("VT_PROVEEDORES"), f_.CuentaProveedor,
                                                       QStringLiteral("RAZON_SOCIAL"), QStringLiteral("CODIGO"), 8,
                                                       QString(), true, false);
            });
        if (sigue) sigue = h_([&] { tipoReg_ = ObtieneTipoRegCont(f_.TC); });
        return sigue;
    }

    bool NumeroAsiento() {
        return h_([&] {
            if (f_.AstNumero.trimmed().isEmpty())
                asiento_ = double(ValidaTCRegistraciones(mes_, f_.Periodo, tipoReg_)) + 2;
            else
                asiento_ = ValorMoneda(f_.AstNumero).ToDouble();
            f_.Asiento = ConSigno(asiento_);
        });
    }

    // A line or application step whose failure the operator ignores would
    // leave the entry without that row (a gap in the sequence, an unbalanced
    // entry, or no header line at all): the script stops instead.
    template <class F>
    bool Entero(F&& paso) {
        bool hecho = false;
        const bool sigue = h_([&] {
            paso();
            hecho = true;
        });
        return sigue && hecho;
    }

    // Line 1 (the supplier's side) and lines 2 to 12, each on its own side,
    // each of lines 2 to 12 remembered as the last account of its box.
    bool Lineas() {
        bool sigue = Entero([&] {
            importeAplicacion_ = lineas_[0].Importe;
            Linea(lineas_[0], false);
        });
        for (int n = 2; sigue && n <= 12; ++n) {
            const LineaAsiento& l = lineas_[size_t(n - 1)];
            sigue = h_([&] {
                GrabaCfg(QStringLiteral("NCPE_") + QString::number(n), l.Cuenta, QString(), false,
                         QStringLiteral("DATOS"), true);
            });
            if (sigue) sigue = Entero([&] { Linea(l, n == 12); });
        }
        return sigue;
    }

    // One kept line: its INSERT into MV_ASIENTOS.
    void Linea(const LineaAsiento& l, bool esIVA) {
        if (!l.Escrita()) return;
        const QString& cuenta = l.Cuenta;
        ++secuencia_;
        const QString mesTexto = QString::number(mes_);
        AgregaCampoValor(QStringLiteral("Fecha"), fecha_, QStringLiteral("'"), true);
        AgregaCampoValor(QStringLiteral("FechaSubDiario"), fecha_, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("UNegocio"), u_.FormatoCodigo(f_.UnegFac, 4), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("MES_OPERATIVO"), mesTexto, QStringLiteral("@"), false);
        if (modificacion_)
            AgregaCampoValor(QStringLiteral("[numero asiento]"), QString::number(asiento_, 'g', 15),
                             QStringLiteral("@"), false);
        else
            AgregaCampoValor(QStringLiteral("[numero asiento]"), kMarcaAsiento, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Cuenta"), cuenta, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Secuencia"), QString::number(secuencia_), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("CabImporte"), total_.TextoSQL(), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("[DEBE-HABER]"), l.Lado, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Importe"), l.Importe.TextoSQL(), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("Periodo"), f_.Periodo, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("TC"), C4(f_.TC), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Sucursal"), f_.Campo(QStringLiteral("SUCURSAL")).trimmed(),
                         QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Numero"), f_.Campo(QStringLiteral("NUMERO")).trimmed(), QStringLiteral("'"),
                         false);
        AgregaCampoValor(QStringLiteral("Letra"), C4(f_.Campo(QStringLiteral("LETRA"))), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Tipo_Reg"), tipoReg_, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Detalle"), f_.Campo(QStringLiteral("CONCEPTO")).trimmed(), QStringLiteral("'"),
                         false);
        AgregaCampoValor(QStringLiteral("Moneda"), u_.FormatoCodigo(QStringLiteral("1"), 4), QStringLiteral("'"),
                         false);
        AgregaCampoValor(QStringLiteral("Cotizacion"), QStringLiteral("1"), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("IdCajas"), u_.FormatoCodigo(Caja.trimmed(), 4), QStringLiteral("'"), false);
        if (esIVA) AgregaCampoValor(QStringLiteral("NroCAI"), kMarcaIVA, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Tc_Origen"), C4(f_.Tc_O), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Cpte_Origen"), f_.Cpte_O, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("USUARIO_LOGEADO"), UsuarioLogeado, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Fechahora_Grabacion"), TextoFechaGeneral(ahora_), QStringLiteral("'"), false);
        if (secuencia_ == 1) {
            AgregaCampoValor(QStringLiteral("CabCuenta"), f_.CuentaProveedor, QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("CabNombre"), nombreProveedor_, QStringLiteral("'"), false);
        }
        if (modificacion_)
            AgregaCampoValor(QStringLiteral("Estado"), QString::number(f_.IndiceEstado), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("LIVA_ALICIVA"), f_.TasaIVA, QStringLiteral("@"), false);
        const QString motivo = CodigoAjustado(f_.Campo(QStringLiteral("Motivo")));
        if (!motivo.trimmed().isEmpty())
            AgregaCampoValor(QStringLiteral("IdMotivo"), u_.FormatoCodigo(motivo, 4), QStringLiteral("'"), false);
        ArmaSQLActualizacion(ParesCampoValor, lista_, QStringLiteral("MV_ASIENTOS"), false);
    }

    // A debit-side difference that is not settled flags its origin voucher
    // (a new entry only) and is applied to it.
    bool Aplicacion() {
        if (estado_ == 4 || f_.Lado.compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0) return true;
        const ClaveOrigen o = ClaveOrigen::De(f_.Cpte_O);
        if (!modificacion_)
            lista_ << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = 1 WHERE ") +
                          CondicionCodigo(QStringLiteral("TC"), f_.Tc_O) + QStringLiteral(" AND ") +
                          QStringLiteral(" Sucursal = '") + Apostrofes(o.Sucursal) +
                          QStringLiteral("' AND Numero = '") + Apostrofes(o.Numero) + QStringLiteral("' AND ") +
                          CondicionCodigo(QStringLiteral("Letra"), o.Letra.toUpper()) +
                          QStringLiteral(" AND CUENTA = '") + Apostrofes(f_.CuentaProveedor) + QStringLiteral("'");
        lista_ << QString();
        return Entero([&] {
            const QString sucursal =
                QStringLiteral("%1").arg(u_.ValorEntero(f_.Campo(QStringLiteral("SUCURSAL"))), 4, 10, QLatin1Char('0'));
            const QString letra = f_.Campo(QStringLiteral("LETRA")).trimmed().toUpper();
            AgregaCampoValor(QStringLiteral("Cuenta"), f_.CuentaProveedor, QStringLiteral("'"), true);
            AgregaCampoValor(QStringLiteral("TC"), C4(f_.TC), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Sucursal"), sucursal, QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Numero"), f_.Campo(QStringLiteral("NUMERO")), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Letra"), C4(letra), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Tco_Origen"), C4(f_.Tc_O), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Sucursal_Origen"), o.Sucursal, QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("numero_Origen"), o.Numero, QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Letra_Origen"), C4(o.Letra.toUpper()), QStringLiteral("'"), false);
            AgregaCampoValor(QStringLiteral("Importe"), importeAplicacion_.TextoSQL(), QStringLiteral("@"), false);
            // The voucher's and the origin's 13-character ids, as every other
            // writer of applications fills them: a difference without an
            // origin voucher finds its application by them when it is
            // modified, and deletes it before writing it again.
            AgregaCampoValor(QStringLiteral("IDCOMPROBANTE"),
                             sucursal + f_.Campo(QStringLiteral("NUMERO")).trimmed() + letra, QStringLiteral("'"),
                             false);
            AgregaCampoValor(QStringLiteral("IDCOMPROBANTE_ORIGEN"), f_.Cpte_O, QStringLiteral("'"), false);
            ArmaSQLActualizacion(ParesCampoValor, lista_, QStringLiteral("MV_APLICACION"), false);
        });
    }

    void EstadoOrigenModificado() {
        lista_ << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=") +
                      (estado_ != 0 ? QStringLiteral("0") : QStringLiteral("1")) + QStringLiteral(" WHERE ") +
                      CondicionCodigo(QStringLiteral("tc"), f_.Tc_O) + QStringLiteral(" and sucursal='") +
                      Apostrofes(f_.Cpte_O.left(4)) + QStringLiteral("' and numero='") +
                      Apostrofes(f_.Cpte_O.mid(4, 8)) + QStringLiteral("' and ") +
                      CondicionCodigo(QStringLiteral("letra"), f_.Cpte_O.right(1)) + QStringLiteral(" ") +
                      QStringLiteral(" and CabCuenta = '") + Apostrofes(f_.CuentaProveedor) + QStringLiteral("'");
    }

    FormularioAsiento& f_;
    const ServiciosAsiento& s_;
    clsUtilidades& u_;
    const QDateTime ahora_;
    ControlErrores h_;
    const bool modificacion_;
    const int estado_;
    std::array<LineaAsiento, 12> lineas_;
    QStringList lista_{QString()};
    QString fecha_, suc_, num_, letra_, nombreProveedor_, tipoReg_;
    int mes_ = 0;
    Moneda total_, importeAplicacion_;
    double asiento_ = 0;
    qint16 secuencia_ = 0;
};

}  // namespace

void ActualizarDatos(FormularioAsiento& f, const ServiciosAsiento& s) { ArmadoScript(f, s).Armar(); }

}  // namespace lumbra::diferencias
