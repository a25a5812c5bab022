#include "printing/impresion/Comanderas.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Moneda.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/serie/clsPuertoSerie.h"
#include "printing/impresion/Comun.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <memory>

namespace lumbra::impresion {

ComanderaEquipo RegComandera;
std::function<QDateTime()> RelojComandera = [] { return QDateTime::currentDateTime(); };

namespace {

struct Campo {
    QString ComanderaEquipo::*miembro;
    int ancho;
};
// Fields in file order; offsets follow from the widths (910 in all).
const std::array<Campo, 17> kCampos = {{
    {&ComanderaEquipo::Equipo, 254},           {&ComanderaEquipo::NombreComandera, 150},
    {&ComanderaEquipo::Puerto, 5},             {&ComanderaEquipo::Campo4, 2},
    {&ComanderaEquipo::ImprimeEncabezado1, 1}, {&ComanderaEquipo::Encabezado1, 150},
    {&ComanderaEquipo::ImprimeEncabezado2, 1}, {&ComanderaEquipo::Encabezado2, 150},
    {&ComanderaEquipo::ImprimeComprobante, 1}, {&ComanderaEquipo::ImprimeCliente, 1},
    {&ComanderaEquipo::ImprimePie, 1},         {&ComanderaEquipo::Pie, 150},
    {&ComanderaEquipo::Campo13, 1},            {&ComanderaEquipo::Campo14, 20},
    {&ComanderaEquipo::Campo15, 20},           {&ComanderaEquipo::DetalleDosLineas, 1},
    {&ComanderaEquipo::Campo17, 2},
}};

QString Limpio(const QString& campo) { return Utilidades().QuitarNulos(campo); }

}  // namespace

QByteArray RegistroComanderaBytes(const ComanderaEquipo& r) {
    QByteArray b;
    for (const Campo& c : kCampos) {
        QByteArray v = CodificarWindows1252(r.*(c.miembro)).left(c.ancho);
        v.append(QByteArray(c.ancho - v.size(), '\0'));
        b.append(v);
    }
    return b;
}

ComanderaEquipo LeerRegistroComandera(const QByteArray& bytes) {
    ComanderaEquipo r;
    int pos = 0;
    for (const Campo& c : kCampos) {
        r.*(c.miembro) = DecodificarWindows1252(bytes.mid(pos, c.ancho));
        pos += c.ancho;
    }
    return r;
}

QString RutaComanderas() {
    return CarpetaPrograma() + QStringLiteral("Comanderas.cfg");
}

void ExisteComanderaEquipo(bool& existe, const QString& nombreBuscado) {
    QFile f(RutaComanderas());
    // A missing file is created empty where the folder allows it. The file
    // is only read: a read-only program folder or file still gives its
    // records. A file that cannot be opened gives no records.
    if (!f.exists()) {
        if (f.open(QIODevice::WriteOnly)) f.close();
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) return;
    const qint64 registros = f.size() / LargoRegistroComandera;
    const QString clave = ClaveEquipo().trimmed();
    for (qint64 n = 0; n < registros; ++n) {
        if (f.seek(n * LargoRegistroComandera)) {
            const QByteArray b = f.read(LargoRegistroComandera);
            if (b.size() == LargoRegistroComandera) RegComandera = LeerRegistroComandera(b);
        }
        if (!IgualTexto(Limpio(RegComandera.Equipo), clave)) continue;
        const QString nombre = Limpio(RegComandera.NombreComandera);
        if (nombre.isEmpty()) continue;
        if (nombreBuscado.isEmpty() || IgualTexto(nombre, nombreBuscado)) {
            existe = true;
            break;
        }
    }
    f.close();
}

QString FormatearLineaComandera(const QString& descripcion, const Moneda& importe, double ancho) {
    const clsUtilidades& u = Utilidades();
    const int w = static_cast<int>(ancho) - 9;
    // An amount wider than its 7 columns widens the line: a digit is never cut.
    return u.AlinearIzquierda(descripcion.left(qMax(0, w)), qMax(0, w)) + QStringLiteral("$ ") +
           FormatearNumero(importe, QStringLiteral("###0.00")).rightJustified(7, QLatin1Char(' '));
}

namespace {

// The control of the kitchen printer's port, created on first use and kept
// for the whole run.
serie::clsPuertoSerie& PuertoComandera() {
    static serie::clsPuertoSerie p;
    return p;
}

const QByteArray kGrandeCentro("\x1b\x21\x20\x0d\x1b\x61\x01", 7);
const QByteArray kNormalCentro("\x1b\x21\x00\x0d\x1b\x61\x01", 7);
const QByteArray kNormalDerecha("\x1b\x21\x00\x0d\x1b\x61\x02", 7);
const QByteArray kNormalIzquierda("\x1b\x21\x00\x0d\x1b\x61\x00", 7);
const QByteArray kGrandeDerecha("\x1b\x21\x20\x0d\x1b\x61\x02", 7);
const QByteArray kCorte("\x1d\x56\x00", 3);

bool Activo(const QString& campo) { return IgualTexto(Limpio(campo).trimmed(), QStringLiteral("S")); }
QString Texto(const QString& campo) { return Limpio(campo).trimmed(); }

[[noreturn]] void SinRegistro() {
    throw ErrorLibreria{3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                        QStringLiteral("ADODB.Field")};
}

struct Linea {
    QString descripcion;
    Moneda precio;
    double cantidad = 0;
};

}  // namespace

void ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& comanderaTexto, bool cocina,
                        bool barra) {
    const clsUtilidades& u = Utilidades();
    clsDatos& d = Datos();
    const QString nombre = u.ReemplazarTexto(comanderaTexto, QStringLiteral("Comandera :"), QString()).trimmed();
    bool existe = false;
    ExisteComanderaEquipo(existe, nombre);
    if (!existe) {
        MostrarMensaje(QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
                       EstiloCritico, QStringLiteral("Aviso al operador!!! - 7"));
        return;
    }
    serie::clsPuertoSerie& puerto = PuertoComandera();
    ControlErrores h(QStringLiteral("ImprimeEnComandera"));
    // Leaving on the reporter's answer closes the port.
    struct Cierre {
        serie::clsPuertoSerie& p;
        ~Cierre() { PasoSilencioso([&] { p.SetPortOpen(false); }); }
    } cierre{puerto};

    if (!h([&] {
            bool ok = false;
            const int n = u.ReemplazarTexto(Limpio(RegComandera.Puerto), QStringLiteral("COM"), QString()).trimmed().toInt(&ok);
            if (!ok) throw ErrorLibreria{13, QStringLiteral("Type mismatch"), QStringLiteral("Lumbra")};
            if (puerto.PortOpen()) puerto.SetPortOpen(false);
            puerto.CommPort = n;
            puerto.Settings = QStringLiteral("9600,n,8,1");
            puerto.Handshaking = 0;
        }))
        return;
    try {
        puerto.SetPortOpen(true);
    } catch (const ErrorLibreria&) {
        MostrarMensaje(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + Limpio(RegComandera.Puerto) +
                           QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                       EstiloCritico, QStringLiteral("Aviso al operador!!"));
        return;
    }

    QString mesa, vendedor, cliente;
    Moneda total;
    std::vector<Linea> lineas;
    const bool conPrecios = !cocina && !barra;
    if (!h([&] {
            RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = '") + Apostrofes(tc) +
                                                   QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(idComprobante) + QLatin1Char('\''),
                                               0, 1);
            if (!rs || rs->Eof()) SinRegistro();
            mesa = u.TextoCampo(rs->Fields("transporte"));
            vendedor = u.TextoCampo(rs->Fields("IdVendedor"));
            cliente = u.TextoCampo(rs->Fields("Nombre"));
            total = u.ValorMoneda(u.ValorCampo(rs->Fields("Importe")));
            d.CerrarRecordset(rs);
        }))
        return;
    if (!h([&] {
            lineas.clear();
            RecordsetPtr rs = d.AbrirRecordset(
                QStringLiteral("SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,V_MV_CpteInsumos.Cantidadpreparada,"
                               "V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, "
                               "v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = "
                               "dbo.V_MA_ARTICULOS.IDARTICULO WHERE TC = '") +
                    Apostrofes(tc) + QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(idComprobante) +
                    QStringLiteral("' ORDER BY V_MV_CpteInsumos.ID"),
                0, 1);
            while (rs && !rs->Eof()) {
                Linea l;
                l.descripcion = u.TextoCampo(rs->Fields("Descripcion"));
                l.precio = u.ValorMoneda(u.ValorCampo(rs->Fields("Importe")));
                const QString talle = u.TextoCampo(rs->Fields("talledefault"));
                Moneda cant = u.ValorMoneda(u.ValorCampo(rs->Fields("Cantidad")));
                bool saltar = false;
                if (cocina) {
                    cant = cant - u.ValorMoneda(u.ValorCampo(rs->Fields("Cantidadpreparada")));
                    saltar = cant == Moneda(0) || !talle.contains(QLatin1Char('C'), Qt::CaseInsensitive);
                } else if (barra) {
                    cant = cant - u.ValorMoneda(u.ValorCampo(rs->Fields("CANTIDADAFACTURAR")));
                    saltar = cant == Moneda(0) || !talle.contains(QLatin1Char('B'), Qt::CaseInsensitive);
                }
                // A weighed article's line already holds the weight sold as
                // its quantity, so the quantity stays as read.
                l.cantidad = cant.ToDouble();
                if (!saltar) lineas.push_back(l);
                rs->MoveNext();
            }
            if (rs) d.CerrarRecordset(rs);
        }))
        return;
    if (!h([&] { vendedor = d.BuscarValor(QStringLiteral("V_TA_VENDEDORES"), vendedor.trimmed(), QStringLiteral("NOMBRE"),
                                          QStringLiteral("IdVendedor"), 8, QString(), true, false); }))
        return;

    auto enviar = [&](const QByteArray& b) { return h([&] { puerto.Output(b); }); };
    auto texto = [&](const QString& t) { return CodificarWindows1252(t) + '\n'; };
    const QByteArray lf("\n");
    const ComanderaEquipo& r = RegComandera;

    if (Activo(r.ImprimeEncabezado1)) {
        QString t = Texto(r.Encabezado1);
        if (t.isEmpty()) t = Cfg(QStringLiteral("NOMBRE"));
        if (!enviar(kGrandeCentro) || !enviar(texto(t))) return;
    }
    if (Activo(r.ImprimeEncabezado2)) {
        QString t = Texto(r.Encabezado2);
        if (t.isEmpty())
            t = Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) + QStringLiteral(" - ") +
                Cfg(QStringLiteral("LOCALIDAD"));
        if (!enviar(kNormalCentro) || !enviar(texto(t))) return;
    }
    if (!enviar(kNormalDerecha) || !enviar(lf)) return;
    const QDateTime ahora = RelojComandera();
    if (!enviar(texto(FormatearFecha(ahora, QStringLiteral("dd/mm/yy")) + QLatin1Char(' ') +
                      FormatearFecha(ahora, QStringLiteral("hh:mm")))))
        return;
    if (!enviar(texto(QStringLiteral("MESA:") + mesa.trimmed() + QStringLiteral("  Mozo:") + vendedor.left(15).trimmed()))) return;
    if (Activo(r.ImprimeComprobante)) {
        if (!enviar(kNormalDerecha) || !enviar(texto(tc + QLatin1Char(' ') + idComprobante))) return;
    }
    if (Activo(r.ImprimeCliente)) {
        if (!enviar(kNormalIzquierda) || !enviar(texto(cliente.trimmed())) || !enviar(lf + lf)) return;
    }

    const bool dosLineas = Activo(r.DetalleDosLineas);
    for (const Linea& l : lineas) {
        const QString cant = FormatearNumero(l.cantidad, QStringLiteral("###0.00"));
        QByteArray b;
        if (dosLineas) b += kNormalIzquierda;
        if (conPrecios) {
            const Moneda importe = Moneda::DesdeDouble(l.precio.ToDouble() * l.cantidad).Redondear(2);
            const QString corchete = QLatin1Char('[') + cant + QStringLiteral(" X $ ") +
                                     FormatearNumero(l.precio, QStringLiteral("#####0.00")) + QLatin1Char(']');
            if (dosLineas)
                b += texto(corchete) + texto(FormatearLineaComandera(l.descripcion, importe, 33));
            else
                b += texto(FormatearLineaComandera(corchete + QLatin1Char(' ') + l.descripcion, importe, 33));
        } else {
            b += texto(cant + QStringLiteral("  ") + l.descripcion.mid(0, 27));
            if (l.descripcion.size() > 27) b += texto(QStringLiteral("      ") + l.descripcion.mid(27, 27));
            if (l.descripcion.size() > 54) b += texto(QStringLiteral("      ") + l.descripcion.mid(54, 27));
        }
        if (!enviar(b)) return;
    }
    if (!enviar(lf + lf)) return;
    const QString lineaTotal =
        conPrecios ? QStringLiteral("TOTAL $") + FormatearNumero(total, QStringLiteral("#######0.00")).rightJustified(9, QLatin1Char(' '))
                   : QString();
    if (!enviar(kGrandeDerecha) || !enviar(texto(lineaTotal)) || !enviar(lf)) return;
    if (cocina && !enviar(texto(QStringLiteral("** COCINA **")))) return;
    if (barra && !enviar(texto(QStringLiteral("** BARRA **")))) return;
    if (!enviar(lf + lf)) return;
    if (Activo(r.ImprimePie) && conPrecios) {
        if (!enviar(kNormalCentro) || !enviar(texto(Texto(r.Pie)))) return;
    }
    if (!enviar(lf + lf + lf) || !enviar(kCorte)) return;
    h([&] { puerto.SetPortOpen(false); });
}

}  // namespace lumbra::impresion
