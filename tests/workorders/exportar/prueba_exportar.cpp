// The spreadsheet export read back: cells, types, formats, widths, header.
#include "library/base/Regional.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/EntornoGuardado.h"
#include "tests/support/Legible.h"
#include "tests/support/esperar.h"
#include "tests/workorders/exportar/LectorXlsx.h"
#include "workorders/exportar/ExportarExcel.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <QDir>

using namespace lumbra;
using prueba_xlsx::Libro;

namespace {

// Serial number of a date in the sheet (days since 30/12/1899).
QString Serie(int a, int m, int d) { return QString::number(QDate(1899, 12, 30).daysTo(QDate(a, m, d))); }

class Exportar : public prueba::BaseProceso {
protected:
    void SetUp() override {
        RestablecerRegional();
        // Grid columns: 0 TC, 1 IDCOMPROBANTE, 2 a column left out (50
        // twips), 3 FECHA (automatic width), 4 ImporteInsumos, 5 NOMBRE (51
        // twips, the narrowest exported), 6 FH_Factura.
        g_.SetCols(7);
        g_.SetRows(5);
        const char* encabezados[] = {"TC",     "IDCOMPROBANTE", "Oculta", " fecha ", "ImporteInsumos",
                                     "NOMBRE", "FH_Factura"};
        const int anchos[] = {500, 1400, 50, -1, 900, 51, 1800};
        for (int c = 0; c < 7; ++c) {
            g_.SetTextMatrix(0, c, QString::fromUtf8(encabezados[c]));
            g_.SetColWidth(c, anchos[c]);
        }
        const char* filas[4][7] = {
            {"OT", "000100000012A", "x", "13/12/2026", "1234,50", "=SUM(A1:A2)", "01/02/2026"},
            {"OT", "000100000013A", "x", "01/01/2026", "0", "P\u00e9rez & C\u00eda <b>", ""},
            {" OT ", "0012", "x", "", "-5,00", "Ana", "31/12/2025 10:30"},
            {"", "", "x", "", "1229,50", "TOTAL", "12abc"},
        };
        for (int f = 0; f < 4; ++f)
            for (int c = 0; c < 7; ++c) g_.SetTextMatrix(f + 1, c, QString::fromUtf8(filas[f][c]));
    }

    ResultadoExportacion Exportar1(OpcionesExportacion o) {
        o.Archivo = carpeta_.carpeta + QStringLiteral("prueba.xlsx");
        return ExportarExcel(g_, o);
    }
    // With the start-up window's options (its three date columns).
    ResultadoExportacion Exportar1() { return Exportar1(OpcionesGrillaLumbra(FuenteGrillaFlex(g_))); }

    // What the operator is told of `r` when no program opens a workbook.
    static QStringList AvisosSinPrograma(const ResultadoExportacion& r) {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray("/nonexistent"));
        apoyo::Operador operador;
        AbrirExportacion(r);
        qputenv("PATH", path);
        QStringList textos;
        for (const auto& m : operador.vistos) textos << m.texto;
        return textos;
    }

    apoyo::CarpetaPrivada carpeta_;
    GrillaFlex g_;
};

