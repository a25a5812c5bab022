// Put before the C library in a program a test starts (LD_PRELOAD), this
// library takes the calls that change the environment (setenv, unsetenv,
// putenv, clearenv) or the process's locale (setlocale with a locale), hands
// each to the C library's own function, and notes it in the file that
// LUMBRA_VIGIA_ENTORNO names: one line a call, with how many threads the
// process had at that moment and who made the call. Changing either while
// another thread may read it is undefined behaviour; the test reads the lines
// of its program's process.
//
// A line: "<pid> <threads> <own> <new> <function> <argument> | <frames>".
// <own> is 1 when the call comes from the program's own code (the
// executable, where the project's libraries are linked), 0 when it comes
// from a library outside it; a call through Qt's qputenv or qunsetenv
// belongs to whoever called those. <new> is 1 when the call adds a variable
// the environment did not hold (the C library then grows the environment,
// moving it, where replacing a value leaves it in place). <frames> names,
// innermost first, the object of each frame beyond this library, with the
// symbol where the object exports one.
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char informe[4096];

// The executable's loaded segments: a frame there is the program's own code.
struct Tramo {
    uintptr_t desde, hasta;
};
Tramo tramos[16];
int nTramos = 0;

int TramosDelPrograma(dl_phdr_info* info, size_t, void*) {
    // The first object is the executable itself.
    for (int i = 0; i < info->dlpi_phnum && nTramos < 16; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD) continue;
        tramos[nTramos++] = {info->dlpi_addr + p.p_vaddr, info->dlpi_addr + p.p_vaddr + p.p_memsz};
    }
    return 1;
}

bool EnElPrograma(const void* direccion) {
    const auto a = reinterpret_cast<uintptr_t>(direccion);
    for (int i = 0; i < nTramos; ++i)
        if (a >= tramos[i].desde && a < tramos[i].hasta) return true;
    return false;
}

__attribute__((constructor)) void Iniciar() {
    if (const char* r = getenv("LUMBRA_VIGIA_ENTORNO")) std::snprintf(informe, sizeof informe, "%s", r);
    dl_iterate_phdr(TramosDelPrograma, nullptr);
}

int Hilos() {
    DIR* d = opendir("/proc/self/task");
    if (!d) return -1;
    int n = 0;
    while (const dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n;
}

const char* Base(const char* ruta) {
    if (!ruta) return "?";
    const char* b = std::strrchr(ruta, '/');
    return b ? b + 1 : ruta;
}

// The C library and Qt's wrappers of the environment pass a call on: the
// caller is further out.
bool Depaso(const Dl_info& i) {
    const char* objeto = Base(i.dli_fname);
    if (std::strncmp(objeto, "libc.so", 7) == 0) return true;
    if (std::strncmp(objeto, "libQt6Core.so", 13) == 0 && i.dli_sname &&
        (std::strstr(i.dli_sname, "qputenv") || std::strstr(i.dli_sname, "qunsetenv")))
        return true;
    return false;
}

void Anotar(const char* funcion, const char* argumento, bool nueva = false) {
    if (!informe[0]) return;
    void* marcos[48];
    const int n = backtrace(marcos, 48);
    char linea[4096];
    int largo = 0;
    int propio = -1;
    char pila[3000];
    int largoPila = 0;
    Dl_info propia{};
    dladdr(reinterpret_cast<void*>(&Anotar), &propia);
    for (int k = 0; k < n; ++k) {
        // A return address lies just after its call.
        const void* a = static_cast<const char*>(marcos[k]) - 1;
        Dl_info i{};
        if (!dladdr(a, &i)) i = Dl_info{};
        if (i.dli_fbase && i.dli_fbase == propia.dli_fbase) continue;
        const bool programa = EnElPrograma(a);
        if (propio < 0 && !(i.dli_fname && Depaso(i))) propio = programa ? 1 : 0;
        if (largoPila < int(sizeof pila) - 200)
            largoPila +=
                std::snprintf(pila + largoPila, sizeof pila - size_t(largoPila), "%s%s(%s)", largoPila ? " ; " : "",
                              programa ? "<programa>" : Base(i.dli_fname), i.dli_sname ? i.dli_sname : "");
    }
    largo = std::snprintf(linea, sizeof linea, "%d %d %d %d %s %s | %s\n", int(getpid()), Hilos(),
                          propio < 0 ? 0 : propio, nueva ? 1 : 0, funcion, argumento ? argumento : "(null)", pila);
    if (largo <= 0) return;
    if (largo >= int(sizeof linea)) {
        largo = int(sizeof linea);
        linea[largo - 1] = '\n';
    }
    const int fd = open(informe, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ssize_t escrito = write(fd, linea, size_t(largo));
    (void)escrito;
    close(fd);
}

template <class F>
F Siguiente(std::atomic<F>& f, const char* nombre) {
    F r = f.load();
    if (!r) {
        r = reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
        f.store(r);
    }
    return r;
}

std::atomic<int (*)(const char*, const char*, int)> setenvReal{nullptr};
std::atomic<int (*)(const char*)> unsetenvReal{nullptr};
std::atomic<int (*)(char*)> putenvReal{nullptr};
std::atomic<int (*)()> clearenvReal{nullptr};
std::atomic<char* (*)(int, const char*)> setlocaleReal{nullptr};

}  // namespace

extern "C" {

int setenv(const char* nombre, const char* valor, int reemplazar) noexcept {
    Anotar("setenv", nombre, nombre && !getenv(nombre));
    return Siguiente(setenvReal, "setenv")(nombre, valor, reemplazar);
}

int unsetenv(const char* nombre) noexcept {
    Anotar("unsetenv", nombre);
    return Siguiente(unsetenvReal, "unsetenv")(nombre);
}

int putenv(char* texto) noexcept {
    char nombre[256];
    std::snprintf(nombre, sizeof nombre, "%s", texto);
    if (char* igual = std::strchr(nombre, '=')) *igual = 0;
    Anotar("putenv", texto, !getenv(nombre));
    return Siguiente(putenvReal, "putenv")(texto);
}

int clearenv() noexcept {
    Anotar("clearenv", "");
    return Siguiente(clearenvReal, "clearenv")();
}

char* setlocale(int categoria, const char* locale) noexcept {
    // A query (no locale) changes nothing.
    if (locale) {
        char argumento[160];
        std::snprintf(argumento, sizeof argumento, "%d=%s", categoria, locale);
        Anotar("setlocale", argumento);
    }
    return Siguiente(setlocaleReal, "setlocale")(categoria, locale);
}
}
