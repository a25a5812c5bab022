/*
 * Models a dialog that distributes one account's amount over cost centres in a five-column grid:
 * line, code, description, percentage and amount. Editing goes through a single cell editor,
 * txtEdit2, which is tied to the cell it opened on and checked before its text reaches the grid.
 * CargarCcostos fills the grid from a distribution template, the account's own rows,
 * per-business-unit rows or an existing script. Pideconfirmacion decides whether MostrarModal must
 * be shown, and SCriptCCosto turns the accepted rows into statements. Showing, hiding, focus,
 * scrolling and text widths are left to replaceable functions: the display function behind
 * Mostrador, and the callbacks AlOcultar, EnfocarEditor, Desplazar, EnviarTab and AnchoTexto.
 * errorCampo_ carries the outcome of the last check to every caller that reads it.
 */
#include "accounting/ccosto/FrmConfirmaCCosto.h"

#include "accounting/ccosto/SentenciaCCosto.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/TeclasVB.h"
#include "library/base/clsUtilidades.h"
#include "library/consulta/clsConsulta.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lumbra {

namespace {

// Mostrador() yields the stored display function, which EstablecerMostrarConfirmaCCosto replaces
// and MostrarModal calls.
LUMBRA_ESTADO_PROCESO(MostrarConfirmaCCosto, Mostrador, "dialogo de centros de costo")

const QString TituloAviso = QStringLiteral("Aviso al operador...");

// The dialog's failures go to the library's reporter with an OK box.
int ReportarAlOperador(const ErrorLibreria& e, const QString& rutina) {
    // The operator's answer is handed back as the handler's response.
    return Datos().ReportarError(e, EstiloAceptar, rutina);
}

// Runs the steps in order under the frame's error handler; a step answers
// false to end the run. A failure is put to the operator under `rutina`:
// retry repeats the step, ignore goes on with the next one, anything else
// leaves. Error numbers in `sinPreguntar` go on with the next step without
// asking. Returns false when a failure was not overcome by a retry (the
// operator went on past it, or left).
bool CorrerPasos(const std::vector<std::function<bool()>>& pasos, const QString& rutina,
                 std::initializer_list<long> sinPreguntar = {}) {
    bool limpio = true;
    ControlErrores h(rutina, [&](const ErrorLibreria& e, const QString& r) {
        // Listed error numbers are ignored without a report and without spoiling the result.
        if (std::find(sinPreguntar.begin(), sinPreguntar.end(), e.Numero) != sinPreguntar.end())
            return RespuestaIgnorar;
        const int respuesta = ReportarAlOperador(e, r);
        // Ignore and leave both count as not overcome; only a retry keeps the run clean.
        if (respuesta != RespuestaReintentar) limpio = false;
        return respuesta;
    });
    for (const auto& paso : pasos) {
        bool sigue = true;
        // The handler answers false when the operator chose to leave, which ends the run at once.
        if (!h([&] { sigue = paso(); })) return false;
        // A step that refused its input returns false after reporting it itself. That ends the run
        // but still counts as clean, so callers must record such refusals on their own.
        if (!sigue) return limpio;
    }
    return limpio;
}

Moneda Cien() { return Moneda(100); }

}  // namespace

// Returns the previous display function, so a caller can put it back.
MostrarConfirmaCCosto EstablecerMostrarConfirmaCCosto(MostrarConfirmaCCosto f) {
    return std::exchange(Mostrador(), std::move(f));
}

// These are the keys that end an edit in the cell editor.
bool EsTeclaAvance(int KeyCode) {
    return KeyCode == TeclaEnter || KeyCode == TeclaEscape || KeyCode == TeclaArriba || KeyCode == TeclaAbajo;
}

FrmConfirmaCCosto::FrmConfirmaCCosto() = default;
FrmConfirmaCCosto::~FrmConfirmaCCosto() = default;

int FrmConfirmaCCosto::Ancho(int equis) const {
    const QString x(equis, QLatin1Char('X'));
    // Without a host measure, each character counts 120, so Ancho(6) is 720.
    return AnchoTexto ? AnchoTexto(x) : 120 * equis;
}

// ---------------------------------------------------------------- dialog

void FrmConfirmaCCosto::Form_Load() {
    // Upper-cased, and an empty value becomes "0".
    ParametroAdicional = ParametroAdicional.toUpper();
    if (ParametroAdicional.isEmpty()) ParametroAdicional = QStringLiteral("0");
    // The grid is set up before the template list is read.
    inicializa();
    CargarTablasDist();
}

void FrmConfirmaCCosto::Form_Unload() {
    // Failures while closing or clearing are swallowed, so unloading always reaches its end.
    try {
        Datos().CerrarRecordset(rsTablaActiva_);
    } catch (...) {}
    try {
        FgCCosto.Clear();
    } catch (...) {}
    cboTablasDist.clear();
    cboTablasDistIndice = -1;
    Oculto = true;
}

// F2 accepts and F5 opens the cost-centre lookup.
void FrmConfirmaCCosto::Form_KeyDown(int KeyCode) {
    if (KeyCode == TeclaF2)
        cmdAceptar_Click();
    else if (KeyCode == TeclaF5)
        CmdConsultar_Click();
}

void FrmConfirmaCCosto::inicializa() {
    // An invalid-argument failure leaves without asking.
    ControlErrores h(QStringLiteral("Inicializa"), [](const ErrorLibreria& e, const QString& rutina) {
        return e.Numero == ErrArgumentoInvalido ? RespuestaCancelar : ReportarAlOperador(e, rutina);
    });
    h([&] {
        MSFLEX_InicializaCC();
        // Cleared only when the grid set-up ran to its end.
        errorCampo_ = false;
    });
}

void FrmConfirmaCCosto::MSFLEX_InicializaCC() {
    // An editor whose cell goes with the old rows has nothing to write into.
    txtEdit2.Visible = false;
    // -1 means no cell is tied to the editor.
    filaEditor_ = columnaEditor_ = -1;
    // A check result of the old rows must not let a text pass without being checked again.
    hayComprobado_ = false;
    FgCCosto.Clear();
    FgCCosto.SetCols(5);
    FgCCosto.SetFixedCols(0);
    // Only the header row remains, and it is fixed.
    FgCCosto.SetRows(1);
    FgCCosto.SetFixedRows(1);
    FgCCosto.SetTextMatrix(0, 0, QStringLiteral("L\u00ednea"));
    FgCCosto.SetTextMatrix(0, 1, QStringLiteral("C.Costo"));
    FgCCosto.SetTextMatrix(0, 2, QStringLiteral("Descripci\u00f3n"));
    FgCCosto.SetTextMatrix(0, 3, QStringLiteral("Porcentaje"));
    FgCCosto.SetTextMatrix(0, 4, QStringLiteral("Importe"));
    AnchosColumnas();
}

