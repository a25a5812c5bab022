// Every print row is written whatever text it holds, and a row that cannot
// be written, a voucher that is not there or a QR image that cannot be made
// is said in the result.
#include "frame/ConectarBase.h"
#include "library/base/clsSistema.h"
#include "printing/datos/GeneraAuxiliar.h"
#include "tests/printing/datos/ApoyoImpresion.h"
#include "tests/support/EntornoGuardado.h"

#include <QCoreApplication>
#include <QFile>

#include <functional>
#include <stdexcept>

using namespace lumbra;
using namespace prueba_impresion;

namespace {

const QString kCabezaTarea = QStringLiteral("{\\rtf1\\ansi\\deff0 ");
const QChar kNulo(0);
const QChar kSalto(0x0C);  // form feed

// Texts that stored rows hold: a NUL (a rich-text box leaves one after its
// document), a form feed, apostrophes, a backslash before an apostrophe,
// CR LF.
const QStringList kHostiles = {
    QStringLiteral("Texto con nulo") + kNulo + QStringLiteral(" al final"),
    QStringLiteral("Mangu") + kNulo + QStringLiteral("era O'Ring 1/2\""),
    QStringLiteral("Ret\u00e9n 35x52x7") + kSalto + QStringLiteral("p\u00e1g 2"),
    QStringLiteral("barra \\' y 'comillas'"),
    QStringLiteral("l\u00ednea uno\r\nl\u00ednea dos"),
};

QString SinNulo(QString t) { return t.remove(kNulo); }
// A text as plain characters of the task cell's rich text.
QString ComoRtf(QString t) {
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('{'), QLatin1String("\\{"));
    t.replace(QLatin1Char('}'), QLatin1String("\\}"));
    return t;
}

// A QR builder that leaves a small image where the generator reads it.
struct QRDePrueba : GeneradorQR {
    QString CrearArchivo() override { return QStringLiteral("qr"); }
    QString GenerarImagen(const QVariantList&) override {
        QFile f(ArchivoImagenQR());
        if (f.open(QIODevice::WriteOnly)) f.write("PNG");
        return QString();
    }
};

class FilasCompletas : public BaseImpresion {
protected:
    ResultadoAuxiliar Generar(const QString& tipo, const QString& id = kId, const QString& filtro = QString()) {
        PedidoAuxiliar pedido = PedidoComprobante(tipo, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1));
        pedido.FiltroTarea = filtro;
        return GeneraAuxiliarComprobantes(pedido);
    }
    // The text as the engine can keep it at the source: PostgreSQL holds no
    // NUL in a text column, so its rows never bring one.
    QString Fuente(const QString& t) const { return GetParam() == Motor::PostgreSQL ? SinNulo(t) : t; }
    // `columna` of the rows of `tabla` that meet `condicion` set to `texto`
    // (as the source holds it), through a bound value.
    void Poner(const char* tabla, const char* columna, const QString& condicion, const QString& texto) {
        ASSERT_TRUE(Datos().EjecutarParametros(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                                   .arg(QLatin1String(tabla), QLatin1String(columna), condicion),
                                               {Fuente(texto)}))
            << Datos().ConexionActiva().Errors().value(0).Descripcion.toStdString();
    }
    static Fila DeTipo(const QList<Fila>& filas, const char* tipo) {
        for (const Fila& f : filas)
            if (f["TIPO"] == QLatin1String(tipo)) return f;
        return Fila{};
    }
    // An amount cell ("2.250,00") as cents.
    static long long Centavos(const QString& celda) {
        QString t = celda;
        t.remove(QLatin1Char('.'));
        t.remove(QLatin1Char(','));
        return t.toLongLong();
    }
    void Linea(const QString& tc, const QString& total = QStringLiteral("200")) {
        Insumo(tc, kId,
               {{"IDARTICULO", "'A1'"},
                {"DESCRIPCION", "'Filtro'"},
                {"IDUNIDAD", "'  UN'"},
                {"CANTIDAD", "2"},
                {"IMPORTE", "100"},
                {"TOTAL", total},
                {"IMPORTE_S_IVA", "100"}});
    }
    void Electronico() {
        Ejecutar(QStringLiteral("INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('  FC', ") +
                 prueba::Lit(kId) + QStringLiteral(", '71234567890123')"));
    }
};

