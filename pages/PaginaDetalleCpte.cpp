#include "pages/PaginaDetalleCpte.h"

#include "frame/Configuracion.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "pages/MarcoPagina.h"
#include "pages/VinculoPagina.h"

#include <QMetaType>

#include <utility>

namespace lumbra {

namespace {

const QString kTablaAbierta = QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
const QString kAperturaSeccion = QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>");
const QString kCeldaDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
const QString kCeldaVinculo = QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=");

// A value between apostrophes of a statement: apostrophes doubled, so that an
// ordinary value leaves the text as it was and no value can change it.
QString S(const QString& v) {
    QString r = v;
    return r.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString Ajustado(const QString& v, int ancho) { return Utilidades().FormatoCodigo(v, ancho); }

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A database number written bare into a statement: digits with "." as the
// decimal mark; anything else goes quoted, apostrophes doubled.
QString NumeroSQL(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return QString::number(v.toLongLong());
    default: break;
    }
    const QString t = TextoValor(v).trimmed();
    if (EsNumerico(t)) return ValorMoneda(v).TextoSQL();
    return QLatin1Char('\'') + S(t) + QLatin1Char('\'');
}

// A flag read from the database: Null counts as false.
bool Verdadero(const QVariant& v) {
    if (EsNulo(v)) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed();
    if (EsNumerico(t)) return ValorMoneda(t) != Moneda(0);
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
           || t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0;
}

ErrorLibreria ErrorNulo() {
    return ErrorLibreria{94, QStringLiteral("Uso no válido de Null"), QStringLiteral("Generar")};
}

// Leaving the writer: the operator chose to leave at a failing step.
struct Abandono {};

class Escritor {
public:
    Escritor(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
             const QString& iLetra, bool esVenta, const clsConsCptesVtas& paginas, const QDate& hoy,
             FuncionReportar reportar)
        : ruta_(archivo), tc_(iTC), suc_(iSucursal), num_(iNumero), letra_(iLetra), venta_(esVenta),
          paginas_(paginas), hoy_(hoy), h_(QStringLiteral("Generar"), std::move(reportar)) {
        id_ = suc_ + num_ + letra_;
    }

    void Generar() {
        try {
            Paso([&] {
                if (!archivo_.Abrir(ruta_, ArchivoTexto::Modo::Salida))
                    throw ErrorLibreria{75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo_.UltimoError(),
                                        QStringLiteral("Generar")};
            });
            Paso([&] { Linea(paginas_.getCabeceraHTML(TituloPaginaDetalleCpte(), false, hoy_)); });
            BandaEmpresa();
            Titulo();
            if (Cabecera()) {
                Lineas(0);
                Lineas(1);
                Lineas(2);
                MediosPago();
                Totales();
                Aplicados();
                QueAplican();
                OrdenDeTrabajo();
                Recepciones();
                Historial();
                UnidadNegocio();
            }
            Cierre();
        } catch (const Abandono&) {
            // The page stays as far as it was written.
        }
        if (archivo_.Abierto()) archivo_.Cerrar();
    }

private:
    template <class F>
    void Paso(F&& f) {
        if (!h_(std::forward<F>(f))) throw Abandono{};
    }

    void Linea(const QString& s) {
        if (!archivo_.Abierto())
            throw ErrorLibreria{52, QStringLiteral("Nombre o número de archivo incorrecto"), QStringLiteral("Generar")};
        if (!archivo_.EscribirLinea(s))
            throw ErrorLibreria{57, QStringLiteral("Error de E/S en el dispositivo: ") + archivo_.UltimoError(),
                                QStringLiteral("Generar")};
    }

    static RecordsetPtr Abrir(const QString& sql) { return Datos().AbrirRecordset(sql, 0, 1); }

    static Recordset& R(const RecordsetPtr& rs) {
        if (!rs)
            throw ErrorLibreria{91, QStringLiteral("Variable de objeto no establecida"), QStringLiteral("Generar")};
        return *rs;
    }
    static QVariant C(const RecordsetPtr& rs, const QString& campo) { return R(rs).Fields(campo).Value(); }
    // A value as the page writes it: its standard text, HTML-escaped.
    static QString T(const RecordsetPtr& rs, const QString& campo) { return EscaparHtml(TextoValor(C(rs, campo))); }
    static QString TR(const RecordsetPtr& rs, const QString& campo) {
        return EscaparHtml(TextoValor(C(rs, campo)).trimmed());
    }
    // A value read through ValorCampo (Null as empty), raw.
    static QString V(const RecordsetPtr& rs, const QString& campo) {
        return Utilidades().TextoCampo(C(rs, campo));
    }

