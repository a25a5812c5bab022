#include "pages/ui/FrmConsCpteVtasDetalle.h"

#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "pages/MarcoPagina.h"
#include "pages/PaginaDetalleCpte.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

namespace lumbra {

namespace {

QPointer<FrmConsCpteVtasDetalle>& InstanciaCompartida() {
    static QPointer<FrmConsCpteVtasDetalle> p;
    return p;
}

FrmConsCpteVtasDetalle::FuncionRuteo& Ruteo() {
    static FrmConsCpteVtasDetalle::FuncionRuteo f;
    return f;
}

struct BotonBarra {
    const char* clave;
    const char* texto;
    const char* tema;                 // icon of the desktop theme
    QStyle::StandardPixmap alternativa;
};

const BotonBarra kBotones[] = {
    {"BUSCAR_TEXTO", "Buscar Texto", "edit-find", QStyle::SP_FileDialogContentsView},
    {"VISTA_PRELIMINAR", "Vista Preliminar", "document-print-preview", QStyle::SP_FileDialogDetailedView},
    {"IMPRIMIR", "Imprimir", "document-print", QStyle::SP_DriveFDIcon},
    {"IMPR_CFG", "Configurar Impresora", "document-properties", QStyle::SP_FileDialogInfoView},
    {"MAIL", "Enviar Via Mail", "mail-send", QStyle::SP_ArrowRight},
    {"CONSULTAR", "Consultar", "system-search", QStyle::SP_FileDialogListView},
    {"SALIR", "Salir", "application-exit", QStyle::SP_DialogCloseButton},
};

// Design sizes in twips at 15 twips a pixel.
constexpr int kIzquierda = 1110 / 15, kArriba = 345 / 15, kAncho = 9540 / 15, kAlto = 6720 / 15;

}  // namespace

FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle(QWidget* padre) : QWidget(padre, Qt::Window) {
    setObjectName(QStringLiteral("FrmConsCpteVtasDetalle"));
    setWindowTitle(QStringLiteral("Detalle del Comprobante"));
    setGeometry(kIzquierda, kArriba, kAncho, kAlto);

    Toolbar1_ = new QToolBar(this);
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1_->setMovable(false);
    Toolbar1_->setFloatable(false);
    for (const BotonBarra& b : kBotones) {
        const QString clave = QString::fromLatin1(b.clave);
        QAction* a = Toolbar1_->addAction(QIcon::fromTheme(QString::fromLatin1(b.tema), style()->standardIcon(b.alternativa)),
                                          QString::fromUtf8(b.texto));
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.texto));
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
    }

    wbExplorer_ = new Navegador(this);
    wbExplorer_->EstablecerAntesDeNavegar(
        [this](const Navegador::Navegacion& n, bool& cancelar) { wbExplorer_BeforeNavigate2(n, cancelar); });

    // Key preview: the window sees Ctrl+Break (key code 3) whatever has the
    // focus, the page included.
    for (const QKeySequence& k : {QKeySequence(Qt::Key_Cancel), QKeySequence(Qt::CTRL | Qt::Key_Cancel),
                                  QKeySequence(Qt::CTRL | Qt::Key_Pause)}) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this] { Form_KeyDown(3, 0); });
    }

    Form_Load();
    Form_Resize();
}

FrmConsCpteVtasDetalle::~FrmConsCpteVtasDetalle() {
    if (InstanciaCompartida() == this) InstanciaCompartida() = nullptr;
}

FrmConsCpteVtasDetalle& FrmConsCpteVtasDetalle::Predeterminada() {
    auto& p = InstanciaCompartida();
    if (!p) p = new FrmConsCpteVtasDetalle();
    return *p;
}

bool FrmConsCpteVtasDetalle::HayPredeterminada() { return !InstanciaCompartida().isNull(); }

void FrmConsCpteVtasDetalle::EstablecerRuteoVinculos(FuncionRuteo f) { Ruteo() = std::move(f); }

