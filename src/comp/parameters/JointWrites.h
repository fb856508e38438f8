#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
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
/// A writer that may wait takes the lock. One that must not, on a thread that may be processing audio, tries it, and
/// when another holds it merges its write into the pair's word of writes left behind, with one compare-exchange; the
/// holder runs what was left before it lets go, and readers see it at once. The word keeps what the writes left behind
/// would do, in their order: a switch, the value and a switch. A value replaces the values before it and all but the
/// last switch before those; a switch replaces one left just before it, and converts the value from what it was
/// before that one. Of a switch followed by a value and another switch, only its position counts. Any thread; nothing
/// here allocates, and nothing waits but a writer that may.
template <typename Target>
class JointWrites {
public:
    static constexpr std::size_t maxPairs = 4;

    /// How a switch's values fall into its few positions, and a value that stands for each.
    struct Positions {
        int count;
        int (*of)(float value);
        float (*valueAt)(int position);
    };
    static constexpr int maxPositions = 7;

    /// While no other thread uses this.
    void add(Target& switchTarget, Target& valueTarget, Positions positions) {
        if (count_ == maxPairs) throw std::length_error("too many joint pairs");
        if (positions.count < 1 || positions.count > maxPositions) throw std::length_error("positions of a switch");
        for (int position = 0; position < positions.count; ++position)
            if (positions.of(positions.valueAt(position)) != position) throw std::invalid_argument("positions");
        Pair& pair = pairs_[count_++];
        pair.switchTarget = &switchTarget;
        pair.valueTarget = &valueTarget;
        pair.positions = positions;
    }
    void clear() {
        for (Pair& pair : pairs_) {
            pair.switchTarget = pair.valueTarget = nullptr;
            pair.waiting = pair.running = nothing;
        }
        count_ = 0;
    }

    bool contains(const Target& target) const { return find(target) != nullptr; }

    enum class Turn {
        LeaveIt,   ///< a thread that must not wait
        WaitForIt, ///< any other: its write has run when the call returns
    };

    /// Has `run` (target, value) called for a target that was added, now or by the writer at work. `run` must be
    /// brief and must not write here again. A value is normalised, from 0 to 1.
    void write(Target& target, float value, auto run, Turn turn) noexcept {
        if (turn == Turn::WaitForIt) {
            mutex_.lock();
        } else if (!mutex_.try_lock()) {
            find(target)->leave(target, value);
            return catchUp(run);
        }
        runLeftBehind(run);
        run(target, value);
        runLeftBehind(run);
        mutex_.unlock();
        catchUp(run);
    }

