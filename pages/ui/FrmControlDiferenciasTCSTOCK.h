// The stock voucher detail window: one stock voucher (receiving report) shown
// as a generated page ("FrmControlDiferenciasTCSTOCK.htm" in the work folder).
#pragma once

#include "pages/ui/MarcoDetalle.h"

#include <functional>

namespace lumbra {

class FrmControlDiferenciasTCSTOCK : public VentanaPredeterminada<FrmControlDiferenciasTCSTOCK> {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasTCSTOCK(QWidget* padre = nullptr);

    // The page writer: (page file, iTC, iSucursal, iNumero, iLetra, EsVenta,
    // page frame). The page writer of the window by
    // default; tests put their own in its place. Empty: the file is left as it is.
    using FuncionEscritor =
        std::function<void(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                           const QString& iLetra, bool EsVenta, const clsCtrlDiff_HTM& marco)>;
    static FuncionEscritor Escritor;

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasTCSTOCK.htm"); }

    // Caption "Detalle del Comprobante " type " " branch number letter.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta);

protected:
    DestinoVinculo Rutear(const QString& url) const override { return RutearTCSTOCK(url); }
};

}  // namespace lumbra
