// Supply rows ("IN") of a voucher with their batch and despatch texts ("XX"
// rows) and the voucher's batch summary ("ZZ" row).
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "frame/SentenciasSQL.h"
#include "library/base/clsUtilidades.h"
#include "printing/datos/Generador.h"
#include "printing/impresion/SeriesLotes.h"

namespace lumbra::impresion {

namespace {

// a + a * alicuota / 100 on the exact amounts, rounded once to four
// decimals, a half to the even digit.
Moneda ConIva(Moneda a, Moneda alicuota) {
    // The product of the two scaled amounts goes into __int128 because two int64 ten-thousandths
    // can overflow int64 when multiplied. The divisor takes out both the percent and the rate's
    // own scale. For example, 100.0000 (1,000,000) at 21 (210,000) gives 210,000,000,000 /
    // 1,000,000 = 210,000, so the result is 121.0000.
    const __int128 producto = static_cast<__int128>(a.Diezmilesimos()) * alicuota.Diezmilesimos();
    const __int128 divisor = 1000000;  // 100 (percent) * 10000 (scale of alicuota)
    __int128 q = producto / divisor;
    __int128 r = producto % divisor;
    // C++ division truncates toward zero, so the remainder is made positive and the rounding step
    // moves away from zero in the product's sign. For example, 0.0003 at 50 gives 1,500,000, so q
    // = 1 and r = 500,000; that is an exact half with an odd q, so q becomes 2. A product of
    // -1,500,000 ends at -2.
    if (r < 0) r = -r;
    const bool negativo = producto < 0;
    if (2 * r > divisor || (2 * r == divisor && (q % 2) != 0)) q += negativo ? -1 : 1;
    return Moneda::DesdeDiezmilesimos(a.Diezmilesimos() + static_cast<std::int64_t>(q));
}
}  // namespace

void Generador::GeneraInsumos() {
    // The whole supply section, including its XX and ZZ rows, is skipped while filtroTarea holds
    // any text.
    if (!filtroTarea.isEmpty()) return;
    const QString rutina = QStringLiteral("GeneraInsumos");
    PasoHastaFallaGeneral p(rutina);
    clsUtilidades& u = Utilidades();
    // This is the voucher-wide batch text. Each line appends to it at the foot of the loop, and
    // after the loop it decides whether a ZZ row is written, so it must start empty for each
    // voucher.
    lotesComprobante.clear();

    RecordsetPtr rs;
    p([&] {
        rs = datos.AbrirRecordset(
            QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + whereComprobante + QStringLiteral(" ORDER BY ID"), 0,
            1);
    });
    // A failed open returns before the close below, since rs may not have been set.
    if (p.Abandonado()) return;
    // An empty result writes no title and no rows, leaves lotesComprobante empty and so writes no
    // ZZ row. The recordset is still closed below.
    if (rs && !rs->BOF()) {
        titulo = TipoEs(tc, {"PR", "OT"}) ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                          : QStringLiteral("Insumos - Materiales Utilizados - Productos");
        GeneraTituloSeccion();

        while (!p.Abandonado() && !rs->Eof()) {
            Recordset& l = *rs;
            // T reads each field's text through the step runner p, so a failing read is handled by
            // p instead of ending the loop by itself.
            auto T = [&](const char* campo) { return TextoFila(p, l, campo); };
            const QString idArticulo = T("IdArticulo");
            // The description as the line holds it: the literal doubles an
            // apostrophe, so "O'Ring" prints as such.
            const QString descripcion = Recortar(T("Descripcion"));
            EmpiezaFila("IN");
            AgregaParLiteral(QStringLiteral("Columna1"), LiteralSQL(Recortar(idArticulo)));
            // The order split per kitchen printer selects the rows of its
            // articles by this column.
            AgregaParLiteral(QStringLiteral("IDARTICULO"), LiteralSQL(Recortar(idArticulo)));
            AgregaParLiteral(QStringLiteral("Columna2"), LiteralSQL(descripcion));
            AgregaParLiteral(QStringLiteral("Columna3"), LiteralSQL(T("IdUnidad")));
            AgregaParLiteral(QStringLiteral("Columna4"), LiteralSQL(T("Cantidad")));

            // Proforma lines may print their price with the VAT added.
            QString precio = T("Importe"), total = T("Total");
            p([&] {
                // Each check returns early and leaves precio and total as the row holds them. VAT
                // is added only when RobaIvaProforma is SI, the line's TC is FP or NCFP, the
                // voucher's CondicionIva is 1, and Importe equals Importe_S_IVA with a rate above
                // zero. For example, 100 at 21 prints 121.
                if (Cfg(QStringLiteral("RobaIvaProforma")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) != 0)
                    return;
                if (!TipoEs(u.TextoCampo(l.Fields("TC")), {"FP", "NCFP"})) return;
                if (Recortar(u.TextoCampo(rsCpte->Fields("CondicionIva"))) != QLatin1String("1")) return;
                const Moneda importe = u.ValorMoneda(l.Fields("Importe").Value());
                const Moneda sinIva = u.ValorMoneda(l.Fields("Importe_S_IVA").Value());
                const Moneda alicuota = u.ValorMoneda(l.Fields("AlicIVA").Value());
                if (!(importe == sinIva && alicuota > Moneda(0))) return;
                precio = ConIva(importe, alicuota).Texto();
                total = ConIva(u.ValorMoneda(l.Fields("Total").Value()), alicuota).Texto();
            });
            // Each amount is formatted in its own step. A failing one leaves only its own column
            // as empty text.
            QString c5, c6, c7;
            p([&] { c5 = FmtMoneda(precio, -1, false); });
            p([&] { c6 = FmtMoneda(total, -1, false); });
            p([&] { c7 = FmtMoneda(T("Importe_S_IVA"), -1, false); });
            AgregaParLiteral(QStringLiteral("Columna5"), LiteralSQL(c5));
            AgregaParLiteral(QStringLiteral("Columna6"), LiteralSQL(c6));
            AgregaParLiteral(QStringLiteral("Columna7"), LiteralSQL(c7));

            // Batch and series texts.
            const QString nroLote = T("Nro_Lote");
            const QString nroSerie = T("Nro_Serie");
            QString numeros = nroLote;
            // Cuenta_Series_Lotes gets a separate variable, so nroLote keeps the row's text for
            // the nc case and for the fallback below.
            lotesLinea = impresion::Cuenta_Series_Lotes(numeros, nroSerie);
            // From here the two texts part. lotesLinea feeds the voucher summary, and
            // textoLoteCelda feeds Columna8 and the despatch lookups.
            textoLoteCelda = lotesLinea;
            // For nc vouchers the summary takes the raw lot number, with each character 0xFF
            // turned into '|'.
            if (TipoEs(tc, {"nc"})) lotesLinea = QString(nroLote).replace(QChar(0xFF), QLatin1Char('|'));
            // Each line adds at most 50 trimmed characters to the summary.
            if (Recortar(lotesLinea).size() > 50) lotesLinea = Recortar(lotesLinea).left(50);
            // Only a non-empty counted text is looked up in the despatches. Otherwise the cell
            // shows the raw lot number.
            if (!Recortar(textoLoteCelda).isEmpty())
                AgregaDespachoLote();
            else
                textoLoteCelda = nroLote;
            AgregaParLiteral(QStringLiteral("Columna8"), LiteralSQL(u.AlinearIzquierda(Recortar(textoLoteCelda), 50)));
            // A leading space separates the lines' texts, and the trim after the loop drops the
            // first one. For example, L1 and L2 give " L1 L2", which becomes "L1 L2".
            lotesComprobante += QLatin1Char(' ') + Recortar(lotesLinea);
            AgregaParLiteral(QStringLiteral("Columna9"),
                             LiteralSQL(Limpio(u.QuitarCaracter(nroSerie, QStringLiteral("|")))));

            AgregaColumnasDescuentoYUnidad(p, T);
            QString v;
            p([&] { v = datos.ValorSQL(u.ValorCampo(l.Fields("CANTIDAD_ORIGEN")), QStringLiteral("@")); });
            AgregaParLiteral(QStringLiteral("CANTIDAD_ORIGEN"), v);
            if (ConfiguracionGlobal.MADERERA) {
                // v is cleared before every step, so a failed read leaves an empty value and not
                // the previous column's.
                v.clear();
                p([&] { v = datos.ValorSQL(u.ValorCampo(l.Fields("Ud_Pr")), QStringLiteral("'")); });
                AgregaParLiteral(QStringLiteral("COLUMNA16"), v);
                v.clear();
                p([&] { v = datos.ValorSQL(u.ValorCampo(l.Fields("Importe_Ud")), QStringLiteral("@")); });
                AgregaParLiteral(QStringLiteral("COLUMNA17"), v);
            } else {
                v.clear();
                p([&] { v = datos.ValorSQL(u.ValorCampo(l.Fields("AlicIVA")), QStringLiteral("@")); });
                AgregaParLiteral(QStringLiteral("COLUMNA17"), v);
                AgregaParLiteral(QStringLiteral("Columna16"), LiteralSQL(u.AlinearIzquierda(descripcion, 50)));
                QString proveedor;
                p([&] {
                    // The supplier's article code is looked up in V_MA_ARTICULOS by idarticulo. It
                    // goes to PiedePagina, trimmed.
                    proveedor = datos.BuscarValor(QStringLiteral("V_MA_ARTICULOS"), idArticulo,
                                                  QStringLiteral("CodigoArtProveedor"), QStringLiteral("idarticulo"), 8,
                                                  QString(), true, false);
                });
                AgregaParLiteral(QStringLiteral("PiedePagina"), LiteralSQL(Recortar(proveedor)));
            }
            // An abandoned step drops the partly built row; it is not inserted.
            if (p.Abandonado()) break;

            // A rejected row is logged and said to the caller (`falla`),
            // who tells the operator once and prints nothing.
            InsertaFila(p, rutina);

            // A cell left as a lone "|" is cleared, so no XX row is written for it.
            if (Recortar(textoLoteCelda) == QLatin1String("|")) textoLoteCelda.clear();
            // The line's XX row is written after its IN row.
            if (!Recortar(textoLoteCelda).isEmpty()) GeneraLoteDespacho();

            // A failed MoveNext ends the loop, because without it Eof would never change.
            if (!p([&] { rs->MoveNext(); })) break;
        }
    }
    if (rs) datos.CerrarRecordset(rs);
    if (p.Abandonado()) return;

    lotesComprobante = Recortar(lotesComprobante);
    if (!lotesComprobante.isEmpty()) GeneraResumenLotes();
}

RecordsetPtr Generador::AbrirDespacho() {
    // The lookup uses textoLoteCelda as it stands at the time of the call, trimmed and with
    // apostrophes doubled, against the trimmed NroLote.
    return datos.AbrirRecordset(QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = '") +
                                    Apostrofes(Recortar(textoLoteCelda)) + QLatin1Char('\''),
                                0, 1);
}

void Generador::AgregaDespachoLote() {
    PasoHastaFallaGeneral p(QStringLiteral("AgregaDespachoLote"));
    clsUtilidades& u = Utilidades();
    p([&] {
        RecordsetPtr rs = AbrirDespacho();
        // When no despatch matches, textoLoteCelda is left untouched. For example, lot A12
        // controlled by X becomes "A12 /X/Orig.<date from Descripcion>".
        if (!rs->Eof()) {
            textoLoteCelda = Recortar(textoLoteCelda);
            const QString controlado = Recortar(u.TextoCampo(rs->Fields("ControladoPor")));
            const QString descripcion = u.TextoCampo(rs->Fields("Descripcion"));
            if (!controlado.isEmpty()) textoLoteCelda = Recortar(textoLoteCelda) + QStringLiteral(" /") + controlado;
            if (!Recortar(descripcion).isEmpty())
                textoLoteCelda =
                    Recortar(textoLoteCelda) + QStringLiteral("/Orig.") + Recortar(u.TextoFecha(descripcion));
            textoLoteCelda = Limpio(textoLoteCelda);
        }
        datos.CerrarRecordset(rs);
    });
}

void Generador::GeneraLoteDespacho() {
    const QString rutina = QStringLiteral("GeneraLoteDespacho");
    PasoHastaFallaGeneral p(rutina);
    clsUtilidades& u = Utilidades();
    p([&] {
        RecordsetPtr rs = AbrirDespacho();
        if (!rs->Eof()) {
            // Here ControladoPor is read as a date and Descripcion is appended as text after "
            // Orig.", after " - ".
            textoLoteCelda = textoLoteCelda + QStringLiteral(" - ") +
                             Recortar(u.TextoFecha(u.TextoCampo(rs->Fields("ControladoPor")))) +
                             QStringLiteral(" Orig.") + Recortar(u.TextoCampo(rs->Fields("Descripcion")));
            textoLoteCelda = Limpio(textoLoteCelda);
            // The same escaped text serves both the existence check and the insert. A repeated lot
            // text for the same key therefore adds no second XX row.
            const QString texto = Apostrofes(textoLoteCelda);
            const QString clave = Apostrofes(ClaveEquipo());
            // A rejected row is not put to the operator; the log keeps it.
            Ejecutar(
                QStringLiteral(
                    "if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from Aux_MV_Cpte where Usuario = '") +
                    clave + QStringLiteral("' and TC = '") + Apostrofes(tc) +
                    QStringLiteral("' and IdComprobante = '") + Apostrofes(IdComprobante()) +
                    QStringLiteral("' and IdComplemento = '") + Apostrofes(complemento) +
                    QStringLiteral("' and Tipo = 'XX' and SECCION = '") + texto + QStringLiteral("') ") +
                    QStringLiteral(
                        " INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES ('") +
                    clave + QStringLiteral("','") + Apostrofes(tc) + QStringLiteral("','") +
                    Apostrofes(IdComprobante()) + QStringLiteral("','") + Apostrofes(complemento) +
                    QStringLiteral("','XX','") + texto + QStringLiteral("')"),
                rutina);
        }
        datos.CerrarRecordset(rs);
    });
}

void Generador::GeneraResumenLotes() {
    const QString rutina = QStringLiteral("GeneraResumenLotes");
    PasoHastaFallaGeneral p(rutina);
    p([&] {
        // Unlike the XX rows, this insert makes no existence check first.
        Ejecutar(
            QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (") +
                ValoresClave() + QStringLiteral(",'ZZ','") + Apostrofes(lotesComprobante) + QStringLiteral("')"),
            rutina);
    });
}

}  // namespace lumbra::impresion