TEST_F(Exportar, CeldasTiposFormatosYAnchos) {
    const ResultadoExportacion r = Exportar1();
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.FilasExportadas, 4);
    EXPECT_EQ(r.ColumnasExportadas, 6);
    Libro l;
    QString error;
    ASSERT_TRUE(l.Leer(r.Archivo, &error)) << error.toStdString();
    ASSERT_EQ(l.hojas.size(), 2);  // a new workbook's two sheets
    const auto& h = l.contenido[0];
    auto celda = [&](const char* ref) { return h.celdas.value(QString::fromLatin1(ref)); };
    auto texto = [&](const char* ref, const QString& esperado) {
        const auto c = celda(ref);
        EXPECT_TRUE(c.tipo == QLatin1String("inlineStr") || c.tipo == QLatin1String("s") ||
                    c.tipo == QLatin1String("str"))
            << ref << " " << c.tipo.toStdString();
        EXPECT_EQ(c.valor, esperado) << ref;
        EXPECT_FALSE(c.formula) << ref;
    };
    auto numero = [&](const char* ref, const QString& valor, const QString& formato) {
        const auto c = celda(ref);
        EXPECT_EQ(c.tipo, QStringLiteral("n")) << ref;
        EXPECT_EQ(c.valor, valor) << ref;
        EXPECT_EQ(l.EstiloDe(c.estilo).formato, formato) << ref;
    };

    // Header: the exported columns only, white bold on blue with borders.
    const char* encabezados[][2] = {{"A1", "TC"},      {"B1", "IDCOMPROBANTE"},
                                    {"C1", " fecha "}, {"D1", "ImporteInsumos"},
                                    {"E1", "NOMBRE"},  {"F1", "FH_Factura"}};
    for (const auto& e : encabezados) {
        texto(e[0], QString::fromLatin1(e[1]));
        const auto& s = l.EstiloDe(celda(e[0]).estilo);
        EXPECT_TRUE(s.negrita) << e[0];
        EXPECT_EQ(s.colorLetra, QStringLiteral("FFFFFFFF")) << e[0];
        EXPECT_EQ(s.relleno, QStringLiteral("FF0000FF")) << e[0];
        EXPECT_TRUE(s.bordes) << e[0];
    }
    EXPECT_FALSE(h.celdas.contains(QStringLiteral("G1")));

    // Grid row 1 in sheet row 2.
    texto("A2", QStringLiteral("OT"));
    texto("B2", QStringLiteral("000100000012A"));
    numero("C2", Serie(2026, 12, 13), QStringLiteral("dd/mm/yyyy"));
    numero("D2", QStringLiteral("1234.5"), QStringLiteral("0.00"));
    texto("E2", QStringLiteral("=SUM(A1:A2)"));  // never a formula
    numero("F2", Serie(2026, 2, 1), QStringLiteral("dd/mm/yyyy"));
    numero("C3", Serie(2026, 1, 1), QStringLiteral("dd/mm/yyyy"));
    numero("D3", QStringLiteral("0"), QString());
    texto("E3", QStringLiteral("P\u00e9rez & C\u00eda <b>"));
    EXPECT_FALSE(h.celdas.contains(QStringLiteral("F3")));
    texto("A4", QStringLiteral("OT"));    // trimmed
    texto("B4", QStringLiteral("0012"));  // a code keeps its zeros
    EXPECT_FALSE(h.celdas.contains(QStringLiteral("C4")));
    numero("D4", QStringLiteral("-5"), QStringLiteral("0.00"));
    EXPECT_EQ(l.EstiloDe(celda("F4").estilo).formato, QStringLiteral("dd/mm/yyyy hh:mm"));
    EXPECT_DOUBLE_EQ(celda("F4").valor.toDouble(), Serie(2025, 12, 31).toDouble() + 10.5 / 24);
    numero("D5", QStringLiteral("1229.5"), QStringLiteral("0.00"));
    texto("E5", QStringLiteral("TOTAL"));
    texto("F5", QStringLiteral("12abc"));
    EXPECT_FALSE(h.celdas.contains(QStringLiteral("A6")));

    // Widths: twips / 90 in the sheet's unit (which adds its cell padding,
    // under one character).
    const double esperados[] = {500 / 90.0, 1400 / 90.0, 8.43, 10.0, 51 / 90.0, 20.0};
    for (int i = 0; i < 6; ++i) {
        const prueba_xlsx::Columna* col = nullptr;
        for (const auto& c : h.columnas)
            if (c.min <= i + 1 && i + 1 <= c.max) col = &c;
        ASSERT_NE(col, nullptr) << i;
        EXPECT_GE(col->ancho, esperados[i] - 0.01) << i;
        EXPECT_LT(col->ancho, esperados[i] + 1.0) << i;
    }
    EXPECT_LT(h.columnas[1].ancho - h.columnas[0].ancho, 11.0);
    EXPECT_GT(h.columnas[1].ancho - h.columnas[0].ancho, 9.0);

    // The date format of the named columns goes to the sheet column each
    // lands in: "fecha" is grid column 3 and sheet column C (not D, where it
    // would fall if the left-out column were not counted).
    auto estiloColumna = [&](int n) -> QString {
        for (const auto& c : h.columnas)
            if (c.min <= n && n <= c.max && c.conEstilo) return l.EstiloDe(c.estilo).formato;
        return QString();
    };
    EXPECT_EQ(estiloColumna(3), QStringLiteral("d/m/yyyy;@"));
    EXPECT_EQ(estiloColumna(6), QStringLiteral("d/m/yyyy;@"));
    EXPECT_EQ(estiloColumna(4), QString());
    EXPECT_EQ(estiloColumna(1), QString());
}

