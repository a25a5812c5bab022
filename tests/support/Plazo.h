// A time limit for work that should take seconds and, gone wrong, could run
// for many minutes: past it the process ends at once with a message naming
// the work, so that a hang fails its suite quickly instead of holding the
// whole run until ctest's own time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace prueba {

class Plazo {
public:
    Plazo(std::chrono::seconds limite, std::string que) : que_(std::move(que)) {
        vigia_ = std::thread([this, limite] {
            std::unique_lock<std::mutex> l(m_);
            if (cv_.wait_for(l, limite, [this] { return fin_; })) return;
            std::fprintf(stderr, "\n%s: still running after %lld s; the process ends here\n", que_.c_str(),
                         static_cast<long long>(limite.count()));
            std::fflush(stderr);
            std::_Exit(3);
        });
    }
    ~Plazo() {
        {
            std::lock_guard<std::mutex> l(m_);
            fin_ = true;
        }
        cv_.notify_all();
        vigia_.join();
    }
    Plazo(const Plazo&) = delete;
    Plazo& operator=(const Plazo&) = delete;

private:
    std::string que_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread vigia_;
};

}  // namespace prueba
