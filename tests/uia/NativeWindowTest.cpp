/*
 * Opens real windows on a virtual display and checks them from both sides: what the framework
 * reports of size, state and events, and what the X server, xdotool or a screenshot shows. The
 * fixture's window and application record their events, and a test sets a handler on them to play
 * the owner that answers queries or vetoes a request. The server and the window manager act with a
 * delay, so tests wait with becomes or pumpUntil before the next step builds on a change.
 */
#include "HostWindow.h"
#include "WindowFixture.h"
#include "platform/desktop/x11/Connection.h"
#include "support/Files.h"
#include "uia/graphics/Monitors.h"
#include "uia/graphics/Picture.h"
#include "uia/native/AttachedWindow.h"
#include "uia/native/WindowImplNative.h"

#include <QMenu>
#include <QWindow>

namespace QV::UIA {
namespace {

using TEST::pumpUntil;
using TEST::Recorder;

struct NativeWindows : TEST::WindowFixture {
    using WindowFixture::WindowFixture;

    // Function objects, so that the tests can hand them to becomes as well as call them directly.
    const std::function<Size()> clientSize = [this] { return window.size(Area::Client); };
    const std::function<Rect()> outerRect = [this] { return impl().rect(Area::Outer); };
};

struct ScaledWindows : NativeWindows {
    ScaledWindows() : NativeWindows("1.5") {}
};

TEST_F(ScaledWindows, CountInDipWhenTheyAreDpiAwareAndChildrenInTheirParentsUnits) {
    // At scale 1.5 a size of 400 by 300 units takes 600 by 450 pixels, the dpi is 96 * 1.5 = 144,
    // and the integer scale rounds up to 2.
    open({.size = Size{400, 300}, .position = Point{200, 100}, .perMonitorDpi = true, .integerScale = true});
    EXPECT_EQ(window.sizeInPixels(Area::Client), (Size{600, 450}));
    EXPECT_EQ(clientSize(), (Size{400, 300}));
    EXPECT_EQ(impl().dpi(), 144u);
    EXPECT_EQ(impl().integerScale(), 2.0f);
    EXPECT_EQ(impl().screenPointToClient(impl().clientRectToScreen({10, 20, 30, 40}).topLeft()), (Point{10, 20}));

    Window child;
    ASSERT_TRUE(createNativeWindow(
        child, {.size = Size{101, 50}, .position = Point{10, 20}, .backgroundColour = 0x123456, .parent = &window},
        WindowKind::Child));
    // The position counts in the parent's units, 10 * 1.5 = 15 and 20 * 1.5 = 30. The size does
    // not: the child did not ask for perMonitorDpi, so its 101 by 50 are pixels.
    EXPECT_EQ(child.impl()->rect(Area::Outer, Unit::Pixels), Rect::at({15, 30}, {101, 50}));
    EXPECT_EQ(child.position(Area::Outer), (Point{10, 20}));
    EXPECT_EQ(child.impl()->integerScale(), 1.0f);
    // This is the child's last pixel, so the background has to fill the whole of it.
    EXPECT_TRUE(becomes([&] { return colourAt(child.impl()->clientPointToScreen({100, 49})); }, 0x123456u));

    // The window keeps its 600 by 450 pixels; at a ratio of 1 they count as just as many units.
    PLATFORM::WindowMessage fromAPlainMonitor = PLATFORM::PixelRatioChanged{1};
    dynamic_cast<DETAIL::WindowImplNative&>(impl()).handleMessage(fromAPlainMonitor);
    EXPECT_EQ(window.count(EventDpiChanged), 1);
    EXPECT_TRUE(becomes(clientSize, Size{600, 450}));
}

TEST_F(ScaledWindows, OfferABigAndASmallIconAndKeepThemWhenTheNextCannotBeRead) {
    const TEST::TemporaryFolder folder;
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(0x80FF0000);
    ASSERT_TRUE(image.save(QString::fromStdString(folder / "icon.png")));
    open();
    impl().setIcon(folder / "icon.png");
    // A file that cannot be read must leave the icon set before in place.
    impl().setIcon(":/missing.png");

    std::vector<std::uint32_t> expected;
    // The property holds width, height and then the pixels of each icon in turn. The sides are 32
    // * 1.5 = 48 and 16 * 1.5 = 24, which makes 2 + 2304 and 2 + 576 numbers.
    for (const std::uint32_t side : {48, 24}) {
        expected.insert(expected.end(), 2, side);
        expected.insert(expected.end(), side * side, 0x80FF0000);
    }
    EXPECT_EQ(PLATFORM::X11::readProperty(window.nativeHandle(), "_NET_WM_ICON"), expected);
}

TEST_F(NativeWindows, MoveAndResizeByEitherAreaAndStayWithinReach) {
    open({.size = Size{400, 300}, .sizeArea = Area::Outer, .position = Point{200, 100}});
    EXPECT_TRUE(becomes(outerRect, Rect{200, 100, 600, 400}));
    // The outer size was asked for, so the frame takes its share from the client area.
    EXPECT_LT(clientSize().height, 300);

    impl().setRect({300, 200, 650, 450}, Area::Client);
    EXPECT_TRUE(becomes([&] { return impl().rect(Area::Client); }, Rect{300, 200, 650, 450}));
    // At x = 5000 the window would be off the display, which is 1920 wide. It is pulled back until
    // 250 pixels show, at 1670, and y stays as it is within reach.
    impl().setPosition({5000, 20}, Area::Outer);
    EXPECT_TRUE(becomes([&] { return window.position(Area::Outer); }, Point{1920 - 250, 20}));
    EXPECT_EQ(clientSize(), (Size{350, 250}));
}

TEST_F(NativeWindows, KeepToTheOwnersSizeLimitsAndZoomToItsPreferredSize) {
    open();
    // No handler answers the query for a preferred size yet, so the present size passes for it.
    EXPECT_TRUE(impl().isAtPreferredSize());
    window.handler = [](EventId id, void* payload) {
        if (id == EventSizeLimitsQuery) payloadAs<SizeLimits>(payload) = {Size{250, 150}, Size{500, 99'999}};
        if (id == EventPreferredSizeQuery) payloadAs<Size>(payload) = {320, 240};
        return true;
    };
    EXPECT_FALSE(impl().isAtPreferredSize());
    impl().zoomToPreferredSize();
    EXPECT_TRUE(becomes(clientSize, Size{320, 240}));

    // Comes from outside the framework, so the limits must hold there too: 900 is cut to 500 and
    // 10 raised to 150.
    display.xdotool({"windowsize", std::to_string(window.nativeHandle()), "900", "10"});
    EXPECT_TRUE(becomes(clientSize, Size{500, 150}));
    // The owner's limit of 99999 reaches Qt as 16000.
    EXPECT_EQ(QGuiApplication::topLevelWindows().front()->maximumHeight(), 16000);

    // A fixed size outranks the owner's limits: 600 is above the maximum width of 500 and 100
    // below the minimum height of 150.
    dynamic_cast<DETAIL::WindowImplNative&>(impl()).setFixedSize(Size{600, 100});
    EXPECT_TRUE(becomes(clientSize, Size{600, 100}));
}

TEST_F(NativeWindows, RememberTheirNormalRectWhileMaximizedOrMinimized) {
    SizeState state = SizeState::Normal;
    window.handler = [&](EventId id, void* payload) {
        if (id == EventSizeState) state = payloadAs<SizeState>(payload);
        return false;
    };
    open();
    const Rect normal = outerRect();

    impl().maximize();
    // Waits for the state and the width together, since the one may arrive before the other.
    ASSERT_TRUE(pumpUntil([&] { return state == SizeState::Maximized && clientSize().width == 1920; }));
    EXPECT_EQ(impl().normalRect(Area::Outer), normal);
    EXPECT_FALSE(impl().isAtPreferredSize());

    // While maximized the window does not shrink; the new size is kept and takes effect at
    // restore(), at the old position.
    window.setSize({300, 200}, Area::Client);
    EXPECT_TRUE(impl().isMaximized());
    impl().restore();
    EXPECT_TRUE(becomes(clientSize, Size{300, 200}));
    EXPECT_TRUE(becomes([&] { return outerRect().topLeft(); }, normal.topLeft()));

    impl().minimize();
    ASSERT_TRUE(pumpUntil([&] { return state == SizeState::Minimized; }));
    EXPECT_EQ(impl().placement().state, WindowPlacement::State::Minimized);
    impl().restore();
    EXPECT_TRUE(pumpUntil([&] { return state == SizeState::Normal; }));
}

TEST_F(NativeWindows, ComeBackWhereAPlacementSaysUnlessThatIsOffEveryMonitor) {
    open();
    WindowPlacement saved = impl().placement();
    EXPECT_EQ(saved.position, (Point{200, 100}));
    EXPECT_EQ(saved.clientSize, (Size{400, 300}));

    EXPECT_FALSE(saved.minimizedPosition);
    // Set by hand, to see that a placement hands this value on to the twin unchanged.
    saved.minimizedPosition = Point{7, 900};

    Recorder<Window> twin;
    // Created hidden; it is the placement taken from a visible window that shows it.
    ASSERT_TRUE(createNativeWindow(twin, {}, WindowKind::Normal, {.visible = false}));
    EXPECT_EQ(twin.impl()->placement().state, WindowPlacement::State::Hidden);
    twin.impl()->setPlacement(saved);
    EXPECT_TRUE(becomes([&] { return twin.impl()->rect(Area::Outer); }, outerRect()));
    EXPECT_EQ(twin.impl()->placement().minimizedPosition, saved.minimizedPosition);
    twin.impl()->raise();
    // Index 0 is the front, so the first window moves to 1 when its twin is raised above it.
    EXPECT_TRUE(becomes([&] { return impl().placement().layerIndex; }, 1));

    // A rectangle at 4000, 4000 touches no monitor, so the window goes to the corner of the screen
    // and keeps its present size instead of taking 3000 by 10.
    saved.position = {4000, 4000};
    saved.clientSize = {3000, 10};
    impl().setPlacement(saved);
    EXPECT_TRUE(becomes([&] { return window.position(Area::Outer); }, Point{0, 0}));
    EXPECT_EQ(clientSize(), (Size{400, 300}));
}

TEST_F(NativeWindows, ShowOneAsteriskWhileModified) {
    open({.title = "Größe"});
    // Knows the window by its handle alone. Marking it twice must still give one asterisk, and a
    // new title has to carry the mark on.
    AttachedWindow stranger(window.nativeHandle());
    stranger.impl()->setModified(true);
    stranger.impl()->setModified(true);
    EXPECT_EQ(display.xdotool({"getwindowname", std::to_string(window.nativeHandle())}), "Größe*\n");
    stranger.impl()->setTitle("New");
    EXPECT_EQ(PLATFORM::windowTitle(window.nativeHandle()), "New*");
}

TEST_F(NativeWindows, CloseOnTheUsersRequestUnlessVetoedAndTakeTheirChildrenAlong) {
    open();
    Recorder<Window> child;
    ASSERT_TRUE(createNativeWindow(child, {.size = Size{9, 9}, .parent = &window}, WindowKind::Child));
    // Kept aside, because the window no longer knows its handle once it is closed.
    const WindowHandle handle = window.nativeHandle();

    // The assignment writes the veto into the payload and yields false, so the handler returns
    // false whatever the event; the payload alone carries the refusal.
    window.handler = [](EventId id, void* allow) {
        return id == EventCloseRequest && (payloadAs<bool>(allow) = false);
    };
    display.xdotool({"key", "alt+F4"});
    ASSERT_TRUE(pumpUntil([&] { return window.count(EventCloseRequest) == 1; }));
    EXPECT_TRUE(impl().isVisible());

    window.handler = nullptr;
    display.xdotool({"key", "alt+F4"});
    ASSERT_TRUE(pumpUntil([&] { return !window.impl(); }));
    EXPECT_EQ(window.count(EventWindowClosed), 1);
    EXPECT_EQ(child.count(EventWindowClosed), 1);
    EXPECT_EQ(child.size(Area::Client), Size{});
    EXPECT_FALSE(PLATFORM::isWindow(handle));
}

TEST_F(NativeWindows, MayCloseOrDeleteThemselvesInAHandler) {
    // The weak pointer to life tells the test that the object is gone, without touching the
    // object.
    struct Mortal : Recorder<Window> {
        std::shared_ptr<int> life = std::make_shared<int>();
    };
    // The first round closes the window and leaves the deletion to the auto delete setting; the
    // second deletes the object outright in its own handler.
    for (const bool deletesItself : {true, false}) {
        auto* mortal = new Mortal;
        const std::weak_ptr<int> life = mortal->life;
        mortal->setAutoDelete(deletesItself);
        ASSERT_TRUE(createNativeWindow(*mortal, {}));
        const WindowHandle handle = mortal->nativeHandle();
        mortal->handler = [&](EventId id, void*) {
            if (id != EventPaint) return false;
            if (!deletesItself) return delete mortal, true;
            mortal->close();
            // The handler is still running inside the object, so close() may not delete it yet;
            // that has to wait until the handler has returned.
            EXPECT_FALSE(life.expired());
            return true;
        };
        EXPECT_TRUE(pumpUntil([&] { return life.expired(); }));
        EXPECT_FALSE(PLATFORM::isWindow(handle));
    }
}

TEST_F(NativeWindows, LiveInsideAHostsWindowAndNoticeWhenThatGoes) {
    const TEST::HostWindow host;
    AttachedWindow parent(host.handle);
    ASSERT_TRUE(createNativeWindow(window, {.size = Size{50, 50}, .parent = &parent}, WindowKind::VstChild));
    EXPECT_EQ(PLATFORM::parentWindow(window.nativeHandle()), host.handle);
    ASSERT_TRUE(pumpUntil([&] { return window.count(EventPaint) > 0; }));
    // Closing an attached window gives up the wrapper only: the host's window stays, and the child
    // inside it hears nothing.
    parent.close();
    EXPECT_TRUE(PLATFORM::isWindow(host.handle));
    EXPECT_EQ(window.count(EventWindowClosed), 0);

    // The server destroys the child together with the host, without any call to the framework,
    // which has to learn it from the events.
    host.destroy();
    EXPECT_TRUE(pumpUntil([&] { return window.count(EventWindowClosed) == 1; }));
    EXPECT_FALSE(createNativeWindow(window, {.parent = &parent}, WindowKind::VstChild));
}

TEST_F(NativeWindows, RepaintOnlyWhatIsInvalid) {
    Picture picture;
    picture.setSize(400, 300, true);
    std::ranges::fill(picture.pixels(), 0xFF0000);
    window.handler = [&](EventId id, void* context) {
        return id == EventPaint && (payloadAs<DeviceContext>(context).drawPicture(picture), true);
    };
    open();
    ASSERT_TRUE(becomes([&] { return colourAt(impl().clientPointToScreen({5, 5})); }, 0xFF0000u));
    // Works off what is still queued, so that no late repaint of the whole window paints the new
    // colour everywhere.
    PLATFORM::processPendingEvents();

    std::ranges::fill(picture.pixels(), 0x0000FF);
    // Rows 200 to 209 are invalid, so 200 turns blue and 199 stays red, although the handler draws
    // the whole picture. update() paints at once, with no waiting in between.
    impl().invalidateRegion({{10, 200, 20, 210}, {}});
    impl().update();
    EXPECT_EQ(colourAt(impl().clientPointToScreen({10, 200})), 0x0000FFu);
    EXPECT_EQ(colourAt(impl().clientPointToScreen({10, 199})), 0xFF0000u);
    // Refused, because this window was not created as a layered one.
    EXPECT_FALSE(window.updateLayered(picture));
}

TEST_F(NativeWindows, ShowAPremultipliedPictureAsAPassiveOverlay) {
    ASSERT_TRUE(createNativeWindow(window, {.position = Point{100, 100}, .layered = true}, WindowKind::Overlay,
                                   {.tool = true}));
    Picture picture;
    picture.setSize(30, 20, true);
    std::ranges::fill(picture.pixels(), 0x80FF0000);
    EXPECT_TRUE(window.updateLayered(picture));

    // The window takes the picture's size, 100 + 30 and 100 + 20, so 129, 119 is its last pixel.
    // Red with alpha 0x80 shows there as 0x80.
    EXPECT_TRUE(becomes(outerRect, Rect{100, 100, 130, 120}));
    EXPECT_TRUE(becomes([] { return colourAt({129, 119}); }, 0x800000u));
    EXPECT_EQ(impl().placement().layer, WindowLayer::PassiveTool);
    EXPECT_EQ(window.count(EventActivated), 0);
}

TEST_F(NativeWindows, UpdateTheItemsOfAMenuThatPopsUpAndSendItsCommand) {
    open();
    HMenu bar(new QMenu);
    QMenu* file = bar.handle()->addMenu("File");
    file->addAction("Quit")->setData(quitCommand);
    file->addSeparator();
    QAction* zoom = file->addAction("Zoom");
    zoom->setData(zoomCommand);
    // Disabled on purpose: if it is enabled later, the update before the menu opened has reached
    // the item.
    zoom->setEnabled(false);
    impl().setMenu(bar);
    EXPECT_TRUE(becomes(clientSize, Size{400, 300}));
    application().setMainWindow(&window);

    // A negative y lies above the client area, on the menu bar.
    movePointer(impl().clientPointToScreen({15, -8}));
    display.xdotool({"click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return file->windowHandle() && file->windowHandle()->isExposed(); }));
    EXPECT_EQ(application().count(EventMenuAboutToPopUp), 1);
    // One query for Quit and one for Zoom; the separator gets none.
    EXPECT_EQ(window.count(EventUpdateCommandItem), 2);
    EXPECT_TRUE(zoom->isEnabled());

    // Down selects the first item, Quit. As this is the main window, quitting closes it too.
    display.xdotool({"key", "Down", "Return"});
    EXPECT_TRUE(pumpUntil([&] { return application().quitRequested(); }));
    EXPECT_EQ(window.impl(), nullptr);
}

TEST_F(NativeWindows, TellTheApplicationOfItsActivationAndOfChangedDisplaysWithAnEmptyRecord) {
    std::vector<EventId> told;
    application().handler = [&](EventId id, void* payload) {
        // Counts just the events that bring a record along, since handlers may read it without a
        // check.
        if (payload) told.push_back(id);
        return false;
    };
    ASSERT_TRUE(hasMonitors());
    open();
    ASSERT_TRUE(pumpUntil([&] { return application().count(EventApplicationActivated) == 1; }));
    QScreen* const screen = QGuiApplication::primaryScreen();
    // Nothing changes on this display by itself, so the test raises Qt's signals in its place.
    Q_EMIT screen->availableGeometryChanged(screen->availableGeometry());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    // Other events may come in between, so the list need only contain these three.
    EXPECT_THAT(told,
                testing::IsSupersetOf({EventApplicationActivated, EventDisplaysChanged, EventApplicationDeactivated}));
}

TEST_F(NativeWindows, StayOpenWhenARequestedQuitIsVetoedThoughTheLoopEnds) {
    open();
    EXPECT_TRUE(pumpUntil([&] { return application().count(EventApplicationActivated) == 1; }));
    application().setMainWindow(&window);
    application().handler = [](EventId id, void* allow) {
        return id == EventQuitRequest && (payloadAs<bool>(allow) = false);
    };
    // Posted, so that the request is made from inside run(). The loop ends in spite of the veto,
    // but the window must still be there.
    application().post([&] { application().requestQuit(); });
    application().run();
    EXPECT_EQ(application().count(EventQuitRequest), 1);
    EXPECT_TRUE(impl().isVisible());
}

} // namespace
} // namespace QV::UIA
