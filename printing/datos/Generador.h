// Inner working of GeneraAuxiliarComprobantes: the state of one generation
// and its steps (not part of the module's interface).
#pragma once

#include "frame/RegistraError.h"
#include "library/base/ConversionVB.h"
#include "library/datos/clsDatos.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

namespace lumbra::impresion {

// The print data's step policy beside the frame's two (ControlErrores asks
// the operator, PasoSilencioso passes over in silence): it runs the
// statements of one step; a failure of any kind (read as the frame reads
// every error) is passed over and the next statement runs; the general
// failure (E_FAIL) stops the step: every later statement of the same step is
// skipped. Every failure passed over leaves its line in the error log under
// the step's routine name, so that a voucher printed or mailed without some
// of its rows leaves a trace.
class PasoHastaFallaGeneral {
public:
    explicit PasoHastaFallaGeneral(QString rutina = QStringLiteral("GeneraAuxiliarComprobantes"))
        : rutina_(std::move(rutina)) {}

    template <class F>
    bool operator()(F&& f) {
        if (abandonado_) return false;
        try {
            f();
            return true;
        } catch (...) {
            const ErrorLibreria e = ErrorDeExcepcion(std::current_exception());
            ultimoError_ = e.Descripcion;
            AnotarErrorLog(e, rutina_);
            if (EsFallaGeneral(e)) abandonado_ = true;
            return false;
        }
    }
    bool Abandonado() const { return abandonado_; }
    // The text of the last failure passed over.
    const QString& UltimoError() const { return ultimoError_; }
    static bool EsFallaGeneral(const ErrorLibreria& e);

private:
    QString rutina_;
    QString ultimoError_;
    bool abandonado_ = false;
};

// What the library's TextoSQL keeps of a text (control characters removed,
// "" when nothing printable), with its apostrophes kept single: texts are
// held plain and doubled only where they go into a statement.
QString Limpio(const QString& t);
// Whether the voucher type, blanks removed, is one of the codes (any case).
bool TipoEs(const QString& tipo, std::initializer_list<const char*> codigos);
// Columna10 to Columna15 of a supply or other-concept line, written alike:
// discount, taxes, the amount it is controlled by, and the quantity in units
// with the base unit and its equivalence. `campo` reads a field of the line
// as text. Each value is built as a step of `p`.
void AgregaColumnasDescuentoYUnidad(PasoHastaFallaGeneral& p, const std::function<QString(const char*)>& campo);

class Generador {
public:
    explicit Generador(clsDatos& d) : datos(d) {}

    clsDatos& datos;

    // The call.
    QString tc;  // as the generator holds it (fitted to 4, or looked up)
    QString filtroTarea;
    qint16 filasTitulo = 3;
    bool noMostrarImportesOT = false;
    QString modoLogo = QStringLiteral("NO");

    // The current voucher.
    RecordsetPtr rsCpte;
    QString sucursal, numero, letra, complemento;
    QString whereComprobante;
    QString importeEnLetras;
    QString monedaQR, cae, codCpteAfip;
    bool esFCE = false;

    // Working texts of the sections.
    QString titulo;
    QString lotesComprobante, lotesLinea, textoLoteCelda;

    // The first print row of the generation that could not be written (or
    // the QR image of an electronic voucher that could not be made), said
    // for the caller; empty while every row went in.
    QString falla;

    // Runs a statement on the print rows: its texts go in as a text column
    // keeps them (TextoGuardable, the statement's one door to the database).
    // A rejection is passed over by the generation, but the database's
    // first error goes to the error log under `rutina` and, as the row is
    // missing, into `falla`. True when the statement went through.
    bool Ejecutar(const QString& sql, const QString& rutina);
    // A print row written through a recordset (a cell set and saved), as a
    // step of `p`: a failure goes into `falla`. Cells take their texts
    // through Poner.
    template <class F>
    bool Escribir(PasoHastaFallaGeneral& p, F&& f) {
        const bool hecho = p(std::forward<F>(f));
        if (!hecho) AnotarFalla(p.UltimoError());
        return hecho;
    }
    static void Poner(Campo campo, const QString& texto) { campo.SetValue(TextoGuardable(texto)); }
    // `falla` for a print row of the current voucher (or, before the first
    // voucher, the workstation's old rows) that could not be written.
    void AnotarFalla(const QString& motivo);

    QString IdComprobante() const { return sucursal + numero + letra; }
    QString TipoAjustado() const;  // FormatoCodigo(tc, 4)
    // The key values of a fixed insert: 'clave','tc','id','complement'
    QString ValoresClave() const;
    // Condition of the voucher's rows for this workstation (closing updates).
    QString CondicionFilas() const;

    // Steps, in the order of a voucher.
    void CalcularImporteEnLetras();
    void CalcularDatosQR();
    std::optional<QString> LeerObservacion(PasoHastaFallaGeneral& p, const QString& tipo);
    void GeneraEncabezado();
    void GeneraQR();
    void GeneraTareasDiarios();
    void GeneraInsumos();
    void GeneraInsumosPendientesNP();
    void GeneraOtrosConceptos();
    void GeneraPieDePagina();
    void GeneraImporteEnLetras();
    void ActualizaEncabezado();

    // Shared by the section steps.
    void GeneraTituloSeccion();
    // A new row of AUX_MV_CPTE in ParesCampoValor: the pair list emptied,
    // then the workstation, voucher and complement keys and the row type
    // `tipo` (a bare code such as IN).
    void EmpiezaFila(const char* tipo);
    // The row held in ParesCampoValor inserted under `rutina`, each half (the
    // statement built, then run) a step of `p`; the pair list is left empty.
    // Whether the statement went through, or nothing when its run raised.
    std::optional<bool> InsertaFila(PasoHastaFallaGeneral& p, const QString& rutina);
    // A field of the current row as text, read as a step of `p` (empty when
    // the step fails).
    QString TextoFila(PasoHastaFallaGeneral& p, Recordset& fila, const char* campo);

private:
    void EscribirFilaTarea(Recordset& rs, bool esDiario, PasoHastaFallaGeneral& p);
    void InsertarConTextoPorIdentidad(const QString& insercion, const QString& campo, const QString& texto,
                                      const QString& rutina);
    // The despatch records of the batch in textoLoteCelda (a step of the
    // caller's; the caller closes the set).
    RecordsetPtr AbrirDespacho();
    void AgregaDespachoLote();
    void GeneraLoteDespacho();
    void GeneraResumenLotes();
};

}  // namespace lumbra::impresion
