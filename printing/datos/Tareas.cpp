// Task and work-diary rows ("TA") of a voucher.
#include "frame/ConectarBase.h"
#include "frame/Formato.h"
#include "frame/SentenciasSQL.h"
#include "library/base/clsUtilidades.h"
#include "library/reporte/TextoRtf.h"
#include "printing/datos/Generador.h"

namespace lumbra::impresion {

namespace {
const QString kCabezaRTF = QStringLiteral("{\\rtf1\\ansi\\deff0 ");
const QString kFinLinea = QStringLiteral("\r\n");

// A text as plain characters of a rich text: "\", "{" and "}" are the
// format's own and go escaped.
QString TextoRTF(const QString& t) {
    QString r;
    r.reserve(t.size());
    for (QChar c : t) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

// The additional text as it goes into the cell: a rich-text document of its
// own (a rich-text box's, as the suite stores it) goes in unchanged, a group
// inside the cell's document that the forms print as its text; any other
// text is plain characters.
QString AdicionalRTF(const QString& a) { return reporte::EsTextoRtf(a) ? a : TextoRTF(a); }
}  // namespace

void Generador::GeneraTareasDiarios() {
    const QString rutina = QStringLiteral("GeneraTareasDiarios");
    PasoHastaFallaGeneral p(rutina);
    const bool tareaPedida = !filtroTarea.isEmpty();
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + whereComprobante;
    if (tareaPedida) sql += QStringLiteral(" and idtarea = '") + Apostrofes(filtroTarea) + QLatin1Char('\'');
    sql += QStringLiteral(" ORDER BY ID ");

    RecordsetPtr rs;
    p([&] { rs = datos.AbrirRecordset(sql, 0, 1); });
    if (p.Abandonado()) return;
    const QString tituloTareas = TipoEs(tc, {"PR", "OT"}) ? QStringLiteral("Detalles de Tareas a Realizar")
                                                          : QStringLiteral("Detalles de Tareas Realizadas");
    if (rs && !rs->BOF()) {
        titulo = tituloTareas;
        GeneraTituloSeccion();
        while (!p.Abandonado() && !rs->Eof()) {
            EscribirFilaTarea(*rs, false, p);
            if (!p([&] { rs->MoveNext(); })) break;
        }
        datos.CerrarRecordset(rs);
        return;
    }
    if (rs) datos.CerrarRecordset(rs);
    if (!tareaPedida) return;

    // A single task without a line in the voucher: its work-diary entries.
    p([&] {
        rs = datos.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + whereComprobante +
                                      QStringLiteral(" and idtarea = '") + Apostrofes(filtroTarea) +
                                      QStringLiteral("' ORDER BY ID "),
                                  0, 1);
    });
    if (p.Abandonado()) return;
    titulo = tituloTareas;
    GeneraTituloSeccion();
    while (rs && !p.Abandonado() && !rs->Eof()) {
        EscribirFilaTarea(*rs, true, p);
        if (!p([&] { rs->MoveNext(); })) break;
    }
    if (rs) datos.CerrarRecordset(rs);
}

void Generador::EscribirFilaTarea(Recordset& rs, bool esDiario, PasoHastaFallaGeneral& p) {
    clsUtilidades& u = Utilidades();
    QString idTarea, d, a, tiempo, valorHora, total, valorSinIva;
    p([&] { idTarea = Recortar(u.TextoCampo(rs.Fields("IdTarea"))); });
    p([&] { d = Recortar(u.TextoCampo(rs.Fields("Descripcion"))); });
    p([&] { a = u.TextoCampo(rs.Fields(esDiario ? "Observaciones" : "descripcionadicional")); });
    p([&] {
        const QVariant minutos = u.ValorCampo(rs.Fields(esDiario ? "Minutos" : "Horas"));
        qint32 h = 0, r = 0;
        tiempo = FmtHoras(minutos, h, r, false);
    });
    // Work orders may hide their times when so configured.
    if (TipoEs(tc, {"OT"}) && noMostrarImportesOT) tiempo = QStringLiteral("      ");
    if (esDiario) {
        valorHora = total = valorSinIva = QStringLiteral("0");
    } else {
        p([&] { valorHora = FmtMoneda(u.TextoCampo(rs.Fields("ValorHora")), -1, false); });
        p([&] { total = FmtMoneda(u.TextoCampo(rs.Fields("Total")), -1, false); });
        p([&] { valorSinIva = FmtMoneda(u.TextoCampo(rs.Fields("valorHora_S_Iva")), -1, false); });
    }
    if (p.Abandonado()) return;

    // The description cell: the description alone, or a rich text with the
    // additional text on a second line. An additional text with an
    // apostrophe is set afterwards through a recordset. The description is
    // always plain text.
    const bool hayAdicional = !u.TextoSQL(Recortar(a)).isEmpty();
    const QString rtf = kCabezaRTF + TextoRTF(d) + kFinLinea + QLatin1Char(' ') + AdicionalRTF(a) + QLatin1Char('}');
    bool segundaEscritura = false;
    QString celda;
    if (!hayAdicional) {
        celda = LiteralSQL(d);
    } else if (ContieneApostrofe(a)) {
        celda = LiteralSQL(kCabezaRTF + TextoRTF(d) + kFinLinea + QStringLiteral(" }"));
        segundaEscritura = true;
    } else {
        celda = LiteralSQL(rtf);
    }

    EmpiezaFila("TA");
    AgregaParLiteral(QStringLiteral("Columna1"), LiteralSQL(idTarea));
    AgregaParLiteral(QStringLiteral("Columna2"), celda);
    AgregaParLiteral(QStringLiteral("Columna3"), QStringLiteral("' '"));
    AgregaParLiteral(QStringLiteral("Columna4"), LiteralSQL(tiempo));
    AgregaParLiteral(QStringLiteral("Columna5"), LiteralSQL(valorHora));
    AgregaParLiteral(QStringLiteral("Columna6"), LiteralSQL(total));
    AgregaParLiteral(QStringLiteral("Columna7"), LiteralSQL(valorSinIva));
    const bool hecho = InsertaFila(p, QStringLiteral("GeneraTareasDiarios")).value_or(false);
    if (!hecho || !segundaEscritura) return;

    // The row just inserted is the one of this task with the highest ID.
    const QString seleccion = QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE TC='") + Apostrofes(tc) +
                              QStringLiteral("' AND IDCOMPROBANTE='") + Apostrofes(IdComprobante()) +
                              QStringLiteral("' AND USUARIO='") + Apostrofes(ClaveEquipo()) +
                              QStringLiteral("' AND TIPO='TA' AND COLUMNA1='") + Apostrofes(idTarea) +
                              QLatin1Char('\'');
    long long ultimo = -1;
    Escribir(p, [&] {
        RecordsetPtr r = datos.AbrirRecordset(seleccion, 0, 1);
        for (; !r->Eof(); r->MoveNext()) ultimo = qMax(ultimo, r->Fields("ID").Value().toLongLong());
        datos.CerrarRecordset(r);
    });
    if (ultimo < 0) return;
    Escribir(p, [&] {
        RecordsetPtr r = datos.AbrirRecordset(seleccion, 2, 3);
        while (!r->Eof() && r->Fields("ID").Value().toLongLong() != ultimo) r->MoveNext();
        if (!r->Eof()) {
            Poner(r->Fields("COLUMNA2"), rtf);
            r->Update();
        }
        datos.CerrarRecordset(r);
    });
}

}  // namespace lumbra::impresion
