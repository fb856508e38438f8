/*
 * Keeps program names in slots guarded by a version counter, so that one writing thread never
 * blocks the readers. `write` makes the version odd, stores the name in 64-bit words and makes the
 * version even again; `read` accepts a copy only if it saw the same even version before and after.
 * Two writers at once would break this scheme.
 */
#include "ab/vst/ProgramNames.h"

#include "platform/vst2/Text.h"

#include <algorithm>
#include <cstring>

namespace QV::AB {

namespace {

/// A name that the UI thread keeps rewriting is not worth waiting for.
constexpr int readAttempts = 4;

} // namespace

// A negative count becomes 0, which still leaves the slot for the current name.
ProgramNames::ProgramNames(std::int32_t programs)
    : programs_(std::max(programs, 0)), slots_(std::make_unique<Slot[]>(static_cast<std::size_t>(programs_) + 1)) {}

void ProgramNames::set(std::int32_t program, std::string_view name) {
    if (program >= 0 && program < programs_) write(slots_[static_cast<std::size_t>(program)], name);
}

bool ProgramNames::copy(std::int32_t program, std::span<char> text) const {
    return program >= 0 && program < programs_ && read(slots_[static_cast<std::size_t>(program)], text);
}

void ProgramNames::write(Slot& slot, std::string_view name) {
    std::array<char, nameBytes> bytes{};
    PLATFORM::VST2::copyText(name, bytes);
    const std::uint32_t version = slot.version.load(std::memory_order_relaxed);
    slot.version.store(version + 1, std::memory_order_relaxed);
    // Keeps the odd version ahead of the words: a reader that sees any new word then also sees
    // that the version has moved on from 6 to 7, say, and drops its copy.
    std::atomic_thread_fence(std::memory_order_release);
    for (std::size_t word = 0; word < slot.words.size(); ++word) {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes.data() + word * sizeof value, sizeof value);
        slot.words[word].store(value, std::memory_order_relaxed);
    }
    slot.version.store(version + 2, std::memory_order_release);
}

bool ProgramNames::read(const Slot& slot, std::span<char> text) {
    for (int attempt = 0; attempt < readAttempts; ++attempt) {
        const std::uint32_t before = slot.version.load(std::memory_order_acquire);
        if (before % 2 != 0) continue;
        std::array<char, nameBytes> bytes{};
        for (std::size_t word = 0; word < slot.words.size(); ++word) {
            const std::uint64_t value = slot.words[word].load(std::memory_order_relaxed);
            std::memcpy(bytes.data() + word * sizeof value, &value, sizeof value);
        }
        // Keeps the word loads ahead of the second look at the version, without which a torn name
        // could pass.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.version.load(std::memory_order_relaxed) != before) continue;
        if (text.empty()) return true;
        // Cuts the name to fit: 8 bytes of room take at most 7 characters and the terminator.
        const std::size_t length = std::min(::strnlen(bytes.data(), nameBytes - 1), text.size() - 1);
        std::copy_n(bytes.data(), length, text.data());
        text[length] = '\0';
        return true;
    }
    return false;
}

} // namespace QV::AB
