// Byte fields of a row being added through an updatable recordset (between
// AddNew and Update). One object for the process (CampoBinario()).
#pragma once

#include "library/datos/clsDatos.h"

#include <QByteArray>
#include <QString>

namespace lumbra {

class clsCampoBinario {
public:
    // The text stored as its Windows-1252 bytes. Returns false (and leaves
    // the field alone) when the recordset has no such field.
    bool CargarTexto(Recordset& rs, const QString& campo, const QString& texto) const;
    // The bytes of a file. Returns false, leaving the field alone, when the
    // file cannot be read or the field does not exist; the reason in
    // UltimoError().
    bool CargarArchivo(Recordset& rs, const QString& campo, const QString& ruta) const;
    // Same, with the field object of the recordset (kept inline: the field
    // belongs to the data library).
    bool CargarTexto(Campo campo, const QString& texto) const {
        campo.SetValue(Bytes(texto));
        return true;
    }
    bool CargarArchivo(Campo campo, const QString& ruta) const {
        QByteArray bytes;
        if (!LeerBytes(ruta, bytes)) return false;
        campo.SetValue(bytes);
        return true;
    }

    QString UltimoError() const { return error_; }
    static QByteArray Bytes(const QString& texto);
    // The whole file; false (reason in UltimoError) when it cannot be read.
    bool LeerBytes(const QString& ruta, QByteArray& bytes) const;

private:
    mutable QString error_;
};

clsCampoBinario& CampoBinario();

}  // namespace lumbra
