/*
 * Exercises ImprimirComprobante and MotivoSinArchivo against each database engine in
 * prueba::Motores(). Archivo writes empty report files into a per-test program folder, and Reporte
 * registers them in TA_REPORTES. Ajustes adds general print settings to TA_CONFIG_IMP_CPTE, and
 * Pedir stores the voucher row through Guardar before each print. Pedir copies the order,
 * selection, destination and accounting flag of the result back into a Llamada. The tests then
 * check what G() recorded in Impresiones and Llamadas, and the mensajes and errores the print
 * left. R() returns the shared clsReporte, whose own printer, copies and destination a test can
 * set and inspect.
 */
#include "printing/impresion/Imprimir.h"

#include "frame/ConectarBase.h"
#include "library/base/clsUtilidades.h"
#include "library/reporte/clsReporte.h"
#include "tests/printing/impresion/Apoyo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>

using namespace lumbra;
using namespace lumbra::impresion;
using namespace prueba_imprimir;

namespace {
class Imprimir : public BaseImprimir {
protected:
    // The program folder is made after the base set-up, with the "imp_" prefix. Archivo and the
    // missing-form messages name paths under it.
    void SetUp() override {
        BaseImprimir::SetUp();
        prog = CarpetaPrograma(QStringLiteral("imp_"));
    }
    // Opening the file for writing is what creates it, empty. The full path is returned even when
    // the open fails, though the failure fails the test.
    QString Archivo(const QString& nombre) {
        QFile f(prog + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return prog + nombre;
    }
    void Reporte(const QString& clave, const QString& a1, const QString& a2 = "", const QString& a3 = "",
                 const QString& a4 = "") {
        Ejecutar(QStringLiteral(
                     "INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES (%1,%2,%3,%4,%5)")
                     .arg(L(clave), L(a1), L(a2), L(a3), L(a4)));
    }
    // Writes the general row: USUARIO is NULL, so the row applies to every workstation. copias is
    // bound as an int and the other values are quoted with L.
    void Ajustes(const QString& tc, const QString& letra, const QString& impresora, int copias,
                 const QString& destino) {
        Ejecutar(
            QStringLiteral(
                "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, DestinoDefault) VALUES (%1,%2,NULL,%3,%4,%5)")
                .arg(L(tc), L(letra), L(impresora))
                .arg(copias)
                .arg(L(destino)));
    }
    // Holds the in-out state of one print. orden starts as one empty string and destino as -1, and
    // Pedir overwrites all four fields from the result.
    struct Llamada {
        QStringList orden{QString()};
        QString seleccion;
        int destino = -1;
        bool contable = false;
    };
    // A voucher of the type (as stored: right-aligned) with that number, in
    // the table its report reads, when it is not there yet.
    void Guardar(const QString& tc, const QString& id) {
        // Purchase-side types are kept in MV_CPTECPRA and the rest in MV_CPTE. The type is trimmed
        // first, so "  OT" and "OT" pick the same table.
        const QString tabla = Utilidades().EnLista(tc.trimmed(), {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC",
                                                                  "LNDC", "FPC", "LQCO"})
                                  ? QStringLiteral("MV_CPTECPRA")
                                  : QStringLiteral("MV_CPTE");
        // Stored types are right-aligned to four characters, so "OT" becomes "  OT" and "FCC"
        // becomes " FCC".
        const QString donde =
            QStringLiteral(" WHERE TC = %1 AND IDCOMPROBANTE = %2").arg(L(tc.trimmed().rightJustified(4)), L(id));
        RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + donde);
        const bool hay = rs->ValorCampo(0).toInt() > 0;
        Datos().CerrarRecordset(rs);
        // Inserting only when the count is zero lets one test print the same voucher twice without
        // adding a second row.
        if (!hay)
            Ejecutar(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES (%2, %3)")
                         .arg(tabla, L(tc.trimmed().rightJustified(4)), L(id)));
    }
    // Prints a stored voucher (stored first when it is not).
    void Pedir(Llamada& c, const QString& tc, const QString& id, const QString& form,
               const QStringList& extra = {QString()}, bool sinFiltro = false, const QString& modo = QString(),
               bool unaCopia = false) {
        Guardar(tc, id);
        // Every print goes out with complement "0" and the same date, which is why expected
        // selections can spell IDCOMPLEMENTO = 0.
        const ResultadoImpresion r = ImprimirComprobante({.tc = tc,
                                                          .idComprobante = id,
                                                          .idComplemento = "0",
                                                          .tcFormulario = form,
                                                          .orden = c.orden,
                                                          .seleccion = c.seleccion,
                                                          .formulasExtra = extra,
                                                          .destino = c.destino,
                                                          .sinFiltro = sinFiltro,
                                                          .fecha = "15/03/2021",
                                                          .modoImpresion = modo,
                                                          .unaCopia = unaCopia});
        // Copying the result back lets a test read what the call settled on, such as destino 0
        // when there is no settings row.
        c.orden = r.orden;
        c.seleccion = r.seleccion;
        c.destino = r.destino;
        c.contable = r.esContable;
    }
    reporte::clsReporte& R() { return reporte::Reporte(); }
    QString prog;
};
}  // namespace

