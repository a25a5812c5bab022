// A recordset over rows held in memory, for the steps that walk a result (the
// grid's header, the response-time rows) or assign fields of the current row
// (the byte-field loader).
#pragma once

#include "library/datos/clsDatos.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class RecordsetMemoria : public lumbra::Recordset {
public:
    RecordsetMemoria(QStringList nombres, QList<QVariantList> filas)
        : nombres_(std::move(nombres)), filas_(std::move(filas)) {}
    bool BOF() const override { return filas_.isEmpty(); }
    bool Eof() const override { return actual_ >= filas_.size(); }
    void MoveNext() override { ++actual_; }
    long RecordCount() override { return long(filas_.size()); }
    int FieldCount() const override { return int(nombres_.size()); }
    int IndiceCampo(const QString& nombre) const override {
        for (int i = 0; i < nombres_.size(); ++i)
            if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QString NombreCampo(int i) const override { return nombres_.value(i); }
    QVariant ValorCampo(int i) const override { return filas_.value(int(actual_)).value(i); }
    int TipoCampo(int) const override { return 202; }
    void AddNew() override {}
    void AsignarCampo(int i, const QVariant& v) override {
        if (actual_ < filas_.size() && i >= 0 && i < filas_[actual_].size()) filas_[actual_][i] = v;
    }
    void Update() override {}
    void Close() override {}
    bool Abierto() const override { return true; }

private:
    QStringList nombres_;
    QList<QVariantList> filas_;
    qsizetype actual_ = 0;
};
