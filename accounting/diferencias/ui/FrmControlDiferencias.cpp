/*
 * Runs the pending-differences window: filter boxes, a check list of states, the load and exit
 * buttons, and a browser that shows an HTML list page written to a working folder by
 * clsCtrlDiff_HTM. One shared window is reached through Predeterminada, and Cargar runs its setup
 * once. CmdActualizar_Click reads the filters, writes the page and navigates to it. A click on a
 * link of that page passes through the browser's before-navigate hook to
 * wbExplorer_BeforeNavigate2, which opens the change-of-state dialog, the entry modifier or
 * another window, and the list is rebuilt after a change. Closing runs Form_Unload once: it closes
 * the related detail windows, clears the shared instance and calls FinPrograma.
 */
#include "accounting/diferencias/ui/FrmControlDiferencias.h"

#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/diferencias/DiferenciaPendiente.h"
#include "accounting/diferencias/ui/FrmAsientoNDPRoNCPE.h"
#include "accounting/diferencias/ui/FrmCambioEstado.h"
#include "frame/AccesoLog.h"
#include "frame/ConectarBase.h"
#include "frame/ConexionVentana.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/BombeoEventos.h"
#include "library/base/EstadoProceso.h"
#include "library/base/TeclasVB.h"
#include "library/base/clsUtilidades.h"
#include "library/consulta/clsConsulta.h"
#include "library/navegador/Navegador.h"
#include "library/reporte/Motor.h"
#include "library/ui/UtilidadesVentana.h"
#include "library/ui/VistaPreviaTeclas.h"
#include "library/ui/clsFormulario.h"
#include "pages/ui/FrmControlDiferenciasCBTECTABLE.h"
#include "pages/ui/FrmControlDiferenciasCBTEDetalle.h"
#include "pages/ui/FrmControlDiferenciasPopUp.h"
#include "pages/ui/FrmControlDiferenciasRECIBODetalle.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lumbra {

using namespace diferencias;

namespace {

// A QPointer, so it turns null by itself when the window is destroyed, and Predeterminada then
// builds a new one.
QPointer<frmControlDiferencias>& Instancia() {
    static QPointer<frmControlDiferencias> p;
    return p;
}

// The message style passed to MostrarMensaje for this window's notices.
constexpr int kInformacion = 64;

}  // namespace

// Called at the end of Form_Unload; by default it quits the application, and an empty function
// skips that step.
std::function<void()> frmControlDiferencias::FinPrograma = [] { QCoreApplication::quit(); };

namespace {
// Runs during static initialisation, after FinPrograma, which is defined earlier in this file and
// is therefore already set; the bool exists only so that the registration call runs.
[[maybe_unused]] const bool kEstadoFinDiferencias =
    RegistrarEstado(QStringLiteral("fin del control de diferencias"), frmControlDiferencias::FinPrograma);
}  // namespace
// The printer, copies and file the operator picks go to the report object.
std::function<bool(QWidget*)> frmControlDiferencias::DialogoImpresion = [](QWidget* padre) {
    // Returns whether the operator accepted; ImprimirAsientos treats an empty DialogoImpresion as
    // accepted and prints without asking.
    reporte::clsDialogoImpresion d;
    d.Mostrar(padre);
    return d.Aceptado();
};

// Only builds the controls; filters, paths and the page are set up later, by Cargar.
frmControlDiferencias::frmControlDiferencias(QWidget* padre) : QMainWindow(padre) {
    setObjectName(QStringLiteral("frmControlDiferencias"));
    setWindowTitle(ObtenerTitulo());
    CrearControles();
}

frmControlDiferencias::~frmControlDiferencias() = default;

// Creates the window with no parent on first use, or again after the previous one was destroyed;
// it does not call Cargar, so the caller must.
frmControlDiferencias& frmControlDiferencias::Predeterminada() {
    if (!Instancia()) Instancia() = new frmControlDiferencias;
    return *Instancia();
}
bool frmControlDiferencias::HayPredeterminada() { return !Instancia().isNull(); }

