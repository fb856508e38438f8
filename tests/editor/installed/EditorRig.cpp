/*
 * Plays the host of an installed plug-in on a virtual display and works its editor as a user
 * would. Input goes out through xdotool, and results are read from the window's pixels, the
 * server's window tree and the callbacks that receive records. Nothing moves by itself: waitFor
 * idles the editor until a condition holds, and nearly every action ends in such a wait. Gestures
 * pile up in one list, from which takeGesture removes the oldest.
 */
#include "EditorRig.h"

#include "host/Reply.h"

#include <QCoreApplication>
#include <QThread>
#include <xcb/xcb.h>

#include <future>
#include <span>

namespace QV::TEST {

using namespace HOST;
using std::to_string;

namespace {

constexpr int sceneWidth = 712;

std::unique_ptr<QWindow> qtTopLevel() {
    auto window = std::make_unique<QWindow>();
    window->setTitle("Vantrel");
    window->resize(sceneWidth, 277);
    window->show();
    return window;
}

} // namespace

EditorTest::EditorTest() {
    // Compiling the software renderer's shaders would take most of each test's time.
    setenv("MESA_SHADER_CACHE_DIR", VANTREL_SHADER_CACHE, 1);
}

EditorTest::~EditorTest() {
    // Nor one for asking the software renderer for more samples a pixel than the four that it offers.
    EXPECT_THAT(warnings.take(), testing::IsEmpty());
}

EditorRig::EditorRig(const VirtualDisplay& display, HostManners manners)
    : display_(display), manners_(manners), qtTopLevel_(manners.framesInQt ? qtTopLevel() : nullptr),
      window_(qtTopLevel_ ? Window::around(static_cast<std::uint32_t>(qtTopLevel_->winId())) : Window("Vantrel")) {
    // The plug-in may call back while it is still being made, when callbackTarget_ is not yet set.
    // Such calls are recorded but never lead back into it.
    HostSettings settings{.onCallback = [this](const Callback& callback) { return receive(callback); }};
    if (!manners.offersSizeWindow) std::erase(settings.capabilities, "sizeWindow");

    if (qtTopLevel_) {
        qtFrame_ = std::make_unique<QWindow>(qtTopLevel_.get());
        // Larger than any view size, so that it never needs to follow the host's window.
        qtFrame_->resize(2000, 1000);
        qtFrame_->show();
    }

    // A deferred task runs inside get, on this thread, and an async one on a thread of its own. In
    // both cases get waits for the end, so capturing by reference is sound, and it passes on an
    // exception.
    const auto where = manners.createsOnAnotherThread ? std::launch::async : std::launch::deferred;
    plugIn_ = std::async(where, [&] {
                  auto plugIn = std::make_unique<InstalledPlugIn>(settings);
                  plugIn->resume();
                  return plugIn;
              }).get();
    callbackTarget_ = plugIn_.get();
    open();
    EXPECT_TRUE(waitUntilDrawn());
}

EditorRig::~EditorRig() {
    // The order matters: callbacks made during closing must not reach back into the plug-in, and
    // the editor has to go before the plug-in that it was opened on.
    callbackTarget_ = nullptr;
    close();
    plugIn_.reset();
}

void EditorRig::open() {
    editor_.emplace(*plugIn_, window_, qtFrame_ ? qtFrame_->winId() : 0);
    // Set only after the editor is built, and cleared in close before it is destroyed. Callbacks
    // during opening and closing thus skip the thread check and the nested idling.
    editorOpen_ = true;
}

void EditorRig::close() {
    editorOpen_ = false;
    editor_.reset();
}

// Gives a value, 0, only to refuse a SizeWindow; otherwise the result is empty. Recording comes
// before the check of the target, so edits count even while the plug-in is being made or torn
// down.
std::optional<std::intptr_t> EditorRig::receive(const Callback& callback) {
    switch (callback.opcode) {
    case HostOpcode::BeginEdit:
    case HostOpcode::Automate:
    case HostOpcode::EndEdit: edits.push_back(callback); break;
    case HostOpcode::UpdateDisplay: ++displayUpdates; break;
    case HostOpcode::SizeWindow: ++sizeRequests; break;
    default: return {};
    }
    InstalledPlugIn* const plugIn = callbackTarget_;
    if (!plugIn) return {};

    if (editorOpen_) {
        EXPECT_EQ(std::this_thread::get_id(), uiThread_);
    }
    if (manners_.reenters) {
        EXPECT_FALSE(plugIn->chunk().empty());
        plugIn->text(Opcode::GetProgramName);
        plugIn->dispatch(Opcode::IdleEditor);
        // By the time the plug-in asks for a new size, its editor must already report it: the
        // width comes in the index and the height in the value.
        if (callback.opcode == HostOpcode::SizeWindow) {
            EXPECT_EQ(editorSize(*plugIn), (Extent{callback.index, static_cast<std::int32_t>(callback.value)}));
        }
    }
    if (manners_.idlesOnDisplayUpdate && callback.opcode == HostOpcode::UpdateDisplay && editorOpen_) {
        idle();
        // Counted after idle has returned, so the number tells of nested idles that came to an
        // end.
        ++idlesInsideDisplayUpdates;
    }
    return callback.opcode == HostOpcode::SizeWindow && manners_.refusesSizeWindow ? std::optional(0) : std::nullopt;
}

bool EditorRig::waitFor(const std::function<bool()>& condition) {
    return waitUntil([&] {
        idle();
        return condition();
    });
}

void EditorRig::idle() {
    if (editor_) editor_->idle();
    // A host with a Qt application of its own runs the editor's events too.
    if (runsQt()) QCoreApplication::processEvents();
}

bool EditorRig::runsQt() const {
    return qApp && qApp->thread() == QThread::currentThread();
}

void EditorRig::input(std::vector<std::string> xdotoolArguments) {
    // Qt takes a window that has lost the focus for a while for the application gone inactive, and closes its menus.
    // The focus comes back at once, but only an event loop that keeps running hears of it in time.
    const auto runEvents = [this] {
        if (runsQt()) QCoreApplication::processEvents();
    };
    display_.xdotool(std::move(xdotoolArguments), runEvents);
}

namespace {

// Spots are given on a scene 712 wide. Both axes are scaled by the width, so in a window 1424 wide
// the spot 215, 200 becomes 430, 400.
Spot inPixels(const Window& window, Spot spot) {
    const int width = window.size().width;
    return {spot.x * width / sceneWidth, spot.y * width / sceneWidth};
}

} // namespace

std::uint32_t colourAt(const Window& window, Spot spot) {
    const auto [x, y] = inPixels(window, spot);
    const auto pixels = window.pixels(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), {1, 1});
    // Pixels that cannot be read count as black, which showsDrawnEditor takes for an editor not
    // yet drawn.
    return pixels.empty() ? 0 : pixels.front();
}

