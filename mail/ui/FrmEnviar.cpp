#include "mail/ui/FrmEnviar.h"

#include "frame/RegistraError.h"
#include "library/base/ArchivoPrivado.h"
#include "library/base/BombeoEventos.h"
#include "library/base/EstadoProceso.h"
#include "library/consulta/clsConsulta.h"
#include "library/navegador/Navegador.h"
#include "library/reporte/Motor.h"
#include "library/ui/clsFormulario.h"
#include "mail/comprobante/CorreoComprobante.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace lumbra {

namespace {

QPointer<FrmEnviar>& Referencia() {
    static QPointer<FrmEnviar> p;
    return p;
}

// What a person may type into the sender, recipient and subject boxes.
constexpr qsizetype LargoTecleado = 150;

// A typing limit: keys typed into the box never make its text longer than
// the limit (nor longer than it already is). Text the program puts there
// and a paste are kept whole: the recipients of an account's contacts or a
// template's subject cut at the limit would mail a wrong address or lose
// the voucher's number. (QLineEdit's own limit cuts those too.)
class LimiteTecleo : public QObject {
public:
    LimiteTecleo(QLineEdit* caja, qsizetype limite) : QObject(caja), caja_(caja), limite_(limite) {
        caja->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        QString escrito;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // The box's shortcuts (Ctrl+V among them) insert no typed text.
            const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
            if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
            escrito = k->text();
            if (escrito.isEmpty() || (!escrito.at(0).isPrint() && !escrito.at(0).isSurrogate())) return false;
        } else if (e->type() == QEvent::InputMethod) {
            escrito = static_cast<QInputMethodEvent*>(e)->commitString();
        }
        if (escrito.isEmpty()) return false;
        const qsizetype antes = caja_->text().size();
        const qsizetype despues = antes - caja_->selectedText().size() + escrito.size();
        // Refused as QLineEdit refuses a key beyond its limit: silently.
        return despues > limite_ && despues > antes;
    }

private:
    QLineEdit* caja_;
    qsizetype limite_;
};

QLineEdit* Caja(const char* campo, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setProperty("DataField", QString::fromLatin1(campo));
    new LimiteTecleo(c, LargoTecleado);
    return c;
}

std::optional<QStringList> DialogoArchivos(QWidget* padre) {
    QFileDialog d(padre, QStringLiteral("Select File Attachment(s)"));
    d.setFileMode(QFileDialog::ExistingFiles);
    d.setNameFilters({QStringLiteral("All Files (*)"), QStringLiteral("HTML Files (*.htm *.html *.shtml)"),
                      QStringLiteral("Images (*.bmp *.jpg *.gif)")});
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.selectedFiles();
}

}  // namespace

FrmEnviar::FuncionElegirArchivos FrmEnviar::ElegirArchivos = DialogoArchivos;

namespace {
[[maybe_unused]] const bool kEstadoEnviar =
    RegistrarEstado(QStringLiteral("eleccion de adjuntos"), FrmEnviar::ElegirArchivos);
}  // namespace