    static bool HayFila(const RecordsetPtr& rs) { return rs && !rs->Eof(); }

    QString Clave() const { return EscaparHtml(tc_) + QLatin1Char(' ') + EscaparHtml(suc_ + num_); }

    // ---- Opening ----------------------------------------------------------

    void BandaEmpresa() {
        QString nombre;
        Paso([&] {
            QString aux;
            nombre = Cfg(QStringLiteral("NOMBRE"), aux);
        });
        Paso([&] {
            Linea(kTablaAbierta + QStringLiteral("<TR VALIGN=TOP>") +
                  QStringLiteral("<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>") +
                  EscaparHtml(nombre) + QStringLiteral("</I></B></FONT></TD> ") + QStringLiteral("<TD COLSPAN=15> </TD>") +
                  QStringLiteral("<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>") +
                  QStringLiteral("<TD> </TD> ") + QStringLiteral("<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>") +
                  TextoFechaCorta(hoy_) + QStringLiteral("</I></FONT></TD> ") + QStringLiteral("</TR> ") +
                  QStringLiteral("<TR VALIGN=TOP> ") + QStringLiteral("</TR> </TABLE>"));
        });
    }

    void Titulo() {
        RecordsetPtr rs;
        Paso([&] { rs = Abrir(sql_detalle_cpte::Titulo(tc_)); });
        Paso([&] {
            const QString inicio = kTablaAbierta + QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>") +
                                   QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>");
            const QString medio = QStringLiteral("</U></I></B></FONT></TD>") +
                                  QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>") +
                                  QStringLiteral("<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");
            if (HayFila(rs)) {
                Linea(inicio + T(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" - ") + EscaparHtml(suc_ + num_) +
                      QStringLiteral(" ") + EscaparHtml(letra_) + medio +
                      QStringLiteral("<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>") +
                      QStringLiteral("</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>"));
            } else {
                Linea(inicio + Clave() + QStringLiteral(" ") + EscaparHtml(letra_) + medio + QStringLiteral("</TR></TABLE>"));
            }
        });
    }

    // ---- Header -----------------------------------------------------------

    bool Cabecera() {
        Paso([&] { cab_ = Abrir(sql_detalle_cpte::Cabecera(tc_, id_, venta_)); });
        bool hay = false;
        Paso([&] { hay = HayFila(cab_); });
        if (!hay) return false;

        Paso([&] {
            Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") + QStringLiteral("<B>Sr/s.:</B></TD>") +
                  QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + T(cab_, QStringLiteral("Nombre")) +
                  QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                  T(cab_, QStringLiteral("Cuenta")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") + EscaparHtml(tc_) +
                  QStringLiteral(" ") + EscaparHtml(suc_ + num_ + letra_) + QStringLiteral("</B></TD>"));
        });
        if (venta_)
            Paso([&] {
                Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
                      T(cab_, QStringLiteral("IdComplemento")) + QStringLiteral("</TD></TR>"));
            });
        else
            Paso([&] { Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>")); });
        Paso([&] {
            if (Verdadero(C(cab_, QStringLiteral("Anulada"))))
                Linea(QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>"));
        });
        Paso([&] {
            Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") + QStringLiteral("<B>Domicilio:</B></TD>") +
                  QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") + T(cab_, QStringLiteral("Domicilio")) +
                  QStringLiteral("</TD>") + QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                  QStringLiteral("<B>Localidad:</B></TD>") + QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") +
                  T(cab_, QStringLiteral("Localidad")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") + QStringLiteral("<B>Cp.</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") + T(cab_, QStringLiteral("CODIGOPOSTAL")) +
                  QStringLiteral("</TD>") + QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
                  QStringLiteral("<B>Fecha:</B></TD>") + QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") +
                  T(cab_, QStringLiteral("fecha")) + QStringLiteral("</TD></TR>"));
        });
        Paso([&] {
            Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") +
                  QStringLiteral("<B>Observaciones:</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") +
                  T(cab_, QStringLiteral("comentarios")) + QStringLiteral("</B></TD>") +
                  QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + T(cab_, QStringLiteral("Observaciones")) +
                  QStringLiteral("</B></TD>") + QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Contacto:</B></TD><TD COLSPAN=3> </TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") +
                  T(cab_, QStringLiteral("Contacto")) + QStringLiteral("</TD>") +
                  QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
                  QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                  T(cab_, QStringLiteral("TELEFONO")) + QStringLiteral("</TD><TD COLSPAN=3> </TD>"));
        });
        if (venta_) {
            Paso([&] {
                Linea(QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                      T(cab_, QStringLiteral("FechaEstInicio")) + QStringLiteral("</FONT></TD></TR>"));
            });
            Paso([&] {
                Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") + T(cab_, QStringLiteral("Matricula")) +
                      QStringLiteral(" </TD>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") + T(cab_, QStringLiteral("Modelo")) +
                      QStringLiteral("</TD>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>") + T(cab_, QStringLiteral("Serie")) +
                      QStringLiteral("</TD>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>") +
                      T(cab_, QStringLiteral("FechaEstFin")) + QStringLiteral("</TD></TR> "));
            });
        } else {
            Paso([&] { Linea(QStringLiteral("</TR>")); });
        }
        Paso([&] { Linea(QStringLiteral("</TABLE>")); });

        if (venta_) {
            QString vendedor, condicion;
            Paso([&] {
                vendedor = Datos().BuscarValor(QStringLiteral("v_ta_vendedores"), V(cab_, QStringLiteral("IdVendedor")),
                                               QStringLiteral("Nombre"), QStringLiteral("IdVendedor"), 8, QString(), true, false);
            });
            Paso([&] {
                condicion = Datos().BuscarValor(QStringLiteral("v_ta_cpra_vta"), V(cab_, QStringLiteral("IDCOND_CPRA_VTA")),
                                                QStringLiteral("Descripcion"), QStringLiteral("IdCond_Cpra_Vta"), 8, QString(),
                                                true, false);
            });
            Paso([&] {
                Linea(QStringLiteral("<TABLE><TR VALIGN=TOP>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") + T(cab_, QStringLiteral("IdVendedor")) +
                      QStringLiteral(" ") + EscaparHtml(vendedor) + QStringLiteral(" </TD>") +
                      QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>") +
                      QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                      T(cab_, QStringLiteral("IDCOND_CPRA_VTA")) + QStringLiteral(" ") + EscaparHtml(condicion) + QStringLiteral("</TD>") +
                      QStringLiteral("</TR> </TABLE>"));
            });
        }
        return true;
    }