TEST_F(Exportar, FormasDeNumerosYFechas) {
    GrillaFlex g;
    g.SetCols(1);
    g.SetColWidth(0, 1000);
    const struct {
        const char* texto;
        const char* valor;  // nullptr: a text
        const char* formato;
    } casos[] = {
        {"13/12/26", "46369", "dd/mm/yyyy"},
        {"2026-12-13", "46369", "dd/mm/yyyy"},
        {"13-12-2026", "46369", "dd/mm/yyyy"},
        {"13.12.2026 06:00", "46369.25", "dd/mm/yyyy hh:mm"},
        {"32/01/2026", nullptr, nullptr},
        {"29/02/2025", nullptr, nullptr},
        {"1/2", nullptr, nullptr},
        {"13/12/2026 25:00", nullptr, nullptr},
        {"0,5", "0.5", "0.0"},
        {"-0,00", "0", "0.00"},
        {"1.234", nullptr, nullptr},  // a thousands separator: not the grid's number form
        {"12,", nullptr, nullptr},
        {"1234567890123456", nullptr, nullptr},  // more whole digits than a number keeps
        {"123456789012345", "123456789012345", ""},
        {"00", nullptr, nullptr},
    };
    const int n = int(std::size(casos));
    g.SetRows(n + 1);
    g.SetTextMatrix(0, 0, QStringLiteral("X"));
    for (int i = 0; i < n; ++i) g.SetTextMatrix(i + 1, 0, QString::fromLatin1(casos[i].texto));
    OpcionesExportacion o;
    o.Archivo = carpeta_.carpeta + QStringLiteral("formas.xlsx");
    const ResultadoExportacion r = ExportarExcel(g, o);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    Libro l;
    ASSERT_TRUE(l.Leer(r.Archivo));
    for (int i = 0; i < n; ++i) {
        const auto c = l.contenido[0].celdas.value(QStringLiteral("A%1").arg(i + 2));
        if (!casos[i].valor) {
            EXPECT_NE(c.tipo, QStringLiteral("n")) << casos[i].texto;
            EXPECT_EQ(c.valor, QString::fromLatin1(casos[i].texto));
            continue;
        }
        EXPECT_EQ(c.tipo, QStringLiteral("n")) << casos[i].texto;
        EXPECT_EQ(c.valor, QString::fromLatin1(casos[i].valor)) << casos[i].texto;
        EXPECT_EQ(l.EstiloDe(c.estilo).formato, QString::fromLatin1(casos[i].formato)) << casos[i].texto;
    }
}

