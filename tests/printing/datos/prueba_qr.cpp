// Electronic-invoice QR data: the thirteen values handed to the QR builder
// and the voucher's AUX_MV_CPTEQR row.
#include "frame/ConectarBase.h"
#include "library/base/Regional.h"
#include "library/base/clsSistema.h"
#include "library/qr/ImagenQR.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "printing/datos/QRAfip.h"
#include "tests/printing/datos/ApoyoImpresion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <stdexcept>

using namespace lumbra;
using namespace prueba_impresion;

namespace {

// A QR builder that records its calls and writes a small image.
struct Llamadas {
    // Counts factory calls; QRFalso uses it to number its file names, so the first generation
    // gives "qr-1".
    int creados = 0;
    // One entry per GenerarImagen call, holding the values it was handed.
    QList<QVariantList> valores;
    // When set, CrearArchivo throws instead of returning a name.
    bool fallaGeneral = false;
};

// Fake builder. CrearArchivo returns "qr-" plus the call count, so a test can tell which
// generation wrote a row. GenerarImagen records the values and writes "PNG-" plus value 6 (index
// 5) to ArchivoImagenQR().
class QRFalso : public GeneradorQR {
public:
    explicit QRFalso(Llamadas& l) : l_(l) {}
    QString CrearArchivo() override {
        if (l_.fallaGeneral)
            throw ErrorLibreria{ErrorFallaGeneral, QStringLiteral("Error no especificado"), QStringLiteral("PyQR")};
        return QStringLiteral("qr-%1").arg(l_.creados);
    }
    QString GenerarImagen(const QVariantList& v) override {
        l_.valores.append(v);
        QFile f(ArchivoImagenQR());
        // Writing value 6 makes each voucher's image distinct, e.g. "PNG-123" for kId. If the file
        // cannot be opened, nothing is written.
        if (f.open(QIODevice::WriteOnly)) f.write("PNG-" + v.value(5).toString().toLatin1());
        return QString();
    }

private:
    Llamadas& l_;
};

class DatosQR : public BaseImpresion {
protected:
    // Each test gets a fresh folder with a random UUID name as RutaPrograma, so program-folder
    // files cannot carry over between tests. The QR factory is swapped for one that counts calls
    // and returns QRFalso, and the replaced factory is kept in fabricaPropia_.
    void SetUp() override {
        BaseImpresion::SetUp();
        carpeta_ = prueba::CarpetaTemporalPrueba() + QStringLiteral("/prog_") +
                   QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
        QDir().mkpath(carpeta_);
        rutaAnterior_ = RutaPrograma;
        RutaPrograma = carpeta_;
        fabricaPropia_ = EstablecerFabricaGeneradorQR([this] {
            ++llamadas.creados;
            return std::make_unique<QRFalso>(llamadas);
        });
    }
    // Undoes SetUp before the base teardown, so later tests get the original factory and path
    // again, even when a test installed another factory.
    void TearDown() override {
        EstablecerFabricaGeneradorQR(fabricaPropia_);
        RutaPrograma = rutaAnterior_;
        BaseImpresion::TearDown();
    }
    // Always generates kId; only the voucher type varies.
    void Generar(const QString& tipo) {
        QString tc = tipo;
        tc = GeneraAuxiliarComprobantes(PedidoComprobante(tc, kId.mid(0, 4), kId.mid(4, 8), kId.mid(12, 1))).TC;
    }
    // One AUX_MV_CPTEQR row. hayImagen and hayLogo record whether the column was NULL, which the
    // byte arrays alone cannot show.
    struct FilaQR {
        QString usuario, tc, id, logo;
        QByteArray qr, imagen, logoEmpresa;
        bool hayImagen = false, hayLogo = false;
    };
    QList<FilaQR> FilasQR() {
        QList<FilaQR> r;
        RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR"), 0, 1);
        for (; !rs->Eof(); rs->MoveNext()) {
            FilaQR f;
            f.usuario = rs->Fields("Usuario").Value().toString();
            f.tc = rs->Fields("TC").Value().toString();
            f.id = rs->Fields("IdComprobante").Value().toString();
            f.logo = rs->Fields("muestra_logo").Value().toString();
            f.qr = rs->Fields("QR_AFIP").Value().toByteArray();
            f.hayImagen = !rs->Fields("IMG_AFIP").EsNulo();
            f.imagen = rs->Fields("IMG_AFIP").Value().toByteArray();
            f.hayLogo = !rs->Fields("LOGO_EMPRESA").EsNulo();
            f.logoEmpresa = rs->Fields("LOGO_EMPRESA").Value().toByteArray();
            r.append(f);
        }
        Datos().CerrarRecordset(rs);
        return r;
    }
    QString carpeta_;
    Llamadas llamadas;
    FabricaGeneradorQR fabricaPropia_;  // the system's own builder

private:
    QString rutaAnterior_;
};

TEST_P(DatosQR, LosTreceValoresYLaFila) {
    Config(QStringLiteral("CUIT"), QStringLiteral("20-12345678/3 "));
    Comprobante(QStringLiteral("  FC"), kId, QStringLiteral("1210.5"));
    Ejecutar(QStringLiteral(
        "INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('  FC', '000100000123A', '71234567890123')"));
    Generar(QStringLiteral("FC"));
    ASSERT_EQ(llamadas.valores.size(), 1);
    const QVariantList esperado = {1,
                                   QStringLiteral("2026-03-20"),
                                   QStringLiteral("20123456783"),
                                   1,
                                   1,  // the row's CodCpteAfip
                                   123,
                                   QStringLiteral("000000000121050"),
                                   QStringLiteral("PES"),
                                   1,
                                   80,  // the row's documentotipo
                                   QStringLiteral("20123456783"),
                                   QStringLiteral("A"),
                                   QStringLiteral("71234567890123")};
    const QVariantList& v = llamadas.valores[0];
    ASSERT_EQ(v.size(), 13);
    // Compared as text first, so 1 and "1" match; the int type checks follow.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(v[i].toString(), esperado[i].toString()) << "valor " << i + 1;
    EXPECT_EQ(v[0].typeId(), QMetaType::Int);
    EXPECT_EQ(v[8].typeId(), QMetaType::Int);

    const auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].usuario, SeccionEquipo);
    EXPECT_EQ(f[0].tc, QStringLiteral("  FC"));
    EXPECT_EQ(f[0].id, kId);
    EXPECT_EQ(f[0].logo.trimmed(), QStringLiteral("NO"));
    // "qr-1" shows the row took the name from the first and only factory call.
    EXPECT_EQ(f[0].qr, QByteArray("qr-1"));
    EXPECT_EQ(f[0].imagen, QByteArray("PNG-123"));
    EXPECT_FALSE(f[0].hayLogo);
}