    // Walks a record set: one step per row line and one per move.
    template <class F>
    void Filas(RecordsetPtr& rs, F&& fila) {
        for (;;) {
            bool fin = true;
            Paso([&] { fin = R(rs).Eof(); });
            if (fin) break;
            Paso(fila);
            Paso([&] { R(rs).MoveNext(); });
        }
    }

    // ---- Supplies, tasks, notes ---------------------------------------------

    void Lineas(int seccion) {
        RecordsetPtr rs;
        Paso([&] {
            rs = Abrir(sql_detalle_cpte::Lineas(seccion, tc_, id_, venta_,
                                                venta_ ? C(cab_, QStringLiteral("IdComplemento")) : QVariant()));
        });
        bool hay = false;
        Paso([&] { hay = HayFila(rs); });
        if (!hay) return;

        static const QString kTitulos[] = {
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>"),
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>TAREAS</B>"),
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>OBSERVACIONES</B>"),
        };
        QString titulos;
        if (seccion == 0 && venta_)
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle>ALICUOTA</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>NETO</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");
        else if (seccion == 0)
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");
        else if (seccion == 1)
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");
        else
            titulos = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>");
        Paso([&] { Linea(kAperturaSeccion + kTitulos[seccion] + kTablaAbierta + titulos); });

        Filas(rs, [&] {
            QString l = QStringLiteral("<TR VALIGN=TOP>");
            if (seccion == 0 && venta_) {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + TR(rs, QStringLiteral("IDARTICULO")) + QStringLiteral("</TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + TR(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("ALICIVA")) + QStringLiteral("</TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + Neto(rs) + QStringLiteral("</TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("IDUNIDAD")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("CANTIDAD")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTEDTO")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("TOTAL")) + QStringLiteral("</TD>");
            } else if (seccion == 0) {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>  <font color=BLACK>") + TR(rs, QStringLiteral("IDARTICULO")) + QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + TR(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("IDUNIDAD")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("CANTIDAD")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("TOTAL")) + QStringLiteral("</TD>");
            } else if (seccion == 1) {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>   ") + TR(rs, QStringLiteral("IDTAREA")) + QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle> ") + TR(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" </TD>");
                l += kCeldaDerecha + Horas(rs) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("VALORHORA")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("TOTAL")) + QStringLiteral("</TD>");
            } else {
                l += QStringLiteral("<TD CLASS=TableROWDetalle>  ") + TR(rs, QStringLiteral("TIPO_OBS")) + QStringLiteral(" </TD>");
                l += QStringLiteral("<TD CLASS=TableROWDetalle>") + T(rs, QStringLiteral("OBSERVACION")) + QStringLiteral("</TD>");
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
            }
            l += QStringLiteral("</TR>");
            Linea(l);
        });
        Paso([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Net amount of a sales supply line: unit price before VAT times quantity,
    // each read from its text as an amount, multiplied in fixed point.
    static QString Neto(const RecordsetPtr& rs) {
        const QVariant precio = C(rs, QStringLiteral("IMPORTE_S_IVA"));
        const QVariant cantidad = C(rs, QStringLiteral("CANTIDAD"));
        if (EsNulo(precio) || EsNulo(cantidad)) throw ErrorNulo();
        return (ValorMoneda(TextoValor(precio)) * ValorMoneda(TextoValor(cantidad))).Texto();
    }

    // Hours of a task: HORAS holds minutes; the number itself is divided by
    // 60, so that a fraction of a minute is kept whatever the decimal mark.
    static QString Horas(const RecordsetPtr& rs) {
        const QVariant minutos = C(rs, QStringLiteral("HORAS"));
        if (EsNulo(minutos)) throw ErrorNulo();
        bool ok = false;
        double m = minutos.toDouble(&ok);
        if (!ok) m = ValorMoneda(minutos).ToDouble();
        return FormatearNumero(m / 60.0, QStringLiteral("0.00"));
    }

    // ---- Payment means and totals -------------------------------------------

    void MediosPago() {
        if (tc_.compare(QLatin1String("CBCT"), Qt::CaseInsensitive) != 0
            && tc_.compare(QLatin1String("CB"), Qt::CaseInsensitive) != 0)
            return;
        Paso([&] {
            Linea(kAperturaSeccion + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>MEDIOS DE PAGOS</B>") + kTablaAbierta +
                  QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>DETALLE</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"));
        });
        RecordsetPtr rs;
        Paso([&] { rs = Abrir(sql_detalle_cpte::MediosPago(tc_, suc_, num_, letra_)); });
        if (rs)
            Filas(rs, [&] {
                const bool haber = V(rs, QStringLiteral("DH")).trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
                Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>  ") +
                      TR(rs, QStringLiteral("descripcion")) + QStringLiteral(" </TD>") + QStringLiteral("<TD CLASS=TableROWDetalle>") +
                      T(rs, QStringLiteral("observaciones")) + QStringLiteral("</TD>") + kCeldaDerecha +
                      (haber ? QStringLiteral("-") : QString()) + T(rs, QStringLiteral("importe")) + QStringLiteral("</TD>") +
                      QStringLiteral("</TR>"));
            });
        Paso([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    // Taxes of the totals: internal taxes plus, for a sale, the three
    // retentions (a retention not recorded counts as none).
    QString Impuestos() const {
        const QVariant internos = C(cab_, QStringLiteral("ImporteImpuestosInternos"));
        if (!venta_) return EscaparHtml(TextoValor(internos));
        if (EsNulo(internos)) return QString();
        Moneda suma = ValorMoneda(internos);
        for (const char* campo : {"RETIVA_IMPORTE", "RETIBR_IMPORTE", "RETGAN_IMPORTE"}) {
            const QVariant r = C(cab_, QString::fromLatin1(campo));
            if (!EsNulo(r)) suma += ValorMoneda(r);
        }
        return suma.Texto();
    }

    QString FilaTotales(int n) const {
        const QString num = QString::number(n);
        QString l;
        if (n == 1)
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + T(cab_, QStringLiteral("importe_s_iva")) + QStringLiteral("</td>");
        else
            l += QStringLiteral("<td class=TableCABpIE ></td>");
        l += QStringLiteral("<td class=TableCABpIE >") + num + QStringLiteral(" (") + T(cab_, QStringLiteral("porcdescuento") + num) +
             QStringLiteral(") % ") + T(cab_, QStringLiteral("impdescuento") + num) + QStringLiteral(" $</td>");
        if (n == 1)
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + Impuestos() + QStringLiteral("</td>");
        else
            l += QStringLiteral("<td class=TableCABpIE ></td>");
        if (n >= 3 && !venta_) {
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>");
        } else {
            static const char* const kAlicuota[] = {"AlicIva", "AlicIva2", "AlicIva3", "AlicIva4"};
            static const char* const kImporte[] = {"ImporteIva", "ImporteIva2", "ImpIVA3", "ImpIVA4"};
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>") + T(cab_, QString::fromLatin1(kAlicuota[n - 1])) +
                 QStringLiteral("% ") + T(cab_, QString::fromLatin1(kImporte[n - 1])) + QStringLiteral("</td>");
        }
        if (n == 1) {
            l += QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>(") + T(cab_, QStringLiteral("AlicIvaRec")) + QStringLiteral(") % ") +
                 T(cab_, QStringLiteral("ImporteIvaRec")) + QStringLiteral(" $</td>");
            l += QStringLiteral("<td class=TableCABpIE ALIGN=right><B>") + T(cab_, QStringLiteral("importe")) + QStringLiteral("</B></td>");
        } else {
            l += QStringLiteral("<td class=TableCABpIE></td>");
            l += QStringLiteral("<td class=TableCABpIE></td>");
        }
        return l;
    }

    void Totales() {
        QString moneda = QStringLiteral("$");
        Paso([&] {
            if (!venta_) return;
            const QVariant codigo = C(cab_, QStringLiteral("MONEDA"));
            if (EsNulo(codigo)) return;
            moneda = EscaparHtml(Datos().BuscarValor(QStringLiteral("ta_monedas"), TextoValor(codigo),
                                                     QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8,
                                                     QString(), true, false));
        });
        Paso([&] {
            Linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=C0C0C0>") +
                  QStringLiteral("<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>") +
                  QStringLiteral("<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>") +
                  QStringLiteral("<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>") +
                  QStringLiteral("<td class=TableCABpIE> <B> IVA:   </B></td>") +
                  QStringLiteral("<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>") +
                  QStringLiteral("<td class=TableCABpIE ALIGN=right> <B> TOTAL ") + moneda + QStringLiteral(" </B></td>") +
                  QStringLiteral("</tr><TR>") + FilaTotales(1) + QStringLiteral("</tr><TR>") + FilaTotales(2) +
                  QStringLiteral("</tr><TR>"));
        });
        Paso([&] { Linea(FilaTotales(3) + QStringLiteral("</tr><TR>")); });
        Paso([&] { Linea(FilaTotales(4) + QStringLiteral("</tr>") + QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>")); });
    }

    // ---- Applications, work order, receptions, history ----------------------

    QString EncabezadoAplicacion(const QString& titulo) const {
        return kAperturaSeccion + titulo + Clave() + QStringLiteral(" ") + EscaparHtml(letra_) + QStringLiteral("</B>") +
               kTablaAbierta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>") +
               QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle>RECIBO</TD>") +
               QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>");
    }
    static QString CeldaVinculo(const QString& direccion, const QString& texto) {
        return kCeldaVinculo + direccion + QStringLiteral(">") + texto + QStringLiteral("</TD>");
    }

    static const QString& TituloAplicadosPor() {
        static const QString t = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>COMPROBANTES APLICADOS POR ");
        return t;
    }
    static const QString& TituloQueAplican() {
        static const QString t = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>COMPROBANTES QUE APLICAN A ");
        return t;
    }

    void Aplicaciones(const QString& sql, const QString& titulo, const QString& cTC, const QString& cSuc,
                      const QString& cNum, const QString& cLetra, const QString& cId, bool remitoSinImporte) {
        RecordsetPtr rs;
        Paso([&] { rs = Abrir(sql); });
        bool hay = false;
        Paso([&] { hay = HayFila(rs); });
        if (!hay) return;
        Paso([&] { Linea(EncabezadoAplicacion(titulo)); });
        Filas(rs, [&] {
            const QString dir = DireccionComprobante(V(rs, cTC), V(rs, cSuc), V(rs, cNum), V(rs, cLetra));
            QString l = QStringLiteral("<TR VALIGN=TOP>");
            l += CeldaVinculo(dir, T(rs, cTC));
            l += CeldaVinculo(dir, T(rs, cId));
            l += CeldaVinculo(dir, EscaparHtml(V(rs, QStringLiteral("TC_PRINT")) + QStringLiteral(" ") +
                                               V(rs, QStringLiteral("IDCOMPROBANTE_PRINT"))));
            // The key columns hold the type right-aligned: "  RM" is a delivery note.
            if (remitoSinImporte && V(rs, cTC).trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0)
                l += QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP> -- </TD>");
            else
                l += kCeldaDerecha + T(rs, QStringLiteral("IMPORTE")) + QStringLiteral("</TD>");
            l += QStringLiteral("</TR>");
            Linea(l);
        });
        Paso([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    void Aplicados() {
        Aplicaciones(sql_detalle_cpte::Aplicados(tc_, suc_, num_, letra_), TituloAplicadosPor(), QStringLiteral("TCO_ORIGEN"),
                     QStringLiteral("SUCURSAL_ORIGEN"), QStringLiteral("NUMERO_ORIGEN"), QStringLiteral("LETRA_ORIGEN"),
                     QStringLiteral("IDCOMPROBANTE_ORIGEN"), true);
    }

    void QueAplican() {
        Aplicaciones(sql_detalle_cpte::QueAplican(tc_, id_), TituloQueAplican(), QStringLiteral("TC"), QStringLiteral("sucursal"),
                     QStringLiteral("numero"), QStringLiteral("letra"), QStringLiteral("IDCOMPROBANTE"), false);
    }

    void OrdenDeTrabajo() {
        if (tc_.compare(QLatin1String("PR"), Qt::CaseInsensitive) != 0) return;
        RecordsetPtr rs;
        Paso([&] { rs = Abrir(sql_detalle_cpte::Presupuesto(tc_, id_)); });
        bool hay = false;
        Paso([&] { hay = HayFila(rs) && !EsNulo(C(rs, QStringLiteral("nroordendetrabajo"))); });
        if (!hay) return;
        Paso([&] { Linea(EncabezadoAplicacion(TituloQueAplican())); });
        Paso([&] {
            const QString ot = V(rs, QStringLiteral("nroordendetrabajo"));
            const QString dir = DireccionComprobante(QStringLiteral("OT"), ot.mid(0, 4), ot.mid(4, 8), ot.mid(12, 1));
            Linea(QStringLiteral("<TR VALIGN=TOP>") + CeldaVinculo(dir, QStringLiteral("OT")) + CeldaVinculo(dir, EscaparHtml(ot)) +
                  CeldaVinculo(dir, QStringLiteral("OT ") + EscaparHtml(ot)) + kCeldaDerecha + T(rs, QStringLiteral("importe")) +
                  QStringLiteral("</TD>") + QStringLiteral("</TR>"));
        });
    }

    void Recepciones() {
        if (tc_.compare(QLatin1String("OC"), Qt::CaseInsensitive) != 0
            && tc_.compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0)
            return;
        RecordsetPtr rs;
        Paso([&] { rs = Abrir(sql_detalle_cpte::Recepciones(tc_, id_)); });
        bool hay = false;
        Paso([&] { hay = HayFila(rs); });
        if (!hay) return;
        Paso([&] {
            Linea(kAperturaSeccion + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INFORMES DE RECEPCION</B>") + kTablaAbierta +
                  QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>FECHA</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>"));
        });
        Filas(rs, [&] {
            const QString tc = V(rs, QStringLiteral("TC"));
            const QString id = V(rs, QStringLiteral("IDCOMPROBANTE"));
            const QString dir = DireccionComprobante(tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1));
            Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableRowdETALLE>") + T(rs, QStringLiteral("FECHA")) +
                  QStringLiteral("</TD>") + CeldaVinculo(dir, EscaparHtml(tc + QStringLiteral(" ") + id)) + QStringLiteral("</TR>"));
        });
        Paso([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    void Historial() {
        RecordsetPtr rs;
        Paso([&] {
            rs = Abrir(sql_detalle_cpte::Historial(tc_, id_, venta_,
                                                   venta_ ? C(cab_, QStringLiteral("IDCOMPLEMENTO")) : QVariant()));
        });
        bool hay = false;
        Paso([&] { hay = HayFila(rs); });
        if (!hay) return;
        Paso([&] {
            Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 FACE=' Times New Roman '>") +
                  QStringLiteral("<B>HISTORIAL DE ACCIONES</B>") + kTablaAbierta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>TIPO ACCION</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle>COMENTARIO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>FECHA HORA</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle>USUARIO</TD>") +
                  QStringLiteral("<TD CLASS=TableCABDetalle>PC</TD></TR>"));
        });
        Filas(rs, [&] {
            const QString tipo = V(rs, QStringLiteral("TIPO_ACCION"));
            const QString clave = tipo.trimmed().toUpper();
            QString accion;
            if (clave == QLatin1String("A"))
                accion = QStringLiteral("ALTA");
            else if (clave == QLatin1String("B"))
                accion = QStringLiteral("BAJA");
            else if (clave == QLatin1String("M"))
                accion = QStringLiteral("MODIFICACION");
            else
                accion = EscaparHtml(tipo);
            const QString celda = QStringLiteral("<TD CLASS=TableRowDetalle>");
            const QString fin = QStringLiteral("</TD>");
            Linea(QStringLiteral("<TR VALIGN=TOP>") + celda + accion + fin + celda + T(rs, QStringLiteral("SYSTEMUSER")) + fin + celda +
                  T(rs, QStringLiteral("FECHAHORA")) + fin + celda + T(rs, QStringLiteral("USUARIO")) + fin + celda +
                  T(rs, QStringLiteral("PC")) + fin + QStringLiteral("</TR>"));
        });
        Paso([&] { Linea(QStringLiteral("</TABLE>")); });
    }

    void UnidadNegocio() {
        Paso([&] {
            Linea(QStringLiteral("<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  ") +
                  T(cab_, QStringLiteral("unegocio")) + QStringLiteral(" - ") + T(cab_, QStringLiteral("unegociodescripcion")) +
                  QStringLiteral("</b></font>"));
        });
    }

    void Cierre() {
        Paso([&] { Linea(QStringLiteral("</TABLE>")); });
        Paso([&] {
            Linea(QStringLiteral("<br> <HR NOSHADE> <A HREF=") + DireccionAsiento(tc_, suc_, num_, letra_) +
                  QStringLiteral("> [VER ASIENTO] <HR NOSHADE>"));
        });
        Paso([&] { Linea(QStringLiteral("</body></html>")); });
        Paso([&] {
            if (archivo_.Abierto() && !archivo_.Cerrar())
                throw ErrorLibreria{57, QStringLiteral("Error de E/S en el dispositivo: ") + archivo_.UltimoError(),
                                    QStringLiteral("Generar")};
        });
    }

    QString ruta_, tc_, suc_, num_, letra_, id_;
    bool venta_;
    const clsConsCptesVtas& paginas_;
    QDate hoy_;
    ControlErrores h_;
    ArchivoTexto archivo_;
    RecordsetPtr cab_;
};

}  // namespace

namespace sql_detalle_cpte {

QString Titulo(const QString& iTC) {
    return QStringLiteral("SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='") + S(iTC) + QStringLiteral("'");
}

QString Cabecera(const QString& iTC, const QString& idComprobante, bool EsVenta) {
    const QString tc = S(Ajustado(iTC, 4));
    const QString id = S(idComprobante);
    if (EsVenta)
        return QStringLiteral("SELECT ") +
               QStringLiteral("NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
                              "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
                              "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
                              "unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, v_mv_cpte.IDCOND_CPRA_VTA,") +
               QStringLiteral(" importe,v_mv_cpte.cotizacion, V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, "
                              "V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, V_MV_Cpte.impdescuento2 , "
                              "V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
                              "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     "
                              "V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, "
                              "V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
                              "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,"
                              "RETIVA_IMPORTE,RETGAN_IMPORTE,RETIBR_IMPORTE") +
               QStringLiteral(" FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN ") +
               QStringLiteral("MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN ") +
               QStringLiteral("V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo ") +
               QStringLiteral("WHERE V_MV_Cpte.TC='") + tc + QStringLiteral("' and V_MV_Cpte.idcomprobante='") + id +
               QStringLiteral("'");
    return QStringLiteral("SELECT ") +
           QStringLiteral("NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
                          "c_mv_cpte.OBSERVACIONES,  c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, "
                          "V_TA_UnidadNegocio.descripcion as unegociodescripcion,ANULADA,") +
           QStringLiteral(" importe, c_mv_cpte.cotizacion,c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, "
                          "c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , "
                          "c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
                          "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, "
                          "C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, "
                          "c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2") +
           QStringLiteral(" FROM C_MV_Cpte  with(nolock) LEFT OUTER JOIN ") +
           QStringLiteral("MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN ") +
           QStringLiteral("V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo ") +
           QStringLiteral("WHERE  C_MV_Cpte.TC='") + tc + QStringLiteral("' and C_MV_Cpte.idcomprobante='") + id +
           QStringLiteral("'");
}

QString Lineas(int seccion, const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento) {
    static const char* const kColumnasVenta[] = {
        "IDARTICULO,DESCRIPCION,ALICIVA,IMPORTE_S_IVA,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO",
        "IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL",
        "TIPO_OBS,OBSERVACION,IMPORTE",
    };
    static const char* const kColumnasCompra[] = {
        "IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL",
        "IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL",
        "TIPO_OBS,OBSERVACION,IMPORTE",
    };
    static const char* const kDesdeVenta[] = {
        " from V_MV_CPTEInsumos  with(nolock) WHERE TC='",
        " from V_MV_CPTETareas  with(nolock) WHERE TC='",
        " from V_MV_CPTE_Observ  with(nolock) WHERE TC='",
    };
    static const char* const kDesdeCompra[] = {
        " from C_mv_CPTEInsumos  with(nolock) WHERE TC='",
        " from C_mv_CPTETareas  with(nolock) WHERE TC='",
        " from C_mv_CPTE_Observ  with(nolock) WHERE TC='",
    };
    const QString base = QStringLiteral("SELECT ") +
                         QString::fromLatin1(EsVenta ? kColumnasVenta[seccion] : kColumnasCompra[seccion]) +
                         QString::fromLatin1(EsVenta ? kDesdeVenta[seccion] : kDesdeCompra[seccion]) + S(Ajustado(iTC, 4)) +
                         QStringLiteral("' and idcomprobante='") + S(idComprobante);
    if (!EsVenta) return base + QStringLiteral("'");
    // A voucher without a complement number has its lines under a Null one.
    if (EsNulo(complemento)) return base + QStringLiteral("' and idcomplemento is null");
    return base + QStringLiteral("' and idcomplemento=") + NumeroSQL(complemento);
}

QString MediosPago(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra) {
    return QStringLiteral("SELECT A.[DEBE-HABER] AS DH  , a.CUENTA ,b.descripcion, a.importe, case when tj_cuotas >= 1 then "
                          "'Cuotas: ' + cast (  a.TJ_Cuotas  as varchar(20)) Else a.NroComprobanteBancario end As observaciones ") +
           QStringLiteral("\r\n") +
           QStringLiteral("from mv_asientos a inner join ma_cuentas b on a.Cuenta = b.Codigo WHERE TC='") + S(Ajustado(iTC, 4)) +
           QStringLiteral("' and sucursal='") + S(iSucursal) + QStringLiteral("' and numero = '") + S(iNumero) +
           QStringLiteral("' and letra = '") + S(iLetra) + QStringLiteral("' and secuencia > 1  ");
}

QString Aplicados(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra) {
    return QStringLiteral("SELECT ") +
           QStringLiteral("TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE, TC_PRINT, "
                          "IDCOMPROBANTE_PRINT ") +
           QStringLiteral(" from MV_APLICACION  with(nolock) WHERE TC='") + S(Ajustado(iTC, 4)) + QStringLiteral("' and SUCURSAL='") +
           S(Ajustado(iSucursal, 4)) + QStringLiteral("' and NUMERO='") + S(Ajustado(iNumero, 8)) + QStringLiteral("' and LETRA='") +
           S(Ajustado(iLetra, 4)) + QStringLiteral("'");
}

QString QueAplican(const QString& iTC, const QString& idComprobante) {
    return QStringLiteral("SELECT ") + QStringLiteral("TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT") +
           QStringLiteral(" from MV_Aplicacion  with(nolock) WHERE TCo_origen='") + S(Ajustado(iTC, 4)) +
           QStringLiteral("' and idcomprobante_origen='") + S(idComprobante) + QStringLiteral("'");
}

QString Presupuesto(const QString& iTC, const QString& idComprobante) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = '") + S(iTC) + QStringLiteral("' AND IDCOMPROBANTE = '") +
           S(idComprobante) + QStringLiteral("'");
}

QString Recepciones(const QString& iTC, const QString& idComprobante) {
    // The origin id is the 13-character voucher id, as every other id.
    return QStringLiteral("SELECT ") + QStringLiteral("V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE") +
           QStringLiteral(" from V_MV_STOCK  with(nolock) WHERE V_MV_STOCK.TC_ORIGEN='") + S(Ajustado(iTC, 4)) +
           QStringLiteral("' and V_MV_STOCK.IDCOMPROBANTE_ORIGEN='") + S(idComprobante) + QStringLiteral("' AND SECUENCIA = 1");
}

QString Historial(const QString& iTC, const QString& idComprobante, bool EsVenta, const QVariant& complemento) {
    const QString base = QStringLiteral("SELECT ") + QStringLiteral("TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER") +
                         QStringLiteral(" from V_MV_CPTEACCIONES  with(nolock) WHERE TC='") + S(Ajustado(iTC, 4)) +
                         QStringLiteral("' and IDCOMPROBANTE='") + S(idComprobante);
    if (!EsVenta) return base + QStringLiteral("'");
    if (EsNulo(complemento)) return base + QStringLiteral("' AND IDCOMPLEMENTO IS NULL");
    return base + QStringLiteral("' AND IDCOMPLEMENTO='") + S(TextoValor(complemento)) + QStringLiteral("'");
}

}  // namespace sql_detalle_cpte

void GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                        const QString& iLetra, bool EsVenta, const clsConsCptesVtas& paginas, const QDate& hoy,
                        FuncionReportar reportar) {
    Escritor e(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, paginas, hoy, std::move(reportar));
    e.Generar();
}

}  // namespace lumbra
