// The query of a report: the fields its definition reads, from its views
// joined as declared, restricted by the caller's selection (or a subreport's
// links) with every value bound, ordered by groups, sort items and the
// definition's own order.
#pragma once

#include "library/reporte/Maquetador.h"

#include <QVariantList>

namespace lumbra {
class clsDatos;
}

namespace lumbra::reporte {

struct ConsultaSQL {
    QString sql;  // SQL Server text with "?" placeholders
    QVariantList valores;
};

// Builds the query. Raises ErrorLibreria naming the view when the selection
// or a sort item names a view the definition does not declare.
ConsultaSQL ArmarConsulta(const Definicion& def, const NodoSeleccion* seleccion, const std::vector<ItemOrden>& orden,
                          const Filtros& filtros);

// Rows of a query on a connection.
std::unique_ptr<Filas> AbrirFilas(clsDatos& datos, const ConsultaSQL& consulta, size_t columnas);

// Rows held in memory.
class FilasMemoria : public Filas {
public:
    explicit FilasMemoria(std::vector<std::vector<QVariant>> filas) : filas_(std::move(filas)) {}
    bool Siguiente(std::vector<QVariant>& fila) override {
        if (i_ >= filas_.size()) return false;
        fila = filas_[i_++];
        return true;
    }

private:
    std::vector<std::vector<QVariant>> filas_;
    size_t i_ = 0;
};

}  // namespace lumbra::reporte
