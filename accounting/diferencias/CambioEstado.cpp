/*
 * Supports the "Cambio de Estado" dialog with its fixed item lists and labels, the reason lookup,
 * and the statements and transaction that move a difference to a new state. SentenciasCambioEstado
 * derives every statement from the DatosCambioEstado and the selected item. GrabarCambioEstado
 * runs them inside one transaction, after locking the difference's rows and checking that their
 * stored state still equals EstadoAnterior.
 */
#include "accounting/diferencias/CambioEstado.h"

#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/DiferenciaPendiente.h"
#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"

namespace lumbra::diferencias {

const QStringList& ItemsEstadoNuevo() {
    // Each item's position equals the state written in its first character, so item i is state i.
    static const QStringList items = {
        QStringLiteral("0 - Pendiente de revision "),
        QStringLiteral("1 - En espera de Nota de Credito del Proveedor"),
        QStringLiteral("2 - Generar Nota de Debito al Proveedor"),
        QStringLiteral("3 - Liberar el pago total - En espera de Nota de Credito del Proveedor"),
    };
    return items;
}

QString EtiquetaComprobante(const DatosCambioEstado& d) {
    // For example, TC "NCPE", branch "0001", number "00000042" and letter "A" give "NCPE
    // 0001-00000042 A".
    return d.TC + QStringLiteral(" ") + d.Suc + QStringLiteral("-") + d.Numero + QStringLiteral(" ") + d.letra;
}

QString EtiquetaOrigen(const DatosCambioEstado& d) { return d.Tc_Origen + QStringLiteral(" ") + d.Cpte_Origen; }

namespace {

// The difference's rows, whatever form their type and letter were stored in.
QString ClaveDiferencia(const DatosCambioEstado& d) {
    return QStringLiteral(" WHERE ") + CondicionCodigo(QStringLiteral("tc"), d.TC) + QStringLiteral(" and sucursal='") +
           Apostrofes(d.Suc) + QStringLiteral("' and numero='") + Apostrofes(d.Numero) + QStringLiteral("' and ") +
           CondicionCodigo(QStringLiteral("letra"), d.letra);
}

// The reason's code as the entry's reason is stored: the box's code, without
// the blanks typed around it, right-aligned in four characters ("3 " is
// "   3"), so that it is the reason the lookup found.
QString CodigoMotivo(const QString& textoCaja) { return Utilidades().FormatoCodigo(CodigoAjustado(textoCaja), 4); }

}  // namespace

int IndicePreseleccion(const QString& estadoAnterior) {
    // Worked cases: "0" selects 1, "1" selects 2, "1.5" truncates to 1 and selects 2, "-3" gives
    // -2 and is clamped to 0, and "2" or above selects 0.
    const double v = ValorMoneda(estadoAnterior).ToDouble();
    if (v < 2) return int(v) + 1 < 0 ? 0 : int(v) + 1;
    return 0;
}

bool MotivoVisible(const QString& item) { return item.left(1) == QLatin1String("3"); }

std::optional<QString> ValidarMotivo(clsDatos& datos, const QString& textoCaja, const FuncionAviso& avisar) {
    // A blank box is accepted as "no reason" without a query or a warning; only nullopt means a
    // rejected code.
    if (textoCaja.trimmed().isEmpty()) return QString();
    const QString codigo = CodigoMotivo(textoCaja);
    // SQL Server's CHARINDEX looks for the reason's HABILITADOPARA value inside the literal
    // 'NCPE', so a reason qualifies when that value occurs within the text NCPE.
    const QString condicion = QStringLiteral("IDMOTIVOCPRA = '") + Apostrofes(codigo) +
                              QStringLiteral("' AND CHARINDEX(HABILITADOPARA,'NCPE',1)>0");
    RecordsetPtr rs =
        datos.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_MOTIVOCPRA with(nolock) WHERE ") + condicion, 0, 1);
    // Only the first matching row is read, and the recordset is closed on both branches before
    // returning.
    if (rs && !rs->Eof()) {
        const QString descripcion = Utilidades().TextoCampo((*rs)["Descripcion"]);
        datos.CerrarRecordset(rs);
        return descripcion;
    }
    if (rs) datos.CerrarRecordset(rs);
    if (avisar) avisar(QStringLiteral("El motivo ingresado es inexistente"), QStringLiteral("KV - Aviso al Usuario"));
    return std::nullopt;
}

QStringList SentenciasCambioEstado(const DatosCambioEstado& d, const QString& item, const QString& motivo) {
    // The state code is the item's first two characters; the items are fixed,
    // so it is always a digit.
    const QString n = item.left(2).trimmed();
    const int v = int(ValorEnteroTexto(n));
    QString codigoMotivo;
    // A reason code is written only for state 3 and only when one was typed; otherwise IDMOTIVO is
    // not touched.
    if (item.left(1) == QLatin1String("3") && !motivo.trimmed().isEmpty()) codigoMotivo = CodigoMotivo(motivo);

    const QString claveDif = ClaveDiferencia(d);
    QStringList s;
    if (!codigoMotivo.isEmpty())
        s << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=") + n + QStringLiteral(", IDMOTIVO = '") +
                 Apostrofes(codigoMotivo) + QStringLiteral("'") + claveDif;
    else
        s << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=") + n + claveDif;

    const ClaveOrigen o = ClaveOrigen::De(d.Cpte_Origen);
    // An empty account matches rows whose CabCuenta is null, not rows holding an empty string.
    const QString condCuenta = d.CabCuenta.isEmpty()
                                   ? QStringLiteral(" and cabcuenta is null")
                                   : QStringLiteral(" and cabcuenta='") + Apostrofes(d.CabCuenta) + QStringLiteral("'");
    const QString origen = QStringLiteral(" WHERE ") + CondicionCodigo(QStringLiteral("tc"), d.Tc_Origen) +
                           QStringLiteral(" and sucursal='") + Apostrofes(o.Sucursal) +
                           QStringLiteral("' and numero='") + Apostrofes(o.Numero) + QStringLiteral("' and ") +
                           CondicionCodigo(QStringLiteral("letra"), o.Letra) + QStringLiteral(" ") + condCuenta;
    // Worked cases for the origin voucher: item "0" sets its rows to 1, and items "1" and "2" set
    // them to 0. Item "3" with reason "7" writes ESTADO=3 and IDMOTIVO '   7' on the difference,
    // sets the origin to 0 and deletes the difference's NCPE application row.
    if (v != 0) {
        s << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=0") + origen;
        if (v == 3)
            s << QStringLiteral("DELETE MV_APLICACION WHERE CUENTA = '") + Apostrofes(d.CabCuenta) +
                     QStringLiteral("' AND TC = 'NCPE' AND SUCURSAL = '") + Apostrofes(d.Suc) +
                     QStringLiteral("' AND NUMERO = '") + Apostrofes(d.Numero) + QStringLiteral("' AND ") +
                     CondicionCodigo(QStringLiteral("LETRA"), d.letra);
    } else {
        s << QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=1") + origen;
    }
    return s;
}

bool GrabarCambioEstado(clsDatos& datos, DatosCambioEstado& d, const QString& item, const QString& motivo,
                        const FuncionMensaje& mensaje) {
    // Uses the caller's message function when one is given, else the standard box, always in the
    // critical style.
    auto avisar = [&](const QString& texto) {
        const QString titulo = QStringLiteral("KV - Aviso al Usuario");
        if (mensaje)
            mensaje(texto, EstiloCritico, titulo);
        else
            MostrarMensaje(texto, EstiloCritico, titulo);
    };
    const QStringList sentencias = SentenciasCambioEstado(d, item, motivo);
    const QString claveDif = ClaveDiferencia(d);
    Conexion& cn = datos.ConexionActiva();
    auto error = [&] {
        const auto& e = cn.Errors();
        return e.isEmpty() ? QString() : e.first().Descripcion;
    };
    // Rollback errors are swallowed because this also runs when no transaction may be open, for
    // example after BeginTrans itself threw.
    auto deshacer = [&] {
        try {
            cn.RollbackTrans();
        } catch (...) {}
    };
    d.OK = true;  // the caller reloads its list and shows what is stored
    QString falla;
    bool fallo = false;
    try {
        cn.BeginTrans();
        // Locks the difference's rows for the rest of the transaction, then
        // checks that nobody changed its state since the list was read: a
        // second user changing the same difference waits here and then gets
        // the message instead of writing over the first one's change.
        if (!datos.Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=ESTADO") + claveDif)) {
            fallo = true;
            falla = error();
        } else {
            RecordsetPtr rs =
                datos.AbrirRecordset(QStringLiteral("SELECT ISNULL(Estado,0) AS ESTADO FROM MV_ASIENTOS") + claveDif +
                                         QStringLiteral(" AND SECUENCIA=1"),
                                     0, 1);
            // A missing row with SECUENCIA 1 is handled like a changed state.
            const bool hay = rs && !rs->Eof();
            const int actual = hay ? EstadoDeValor((*rs)["ESTADO"]) : -1;
            if (rs) datos.CerrarRecordset(rs);
            // This path rolls back and returns at once with its own message, skipping the generic
            // failure text below.
            if (!hay || actual != EstadoDeValor(d.EstadoAnterior)) {
                deshacer();
                avisar(
                    QStringLiteral("Otro usuario cambió esta diferencia mientras usted la tenía abierta; "
                                   "no se grabó nada. Vuelva a cargar la lista y repita el cambio."));
                return false;
            }
            // Stops at the first failing statement. The rest are not sent, and the whole change is
            // rolled back below.
            for (const QString& s : sentencias) {
                if (!datos.Ejecutar(s)) {
                    fallo = true;
                    falla = error();
                    break;
                }
            }
        }
        if (!fallo) {
            cn.CommitTrans();
            // The commit's outcome is read from the connection's error list as well as from
            // exceptions.
            if (!cn.Errors().isEmpty()) {
                fallo = true;
                falla = error();
            }
        }
    } catch (const ErrorLibreria& e) {
        fallo = true;
        falla = e.Descripcion;
    } catch (...) {
        fallo = true;
        falla = QStringLiteral("Error inesperado");
    }
    // Every failure, thrown or reported, ends in one rollback and one message: the error's
    // description followed by the fixed line.
    if (!fallo) return true;
    deshacer();
    avisar(falla + QStringLiteral("\r\n") + QStringLiteral("No se pudo cambiar el estado de la diferencia"));
    return false;
}

}  // namespace lumbra::diferencias
