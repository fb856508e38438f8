#pragma once

#include <cstddef>

namespace qv::memory {

/// Base class that puts an object on an `Alignment`-byte boundary, on the heap as well as inside another object.
template <std::size_t Alignment>
struct alignas(Alignment) aligned_object {};

} // namespace qv::memory