TEST_P(Imprimir, OrdenDeTrabajoFormulasYSeleccion) {
    Config("NOMBRE", "Lumbra SA");
    Config("cuit", "30-1");
    Config("CALLE", "Mitre");
    Config("NUMERO", "10");
    Config("CONDIVA", "1");
    Config("TELEFONO", " 555 ");
    // The condition code is stored right-aligned ("   1") while the setting is "1". The expected
    // "IVA:Responsable Inscripto" formula shows the two are matched.
    Ejecutar("INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('   1', 'Responsable Inscripto')");
    const QString f = Archivo("OT-A.rpt");
    Reporte("OT-A", f);
    Llamada c;
    Pedir(c, "OT", "000100000042A", "OT", {"X = '1'", ""});
    // The selection filters on the type as stored, the voucher, complement 0 and the print rows of
    // this workstation's key.
    EXPECT_EQ(
        c.seleccion,
        " {V_MV_CPTE.TC} = '  OT' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000042A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
        "{Aux_MV_CPte.USUARIO} = '" +
            ClaveEquipo() + "'");
    EXPECT_FALSE(c.contable);
    EXPECT_EQ(c.destino, 0);  // no settings
    ASSERT_EQ(G().Impresiones.size(), 1u);
    const auto& i = G().Impresiones[0];
    EXPECT_EQ(i.Archivo, f);
    // Slot 3 carries the caption of the copy being printed, and slot 0 is left unset.
    EXPECT_EQ(i.Formulas[3], QString("Encabezado = 'ORIGINAL'"));
    EXPECT_FALSE(i.Formulas[0].has_value());
    // The first seven formulas are built from the company settings, with the telephone trimmed of
    // its blanks. The caller's extra formulas follow them.
    EXPECT_EQ(i.FormulasAsignadas,
              (QStringList{"NombreEmpresa = 'Lumbra SA'", "Direccion = 'Mitre 10     '", "Localidad= ' '",
                           "CodigoPostal= ' '", "Telefono= 'Telefono:555'",
                           "Condicion IVA= 'IVA:Responsable Inscripto'", "CUIT= 'CUIT:30-1'", "X = '1'", "", ""}));
    EXPECT_EQ(G().Llamadas.last(), "Finalizar(30)");

    // Without filter only the type term is added.
    Llamada s;
    Pedir(s, "OT", "000100000042A", "OT", {""}, true);
    EXPECT_EQ(s.seleccion, " {V_MV_CPTE.TC} = '  OT'");
}

TEST_P(Imprimir, ContableImprimeAsientos) {
    // TA_CPTE marks AS as CONTABLE, so it prints as accounting entries. The mode "Asientos con
    // Centro de Costo" picks the AsientoCCosto report, and no formulas are assigned.
    Ejecutar("INSERT INTO TA_CPTE (CODIGO, SISTEMA) VALUES ('AS', 'CONTABLE')");
    Ejecutar(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, FECHA, CUENTA) "
        "VALUES ('AS', '0001', '00000001', 'A', 3, 1, 2021, '15/03/2021', '1')");
    Llamada c;
    Pedir(c, "AS", "000100000001A", "AS", {""}, false, "Asientos con Centro de Costo");
    EXPECT_TRUE(c.contable);
    ASSERT_EQ(G().Impresiones.size(), 1u);
    EXPECT_EQ(G().Impresiones[0].Archivo, "AsientoCCosto");
    EXPECT_FALSE(G().Llamadas.contains("AsignarFormulas"));
}

