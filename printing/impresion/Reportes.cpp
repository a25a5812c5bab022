/*
 * Works out which report file prints a voucher type and each of its copies. ResolverArchivoReporte
 * turns a stored file name, or none, into a path under the report folder, falling back to the
 * type's family file, then the purchases file, and at last to the key's own name after warning the
 * operator. NombreReporte runs a fixed chain of lookups: the electronic check, the TA_REPORTES
 * row, a delivery note's business-unit form, then the electronic form. Each step may overwrite the
 * name and copies the steps before it set, and a shared error handler can stop the chain.
 * CarpetasReportesConfiguradas lists the configured report folders, and InstalarCarpetasReportes
 * hands it to the report engine.
 */
#include "printing/impresion/Reportes.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "frame/Utilidades.h"
#include "library/base/ErroresRuntime.h"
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
    // A directory or a missing path gives false, so the lookups below move on to their fallback.
    const QFileInfo fi(ruta);
    return fi.exists() && fi.isFile() && !fi.isHidden();
}

// Whether the voucher type's SISTEMA column in V_TA_CPTE reads "Compras"; the lookup runs as a
// silent step, and an empty value gives false.
bool EsCompras(const QString& tipo) {
    QString sistema;
    PasoSilencioso([&] {
        sistema = Datos().BuscarValor(QStringLiteral("V_TA_CPTE"), tipo, QStringLiteral("SISTEMA"),
                                      QStringLiteral("Codigo"), 8, QString(), true, false);
    });
    return IgualTexto(sistema, QStringLiteral("Compras"));
}

// Both texts must read as dates; if either fails, the ErrTipos runtime error is raised instead of
// an answer, and the caller's error handler receives it.
bool EsFechaAnterior(const QString& fechaCpte, const QString& inicio) {
    bool ok1 = false, ok2 = false;
    const QDateTime a = LeerFecha(fechaCpte, &ok1);
    const QDateTime b = LeerFecha(inicio, &ok2);
    if (!ok1 || !ok2) LanzarErrorRuntime(ErrTipos, QString(), QStringLiteral("Lumbra"));
    return a < b;
}

}  // namespace

void InstalarCarpetasReportes() {
    // From now on the engine asks this function for its report folders.
    reporte::MotorReporte::Instancia().CarpetasConfiguradas = &CarpetasReportesConfiguradas;
}

QStringList CarpetasReportesConfiguradas() {
    QStringList r;
    clsDatos& d = Datos();
    // Without a connection the list is empty and no query runs.
    if (!d.Conectado()) return r;
    PasoSilencioso([&] {
        RecordsetPtr rs = d.AbrirRecordset(QStringLiteral("SELECT ruta_reporte FROM V_TA_UNIDADNEGOCIO"));
        while (rs && !rs->Eof()) {
            const QString c = TextoCampo(*rs, "ruta_reporte").trimmed();
            // Two units sharing a folder list it once.
            if (!c.isEmpty() && !r.contains(c)) r.append(c);
            rs->MoveNext();
        }
    });
    PasoSilencioso([&] {
        const QString e = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
        // The electronic forms folder goes after the units' folders and is not checked against
        // them for duplicates.
        if (!e.isEmpty()) r.append(e);
    });
    return r;
}

