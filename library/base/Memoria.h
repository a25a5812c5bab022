#pragma once

#include <cstddef>

namespace lumbra {

// Asks the system to back the 2 MB-aligned part of a large buffer with huge
// pages, where it can: the first write to each fresh 4 KB page of memory is
// costly on a virtual machine, and a grid of a hundred thousand rows writes
// tens of megabytes of them once. Nothing changes in what the buffer holds;
// where huge pages cannot be had the call does nothing.
void AconsejarPaginasGrandes(const void* datos, std::size_t bytes);

}  // namespace lumbra