void FrmConfirmaCCosto::AnchosColumnas() {
    // Line, code and amount are sized for 6, 8 and 10 characters, and the percentage takes the
    // amount's width.
    FgCCosto.SetColWidth(0, Ancho(6));
    FgCCosto.SetColWidth(1, Ancho(8));
    FgCCosto.SetColWidth(4, Ancho(10));
    FgCCosto.SetColWidth(3, FgCCosto.ColWidth(4));
    // The description gets what remains of AnchoGrilla less 400, never below 0. At 120 per
    // character that is 720+960+1200+1200 = 4080, so a grid of 6000 gives 1520.
    const int resto =
        AnchoGrilla - FgCCosto.ColWidth(0) - FgCCosto.ColWidth(1) - FgCCosto.ColWidth(3) - FgCCosto.ColWidth(4) - 400;
    FgCCosto.SetColWidth(2, resto > 0 ? resto : 0);
}

void FrmConfirmaCCosto::MostrarModal() {
    // Set before showing, so any close other than an accept counts as a cancel, and so does having
    // no display function at all.
    gCancelar = true;
    Oculto = false;
    if (Mostrador()) Mostrador()(*this);
    Oculto = true;
}

void FrmConfirmaCCosto::cmdAceptar_Click() {
    // A value still in the editor is checked and kept first (F2 while typing).
    if (txtEdit2.Visible && !DarFocoGrilla()) return;
    // Every row is checked before the totals, and the first refusal ends the accept with the
    // dialog still open.
    if (!ValidarFilas()) return;
    Moneda porc;
    Moneda importe;
    if (Validato(porc, importe)) {
        gCancelar = false;
        Oculto = true;
        if (AlOcultar) AlOcultar();
        return;
    }
    // The totals are off: the message shows the expected and resulting totals, and the dialog
    // stays open for correction.
    const QString crlf = QStringLiteral("\r\n");
    const QString texto = QStringLiteral("LOS DATOS EST\u00c1N FUERA DE LOS L\u00cdMITES ESPERADOS!!!") + crlf + crlf +
                          QStringLiteral("Valores esperados:") + crlf + QStringLiteral("    Porcentaje = 100.000") +
                          crlf + QStringLiteral("    Importe = ") + FmtMoneda(lblImporte, -1, false) + crlf +
                          QStringLiteral("Valores resultantes:") + crlf + QStringLiteral("    Porcentaje = ") +
                          FmtMoneda(porc.Texto(), -1, false) + crlf + QStringLiteral("    Importe = ") +
                          FmtMoneda(importe.Texto(), -1, false) + crlf + crlf +
                          QStringLiteral("Por favor corrija los datos y vuelva a intentarlo.");
    MostrarMensaje(texto, EstiloCritico, QStringLiteral("ATENCI\u00d3N"));
}

void FrmConfirmaCCosto::CmdCancelar_Click() {
    gCancelar = true;
    Oculto = true;
    if (AlOcultar) AlOcultar();
}

bool FrmConfirmaCCosto::Validato(Moneda& Porc, Moneda& Importe) {
    clsUtilidades& u = Utilidades();
    // The sums are added onto whatever the caller passes in, and every caller shown passes zero.
    for (int r = 1; r < FgCCosto.Rows(); ++r) {
        Importe += u.ValorMoneda(FgCCosto.TextMatrix(r, 4));
        Porc += u.ValorMoneda(FgCCosto.TextMatrix(r, 3));
    }
    // The label text is formatted and parsed back, so the total compares at the grid's precision.
    const Moneda total = u.ValorMoneda(FmtMoneda(lblImporte, -1, false));
    if (Porc == Cien() && Importe == total) return true;
    // Otherwise only the amount is compared: a difference under 5000 ten-thousandths passes
    // whatever the percentages add to. With a total of 1000, rows summing 999.6 pass.
    Moneda diferencia = Importe - total;
    if (diferencia < Moneda()) diferencia = -diferencia;
    return diferencia < Moneda::DesdeDiezmilesimos(5000);
}

bool FrmConfirmaCCosto::ValidarCentrosCosto() {
    errorCampo_ = false;
    for (int r = 1; r < FgCCosto.Rows(); ++r) {
        // Moves the grid's current cell, and the checks run with full effect, so descriptions are
        // rewritten as they go.
        FgCCosto.SetRow(r);
        FgCCosto.SetCol(1);
        txtEdit2.Text = FgCCosto.TextMatrix(r, 1);
        TextPropiedades(txtEdit2, 1);
        CampoValida(txtEdit2);
        // Stops at the first refused code.
        if (errorCampo_) break;
    }
    return !errorCampo_;
}

bool FrmConfirmaCCosto::ValidarFilas() {
    // Every edited column of every row: the code as the whole-grid check does
    // it, the percentage and the amount checked as they stand (nothing is
    // recomputed or reformatted).
    errorCampo_ = false;
    for (int r = 1; r < FgCCosto.Rows() && !errorCampo_; ++r) {
        for (int c : {1, 3, 4}) {
            FgCCosto.SetRow(r);
            FgCCosto.SetCol(c);
            txtEdit2.Text = FgCCosto.TextMatrix(r, c);
            TextPropiedades(txtEdit2, c);
            // Percentage and amount are only checked. The code still runs its lookups and writes
            // the description.
            soloComprobar_ = c != 1;
            CampoValida(txtEdit2);
            // Reset at once, so later checks recompute again.
            soloComprobar_ = false;
            if (errorCampo_) break;
        }
    }
    return !errorCampo_;
}

// Checks against the grid's current row, not the editor's own row.
void FrmConfirmaCCosto::CampoValida(EditorCelda& Texto) { ValidarEn(Texto, FgCCosto.Row()); }

