/*
 * Gives madvise only the whole 2 MB blocks inside the buffer. With a start at 1 MB and a length of
 * 5 MB, blocks 2–6 MB are advised; a buffer holding no whole block is skipped.
 */
#include "library/base/Memoria.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace lumbra {

void AconsejarPaginasGrandes(const void* datos, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kPagina = std::uintptr_t(2) << 20;
    const auto inicio = reinterpret_cast<std::uintptr_t>(datos);
    const std::uintptr_t desde = (inicio + kPagina - 1) & ~(kPagina - 1);
    const std::uintptr_t hasta = (inicio + bytes) & ~(kPagina - 1);
    if (datos && hasta > desde) madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE);
#else
    (void)datos;
    (void)bytes;
#endif
}

}  // namespace lumbra