bool showsDrawnEditor(const Window& window) {
    // The delay knob comes last, and only its bright metal has this much blue. Without OpenGL there are no knobs.
    const Spot bright = std::getenv("QT_QUICK_BACKEND") ? Spots::wordMark : Spots::delayTime;
    // The first test looks at the blue byte alone. The second is in effect a limit on red, which
    // must be below 0x40: 0x3FFFFF passes and 0x400000 does not.
    return (colourAt(window, bright) & 0xFF) > 0x70 && colourAt(window, Spots::barePanel) < 0x400000;
}

bool EditorRig::waitUntilDrawn() {
    return waitFor([&] { return showsDrawnEditor(window_); });
}

std::uint32_t EditorRig::colourAt(Spot spot) const {
    return TEST::colourAt(window_, spot);
}

bool EditorRig::showsDialog() const {
    return colourAt({215, 200}) == 0x4B4B4B;
}

void EditorRig::moveTo(Spot spot) {
    const auto [x, y] = inPixels(window_, spot);
    input({"mousemove", "--window", to_string(window_.id()), to_string(x), to_string(y)});
}

void EditorRig::click(Spot spot) {
    moveTo(spot);
    input({"mousedown", "1", "mouseup", "1"});
}

// Leaves the button down, for pullUp to move and the caller to release. The wait needs an empty
// record at the start, as edits left from an earlier gesture would end it at once.
void EditorRig::grab(Spot spot) {
    moveTo(spot);
    input({"mousedown", "1"});
    EXPECT_TRUE(waitFor([&] { return !edits.empty(); }));
    EXPECT_NE(std::stoul(display_.xdotool({"getwindowfocus", "-f"})), window_.id()) << "this would end the drag";
}

void EditorRig::pullUp(int pixels) {
    const std::size_t before = edits.size();
    // Screen coordinates grow downwards, so pulling up by 30 sends -30. The "--" keeps xdotool
    // from reading that as an option. The wait that follows expects an edit, so a pull that
    // changes no value fails.
    input({"mousemove_relative", "--", "0", to_string(-pixels)});
    EXPECT_TRUE(waitFor([&] { return edits.size() > before; }));
}

void EditorRig::drag(Spot spot, int pixelsUp) {
    grab(spot);
    pullUp(pixelsUp);
    input({"mouseup", "1"});
}