void FrmConfirmaCCosto::ValidarEn(EditorCelda& Texto, int fila) {
    errorCampo_ = false;
    clsUtilidades& u = Utilidades();
    const QString texto = Recortar(Texto.Text);
    const QString campo = Recortar(Texto.DataField).toUpper();
    // Reports the refusal and returns false, which ends the step run with errorCampo_ already set.
    auto falla = [this](const QString& mensaje) {
        errorCampo_ = true;
        MostrarMensaje(mensaje, EstiloCritico, TituloAviso);
        return false;
    };
    // Reads the label on each call, so it reflects the amount shown.
    auto total = [this, &u] { return u.ValorMoneda(lblImporte); };
    std::vector<std::function<bool()>> pasos;

    if (campo == QLatin1String("PORCENTAJE") || campo == QLatin1String("IMPORTE")) {
        const bool esPorcentaje = campo == QLatin1String("PORCENTAJE");
        // Returns false without reporting for an empty cell on a row with no code. That ends the
        // remaining steps with no error.
        pasos.push_back([&, esPorcentaje] {
            if (!texto.isEmpty()) return true;
            // An empty cell is allowed on a row without a cost centre.
            if (Recortar(FgCCosto.TextMatrix(fila, 1)).isEmpty()) return false;
            return falla(esPorcentaje ? QStringLiteral("Debe ingresar un porcentaje!!!")
                                      : QStringLiteral("Debe ingresar un importe!!!"));
        });
        pasos.push_back([&] {
            if (u.EsNumerico(texto)) return true;
            return falla(QStringLiteral("Debe ingresar un valor num\u00e9rico!!!"));
        });
        if (esPorcentaje) {
            pasos.push_back([&] {
                const Moneda p = u.ValorMoneda(texto);
                // Both 0 and 100 are accepted.
                if (p >= Moneda() && p <= Cien()) return true;
                return falla(QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!"));
            });
            if (!soloComprobar_)
                pasos.push_back([&] {
                    const Moneda p = u.ValorMoneda(texto);
                    // The amount is the total times the percentage over 100, so a total of 2500 at
                    // 40 gives 1000.
                    FgCCosto.SetTextMatrix(fila, 4, FmtMoneda((total() * p / Cien()).Texto(), -1, false));
                    return true;
                });
        } else {
            pasos.push_back([&] {
                // Zero passes; only negatives are refused.
                if (u.ValorMoneda(texto) >= Moneda()) return true;
                return falla(QStringLiteral("Debe ingresar un valor positivo!!!"));
            });
            pasos.push_back([&] {
                if (u.ValorMoneda(texto) <= total()) return true;
                return falla(QStringLiteral("El importe no puede ser mayor al importe total!!!"));
            });
            if (!soloComprobar_)
                pasos.push_back([&] {
                    const Moneda i = u.ValorMoneda(texto);
                    // The percentage is the amount times 100 over the total, so 250 of 1000 gives
                    // 25.
                    FgCCosto.SetTextMatrix(fila, 3, FmtMoneda((i * Cien() / total()).Texto(), -1, false));
                    return true;
                });
        }
        if (!soloComprobar_)
            pasos.push_back([&] {
                // The editor text is rewritten in the grid's format, so the cell receives the
                // formatted value.
                Texto.Text = FmtMoneda(texto, -1, false);
                return true;
            });
    } else if (campo == QLatin1String("CCOSTO")) {
        pasos.push_back([&] {
            // An empty code passes only while the row's amount cell is empty as well.
            if (!texto.isEmpty() || Recortar(FgCCosto.TextMatrix(fila, 4)).isEmpty()) return true;
            return falla(QStringLiteral("Debe ingresar un Centro de Costo."));
        });
        pasos.push_back([&] {
            if (texto.isEmpty()) return true;
            if (Datos().LocalizarRegistro(QStringLiteral("TA_CCOSTO"), texto, QStringLiteral("CODIGO"), 8)) return true;
            return falla(QStringLiteral("El Centro de Costo ingresado es inexistente."));
        });
        pasos.push_back([&] {
            if (texto.isEmpty()) return true;
            // The description is written before the Titulo test, so a refused title centre still
            // leaves its description in the row.
            FgCCosto.SetTextMatrix(fila, 2,
                                   Datos().BuscarValor(QStringLiteral("TA_CCOSTO"), texto,
                                                       QStringLiteral("Descripcion"), QStringLiteral("CODIGO"), 8));
            RecordsetPtr rs = Datos().AbrirRecordsetParametros(
                QStringLiteral("SELECT Titulo FROM TA_CCOSTO WHERE CODIGO = ?"), QVariantList{texto});
            const bool titulo = !rs->Eof() && ValorBandera(rs->Fields("Titulo").Value());
            if (!titulo) return true;
            return falla(QStringLiteral("El centro de Costos es Titulo, seleccione otro!"));
        });
        pasos.push_back([&] {
            for (int r = 1; r < FgCCosto.Rows(); ++r) {
                if (r == fila) continue;
                // Other rows are compared trimmed and case-insensitively. The message names the
                // repeating row by its line column.
                if (Recortar(FgCCosto.TextMatrix(r, 1)).compare(texto, Qt::CaseInsensitive) == 0)
                    return falla(QStringLiteral("El Centro de Costo se repite en la l\u00ednea ") +
                                 FgCCosto.TextMatrix(r, 0));
            }
            return true;
        });
    }
    // A check that could not run to its end has not passed.
    if (!CorrerPasos(pasos, QStringLiteral("CAMPO_VALIDA"))) errorCampo_ = true;
}

void FrmConfirmaCCosto::CmdConsultar_Click() {
    // Only the code column sets the tag to "CCOSTO", so from the other columns F5 finds no lookup
    // and returns.
    if (txtEdit2.Tag.isEmpty()) return;
    QString resultado;
    if (txtEdit2.Tag == QLatin1String("CCOSTO")) {
        clsConsulta& c = Consulta();
        c.CampoClave = QStringLiteral("Codigo");
        c.Mostrar(QStringLiteral("SELECT Codigo, DESCRIPCION FROM Ta_Ccosto ORDER BY Codigo"), nullptr, QString(),
                  QString(), QString(), QString(), 1, QString());
        resultado = c.Resultado;
    }
    if (Recortar(resultado).isEmpty()) return;
    // The chosen centre belongs in the code column of the current row, from
    // whichever column of the row it was asked for (the line number and the
    // description keep the code column's set-up).
    if (!txtEdit2.Visible) {
        // With no data row current there is nowhere to put the choice.
        if (FgCCosto.Row() < FgCCosto.FixedRows() || FgCCosto.Row() >= FgCCosto.Rows()) return;
        if (FgCCosto.Col() != 1) CambiarCelda(FgCCosto.Row(), 1);
        // The move fails when leaving the current cell is refused, and then the choice is dropped.
        if (FgCCosto.Col() != 1) return;
        AbrirEditor();
    } else if (ColumnaEditor() != 1) {
        return;
    }
    // The choice is typed into the editor and sent through key code 13 (Enter). It is checked and
    // moved on from exactly as if the user had entered it.
    txtEdit2.Text = Recortar(resultado);
    txtEdit2_GotFocus();
    if (EnfocarEditor) EnfocarEditor();
    txtEdit2_KeyDown(13);
}

void FrmConfirmaCCosto::CargarTablasDist() {
    cboTablasDist.clear();
    cboTablasDistIndice = -1;
    // Index 0 is an empty entry standing for no template.
    cboTablasDist << QString();
    RecordsetPtr rs = Datos().AbrirRecordset(
        QStringLiteral(
            "SELECT CODIGO,NOMBRE,CONCEPTO FROM MA_CUENTAS_CCDIST GROUP BY CODIGO,NOMBRE,CONCEPTO ORDER BY CODIGO"),
        0, 1);
    while (!rs->Eof()) {
        // Each entry is built in the shape that CargarCcostos rebuilds to find the account's
        // template in this list.
        cboTablasDist << TextoCampo(*rs, "CODIGO") + QStringLiteral("    - ") + TextoCampo(*rs, "NOMBRE") +
                             QStringLiteral(" - ") + TextoCampo(*rs, "CONCEPTO");
        rs->MoveNext();
    }
    Datos().CerrarRecordset(rs);
}

void FrmConfirmaCCosto::SeleccionarTablaDist(int indice) {
    cboTablasDistIndice = indice;
    cboTablasDist_Click();
}

void FrmConfirmaCCosto::cboTablasDist_Click() {
    QString codigo;
    // Only the first four characters are the code. Index 0 or an index out of range gives an empty
    // code.
    if (cboTablasDistIndice >= 0 && cboTablasDistIndice < cboTablasDist.size())
        codigo = cboTablasDist.at(cboTablasDistIndice).left(4);
    // Resetting the grid also closes the editor, since its cell goes with the old rows.
    MSFLEX_InicializaCC();
    clsUtilidades& u = Utilidades();
    RecordsetPtr rs =
        Datos().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS_CCDIST  with(nolock)  WHERE CODIGO='") +
                                   Apostrofes(codigo) + QStringLiteral("'"),
                               0, 1);
    int i = 1;
    while (!rs->Eof()) {
        const QString ccosto = TextoCampo(*rs, "CCosto");
        const Moneda porcentaje = u.ValorMoneda(rs->Fields("Porcentaje").Value());
        // Rows are numbered from 1. Each amount is the label total times the row percentage over
        // 100.
        AgregarFila(QString::number(i), Recortar(ccosto), DescripcionCCosto(ccosto), Recortar(porcentaje.Texto()),
                    FmtMoneda((u.ValorMoneda(lblImporte) * porcentaje / Cien()).Texto(), -1, false));
        ++i;
        rs->MoveNext();
    }
    Datos().CerrarRecordset(rs);
    // The set-up left the current cell on the header row; the cursor the
    // user sees stands on the picked rows, and so does what is typed next.
    if (FgCCosto.Row() < FgCCosto.FixedRows() && FgCCosto.Rows() > FgCCosto.FixedRows())
        FgCCosto.SetRow(FgCCosto.FixedRows());
}