// `archivo` is both input and output: it is rewritten to the chosen path, and the same path is
// returned.
QString ResolverArchivoReporte(QString& archivo, const QString& claveReporteDado) {
    // The key names files: "FC-A.rpt", "FC.RPT", never "  FC-A.rpt".
    const QString claveReporte = claveReporteDado.trimmed();
    const QString prog = CarpetaReportes();
    if (archivo.isEmpty()) {
        archivo = prog + claveReporte + QStringLiteral(".rpt");
        // When the key's own file is not listed, a key shaped like a type plus one letter falls
        // back to the type's file: with "FC-A.rpt" missing, "FC-A" tries "FC.RPT".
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
            // Reached when the family file is not listed or the key has no such shape: the type
            // before the hyphen is checked for purchases instead.
            if (alterno.isEmpty()) {
                const qsizetype guion = claveReporte.indexOf(QLatin1Char('-'));
                const QString tipo = guion < 0 ? claveReporte : claveReporte.left(guion);
                if (EsCompras(tipo)) alterno = prog + QStringLiteral("CpteCompras.RPT");
            }
            // If nothing matched, alterno is empty here, and the next step turns it into the
            // folder plus ".rpt".
            archivo = alterno;
        }
    }
    // A bare name from a report row, say "FC-A", becomes folder + "FC-A.rpt"; a name already
    // ending in .rpt, in any letter case, keeps its own folder.
    if (archivo.trimmed().right(4).toUpper() != QLatin1String(".RPT"))
        archivo = prog + archivo + QStringLiteral(".rpt");
    // A missing file is reported, and the key's default name is then taken whether or not that
    // file exists.
    if (!ExisteRutaArchivo(archivo)) {
        MostrarMensaje(QStringLiteral("No se encuentra el Archivo ") + archivo + QStringLiteral(" (") + claveReporte +
                           QStringLiteral(")") + QStringLiteral(" por favor verifique la configuración de Reportes") +
                           QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") + prog +
                           claveReporte + QStringLiteral(".rpt"),
                       EstiloCritico, QStringLiteral("Aviso al Operador"));
        archivo = prog + claveReporte + QStringLiteral(".rpt");
    }
    return archivo;
}

namespace {

// One report name, in the order it is looked up: whether the voucher is
// electronic, the row of TA_REPORTES (the workstation's, the key's, the
// payment's fallback, or none), a delivery note's form of its business unit,
// then the electronic form. A step whose error is not ignored ends it with
// the name found so far.
class NombreReporteCopias {
public:
    // The key without blanks around it: a voucher type in its stored,
    // right-aligned form ("  FC-A") names the same rows and files as "FC-A".
    NombreReporteCopias(const QString& claveReporte, const QString& variante, ArchivosCopia* archivos,
                        const QString& idComprobante)
        : claveReporte_(claveReporte.trimmed()),
          variante_(variante),
          archivos_(archivos),
          idComprobante_(idComprobante) {}

    QString Ejecutar();

private:
    bool Electronico();
    bool FilaReportes();
    bool FormularioRemito();
    bool FormularioElectronico();

    // Works on a copy because ResolverArchivoReporte rewrites the string it is given.
    QString Resolver(const QString& valor) const {
        QString a = valor;
        return ResolverArchivoReporte(a, claveReporte_);
    }
    // Every copy from the row's own columns.
    void CopiasDeLaFila() {
        (*archivos_)[1] = Resolver(TextoCampo(*rs_, "Archivo"));
        (*archivos_)[2] = Resolver(TextoCampo(*rs_, "Archivo2"));
        (*archivos_)[3] = Resolver(TextoCampo(*rs_, "Archivo3"));
        (*archivos_)[4] = Resolver(TextoCampo(*rs_, "Archivo4"));
    }

    const QString claveReporte_;
    // These two refer to the caller's strings, so the object must not outlive its arguments;
    // NombreReporte uses it only as a temporary.
    const QString& variante_;
    ArchivosCopia* archivos_;
    const QString& idComprobante_;

