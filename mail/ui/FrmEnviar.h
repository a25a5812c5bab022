// The mail window: sender, recipients, subject, the page previewed in the
// browser (its images go out as related parts) or a typed text, a comment
// above or below it, attachments, the address pick list, the status line and
// the progress caption. F2 sends, F5 opens the pick list. The send, the
// account and the mail log are EnvioCorreo's (mail/envio); this window only
// copies its boxes to it and back.
#pragma once

#include "mail/envio/VentanaCorreo.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lumbra {

class Navegador;

class FrmEnviar : public QWidget, public VentanaCorreo {
    Q_OBJECT
public:
    explicit FrmEnviar(QWidget* padre = nullptr);
    ~FrmEnviar() override;

    // The shared window (made on first use; a closed one is replaced).
    static FrmEnviar& Predeterminada();
    static bool HayPredeterminada();

    // VentanaCorreo.
    EnvioCorreo& Envio() override { return envio_; }
    void Cargar() override;
    void MostrarPagina(const QString& archivo) override;
    void Mostrar() override;
    void Descargar() override;

    // The buttons.
    void cmdSend_Click();
    void CmdConsultar_Click();
    void cmdBrowse_Click();
    void CmdAbrir_Click();
    void cmdExit_Click();

    // The attachment chooser: the chosen paths, nothing when cancelled. By
    // default the file dialog.
    using FuncionElegirArchivos = std::function<std::optional<QStringList>(QWidget* padre)>;
    static FuncionElegirArchivos ElegirArchivos;

    // Controls, found by data field like the suite does (tests, callers).
    QList<QWidget*> TxtFields() const;
    QLineEdit* Campo(const QString& dataField) const;
    QPlainTextEdit* Mensaje() const { return txtMensaje_; }
    QPlainTextEdit* TxtComen() const { return txtComen_; }
    QLineEdit* txtAttach() const { return txtAttach_; }
    QRadioButton* OptArriba() const { return optArriba_; }
    QRadioButton* OptAbajo() const { return optAbajo_; }
    QListWidget* lstStatus() const { return lstStatus_; }
    QLabel* lblProgress() const { return lblProgress_; }
    QPushButton* cmdSend() const { return cmdSend_; }
    Navegador* WebBrowser1() const { return WebBrowser1_; }
    bool Cargada() const { return cargada_; }
    // The box shown while a send waits for the server, with its "Cancelar".
    QProgressDialog* ProgresoEnvio() const { return progreso_; }
    // How long a send waits before that box appears.
    static constexpr int MilisegundosSinProgreso = 400;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void AModelo();
    void AVentana();
    void Disposicion();
    bool Esperando();
    void CerrarProgreso();

    EnvioCorreo envio_;
    bool cargada_ = false;
    bool espera_ = false;
    bool enviando_ = false;
    bool cancelado_ = false;
    QElapsedTimer esperaDesde_;
    QPointer<QProgressDialog> progreso_;
    QLineEdit *txtDe_, *txtPara_, *txtAsunto_, *txtAttach_;
    QPlainTextEdit *txtMensaje_, *txtComen_;
    QLabel *lblComen_, *lblProgress_;
    QRadioButton *optArriba_, *optAbajo_;
    Navegador* WebBrowser1_;
    QListWidget* lstStatus_;
    QPushButton *cmdSend_, *cmdConsultar_, *cmdExit_, *cmdBrowse_, *cmdAbrir_;
};

// The account-detail window's mail: EnviarMail_Especial on the shared mail
// window; a failure goes to the error reporter.
void AbrirCorreoPagina(const QString& cuenta, const QString& archivo);

// Installs the report engine's mail destination: the print is written as a
// PDF into a send folder of the private work folder, and a mail window of its
// own opens with it attached, the report's title as subject and the user's
// address as sender, for the operator to address and send.
void InstalarCorreoReportes();

}  // namespace lumbra
