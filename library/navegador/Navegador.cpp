#include "library/navegador/Navegador.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <unistd.h>

namespace lumbra {

namespace {

constexpr const char* kEsquema = "lumbra";

// Folders whose files the scheme serves: those of the page files the program
// navigated to. A page can therefore reach its style sheet and pictures
// beside it, and nothing else on the disk.
QSet<QString>& CarpetasPermitidas() {
    static QSet<QString> s;
    return s;
}

QString CarpetaCanonica(const QString& ruta) {
    const QFileInfo fi(ruta);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

void PermitirCarpeta(const QString& carpeta) { CarpetasPermitidas().insert(CarpetaCanonica(carpeta)); }

// A page file is addressed by its local path, whole: here a "\" is a letter
// of a file name (a home folder may be named "b\x"). Only a path that names
// no file as written, while its "\" read as folder separators do, is taken
// the second way.
QString RutaLocal(const QString& ruta) {
    if (!ruta.contains(QLatin1Char('\\')) || QFileInfo::exists(ruta)) return ruta;
    QString barras = ruta;
    barras.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo::exists(barras) ? barras : ruta;
}

bool ArchivoPermitido(const QString& ruta) {
    const QFileInfo fi(ruta);
    return CarpetasPermitidas().contains(CarpetaCanonica(fi.absolutePath()));
}

QByteArray TipoContenido(const QString& ruta) {
    const QString ext = QFileInfo(ruta).suffix().toLower();
    // Generated pages and style sheets are single-byte Windows-1252 text; the
    // charset given here wins over whatever their head declares.
    if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        return QByteArrayLiteral("text/html;charset=windows-1252");
    if (ext == QLatin1String("css")) return QByteArrayLiteral("text/css;charset=windows-1252");
    if (ext == QLatin1String("txt")) return QByteArrayLiteral("text/plain;charset=windows-1252");
    if (ext == QLatin1String("png")) return QByteArrayLiteral("image/png");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QByteArrayLiteral("image/jpeg");
    if (ext == QLatin1String("gif")) return QByteArrayLiteral("image/gif");
    if (ext == QLatin1String("bmp")) return QByteArrayLiteral("image/bmp");
    if (ext == QLatin1String("ico")) return QByteArrayLiteral("image/x-icon");
    if (ext == QLatin1String("svg")) return QByteArrayLiteral("image/svg+xml");
    return QByteArrayLiteral("application/octet-stream");
}

class ManejadorEsquema : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QString ruta = job->requestUrl().path();
        if (ruta.isEmpty() || !ArchivoPermitido(ruta)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QFile f(ruta);
        if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(f.readAll());
        buffer->open(QIODevice::ReadOnly);
        job->reply(TipoContenido(ruta), buffer);
    }
};

// One profile for the process, kept in memory only (nothing of the pages is
// cached on disk), with the page scheme installed.
QWebEngineProfile* PerfilNavegador() {
    static QPointer<QWebEngineProfile> perfil;
    if (!perfil) {
        Navegador::RegistrarEsquema();
        perfil = new QWebEngineProfile(qApp);
        perfil->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        perfil->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        perfil->installUrlSchemeHandler(kEsquema, new ManejadorEsquema(perfil));
        QWebEngineSettings* s = perfil->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
        s->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    }
    return perfil;
}

void RegistrarAlArrancar() { Navegador::RegistrarEsquema(); }

}  // namespace

// Registered as soon as the application object exists, before any web
// engine object can.
Q_COREAPP_STARTUP_FUNCTION(RegistrarAlArrancar)

class PaginaNavegador : public QWebEnginePage {
public:
    PaginaNavegador(QWebEngineProfile* perfil, Navegador* navegador)
        : QWebEnginePage(perfil, navegador), navegador_(navegador) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool marcoPrincipal) override {
        return navegador_->AntesDeNavegar(url, int(tipo), marcoPrincipal);
    }
    // Pages never run scripts, so nothing of theirs may reach the console.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    Navegador* navegador_;
};

