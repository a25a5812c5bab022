// The sales and purchase voucher window of the linked pages: one voucher shown
// as a generated page ("FrmControlDiferenciasCBTEDetalle.htm" in the work
// folder), narrowed to an account that its links carry on to the next window.
#pragma once

#include "pages/ui/MarcoDetalle.h"

#include <functional>

namespace lumbra {

class FrmControlDiferenciasCBTEDetalle : public VentanaPredeterminada<FrmControlDiferenciasCBTEDetalle> {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasCBTEDetalle(QWidget* padre = nullptr);

    // The page writer: (page file, iTC, iSucursal, iNumero, iLetra, EsVenta,
    // Cuenta, page frame). The page writer of the window by
    // default; tests put their own in its place. Empty: the file is left as it is.
    using FuncionEscritor =
        std::function<void(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                           const QString& iLetra, bool EsVenta, const QString& Cuenta, const clsCtrlDiff_HTM& marco)>;
    static FuncionEscritor Escritor;

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasCBTEDetalle.htm"); }

    // Caption "Detalle del Comprobante " type " " branch number letter.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta, const QString& Cuenta = QString());

protected:
    DestinoVinculo Rutear(const QString& url) const override { return RutearCBTEDetalle(url); }
};

}  // namespace lumbra