    // Every step runs inside this handler; when it returns false, Ejecutar stops with the name
    // found so far.
    ControlErrores h_{QStringLiteral("NombreReporte$")};
    clsDatos& d_ = Datos();
    const clsUtilidades& u_ = Utilidades();
    // The name found so far; later steps overwrite it.
    QString resultado_;
    QString tcBase_;
    bool esElectronico_ = false;
    // The voucher's date from its electronic row, used to decide whether its form carries the QR.
    QString fechaCpte_;
    // Shared by the TA_REPORTES lookups and closed at the end of Ejecutar.
    RecordsetPtr rs_;
};

QString NombreReporteCopias::Ejecutar() {
    const qsizetype guion = claveReporte_.indexOf(QLatin1Char('-'));
    // "FC-A" gives "FC"; a key without a hyphen, such as "LiqOpg", gives "", so the electronic
    // lookup asks for TC=''.
    tcBase_ = guion < 0 ? QString() : claveReporte_.left(guion);
    if (!Electronico()) return resultado_;
    if (!FilaReportes()) return resultado_;
    if (!FormularioRemito()) return resultado_;
    if (!FormularioElectronico()) return resultado_;
    if (rs_) d_.CerrarRecordset(rs_);
    return resultado_;
}

// Only marks the voucher as electronic and keeps its date; the form itself is chosen in
// FormularioElectronico.
bool NombreReporteCopias::Electronico() {
    return h_([&] {
        RecordsetPtr rs = d_.AbrirRecordset(QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC='") +
                                            Apostrofes(tcBase_) + QStringLiteral("' AND IDCOMPROBANTE='") +
                                            Apostrofes(idComprobante_.trimmed()) + QLatin1Char('\''));
        if (rs && !rs->Eof()) {
            esElectronico_ = true;
            fechaCpte_ = TextoCampo(*rs, "fecha_CPTE");
        }
        if (rs) d_.CerrarRecordset(rs);
    });
}

bool NombreReporteCopias::FilaReportes() {
    const QString consulta = QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = '");
    // With a blank variante the first lookup is the workstation's row "<ClaveEquipo>|FC-A";
    // otherwise it is the key itself, and the second lookup repeats it.
    const QString clave1 =
        variante_.trimmed().isEmpty() ? ClaveEquipo() + QLatin1Char('|') + claveReporte_ : claveReporte_;
    if (!h_([&] { rs_ = d_.AbrirRecordset(consulta + Apostrofes(clave1.trimmed()) + QLatin1Char('\'')); }))
        return false;
    if (rs_ && !rs_->Eof()) {
        // The workstation's own row: every column on its own.
        return h_([&] {
            resultado_ = Resolver(TextoCampo(*rs_, "Archivo"));
            if (archivos_) CopiasDeLaFila();
        });
    }
    // No workstation row: the key's shared row is looked up instead.
    if (!h_([&] {
            d_.CerrarRecordset(rs_);
            rs_ = d_.AbrirRecordset(consulta + Apostrofes(claveReporte_.trimmed()) + QLatin1Char('\''));
        }))
        return false;
    if (rs_ && !rs_->Eof()) {
        // The key's row: an empty copy column repeats the copy before it.
        return h_([&] {
            resultado_ = Resolver(TextoCampo(*rs_, "Archivo"));
            if (archivos_) {
                (*archivos_)[1] = Resolver(TextoCampo(*rs_, "Archivo"));
                const char* cols[] = {"Archivo2", "Archivo3", "Archivo4"};
                // With Archivo "FC-A.rpt", Archivo2 empty, Archivo3 "X.rpt" and Archivo4 empty,
                // the copies come out as FC-A, FC-A, X, X.
                for (int k = 2; k <= 4; ++k) {
                    const QString v = TextoCampo(*rs_, cols[k - 2]);
                    (*archivos_)[k] = v.isEmpty() ? (*archivos_)[k - 1] : Resolver(v);
                }
            }
        });
    }
    bool encontrado = false;
    // The "LiqOpg" key without a row of its own borrows the first row named OPG-X or PG-X.
    if (IgualTexto(claveReporte_, QStringLiteral("LiqOpg"))) {
        if (!h_([&] {
                d_.CerrarRecordset(rs_);
                rs_ = d_.AbrirRecordset(QStringLiteral(
                    "SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' "));
                if (rs_ && !rs_->Eof()) {
                    resultado_ = Resolver(TextoCampo(*rs_, "Archivo"));
                    if (archivos_) CopiasDeLaFila();
                    encontrado = true;
                }
            }))
            return false;
    }
    // No row at all: the name and all four copies use the key's default file lookup.
    if (!encontrado) {
        resultado_ = Resolver(QString());
        if (archivos_)
            for (int k = 1; k <= 4; ++k) (*archivos_)[k] = Resolver(QString());
    }
    return true;
}

// Delivery notes of letter R: the business unit's own form.
bool NombreReporteCopias::FormularioRemito() {
    // Applies only to keys of type RM on a voucher whose id ends in R; every other voucher keeps
    // the row's choice.
    if (tcBase_.trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0 ||
        !idComprobante_.endsWith(QLatin1Char('R'), Qt::CaseInsensitive))
        return true;
    return h_([&] {
        const QString unidad = d_.BuscarValor(
            QStringLiteral("V_MV_CPTE"), idComprobante_, QStringLiteral("UNEGOCIO"), QStringLiteral("IDCOMPROBANTE"), 8,
            QStringLiteral(" TC='RM' AND IDCOMPROBANTE='") + Apostrofes(idComprobante_) + QLatin1Char('\''), true,
            false);
        // A voucher without a business unit keeps the name and copies found so far.
        if (unidad.trimmed().isEmpty()) return;
        RecordsetPtr un = d_.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO='") +
                                            Apostrofes(u_.FormatoCodigo(unidad, 4)) + QLatin1Char('\''));
        const QString ruta = (un && !un->Eof()) ? TextoCampo(*un, "ruta_reporte") : QString();
        if (un) d_.CerrarRecordset(un);
        // A unit with its own folder sets only the copies, and only when RM-R.rpt is there; the
        // returned name is left as it was, and the electronic folder is not tried.
        if (!ruta.trimmed().isEmpty()) {
            if (ExisteRutaArchivo(u_.ConBarra(ruta.trimmed()) + QStringLiteral("RM-R.rpt")) && archivos_)
                for (int k = 1; k <= 4; ++k) (*archivos_)[k] = u_.ConBarra(ruta) + QStringLiteral("RM-R.rpt");
            return;
        }
        // A unit without a folder falls to the electronic forms folder, which sets both the name
        // and the copies.
        const QString carpeta = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
        if (!carpeta.trimmed().isEmpty() && ExisteRutaArchivo(u_.ConBarra(carpeta) + QStringLiteral("RM-R.rpt"))) {
            resultado_ = u_.ConBarra(carpeta) + QStringLiteral("RM-R.rpt");
            if (archivos_)
                for (int k = 1; k <= 4; ++k) (*archivos_)[k] = resultado_;
        }
    });
}