const char* Navegador::Esquema() { return kEsquema; }

void Navegador::RegistrarEsquema() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    if (QWebEngineUrlScheme::schemeByName(kEsquema).name().isEmpty()) {
        QWebEngineUrlScheme esquema(kEsquema);
        esquema.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        esquema.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(esquema);
    }
}

void Navegador::PrepararEntorno() {
    // The engine's sandbox cannot start as root.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine's GL set-up writes force_s3tc_enable=true into the
    // environment once its threads run. With the variable already there, that
    // write only replaces its value; without it, the C library grows the
    // environment and frees the old one under the threads that read it.
    if (!qEnvironmentVariableIsSet("force_s3tc_enable")) qputenv("force_s3tc_enable", "true");
}

Navegador::Navegador(QWidget* padre) : QWidget(padre) {
    QWebEngineProfile* perfil = PerfilNavegador();
    vista_ = new QWebEngineView(this);
    pagina_ = new PaginaNavegador(perfil, this);
    vista_->setPage(pagina_);
    vista_->setObjectName(QStringLiteral("wbExplorer"));
    // A file dropped on the view would be shown as a page: only the program
    // chooses what the browser shows.
    vista_->setAcceptDrops(false);
    setFocusProxy(vista_);
    // The operator's presses reach the view's inner widget, made when the
    // page is: every widget of the view is watched, now and as it comes.
    VigilarEntradas(vista_);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(vista_);

    connect(vista_, &QWebEngineView::loadFinished, this, &Navegador::CargaTerminada);
    connect(vista_, &QWebEngineView::printFinished, this, [this](bool ok) {
        if (!imprimiendo_) return;  // a preview rendering: handled where it waits
        imprimiendo_ = false;
        ultimaImpresionOk_ = ok;
        if (!ok)
            QMessageBox::warning(window(), QStringLiteral("Aviso al Operador"),
                                 QStringLiteral("No se pudo imprimir la página."));
        emit ImpresionTerminada(ok);
    });

    // Ctrl+F opens the find dialog, as in a browser.
    auto* buscar = new QShortcut(QKeySequence::Find, this);
    buscar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(buscar, &QShortcut::activated, this, &Navegador::BuscarTexto);
}

Navegador::~Navegador() {
    // The view lets go of the page, and the page goes before the profile.
    delete vista_;
    vista_ = nullptr;
    delete pagina_;
    pagina_ = nullptr;
}

QWebEnginePage* Navegador::Pagina() const { return pagina_; }

void Navegador::VigilarEntradas(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* hijo : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) VigilarEntradas(hijo);
}

bool Navegador::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress: ++entradas_; break;
        case QEvent::ChildAdded:
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evento)->child())) VigilarEntradas(w);
            break;
        default: break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void Navegador::EstablecerAntesDeNavegar(FuncionAntesDeNavegar f) { antes_ = std::move(f); }

bool Navegador::AntesDeNavegar(const QUrl& url, int tipo, bool marcoPrincipal) {
    Navegacion n;
    n.UrlQt = url;
    n.MarcoPrincipal = marcoPrincipal;
    n.ClicEnlace = tipo == QWebEnginePage::NavigationTypeLinkClicked;
    const QString ruta = url.path(QUrl::FullyEncoded);
    if (url.scheme() == QLatin1String(kEsquema))
        n.Url = QStringLiteral("file://") + ruta;
    else
        n.Url = url.toString(QUrl::FullyEncoded);
    n.Direccion = ruta.mid(ruta.lastIndexOf(QLatin1Char('/')) + 1);

    if (n.ClicEnlace && marcoPrincipal && urlPropia_.isValid() && url.scheme() == QLatin1String(kEsquema) &&
        pagina_->url().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == urlPropia_) {
        // The folders compared in their encoded form: a link value holding a
        // "/" travels as %2F and must not read as a subfolder.
        auto carpeta = [](const QUrl& u) {
            const QString ruta = QDir::cleanPath(u.path(QUrl::FullyEncoded));
            return ruta.left(ruta.lastIndexOf(QLatin1Char('/')));
        };
        n.ClicEnPaginaPropia = carpeta(urlPropia_) == carpeta(url);
    }

    bool cancelar = false;
    if (antes_) {
        try {
            antes_(n, cancelar);
        } catch (...) {
            // A failing hook must not end the program; the page stays.
            cancelar = true;
        }
    }
    return !cancelar;
}

