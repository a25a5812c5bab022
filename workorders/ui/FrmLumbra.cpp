/*
 * Builds and runs the start-up window. Its controls are laid out in twips from design rectangles
 * and converted to pixels with the design scale. The window runs searches into the flex grid and
 * exports that grid. It opens lookups on the filter boxes, shows a summary pane in response-time
 * mode, and hosts a column-configuration panel. Long tasks are wrapped in Trabajo guards, which
 * share the counter `trabajos_` and the flag `cerrar_`. A close that arrives while a guard lives
 * is put off until the last guard ends. The constructor builds and sizes the window, Cargar runs
 * Form_Load once, and Form_Unload runs once.
 */
#include "workorders/ui/FrmLumbra.h"

#include "frame/ConexionVentana.h"
#include "frame/RegistraError.h"
#include "frame/ui/Listas.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/BombeoEventos.h"
#include "library/base/ConversionVB.h"
#include "library/base/TeclasVB.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/ui/UtilidadesVentana.h"
#include "library/ui/VistaPreviaTeclas.h"
#include "library/ui/clsEspera.h"
#include "library/ui/clsFormulario.h"
#include "pages/ui/FrmConsCpteVtasDetalle.h"
#include "workorders/busqueda/Busqueda.h"
#include "workorders/busqueda/EjecutarBusqueda.h"
#include "workorders/busqueda/FuncionesFila.h"
#include "workorders/exportar/ui/ExportarConEspera.h"
#include "workorders/filtros/ui/VentanaFiltrosCajas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cmath>
#include <cstdio>
#include <exception>

namespace lumbra {

namespace {

// QPointer resets to null when the window is deleted, so Instancia builds a new one on its next
// call.
QPointer<FrmLumbra> instancia;

// A graphical button: its picture above its caption, which breaks over two
// lines when it does not fit on one (as the suite's buttons do), instead of
// being cut short.
class BotonGrafico : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // First the style draws the button's frame, with the text and icon cleared so it draws
    // neither. Then the icon is drawn centred at the top, with a margin of 3. The caption is
    // word-wrapped into the space left below. For example, a 32-pixel icon puts the caption's top
    // at 3 + 32 + 3 = 38.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton o;
        initStyleOption(&o);
        const QString texto = o.text;
        const QIcon icono = o.icon;
        o.text.clear();
        o.icon = QIcon();
        p.drawComplexControl(QStyle::CC_ToolButton, o);
        const int margen = 3;
        int y = margen;
        if (!icono.isNull()) {
            const QSize tam = iconSize();
            // A disabled button, as while the window is busy, draws its icon in the disabled mode.
            const QPixmap imagen = icono.pixmap(tam, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            p.drawPixmap(QRect(QPoint((width() - tam.width()) / 2, y), tam), imagen);
            y += tam.height() + margen;
        }
        // TextShowMnemonic draws an ampersand in the caption as an underline under the next
        // letter, instead of showing it.
        p.drawItemText(QRect(margen, y, width() - 2 * margen, height() - y - margen),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                       isEnabled(), texto, QPalette::ButtonText);
    }
};

// The summary pane's page: every navigation of the main frame goes through
// the window's before-navigate event first.
class PaginaResumen : public QWebEnginePage {
public:
    // The page is a child of the view, and the view sits inside the window, so `ventana_` outlives
    // the page under Qt parenting.
    PaginaResumen(FrmLumbra* ventana, QObject* padre) : QWebEnginePage(padre), ventana_(ventana) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool esPrincipal) override {
        // Navigations in subframes are refused outright. Only a main-frame navigation asks the
        // window, and the window's answer decides.
        if (!esPrincipal) return false;
        return ventana_->WebBrowser1_BeforeNavigate2(url.toString(QUrl::FullyEncoded));
    }

private:
    FrmLumbra* ventana_;
};

// Opens the voucher detail window on a voucher, as its openers do: the
// shared instance, its page, shown modeless.
void AbrirDetalle(const DestinoComprobante& d) {
    FrmConsCpteVtasDetalle& v = FrmConsCpteVtasDetalle::Predeterminada();
    v.Mostrar(d.Tc, d.Sucursal, d.Numero, d.Letra, d.EsVenta);
    v.Show();
}

// The texts of textos_lumbra are read as UTF-8.
QString Texto(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// The order matters here. Controls must exist before Escalar re-places the recorded ones.
// TamanoInicial measures those controls at the scaled size. Only then is the maximized state
// requested.
FrmLumbra::FrmLumbra(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(Texto(textos_lumbra::Ventana));
    setObjectName(QStringLiteral("FrmLumbra"));
    CrearControles();
    Escalar();
    TamanoInicial();
    setWindowState(windowState() | Qt::WindowMaximized);
    // Key preview: Form_KeyDown sees every key first; the key then still
    // reaches the control unless Form_KeyDown cleared its code.
    new VistaPreviaTeclas(this, [this](QKeyEvent* ke) {
        // Keys with no VB code map to 0 and go on to the control untouched.
        int codigo = CodigoTeclaVB(ke->key());
        if (codigo == 0) return false;
        Form_KeyDown(codigo, EstadoShiftVB(ke->modifiers()));
        // The key is consumed only when Form_KeyDown cleared the code, which it does for F5 and
        // F2.
        return codigo == 0;
    });
}

FrmLumbra::~FrmLumbra() = default;

// The window is made on the first call, without a parent. Later calls return the same window until
// it is deleted.
FrmLumbra* FrmLumbra::Instancia() {
    if (!instancia) instancia = new FrmLumbra();
    return instancia;
}

bool FrmLumbra::HayInstancia() { return !instancia.isNull(); }

// ---------------------------------------------------------------------------
// Units

int FrmLumbra::PxX(int twips) const { return int(std::lround(twips * logicalDpiX() * factor_ / 1440.0)); }
// Twips to pixels: twips × dpi × factor / 1440, rounded. For example, 1440 twips at 96 dpi is 96
// px with factor 1, and 120 px with factor 1.25.
int FrmLumbra::PxY(int twips) const { return int(std::lround(twips * logicalDpiY() * factor_ / 1440.0)); }
// Pixels back to twips. A round trip through PxX can differ from the starting value by the
// rounding.
int FrmLumbra::TwipsX(int px) const { return int(std::lround(px * 1440.0 / (logicalDpiX() * factor_))); }
int FrmLumbra::TwipsY(int px) const { return int(std::lround(px * 1440.0 / (logicalDpiY() * factor_))); }

// Width in twips of `letras` letters X in the window's font. Zero or a negative count gives 0. For
// example, 10 X's measuring 70 px at 96 dpi, factor 1, give 1050 twips.
int FrmLumbra::AnchoX(int letras) const {
    if (letras <= 0) return 0;
    const double px = QFontMetricsF(font()).horizontalAdvance(QString(letras, QLatin1Char('X')));
    return int(std::nearbyint(px * 1440.0 / (logicalDpiX() * factor_)));  // halves to even
}

// Height in twips of one line of the window's font, used by the search to size rows.
int FrmLumbra::AltoM() const {
    const double px = QFontMetricsF(font()).height();
    return int(std::nearbyint(px * 1440.0 / (logicalDpiY() * factor_)));
}

void FrmLumbra::ColocarRect(QWidget* w, const Rect& r) {
    w->setGeometry(PxX(r.izq), PxY(r.arriba), PxX(r.ancho), PxY(r.alto));
}

// Colocar records the widget with its rectangle, so Escalar can place it again when the scale
// changes. ColocarRect alone is not applied again.
void FrmLumbra::Colocar(QWidget* w, const Rect& r) {
    colocados_.emplace_back(w, r);
    ColocarRect(w, r);
}

// Re-reads the design scale and places again every recorded widget that is not null. It also gives
// the grid its pixels per twip on each axis, and the ruler its height.
void FrmLumbra::Escalar() {
    factor_ = EscalaDiseno(this);
    for (const auto& [w, r] : colocados_)
        if (w) ColocarRect(w, r);
    if (MSFlexGrid1) MSFlexGrid1->SetPixelesPorTwip(logicalDpiX() * factor_ / 1440.0, logicalDpiY() * factor_ / 1440.0);
    // The ruler keeps at least 1 pixel of height even when its twips round down to 0.
    if (PicRegla) PicRegla->resize(PicRegla->width(), std::max(PxY(geometria_lumbra::AltoRegla), 1));
}

void FrmLumbra::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The check on MSFlexGrid1 skips font changes that arrive while the controls are still being
    // built; the constructor's own Escalar covers those.
    if (e->type() == QEvent::FontChange && MSFlexGrid1) {
        // The look applied at load may bring another font: the design is
        // scaled to it again.
        Escalar();
        Form_Resize();
        // Only a hidden window takes the new initial size. A shown window keeps the size it has.
        if (!isVisible()) TamanoInicial();
    }
}

