// The start-up window's filter boxes as the filter lookups see them: the
// boxes carry their lookup in the property "Tag" and their data field in
// "DataField".
#pragma once

#include "workorders/filtros/ConsultarCampo.h"

#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace lumbra {

class VentanaFiltrosCajas : public VentanaFiltros {
public:
    // `cajas` by index (null for unused indexes); `campoActual` gives
    // CampoActual; `enter` runs the window's Enter in a box
    // (TxtFields_KeyDown with 13 and no shift); `ventana` parents the date
    // picker.
    VentanaFiltrosCajas(const std::vector<QLineEdit*>& cajas, std::function<int()> campoActual,
                        std::function<void(int)> enter, QWidget* ventana);

    int CampoActual() const override;
    QString Tag(int indice) const override;
    QString Texto(int indice) const override;
    void SetTexto(int indice, const QString& texto) override;
    QString CampoDatos(int indice) const override;
    int IndiceCampo(const QString& campo) const override;
    void PulsarEnter(int indice) override;
    bool ElegirFecha(QString& fecha) override;

private:
    QLineEdit* Caja(int indice) const;
    const std::vector<QLineEdit*>& cajas_;
    std::function<int()> campoActual_;
    std::function<void(int)> enter_;
    QWidget* ventana_;
};

}  // namespace lumbra
