#include "printing/impresion/Imprimir.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/clsReporte.h"
#include "printing/impresion/Asientos.h"
#include "printing/impresion/Comanderas.h"
#include "printing/impresion/Comun.h"
#include "printing/impresion/Impresoras.h"
#include "printing/impresion/Reportes.h"

#include <QFileInfo>

namespace lumbra::impresion {

namespace {

using Formula = std::optional<QString>;
using Formulas5 = std::array<Formula, 5>;

// Plain number text: regional decimal separator, no thousands separator, no
// trailing zeros.
QString NumeroPlano(const Moneda& m) {
    QString t = QString::number(m.ToDouble(), 'f', 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    t.replace(QLatin1Char('.'), Regional().SeparadorDecimal);
    return t;
}

// The joining rule of a record selection: " AND " only after a text.
void Agregar(QString& seleccion, const QString& termino) {
    if (!seleccion.trimmed().isEmpty()) seleccion += QStringLiteral(" AND ");
    seleccion += termino;
}

bool Existe(const QString& archivo) { return QFileInfo(archivo).isFile(); }

void FaltaFormulario(const QString& archivo) {
    MostrarMensaje(QStringLiteral("No se encuentra el Formulario ") + archivo, 64, QStringLiteral("Atención"));
}

void AplicarImpresora(const QString& texto) {
    QString impresora, puerto;
    PartirImpresora(texto, impresora, puerto);
    reporte::clsReporte& r = reporte::Reporte();
    r.DriverImpresora(impresora);
    r.NombreImpresora(impresora);
    r.PuertoImpresora(puerto);
}

// The condition of an order-split rule on the order's lines; "" when the rule
// names no category and no unit.
QString CondicionRegla(const QString& valorAux) {
    const clsUtilidades& u = Utilidades();
    const QString a = valorAux.trimmed();
    const qsizetype barra = a.indexOf(QLatin1Char('|'));
    auto terminos = [&](const QString& lista, const QString& campo) {
        QStringList t;
        for (const QString& c : lista.split(QLatin1Char(','))) {
            if (c.trimmed().isEmpty()) continue;
            t.append(QLatin1Char(' ') + campo + QStringLiteral("='") + Apostrofes(u.FormatoCodigo(c.trimmed(), 4)) + QLatin1Char('\''));
        }
        return t.join(QStringLiteral(" or "));
    };
    QString rubros = terminos(a.left(barra), QStringLiteral("idrubro"));
    if (!rubros.isEmpty()) rubros = QStringLiteral(" (") + rubros + QStringLiteral(") ");
    const QString unidades = terminos(a.mid(barra + 1), QStringLiteral("unegocio"));
    if (unidades.isEmpty()) return rubros;
    if (!rubros.isEmpty()) return rubros + QStringLiteral(" and (") + unidades + QStringLiteral(") ");
    return QStringLiteral(" (") + unidades + QStringLiteral(") ");
}

}  // namespace

void PartirImpresora(const QString& texto, QString& impresora, QString& puerto) {
    impresora.clear();
    puerto.clear();
    const QString t = texto.trimmed();
    if (t.isEmpty()) return;
    const qsizetype barra = t.indexOf(QLatin1Char('|'));
    if (barra < 0) throw ErrorLibreria{5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("Lumbra")};
    impresora = t.left(barra).trimmed();
    puerto = t.mid(barra + 1).trimmed();
}

void ObtenerDatosUnidadNegocio(const QString& unidad, QString& nombre, QString& cuit) {
    clsDatos& d = Datos();
    const clsUtilidades& u = Utilidades();
    if (!unidad.isEmpty()) {
        RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("SELECT razon_social, CUIT FROM v_ta_unidadNegocio WHERE codigo = '") +
                                           Apostrofes(u.FormatoCodigo(unidad, 4)) + QLatin1Char('\''));
        if (rs && !rs->Eof()) {
            nombre = u.TextoCampo(rs->Fields("razon_social"));
            cuit = u.TextoCampo(rs->Fields("CUIT"));
            if (cuit.isEmpty()) nombre.clear();
        }
        if (rs) d.CerrarRecordset(rs);
    }
    if (nombre.isEmpty()) nombre = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty()) cuit = Cfg(QStringLiteral("cuit"));
}

