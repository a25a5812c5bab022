/*
 * Sets up main windows: the status bar panels and their texts, the skin style sheet, and the
 * window icon. AgregarPanelesBarraEstado creates one QLabel per name in PanelesBarraEstado, and
 * Panel later finds them by object name. It must therefore run before ConfigurarBarraEstado, which
 * otherwise finds no labels and writes nothing. AplicarSkin stores the skin number both in
 * NumeroSkin and on the window. AsignarIcono sets the icon and marks the named tool bars with
 * EstiloBarras.
 */
#include "frame/ui/MarcoVentana.h"

#include "frame/BarraEstado.h"
#include "frame/ConectarBase.h"
#include "frame/RegistraError.h"
#include "frame/ui/HojasEstilo.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/BombeoEventos.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QVariant>
#include <QWidget>

namespace lumbra {

// Holds the skin number last read by AplicarSkin; it is 0 until then.
int NumeroSkin = 0;

namespace {

[[maybe_unused]] const bool kEstadoSkin = RegistrarEstado(QStringLiteral("NumeroSkin"), NumeroSkin);

QLabel* Panel(QStatusBar* barra, const char* clave) {
    // Returns null when the bar is null or has no label with that name, and callers then do
    // nothing.
    return barra ? barra->findChild<QLabel*>(QString::fromLatin1(clave)) : nullptr;
}

void Poner(QStatusBar* barra, const char* clave, const QString& texto, bool conAyuda) {
    if (QLabel* p = Panel(barra, clave)) {
        p->setText(texto);
        // The tooltip repeats the text, but only for panels that ask for it.
        if (conAyuda) p->setToolTip(texto);
    }
}

// The program's own icon (drawn, so it is never missing).
QIcon IconoPrograma() {
    // An application icon that is already set wins; otherwise the icon is drawn at three sizes.
    if (!QApplication::windowIcon().isNull()) return QApplication::windowIcon();
    QIcon icono;
    for (int lado : {16, 32, 48}) {
        QPixmap px(lado, lado);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1f, 0x4e, 0x79));
        p.setPen(Qt::NoPen);
        // The corner radius is a sixth of the side and the letter two thirds of it, so 32 pixels
        // give a radius of about 5.3 and a 21-pixel letter.
        p.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(lado * 2 / 3);
        p.setFont(f);
        p.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("L"));
        p.end();
        icono.addPixmap(px);
    }
    return icono;
}

}  // namespace

void AgregarPanelesBarraEstado(QStatusBar* barra) {
    if (!barra) return;
    for (const char* clave : PanelesBarraEstado) {
        // Existing labels are kept, so repeated calls add only the missing panels.
        if (Panel(barra, clave)) continue;
        auto* l = new QLabel(barra);
        l->setObjectName(QString::fromLatin1(clave));
        // Only MENSAJE takes the stretching space on the left; the others are permanent widgets on
        // the right, in list order.
        if (QLatin1String(clave) == QLatin1String("MENSAJE"))
            barra->addWidget(l, 1);
        else
            barra->addPermanentWidget(l);
    }
}

void ConfigurarBarraEstado(QStatusBar* barra, const QString& mensaje) {
    PasoSilencioso([&] { Poner(barra, "MENSAJE", mensaje, false); });
    bool lleno = false;
    PasoSilencioso([&] {
        QLabel* server = Panel(barra, "SERVER");
        lleno = server && !server->text().isEmpty();
    });
    // A filled SERVER panel means the fixed texts were already set. In that case only the message
    // is refreshed and ArmaTextosBarraEstado is not called again.
    if (lleno) return;
    const TextosBarraEstado t = ArmaTextosBarraEstado();
    PasoSilencioso([&] { Poner(barra, "SERVER", t.Server, true); });
    PasoSilencioso([&] { Poner(barra, "USUARIO", t.Usuario, true); });
    PasoSilencioso([&] { Poner(barra, "BASEDEDATOS", t.BaseDeDatos, true); });
    PasoSilencioso([&] { Poner(barra, "CAJA", t.Caja, true); });
    PasoSilencioso([&] { Poner(barra, "VERSION", t.Version, false); });
}

void AplicarSkin(QWidget* ventana) {
    NumeroSkin = LeerNumeroSkin();
    const Skin skin = SkinDeNumero(NumeroSkin);
    // A style sheet of that name in the program's Styles folder replaces the
    // built-in one.
    const QString archivo = RutaPrograma + QStringLiteral("Styles/") + skin.Nombre + QStringLiteral(".qss");
    QString hoja;
    // A file that exists but cannot be read, or reads as empty, falls back to the built-in sheet.
    if (QFileInfo(archivo).isFile()) {
        bool ok = false;
        hoja = LeerArchivoTexto(archivo, &ok);
        if (!ok) hoja.clear();
    }
    if (hoja.isEmpty()) hoja = HojaEstiloSkin(NumeroSkin);
    // The check comes after NumeroSkin is stored, so the global is updated even when the window is
    // null.
    if (!ventana) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido, QString(), NombreEjecutable());
    ventana->setStyleSheet(hoja);
    // The number is also stored as a dynamic property, readable later through
    // property("NumeroSkin").
    ventana->setProperty("NumeroSkin", NumeroSkin);
}

void AsignarIcono(QWidget* ventana) {
    if (!ventana) return;
    PasoSilencioso([&] { ventana->setWindowIcon(IconoPrograma()); });
    PasoSilencioso([&] {
        // The .ico file, taken by relative path, is tried only when the icon is still null.
        if (ventana->windowIcon().isNull()) {
            const QIcon archivo(QStringLiteral("korvane.ico"));
            if (!archivo.isNull()) ventana->setWindowIcon(archivo);
        }
    });
    // The MDI frame, recognised by class name or object name without regard to case, leaves its
    // bars untouched.
    const bool esMdi = QString::fromLatin1(ventana->metaObject()->className())
                               .compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0 ||
                       ventana->objectName().compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0;
    if (!esMdi) {
        for (const char* nombre : {"UtilKor1", "TBarRep1", "Util0011"}) {
            PasoSilencioso([&] {
                if (QObject* barra = ventana->findChild<QObject*>(QString::fromLatin1(nombre)))
                    barra->setProperty("StyleBar", EstiloBarras);
            });
        }
    }
    // Pending events are processed before returning, so the new icon and bar properties are
    // handled before the caller goes on.
    PasoSilencioso([] { BombearEventos(); });
}

}  // namespace lumbra