QString FrmConfirmaCCosto::SCriptCCosto(const QString& Periodo, const QString& NumeroAsiento, const QString& DH,
                                        const QString& TipoReg, const QString& Moneda, const QString& fecha,
                                        const QString& Secuencia) {
    clsUtilidades& u = Utilidades();
    const AsientoCCosto asiento{Periodo, NumeroAsiento, DH, TipoReg, Moneda, fecha};
    QStringList sentencias;
    for (int r = 1; r < FgCCosto.Rows(); ++r) {
        const QString ccosto = Recortar(FgCCosto.TextMatrix(r, 1));
        // Rows without a code, or without a percentage above 0, write nothing.
        if (!(u.ValorMoneda(Recortar(FgCCosto.TextMatrix(r, 3))) > lumbra::Moneda()) || ccosto.isEmpty()) continue;
        // The counter runs across every dialog of one ClsCCosto::SCriptCCosto run and is raised
        // before each statement, so the first statement counts 1. 32767 is the highest count, and
        // reaching it raises an overflow error. At -1 it is not touched.
        if (ContadorSecuenciaCC != -1) {
            if (ContadorSecuenciaCC == 32767) ErrorDesbordamiento(QStringLiteral("SCriptCCosto"));
            ++ContadorSecuenciaCC;
        }
        // The percentage and amount go in as the grid text through ValorSQL. The account is the
        // one CargarCcostos stored.
        sentencias << ArmaSentenciaCCosto({asiento, QString::number(MesDeFecha(fecha)), CuentaCC, Secuencia, ccosto,
                                           Datos().ValorSQL(FgCCosto.TextMatrix(r, 3), QStringLiteral("@")),
                                           Datos().ValorSQL(FgCCosto.TextMatrix(r, 4), QStringLiteral("@"))});
    }
    return ScriptDeSentencias(sentencias);
}

// ---------------------------------------------------------------- loading

void FrmConfirmaCCosto::PonerEtiquetas(const QString& Cuenta, Moneda Importe) {
    // The account code followed by its description.
    lblCuenta = Cuenta + QStringLiteral(" ") +
                Datos().BuscarValor(QStringLiteral("MA_CUENTAS"), Cuenta, QStringLiteral("Descripcion"),
                                    QStringLiteral("Codigo"), 8);
    // Kept as text and parsed back wherever a total is needed.
    lblImporte = Importe.Texto();
}

QString FrmConfirmaCCosto::DescripcionCCosto(const QString& codigo) {
    return Datos().BuscarValor(QStringLiteral("TA_CCOSTO"), codigo, QStringLiteral("DESCRIPCION"),
                               QStringLiteral("CODIGO"), 8);
}

