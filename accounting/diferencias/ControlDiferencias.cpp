/*
 * Support code for the "Control de Diferencias" list: filter boxes and state list, period dates,
 * account-box validation, the entry printout, routing of the page's links and the modification of
 * a difference. The state items carry their code at the end, and CodigosTildados reads it back. A
 * modification uses BuscarFilaTope to find the row it edits and HuellaDiferencia to fingerprint
 * the difference when editing starts. EjecutarModificacion then locks, re-fingerprints, deletes
 * and rewrites inside one transaction. AsientoNuevo reuses the fingerprint, the concurrency
 * message and BorradoModificacion's MV_APLICACION delete.
 */
#include "accounting/diferencias/ControlDiferencias.h"

#include "accounting/diferencias/DiferenciaPendiente.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RangoFiltro.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/TextoSQL.h"
#include "library/reporte/clsReporte.h"
#include "lookups/BuscarRegistro.h"

namespace lumbra::diferencias {

// Trims first, so " NC " and "NC" give the same four-character code. It is used wherever TC and
// letter must match their stored form.
QString Codigo4(const QString& codigo) { return Utilidades().FormatoCodigo(codigo.trimmed(), 4); }

// ---------------------------------------------------------------------------
// Controls

const std::array<CajaFiltro, 9>& CajasFiltro() {
    // Each box's first value is the key FiltroDeCajas reads it by, and the boxes are listed in the
    // same order as the filter fields are assigned.
    static const std::array<CajaFiltro, 9> cajas = {{
        {"Fecha_DESDE", "FECHA", 10, "Fecha"},
        {"Fecha_HASTA", "FECHA", 10, "Hasta:"},
        {"CUENTA_Desde", "Ma_cuentas", 15, "Cuenta:"},
        {"CUENTA_hasta", "Ma_cuentas", 15, "Hasta:"},
        {"Nombre", "Ma_cuentas", 50, "Nombre:"},
        {"tc_origen", "Ma_cuentas", 15, "TC Origen"},
        {"suc_origen", "Ma_cuentas", 15, "Cpte"},
        {"numero_origen", "Ma_cuentas", 15, ""},
        {"letra_origen", "Ma_cuentas", 15, ""},
    }};
    return cajas;
}

const QStringList& ItemsListaEstados() {
    static const QStringList items = [] {
        const std::pair<const char*, int> def[] = {
            {"0 - Pendientes de Revision", 113},
            {"1 - En Espera de Nota de Credito del Proveedor", 99},
            {"2 - Generar Nota de Debito al Proveedor", 103},
            {"3 - Liberar Pago Total - En espera de NC", 105},
            {"4 - Regularizado", 120},
        };
        QStringList l;
        int codigo = 0;
        for (const auto& [texto, largo] : def) {
            const QString t = QString::fromLatin1(texto);
            // Each item is padded so that, with its one-digit code appended, it is exactly `largo`
            // characters long. "4 - Regularizado" (16 characters) gets 103 blanks and then "4",
            // 120 characters in all. The code is the item's position in def.
            l << t + QString(largo - t.size() - 1, QLatin1Char(' ')) + QString::number(codigo++);
        }
        return l;
    }();
    return items;
}

QStringList CodigosTildados(const QStringList& items, const QList<bool>& tildados) {
    QStringList r;
    // Walks only as far as the shorter list. The last four characters, trimmed, are the code
    // ItemsListaEstados appended, so a ticked "4 - Regularizado" gives "4".
    for (qsizetype i = 0; i < items.size() && i < tildados.size(); ++i)
        if (tildados[i]) r << items[i].right(4).trimmed();
    return r;
}

FiltroDiferencias FiltroDeCajas(const std::function<QString(const QString&)>& texto, const QStringList& estados) {
    // Every box value is trimmed before it is stored in the filter.
    auto t = [&](const char* campo) { return texto(QString::fromLatin1(campo)).trimmed(); };
    FiltroDiferencias f;
    f.Fecha_Desde = t("Fecha_DESDE");
    f.Fecha_Hasta = t("Fecha_HASTA");
    f.Cuenta_Desde = t("CUENTA_Desde");
    f.Cuenta_Hasta = t("CUENTA_hasta");
    f.NombreLike = t("Nombre");
    f.Tc_Origen = t("tc_origen");
    f.Suc_Origen = t("suc_origen");
    f.Numero_Origen = t("numero_origen");
    f.Letra_Origen = t("letra_origen");
    f.Estados = estados;
    return f;
}

QString MensajeFechaFiltro(const QString& texto, bool desde) {
    // An empty box is not validated and gives no message.
    if (texto.trimmed().isEmpty()) return QString();
    RangoFiltro r;
    r.Campo = QStringLiteral("FECHA");
    r.Tipo = TipoRangoFecha;
    (desde ? r.Desde : r.Hasta) = texto;
    QString where, mensaje;
    ArmaWhereRangos({r}, where, mensaje, false, false);
    return mensaje;
}

QString ObtenerTitulo() { return QStringLiteral("Control de Diferencias"); }

QString ArchivoPaginaLista(const QString& carpeta) {
    return Utilidades().ConBarra(carpeta) + QStringLiteral("CtrlDIFF.htm");
}

QString CarpetaTrabajoDiferencias() {
    const QString c = Sistema().CarpetaTemporal();
    // An empty temporary folder raises the working-folder runtime error, reported under Form_Load,
    // with the last folder error as its detail.
    if (c.isEmpty())
        LanzarErrorRuntime(redaccion::CarpetaDeTrabajo, UltimoErrorCarpetaTrabajo(), QStringLiteral("Form_Load"));
    return Utilidades().ConBarra(c);
}

// ---------------------------------------------------------------------------
// Period dates

QString SqlFechasPeriodo(qint16 periodo) {
    // The period goes in as quoted text, so period 7 gives "where periodo='7'". The bracketed
    // column names hold blanks, hence the aliases.
    return QStringLiteral(
               "select [FECHA DESDE] as FECHADESDE, [FECHA HASTA] as FECHAHASTA from MV_EJERCICIOS "
               "where periodo='") +
           QString::number(periodo) + QStringLiteral("'");
}

bool LeerFechasPeriodo(qint16 periodo, QString& desde, QString& hasta, FuncionReportar reportar) {
    if (!reportar)
        reportar = [](const ErrorLibreria& e, const QString& r) {
            return Datos().ReportarError(e, EstiloErrorPorDefecto, r);
        };
    ControlErrores h(QStringLiteral("AsignarDatos"), reportar);
    RecordsetPtr rs;
    bool hecho = false;
    // The steps are chained with &&, so the existence check runs only when opening succeeded. A
    // period with no row raises PeriodoSinFechas carrying the period number.
    if (h([&] { rs = Datos().AbrirRecordset(SqlFechasPeriodo(periodo), 0, 1); }) && h([&] {
            if (!rs || rs->Eof())
                LanzarErrorRuntime(redaccion::PeriodoSinFechas, QString::number(periodo),
                                   QStringLiteral("AsignarDatos"));
        })) {
        if (rs && !rs->Eof()) {
            h([&] { desde = TextoValor((*rs)["FechaDesde"]); });
            h([&] { hasta = TextoValor((*rs)["FechaHasta"]); });
            // Success needs both reads done and the handler not abandoned. An error in one read
            // leaves the result false even if the other date was already written.
            hecho = !h.Abandonado();
        }
    }
    // The recordset is closed on every path, and any error from closing is suppressed.
    if (rs) PasoSilencioso([&] { Datos().CerrarRecordset(rs); });
    return hecho;
}

// ---------------------------------------------------------------------------
// Account boxes

bool EsCajaCuenta(const QString& campo) {
    return IgualTexto(campo, "CUENTA_Desde") || IgualTexto(campo, "CUENTA_hasta");
}

bool ValidarCuentaFiltro(QString& texto, const FuncionMensaje& mensaje) {
    auto avisar = [&](const QString& t) {
        if (mensaje)
            mensaje(t, EstiloInformacion, QStringLiteral("Aviso al operador..."));
        else
            MostrarMensaje(t, EstiloInformacion, QStringLiteral("Aviso al operador..."));
    };
    QString cuenta = texto.trimmed();
    RecordsetPtr rs;
    bool porOpcional = false;
    bool hallada = false;
    try {
        // BuscarCuenta works on the trimmed copy, so texto changes only when the account is found.
        hallada = BuscarCuenta(cuenta, rs, true, porOpcional);
    } catch (...) {
        if (rs) PasoSilencioso([&] { Datos().CerrarRecordset(rs); });
        avisar(QString());
        return true;
    }
    // The recordset BuscarCuenta opened is closed before any message is shown.
    if (rs) PasoSilencioso([&] { Datos().CerrarRecordset(rs); });
    if (hallada) {
        texto = cuenta;
        return true;
    }
    // Returning false leaves the box's text as typed and tells the caller the account was
    // rejected.
    avisar(QStringLiteral("La cuenta ingresada es inexistente."));
    return false;
}

// ---------------------------------------------------------------------------
// Printout

QString FormulaSeleccionAsientos(const QString& TC, const QString& Sucursal, const QString& Numero,
                                 const QString& letra, const QString& Mes_Operativo, const QString& AsientoActual,
                                 const QString& Periodo) {
    clsDatos& d = Datos();
    // Text values are quoted through ValorSQL, with an apostrophe as the delimiter.
    auto q = [&](const QString& v) { return d.ValorSQL(v, QStringLiteral("'")); };
    // The month and the entry number go in bare: they must be numbers.
    auto n = [](const QString& v) {
        const QString t = v.trimmed();
        // A non-numeric month or entry raises NoEsNumero with the offending text; " 5 " is
        // accepted and goes in as 5.
        if (!EsNumerico(t)) LanzarErrorRuntime(redaccion::NoEsNumero, t, QStringLiteral("ImprimirAsientos"));
        return t;
    };
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + q(Periodo) + QStringLiteral(" AND {MV_ASIENTOS.TC} = ") +
           q(TC.trimmed()) + QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + q(Sucursal.trimmed()) +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + q(Numero.trimmed()) +
           QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + q(letra.trimmed()) +
           QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + n(Mes_Operativo) +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + n(AsientoActual);
}

void ImprimirAsientos(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                      const QString& Mes_Operativo, const QString& AsientoActual, const QString& Periodo,
                      const std::function<bool()>& dialogo) {
    // The formula is built before the report is touched, so a bad month or entry number stops the
    // printout with no report settings changed.
    const QString seleccion =
        FormulaSeleccionAsientos(TC, Sucursal, Numero, letra, Mes_Operativo, AsientoActual, Periodo);
    reporte::clsReporte& r = reporte::Reporte();
    r.OpcionImpresion = false;
    // A dialog that returns false cancels after OpcionImpresion was cleared but before the
    // destination is set.
    if (dialogo && !dialogo()) return;
    r.Destino = r.DestinoImpresora;
    QString nombre = Cfg(QStringLiteral("NOMBRE"));
    // Apostrophes are removed from the company name because it is embedded in a single-quoted
    // formula value.
    nombre.remove(QLatin1Char('\''));
    // Only the company name and the currency formulas are passed; the other three slots stay
    // empty.
    std::array<std::optional<QString>, 5> formulas{QStringLiteral("EMPRESA = '") + nombre + QStringLiteral("'"),
                                                   QStringLiteral("ENQUEMONEDA = '1'"), std::nullopt, std::nullopt,
                                                   std::nullopt};
    r.Imprimir(QStringLiteral("Asientos"), QStringList{QString()}, seleccion, CadenaDSN, formulas, {});
    r.Finalizar(10);
}

// ---------------------------------------------------------------------------
// Links

DestinoVinculo RutaOrigen(const QString& tc, const QString& cpteOrigen, const QString& cuenta) {
    DestinoVinculo r;
    r.Accion = AccionDestino::AbrirVentana;
    r.Compartida = true;
    r.TC = tc;
    // The origin voucher is split by position: branch is characters 1-4, number 5-12 and letter
    // the last one. For example, "000200001234B" gives "0002", "00001234" and "B".
    r.Sucursal = cpteOrigen.mid(0, 4);
    r.Numero = cpteOrigen.mid(4, 8);
    r.Letra = cpteOrigen.right(1);
    // The tests run in order (sales, purchases, receipts and payments, "VJ", then everything
    // else), so a type matching several classes takes the first.
    if (EsTipoVenta(tc)) {
        r.Ventana = VentanaDestino::Comprobante;
        r.EsVenta = true;
        r.Cuenta = cuenta;
    } else if (EsTipoCompra(tc)) {
        r.Ventana = VentanaDestino::Comprobante;
        r.EsVenta = false;
        r.Cuenta = cuenta;
    } else if (EsTipoReciboPago(tc)) {
        r.Ventana = VentanaDestino::Recibo;
        r.EsVenta = true;
    } else if (IgualTexto(tc, "VJ")) {
        // "VJ" resets every field, so the destination carries only the Nada action.
        r = DestinoVinculo{};
        r.Accion = AccionDestino::Nada;
    } else {
        r.Ventana = VentanaDestino::Contable;
        // Any other type opens the accounting window on the whole entry, with no account.
        r.Cuenta = QString();
    }
    return r;
}

VinculoLista LeerVinculoLista(const QString& url) {
    VinculoLista r;
    const VinculoPagina v = LeerVinculo(
        url, {TipoVinculo::CambioEstado, TipoVinculo::Origen, TipoVinculo::AsientoFilaLista, TipoVinculo::Modificar});
    r.Vinculo = v;
    switch (v.Tipo) {
        case TipoVinculo::CambioEstado: r.Accion = AccionLista::CambioEstado; break;
        case TipoVinculo::Origen:
            r.Accion = AccionLista::Origen;
            r.Destino = RutaOrigen(v.TC, v.CpteOrigen, v.Cuenta);
            break;
        case TipoVinculo::AsientoFilaLista:
            r.Accion = AccionLista::Asiento;
            r.Destino.Accion = AccionDestino::AbrirVentana;
            r.Destino.Ventana = VentanaDestino::Contable;
            r.Destino.Compartida = true;
            r.Destino.TC = v.TC;
            r.Destino.Sucursal = v.Sucursal;
            r.Destino.Numero = v.Numero;
            // Only the first character of the letter is passed on.
            r.Destino.Letra = v.Letra.left(1);
            r.Destino.Cuenta = QString();  // the whole entry
            break;
        case TipoVinculo::Modificar: r.Accion = AccionLista::Modificar; break;
        default: r.Accion = AccionLista::Seguir; break;
    }
    return r;
}

// ---------------------------------------------------------------------------
// Modification

QString CondicionFilaTope(const VinculoPagina& v, QString& columnaClave) {
    const ClaveOrigen o = ClaveOrigen::De(v.CpteOrigen);
    const QString tipoOrigen = v.TipoOrigen;
    // There are three ways to find the row. Origin type "RM" matches by origin type, the whole
    // origin voucher text and header account. Any other origin type matches by the origin voucher
    // split into branch, number and letter, plus header account. Without an origin type, the
    // difference's own key is used, with the account in either CabCuenta or Cuenta.
    if (!tipoOrigen.trimmed().isEmpty() && IgualTexto(tipoOrigen.trimmed(), "RM")) {
        columnaClave = QStringLiteral("TC_ORIGEN");
        return CondicionCodigo(QStringLiteral("TC_ORIGEN"), tipoOrigen) + QStringLiteral(" AND CPTE_ORIGEN ='") +
               Apostrofes(v.CpteOrigen) + QStringLiteral("' and CABCUENTA = '") + Apostrofes(v.Cuenta) +
               QStringLiteral("'");
    }
    if (!tipoOrigen.trimmed().isEmpty()) {
        columnaClave = QStringLiteral("TC");
        return CondicionCodigo(QStringLiteral("TC"), tipoOrigen) + QStringLiteral(" AND SUCURSAL ='") +
               Apostrofes(o.Sucursal) + QStringLiteral("' AND NUMERO = '") + Apostrofes(o.Numero) +
               QStringLiteral("' AND ") + CondicionCodigo(QStringLiteral("LETRA"), o.Letra) +
               QStringLiteral(" and CABCUENTA = '") + Apostrofes(v.Cuenta) + QStringLiteral("'");
    }
    // columnaClave names the column that carries the type in the chosen condition; it is TC_ORIGEN
    // only for "RM".
    columnaClave = QStringLiteral("TC");
    return CondicionCodigo(QStringLiteral("TC"), v.TC) + QStringLiteral(" AND SUCURSAL ='") + Apostrofes(v.Sucursal) +
           QStringLiteral("' AND NUMERO = '") + Apostrofes(v.Numero) + QStringLiteral("' AND ") +
           CondicionCodigo(QStringLiteral("LETRA"), v.Letra) + QStringLiteral(" and (CABCUENTA = '") +
           Apostrofes(v.Cuenta) + QStringLiteral("' or Cuenta = '") + Apostrofes(v.Cuenta) + QStringLiteral("')");
}

FilaTope BuscarFilaTope(clsDatos& datos, const VinculoPagina& v) {
    FilaTope f;
    // CaminoOrigen is true whenever a non-blank origin type is present, which covers the first two
    // cases of CondicionFilaTope.
    f.CaminoOrigen = !v.TipoOrigen.trimmed().isEmpty();
    QString columna;
    const QString condicion = CondicionFilaTope(v, columna);
    RecordsetPtr rs =
        datos.AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS with(nolock) WHERE ") + condicion, 0, 1);
    // Only the first matching row is read. When none matches, Hallada stays false and the amounts
    // keep their defaults.
    if (rs && !rs->Eof()) {
        f.Hallada = true;
        f.CabImporte = ValorMoneda(Utilidades().ValorCampo(rs->Fields(QStringLiteral("CabImporte"))));
        f.NumeroAsiento = Utilidades().TextoCampo(rs->Fields(QStringLiteral("NUMERO ASIENTO")));
    }
    if (rs) datos.CerrarRecordset(rs);
    return f;
}

QString CondicionDiferencia(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra) {
    // The returned text starts with " WHERE ", so it is appended right after a table name.
    return QStringLiteral(" WHERE ") + CondicionCodigo(QStringLiteral("TC"), tc) + QStringLiteral(" AND SUCURSAL = '") +
           Apostrofes(sucursal) + QStringLiteral("' AND NUMERO ='") + Apostrofes(numero) + QStringLiteral("' AND ") +
           CondicionCodigo(QStringLiteral("LETRA"), letra);
}

QStringList BorradoModificacion(const VinculoPagina& v, bool caminoOrigen) {
    const ClaveOrigen o = ClaveOrigen::De(v.CpteOrigen);
    const QString clave = CondicionDiferencia(v.TC, v.Sucursal, v.Numero, v.Letra);
    QStringList s;
    // There are always two statements, in this order: the MV_ASIENTOS rows first, then the
    // MV_APLICACION row. SentenciasRegularizacion takes index 1.
    s << QStringLiteral("DELETE MV_ASIENTOS") + clave;
    if (caminoOrigen)
        s << QStringLiteral("DELETE MV_APLICACION") + clave + QStringLiteral(" AND ") +
                 CondicionCodigo(QStringLiteral("TCO_ORIGEN"), v.TipoOrigen) +
                 QStringLiteral(" AND SUCURSAL_ORIGEN='") + Apostrofes(o.Sucursal) +
                 QStringLiteral("' AND NUMERO_ORIGEN='") + Apostrofes(o.Numero) + QStringLiteral("' AND ") +
                 CondicionCodigo(QStringLiteral("LETRA_ORIGEN"), o.Letra);
    else
        s << QStringLiteral("DELETE MV_APLICACION WHERE ") + CondicionCodigo(QStringLiteral("TC"), v.TC) +
                 QStringLiteral(" AND IDCOMPROBANTE = '") + Apostrofes(v.Sucursal) + Apostrofes(v.Numero) +
                 Apostrofes(v.Letra.trimmed()) + QStringLiteral("' AND ") +
                 CondicionCodigo(QStringLiteral("TCO_ORIGEN"), v.TipoOrigen) +
                 QStringLiteral(" AND IDCOMPROBANTE_ORIGEN='") + Apostrofes(v.CpteOrigen) + QStringLiteral("'");
    return s;
}

QString LoteModificacion(const VinculoPagina& v, bool caminoOrigen, const QString& sqlTemp) {
    const QString crlf = QStringLiteral("\r\n");
    QString lote;
    // Deletes come first, then the new script, all in one CRLF-separated batch, so the script
    // rewrites the rows just deleted.
    for (const QString& s : BorradoModificacion(v, caminoOrigen)) lote += s + crlf;
    lote += sqlTemp + crlf;
    return lote;
}

QString HuellaDiferencia(clsDatos& datos, const QString& tc, const QString& sucursal, const QString& numero,
                         const QString& letra) {
    // The state (null read as 0), reason and save timestamp are included, so a change to any
    // listed column of any row changes the fingerprint.
    const QString sql = QStringLiteral(
                            "SELECT SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, CabImporte, FECHA, Detalle, "
                            "ISNULL(Estado,0) AS ESTADO, IdMotivo, NroCAI, [NUMERO ASIENTO], "
                            "Fechahora_Grabacion FROM MV_ASIENTOS") +
                        CondicionDiferencia(tc, sucursal, numero, letra) + QStringLiteral(" ORDER BY SECUENCIA");
    RecordsetPtr rs = datos.AbrirRecordset(sql, 0, 1);
    QString h;
    while (rs && !rs->Eof()) {
        // Each value is followed by '|' and each row by a newline; a difference with no rows gives
        // an empty string.
        for (int i = 0; i < rs->FieldCount(); ++i) h += TextoValor(rs->ValorCampo(i)) + QLatin1Char('|');
        h += QLatin1Char('\n');
        rs->MoveNext();
    }
    if (rs) datos.CerrarRecordset(rs);
    return h;
}

QString MensajeConcurrencia() {
    return QStringLiteral(
        "Otro usuario modificó esta diferencia mientras usted la editaba; no se grabó nada. "
        "Vuelva a cargar la lista y repita el cambio.");
}

ResultadoModificacion EjecutarModificacion(clsDatos& datos, const VinculoPagina& v, bool caminoOrigen,
                                           const QString& sqlTemp, const QString& huella) {
    ResultadoModificacion r;
    Conexion& cn = datos.ConexionActiva();
    auto primerError = [&] {
        const auto& e = cn.Errors();
        return e.isEmpty() ? QString() : e.first().Descripcion;
    };
    auto deshacer = [&] { datos.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION")); };

    if (!datos.Ejecutar(QStringLiteral("BEGIN TRANSACTION"))) {
        r.Error = primerError();
        return r;
    }
    // Locks the difference's rows until the end of the transaction: a second
    // user waits here and then finds them changed.
    const QString bloqueo = QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=ESTADO") +
                            CondicionDiferencia(v.TC, v.Sucursal, v.Numero, v.Letra);
    if (!datos.Ejecutar(bloqueo)) {
        r.Error = primerError();
        deshacer();
        return r;
    }
    QString actual;
    try {
        // A library error while reading the fingerprint becomes the error text, after a rollback.
        actual = HuellaDiferencia(datos, v.TC, v.Sucursal, v.Numero, v.Letra);
    } catch (const ErrorLibreria& e) {
        r.Error = e.Descripcion;
        deshacer();
        return r;
    }
    // A mismatch means the rows differ from when editing started, and nothing is written.
    if (actual != huella) {
        r.Error = MensajeConcurrencia();
        deshacer();
        return r;
    }
    // Deletes and rewrite go in one batch, so a failing batch is rolled back as a whole.
    if (!datos.Ejecutar(LoteModificacion(v, caminoOrigen, sqlTemp))) {
        r.Error = primerError();
        deshacer();
        return r;
    }
    // A failed COMMIT is still followed by an explicit rollback.
    if (!datos.Ejecutar(QStringLiteral("COMMIT TRANSACTION"))) {
        r.Error = primerError();
        deshacer();
        return r;
    }
    // Hecha is set only after the commit succeeded.
    r.Hecha = true;
    return r;
}

}  // namespace lumbra::diferencias
