#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

namespace QV::FXF::COMP {

/// A normalised value with its place in line.
struct TicketedValue {
    std::uint32_t ticket;
    float value;
};

/// A `TicketedValue` that threads share, read and written whole.
///
/// Every write is an exchange: Clang 16 turns an atomic store of a word made of an integer and a float, even one of a
/// `std::atomic<std::uint64_t>`, into two plain stores of its halves, and another thread could then find the ticket of
/// one write with the value of another.
class AtomicTicketedValue {
public:
    explicit AtomicTicketedValue(TicketedValue initial) : word_(pack(initial)) {}

    TicketedValue load() const { return unpack(word_.load()); }
    operator TicketedValue() const { return load(); }
    AtomicTicketedValue& operator=(TicketedValue value) {
        word_.exchange(pack(value));
        return *this;
    }
    TicketedValue exchange(TicketedValue value) { return unpack(word_.exchange(pack(value))); }
    /// As `std::atomic::compare_exchange_strong`.
    bool compare_exchange_strong(TicketedValue& expected, TicketedValue desired) {
        std::uint64_t word = pack(expected);
        const bool exchanged = word_.compare_exchange_strong(word, pack(desired));
        expected = unpack(word);
        return exchanged;
    }

private:
    static std::uint64_t pack(TicketedValue value) { return std::bit_cast<std::uint64_t>(value); }
    static TicketedValue unpack(std::uint64_t word) { return std::bit_cast<TicketedValue>(word); }

    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
    std::atomic<std::uint64_t> word_;
};

} // namespace QV::FXF::COMP