FrmEnviar::FrmEnviar(QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      envio_(VentanaEnviar{
          // The images of the page the browser shows.
          [this] { return WebBrowser1_->isHidden() ? QStringList() : ImagenesDePagina(WebBrowser1_->ArchivoActual()); },
          [this] { return WebBrowser1_->isHidden() ? QString() : WebBrowser1_->ArchivoActual(); },
          [] {
              clsConsulta& c = Consulta();
              c.MultiSeleccion = true;
              c.CampoClave = QStringLiteral("email");
              c.Mostrar(QString::fromLatin1(SQLDirecciones), nullptr, QString(), QString(), QString(), QString(), 0,
                        QString());
              return c.Seleccionados;
          },
          [this] { hide(); }, [this] { Descargar(); },
          [this](bool espera) {
              if (espera && !espera_) QApplication::setOverrideCursor(Qt::WaitCursor);
              if (!espera && espera_) QApplication::restoreOverrideCursor();
              espera_ = espera;
              if (espera) {
                  esperaDesde_.start();
                  cancelado_ = false;
              } else {
                  CerrarProgreso();
              }
          },
          [this] { return Esperando(); }}) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
    setObjectName(QStringLiteral("FrmEnviar"));

    txtDe_ = Caja("De", this);
    txtPara_ = Caja("Para", this);
    txtAsunto_ = Caja("Asunto", this);
    txtAttach_ = new QLineEdit(this);
    txtAttach_->setProperty("DataField", QStringLiteral("Adjunto"));
    txtMensaje_ = new QPlainTextEdit(this);
    txtMensaje_->setProperty("DataField", QStringLiteral("Mensaje"));
    txtComen_ = new QPlainTextEdit(this);
    lblComen_ = new QLabel(QStringLiteral("Comentario:"), this);
    optArriba_ = new QRadioButton(QStringLiteral("Arriba del mensaje"), this);
    optAbajo_ = new QRadioButton(QStringLiteral("Debajo del mensaje"), this);
    optArriba_->setChecked(true);
    WebBrowser1_ = new Navegador(this);
    lstStatus_ = new QListWidget(this);
    lstStatus_->setStyleSheet(QStringLiteral("QListWidget { background: #808080; color: white; }"));
    lblProgress_ = new QLabel(QStringLiteral("%"), this);
    cmdSend_ = new QPushButton(QStringLiteral("[F2] Enviar Email"), this);
    cmdConsultar_ = new QPushButton(QStringLiteral("[F5] Consultar"), this);
    cmdExit_ = new QPushButton(QStringLiteral("[ESC] Salir"), this);
    cmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse_->setToolTip(QStringLiteral("Buscar"));
    cmdAbrir_ = new QPushButton(QStringLiteral("Abrir"), this);
    cmdAbrir_->setToolTip(QStringLiteral("Abrir"));
    Disposicion();

    // The window sees F2 and F5 before its controls (the browser included).
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, [this] { cmdSend_Click(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] { CmdConsultar_Click(); });
    connect(cmdSend_, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdConsultar_, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdBrowse_, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdAbrir_, &QPushButton::clicked, this, [this] { CmdAbrir_Click(); });
    // 12135 x 8685 twips.
    setFixedSize(809, 579);
    // The sender, recipients, subject and attachment boxes hold what they
    // show: no line end or other control character from a paste.
    Formulario().PrepararCajas(this);
}

FrmEnviar::~FrmEnviar() {
    if (espera_) QApplication::restoreOverrideCursor();
}