// The size the window opens with. It opens maximized; where nothing
// maximizes it (a bare X server, a window manager that ignores the request)
// it shows at this size: the design's, widened so that the buttons, the
// progress bar, the status label with the waiting text of a search and the
// mode options lie whole inside it (the design puts the label past the
// design's width), and never larger than the screen's free area.
void FrmLumbra::TamanoInicial() {
    // `derecha` collects the rightmost edge, in central-widget coordinates, of the buttons, the
    // progress box and Frame2. The status label counts with the larger of its own width and the
    // width of the waiting text. The result is the design width, or that edge plus 120 twips if
    // larger; for example, an edge at 900 px at 96 dpi and factor 1 gives 908 px.
    QWidget* lienzo = centralWidget();
    int derecha = 0;
    auto borde = [&](QWidget* w, int ancho) {
        derecha = std::max(derecha, w->mapTo(lienzo, QPoint(0, 0)).x() + ancho);
    };
    // The buttons live inside FrmParam, so their own x is relative to that frame; mapTo turns it
    // into central-widget coordinates.
    for (QWidget* w : std::initializer_list<QWidget*>{CmdGrid, CmdConsulta, CmdExpExcel, CmdCancelar, Picture1, Frame2})
        borde(w, w->width());
    const int texto = LblEstado->fontMetrics().horizontalAdvance(QString::fromLatin1(TextoConsultando));
    borde(LblEstado, std::max(LblEstado->width(), texto));
    QSize tam(std::max(PxX(geometria_lumbra::AnchoDiseno), derecha + PxX(120)), PxY(geometria_lumbra::AltoDiseno));
    // With no screen, the computed size is kept as it is.
    if (const QScreen* pantalla = screen()) tam = tam.boundedTo(pantalla->availableGeometry().size());
    resize(tam);
}

// ---------------------------------------------------------------------------
// Controls

namespace {

QRadioButton* Opcion(const char* texto, QWidget* padre) { return new QRadioButton(Texto(texto), padre); }

}  // namespace

// Build order matters. The filters create Frame1, which the order options go into. The detail
// frame must exist before the panel is parented to it. The connections come last, because they
// need the buttons and the grid.
void FrmLumbra::CrearControles() {
    auto* lienzo = new QWidget(this);
    lienzo->setObjectName(QStringLiteral("Lienzo"));
    setCentralWidget(lienzo);
    CrearFiltros(lienzo);
    CrearOpcionesOrden();
    CrearBotones(lienzo);
    CrearOpcionesModo(lienzo);
    CrearDetalle(lienzo);
    CrearPanelConfiguracion();

    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    ConectarControles();
}

void FrmLumbra::CrearFiltros(QWidget* lienzo) {
    namespace g = geometria_lumbra;
    namespace t = textos_lumbra;
    // Filter frames, their captions and boxes.
    Frame1[2] = new QGroupBox(Texto(t::MarcoParametros), lienzo);
    Frame1[0] = new QGroupBox(lienzo);
    Colocar(Frame1[2], g::Frame1Parametros);
    Colocar(Frame1[0], g::Frame1Filtros);
    // Any MarcoLumbra other than Parametros puts the control in the filters frame, Frame1[0].
    auto marco = [this](MarcoLumbra m) { return m == MarcoLumbra::Parametros ? Frame1[2] : Frame1[0]; };

    for (const EtiquetaFiltro& e : EtiquetasFiltro()) {
        auto* l = new QLabel(Texto(e.Texto), marco(e.Marco));
        l->setObjectName(QStringLiteral("%1_%2").arg(e.EsLabel1 ? "Label1" : "Label2").arg(e.Indice));
        Colocar(l, e.Posicion);
        // Labels flagged NuncaVisible are still created and placed, but start hidden.
        l->setVisible(!e.NuncaVisible);
        (e.EsLabel1 ? Label1 : Label2)[e.Indice] = l;
    }

    // Indexes with no box stay null. Every accessor of TxtFields, and the adapter, checks for that
    // null.
    TxtFields.assign(CantidadTxtFields(), nullptr);
    QWidget* anterior = nullptr;
    for (const CajaFiltro& c : CajasFiltro()) {
        auto* caja = new QLineEdit(marco(c.Marco));
        caja->setObjectName(QStringLiteral("TxtFields_%1").arg(c.Indice));
        // DataField names the search filter and the link between boxes. Tag chooses the lookup.
        // PasoBusqueda and VentanaFiltrosCajas both read these properties.
        caja->setProperty("DataField", Texto(c.Campo));
        caja->setProperty("Tag", Texto(c.Tag));
        // A LargoMaximo of 0 or less keeps Qt's default length.
        if (c.LargoMaximo > 0) caja->setMaxLength(c.LargoMaximo);
        // The work order's branch and number are read as numbers by the
        // search: they take digits only, typed or pasted, so that the box
        // shows the number searched.
        const QString campo = Texto(c.Campo);
        if (IgualTexto(campo, campos_filtro::Sucursal) || IgualTexto(campo, campos_filtro::Numero)) {
            caja->setProperty("Entero", true);
            Formulario().RechazarTextoNoAdmitido(caja);
        }
        caja->setContextMenuPolicy(Qt::NoContextMenu);  // the right button opens the lookup
        Colocar(caja, c.Posicion);
        caja->setVisible(!c.NuncaVisible);
        // The window filters the box's events, and eventFilter maps them to the TxtFields_*
        // handlers.
        caja->installEventFilter(this);
        TxtFields[c.Indice] = caja;
        // Tab order follows the order of CajasFiltro, not the order of the indexes.
        if (anterior) setTabOrder(anterior, caja);
        anterior = caja;
    }
}

