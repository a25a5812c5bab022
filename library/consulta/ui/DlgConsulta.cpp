/*
 * A modal dialog shows a ModeloConsulta through a FiltroConsulta and reports the operator's choice
 * as a RespuestaConsulta. Typing in the search box narrows the rows and keeps the first visible
 * row current. An event filter on both the box and the table handles Enter, Esc, marking keys,
 * list movement and typing from the table. Column widths come from the request's twip widths or,
 * when none are given, from the contents. InstalarDialogoConsulta makes this dialog the presenter
 * of every lookup and also routes clsDatos lookups through it.
 */
#include "library/consulta/ui/DlgConsulta.h"

#include "library/ui/clsFormulario.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace lumbra {

namespace {
// Widths of the width file are twips: 1440 to the inch, at the screen's
// logical resolution.
int APixeles(double twips, double dpi) { return int(twips * dpi / 1440.0 + 0.5); }
}  // namespace

DlgConsulta::DlgConsulta(const PeticionConsulta& peticion, ModeloConsulta& modelo, QWidget* parent)
    : QDialog(parent), peticion_(peticion), modelo_(modelo) {
    setWindowTitle(peticion.Titulo);
    setModal(true);

    buscar_ = new QLineEdit(this);
    buscar_->setObjectName(QStringLiteral("txtBuscar"));
    buscar_->setPlaceholderText(tr("Escriba para buscar"));
    buscar_->setClearButtonEnabled(true);
    auto* etiqueta = new QLabel(tr("&Buscar:"), this);
    etiqueta->setBuddy(buscar_);

    filtro_ = new FiltroConsulta(this);
    filtro_->setSourceModel(&modelo_);

    tabla_ = new QTableView(this);
    tabla_->setObjectName(QStringLiteral("lstConsulta"));
    tabla_->setModel(filtro_);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setAlternatingRowColors(true);
    tabla_->setSortingEnabled(true);
    // Column -1 leaves the rows in model order, which is the statement's ORDER BY, until a header
    // is clicked.
    tabla_->sortByColumn(-1, Qt::AscendingOrder);  // the statement's own order
    tabla_->verticalHeader()->setVisible(false);
    tabla_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tabla_->horizontalHeader()->setStretchLastSection(true);
    tabla_->horizontalHeader()->setResizeContentsPrecision(200);
    tabla_->setWordWrap(false);

    cuenta_ = new QLabel(this);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(tr("&Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(tr("&Cancelar"));
    for (auto* b : botones->buttons()) {
        if (auto* pb = qobject_cast<QPushButton*>(b)) {
            pb->setAutoDefault(false);
            // With no default button, Enter is handled only by the event filter, which calls
            // Elegir once.
            pb->setDefault(false);
        }
    }
    connect(botones, &QDialogButtonBox::accepted, this, &DlgConsulta::Elegir);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fila = new QHBoxLayout;
    fila->addWidget(etiqueta);
    fila->addWidget(buscar_, 1);
    auto* pie = new QHBoxLayout;
    pie->addWidget(cuenta_, 1);
    pie->addWidget(botones);
    auto* l = new QVBoxLayout(this);
    l->addLayout(fila);
    l->addWidget(tabla_, 1);
    l->addLayout(pie);

    connect(buscar_, &QLineEdit::textChanged, this, &DlgConsulta::Narrow);
    connect(tabla_, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        if (modelo_.Marcable())
            AlternarActual();
        else
            Elegir();
    });
    buscar_->installEventFilter(this);
    tabla_->installEventFilter(this);

    AplicarAnchos(peticion.Anchos);
    int ancho = 0;
    for (int c = 0; c < modelo_.Columnas(); ++c) ancho += tabla_->columnWidth(c);
    // The window is sized to the columns plus a margin, kept between 420 and 1100 pixels wide.
    resize(qBound(420, ancho + 60, 1100), 480);

    // Starting with the first row current means an immediate Enter chooses it.
    if (filtro_->rowCount() > 0) tabla_->setCurrentIndex(filtro_->index(0, 0));
    MostrarCuenta();
    // The search box holds what it shows: a code pasted with its line end
    // searches the code.
    Formulario().PrepararCajas(this);
    buscar_->setFocus();
}

void DlgConsulta::AplicarAnchos(const std::vector<double>& anchos) {
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    bool alguno = false;
    for (int c = 0; c < modelo_.Columnas(); ++c) {
        const double w = c < int(anchos.size()) ? anchos[size_t(c)] : 0.0;
        if (w > 0) {
            // Only positive widths are applied, with at least 20 pixels. Columns without a width
            // keep the view's default.
            tabla_->setColumnWidth(c, qMax(20, APixeles(w, dpi)));
            alguno = true;
        }
    }
    if (!alguno) {
        // When the request gives no usable width at all, each column is fitted to its contents
        // plus 12 pixels, kept between 40 and 420.
        tabla_->resizeColumnsToContents();
        for (int c = 0; c < modelo_.Columnas(); ++c)
            tabla_->setColumnWidth(c, qBound(40, tabla_->columnWidth(c) + 12, 420));
    }
}

int DlgConsulta::FilaActual() const {
    const QModelIndex i = tabla_->currentIndex();
    if (!i.isValid()) return -1;
    // The view row is translated through the proxy, because a narrowed or sorted list differs from
    // the model.
    return filtro_->FilaOrigen(i.row());
}

void DlgConsulta::Narrow(const QString& texto) {
    filtro_->SetTexto(texto);
    // After every change of text the first remaining row becomes current, and with no rows nothing
    // is current, so Enter then leaves the list open.
    if (filtro_->rowCount() > 0)
        tabla_->setCurrentIndex(filtro_->index(0, 0));
    else
        tabla_->setCurrentIndex(QModelIndex());
    MostrarCuenta();
}

void DlgConsulta::MostrarCuenta() {
    QString t = tr("%1 de %2").arg(filtro_->rowCount()).arg(modelo_.Filas());
    if (modelo_.Marcable()) t += tr(" - %1 marcados").arg(modelo_.FilasMarcadas().size());
    cuenta_->setText(t);
}

void DlgConsulta::AlternarActual() {
    const int f = FilaActual();
    if (f < 0) return;
    modelo_.AlternarMarca(f);
    MostrarCuenta();
}

void DlgConsulta::Elegir() {
    RespuestaConsulta r;
    r.Aceptada = true;
    if (modelo_.Marcable()) {
        r.Filas = modelo_.FilasMarcadas();
        // When nothing is marked, the current row counts as the choice, so Enter on a row still
        // chooses it. With no current row the answer is accepted with no rows.
        if (r.Filas.empty() && FilaActual() >= 0) r.Filas.push_back(FilaActual());
    } else {
        const int f = FilaActual();
        if (f < 0) return;  // nothing to choose: the list stays open
        r.Filas.push_back(f);
    }
    respuesta_ = r;
    accept();
}

bool DlgConsulta::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    // Insert and Ctrl+Space mark from either widget. Plain Space marks only in the table, so a
    // blank can still be typed in the search box.
    const bool marcar = modelo_.Marcable() && (k->key() == Qt::Key_Insert ||
                                               (k->key() == Qt::Key_Space && (k->modifiers() & Qt::ControlModifier)) ||
                                               (k->key() == Qt::Key_Space && objeto == tabla_));
    if (marcar) {
        AlternarActual();
        return true;
    }
    switch (k->key()) {
        case Qt::Key_Return:
        // Enter and Esc are taken from both widgets, so the line edit or the table never acts on
        // them itself.
        case Qt::Key_Enter: Elegir(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
    }
    if (objeto == buscar_) {
        switch (k->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                // Moving through the list does not leave the search box.
                QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text());
                // A copy is sent, so the table moves its current row while the search box keeps
                // the focus.
                QApplication::sendEvent(tabla_, &copia);
                return true;
            }
            default: break;
        }
    } else if (objeto == tabla_) {
        // Typing in the table goes on in the search box.
        const QString t = k->text();
        // Printable keys without Ctrl or Alt are moved into the search box, which narrows the list
        // as if the operator had typed there.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            buscar_->setFocus();
            buscar_->insert(t);
            return true;
        }
        if (k->key() == Qt::Key_Backspace) {
            buscar_->setFocus();
            buscar_->backspace();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void InstalarDialogoConsulta() {
    clsConsulta::EstablecerPresentador([](const PeticionConsulta& p, ModeloConsulta& m) {
        // The dialog is parented to the active window so that it is modal over it. Any result
        // other than Accepted gives a default answer, which is not accepted.
        DlgConsulta dlg(p, m, QApplication::activeWindow());
        if (dlg.exec() != QDialog::Accepted) return RespuestaConsulta{};
        return dlg.Respuesta();
    });
    // Installing the dialog also routes clsDatos lookups through the lookup object, so a single
    // call sets up both paths.
    InstalarMostrarConsulta();
}

}  // namespace lumbra
