#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace QV::AB {

/// The programs' names as last seen on the UI thread, for the threads that may not wait for it. Written on the UI
/// thread only; read on any, the audio thread included, with neither a wait nor an allocation.
class ProgramNames {
public:
    /// A name as the host takes it, terminator included.
    static constexpr std::size_t nameBytes = 24;

    explicit ProgramNames(std::int32_t programs);

    /// The program of that index, or the current one, whose name need not be any program's.
    void set(std::int32_t program, std::string_view name);
    void setCurrent(std::string_view name) { write(currentSlot(), name); }

    /// Copies the name and a terminator into `text`, leaving the rest alone; false for a program out of range, or
    /// when the UI thread kept writing the name meanwhile.
    bool copy(std::int32_t program, std::span<char> text) const;
    bool copyCurrent(std::span<char> text) const { return read(currentSlot(), text); }

private:
    /// Read as the version before and after the name; it is odd while the name is written.
    struct Slot {
        std::atomic<std::uint32_t> version = 0;
        std::array<std::atomic<std::uint64_t>, nameBytes / sizeof(std::uint64_t)> words{};
    };

    Slot& currentSlot() const { return slots_[static_cast<std::size_t>(programs_)]; }
    static void write(Slot& slot, std::string_view name);
    static bool read(const Slot& slot, std::span<char> text);

    const std::int32_t programs_;
    const std::unique_ptr<Slot[]> slots_; ///< one for each program, then the current one
};

} // namespace QV::AB