// OptOrdenes is keyed by index, and that index is what PasoBusqueda sends as OpcionOrdenes.
// Indexes 0 and 1 are hidden. Index 2 is checked, so by default a search runs with OpcionOrdenes
// 2.
void FrmLumbra::CrearOpcionesOrden() {
    namespace g = geometria_lumbra;
    namespace t = textos_lumbra;
    // Order options.
    OptOrdenes[0] = Opcion(t::OptPendientes, Frame1[0]);
    OptOrdenes[1] = Opcion(t::OptFinalizadas, Frame1[0]);
    OptOrdenes[3] = Opcion(t::OptFacturadas, Frame1[0]);
    OptOrdenes[2] = Opcion(t::OptTodas, Frame1[0]);
    Colocar(OptOrdenes[0], g::OptPendientes);
    Colocar(OptOrdenes[1], g::OptFinalizadas);
    Colocar(OptOrdenes[3], g::OptFacturadas);
    Colocar(OptOrdenes[2], g::OptTodas);
    OptOrdenes[0]->hide();
    OptOrdenes[1]->hide();
    OptOrdenes[2]->setChecked(true);
    // Names come from the key, so the invoiced option is named OptOrdenes_3.
    for (auto& [i, o] : OptOrdenes) o->setObjectName(QStringLiteral("OptOrdenes_%1").arg(i));
}

void FrmLumbra::CrearBotones(QWidget* lienzo) {
    namespace g = geometria_lumbra;
    namespace t = textos_lumbra;
    // Buttons and status.
    FrmParam = Nuevo<QGroupBox>(lienzo, QStringLiteral("FrmParam"), g::FrmParam);
    QFont negrita = FrmParam->font();
    negrita.setBold(true);
    FrmParam->setFont(negrita);
    // Icons come from the style's standard pixmaps. Their size is 480 twips on each side, which is
    // 32 px at 96 dpi with factor 1.
    auto boton = [this](const char* texto, QStyle::StandardPixmap icono, const Rect& r, const char* nombre) {
        auto* b = Nuevo<BotonGrafico>(FrmParam, QString::fromLatin1(nombre), r);
        b->setText(Texto(texto));
        b->setIcon(style()->standardIcon(icono));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(PxX(480), PxY(480)));
        return b;
    };
    CmdGrid = boton(t::CmdGrid, QStyle::SP_FileDialogContentsView, g::CmdGrid, "CmdGrid");
    CmdConsulta = boton(t::CmdConsulta, QStyle::SP_FileDialogDetailedView, g::CmdConsulta, "CmdConsulta");
    CmdExpExcel = boton(t::CmdExpExcel, QStyle::SP_DialogSaveButton, g::CmdExpExcel, "CmdExpExcel");
    CmdExpExcel->setToolTip(Texto(t::CmdExpExcelHint));
    CmdCancelar = boton(t::CmdCancelar, QStyle::SP_DialogCloseButton, g::CmdCancelar, "CmdCancelar");
    CmdConfigurar =
        Nuevo<QPushButton>(FrmParam, QStringLiteral("CmdConfigurar"), g::CmdConfigurar, Texto(t::CmdConfigurar));
    // CmdConfigurar is created hidden, and CmdConfigurar_Click decides by its caption whether to
    // show the panel or hide it.
    CmdConfigurar->hide();
    Picture1 = Nuevo<QLabel>(FrmParam, QStringLiteral("Picture1"), g::Picture1);
    // Picture1 is the progress box that PasoBusqueda paints through ui.Progreso.
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblEstado = Nuevo<QLabel>(FrmParam, QStringLiteral("LblEstado"), g::LblEstado);
}

void FrmLumbra::CrearOpcionesModo(QWidget* lienzo) {
    namespace g = geometria_lumbra;
    namespace t = textos_lumbra;
    // Mode options (over the lower edge of FrmParam).
    Frame2 = Nuevo<QGroupBox>(lienzo, QStringLiteral("Frame2"), g::Frame2);
    OptOpcion[0] = Opcion(t::OptLumbra, Frame2);
    OptOpcion[1] = Opcion(t::OptTiempoRespuesta, Frame2);
    Colocar(OptOpcion[0], g::OptLumbra);
    Colocar(OptOpcion[1], g::OptTiempoRespuesta);
    // The check is set before the toggled connection is made, so building the window runs no
    // OptOpcion_Click.
    OptOpcion[0]->setChecked(true);
    for (auto& [i, o] : OptOpcion) {
        o->setObjectName(QStringLiteral("OptOpcion_%1").arg(i));
        // toggled fires on both the option losing its check and the option gaining it. Only the
        // option gaining it runs OptOpcion_Click, with its own index.
        connect(o, &QRadioButton::toggled, this, [this, i = i](bool elegida) {
            if (elegida) OptOpcion_Click(i);
        });
    }
}

void FrmLumbra::CrearDetalle(QWidget* lienzo) {
    namespace g = geometria_lumbra;
    namespace t = textos_lumbra;
    // Detail frame: grid, browser pane, abort button, ruler bar, hidden panel.
    FrmDetalle = Nuevo<QGroupBox>(lienzo, QStringLiteral("FrmDetalle"), g::FrmDetalle);
    MSFlexGrid1 = new VistaGrilla(FrmDetalle);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->Grilla()->SetFixedCols(0);
    Colocar(MSFlexGrid1, g::MSFlexGrid1);
    WebBrowser1 = new QWebEngineView(FrmDetalle);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The pane shows pages this program writes; they need no scripts.
    WebBrowser1->setPage(new PaginaResumen(this, WebBrowser1));
    WebBrowser1->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    Colocar(WebBrowser1, g::WebBrowser1);
    WebBrowser1->hide();
    CmdAbort = Nuevo<QPushButton>(FrmDetalle, QStringLiteral("CmdAbort"), g::CmdAbort, Texto(t::CmdAbort));
    CmdAbort->hide();
    // PicRegla is the blue bar that marks the current row over the grid. It stays hidden until the
    // first row or column change.
    PicRegla = new QFrame(FrmDetalle);
    PicRegla->setObjectName(QStringLiteral("PicRegla"));
    PicRegla->setAutoFillBackground(true);
    QPalette azul = PicRegla->palette();
    azul.setColor(QPalette::Window, AColorQt(colores::Azul));
    PicRegla->setPalette(azul);
    // It is placed with setGeometry, not Colocar, so it is not recorded. Escalar resets only its
    // height, and MSFlexGrid1_RowColChange places it.
    PicRegla->setGeometry(0, 0, PxX(g::MSFlexGrid1.ancho), std::max(PxY(g::AltoRegla), 1));
    PicRegla->hide();
}

