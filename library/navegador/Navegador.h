// The embedded browser of the detail windows: Qt WebEngine behind the few
// commands the windows use (navigate to a page file, a hook before every
// navigation that can cancel it, print with its dialog, print preview, page
// set-up and find text).
//
// Page files are served through a scheme of our own ("lumbra:") instead of
// file:, for two reasons: every page and style sheet is decoded as
// Windows-1252 whatever its head declares (the generated heads declare a
// malformed ISO 8859-1), and only files of the folders the program itself
// navigated to can be read by a page. JavaScript is off.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPrinter;
class QWebEngineView;
class QWebEnginePage;

namespace lumbra {

class DialogoBuscarTexto;
class PaginaNavegador;

class Navegador : public QWidget {
    Q_OBJECT
public:
    // The scheme under which page files are shown ("lumbra").
    static const char* Esquema();
    // Registers the scheme with the web engine. Must run before the first
    // web engine object of the process exists; the first Navegador does it
    // itself, and a program may call it from main() to be sure.
    static void RegistrarEsquema();
    // What the web engine needs in the environment, written while the
    // process is prepared: before the application object and any thread.
    static void PrepararEntorno();

    explicit Navegador(QWidget* padre = nullptr);
    ~Navegador() override;

    // One navigation as the hook sees it.
    struct Navegacion {
        // The target as a file address when it is one of our page files
        // ("file:///folder/_TC_FC_SUCURSAL_..."), else the URL as given;
        // always in its percent-encoded form.
        QString Url;
        QUrl UrlQt;  // the target as the engine reports it
        // The last segment of the target's path (percent-encoded): for a link
        // of a page, its address relative to the page's folder.
        QString Direccion;
        // A click on a link of the page this browser shows, which we wrote and
        // navigated to, leading into the same folder. Only such a navigation
        // may make the program act.
        bool ClicEnPaginaPropia = false;
        bool ClicEnlace = false;  // any link click
        bool MarcoPrincipal = true;
    };
    // Called before every navigation of the main frame; setting `cancelar`
    // stops it and the page stays.
    using FuncionAntesDeNavegar = std::function<void(const Navegacion& n, bool& cancelar)>;
    void EstablecerAntesDeNavegar(FuncionAntesDeNavegar f);

    // Navigates to a page file: a path, or "file://" followed by a path,
    // taken whole (a "\" is part of a name; only a path that names no file
    // so is read with "\" as folder separators). Any other URL is loaded as
    // it is.
    void Navigate(const QString& destino);
    // The file shown (or being loaded), "" when none.
    QString ArchivoActual() const;

    // Kept for the callers that set them; a widget in a window has no
    // full-screen or theatre mode of its own.
    void SetFullScreen(bool) {}
    void SetTheaterMode(bool) {}

    // Browser commands: print with the print dialog, print preview, page
    // set-up. Failures are shown to the operator and leave the browser usable.
    void Imprimir();
    void VistaPreliminar();
    void ConfigurarPagina();
    // Focus to the page and the find dialog (what Ctrl+F does).
    void BuscarTexto();
    // Looks for a text in the page; the callback receives the number of
    // matches (0 when none).
    void Buscar(const QString& texto, bool haciaAtras, bool mayusculas,
                std::function<void(int coincidencias, int actual)> resultado = {});
    // Whether the last print or preview rendering worked.
    bool UltimaImpresionCorrecta() const { return ultimaImpresionOk_; }

    // The page's text as plain text (asynchronous).
    void TextoPagina(std::function<void(const QString&)> resultado);

    // How many presses of a mouse button or a key the page has been given
    // by the operator so far. A window that acts on a link can tell by it a
    // link followed on a new click from one whose click came before its
    // last action ended (the second click of a double click, which the page
    // hands on only when that action is over).
    long long EntradasOperador() const { return entradas_; }

    QWebEngineView* Vista() const { return vista_; }
    QWebEnginePage* Pagina() const;
    QPrinter* Impresora();
    DialogoBuscarTexto* DialogoBuscar() const { return dialogoBuscar_; }

signals:
    void CargaTerminada(bool ok);
    // A print started from Imprimir ended.
    void ImpresionTerminada(bool ok);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class PaginaNavegador;
    bool AntesDeNavegar(const QUrl& url, int tipo, bool marcoPrincipal);
    void VigilarEntradas(QWidget* w);
    void PintarEn(QPrinter* impresora);

    QWebEngineView* vista_ = nullptr;
    PaginaNavegador* pagina_ = nullptr;
    FuncionAntesDeNavegar antes_;
    QUrl urlPropia_;  // the page file we navigated to, in our scheme
    std::unique_ptr<QPrinter> impresora_;
    QPointer<DialogoBuscarTexto> dialogoBuscar_;
    QString ultimoTexto_;
    bool ultimaMayusculas_ = false;
    bool imprimiendo_ = false;
    bool ultimaImpresionOk_ = true;
    long long entradas_ = 0;
};

// The small find dialog of the browser (modeless, like a browser's own).
class DialogoBuscarTexto : public QWidget {
    Q_OBJECT
public:
    explicit DialogoBuscarTexto(Navegador* navegador);
    QLineEdit* Texto() const { return texto_; }
    QLabel* Resultado() const { return resultado_; }
    // Runs the search of the text in the box, forward or backward.
    void BuscarSiguiente(bool haciaAtras = false);
    // Number of matches of the last search (-1 before the first).
    int Coincidencias() const { return coincidencias_; }

signals:
    void BusquedaTerminada(int coincidencias);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    Navegador* navegador_;
    QLineEdit* texto_;
    QCheckBox* mayusculas_;
    QLabel* resultado_;
    int coincidencias_ = -1;
};

}  // namespace lumbra