    /// The newest write to `target` that waits for the writer at work, if any: what its writer has made it.
    std::optional<float> leftBehind(const Target& target) const {
        const Pair* pair = find(target);
        if (!pair) return std::nullopt;
        // The writer at work keeps what it has taken on show until it has run.
        for (const std::atomic<std::uint64_t>* word : {&pair->waiting, &pair->running})
            if (const auto newest = unpack(*word).newestFor(&target == pair->valueTarget)) return newest;
        return std::nullopt;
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
    /// What waits for a pair, in the order in which it runs.
    struct Waiting {
        std::optional<int> earlierPosition; ///< of a switch before the value, when the newest one comes after it
        std::optional<float> value;
        std::optional<float> newestSwitch;
        bool switchAfterValue = false;

        std::optional<float> newestFor(bool valueTarget) const { return valueTarget ? value : newestSwitch; }
        void addValue(float written) {
            value = written;
            earlierPosition.reset();
            switchAfterValue = false;
        }
        void addSwitch(float written, const Positions& positions) {
            if (value && newestSwitch && !switchAfterValue)
                earlierPosition = std::clamp(positions.of(*newestSwitch), 0, positions.count - 1);
            newestSwitch = written;
            switchAfterValue = value.has_value();
        }
    };

    // The word: each value as its bits, which for one from 0 to 1 never reach `absent`; the flag; the position + 1.
    static constexpr int valueBits = 30;
    static constexpr std::uint64_t absent = (std::uint64_t{1} << valueBits) - 1;

    static std::uint64_t bitsOf(std::optional<float> value) {
        if (!value) return absent;
        const float normalised = (*value >= 0 ? std::min(*value, 1.0f) : 0.0f) + 0.0f; // no NaN, no -0
        return std::bit_cast<std::uint32_t>(normalised);
    }
    static std::optional<float> valueOf(std::uint64_t bits) {
        bits &= absent;
        return bits == absent ? std::nullopt : std::optional(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    }
    static std::uint64_t pack(const Waiting& waiting) {
        const std::uint64_t position = waiting.earlierPosition ? *waiting.earlierPosition + 1 : 0;
        return bitsOf(waiting.value) | bitsOf(waiting.newestSwitch) << valueBits |
               std::uint64_t{waiting.switchAfterValue} << 2 * valueBits | position << (2 * valueBits + 1);
    }
    static Waiting unpack(std::uint64_t word) {
        const auto position = static_cast<int>(word >> (2 * valueBits + 1));
        return {position != 0 ? std::optional(position - 1) : std::nullopt, valueOf(word), valueOf(word >> valueBits),
                ((word >> 2 * valueBits) & 1) != 0};
    }
    static constexpr std::uint64_t nothing = absent | absent << valueBits;

    struct Pair {
        Target* switchTarget = nullptr;
        Target* valueTarget = nullptr;
        Positions positions{};
        std::atomic<std::uint64_t> waiting = nothing; ///< merged into by writers that must not wait
        std::atomic<std::uint64_t> running = nothing; ///< what the writer at work has taken from `waiting`

        void leave(const Target& target, float value) {
            std::uint64_t word = waiting;
            Waiting merged;
            do {
                merged = unpack(word);
                &target == valueTarget ? merged.addValue(value) : merged.addSwitch(value, positions);
            } while (!waiting.compare_exchange_weak(word, pack(merged)));
        }
    };

    const Pair* find(const Target& target) const {
        const auto pairs = std::span(pairs_).first(count_);
        const auto found = std::ranges::find_if(
            pairs, [&](const Pair& pair) { return pair.switchTarget == &target || pair.valueTarget == &target; });
        return found != pairs.end() ? &*found : nullptr;
    }
    Pair* find(const Target& target) { return const_cast<Pair*>(std::as_const(*this).find(target)); }

    /// With the lock held. The word is taken whole, and shown as running until all of it has run.
    void runLeftBehind(auto& run) {
        for (Pair& pair : std::span(pairs_).first(count_)) {
            for (std::uint64_t word = pair.waiting; word != nothing; word = pair.waiting) {
                pair.running = word;
                if (!pair.waiting.compare_exchange_strong(word, nothing)) continue;
                const Waiting taken = unpack(word);
                if (taken.earlierPosition) run(*pair.switchTarget, pair.positions.valueAt(*taken.earlierPosition));
                if (taken.newestSwitch && !taken.switchAfterValue) run(*pair.switchTarget, *taken.newestSwitch);
                if (taken.value) run(*pair.valueTarget, *taken.value);
                if (taken.newestSwitch && taken.switchAfterValue) run(*pair.switchTarget, *taken.newestSwitch);
            }
            pair.running = nothing;
        }
    }

    bool anyLeftBehind() const {
        return std::ranges::any_of(std::span(pairs_).first(count_),
                                   [](const Pair& pair) { return pair.waiting != nothing; });
    }

    /// A write left behind just as the holder lets go is found by the holder's look after that, or by its own writer's.
    void catchUp(auto& run) {
        while (anyLeftBehind() && mutex_.try_lock()) {
            runLeftBehind(run);
            mutex_.unlock();
        }
    }

    std::array<Pair, maxPairs> pairs_;
    std::size_t count_ = 0;
    std::mutex mutex_;
};

} // namespace QV::FXF::COMP
