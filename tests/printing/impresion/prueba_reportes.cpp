/*
 * Checks how NombreReporte and ResolverArchivoReporte turn a report key such as "FC-A" into a file
 * path, and how configured folders reach the report engine, once per database engine. The fixture
 * writes empty files under a per-test program folder or at an absolute path, and adds TA_REPORTES
 * rows with NULL for null columns. The report folders are installed at set-up. NombreReporte
 * returns the file for the first copy, and when given an ArchivosCopia it fills the file for
 * copies 1 to 4. A file it cannot find leaves a message in mensajes.
 */
#include "printing/impresion/Reportes.h"

#include "frame/ConectarBase.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "tests/printing/impresion/Apoyo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace lumbra;
using namespace lumbra::impresion;
using namespace prueba_imprimir;

namespace {
class Reportes : public BaseImprimir {
protected:
    void SetUp() override {
        BaseImprimir::SetUp();
        prog = CarpetaPrograma(QStringLiteral("rep_"));
        InstalarCarpetasReportes();  // as the program does at start-up
    }
    QString Archivo(const QString& nombre) {
        // A path starting with "/" is used as given, and any other goes under the program folder.
        // Parent folders are created first so nested form folders work.
        const QString r = nombre.startsWith('/') ? nombre : prog + nombre;
        QDir().mkpath(QFileInfo(r).path());
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return r;
    }
    void Fila(const QString& nombre, const QString& a1, const QString& a2 = QString(), const QString& a3 = QString(),
              const QString& a4 = QString()) {
        // A null string becomes SQL NULL, while an empty one is stored as ''.
        // EquipoAntesQueClaveYCopias relies on both.
        auto v = [](const QString& s) { return s.isNull() ? QStringLiteral("NULL") : L(s); };
        Ejecutar(QStringLiteral(
                     "INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES (%1,%2,%3,%4,%5)")
                     .arg(L(nombre), v(a1), v(a2), v(a3), v(a4)));
    }
    QString prog;
};
}  // namespace

TEST_P(Reportes, EquipoAntesQueClaveYCopias) {
    const QString f1 = Archivo("F1.rpt"), f2 = Archivo("F2.rpt"), eq = Archivo("EQ.rpt");
    // Column 2 is empty and column 4 is NULL. Both repeat the copy before, which gives f1, f1, f2,
    // f2.
    Fila("FC-A", f1, "", f2, QString());
    ArchivosCopia a;
    EXPECT_EQ(NombreReporte("FC-A", "", &a, ""), f1);
    EXPECT_EQ(a[1], f1);
    EXPECT_EQ(a[2], f1);  // empty copy column repeats the copy before
    EXPECT_EQ(a[3], f2);
    EXPECT_EQ(a[4], f2);
    EXPECT_TRUE(mensajes.isEmpty());
    // A row keyed by the workstation key, a bar and the report key is taken ahead of the plain
    // key's row.
    Fila(ClaveEquipo() + "|FC-A", eq, "F2");
    EXPECT_EQ(NombreReporte("FC-A", "", &a, ""), eq);
    EXPECT_EQ(a[2], f2);  // bare name: the program folder
    // Empty copy columns of the workstation's row: the key's default file
    // (missing here: reported and replaced by the default itself).
    EXPECT_EQ(a[3], prog + "FC-A.rpt");
    EXPECT_EQ(mensajes.size(), 2);
    EXPECT_EQ(mensajes[0], "No se encuentra el Archivo " + prog +
                               ".rpt (FC-A) por favor verifique la configuración de Reportes\r\n"
                               " Se tomara en su lugar el formulario " +
                               prog + "FC-A.rpt");
    mensajes.clear();
    // A variant skips the workstation's row.
    EXPECT_EQ(NombreReporte("FC-A", "PC|X", nullptr, ""), f1);
}

TEST_P(Reportes, RespaldoPorTipoYCompras) {
    const QString fc = Archivo("FC.RPT");
    // FC-B has no TA_REPORTES row, so the type's own FC.RPT in the program folder is used, with no
    // message.
    EXPECT_EQ(NombreReporte("FC-B", "", nullptr, ""), fc);
    Ejecutar("INSERT INTO TA_CPTE (CODIGO, SISTEMA) VALUES ('FCC', 'COMPRAS')");
    const QString compras = Archivo("CpteCompras.RPT");
    // Because TA_CPTE marks FCC as COMPRAS, it falls back to CpteCompras.RPT. Once that file is
    // removed, the key's default file is returned with one message.
    EXPECT_EQ(NombreReporte("FCC-A", "", nullptr, ""), compras);
    EXPECT_TRUE(mensajes.isEmpty());
    QFile::remove(compras);
    EXPECT_EQ(NombreReporte("FCC-A", "", nullptr, ""), prog + "FCC-A.rpt");
    EXPECT_EQ(mensajes.size(), 1);
}

