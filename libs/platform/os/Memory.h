#pragma once

#include <cstddef>

namespace QV::PLATFORM {

/// Announces that all of this memory is about to be written. The system can then provide it in one go, which is
/// cheaper than a fault for every page. Only a hint: the contents stay as they are, and nothing can fail.
void populatePages(void* memory, std::size_t bytes);

} // namespace QV::PLATFORM
