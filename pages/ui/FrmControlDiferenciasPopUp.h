// The account-detail window: shows the page file "FrmControlDiferenciasPopUp.htm"
// of the work folder. Nothing in the program writes that page unless a writer
// is installed (Escritor); the window then shows whatever file stands there.
// Its "MAIL" button hands the page to the mail window.
#pragma once

#include "pages/ui/MarcoDetalle.h"

#include <QStringList>
#include <QVariant>

#include <functional>

namespace lumbra {

// The arguments of the account-detail window's Mostrar, kept for its page.
struct ArgumentosPopUp {
    QString NombreArchivo;
    QVariant Titulo;
    QString Cuenta;
    QVariant EsHoja;
    QString FhInicio;
    QString FhTope;
    qint16 eTipoListado = 0;
    QStringList eUnidadesNegocio;
    QStringList eCentrosCostos;
    bool eNormal = false;
    QVariant eCantidadNiveles;
};

class FrmControlDiferenciasPopUp : public VentanaPredeterminada<FrmControlDiferenciasPopUp> {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasPopUp(QWidget* padre = nullptr);

    // The page writer: (page file, the kept arguments, page frame). Empty: no
    // page is written and the window shows whatever file stands at its path.
    using FuncionEscritor =
        std::function<void(const QString& archivo, const ArgumentosPopUp& argumentos, const clsCtrlDiff_HTM& marco)>;
    static FuncionEscritor Escritor;

    // The mail window's EnviarMail_Especial (account, page file): prepares a
    // mail with the page as message and attachment (by default the shared
    // mail window, AbrirCorreoPagina). Empty: "MAIL" does nothing.
    using FuncionEnviarMail = std::function<void(const QString& cuenta, const QString& archivo)>;
    static FuncionEnviarMail EnviarMailEspecial;

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasPopUp.htm"); }

    // Keeps the arguments, writes the style sheet (and the page when a writer
    // is installed) and navigates to the page file; the caption stays.
    void Mostrar(const QString& NombreArchivo, const QVariant& Titulo, const QString& Cuenta, const QVariant& EsHoja,
                 const QString& FhInicio, const QString& FhTope, qint16 eTipoListado,
                 const QStringList& eUnidadesNegocio, const QStringList& eCentrosCostos, bool eNormal,
                 const QVariant& eCantidadNiveles);
    void Mostrar(const ArgumentosPopUp& argumentos);
    const ArgumentosPopUp& Argumentos() const { return argumentos_; }

protected:
    DestinoVinculo Rutear(const QString& url) const override { return RutearPopUp(url); }
    // An account link: when the account exists, the page is shown again.
    void ConsultarCuenta(const QString& cuenta) override;
    void BotonMail() override;

private:
    ArgumentosPopUp argumentos_;
};

}  // namespace lumbra
