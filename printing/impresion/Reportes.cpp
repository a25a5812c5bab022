#include "printing/impresion/Reportes.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "frame/Utilidades.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "printing/impresion/Comun.h"

#include <QFileInfo>

namespace lumbra::impresion {

namespace {

// The directory listing of normal files: hidden files are not listed.
bool Listado(const QString& ruta) {
    const QFileInfo fi(ruta);
    return fi.exists() && fi.isFile() && !fi.isHidden();
}

bool EsCompras(const QString& tipo) {
    QString sistema;
    PasoSilencioso([&] {
        sistema = Datos().BuscarValor(QStringLiteral("V_TA_CPTE"), tipo, QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), 8,
                                      QString(), true, false);
    });
    return IgualTexto(sistema, QStringLiteral("Compras"));
}

QString Campo(RecordsetPtr& rs, const char* nombre) { return Utilidades().TextoCampo(rs->Fields(nombre)); }

// The report engine reads definitions from these folders too: the business
// units' form folders and the electronic-forms folder.
const bool carpetasRegistradas = [] {
    reporte::MotorReporte::Instancia().CarpetasConfiguradas = &CarpetasReportesConfiguradas;
    return true;
}();

bool EsFechaAnterior(const QString& fechaCpte, const QString& inicio) {
    bool ok1 = false, ok2 = false;
    const QDateTime a = LeerFecha(fechaCpte, &ok1);
    const QDateTime b = LeerFecha(inicio, &ok2);
    if (!ok1 || !ok2) throw ErrorLibreria{13, QStringLiteral("Type mismatch"), QStringLiteral("Lumbra")};
    return a < b;
}

}  // namespace

QStringList CarpetasReportesConfiguradas() {
    QStringList r;
    clsDatos& d = Datos();
    if (!d.Conectado()) return r;
    PasoSilencioso([&] {
        RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("SELECT ruta_reporte FROM V_TA_UNIDADNEGOCIO"));
        while (rs && !rs->Eof()) {
            const QString c = Campo(rs, "ruta_reporte").trimmed();
            if (!c.isEmpty() && !r.contains(c)) r.append(c);
            rs->MoveNext();
        }
    });
    PasoSilencioso([&] {
        const QString e = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
        if (!e.isEmpty()) r.append(e);
    });
    return r;
}

QString ResolverArchivoReporte(QString& archivo, const QString& claveReporte) {
    const QString prog = CarpetaReportes();
    if (archivo.isEmpty()) {
        archivo = prog + claveReporte + QStringLiteral(".rpt");
        if (!Listado(archivo)) {
            QString alterno;
            auto porTipo = [&](int n) {
                const QString r = prog + claveReporte.left(n) + QStringLiteral(".RPT");
                return Listado(r) ? r : QString();
            };
            const qsizetype n = claveReporte.size();
            if (n == 4 && claveReporte.at(2) == QLatin1Char('-'))
                alterno = porTipo(2);
            else if (n == 5 && claveReporte.at(3) == QLatin1Char('-'))
                alterno = porTipo(3);
            else if (n == 6 && claveReporte.at(4) == QLatin1Char('-'))
                alterno = porTipo(4);
            else if (EsCompras(claveReporte))
                alterno = prog + QStringLiteral("CpteCompras.RPT");
            if (alterno.isEmpty()) {
                const qsizetype guion = claveReporte.indexOf(QLatin1Char('-'));
                const QString tipo = guion < 0 ? claveReporte : claveReporte.left(guion);
                if (EsCompras(tipo)) alterno = prog + QStringLiteral("CpteCompras.RPT");
            }
            archivo = alterno;
        }
    }
    if (archivo.trimmed().right(4).toUpper() != QLatin1String(".RPT")) archivo = prog + archivo + QStringLiteral(".rpt");
    if (!ExisteRutaArchivo(archivo)) {
        MostrarMensaje(QStringLiteral("No se encuentra el Archivo ") + archivo + QStringLiteral(" (") + claveReporte + QStringLiteral(")") +
                           QStringLiteral(" por favor verifique la configuración de Reportes") + QStringLiteral("\r\n") +
                           QStringLiteral(" Se tomara en su lugar el formulario ") + prog + claveReporte + QStringLiteral(".rpt"),
                       EstiloCritico, QStringLiteral("Aviso al Operador"));
        archivo = prog + claveReporte + QStringLiteral(".rpt");
    }
    return archivo;
}

