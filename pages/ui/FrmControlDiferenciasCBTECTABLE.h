// The accounting-voucher detail window: the entries of one voucher shown as a
// generated page ("FrmControlDiferenciasCBTECTABLE.htm" in the work folder),
// all lines or only one account's. Every link that names an entry reuses the
// one shared instance of this window.
#pragma once

#include "pages/ui/MarcoDetalle.h"

#include <functional>

namespace lumbra {

class FrmControlDiferenciasCBTECTABLE : public VentanaPredeterminada<FrmControlDiferenciasCBTECTABLE> {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasCBTECTABLE(QWidget* padre = nullptr);

    // The page writer: (page file, iTC, iSucursal, iNumero, iLetra, iCuenta,
    // page frame). The page writer of the window by
    // default; tests put their own in its place. Empty: the file is left as it is.
    using FuncionEscritor =
        std::function<void(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                           const QString& iLetra, const QString& iCuenta, const clsCtrlDiff_HTM& marco)>;
    static FuncionEscritor Escritor;

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasCBTECTABLE.htm"); }

    // Caption "Detalle del Comprobante Contable " type " " branch number
    // letter. An empty iCuenta shows every line of the voucher's entries.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 const QString& iCuenta = QString());

protected:
    DestinoVinculo Rutear(const QString& url) const override { return RutearCBTECTABLE(url); }
};

}  // namespace lumbra
