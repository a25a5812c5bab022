// Word lists of the demo data: Spanish names, places, articles and texts.
// Not part of the public interface.
#pragma once

#include <vector>

namespace lumbra::db::detalle::nombres {

struct ArticuloBase {
    const char* descripcion;
    const char* unidad;  // unit code, fitted to 4 when stored
    int costoPesos;
    bool ivaReducido;  // 10.5 % instead of 21 %
};

struct EquipoBase {
    const char* descripcion;
    const char* modelo;
};

extern const std::vector<const char*> kNombres;
extern const std::vector<const char*> kApellidos;
extern const std::vector<const char*> kEmpresasRubro;
extern const std::vector<const char*> kEmpresasNombre;
extern const std::vector<const char*> kSociedades;
extern const std::vector<const char*> kProveedores;
extern const std::vector<const char*> kCalles;
extern const std::vector<const char*> kLocalidades;  // "Localidad|CP|Provincia"
extern const std::vector<ArticuloBase> kArticulos;
extern const std::vector<EquipoBase> kEquipos;
extern const std::vector<const char*> kFallas;          // work-order header texts
extern const std::vector<const char*> kDiarios;         // diary notes
extern const std::vector<const char*> kOtrosConceptos;  // other concepts of a work order

}  // namespace lumbra::db::detalle::nombres
