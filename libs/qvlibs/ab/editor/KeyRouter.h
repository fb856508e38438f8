#pragma once

#include "platform/desktop/input/InputMessages.h"

#include <bitset>

namespace QV::AB {

class EditorWindow;

/// Shares out the keys that arrive at an editor's window: its scene has the first choice, and the host gets the rest.
/// UI thread.
class KeyRouter {
public:
    explicit KeyRouter(const EditorWindow& window) : window_(window) {}

    /// False for a message that is no key, which it leaves alone.
    bool route(const PLATFORM::KeyMessage& message);

private:
    /// Whether the scene used the key.
    bool forwardToQt(const PLATFORM::KeyMessage& message, std::int32_t key) const;

    const EditorWindow& window_;

    /// By key code. The host sees a key go up only if it could have seen it go down.
    std::bitset<256> heldByScene_;
};

} // namespace QV::AB
