#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <stdexcept>

namespace QV::FXF::COMP {

/// Makes writes that belong together, such as a mode and the value converted for it, take turns, so that each writer
/// converts what the last one wrote, and keeps those who read the pair from finding it half written.
///
/// A writer that may wait takes the lock. One that must not, on a thread that may be processing audio, only tries it;
/// when another holds it, the write is left behind for the holder, which runs what was left before it lets go. A write
/// left behind runs in the order in which it came, unless a later one to the same target replaces it. Any thread;
/// nothing here allocates.
template <typename Target>
class JointWrites {
public:
    static constexpr std::size_t maxTargets = 8;

    /// While no other thread uses this.
    void add(Target& target) {
        if (count_ == maxTargets) throw std::length_error("too many joint targets");
        leftBehind_[count_++].target = &target;
    }
    void clear() {
        for (LeftBehind& left : leftBehind_) {
            left.target = nullptr;
            left.cell = Cell{none, 0};
        }
        count_ = 0;
    }

    bool contains(const Target& target) const { return find(target) != nullptr; }

    enum class Turn {
        LeaveIt,   ///< a thread that must not wait
        WaitForIt, ///< any other: its write has run when the call returns
    };

    /// Has `run` (target, value) called for a target that was added, now or by the writer at work. `run` must be
    /// brief and must not write here again.
    void write(Target& target, float value, auto run, Turn turn) noexcept {
        if (turn == Turn::WaitForIt) {
            const std::scoped_lock lock(mutex_);
            runLeftBehind(run);
            run(target, value);
            runLeftBehind(run);
        } else {
            LeftBehind& left = *find(target);
            left.cell = {nextTicket_.fetch_add(2), value};
        }
        catchUp(run);
    }

    /// Runs `work` between writes, once those left behind have run, and answers true; or answers false at once, with
    /// nothing done, while another writer is at work.
    bool tryBetweenWrites(auto work, auto run) noexcept {
        if (!mutex_.try_lock()) return false;
        runLeftBehind(run);
        work();
        mutex_.unlock();
        catchUp(run);
        return true;
    }

    /// The same, waiting for a writer at work. Not on a thread that may be processing audio.
    void betweenWrites(auto work, auto run) {
        {
            const std::scoped_lock lock(mutex_);
            runLeftBehind(run);
            work();
        }
        catchUp(run);
    }

private:
    struct alignas(std::uint64_t) Cell {
        std::uint32_t ticket; ///< The write's place in line, or `none`.
        float value;
    };
    static_assert(std::atomic<Cell>::is_always_lock_free);
    struct LeftBehind {
        Target* target = nullptr;
        std::atomic<Cell> cell{Cell{none, 0}};
    };

    /// Tickets are odd, so none equals this even when they wrap around.
    static constexpr std::uint32_t none = 0;

    LeftBehind* find(const Target& target) const {
        const auto targets = std::span(leftBehind_).first(count_);
        const auto found = std::ranges::find(targets, &target, &LeftBehind::target);
        return found != targets.end() ? const_cast<LeftBehind*>(&*found) : nullptr;
    }

    LeftBehind* earliest() {
        LeftBehind* first = nullptr;
        std::uint32_t firstTicket = none;
        for (LeftBehind& left : std::span(leftBehind_).first(count_)) {
            const std::uint32_t ticket = left.cell.load().ticket;
            if (ticket != none && (!first || static_cast<std::int32_t>(ticket - firstTicket) < 0)) {
                first = &left;
                firstTicket = ticket;
            }
        }
        return first;
    }

    /// With the lock held.
    void runLeftBehind(auto& run) {
        while (LeftBehind* left = earliest())
            if (const Cell cell = left->cell.exchange({none, 0}); cell.ticket != none) run(*left->target, cell.value);
    }

    /// A write left behind just as the holder lets go is found by the holder's look after that, or by its own writer's.
    void catchUp(auto& run) {
        while (earliest() && mutex_.try_lock()) {
            runLeftBehind(run);
            mutex_.unlock();
        }
    }

    std::array<LeftBehind, maxTargets> leftBehind_;
    std::size_t count_ = 0;
    std::atomic<std::uint32_t> nextTicket_ = 1;
    std::mutex mutex_;
};

} // namespace QV::FXF::COMP