bool FrmEnviar::Esperando() {
    // A short wait shows nothing; a longer one a box with the way out.
    if (!progreso_ && esperaDesde_.isValid() && esperaDesde_.elapsed() >= MilisegundosSinProgreso) {
        progreso_ =
            new QProgressDialog(QStringLiteral("Enviando el correo a ") + envio_.Para.trimmed() + QStringLiteral("..."),
                                QStringLiteral("Cancelar"), 0, 0, this);
        progreso_->setObjectName(QStringLiteral("ProgresoEnvio"));
        progreso_->setWindowTitle(windowTitle());
        progreso_->setWindowModality(Qt::ApplicationModal);
        progreso_->setAutoReset(false);
        progreso_->setAutoClose(false);
        progreso_->setMinimumDuration(0);
        connect(progreso_, &QProgressDialog::canceled, this, [this] { cancelado_ = true; });
        progreso_->show();
    }
    // The windows repaint; the operator's keys and clicks wait until the box
    // that can cancel is up (it keeps them from the other windows).
    QCoreApplication::processEvents(progreso_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !cancelado_;
}

void FrmEnviar::CerrarProgreso() {
    if (!progreso_) return;
    progreso_->hide();
    progreso_->deleteLater();
    progreso_ = nullptr;
}

void FrmEnviar::Disposicion() {
    auto* datos = new QGroupBox(QStringLiteral("Datos de email"), this);
    auto* g = new QGridLayout(datos);
    g->addWidget(new QLabel(QStringLiteral("De:"), datos), 0, 0);
    g->addWidget(txtDe_, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Para:"), datos), 1, 0);
    g->addWidget(txtPara_, 1, 1, 1, 2);
    g->addWidget(cmdConsultar_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Asunto:"), datos), 2, 0);
    g->addWidget(txtAsunto_, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Adjunto:"), datos), 3, 0);
    g->addWidget(txtAttach_, 3, 1);
    g->addWidget(cmdBrowse_, 3, 2);
    g->addWidget(cmdAbrir_, 3, 3);

    auto* mensaje = new QGroupBox(QStringLiteral("Mensaje"), this);
    auto* m = new QVBoxLayout(mensaje);
    m->addWidget(WebBrowser1_, 3);
    m->addWidget(txtMensaje_, 3);
    auto* fila = new QHBoxLayout;
    fila->addWidget(lblComen_);
    fila->addStretch();
    fila->addWidget(optArriba_);
    fila->addWidget(optAbajo_);
    m->addLayout(fila);
    m->addWidget(txtComen_, 1);

    auto* estado = new QGroupBox(QStringLiteral("Estado"), this);
    auto* e = new QHBoxLayout(estado);
    e->addWidget(lstStatus_, 1);
    e->addWidget(lblProgress_);
    lstStatus_->setMaximumHeight(44);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdSend_);
    botones->addWidget(cmdExit_);

    auto* v = new QVBoxLayout(this);
    v->addWidget(datos);
    v->addWidget(mensaje, 1);
    v->addWidget(estado);
    v->addLayout(botones);
    txtMensaje_->hide();
}

FrmEnviar& FrmEnviar::Predeterminada() {
    auto& p = Referencia();
    if (!p) p = new FrmEnviar();
    return *p;
}

bool FrmEnviar::HayPredeterminada() { return !Referencia().isNull(); }

QList<QWidget*> FrmEnviar::TxtFields() const { return {txtDe_, txtPara_, txtAsunto_, txtMensaje_}; }

QLineEdit* FrmEnviar::Campo(const QString& dataField) const {
    const QList<QWidget*> cajas{txtDe_, txtPara_, txtAsunto_, txtAttach_};
    const int i = Formulario().IndiceCampo(dataField, cajas);
    return i < 0 ? nullptr : static_cast<QLineEdit*>(cajas.at(i));
}

void FrmEnviar::Cargar() {
    if (cargada_) return;
    cargada_ = true;
    envio_.Cargar();
    if (envio_.MostrarAntes) {
        WebBrowser1_->show();
        WebBrowser1_->Navigate(envio_.ArchivoWeb);
    }
    AVentana();
}

void FrmEnviar::MostrarPagina(const QString& archivo) {
    Cargar();
    WebBrowser1_->show();
    WebBrowser1_->Navigate(archivo);
}

void FrmEnviar::Mostrar() {
    Cargar();
    AVentana();
    show();
    raise();
    activateWindow();
}

void FrmEnviar::Descargar() {
    envio_.EnvioManual = false;
    if (Referencia() == this) Referencia() = nullptr;
    hide();
    EliminarAlVolver(this);
}

void FrmEnviar::AModelo() {
    envio_.De = txtDe_->text();
    envio_.Para = txtPara_->text();
    envio_.Asunto = txtAsunto_->text();
    envio_.Mensaje = txtMensaje_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    envio_.Adjunto = txtAttach_->text();
    envio_.Comentario = txtComen_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    envio_.ComentarioArriba = optArriba_->isChecked();
}

void FrmEnviar::AVentana() {
    auto texto = [](QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")); };
    txtDe_->setText(envio_.De);
    txtPara_->setText(envio_.Para);
    txtAsunto_->setText(envio_.Asunto);
    if (texto(envio_.Mensaje) != txtMensaje_->toPlainText()) txtMensaje_->setPlainText(texto(envio_.Mensaje));
    txtAttach_->setText(envio_.Adjunto);
    if (texto(envio_.Comentario) != txtComen_->toPlainText()) txtComen_->setPlainText(texto(envio_.Comentario));
    (envio_.ComentarioArriba ? optArriba_ : optAbajo_)->setChecked(true);
    // Manual mode: the typed message, no browser and no comment.
    const bool manual = envio_.EnvioManual;
    WebBrowser1_->setVisible(!manual);
    txtMensaje_->setVisible(manual);
    for (QWidget* w : QList<QWidget*>{txtComen_, lblComen_, optArriba_, optAbajo_}) w->setVisible(!manual);
    lstStatus_->clear();
    lstStatus_->addItems(envio_.Estado);
    lblProgress_->setText(envio_.Progreso.isNull() ? QStringLiteral("%") : envio_.Progreso);
    cmdSend_->setEnabled(envio_.BotonEnviarHabilitado);
}

void FrmEnviar::cmdSend_Click() {
    // One send at a time: the window repaints while it waits.
    if (enviando_) return;
    QPointer<FrmEnviar> yo(this);
    AModelo();
    enviando_ = true;
    envio_.cmdSend_Click();
    if (!yo) return;
    enviando_ = false;
    AVentana();
}

void FrmEnviar::CmdConsultar_Click() {
    AModelo();
    ControlErrores h{QString()};
    h([&] { envio_.ConsultarDirecciones(); });
    AVentana();
}

void FrmEnviar::cmdBrowse_Click() {
    const std::optional<QStringList> r = ElegirArchivos ? ElegirArchivos(this) : std::nullopt;
    if (!r || r->isEmpty()) {
        // The chooser's cancel is told like the suite's dialog tells it.
        MostrarMensaje(QStringLiteral("Se ha seleccionado Cancelar."), EstiloCritico, QStringLiteral("Error"));
        return;
    }
    AModelo();
    for (const QString& f : *r) envio_.AgregarArchivosElegidos(f);
    AVentana();
}

void FrmEnviar::CmdAbrir_Click() { EnvioCorreo::AbrirAdjunto(txtAttach_->text(), true); }

void FrmEnviar::cmdExit_Click() { envio_.Salir(); }

void FrmEnviar::keyPressEvent(QKeyEvent* e) {
    // The keys reach here when no shortcut took them (the window not active).
    if (e->key() == Qt::Key_F2) {
        cmdSend_Click();
        return;
    }
    if (e->key() == Qt::Key_F5) {
        CmdConsultar_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmEnviar::closeEvent(QCloseEvent* e) {
    if (enviando_) {
        e->ignore();
        return;
    }
    envio_.EnvioManual = false;
    if (Referencia() == this) Referencia() = nullptr;
    QWidget::closeEvent(e);
}

void AbrirCorreoPagina(const QString& cuenta, const QString& archivo) {
    try {
        EnviarMail_Especial(FrmEnviar::Predeterminada(), cuenta, archivo);
    } catch (...) {
        RegistraError(ErrorDeExcepcion(std::current_exception()), std::nullopt, QStringLiteral("EnviarMail_Especial"));
    }
}

namespace {

// The mark of the mail windows a print to mail opens.
constexpr const char* kVentanaDeReporte = "ventanaDeReporte";

// Where a print's mail window opens: set off below and to the right of the
// lowest one still open, so that each copy of a voucher shows; the first
// where new windows open.
void UbicarVentanaDeReporte(FrmEnviar* f) {
    QWidget* ultima = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != f && w->isVisible() && w->property(kVentanaDeReporte).toBool() &&
            (!ultima || w->pos().y() > ultima->pos().y()))
            ultima = w;
    f->setProperty(kVentanaDeReporte, true);
    if (ultima) f->move(ultima->pos() + QPoint(32, 32));
}

}  // namespace

void InstalarCorreoReportes() {
    reporte::MotorReporte::Instancia().Correo = [](const QString& titulo, const QString& nombre, const QString& copia,
                                                   const reporte::MotorReporte::EscritorArchivo& escribir) {
        // Prints of the same second share a send folder: each gets a name
        // no earlier file there has.
        const QString carpeta = CarpetaEnvioCorreo(QDateTime::currentDateTime());
        const QString base = nombre.trimmed().isEmpty() ? QStringLiteral("Reporte") : nombre.trimmed();
        const QString archivo = NombreArchivoLibre(carpeta, base, QStringLiteral(".pdf"));
        escribir(archivo);
        // A window of its own: a mail being written in the shared window
        // keeps its boxes.
        auto* f = new FrmEnviar();
        f->setAttribute(Qt::WA_DeleteOnClose);
        // Each copy of a voucher gets a window of its own: its caption names
        // the copy, and none lies exactly over the one before.
        if (!copia.trimmed().isEmpty()) f->setWindowTitle(f->windowTitle() + QStringLiteral(" - ") + copia.trimmed());
        UbicarVentanaDeReporte(f);
        f->Cargar();
        EnvioCorreo& e = f->Envio();
        e.De = e.Cuenta_().UsuarioCorreo;
        e.EnvioManual = true;
        e.Asunto = titulo;
        e.Adjunto = archivo;
        f->Mostrar();
    };
}

}  // namespace lumbra
