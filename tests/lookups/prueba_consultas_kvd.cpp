// The lookup-definition file and the column-width file.
#include "frame/Configuracion.h"
#include "frame/EnlacesConsultas.h"
#include "library/consulta/DefinicionConsulta.h"
#include "library/consulta/clsConsulta.h"
#include "lookups/ConsultasKVD.h"
#include "lookups/RegistroConsultas.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares equal to
// QByteArray().
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper; the calling test then goes on with
// the file unwritten.
void Grabar(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // Owner-only permissions keep the file readable by the lookup code, which ignores a
    // definitions file that others may read or write.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A field as the file stores it, built here independently of the writer.
QByteArray Campo(const char* texto, int ancho) {
    // Pads with blanks up to `ancho`: Campo("T", 100) is "T" followed by 99 blanks.
    QByteArray b(texto);
    return b + QByteArray(ancho - b.size(), ' ');
}

// TearDown resets the global configuration so that a MostrarStockenConsultas set by one test does
// not reach the next.
class ArchivoConsultas : public prueba::BaseProceso {
protected:
    void TearDown() override { ConfiguracionGlobal = TipoConfiguracionGlobal{}; }
    apoyo::CarpetaPrivada carpeta_;
};

TEST_F(ArchivoConsultas, CreaConsultasDefaultByteAByte) {
    ASSERT_FALSE(QFileInfo::exists(carpeta_.Definiciones()));
    CreaConsultasDefault();
    const char* registros[][3] = {
        {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
        {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
        {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
        {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
        {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
        {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
        {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
        {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
        {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
        {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
        {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
    };
    // Each record is 100 + 100 + 500 + 500 blank bytes + CRLF = 1202 bytes.
    QByteArray esperado;
    for (const auto& r : registros)
        esperado += Campo(r[0], 100) + Campo(r[1], 100) + Campo(r[2], 500) + QByteArray(500, ' ') + "\r\n";
    const QByteArray archivo = Leer(carpeta_.Definiciones());
    // 11 records × 1202 = 13222.
    ASSERT_EQ(archivo.size(), 13222);
    EXPECT_EQ(archivo, esperado);
    // Record 9, byte for byte.
    const QByteArray r9 = archivo.mid(1202 * 8, 1202);
    EXPECT_EQ(r9.mid(100, 100), Campo("V_TA_Tareas", 100));
    EXPECT_EQ(r9.mid(200, 500), Campo("|Descripcion|IdTarea|", 500));
    EXPECT_EQ(r9.right(2), QByteArray("\r\n"));
    // Each record ends in CRLF at its own offset 1200, so every record is exactly 1202 bytes long.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(archivo.mid(1202 * i + 1200, 2), QByteArray("\r\n")) << i;
    // The program's own file: nobody else may write it.
    const auto p = QFileInfo(carpeta_.Definiciones()).permissions();
    EXPECT_FALSE(p & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadOther));
}

// 1300 / 1202 leaves one whole record, so the new record starts at 1202 and the 98 stray bytes
// after it are overwritten, giving 2 × 1202 = 2404 bytes.
TEST_F(ArchivoConsultas, UnRegistroNuevoVaTrasElUltimoEntero) {
    // 1300 bytes: one whole record and a partial one, which the next record
    // overwrites.
    Grabar(carpeta_.Definiciones(), QByteArray(1300, 'x'));
    DefinicionConsulta d;
    d.Titulo = QStringLiteral("T");
    d.Tabla = QStringLiteral("TABLA");
    ASSERT_TRUE(AgregarDefinicionConsulta(carpeta_.Definiciones(), d));
    const QByteArray archivo = Leer(carpeta_.Definiciones());
    ASSERT_EQ(archivo.size(), 2404);
    EXPECT_EQ(archivo.left(1202), QByteArray(1202, 'x'));
    EXPECT_EQ(archivo.mid(1202, 100), Campo("T", 100));
    EXPECT_EQ(archivo.mid(1302, 100), Campo("TABLA", 100));
}

// "Depósito Ñandú" is 14 characters, and each one takes one byte in the record.
TEST_F(ArchivoConsultas, TextosDeUnByte) {
    DefinicionConsulta d;
    d.Titulo = QStringLiteral("Dep\u00f3sito \u00d1and\u00fa");
    d.Tabla = QStringLiteral("T");
    const QByteArray r = CodificarRegistroConsulta(d);
    ASSERT_EQ(r.size(), 1202);
    // "\x61" is 'a', written as an escape because "\xd1a" would be read as a single longer hex
    // escape.
    EXPECT_EQ(r.left(14), QByteArray("Dep\xf3sito \xd1\x61nd\xfa"));
    // The decoded title still carries its blank padding, so it is trimmed before it is compared.
    EXPECT_EQ(DecodificarRegistroConsulta(r).Titulo.trimmed(), d.Titulo);
}

// One CamposConsulta case: the table name given, the `campos` passed in, the stock setting, and
// the expected fields and search field.
struct CasoCampos {
    const char* tabla;
    const char* camposEntrada;
    bool stock;
    const char* campos;
    const char* busqueda;
};

// The table is matched ignoring case and surrounding blanks. STK_MA_ARTICULOS gets table-prefixed
// fields and Deposito even though the default file has no record for it; with stock on it also
// gets Stock and PuntoPedido. An unknown table gives "*" for empty or blank input but keeps a
// non-blank list.
TEST_F(ArchivoConsultas, CamposConsultaSobreElArchivoPorDefecto) {
    CreaConsultasDefault();
    const CasoCampos casos[] = {
        {"vt_clientes", "", false, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {" VT_CLIENTES ", "", false, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"STK_MA_ARTICULOS", "", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", "", true,
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"V_MA_ARTICULOS", "", true, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO",
         "V_MA_ARTICULOS.DESCRIPCION"},
        {"V_TA_Tareas", "", false, "Descripcion,IdTarea", "Descripcion"},
        {"NO_EXISTE", "", false, "*", ""},
        {"NO_EXISTE", "  ", false, "*", ""},
        {"NO_EXISTE", "A,B", false, "A,B", ""},
    };
    for (const auto& c : casos) {
        ConfiguracionGlobal.MostrarStockenConsultas = c.stock;
        QString campos = QString::fromLatin1(c.camposEntrada);
        // Preset to a non-empty value to show that the search field is overwritten, and emptied
        // when nothing matches.
        QString busqueda = QStringLiteral("previo");
        CamposConsulta(QString::fromLatin1(c.tabla), campos, busqueda);
        EXPECT_EQ(campos, QString::fromLatin1(c.campos)) << c.tabla;
        EXPECT_EQ(busqueda, QString::fromLatin1(c.busqueda)) << c.tabla;
    }
}

TEST_F(ArchivoConsultas, CamposConsultaSinArchivoYRegistrosRaros) {
    QString campos, busqueda = QStringLiteral("x");
    // With no definitions file at all, the fields are "*" and the search field is emptied.
    CamposConsulta(QStringLiteral("VT_CLIENTES"), campos, busqueda);
    EXPECT_EQ(campos, QStringLiteral("*"));
    EXPECT_EQ(busqueda, QString());

    // A record with an empty field list gives "*"; a one-field list gives that field as both the
    // field list and the search field.
    apoyo::EscribirDefiniciones(carpeta_.Definiciones(), {{"VACIA", "T_VACIA", ""}, {"UNA", "T_UNA", "|CODIGO|"}});
    campos.clear();
    CamposConsulta(QStringLiteral("T_VACIA"), campos, busqueda);
    EXPECT_EQ(campos, QStringLiteral("*"));
    EXPECT_EQ(busqueda, QString());
    campos.clear();
    CamposConsulta(QStringLiteral("t_una"), campos, busqueda);
    EXPECT_EQ(campos, QStringLiteral("CODIGO"));
    EXPECT_EQ(busqueda, QStringLiteral("CODIGO"));

    // Tabla filled with code 0 or code 255 matches as a blank-filled one.
    for (char relleno : {'\0', '\xff'}) {
        QByteArray r = CodificarRegistroConsulta({QStringLiteral("X"), QString(), QStringLiteral("|A|B|"), QString()});
        QByteArray tabla = QByteArray("T_RELLENO") + QByteArray(91, relleno);
        r.replace(100, 100, tabla);
        // The file is rewritten with only this one record.
        QFile f(carpeta_.Definiciones());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r);
        f.close();
        campos.clear();
        CamposConsulta(QStringLiteral("T_RELLENO"), campos, busqueda);
        EXPECT_EQ(campos, QStringLiteral("A,B")) << int(relleno);
    }
}

// A definitions file that others can write is not the program's own: it is
// not read at all (its conditions would go into statements).
TEST_F(ArchivoConsultas, ArchivoAjenoNoSeLee) {
    // The fourth value is the record's condition, which is why a file others can write must not be
    // read.
    apoyo::EscribirDefiniciones(carpeta_.Definiciones(), {{"C", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|", "1=1"}});
    QString campos, busqueda;
    CamposConsulta(QStringLiteral("VT_CLIENTES"), campos, busqueda);
    EXPECT_EQ(campos, QStringLiteral("RAZON_SOCIAL,CODIGO"));
    // Read and write for others make the file no longer the program's own.
    QFile::setPermissions(carpeta_.Definiciones(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadOther | QFileDevice::WriteOther);
    EXPECT_FALSE(ArchivoConsultaConfiable(carpeta_.Definiciones()));
    campos.clear();
    CamposConsulta(QStringLiteral("VT_CLIENTES"), campos, busqueda);
    EXPECT_EQ(campos, QStringLiteral("*"));
    // The file is rejected as a whole: no record is returned, not just the one looked up.
    EXPECT_TRUE(LeerDefinicionesConsulta(carpeta_.Definiciones()).empty());
}

// Each line is "table","widths" CRLF. The old line is found ignoring case and removed, and the new
// line is appended last with the caller's spelling of the name.
TEST_F(ArchivoConsultas, GrabaAnchosReemplazaLaLineaDeLaTabla) {
    Grabar(carpeta_.Anchos(), "\"VT_CLIENTES\",\"100|200|\"\r\n\"v_mv_tropa\",\"1|2|\"\r\n\"MA_CUENTAS\",\"5|6|\"\r\n");
    ASSERT_TRUE(GrabaAnchosConsulta(QStringLiteral("V_MV_TROPA"), QStringLiteral("10.5|20|")));
    EXPECT_EQ(Leer(carpeta_.Anchos()),
              QByteArray("\"VT_CLIENTES\",\"100|200|\"\r\n\"MA_CUENTAS\",\"5|6|\"\r\n\"V_MV_TROPA\",\"10.5|20|\"\r\n"));
    // The .AUX copy used for the rewrite is gone once the rewrite succeeds.
    EXPECT_FALSE(QFileInfo::exists(carpeta_.carpeta + QStringLiteral("CONSULTASLEN.AUX")));
    // The widths are looked up ignoring case.
    EXPECT_EQ(AnchosConsulta(carpeta_.Anchos(), QStringLiteral("v_mv_tropa")), QStringLiteral("10.5|20|"));
}

TEST_F(ArchivoConsultas, GrabaAnchosSinArchivoPrevio) {
    ASSERT_TRUE(GrabaAnchosConsulta(QStringLiteral("T"), QStringLiteral("1|")));
    EXPECT_EQ(Leer(carpeta_.Anchos()), QByteArray("\"T\",\"1|\"\r\n"));
}

// The width file is never missing while it is rewritten: a copy that cannot
// take its place leaves the old file whole, and says so.
TEST_F(ArchivoConsultas, GrabaAnchosQueFallaDejaElArchivoViejo) {
    // The copy cannot be written: the old file stays as it was.
    const QByteArray viejo("\"A\",\"1|\"\r\n");
    Grabar(carpeta_.Anchos(), viejo);
    // A folder named like the copy makes the copy impossible to write.
    ASSERT_TRUE(QDir().mkdir(carpeta_.carpeta + QStringLiteral("CONSULTASLEN.AUX")));
    EXPECT_FALSE(GrabaAnchosConsulta(QStringLiteral("B"), QStringLiteral("2|")));
    EXPECT_EQ(Leer(carpeta_.Anchos()), viejo);
    // The folder is removed so the second case starts clean.
    ASSERT_TRUE(QDir().rmdir(carpeta_.carpeta + QStringLiteral("CONSULTASLEN.AUX")));

    // The copy cannot take the old file's name (here the "file" is a folder
    // with something in it): nothing is deleted, the copy stays in .AUX.
    QFile::remove(carpeta_.Anchos());
    // A non-empty folder under the widths file's name cannot be replaced by the copy.
    ASSERT_TRUE(QDir().mkpath(carpeta_.Anchos() + QStringLiteral("/dentro")));
    EXPECT_FALSE(GrabaAnchosConsulta(QStringLiteral("B"), QStringLiteral("2|")));
    EXPECT_TRUE(QFileInfo(carpeta_.Anchos() + QStringLiteral("/dentro")).isDir());
    // The old file was removed beforehand, so the copy holds only the new line.
    EXPECT_EQ(Leer(carpeta_.carpeta + QStringLiteral("CONSULTASLEN.AUX")), QByteArray("\"B\",\"2|\"\r\n"));
}

TEST_F(ArchivoConsultas, AgregaConsultasTropa) {
    CreaConsultasDefault();
    // A table other than the tropa ones changes neither file.
    AgregaConsultasTropa(QStringLiteral("VT_CLIENTES"));
    EXPECT_EQ(QFileInfo(carpeta_.Definiciones()).size(), 13222);
    EXPECT_FALSE(QFileInfo::exists(carpeta_.Anchos()));

    AgregaConsultasTropa(QStringLiteral("V_MV_TROPA"));
    const QByteArray archivo = Leer(carpeta_.Definiciones());
    // Exactly one 1202-byte record is appended for V_MV_TROPA.
    ASSERT_EQ(archivo.size(), 13222 + 1202);
    const QByteArray r = archivo.right(1202);
    EXPECT_EQ(r.left(100), Campo("TROPA", 100));
    EXPECT_EQ(r.mid(100, 100), Campo("V_MV_TROPA", 100));
    EXPECT_EQ(r.mid(200, 500), Campo("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|", 500));
    EXPECT_EQ(Leer(carpeta_.Anchos()),
              QByteArray("\"V_MV_TROPA\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n"));
    // RegConsulta() now points at the table that was just added.
    EXPECT_EQ(RegConsulta().Tabla, QStringLiteral("V_MV_TROPA"));

    // Adding the stock variant adds its own widths line and leaves the V_MV_TROPA line in place.
    AgregaConsultasTropa(QStringLiteral("V_MV_TROPA_STOCK"));
    EXPECT_EQ(AnchosConsulta(carpeta_.Anchos(), QStringLiteral("V_MV_TROPA_STOCK")),
              QStringLiteral("1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"));
    EXPECT_EQ(AnchosConsulta(carpeta_.Anchos(), QStringLiteral("V_MV_TROPA")),
              QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"));
}

}  // namespace

namespace {

// The start-up's two calls: the definitions file is the private one whatever
// folder the frame names, and it is written once.
TEST(RegistroConsultas, EnlacesDelMarco) {
    apoyo::CarpetaPrivada carpeta;
    // Cleared so that the check below shows PrepararConsulta setting the path.
    Consulta().ArchivoDefiniciones.clear();
    RegistrarConsultasEnMarco();
    const EnlacesConsultas& e = EnlacesConsultasActuales();
    ASSERT_TRUE(e.PrepararConsulta);
    ASSERT_TRUE(e.CreaConsultasDefault);
    // The path passed in is ignored; the definitions file is the one in the private folder.
    e.PrepararConsulta(QStringLiteral("Provider=QSQLITE"), QStringLiteral("/opt/programa/consultas.kvd"));
    EXPECT_EQ(Consulta().ArchivoDefiniciones, carpeta.Definiciones());
    EXPECT_TRUE(Consulta().Activa);
    EXPECT_EQ(Consulta().CadenaConexion, QStringLiteral("Provider=QSQLITE"));
    e.CreaConsultasDefault(QStringLiteral("/opt/programa/consultas.kvd"));
    // The second call must not append the defaults again, so the size stays at 11 records.
    e.CreaConsultasDefault(QStringLiteral("/opt/programa/consultas.kvd"));
    EXPECT_EQ(QFileInfo(carpeta.Definiciones()).size(), 13222);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/opt/programa/consultas.kvd")));
}

}  // namespace
