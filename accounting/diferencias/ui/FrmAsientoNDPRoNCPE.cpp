/*
 * A modal dialog that lays out the twelve-line difference entry at design coordinates and mirrors
 * the AsientoNCPE model held in Asiento. Operator actions go to the model first: edited text to
 * EditarTexto, focus changes to TxtFields_GotFocus, TxtFields_LostFocus and TerminarEdicion,
 * advance keys to TeclaAvance, and toolbar buttons and their keys to UtilKor1_click. Each action
 * is followed by Refrescar, which copies the model's texts, enabled states, captions, totals,
 * colours and requested focus back onto the widgets. While Refrescar writes, refrescando_ is set,
 * so the change signals it causes are not taken as edits. When the model sets Oculto, the dialog
 * accepts.
 */
#include "accounting/diferencias/ui/FrmAsientoNDPRoNCPE.h"

#include "frame/ui/MarcoVentana.h"
#include "library/base/TeclasVB.h"
#include "library/base/clsUtilidades.h"
#include "library/ui/UtilidadesVentana.h"
#include "library/ui/VistaPreviaTeclas.h"
#include "library/ui/clsFormulario.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lumbra {

using namespace diferencias;

namespace {

// Twips of the design to pixels, at the form's scale: the design is
// enlarged as much as the form's font writes wider than the design's, and
// as its boxes (285 twips high) need to hold a line of it; never shrunk.
double escala = 1.0;
// Converts design twips with the file-wide escala, which Crear sets before its first use; every
// instance of the form shares it, so the form built last sets it.
int P(int twips) { return PixelesDiseno(twips, escala); }

const int kTopes[12] = {1125, 1425, 1665, 1905, 2145, 2385, 2625, 2865, 3105, 3345, 3585, 3825};

QLabel* Negrita(QLabel* l) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// The model's date chooser opens with this window as its parent.
FrmAsientoNDPRoNCPE::FrmAsientoNDPRoNCPE(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Asiento(ServiciosFormulario{{}, [this](QString& fecha) { return ElegirFecha(fecha, this); }, {}}) {
    setObjectName(QStringLiteral("FrmAsientoNDPRoNCPE"));
    setModal(true);
    // The suite's look first: the design is drawn at the scale of its font.
    PasoSilencioso([&] { FormatearFormulario(this); });
    Crear();
    PasoSilencioso([&] { AsignarIcono(this); });
    Refrescar();
    // The keys of the toolbar act wherever the focus is in the form (a box,
    // the check box, a list), and go through the same button event.
    new VistaPreviaTeclas(this, [this](QKeyEvent* e) {
        switch (e->key()) {
            case Qt::Key_F10: UtilKor1_click(QStringLiteral("GRABAR")); return true;
            case Qt::Key_F5: UtilKor1_click(QStringLiteral("CONSULTAR")); return true;
            case Qt::Key_F4: UtilKor1_click(QStringLiteral("CANCELAR")); return true;
            case Qt::Key_Escape: UtilKor1_click(QStringLiteral("CERRAR")); return true;
            default: return false;
        }
    });
}

void FrmAsientoNDPRoNCPE::Crear() {
    // The design's box height, 285, divided by 15 is 19. A line edit that needs 23 pixels gives 23
    // / 19 ≈ 1.21, and the larger of that and the font's scale is kept.
    escala = std::max(EscalaDiseno(this), QLineEdit(this).minimumSizeHint().height() / (285 / 15.0));
    setFixedSize(P(8700), P(6450));
    UtilKor1 = new QToolBar(this);
    UtilKor1->setObjectName(QStringLiteral("UtilKor1"));
    UtilKor1->setGeometry(0, 0, P(8700), P(855) - 14);
    // Keys of the toolbar: F10 saves, F5 looks the current box up, F4
    // cancels the entry, Esc closes.
    const std::pair<const char*, const char*> botones[] = {{"GRABAR", "Grabar [F10]"},
                                                           {"CONSULTAR", "Consultar [F5]"},
                                                           {"CANCELAR", "Cancelar [F4]"},
                                                           {"CERRAR", "Cerrar [Esc]"}};
    // Each action is named and filed by its key, so Boton finds it without regard to case, and the
    // handler receives the same key the function keys send.
    for (const auto& [clave, texto] : botones) {
        QAction* a = UtilKor1->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(clave));
        const QString k = QString::fromLatin1(clave);
        connect(a, &QAction::triggered, this, [this, k] { UtilKor1_click(k); });
        botones_.insert(k, a);
    }
    auto* enc = new QWidget(this);
    enc->setObjectName(QStringLiteral("FrmEnc"));
    enc->setGeometry(0, P(840), P(8685), P(4620));
    auto etiqueta = [&](const QString& t, int x, int y, int w = 1200, int h = 255) {
        auto* l = Negrita(new QLabel(t, enc));
        l->setGeometry(P(x), P(y), P(w), P(h));
        return l;
    };
    // The box is filed under its field name in upper case. Its DataField property keeps the name
    // as given ("Motivo" keeps its case), and that is the name Refrescar and eventFilter pass to
    // the model.
    auto caja = [&](const QString& campo, QWidget* padre, int x, int y, int w, int largo) {
        auto* c = new QLineEdit(padre);
        c->setObjectName(QStringLiteral("txtFields_") + campo);
        c->setProperty("DataField", campo);
        c->setMaxLength(largo);
        c->setGeometry(P(x), P(y), P(w), P(285));
        // The dialog filters the box's events, so eventFilter sees its focus changes and keys.
        c->installEventFilter(this);
        // Whatever the operator puts in a box (typed, pasted, dropped) passes
        // the form's rules; a refused text gives way to the form's own.
        connect(c, &QLineEdit::textEdited, this, [this, campo](const QString& t) {
            if (refrescando_) return;
            Asiento.EditarTexto(campo, t);
            Refrescar();
        });
        cajas_.insert(campo.toUpper(), c);
        return c;
    };
    etiqueta(QStringLiteral("T. Cpte..........:"), 135, 255);
    CmbTC = new QComboBox(enc);
    CmbTC->setObjectName(QStringLiteral("CmbTC"));
    CmbTC->setGeometry(P(1425), P(150), P(1935), P(315));
    etiqueta(QStringLiteral("Nº Cpte.......:"), 3435, 255);
    // The voucher's branch and number take digits only.
    caja(QStringLiteral("SUCURSAL"), enc, 4590, 180, 495, 4)->setProperty("Entero", true);
    caja(QStringLiteral("NUMERO"), enc, 5100, 180, 855, 8)->setProperty("Entero", true);
    caja(QStringLiteral("LETRA"), enc, 5955, 180, 255, 1);
    etiqueta(QStringLiteral("Fecha......:"), 6330, 225, 870);
    caja(QStringLiteral("FECHA"), enc, 7200, 180, 1365, 10)->setProperty("Tag", QStringLiteral("FECHA"));
    etiqueta(QStringLiteral("Concepto.......:"), 135, 555);
    caja(QStringLiteral("CONCEPTO"), enc, 1425, 450, 7140, 100);
    // The caption row of the lines: each caption over its column, at the
    // form's scale.
    auto* cab = new QLabel(enc);
    cab->setGeometry(P(75), P(825), P(8655), P(255));
    cab->setStyleSheet(QStringLiteral("background: rgb(192,255,255);"));
    // The captions are children of cab, which starts at 75, so x - 75 puts them over their boxes:
    // Cuenta at 150 sits at 75 inside cab, 150 on the form. Debe and Haber are centred.
    for (const auto& [texto, x, ancho] : {std::tuple{"Cuenta", 150, 1095}, std::tuple{"Detalle", 1350, 4695},
                                          std::tuple{"Debe", 6270, 1095}, std::tuple{"Haber", 7470, 1095}}) {
        auto* l = Negrita(new QLabel(QString::fromLatin1(texto), cab));
        l->setGeometry(P(x - 75), 0, P(ancho), P(255));
        if (x > 6000) l->setAlignment(Qt::AlignCenter);
    }
    for (int n = 1; n <= 12; ++n) {
        const QString k = QString::number(n);
        const int y = kTopes[n - 1];
        caja(k, enc, 150, y, 1095, 15)
            ->setProperty("Tag", n <= 2 ? QStringLiteral("MA_CUENTAS") : QStringLiteral("MA_CUENTAS1"));
        auto* l = new QLabel(QStringLiteral("..."), enc);
        l->setObjectName(QStringLiteral("lblFields_") + k);
        l->setProperty("DataField", k);
        l->setGeometry(P(n == 1 ? 1365 : 1350), P(y + 30), P(n == 1 ? 4815 : 4695), P(255));
        etiquetas_.insert(n, l);
        for (const auto& [lado, x] : {std::pair{QStringLiteral("D"), 6270}, std::pair{QStringLiteral("H"), 7470}}) {
            // The amount boxes are named n plus D or H ("1D" to "12H"), the names the lines'
            // amounts are read by.
            QLineEdit* c = caja(k + lado, enc, x, n == 10 && lado == QLatin1String("H") ? 3360 : y, 1095, 20);
            c->setAlignment(Qt::AlignRight);
            c->setProperty("Numerico", true);
        }
    }
    etiqueta(QStringLiteral("Totales:"), 5310, 4110, 855)->setAlignment(Qt::AlignRight);
    LblTotalDebe = new QLabel(enc);
    LblTotalDebe->setObjectName(QStringLiteral("LblTotalDebe"));
    LblTotalHaber = new QLabel(enc);
    LblTotalHaber->setObjectName(QStringLiteral("LblTotalHaber"));
    // Display only: the model writes the totals and Refrescar copies them here.
    for (auto [l, x] : {std::pair{LblTotalDebe, 6270}, std::pair{LblTotalHaber, 7470}}) {
        l->setGeometry(P(x), P(4110), P(1095), P(255));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setEnabled(false);
    }
    (new QLabel(QStringLiteral("Dif:"), enc))->setGeometry(P(5610), P(4365), P(720), P(225));
    lblDif = Negrita(new QLabel(enc));
    lblDif->setObjectName(QStringLiteral("lblDif"));
    lblDif->setGeometry(P(6225), P(4380), P(2325), P(225));
    lblDif->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkImprimir = new QCheckBox(QStringLiteral("Imprimir Testigo"), enc);
    chkImprimir->setObjectName(QStringLiteral("chkImprimir"));
    chkImprimir->setGeometry(P(150), P(4290), P(2025), P(255));
    chkImprimir->setChecked(true);

    // Hidden until the model's frmMotivoVisible shows it.
    frmMotivo = new QWidget(this);
    frmMotivo->setObjectName(QStringLiteral("frmMotivo"));
    frmMotivo->setGeometry(P(60), P(5505), P(8535), P(750));
    (new QLabel(QStringLiteral("Motivo:"), frmMotivo))->setGeometry(0, P(45), P(840), P(240));
    caja(QStringLiteral("Motivo"), frmMotivo, 675, 0, 720, 4)->setProperty("Tag", QStringLiteral("V_TA_MOTIVOCPRA"));
    lblMot = new QLabel(QStringLiteral("..."), frmMotivo);
    lblMot->setObjectName(QStringLiteral("lblMot"));
    lblMot->setGeometry(P(1485), P(60), P(6645), P(240));
    Negrita(new QLabel(QStringLiteral("Nuevo Estado"), frmMotivo))->setGeometry(0, P(390), P(1400), P(240));
    dpdEstadoNuevo = new QComboBox(frmMotivo);
    dpdEstadoNuevo->setObjectName(QStringLiteral("dpdEstadoNuevo"));
    dpdEstadoNuevo->setGeometry(P(1440), P(360), P(5160), P(315));
    dpdEstadoNuevo->addItems(ItemsEstadoAsiento());
    // No state is chosen, matching an index of -1. The handler is connected afterwards, so this
    // does not reach the model.
    dpdEstadoNuevo->setCurrentIndex(-1);
    // Keeps the selected index and its text in the model's form.
    connect(dpdEstadoNuevo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (refrescando_) return;
        Asiento.F.IndiceEstado = i;
        Asiento.F.ItemEstado = i >= 0 ? dpdEstadoNuevo->itemText(i) : QString();
    });
    frmMotivo->hide();
}

