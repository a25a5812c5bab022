// Print rows of a receipt or payment: the paired rows of applied vouchers and
// payment means, the other vouchers of the same print, filler rows, copies
// and the report formulas.
#include "printing/recibos/ReciboInterno.h"
#include "printing/recibos/Recibos.h"

#include "accounting/numeracion/CuentasContables.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "library/base/clsUtilidades.h"
#include "lookups/Letras.h"

namespace lumbra {

namespace recibos {

bool EsErrorDeSentencia(const ErrorLibreria& e) {
    return e.Origen == QLatin1String("clsDatos.AbrirRecordset") && e.Numero != 3704;
}

RecordsetPtr LeerResultado(clsDatos& datos, const QString& sql) {
    RecordsetPtr rs = datos.AbrirRecordset(sql, 0, 1);
    QStringList columnas;
    for (int i = 0; i < rs->FieldCount(); ++i) columnas.append(rs->NombreCampo(i));
    QList<QVariantList> filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList fila;
        for (int i = 0; i < rs->FieldCount(); ++i) fila.append(rs->ValorCampo(i));
        filas.append(fila);
    }
    datos.CerrarRecordset(rs);
    return CrearRecordset(columnas, filas);
}

QString EstadoRecibo::ParteCuenta() const {
    const QString c = Cuenta.trimmed();
    if (c.isEmpty()) return QString();
    return QStringLiteral(" AND CUENTA = '") + Apostrofes(c) + QStringLiteral("' ");
}

namespace {

// Each word with its first letter in capitals and the rest in small letters.
QString TipoTitulo(const QString& texto) {
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == QChar(0)) {
            inicio = true;
        } else if (inicio) {
            c = c.toUpper();
            inicio = false;
        }
    }
    return r;
}

QString Monto(Moneda m) { return FmtMoneda(m.Texto(), -1, false); }

// Amount read back from a cell of the new row ("" counts 0).
Moneda MontoCelda(const FilaImpresion& f, const char* columna) {
    return Utilidades().ValorMoneda(Utilidades().TextoCampo(f.Celda(QLatin1String(columna))));
}

}  // namespace

}  // namespace recibos

using namespace recibos;

void GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       qint32 CopiasPorPagina, qint32 ItemsPorPagina) {
    static const QString rutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");
    // Errors the database reports for a statement are passed over silently.
    ControlErrores h(rutina, [](const ErrorLibreria& e, const QString& r) {
        if (EsErrorDeSentencia(e)) return RespuestaIgnorar;
        return RegistraError(e, std::nullopt, r);
    });

    clsDatos& datos = Datos();
    clsUtilidades& u = Utilidades();
    EstadoRecibo e(datos);
    e.Cuenta = Cuenta;
    const QString idComprobante = Sucursal + Numero + Letra;
    const QString tipo = TC.trimmed();
    const QString tc4 = u.FormatoCodigo(tipo, 4);
    const bool esCobranza = u.EnLista(tipo, "CB", "CBFP", "CBCT");
    const bool esPago = u.EnLista(tipo, "PG", "OPG", "PGFP");
    const QString estacion = Apostrofes(SeccionEquipo);

    if (!h([&] { e.IncluirCuitLibrador = Cfg(QStringLiteral("IncluirCuitLibrador")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }))
        return;
    if (!h([&] {
            QString retIva, retIb, retGan;
            ObtieneCuentasRetencion(retIva, retIb, retGan, e.CuentaDescuento, esCobranza);
        }))
        return;

    datos.Ejecutar(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = '") + estacion + QLatin1Char('\''));

    RecordsetPtr rsAux;
    if (!h([&] { rsAux = datos.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE "), 2, 3); })) return;

    RecordsetPtr aplicados, medios;
    if (!h([&] {
            aplicados = LeerResultado(
                datos, QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                                      "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION  "
                                      "WHERE TC_PRINT = '") +
                           Apostrofes(tc4) + QStringLiteral("' AND IDCOMPROBANTE_PRINT = '") + Apostrofes(idComprobante) +
                           QStringLiteral("' GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                                          "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"));
        }))
        return;
    if (!h([&] {
            medios = LeerResultado(datos, QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '") + Apostrofes(tc4) +
                                              QStringLiteral("' AND SUCURSAL = '") + Apostrofes(Sucursal) +
                                              QStringLiteral("' AND NUMERO = '") + Apostrofes(Numero) +
                                              QStringLiteral("' AND LETRA = '") + Apostrofes(Letra) + QLatin1Char('\''));
        }))
        return;
    // A result that could not be read counts as empty.
    if (!aplicados) aplicados = CrearRecordset(QStringList(), {});
    if (!medios) medios = CrearRecordset(QStringList(), {});
    const long cuentaA = aplicados->RecordCount();
    const long cuentaB = medios->RecordCount();

    if (cuentaA == 0 && cuentaB == 0) return;

    const bool conducenAplicados = cuentaA >= cuentaB;
    Recordset& conductor = conducenAplicados ? *aplicados : *medios;
    Recordset& siguiente = conducenAplicados ? *medios : *aplicados;

    auto nuevaFila = [&] {
        FilaImpresion f;
        f.Poner(QStringLiteral("USUARIO"), SeccionEquipo);
        f.Poner(QStringLiteral("TC"), TC);
        f.Poner(QStringLiteral("IDCOMPROBANTE"), idComprobante);
        f.Poner(QStringLiteral("IDCOMPLEMENTO"), 0);
        f.Poner(QStringLiteral("TIPO"), QStringLiteral("1"));
        return f;
    };
    auto guardar = [&](const FilaImpresion& f) {
        return h([&] {
            if (!rsAux) return;
            rsAux->AddNew();
            for (auto it = f.celdas.cbegin(); it != f.celdas.cend(); ++it) rsAux->Fields(it.key()).SetValue(it.value());
            rsAux->Update();
        });
    };

    while (!conductor.Eof()) {
        FilaImpresion fila = nuevaFila();
        if (!aplicados->Eof() && !h([&] { CargarComprobanteAplicado(e, *aplicados, conducenAplicados, fila); })) return;
        e.TotalComprobantes += MontoCelda(fila, "COLUMNA9");
        e.TotalAplicado += MontoCelda(fila, "COLUMNA3");
        e.TotalSaldo += MontoCelda(fila, "COLUMNA11");
        if (!medios->Eof() && !h([&] {
                const QString cuentaAplicado = aplicados->Eof() ? QString() : u.TextoCampo(aplicados->Fields("CUENTA"));
                CargarMedioPago(e, *medios, cuentaAplicado, fila);
            }))
            return;
        if (!guardar(fila)) return;
        // The means step may have run the driving result to its end.
        if (!conductor.Eof()) conductor.MoveNext();
        if (!conductor.Eof() && !siguiente.Eof()) siguiente.MoveNext();
    }

    // Other vouchers printed under this one.
    if (esCobranza || esPago) {
        QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = '") + Apostrofes(tc4) +
                      QStringLiteral("' AND IDCOMPROBANTE_PRINT = '") + Apostrofes(idComprobante);
        if (esCobranza)
            sql += QStringLiteral("' AND (TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ");
        else
            sql += QStringLiteral("' AND (TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' "
                                  "OR TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
        sql += e.ParteCuenta();
        sql += QStringLiteral(" AND (TC + IDCOMPROBANTE <> '") + Apostrofes(TC + idComprobante) + QStringLiteral("')");
        sql += QStringLiteral(" ORDER BY IDCOMPROBANTE_PRINT");
        RecordsetPtr otros;
        if (!h([&] { otros = LeerResultado(datos, sql); })) return;
        for (; otros && !otros->Eof(); otros->MoveNext()) {
            FilaImpresion fila = nuevaFila();
            const QString tcOtro = u.TextoCampo(otros->Fields("TC"));
            fila.Poner(QStringLiteral("COLUMNA4"), tcOtro);
            fila.Poner(QStringLiteral("COLUMNA6"), tcOtro + QLatin1Char(' ') + u.TextoCampo(otros->Fields("IdComprobante")));
            const Moneda importe = u.ValorMoneda(u.ValorCampo(otros->Fields("Importe")));
            fila.Poner(QStringLiteral("COLUMNA8"), Monto(importe));
            e.TotalMediosPago += importe;
            fila.Poner(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
            if (!guardar(fila)) return;
        }
    }
    if (rsAux) datos.CerrarRecordset(rsAux);

    const QString delComprobante = QStringLiteral(" WHERE TC = '") + Apostrofes(TC) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                                   Apostrofes(idComprobante) + QStringLiteral("' AND USUARIO = '") + estacion + QLatin1Char('\'');
    if (ItemsPorPagina != -1) {
        long long escritas = 0;
        if (!h([&] {
                RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE") + delComprobante, 0, 1);
                if (!rs->Eof()) escritas = u.ValorEntero(u.TextoCampo(rs->Fields(0)));
                datos.CerrarRecordset(rs);
            }))
            return;
        if (escritas < ItemsPorPagina && escritas != 0) {
            const QString relleno = QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) VALUES ('") +
                                    Apostrofes(TC) + QStringLiteral("','") + Apostrofes(idComprobante) + QStringLiteral("',0,'") + estacion +
                                    QStringLiteral("','  ','1')");
            for (long long i = escritas; i < ItemsPorPagina; ++i) datos.Ejecutar(relleno);
        }
    }

    // Every copy repeats the rows of copy 1, fillers included, in their order.
    static const QString columnas = QStringLiteral(
        "Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, "
        "COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11");
    for (qint32 k = 2; k <= CopiasPorPagina; ++k)
        datos.Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO, ") + columnas +
                       QStringLiteral(") SELECT TC, USUARIO, '") + QString::number(k) + QStringLiteral("', ") + columnas +
                       QStringLiteral(" FROM AUX_MV_CPTE") + delComprobante + QStringLiteral(" AND TIPO = '1' ORDER BY ID"));

    // Retentions kept in the voucher's header when the entry gave none.
    const QString cabecera = QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = '") + Apostrofes(tc4) +
                             QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(idComprobante) + QLatin1Char('\'');
    auto monto = [&](Recordset& rs, const char* campo) { return u.ValorMoneda(u.ValorCampo(rs.Fields(campo))); };
    if (e.TotalRetGanancias + e.TotalRetIVA + e.TotalRetIIBB + e.TotalDescuentos == Moneda() && cuentaB == 0) {
        if (!h([&] {
                RecordsetPtr rs = LeerResultado(datos, cabecera);
                if (!rs->Eof()) {
                    e.TotalRetGanancias = monto(*rs, "RetGan_Importe");
                    e.TotalRetIVA = monto(*rs, "RetIVA_importe");
                    e.TotalRetIIBB = monto(*rs, "RETIBR_Importe");
                    e.TotalDescuentos = monto(*rs, "ImpDescuento1");
                    e.TotalRetSUSS = monto(*rs, "retsuss_importe");
                }
            }))
            return;
    }
    if (e.TotalRetSUSS == Moneda()) {
        if (!h([&] {
                RecordsetPtr rs = LeerResultado(datos, cabecera);
                if (!rs->Eof()) e.TotalRetSUSS = monto(*rs, "retsuss_importe");
            }))
            return;
    }

    // The formulas replace whatever followed element 0.
    const QString primero = Formulas.isEmpty() ? QString() : Formulas.first();
    Formulas = QStringList{primero};
    auto formula = [&](const char* nombre, const QString& valor) {
        Formulas.append(QLatin1String(nombre) + QStringLiteral(" = '") + valor + QLatin1Char('\''));
    };
    formula("Prm_ImporteCpte", Monto(e.TotalComprobantes));
    formula("Prm_ImporteAplicado", u.ReemplazarTexto(Monto(e.TotalAplicado), QStringLiteral(","), QStringLiteral(".")));
    formula("Prm_ImporteSaldo", Monto(e.TotalSaldo));
    formula("Prm_ImporteEnLetras", TipoTitulo(ImporteEnLetras(e.TotalMediosPago.Texto(), 0, QStringLiteral(" Pesos "))));
    formula("Prm_ImporteMP", Monto(e.TotalMediosPago));
    formula("Prm_RetGanancias", Monto(e.TotalRetGanancias));
    formula("Prm_RetIVA", Monto(e.TotalRetIVA + e.TotalRetOtras));
    formula("Prm_RetIBrtos", Monto(e.TotalRetIIBB));
    formula("Prm_RetSUSS", Monto(e.TotalRetSUSS));
    formula("Prm_DescuentosOtorgados", Monto(e.TotalDescuentos));
    formula("Prm_Concepto", e.Concepto);
}

}  // namespace lumbra
