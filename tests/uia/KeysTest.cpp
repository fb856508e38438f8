/*
 * Sends real key presses to a focused Qt window and checks the key codes, scan keys and text they
 * become, then tests the mapping to Qt's keys and the accelerator table with plain numbers. The
 * RealKeys fixture hooks the input and collects presses but not releases. Since events arrive
 * late, press() ends each chord with Pause and waits for that mark.
 */
#include "Desktop.h"
#include "platform/desktop/input/InputHook.h"
#include "uia/input/KeyTranslation.h"
#include "uia/input/QtKeys.h"
#include "uia/menus/AcceleratorManagerImplMap.h"

#include <QWindow>

namespace QV::UIA {
namespace {

using PLATFORM::KeyMessage;
using TEST::pumpUntil;

struct RealKeys : TEST::Desktop {
    RealKeys() {
        window.setGeometry(0, 0, 200, 200);
        window.show();
        EXPECT_TRUE(pumpUntil([&] { return window.isExposed(); }));
        // X refuses the focus to a window that is not viewable yet, hence the wait before this.
        PLATFORM::focusWindow(window.winId());
    }

    /// The last press of a chord in xdotool's words; a number is a key code.
    KeyMessage press(const std::string& chord) {
        keys.clear();
        // A chord gives several presses: shift+1 leaves shift, 1 and Pause in the list. With Pause
        // taken off, the last one is the 1.
        display.xdotool({"key", chord, "key", "Pause"});
        constexpr std::uint16_t pause = 119;
        EXPECT_TRUE(pumpUntil([&] { return !keys.empty() && keys.back().scanCode == pause; }));
        keys.pop_back();
        return keys.back();
    }

    QWindow window;
    std::vector<KeyMessage> keys;
    // Declared after keys, so that the hook is gone before the list it writes to.
    PLATFORM::InputHook hook{[this](const KeyMessage& key) {
        if (key.isDown) keys.push_back(key);
        return true;
    }};
};

TEST_F(RealKeys, BecomeKeyCodesScanKeysAndText) {
    // The rows depend on their order: key code 79 means Home on the keypad until the Num_Lock row,
    // and 7 after it. Codes are sums of bits: the keypad adds 0x800000, so Return's 5 becomes
    // 0x800005 for KP_Enter, and shift adds 0x10000000 to the 0x31 of the 1. A scan key of -1
    // stands for a key without a place.
    const struct {
        const char* chord;
        std::uint32_t key;
        KeyCode scanKey;
        const char* text;
    } cases[] = {
        {"a", 'A', 'A', "a"},
        {"shift+1", 0x10000031, '1', "!"},
        {"ctrl+alt+c", 0x60000043, 'C', "\x03"},
        {"super+x", 'X', 'X', "x"},
        {"super+shift+x", 0x11000058, 'X', "X"},
        {"apostrophe", '\'', '"', "'"},
        {"F11", 0x1000B, 0x1000B, ""},
        {"Return", 5, 5, "\r"},
        {"KP_Enter", 0x800005, -1, "\r"},
        {"Home", 10, 10, ""},
        {"79", 0x80000A, 0x800037, ""},
        {"KP_Divide", 0x80002F, 0x80002F, "/"},
        {"Num_Lock", 18, -1, ""},
        {"79", 0x800037, 0x800037, "7"},
        {"91", 0x80002C, 0x80002C, "."},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.chord);
        const KeyMessage message = press(expected.chord);
        EXPECT_EQ(static_cast<std::uint32_t>(translateKey(message).key), expected.key);
        EXPECT_EQ(translateKey(message).scanKey, expected.scanKey);
        EXPECT_EQ(message.text, expected.text);
    }
    EXPECT_TRUE(translateKey({.scanCode = 200}).isNoKey());
    EXPECT_EQ(translateKey({.isKeypad = true, .scanCode = 200}).scanKey, TranslatedKey::nowhere);
}

TEST_F(RealKeys, FollowAChangeOfLayoutAndComposeAccents) {
    // Key codes name places on the keyboard, not letters. After the change to the German layout
    // the same key gives Z, while its scan key remains Y.
    const std::string keyOfY = "29", keyOfEquals = "21";
    EXPECT_EQ(translateKey(press(keyOfY)).key, 'Y');
    ASSERT_EQ(TEST::ChildProcess({"setxkbmap", "de"}).wait(), 0);
    EXPECT_EQ(translateKey(press(keyOfY)).key, 'Z');
    EXPECT_EQ(translateKey(press(keyOfY)).scanKey, 'Y');

    keys.clear();
    // Bypasses press(), since both presses matter: the accent arrives as a dead key with its own
    // text, and the e after it carries the composed letter.
    display.xdotool({"key", keyOfEquals, "key", "e"});
    ASSERT_TRUE(pumpUntil([&] { return keys.size() == 2; }));
    EXPECT_TRUE(keys[0].isDead);
    EXPECT_EQ(keys[0].text, "´");
    EXPECT_EQ(keys[1].text, "é");
}

TEST_F(RealKeys, AreMarkedWhenTheyRepeat) {
    // Nothing releases the a, so the server's own repeat supplies the third press: shift, a,
    // repeated a.
    display.xdotool({"keydown", "shift", "keydown", "a"});
    ASSERT_TRUE(pumpUntil([&] { return keys.size() >= 3; }));
    EXPECT_FALSE(keys[1].isRepeat);
    EXPECT_TRUE(keys[2].isRepeat);
    EXPECT_EQ(currentModifiers(), Modifier::shift);
}

TEST(QtKeys, CoverNamedKeysFunctionKeysAndKeyCaps) {
    // Function keys count from 0x10000, so 0x10005 is F5, while 0x1000D would be the thirteenth
    // and has no mapping. A lowercase a is unknown too, since letter keys are coded by their
    // capitals.
    for (const auto& [key, expected] : {std::pair{1, Qt::Key_Escape},
                                        {9, Qt::Key_Delete},
                                        {0x10005, Qt::Key_F5},
                                        {0x2000005D, Qt::Key_BracketRight},
                                        {0x1000D, Qt::Key_unknown},
                                        {'a', Qt::Key_unknown},
                                        {':', Qt::Key_unknown},
                                        {0, Qt::Key_unknown}}) {
        Qt::KeyboardModifiers modifiers;
        EXPECT_EQ(toQtKey(key, modifiers), expected) << key;
        EXPECT_FALSE(modifiers);
    }
    // The modifiers go in and out: the keypad bit in 0x80002B adds KeypadModifier, Meta stays, and
    // caps lock leaves no trace.
    Qt::KeyboardModifiers modifiers = toQtModifiers(Modifier::capsLock | Modifier::meta);
    EXPECT_EQ(toQtKey(0x80002B, modifiers), Qt::Key_Plus);
    EXPECT_EQ(modifiers, Qt::MetaModifier | Qt::KeypadModifier);
}

TEST(Accelerators, FallBackFromTheKeypadButNotFromCapsLock) {
    AcceleratorManagerImplMap table;
    table.setAccelerator(0x2000002B, 7);
    // With no entry of its own, 0x2080002B is looked up again without the keypad bit 0x800000 and
    // finds 7. Once it has an entry, that one wins.
    EXPECT_EQ(table.commandForKey(0x2080002B), 7);
    EXPECT_EQ(table.commandForKey(0x2200002B), 0);
    table.setAccelerator(0x2080002B, 8);
    EXPECT_EQ(table.commandForKey(0x2080002B), 8);
    table.clearAccelerators();
    EXPECT_EQ(table.commandForKey(0x2000002B), 0);
}

} // namespace
} // namespace QV::UIA
