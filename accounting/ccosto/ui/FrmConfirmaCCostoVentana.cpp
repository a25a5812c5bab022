#include "accounting/ccosto/ui/FrmConfirmaCCostoVentana.h"

#include "frame/ui/MarcoVentana.h"
#include "library/base/TeclasVB.h"
#include "library/ui/UtilidadesVentana.h"
#include "library/ui/VistaGrilla.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace lumbra {

namespace {

// Line height of the font the window was drawn with (8-point MS Sans Serif
// at 96 dots per inch): the window's twips grow with a larger font.
constexpr double kAltoFuenteDiseno = 13.0;

void Fondo(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, Qt::Alignment alineacion, const QColor& fondo, bool borde) {
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(alineacion | Qt::AlignVCenter);
    Fondo(l, fondo);
    if (borde) l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

FrmConfirmaCCostoVentana::FrmConfirmaCCostoVentana(FrmConfirmaCCosto& dialogo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      f_(dialogo) {
    setObjectName(QStringLiteral("FrmConfirmaCCosto"));
    setWindowTitle(FrmConfirmaCCosto::Titulo);
    setModal(true);
    // The suite's look first: the design's twips grow with its font.
    FormatearFormulario(this, 0);
    factor_ = std::max(1.0, QFontMetricsF(font()).height() * 96.0 / logicalDpiY() / kAltoFuenteDiseno);
    AsignarIcono(this);

    const QColor gris(192, 192, 192);
    const QColor amarillo(255, 255, 192);
    LblMensaje = Etiqueta(this, "LblMensaje", Qt::AlignHCenter, gris, false);
    Colocar(LblMensaje, -360, 3375, 7665, 375);
    LblTitulo = Etiqueta(this, "LblTitulo", Qt::AlignHCenter, gris, false);
    Colocar(LblTitulo, 15, 0, 7290, 375);
    lblCuenta = Etiqueta(this, "lblCuenta", Qt::AlignLeft, amarillo, true);
    Colocar(lblCuenta, 15, 375, 5685, 300);
    lblImporte = Etiqueta(this, "lblImporte", Qt::AlignRight, amarillo, true);
    Colocar(lblImporte, 5715, 375, 1545, 285);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(2);
    Colocar(Line1, 15, 690 - 15, 7275, 30);

    cboTablasDist = new QComboBox(this);
    cboTablasDist->setObjectName(QStringLiteral("cboTablasDist"));
    Colocar(cboTablasDist, 15, 705, 7290, 315);

    FgCCosto = new VistaGrilla(&f_.FgCCosto, this);
    FgCCosto->setObjectName(QStringLiteral("FgCCosto"));
    FgCCosto->setTabKeyNavigation(false);  // Tab leaves the grid
    FgCCosto->setSelectionMode(QAbstractItemView::SingleSelection);
    FgCCosto->SetPixelesPorTwip(logicalDpiX() * factor_ / 1440.0, logicalDpiY() * factor_ / 1440.0);
    Colocar(FgCCosto, 0, 1020, 7305, 2355);

    txtEdit2 = new QLineEdit(this);
    txtEdit2->setObjectName(QStringLiteral("txtEdit2"));
    txtEdit2->setFrame(false);
    txtEdit2->hide();
    Colocar(txtEdit2, 6360, 2400, 840, 285);

    CmdAceptar = Boton(this, "CmdAceptar", QStringLiteral("[F2]  Aceptar"));
    Colocar(CmdAceptar, 720, 3450, 1575, 255);
    cmdConsultar = Boton(this, "cmdConsultar", QStringLiteral("[F5]  Consultar"));
    Colocar(cmdConsultar, 2880, 3450, 1575, 255);
    CmdCancelar = Boton(this, "CmdCancelar", QStringLiteral("[ESC] Cancelar"));
    Colocar(CmdCancelar, 5010, 3450, 1575, 255);
    LblMensaje->lower();
    setFixedSize(PxX(7305), PxY(3765));
    setTabOrder(cboTablasDist, FgCCosto);
    setTabOrder(FgCCosto, CmdAceptar);
    setTabOrder(CmdAceptar, cmdConsultar);
    setTabOrder(cmdConsultar, CmdCancelar);

    // The grid's widths in this window's twips.
    f_.AnchoGrilla = 7380;
    f_.AnchoTexto = [this](const QString& t) {
        return int(
            std::lround(QFontMetricsF(FgCCosto->font()).horizontalAdvance(t) * 1440.0 / (logicalDpiX() * factor_)));
    };
    f_.AnchosColumnas();
    f_.AlOcultar = [this] { done(0); };
    f_.Desplazar = [this] { MantenerCeldaVisible(); };
    f_.EnviarTab = [this] { focusNextChild(); };
    f_.EnfocarEditor = [this] { RefrescarEditor(); };

    connect(CmdAceptar, &QPushButton::clicked, this, [this] {
        f_.cmdAceptar_Click();
        Refrescar();
    });
    connect(cmdConsultar, &QPushButton::clicked, this, [this] {
        f_.CmdConsultar_Click();
        Refrescar();
    });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { f_.CmdCancelar_Click(); });
    connect(cboTablasDist, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        f_.SeleccionarTablaDist(i);
        Refrescar();
    });
    connect(FgCCosto, &VistaGrilla::Click, this, [this] { f_.FgCCosto_Click(); });
    connect(FgCCosto, &VistaGrilla::EnterCell, this, [this] {
        // The grid moved while the editor was open: the cell left behind is
        // the editor's, which takes its text, or the move is undone.
        GrillaFlex& g = f_.FgCCosto;
        if (f_.txtEdit2.Visible && !comprobando_ && !devolviendoFoco_ &&
            (g.Row() != f_.FilaEditor() || g.Col() != f_.ColumnaEditor())) {
            const int fila = f_.FilaEditor(), columna = f_.ColumnaEditor();
            comprobando_ = true;
            const bool dejado = f_.FgCCosto_LeaveCell();
            comprobando_ = false;
            if (!dejado) {
                g.SetRow(fila);
                g.SetCol(columna);
                DevolverFocoAlEditor(false);
                return;
            }
        }
        f_.FgCCosto_EnterCell();
        RefrescarEditor();
    });
    connect(FgCCosto, &VistaGrilla::DblClick, this, [this] {
        f_.FgCCosto_DblClick();
        Refrescar();
    });
    connect(FgCCosto, &VistaGrilla::KeyDown, this, [this](int& codigo, int) {
        if (codigo != TeclaFin && codigo != TeclaInsertar && codigo != TeclaSuprimir) return;
        f_.FgCCosto_KeyDown(codigo);
        codigo = 0;
        Refrescar();
    });
    connect(FgCCosto, &VistaGrilla::KeyPress, this, [this](int& ascii) {
        if (ascii == 9 || ascii == 27) return;  // Tab and Esc belong to the dialog
        f_.FgCCosto_KeyPress(ascii);
        ascii = 0;
        Refrescar();
    });
    connect(txtEdit2, &QLineEdit::textEdited, this, [this](const QString& t) { f_.txtEdit2.Text = t; });

    // The form sees every key first (F2, F5).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    FgCCosto->viewport()->installEventFilter(this);

    Refrescar();
    FgCCosto->setFocus();
}

FrmConfirmaCCostoVentana::~FrmConfirmaCCostoVentana() {
    f_.AlOcultar = nullptr;
    f_.Desplazar = nullptr;
    f_.EnviarTab = nullptr;
    f_.EnfocarEditor = nullptr;
    f_.AnchoTexto = nullptr;
}

int FrmConfirmaCCostoVentana::PxX(int twips) const {
    return int(std::lround(twips * logicalDpiX() * factor_ / 1440.0));
}
int FrmConfirmaCCostoVentana::PxY(int twips) const {
    return int(std::lround(twips * logicalDpiY() * factor_ / 1440.0));
}

void FrmConfirmaCCostoVentana::Colocar(QWidget* w, int izquierda, int arriba, int ancho, int alto) {
    w->setGeometry(PxX(izquierda), PxY(arriba), std::max(PxX(ancho), 1), std::max(PxY(alto), 1));
}

void FrmConfirmaCCostoVentana::Refrescar() {
    LblTitulo->setText(f_.LblTitulo);
    lblCuenta->setText(f_.lblCuenta);
    lblImporte->setText(f_.lblImporte);
    LblMensaje->setText(f_.LblMensaje);
    RefrescarLista();
    RefrescarEditor();
}

void FrmConfirmaCCostoVentana::RefrescarLista() {
    QStringList actuales;
    for (int i = 0; i < cboTablasDist->count(); ++i) actuales << cboTablasDist->itemText(i);
    if (actuales != f_.cboTablasDist) {
        cboTablasDist->clear();
        cboTablasDist->addItems(f_.cboTablasDist);
    }
    if (cboTablasDist->currentIndex() != f_.cboTablasDistIndice) cboTablasDist->setCurrentIndex(f_.cboTablasDistIndice);
}

void FrmConfirmaCCostoVentana::RefrescarEditor() {
    const EditorCelda& e = f_.txtEdit2;
    const bool antes = sincronizando_;
    sincronizando_ = true;
    if (txtEdit2->text() != e.Text) txtEdit2->setText(e.Text);
    txtEdit2->setMaxLength(e.MaxLength > 0 ? e.MaxLength : 32767);
    QPalette p = txtEdit2->palette();
    p.setColor(QPalette::Base, AColorQt(e.BackColor));
    p.setColor(QPalette::Text, AColorQt(e.ForeColor));
    txtEdit2->setPalette(p);
    if (e.Visible) {
        LugarEditor();
        txtEdit2->show();
        txtEdit2->raise();
        txtEdit2->setCursorPosition(std::min<int>(e.SelStart, int(txtEdit2->text().size())));
        if (e.TieneFoco && !txtEdit2->hasFocus() && !antes) txtEdit2->setFocus(Qt::OtherFocusReason);
    } else if (txtEdit2->isVisible()) {
        // The editor is the window's keyboard even while another window (the
        // lookup list just gone) is still the active one: the grid takes it.
        const bool teniaFoco = focusWidget() == txtEdit2;
        txtEdit2->hide();
        if (teniaFoco || !focusWidget() || focusWidget() == this) FgCCosto->setFocus(Qt::OtherFocusReason);
    }
    sincronizando_ = antes;
}

void FrmConfirmaCCostoVentana::LugarEditor() {
    // Over the editor's own cell, wherever the current cell is.
    GrillaFlex& g = f_.FgCCosto;
    g.Publicar();
    const int fila = f_.FilaEditor();
    if (fila < g.FixedRows() || fila >= g.Rows()) return;
    const QModelIndex i = FgCCosto->model()->index(g.FilaModelo(fila), f_.ColumnaEditor());
    if (!i.isValid()) return;
    FgCCosto->scrollTo(i);
    const QRect celda =
        FgCCosto->visualRect(i).translated(FgCCosto->viewport()->geometry().topLeft() + FgCCosto->geometry().topLeft());
    txtEdit2->setGeometry(celda);
}

void FrmConfirmaCCostoVentana::MantenerCeldaVisible() {
    GrillaFlex& g = f_.FgCCosto;
    g.Publicar();
    if (g.Row() < g.FixedRows() || g.Row() >= g.Rows()) return;
    const QModelIndex i = FgCCosto->model()->index(g.FilaModelo(g.Row()), g.Col());
    if (i.isValid()) FgCCosto->scrollTo(i);
}

void FrmConfirmaCCostoVentana::reject() {
    // The close box and Esc press the cancel button.
    f_.CmdCancelar_Click();
    if (isVisible()) done(0);
}

bool FrmConfirmaCCostoVentana::TeclaEditor(QKeyEvent* e) {
    const int codigo = CodigoTeclaVB(e->key());
    if (codigo != 0 && f_.txtEdit2.Visible) {
        // Enter, Esc, Up and Down: checked, then the editor's keys.
        if (EsTeclaAvance(codigo)) {
            f_.txtEdit2.Text = txtEdit2->text();
            f_.txtEdit2_KeyDown(codigo);
            Refrescar();
            return true;
        }
    }
    const QString texto = e->text();
    if (texto.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const int ascii = texto.at(0).unicode();
    if (ascii < 32 && ascii != 13) return false;  // backspace and the like edit the text
    const int paso = f_.txtEdit2_KeyPress(ascii);
    if (paso == 0) return true;
    if (paso != ascii) {
        txtEdit2->insert(QString(QChar(paso)));
        f_.txtEdit2.Text = txtEdit2->text();
        return true;
    }
    return false;
}

void FrmConfirmaCCostoVentana::EditorPierdeFoco(QFocusEvent* e) {
    if (sincronizando_ || comprobando_ || devolviendoFoco_ || !f_.txtEdit2.Visible) return;
    // Another window or a pop-up takes the focus for a while: the editor is
    // still the dialog's focus and gets it back.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    QWidget* nuevo = QApplication::focusWidget();
    // A click on Accept checks the editor itself; a click on Cancel drops
    // it. Any other road away from the editor (Tab, Shift+Tab, a click on
    // another control) checks its text in its own cell now.
    if (e->reason() == Qt::MouseFocusReason && (nuevo == CmdAceptar || nuevo == CmdCancelar)) {
        f_.txtEdit2.Text = txtEdit2->text();
        f_.txtEdit2_LostFocus();
        RefrescarEditor();
        return;
    }
    f_.txtEdit2.Text = txtEdit2->text();
    // The refusal's message box takes the focus and gives it back: no check
    // runs again meanwhile.
    comprobando_ = true;
    const bool dejado = f_.DarFocoGrilla();
    comprobando_ = false;
    if (!dejado) DevolverFocoAlEditor(e->reason() == Qt::MouseFocusReason);
    sincronizando_ = true;
    Refrescar();
    sincronizando_ = false;
}

void FrmConfirmaCCostoVentana::GrillaTomaFoco(QFocusEvent* e) {
    // The grid's own focus with the editor still open (left for a button
    // without a check): its text goes into its own cell, or it is refused.
    if (sincronizando_ || comprobando_ || devolviendoFoco_ || !f_.txtEdit2.Visible) return;
    // The window coming back to the front is no move away from the editor.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    f_.txtEdit2.Text = txtEdit2->text();
    comprobando_ = true;
    const bool dejado = f_.FgCCosto_GotFocus();
    comprobando_ = false;
    if (!dejado) {
        DevolverFocoAlEditor(e->reason() == Qt::MouseFocusReason);
        return;
    }
    sincronizando_ = true;
    Refrescar();
    sincronizando_ = false;
}

void FrmConfirmaCCostoVentana::DevolverFocoAlEditor(bool porRaton) {
    // The refused value stays in the editor, which takes the focus back; the
    // click that left it does nothing. Its press is on its way to the grid
    // right now (the focus moves before the press is delivered); once it has
    // gone, the next click on the grid is a click again, even when the
    // release of the refused one never comes (it is lost while the message
    // box is up).
    retenerEditor_ = porRaton;
    devolviendoFoco_ = true;
    QTimer::singleShot(0, this, [this] {
        retenerEditor_ = false;
        devolviendoFoco_ = false;
        if (f_.txtEdit2.Visible) {
            f_.txtEdit2_GotFocus();
            RefrescarEditor();
            txtEdit2->setFocus(Qt::OtherFocusReason);
        }
    });
}

bool FrmConfirmaCCostoVentana::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evento);
            const int codigo = CodigoTeclaVB(k->key());
            if (codigo == TeclaF2 || codigo == TeclaF5) {
                QPointer<FrmConfirmaCCostoVentana> yo(this);
                f_.txtEdit2.Text = txtEdit2->text();
                f_.Form_KeyDown(codigo);
                if (yo && isVisible()) Refrescar();
                return true;
            }
            if (objeto == txtEdit2) return TeclaEditor(k);
            break;
        }
        case QEvent::FocusIn:
            if (objeto == txtEdit2 && !sincronizando_ && f_.txtEdit2.Visible && !f_.txtEdit2.TieneFoco) {
                f_.txtEdit2_GotFocus();
                RefrescarEditor();
            }
            if (objeto == FgCCosto) GrillaTomaFoco(static_cast<QFocusEvent*>(evento));
            break;
        case QEvent::FocusOut:
            if (objeto == txtEdit2) EditorPierdeFoco(static_cast<QFocusEvent*>(evento));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (objeto != FgCCosto->viewport()) break;
            if (retenerEditor_) {
                soltarRetenido_ = true;
                return true;
            }
            soltarRetenido_ = false;  // a new click: the refused one's release was lost
            break;
        case QEvent::MouseButtonRelease:
            if (objeto == FgCCosto->viewport() && soltarRetenido_) {
                soltarRetenido_ = false;
                return true;
            }
            break;
        default: break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void InstalarDialogoConfirmaCCosto() {
    EstablecerMostrarConfirmaCCosto([](FrmConfirmaCCosto& f) {
        FrmConfirmaCCostoVentana ventana(f, QApplication::activeWindow());
        ventana.exec();
    });
}

}  // namespace lumbra