TEST_P(Imprimir, CopiasArchivosYLeyendas) {
    const QString a = Archivo("A.rpt"), b = Archivo("B.rpt"), c3 = Archivo("C.rpt"), d4 = Archivo("D.rpt");
    Reporte("NC-B", a, b, c3, d4);
    // The settings ask for six copies while TA_REPORTES names only four files.
    Ajustes("NC", "B", "Laser|LPT1", 6, "Impresora");
    R().Copias = 3;  // as a print dialog left it: each copy of the voucher is still printed once
    Llamada c;
    Pedir(c, "NC", "000100000001B", "NC");
    EXPECT_EQ(c.destino, R().DestinoImpresora);
    QStringList archivos, leyendas;
    for (const auto& i : G().Impresiones) {
        archivos.append(QFileInfo(i.Archivo).fileName());
        leyendas.append(i.Formulas[3].value_or("-"));
        // The settings' "Laser|LPT1" is split at the bar into printer and port.
        EXPECT_EQ(i.Impresora, "Laser");
        EXPECT_EQ(i.Puerto, "LPT1");
        EXPECT_EQ(i.Copias, 1);
    }
    // Copies after the fourth reuse the last file, and copies after the third reuse the third
    // caption. Six copies therefore give A, B, C, D, D, D, with ORIGINAL, DUPLICADO and then
    // TRIPLICADO four times.
    EXPECT_EQ(archivos, (QStringList{"A.rpt", "B.rpt", "C.rpt", "D.rpt", "D.rpt", "D.rpt"}));
    EXPECT_EQ(leyendas,
              (QStringList{"Encabezado = 'ORIGINAL'", "Encabezado = 'DUPLICADO'", "Encabezado = 'TRIPLICADO'",
                           "Encabezado = 'TRIPLICADO'", "Encabezado = 'TRIPLICADO'", "Encabezado = 'TRIPLICADO'"}));
}

// Each copy printed to mail says which copy it is (a mail window of its own
// names it): its caption where the family prints one (a fourth copy, which
// prints the third's caption again, by its number), else its number; a
// single copy without caption says nothing.
TEST_P(Imprimir, CopiasAlCorreoDicenCualSon) {
    Reporte("NC-B", Archivo("NC.rpt"));
    Reporte("FCC-A", Archivo("FCC.rpt"));
    Reporte("FCC-B", Archivo("FCC.rpt"));
    // Each type sends to mail with an empty printer: NC-B asks for four copies, FCC-A for two and
    // FCC-B for one.
    Ajustes("NC", "B", "", 4, "E-M@ail");
    Ajustes("FCC", "A", "", 2, "E-M@ail");
    Ajustes("FCC", "B", "", 1, "E-M@ail");
    struct Caso {
        const char *tc, *id;
        QStringList copias;
    } casos[] = {
        {"NC", "000100000001B", {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "Copia 4"}},
        {"FCC", "000100000001A", {"Copia 1", "Copia 2"}},
        {"FCC", "000100000002B", {""}},
    };
    for (const Caso& k : casos) {
        // Clearing the recordings before each case keeps the copies of one case out of the next
        // case's list.
        G().Limpiar();
        Llamada c;
        Pedir(c, k.tc, k.id, k.tc);
        EXPECT_EQ(c.destino, R().DestinoMail) << k.tc;
        QStringList copias;
        for (const auto& i : G().Impresiones) copias.append(i.Copia);
        EXPECT_EQ(copias, k.copias) << k.tc << " " << k.id;
    }
}

