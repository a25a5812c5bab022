/*
 * Writes the pages of the detail windows: a concrete writer's Cuerpo calls the shared section
 * methods, each section opens its record set, writes its heading, walks the rows and closes its
 * table, and FinPagina ends the page and closes the file. Every read and every write runs as a
 * step through PasoControlado, so a failure asks the operator and may end the page with Abandono,
 * which Generar catches. The free functions build the pieces of SQL and markup that the sections
 * share. The page file is the one state all sections share; each section is expected to close its
 * own table before the next one starts.
 */
#include "pages/EscritorPagina.h"

#include "frame/Configuracion.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "pages/MarcoPagina.h"
#include "pages/VinculoPagina.h"

#include <QMetaType>

#include <utility>

namespace lumbra::pagina {

// Markup pieces reused by several sections: kAperturaSeccion opens the cell that holds a section's
// heading and table, and kCelda and kCeldaDerecha open a detail cell that is left-aligned or
// right-aligned.
const QString kTablaAbierta = QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
const QString kAperturaSeccion = QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>");
const QString kCelda = QStringLiteral("<TD CLASS=TableRowdETALLE>");
const QString kCeldaDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");

// ---- Values in statements -------------------------------------------------

QString Ajustado(const QString& v, int ancho) { return Utilidades().FormatoCodigo(v, ancho); }

// An empty QVariant (invalid) and a typed Null both count as Null, so callers need only one test.
bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Checked in this order: a real Bool is taken as it is; numeric text is true when its amount is
// not zero ("1" is true, "0.00" is false); otherwise only "true" or "verdadero" in any case is
// true, so "S" reads false.
bool MarcaActiva(const QVariant& v) {
    if (EsNulo(v)) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed();
    if (EsNumerico(t)) return ValorMoneda(t) != Moneda(0);
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0;
}

// Integer types are printed straight from toLongLong and never pass through the amount type. Other
// numeric text goes through Moneda's SQL form; anything else is quoted, so O'Neil becomes
// 'O''Neil'.
QString NumeroOTextoSQL(const QVariant& v) {
    if (EsTipoEntero(v)) return QString::number(v.toLongLong());
    const QString t = TextoValor(v).trimmed();
    if (EsNumerico(t)) return ValorMoneda(v).TextoSQL();
    return QLatin1Char('\'') + Apostrofes(t) + QLatin1Char('\'');
}

// For example ("CUENTA", 15) gives "CUENTA = 15" and ("CUENTA", Null) gives "CUENTA is null".
QString IgualNumero(const QString& columna, const QVariant& v) {
    if (EsNulo(v)) return columna + QStringLiteral(" is null");
    return columna + QStringLiteral(" = ") + NumeroOTextoSQL(v);
}

// The leading apostrophe closes the caller's quoted value, so the statement before this must end
// inside an open quote.
QString CondicionComplemento(const QVariant& complemento) {
    if (EsNulo(complemento)) return QStringLiteral("' AND IDCOMPLEMENTO IS NULL");
    return QStringLiteral("' AND IDCOMPLEMENTO='") + Apostrofes(TextoValor(complemento)) + QStringLiteral("'");
}

// The type is only quoted, not fitted, so it must match CODIGO as the caller gives it.
QString SqlTituloComprobante(const QString& iTC) {
    return QStringLiteral("SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='") + Apostrofes(iTC) +
           QStringLiteral("'");
}

// The type is fitted to 4 before quoting so that it matches the stored key width. The two branches
// differ only in the header view they read, V_MV_Cpte or C_MV_Cpte.
QString DesdeCabeceraCpte(bool EsVenta, const QString& iTC, const QString& idComprobante) {
    const QString tc = Apostrofes(Ajustado(iTC, 4));
    const QString id = Apostrofes(idComprobante);
    if (EsVenta)
        return QStringLiteral(" FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN ") +
               QStringLiteral("MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN ") +
               QStringLiteral("V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo ") +
               QStringLiteral("WHERE V_MV_Cpte.TC='") + tc + QStringLiteral("' and V_MV_Cpte.idcomprobante='") + id +
               QStringLiteral("'");
    return QStringLiteral(" FROM C_MV_Cpte  with(nolock) LEFT OUTER JOIN ") +
           QStringLiteral("MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN ") +
           QStringLiteral("V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo ") +
           QStringLiteral("WHERE  C_MV_Cpte.TC='") + tc + QStringLiteral("' and C_MV_Cpte.idcomprobante='") + id +
           QStringLiteral("'");
}

// ---- Fixed pieces of the section markup ---------------------------------------

QString TituloAplicadosPor() {
    // The FONT and B tags stay open here; EncabezadoAplicacion adds the voucher and then closes
    // the B.
    return QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>COMPROBANTES APLICADOS POR ");
}
QString TituloQueAplican() {
    return QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>COMPROBANTES QUE APLICAN A ");
}

// The text is inserted unchanged, so callers pass values that are already escaped, such as T()
// results.
QString CeldaVinculo(const QString& direccion, const QString& texto) {
    return kCelda + QStringLiteral("<A HREF=") + direccion + QStringLiteral(">") + texto + QStringLiteral("</TD>");
}

// The code is trimmed and upper-cased only for the match, so " a" gives ALTA; an unknown code is
// escaped as it is stored, untrimmed.
QString AccionHistorial(const QString& tipo) {
    const QString clave = tipo.trimmed().toUpper();
    if (clave == QLatin1String("A")) return QStringLiteral("ALTA");
    if (clave == QLatin1String("B")) return QStringLiteral("BAJA");
    if (clave == QLatin1String("M")) return QStringLiteral("MODIFICACION");
    return EscaparHtml(tipo);
}

// The row first closes the table left open before it with </TABLE>, then opens the history heading
// and its five-column table.
QString EncabezadoHistorial() {
    return QStringLiteral(
               "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 FACE=' Times New Roman '>") +
           QStringLiteral("<B>HISTORIAL DE ACCIONES</B>") + kTablaAbierta +
           QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0>") +
           QStringLiteral("<TD CLASS=TableCABDetalle>TIPO ACCION</TD>") +
           QStringLiteral("<TD CLASS=TableCABDetalle>COMENTARIO</TD>") +
           QStringLiteral("<TD CLASS=TableCABDetalle>FECHA HORA</TD>") +
           QStringLiteral("<TD CLASS=TableCABDetalle>USUARIO</TD>") +
           QStringLiteral("<TD CLASS=TableCABDetalle>PC</TD></TR>");
}

// ---- The writer ------------------------------------------------------------

EscritorPagina::EscritorPagina(QString archivo, const QDate& hoy, FuncionReportar reportar)
    : ruta_(std::move(archivo)), hoy_(hoy), h_(QStringLiteral("Generar"), std::move(reportar)) {}

EscritorComprobante::EscritorComprobante(QString archivo, QString iTC, QString iSucursal, QString iNumero,
                                         QString iLetra, const QDate& hoy, FuncionReportar reportar)
    : EscritorPagina(std::move(archivo), hoy, std::move(reportar)),
      tc_(std::move(iTC)),
      suc_(std::move(iSucursal)),
      num_(std::move(iNumero)),
      letra_(std::move(iLetra)) {}

// Closes quietly when the writer is left with the file still open, for example when an exception
// other than Abandono left Generar; nothing is reported here.
EscritorPagina::~EscritorPagina() {
    if (archivo_.Abierto()) archivo_.Cerrar();
}

// The open is a step of its own, so a failed open is put to the operator like any other step.
void EscritorPagina::Generar() {
    try {
        PasoControlado([&] {
            if (!archivo_.Abrir(ruta_, ArchivoTexto::Modo::Salida))
                LanzarErrorRuntime(ErrAccesoRuta, archivo_.UltimoError(), QStringLiteral("Generar"));
        });
        // An open passed over leaves nothing to write to: every line would
        // fail and be reported again, so the writer ends after that one message.
        if (!archivo_.Abierto()) return;
        // Each Abandono thrown by a step inside Cuerpo lands in the catch below; other exceptions
        // pass through, and the destructor closes the file.
        Cuerpo();
    } catch (const Abandono&) {
        // The page stays as far as it was written.
    }
    // Covers an abandoned page and a Cuerpo that never reached FinPagina; a failure of this close
    // is not reported.
    if (archivo_.Abierto()) archivo_.Cerrar();
}

// The error is raised rather than returned so that the enclosing PasoControlado reports it; Linea
// is therefore meant to be called inside a step.
void EscritorPagina::Linea(const QString& s) {
    if (!archivo_.Abierto()) LanzarErrorRuntime(ErrNombreArchivo, QString(), QStringLiteral("Generar"));
    if (!archivo_.EscribirLinea(s))
        LanzarErrorRuntime(redaccion::ErrorEscritura, archivo_.UltimoError(), QStringLiteral("Generar"));
}

// Runs as a step, so a failed close is put to the operator with the file error attached.
void EscritorPagina::CerrarArchivo() {
    PasoControlado([&] {
        if (archivo_.Abierto() && !archivo_.Cerrar())
            LanzarErrorRuntime(redaccion::ErrorEscritura, archivo_.UltimoError(), QStringLiteral("Generar"));
    });
}

// Static: it uses no writer state and reads only through Datos().
RecordsetPtr EscritorPagina::Abrir(const QString& sql) { return Datos().AbrirRecordset(sql, 0, 1); }

// These are two steps so that an open the operator passes over leaves rs null and HayFila then
// gives false. If the second step is passed over as well, hay keeps its false value and the
// section is skipped.
bool EscritorPagina::AbrirConFilas(RecordsetPtr& rs, const std::function<QString()>& sql) {
    PasoControlado([&] { rs = Abrir(sql()); });
    bool hay = false;
    PasoControlado([&] { hay = HayFila(rs); });
    return hay;
}

bool EscritorPagina::AbrirConFilas(RecordsetPtr& rs, const QString& sql) {
    return AbrirConFilas(rs, [&] { return sql; });
}

// A null record set raises instead of being dereferenced; inside a step this becomes a question to
// the operator.
Recordset& EscritorPagina::R(const RecordsetPtr& rs) {
    if (!rs) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido, QString(), QStringLiteral("Generar"));
    return *rs;
}