QAction* FrmConsCpteVtasDetalle::Boton(const QString& clave) const {
    for (QAction* a : Toolbar1_->actions())
        if (a->objectName().compare(clave, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

void FrmConsCpteVtasDetalle::Form_Load() {
    // Each step runs even when the one before failed.
    PasoSilencioso([] {
        QString cadena;
        ConectarBase(false, QString(), cadena, 3);
    });
    PasoSilencioso([this] { Utilidades().FormatearFormulario(this); });
    PasoSilencioso([this] { AsignarIcono(this); });
}

void FrmConsCpteVtasDetalle::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero,
                                     const QString& iLetra, bool EsVenta) {
    PasoSilencioso([this] { carpeta_ = Sistema().CarpetaTemporal(); });
    PasoSilencioso([this] { carpeta_ = Utilidades().ConBarra(carpeta_); });
    PasoSilencioso([this] { archivo_ = carpeta_ + ArchivoPaginaDetalleCpte(); });
    PasoSilencioso([&] {
        setWindowTitle(QStringLiteral("Detalle del Comprobante ") + iTC + QStringLiteral(" ") + iSucursal + iNumero + iLetra);
    });
    if (!paginas_) paginas_ = std::make_unique<clsConsCptesVtas>();
    // Pages are written only into the private work folder: without one there
    // is nothing to write nor to show.
    if (carpeta_.isEmpty()) return;
    PasoSilencioso([this] { paginas_->writeStyleCSS(carpeta_); });
    PasoSilencioso([&] {
        if (esSPNL_)
            GenerarDetalleSolicitud(archivo_, iTC, iSucursal, iNumero, iLetra, EsVenta);
        else
            GenerarDetalleCpte(archivo_, iTC, iSucursal, iNumero, iLetra, EsVenta);
    });
    PasoSilencioso([this] { NavegarArchivo(archivo_); });
}

void FrmConsCpteVtasDetalle::Show() {
    show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void FrmConsCpteVtasDetalle::GenerarDetalleCpte(const QString& archivo, const QString& iTC, const QString& iSucursal,
                                                const QString& iNumero, const QString& iLetra, bool EsVenta) {
    lumbra::GenerarDetalleCpte(archivo, iTC, iSucursal, iNumero, iLetra, EsVenta, *paginas_);
}

void FrmConsCpteVtasDetalle::GenerarDetalleSolicitud(const QString&, const QString&, const QString&, const QString&,
                                                     const QString&, bool) {
    // The purchase-request page has no caller in this program (nothing sets
    // EsSPNL); it is not written.
}

void FrmConsCpteVtasDetalle::NavegarArchivo(const QString& ruta) {
    PasoSilencioso([this] { wbExplorer_->SetFullScreen(true); });
    PasoSilencioso([&] { wbExplorer_->Navigate(QStringLiteral("file://") + ruta); });
    PasoSilencioso([this] { wbExplorer_->SetTheaterMode(false); });
}

void FrmConsCpteVtasDetalle::Toolbar1_ButtonClick(const QString& clave) {
    const QString k = clave.toUpper();
    if (k == QLatin1String("IMPRIMIR")) {
        wbExplorer_->Imprimir();
    } else if (k == QLatin1String("BUSCAR_TEXTO")) {
        PasoSilencioso([this] { wbExplorer_->setFocus(); });
        PasoSilencioso([this] { wbExplorer_->BuscarTexto(); });
    } else if (k == QLatin1String("VISTA_PRELIMINAR")) {
        wbExplorer_->VistaPreliminar();
    } else if (k == QLatin1String("IMPR_CFG")) {
        wbExplorer_->ConfigurarPagina();
    } else if (k == QLatin1String("MAIL")) {
        // nothing
    } else if (k == QLatin1String("SALIR")) {
        Form_Unload();
    }
}

void FrmConsCpteVtasDetalle::Form_KeyDown(int keyCode, int) {
    if (keyCode == 3) Form_Unload();
}

void FrmConsCpteVtasDetalle::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Cancel || (e->key() == Qt::Key_Pause && (e->modifiers() & Qt::ControlModifier))) {
        Form_KeyDown(3, 0);
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmConsCpteVtasDetalle::wbExplorer_BeforeNavigate2(const Navegador::Navegacion& n, bool& cancelar) {
    cancelar = false;
    const VinculoPagina v = LeerVinculo(n.Url, {TipoVinculo::Comprobante, TipoVinculo::Asiento});
    if (v.Tipo == TipoVinculo::Ninguno) return;   // not a link of ours: the navigation goes ahead
    cancelar = true;
    // Only a click on a link of the page this window wrote acts; a link
    // address reached any other way is swallowed.
    if (!n.ClicEnPaginaPropia) return;
    if (Ruteo()) PasoSilencioso([&] { Ruteo()(*this, v); });
}

void FrmConsCpteVtasDetalle::closeEvent(QCloseEvent* e) {
    // Closing is never refused.
    Form_Unload();
    e->accept();
}

void FrmConsCpteVtasDetalle::Form_Unload() {
    PasoSilencioso([this] { hide(); });
    // The next opener of the shared window gets a new one.
    if (InstanciaCompartida() == this) {
        InstanciaCompartida() = nullptr;
        if (!descargada_) {
            descargada_ = true;
            deleteLater();
        }
    }
}

void FrmConsCpteVtasDetalle::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void FrmConsCpteVtasDetalle::Form_Resize() {
    if (isMinimized()) return;
    PasoSilencioso([this] {
        // The toolbar runs along the top; the browser keeps its place under it
        // and takes the rest of the window.
        const int altoBarra = Toolbar1_->sizeHint().height();
        Toolbar1_->setGeometry(0, 0, width(), altoBarra);
        const int arriba = altoBarra + 2;
        wbExplorer_->setGeometry(0, arriba, width(), std::max(0, height() - arriba));
    });
}

}  // namespace lumbra
