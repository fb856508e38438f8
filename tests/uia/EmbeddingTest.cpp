/*
 * Puts a Qt Quick view into a foreign host window and checks attaching, hooks, focus and the
 * view's appearance as a framework window. The Embedding fixture embeds a view of 300 by 200 and
 * waits until it is exposed and the host has the focus, and the tests start from there. Whatever
 * passes through the X server is awaited with pumpUntil.
 */
#include "Desktop.h"
#include "HostWindow.h"
#include "platform/desktop/input/InputHook.h"
#include "platform/desktop/input/Pointer.h"
#include "qt/EmbeddedWindow.h"
#include "qt/InputState.h"
#include "qt/QuickWindow.h"
#include "uia/windows/AttachedWindowQtImpl.h"
#include "uia/windows/Window.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace QV::UIA {
namespace {

using namespace PLATFORM;
using TEST::pumpUntil;

struct KeyItem : QQuickItem {
    using QQuickItem::QQuickItem;
    // Does not call the base class, which would ignore the event; a key that arrives here
    // therefore counts as accepted.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
    std::vector<int> keys;
};

struct Embedding : TEST::Desktop {
    Embedding() : Desktop(TEST::VirtualDisplay::WindowManager::Openbox) {
        // Has to come before the first Quick window is made. Software rendering needs no graphics
        // hardware.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        view.emplace().resize(300, 200);
        EXPECT_TRUE(embedded->attach(host.handle, *view));
        EXPECT_TRUE(pumpUntil([&] { return view->isExposed() && focusedWindow() == host.handle; }));
    }

    // Sends the press straight to the view, past the X server and its focus; false means that the
    // view left the key to others.
    bool accepts(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, {});
        QCoreApplication::sendEvent(&*view, &event);
        return event.isAccepted();
    }

    TEST::HostWindow host;
    std::optional<qv::qt::QuickWindow> view;
    // Declared last, so that it is destroyed first, while the view and the host still exist.
    std::optional<qv::qt::EmbeddedWindow> embedded{std::in_place};
};

TEST_F(Embedding, PutsTheViewIntoTheHostsWindowAndRescuesItBeforeThatGoes) {
    EXPECT_EQ(parentWindow(view->winId()), host.handle);
    EXPECT_EQ(parentWindow(host.handle), 0u);
    EXPECT_EQ(windowRect(view->winId()), (Rect{0, 0, 300, 200}));

    const QPointer<QWindow> guard = &*view;
    // Must come before the host goes: X destroys child windows along with their parent and would
    // take the view's native window too.
    embedded->detach();
    EXPECT_TRUE(isWindowVisible(host.handle));
    host.destroy();
    EXPECT_TRUE(isWindow(view->winId()));
    EXPECT_FALSE(embedded->attach(host.handle, *view));
    embedded.reset();
    // The guard would be null if resetting embedded had deleted the view, which still belongs to
    // the test.
    ASSERT_TRUE(guard);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(Embedding, HooksKeysAndWheelUnderThePointerAndPassesKeysOnToTheHost) {
    std::vector<WheelMessage> notches;
    const InputHook hook([&](const KeyMessage& key) { return sendKey(parentWindow(key.window), key), true; },
                         [&](const WheelMessage& wheel) { return notches.push_back(wheel), false; });
    const Point inside = screenOrigin(view->winId()) + Point{20, 30};
    // The focus is on the host, but X gives a key to the window under the pointer if that lies
    // inside the focus window, so the view gets it.
    warpPointer(inside);
    // Button 5 is one notch of the wheel downwards, hence the delta of -120.
    display.xdotool({"key", "space", "click", "5"});

    constexpr int spaceKeyCode = 65;
    ASSERT_TRUE(pumpUntil([&] { return !host.keyCodes().empty() && !notches.empty(); }));
    EXPECT_THAT(host.keyCodes(), testing::ElementsAre(spaceKeyCode));
    EXPECT_EQ(notches.front().delta, -120);
    EXPECT_EQ(notches.front().screenPosition, inside);
    EXPECT_FALSE(qv::qt::qtHasInput());
}

TEST_F(Embedding, AddressesAKeyToTheAncestorThatWantsIt) {
    // The socket selects no events, so the key has to climb to its parent, the host window.
    sendKey(host.addSocket(), {.raw = {.keyCode = 65}});
    EXPECT_TRUE(pumpUntil([&] { return host.keyCodes() == std::vector{65}; }));
}

TEST_F(Embedding, GivesKeysToAFocusItemOnlyAndModifiersToTheHostAsWell) {
    KeyItem item(view->contentItem());
    view->setKeyboardGrab(true, false);
    ASSERT_TRUE(pumpUntil([&] { return view->activeFocusItem() != nullptr; }));
    // The item has not asked for the focus yet, so nobody takes the A.
    EXPECT_FALSE(accepts(Qt::Key_A));
    EXPECT_TRUE(qv::qt::qtHasInput());

    item.forceActiveFocus();
    EXPECT_TRUE(accepts(Qt::Key_B));
    // The item does see Shift, as its list shows, but the view reports it as not accepted.
    EXPECT_FALSE(accepts(Qt::Key_Shift));
    EXPECT_THAT(item.keys, testing::ElementsAre(Qt::Key_B, Qt::Key_Shift));

    focusWindow(host.handle);
    // Asking again must not pull the focus away from the host; the grab ends once the view learns
    // where the focus is.
    view->setKeyboardGrab(true, false);
    EXPECT_EQ(focusedWindow(), host.handle);
    ASSERT_TRUE(pumpUntil([&] { return !view->keyboardGrab(); }));

    // The focus alone restores the grab, without another call of setKeyboardGrab.
    focusWindow(view->winId());
    EXPECT_TRUE(pumpUntil([&] { return view->keyboardGrab(); })) << "the item has its keys back";
}

TEST_F(Embedding, PresentsTheViewAsAFrameworkWindow) {
    Window window;
    window.setImpl(std::make_shared<AttachedWindowQtImpl>(window, &*view));
    EXPECT_EQ(window.nativeHandle(), view->winId());
    EXPECT_EQ(window.size(Area::Outer), (Size{300, 200}));
    EXPECT_EQ(window.impl()->dpi(), 96u);
    EXPECT_EQ(window.impl()->clientPointToScreen({5, 6}), (windowRect(host.handle).topLeft() + Point{5, 6}));

    // Returns false while the host already has the focus, and true below, where the focus really
    // moves from the view to the host.
    EXPECT_FALSE(window.impl()->focusTopLevel());
    window.focus();
    EXPECT_EQ(focusedWindow(), view->winId());
    EXPECT_TRUE(window.impl()->focusTopLevel());
    EXPECT_EQ(focusedWindow(), host.handle);

    // The framework window outlives its view here and has to fall back to handle 0, an empty size
    // and scale 1.
    view.reset();
    EXPECT_EQ(window.nativeHandle(), 0u);
    EXPECT_EQ(window.size(Area::Client), Size{});
    EXPECT_EQ(window.impl()->scale(), 1.0f);
}

} // namespace
} // namespace QV::UIA