QVariant EscritorPagina::C(const RecordsetPtr& rs, const QString& campo) { return R(rs).Fields(campo).Value(); }

// For example, a stored "A&B" is written as "A&amp;B".
QString EscritorPagina::T(const RecordsetPtr& rs, const QString& campo) {
    return EscaparHtml(TextoImporte(C(rs, campo)));
}

// Trimmed before escaping, so the blank padding of fixed-width codes does not reach the page.
QString EscritorPagina::TR(const RecordsetPtr& rs, const QString& campo) {
    return EscaparHtml(TextoImporte(C(rs, campo)).trimmed());
}

// A null record set counts as having no row.
bool EscritorPagina::HayFila(const RecordsetPtr& rs) { return rs && !rs->Eof(); }

// The name is read in its own step: if that step is passed over, the band is still written with an
// empty name. aux only receives Cfg's second output and is discarded.
void EscritorPagina::BandaEmpresa() {
    QString nombre;
    PasoControlado([&] {
        QString aux;
        nombre = Cfg(QStringLiteral("NOMBRE"), aux);
    });
    PasoControlado([&] {
        Linea(kTablaAbierta + QStringLiteral("<TR VALIGN=TOP>") +
              QStringLiteral(
                  "<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>") +
              EscaparHtml(nombre) + QStringLiteral("</I></B></FONT></TD> ") + QStringLiteral("<TD COLSPAN=15> </TD>") +
              QStringLiteral("<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>") +
              QStringLiteral("<TD> </TD> ") +
              QStringLiteral("<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>") + TextoFechaCorta(hoy_) +
              QStringLiteral("</I></FONT></TD> ") + QStringLiteral("</TR> ") + QStringLiteral("<TR VALIGN=TOP> ") +
              QStringLiteral("</TR> </TABLE>"));
    });
}

