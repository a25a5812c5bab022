#include "mail/comprobante/CorreoComprobante.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "frame/ReservaImpresion.h"
#include "library/base/ArchivoPrivado.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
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

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace lumbra {

namespace {

QString ultimaCarpeta;
RelojCorreo reloj;
[[maybe_unused]] const bool kEstadoCorreoComprobante =
    RegistrarEstado(QStringLiteral("ultima carpeta de correo"), ultimaCarpeta) &&
    RegistrarEstado(QStringLiteral("reloj de correo"), reloj);

bool EnLista(const QString& t, std::initializer_list<QString> lista) { return Utilidades().EnLista(t, lista); }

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

namespace {

// The levels of a send folder at `momento`: "E-MAILS", "ENVIOS", the short
// date ("/" as "-") and the time (":" as ".").
QStringList NivelesEnvio(const QDateTime& momento) {
    return {QStringLiteral("E-MAILS"), QStringLiteral("ENVIOS"),
            TextoFechaCorta(momento.date()).replace(QLatin1Char('/'), QLatin1Char('-')),
            momento.time().toString(QStringLiteral("HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('.'))};
}

// Private levels under the private work folder: the vouchers of the
// customers stay out of the shared temporary folder.
QString CarpetasEnvio(const QStringList& niveles) {
    QString error;
    const QString r = CrearCarpetasPrivadas(CarpetaPrivadaCorreo(), niveles, &error);
    if (r.isEmpty()) LanzarErrorRuntime(ErrAccesoRuta, error, QStringLiteral("Lumbra"));
    return r;
}

}  // namespace

QString CarpetaEnvioCorreo(const QDateTime& momento) { return CarpetasEnvio(NivelesEnvio(momento)); }

QString CarpetaEnvioNueva(const QDateTime& momento) {
    QStringList niveles = NivelesEnvio(momento);
    const QString hora = niveles.takeLast();
    const QString dia = CarpetasEnvio(niveles);
    // Made by this call alone: a folder that exists already (another mail of
    // the same second) is never taken, the next name is tried instead.
    for (int n = 1;; ++n) {
        const QString ruta = dia + (n == 1 ? hora : hora + QLatin1Char('-') + QString::number(n));
        if (::mkdir(QFile::encodeName(ruta).constData(), 0700) == 0) return ruta + QLatin1Char('/');
        if (errno != EEXIST || n >= 100000)
            LanzarErrorRuntime(ErrAccesoRuta,
                               ruta + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)),
                               QStringLiteral("Lumbra"));
    }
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
            toma = !TextoCampo(*rs, "email").isEmpty();
        if (toma) r += TextoCampo(*rs, "EMail") + QLatin1Char(';');
        rs->MoveNext();
    }
    d.CerrarRecordset(rs);
    if (r.trimmed().isEmpty())
        r = d.BuscarValor(QStringLiteral("ma_cuentasadic"), Cuenta, QStringLiteral("mail"), QStringLiteral("Codigo"));
    const QString t = r.trimmed();
    if (!t.isEmpty() && t.endsWith(QLatin1Char(';'))) r = t.left(t.size() - 1);
    return r;
}

namespace {

// One voucher mail, step by step: the template of the type, the send folder
// and the HTML copy, the print rows and the prints of the voucher's family,
// the check that the attachment exists, the window filled, then the send or
// the window shown. A step whose error the operator does not ignore ends the
// mail.
class CorreoComprobante {
public:
    CorreoComprobante(VentanaCorreo& v, const PedidoCorreo& p)
        : v_(v),
          cuenta_(p.Cuenta),
          tc_(p.TC),
          id_(p.IdComprobante),
          porPantalla_(p.PorPantalla),
          forzar_(p.ForzarEnvio) {}

    ResultadoCorreo Ejecutar() {
        Pasos();
        return {cuenta_, tc_, porPantalla_};
    }

private:
    struct Plantilla {
        QString De, Para, Asunto;
        QVariant Mensaje;
    };

    void Pasos();
    bool LeerPlantilla();
    bool PrepararCarpeta();
    bool ImprimirPorFamilia();
    bool ImprimirCierreCaja();
    bool ImprimirComprobante(const QString& modo);
    bool ImprimirUnaVez(impresion::OpcionesImpresion& op);
    bool DatosListos(int comprobantes, const QString& falla);
    bool HayAdjunto();
    bool LlenarVentana();
    void EnviarOMostrar();

    VentanaCorreo& v_;
    QString cuenta_, tc_;
    const QString id_;
    bool porPantalla_;
    const bool forzar_;

    ControlErrores h_{QStringLiteral("Aceptar")};
    reporte::clsReporte& rep_ = reporte::Reporte();

    bool sinConfirmacion_ = false;
    Plantilla plantilla_;
    QString carpeta_, s_, copiaHTML_, archivoAdjunto_, seleccion_;
    QStringList orden_{QString()}, formulasExtra_{QString()};
    bool conAdjunto_ = true;
    int impresiones_ = 0;        // of the last print
    bool adjuntoHecho_ = false;  // the print of the attachment printed
};

void CorreoComprobante::Pasos() {
    if (forzar_)
        porPantalla_ = false;
    else if (!LeerPlantilla())
        return;
    if (!PrepararCarpeta()) return;
    if (!ImprimirPorFamilia()) return;
    if (porPantalla_) return;
    if (!HayAdjunto()) return;
    if (!LlenarVentana()) return;
    EnviarOMostrar();
}

// The template of the voucher type; false when there is none or it cannot
// be read.
bool CorreoComprobante::LeerPlantilla() {
    bool hay = false;
    if (!h_([&] {
            clsDatos& d = Datos();
            RecordsetPtr rs =
                d.AbrirRecordset(QStringLiteral("select * from v_ma_email where codigoactivador like '%") +
                                     Utilidades().TextoSQL(tc_) + QStringLiteral("%' and baja = 0"),
                                 0, 1);
            if (rs && !rs->Eof()) {
                hay = true;
                const QVariant sc = rs->Fields("SinConfirmacion").Value();
                if (!sc.isNull()) sinConfirmacion_ = sc.toBool();
                plantilla_.De = TextoCampo(*rs, "De");
                plantilla_.Para = TextoCampo(*rs, "Para");
                plantilla_.Asunto = TextoCampo(*rs, "Asunto");
                plantilla_.Mensaje = rs->Fields("Mensaje").Value();
            }
            d.CerrarRecordset(rs);
        }))
        return false;
    return hay;
}

// The account (blank: the voucher number), a new send folder and the HTML
// copy the first print writes; the selection of a purchase voucher's account.
bool CorreoComprobante::PrepararCarpeta() {
    if (!h_([&] {
            if (cuenta_.trimmed().isEmpty()) cuenta_ = id_;
        }))
        return false;
    if (!h_([&] {
            carpeta_ = CarpetaEnvioNueva(reloj ? reloj() : QDateTime::currentDateTime());
            ultimaCarpeta = carpeta_;
        }))
        return false;
    // Without its own send folder the mail ends, whatever the operator
    // answered: its files are written nowhere else.
    if (carpeta_.isEmpty()) return false;
    s_ = NombreArchivoSeguro(cuenta_);
    copiaHTML_ = carpeta_ + s_ + QStringLiteral(".htm");
    if (EnLista(tc_, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"}))
        seleccion_ = QStringLiteral("{C_MV_CPTE.CUENTA}= '") + cuenta_.trimmed() + QLatin1Char('\'');
    return true;
}

// The print rows and the prints of the voucher's family: a cash closing has
// a report of its own and no attachment; receipts, payments and retention
// certificates get their rows and formulas from the receipt data; any other
// voucher from the voucher data, every copy.
bool CorreoComprobante::ImprimirPorFamilia() {
    const QString sucursal = id_.mid(0, 4), numero = id_.mid(4, 8), letra = id_.mid(12, 1);
    if (IgualTexto(tc_, "@CJA")) {
        conAdjunto_ = false;
        return ImprimirCierreCaja();
    }
    // The workstation's print rows serve this mail alone from their
    // generation to the print of the attachment: another print or mail of
    // this workstation, in this program or another one, waits for it.
    const ReservaFilasImpresion reserva;
    if (!reserva.Tomada()) return DatosListos(0, reserva.Motivo());
    if (EnLista(tc_, {"CB", "CBCT", "CBFP", "PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) {
        const bool cobranza = EnLista(tc_, {"CB", "CBCT", "CBFP"});
        ResultadoRecibo r;
        if (!h_([&] {
                clsUtilidades& u = Utilidades();
                const qint32 copias =
                    static_cast<qint32>(u.ValorEntero(Cfg(QStringLiteral("CobranzasCopiasPorPagina"))));
                const qint32 items = static_cast<qint32>(u.ValorEntero(Cfg(QStringLiteral("CobranzasItems"))));
                r = GeneraAuxiliarRecibo_PagoCobranza(tc_, sucursal, numero, letra, cobranza ? QString() : cuenta_,
                                                      formulasExtra_, copias, items);
            }))
            return false;
        if (!DatosListos(r.Comprobantes, r.Falla)) return false;
        return ImprimirComprobante(QString());
    }
    ResultadoAuxiliar r;
    if (!h_([&] {
            r = GeneraAuxiliarComprobantes(PedidoComprobante(tc_, sucursal, numero, letra));
            tc_ = r.TC;
        }))
        return false;
    if (!DatosListos(r.Comprobantes, r.Falla)) return false;
    return ImprimirComprobante(QStringLiteral("Todos"));
}

// The print rows as the preparation left them: rows it could not write (or
// a selection it could not read, with the database's reason), or a voucher
// it did not find (when its print reads those rows; the others are looked
// for by the print itself), end the mail with a word to the operator.
bool CorreoComprobante::DatosListos(int comprobantes, const QString& falla) {
    if (falla.isEmpty()) {
        if (comprobantes != 0 || !impresion::LeeFilasDeImpresion(tc_)) return true;
        impresion::AvisoComprobanteNoEncontrado(tc_, id_);
        return false;
    }
    MostrarMensaje(QStringLiteral("No se pudieron preparar los datos de impresi\u00f3n del comprobante ") +
                       tc_.trimmed() + QLatin1Char(' ') + id_.trimmed() + QStringLiteral(":\r\n") + falla +
                       QStringLiteral("\r\nEl correo no se prepar\u00f3."),
                   EstiloCritico | EstiloAceptar, QStringLiteral("Aviso al Operador"));
    return false;
}

// Where the first print goes: the screen, or the HTML copy.
reporte::SalidaReporte SalidaCopiaHTML(bool porPantalla, const QString& copiaHTML) {
    const reporte::clsReporte& rep = reporte::Reporte();
    reporte::SalidaReporte s;
    s.Destino = porPantalla ? rep.DestinoPantalla : rep.DestinoArchivo;
    s.ArchivoSalida = copiaHTML;
    s.TipoArchivo = reporte::TipoHtml;
    return s;
}

bool CorreoComprobante::ImprimirCierreCaja() {
    return h_([&] {
        // The closing number goes unquoted into the selection: digits only.
        const QString n = id_.trimmed();
        bool esNumero = !n.isEmpty();
        for (QChar c : n) esNumero = esNumero && c.isDigit();
        if (!esNumero) LanzarErrorRuntime(ErrTipos, n, QStringLiteral("Lumbra"));
        seleccion_ = QStringLiteral("{V_MV_CIERRECAJA.IDCIERRE}= ") + n;
        const QString archivo =
            impresion::NombreReporte(QStringLiteral("RP_CIERRECAJA"), QString(), nullptr, QString());
        rep_.Imprimir(SalidaCopiaHTML(porPantalla_, copiaHTML_), archivo, orden_, seleccion_, CadenaDSN,
                      {QStringLiteral("empresa = '") + Cfg(QStringLiteral("NOMBRE")) + QLatin1Char('\''), QString(),
                       QString(), QString(), QString()},
                      {QStringLiteral("rp_cierrecajasr"), QStringLiteral("rp_cierrecajasrc"), QString()});
    });
}

// The voucher printed twice with one copy: to the HTML copy (or the
// screen), then, from the sort and selection the first print left, to the
// attachment; a PDF attachment is printed as a saved report and exported.
bool CorreoComprobante::ImprimirComprobante(const QString& modo) {
    // A retention certificate prints with the report of its kind.
    const QString formulario =
        impresion::ClaveReporteCertificado(tc_).isEmpty() ? tc_ : impresion::ClaveReporteCertificado(tc_);
    impresion::OpcionesImpresion op;
    op.tc = tc_;
    op.idComprobante = id_;
    op.idComplemento = QStringLiteral("0");
    op.tcFormulario = formulario;
    op.formulasExtra = formulasExtra_;
    op.modoImpresion = modo;
    op.unaCopia = true;
    const reporte::SalidaReporte html = SalidaCopiaHTML(porPantalla_, copiaHTML_);
    op.destino = html.Destino;
    op.archivoSalida = html.ArchivoSalida;
    op.tipoArchivo = html.TipoArchivo;
    if (!ImprimirUnaVez(op)) return false;
    QString formato = FormatoAdjunto();
    if (IgualTexto(formato, "PDF")) formato = QStringLiteral("RPT");
    op.archivoSalida = carpeta_ + s_ + QStringLiteral("1.") + formato;
    op.tipoArchivo = static_cast<int>(TipoArchivoFormato(formato));
    if (!ImprimirUnaVez(op)) return false;
    adjuntoHecho_ = impresiones_ > 0;
    const QString formatoFinal = FormatoAdjunto();
    if (IgualTexto(formatoFinal, "PDF")) {
        const QString destino = carpeta_ + s_ + QStringLiteral("1.") + formatoFinal;
        if (!h_([&] { ExportarArchivo(archivoAdjunto_, destino, TipoArchivoFormato(formatoFinal)); })) return false;
        archivoAdjunto_ = destino;
    }
    return true;
}

// One print of the voucher, from the sort and selection the last one left
// and to the destination it printed to; the attachment is the file it wrote.
// A voucher the print did not find, or print rows it could not have, end the
// mail (the print said so).
bool CorreoComprobante::ImprimirUnaVez(impresion::OpcionesImpresion& op) {
    bool negada = false;
    impresiones_ = 0;
    if (!h_([&] {
            op.orden = orden_;
            op.seleccion = seleccion_;
            const impresion::ResultadoImpresion r = impresion::ImprimirComprobante(op);
            orden_ = r.orden;
            seleccion_ = r.seleccion;
            op.destino = r.destino;
            archivoAdjunto_ = r.archivoSalida;
            impresiones_ = r.impresiones;
            negada = r.sinComprobante || r.sinReserva;
        }))
        return false;
    return !negada;
}

// A print road that wrote nothing (a missing form, a workstation that
// prints selectively or to a fiscal printer, a failed print or export)
// leaves no attachment: the mail does not go out without its voucher. The
// attachment is a file of this mail's own send folder, which no other mail
// writes, made by this mail's print.
bool CorreoComprobante::HayAdjunto() {
    if (!conAdjunto_) return true;
    const QFileInfo fi(archivoAdjunto_);
    if (adjuntoHecho_ && archivoAdjunto_.startsWith(carpeta_) && fi.isFile() && fi.isReadable() && fi.size() > 0)
        return true;
    QString motivo;
    PasoSilencioso([&] { motivo = impresion::MotivoSinArchivo(tc_, id_); });
    MostrarMensaje(QStringLiteral("No se gener\u00f3 el archivo del comprobante para adjuntar al correo:") +
                       QStringLiteral("\r\n") + archivoAdjunto_ + QStringLiteral("\r\n") +
                       (motivo.isEmpty() ? QString() : motivo + QStringLiteral("\r\n")) +
                       QStringLiteral("El correo no se prepar\u00f3."),
                   EstiloCritico | EstiloAceptar, QStringLiteral("Aviso al Operador"));
    return false;
}

// The window loaded with the footer page, then its boxes from the voucher,
// the template and the account's contacts.
bool CorreoComprobante::LlenarVentana() {
    EnvioCorreo& e = v_.Envio();
    QString paginaPie;
    if (!h_([&] {
            GeneraPiePagina(paginaPie);
            v_.Cargar();
            v_.MostrarPagina(paginaPie);
        }))
        return false;
    if (!h_([&] {
            GeneraPiePagina(paginaPie);
            e.MostrarAntes = !sinConfirmacion_;
            e.ArchivoWeb = paginaPie;
            e.TC = tc_;
            e.IdComprobante = id_;
            e.Cuenta = cuenta_;
            e.Adjunto = archivoAdjunto_;
        }))
        return false;
    if (forzar_) {
        e.Mensaje.clear();
        e.Comentario.clear();
        return true;
    }
    e.De = plantilla_.De;
    if (!h_([&] { e.Para = ObtieneMailsContacto(tc_, cuenta_); })) return false;
    if (e.Para.trimmed().isEmpty()) e.Para = plantilla_.Para;
    e.Asunto = plantilla_.Asunto + QLatin1Char('(') + tc_ + QLatin1Char(' ') + id_ + QLatin1Char(')');
    // The template's message is the page of the mail, sent once as the HTML
    // it is; the comment box is left to the operator's own words (escaped as
    // typed text), not a second, escaped copy of it.
    e.Mensaje = plantilla_.Mensaje.isNull() ? QString() : plantilla_.Mensaje.toString();
    e.Comentario.clear();
    return true;
}

// Sent at once when the template says so, else the window shown; the HTML
// copy only served the first print.
void CorreoComprobante::EnviarOMostrar() {
    EnvioCorreo& e = v_.Envio();
    e.MostrarAntes = false;
    if (sinConfirmacion_) {
        e.cmdSend_Click();
        v_.Descargar();
    } else {
        e.MostrarAntes = true;
        v_.Mostrar();
    }
    if (QFileInfo(copiaHTML_).isFile()) QFile::remove(copiaHTML_);
}

}  // namespace

ResultadoCorreo VerificaeMail(VentanaCorreo& v, const PedidoCorreo& pedido) {
    return CorreoComprobante(v, pedido).Ejecutar();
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
        if (rs && !rs->Eof()) para = TextoCampo(*rs, "mail");
        d.CerrarRecordset(rs);
    }
    {
        RecordsetPtr rs =
            d.AbrirRecordsetParametros(QStringLiteral("SELECT * FROM ta_usuarios WHERE nombre = ?"), {d.Usuario});
        const bool hay = rs && !rs->Eof();
        const QString de = hay ? TextoCampo(*rs, "email_usuario") : QString();
        d.CerrarRecordset(rs);
        if (hay) {
            v.Cargar();
            e.De = de;
        }
    }
    if (Arch.isEmpty()) return;
    bool ok = false;
    const QStringList lineas = LeerLineasArchivo(Arch, &ok);
    if (!ok) LanzarErrorRuntime(ErrArchivoNoEncontrado, Arch, QStringLiteral("Lumbra"));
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
