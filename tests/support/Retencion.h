// A point where work running aside waits until the test lets it go: the
// statement a read beside the window runs, the writing of a file. Only a
// thread other than the application's waits there (the window's thread
// must never stand still); the test sees when the work has reached the
// point and chooses the moment it goes on.
#pragma once

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace prueba {

class Retencion {
public:
    Retencion() = default;
    Q_DISABLE_COPY(Retencion)

    // Called by the work at the point: waits there until Soltar (at once
    // when already let go, or on the application's thread).
    void Esperar() {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) return;
        std::unique_lock<std::mutex> l(m_);
        retenida_ = true;
        cv_.wait(l, [this] { return suelta_; });
    }
    // The work has reached the point and waits there.
    bool Retenida() {
        std::lock_guard<std::mutex> l(m_);
        return retenida_ && !suelta_;
    }
    void Soltar() {
        std::lock_guard<std::mutex> l(m_);
        suelta_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool retenida_ = false;
    bool suelta_ = false;
};

}  // namespace prueba