void MediosPagoRecibo(const QString& tc, const QString& idComprobante, Moneda& totalEfectivo, Moneda& totalTarjeta,
                      QString& etiquetaEfectivo, QString& etiquetaTarjeta) {
    clsDatos& d = Datos();
    const clsUtilidades& u = Utilidades();
    const QString recibo = IgualTexto(tc, QStringLiteral("FP")) ? QStringLiteral("CBFP") : QStringLiteral("CBCT");
    totalEfectivo = Moneda(0);
    totalTarjeta = Moneda(0);
    etiquetaEfectivo.clear();
    etiquetaTarjeta.clear();
    RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("select * from mv_aplicacion where (tc = '") + recibo +
                                       QStringLiteral("' ) and sucursal_origen = '") + Apostrofes(idComprobante.mid(0, 4)) +
                                       QStringLiteral("' and numero_origen = '") + Apostrofes(idComprobante.mid(4, 8)) +
                                       QStringLiteral("' and letra_origen = '") + Apostrofes(idComprobante.mid(12, 1)) + QLatin1Char('\''));
    if (!rs || rs->Eof()) return;
    const QString suc = u.TextoCampo(rs->Fields("Sucursal")), nro = u.TextoCampo(rs->Fields("Numero")),
                  let = u.TextoCampo(rs->Fields("letra"));
    d.CerrarRecordset(rs);
    rs = d.AbrirRecordset(QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN ma_cuentas on cuenta = codigo where tc = '") +
                          recibo + QStringLiteral("' and sucursal = '") + Apostrofes(suc) + QStringLiteral("' and numero = '") + Apostrofes(nro) +
                          QStringLiteral("' and letra = '") + Apostrofes(let) + QStringLiteral("'  and not MedioDePago is null"));
    QString primeraEf, primeraTj;
    bool hayEf = false, hayTj = false;
    while (rs && !rs->Eof()) {
        const QString medio = u.TextoCampo(rs->Fields("mediodepago")).trimmed();
        const Moneda importe = u.ValorMoneda(u.ValorCampo(rs->Fields("importe")));
        const bool debe = u.TextoCampo(rs->Fields("DEBE-HABER")).trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        const QString desc = u.TextoCampo(rs->Fields("DESCRIPCION"));
        auto sumar = [&](Moneda& total, QString& etiqueta, QString& primera, bool& hay, const QString& general) {
            total = debe ? total + importe : total - importe;
            if (!hay) {
                hay = true;
                primera = desc;
            }
            etiqueta = desc == primera ? desc : general;
        };
        if (IgualTexto(medio, QStringLiteral("EF"))) sumar(totalEfectivo, etiquetaEfectivo, primeraEf, hayEf, QStringLiteral("EFECTIVO"));
        if (IgualTexto(medio, QStringLiteral("TJ"))) sumar(totalTarjeta, etiquetaTarjeta, primeraTj, hayTj, QStringLiteral("TARJETA"));
        rs->MoveNext();
    }
    if (rs) d.CerrarRecordset(rs);
}

QString ClaveReporteCertificado(const QString& tc) {
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("IBR")) return QStringLiteral("RETIBR");
    if (t == QLatin1String("IVA")) return QStringLiteral("RETIVA");
    if (t == QLatin1String("GAN")) return QStringLiteral("RETIGAN");
    return QString();
}