void Navegador::Navigate(const QString& destino) {
    QString s = destino.trimmed();
    QString ruta;
    if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // "file://" followed by a path, taken literally: a folder name may
        // hold "#", "?" or "%41", which a URL would read as a fragment, a
        // query or an escaped letter.
        ruta = s.mid(5);
        while (ruta.startsWith(QLatin1String("//"))) ruta.remove(0, 1);
    } else {
        const QUrl u(s);
        const bool pareceRuta = s.startsWith(QLatin1Char('/')) || s.startsWith(QLatin1Char('\\')) ||
                                u.scheme().size() <= 1;  // "C:..." or a relative path
        if (!pareceRuta) {
            urlPropia_ = QUrl();
            vista_->load(u);
            return;
        }
        ruta = s;
    }
    const QFileInfo fi(RutaLocal(ruta));
    PermitirCarpeta(fi.absolutePath());
    QUrl u;
    u.setScheme(QLatin1String(kEsquema));
    u.setPath(QDir::cleanPath(fi.absoluteFilePath()));
    urlPropia_ = u;
    vista_->load(u);
}

QString Navegador::ArchivoActual() const { return urlPropia_.isValid() ? urlPropia_.path() : QString(); }

QPrinter* Navegador::Impresora() {
    if (!impresora_) {
        impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The engine hands the page over as a picture of each sheet: 300 dots
        // an inch keep the text sharp at a fraction of the time and memory of
        // a printer's full resolution.
        impresora_->setResolution(300);
    }
    return impresora_.get();
}

void Navegador::Imprimir() {
    if (imprimiendo_) return;
    QPrintDialog dialogo(Impresora(), window());
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() != QDialog::Accepted) return;
    imprimiendo_ = true;
    vista_->print(Impresora());
}

void Navegador::PintarEn(QPrinter* impresora) {
    // The engine prints asynchronously; the preview needs its pages now.
    QEventLoop espera;
    bool ok = false;
    const auto c = connect(vista_, &QWebEngineView::printFinished, &espera, [&](bool r) {
        ok = r;
        espera.quit();
    });
    vista_->print(impresora);
    espera.exec();
    disconnect(c);
    ultimaImpresionOk_ = ok;
}

void Navegador::VistaPreliminar() {
    if (imprimiendo_) return;
    QPrintPreviewDialog dialogo(Impresora(), window());
    dialogo.setWindowTitle(QStringLiteral("Vista Preliminar"));
    connect(&dialogo, &QPrintPreviewDialog::paintRequested, this, &Navegador::PintarEn);
    dialogo.exec();
    if (!ultimaImpresionOk_)
        QMessageBox::warning(window(), QStringLiteral("Aviso al Operador"),
                             QStringLiteral("No se pudo preparar la vista preliminar de la página."));
}

void Navegador::ConfigurarPagina() {
    QPageSetupDialog dialogo(Impresora(), window());
    dialogo.setWindowTitle(QStringLiteral("Configurar Impresora"));
    dialogo.exec();
}

void Navegador::BuscarTexto() {
    vista_->setFocus();
    if (!dialogoBuscar_) dialogoBuscar_ = new DialogoBuscarTexto(this);
    dialogoBuscar_->show();
    dialogoBuscar_->raise();
    dialogoBuscar_->activateWindow();
    dialogoBuscar_->Texto()->setFocus();
    dialogoBuscar_->Texto()->selectAll();
}