QAction* FrmAsientoNDPRoNCPE::Boton(const QString& clave) const { return botones_.value(clave.toUpper()); }

// Copies the model onto the widgets. refrescando_ stays set until every widget is written, so the
// combo box changes made here are not sent back as edits.
void FrmAsientoNDPRoNCPE::Refrescar() {
    refrescando_ = true;
    const AsientoNCPE& a = Asiento;
    setWindowTitle(a.Caption);
    for (auto it = cajas_.cbegin(); it != cajas_.cend(); ++it) {
        const QString campo = it.value()->property("DataField").toString();
        // Text is set only when it differs, because setText moves the cursor to the end and would
        // disturb the operator's typing.
        if (it.value()->text() != a.Texto(campo)) it.value()->setText(a.Texto(campo));
        it.value()->setEnabled(a.Habilitada(campo));
    }
    // Line 1's amounts: white on the side of the entry, grey otherwise.
    const bool ladoH = a.F.Lado.compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0;
    const bool ladoD = a.F.Lado.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0;
    Caja(QStringLiteral("1D"))
        ->setStyleSheet(ladoD ? QStringLiteral("background: #FFFFFF;") : QStringLiteral("background: #E0E0E0;"));
    Caja(QStringLiteral("1H"))
        ->setStyleSheet(ladoH ? QStringLiteral("background: #FFFFFF;") : QStringLiteral("background: #E0E0E0;"));
    for (int n = 1; n <= 12; ++n) etiquetas_.value(n)->setText(a.Etiqueta.value(QString::number(n)));
    lblMot->setText(a.lblMot);
    LblTotalDebe->setText(a.LblTotalDebe);
    LblTotalHaber->setText(a.LblTotalHaber);
    lblDif->setText(a.lblDif);
    lblDif->setStyleSheet(a.ColorDif == 1   ? QStringLiteral("color: rgb(255,0,0);")
                          : a.ColorDif == 2 ? QStringLiteral("color: rgb(0,0,255);")
                                            : QStringLiteral("color: rgb(0,0,0);"));
    if (QAction* g = Boton(QStringLiteral("GRABAR"))) g->setEnabled(a.EstadoBoton[2]);
    // The voucher-type list is rebuilt on each refresh with its first item selected, or with none
    // when the model gives no items.
    CmbTC->clear();
    CmbTC->addItems(a.ItemsTC);
    CmbTC->setCurrentIndex(a.ItemsTC.isEmpty() ? -1 : 0);
    CmbTC->setEnabled(a.CmbTCHabilitado);
    dpdEstadoNuevo->setCurrentIndex(a.F.IndiceEstado);
    frmMotivo->setVisible(a.frmMotivoVisible);
    refrescando_ = false;
    // Foco is cleared before the focus moves. Moving the focus can fire FocusOut on another box
    // and call Refrescar again, which would otherwise apply the same request twice. A leading "+"
    // focuses the named box and then moves on from it as Enter does.
    if (!a.Foco.isEmpty()) {
        const QString foco = Asiento.Foco;
        Asiento.Foco.clear();
        if (foco.startsWith(QLatin1Char('+'))) {
            if (QLineEdit* c = Caja(foco.mid(1))) {
                c->setFocus();
                Formulario().PasarFoco(TeclaEnter, c);
            }
        } else if (QLineEdit* c = Caja(foco)) {
            c->setFocus();
        }
    }
    if (a.Oculto && isVisible()) {
        Asiento.Oculto = false;
        // Hidden, not unloaded: the caller reads the results.
        accept();
    }
}