// A voucher print carries its destination, printer and file with it: the
// report object keeps what the operator's print dialog left there for the
// next print, and the result names the file written.
TEST_P(Imprimir, ElPedidoLlevaSuDestinoYNoCambiaElReporte) {
    const QString a = Archivo("A.rpt");
    Reporte("NC-B", a);
    Ajustes("NC", "B", "Laser|LPT1", 1, "Impresora");
    R().NombreImpresora("Elegida");
    R().Copias = 2;
    R().Destino = R().DestinoPantalla;
    Llamada c;
    Pedir(c, "NC", "000100000001B", "NC");
    EXPECT_EQ(c.destino, R().DestinoImpresora);
    ASSERT_EQ(G().Impresiones.size(), 1u);
    EXPECT_EQ(G().Impresiones[0].Destino, R().DestinoImpresora);
    EXPECT_EQ(G().Impresiones[0].Impresora, "Laser");
    EXPECT_EQ(R().Impresora(), "Elegida");
    EXPECT_EQ(R().Copias, 2);
    EXPECT_EQ(R().Destino, R().DestinoPantalla);

    G().Limpiar();
    // This call goes straight to ImprimirComprobante with a file destination, an output path and
    // an xls type.
    const ResultadoImpresion r = ImprimirComprobante({.tc = "NC",
                                                      .idComprobante = "000100000001B",
                                                      .idComplemento = "0",
                                                      .tcFormulario = "NC",
                                                      .destino = R().DestinoArchivo,
                                                      .archivoSalida = prog + "nc.xls",
                                                      .tipoArchivo = reporte::TipoXls});
    ASSERT_EQ(G().Impresiones.size(), 1u);
    EXPECT_EQ(G().Impresiones[0].Destino, R().DestinoArchivo);
    EXPECT_EQ(G().Impresiones[0].ArchivoSalida, prog + "nc.xls");
    EXPECT_EQ(G().Impresiones[0].TipoArchivo, reporte::TipoXls);
    EXPECT_EQ(r.destino, R().DestinoArchivo);
    // The result names the file actually written: the requested "nc.xls" comes back as "nc.xlsx"
    // for TipoXls. The recorded print still carries the requested name, and the report object
    // keeps no output file.
    EXPECT_EQ(r.archivoSalida, prog + "nc.xlsx");
    EXPECT_TRUE(R().ArchivoSalida().isEmpty());
    EXPECT_EQ(R().Destino, R().DestinoPantalla);
}

// A copy count below 1 in the print settings prints one copy.
TEST_P(Imprimir, CopiasPorDebajoDeUnoImprimenUna) {
    Reporte("NC-B", Archivo("NC.rpt"));
    for (int copias : {-3, 0}) {
        G().Limpiar();
        // Emptying the settings table leaves only this iteration's row, so -3 and 0 are each tried
        // alone.
        Ejecutar("DELETE FROM TA_CONFIG_IMP_CPTE");
        Ajustes("NC", "B", "Laser|LPT1", copias, "Impresora");
        Llamada c;
        Pedir(c, "NC", "000100000001B", "NC");
        EXPECT_EQ(G().Impresiones.size(), 1u) << copias;
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
    }
}

