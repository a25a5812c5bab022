/*
 * Keeps a list of LineaCCosto records whose slot 0 is a blank placeholder pushed by NuevaLista, so
 * real lines run from index 1. Three scans fill the list: INSERT statements, one bar-separated
 * line, or stored MV_ASIENTOSCCOSTO rows. Every scan starts a new list and so discards the lines
 * of the one before. SCriptCCosto hands each line to a fresh FrmConfirmaCCosto, which loads the
 * split and writes the statements, while SCriptCCosto2 and LeeCCosto build theirs directly through
 * ArmaSentenciaCCosto. The global ContadorSecuenciaCC is shared with the dialog: SCriptCCosto sets
 * it before its loop and puts it back to 0 after, and ActualizaHayCuentasCC2 reads it for the
 * sequence placeholder.
 */
#include "accounting/ccosto/ClsCCosto.h"

#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

#include <memory>

namespace lumbra {

namespace {

// One separator serves both the column list and the value list given to PosicionColumna and
// ExtraerElemento.
const QString Coma = QStringLiteral(",");

// Number literal of a value for the statements.
QString LiteralNumero(const QString& texto) { return Datos().ValorSQL(texto, QStringLiteral("@")); }

// A single-precision percentage as the shortest text that reads back the same.
QString TextoPorcentaje(float p) { return QString::number(double(p), 'g', 7); }

// The values of the statement of a line, under the sequence `secuencia`.
ValoresSentenciaCCosto ValoresDeLinea(const LineaCCosto& l, const QString& secuencia) {
    // The code goes in trimmed, so the blanks AsignarCCosto padded it with never reach the
    // statement. The month is derived from the date, not taken from the line.
    ValoresSentenciaCCosto v;
    v.Periodo = l.Periodo;
    v.NumeroAsiento = l.NumeroAsiento;
    v.DebeHaber = l.DebeHaber;
    v.TipoReg = l.TipoReg;
    v.Moneda = l.Moneda;
    v.Fecha = l.Fecha;
    v.MesOperativo = QString::number(MesDeFecha(l.Fecha));
    v.Cuenta = l.Cuenta;
    v.Secuencia = secuencia;
    v.CCosto = Recortar(l.CCosto);
    v.Porcentaje = LiteralNumero(TextoPorcentaje(l.Porcentaje));
    v.Importe = LiteralNumero(l.Importe.Texto());
    return v;
}

// The element of the value part at the position of a column, trimmed and
// without apostrophes.
QString ValorColumna(const QString& columnas, const QString& valores, const QString& nombre) {
    // PosicionColumna gives the index of `nombre` in the column list, and ExtraerElemento takes
    // the element at that index from the value list. The two lists must therefore line up element
    // for element.
    return ValorDeSentencia(ExtraerElemento(valores, PosicionColumna(columnas, nombre, Coma), Coma));
}

// The statements of one writer: last first, each followed by CR LF.
QString Invertidas(const QStringList& sentencias) {
    QString s;
    // Walks from the last index down to 0, so an empty list gives an empty string.
    for (qsizetype i = sentencias.size() - 1; i >= 0; --i) s += sentencias.at(i) + QStringLiteral("\r\n");
    return s;
}

}  // namespace

void LineaCCosto::AsignarCCosto(const QString& codigo) { CCosto = Utilidades().AlinearIzquierda(codigo, 4); }

bool CuentaUsaCCosto(const QString& cuenta) {
    clsDatos& d = Datos();
    // Both lookups always run.
    const bool propias = d.LocalizarRegistro(QStringLiteral("MA_CUENTASCCOSTO"), cuenta, QStringLiteral("CODIGO"), 8);
    const bool plantilla = d.LocalizarRegistro(
        QStringLiteral("MA_CUENTAS"), cuenta, QStringLiteral("CODIGO"), 8,
        QStringLiteral("CODIGO='") + Apostrofes(cuenta) + QStringLiteral("' AND (NOT CC_DIST IS NULL OR CC_DIST<>'')"));
    return propias || plantilla;
}

// emplace destroys any earlier list and then pushes the placeholder, so CantidadLineas is 0 right
// after.
void ClsCCosto::NuevaLista() {
    lineas_.emplace();
    lineas_->push_back(LineaCCosto{});
}

std::vector<LineaCCosto>& ClsCCosto::Lista() {
    // Before the first scan the optional is empty, which raises a subscript error.
    if (!lineas_) LanzarErrorRuntime(ErrSubindice, QString(), QStringLiteral("ClsCCosto"));
    return *lineas_;
}

const LineaCCosto& ClsCCosto::Linea(int indice) const {
    // Only 1 to size-1 are valid. Index 0, the placeholder, is refused like any out-of-range
    // index.
    if (!lineas_ || indice < 1 || indice >= int(lineas_->size()))
        LanzarErrorRuntime(ErrSubindice, QString(), QStringLiteral("ClsCCosto"));
    return lineas_->at(size_t(indice));
}

bool ClsCCosto::HayCuentasCC(const QStringList& ListaDeSentencias) {
    NuevaLista();
    for (const QString& s : ListaDeSentencias) {
        // Any statement naming MV_ASIENTOS, in any case, is considered. The others are skipped.
        const qsizetype t = s.indexOf(QLatin1String("MV_ASIENTOS"), 0, Qt::CaseInsensitive);
        if (t < 0) continue;
        // 11 is the length of "MV_ASIENTOS", so the text starts right after the table name.
        QString columnas = s.mid(t + 11);
        const qsizetype par = columnas.indexOf(QLatin1Char('('));
        // The column list begins after the first '('. Without one, the text after the table name
        // is used as it is.
        if (par >= 0) columnas = columnas.mid(par + 1);
        if (!columnas.contains(QLatin1String("CUENTA"), Qt::CaseInsensitive)) continue;

        // VALUES is searched from the start of the whole statement, and 6 skips the word.
        const qsizetype v = s.indexOf(QLatin1String("VALUES"), 0, Qt::CaseInsensitive);
        if (v < 0) continue;
        QString valores = s.mid(v + 6);
        // The value list must open with "('", a quoted first value. Taking from ap+1 drops the
        // parenthesis and keeps the apostrophe, so "VALUES ('A', 5)" leaves "'A', 5)".
        const qsizetype ap = valores.indexOf(QLatin1String("('"));
        if (ap < 0) continue;
        valores = valores.mid(ap + 1);

        auto valor = [&](const char* nombre) { return ValorColumna(columnas, valores, QLatin1String(nombre)); };
        const QString cuenta = valor("CUENTA");
        // Each statement with an account costs two database lookups. Accounts without cost centres
        // leave no line.
        if (!CuentaUsaCCosto(cuenta)) continue;
        // Read once the line is kept: a quoted amount is read as the number
        // it holds, and one that holds none stops the scan with its message.
        const Moneda importe = ImporteDeSentencia(
            ExtraerElemento(valores, PosicionColumna(columnas, QStringLiteral("IMPORTE"), Coma), Coma));

        LineaCCosto l;
        l.Cuenta = cuenta;
        l.Importe = importe;
        // The names are looked up with the spellings the statements use, brackets included for
        // names with blanks.
        l.Periodo = valor("Periodo");
        l.NumeroAsiento = valor("[NUMERO ASIENTO]");
        l.DebeHaber = valor("[Debe-Haber]");
        l.TipoReg = valor("Tipo_Reg");
        l.Moneda = valor("Moneda");
        l.Fecha = valor("Fecha");
        l.TC = valor("TC");
        l.Sucursal = valor("Sucursal");
        l.Numero = valor("Numero");
        l.Letra = valor("Letra");
        l.Secuencia = valor("Secuencia");
        // Because of the placeholder, the first line kept lands at index 1.
        lineas_->push_back(l);
    }
    return CantidadLineas() > 0;
}

bool ClsCCosto::HayCuentasCC2(QString& LineaVariables, QObject*, QString CCostoActual) {
    NuevaLista();
    clsUtilidades& u = Utilidades();
    // A blank line answers false, but the list has already been reset.
    if (Recortar(LineaVariables).isEmpty()) return false;
    // Each call takes the text up to the next '|' and removes it and the bar. A missing bar raises
    // ArgumentoNoValido, so the line needs nine bar-ended fields.
    auto campo = [&LineaVariables]() {
        const qsizetype p = LineaVariables.indexOf(QLatin1Char('|'));
        if (p < 0) LanzarErrorRuntime(redaccion::ArgumentoNoValido, QString(), QStringLiteral("HayCuentasCC2"));
        const QString f = LineaVariables.left(p);
        LineaVariables = LineaVariables.mid(p + 1);
        return f;
    };
    const QString cuenta = campo();
    // When the account is refused, only the account has been consumed and the other fields stay in
    // LineaVariables.
    if (!CuentaUsaCCosto(cuenta)) return false;
    // The indices follow the field positions (the account is field 1), so f[0] and f[1] stay
    // empty.
    QString f[10];
    for (int i = 2; i <= 9; ++i) f[i] = campo();

    // Looks up SUBDIARIO for the voucher type in field 6. Four blanks stand in when none is found.
    QString tipoReg = Datos().BuscarValor(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), f[6],
                                          QStringLiteral("SUBDIARIO"), QStringLiteral("TC"), 8);
    if (Recortar(tipoReg).isEmpty()) tipoReg = QStringLiteral("    ");