void FrmLumbra::ConectarControles() {
    // Buttons and grid events to their handlers.
    connect(CmdGrid, &QAbstractButton::clicked, this, [this] { CmdGrid_Click(); });
    connect(CmdConsulta, &QAbstractButton::clicked, this, [this] { CmdConsulta_Click(); });
    connect(CmdExpExcel, &QAbstractButton::clicked, this, [this] { CmdExpExcel_Click(); });
    connect(CmdCancelar, &QAbstractButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdAbort, &QAbstractButton::clicked, this, [this] { CmdAbort_Click(); });
    connect(CmdConfigurar, &QAbstractButton::clicked, this, [this] { CmdConfigurar_Click(); });

    connect(MSFlexGrid1, &VistaGrilla::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &VistaGrilla::DblClick, this, [this] { MSFlexGrid1_DblClick(); });
    // The key code is passed by reference so the handler could clear it.
    connect(MSFlexGrid1, &VistaGrilla::KeyDown, this,
            [this](int& codigo, int shift) { MSFlexGrid1_KeyDown(codigo, shift); });
    connect(MSFlexGrid1, &VistaGrilla::EnterCell, this, [this] { MSFlexGrid1_EnterCell(); });
    connect(MSFlexGrid1, &VistaGrilla::RowColChange, this, [this] { MSFlexGrid1_RowColChange(); });
}

namespace {

// The column-configuration panel, in twips inside FrmDetalle (over the grid)
// and inside the panel.
namespace panel {
// The panel's rectangles, in twips. Marco is relative to FrmDetalle, and the rest are relative to
// the panel.
constexpr Rect Marco{120, 120, 10800, 3735};
constexpr Rect LblTodos{120, 240, 2775, 255};
constexpr Rect LstTodos{120, 495, 2775, 3060};
constexpr Rect Agregar{3015, 840, 615, 375};
constexpr Rect AgregarTodos{3015, 1320, 615, 375};
constexpr Rect Quitar{3015, 1800, 615, 375};
constexpr Rect QuitarTodos{3015, 2280, 615, 375};
constexpr Rect LblSeleccionado{3750, 240, 2775, 255};
constexpr Rect LstSeleccionado{3750, 495, 2775, 3060};
constexpr Rect Subir{6645, 1320, 495, 495};
constexpr Rect Bajar{6645, 1920, 495, 495};
constexpr Rect LblNombre{7320, 240, 3360, 255};
constexpr Rect TxtConfig{7320, 495, 3360, 315};
constexpr Rect Guardar{7320, 900, 1635, 375};
constexpr Rect Vaciar{9045, 900, 1635, 375};
constexpr Rect LblGuardadas{7320, 1380, 3360, 255};
constexpr Rect LstConfig{7320, 1635, 3360, 1920};
}  // namespace panel

// The caption shown while the panel is open. Any caption other than CmdConfigurar's counts as
// "open" in CmdConfigurar_Click.
constexpr const char* kOcultarConfiguracion = "Ocultar Configuracion";

// A list box shows a list of the rules: its items and its current item.
void MostrarLista(QListWidget* w, const ListaCampos& l) {
    // Signals are blocked so that refilling the list, or moving its current row, sends nothing
    // back while the list is redrawn from ConfigColumnas.
    const QSignalBlocker bloqueo(w);
    QStringList actuales;
    for (int i = 0; i < w->count(); ++i) actuales << w->item(i)->text();
    // The list is refilled only when its items differ. An unchanged list keeps its items and
    // scroll position.
    if (actuales != l.Items) {
        w->clear();
        w->addItems(l.Items);
    }
    // An Actual outside the items clears the current row. For example, 3 items with Actual 3 gives
    // -1.
    w->setCurrentRow(l.Actual >= 0 && l.Actual < l.Items.size() ? l.Actual : -1);
}

}  // namespace

void FrmLumbra::CrearPanelConfiguracion() {
    FrmConfiguracion =
        Nuevo<QGroupBox>(FrmDetalle, QStringLiteral("FrmConfiguracion"), panel::Marco, QStringLiteral("Configuracion"));
    // The panel paints its own background, so the grid under it does not show through.
    FrmConfiguracion->setAutoFillBackground(true);
    QWidget* p = FrmConfiguracion;
    auto etiqueta = [&](const char* texto, const Rect& r, const char* nombre) {
        return Nuevo<QLabel>(p, QString::fromLatin1(nombre), r, Texto(texto));
    };
    auto lista = [&](const Rect& r, const char* nombre) {
        auto* l = Nuevo<QListWidget>(p, QString::fromLatin1(nombre), r);
        // Sorting stays off so the lists keep the rules' order, which Subir and Bajar change.
        l->setSortingEnabled(false);
        return l;
    };
    auto boton = [&](const char* texto, const Rect& r, const char* nombre) {
        auto* b = Nuevo<QPushButton>(p, QString::fromLatin1(nombre), r, Texto(texto));
        b->setAutoDefault(false);
        return b;
    };
    auto flecha = [&](QStyle::StandardPixmap icono, const Rect& r, const char* nombre) {
        auto* b = Nuevo<QToolButton>(p, QString::fromLatin1(nombre), r);
        b->setIcon(style()->standardIcon(icono));
        return b;
    };
    lblAll = etiqueta("Todos los campos", panel::LblTodos, "lblAll");
    lstTodos = lista(panel::LstTodos, "lstTodos");
    cmdAgregar = boton(">", panel::Agregar, "cmdAgregar");
    cmdAgregarTodos = boton(">>", panel::AgregarTodos, "cmdAgregarTodos");
    cmdQuitar = boton("<", panel::Quitar, "cmdQuitar");
    cmdQuitartodos = boton("<<", panel::QuitarTodos, "cmdQuitartodos");
    lblSelected = etiqueta("Campos Seleccionados", panel::LblSeleccionado, "lblSelected");
    lstSeleccionado = lista(panel::LstSeleccionado, "lstSeleccionado");
    cmdSubir = flecha(QStyle::SP_ArrowUp, panel::Subir, "cmdSubir");
    cmdBajar = flecha(QStyle::SP_ArrowDown, panel::Bajar, "cmdBajar");
    lblNombreConfig = etiqueta("Asignar un nombre a la configuracion Actual", panel::LblNombre, "lblNombreConfig");
    TxtConfig = Nuevo<QLineEdit>(p, QStringLiteral("TxtConfig"), panel::TxtConfig);
    // Saved configuration names take at most 30 characters.
    TxtConfig->setMaxLength(30);
    TxtConfig->setToolTip(QStringLiteral("Para guardar un borrador debe asignarle un nombre"));
    CmdGuardaBorrador = boton("Guardar Configuracion", panel::Guardar, "CmdGuardaBorrador");
    CmdGuardaBorrador->setToolTip(QStringLiteral("Guarda Borrador"));
    CmdVaciar = boton("Borrar Configuracion", panel::Vaciar, "CmdVaciar");
    CmdVaciar->setToolTip(QStringLiteral("Borra todos los Items ingresados"));
    lblGuardadas = etiqueta("Configuraciones Guardadas", panel::LblGuardadas, "lblGuardadas");
    LstConfig = lista(panel::LstConfig, "LstConfig");
    FrmConfiguracion->hide();

    connect(cmdAgregar, &QAbstractButton::clicked, this, [this] { cmdAgregar_Click(); });
    connect(cmdAgregarTodos, &QAbstractButton::clicked, this, [this] { cmdAgregarTodos_Click(); });
    connect(cmdQuitar, &QAbstractButton::clicked, this, [this] { cmdQuitar_Click(); });
    connect(cmdQuitartodos, &QAbstractButton::clicked, this, [this] { cmdQuitartodos_Click(); });
    connect(cmdSubir, &QAbstractButton::clicked, this, [this] { cmdSubir_Click(); });
    connect(cmdBajar, &QAbstractButton::clicked, this, [this] { cmdBajar_Click(); });
    connect(CmdGuardaBorrador, &QAbstractButton::clicked, this, [this] { CmdGuardaBorrador_Click(); });
    connect(CmdVaciar, &QAbstractButton::clicked, this, [this] { CmdVaciar_Click(); });
    connect(LstConfig, &QListWidget::itemDoubleClicked, this, [this] { LstConfig_DblClick(); });
}

