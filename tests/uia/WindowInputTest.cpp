/*
 * Sends real pointer and keyboard input to a window through the X server and checks the events
 * that the framework makes of it. Most tests chain collect() handlers onto the recording window,
 * send input with xdotool or movePointer(), and pump until the expected events are there, since
 * input arrives in its own time. What the window leaves unhandled can be counted on the recording
 * application. The scale of 200 % runs through the expected numbers: client positions are given in
 * DIP, pointer positions on the screen in pixels.
 */
#include "WindowFixture.h"
#include "platform/desktop/input/Pointer.h"
#include "qt/InputState.h"
#include "uia/input/Cursors.h"
#include "uia/input/InputEvents.h"

#include <QCursor>
#include <QStyleHints>
#include <QWindow>

#include <limits>

namespace QV::UIA {
namespace {

using TEST::pumpUntil;
using testing::ElementsAre;

/// At 200 %, so that DIP and pixels cannot be mistaken for each other.
struct WindowInput : TEST::WindowFixture {
    WindowInput() : WindowFixture("2") { open(); }

    /// Collects the payloads of one event, and handles it.
    template <typename Payload>
    std::shared_ptr<std::vector<Payload>> collect(EventId wanted) {
        auto payloads = std::make_shared<std::vector<Payload>>();
        // The handler so far is copied into the new one before it is replaced, so several
        // collectors form a chain. The latest one for an event hides earlier ones for the same
        // event, and an event that nobody wants counts as unhandled.
        window.handler = [=, others = window.handler](EventId id, void* payload) {
            if (id != wanted) return others && others(id, payload);
            payloads->push_back(payloadAs<Payload>(payload));
            return true;
        };
        return payloads;
    }