    LineaCCosto l;
    l.Cuenta = Recortar(cuenta);
    l.Importe = u.ValorMoneda(f[2]);
    // The period comes from the global configuration, not from the line.
    l.Periodo = QString::number(ConfiguracionGlobal.PERIODO);
    if (CCostoActual.isEmpty()) {
        // Left as the placeholder that ActualizaHayCuentasCC2 later replaces with the real entry
        // number.
        l.NumeroAsiento = MarcaNumeroAsiento;
    } else {
        // The entry number of the first statement of the line's current script.
        const qsizetype cr = CCostoActual.indexOf(QLatin1Char('\r'), 1);
        if (cr < 0) {
            l.NumeroAsiento.clear();
        } else {
            const QString primera = CCostoActual.left(cr + 1);
            // The +1 makes the position 1-based, so p+16 points just past the 17 characters of
            // "MV_ASIENTOSCCOSTO". mid(1) then drops the '('. The same is done with VALUES below.
            const qsizetype p = primera.indexOf(QLatin1String("MV_ASIENTOSCCOSTO"), 0, Qt::CaseInsensitive) + 1;
            const QString columnas = Recortar(primera.mid(p + 16)).mid(1);
            const qsizetype v = columnas.indexOf(QLatin1String("VALUES"), 0, Qt::CaseInsensitive) + 1;
            const QString valores = Recortar(columnas.mid(v + 5)).mid(1);
            l.NumeroAsiento = ValorColumna(columnas, valores, QStringLiteral("[numero asiento]"));
        }
    }
    l.DebeHaber = f[3];
    l.TipoReg = tipoReg;
    // A blank currency becomes code 1 right-aligned in four characters.
    l.Moneda = Recortar(f[4]).isEmpty() ? QStringLiteral("   1") : u.FormatoCodigo(f[4], 4);
    l.Fecha = f[5];
    l.TC = f[6];
    l.Sucursal = f[7];
    l.Numero = f[8];
    l.Letra = f[9];
    // The sequence placeholder, filled later by ActualizaHayCuentasCC2.
    l.Secuencia = MarcaSecuencia;
    lineas_->push_back(l);
    return true;
}

