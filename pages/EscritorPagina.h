// What every page writer of the detail windows shares: the page file that
// stays open until the writer is left, the one error handler ("Generar")
// through which every step runs, the reading of record sets and values, the
// pieces of SQL text the pages build alike, and the sections that several
// pages write alike (company band, title, application lists, reception
// reports, action history, business unit, closing).
//
// Every line is written as the page format fixes it, Windows-1252 with CR LF;
// database text is HTML-escaped. The operator's answer to a failing step
// repeats it (4), goes on with the next one (5) or leaves the writer (any
// other); the page then stays as far as it was written.
#pragma once

#include "frame/RegistraError.h"
#include "library/base/ArchivoTexto.h"
#include "library/datos/clsDatos.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace lumbra::pagina {

// Leaving the writer: the operator chose to leave at a failing step.
struct Abandono {};

// ---- Values in statements -------------------------------------------------

// A code fitted to its key width, right-aligned (type, branch, letter 4;
// number 8).
QString Ajustado(const QString& v, int ancho);
bool EsNulo(const QVariant& v);
// A flag read from the database: Null counts as false.
bool MarcaActiva(const QVariant& v);
// A database number written bare into a statement: digits with "." as the
// decimal mark; any other text goes quoted, apostrophes doubled.
QString NumeroOTextoSQL(const QVariant& v);
// "columna = n" for a number, "columna is null" for a Null one (a bare "="
// with nothing after it would not be a statement).
QString IgualNumero(const QString& columna, const QVariant& v);
// The end of a statement narrowed to a sales complement, after an open
// quoted value: "' AND IDCOMPLEMENTO='n'", or "' AND IDCOMPLEMENTO IS NULL"
// for a Null complement.
QString CondicionComplemento(const QVariant& complemento);
// The type description of the title (the type as given, not fitted).
QString SqlTituloComprobante(const QString& iTC);
// What follows the columns of a voucher header statement: the sales header
// view (EsVenta) or the purchase one, joined to the contact and business-unit
// tables, narrowed to the voucher (type fitted to 4), up to its closing
// apostrophe.
QString DesdeCabeceraCpte(bool EsVenta, const QString& iTC, const QString& idComprobante);

// ---- Fixed pieces of the section markup ---------------------------------------

extern const QString kTablaAbierta;
extern const QString kAperturaSeccion;
extern const QString kCelda;
extern const QString kCeldaDerecha;
QString TituloAplicadosPor();
QString TituloQueAplican();
// A cell whose text links to `direccion`.
QString CeldaVinculo(const QString& direccion, const QString& texto);
// The action name of a history row: ALTA, BAJA, MODIFICACION or the stored
// code (escaped).
QString AccionHistorial(const QString& tipo);
// The head of the action-history section.
QString EncabezadoHistorial();

class EscritorPagina {
public:
    // `hoy` is the date the page shows.
    EscritorPagina(QString archivo, const QDate& hoy, FuncionReportar reportar);
    virtual ~EscritorPagina();
    Q_DISABLE_COPY(EscritorPagina)

    // Opens the page file (a step) and writes the page; the file is closed
    // when the writer is left, however it is left.
    void Generar();

protected:
    // The page after its file was opened.
    virtual void Cuerpo() = 0;

    // Runs a step under the page's ControlErrores (the operator is asked);
    // leaving abandons the page (throws Abandono).
    template <class F>
    void PasoControlado(F&& f) {
        if (!h_(std::forward<F>(f))) throw Abandono{};
    }
    // Walks a record set from where it stands: one step per row and one per
    // move.
    template <class F>
    void Filas(RecordsetPtr& rs, F&& fila) {
        for (;;) {
            bool fin = true;
            PasoControlado([&] { fin = R(rs).Eof(); });
            if (fin) break;
            PasoControlado(fila);
            PasoControlado([&] { R(rs).MoveNext(); });
        }
    }

    // One line of the page, ended by CR LF; a closed file or a failed write
    // raises.
    void Linea(const QString& s);
    // The last step: the file closed, a failed flush reported.
    void CerrarArchivo();

