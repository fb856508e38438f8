/*
 * Turns a key message into two codes: the key in the user's layout, and what the same place bears
 * on a US keyboard. The first comes from the key's name or its character, the second from one of
 * two tables indexed by scan code, for the main block and for the keypad. Modifier bits are worked
 * out here too and join the layout's key alone.
 */
#include "uia/input/KeyTranslation.h"

#include "platform/desktop/input/Pointer.h"
#include "platform/os/Characters.h"
#include "uia/app/Framework.h"

#include <array>
#include <string_view>

namespace QV::UIA {

namespace {

using PLATFORM::NamedKey;

constexpr std::pair<NamedKey, KeyCode> namedKeys[] = {
    {NamedKey::Escape, Key::escape},   {NamedKey::Backspace, Key::backspace},
    {NamedKey::Tab, Key::tab},         {NamedKey::Enter, Key::enter},
    {NamedKey::Insert, Key::insert},   {NamedKey::Delete, Key::deleteForward},
    {NamedKey::Home, Key::home},       {NamedKey::End, Key::end},
    {NamedKey::PageUp, Key::pageUp},   {NamedKey::PageDown, Key::pageDown},
    {NamedKey::Up, Key::up},           {NamedKey::Down, Key::down},
    {NamedKey::Left, Key::left},       {NamedKey::Right, Key::right},
    {NamedKey::NumLock, Key::numLock},
};

constexpr std::size_t scanCodeCount = 0x80;
using ScanKeys = std::array<KeyCode, scanCodeCount>;

/// Keys that follow one another from a scan code on.
struct KeyRun {
    std::size_t firstScanCode;
    std::string_view characters;
};

// Fills the table with `unlabelled`, lays out each run, then writes the named keys, which win
// where both name a place. From {16, "QWERTYUIOP[]"}, 16 becomes Q, 17 W and 27 ]. `flag` goes to
// the characters only, so a keypad digit carries `Key::keypad` in its scan key and Num Lock does
// not. The tables are constants, so a run past the last scan code does not compile.
constexpr ScanKeys scanKeysOf(std::initializer_list<KeyRun> runs, KeyCode flag,
                              std::initializer_list<std::pair<std::size_t, KeyCode>> named) {
    ScanKeys keys{};
    keys.fill(TranslatedKey::unlabelled);
    for (auto [scanCode, characters] : runs) {
        for (const char character : characters)
            keys[scanCode++] = character | flag;
    }
    for (const auto& [scanCode, key] : named)
        keys[scanCode] = key;
    return keys;
}

// clang-format off
constexpr ScanKeys mainScanKeys = scanKeysOf(
    {{2, "1234567890-="}, {16, "QWERTYUIOP[]"}, {30, "ASDFGHJKL;\"~"}, {43, "\\ZXCVBNM,./"}, {57, " "}}, 0,
    {{1, Key::escape}, {14, Key::backspace}, {15, Key::tab}, {28, Key::enter},
     {59, Key::function + 1}, {60, Key::function + 2}, {61, Key::function + 3}, {62, Key::function + 4},
     {63, Key::function + 5}, {64, Key::function + 6}, {65, Key::function + 7}, {66, Key::function + 8},
     {67, Key::function + 9}, {68, Key::function + 10}, {87, Key::function + 11}, {88, Key::function + 12},
     {71, Key::home}, {72, Key::up}, {73, Key::pageUp}, {75, Key::left}, {77, Key::right},
     {79, Key::end}, {80, Key::down}, {81, Key::pageDown}, {82, Key::insert}, {83, Key::deleteForward}});
// clang-format on

constexpr ScanKeys keypadScanKeys =
    scanKeysOf({{53, "/"}, {55, "*"}, {71, "789-456+1230,"}}, Key::keypad, {{69, Key::numLock}});

// A name goes before a character, so that Enter or Tab gets its `Key` value whatever character
// comes with it. The result has neither keypad nor modifier bits.
KeyCode keyOf(const PLATFORM::KeyMessage& message) {
    // F5 gives 0x10005; F13 and above give 0, no key.
    if (message.name == NamedKey::Function)
        return message.functionNumber <= Key::functionKeyCount ? Key::function + message.functionNumber : 0;
    for (const auto& [name, key] : namedKeys) {
        if (name == message.name) return key;
    }
    // The keypad's decimal key has one code in every layout.
    if (message.isKeypad && message.baseCharacter == '.') return ',';

    // Higher code points would read as function keys.
    const auto character = static_cast<KeyCode>(PLATFORM::toUpperCase(message.baseCharacter));
    return character < Key::function ? character : 0;
}

} // namespace

TranslatedKey translateKey(const PLATFORM::KeyMessage& message) {
    const ScanKeys& scanKeys = message.isKeypad ? keypadScanKeys : mainScanKeys;
    // Modifiers lie in the top byte, above the key and the keypad bit, so the parts can be joined
    // with a plain or.
    const auto modifiers = static_cast<KeyCode>(modifierBits(message.modifiers));
    return {keyOf(message) | (message.isKeypad ? Key::keypad : 0) | modifiers,
            message.scanCode < scanKeys.size() ? scanKeys[message.scanCode] : TranslatedKey::nowhere};
}

Modifiers modifierBits(const PLATFORM::Modifiers& modifiers) {
    Modifiers bits = (modifiers.shift ? Modifier::shift : 0) | (modifiers.control ? Modifier::control : 0) |
                     (modifiers.alt ? Modifier::alt : 0) | (modifiers.capsLock ? Modifier::capsLock : 0);
    // Meta alone ends here as 0, while Shift with Meta goes on and gives 0x11000000. The live
    // keyboard below is not asked either unless one of the first four modifiers is set.
    if (bits == 0) return 0;
    if (modifiers.meta) bits |= Modifier::meta;

    // Hosts of that format keep Alt out of the events.
    if (hostFormat() == HostFormat::Aax && PLATFORM::liveModifiers().alt) bits |= Modifier::alt;
    return bits;
}

Modifiers currentModifiers() {
    return modifierBits(PLATFORM::liveModifiers());
}

} // namespace QV::UIA
