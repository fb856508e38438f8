#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace QV::FXF::COMP {

/// Keeps writes that belong together, such as a mode and the value converted for it, from being read half done.
/// Writers never wait; it is the reader that tries again. Any thread.
class JointWrites {
public:
    /// `writeAll` must be brief, and must not lead to `read`.
    void write(auto writeAll) noexcept {
        ++begun_;
        writeAll();
        ++ended_;
    }

    /// Runs `readAll` until one run has overlapped no `write`.
    void read(auto readAll) const {
        while (true) {
            const std::uint32_t ended = ended_;
            readAll();
            if (begun_ == ended) return;
            std::this_thread::yield();
        }
    }

private:
    std::atomic<std::uint32_t> begun_ = 0;
    std::atomic<std::uint32_t> ended_ = 0;
};

} // namespace QV::FXF::COMP