void frmControlDiferencias::CrearControles() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(2, 2, 2, 2);
    frmEncabezado = new QGroupBox(QStringLiteral("Filtros"), central);
    frmEncabezado->setObjectName(QStringLiteral("frmEncabezado"));
    auto* g = new QGridLayout(frmEncabezado);
    const auto& cajas = CajasFiltro();
    // One box per entry of CajasFiltro, in that order; the layout below addresses txtFields[0] to
    // txtFields[8], so nine entries are needed. DataField is what Caja searches by, and Tag is
    // what ConsultarCampo looks up.
    for (int i = 0; i < int(cajas.size()); ++i) {
        auto* c = new QLineEdit(frmEncabezado);
        c->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        c->setProperty("DataField", QString::fromLatin1(cajas[i].Campo));
        c->setProperty("Tag", QString::fromLatin1(cajas[i].Tag));
        c->setMaxLength(cajas[i].Largo);
        c->installEventFilter(this);
        txtFields.push_back(c);
    }
    auto etiqueta = [&](const char* t) { return new QLabel(QString::fromLatin1(t), frmEncabezado); };
    // Dates and accounts in two rows, name and origin voucher in a third.
    g->addWidget(etiqueta("Fecha"), 0, 0);
    g->addWidget(txtFields[0], 0, 1);
    g->addWidget(etiqueta("Hasta:"), 0, 2);
    g->addWidget(txtFields[1], 0, 3);
    g->addWidget(etiqueta("Cuenta:"), 1, 0);
    g->addWidget(txtFields[2], 1, 1);
    g->addWidget(etiqueta("Hasta:"), 1, 2);
    g->addWidget(txtFields[3], 1, 3);
    g->addWidget(etiqueta("Nombre:"), 2, 0);
    g->addWidget(txtFields[4], 2, 1, 1, 3);
    g->addWidget(etiqueta("TC Origen"), 3, 0);
    g->addWidget(txtFields[5], 3, 1);
    g->addWidget(etiqueta("Cpte"), 3, 2);
    auto* cpte = new QHBoxLayout;
    cpte->addWidget(txtFields[6]);
    cpte->addWidget(txtFields[7]);
    cpte->addWidget(txtFields[8]);
    txtFields[6]->setMaximumWidth(60);
    txtFields[8]->setMaximumWidth(40);
    g->addLayout(cpte, 3, 3);
    g->addWidget(etiqueta("Estados:"), 0, 4);
    lstEstados = new QListWidget(frmEncabezado);
    lstEstados->setObjectName(QStringLiteral("lstEstados"));
    for (const QString& item : ItemsListaEstados()) {
        auto* it = new QListWidgetItem(item, lstEstados);
        // Every state starts unchecked; CmdActualizar_Click checks them all when the operator has
        // checked none.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // Each item runs on in blanks to its state code, which is not for the
    // eye: the list shows its captions, without a horizontal scroll bar.
    lstEstados->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstEstados->setTextElideMode(Qt::ElideNone);
    lstEstados->setMaximumHeight(100);
    g->addWidget(lstEstados, 0, 5, 4, 1);
    g->setColumnStretch(5, 1);
    CmdActualizar = new QPushButton(QStringLiteral("[F9] Cargar"), frmEncabezado);
    CmdActualizar->setObjectName(QStringLiteral("CmdActualizar"));
    CmdActualizar->setToolTip(QStringLiteral("[F9] Cargar"));
    CmdActualizar->setProperty("Tag", QStringLiteral("1088"));
    cmdClose = new QPushButton(QStringLiteral("[Esc] Salir"), frmEncabezado);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("[Esc] Cerrar"));
    cmdClose->setProperty("Tag", QStringLiteral("1088"));
    // The state list takes the width the filters leave up to the buttons
    // (their gaps are set with the window's font, in MedirFiltros).
    filtros_ = g;
    botones_ = new QHBoxLayout;
    botones_->addWidget(CmdActualizar);
    botones_->addWidget(cmdClose);
    g->addLayout(botones_, 0, 6);
    v->addWidget(frmEncabezado);

    wbExplorer = new Navegador(central);
    wbExplorer->setObjectName(QStringLiteral("wbExplorer"));
    wbExplorer->EstablecerAntesDeNavegar([this](const Navegador::Navegacion& n, bool& cancelar) {
        // Only a click on a link of our own list page may make the window act.
        const VinculoLista l = LeerVinculoLista(n.Url);
        // Any navigation that is not such a click goes through only when its link reads as Seguir;
        // an action link is cancelled and does nothing.
        if (!n.ClicEnPaginaPropia) {
            if (l.Accion != AccionLista::Seguir) cancelar = true;
            return;
        }
        if (l.Accion == AccionLista::Seguir) {
            cancelar = wbExplorer_BeforeNavigate2(n.Url);
            return;
        }
        // One click, one action: a link of the list followed while an action
        // of the list runs (its form open), or whose click came before that
        // action ended (the second click of a double click, which the page
        // hands on once the form has closed), opens nothing.
        if (accionEnCurso_ || wbExplorer->EntradasOperador() == entradasTrasAccion_) {
            cancelar = true;
            return;
        }
        // A guard that marks the action as running and, on every way out of this block, clears the
        // mark and records the browser's EntradasOperador value. If that value read 7 when the
        // last action ended and still reads 7 when a click arrives, the click is refused; at 8 it
        // acts.
        struct Accion {
            frmControlDiferencias& v;
            explicit Accion(frmControlDiferencias& ventana) : v(ventana) { v.accionEnCurso_ = true; }
            ~Accion() {
                v.accionEnCurso_ = false;
                v.entradasTrasAccion_ = v.wbExplorer->EntradasOperador();
            }
        } accion(*this);
        cancelar = wbExplorer_BeforeNavigate2(n.Url);
    });
    v->addWidget(wbExplorer, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    connect(CmdActualizar, &QPushButton::clicked, this, [this] { CmdActualizar_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // The window sees its keys before its controls, wherever the focus is:
    // a filter box, the state list, a button or the list page.
    new VistaPreviaTeclas(this, [this](QKeyEvent* k) {
        // Only F5, F9 and Esc are mapped; they are consumed and sent to Form_KeyDown, while every
        // other key returns false and reaches the focused control.
        const int codigo = k->key() == Qt::Key_F5       ? TeclaF5
                           : k->key() == Qt::Key_F9     ? TeclaF9
                           : k->key() == Qt::Key_Escape ? TeclaEscape
                                                        : 0;
        if (codigo == 0) return false;
        Form_KeyDown(codigo, 0);
        return true;
    });
}

// Null when no filter box has that field, so callers check before use.
QLineEdit* frmControlDiferencias::Caja(const QString& campo) const {
    const int i = Formulario().IndiceCampo(campo, txtFields);
    return i >= 0 ? txtFields[i] : nullptr;
}

// Created on first use and kept for as long as the window lives.
diferencias::clsCtrlDiff_HTM* frmControlDiferencias::Pagina() {
    if (!pagina_) pagina_ = std::make_unique<diferencias::clsCtrlDiff_HTM>();
    return pagina_.get();
}

// ---------------------------------------------------------------------------
// Load, keys, layout, unload

void frmControlDiferencias::Cargar() {
    // Guards Form_Load so that it runs once, however many times Cargar is called.
    if (cargada_) return;
    cargada_ = true;
    Form_Load();
}

void frmControlDiferencias::Form_Load() {
    ConectarVentana();
    PasoSilencioso([&] {
        AgregarPanelesBarraEstado(StatusBar1);
        ConfigurarBarraEstado(StatusBar1, QString());
    });
    PasoSilencioso([&] { AplicarSkin(this); });
    PasoSilencioso([&] { FormatearFormulario(this); });
    PasoSilencioso([&] { AsignarIcono(this); });
    PasoSilencioso([&] { MedirFiltros(); });
    // The date boxes are filled before the working paths, so the period dates appear even when the
    // folder setup below fails.
    AsignarDatos();
    // On an error here it is logged and ArchivoPagina keeps whatever value it had; while that
    // value is empty, CmdActualizar_Click writes no page.
    try {
        CarpetaTrabajo = CarpetaTrabajoDiferencias();
        ArchivoPagina = ArchivoPaginaLista(CarpetaTrabajo);
        Pagina()->writeStyleCSS(CarpetaTrabajo);
    } catch (const ErrorLibreria& e) { RegistraError(e, 0, QStringLiteral("Form_Load")); }
    // Starts on a blank page until the first load.
    PasoSilencioso([&] { wbExplorer->Navigate(QStringLiteral("about:blank")); });
    // It opens maximised; where nothing maximises it, as large as the
    // screen's free area, so that the list shows its rows.
    PasoSilencioso([&] {
        if (const QScreen* pantalla = screen()) resize(pantalla->availableGeometry().size());
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmControlDiferencias::MedirFiltros() {
    // In the window's own font. The date and account boxes hold a whole date
    // at least; the state list is never narrower than its longest caption,
    // nor lower than its five items.
    for (int i = 0; i < 4; ++i) {
        // Covers the first four boxes, the two dates and the two accounts: e.g. a width of 70 px
        // for "00/00/0000" and an average character of 6 px give a minimum of 70 + 12 + 8 = 90 px.
        const QFontMetrics f = txtFields[size_t(i)]->fontMetrics();
        txtFields[size_t(i)]->setMinimumWidth(f.horizontalAdvance(QStringLiteral("00/00/0000")) +
                                              2 * f.averageCharWidth() + 8);
    }
    const QFontMetrics fm = lstEstados->fontMetrics();
    int leyenda = 0;
    for (int i = 0; i < lstEstados->count(); ++i)
        leyenda = std::max(leyenda, fm.horizontalAdvance(lstEstados->item(i)->text().chopped(1).trimmed()));
    const QStyle* estilo = lstEstados->style();
    // The width of the check box plus four focus-frame margins; together with both frame sides and
    // two average characters, this is added to the widest caption.
    const int casilla = estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, lstEstados) +
                        4 * estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstEstados);
    const int marco = 2 * lstEstados->frameWidth();
    lstEstados->setMinimumWidth(leyenda + casilla + marco + 2 * fm.averageCharWidth());
    // One row per item, each at least one font height tall, plus both frame sides; the maximum
    // height stays at 100 px or more and never falls below this minimum.
    const int alto = marco + lstEstados->count() * std::max(lstEstados->sizeHintForRow(0), fm.height());
    lstEstados->setMinimumHeight(alto);
    lstEstados->setMaximumHeight(std::max(alto, 100));
    // The width rule of the design: 400 twips between the state list and
    // "[F9] Cargar"; the buttons stand 300 twips apart and 300 from the
    // frame's right edge.
    const double escala = EscalaDiseno(this);
    auto px = [escala](int twips) { return PixelesDiseno(twips, escala); };
    botones_->setSpacing(px(300));
    // The grid's horizontal spacing already separates the list from the buttons, so only the rest
    // is added as a left margin: if px(400) gives 27 and the spacing is 6, the margin is 21 and
    // the total gap is 27. It never goes below zero.
    botones_->setContentsMargins(std::max(0, px(400) - std::max(0, filtros_->horizontalSpacing())), 0, 0, 0);
    QMargins margenes = filtros_->contentsMargins();
    margenes.setRight(px(300));
    filtros_->setContentsMargins(margenes);
}

void frmControlDiferencias::AsignarDatos() {
    QString desde, hasta;
    // Presets the two date boxes to the dates LeerFechasPeriodo reads for the configured period; a
    // box that is missing is skipped.
    LeerFechasPeriodo(ConfiguracionGlobal.PERIODO, desde, hasta);
    if (QLineEdit* c = Caja(QStringLiteral("Fecha_DESDE"))) c->setText(desde);
    if (QLineEdit* c = Caja(QStringLiteral("Fecha_HASTA"))) c->setText(hasta);
}

// F5 looks up the focused box, F9 loads the list and Esc closes the window; the second argument is
// ignored.
void frmControlDiferencias::Form_KeyDown(int KeyCode, int) {
    if (KeyCode == TeclaF5)
        ConsultarCampo();
    else if (KeyCode == TeclaF9)
        CmdActualizar_Click();
    else if (KeyCode == TeclaEscape)
        cmdClose_Click();
}

void frmControlDiferencias::Form_Resize() {
    // The layouts keep the browser under the filters and the buttons at the
    // right; the state list takes the width left.
}

void frmControlDiferencias::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void frmControlDiferencias::cmdClose_Click() { close(); }

// The close is always accepted; Form_Unload itself runs only once.
void frmControlDiferencias::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void frmControlDiferencias::Form_Unload() {
    // close() may arrive more than once, while FinPrograma and EliminarAlVolver must run only
    // once.
    if (descargada_) return;
    descargada_ = true;
    PasoSilencioso([] { FinalizaAplicacion(); });
    PasoSilencioso([&] { hide(); });
    PasoSilencioso([] {
        // HayPredeterminada is checked first so that no detail window is created just to be
        // closed.
        if (FrmControlDiferenciasCBTECTABLE::HayPredeterminada())
            FrmControlDiferenciasCBTECTABLE::Predeterminada().close();
        if (FrmControlDiferenciasCBTEDetalle::HayPredeterminada())
            FrmControlDiferenciasCBTEDetalle::Predeterminada().close();
        if (FrmControlDiferenciasRECIBODetalle::HayPredeterminada())
            FrmControlDiferenciasRECIBODetalle::Predeterminada().close();
        if (FrmControlDiferenciasPopUp::HayPredeterminada()) FrmControlDiferenciasPopUp::Predeterminada().close();
    });
    // Cleared only if it still points here, so a newer shared window is left alone.
    if (Instancia() == this) Instancia() = nullptr;
    // Not freed while a task that serves the events still runs.
    EliminarAlVolver(this);
    if (FinPrograma) FinPrograma();
}

bool frmControlDiferencias::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* caja = qobject_cast<QLineEdit*>(o);
        // The box's position in txtFields, or the vector's size when the object is not a filter
        // box; the range check below rejects both that and -1.
        const int i = caja ? int(std::find(txtFields.begin(), txtFields.end(), caja) - txtFields.begin()) : -1;
        if (i >= 0 && i < int(txtFields.size())) {
            const int tecla = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? TeclaEnter : k->key();
            // Advance keys are consumed so that the box does not handle them as well.
            if (Formulario().EsTeclaAvance(tecla)) {
                TxtFields_KeyDown(i, tecla, 0);
                return true;
            }
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isPrint()) {
                QChar c = t.at(0);
                // A printable key that FiltrarTecla refuses is consumed and never typed.
                if (!Formulario().FiltrarTecla(caja, c)) return true;
            }
        }
    } else if (e->type() == QEvent::FocusIn) {
        auto* caja = qobject_cast<QLineEdit*>(o);
        const auto it = std::find(txtFields.begin(), txtFields.end(), caja);
        if (caja && it != txtFields.end()) {
            // Remembered so that F5 knows which box to look up.
            IndiceCampoActual = int(it - txtFields.begin());
            QPalette p = caja->palette();
            // The colours are stored with red in the lowest byte, then green, then blue: e.g.
            // 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
            p.setColor(QPalette::Base,
                       QColor::fromRgb(ColorFondo & 0xFF, (ColorFondo >> 8) & 0xFF, (ColorFondo >> 16) & 0xFF));
            p.setColor(QPalette::Text,
                       QColor::fromRgb(ColorLetra & 0xFF, (ColorLetra >> 8) & 0xFF, (ColorLetra >> 16) & 0xFF));
            caja->setPalette(p);
            // Selects from the start as many characters as the trimmed text holds, so trailing
            // blanks are left out of the selection.
            caja->setSelection(0, int(caja->text().trimmed().size()));
        }
    } else if (e->type() == QEvent::FocusOut) {
        if (auto* caja = qobject_cast<QLineEdit*>(o);
            caja && std::find(txtFields.begin(), txtFields.end(), caja) != txtFields.end()) {
            QPalette p = caja->palette();
            p.setColor(QPalette::Base, Qt::white);
            p.setColor(QPalette::Text, Qt::black);
            caja->setPalette(p);
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Fields and lookups

void frmControlDiferencias::TxtFields_KeyDown(int Index, int KeyCode, int) {
    // Only advance keys act; the focus moves on only when the box passed CampoValida.
    if (!Formulario().EsTeclaAvance(KeyCode)) return;
    CampoValida(txtFields[Index]);
    if (!ErrorCampo) Formulario().PasarFoco(KeyCode, txtFields[Index]);
}

void frmControlDiferencias::CampoValida(QLineEdit* Texto) {
    // Reset first, so a box that is not checked never keeps an older error.
    ErrorCampo = false;
    const QString campo = Texto->property("DataField").toString();
    // Only account boxes are checked; every other box passes.
    if (!EsCajaCuenta(campo)) return;
    QString t = Texto->text().trimmed();
    if (ValidarCuentaFiltro(t))
        Texto->setText(t);
    else
        ErrorCampo = true;
}

void frmControlDiferencias::ConsultarCampo() {
    QLineEdit* caja = txtFields[IndiceCampoActual];
    const QString tag = caja->property("Tag").toString().trimmed();
    if (tag.isEmpty()) return;
    QString resultado;
    try {
        // The account lookup returns the codigo column; an empty pick keeps the box's text. For
        // the other lookups, an empty result empties the box.
        if (tag.compare(QLatin1String("ma_cuentas"), Qt::CaseInsensitive) == 0) {
            clsConsulta& c = Consulta();
            c.CampoClave = QStringLiteral("codigo");
            c.Mostrar(QStringLiteral("MA_CUENTAS"));
            resultado = c.Resultado.isEmpty() ? caja->text().trimmed() : c.Resultado;
        } else if (tag == QLatin1String("FECHA")) {
            QString fecha;
            ElegirFecha(fecha, this);
            resultado = fecha;
        } else {
            clsConsulta& c = Consulta();
            c.Mostrar(tag);
            resultado = c.Resultado;
        }
    } catch (const ErrorLibreria& e) {
        RegistraError(e, std::nullopt, QStringLiteral("ConsultarCampo"));
        // A failed lookup leaves the box as it was and does not move the focus.
        return;
    }
    caja->setText(resultado.trimmed());
    // The result is validated and the focus advanced as if Enter had been pressed in the box.
    TxtFields_KeyDown(IndiceCampoActual, TeclaEnter, 0);
}

// ---------------------------------------------------------------------------
// The list

void frmControlDiferencias::CmdActualizar_Click() {
    QList<bool> tildados;
    for (int i = 0; i < lstEstados->count(); ++i) tildados << (lstEstados->item(i)->checkState() == Qt::Checked);
    QStringList codigos = CodigosTildados(ItemsListaEstados(), tildados);
    // With no state checked, all of them are checked, and the ticks are shown in the list too, so
    // the operator sees which states the page used.
    if (codigos.isEmpty()) {
        for (int i = 0; i < lstEstados->count(); ++i) {
            lstEstados->item(i)->setCheckState(Qt::Checked);
            tildados[i] = true;
        }
        codigos = CodigosTildados(ItemsListaEstados(), tildados);
    }
    // A date box that holds no date is refused with its message, and keeps
    // the focus: the list would come out empty without a word.
    for (const auto& [campo, desde] : {std::pair{"Fecha_DESDE", true}, std::pair{"Fecha_HASTA", false}}) {
        QLineEdit* c = Caja(QString::fromLatin1(campo));
        const QString mensaje = c ? MensajeFechaFiltro(c->text(), desde) : QString();
        if (mensaje.isEmpty()) continue;
        MostrarMensaje(mensaje, kInformacion, QStringLiteral("Aviso al operador..."));
        c->setFocus();
        return;
    }
    // Each filter value is read from its box by field name; a missing box gives empty text.
    const FiltroDiferencias f = FiltroDeCajas(
        [this](const QString& campo) {
            QLineEdit* c = Caja(campo);
            return c ? c->text() : QString();
        },
        codigos);
    // Without a page path from Form_Load there is nowhere to write the page, so nothing is shown.
    if (ArchivoPagina.isEmpty()) return;
    Pagina()->writeHTML(ArchivoPagina, ObtenerTitulo(), QStringLiteral(" encabezado generico "), f.Fecha_Desde,
                        f.Fecha_Hasta, f.Cuenta_Desde, f.Cuenta_Hasta, f.NombreLike, f.Tc_Origen, f.Suc_Origen,
                        f.Numero_Origen, f.Letra_Origen, f.Estados);
    NavegarArchivo();
}

void frmControlDiferencias::NavegarArchivo() {
    // Each browser step is run on its own.
    PasoSilencioso([&] { wbExplorer->SetFullScreen(true); });
    PasoSilencioso([&] { wbExplorer->Navigate(QStringLiteral("file://") + ArchivoPagina); });
    PasoSilencioso([&] { wbExplorer->SetTheaterMode(false); });
}

void frmControlDiferencias::ImprimirAsientos(const QString& TC, const QString& Sucursal, const QString& Numero,
                                             const QString& letra, const QString& Mes_Operativo,
                                             const QString& AsientoActual, const QString& Periodo) {
    try {
        // Errors are logged and not thrown on; a refused print dialog is left to
        // diferencias::ImprimirAsientos to act on.
        diferencias::ImprimirAsientos(TC, Sucursal, Numero, letra, Mes_Operativo, AsientoActual, Periodo,
                                      [this] { return !DialogoImpresion || DialogoImpresion(this); });
    } catch (const ErrorLibreria& e) { RegistraError(e, 0, QStringLiteral("ImprimirAsientos")); }
}

// ---------------------------------------------------------------------------
// Links

bool frmControlDiferencias::wbExplorer_BeforeNavigate2(const QString& url) {
    // Returning true cancels the navigation, so the page stays in place; only Seguir lets the
    // browser load the link.
    const VinculoLista l = LeerVinculoLista(url);
    switch (l.Accion) {
        case AccionLista::Seguir: return false;
        case AccionLista::CambioEstado: CambioEstado(l); return true;
        case AccionLista::Asiento:
        case AccionLista::Origen:
            // Asiento and Origen links open a window only when their destination says
            // AbrirVentana; in every case the navigation is cancelled.
            if (l.Destino.Accion == AccionDestino::AbrirVentana) EjecutarRutaVinculo(l.Destino, false);
            return true;
        case AccionLista::Modificar: Modificar(l); return true;
    }
    // Any other value of Accion is cancelled as well.
    return true;
}

void frmControlDiferencias::CambioEstado(const VinculoLista& l) {
    const VinculoPagina& v = l.Vinculo;
    // State 3 cannot be changed, so no dialog opens for it.
    if (v.Estado == QLatin1String("3")) {
        MostrarMensaje(QStringLiteral("No se puede cambiar el estado 3"), kInformacion, QStringLiteral("Atención"));
        return;
    }
    // The dialog is modal and lives on the stack, so its Datos are read after exec returns.
    frmCambioEstado d(this);
    d.Datos.TC = v.TC;
    d.Datos.Suc = v.Sucursal;
    d.Datos.Numero = v.Numero;
    d.Datos.letra = v.Letra;
    d.Datos.Tc_Origen = v.TipoOrigen;
    d.Datos.Cpte_Origen = v.CpteOrigen;
    d.Datos.CabCuenta = v.Cuenta;
    d.Datos.CabNombre = v.CabNombre;
    d.Datos.EstadoAnterior = v.Estado;
    d.Cargar();
    d.exec();
    // The list is reloaded only when the dialog saved a change.
    if (d.Datos.OK) CmdActualizar_Click();
}

void frmControlDiferencias::Modificar(const VinculoLista& l) {
    const VinculoPagina& v = l.Vinculo;
    FilaTope tope;
    try {
        tope = BuscarFilaTope(Datos(), v);
    } catch (const ErrorLibreria& e) {
        RegistraError(e, std::nullopt, QStringLiteral("wbExplorer_BeforeNavigate2"));
        return;
    }
    // No top row means the voucher came from direct registrations and is not changed here.
    if (!tope.Hallada) {
        MostrarMensaje(
            QStringLiteral("Este comprobante fue cargado originariamente desde Registraciones Directas, por lo "
                           "tanto para su modificación debe dirigirse al menú: ") +
                QStringLiteral("\r\n") + QStringLiteral("Gestión Contable - Registraciones Directas"),
            kInformacion, QStringLiteral("Aviso al Usuario"));
        return;
    }
    // What the stored rows look like now: the save checks nobody changed
    // them in between.
    QString huella;
    try {
        huella = HuellaDiferencia(Datos(), v.TC, v.Sucursal, v.Numero, v.Letra);
    } catch (const ErrorLibreria& e) {
        RegistraError(e, std::nullopt, QStringLiteral("wbExplorer_BeforeNavigate2"));
        return;
    }
    FrmAsientoNDPRoNCPE f(this);
    AsientoNCPE& a = f.Asiento;
    // The voucher is passed as branch, number and letter joined into one string.
    a.CargarParaModificar(v.TC, v.Sucursal + v.Numero + v.Letra);
    a.Tope = tope.CabImporte;
    a.F.Tc_O = v.TipoOrigen;
    a.F.Cpte_O = v.CpteOrigen;
    // The entry number is set only when the top row was not found by the origin path.
    if (!tope.CaminoOrigen) a.F.AstNumero = tope.NumeroAsiento;
    a.frmMotivoVisible = true;
    // 6340 twips of the form's design, at the form's scale.
    f.setFixedHeight(int(std::lround(f.height() * 6340.0 / 6450.0)));
    // The form shows AsientoNCPE's state only when refreshed, so this runs after every field above
    // is set.
    f.Refrescar();
    f.exec();
    // Read before anything else, since the print choice matters only once the save has succeeded.
    const bool imprimir = f.chkImprimir->isChecked();
    const FormularioAsiento r = a.F;
    // An empty SqlTemp means the form saved nothing, so there is no change to apply and the list
    // is not reloaded.
    if (r.SqlTemp.trimmed().isEmpty()) return;
    // The fingerprint taken before the form opened lets EjecutarModificacion refuse rows that
    // changed in between.
    const ResultadoModificacion m = EjecutarModificacion(Datos(), v, tope.CaminoOrigen, r.SqlTemp, huella);
    if (m.Hecha) {
        if (imprimir) ImprimirAsientos(r.TC, r.Suc, r.Nro, r.letra, r.Mes, r.Asiento, r.Periodo);
    } else {
        MostrarMensaje(m.Error + QStringLiteral("\r\n") + QStringLiteral("No se pudo realizar la modificacion"),
                       EstiloCritico, QStringLiteral("KV - Aviso al Usuario"));
    }
    // Reloads after both success and failure, so the list shows the rows as they are now stored.
    CmdActualizar_Click();
}

}  // namespace lumbra
