// The process-wide state of the program as one object: the regional settings,
// the report object, the hooks the layers install, the main connections, the
// session globals of the start-up and the configuration caches. Each piece is
// defined where it belongs (a layer cannot name the types of the layers above
// it) and registers itself there, once, with RegistrarEstado; an
// EstadoProceso holds a copy of every registered piece and puts them all back
// at once. A piece whose copy makes no sense (a connection, an open file)
// registers what restoring means for it instead (closing what was opened
// since the copy).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace lumbra {

class EstadoProceso {
public:
    // Puts one piece back as it was when copied.
    using Reponer = std::function<void()>;
    // Takes the copy of one piece and returns how to put it back.
    using Copiar = std::function<Reponer()>;

    // A copy of every registered piece, as it is now.
    static EstadoProceso Guardar();
    // Every piece back as it was when this copy was taken, in the reverse
    // order of registration.
    void Restaurar() const;

    // The names of the registered pieces, in order of registration.
    static QStringList Piezas();

    // Adds a piece. Meant for the initialiser of a namespace-scope constant
    // beside the state itself, so that the piece is registered in every
    // program that links the state; returns true.
    static bool Registrar(const QString& nombre, Copiar copiar);

private:
    std::vector<Reponer> reponer_;
};

// A piece that is a plain variable (or the object a function-local static
// accessor returns): the copy is the value, restoring assigns it back.
template <class T>
bool RegistrarEstado(const QString& nombre, T& variable) {
    return EstadoProceso::Registrar(nombre, [&variable]() -> EstadoProceso::Reponer {
        return [&variable, copia = variable]() { variable = copia; };
    });
}

}  // namespace lumbra

// Defines `Tipo& Accesor()`, a process-wide value built on first use (a
// function-local static, so that it exists before any namespace-scope
// initialiser of another file asks for it), and registers it as the piece
// `nombre` (a string literal). `Tipo` is one name (an alias where the type
// has a comma); inside an anonymous namespace the accessor stays private to
// its file.
#define LUMBRA_ESTADO_PROCESO(Tipo, Accesor, nombre)                                                             \
    Tipo& Accesor() {                                                                                            \
        static Tipo valor;                                                                                       \
        return valor;                                                                                            \
    }                                                                                                            \
    namespace {                                                                                                  \
    [[maybe_unused]] const bool kEstado##Accesor = ::lumbra::RegistrarEstado(QStringLiteral(nombre), Accesor()); \
    }