    static RecordsetPtr Abrir(const QString& sql);
    // Opens the statement `sql` gives into `rs` (a step; the statement is
    // built inside it) and tells whether it has a row (another step).
    bool AbrirConFilas(RecordsetPtr& rs, const std::function<QString()>& sql);
    bool AbrirConFilas(RecordsetPtr& rs, const QString& sql);
    static Recordset& R(const RecordsetPtr& rs);
    static QVariant C(const RecordsetPtr& rs, const QString& campo);
    // A value as the page writes it: its standard text, HTML-escaped. The
    // company database's real numbers are amounts, quantities and rates of
    // four decimals: one is written as that number (TextoImporte), so that
    // a floating-point residue of zero shows 0, never an exponent form.
    static QString T(const RecordsetPtr& rs, const QString& campo);
    // The same, without leading and trailing blanks.
    static QString TR(const RecordsetPtr& rs, const QString& campo);
    static bool HayFila(const RecordsetPtr& rs);

    const QDate& Hoy() const { return hoy_; }

    // The company band (NOMBRE and the date of the page).
    void BandaEmpresa();
    // The title: the type's description from `sql` when found, else the raw
    // type. With a description found, or when `siempreAbierta` holds, the
    // table is left open for the header block; otherwise it is closed on the
    // same line.
    void Titulo(const QString& sql, const QString& tc, const QString& suc, const QString& num, const QString& letra,
                bool siempreAbierta = false);
    // The heading line of an application list; `recibo` adds the RECIBO caption.
    static QString EncabezadoAplicacion(const QString& titulo, const QString& tc, const QString& suc,
                                        const QString& num, const QString& letra, bool recibo);
    // An application list in its short form: two link cells (type, id) and
    // the amount; the links carry `cuenta` when it is set.
    void AplicacionesCortas(const QString& sql, const QString& encabezado, const QString& cTC, const QString& cSuc,
                            const QString& cNum, const QString& cLetra, const QString& cId,
                            const std::optional<QString>& cuenta);
    // "INFORMES DE RECEPCION" read by `sql`.
    void SeccionRecepciones(const QString& sql);
    // "HISTORIAL DE ACCIONES" read by the statement `sql` gives (built
    // inside the step that opens it). Without `conComentario` the comment
    // cells stay empty (the statement reads no SYSTEMUSER).
    void SeccionHistorial(const std::function<QString()>& sql, bool conComentario = true);
    // The business-unit line of a record.
    void LineaUnidadNegocio(const RecordsetPtr& rs, const QString& cCodigo, const QString& cDescripcion);
    // "INSUMOS": code, description, unit, quantity and amount of each line of
    // `rs` from where it stands; `unidad` and `importe` name the columns of
    // the unit and of the amount.
    void SeccionInsumos(RecordsetPtr& rs, const QString& unidad, const QString& importe);
    // `finTabla`, the entry link to `direccionAsiento`, then FinPagina.
    void Cierre(const QString& direccionAsiento, const QString& finTabla = QStringLiteral("</TABLE>"));
    // "</body></html>" and the file closed.
    void FinPagina();

private:
    QString ruta_;
    QDate hoy_;
    ControlErrores h_;
    ArchivoTexto archivo_;
};

// A page about one voucher, named by its type, branch, number and letter as
// the caller gives them.
class EscritorComprobante : public EscritorPagina {
protected:
    EscritorComprobante(QString archivo, QString iTC, QString iSucursal, QString iNumero, QString iLetra,
                        const QDate& hoy, FuncionReportar reportar);

    // Branch, number and letter together: the voucher's id.
    QString Id() const { return suc_ + num_ + letra_; }
    // The voucher's title, its description read by `sql`.
    void TituloComprobante(const QString& sql, bool siempreAbierta = false) {
        Titulo(sql, tc_, suc_, num_, letra_, siempreAbierta);
    }

    const QString tc_, suc_, num_, letra_;
};

}  // namespace lumbra::pagina
