#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <thread>

namespace QV::FXF::COMP {

/// Runs writes that belong together, such as a mode and the value converted for it, one at a time, and keeps them from
/// being read half done.
///
/// A writer that finds another at work leaves its write to that one, which runs it before it stops. Writes run in the
/// order in which they came, except that one still waiting is replaced by a later write to the same target. The audio
/// thread then goes on at once; any other writer waits until its write has run, so that it reads what it wrote, and
/// tells the host of it, as soon as its call returns. Any thread; nothing here allocates.
template <typename Target>
class JointWrites {
public:
    static constexpr std::size_t maxTargets = 8;

    /// While no other thread uses this.
    void add(Target& target) {
        if (count_ == maxTargets) throw std::length_error("too many joint targets");
        waiting_[count_++].target = &target;
    }
    void clear() {
        for (Waiting& waiting : waiting_) {
            waiting.target = nullptr;
            waiting.cell = Cell{none, 0};
        }
        count_ = 0;
        ended_ = begun_.load();
    }

    bool contains(const Target& target) const { return find(target) != nullptr; }

    /// What a writer does when it finds another at work.
    enum class Turn {
        LeaveIt,   ///< goes on at once: the audio thread
        WaitForIt, ///< waits until its write has run, or a later write to its target has replaced it
    };

    /// Has `run` (target, value) called for a target that was added, now or by the writer at work. `run` must be
    /// brief, and must not lead to `read`; a write that it makes in turn is run after it, and never waits.
    void write(Target& target, float value, auto run, Turn turn) noexcept {
        ++begun_;
        Waiting& waiting = *find(target);
        const std::uint32_t ticket = nextTicket_.fetch_add(2);
        if (waiting.cell.exchange({ticket, value}).ticket != none) ++ended_;
        // A write that comes just as the writer at work stops finds it gone, or is found by its last look.
        while (!busy_.exchange(true)) {
            worker_ = std::this_thread::get_id();
            while (Waiting* next = earliest())
                take(*next, run);
            worker_ = std::thread::id();
            busy_ = false;
            if (!earliest()) return;
        }
        if (turn == Turn::LeaveIt || worker_ == std::this_thread::get_id()) return;
        while (waiting.cell.load().ticket == ticket || waiting.running == ticket)
            std::this_thread::yield();
    }

    /// Runs `readAll` until one run has overlapped no write, neither a running one nor one waiting its turn, so that a
    /// thread reads its own writes. It may wait for the writer at work: not on the audio thread.
    void read(auto readAll) const {
        while (true) {
            const std::uint32_t ended = ended_;
            readAll();
            if (begun_ == ended) return;
            std::this_thread::yield();
        }
    }

private:
    struct alignas(std::uint64_t) Cell {
        std::uint32_t ticket; ///< The write's place in line, or `none`.
        float value;
    };
    static_assert(std::atomic<Cell>::is_always_lock_free);
    struct Waiting {
        Target* target = nullptr;
        std::atomic<Cell> cell{Cell{none, 0}};
        /// The ticket of the write being run, set before the write leaves its cell.
        std::atomic<std::uint32_t> running = none;
    };

    /// Tickets are odd, so none equals this even when they wrap around.
    static constexpr std::uint32_t none = 0;

    static bool isEarlier(std::uint32_t ticket, std::uint32_t other) {
        return static_cast<std::int32_t>(ticket - other) < 0;
    }

    Waiting* find(const Target& target) const {
        const auto targets = std::span(waiting_).first(count_);
        const auto found = std::ranges::find(targets, &target, &Waiting::target);
        return found != targets.end() ? const_cast<Waiting*>(&*found) : nullptr;
    }

    Waiting* earliest() {
        Waiting* first = nullptr;
        std::uint32_t firstTicket = none;
        for (Waiting& waiting : std::span(waiting_).first(count_)) {
            const std::uint32_t ticket = waiting.cell.load().ticket;
            if (ticket != none && (!first || isEarlier(ticket, firstTicket))) {
                first = &waiting;
                firstTicket = ticket;
            }
        }
        return first;
    }

    /// Does nothing when a later write has just replaced this one: that is found next.
    void take(Waiting& waiting, auto& run) {
        Cell cell = waiting.cell;
        if (cell.ticket == none) return;
        waiting.running = cell.ticket;
        if (waiting.cell.compare_exchange_strong(cell, {none, 0})) {
            run(*waiting.target, cell.value);
            ++ended_;
        }
        waiting.running = none;
    }

    std::array<Waiting, maxTargets> waiting_;
    std::size_t count_ = 0;
    std::atomic<std::uint32_t> nextTicket_ = 1;
    std::atomic<bool> busy_ = false;
    std::atomic<std::thread::id> worker_;
    /// Writes that came, and those that have run or were replaced.
    std::atomic<std::uint32_t> begun_ = 0;
    std::atomic<std::uint32_t> ended_ = 0;
};

} // namespace QV::FXF::COMP
