#include "mail/comprobante/CorreoComprobante.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/ArchivoPrivado.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/ConversionVB.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"
#include "mail/envio/ExportarArchivo.h"
#include "mail/envio/PaginasCorreo.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/impresion/Imprimir.h"
#include "printing/impresion/Reportes.h"
#include "printing/recibos/Recibos.h"

#include <QFile>
#include <QFileInfo>

namespace lumbra {

namespace {

QString ultimaCarpeta;
RelojCorreo reloj;
[[maybe_unused]] const bool kEstadoCorreoComprobante =
    RegistrarEstado(QStringLiteral("ultima carpeta de correo"), ultimaCarpeta) &&
    RegistrarEstado(QStringLiteral("reloj de correo"), reloj);

bool EnLista(const QString& t, std::initializer_list<QString> lista) { return Utilidades().EnLista(t, lista); }

QString Texto(Recordset& rs, const char* campo) {
    const QVariant v = rs.Fields(campo).Value();
    return v.isNull() ? QString() : v.toString();
}

bool Marca(Recordset& rs, const char* campo) {
    const QVariant v = rs.Fields(campo).Value();
    return !v.isNull() && v.toBool();
}

// The account code names files of the send folder: no folder separator, no
// control character and no "." or ".." can make it point elsewhere.
QString NombreArchivoSeguro(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) c = QLatin1Char('_');
    if (r == QLatin1String(".") || r == QLatin1String("..")) r = QStringLiteral("_");
    return r;
}

QString FormatoAdjunto() {
    QString f = Cfg(QStringLiteral("eMail_formatoadjunto")).trimmed();
    if (f.isEmpty()) f = QStringLiteral("PDF");
    return f;
}

}  // namespace

RelojCorreo EstablecerRelojCorreo(RelojCorreo r) {
    std::swap(reloj, r);
    return r;
}

long TipoArchivoFormato(const QString& formato) {
    if (IgualTexto(formato, "HTML") || IgualTexto(formato, "HTM")) return 22;
    if (IgualTexto(formato, "RTF")) return 15;
    if (IgualTexto(formato, "XLS")) return 25;
    if (IgualTexto(formato, "PDF")) return 31;
    if (IgualTexto(formato, "RPT")) return 7;
    return 0;
}

