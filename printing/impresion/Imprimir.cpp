/*
 * Builds and runs the print of one voucher through the report engine, and also answers questions
 * the print raises: why a voucher has no file, whether its report would find it, and how it was
 * paid. ImprimirComprobante creates one ImpresionComprobante per request. Its steps run in a fixed
 * order and share its fields: formulas, printer and copies, selection, sort and the report files
 * filled by NombreReporte. Every step runs under one ControlErrores guard, and a step that returns
 * false ends the request. The caller gets the final sort, selection and destination, the number of
 * prints, the last file written and the flags for a missing voucher or reservation.
 */
#include "printing/impresion/Imprimir.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "frame/ReservaImpresion.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Consulta.h"
#include "library/reporte/Definicion.h"
#include "library/reporte/Expresiones.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "printing/impresion/Asientos.h"
#include "printing/impresion/Comanderas.h"
#include "printing/impresion/Comun.h"
#include "printing/impresion/Impresoras.h"
#include "printing/impresion/Reportes.h"

#include <QFileInfo>

#include <optional>

namespace lumbra::impresion {

namespace {

using Formula = std::optional<QString>;
using Formulas5 = std::array<Formula, 5>;

// Plain number text: regional decimal separator, no thousands separator, no
// trailing zeros.
QString NumeroPlano(const Moneda& m) {
    // The amount is written with four decimals, then trailing zeros and a lone point are trimmed.
    // For example, 12.5 gives "12.5000" and then "12.5", and 3 gives "3.0000", then "3.", then
    // "3". The point then becomes the regional separator.
    QString t = QString::number(m.ToDouble(), 'f', 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    t.replace(QLatin1Char('.'), Regional().SeparadorDecimal);
    return t;
}

// The joining rule of a record selection: " AND " only after a text.
void Agregar(QString& seleccion, const QString& termino) {
    // A selection that is only blanks gets no AND but keeps its blanks. For example, "" then A
    // gives "A", and adding B gives "A AND B".
    if (!seleccion.trimmed().isEmpty()) seleccion += QStringLiteral(" AND ");
    seleccion += termino;
}

// Only a regular file counts. A folder or an empty path is false, which sends the copy to
// FaltaFormulario.
bool Existe(const QString& archivo) { return QFileInfo(archivo).isFile(); }

void FaltaFormulario(const QString& archivo) {
    MostrarMensaje(QStringLiteral("No se encuentra el Formulario ") + archivo, 64, QStringLiteral("Atención"));
}

// The voucher's printer; its copies are the request's own prints, so copies
// a print dialog asked for earlier do not multiply them.
void AplicarImpresora(const QString& texto, reporte::SalidaReporte& salida) {
    QString impresora, puerto;
    // Non-blank text without "|" raises ErrArgumentoInvalido from PartirImpresora, so every caller
    // runs this inside the error guard.
    PartirImpresora(texto, impresora, puerto);
    salida.Driver = impresora;
    salida.Impresora = impresora;
    salida.Puerto = puerto;
    // Clears any print file left by an earlier use of the same output.
    salida.ArchivoImpresion.clear();
    salida.Copias = 1;
}

// The condition of an order-split rule on the order's lines; "" when the rule
// names no category and no unit.
QString CondicionRegla(const QString& valorAux) {
    const clsUtilidades& u = Utilidades();
    const QString a = valorAux.trimmed();
    // Text before "|" lists categories (idrubro) and text after it lists units (unegocio), both
    // comma-separated. With no "|", left(-1) and mid(0) both return the whole text; DividirPedido
    // only calls this for rules containing "|".
    const qsizetype barra = a.indexOf(QLatin1Char('|'));
    auto terminos = [&](const QString& lista, const QString& campo) {
        QStringList t;
        for (const QString& c : lista.split(QLatin1Char(','))) {
            // Blank items between commas, as in "1,,2", are skipped. Each remaining code is
            // formatted to width 4 through FormatoCodigo.
            if (c.trimmed().isEmpty()) continue;
            t.append(QLatin1Char(' ') + campo + QStringLiteral("='") + Apostrofes(u.FormatoCodigo(c.trimmed(), 4)) +
                     QLatin1Char('\''));
        }
        return t.join(QStringLiteral(" or "));
    };
    QString rubros = terminos(a.left(barra), QStringLiteral("idrubro"));
    if (!rubros.isEmpty()) rubros = QStringLiteral(" (") + rubros + QStringLiteral(") ");
    const QString unidades = terminos(a.mid(barra + 1), QStringLiteral("unegocio"));
    // Either list may be empty. "|5" gives only the unit group, "3|" only the category group, and
    // "|" gives "", which makes DividirPedido skip the rule.
    if (unidades.isEmpty()) return rubros;
    if (!rubros.isEmpty()) return rubros + QStringLiteral(" and (") + unidades + QStringLiteral(") ");
    return QStringLiteral(" (") + unidades + QStringLiteral(") ");
}

// The part of a selection that reads one table: its terms on that table. A
// term on another table is left out of an "and" (the rest still has to
// hold); an "or" that leans on another table is left out whole.
std::optional<reporte::NodoSeleccion> TerminosDeVista(const reporte::NodoSeleccion& n, const QString& vista) {
    using reporte::NodoSeleccion;
    if (n.tipo == NodoSeleccion::Termino) {
        if (n.vista.compare(vista, Qt::CaseInsensitive) == 0) return n;
        return std::nullopt;
    }
    // A composite node keeps its kind (and / O) and only those children that still hold terms on
    // this table.
    NodoSeleccion r;
    r.tipo = n.tipo;
    for (const NodoSeleccion& h : n.hijos) {
        std::optional<NodoSeleccion> p = TerminosDeVista(h, vista);
        // For example, {A.x}=1 AND ({B.y}=2 OR {A.z}=3) on table A becomes {A.x}=1. The O child
        // fails because of B.y, and the and simply omits it.
        if (p)
            r.hijos.push_back(std::move(*p));
        else if (n.tipo == NodoSeleccion::O)
            return std::nullopt;
    }
    // No child survives, so there is nothing on this table and the caller skips it.
    if (r.hijos.empty()) return std::nullopt;
    // A single survivor replaces its parent, which in the example leaves the bare term {A.x}=1.
    if (r.hijos.size() == 1) return std::move(r.hijos.front());
    return r;
}

// The tables on whose voucher number the selection restricts its rows.
void VistasConNumero(const reporte::NodoSeleccion& n, QStringList& vistas) {
    // Only terms on the field IDCOMPROBANTE count, and each table is listed once regardless of
    // case. For example, {V_MV_CPTE.IDCOMPROBANTE} and {v_mv_cpte.IDCOMPROBANTE} add one entry.
    if (n.tipo == reporte::NodoSeleccion::Termino) {
        if (n.campo.compare(QLatin1String("IDCOMPROBANTE"), Qt::CaseInsensitive) == 0 &&
            !vistas.contains(n.vista, Qt::CaseInsensitive))
            vistas.append(n.vista);
        return;
    }
    // Terms are gathered under every branch, including those under an O.
    for (const reporte::NodoSeleccion& h : n.hijos) VistasConNumero(h, vistas);
}

// Whether the form reads a row under the selection: its own query, its views
// joined as it declares them (the workstation's print rows with the
// voucher's, for the forms that print those). Nothing when the form cannot
// be read, the selection does not fit it or its query fails (the print will
// say why).
std::optional<bool> HayFilasEnFormulario(const QString& formulario, const reporte::NodoSeleccion* seleccion) {
    // A blank form name skips loading entirely and sends the caller to the per-table count.
    if (formulario.trimmed().isEmpty()) return std::nullopt;
    bool hay = false;
    // Any failure while loading the form, building its query or fetching makes PasoSilencioso
    // return false, and the answer is then nullopt rather than no.
    if (!PasoSilencioso([&] {
            const reporte::Definicion def = reporte::MotorReporte::Instancia().Cargar(formulario);
            const reporte::ConsultaSQL q = reporte::ArmarConsulta(def, seleccion, {}, {});
            // Only one row is fetched, since one row is enough to say the voucher is there.
            std::unique_ptr<reporte::Filas> filas = reporte::AbrirFilas(Datos(), q, def.campos.size());
            std::vector<QVariant> fila;
            hay = filas && filas->Siguiente(fila);
        }))
        return std::nullopt;
    return hay;
}

}  // namespace

void PartirImpresora(const QString& texto, QString& impresora, QString& puerto) {
    // Both outputs are cleared first, so blank text returns an empty printer and an empty port.
    impresora.clear();
    puerto.clear();
    const QString t = texto.trimmed();
    if (t.isEmpty()) return;
    const qsizetype barra = t.indexOf(QLatin1Char('|'));
    // "HP | LPT1" splits into "HP" and "LPT1". Only the first "|" divides, so any later "|" stays
    // in the port.
    if (barra < 0) LanzarErrorRuntime(ErrArgumentoInvalido, QString(), QStringLiteral("Lumbra"));
    impresora = t.left(barra).trimmed();
    puerto = t.mid(barra + 1).trimmed();
}

// The outputs are not cleared on entry. A found unit row overwrites both, a missing row keeps what
// the caller passed, and only values still empty at the end are taken from the configuration.
void ObtenerDatosUnidadNegocio(const QString& unidad, QString& nombre, QString& cuit) {
    clsDatos& d = Datos();
    const clsUtilidades& u = Utilidades();
    if (!unidad.isEmpty()) {
        RecordsetPtr rs =
            d.AbrirRecordset(QStringLiteral("SELECT razon_social, CUIT FROM v_ta_unidadNegocio WHERE codigo = '") +
                             Apostrofes(u.FormatoCodigo(unidad, 4)) + QLatin1Char('\''));
        if (rs && !rs->Eof()) {
            nombre = u.TextoCampo(rs->Fields("razon_social"));
            cuit = u.TextoCampo(rs->Fields("CUIT"));
            // A unit with no CUIT loses its name as well, so both values then come from the
            // configuration NOMBRE and cuit.
            if (cuit.isEmpty()) nombre.clear();
        }
        if (rs) d.CerrarRecordset(rs);
    }
    if (nombre.isEmpty()) nombre = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty()) cuit = Cfg(QStringLiteral("cuit"));
}

void MediosPagoRecibo(const QString& tc, const QString& idComprobante, Moneda& totalEfectivo, Moneda& totalTarjeta,
                      QString& etiquetaEfectivo, QString& etiquetaTarjeta) {
    clsDatos& d = Datos();
    const clsUtilidades& u = Utilidades();
    // FP invoices are paid by CBFP receipts. Every other type, FC in PieDePago, is paid by CBCT
    // receipts.
    const QString recibo = IgualTexto(tc, QStringLiteral("FP")) ? QStringLiteral("CBFP") : QStringLiteral("CBCT");
    totalEfectivo = Moneda(0);
    totalTarjeta = Moneda(0);
    etiquetaEfectivo.clear();
    etiquetaTarjeta.clear();
    // The id is read as branch (characters 0 to 3), number (4 to 11) and letter (12). For example,
    // "000100001234A" gives 0001, 00001234 and A. Only the first application row found is used.
    RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("select * from mv_aplicacion where (tc = '") + recibo +
                                       QStringLiteral("' ) and sucursal_origen = '") +
                                       Apostrofes(idComprobante.mid(0, 4)) + QStringLiteral("' and numero_origen = '") +
                                       Apostrofes(idComprobante.mid(4, 8)) + QStringLiteral("' and letra_origen = '") +
                                       Apostrofes(idComprobante.mid(12, 1)) + QLatin1Char('\''));
    // No receipt is applied to this voucher: both totals stay 0 and both labels stay empty.
    if (!rs || rs->Eof()) return;
    const QString suc = u.TextoCampo(rs->Fields("Sucursal")), nro = u.TextoCampo(rs->Fields("Numero")),
                  let = u.TextoCampo(rs->Fields("letra"));
    d.CerrarRecordset(rs);
    // Reads the receipt's entries that carry a payment means, joined to ma_cuentas for the account
    // description.
    rs = d.AbrirRecordset(
        QStringLiteral(
            "Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN ma_cuentas on cuenta = codigo where tc = '") +
        recibo + QStringLiteral("' and sucursal = '") + Apostrofes(suc) + QStringLiteral("' and numero = '") +
        Apostrofes(nro) + QStringLiteral("' and letra = '") + Apostrofes(let) +
        QStringLiteral("'  and not MedioDePago is null"));
    QString primeraEf, primeraTj;
    bool hayEf = false, hayTj = false;
    while (rs && !rs->Eof()) {
        const QString medio = u.TextoCampo(rs->Fields("mediodepago")).trimmed();
        const Moneda importe = u.ValorMoneda(u.ValorCampo(rs->Fields("importe")));
        const bool debe =
            u.TextoCampo(rs->Fields("DEBE-HABER")).trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        const QString desc = u.TextoCampo(rs->Fields("DESCRIPCION"));
        auto sumar = [&](Moneda& total, QString& etiqueta, QString& primera, bool& hay, const QString& general) {
            // Debit entries add and all others subtract. For example, an EF debit of 100 and an EF
            // credit of 30 give 70.
            total = debe ? total + importe : total - importe;
            if (!hay) {
                hay = true;
                primera = desc;
            }
            // The label follows the last entry: its description when that equals the first
            // entry's, else the general word. For example, cash descriptions X, Y give EFECTIVO,
            // while X, Y, X give X.
            etiqueta = desc == primera ? desc : general;
        };
        // Payment means other than EF and TJ are read but counted in neither total.
        if (IgualTexto(medio, QStringLiteral("EF")))
            sumar(totalEfectivo, etiquetaEfectivo, primeraEf, hayEf, QStringLiteral("EFECTIVO"));
        if (IgualTexto(medio, QStringLiteral("TJ")))
            sumar(totalTarjeta, etiquetaTarjeta, primeraTj, hayTj, QStringLiteral("TARJETA"));
        rs->MoveNext();
    }
    if (rs) d.CerrarRecordset(rs);
}

