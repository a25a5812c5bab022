// Environment variables a test sets for a while, and a work folder of the
// test's own.
#pragma once

#include "tests/support/soporte.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

namespace prueba {

// Each variable named goes back to what it was before its first Fijar (unset,
// if it was) at Restaurar or when the object goes.
class EntornoGuardado {
public:
    ~EntornoGuardado() { Restaurar(); }
    // `valor` null: the variable is unset.
    void Fijar(const char* nombre, const QString& valor) {
        if (!guardado_.contains(QByteArray(nombre)))
            guardado_.insert(QByteArray(nombre),
                             qEnvironmentVariableIsSet(nombre) ? std::optional(qgetenv(nombre)) : std::nullopt);
        if (valor.isNull())
            qunsetenv(nombre);
        else
            qputenv(nombre, valor.toUtf8());
    }
    void Restaurar() {
        for (auto it = guardado_.cbegin(); it != guardado_.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
        guardado_.clear();
    }

private:
    QHash<QByteArray, std::optional<QByteArray>> guardado_;
};

// A new folder below CarpetaTemporalPrueba(), named `prefijo` and a new id,
// is the program's work folder (LUMBRA_CARPETA_TRABAJO) for the life of the
// object.
class CarpetaTrabajoPropia {
public:
    explicit CarpetaTrabajoPropia(const QString& prefijo)
        : carpeta(CarpetaTemporalPrueba() + QLatin1Char('/') + prefijo + QUuid::createUuid().toString(QUuid::Id128) +
                  QLatin1Char('/')) {
        QDir().mkpath(carpeta);
        entorno_.Fijar("LUMBRA_CARPETA_TRABAJO", carpeta);
    }
    QString carpeta;  // ends in "/"

protected:
    EntornoGuardado entorno_;
};

}  // namespace prueba