QString CarpetaEnvioCorreo(const QDateTime& momento) {
    const QString fecha = TextoFechaCorta(momento.date()).replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString hora =
        momento.time().toString(QStringLiteral("HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('.'));
    QString error;
    // Private levels under the private work folder: the vouchers of the
    // customers stay out of the shared temporary folder.
    const QString r = CrearCarpetasPrivadas(CarpetaPrivadaCorreo(),
                                            {QStringLiteral("E-MAILS"), QStringLiteral("ENVIOS"), fecha, hora}, &error);
    if (r.isEmpty())
        throw ErrorLibreria{75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + error,
                            QStringLiteral("Lumbra")};
    return r;
}

QString UltimaCarpetaEnvio() { return ultimaCarpeta; }

QString ObtieneMailsContacto(const QString& TC, const QString& Cuenta) {
    clsDatos& d = Datos();
    QString r;
    RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("select * from MA_CONTACTOS with(nolock) where CuentaRel = '") +
                                           Utilidades().TextoSQL(Cuenta) + QStringLiteral("' and email <> ''"),
                                       0, 1);
    // The type as the print data left it may be right-aligned ("  OT").
    const QString tipo = TC.trimmed();
    while (rs && !rs->Eof()) {
        bool toma;
        if (EnLista(tipo, {"PG", "OPG", "PGFP", "CB", "CBFP", "CBCT"}))
            toma = Marca(*rs, "MAILPGCB");
        else if (IgualTexto(tipo, "OT"))
            toma = Marca(*rs, "MAILOT");
        else if (IgualTexto(tipo, "OC"))
            toma = Marca(*rs, "MAILOC");
        else
            toma = !Texto(*rs, "email").isEmpty();
        if (toma) r += Texto(*rs, "EMail") + QLatin1Char(';');
        rs->MoveNext();
    }
    d.CerrarRecordset(rs);
    if (r.trimmed().isEmpty())
        r = d.BuscarValor(QStringLiteral("ma_cuentasadic"), Cuenta, QStringLiteral("mail"), QStringLiteral("Codigo"));
    const QString t = r.trimmed();
    if (!t.isEmpty() && t.endsWith(QLatin1Char(';'))) r = t.left(t.size() - 1);
    return r;
}

void VerificaeMail(VentanaCorreo& v, QString& Cuenta, QString& TC, const QString& IdComprobante) {
    bool porPantalla = false;
    VerificaeMail(v, Cuenta, TC, IdComprobante, porPantalla, false);
}

void VerificaeMail(VentanaCorreo& v, QString& Cuenta, QString& TC, const QString& IdComprobante, bool& PorPantalla,
                   bool ForzarEnvio) {
    ControlErrores h(QStringLiteral("Aceptar"));
    clsDatos& d = Datos();
    reporte::clsReporte& rep = reporte::Reporte();
    clsUtilidades& u = Utilidades();
    const QString id = IdComprobante;

    bool sinConfirmacion = false;
    struct Plantilla {
        QString De, Para, Asunto;
        QVariant Mensaje;
    } plantilla;
    if (ForzarEnvio) {
        PorPantalla = false;
    } else {
        bool hay = false;
        if (!h([&] {
                RecordsetPtr rs =
                    d.AbrirRecordset(QStringLiteral("select * from v_ma_email where codigoactivador like '%") +
                                         Utilidades().TextoSQL(TC) + QStringLiteral("%' and baja = 0"),
                                     0, 1);
                if (rs && !rs->Eof()) {
                    hay = true;
                    const QVariant sc = rs->Fields("SinConfirmacion").Value();
                    if (!sc.isNull()) sinConfirmacion = sc.toBool();
                    plantilla.De = Texto(*rs, "De");
                    plantilla.Para = Texto(*rs, "Para");
                    plantilla.Asunto = Texto(*rs, "Asunto");
                    plantilla.Mensaje = rs->Fields("Mensaje").Value();
                }
                d.CerrarRecordset(rs);
            }))
            return;
        if (!hay) return;
    }

    // Preparation: the send folder and the HTML copy.
    QString carpeta, s, archivoAdjunto, seleccion;
    QStringList orden{QString()}, formulasExtra{QString()};
    if (!h([&] {
            if (Cuenta.trimmed().isEmpty()) Cuenta = id;
        }))
        return;
    if (!h([&] {
            carpeta = CarpetaEnvioCorreo(reloj ? reloj() : QDateTime::currentDateTime());
            ultimaCarpeta = carpeta;
        }))
        return;
    s = NombreArchivoSeguro(Cuenta);
    const QString copiaHTML = carpeta + s + QStringLiteral(".htm");
    if (!h([&] {
            rep.AsignarPropiedad(QStringLiteral("PrintFileName"), copiaHTML);
            rep.AsignarPropiedad(QStringLiteral("PrintFileType"), 22);
            rep.Destino = PorPantalla ? rep.DestinoPantalla : rep.DestinoArchivo;
        }))
        return;
    if (EnLista(TC, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"}))
        seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= '") + Cuenta.trimmed() + QLatin1Char('\'');

    const QString sucursal = id.mid(0, 4), numero = id.mid(4, 8), letra = id.mid(12, 1);
    auto imprimir = [&](const QString& modo) {
        // A retention certificate prints with the report of its kind.
        const QString formulario =
            impresion::ClaveReporteCertificado(TC).isEmpty() ? TC : impresion::ClaveReporteCertificado(TC);
        if (!h([&] {
                int destino = rep.Destino;
                bool contable = false;
                impresion::ImprimirComprobante(TC, id, QStringLiteral("0"), formulario, orden, seleccion, formulasExtra,
                                               destino, false, QString(), modo, contable, true);
            }))
            return false;
        QString formato = FormatoAdjunto();
        if (IgualTexto(formato, "PDF")) formato = QStringLiteral("RPT");
        const long tipo = TipoArchivoFormato(formato);
        archivoAdjunto = carpeta + s + QStringLiteral("1.") + formato;
        if (!h([&] {
                rep.AsignarPropiedad(QStringLiteral("PrintFileName"), archivoAdjunto);
                rep.AsignarPropiedad(QStringLiteral("PrintFileType"), static_cast<qlonglong>(tipo));
            }))
            return false;
        if (!h([&] {
                int destino = rep.Destino;
                bool contable = false;
                impresion::ImprimirComprobante(TC, id, QStringLiteral("0"), formulario, orden, seleccion, formulasExtra,
                                               destino, false, QString(), modo, contable, true);
            }))
            return false;
        // The name the file was written under (a spreadsheet is ".xlsx").
        archivoAdjunto = rep.ArchivoSalida();
        const QString formatoFinal = FormatoAdjunto();
        if (IgualTexto(formatoFinal, "PDF")) {
            const QString destino = carpeta + s + QStringLiteral("1.") + formatoFinal;
            if (!h([&] { ExportarArchivo(archivoAdjunto, destino, TipoArchivoFormato(formatoFinal)); })) return false;
            archivoAdjunto = destino;
        }
        return true;
    };

    bool conAdjunto = true;
    if (IgualTexto(TC, "@CJA")) {
        conAdjunto = false;
        if (!h([&] {
                // The closing number goes unquoted into the selection: digits only.
                const QString n = id.trimmed();
                bool esNumero = !n.isEmpty();
                for (QChar c : n) esNumero = esNumero && c.isDigit();
                if (!esNumero)
                    throw ErrorLibreria{13, QStringLiteral("No coinciden los tipos: ") + n, QStringLiteral("Lumbra")};
                seleccion = QStringLiteral("{V_MV_CIERRECAJA.IDCIERRE}= ") + n;
                const QString archivo =
                    impresion::NombreReporte(QStringLiteral("RP_CIERRECAJA"), QString(), nullptr, QString());
                rep.Imprimir(archivo, orden, seleccion, CadenaDSN,
                             {QStringLiteral("empresa = '") + Cfg(QStringLiteral("NOMBRE")) + QLatin1Char('\''),
                              QString(), QString(), QString(), QString()},
                             {QStringLiteral("rp_cierrecajasr"), QStringLiteral("rp_cierrecajasrc"), QString()});
            }))
            return;
    } else if (EnLista(TC, {"CB", "CBCT", "CBFP", "PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) {
        const bool cobranza = EnLista(TC, {"CB", "CBCT", "CBFP"});
        if (!h([&] {
                const qint32 copias =
                    static_cast<qint32>(u.ValorEntero(Cfg(QStringLiteral("CobranzasCopiasPorPagina"))));
                const qint32 items = static_cast<qint32>(u.ValorEntero(Cfg(QStringLiteral("CobranzasItems"))));
                GeneraAuxiliarRecibo_PagoCobranza(TC, sucursal, numero, letra, cobranza ? QString() : Cuenta,
                                                  formulasExtra, copias, items);
            }))
            return;
        if (!imprimir(QString())) return;
    } else {
        if (!h([&] { GeneraAuxiliarComprobantes(TC, sucursal, numero, letra, QStringLiteral("0"), 3); })) return;
        if (!imprimir(QStringLiteral("Todos"))) return;
    }

    if (PorPantalla) return;

    // A print road that wrote nothing (a missing form, a workstation that
    // prints selectively or to a fiscal printer, a failed export) leaves no
    // attachment: the mail does not go out without its voucher.
    if (conAdjunto) {
        const QFileInfo fi(archivoAdjunto);
        if (!fi.isFile() || !fi.isReadable() || fi.size() == 0) {
            QString motivo;
            PasoSilencioso([&] { motivo = impresion::MotivoSinArchivo(TC, id); });
            MostrarMensaje(QStringLiteral("No se gener\u00f3 el archivo del comprobante para adjuntar al correo:") +
                               QStringLiteral("\r\n") + archivoAdjunto + QStringLiteral("\r\n") +
                               (motivo.isEmpty() ? QString() : motivo + QStringLiteral("\r\n")) +
                               QStringLiteral("El correo no se prepar\u00f3."),
                           EstiloCritico | EstiloAceptar, QStringLiteral("Aviso al Operador"));
            return;
        }
    }

    EnvioCorreo& e = v.Envio();
    QString paginaPie;
    if (!h([&] {
            GeneraPiePagina(paginaPie);
            v.Cargar();
            v.MostrarPagina(paginaPie);
        }))
        return;
    if (!h([&] {
            GeneraPiePagina(paginaPie);
            e.MostrarAntes = !sinConfirmacion;
            e.ArchivoWeb = paginaPie;
            e.TC = TC;
            e.IdComprobante = id;
            e.Cuenta = Cuenta;
            e.Adjunto = archivoAdjunto;
        }))
        return;
    if (ForzarEnvio) {
        e.Mensaje.clear();
        e.Comentario.clear();
    } else {
        e.De = plantilla.De;
        if (!h([&] { e.Para = ObtieneMailsContacto(TC, Cuenta); })) return;
        if (e.Para.trimmed().isEmpty()) e.Para = plantilla.Para;
        e.Asunto = plantilla.Asunto + QLatin1Char('(') + TC + QLatin1Char(' ') + id + QLatin1Char(')');
        // The template's message is the page of the mail, sent once as the
        // HTML it is; the comment box is left to the operator's own words
        // (escaped as typed text), not a second, escaped copy of it.
        e.Mensaje = plantilla.Mensaje.isNull() ? QString() : plantilla.Mensaje.toString();
        e.Comentario.clear();
    }
    e.MostrarAntes = false;
    if (sinConfirmacion) {
        e.cmdSend_Click();
        v.Descargar();
    } else {
        e.MostrarAntes = true;
        v.Mostrar();
    }
    // The HTML copy only served the first print.
    if (QFileInfo(copiaHTML).isFile()) QFile::remove(copiaHTML);
}

void EnviarMail_Especial(VentanaCorreo& v, const QString& Cuenta, const QString& Arch) {
    clsDatos& d = Datos();
    const QString carpeta = CarpetaPrivadaCorreo();
    EnvioCorreo& e = v.Envio();
    e.MostrarAntes = true;
    e.ArchivoWeb = Arch;
    QString para;
    {
        RecordsetPtr rs =
            d.AbrirRecordsetParametros(QStringLiteral("SELECT * FROM MA_CUENTASADIC WHERE CODIGO = ?"), {Cuenta});
        if (rs && !rs->Eof()) para = Texto(*rs, "mail");
        d.CerrarRecordset(rs);
    }
    {
        RecordsetPtr rs =
            d.AbrirRecordsetParametros(QStringLiteral("SELECT * FROM ta_usuarios WHERE nombre = ?"), {d.Usuario});
        const bool hay = rs && !rs->Eof();
        const QString de = hay ? Texto(*rs, "email_usuario") : QString();
        d.CerrarRecordset(rs);
        if (hay) {
            v.Cargar();
            e.De = de;
        }
    }
    if (Arch.isEmpty()) return;
    bool ok = false;
    const QStringList lineas = LeerLineasArchivo(Arch, &ok);
    if (!ok)
        throw ErrorLibreria{53, QStringLiteral("No se encontr\u00f3 el archivo: ") + Arch, QStringLiteral("Lumbra")};
    EscribirEstiloCtrlDiff(carpeta);
    v.Cargar();
    // The page is the attachment; no empty second entry that would make
    // every send fail.
    e.Adjunto = Arch;
    e.Mensaje = lineas.join(QString());
    e.Para = para;
    v.Mostrar();
}

}  // namespace lumbra