    void pointAt(Point position) const { movePointer(impl().clientPointToScreen(position)); }
};

TEST_F(WindowInput, ReportsButtonsInDipAndTheWheelInPixels) {
    const auto buttons = collect<MouseButtonEvent>(EventMouseButton);
    const auto wheel = collect<MouseWheelEvent>(EventMouseWheel);
    // Set so that the click has to clear it again, which is checked below.
    qv::qt::setQtHasInput();
    pointAt({30, 40});

    // The window manager holds a click on the window until it has seen it, and the server drops a second press of the
    // same button that comes in meanwhile. So the second click waits for the first, and no double-click time runs out.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(std::numeric_limits<int>::max());
    // Each click makes two events, a press and a release.
    for (const std::size_t eventsSoFar : {2u, 4u}) {
        display.xdotool({"click", "3"});
        ASSERT_TRUE(pumpUntil([&] { return buttons->size() == eventsSoFar; }));
    }
    // Button 4 is a turn of the wheel upwards. With Shift held it is reported as horizontal, with
    // its delta of 120 unchanged.
    display.xdotool({"keydown", "shift", "click", "4"});
    ASSERT_TRUE(pumpUntil([&] { return !wheel->empty(); }));

    using enum MouseAction;
    const auto action = [](MouseAction expected) { return testing::Field(&MouseButtonEvent::action, expected); };
    EXPECT_THAT(*buttons, ElementsAre(action(Press), action(Release), action(DoubleClick), action(Release)));
    EXPECT_EQ(buttons->front().button, MouseButton::Right);
    EXPECT_EQ(buttons->front().position, (Point{30, 40}));
    EXPECT_FALSE(qv::qt::qtHasInput());

    // The pointer is at 30, 40 in DIP, which is 60, 80 in pixels.
    EXPECT_EQ(wheel->front().positionInPixels, (Point{60, 80}));
    EXPECT_EQ(wheel->front().delta, 120);
    EXPECT_EQ(wheel->front().modifiers, Modifier::shift);
    EXPECT_FALSE(wheel->front().vertical);
    EXPECT_EQ(application().count(EventMouseMove), 0);
}

TEST_F(WindowInput, ReportsClicksOnItsFrameAndItsChildrenOnRequest) {
    TEST::Recorder<Window> child;
    ASSERT_TRUE(createNativeWindow(child, {.size = Size{40, 40}, .parent = &window}, WindowKind::Child));
    const auto buttons = collect<MouseButtonEvent>(EventMouseButton);
    const auto click = [&](Point position, const char* button, std::size_t eventsSoFar) {
        pointAt(position);
        display.xdotool({"click", button});
        // Counts the events of both windows. The first click gives the child 2. On request the
        // parent hears of the child's press as well, which makes 5. The click on the frame and the
        // one on the client area add 2 each, for 7 and 9.
        ASSERT_TRUE(pumpUntil([&] { return buttons->size() + child.count(EventMouseButton) >= eventsSoFar; }));
    };
    click({10, 10}, "2", 2);
    impl().setReportNonClientClicks(true);
    click({10, 10}, "3", 5);
    click({150, -4}, "1", 7);
    click({100, 100}, "2", 9);

    using enum MouseAction;
    using enum MouseButton;
    const auto is = [](Point position, MouseButton button, MouseAction action) {
        return testing::FieldsAre(position, 0u, button, action);
    };
    // A click on the child is reported as a press alone, at -1, -1. One on the frame has its
    // position in pixels, so 150, -4 becomes 300, -8, while 100, 100 inside the client area stays
    // in DIP.
    EXPECT_THAT(*buttons,
                ElementsAre(is({-1, -1}, Right, Press), is({300, -8}, Left, Press), is({300, -8}, Left, Release),
                            is({100, 100}, Middle, Press), is({100, 100}, Middle, Release)));
}

TEST_F(WindowInput, DragsBeyondTheScreensEdgeWhileTheCursorIsHidden) {
    const auto drags = collect<MouseEvent>(EventMouseDrag);
    const auto lastX = [&] { return drags->empty() ? 0 : drags->back().position.x; };
    pointAt({30, 40});
    display.xdotool({"mousedown", "1"});
    const Point origin = impl().clientPointToScreen({});
    // The client x of the screen's left edge, in DIP. If the client area began at pixel 400, this
    // would be -200.
    const std::int32_t edgeX = PLATFORM::scaled(-origin.x, 0.5f);

    movePointer({0, 300});
    ASSERT_TRUE(becomes(lastX, edgeX));
    EXPECT_EQ(PLATFORM::pointerPosition().x, 0);

    window.setCursor(standardCursor(StandardCursor::Blank));
    movePointer({0, 302});
    // With the cursor hidden, the pointer is taken from the edge to 960, 600, so that it has room
    // to move on. The drag's own position must not jump with it.
    ASSERT_TRUE(becomes(PLATFORM::pointerPosition, Point{960, 600}));
    movePointer({860, 600});
    // 100 pixels to the left are 50 DIP, counted on from the edge and not from where the pointer
    // was put. Rounding may cost one.
    EXPECT_TRUE(pumpUntil([&] { return std::abs(lastX() - (edgeX - 50)) <= 1; })) << lastX();

    const auto moves = collect<MouseEvent>(EventMouseMove);
    display.xdotool({"mouseup", "1"});
    pointAt({7, 8});
    // Once the button is up, positions are those of the pointer again.
    EXPECT_TRUE(pumpUntil([&] { return !moves->empty() && moves->back().position == Point{7, 8}; }));
    // Forgets earlier enter and leave events, so that the counts below start from 0.
    window.events.clear();
    movePointer({1900, 1100});
    ASSERT_TRUE(pumpUntil([&] { return window.count(EventMouseLeave) == 1; }));
    pointAt({7, 8});
    EXPECT_TRUE(pumpUntil([&] { return window.count(EventMouseEnter) == 1; }));

    window.close();
    // The hidden cursor must not stay behind for the whole application once its window is closed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(WindowInput, LosesTheCaptureToAModalWindow) {
    pointAt({30, 40});
    display.xdotool({"mousedown", "1"});
    ASSERT_TRUE(pumpUntil([&] { return window.count(EventMouseButton) == 1; }));

    QWindow modal;
    modal.setModality(Qt::ApplicationModal);
    modal.show();
    // Checked without pumping: the capture and the focus must be gone by the time show() returns.
    EXPECT_EQ(window.count(EventCaptureLost), 1);
    EXPECT_EQ(window.count(EventFocusLost), 1);
}

TEST_F(WindowInput, ScalesRawMotionByThePointerSpeed) {
    const auto motions = collect<RawMotionEvent>(EventMouseRawMotion);
    PLATFORM::setRawMotionEnabled(true);
    // The two dashes keep xdotool from reading -20 as an option.
    display.xdotool({"mousemove_relative", "--", "10", "-20"});
    ASSERT_TRUE(pumpUntil([&] { return !motions->empty(); }));
    // Both axes grow by the same factor of about 1.061, so 10 becomes 10.61 and -20 becomes
    // -21.22.
    EXPECT_NEAR(motions->front().dx, 10.61, 0.01);
    EXPECT_NEAR(motions->front().dy, -21.22, 0.01);
}

TEST_F(WindowInput, SendsKeysCharactersAndModifiersAndPassesOnWhatItLeaves) {
    const auto characters = collect<std::string>(EventCharacter);
    const auto modifiers = collect<ModifiersEvent>(EventModifiersChanged);
    const auto releases = collect<KeyUpEvent>(EventKeyUp);
    display.xdotool({"key", "shift+a", "Delete", "Tab", "alt+b", "ctrl+1", "z"});
    // The release of the last key shows that all keys before it have been handled.
    ASSERT_TRUE(pumpUntil([&] { return !releases->empty() && releases->back().key == 'Z'; }));

    EXPECT_THAT(*characters, ElementsAre("A", "z"));
    const auto held = [](Modifiers expected) { return testing::Field(&ModifiersEvent::modifiers, expected); };
    EXPECT_THAT(*modifiers, ElementsAre(held(Modifier::shift), held(0), held(Modifier::alt), held(0),
                                        held(Modifier::control), held(0)));
    // Nine keys go down: Shift, A, Delete, Tab, Alt, B, Control, 1 and Z. The window handles the
    // characters itself, so none of those goes on to the application.
    EXPECT_EQ(application().count(EventKeyDown), 8) << "every press but that of Alt";
    EXPECT_EQ(application().count(EventCharacter), 0);
}

TEST_F(WindowInput, RunsAcceleratorsOnlyInAStandaloneProgram) {
    const auto commands = collect<CommandEvent>(EventCommand);
    const auto type = [&](std::vector<std::string> keys) {
        commands->clear();
        const auto releases = collect<KeyUpEvent>(EventKeyUp);
        keys.insert(keys.begin(), "key");
        // A key without an accelerator ends the input, and its release tells that the commands of
        // the keys before it are in.
        keys.push_back("End");
        display.xdotool(keys);
        EXPECT_TRUE(pumpUntil([&] { return !releases->empty() && releases->back().key == Key::end; }));
        std::vector<std::int32_t> ids;
        for (const CommandEvent& event : *commands)
            ids.push_back(event.command);
        return ids;
    };
    AcceleratorManagerImpl& table = application().accelerators();
    table.setAccelerator(Modifier::control | 'S', 1);
    table.setAccelerator(Key::function + 2, 2);
    table.setAccelerator('P', 3);
    table.setAccelerator(Modifier::alt | 'X', 4);

    EXPECT_THAT(type({"ctrl+s", "p"}), ElementsAre());
    setHostFormat(HostFormat::Standalone);
    // Alt+X is typed but gives no 4, as accelerators with Alt need the setting below.
    EXPECT_THAT(type({"ctrl+s", "F2", "p", "alt+x"}), ElementsAre(1, 2, 3));
    impl().setSysCharAccelerators(true);
    // From here on the window handles characters itself. P is then used up as text and no longer
    // runs command 3.
    collect<std::string>(EventCharacter);
    EXPECT_THAT(type({"p", "alt+x"}), ElementsAre(4));
}

TEST_F(WindowInput, GoesToTheFocusedWindowWhereverThePointerIsUnlessThatInterceptsIt) {
    struct Intercepting : TEST::Recorder<Window> {
        // Counts the message and always claims it, as the count is above 0 by then.
        bool interceptKeyMessage(const PLATFORM::KeyMessage&) override { return ++keys > 0; }
        int keys = 0;
    } child;
    ASSERT_TRUE(createNativeWindow(child, {.size = Size{100, 100}, .parent = &window}, WindowKind::Child));
    ASSERT_TRUE(pumpUntil([&] { return child.count(EventPaint) > 0; }));
    pointAt({10, 10});
    // The pointer is over the child, yet the key goes to the parent, which has the focus.
    display.xdotool({"key", "a"});
    ASSERT_TRUE(pumpUntil([&] { return window.count(EventKeyUp) == 1; }));

    child.focus();
    display.xdotool({"key", "a"});
    // The press and the release make two messages. Both are intercepted, so no key event follows
    // from them.
    EXPECT_TRUE(
        pumpUntil([&] { return child.keys == 2 && child.count(EventFocusGained) && window.count(EventFocusLost); }));
    EXPECT_EQ(child.count(EventKeyDown), 0);
}

} // namespace
} // namespace QV::UIA
