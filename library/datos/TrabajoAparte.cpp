#include "library/datos/TrabajoAparte.h"

#include "library/datos/Dialecto.h"
#include "library/datos/Interrupcion.h"

#include <QSqlQuery>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <thread>

namespace lumbra {

void EnElPool(std::function<void()> tarea) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool)
        pool->start(std::move(tarea));
    else
        tarea();
}

struct TrabajoAparte::Impl {
    std::thread hilo;
    std::atomic<bool> cancelar{false};
    std::atomic<bool> terminado{false};
    // Written by the thread before `terminado`, read after it.
    bool bien = false;
    QString error;
    std::unique_ptr<Tarea> tarea;
    // Stops the statement the thread is running; set while its connection
    // is open, under `mutex`.
    std::mutex mutex;
    std::function<void()> interrumpir;

    // Stops the statement running, if any (a PostgreSQL cancel request waits
    // for the server's answer).
    void Interrumpir() {
        std::lock_guard<std::mutex> l(mutex);
        if (interrumpir) interrumpir();
    }
    void Manejador(std::function<void()> f) {
        std::lock_guard<std::mutex> l(mutex);
        interrumpir = std::move(f);
    }
    // The parameters of the caller's connection.
    struct Parametros {
        QString servidor, base, usuario, password, parametros, admin;
    };
    void Correr(const Parametros& p);
};

void TrabajoAparte::Impl::Correr(const Parametros& p) {
    // The connection is made, used and closed in this thread.
    std::unique_ptr<clsDatos> conexion;
    try {
        conexion = std::make_unique<clsDatos>();
        clsDatos& c = *conexion;
        c.Servidor = p.servidor;
        c.BaseDeDatos = p.base;
        c.Usuario = p.usuario;
        c.Password = p.password;
        c.Parametros = p.parametros;
        if (!p.admin.isEmpty()) c.SetNombreAdmin(p.admin);
        QString cadena;
        c.Conectar(false, 3, cadena, true, true);
        if (c.Conectado()) {
            QSqlQuery q(c.BaseQt());
            for (const QString& s : DialectoDe(c.MotorActual()).SentenciasDeLecturaUnica()) q.exec(s);
        }
        if (!c.Conectado()) {
            error = c.UltimoErrorConexion();
        } else {
            Manejador(ManejadorInterrupcion(c));
            if (!cancelar.load()) {
                try {
                    bien = tarea->Ejecutar(c, [this] { return !cancelar.load(); });
                } catch (...) {
                    Manejador(nullptr);
                    throw;
                }
            }
            // An interrupted statement can look like the end of its rows:
            // nothing read after a cancel is kept.
            if (cancelar.load()) bien = false;
            Manejador(nullptr);
            c.Desconectar();
        }
    } catch (const ErrorLibreria& e) {
        error = e.Descripcion;
        bien = false;
    } catch (...) {
        error = QStringLiteral("Error desconocido");
        bien = false;
    }
    // The connection ends in the thread that made it; what the task read
    // stays with it, and no longer touches the database.
    try {
        conexion.reset();
    } catch (...) {}
    terminado.store(true);
}

TrabajoAparte::TrabajoAparte(const clsDatos& datos, std::unique_ptr<Tarea> tarea) : d(std::make_shared<Impl>()) {
    d->tarea = std::move(tarea);
    // The parameters of the connection, copied here: the thread never touches
    // the caller's own connection.
    Impl* impl = d.get();
    Impl::Parametros p{datos.Servidor, datos.BaseDeDatos, datos.Usuario,
                       datos.Password, datos.Parametros,  datos.NombreAdmin()};
    impl->hilo = std::thread([impl, p] { impl->Correr(p); });
}

TrabajoAparte::~TrabajoAparte() {
    // The statement running is stopped, so the thread ends at once; it is
    // waited for, and what it read freed, on the pool.
    std::shared_ptr<Impl> impl = std::move(d);
    if (!impl) return;
    const bool pedida = impl->cancelar.exchange(true);
    EnElPool([impl, pedida]() mutable {
        if (!pedida) impl->Interrumpir();
        if (impl->hilo.joinable()) impl->hilo.join();
        impl.reset();
    });
}

bool TrabajoAparte::Terminado() const { return d->terminado.load(); }

void TrabajoAparte::Cancelar() {
    if (d->cancelar.exchange(true)) return;
    EnElPool([impl = d] { impl->Interrumpir(); });
}

TrabajoAparte::Tarea* TrabajoAparte::Hecha() {
    if (!d->terminado.load()) return nullptr;
    if (d->hilo.joinable()) d->hilo.join();
    return d->bien && !d->cancelar.load() ? d->tarea.get() : nullptr;
}

QString TrabajoAparte::Error() const { return d->terminado.load() ? d->error : QString(); }

}  // namespace lumbra