// Returns a reason only for the three destinations that Pasos ends without printing a form. Any
// other destination, including a blank one, gives "".
QString MotivoSinArchivo(const QString& tc, const QString& idComprobante) {
    const QString t = tc.trimmed();
    const QString letra = idComprobante.mid(12, 1);
    QString impresora, destino, clave;
    int copias = 0, lineas = 0;
    // PEC reads the PE settings, as ImpresoraYCopias does, so this reason matches the destination
    // the print would use. The blank clave is filled with the workstation key.
    ObtieneImpresoraComprobante(IgualTexto(t, QStringLiteral("PEC")) ? QStringLiteral("PE") : tc, letra, impresora,
                                copias, lineas, destino, clave);
    const QString cual = t + QLatin1Char(' ') + letra;
    // "Comandera" matches anywhere in the destination text, ignoring case. "Selectivo" and
    // "Controlador Fiscal:" must match whole.
    if (destino.contains(QLatin1String("Comandera"), Qt::CaseInsensitive))
        return QStringLiteral(
                   "Los comprobantes %1 se imprimen en la comandera (%2): un pedido de cocina o de barra "
                   "no tiene un archivo para adjuntar.")
            .arg(cual, destino);
    if (IgualTexto(destino, QStringLiteral("Selectivo")))
        return QStringLiteral(
                   "La configuraci\u00f3n de impresi\u00f3n de los comprobantes %1 es \"Selectivo\": no "
                   "se imprimen.")
            .arg(cual);
    if (IgualTexto(destino, QStringLiteral("Controlador Fiscal:")))
        return QStringLiteral(
                   "Los comprobantes %1 se imprimen en el controlador fiscal: no tienen un archivo para "
                   "adjuntar.")
            .arg(cual);
    return QString();
}