QString ClsCCosto::SCriptCCosto(bool NumerarSecuencia, QString CCostoActual) {
    // 0 lets the dialog number its statements from 1 upward. -1 tells it to leave the counter
    // untouched.
    ContadorSecuenciaCC = NumerarSecuencia ? 0 : -1;
    QString resultado;
    const std::vector<LineaCCosto>& lista = Lista();
    for (size_t i = 1; i < lista.size(); ++i) {
        const LineaCCosto& l = lista[i];
        // A fresh dialog for every line.
        auto dialogo = std::make_unique<FrmConfirmaCCosto>();
        dialogo->Form_Load();
        dialogo->CargarCcostos(l.Cuenta, l.Importe, QString(), CCostoActual);
        // A line whose account loaded no distribution rows adds nothing.
        if (!dialogo->gHayCCostos) continue;
        dialogo->LblTitulo =
            l.TC + QStringLiteral(" ") + l.Sucursal + QStringLiteral("-") + l.Numero + QStringLiteral(" ") + l.Letra;
        // MostrarModal sets gCancelar before showing, so only an accept clears it. Without a
        // confirmation the line goes through as accepted.
        if (dialogo->Pideconfirmacion())
            dialogo->MostrarModal();
        else
            dialogo->gCancelar = false;
        // A cancel replaces everything built so far, the earlier lines' statements included, and
        // stops the loop.
        if (dialogo->gCancelar) {
            resultado = QStringLiteral("CANCELADO");
            break;
        }
        resultado += QStringLiteral("\r\n") + dialogo->SCriptCCosto(l.Periodo, l.NumeroAsiento, l.DebeHaber, l.TipoReg,
                                                                    l.Moneda, l.Fecha, l.Secuencia);
    }
    // Reached after a cancel too, so the counter is back at 0 either way.
    ContadorSecuenciaCC = 0;
    return resultado;
}

