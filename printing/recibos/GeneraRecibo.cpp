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
#include "frame/ReservaImpresion.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/TextoSQL.h"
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

namespace recibos {
namespace {

// One receipt's print rows, in the order they are written: the settings and
// accounts, the workstation's rows cleared, the applied vouchers paired with
// the payment means, the other vouchers printed under this one, the filler
// rows, the copies, the retentions of the header, then the formulas. A step
// whose error is not passed over ends it where it stands.
class AuxiliarRecibo {
public:
    AuxiliarRecibo(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                   const QString& Cuenta, QStringList& Formulas, qint32 CopiasPorPagina, qint32 ItemsPorPagina);
    ResultadoRecibo Ejecutar();

private:
    bool Preparar();
    bool LeerAplicadosYMedios();
    bool Pares();
    bool OtrosComprobantes();
    bool Relleno();
    void Copias();
    bool RetencionesCabecera();
    void Formulas();

    FilaImpresion NuevaFila() const {
        FilaImpresion f;
        f.Poner(QStringLiteral("USUARIO"), SeccionEquipo);
        f.Poner(QStringLiteral("TC"), tc_);
        f.Poner(QStringLiteral("IDCOMPROBANTE"), idComprobante_);
        f.Poner(QStringLiteral("IDCOMPLEMENTO"), 0);
        f.Poner(QStringLiteral("TIPO"), QStringLiteral("1"));
        return f;
    }
    // The row stored, its texts as a text column keeps them. A row that
    // cannot be stored is said to the caller (the rows are incomplete); the
    // error then goes to the handler as any other.
    bool Guardar(const FilaImpresion& f) {
        return h_([&] {
            if (!rsAux_) {
                AnotarFalla(h_.UltimoError().Descripcion);
                return;
            }
            try {
                rsAux_->AddNew();
                for (auto it = f.celdas.cbegin(); it != f.celdas.cend(); ++it)
                    rsAux_->Fields(it.key()).SetValue(ValorGuardable(it.value()));
                rsAux_->Update();
            } catch (...) {
                AnotarFalla(ErrorDeExcepcion(std::current_exception()).Descripcion);
                throw;
            }
        });
    }
    // Runs a statement that writes print rows; a rejection is said to the
    // caller.
    void EjecutarFilas(const QString& sql) {
        if (!datos_.Ejecutar(sql)) AnotarFalla(datos_.ConexionActiva().Errors().value(0).Descripcion);
    }
    void AnotarFalla(const QString& motivo) {
        if (resultado_.Falla.isEmpty())
            resultado_.Falla = QStringLiteral("No se pudo escribir una l\u00EDnea de impresi\u00F3n del comprobante ") +
                               tc_.trimmed() + QLatin1Char(' ') + idComprobante_ + QStringLiteral(": ") + motivo;
    }
    bool Pasos();

    const QString& tc_;
    const QString& sucursal_;
    const QString& numero_;
    const QString& letra_;
    QStringList& formulas_;
    qint32 copiasPorPagina_;
    qint32 itemsPorPagina_;