// The voucher type and the document type the QR names are the codes the
// voucher's row holds; 0 only where it holds none, or no number.
TEST_P(DatosQR, CodigosDelComprobanteLosDeSuFila) {
    // documentotipo is stored as text. "' 80 '" gives 80 after trimming, while "'DNI'", "'-96'"
    // and empty text give 0; a NULL CodCpteAfip gives 0.
    const struct {
        const char *codCpte, *tipoDoc;
        int cpte, doc;
    } casos[] = {
        {"6", "'96'", 6, 96},   {"201", "' 80 '", 201, 80}, {"1", "'DNI'", 1, 0},
        {"NULL", "NULL", 0, 0}, {"NULL", "''", 0, 0},       {"11", "'-96'", 11, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codCpte) + " " + c.tipoDoc);
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Comprobante(QStringLiteral("  FC"), kId);
        Ejecutar(QStringLiteral("UPDATE MV_CPTE SET CodCpteAfip = %1, documentotipo = %2")
                     .arg(QLatin1String(c.codCpte), QLatin1String(c.tipoDoc)));
        llamadas.valores.clear();
        Generar(QStringLiteral("FC"));
        ASSERT_EQ(llamadas.valores.size(), 1);
        // Compared as qint32 QVariant, so the type must match as well as the value.
        EXPECT_EQ(llamadas.valores[0][4], QVariant(qint32(c.cpte)));
        EXPECT_EQ(llamadas.valores[0][9], QVariant(qint32(c.doc)));
    }
}