// A missing index gives null, and the callers test for it.
QLabel* FrmLumbra::Etiqueta(bool esLabel1, int indice) const {
    const auto& arreglo = esLabel1 ? Label1 : Label2;
    auto it = arreglo.find(indice);
    return it == arreglo.end() ? nullptr : it->second;
}

// Gives -1 for any object that is not a filter box, so eventFilter passes that object on.
int FrmLumbra::IndiceDeCaja(QObject* o) const {
    for (size_t i = 0; i < TxtFields.size(); ++i)
        if (TxtFields[i] == o) return int(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Load, layout, unload

void FrmLumbra::Cargar() {
    // Only the first call loads. Later calls do nothing.
    if (cargada_) return;
    cargada_ = true;
    Form_Load();
}

// The connection comes first, then the status bar. The skin and the look follow, each inside its
// own try: a failure goes to stderr and the load goes on. Then the icon is set, and the default
// columns load last.
void FrmLumbra::Form_Load() {
    ConectarVentana();
    PasoConfigurarBarraEstado();
    // A skin or a look that cannot be applied leaves the window with the
    // plain look; the window still works.
    try {
        PasoAplicarSkin();
    } catch (const std::exception& e) { std::fprintf(stderr, "lumbra: %s\n", e.what()); } catch (...) {
    }
    try {
        FormatearFormulario(this);
    } catch (const std::exception& e) { std::fprintf(stderr, "lumbra: %s\n", e.what()); } catch (...) {
    }
    PasoAsignarIcono();
    // CamposDefault has to be set before CargarCampos, which copies it into ConfigColumnas.
    CamposDefault = Texto(textos_lumbra::CamposDefault);
    CargarCampos();
}

void FrmLumbra::Form_Resize() {
    // The window's width and height are those of its client area: the
    // margins below leave room for the status bar.
    EntradaDisposicion e;
    e.AnchoVentana = TwipsX(width());
    e.AltoVentana = TwipsY(height());
    e.Maximizada = isMaximized();
    e.ModoTiempoRespuesta = ModoTiempoRespuesta;
    // The previous layout is passed in along with the new size.
    disposicion_ = CalcularDisposicion(e, disposicion_);
    const Disposicion& d = disposicion_;
    FrmDetalle->resize(PxX(d.AnchoDetalle), PxY(d.AltoDetalle));
    MSFlexGrid1->resize(PxX(d.AnchoGrilla), PxY(d.AltoGrilla));
    // FrmParam takes only the new width and keeps its own height.
    FrmParam->resize(PxX(d.AnchoParam), FrmParam->height());
    if (d.PanelVisible) {
        // The pane is placed in the rectangle the layout computed, and shown only when that layout
        // calls for it.
        ColocarRect(WebBrowser1, d.Panel);
        WebBrowser1->show();
    } else {
        WebBrowser1->hide();
    }
}

void FrmLumbra::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

// Only the first call acts. The window is hidden first. The singleton is cleared, only if it is
// this window, and the window is handed to EliminarAlVolver.
void FrmLumbra::Form_Unload() {
    if (descargada_) return;
    descargada_ = true;
    PasoSilencioso([&] { hide(); });
    PasoSilencioso([&] {
        if (instancia == this) instancia = nullptr;
        EliminarAlVolver(this);
    });
}

// While trabajos_ is above 0 the close is ignored and recorded in cerrar_. The last Trabajo to end
// calls close() again, and that call gets through.
void FrmLumbra::closeEvent(QCloseEvent* e) {
    if (trabajos_ > 0) {
        // A search or an export still runs inside a handler of this window:
        // it stops at its next record, as an abort does, and the window
        // closes when it has returned.
        cerrar_ = true;
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

// ---------------------------------------------------------------------------
// Tasks that serve the window's events while they run

class FrmLumbra::Trabajo {
public:
    // The first guard marks the window busy; nested guards only add to the count.
    explicit Trabajo(FrmLumbra& v) : v_(v) {
        if (v_.trabajos_++ == 0) v_.FijarOcupada(true);
    }
    // When the last guard ends, the window is marked free again, and a close put off meanwhile is
    // carried out. cerrar_ stays set, so the task's own Cancelado and Cerrando checks had been
    // seeing it all along.
    ~Trabajo() {
        if (--v_.trabajos_ > 0) return;
        v_.FijarOcupada(false);
        if (v_.cerrar_) v_.close();
    }
    Q_DISABLE_COPY(Trabajo)

private:
    FrmLumbra& v_;
};

// The window is busy while any Trabajo lives, or while CargaEnCurso reports a load.
bool FrmLumbra::Ocupada() const { return trabajos_ > 0 || CargaEnCurso(); }

// What the window refuses while a task runs is shown so: the search, lookup
// and export buttons and the options are disabled, the filter boxes read-only
// (they keep the focus and their text).
void FrmLumbra::FijarOcupada(bool ocupada) {
    // CmdCancelar and CmdAbort are left enabled, so the operator can close the window or abort a
    // search while it runs.
    PasoSilencioso([&] {
        for (QLineEdit* caja : TxtFields)
            if (caja) caja->setReadOnly(ocupada);
        for (auto& [i, o] : OptOrdenes) o->setEnabled(!ocupada);
        for (auto& [i, o] : OptOpcion) o->setEnabled(!ocupada);
        for (QWidget* b : std::initializer_list<QWidget*>{CmdGrid, CmdConsulta, CmdExpExcel}) b->setEnabled(!ocupada);
    });
}

// ---------------------------------------------------------------------------
// Keys, mode, filter boxes, buttons

void FrmLumbra::Form_KeyDown(int& KeyCode, int) {
    // Both keys clear the code, so the key preview consumes them. F5 opens a lookup only when the
    // window is not busy. F2 leaves its own checks to CmdGrid_Click.
    if (KeyCode == TeclaF5) {
        KeyCode = 0;
        if (!Ocupada()) ConsultarCampo();
    } else if (KeyCode == TeclaF2) {
        KeyCode = 0;
        CmdGrid_Click();
    }
}

// Index 1, the response-time mode, hides the listed boxes and labels; any other index shows them.
// Fields with no box are skipped.
void FrmLumbra::OptOpcion_Click(int Index) {
    const bool visible = Index != 1;
    for (const QString& campo : CamposOcultosTiempoRespuesta()) {
        const int i = Formulario().IndiceCampo(campo, TxtFields);
        if (i >= 0) TxtFields[i]->setVisible(visible);
    }
    for (const EtiquetaRef& e : EtiquetasOcultasTiempoRespuesta())
        if (QLabel* l = Etiqueta(e.EsLabel1, e.Indice)) l->setVisible(visible);
}

// CampoActual names the box a lookup will work on: the last box focused or clicked.
void FrmLumbra::TxtFields_GotFocus(int Index) { CampoActual = qint16(Index); }

// Button 2 is the right button. The box becomes current even while the window is busy, but the
// lookup opens only when it is not busy.
void FrmLumbra::TxtFields_MouseDown(int Index, int Button, int, int, int) {
    CampoActual = qint16(Index);
    if (Button == 2 && !Ocupada()) ConsultarCampo();
}

void FrmLumbra::TxtFields_KeyPress(int Index, int& KeyAscii) {
    if (Index >= 0 && Index < int(TxtFields.size()) && TxtFields[Index])
        Formulario().FiltrarTecla(TxtFields[Index], KeyAscii);
}

// Focus passing always runs first. Then a plain Enter, when the window is not busy, copies into
// the box DestinoCopiaEnter names. The text comes from TextoCopiaEnter, and it is written only
// when it differs. Lookups reach this same path through PulsarEnter.
void FrmLumbra::TxtFields_KeyDown(int Index, int& KeyCode, int) {
    if (Index < 0 || Index >= int(TxtFields.size()) || !TxtFields[Index]) return;
    PasoSilencioso([&] { Formulario().PasarFoco(KeyCode, TxtFields[Index]); });
    PasoSilencioso([&] {
        if (KeyCode != TeclaEnter || Ocupada()) return;
        const int destino = DestinoCopiaEnter(Index);
        if (destino < 0 || destino >= int(TxtFields.size()) || !TxtFields[destino]) return;
        QLineEdit* receptor = TxtFields[destino];
        const QString nuevo = TextoCopiaEnter(TxtFields[Index]->text(), receptor->text());
        if (nuevo != receptor->text()) receptor->setText(nuevo);
    });
}

// CancelarLectura is what ui.Cancelado reads, and the search resets it through ReiniciarCancelado.
// The export does not read it.
void FrmLumbra::CmdAbort_Click() {
    CancelarLectura = true;
    CmdAbort->hide();
}

// close() goes through closeEvent, so while a task runs the close is put off.
void FrmLumbra::CmdCancelar_Click() { close(); }

void FrmLumbra::CmdConsulta_Click() {
    if (!Ocupada()) ConsultarCampo();
}

void FrmLumbra::CmdGrid_Click() {
    // While a search or an export runs (its rows serve the window's events)
    // a second search is refused.
    if (Ocupada() || descargada_) return;
    // The search takes the chosen mode and lays the window out for it before
    // it queries.
    ModoTiempoRespuesta = OptOpcion[1]->isChecked();
    // The mode is laid out before the guard, while the controls are still enabled.
    Form_Resize();
    // The guard lasts until PasoBusqueda returns. It disables the search controls, and a close
    // meanwhile waits for it.
    Trabajo t(*this);
    PasoBusqueda();
}

void FrmLumbra::CmdExpExcel_Click() {
    // No export of a grid that a search is still filling, nor two at once.
    if (Ocupada() || descargada_) return;
    Trabajo t(*this);
    PasoExportarExcel();
}

// The index of the grid column whose header is `Cual`, as IndiceColumnaEncabezado finds it.
qint16 FrmLumbra::ObtieneIndex(const QString& Cual) const {
    return IndiceColumnaEncabezado(*MSFlexGrid1->Grilla(), Cual);
}

QString FrmLumbra::ObtieneFechaFac(const QString& TC, const QString& IdCpte) {
    return lumbra::ObtieneFechaFac(Datos(), TC, IdCpte);
}

QString FrmLumbra::FechaInicioTarea(const QString& TC, const QString& IdCpte) {
    return lumbra::FechaInicioTarea(Datos(), TC, IdCpte);
}

QString FrmLumbra::ObtenerColor(const QString& TC, const QString& Nro) { return lumbra::ObtenerColor(TC, Nro); }

// Events of anything that is not a filter box go straight to the base filter.
bool FrmLumbra::eventFilter(QObject* o, QEvent* e) {
    const int i = IndiceDeCaja(o);
    if (i < 0) return QMainWindow::eventFilter(o, e);
    switch (e->type()) {
        case QEvent::FocusIn: TxtFields_GotFocus(i); break;
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint p = me->position().toPoint();
            // The position is given in twips, as the VB mouse event gives it.
            TxtFields_MouseDown(i, BotonVB(me->button()), EstadoShiftVB(me->modifiers()), TwipsX(p.x()), TwipsY(p.y()));
            // The right button is consumed after it opens the lookup, so the box does not handle
            // the press.
            if (me->button() == Qt::RightButton) return true;
            break;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            int codigo = CodigoTeclaVB(ke->key());
            if (codigo != 0) {
                TxtFields_KeyDown(i, codigo, EstadoShiftVB(ke->modifiers()));
                // A key whose code the handler cleared, such as an Enter that copied, goes no
                // further.
                if (codigo == 0) return true;
            }
            const QString texto = ke->text();
            // A box is read-only while a task runs: its text stays as it is.
            if (TxtFields[i]->isReadOnly()) break;
            // Only the first character of a key's text is filtered, and only without Ctrl or Alt.
            // A result of 0 drops the key. A changed code is inserted in its place: if 97 became
            // 65, "A" would go in instead of "a".
            if (!texto.isEmpty() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const int original = texto.at(0).unicode();
                int ascii = original;
                TxtFields_KeyPress(i, ascii);
                if (ascii == 0) return true;
                if (ascii != original) {
                    TxtFields[i]->insert(QString(QChar(ascii)));
                    return true;
                }
            }
            break;
        }
        default: break;
    }
    return QMainWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Column-configuration panel

void FrmLumbra::TomarPanel() {
    // The controls' current rows and the name are copied into ConfigColumnas before a rule runs,
    // and MostrarPanel writes the rule's result back.
    ConfigColumnas.Todos.Actual = lstTodos->currentRow();
    ConfigColumnas.Seleccionado.Actual = lstSeleccionado->currentRow();
    ConfigColumnas.Guardadas.Actual = LstConfig->currentRow();
    ConfigColumnas.NombreConfig = TxtConfig->text();
}

void FrmLumbra::MostrarPanel() {
    MostrarLista(lstTodos, ConfigColumnas.Todos);
    MostrarLista(lstSeleccionado, ConfigColumnas.Seleccionado);
    MostrarLista(LstConfig, ConfigColumnas.Guardadas);
    // The text is set only when it differs, so an unchanged name keeps its cursor.
    if (TxtConfig->text() != ConfigColumnas.NombreConfig) TxtConfig->setText(ConfigColumnas.NombreConfig);
}

// A rule of the panel on what the controls show; the lists are shown again
// also when the rule fails (its own handler has reported the failure).
template <class F>
void FrmLumbra::EnPanel(F&& regla) {
    // The rule always runs between TomarPanel and MostrarPanel. An exception goes to stderr and
    // the lists are still redrawn.
    TomarPanel();
    try {
        regla();
    } catch (const std::exception& e) { std::fprintf(stderr, "lumbra: %s\n", e.what()); } catch (...) {
    }
    MostrarPanel();
}

void FrmLumbra::CmdConfigurar_Click() {
    // A caption equal to CmdConfigurar's text, ignoring case, opens the panel, raised over the
    // grid, and refreshes the saved list. Any other caption closes it.
    if (CmdConfigurar->text().compare(QLatin1String(textos_lumbra::CmdConfigurar), Qt::CaseInsensitive) == 0) {
        FrmConfiguracion->raise();
        FrmConfiguracion->show();
        CargarLstConfig();
        CmdConfigurar->setText(QLatin1String(kOcultarConfiguracion));
    } else {
        FrmConfiguracion->hide();
        CmdConfigurar->setText(QLatin1String(textos_lumbra::CmdConfigurar));
    }
}

void FrmLumbra::CargarLstConfig() {
    EnPanel([&] { ConfigColumnas.CargarLstConfig(); });
}
void FrmLumbra::CmdGuardaBorrador_Click() {
    EnPanel([&] { ConfigColumnas.GuardaBorrador(); });
}
void FrmLumbra::LstConfig_DblClick() {
    EnPanel([&] { ConfigColumnas.ElegirGuardada(); });
}
void FrmLumbra::LeerCampos() {
    EnPanel([&] { ConfigColumnas.LeerCampos(); });
}
void FrmLumbra::CmdVaciar_Click() {
    EnPanel([&] { ConfigColumnas.Vaciar(); });
}
void FrmLumbra::CargarTodos() {
    EnPanel([&] { ConfigColumnas.CargarTodos(); });
}
void FrmLumbra::cmdAgregar_Click() {
    EnPanel([&] { ConfigColumnas.Agregar(); });
}
void FrmLumbra::cmdAgregarTodos_Click() {
    EnPanel([&] { ConfigColumnas.AgregarTodos(); });
}
void FrmLumbra::cmdQuitar_Click() {
    EnPanel([&] { ConfigColumnas.Quitar(); });
}
void FrmLumbra::cmdQuitartodos_Click() {
    EnPanel([&] { ConfigColumnas.QuitarTodos(); });
}
void FrmLumbra::cmdSubir_Click() {
    EnPanel([&] { ConfigColumnas.Subir(); });
}
void FrmLumbra::cmdBajar_Click() {
    EnPanel([&] { ConfigColumnas.Bajar(); });
}

// ---------------------------------------------------------------------------
// Steps of other parts of the system.

void FrmLumbra::PasoConfigurarBarraEstado() {
    AgregarPanelesBarraEstado(sbStatusBar);
    ConfigurarBarraEstado(sbStatusBar, QString());
}
void FrmLumbra::PasoAplicarSkin() { AplicarSkin(this); }
void FrmLumbra::PasoAsignarIcono() { AsignarIcono(this); }
void FrmLumbra::CargarCampos() {
    // ConfigColumnas takes the default fields before loading, and the panel then shows the result.
    ConfigColumnas.CamposDefault = CamposDefault;
    ConfigColumnas.CargarCampos();
    MostrarPanel();
}
void FrmLumbra::ConsultarCampo() {
    // The adapter lives only for this call, over TxtFields. Its Enter goes through
    // TxtFields_KeyDown with the Enter code and no shift, the same path a typed Enter takes.
    VentanaFiltrosCajas v(
        TxtFields, [this] { return int(CampoActual); },
        [this](int i) {
            int k = TeclaEnter;
            TxtFields_KeyDown(i, k, 0);
        },
        this);
    lumbra::ConsultarCampo(v);  // qualified: the member hides it
}
void FrmLumbra::PasoBusqueda() {
    // Each box gives its DataField and text as a filter. The checked order option gives its index,
    // and the mode is passed too.
    FiltrosBusqueda filtros;
    for (QLineEdit* caja : TxtFields)
        if (caja) filtros.Asignar(caja->property("DataField").toString(), caja->text());
    for (const auto& [i, o] : OptOrdenes)
        if (o->isChecked()) filtros.OpcionOrdenes = i;
    filtros.TiempoRespuesta = ModoTiempoRespuesta;

    InterfazBusqueda ui;
    // Closing the window stops the load as the abort button does.
    ui.Cancelado = [this] { return CancelarLectura || cerrar_; };
    // Cerrando reads only cerrar_, so the search can tell a close from an abort.
    ui.Cerrando = [this] { return cerrar_; };
    ui.ReiniciarCancelado = [this] { CancelarLectura = false; };
    ui.Bombear = [] { BombearEventos(); };
    ui.Progreso = [this](double porcentaje, const QString& texto) {
        // The caption is painted into the bar: assistive technology reads it
        // from the description.
        Picture1->setAccessibleDescription(texto);
        // A negative percentage means a count with no known total: the box is cleared of any bar
        // and shows only the caption.
        if (porcentaje < 0) {
            // A count without a known total: the caption alone.
            Picture1->setPixmap(QPixmap());
            Picture1->setAlignment(Qt::AlignCenter);
            Picture1->setText(texto);
            // repaint draws now, not at the next turn of the events, so the count shows between
            // rows.
            Picture1->repaint();
        } else {
            DibujaProgreso(Picture1, porcentaje, colores::Azul, texto);
        }
    };
    ui.Estado = [this](const QString& t) {
        LblEstado->setText(t);
        // adjustSize lets a long status widen the label. TamanoInicial leaves room for the longest
        // waiting text.
        LblEstado->adjustSize();
    };
    ui.Abortar = [this](bool visible) { CmdAbort->setVisible(visible); };
    // An empty title closes the wait window. The first non-empty title shows it, and later titles
    // only update it.
    ui.Espera = [](const QString& titulo) {
        if (titulo.isEmpty()) {
            Espera().Cerrar();
        } else if (!Espera().Visible()) {
            Espera().Mostrar(titulo, 0);
            Espera().Actualizar(0, titulo);
        } else {
            Espera().Actualizar(0, titulo);
        }
    };
    ui.AnchoX = [this](int letras) { return AnchoX(letras); };
    // The columns are measured as the grid draws its cells.
    ui.AnchoCelda = [this](const QString& texto, bool negrita) { return MSFlexGrid1->AnchoCeldaTwips(texto, negrita); };
    ui.AltoM = [this] { return AltoM(); };
    ui.Mensaje = [](const QString& texto) { MostrarMensaje(texto, EstiloAceptar, QString::fromLatin1(TituloAviso)); };
    const ResultadoBusqueda r = EjecutarBusqueda(Datos(), *MSFlexGrid1->Grilla(), filtros, ui);
    // A search that did not run and brought no ranges keeps the earlier Rangos.
    if (r.Ejecutada || !r.Consulta.Rangos.isEmpty()) Rangos = r.Consulta.Rangos;
}

// Builds the summary for row `Fila`. A failure that has a message shows that message in the status
// label. A success that produced a file shows the pane. An exception leaves the pane as it was.
void FrmLumbra::CreaVistaPrevia(long Fila) {
    BuscadorDatos buscar(Datos());
    QString error;
    try {
        if (!vistaPrevia_.Crear(*MSFlexGrid1->Grilla(), int(Fila), buscar, &error) && !error.isEmpty())
            LblEstado->setText(error);
        else if (!vistaPrevia_.Archivo().isEmpty())
            WebBrowser1->show();
    } catch (...) {
        // A lookup that fails leaves the pane as it was; the error is logged.
        AnotarErrorLog(ErrorDeExcepcion(std::current_exception()), QStringLiteral("CreaVistaPrevia"));
    }
}

// A new summary file name is drawn and the pane is blanked and shown.
void FrmLumbra::CrearTempNew() {
    vistaPrevia_.NombrarNuevo();
    PasoSilencioso([&] { WebBrowser1->setUrl(QUrl(QStringLiteral("about:blank"))); });
    WebBrowser1->show();
}

// An empty address does nothing. Any other is passed through DireccionNavegar before loading.
void FrmLumbra::NavegarA(const QString& strURL) {
    if (strURL.isEmpty()) return;
    PasoSilencioso([&] { WebBrowser1->load(QUrl(DireccionNavegar(strURL))); });
}

// Each link is routed by vistaPrevia_. Pasar lets the navigation go on; Rechazar, like any action
// not listed, cancels it.
bool FrmLumbra::WebBrowser1_BeforeNavigate2(const QString& url) {
    const RutaVinculo r = vistaPrevia_.Vinculo(url);
    switch (r.Accion) {
        case AccionVinculo::Pasar: return true;
        case AccionVinculo::Abrir:
            // The detail window opens; the link's own navigation is cancelled, so
            // the pane keeps the summary page.
            PasoSilencioso([&] { AbrirDetalle(r.Destino); });
            return false;
        case AccionVinculo::Rechazar: return false;
    }
    return false;
}
void FrmLumbra::PasoExportarExcel() {
    // Closing the window stops the export at its next row, or gives up the
    // opening of the workbook; the message of where it is leaves the window
    // free.
    const auto cerrando = [this] { return cerrar_; };
    // Only cerrar_ stops the export; the abort button's CancelarLectura is not read here. Passing
    // the window makes the closing messages non-modal.
    ExportarExcelConEspera(*MSFlexGrid1->Grilla(), cerrando, this);
}
void FrmLumbra::MSFlexGrid1_Click() {
    GrillaFlex& g = *MSFlexGrid1->Grilla();
    // A header click sorts the rows; not while a search fills them or an
    // export reads them.
    if (!Ocupada()) {
        try {
            orden_.Clic(g);
        } catch (...) {
            RegistraError(ErrorDeExcepcion(std::current_exception()), EstiloCritico,
                          QStringLiteral("MSFlexGrid1_Click"));
        }
    }
    // In response-time mode the summary follows the current row, even while the window is busy.
    if (ModoTiempoRespuesta) {
        CreaVistaPrevia(g.Row());
        NavegarA(ArchivoVistaPrevia());
    }
}

void FrmLumbra::MSFlexGrid1_DblClick() {
    // A non-null Estado, even an empty one, replaces the status text.
    const DestinoComprobante d = DobleClicGrilla(*MSFlexGrid1->Grilla(), ModoTiempoRespuesta);
    if (!d.Estado.isNull()) LblEstado->setText(d.Estado);
    if (d.Abrir) PasoSilencioso([&] { AbrirDetalle(d); });
}

void FrmLumbra::MSFlexGrid1_KeyDown(int& KeyCode, int) {
    // The up and down arrows act as a click, so the summary and the sort check run on them too.
    if (KeyCode == TeclaAbajo || KeyCode == TeclaArriba) MSFlexGrid1_Click();
}

void FrmLumbra::MSFlexGrid1_EnterCell() {
    PasoSilencioso([&] { LblEstado->setText(SugerenciaCelda(*MSFlexGrid1->Grilla())); });
}

void FrmLumbra::MSFlexGrid1_RowColChange() {
    PasoSilencioso([&] {
        // The ruler comes from the grid's position and width in twips, together with the current
        // cell's top and height. Its width is kept at 0 or more and its height at 1 pixel or more.
        // It is raised above the grid.
        const PosicionRegla p =
            CalcularRegla(TwipsX(MSFlexGrid1->x()), TwipsY(MSFlexGrid1->y()), TwipsX(MSFlexGrid1->width()),
                          MSFlexGrid1->CellTop(), MSFlexGrid1->CellHeight());
        PicRegla->setGeometry(PxX(p.Izquierda), PxY(p.Arriba), std::max(PxX(p.Ancho), 0),
                              std::max(PxY(geometria_lumbra::AltoRegla), 1));
        PicRegla->raise();
        PicRegla->show();
    });
}

}  // namespace lumbra