// A voucher that is not where its family's report reads it (the voucher
// table of its kind, restricted by the selection: another account's
// purchase, another workstation's print rows) prints nothing and says so;
// once stored there, the same request prints it.
TEST_P(Imprimir, ComprobanteQueNoEstaNoSeImprime) {
    Ejecutar("INSERT INTO TA_CPTE (CODIGO, SISTEMA) VALUES ('AJ', 'STOCK')");
    // Every family's report file exists, so nothing else can stop the print once the voucher is
    // found.
    for (const char* f : {"FC-A.rpt", "FCC-A.rpt", "STK5.rpt", "CB-X.rpt", "OPG-X.rpt"}) Archivo(f);
    const QString aux =
        "INSERT INTO AUX_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, USUARIO) VALUES ('  CB', "
        "'000100000003X', 0, ";
    // FC and OPG are read from MV_CPTE, FCC from MV_CPTECPRA under the CUENTA selection, and AJ, a
    // STOCK-system type, from MV_STOCK. CB is read from the AUX_MV_CPTE print rows of the
    // workstation section.
    const struct {
        const char *tc, *id, *seleccion;
        QString otro, guardar;  // a row that is not the voucher; then the voucher stored
    } casos[] = {
        {"FC", "000100000001A", "",
         "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('  FC', '000100000009A', 0)",
         "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('  FC', '000100000001A', 0)"},
        {"FCC", "000300000001A", "{C_MV_CPTE.CUENTA}= 'P2'",
         "INSERT INTO MV_CPTECPRA (TC, IDCOMPROBANTE, CUENTA) VALUES (' FCC', '000300000001A', 'P1')",
         "UPDATE MV_CPTECPRA SET CUENTA = 'P2'"},
        {"AJ", "000100000002X", "", "INSERT INTO MV_STOCK (TC, IDCOMPROBANTE) VALUES ('  RX', '000100000002X')",
         "INSERT INTO MV_STOCK (TC, IDCOMPROBANTE) VALUES ('  AJ', '000100000002X')"},
        {"CB", "000100000003X", "", aux + "'OTRA|pc')", "UPDATE AUX_MV_CPTE SET USUARIO = " + L(SeccionEquipo)},
        // The payment order's print rows are not asked for: only its voucher.
        {"OPG", "000100000004X", "",
         "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('  FC', '000100000004X', 0)",
         "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES (' OPG', '000100000004X', 0)"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tc);
        // The call bypasses Pedir, so the voucher is never stored for it. The recordings and
        // messages are cleared before each call so the two calls are judged apart.
        auto pedir = [&] {
            G().Limpiar();
            mensajes.clear();
            return ImprimirComprobante({.tc = k.tc,
                                        .idComprobante = k.id,
                                        .idComplemento = "0",
                                        .tcFormulario = k.tc,
                                        .seleccion = k.seleccion});
        };
        // For FCC the first row has CUENTA 'P1' and fails the 'P2' selection. The later UPDATE
        // sets every row in the table to 'P2'.
        Ejecutar(k.otro);
        const ResultadoImpresion falta = pedir();
        EXPECT_TRUE(G().Impresiones.empty());
        EXPECT_EQ(falta.impresiones, 0);
        EXPECT_TRUE(falta.sinComprobante);
        EXPECT_EQ(mensajes, QStringList{QStringLiteral("No se encontr\u00f3 el comprobante %1 %2").arg(k.tc, k.id)});
        // Finalizar(30) is still the last recorded call when nothing is printed.
        EXPECT_EQ(G().Llamadas.value(G().Llamadas.size() - 1), "Finalizar(30)");

        Ejecutar(k.guardar);
        const ResultadoImpresion hay = pedir();
        EXPECT_EQ(G().Impresiones.size(), 1u);
        EXPECT_EQ(hay.impresiones, 1);
        EXPECT_FALSE(hay.sinComprobante);
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
    }
}

TEST_P(Imprimir, PantallaNoRepiteElMismoArchivo) {
    const QString a = Archivo("A.rpt"), b = Archivo("B.rpt");
    // Copies 1 and 2 share file a and copies 3 and 4 share file b. On screen each file is shown
    // once, with the caption of the first copy that uses it, so b carries TRIPLICADO.
    Reporte("ND-C", a, a, b, b);
    Ajustes("ND", "C", "", 4, "Pantalla");
    Llamada c;
    Pedir(c, "ND", "000100000001C", "ND");
    ASSERT_EQ(G().Impresiones.size(), 2u);
    EXPECT_EQ(G().Impresiones[0].Formulas[3], QString("Encabezado = 'ORIGINAL'"));
    EXPECT_EQ(G().Impresiones[1].Archivo, b);
    EXPECT_EQ(G().Impresiones[1].Formulas[3], QString("Encabezado = 'TRIPLICADO'"));
}

TEST_P(Imprimir, SelectivoYFaltantes) {
    // With SELECTIVO as the destination nothing is printed, Finalizar(30) is still called, and the
    // destination comes back as 0.
    Ajustes("GF", "A", "", 1, "SELECTIVO");
    Llamada c;
    Pedir(c, "GF", "000100000001A", "GF");
    EXPECT_TRUE(G().Impresiones.empty());
    EXPECT_EQ(G().Llamadas.last(), "Finalizar(30)");
    EXPECT_EQ(c.destino, 0);

    // A missing report file: its message, no print.
    R().Reiniciar();
    G().Limpiar();
    mensajes.clear();
    Llamada m;
    // TK has no TA_REPORTES row and no form file, so the message names the default TK-A.rpt it
    // looked for in the program folder.
    Pedir(m, "TK", "000100000001A", "TK");
    EXPECT_TRUE(G().Impresiones.empty());
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_EQ(mensajes.last(), "No se encuentra el Formulario " + prog + "TK-A.rpt");
}