void FrmConfirmaCCosto::AgregarFila(const QString& linea, const QString& ccosto, const QString& descripcion,
                                    const QString& porcentaje, const QString& importe) {
    // The row count before growing is the new row's index.
    const int f = FgCCosto.Rows();
    FgCCosto.SetRows(f + 1);
    FgCCosto.SetTextMatrix(f, 0, linea);
    FgCCosto.SetTextMatrix(f, 1, ccosto);
    FgCCosto.SetTextMatrix(f, 2, descripcion);
    FgCCosto.SetTextMatrix(f, 3, porcentaje);
    FgCCosto.SetTextMatrix(f, 4, importe);
}

bool FrmConfirmaCCosto::CargarCcostos(const QString& Cuenta, Moneda Importe, const QString& Dist,
                                      QString CCostoActual) {
    clsDatos& d = Datos();
    clsUtilidades& u = Utilidades();
    // Stored before any test, so Pideconfirmacion and SCriptCCosto see this account even when
    // loading fails.
    CuentaCC = Cuenta;
    gHayCCostos = false;
    if (u.EsVacio(Cuenta)) return false;
    // A script given by the caller replaces every table lookup and always answers true.
    // gHayCCostos is set only when the script yields rows.
    if (!CCostoActual.isEmpty()) {
        CargarDesdeScript(CCostoActual, Importe);
        return true;
    }

    QString plantilla;
    if (!Dist.isEmpty()) {
        // An explicit template code is right-aligned to four characters, and the account's CC_DIST
        // is not read.
        plantilla = u.FormatoCodigo(Dist, 4);
    } else {
        RecordsetPtr rs = d.AbrirRecordset(
            QStringLiteral("SELECT CC_DIST FROM MA_CUENTAS WHERE CODIGO='") + Apostrofes(Cuenta) + QStringLiteral("'"),
            0, 1);
        if (!rs->Eof()) {
            const QString cc = TextoCampo(*rs, "CC_DIST");
            if (!Recortar(cc).isEmpty()) plantilla = cc;
        }
        d.CerrarRecordset(rs);
    }

    QString fuente;
    if (!plantilla.isEmpty()) {
        fuente = QStringLiteral("SELECT * FROM MA_CUENTAS_CCDIST  with(nolock)  WHERE CODIGO = '") +
                 Apostrofes(plantilla) + QStringLiteral("'");
    } else {
        const QString cuenta = Apostrofes(Recortar(Cuenta));
        const QString propias = QStringLiteral("SELECT * FROM MA_CUENTASCCOSTO  with(nolock)  WHERE CODIGO = '") +
                                cuenta + QStringLiteral("'");
        const QString porUnidad =
            QStringLiteral("SELECT * FROM MA_CUENTASCCOSTO_UNEG  with(nolock)  WHERE CODIGO = '") + cuenta +
            QStringLiteral("' AND UNEGOCIO = '") +
            Apostrofes(u.FormatoCodigo(ConfiguracionGlobal.UnidadNegocioUsuario, 4)) + QStringLiteral("'");
        bool porUd = false;
        RecordsetPtr rs = d.AbrirRecordset(propias, 0, 1);
        // The flag comes from the account's first own row.
        if (!rs->Eof()) porUd = ValorBandera(rs->Fields("VARIABLEPORUD").Value());
        d.CerrarRecordset(rs);
        // Per-unit rows are used only when the flag is set and the user's business unit has rows.
        // Otherwise the account's own rows are used.
        if (porUd) {
            rs = d.AbrirRecordset(porUnidad, 0, 1);
            porUd = !rs->Eof();
            d.CerrarRecordset(rs);
        }
        fuente = porUd ? porUnidad : propias;
    }

    RecordsetPtr rs = d.AbrirRecordset(fuente, 0, 1);
    bool resultado = false;
    if (!rs->Eof()) {
        PonerEtiquetas(Cuenta, Importe);
        resultado = true;
        // Picking the combo entry fills the grid once through cboTablasDist_Click. The grid is
        // then rebuilt from this recordset, so only the combo choice remains of it.
        if (!plantilla.isEmpty()) {
            const QString entrada = TextoCampo(*rs, "CODIGO") + QStringLiteral("    - ") + TextoCampo(*rs, "NOMBRE") +
                                    QStringLiteral(" - ") + TextoCampo(*rs, "CONCEPTO");
            for (int i = 0; i < cboTablasDist.size(); ++i) {
                if (cboTablasDist.at(i).compare(entrada, Qt::CaseInsensitive) == 0) {
                    SeleccionarTablaDist(i);
                    break;
                }
            }
        }
        MSFLEX_InicializaCC();
        int i = 1;
        while (!rs->Eof()) {
            const Moneda porcentaje = u.ValorMoneda(rs->Fields("PORCENTAJE").Value());
            const QString ccosto = Recortar(TextoCampo(*rs, "CCOSTO"));
            AgregarFila(QString::number(i), ccosto, DescripcionCCosto(ccosto), FmtMoneda(porcentaje.Texto(), -1, false),
                        FmtMoneda((Importe * porcentaje / Cien()).Texto(), -1, false));
            // True only when at least one row was loaded.
            gHayCCostos = true;
            ++i;
            rs->MoveNext();
        }
    } else if (d.LocalizarRegistro(
                   QStringLiteral("MA_CUENTAS"), Cuenta, QStringLiteral("CODIGO"), 8,
                   QStringLiteral("CODIGO='") + Apostrofes(Cuenta) + QStringLiteral("' AND USACCOSTOS=1"))) {
        PonerEtiquetas(Cuenta, Importe);
        resultado = true;
    }
    d.CerrarRecordset(rs);
    return resultado;
}

