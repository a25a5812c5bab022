#include "printing/impresion/Comanderas.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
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
[[maybe_unused]] const bool kEstadoComanderas = RegistrarEstado(QStringLiteral("RegComandera"), RegComandera) &&
                                                RegistrarEstado(QStringLiteral("RelojComandera"), RelojComandera);
}  // namespace

namespace {

struct Campo {
    QString ComanderaEquipo::*miembro;
    int ancho;
};
// Fields in file order; offsets follow from the widths (910 in all).
const std::array<Campo, 17> kCampos = {{
    {&ComanderaEquipo::Equipo, 254},
    {&ComanderaEquipo::NombreComandera, 150},
    {&ComanderaEquipo::Puerto, 5},
    {&ComanderaEquipo::Campo4, 2},
    {&ComanderaEquipo::ImprimeEncabezado1, 1},
    {&ComanderaEquipo::Encabezado1, 150},
    {&ComanderaEquipo::ImprimeEncabezado2, 1},
    {&ComanderaEquipo::Encabezado2, 150},
    {&ComanderaEquipo::ImprimeComprobante, 1},
    {&ComanderaEquipo::ImprimeCliente, 1},
    {&ComanderaEquipo::ImprimePie, 1},
    {&ComanderaEquipo::Pie, 150},
    {&ComanderaEquipo::Campo13, 1},
    {&ComanderaEquipo::Campo14, 20},
    {&ComanderaEquipo::Campo15, 20},
    {&ComanderaEquipo::DetalleDosLineas, 1},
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

QString RutaComanderas() { return CarpetaPrograma() + QStringLiteral("Comanderas.cfg"); }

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

// The text without the characters below 0x20 (tabs, line breaks, escape and
// the like) that stored data may hold.
QString SinControles(const QString& t) {
    QString r;
    r.reserve(t.size());
    for (QChar c : t)
        if (c.unicode() >= 0x20) r += c;
    return r;
}

bool Activo(const QString& campo) { return IgualTexto(Limpio(campo).trimmed(), QStringLiteral("S")); }
QString Texto(const QString& campo) { return Limpio(campo).trimmed(); }

[[noreturn]] void SinRegistro() { LanzarErrorRuntime(ErrSinRegistroActual, QString(), QStringLiteral("ADODB.Field")); }

struct Linea {
    QString descripcion;
    Moneda precio;
    double cantidad = 0;
};

// One ticket on the workstation's kitchen printer, in the order it runs: the
// port set and opened, the order's header and lines read, the waiter's
// name, then the heading, the lines, the total and the foot sent. A step
// whose error is not ignored ends the ticket; the port is closed however
// it ends.
class TicketComandera {
public:
    TicketComandera(const QString& tc, const QString& idComprobante, bool cocina, bool barra)
        : tc_(tc), idComprobante_(idComprobante), cocina_(cocina), barra_(barra), conPrecios_(!cocina && !barra) {}

    void Imprimir();

private:
    bool AbrirPuerto();
    bool LeerPedido();
    bool LeerLineas();
    bool Encabezado();
    bool Detalle();
    bool Pie();

    bool Enviar(const QByteArray& b) {
        return h_([&] { puerto_.Output(b); });
    }
    // A line of text as the printer takes it. The printer reads a byte below
    // 0x20 as a command of its own, so the text brings none: the ticket's
    // controls go as units of their own, never inside a line.
    static QByteArray Renglon(const QString& t) { return CodificarWindows1252(SinControles(t)) + '\n'; }

    const QString& tc_;
    const QString& idComprobante_;
    bool cocina_, barra_, conPrecios_;

    const clsUtilidades& u_ = Utilidades();
    clsDatos& d_ = Datos();
    serie::clsPuertoSerie& puerto_ = PuertoComandera();
    ControlErrores h_{QStringLiteral("ImprimeEnComandera")};
    // Leaving on the reporter's answer closes the port.
    struct Cierre {
        serie::clsPuertoSerie& p;
        ~Cierre() {
            PasoSilencioso([&] { p.SetPortOpen(false); });
        }
    } cierre_{puerto_};

    QString mesa_, vendedor_, cliente_;
    Moneda total_;
    std::vector<Linea> lineas_;
    const QByteArray lf_{"\n"};
};

void TicketComandera::Imprimir() {
    if (!AbrirPuerto()) return;
    if (!LeerPedido()) return;
    if (!LeerLineas()) return;
    if (!h_([&] {
            vendedor_ = d_.BuscarValor(QStringLiteral("V_TA_VENDEDORES"), vendedor_.trimmed(), QStringLiteral("NOMBRE"),
                                       QStringLiteral("IdVendedor"), 8, QString(), true, false);
        }))
        return;
    if (!Encabezado()) return;
    if (!Detalle()) return;
    if (!Pie()) return;
    h_([&] { puerto_.SetPortOpen(false); });
}

// The port of the workstation's printer at 9600 baud; a port that does not
// open is told to the operator.
bool TicketComandera::AbrirPuerto() {
    if (!h_([&] {
            bool ok = false;
            const int n =
                u_.ReemplazarTexto(Limpio(RegComandera.Puerto), QStringLiteral("COM"), QString()).trimmed().toInt(&ok);
            if (!ok) LanzarErrorRuntime(ErrTipos, QString(), QStringLiteral("Lumbra"));
            if (puerto_.PortOpen()) puerto_.SetPortOpen(false);
            puerto_.CommPort = n;
            puerto_.Settings = QStringLiteral("9600,n,8,1");
            puerto_.Handshaking = 0;
        }))
        return false;
    try {
        puerto_.SetPortOpen(true);
    } catch (const ErrorLibreria&) {
        MostrarMensaje(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") +
                           Limpio(RegComandera.Puerto) +
                           QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                       EstiloCritico, QStringLiteral("Aviso al operador!!"));
        return false;
    }
    return true;
}

bool TicketComandera::LeerPedido() {
    return h_([&] {
        RecordsetPtr rs = d_.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = '") +
                                                Apostrofes(tc_) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                                                Apostrofes(idComprobante_) + QLatin1Char('\''),
                                            0, 1);
        if (!rs || rs->Eof()) SinRegistro();
        mesa_ = u_.TextoCampo(rs->Fields("transporte"));
        vendedor_ = u_.TextoCampo(rs->Fields("IdVendedor"));
        cliente_ = u_.TextoCampo(rs->Fields("Nombre"));
        total_ = u_.ValorMoneda(u_.ValorCampo(rs->Fields("Importe")));
        d_.CerrarRecordset(rs);
    });
}

// The order's lines; the kitchen and the bar get what is still to prepare
// of the articles marked for them.
bool TicketComandera::LeerLineas() {
    return h_([&] {
        lineas_.clear();
        RecordsetPtr rs = d_.AbrirRecordset(
            QStringLiteral(
                "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,V_MV_CpteInsumos.Cantidadpreparada,"
                "V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, "
                "v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = "
                "dbo.V_MA_ARTICULOS.IDARTICULO WHERE TC = '") +
                Apostrofes(tc_) + QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(idComprobante_) +
                QStringLiteral("' ORDER BY V_MV_CpteInsumos.ID"),
            0, 1);
        while (rs && !rs->Eof()) {
            Linea l;
            // Cleaned before it is cut into the ticket's columns.
            l.descripcion = SinControles(u_.TextoCampo(rs->Fields("Descripcion")));
            l.precio = u_.ValorMoneda(u_.ValorCampo(rs->Fields("Importe")));
            const QString talle = u_.TextoCampo(rs->Fields("talledefault"));
            Moneda cant = u_.ValorMoneda(u_.ValorCampo(rs->Fields("Cantidad")));
            bool saltar = false;
            if (cocina_) {
                cant = cant - u_.ValorMoneda(u_.ValorCampo(rs->Fields("Cantidadpreparada")));
                saltar = cant == Moneda(0) || !talle.contains(QLatin1Char('C'), Qt::CaseInsensitive);
            } else if (barra_) {
                cant = cant - u_.ValorMoneda(u_.ValorCampo(rs->Fields("CANTIDADAFACTURAR")));
                saltar = cant == Moneda(0) || !talle.contains(QLatin1Char('B'), Qt::CaseInsensitive);
            }
            // A weighed article's line already holds the weight sold as
            // its quantity, so the quantity stays as read.
            l.cantidad = cant.ToDouble();
            if (!saltar) lineas_.push_back(l);
            rs->MoveNext();
        }
        if (rs) d_.CerrarRecordset(rs);
    });
}

// The printer's headings, the date and time, table and waiter, and the
// voucher and customer when the printer's settings ask for them.
bool TicketComandera::Encabezado() {
    const ComanderaEquipo& r = RegComandera;
    if (Activo(r.ImprimeEncabezado1)) {
        QString t = Texto(r.Encabezado1);
        if (t.isEmpty()) t = Cfg(QStringLiteral("NOMBRE"));
        if (!Enviar(kGrandeCentro) || !Enviar(Renglon(t))) return false;
    }
    if (Activo(r.ImprimeEncabezado2)) {
        QString t = Texto(r.Encabezado2);
        if (t.isEmpty())
            t = Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) +
                QStringLiteral(" - ") + Cfg(QStringLiteral("LOCALIDAD"));
        if (!Enviar(kNormalCentro) || !Enviar(Renglon(t))) return false;
    }
    if (!Enviar(kNormalDerecha) || !Enviar(lf_)) return false;
    const QDateTime ahora = RelojComandera();
    if (!Enviar(Renglon(FormatearFecha(ahora, QStringLiteral("dd/mm/yy")) + QLatin1Char(' ') +
                        FormatearFecha(ahora, QStringLiteral("hh:mm")))))
        return false;
    if (!Enviar(Renglon(QStringLiteral("MESA:") + mesa_.trimmed() + QStringLiteral("  Mozo:") +
                        vendedor_.left(15).trimmed())))
        return false;
    if (Activo(r.ImprimeComprobante)) {
        if (!Enviar(kNormalDerecha) || !Enviar(Renglon(tc_ + QLatin1Char(' ') + idComprobante_))) return false;
    }
    if (Activo(r.ImprimeCliente)) {
        if (!Enviar(kNormalIzquierda) || !Enviar(Renglon(cliente_.trimmed())) || !Enviar(lf_ + lf_)) return false;
    }
    return true;
}

// One line an article: quantity, price and amount on a priced ticket, the
// description in pieces of 27 on a kitchen or bar ticket.
bool TicketComandera::Detalle() {
    const bool dosLineas = Activo(RegComandera.DetalleDosLineas);
    for (const Linea& l : lineas_) {
        const QString cant = FormatearNumero(l.cantidad, QStringLiteral("###0.00"));
        QByteArray b;
        if (dosLineas) b += kNormalIzquierda;
        if (conPrecios_) {
            const Moneda importe = Moneda::DesdeDouble(l.precio.ToDouble() * l.cantidad).Redondear(2);
            const QString corchete = QLatin1Char('[') + cant + QStringLiteral(" X $ ") +
                                     FormatearNumero(l.precio, QStringLiteral("#####0.00")) + QLatin1Char(']');
            if (dosLineas)
                b += Renglon(corchete) + Renglon(FormatearLineaComandera(l.descripcion, importe, 33));
            else
                b += Renglon(FormatearLineaComandera(corchete + QLatin1Char(' ') + l.descripcion, importe, 33));
        } else {
            b += Renglon(cant + QStringLiteral("  ") + l.descripcion.mid(0, 27));
            if (l.descripcion.size() > 27) b += Renglon(QStringLiteral("      ") + l.descripcion.mid(27, 27));
            if (l.descripcion.size() > 54) b += Renglon(QStringLiteral("      ") + l.descripcion.mid(54, 27));
        }
        if (!Enviar(b)) return false;
    }
    return true;
}

// The total (priced tickets), the kitchen or bar mark, the foot and the cut.
bool TicketComandera::Pie() {
    const ComanderaEquipo& r = RegComandera;
    if (!Enviar(lf_ + lf_)) return false;
    const QString lineaTotal =
        conPrecios_ ? QStringLiteral("TOTAL $") +
                          FormatearNumero(total_, QStringLiteral("#######0.00")).rightJustified(9, QLatin1Char(' '))
                    : QString();
    if (!Enviar(kGrandeDerecha) || !Enviar(Renglon(lineaTotal)) || !Enviar(lf_)) return false;
    if (cocina_ && !Enviar(Renglon(QStringLiteral("** COCINA **")))) return false;
    if (barra_ && !Enviar(Renglon(QStringLiteral("** BARRA **")))) return false;
    if (!Enviar(lf_ + lf_)) return false;
    if (Activo(r.ImprimePie) && conPrecios_) {
        if (!Enviar(kNormalCentro) || !Enviar(Renglon(Texto(r.Pie)))) return false;
    }
    return Enviar(lf_ + lf_ + lf_) && Enviar(kCorte);
}

}  // namespace

void ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& comanderaTexto, bool cocina,
                        bool barra) {
    const QString nombre =
        Utilidades().ReemplazarTexto(comanderaTexto, QStringLiteral("Comandera :"), QString()).trimmed();
    bool existe = false;
    ExisteComanderaEquipo(existe, nombre);
    if (!existe) {
        MostrarMensaje(
            QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
            EstiloCritico, QStringLiteral("Aviso al operador!!! - 7"));
        return;
    }
    TicketComandera(tc, idComprobante, cocina, barra).Imprimir();
}

}  // namespace lumbra::impresion
