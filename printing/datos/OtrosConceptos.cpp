// Other-concepts observation rows ("OC") of a voucher and the pending supplies
// of the order a delivery note was made from.
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/SentenciasSQL.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "printing/datos/Generador.h"

namespace lumbra::impresion {

void Generador::GeneraOtrosConceptos() {
    // Other concepts are skipped while filtroTarea holds any text.
    if (!filtroTarea.isEmpty()) return;
    const QString rutina = QStringLiteral("GeneraOtrosConceptos");
    PasoHastaFallaGeneral p(rutina);
    clsUtilidades& u = Utilidades();
    bool ignorarCeros = false;
    // If reading the setting fails, ignorarCeros stays false and zero amounts are printed.
    p([&] {
        ignorarCeros =
            Cfg(QStringLiteral("IgnoraImportesCeroEnOC")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });

    RecordsetPtr rs;
    p([&] {
        rs = datos.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + whereComprobante +
                                      QStringLiteral(" AND Tipo_Obs = 'OC' ") + QStringLiteral(" ORDER BY ID"),
                                  0, 1);
    });
    // A failed open, or a voucher with no OC rows, writes no title.
    if (p.Abandonado() || !rs || rs->Eof()) return;

    titulo = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");
    GeneraTituloSeccion();

    // An amount as a literal: '' for a zero amount when zeros are not shown.
    auto monto = [&](Recordset& l, const char* campo) {
        // r starts empty, so a failing read or format returns empty text for that column.
        QString r;
        p([&] {
            const QString texto = u.TextoCampo(l.Fields(campo));
            if (ignorarCeros && u.ValorMoneda(texto) == Moneda())
                r = QStringLiteral("''");
            else
                r = LiteralSQL(FmtMoneda(texto, -1, false));
        });
        return r;
    };

    while (!p.Abandonado() && !rs->Eof()) {
        Recordset& l = *rs;
        QString observacion, letra, cero, fecha, viaje;
        p([&] { observacion = Recortar(u.TextoCampo(l.Fields("Observacion"))); });
        // letra is only the last character of IdComprobante. When it is A, Columna6 shows the
        // amount without VAT; otherwise it shows Importe.
        p([&] { letra = u.TextoCampo(l.Fields("IdComprobante")).right(1); });
        // A single empty value serves Columns 3, 4, 5 and 8 of the row.
        p([&] { cero = LiteralSQL(datos.ValorSQL(QString(), QStringLiteral("@"))); });
        p([&] {
            // A date column: an engine that hands dates over as text still
            // writes the date literal.
            QVariant v = l.Fields("fechavj").Value();
            bool ok = false;
            // A Null date stays Null. A value ValorFecha cannot read is passed on unchanged.
            if (!l.Fields("fechavj").EsNulo()) {
                const QDateTime f = ValorFecha(v, &ok);
                if (ok) v = f;
            }
            fecha = datos.ValorSQL(v, QStringLiteral("'"));
        });
        p([&] { viaje = datos.ValorSQL(l.Fields("NroViaje").Value(), QStringLiteral("'")); });
        const bool letraA = letra.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;

        EmpiezaFila("OC");
        AgregaParLiteral(QStringLiteral("Columna1"), QStringLiteral("''"));
        AgregaParLiteral(QStringLiteral("Columna2"), LiteralSQL(observacion));
        AgregaParLiteral(QStringLiteral("Columna3"), cero);
        AgregaParLiteral(QStringLiteral("Columna4"), cero);
        AgregaParLiteral(QStringLiteral("Columna5"), cero);
        AgregaParLiteral(QStringLiteral("Columna6"), monto(l, letraA ? "Importe_S_IVA" : "Importe"));
        AgregaParLiteral(QStringLiteral("Columna7"), monto(l, "Importe_S_IVA"));
        AgregaParLiteral(QStringLiteral("Columna8"), cero);
        AgregaParLiteral(QStringLiteral("Columna12"), fecha);
        AgregaParLiteral(QStringLiteral("Columna13"), viaje);
        // An abandoned step drops the row before it is inserted.
        if (p.Abandonado()) break;

        InsertaFila(p, rutina);
        if (!p([&] { l.MoveNext(); })) break;
    }
    datos.CerrarRecordset(rs);
}

// Unlike the other sections, this one is not skipped by filtroTarea. It runs only when the voucher
// records a non-Null ComprobanteOrigen whose TcOrigen is NP.
void Generador::GeneraInsumosPendientesNP() {
    const QString rutina = QStringLiteral("GeneraInsumosPendientesNP");
    PasoHastaFallaGeneral p(rutina);
    clsUtilidades& u = Utilidades();
    bool sigue = false;
    QString origen;
    p([&] {
        if (rsCpte->Fields("ComprobanteOrigen").EsNulo()) return;
        if (!TipoEs(u.TextoCampo(rsCpte->Fields("TcOrigen")), {"NP"})) return;
        origen = TextoValor(rsCpte->Fields("ComprobanteOrigen").Value());
        sigue = true;
    });
    if (!sigue) return;

    RecordsetPtr rs;
    p([&] {
        rs =
            datos.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE ='") +
                                     Apostrofes(origen) + QStringLiteral("'  ORDER BY ID"),
                                 0, 1);
    });
    // A failed open or an order with no supplies writes no title.
    if (p.Abandonado() || !rs || rs->BOF()) return;

