#include "mail/envio/ArchivoTemporal.h"

#include "frame/RegistraError.h"
#include "frame/Utilidades.h"
#include "library/base/ArchivoPrivado.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "mail/envio/PaginasCorreo.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace lumbra {

namespace {

QString RutaTemporal;
// Files opened by this routine and not closed yet. Opening a new file leaves
// the previous one open, so a second open of the same path fails as the file
// system of the suite does (error 55, "file already open").
std::map<QString, std::unique_ptr<QFile>> abiertos;
RelojTemporal reloj;
// The files opened since the copy was taken are closed again.
[[maybe_unused]] const bool kEstadoArchivoTemporal =
    RegistrarEstado(QStringLiteral("archivo temporal"), RutaTemporal) &&
    RegistrarEstado(QStringLiteral("reloj temporal"), reloj) &&
    EstadoProceso::Registrar(QStringLiteral("archivos temporales abiertos"), []() -> EstadoProceso::Reponer {
        std::vector<QString> antes;
        for (const auto& a : abiertos) antes.push_back(a.first);
        return [antes]() {
            for (auto it = abiertos.begin(); it != abiertos.end();) {
                if (std::find(antes.begin(), antes.end(), it->first) != antes.end()) {
                    ++it;
                    continue;
                }
                it->second->close();
                it = abiertos.erase(it);
            }
        };
    });

QString Clave(const QString& ruta) { return QFileInfo(ruta).absoluteFilePath(); }

QFile* Actual() {
    auto it = abiertos.find(Clave(RutaTemporal));
    return (RutaTemporal.isEmpty() || it == abiertos.end()) ? nullptr : it->second.get();
}

void CerrarActual() {
    auto it = abiertos.find(Clave(RutaTemporal));
    if (RutaTemporal.isEmpty() || it == abiertos.end()) return;
    it->second->close();
    abiertos.erase(it);
}

void EscribirLinea(const QString& texto) {
    QFile* a = Actual();
    if (!a) LanzarErrorRuntime(ErrNombreArchivo, QString(), QStringLiteral("Lumbra"));
    const bool xls = RutaTemporal.endsWith(QStringLiteral("xls"), Qt::CaseInsensitive);
    // Flushed at once: the page is read by others while it is still open.
    const QByteArray linea = CodificarWindows1252(xls ? texto : texto + QLatin1Char('\r')) + "\r\n";
    if (a->write(linea) != linea.size() || !a->flush())
        LanzarErrorRuntime(ErrEntradaSalida, QString(), QStringLiteral("Lumbra"));
}

}  // namespace

RelojTemporal EstablecerRelojTemporal(RelojTemporal r) {
    std::swap(reloj, r);
    return r;
}

void ArchivoTemporal(int Modo, const QString& Texto, QString Extension, QString& Ruta) {
    ControlErrores h(QString(), [](const ErrorLibreria& e, const QString&) { return RegistraError(e); });
    switch (Modo) {
        case 1: {
            RutaTemporal.clear();
            if (!Extension.startsWith(QLatin1Char('.'))) Extension.prepend(QLatin1Char('.'));
            QString ruta = Ruta;
            if (ruta.isEmpty()) {
                const QTime t = reloj ? reloj() : QTime::currentTime();
                // The private work folder: the page holds the message text.
                if (!h([&] { ruta = CarpetaPrivadaCorreo() + t.toString(QStringLiteral("HHmmss")) + Extension; }))
                    return;
            }
            if (abiertos.count(Clave(ruta))) return;  // already open: three tries fail alike; Ruta unchanged
            std::unique_ptr<QFile> archivo;
            const bool ok = h([&] {
                QString error;
                // Never through a link planted at that name.
                if (!archivo && !(archivo = AbrirArchivoPrivado(ruta, &error)))
                    LanzarErrorRuntime(ErrAccesoRuta, error, QStringLiteral("Lumbra"));
            });
            if (!ok) return;
            if (archivo && archivo->isOpen()) {
                abiertos[Clave(ruta)] = std::move(archivo);
                RutaTemporal = ruta;
            }
            if (!Texto.trimmed().isEmpty() && !h([&] { EscribirLinea(Texto); })) return;
            break;
        }
        case 2:
            if (!Actual()) {  // error 52: nothing open under the current path
                CerrarActual();
                return;
            }
            if (!h([&] { EscribirLinea(Texto); })) return;
            break;
        case 3:
            CerrarActual();
            h([&] { AbreArchivo(RutaTemporal, true); });
            break;
        case 4:
            CerrarActual();
            h([&] {
                if (!RutaTemporal.isEmpty() && QFile::exists(RutaTemporal) && !QFile::remove(RutaTemporal))
                    LanzarErrorRuntime(ErrAccesoRuta, RutaTemporal, QStringLiteral("Lumbra"));
            });
            break;
        default: break;
    }
    Ruta = RutaTemporal;
}

}  // namespace lumbra
