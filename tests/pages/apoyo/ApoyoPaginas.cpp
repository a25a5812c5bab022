/*
 * Helpers for the whole-page tests: reading files, turning a page's Windows-1252 bytes into CR LF
 * lines and back, cutting a section out, and a scripted operator that records reported errors.
 * Escribir runs a page writer with the operator's callback, and the fixture's SetUp connects and
 * fills the database, then calls Cargar for a test's rows.
 */
#include "tests/pages/apoyo/ApoyoPaginas.h"

#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "tests/pages/apoyo/BaseDetalle.h"
#include "tests/support/soporte.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>

using namespace lumbra;

namespace prueba_paginas {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QByteArray PaginaEsperada(const QString& carpeta, const QString& nombre) {
    return Leer(prueba::CarpetaFuentes() + QStringLiteral("/") + carpeta + QStringLiteral("/") + nombre +
                QStringLiteral(".htm"));
}

QStringList Lineas(const QByteArray& pagina) {
    QStringList l = DecodificarWindows1252(pagina).split(QStringLiteral("\r\n"));
    // A page ending in CR LF splits into a trailing empty string; dropping it lets Unir, which
    // appends CR LF after the last line, rebuild the same bytes.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

QByteArray Unir(const QStringList& lineas) {
    return CodificarWindows1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList SinSeccion(QStringList lineas, const QString& encabezado) {
    qsizetype i = 0;
    while (i < lineas.size() && !lineas[i].contains(encabezado)) ++i;
    EXPECT_LT(i, lineas.size()) << encabezado.toStdString();
    if (i == lineas.size()) return lineas;
    qsizetype j = i;
    while (j < lineas.size() && lineas[j] != QStringLiteral("</TABLE>")) ++j;
    // When no "</TABLE>" follows, j equals the size and the cut runs to the end of the list.
    lineas.erase(lineas.begin() + i, lineas.begin() + qMin(j + 1, lineas.size()));
    return lineas;
}

QVariant F(int a, int m, int d, int h, int n) { return QDateTime(QDate(a, m, d), QTime(h, n)); }

FuncionReportar Operador::Funcion() {
    return [this](const ErrorLibreria& e, const QString& rutina) {
        errores << e;
        rutinas << rutina;
        if (antesDeResponder) antesDeResponder();
        // errores already holds this error: with answers {1, 2}, the third error gives min(2, 1) =
        // 1 and answers 2; with no answers i is -1 and the operator aborts.
        const int i = std::min<int>(errores.size() - 1, respuestas.size() - 1);
        return i >= 0 ? respuestas[i] : RespuestaAbortar;
    };
}

QByteArray Escribir(const QString& archivo, Operador* operador, const std::function<void(FuncionReportar)>& generar) {
    Operador nadie;
    generar((operador ? *operador : nadie).Funcion());
    for (const auto& e : nadie.errores) ADD_FAILURE() << "reported: " << e.Numero << " " << e.Descripcion.toStdString();
    return Leer(archivo);
}

void BasePaginas::SetUp() {
    ConectarConComprobantes(GetParam());
    // An ASSERT inside a helper returns only from that helper, so SetUp must check for a fatal
    // failure here.
    ASSERT_FALSE(HasFatalFailure());
    Cargar();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(dir.isValid());
}

void BasePaginas::TearDown() { Datos().Desconectar(); }

void BasePaginas::Ejecutar(const QString& sql) {
    QSqlQuery q(Datos().BaseQt());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
}

}  // namespace prueba_paginas