// Currencies empty, "   0" and "   1" map to PES and "   2" and "   3" to DOL. With no rate row
// the rate is int 1. No CUIT key is set here, so value 3 comes out empty.
TEST_P(DatosQR, MonedaYCotizacion) {
    const struct {
        const char* moneda;
        const char* importe;
        const char* nombre;
        const char* cotizacion;
        const char* total;
    } casos[] = {
        {"", "1210", "PES", "1", "000000000121000"},
        {"   0", "1210", "PES", "1", "000000000121000"},
        {"   1", "1210", "PES", "1", "000000000121000"},
        {"   2", "1210.5", "DOL", "1", "000000000121050"},  // no rate row that day
        {"   3", "1210.5", "DOL", "1", "000000000121050"},
    };
    for (const auto& c : casos) {
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Comprobante(QStringLiteral("  FC"), kId, QString::fromLatin1(c.importe), QString::fromLatin1(c.moneda));
        llamadas.valores.clear();
        Generar(QStringLiteral("FC"));
        ASSERT_EQ(llamadas.valores.size(), 1) << c.moneda;
        const QVariantList& v = llamadas.valores[0];
        EXPECT_EQ(v[6].toString(), QString::fromLatin1(c.total)) << c.moneda;
        EXPECT_EQ(v[7].toString(), QString::fromLatin1(c.nombre)) << c.moneda;
        EXPECT_EQ(v[8].toString(), QString::fromLatin1(c.cotizacion)) << c.moneda;
        EXPECT_EQ(v[8].typeId(), QMetaType::Int) << c.moneda;
        EXPECT_EQ(v[2].toString(), QString()) << "CUIT missing";
    }
}

// A total that is a floating-point residue of zero (REAL columns; on
// PostgreSQL the amount column keeps four decimals) is 0 in the QR, never
// the figures of its exponent text (5,55111512312578e-17 gave 5,55).
TEST_P(DatosQR, UnTotalResiduoDeCeroEsCero) {
    Ejecutar(QStringLiteral(
        "INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('  FC', '000100000123A', '71234567890123')"));
    // Three amount expressions, each a tiny non-zero residue. Each must encode as fifteen zeros.
    for (const char* importe : {"0.1 + 0.2 - 0.3", "5.551115123125783e-17", "1.5e-7"}) {
        SCOPED_TRACE(importe);
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Comprobante(QStringLiteral("  FC"), kId, QString::fromLatin1(importe));
        llamadas.valores.clear();
        Generar(QStringLiteral("FC"));
        ASSERT_EQ(llamadas.valores.size(), 1);
        EXPECT_EQ(llamadas.valores[0][6].toString(), QStringLiteral("000000000000000"));
    }
}

