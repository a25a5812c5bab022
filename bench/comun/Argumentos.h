// The command line of a benchmark: options that take a value and flags, each
// handed to the code that keeps it; anything else is a usage error.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>

namespace bench {

class Argumentos {
public:
    // "--nombre VALUE"
    Argumentos& Valor(const QString& nombre, std::function<void(const QString&)> asignar) {
        valores_[nombre] = std::move(asignar);
        return *this;
    }
    // "--nombre"
    Argumentos& Marca(const QString& nombre, std::function<void()> poner) {
        marcas_[nombre] = std::move(poner);
        return *this;
    }
    // Reads the arguments after the program's name in order. False, with
    // `uso` on standard error, at the first one unknown or without its value.
    bool Leer(const QStringList& args, const char* uso) const {
        for (int i = 1; i < args.size(); ++i) {
            const QString& a = args[i];
            const auto v = valores_.find(a);
            if (v != valores_.end() && i + 1 < args.size()) {
                v->second(args[++i]);
                continue;
            }
            const auto m = marcas_.find(a);
            if (m != marcas_.end()) {
                m->second();
                continue;
            }
            std::fprintf(stderr, "%s\n", uso);
            return false;
        }
        return true;
    }

private:
    std::map<QString, std::function<void(const QString&)>> valores_;
    std::map<QString, std::function<void()>> marcas_;
};

}  // namespace bench