void ImprimirComprobante(const QString& tc, const QString& idComprobante, const QString& idComplemento,
                         const QString& tcFormulario, QStringList& orden, QString& seleccion,
                         const QStringList& formulasExtra, int& destino, bool sinFiltro, const QString& fecha,
                         const QString& modoImpresion, bool& esContable, bool unaCopia) {
    ControlErrores h(QStringLiteral("ImprimirComprobante"));
    clsDatos& d = Datos();
    const clsUtilidades& u = Utilidades();
    reporte::clsReporte& rep = reporte::Reporte();
    if (orden.isEmpty()) orden.append(QString());

    QStringList formulas{QString()};
    auto agregar = [&](const QString& f) {
        formulas.last() = f;
        formulas.append(QString());
    };
    const QString tcT = tc.trimmed();
    const QString id = idComprobante.trimmed();
    const QString tc4 = u.FormatoCodigo(tc, 4);
    bool esStock = false;

    // Classification.
    if (!h([&] {
            if (d.LocalizarRegistro(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("CODIGO"), 8,
                                    QStringLiteral("CODIGO='") + Apostrofes(tc) + QStringLiteral("' AND SISTEMA='CONTABLE'")) ||
                IgualTexto(tc, QStringLiteral("NCPE")) || IgualTexto(tc, QStringLiteral("RN")))
                esContable = true;
        }))
        return;
    if (!h([&] {
            esStock = d.LocalizarRegistro(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("CODIGO"), 8,
                                          QStringLiteral("CODIGO='") + Apostrofes(tc) + QStringLiteral("' AND SISTEMA='STOCK'"));
        }))
        return;
    if (esContable) {
        h([&] {
            ImprimeAsientosComprobante(tc, idComprobante, fecha,
                                       modoImpresion == QLatin1String("Asientos con Centro de Costo"));
        });
        return;
    }

    // Company data and formulas.
    QString nombreEmpresa, cuitEmpresa;
    if (!h([&] {
            QString unidad;
            if (u.EnLista(tc, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "CB", "CBFP",
                               "CBCT", "OPG", "PG", "REC"})) {
                RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = '") + Apostrofes(tc) +
                                                   QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(idComprobante) + QLatin1Char('\''));
                if (rs && !rs->Eof()) unidad = u.TextoCampo(rs->Fields("UNegocio"));
                if (rs) d.CerrarRecordset(rs);
            }
            ObtenerDatosUnidadNegocio(unidad, nombreEmpresa, cuitEmpresa);
            formulas = QStringList{QString()};
        }))
        return;
    const bool esIR = IgualTexto(tc, QStringLiteral("IR"));
    QString direccion2, localidad2, codigoPostal2, telefono2;
    if (!h([&] {
            if (esStock) return;
            direccion2 = QStringLiteral("Direccion = '") + Cfg("CALLE") + QLatin1Char(' ') + Cfg("NUMERO") + QStringLiteral("  ") +
                         Cfg("PISO") + QLatin1Char(' ') + Cfg("Departamento") + QLatin1Char('\'');
            localidad2 = QStringLiteral("Localidad= '") + Cfg("LOCALIDAD") + QLatin1Char('\'');
            codigoPostal2 = QStringLiteral("CodigoPostal= '") + Cfg("CPOSTAL") + QLatin1Char('\'');
            telefono2 = QStringLiteral("Telefono= 'Telefono:") + Cfg("TELEFONO").trimmed() + QLatin1Char('\'');
            if (esIR) return;
            agregar(QStringLiteral("NombreEmpresa = '") + nombreEmpresa + QLatin1Char('\''));
            agregar(direccion2);
            agregar(localidad2);
            agregar(codigoPostal2);
            agregar(telefono2);
        }))
        return;
    if (!h([&] {
            if (u.EnLista(tcFormulario.trimmed(), {"STK5", "STK7", "RMC", "STK5CLIENTE"}) || IgualTexto(tc, QStringLiteral("T3")) || esIR ||
                esStock)
                return;
            const QString cond = d.BuscarValor(QStringLiteral("TA_CONDIVA"), Cfg(QStringLiteral("CONDIVA")), QStringLiteral("DESCRIPCION"),
                                               QStringLiteral("Codigo"), 8);
            agregar(QStringLiteral("Condicion IVA= 'IVA:") + cond + QLatin1Char('\''));
            agregar(QStringLiteral("CUIT= 'CUIT:") + cuitEmpresa + QLatin1Char('\''));
        }))
        return;
    if (!esStock)
        for (const QString& f : formulasExtra) agregar(f);

    // Printer settings and copies.
    const QString letra = idComprobante.mid(12, 1);
    QString impresora, destinoDefault, clave;
    int cantCopias = 0, cantLineas = 0;
    ObtieneImpresoraComprobante(IgualTexto(tc, QStringLiteral("PEC")) ? QStringLiteral("PE") : tc, letra, impresora, cantCopias,
                                cantLineas, destinoDefault, clave);
    bool esElectronico = false;
    if (!h([&] {
            if (d.LocalizarRegistro(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), tc, QStringLiteral("TC"), 8,
                                    QStringLiteral(" TC='") + Apostrofes(tc) + QStringLiteral("' AND IDCOMPROBANTE='") + Apostrofes(idComprobante) +
                                        QLatin1Char('\''))) {
                cantCopias = CInt(u.ValorMoneda(Cfg(QStringLiteral("copias_efactura"))).ToDouble());
                if (cantCopias == 0) cantCopias = 1;
                esElectronico = true;
            }
            if (unaCopia) cantCopias = 1;
        }))
        return;

    // Selection, sort item and report files per family.
    QString archivoReporte = tcFormulario;
    ArchivosCopia archivos;
    const QString claveEquipo = ClaveEquipo();
    const QString tcLetra = tc + QLatin1Char('-') + letra;
    auto nombre = [&](const QString& claveR, const QString& variante = QString(), const QString& idC = QString()) {
        archivoReporte = NombreReporte(claveR, variante, &archivos, idC);
    };
    if (!h([&] {
            if (!esStock) return;
            Agregar(seleccion, QStringLiteral(" {V_MV_STOCK.TC} = '") + tc + QLatin1Char('\''));
            if (!sinFiltro) Agregar(seleccion, QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
            orden[0] = QString();
            nombre(QStringLiteral("STK5"));
        }))
        return;
    const QStringList retenciones{"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"};
    if (!h([&] {
            const QString claveActual = archivoReporte.trimmed();
            if (u.EnLista(tcT, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "REC"})) {
                Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\''));
                if (!sinFiltro)
                    Agregar(seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") +
                                           idComplemento + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + Apostrofes(claveEquipo) + QLatin1Char('\''));
                nombre(tcLetra, QString(), id);
                if (IgualTexto(claveActual, QStringLiteral("OT2"))) {
                    auto dos = [](QString& f) { f = f.left(qMax<qsizetype>(0, f.size() - 4)) + QStringLiteral("2.rpt"); };
                    dos(archivoReporte);
                    for (int k = 1; k <= 4; ++k) dos(archivos[k]);
                }
            } else if (IgualTexto(tcT, QStringLiteral("OP"))) {
                Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\''));
                if (!sinFiltro) Agregar(seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
                orden[0] = QStringLiteral("+{V_Mv_CpteInsumos.Id}");
                nombre(tcLetra);
            } else if (IgualTexto(tcT, QStringLiteral("PE"))) {
                orden[0] = QString();
                nombre(QStringLiteral("ParteConsumoPE"));
            } else if (IgualTexto(tcT, QStringLiteral("IR"))) {
                Agregar(seleccion, QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
                if (!sinFiltro) Agregar(seleccion, QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
                orden[0] = QString();
                nombre(QStringLiteral("IR-OC"));
            } else if (u.EnLista(tcT, {"PEC", "PECO", "PEBA", "PEBR"})) {
                Agregar(seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
                const QString claveR = IgualTexto(tcT, QStringLiteral("PEC"))    ? QStringLiteral("COMANDA")
                                       : IgualTexto(tcT, QStringLiteral("PECO")) ? QStringLiteral("COMANDA_COCINA")
                                       : IgualTexto(tcT, QStringLiteral("PEBA")) ? QStringLiteral("COMANDA_BAR")
                                                                            : QStringLiteral("COMANDA_BAR2");
                nombre(claveR);
                if (IgualTexto(tcT, QStringLiteral("PEC"))) {
                    if (IgualTexto(destinoDefault, QStringLiteral("Impresora"))) {
                        destino = rep.DestinoImpresora;
                        rep.Destino = rep.DestinoImpresora;
                    } else {
                        rep.Destino = rep.DestinoPantalla;
                    }
                }
            } else if (IgualTexto(tcT, QStringLiteral("T3"))) {
                if (!sinFiltro)
                    seleccion = QStringLiteral("({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' )");
                nombre(QStringLiteral("RP_MV_3ros"), SeccionEquipo);
            } else if (IgualTexto(tcT, QStringLiteral("LQ"))) {
                seleccion = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'");
                nombre(QStringLiteral("RP_Liq_Com"), SeccionEquipo);
            } else if (u.EnLista(tcT, {"STK5", "STK7"})) {
                if (!IgualTexto(claveActual, QStringLiteral("STK5CLIENTE"))) nombre(tcLetra);
            } else if (IgualTexto(tcT, QStringLiteral("OPG"))) {
                const bool ret = u.EnLista(claveActual, retenciones);
                seleccion = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\'');
                if (!sinFiltro)
                    Agregar(seleccion, ret ? QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QLatin1Char('\'')
                                           : QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' and {AUX_MV_CPTE.USUARIO} = '") +
                                                 Apostrofes(SeccionEquipo) + QLatin1Char('\''));
                if (!ret) nombre(tcLetra);
                // The certificate itself stays the report, but its copies
                // need their files too: left empty, every copy ended in
                // "No se encuentra el Formulario ".
                else NombreReporte(claveActual, QString(), &archivos, QString());
            } else if (u.EnLista(tcT, {"PG", "PGFP", "IBR", "IVA", "GAN"})) {
                // A retention certificate prints with the report of its kind
                // even when the caller named none.
                QString clave = claveActual;
                if (!u.EnLista(clave, retenciones) && !ClaveReporteCertificado(tcT).isEmpty()) clave = ClaveReporteCertificado(tcT);
                const QString claveActual = clave;
                const bool ret = u.EnLista(claveActual, retenciones);
                if (!ret) {
                    seleccion = QStringLiteral("{AUX_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\'');
                    Agregar(seleccion, QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + Apostrofes(SeccionEquipo) + QLatin1Char('\''));
                    if (!sinFiltro)
                        Agregar(seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                                               idComplemento);
                    nombre(QStringLiteral("LiqOPG"));
                } else {
                    seleccion = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\'');
                    if (!sinFiltro) Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QLatin1Char('\''));
                    nombre(claveActual);
                }
            } else if (u.EnLista(tcT, {"CB", "CBCT", "CBFP"})) {
                Agregar(seleccion, QStringLiteral(" {AUX_MV_CPTE.TC} = '") + tc4 + QLatin1Char('\''));
                Agregar(seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                                       idComplemento);
                Agregar(seleccion, QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + Apostrofes(SeccionEquipo) + QLatin1Char('\''));
                orden = QStringList{QString()};
                nombre(tcLetra);
            } else if (IgualTexto(tcT, QStringLiteral("AutOt"))) {
                Agregar(seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '  OT'"));
                if (!sinFiltro)
                    Agregar(seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") +
                                           idComplemento + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + Apostrofes(claveEquipo) + QLatin1Char('\''));
                orden[0] = QStringLiteral("+{Aux_Mv_Cpte.ID}");
                nombre(QStringLiteral("AutOT"));
                for (int k = 1; k <= 4; ++k) archivos[k] = archivoReporte;
            } else if (u.EnLista(tcT, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
                Agregar(seleccion, QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {C_MV_CPTE.TC} = '") + tcT +
                                       QLatin1Char('\''));
                nombre(tcLetra);
            }
        }))
        return;

    // Payment footer of an invoice.
    if (!h([&] {
            if (!IgualTexto(tc, QStringLiteral("FC")) && !IgualTexto(tc, QStringLiteral("FP"))) return;
            Moneda ef, tj;
            QString etE, etT;
            MediosPagoRecibo(tc, idComprobante, ef, tj, etE, etT);
            agregar(QStringLiteral("PieDePagina = 'Su pago: ") + etE + QLatin1Char(' ') + NumeroPlano(ef) + QLatin1Char(' ') + etT +
                    QLatin1Char(' ') + (tj == Moneda(0) ? QString() : NumeroPlano(tj)) + QLatin1Char('\''));
        }))
        return;

    // ---- Destination, copies and order split.
    if (!h([&] { rep.AsignarFormulas(formulas, 0); })) return;
    if (!h([&] {
            if (destino == -1) {
                if (IgualTexto(destinoDefault, QStringLiteral("Pantalla")) || IgualTexto(destinoDefault, QStringLiteral("Ninguno")))
                    destino = rep.DestinoPantalla;
                else if (IgualTexto(destinoDefault, QStringLiteral("Impresora")))
                    destino = rep.DestinoImpresora;
                else if (IgualTexto(destinoDefault, QStringLiteral("E-M@ail")))
                    destino = rep.DestinoMail;
                else
                    destino = 0;
            }
            rep.Destino = destino;
        }))
        return;
    if (!h([&] {
            if (rep.Destino == rep.DestinoImpresora) AplicarImpresora(impresora);
        }))
        return;
    if (cantCopias == 0) cantCopias = 1;

    auto finalizar = [&] { h([&] { rep.Finalizar(30); }); };
    if (IgualTexto(destinoDefault, QStringLiteral("Selectivo")) || IgualTexto(destinoDefault, QStringLiteral("Controlador Fiscal:"))) {
        finalizar();
        return;
    }
    if (destinoDefault.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
        if (!h([&] {
                if (tc.left(2).compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0) {
                    if (IgualTexto(tc, QStringLiteral("PECO")))
                        ImprimeEnComandera(QStringLiteral("PE"), idComprobante, destinoDefault, true, false);
                    else if (IgualTexto(tc, QStringLiteral("PEBA")) || IgualTexto(tc, QStringLiteral("PEBR")))
                        ImprimeEnComandera(QStringLiteral("PE"), idComprobante, destinoDefault, false, true);
                    else
                        ImprimeEnComandera(QStringLiteral("PE"), idComprobante, destinoDefault, false, false);
                } else {
                    ImprimeEnComandera(tc, idComprobante, destinoDefault, false, false);
                }
            }))
            return;
        finalizar();
        return;
    }

    const bool esT3LQ = IgualTexto(tc, QStringLiteral("T3")) || IgualTexto(tc, QStringLiteral("LQ"));
    auto imprimirT3LQ = [&](const QString& f) {
        rep.Imprimir(f, orden, seleccion, CadenaDSN,
                     {QStringLiteral("Empresa='") + Cfg(QStringLiteral("Nombre")) + QLatin1Char('\''), direccion2, localidad2,
                      codigoPostal2, telefono2},
                     {QString(), QString(), QString()});
    };
    const QString modo = modoImpresion.trimmed();
    if (IgualTexto(modo, QStringLiteral("Todos")) || modo.isEmpty()) {
        int indice = 0;
        QString ultimo, leyenda;
        for (int copia = 1; copia <= cantCopias; ++copia) {
            if (!h([&] {
                    if (rep.Destino == rep.DestinoImpresora) AplicarImpresora(impresora);
                }))
                return;
            if (indice < 4) ++indice;
            const QString f = archivos[indice];
            bool seguir = true;
            if (esT3LQ) {
                if (!Existe(f))
                    FaltaFormulario(f);
                else
                    seguir = h([&] { imprimirT3LQ(f); });
            } else if (!Existe(f)) {
                FaltaFormulario(f);
            } else if (rep.Destino == rep.DestinoPantalla && !ultimo.isEmpty() && IgualTexto(f, ultimo)) {
                // The screen would show the same file again.
            } else if (u.EnLista(tc, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
                seguir = h([&] { rep.Imprimir(f, orden, seleccion, CadenaDSN, {}, {"RP_CPTESER", "", "RP_CpteObs"}); });
            } else if (u.EnLista(tcFormulario, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"})) {
                seguir = h([&] { rep.Imprimir(archivoReporte, orden, seleccion, CadenaDSN, {}, {"", "", ""}); });
            } else if (u.EnLista(tcT, {"OPG", "PG"})) {
                seguir = h([&] {
                    const bool sub = IgualTexto(Cfg(QStringLiteral("ImpresionPagosConSubReporte")), QStringLiteral("SI"));
                    rep.Imprimir(f, orden, seleccion, CadenaDSN, {}, {sub ? QStringLiteral("OPGSR") : QString(), "", ""});
                });
            } else if (IgualTexto(tc, QStringLiteral("OP"))) {
                seguir = h([&] { rep.Imprimir(f, orden, seleccion, CadenaDSN, {}, {"opSub", "", ""}); });
            } else {
                if (copia == 1) leyenda = QStringLiteral("ORIGINAL");
                if (copia == 2) leyenda = QStringLiteral("DUPLICADO");
                if (copia == 3) leyenda = QStringLiteral("TRIPLICADO");
                if (esElectronico) {
                    seguir = h([&] {
                        auto c = [](const char* k) { return Cfg(QString::fromLatin1(k)).trimmed(); };
                        rep.Imprimir(f, orden, seleccion, CadenaDSN,
                                     {QStringLiteral("NombreEmpresa='") + nombreEmpresa + QLatin1Char('\''),
                                      QStringLiteral("Localidad='") + QStringLiteral("Ingresos Brutos: ") + c("NROINGRESOSBRUTOS") + QLatin1Char('\''),
                                      QStringLiteral("Direccion='") + QStringLiteral("Inicio de Actividades: ") + c("INICIOACTIVIDADES") + QLatin1Char('\''),
                                      QStringLiteral("Encabezado='") + c("CALLE") + QLatin1Char(' ') + c("NUMERO") + QStringLiteral(" (") + c("CPOSTAL") +
                                          QStringLiteral(") ") + c("Localidad") + QStringLiteral(" - ") + c("PROVINCIA") + QStringLiteral(" Tel:") +
                                          c("TELEFONO") + QLatin1Char('\''),
                                      QStringLiteral("CodigoPostal='") + leyenda + QLatin1Char('\'')},
                                     {"", "", ""});
                    });
                } else {
                    seguir = h([&] {
                        rep.Imprimir(f, orden, seleccion, CadenaDSN,
                                     {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Encabezado = '") + leyenda + QLatin1Char('\''),
                                      std::nullopt},
                                     {"", "", ""});
                    });
                    if (seguir && IgualTexto(tc, QStringLiteral("NP"))) {
                        // Order split: each copy once more on the printer of
                        // every rule whose categories or units match.
                        RecordsetPtr reglas;
                        seguir = h([&] {
                            reglas = d.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
                        });
                        while (seguir && reglas && !reglas->Eof()) {
                            const QString cond = CondicionRegla(u.TextoCampo(reglas->Fields("ValorAux")));
                            const QString valor = u.TextoCampo(reglas->Fields("Valor"));
                            if (!cond.trimmed().isEmpty() && u.TextoCampo(reglas->Fields("ValorAux")).contains(QLatin1Char('|'))) {
                                QStringList articulos;
                                seguir = h([&] {
                                    articulos.clear();
                                    RecordsetPtr rs = d.AbrirRecordset(
                                        QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro ") +
                                        QStringLiteral(" from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO ") +
                                        QStringLiteral(" LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC='") + Apostrofes(tc) +
                                        QStringLiteral("' and a.IDCOMPROBANTE='") + Apostrofes(idComprobante) + QStringLiteral("' ") + QStringLiteral(" and ") + cond);
                                    while (rs && !rs->Eof()) {
                                        articulos.append(u.TextoCampo(rs->Fields("IdArticulo")).trimmed());
                                        rs->MoveNext();
                                    }
                                    if (rs) d.CerrarRecordset(rs);
                                });
                                if (seguir && !articulos.isEmpty()) {
                                    seguir = h([&] { AplicarImpresora(valor); });
                                    QStringList terminos;
                                    for (const QString& a : articulos)
                                        terminos.append(QStringLiteral("{AUX_MV_CPTE.IDARTICULO} = '") + Apostrofes(a) + QLatin1Char('\''));
                                    QString sel = seleccion;
                                    Agregar(sel, QStringLiteral("(") + terminos.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
                                    if (seguir)
                                        seguir = h([&] {
                                            rep.Imprimir(f, orden, sel, CadenaDSN,
                                                         {std::nullopt, std::nullopt, std::nullopt,
                                                          QStringLiteral("Encabezado = '") + leyenda + QLatin1Char('\''), std::nullopt},
                                                         {"", "", ""});
                                        });
                                }
                            }
                            reglas->MoveNext();
                        }
                        if (reglas) d.CerrarRecordset(reglas);
                    }
                }
            }
            if (!seguir) return;
            ultimo = f;
        }
    } else {
        const QString g = modoImpresion;
        if (!Existe(g)) {
            FaltaFormulario(g);
        } else if (esT3LQ) {
            if (!h([&] { imprimirT3LQ(g); })) return;
        } else if (u.EnLista(tc, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"})) {
            if (!h([&] { rep.Imprimir(g, orden, seleccion, CadenaDSN, {}, {"RP_CPTESER", "", "RP_CpteObs"}); })) return;
        } else if (u.EnLista(tcFormulario, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"})) {
            if (!h([&] { rep.Imprimir(g, orden, seleccion, CadenaDSN, {}, {"", "", ""}); })) return;
        } else {
            if (!h([&] { rep.Imprimir(archivoReporte, orden, seleccion, CadenaDSN, {}, {"", "", ""}); })) return;
        }
    }
    finalizar();
}

}  // namespace lumbra::impresion