// The rate is the latest row of the voucher's day: 350.5 beats the earlier 340 and the next day's
// 999. It is encoded as 19 digits with six implied decimals, so 350.5 gives "0000000000350500000".
// Currency 3 finds a row whose column is NULL and falls back to 1.
TEST_P(DatosQR, CotizacionDelDia) {
    // The rate query relies on the engine's DBO.FN_SOLO_FECHA, which every
    // test engine has: its absence is a failure, not a reason to skip.
    ASSERT_NO_THROW({
        RecordsetPtr rs =
            Datos().AbrirRecordset(QStringLiteral("SELECT DBO.FN_SOLO_FECHA(FECHA_HORA) FROM TA_COTIZACION"), 0, 1);
        Datos().CerrarRecordset(rs);
    });
    Ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('20/03/2026 09:00:00', 340)"));
    Ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('20/03/2026 12:30:00', 350.5)"));
    Ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('21/03/2026 08:00:00', 999)"));
    const struct {
        const char* moneda;
        const char* cotizacion;
    } casos[] = {
        {"   2", "0000000000350500000"},  // the last row of the voucher's day
        {"   3", "1"},                    // a row, but its rate of that currency is Null: as no rate found
    };
    for (const auto& c : casos) {
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Comprobante(QStringLiteral("  FC"), kId, QStringLiteral("10"), QString::fromLatin1(c.moneda));
        llamadas.valores.clear();
        Generar(QStringLiteral("FC"));
        ASSERT_EQ(llamadas.valores.size(), 1) << c.moneda;
        EXPECT_EQ(llamadas.valores[0][7].toString(), QStringLiteral("DOL"));
        EXPECT_EQ(llamadas.valores[0][8].toString(), QString::fromLatin1(c.cotizacion)) << c.moneda;
    }
    // After the loop, entry 0 is the currency 3 case, whose fallback 1 must be an int.
    EXPECT_EQ(llamadas.valores[0][8].typeId(), QMetaType::Int);

    // The day is found on the server whatever date form the workstation
    // writes (month first here, which the server would read as day first).
    Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
    Comprobante(QStringLiteral("  FC"), kId, QStringLiteral("10"), QStringLiteral("   2"));
    // Switching the workstation to month-first must change neither value 2 nor the rate found.
    Regional().FechaCorta = QStringLiteral("mm/dd/yyyy");
    llamadas.valores.clear();
    Generar(QStringLiteral("FC"));
    ASSERT_EQ(llamadas.valores.size(), 1);
    EXPECT_EQ(llamadas.valores[0][1].toString(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(llamadas.valores[0][8].toString(), QStringLiteral("0000000000350500000"));
}

// Both logo keys are set, but without logo.jpg muestra_logo is "NO" and LOGO_EMPRESA is NULL. Once
// the file exists, the row shows "CE" with the file's bytes. With FORMULARIOS_LOGO_IZQUIERDA "si"
// it shows "IZ", and the type " fc " is accepted.
TEST_P(DatosQR, Logo) {
    const QString imagenes = carpeta_ + QStringLiteral("img/");
    QDir().mkpath(imagenes);
    Config(QStringLiteral("RutaImagenes"), imagenes);
    Config(QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral("SI"));
    Config(QStringLiteral("PrintLogo_Otros"), QStringLiteral("NO"));
    Comprobante(QStringLiteral("  FC"), kId);
    // The keys ask for the logo, but there is no file.
    Generar(QStringLiteral("FC"));
    EXPECT_EQ(FilasQR().at(0).logo.trimmed(), QStringLiteral("NO"));
    EXPECT_FALSE(FilasQR().at(0).hayLogo);
    {
        QFile f(imagenes + QStringLiteral("logo.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("JPEG");
    }
    Generar(QStringLiteral("FC"));
    EXPECT_EQ(FilasQR().at(0).logo.trimmed(), QStringLiteral("CE"));
    EXPECT_EQ(FilasQR().at(0).logoEmpresa, QByteArray("JPEG"));
    Config(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("si"));
    Generar(QStringLiteral(" fc "));
    EXPECT_EQ(FilasQR().at(0).logo.trimmed(), QStringLiteral("IZ"));
    // "Todo" decides by the key of the other vouchers, invoices included.
    const QString id = Valor(QStringLiteral("SELECT ID FROM MV_CPTE"));
    GenerarTodos(QStringLiteral("Todo"), id);
    const auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].logo.trimmed(), QStringLiteral("NO"));
    EXPECT_FALSE(f[0].hayLogo);
}

// A row already there for the same voucher under another user is replaced, not added to. After two
// generations one row remains, under SeccionEquipo, with the second call's "qr-2".
TEST_P(DatosQR, UnaFilaPorComprobante) {
    Comprobante(QStringLiteral("  FC"), kId);
    Comprobante(QStringLiteral("  FC"), QStringLiteral("000100000124A"));
    Ejecutar(QStringLiteral(
        "INSERT INTO AUX_MV_CPTEQR (Usuario, TC, IdComprobante, muestra_logo) VALUES ('OTRA|BETO', '  FC', '000100000123A', 'NO')"));
    Generar(QStringLiteral("FC"));
    Generar(QStringLiteral("FC"));
    auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].usuario, SeccionEquipo);
    EXPECT_EQ(f[0].qr, QByteArray("qr-2"));
    // A range writes one row per voucher.
    GenerarTodos(QStringLiteral("FC"));
    f = FilasQR();
    ASSERT_EQ(f.size(), 2);
    // The images differ because the fake writes each voucher's number.
    EXPECT_NE(f[0].imagen, f[1].imagen);  // each voucher its own image
}

