// What the whole-page tests share besides the company database: reading a
// page file and an expected page, splitting a page into its lines, a fake
// operator that answers the writer's errors, and a fixture that connects the
// company database on each engine.
#pragma once

#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

namespace prueba_paginas {

// The date the pages of the tests show.
inline const QDate kHoy(2026, 3, 20);

// A file's bytes (empty when it cannot be read).
QByteArray Leer(const QString& ruta);
// An expected page, byte for byte (Windows-1252, CR LF): `carpeta` is the
// folder of the pages below the sources ("tests/pages/paginas").
QByteArray PaginaEsperada(const QString& carpeta, const QString& nombre);
// The lines of a page, without the empty one after the last CR LF.
QStringList Lineas(const QByteArray& pagina);
// The bytes of a page of these lines.
QByteArray Unir(const QStringList& lineas);
// The lines of a page without the section whose heading line holds
// `encabezado`: from that line to the first "</TABLE>" after it, both
// included. A page without the section fails the test and comes back whole.
QStringList SinSeccion(QStringList lineas, const QString& encabezado);
// A date and time value as the database returns it.
QVariant F(int a, int m, int d, int h = 0, int n = 0);

// The operator's answers, in order (the last one repeats), and what was asked.
struct Operador {
    QList<int> respuestas;
    QList<lumbra::ErrorLibreria> errores;
    QStringList rutinas;
    std::function<void()> antesDeResponder;
    lumbra::FuncionReportar Funcion();
};

// Runs a page writer, `generar`, with the answers of `operador`; without
// one, any error reported fails the test. Returns what `archivo` holds then.
QByteArray Escribir(const QString& archivo, Operador* operador,
                    const std::function<void(lumbra::FuncionReportar)>& generar);

// The company database with its four vouchers on each engine, and a work
// folder; Cargar adds a test's own rows.
class BasePaginas : public prueba::BaseProcesoCon<lumbra::Motor> {
protected:
    void SetUp() override;
    // the process-wide connection must not outlive the test
    void TearDown() override;
    virtual void Cargar() {}

    // Runs a statement as it is written (no adaptation).
    void Ejecutar(const QString& sql);

    QTemporaryDir dir;
};

}  // namespace prueba_paginas
