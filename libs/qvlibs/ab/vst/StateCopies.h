#pragma once

#include "gp/storage/StorageStreams.h"

#include <cstdint>
#include <map>
#include <span>
#include <thread>
#include <vector>

namespace QV::AB {

/// The states that the host's threads have been handed. Hosts read the state on an autosave thread while their GUI
/// thread reads it too, and each copies the bytes only after the answer: so each thread gets a copy of its own, which
/// stays where it is until the same thread asks again or this is destroyed. UI thread.
class StateCopies {
public:
    /// Makes what `stream` has written the copy of the thread that the UI thread now works for.
    std::span<const std::uint8_t> keep(const GP::MemoryStream& stream);

private:
    std::map<std::thread::id, std::vector<std::uint8_t>> copies_;
};

} // namespace QV::AB
