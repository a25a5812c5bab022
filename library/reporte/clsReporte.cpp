#include "library/reporte/clsReporte.h"

namespace lumbra::reporte {

void clsReporte::AsignarFormulas(const QStringList& formulas, int desde) {
    formulas_ = formulas.mid(desde < 0 ? 0 : desde);
    Llamadas.append(QStringLiteral("AsignarFormulas"));
}

void clsReporte::DriverImpresora(const QString& driver) {
    driver_ = driver;
    Llamadas.append(QStringLiteral("DriverImpresora(%1)").arg(driver));
}

void clsReporte::NombreImpresora(const QString& nombre) {
    impresora_ = nombre;
    Llamadas.append(QStringLiteral("NombreImpresora(%1)").arg(nombre));
}

void clsReporte::PuertoImpresora(const QString& puerto) {
    puerto_ = puerto;
    Llamadas.append(QStringLiteral("PuertoImpresora(%1)").arg(puerto));
}

void clsReporte::Imprimir(const QString& archivo, const QStringList& orden, const QString& seleccion,
                          const QString& conexion, const std::array<std::optional<QString>, 5>& formulas,
                          const std::array<QString, 3>& subreportes) {
    Impresion i;
    i.Archivo = archivo;
    i.Orden = orden;
    i.Seleccion = seleccion;
    i.Conexion = conexion;
    i.Formulas = formulas;
    i.Subreportes = subreportes;
    i.FormulasAsignadas = formulas_;
    i.Destino = Destino;
    i.Driver = driver_;
    i.Impresora = impresora_;
    i.Puerto = puerto_;
    i.OpcionImpresion = OpcionImpresion;
    Llamadas.append(QStringLiteral("Imprimir(%1)").arg(archivo));
    // The engine first: a print that fails is not recorded as done.
    if (motor_) motor_(i);
    Impresiones.push_back(std::move(i));
}

void clsReporte::Finalizar(int espera) {
    Llamadas.append(QStringLiteral("Finalizar(%1)").arg(espera));
}

void clsReporte::Reiniciar() {
    Impresiones.clear();
    Llamadas.clear();
    formulas_.clear();
    driver_.clear();
    impresora_.clear();
    puerto_.clear();
    Destino = 0;
    OpcionImpresion = false;
    propiedades_.clear();
}

void clsReporte::AsignarPropiedad(const QString& nombre, const QVariant& valor) { propiedades_[nombre.toUpper()] = valor; }

QVariant clsReporte::Propiedad(const QString& nombre) const { return propiedades_.value(nombre.toUpper()); }

clsReporte& Reporte() {
    static clsReporte r;
    return r;
}

}  // namespace lumbra::reporte