TEST_F(Exportar, TituloYSubtitulo) {
    OpcionesExportacion o;
    o.Titulo = QStringLiteral("Ordenes de trabajo");
    o.FechaTitulo = QDate(2026, 12, 5);
    ResultadoExportacion r = Exportar1(o);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    Libro l;
    ASSERT_TRUE(l.Leer(r.Archivo));
    const auto& h = l.contenido[0];
    EXPECT_EQ(h.celdas.value(QStringLiteral("B1")).valor, QStringLiteral("Ordenes de trabajo"));
    EXPECT_EQ(h.celdas.value(QStringLiteral("F1")).valor, QStringLiteral("05/12"));
    const auto& s = l.EstiloDe(h.celdas.value(QStringLiteral("B1")).estilo);
    EXPECT_TRUE(s.negrita);
    EXPECT_EQ(s.tamano, 16.0);
    EXPECT_EQ(s.colorLetra, QStringLiteral("FFFF0000"));
    EXPECT_EQ(h.celdas.value(QStringLiteral("A2")).valor, QStringLiteral("TC"));  // header in row 2
    EXPECT_EQ(h.celdas.value(QStringLiteral("A3")).valor, QStringLiteral("OT"));  // grid row 1 in row 3

    o.Subtitulo = QStringLiteral("Todas");
    r = Exportar1(o);
    ASSERT_TRUE(r.Ok);
    Libro l2;
    ASSERT_TRUE(l2.Leer(r.Archivo));
    EXPECT_EQ(l2.contenido[0].celdas.value(QStringLiteral("A2")).valor, QStringLiteral("Todas"));
    EXPECT_EQ(l2.contenido[0].celdas.value(QStringLiteral("A3")).valor, QStringLiteral("TC"));
}

TEST_F(Exportar, ProgresoPorFila) {
    OpcionesExportacion o;
    QStringList vistos;
    o.Progreso = [&](int f, int t) { vistos << TextoProgresoExportacion(f, t); };
    ASSERT_TRUE(Exportar1(o).Ok);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1 de 4"), QStringLiteral("2 de 4"), QStringLiteral("3 de 4"),
                                   QStringLiteral("4 de 4")}));
}

TEST_F(Exportar, ColumnasDeFechaPorEncabezado) {
    const OpcionesExportacion o = OpcionesGrillaLumbra(FuenteGrillaFlex(g_));
    EXPECT_EQ(o.ColumnaFecha1, 3);  // " fecha "
    EXPECT_EQ(o.ColumnaFecha2, 7);  // no "fechaestinicio": Cols, no column
    EXPECT_EQ(o.ColumnaFecha3, 6);
}

// Failures are reported, never passed over.
TEST_F(Exportar, FallasInformadas) {
    OpcionesExportacion o;
    o.Archivo = carpeta_.carpeta + QStringLiteral("no/existe/prueba.xlsx");
    const ResultadoExportacion r = ExportarExcel(g_, o);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(o.Archivo));

    apoyo::Operador operador;
    AbrirExportacion(r);
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_EQ(operador.vistos[0].titulo, QStringLiteral("Exportar a Excel"));
    EXPECT_TRUE(operador.vistos[0].texto.contains(r.Error));

    // One export at a time: a second one started while the first runs is refused.
    OpcionesExportacion dentro;
    ResultadoExportacion segunda;
    dentro.Progreso = [&](int f, int) {
        if (f == 1) {
            OpcionesExportacion otra;
            otra.Archivo = carpeta_.carpeta + QStringLiteral("otra.xlsx");
            segunda = ExportarExcel(g_, otra);
        }
    };
    EXPECT_TRUE(Exportar1(dentro).Ok);
    EXPECT_FALSE(segunda.Ok);
    EXPECT_FALSE(segunda.Error.isEmpty());
}

// A cancelled export stops at the row it was asked at: no workbook is left
// behind and nothing is put to the operator.
TEST_F(Exportar, CanceladaNoDejaLibroNiMensaje) {
    OpcionesExportacion o;
    QStringList vistos;
    o.Progreso = [&](int f, int t) { vistos << TextoProgresoExportacion(f, t); };
    o.Cancelado = [&] { return vistos.size() >= 2; };
    const ResultadoExportacion r = Exportar1(o);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Cancelada);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1 de 4"), QStringLiteral("2 de 4")}));
    EXPECT_FALSE(QFileInfo::exists(carpeta_.carpeta + QStringLiteral("prueba.xlsx")));
    apoyo::Operador operador;
    AbrirExportacion(r);
    EXPECT_TRUE(operador.vistos.isEmpty());
}

