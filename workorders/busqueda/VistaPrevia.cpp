/*
 * Builds the HTML summary page for one grid row and writes it to a file that the pane shows, then
 * decides what the pane does when a link on that page is clicked. TextoVistaPrevia reads the row's
 * cells and runs lookups through a BuscadorVistaPrevia to build the page; VistaPrevia::Crear
 * writes it under a new name and keeps the invoice key and type it found. Vinculo later reads
 * those kept values and the same folder to route clicks. Every file written is added to a list
 * shared by the whole process, which BorrarVistasPrevias empties when the program ends.
 */
#include "workorders/busqueda/VistaPrevia.h"

#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "workorders/busqueda/Busqueda.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <cstdlib>

namespace lumbra {

namespace {

// The page files written by this process, removed at its end.
QStringList& Escritos() {
    // Shared by every VistaPrevia in the process. Crear adds each path once, and
    // BorrarVistasPrevias empties the list.
    static QStringList l;
    return l;
}

// The static flag makes the cleanup hooks be registered only on the first successful Crear. Both
// hooks are installed: the Qt post routine runs when the application object is destroyed, and
// atexit covers an exit without one. When the second hook runs, the list is already empty, so it
// removes nothing more.
void BorrarAlSalir() {
    static bool registrado = false;
    if (registrado) return;
    registrado = true;
    qAddPostRoutine(BorrarVistasPrevias);
    std::atexit(BorrarVistasPrevias);
}

// A key inside an href: characters other than letters and digits are
// percent-encoded, so that a blank letter at the end of the key stays part of
// the link.
QString ClaveEnlace(const QString& clave) {
    // The percent-encoded key is then HTML-escaped as well, because it sits inside a quoted href.
    // Vinculo gets the key back in decoded form through QUrl::toLocalFile.
    return EscaparTextoResumen(QString::fromLatin1(QUrl::toPercentEncoding(clave)));
}

bool EnBlanco(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

// Files that are already gone are passed over, since the result of QFile::remove is ignored.
void BorrarVistasPrevias() {
    for (const QString& f : std::as_const(Escritos())) QFile::remove(f);
    Escritos().clear();
}

QString BuscadorDatos::BuscarValor(const QString& tabla, const QString& valor, const QString& retorno,
                                   const QString& clave, const QString& condicion) {
    // Forwards the call to clsDatos::BuscarValor. The extra arguments (8, true, false) are always
    // the same for every lookup on the page.
    return datos_.BuscarValor(tabla, valor, retorno, clave, 8, condicion, true, false);
}

// Replaces one character at a time, so text that is already escaped is escaped again: "a&lt;"
// becomes "a&amp;lt;". The reserve call only covers the length when no character needs replacing.
QString EscaparTextoResumen(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        switch (c.unicode()) {
            case '&': r += QStringLiteral("&amp;"); break;
            case '<': r += QStringLiteral("&lt;"); break;
            case '>': r += QStringLiteral("&gt;"); break;
            case '"': r += QStringLiteral("&quot;"); break;
            case '\'': r += QStringLiteral("&#39;"); break;
            default: r += c;
        }
    }
    return r;
}

// Grid columns used: 0 and 1 are the creation and start dates, 2 is the work order, 3 to 5 are the
// header lines, 6 is the equipment code, and 7 to 18 hold the dates and day counts of each step.
// Every grid cell goes through col(), so it is HTML-escaped.
QString TextoVistaPrevia(const GrillaFlex& g, int fila, BuscadorVistaPrevia& buscar, QString* claveFactura,
                         QString* tipoFactura) {
    auto col = [&](int c) { return EscaparTextoResumen(g.TextMatrix(fila, c)); };
    const QString ot = g.TextMatrix(fila, 2);
    // This is the work order text prepared with EscaparComillas for use inside the quoted SQL
    // conditions. The raw `ot` is still the value passed to the lookups.
    const QString otSql = EscaparComillas(ot, 1);
    QString p;
    p += QStringLiteral(
        " <!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Transitional//EN' "
        "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd'>");
    p += QStringLiteral(" <html xmlns='http://www.w3.org/1999/xhtml'>");
    p += QStringLiteral(" <head>");
    p += QStringLiteral(" <meta http-equiv='Content-Language' content='es' />");
    p += QStringLiteral(" <meta http-equiv='Content-Type' content='text/html; charset=utf-8' />");
    p += QStringLiteral(" <title>Sin título 1</title>");
    p += QStringLiteral(" <style type='text/css'>");
    p += QStringLiteral(" .style1 {");
    p += QStringLiteral("     font-family: Tahoma;");
    p += QStringLiteral("     font-size:12px;");
    p += QStringLiteral(" }");
    p += QStringLiteral(" </style>");
    p += QStringLiteral(" </head>");
    p += QStringLiteral(" <body>");

    p += QStringLiteral("<p class='style1'><strong>Orden de Trabajo : <a href='ODT_") + ClaveEnlace(ot) +
         QStringLiteral("'> ") + col(2) + QStringLiteral("</a></strong><br />") + QStringLiteral(" ") + col(3) +
         QStringLiteral("<br />") + QStringLiteral(" ") + col(4) + QStringLiteral(" - ") + col(5) +
         QStringLiteral("</p>");
    p += QStringLiteral(" <p class='style1'>Fecha Creacion : ") + col(0) + QStringLiteral("<br />") +
         QStringLiteral(" Fecha Inicio : ") + col(1) + QStringLiteral("</p>");

    QString equipo;
    const QString codigoEquipo = g.TextMatrix(fila, 6);
    // A blank equipment code skips the model lookup and leaves the Equipo line empty. Otherwise
    // the line joins the trimmed code and the trimmed model with one space.
    if (!EnBlanco(codigoEquipo)) {
        const QString modelo = buscar.BuscarValor(QStringLiteral("V_MA_MANTENIMIENTOS"), codigoEquipo,
                                                  QStringLiteral("Modelo"), QStringLiteral("Codigo"), QString());
        equipo = codigoEquipo.trimmed() + QLatin1Char(' ') + modelo.trimmed();
    }
    p += QStringLiteral(" <p class='style1'> Equipo : ") + EscaparTextoResumen(equipo) + QStringLiteral("</p>");
    p += QStringLiteral(" <p class='style1'>Dias de creacion a inicio teorico : ") + col(7) + QStringLiteral("<br />") +
         QStringLiteral(" Fecha Ejecucion real de la OT : ") + col(8) + QStringLiteral("<br />") +
         QStringLiteral(" Dias Desvio : ") + col(9) + QStringLiteral("</p>");

    // The cost and sales budget lookups share this condition. Both search the voucher view for the
    // work order's own record and read a different field from it.
    const QString condicionOt = QStringLiteral(" TC='OT' AND IDCOMPROBANTE='") + otSql + QStringLiteral("'");
    const QString costo = buscar.BuscarValor(QStringLiteral("V_MV_CPTE"), ot, QStringLiteral("PRCOSTO"),
                                             QStringLiteral("IDCOMPROBANTE"), condicionOt);
    p += QStringLiteral(" <div style='background-color:#99CC00;'>");
    // A blank budget number shows the "not generated" text with dashes in place of the grid's date
    // and day cells for that step.
    if (!EnBlanco(costo)) {
        p += QStringLiteral("<a href='PRC_") + ClaveEnlace(costo) +
             QStringLiteral("'> <p class='style1'><strong>Presupuesto Costo : ") + EscaparTextoResumen(costo) +
             QStringLiteral("</strong></a><br />") + QStringLiteral(" Fecha Carga : ") + col(10) +
             QStringLiteral("<br />") + QStringLiteral(" Dias Ejecucion de OT a PR Costo : ") + col(11) +
             QStringLiteral("</p>");
    } else {
        p += QStringLiteral(" <p class='style1'><strong>Presupuesto Costo : Aun no se ha generado</strong><br />") +
             QStringLiteral(" Fecha Carga : -<br />") + QStringLiteral(" Dias Ejecucion de OT a PR Costo : -</p>");
    }
    p += QStringLiteral(" </div>");

    const QString venta = buscar.BuscarValor(QStringLiteral("V_MV_CPTE"), ot, QStringLiteral("PRVENTA"),
                                             QStringLiteral("IDCOMPROBANTE"), condicionOt);
    p += QStringLiteral(" <div style='background-color:#33CC33;'>");
    if (!EnBlanco(venta)) {
        p += QStringLiteral("<a href='PRV_") + ClaveEnlace(venta) +
             QStringLiteral("'> <p class='style1'><strong>Presupuesto Venta : ") + EscaparTextoResumen(venta) +
             QStringLiteral("</strong></a><br />") + QStringLiteral(" Fecha Carga : ") + col(12) +
             QStringLiteral("<br />") + QStringLiteral(" Dias Carga Pr Costo a Pr Venta : ") + col(13) +
             QStringLiteral("<br />") + QStringLiteral(" Fecha Aprobacion : ") + col(14) + QStringLiteral("<br />") +
             QStringLiteral(" Dias en Aprobar Pr Venta : ") + col(15) + QStringLiteral("</p>");
    } else {
        p += QStringLiteral(" <p class='style1'><strong>Presupuesto Venta : Aun no se ha generado </strong><br />") +
             QStringLiteral(" Fecha Carga : -<br />") + QStringLiteral(" Dias Carga Pr Costo a Pr Venta : -<br />") +
             QStringLiteral(" Fecha Aprobacion : -<br />") + QStringLiteral(" Dias en Aprobar Pr Venta : -</p>");
    }
    p += QStringLiteral(" </div>");

    // The invoice whose origin is the sales budget (looked up also without
    // one), with its own voucher type.
    const QString condicionFactura = QStringLiteral(" (TC='FC' OR TC='FP') AND TCORIGEN='PR' AND COMPROBANTEORIGEN='") +
                                     EscaparComillas(venta, 1) + QStringLiteral("'");
    // The invoice is looked up even when the sales budget is blank. In that case the condition
    // asks for an empty origin voucher.
    const QString factura = buscar.BuscarValor(QStringLiteral("V_MV_CPTE"), venta, QStringLiteral("IDCOMPROBANTE"),
                                               QStringLiteral("COMPROBANTEORIGEN"), condicionFactura);
    QString tipo;
    // The type is read only when an invoice was found. The second query adds the invoice's own
    // key, so the type belongs to that invoice and not to another FC or FP with the same origin.
    if (!EnBlanco(factura))
        tipo = buscar
                   .BuscarValor(QStringLiteral("V_MV_CPTE"), venta, QStringLiteral("TC"),
                                QStringLiteral("COMPROBANTEORIGEN"),
                                condicionFactura + QStringLiteral(" AND IDCOMPROBANTE='") +
                                    EscaparComillas(factura, 1) + QStringLiteral("'"))
                   .trimmed();
    // Both outputs are written on every call, even when blank. Crear keeps them only after the
    // file has been written.
    if (claveFactura) *claveFactura = factura;
    if (tipoFactura) *tipoFactura = tipo;
    p += QStringLiteral(" <div style='background-color:#FF6600'>");
    if (!EnBlanco(factura)) {
        p += QStringLiteral("<a href='FAC_") + ClaveEnlace(factura) +
             QStringLiteral("'> <p class='style1'><strong>Factura : ") + EscaparTextoResumen(factura) +
             QStringLiteral("</strong></a><br />") + QStringLiteral(" Fecha facturacion Pr Venta : ") + col(16) +
             QStringLiteral("<br />") + QStringLiteral(" Dias en Facturar Pr Venta : ") + col(17) +
             QStringLiteral("</p>");
    } else {
        p += QStringLiteral(" <p class='style1'><strong>Factura : Aun no se ha generado</strong><br />") +
             QStringLiteral(" Fecha facturacion Pr Venta : -<br />") +
             QStringLiteral(" Dias en Facturar Pr Venta : -</p>");
    }
    p += QStringLiteral(" </div>");

    p += QStringLiteral(" <div style='background-color:#3399FF'>");
    p +=
        QStringLiteral(" <p class='style1'>Dias en dar Pr Venta a Cliente&nbsp; : ") + col(18) + QStringLiteral("</p>");
    p += QStringLiteral(" </div>");
    p += QStringLiteral(" </body>");
    p += QStringLiteral(" </html>");
    return p;
}

// The parts are not zero-padded, so the name length varies. Two pages named within the same second
// share one name, and the second one replaces the first.
QString NombreVistaPrevia(const QString& carpeta, const QDateTime& m) {
    const QDate d = m.date();
    const QTime t = m.time();
    return carpeta + QStringLiteral("C%1%2%3%4%5%6.htm")
                         .arg(d.day())
                         .arg(d.month())
                         .arg(d.year())
                         .arg(t.hour())
                         .arg(t.minute())
                         .arg(t.second());
}

QString VistaPrevia::Carpeta() const {
    // An explicit folder gets a trailing slash from ConBarra, which NombreVistaPrevia needs.
    // Without one, the system temporary folder is used as returned.
    if (!carpeta_.isEmpty()) return Utilidades().ConBarra(carpeta_);
    return Sistema().CarpetaTemporal();
}

void VistaPrevia::NombrarNuevo(const QDateTime& momento) { archivo_ = NombreVistaPrevia(Carpeta(), momento); }

bool VistaPrevia::Crear(const GrillaFlex& g, int fila, BuscadorVistaPrevia& buscar, QString* error) {
    // When there is no data (the first data row starts blank), the call fails with an empty error
    // text, so the caller can tell it apart from a real error.
    if (g.Rows() < 2 || g.Cols() < 1 || EnBlanco(g.TextMatrix(1, 0))) {
        if (error) *error = QString();
        return false;
    }
    // Row 0 is the fixed header, and the page reads columns up to 18, so fewer than 19 columns
    // cannot give a summary.
    if (fila < 1 || fila >= g.Rows() || g.Cols() < 19) {
        if (error) *error = QStringLiteral("La fila no tiene resumen");
        return false;
    }
    QString clave, tipo;
    // The page, and so all its lookups, is built before the folder is checked. A lookup error is
    // raised before anything is named or written.
    const QString pagina = TextoVistaPrevia(g, fila, buscar, &clave, &tipo);
    if (Carpeta().isEmpty()) {
        if (error) *error = UltimoErrorCarpetaTrabajo();
        return false;
    }
    // A new name is taken from the current time for each page. `archivo_` changes even if the
    // write below then fails.
    NombrarNuevo();
    QFile f(archivo_);
    // The page is a single line, so a CRLF is appended. A failed open, write or flush reports the
    // file's own error text.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write((pagina + QStringLiteral("\r\n")).toUtf8()) < 0 || !f.flush()) {
        if (error) *error = f.errorString();
        return false;
    }
    f.close();
    claveFactura_ = clave;
    tipoFactura_ = tipo;
    BorrarAlSalir();
    if (!Escritos().contains(archivo_)) Escritos() << archivo_;
    return true;
}

RutaVinculo VistaPrevia::Vinculo(const QString& url) const {
    RutaVinculo r;
    // An empty URL or the blank page is allowed through, so the pane can be cleared.
    if (url.isEmpty() || url.trimmed().compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        r.Accion = AccionVinculo::Pasar;
        return r;
    }
    const QUrl u(url.trimmed());
    if (!u.isLocalFile()) return r;  // nothing outside the work folder
    const QFileInfo destino(u.toLocalFile());
    // The current page itself is allowed, so it can load. Comparing absolute paths makes a
    // relative and an absolute form of the same file match.
    if (!archivo_.isEmpty() && QFileInfo(archivo_).absoluteFilePath() == destino.absoluteFilePath()) {
        r.Accion = AccionVinculo::Pasar;
        return r;
    }
    // A voucher href has no folder, so it resolves next to the page. Only files in the pages'
    // folder are routed; any other folder is refused.
    if (QDir(destino.absolutePath()) != QDir(Carpeta())) return r;
    const QString nombre = destino.fileName();
    const int guion = nombre.indexOf(QLatin1Char('_'));
    if (guion < 0) return r;
    // The marker is compared in upper case, so "prc_" works too. The key keeps its case.
    const QString marca = nombre.left(guion).toUpper();
    const QString clave = nombre.mid(guion + 1);
    QString tc;
    if (marca == QLatin1String("ODT"))
        tc = QStringLiteral("OT");
    else if (marca == QLatin1String("PRC") || marca == QLatin1String("PRV"))
        tc = QStringLiteral("PR");
    else if (marca == QLatin1String("FAC"))
        tc = (!tipoFactura_.isEmpty() && clave == claveFactura_) ? tipoFactura_ : QStringLiteral("FC");
    // An unknown marker, a key that is not exactly 13 characters long, or an all-blank key is
    // refused. For example, "prc_0000100000001" gives type "PR" and key "0000100000001", and opens
    // it.
    if (tc.isEmpty() || clave.size() != 13 || EnBlanco(clave)) return r;
    r.Accion = AccionVinculo::Abrir;
    r.Destino = DestinoClave(tc, clave);
    return r;
}

}  // namespace lumbra