TEST_P(Imprimir, ImpresoraSinBarraEsError) {
    Archivo("FCE-A.rpt");
    // The printer value has no "|" separator. The print stops with one error and records neither a
    // print nor Finalizar(30).
    Ajustes("FCE", "A", "Laser", 1, "Impresora");
    Llamada c;
    Pedir(c, "FCE", "000100000001A", "FCE");
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores[0].contains("(5)"));
    EXPECT_TRUE(G().Impresiones.empty());
    EXPECT_FALSE(G().Llamadas.contains("Finalizar(30)"));
}

TEST_P(Imprimir, FacturaPieSinRecibo) {
    // FC has no settings row here. The second-to-last formula assigned is the footer with the
    // payment text, and the last is empty.
    Archivo("FC-A.rpt");
    Llamada c;
    Pedir(c, "FC", "000100000001A", "FC");
    ASSERT_EQ(G().Impresiones.size(), 1u);
    const QStringList f = G().Impresiones[0].FormulasAsignadas;
    ASSERT_GE(f.size(), 2);
    EXPECT_EQ(f[f.size() - 2], "PieDePagina = 'Su pago:  0  '");
    EXPECT_EQ(f.last(), "");
}

TEST_P(Imprimir, PedidoSeDivideEntreImpresoras) {
    const QString a = Archivo("NP-X.rpt");
    Ajustes("NP", "X", "Caja|LPT1", 2, "Impresora");
    // Each rule pairs a printer with a list of codes: Cocina gets 1 and 2, Barra gets 3, and the
    // third rule's list is empty. The articles store idrubro right-aligned ("   1", "   3"), yet
    // they still match these codes.
    Config("NPS_IMPRESION_COCINA", "Cocina|COM1", "1, 2|");
    Config("NPS_IMPRESION_BARRA", "Barra|COM2", "3|");
    Config("NPS_IMPRESION_VACIA", "Nada|COM3", "|");
    Ejecutar("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('  NP', '000100000005X', 0)");
    Ejecutar("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro) VALUES ('A1', 'x', '   1')");
    Ejecutar("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro) VALUES ('A3', 'x', '   3')");
    Ejecutar(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO) VALUES ('  NP', '000100000005X', 0, 'A1')");
    Ejecutar(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO) VALUES ('  NP', '000100000005X', 0, 'A3')");
    Llamada c;
    Pedir(c, "NP", "000100000005X", "NP");
    QStringList impresoras;
    for (const auto& i : G().Impresiones) impresoras.append(i.Impresora);
    impresoras.sort();  // the rules come in the order the engine returns them
    // Each of the two copies prints once on the settings' printer and once per rule that has
    // matching articles. The empty rule prints nothing, so there are six prints, two per printer.
    EXPECT_EQ(impresoras, (QStringList{"Barra", "Barra", "Caja", "Caja", "Cocina", "Cocina"}));
    ASSERT_EQ(G().Impresiones.size(), 6u);
    // Within each copy the settings' printer comes first, which puts Caja at positions 0 and 3.
    EXPECT_EQ(G().Impresiones[0].Impresora, "Caja");
    EXPECT_EQ(G().Impresiones[3].Impresora, "Caja");
    for (const auto& i : G().Impresiones) {
        // A rule's print narrows the selection to its own articles: A1 for Cocina, A3 for Barra.
        if (i.Impresora == "Cocina") { EXPECT_TRUE(i.Seleccion.endsWith(" AND ({AUX_MV_CPTE.IDARTICULO} = 'A1')")); }
        if (i.Impresora == "Barra") { EXPECT_TRUE(i.Seleccion.endsWith(" AND ({AUX_MV_CPTE.IDARTICULO} = 'A3')")); }
    }
    // Position 4 is the first rule print of the second copy, so it carries that copy's caption.
    EXPECT_EQ(G().Impresiones[4].Formulas[3], QString("Encabezado = 'DUPLICADO'"));
}

