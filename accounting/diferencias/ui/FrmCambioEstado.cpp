/*
 * Builds and runs the change-of-state dialog for one difference: bold labels for the voucher, its
 * origin and the previous state, a combo of new states, and a reason row shown only for the states
 * MotivoVisible accepts. The caller fills Datos, calls Cargar, then runs exec. Cargar shows the
 * labels, preselects a state and resets Datos.OK. The reason code is checked against the database
 * when Enter is pressed, after a lookup, and again on Aceptar. Aceptar writes the change through
 * GrabarCambioEstado and sets Datos.OK to true, which is the caller's only sign that something
 * changed.
 */
#include "accounting/diferencias/ui/FrmCambioEstado.h"

#include "frame/RegistraError.h"
#include "library/base/TeclasVB.h"
#include "library/consulta/clsConsulta.h"
#include "library/datos/clsDatos.h"
#include "library/ui/clsFormulario.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lumbra {

using namespace diferencias;

// Builds every control once and reads nothing from Datos, so the labels stay empty until Cargar
// runs.
frmCambioEstado::frmCambioEstado(QWidget* padre)
    : QDialog(padre, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCambioEstado"));
    setWindowTitle(QStringLiteral("Cambio de Estado"));
    setModal(true);
    auto* g = new QGridLayout(this);
    auto negrita = [](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblCpte = negrita(new QLabel(this));
    lblCpte->setObjectName(QStringLiteral("lblCpte"));
    lblCpteOrigen = negrita(new QLabel(this));
    lblCpteOrigen->setObjectName(QStringLiteral("lblCpteOrigen"));
    lblEstado = negrita(new QLabel(this));
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    dpdEstadoNuevo = new QComboBox(this);
    dpdEstadoNuevo->setObjectName(QStringLiteral("dpdEstadoNuevo"));
    dpdEstadoNuevo->addItems(ItemsEstadoNuevo());
    g->addWidget(new QLabel(QStringLiteral("Comprobante:"), this), 0, 0);
    g->addWidget(lblCpte, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Cpte Origen:"), this), 1, 0);
    g->addWidget(lblCpteOrigen, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Estado Anterior:"), this), 2, 0);
    g->addWidget(lblEstado, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Nuevo Estado"), this), 3, 0);
    g->addWidget(dpdEstadoNuevo, 3, 1);

    // The reason row starts hidden; dpdEstadoNuevo_Click shows it only for the states
    // MotivoVisible accepts.
    frmMotivo = new QWidget(this);
    frmMotivo->setObjectName(QStringLiteral("frmMotivo"));
    auto* m = new QHBoxLayout(frmMotivo);
    m->setContentsMargins(0, 0, 0, 0);
    TxtFields = new QLineEdit(frmMotivo);
    TxtFields->setObjectName(QStringLiteral("TxtFields"));
    // The Tag names the same view that CmdConsultar_Click opens for the lookup.
    TxtFields->setProperty("DataField", QStringLiteral("IDMOTIVO"));
    TxtFields->setProperty("Tag", QStringLiteral("V_TA_MOTIVOCPRA"));
    TxtFields->setMaxLength(4);
    TxtFields->setFixedWidth(60);
    // Filtered by eventFilter so that Enter in this box runs the reason check.
    TxtFields->installEventFilter(this);
    cmdConsultar = new QToolButton(frmMotivo);
    cmdConsultar->setObjectName(QStringLiteral("cmdConsultar"));
    cmdConsultar->setText(QStringLiteral("..."));
    cmdConsultar->setToolTip(QStringLiteral("Consultar"));
    lblMot = new QLabel(QStringLiteral("..."), frmMotivo);
    lblMot->setObjectName(QStringLiteral("lblMot"));
    m->addWidget(new QLabel(QStringLiteral("Motivo:"), frmMotivo));
    m->addWidget(TxtFields);
    m->addWidget(cmdConsultar);
    m->addWidget(lblMot, 1);
    g->addWidget(frmMotivo, 4, 0, 1, 2);
    frmMotivo->hide();

    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(cmdAceptar);
    b->addWidget(cmdCancelar);
    g->addLayout(b, 5, 0, 1, 2);

    // Every change of the selected state shows or hides the reason row at once.
    connect(dpdEstadoNuevo, &QComboBox::currentIndexChanged, this, [this] { dpdEstadoNuevo_Click(); });
    connect(cmdConsultar, &QToolButton::clicked, this, [this] { CmdConsultar_Click(); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    // The reason box holds what it shows, as every box of the program.
    Formulario().PrepararCajas(this);
}

// Must run after the caller has filled Datos and before exec.
void frmCambioEstado::Cargar() {
    lblCpte->setText(EtiquetaComprobante(Datos));
    lblCpteOrigen->setText(EtiquetaOrigen(Datos));
    lblEstado->setText(Datos.EstadoAnterior);
    dpdEstadoNuevo->setCurrentIndex(IndicePreseleccion(Datos.EstadoAnterior));
    // setCurrentIndex emits no change signal when the preselected index is already current, so the
    // row's visibility is set by this explicit call.
    dpdEstadoNuevo_Click();
    // OK stays false unless CmdAceptar_Click completes; the caller reads it after exec to decide
    // whether to reload its list.
    Datos.OK = false;
}

void frmCambioEstado::dpdEstadoNuevo_Click() { frmMotivo->setVisible(MotivoVisible(dpdEstadoNuevo->currentText())); }

void frmCambioEstado::TxtFields_KeyDown(int KeyCode) {
    // The result is dropped here: Enter only shows the description or empties the box, and the
    // decision to save is taken again in CmdAceptar_Click.
    if (KeyCode == TeclaEnter) ComprobarMotivo();
}

bool frmCambioEstado::ComprobarMotivo() {
    // An empty box passes, so the reason may be left blank; lblMot then keeps whatever it showed
    // before.
    if (TxtFields->text().trimmed().isEmpty()) return true;
    // A database error while the reason is looked up goes to the operator
    // through the system's error message (retry runs the look-up again); the
    // reason stays unchecked and the dialog goes on.
    std::optional<QString> d;
    // hecho turns true only when the call inside ControlErrores returns normally, which tells a
    // database error apart from a code that names no reason.
    bool hecho = false;
    ControlErrores h(QStringLiteral("TxtFields_KeyDown"));
    h([&] {
        d = ValidarMotivo(lumbra::Datos(), TxtFields->text(),
                          [](const QString& t, const QString& titulo) { MostrarMensaje(t, 64, titulo); });
        hecho = true;
    });
    if (!hecho) {
        lblMot->setText(QStringLiteral("..."));
        return false;
    }
    // A value means the code names a reason, and that value is the description shown beside the
    // box.
    if (d) {
        lblMot->setText(*d);
        return true;
    }
    // No value means the code is unknown: the box is emptied so that the operator types another.
    lblMot->setText(QStringLiteral("..."));
    TxtFields->clear();
    return false;
}

void frmCambioEstado::CmdConsultar_Click() {
    clsConsulta& c = Consulta();
    // The key column the lookup hands back in Resultado.
    c.CampoClave = QStringLiteral("IdMotivoCpra");
    try {
        c.Mostrar(QStringLiteral("V_TA_MOTIVOCPRA"), nullptr, QString(), QString(), kFiltroMotivoNCPE);
    } catch (const ErrorLibreria& e) {
        RegistraError(e, std::nullopt, QStringLiteral("CmdConsultar_Click"));
        return;
    }
    // The picked code is trimmed and then checked as if it had been typed and confirmed with
    // Enter; an empty pick empties the box, which ComprobarMotivo lets pass.
    TxtFields->setText(c.Resultado.trimmed());
    TxtFields_KeyDown(13);
}

void frmCambioEstado::CmdAceptar_Click() {
    // A reason typed but not confirmed with Enter is looked up now: a code
    // that names no reason is never stored, and the dialog stays for another.
    if (MotivoVisible(dpdEstadoNuevo->currentText()) && !ComprobarMotivo()) return;
    // Reached only when no reason is required, or when the box is empty or holds a known reason;
    // the new state is passed as the combo's text.
    GrabarCambioEstado(lumbra::Datos(), Datos, dpdEstadoNuevo->currentText(), TxtFields->text());
    Datos.OK = true;
    accept();
}

// reject leaves Datos.OK false, so the caller does not reload.
void frmCambioEstado::CmdCancelar_Click() { reject(); }

bool frmCambioEstado::eventFilter(QObject* o, QEvent* e) {
    if (o == TxtFields && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter is consumed so that it only checks the reason and never reaches the dialog, where
        // it would press an autoDefault button such as Aceptar.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            TxtFields_KeyDown(13);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace lumbra