    titulo = QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparaci\u00F3n)");
    GeneraTituloSeccion();

    while (!p.Abandonado() && !rs->Eof()) {
        Recordset& l = *rs;
        auto T = [&](const char* campo) { return TextoFila(p, l, campo); };
        // Pending is decided per article of the order.
        bool pendiente = false;
        // A row is printed only if VT_V_MV_Insumos_NPPendiente holds its order and article. The
        // lookup is repeated for every row, so an article listed twice is checked twice.
        p([&] {
            const QString condicion = QStringLiteral(" TC = 'NP' AND IDCOMPROBANTE = '") +
                                      Apostrofes(TextoValor(l.Fields("IdComprobante").Value())) +
                                      QStringLiteral("' AND IDARTICULO = '") +
                                      Apostrofes(TextoValor(l.Fields("IdArticulo").Value())) + QStringLiteral("'");
            pendiente = datos.LocalizarRegistro(QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"),
                                                QStringLiteral("TC"), 8, condicion);
        });
        // A failed lookup ends the section, and the rows after it are not examined.
        if (p.Abandonado()) break;
        if (pendiente) {
            QString c5, c6, c7, cantidad;
            p([&] { c5 = FmtMoneda(T("Importe"), -1, false); });
            p([&] { c6 = FmtMoneda(T("Total"), -1, false); });
            p([&] { c7 = FmtMoneda(T("Importe_S_IVA"), -1, false); });
            p([&] { cantidad = datos.ValorSQL(u.ValorCampo(l.Fields("Cantidad")), QStringLiteral("@")); });

            EmpiezaFila("IN");
            AgregaParLiteral(QStringLiteral("Columna1"), LiteralSQL(Recortar(T("IdArticulo"))));
            AgregaParLiteral(QStringLiteral("Columna2"), LiteralSQL(Recortar(T("Descripcion"))));
            AgregaParLiteral(QStringLiteral("Columna3"), LiteralSQL(T("IdUnidad")));
            // The quantity column is fixed at '0', and the order's quantity goes to
            // CANTIDAD_ORIGEN.
            AgregaParLiteral(QStringLiteral("Columna4"), QStringLiteral("'0'"));
            AgregaParLiteral(QStringLiteral("Columna5"), LiteralSQL(c5));
            AgregaParLiteral(QStringLiteral("Columna6"), LiteralSQL(c6));
            AgregaParLiteral(QStringLiteral("Columna7"), LiteralSQL(c7));
            // Lot and series print with '|' removed. No despatch lookup is made, and no XX or ZZ
            // rows are written here.
            AgregaParLiteral(QStringLiteral("Columna8"),
                             LiteralSQL(Recortar(Limpio(u.QuitarCaracter(T("Nro_Lote"), QStringLiteral("|"))))));
            AgregaParLiteral(QStringLiteral("Columna9"),
                             LiteralSQL(Limpio(u.QuitarCaracter(T("Nro_Serie"), QStringLiteral("|")))));
            AgregaColumnasDescuentoYUnidad(p, T);
            AgregaParLiteral(QStringLiteral("CANTIDAD_ORIGEN"), cantidad);
            if (p.Abandonado()) break;

            InsertaFila(p, rutina);
        }
        // The cursor moves on for rows that are not pending too.
        if (!p([&] { l.MoveNext(); })) break;
    }
    datos.CerrarRecordset(rs);
}

}  // namespace lumbra::impresion