// The second generation's CrearArchivo throws. The row from the first one is left as it was, and
// TA rows show the later steps still ran.
TEST_P(DatosQR, FallaGeneralTerminaSoloElPasoQR) {
    Comprobante(QStringLiteral("  OT"), kId);
    Tarea(QStringLiteral("  OT"), kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
    Generar(QStringLiteral("OT"));
    ASSERT_EQ(FilasQR().size(), 1);
    llamadas.fallaGeneral = true;
    Generar(QStringLiteral("OT"));
    const auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].qr, QByteArray("qr-1"));               // the earlier row stands
    EXPECT_TRUE(Tipos().contains(QStringLiteral("TA")));  // the next steps ran
}

// A stale image file sits at ArchivoImagenQR(). With no factory the row gets an empty QR_AFIP and
// a NULL IMG_AFIP, so that file is not taken up.
TEST_P(DatosQR, SinGeneradorNoHayImagenAjena) {
    Comprobante(QStringLiteral("  FC"), kId);
    {
        QFile f(ArchivoImagenQR());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("imagen de otro comprobante");
    }
    EstablecerFabricaGeneradorQR(nullptr);
    Generar(QStringLiteral("FC"));
    const auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_TRUE(f[0].qr.isEmpty());
    EXPECT_FALSE(f[0].hayImagen);
    EXPECT_EQ(f[0].usuario, SeccionEquipo);
}

TEST_P(DatosQR, ImagenEnLaCarpetaPrivadaDelProceso) {
    // The image is this process's file in the private work folder, never a
    // shared file of the program folder.
    const QString imagen = ArchivoImagenQR();
    // The image path lies under CarpetaTrabajo() and its name holds the process id, so two
    // processes do not share one file.
    EXPECT_TRUE(imagen.startsWith(CarpetaTrabajo())) << imagen.toStdString();
    EXPECT_TRUE(QFileInfo(imagen).fileName().contains(QString::number(QCoreApplication::applicationPid())))
        << imagen.toStdString();
    EstablecerFabricaGeneradorQR(fabricaPropia_);
    Comprobante(QStringLiteral("  FC"), kId, QStringLiteral("1210.5"));
    Generar(QStringLiteral("FC"));
    const auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_FALSE(QImage::fromData(f[0].imagen, "PNG").isNull());
    // carpeta_ is RutaPrograma, so this checks the real builder wrote nothing into the program
    // folder.
    EXPECT_FALSE(QFile::exists(carpeta_ + QStringLiteral("AFIP.PNG")));
}

TEST_P(DatosQR, CualquierFallaSePasaPorAlto) {
    // A failure that is not the data library's own (here from the builder)
    // is passed over like any other: the generation goes on.
    struct QRQueFalla : GeneradorQR {
        QString CrearArchivo() override { return QStringLiteral("qr"); }
        QString GenerarImagen(const QVariantList&) override { throw std::runtime_error("sin memoria de imagen"); }
    };
    EstablecerFabricaGeneradorQR([] { return std::make_unique<QRQueFalla>(); });
    Comprobante(QStringLiteral("  OT"), kId);
    Tarea(QStringLiteral("  OT"), kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
    // The exception must not escape. The row keeps CrearArchivo's "qr", and the TA step still
    // runs.
    EXPECT_NO_THROW(Generar(QStringLiteral("OT")));
    const auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].qr, QByteArray("qr"));
    EXPECT_TRUE(Tipos().contains(QStringLiteral("TA")));
}