// Each writer of print rows, with each text: the row is there, with the
// text as a text column keeps it (the NUL left out, every other character
// as it was), and the generation says nothing went wrong.
TEST_P(FilasCompletas, CadaEscritorEscribeCualquierTexto) {
    const QString kFC = QStringLiteral("  FC");
    struct Caso {
        const char* escritor;
        std::function<void(const QString&)> preparar;  // the voucher with the text
        const char* tipo;                              // the voucher's type
        const char* filtro;                            // task filter ("": none)
        std::function<QString(const QList<Fila>&)> celda;
        std::function<QString(const QString&)> esperado;  // from the text without its NUL
    };
    const Caso casos[] = {
        {"tarea: descripci\u00f3n",
         [&](const QString& t) {
             Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("x"));
             Poner("MV_CPTETAREAS", "DESCRIPCION", QStringLiteral("IDTAREA = 'T1'"), t);
         },
         "OT", "", [](const QList<Fila>& f) { return DeTipo(f, "TA")["COLUMNA2"]; },
         [](const QString& t) { return t; }},
        {"tarea: texto adicional",
         [&](const QString& t) {
             Tarea(kOT, kId, QStringLiteral("T1"), QStringLiteral("Cambio"), QStringLiteral("x"));
             Poner("MV_CPTETAREAS", "descripcionadicional", QStringLiteral("IDTAREA = 'T1'"), t);
         },
         "OT", "", [](const QList<Fila>& f) { return DeTipo(f, "TA")["COLUMNA2"]; },
         [](const QString& t) { return kCabezaTarea + QStringLiteral("Cambio\r\n ") + ComoRtf(t) + QLatin1Char('}'); }},
        {"diario",
         [&](const QString& t) {
             Diario(kOT, kId, QStringLiteral("T9"), QStringLiteral("x"), 60);
             Poner("MV_DIARIOS", "Observaciones", QStringLiteral("IDTAREA = 'T9'"), t);
         },
         "OT", "T9", [](const QList<Fila>& f) { return DeTipo(f, "TA")["COLUMNA2"]; },
         [](const QString& t) {
             return kCabezaTarea + QStringLiteral("Revisi\u00f3n\r\n ") + ComoRtf(t) + QLatin1Char('}');
         }},
        {"insumo",
         [&](const QString& t) {
             Linea(kFC);
             Poner("MV_CPTEINSUMOS", "DESCRIPCION", QStringLiteral("IDARTICULO = 'A1'"), t);
         },
         "FC", "",
         [](const QList<Fila>& f) {
             const Fila l = DeTipo(f, "IN");
             return l["COLUMNA2"] + QLatin1Char('|') + l["COLUMNA16"].trimmed();
         },
         [](const QString& t) { return t + QLatin1Char('|') + t.left(50).trimmed(); }},
        {"otros conceptos",
         [&](const QString& t) {
             Observacion(kFC, kId, QStringLiteral("OC"), QStringLiteral("x"));
             Poner("MV_CPTE_OBSERV", "OBSERVACION", QStringLiteral("TIPO_OBS = 'OC'"), t);
         },
         "FC", "", [](const QList<Fila>& f) { return DeTipo(f, "OC")["COLUMNA2"]; },
         [](const QString& t) { return t; }},
        {"encabezado",
         [&](const QString& t) {
             Observacion(kFC, kId, QStringLiteral("EN"), QStringLiteral("x"));
             Poner("MV_CPTE_OBSERV", "OBSERVACION", QStringLiteral("TIPO_OBS = 'EN'"), t);
         },
         "FC", "", [](const QList<Fila>& f) { return f.value(0)["ENCABEZADO"]; }, [](const QString& t) { return t; }},
        {"pie",
         [&](const QString& t) {
             Observacion(kFC, kId, QStringLiteral("PP"), QStringLiteral("x"));
             Poner("MV_CPTE_OBSERV", "OBSERVACION", QStringLiteral("TIPO_OBS = 'PP'"), t);
         },
         "FC", "", [](const QList<Fila>& f) { return f.isEmpty() ? QString() : f.last()["PIEDEPAGINA"]; },
         [](const QString& t) { return t; }},
        {"importe en letras",
         [&](const QString& t) {
             Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
             Comprobante(kFC, kId, QStringLiteral("3"), QStringLiteral("   2"));
             Ejecutar(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2', 'x')"));
             Poner("TA_MONEDAS", "Descripcion", QStringLiteral("Codigo = '   2'"), t);
         },
         "FC", "", [](const QList<Fila>& f) { return f.value(0)["IMPORTEENLETRAS"]; },
         [](const QString& t) { return QStringLiteral(" tres ") + t + QStringLiteral(" con 00/100"); }},
        {"QR", [&](const QString& t) { SeccionEquipo = QStringLiteral("EQUIPO|") + t; }, "FC", "",
         [](const QList<Fila>&) {
             return Valor(QStringLiteral("SELECT Usuario FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = ") +
                          prueba::Lit(kId));
         },
         [](const QString& t) { return QStringLiteral("EQUIPO|") + t; }},
    };
    EstablecerFabricaGeneradorQR([] { return std::make_unique<QRDePrueba>(); });
    for (const Caso& c : casos) {
        for (const QString& texto : kHostiles) {
            SCOPED_TRACE(std::string(c.escritor) + ": " + texto.toStdString());
            for (const char* tabla : {"MV_CPTE", "MV_CPTETAREAS", "MV_DIARIOS", "MV_CPTEINSUMOS", "MV_CPTE_OBSERV",
                                      "TA_MONEDAS", "AUX_MV_CPTEQR"})
                Ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
            const QString tc = QString(4 - qstrlen(c.tipo), QLatin1Char(' ')) + QLatin1String(c.tipo);
            Comprobante(tc, kId);
            ASSERT_NO_FATAL_FAILURE(c.preparar(texto));
            const ResultadoAuxiliar r = Generar(QLatin1String(c.tipo), kId, QLatin1String(c.filtro));
            EXPECT_EQ(r.Falla, QString());
            EXPECT_EQ(r.Comprobantes, 1);
            EXPECT_EQ(c.celda(Filas()), c.esperado(SinNulo(texto)));
            EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A budget whose task text is a rich-text box's document ending in CR LF
// NUL: the task's row is there with the document (without the NUL), and
// labour and supplies add up to the voucher's total.
TEST_P(FilasCompletas, PresupuestoConTextoQueTerminaEnNuloSuma) {
    const QString kPR = QStringLiteral("  PR");
    const QString documento =
        QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang11274{\\fonttbl{\\f0\\fnil\\fcharset0 "
            "Tahoma;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs17 Cambio de aceite y filtro\\par\r\n}\r\n") +
        kNulo;
    Comprobante(kPR, kId, QStringLiteral("3450"));
    Tarea(kPR, kId, QStringLiteral("8"), QStringLiteral("Carga de gas refrigerante"));
    Tarea(kPR, kId, QStringLiteral("9"), QStringLiteral("Service"), QStringLiteral("x"), 60, QStringLiteral("1000"),
          QStringLiteral("1000"), QStringLiteral("826.45"));
    Poner("MV_CPTETAREAS", "descripcionadicional", QStringLiteral("IDTAREA = '9'"), documento);
    Linea(kPR);
    const ResultadoAuxiliar r = Generar(QStringLiteral("PR"));
    EXPECT_EQ(r.Falla, QString());
    QStringList tareas;
    long long manoDeObra = 0, insumos = 0;
    for (const Fila& f : Filas()) {
        if (f["TIPO"] == QLatin1String("TA")) {
            tareas << f["COLUMNA1"] + QLatin1Char('=') + f["COLUMNA2"];
            manoDeObra += Centavos(f["COLUMNA6"]);
        }
        if (f["TIPO"] == QLatin1String("IN")) insumos += Centavos(f["COLUMNA6"]);
    }
    EXPECT_EQ(tareas, (QStringList{QStringLiteral("8=Carga de gas refrigerante"),
                                   QStringLiteral("9=") + kCabezaTarea + QStringLiteral("Service\r\n ") +
                                       SinNulo(documento) + QLatin1Char('}')}));
    EXPECT_EQ(manoDeObra + insumos, 345000);
}

// How many vouchers the request found: none for a number without a voucher.
TEST_P(FilasCompletas, ComprobantesEncontrados) {
    Comprobante(QStringLiteral("  FC"), kId);
    Comprobante(QStringLiteral("  FC"), QStringLiteral("000100000124A"));
    const struct {
        const char* tipo;
        const char* id;  // nullptr: every voucher of the type
        int comprobantes;
    } casos[] = {
        {"FC", "000100000123A", 1},
        {"FC", "000100099999A", 0},
        {"NC", "000100000123A", 0},
        {"FC", nullptr, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.id ? c.id : " todos"));
        const ResultadoAuxiliar r =
            c.id ? Generar(QLatin1String(c.tipo), QLatin1String(c.id))
                 : GeneraAuxiliarComprobantes({.TC = QLatin1String(c.tipo), .ComplementoDesde = QStringLiteral("0")});
        EXPECT_EQ(r.Comprobantes, c.comprobantes);
        EXPECT_EQ(r.Falla, QString());
    }
}

// A print row the database refuses: the result says which voucher and why,
// and the operator sees no message of the generation's own (the caller
// tells the result once).
TEST_P(FilasCompletas, FilaQueNoSePuedeEscribirSeDice) {
    const struct {
        const char* fila;
        const char* columna;
        const char* valor;
    } casos[] = {
        {"tarea", "TIPO", "TA"},           {"insumo", "TIPO", "IN"},          {"t\u00edtulo", "TIPO", "M"},
        {"relleno", "TIPO", "3"},          {"otros conceptos", "TIPO", "OC"}, {"lotes", "TIPO", "ZZ"},
        {"pie", "PIEDEPAGINA", "Gracias"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        for (const char* tabla : {"MV_CPTE", "MV_CPTETAREAS", "MV_CPTEINSUMOS", "MV_CPTE_OBSERV"})
            Ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        ASSERT_NO_FATAL_FAILURE(
            RechazarFilas(QLatin1String(c.columna), QString::fromUtf8(c.valor), QStringLiteral("fila rechazada")));
        const QString kFC = QStringLiteral("  FC");
        Comprobante(kFC, kId);
        Tarea(kFC, kId, QStringLiteral("T1"), QStringLiteral("Cambio"));
        Insumo(kFC, kId,
               {{"IDARTICULO", "'A1'"}, {"DESCRIPCION", "'Filtro'"}, {"Nro_Lote", "'L1|L2'"}, {"Nro_Serie", "'5|0'"}});
        Observacion(kFC, kId, QStringLiteral("OC"), QStringLiteral("Flete"));
        Observacion(kFC, kId, QStringLiteral("PP"), QStringLiteral("Gracias"));
        mensajes.clear();
        const ResultadoAuxiliar r = Generar(QStringLiteral("FC"));
        EXPECT_TRUE(r.Falla.startsWith(
            QStringLiteral("No se pudo escribir una l\u00ednea de impresi\u00f3n del comprobante FC 000100000123A: ")))
            << r.Falla.toStdString();
        EXPECT_TRUE(r.Falla.contains(QStringLiteral("fila rechazada"))) << r.Falla.toStdString();
        EXPECT_EQ(r.Comprobantes, 1);
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    }
}

// An electronic voucher (one with its CAE) whose QR image cannot be made -
// no usable work folder, no builder, a builder that fails - is said in the
// result; a voucher that is not electronic prints no QR and goes on.
TEST_P(FilasCompletas, SinImagenQRElComprobanteElectronicoNoSigue) {
    enum class Generador { Propio, Ninguno, QueFalla };
    const struct {
        const char* caso;
        bool electronico;
        bool sinCarpeta;
        Generador generador;
        const char* motivo;  // nullptr: no failure
    } casos[] = {
        {"electr\u00f3nico sin carpeta", true, true, Generador::Propio, "carpeta de trabajo"},
        {"electr\u00f3nico sin generador", true, false, Generador::Ninguno, "PyQR"},
        {"electr\u00f3nico con generador que falla", true, false, Generador::QueFalla, "sin memoria de imagen"},
        {"electr\u00f3nico con su imagen", true, false, Generador::Propio, nullptr},
        {"no electr\u00f3nico sin carpeta", false, true, Generador::Propio, nullptr},
        {"no electr\u00f3nico sin generador", false, false, Generador::Ninguno, nullptr},
    };
    struct QRQueFalla : GeneradorQR {
        QString CrearArchivo() override { return QStringLiteral("qr"); }
        QString GenerarImagen(const QVariantList&) override { throw std::runtime_error("sin memoria de imagen"); }
    };
    // A plain file where the work folder should be made.
    const QString archivo = prueba::CarpetaTemporalPrueba() + QStringLiteral("/archivo-") +
                            QString::number(QCoreApplication::applicationPid());
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE"));
        Ejecutar(QStringLiteral("DELETE FROM MV_CPTE_ELECTRONICOS"));
        Comprobante(QStringLiteral("  FC"), kId);
        Linea(QStringLiteral("  FC"));
        if (c.electronico) Electronico();
        prueba::CarpetaTrabajoPropia carpeta(QStringLiteral("qr-"));
        prueba::EntornoGuardado entorno;
        if (c.sinCarpeta) entorno.Fijar("LUMBRA_CARPETA_TRABAJO", archivo + QStringLiteral("/trabajo"));
        switch (c.generador) {
            case Generador::Propio: EstablecerFabricaGeneradorQR([] { return std::make_unique<QRDePrueba>(); }); break;
            case Generador::Ninguno: EstablecerFabricaGeneradorQR(nullptr); break;
            case Generador::QueFalla:
                EstablecerFabricaGeneradorQR([] { return std::make_unique<QRQueFalla>(); });
                break;
        }
        const ResultadoAuxiliar r = Generar(QStringLiteral("FC"));
        EXPECT_EQ(r.Comprobantes, 1);
        if (!c.motivo) {
            EXPECT_EQ(r.Falla, QString());
            continue;
        }
        EXPECT_TRUE(r.Falla.startsWith(
            QStringLiteral("No se pudo generar el c\u00f3digo QR del comprobante FC 000100000123A: ")))
            << r.Falla.toStdString();
        EXPECT_TRUE(r.Falla.contains(QLatin1String(c.motivo))) << r.Falla.toStdString();
        // The rows themselves are written all the same.
        EXPECT_TRUE(Tipos().contains(QStringLiteral("IN")));
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, FilasCompletas, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
