/*
 * Reads and changes windows by handle, whoever created them, through X requests and the properties
 * that window managers share with their clients. Nothing is cached: each call asks the server
 * anew, and a window that has gone reads as empty values. Much hangs on `isManaged`, which decides
 * whether a position counts from the screen or from the parent, whether there is a frame, and
 * whether a move is asked of the window manager or made directly.
 */
#include "platform/desktop/window/WindowTree.h"

#include "platform/desktop/x11/Connection.h"

#include <QImage>

#include <algorithm>

namespace QV::PLATFORM {

using namespace X11;

namespace {

// The window managers' conventions, ICCCM and EWMH.
constexpr std::uint32_t withdrawnState = 0;
constexpr std::uint32_t iconicState = 3;
// Requests to the window manager name their source; this one means a normal application, not a
// pager.
constexpr std::uint32_t fromApplication = 1;

bool lists(WindowHandle window, std::string_view property, std::string_view item) {
    return std::ranges::count(readProperty(window, property), atom(item)) > 0;
}

// The window manager sets the property when it takes a window on, so a missing one counts as
// withdrawn.
std::uint32_t managedState(WindowHandle window) {
    const auto state = readProperty(window, "WM_STATE");
    return state.empty() ? withdrawnState : state.front();
}

/// Whether a window manager looks after the window. An embedding host may give its child windows the mark as well.
bool isManaged(WindowHandle window) {
    if (managedState(window) == withdrawnState) return false;
    const auto clients = readProperty(rootWindow(), "_NET_CLIENT_LIST");
    // Without a client list the mark alone has to do.
    return clients.empty() || std::ranges::count(clients, window) > 0;
}

// The server expects one value for each set bit of `fields`, from the lowest bit up: x, y, width,
// height, then the stacking mode.
void configure(WindowHandle window, std::uint16_t fields, std::initializer_list<std::int32_t> values) {
    tell<xcb_configure_window_checked>(window, fields, values.begin());
}

// The first word is the action, 1 to add and 0 to remove, which is what the bool converts to. Both
// directions go in one message, so that they change together.
void setMaximized(WindowHandle window, bool maximized) {
    sendToWindowManager(
        window, "_NET_WM_STATE",
        {maximized, atom("_NET_WM_STATE_MAXIMIZED_HORZ"), atom("_NET_WM_STATE_MAXIMIZED_VERT"), fromApplication});
}

/// The words of the property "WM_HINTS".
namespace Hint {
enum : std::size_t { Flags = 0, Input = 1, IconX = 5, IconY = 6, Count = 9 };
constexpr std::uint32_t inputGiven = 1 << 0;
constexpr std::uint32_t iconPositionGiven = 1 << 4;
} // namespace Hint

std::vector<std::uint32_t> hintsOf(WindowHandle window) {
    auto hints = readProperty(window, "WM_HINTS");
    // A missing or short property is filled up with zeros, so each index is valid and no flag is
    // set by accident.
    hints.resize(Hint::Count);
    return hints;
}

bool refusesFocus(WindowHandle window) {
    const auto hints = hintsOf(window);
    // The input word means something only with its flag; a window that says nothing does not
    // refuse.
    return (hints[Hint::Flags] & Hint::inputGiven) && hints[Hint::Input] == 0;
}

} // namespace

bool isWindow(WindowHandle window) {
    return ask<xcb_get_window_attributes, xcb_get_window_attributes_reply>(window) != nullptr;
}

// Zero for a top-level window, also when the window manager has put it into a frame: the frame is
// its parent for the server, but not for the callers.
WindowHandle parentWindow(WindowHandle window) {
    const auto tree = ask<xcb_query_tree, xcb_query_tree_reply>(window);
    return !tree || tree->parent == tree->root || isManaged(window) ? 0 : tree->parent;
}

WindowHandle topLevelWindow(WindowHandle window) {
    while (const WindowHandle parent = parentWindow(window))
        window = parent;
    return window;
}

Rect windowRect(WindowHandle window) {
    const auto geometry = ask<xcb_get_geometry, xcb_get_geometry_reply>(window);
    if (!geometry) return {};
    // For the server a framed window lies in its frame: in a frame at (100, 100) its geometry may
    // say (4, 30), while its place on the screen is (104, 130). Other windows keep the position in
    // their parent.
    const Point corner = isManaged(window) ? screenOrigin(window) : Point{geometry->x, geometry->y};
    return Rect::at(corner, {geometry->width, geometry->height});
}

Point screenOrigin(WindowHandle window) {
    const auto origin = ask<xcb_translate_coordinates, xcb_translate_coordinates_reply>(window, rootWindow(), 0, 0);
    return origin ? Point{origin->dst_x, origin->dst_y} : Point{};
}

Margins frameMargins(WindowHandle window) {
    const auto extents = readProperty(window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4 || !isManaged(window)) return {};
    const auto side = [&](std::size_t index) { return static_cast<std::int32_t>(extents[index]); };
    // The property's order is left, right, top, bottom, so {4, 4, 30, 5} has its top, 30, at index
    // 2.
    return {.left = side(0), .top = side(2), .right = side(1), .bottom = side(3)};
}

void moveWindow(WindowHandle window, Point position) {
    if (!isManaged(window))
        return configure(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, {position.x, position.y});

    // A plain request would mean the frame's corner or the window's, depending on the window's gravity.
    constexpr std::uint32_t positionOfTheWindowItself = XCB_GRAVITY_STATIC | 3 << 8 | fromApplication << 12;
    // The low byte holds the gravity, bits 8 and 9 say that x and y are given, and bits 12 and up
    // hold the source. Width and height are not marked, so the size stays.
    sendToWindowManager(
        window, "_NET_MOVERESIZE_WINDOW",
        {positionOfTheWindowItself, static_cast<std::uint32_t>(position.x), static_cast<std::uint32_t>(position.y)});
}

void resizeWindow(WindowHandle window, Size size) {
    // The server refuses a width or height of zero, so 0 x 20 becomes 1 x 20.
    configure(window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
              {std::max(size.width, 1), std::max(size.height, 1)});
}

void reparentWindow(WindowHandle window, WindowHandle parent) {
    // Read before the change, as the request needs a position in the new parent: a child at (10,
    // 20) lands at (10, 20) there. A parent of zero means the root.
    const Rect rect = windowRect(window);
    tell<xcb_reparent_window_checked>(window, parent ? parent : rootWindow(), rect.left, rect.top);
}

void raiseWindow(WindowHandle window) {
    configure(window, XCB_CONFIG_WINDOW_STACK_MODE, {XCB_STACK_MODE_ABOVE});
}

void exposeWindow(WindowHandle window, Rect area) {
    // The request takes a zero width or height as "up to the edge", so an empty area must not be
    // sent. The leading true asks for expose events.
    if (!area.isEmpty()) tell<xcb_clear_area_checked>(true, window, area.left, area.top, area.width(), area.height());
}

bool isWindowVisible(WindowHandle window) {
    const auto attributes = ask<xcb_get_window_attributes, xcb_get_window_attributes_reply>(window);
    // Viewable means that the ancestors are mapped too. A minimized window is usually unmapped,
    // yet it counts as visible here.
    return attributes && (attributes->map_state == XCB_MAP_STATE_VIEWABLE || managedState(window) == iconicState);
}

void setWindowVisible(WindowHandle window, bool visible) {
    visible ? tell<xcb_map_window_checked>(window) : tell<xcb_unmap_window_checked>(window);
}

WindowState windowState(WindowHandle window) {
    // Asked first, as a minimized window may keep its maximized marks. Below, a window maximized
    // in one direction only counts as normal.
    if (managedState(window) == iconicState) return WindowState::Minimized;
    const bool maximized = lists(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ") &&
                           lists(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT");
    return maximized ? WindowState::Maximized : WindowState::Normal;
}

// Mapping a minimized window would restore it, so a visible one is not mapped again on the way to
// Minimized. For the other states that restoring is just what is needed.
void setWindowState(WindowHandle window, WindowState state) {
    // The window manager gets the two requests in order, so it knows the window by the second.
    if (state != WindowState::Minimized || !isWindowVisible(window)) setWindowVisible(window, true);
    // Returns without touching the maximized marks.
    if (state == WindowState::Minimized) return sendToWindowManager(window, "WM_CHANGE_STATE", {iconicState});
    setMaximized(window, state == WindowState::Maximized);
}

std::optional<Point> minimizedPosition(WindowHandle window) {
    const auto hints = hintsOf(window);
    if (!(hints[Hint::Flags] & Hint::iconPositionGiven)) return {};
    // The words are unsigned but hold signed positions: 4294967286 reads as -10.
    return Point{static_cast<std::int32_t>(hints[Hint::IconX]), static_cast<std::int32_t>(hints[Hint::IconY])};
}

void setMinimizedPosition(WindowHandle window, Point position) {
    // Read, changed and written back whole, so the other hints survive.
    auto hints = hintsOf(window);
    hints[Hint::Flags] |= Hint::iconPositionGiven;
    hints[Hint::IconX] = static_cast<std::uint32_t>(position.x);
    hints[Hint::IconY] = static_cast<std::uint32_t>(position.y);
    writeProperty(window, "WM_HINTS", "WM_HINTS", hints);
}

void setWindowIcon(WindowHandle window, std::span<const QImage> sizes) {
    std::vector<std::uint32_t> words;
    for (const QImage& size : sizes) {
        // This format has four bytes to a pixel, so rows carry no padding and the image can be
        // copied as one block.
        const QImage image = size.convertToFormat(QImage::Format_ARGB32);
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
        // Each size is its width, its height and then its pixels, one after the other: 16 x 16 and
        // 32 x 32 make 258 + 1026 = 1284 words.
        words.push_back(static_cast<std::uint32_t>(image.width()));
        words.push_back(static_cast<std::uint32_t>(image.height()));
        words.insert(words.end(), pixels, pixels + image.width() * image.height());
    }
    writeProperty(window, "_NET_WM_ICON", "CARDINAL", words);
}

std::string windowTitle(WindowHandle window) {
    const std::string title = readText(window, "_NET_WM_NAME");
    // The first is the newer UTF-8 title; older programs set only the second.
    return title.empty() ? readText(window, "WM_NAME") : title;
}

void setWindowTitle(WindowHandle window, const std::string& title) {
    writeText(window, "_NET_WM_NAME", "UTF8_STRING", title);
    writeText(window, "WM_NAME", "UTF8_STRING", title);
}

WindowHandle focusedWindow() {
    const auto reply = ask<xcb_get_input_focus, xcb_get_input_focus_reply>();
    // The focus can also be nowhere or follow the pointer; both give zero.
    return reply && reply->focus != XCB_INPUT_FOCUS_POINTER_ROOT ? reply->focus : 0;
}

void focusWindow(WindowHandle window) {
    // Zero would take the focus away from every window, so it is ignored. If the window later
    // vanishes, the focus goes back to its parent.
    if (window) tell<xcb_set_input_focus_checked>(XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
}

WindowLayer windowLayer(WindowHandle window) {
    // Comes before the topmost test, so a tool that also stays above is reported as a tool.
    if (lists(window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY"))
        return refusesFocus(window) ? WindowLayer::PassiveTool : WindowLayer::Tool;
    return lists(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE") ? WindowLayer::Topmost : WindowLayer::Normal;
}

std::vector<WindowHandle> windowsAbove(WindowHandle window) {
    const auto bottomToTop = readProperty(rootWindow(), "_NET_CLIENT_LIST_STACKING");
    const auto found = std::ranges::find(bottomToTop, window);
    // With A, B, C from bottom to top, B gives just C. A window that is not listed, such as a
    // child, gives an empty result.
    return {found == bottomToTop.end() ? found : found + 1, bottomToTop.end()};
}

} // namespace QV::PLATFORM