TEST_P(Imprimir, RetencionDeOrdenDePago) {
    Archivo("RETIGAN");
    Llamada c;
    // The preset "x" is replaced. A retention form under OPG gets a selection on type and voucher
    // only, with no leading blank and no workstation term.
    c.seleccion = "x";
    Pedir(c, "OPG", "000100000007A", "RETIGAN");
    EXPECT_EQ(c.seleccion, "{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000007A'");
}

TEST_P(Imprimir, RetencionDeOrdenDePagoImprimeSuCertificadoEnCadaCopia) {
    const QString f = Archivo("RETIGAN.rpt");
    Ajustes("OPG", "A", "", 2, "Impresora");
    // Both copies print the certificate, and the recorded file is the certificate key itself
    // rather than a path. RETIBR's file is created only just before its own iteration.
    for (const char* clave : {"RETIGAN", "RETIBR"}) {
        G().Limpiar();
        mensajes.clear();
        if (QString(clave) == "RETIBR") Archivo("RETIBR.rpt");
        Llamada c;
        Pedir(c, "OPG", "000100000007A", clave);
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
        ASSERT_EQ(G().Impresiones.size(), 2u) << clave;
        for (const auto& i : G().Impresiones) EXPECT_EQ(i.Archivo, clave);
    }
    // PG with a certificate key resolved its files already; it still prints.
    G().Limpiar();
    Llamada p;
    // PG has no settings row, so its certificate prints one copy.
    Pedir(p, "PG", "000100000008A", "RETIGAN");
    EXPECT_EQ(G().Impresiones.size(), 1u);
    EXPECT_TRUE(mensajes.isEmpty());
}

// The certificate of a payment order, printed by the report engine on a
// printer that writes PDF files: one file per copy, with the voucher's data.
TEST_P(Imprimir, CertificadoDeRetencionImpresoPorElMotorDeReportes) {
    // The supplier name's quote is doubled in the SQL literal. The second voucher, 'Otro', must
    // stay out of the PDFs, which shows that each print's selection keeps to its own voucher.
    Ejecutar(
        "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, NOMBRE, RETGAN_IMPORTE) "
        "VALUES (' OPG', '000100000007A', 0, 'Proveedor O''Neill SRL', 1234.56)");
    Ejecutar(
        "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, NOMBRE, RETGAN_IMPORTE) "
        "VALUES (' OPG', '000100000008A', 0, 'Otro', 1)");
    QFile f(prog + "RETIGAN.rpt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<reporte formato="lumbra" version="1" titulo="Certificado de retención">
      <datos><vista nombre="V_MV_CPTE"/></datos>
      <banda tipo="detalle" alto="20">
        <texto x="0" y="0" ancho="180" alto="6" negrita="si">Certificado de retención de Ganancias</texto>
        <texto x="0" y="7" ancho="120" alto="5">Sujeto retenido: {V_MV_CPTE.NOMBRE}</texto>
        <texto x="120" y="7" ancho="60" alto="5" alineacion="derecha" formato="numero:#,##0.00">{V_MV_CPTE.RETGAN_IMPORTE}</texto>
      </banda>
    </reporte>)");
    f.close();
    const QString carpeta = prog + "impresos/";
    QDir().mkpath(carpeta);
    // A printer value of "PDF:" plus a folder, with an empty port, writes PDF files into that
    // folder: two copies give two files.
    Ajustes("OPG", "A", "PDF:" + carpeta + "|", 2, "Impresora");
    prueba::GrabadorReporte::Quitar();  // the real engine
    Llamada c;
    Pedir(c, "OPG", "000100000007A", "RETIGAN");
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
    const QStringList pdfs = QDir(carpeta).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 2);
    for (const QString& pdf : pdfs) {
        QProcess p;
        // Passing "-" as the output makes pdftotext write the text to standard output. The wait
        // allows up to 60 seconds.
        p.start("pdftotext", {carpeta + pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(60000));
        // the font's ligatures come back as one character each
        const QString t =
            QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
        EXPECT_TRUE(t.contains("Certificado de retención de Ganancias")) << t.toStdString();
        EXPECT_TRUE(t.contains("Proveedor O'Neill SRL"));
        // The field's formato "numero:#,##0.00" renders 1234.56 as "1.234,56".
        EXPECT_TRUE(t.contains("1.234,56"));
        EXPECT_FALSE(t.contains("Otro"));
    }
}