    // Errors the database reports for a statement are passed over silently.
    ControlErrores h_{QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"),
                      [](const ErrorLibreria& e, const QString& r) {
                          if (EsErrorDeSentencia(e)) return RespuestaIgnorar;
                          return RegistraError(e, std::nullopt, r);
                      }};
    clsDatos& datos_ = Datos();
    clsUtilidades& u_ = Utilidades();
    EstadoRecibo e_{datos_};
    QString idComprobante_, tc4_, estacion_, delComprobante_;
    bool esCobranza_ = false, esPago_ = false;
    RecordsetPtr rsAux_, aplicados_, medios_;
    long cuentaA_ = 0, cuentaB_ = 0;
    ResultadoRecibo resultado_;
};

AuxiliarRecibo::AuxiliarRecibo(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                               const QString& Cuenta, QStringList& Formulas, qint32 CopiasPorPagina,
                               qint32 ItemsPorPagina)
    : tc_(TC),
      sucursal_(Sucursal),
      numero_(Numero),
      letra_(Letra),
      formulas_(Formulas),
      copiasPorPagina_(CopiasPorPagina),
      itemsPorPagina_(ItemsPorPagina) {
    e_.Cuenta = Cuenta;
    idComprobante_ = Sucursal + Numero + Letra;
    const QString tipo = TC.trimmed();
    tc4_ = u_.FormatoCodigo(tipo, 4);
    esCobranza_ = u_.EnLista(tipo, "CB", "CBFP", "CBCT");
    esPago_ = u_.EnLista(tipo, "PG", "OPG", "PGFP");
    // The key as its rows keep it (ValorGuardable), for the statements that find them.
    estacion_ = Apostrofes(TextoGuardable(SeccionEquipo));
}

// A receipt or payment without applications and entry lines is none to
// print: it counts 0. Steps that left before the end leave the rows
// incomplete, which the caller is told.
ResultadoRecibo AuxiliarRecibo::Ejecutar() {
    if (!Pasos() && resultado_.Falla.isEmpty())
        resultado_.Falla =
            QStringLiteral("No se pudieron preparar las l\u00EDneas de impresi\u00F3n del comprobante ") +
            tc_.trimmed() + QLatin1Char(' ') + idComprobante_ + QStringLiteral(": ") + h_.UltimoError().Descripcion;
    return resultado_;
}

bool AuxiliarRecibo::Pasos() {
    if (!Preparar()) return false;
    if (!LeerAplicadosYMedios()) return false;
    resultado_.Comprobantes = cuentaA_ == 0 && cuentaB_ == 0 ? 0 : 1;
    if (resultado_.Comprobantes == 0) return true;
    if (!Pares()) return false;
    if (!OtrosComprobantes()) return false;
    if (rsAux_) datos_.CerrarRecordset(rsAux_);
    delComprobante_ = QStringLiteral(" WHERE TC = '") + Apostrofes(tc_) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                      Apostrofes(idComprobante_) + QStringLiteral("' AND USUARIO = '") + estacion_ + QLatin1Char('\'');
    if (!Relleno()) return false;
    Copias();
    if (!RetencionesCabecera()) return false;
    Formulas();
    return true;
}

// The settings and retention accounts, the workstation's rows cleared and
// the print table opened.
bool AuxiliarRecibo::Preparar() {
    if (!h_([&] {
            e_.IncluirCuitLibrador =
                Cfg(QStringLiteral("IncluirCuitLibrador")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
        }))
        return false;
    if (!h_([&] {
            QString retIva, retIb, retGan;
            ObtieneCuentasRetencion(retIva, retIb, retGan, e_.CuentaDescuento, esCobranza_);
        }))
        return false;
    // Rows left from an earlier print would be printed with this one.
    if (!datos_.Ejecutar(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = '") + estacion_ + QLatin1Char('\'')))
        resultado_.Falla =
            QStringLiteral("No se pudieron borrar las l\u00EDneas de impresi\u00F3n anteriores de este equipo: ") +
            datos_.ConexionActiva().Errors().value(0).Descripcion;
    return h_([&] { rsAux_ = datos_.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE "), 2, 3); });
}

// The vouchers the receipt applies and its entry lines; a result that could
// not be read counts as empty.
bool AuxiliarRecibo::LeerAplicadosYMedios() {
    if (!h_([&] {
            aplicados_ = LeerResultado(
                datos_,
                QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                               "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION  "
                               "WHERE TC_PRINT = '") +
                    Apostrofes(tc4_) + QStringLiteral("' AND IDCOMPROBANTE_PRINT = '") + Apostrofes(idComprobante_) +
                    QStringLiteral(
                        "' GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                        "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"));
        }))
        return false;
    if (!h_([&] {
            medios_ =
                LeerResultado(datos_, QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '") + Apostrofes(tc4_) +
                                          QStringLiteral("' AND SUCURSAL = '") + Apostrofes(sucursal_) +
                                          QStringLiteral("' AND NUMERO = '") + Apostrofes(numero_) +
                                          QStringLiteral("' AND LETRA = '") + Apostrofes(letra_) + QLatin1Char('\''));
        }))
        return false;
    if (!aplicados_) aplicados_ = CrearRecordset(QStringList(), {});
    if (!medios_) medios_ = CrearRecordset(QStringList(), {});
    cuentaA_ = aplicados_->RecordCount();
    cuentaB_ = medios_->RecordCount();
    return true;
}

// One row per record of the longer result: an applied voucher beside a
// payment means.
bool AuxiliarRecibo::Pares() {
    const bool conducenAplicados = cuentaA_ >= cuentaB_;
    Recordset& conductor = conducenAplicados ? *aplicados_ : *medios_;
    Recordset& siguiente = conducenAplicados ? *medios_ : *aplicados_;
    while (!conductor.Eof()) {
        FilaImpresion fila = NuevaFila();
        if (!aplicados_->Eof() && !h_([&] { CargarComprobanteAplicado(e_, *aplicados_, conducenAplicados, fila); }))
            return false;
        e_.TotalComprobantes += MontoCelda(fila, "COLUMNA9");
        e_.TotalAplicado += MontoCelda(fila, "COLUMNA3");
        e_.TotalSaldo += MontoCelda(fila, "COLUMNA11");
        if (!medios_->Eof() && !h_([&] {
                const QString cuentaAplicado =
                    aplicados_->Eof() ? QString() : u_.TextoCampo(aplicados_->Fields("CUENTA"));
                CargarMedioPago(e_, *medios_, cuentaAplicado, fila);
            }))
            return false;
        if (!Guardar(fila)) return false;
        // The means step may have run the driving result to its end.
        if (!conductor.Eof()) conductor.MoveNext();
        if (!conductor.Eof() && !siguiente.Eof()) siguiente.MoveNext();
    }
    return true;
}

// Other vouchers printed under this one.
bool AuxiliarRecibo::OtrosComprobantes() {
    if (!esCobranza_ && !esPago_) return true;
    QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = '") + Apostrofes(tc4_) +
                  QStringLiteral("' AND IDCOMPROBANTE_PRINT = '") + Apostrofes(idComprobante_);
    if (esCobranza_)
        sql += QStringLiteral("' AND (TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ");
    else
        sql += QStringLiteral(
            "' AND (TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' "
            "OR TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
    sql += e_.ParteCuenta();
    // The voucher itself is left out by its type, in either stored form
    // ("  CB" or "CB"), and its number: a joined text of type and number
    // would miss the right-aligned rows and list the voucher among its own
    // values.
    sql += QStringLiteral(" AND NOT (") + CondicionCodigo(QStringLiteral("TC"), tc_) +
           QStringLiteral(" AND IDCOMPROBANTE = '") + Apostrofes(idComprobante_) + QStringLiteral("')");
    sql += QStringLiteral(" ORDER BY IDCOMPROBANTE_PRINT");
    RecordsetPtr otros;
    if (!h_([&] { otros = LeerResultado(datos_, sql); })) return false;
    for (; otros && !otros->Eof(); otros->MoveNext()) {
        FilaImpresion fila = NuevaFila();
        const QString tcOtro = u_.TextoCampo(otros->Fields("TC"));
        fila.Poner(QStringLiteral("COLUMNA4"), tcOtro);
        fila.Poner(QStringLiteral("COLUMNA6"),
                   tcOtro + QLatin1Char(' ') + u_.TextoCampo(otros->Fields("IdComprobante")));
        const Moneda importe = u_.ValorMoneda(u_.ValorCampo(otros->Fields("Importe")));
        fila.Poner(QStringLiteral("COLUMNA8"), Monto(importe));
        e_.TotalMediosPago += importe;
        fila.Poner(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
        if (!Guardar(fila)) return false;
    }
    return true;
}

// Filler rows up to the items of a page.
bool AuxiliarRecibo::Relleno() {
    if (itemsPorPagina_ == -1) return true;
    long long escritas = 0;
    if (!h_([&] {
            RecordsetPtr rs =
                datos_.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE") + delComprobante_, 0, 1);
            if (!rs->Eof()) escritas = u_.ValorEntero(u_.TextoCampo(rs->Fields(0)));
            datos_.CerrarRecordset(rs);
        }))
        return false;
    if (escritas < itemsPorPagina_ && escritas != 0) {
        const QString relleno =
            QStringLiteral(
                " INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) VALUES ('") +
            Apostrofes(tc_) + QStringLiteral("','") + Apostrofes(idComprobante_) + QStringLiteral("',0,'") + estacion_ +
            QStringLiteral("','  ','1')");
        for (long long i = escritas; i < itemsPorPagina_; ++i) EjecutarFilas(relleno);
    }
    return true;
}

// Every copy repeats the rows of copy 1, fillers included, in their order.
void AuxiliarRecibo::Copias() {
    static const QString columnas = QStringLiteral(
        "Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, "
        "COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11");
    for (qint32 k = 2; k <= copiasPorPagina_; ++k)
        EjecutarFilas(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO, ") + columnas +
                      QStringLiteral(") SELECT TC, USUARIO, '") + QString::number(k) + QStringLiteral("', ") +
                      columnas + QStringLiteral(" FROM AUX_MV_CPTE") + delComprobante_ +
                      QStringLiteral(" AND TIPO = '1' ORDER BY ID"));
}

// Retentions kept in the voucher's header when the entry gave none.
bool AuxiliarRecibo::RetencionesCabecera() {
    const QString cabecera = QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = '") + Apostrofes(tc4_) +
                             QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(idComprobante_) + QLatin1Char('\'');
    auto monto = [&](Recordset& rs, const char* campo) { return u_.ValorMoneda(u_.ValorCampo(rs.Fields(campo))); };
    if (e_.TotalRetGanancias + e_.TotalRetIVA + e_.TotalRetIIBB + e_.TotalDescuentos == Moneda() && cuentaB_ == 0) {
        if (!h_([&] {
                RecordsetPtr rs = LeerResultado(datos_, cabecera);
                if (!rs->Eof()) {
                    e_.TotalRetGanancias = monto(*rs, "RetGan_Importe");
                    e_.TotalRetIVA = monto(*rs, "RetIVA_importe");
                    e_.TotalRetIIBB = monto(*rs, "RETIBR_Importe");
                    e_.TotalDescuentos = monto(*rs, "ImpDescuento1");
                    e_.TotalRetSUSS = monto(*rs, "retsuss_importe");
                }
            }))
            return false;
    }
    if (e_.TotalRetSUSS == Moneda()) {
        if (!h_([&] {
                RecordsetPtr rs = LeerResultado(datos_, cabecera);
                if (!rs->Eof()) e_.TotalRetSUSS = monto(*rs, "retsuss_importe");
            }))
            return false;
    }
    return true;
}

// The formulas replace whatever followed element 0.
void AuxiliarRecibo::Formulas() {
    const QString primero = formulas_.isEmpty() ? QString() : formulas_.first();
    formulas_ = QStringList{primero};
    auto formula = [&](const char* nombre, const QString& valor) {
        formulas_.append(QLatin1String(nombre) + QStringLiteral(" = '") + valor + QLatin1Char('\''));
    };
    formula("Prm_ImporteCpte", Monto(e_.TotalComprobantes));
    formula("Prm_ImporteAplicado",
            u_.ReemplazarTexto(Monto(e_.TotalAplicado), QStringLiteral(","), QStringLiteral(".")));
    formula("Prm_ImporteSaldo", Monto(e_.TotalSaldo));
    formula("Prm_ImporteEnLetras",
            TipoTitulo(ImporteEnLetras(e_.TotalMediosPago.Texto(), 0, QStringLiteral(" Pesos "))));
    formula("Prm_ImporteMP", Monto(e_.TotalMediosPago));
    formula("Prm_RetGanancias", Monto(e_.TotalRetGanancias));
    formula("Prm_RetIVA", Monto(e_.TotalRetIVA + e_.TotalRetOtras));
    formula("Prm_RetIBrtos", Monto(e_.TotalRetIIBB));
    formula("Prm_RetSUSS", Monto(e_.TotalRetSUSS));
    formula("Prm_DescuentosOtorgados", Monto(e_.TotalDescuentos));
    formula("Prm_Concepto", e_.Concepto);
}

}  // namespace
}  // namespace recibos

ResultadoRecibo GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                                  const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                                  qint32 CopiasPorPagina, qint32 ItemsPorPagina) {
    // The workstation's rows serve one print at a time: the rows wait for
    // another print of this workstation to end, and one that waited too
    // long writes nothing.
    const ReservaFilasImpresion reserva;
    if (!reserva.Tomada()) return {0, reserva.Motivo()};
    return recibos::AuxiliarRecibo(TC, Sucursal, Numero, Letra, Cuenta, Formulas, CopiasPorPagina, ItemsPorPagina)
        .Ejecutar();
}

}  // namespace lumbra