void FrmConfirmaCCosto::CargarDesdeScript(const QString& script, Moneda Importe) {
    PonerEtiquetas(CuentaCC, Importe);
    MSFLEX_InicializaCC();
    // Lines after the first drop a leading LF, so both CR LF and CR alone separate the statements.
    const QStringList lineas = script.split(QLatin1Char('\r'));
    for (int n = 0; n < lineas.size(); ++n) {
        QString linea = lineas.at(n);
        if (n > 0 && linea.startsWith(QLatin1Char('\n'))) linea.remove(0, 1);
        if (Recortar(linea).isEmpty()) continue;
        // The 1-based position plus 16 points just past the 17 characters of "MV_ASIENTOSCCOSTO".
        // mid(1) then drops the '('.
        const qsizetype p = linea.indexOf(QLatin1String("MV_ASIENTOS"), 0, Qt::CaseInsensitive) + 1;  // 0: absent
        const QString columnas = Recortar(linea.mid(p + 16)).mid(1);
        const qsizetype v = columnas.indexOf(QLatin1String("VALUES"), 0, Qt::CaseInsensitive) + 1;
        const QString valores = Recortar(columnas.mid(v + 5)).mid(1);
        auto valor = [&](const QString& nombre) {
            return ValorDeSentencia(
                ExtraerElemento(valores, PosicionColumna(columnas, nombre, QStringLiteral(",")), QStringLiteral(",")));
        };
        const QString ccosto = valor(QStringLiteral("CCosto"));
        const QString porcentaje = valor(QStringLiteral("Porcentaje"));
        const Moneda pc = NumeroDeSentencia(porcentaje);
        // The line column gets the index in the split list, not a running count. LeeCCosto's
        // "\rS1\r\rS2\r" splits into "", S1, "", S2, "", numbered 1 and 3.
        AgregarFila(QString::number(n), ccosto, DescripcionCCosto(ccosto), FmtMoneda(pc.Texto(), -1, false),
                    FmtMoneda((Importe * pc / Cien()).Texto(), -1, false));
        gHayCCostos = true;
    }
}

// True means the dialog must be shown.
bool FrmConfirmaCCosto::Pideconfirmacion() {
    clsDatos& d = Datos();
    clsUtilidades& u = Utilidades();
    bool respuesta = true;
    QString plantilla;
    RecordsetPtr rs = d.AbrirRecordset(
        QStringLiteral("SELECT CC_DIST FROM MA_CUENTAS WHERE CODIGO='") + Apostrofes(CuentaCC) + QStringLiteral("'"), 0,
        1);
    if (!rs->Eof()) plantilla = TextoCampo(*rs, "CC_DIST");
    d.CerrarRecordset(rs);

    // With a template, only its PIDECONFIRMACION flag decides: an empty flag asks, and so does a
    // flag that is not set. The grid is not looked at.
    if (!Recortar(plantilla).isEmpty()) {
        rs = d.AbrirRecordset(QStringLiteral("SELECT PIDECONFIRMACION FROM MA_CUENTAS_CCDIST WHERE CODIGO='") +
                                  Apostrofes(plantilla) + QStringLiteral("'"),
                              0, 1);
        if (!rs->Eof() && !TextoCampo(*rs, "PIDECONFIRMACION").isEmpty())
            respuesta = !ValorBandera(rs->Fields("PIDECONFIRMACION").Value());
        d.CerrarRecordset(rs);
        return respuesta;
    }

    rs = d.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTASCCOSTO  with(nolock)  WHERE CODIGO = '") +
                              Apostrofes(Recortar(CuentaCC)) + QStringLiteral("'"),
                          0, 1);
    // A Null flag on the account's row keeps the answer at asking.
    if (!rs->Eof() && !rs->Fields("Pideconfirmacion").EsNulo())
        respuesta = !ValorBandera(rs->Fields("Pideconfirmacion").Value());
    d.CerrarRecordset(rs);
    if (respuesta) return true;

    // The sum is a whole number after every addition, a half to the even number.
    std::int64_t suma = 0;
    // Only rows with a code and a percentage above 0 count. 33.33, 33.33 and 33.34 round to 33, 66
    // and 99, so the user is asked. 50.5 and 49.5 give 50 and then 100.
    for (int r = 1; r < FgCCosto.Rows(); ++r) {
        if (Recortar(FgCCosto.TextMatrix(r, 1)).isEmpty()) continue;
        const Moneda p = u.ValorMoneda(Recortar(FgCCosto.TextMatrix(r, 3)));
        if (!(p > Moneda())) continue;
        suma = (Moneda(static_cast<long long>(suma)) + p).Entero();
    }
    // Besides a rounded sum other than 100, an invalid code or totals outside Validato's limits
    // also ask.
    if (suma != 100) return true;
    if (!ValidarCentrosCosto()) return true;
    Moneda porc;
    Moneda importe;
    // The dialog is skipped only when all three checks pass.
    return !Validato(porc, importe);
}

void FrmConfirmaCCosto::CargarCcostosEdit(Recordset& Rs) {
    // An empty recordset leaves the grid as it was. The recordset is not closed here.
    if (Rs.BOF() && Rs.Eof()) return;
    Rs.MoveFirst();
    // MoveFirst rewinds, so rows already read are loaded again.
    if (Rs.Eof()) return;
    clsUtilidades& u = Utilidades();
    MSFLEX_InicializaCC();
    int i = 1;
    while (!Rs.Eof()) {
        const Moneda porcentaje = u.ValorMoneda(Rs.Fields("PORCENTAJE").Value());
        const QString ccosto = Recortar(TextoCampo(Rs, "CCOSTO"));
        AgregarFila(QString::number(i), ccosto, DescripcionCCosto(ccosto), FmtMoneda(porcentaje.Texto(), -1, false),
                    FmtMoneda((u.ValorMoneda(lblImporte) * porcentaje / Cien()).Texto(), -1, false));
        ++i;
        Rs.MoveNext();
    }
}

void FrmConfirmaCCosto::AbrirRecordset(const QString& lTablaActiva) {
    // The name goes into the statement as an identifier: only a plain table
    // name (with the "@ADMIN_" marker or an owner prefix) is let through.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_@][A-Za-z0-9_@]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    // Failures, an unaccepted name included, are put to the operator.
    ControlErrores h(QStringLiteral("Abrir Recordser"), ReportarAlOperador);
    h([&] {
        if (!nombre.match(lTablaActiva).hasMatch()) LanzarErrorRuntime(redaccion::TablaNoValida, lTablaActiva);
        // An open table is closed before the next one is opened. Form_Unload closes the last.
        if (rsTablaActiva_) Datos().CerrarRecordset(rsTablaActiva_);
        rsTablaActiva_ = Datos().AbrirRecordset(
            QStringLiteral("SELECT TOP 1 * FROM ") + lTablaActiva + QStringLiteral(" with(nolock) "), 0, 1);
    });
}

// ---------------------------------------------------------------- cell editor

