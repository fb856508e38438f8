#pragma once

#include "fxf/comp/parameters/TicketedValue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

namespace QV::FXF::COMP {

/// Makes the writes of a switch and of the value converted for it take turns, so that each writer converts what the
/// last one wrote, and keeps those who read the pair from finding it half written. A write of the switch converts the
/// value that it finds; a write of the value makes it what it says, whatever it was.
///
/// A writer that may wait takes the lock. One that must not, on a thread that may be processing audio, only tries it;
/// when another holds it, the write is left behind for the holder, which runs what was left before it lets go. Writes
/// left behind run in the order in which they were made, and readers see them at once. Of those still waiting, a value
/// replaces the values before it and all but the last switch before those, and a switch replaces one left just before
/// it. So a pair keeps at most a switch, a value and a switch, and ends as all its writes would have left it, but that
/// a switch which replaced another converts the value from what it was before that one. Any thread; nothing here
/// allocates, and nothing waits but a writer that may.
template <typename Target>
class JointWrites {
public:
    static constexpr std::size_t maxPairs = 4;

    /// While no other thread uses this.
    void add(Target& switchTarget, Target& valueTarget) {
        if (count_ == maxPairs) throw std::length_error("too many joint pairs");
        pairs_[count_].switchTarget = &switchTarget;
        pairs_[count_++].valueTarget = &valueTarget;
    }
    void clear() {
        for (Pair& pair : pairs_) {
            pair.switchTarget = pair.valueTarget = nullptr;
            for (AtomicTicketedValue* cell : pair.cells())
                *cell = empty;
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
            leave(*find(target), &target, value);
        }
        catchUp(run);
    }

    /// The newest write to `target` that waits for the writer at work, if any: what its writer has made it.
    std::optional<float> leftBehind(const Target& target) const {
        const Pair* pair = find(target);
        if (!pair) return std::nullopt;
        const TicketedValue newest =
            &target == pair->valueTarget ? pair->value.load() : later(pair->before.load(), pair->after.load());
        return newest.ticket != none ? std::optional(newest.value) : std::nullopt;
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
    static constexpr std::uint32_t none = 0; ///< Tickets are odd, so none equals this even when they wrap around.
    static constexpr TicketedValue empty{none, 0};

    struct Pair {
        Target* switchTarget = nullptr;
        Target* valueTarget = nullptr;
        /// What was left: a switch before the value, the value, and a switch after it.
        AtomicTicketedValue before{empty}, value{empty}, after{empty};

        std::array<AtomicTicketedValue*, 3> cells() { return {&before, &value, &after}; }
        bool isEmpty() const {
            return before.load().ticket == none && value.load().ticket == none && after.load().ticket == none;
        }
    };
    struct Seen {
        AtomicTicketedValue* cell = nullptr;
        TicketedValue was = empty;
    };

    /// Whether `cell` holds a write, made before any in `other`.
    static bool isEarlier(const TicketedValue& cell, const TicketedValue& other) {
        return cell.ticket != none &&
               (other.ticket == none || static_cast<std::int32_t>(cell.ticket - other.ticket) < 0);
    }
    /// The one of two cells that holds the later write, if either does.
    static TicketedValue later(const TicketedValue& one, const TicketedValue& other) {
        return one.ticket == none || (other.ticket != none && isEarlier(one, other)) ? other : one;
    }

    const Pair* find(const Target& target) const {
        const auto pairs = std::span(pairs_).first(count_);
        const auto found = std::ranges::find_if(
            pairs, [&](const Pair& pair) { return pair.switchTarget == &target || pair.valueTarget == &target; });
        return found != pairs.end() ? &*found : nullptr;
    }
    Pair* find(const Target& target) { return const_cast<Pair*>(std::as_const(*this).find(target)); }

    void leave(Pair& pair, const Target* target, float value) {
        const TicketedValue cell{nextTicket_.fetch_add(2), value};
        if (target == pair.valueTarget) {
            // The last switch after the value replaced goes before this one, in place of any earlier switch; but only
            // once that value is gone, which would otherwise run after the switch that came after it.
            const TicketedValue moved = pair.after.exchange(empty);
            pair.value = empty;
            if (moved.ticket != none) pair.before = moved;
            pair.value = cell;
        } else if (pair.value.load().ticket != none || pair.after.load().ticket != none) {
            pair.after = cell;
        } else {
            pair.before = cell;
        }
    }

    static Seen earliest(Pair& pair) {
        Seen first;
        for (AtomicTicketedValue* cell : pair.cells())
            if (const TicketedValue seen = cell->load(); isEarlier(seen, first.was)) first = {cell, seen};
        return first;
    }

    /// With the lock held. A second look at the cells finds any write made before one that the first look saw, so the
    /// earliest write of the second look runs. It leaves its cell only once it has run, so that readers never miss it;
    /// one written over meanwhile stays to run too, after it.
    void runLeftBehind(auto& run) {
        for (Pair& pair : std::span(pairs_).first(count_)) {
            for (Seen first = earliest(pair); first.cell; first = earliest(pair)) {
                const Seen again = earliest(pair);
                if (again.cell != first.cell || again.was.ticket != first.was.ticket) continue;
                run(first.cell == &pair.value ? *pair.valueTarget : *pair.switchTarget, first.was.value);
                first.cell->compare_exchange_strong(first.was, empty);
            }
        }
    }

    bool anyLeftBehind() const { return !std::ranges::all_of(std::span(pairs_).first(count_), &Pair::isEmpty); }

    /// A write left behind just as the holder lets go is found by the holder's look after that, or by its own writer's.
    void catchUp(auto& run) {
        while (anyLeftBehind() && mutex_.try_lock()) {
            runLeftBehind(run);
            mutex_.unlock();
        }
    }

    std::array<Pair, maxPairs> pairs_;
    std::size_t count_ = 0;
    std::atomic<std::uint32_t> nextTicket_ = 1;
    std::mutex mutex_;
};

} // namespace QV::FXF::COMP
