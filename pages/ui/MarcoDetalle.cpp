#include "pages/ui/MarcoDetalle.h"

#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/BombeoEventos.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "library/ui/UtilidadesVentana.h"
#include "pages/MarcoPagina.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

namespace lumbra {

namespace {

struct BotonBarra {
    const char* clave;
    const char* texto;
    const char* tema;  // icon of the desktop theme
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

// Design places and sizes are in twips, 15 to a pixel.
constexpr int kTwipsPorPixel = 15;
constexpr int kIzquierda = 1110 / kTwipsPorPixel, kArriba = 345 / kTwipsPorPixel;

}  // namespace

PaginaNueva::PaginaNueva(const QString& ruta) : ruta_(ruta) {
    QFileInfo fi(ruta_);
    if (!fi.exists()) return;
    if (QFile::remove(ruta_)) return;
    quedaAnterior_ = true;
    tamano_ = fi.size();
    modificada_ = fi.lastModified();
}

bool PaginaNueva::Escrita() const {
    QFileInfo fi(ruta_);
    if (!fi.exists()) return false;
    // A file that stayed is new only when the writer emptied and wrote it.
    return !quedaAnterior_ || fi.lastModified() != modificada_ || fi.size() != tamano_;
}

MarcoDetalle::MarcoDetalle(const QString& nombre, const QString& titulo, int anchoTwips, int altoTwips, QWidget* padre)
    : QWidget(padre, Qt::Window) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    Toolbar1_ = new QToolBar(this);
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1_->setMovable(false);
    Toolbar1_->setFloatable(false);
    for (const BotonBarra& b : kBotones) {
        const QString clave = QString::fromLatin1(b.clave);
        QAction* a =
            Toolbar1_->addAction(QIcon::fromTheme(QString::fromLatin1(b.tema), style()->standardIcon(b.alternativa)),
                                 QString::fromUtf8(b.texto));
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.texto));
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
    }

    wbExplorer_ = new Navegador(this);
    wbExplorer_->EstablecerAntesDeNavegar(
        [this](const Navegador::Navegacion& n, bool& cancelar) { wbExplorer_BeforeNavigate2(n, cancelar); });

    // Key preview: the window sees Ctrl+Break (key code 3) whatever has the
    // focus, the page included, and whatever the shift state (Shift and Alt
    // held with it or not).
    for (const Qt::KeyboardModifiers estado :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::ShiftModifier | Qt::AltModifier}) {
        for (const QKeyCombination k :
             {QKeyCombination(estado, Qt::Key_Cancel), QKeyCombination(estado | Qt::ControlModifier, Qt::Key_Cancel),
              QKeyCombination(estado | Qt::ControlModifier, Qt::Key_Pause)}) {
            auto* s = new QShortcut(QKeySequence(k), this);
            s->setContext(Qt::WindowShortcut);
            connect(s, &QShortcut::activated, this, [this] { Form_KeyDown(3, 0); });
        }
    }

    // A window hidden by Ctrl+Break stays loaded while the program runs, and
    // goes when the program ends, its page before the browser's profile.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (!isHidden() || descargada_) return;
        descargada_ = true;
        EliminarAlVolver(this);
    });

    Form_Load();

    // The window opens at its design size, widened when the toolbar needs
    // more so that every button, "Salir" included, shows without the
    // overflow menu; later resizes follow the layout rules. Measured once
    // the window has its own font, which may be wider than the desktop's.
    setGeometry(kIzquierda, kArriba,
                std::max(anchoTwips / kTwipsPorPixel, Toolbar1_->sizeHint().width() + Toolbar1_->iconSize().width()),
                altoTwips / kTwipsPorPixel);
    Form_Resize();
}

MarcoDetalle::~MarcoDetalle() = default;