// The workbook's file written on a thread of its own while the caller has
// its turns (the window is served meanwhile); the file takes its name once
// whole. An export cancelled at a row, or while its file is written,
// leaves no file, and a file of that name from before stays as it was.
TEST_F(Exportar, ArchivoGrabadoAparteMientrasElLlamadorSigue) {
    const QString archivo = carpeta_.carpeta + QStringLiteral("prueba.xlsx");
    enum class Cancelar { No, EnLaFila2, AlGrabar };
    for (const Cancelar cancelar : {Cancelar::No, Cancelar::EnLaFila2, Cancelar::AlGrabar}) {
        SCOPED_TRACE(int(cancelar));
        QFile::remove(archivo);
        if (cancelar != Cancelar::No) {
            QFile anterior(archivo);
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
        }
        std::atomic<int> turnos{0};
        std::thread::id hiloGrabacion;
        // The writing waits until the caller had a few turns.
        EstablecerObservadorGrabacion([&] {
            hiloGrabacion = std::this_thread::get_id();
            for (int i = 0; i < 2000 && turnos.load() < 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        OpcionesExportacion o;
        int fila = 0;
        o.Progreso = [&](int f, int) { fila = f; };
        o.MientrasGraba = [&] { ++turnos; };
        o.Cancelado = [&] {
            return (cancelar == Cancelar::EnLaFila2 && fila == 2) ||
                   (cancelar == Cancelar::AlGrabar && turnos.load() > 0);
        };
        const ResultadoExportacion r = Exportar1(o);
        EXPECT_NE(hiloGrabacion, std::this_thread::get_id());
        EXPECT_GE(turnos.load(), 3);
        EXPECT_FALSE(QFileInfo::exists(archivo + QStringLiteral(".tmp")));
        if (cancelar != Cancelar::No) {
            EXPECT_FALSE(r.Ok);
            EXPECT_TRUE(r.Cancelada);
            EXPECT_EQ(fila, cancelar == Cancelar::EnLaFila2 ? 2 : 4);
            QFile anterior(archivo);
            ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
            EXPECT_EQ(anterior.readAll(), QByteArray("anterior"));
            apoyo::Operador operador;
            AbrirExportacion(r);
            EXPECT_TRUE(operador.vistos.isEmpty());
        } else {
            ASSERT_TRUE(r.Ok) << r.Error.toStdString();
            Libro l;
            QString error;
            ASSERT_TRUE(l.Leer(archivo, &error)) << error.toStdString();
            EXPECT_EQ(l.contenido[0].celdas.value(QStringLiteral("B2")).valor, QStringLiteral("000100000012A"));
        }
    }
}

// A grid that changes under the export (rows taken away while it runs) ends
// the export with the grid's error, shown to the operator: nothing escapes
// the button's handler.
TEST_F(Exportar, GrillaQueCambiaDuranteLaExportacionSeInforma) {
    OpcionesExportacion o;
    o.Progreso = [&](int f, int) {
        if (f == 2) g_.SetRows(2);
    };
    ResultadoExportacion r;
    EXPECT_NO_THROW(r = Exportar1(o));
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Cancelada);
    EXPECT_EQ(r.Error, QStringLiteral("Invalid Row value"));
    apoyo::Operador operador;
    AbrirExportacion(r);
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_TRUE(operador.vistos[0].texto.contains(QStringLiteral("Invalid Row value")));
}

// Without a program to open it, the operator is told where the file is.
TEST_F(Exportar, SinProgramaDiceDondeEsta) {
    const ResultadoExportacion r = Exportar1();
    ASSERT_TRUE(r.Ok);
    const QStringList avisos = AvisosSinPrograma(r);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(r.Archivo)) << avisos[0].toStdString();
}

// The desktop's opener is there but no program takes a workbook: the opener
// would start and fail unseen, so the operator is told where the file is.
TEST_F(Exportar, SinProgramaParaLaPlanillaDiceDondeEsta) {
    const ResultadoExportacion r = Exportar1();
    ASSERT_TRUE(r.Ok);
    const char* variables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    QList<QByteArray> antes;
    for (const char* v : variables) {
        antes << qgetenv(v);
        qputenv(v, carpeta_.carpeta.toUtf8());
    }
    apoyo::Operador operador;
    AbrirExportacion(r);
    for (int i = 0; i < 4; ++i) {
        if (antes[i].isEmpty())
            qunsetenv(variables[i]);
        else
            qputenv(variables[i], antes[i]);
    }
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_TRUE(operador.vistos[0].texto.contains(QDir::toNativeSeparators(r.Archivo)))
        << operador.vistos[0].texto.toStdString();
}

// The desktop asked for the workbook's program while the caller has its
// turns: what it answers decides, and a cancel at a turn gives the asking up
// at once (nothing opened, nothing shown), however long the desktop takes.
TEST_F(Exportar, ProgramaPreguntadoMientrasElLlamadorSigue) {
    const ResultadoExportacion r = Exportar1();
    ASSERT_TRUE(r.Ok);
    const QString bin = carpeta_.carpeta + QStringLiteral("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString abiertos = carpeta_.carpeta + QStringLiteral("abiertos");
    auto guion = [&](const char* nombre, const QString& cuerpo) {
        QFile f(bin + QLatin1Char('/') + QString::fromLatin1(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("#!/bin/sh\n" + cuerpo + QLatin1Char('\n')).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    guion("xdg-open", QStringLiteral("printf '%s\\n' \"$1\" >> '%1'").arg(abiertos));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin + QStringLiteral(":/usr/bin:/bin")).toUtf8());
    const struct {
        const char* nombre;
        const char* xdgMime;
        int cancelarEnTurno;  // 0: never
        std::optional<bool> hay;
        int mensajes;
    } casos[] = {
        {"a program", "echo calc.desktop", 0, true, 0},
        {"no program", "exit 0", 0, false, 1},
        {"an answer that never comes, given up", "exec sleep 60", 3, std::nullopt, 0},
        {"a program, given up before the answer", "sleep 1; echo calc.desktop", 3, std::nullopt, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(abiertos);
        guion("xdg-mime", QString::fromLatin1(c.xdgMime));
        int turnos = 0;
        auto cancelado = [&] { return c.cancelarEnTurno > 0 && turnos >= c.cancelarEnTurno; };
        std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(HayProgramaPara(
                      r.Archivo, [&] { ++turnos; }, cancelado),
                  c.hay);
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
        if (!c.hay) { EXPECT_GE(turnos, c.cancelarEnTurno); }

        turnos = 0;
        OpcionesApertura o;
        o.MientrasBusca = [&] { ++turnos; };
        o.Cancelado = cancelado;
        QStringList avisos;
        o.Avisar = [&](const QString& texto, int, const QString& titulo) {
            avisos << titulo + QLatin1Char('|') + texto;
        };
        apoyo::Operador operador;
        AbrirExportacion(r, o);
        EXPECT_TRUE(operador.vistos.isEmpty());
        EXPECT_EQ(avisos.size(), c.mensajes) << avisos.join(QLatin1Char('/')).toStdString();
        for (const QString& a : avisos)
            EXPECT_TRUE(a.startsWith(QStringLiteral("Exportar a Excel|No hay un programa")));
        // The opener was given the workbook only when a program was named.
        EXPECT_TRUE(prueba::Esperar([&] { return QFile::exists(abiertos) == (c.hay == true); }, 3000));
    }
    qputenv("PATH", path);
}

TEST_F(Exportar, ArchivoNuevoEnLaCarpetaDeTrabajo) {
    OpcionesExportacion o;
    const ResultadoExportacion r = ExportarExcel(g_, o);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Archivo.startsWith(carpeta_.carpeta)) << r.Archivo.toStdString();
    EXPECT_TRUE(r.Archivo.endsWith(QStringLiteral(".xlsx")));
    const ResultadoExportacion r2 = ExportarExcel(g_, o);
    ASSERT_TRUE(r2.Ok);
    EXPECT_NE(r.Archivo, r2.Archivo);
}

// The current folder of the process is `carpeta` while the object lives.
class CarpetaActual {
public:
    explicit CarpetaActual(const QString& carpeta) : anterior_(QDir::currentPath()) { QDir::setCurrent(carpeta); }
    ~CarpetaActual() { QDir::setCurrent(anterior_); }

private:
    QString anterior_;
};

// Without a work folder (<home>/.cache/lumbra a plain file, and nothing else
// naming one), the start-up window's export refuses with the frame's message
// for the work folder, which the operator is shown, and writes nothing
// anywhere: not in the current folder, the home or the temporary folders.
TEST_F(Exportar, SinCarpetaDeTrabajoNoEscribeNadaYLoDice) {
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString casa = raiz.filePath(QStringLiteral("casa")), actual = raiz.filePath(QStringLiteral("actual")),
                  temporal = raiz.filePath(QStringLiteral("tmp"));
    for (const QString& c : {casa + QStringLiteral("/.cache"), actual, temporal}) ASSERT_TRUE(QDir().mkpath(c));
    {
        QFile f(casa + QStringLiteral("/.cache/lumbra"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    prueba::EntornoGuardado entorno;
    entorno.Fijar("HOME", casa);
    entorno.Fijar("TMPDIR", temporal);
    for (const char* v : {"LUMBRA_CARPETA_TRABAJO", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) entorno.Fijar(v, QString());
    const QStringList libros{QStringLiteral("Lumbra_*")};
    const QStringList enTmpAntes = QDir(QStringLiteral("/tmp")).entryList(libros, QDir::Files);
    CarpetaActual enActual(actual);

    const ResultadoExportacion r = ExportarExcel(g_, OpcionesGrillaLumbra(FuenteGrillaFlex(g_)));
    EXPECT_FALSE(r.Ok);
    const QString mensaje =
        QStringLiteral("No se pudo usar la carpeta de trabajo: No se puede crear la carpeta de trabajo \"%1\"")
            .arg(casa + QStringLiteral("/.cache/lumbra/tmp"));
    EXPECT_EQ(r.Error, mensaje);
    apoyo::Operador operador;
    AbrirExportacion(r);
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_EQ(operador.vistos[0].titulo, QStringLiteral("Exportar a Excel"));
    EXPECT_EQ(operador.vistos[0].texto, QStringLiteral("No se pudo exportar la grilla a Excel.\n") + mensaje);

    EXPECT_EQ(prueba::ContenidoCarpeta(actual), QStringList());
    EXPECT_EQ(prueba::ContenidoCarpeta(casa), (QStringList{QStringLiteral(".cache"), QStringLiteral(".cache/lumbra")}));
    EXPECT_EQ(prueba::ContenidoCarpeta(temporal), QStringList());
    EXPECT_EQ(QDir(QStringLiteral("/tmp")).entryList(libros, QDir::Files), enTmpAntes);
}

// A workbook named from the current folder is written there, and each end
// of the export (written, or failed) names it whole.
TEST_F(Exportar, CadaFinNombraElLibroEntero) {
    CarpetaActual enCarpeta(carpeta_.carpeta);
    OpcionesExportacion o;
    o.Archivo = QStringLiteral("relativo.xlsx");
    const ResultadoExportacion r = ExportarExcel(g_, o);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Archivo, carpeta_.carpeta + QStringLiteral("relativo.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(r.Archivo));
    const QStringList avisos = AvisosSinPrograma(r);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(":\n") + QDir::toNativeSeparators(r.Archivo)))
        << avisos[0].toStdString();
    o.Archivo = QStringLiteral("no/existe/relativo.xlsx");
    const ResultadoExportacion fallida = ExportarExcel(g_, o);
    EXPECT_FALSE(fallida.Ok);
    apoyo::Operador operador;
    AbrirExportacion(fallida);
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_TRUE(operador.vistos[0].texto.contains(carpeta_.carpeta + QStringLiteral("no/existe/relativo.xlsx")))
        << operador.vistos[0].texto.toStdString();
}

}  // namespace