float EditorRig::takeGesture(std::string_view parameter) {
    // Looked up anew each time, because the list grows during the wait and iterators into it would
    // not last.
    const auto end = [&] { return std::ranges::find(edits, HostOpcode::EndEdit, &Callback::opcode); };
    if (!waitFor([&] { return end() != edits.end(); })) throw std::runtime_error("No gesture ended");
    const std::int32_t index = plugIn_->parameterIndex(parameter);
    std::vector<Callback> gesture;
    toldAlong.clear();
    // Automation of other parameters goes to toldAlong, but their BeginEdit and EndEdit stay in
    // the gesture, where the check of the indices below catches them.
    for (const Callback& edit : std::span(edits.begin(), end() + 1))
        (edit.index == index || edit.opcode != HostOpcode::Automate ? gesture : toldAlong).push_back(edit);
    edits.erase(edits.begin(), end() + 1);

    EXPECT_EQ(gesture.front().opcode, HostOpcode::BeginEdit);
    EXPECT_EQ(std::ranges::count(gesture, HostOpcode::Automate, &Callback::opcode), std::ssize(gesture) - 2);
    EXPECT_THAT(gesture, testing::Each(testing::Field(&Callback::index, index)));
    // For Begin, Automate, Automate, End this is the third entry, the last value sent. A gesture
    // of Begin and End alone has no value and gives NAN.
    return gesture.size() > 2 ? gesture.end()[-2].option : NAN;
}

// Menus are recognised as visible children of the root window that bypass the window manager. A
// window may vanish between the tree's reply and the queries about it, so either answer can be
// null and is then passed over.
std::vector<EditorRig::Menu> EditorRig::menus() const {
    xcb_connection_t* const server = window_.connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(server)).data->root;
    const auto tree = ownReply(xcb_query_tree_reply(server, xcb_query_tree(server, root), nullptr));

    std::vector<Menu> found;
    for (const xcb_window_t id : std::span(xcb_query_tree_children(tree.get()), tree->children_len)) {
        const auto state =
            ownReply(xcb_get_window_attributes_reply(server, xcb_get_window_attributes(server, id), nullptr));
        const auto area = ownReply(xcb_get_geometry_reply(server, xcb_get_geometry(server, id), nullptr));
        // The window manager keeps a tiny window of the same kind.
        if (state && area && state->override_redirect && state->map_state == XCB_MAP_STATE_VIEWABLE && area->width > 1)
            found.push_back({area->x + area->width / 2, area->y, area->y + area->height});
    }
    return found;
}

void EditorRig::waitForMenus(std::size_t count) {
    // Throws instead of noting a failure, since the callers go on to use menus().front() or send
    // keys that need the right menu.
    if (!waitFor([&] { return openMenus() == count; })) throw std::runtime_error("The menus did not open or close");
    // A menu takes the keyboard after it has appeared. The editor's answer shows that it is done with that.
    editor_->idle();
}

void EditorRig::openMenu(Spot spot) {
    click(spot);
    waitForMenus(1);
}

// Each group of keys works in one menu. For {{"Down", "Down"}, {"Down"}} the first call sends Down
// Down Right and waits for two menus, the second sends Down Return and waits for none. Without any
// groups the menu is left open.
void EditorRig::choose(Spot menu, const std::vector<std::vector<std::string>>& keyGroups) {
    openMenu(menu);
    for (std::size_t depth = 1; depth <= keyGroups.size(); ++depth) {
        const bool isLast = depth == keyGroups.size();
        std::vector<std::string> keys = keyGroups[depth - 1];
        keys.insert(keys.begin(), "key");
        keys.push_back(isLast ? "Return" : "Right");
        input(keys);
        waitForMenus(isLast ? 0 : depth + 1);
    }
}

void EditorRig::clickLastEntry(Spot menu) {
    openMenu(menu);
    const Menu area = menus().front();
    // Twelve pixels above the lower edge lies within the last entry, whatever the number of
    // entries.
    input({"mousemove", to_string(area.centreX), to_string(area.bottom - 12), "click", "1"});
    waitForMenus(0);
}

void EditorRig::clickFirstEntryOfFirstSubmenu(Spot menu) {
    openMenu(menu);
    const Menu parent = menus().front();
    input({"mousemove", to_string(parent.centreX), to_string(parent.top + 12)});
    waitForMenus(2);
    const std::vector open = menus();
    // The submenu is found by being unlike its parent, not by its place in the list. The wait for
    // two menus is what makes sure that there is one to find.
    const Menu submenu = *std::ranges::find_if(open, [&](const Menu& each) { return each != parent; });
    input({"mousemove", to_string(submenu.centreX), to_string(submenu.top + 12), "click", "1"});
    waitForMenus(0);
}

} // namespace QV::TEST
