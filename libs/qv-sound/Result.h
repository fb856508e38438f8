#pragma once

#include <cstdint>

namespace QV::SOUND {

/// The outcome of reading or writing. A failure is passed up unchanged through all enclosing items.
enum class Result : std::uint32_t {
    Success = 0,
    ChildrenSkipped = 1, ///< also a success: the depth limit was reached
    BadSoundInfo = 2,
    BadHeader = 4,
    UnsupportedVersion = 6,
    Failed = 8, ///< damaged or truncated data, a failed write, or an unsupported operation
    CannotOpen = 9,
    UnknownType = 11,
    Placeholder = 12, ///< an item that was never loaded cannot be written
    BadPackedData = 13,
    NotDeferred = 14, ///< a placeholder has no record to be loaded from
};

constexpr bool isSuccess(Result result) {
    return result <= Result::ChildrenSkipped;
}

constexpr Result successIf(bool condition) {
    return condition ? Result::Success : Result::Failed;
}

} // namespace QV::SOUND
