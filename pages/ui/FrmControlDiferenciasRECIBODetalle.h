// The receipt and payment detail window: one receipt or payment shown as a
// generated page ("FrmControlDiferenciasRECIBODetalle.htm" in the work
// folder). Links open new voucher and receipt windows, the shared entry
// window, or the suite's article program.
#pragma once

#include "pages/ui/MarcoDetalle.h"

#include <functional>

namespace lumbra {

class FrmControlDiferenciasRECIBODetalle : public VentanaPredeterminada<FrmControlDiferenciasRECIBODetalle> {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasRECIBODetalle(QWidget* padre = nullptr);

    // The page writer: (page file, iTC, iSucursal, iNumero, iLetra, EsVenta,
    // page frame for the head). The page writer of the window by
    // default; tests put their own in its place. Empty: the file is left as it is.
    using FuncionEscritor =
        std::function<void(const QString& archivo, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                           const QString& iLetra, bool EsVenta, const clsCtrlDiff_HTM& marco)>;
    static FuncionEscritor Escritor;

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasRECIBODetalle.htm"); }

    // Caption "Detalle de " type " " branch number letter; style sheet, page,
    // navigation. A failure before the navigation reaches the caller.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta);

protected:
    DestinoVinculo Rutear(const QString& url) const override { return RutearRECIBODetalle(url); }
};

}  // namespace lumbra