// Electronic vouchers: the electronic form, without QR before its start date.
bool NombreReporteCopias::FormularioElectronico() {
    if (!esElectronico_) return true;
    return h_([&] {
        QString inicio = Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
        // A blank setting uses a built-in start date.
        if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
        QString carpeta;
        if (!idComprobante_.trimmed().isEmpty()) {
            // The business unit whose point of sale equals the first four characters of the
            // voucher id, provided it uses electronic invoicing and has a folder, supplies the
            // folder.
            RecordsetPtr un = d_.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)='") +
                                                Apostrofes(idComprobante_.left(4).trimmed()) + QLatin1Char('\''));
            if (un && !un->Eof()) {
                const QString usa = TextoCampo(*un, "usaefc").trimmed();
                const bool usaefc = usa == QLatin1String("1") || IgualTexto(usa, QStringLiteral("True")) ||
                                    IgualTexto(usa, QStringLiteral("Verdadero"));
                const QString ruta = TextoCampo(*un, "ruta_reporte").trimmed();
                if (usaefc && !ruta.isEmpty()) carpeta = ruta;
            }
            if (un) d_.CerrarRecordset(un);
        }
        if (carpeta.isEmpty()) carpeta = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
        if (carpeta.isEmpty()) return;
        // In folder F, key "FC-A" gives F\eFC-A.RPT, and a voucher dated before the start date
        // gets F\eFC-A_SINQR.RPT.
        QString r = u_.ConBarra(carpeta) + QLatin1Char('e') + claveReporte_ + QStringLiteral(".RPT");
        // An unreadable voucher date or start date raises an error inside the handler, and the
        // name stays as the earlier steps left it.
        if (EsFechaAnterior(fechaCpte_, inicio))
            r = u_.ReemplazarTexto(r, QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"));
        // The path ends in .RPT, so it is kept when it exists; a missing file brings the warning
        // and the key's default name.
        resultado_ = Resolver(r);
        if (archivos_)
            for (int k = 1; k <= 4; ++k) (*archivos_)[k] = resultado_;
    });
}

}  // namespace

QString NombreReporte(const QString& claveReporte, const QString& variante, ArchivosCopia* archivos,
                      const QString& idComprobante) {
    // The temporary lives until the call returns, so the references it holds stay valid.
    return NombreReporteCopias(claveReporte, variante, archivos, idComprobante).Ejecutar();
}

}  // namespace lumbra::impresion
