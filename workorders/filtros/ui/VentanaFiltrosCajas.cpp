/*
 * Adapts the window's vector of filter line edits to the VentanaFiltros interface the lookups use.
 * Every accessor goes through Caja, so an index out of range or a null slot reads as an empty
 * string and a write to it is dropped. The current box and the Enter key are handed to the
 * callables given, and the date picker opens over the window passed in.
 */
#include "workorders/filtros/ui/VentanaFiltrosCajas.h"

#include "library/ui/UtilidadesVentana.h"

#include <QLineEdit>
#include <QVariant>

namespace lumbra {

// `cajas_` is a reference to the caller's vector, not a copy, so that vector must outlive this
// object; FrmLumbra::ConsultarCampo keeps the adapter only for the length of one lookup.
VentanaFiltrosCajas::VentanaFiltrosCajas(const std::vector<QLineEdit*>& cajas, std::function<int()> campoActual,
                                         std::function<void(int)> enter, QWidget* ventana)
    : cajas_(cajas), campoActual_(std::move(campoActual)), enter_(std::move(enter)), ventana_(ventana) {}

// Every box access goes through here. An index of -1, or one at or past the end, gives null, and
// so does an unused index.
QLineEdit* VentanaFiltrosCajas::Caja(int indice) const {
    if (indice < 0 || indice >= int(cajas_.size())) return nullptr;
    return cajas_[size_t(indice)];
}

// With no callable the result is -1. Tag(-1) then gives an empty string, and ConsultarCampo
// returns without opening any lookup.
int VentanaFiltrosCajas::CampoActual() const { return campoActual_ ? campoActual_() : -1; }

QString VentanaFiltrosCajas::Tag(int indice) const {
    QLineEdit* c = Caja(indice);
    return c ? c->property("Tag").toString() : QString();
}

QString VentanaFiltrosCajas::Texto(int indice) const {
    QLineEdit* c = Caja(indice);
    return c ? c->text() : QString();
}

void VentanaFiltrosCajas::SetTexto(int indice, const QString& texto) {
    if (QLineEdit* c = Caja(indice)) c->setText(texto);
}

QString VentanaFiltrosCajas::CampoDatos(int indice) const {
    QLineEdit* c = Caja(indice);
    return c ? c->property("DataField").toString() : QString();
}

// The first box whose DataField matches wins. Null slots are skipped.
int VentanaFiltrosCajas::IndiceCampo(const QString& campo) const {
    for (size_t i = 0; i < cajas_.size(); ++i)
        if (cajas_[i] && cajas_[i]->property("DataField").toString().compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void VentanaFiltrosCajas::PulsarEnter(int indice) {
    if (enter_) enter_(indice);
}

bool VentanaFiltrosCajas::ElegirFecha(QString& fecha) { return lumbra::ElegirFecha(fecha, ventana_); }

}  // namespace lumbra