QString ClsCCosto::SCriptCCosto2() {
    const std::vector<LineaCCosto>& lista = Lista();
    QStringList sentencias;
    for (size_t i = 1; i < lista.size(); ++i) {
        const LineaCCosto& l = lista[i];
        // Lines lacking a code or a percentage above 0 are left out. Only lines from LeeCCosto
        // carry both.
        if (Recortar(l.CCosto).isEmpty() || !(l.Porcentaje > 0)) continue;
        // The sequence is the line's own index in the list, starting at 1.
        sentencias << ArmaSentenciaCCosto(ValoresDeLinea(l, QString::number(i)));
    }
    return Invertidas(sentencias);
}

QString ClsCCosto::ActualizaHayCuentasCC2(QString& sTmp, const QString& Asiento) {
    clsUtilidades& u = Utilidades();
    // The check runs only when the placeholder is present, since only then does Asiento go into
    // the text.
    if (sTmp.contains(MarcaNumeroAsiento, Qt::CaseInsensitive)) ComprobarValorDesnudo(Asiento, false);
    QString r = u.ReemplazarTexto(sTmp, MarcaNumeroAsiento, Asiento);
    // A counter of 0 or more gets a leading blank (3 gives " 3"). -1 stays "-1".
    const QString secuencia = ContadorSecuenciaCC >= 0 ? QStringLiteral(" ") + QString::number(ContadorSecuenciaCC)
                                                       : QString::number(ContadorSecuenciaCC);
    r = u.ReemplazarTexto(r, MarcaSecuencia, secuencia);
    sTmp = r;
    return r;
}