QAction* MarcoDetalle::Boton(const QString& clave) const {
    for (QAction* a : Toolbar1_->actions())
        if (a->objectName().compare(clave, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

void MarcoDetalle::Form_Load() {
    // The connection step handles its own failures; the look is cosmetic.
    PasoSilencioso([] {
        QString cadena;
        ConectarBase(false, QString(), cadena, 3);
    });
    PasoSilencioso([this] { FormatearFormulario(this); });
    PasoSilencioso([this] { AsignarIcono(this); });
}

void MarcoDetalle::Show() {
    show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void MarcoDetalle::TomarCarpetaTrabajo() {
    carpeta_ = Utilidades().ConBarra(Sistema().CarpetaTemporal());
    // Pages are written only into the private work folder.
    if (carpeta_.isEmpty()) LanzarErrorRuntime(redaccion::CarpetaDeTrabajo, UltimoErrorCarpetaTrabajo(), objectName());
}

void MarcoDetalle::MostrarPagina(const QString& titulo, const QString& nombreArchivo, const FuncionEscribir& escribir) {
    TomarCarpetaTrabajo();
    archivo_ = carpeta_ + nombreArchivo;
    if (!titulo.isNull()) setWindowTitle(titulo);
    if (!marco_) marco_ = std::make_unique<clsCtrlDiff_HTM>();
    marco_->writeStyleCSS(carpeta_);
    if (!escribir) {
        NavegarArchivo(archivo_);
        return;
    }
    const PaginaNueva pagina(archivo_);
    escribir(archivo_, *marco_);
    MostrarArchivo(archivo_, pagina);
}

void MarcoDetalle::MostrarArchivo(const QString& ruta, const PaginaNueva& pagina) {
    if (pagina.Escrita())
        NavegarArchivo(ruta);
    else
        PasoSilencioso([this] { wbExplorer_->Navigate(QStringLiteral("about:blank")); });
}

void MarcoDetalle::NavegarArchivo(const QString& ruta) {
    PasoSilencioso([this] { wbExplorer_->SetFullScreen(true); });
    PasoSilencioso([&] { wbExplorer_->Navigate(QStringLiteral("file://") + ruta); });
    PasoSilencioso([this] { wbExplorer_->SetTheaterMode(false); });
}

void MarcoDetalle::Toolbar1_ButtonClick(const QString& clave) {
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
        BotonMail();
    } else if (k == QLatin1String("SALIR")) {
        Cerrar(true);
    }
}

void MarcoDetalle::Form_KeyDown(int keyCode, int) {
    if (keyCode == 3) Cerrar(false);
}

void MarcoDetalle::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Cancel || (e->key() == Qt::Key_Pause && (e->modifiers() & Qt::ControlModifier))) {
        Form_KeyDown(3, 0);
        return;
    }
    QWidget::keyPressEvent(e);
}

void MarcoDetalle::Cerrar(bool descargar) {
    // Closed as the window system closes a window, not merely hidden: the
    // program ends with its last window, and only a close tells it that the
    // last one went.
    descargarAlCerrar_ = descargar;
    cerrado_ = false;
    PasoSilencioso([this] {
        if (isVisible()) close();
    });
    descargarAlCerrar_ = true;
    // A window already hidden gets no close event: its unload steps run all
    // the same.
    if (!cerrado_) Form_Unload(descargar);
}

void MarcoDetalle::wbExplorer_BeforeNavigate2(const Navegador::Navegacion& n, bool& cancelar) {
    cancelar = false;
    DestinoVinculo ruta;
    if (!PasoSilencioso([&] { ruta = Rutear(n.Url); })) return;
    if (!ruta.Cancelar()) return;  // not a link of ours: the navigation goes ahead
    cancelar = true;
    // Only a click on a link of the page this window wrote acts; a link
    // address reached any other way is swallowed.
    if (!n.ClicEnPaginaPropia) return;
    if (IgnorarErroresVinculos) {
        PasoSilencioso([&] { EjecutarRuta(ruta, n.Url); });
    } else {
        // Nothing may escape the browser's event.
        ControlErrores h(QStringLiteral("wbExplorer_BeforeNavigate2"));
        h([&] { EjecutarRuta(ruta, n.Url); });
    }
}

void MarcoDetalle::EjecutarRuta(const DestinoVinculo& ruta, const QString&) {
    if (ruta.Accion == AccionDestino::ConsultarCuenta)
        ConsultarCuenta(ruta.CuentaConsulta);
    else
        EjecutarRutaVinculo(ruta, IgnorarErroresVinculos);
}

void MarcoDetalle::closeEvent(QCloseEvent* e) {
    // Closing is never refused.
    cerrado_ = true;
    Form_Unload(descargarAlCerrar_);
    e->accept();
}

void MarcoDetalle::Form_Unload(bool descargar) {
    PasoSilencioso([this] { hide(); });
    // The class's shared instance is forgotten whichever instance closes; the
    // next user of the shared window gets a new one.
    PasoSilencioso([this] { LimpiarPredeterminada(); });
    if (descargar && !descargada_) {
        descargada_ = true;
        // Not freed while a task that serves the events still runs.
        EliminarAlVolver(this);
    }
}

void MarcoDetalle::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void MarcoDetalle::Form_Resize() {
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