void AvisoComprobanteNoEncontrado(const QString& tc, const QString& idComprobante) {
    MostrarMensaje(QStringLiteral("No se encontr\u00f3 el comprobante ") + tc.trimmed() + QLatin1Char(' ') +
                       idComprobante.trimmed(),
                   64, QStringLiteral("Atenci\u00f3n"));
}

// Answers false only when it can show the voucher is missing. An unreadable selection, a selection
// with no IDCOMPROBANTE term, or a table that cannot be checked all count as found.
bool HayComprobanteEnSeleccion(const QString& seleccion, const QString& formulario) {
    std::unique_ptr<reporte::NodoSeleccion> arbol;
    // A selection the engine cannot read is its print's error to tell.
    if (!PasoSilencioso([&] { arbol = reporte::LeerSeleccion(seleccion); }) || !arbol) return true;
    QStringList vistas;
    VistasConNumero(*arbol, vistas);
    // Without a voucher-number term the selection does not pin a single voucher, so there is
    // nothing to miss.
    if (vistas.isEmpty()) return true;
    // The form's own query answers first. Only when it gives no answer are the tables with a
    // number term counted one by one.
    if (const std::optional<bool> hay = HayFilasEnFormulario(formulario, arbol.get())) return *hay;
    for (const QString& vista : vistas) {
        const std::optional<reporte::NodoSeleccion> parte = TerminosDeVista(*arbol, vista);
        // A table with no terms of its own, or with a name NombreValido rejects, is skipped and
        // counts as found.
        if (!parte || !reporte::NombreValido(vista)) continue;
        bool nombresValidos = true;
        QVariantList valores;
        // CondicionSQL writes the part as SQL with its values in valores as parameters, each field
        // as [table].[field]. A field name NombreValido rejects skips the table.
        const QString condicion = reporte::CondicionSQL(
            *parte,
            [&](const QString& v, const QString& c) {
                nombresValidos = nombresValidos && reporte::NombreValido(c);
                return QLatin1Char('[') + v + QStringLiteral("].[") + c + QLatin1Char(']');
            },
            valores);
        if (!nombresValidos) continue;
        clsDatos& d = Datos();
        RecordsetPtr rs = d.AbrirRecordsetParametros(
            QStringLiteral("SELECT COUNT(*) FROM [") + vista + QStringLiteral("] WHERE ") + condicion, valores);
        // Every table must have a matching row. The first count of 0, or a missing result, makes
        // the voucher missing.
        const bool hay = rs && !rs->Eof() && rs->ValorCampo(0).toLongLong() > 0;
        if (rs) d.CerrarRecordset(rs);
        if (!hay) return false;
    }
    return true;
}

// The type is trimmed and compared in upper case, so " iva" gives RETIVA. Any other type gives "",
// which SeleccionPorFamilia treats as no certificate.
QString ClaveReporteCertificado(const QString& tc) {
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("IBR")) return QStringLiteral("RETIBR");
    if (t == QLatin1String("IVA")) return QStringLiteral("RETIVA");
    if (t == QLatin1String("GAN")) return QStringLiteral("RETIGAN");
    return QString();
}

namespace {

// One print request, in the order it runs: classification (an accounting
// voucher prints its entries and ends there), the company's formulas, the
// printer and copies of the voucher type, the record selection and report
// files of the voucher's family, the payment footer, the destination, then
// the copies (or the one file of a print mode) and the report's end. A step
// whose error the operator does not ignore ends the request, without the end.
class ImpresionComprobante {
public:
    // The caller's sort, selection and destination are copied so the steps can change them and
    // hand them back in the result. op_ is held by reference and must outlive the object.
    explicit ImpresionComprobante(const OpcionesImpresion& op)
        : op_(op), orden_(op.orden), seleccion_(op.seleccion), destino_(op.destino) {
        salida_.ArchivoSalida = op.archivoSalida;
        salida_.TipoArchivo = op.tipoArchivo;
        archivoSalida_ = op.archivoSalida;
    }

    // Runs the steps once. Whatever the steps left in the fields is returned, also when a step
    // ended the request early.
    ResultadoImpresion Ejecutar() {
        Pasos();
        return {orden_, seleccion_, destino_, esContable_, archivoSalida_, impresiones_, sinComprobante_, sinReserva_};
    }

private:
    bool Clasificar();
    bool FormulasEmpresa();
    bool ImpresoraYCopias();
    bool SeleccionYArchivos();
    void SeleccionPorFamilia();
    bool PieDePago();
    bool Destino();
    bool ImprimirCopias();
    bool ImprimirCopia(int copia, const QString& f, QString& leyenda);
    bool DividirPedido(const QString& f, const QString& leyenda);
    bool ImprimirModo();
    bool ComprobanteEncontrado();
    QString PrimerFormulario() const;

    // formulas_ always ends in an empty slot: the formula fills that slot and a new empty one is
    // appended. For example, {""} becomes {"A",""}, then {"A","B",""}.
    void AgregarFormula(const QString& f) {
        formulas_.last() = f;
        formulas_.append(QString());
    }
    // NombreReporte gives the report file for the key and also fills the copy files in archivos_,
    // which ImprimirCopias reads by index.
    void Nombre(const QString& claveR, const QString& variante = QString(), const QString& idC = QString()) {
        archivoReporte_ = NombreReporte(claveR, variante, &archivos_, idC);
    }
    // One print of the report to the request's destination.
    void Imprimir(const QString& f, const QString& seleccion, const std::array<std::optional<QString>, 5>& formulas,
                  const std::array<QString, 3>& subreportes) {
        // The engine returns the written file's name. It is kept only for a file destination, so
        // archivoSalida_ ends as the last file written.
        const QString escrito = rep_.Imprimir(salida_, f, orden_, seleccion, CadenaDSN, formulas, subreportes);
        ++impresiones_;
        if (salida_.Destino == rep_.DestinoArchivo) archivoSalida_ = escrito;
    }
    void Imprimir(const QString& f, const std::array<std::optional<QString>, 5>& formulas,
                  const std::array<QString, 3>& subreportes) {
        Imprimir(f, seleccion_, formulas, subreportes);
    }
    // T3 and LQ forms get the company name and the four address formulas built in FormulasEmpresa
    // as their five slots, with no subreports.
    void ImprimirT3LQ(const QString& f) {
        Imprimir(f,
                 {QStringLiteral("Empresa='") + Cfg(QStringLiteral("Nombre")) + QLatin1Char('\''), direccion2_,
                  localidad2_, codigoPostal2_, telefono2_},
                 {QString(), QString(), QString()});
    }
    void Finalizar() {
        // Ends the report through the guard. The guard's result is not looked at, so a failure
        // here is only reported.
        h_([&] { rep_.Finalizar(30); });
    }