void FrmConfirmaCCosto::TextPropiedades(EditorCelda& Texto, int Columna) {
    // Only the editor named TxtEdit2, in any case, is set up. Any other is left as it stands.
    if (Recortar(Texto.Name).compare(QLatin1String("TxtEdit2"), Qt::CaseInsensitive) != 0) return;
    switch (Columna) {
        case 1:
            Texto.DataField = QStringLiteral("CCosto");
            // Codes are limited to four characters, and the tag enables the F5 lookup.
            Texto.MaxLength = 4;
            Texto.Tag = QStringLiteral("CCOSTO");
            break;
        case 3:
            Texto.DataField = QStringLiteral("Porcentaje");
            // No length limit, and the cleared tag turns F5 off.
            Texto.MaxLength = 0;
            Texto.Tag.clear();
            break;
        case 4:
            Texto.DataField = QStringLiteral("Importe");
            Texto.MaxLength = 0;
            Texto.Tag.clear();
            break;
        // Other columns keep the previous set-up.
        default: break;
    }
}

void FrmConfirmaCCosto::CambiarCelda(int fila, int columna) {
    // The current cell stays put when the editor's text is refused.
    if (!FgCCosto_LeaveCell()) return;
    FgCCosto.SetRow(fila);
    FgCCosto.SetCol(columna);
    FgCCosto_EnterCell();
}

int FrmConfirmaCCosto::FilaEditor() const {
    // While open, the editor answers for its own cell even if the grid's current cell moved.
    return txtEdit2.Visible && filaEditor_ >= 0 ? filaEditor_ : FgCCosto.Row();
}

int FrmConfirmaCCosto::ColumnaEditor() const {
    return txtEdit2.Visible && columnaEditor_ >= 0 ? columnaEditor_ : FgCCosto.Col();
}

void FrmConfirmaCCosto::AbrirEditor() {
    filaEditor_ = FgCCosto.Row();
    columnaEditor_ = FgCCosto.Col();
    filaAntes_.clear();
    // The snapshot of the row is what Esc restores. A fixed row gives an empty snapshot, and Esc
    // then restores nothing.
    if (filaEditor_ >= FgCCosto.FixedRows() && filaEditor_ < FgCCosto.Rows())
        for (int c = 0; c < FgCCosto.Cols(); ++c) filaAntes_ << FgCCosto.TextMatrix(filaEditor_, c);
    hayComprobado_ = false;
    textoComprobado_.clear();
    txtEdit2.Visible = true;
}

bool FrmConfirmaCCosto::ComprobarEditor() {
    TextPropiedades(txtEdit2, ColumnaEditor());
    ValidarEn(txtEdit2, FilaEditor());
    // The text that passed is remembered, so SoltarEditor can hand it over without checking it
    // again.
    hayComprobado_ = !errorCampo_;
    textoComprobado_ = txtEdit2.Text;
    return !errorCampo_;
}

void FrmConfirmaCCosto::PasarTextoACelda() {
    const int fila = FilaEditor();
    const int columna = ColumnaEditor();
    // The text is written only inside data rows and real columns, but the editor closes either
    // way.
    if (fila >= FgCCosto.FixedRows() && fila < FgCCosto.Rows() && columna >= 0 && columna < FgCCosto.Cols())
        FgCCosto.SetTextMatrix(fila, columna, txtEdit2.Text);
    txtEdit2.Visible = false;
    filaEditor_ = columnaEditor_ = -1;
    hayComprobado_ = false;
}

bool FrmConfirmaCCosto::SoltarEditor() {
    if (!txtEdit2.Visible) return true;
    // A text unchanged since it passed is not checked twice.
    if (!(hayComprobado_ && txtEdit2.Text == textoComprobado_) && !ComprobarEditor()) {
        // Refused: the editor keeps its text and takes the focus back.
        txtEdit2_GotFocus();
        return false;
    }
    PasarTextoACelda();
    return true;
}

bool FrmConfirmaCCosto::DarFocoGrilla() {
    // A refused value keeps the editor open with the focus.
    if (txtEdit2.Visible && txtEdit2.TieneFoco && !txtEdit2_Validate()) return false;
    if (txtEdit2.TieneFoco) txtEdit2_LostFocus();
    return FgCCosto_GotFocus();
}

void FrmConfirmaCCosto::MsflexGridEdt(int KeyAscii) {
    // The header row is never edited: with no distribution row current the
    // typed character is lost.
    if (FgCCosto.Row() < FgCCosto.FixedRows()) return;
    const int col = FgCCosto.Col();
    // The line and description columns are not editable. The keystroke only moves right and is
    // lost.
    if (col == 0 || col == 2) {
        CambiarCelda(FgCCosto.Row(), col + 1);
        return;
    }
    // A control character or a blank opens the editor on the cell's text with the caret at the end
    // (1000 is past any length). Any other character replaces the text.
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        txtEdit2.Text = FgCCosto.Text();
        txtEdit2.SelStart = 1000;
    } else {
        txtEdit2.Text = QString(QChar(KeyAscii));
        txtEdit2.SelStart = 1;
    }
    AbrirEditor();
    txtEdit2_GotFocus();
}

void FrmConfirmaCCosto::EditKeyCode(int KeyCode, int) {
    bool seguir = true;  // the grid took the editor's text
    std::vector<std::function<bool()>> pasos;
    switch (KeyCode) {
        case TeclaEnter:
            // A refused text stops the steps here and clears `seguir`, so nothing moves and
            // nothing scrolls.
            pasos.push_back([&] { return seguir = DarFocoGrilla(); });
            pasos.push_back([&] {
                const int col = FgCCosto.Col();
                // From the amount it goes to the next row. From the code it skips the description
                // to the percentage. Otherwise it goes one column right.
                if (col == 4)
                    SiguienteFila();
                else if (col == 1)
                    CambiarCelda(FgCCosto.Row(), 3);
                else if (col + 1 < FgCCosto.Cols())
                    CambiarCelda(FgCCosto.Row(), col + 1);
                return true;
            });
            break;
        case TeclaEscape:
            pasos.push_back([&] {
                // The edit is dropped whole: the row gets back every text it
                // had when the editor opened (a check may have written the
                // description, the percentage or the amount meanwhile).
                const int fila = FilaEditor();
                // Only cells that differ from the snapshot are written, and only when the snapshot
                // covers every column.
                if (txtEdit2.Visible && fila < FgCCosto.Rows() && filaAntes_.size() == FgCCosto.Cols())
                    for (int c = 0; c < FgCCosto.Cols(); ++c)
                        if (FgCCosto.TextMatrix(fila, c) != filaAntes_.at(c))
                            FgCCosto.SetTextMatrix(fila, c, filaAntes_.at(c));
                txtEdit2.Visible = false;
                filaEditor_ = columnaEditor_ = -1;
                hayComprobado_ = false;
                return true;
            });
            pasos.push_back([&] {
                if (txtEdit2.TieneFoco) txtEdit2_LostFocus();
                FgCCosto_GotFocus();
                return true;
            });
            break;
        case TeclaArriba:
            pasos.push_back([&] { return seguir = DarFocoGrilla(); });
            pasos.push_back([&] {
                // Never moves above the first data row.
                if (FgCCosto.Row() > FgCCosto.FixedRows()) CambiarCelda(FgCCosto.Row() - 1, FgCCosto.Col());
                return true;
            });
            break;
        case TeclaAbajo:
            pasos.push_back([&] { return seguir = DarFocoGrilla(); });
            pasos.push_back([&] {
                // Goes to the first column of the next row. On the last row nothing moves, whereas
                // Enter appends a row.
                if (FgCCosto.Row() < FgCCosto.Rows() - 1) CambiarCelda(FgCCosto.Row() + 1, 0);
                return true;
            });
            break;
        default: break;
    }
    // Invalid-argument failures go on without asking the operator.
    CorrerPasos(pasos, QStringLiteral("EditKeyCode"), {ErrArgumentoInvalido});
    // A refused text keeps the view as it is.
    if (!seguir) return;
    // Every key ends by keeping the current cell in sight.
    std::vector<std::function<bool()>> vista;
    vista.push_back([&] {
        if (Desplazar) Desplazar();
        return true;
    });
    CorrerPasos(vista, QStringLiteral("EditKeyCode"), {ErrArgumentoInvalido});
}