void Navegador::Buscar(const QString& texto, bool haciaAtras, bool mayusculas,
                       std::function<void(int, int)> resultado) {
    QWebEnginePage::FindFlags f;
    if (haciaAtras) f |= QWebEnginePage::FindBackward;
    if (mayusculas) f |= QWebEnginePage::FindCaseSensitively;
    // The engine takes the same text again as "find next" of the running
    // search, keeping its case rule: a change of case rule starts afresh.
    if (!texto.isEmpty() && texto == ultimoTexto_ && mayusculas != ultimaMayusculas_) pagina_->findText(QString());
    ultimoTexto_ = texto;
    ultimaMayusculas_ = mayusculas;
    pagina_->findText(texto, f, [resultado](const QWebEngineFindTextResult& r) {
        if (resultado) resultado(r.numberOfMatches(), r.activeMatch());
    });
}

void Navegador::TextoPagina(std::function<void(const QString&)> resultado) {
    pagina_->toPlainText([resultado](const QString& t) {
        if (resultado) resultado(t);
    });
}

// ---- Find dialog ------------------------------------------------------------

DialogoBuscarTexto::DialogoBuscarTexto(Navegador* navegador) : QWidget(navegador, Qt::Tool), navegador_(navegador) {
    setWindowTitle(QStringLiteral("Buscar"));
    setObjectName(QStringLiteral("DialogoBuscarTexto"));
    texto_ = new QLineEdit(this);
    texto_->setObjectName(QStringLiteral("txtBuscar"));
    mayusculas_ = new QCheckBox(QStringLiteral("Coincidir mayúsculas y minúsculas"), this);
    auto* anterior = new QPushButton(QStringLiteral("Anterior"), this);
    auto* siguiente = new QPushButton(QStringLiteral("Siguiente"), this);
    siguiente->setObjectName(QStringLiteral("cmdSiguiente"));
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    resultado_ = new QLabel(this);
    resultado_->setObjectName(QStringLiteral("lblResultado"));

    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    fila->addWidget(texto_, 1);
    fila->addWidget(anterior);
    fila->addWidget(siguiente);
    auto* fila2 = new QHBoxLayout;
    fila2->addWidget(mayusculas_);
    fila2->addStretch(1);
    fila2->addWidget(resultado_);
    fila2->addWidget(cerrar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(fila);
    capa->addLayout(fila2);

    connect(texto_, &QLineEdit::returnPressed, this, [this] { BuscarSiguiente(false); });
    connect(siguiente, &QPushButton::clicked, this, [this] { BuscarSiguiente(false); });
    connect(anterior, &QPushButton::clicked, this, [this] { BuscarSiguiente(true); });
    connect(cerrar, &QPushButton::clicked, this, &QWidget::hide);
}

void DialogoBuscarTexto::BuscarSiguiente(bool haciaAtras) {
    const QString t = texto_->text();
    if (t.isEmpty()) {
        resultado_->clear();
        return;
    }
    QPointer<DialogoBuscarTexto> yo(this);
    navegador_->Buscar(t, haciaAtras, mayusculas_->isChecked(), [yo](int n, int actual) {
        if (!yo) return;
        yo->coincidencias_ = n;
        yo->resultado_->setText(n == 0 ? QStringLiteral("No se encontró el texto.")
                                       : QStringLiteral("%1 de %2").arg(actual).arg(n));
        emit yo->BusquedaTerminada(n);
    });
}

void DialogoBuscarTexto::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)) {
        BuscarSiguiente(true);
        return;
    }
    QWidget::keyPressEvent(e);
}

void DialogoBuscarTexto::hideEvent(QHideEvent* e) {
    // Closing the dialog clears the highlighted matches.
    if (navegador_) navegador_->Buscar(QString(), false, false);
    QWidget::hideEvent(e);
}

}  // namespace lumbra