TEST_P(Imprimir, CertificadosDeRetencionTomanSuReporte) {
    // A retention certificate printed under its own type reaches the report
    // of its kind through TA_REPORTES, whatever report key the caller gave.
    struct Caso {
        const char* tc;
        const char* clave;
    } casos[] = {{"IBR", "RETIBR"}, {"iva", "RETIVA"}, {"GAN", "RETIGAN"}};
    for (const Caso& k : casos) {
        G().Limpiar();
        const QString f = Archivo(QString::fromLatin1(k.clave) + ".rpt");
        Reporte(k.clave, f);
        Llamada c;
        Pedir(c, k.tc, "000100000007A", k.tc);
        ASSERT_EQ(G().Impresiones.size(), 1u) << k.tc;
        EXPECT_EQ(G().Impresiones[0].Archivo, f) << k.tc;
        // The selection spells the type right-aligned to four characters, so "iva" becomes " iva"
        // and "GAN" becomes " GAN".
        EXPECT_EQ(c.seleccion, "{V_MV_CPTE.TC} = '" + QString::fromLatin1(k.tc).rightJustified(4) +
                                   "' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000007A'")
            << k.tc;
    }
}

// The voucher mail passes the type right-aligned ("  NC", " FCC"): the print
// takes the forms of the type without its blanks and treats it as its
// family (a purchase voucher with the subreports of its lines).
TEST_P(Imprimir, TipoAlineadoComoLoPasaElCorreo) {
    const QString nc = Archivo("NC-A.rpt"), fcc = Archivo("FCC-A.rpt");
    Llamada c;
    Pedir(c, "  NC", "000100000001A", "  NC");
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
    ASSERT_EQ(G().Impresiones.size(), 1u);
    EXPECT_EQ(G().Impresiones[0].Archivo, nc);
    EXPECT_EQ(c.seleccion.left(26), " {V_MV_CPTE.TC} = '  NC' A");

    G().Limpiar();
    Llamada p;
    Pedir(p, " FCC", "000300004567A", " FCC");
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
    ASSERT_EQ(G().Impresiones.size(), 1u);
    EXPECT_EQ(G().Impresiones[0].Archivo, fcc);
    // Purchase vouchers carry the subreports of their lines in slots 0 and 2, with slot 1 empty.
    // Their selection uses C_MV_CPTE and the type without blanks.
    EXPECT_EQ(G().Impresiones[0].Subreportes, (std::array<QString, 3>{"RP_CPTESER", "", "RP_CpteObs"}));
    EXPECT_EQ(p.seleccion, "{C_MV_CPTE.IDCOMPROBANTE} = '000300004567A' AND {C_MV_CPTE.TC} = 'FCC'");
}

// A type whose print settings say "Selectivo", or that goes to the kitchen
// printer, leaves no file: the reason is told by its settings.
TEST_P(Imprimir, MotivoSinArchivo) {
    Ajustes("GF", "A", "", 1, "Selectivo");
    Ajustes("PE", "X", "", 1, "Comandera : Cocina");
    Ajustes("PECO", "X", "", 1, "Comandera : Cocina");
    Ajustes("FC", "B", "", 1, "Controlador Fiscal:");
    Ajustes("FC", "A", "", 1, "Impresora");
    EXPECT_TRUE(MotivoSinArchivo("GF", "000100000001A").contains("\"Selectivo\""));
    // All three spellings report the kitchen setting, including "PEC", which has no settings row
    // of its own.
    for (const char* tc : {"PECO", "PEC", "  PE"})
        EXPECT_TRUE(MotivoSinArchivo(tc, "000100000001X").contains("comandera (Comandera : Cocina)")) << tc;
    EXPECT_TRUE(MotivoSinArchivo("FC", "000100000001B").contains("controlador fiscal"));
    // A type printing to "Impresora", or one with no settings row, gives an empty reason.
    EXPECT_TRUE(MotivoSinArchivo("FC", "000100000001A").isEmpty());
    EXPECT_TRUE(MotivoSinArchivo("TK", "000100000001A").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motores, Imprimir, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
