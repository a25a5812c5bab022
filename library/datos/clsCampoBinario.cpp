/*
 * Fills byte fields of a recordset row from a text or from a file's bytes, keeping the reason for
 * the last failure in error_. CargarTexto clears it. CargarArchivo overwrites it when the field is
 * missing, and otherwise leaves it to LeerBytes, which clears it first and fills it on a failed
 * open or read.
 */
#include "library/datos/clsCampoBinario.h"

#include "library/base/ArchivoTexto.h"
#include "library/base/EstadoProceso.h"

#include <QFile>

namespace lumbra {

LUMBRA_ESTADO_PROCESO(clsCampoBinario, CampoBinario, "campo binario")

QByteArray clsCampoBinario::Bytes(const QString& texto) { return CodificarWindows1252(texto); }

bool clsCampoBinario::LeerBytes(const QString& ruta, QByteArray& bytes) const {
    error_.clear();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("No se puede leer \"") + ruta + QStringLiteral("\": ") + f.errorString();
        return false;
    }
    bytes = f.readAll();
    // A file that opened but failed while being read is reported as well; bytes then holds
    // whatever readAll returned.
    if (f.error() != QFileDevice::NoError) {
        error_ = QStringLiteral("No se puede leer \"") + ruta + QStringLiteral("\": ") + f.errorString();
        return false;
    }
    return true;
}

bool clsCampoBinario::CargarTexto(Recordset& rs, const QString& campo, const QString& texto) const {
    error_.clear();
    const int i = rs.IndiceCampo(campo);
    if (i < 0) {
        error_ = QStringLiteral("No existe el campo ") + campo;
        return false;
    }
    // The text goes in as its encoded bytes, not as a string, so the field receives a byte array.
    rs.AsignarCampo(i, QVariant(Bytes(texto)));
    return true;
}

bool clsCampoBinario::CargarArchivo(Recordset& rs, const QString& campo, const QString& ruta) const {
    const int i = rs.IndiceCampo(campo);
    if (i < 0) {
        error_ = QStringLiteral("No existe el campo ") + campo;
        return false;
    }
    QByteArray bytes;
    if (!LeerBytes(ruta, bytes)) return false;
    rs.AsignarCampo(i, QVariant(bytes));
    return true;
}

}  // namespace lumbra