TEST_P(Reportes, LiqOpgYElectronico) {
    const QString opg = Archivo("OPGX.rpt");
    Fila("OPG-X", opg);
    ArchivosCopia a;
    // "LiqOPG" resolves through the OPG-X row, for the first copy as well.
    EXPECT_EQ(NombreReporte("LiqOPG", "", &a, ""), opg);
    EXPECT_EQ(a[1], opg);

    const QString carpeta = prueba::CarpetaTemporalPrueba() + "/forms_" + QUuid::createUuid().toString(QUuid::Id128);
    const QString sinqr = Archivo(carpeta + "/eFC-A_SINQR.RPT"), conqr = Archivo(carpeta + "/eFC-A.RPT");
    Config("RUTA_FORMULARIOS_EFACTURA", carpeta);
    // Of the two electronic vouchers, the earlier one resolves to the _SINQR form and the later
    // one to the plain form. Both forms come from the RUTA_FORMULARIOS_EFACTURA folder, and the
    // copies take the same file.
    Ejecutar(
        "INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, fecha_CPTE) VALUES ('  FC', '000100000001A', '2021-02-15')");
    Ejecutar(
        "INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, fecha_CPTE) VALUES ('  FC', '000100000002A', '2021-03-01')");
    mensajes.clear();
    EXPECT_EQ(NombreReporte("FC-A", "", &a, "000100000001A"), sinqr);
    EXPECT_EQ(a[4], sinqr);
    EXPECT_EQ(NombreReporte("FC-A", "", &a, "000100000002A"), conqr);
    EXPECT_EQ(a[1], conqr);
}

// A type passed in its stored, right-aligned form (as the voucher mail
// passes it) is looked up and names files without its blanks: its
// TA_REPORTES row, its default file, its type's form and its electronic
// form.
TEST_P(Reportes, TipoAlineadoBuscaYNombraSinBlancos) {
    const QString fila = Archivo("FILA.rpt"), defecto = Archivo("NC-A.rpt"), tipo = Archivo("ND.RPT");
    Fila("FC-A", fila);
    ArchivosCopia a;
    EXPECT_EQ(NombreReporte("  FC-A", "", &a, ""), fila);
    EXPECT_EQ(a[4], fila);
    EXPECT_EQ(NombreReporte("  NC-A", "", &a, ""), defecto);
    EXPECT_EQ(a[1], defecto);
    EXPECT_EQ(NombreReporte("  ND-B", "", &a, ""), tipo);
    QString vacio;
    // With an empty name and the aligned type " ND-E", resolution still lands on ND.RPT.
    EXPECT_EQ(ResolverArchivoReporte(vacio, " ND-E"), tipo);

    const QString carpeta = prueba::CarpetaTemporalPrueba() + "/forms_" + QUuid::createUuid().toString(QUuid::Id128);
    Archivo("FC-B.rpt");  // the form it would print if it were not electronic
    const QString electronica = Archivo(carpeta + "/eFC-B.RPT");
    Config("RUTA_FORMULARIOS_EFACTURA", carpeta);
    Ejecutar(
        "INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, fecha_CPTE) VALUES ('  FC', '000100000003B', '2026-03-01')");
    EXPECT_EQ(NombreReporte("  FC-B", "", &a, "000100000003B"), electronica);
    EXPECT_EQ(a[2], electronica);
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
}

TEST_P(Reportes, RemitoDeLetraREnCualquierCaso) {
    // The business unit's delivery-note form, for the letter R written in
    // upper or lower case.
    const QString carpeta = prueba::CarpetaTemporalPrueba() + "/forms_" + QUuid::createUuid().toString(QUuid::Id128);
    const QString rmr = Archivo(carpeta + "/RM-R.rpt");
    Config("RUTA_FORMULARIOS_EFACTURA", carpeta);
    // The business unit's code is stored right-aligned, and each voucher's UNEGOCIO points at it.
    // The form is found in the RUTA_FORMULARIOS_EFACTURA folder.
    Ejecutar("INSERT INTO TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION) VALUES ('   2', 'Sucursal norte')");
    for (const char* id : {"000100000001R", "000100000002r"}) {
        Ejecutar(QStringLiteral(
                     "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, UNEGOCIO) VALUES ('RM', '%1', 0, '   2')")
                     .arg(QLatin1String(id)));
        // The second voucher ends in a lowercase "r" and resolves to the same file.
        EXPECT_EQ(NombreReporte("RM-R", "", nullptr, QLatin1String(id)), rmr) << id;
    }
}

TEST_P(Reportes, ApostrofeEnLaClave) {
    const QString f = Archivo("X.rpt");
    Fila("O'X-A", f);
    // The quote in the key must not break the lookup: the row is found and no error is logged.
    EXPECT_EQ(NombreReporte("O'X-A", "v", nullptr, ""), f);
    EXPECT_TRUE(errores.isEmpty());
}

TEST_P(Reportes, CarpetasDeUnidadesYFormulariosElectronicosSonCarpetasDeReportes) {
    const QString unidad = prog + "unidad1/", efac = prog + "efac/";
    QDir().mkpath(unidad);
    QDir().mkpath(efac);
    Ejecutar("INSERT INTO TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION, ruta_reporte) VALUES ('   1', 'Centro', " + L(unidad) +
             ")");
    // A unit whose ruta_reporte holds only blanks adds no folder.
    Ejecutar("INSERT INTO TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION, ruta_reporte) VALUES ('   2', 'Sur', '  ')");
    Config("RUTA_FORMULARIOS_EFACTURA", efac);
    // Unit folders are listed before the electronic-forms folder.
    EXPECT_EQ(CarpetasReportesConfiguradas(), (QStringList{unidad, efac}));
    const QStringList carpetas = reporte::MotorReporte::Instancia().Carpetas();
    // The engine holds one folder besides these two. The two appear in canonical form with a
    // trailing slash.
    EXPECT_EQ(carpetas.size(), 3) << carpetas.join(';').toStdString();
    EXPECT_TRUE(carpetas.contains(QFileInfo(unidad).canonicalFilePath() + "/"));
    EXPECT_TRUE(carpetas.contains(QFileInfo(efac).canonicalFilePath() + "/"));
}

INSTANTIATE_TEST_SUITE_P(Motores, Reportes, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