QString ClsCCosto::LeeCCosto(const QString& Periodo, const QString& Mes, const QString& Asiento, const QString& Cuenta,
                             const QString& Secuencia, const QString& TipoReg, const QString& TC, const QString& Suc,
                             const QString& Nro, const QString& letra, const QString& NewNroAsiento,
                             const QString& NewPeriodo, bool BuscaSinSecuencia) {
    clsDatos& d = Datos();
    clsUtilidades& u = Utilidades();
    NuevaLista();
    // The bare values must be numbers before any statement is built.
    ComprobarValorDesnudo(Mes, false);
    ComprobarValorDesnudo(Asiento, false);
    // The text ends inside the quote of the TIPO_REG value, so each use below must close it,
    // either with "' and Secuencia = " or with "' ".
    const QString base = QStringLiteral("Select * from MV_ASIENTOSCCOSTO  with(nolock)  WHERE ") +
                         QStringLiteral(" PERIODO = '") + Apostrofes(Periodo) + QStringLiteral("' AND ") +
                         QStringLiteral(" MES_OPERATIVO = ") + Mes + QStringLiteral(" AND ") +
                         QStringLiteral(" [NUMERO ASIENTO] = ") + Asiento + QStringLiteral(" AND ") +
                         QStringLiteral(" CUENTA = '") + Apostrofes(Cuenta) + QStringLiteral("' AND ") +
                         QStringLiteral(" TIPO_REG = '") + Apostrofes(TipoReg);

    // A missing or Null field raises ErrUsoDeNull instead of passing an empty value on.
    auto nulo = [](Recordset& rs, const char* nombre) {
        const QVariant v = rs.Fields(nombre).Value();
        if (!v.isValid() || v.isNull()) LanzarErrorRuntime(ErrUsoDeNull, QString(), QStringLiteral("LeeCCosto"));
        return v;
    };
    auto copiar = [&](Recordset& rs) {
        QString resultado;
        while (!rs.Eof()) {
            LineaCCosto l;
            l.Cuenta = Recortar(Cuenta);
            l.AsignarCCosto(u.TextoCampo(rs.Fields("CCosto").Value()));
            // The stored percentage is parsed as a currency value and then narrowed to float.
            l.Porcentaje = float(u.ValorMoneda(u.ValorCampo(rs.Fields("Porcentaje").Value())).ToDouble());
            l.Importe = u.ValorMoneda(nulo(rs, "Importe"));
            // Read through `nulo` even when NewNroAsiento replaces it, so a Null stored number
            // still stops the copy.
            const QString numeroGuardado = u.TextoCampo(nulo(rs, "numero asiento"));
            l.Periodo = !NewPeriodo.isEmpty() ? NewPeriodo : u.TextoCampo(rs.Fields("Periodo").Value());
            l.NumeroAsiento = !NewNroAsiento.isEmpty() ? NewNroAsiento : numeroGuardado;
            l.DebeHaber = u.TextoCampo(rs.Fields("Debe-Haber").Value());
            l.TipoReg = u.TextoCampo(rs.Fields("Tipo_Reg").Value());
            l.Moneda = u.FormatoCodigo(u.TextoCampo(rs.Fields("Moneda").Value()), 4);
            l.Fecha = TextoFechaCorta(ValorFecha(nulo(rs, "fecha")).date());
            l.TC = TC;
            l.Sucursal = Suc;
            l.Numero = Nro;
            l.Letra = letra;
            lineas_->push_back(l);
            // Each statement is put between CRs and carries the sequence placeholder in place of
            // the stored sequence.
            resultado +=
                QStringLiteral("\r") + ArmaSentenciaCCosto(ValoresDeLinea(l, MarcaSecuencia)) + QStringLiteral("\r");
            rs.MoveNext();
        }
        return resultado;
    };

    ComprobarValorDesnudo(Secuencia, false);
    // The first attempt matches the given sequence exactly.
    RecordsetPtr rs = d.AbrirRecordset(base + QStringLiteral("' and Secuencia = ") + Secuencia, 0, 1);
    if (!rs->Eof()) {
        const QString r = copiar(*rs);
        d.CerrarRecordset(rs);
        return r;
    }
    d.CerrarRecordset(rs);
    // Without the fallback, a line with no rows under that sequence gives an empty string and an
    // empty list.
    if (!BuscaSinSecuencia) return QString();
    // The fallback drops the sequence filter and copies every row of the line. It may still find
    // none and return an empty string.
    rs = d.AbrirRecordset(base + QStringLiteral("' "), 0, 1);
    const QString r = copiar(*rs);
    d.CerrarRecordset(rs);
    return r;
}

}  // namespace lumbra