void FrmConfirmaCCosto::SiguienteFila() {
    if (FgCCosto.Row() < FgCCosto.Rows() - 1) {
        CambiarCelda(FgCCosto.Row() + 1, 1);
        return;
    }
    // On the last row a new one is appended, numbered by its index, and entered at the code
    // column.
    const int nueva = FgCCosto.Rows();
    FgCCosto.SetRows(nueva + 1);
    FgCCosto.SetTextMatrix(nueva, 0, QString::number(nueva));
    CambiarCelda(nueva, 1);
}

void FrmConfirmaCCosto::MsflexKey(int KeyCode) {
    std::vector<std::function<bool()>> pasos;
    if (KeyCode == TeclaSuprimir) {
        // Without a data row the run stops here.
        pasos.push_back([&] { return FgCCosto.Rows() >= 2; });
        pasos.push_back([&] {
            // Rows below the first are removed. The first data row is blanked in place, so the
            // grid keeps one data row.
            if (FgCCosto.Row() > 1)
                FgCCosto.RemoveItem(FgCCosto.Row());
            else
                for (int c = 0; c < FgCCosto.Cols(); ++c) FgCCosto.SetTextMatrix(1, c, QString());
            return true;
        });
    } else if (KeyCode == TeclaFin) {
        // End: a Tab keystroke moves the focus to the next control.
        pasos.push_back([&] {
            if (EnviarTab) EnviarTab();
            return true;
        });
    } else if (KeyCode == TeclaInsertar) {
        pasos.push_back([&] {
            // Appends a numbered row at the end and leaves the current cell where it was.
            const int nueva = FgCCosto.Rows();
            FgCCosto.SetRows(nueva + 1);
            FgCCosto.SetTextMatrix(nueva, 0, QString::number(nueva));
            return true;
        });
    }
    CorrerPasos(pasos, QStringLiteral("MSFlexGrid1_KeyDown"));
}

// An open editor keeps the set-up of its own cell; the grid's events set it
// up for the current column only while it is hidden.
void FrmConfirmaCCosto::FgCCosto_Click() { TextPropiedades(txtEdit2, ColumnaEditor()); }

void FrmConfirmaCCosto::FgCCosto_EnterCell() {
    TextPropiedades(txtEdit2, ColumnaEditor());
    // A hidden editor is emptied, so text from an earlier cell cannot carry over.
    if (!txtEdit2.Visible) txtEdit2.Text.clear();
}

// False keeps the grid on the current cell, with the editor open and focused.
bool FrmConfirmaCCosto::FgCCosto_LeaveCell() { return SoltarEditor(); }

bool FrmConfirmaCCosto::FgCCosto_GotFocus() { return SoltarEditor(); }

void FrmConfirmaCCosto::txtEdit2_GotFocus() {
    txtEdit2.TieneFoco = true;
    // Enables txtEdit2_Validate for this focus.
    txtEdit2.CausesValidation = true;
    TextPropiedades(txtEdit2, ColumnaEditor());
    txtEdit2.BackColor = 0xFFFF00;  // cyan (red 0, green 255, blue 255)
}

void FrmConfirmaCCosto::txtEdit2_LostFocus() {
    txtEdit2.TieneFoco = false;
    // White background and black text again.
    txtEdit2.BackColor = 0xFFFFFF;
    txtEdit2.ForeColor = 0;
}

void FrmConfirmaCCosto::txtEdit2_KeyDown(int KeyCode) {
    if (!EsTeclaAvance(KeyCode)) return;
    // Esc drops the edit: the text is not checked, so nothing is computed
    // from it and a refused text cannot hold the editor open.
    if (KeyCode == TeclaEscape) {
        EditKeyCode(KeyCode, 0);
        return;
    }
    // Enter, Up and Down check first. A refusal keeps the editor open and moves nothing.
    if (ComprobarEditor()) EditKeyCode(KeyCode, 0);
}

// Returns the character to insert, or 0 to drop it.
int FrmConfirmaCCosto::txtEdit2_KeyPress(int KeyAscii) {
    TextPropiedades(txtEdit2, ColumnaEditor());
    // In any column but the first, a comma or a point becomes the regional decimal separator, and
    // a second separator is dropped. With ',' as separator and "12,5" typed, a '.' is dropped.
    if (ColumnaEditor() > 0 && (KeyAscii == ',' || KeyAscii == '.')) {
        const QChar separador = Regional().SeparadorDecimal;
        if (Recortar(txtEdit2.Text).contains(separador)) return 0;
        return separador.unicode();
    }
    // Enter is handled in txtEdit2_KeyDown and is not inserted.
    if (KeyAscii == TeclaEnter) return 0;
    return KeyAscii;
}

bool FrmConfirmaCCosto::txtEdit2_Validate() {
    // With validation off the editor may be left freely.
    if (!txtEdit2.CausesValidation) return true;
    // A refused value does not leave the editor: it keeps the focus.
    return ComprobarEditor();
}

}  // namespace lumbra