// The record set is opened in a separate step, so an open the operator passes over still writes
// the title with the raw type.
void EscritorPagina::Titulo(const QString& sql, const QString& tc, const QString& suc, const QString& num,
                            const QString& letra, bool siempreAbierta) {
    RecordsetPtr rs;
    PasoControlado([&] { rs = Abrir(sql); });
    PasoControlado([&] {
        const QString inicio =
            kTablaAbierta + QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>") +
            QStringLiteral(
                "<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>");
        const QString medio =
            QStringLiteral("</U></I></B></FONT></TD>") +
            QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>") +
            QStringLiteral("<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");
        const QString abierta =
            QStringLiteral(
                "<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>") +
            QStringLiteral("</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
        // With a row, the text is "Factura - 000100000012 A" for branch "0001", number "00000012"
        // and letter "A"; without a row it is "FC 000100000012 A".
        const bool hay = HayFila(rs);
        const QString texto =
            hay ? T(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" - ") : EscaparHtml(tc) + QStringLiteral(" ");
        // With no description and siempreAbierta false, the table is closed at once, so the
        // caller's header block must not expect an open table.
        Linea(inicio + texto + EscaparHtml(suc + num) + QStringLiteral(" ") + EscaparHtml(letra) + medio +
              ((hay || siempreAbierta) ? abierta : QStringLiteral("</TR></TABLE>")));
    });
}

// Static and writes nothing: it returns the heading that the caller hands to AplicacionesCortas.
// With recibo set, the heading has four columns instead of three.
QString EscritorPagina::EncabezadoAplicacion(const QString& titulo, const QString& tc, const QString& suc,
                                             const QString& num, const QString& letra, bool recibo) {
    return kAperturaSeccion + titulo + EscaparHtml(tc) + QStringLiteral(" ") + EscaparHtml(suc + num) +
           QStringLiteral(" ") + EscaparHtml(letra) + QStringLiteral("</B>") + kTablaAbierta +
           QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>") +
           QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
           (recibo ? QStringLiteral("<TD CLASS=TableCABDetalle>RECIBO</TD>") : QString()) +
           QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>");
}

// When the statement has no row, nothing is written at all, not even the heading. Each row is a
// step, so a passed-over row is skipped and the walk still moves on.
void EscritorPagina::AplicacionesCortas(const QString& sql, const QString& encabezado, const QString& cTC,
                                        const QString& cSuc, const QString& cNum, const QString& cLetra,
                                        const QString& cId, const std::optional<QString>& cuenta) {
    RecordsetPtr rs;
    if (!AbrirConFilas(rs, sql)) return;
    PasoControlado([&] { Linea(encabezado); });
    Filas(rs, [&] {
        Recordset& r = R(rs);
        // Links are built from the raw field text, and only the shown cell texts are escaped.
        const QString dir = cuenta ? DireccionComprobanteConCuenta(TextoCampo(r, cTC), TextoCampo(r, cSuc),
                                                                   TextoCampo(r, cNum), TextoCampo(r, cLetra), *cuenta)
                                   : DireccionComprobante(TextoCampo(r, cTC), TextoCampo(r, cSuc), TextoCampo(r, cNum),
                                                          TextoCampo(r, cLetra));
        Linea(QStringLiteral("<TR VALIGN=TOP>") + CeldaVinculo(dir, T(rs, cTC)) + CeldaVinculo(dir, T(rs, cId)) +
              kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>") + QStringLiteral("</TR>"));
    });
    PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
}

// As with the application lists, an empty result writes no heading.
void EscritorPagina::SeccionRecepciones(const QString& sql) {
    RecordsetPtr rs;
    if (!AbrirConFilas(rs, sql)) return;
    PasoControlado([&] {
        Linea(kAperturaSeccion + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INFORMES DE RECEPCION</B>") +
              kTablaAbierta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>FECHA</TD>") +
              QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
              QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>"));
    });
    Filas(rs, [&] {
        const QString tc = TextoCampo(R(rs), QStringLiteral("TC"));
        const QString id = TextoCampo(R(rs), QStringLiteral("IDCOMPROBANTE"));
        // IDCOMPROBANTE is split as 4 branch, 8 number and 1 letter characters: "000100000012A"
        // gives "0001", "00000012" and "A"; a shorter id leaves the later pieces empty.
        const QString dir = DireccionComprobante(tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1));
        Linea(QStringLiteral("<TR VALIGN=TOP>") + kCelda + T(rs, QStringLiteral("FECHA")) + QStringLiteral("</TD>") +
              CeldaVinculo(dir, EscaparHtml(tc + QStringLiteral(" ") + id)) + QStringLiteral("</TR>"));
    });
    PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
}

// The statement comes as a function so that building it happens inside the step that opens it, and
// any error in building it is reported there as well.
void EscritorPagina::SeccionHistorial(const std::function<QString()>& sql, bool conComentario) {
    RecordsetPtr rs;
    if (!AbrirConFilas(rs, sql)) return;
    PasoControlado([&] { Linea(EncabezadoHistorial()); });
    Filas(rs, [&] {
        const QString celda = QStringLiteral("<TD CLASS=TableRowDetalle>");
        const QString fin = QStringLiteral("</TD>");
        // Without conComentario the cell is still written, empty, so each row keeps the five
        // columns of the heading.
        const QString comentario = conComentario ? T(rs, QStringLiteral("SYSTEMUSER")) : QString();
        Linea(QStringLiteral("<TR VALIGN=TOP>") + celda +
              AccionHistorial(TextoCampo(R(rs), QStringLiteral("TIPO_ACCION"))) + fin + celda + comentario + fin +
              celda + T(rs, QStringLiteral("FECHAHORA")) + fin + celda + T(rs, QStringLiteral("USUARIO")) + fin +
              celda + T(rs, QStringLiteral("PC")) + fin + QStringLiteral("</TR>"));
    });
    PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
}

// Reads only the current row of rs and does not move it.
void EscritorPagina::LineaUnidadNegocio(const RecordsetPtr& rs, const QString& cCodigo, const QString& cDescripcion) {
    PasoControlado([&] {
        Linea(QStringLiteral("<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  ") +
              T(rs, cCodigo) + QStringLiteral(" - ") + T(rs, cDescripcion) + QStringLiteral("</b></font>"));
    });
}

// There is no row test here: the heading is written even when rs is already at its end, and the
// walk starts from the row where rs stands.
void EscritorPagina::SeccionInsumos(RecordsetPtr& rs, const QString& unidad, const QString& importe) {
    PasoControlado([&] {
        Linea(kAperturaSeccion + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>") +
              kTablaAbierta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
              QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
              QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
              QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
              QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>"));
    });
    Filas(rs, [&] {
        Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") +
              TR(rs, QStringLiteral("IDARTICULO")) + QStringLiteral("</TD>") +
              QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + TR(rs, QStringLiteral("DESCRIPCION")) +
              QStringLiteral(" </TD>") + QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, unidad) +
              QStringLiteral("</TD>") + kCeldaDerecha + T(rs, QStringLiteral("CANTIDAD")) + QStringLiteral("</TD>") +
              kCeldaDerecha + T(rs, importe) + QStringLiteral("</TD>") + QStringLiteral("</TR>"));
    });
    PasoControlado([&] { Linea(QStringLiteral("</TABLE>")); });
}

// finTabla closes the page's open tables before the entry link; a caller with more tables open
// passes a longer closing.
void EscritorPagina::Cierre(const QString& direccionAsiento, const QString& finTabla) {
    PasoControlado([&] { Linea(finTabla); });
    PasoControlado([&] {
        Linea(QStringLiteral("<br> <HR NOSHADE> <A HREF=") + direccionAsiento +
              QStringLiteral("> [VER ASIENTO] <HR NOSHADE>"));
    });
    FinPagina();
}

// After this the file is closed, so the close at the end of Generar finds nothing to do.
void EscritorPagina::FinPagina() {
    PasoControlado([&] { Linea(QStringLiteral("</body></html>")); });
    CerrarArchivo();
}

}  // namespace lumbra::pagina
