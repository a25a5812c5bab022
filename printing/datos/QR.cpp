// Electronic-invoice QR data: one AUX_MV_CPTEQR row per voucher, with the
// QR builder's text, the QR image and the company logo.
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/ReservaImpresion.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsCampoBinario.h"
#include "printing/datos/FmtNroAS400.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/datos/Generador.h"
#include "printing/datos/QRAfip.h"

#include <QCoreApplication>
#include <QFile>

#include <utility>

namespace lumbra {

namespace {
// The system's own builder unless another one is installed.
FabricaGeneradorQR& Fabrica() {
    static FabricaGeneradorQR f = [] { return std::unique_ptr<GeneradorQR>(new GeneradorQRAfip); };
    return f;
}

[[maybe_unused]] const bool kEstadoQR = RegistrarEstado(QStringLiteral("fabrica de QR"), Fabrica());

QString SinSeparadores(QString t) {
    t.remove(QLatin1Char('-'));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('/'));
    return t;
}

// SQL Server's number of a duplicate key, which every engine's error
// carries (Dialecto::Error).
constexpr long kClaveDuplicada = 2627;

// A code the row holds: its digits, blanks around them aside; 0 for anything
// else (none, a name, a sign, a number too large for a code).
qint32 CodigoDeLaFila(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    bool ok = false;
    const qint32 n = t.toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

FabricaGeneradorQR EstablecerFabricaGeneradorQR(FabricaGeneradorQR fabrica) {
    return std::exchange(Fabrica(), std::move(fabrica));
}

qint32 ObtenerCodCpteAfip(const QString&, const QString&, bool, const QString& codigoFila) {
    return CodigoDeLaFila(codigoFila);
}
qint32 ObtenerCodDocAfip(const QString& tipoDocumento) { return CodigoDeLaFila(tipoDocumento); }

QString ArchivoImagenQR() {
    // One file per process in the user's private work folder: the program
    // folder may be read-only, and two programs printing at once must not
    // take each other's image.
    const QString carpeta = CarpetaTrabajo();
    if (carpeta.isEmpty()) return QString();
    return carpeta + QStringLiteral("AFIP-") + QString::number(QCoreApplication::applicationPid()) +
           QStringLiteral(".PNG");
}

namespace impresion {

void Generador::CalcularDatosQR() {
    PasoHastaFallaGeneral p(QStringLiteral("CalcularDatosQR"));
    clsUtilidades& u = Utilidades();
    monedaQR.clear();
    cae.clear();
    codCpteAfip.clear();
    esFCE = false;
    p([&] { monedaQR = u.TextoCampo(rsCpte->Fields("Moneda")); });
    p([&] {
        const QString id = Recortar(u.TextoCampo(rsCpte->Fields("IdComprobante")));
        cae = datos.BuscarValor(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), id, QStringLiteral("CAE"),
                                QStringLiteral("IDCOMPROBANTE"), 8,
                                QStringLiteral(" TC='") + Apostrofes(TipoAjustado()) +
                                    QStringLiteral("' AND IDCOMPROBANTE='") + Apostrofes(id) + QLatin1Char('\''));
    });
    p([&] {
        codCpteAfip = u.TextoCampo(rsCpte->Fields("CodCpteAfip"));
        const long long codigo = u.ValorEntero(codCpteAfip);
        esFCE = codigo == 201 || codigo == 202 || codigo == 203 || codigo == 206 || codigo == 207 || codigo == 208 ||
                codigo == 211 || codigo == 212 || codigo == 213;
    });
}

void Generador::GeneraQR() {
    const QString rutina = QStringLiteral("GeneraQR");
    PasoHastaFallaGeneral p(rutina);
    clsUtilidades& u = Utilidades();
    const QString tipo = TipoAjustado();
    const QString imagen = ArchivoImagenQR();
    // An electronic voucher (one with its CAE) is printed with its QR or not
    // at all: an image that cannot be made is said to the caller. Other
    // vouchers print no QR, and their row goes on as it can.
    const bool electronico = !Recortar(cae).isEmpty();
    auto sinQR = [&](const QString& motivo) {
        if (!electronico || !falla.isEmpty()) return;
        falla = QStringLiteral("No se pudo generar el c\u00F3digo QR del comprobante ") + Recortar(tc) +
                QLatin1Char(' ') + IdComprobante() + QStringLiteral(": ") + motivo;
    };
    if (imagen.isEmpty()) {
        const QString motivo = UltimoErrorCarpetaTrabajo();
        sinQR(motivo.isEmpty() ? QStringLiteral("no hay carpeta de trabajo") : motivo);
    }

    // The builder leaves the image in a fixed file: remove the previous
    // voucher's, so that a builder that fails never lends it to this one.
    p([&] {
        if (QFile::exists(imagen) && !QFile::remove(imagen))
            LanzarErrorRuntime(ErrAccesoRuta, imagen, QStringLiteral("GeneraQR"));
    });

    std::unique_ptr<GeneradorQR> qr;
    QString textoQR;
    if (!p([&] {
            if (Fabrica()) qr = Fabrica()();
            if (!qr) LanzarErrorRuntime(ErrCrearObjeto, QStringLiteral("PyQR"), QStringLiteral("GeneraQR"));
        }))
        sinQR(p.UltimoError());
    if (!p([&] {
            if (qr) textoQR = qr->CrearArchivo();
        }))
        sinQR(p.UltimoError());
    if (p.Abandonado()) return;

    // The thirteen values, made afresh for every voucher.
    QVariantList v(13);
    v[0] = 1;
    p([&] {
        bool ok = false;
        const QDateTime f = ValorFecha(rsCpte->Fields("fecha").Value(), &ok);
        if (ok) v[1] = f.date().toString(QStringLiteral("yyyy-MM-dd"));
    });
    p([&] { v[2] = SinSeparadores(Cfg(QStringLiteral("CUIT"))); });
    auto Numero = [&](const QString& t) -> QVariant {
        if (!u.EsNumerico(t)) ErrorTipos(QStringLiteral("GeneraQR"));
        return QVariant(static_cast<qint32>(u.ValorEntero(t)));
    };
    p([&] { v[3] = Numero(sucursal); });
    v[4] = ObtenerCodCpteAfip(tipo, letra, esFCE, codCpteAfip);
    p([&] { v[5] = Numero(numero); });
    p([&] {
        const QVariant importe = rsCpte->Fields("Importe").Value();
        if (importe.isNull() || !importe.isValid())
            LanzarErrorRuntime(ErrUsoDeNull, QString(), QStringLiteral("GeneraQR"));
        v[6] = FormatearNumeroAS400(TextoImporte(importe), 13, 2);
    });
    QString moneda = Recortar(monedaQR);
    if (moneda.isEmpty() || moneda == QLatin1String("0")) moneda = QStringLiteral("1");
    if (moneda == QLatin1String("1")) {
        v[7] = QStringLiteral("PES");
        v[8] = 1;
    } else {
        v[7] = QStringLiteral("DOL");
        v[8] = 1;
        p([&] {
            bool ok = false;
            const QDateTime f = ValorFecha(rsCpte->Fields("fecha").Value(), &ok);
            if (!ok) return;
            // The day goes to the server as a date value, not as the
            // workstation's date text, which a server with another date
            // format would read as another day or not at all.
            const QDate dia = f.date();
            RecordsetPtr rs = datos.AbrirRecordsetParametros(
                QStringLiteral("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ? "
                               "AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE "
                               "DBO.FN_SOLO_FECHA(FECHA_HORA) = ? )"),
                QVariantList{dia, dia});
            // A rate left Null counts as none found: 1.
            if (!rs->Eof() && !rs->Fields(QStringLiteral("MONEDA") + moneda).EsNulo())
                v[8] = FormatearNumeroAS400(u.TextoCampo(rs->Fields(QStringLiteral("MONEDA") + moneda)), 13, 6);
            datos.CerrarRecordset(rs);
        });
    }
    p([&] { v[9] = ObtenerCodDocAfip(u.TextoCampo(rsCpte->Fields("documentotipo"))); });
    p([&] { v[10] = SinSeparadores(u.TextoCampo(rsCpte->Fields("documentonumero"))); });
    v[11] = QStringLiteral("A");
    v[12] = cae;
    if (!p([&] {
            if (qr) qr->GenerarImagen(v);
        }))
        sinQR(p.UltimoError());
    else if (qr && !imagen.isEmpty() && !QFile::exists(imagen))
        sinQR(QStringLiteral("el generador no dej\u00F3 la imagen \"") + imagen + QLatin1Char('"'));
    if (p.Abandonado()) return;

    QString logo;
    p([&] {
        logo = RutaCompleta(Cfg(QStringLiteral("RutaImagenes")) + QStringLiteral("logo.jpg"));
        if (!ExisteArchivo(logo)) logo.clear();
    });

    // The voucher's one row, whichever workstation wrote it last, rewritten
    // in place: a form printing this voucher meanwhile, here or on another
    // workstation, finds one row, never none nor two. The table's key
    // (TC, IdComprobante) refuses a second row that another workstation
    // added meanwhile; that row is then rewritten.
    // Workstations that write the row at once take turns, so that the
    // voucher keeps one row on a table made without that key too.
    std::unique_ptr<BloqueoNombrado> turno;
    Escribir(p, [&] {
        const int segundos = ReservaFilasImpresion::SegundosDeEspera();
        turno = datos.TomarBloqueo(QStringLiteral("lumbra.qr|") + Recortar(tipo).toUpper() + QLatin1Char('|') +
                                       Recortar(IdComprobante()).toUpper(),
                                   segundos * 1000);
        if (!turno)
            throw ErrorLibreria{
                ErrPropio,
                QStringLiteral("Otra impresi\u00F3n del comprobante sigue escribiendo su c\u00F3digo QR "
                               "despu\u00E9s de esperarla %1.")
                    .arg(ReservaFilasImpresion::TextoEspera(segundos)),
                rutina};
    });
    if (!turno) return;
    const QString donde = QStringLiteral(" WHERE TC = '") + Apostrofes(tipo) +
                          QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(IdComprobante()) + QLatin1Char('\'');
    const QString seleccion = QStringLiteral("SELECT * FROM AUX_MV_CPTEQR") + donde;
    clsCampoBinario& b = CampoBinario();
    for (int vez = 1; vez <= 2; ++vez) {
        RecordsetPtr rs;
        Escribir(p, [&] {
            rs = datos.AbrirRecordset(seleccion, 2, 3);
            // Two rows of a voucher are what a table without its key may
            // hold: one takes their place.
            if (!rs->Eof() && rs->RecordCount() > 1) {
                datos.CerrarRecordset(rs);
                if (!Ejecutar(QStringLiteral("DELETE AUX_MV_CPTEQR") + donde, rutina)) return;
                rs = datos.AbrirRecordset(seleccion, 2, 3);
            }
            if (rs->Eof()) rs->AddNew();
        });
        if (!rs || p.Abandonado()) return;
        p([&] { Poner(rs->Fields("Usuario"), SeccionEquipo.isEmpty() ? ArmarSeccionEquipo() : SeccionEquipo); });
        p([&] { Poner(rs->Fields("TC"), tc); });
        p([&] { Poner(rs->Fields("IdComprobante"), IdComprobante()); });
        p([&] { rs->Fields("muestra_logo").SetValue(modoLogo); });
        p([&] { b.CargarTexto(*rs, QStringLiteral("QR_AFIP"), textoQR); });
        // A row written again keeps nothing of its earlier run.
        p([&] { rs->Fields("IMG_AFIP").SetValue(QVariant()); });
        p([&] { rs->Fields("LOGO_EMPRESA").SetValue(QVariant()); });
        if (!p([&] { b.CargarArchivo(*rs, QStringLiteral("IMG_AFIP"), imagen); })) sinQR(p.UltimoError());
        if (!Recortar(logo).isEmpty()) {
            p([&] {
                rs->Fields("muestra_logo").SetValue(modoLogo);
                if (Recortar(modoLogo).compare(QStringLiteral("NO"), Qt::CaseInsensitive) != 0)
                    b.CargarArchivo(*rs, QStringLiteral("LOGO_EMPRESA"), logo);
            });
        } else {
            p([&] { rs->Fields("muestra_logo").SetValue(QStringLiteral("NO")); });
        }
        // A row another workstation added since it was looked for is the one
        // to write: looked for again, once.
        bool duplicada = false;
        Escribir(p, [&] {
            try {
                rs->Update();
            } catch (const ErrorLibreria& e) {
                if (e.Numero != kClaveDuplicada || vez > 1) throw;
                duplicada = true;
            }
        });
        datos.CerrarRecordset(rs);
        if (!duplicada) return;
    }
}

}  // namespace impresion
}  // namespace lumbra