// With the real builder, QR_AFIP holds the image path. The PNG is (ModulosQR + 8) * 4 pixels wide
// for the text built from the same values generation used. Here that means codes 0 and an empty
// CAE, since this voucher has no electronic row.
TEST_P(DatosQR, ImagenDelGeneradorPropio) {
    EstablecerFabricaGeneradorQR(fabricaPropia_);
    Config(QStringLiteral("CUIT"), QStringLiteral("30-71234567-1"));
    Comprobante(QStringLiteral("  FC"), kId, QStringLiteral("1210.5"));
    Generar(QStringLiteral("FC"));
    const auto f = FilasQR();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(QString::fromLatin1(f[0].qr), ArchivoImagenQR());
    const QImage img = QImage::fromData(f[0].imagen, "PNG");
    ASSERT_FALSE(img.isNull());
    const QVariantList v = {1,
                            QStringLiteral("2026-03-20"),
                            QStringLiteral("30712345671"),
                            1,
                            0,
                            123,
                            QStringLiteral("000000000121050"),
                            QStringLiteral("PES"),
                            1,
                            0,
                            QStringLiteral("20123456783"),
                            QStringLiteral("A"),
                            QString()};
    // The width depends on the module count, so v must equal what generation passed.
    EXPECT_EQ(img.width(), (qr::ModulosQR(TextoQRAfip(v)) + 8) * 4);
}

// TextoQRAfip returns a fixed prefix followed by base64 JSON. Numeric texts for cuit, nroDocRec
// and codAut become JSON integers. The 15-digit amount becomes 1210.5 and the 19-digit rate 350.5.
TEST(TextoQRAfip, DatosEnJSON) {
    const QVariantList v = {1,
                            QStringLiteral("2026-03-20"),
                            QStringLiteral("30712345671"),
                            2,
                            0,
                            123,
                            QStringLiteral("000000000121050"),
                            QStringLiteral("DOL"),
                            QStringLiteral("0000000000350500000"),
                            0,
                            QStringLiteral("20123456783"),
                            QStringLiteral("A"),
                            QStringLiteral("71234567890123")};
    const QByteArray texto = TextoQRAfip(v);
    const QByteArray prefijo("https://www.afip.gob.ar/fe/qr/?p=");
    ASSERT_TRUE(texto.startsWith(prefijo));
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromBase64(texto.mid(prefijo.size()))).object();
    EXPECT_EQ(o.value("ver").toInt(), 1);
    EXPECT_EQ(o.value("fecha").toString(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(o.value("cuit").toInteger(), 30712345671LL);
    EXPECT_EQ(o.value("ptoVta").toInt(), 2);
    EXPECT_EQ(o.value("nroCmp").toInt(), 123);
    EXPECT_DOUBLE_EQ(o.value("importe").toDouble(), 1210.5);
    EXPECT_EQ(o.value("moneda").toString(), QStringLiteral("DOL"));
    EXPECT_DOUBLE_EQ(o.value("ctz").toDouble(), 350.5);
    EXPECT_EQ(o.value("nroDocRec").toInteger(), 20123456783LL);
    EXPECT_EQ(o.value("tipoCodAut").toString(), QStringLiteral("A"));
    EXPECT_EQ(o.value("codAut").toInteger(), 71234567890123LL);
    // The integer rate 1 and an empty tax number.
    QVariantList w = v;
    w[8] = 1;
    w[2] = QString();
    const QJsonObject p = QJsonDocument::fromJson(QByteArray::fromBase64(TextoQRAfip(w).mid(prefijo.size()))).object();
    EXPECT_EQ(p.value("ctz").toInt(), 1);
    EXPECT_EQ(p.value("cuit").toString(), QString());
}

// The codes are the row's own, whatever the voucher type, letter and FCE
// flag: a number, blanks around it aside; anything else is none.
TEST(CodigosAfip, LosDeLaFila) {
    const struct {
        const char* fila;
        qint32 codigo;
    } casos[] = {{"6", 6},  {" 80 ", 80}, {"201", 201},       {"", 0},  {" ", 0}, {"DNI", 0},
                 {"-1", 0}, {"8 0", 0},   {"99999999999", 0}, {"+6", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        // The type, letter and flag are fixed to show they do not change the code taken from the
        // row.
        EXPECT_EQ(ObtenerCodCpteAfip(QStringLiteral("  FC"), QStringLiteral("A"), true, QLatin1String(c.fila)),
                  c.codigo);
        EXPECT_EQ(ObtenerCodDocAfip(QLatin1String(c.fila)), c.codigo);
    }
}

// Runs the QR fixture once per engine from prueba::Motores().
INSTANTIATE_TEST_SUITE_P(Motores, DatosQR, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