QString NombreReporte(const QString& claveReporte, const QString& variante, ArchivosCopia* archivos,
                      const QString& idComprobante) {
    ControlErrores h(QStringLiteral("NombreReporte$"));
    clsDatos& d = Datos();
    const clsUtilidades& u = Utilidades();
    QString resultado;
    auto resolver = [&](const QString& valor) {
        QString a = valor;
        return ResolverArchivoReporte(a, claveReporte);
    };

    const qsizetype guion = claveReporte.indexOf(QLatin1Char('-'));
    const QString tcBase = guion < 0 ? QString() : claveReporte.left(guion);
    bool esElectronico = false;
    QString fechaCpte;
    if (!h([&] {
            RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC='") + Apostrofes(tcBase) +
                                               QStringLiteral("' AND IDCOMPROBANTE='") + Apostrofes(idComprobante.trimmed()) + QLatin1Char('\''));
            if (rs && !rs->Eof()) {
                esElectronico = true;
                fechaCpte = Campo(rs, "fecha_CPTE");
            }
            if (rs) d.CerrarRecordset(rs);
        }))
        return resultado;

    const QString consulta = QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = '");
    const QString clave1 = variante.trimmed().isEmpty() ? ClaveEquipo() + QLatin1Char('|') + claveReporte : claveReporte;
    RecordsetPtr rs;
    if (!h([&] { rs = d.AbrirRecordset(consulta + Apostrofes(clave1.trimmed()) + QLatin1Char('\'')); })) return resultado;
    bool hecho = false;
    if (rs && !rs->Eof()) {
        // The workstation's own row: every column on its own.
        if (!h([&] {
                resultado = resolver(Campo(rs, "Archivo"));
                if (archivos) {
                    (*archivos)[1] = resolver(Campo(rs, "Archivo"));
                    (*archivos)[2] = resolver(Campo(rs, "Archivo2"));
                    (*archivos)[3] = resolver(Campo(rs, "Archivo3"));
                    (*archivos)[4] = resolver(Campo(rs, "Archivo4"));
                }
            }))
            return resultado;
        hecho = true;
    }
    if (!hecho) {
        if (!h([&] {
                d.CerrarRecordset(rs);
                rs = d.AbrirRecordset(consulta + Apostrofes(claveReporte.trimmed()) + QLatin1Char('\''));
            }))
            return resultado;
        if (rs && !rs->Eof()) {
            // The key's row: an empty copy column repeats the copy before it.
            if (!h([&] {
                    resultado = resolver(Campo(rs, "Archivo"));
                    if (archivos) {
                        (*archivos)[1] = resolver(Campo(rs, "Archivo"));
                        const char* cols[] = {"Archivo2", "Archivo3", "Archivo4"};
                        for (int k = 2; k <= 4; ++k) {
                            const QString v = Campo(rs, cols[k - 2]);
                            (*archivos)[k] = v.isEmpty() ? (*archivos)[k - 1] : resolver(v);
                        }
                    }
                }))
                return resultado;
            hecho = true;
        }
    }
    if (!hecho) {
        bool encontrado = false;
        if (IgualTexto(claveReporte, QStringLiteral("LiqOpg"))) {
            if (!h([&] {
                    d.CerrarRecordset(rs);
                    rs = d.AbrirRecordset(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' "));
                    if (rs && !rs->Eof()) {
                        resultado = resolver(Campo(rs, "Archivo"));
                        if (archivos) {
                            (*archivos)[1] = resolver(Campo(rs, "Archivo"));
                            (*archivos)[2] = resolver(Campo(rs, "Archivo2"));
                            (*archivos)[3] = resolver(Campo(rs, "Archivo3"));
                            (*archivos)[4] = resolver(Campo(rs, "Archivo4"));
                        }
                        encontrado = true;
                    }
                }))
                return resultado;
        }
        if (!encontrado) {
            resultado = resolver(QString());
            if (archivos)
                for (int k = 1; k <= 4; ++k) (*archivos)[k] = resolver(QString());
        }
    }

    // Delivery notes of letter R: the business unit's own form.
    if (tcBase.trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0 && idComprobante.endsWith(QLatin1Char('R'), Qt::CaseInsensitive)) {
        if (!h([&] {
                const QString unidad = d.BuscarValor(QStringLiteral("V_MV_CPTE"), idComprobante, QStringLiteral("UNEGOCIO"),
                                                     QStringLiteral("IDCOMPROBANTE"), 8,
                                                     QStringLiteral(" TC='RM' AND IDCOMPROBANTE='") + Apostrofes(idComprobante) + QLatin1Char('\''),
                                                     true, false);
                if (unidad.trimmed().isEmpty()) return;
                RecordsetPtr un = d.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO='") +
                                                   Apostrofes(u.FormatoCodigo(unidad, 4)) + QLatin1Char('\''));
                const QString ruta = (un && !un->Eof()) ? Campo(un, "ruta_reporte") : QString();
                if (un) d.CerrarRecordset(un);
                if (!ruta.trimmed().isEmpty()) {
                    if (ExisteRutaArchivo(u.ConBarra(ruta.trimmed()) + QStringLiteral("RM-R.rpt")) && archivos)
                        for (int k = 1; k <= 4; ++k) (*archivos)[k] = u.ConBarra(ruta) + QStringLiteral("RM-R.rpt");
                    return;
                }
                const QString carpeta = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
                if (!carpeta.trimmed().isEmpty() && ExisteRutaArchivo(u.ConBarra(carpeta) + QStringLiteral("RM-R.rpt"))) {
                    resultado = u.ConBarra(carpeta) + QStringLiteral("RM-R.rpt");
                    if (archivos)
                        for (int k = 1; k <= 4; ++k) (*archivos)[k] = resultado;
                }
            }))
            return resultado;
    }

    // Electronic vouchers: the electronic form, without QR before its start date.
    if (esElectronico) {
        if (!h([&] {
                QString inicio = Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
                if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
                QString carpeta;
                if (!idComprobante.trimmed().isEmpty()) {
                    RecordsetPtr un = d.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)='") +
                                                       Apostrofes(idComprobante.left(4).trimmed()) + QLatin1Char('\''));
                    if (un && !un->Eof()) {
                        const QString usa = Campo(un, "usaefc").trimmed();
                        const bool usaefc = usa == QLatin1String("1") || IgualTexto(usa, QStringLiteral("True")) || IgualTexto(usa, QStringLiteral("Verdadero"));
                        const QString ruta = Campo(un, "ruta_reporte").trimmed();
                        if (usaefc && !ruta.isEmpty()) carpeta = ruta;
                    }
                    if (un) d.CerrarRecordset(un);
                }
                if (carpeta.isEmpty()) carpeta = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
                if (carpeta.isEmpty()) return;
                QString r = u.ConBarra(carpeta) + QLatin1Char('e') + claveReporte + QStringLiteral(".RPT");
                if (EsFechaAnterior(fechaCpte, inicio)) r = u.ReemplazarTexto(r, QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"));
                resultado = resolver(r);
                if (archivos)
                    for (int k = 1; k <= 4; ++k) (*archivos)[k] = resultado;
            }))
            return resultado;
    }
    if (rs) d.CerrarRecordset(rs);
    return resultado;
}

}  // namespace lumbra::impresion
