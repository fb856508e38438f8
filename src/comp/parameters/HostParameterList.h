#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace QV::FXF::COMP {

/// Which parameters the host sees; their host indexes follow their positions in creation order.
///
/// The whole list is one atomic word, so any thread may change it while others read, and a reader always finds a
/// complete list: the old one or the new one.
class HostParameterList {
public:
    /// One bit per position.
    using Set = std::uint64_t;
    static constexpr std::size_t maxPositions = 64;

    static constexpr Set setOf(std::size_t position) { return Set{1} << position; }

    /// Shows, of the parameters in `group`, just those in `shown`. False when that changed nothing.
    bool show(Set shown, Set group) {
        Set old = visible_;
        while (!visible_.compare_exchange_weak(old, (old & ~group) | shown)) {
        }
        return (old & group) != shown;
    }

    void clear() { visible_ = 0; }

    std::optional<std::size_t> positionAt(std::size_t hostIndex) const {
        Set rest = visible_;
        for (; rest != 0 && hostIndex > 0; --hostIndex)
            rest &= rest - 1;
        if (rest == 0) return std::nullopt;
        return std::countr_zero(rest);
    }

    std::optional<int> hostIndexAt(std::size_t position) const {
        const Set visible = visible_;
        if ((visible & setOf(position)) == 0) return std::nullopt;
        return std::popcount(visible & (setOf(position) - 1));
    }

private:
    std::atomic<Set> visible_ = 0;
};

} // namespace QV::FXF::COMP