// Copies the check box into the model first, because the check box has no handler of its own. An
// exception from the model is reported under "UtilKor1_click", and the widgets are refreshed
// either way.
void FrmAsientoNDPRoNCPE::UtilKor1_click(const QString& clave) {
    Asiento.chkImprimir = chkImprimir->isChecked();
    try {
        Asiento.UtilKor1_click(clave);
    } catch (...) {
        Datos().ReportarError(ErrorDeExcepcion(std::current_exception()), EstiloErrorPorDefecto,
                              QStringLiteral("UtilKor1_click"));
    }
    Refrescar();
    // Oculto is reset before accept, so a later refresh does not accept again.
    if (Asiento.Oculto) {
        Asiento.Oculto = false;
        accept();
    }
}

void FrmAsientoNDPRoNCPE::closeEvent(QCloseEvent* e) {
    // The close box: nothing to save.
    Asiento.F.SqlTemp.clear();
    QDialog::closeEvent(e);
}

// Only line edits are handled here; events of other objects go to QDialog.
bool FrmAsientoNDPRoNCPE::eventFilter(QObject* o, QEvent* e) {
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja) return QDialog::eventFilter(o, e);
    const QString campo = caja->property("DataField").toString();
    switch (e->type()) {
        case QEvent::FocusIn:
            Asiento.TxtFields_GotFocus(campo);
            // The box in focus turns cyan, and its text is selected so the first key typed
            // replaces it.
            caja->setStyleSheet(QStringLiteral("background: rgb(0,255,255);"));
            caja->selectAll();
            break;
        case QEvent::FocusOut: {
            // A disabled box keeps the style it has.
            if (caja->isEnabled()) caja->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
            // Line 12 is balanced when the operator leaves the box for another
            // control of the form; a message box, another window or the form
            // closing takes the focus without leaving the box.
            const auto motivo = static_cast<QFocusEvent*>(e)->reason();
            const QWidget* nuevo = QApplication::focusWidget();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && nuevo &&
                nuevo->window() == this) {
                Asiento.TerminarEdicion(campo);
                Asiento.TxtFields_LostFocus(campo);
                Refrescar();
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Return and Enter both count as TeclaEnter.
            const int codigo = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? TeclaEnter : k->key();
            // An advance key is always consumed. The focus moves on only when the model accepts
            // the box; otherwise the box keeps the focus after the refresh.
            if (Formulario().EsTeclaAvance(codigo)) {
                if (Asiento.TeclaAvance(campo)) {
                    Refrescar();
                    Formulario().PasarFoco(codigo, caja);
                } else {
                    Refrescar();
                }
                return true;
            }
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isPrint()) {
                QChar c = t.at(0);
                // A printable key is swallowed when either filter refuses it. When a filter
                // changes the character, the changed one is inserted in its place and the whole
                // text goes to the model, and the original key is consumed. An unchanged character
                // falls through and reaches the model through textEdited.
                if (!Formulario().FiltrarTecla(caja, c) || !Asiento.FiltrarCaracter(campo, c)) return true;
                if (c != t.at(0)) {
                    caja->insert(QString(c));
                    Asiento.EditarTexto(campo, caja->text());
                    Refrescar();
                    return true;
                }
            }
            break;
        }
        default: break;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace lumbra