    void Pasos();

    const OpcionesImpresion& op_;
    QStringList orden_;
    QString seleccion_;
    int destino_;
    bool esContable_ = false;
    reporte::SalidaReporte salida_;
    QString archivoSalida_;
    int impresiones_ = 0;
    bool sinComprobante_ = false;
    bool sinReserva_ = false;

    // One guard serves the whole request, and every step's error is reported under the name
    // ImprimirComprobante.
    ControlErrores h_{QStringLiteral("ImprimirComprobante")};
    clsDatos& d_ = Datos();
    const clsUtilidades& u_ = Utilidades();
    reporte::clsReporte& rep_ = reporte::Reporte();

    // Starts with the single empty slot that AgregarFormula relies on.
    QStringList formulas_{QString()};
    QString tcT_, id_, tc4_;
    bool esStock_ = false;
    QString nombreEmpresa_, cuitEmpresa_;
    bool esIR_ = false;
    QString direccion2_, localidad2_, codigoPostal2_, telefono2_;
    QString letra_, impresora_, destinoDefault_, clave_;
    int cantCopias_ = 0, cantLineas_ = 0;
    bool esElectronico_ = false;
    QString archivoReporte_;
    ArchivosCopia archivos_;
    QString claveEquipo_, tcLetra_;
    bool esT3LQ_ = false;
    QString ultimo_;  // the file of the last copy printed
};

// Report keys of retention certificates. A caller's tcFormulario in this list, or a type's
// ClaveReporteCertificado, takes the certificate path in SeleccionPorFamilia.
const QStringList kRetenciones{"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"};
// The types whose selection reads the voucher table and this workstation's
// print rows.
const QStringList kFamiliaVentas{"OT", "PR", "RM", "FC", "FCE", "NC",   "NCFP",
                                 "ND", "FP", "NP", "GF", "TK",  "TKFC", "REC"};

void ImpresionComprobante::Pasos() {
    // An empty sort list gets one empty item, because later steps write to orden_[0].
    if (orden_.isEmpty()) orden_.append(QString());
    tcT_ = op_.tc.trimmed();
    id_ = op_.idComprobante.trimmed();
    // tc4_ is the type formatted to width 4 by FormatoCodigo, used in the TC terms of V_MV_CPTE
    // and AUX_MV_CPTE. tcT_, the trimmed type, picks the family.
    tc4_ = u_.FormatoCodigo(op_.tc, 4);
    // An accounting voucher stops at Clasificar after printing its entries, without reaching
    // Finalizar.
    if (!Clasificar()) return;
    if (!FormulasEmpresa()) return;
    if (!ImpresoraYCopias()) return;
    if (!SeleccionYArchivos()) return;
    if (!PieDePago()) return;
    if (!Destino()) return;
    // Every road that prints copies prints at least one, whatever number the
    // settings hold.
    if (cantCopias_ < 1) cantCopias_ = 1;

    // These two destinations print no form: the report is only ended.
    if (IgualTexto(destinoDefault_, QStringLiteral("Selectivo")) ||
        IgualTexto(destinoDefault_, QStringLiteral("Controlador Fiscal:"))) {
        Finalizar();
        return;
    }
    // Any destination text containing Comandera sends an order ticket to the kitchen or bar
    // printer instead of printing a form.
    if (destinoDefault_.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
        // An order printed to a file or for mail has no ticket to send: the
        // kitchen printer would get a ticket for each such print.
        if (salida_.Destino == rep_.DestinoArchivo || salida_.Destino == rep_.DestinoMail) {
            Finalizar();
            return;
        }
        const QString& tc = tcT_;
        if (!h_([&] {
                // PECO prints the kitchen ticket, PEBA and PEBR the bar ticket, and other PE types
                // set neither flag; all of them send type PE. Any other type sends its own tc.
                if (tc.left(2).compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0) {
                    if (IgualTexto(tc, QStringLiteral("PECO")))
                        ImprimeEnComandera(QStringLiteral("PE"), op_.idComprobante, destinoDefault_, true, false);
                    else if (IgualTexto(tc, QStringLiteral("PEBA")) || IgualTexto(tc, QStringLiteral("PEBR")))
                        ImprimeEnComandera(QStringLiteral("PE"), op_.idComprobante, destinoDefault_, false, true);
                    else
                        ImprimeEnComandera(QStringLiteral("PE"), op_.idComprobante, destinoDefault_, false, false);
                } else {
                    ImprimeEnComandera(op_.tc, op_.idComprobante, destinoDefault_, false, false);
                }
            }))
            return;
        Finalizar();
        return;
    }

    // The workstation's print rows, which the form reads, serve this print
    // alone from the check of the voucher to its last copy: another print
    // of this workstation waits for it to end.
    std::optional<ReservaFilasImpresion> reserva;
    // Only types whose selections read the workstation's print rows take the reservation. Other
    // types print without one.
    if (LeeFilasDeImpresion(op_.tc)) {
        reserva.emplace();
        // If the reservation is not taken, the operator sees why, sinReserva_ tells the caller,
        // and nothing prints.
        if (!reserva->Tomada()) {
            sinReserva_ = true;
            MostrarMensaje(reserva->Motivo(), 64, QStringLiteral("Atenci\u00f3n"));
            Finalizar();
            return;
        }
    }
    // This must be set before ComprobanteEncontrado, because PrimerFormulario reads it to choose
    // the form.
    esT3LQ_ = IgualTexto(tcT_, QStringLiteral("T3")) || IgualTexto(tcT_, QStringLiteral("LQ"));
    if (!ComprobanteEncontrado()) {
        // A missing voucher still ends the report. A guard failure during the check ends the
        // request without it.
        if (sinComprobante_) Finalizar();
        return;
    }
    const QString modo = op_.modoImpresion.trimmed();
    if (IgualTexto(modo, QStringLiteral("Todos")) || modo.isEmpty()) {
        if (!ImprimirCopias()) return;
    } else {
        if (!ImprimirModo()) return;
    }
    Finalizar();
}

// A voucher its report would not find prints no empty form: the operator
// is told instead. False when it is missing (or the operator left).
bool ImpresionComprobante::ComprobanteEncontrado() {
    // A check whose guard fails ends the request with sinComprobante_ still false.
    bool hay = true;
    if (!h_([&] { hay = HayComprobanteEnSeleccion(seleccion_, PrimerFormulario()); })) return false;
    if (hay) return true;
    sinComprobante_ = true;
    AvisoComprobanteNoEncontrado(tcT_, id_);
    return false;
}

// The form the request prints first (a copy's file, or the print mode's),
// as ImprimirCopia and ImprimirModo choose it.
QString ImpresionComprobante::PrimerFormulario() const {
    const QString modo = op_.modoImpresion.trimmed();
    if (IgualTexto(modo, QStringLiteral("Todos")) || modo.isEmpty()) {
        // This mirrors the first copy in ImprimirCopia. A certificate or STK5CLIENTE form prints
        // archivoReporte_; every other case prints archivos_[1], since copy 1 uses index 1.
        if (!esT3LQ_ && !u_.EnLista(tcT_, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"}) &&
            u_.EnLista(op_.tcFormulario, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"}))
            return archivoReporte_;
        return archivos_[1];
    }
    // This mirrors ImprimirModo. T3, LQ, purchase types and the certificate forms print the mode's
    // own file; the rest print archivoReporte_.
    if (esT3LQ_ || u_.EnLista(tcT_, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"}) ||
        u_.EnLista(op_.tcFormulario, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"}))
        return op_.modoImpresion;
    return archivoReporte_;
}

// Accounting vouchers (and NCPE, RN) print their entries; stock vouchers
// read the stock views.
bool ImpresionComprobante::Clasificar() {
    const QString& tc = op_.tc;
    if (!h_([&] {
            // A type is accounting when V_TA_CPTE lists it with SISTEMA CONTABLE. NCPE and RN
            // count as accounting regardless of that table.
            if (d_.LocalizarRegistro(
                    QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("CODIGO"), 8,
                    QStringLiteral("CODIGO='") + Apostrofes(tc) + QStringLiteral("' AND SISTEMA='CONTABLE'")) ||
                IgualTexto(tcT_, QStringLiteral("NCPE")) || IgualTexto(tcT_, QStringLiteral("RN")))
                esContable_ = true;
        }))
        return false;
    if (!h_([&] {
            // Stock types are found the same way, by SISTEMA STOCK. The flag later suppresses the
            // company formulas and adds the stock selection.
            esStock_ = d_.LocalizarRegistro(
                QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("CODIGO"), 8,
                QStringLiteral("CODIGO='") + Apostrofes(tc) + QStringLiteral("' AND SISTEMA='STOCK'"));
        }))
        return false;
    if (esContable_) {
        h_([&] {
            // Entries print with cost centres only for that exact mode text.
            ImprimeAsientosComprobante(tc, op_.idComprobante, op_.fecha,
                                       op_.modoImpresion == QLatin1String("Asientos con Centro de Costo"));
        });
        // Returns false even after the entries print, so no later step runs and Finalizar is not
        // called.
        return false;
    }
    return true;
}

// Company data of the voucher's business unit, its address and tax formulas,
// then the caller's own formulas.
bool ImpresionComprobante::FormulasEmpresa() {
    const QString& tc = op_.tc;
    if (!h_([&] {
            QString unidad;
            // Only these types, whose rows in v_mv_cpte carry a business unit, look the unit up.
            // Others go straight to the configured company data.
            if (u_.EnLista(tcT_, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC",
                                  "CB", "CBFP", "CBCT", "OPG", "PG", "REC"})) {
                RecordsetPtr rs = d_.AbrirRecordset(QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = '") +
                                                    Apostrofes(tc) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                                                    Apostrofes(op_.idComprobante) + QLatin1Char('\''));
                if (rs && !rs->Eof()) unidad = u_.TextoCampo(rs->Fields("UNegocio"));
                if (rs) d_.CerrarRecordset(rs);
            }
            // nombreEmpresa_ and cuitEmpresa_ start empty, so a missing unit row gives the
            // configuration's NOMBRE and cuit.
            ObtenerDatosUnidadNegocio(unidad, nombreEmpresa_, cuitEmpresa_);
            // Resets formulas_ to its single empty slot before any company formula is added.
            formulas_ = QStringList{QString()};
        }))
        return false;
    esIR_ = IgualTexto(tcT_, QStringLiteral("IR"));
    if (!h_([&] {
            // Stock vouchers get no address texts, which leaves direccion2_ and the others empty.
            if (esStock_) return;
            direccion2_ = QStringLiteral("Direccion = '") + Cfg("CALLE") + QLatin1Char(' ') + Cfg("NUMERO") +
                          QStringLiteral("  ") + Cfg("PISO") + QLatin1Char(' ') + Cfg("Departamento") +
                          QLatin1Char('\'');
            localidad2_ = QStringLiteral("Localidad= '") + Cfg("LOCALIDAD") + QLatin1Char('\'');
            codigoPostal2_ = QStringLiteral("CodigoPostal= '") + Cfg("CPOSTAL") + QLatin1Char('\'');
            telefono2_ = QStringLiteral("Telefono= 'Telefono:") + Cfg("TELEFONO").trimmed() + QLatin1Char('\'');
            // IR builds the address texts but adds none of them as formulas.
            if (esIR_) return;
            AgregarFormula(QStringLiteral("NombreEmpresa = '") + nombreEmpresa_ + QLatin1Char('\''));
            AgregarFormula(direccion2_);
            AgregarFormula(localidad2_);
            AgregarFormula(codigoPostal2_);
            AgregarFormula(telefono2_);
        }))
        return false;
    if (!h_([&] {
            // Stock forms, RMC, STK5CLIENTE, T3, IR and stock vouchers get no tax-condition or
            // CUIT formula.
            if (u_.EnLista(op_.tcFormulario.trimmed(), {"STK5", "STK7", "RMC", "STK5CLIENTE"}) ||
                IgualTexto(tcT_, QStringLiteral("T3")) || esIR_ || esStock_)
                return;
            // The tax-condition description is looked up in TA_CONDIVA by the configured CONDIVA
            // code.
            const QString cond = d_.BuscarValor(QStringLiteral("TA_CONDIVA"), Cfg(QStringLiteral("CONDIVA")),
                                                QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo"), 8);
            AgregarFormula(QStringLiteral("Condicion IVA= 'IVA:") + cond + QLatin1Char('\''));
            AgregarFormula(QStringLiteral("CUIT= 'CUIT:") + cuitEmpresa_ + QLatin1Char('\''));
        }))
        return false;
    // The caller's extra formulas come last, after the company ones. Stock vouchers skip them as
    // well.
    if (!esStock_)
        for (const QString& f : op_.formulasExtra) AgregarFormula(f);
    return true;
}

// Printer settings of the voucher type; an electronic voucher prints the
// configured number of copies.
bool ImpresionComprobante::ImpresoraYCopias() {
    const QString& tc = op_.tc;
    // The letter is character 12 of the id, as in MotivoSinArchivo and MediosPagoRecibo.
    letra_ = op_.idComprobante.mid(12, 1);
    // clave_ starts empty, so the lookup uses and stores the workstation key.
    ObtieneImpresoraComprobante(IgualTexto(tcT_, QStringLiteral("PEC")) ? QStringLiteral("PE") : tc, letra_, impresora_,
                                cantCopias_, cantLineas_, destinoDefault_, clave_);
    return h_([&] {
        // A voucher listed in V_MV_CPTE_ELECTRONICOS replaces the configured copies with
        // copias_efactura, and a value of 0 there becomes 1.
        if (d_.LocalizarRegistro(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), tc, QStringLiteral("TC"), 8,
                                 QStringLiteral(" TC='") + Apostrofes(tc) + QStringLiteral("' AND IDCOMPROBANTE='") +
                                     Apostrofes(op_.idComprobante) + QLatin1Char('\''))) {
            cantCopias_ = CInt(u_.ValorMoneda(Cfg(QStringLiteral("copias_efactura"))).ToDouble());
            if (cantCopias_ == 0) cantCopias_ = 1;
            esElectronico_ = true;
        }
        // unaCopia overrides both the configured count and the electronic count.
        if (op_.unaCopia) cantCopias_ = 1;
    });
}

// Selection, sort item and report files: stock vouchers, then each family.
bool ImpresionComprobante::SeleccionYArchivos() {
    // archivoReporte_ starts as the caller's form key. SeleccionPorFamilia reads it as claveActual
    // before Nombre replaces it.
    archivoReporte_ = op_.tcFormulario;
    claveEquipo_ = ClaveEquipo();
    // Report keys and their files are named after the type without the
    // blanks of its stored, right-aligned form ("FC-A", "eFC-A.RPT").
    tcLetra_ = tcT_ + QLatin1Char('-') + letra_;
    if (!h_([&] {
            if (!esStock_) return;
            // For stock vouchers the TC term uses op_.tc as passed, not tc4_. Unless sinFiltro is
            // set the voucher id is added, the sort is cleared, and the files come from the STK5
            // key.
            Agregar(seleccion_, QStringLiteral(" {V_MV_STOCK.TC} = '") + op_.tc + QLatin1Char('\''));
            if (!op_.sinFiltro)
                Agregar(seleccion_, QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id_ + QStringLiteral("' "));
            orden_[0] = QString();
            Nombre(QStringLiteral("STK5"));
        }))
        return false;
    // SeleccionPorFamilia runs for stock vouchers too, so a later Nombre call there replaces the
    // STK5 files.
    return h_([&] { SeleccionPorFamilia(); });
}

// Adds the family's terms to the selection through Agregar, or replaces the selection, and sets
// the sort item and report files. A type in no family leaves the selection, archivos_ and the
// caller's form key as they were.
void ImpresionComprobante::SeleccionPorFamilia() {
    const QString& tcT = tcT_;
    const QString& id = id_;
    const QString& tc4 = tc4_;
    const bool sinFiltro = op_.sinFiltro;
    const QString& idComplemento = op_.idComplemento;
    QString& seleccion = seleccion_;
    QStringList& orden = orden_;
    // Captured before any Nombre call overwrites archivoReporte_.
    const QString claveActual = archivoReporte_.trimmed();
    if (u_.EnLista(tcT, kFamiliaVentas)) {
        // Sales family: the type always; unless sinFiltro, also the id, the complement and this
        // workstation's rows in Aux_MV_CPte. idComplemento goes in unquoted.
        Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\''));
        if (!sinFiltro)
            Agregar(seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                   QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + idComplemento +
                                   QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + Apostrofes(claveEquipo_) +
                                   QLatin1Char('\''));
        Nombre(tcLetra_, QString(), id);
        if (IgualTexto(claveActual, QStringLiteral("OT2"))) {
            // OT2 replaces the last four characters of each file with "2.rpt". For example,
            // "OT-X.rpt" becomes "OT-X2.rpt", and a name shorter than four characters becomes just
            // "2.rpt".
            auto dos = [](QString& f) { f = f.left(qMax<qsizetype>(0, f.size() - 4)) + QStringLiteral("2.rpt"); };
            dos(archivoReporte_);
            for (int k = 1; k <= 4; ++k) dos(archivos_[k]);
        }
    } else if (IgualTexto(tcT, QStringLiteral("OP"))) {
        Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\''));
        if (!sinFiltro) Agregar(seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        // OP also sorts by the insumo line id.
        orden[0] = QStringLiteral("+{V_Mv_CpteInsumos.Id}");
        Nombre(tcLetra_);
    } else if (IgualTexto(tcT, QStringLiteral("PE"))) {
        // PE adds no selection and clears the sort.
        orden[0] = QString();
        Nombre(QStringLiteral("ParteConsumoPE"));
    } else if (IgualTexto(tcT, QStringLiteral("IR"))) {
        Agregar(seleccion, QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (!sinFiltro)
            Agregar(seleccion, QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        orden[0] = QString();
        Nombre(QStringLiteral("IR-OC"));
    } else if (u_.EnLista(tcT, {"PEC", "PECO", "PEBA", "PEBR"})) {
        // PEC and the kitchen and bar types select the PE order by id even when sinFiltro is set.
        Agregar(seleccion,
                QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
        const QString claveR = IgualTexto(tcT, QStringLiteral("PEC"))    ? QStringLiteral("COMANDA")
                               : IgualTexto(tcT, QStringLiteral("PECO")) ? QStringLiteral("COMANDA_COCINA")
                               : IgualTexto(tcT, QStringLiteral("PEBA")) ? QStringLiteral("COMANDA_BAR")
                                                                         : QStringLiteral("COMANDA_BAR2");
        Nombre(claveR);
        // Only PEC sets the destination here. Destino runs afterwards and assigns salida_.Destino
        // from destino_ again.
        if (IgualTexto(tcT, QStringLiteral("PEC"))) {
            if (IgualTexto(destinoDefault_, QStringLiteral("Impresora"))) {
                destino_ = rep_.DestinoImpresora;
                salida_.Destino = rep_.DestinoImpresora;
            } else {
                salida_.Destino = rep_.DestinoPantalla;
            }
        }
    } else if (IgualTexto(tcT, QStringLiteral("T3"))) {
        // T3 selects the OT voucher. With sinFiltro the caller's selection stays as it was.
        if (!sinFiltro)
            seleccion = QStringLiteral("({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '") + id +
                        QStringLiteral("' )");
        Nombre(QStringLiteral("RP_MV_3ros"), SeccionEquipo);
    } else if (IgualTexto(tcT, QStringLiteral("LQ"))) {
        // LQ always replaces the selection with the OT voucher, whether or not sinFiltro is set.
        seleccion =
            QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'");
        Nombre(QStringLiteral("RP_Liq_Com"), SeccionEquipo);
    } else if (u_.EnLista(tcT, {"STK5", "STK7"})) {
        // STK5 and STK7 add no selection here. A caller asking for STK5CLIENTE keeps that key as
        // the report.
        if (!IgualTexto(claveActual, QStringLiteral("STK5CLIENTE"))) Nombre(tcLetra_);
    } else if (IgualTexto(tcT, QStringLiteral("OPG"))) {
        // OPG always replaces the selection. A retention key filters on the voucher alone; any
        // other key also filters on this workstation section's AUX rows.
        const bool ret = u_.EnLista(claveActual, kRetenciones);
        seleccion = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\'');
        if (!sinFiltro)
            Agregar(seleccion, ret ? QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QLatin1Char('\'')
                                   : QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                         QStringLiteral("' and {AUX_MV_CPTE.USUARIO} = '") + Apostrofes(SeccionEquipo) +
                                         QLatin1Char('\''));
        if (!ret) Nombre(tcLetra_);
        // The certificate itself stays the report, but its copies
        // need their files too: left empty, every copy ended in
        // "No se encuentra el Formulario ".
        else
            NombreReporte(claveActual, QString(), &archivos_, QString());
    } else if (u_.EnLista(tcT, {"PG", "PGFP", "IBR", "IVA", "GAN"})) {
        // A retention certificate prints with the report of its kind
        // even when the caller named none.
        QString clave = claveActual;
        // For example, tc IVA with no retention key from the caller gives RETIVA. A caller's own
        // retention key is kept.
        if (!u_.EnLista(clave, kRetenciones) && !ClaveReporteCertificado(tcT).isEmpty())
            clave = ClaveReporteCertificado(tcT);
        const bool ret = u_.EnLista(clave, kRetenciones);
        // Not a certificate: the LiqOPG settlement report over this workstation section's AUX
        // rows.
        if (!ret) {
            seleccion = QStringLiteral("{AUX_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\'');
            Agregar(seleccion,
                    QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + Apostrofes(SeccionEquipo) + QLatin1Char('\''));
            if (!sinFiltro)
                Agregar(seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                       QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + idComplemento);
            Nombre(QStringLiteral("LiqOPG"));
        } else {
            seleccion = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\'');
            if (!sinFiltro)
                Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QLatin1Char('\''));
            Nombre(clave);
        }
    } else if (u_.EnLista(tcT, {"CB", "CBCT", "CBFP"})) {
        // Receipts always filter by id and complement, ignoring sinFiltro, and reset the sort to
        // one empty item.
        Agregar(seleccion, QStringLiteral(" {AUX_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\''));
        Agregar(seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id +
                               QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + idComplemento);
        Agregar(seleccion,
                QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + Apostrofes(SeccionEquipo) + QLatin1Char('\''));
        orden = QStringList{QString()};
        Nombre(tcLetra_);
    } else if (IgualTexto(tcT, QStringLiteral("AutOt"))) {
        Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '  OT'"));
        if (!sinFiltro)
            Agregar(seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                   QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + idComplemento +
                                   QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + Apostrofes(claveEquipo_) +
                                   QLatin1Char('\''));
        orden[0] = QStringLiteral("+{Aux_Mv_Cpte.ID}");
        Nombre(QStringLiteral("AutOT"));
        // AutOt prints the same file for every copy.
        for (int k = 1; k <= 4; ++k) archivos_[k] = archivoReporte_;
    } else if (u_.EnLista(tcT, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        // Purchase types select from C_MV_CPTE, comparing the trimmed type rather than tc4_.
        Agregar(seleccion, QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + id +
                               QStringLiteral("' AND {C_MV_CPTE.TC} = '") + tcT + QLatin1Char('\''));
        Nombre(tcLetra_);
    }
}

// The payment footer of an invoice: what the receipt that paid it took in
// cash and by card.
bool ImpresionComprobante::PieDePago() {
    return h_([&] {
        // Only FC and FP get the payment footer.
        if (!IgualTexto(tcT_, QStringLiteral("FC")) && !IgualTexto(tcT_, QStringLiteral("FP"))) return;
        Moneda ef, tj;
        QString etE, etT;
        MediosPagoRecibo(tcT_, op_.idComprobante, ef, tj, etE, etT);
        // The cash amount always appears; the card amount only when it is non-zero. For example,
        // cash 1500 under account CAJA with no card gives 'Su pago: CAJA 1500  '.
        AgregarFormula(QStringLiteral("PieDePagina = 'Su pago: ") + etE + QLatin1Char(' ') + NumeroPlano(ef) +
                       QLatin1Char(' ') + etT + QLatin1Char(' ') + (tj == Moneda(0) ? QString() : NumeroPlano(tj)) +
                       QLatin1Char('\''));
    });
}

// The formulas go to the report; the destination is the caller's or the
// voucher type's default; a printer destination takes the type's printer.
bool ImpresionComprobante::Destino() {
    // Sends every formula gathered so far in one call, which is why PieDePago has to run first.
    if (!h_([&] { rep_.AsignarFormulas(formulas_, 0); })) return false;
    if (!h_([&] {
            // -1 leaves the choice to the settings. Pantalla and Ninguno go to the screen,
            // Impresora to the printer, E-M@ail to mail, and anything else (Comandera, Selectivo,
            // blank) becomes 0.
            if (destino_ == -1) {
                if (IgualTexto(destinoDefault_, QStringLiteral("Pantalla")) ||
                    IgualTexto(destinoDefault_, QStringLiteral("Ninguno")))
                    destino_ = rep_.DestinoPantalla;
                else if (IgualTexto(destinoDefault_, QStringLiteral("Impresora")))
                    destino_ = rep_.DestinoImpresora;
                else if (IgualTexto(destinoDefault_, QStringLiteral("E-M@ail")))
                    destino_ = rep_.DestinoMail;
                else
                    destino_ = 0;
            }
            salida_.Destino = destino_;
        }))
        return false;
    return h_([&] {
        // A printer destination takes the type's printer text. A blank text leaves driver, printer
        // and port empty.
        if (salida_.Destino == rep_.DestinoImpresora) AplicarImpresora(impresora_, salida_);
    });
}

// Every copy with its file (the first four files, then the fourth again).
bool ImpresionComprobante::ImprimirCopias() {
    int indice = 0;
    QString leyenda;
    for (int copia = 1; copia <= cantCopias_; ++copia) {
        if (!h_([&] {
                // The printer is set again before each copy because DividirPedido points salida_
                // at a rule's printer.
                if (salida_.Destino == rep_.DestinoImpresora) AplicarImpresora(impresora_, salida_);
            }))
            return false;
        // Copy k uses archivos_[min(k, 4)], so six copies print files 1, 2, 3, 4, 4, 4.
        if (indice < 4) ++indice;
        const QString f = archivos_[indice];
        // Named where the print shows it (a mail window per copy): by its
        // caption where the family prints one (set below), else its number.
        salida_.Copia = cantCopias_ > 1 ? QStringLiteral("Copia %1").arg(copia) : QString();
        if (!ImprimirCopia(copia, f, leyenda)) return false;
        // Recorded even when the file was missing, for the screen check of the next copy.
        ultimo_ = f;
    }
    return true;
}

// One copy, by the voucher's family. `leyenda` keeps the copy's legend from
// one copy to the next. False when the request must end.
bool ImpresionComprobante::ImprimirCopia(int copia, const QString& f, QString& leyenda) {
    const QString& tc = tcT_;
    bool seguir = true;
    // T3 and LQ skip the repeated-file screen check that follows. Elsewhere, a copy on screen
    // whose file equals the last one prints nothing; for example, AutOt's equal files show one
    // window for three copies.
    if (esT3LQ_) {
        if (!Existe(f))
            FaltaFormulario(f);
        else
            seguir = h_([&] { ImprimirT3LQ(f); });
    } else if (!Existe(f)) {
        FaltaFormulario(f);
    } else if (salida_.Destino == rep_.DestinoPantalla && !ultimo_.isEmpty() && IgualTexto(f, ultimo_)) {
        // The screen would show the same file again.
    } else if (u_.EnLista(tc, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
        // Purchase types print with subreports RP_CPTESER and RP_CpteObs and no formulas.
        seguir = h_([&] { Imprimir(f, {}, {"RP_CPTESER", "", "RP_CpteObs"}); });
    } else if (u_.EnLista(op_.tcFormulario, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"})) {
        // Certificates print archivoReporte_ rather than the copy's file.
        seguir = h_([&] { Imprimir(archivoReporte_, {}, {"", "", ""}); });
    } else if (u_.EnLista(tcT_, {"OPG", "PG"})) {
        seguir = h_([&] {
            // Payment orders add the OPGSR subreport only when ImpresionPagosConSubReporte is SI.
            const bool sub = IgualTexto(Cfg(QStringLiteral("ImpresionPagosConSubReporte")), QStringLiteral("SI"));
            Imprimir(f, {}, {sub ? QStringLiteral("OPGSR") : QString(), "", ""});
        });
    } else if (IgualTexto(tc, QStringLiteral("OP"))) {
        seguir = h_([&] { Imprimir(f, {}, {"opSub", "", ""}); });
    } else {
        // leyenda lives in ImprimirCopias, so the fourth and later copies still see TRIPLICADO.
        if (copia == 1) leyenda = QStringLiteral("ORIGINAL");
        if (copia == 2) leyenda = QStringLiteral("DUPLICADO");
        if (copia == 3) leyenda = QStringLiteral("TRIPLICADO");
        // The legend carries over past the third copy (as the print shows
        // it); a fourth copy's window keeps its number.
        if (copia <= 3) salida_.Copia = leyenda;
        if (esElectronico_) {
            // Electronic vouchers fill all five formula slots with company data, and the legend
            // goes in the CodigoPostal slot.
            seguir = h_([&] {
                auto c = [](const char* k) { return Cfg(QString::fromLatin1(k)).trimmed(); };
                Imprimir(f,
                         {QStringLiteral("NombreEmpresa='") + nombreEmpresa_ + QLatin1Char('\''),
                          QStringLiteral("Localidad='") + QStringLiteral("Ingresos Brutos: ") + c("NROINGRESOSBRUTOS") +
                              QLatin1Char('\''),
                          QStringLiteral("Direccion='") + QStringLiteral("Inicio de Actividades: ") +
                              c("INICIOACTIVIDADES") + QLatin1Char('\''),
                          QStringLiteral("Encabezado='") + c("CALLE") + QLatin1Char(' ') + c("NUMERO") +
                              QStringLiteral(" (") + c("CPOSTAL") + QStringLiteral(") ") + c("Localidad") +
                              QStringLiteral(" - ") + c("PROVINCIA") + QStringLiteral(" Tel:") + c("TELEFONO") +
                              QLatin1Char('\''),
                          QStringLiteral("CodigoPostal='") + leyenda + QLatin1Char('\'')},
                         {"", "", ""});
            });
        } else {
            seguir = h_([&] {
                // Other vouchers set only the fourth slot, Encabezado, to the legend.
                Imprimir(f,
                         {std::nullopt, std::nullopt, std::nullopt,
                          QStringLiteral("Encabezado = '") + leyenda + QLatin1Char('\''), std::nullopt},
                         {"", "", ""});
            });
            // An order (NP) then prints its split copies, and a failure there ends the request.
            if (seguir && IgualTexto(tc, QStringLiteral("NP"))) seguir = DividirPedido(f, leyenda);
        }
    }
    return seguir;
}

// Order split: the copy once more on the printer of every rule whose
// categories or units match lines of the order, with those lines alone.
bool ImpresionComprobante::DividirPedido(const QString& f, const QString& leyenda) {
    RecordsetPtr reglas;
    bool seguir = h_([&] {
        // Each TA_CONFIGURACION key starting with NPS_IMPRESION_ is one rule. ValorAux holds
        // "categories|units" and Valor holds the printer as "name|port".
        reglas = d_.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
    });
    while (seguir && reglas && !reglas->Eof()) {
        const QString cond = CondicionRegla(u_.TextoCampo(reglas->Fields("ValorAux")));
        const QString valor = u_.TextoCampo(reglas->Fields("Valor"));
        // Rules that give no codes or lack "|" are skipped.
        if (!cond.trimmed().isEmpty() && u_.TextoCampo(reglas->Fields("ValorAux")).contains(QLatin1Char('|'))) {
            QStringList articulos;
            seguir = h_([&] {
                articulos.clear();
                // Reads the order's lines that match the rule, joined to their articles and
                // categories, and keeps each article id.
                RecordsetPtr rs = d_.AbrirRecordset(
                    QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro ") +
                    QStringLiteral(
                        " from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO ") +
                    QStringLiteral(" LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC='") +
                    Apostrofes(op_.tc) + QStringLiteral("' and a.IDCOMPROBANTE='") + Apostrofes(op_.idComprobante) +
                    QStringLiteral("' ") + QStringLiteral(" and ") + cond);
                while (rs && !rs->Eof()) {
                    articulos.append(u_.TextoCampo(rs->Fields("IdArticulo")).trimmed());
                    rs->MoveNext();
                }
                if (rs) d_.CerrarRecordset(rs);
            });
            // If no line matches, this rule prints nothing.
            if (seguir && !articulos.isEmpty()) {
                // Switches salida_ to the rule's printer. ImprimirCopias restores the voucher's
                // printer before the next copy.
                seguir = h_([&] { AplicarImpresora(valor, salida_); });
                QStringList terminos;
                for (const QString& a : articulos)
                    terminos.append(QStringLiteral("{AUX_MV_CPTE.IDARTICULO} = '") + Apostrofes(a) + QLatin1Char('\''));
                QString sel = seleccion_;
                // Narrows the copy's selection to the matched articles, for example "... AND
                // ({AUX_MV_CPTE.IDARTICULO} = 'A1' OR {AUX_MV_CPTE.IDARTICULO} = 'B2')".
                Agregar(sel, QStringLiteral("(") + terminos.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
                if (seguir)
                    seguir = h_([&] {
                        Imprimir(f, sel,
                                 {std::nullopt, std::nullopt, std::nullopt,
                                  QStringLiteral("Encabezado = '") + leyenda + QLatin1Char('\''), std::nullopt},
                                 {"", "", ""});
                    });
            }
        }
        // Advances even after a failure; the loop condition then stops on seguir.
        reglas->MoveNext();
    }
    if (reglas) d_.CerrarRecordset(reglas);
    return seguir;
}

// A print mode that names a file prints that file once.
bool ImpresionComprobante::ImprimirModo() {
    const QString& tc = tcT_;
    const QString g = op_.modoImpresion;
    // A missing file only warns and returns true, so Pasos still calls Finalizar.
    if (!Existe(g)) {
        FaltaFormulario(g);
    } else if (esT3LQ_) {
        if (!h_([&] { ImprimirT3LQ(g); })) return false;
    } else if (u_.EnLista(tc, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"})) {
        if (!h_([&] { Imprimir(g, {}, {"RP_CPTESER", "", "RP_CpteObs"}); })) return false;
    } else if (u_.EnLista(op_.tcFormulario, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"})) {
        if (!h_([&] { Imprimir(g, {}, {"", "", ""}); })) return false;
    } else {
        // Other types print archivoReporte_ once.
        if (!h_([&] { Imprimir(archivoReporte_, {}, {"", "", ""}); })) return false;
    }
    return true;
}

}  // namespace

// Each request gets a fresh object, so no step state carries over from one print to the next.
ResultadoImpresion ImprimirComprobante(const OpcionesImpresion& op) { return ImpresionComprobante(op).Ejecutar(); }

// These are the sales family plus AutOt, receipts and payments: the types whose selections can
// filter on the USUARIO column of the workstation's AUX rows.
bool LeeFilasDeImpresion(const QString& tc) {
    const QString t = tc.trimmed();
    return Utilidades().EnLista(t, kFamiliaVentas) ||
           Utilidades().EnLista(t, {"AutOt", "CB", "CBCT", "CBFP", "PG", "PGFP", "OPG"});
}

}  // namespace lumbra::impresion
